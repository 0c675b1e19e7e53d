/*
 * Watches the paint events of a real status bar to see how much of it each change redraws, then
 * checks how wide a pane becomes for its text. An event filter adds up the painted regions while a
 * table of actions runs against one bar, first left to right and then right to left. Events are
 * pumped after each action, because the repaint it asks for is delivered only then. The second
 * test needs no painting: it changes the font and compares the pane's width with the measured
 * text.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <QFontMetrics>
#include <QPaintEvent>
#include <QRegion>

#include "platform/gui/TestSupport.h"
#include "workstation/shell/MainFrameStatusBar.h"

namespace olbem {
namespace {

// Records what each paint of the bar covered.
class PaintRecorder : public QObject {
public:
    QRegion painted;
    int paints = 0;

protected:
    // Returning false passes the event on, so the bar still paints itself and the screenshot taken
    // later shows real content.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        return false;
    }
};

// Each call builds a separate image, so the "same icon" case passes equal pixels rather than the
// same object.
QImage Square(QRgb colour) {
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(colour);
    return icon;
}

// The clock, the counters and the link's icon are set every second: a change repaints only
// its own pane (none when nothing changed), a pane that grows repaints the bar.
TEST(MainFrameStatusBarPaint, AChangeRepaintsItsOwnPaneOnly) {
    platform::gui::EnsureApplication();
    for (bool rtl : {false, true}) {
        SCOPED_TRACE(rtl);
        MainFrameStatusBar bar;
        bar.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        bar.SetIndicators({5000, 5001, 5002, 5003});
        bar.SetPaneInfo(0, 5000,
                        MainFrameStatusBar::SBPS_NOBORDERS | MainFrameStatusBar::SBPS_STRETCH, 0);
        bar.SetPaneInfo(1, 5001, 0, 60);
        bar.SetPaneInfo(2, 5002, 0, 60);
        bar.SetPaneInfo(3, 5003, 0, 60);
        bar.SetPaneText(3, "Loopback");
        bar.resize(400, 22);
        bar.show();
        // The first showing paints the whole bar; it is let through before the recorder is
        // attached so that it is not counted.
        platform::gui::PumpPending();
        PaintRecorder rec;
        bar.installEventFilter(&rec);

        enum Expect { Nothing, OwnPane, WholeBar };
        // The order matters: each case starts from what the one before left, so "same text" and
        // "same icon" repeat the values just set.
        struct Case {
            const char* what;
            std::function<void()> act;
            int pane;
            Expect expect;
        } const cases[] = {
            {"new text", [&] { bar.SetPaneText(2, "12.3"); }, 2, OwnPane},
            {"same text", [&] { bar.SetPaneText(2, "12.3"); }, 2, Nothing},
            {"new icon", [&] { bar.SetPaneIcon(1, Square(qRgb(0, 200, 0))); }, 1, OwnPane},
            {"same icon", [&] { bar.SetPaneIcon(1, Square(qRgb(0, 200, 0))); }, 1, Nothing},
            {"icon of another colour", [&] { bar.SetPaneIcon(1, Square(qRgb(200, 0, 0))); }, 1,
             OwnPane},
            {"a text wider than the pane",
             [&] { bar.SetPaneText(2, "a text far wider than sixty pixels"); }, 2, WholeBar},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            rec.painted = QRegion();
            rec.paints = 0;
            c.act();
            platform::gui::PumpPending();
            // Read after the action, since a pane may have grown or moved.
            const QRect pane = bar.GetItemRect(c.pane);
            switch (c.expect) {
            case Nothing:
                EXPECT_EQ(rec.paints, 0);
                break;
            case OwnPane:
                ASSERT_GT(rec.paints, 0);
                EXPECT_TRUE(pane.contains(rec.painted.boundingRect())) << c.pane;
                break;
            case WholeBar:
                // Pane 3 was not touched itself; its repaint shows that the change in pane 2
                // reached its neighbour.
                EXPECT_TRUE(rec.painted.contains(bar.GetItemRect(3)));
                break;
            }
        }
        // What the partial repaints left: each pane's own text and icon in place.
        const QImage shot = platform::gui::GrabWindow(&bar);
        const QRect p1 = bar.GetItemRect(1);
        // The middle of the 16-pixel icon: an inset of 3 plus half of 16, so 11 pixels from the
        // pane's leading edge.
        const int iconX = rtl ? p1.right() - 3 - 8 : p1.left() + 3 + 8;
        // COLORREF keeps red in the low byte, so 0x0000C8 is the qRgb(200, 0, 0) of the last icon
        // set.
        EXPECT_EQ(platform::gui::PixelAt(shot, iconX, p1.center().y()),
                  platform::gui::COLORREF(0x0000C8));
        bar.removeEventFilter(&rec);
    }
}

// Text widths are measured once per text; a new font measures them again.
TEST(MainFrameStatusBarPaint, PanesFollowANewFont) {
    platform::gui::EnsureApplication();
    MainFrameStatusBar bar;
    bar.SetIndicators({5000, 5001});
    bar.SetPaneInfo(0, 5000, MainFrameStatusBar::SBPS_STRETCH, 0);
    bar.SetPaneInfo(1, 5001, 0, 10);
    bar.resize(600, 30);
    const std::string text = "Connected to the loopback server";
    bar.SetPaneText(1, text);
    // Going back to 8 points checks that the pane shrinks again as well as grows.
    for (double points : {8.0, 16.0, 8.0}) {
        SCOPED_TRACE(points);
        QFont font = bar.font();
        font.setPointSizeF(points);
        bar.setFont(font);
        const int advance = QFontMetrics(font).horizontalAdvance(QString::fromStdString(text));
        // The text, its insets and the two border pixels.
        EXPECT_EQ(bar.GetItemRect(1).width(), advance + 2 * (3 - 1) + 1 + 2);
    }
}

} // namespace
} // namespace olbem
