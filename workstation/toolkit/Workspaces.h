#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/resources/ResourceIds.h"

namespace platform::gui {
class Menu;
}

namespace olbem {

class ToolkitServices;

// The workspace menu: kWorkspaceCount commands from res::CmdWorkspace0, one per workspace, then
// the one-workspace toggle res::CmdOneWorkspace.
inline constexpr int kWorkspaceCount = 5;
inline constexpr int kWorkspaceBits = (1 << kWorkspaceCount) - 1;

// The workspace rules of one child frame, apart from its window: which workspaces show it,
// its menu, commands and saved state. Workspace numbers are 0 to 4.
class WorkspaceRules {
public:
    explicit WorkspaceRules(int currentWorkspace);

    bool OneWorkspace() const { return m_oneWorkspace; }
    int Mask() const { return m_mask; }
    bool WasActive() const { return m_wasActive; }
    void SetWasActive(bool active) { m_wasActive = active; }

    // Number of workspace items the setting WS_Count gives: 2 to 5 as it reads, more or
    // negative 5, else none.
    static int MenuWorkspaceCount(const std::string& wsCount);
    // Workspace n's name from the setting WS_Names: its n-th '|' part (empty parts keep their
    // places), trimmed; "WS #n" for a missing or blank one.
    static std::string WorkspaceName(const std::string& wsNames, int n);
    // Appends "One WS" and the workspace items named by WS_Names; nothing when the count
    // gives none.
    static void AppendMenu(platform::gui::Menu& menu, const ToolkitServices* services);

    struct Update {
        bool enabled = false;
        bool checked = false;
    };
    // State of a workspace command; false when the id is none of them.
    bool UpdateCommand(std::uint32_t id, Update& state) const;
    // Runs a workspace command; `hide` tells whether the child leaves the current
    // workspace. False when the id is none of them.
    bool OnCommand(std::uint32_t id, int currentWorkspace, bool& hide);

    // Whether the child shows on the workspace the main window switched to: the low four
    // bits of the message's wParam (the high ones carry the workspace left).
    bool ShowsOn(std::uintptr_t wParam) const;

    // "%d%d": the one-workspace flag and the mask. False, writing nothing, for one-workspace
    // mode with an empty mask.
    bool WriteState(std::string& out) const;
    // Reads a saved state. Only bits 0 to 4 count; when none remains the child takes the
    // current workspace, so a damaged state never hides it everywhere.
    void ReadState(const std::string& state, int currentWorkspace);

    // The child that becomes active when the one at `hidden` is hidden: the first visible
    // one after it in z-order (top first), -1 when none.
    static int NextActiveAfterHide(const std::vector<bool>& visibleInZOrder, int hidden);

private:
    static int Bit(int workspace);

    bool m_wasActive = false;
    bool m_oneWorkspace = true;
    int m_mask = 1;
};

} // namespace olbem
