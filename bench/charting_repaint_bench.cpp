// A full repaint and one scroll step of a 1000 x 400 price pane (its axes too) holding a
// daily series and five lines, at 20,000 and 1,000,000 points, against QCustomPlot drawing
// the same points and a bare QPainter polyline of the points in sight, in one run. Then the
// opening of a chart: 10,000 daily candles with five indicators, from nothing to its first
// painted picture, against QCustomPlot opening the same.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QVBoxLayout>

#include <cmath>
#include <memory>
#include <vector>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "charting/XWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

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

// The further lines over the first, each in a colour of its own.
void AddLines(vantrel::XWnd& pane, int points) {
    for (int k = 1; k <= kLines; ++k)
        pane.NewGraph(Daily(points, k), 0, 0)->SetColor(0xFF << (8 * (k % 3)));
}

// Each round: the step, then the window painted into a picture.
template <class Step> void RenderEach(benchmark::State& state, QWidget& window, Step step) {
    QImage image(window.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        step();
        window.render(&image);
    }
}

// The same on screen (the platform's backing store): the window shown, then each round the
// step and the window repainted at once.
template <class Step> void RepaintEach(benchmark::State& state, QWidget& window, Step step) {
    window.show();
    platform::gui::PumpPending();
    for (auto _ : state) {
        step();
        window.repaint();
    }
}

struct Pane : App {
    View view;
    vantrel::XWnd pane;
    explicit Pane(int points) {
        pane.Create(&view, QRect(0, 0, kWidth, kHeight), 200);
        pane.Size(0, kWidth, kHeight + 100, 0, 0);
        view.xAxis = pane.GetXAxis();
        pane.ShowGraph(Daily(points, 0));
        AddLines(pane, points);
        pane.Redraw();
    }
};

