/*
 * Checks the pane layout arithmetic, pen colours, scrolling and readout texts by calling the
 * functions directly, with no view or window set up. Most tests walk a table of inputs and
 * expected results. A PanePlace holds the requested position, which GetLocation turns into a
 * rectangle; SizePane rewrites the place for a new view size and returns the window rectangle and
 * stack height. SizePane, ScrollAmount and PlaceNear change arguments passed by reference, so the
 * tests hand them fresh copies and check those afterwards.
 */
#include "charting/PaneLayout.h"

#include <gtest/gtest.h>

using namespace vantrel;

namespace {

// A negative left or top counts back from the far edge, and a zero size takes what remains. With
// left -100 in a view 500 wide the right edge is 400, and a width of 50 then starts at 400 - 50 +
// 1 = 351, both end columns included.
TEST(PaneLayout, LocationsOfPriceIndicatorAndVolumePanes) {
    const struct {
        PaneKind kind;
        PanePlace place;
        int cx, cy;
        PaneRect rect;
    } cases[] = {
        // Anchored at the right edge, all that remains or 50 wide.
        {PaneKind::Price, {-100, 0, 0, 0}, 500, 400, {1, 0, 400, 399}},
        {PaneKind::Price, {-100, 0, 50, 0}, 500, 400, {351, 0, 400, 399}},
        {PaneKind::Price, {10, 0, 0, 0}, 500, 400, {10, 0, 500, 399}},
        // Anchored at the bottom: 60 rows ending 20 above it.
        {PaneKind::Price, {0, -20, 0, 60}, 500, 400, {0, 320, 500, 379}},
        // An indicator pane: full width, top rule only (m_Left ignored).
        {PaneKind::Indicator, {-100, 300, 50, 60}, 500, 400, {0, 300, 500, 359}},
        {PaneKind::Indicator, {0, 300, 0, 0}, 500, 400, {0, 300, 500, 399}},
        // The volume pane hangs below the bottom: caption and frame above, frames below.
        {PaneKind::Volume, {0, 0, 0, 60}, 500, 400, {0, 400 - 60 - 15 - 4, 500, 408}},
    };
    for (const auto& c : cases) {
        const PaneRect r = GetLocation(c.kind, c.place, c.cx, c.cy);
        EXPECT_EQ(r.left, c.rect.left) << c.place.left << " " << c.place.top;
        EXPECT_EQ(r.top, c.rect.top) << c.place.left << " " << c.place.top;
        EXPECT_EQ(r.right, c.rect.right) << c.place.left << " " << c.place.top;
        EXPECT_EQ(r.bottom, c.rect.bottom) << c.place.left << " " << c.place.top;
    }
}

TEST(PaneLayout, SizeRulesAndWindowPlacement) {
    // A bottomGap of -1 keeps the height the place already has. Otherwise the height is
    // recomputed: top 100 and gap 50 in 400 rows leave 250. With top 0 and a gap of 40 the place
    // becomes top -40, height 0, which stays tied to the bottom edge.
    const struct {
        int top, bottomGap;
        PanePlace before, after;
    } rules[] = {
        {100, 50, {0, 0, 0, 0}, {0, 100, 0, 250}}, {100, -1, {0, 0, 0, 70}, {0, 100, 0, 70}},
        {0, -1, {0, 30, 0, 70}, {0, 0, 0, 70}},    {0, 0, {0, 30, 0, 70}, {0, 0, 0, 0}},
        {0, 40, {0, 30, 0, 70}, {0, -40, 0, 0}},
    };
    for (const auto& c : rules) {
        PanePlace place = c.before;
        SizePane(PaneKind::Price, place, 500, 400, c.top, c.bottomGap, 1);
        EXPECT_EQ(place.top, c.after.top) << c.top << " " << c.bottomGap;
        EXPECT_EQ(place.height, c.after.height) << c.top << " " << c.bottomGap;
    }
    PanePlace place;
    const SizeResult price = SizePane(PaneKind::Price, place, 500, 400, 0, 0, 1);
    EXPECT_EQ(price.window, (PaneWindowRect{-4, -4, 508, 399}));
    EXPECT_EQ(price.stackHeight, 399 - 4);
    // The volume pane's rectangle starts at 400 - 60 - 15 - 4 = 321, and its window another 4
    // higher, at 317.
    PanePlace volume{0, 0, 0, 60};
    const SizeResult v = SizePane(PaneKind::Volume, volume, 500, 400, 0, -1, 0);
    EXPECT_EQ(v.window.y, 400 - 60 - 15 - 4 - 4);
    EXPECT_EQ(v.stackHeight, v.window.height - 4 - 8 - 15);
}

// Places far outside the view (as a hostile or damaged template gives) still lay the pane's
// window out inside the view's client area and its frames.
TEST(PaneLayout, AWindowKeepsToItsViewWhateverItsPlace) {
    constexpr int cx = 320, cy = 200;
    const struct {
        PaneKind kind;
        PanePlace place;
        int top, bottomGap;
    } cases[] = {
        {PaneKind::Volume, {0, 0, 0, 32767}, 0, -1},
        {PaneKind::Volume, {0, 0, 0, -32767}, 0, -1},
        {PaneKind::Price, {0, -32767, 0, 60}, 0, -1},
        {PaneKind::Price, {0, 0, 0, 0}, 32767, 50},
        {PaneKind::Price, {0, 0, 0, 0}, 40, -32767},
        {PaneKind::Indicator, {0, 0, 0, 90}, 32767, -1},
        {PaneKind::Indicator, {0, 0, 0, 90}, -32767, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.kind) << " height " << c.place.height << " top "
                                          << c.top << " gap " << c.bottomGap);
        // SizePane writes to the place, so the const table row is copied first.
        PanePlace place = c.place;
        const SizeResult r = SizePane(c.kind, place, cx, cy, c.top, c.bottomGap, 0);
        // The frames may lie outside the client area, so the window may start one frame width
        // above row 0 and end one below cy. Only the vertical extent is checked here.
        EXPECT_GE(r.window.y, -kFrameWidth);
        EXPECT_GE(r.window.height, 0);
        EXPECT_LE(r.window.y + r.window.height, cy + kFrameWidth);
    }
}

