// A five-minute chart of the loopback server's bars with a moving average over them, as a user
// opens it: File > New > Chart, a symbol, 5 Min, then the Simple Moving Average.
#include <gtest/gtest.h>

#include "charting/GGraph.h"
#include "platform/gui/TestSupport.h"
#include "series/GFunc.h"
#include "series/PGraph.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/tests/StartedAppLoopback.h"

namespace olbem {
namespace {

class IntradayChartLoopback : public StartedAppLoopback<> {
protected:
    void Prepare(const std::filesystem::path&) override { SetSettingForTest("Graph_Template", ""); }
};

// The server's 20 bars start at 10:00, half an hour before the session of a listed symbol
// opens: every bar is drawn, one unit after the other, none left of the plot, and the
// average's points lie on the bars their windows end on, the last on the last bar.
TEST_F(IntradayChartLoopback, EveryBarIsShownAndTheAverageEndsOnTheLastBar) {
    auto* view =
        dynamic_cast<GraphView2*>(m_docs->Charts()->OpenSymbolGraph("EGS60121C018", 3, 5, nullptr));
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(
        Pump([&] { return view->GetMainPGraph() && view->GetMainPGraph()->GetSize() == 20; }));
    plintar::PGraph* bars = view->GetMainPGraph();
    vantrel::GGraph* main = view->m_Price.GetMainGGraph();
    ASSERT_NE(main, nullptr);
    plintar::GFunc average;
    average.SetType(plintar::IndMovingAverage);
    average.SetParam(0, 5);
    vantrel::GGraph* line = view->m_Price.NewGraph(main, &average, 1, 1);
    ASSERT_NE(line, nullptr);
    platform::gui::PumpPending();
    main->MakeFactor(view->m_Price.GraphClientRect());
    line->MakeFactor(view->m_Price.GraphClientRect());

    EXPECT_GE(main->GetLag(), 0);
    for (int k = 1; k < 20; ++k)
        EXPECT_EQ(main->XOfPoint(k), main->XOfPoint(0) + k * main->GetHRez()) << "bar " << k;
    const plintar::PGraph* s = line->GetPGraph();
    ASSERT_EQ(s->GetSize(), 16);
    for (int j = 0; j < 16; ++j) {
        double sum = 0;
        for (int k = j; k < j + 5; ++k)
            sum += bars->GetClose(k);
        EXPECT_EQ(line->XOfPoint(j), main->XOfPoint(j + 4)) << "point " << j;
        EXPECT_NEAR(s->GetClose(j), sum / 5, 1e-9) << "point " << j;
    }
    EXPECT_EQ(line->XOfPoint(15), main->XOfPoint(19));
}

} // namespace
} // namespace olbem
