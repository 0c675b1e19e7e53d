#include "platform/gui/ToolTips.h"

#include <QTextDocument>
#include <QToolTip>

namespace platform::gui {

QString PlainToolTip(const std::string& text) {
    const QString plain = QString::fromStdString(text);
    // Escaped markup only where Qt would read markup, so that every other tip keeps its look.
    return Qt::mightBeRichText(plain) ? Qt::convertFromPlainText(plain, Qt::WhiteSpaceNormal)
                                      : plain;
}

void ShowPlainToolTip(const QPoint& globalPos, const std::string& text, QWidget* widget) {
    if (text.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, PlainToolTip(text), widget);
}

} // namespace platform::gui
