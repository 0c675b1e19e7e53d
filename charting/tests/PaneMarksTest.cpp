#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GraphView.h"
#include "charting/PatternMarks.h"
#include "charting/ResSwitch.h"
#include "charting/Signal.h"
#include "charting/SignalMarker.h"
#include "charting/XWnd.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestSupport.h"
#include "series/PObj.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

constexpr int kAxis = 60; // the pane's Y axis width: unit 0 starts there
constexpr int kRez = 4;

// 70 quiet daily bars (9..11, close 10), a high spike at 45, a low spike at 50, a gap up at
// 60 (the highest close) and back down at 61.
std::vector<Bar> MarkBars() {
    std::vector<Bar> bars(70, Bar{10, 11, 9, 10, 100});
    bars[45] = {10.1, 16, 10, 10.2, 100};
    bars[50] = {9.9, 10, 4, 9.8, 100};
    bars[60] = {20.5, 21, 20, 20.5, 100};
    return bars;
}

// One pane over the bars at resolution 4; every day trades (the bars start on a Sunday), so
// point i sits at unit i.
struct MarkPane : OnePane {
    explicit MarkPane(Qt::LayoutDirection direction = Qt::LeftToRight,
                      const std::vector<Bar>& bars = MarkBars())
        : OnePane(direction, DailyBars(bars)) {}
    plintar::PGraph& Series() { return *pane.GetMainGGraph()->GetPGraph(); }
    std::vector<Signal*> Marks() {
        std::vector<Signal*> out;
        for (GShape* s : pane.Shapes())
            if (auto* signal = dynamic_cast<Signal*>(s))
                out.push_back(signal);
        return out;
    }
};

class PaneMarks : public OnFixedScreen<> {};

// Where a mark hangs: its window's place in the pane plus its anchor offset.
QPoint HangsAt(Signal* s) {
    return s->PaneRectOfWindow().topLeft() + s->GetAnchorOffset();
}

TEST_F(PaneMarks, EachCommandMarksItsPointsAtTheirDatesValuesAndPixels) {
    enum At { Close, Extreme };
    struct Case {
        std::uint32_t id;
        int high;
        At at;
        std::vector<int> points; // empty: the relative rule's own answer
    };
    const Case cases[] = {
        {res::ID_MARK_HIGHEST, 1, Close, {60}},     {res::ID_MARK_RELATIVE_HIGH, 1, Close, {}},
        {res::ID_MARK_RELATIVE_LOW, 0, Close, {}},  {res::ID_MARK_SPIKE_HIGH, 1, Extreme, {45}},
        {res::ID_MARK_SPIKE_LOW, 0, Extreme, {50}}, {res::ID_MARK_GAP_HIGH, 1, Extreme, {60}},
        {res::ID_MARK_GAP_LOW, 0, Extreme, {61}},
    };
    for (const Case& c : cases) {
        MarkPane chart;
        plintar::PGraph& s = chart.Series();
        const std::vector<int> points = c.points.empty() ? RelativeHighsLows(s, c.high) : c.points;
        ASSERT_FALSE(points.empty()) << c.id;
        EXPECT_EQ(chart.pane.SendMessage(WM_COMMAND, c.id), 1) << c.id;
        const std::vector<Signal*> marks = chart.Marks();
        ASSERT_EQ(marks.size(), points.size()) << c.id;
        for (std::size_t k = 0; k < marks.size(); ++k) {
            Signal* m = marks[k];
            const int i = points[k];
            const auto at = static_cast<std::size_t>(i);
            const double value = c.at == Close ? s.GetClose(i)
                                 : c.high      ? s.HighAt(at)
                                               : s.LowAt(at);
            EXPECT_EQ(m->GetKind(), GShape::SignalKind);
            EXPECT_EQ(m->m_LineColor, c.high ? 0x0000FFu : 0x00FF00u) << c.id;
            EXPECT_EQ(m->AnchorDate(0).Value(), s.StampAt(at)->Value()) << c.id << " " << i;
            EXPECT_EQ(m->AnchorValue(0), value) << c.id << " " << i;
            EXPECT_EQ(m->FixedSize(), QSize(16, 16));
            EXPECT_TRUE(m->isVisible());
            // On the point's own column and the value's row.
            int y = 0;
            chart.pane.ValueToPosition(m->AnchorDate(0), value, y);
            // A mark that would reach over the X axis sits on the graph's lowest row instead.
            int yAxisWidth = 0, xAxisHeight = 0;
            chart.pane.GetMargins(yAxisWidth, xAxisHeight);
            const int lowestRow = chart.pane.GraphClientRect().bottom - xAxisHeight;
            const QRect window = m->PaneRectOfWindow();
            const int hang = y - m->GetAnchorOffset().y() + window.height() - 1 > lowestRow
                                 ? lowestRow - window.height() + 1 + m->GetAnchorOffset().y()
                                 : y;
            EXPECT_EQ(HangsAt(m), QPoint(kAxis + kRez * i, hang)) << c.id << " point " << i;
        }
    }
}

