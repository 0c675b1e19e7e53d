// The chart window: its requests by symbol and time unit, the cache that spares the server,
// overlays, Next, the document header, the MetaStock export, the deferred scroll to the
// newest point, its menu and its frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/NewChartDlg.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/PopupMenus.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QVBoxLayout>

namespace olbem {
namespace {

namespace pg = platform::gui;

// Runs the same Update pass a menu would and reads back the flag. The return value of OnCmdMsg is
// ignored, so a command that no handler touches reports whatever state CmdUI starts with.
bool Enabled(GraphView2& view, std::uint32_t id) {
    pg::CmdUI ui(id);
    view.OnCmdMsg(id, pg::CmdTarget::Kind::Update, &ui);
    return ui.m_enabled;
}

// Puts the openers between the tests and the outside: the window they ask for is made here and
// kept in m_view, and the lines they send land in m_sent. A test can therefore tell a server
// request from a cache hit by counting lines.
class ChartWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        // The settings outlive the test: put back what it changes.
        for (const char* name : kTouched)
            m_app.GetSetting(name, m_kept[name]);
        // The settings are read before this check on purpose. When it fails, gtest skips the test
        // body but still runs TearDown, which then finds m_kept filled.
        ASSERT_TRUE(InstallProgramResources());
        m_docs = std::make_unique<AppDocuments>(m_app);
        m_charts = std::make_unique<ChartOpeners>(m_app, *m_docs);
        // A second opening destroys the chart held before it, so a reference from an earlier Open
        // dangles after the next one.
        m_charts->GetServices().openChartWindow = [this] {
            m_view = std::make_unique<GraphView2>();
            m_view->resize(600, 400);
            m_view->show();
            return m_view.get();
        };
        m_charts->GetServices().sendToServer = [this](const std::string& line) {
            m_sent.push_back(line);
            return 1;
        };
    }
    void TearDown() override {
        // The services are static and outlast the fixture, while the callbacks capture `this` or a
        // test's locals. Clearing them keeps a later test from calling into a fixture or stack
        // frame that is gone.
        GraphView2::GetServices() = {};
        for (const auto& [name, value] : m_kept)
            m_app.SetSetting(name, value);
    }
    // A test that changes another setting must add its name here, or the change stays in place
    // after the run. SetUp reads exactly these names and TearDown writes back exactly what it
    // read.
    static constexpr const char* kTouched[] = {"Graph_Template", "MS_Path", "MS_Daily",
                                               "MS_RealTime"};
    std::map<std::string, std::string> m_kept;
    // Relies on OpenSymbolGraph calling openChartWindow before it returns, since that callback is
    // what fills m_view. Counts and units are passed through as given: (3, 5) is five minutes, (5,
    // 1) is one day.
    GraphView2& Open(const std::string& symbol, int unit, int count) {
        m_charts->OpenSymbolGraph(symbol, unit, count, nullptr);
        return *m_view;
    }
    // Passes the address of a local string, which holds only because SendMessage handles the
    // message before it returns. Posting it instead would leave the chart with a dead pointer.
    void Select(GraphView2& view, const std::string& symbol, int code = 0) {
        std::string text = symbol;
        view.SendMessage(res::MsgSymbolSelected, pg::WPARAM(code),
                         reinterpret_cast<pg::LPARAM>(&text));
    }
    // The request text of the last line sent ("Graph?<id>|<text>").
    std::string LastText() const {
        // Needs at least one sent line. Only the first bar is cut at, because the text has bars of
        // its own: "Graph?7|**ABC|31" gives "**ABC|31".
        const std::string& line = m_sent.back();
        return line.substr(line.find('|') + 1);
    }

    // Members are destroyed from the last to the first, so the view goes before the openers and
    // documents, and those go before the application they were built on. Keep the order when
    // adding members.
    COlbemApp m_app;
    std::unique_ptr<AppDocuments> m_docs;
    std::unique_ptr<ChartOpeners> m_charts;
    std::vector<std::string> m_sent;
    std::unique_ptr<GraphView2> m_view;
};

