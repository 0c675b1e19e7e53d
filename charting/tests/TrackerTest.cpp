/*
 * Tests the outline that follows the mouse while a tool is dragged over a chart. Begin sets the
 * fixed corner, Move replaces the outline in the pane's overlay, and End returns the dragged
 * rectangle and empties the overlay. Meanwhile the window above receives status messages with the
 * value and date under the cursor. The last test reaches the same behaviour through real mouse
 * events on a plot.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "charting/Trackers.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// The second colour is the first with its bits flipped: 0xFFFFFF - 0xC0C0FF = 0x3F3F00. The two
// must change together, or the pixel checks below look for a colour that is never drawn.
constexpr COLORREF kBack = 0xC0C0FF, kInverted = 0x3F3F00;

// Inverted pixels of row y within two pixels of x.
int InvertedNear(const QImage& image, int x, int y) {
    // Counts exact matches, from 0 to 5. The two pixels of slack allow for rounding at the ends of
    // a curve, so callers test for more than none and not for a fixed number.
    int n = 0;
    for (int dx = -2; dx <= 2; ++dx)
        n += PixelAt(image, x + dx, y) == kInverted;
    return n;
}

class TrackerOverPane : public PaneOnStub {
protected:
    void SetUp() override {
        MakePane(600, 300, 300);
        // Grid lines would cross the sampled points, and the checks compare exact colours of the
        // bare background and its inverse.
        pane->m_GridHorz = pane->m_GridVert = 0;
        view->show();
        PumpPending();
    }
    // The pane's client as the user sees it now.
    QImage Client() {
        // The grab includes the pane's frame. Cutting at the client origin makes picture
        // coordinates equal to the client coordinates given to the tracker.
        const QImage shot = GrabWindow(pane.get());
        return shot.copy(QRect(pane->ClientOrigin(), pane->ClientRect().size()));
    }
};

// The outline is inverted over the pane's last paint; moving takes the old one away, ending
// leaves the picture as it was.
TEST_F(TrackerOverPane, EllipseOutlineFollowsTheDragAndGoesAway) {
    TTrack track;
    track.m_nStyle = 6;
    track.Begin(pane.get(), &pane->Overlay(), QPoint(300, 50));
    track.Move(QPoint(400, 150));
    // Row 100 is halfway between 50 and 150, where the ellipse is widest, so its ends are at x 300
    // and 400 there.
    ASSERT_EQ(pane->Overlay().Shapes().size(), 1u);
    QImage shown = Client();
    // Left and right ends of the ellipse from (300, 50) to (400, 150).
    EXPECT_GT(InvertedNear(shown, 300, 100), 0);
    EXPECT_GT(InvertedNear(shown, 400, 100), 0);
    EXPECT_EQ(PixelAt(shown, 350, 100), kBack); // no fill
    EXPECT_EQ(PixelAt(shown, 450, 100), kBack);

    track.Move(QPoint(500, 150));
    ASSERT_EQ(pane->Overlay().Shapes().size(), 1u);
    shown = Client();
    // The outline now spans 300 to 500, which puts x 400 in its middle. An inverted pixel here
    // could only be left over from the previous outline.
    EXPECT_EQ(InvertedNear(shown, 400, 100), 0); // the old right end is gone
    EXPECT_GT(InvertedNear(shown, 500, 100), 0);

    // Both corners are inclusive in this QRect constructor, so the result is 201 pixels wide for a
    // drag from 300 to 500.
    EXPECT_EQ(track.End(QPoint(500, 150)), QRect(QPoint(300, 50), QPoint(500, 150)));
    EXPECT_TRUE(pane->Overlay().IsEmpty());
    EXPECT_EQ(InvertedNear(Client(), 500, 100), 0);
    EXPECT_EQ(pane->LastPaint().size(), pane->ClientRect().size());
}

TEST_F(TrackerOverPane, ToolCodesChooseTheOutlineAndEveryDrawReports) {
    pane->ShowGraph(DailyBars({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 100}}));
    const struct {
        int style;
        // Style 5 leaves the overlay empty; its kind in the table is a filler that the loop
        // doesn't check.
        std::size_t shapes;
        InvertOverlay::Kind kind;
    } cases[] = {
        {1, 1, InvertOverlay::Kind::Line},    {2, 1, InvertOverlay::Kind::Line},
        {4, 1, InvertOverlay::Kind::Focus},   {11, 1, InvertOverlay::Kind::Focus},
        {6, 1, InvertOverlay::Kind::Ellipse}, {5, 0, InvertOverlay::Kind::Line},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The view is shared by all cases. Without clearing, messages from an earlier style would
        // satisfy the minimum of 2 * 3 for a style that sends none.
        view->counts.clear();
        TTrack track;
        track.m_nStyle = c.style;
        track.Begin(pane.get(), &pane->Overlay(), QPoint(100, 40));
        track.Move(QPoint(150, 90));
        ASSERT_EQ(pane->Overlay().Shapes().size(), c.shapes);
        if (c.shapes) {
            EXPECT_EQ(pane->Overlay().Shapes()[0].kind, c.kind);
        }
        if (c.style == 2) { // across the client at the cursor's row
            // Just the cursor's row counts for this style: the line runs from x 0 to the client
            // width at y 90, although the drag began at (100, 40).
            EXPECT_EQ(pane->Overlay().Shapes()[0].line,
                      QLine(0, 90, pane->ClientRect().width(), 90));
        }
        // Value and date go to the top-level window at every draw, the triangle's too.
        EXPECT_GE(view->counts[CM_STATUS], 2 * 3);
        track.End(QPoint(150, 90));
        EXPECT_TRUE(pane->Overlay().IsEmpty());
    }
}

// The main window gets the date under the tracker as a char string: the text it shows.
class StatusMain : public ViewStub {
public:
    using ViewStub::ViewStub;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        // A zero w with a non-null l is taken as the date text. The characters are copied into a
        // string at once, so the test doesn't depend on the sender's buffer after the call.
        if (msg == CM_STATUS && w == 0 && l)
            texts.emplace_back(reinterpret_cast<const char*>(l));
        // The base class still gets the message, so its own handling and counting go on as before.
        return ViewStub::WindowProc(msg, w, l);
    }
    std::vector<std::string> texts;
};

TEST(TrackerStatus, TheDateReachesTheMainWindowAsText) {
    EnsureApplication();
    FixScreen();
    StatusMain main(600, 300);
    XWnd pane;
    pane.Create(&main, QRect(0, 0, 600, 300), 200);
    pane.Size(0, 600, 300, 0, 0);
    pane.ShowGraph(DailyBars({{10, 12, 9, 11, 100}, {11, 13, 10, 12, 100}}));
    main.show();
    PumpPending();
    TTrack track;
    track.m_nStyle = 1;
    track.Begin(&pane, &pane.Overlay(), QPoint(100, 40));
    track.Move(QPoint(150, 90));
    track.End(QPoint(150, 90));
    ASSERT_FALSE(main.texts.empty());
    double value = 0;
    // The drag ended at this same position, so the last text received must be the date found here,
    // in the pane's own format.
    const platform::OleDate date = pane.PositionToValue(150, 90, value);
    EXPECT_EQ(main.texts.back(), date.Format(pane.GetDateFormatA()));
    // Reading the bytes as UTF-8 must give no replacement character, which a string in another
    // encoding could produce.
    EXPECT_FALSE(QString::fromStdString(main.texts.back()).contains(QChar::ReplacementCharacter));
    SetScreenCaps(nullptr);
}

TEST(TrackerOverPlot, CtrlDragReportsTheIndicesUnderTheBand) {
    EnsureApplication();
    ViewStub parent(300, 200);
    // Declared after its parent and so destroyed before it; a parent widget that went first would
    // try to delete a child living on the stack.
    GObj plot(&parent);
    plot.resize(109, 100);
    const std::vector<double> values = {1, 2, 3, 4, 5};
    plot.SetData(&values);
    plot.MakeFactor();
    // Sends a left-button event straight to the plot. On release the set of buttons still held is
    // empty, as Qt reports it for a real mouse.
    auto press = [&](QEvent::Type type, QPoint at, Qt::KeyboardModifiers keys) {
        QMouseEvent e(type, QPointF(at), QPointF(plot.mapToGlobal(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, keys);
        QCoreApplication::sendEvent(&plot, &e);
    };
    press(QEvent::MouseButtonPress, {10, 10}, Qt::ControlModifier);
    press(QEvent::MouseMove, {70, 50}, Qt::ControlModifier);
    EXPECT_EQ(plot.Overlay().Shapes().size(), 1u);
    EXPECT_GE(parent.counts[CM_STATUS], 2);
    press(QEvent::MouseButtonRelease, {70, 50}, Qt::ControlModifier);
    EXPECT_TRUE(plot.Overlay().IsEmpty());
    // The range goes to the parent exactly once for the whole drag, unlike the status, which is
    // sent repeatedly on the way.
    EXPECT_EQ(parent.counts[CM_RANGE], 1);
}

} // namespace
