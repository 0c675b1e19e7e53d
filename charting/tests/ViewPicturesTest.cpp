#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "charting/ResSwitch.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// Bars whose closes saw between 10 and 20 with a period of 7: any window of a few dozen
// bars has the same extremes, so a scroll keeps every graph's scale.
std::vector<Bar> SawBars(int n) {
    std::vector<Bar> bars;
    for (int i = 0; i < n; ++i) {
        const double c = 10 + 10.0 * (i % 7) / 6;
        bars.push_back({c - 0.5 * (i % 2), c + 1, c - 1, c, 100.0 + 50 * (i % 5)});
    }
    return bars;
}

class ViewPictures : public WithLibraryResources<> {
protected:
    // A view of 400 saw bars over the volume pane, with a second line over the price.
    static std::unique_ptr<GraphView> MakeView(unsigned style, int hRez) {
        auto view = std::make_unique<GraphView>();
        EXPECT_TRUE(view->Create(nullptr, QRect(0, 0, 700, 420), 59648));
        view->OnInitialUpdate();
        view->ShowPGraph(DailyBars(SawBars(400)));
        view->m_Price.GetMainGGraph()->SetStyle(style);
        view->m_Price.NewGraph(DailyBars(SawBars(400)), 3, 0)->SetColor(0x0000FF);
        view->resize(700, 420);
        PumpPending();
        view->Zoom().SetHRez(hRez);
        return view;
    }
    static QImage PaneClient(XWnd& pane) {
        GrabWindow(&pane);
        return pane.LastPaint().copy();
    }
};