TEST(PaneState, PenCycleScrollingAndExtent) {
    PenCycle pens;
    // Eight calls use up the cycle, so the ninth returns the first colour again, the same one that
    // follows Restart.
    for (int i = 0; i < 8; ++i)
        pens.Next();
    EXPECT_EQ(pens.Next(), 0xFF0000u); // the ninth graph
    EXPECT_EQ(pens.Next(), 0xFFu);
    pens.Restart();
    EXPECT_EQ(pens.Next(), 0xFF0000u);

    const struct {
        int code, position, shift, amount, after;
    } scrolls[] = {
        {2, 0, -30, 30, 0}, {2, 0, 0, 0, 0},   {2, 0, -80, 50, -30}, {0, 0, 0, 0, 0},
        {0, 0, -3, 5, 2},   {1, 0, 0, -5, -5}, {3, 0, -5, -50, -55}, {5, 70, -20, -50, -70},
    };
    for (const auto& s : scrolls) {
        // The shift is both input and output and moves by the returned amount. Code 2 moves up to
        // 50 but stops at 0, so -80 becomes -30 and -30 becomes 0. Code 5 sets the shift to minus
        // the position: from -20 to -70 is an amount of -50.
        int shift = s.shift;
        EXPECT_EQ(ScrollAmount(s.code, s.position, shift), s.amount) << s.code << " " << s.shift;
        EXPECT_EQ(shift, s.after) << s.code << " " << s.shift;
    }

    const PaneRect extent = DrawingExtent({0, 0, 500, 300}, 60, -20, 100, 3);
    // The left edge is 60 - 20 = 40.
    EXPECT_EQ(extent.left, 40);
    EXPECT_EQ(extent.right, 840);
}

TEST(Readout, TextsInEveryModeWithAndWithoutAPoint) {
    Readout r;
    r.m_Point = 7;
    r.m_PointVolume = 1500;
    r.m_PointClose = 10.25;
    r.m_PointOpen = 10.2;
    r.m_PointHigh = 10.5;
    r.m_PointLow = 9.875;
    r.m_Point2 = 9;
    Readout none = r;
    // A point of -1 means no point. The other values stay set, which shows that they are left out
    // of the text and not merely zero.
    none.m_Point = -1;
    // The modes have an order: text 1 shows the free text whatever the other flags say, and two
    // points win over ohlc. Prices get at least two decimals, so 10.2 reads 10.20 while 9.875
    // keeps its third.
    const struct {
        int text, two, ohlc;
        const char* with;
        const char* without;
    } modes[] = {
        {0, 0, 0, "Point = 7\r\nVolume = 1500\r\nClose = 10.25",
         "Point = \r\nVolume = \r\nValue = "},
        {0, 0, 1,
         "Point = 7\r\nVolume = 1500\r\nOpen = 10.20\r\nHigh = 10.50\r\nLow = 9.875\r\n"
         "Close = 10.25",
         "Point = \r\nVolume = \r\nOpen = \r\nHigh = \r\nLow = \r\nClose = "},
        {0, 1, 1, "Point1 = 7\r\nPoint2 = 9", "Point1 = \r\nPoint2 = \r\n"},
        {1, 1, 1, "free", "free"},
    };
    for (const auto& m : modes) {
        for (Readout* box : {&r, &none}) {
            box->m_TextMode = m.text;
            box->m_TwoPoints = m.two;
            box->m_Ohlc = m.ohlc;
            // Set in every mode, so the modes that build their own text are shown to ignore it.
            box->m_Text = "free";
        }
        EXPECT_EQ(ReadoutText(r), m.with);
        EXPECT_EQ(ReadoutText(none), m.without);
    }
}

TEST(Readout, PlaceNearKeepsTheBoxInside) {
    const struct {
        int x, y;
        int outX, outY;
    } cases[] = {
        {100, 100, 140, 120},           // right of and below the point
        {480, 100, 480 - 100 - 5, 120}, // at the right edge: to the left
        {100, 380, 140, 400 - 16 - 50}, // near the bottom: the highest place that fits
    };
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        // The box normally goes 40 right of and 20 below the point. At x 480 it would end at 480 +
        // 40 + 100 = 620, past 500, so it flips to 375. At y 380 it would end at 450, past 400, so
        // it moves up to 334.
        PlaceNear(x, y, {100, 50}, {500, 400});
        EXPECT_EQ(x, c.outX) << c.x << " " << c.y;
        EXPECT_EQ(y, c.outY) << c.x << " " << c.y;
    }
}

} // namespace
