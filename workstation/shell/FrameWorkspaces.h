#pragma once

#include <string>

namespace platform::gui {
class CMenu;
} // namespace platform::gui

namespace olbem {

class CMainFrame;

// The main frame's workspaces, which the frame hands out: the information bar's button and
// its popup, and the switch that shows one workspace's windows.
class FrameWorkspaces {
public:
    explicit FrameWorkspaces(CMainFrame& frame) : m_frame(frame) {}
    int Current() const { return m_current; }
    // 0 (no workspace items) or 2 to 5, from the setting WS_Count.
    int Count() const;
    // The workspace's name from WS_Names; "WS #n" for a missing or blank one.
    std::string Name(int n) const;
    // Items CmdFirstWorkspaceItem + n of the workspace popup (none with fewer than 2
    // workspaces).
    void BuildMenu(platform::gui::CMenu& menu) const;
    void ShowMenu();
    void Switch(int n);

private:
    CMainFrame& m_frame;
    int m_current = 0;
};

} // namespace olbem
