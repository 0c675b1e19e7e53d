#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QImage>

#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"

namespace platform::gui {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF, kBlack = 0, kRed = 0x0000FF;

QImage White(int w = 40, int h = 40) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws on two white images after the same set-up, one by one and in one call: both leave the
// same pixels and the same current point.
template <class SetUp, class OneByOne, class InOneCall>
void ExpectTheSameDrawing(SetUp setUp, OneByOne oneByOne, InOneCall inOneCall) {
    QImage one = White(), all = White();
    QPoint endOne, endAll;
    {
        DC dc(&one);
        setUp(dc);
        oneByOne(dc);
        endOne = dc.GetCurrentPosition();
    }
    {
        DC dc(&all);
        setUp(dc);
        inOneCall(dc);
        endAll = dc.GetCurrentPosition();
    }
    EXPECT_EQ(endAll, endOne);
    EXPECT_TRUE(one == all);
}

// Every pixel of a line from its first point up to the one before its last is drawn, the
// last one is not, whichever way the line runs.
TEST(DCLine, LeavesOutOnlyTheLastPointInEveryDirection) {
    struct Case {
        const char* name;
        QPoint from, to;
    } cases[] = {
        {"right", {5, 10}, {15, 10}},        {"left", {15, 10}, {5, 10}},
        {"down", {10, 5}, {10, 15}},         {"up", {10, 15}, {10, 5}},
        {"down-right", {5, 5}, {15, 15}},    {"up-left", {15, 15}, {5, 5}},
        {"up-right", {5, 15}, {15, 5}},      {"down-left", {15, 5}, {5, 15}},
        {"one step up", {10, 11}, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = White();
        {
            DC dc(&image);
            dc.SelectPen(Pen{PS_SOLID, 1, kBlack});
            dc.MoveTo(c.from.x(), c.from.y());
            dc.LineTo(c.to.x(), c.to.y());
        }
        const QPoint d = c.to - c.from;
        const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
        const QPoint unit(d.x() / steps, d.y() / steps);
        int drawn = 0;
        for (int k = 0; k < steps; ++k) {
            const QPoint p = c.from + unit * k;
            EXPECT_EQ(PixelAt(image, p.x(), p.y()), kBlack) << "step " << k;
            drawn += PixelAt(image, p.x(), p.y()) == kBlack;
        }
        EXPECT_EQ(drawn, steps);
        EXPECT_EQ(PixelAt(image, c.to.x(), c.to.y()), kWhite);
        const QPoint before = c.from - unit;
        EXPECT_EQ(PixelAt(image, before.x(), before.y()), kWhite);
    }
}

// A polyline leaves the same pixels and the same current point as LineTo point by point,
// for the pens it gathers and for those it hands back to LineTo.
TEST(DCLine, APolylineDrawsWhatItsLinesDrawOneByOne) {
    const std::vector<QPoint> points = {{9, 3},   {9, 3},   {10, 4}, {30, 4}, {12, 35},
                                        {13, 35}, {13, 20}, {2, 30}, {39, 0}};
    const struct {
        const char* name;
        Pen pen;
        int bkMode;
        int rop;
    } cases[] = {
        {"solid", Pen{PS_SOLID, 1, kBlack}, TRANSPARENT, R2_COPYPEN},
        {"xor", Pen{PS_SOLID, 1, kRed}, TRANSPARENT, R2_XORPEN},
        {"dashed on an opaque back", Pen{PS_DASH, 1, kBlack}, OPAQUE, R2_COPYPEN},
        {"wide", Pen{PS_SOLID, 3, kRed}, TRANSPARENT, R2_COPYPEN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectTheSameDrawing(
            [&](DC& dc) {
                dc.SelectPen(c.pen);
                dc.SetBkMode(c.bkMode);
                dc.SetROP2(c.rop);
                dc.MoveTo(5, 5);
            },
            [&](DC& dc) {
                for (const QPoint& p : points)
                    dc.LineTo(p.x(), p.y());
            },
            [&](DC& dc) { dc.PolylineTo(points); });
    }
}

// Segments leave the pixels and the current point of MoveTo and LineTo of each in turn: bars
// up and down from a base row, single pixels, long and steep ones, for the pens it gathers and
// those it hands back to LineTo.
TEST(DCLine, SegmentsDrawWhatMoveToAndLineToDrawOneByOne) {
    std::vector<QLine> bars;
    for (int x = 0; x < 40; ++x)
        bars.emplace_back(x, 20, x, 20 + (x * 7) % 31 - 15);
    bars.emplace_back(3, 3, 3, 3);
    bars.emplace_back(-20, 50, 60, -9);
    bars.emplace_back(35, 1, 2, 38);
    const struct {
        const char* name;
        Pen pen;
        int bkMode;
    } cases[] = {
        {"solid", Pen{PS_SOLID, 1, kBlack}, TRANSPARENT},
        {"dashed on an opaque back", Pen{PS_DASH, 1, kBlack}, OPAQUE},
        {"wide", Pen{PS_SOLID, 3, kRed}, TRANSPARENT},
    };
    for (const auto& c : cases) {
        for (const QPoint origin : {QPoint(0, 0), QPoint(-6, 4)}) {
            SCOPED_TRACE(c.name);
            ExpectTheSameDrawing(
                [&](DC& dc) {
                    dc.SetViewportOrg(origin.x(), origin.y());
                    dc.SelectPen(c.pen);
                    dc.SetBkMode(c.bkMode);
                },
                [&](DC& dc) {
                    for (const QLine& l : bars) {
                        dc.MoveTo(l.x1(), l.y1());
                        dc.LineTo(l.x2(), l.y2());
                    }
                },
                [&](DC& dc) {
                    dc.MoveTo(5, 5);
                    dc.Segments(bars);
                });
        }
    }
}

// Over many random point runs (short steps, long shallow and steep segments, turns back,
// points off the image, a mapping, a shifted origin, a clip of the caller's, a surface with
// alpha) a solid polyline leaves exactly LineTo's pixels and the caller's clip as it was.
// Handing Qt the run as one path of the same end points does not: its joins round differently.
TEST(DCLine, ASolidPolylineOverRandomRunsLeavesLineToPixels) {
    const struct {
        const char* name;
        int count, lo, hi;
        int window; // 0: device units; else an anisotropic map of that window onto 97 x 61
        QPoint origin;
        bool clipped; // the caller clips to a band first
        QImage::Format format;
    } cases[] = {
        {"one-pixel steps", 60, 18, 22, 0, {}, false, QImage::Format_RGB32},
        {"short segments", 40, 5, 35, 0, {}, false, QImage::Format_RGB32},
        {"long segments off the image", 30, -60, 100, 0, {}, false, QImage::Format_RGB32},
        {"a chart-like run", 400, 0, 40, 0, {}, false, QImage::Format_RGB32},
        {"mapped", 40, -10, 50, 37, {}, false, QImage::Format_RGB32},
        {"shifted origin, off the image", 40, -30, 70, 0, {-7, 5}, false, QImage::Format_RGB32},
        {"clipped by the caller", 40, -10, 50, 0, {}, true, QImage::Format_RGB32},
        {"surface with alpha", 40, -10, 50, 0, {3, -2}, false, QImage::Format_ARGB32_Premultiplied},
        {"a far point among them", 40, -10, 50, 0, {-7, 5}, false, QImage::Format_RGB32},
    };
    std::srand(7);
    for (const auto& c : cases) {
        for (int round = 0; round < 50; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            std::vector<QPoint> points;
            for (int i = 0; i < c.count; ++i)
                points.emplace_back(c.lo + std::rand() % (c.hi - c.lo + 1),
                                    c.lo + std::rand() % (c.hi - c.lo + 1));
            if (std::string(c.name) == "a chart-like run")
                for (int i = 0; i < c.count; ++i)
                    points[std::size_t(i)].setX(i / 10);
            if (std::string(c.name) == "a far point among them") // as a saturated value is
                points[std::size_t(round % c.count)].setY(round % 2 ? (1 << 30) : -(1 << 30));
            auto draw = [&](QImage& image, bool gathered) {
                DC dc(&image);
                if (c.window) {
                    dc.SetMapMode(MM_ANISOTROPIC);
                    dc.SetWindowExt(c.window, c.window);
                    dc.SetViewportExt(97, 61);
                }
                dc.SetViewportOrg(c.origin.x(), c.origin.y());
                if (c.clipped)
                    dc.SelectClipRect(QRect(3, 8, 25, 17));
                const QRegion clipBefore = dc.GetClipRegion();
                dc.SelectPen(Pen{PS_SOLID, 1, kRed});
                dc.MoveTo(c.lo, c.hi);
                if (gathered)
                    dc.PolylineTo(points);
                else
                    for (const QPoint& p : points)
                        dc.LineTo(p.x(), p.y());
                EXPECT_EQ(dc.GetClipRegion(), clipBefore);
                return dc.GetCurrentPosition();
            };
            QImage one = White().convertToFormat(c.format), all = one.copy();
            EXPECT_EQ(draw(one, false), draw(all, true));
            int differ = 0;
            for (int y = 0; y < one.height(); ++y)
                for (int x = 0; x < one.width(); ++x)
                    differ += one.pixel(x, y) != all.pixel(x, y);
            ASSERT_EQ(differ, 0);
        }
    }
}

// The surfaces the gathered drawing is compared on: origin, clip and pixel format.
struct SurfaceCase {
    const char* name;
    QPoint origin;
    bool clipped;
    QImage::Format format;
};

// Every short segment in every direction from points inside, on and beside the image's edges,
// and long ones across it, gathered, leaves the pixels of LineTo of each: the gathered ones
// are written into the image without Qt's line drawing.
TEST(DCLine, GatheredSegmentsInEveryDirectionLeaveLineToPixels) {
    const SurfaceCase cases[] = {
        {"plain", {}, false, QImage::Format_RGB32},
        {"shifted origin", {-3, 2}, false, QImage::Format_RGB32},
        {"clipped by the caller", {}, true, QImage::Format_RGB32},
        {"surface with alpha", {1, -1}, false, QImage::Format_ARGB32_Premultiplied},
    };
    std::vector<QPoint> starts = {{20, 20}, {0, 0}, {47, 31}, {-1, 12}, {48, 32}, {-2, -2}};
    for (const auto& c : cases) {
        for (const QPoint start : starts) {
            std::vector<QLine> segments;
            for (int dy = -24; dy <= 24; ++dy)
                for (int dx = -24; dx <= 24; ++dx)
                    segments.emplace_back(start, start + QPoint(dx, dy));
            for (int k = 0; k < 12; ++k) // long and nearly flat or steep
                segments.emplace_back(start, QPoint(47 - start.x() + k, 31 - start.y() - k / 3));
            SCOPED_TRACE(std::string(c.name) + " from " + std::to_string(start.x()) + "," +
                         std::to_string(start.y()));
            // Each segment alone on a fresh image, so one drawn over by another shows too.
            for (const QLine& s : segments) {
                auto draw = [&](QImage& image, bool gathered) {
                    DC dc(&image);
                    dc.SetViewportOrg(c.origin.x(), c.origin.y());
                    dc.SelectClipRect(c.clipped ? QRect(5, 4, 30, 20) : image.rect());
                    dc.SelectPen(Pen{PS_SOLID, 1, kRed});
                    if (gathered) {
                        dc.Segments({s});
                    } else {
                        dc.MoveTo(s.x1(), s.y1());
                        dc.LineTo(s.x2(), s.y2());
                    }
                };
                QImage one = White(48, 32).convertToFormat(c.format), all = one.copy();
                draw(one, false);
                draw(all, true);
                ASSERT_TRUE(one == all) << "to " << s.x2() << "," << s.y2();
            }
        }
    }
}

// Fills in turn: overlapping ones in other colours, rectangles given corner first or last,
// empty, off the image and larger than it, under a shifted origin and a clip of the caller's.
TEST(DCFill, SolidRectsFillWhatFillSolidRectFillsInTurn) {
    const std::vector<DC::SolidRect> rects = {
        {QRect(2, 2, 20, 10), kRed},         {QRect(10, 5, 5, 30), kBlack},
        {QRect(30, 20, -8, -6), 0x00FF00},   {QRect(12, 12, 0, 5), kBlack},
        {QRect(-10, -10, 15, 15), 0xFF0000}, {QRect(35, 25, 40, 40), 0x123456},
        {QRect(-5, 8, 100, 1), kRed},        {QRect(20, 1, 1, 1), 0x00FF00},
        {QRect(3, 30, 5, -20), 0x654321},
    };
    const SurfaceCase cases[] = {
        {"plain", {}, false, QImage::Format_RGB32},
        {"shifted origin", {-4, 3}, false, QImage::Format_RGB32},
        {"clipped by the caller", {2, 0}, true, QImage::Format_RGB32},
        {"surface with alpha", {}, false, QImage::Format_ARGB32_Premultiplied},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage one = White(40, 32).convertToFormat(c.format), all = one.copy();
        for (QImage* image : {&one, &all}) {
            DC dc(image);
            dc.SetViewportOrg(c.origin.x(), c.origin.y());
            if (c.clipped)
                dc.SelectClipRect(QRect(6, 3, 25, 20));
            if (image == &all) {
                dc.FillSolidRects(rects);
            } else {
                for (const DC::SolidRect& r : rects)
                    dc.FillSolidRect(r.rect, r.color);
            }
        }
        EXPECT_TRUE(one == all);
    }
}

int CountOn(const QImage& image, int y, int x0, int x1, COLORREF c) {
    int n = 0;
    for (int x = x0; x < x1; ++x)
        n += PixelAt(image, x, y) == c;
    return n;
}

// Patterned pens leave gaps; a user dash of one on, one off alternates pixel by pixel; with
// an opaque background the gaps take the background colour.
TEST(DCLine, PatternedPensLeaveGapsOrFillThemWhenOpaque) {
    struct Case {
        const char* name;
        Pen pen;
    } cases[] = {
        {"dash-dot", Pen{PS_DASHDOT, 1, kBlack}},
        {"dash-dot-dot", Pen{PS_DASHDOTDOT, 1, kBlack}},
        {"user 1/1", Pen{PS_USERSTYLE, 1, kBlack, -1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image = White(100, 10);
        {
            DC dc(&image);
            dc.SetBkMode(TRANSPARENT);
            dc.SelectPen(c.pen);
            dc.MoveTo(0, 5);
            dc.LineTo(100, 5);
        }
        const int on = CountOn(image, 5, 0, 100, kBlack);
        EXPECT_GT(on, 20);
        EXPECT_LT(on, 90);
        EXPECT_EQ(on + CountOn(image, 5, 0, 100, kWhite), 100);
        {
            DC dc(&image);
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(kRed);
            dc.SelectPen(c.pen);
            dc.MoveTo(0, 7);
            dc.LineTo(100, 7);
        }
        EXPECT_EQ(CountOn(image, 7, 0, 100, kBlack) + CountOn(image, 7, 0, 100, kRed), 100);
        EXPECT_GT(CountOn(image, 7, 0, 100, kRed), 10);
    }
    QImage image = White(20, 4);
    {
        DC dc(&image);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(Pen{PS_USERSTYLE, 1, kBlack, -1, 1, 1});
        dc.MoveTo(0, 1);
        dc.LineTo(20, 1);
    }
    for (int x = 0; x < 19; ++x)
        EXPECT_EQ(PixelAt(image, x, 1), x % 2 == 0 ? kBlack : kWhite) << x;
}

// A geometric hatched pen as thick as the rows shows the hatch in its colour.
TEST(DCLine, GeometricHatchedPenDrawsItsPattern) {
    QImage image = White(40, 20);
    {
        DC dc(&image);
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(Pen{PS_SOLID, 9, kBlack, HS_VERTICAL});
        dc.MoveTo(0, 10);
        dc.LineTo(40, 10);
    }
    // Vertical hatch: whole columns on, others off, inside the pen's band.
    int columnsOn = 0;
    for (int x = 2; x < 34; ++x) {
        const bool on = PixelAt(image, x, 8) == kBlack;
        EXPECT_EQ(PixelAt(image, x, 11) == kBlack, on) << x;
        columnsOn += on;
    }
    EXPECT_GT(columnsOn, 2);
    EXPECT_LT(columnsOn, 16);
    EXPECT_EQ(PixelAt(image, 10, 1), kWhite); // outside the band
}

// Hatched brushes: the six patterns on a transparent background keep what was there, on an
// opaque one fill the gaps with the background colour.
TEST(DCBrush, HatchedBrushesOnTransparentAndOpaqueBackgrounds) {
    for (int hatch :
         {HS_HORIZONTAL, HS_VERTICAL, HS_FDIAGONAL, HS_BDIAGONAL, HS_CROSS, HS_DIAGCROSS}) {
        SCOPED_TRACE(hatch);
        QImage image = White(16, 16);
        QImage opaque = White(16, 16);
        {
            DC dc(&image);
            dc.SetBkMode(TRANSPARENT);
            dc.FillRect(QRect(0, 0, 16, 16), Brush::Hatched(hatch, kBlack));
            DC dc2(&opaque);
            dc2.SetBkMode(OPAQUE);
            dc2.SetBkColor(kRed);
            dc2.FillRect(QRect(0, 0, 16, 16), Brush::Hatched(hatch, kBlack));
        }
        int on = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                on += PixelAt(image, x, y) == kBlack;
                EXPECT_EQ(PixelAt(opaque, x, y), PixelAt(image, x, y) == kBlack ? kBlack : kRed);
            }
        EXPECT_GT(on, 8);
        EXPECT_LT(on, 200);
    }
    // Forward diagonal falls to the right (\): (k, k) on, and (k, 15 - k) off for most k.
    QImage image = White(16, 16);
    {
        DC dc(&image);
        dc.SetBkMode(TRANSPARENT);
        dc.FillRect(QRect(0, 0, 16, 16), Brush::Hatched(HS_FDIAGONAL, kBlack));
    }
    int diagonal = 0, anti = 0;
    for (int k = 0; k < 16; ++k) {
        diagonal += PixelAt(image, k, k) == kBlack;
        anti += PixelAt(image, k, 15 - k) == kBlack;
    }
    EXPECT_GT(diagonal, anti);
}

TEST(DCViewport, OriginMovesLogicalPoints) {
    QImage image = White(40, 40);
    {
        DC dc(&image);
        EXPECT_EQ(dc.SetViewportOrg(10, 5), QPoint(0, 0));
        dc.FillSolidRect(QRect(0, 0, 2, 2), kBlack);
        EXPECT_EQ(dc.OffsetViewportOrg(-10, 0), QPoint(10, 5));
        EXPECT_EQ(dc.GetViewportOrg(), QPoint(0, 5));
        dc.FillSolidRect(QRect(0, 0, 1, 1), kRed);
    }
    EXPECT_EQ(PixelAt(image, 10, 5), kBlack);
    EXPECT_EQ(PixelAt(image, 11, 6), kBlack);
    EXPECT_EQ(PixelAt(image, 0, 5), kRed);
    EXPECT_EQ(PixelAt(image, 0, 0), kWhite);
}

TEST(DCCaps, ScreenCapsWithTheZeroMillimetreRule) {
    EnsureApplication();
    QImage image = White(4, 4);
    DC dc(&image);
    const ScreenCaps fixed{1024, 768, 270, 203};
    SetScreenCaps(&fixed);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), 1024);
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), 768);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 270);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 203);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), 96);
    const ScreenCaps none{800, 600, 0, 0};
    SetScreenCaps(&none);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), 96);
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 0);
    SetScreenCaps(nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), GetScreenCaps().pixelsX);
}

