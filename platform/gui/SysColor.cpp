#include <QApplication>
#include <QPalette>

#include "platform/gui/Color.h"

namespace platform::gui {

COLORREF GetSysColor(int index) {
    // The system colours the program asks for, each from the application palette's role.
    static constexpr struct {
        int index;
        QPalette::ColorRole role;
    } kRoles[] = {
        {COLOR_WINDOW, QPalette::Base},        {COLOR_WINDOWFRAME, QPalette::Shadow},
        {COLOR_BTNFACE, QPalette::Button},     {COLOR_BTNSHADOW, QPalette::Dark},
        {COLOR_BTNTEXT, QPalette::ButtonText}, {COLOR_BTNHIGHLIGHT, QPalette::Light},
    };
    for (const auto& r : kRoles)
        if (r.index == index)
            return FromQColor(QApplication::palette().color(r.role));
    return 0;
}

} // namespace platform::gui