// A held scroll arrow moves the last picture and draws the strips it uncovers; the result
// is the picture a full repaint at that offset draws, pixel for pixel.
TEST_F(ViewPictures, AScrollStepDrawsWhatAFullRepaintDraws) {
    const struct {
        unsigned style;
        int hRez;
        std::vector<unsigned> codes; // SB_LINELEFT 0, SB_LINERIGHT 1
    } cases[] = {
        {GGraph::Curve, 1, {1, 1, 1, 0, 1}},
        {GGraph::Curve, 4, {1, 1, 0, 0, 1, 1, 1}},
        {GGraph::Candle, 6, {1, 1, 1, 0}},
        {GGraph::Bar, 3, {1, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "style " << c.style << " hRez " << c.hRez);
        auto view = MakeView(c.style, c.hRez);
        for (int i = 0; i < 20; ++i)
            view->OnHScroll(1, 0);
        GrabWindow(view.get());
        const int scrolls[] = {view->m_Price.ScrollPaints(), view->m_Volume.ScrollPaints()};
        for (unsigned code : c.codes) {
            view->OnHScroll(code, 0);
            const QImage price = PaneClient(view->m_Price);
            const QImage volume = PaneClient(view->m_Volume);
            view->m_Price.Invalidate();
            view->m_Volume.Invalidate();
            EXPECT_EQ(price, PaneClient(view->m_Price)) << "after code " << code;
            EXPECT_EQ(volume, PaneClient(view->m_Volume)) << "after code " << code;
        }
        // The steps went the short way, or the comparison above proves nothing.
        EXPECT_EQ(view->m_Price.ScrollPaints() - scrolls[0], int(c.codes.size()));
        EXPECT_EQ(view->m_Volume.ScrollPaints() - scrolls[1], int(c.codes.size()));
    }
}

// A step that brings a new extreme into sight rescales the graph: the picture is drawn whole.
TEST_F(ViewPictures, AScrollThatRescalesDrawsTheWholePicture) {
    auto view = std::make_unique<GraphView>();
    ASSERT_TRUE(view->Create(nullptr, QRect(0, 0, 700, 420), 59648));
    view->OnInitialUpdate();
    // A spike on the third bar, which the first step takes out of sight.
    std::vector<Bar> bars(600, Bar{10, 11, 9, 10, 100});
    bars[2] = Bar{10, 1000, 9, 900, 100};
    view->ShowPGraph(DailyBars(bars));
    view->resize(700, 420);
    GrabWindow(view.get());
    const int scrolls = view->m_Price.ScrollPaints();
    view->OnHScroll(1, 0);
    const QImage stepped = PaneClient(view->m_Price);
    EXPECT_EQ(view->m_Price.ScrollPaints(), scrolls);
    view->m_Price.Invalidate();
    const QImage full = PaneClient(view->m_Price);
    EXPECT_EQ(stepped, full);
}

// Points that arrive for a shown series (a chart's reply, ticks) leave the view on screen as
// drawing it afresh shows it, whatever the new points do to the price pane's scale.
TEST_F(ViewPictures, PointsAddedToAShownSeriesShowAsAFreshDraw) {
    const struct {
        const char* what;
        std::vector<double> closes; // added after the first five bars near 10
        bool paintEach;             // the screen updated after every point, else once at the end
    } cases[] = {
        {"inside the scale", {9.9, 10.2, 10.1}, true},
        {"below the scale, shown at the end", {8.0, 7.5, 7.2, 8.1, 9.2, 8.8}, false},
        {"below the scale, shown each", {8.0, 7.5, 7.2, 8.1, 9.2, 8.8}, true},
        {"above, the last back inside", {12.0, 13.5, 10.2}, false},
        {"far below, the last back inside", {3.0, 10.1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = std::make_unique<GraphView>();
        ASSERT_TRUE(view->Create(nullptr, QRect(0, 0, 700, 420), 59648));
        view->OnInitialUpdate();
        std::vector<Bar> first;
        for (double close : {10.6, 9.1, 10.0, 9.8, 10.3})
            first.push_back({close, close + 0.1, close - 0.1, close, 100});
        view->ShowPGraph(DailyBars(first));
        view->resize(700, 420);
        view->show();
        PumpPending();
        plintar::PGraph* series = view->GetMainPGraph();
        ASSERT_TRUE(series);
        platform::OleDate day;
        ASSERT_TRUE(series->GetLastDate(day));
        // What the loop does when its screen asks for the next frame: the regions marked for a
        // repaint are painted, and only those.
        auto flush = [&] {
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(view.get(), &request);
        };
        for (double close : c.closes) {
            day = day + platform::OleDateSpan(1.0);
            series->AddPoint(close, day, 100, close, close + 0.1, close - 0.1, 0);
            if (c.paintEach)
                flush();
        }
        flush();
        XWnd& pane = view->m_Price;
        GAxis* axis = pane.GetYAxis();
        ASSERT_TRUE(axis);
        auto onScreen = [&] {
            const QRect area(pane.geometry().topLeft(), pane.size());
            return QGuiApplication::primaryScreen()
                ->grabWindow(view->winId())
                .toImage()
                .copy(area)
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage shown = onScreen();
        const double top = axis->GetMaxVal(), bottom = axis->GetMinVal();
        pane.Redraw();
        view->repaint();
        PumpPending();
        EXPECT_EQ(axis->GetMaxVal(), top);
        EXPECT_EQ(axis->GetMinVal(), bottom);
        EXPECT_EQ(shown, onScreen());
    }
}

// A pane or axis whose picture is kept draws again when anything it shows changed, and what it
// then shows is what drawing it afresh gives; a repaint with nothing changed draws nothing.
TEST_F(ViewPictures, KeptPicturesFollowWhatTheyShow) {
    auto view = MakeView(GGraph::Curve, 2);
    XWnd& volume = view->m_Volume;
    GAxis* time = view->m_Price.GetXAxis();
    GAxis* price = view->m_Price.GetYAxis();
    ASSERT_TRUE(time && price);
    GrabWindow(view.get());
    const struct {
        const char* what;
        bool paneDraws; // the volume pane's picture
        std::function<void()> change;
    } cases[] = {
        {"nothing", false, [] {}},
        {"background", true, [&] { volume.SetBgColor(0x00FFFF); }},
        {"grid written directly", true,
         [&] {
             volume.m_GridHorz = 0;
             volume.update();
         }},
        {"graph colour", true,
         [&] {
             volume.GetMainGGraph()->SetColor(0xFF00FF);
             volume.update();
         }},
        {"scroll position", true, [&] { view->OnHScroll(5 /* thumb */, 37); }},
        {"axis colour", false, [&] { price->SetBackColor(0x80FF80); }},
        {"price limits", false,
         [&] {
             price->SetLimits(500, 100, 0);
             price->update();
         }},
        {"resolution", true, [&] { view->Zoom().SetHRez(5); }},
        {"size", true, [&] { view->resize(640, 400); }},
        // The panes draw time left to right in every language; their captions are the frame's.
        {"language", false, [&] { view->setLayoutDirection(Qt::RightToLeft); }},
        {"palette", true,
         [&] {
             QPalette p = view->palette();
             p.setColor(QPalette::Window, Qt::darkCyan);
             view->setPalette(p);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int paints = volume.ContentPaints();
        const int timeDraws = time->Picture().Draws(), priceDraws = price->Picture().Draws();
        c.change();
        GrabWindow(view.get());
        EXPECT_EQ(volume.ContentPaints() != paints, c.paneDraws);
        if (std::string(c.what) == "nothing") {
            EXPECT_EQ(time->Picture().Draws(), timeDraws);
            EXPECT_EQ(price->Picture().Draws(), priceDraws);
        }
        const QImage kept = volume.LastPaint().copy();
        volume.Invalidate();
        GrabWindow(&volume);
        EXPECT_EQ(kept, volume.LastPaint());
        for (GAxis* axis : {time, price}) {
            const QImage shown = GrabWindow(axis);
            QImage fresh(axis->size(), QImage::Format_RGB32);
            {
                DC dc(&fresh);
                dc.Painter().setLayoutDirection(axis->layoutDirection());
                axis->DrawAxis(dc, axis->rect(), axis->m_XShift, false);
            }
            EXPECT_EQ(shown, fresh) << (axis == time ? "time axis" : "price axis");
        }
    }
}

// A pane's caption is its own picture: a new title shows at once, in either direction.
TEST_F(ViewPictures, ACaptionShowsItsNewTitle) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        auto view = MakeView(GGraph::Curve, 1);
        view->setLayoutDirection(dir);
        XWnd& pane = view->m_Volume;
        pane.SetTitle("Volume");
        const QImage before = GrabWindow(&pane);
        pane.SetTitle("Turnover of the day");
        const QImage after = GrabWindow(&pane);
        const QRect caption(0, 0, pane.width(), kSmallCaption + kFrameWidth);
        EXPECT_NE(before.copy(caption), after.copy(caption)) << dir;
        pane.SetTitle("Volume");
        EXPECT_EQ(before, GrabWindow(&pane)) << dir;
    }
}

// An axis laid out far larger than any screen (a hostile template can make a pane that tall)
// keeps no picture of itself, and still shows what drawing it afresh gives.
TEST_F(ViewPictures, AnAxisLargerThanAnyScreenKeepsNoPicture) {
    auto view = MakeView(GGraph::Curve, 1);
    GAxis* price = view->m_Price.GetYAxis();
    ASSERT_TRUE(price);
    GrabWindow(view.get());
    ASSERT_TRUE(price->Picture().Held());
    price->resize(300, 40000);
    const QImage shown = GrabWindow(price);
    EXPECT_FALSE(price->Picture().Held());
    QImage fresh(price->size(), QImage::Format_RGB32);
    {
        DC dc(&fresh);
        dc.Painter().setLayoutDirection(price->layoutDirection());
        price->DrawAxis(dc, price->rect(), price->m_XShift, false);
    }
    EXPECT_EQ(shown.copy(0, 0, 300, 400), fresh.copy(0, 0, 300, 400));
}

} // namespace
