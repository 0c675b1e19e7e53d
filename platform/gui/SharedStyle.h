#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QStyle>

namespace platform::gui {

// The program's one style of the kind, made when first asked for and owned by the
// application, so that it goes with it and is made again for a later one.
template <class Style> QStyle* SharedStyle() {
    static QPointer<Style> style;
    if (!style) {
        style = new Style;
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace platform::gui
