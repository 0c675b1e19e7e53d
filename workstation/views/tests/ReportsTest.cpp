// The report list file, the report manager, the report parameters and the naming dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/tests/Fixture.h"
#include "workstation/views/Reports.h"

namespace olbem {
namespace {

namespace pg = platform::gui;
using Bytes = std::vector<std::uint8_t>;

// The dialog under test takes no path, so the tests put their bytes at the place where RepMan
// itself reads and writes its list.
std::filesystem::path ReportsPath() {
    return platform::PathMap::Root() / "Reports.trp";
}
using test::ReadAll;
using test::WriteAll;

// Two reports, the second refers to the first one's class.
const Bytes kTwoReports = {
    0x02, 0x00,                         // two reports
    0xFF, 0xFF, 0x00, 0x00, 0x06, 0x00, // new class, schema 0, name length 6
    'R',  'e',  'p',  'D',  'e',  'f',  //
    0x01, 0x00, 0x00, 0x00,             // version 1
    0x05, 'D',  'a',  'i',  'l',  'y',  // name
    0x05, 'd',  '.',  's',  'a',  'v',  // view file
    0x00,                               // description
    0x01, 0x00, 0x00, 0x00,             // in list
    0x01, 0x80,                         // the RepDef class again (index 1)
    0x01, 0x00, 0x00, 0x00,             //
    0x01, 'W',                          //
    0x00,                               //
    0x02, 'o',  'k',                    //
    0x00, 0x00, 0x00, 0x00,             //
};

// Stands in for the message boxes: while a Told lives, each message lands in `lines` as a (text,
// caption) pair, so a test can count and compare them.
struct Told {
    std::vector<std::pair<std::string, std::string>> lines;
    ReportTeller old;
    Told() {
        pg::EnsureApplication();
        // The teller captures `this`, so the object must stay where it was built. The previous
        // teller is kept and put back by the destructor, otherwise later messages would write into
        // a dead vector.
        old = SetReportTeller(
            [this](const std::string& t, const std::string& c) { lines.emplace_back(t, c); });
    }
    ~Told() { SetReportTeller(std::move(old)); }
};

// Pins the format in both directions: the writer must give exactly these bytes, and the reader
// must get the fields back from them. Fields left unset, such as the second report's view file,
// are expected as an empty string or 0.
TEST(ReportList, GoldenBytesRoundTrip) {
    std::vector<std::unique_ptr<RepDef>> reports;
    reports.push_back(std::make_unique<RepDef>());
    reports.back()->name = "Daily";
    reports.back()->viewFile = "d.sav";
    reports.back()->inList = 1;
    reports.push_back(std::make_unique<RepDef>());
    reports.back()->name = "W";
    reports.back()->description = "ok";
    EXPECT_EQ(WriteReportList(reports), kTwoReports);
    const auto back = ReadReportList(kTwoReports);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->viewFile, "d.sav");
    EXPECT_EQ(back[1]->description, "ok");
    // The last field is the second report's four-byte in-list flag. Dropping 3 bytes leaves one of
    // the four, so the reader must throw instead of returning the first report alone.
    Bytes cut(kTwoReports.begin(), kTwoReports.end() - 3);
    EXPECT_THROW(ReadReportList(cut), platform::ArchiveError);
}

// The manager's tests tell through `told`; the report file goes afterwards, also when a check
// fails half-way.
class ReportManager : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallProgramResources()); }
    void TearDown() override { std::filesystem::remove(ReportsPath()); }
    // Built before SetUp runs, so the application exists before the resources are installed and
    // before a test creates its dialog.
    Told told;
};

