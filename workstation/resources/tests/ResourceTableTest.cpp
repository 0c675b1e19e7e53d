#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/Menu.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"

using namespace platform::gui;
namespace res = olbem::res;

namespace {

struct Row {
    const char* name;
    int id;
    std::string kind;
};
const Row kRows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
};

// The chart library's commands; an active chart view is asked for them first.
constexpr int kChartFirst = 32771;
constexpr int kChartLast = 32937;

bool InChartRange(int id) {
    return id >= kChartFirst && id <= kChartLast;
}

// Chart commands and the workstation's own share one space: a menu item carries either.
std::string UniquenessKind(const std::string& kind) {
    return kind == "chartcommand" ? "command" : kind;
}

std::shared_ptr<ResourceModule> Load(const std::filesystem::path& file) {
    std::string error;
    auto set = olbem::LoadResourceSet(file, &error);
    EXPECT_TRUE(set) << file << ": " << error;
    return set;
}

void CollectMenuIds(const Menu& menu, std::vector<int>& ids) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const Menu* sub = menu.GetSubMenu(i))
            CollectMenuIds(*sub, ids);
        else if (menu.GetMenuItemID(i) != 0)
            ids.push_back(static_cast<int>(menu.GetMenuItemID(i)));
    }
}

// Every id a resource set defines, in a form two sets can be compared by.
struct DefinedIds {
    std::map<int, std::multiset<int>> dialogControls;
    std::map<int, std::vector<int>> menuItems;
    std::set<int> strings;
    bool operator==(const DefinedIds&) const = default;
};

DefinedIds IdsOf(const ResourceModule& set) {
    DefinedIds ids;
    for (const auto& [id, dialog] : set.Dialogs())
        for (const ControlTemplate& c : dialog.controls)
            ids.dialogControls[id].insert(c.id);
    for (const auto& [id, menu] : set.Menus())
        CollectMenuIds(menu, ids.menuItems[id]);
    for (const auto& [id, text] : set.Strings())
        ids.strings.insert(id);
    return ids;
}

class ResourceTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        english = Load(olbem::EnglishResourceFile());
        arabic = Load(olbem::ArabicResourceFile());
        ASSERT_TRUE(english && arabic);
    }
    std::shared_ptr<ResourceModule> english, arabic;
};

TEST(ResourceTableRows, NoTwoNamesOfOneKindShareANumber) {
    std::map<std::pair<std::string, int>, std::set<std::string>> names;
    for (const Row& r : kRows) {
        // Control names repeat across dialogs and messages go to different windows.
        if (r.kind == "control" || r.kind == "message" || r.kind == "editor")
            continue;
        names[{UniquenessKind(r.kind), r.id}].insert(r.name);
    }
    for (const auto& [key, group] : names)
        EXPECT_EQ(group.size(), 1u) << key.first << " " << key.second << " held by "
                                    << *group.begin() << " and " << *group.rbegin();
}

TEST(ResourceTableRows, WorkstationCommandsStayOutOfTheChartRange) {
    int chart = 0;
    for (const Row& r : kRows) {
        if (r.kind == "command")
            EXPECT_FALSE(InChartRange(r.id)) << r.name << " " << r.id;
        if (r.kind == "chartcommand") {
            ++chart;
            EXPECT_TRUE(InChartRange(r.id)) << r.name << " " << r.id;
        }
    }
    EXPECT_GT(chart, 0); // the chart frame's tool bar carries the library's tools
}

