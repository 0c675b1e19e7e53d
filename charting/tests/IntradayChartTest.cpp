#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <QEvent>
#include <string>
#include <vector>

#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/Number.h"
#include "platform/gui/TestSupport.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using platform::OleDate;

namespace {

// Five-minute bars of a 10:00 to 11:55 session, 24 a day, Friday and Saturday off.
constexpr int kOpenHour = 10, kLastHour = 11, kLastMinute = 55;

struct IntradayBar {
    OleDate stamp;
    double open, high, low, close, volume;
};

bool IsWeekend(const OleDate& d) {
    return d.GetDayOfWeek() == 6 || d.GetDayOfWeek() == 7;
}

// Bars from the first stamp on, one in every unit: after the last bucket of a session the
// next comes at the next trading day's open. Closes rise and fall unevenly.
std::vector<IntradayBar> Bars(const OleDate& first, int count) {
    std::vector<IntradayBar> bars;
    int y = first.GetYear(), mo = first.GetMonth(), d = first.GetDay();
    int minute = first.GetHour() * 60 + first.GetMinute();
    double previous = 14;
    for (int k = 0; k < count; ++k) {
        const double close = 14 + 0.4 * std::sin(0.9 * k) + 0.3 * std::sin(0.23 * k) + 0.002 * k;
        const double open = previous;
        bars.push_back({OleDate(y, mo, d, minute / 60, minute % 60), open,
                        std::max(open, close) + 0.05, std::min(open, close) - 0.05, close,
                        1000.0 + 10 * k});
        previous = close;
        minute += 5;
        if (minute > kLastHour * 60 + kLastMinute) {
            OleDate day(y, mo, d);
            do
                day = day + platform::OleDateSpan(1.0);
            while (IsWeekend(day));
            y = day.GetYear(), mo = day.GetMonth(), d = day.GetDay();
            minute = kOpenHour * 60;
        }
    }
    return bars;
}

plintar::PGraph* FiveMinuteSeries() {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetCloseType(1);
    s->SetTimeUnit(plintar::UnitMinutes, 5);
    s->SetHolidays(nullptr, 96);
    s->SetSessionTimes(OleDate(1899, 12, 30, kOpenHour, 0),
                       OleDate(1899, 12, 30, kLastHour, kLastMinute));
    return s;
}

void Feed(plintar::PGraph* s, const std::vector<IntradayBar>& bars, std::size_t from,
          std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
        const IntradayBar& b = bars[k];
        s->AddPoint(b.close, b.stamp, b.volume, b.open, b.high, b.low, 0);
    }
}

struct Indicator {
    const char* name;
    unsigned type;
    double period, second;
};

// The indicator at bar k from the bars alone, every bar standing for one unit: a window is
// the n bars ending at k. Nothing before the window is full.
double Expected(const Indicator& ind, const std::vector<IntradayBar>& bars, int k,
                double& running) {
    const int n = static_cast<int>(ind.period);
    const int s = k - n + 1;
    double sum = 0, squares = 0;
    for (int j = s; j <= k; ++j) {
        sum += bars[j].close;
        squares += bars[j].close * bars[j].close;
    }
    switch (ind.type) {
    case plintar::IndMovingAverage:
        return sum / n;
    case plintar::IndExpMovingAverage: {
        const double a = 2.0 / (n + 1);
        const double previous = k == n - 1 ? sum / n : running;
        running = previous + (bars[k].close - previous) * a;
        return running;
    }
    case plintar::IndBollinger:
        return sum / n + ind.second * std::sqrt((n * squares - sum * sum) / (double(n) * n));
    case plintar::IndRsi: {
        double up = 0, down = 0;
        for (int j = s + 1; j <= k; ++j) {
            const double d = bars[j].close - bars[j - 1].close;
            (d > 0 ? up : down) += std::fabs(d);
        }
        return up * 100 / (up + down);
    }
    case plintar::IndMoneyFlow: {
        auto typical = [&](int j) { return (bars[j].high + bars[j].low + bars[j].close) / 3; };
        double positive = 0, negative = 0;
        for (int j = s + 1; j <= k; ++j) {
            if (typical(j) > typical(j - 1))
                positive += bars[j].volume * typical(j);
            else if (typical(j) < typical(j - 1))
                negative += bars[j].volume * typical(j);
        }
        return negative == 0 ? 100 : 100 - 100 / (positive / negative + 1);
    }
    default:
        ADD_FAILURE() << ind.name;
        return 0;
    }
}