// The request ends in the unit code followed by the count: 3 for minutes and 5 give "35", 4 for
// hours and 1 give "41", 5 for days and 1 give "51". The minute and hour requests carry "**"
// before the symbol, the daily one does not. The cache key is built from the same three values, as
// in "ABC.3.5".
TEST_F(ChartWindowTest, EachUnitIsAskedOnceAndAReturnShowsTheKeptSeries) {
    GraphView2& view = Open("ABC", 3, 1);
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(LastText(), "**ABC|31");
    plintar::PGraph* minute = view.GetMainPGraph();
    const std::string caption = view.Caption();
    EXPECT_EQ(caption.rfind("1 Minute ", 0), 0u) << caption;

    // The steps build on each other. Keys stand in the order of the first request, and going back
    // to a kept unit neither adds a key nor moves one.
    struct Step {
        std::uint32_t command;
        const char* sent; // null: nothing new is sent
        std::vector<std::string> keys;
    } steps[] = {
        {res::ID_MAIN_GRAPHS_5MIN, "**ABC|35", {"ABC.3.1", "ABC.3.5"}},
        {res::ID_MAIN_GRAPHS_1MIN, nullptr, {"ABC.3.1", "ABC.3.5"}},
        {res::ID_MAIN_GRAPHS_1MIN,
         nullptr,
         {"ABC.3.1", "ABC.3.5"}}, // the same unit again: nothing at all
        {res::ID_MAIN_GRAPHS_DAILY, "ABC|51", {"ABC.3.1", "ABC.3.5", "ABC.5.1"}},
        {res::ID_MAIN_GRAPHS_1HOUR, "**ABC|41", {"ABC.3.1", "ABC.3.5", "ABC.5.1", "ABC.4.1"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.command);
        const std::size_t before = m_sent.size();
        ASSERT_TRUE(view.ExecuteCommand(s.command));
        if (s.sent) {
            ASSERT_EQ(m_sent.size(), before + 1);
            EXPECT_EQ(LastText(), s.sent);
        } else {
            EXPECT_EQ(m_sent.size(), before);
        }
        EXPECT_EQ(view.CacheKeys(), s.keys);
        ASSERT_NE(view.Current(), nullptr);
        // The selected graph must follow the switch too. Were it left on the previous unit's
        // series, commands that work on the selection would act on a series that is no longer
        // shown.
        EXPECT_EQ(view.Current()->GetGraph(), view.GetMainPGraph());
    }
    // Back at one minute: the first series and its caption.
    ASSERT_TRUE(view.ExecuteCommand(res::ID_MAIN_GRAPHS_1MIN));
    // Compares addresses, not contents: the very series object of the first request has to come
    // back, so points it gathered in the meantime are not lost.
    EXPECT_EQ(view.GetMainPGraph(), minute);
    EXPECT_EQ(view.Caption(), caption);
    EXPECT_EQ(view.Unit(), 3);
    EXPECT_EQ(view.Count(), 1);
    // Thirty minutes travel as ten.
    view.OnTimeUnit(3, 30);
    EXPECT_EQ(LastText(), "**ABC|310");
}

// After the unit changes the cache holds ABC, DEF, GHI at one day and GHI at five minutes.
// Starting from the daily GHI, Next skips the five-minute GHI, wraps round to ABC, then goes on to
// DEF, GHI and ABC again.
TEST_F(ChartWindowTest, NextVisitsTheOtherSymbolsInTheOrderTheyCame) {
    GraphView2& view = Open("ABC", 5, 1);
    EXPECT_FALSE(Enabled(view, res::ID_SCROLL));
    Select(view, "DEF");
    Select(view, "GHI", 1); // an opener's selection switches too
    ASSERT_EQ(m_sent.size(), 3u);
    EXPECT_EQ(view.Symbol(), "GHI");
    EXPECT_TRUE(Enabled(view, res::ID_SCROLL));
    // A unit change adds the same symbol again: Next passes over it.
    ASSERT_TRUE(view.ExecuteCommand(res::ID_MAIN_GRAPHS_5MIN));
    ASSERT_TRUE(view.ExecuteCommand(res::ID_MAIN_GRAPHS_DAILY));
    // Counted only now because the five-minute request above sent a line of its own. From here on
    // the number must stand still.
    const std::size_t sent = m_sent.size();
    for (const char* expected : {"ABC", "DEF", "GHI", "ABC"}) {
        ASSERT_TRUE(view.ExecuteCommand(res::ID_SCROLL));
        EXPECT_EQ(view.Symbol(), expected);
        ASSERT_NE(view.Current(), nullptr);
        EXPECT_EQ(view.Current()->GetGraph(), view.GetMainPGraph());
    }
    EXPECT_EQ(m_sent.size(), sent) << "every symbol was asked for already";
    // The same symbol again changes nothing.
    Select(view, "ABC");
    EXPECT_EQ(m_sent.size(), sent);
    // A symbol that would reshape the request line changes nothing either.
    Select(view, "XYZ|51|");
    // The bar separates the fields of a request. Taken as it is, this symbol at one day would give
    // "XYZ|51||51", which reads as a different request.
    EXPECT_EQ(view.Symbol(), "ABC");
    EXPECT_EQ(m_sent.size(), sent);
}

TEST_F(ChartWindowTest, AnOverlayIsAskedOnceAndLocksTheTimeUnit) {
    GraphView2& view = Open("ABC", 5, 1);
    GraphData* main = view.Current();
    // The four units are checked before the overlay as well, so that finding them disabled
    // afterwards can be put down to the overlay alone.
    for (std::uint32_t id : {res::ID_MAIN_GRAPHS_1MIN, res::ID_MAIN_GRAPHS_5MIN,
                             res::ID_MAIN_GRAPHS_1HOUR, res::ID_MAIN_GRAPHS_DAILY})
        EXPECT_TRUE(Enabled(view, id)) << id;
    // Called directly, code 1 lays the symbol over the main one; the same code sent as
    // MsgSymbolSelected switches the main symbol instead. Keep the two paths apart when changing
    // either.
    EXPECT_EQ(view.OnSymbolSelected(1, "XYZ"), 0);
    EXPECT_EQ(view.OnSymbolSelected(1, "XYZ"), 0);
    // One line for ABC and one for XYZ: the repeated overlay neither asks again nor adds a second
    // graph.
    ASSERT_EQ(m_sent.size(), 2u);
    EXPECT_EQ(LastText(), "XYZ|51");
    EXPECT_EQ(view.OverlayCount(), 1u);
    EXPECT_EQ(view.Current(), main);
    EXPECT_EQ(view.m_Price.GraphCount(), 2);
    for (std::uint32_t id : {res::ID_MAIN_GRAPHS_1MIN, res::ID_MAIN_GRAPHS_5MIN,
                             res::ID_MAIN_GRAPHS_1HOUR, res::ID_MAIN_GRAPHS_DAILY})
        EXPECT_FALSE(Enabled(view, id)) << id;
}

// A chart opened before View > Arabic: its caption, its series and its panes follow the
// switch, both ways; a caption of the user's own stays.
TEST_F(ChartWindowTest, TheChartsTextsFollowALanguageSwitchBothWays) {
    // Written as byte escapes so that the comparison does not depend on the encoding the source
    // file is read in.
    const std::string nameAr = "\xD8\xA7\xD9\x84\xD9\x86\xD8\xB3\xD8\xA7\xD8\xAC\xD9\x88\xD9\x86";
    const std::string dayAr = "\xD9\x8A\xD9\x88\xD9\x85";
    const std::string closeAr = "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82";
    m_app.Tables().Load(nullptr);
    kelmora::MemTable* symbols = m_app.Tables().Table("SymbolInfo");
    ASSERT_NE(symbols, nullptr);
    symbols->AddColumn(0, "SymbolID", 0);
    symbols->AddColumn(1, "Eng_Name", 0);
    symbols->AddColumn(2, "Arb_Name", 0);
    // The numbers before the equals signs are the column indexes added just above, so the columns
    // have to exist before the record arrives. The caption is later put together from column 1 or
    // column 2, depending on the language.
    m_app.AddSymbolRecord("ORWE|0=ORWE;1=Oriental Weavers;2=" + nameAr + ";");
    ASSERT_FALSE(m_app.IsArabic());
    GraphView2& view = Open("ORWE", 5, 1);
    EXPECT_EQ(view.OnSymbolSelected(1, "ORWE2"), 0); // an overlay with no name of its own
    auto main = [&] { return view.GetMainPGraph()->GetTitle(); };
    ASSERT_EQ(view.Caption(), "1 Day Oriental Weavers");
    ASSERT_EQ(main(), "Oriental Weavers");
    // Its caption was handed over whole and is not the text the chart would compose for ORWE,
    // which is how a user's own caption is told from a generated one.
    GraphView2 own;
    own.SetChartInfo("My weavers", 5, 1, "ORWE");
    // What is expected after each of three switches, starting from English. The third repeats the
    // first, which shows that the English texts put in between can be translated again.
    struct Step {
        std::string caption, series, price;
    } const steps[] = {
        {"1 " + dayAr + " " + nameAr, nameAr, closeAr},
        {"1 Day Oriental Weavers", "Oriental Weavers", "Close"},
        {"1 " + dayAr + " " + nameAr, nameAr, closeAr},
    };
    for (const Step& step : steps) {
        m_app.SwitchLanguage();
        SCOPED_TRACE(m_app.IsArabic() ? "Arabic" : "English");
        // These windows stand outside a main frame, so the message that announces the new language
        // is sent to each by hand.
        for (GraphView2* v : {&view, &own})
            v->SendMessage(res::WmLanguageChanged,
                           platform::StoredLanguage(m_app.InterfaceLanguage()), 0);
        EXPECT_EQ(view.Caption(), step.caption);
        EXPECT_EQ(main(), step.series);
        EXPECT_EQ(view.m_Price.GetTitle(), step.price);
        // The overlay has no record in SymbolInfo. Its empty title must stay empty and must not
        // pick up the main symbol's name.
        EXPECT_EQ(view.m_Price.Graphs().back()->GetPGraph()->GetTitle(), "");
        EXPECT_EQ(own.Caption(), "My weavers");
    }
    // The three steps end in Arabic, so a fourth switch brings back the language the test began
    // with.
    m_app.SwitchLanguage();
    EXPECT_FALSE(m_app.IsArabic());
}

// The header is symbol, caption, unit and count, in that order, so a reader can identify a chart
// from the front of the file without loading the chart itself. Changing the order breaks such
// readers and the files already saved.
TEST_F(ChartWindowTest, TheDocumentHeaderGoesBeforeTheChartAndReadsBack) {
    GraphView2& view = Open("ABC", 3, 5);
    platform::Archive ar;
    view.Serialize(ar);
    {
        platform::Archive head(ar.Buffer());
        EXPECT_EQ(head.ReadString(), "ABC");
        EXPECT_EQ(head.ReadString(), view.Caption());
        EXPECT_EQ(head.ReadLong(), 3);
        EXPECT_EQ(head.ReadLong(), 5);
    }
    GraphView2 copy;
    platform::Archive in(ar.Buffer());
    // One Serialize serves both directions: an archive made empty is written to, one made from a
    // buffer is read from. Both branches must handle the same fields in the same order, which the
    // AtEnd check below confirms.
    copy.Serialize(in);
    EXPECT_EQ(copy.Symbol(), "ABC");
    EXPECT_EQ(copy.Caption(), view.Caption());
    EXPECT_EQ(copy.Unit(), 3);
    EXPECT_EQ(copy.Count(), 5);
    EXPECT_TRUE(in.AtEnd());
    // A record cut short changes nothing.
    std::vector<std::uint8_t> cut(ar.Buffer().begin(), ar.Buffer().end() - 8);
    GraphView2 other;
    platform::Archive bad(cut);
    EXPECT_THROW(other.Serialize(bad), platform::ArchiveError);
    EXPECT_EQ(other.Symbol(), "");
    EXPECT_EQ(other.Caption(), "");
}

TEST_F(ChartWindowTest, AChartFromATemplateNeverAsksForTheTemplatesSymbol) {
    GraphView2& first = Open("TPL", 5, 1);
    const std::filesystem::path file = platform::PathMap::Root() / "template-chart.tgr";
    platform::Archive ar;
    first.Serialize(ar);
    // The stream is a temporary, closed at the end of this statement. The file is therefore
    // complete on disk before the next chart loads it as its template.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(ar.Buffer().data()),
               std::streamsize(ar.Buffer().size()));
    m_app.SetSetting("Graph_Template", file.string());
    m_sent.clear();
    // This replaces m_view, so `first` must not be used from here on. The earlier lines were
    // cleared, hence a single line proves that loading the template sent no request for TPL.
    GraphView2& chart = Open("NEW", 5, 1);
    EXPECT_TRUE(chart.TemplateLoaded());
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(LastText(), "NEW|51");
    EXPECT_EQ(chart.Symbol(), "NEW");
    std::filesystem::remove(file);
}

