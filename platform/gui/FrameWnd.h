#pragma once

#include <QPointer>

#include "platform/gui/View.h"
#include "platform/gui/Window.h"

namespace platform::gui {

// A frame: routes a command to its active view (and the view's document), then to itself,
// then to the application.
class FrameWnd : public Window {
    Q_OBJECT

public:
    explicit FrameWnd(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~FrameWnd() override;

    View* GetActiveView() const { return m_activeView.data(); }
    void SetActiveView(View* view) { m_activeView = view; }

    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override;
    // The chain without the application (an MDI frame asks its active child this way).
    virtual bool RouteWithoutApp(std::uint32_t id, Kind kind, CmdUI* ui);

private:
    QPointer<View> m_activeView;
};

} // namespace platform::gui
