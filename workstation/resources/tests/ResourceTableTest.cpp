/*
 * Checks the table of resource names and numbers for consistency within itself, with the run-time
 * symbol table and with the English and Arabic resource files. The rows come from an included
 * list, and the plain tests look at that list or at compiled constants. Tests built on the fixture
 * load both language files first and reduce them to collections of ids, which are then compared
 * with each other, with the rows, or with the words read straight from the file text. Workstation
 * and chart library commands are checked for overlap, because a menu item may carry either.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/Menu.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/resources/ResourceSymbolTable.h"

using namespace platform::gui;
namespace res = olbem::res;

namespace {

// An aggregate filled from the included row list, so the order of the fields is part of that
// list's format.
struct Row {
    const char* name;
    int id;
    // The tests tell apart "command", "chartcommand", "dialog", "menu", "control" and "editor"; a
    // misspelt kind would drop the row out of the checks that select by it.
    std::string kind;
};
const Row kRows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
};

// The chart library's command range.
constexpr int kChartFirst = 32771;
// Both ends belong to the range: the check below accepts 32771 and 32937 themselves.
constexpr int kChartLast = 32937;

// The commands the chart view handles (its menus, context menu, tool bars and bottom bar); an
// active chart view is asked for a command first, so none of these ids may mean anything else.
constexpr int kChartViewCommands[] = {
    32771, 32798, 32799, 32808, 32809, 32824, 32825, 32826, 32827, 32829, 32830, 32831,
    32832, 32833, 32834, 32835, 32836, 32846, 32847, 32848, 32864, 32865, 32866, 32870,
    32872, 32873, 32874, 32875, 32876, 32879, 32880, 32886, 32888, 32890, 32902, 32926};

// Gathers the numbers into a set, so the tests can ask for membership with count and repeated rows
// do no harm.
std::set<int> ChartCommandIds() {
    std::set<int> ids;
    for (const Row& r : kRows)
        if (r.kind == "chartcommand")
            ids.insert(r.id);
    return ids;
}

// Chart commands and the workstation's own share one space: a menu item carries either.
std::string UniquenessKind(const std::string& kind) {
    // A "command" row and a "chartcommand" row with the same number thus fall under one key and
    // are reported as a clash.
    return kind == "chartcommand" ? "command" : kind;
}

// A failed load is recorded with its error text and returned as null. EXPECT is needed here, since
// a fatal ASSERT cannot be used in a function that returns a value; SetUp does the stopping.
std::shared_ptr<ResourceModule> Load(const std::filesystem::path& file) {
    std::string error;
    auto set = olbem::LoadResourceSet(file, &error);
    EXPECT_TRUE(set) << file << ": " << error;
    return set;
}

// Walks the menu depth first. An entry with a submenu adds the submenu's items and no id of its
// own, and an id of 0 is left out.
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
    // A multiset, so that ids used several times in one dialog, such as -1, must also occur
    // equally often in the other set.
    std::map<int, std::multiset<int>> dialogControls;
    // A vector, so that the order of the items counts as well as their numbers.
    std::map<int, std::vector<int>> menuItems;
    std::set<int> strings;
    bool operator==(const DefinedIds&) const = default;
};

// A menu without items still gets an entry, because menuItems[id] is created for the call, whereas
// a dialog gets one with its first control. Only the ids of strings are kept, as their texts
// differ by language.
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
        // A fatal failure in SetUp keeps the test body from running, so the tests use both
        // pointers without checking them.
        ASSERT_TRUE(english && arabic);
    }
    std::shared_ptr<ResourceModule> english, arabic;
};

// Groups the names by kind and number. The same name listed twice with one number collapses in the
// set, so a group larger than one means different names; the message shows the alphabetically
// first and last of them.
TEST(ResourceTableRows, NoTwoNamesOfOneKindShareANumber) {
    std::map<std::pair<std::string, int>, std::set<std::string>> names;
    for (const Row& r : kRows) {
        // Control names repeat across dialogs.
        if (r.kind == "control" || r.kind == "editor")
            continue;
        names[{UniquenessKind(r.kind), r.id}].insert(r.name);
    }
    for (const auto& [key, group] : names)
        EXPECT_EQ(group.size(), 1u) << key.first << " " << key.second << " held by "
                                    << *group.begin() << " and " << *group.rbegin();
}

TEST(ResourceTableRows, WorkstationCommandsKeepOffTheChartViewsCommands) {
    const std::set<int> chart = ChartCommandIds();
    // Ties the handled list to the table: an id without a chart row would escape the overlap check
    // in the loop that follows.
    for (int id : kChartViewCommands)
        EXPECT_TRUE(chart.count(id)) << "no chart command row for " << id;
    for (const Row& r : kRows) {
        if (r.kind == "command") {
            EXPECT_FALSE(chart.count(r.id)) << r.name << " " << r.id;
        }
        if (r.kind == "chartcommand") {
            EXPECT_TRUE(r.id >= kChartFirst && r.id <= kChartLast) << r.name << " " << r.id;
        }
    }
}

// Form buttons look names up in the run-time table; it holds the workstation's resource symbols
// only, so chart commands the resources do not carry stay out of it.
TEST(ResourceTableRows, RunTimeSymbolTableKeepsItsSizeAndPrefixCounts) {
    const auto& table = olbem::kResourceSymbols;
    std::map<std::string, int> byPrefix;
    std::set<std::string> names;
    for (const olbem::ResourceSymbol& e : table) {
        const std::string name = e.name;
        names.insert(name);
        // Cuts the name after its first underscore: "IDD_LOGON" gives "IDD_". Without an
        // underscore, npos + 1 wraps to 0 and the prefix is empty, so the whole name becomes the
        // key, as for "IDCAPPLY".
        std::string prefix = name.substr(0, name.find('_') + 1);
        byPrefix[prefix.empty() ? name : prefix]++;
    }
    // The prefix counts below add up to this 1079, so a new symbol changes both expectations.
    EXPECT_EQ(std::size(table), 1079u);
    EXPECT_EQ(names.size(), std::size(table));
    EXPECT_EQ(byPrefix, (std::map<std::string, int>{{"ID_", 387},
                                                    {"IDC_", 414},
                                                    {"IDCAPPLY", 1},
                                                    {"IDD_", 109},
                                                    {"IDR_", 55},
                                                    {"IDS_", 70},
                                                    {"IDI_", 27},
                                                    {"IDB_", 11},
                                                    {"_", 5}}));
}

// Pins numbers that must not drift. The cases written with + 2000 carry a chart view command's
// number moved out of the chart range: 32798 + 2000 is 34798, beyond the last chart command 32937.
TEST(ResourceTableRows, StatedNumbersAndTheOnesMovedOffChartViewCommands) {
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
                   Case{res::IDD_PANEL, 175},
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
                   Case{res::ID_FILE_LOAD, 32772},
                   Case{res::ID_HELP_CONTENTS, 32810},
                   Case{res::ID_POSCOPTEXT_ID_ISIN, 32937},
                   Case{res::ID_PICK_FROMFILE, 32864},
                   Case{res::ID_FILE_NEW_MASK, 32798 + 2000},
                   Case{res::ID_USERS_CONFIG, 32836 + 2000},
                   Case{res::ID_COLUMNS_ALIGNMENT_DEFAULT, 32864 + 2000},
                   Case{res::ID_COLUMNS_TYPE_LONG, 32886 + 2000},
                   Case{res::ID_ADMINISTRATOR_COLORS, 32926 + 2000},
                   Case{res::WmOpenThemeEditor, 1594},
                   Case{res::CmdRefreshRibbon, 1580}})
        EXPECT_EQ(c.value, c.expected);
    // Window messages are for code only: the form buttons' symbol table knows resources.
    EXPECT_FALSE(olbem::ResolveResourceSymbol("WmOpenThemeEditor"));
    // An unknown name becomes 0 here and so fails the comparison instead of reading an empty
    // optional.
    EXPECT_EQ(olbem::ResolveResourceSymbol("IDD_TMESSAGE").value_or(0), 372);
}

TEST_F(ResourceTable, EveryDialogAndMenuOfBothFilesIsNamedInTheTable) {
    // Looking up a kind that has no rows creates an empty set, so the expectations fail cleanly
    // for it.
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
            // Started anew for each dialog, since the same control id may be used in different
            // dialogs.
            std::set<int> seen;
            for (const ControlTemplate& c : dialog.controls)
                if (c.id != -1) { // statics without id
                    EXPECT_TRUE(seen.insert(c.id).second)
                        << set->Language() << " dialog " << id << " control " << c.id;
                }
        }
}

// The ids a file's menu items are written with, in file order.
std::vector<std::string> MenuItemWords(const std::filesystem::path& file) {
    // A file that does not open yields no words, which the caller notices through its check that
    // something was written.
    std::ifstream in(file);
    std::vector<std::string> words;
    std::string line, keyword, id;
    while (std::getline(in, line)) {
        std::istringstream tokens(line);
        // The first word must be exactly ITEM and a second must follow; blank and shorter lines
        // fail the extraction and are passed over.
        if (tokens >> keyword >> id && keyword == "ITEM")
            words.push_back(id);
    }
    return words;
}

// The chart view would take an item on one of its ids, so such an item must name the chart
// command itself.
TEST_F(ResourceTable, MenuItemsOnChartViewCommandsNameTheChartCommand) {
    const std::set<int> chart = ChartCommandIds();
    std::map<std::string, std::string> kindOf;
    for (const Row& r : kRows)
        if (UniquenessKind(r.kind) == "command")
            kindOf[r.name] = r.kind;
    const std::pair<std::filesystem::path, const ResourceModule*> files[] = {
        {olbem::EnglishResourceFile(), english.get()}, {olbem::ArabicResourceFile(), arabic.get()}};
    for (const auto& [file, set] : files) {
        std::multiset<int> written, loaded;
        for (const std::string& word : MenuItemWords(file)) {
            // An item is written as a symbol or as a number. Base 0 lets strtol take decimal,
            // hexadecimal and octal forms, and a word that is neither gives 0.
            const int id = olbem::ResolveResourceSymbol(word).value_or(
                static_cast<int>(std::strtol(word.c_str(), nullptr, 0)));
            if (id != 0)
                written.insert(id);
            if (chart.count(id)) {
                // A bare number has no entry in kindOf and yields an empty kind, so writing a
                // chart command by number fails too.
                EXPECT_EQ(kindOf[word], "chartcommand") << file << " item " << word << " " << id;
            }
        }
        for (const auto& [id, items] : IdsOf(*set).menuItems)
            loaded.insert(items.begin(), items.end());
        EXPECT_FALSE(written.empty());
        // Multisets ignore where an item stands but count repeats, so an item the loader dropped
        // or doubled shows up.
        EXPECT_EQ(written, loaded) << file << ": every item read";
    }
}

TEST_F(ResourceTable, BothLanguageFilesDefineTheSameIds) {
    const DefinedIds en = IdsOf(*english), ar = IdsOf(*arabic);
    // Two empty collections would compare equal, so the English set must first prove to hold
    // something.
    EXPECT_FALSE(en.dialogControls.empty());
    EXPECT_FALSE(en.menuItems.empty());
    EXPECT_FALSE(en.strings.empty());
    EXPECT_EQ(en.dialogControls, ar.dialogControls);
    EXPECT_EQ(en.menuItems, ar.menuItems);
    EXPECT_EQ(en.strings, ar.strings);
}

} // namespace
