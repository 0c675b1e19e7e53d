#include "charting/PaneDraw.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "charting/AxisMath.h"
#include "charting/GGraph.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"

using namespace vantrel;
using platform::gui::PixelAt;

namespace {

// Five daily bars, Sunday to Thursday: up, down, up, down, up.
plintar::PGraph* Bars() {
    return vantrel::testing::DailyBars({{20, 50, 10, 40, 1000},
                                        {40, 60, 15, 20, 1000},
                                        {30, 70, 25, 60, 1000},
                                        {60, 80, 20, 30, 1000},
                                        {30, 90, 30, 85, 1000}});
}

struct PaneImage {
    QImage image{400, 250, QImage::Format_RGB32};
    PaneRect client{0, 0, 399, 249};
    GGraph graph;
    PaneLook look;
    PaneImage() {
        graph.AddGraphWatch(Bars());
        graph.SetStyle(GGraph::Candle);
        graph.SetColor(0x000000);
        graph.SetHRez(10);
        graph.SetMargins(60, 40, 0, 0);
        image.fill(Qt::black);
        platform::gui::DC dc(&image);
        DrawPaneBody(dc, client, look, {&graph}, 0);
    }
    int Mid(int i, double a, double b) {
        return (graph.RowOf(a, client) + graph.RowOf(b, client)) / 2 + 0 * i;
    }
};

TEST(PricePaneDrawing, BackgroundCandlesAndGridAtComputedPlaces) {
    PaneImage pane;
    // COLORREF 0xC0C0FF is RGB(255, 192, 192): red in the low byte.
    EXPECT_EQ(PixelAt(pane.image, 300, 5), 0xC0C0FFu);
    EXPECT_EQ(pane.image.pixelColor(300, 5), QColor(255, 192, 192));
    const struct {
        int i;
        double open, close;
        platform::gui::COLORREF body;
    } candles[] = {
        {0, 20, 40, 0xFFFFFF}, {1, 40, 20, 0x000000}, {2, 30, 60, 0xFFFFFF}, {3, 60, 30, 0x000000}};
    for (const auto& c : candles) {
        const int x = pane.graph.XOfPoint(c.i);
        EXPECT_EQ(x, 60 + 10 * c.i);
        const int y = pane.Mid(c.i, c.open, c.close);
        EXPECT_EQ(PixelAt(pane.image, x + 1, y), c.body) << c.i;
        EXPECT_EQ(PixelAt(pane.image, x + 4, y), 0xC0C0FFu) << c.i; // beside the 5-pixel body
    }
    // Grid rows at the Y axis ticks: dotted, so some pixel of the row is the grid colour.
    for (int i = 1; i <= 4; ++i) {
        const int y = YTick(i, 4, 0, 249 - 40);
        int grid = 0;
        for (int x = 200; x < 260; ++x)
            grid += PixelAt(pane.image, x, y) == 0x808080u;
        EXPECT_GT(grid, 10) << i;
        EXPECT_LT(grid, 60) << i;
    }
    std::filesystem::create_directories("charting-png");
    pane.image.save("charting-png/price-pane.png");
}

TEST(VolumePaneDrawing, HistogramBarsRiseFromTheBottom) {
    auto* s = new plintar::PGraph;
    for (double v : {100.0, 400.0, 250.0})
        s->AddPoint(v);
    GGraph volume;
    volume.AddGraphWatch(s);
    volume.SetStyle(GGraph::Histogram);
    volume.SetColor(0x0000FF);
    volume.SetHRez(20);
    volume.SetMargins(60, 5, 0, 0);
    QImage image(300, 100, QImage::Format_RGB32);
    platform::gui::DC dc(&image);
    PaneLook look;
    look.background = 0xC0FFFF;
    look.gridHorz = 0;
    const PaneRect client{0, 0, 299, 99};
    DrawPaneBody(dc, client, look, {&volume}, 0);
    EXPECT_EQ(volume.GetMinVal(), 0);
    std::filesystem::create_directories("charting-png");
    image.save("charting-png/volume-pane.png");
    for (int i = 0; i < 3; ++i) {
        const int x = volume.XOfPoint(i);
        const int top = volume.RowOf(volume.GetPGraph()->GetClose(i), client);
        // From the bottom margin's row (a line keeps its first point) ...
        EXPECT_EQ(PixelAt(image, x, 94), 0x0000FFu) << i;
        EXPECT_EQ(PixelAt(image, x, 95), 0xC0FFFFu) << i;
        EXPECT_EQ(PixelAt(image, x, top + 1), 0x0000FFu) << i; // up to the value
        EXPECT_EQ(PixelAt(image, x, top - 2), 0xC0FFFFu) << i; // not above it
    }
}

} // namespace

