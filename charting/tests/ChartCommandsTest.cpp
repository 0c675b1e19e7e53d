/*
 * Drives a live chart view through its commands, window messages, colour drops and printing, and
 * checks the resulting state, the pixels drawn and the files written. The fixture loads the
 * library's resources, builds a view that records its crosshair relays, and lets pending events
 * run before a test starts. Input goes in by command id, by raw message or as a simulated drop,
 * and results are read back from the view, its panes or a grabbed image. The menu tracker and the
 * screen measurements are shared by the whole process, so a test that replaces one of them depends
 * on it being put back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QMimeData>
#include <QPrinter>

#include "charting/ChartCursors.h"
#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GPropertySheet.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "charting/tests/ChartFixtures.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "series/PGraph.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// A view that notes what its crosshair relay sends to each pane.
class RelayView : public GraphView {
public:
    // Pairs of pane and code in the order they were sent, so a test can compare both the receivers
    // and their sequence with one equality.
    std::vector<std::pair<XWnd*, WPARAM>> relayed;

protected:
    // The base version is not called, so the panes receive nothing and the test sees purely what
    // the relay decided. The message number and the last parameter are dropped.
    void RelayToPane(XWnd& pane, std::uint32_t, WPARAM w, LPARAM) override {
        relayed.emplace_back(&pane, w);
    }
};

// A selected window that keeps the colours it is given.
class Selected : public Window {
public:
    // The colour travels in the LPARAM. The message is noted first and then still passed on, so
    // the window otherwise behaves as a plain Window.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == CM_SETCOLOR)
            colours.push_back(static_cast<COLORREF>(l));
        return Window::WindowProc(msg, w, l);
    }
    std::vector<COLORREF> colours;
};

class ChartCommands : public WithLibraryResources<> {
protected:
    void SetUp() override {
        // A fatal failure inside the base SetUp does not leave this function by itself. The macro
        // returns here, so no view is built without the library's resources.
        ASSERT_NO_FATAL_FAILURE(WithLibraryResources::SetUp());
        view = MakeChartView<RelayView>();
        PumpPending();
    }
    // The view goes first, while the library resources it was built from are still loaded.
    // Clearing the tracker matters because a test's tracker captures that test's local variables
    // by reference, and they no longer exist at this point.
    void TearDown() override {
        view.reset();
        SetMenuTracker({});
        WithLibraryResources::TearDown();
    }
    bool Enabled(std::uint32_t id) { return view->QueryState(id).m_enabled; }
    // Panes are nested inside the view, and drops and grabbed images use the view's coordinates,
    // so the centre has to be mapped up.
    QPoint PaneCentre(QWidget* pane) { return pane->mapTo(view.get(), pane->rect().center()); }
    std::unique_ptr<RelayView> view;
};

TEST_F(ChartCommands, ToolsAnswerTheirTypeAndCursors) {
    // One row for each tool id. The horizontal and vertical lines keep the same cursor while
    // dragging, so their two cursor columns are equal. The last two rows, the normal cursor and
    // the unknown id 40000, must give 0 in all columns.
    const struct {
        int id, type, cursor, dragCursor;
    } tools[] = {
        {res::ID_TREND_LINE, 1, res::IDC_CURSOR_TREND_LINE, res::IDC_CURSOR_TREND_LINE_DRAG},
        {res::ID_HORIZONTAL_LINE, 2, res::IDC_CURSOR_HORIZONTAL_LINE,
         res::IDC_CURSOR_HORIZONTAL_LINE},
        {res::ID_VERTICAL_LINE, 3, res::IDC_CURSOR_VERTICAL_LINE, res::IDC_CURSOR_VERTICAL_LINE},
        {res::ID_RECTANGLE, 4, res::IDC_CURSOR_RECTANGLE, res::IDC_CURSOR_RECTANGLE_DRAG},
        {res::ID_TRIANGLE, 5, res::IDC_CURSOR_TRIANGLE, res::IDC_CURSOR_TRIANGLE_DRAG},
        {res::ID_CIRCLE, 6, res::IDC_CURSOR_CIRCLE, res::IDC_CURSOR_CIRCLE_DRAG},
        {res::ID_ZOOM, 9, res::IDC_CURSOR_ZOOM, res::IDC_CURSOR_ZOOM_DRAG},
        {res::ID_TEXT, 10, res::IDC_CURSOR_TEXT, res::IDC_CURSOR_TEXT_DRAG},
        {res::ID_FIB, 11, res::IDC_CURSOR_FIB, res::IDC_CURSOR_FIB_DRAG},
        {res::ID_NORMAL_CURSOR, 0, 0, 0},
        {40000, 0, 0, 0}};
    for (const auto& t : tools) {
        SCOPED_TRACE(t.id);
        EXPECT_EQ(ChartTools::ToolType(t.id), t.type);
        EXPECT_EQ(ChartTools::CursorID(t.id, 0), t.cursor);
        EXPECT_EQ(ChartTools::CursorID(t.id, 1), t.dragCursor);
    }
    // No tool: both answers 0.
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 1, 0), 0);
    // The first parameter picks the question: 1 asks for the cursor, with the drag flag in the
    // second parameter, and 2 asks for the tool's type. Another code, such as the 3 sent below,
    // answers 0 even with a tool active.
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 2, 0), 0);
    // The circle through its command: type 6 and the library's circle cursors.
    ASSERT_TRUE(view->ExecuteCommand(res::ID_CIRCLE));
    EXPECT_EQ(view->m_ToolId, res::ID_CIRCLE);
    EXPECT_EQ(view->QueryState(res::ID_CIRCLE).m_checked, 1);
    EXPECT_EQ(view->QueryState(res::ID_TREND_LINE).m_checked, 0);
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 2, 0), 6);
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 3, 0), 0);
    for (int flag : {0, 1}) {
        // The answer is the address of a QCursor carried in the LRESULT, or 0 when there is none,
        // hence the check before it is used.
        const auto* cursor =
            reinterpret_cast<const QCursor*>(view->SendMessage(CM_TOOLPARAMS, 1, flag));
        ASSERT_TRUE(cursor);
        const QCursor expected =
            LoadLibraryCursor(flag ? res::IDC_CURSOR_CIRCLE_DRAG : res::IDC_CURSOR_CIRCLE);
        // The expected cursor comes from a separate load, so the comparison is made on the image
        // and not on the object.
        EXPECT_EQ(cursor->pixmap().toImage(), expected.pixmap().toImage());
        EXPECT_FALSE(cursor->pixmap().isNull()); // found in the library, not the arrow
    }
    // An unknown tool id answers 0; the normal cursor ends the tool.
    view->SetToolID(40000);
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 1, 0), 0);
    EXPECT_EQ(view->SendMessage(CM_TOOLPARAMS, 2, 0), 0);
    view->ExecuteCommand(res::ID_NORMAL_CURSOR);
    EXPECT_EQ(view->m_ToolId, 0);
}

TEST_F(ChartCommands, ColoursGoToEverySelectedWindow) {
    Selected a, b;
    // Message 0x60D with 1 adds the window passed in the second parameter to the selection, and
    // with 0 takes it out again. So b is added and then removed, and must receive no colour.
    view->SendMessage(0x60D, 1, reinterpret_cast<LPARAM>(&a));
    view->SendMessage(0x60D, 1, reinterpret_cast<LPARAM>(&b));
    view->SendMessage(0x60D, 0, reinterpret_cast<LPARAM>(&b));
    {
        // This window is destroyed at the end of the block without being taken out of the
        // selection. The colour handlers below still have to run without touching it.
        Selected gone;
        view->SendMessage(0x60D, 1, reinterpret_cast<LPARAM>(&gone));
    } // a selected window that went away is skipped
    // A COLORREF keeps red in its lowest byte and blue in its third. Brown, 0x404080, is therefore
    // red 0x80, green 0x40 and blue 0x40, as the third column spells out.
    const struct {
        void (GraphView::*handler)();
        COLORREF colour;
        QColor seen;
    } table[] = {{&GraphView::OnRed, 0x0000FF, QColor(255, 0, 0)},
                 {&GraphView::OnBlue, 0xFF0000, QColor(0, 0, 255)},
                 {&GraphView::OnBrown, 0x404080, QColor(0x80, 0x40, 0x40)},
                 {&GraphView::OnYellow, 0xC0FFFF, QColor(0xFF, 0xFF, 0xC0)},
                 {&GraphView::OnPink, 0xFFC0FF, QColor(0xFF, 0xC0, 0xFF)},
                 {&GraphView::OnDarkGreen, 0x008000, QColor(0, 0x80, 0)}};
    for (const auto& t : table) {
        // Emptied before each handler, so that the comparison with a vector of one element also
        // proves that exactly one message arrived.
        a.colours.clear();
        (view.get()->*t.handler)();
        ASSERT_EQ(a.colours, std::vector<COLORREF>{t.colour});
        EXPECT_EQ(ToQColor(a.colours[0]), t.seen);
    }
    EXPECT_TRUE(b.colours.empty());
    a.colours.clear();
    EXPECT_TRUE(view->ExecuteCommand(res::ID_RED)); // Red is the one bound to a command
    EXPECT_EQ(a.colours, std::vector<COLORREF>{0x0000FF});
}

TEST_F(ChartCommands, ZoomKeepsTheResolutionWithinWhatTheArchiveHolds) {
    EXPECT_FALSE(Enabled(res::ID_ZOOM_IN)); // no graph yet
    EXPECT_FALSE(Enabled(res::ID_ZOOM_OUT));
    EXPECT_FALSE(Enabled(res::ID_ZOOM_RESET));
    view->ShowPGraph(Closes({1, 2, 3, 4}));
    EXPECT_TRUE(Enabled(res::ID_ZOOM_IN));
    view->ExecuteCommand(res::ID_ZOOM_IN);
    view->ExecuteCommand(res::ID_ZOOM_IN);
    // Each zoom in adds one, so two steps from the initial 1 give 3, and the price pane has to
    // follow the view's value.
    EXPECT_EQ(view->m_HRez, 3);
    EXPECT_EQ(view->m_Price.GetHRez(), 3);
    int lo = -1, hi = -1;
    // The range is preset to -1 so that an untouched answer would show. Zooming in must leave the
    // bottom line covering all points, from 0 to the point count.
    view->GetBotLine().GetBarRange(0, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, view->m_PointCount);
    EXPECT_TRUE(Enabled(res::ID_ZOOM_OUT));
    EXPECT_TRUE(Enabled(res::ID_ZOOM_RESET));
    view->ExecuteCommand(res::ID_ZOOM_OUT);
    EXPECT_EQ(view->m_HRez, 2);
    view->ExecuteCommand(res::ID_ZOOM_RESET);
    EXPECT_EQ(view->m_HRez, 1);
    view->ExecuteCommand(res::ID_ZOOM_OUT); // nothing below 1
    EXPECT_EQ(view->m_HRez, 1);
    // Every way in keeps 1..255; zoom in stops at 255.
    const struct {
        int asked, kept;
    } cases[] = {{0, 1}, {-4, 1}, {254, 254}, {255, 255}, {256, 255}, {100000, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        // Each value goes in twice, by direct call and by message 0x61E, and both ways must clamp
        // it alike: -4 becomes 1 and 256 becomes 255.
        view->Zoom().SetHRez(c.asked);
        EXPECT_EQ(view->m_HRez, c.kept);
        const int first = 0;
        // The cast turns -4 into a huge unsigned number, so the receiver has to read it back as
        // signed to arrive at 1 and not 255. The address of the local is good for the call because
        // SendMessage finishes before it returns.
        view->SendMessage(0x61E, static_cast<WPARAM>(c.asked), reinterpret_cast<LPARAM>(&first));
        EXPECT_EQ(view->m_HRez, c.kept);
    }
    // The last case left the resolution at 255, so zoom in is disabled, and running the command
    // regardless must not go past the limit.
    EXPECT_FALSE(Enabled(res::ID_ZOOM_IN));
    view->ExecuteCommand(res::ID_ZOOM_IN);
    EXPECT_EQ(view->m_HRez, 255);
}

TEST_F(ChartCommands, TheCrosshairRelayPassesHighCodesWhileOff) {
    // CM_NEWIND creates an indicator pane and answers with its address. It joins the price and
    // volume panes as the third receiver, and the relay has to follow that order.
    XInd* ind = reinterpret_cast<XInd*>(view->SendMessage(CM_NEWIND));
    const std::vector<XWnd*> panes{&view->m_Price, &view->m_Volume, ind};
    // With the crosshair off the border lies between 9, which is held back, and 10, which passes.
    // With it on, the low code 1 passes as well.
    const struct {
        bool crosshair;
        WPARAM code;
        bool passes;
    } cases[] = {{false, 1, false}, {false, 9, false}, {false, 10, true},
                 {false, 12, true}, {true, 1, true},   {true, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The command toggles, so it is run only when the present state differs from the one the
        // case needs.
        if (bool(view->m_CrossHair) != c.crosshair)
            view->ExecuteCommand(res::ID_CROSS_HAIR);
        EXPECT_EQ(view->QueryState(res::ID_CROSS_HAIR).m_checked, c.crosshair ? 1 : 0);
        // Emptied after the toggle, so that anything relayed by switching the crosshair is not
        // counted for the code under test.
        view->relayed.clear();
        EXPECT_EQ(view->SendMessage(CM_MOUSEMOVE3, c.code, 0), 0);
        std::vector<std::pair<XWnd*, WPARAM>> expected;
        if (c.passes)
            for (XWnd* p : panes)
                expected.emplace_back(p, c.code);
        EXPECT_EQ(view->relayed, expected);
    }
}

TEST_F(ChartCommands, TheContextMenuActsOnThePaneUnderItsPoint) {
    std::vector<Menu> shown;
    std::uint32_t choice = res::ID_VIEW_WINDOWS_INFO;
    // Stands in for the popup menu: it keeps a copy of the menu and answers at once with the
    // chosen id. The choice is captured by reference, so changing the variable later changes the
    // next answer.
    SetMenuTracker([&](const Menu& menu, QPoint, QWidget* owner) {
        shown.push_back(menu);
        EXPECT_EQ(owner, view.get());
        return choice;
    });
    QPoint at = view->mapToGlobal(PaneCentre(&view->m_Price));
    // The request holds the address of the point, which is in global coordinates, so the point
    // must outlive each message that uses it.
    ContextRequest request{0, &at, &view->m_Price};
    EXPECT_FALSE(view->GetInfo().isVisible());
    EXPECT_EQ(view->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&request)), 0);
    ASSERT_EQ(shown.size(), 1u);
    // The "View" menu: Windows > Info, Properties, XWnd > Color and Properties.
    EXPECT_EQ(shown[0].GetMenuString(0, 0x400), "Windows");
    // The menu is recorded before its command runs, so the first one still shows Info unchecked
    // although Info is visible by the time of the check.
    EXPECT_EQ(shown[0].GetMenuState(res::ID_VIEW_WINDOWS_INFO, 0) & MF_CHECKED, 0u);
    // GetMenuState answers 0xFFFFFFFF for an id the menu does not contain, so any other value
    // proves the entry is there.
    EXPECT_NE(shown[0].GetMenuState(res::ID_VIEW_XWND_COLOR, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(view->GetInfo().isVisible()); // Info chosen: shown
    EXPECT_EQ(view->Commands().ContextPane(), &view->m_Price);
    // The same choice again: the second menu shows Info checked, and the command now hides it.
    view->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_NE(shown[1].GetMenuState(res::ID_VIEW_WINDOWS_INFO, 0) & MF_CHECKED, 0u);
    EXPECT_FALSE(view->GetInfo().isVisible());
    // Outside every pane the pane commands find nothing.
    QPoint outside = view->mapToGlobal(QPoint(-50, -50));
    // The request still names the price pane, but its point lies outside. The point decides, so
    // the context pane ends up null.
    ContextRequest away{0, &outside, &view->m_Price};
    // An answer of 0 means that no entry was chosen, so this round tests the pane lookup and runs
    // no command.
    choice = 0;
    view->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&away));
    EXPECT_EQ(view->Commands().ContextPane(), nullptr);
}

// The caller owns the returned data and wraps it in a unique_ptr, which has to live until the drop
// has been handled.
QMimeData* ColourData(std::string block) {
    return MakeMimeData({{RegisterClipboardFormat(kColorFormat), block}});
}

std::string ColourBlock(COLORREF c) {
    // The block is the four bytes of the COLORREF in the machine's own order, copied without
    // conversion. A shorter block is not a colour, as the first drop case shows.
    std::string b(4, '\0');
    std::memcpy(b.data(), &c, 4);
    return b;
}

TEST_F(ChartCommands, ColourDropsOnPanesAndAxes) {
    view->ShowPGraph(Closes({1, 2, 3}));
    PumpPending();
    GGraph* main = view->m_Price.GetMainGGraph();
    ASSERT_TRUE(main);
    // Both colours are noted before any drop, as the reference for the short block, which must
    // change neither.
    const COLORREF graphBefore = main->GetColor();
    const COLORREF bgBefore = view->m_Price.m_BgColor;
    const QPoint pane = PaneCentre(&view->m_Price);
    GAxis* y = view->m_Price.GetYAxis();
    const QPoint axis = PaneCentre(y);
    // Shift picks what is coloured: with it the pane's main graph or the axis itself, without it
    // the background. The effect and the performed flag are separate answers, the first for the
    // drag and the second for the drop.
    struct Case {
        const char* name;
        std::string block;
        QPoint at;
        bool shift;
        int effect;
        bool performed;
    };
    // The short block comes first because the colours noted above hold only until a drop succeeds.
    // Its format is accepted, so the effect is still a copy, but the drop is not performed.
    const Case cases[] = {
        {"short block", std::string("\x11\x22", 2), pane, true, DROPEFFECT_COPY, false},
        {"graph colour", ColourBlock(0x0000FF), pane, true, DROPEFFECT_COPY, true},
        {"background", ColourBlock(0x00FF00), pane, false, DROPEFFECT_COPY, true},
        {"axis colour", ColourBlock(0x123456), axis, true, DROPEFFECT_COPY, true},
        {"axis background", ColourBlock(0x654321), axis, false, DROPEFFECT_COPY, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QMimeData> data(ColourData(c.block));
        const DropOutcome out = SendDrop(view.get(), data.get(), c.at, DROPEFFECT_COPY,
                                         c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        EXPECT_EQ(out.effect, c.effect);
        EXPECT_EQ(out.performed, c.performed);
        if (std::string(c.name) == "short block") {
            EXPECT_EQ(main->GetColor(), graphBefore);
            EXPECT_EQ(view->m_Price.m_BgColor, bgBefore);
        }
    }
    // Checked after all drops together, so that a later drop which overwrote the colour of another
    // target would be noticed. The four colours differ for that reason.
    EXPECT_EQ(main->GetColor(), 0x0000FFu);
    EXPECT_EQ(view->m_Price.m_BgColor, 0x00FF00u);
    EXPECT_EQ(y->GetValue(kPropColor, 0), 0x123456);
    EXPECT_EQ(y->m_BackColor, 0x654321u);
    // Something else than a colour is refused outright.
    std::unique_ptr<QMimeData> other(MakeMimeData({{CF_TEXT, "red"}}));
    EXPECT_EQ(SendDragOver(view.get(), other.get(), pane, DROPEFFECT_COPY), DROPEFFECT_NONE);
    // What the user sees: the dropped background in the price pane, both directions.
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir);
        view->setLayoutDirection(dir);
        PumpPending();
        const QImage shot = GrabWindow(view.get());
        const QPoint c = PaneCentre(&view->m_Price);
        // The centre is looked up again for each direction, because mirroring may move the pane
        // within the view.
        EXPECT_EQ(PixelAt(shot, c.x(), c.y()), 0x00FF00u);
        GrabToPng(view.get(), dir == Qt::RightToLeft ? "charting-png/chart-colour-drop-ar.png"
                                                     : "charting-png/chart-colour-drop-en.png");
    }
}

TEST_F(ChartCommands, AShiftDropOnAPaneWithoutGraphsChangesNothingButIsTaken) {
    XInd* ind = reinterpret_cast<XInd*>(view->SendMessage(CM_NEWIND));
    PumpPending();
    const COLORREF bg = ind->m_BgColor;
    std::unique_ptr<QMimeData> data(ColourData(ColourBlock(0x0000FF)));
    const DropOutcome out =
        SendDrop(view.get(), data.get(), PaneCentre(ind), DROPEFFECT_COPY, Qt::ShiftModifier);
    // The shift drop is aimed at a graph, and this pane has none. It must not fall back to the
    // background, yet it still reports success.
    EXPECT_TRUE(out.performed);
    EXPECT_EQ(ind->m_BgColor, bg);
    EXPECT_EQ(ind->GraphCount(), 0);
}

// The printer's printable width, apart from the paper's so that a test sees which one is read.
constexpr int kPageWidth = 2000;

TEST_F(ChartCommands, PrintScaleFillsThePaperWidth) {
    view->ShowPGraph(Closes(std::vector<double>(40, 5.0)));
    const int W = view->Printer().PrintWidth();
    // The printed width is the number of bar places times the resolution, plus a fixed 260.
    EXPECT_EQ(W, view->m_Price.GetSpan() * view->m_HRez + 260);
    // Dots per inch of the test screen, 1024 pixels across 270 millimetres: 1024 * 25.4 / 270 is
    // about 96.3.
    const double screenDpi = 1024 * 25.4 / 270;
    // Paper width over chart width, as a percentage, times the ratio of printer to screen dots.
    // With W 1000 at 96 dpi the chart is 264.6 mm wide, so A4's 210 mm gives 79.4, and times 300 /
    // 96 about 248. At 248 percent, 1000 units fill the 2480 dots of A4 at 300 dpi.
    auto expected = [&](double paperTenths, double printerDpi, double dpi) {
        return paperTenths / 10 / (W * 25.4 / dpi) * 100 * printerDpi / dpi;
    };
    EXPECT_NEAR(view->Printer().PrintScale(A4(kPageWidth)), expected(2100, 300, screenDpi), 1e-9);
    // Landscape makes the long side, 297 mm, the width. Only the vertical resolution is raised to
    // 600, and the expected value uses 600, so the scale follows dpiY.
    DeviceMode landscape = A4(kPageWidth, DMORIENT_LANDSCAPE);
    landscape.dpiY = 600;
    EXPECT_NEAR(view->Printer().PrintScale(landscape), expected(2970, 600, screenDpi), 1e-9);
    // Sizes only by code: from the paper list; an unknown code: the printer's page width.
    DeviceMode byCode = A4(kPageWidth);
    byCode.paperWidth = byCode.paperLength = 0;
    EXPECT_NEAR(view->Printer().PrintScale(byCode), expected(2100, 300, screenDpi), 1e-9);
    // With an unknown code and no sizes, the width falls back to kPageWidth. Its 2000 differs from
    // A4's 2100, which is how the test tells the two sources apart.
    byCode.paperSize = 999;
    EXPECT_NEAR(view->Printer().PrintScale(byCode), expected(2000, 300, screenDpi), 1e-9);
    // A screen that reports no millimetres counts as 96 dots per inch.
    static const ScreenCaps noSize{1024, 768, 0, 0};
    SetScreenCaps(&noSize);
    const double h = view->Printer().PrintScale(A4(kPageWidth));
    // Dividing by a width of 0 mm would give an infinite resolution, so this is checked apart from
    // the value itself.
    EXPECT_TRUE(std::isfinite(h));
    EXPECT_NEAR(h, expected(2100, 300, 96), 1e-9);
    // Puts the ordinary test screen back, so that the screen without a size does not reach later
    // tests.
    FixScreen();
}

TEST_F(ChartCommands, APrintedPageAndAPdf) {
    // Enough bars for a chart about as wide as the view.
    std::vector<Bar> bars;
    for (int i = 0; i < 440; ++i) {
        const double c = 20 + 5 * std::sin(i / 30.0);
        bars.push_back({c - 0.5, c + 1, c - 1, c, 100.0 + i % 50});
    }
    view->ShowPGraph(DailyBars(bars));
    view->m_Price.SetTitle("Harbour Mills");
    view->SendMessage(CM_NEWIND);
    PumpPending();
    // A4 at 300 dots per inch: 210 mm is 2480 pixels and 297 mm is 3508.
    QImage page(2480, 3508, QImage::Format_RGB32);
    page.fill(Qt::white);
    const DeviceMode dm = A4(kPageWidth);
    // The page is expected to be drawn at a whole percentage, so the test rounds the same way
    // before it computes positions. Rounding shifts the scale by at most 0.005, which is 5 dots
    // for a W of 1000, and the width checks below allow for that.
    const double s = std::lround(view->Printer().PrintScale(dm)) / 100.0;
    {
        // The DC lives in its own block so that painting on the image has ended before its pixels
        // are read.
        DC dc(&page);
        view->Printer().OnPrint(dc, dm);
    }
    const int W = view->Printer().PrintWidth();
    const int bottom = view->rect().bottom();
    // The bottom line runs from the left to left + W, scaled.
    const int lineY = static_cast<int>(std::lround(bottom * s));
    // All three channels must be below half, so a coloured line or light grey does not count as
    // ink.
    auto dark = [&](int x, int y) {
        const COLORREF c = PixelAt(page, x, y);
        return (c & 0xFF) < 128 && ((c >> 8) & 0xFF) < 128 && ((c >> 16) & 0xFF) < 128;
    };
    auto darkNear = [&](int x, int y) {
        // Scaling may put the line a row or so away from the rounded position, so three rows on
        // either side are searched.
        for (int dy = -3; dy <= 3; ++dy)
            if (dark(x, y + dy))
                return true;
        return false;
    };
    // Ink 20 dots inside the expected end and none 20 dots beyond it pins down where the line
    // stops.
    EXPECT_TRUE(darkNear(static_cast<int>(W * s) - 20, lineY));
    EXPECT_FALSE(darkNear(static_cast<int>(W * s) + 20, lineY));
    EXPECT_LE(W * s, 2480 + 5); // the chart's width is the paper's
    EXPECT_GE(W * s, 2480 - 10);
    // Ink in the title band below the chart.
    bool ink = false;
    for (int y = static_cast<int>((bottom + 46) * s);
         y < static_cast<int>((bottom + 90) * s) && !ink; ++y)
        for (int x = 0; x < 2480 && !ink; x += 2)
            ink = dark(x, y);
    EXPECT_TRUE(ink);
    std::filesystem::create_directories("charting-png");
    page.scaled(620, 877, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        .save("charting-png/chart-printed-a4.png");

    const auto pdf = std::filesystem::temp_directory_path() / "qeb-chart-print.pdf";
    // A file left by an earlier run would otherwise satisfy the checks below even if nothing were
    // printed.
    std::filesystem::remove(pdf);
    ASSERT_TRUE(view->Printer().PrintToPdf(pdf.string()));
    std::ifstream in(pdf, std::ios::binary);
    std::string head(4, '\0');
    in.read(head.data(), 4);
    EXPECT_EQ(head, "%PDF");
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    std::filesystem::remove(pdf);
}

TEST_F(ChartCommands, PreviewShowsAWindowAndDirectPrintingNeedsAPrinter) {
    view->ShowPGraph(Closes({1, 2, 3}));
    // The preview is not returned by the command, so it is found as the visible top-level window
    // that was not there before.
    const auto before = QApplication::topLevelWidgets();
    ASSERT_TRUE(view->ExecuteCommand(res::ID_FILE_PRINT_PREVIEW));
    QWidget* preview = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!before.contains(w) && w->isVisible())
            preview = w;
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), "Print Preview");
    preview->close();
    PumpPending();
    // Without a default printer the direct commands do nothing and report it.
    if (!DefaultPrinter()) {
        // This part runs only on a machine without a default printer, since elsewhere it would
        // really print. The direct call reports false, while the commands still count as handled.
        EXPECT_FALSE(view->Printer().PrintDirect());
        EXPECT_TRUE(view->ExecuteCommand(res::ID_FILE_PRINT_DIRECT));
        EXPECT_TRUE(view->ExecuteCommand(res::ID_FILE_PRINT));
    }
}

} // namespace
