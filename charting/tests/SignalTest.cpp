/*
 * Tests the trade signals drawn on a chart, from the geometry of their markers to their pixels.
 * The marker tests need no chart: they feed coded vertices to Compute, which turns them into
 * points for a given size and angle, and check the size that Draw really uses. The object tests
 * place signals on a pane, resize them by menu commands and compare their pictures with the
 * screen.
 */
#include <gtest/gtest.h>

#include <vector>

#include "charting/ChartCursors.h"
#include "charting/Signal.h"
#include "charting/SignalMarker.h"
#include "charting/tests/ShapeFixtures.h"
#include "platform/gui/DC.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

using V = SignalMarker::Vertex;

TEST(SignalMarkerCompute, CoordinateCodes) {
    struct Case {
        const char* what;
        // A vertex is a {code, value} pair for x followed by one for y. With codes 8 and 0x20 the
        // value is the index of another vertex.
        std::vector<V> vertices;
        QSize actual;
        // In degrees, clockwise on screen: (15, 5) lies at (5, -5) from the centre (10, 10) and
        // turns to (5, 5), which is (15, 15).
        int angle;
        // A coordinate that can't be resolved comes out as -1, and the other coordinate of the
        // same vertex is still computed.
        std::vector<QPoint> expected;
    };
    const Case cases[] = {
        // 5 of a design 8 wide at 30 wide: 18.75, rounded half up.
        {"scaled", {{{1, 5}, {1, 4}}}, QSize(30, 30), 0, {{19, 15}}},
        {"unscaled", {{{0x10001, 5}, {0x10001, 4}}}, QSize(30, 30), 0, {{5, 4}}},
        {"relative to the previous vertex",
         {{{0x10001, 2}, {0x10001, 3}}, {{2, 4}, {2, 0}}},
         QSize(16, 16),
         0,
         {{2, 3}, {10, 3}}},
        // x by code 4 needs this vertex's y: it is computed after it.
        {"code 4 after y",
         {{{0x10001, 2}, {0x10001, 2}}, {{4, 0.5}, {0x10001, 12}}},
         QSize(16, 16),
         0,
         {{2, 2}, {7, 12}}},
        {"copy and mirror",
         {{{0x10001, 3}, {0x10001, 6}}, {{0x20, 0}, {8 | 0x100, 0}}},
         QSize(20, 20),
         0,
         {{3, 6}, {17, 6}}},
        {"centre", {{{0x10, 0}, {0x10, 0}}}, QSize(21, 14), 0, {{10, 7}}},
        {"an index past the vertices", {{{8, 7}, {0x20, 9}}}, QSize(20, 20), 0, {{-1, -1}}},
        {"unknown code", {{{0x3, 1}, {0x10001, 1}}}, QSize(20, 20), 0, {{-1, 1}}},
        {"rotated a quarter about the centre",
         {{{0x10001, 15}, {0x10001, 5}}},
         QSize(20, 20),
         90,
         {{15, 15}}},
    };
    for (const Case& c : cases) {
        SignalMarker m;
        m.designWidth = 8;
        m.designHeight = 8;
        m.vertices = c.vertices;
        std::vector<QPoint> out;
        m.Compute(out, c.actual, c.angle);
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST(SignalMarkerCompute, ADesignSizeOfZeroScalesToZero) {
    SignalMarker m; // design 0 x 0, as a stored marker may be
    // Scaling would divide by the design size, so a size of 0 has to be caught before it yields
    // infinity or NaN. Code 2 on the first vertex has no predecessor and starts from 0.
    m.vertices = {{{1, 5}, {2, 7}}};
    std::vector<QPoint> out;
    m.Compute(out, QSize(30, 30), 0);
    EXPECT_EQ(out, (std::vector<QPoint>{{0, 0}}));
}

TEST(SignalMarkerDraw, DrawsAtAnEvenSize) {
    EnsureApplication();
    SignalMarker m;
    m.designWidth = 10;
    m.designHeight = 10;
    // The far corner of the design: its place shows the size the marker was drawn at.
    m.vertices = {{{1, 0}, {1, 0}}, {{1, 10}, {1, 10}}, {{1, 0}, {1, 10}}};
    QImage image(40, 40, QImage::Format_RGB32);
    DC dc(&image);
    EXPECT_TRUE(m.Draw(dc, QSize(32, 31), Pen{}, Brush::Solid(0xFFFFFF), TRANSPARENT, 0, 0));
    ASSERT_EQ(m.cache.size(), 3u);
    // The design's corner (10, 10) lands on the drawn size itself: 32 stays, while 31 is lowered
    // to the even 30.
    EXPECT_EQ(m.cache[1], QPoint(32, 30));
    SignalMarker empty;
    // Without vertices there is nothing to draw, and Draw reports that by returning false.
    EXPECT_FALSE(empty.Draw(dc, QSize(32, 31), Pen{}, Brush::Solid(0), TRANSPARENT, 0, 0));
}

// Gives each test a pane of its own on the fixed screen. The pane is made after the base set-up
// and destroyed before the base tear-down, so it exists only while the screen is fixed.
class SignalObject : public OnFixedScreen<> {
protected:
    void SetUp() override {
        OnFixedScreen::SetUp();
        chart = std::make_unique<OnePane>();
    }
    void TearDown() override {
        chart.reset();
        OnFixedScreen::TearDown();
    }
    // The date under pixel column 60 + 4 * i, so Day(20) is the date at x 140. The row and the
    // returned value play no part.
    platform::OleDate Day(int i) {
        double value = 0;
        return chart->pane.PositionToValue(60 + 4 * i, 100, value);
    }
    std::unique_ptr<OnePane> chart;
};

TEST_F(SignalObject, MoreAndLessStepByFourAndNeverBelowZero) {
    auto* s = static_cast<Signal*>(chart->pane.Objects().DisplaySignal(Day(20), 50, 1));
    ASSERT_EQ(s->FixedSize(), QSize(16, 16));
    s->SendMessage(WM_COMMAND, res::ID_SHAPE_MORE);
    EXPECT_EQ(s->FixedSize(), QSize(20, 20));
    EXPECT_EQ(s->size(), QSize(20, 20));
    // From 4 one step reaches exactly 0; the next would give -4 and must be held at 0.
    s->SetSize(QSize(4, 4));
    s->SendMessage(WM_COMMAND, res::ID_SHAPE_LESS);
    EXPECT_EQ(s->FixedSize(), QSize(0, 0));
    s->SendMessage(WM_COMMAND, res::ID_SHAPE_LESS);
    EXPECT_EQ(s->FixedSize(), QSize(0, 0));
}

TEST_F(SignalObject, MarksAreTheDiamondInTheirColour) {
    // Taken before any mark exists, so it holds the bare pane that must show through around the
    // diamond later.
    const QImage plain = GrabWindow(chart->view.get());
    // The mark of a high is red, of a low green; black around the diamond is transparent.
    for (int high : {1, 0}) {
        auto* s = static_cast<Signal*>(chart->pane.Objects().DisplaySignal(Day(20), 50, high));
        const QImage picture = s->Picture(s->m_LineColor);
        ASSERT_EQ(picture.size(), QSize(12, 12)) << "bitmap 1 of the library";
        // A COLORREF keeps red in its low byte, so 0x0000FF is red and 0x00FF00 green.
        const COLORREF colour = high ? 0x0000FF : 0x00FF00;
        EXPECT_EQ(PixelAt(picture, 6, 6), colour);
        EXPECT_EQ(PixelAt(picture, 0, 0), 0u);
        EXPECT_EQ(PixelAt(picture, 5, 0), colour);
    }
    const QImage shot = GrabWindow(chart->view.get());
    GrabToPng(chart->view.get(), "charting-png/signal-marks-en.png");
    // Outside the diamond the pane's own background shows through the object's window.
    auto* last = chart->pane.Shapes().back();
    // The signal is a child of the pane while the picture is of the whole view, so its corner goes
    // through global coordinates to reach the view's.
    const QPoint corner = chart->view->mapFromGlobal(last->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(PixelAt(shot, corner.x(), corner.y()), PixelAt(plain, corner.x(), corner.y()));
    const QPoint mid = corner + QPoint(last->width() / 2, last->height() / 2);
    EXPECT_EQ(PixelAt(shot, mid.x(), mid.y()), 0x00FF00u); // the low's green diamond
}

TEST_F(SignalObject, TextFaceAndRotatedAnchor) {
    Signal s;
    s.SetupKind(QRect(0, 0, 31, 31), GShape::SignalKind, QPoint(0, 0));
    // Relative to the centre the anchor is (-17, 0); the quarter turn makes it (0, -17), hence
    // (15, -2). An anchor may therefore lie outside the signal's own square.
    s.SetSignal(3, 90, QPoint(-2, 15));
    // (-2, 15) a quarter turn about (15, 15) of the 32 x 32 signal.
    EXPECT_EQ(s.GetAnchorOffset(), QPoint(15, -2));
    EXPECT_EQ(s.m_SignalBitmap, 3); // no marker, no text: the bitmap the id names
    // From here the signal shows its text on a filled ellipse in place of the bitmap.
    s.m_HasText = 1;
    s.m_SigText = "B";
    s.m_FillStyle = 1;
    s.m_FillColor = 0x00FFFF;
    const QImage face = s.Picture(0);
    EXPECT_EQ(PixelAt(face, 4, 16), 0x00FFFFu); // inside the ellipse
    EXPECT_EQ(PixelAt(face, 0, 0), 0u);         // outside: transparent black
}

} // namespace
