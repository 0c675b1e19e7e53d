// The Defaults sheet over a settings table: what each page shows and writes back, the
// range checks, the two exclusive streams and the pages never opened.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QTimer>
#include <QWidget>

#include "platform/core/KeyStore.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DefDialogs.h"
#include "workstation/shell/Settings.h"
#include "workstation/toolkit/PropDefs.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TPalette.h"

namespace olbem {
namespace {

using platform::gui::WM_COMMAND;

// Each test starts with a fresh settings table holding the program defaults and an empty list of
// told messages. A sheet built by Sheet() reads and writes m_set through a pointer and appends its
// refusals to m_told, so it has to be gone before the fixture is; the tests keep their sheets as
// locals for that reason.
class DefDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        RegisterThemeSlots();
        ASSERT_TRUE(InstallProgramResources());
        AddSettingDefaults(m_set);
        std::filesystem::create_directories(QEB_SHOTS_DIR);
    }
    // The resource language is shared by the whole process, so a test that ended in Arabic would
    // change the captions and layout seen by the next one. This runs even when an assertion cut
    // the test short.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
    // Reads a setting as text whatever type it was stored with: a value put in with SetInt(…, 4)
    // compares equal to "4".
    std::string Value(const std::string& name) const {
        std::string v;
        m_set.GetString(name, v);
        return v;
    }
    // A sheet whose refusals are recorded, built and showing its first page.
    std::unique_ptr<DefDialogs> Sheet() {
        auto sheet = std::make_unique<DefDialogs>(&m_set);
        sheet->SetTell([this](const std::string& t) { m_told.push_back(t); });
        // EXPECT rather than ASSERT, because a fatal assertion can only return from a void
        // function and this one hands back the sheet.
        EXPECT_TRUE(sheet->Create());
        sheet->show();
        return sheet;
    }
    // Delivers the command a button sends its dialog: the id in the low word and a zero
    // notification code above it, which stands for a click. The page's own handler runs before
    // SendMessage returns, so the result can be checked at once.
    static void Click(platform::gui::Dialog& page, int id) {
        page.SendMessage(WM_COMMAND, platform::gui::WPARAM(id), 0);
    }
    PropDefs m_set;
    std::vector<std::string> m_told;
};