namespace {

// Candles of every shape the drawing knows: rising, falling, flat, a wick of one row, bodies
// that touch the wick's ends.
plintar::PGraph* MixedCandles(int n) {
    std::vector<vantrel::testing::Bar> bars;
    for (int i = 0; i < n; ++i) {
        const double base = 20 + (i * 37) % 50;
        const double open = base, close = i % 4 == 0 ? base : base + ((i % 3) - 1) * (3 + i % 11);
        const double high = std::max(open, close) + (i % 5 == 0 ? 0 : i % 9);
        const double low = std::min(open, close) - (i % 6 == 0 ? 0 : i % 7);
        bars.push_back({open, high, low, close, 1000});
    }
    return vantrel::testing::DailyBars(bars);
}

} // namespace

// Each candle as the thin solid pen draws it: the wick a line, a flat body a line, a rising
// body a white block with the pen's outline, a falling one a filled block, in that order, at
// resolutions where the candles overlap and where they stand apart.
TEST(PricePaneDrawing, CandlesAreWhatTheirPenDraws) {
    for (int hRez : {1, 2, 6}) {
        SCOPED_TRACE(hRez);
        const PaneRect client{0, 0, 399, 249};
        GGraph graph;
        graph.AddGraphWatch(MixedCandles(150));
        graph.SetStyle(GGraph::Candle);
        graph.SetColor(0x2040A0);
        graph.SetHRez(hRez);
        graph.SetMargins(60, 40, 0, 0);
        graph.Reset(&client);
        constexpr int xShift = -7;
        QImage drawn(400, 250, QImage::Format_RGB32), expected(400, 250, QImage::Format_RGB32);
        for (QImage* image : {&drawn, &expected}) {
            image->fill(Qt::black);
            platform::gui::DC dc(image);
            dc.SelectClipRect(QRect(0, 0, 400, 250));
            if (image == &drawn) {
                graph.Display(client, dc, xShift, 0, 399);
                continue;
            }
            const platform::gui::Pen old = dc.SelectPen({platform::gui::PS_SOLID, 1, 0x2040A0});
            dc.SetBkMode(platform::gui::TRANSPARENT);
            dc.Painter().translate(xShift, 0);
            plintar::PGraph* s = graph.GetPGraph();
            // From the last point at or left of the pane's left edge, as the graph starts.
            int first = 0;
            while (first + 1 < s->GetSize() && graph.XOfPoint(first + 1) <= 60 - xShift)
                ++first;
            for (int i = first; i < s->GetSize(); ++i) {
                const auto u = static_cast<std::size_t>(i);
                const double open = s->OpenAt(u), close = s->GetClose(i);
                const int x = graph.XOfPoint(i);
                const int yTop = graph.RowOf(std::max(s->HighAt(u), open), client);
                const int yLow = graph.RowOf(std::min(open, s->LowAt(u)), client);
                const int yO = graph.RowOf(open, client), yC = graph.RowOf(close, client);
                dc.MoveTo(x, yTop);
                dc.LineTo(x, yLow + 1);
                if (yO == yC) {
                    dc.MoveTo(x - 2, yC);
                    dc.LineTo(x + 3, yC);
                } else if (close < open) {
                    dc.FillSolidRect(QRect(x - 2, yO, 5, yC - yO + 1), 0x2040A0);
                } else {
                    const platform::gui::Brush oldBrush =
                        dc.SelectBrush(platform::gui::Brush::Solid(0xFFFFFF));
                    dc.Rectangle(QRect(x - 2, yC, 5, yO - yC + 1));
                    dc.SelectBrush(oldBrush);
                }
                if (x + xShift > 399)
                    break;
            }
            dc.SelectPen(old);
        }
        EXPECT_EQ(drawn, expected);
    }
}