TEST(DCMapping, ExtentsScaleLogicalUnitsAndTheOriginStaysInPixels) {
    // Every case fills the same logical rectangle; where it lands in pixels differs.
    const QRect logical(10, 10, 10, 10);
    const struct {
        const char* name;
        int mode;
        QSize window, viewport;
        QPoint origin;
        QRect device;
    } cases[] = {
        {"text", MM_TEXT, {100, 100}, {300, 300}, {0, 0}, {10, 10, 10, 10}},
        {"isotropic", MM_ISOTROPIC, {100, 100}, {300, 300}, {0, 0}, {30, 30, 30, 30}},
        // The smaller factor both ways.
        {"isotropic uneven", MM_ISOTROPIC, {100, 100}, {300, 200}, {5, 0}, {25, 20, 20, 20}},
        {"anisotropic", MM_ANISOTROPIC, {100, 100}, {300, 200}, {0, 0}, {30, 20, 30, 20}},
        // A zero extent counts as 1 instead of scaling everything away.
        {"zero window", MM_ISOTROPIC, {0, 0}, {2, 2}, {0, 0}, {20, 20, 20, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            DC dc(&image);
            dc.SetMapMode(c.mode);
            dc.SetWindowExt(c.window.width(), c.window.height());
            dc.SetViewportExt(c.viewport.width(), c.viewport.height());
            dc.SetViewportOrg(c.origin.x(), c.origin.y());
            dc.FillSolidRect(logical, 0x0000FF);
        }
        const QRect& d = c.device;
        EXPECT_EQ(PixelAt(image, d.left(), d.top()), 0x0000FFu);
        EXPECT_EQ(PixelAt(image, d.right(), d.bottom()), 0x0000FFu);
        EXPECT_EQ(PixelAt(image, d.right() + 1, d.bottom() + 1), 0xFFFFFFu);
        EXPECT_EQ(PixelAt(image, d.left() - 1, d.top() - 1), 0xFFFFFFu);
    }
}

// Where the ink of a line of text falls in a 200-pixel rectangle: DT_RTLREADING mirrors the
// alignment (the callers of right-to-left windows rely on DT_LEFT meaning the reading start),
// whatever the script of the text.
TEST(DCText, ReadingRightToLeftMirrorsTheAlignment) {
    EnsureApplication();
    enum Side { Left, Middle, Right };
    struct Case {
        const char* name;
        std::uint32_t format;
        Side side;
    } cases[] = {
        {"left", DT_LEFT, Left},
        {"right", DT_RIGHT, Right},
        {"centre", DT_CENTER, Middle},
        {"left, right to left", DT_LEFT | DT_RTLREADING, Right},
        {"right, right to left", DT_RIGHT | DT_RTLREADING, Left},
        {"centre, right to left", DT_CENTER | DT_RTLREADING, Middle},
    };
    for (const char* text : {"File", "\xD8\xA7\xD9\x84\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xAE"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " " + text);
            QImage image = White(200, 30);
            {
                DC dc(&image);
                dc.SetBkMode(TRANSPARENT);
                dc.SetTextColor(kBlack);
                QRect r(0, 0, 200, 30);
                dc.DrawText(text, r, c.format | DT_SINGLELINE | DT_VCENTER);
            }
            int first = -1, last = -1;
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    if (PixelAt(image, x, y) != kWhite) {
                        first = first < 0 ? x : first;
                        last = x;
                    }
            ASSERT_GE(first, 0);
            EXPECT_EQ(first < 10, c.side == Left) << first;
            EXPECT_EQ(last > 189, c.side == Right) << last;
            if (c.side == Middle) {
                EXPECT_LT(std::abs((first + last) / 2 - 100), 10) << first << " " << last;
            }
        }
    }
}

