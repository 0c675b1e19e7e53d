#include "charting/GraphView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <tuple>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <map>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GPropertySheet.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/InkColumnsTestSupport.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"
#include "series/Source.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

using Sent = std::tuple<std::uint32_t, WPARAM, LPARAM>;

// The application's main window as the workstation's answers: 0 to both chart messages,
// unless a test sets another registration answer.
class MainStub : public Window {
public:
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == res::WmChartRegister || msg == res::WmChartShowInfo || msg == CM_STATUS)
            sent.emplace_back(msg, w, l);
        if (msg == res::WmChartRegister && w == static_cast<WPARAM>(-1))
            return slot;
        if (msg == res::WmChartShowInfo)
            return showInfo;
        return 0;
    }
    std::vector<Sent> sent;
    LRESULT slot = 0;
    LRESULT showInfo = 0;
};

class ChartView : public WithLibraryResources<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        mainStub = std::make_unique<MainStub>();
        SetMainWindow(mainStub.get());
    }
    void TearDown() override {
        SetMainWindow(nullptr);
        WithLibraryResources::TearDown();
    }
    std::unique_ptr<GraphView> MakeView(int w = 800, int h = 600,
                                        Qt::LayoutDirection dir = Qt::LeftToRight) {
        auto view = std::make_unique<GraphView>();
        view->setLayoutDirection(dir);
        EXPECT_TRUE(view->Create(nullptr, QRect(0, 0, w, h), 59648));
        view->OnInitialUpdate();
        view->resize(w, h);
        PumpPending();
        return view;
    }
    static XInd* AddInd(GraphView& view) {
        return reinterpret_cast<XInd*>(view.SendMessage(CM_NEWIND));
    }
    static int Bottom(const QWidget* w) { return w->geometry().y() + w->geometry().height(); }
    std::unique_ptr<MainStub> mainStub;
};