TEST_F(ChartWindowTest, ToMetaStockPicksTheFolderAndIntervalOfTheUnit) {
    struct Written {
        std::string root, sub;
        // No case expects -1, so an export that never reached the callback cannot pass for the
        // daily interval of 0.
        int interval = -1;
    } written;
    GraphView2::GetServices().writeMetaStock = [&](const plintar::PGraph*, const std::string& root,
                                                   const std::string& sub, int interval) {
        written = {root, sub, interval};
    };
    m_app.SetSetting("MS_Path", "c:\\Qeb\\ms");
    m_app.SetSetting("MS_Daily", "Daily");
    m_app.SetSetting("MS_RealTime", "Live");
    GraphView2& view = Open("ABC", 5, 1);
    // The interval is in minutes: five minutes give 5, one hour gives 60, and daily bars are
    // marked by 0. Daily bars go to the MS_Daily folder, both intraday units to the MS_RealTime
    // one.
    struct Case {
        std::uint32_t unit;
        const char* sub;
        int interval;
        int exported;
    } cases[] = {{res::ID_MAIN_GRAPHS_DAILY, "Daily", 0, 0},
                 {res::ID_MAIN_GRAPHS_5MIN, "Live", 5, 1},
                 {res::ID_MAIN_GRAPHS_1HOUR, "Live", 60, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        view.ExecuteCommand(c.unit);
        // Emptied for each case, otherwise an export that did nothing could pass on the values
        // left by the case before.
        written = {};
        ASSERT_TRUE(view.ExecuteCommand(res::ID_GRAPHS_TOMETASTOCK));
        EXPECT_EQ(written.root, "c:\\Qeb\\ms");
        EXPECT_EQ(written.sub, c.sub);
        EXPECT_EQ(written.interval, c.interval);
    }
}

// Leaves writeMetaStock alone, so the command runs through to real files. The folder is cleared
// first because files left by an earlier run would satisfy the count below.
TEST_F(ChartWindowTest, ToMetaStockWritesTheDailyBarsIntoTheFolder) {
    const std::filesystem::path root = platform::PathMap::Root() / "msroot";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Daily");
    m_app.SetSetting("MS_Path", root.string());
    m_app.SetSetting("MS_Daily", "Daily");
    GraphView2& view = Open("ABC", 5, 1);
    plintar::PGraph* g = view.GetMainPGraph();
    for (int d = 1; d <= 5; ++d)
        g->AddPoint(10 + d, platform::OleDate(2026, 12, d, 0, 0, 0), 1000, 10, 12 + d, 9, 0);
    ASSERT_TRUE(view.ExecuteCommand(res::ID_GRAPHS_TOMETASTOCK));
    int files = 0;
    // Adds 1 for each regular file with content, at any depth. File names are left open, so the
    // test does not depend on how the export names them.
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        files += e.is_regular_file() && e.file_size() > 0;
    EXPECT_GT(files, 0);
    std::filesystem::remove_all(root);
}

// Time moves only through Advance, which makes the half second exact: nothing at 499 ms, the
// scroll at 500. The loop has to be current before the chart opens and adds points, or its timer
// would run on another loop.
TEST_F(ChartWindowTest, APointBeyondTheEdgeScrollsOnceHalfASecondLater) {
    platform::ManualLoop loop;
    platform::EventLoop* const was = platform::EventLoop::Current();
    platform::EventLoop::SetCurrent(&loop);
    GraphView2& view = Open("ABC", 5, 1);
    plintar::PGraph* g = view.GetMainPGraph();
    platform::OleDate day(2020, 1, 1, 0, 0, 0);
    auto add = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g->AddPoint(10, day, 100, 10, 11, 9, 0);
            day += platform::OleDateSpan(1.0);
        }
    };
    // Enough points to run far past a 600-pixel window. The second that follows lets the scroll
    // caused by these points finish, so that it cannot be mistaken for the one under test.
    add(400);
    loop.Advance(1000);
    pg::PumpPending();
    // The user looks back at the start.
    view.OnHScroll(vantrel::SB_THUMBTRACK, 0);
    ASSERT_EQ(view.m_XShift, 0);
    const int hRez = std::max(1, view.m_HRez);
    // How many points fit beside the price axis. With a pane of 540 pixels, an axis of 60 and 6
    // pixels a point, that is 480 / 6 = 80.
    const int visible = (view.m_Price.width() - view.m_Price.GetYAxis()->width()) / hRez;
    add(1);
    loop.Advance(499);
    EXPECT_EQ(view.m_XShift, 0);
    loop.Advance(1);
    // m_XShift is in pixels and negative once scrolled, so dividing by the point width gives the
    // first point shown. With 401 points and 80 visible that is 401 - 80 + 10 = 331, which leaves
    // ten free places after the newest point.
    EXPECT_EQ(-view.m_XShift / hRez, view.m_PointCount - visible + 10);
    EXPECT_FALSE(view.HasTimer(GraphView2::kFollowTimer));
    platform::EventLoop::SetCurrent(was);
}