TEST_F(PaneMarks, TheCommandsAreOnTheGraphMenuAndDoNothingWithoutASeries) {
    MarkPane chart;
    chart.pane.SetCurrGraph(chart.pane.GetMainGGraph());
    Menu menu = chart.pane.GraphCommands().GraphMenu();
    const struct {
        const char* popup;
        std::uint32_t high, low;
    } popups[] = {{"Relative H/L", res::ID_MARK_RELATIVE_HIGH, res::ID_MARK_RELATIVE_LOW},
                  {"Spikes H/L", res::ID_MARK_SPIKE_HIGH, res::ID_MARK_SPIKE_LOW},
                  {"Gaps H/L", res::ID_MARK_GAP_HIGH, res::ID_MARK_GAP_LOW}};
    for (const auto& p : popups) {
        Menu* sub = FindSubMenu(&menu, p.popup, 0);
        ASSERT_NE(sub, nullptr) << p.popup;
        ASSERT_EQ(sub->GetMenuItemCount(), 2) << p.popup;
        EXPECT_EQ(sub->GetMenuItemID(0), p.high) << p.popup;
        EXPECT_EQ(sub->GetMenuItemID(1), p.low) << p.popup;
        EXPECT_EQ(sub->GetMenuString(0, MF_BYPOSITION), "High");
    }
    EXPECT_EQ(menu.GetMenuString(res::ID_MARK_HIGHEST, MF_BYCOMMAND), "RH");

    // A pane without graphs: every command is handled, enabled, and marks nothing.
    ToolView view(640, 360);
    XWnd empty;
    empty.Create(&view, QRect(0, 0, 640, 360), 201);
    for (std::uint32_t id : {res::ID_MARK_HIGHEST, res::ID_MARK_RELATIVE_HIGH,
                             res::ID_MARK_RELATIVE_LOW, res::ID_MARK_SPIKE_HIGH,
                             res::ID_MARK_SPIKE_LOW, res::ID_MARK_GAP_HIGH, res::ID_MARK_GAP_LOW}) {
        EXPECT_TRUE(empty.QueryState(id).m_enabled) << id;
        EXPECT_EQ(empty.SendMessage(WM_COMMAND, id), 1) << id;
    }
    EXPECT_TRUE(empty.Shapes().empty());
    EXPECT_EQ(empty.Marks().CheckHL(1), 1);
}

TEST_F(PaneMarks, APointIsMarkedAtItsCloseOrItsExtreme) {
    MarkPane chart;
    plintar::PGraph& s = chart.Series();
    const plintar::PObj* spike = s.GetPoint(45);
    const struct {
        int high, atClose;
        double value;
    } cases[] = {{1, 1, 10.2}, {1, 0, 16}, {0, 0, 10}, {0, 1, 10.2}};
    for (const auto& c : cases) {
        const std::size_t before = chart.Marks().size();
        EXPECT_EQ(chart.pane.Marks().DisplaySignal(spike, c.high, c.atClose), 1);
        ASSERT_EQ(chart.Marks().size(), before + 1);
        EXPECT_EQ(chart.Marks().back()->AnchorValue(0), c.value) << c.high << c.atClose;
    }
    // No point, or one without a date to hang from: nothing is placed.
    std::unique_ptr<plintar::PGraph> ticks(Closes({1, 2, 3}));
    const std::size_t before = chart.Marks().size();
    EXPECT_EQ(chart.pane.Marks().DisplaySignal(nullptr, 1, 1), 1);
    EXPECT_EQ(chart.pane.Marks().DisplaySignal(ticks->GetPoint(1), 1, 1), 1);
    EXPECT_EQ(chart.Marks().size(), before);
}

