// The MetaStock link manager as a user works it, offscreen on the manual clock: the limits of
// the quota, drops, interval choices, the timers of both pages, the alias file at closing, and
// both languages on screen.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include <filesystem>

#include "platform/core/EventLoop.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/feed/gui/EquisMan.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;

// Tests drive the link manager with no real time or server. Setup() wires each manager to the
// fixture's own loop, writer, folder and sent list, and requests are answered by handing rows to
// Sink. Managers of one test share the alias file under root, so a second one starts from what the
// first saved.
class EquisManTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        // A folder left by an earlier run with the same process id would hold an alias file, and
        // the first manager would start with its symbols.
        fs::remove_all(root);
        fs::create_directories(root);
        platform::EventLoop::SetCurrent(&loop);
    }
    // Language, sinks and the current loop are global to the program, so they are put back here
    // even when a test returned early. The loop pointer is cleared because the loop is a member
    // and goes away with the fixture.
    void TearDown() override {
        SwitchResourceLanguage(platform::Language::English);
        DeleteAllSinks();
        platform::EventLoop::SetCurrent(nullptr);
        fs::remove_all(root);
    }
    // The callbacks hold this, so a manager made from the result must not outlive the fixture.
    EquisSetup Setup(int quota = -1) {
        EquisSetup s;
        s.names = [](const std::string& sym) { return EquisNames{sym + " Co", "شركة " + sym}; };
        s.quota = [quota] { return quota; };
        s.aliasFile = root / MsAliasFile::kName;
        s.writer = writer;
        // Reads folder at each call, so a choice stored through setRoot counts from the next call
        // on. The pair holds the same two values the tests pass to ReadSecurityDates.
        s.dailyFolder = [this] {
            return std::make_pair(folder.empty() ? root.string() : folder, std::string("Daily"));
        };
        s.setRoot = [this](const std::string& chosen) { folder = chosen; };
        s.symbols = [] { return std::vector<std::string>{"ABC", "DEF", "XYZ"}; };
        s.send = [this](const std::string& line) { sent.push_back(line); };
        s.loop = &loop;
        return s;
    }
    // The posted refresh and anything else queued.
    void Pump() {
        // Window messages go first: work that their handlers queue on the loop still runs in this
        // same call, while the reverse order would leave it waiting.
        platform::gui::PumpPending();
        loop.RunPending();
    }
    // Texts of one column from the top row down. A null list gives an empty result, because the
    // loop condition tests the pointer before using it.
    static std::vector<std::string> Column(QTreeWidget* list, int column) {
        std::vector<std::string> out;
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            out.push_back(list->topLevelItem(i)->text(column).toStdString());
        return out;
    }
    // The message carries a pointer to the text, which need only live until SendMessage returns.
    // One text can name several symbols: "ABC,DEF" gives two rows.
    static void Drop(platform::gui::Window& page, const std::string& text) {
        page.SendMessage(std::uint32_t(res::WmSymbolsDropped2), 1, platform::gui::LPARAM(&text));
    }
    // Answers a request with one data row. The id stands between a prefix of six characters and
    // the first '|': with "12|ABC|51:0" after the prefix, the '|' is at 8, so 8 - 6 = 2 characters
    // give "12". Exactly one sink must take the reply.
    void Reply(const std::string& line, const std::string& row) {
        const std::string id = line.substr(6, line.find('|') - 6);
        ASSERT_EQ(Sink::RouteReply(id + "|" + row), 1) << line;
    }

    // Time moves only through Advance, so a test can stop just before or just at a timer's moment.
    platform::ManualLoop loop;
    // The process id keeps test programs running side by side out of each other's folders.
    fs::path root = fs::temp_directory_path() / ("equisman-" + std::to_string(::getpid()));
    std::shared_ptr<MetaStockWriter> writer = std::make_shared<MetaStockWriter>();
    // Request lines in the order they were sent; several tests pick them by index.
    std::vector<std::string> sent;
    std::string folder; // MS_Path as the pages set it; the root while empty
};

