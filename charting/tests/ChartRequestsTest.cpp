/*
 * Sends chart requests through a real view and checks the sources, series and panes they leave
 * behind. Text requests hand a source to the view, which feeds the price and volume series while
 * the tests advance a loop by hand. Database requests run without a database, so they set up
 * titles, units and queries but deliver no points. Messages posted to a pane or the view arrive
 * only when the tests pump them, and several checks depend on looking before or after that.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QTimer>

#include <QApplication>

#include <filesystem>
#include <string>
#include <vector>

#include "charting/ChartMessages.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/XList.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/core/EventLoop.h"
#include "platform/gui/TestSupport.h"
#include "series/DataPoint.h"
#include "series/DbSource.h"
#include "series/FileSource.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// The fixture has the same name as the class it tests, so within this namespace the library's
// class must be written vantrel::ChartRequests.
class ChartRequests : public WithLibraryResources<> {
protected:
    void SetUp() override {
        // A failed ASSERT in the base returns only from the base's SetUp. The wrapper makes this
        // one stop too, before a view is built without its resources.
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        // The loop is made current before the view exists and is taken away only after the view is
        // gone.
        platform::EventLoop::SetCurrent(&loop);
        view = MakeChartView();
        // Delivers what building the view left queued, so each test starts from a settled view.
        PumpPending();
    }
    void TearDown() override {
        // The view goes first, while the loop is still current and the screen still fixed.
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
        WithLibraryResources::TearDown();
    }
    // Clipboard text as the paste command hands it over: date, close and volume fields.
    static plintar::FileSource* TextSource() {
        // Columns count from 0. The callers hand the pointer to DrawFile and do not delete it.
        auto* s = new plintar::FileSource;
        s->MapCol(plintar::ItemStamp, 0);
        s->MapCol(plintar::ItemPrice, 1);
        s->MapCol(plintar::ItemVolume, 2);
        return s;
    }
    // Three daily rows under a header, in the column order that TextSource maps.
    static plintar::SourceFile* Text() {
        return new plintar::MemorySourceFile("Date,Close,Volume\n2024-05-13,10,100\n"
                                             "2024-05-14,11,150\n2024-05-15,10.5,120\n");
    }
    // Declared before the view, so that it is destroyed after it. The tests move its time
    // themselves with Advance.
    platform::ManualLoop loop;
    std::unique_ptr<GraphView> view;
};

// Pasted text maps its columns from its header, in either language and any order, or by the
// usual order without one; text with nothing to chart is refused and said so.
TEST_F(ChartRequests, PastedTextMapsItsColumnsFromItsHeaderOrTheUsualOrder) {
    // The same 300 rows are built with a header and without one. Within a row open, high, low and
    // close all differ, so a swapped column would show in the values.
    std::string days = "Date,Open,High,Low,Close,Volume\n";
    std::string bare;
    platform::OleDate day(2023, 1, 2);
    for (int i = 0; i < 300; ++i, day = day + platform::OleDateSpan(1.0)) {
        const std::string line = day.Format("%Y-%m-%d") + "," + std::to_string(10 + i % 7) + "," +
                                 std::to_string(12 + i % 7) + "," + std::to_string(9 + i % 7) +
                                 "," + std::to_string(11 + i % 7) + "," + std::to_string(1000 + i) +
                                 "\n";
        days += line;
        bare += line;
    }
    // The return value says whether there was something to chart; the last argument names the
    // text.
    ASSERT_TRUE(view->TextImport().Draw(days, "", "Clipboard"));
    ASSERT_EQ(view->Sources().size(), 1u);
    const plintar::Source* s = view->Sources().front();
    EXPECT_EQ(s->GetColumn(plintar::ItemStamp), 0);
    EXPECT_EQ(s->GetColumn(plintar::ItemOpen), 1);
    EXPECT_EQ(s->GetColumn(plintar::ItemHigh), 2);
    EXPECT_EQ(s->GetColumn(plintar::ItemLow), 3);
    EXPECT_EQ(s->GetColumn(plintar::ItemPrice), 4);
    EXPECT_EQ(s->GetColumn(plintar::ItemVolume), 5);
    // Points arrive as the loop advances. The wait ends once all 300 are there, and after 400
    // turns at the latest, so missing points fail the check below instead of hanging the test.
    for (int i = 0; i < 400 && view->GetMainPGraph()->GetSize() < 300; ++i)
        loop.Advance(10);
    EXPECT_EQ(view->GetMainPGraph()->GetSize(), 300);
    // The last row has i = 299, and 299 % 7 is 5, so its close is 16.
    EXPECT_EQ(view->GetMainPGraph()->GetClose(299), 11 + 299 % 7);
    EXPECT_EQ(view->m_Volume.GetMainPGraph()->GetSize(), 300);

    // A column of -1 is one the text does not have. Text without a header gets one put in front,
    // so the 300 bare rows come back as 301 lines and the two short rows as three. The rows also
    // vary the separator, tabs in the Arabic one and commas elsewhere, and put spaces and capitals
    // into the names.
    const struct {
        const char* what;
        std::string text;
        int stamp, price, volume, high;
        std::size_t lines; // the text handed on, a header first
    } cases[] = {
        {"no header: the usual order, nothing lost", bare, 0, 4, 5, 2, 301},
        {"Arabic names, another order",
         "\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82\t"
         "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xAE\n10\t2024-05-13\n",
         1, 0, -1, -1, 2},
        {"a time column is passed over", " DATE , Time ,Close\n2024-05-13,10:00,10\n", 0, 2, -1, -1,
         2},
        {"two fields without a header", "2024-05-13,10\n2024-05-14,11\n", 0, 1, -1, -1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        plintar::FileSource source;
        // MapColumns sets the columns on the source it is given and returns the text to read, or
        // nothing when it refuses. It needs no view.
        const std::optional<std::string> text = ChartTextImport::MapColumns(source, c.text);
        ASSERT_TRUE(text);
        EXPECT_EQ(source.GetColumn(plintar::ItemStamp), c.stamp);
        EXPECT_EQ(source.GetColumn(plintar::ItemPrice), c.price);
        EXPECT_EQ(source.GetColumn(plintar::ItemVolume), c.volume);
        EXPECT_EQ(source.GetColumn(plintar::ItemHigh), c.high);
        EXPECT_EQ(std::size_t(std::count(text->begin(), text->end(), '\n')), c.lines);
    }
    // The last text has a date and an open but no close, which is not enough for a chart.
    for (const char* nothing : {"", "Name,Sector\nBank,1\n", "hello world\n", "Date,Open\n1,2\n"}) {
        SCOPED_TRACE(nothing);
        plintar::FileSource source;
        EXPECT_FALSE(ChartTextImport::MapColumns(source, nothing));
    }
    // Refused on the view: said so, and no source or series is left behind.
    auto empty = std::make_unique<GraphView>();
    empty->Create(nullptr, QRect(0, 0, 300, 200), 1);
    std::string said;
    // Queued before the call because the message box blocks it. The timer fires inside the box's
    // own event loop, notes the title and closes the box, and only then can Draw return.
    QTimer::singleShot(0, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            said = box->windowTitle().toStdString();
            box->close();
        }
    });
    EXPECT_FALSE(empty->TextImport().Draw("Name,Sector\nBank,1\n", "", "Clipboard"));
    EXPECT_EQ(said, "Clipboard");
    EXPECT_TRUE(empty->Sources().empty());
    // The pane must still be without a graph, so a refusal comes before any series is shown.
    EXPECT_EQ(empty->m_Price.GraphCount(), 0);
}

TEST_F(ChartRequests, TextIntoAnEmptyViewFeedsBothPanesAndASecondOneOverlays) {
    plintar::FileSource* first = TextSource();
    // The last argument is the title. It is empty here, so the series and the pane take the
    // source's name, Clipboard.
    ASSERT_EQ(view->Requests().DrawFile(first, Text(), "Clipboard", ""), 1);
    plintar::PGraph* price = view->GetMainPGraph();
    plintar::PGraph* volume = view->m_Volume.GetMainPGraph();
    ASSERT_TRUE(price && volume);
    EXPECT_EQ(view->Sources(), (std::vector<plintar::Source*>{first}));
    EXPECT_EQ(view->m_Price.GetTitle(), "Clipboard");
    EXPECT_EQ(price->GetTitle(), "Clipboard");
    EXPECT_EQ(volume->GetTitle(), "Volume of Clipboard");
    // One source feeds both series, which differ in the kind of value they take as their close.
    EXPECT_EQ(price->GetCloseType(), 2);
    EXPECT_EQ(volume->GetCloseType(), 0);
    EXPECT_EQ(price->GetTimeUnit(), plintar::UnitDays);
    EXPECT_EQ(price->GetUnits(), 1);
    EXPECT_EQ(price->GetType(), 7u);
    EXPECT_EQ(first->GetName(), "Clipboard");
    EXPECT_EQ(first->GetSendRate(), 10);
    // Ten turns are plenty for three rows; the header must not count as a point.
    for (int i = 0; i < 10; ++i)
        loop.Advance(10);
    EXPECT_EQ(price->GetSize(), 3);
    EXPECT_EQ(volume->GetSize(), 3);
    EXPECT_EQ(view->m_PointCount, 3);

    // Kept to show that the second text leaves this very graph in place, not merely an equal
    // number of graphs.
    GGraph* volumeGraph = view->m_Volume.GetMainGGraph();
    plintar::FileSource* second = TextSource();
    // With a main series already shown, the text becomes an overlay on the price pane. This time a
    // title is given, and it wins over the name other.csv.
    view->Requests().DrawFile(second, Text(), "other.csv", "Other");
    ASSERT_EQ(view->m_Price.GraphCount(), 2);
    GGraph* overlay = view->m_Price.Graphs()[1];
    EXPECT_EQ(overlay->GetPGraph()->GetTitle(), "Other");
    // The overlay takes its start from the main graph, so that both are laid out from the same
    // point in time.
    EXPECT_EQ(overlay->GetStartGraph().Value(),
              view->m_Price.GetMainGGraph()->GetStartGraph().Value());
    EXPECT_EQ(view->m_Price.GetTitle(), "Clipboard");
    EXPECT_EQ(view->m_Volume.GraphCount(), 1);
    EXPECT_EQ(view->m_Volume.GetMainGGraph(), volumeGraph);
    EXPECT_EQ(volume->GetTitle(), "Volume of Clipboard");
    EXPECT_EQ(view->Sources().size(), 2u);
}

TEST_F(ChartRequests, PastedChartWithTwoIndicatorPanesInBothDirections) {
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir);
        GraphView chart;
        // The direction is set on this view alone and not on the application, so nothing has to be
        // restored afterwards.
        chart.setLayoutDirection(dir);
        chart.Create(nullptr, QRect(0, 0, 700, 500), 1);
        chart.OnInitialUpdate();
        chart.resize(700, 500);
        std::string text = "Date,Close,Volume\n";
        // Two rows a day, at 10:00 and 15:00: i / 2 runs from 0 to 19, so the days go from the
        // 10th to the 29th. The closes jump about between 20 and 30, which gives the line a shape
        // to look at.
        for (int i = 0; i < 40; ++i)
            text += "2024-05-" + std::to_string(10 + i / 2) + (i % 2 ? " 15:00" : " 10:00") + "," +
                    std::to_string(20 + (i * 7) % 11) + "," + std::to_string(100 + 13 * i) + "\n";
        chart.Requests().DrawFile(TextSource(), new plintar::MemorySourceFile(text), "Clipboard",
                                  "");
        for (int i = 0; i < 60; ++i)
            loop.Advance(10);
        // Each message adds one indicator pane below the chart's own, and the pump afterwards lets
        // the new layout settle before the picture is taken.
        chart.SendMessage(CM_NEWIND);
        chart.SendMessage(CM_NEWIND);
        PumpPending();
        const QImage image = GrabWindow(&chart);
        EXPECT_GT(chart.GetMainPGraph()->GetSize(), 10);
        // The price pane's plot shows its series' colour somewhere along its middle row.
        bool drawn = false;
        // The picture is of the whole chart, so the pane's corner is mapped into the chart's
        // coordinates.
        const QRect plot(chart.m_Price.mapTo(&chart, QPoint(0, 0)), chart.m_Price.size());
        // The search goes column by column, keeps off the pane's edges and stops at the first
        // pixel in the series' colour.
        for (int x = plot.left() + 70; x < plot.right() && !drawn; ++x)
            for (int y = plot.top() + 20; y < plot.bottom() - 40 && !drawn; ++y)
                drawn = PixelAt(image, x, y) == chart.m_Price.GetMainGGraph()->GetColor();
        EXPECT_TRUE(drawn);
        // The picture is saved to be looked at; no check compares it.
        GrabToPng(&chart, dir == Qt::RightToLeft ? "charting-png/chart-pasted-ar.png"
                                                 : "charting-png/chart-pasted-en.png");
    }
}

TEST_F(ChartRequests, BestPriceLevelWaitsForADatabase) {
    // Bid 0 asks for the best ask and 1 for the best bid, each with its own price column. An id
    // that is not wholly a number becomes 0 in the query: it is neither copied in as text nor cut
    // down to its leading 77. The space after each number makes sure it is matched to its end.
    const struct {
        const char* id;
        int bid;
        const char* title;
        int column;
        const char* number;
    } cases[] = {{"1010", 0, "Best Ask", 2, "= 1010 "},
                 {"77; drop table x", 1, "Best Bid", 1, "= 0 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Both cases run on the same view, so each must add one source to those already there, and
        // the newest is the last.
        const std::size_t before = view->Sources().size();
        view->Requests().BestPriceGraph(c.id, c.bid);
        ASSERT_EQ(view->Sources().size(), before + 1);
        auto* source = dynamic_cast<plintar::DbSource*>(view->Sources().back());
        ASSERT_TRUE(source);
        EXPECT_EQ(source->GetColumn(1), c.column);
        EXPECT_EQ(source->GetColumn(11), 0);
        EXPECT_NE(source->GetQuery().find(std::string("cmpny_number ") + c.number),
                  std::string::npos)
            << source->GetQuery();
        EXPECT_EQ(source->GetSendRate(), 100);
        EXPECT_FALSE(source->HasRefreshTimer()); // no database: never started
        GGraph* level = view->m_Price.Graphs().back();
        EXPECT_EQ(level->GetPGraph()->GetTitle(), c.title);
    }
}

TEST_F(ChartRequests, ADatabaseRequestWithoutADatabaseShowsTitlesAndStaysIdle) {
    CompanyParams c;
    c.m_StockId = "4242";
    c.m_Portfolio = 1;
    c.m_CompanyName = "Harbour Mills";
    c.m_Database = "Quotes";
    c.m_Intraday = 1;
    c.m_Frequency = 1;
    c.m_Units = 5;
    // Init takes the whole set at once, copies it into the view's dialog and sets up the series
    // from it.
    view->Requests().Init(c);
    EXPECT_EQ(static_cast<CompanyParams&>(view->GetChartParams()), c);
    EXPECT_EQ(view->m_StockId, "4242");
    EXPECT_EQ(view->SendMessage(CM_QUERY, 0), 1);
    ASSERT_EQ(view->Sources().size(), 1u);
    plintar::Source* source = view->Sources().front();
    EXPECT_EQ(source->GetName(), "Quotes");
    EXPECT_EQ(source->GetRefreshRate(), 15000);
    // The source is listed and carries the database's name, but without a database it is not bound
    // to a series.
    EXPECT_EQ(source->GetBound(), nullptr);
    plintar::PGraph* price = view->GetMainPGraph();
    ASSERT_TRUE(price);
    EXPECT_EQ(price->GetTitle(), "Harbour Mills");
    // The time unit is the frequency plus two, so 1 becomes 3; the five units pass through
    // unchanged.
    EXPECT_EQ(price->GetTimeUnit(), 3);
    EXPECT_EQ(price->GetUnits(), 5);
    EXPECT_EQ(view->m_Price.GetTitle(), "Harbour Mills");
    EXPECT_EQ(view->m_Volume.GetMainPGraph()->GetTitle(), "Volume of Harbour Mills");
    // 30 December 1899 is day zero of an OLE date, so this start is a bare time of day: 8:55 is
    // 535 of 1440 minutes, about 0.37.
    EXPECT_EQ(view->m_Price.GetMainGGraph()->GetStartGraph().Value(),
              platform::OleDate(1899, 12, 30, 8, 55, 0).Value());
    EXPECT_EQ(view->m_Price.GetMainGGraph()->GetStyle(), GGraph::Candle);
}

TEST_F(ChartRequests, ZoomStepsToFinerUnitsAndInitPrefillsTheDialog) {
    CompanyParams p;
    // One set goes through all the rows, each starting where the last one ended. From the default
    // frequency 3 it steps to 2, then to 1 with ten units, and from there only the units can
    // shrink.
    const struct {
        int frequency;
        unsigned units;
        int intraday;
        const char* database;
    } steps[] = {{2, 1, 1, "spanish"}, {1, 10, 1, "spanish"}, {1, 1, 1, "spanish"}};
    for (const auto& s : steps) {
        vantrel::ChartRequests::Zoom(p);
        EXPECT_EQ(p.m_Frequency, s.frequency);
        EXPECT_EQ(p.m_Units, s.units);
        EXPECT_EQ(p.m_Intraday, s.intraday);
        EXPECT_EQ(p.m_Database, s.database);
        EXPECT_EQ(p.m_UseDate, 1);
    }
    CompanyParams weekly;
    weekly.m_Frequency = 5;
    // Set to 0 so that the 1 expected below must come from Zoom.
    weekly.m_Bar = 0;
    vantrel::ChartRequests::Zoom(weekly);
    EXPECT_EQ(weekly.m_Frequency, 4);
    EXPECT_EQ(weekly.m_Bar, 1);
    // The result is still coarser than intraday, so the database differs from the one in the steps
    // above.
    EXPECT_EQ(weekly.m_Database, "yahoo");

    // This form of Init only fills in and opens the dialog for the user. The flag 1 preselects an
    // intraday frequency, while 0 goes back to frequency 3 with a fixed start date.
    view->Requests().Init("5050", 1);
    Company& d = view->GetChartParams();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.GetDlgItemText(res::IDC_CHART_PARAMS_STOCK_ID), "5050");
    EXPECT_EQ(d.IsDlgButtonChecked(Company::kFrequencyIds[1]), 1);
    // The dialog is still open from the call before, and its controls must take the new values all
    // the same.
    view->Requests().Init("6060", 0);
    EXPECT_EQ(d.m_Frequency, 3);
    EXPECT_EQ(d.GetDlgItemText(res::IDC_CHART_PARAMS_START_DATE), "1/1/2000");
}

TEST_F(ChartRequests, ADatabaseSeriesForAPaneOrTheViewFromACompanyRow) {
    // A series of the dialog's set: titled, bars, daily units, watching an idle source.
    CompanyParams c;
    c.m_Database = "Quotes";
    c.m_CompanyName = "Harbour Mills";
    c.m_Bar = 1;
    // The series is made but not shown, so the test deletes it below; its source stays in the
    // view's list.
    plintar::PGraph* made = view->Requests().MakePGraph(c);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetTitle(), "Harbour Mills");
    EXPECT_EQ(made->GetType(), plintar::PointDatedBar);
    EXPECT_EQ(made->GetTimeUnit(), plintar::UnitDays);
    ASSERT_EQ(view->Sources().size(), 1u);
    EXPECT_EQ(view->Sources().back()->GetName(), "Quotes"); // its database
    EXPECT_EQ(view->Sources().back()->GetBound(), nullptr);
    delete made;

    // Rows of the company list: symbol, name, id, sector.
    Company& d = view->GetChartParams();
    XList* list = d.GetCompanyList();
    ASSERT_TRUE(list);
    // The columns must exist before the cells of the rows can be filled.
    for (int col = 0; col < 4; ++col)
        list->InsertColumn(col, {});
    for (const auto& row : {std::vector<std::string>{"HMIL", "Harbour Mills", "1010", "Food"},
                            std::vector<std::string>{"DUNE", "Dune Glass", "2020", "Glass"}}) {
        // InsertItem fills only the first column and returns the row's index, which the other
        // cells need.
        const int at = list->InsertItem(list->GetItemCount(), row[0]);
        for (int col = 1; col < 4; ++col)
            list->SetItemText(at, col, row[col]);
    }

    // Without a pane waiting, the row becomes the view's request.
    view->SendMessage(CM_COMPANYOK, 1);
    // The message's first argument is the row in the list, so 1 picks Dune Glass, and its id
    // column becomes the stock.
    EXPECT_EQ(view->m_StockId, "2020");
    ASSERT_TRUE(view->GetMainPGraph());
    EXPECT_EQ(view->GetMainPGraph()->GetTitle(), "Dune Glass");
    // Taken after the view's own request, so that the counts below show only what the later
    // messages add.
    const std::size_t sources = view->Sources().size();

    // A pane waiting for a comparison gets the series posted; the view shows nothing new.
    plintar::PGraph* main = view->GetMainPGraph();
    // The pane travels as a pointer in the message and is remembered until the next company is
    // chosen.
    view->SendMessage(CM_MAKEGRAPH, 0, reinterpret_cast<LPARAM>(&view->m_Price));
    view->SendMessage(CM_COMPANYOK, 0);
    EXPECT_EQ(view->GetMainPGraph(), main);
    // Still one graph, because the series has been posted to the pane but not yet delivered.
    EXPECT_EQ(view->m_Price.GraphCount(), 1);
    EXPECT_EQ(view->Sources().size(), sources + 1);
    EXPECT_EQ(d.m_StockId, "1010");
    PumpPending(); // the pane takes it over

    // A row the list does not hold, and a waiting pane closed before the answer, do nothing.
    view->SendMessage(CM_COMPANYOK, 7);
    // The answer to CM_NEWIND is the new pane itself, passed as a number.
    XInd* ind = reinterpret_cast<XInd*>(view->SendMessage(CM_NEWIND));
    view->SendMessage(CM_MAKEGRAPH, 0, reinterpret_cast<LPARAM>(ind));
    // Closing must also make the view forget that this pane was waiting, or the next answer would
    // be sent to a pane that is gone.
    view->OnXWndClose(ind);
    PumpPending();
    view->SendMessage(CM_COMPANYOK, 0);
    // One source came from the comparison and one from this last message, so row 7 added none.
    EXPECT_EQ(view->Sources().size(), sources + 2); // the request went to the view instead
}

TEST_F(ChartRequests, TheZoomRequestOfARectangleTakesTheDatesUnderItsEdges) {
    plintar::PGraph* s = DailyBars({{1, 2, 1, 2, 10},
                                    {2, 3, 1, 2, 10},
                                    {2, 3, 1, 2, 10},
                                    {2, 3, 1, 2, 10},
                                    {2, 3, 1, 2, 10},
                                    {2, 3, 1, 2, 10}});
    // The request copies its database group, symbol and stock from the main series, so the series
    // needs an identity first.
    s->SetID("Quotes", "HMIL", 1010);
    EXPECT_FALSE(view->Requests().ZoomRequest(2, PaneRect{70, 10, 80, 50})); // no main series yet
    view->ShowPGraph(s);
    // Sets the horizontal scale, at which edges 30 pixels apart must fall on different days for
    // the last date check to hold.
    view->Zoom().SetHRez(10);
    PumpPending();
    EXPECT_FALSE(view->Requests().ZoomRequest(1, PaneRect{70, 10, 80, 50})); // only with flag 2
    // The plot starts after the margin, so the rectangle's edges are counted from there.
    int margin = 0, bottom = 0;
    view->m_Price.GetMargins(margin, bottom);
    const auto c = view->Requests().ZoomRequest(2, PaneRect{margin + 15, 10, margin + 45, 50});
    ASSERT_TRUE(c);
    EXPECT_EQ(c->m_StockId, "1010");
    EXPECT_EQ(c->m_Symbol, "HMIL");
    EXPECT_EQ(c->m_Database, "spanish"); // a day zoomed in is hours
    EXPECT_EQ(c->m_Frequency, 2);
    EXPECT_EQ(c->m_UseDate, 1);
    double value = 0;
    // PositionToValue returns the date and writes the price into its last argument, which is not
    // needed here. The request writes its dates with the day first.
    EXPECT_EQ(c->m_StartDate,
              view->m_Price.PositionToValue(margin + 15, 10, value).Format("%d/%m/%Y"));
    EXPECT_EQ(c->m_EndDate,
              view->m_Price.PositionToValue(margin + 45, 10, value).Format("%d/%m/%Y"));
    EXPECT_NE(c->m_StartDate, c->m_EndDate);
    // Without a database manager the message prepares nothing and changes nothing.
    const std::size_t sources = view->Sources().size();
    // The message carries only the rectangle's address, and SendMessage returns after it has been
    // handled, so a local is enough.
    PaneRect r{margin + 15, 10, margin + 45, 50};
    view->SendMessage(CM_NEWGRAPH, 2, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(view->Sources().size(), sources);
}

} // namespace
