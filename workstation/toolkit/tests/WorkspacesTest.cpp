/*
 * Checks the rules that place a child window on up to five workspaces: the menu built from
 * settings, the saved state, the command states, and when the child is hidden or another one
 * activated. The state is a short text: its first character is 1 for one-workspace mode or 0 for
 * several, and the rest is a decimal mask with bit n for workspace n. So "05" means several, on
 * workspaces 0 and 2. Most tests load such a text with ReadState, run one command or query, and
 * compare the result with a table.
 */
#include <gtest/gtest.h>

#include <map>

#include "platform/gui/Menu.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/Workspaces.h"

using namespace olbem;

namespace {

class FakeServices : public ToolkitServices {
public:
    std::map<std::string, std::string> settings;
    bool admin = false;
    bool menus = true;
    int workspace = 0;
    // A name missing from the map yields the caller's fallback, while one stored as an empty text
    // yields that empty text. The menu test relies on this to tell an unset count from a set one.
    std::string GetSetting(const std::string& name, const std::string& fallback) const override {
        auto it = settings.find(name);
        return it == settings.end() ? fallback : it->second;
    }
    bool HasAdminRights() const override { return admin; }
    bool IsSystemFile(const std::string&) const override { return false; }
    bool ShowsMenus() const override { return menus; }
    int CurrentWorkspace() const override { return workspace; }
};

// Keeps the menu's order, so a comparison also covers the position of the items.
std::vector<std::pair<std::uint32_t, std::string>> Items(const platform::gui::Menu& menu) {
    std::vector<std::pair<std::uint32_t, std::string>> out;
    for (const auto& item : menu.Items())
        out.emplace_back(item.id, item.text);
    return out;
}

TEST(WorkspaceMenu, CountAndNames) {
    struct Case {
        const char* count; // null: not set
        const char* names;
        std::vector<std::pair<std::uint32_t, std::string>> items;
    };
    // The one-workspace command comes first although its id, 4365, is the highest. Workspace n has
    // id 4360 + n and, without a name, the text "WS #n" counted from 0.
    const std::vector<std::pair<std::uint32_t, std::string>> five = {
        {4365, "One WS"}, {4360, "WS #0"}, {4361, "WS #1"},
        {4362, "WS #2"},  {4363, "WS #3"}, {4364, "WS #4"}};
    // Counts of 0 and 1, and a text that is no number, add no items even if names are given. The
    // values 9 and -3 give the same five workspaces as an unset count.
    const Case cases[] = {
        {"1", "", {}},
        {"0", "A|B", {}},
        {"x", "", {}},
        {"9", "", five},
        {"-3", "", five},
        {"5", "", five},
        {nullptr, "", five},
        {"3",
         "Main|Trading",
         {{4365, "One WS"}, {4360, "Main"}, {4361, "Trading"}, {4362, "WS #2"}}},
        // Five names each followed by '|': an empty one keeps its place.
        {"3", "A||C|||", {{4365, "One WS"}, {4360, "A"}, {4361, "WS #1"}, {4362, "C"}}},
        // Names are trimmed; a blank one is no name.
        {"3",
         " Trading | |Charts ",
         {{4365, "One WS"}, {4360, "Trading"}, {4361, "WS #1"}, {4362, "Charts"}}},
    };
    for (const Case& c : cases) {
        FakeServices services;
        // A null count leaves the key out of the map altogether, which is how the fallback path is
        // reached.
        if (c.count)
            services.settings["WS_Count"] = c.count;
        services.settings["WS_Names"] = c.names;
        platform::gui::Menu menu;
        WorkspaceRules::AppendMenu(menu, &services);
        EXPECT_EQ(Items(menu), c.items) << (c.count ? c.count : "(unset)") << " " << c.names;
    }
}

TEST(WorkspaceState, WriteAndRead) {
    WorkspaceRules rules(0);
    bool hide = false;
    // The rules start in one-workspace mode on workspace 0, mask 1. This command switches to
    // several and keeps that bit; the next one adds bit 2, giving 1 + 4 = 5 and the text "05". The
    // child still shows on the current workspace 0, so it is not hidden.
    ASSERT_TRUE(rules.OnCommand(res::CmdOneWorkspace, 0, hide)); // several workspaces
    ASSERT_TRUE(rules.OnCommand(res::CmdWorkspace0 + 2, 0, hide));
    EXPECT_FALSE(hide);
    std::string state;
    ASSERT_TRUE(rules.WriteState(state));
    EXPECT_EQ(state, "05");

    struct Case {
        std::string state;
        bool one;
        int mask;
    };
    // The mask is cut to its low five bits: 99 is 64 + 32 + 3, so 3 remains. From 64 nothing
    // remains, and the current workspace 3 steps in as 1 << 3 = 8. The mode character is still
    // honoured when the digits are missing, as in "1".
    const Case cases[] = {
        {"131", true, 31},
        {"05", false, 5},
        // Damaged states: the child stays on the current workspace (3) instead of none.
        {"00", false, 8},
        {"1", true, 8},
        {"", false, 8},
        {"199", true, 99 & 31},
        {"064", false, 8}, // only a bit above the five workspaces
        {"0-5", false, 8},
    };
    for (const Case& c : cases) {
        WorkspaceRules r(0);
        r.ReadState(c.state, 3);
        EXPECT_EQ(r.OneWorkspace(), c.one) << c.state;
        EXPECT_EQ(r.Mask(), c.mask) << c.state;
    }

    // A new child: one-workspace mode on the current workspace.
    WorkspaceRules fresh(2);
    std::string untouched = "keep";
    EXPECT_TRUE(fresh.WriteState(untouched));
    // Mode 1 followed by mask 1 << 2 = 4. The earlier text is replaced, not appended to.
    EXPECT_EQ(untouched, "14");
}

// Every workspace command in both modes: child on workspace 1 (one mode) or on 1 and 3.
TEST(WorkspaceCommands, EnabledAndCheckedInBothModes) {
    struct Case {
        bool one;
        std::uint32_t id;
        bool enabled, checked;
    };
    // In one mode the child's own workspace is disabled, as moving there would change nothing, and
    // only 4365 is checked. With several, each workspace it shows on is checked and can be
    // switched off.
    const Case cases[] = {
        {true, 4360, true, false},  {true, 4361, false, false}, {true, 4362, true, false},
        {true, 4363, true, false},  {true, 4364, true, false},  {true, 4365, true, true},
        {false, 4360, true, false}, {false, 4361, true, true},  {false, 4362, true, false},
        {false, 4363, true, true},  {false, 4364, true, false}, {false, 4365, true, false},
    };
    for (const Case& c : cases) {
        WorkspaceRules r(0);
        // "12" is one mode with mask 2, workspace 1. "010" is several with mask 10 = 2 + 8,
        // workspaces 1 and 3.
        r.ReadState(c.one ? "12" : "010", 1);
        WorkspaceRules::Update u;
        ASSERT_TRUE(r.UpdateCommand(c.id, u));
        EXPECT_EQ(u.enabled, c.enabled) << c.one << " " << c.id;
        EXPECT_EQ(u.checked, c.checked) << c.one << " " << c.id;
    }
    WorkspaceRules only(0);
    only.ReadState("02", 1); // several workspaces, but only workspace 1
    WorkspaceRules::Update u;
    ASSERT_TRUE(only.UpdateCommand(4361, u));
    EXPECT_FALSE(u.enabled); // its only workspace cannot be taken away
    EXPECT_TRUE(u.checked);
    // The id just past the command range is refused, which leaves it to other handlers.
    EXPECT_FALSE(only.UpdateCommand(4366, u));
}

TEST(WorkspaceCommands, WhatHidesTheChild) {
    // The state after a command follows from the mask. From "010", command 4361 clears 2 and
    // leaves 8, 4363 clears 8 and leaves 2, and 4364 adds 16 to make 26. The child is hidden when
    // the current workspace's bit is gone afterwards.
    struct Case {
        const char* state;
        std::uint32_t id;
        bool hide;
        const char* after;
    };
    // The current workspace is 1.
    const Case cases[] = {
        {"12", 4363, true, "18"},   // one mode: moved to workspace 3
        {"12", 4361, false, "12"},  // already there
        {"010", 4361, true, "08"},  // several: leaves the current one
        {"010", 4363, false, "02"}, // another workspace's bit
        {"010", 4364, false, "026"},
        {"010", 4365, false, "12"}, // one mode again: the current workspace
        {"12", 4365, false, "02"},
    };
    for (const Case& c : cases) {
        WorkspaceRules r(0);
        r.ReadState(c.state, 1);
        // Starts as the opposite of the expected answer, so an OnCommand that left it unwritten
        // would fail the check.
        bool hide = !c.hide;
        ASSERT_TRUE(r.OnCommand(c.id, 1, hide));
        EXPECT_EQ(hide, c.hide) << c.state << " " << c.id;
        std::string out;
        r.WriteState(out);
        EXPECT_EQ(out, c.after) << c.state << " " << c.id;
    }
}

TEST(WorkspaceSwitch, LowBitsNameTheWorkspace) {
    WorkspaceRules r(0);
    // Mask 8 is workspace 3 alone. ShowsOn looks at the low four bits of its argument: 35 gives 3
    // and matches, 50 gives 2 and does not, and 15 names no workspace the child is on.
    r.ReadState("08", 0);
    EXPECT_TRUE(r.ShowsOn(2 * 16 + 3)); // left workspace 2 for workspace 3
    EXPECT_FALSE(r.ShowsOn(3 * 16 + 2));
    EXPECT_FALSE(r.ShowsOn(15));
    EXPECT_TRUE(r.ShowsOn(3));
}

TEST(WorkspaceHide, ActivationPassesPastHiddenChildren) {
    struct Case {
        std::vector<bool> visible;
        int hidden, next;
    };
    // The search goes forward from the hidden child and does not wrap: with index 2 hidden, the
    // visible child at index 1 is not chosen and the result is -1. The hidden child's own entry is
    // still true in these tables, yet it is not returned.
    const Case cases[] = {
        {{true, false, true}, 0, 2},
        {{true, true}, 0, 1},
        {{true, false, false}, 0, -1},
        {{false, true, true}, 2, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkspaceRules::NextActiveAfterHide(c.visible, c.hidden), c.next) << c.hidden;
}

} // namespace
