/*
 * Decides on which workspaces a child frame shows, using a mask in which bit k stands for
 * workspace k. OnCommand changes the mask, UpdateCommand derives the menu state from it, ShowsOn
 * tests it, and WriteState and ReadState carry it as text. The caller passes in the current
 * workspace and acts on the answers, since nothing here touches a window. The pointer to the
 * toolkit's services is also kept here.
 */
#include "workstation/toolkit/Workspaces.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Menu.h"
#include "workstation/toolkit/ToolkitServices.h"

namespace olbem {

namespace {
ToolkitServices* g_services = nullptr;
}

ToolkitServices* GetToolkitServices() {
    return g_services;
}
// Only the pointer is stored, so the object must outlive its use here or be replaced by null
// first.
void SetToolkitServices(ToolkitServices* services) {
    g_services = services;
}

// A number out of range gives bit 0, which keeps the shift valid: 3 gives 8, 7 gives 1.
int WorkspaceRules::Bit(int workspace) {
    return workspace >= 0 && workspace < kWorkspaceCount ? 1 << workspace : 1;
}

WorkspaceRules::WorkspaceRules(int currentWorkspace) : m_mask(Bit(currentWorkspace)) {}

// A count of 1 gives 0 items, 3 gives 3, and 9 or -1 gives 5. The range is checked on the long,
// before it is narrowed to int.
int WorkspaceRules::MenuWorkspaceCount(const std::string& wsCount) {
    const long n = platform::ReadLong(wsCount);
    if (n > kWorkspaceCount || n < 0)
        return kWorkspaceCount;
    return n >= 2 ? int(n) : 0;
}

void WorkspaceRules::AppendMenu(platform::gui::Menu& menu, const ToolkitServices* services) {
    const std::string count = services ? services->GetSetting("WS_Count", "5") : "5";
    const int n = MenuWorkspaceCount(count);
    if (n == 0)
        return;
    const std::string names = services ? services->GetSetting("WS_Names", "") : "";
    menu.AppendMenu(0, res::CmdOneWorkspace, "One WS");
    for (int k = 0; k < n; ++k)
        menu.AppendMenu(0, res::CmdWorkspace0 + std::uint32_t(k), WorkspaceName(names, k));
}

// With "Main||News", 1 gives "WS #1" and 2 gives "News"; dropping the empty part would move "News"
// to workspace 1.
std::string WorkspaceRules::WorkspaceName(const std::string& wsNames, int n) {
    const std::vector<std::string> names = platform::SplitKeepingEmpty(wsNames, '|');
    std::string name = n >= 0 && n < int(names.size())
                           ? std::string(platform::TrimBlanks(names[std::size_t(n)]))
                           : std::string();
    return name.empty() ? platform::FormatC("WS #%d", n) : name;
}

bool WorkspaceRules::UpdateCommand(std::uint32_t id, Update& state) const {
    if (id == res::CmdOneWorkspace) {
        state = {true, m_oneWorkspace};
        return true;
    }
    if (id < res::CmdWorkspace0 || id >= res::CmdWorkspace0 + kWorkspaceCount)
        return false;
    const int bit = 1 << (id - res::CmdWorkspace0);
    // The item whose bit is the whole mask is disabled, because toggling it off would leave the
    // child on no workspace.
    if (m_oneWorkspace)
        state = {m_mask != bit, false};
    else
        state = {m_mask != bit, (m_mask & bit) != 0};
    return true;
}

bool WorkspaceRules::OnCommand(std::uint32_t id, int currentWorkspace, bool& hide) {
    hide = false;
    if (id == res::CmdOneWorkspace) {
        m_oneWorkspace = !m_oneWorkspace;
        // Entering one-workspace mode drops the other workspaces; leaving it keeps the mask as it
        // is.
        if (m_oneWorkspace)
            m_mask = Bit(currentWorkspace);
        return true;
    }
    if (id < res::CmdWorkspace0 || id >= res::CmdWorkspace0 + kWorkspaceCount)
        return false;
    const int bit = 1 << (id - res::CmdWorkspace0);
    const int current = Bit(currentWorkspace);
    if (m_oneWorkspace) {
        if (m_mask != bit) {
            m_mask = bit;
            hide = (m_mask & current) == 0;
        }
    } else {
        // This must be worked out before the bit is flipped. With mask 5 on workspace 0, command 0
        // hides the child and leaves mask 4.
        hide = bit == current && (m_mask & bit) != 0;
        m_mask ^= bit;
    }
    return true;
}

bool WorkspaceRules::ShowsOn(std::uintptr_t wParam) const {
    // Four bits can hold 5 to 15, which match no workspace; 0x31 asks about workspace 1.
    const int k = int(wParam & 15);
    return k < kWorkspaceCount && (m_mask & (1 << k)) != 0;
}

bool WorkspaceRules::WriteState(std::string& out) const {
    if (m_oneWorkspace && m_mask == 0)
        return false;
    out = platform::FormatC("%d%d", m_oneWorkspace ? 1 : 0, m_mask);
    return true;
}

// The first character is the flag and the rest the decimal mask: "012" means several workspaces,
// here 2 and 3. "032" has no bit within range and falls back to the current workspace.
void WorkspaceRules::ReadState(const std::string& state, int currentWorkspace) {
    m_oneWorkspace = !state.empty() && state[0] == '1';
    const long mask = state.empty() ? 0 : platform::ReadLong(std::string_view(state).substr(1));
    m_mask = mask > 0 ? int(mask & kWorkspaceBits) : 0;
    if (m_mask == 0)
        m_mask = Bit(currentWorkspace);
}

// The search does not wrap round to children above the hidden one.
int WorkspaceRules::NextActiveAfterHide(const std::vector<bool>& visibleInZOrder, int hidden) {
    for (int i = hidden + 1; i < int(visibleInZOrder.size()); ++i)
        if (visibleInZOrder[i])
            return i;
    return -1;
}

} // namespace olbem
