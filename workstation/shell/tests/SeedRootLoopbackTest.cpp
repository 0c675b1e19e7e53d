// A new user's first run: the seed data root's default workspace, loaded after the first
// "AllSent" by the started application's documents, shows the market at once against the
// loopback market server, in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <QTest>

#include <QTimer>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>

#include "charting/Company.h"
#include "charting/DBsMan.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/XDb.h"
#include "series/PGraph.h"
#include "series/TradeDate.h"
#include "tools/market/MarketData.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/Settings.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::Language;

class SeedRootLoopback : public StartedAppLoopback<ProfilePort> {
protected:
    void Prepare(const std::filesystem::path& root) override {
        std::string error;
        ASSERT_TRUE(seed::WriteSeedRoot(root, true, &error)) << error;
        std::filesystem::remove(root / "trader.sto");
        AppSettings().SetSetting("DefaultProfile", "");
        AppSettings().SetSetting("IgnoreClubProfile", "1");
    }
    // Ticks of the server, handled by the session.
    void Ticks(int count) { TickAndWait(m_loop, *m_server, *m_port, count); }
    // The candles of the chart's price pane span at least 80 % of its plot, the newest at its
    // right edge (pixel probes on a grab).
    void ExpectFilled(GraphView2* chart) {
        // Every point of the server's reply in, not the first batch of it.
        const std::size_t points =
            loopback::BuildGraphReply(loopback::MarketData::BuiltIn(), loopback::FeedOptions{}, 0,
                                      chart->Symbol() + "|51", std::time(nullptr))
                .size();
        EXPECT_GT(points, 0u) << chart->Symbol();
        ASSERT_TRUE(Pump([&] {
            return chart->GetMainPGraph() && chart->GetMainPGraph()->GetSize() > 0 &&
                   std::size_t(chart->GetMainPGraph()->GetSize()) >= points &&
                   chart->Zoom().ShowsNewest() && chart->m_PointCount == chart->m_Price.GetSpan();
        }));
        platform::gui::PumpPending();
        const QImage image = platform::gui::GrabWindow(&chart->m_Price);
        const platform::gui::COLORREF candle = chart->m_Price.GetMainGGraph()->GetColor();
        int yAxis = 0, xAxis = 0;
        chart->m_Price.GetMargins(yAxis, xAxis);
        int first = -1, last = -1;
        for (int x = yAxis + 1; x < image.width(); ++x)
            for (int y = 2; y < image.height() - xAxis; ++y)
                if (platform::gui::PixelAt(image, x, y) == candle) {
                    first = first < 0 ? x : first;
                    last = x;
                    break;
                }
        const int plot = image.width() - yAxis;
        EXPECT_GE(last - first, plot * 8 / 10) << first << ".." << last << " of " << plot;
        EXPECT_GE(last, image.width() - 2 * chart->m_HRez);
    }
    GraphView2* NewestChart() {
        TMultiDocTemplate* charts = m_docs->FindTemplateByDocName("TgrView");
        if (!charts || charts->Documents().empty() || charts->Documents().back()->Views().empty())
            return nullptr;
        return dynamic_cast<GraphView2*>(charts->Documents().back()->Views().front());
    }
    void Shot(const char* name) {
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        platform::gui::PumpPending();
        ASSERT_TRUE(
            platform::gui::GrabToPng(m_frame.get(), std::string(QEB_SHOTS_DIR) + "/" + name));
    }
};