// The trimming waits for the refresh: after loading, all twelve daily rows are still there. Then
// the limit of 10 leaves ten daily rows and five intraday ones, and requests go out only for the
// symbols that stayed.
TEST_F(EquisManTest, TheQuotaTrimsBothListsFromTheTopAtTheFirstRefresh) {
    {
        // Made with the default quota, so that all symbols reach the alias file. The block ends
        // this manager before the limited one reads the file.
        EquisMan seed(Setup());
        // Numbering from 10 gives each name two digits, so text order equals number order; "D2"
        // would sort after "D10".
        for (int i = 0; i < 12; ++i)
            seed.DailyList().Symbols()["D" + std::to_string(10 + i)] = 0;
        for (int i = 0; i < 7; ++i)
            seed.RealTimeList().Symbols()["R" + std::to_string(10 + i)] = kMin1;
        seed.HideAndSave();
    }
    EquisMan man(Setup(10)); // Graph.V10
    ASSERT_TRUE(man.CreateSheet());
    EXPECT_EQ(man.GetActiveIndex(), 0) << "the intraday page in front";
    EXPECT_EQ(man.DailyPage().List()->topLevelItemCount(), 12);
    man.Refresh();
    Pump();
    // Two of D10 to D21 are over the limit, so D10 and D11 went and D12 leads.
    EXPECT_EQ(Column(man.DailyPage().List(), 0).front(), "D12");
    EXPECT_EQ(man.DailyPage().List()->topLevelItemCount(), 10);
    EXPECT_EQ(Column(man.RealTimePage().List(), 0),
              (std::vector<std::string>{"R12", "R13", "R14", "R15", "R16"}));
    // Ten daily requests from date 0 (no security yet) and five intraday ones.
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(),
                      [](const std::string& l) { return l.find("|51:0") != std::string::npos; }),
        10);
    // The names left, R12 to R16, all start with "R1", so this pattern counts each of their
    // requests.
    EXPECT_EQ(
        std::count_if(sent.begin(), sent.end(),
                      [](const std::string& l) { return l.find("|**R1") != std::string::npos; }),
        5);
    // A later refresh changes nothing and sends nothing new.
    const std::size_t before = sent.size();
    man.Refresh();
    Pump();
    EXPECT_EQ(sent.size(), before);
}

TEST_F(EquisManTest, DropsAndIntervalChoicesOnTheIntradayPage) {
    EquisMan man(Setup());
    ASSERT_TRUE(man.CreateSheet());
    EquisRealTime& page = man.RealTimePage();
    Drop(page, "ABC");
    // A row for ABC already waits for its interval, so the second drop adds nothing. Once that row
    // has 5 minutes, the same drop further down does add a row.
    Drop(page, "ABC");
    EXPECT_EQ(Column(page.List(), 0), std::vector<std::string>{"ABC"});
    EXPECT_EQ(Column(page.List(), 1), std::vector<std::string>{""});
    EXPECT_EQ(Column(page.List(), 2), std::vector<std::string>{"ABC Co"});
    page.OnIntervalCommand(0, res::ID_MAIN_GRAPHS_5MIN);
    EXPECT_EQ(Column(page.List(), 1), std::vector<std::string>{"5 Min."});
    Drop(page, "ABC");
    ASSERT_EQ(page.List()->topLevelItemCount(), 2);
    // The new row's menu greys the interval the symbol has.
    const int fresh = Column(page.List(), 1)[0].empty() ? 0 : 1;
    auto menu = page.MakeIntervalMenu(fresh);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->GetMenuItemCount(), 5);
    // The loop needs the command ids from 1 minute to 1 hour to be consecutive; they are the five
    // items counted above.
    for (std::uint32_t c = res::ID_MAIN_GRAPHS_1MIN; c <= std::uint32_t(res::ID_MAIN_GRAPHS_1HOUR);
         ++c)
        EXPECT_EQ((menu->GetMenuState(c, platform::gui::MF_BYCOMMAND) & platform::gui::MF_GRAYED) !=
                      0,
                  c == std::uint32_t(res::ID_MAIN_GRAPHS_5MIN))
            << c;
    page.OnIntervalCommand(fresh, res::ID_MAIN_GRAPHS_5MIN);
    // One value per symbol holds its intervals as flags, with kUnassigned for the row still
    // without one. The refused choice leaves that flag standing.
    EXPECT_EQ(man.RealTimeList().Symbols().at("ABC"), kMin5 | kUnassigned) << "greyed: refused";
    page.OnIntervalCommand(fresh, res::ID_MAIN_GRAPHS_1HOUR);
    page.OnHeaderClick(1);
    // The order follows the length of the interval; in ascending text order "1 Hour" would come
    // before "5 Min.".
    EXPECT_EQ(Column(page.List(), 1), (std::vector<std::string>{"5 Min.", "1 Hour"}));
    // Drag-over: refused away from the list, and when the list is full.
    EXPECT_EQ(page.SendMessage(std::uint32_t(res::WmSymbolsDropped2), 0, 0), 0);
}