// The setting holds either a choice or a name: ">1" selects the default profile, ">0" the user
// name, and other text is a profile name that belongs to "Other" and fills the edit. Pressing OK
// without a change must give back the same string in all three forms.
TEST_F(DefDialogsTest, StartProfileShowsTheChoiceAndItsEdit) {
    struct Case {
        const char* stored;
        int checked; // control id
        bool editShown;
        const char* edit;
        const char* saved; // after OK with nothing changed
    } const cases[] = {
        {">1", res::IDC_PROP_MISC_DEFAULT, false, "", ">1"},
        {">0", res::IDC_PROP_MISC_USER_NAME, false, "", ">0"},
        {"Trader Desk", res::IDC_PROP_MISC_OTHER, true, "Trader Desk", "Trader Desk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        m_set.SetString("DefaultProfile", c.stored);
        auto sheet = Sheet();
        // The page has to be the active one: its edit could not count as visible otherwise, and a
        // page that was never shown writes nothing on OK.
        ASSERT_TRUE(sheet->SetActivePage(2));
        PropMisc& misc = sheet->Misc();
        for (int id :
             {res::IDC_PROP_MISC_USER_NAME, res::IDC_PROP_MISC_DEFAULT, res::IDC_PROP_MISC_OTHER})
            EXPECT_EQ(misc.IsDlgButtonChecked(id), id == c.checked ? 1 : 0) << id;
        EXPECT_EQ(misc.GetDlgItem(res::IDC_PROP_MISC_PROFILE)->isVisible(), c.editShown);
        EXPECT_EQ(misc.GetDlgItemText(res::IDC_PROP_MISC_PROFILE), c.edit);
        sheet->PressButton(platform::gui::IDOK);
        EXPECT_EQ(Value("DefaultProfile"), c.saved);
    }
    // Choosing "Other" shows the edit and marks the page; its text becomes the profile.
    m_set.SetString("DefaultProfile", ">1");
    auto sheet = Sheet();
    ASSERT_TRUE(sheet->SetActivePage(2));
    PropMisc& misc = sheet->Misc();
    // Filling the controls from the table must not mark the page. Checking this before the click
    // proves that the mark seen afterwards comes from the click.
    EXPECT_FALSE(misc.IsModified());
    Click(misc, res::IDC_PROP_MISC_OTHER);
    EXPECT_EQ(misc.IsDlgButtonChecked(res::IDC_PROP_MISC_DEFAULT), 0);
    EXPECT_TRUE(misc.GetDlgItem(res::IDC_PROP_MISC_PROFILE)->isVisible());
    EXPECT_TRUE(misc.IsModified());
    misc.SetDlgItemText(res::IDC_PROP_MISC_PROFILE, "Evening");
    sheet->PressButton(platform::gui::IDOK);
    EXPECT_EQ(Value("DefaultProfile"), "Evening");
}

// Names are saved by position, each followed by a bar, so empty ones still take their place: "A",
// "", "C", "", "" becomes "A||C|||", with five bars. Dropping the empty ones would move C to the
// second workspace when read back.
TEST_F(DefDialogsTest, WorkspaceNamesKeepTheirPlaces) {
    m_set.SetString("WS_Names", "Main|Trading");
    auto sheet = Sheet();
    ASSERT_TRUE(sheet->SetActivePage(2));
    PropMisc& misc = sheet->Misc();
    const char* typed[] = {"A", "", "C", "", ""};
    for (int i = 0; i < 5; ++i)
        misc.SetDlgItemText(PropMisc::kNameControls[std::size_t(i)], typed[i]);
    sheet->PressButton(platform::gui::IDOK);
    EXPECT_EQ(Value("WS_Names"), "A||C|||");
    // Read back into the same five edits: C stays the third.
    auto again = Sheet();
    ASSERT_TRUE(again->SetActivePage(2));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(again->Misc().GetDlgItemText(PropMisc::kNameControls[std::size_t(i)]), typed[i])
            << i;
}

// A refused number leaves the sheet open, the old setting in place and one message told; an
// accepted one closes the sheet silently. The cases sit on both sides of each limit and include
// text that is no number.
TEST_F(DefDialogsTest, NumbersOutOfRangeKeepTheSheetOpen) {
    struct Case {
        int page;
        int field;
        const char* typed;
        const char* setting;
        const char* message; // "" when taken
    } const cases[] = {
        {3, res::IDC_DEF_POS_PER_ROW, "7", "PosPerRow", "Please enter an integer between 1 and 6."},
        {3, res::IDC_DEF_POS_PER_ROW, "0", "PosPerRow", "Please enter an integer between 1 and 6."},
        {3, res::IDC_DEF_POS_PER_ROW, "x", "PosPerRow", "Please enter an integer between 1 and 6."},
        {3, res::IDC_DEF_POS_PER_ROW, "6", "PosPerRow", ""},
        {2, res::IDC_PROP_MISC_COUNT, "6", "WS_Count", "Please enter an integer between 1 and 5."},
        {2, res::IDC_PROP_MISC_COUNT, "5", "WS_Count", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.setting) + " " + c.typed);
        // The list belongs to the fixture and keeps growing over the loop, so it is emptied to
        // compare this case's messages alone.
        m_told.clear();
        // 3 is within both ranges and is typed by none of the cases, so finding it afterwards
        // means the setting was not written.
        m_set.SetString(c.setting, "3");
        auto sheet = Sheet();
        ASSERT_TRUE(sheet->SetActivePage(c.page));
        // The shared base class lets one loop drive fields on two different pages.
        auto* page = dynamic_cast<DefPage*>(sheet->GetPage(c.page));
        page->SetDlgItemText(c.field, c.typed);
        sheet->PressButton(platform::gui::IDOK);
        const bool refused = *c.message != 0;
        EXPECT_EQ(sheet->isVisible(), refused);
        EXPECT_EQ(Value(c.setting), refused ? "3" : c.typed);
        EXPECT_EQ(m_told,
                  refused ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        if (refused) {
            // hasFocus() needs an active window, which a test run may not have. The page's
            // focusWidget() still names the child that was last given the focus, so either one
            // shows that the user is taken back to the wrong field.
            EXPECT_TRUE(page->GetDlgItem(c.field)->hasFocus() ||
                        page->focusWidget() == page->GetDlgItem(c.field));
        }
    }
}

// Ticking either stream unticks the other. It is tried in both directions, starting from all
// trades ticked, so the final state equals the first and OK must store 1 and 0.
TEST_F(DefDialogsTest, TheTwoStreamsExcludeEachOther) {
    m_set.SetInt("WatchAllTrades", 1);
    m_set.SetInt("MarketByPrice", 0);
    auto sheet = Sheet();
    ASSERT_TRUE(sheet->SetActivePage(4));
    DefWatch& watch = sheet->Watch();
    EXPECT_EQ(watch.IsDlgButtonChecked(res::IDC_DEF_WATCH_ALL_TRADES), 1);
    Click(watch, res::IDC_DEF_WATCH_MARKET_BY_PRICE); // a click ticks it
    EXPECT_EQ(watch.IsDlgButtonChecked(res::IDC_DEF_WATCH_ALL_TRADES), 0);
    EXPECT_EQ(watch.IsDlgButtonChecked(res::IDC_DEF_WATCH_MARKET_BY_PRICE), 1);
    Click(watch, res::IDC_DEF_WATCH_ALL_TRADES);
    EXPECT_EQ(watch.IsDlgButtonChecked(res::IDC_DEF_WATCH_MARKET_BY_PRICE), 0);
    sheet->PressButton(platform::gui::IDOK);
    EXPECT_EQ(Value("WatchAllTrades"), "1");
    EXPECT_EQ(Value("MarketByPrice"), "0");
}

TEST_F(DefDialogsTest, APageNeverOpenedWritesNothing) {
    auto sheet = Sheet(); // the first page (Vesk) is shown, the others are not
    // The table changes behind the sheet: the pages never shown must not write it back.
    m_set.SetInt("WatchAllTrades", 0);
    // These values are set after the sheet was built. A hidden page that wrote back anything it
    // had read earlier, or its empty controls, would replace them.
    m_set.SetInt("PosPerRow", 4);
    m_set.SetString("WS_Names", "Kept|");
    m_set.SetInt("VeskFixedCol", 0);
    // The page on show does write its change, 0 to 1, so the test cannot pass merely because OK
    // wrote nothing at all.
    sheet->Vesk().CheckDlgButton(res::IDC_DEF_VESK_FIXED, 1);
    sheet->PressButton(platform::gui::IDOK);
    EXPECT_EQ(Value("WatchAllTrades"), "0");
    EXPECT_EQ(Value("PosPerRow"), "4");
    EXPECT_EQ(Value("WS_Names"), "Kept|");
    EXPECT_EQ(Value("VeskFixedCol"), "1");
    EXPECT_TRUE(m_told.empty());
}

TEST_F(DefDialogsTest, AutoLoginRemembersTheLoginOnlyWhenTicked) {
    for (int ticked : {0, 1}) {
        int remembered = 0;
        auto sheet = Sheet();
        // The callback must run once when the box is ticked at OK and not at all otherwise, so the
        // count equals the value of ticked: 0, then 1.
        sheet->Misc().onAutoLogin = [&] { ++remembered; };
        ASSERT_TRUE(sheet->SetActivePage(2));
        sheet->Misc().CheckDlgButton(res::IDC_PROP_MISC_AUTO_LOGIN, ticked);
        sheet->PressButton(platform::gui::IDOK);
        EXPECT_EQ(remembered, ticked);
        EXPECT_EQ(Value("AutoLogin"), std::to_string(ticked));
    }
}

// A write the table could not store is told once, after every page was applied; the sheet
// still ends (what was stored stays stored).
TEST_F(DefDialogsTest, RefusedWritesAreToldOnceAfterOK) {
    // This is the process's default store, so the hive's bytes are kept here and put back
    // afterwards; if there was no file, the one made here is removed.
    auto& store = platform::KeyStore::Default();
    const std::filesystem::path hive = store.HiveFile(platform::Hive::LocalMachine);
    std::string saved;
    const bool existed = std::filesystem::exists(hive);
    if (existed) {
        std::ifstream in(hive, std::ios::binary);
        saved.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A table of its own, tied to a registry key, is needed because m_set is never bound to the
    // store and its writes would not reach the hive. It is loaded before the hive is spoilt.
    PropDefs bound;
    AddSettingDefaults(bound);
    bound.LoadFromRegistry("SOFTWARE\\Brenlow\\Zorvani\\DefaultsTest");
    // A hive that is not in the store's format is never overwritten: every write fails.
    std::filesystem::create_directories(hive.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the sheet tries to write.
    std::ofstream(hive, std::ios::binary | std::ios::trunc) << "not a hive";
    {
        DefDialogs sheet(&bound);
        sheet.SetTell([this](const std::string& t) { m_told.push_back(t); });
        ASSERT_TRUE(sheet.Create());
        sheet.show();
        ASSERT_TRUE(sheet.SetActivePage(4));
        sheet.PressButton(platform::gui::IDOK);
        EXPECT_FALSE(sheet.isVisible());
        // Once the failures have been told, the list is empty again, so they are not reported a
        // second time.
        EXPECT_TRUE(sheet.FailedWrites().empty());
    }
    if (existed)
        std::ofstream(hive, std::ios::binary | std::ios::trunc) << saved;
    else
        std::filesystem::remove(hive);
    // The first page (always shown) and the watch page: one message naming their settings.
    ASSERT_EQ(m_told.size(), 1u);
    // rfind from position 0 tests for a prefix: the message must begin with this heading and the
    // first page's first setting.
    EXPECT_EQ(m_told[0].rfind("These settings could not be saved:\nVeskBuyCol\n", 0), 0u);
    EXPECT_NE(m_told[0].find("\nWatchAllTrades\nMarketByPrice"), std::string::npos);
    // PosPerRow is on page 3, which was never shown, so no write of it was tried and it must not
    // be named as failed.
    EXPECT_EQ(m_told[0].find("PosPerRow"), std::string::npos);
}

TEST_F(DefDialogsTest, OnScreenInBothLanguages) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        m_set.SetString("DefaultProfile", "Desk");
        auto sheet = Sheet();
        ASSERT_EQ(sheet->GetPageCount(), 5);
        EXPECT_EQ(sheet->GetPage(2)->Caption(), IsArabic(language) ? "متنوع" : "Misc");
        EXPECT_EQ(sheet->windowTitle().toStdString(),
                  IsArabic(language) ? "الإعدادات الافتراضية" : "Defaults");
        ASSERT_TRUE(sheet->SetActivePage(2));
        platform::gui::PumpPending();
        // Compares the middle of the edit with the middle of the page. On a page 400 wide, an edit
        // at x 250 and 60 wide has its middle at 280, in the right half as English needs; mirrored
        // for Arabic it falls below 200.
        QWidget* edit = sheet->Misc().GetDlgItem(res::IDC_PROP_MISC_TIME_ZONE);
        // Right to left: the time zone edit sits in the page's left half.
        EXPECT_EQ(edit->x() + edit->width() / 2 < sheet->Misc().width() / 2, IsArabic(language));
        EXPECT_TRUE(
            platform::gui::GrabToPng(sheet.get(), std::string(QEB_SHOTS_DIR) + "/defaults-misc-" +
                                                      qebtest::LanguageTag(language) + ".png"));
        sheet->PressButton(platform::gui::IDCANCEL);
    }
}

TEST_F(DefDialogsTest, OpensCentredOverItsFrame) {
    QWidget frame;
    frame.setGeometry(60, 40, 700, 520);
    frame.show();
    platform::gui::PumpPending();
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        DefDialogs sheet(&m_set, &frame);
        QRect shown;
        // DoModal does not return until the sheet ends, so the check is queued first and runs
        // inside the modal loop. It notes the position while the sheet is up and then cancels it.
        QTimer::singleShot(0, [&] {
            shown = sheet.frameGeometry();
            sheet.PressButton(platform::gui::IDCANCEL);
        });
        EXPECT_EQ(sheet.DoModal(), platform::gui::IDCANCEL);
        // The two pixels allow for halves lost when centring odd sizes in whole numbers.
        EXPECT_LE((shown.center() - frame.frameGeometry().center()).manhattanLength(), 2)
            << (IsArabic(language) ? "ar " : "en ") << shown.x() << "," << shown.y();
    }
}

} // namespace
} // namespace olbem