// Beside them, the first symbol's daily chart: asked of the server when the workspace is read,
// its candles over the volume pane with a moving average.
TEST_F(SeedRootLoopback, TheDefaultWorkspaceChartsTheFirstSymbolDaily) {
    TMultiDocTemplate* charts = m_docs->FindTemplateByDocName("TgrView");
    ASSERT_NE(charts, nullptr);
    ASSERT_EQ(charts->DocumentCount(), 1);
    platform::gui::Document* doc = charts->Documents().front();
    ASSERT_FALSE(doc->Views().empty());
    auto* chart = dynamic_cast<GraphView2*>(doc->Views().front());
    ASSERT_NE(chart, nullptr);
    platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(doc);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsChildVisible());
    ASSERT_TRUE(Pump([&] { return !Received("Graph?").empty(); }));
    const std::vector<std::string> asked = Received("Graph?");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("|EGS30901C010|51"), std::string::npos) << asked[0];
    // The caption the workspace stored, not the template's name.
    EXPECT_EQ(frame->GetWindowText().rfind("1 Day ", 0), 0u) << frame->GetWindowText();
    EXPECT_EQ(doc->GetTitle(), chart->Caption());
    plintar::PGraph* series = chart->m_Price.GetMainPGraph();
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(Pump([&] { return series->GetSize() > 0; }));
    EXPECT_EQ(series->GetTimeUnit(), plintar::UnitDays);
    // The candles and their average; the volume pane's bars.
    EXPECT_EQ(chart->m_Price.GraphCount(), 2);
    EXPECT_EQ(chart->m_Volume.GraphCount(), 1);
    ASSERT_NE(chart->m_Volume.GetMainPGraph(), nullptr);
    EXPECT_TRUE(Pump([&] { return chart->m_Volume.GetMainPGraph()->GetSize() > 0; }));
    // Ready to read: the candles across the price pane, the newest at its right edge.
    ExpectFilled(chart);
    Shot("seed-root-chart.png");
}

// The seed's chart template, once it is the user's: a new chart starts with its moving
// average over the candles.
TEST_F(SeedRootLoopback, ANewChartFromTheSeedsTemplateCarriesItsMovingAverage) {
    ASSERT_TRUE(std::filesystem::is_regular_file(platform::PathMap::Root() / "Moving Average.tlt"));
    struct Restore {
        COlbemApp& app;
        ~Restore() { app.SetSetting("Graph_Template", ""); }
    } restore{*m_app};
    for (const char* setting : {"", "c:\\Qeb\\Moving Average.tlt"}) {
        SCOPED_TRACE(setting);
        m_app->SetSetting("Graph_Template", setting);
        auto* view = dynamic_cast<GraphView2*>(
            m_docs->Charts()->OpenSymbolGraph("EGS48031C016", 5, 1, nullptr));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(
            Pump([&] { return view->GetMainPGraph() && view->GetMainPGraph()->GetSize() > 0; }));
        std::string symbol, name;
        long number = 0;
        view->GetMainPGraph()->GetID(symbol, name, number);
        EXPECT_EQ(symbol, "EGS48031C016") << "the template's own symbol is not taken";
        EXPECT_EQ(view->m_Price.GraphCount(), *setting ? 2 : 1);
        EXPECT_EQ(view->m_Volume.GraphCount(), 1);
    }
}

// The chart databases a new user starts with: the local database, whose history table a
// chart reads through the driver.
TEST_F(SeedRootLoopback, AChartReadsTheLocalDatabasesHistory) {
    vantrel::DBsMan* man = m_app->ChartDatabases();
    ASSERT_NE(man, nullptr);
    ASSERT_NE(man->FindDb("Local"), nullptr);
    std::string name, symbol;
    ASSERT_EQ(man->LookupCompany("Local", "EGS60121C018", name, symbol), 1);
    EXPECT_EQ(name, "Commercial Bank");
    // Days the table holds (it is empty in a new root), written through the same driver.
    std::string error;
    kelmora::XDb* db = man->OpenDb("Local", error);
    ASSERT_NE(db, nullptr) << error;
    for (int day = 1; day <= 5; ++day)
        ASSERT_EQ(db->Execute("insert into History values('EGS60121C018', '2026-11-0" +
                              std::to_string(day) + "', 50, 51, 52, 49, " +
                              std::to_string(1000 * day) + ")"),
                  1);
    man->ReleaseDb("Local");
    GraphView2 view;
    plintar::PGraph* series =
        view.Requests().MakePGraph("Local", 5, "Commercial Bank", "EGS60121C018", "", "", 1);
    ASSERT_NE(series, nullptr);
    ASSERT_TRUE(Pump([&] { return series->GetSize() == 5; })) << series->GetSize();
    // A definition whose place does not open says so, and nothing else changes.
    std::string why;
    EXPECT_EQ(man->OpenDb("Nowhere", why), nullptr);
    EXPECT_EQ(why, "Database not defined");
}