// The steps sit on one clock: 3 s for the export, 3 + 12 = 15 s for the page timer, 15 + 45 = 60 s
// for the minute check. Changing one Advance shifts all the later ones.
TEST_F(EquisManTest, TheTimersWriteDailyBarsShowTheirDatesAndFollowTheIntervals) {
    EquisMan man(Setup());
    ASSERT_TRUE(man.CreateSheet());
    Drop(man.DailyPage(), "ABC");
    Drop(man.RealTimePage(), "XYZ");
    man.RealTimePage().OnIntervalCommand(0, res::ID_MAIN_GRAPHS_1MIN);
    man.Refresh();
    Pump();
    ASSERT_EQ(sent.size(), 2u);
    // The daily and the intraday request may come in either order, so the daily one is found by
    // its text.
    const std::string daily = sent[0].find("|ABC|51:0") != std::string::npos ? sent[0] : sent[1];
    ASSERT_NE(daily.find("|ABC|51:0"), std::string::npos);
    Reply(daily, "1,2024-03-01,10,11,9,10.5,1000");
    Reply(daily, "2,2024-03-04,10.5,12,10,11.5,2000");
    loop.Advance(3000); // the 3 s export timer
    int first = 0;
    // Returns the security's last date as a number, year first: 2024-03-04 reads 20240304, from
    // the later of the two rows.
    EXPECT_EQ(writer->ReadSecurityDates("ABC", root.string(), "Daily", 0, first), 20240304);
    // The bars are in the folder by now, but the column stays blank until the page timer reads the
    // date back.
    EXPECT_EQ(Column(man.DailyPage().List(), 3), std::vector<std::string>{""});
    loop.Advance(12000); // the 15 s page timer
    EXPECT_EQ(Column(man.DailyPage().List(), 3), std::vector<std::string>{"2024-03-04"});
    // Removing the last interval row ends the symbol's request at the next minute.
    man.RealTimePage().SelectRow(0);
    man.RealTimePage().OnDoubleClick();
    // The row is gone, yet the request still counts until the minute check drops it.
    EXPECT_EQ(man.Exports().RealTimeCount(), 1u);
    loop.Advance(45000);
    EXPECT_EQ(man.Exports().RealTimeCount(), 0u);
    // A right click on the daily row asks again from the folder's last date.
    man.DailyPage().SelectRow(0);
    man.DailyPage().OnRightClick();
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().find("|ABC|51:20240304"), std::string::npos) << sent.back();
}