// The first indicator point that is not where or what the bars make it, or a missing or
// extra point; empty when all are right. The first one off tells enough.
std::string FirstFault(const Indicator& ind, const std::vector<IntradayBar>& bars, const GGraph& g,
                       const GGraph& main) {
    const plintar::PGraph* s = g.GetPGraph();
    const int n = static_cast<int>(ind.period);
    const int count = static_cast<int>(bars.size());
    if (s->GetSize() != std::max(count - n + 1, 0))
        return std::to_string(s->GetSize()) + " points";
    double running = 0;
    for (int j = 0; j < s->GetSize(); ++j) {
        const int k = j + n - 1;
        const double want = Expected(ind, bars, k, running);
        const std::string at = "point ending on bar " + std::to_string(k) + ": ";
        if (!s->StampAt(j) || *s->StampAt(j) != bars[k].stamp)
            return at + "stamped elsewhere";
        if (g.XOfPoint(j) != main.XOfPoint(k))
            return at + "drawn at x " + std::to_string(g.XOfPoint(j)) + ", the bar at " +
                   std::to_string(main.XOfPoint(k));
        if (std::fabs(s->GetClose(j) - want) > 1e-9 * std::max(1.0, std::fabs(want)))
            return at + platform::FormatC("%.6f, the bars give %.6f", s->GetClose(j), want);
    }
    return "";
}

// A five-minute chart: every bar is drawn one unit after the one before, none left of the
// plot, and every indicator point lies at the x of the bar its window ends on, with the value
// the bars give. The bars come before the chart is shown, or partly after the indicators are
// added (the indicators then follow them); the first bar at the open, mid-session or before
// the open (as a server that sends bars of the time before the session).
TEST(IntradayIndicators, PointsLieOnTheBarsTheyEndOnWithTheBarsValues) {
    platform::gui::EnsureApplication();
    FixScreen();
    // Bars before the open stay within their day: the calendar counts a day's units from the
    // open on.
    const struct {
        const char* what;
        OleDate first;
        std::vector<int> counts;
    } starts[] = {
        {"at the open", OleDate(2024, 5, 15, 10, 0), {20, 40, 300}},  // Wednesday, Thursday, Sunday
        {"mid-session", OleDate(2024, 5, 16, 10, 50), {20, 40, 300}}, // Thursday, the weekend next
        {"before the open", OleDate(2024, 5, 16, 9, 30), {20}},       // six bars before 10:00
    };
    const Indicator indicators[] = {
        {"SMA 5", plintar::IndMovingAverage, 5, 0},
        {"SMA 33", plintar::IndMovingAverage, 33, 0},
        {"EMA 5", plintar::IndExpMovingAverage, 5, 0},
        {"EMA 33", plintar::IndExpMovingAverage, 33, 0},
        {"upper band 5", plintar::IndBollinger, 5, 2},
        {"lower band 33", plintar::IndBollinger, 33, -1},
        {"RSI 7", plintar::IndRsi, 7, 0},
        {"RSI 33", plintar::IndRsi, 33, 0},
        {"MFI 5", plintar::IndMoneyFlow, 5, 0},
        {"MFI 14", plintar::IndMoneyFlow, 14, 0},
    };
    for (const auto& start : starts)
        for (int count : start.counts)
            for (bool streamed : {false, true}) {
                const std::string what = std::string(start.what) + ", " + std::to_string(count) +
                                         " bars" + (streamed ? ", streamed" : ", shown filled");
                const std::vector<IntradayBar> bars = Bars(start.first, count);
                ViewStub view(800, 500);
                XWnd pane, lower;
                pane.Create(&view, QRect(0, 0, 800, 360), 200);
                lower.Create(&view, QRect(0, 360, 800, 140), 201);
                plintar::PGraph* series = FiveMinuteSeries();
                // Streamed: the chart opens empty, the indicators come in the middle.
                const std::size_t before = streamed ? bars.size() / 2 : bars.size();
                Feed(series, bars, 0, streamed ? 0 : before);
                GGraph* main = pane.ShowGraph(series);
                Feed(series, bars, streamed ? 0 : before, before);
                std::vector<GGraph*> graphs;
                for (const Indicator& ind : indicators) {
                    plintar::GFunc f;
                    f.SetType(ind.type);
                    f.SetParam(0, ind.period);
                    f.SetParam(1, ind.second);
                    const bool overlay =
                        ind.type != plintar::IndRsi && ind.type != plintar::IndMoneyFlow;
                    graphs.push_back(overlay ? pane.NewGraph(main, &f, 1, 1)
                                             : lower.NewGraph(main, &f, 1, 0));
                }
                Feed(series, bars, before, bars.size());

                main->MakeFactor(pane.GraphClientRect());
                ASSERT_EQ(series->GetSize(), count) << what;
                const int x0 = main->XOfPoint(0);
                EXPECT_GE(x0, pane.GraphClientRect().left) << what;
                for (int k = 0; k < count; ++k)
                    ASSERT_EQ(main->XOfPoint(k), x0 + k * main->GetHRez()) << what << ", bar " << k;

                for (std::size_t i = 0; i < graphs.size(); ++i) {
                    const Indicator& ind = indicators[i];
                    GGraph* g = graphs[i];
                    ASSERT_TRUE(g) << what << ", " << ind.name;
                    g->MakeFactor((i < 6 ? pane : lower).GraphClientRect());
                    EXPECT_EQ(FirstFault(ind, bars, *g, *main), "") << what << ", " << ind.name;
                }
            }
    platform::gui::SetScreenCaps(nullptr);
}

} // namespace

