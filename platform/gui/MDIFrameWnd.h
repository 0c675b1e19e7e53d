#pragma once

#include <memory>
#include <vector>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"

#include <QPoint>
#include <QRect>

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
    // Puts a bar of the caller's making in the menu bar's place (the frame owns it then);
    // GetMenu is null afterwards.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return m_menuBar; }

    bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) override;

    // Visible children, top of the z-order first.
    std::vector<MDIChildWnd*> ChildrenInZOrder() const;

private:
    friend class MDIChildWnd;
    void OnSubWindowActivated(QMdiSubWindow* sub);

    QVBoxLayout* m_layout;
    QPointer<MDIChildWnd> m_lastActive;
    QMenuBar* m_menuBar = nullptr;
    QMdiArea* m_area;
    std::unique_ptr<Menu> m_menu;
};

// Where a window sits in its normal, minimised and maximised states, as saved with views.
struct WindowPlacement {
    std::uint32_t flags = 0; // WPF_SETMINPOSITION: minPosition holds
    int showCmd = SW_SHOWNORMAL;
    QPoint minPosition{-1, -1};
    QRect normalPosition;
};

class MDIChildWnd : public FrameWnd {
    Q_OBJECT

public:
    explicit MDIChildWnd(QWidget* parent = nullptr);
    ~MDIChildWnd() override;

    QMdiSubWindow* SubWindow() const;
    MDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();

    // A keep-at-bottom child stays under every other one and is never activated.
    void SetKeepAtBottom(bool keep);
    bool KeepAtBottom() const { return m_keepAtBottom; }

    // Hides or shows the child in its area. Hiding the active child passes the activation
    // to the first visible child under it; with none, no child is active.
    void ShowChild(bool show);
    bool IsChildVisible() const;

    // SW_HIDE, SW_SHOW, SW_SHOWNORMAL, SW_RESTORE, SW_MINIMIZE, SW_SHOWMINIMIZED,
    // SW_SHOWMAXIMIZED.
    void ShowWindow(int cmd);
    // The placement; read and set also while hidden (then only remembered until shown).
    WindowPlacement GetWindowPlacement() const;
    void SetWindowPlacement(const WindowPlacement& placement);
    bool IsIconic() const { return m_state == SW_SHOWMINIMIZED; }
    bool IsZoomed() const { return m_state == SW_SHOWMAXIMIZED; }

    // The class library's hit codes: sizing codes on the border, HTSYSMENU over the
    // 16 x 16 icon box at the left of the title band, HTCAPTION over the rest of it.
    LRESULT DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) override;

    // The icon box in window coordinates (x 10, centred in the title band).
    QRect IconBox() const;

protected:
    // The last frame of a modified document asks to save it first; Cancel keeps it open.
    void closeEvent(QCloseEvent* e) override;

private:
    void ApplyState();

    bool m_keepAtBottom = false;
    int m_state = SW_SHOWNORMAL;
    QRect m_normal;
    QPoint m_minPosition{-1, -1};
    std::uint32_t m_placementFlags = 0;
};

} // namespace platform::gui