TEST_F(ReportManager, NewRefusesANameDifferingOnlyInCaseAndOkWritesTheList) {
    WriteAll(ReportsPath(), kTwoReports);
    RepMan dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.LoadReports());
    // Loading also selects the first report and shows its fields. The tests below rely on this
    // when they act without choosing a row.
    EXPECT_EQ(dlg.GetDlgItemText(res::IDC_REP_MAN_NAME), "Daily");
    EXPECT_EQ(dlg.IsDlgButtonChecked(res::IDC_REP_MAN_IN_LIST), 1);
    // Differs from the loaded "Daily" in case only. The refusal passes the name as the text and
    // the reason as the caption, and the list keeps its two entries.
    dlg.SetDlgItemText(res::IDC_REP_MAN_NAME, "DAILY");
    dlg.OnNew();
    ASSERT_EQ(told.lines.size(), 1u);
    EXPECT_EQ(told.lines[0],
              std::make_pair(std::string("DAILY"), std::string("Name Already Exists")));
    EXPECT_EQ(dlg.Reports().size(), 2u);
    dlg.SetDlgItemText(res::IDC_REP_MAN_NAME, "Monthly");
    dlg.SetDlgItemText(res::IDC_REP_MAN_VIEW, "m.sav");
    dlg.OnNew();
    ASSERT_EQ(dlg.Reports().size(), 3u);
    auto* list = qobject_cast<QListWidget*>(dlg.GetDlgItem(res::IDC_REP_MAN_LIST));
    EXPECT_EQ(list->currentRow(), 2);
    // OnNew left the added report current (row 2), and OnDelete takes the current row. Without
    // this step "Monthly" would go instead of "Daily".
    list->setCurrentRow(0);
    dlg.OnDelete();
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    const auto back = ReadReportList(ReadAll(ReportsPath()));
    // Three reports less "Daily" leave "W" and "Monthly" in their old order, so the new report
    // moves from index 2 to 1.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->name, "W");
    EXPECT_EQ(back[1]->viewFile, "m.sav");
}

TEST_F(ReportManager, AMissingFileOpensEmptyAndADamagedOneIsNeverOverwritten) {
    // A run that was broken off may have left a file behind, and this case needs none.
    std::filesystem::remove(ReportsPath());
    {
        RepMan dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_TRUE(dlg.LoadReports());
        EXPECT_TRUE(dlg.Reports().empty());
        dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
        // An empty list is still written: just the two-byte count, 0.
        EXPECT_EQ(ReadAll(ReportsPath()), (Bytes{0x00, 0x00}));
    }
    // 2 bytes of count, 12 of class header and 4 of version make 18, so 20 bytes end after the
    // name's length 5 and its first letter 'D'.
    const Bytes damaged(kTwoReports.begin(), kTwoReports.begin() + 20);
    WriteAll(ReportsPath(), damaged);
    RepMan dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_FALSE(dlg.LoadReports());
    // `told` has been collecting since the start of the test, so a count of 1 also shows that the
    // missing file above was passed over without a message.
    EXPECT_EQ(told.lines.size(), 1u);
    // Even with a new entry to save, OK must leave the file as it is after a failed load.
    // Otherwise a list holding only "New" would replace bytes that might still be recovered.
    dlg.SetDlgItemText(res::IDC_REP_MAN_NAME, "New");
    dlg.OnNew();
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    EXPECT_EQ(ReadAll(ReportsPath()), damaged);
}

TEST_F(ReportManager, PreviewEndsTheDialogAndOpensTheView) {
    WriteAll(ReportsPath(), kTwoReports);
    RepMan dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.LoadReports();
    std::vector<std::string> previewed;
    // Preview hands over the view file of the current report, here the first one, selected by
    // loading. The callback has to be set before the command is sent.
    dlg.preview = [&](const std::string& f) { previewed.push_back(f); };
    dlg.SendMessage(pg::WM_COMMAND, res::IDC_REP_MAN_PREVIEW, 0);
    EXPECT_EQ(previewed, std::vector<std::string>{"d.sav"});
    EXPECT_FALSE(dlg.isVisible());
}