// Daily bars of every day, weekends included, arriving after the chart opened: each weekend
// day becomes a trading day as its bar comes, and the indicators started after a weekend
// still lie on their bars.
TEST(IntradayIndicators, DailyBarsOnWeekendDaysKeepIndicatorsOnTheirBars) {
    platform::gui::EnsureApplication();
    FixScreen();
    std::vector<IntradayBar> bars;
    for (int k = 0; k < 20; ++k) {
        const double close = 14 + 0.4 * std::sin(0.9 * k);
        bars.push_back({OleDate(2026, 12, 6) + platform::OleDateSpan(double(k)), close, close + 0.1,
                        close - 0.1, close, 1000.0 + k});
    }
    ViewStub view(800, 500);
    XWnd pane, lower;
    pane.Create(&view, QRect(0, 0, 800, 360), 200);
    lower.Create(&view, QRect(0, 360, 800, 140), 201);
    auto* series = new plintar::PGraph;
    series->SetType(plintar::PointDatedBar);
    series->SetTimeUnit(plintar::UnitDays, 1);
    GGraph* main = pane.ShowGraph(series);
    Feed(series, bars, 0, 10);
    const Indicator average{"SMA 5", plintar::IndMovingAverage, 5, 0};
    const Indicator rsi{"RSI 7", plintar::IndRsi, 7, 0};
    plintar::GFunc f;
    f.SetType(average.type);
    f.SetParam(0, average.period);
    GGraph* overlay = pane.NewGraph(main, &f, 1, 1);
    f.SetType(rsi.type);
    f.SetParam(0, rsi.period);
    GGraph* below = lower.NewGraph(main, &f, 1, 0);
    Feed(series, bars, 10, bars.size());
    main->MakeFactor(pane.GraphClientRect());
    overlay->MakeFactor(pane.GraphClientRect());
    below->MakeFactor(lower.GraphClientRect());
    EXPECT_EQ(FirstFault(average, bars, *overlay, *main), "");
    EXPECT_EQ(FirstFault(rsi, bars, *below, *main), "");
    EXPECT_EQ(below->XOfPoint(below->GetPGraph()->GetSize() - 1), main->XOfPoint(19));
    platform::gui::SetScreenCaps(nullptr);
}

// Each label of the time axis names the bar drawn under its tick: the unit at the tick's x,
// 0 for the first tick and (i x units - 1) for tick i > 0. Empty when all do; else the first
// that does not.
std::string FirstStaleLabel(XWnd& pane, const GGraph& main, const char* pattern) {
    GAxis* x = pane.GetXAxis();
    const plintar::PGraph* s = main.GetPGraph();
    const std::vector<std::string>& labels = x->Labels();
    int named = 0;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (labels[i].empty())
            continue;
        const int unit = i == 0 ? 0 : static_cast<int>(i) * x->m_TickUnits - 1;
        for (int k = 0; k < s->GetSize(); ++k)
            if (main.OffsetOf(k) + main.GetLag() == unit) {
                const std::string want = s->StampAt(k)->Format(pattern);
                if (labels[i] != want)
                    return "tick " + std::to_string(i) + " reads " + labels[i] + " over the " +
                           want + " bar";
                ++named;
            }
    }
    return named > 0 ? "" : "no label over a bar";
}

