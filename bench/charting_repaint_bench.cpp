// A full repaint and one scroll step of a 1000 x 400 price pane (its axes too) holding a
// daily series and five lines, at 20,000 and 1,000,000 points, against QCustomPlot drawing
// the same points and a bare QPainter polyline of the points in sight, in one run.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <cmath>
#include <memory>
#include <vector>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/XWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"

#ifdef QEB_HAVE_QCUSTOMPLOT
#include <qcustomplot.h>
#endif

namespace {

constexpr int kWidth = 1000, kHeight = 400, kLines = 5;

void EnsureOffscreenApplication() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::gui::EnsureApplication();
}

double Price(int i, int line) {
    return 100 + 10 * std::sin(i * 0.001 + line) + (i % 7) * 0.1 + line;
}

class View : public platform::gui::Window {
public:
    View() { resize(kWidth, kHeight + 100); }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == vantrel::CM_GETXAXIS)
            return reinterpret_cast<platform::gui::LRESULT>(xAxis);
        return platform::gui::Window::WindowProc(msg, w, l);
    }
    vantrel::GAxis* xAxis = nullptr;
};

plintar::PGraph* Daily(int points, int line) {
    auto* s = new plintar::PGraph;
    s->SetType(plintar::PointDatedBar);
    s->SetTimeUnit(plintar::UnitDays, 1);
    s->Reserve(static_cast<std::size_t>(points));
    platform::OleDate day(1990, 1, 1);
    for (int i = 0; i < points; ++i) {
        const double c = Price(i, line);
        s->AddPoint(c, day + platform::OleDateSpan(static_cast<double>(i)), 1000, c, c + 1, c - 1,
                    0);
    }
    return s;
}

struct App {
    App() { EnsureOffscreenApplication(); }
};

struct Pane : App {
    View view;
    vantrel::XWnd pane;
    explicit Pane(int points) {
        pane.Create(&view, QRect(0, 0, kWidth, kHeight), 200);
        pane.Size(0, kWidth, kHeight + 100, 0, 0);
        view.xAxis = pane.GetXAxis();
        pane.ShowGraph(Daily(points, 0));
        for (int k = 1; k <= kLines; ++k)
            pane.NewGraph(Daily(points, k), 0, 0)->SetColor(0xFF << (8 * (k % 3)));
        pane.Redraw();
    }
};

void BM_PaneRepaint(benchmark::State& state) {
    Pane p(static_cast<int>(state.range(0)));
    QImage image(p.pane.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        p.pane.Redraw();
        p.pane.render(&image);
    }
}
BENCHMARK(BM_PaneRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Alternates between two shifts a step apart, as a held scroll arrow does.
void BM_PaneScrollStep(benchmark::State& state) {
    Pane p(static_cast<int>(state.range(0)));
    QImage image(p.pane.size(), QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const int shift = -500 - 5 * (step++ & 1);
        p.pane.SetXShift(shift);
        p.pane.GetXAxis()->SetXShift(shift);
        p.pane.Redraw();
        p.pane.render(&image);
    }
}
BENCHMARK(BM_PaneScrollStep)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The reference floor: the points in sight of each line as one polyline.
void BM_BarePolyline(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0)), visible = kWidth - 60;
    std::vector<QPolygonF> lines(kLines + 1);
    for (int k = 0; k <= kLines; ++k)
        for (int i = 0; i < visible; ++i)
            lines[static_cast<std::size_t>(k)].append(
                QPointF(60 + i, 200 - 10 * (Price(points - visible + i, k) - 100)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), Qt::white);
        for (const QPolygonF& l : lines)
            painter.drawPolyline(l);
    }
}
BENCHMARK(BM_BarePolyline)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

#ifdef QEB_HAVE_QCUSTOMPLOT
struct Plot : App {
    QCustomPlot plot;
    explicit Plot(int points) {
        plot.resize(kWidth, kHeight);
        QVector<double> x(points), y(points);
        for (int k = 0; k <= kLines; ++k) {
            for (int i = 0; i < points; ++i) {
                x[i] = i;
                y[i] = Price(i, k);
            }
            plot.addGraph()->setData(x, y, true);
        }
        plot.xAxis->setRange(points - (kWidth - 60), points);
        plot.yAxis->setRange(80, 120);
    }
};

void BM_QCustomPlotRepaint(benchmark::State& state) {
    Plot p(static_cast<int>(state.range(0)));
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        p.plot.replot(QCustomPlot::rpImmediateRefresh);
        p.plot.render(&image);
    }
}
BENCHMARK(BM_QCustomPlotRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QCustomPlotScrollStep(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Plot p(points);
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    int step = 0;
    for (auto _ : state) {
        const double from = points - (kWidth - 60) - 500 - 5 * (step++ & 1);
        p.plot.xAxis->setRange(from, from + kWidth - 60);
        p.plot.replot(QCustomPlot::rpImmediateRefresh);
        p.plot.render(&image);
    }
}
BENCHMARK(BM_QCustomPlotScrollStep)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
#endif

} // namespace
