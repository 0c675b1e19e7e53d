// Chart panes: points arriving through graphs, and one frame of a wide candle pane, each
// against a reference measured in the same run.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "charting/ChartMessages.h"
#include "charting/GGraph.h"
#include "charting/GShape.h"
#include "charting/PaneDraw.h"
#include "charting/XWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "series/GFunc.h"

namespace {

using vantrel::GGraph;
using vantrel::PaneRect;

// A pane stand-in whose client is 1000 pixels wide; it counts full repaints.
struct Owner : vantrel::GraphOwner {
    PaneRect rect{0, 0, 999, 399};
    int repaints = 0;
    PaneRect GraphClientRect() const override { return rect; }
    void RepaintAll() override { ++repaints; }
};

double Price(int i) {
    return 100 + 10 * std::sin(i * 0.01) + (i % 7) * 0.1;
}

// 10,000 points into a series shown by a main graph with three overlays, every point making
// each graph's factor again over the visible points.
void BM_PointsThroughGraphs(benchmark::State& state) {
    constexpr int kPoints = 10000;
    int repaints = 0;
    for (auto _ : state) {
        Owner owner;
        std::vector<std::unique_ptr<GGraph>> graphs;
        std::vector<plintar::PGraph*> series;
        for (int g = 0; g < 4; ++g) {
            auto graph = std::make_unique<GGraph>();
            auto* s = new plintar::PGraph;
            s->Reserve(kPoints);
            graph->AddGraphWatch(s);
            graph->SetOwner(&owner);
            graph->SetMargins(60, 40, 0, 0);
            graph->SetMaxVal(200); // limits that hold: no full repaint
            graph->SetMinVal(0);
            series.push_back(s);
            graphs.push_back(std::move(graph));
        }
        for (int i = 0; i < kPoints; ++i)
            for (int g = 0; g < 4; ++g)
                series[static_cast<std::size_t>(g)]->AddPoint(Price(i) + g);
        repaints += owner.repaints;
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPoints, benchmark::Counter::kIsRate);
    state.counters["full repaints"] = repaints;
}
BENCHMARK(BM_PointsThroughGraphs)->Unit(benchmark::kMillisecond);

// The reference: the same points into the same four series with nothing watching.
void BM_PointsIntoBareSeries(benchmark::State& state) {
    constexpr int kPoints = 10000;
    for (auto _ : state) {
        std::vector<std::unique_ptr<plintar::PGraph>> series;
        for (int g = 0; g < 4; ++g) {
            series.push_back(std::make_unique<plintar::PGraph>());
            series.back()->Reserve(kPoints);
        }
        for (int i = 0; i < kPoints; ++i)
            for (int g = 0; g < 4; ++g)
                series[static_cast<std::size_t>(g)]->AddPoint(Price(i) + g);
    }
    state.counters["points/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kPoints, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PointsIntoBareSeries)->Unit(benchmark::kMillisecond);

// The panes are widgets: a QApplication on the offscreen platform, nothing shown.
void EnsureOffscreenApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::gui::EnsureApplication();
}

// A chart view stand-in 1000 pixels wide; it counts the new-point messages of its panes.
class View : public platform::gui::Window {
public:
    View() { resize(1000, 600); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == vantrel::CM_NEWPOINT)
            ++newPoints;
        if (msg == vantrel::CM_GETXAXIS)
            return reinterpret_cast<platform::gui::LRESULT>(xAxis);
        return platform::gui::Window::WindowProc(msg, w, l);
    }
    vantrel::GAxis* xAxis = nullptr;
    long newPoints = 0;
};

plintar::GFunc Func(std::uint32_t type, double p0, double p1 = 0) {
    plintar::GFunc f;
    f.SetType(type);
    f.SetParam(0, p0);
    f.SetParam(1, p1);
    return f;
}

// 10,000 points into a series shown in a price pane with a moving average and two band
// overlays, plus RSI and MACD panes, all in a 1000-pixel view: each point runs event 3
// through the graphs, the panes and the view. Limits are fixed, so no full repaint.
void BM_PointsThroughPanes(benchmark::State& state) {
    EnsureOffscreenApplication();
    constexpr int kPoints = 10000;
    long bands = 0, repaints = 0, newPoints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        View view;
        auto price = std::make_unique<vantrel::XWnd>();
        price->Create(&view, QRect(0, 0, 1000, 300), 200);
        price->Size(0, 1000, 600, 0, 200);
        view.xAxis = price->GetXAxis();
        auto* s = new plintar::PGraph;
        s->SetTimeUnit(plintar::UnitTick, 1);
        s->Reserve(kPoints);
        vantrel::GGraph* main = price->ShowGraph(s);
        const plintar::GFunc ma = Func(plintar::IndMovingAverage, 20);
        const plintar::GFunc upper = Func(plintar::IndBollinger, 20, 2);
        const plintar::GFunc lower = Func(plintar::IndBollinger, 20, -2);
        for (const plintar::GFunc* f : {&ma, &upper, &lower})
            price->AddFuncGraph(f);
        auto rsi = std::make_unique<vantrel::XInd>();
        rsi->Create(&view, QRect(0, 400, 1000, 60), 300);
        rsi->Size(0, 1000, 600, 400, -1);
        const plintar::GFunc rsiFunc = Func(plintar::IndRsi, 14);
        rsi->NewGraph(main, &rsiFunc, 1, 0);
        auto macd = std::make_unique<vantrel::XInd>();
        macd->Create(&view, QRect(0, 460, 1000, 60), 301);
        macd->Size(0, 1000, 600, 460, -1);
        const plintar::GFunc macdFunc = Func(plintar::IndMacd, 12, 26);
        macd->NewGraph(main, &macdFunc, 1, 0);
        for (vantrel::XWnd* pane : {price.get(), static_cast<vantrel::XWnd*>(rsi.get()),
                                    static_cast<vantrel::XWnd*>(macd.get())}) {
            for (vantrel::GGraph* g : pane->Graphs()) {
                g->SetMaxVal(pane == price.get() ? 200 : 100);
                g->SetMinVal(pane == price.get() ? 0 : -100);
            }
            pane->Redraw();
            pane->RecordInvalidations(true);
        }
        const int before = price->FullRepaints() + rsi->FullRepaints() + macd->FullRepaints();
        view.newPoints = 0;
        state.ResumeTiming();
        for (int i = 0; i < kPoints; ++i)
            s->AddPoint(Price(i));
        state.PauseTiming();
        bands += static_cast<long>(price->Invalidations().size());
        repaints += price->FullRepaints() + rsi->FullRepaints() + macd->FullRepaints() - before;
        newPoints += view.newPoints;
        rsi.reset();
        macd.reset();
        price.reset();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["points/s"] = benchmark::Counter(runs * kPoints, benchmark::Counter::kIsRate);
    state.counters["price bands/point"] = bands / (runs * kPoints);
    state.counters["full repaints"] = static_cast<double>(repaints);
    state.counters["view new points/point"] = newPoints / (runs * kPoints);
}
BENCHMARK(BM_PointsThroughPanes)->Unit(benchmark::kMillisecond);

constexpr int kCandles = 20000;

plintar::PGraph* Candles() {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitTick, 1);
    s->Reserve(kCandles);
    platform::OleDate t(2024, 5, 12, 10, 0, 0);
    for (int i = 0; i < kCandles; ++i) {
        const double c = Price(i), o = Price(i - 1);
        s->AddPoint(c, t + platform::OleDateSpan(i / 86400.0), 1000, o, std::max(o, c) + 1,
                    std::min(o, c) - 1, 0);
    }
    return s;
}