TEST_F(ChartWindowTest, TheRightClickMenuIsTheGraphsPopupWithItsStates) {
    GraphView2& view = Open("ABC", 5, 1);
    pg::Menu shown;
    // Takes the popup's place, so no menu opens and waits for a click. The menu is cloned because
    // the reference belongs to the caller, and the presenter is reset right after since it
    // captures locals.
    SetPopupPresenter([&](const pg::Menu& menu, QPoint, std::uint32_t, pg::Window* owner) {
        EXPECT_EQ(owner, &view);
        shown = menu.Clone();
    });
    view.SendMessage(pg::WM_CONTEXTMENU, 0, pg::MakePointParam(20, 20));
    SetPopupPresenter(nullptr);
    std::vector<int> ids;
    for (int i = 0; i < shown.GetMenuItemCount(); ++i)
        ids.push_back(shown.GetMenuItemID(i));
    // A 0 stands for a separator, so the grouping is checked along with the order.
    EXPECT_EQ(ids, (std::vector<int>{res::ID_MAIN_GRAPHS_1MIN, res::ID_MAIN_GRAPHS_2MIN,
                                     res::ID_MAIN_GRAPHS_5MIN, res::ID_MAIN_GRAPHS_10MIN,
                                     res::ID_MAIN_GRAPHS_1HOUR, 0, res::ID_MAIN_GRAPHS_DAILY, 0,
                                     res::ID_GRAPHS_TOMETASTOCK, 0, res::ID_GRAPHS_UPLOAD,
                                     res::ID_GRAPHS_USEASTEMPLA}));
    // Unsaved: not a template; without an upload dialog: no upload.
    EXPECT_FALSE(Enabled(view, res::ID_GRAPHS_USEASTEMPLA));
    EXPECT_FALSE(Enabled(view, res::ID_GRAPHS_UPLOAD));
}

