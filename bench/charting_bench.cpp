// Chart panes: points arriving through graphs, and one frame of a wide candle pane, each
// against a reference measured in the same run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

#include "charting/GGraph.h"
#include "charting/PaneDraw.h"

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

} // namespace