TEST_F(PaneMarks, MarksShowOverTheirPointsInBothDirections) {
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = d == Qt::RightToLeft;
        MarkPane chart(d);
        const QImage plain = GrabWindow(chart.view.get());
        // The low spike's mark would hang below the lowest row, under the X axis.
        for (std::uint32_t id :
             {res::ID_MARK_HIGHEST, res::ID_MARK_SPIKE_HIGH, res::ID_MARK_GAP_LOW})
            chart.pane.SendMessage(WM_COMMAND, id);
        PumpPending();
        const QImage shot = GrabWindow(chart.view.get());
        GrabToPng(chart.view.get(),
                  rtl ? "charting-png/pattern-marks-ar.png" : "charting-png/pattern-marks-en.png");
        const std::vector<Signal*> marks = chart.Marks();
        ASSERT_EQ(marks.size(), 3u);
        for (Signal* m : marks) {
            // The diamond's middle shows the mark's colour where the plain pane did not.
            const QPoint mid =
                chart.view->mapFromGlobal(m->mapToGlobal(QPoint(m->width() / 2, m->height() / 2)));
            EXPECT_EQ(PixelAt(shot, mid.x(), mid.y()), m->m_LineColor) << rtl;
            EXPECT_NE(PixelAt(plain, mid.x(), mid.y()), m->m_LineColor) << rtl;
        }
    }
}

// A main window that supplies a marker or a text for signal id 1, as a host may.
class MarkerHost : public Window {
public:
    MarkerHost() {
        // An upward arrow head over the design's 16 x 16.
        arrow.designWidth = arrow.designHeight = 16;
        arrow.vertices = {{{1, 8}, {1, 0}}, {{1, 16}, {1, 16}}, {{1, 0}, {1, 16}}};
    }
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg != SM_SIGNALTEXT)
            return Window::WindowProc(msg, w, l);
        asked.push_back(static_cast<int>(w));
        if (w != 1)
            return 0;
        if (giveMarker && l)
            *reinterpret_cast<SignalMarker**>(l) = &arrow;
        return giveText ? reinterpret_cast<LRESULT>(&text) : 0;
    }
    SignalMarker arrow;
    std::string text = "H";
    bool giveMarker = false, giveText = false;
    std::vector<int> asked;
};

class HostedMarks : public PaneMarks {
protected:
    void SetUp() override {
        PaneMarks::SetUp(); // the application first: the host is a window
        hostWindow = std::make_unique<MarkerHost>();
        SetMainWnd(hostWindow.get());
    }
    void TearDown() override {
        SetMainWnd(nullptr);
        hostWindow.reset();
        PaneMarks::TearDown();
    }
    std::unique_ptr<MarkerHost> hostWindow;
    MarkerHost& host() { return *hostWindow; }
};

TEST_F(HostedMarks, TheMainWindowSuppliesTheMarksFace) {
    enum Face { Marker, Text, Bitmap };
    const struct {
        bool marker, text;
        Face face;
    } cases[] = {
        {true, false, Marker}, {true, true, Marker}, {false, true, Text}, {false, false, Bitmap}};
    for (const auto& c : cases) {
        host().giveMarker = c.marker;
        host().giveText = c.text;
        host().asked.clear();
        MarkPane chart;
        chart.pane.SendMessage(WM_COMMAND, res::ID_MARK_HIGHEST);
        ASSERT_EQ(chart.Marks().size(), 1u);
        Signal* m = chart.Marks().front();
        EXPECT_EQ(host().asked, std::vector<int>{1}) << c.face;
        EXPECT_EQ(m->m_Marker, c.face == Marker ? &host().arrow : nullptr) << c.face;
        EXPECT_EQ(m->m_HasText, c.face == Text ? 1 : 0) << c.face;
        EXPECT_EQ(m->m_SignalBitmap, c.face == Bitmap ? 1 : 0) << c.face;
        const QImage face = m->Picture(m->m_LineColor);
        if (c.face == Bitmap) {
            EXPECT_EQ(face.size(), QSize(12, 12));
            continue;
        }
        ASSERT_EQ(face.size(), QSize(16, 16)) << c.face;
        // Filled in the high's red at the middle, transparent black in a corner.
        EXPECT_EQ(PixelAt(face, 8, 8), 0x0000FFu) << c.face;
        EXPECT_EQ(PixelAt(face, 0, 0), 0u) << c.face;
        if (c.face == Text) {
            EXPECT_EQ(m->m_SigText, "H");
        }
    }
}

