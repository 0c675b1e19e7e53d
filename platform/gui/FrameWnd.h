#pragma once

#include <functional>

#include <QPointer>

#include "platform/gui/View.h"
#include "platform/gui/Window.h"

namespace platform::gui {

class DocTemplate;
class Document;
class FrameWnd;

// What a frame needs to fill its client: the view class to make, the document it shows, the
// template that made it, the view it follows and the frame itself. Nothing in it is owned.
struct CreateContext {
    std::function<View*()> newViewClass;
    Document* currentDoc = nullptr;
    DocTemplate* newDocTemplate = nullptr;
    View* lastView = nullptr;
    FrameWnd* currentFrame = nullptr;
};

// Asks a frame for the context it was created with: the answer is a CreateContext* (0 for
// none).
constexpr std::uint32_t WmGetCreateContext = 4068;

// A frame: routes a command to its active view (and the view's document), then to itself,
// then to the application.
class FrameWnd : public Window {
    Q_OBJECT

public:
    explicit FrameWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~FrameWnd() override;

    View* GetActiveView() const { return m_activeView.data(); }
    void SetActiveView(View* view) { m_activeView = view; }

    // Fills the client from the context: by default one view of the context's class, on the
    // context's document, made the active view. False when the client could not be made (the
    // frame is then thrown away).
    virtual bool OnCreateClient(CreateContext& context);

    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override;
    // The chain without the application (an MDI frame asks its active child this way).
    virtual bool RouteWithoutApp(std::uint32_t id, Kind kind, CmdUI* ui);

private:
    QPointer<View> m_activeView;
};

// The route of a command that starts at a window, as the frames route it: the window (a view
// with its document), each enclosing window (a child frame: its active view, then itself),
// then the top-level frame's whole chain (its active child, itself, the application). A
// top-level window that is no frame ends the route.
bool RouteCommand(Window& from, std::uint32_t id, CmdTarget::Kind kind, CmdUI* ui);

// A command target standing for that route (for menus and bars that ask or run commands).
class WindowRoute : public CmdTarget {
public:
    explicit WindowRoute(Window& from) : m_from(from) {}
    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override {
        return RouteCommand(m_from, id, kind, ui);
    }

private:
    Window& m_from;
};

} // namespace platform::gui