// SplitOrder keeps only the first sort key, strips brackets or double quotes from it and reads the
// direction in either case. "[Last Price] desc, X" gives Last Price, descending; with no direction
// the order is ascending.
TEST(ReportParameters, OrderAndSectorsAsTheViewGetsThem) {
    struct Case {
        const char* order;
        const char* field;
        bool descending;
    } orders[] = {{"X desc, Y", "X", true},
                  {"X DESC", "X", true},
                  {"Price", "Price", false},
                  {"Price asc", "Price", false},
                  {"[Close] DESC", "Close", true},
                  {"[Last Price] desc, X", "Last Price", true},
                  {"\"Last Price\"", "Last Price", false},
                  {"", "", false}};
    for (const Case& c : orders)
        EXPECT_EQ(RepParams::SplitOrder(c.order),
                  std::make_pair(std::string(c.field), c.descending))
            << c.order;
    EXPECT_EQ(RepParams::AddSectors("F", {3, 12}), "F and Sector_ID in (3,12)");
    // A filter of blanks counts as none, so no dangling "and" is put before the sector list.
    EXPECT_EQ(RepParams::AddSectors("  ", {3, 12}), "Sector_ID in (3,12)");
    EXPECT_EQ(RepParams::AddSectors("F", {}), "F");
}

TEST(ReportParameters, TheDialogSelectsTheOrderColumnAndWritesBack) {
    ASSERT_TRUE(InstallProgramResources());
    pg::EnsureApplication();
    ReportSubject subject;
    subject.columns = {{"Symbol", "SymbolID"}, {"Last", "x"}};
    // "X" must find the column whose field is "x", index 1, so the match ignores case. The second
    // key, Y, has no place in the dialog and is gone after OK.
    subject.order = "X desc, Y";
    subject.filter = "F";
    // The dialog writes its result into `subject` on OK, so `subject` has to outlive it.
    RepParams dlg(subject, {{3, "Banks"}, {7, "Steel"}, {12, "Services"}});
    ASSERT_TRUE(dlg.Create());
    auto* combo = qobject_cast<QComboBox*>(dlg.GetDlgItem(res::IDC_REP_PARAMS_SORT));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(dlg.IsDlgButtonChecked(res::IDC_REP_PARAMS_DESCENDING), 1);
    auto* sectors = qobject_cast<QListWidget*>(dlg.GetDlgItem(res::IDC_REP_PARAMS_SECTORS));
    // Rows 0 and 2 carry the sector ids 3 and 12. The filter must hold these ids, not the row
    // numbers.
    sectors->item(0)->setSelected(true);
    sectors->item(2)->setSelected(true);
    // Both buttons of the pair are set by hand, so the test does not depend on one clearing the
    // other.
    dlg.CheckDlgButton(res::IDC_REP_PARAMS_DESCENDING, 0);
    dlg.CheckDlgButton(res::IDC_REP_PARAMS_ASCENDING, 1);
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    // The column's own spelling replaces the "X" of the old order, and ascending is written
    // without a keyword.
    EXPECT_EQ(subject.order, "x");
    EXPECT_EQ(subject.filter, "F and Sector_ID in (3,12)");
}

TEST(QueryNameDialog, AnEmptyNameIsRefusedAndWithoutAQueryLabelOnlyTheNameShows) {
    ASSERT_TRUE(InstallProgramResources());
    Told told;
    QueryNameDlg dlg;
    dlg.caption = "Save Query";
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "Save Query");
    EXPECT_TRUE(dlg.GetDlgItem(res::IDC_QUERYNAME_QUERY)->isHidden());
    // Blanks are trimmed before the check, so three spaces count as an empty name. The dialog
    // tells once and stays usable for the second try.
    dlg.SetDlgItemText(res::IDC_QUERYNAME_NAME, "   ");
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    ASSERT_EQ(told.lines.size(), 1u);
    EXPECT_EQ(told.lines[0],
              std::make_pair(std::string("Please enter some text"), std::string("Invalid Text")));
    dlg.SetDlgItemText(res::IDC_QUERYNAME_NAME, "  Query 1 ");
    dlg.SendMessage(pg::WM_COMMAND, pg::IDOK, 0);
    EXPECT_EQ(dlg.name, "Query 1");
    // Still the one message from the first try: the valid name was taken, trimmed, without
    // another.
    EXPECT_EQ(told.lines.size(), 1u);
}

} // namespace
} // namespace olbem
