/*
 * Fills a frame with a view and routes commands outward from view to frame to application.
 * RouteWithoutApp stops short of the application; OnCmdMsg adds it as the last resort.
 * RouteCommand climbs the parent windows using both, ending at the first handler or top-level
 * window.
 */
#include "platform/gui/FrameWnd.h"

#include <QVBoxLayout>

#include "platform/gui/Application.h"

namespace platform::gui {

FrameWnd::FrameWnd(QWidget* parent, Qt::WindowFlags flags) : Window(parent, flags) {}

FrameWnd::~FrameWnd() = default;

bool FrameWnd::OnCreateClient(CreateContext& context) {
    View* view = context.newViewClass ? context.newViewClass() : new View;
    // A factory may return null; leaving here means no layout has been made yet.
    if (!view)
        return false;
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(view);
    if (context.currentDoc)
        view->SetDocument(context.currentDoc);
    SetActiveView(view);
    return true;
}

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

bool RouteCommand(Window& from, std::uint32_t id, CmdTarget::Kind kind, CmdUI* ui) {
    for (Window* w = &from; w;) {
        if (auto* frame = dynamic_cast<FrameWnd*>(w)) {
            if (w->isWindow())
                return frame->OnCmdMsg(id, kind, ui);
            // A child frame is asked without the application, so the enclosing windows get their
            // turn before it.
            if (frame->RouteWithoutApp(id, kind, ui))
                return true;
        } else if (w->OnCmdMsg(id, kind, ui)) {
            return true;
        }
        if (w->isWindow())
            break;
        w = Window::FromWidget(w->parentWidget());
    }
    return false;
}

} // namespace platform::gui
