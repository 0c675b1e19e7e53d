/*
 * Evaluates formulas whose operands are whole series rather than single numbers. The parser builds
 * the tree, Eval calls Resolve for the leaves, and Resolve hangs a computed series on each Mov
 * call node; the operators then combine those series point by point, with each other or with a
 * number. The result is read from the root with TakeSeries, so Eval has to run first. The last
 * test checks the text form of such a call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "charting/FormulaParser.h"
#include "charting/tests/ChartFixtures.h"
#include "series/PGraph.h"

using namespace vantrel;

namespace {

// Closes 1 .. 8 on consecutive days.
std::vector<vantrel::testing::Bar> Bars() {
    std::vector<vantrel::testing::Bar> bars;
    for (int i = 1; i <= 8; ++i)
        bars.push_back({double(i), double(i), double(i), double(i), 100});
    return bars;
}

// "Mov": the moving average of the closes with the second argument as the period.
double Resolve(PNode* node, void*, int) {
    if (node->NodeType() != ChartSeriesCall)
        return 0.0;
    PNode* periodArg = node->GetParam(1);
    // A call without a second argument is averaged over one point, which returns the closes
    // unchanged.
    const int period = periodArg ? static_cast<int>(periodArg->Number()) : 1;
    std::vector<vantrel::testing::Bar> bars = Bars();
    std::vector<vantrel::testing::Bar> averaged = bars;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        double sum = 0;
        int n = 0;
        // The window is cut short at the start, so n can be less than the period. With period 2
        // the averages begin 1, 1.5, 2.5, and adding the closes 1, 2, 3 gives the expected 2, 3.5,
        // 5.5.
        for (int k = 0; k < period && k <= static_cast<int>(i); ++k, ++n)
            sum += bars[i - k].close;
        averaged[i].close = sum / n;
    }
    // The result travels through the node; the number returned below is just a filler.
    node->SetSeries(vantrel::testing::DailyBars(averaged));
    return 0.0;
}

std::vector<double> ClosesOf(const plintar::PGraph* s) {
    std::vector<double> out;
    // A null series gives an empty list, so a missing result fails the size check instead of
    // crashing the test.
    for (int i = 0; s && i < s->GetSize(); ++i)
        out.push_back(s->GetClose(i));
    return out;
}

TEST(ChartFormulaSeries, OperatorsCombineSeriesAndNumbers) {
    const struct {
        const char* text;
        std::vector<double> closes;
    } cases[] = {
        {"Mov(Close,1)*2;", {2, 4, 6, 8, 10, 12, 14, 16}},
        {"Mov(Close,1)+1;", {2, 3, 4, 5, 6, 7, 8, 9}},
        {"10-Mov(Close,1);", {9, 8, 7, 6, 5, 4, 3, 2}},                    // through "^": x - c
        {"8/Mov(Close,1);", {8, 4, 8.0 / 3, 2, 1.6, 8.0 / 6, 8.0 / 7, 1}}, // through "%"
        {"Mov(Close,1)+Mov(Close,2);", {2, 3.5, 5.5, 7.5, 9.5, 11.5, 13.5, 15.5}},
        {"Mov(Close,1)-Mov(Close,1);", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        FormulaParser parser;
        parser.Parse(c.text);
        ASSERT_EQ(parser.GetError(), "") << c.text;
        PNode* root = parser.GetRoot();
        ASSERT_NE(root, nullptr) << c.text;
        // One call at point 0 is enough, because Resolve fills the complete series whatever the
        // point is.
        root->Eval(&Resolve, nullptr, 0);
        const std::vector<double> closes = ClosesOf(root->TakeSeries(0));
        ASSERT_EQ(closes.size(), c.closes.size()) << c.text;
        for (std::size_t i = 0; i < closes.size(); ++i)
            EXPECT_NEAR(closes[i], c.closes[i], 1e-9) << c.text << " point " << i;
    }
}

TEST(ChartFormulaSeries, CallTextShowsItsArguments) {
    FormulaParser parser;
    parser.Parse("Mov(Close,3);");
    ASSERT_NE(parser.GetRoot(), nullptr);
    std::string text;
    parser.GetRoot()->ToString(text);
    EXPECT_EQ(text, "#5#Mov(#1#Close,#3#3.000000)");
}

} // namespace