plintar::PGraph* Line(int shift) {
    auto* s = new plintar::PGraph;
    s->Reserve(kCandles);
    for (int i = 0; i < kCandles; ++i)
        s->AddPoint(Price(i) + shift);
    return s;
}

struct Frame {
    QImage image{1000, 400, QImage::Format_RGB32};
    PaneRect client{0, 0, 999, 399};
    std::vector<std::unique_ptr<GGraph>> graphs;
    Frame() {
        auto main = std::make_unique<GGraph>();
        main->AddGraphWatch(Candles());
        main->SetStyle(GGraph::Candle);
        main->SetColor(0);
        main->SetMargins(60, 40, 0, 0);
        graphs.push_back(std::move(main));
        for (int k = 0; k < 3; ++k) {
            auto overlay = std::make_unique<GGraph>();
            overlay->AddGraphWatch(Line(k - 1));
            overlay->SetMargins(60, 40, 0, 0);
            overlay->SetColor(0xFF << (8 * k));
            graphs.push_back(std::move(overlay));
        }
    }
};

// One frame of a 1000 x 400 pane holding 20,000 candles and three overlays, at its start.
void BM_CandlePaneFrame(benchmark::State& state) {
    Frame f;
    vantrel::PaneLook look;
    std::vector<GGraph*> graphs;
    for (auto& g : f.graphs)
        graphs.push_back(g.get());
    for (auto _ : state) {
        platform::gui::DC dc(&f.image);
        vantrel::DrawPaneBody(dc, f.client, look, graphs, 0);
    }
}
BENCHMARK(BM_CandlePaneFrame)->Unit(benchmark::kMicrosecond);

