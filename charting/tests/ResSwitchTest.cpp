/*
 * Checks which resource module is current while a ResSwitch object lives and after it is gone.
 * Switch picks a module from the language and the two registered sets, and the end of the object's
 * scope brings back the module that was current before. Language, sets and current module are
 * shared by the program, so the fixture sets them up and restores them around each of its tests.
 * The last test installs the library's real set and looks up its contents.
 */
#include "charting/ResSwitch.h"

#include <gtest/gtest.h>

#include "charting/resources/ResourceIds.h"

using namespace vantrel;
using platform::Language;
using platform::gui::ResourceModule;
using platform::gui::Resources;

namespace {

// A failed parse is reported with the parser's message but does not stop the test; the caller then
// gets a null module.
std::shared_ptr<ResourceModule> Module(const char* text) {
    std::string error;
    auto m = ResourceModule::Parse(
        text, [](std::string_view) { return std::nullopt; }, &error);
    EXPECT_TRUE(m) << error;
    return m;
}

// A small language set under the library's ids, and the host's current module.
struct SwitchFixture : ::testing::Test {
    // The modules are separate objects, so comparing pointers is enough to tell which one is
    // current.
    std::shared_ptr<ResourceModule> host = Module("STRINGTABLE\n1 \"host\"\nEND\n");
    std::shared_ptr<ResourceModule> own = Module("STRINGTABLE\n1 \"own\"\nEND\n");
    std::shared_ptr<ResourceModule> resa =
        Module("LANGUAGE arabic RTL\nSTRINGTABLE\n1 \"resa\"\nEND\n");
    // Read while the fixture is constructed, before SetUp replaces it. TearDown can then put back
    // a library set that an earlier test installed.
    std::shared_ptr<ResourceModule> savedRese = ResSwitch::GetRese();
    void SetUp() override {
        ResSwitch::SetRese(own);
        Resources::SetCurrent(host);
    }
    void TearDown() override {
        ResSwitch::SetLang(Language::English);
        ResSwitch::SetResa(nullptr);
        ResSwitch::SetRese(savedRese);
        Resources::SetCurrent(nullptr);
    }
};

TEST_F(SwitchFixture, LanguageWithoutASetUsesTheLibrarysOwn) {
    // Arabic is chosen while no Arabic set is registered, so the switch falls back to own. Once
    // resa is registered, the same language gives resa.
    ResSwitch::SetLang(Language::Arabic);
    {
        ResSwitch s;
        s.Switch();
        EXPECT_EQ(Resources::Current(), own);
    }
    // The inner block matters: the object has to be destroyed before the host module can be
    // expected again.
    EXPECT_EQ(Resources::Current(), host);
    ResSwitch::SetResa(resa);
    {
        ResSwitch s;
        s.Switch();
        EXPECT_EQ(Resources::Current(), resa);
    }
    ResSwitch::SetLang(Language::English);
    {
        ResSwitch s;
        s.Switch();
        EXPECT_EQ(Resources::Current(), own);
    }
}

TEST_F(SwitchFixture, UnswitchedLeavesAndNestedRestore) {
    { ResSwitch idle; }
    EXPECT_EQ(Resources::Current(), host);
    ResSwitch::SetResa(resa);
    {
        ResSwitch outer;
        outer.Switch();
        // Changing the language does not disturb the outer switch, which took own under English.
        // The inner one picks resa and then returns to own, the module it found, not to host.
        ResSwitch::SetLang(Language::Arabic);
        {
            ResSwitch inner;
            inner.Switch();
            EXPECT_EQ(Resources::Current(), resa);
        }
        EXPECT_EQ(Resources::Current(), own);
    }
    EXPECT_EQ(Resources::Current(), host);
    ResSwitch::SetResa(nullptr);
    ResSwitch::SetRese(nullptr); // before start-up: the current module stays
    {
        ResSwitch s;
        s.Switch();
        EXPECT_EQ(Resources::Current(), host);
    }
}

TEST(LibraryResources, TheSetLoadsWithItsDialogsMenuToolBarAndCursors) {
    std::string error;
    ASSERT_TRUE(InstallLibraryResources(&error)) << error;
    // Installing the resources is what registers the library's own set, so it has to come before
    // this lookup.
    const auto own = ResSwitch::GetRese();
    ASSERT_TRUE(own);
    for (int id : {res::IDD_ANGLE, res::IDD_FUNC_PARAMS, res::IDD_MIN_MAX, res::IDD_BOTTOM_LINE})
        EXPECT_NE(own->FindDialog(id), nullptr) << id;
    EXPECT_EQ(own->FindDialog(res::IDD_FUNC_PARAMS)->caption, "Function Parameters");
    const auto* menu = own->FindMenu(res::IDR_CHART_CONTEXT);
    ASSERT_NE(menu, nullptr);
    std::vector<std::string> popups;
    for (const platform::gui::Menu::Item& item : menu->Items())
        popups.push_back(item.text);
    EXPECT_EQ(popups, (std::vector<std::string>{"Graph", "Axis", "View", "Shape"}));
    const auto* bar = own->FindToolBar(res::IDR_BOTTOM_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->commands,
              (std::vector<std::uint32_t>{
                  res::ID_CHART, res::ID_ZOOM_IN, res::ID_ZOOM_OUT, res::ID_ZOOM_RESET, 0,
                  res::ID_SELECT_STOCK, 0, res::ID_NORMAL_CURSOR, res::ID_CROSS_HAIR,
                  res::ID_TREND_LINE, res::ID_VERTICAL_LINE, res::ID_HORIZONTAL_LINE, res::ID_FIB,
                  res::ID_TEXT, res::ID_ZOOM}));
    EXPECT_EQ(bar->buttonWidth, 9);
    // A 0 in the command list marks a gap between groups, not a command, so it has no string to
    // find.
    for (std::uint32_t id : bar->commands)
        if (id) {
            EXPECT_TRUE(own->FindString(static_cast<int>(id))) << id;
        }
    EXPECT_TRUE(own->FindData("CURSOR", res::IDC_CURSOR_CROSS));
    EXPECT_TRUE(own->FindData("CURSOR", res::IDC_CURSOR_GRAPH));
}

} // namespace
