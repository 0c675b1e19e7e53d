#include "platform/gui/FrameWnd.h"

#include "platform/gui/Application.h"

namespace platform::gui {

FrameWnd::FrameWnd(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags) {}

FrameWnd::~FrameWnd() = default;

bool FrameWnd::RouteWithoutApp(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (View* v = GetActiveView(); v && v->OnCmdMsg(id, kind, ui))
        return true;
    return DispatchOwn(id, kind, ui);
}

bool FrameWnd::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (RouteWithoutApp(id, kind, ui))
        return true;
    Application* app = Application::Instance();
    return app && app->OnCmdMsg(id, kind, ui);
}

} // namespace platform::gui
