/*
 * Checks the toolkit's drawing helpers by the pixels they leave. Where a window is involved, a
 * test hands a lambda to a canvas, which runs it inside its paint event while it is grabbed to a
 * PNG, and the test reads colours from the reloaded picture. Other tests draw straight into a
 * QImage through a DC or just call a helper and look at its result. A DC on an image lives in an
 * inner block, so that it is destroyed before the finished image is read.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include <QImage>
#include <QPaintEvent>

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/GdiDraw.h"

using namespace olbem;
using namespace platform::gui;

namespace {

// A window that paints through a DC, grabbed the way a user would see it.
class Canvas : public Window {
public:
    // May stay empty, which leaves the canvas plain white. The tests' lambdas capture locals by
    // reference, so those must outlive the grab.
    std::function<void(DC&)> paint;
    Canvas(int w, int h) { resize(w, h); }

protected:
    void paintEvent(QPaintEvent*) override {
        DC dc(static_cast<QPaintDevice*>(this));
        // White first, so that a pixel the helper under test did not touch has a known colour.
        dc.FillSolidRect(rect(), RGB(255, 255, 255));
        if (paint)
            paint(dc);
    }
};

// Callers need EnsureApplication() before they build the canvas, since a widget cannot exist
// without an application; the call in here comes too late for that. The name becomes the file name
// in the shared temporary directory, so two tests should not use the same one.
QImage Shot(Canvas& c, const char* name) {
    EnsureApplication();
    std::filesystem::path png =
        std::filesystem::temp_directory_path() / (std::string("qeb-") + name + ".png");
    // EXPECT rather than ASSERT: a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(GrabToPng(&c, png.string()));
    QImage image(QString::fromStdString(png.string()));
    EXPECT_FALSE(image.isNull());
    return image.convertToFormat(QImage::Format_RGB32);
}

// The tolerance counts per channel and includes its bound: with 6, RGB(6, 0, 249) is still near
// RGB(0, 0, 255), RGB(7, 0, 255) is not.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST(DrawingFunctions, BlendColor) {
    struct Case {
        COLORREF a, b;
        double t;
        COLORREF out;
    };
    // A quarter of the way from RGB(0, 100, 200) to RGB(100, 0, 0) is 0 + 25, 100 - 25 and 200 -
    // 50. Half of 255 is 127.5 and has to come out as 127, so the fraction is dropped.
    for (auto c : {Case{0, 0xFFFFFF, 0.5, RGB(127, 127, 127)},
                   Case{RGB(10, 20, 30), RGB(90, 80, 70), 0, RGB(10, 20, 30)},
                   Case{RGB(10, 20, 30), RGB(90, 80, 70), 1, RGB(90, 80, 70)},
                   Case{RGB(0, 100, 200), RGB(100, 0, 0), 0.25, RGB(25, 75, 150)}})
        EXPECT_EQ(BlendColor(c.a, c.b, c.t), c.out);
}

TEST(DrawingFunctions, MirroredGradientHasTheSecondColourInTheMiddle) {
    EnsureApplication();
    const COLORREF c1 = RGB(0, 0, 255), c2 = RGB(255, 255, 0);
    Canvas canvas(120, 60);
    canvas.paint = [&](DC& dc) {
        // The flags true, false give the mirrored gradient from left to right; false, true give
        // the plain one from top to bottom.
        FillGradientRect(dc, QRect(10, 10, 100, 20), c1, c2, true, false);
        FillGradientRect(dc, QRect(10, 35, 100, 20), c1, c2, false, true);
    };
    QImage img = Shot(canvas, "gradient");
    // The rectangle is 100 wide, so the second colour is reached after 50 columns, and column 25
    // is an even blend of both.
    EXPECT_EQ(PixelAt(img, 10 + 50, 20), c2);
    EXPECT_EQ(PixelAt(img, 10, 20), c1);
    // The last column is one step of fifty away from c1, about 255 / 50 = 5 per channel, which the
    // tolerance of 6 covers.
    EXPECT_TRUE(Near(PixelAt(img, 10 + 99, 20), c1, 6));
    EXPECT_TRUE(Near(PixelAt(img, 10 + 25, 20), BlendColor(c1, c2, 0.5), 3));
    // Vertical, not mirrored: c1 on top, nearly c2 at the bottom, the same across a row.
    EXPECT_EQ(PixelAt(img, 30, 35), c1);
    // Row 54 is the last of twenty, 19/20 of the way down, so it misses c2 by about 255 / 20 = 13.
    EXPECT_TRUE(Near(PixelAt(img, 30, 54), c2, 14));
    EXPECT_EQ(PixelAt(img, 12, 45), PixelAt(img, 100, 45));
    EXPECT_EQ(PixelAt(img, 5, 5), RGB(255, 255, 255)); // nothing outside the rectangles
}

TEST(DrawingFunctions, RoundGradientIsClippedAndOutlined) {
    EnsureApplication();
    Canvas canvas(80, 50);
    canvas.paint = [&](DC& dc) {
        // Both gradient colours are the same, so the inside has one exact colour whatever the
        // position.
        FillRoundGradientRect(dc, QRect(10, 10, 60, 30), QSize(16, 16), false, RGB(0, 128, 0),
                              RGB(0, 128, 0), RGB(255, 0, 0), false);
    };
    QImage img = Shot(canvas, "roundgradient");
    EXPECT_EQ(PixelAt(img, 40, 25), RGB(0, 128, 0));
    EXPECT_EQ(PixelAt(img, 10, 10), RGB(255, 255, 255));         // the corner is cut away
    EXPECT_TRUE(Near(PixelAt(img, 40, 10), RGB(255, 0, 0), 60)); // the outline on the top edge
}

TEST(DrawingFunctions, EmbossedTextDrawsALightAndADarkTint) {
    struct Tint {
        COLORREF c, light, dark;
    };
    // The strongest channel keeps its value and the other two become 220 for the light tint or 100
    // for the dark one. On a tie the later channel wins: RGB(0, 50, 50) and RGB(9, 9, 9) both keep
    // blue.
    for (auto t : {Tint{RGB(255, 0, 0), RGB(255, 220, 220), RGB(255, 100, 100)},
                   Tint{RGB(0, 50, 50), RGB(220, 220, 50), RGB(100, 100, 50)},
                   Tint{RGB(0, 90, 50), RGB(220, 90, 220), RGB(100, 90, 100)},
                   Tint{RGB(9, 9, 9), RGB(220, 220, 9), RGB(100, 100, 9)}}) {
        EXPECT_EQ(EmbossTint(t.c, true), t.light);
        EXPECT_EQ(EmbossTint(t.c, false), t.dark);
    }
    EnsureApplication();
    Canvas canvas(80, 80);
    QFont font = MakePointFont("Arial", 400, 400);
    // Smoothed edges would mix the tints with the background, and the search below looks for exact
    // colours.
    font.setStyleStrategy(QFont::NoAntialias);
    QRect glyph;
    canvas.paint = [&](DC& dc) {
        dc.SelectFont(font);
        dc.SetTextColor(RGB(255, 0, 0));
        // A full block: solid pixels wherever the glyph is.
        DrawEmbossedText(dc, QRect(10, 5, 60, 70), "\u2588", DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        // The helper draws in its own tints and has to put the caller's text colour back.
        EXPECT_EQ(dc.GetTextColor(), RGB(255, 0, 0));
    };
    QImage img = Shot(canvas, "emboss");
    // Find the dark block and the light rim one pixel below and right of it.
    int right = -1, bottom = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (PixelAt(img, x, y) == RGB(255, 100, 100)) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    // Without a single dark pixel both values are still -1, and the checks below would look at the
    // wrong place.
    ASSERT_GE(right, 0) << "no dark pass";
    EXPECT_EQ(PixelAt(img, right + 1, bottom + 1), RGB(255, 220, 220));
    // Two pixels out is background again, so the light pass is shifted by exactly one pixel.
    EXPECT_EQ(PixelAt(img, right + 2, bottom + 2), RGB(255, 255, 255));
}

TEST(DrawingFunctions, MenuGlyphsOnlyTouchTheirOwnPixels) {
    EnsureApplication();
    QImage image(32, 16, QImage::Format_RGB32);
    // Green is neither of the two text colours, so untouched pixels can be told from drawn ones. A
    // blended edge pixel would count as other and fail the test.
    image.fill(qRgb(0, 200, 0));
    {
        DC dc(&image);
        DrawMenuArrow(dc, QRect(0, 0, 16, 16), true);
        DrawMenuCheck(dc, QRect(16, 0, 16, 16), false);
    }
    int black = 0, grey = 0, other = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) {
            COLORREF c = PixelAt(image, x, y);
            if (c == kMenuTextColor)
                ++black;
            else if (c == kGrayTextColor)
                ++grey;
            else if (c != RGB(0, 200, 0))
                ++other;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(grey, 0);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(PixelAt(image, 0, 0), RGB(0, 200, 0));
}

TEST(DrawingFunctions, IconsTakeTheTopLeftColourAsTransparent) {
    QImage strip(72, 15, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(20, 5, qRgb(10, 20, 30));
    std::vector<QImage> icons;
    // 72 / 16 gives four whole cells; the 8 columns left over make no icon. Pixel 20 of the strip
    // is pixel 4 of the second cell, which starts at 16.
    EXPECT_EQ(LoadToolbarIcons(strip, 1, 1, icons), 4);
    ASSERT_EQ(icons.size(), 4u);
    EXPECT_EQ(icons[1].size(), QSize(16, 15));
    EXPECT_EQ(qAlpha(icons[1].pixel(0, 0)), 0);
    EXPECT_EQ(icons[1].pixel(4, 5), qRgba(10, 20, 30, 255));

    QImage big = MakeIcon(strip, 0, 0, 16, 15, 3, 2);
    EXPECT_EQ(big.size(), QSize(24, 22));
    EXPECT_EQ(BitmapToIcon(strip, 1, 1).size(), strip.size());
    QImage mask = MakeTransparentMask(strip);
    // In the mask 1 stands for transparent and 0 for a pixel that is kept.
    EXPECT_EQ(mask.pixelIndex(0, 0), 1);
    EXPECT_EQ(mask.pixelIndex(20, 5), 0);
    EXPECT_EQ(LoadToolbarIcons(4711, 1, 1, icons), 0); // no such bitmap
}

TEST(DrawingContext, XorOutlinesOnAnImageUndoThemselves) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    const QImage before = image.copy();
    {
        DC dc(&image);
        // SetROP2 returns the mode it replaces, here the one a new DC starts with.
        EXPECT_EQ(dc.SetROP2(R2_NOT), R2_COPYPEN);
        dc.MoveTo(2, 10);
        dc.LineTo(18, 10);
        // R2_NOT ignores the pen colour and inverts what is there: 255 - 10, 255 - 200, 255 - 30.
        // A second pass over the same pixels therefore restores them.
        EXPECT_EQ(dc.GetPixel(5, 10), RGB(245, 55, 225));
        // LineTo moved the current position to the end of the line, so the second pass has to go
        // back to the start.
        dc.MoveTo(2, 10);
        dc.LineTo(18, 10);
    }
    EXPECT_EQ(image, before);

    QImage glyph(4, 4, QImage::Format_RGB32);
    glyph.fill(qRgb(255, 255, 255));
    QImage dest(4, 4, QImage::Format_RGB32);
    dest.fill(qRgb(0x12, 0x34, 0x56));
    {
        DC dc(&dest);
        EXPECT_TRUE(dc.BitBlt(0, 0, 4, 4, glyph, 0, 0, SRCINVERT));
        // XOR with white inverts: 0x12 becomes 0xED, 0x34 becomes 0xCB and 0x56 becomes 0xA9.
        EXPECT_EQ(dc.GetPixel(1, 1), RGB(0xED, 0xCB, 0xA9));
        // BLACKNESS takes no notice of the source, which is white here.
        EXPECT_TRUE(dc.BitBlt(0, 0, 2, 2, glyph, 0, 0, BLACKNESS));
        EXPECT_EQ(dc.GetPixel(0, 0), RGB(0, 0, 0));
    }
}

} // namespace
