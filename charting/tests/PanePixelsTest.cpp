#include <gtest/gtest.h>

#include <filesystem>

#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

constexpr COLORREF kPriceBack = 0xC0C0FF, kGrid = 0xC0C0C0, kWhite = 0xFFFFFF;

// Three sessions (Sunday to Tuesday) of minute bars ten minutes apart, alternately rising
// and falling.
plintar::PGraph* IntradayBars() {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitMinutes, 1);
    for (int day = 0; day < 3; ++day)
        for (int k = 0; k < 8; ++k) {
            const int i = day * 8 + k;
            const double open = 100 + (i % 5) * 4, close = i % 2 == 0 ? open + 6 : open - 6;
            const platform::OleDate at =
                platform::OleDate(2024, 5, 12 + day, 10, 0, 0) + platform::OleDateSpan(k / 144.0);
            s->AddPoint(close, at, 1000 + 300 * (i % 4), open, std::max(open, close) + 3,
                        std::min(open, close) - 3, 0);
        }
    return s;
}

plintar::PGraph* Volumes(const plintar::PGraph& prices) {
    auto* v = new plintar::PGraph;
    v->SetTimeUnit(prices.GetTimeUnit(), prices.GetUnits());
    for (int i = 0; i < prices.GetSize(); ++i)
        v->AddAtStampOf(prices.Volumes()[static_cast<std::size_t>(i)], prices, i);
    return v;
}

struct Chart {
    std::unique_ptr<ViewStub> view = std::make_unique<ViewStub>(800, 520);
    XWnd price;
    XInd ind;
    XVolume volume;
    GGraph* candles = nullptr;
    GGraph* bars = nullptr;

    explicit Chart(Qt::LayoutDirection direction) {
        view->setLayoutDirection(direction);
        price.Create(view.get(), QRect(0, 0, 800, 320), 200);
        price.SetTitle(direction == Qt::RightToLeft ? "الإغلاق" : "Close");
        view->xAxis = price.GetXAxis();
        ind.Create(view.get(), QRect(0, 320, 800, 60), 300);
        ind.SetTitle(direction == Qt::RightToLeft ? "المؤشر" : "Indicator");
        volume.Create(view.get(), QRect(0, 440, 800, 60), 400);
        volume.SetTitle(direction == Qt::RightToLeft ? "الحجم" : "Volume");
        price.SetHRez(2);
        ind.SetHRez(2);
        volume.SetHRez(2);
        price.GetXAxis()->SetHRez(2);
        plintar::PGraph* s = IntradayBars();
        candles = price.ShowGraph(s);
        candles->SetStyle(GGraph::Candle);
        candles->SetColor(0);
        bars = volume.ShowGraph(Volumes(*s));
        ind.ShowGraph(Closes({20, 40, 60, 80, 60, 40, 20, 40, 60}))->SetColor(0x0000FF);
        view->show();
        price.Size(0, 800, 520, 0, 200);
        ind.Size(0, 800, 520, 320, -1);
        volume.Size(0, 800, 520, 0, -1); // keeps its height, hangs at the bottom
        PumpPending();
    }
    // A pane's client point in the view.
    QPoint At(XWnd& pane, int x, int y) {
        return pane.mapTo(view.get(), pane.ClientOrigin()) + QPoint(x, y);
    }
};

class PanePixels : public OnFixedScreen<::testing::TestWithParam<Qt::LayoutDirection>> {};

