/*
 * Tests the balloon from its geometry up to its live behaviour. The shape and placement tests use
 * plain rectangles and compare tail side, tip and length with worked values. The picker tests
 * build the controls against a fake target window, and in one case a fake property object, then
 * click them and compare what each fake recorded. The last test runs the modal loop and ends it
 * with a mouse move posted from a timer.
 */
#include "workstation/toolkit/Bubble.h"

#include <utility>
#include <vector>

#include <QTimer>

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/OptionControls.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// A target window: answers the colour and, when it has one, its style list.
struct Target : test::PickerValueReceiver {
    // Must be set before BuildPickers, which decides from the answer whether to add the list.
    bool hasList = false;
    Target() {
        OnMessage(WmQueryPickerData, [this](WPARAM w, LPARAM) -> LRESULT {
            if (w == kPropColor)
                return 0x00FF00;
            if (w == kPropStyleList && hasList) {
                // The leading 1 selects the second name, which is why the picker test expects
                // "Dash".
                auto* r = new OptionListRecord{1, {"Solid", "Dash", "Dot"}, {0, 1, 2}};
                return LRESULT(reinterpret_cast<std::intptr_t>(r));
            }
            return 0;
        });
    }
};

// Records writes without applying them. Its colour, 0x0000FF, differs from the target's 0x00FF00,
// so a test can tell which of the two was asked.
struct Object : PickerTarget {
    std::vector<std::pair<int, long>> set;
    long GetValue(int id, long) override { return id == kPropColor ? 0x0000FF : 0; }
    void SetValue(int id, long value) override { set.push_back({id, value}); }
};

void Click(QWidget* w) {
    test::ClickAt(w, QPoint(3, 3));
}

// The tip lies on the rectangle's edge at position times that edge's length: side 0 at 0.25 of 200
// gives x = 50, and side 3 at 1.0 of 100 gives y = 100. The body starts one tail length in, so
// with length 20 on top the first probe is at y = 21.
TEST(BubbleShapeTest, PullsInTheTailSideAndPutsTheTipOnIt) {
    const QRect r(0, 0, 200, 100);
    const struct {
        int side;
        double position;
        int length;
        QPoint tip;
        QRect body; // a point of each edge the body keeps
    } cases[] = {
        {0, 0.25, 20, {50, 0}, QRect(QPoint(100, 21), QPoint(100, 97))},
        {1, 0.5, 40, {0, 50}, QRect(QPoint(41, 50), QPoint(198, 50))},
        {2, 0.2, 20, {40, 100}, QRect(QPoint(100, 1), QPoint(100, 78))},
        {3, 1.0, 20, {200, 100}, QRect(QPoint(1, 50), QPoint(177, 50))},
    };
    for (const auto& c : cases) {
        // The rectangle in each case serves only as a pair of probe points, its top-left and
        // bottom-right corners, not as the expected body.
        const BubbleShape s = MakeBubbleShape(r, c.side, c.position, c.length);
        EXPECT_EQ(s.tip, c.tip) << c.side;
        EXPECT_TRUE(s.region.contains(c.body.topLeft())) << c.side;
        EXPECT_TRUE(s.region.contains(c.body.bottomRight())) << c.side;
        EXPECT_TRUE(s.region.contains(QPoint(100, 50))) << c.side;
        EXPECT_FALSE(s.region.contains(QPoint(1, 1))) << c.side; // a rounded corner
    }
    // The order matters as well as the content: it is the order of preference, left, right,
    // bottom, top, that the placement test relies on.
    EXPECT_EQ(Bubble::Sides(), (std::vector<int>{1, 3, 2, 0}));
    EXPECT_EQ(Bubble::TailLengths(), (std::vector<int>{20, 40, 60, 80, 100, 120}));
}

// Left is preferred, with the tip at 0.2 of the side. At x = 795 a body to the right would leave
// the 800-wide area, so the right side is taken; at y = 5 or 595 the side stays and the tip moves
// to 0.0 or 1.0.
TEST(BubblePlacement, TakesTheFirstCandidateThatFits) {
    platform::gui::EnsureApplication();
    const QRect area(0, 0, 800, 600);
    const struct {
        QPoint point;
        int mode;
        int side;
        double position;
        int length;
    } cases[] = {
        {{5, 300}, 0, 1, 0.2, 20},   // near the left edge: the tail on the left
        {{795, 300}, 0, 3, 0.2, 20}, // near the right edge: on the right
        {{5, 5}, 0, 1, 0.0, 20},     // the top-left corner: the tip at the side's end
        {{400, 595}, 0, 1, 1.0, 20}, // the bottom edge: the left side with the tip at its end
    };
    for (const auto& c : cases) {
        Bubble b;
        const QRegion target(QRect(c.point, QSize(10, 10)));
        ASSERT_TRUE(b.Place(c.point, area, target, c.mode)) << c.point.x();
        EXPECT_EQ(b.TailSide(), c.side) << c.point.x() << "," << c.point.y();
        EXPECT_DOUBLE_EQ(b.TailPosition(), c.position) << c.point.x() << "," << c.point.y();
        EXPECT_EQ(b.TailLength(), c.length);
        // Moves the region so that its tip falls on the point, as on screen, and checks that the
        // whole balloon stays inside the area.
        EXPECT_TRUE(area.contains(b.Region().translated(c.point - b.TailTip()).boundingRect()));
    }
    // A target covering the whole area: only mode 1 places the balloon.
    Bubble b;
    // A refused placement must leave no region behind, and the same balloon can then be placed
    // with mode 1.
    EXPECT_FALSE(b.Place({400, 300}, area, QRegion(area), 0));
    EXPECT_FALSE(b.HasRegion());
    EXPECT_TRUE(b.Place({400, 300}, area, QRegion(area), 1));
}