// Symbols added by name once the exports run are asked for at once and written into the folder
// the user picked; a folder that cannot be written says so on the pages.
TEST_F(EquisManTest, SymbolsAddedByNameAreWrittenIntoTheChosenFolderOrSayWhyNot) {
    std::vector<std::string> reports;
    EquisSetup setup = Setup();
    setup.report = [&](const std::string& text) { reports.push_back(text); };
    EquisMan man(std::move(setup));
    ASSERT_TRUE(man.CreateSheet());
    // Starts the exports while nothing is listed. The additions below then send their requests
    // without another Refresh.
    man.Refresh();
    Pump();
    ASSERT_TRUE(sent.empty()); // nothing listed yet
    const std::string picked = (root / "picked").string();
    fs::create_directories(picked);
    std::string chosenFrom;
    EquisMan::SetFolderChooser([&](QWidget*, const std::string& current) {
        chosenFrom = current;
        // The first call finds folder still empty and gives the existing folder; the second finds
        // it set to picked and gives the missing one.
        return folder == picked ? (root / "missing" / "ms").string() : picked;
    });
    auto click = [](platform::gui::Window& page, int id) {
        page.SendMessage(platform::gui::WM_COMMAND, platform::gui::WPARAM(id), 0);
    };
    EquisDaily& daily = man.DailyPage();
    click(daily, res::IDC_EQUIS_DAILY_CHOOSE_FOLDER);
    EXPECT_EQ(chosenFrom, root.string());
    EXPECT_EQ(folder, picked);
    // Both pages use the same control id for the folder, and both must show the choice although
    // only the daily page was clicked.
    for (platform::gui::Dialog* page : {static_cast<platform::gui::Dialog*>(&daily),
                                        static_cast<platform::gui::Dialog*>(&man.RealTimePage())})
        EXPECT_EQ(page->GetDlgItemText(res::IDC_EQUIS_DAILY_FOLDER), picked);

    // Only the first word counts as the symbol; the name after it is ignored.
    daily.SetDlgItemText(res::IDC_EQUIS_DAILY_SYMBOL, "ABC ABC Co");
    click(daily, res::IDC_EQUIS_DAILY_ADD);
    EXPECT_EQ(Column(daily.List(), 0), std::vector<std::string>{"ABC"});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("|ABC|51:0"), std::string::npos) << sent[0];
    Reply(sent[0], "1,2024-03-01,10,11,9,10.5,1000");
    loop.Advance(3000);
    int first = 0;
    EXPECT_EQ(writer->ReadSecurityDates("ABC", picked, "Daily", 0, first), 20240301);
    EXPECT_EQ(daily.GetDlgItemText(res::IDC_EQUIS_DAILY_STATUS), "");

    // An interval chosen for a symbol added on the intraday page is asked for at once.
    EquisRealTime& realTime = man.RealTimePage();
    realTime.SetDlgItemText(res::IDC_EQUIS_DAILY_SYMBOL, "XYZ");
    click(realTime, res::IDC_EQUIS_DAILY_ADD);
    ASSERT_EQ(Column(realTime.List(), 0), std::vector<std::string>{"XYZ"});
    realTime.OnIntervalCommand(0, res::ID_MAIN_GRAPHS_5MIN);
    // Adding XYZ alone sent nothing; the count goes from 1 to 2 only once the interval is chosen.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[1].find("|**XYZ|35"), std::string::npos) << sent[1];

    // A folder whose parent is missing: the write fails and the pages tell why.
    click(daily, res::IDC_EQUIS_DAILY_CHOOSE_FOLDER);
    // The choice is taken over without complaint; the failure appears only when the export timer
    // tries to write.
    ASSERT_EQ(folder, (root / "missing" / "ms").string());
    daily.SetDlgItemText(res::IDC_EQUIS_DAILY_SYMBOL, "DEF");
    click(daily, res::IDC_EQUIS_DAILY_ADD);
    ASSERT_EQ(sent.size(), 3u);
    Reply(sent[2], "1,2024-03-01,10,11,9,10.5,1000");
    loop.Advance(3000);
    const std::string status = daily.GetDlgItemText(res::IDC_EQUIS_DAILY_STATUS);
    EXPECT_NE(status.find("missing"), std::string::npos) << status;
    EXPECT_EQ(realTime.GetDlgItemText(res::IDC_EQUIS_DAILY_STATUS), status);
    // Both pages show the text, but it is reported just once.
    EXPECT_EQ(reports, std::vector<std::string>{status});
    // The chooser is static and refers to locals of this test, so it has to be cleared before they
    // go out of scope.
    EquisMan::SetFolderChooser(nullptr);

    // OK keeps the lists, as closing does.
    man.show();
    man.PressButton(platform::gui::IDOK);
    EXPECT_FALSE(man.isVisible());
    EquisMan again(Setup());
    ASSERT_TRUE(again.CreateSheet());
    // DEF is kept although writing its bars failed: the lists do not depend on the export.
    EXPECT_EQ(Column(again.DailyPage().List(), 0), (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_EQ(Column(again.RealTimePage().List(), 0), std::vector<std::string>{"XYZ"});
}

TEST_F(EquisManTest, ClosingHidesTheSheetAndKeepsTheLists) {
    {
        EquisMan man(Setup());
        ASSERT_TRUE(man.CreateSheet());
        man.show();
        Drop(man.DailyPage(), "ABC,DEF");
        Drop(man.RealTimePage(), "XYZ");
        man.DailyPage().List()->header()->resizeSection(1, 77);
        // Closing only hides the sheet and saves; the object lives on until the block ends.
        man.close();
        EXPECT_FALSE(man.isVisible());
    }
    EquisMan again(Setup());
    ASSERT_TRUE(again.CreateSheet());
    EXPECT_EQ(Column(again.DailyPage().List(), 0), (std::vector<std::string>{"ABC", "DEF"}));
    EXPECT_EQ(Column(again.RealTimePage().List(), 0), std::vector<std::string>{"XYZ"});
    EXPECT_EQ(again.DailyPage().List()->header()->sectionSize(1), 77) << "widths kept too";
    // A double click deletes the selected daily rows.
    again.DailyPage().SelectRow(1);
    // Row 1 is DEF, so only ABC is left.
    again.DailyPage().OnDoubleClick();
    EXPECT_EQ(Column(again.DailyPage().List(), 0), std::vector<std::string>{"ABC"});
}

TEST_F(EquisManTest, BothPagesInEnglishAndArabic) {
    struct Case {
        platform::Language language;
        const char* daily;
        const char* sheet;
        const char* suffix;
        const char* heads[4]; // of the daily list
    } const cases[] = {{platform::Language::English,
                        "Daily",
                        "MetaStock Link Manager",
                        "en",
                        {"Isin", "Name", "Arab Name", "Last Date"}},
                       {platform::Language::Arabic,
                        "يومي",
                        "مدير ربط MetaStock",
                        "ar",
                        {"الرمز", "الاسم", "الاسم العربي", "آخر تاريخ"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Switched before the manager is made, so that its sheet and pages are built in this
        // language.
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        EquisMan man(Setup());
        ASSERT_TRUE(man.CreateSheet());
        Drop(man.DailyPage(), "ABC,DEFG");
        Drop(man.RealTimePage(), "ABC,XYZ");
        man.RealTimePage().OnIntervalCommand(0, res::ID_MAIN_GRAPHS_10MIN);
        EXPECT_EQ(man.DailyPage().platform::gui::PropertyPage::Caption(), c.daily);
        EXPECT_EQ(man.windowTitle().toStdString(), c.sheet);
        man.show();
        // Lets layout and painting finish, otherwise the picture could catch a half-drawn window.
        platform::gui::PumpPending();
        const std::string shots = std::string(QEB_SHOTS_DIR) + "/";
        EXPECT_TRUE(platform::gui::GrabToPng(&man, shots + "equis-realtime-" + c.suffix + ".png"));
        man.SetActivePage(1);
        platform::gui::PumpPending();
        EXPECT_TRUE(platform::gui::GrabToPng(&man, shots + "equis-daily-" + c.suffix + ".png"));
        // The headers speak the interface's language.
        QTreeWidget* daily = man.DailyPage().List();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(daily->headerItem()->text(i).toStdString(), c.heads[i]) << i;
        // A right-aligned column's text ends at its cell's right edge in either direction.
        QTreeWidgetItem* first = daily->topLevelItem(0);
        ASSERT_NE(first, nullptr);
        // The row's rectangle cut down to the span of column 2. It is in viewport coordinates, the
        // same as those of the picture taken below.
        const QRect cell = daily->visualItemRect(first).intersected(
            QRect(daily->header()->sectionViewportPosition(2), 0, daily->header()->sectionSize(2),
                  daily->viewport()->height()));
        const QImage shot = platform::gui::GrabWindow(daily->viewport());
        // Stays -1 when the cell holds no dark pixel, so a name that was not drawn fails the check
        // too.
        int last = -1;
        // Columns are scanned from left to right, so the last hit is the rightmost column with a
        // pixel darker than gray 100.
        for (int x = cell.left(); x <= cell.right(); ++x)
            for (int y = cell.top(); y <= cell.bottom(); ++y)
                if (qGray(shot.pixel(x, y)) < 100)
                    last = x;
        // With the cell's right edge at 300, the text must reach at least 288.
        EXPECT_GE(last, cell.right() - 12) << "the Arabic name ends at the right";
        man.hide();
    }
}

} // namespace
} // namespace olbem