TEST_F(HostedMarks, ASecondSetUpTakesTheMainWindowsNewAnswer) {
    MarkPane chart;
    chart.pane.SendMessage(WM_COMMAND, res::ID_MARK_HIGHEST);
    ASSERT_EQ(chart.Marks().size(), 1u);
    Signal* m = chart.Marks().front();
    enum Face { Marker, Text, Bitmap };
    // One signal set up again and again, the main window answering differently each time.
    const struct {
        bool marker, text;
        Face face;
    } steps[] = {{true, false, Marker}, {true, false, Marker}, {false, false, Bitmap},
                 {false, true, Text},   {true, false, Marker}, {false, false, Bitmap}};
    int n = 0;
    for (const auto& s : steps) {
        host().giveMarker = s.marker;
        host().giveText = s.text;
        m->SetSignal(1, 270, QPoint(-2, 15));
        EXPECT_EQ(m->m_Marker, s.face == Marker ? &host().arrow : nullptr) << "step " << n;
        EXPECT_EQ(m->m_SignalBitmap, s.face == Bitmap ? 1 : 0) << "step " << n;
        // What the mark shows: 12 x 12 for the library's bitmap, its own size otherwise.
        EXPECT_EQ(m->Picture(m->m_LineColor).size(),
                  s.face == Bitmap ? QSize(12, 12) : m->FixedSize())
            << "step " << n;
        ++n;
    }
}

TEST_F(HostedMarks, MarkerMarksPointTheirWayAndComeBackAfterALoad) {
    host().giveMarker = true;
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = d == Qt::RightToLeft;
        MarkPane a(d);
        a.pane.SendMessage(WM_COMMAND, res::ID_MARK_SPIKE_HIGH);
        a.pane.SendMessage(WM_COMMAND, res::ID_MARK_GAP_LOW);
        PumpPending();
        GrabToPng(a.view.get(),
                  rtl ? "charting-png/marker-marks-ar.png" : "charting-png/marker-marks-en.png");
        ASSERT_EQ(a.Marks().size(), 2u);
        // The arrow head's tip is its design's top: a high's mark turns it a quarter one way,
        // a low's the other, so the two tips face opposite sides.
        auto tipColumn = [](Signal* m) {
            const QImage face = m->Picture(m->m_LineColor);
            int left = 0, right = 0;
            for (int y = 0; y < face.height(); ++y)
                for (int x = 0; x < face.width(); ++x)
                    if (PixelAt(face, x, y) != 0)
                        (x < face.width() / 2 ? left : right) += 1;
            return left < right ? -1 : 1; // the narrow side holds the tip
        };
        EXPECT_EQ(tipColumn(a.Marks()[0]), -tipColumn(a.Marks()[1])) << rtl;

        platform::Archive out;
        a.pane.Serialize(out);
        const QImage before = GrabWindow(a.view.get());
        host().asked.clear();
        MarkPane b(d);
        platform::Archive in(out.Buffer());
        b.pane.Serialize(in);
        b.pane.MakeLinks();
        b.pane.Objects().CreateShapes(0);
        b.pane.SetMainPGraph(DailyBars(MarkBars()));
        b.pane.SetHRez(kRez);
        b.pane.Objects().CreateShapes(1);
        PumpPending();
        // Each loaded signal asked the main window again and took its marker back.
        EXPECT_EQ(host().asked, (std::vector<int>{1, 1})) << rtl;
        ASSERT_EQ(b.Marks().size(), 2u);
        for (Signal* m : b.Marks())
            EXPECT_EQ(m->m_Marker, &host().arrow) << rtl;
        const QImage after = GrabWindow(b.view.get());
        int differ = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x)
                differ += before.pixel(x, y) != after.pixel(x, y);
        EXPECT_EQ(differ, 0) << rtl;
    }
}

