/*
 * Draws with packed pen styles into small in-memory pictures and reads the pixels back as text.
 * Line paints one stroke with a pen from MakePen and also reports the background mode MakePen left
 * on the DC; Row then turns a stretch of pixels into characters that can be compared. The later
 * tests check the fields of packed brushes, the line sample bitmaps and a label filled with one
 * colour.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <string>

#include "charting/ChartHelpers.h"
#include "platform/gui/DC.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace platform::gui;

namespace {

// The middle row of a line drawn across a white picture, '#' for the colour, '.' otherwise.
std::string Row(const QImage& image, int y, int from, int to) {
    // Value 0 is black, so a pen has to be made with colour 0 to show up here. The range is half
    // open: 0 to 12 gives 12 characters.
    std::string out;
    for (int x = from; x < to; ++x)
        out += PixelAt(image, x, y) == 0 ? '#' : '.';
    return out;
}

QImage Line(unsigned packed, int width, COLORREF back, int* bkMode) {
    QImage image(60, 12, QImage::Format_RGB32);
    image.fill(Qt::white);
    DC dc(&image);
    // Starting from OPAQUE means a TRANSPARENT answer can only come from MakePen. SetBkMode
    // returns the mode it replaces, so the second call serves as the reader, and the mode it found
    // is put back before drawing.
    dc.SetBkMode(OPAQUE);
    const Pen pen = MakePen(dc, packed, width, 0, back, 0);
    *bkMode = dc.SetBkMode(OPAQUE);
    dc.SetBkMode(*bkMode);
    dc.SelectPen(pen);
    dc.MoveTo(0, 6);
    dc.LineTo(60, 6);
    return image;
}

TEST(PackedPens, DrawnAsTheirStylesSay) {
    int mode = 0;
    // 0x46: a cosmetic user dash of one pixel on, one off: dots.
    QImage dotted = Line(0x46, 3, 0xFFFFFF, &mode);
    EXPECT_EQ(mode, TRANSPARENT);
    EXPECT_EQ(Row(dotted, 6, 0, 12), "#.#.#.#.#.#.");
    EXPECT_EQ(Row(dotted, 5, 0, 12), "............"); // cosmetic: one pixel thick
    // 0x0C: the standard dash-dot pen: runs of two lengths.
    QImage dashDot = Line(0x0C, 1, 0xFFFFFF, &mode);
    EXPECT_EQ(mode, TRANSPARENT);
    const std::string row = Row(dashDot, 6, 0, 60);
    EXPECT_NE(row.find("###"), std::string::npos) << row;
    EXPECT_NE(row.find(".#."), std::string::npos) << row;
    // A plain pen is solid whatever the packed style says.
    QImage image(20, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        DC dc(&image);
        dc.SelectPen(MakePen(dc, 0x46, 1, 0, 0, 1));
        dc.MoveTo(0, 1);
        dc.LineTo(20, 1);
    }
    EXPECT_EQ(Row(image, 1, 0, 19), std::string(19, '#'));
    // A hatched geometric pen with bit 12: opaque in the back colour.
    QImage hatched = Line(0x1000 | (HS_VERTICAL << 2) | 1, 7, 0x0000FF, &mode);
    // The style is 1 + 4 * 1 + 0x1000: kind 1 in the low two bits, hatch code 1 above them.
    EXPECT_EQ(mode, OPAQUE);
    int back = 0, on = 0;
    for (int x = 2; x < 50; ++x) {
        back += PixelAt(hatched, x, 6) == 0x0000FFu;
        on += PixelAt(hatched, x, 6) == 0u;
    }
    EXPECT_GT(back, 10);
    EXPECT_GT(on, 2);
    // Columns 2 to 49 are 48 pixels, and each is black or the back colour: no white shows through.
    EXPECT_EQ(back + on, 48);
}

TEST(PackedBrushes, KindsHatchAndOpaqueAnswer) {
    int result = 0;
    // 0x100A is 2 + 4 * 2 + 0x1000: kind 2, hatch code 2, and bit 12, which makes the answer 2
    // (OPAQUE) instead of 1 (TRANSPARENT).
    const Brush hatched = MakeBrush(0x100A, 0x00FF00, &result);
    EXPECT_EQ(result, 2);
    EXPECT_EQ(hatched.hatch, HS_FDIAGONAL);
    EXPECT_FALSE(hatched.hollow);
    EXPECT_EQ(MakeBrush(0x1, 0x123456, &result).color, 0x123456u);
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(MakeBrush(0x0, 0, &result).hollow);
    EXPECT_TRUE(MakeBrush(0x3, 0, &result).hollow);
}

TEST(LineSamples, DashesStandardAndHatchedPictures) {
    EnsureApplication();
    // Three pixels on and two off, repeated from column 0; in a height of 9 the line lies in row
    // 4.
    const QImage dashes = LineStyleBitmap(20, 9, 3, 2);
    EXPECT_EQ(Row(dashes, 4, 0, 20), "###..###..###..###..");
    EXPECT_EQ(Row(dashes, 3, 0, 20), std::string(20, '.'));
    // A negative last argument changes how the third is read: -2 takes it as a standard pen style,
    // -1 as a hatch.
    const QImage dots = LineStyleBitmap(20, 9, PS_DOT, -2);
    const std::string dotted = Row(dots, 4, 0, 20);
    EXPECT_NE(dotted.find('#'), std::string::npos);
    EXPECT_NE(dotted.find('.'), std::string::npos);
    const QImage hatched = LineStyleBitmap(20, 9, HS_HORIZONTAL, -1);
    int rowsOn = 0;
    for (int y = 0; y < 9; ++y)
        rowsOn += Row(hatched, y, 0, 18) == std::string(18, '#'); // whole hatch rows
    EXPECT_GE(rowsOn, 1);
    EXPECT_LT(rowsOn, 9);
    EXPECT_EQ(LineStyleBitmap(5, 3, 0, 0).pixelColor(2, 1), QColor(Qt::white)); // nothing on
}

TEST(Swatch, ControlShowsTheColourAtItsSize) {
    EnsureApplication();
    QLabel label;
    label.resize(20, 10);
    FillSwatch(&label, 0x0000FF); // red
    const QImage shown = label.pixmap().toImage();
    EXPECT_EQ(shown.size(), QSize(20, 10));
    EXPECT_EQ(shown.pixelColor(19, 9), QColor(255, 0, 0));
    FillSwatch(nullptr, 0);
}

} // namespace