TEST_P(PanePixels, PriceVolumeAndIndicatorPanesFromAFixture) {
    const bool rtl = GetParam() == Qt::RightToLeft;
    Chart chart(GetParam());
    const QImage shot = GrabWindow(chart.view.get());
    std::filesystem::create_directories("charting-png");
    const std::string name = rtl ? "charting-png/panes-ar.png" : "charting-png/panes-en.png";
    shot.save(QString::fromStdString(name));
    auto px = [&](XWnd& pane, int x, int y) {
        const QPoint p = chart.At(pane, x, y);
        return PixelAt(shot, p.x(), p.y());
    };

    // Background: COLORREF 0xC0C0FF is red 255, green 192, blue 192.
    EXPECT_EQ(px(chart.price, 790, 3), kPriceBack);
    const QPoint back = chart.At(chart.price, 790, 3);
    EXPECT_EQ(shot.pixelColor(back), QColor(255, 192, 192));

    // Candle bodies at their computed x: white rising ones, filled falling ones.
    const PaneRect client = chart.price.GraphClientRect();
    plintar::PGraph* s = chart.candles->GetPGraph();
    for (int i = 0; i < 6; ++i) {
        const int x = chart.candles->XOfPoint(i);
        ASSERT_GE(x, 60);
        ASSERT_LT(x, client.right - 10);
        const double open = s->OpenAt(static_cast<std::size_t>(i)), close = s->GetClose(i);
        const int mid =
            (chart.candles->RowOf(open, client) + chart.candles->RowOf(close, client)) / 2;
        EXPECT_EQ(px(chart.price, x + 1, mid), close > open ? kWhite : 0u) << i;
        EXPECT_EQ(px(chart.price, x + 5, mid) == 0u, false) << i; // gap between candles
    }

    // Grid rows at the Y axis ticks, right of the data.
    GAxis* y = chart.price.GetYAxis();
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(px(chart.price, 760, y->GetTick(i)), kGrid) << i;

    // A dotted separator at the second session's first unit.
    const int day = s->GetDayInfo(1);
    ASSERT_GT(day, 0);
    const int xs = 60 + 2 * day;
    int on = 0, off = 0;
    for (int row = 2; row < 40; ++row) {
        const COLORREF c = px(chart.price, xs, row);
        on += c == kGrid;
        off += c == kPriceBack;
    }
    EXPECT_GT(on, 8);
    EXPECT_GT(off, 8);

    // Volume bars rise from the bottom margin up to their value.
    const PaneRect vclient = chart.volume.GraphClientRect();
    for (int i = 0; i < 4; ++i) {
        const int x = chart.bars->XOfPoint(i);
        const int bottom = vclient.bottom - 5;
        const int top = chart.bars->RowOf(chart.bars->GetPGraph()->GetClose(i), vclient);
        EXPECT_EQ(px(chart.volume, x, bottom), chart.bars->GetColor()) << i;
        EXPECT_EQ(px(chart.volume, x, top + 1), chart.bars->GetColor()) << i;
        EXPECT_EQ(px(chart.volume, x, top - 2), 0xFFFFC0u) << i;
    }
    EXPECT_EQ(chart.bars->GetMinVal(), 0);

    // The indicator pane's own background and its Y axis over its left edge.
    EXPECT_EQ(px(chart.ind, 700, 5), 0xC0FFC0u);
    EXPECT_EQ(chart.ind.GetYAxis()->GetTick(-1), 2); // two divisions
    EXPECT_EQ(chart.ind.GetYAxis()->m_MaxVal, chart.ind.GetMainGGraph()->GetMaxVal());

    // The close box follows the reading direction: at the caption's right end in English,
    // at its left end in Arabic; the caption band is dark blue elsewhere.
    const QImage nc = chart.price.NonClientSurface();
    EXPECT_EQ(PixelAt(nc, kFrameWidth + 4, kFrameWidth + 3), rtl ? 0xC0C0C0u : 0x800000u);
    EXPECT_EQ(PixelAt(nc, chart.price.width() - kFrameWidth - 4, kFrameWidth + 3),
              rtl ? 0x800000u : 0xC0C0C0u);
}

INSTANTIATE_TEST_SUITE_P(Directions, PanePixels,
                         ::testing::Values(Qt::LeftToRight, Qt::RightToLeft), [](const auto& info) {
                             return info.param == Qt::RightToLeft ? "Arabic" : "English";
                         });

} // namespace

namespace {

TEST_P(PanePixels, ReadoutBoxOverThePane) {
    const bool rtl = GetParam() == Qt::RightToLeft;
    Chart chart(GetParam());
    Info* box = chart.price.GetInfo();
    box->m_Point = 12;
    box->m_PointVolume = 1500;
    box->m_Ohlc = 1;
    box->m_PointOpen = 101.5;
    box->m_PointHigh = 104.25;
    box->m_PointLow = 99;
    box->m_PointClose = 103.125;
    QRect measured(0, 0, 110, 0);
    box->MeasureText(measured); // six lines
    ASSERT_GT(measured.height(), 60);
    box->resize(110, measured.height());
    QPoint at(700, 40);
    box->PlaceNear(at); // near the right edge: to the left of the point
    EXPECT_EQ(at, QPoint(700 - 110 - 5, 60));
    box->move(at);
    box->ShowInfo(1);
    PumpPending();
    const QImage shot = GrabWindow(chart.view.get());
    shot.save(rtl ? "charting-png/readout-ar.png" : "charting-png/readout-en.png");
    // The box's colour 0xC0FFFF (light yellow) in its margin, the pane's around it.
    EXPECT_EQ(PixelAt(shot, at.x() + 2, at.y() + 2), 0xC0FFFFu);
    EXPECT_EQ(shot.pixelColor(at.x() + 2, at.y() + 2), QColor(255, 255, 192));
    EXPECT_EQ(PixelAt(shot, at.x() + 108, at.y() + box->height() - 2), 0xC0FFFFu);
    EXPECT_EQ(PixelAt(shot, at.x() + 112, at.y() + 10), kPriceBack);
    EXPECT_EQ(box->Text(), "Point = 12\r\nVolume = 1500\r\nOpen = 101.50\r\nHigh = 104.25\r\n"
                           "Low = 99.00\r\nClose = 103.125");
    // Dark text pixels lie on the reading side: the left half in English, the right in Arabic.
    auto dark = [&](int x0, int x1) {
        int n = 0;
        for (int y = at.y() + 5; y < at.y() + box->height() - 5; ++y)
            for (int x = x0; x < x1; ++x)
                n += qGray(shot.pixel(x, y)) < 100;
        return n;
    };
    const int left = dark(at.x() + 5, at.x() + 20), right = dark(at.x() + 90, at.x() + 105);
    if (rtl)
        EXPECT_GT(right, left);
    else
        EXPECT_GT(left, right);
}

} // namespace