TEST_F(PaneMarks, AChartViewLeavesTheMarkerQuestionUnanswered) {
    ASSERT_TRUE(InstallLibraryResources());
    GraphView view;
    view.Create(nullptr, QRect(0, 0, 700, 500), 1);
    view.OnInitialUpdate();
    SignalMarker* marker = nullptr;
    EXPECT_EQ(view.SendMessage(SM_SIGNALTEXT, 1, reinterpret_cast<LPARAM>(&marker)), 0);
    EXPECT_EQ(marker, nullptr);
    // Without a main window a mark asks the window it lives in, here the chart view, and so
    // shows the library's bitmap.
    view.m_Price.ShowGraph(DailyBars(MarkBars()));
    view.m_Price.Marks().CheckHighestClose();
    ASSERT_EQ(view.m_Price.Shapes().size(), 1u);
    auto* mark = static_cast<Signal*>(view.m_Price.Shapes().front());
    EXPECT_EQ(mark->m_Marker, nullptr);
    EXPECT_EQ(mark->m_SignalBitmap, 1);
}

} // namespace

namespace {

// Repeating a pattern command marks its points once; a mark never hangs below the lowest row
// of the graph area, over the X axis.
TEST_F(PaneMarks, RepeatedCommandsMarkOnceAndLowMarksStayAboveTheAxis) {
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection d : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = d == Qt::RightToLeft;
        MarkPane chart(d);
        const std::uint32_t ids[] = {res::ID_MARK_HIGHEST,      res::ID_MARK_RELATIVE_HIGH,
                                     res::ID_MARK_RELATIVE_LOW, res::ID_MARK_SPIKE_HIGH,
                                     res::ID_MARK_SPIKE_LOW,    res::ID_MARK_GAP_HIGH,
                                     res::ID_MARK_GAP_LOW};
        std::size_t once = 0;
        for (int round = 0; round < 2; ++round) {
            for (std::uint32_t id : ids)
                chart.pane.SendMessage(WM_COMMAND, id);
            PumpPending();
            if (round == 0)
                once = chart.Marks().size();
            EXPECT_EQ(chart.Marks().size(), once) << "round " << round << (rtl ? " rtl" : "");
        }
        GrabToPng(chart.view.get(),
                  rtl ? "charting-png/low-marks-ar.png" : "charting-png/low-marks-en.png");
        // A high and a low mark at the same point are two marks, not a repeat.
        const std::size_t before = chart.Marks().size();
        chart.pane.Marks().DisplaySignal(chart.Series().GetPoint(3), 1, 1);
        chart.pane.Marks().DisplaySignal(chart.Series().GetPoint(3), 0, 1);
        EXPECT_EQ(chart.Marks().size(), before + 2);
        int yAxisWidth = 0, xAxisHeight = 0;
        chart.pane.GetMargins(yAxisWidth, xAxisHeight);
        const int lowestRow = chart.pane.GraphClientRect().bottom - xAxisHeight;
        chart.pane.Objects().RecalcInds(0);
        for (Signal* m : chart.Marks()) {
            const QRect shown = m->PaneRectOfWindow();
            EXPECT_LE(shown.bottom(), lowestRow) << m->AnchorValue(0) << (rtl ? " rtl" : "");
            EXPECT_GE(shown.top(), 0) << m->AnchorValue(0) << (rtl ? " rtl" : "");
        }
        // Selecting and leaving the low spike's mark, kept off the axis, keeps its point.
        int lowSpikes = 0;
        for (Signal* m : chart.Marks())
            if (m->AnchorValue(0) == 4.0) {
                ++lowSpikes;
                m->ToggleSelect();
                m->ToggleSelect();
                EXPECT_EQ(m->AnchorValue(0), 4.0) << (rtl ? " rtl" : "");
            }
        EXPECT_EQ(lowSpikes, 1);
    }
}

} // namespace