TEST(ResourceTableRows, StatedNumbersAndTheOnesMovedOutOfTheChartRange) {
    struct Case {
        int value, expected;
    };
    for (auto c : {Case{res::IDD_EXCELLINK, 205},
                   Case{res::IDD_COLORS, 223},
                   Case{res::IDD_LOGON, 247},
                   Case{res::IDD_LOGON2, 248},
                   Case{res::IDD_INSTALL_SW, 261},
                   Case{res::IDD_REP_PARAMS, 262},
                   Case{res::IDD_VESK_ORDER, 264},
                   Case{res::IDD_CONNECTION, 265},
                   Case{res::IDD_VESK_CONNECTIONS, 268},
                   Case{res::IDD_SET_COLOR, 271},
                   Case{res::IDD_TMESSAGE, 372},
                   Case{res::IDR_SYMBOLFINDTYPE, 166},
                   Case{res::ID_FILE_VESK, 32965},
                   Case{res::ID_CHAT, 32966},
                   Case{res::ID_LANGUAGE, 32969},
                   Case{res::ID_DATABASE_COLORS, 32972},
                   Case{res::ID_MESSAGES, 32974},
                   Case{res::ID_MIDI_CLOSE, 33180},
                   Case{res::ID_MIDI_RESTORE, 33184},
                   Case{res::IDS_VESK_BUY, 57682},
                   Case{res::IDS_VESK_BUY_TO_COVER, 57808},
                   Case{res::ID_FIB, 32926},
                   Case{res::ID_TEXT, 32886},
                   Case{res::ID_FILE_LOAD, 32772 + 2000},
                   Case{res::ID_COLUMNS_TYPE_LONG, 32886 + 2000},
                   Case{res::ID_ADMINISTRATOR_COLORS, 32926 + 2000},
                   Case{res::WmOpenThemeEditor, 1594},
                   Case{res::CmdRefreshRibbon, 1580}})
        EXPECT_EQ(c.value, c.expected);
    // Window messages are for code only: the form buttons' symbol table knows resources.
    EXPECT_FALSE(olbem::ResolveResourceSymbol("WmOpenThemeEditor"));
    EXPECT_EQ(olbem::ResolveResourceSymbol("IDD_TMESSAGE").value_or(0), 372);
}

TEST_F(ResourceTable, EveryDialogAndMenuOfBothFilesIsNamedInTheTable) {
    std::map<std::string, std::set<int>> named;
    for (const Row& r : kRows)
        named[r.kind].insert(r.id);
    for (const auto* set : {english.get(), arabic.get()}) {
        for (const auto& [id, dialog] : set->Dialogs())
            EXPECT_TRUE(named["dialog"].count(id)) << set->Language() << " dialog " << id;
        for (const auto& [id, menu] : set->Menus())
            EXPECT_TRUE(named["menu"].count(id)) << set->Language() << " menu " << id;
    }
}

TEST_F(ResourceTable, ControlIdsDifferWithinEachDialog) {
    for (const auto* set : {english.get(), arabic.get()})
        for (const auto& [id, dialog] : set->Dialogs()) {
            std::set<int> seen;
            for (const ControlTemplate& c : dialog.controls)
                if (c.id != -1) // statics without id
                    EXPECT_TRUE(seen.insert(c.id).second)
                        << set->Language() << " dialog " << id << " control " << c.id;
        }
}

TEST_F(ResourceTable, MenusCarryOnlyChartCommandsInTheChartRange) {
    std::set<int> chart;
    for (const Row& r : kRows)
        if (r.kind == "chartcommand")
            chart.insert(r.id);
    for (const auto* set : {english.get(), arabic.get()})
        for (const auto& [id, items] : IdsOf(*set).menuItems)
            for (int item : items)
                EXPECT_TRUE(!InChartRange(item) || chart.count(item))
                    << set->Language() << " menu " << id << " item " << item;
}

TEST_F(ResourceTable, BothLanguageFilesDefineTheSameIds) {
    const DefinedIds en = IdsOf(*english), ar = IdsOf(*arabic);
    EXPECT_FALSE(en.dialogControls.empty());
    EXPECT_FALSE(en.menuItems.empty());
    EXPECT_FALSE(en.strings.empty());
    EXPECT_EQ(en.dialogControls, ar.dialogControls);
    EXPECT_EQ(en.menuItems, ar.menuItems);
    EXPECT_EQ(en.strings, ar.strings);
}

} // namespace