// A dropped symbol list shows its first symbol; with Ctrl it is laid over the main one; a list
// without a symbol changes nothing.
TEST_F(ChartWindowTest, ADropShowsTheFirstSymbolOrLaysItOverWithCtrl) {
    GraphView2& view = Open("ABC", 5, 1);
    // The result is the answer to the drag entering, not to the drop. A list without a symbol is
    // accepted there as well and only turns out empty when dropped. The data must outlive both
    // events, which hold a bare pointer to it.
    auto drop = [&](const std::string& text, Qt::KeyboardModifiers keys) {
        std::unique_ptr<QMimeData> data(
            pg::MakeDragData({{pg::RegisterClipboardFormat("CnumCucode"), text}}));
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&view, &enter);
        QDropEvent dropped(QPointF(50, 50), Qt::CopyAction, data.get(), Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&view, &dropped);
        return enter.isAccepted();
    };
    // The cases share one chart and add up. " DE F@GHI@" is cut at the first "@" and loses its
    // blanks, giving DEF and the second request. XYZ with Ctrl sends the third and leaves DEF as
    // the main symbol; "@" yields no symbol, so all counts stay.
    struct Case {
        const char* text;
        Qt::KeyboardModifiers keys;
        const char* symbol;
        std::size_t overlays, sent;
        const char* last;
    } cases[] = {
        {" DE F@GHI@", Qt::NoModifier, "DEF", 0, 2, "DEF|51"},
        {"XYZ@ABC@", Qt::ControlModifier, "DEF", 1, 3, "XYZ|51"},
        {"@", Qt::NoModifier, "DEF", 1, 3, "XYZ|51"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(drop(c.text, c.keys));
        EXPECT_EQ(view.Symbol(), c.symbol);
        EXPECT_EQ(view.OverlayCount(), c.overlays);
        ASSERT_EQ(m_sent.size(), c.sent);
        EXPECT_EQ(LastText(), c.last);
    }
}

