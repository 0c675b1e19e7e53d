#pragma once

#include <cstdint>
#include <functional>

#include <QImage>

#include "platform/gui/Resources.h"

class QToolBar;
class QWidget;

namespace platform::gui {

class CmdTarget;

// A Qt tool bar from a tool-bar template: button i shows cell i of the strip (cells of the
// template's button width; the strip's top-left colour is transparent) and sends its
// command through `onCommand`. Tooltips come from the command's string in the resource
// chain, the part after its '\n' ("prompt\ntip").
QToolBar* BuildToolBar(const ToolBarTemplate& t, const QImage& strip, QWidget* parent,
                       std::function<void(std::uint32_t)> onCommand);
// Runs the update handlers of every button (enabled, checked), as frames do when idle.
void UpdateToolBar(QToolBar* bar, CmdTarget& router);

} // namespace platform::gui
