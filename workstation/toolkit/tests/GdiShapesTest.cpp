#include <QImage>

#include <gtest/gtest.h>

#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/GdiDraw.h"

using namespace olbem;
using platform::gui::PixelAt;

namespace {

QImage White(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

TEST(TabOutline, RoundsTheTopCornersAndStaysOpenAtTheBottom) {
    QImage img = White(20, 12);
    {
        platform::gui::DC dc(&img);
        dc.SelectPen(platform::gui::Pen{platform::gui::PS_SOLID, 1, 0});
        DrawTabOutline(dc, QRect(0, 0, 20, 12));
    }
    EXPECT_EQ(PixelAt(img, 0, 11), 0u);       // the left edge reaches the bottom
    EXPECT_EQ(PixelAt(img, 19, 11), 0u);      // and the right one
    EXPECT_EQ(PixelAt(img, 10, 0), 0u);       // the top
    EXPECT_EQ(PixelAt(img, 0, 0), 0xFFFFFFu); // a rounded corner
    EXPECT_EQ(PixelAt(img, 19, 0), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(img, 10, 11), 0xFFFFFFu); // open at the bottom
}

TEST(Brace, RunsFromTheTopMiddleOverTheCornersAndDownBothSidesWithinItsRectangle) {
    const QRect rect(10, 0, 40, 20);
    QImage img = White(60, 24);
    {
        platform::gui::DC dc(&img);
        dc.SelectPen(platform::gui::Pen{platform::gui::PS_SOLID, 1, 0});
        DrawBrace(dc, rect, QSize(4, 4));
    }
    EXPECT_EQ(PixelAt(img, 30, 0), 0u);         // the top, from the middle
    EXPECT_EQ(PixelAt(img, 14, 10), 0u);        // down the left side, a radius in
    EXPECT_EQ(PixelAt(img, 45, 10), 0u);        // down the right side
    EXPECT_EQ(PixelAt(img, 30, 10), 0xFFFFFFu); // nothing inside
    // The feet end on the rectangle's edges at its last row, and nothing lies outside it.
    EXPECT_EQ(PixelAt(img, 10, 19), 0u);
    EXPECT_EQ(PixelAt(img, 49, 19), 0u);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!rect.contains(x, y)) {
                EXPECT_EQ(PixelAt(img, x, y), 0xFFFFFFu) << x << "," << y;
            }
}

} // namespace
