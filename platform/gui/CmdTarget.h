#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// Command ids routed through a chain of targets (view -> document -> frame -> application),
// each with its own map of command handlers and update handlers.
namespace platform::gui {

// The state an update handler gives a command's menu item or bar button.
class CmdUI {
public:
    explicit CmdUI(std::uint32_t id) : m_nID(id) {}

    void Enable(bool on = true) {
        m_enabled = on;
        m_enableChanged = true;
    }
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1) {
        m_checked = check;
        m_checkChanged = true;
    }
    void SetText(const std::string& text) { m_text = text; }

    std::uint32_t m_nID;
    bool m_enabled = true;
    bool m_enableChanged = false;
    int m_checked = 0;
    bool m_checkChanged = false;
    std::optional<std::string> m_text;
    bool m_handled = false; // an update handler ran
};

// Receives the text of an archive or file error that escaped a command; the command ends
// there. The toolkit sets it to its themed message box; unset, the error is dropped.
using CommandErrorReporter = std::function<void(const std::string& message)>;
void SetCommandErrorReporter(CommandErrorReporter reporter);
// Runs the command through the target, turning an escaping archive or file error into a
// report. False when nothing handled it or it failed so.
class CmdTarget;
bool RunCommandReporting(CmdTarget& target, std::uint32_t id);

class CmdTarget {
public:
    enum class Kind { Execute, Update, Query };
    using CommandFn = std::function<void(std::uint32_t id)>;
    using UpdateFn = std::function<void(CmdUI&)>;

    virtual ~CmdTarget() = default;

    void AddCommand(std::uint32_t id, std::function<void()> fn);
    void AddCommandRange(std::uint32_t first, std::uint32_t last, CommandFn fn);
    void AddUpdate(std::uint32_t id, UpdateFn fn);
    void AddUpdateRange(std::uint32_t first, std::uint32_t last, UpdateFn fn);

    // Routes one command: Execute runs the first command handler met; Update runs the first
    // update handler met (ui required); Query only asks whether a command handler exists.
    // True when the chain handled it.
    virtual bool OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui);

    // Runs the command through the chain. False when nothing handles it.
    bool ExecuteCommand(std::uint32_t id) { return OnCmdMsg(id, Kind::Execute, nullptr); }
    // True when some target of the chain has a command handler for the id.
    bool HasHandler(std::uint32_t id) { return OnCmdMsg(id, Kind::Query, nullptr); }
    // The item state: the update handler's answer; without one, enabled exactly when a
    // command handler exists.
    CmdUI QueryState(std::uint32_t id);

protected:
    // This target's own maps only.
    bool DispatchOwn(std::uint32_t id, Kind kind, CmdUI* ui);

private:
    struct Range {
        std::uint32_t first, last;
    };
    std::map<std::uint32_t, std::function<void()>> m_commands;
    std::map<std::uint32_t, UpdateFn> m_updates;
    std::vector<std::pair<Range, CommandFn>> m_commandRanges;
    std::vector<std::pair<Range, UpdateFn>> m_updateRanges;
};

} // namespace platform::gui