// The reference: a bare QPainter loop drawing the same visible candles and lines.
void BM_BareQPainterFrame(benchmark::State& state) {
    Frame f;
    const GGraph& main = *f.graphs[0];
    {
        platform::gui::DC dc(&f.image);
        for (auto& g : f.graphs)
            g->Display(f.client, dc, 0); // the same factors
    }
    const int visible = 1000 - 60;
    const plintar::PGraph& s = *main.GetPGraph();
    for (auto _ : state) {
        QPainter p(&f.image);
        p.fillRect(f.image.rect(), QColor(255, 192, 192));
        p.setPen(QColor(128, 128, 128));
        for (int i = 1; i <= 4; ++i)
            p.drawLine(0, 400 - 40 - i * 87, 999, 400 - 40 - i * 87);
        p.setPen(Qt::black);
        for (int i = 0; i < visible; ++i) {
            const std::size_t u = static_cast<std::size_t>(i);
            const int x = 60 + i;
            const int yH = main.RowOf(s.HighAt(u), f.client), yL = main.RowOf(s.LowAt(u), f.client);
            const int yO = main.RowOf(s.OpenAt(u), f.client),
                      yC = main.RowOf(s.Closes()[u], f.client);
            p.drawLine(x, yH, x, yL);
            if (yC > yO)
                p.fillRect(x - 2, yO, 5, yC - yO + 1, Qt::black);
            else
                p.drawRect(x - 2, yC, 4, yO - yC);
        }
        for (int k = 1; k < 4; ++k) {
            const GGraph& g = *f.graphs[static_cast<std::size_t>(k)];
            const auto closes = g.GetPGraph()->Closes();
            QPoint last(60, g.RowOf(closes[0], f.client));
            for (int i = 1; i < visible; ++i) {
                const QPoint next(60 + i, g.RowOf(closes[static_cast<std::size_t>(i)], f.client));
                p.drawLine(last, next);
                last = next;
            }
        }
    }
}
BENCHMARK(BM_BareQPainterFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn by a price pane window (grid, day separators, graphs) on an image of
// its 1000 x 400 client, scrolled to the start, at HRez 1.
void BM_PaneWindowFrame(benchmark::State& state) {
    EnsureOffscreenApplication();
    View view;
    vantrel::XWnd pane;
    pane.Create(&view, QRect(0, 0, 1000 + 2 * vantrel::kFrameWidth, 400), 200);
    pane.resize(1000 + 2 * vantrel::kFrameWidth,
                400 + vantrel::kSmallCaption + 2 * vantrel::kFrameWidth);
    view.xAxis = pane.GetXAxis();
    GGraph* main = pane.ShowGraph(Candles());
    main->SetStyle(GGraph::Candle);
    main->SetColor(0);
    for (int k = 0; k < 3; ++k)
        pane.NewGraph(Line(k - 1), 0, 0)->SetColor(0xFF << (8 * k));
    pane.Redraw();
    QImage image(1000, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        platform::gui::DC dc(&image);
        pane.DrawDC(dc, QRect(0, 0, 1000, 400), false);
    }
}
BENCHMARK(BM_PaneWindowFrame)->Unit(benchmark::kMicrosecond);

// A view stand-in with its crosshair on: it relays every pane's crosshair to all its panes,
// answers the selection tool and collects the status texts.
class CrossView : public View {
public:
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == vantrel::CM_MOUSEMOVE3) {
            if ((w == 0 || w == 10) && l)
                for (vantrel::XWnd* p : panes) {
                    QPoint at = *reinterpret_cast<QPoint*>(l);
                    p->SendMessage(vantrel::CM_MOUSEMOVE3, w,
                                   reinterpret_cast<platform::gui::LPARAM>(&at));
                }
            return 0;
        }
        if (msg == vantrel::CM_TOOLPARAMS)
            return 0;
        if (msg == vantrel::CM_STATUS) {
            ++statuses;
            return 0;
        }
        return View::WindowProc(msg, w, l);
    }
    std::vector<vantrel::XWnd*> panes;
    long statuses = 0;
};

