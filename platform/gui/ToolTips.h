#pragma once

#include <string>

#include <QPoint>
#include <QString>

class QWidget;

namespace platform::gui {

// A tip's text as Qt shows it, read as plain text: Qt takes a tip that looks like markup for
// markup, and a tip may hold a server's caption or a document's title.
QString PlainToolTip(const std::string& text);
// Shows the text as a tip at a global point over the widget; an empty text hides the tip.
void ShowPlainToolTip(const QPoint& globalPos, const std::string& text, QWidget* widget);

} // namespace platform::gui