// A first parameter of 0 makes the link and 1 undoes it; the answer is 1 when done and 0 when
// refused. The refusal works both ways: a chart with a master takes no follower, and once it has a
// follower it takes no master, so links cannot form chains or rings.
TEST_F(ChartWindowTest, LinksAreOneLevelDeep) {
    GraphView2& chart = Open("ABC", 5, 1);
    GraphView2 master, follower;
    EXPECT_EQ(chart.SendMessage(res::MsgLinkFollower, 0, master.Handle()), 1);
    EXPECT_EQ(chart.Masters(), std::vector<std::uint32_t>{master.Handle()});
    // With a master it takes no follower.
    EXPECT_EQ(chart.SendMessage(res::MsgLinkMaster, 0, follower.Handle()), 0);
    EXPECT_TRUE(chart.Followers().empty());
    EXPECT_EQ(chart.SendMessage(res::MsgLinkFollower, 1, master.Handle()), 1);
    EXPECT_EQ(chart.SendMessage(res::MsgLinkMaster, 0, follower.Handle()), 1);
    EXPECT_EQ(chart.SendMessage(res::MsgLinkFollower, 0, master.Handle()), 0);
    EXPECT_TRUE(chart.Masters().empty());
}

// The frame: three caption buttons, its help topic, the drawing tools stacked on its right
// edge beside the chart, each with its tip.
TEST_F(ChartWindowTest, TheFrameCarriesTheDrawingToolsOnItsRightEdge) {
    GraphFrm frame;
    auto* view = new GraphView2;
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding the view to the layout makes the frame its parent, and the frame deletes it. That is
    // why the view is made with a bare new.
    layout->addWidget(view);
    frame.SetActiveView(view);
    frame.resize(500, 400);
    frame.show();
    pg::PumpPending();
    EXPECT_EQ(frame.CaptionButtonCount(), 3);
    std::string topic;
    EXPECT_TRUE(frame.GetHelpTopic(topic, nullptr));
    EXPECT_EQ(topic, "Graphs.htm");
    NToolBar* bar = frame.DrawingBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(frame.BarReady());
    std::vector<int> ids;
    for (int i = 0; i < bar->GetButtonCount(); ++i)
        ids.push_back(bar->GetButton(i)->idCommand);
    EXPECT_EQ(ids,
              (std::vector<int>{res::ID_NORMAL_CURSOR, res::ID_CROSS_HAIR, 0, res::ID_TREND_LINE,
                                res::ID_VERTICAL_LINE, res::ID_HORIZONTAL_LINE, 0,
                                res::ID_RECTANGLE, res::ID_CIRCLE, res::ID_TEXT, res::ID_FIB, 0,
                                res::ID_SCROLL, 0, res::ID_GRAPH_MENU}));
    const QRect barRect = bar->geometry();
    const QRect viewRect = view->geometry();
    // QRect::right() is the last column inside the rectangle, so one more is the first column
    // beyond it: the bar touches the view with neither gap nor overlap.
    EXPECT_EQ(barRect.left(), viewRect.right() + 1);
    EXPECT_GT(barRect.height(), barRect.width()) << "stacked";
    EXPECT_GE(barRect.height(), bar->sizeHint().height());
    // Each tool a button of its own, one under the other.
    QRect trend, vertical;
    ASSERT_TRUE(bar->GetRect(res::ID_TREND_LINE, trend));
    ASSERT_TRUE(bar->GetRect(res::ID_VERTICAL_LINE, vertical));
    EXPECT_EQ(vertical.left(), trend.left());
    EXPECT_GT(vertical.top(), trend.top());
    for (std::uint32_t id : {res::ID_TREND_LINE, res::ID_SCROLL, res::ID_GRAPH_MENU}) {
        QRect r;
        ASSERT_TRUE(bar->GetRect(id, r));
        EXPECT_FALSE(bar->ToolTipAt(r.center()).empty()) << id;
    }
    // A tool's button reaches the chart.
    QTest::mouseClick(bar, Qt::LeftButton, {}, trend.center());
    EXPECT_EQ(view->m_ToolId, res::ID_TREND_LINE);
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    EXPECT_TRUE(pg::GrabToPng(&frame, std::string(QEB_SHOTS_DIR) + "/chart-frame-tools.png"));
}

