#pragma once

#include <array>

#include "platform/gui/Color.h"

class QWidget;

// The colour dialog: starts at a colour with 16 custom colours, and gives back the colour
// chosen and the custom colours as the user left them.
namespace platform::gui {

class ColorDialog {
public:
    explicit ColorDialog(COLORREF initial = 0, QWidget* parent = nullptr);
    // IDOK when a colour was chosen, IDCANCEL otherwise.
    int DoModal();
    COLORREF GetColor() const { return m_color; }
    std::array<COLORREF, 16>& CustomColors() { return m_custom; }

private:
    COLORREF m_color;
    QWidget* m_parent;
    std::array<COLORREF, 16> m_custom;
};

} // namespace platform::gui