TEST_F(SeedRootLoopback, TheDefaultWorkspaceShowsTheMarketWatchLiveAndTheMostActive) {
    GridView* watch = test::GridViewTitled("Market Watch|");
    GridView* active = test::GridViewTitled("Most Active|");
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(active, nullptr);
    platform::gui::PumpPending();
    ASSERT_TRUE(watch->Core().IsOpen()) << watch->Core().QueryText();
    ASSERT_TRUE(active->Core().IsOpen()) << active->Core().QueryText();
    // The market watch is the active window, on top of the most active.
    EXPECT_EQ(m_frame->MDIGetActive(), watch->ParentFrame());

    const std::vector<std::string> sorted = {"EGS30901C010", "EGS3G0Z1C014", "EGS48031C016",
                                             "EGS60121C018", "EGS65571C019", "EGS70431C019"};
    const int columns = watch->Core().ColumnCount();
    ASSERT_EQ(columns, 11);
    ASSERT_EQ(test::GridColumn(watch, 0), sorted);
    EXPECT_EQ(test::GridCell(watch, 3, 1), "Commercial Bank");
    // Every column of every row has its value from the feed, the changes too.
    for (int row = 0; row < 6; ++row)
        for (int c = 0; c < columns; ++c)
            EXPECT_NE(test::GridCell(watch, row, c), "")
                << "row " << row << " column "
                << watch->Core().Columns(Language::English)[std::size_t(c)].label;
    Shot("seed-root-en-loaded.png");

    // Live: ticks change the last prices and mark what changed.
    const std::vector<std::string> last = test::GridColumn(watch, 2),
                                   change = test::GridColumn(watch, 3);
    Ticks(12);
    int changed = 0, marked = 0, changeMoved = 0;
    for (int row = 0; row < 6; ++row) {
        changed += test::GridCell(watch, row, 2) != last[std::size_t(row)];
        changeMoved += test::GridCell(watch, row, 3) != change[std::size_t(row)];
        marked += watch->Core().Paint(row, 2).highlighted;
    }
    EXPECT_GE(changed, 4);
    EXPECT_GE(changeMoved, 4);
    EXPECT_GE(marked, 4);

    // The most active: at most ten rows, the highest traded value first.
    const int rows = active->List().GetRowCount();
    ASSERT_GT(rows, 0);
    EXPECT_LE(rows, 10);
    std::vector<double> values;
    for (int row = 0; row < rows; ++row) {
        std::string v = test::GridCell(active, row, 4);
        v.erase(std::remove(v.begin(), v.end(), ','), v.end());
        values.push_back(std::stod(v));
    }
    EXPECT_TRUE(std::is_sorted(values.rbegin(), values.rend())) << ::testing::PrintToString(values);
    Shot("seed-root-en.png");

    // In Arabic the names come in Arabic; the symbols stay in their order.
    for (GridView* v : {watch, active})
        v->SetLanguage(Language::Arabic);
    m_frame->setLayoutDirection(Qt::RightToLeft);
    Ticks(2);
    EXPECT_EQ(test::GridColumn(watch, 0), sorted);
    EXPECT_EQ(test::GridCell(watch, 3, 1), "البنك التجاري");
    Shot("seed-root-ar.png");
    for (GridView* v : {watch, active})
        v->SetLanguage(Language::English);
    m_frame->setLayoutDirection(Qt::LeftToRight);
}

