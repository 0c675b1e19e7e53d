/*
 * Checks the way from an indicator command to its result in the chart: the parameters dialog, the
 * overlays or new panes, their titles and values, and the menus that offer the commands. The
 * fixture tests use a real view showing 120 daily bars. Since a command waits for its dialog, a
 * test queues the answer with AnswerParams before it runs the command. The later tests need no
 * view: they call the pattern and analysis functions on small series whose results can be worked
 * out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <QApplication>
#include <QTimer>

#include "charting/ChartDialogs.h"
#include "charting/ChartMessages.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "charting/PatternMarks.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// What the parameters dialog showed, then the answer given to it.
struct DialogSeen {
    // Stays false when no dialog came up, which is how a test tells that a command ran without
    // asking.
    bool shown = false;
    std::string title, label1, label2, value1, value2;
    bool secondVisible = false;
};

// Call this before the command that opens the dialog. The timer fires once, from the dialog's own
// event loop, while the command is still waiting. The record is held by reference, so it must live
// until then, and each further dialog needs a new call.
void AnswerParams(DialogSeen& seen, int answer) {
    QTimer::singleShot(0, [&seen, answer] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = dynamic_cast<FuncParams*>(w);
            if (!d || !d->isVisible())
                continue;
            seen.shown = true;
            seen.title = d->windowTitle().toStdString();
            seen.label1 = d->GetDlgItemText(res::IDC_FUNC_PARAMS_LABEL_1);
            seen.label2 = d->GetDlgItemText(res::IDC_FUNC_PARAMS_LABEL_2);
            seen.value1 = d->GetDlgItemText(res::IDC_FUNC_PARAMS_VALUE_1);
            seen.value2 = d->GetDlgItemText(res::IDC_FUNC_PARAMS_VALUE_2);
            // isHidden tells whether the control itself was hidden, independent of the state of
            // its parents.
            seen.secondVisible = !d->GetDlgItem(res::IDC_FUNC_PARAMS_VALUE_2)->isHidden();
            // The answer goes last because it closes the dialog; the texts must have been read by
            // then.
            d->SendMessage(WM_COMMAND, static_cast<WPARAM>(answer));
        }
    });
}

class PaneIndicators : public WithLibraryResources<> {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        view = MakeChartView();
        std::vector<Bar> bars;
        // The closes follow a sine between 16 and 24, one cycle in about 57 bars, so the 120 bars
        // hold two full swings. The volume rises by one per bar, from 100 to 219.
        for (int i = 0; i < 120; ++i) {
            const double c = 20 + 4 * std::sin(i / 9.0);
            bars.push_back({c - 0.3, c + 1, c - 1, c, 100.0 + i});
        }
        series = DailyBars(bars);
        view->ShowPGraph(series);
        PumpPending();
        // The indicator commands take their input from the current graph, so the tests start with
        // the price graph selected.
        view->m_Price.SetCurrGraph(view->m_Price.GetMainGGraph());
    }
    void TearDown() override {
        // The view goes before the base class takes down the resources it was built on. Left to
        // the destructor, it would outlive them.
        view.reset();
        WithLibraryResources::TearDown();
    }
    std::unique_ptr<GraphView> view;
    plintar::PGraph* series = nullptr;
};

TEST_F(PaneIndicators, TheDialogOffersEachCommandsDefaultsAndCancelChangesNothing) {
    const struct {
        std::uint32_t id;
        const char* title;
        const char* label1;
        const char* value1;
        const char* label2; // null: hidden
        const char* value2;
    } table[] = {
        {res::ID_GRAPH_SMA, "Simple Moving Average Parameters", "Period", "33", nullptr, nullptr},
        {res::ID_GRAPH_EMA, "Exponential Moving Average Parameters", "Period", "33", "Factor", "0"},
        {res::ID_GRAPH_BOLLINGER, "Bollinger Bands Parameters", "Period", "33", "StdDev.", "1"},
        {res::ID_GRAPH_ROC, "Rate of Change Parameters", "Period", "33", nullptr, nullptr},
        {res::ID_GRAPH_RSI, "Relative Strength Index Parameters", "Period", "33", nullptr, nullptr},
        {res::ID_GRAPH_MFI, "Money flow Index Parameters", "Period", "14", nullptr, nullptr},
        {res::ID_GRAPH_MACD, "Moving Average Convergence-Divergence Parameters", "Period", "14",
         nullptr, nullptr},
        {res::ID_GRAPH_STOCHASTIC, "%k Stochastic Parameters", "Period", "14", "Smooth", "5"},
        {res::ID_GRAPH_DIFF_MA, "Diff. Moving Average Parameters", "Period 1", "15", "Period 2",
         "9"},
        {res::ID_GRAPH_DIFF_EMA, "Diff. Exp. Moving Average Parameters", "Period 1", "26",
         "Period 2", "12"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.id);
        // A fresh record for each row, so that texts from the previous dialog cannot satisfy this
        // one.
        DialogSeen seen;
        AnswerParams(seen, IDCANCEL);
        EXPECT_FALSE(view->m_Price.Indicators().Run(t.id));
        ASSERT_TRUE(seen.shown);
        EXPECT_EQ(seen.title, t.title);
        EXPECT_EQ(seen.label1, t.label1);
        EXPECT_EQ(seen.value1, t.value1);
        EXPECT_EQ(seen.secondVisible, t.label2 != nullptr);
        // The null check is needed: a std::string must not be compared with a null pointer.
        if (t.label2) {
            EXPECT_EQ(seen.label2, t.label2);
            EXPECT_EQ(seen.value2, t.value2);
        }
        // The rows share one view, so a graph or pane left behind by a cancelled command shows up
        // here at once.
        EXPECT_EQ(view->m_Price.GraphCount(), 1);
        EXPECT_TRUE(view->Inds().empty());
    }
}

TEST_F(PaneIndicators, OverlaysStayInThePaneAndTheOthersGetANewPane) {
    DialogSeen seen;
    AnswerParams(seen, IDOK);
    ASSERT_TRUE(view->m_Price.Indicators().Run(res::ID_GRAPH_SMA)); // MA over the price
    EXPECT_EQ(view->m_Price.GraphCount(), 2);
    AnswerParams(seen, IDOK);
    ASSERT_TRUE(view->m_Price.Indicators().Run(res::ID_GRAPH_BOLLINGER)); // two bands
    // The price, one average and two bands make 4 graphs, in the order they were added: the upper
    // band is at index 2 and the lower at 3.
    ASSERT_EQ(view->m_Price.GraphCount(), 4);
    // The upper band lies above the lower one.
    plintar::PGraph* upper = view->m_Price.Graphs()[2]->GetPGraph();
    plintar::PGraph* lower = view->m_Price.Graphs()[3]->GetPGraph();
    ASSERT_GT(upper->GetSize(), 0);
    ASSERT_EQ(upper->GetSize(), lower->GetSize());
    const int last = upper->GetSize() - 1;
    // The closes vary, so their deviation is not zero and the two bands cannot coincide.
    EXPECT_GT(upper->GetClose(last), lower->GetClose(last));

    // A style of 0 means that the style is not checked for that row. The last two commands have no
    // parameters and open no dialog.
    const struct {
        std::uint32_t id;
        bool dialog;
        const char* titleEnd;
        int graphs;
        unsigned style;
    } panes[] = {
        {res::ID_GRAPH_RSI, true, "RSI Of Close", 1, 0},
        {res::ID_GRAPH_MACD, true, " Of Close", 1, GGraph::Histogram},
        {res::ID_GRAPH_STOCHASTIC, true, "%K Of Close", 2, 0},
        {res::ID_GRAPH_OBV, false, " Of Close", 1, 0},
        {res::ID_GRAPH_WILLIAMS_AD, false, " Of Close", 1, 0},
    };
    for (const auto& p : panes) {
        SCOPED_TRACE(p.id);
        DialogSeen asked;
        // An answer is queued only where a dialog is due; otherwise the timer would stay pending
        // and could answer a later one.
        if (p.dialog)
            AnswerParams(asked, IDOK);
        const std::size_t before = view->Inds().size();
        ASSERT_TRUE(view->m_Price.Indicators().Run(p.id));
        EXPECT_EQ(asked.shown, p.dialog);
        ASSERT_EQ(view->Inds().size(), before + 1);
        // A new indicator pane goes to the front of the view's list.
        XInd* ind = view->Inds().front();
        const std::string title = ind->GetTitle();
        ASSERT_GE(title.size(), std::strlen(p.titleEnd));
        // Only the end of the title is compared, because the parameters may stand before it, as in
        // "14,5 %K Of Close".
        EXPECT_EQ(title.substr(title.size() - std::strlen(p.titleEnd)), p.titleEnd);
        EXPECT_EQ(ind->GraphCount(), p.graphs);
        if (p.style) {
            EXPECT_EQ(ind->GetMainGGraph()->GetStyle(), p.style);
        }
    }
    // The stochastic's second graph is the 3-period average of the first.
    XInd* k = *std::next(view->Inds().begin(), 2);
    // The list runs from newest to oldest: Williams A/D, OBV, stochastic, MACD, RSI. Index 2 is
    // therefore the stochastic.
    ASSERT_EQ(k->GraphCount(), 2);
    plintar::PGraph* kSeries = k->Graphs()[0]->GetPGraph();
    plintar::PGraph* signal = k->Graphs()[1]->GetPGraph();
    const int n = kSeries->GetSize();
    ASSERT_GE(n, 3);
    const double average =
        (kSeries->GetClose(n - 1) + kSeries->GetClose(n - 2) + kSeries->GetClose(n - 3)) / 3;
    // Each series is read from its own end, so the check does not need the two to be equally long.
    EXPECT_NEAR(signal->GetClose(signal->GetSize() - 1), average, 1e-9);
    // 14 and 5 are the Period and Smooth defaults that the dialog offered and OK accepted.
    EXPECT_EQ(k->GetTitle(), "14,5 %K Of Close");

    std::filesystem::create_directories("charting-png");
    view->resize(700, 1000); // room for the price and volume panes under five indicators
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        view->setLayoutDirection(dir);
        // Lets the pending resize and direction changes take effect before the picture is taken.
        PumpPending();
        GrabToPng(view.get(), dir == Qt::RightToLeft ? "charting-png/chart-indicators-ar.png"
                                                     : "charting-png/chart-indicators-en.png");
    }
}

// Every indicator is offered by name on the pane's graph menu, and the frame's items (2000
// above the pane's ids) run it on the price pane's main graph.
TEST_F(PaneIndicators, TheGraphMenuAndTheFrameItemsReachEveryIndicator) {
    view->m_Price.SetCurrGraph(nullptr);
    const Menu menu = view->m_Price.GraphCommands().GraphMenu();
    ASSERT_GT(menu.GetMenuItemCount(), 0);
    // Points into a popup owned by the menu above, so it is valid only as long as that menu lives.
    const Menu* indicators = nullptr;
    // The popup is recognised by the id of its first item, not by its text, so a changed caption
    // does not break the search.
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (const auto* item = menu.ItemAt(i); item->submenu && item->submenu->GetMenuItemCount() &&
                                               item->submenu->ItemAt(0)->id == res::ID_GRAPH_SMA)
            indicators = item->submenu.get();
    ASSERT_NE(indicators, nullptr);
    // The qualification is needed because the fixture has the same name as the class under test.
    const std::vector<std::uint32_t> ids = vantrel::PaneIndicators::Ids();
    ASSERT_EQ(indicators->GetMenuItemCount(), int(ids.size()));
    for (int i = 0; i < indicators->GetMenuItemCount(); ++i) {
        EXPECT_EQ(indicators->ItemAt(i)->id, ids[i]);
        EXPECT_FALSE(indicators->ItemAt(i)->text.empty());
    }
    for (const std::uint32_t id : ids)
        EXPECT_TRUE(view->QueryState(id + 2000).m_enabled) << id;
    DialogSeen seen;
    AnswerParams(seen, IDOK);
    // The pane's current graph was cleared at the start, yet the frame's item still finds a graph
    // to work on.
    EXPECT_TRUE(view->ExecuteCommand(res::ID_GRAPH_RSI + 2000));
    EXPECT_TRUE(seen.shown);
    ASSERT_EQ(view->Inds().size(), 1u);
    const std::string title = view->Inds().front()->GetTitle();
    EXPECT_NE(title.find("RSI"), std::string::npos) << title;
    // The pane's own ids stay the pane's: the view leaves them to the frame.
    EXPECT_FALSE(view->HasHandler(res::ID_GRAPH_MFI));
}

TEST_F(PaneIndicators, WithoutACurrentGraphOrForOtherCommandsNothingHappens) {
    EXPECT_FALSE(view->m_Price.Indicators().Run(res::ID_GRAPH_WILLIAMS)); // Williams %R: nothing
    EXPECT_FALSE(view->m_Price.Indicators().Run(res::ID_GRAPH_FORMULA));  // Formula: nothing
    // The message returns the new pane as a pointer inside the result. It holds no graph, so the
    // indicator has no input.
    XInd* empty = reinterpret_cast<XInd*>(view->SendMessage(CM_NEWIND));
    EXPECT_FALSE(empty->Indicators().Run(res::ID_GRAPH_OBV));
    // The one pane is the empty one made above; the refused commands added none.
    EXPECT_EQ(view->Inds().size(), 1u);
}

// Returns n identical bars whose high and low lie 1 above and below the close. The caller owns the
// series.
plintar::PGraph* Flat(int n, double close = 10) {
    return DailyBars(std::vector<Bar>(static_cast<std::size_t>(n),
                                      Bar{close, close + 1, close - 1, close, 100}));
}

TEST(PatternMarks, RelativeHighsAndLows) {
    // Flat: every point qualifies, each hit skips the next 6.
    std::unique_ptr<plintar::PGraph> flat(Flat(20));
    // The second argument picks highs (1) or lows (0). From point 0 the search goes on at 7, then
    // at 14; the next would be 21, past the 20 points.
    EXPECT_EQ(RelativeHighsLows(*flat, 1), (std::vector<int>{0, 7, 14}));
    EXPECT_EQ(RelativeHighsLows(*flat, 0), (std::vector<int>{0, 7, 14}));
    // Point 5 qualifies by itself and is missing from the list only because the hit at 0 skipped
    // it. Point 20 is one past the end and gives false.
    EXPECT_TRUE(IsRHL(*flat, 5, 7, 1));
    EXPECT_FALSE(IsRHL(*flat, 20, 7, 1));

    // 100 peaks 8 points apart, of different heights: thinned to 30 or fewer, peaks only.
    std::vector<Bar> bars;
    for (int i = 0; i < 800; ++i) {
        // The peak heights run from 10 to 16 and start over every 7 peaks, with closes of 1
        // between them. At 48 the height is 10 + 6 % 7 = 16.
        const double c = i % 8 == 0 ? 10 + (i / 8) % 7 : 1;
        bars.push_back({c, c + 0.5, c - 0.5, c, 10});
    }
    std::unique_ptr<plintar::PGraph> peaks(DailyBars(bars));
    const std::vector<int> marks = RelativeHighsLows(*peaks, 1);
    EXPECT_LE(marks.size(), 30u);
    EXPECT_GE(marks.size(), 5u);
    for (std::size_t k = 0; k < marks.size(); ++k) {
        // Peaks lie only at multiples of 8, so any other index would be a point between them.
        EXPECT_EQ(marks[k] % 8, 0);
        if (k) {
            // Strictly rising, so thinning out has neither reordered the marks nor left a
            // duplicate.
            EXPECT_GT(marks[k], marks[k - 1]);
        }
    }
    // The tallest peak (16, first at 48) survives every pass.
    EXPECT_NE(std::find(marks.begin(), marks.end(), 48), marks.end());
}

TEST(PatternMarks, TheHighestCloseIsItsFirstOccurrence) {
    std::unique_ptr<plintar::PGraph> s(Closes({5, 9, 7, 9}));
    // The 9 stands at points 1 and 3; an equal later close does not replace the first.
    EXPECT_EQ(HighestClose(*s), 1);
    std::unique_ptr<plintar::PGraph> low(Closes({-3, -2}));
    EXPECT_FALSE(HighestClose(*low)); // nothing above the starting -1
    std::unique_ptr<plintar::PGraph> none(Closes({}));
    EXPECT_FALSE(HighestClose(*none));
}

TEST(PatternMarks, SpikesAndGapsOnAFixture) {
    // 45 quiet bars (9..11, close 10), a high spike at 45, a low spike at 50, a gap up at 60
    // and back down at 61.
    std::vector<Bar> bars(70, Bar{10, 11, 9, 10, 100});
    // Only the high leaves the quiet range, 16 against the neighbours' 11, while the close stays
    // near 10. The bar at 50 mirrors this with a low of 4 against 9.
    bars[45] = {10.1, 16, 10, 10.2, 100};
    bars[50] = {9.9, 10, 4, 9.8, 100};
    // The low of 20 lies above the high of 11 on the bar before, which makes the gap up. Bar 61
    // has its high of 11 below that low of 20, which makes the gap down.
    bars[60] = {20.5, 21, 20, 20.5, 100};
    std::unique_ptr<plintar::PGraph> s(DailyBars(bars));
    EXPECT_EQ(Spikes(*s, 1), std::vector<int>{45});
    EXPECT_EQ(Spikes(*s, 0), std::vector<int>{50});
    EXPECT_EQ(Gaps(*s, 1), std::vector<int>{60});
    EXPECT_EQ(Gaps(*s, 0), std::vector<int>{61});
    // The average true range over the 10 points down from 45: the spike's 7 and nine 2s.
    EXPECT_NEAR(GetAdtr(*s, 45, 10, 1), (16 - 10 + 9 * 2) / 10.0, 1e-12);
    // An index before the first point gives 0.
    EXPECT_EQ(GetAdtr(*s, -1, 10, 1), 0);
    // A series of 5 points: only points 1 to 3 are candidates.
    std::vector<Bar> five(5, Bar{10, 11, 9, 10, 100});
    // Both end bars get a high of 30, which would stand out clearly if the ends were candidates.
    five[4] = {10.1, 30, 10, 10.2, 100};
    five[0] = {10.1, 30, 10, 10.2, 100};
    std::unique_ptr<plintar::PGraph> small(DailyBars(five));
    EXPECT_TRUE(Spikes(*small, 1).empty());
    // The single-point test refuses the last point itself, so this does not depend on the range
    // that Spikes walks.
    EXPECT_FALSE(IsSpike(*small, 4, 1));
}

TEST(PatternMarks, AnalyseShowsAverageVarianceAndDeviation) {
    // Dated points: the correlation pairs points by their dates.
    std::unique_ptr<plintar::PGraph> a(
        DailyBars({{1, 1, 1, 1, 0}, {2, 2, 2, 2, 0}, {3, 3, 3, 3, 0}, {4, 4, 4, 4, 0}}));
    // Each close is twice that of the first series on the same date, hence a correlation of 1.00
    // both ways. The mean is (2 + 4 + 6 + 8) / 4 = 5.
    std::unique_ptr<plintar::PGraph> b(
        DailyBars({{2, 2, 2, 2, 0}, {4, 4, 4, 4, 0}, {6, 6, 6, 6, 0}, {8, 8, 8, 8, 0}}));
    a->SetTitle("A");
    b->SetTitle("B");
    double mean = 0;
    // GetStd returns the deviation and fills in the mean through its argument.
    const double sd = a->GetStd(mean);
    char line[200];
    std::snprintf(line, sizeof line, "A, Avg=%.2f, Var=%.2f, std=%.2f\r\n", mean, sd * sd, sd);
    const std::string text = AnalyseText({a.get(), b.get()});
    // Only the beginning is compared, since the correlation lines and the second series follow in
    // the same text.
    EXPECT_EQ(text.substr(0, std::strlen(line)), line);
    EXPECT_NE(text.find("\tCorrelation with B = 1.00\r\n"), std::string::npos);
    EXPECT_NE(text.find("B, Avg=5.00"), std::string::npos);
    EXPECT_NE(text.find("\tCorrelation with A = 1.00\r\n"), std::string::npos);
    EXPECT_EQ(AnalyseText({}), "");
}

} // namespace
