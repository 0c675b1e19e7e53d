#pragma once

#include <cstdint>
#include <string>

#include "workstation/community/clubs/DbObj.h"

namespace clubtest {

// The id of the command a label's English half has (adding it when new).
inline int CommandOf(const std::string& label) {
    struct LastItem : olbem::clubs::ObjectMenu {
        void AppendSeparator() override {}
        void AppendItem(std::uint32_t id, const std::string&) override { last = id; }
        std::uint32_t last = 0;
    } menu;
    olbem::clubs::AddObjectMenuItem(menu, label);
    return static_cast<int>(menu.last);
}

// Runs the object's command with a view's empty arguments.
inline void RunCommand(olbem::clubs::DbObj& object, const std::string& label) {
    std::string text, options, extra;
    int code = 0;
    object.OnCommand(CommandOf(label), text, code, options, extra);
}

} // namespace clubtest