// The main frame's part of the Trades action, over the fixture's session and documents:
// the request goes to the server, the layout comes from the data root.
struct TradesServices : GridActionServices {
    MarketSession& session;
    AppDocuments& docs;
    TradesServices(MarketSession& s, AppDocuments& d) : session(s), docs(d) {}
    int SendToServer(const std::string& text) override { return session.SendToServer(text); }
    GridView* OpenGridDocument(const std::string& name, bool show) override {
        platform::gui::Document* doc = docs.OpenByDocName(name, show);
        for (platform::gui::View* v : doc ? doc->Views() : std::vector<platform::gui::View*>{})
            if (auto* grid = dynamic_cast<GridView*>(v))
                return grid;
        return nullptr;
    }
    std::vector<std::uint8_t> ReadLayout(const std::string& file) override {
        std::ifstream in(platform::PathMap::Root() / file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

// The market watch's Graphs commands chart the selected row's symbol, daily and in minutes,
// each filling its pane from the server's bars.
TEST_F(SeedRootLoopback, GraphsCommandsOfAMarketWatchRowOpenFilledCharts) {
    GridView* watch = test::GridViewTitled("Market Watch|");
    ASSERT_NE(watch, nullptr);
    const struct {
        std::uint32_t command;
        int unit, count;
        const char* asked;
        bool fills;
        const char* shot;
    } cases[] = {
        {res::ID_MAIN_GRAPHS_DAILY, plintar::UnitDays, 1, "|EGS48031C016|51", true,
         "graphs-daily.png"},
        {res::ID_MAIN_GRAPHS_5MIN, 3, 5, "|**EGS48031C016|35", true, "graphs-5min.png"},
        {res::ID_MAIN_GRAPHS_1MIN, 3, 1, "|**EGS48031C016|31", true, "graphs-1min.png"},
        {res::ID_MAIN_GRAPHS_1HOUR, 4, 1, "|**EGS48031C016|41", false, "graphs-60min.png"},
    };
    TMultiDocTemplate* charts = m_docs->FindTemplateByDocName("TgrView");
    ASSERT_NE(charts, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const int before = charts->DocumentCount();
        const std::size_t asked = Received("Graph?").size();
        watch->List().SetItemState(2, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
        EXPECT_TRUE(watch->ExecuteCommand(c.command));
        platform::gui::PumpPending();
        ASSERT_EQ(charts->DocumentCount(), before + 1);
        GraphView2* chart = NewestChart();
        ASSERT_NE(chart, nullptr);
        ASSERT_TRUE(Pump([&] { return Received("Graph?").size() > asked; }));
        EXPECT_NE(Received("Graph?").back().find(c.asked), std::string::npos)
            << Received("Graph?").back();
        EXPECT_EQ(chart->Unit(), c.unit);
        EXPECT_EQ(chart->Count(), c.count);
        if (c.fills) {
            ExpectFilled(chart);
        } else {
            // A session of hour bars: all in sight at the widest bars.
            ASSERT_TRUE(Pump([&] { return chart->GetMainPGraph()->GetSize() >= 6; }));
            platform::gui::PumpPending();
            EXPECT_EQ(chart->m_XShift, 0);
            EXPECT_LE(chart->m_Price.GetSpan() * chart->m_HRez, chart->Zoom().PlotWidth());
            EXPECT_GE(chart->m_HRez, 20);
        }
        Shot(c.shot);
    }
}

// On a chart opened from the market watch, in both languages: an RSI pane from the price
// pane's right-click menu (its captions in the language, the item found by id) and a trend
// line drawn with the drawing tool; time runs left to right in Arabic too.
TEST_F(SeedRootLoopback, AChartTakesAnRsiPaneFromItsMenuAndATrendLineFromItsTool) {
    GridView* watch = test::GridViewTitled("Market Watch|");
    ASSERT_NE(watch, nullptr);
    struct Restore {
        COlbemApp& app;
        QWidget& frame;
        bool arabic = false;
        ~Restore() {
            vantrel::SetMenuTracker({});
            if (arabic) {
                app.SwitchLanguage();
                frame.setLayoutDirection(Qt::LeftToRight);
            }
        }
    } restore{*m_app, *m_frame};
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        if (IsArabic(language)) {
            m_app->SwitchLanguage();
            m_frame->setLayoutDirection(Qt::RightToLeft);
            restore.arabic = true;
        }
        watch->List().SetItemState(1, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
        ASSERT_TRUE(watch->ExecuteCommand(res::ID_MAIN_GRAPHS_DAILY));
        platform::gui::PumpPending();
        GraphView2* chart = NewestChart();
        ASSERT_NE(chart, nullptr);
        ExpectFilled(chart);
        // The right click: the pane's menu, the RSI item chosen, its dialog answered.
        std::string firstCaption;
        bool offered = false;
        vantrel::SetMenuTracker([&](const platform::gui::Menu& menu, QPoint, QWidget*) {
            firstCaption = menu.GetMenuItemCount() ? menu.ItemAt(0)->text : "";
            offered = menu.GetMenuState(res::ID_COLUMNS_SORT_ASCENDING, 0) != 0xFFFFFFFFu;
            QTimer::singleShot(0, [] {
                if (auto* d =
                        dynamic_cast<platform::gui::Dialog*>(QApplication::activeModalWidget())) {
                    d->SetDlgItemText(vantrel::res::IDC_FUNC_PARAMS_VALUE_1,
                                      "7"); // a period the twenty bars can give
                    d->SendMessage(platform::gui::WM_COMMAND, platform::gui::IDOK);
                }
            });
            return std::uint32_t(res::ID_COLUMNS_SORT_ASCENDING);
        });
        const QPoint inPane(chart->m_Price.width() / 2, chart->m_Price.height() / 2);
        const QPoint screen = chart->m_Price.mapToGlobal(inPane);
        chart->m_Price.SendMessage(vantrel::WM_CONTEXTMENU, 0,
                                   platform::gui::MakePointParam(screen.x(), screen.y()));
        platform::gui::PumpPending();
        EXPECT_TRUE(offered);
        const bool arabicCaption = firstCaption.find('\xD8') != std::string::npos;
        EXPECT_EQ(arabicCaption, IsArabic(language)) << firstCaption;
        ASSERT_EQ(chart->Inds().size(), 1u);
        EXPECT_NE(chart->Inds().front()->GetTitle().find("RSI"), std::string::npos);
        EXPECT_GT(chart->Inds().front()->GetMainPGraph()->GetSize(), 0);
        // The trend line tool, then a drag over the price pane.
        ASSERT_TRUE(chart->ExecuteCommand(vantrel::res::ID_TREND_LINE));
        vantrel::XWnd& price = chart->m_Price;
        const QPoint from(price.width() / 4, price.height() / 3),
            to(price.width() * 3 / 4, price.height() / 2);
        QTest::mousePress(&price, Qt::LeftButton, {}, from);
        QTest::mouseMove(&price, (from + to) / 2);
        QTest::mouseMove(&price, to);
        QTest::mouseRelease(&price, Qt::LeftButton, {}, to);
        platform::gui::PumpPending();
        ASSERT_EQ(price.Shapes().size(), 1u);
        EXPECT_EQ(price.Shapes()[0]->GetKind(), vantrel::GShape::Line);
        // Time left to right: the first bar's date lies left of the last one's.
        plintar::PGraph* series = chart->GetMainPGraph();
        platform::OleDate last;
        series->GetLastDate(last);
        int y = 0;
        EXPECT_LT(price.ValueToPosition(series->GetFirstDate(), series->GetClose(0), y),
                  price.ValueToPosition(last, series->GetClose(series->GetSize() - 1), y));
        Shot(IsArabic(language) ? "chart-tools-ar.png" : "chart-tools-en.png");
    }
}

// Chart Params on a fresh data root: the chart's dialog lists the default databases.
TEST_F(SeedRootLoopback, ChartParamsListsTheDefaultDatabases) {
    auto* chart =
        dynamic_cast<GraphView2*>(m_docs->Charts()->OpenSymbolGraph("EGS48031C016", 5, 1, nullptr));
    ASSERT_NE(chart, nullptr);
    vantrel::DBsMan* man = m_app->ChartDatabases();
    ASSERT_NE(man, nullptr);
    ASSERT_FALSE(man->Dbs().empty());
    chart->ShowChartParams();
    auto* combo = qobject_cast<QComboBox*>(
        chart->GetChartParams().GetDlgItem(vantrel::res::IDC_CHART_PARAMS_DATABASE));
    ASSERT_NE(combo, nullptr);
    std::vector<std::string> listed;
    for (int i = 0; i < combo->count(); ++i)
        listed.push_back(combo->itemText(i).toStdString());
    std::vector<std::string> defined;
    for (const auto& def : man->Dbs())
        defined.push_back(def->m_Name);
    EXPECT_EQ(listed, defined);
    EXPECT_NE(std::find(listed.begin(), listed.end(), "Local"), listed.end());
    chart->GetChartParams().hide();
}

TEST_F(SeedRootLoopback, TheTradesActionOpensTheSeedsSymbolTradesLayout) {
    GridView* watch = test::GridViewTitled("Market Watch|");
    ASSERT_NE(watch, nullptr);
    TradesServices services(m_port->Session(), *m_docs);
    GridActionServices* before_services = GetGridActionServices();
    SetGridActionServices(&services);
    struct Restore {
        GridActionServices* s;
        ~Restore() { SetGridActionServices(s); }
    } restore{before_services};
    TMultiDocTemplate* data = m_docs->FindTemplateByDocName("Olbem");
    const int before = data->DocumentCount();
    watch->List().SetItemState(3, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
    watch->Actions().OnSymbolTrades();
    platform::gui::PumpPending();
    GridView* trades = test::GridViewTitled("All Trades of EGS60121C018");
    ASSERT_NE(trades, nullptr);
    EXPECT_EQ(data->DocumentCount(), before + 1);
    EXPECT_EQ(trades->Core().Definition().table, "SymbolTrade");
    // Its query runs once the loop takes the update the action posted.
    ASSERT_TRUE(Pump([&] { return trades->Core().IsOpen(); })) << trades->Core().QueryText();
    ASSERT_GE(trades->List().GetRowCount(), 1);
    EXPECT_EQ(test::GridCell(trades, 0, 0), "EGS60121C018");
    EXPECT_NE(test::GridCell(trades, 0, 2), "");
}

// The default workspace's windows have files of their own: Save Workspace takes it as it is,
// and reading the saved workspace brings the same windows back.
TEST_F(SeedRootLoopback, TheDefaultWorkspaceSavesAsItIsAndComesBack) {
    WorkspaceFile* ws = m_docs->Workspaces();
    std::vector<std::string> told;
    ws->GetServices().message = [&](const std::string& text, const std::string&, std::uint32_t) {
        told.push_back(text);
    };
    ws->GetServices().chooseFile = [](bool) { return std::string("c:\\Qeb\\mine.sto"); };
    EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_SAVE_ALL));
    EXPECT_EQ(told, std::vector<std::string>{});
    ASSERT_TRUE(std::filesystem::exists(platform::PathMap::Root() / "mine.sto"));

    for (platform::gui::MDIChildWnd* c : m_frame->MDIChildren())
        c->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(m_frame->MDIChildren().empty());
    EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_LOAD));
    EXPECT_EQ(told, std::vector<std::string>{});
    EXPECT_NE(test::GridViewTitled("Market Watch|"), nullptr);
    EXPECT_NE(test::GridViewTitled("Most Active|"), nullptr);
    EXPECT_EQ(m_docs->FindTemplateByDocName("TgrView")->DocumentCount(), 1);
    EXPECT_EQ(m_frame->MDIChildren().size(), 3u);
}

} // namespace
} // namespace olbem