// A "&" mark underlines its letter and changes nothing else: Arabic letters stay joined
// across the marked one, so only the underline's rows differ from the unmarked text.
TEST(DCText, AMnemonicMarkOnlyUnderlinesItsLetter) {
    EnsureApplication();
    struct Case {
        const char* marked;
        const char* plain;
        std::uint32_t reading;
        bool underlineAtRight; // the marked letter is the rightmost one
    } cases[] = {
        {"&File", "File", 0, false},
        {"&\xD9\x85\xD9\x84\xD9\x81", "\xD9\x85\xD9\x84\xD9\x81", DT_RTLREADING, true},
        {"&\xD9\x85\xD9\x84\xD9\x81", "\xD9\x85\xD9\x84\xD9\x81", 0, true},
    };
    auto draw = [](const char* text, std::uint32_t format) {
        QImage image = White(120, 30);
        DC dc(&image);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kBlack);
        QFont font = dc.GetFont();
        font.setPixelSize(20);
        font.setBold(true);
        dc.SelectFont(font);
        QRect r(0, 0, 120, 30);
        dc.DrawText(text, r, format | DT_CENTER | DT_SINGLELINE | DT_VCENTER);
        return image;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        const QImage marked = draw(c.marked, c.reading);
        const QImage plain = draw(c.plain, c.reading | DT_NOPREFIX);
        int top = 30, bottom = -1, left = 120, right = -1, differing = 0;
        int inkLeft = 120, inkRight = -1;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) {
                if (PixelAt(plain, x, y) != kWhite) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
                if (PixelAt(marked, x, y) == PixelAt(plain, x, y))
                    continue;
                ++differing;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        ASSERT_GT(differing, 3) << "no underline";
        EXPECT_LE(bottom - top, 2) << "rows " << top << ".." << bottom;
        const int middle = (inkLeft + inkRight) / 2;
        if (c.underlineAtRight)
            EXPECT_GT(left, middle) << left << " " << right;
        else
            EXPECT_LT(right, middle) << left << " " << right;
    }
}

} // namespace
} // namespace platform::gui
