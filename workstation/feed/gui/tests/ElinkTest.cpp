// The spreadsheet link's dialog as a user answers it: which link types can be chosen, where
// the workbook goes and that it is opened, the live link, the failure, and both languages.
#include <gtest/gtest.h>

#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/PathMap.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/feed/gui/Elink.h"
#include "workstation/feed/links/tests/PriceGrid.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// Two rows, the second's price a formula the workbook must keep as text.
struct Grid : test::PriceGrid {
    // Both values are strings, so whether a cell becomes a number is decided by the export and not
    // by the grid.
    Grid() { rows = {{"ABC", "1.5"}, {"XYZ", "=1+1"}}; }
};

// Gives each test its own data folder, named after the process id so that parallel runs do not
// collide, and replaces the opener with one that records the path instead of starting a program.
class ElinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        // The old root must be read before SetRoot replaces it, since TearDown puts it back for
        // the tests that follow.
        previousRoot = platform::PathMap::Root();
        fs::remove_all(root);
        fs::create_directories(root);
        platform::PathMap::SetRoot(root);
        Elink::SetOpener([this](const fs::path& p) {
            opened.push_back(p);
            return true;
        });
    }
    void TearDown() override {
        // The opener is static and its lambda captures this fixture, so it has to be removed
        // before the fixture is destroyed.
        Elink::SetOpener(nullptr);
        SwitchResourceLanguage(platform::Language::English);
        platform::PathMap::SetRoot(previousRoot);
        fs::remove_all(root);
    }
    // A control that does not exist counts as disabled.
    bool Enabled(Elink& d, int id) { return d.GetDlgItem(id) && d.GetDlgItem(id)->isEnabled(); }

    Grid grid;
    fs::path previousRoot;
    fs::path root = fs::temp_directory_path() / ("elink-" + std::to_string(::getpid()));
    std::vector<fs::path> opened;
};

// Runs through the four combinations of the two bits. The link-data button stays disabled even
// when its own bit is set, and copy data and the header are checked by default in every case.
TEST_F(ElinkTest, LinkDataStaysDisabledAndLiveLinkFollowsItsBit) {
    const struct {
        int allowed;
        bool live;
    } cases[] = {{0, false},
                 {Elink::AllowLinkData, false},
                 {Elink::AllowLiveLink, true},
                 {Elink::AllowLinkData | Elink::AllowLiveLink, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.allowed);
        Elink d(grid);
        // Set before Create, because the buttons are examined straight after it.
        d.allowedTypes = c.allowed;
        ASSERT_TRUE(d.Create());
        EXPECT_FALSE(Enabled(d, res::IDC_EXCELLINK_LINK_DATA));
        EXPECT_EQ(Enabled(d, res::IDC_EXCELLINK_LIVE_LINK), c.live);
        EXPECT_TRUE(d.IsDlgButtonChecked(res::IDC_EXCELLINK_COPY_DATA));
        EXPECT_TRUE(d.IsDlgButtonChecked(res::IDC_EXCELLINK_HEADER));
    }
}

TEST_F(ElinkTest, CopyDataWritesAWorkbookIntoTheExcelFolderAndOpensIt) {
    Elink d(grid);
    ASSERT_TRUE(d.Create());
    d.OnOK();
    EXPECT_FALSE(d.IsExcelUnavailable());
    EXPECT_FALSE(d.IsBusy());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], d.WorkbookFile());
    EXPECT_EQ(d.WorkbookFile().parent_path(), root / "Excel");
    // A result of 0 from rfind with start position 0 means the name begins with this prefix; what
    // follows is left open.
    EXPECT_EQ(d.WorkbookFile().filename().string().rfind("From Zorvan ", 0), 0u);
    EXPECT_TRUE(fs::exists(d.WorkbookFile()));
    EXPECT_FALSE(d.Link().IsLive());
    // The header takes row 0, so ABC is in row 1 and XYZ in row 2; column 1 holds the price.
    const Workbook::Cell* formula = d.Link().GetWorkbook().GetCell(2, 1);
    ASSERT_NE(formula, nullptr);
    EXPECT_FALSE(formula->isNumber);
    EXPECT_EQ(formula->text, "=1+1") << "text, never a formula";
    // A second export in the same second keeps the first workbook.
    Elink again(grid);
    ASSERT_TRUE(again.Create());
    again.OnOK();
    EXPECT_NE(again.WorkbookFile(), d.WorkbookFile());
    EXPECT_TRUE(fs::exists(d.WorkbookFile()));
}

