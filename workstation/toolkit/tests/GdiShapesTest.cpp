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

TEST(Brace, RunsFromTheTopMiddleOverTheCornersAndDownBothSides) {
    // The arcs reach one radius beyond the rectangle on each side.
    QImage img = White(60, 24);
    {
        platform::gui::DC dc(&img);
        dc.SelectPen(platform::gui::Pen{platform::gui::PS_SOLID, 1, 0});
        DrawBrace(dc, QRect(10, 0, 40, 20), QSize(4, 4));
    }
    EXPECT_EQ(PixelAt(img, 30, 0), 0u);         // the top, from the middle
    EXPECT_EQ(PixelAt(img, 9, 10), 0u);         // down the left side
    EXPECT_EQ(PixelAt(img, 50, 10), 0u);        // down the right side
    EXPECT_EQ(PixelAt(img, 30, 10), 0xFFFFFFu); // nothing inside
}

} // namespace