// The labels follow the chart: a switch to daily bars, to bars that begin before the
// session's open or to bars from another time of the session names the new bars, not those the
// labels were first made for. The chart opens empty and fills, or opens on bars from mid-session.
TEST(TimeAxisLabels, NameTheBarsUnderTheirTicksAfterEveryChange) {
    platform::gui::EnsureApplication();
    FixScreen();
    auto intraday = [](const OleDate& first, int count, bool filled) {
        plintar::PGraph* s = FiveMinuteSeries();
        if (filled)
            Feed(s, Bars(first, count), 0, static_cast<std::size_t>(count));
        return s;
    };
    for (bool filled : {false, true}) {
        ViewStub view(800, 500);
        XWnd pane;
        pane.Create(&view, QRect(0, 0, 800, 400), 200);
        pane.Size(0, 800, 500, 0, 0);
        view.show();
        pane.SetHRez(20); // 5 units a tick
        pane.GetXAxis()->SetHRez(20);
        const OleDate first = filled ? OleDate(2024, 5, 16, 10, 50) : OleDate(2024, 5, 16, 10, 0);
        plintar::PGraph* series = intraday(first, 200, filled);
        GGraph* main = pane.ShowGraph(series);
        if (!filled)
            Feed(series, Bars(first, 200), 0, 200);
        GrabWindow(&view);
        const char* opened = filled ? "opened on bars from mid-session" : "filled after opening";
        EXPECT_EQ(FirstStaleLabel(pane, *main, "%H:%M"), "") << opened;

        const struct {
            const char* what;
            plintar::PGraph* series;
            const char* pattern;
        } changes[] = {
            {"daily", DailyBars(std::vector<Bar>(200, Bar{10, 12, 9, 11, 100})), "%d%b%y"},
            // Bars before the open within less than a session's length: the calendar counts
            // a day's units from the open on.
            {"five minutes from before the open", intraday(OleDate(2024, 5, 19, 9, 30), 20, true),
             "%H:%M"},
            {"five minutes from mid-session", intraday(OleDate(2024, 5, 20, 11, 0), 200, true),
             "%H:%M"},
        };
        for (const auto& c : changes) {
            pane.SetMainPGraph(c.series);
            GrabWindow(&view);
            EXPECT_EQ(FirstStaleLabel(pane, *pane.GetMainGGraph(), c.pattern), "")
                << opened << ", then " << c.what;
        }
    }
    platform::gui::SetScreenCaps(nullptr);
}

// Counts the paints a widget gets.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override {
        paints += e->type() == QEvent::Paint;
        return false;
    }
    int paints = 0;
};

// The time axis is a window of its own: what changes its labels repaints it, or the labels of
// the old resolution or series stay on the screen under the new bars.
TEST(TimeAxisLabels, TheAxisRepaintsWhenTheResolutionOrTheSeriesChanges) {
    platform::gui::EnsureApplication();
    FixScreen();
    ViewStub view(800, 500);
    XWnd pane;
    pane.Create(&view, QRect(0, 0, 800, 400), 200);
    pane.Size(0, 800, 500, 0, 0);
    view.show();
    plintar::PGraph* series = FiveMinuteSeries();
    Feed(series, Bars(OleDate(2024, 5, 16, 10, 0), 40), 0, 40);
    pane.ShowGraph(series);
    platform::gui::PumpPending();
    GAxis* x = pane.GetXAxis();
    PaintCounter counter;
    x->installEventFilter(&counter);
    const std::function<void()> changes[] = {
        [&] { x->SetHRez(20); },
        [&] {
            pane.SetMainPGraph(DailyBars(std::vector<Bar>(40, Bar{10, 12, 9, 11, 100})));
        },
    };
    for (const auto& change : changes) {
        platform::gui::PumpPending();
        const int before = counter.paints;
        change();
        platform::gui::PumpPending();
        EXPECT_GT(counter.paints, before);
    }
    x->removeEventFilter(&counter);
    platform::gui::SetScreenCaps(nullptr);
}