// The parameter is true for right-to-left layout. The expected geometry is the same for both
// values, so the pickers must not be mirrored.
class BubblePickers : public ::testing::TestWithParam<bool> {};

TEST_P(BubblePickers, OnlySwatchAndSizeButtonsWithoutAStyleList) {
    test::SetUpThemedWindows();
    // Declared before the balloons so that it is destroyed after them, as they hold a pointer to
    // it.
    Target target;
    Bubble bubble;
    bubble.setLayoutDirection(GetParam() ? Qt::RightToLeft : Qt::LeftToRight);
    bubble.BuildPickers(&target);
    ASSERT_EQ(bubble.Pickers().size(), 3u);
    auto* swatch = qobject_cast<ColorBut*>(bubble.Pickers()[0]);
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->Color(), 0x00FF00u);
    EXPECT_EQ(swatch->geometry(), QRect(30, 30, 24, 24));
    EXPECT_EQ(platform::gui::ControlId(bubble.Pickers()[2]), 202);
    // Size buttons talk to the target itself.
    Click(bubble.Pickers()[1]);
    Click(bubble.Pickers()[2]);
    // The two buttons send the same property and differ only in the value, -1 for the first and -2
    // for the second.
    EXPECT_EQ(target.values, (std::vector<std::pair<WPARAM, LPARAM>>{{15, -1}, {15, -2}}));

    target.hasList = true;
    Bubble withList;
    withList.setLayoutDirection(GetParam() ? Qt::RightToLeft : Qt::LeftToRight);
    withList.BuildPickers(&target);
    ASSERT_EQ(withList.Pickers().size(), 4u);
    auto* list = qobject_cast<OptionList*>(withList.Pickers()[3]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->CurrentName(), "Dash");
    EXPECT_EQ(list->geometry(), QRect(30, 60, 120, 24));
    // An empty target region and mode 1 leave nothing to avoid; the balloon only has to be placed
    // before it is grabbed.
    withList.Place(QPoint(300, 300), QRect(0, 0, 800, 600), QRegion(), 1);
    platform::gui::GrabToPng(&withList, test::ShotPath(GetParam() ? "Bubble_ar" : "Bubble_en"));
    const QImage img = platform::gui::GrabWindow(&withList);
    // The swatch covers 30 to 53 in both directions, so 42, 42 is its middle, clear of any border.
    EXPECT_EQ(platform::gui::PixelAt(img, 42, 42), 0x00FF00u); // the swatch's colour
}

INSTANTIATE_TEST_SUITE_P(Languages, BubblePickers, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Arabic" : "English"; });

// With a property object the balloon reads from it and writes to it. The target is still passed to
// BuildPickers, but its list of received values must stay empty.
TEST(BubbleObject, ChoicesGoToThePropertyObjectAndNoMessageToTheTarget) {
    test::SetUpThemedWindows();
    Target target;
    Object object;
    Bubble bubble(&object);
    bubble.BuildPickers(&target);
    auto* swatch = qobject_cast<ColorBut*>(bubble.Pickers()[0]);
    EXPECT_EQ(swatch->Color(), 0x0000FFu); // from the object
    // The palette's choice arrives at the swatch, which passes it to the balloon.
    swatch->SendMessage(WmPickerValue, kPropColor, 0xC0C000);
    Click(bubble.Pickers()[1]);
    // The pairs are in order of arrival: the colour passed on by the swatch, then the size
    // button's -1.
    EXPECT_EQ(object.set, (std::vector<std::pair<int, long>>{{5, 0xC0C000}, {15, -1}}));
    EXPECT_TRUE(target.values.empty());
}

TEST(BubbleObject, ClosesWhenTheMouseLeaves) {
    test::SetUpThemedWindows();
    Target target;
    Bubble bubble;
    bubble.BuildPickers(&target);
    bool left = false;
    // ShowModalAt does not return until the balloon closes, so the move has to be queued first and
    // is delivered from inside the modal loop. If leaving did not close the balloon, the test
    // would hang rather than fail.
    QTimer::singleShot(0, [&] {
        left = true;
        const QPoint far(-500, -500);
        // The event needs both positions: the local one is the far point mapped into the balloon,
        // the other is the global point itself.
        QMouseEvent move(QEvent::MouseMove, QPointF(bubble.mapFromGlobal(far)), QPointF(far),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&bubble, &move);
    });
    bubble.ShowModalAt(QPoint(300, 300), QRect(0, 0, 800, 600), 1);
    EXPECT_TRUE(left);
    // The window is placed so that the tail's tip, not its corner, lies on the requested point.
    EXPECT_EQ(bubble.pos(), QPoint(300, 300) - bubble.TailTip());
}

} // namespace