TEST_F(ChartView, RegistersWithTheMainWindowAndUnregistersOnlyWhenGivenASlot) {
    const struct {
        LRESULT answer;
        int slot;
    } cases[] = {{0, 0}, {3, 3}, {-1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        mainStub->sent.clear();
        mainStub->slot = c.answer;
        auto view = MakeView();
        const auto frame = reinterpret_cast<LPARAM>(&view->m_FrameRect);
        std::vector<Sent> expected{{res::WmChartShowInfo, 0, 0},
                                   {res::WmChartRegister, static_cast<WPARAM>(-1), frame}};
        if (c.slot >= 0)
            expected.emplace_back(res::WmChartRegister, c.slot,
                                  reinterpret_cast<LPARAM>(view.get()));
        EXPECT_EQ(mainStub->sent, expected);
        EXPECT_EQ(view->RegSlot(), c.slot);
        EXPECT_FALSE(
            view->GetInfo().isVisible()); // the main window answered 0 to res::WmChartShowInfo
        mainStub->sent.clear();
        view.reset();
        if (c.slot >= 0)
            EXPECT_EQ(mainStub->sent, (std::vector<Sent>{{res::WmChartRegister, c.slot, 0}}));
        else
            EXPECT_TRUE(mainStub->sent.empty());
    }
}

TEST_F(ChartView, AnswersThePanesMessages) {
    auto view = MakeView();
    // Both panes' axes registered (the volume pane has a Y axis only); the price pane's X
    // axis is the view's.
    EXPECT_EQ(view->Axes().size(), 3u);
    GAxis* x = view->m_Price.GetXAxis();
    ASSERT_TRUE(x);
    EXPECT_EQ(view->SendMessage(CM_GETXAXIS), reinterpret_cast<LRESULT>(x));
    XInd* ind = AddInd(*view);
    EXPECT_EQ(ind->GetXAxis(), x);
    // Graph ids count from 1.
    EXPECT_EQ(view->SendMessage(CM_NEWGID), 1);
    EXPECT_EQ(view->SendMessage(CM_NEWGID), 2);
    // A graph is found in the price pane or an indicator pane other than the asking one,
    // never in the volume pane.
    plintar::PGraph* s = Closes({1, 2, 3});
    view->ShowPGraph(s);
    const int gid = s->GetGid();
    GGraph* main = view->m_Price.GetMainGGraph();
    EXPECT_EQ(view->SendMessage(CM_FINDGRAPH, gid, reinterpret_cast<LPARAM>(ind)),
              reinterpret_cast<LRESULT>(main));
    EXPECT_EQ(view->SendMessage(CM_FINDGRAPH, gid, reinterpret_cast<LPARAM>(&view->m_Price)), 0);
    EXPECT_EQ(view->SendMessage(CM_FINDGRAPH, gid + 100, 0), 0);
    // Sources: owned once, numbered from the graph ids, found by their id.
    auto* source = new plintar::Source;
    view->SendMessage(CM_NEWSOURCE, 0, reinterpret_cast<LPARAM>(source));
    view->SendMessage(CM_NEWSOURCE, 0, reinterpret_cast<LPARAM>(source));
    EXPECT_EQ(view->Sources().size(), 1u);
    EXPECT_EQ(view->SendMessage(CM_FINDSOURCE, source->GetID(), 0),
              reinterpret_cast<LRESULT>(source));
    EXPECT_EQ(view->SendMessage(CM_FINDSOURCE, source->GetID() + 1, 0), 0);
    // The portfolio flag answers only query 0.
    view->m_Portfolio = 1;
    EXPECT_EQ(view->SendMessage(CM_QUERY, 0), 1);
    EXPECT_EQ(view->SendMessage(CM_QUERY, 1), 0);
    // The panes' Show command reaches the view and stops there.
    EXPECT_NE(view->SendMessage(WM_COMMAND, res::ID_SHOW), 0);
    EXPECT_EQ(view->SendMessage(CM_CONTEXT, 0, 0), 0);
}

TEST_F(ChartView, IndicatorPanesStackFromTheTopAndClosingOneClosesTheGap) {
    auto view = MakeView(800, 600);
    XInd* first = AddInd(*view);
    XInd* second = AddInd(*view);
    // The newest pane is the topmost; the price pane starts where the indicators end and the
    // volume pane sits above the bottom bar.
    ASSERT_EQ(view->Inds().front(), second);
    view->Redisplay(0, 800, 600);
    const int top = second->geometry().y();
    EXPECT_EQ(top, -kFrameWidth);
    EXPECT_EQ(first->geometry().y(), Bottom(second) - kFrameWidth);
    EXPECT_EQ(view->m_Price.geometry().y(), Bottom(first) - kFrameWidth);
    // The price pane covers the volume pane's caption, never its plot.
    const int volumeClient = view->m_Volume.mapTo(view.get(), view->m_Volume.ClientOrigin()).y();
    EXPECT_GT(Bottom(&view->m_Price), view->m_Volume.geometry().y());
    EXPECT_LE(Bottom(&view->m_Price) - kFrameWidth, volumeClient);
    EXPECT_LE(Bottom(&view->m_Volume), 600 - 16 + 2 * kFrameWidth);

    // Three panes, the middle one closed: its axis goes, the others close up.
    XInd* third = AddInd(*view);
    view->Redisplay(0, 800, 600);
    GAxis* middleAxis = second->GetYAxis();
    ASSERT_NE(std::find(view->Axes().begin(), view->Axes().end(), middleAxis), view->Axes().end());
    const std::size_t axes = view->Axes().size();
    QPointer<XInd> closed(second);
    second->SendMessage(WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_EQ(view->Inds(), (std::list<XInd*>{third, first}));
    EXPECT_EQ(view->Axes().size(), axes - 1);
    EXPECT_EQ(std::find(view->Axes().begin(), view->Axes().end(), middleAxis), view->Axes().end());
    EXPECT_EQ(first->geometry().y(), Bottom(third) - kFrameWidth);
    EXPECT_EQ(view->m_Price.geometry().y(), Bottom(first) - kFrameWidth);
    // The price pane cannot be closed.
    view->m_Price.SendMessage(WM_CLOSE);
    EXPECT_TRUE(view->m_Price.isVisible());
}

TEST_F(ChartView, DraggingALowerEdgeResizesTheNeighbourBelow) {
    auto view = MakeView(800, 600);
    XInd* ind = AddInd(*view);
    view->Redisplay(0, 800, 600);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    // The price pane's edge dragged up 50: the volume pane takes what is left above the bar.
    view->m_Price.resize(view->m_Price.width(), view->m_Price.height() - 50);
    view->OnVSize(0, reinterpret_cast<LPARAM>(&view->m_Price));
    EXPECT_EQ(view->m_Volume.m_Place.height, 600 - Bottom(&view->m_Price) - frame - 17);
    // The indicator's edge dragged down 30: the price pane starts at it and shrinks by it.
    const int priceBottom = Bottom(&view->m_Price);
    ind->resize(ind->width(), ind->height() + 30);
    const int dragged = Bottom(ind);
    view->OnVSize(0, reinterpret_cast<LPARAM>(ind));
    EXPECT_EQ(view->m_Price.m_Place.height, priceBottom - dragged + frame + 1);
    EXPECT_EQ(view->m_Price.geometry().y(), dragged - kFrameWidth);
}

TEST_F(ChartView, FirstSeriesStartsIntradayGraphsAtTheReferenceTimeAndALaterOneKeepsThem) {
    auto view = MakeView();
    plintar::PGraph* ticks = Closes({5, 6, 7, 8});
    EXPECT_EQ(view->ShowPGraph(ticks), 1);
    GGraph* price = view->m_Price.GetMainGGraph();
    GGraph* volume = view->m_Volume.GetMainGGraph();
    ASSERT_TRUE(price && volume);
    const platform::OleDate start(1899, 12, 30, 11, 20, 0);
    EXPECT_EQ(price->GetStartGraph().Value(), start.Value());
    EXPECT_EQ(volume->GetStartGraph().Value(), start.Value());
    EXPECT_EQ(price->GetStyle(), GGraph::Candle);
    EXPECT_EQ(price->GetPGraph(), ticks);
    EXPECT_NE(ticks->GetGid(), 0);
    EXPECT_EQ(view->m_PointCount, 4);

    plintar::PGraph* days = DailyBars({{1, 2, 0.5, 1.5, 10}, {1.5, 3, 1, 2, 20}});
    view->ShowPGraph(days);
    EXPECT_EQ(view->m_Price.GetMainGGraph(), price);
    EXPECT_EQ(view->m_Volume.GetMainGGraph(), volume);
    EXPECT_EQ(price->GetPGraph(), days);
    EXPECT_EQ(volume->GetPGraph()->GetSize(), 2);
    EXPECT_EQ(view->m_PointCount, 2);
}

TEST_F(ChartView, ScrollingKeepsPixelsAndUnitsApart) {
    auto view = MakeView();
    view->m_PointCount = 100;
    view->GetBotLine().SetBarRange(0, 0, 100, true);
    QScrollBar* bar = view->GetBotLine().ScrollBar();
    ASSERT_TRUE(bar);
    const struct {
        const char* what;
        int hRez, shift;
        unsigned code, pos;
        int after;
    } cases[] = {
        {"line right at the end", 1, -100, SB_LINERIGHT, 0, -100},
        {"page right at the end, HRez 2", 2, -200, SB_PAGERIGHT, 0, -200},
        {"line right", 1, -10, SB_LINERIGHT, 0, -15},
        {"page left from -30", 1, -30, SB_PAGELEFT, 0, 0},
        {"page left from -120", 1, -120, SB_PAGELEFT, 0, -70},
        {"line left at 0", 1, 0, SB_LINELEFT, 0, 0},
        {"thumb at unit 20, HRez 3", 3, 0, SB_THUMBTRACK, 20, -60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        view->Zoom().SetHRez(c.hRez);
        view->m_XShift = c.shift;
        bar->setValue(-(c.shift / c.hRez));
        view->OnHScroll(c.code, c.pos);
        EXPECT_EQ(view->m_XShift, c.after);
        EXPECT_EQ(bar->value(), -(c.after / c.hRez));
        if (c.code == SB_THUMBTRACK) {
            EXPECT_EQ(view->m_Price.GetXShift(), c.after);
            EXPECT_EQ(view->m_Price.GetXAxis()->m_XShift, c.after);
        }
    }
    // Zooming in twice from 1: the range stays the point count.
    view->Zoom().SetHRez(1);
    view->m_XShift = 0;
    for (int i = 0; i < 2; ++i) {
        const int first = 0;
        view->Zoom().OnSetHrez(view->m_HRez + 1, &first);
    }
    EXPECT_EQ(view->m_HRez, 3);
    EXPECT_EQ(view->m_Price.GetHRez(), 3);
    EXPECT_EQ(bar->maximum(), 100);
    // A loaded offset re-applied stays where it was; a new resolution scrolls to its unit.
    view->m_XShift = -300;
    view->Zoom().Scroll();
    EXPECT_EQ(view->m_XShift, -300);
    EXPECT_EQ(bar->value(), 100);
    const int firstUnit = 40;
    view->SendMessage(0x61E, 4, reinterpret_cast<LPARAM>(&firstUnit));
    EXPECT_EQ(view->m_XShift, -160);
    EXPECT_EQ(view->m_Price.GetXShift(), -160);
    // The resolution stays what the archive can hold.
    view->Zoom().SetHRez(0);
    EXPECT_EQ(view->m_HRez, 1);
    view->Zoom().SetHRez(300);
    EXPECT_EQ(view->m_HRez, 255);
}

// The columns of the price pane's plot that carry the candles' colour.
static std::pair<int, int> CandleColumns(GraphView& view) {
    const QImage image = GrabWindow(&view);
    GGraph* g = view.m_Price.GetMainGGraph();
    const COLORREF colour = g ? g->GetColor() : 0;
    const QRect pane = view.m_Price.geometry();
    int yAxis = 0, xAxis = 0;
    view.m_Price.GetMargins(yAxis, xAxis);
    const QRect plot(QPoint(pane.x() + yAxis + 1, pane.y() + 2),
                     QPoint(pane.x() + pane.width() - 1, pane.y() + pane.height() - xAxis - 1));
    return InkColumns(image, plot,
                      [colour](QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)) == colour; });
}

// A chart opens ready to read: few bars widen to fill the pane, many keep their width with the
// newest at the right edge, at once for a series given to a sized view and again as points come.
TEST_F(ChartView, BarsFillThePaneWithTheNewestAtTheRight) {
    const struct {
        const char* what;
        int bars, hRez, wantHRez;
    } cases[] = {
        {"twenty days widen", 20, 5, 40},
        {"five days stop at the widest", 5, 5, 40},
        {"sixty days widen", 60, 5, 10},
        {"two thousand days keep their width, scrolled to the end", 2000, 5, 5},
        {"a chosen width is kept", 200, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = MakeView(700, 500);
        view->Zoom().SetHRez(c.hRez);
        std::vector<Bar> bars;
        for (int i = 0; i < c.bars; ++i)
            bars.push_back({10.0 + i % 7, 12.0 + i % 7, 9.0 + i % 5, 11.0 + i % 6, 100.0 + i});
        view->ShowPGraph(DailyBars(bars));
        PumpPending();
        const int plot = view->Zoom().PlotWidth();
        const int span = view->m_Price.GetSpan();
        EXPECT_EQ(view->m_HRez, std::min(c.wantHRez, std::max(c.hRez, plot / span)));
        EXPECT_EQ(view->GetBotLine().ScrollBar()->maximum(), span);
        const auto [first, last] = CandleColumns(*view);
        const QRect pane = view->m_Price.geometry();
        const int right = pane.x() + pane.width();
        if (view->m_HRez == 40) {
            EXPECT_GE(last - first, (span - 1) * 40 - 2);
            continue;
        }
        EXPECT_GE(last, right - 2 * view->m_HRez) << "the newest bar at the right edge";
        if (span * view->m_HRez >= plot)
            EXPECT_LE(first, right - plot + 2 * view->m_HRez) << "bars from the left edge";
        else
            EXPECT_GE(last - first, plot * 8 / 10);
        EXPECT_TRUE(view->Zoom().ShowsNewest());
    }
}

// The price axis fits the bars in sight, not the whole series.
TEST_F(ChartView, ThePriceAxisFitsTheBarsInSight) {
    auto view = MakeView(700, 500);
    view->Zoom().SetHRez(5);
    std::vector<Bar> bars;
    for (int i = 0; i < 1000; ++i)
        bars.push_back(i < 500 ? Bar{100, 110, 90, 100, 10} : Bar{10, 12, 9, 11, 10});
    view->ShowPGraph(DailyBars(bars));
    PumpPending();
    ASSERT_TRUE(view->Zoom().ShowsNewest());
    GAxis* y = view->m_Price.GetYAxis();
    ASSERT_NE(y, nullptr);
    const double p = std::pow(10.0, view->m_Price.GetMainGGraph()->GetExponent());
    EXPECT_LT(y->GetMaxVal() * p, 20.0);
    EXPECT_GT(y->GetMinVal() * p, 5.0);
}

// Points that come while the newest is in sight move the view along; scrolled back, it stays.
TEST_F(ChartView, NewPointsMoveTheViewAlongOnlyWhenItShowsTheNewest) {
    auto view = MakeView(700, 500);
    view->Zoom().SetHRez(5);
    std::vector<Bar> bars(400, Bar{10, 12, 9, 11, 100});
    plintar::PGraph* series = DailyBars(bars);
    view->ShowPGraph(series);
    PumpPending();
    const int shift = view->m_XShift;
    platform::OleDate day;
    series->GetLastDate(day);
    day = day + platform::OleDateSpan(1.0);
    for (int i = 0; i < 10; ++i, day = day + platform::OleDateSpan(1.0))
        series->AddPoint(11, day, 100, 10, 12, 9, 0);
    PumpPending();
    EXPECT_LT(view->m_XShift, shift);
    EXPECT_TRUE(view->Zoom().ShowsNewest());
    view->OnHScroll(SB_THUMBTRACK, 10);
    const int back = view->m_XShift;
    series->AddPoint(11, day, 100, 10, 12, 9, 0);
    PumpPending();
    EXPECT_EQ(view->m_XShift, back);
    EXPECT_FALSE(view->Zoom().ShowsNewest());
}

// The first points of a reply widen the bars; the rest narrow them again to the given width.
TEST_F(ChartView, ABurstOfPointsIsFittedAsAWhole) {
    auto view = MakeView(700, 500);
    view->Zoom().SetHRez(5);
    plintar::PGraph* series = DailyBars({{10, 12, 9, 11, 100}, {10, 12, 9, 11, 100}});
    view->ShowPGraph(series);
    PumpPending();
    EXPECT_EQ(view->m_HRez, 40);
    platform::OleDate day;
    series->GetLastDate(day);
    for (int i = 0; i < 300; ++i) {
        day = day + platform::OleDateSpan(1.0);
        series->AddPoint(11, day, 100, 10, 12, 9, 0);
    }
    PumpPending();
    EXPECT_EQ(view->m_HRez, 5);
    EXPECT_TRUE(view->Zoom().ShowsNewest());
    // Zoomed by the user: his width stays.
    view->Zoom().OnZoomIn();
    series->AddPoint(11, day + platform::OleDateSpan(1.0), 100, 10, 12, 9, 0);
    PumpPending();
    EXPECT_EQ(view->m_HRez, 6);
}

// The chart's own bar carries the drawing tools beside the zoom, each with its tip and a
// picture; a button picks the view's tool.
TEST_F(ChartView, TheBottomBarCarriesTheDrawingToolsWithTips) {
    auto view = MakeView(900, 400);
    QToolBar* bar = view->GetBotLine().ToolBar();
    ASSERT_NE(bar, nullptr);
    std::map<std::uint32_t, QAction*> buttons;
    for (QAction* a : bar->actions())
        if (a->property("qebCommandId").isValid())
            buttons[a->property("qebCommandId").toUInt()] = a;
    for (std::uint32_t id :
         {res::ID_NORMAL_CURSOR, res::ID_CROSS_HAIR, res::ID_TREND_LINE, res::ID_VERTICAL_LINE,
          res::ID_HORIZONTAL_LINE, res::ID_FIB, res::ID_TEXT, res::ID_ZOOM}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(buttons.count(id));
        EXPECT_FALSE(buttons[id]->toolTip().isEmpty());
        EXPECT_FALSE(buttons[id]->icon().isNull());
    }
    EXPECT_EQ(buttons[res::ID_TREND_LINE]->toolTip().toStdString(), "Trend Line");
    buttons[res::ID_TREND_LINE]->trigger();
    EXPECT_EQ(view->m_ToolId, res::ID_TREND_LINE);
    buttons[res::ID_FIB]->trigger();
    EXPECT_EQ(view->m_ToolId, res::ID_FIB);
    buttons[res::ID_NORMAL_CURSOR]->trigger();
    EXPECT_EQ(view->m_ToolId, 0);
    buttons[res::ID_CROSS_HAIR]->trigger();
    EXPECT_EQ(view->m_CrossHair, 1);
    // The scroll bar keeps most of the width.
    EXPECT_GT(view->GetBotLine().ScrollBar()->width(), 900 / 2);
}

// A double click on a pane's title strip shows the pane's properties; in its plot it does not.
TEST_F(ChartView, ADoubleClickOnAPanesTitleShowsItsProperties) {
    auto view = MakeView(700, 500);
    view->ShowPGraph(DailyBars({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 120}}));
    PumpPending();
    for (const bool onTitle : {true, false}) {
        SCOPED_TRACE(onTitle);
        std::string title;
        QTimer::singleShot(0, [&] {
            if (auto* sheet = qobject_cast<GPropertySheet*>(QApplication::activeModalWidget())) {
                title = sheet->windowTitle().toStdString();
                sheet->PressButton(IDCANCEL);
            }
        });
        const QPoint at = onTitle ? QPoint(view->m_Price.width() / 3, 8)
                                  : QPoint(view->m_Price.width() / 3, view->m_Price.height() / 2);
        QTest::mouseDClick(&view->m_Price, Qt::LeftButton, {}, at);
        PumpPending();
        EXPECT_EQ(title, onTitle ? "XWnd Properties" : "");
    }
}

// The Graph menu's Properties shows the graph's own sheet: its layout and its line.
TEST_F(ChartView, GraphPropertiesShowTheGraphsSheet) {
    auto view = MakeView(700, 500);
    view->ShowPGraph(DailyBars({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 120}}));
    PumpPending();
    GGraph* graph = view->m_Price.GetMainGGraph();
    ASSERT_NE(graph, nullptr);
    view->m_Price.SetCurrGraph(graph);
    std::string title;
    int pages = 0;
    QTimer::singleShot(0, [&] {
        if (auto* sheet = qobject_cast<GPropertySheet*>(QApplication::activeModalWidget())) {
            title = sheet->windowTitle().toStdString();
            pages = sheet->GetPageCount();
            sheet->PressButton(IDCANCEL);
        }
    });
    EXPECT_TRUE(view->m_Price.ExecuteCommand(res::ID_GRAPH_PROPERTIES));
    PumpPending();
    EXPECT_EQ(title, "Graph Properties");
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(view->m_Price.GetCurrGraph(), graph);
}

TEST_F(ChartView, PicturesInBothDirections) {
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir);
        auto view = MakeView(700, 500, dir);
        std::vector<Bar> bars;
        for (int i = 0; i < 60; ++i)
            bars.push_back({10.0 + i % 7, 12.0 + i % 7, 9.0 + i % 5, 11.0 + i % 6, 100.0 + 10 * i});
        view->ShowPGraph(DailyBars(bars));
        XInd* ind = AddInd(*view);
        ind->SetTitle("Ind");
        PumpPending();
        const QImage image = GrabWindow(view.get());
        // The indicator pane's band at the top, the volume pane above the bottom bar, the bar
        // itself at the bottom: three different surfaces.
        EXPECT_NE(PixelAt(image, 350, 60), PixelAt(image, 350, 500 - 8));
        GrabToPng(view.get(), dir == Qt::RightToLeft ? "charting-png/chart-view-ar.png"
                                                     : "charting-png/chart-view-en.png");
    }
}

} // namespace