TEST_F(ElinkTest, LiveLinkKeepsRewritingTheWorkbook) {
    Elink d(grid);
    d.allowedTypes = Elink::AllowLiveLink;
    // Without a header the first grid row is workbook row 0, so the cell changed below and the one
    // examined at the end have the same coordinates.
    d.header = 0;
    ASSERT_TRUE(d.Create());
    // Copy data is checked by default and setting a button from code need not clear the others, so
    // it is cleared explicitly.
    d.CheckDlgButton(res::IDC_EXCELLINK_COPY_DATA, 0);
    d.CheckDlgButton(res::IDC_EXCELLINK_LIVE_LINK, 1);
    d.OnOK();
    ASSERT_TRUE(d.Link().IsLive());
    // Taken before the cell changes, to give the later comparison a time from the first write.
    const auto before = fs::last_write_time(d.WorkbookFile());
    EXPECT_TRUE(d.SetCell(0, 1, "2.5"));
    bool rewritten = false;
    // Waits at most about three seconds, 300 rounds of 10 ms, and ends early once a rewrite is
    // counted. The loop sleeps without pumping events, so the rewrite has to happen without the
    // help of this thread's event loop.
    for (int i = 0; i < 300 && !rewritten; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        rewritten = d.Link().Live()->Writes() > 0;
    }
    EXPECT_TRUE(rewritten);
    EXPECT_NE(fs::last_write_time(d.WorkbookFile()), before);
    EXPECT_TRUE(d.Link().GetWorkbook().GetCell(0, 1)->isNumber) << "no header row: row 0";
}

TEST_F(ElinkTest, AnUnwritableDataFolderIsReportedAndNothingOpens) {
    // A file where the Excel folder should be (refused even to root).
    std::ofstream(root / "Excel") << "in the way";
    // The stream above is a temporary, closed at the end of its statement, so the blocking file is
    // in place before the dialog exists.
    Elink d(grid);
    ASSERT_TRUE(d.Create());
    d.OnOK();
    EXPECT_TRUE(d.IsExcelUnavailable());
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(d.WorkbookFile().empty());
}

TEST_F(ElinkTest, TheDialogInEnglishAndArabic) {
    const struct {
        platform::Language language;
        const char* caption;
        const char* suffix;
    } cases[] = {{platform::Language::English, "Excel Link", "en"},
                 {platform::Language::Arabic, "الربط مع إكسل", "ar"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.suffix);
        // The language is switched before the dialog is built, so that its caption and layout come
        // from the chosen resources; TearDown returns to English.
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        Elink d(grid);
        d.allowedTypes = Elink::AllowLiveLink;
        ASSERT_TRUE(d.Create());
        EXPECT_EQ(d.GetWindowText(), c.caption);
        d.show();
        // Pending events are handled first so that the layout is settled before the button's
        // position is read.
        platform::gui::PumpPending();
        QWidget* ok = d.GetDlgItem(platform::gui::IDOK);
        ASSERT_NE(ok, nullptr);
        // Arabic must have OK in the left half and English in the right, so one comparison covers
        // both cases.
        EXPECT_EQ(ok->x() < d.width() / 2, IsArabic(c.language))
            << "the buttons on the reading end";
        EXPECT_TRUE(platform::gui::GrabToPng(&d, std::string(QEB_SHOTS_DIR) + "/excel-link-" +
                                                     c.suffix + ".png"));
    }
}

} // namespace
} // namespace olbem
