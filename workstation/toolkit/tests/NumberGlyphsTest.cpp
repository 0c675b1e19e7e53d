/*
 * Holds a shortcut for number texts to the result of Qt's own text layout: the same glyphs,
 * positions, width and pixels. SetFont comes first; Make then either hands back a glyph run and
 * its width through its out parameters, or returns false for a text that has to be laid out the
 * ordinary way. One object serves a whole test, so anything wrongly remembered from an earlier
 * font or text would show up as a difference.
 */
#include "workstation/toolkit/NumberGlyphs.h"

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"

using namespace olbem;

namespace {

// Covers signs, separators and blanks between digits, and neighbours such as 7.77,74-47 whose
// distance a font may adjust.
const char* const kTexts[] = {
    "0",          "7",         "1,234.56", "-0.25",     "+3.50%",       "12:30:05",
    "2026/12/25", "1 000 000", "11",       "-1,111.17", "7.77,74-47/+", "900,000.00",
};

// Mixes sizes in points and in pixels, bold and italic. A family that is not installed is replaced
// by Qt, for both sides of the comparison alike.
std::vector<QFont> Fonts() {
    std::vector<QFont> fonts;
    for (const char* family : {"DejaVu Sans", "Nimbus Sans", "C059", "Noto Kufi Arabic"}) {
        QFont f(family);
        f.setPointSize(9);
        fonts.push_back(f);
    }
    QFont bold("DejaVu Serif");
    bold.setPointSize(14);
    bold.setBold(true);
    fonts.push_back(bold);
    QFont pixels("Nimbus Sans");
    pixels.setPixelSize(13);
    pixels.setItalic(true);
    fonts.push_back(pixels);
    return fonts;
}

QImage Blank() {
    QImage image(220, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

} // namespace

// One object across every font and back to the first: what it learnt of a font never leaks
// into another's texts. The Arabic interface runs right to left, where a leading minus must
// still stay in front.
TEST(NumberGlyphs, TextsGetTheGlyphsPositionsAndWidthOfTheirOwnLayout) {
    platform::gui::EnsureApplication();
    NumberGlyphs glyphs;
    std::vector<QFont> fonts = Fonts();
    fonts.push_back(fonts.front());
    // The direction is a setting of the whole application, so it is kept here and put back at the
    // end.
    const Qt::LayoutDirection direction = QGuiApplication::layoutDirection();
    for (const QFont& font : fonts) {
        glyphs.SetFont(font);
        // Takes each text twice: i / 2 picks the text and i % 2 the direction, so i = 5 is
        // "1,234.56" right to left.
        for (int i = 0; i < 2 * int(std::size(kTexts)); ++i) {
            QGuiApplication::setLayoutDirection(i % 2 ? Qt::RightToLeft : Qt::LeftToRight);
            const char* text = kTexts[i / 2];
            SCOPED_TRACE(font.family().toStdString() + " " + std::to_string(font.pixelSize()) +
                         "px " + std::to_string(font.pointSize()) + "pt" +
                         (i % 2 ? " right to left: " : ": ") + text);
            QTextLayout layout(QString::fromLatin1(text), font);
            // Qt allows lines to be created only between beginLayout() and endLayout().
            layout.beginLayout();
            QTextLine line = layout.createLine();
            line.setLeadingIncluded(true);
            layout.endLayout();
            const QList<QGlyphRun> expected = layout.glyphRuns();
            const QGlyphRun* run = nullptr;
            double width = 0;
            // A font that lacks a character takes it from another: such texts are laid out.
            if (expected.size() != 1) {
                EXPECT_FALSE(glyphs.Make(text, run, width));
                continue;
            }
            ASSERT_TRUE(glyphs.Make(text, run, width));
            // Compared exactly, without a tolerance: a small shift in one glyph would already move
            // a column of numbers.
            EXPECT_EQ(run->glyphIndexes(), expected[0].glyphIndexes());
            EXPECT_EQ(run->positions(), expected[0].positions());
            EXPECT_EQ(width, line.naturalTextWidth());
            EXPECT_TRUE(run->rawFont() == expected[0].rawFont());

            // Drawn, the same pixels as the prepared text the list drew before, and the same
            // width to align it by.
            QStaticText prepared(QString::fromLatin1(text));
            prepared.setTextFormat(Qt::PlainText);
            prepared.prepare(QTransform(), font);
            EXPECT_EQ(int(std::ceil(width)), int(std::ceil(prepared.size().width())));
            QImage mine = Blank(), theirs = Blank();
            {
                QPainter p(&mine);
                p.setPen(Qt::darkBlue);
                // Both calls get the same top left point. The run's positions already include the
                // way down to the baseline, as those of the layout do.
                p.drawGlyphRun(QPointF(5, 7), *run);
            }
            {
                QPainter p(&theirs);
                p.setPen(Qt::darkBlue);
                p.setFont(font);
                p.drawStaticText(QPointF(5, 7), prepared);
            }
            EXPECT_TRUE(mine == theirs);
        }
    }
    QGuiApplication::setLayoutDirection(direction);
}

TEST(NumberGlyphs, OtherTextsAreLeftToTheirLayout) {
    platform::gui::EnsureApplication();
    NumberGlyphs glyphs;
    const QGlyphRun* run = nullptr;
    // A value no text can have, to show at the end that a refused text leaves the width alone.
    double width = -1;
    // Before any font, nothing.
    EXPECT_FALSE(glyphs.Make("12", run, width));
    QFont font("DejaVu Sans");
    font.setPointSize(9);
    glyphs.SetFont(font);
    // Refused are the empty text, letters, an exponent, a tab, characters outside ASCII and a
    // blank at either end.
    for (const char* text :
         {"", "ABC", "1.5e3", "12 ", " 12", "S100", "\xD9\xA1\xD9\xA2", "1\t2"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(glyphs.Make(text, run, width));
    }
    EXPECT_EQ(width, -1);
    // A blank between digits is accepted, unlike one at the ends.
    EXPECT_TRUE(glyphs.Make("1 2", run, width));
}
