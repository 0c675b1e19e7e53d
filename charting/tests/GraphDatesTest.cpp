#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "charting/GGraph.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/TestSupport.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;

namespace {

// Daily bars from the first date on; with weekdays only, Saturdays and Sundays are skipped
// (and stay non-trading days of the calendar).
plintar::PGraph* Days(const platform::OleDate& first, int count, bool weekdaysOnly) {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitDays, 1);
    platform::OleDate day = first;
    for (int added = 0; added < count; day = day + platform::OleDateSpan(1.0)) {
        const int weekday = day.GetDayOfWeek(); // 1 Sunday .. 7 Saturday
        if (weekdaysOnly && (weekday == 1 || weekday == 7))
            continue;
        s->AddPoint(10 + added, day, 100, 10, 11 + added, 9, 0);
        ++added;
    }
    return s;
}

// A mark or object placed at a point's own stamp must land on the unit the point is drawn at,
// and dates made from units must come back to them, for the pane's own graph and for graphs
// computed from it (which lag it by the units their first points start later).
TEST(GraphDates, StampsLandOnTheirPointsUnits) {
    platform::gui::EnsureApplication();
    FixScreen();
    const struct {
        const char* what;
        platform::OleDate first;
        bool weekdaysOnly;
    } calendars[] = {
        {"every day from a Sunday", platform::OleDate(2024, 5, 12), false},
        {"every day from a Monday", platform::OleDate(2024, 5, 13), false},
        {"weekdays from a Monday", platform::OleDate(2024, 5, 13), true},
        {"weekdays from a Wednesday", platform::OleDate(2024, 5, 15), true},
    };
    plintar::GFunc average;
    average.SetType(plintar::IndMovingAverage);
    average.SetParam(0, 3);
    for (const auto& c : calendars) {
        ViewStub view(640, 360);
        XWnd pane, other;
        pane.Create(&view, QRect(0, 0, 640, 360), 200);
        other.Create(&view, QRect(0, 0, 640, 100), 201);
        GGraph* main = pane.ShowGraph(Days(c.first, 40, c.weekdaysOnly));
        GGraph* overlay = pane.NewGraph(main, &average, 1, 1);
        GGraph* below = other.NewGraph(main, &average, 1, 0);
        const struct {
            const char* how;
            GGraph* g;
        } graphs[] = {{"own", main}, {"overlay", overlay}, {"indicator pane", below}};
        auto check = [&](const char* when) {
            for (const auto& g : graphs) {
                const plintar::PGraph* s = g.g->GetPGraph();
                ASSERT_GT(s->GetSize(), 30) << c.what << " " << g.how;
                for (int i = 0; i < s->GetSize(); ++i) {
                    const platform::OleDate* stamp = s->StampAt(static_cast<std::size_t>(i));
                    ASSERT_TRUE(stamp);
                    // The point is drawn at its offset in its own series plus the lag.
                    EXPECT_EQ(g.g->XFromDate(*stamp), g.g->OffsetOf(i) + g.g->GetLag())
                        << c.what << ", " << g.how << " " << when << ", point " << i;
                    // The main graph puts every series' stamp at the same unit.
                    EXPECT_EQ(main->XFromDate(*stamp), g.g->XFromDate(*stamp))
                        << c.what << ", " << g.how << " " << when << ", point " << i;
                }
            }
            for (int x : {0, 1, 4, 5, 6, 17, 39})
                EXPECT_EQ(main->XFromDate(main->DateFromX(x)), x) << c.what << " unit " << x;
        };
        check("as shown");
        // The data comes again (a reload, a new request): the graphs follow the new series.
        pane.SetMainPGraph(Days(c.first, 40, c.weekdaysOnly));
        check("refilled");
    }
    platform::gui::SetScreenCaps(nullptr);
}

} // namespace