// Four panes of 1000 x 120, each with a candle graph and two lines of 20,000 points.
struct FourPanes {
    CrossView view;
    std::vector<std::unique_ptr<vantrel::XWnd>> panes;
    FourPanes() {
        view.resize(1000, 600);
        for (int i = 0; i < 4; ++i) {
            auto pane =
                i == 0 ? std::make_unique<vantrel::XWnd>() : std::make_unique<vantrel::XInd>();
            pane->Create(&view, QRect(0, 150 * i, 1000, 150), 200 + i);
            pane->resize(1000, 150);
            pane->move(0, 150 * i);
            if (i == 0)
                view.xAxis = pane->GetXAxis();
            GGraph* main = pane->ShowGraph(Candles());
            main->SetStyle(GGraph::Candle);
            for (int k = 0; k < 2; ++k)
                pane->NewGraph(Line(k - 1), 0, 0)->SetColor(0xFF << (8 * k));
            pane->Redraw();
            view.panes.push_back(pane.get());
            panes.push_back(std::move(pane));
        }
        view.show();
        platform::gui::PumpPending();
    }
    int ContentPaints() const {
        int n = 0;
        for (const auto& p : panes)
            n += p->ContentPaints();
        return n;
    }
};

// 1,000 mouse moves across the second pane with the crosshair on in all four: each move
// finds the point under the mouse in three graphs, reports the status and the position,
// restarts the hover timer and moves the crosshair of every pane, whose overlay is shown.
void BM_CrosshairMoves(benchmark::State& state) {
    EnsureOffscreenApplication();
    FourPanes chart;
    vantrel::XWnd& pane = *chart.panes[1];
    const int before = chart.ContentPaints();
    long moves = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            pane.Mouse().OnMouseMoveClient(QPoint(100 + (i * 7) % 800, 20 + (i * 3) % 100));
            QCoreApplication::processEvents();
        }
        moves += 1000;
    }
    state.counters["ms/move"] =
        benchmark::Counter(static_cast<double>(moves) / 1000.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["panes repainted"] = chart.ContentPaints() - before;
    state.counters["status texts/move"] = static_cast<double>(chart.view.statuses) / moves;
}
BENCHMARK(BM_CrosshairMoves)->Unit(benchmark::kMillisecond);

// Reference: one full repaint of each of the same four panes (what a move must not cost).
void BM_FourPaneRepaint(benchmark::State& state) {
    EnsureOffscreenApplication();
    FourPanes chart;
    QImage image(1000, 120, QImage::Format_RGB32);
    for (auto _ : state)
        for (const auto& p : chart.panes) {
            platform::gui::DC dc(&image);
            p->DrawDC(dc, p->ClientRect(), false);
        }
}
BENCHMARK(BM_FourPaneRepaint)->Unit(benchmark::kMillisecond);

// 200 drawing objects of every kind with a window re-placed from their anchors, regions
// rebuilt, after a change of resolution.
void BM_ShapesAfterSetHRez(benchmark::State& state) {
    EnsureOffscreenApplication();
    FourPanes chart;
    vantrel::XWnd& pane = *chart.panes[0];
    const int kinds[] = {vantrel::GShape::Line,     vantrel::GShape::Rect,
                         vantrel::GShape::Ellipse,  vantrel::GShape::HorzLine,
                         vantrel::GShape::VertLine, vantrel::GShape::Fib,
                         vantrel::GShape::TextKind};
    for (int i = 0; i < 200; ++i) {
        const int x = 70 + (i * 37) % 800, y = 5 + (i * 13) % 80;
        pane.Objects().NewShape(QRect(x, y, 60, 30), kinds[i % 7], QPoint(x, y), 0);
    }
    int rez = 1;
    for (auto _ : state) {
        rez = rez == 1 ? 2 : 1;
        pane.SetHRez(rez);
    }
    state.counters["objects"] = static_cast<double>(pane.Shapes().size());
}
BENCHMARK(BM_ShapesAfterSetHRez)->Unit(benchmark::kMillisecond);

// Reference: 200 plain child windows moved and given a rectangular shape.
void BM_PlainWindowsMoved(benchmark::State& state) {
    EnsureOffscreenApplication();
    View view;
    std::vector<std::unique_ptr<QWidget>> windows;
    for (int i = 0; i < 200; ++i) {
        windows.push_back(std::make_unique<QWidget>(&view));
        windows.back()->show();
    }
    view.show();
    int shift = 0;
    for (auto _ : state) {
        shift = 1 - shift;
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const int x = 70 + (static_cast<int>(i) * 37) % 800 + shift;
            windows[i]->setGeometry(x, 10, 66, 36);
            windows[i]->setMask(QRegion(0, 0, 66, 36).subtracted(QRegion(8, 8, 50, 20)));
        }
    }
}
BENCHMARK(BM_PlainWindowsMoved)->Unit(benchmark::kMillisecond);

} // namespace