// The symbol by its line, id or name in any case; anything else is refused and the dialog
// stays with the refusal shown. The unit list is the Graphs menu's, daily first chosen.
TEST_F(ChartWindowTest, NewChartTakesOnlyAListedSymbolAndTheChosenUnit) {
    // Row 2 of the unit list is five minutes and row 4 one hour; a row of -1 leaves the preset row
    // 5, one day. The typed texts cover the whole line, an id in lower case with blanks round it,
    // and a name alone.
    struct Case {
        const char* typed;
        int unitRow;
        const char* symbol; // empty: refused
        int unit, count;
    } cases[] = {{"ABC - Alpha Bank", 2, "ABC", 3, 5},
                 {"  def ", -1, "DEF", 5, 1},
                 {"alpha bank", 4, "ABC", 4, 1},
                 {"ZZZ", 0, "", 0, 0},
                 {"", 0, "", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        NewChartDlg dlg({{"ABC", "Alpha Bank"}, {"DEF", ""}});
        ASSERT_TRUE(dlg.Create());
        auto* symbols = qobject_cast<QComboBox*>(dlg.GetDlgItem(res::IDC_NEW_CHART_SYMBOL_BOX));
        auto* units = qobject_cast<QComboBox*>(dlg.GetDlgItem(res::IDC_NEW_CHART_UNIT_BOX));
        ASSERT_NE(symbols, nullptr);
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(symbols->count(), 2);
        ASSERT_EQ(units->count(), 6);
        EXPECT_EQ(units->itemText(0).toStdString(), "1 Min");
        EXPECT_EQ(units->currentIndex(), 5);
        symbols->setEditText(QString::fromStdString(c.typed));
        if (c.unitRow >= 0)
            units->setCurrentIndex(c.unitRow);
        dlg.OnOK();
        EXPECT_EQ(dlg.Symbol(), c.symbol);
        // isVisibleTo asks whether the label would show along with its dialog, so the check holds
        // even if the dialog itself is not on the screen.
        EXPECT_EQ(dlg.GetDlgItem(res::IDC_NEW_CHART_REFUSAL)->isVisibleTo(&dlg), *c.symbol == 0);
        if (*c.symbol) {
            EXPECT_EQ(dlg.ChosenUnit().unit, c.unit);
            EXPECT_EQ(dlg.ChosenUnit().count, c.count);
        }
    }
}

// A split window's chart pane: made as the chart view, told its unit, then its symbol.
TEST_F(ChartWindowTest, ASplitWindowsChartPaneOpensItsSymbolAtItsUnit) {
    // The pane comes from the registered class by name, as a split window makes it, and not from
    // openChartWindow. It therefore has to be given the openers before it can send a request.
    const platform::gui::WindowClass make = PaneClassOf("GraphView2");
    ASSERT_TRUE(make);
    std::unique_ptr<pg::Window> pane(make());
    auto* chart = dynamic_cast<GraphView2*>(pane.get());
    ASSERT_NE(chart, nullptr);
    chart->SetOpeners(m_charts.get());
    // The unit goes first because the symbol is what triggers the request. The single line
    // "**ABC|35" shows that setting a unit without a symbol asks for nothing.
    dynamic_cast<TimeUnitTarget&>(*chart).SetTimeUnit(3, 5);
    std::string symbol = "ABC";
    chart->SendMessage(res::MsgSymbolSelected, 1, reinterpret_cast<pg::LPARAM>(&symbol));
    ASSERT_EQ(m_sent.size(), 1u);
    EXPECT_EQ(LastText(), "**ABC|35");
    EXPECT_EQ(chart->CacheKeys(), std::vector<std::string>{"ABC.3.5"});
    platform::Archive ar;
    FindPaneKind("GraphView2")->serialize(*chart, ar);
    platform::Archive head(ar.Buffer());
    EXPECT_EQ(head.ReadString(), "ABC");
}

// The file name counts only if it holds a folder and a name: "Team.Trend.tgr" gives both,
// "trend.tgr" does not and the title is used. "Team.Trend.v2" is split at its dots and the third
// part dropped. A leading dot separates no folder, so ".hidden" stays whole.
TEST(ChartUploadName, FromAServerObjectNameElseTheTitle) {
    struct Case {
        const char* path;
        const char* title;
        const char* folder;
        const char* name;
    } cases[] = {
        {"c:\\Qeb\\Team.Trend.tgr", "x", "Team", "Trend"},
        {"c:\\Qeb\\trend.tgr", "Team.Trend.v2", "Team", "Trend"},
        {"", "Trend", "", "Trend"},
        {"", ".hidden", "", ".hidden"},
    };
    for (const Case& c : cases) {
        const auto [folder, name] = GraphView2::UploadName(c.path, c.title);
        EXPECT_EQ(folder, c.folder) << c.path << " " << c.title;
        EXPECT_EQ(name, c.name) << c.path << " " << c.title;
    }
}

} // namespace
} // namespace olbem
