#pragma once

#include <memory>
#include <vector>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"

class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QVBoxLayout;

// MDI frames over QMdiArea. Child frames sit in frameless sub-windows and paint their own
// captions; commands reach the active child (its view, its document, itself) before the
// main frame and the application.
namespace platform::gui {

class MDIChildWnd;

class MDIFrameWnd : public FrameWnd {
    Q_OBJECT

public:
    explicit MDIFrameWnd(QWidget* parent = nullptr);
    ~MDIFrameWnd() override;

    QMdiArea* MdiArea() const { return m_area; }
    // Takes the child into the area (the area's sub-window owns it) and shows it.
    void AddChild(MDIChildWnd* child);
    void MDIActivate(MDIChildWnd* child);
    MDIChildWnd* MDIGetActive() const;
    std::vector<MDIChildWnd*> MDIChildren() const;

    // The menu bar, built from the menu; items route through this frame with their update
    // handlers run before each popup opens.
    void SetMenu(const Menu& menu);
    const Menu* GetMenu() const { return m_menu.get(); }
    QMenuBar* MenuBar() const { return m_menuBar; }

    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override;

private:
    QVBoxLayout* m_layout;
    QMenuBar* m_menuBar = nullptr;
    QMdiArea* m_area;
    std::unique_ptr<Menu> m_menu;
};

class MDIChildWnd : public FrameWnd {
    Q_OBJECT

public:
    explicit MDIChildWnd(QWidget* parent = nullptr);
    ~MDIChildWnd() override;

    QMdiSubWindow* SubWindow() const;
    MDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
};

} // namespace platform::gui