void BM_PaneRepaint(benchmark::State& state) {
    Pane p(static_cast<int>(state.range(0)));
    RenderEach(state, p.pane, [&] { p.pane.Redraw(); });
}
BENCHMARK(BM_PaneRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Alternates between two shifts a step apart, as a held scroll arrow does.
void BM_PaneScrollStep(benchmark::State& state) {
    Pane p(static_cast<int>(state.range(0)));
    int step = 0;
    RenderEach(state, p.pane, [&] {
        const int shift = -500 - 5 * (step++ & 1);
        p.pane.SetXShift(shift);
        p.pane.GetXAxis()->SetXShift(shift);
        p.pane.Redraw();
    });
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

// ---- the whole chart view ----

constexpr int kViewHeight = kHeight + 100;

// The view a user sees: the price pane with its axis, the volume pane (empty: the series
// carries no volume line), the caption and the bottom bar with its scroll bar and tools.
struct WholeView : App {
    vantrel::GraphView view;
    explicit WholeView(int points) {
        view.Create(nullptr, QRect(0, 0, kWidth, kViewHeight), 59648);
        view.OnInitialUpdate();
        view.ShowPGraph(Daily(points, 0));
        AddLines(view.m_Price, points);
        view.resize(kWidth, kViewHeight);
        for (int i = 0; i < 100; ++i)
            view.OnHScroll(1 /* line right */, 0);
        QImage warm(view.size(), QImage::Format_RGB32);
        view.render(&warm);
    }
};

// Every pane's picture made again from its graphs, then the whole view painted.
void BM_ViewRepaint(benchmark::State& state) {
    WholeView w(static_cast<int>(state.range(0)));
    RenderEach(state, w.view, [&] { w.view.m_Price.Redraw(); });
}
BENCHMARK(BM_ViewRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A held scroll arrow: the view's own scroll of one step, then its paint.
void BM_ViewScrollStep(benchmark::State& state) {
    WholeView w(static_cast<int>(state.range(0)));
    int step = 0;
    RenderEach(state, w.view,
               [&] { w.view.OnHScroll((step++ & 1) ? 0 /* line left */ : 1 /* line right */, 0); });
}
BENCHMARK(BM_ViewScrollStep)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same two on screen.
void BM_ViewRepaintOnScreen(benchmark::State& state) {
    WholeView w(static_cast<int>(state.range(0)));
    RepaintEach(state, w.view, [&] { w.view.m_Price.Redraw(); });
}
BENCHMARK(BM_ViewRepaintOnScreen)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_ViewScrollStepOnScreen(benchmark::State& state) {
    WholeView w(static_cast<int>(state.range(0)));
    int step = 0;
    RepaintEach(state, w.view, [&] {
        w.view.OnHScroll((step++ & 1) ? 0 /* line left */ : 1 /* line right */, 0);
    });
}
BENCHMARK(BM_ViewScrollStepOnScreen)->Arg(1000000)->Unit(benchmark::kMillisecond);

// ---- open to first paint ----

constexpr int kOpenBars = 10000, kOpenWidth = 1000, kOpenHeight = 700;

struct Indicator {
    plintar::IndicatorType type;
    double period;
    bool overlay; // over the price, else in a pane of its own
};
constexpr Indicator kIndicators[] = {{plintar::IndMovingAverage, 10, true},
                                     {plintar::IndExpMovingAverage, 20, true},
                                     {plintar::IndRsi, 14, false},
                                     {plintar::IndMacd, 12, false},
                                     {plintar::IndRateOfChange, 10, false}};

// A chart view made, given its series, its five indicators computed and laid out, and its
// first picture painted.
void BM_ChartOpenToFirstPaint(benchmark::State& state) {
    App app;
    QImage image(kOpenWidth, kOpenHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        vantrel::GraphView view;
        view.Create(nullptr, QRect(0, 0, kOpenWidth, kOpenHeight), 59648);
        view.OnInitialUpdate();
        plintar::PGraph* series = Daily(kOpenBars, 0);
        view.ShowPGraph(series);
        vantrel::GGraph* main = view.m_Price.GetMainGGraph();
        main->SetStyle(vantrel::GGraph::Candle);
        for (const Indicator& ind : kIndicators) {
            plintar::GFunc func;
            func.SetType(ind.type);
            func.SetParam(0, ind.period);
            if (ind.overlay) {
                view.m_Price.NewGraph(main, &func, 1, 1);
            } else if (vantrel::XInd* pane = view.OnNewInd()) {
                pane->NewGraph(main, &func, 1, 0);
            }
        }
        view.resize(kOpenWidth, kOpenHeight);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartOpenToFirstPaint)->Unit(benchmark::kMillisecond);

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
    // One of the two ranges a step apart that a held scroll arrow alternates between.
    void Step(int points, int step) {
        const double from = points - (kWidth - 60) - 500 - 5 * (step & 1);
        plot.xAxis->setRange(from, from + kWidth - 60);
    }
    void Replot() { plot.replot(QCustomPlot::rpImmediateRefresh); }
};

void BM_QCustomPlotRepaint(benchmark::State& state) {
    Plot p(static_cast<int>(state.range(0)));
    RenderEach(state, p.plot, [&] { p.Replot(); });
}
BENCHMARK(BM_QCustomPlotRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QCustomPlotScrollStep(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Plot p(points);
    int step = 0;
    RenderEach(state, p.plot, [&] {
        p.Step(points, step++);
        p.Replot();
    });
}
BENCHMARK(BM_QCustomPlotScrollStep)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);
// QCustomPlot's whole widget at the chart view's size.
void BM_QCustomPlotViewRepaint(benchmark::State& state) {
    Plot p(static_cast<int>(state.range(0)));
    p.plot.resize(kWidth, kViewHeight);
    RenderEach(state, p.plot, [&] { p.Replot(); });
}
BENCHMARK(BM_QCustomPlotViewRepaint)->Arg(20000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QCustomPlotViewScrollStep(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Plot p(points);
    p.plot.resize(kWidth, kViewHeight);
    int step = 0;
    RenderEach(state, p.plot, [&] {
        p.Step(points, step++);
        p.Replot();
    });
}
BENCHMARK(BM_QCustomPlotViewScrollStep)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Its widget shown, replotted and repainted at once.
void BM_QCustomPlotViewRepaintOnScreen(benchmark::State& state) {
    Plot p(static_cast<int>(state.range(0)));
    p.plot.resize(kWidth, kViewHeight);
    p.plot.show();
    platform::gui::PumpPending();
    for (auto _ : state)
        p.Replot();
}
BENCHMARK(BM_QCustomPlotViewRepaintOnScreen)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QCustomPlotViewScrollStepOnScreen(benchmark::State& state) {
    const int points = static_cast<int>(state.range(0));
    Plot p(points);
    p.plot.resize(kWidth, kViewHeight);
    p.plot.show();
    platform::gui::PumpPending();
    int step = 0;
    for (auto _ : state) {
        p.Step(points, step++);
        p.Replot();
    }
}
BENCHMARK(BM_QCustomPlotViewScrollStepOnScreen)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same opening in QCustomPlot: candles and the two averages over the price, RSI, MACD
// and rate of change in rects of their own; the values computed as such a program would.
void BM_QCustomPlotOpenToFirstPaint(benchmark::State& state) {
    App app;
    QImage image(kOpenWidth, kOpenHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        QCustomPlot plot;
        plot.resize(kOpenWidth, kOpenHeight);
        const int n = kOpenBars;
        QVector<double> x(n), open(n), high(n), low(n), close(n);
        for (int i = 0; i < n; ++i) {
            x[i] = i;
            close[i] = Price(i, 0);
            open[i] = close[i];
            high[i] = close[i] + 1;
            low[i] = close[i] - 1;
        }
        auto* candles = new QCPFinancial(plot.xAxis, plot.yAxis);
        candles->setChartStyle(QCPFinancial::csCandlestick);
        candles->setData(x, open, high, low, close, true);
        QVector<double> sma(n), ema(n), rsi(n), macd(n), roc(n);
        double sum = 0, e12 = close[0], e26 = close[0], gain = 0, loss = 0;
        ema[0] = close[0];
        for (int i = 0; i < n; ++i) {
            sum += close[i] - (i >= 10 ? close[i - 10] : 0);
            sma[i] = sum / std::min(i + 1, 10);
            if (i > 0)
                ema[i] = ema[i - 1] + (close[i] - ema[i - 1]) * 2 / 21;
            e12 += (close[i] - e12) * 2 / 13;
            e26 += (close[i] - e26) * 2 / 27;
            macd[i] = e12 - e26;
            const double d = i > 0 ? close[i] - close[i - 1] : 0;
            gain = (gain * 13 + std::max(d, 0.0)) / 14;
            loss = (loss * 13 + std::max(-d, 0.0)) / 14;
            rsi[i] = loss > 0 ? 100 - 100 / (1 + gain / loss) : 100;
            roc[i] = i >= 10 ? 100 * (close[i] - close[i - 10]) / close[i - 10] : 0;
        }
        plot.addGraph()->setData(x, sma, true);
        plot.addGraph()->setData(x, ema, true);
        for (const QVector<double>* values : {&rsi, &macd, &roc}) {
            auto* rect = new QCPAxisRect(&plot);
            plot.plotLayout()->addElement(plot.plotLayout()->rowCount(), 0, rect);
            auto* g = plot.addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
            g->setData(x, *values, true);
            rect->axis(QCPAxis::atBottom)->setRange(n - (kOpenWidth - 60) / 5, n);
            g->rescaleValueAxis();
        }
        plot.xAxis->setRange(n - (kOpenWidth - 60) / 5, n);
        plot.yAxis->setRange(80, 120);
        plot.replot(QCustomPlot::rpImmediateRefresh);
        plot.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QCustomPlotOpenToFirstPaint)->Unit(benchmark::kMillisecond);
#endif

} // namespace
