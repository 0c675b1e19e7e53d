/*
 * Routes command ids to handlers held in per-target maps. ExecuteCommand, HasHandler and
 * QueryState all enter through the virtual OnCmdMsg, whose base version looks only in this
 * target's own maps through DispatchOwn; an override can pass the id on to further targets. A
 * handler for one id comes before a range that covers it.
 */
#include "platform/gui/CmdTarget.h"

#include <filesystem>

#include "platform/core/Archive.h"
#include "platform/gui/ProcessHooks.h"

namespace platform::gui {

namespace {
CommandErrorReporter& Reporter() {
    static CommandErrorReporter r;
    return r;
}
} // namespace

bool HasCommandErrorReporter() {
    return bool(Reporter());
}

void SetCommandErrorReporter(CommandErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

bool RunCommandReporting(CmdTarget& target, std::uint32_t id) {
    try {
        return target.ExecuteCommand(id);
    } catch (const platform::ArchiveError& e) {
        if (Reporter())
            Reporter()(e.what());
    } catch (const std::filesystem::filesystem_error& e) {
        if (Reporter())
            Reporter()(e.what());
    }
    // Reached only after a caught error; other exception types pass on to the caller.
    return false;
}

void CmdTarget::AddCommand(std::uint32_t id, std::function<void()> fn) {
    m_commands[id] = std::move(fn);
}

void CmdTarget::AddCommandRange(std::uint32_t first, std::uint32_t last, CommandFn fn) {
    m_commandRanges.push_back({{first, last}, std::move(fn)});
}

void CmdTarget::AddUpdate(std::uint32_t id, UpdateFn fn) {
    m_updates[id] = std::move(fn);
}

void CmdTarget::AddUpdateRange(std::uint32_t first, std::uint32_t last, UpdateFn fn) {
    m_updateRanges.push_back({{first, last}, std::move(fn)});
}

bool CmdTarget::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    return DispatchOwn(id, kind, ui);
}

bool CmdTarget::DispatchOwn(std::uint32_t id, Kind kind, CmdUI* ui) {
    switch (kind) {
    case Kind::Execute:
    case Kind::Query: {
        if (auto c = m_commands.find(id); c != m_commands.end()) {
            if (kind == Kind::Execute) {
                auto fn = c->second; // the handler may change the map
                fn();
            }
            return true;
        }
        // Ranges are tried in the order they were added and both ends count: with 100-200 added
        // before 150-160, id 155 goes to the first.
        for (auto& [range, fn] : m_commandRanges)
            if (id >= range.first && id <= range.last) {
                if (kind == Kind::Execute) {
                    // Copied because the handler may add a range, and a growing vector would move
                    // the function while it runs.
                    auto copy = fn;
                    copy(id);
                }
                return true;
            }
        return false;
    }
    case Kind::Update: {
        if (!ui)
            return false;
        if (auto u = m_updates.find(id); u != m_updates.end()) {
            auto fn = u->second;
            fn(*ui);
            ui->m_handled = true;
            return true;
        }
        for (auto& [range, fn] : m_updateRanges)
            if (id >= range.first && id <= range.last) {
                auto copy = fn;
                copy(*ui);
                ui->m_handled = true;
                return true;
            }
        return false;
    }
    }
    return false;
}

CmdUI CmdTarget::QueryState(std::uint32_t id) {
    CmdUI ui(id);
    if (!OnCmdMsg(id, Kind::Update, &ui)) {
        // No update handler answered, so the item follows the command handlers; an update handler
        // that ran but set nothing leaves the item enabled by CmdUI's default.
        ui.m_enabled = HasHandler(id);
        ui.m_enableChanged = true;
    }
    return ui;
}

} // namespace platform::gui
