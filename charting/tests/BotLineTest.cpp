/*
 * Checks the bar under a chart, which joins a scroll bar and a zoom tool bar, for placement,
 * button tips, scrolling and drawing. One test places the bar in views of both layout directions
 * and follows a scroll to the parent view. The other compares the scroll bar's pixels with those
 * of a plain QScrollBar given the same state, after each of several changes that build on one
 * another.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QToolBar>
#include <filesystem>
#include <functional>

#include <QImage>

#include "charting/BotLine.h"
#include "charting/ChartMessages.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Resources.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

// The host's strings give the buttons their tips ("prompt\ntip").
std::shared_ptr<ResourceModule> HostStrings() {
    std::string error;
    // The doubled backslash leaves a backslash and an n in the resource text, which the parser
    // turns into the line break between prompt and tip.
    auto m = ResourceModule::Parse(
        "STRINGTABLE\n32824 \"Zoom in\\nZoom In\"\n"
        "32825 \"Zoom out\\nZoom Out\"\nEND\n",
        [](std::string_view) { return std::nullopt; }, &error);
    EXPECT_TRUE(m) << error;
    return m;
}

TEST(BottomBar, ScrollBarAndZoomButtonsPlacedAtTheViewsBottom) {
    EnsureApplication();
    auto host = HostStrings();
    Resources::SetCurrent(host);
    // Runs also when an ASSERT leaves the test early, so no later test sees these strings as the
    // current module.
    const qebtest::AtScopeEnd undoSetCurrent([&] { Resources::SetCurrent(nullptr); });
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        ViewStub view(600, 300);
        view.setLayoutDirection(direction);
        BotLine bar(&view);
        ASSERT_TRUE(bar.CreateBar());
        ASSERT_TRUE(bar.ScrollBar() && bar.ToolBar());
        EXPECT_EQ(bar.m_BarHeight, 16);
        // The bar takes the lowest 16 rows of the view, 300 - 16 = 284, and the tool bar sits at
        // its right end. The expected rectangles are the same in both directions: a right-to-left
        // view does not mirror the bar.
        bar.PlaceBar(0, 600, 300);
        EXPECT_EQ(bar.geometry(), QRect(0, 284, 600, 16));
        EXPECT_EQ(bar.ToolBar()->geometry(), QRect(600 - bar.m_ToolWidth, 0, bar.m_ToolWidth, 16));
        EXPECT_EQ(bar.ScrollBar()->geometry(), QRect(0, 0, 600 - bar.m_ToolWidth, 16));
        // The first button is a separator; the zoom buttons carry the host's tips.
        const QList<QAction*> actions = bar.ToolBar()->actions();
        // An ASSERT, because the list is indexed below and a short one would be read past its end.
        ASSERT_GE(actions.size(), 5);
        EXPECT_TRUE(actions[0]->isSeparator());
        EXPECT_EQ(actions[1]->toolTip().toStdString(), "Zoom In");
        EXPECT_EQ(actions[2]->toolTip().toStdString(), "Zoom Out");

        bar.SetBarRange(0, 0, 500, true);
        bar.SetBarPos(0, 120, true);
        int lo = -1, hi = -1;
        bar.GetBarRange(0, &lo, &hi);
        EXPECT_EQ(lo, 0);
        EXPECT_EQ(hi, 500);
        EXPECT_EQ(bar.ScrollBar()->value(), 120);
        EXPECT_EQ(bar.ScrollBar()->layoutDirection(), Qt::LeftToRight); // as time runs
        bar.SetBarRange(1, 7, 8, true);                                 // only bar 0 exists
        bar.GetBarRange(0, &lo, &hi);
        EXPECT_EQ(hi, 500);
        // Scrolling reaches the view as its own horizontal scroll.
        bar.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(view.counts[WM_HSCROLL], 1);

        view.show();
        PumpPending();
        std::filesystem::create_directories("charting-png");
        GrabToPng(&view, direction == Qt::RightToLeft ? "charting-png/bottom-bar-ar.png"
                                                      : "charting-png/bottom-bar-en.png");
    }
}

// The bar keeps its last picture between repaints: each change that shows must draw it again,
// pixel for pixel as a bar of the same state draws itself.
TEST(BottomBar, ScrollBarPictureDrawnAgainWhenItsStateChanges) {
    EnsureApplication();
    ViewStub view(600, 300);
    BotLine bar(&view);
    ASSERT_TRUE(bar.CreateBar());
    QScrollBar* shown = bar.ScrollBar();
    ASSERT_TRUE(shown);
    bar.PlaceBar(0, 600, 300);
    bar.SetBarRange(0, 0, 500, true);
    // The reference has no kept picture, so it draws from its present state each time.
    QScrollBar plain(Qt::Horizontal);
    const auto picture = [](QScrollBar* b) {
        QImage image(b->size(), QImage::Format_RGB32);
        // A new QImage holds undefined pixels. The fill makes spots the scroll bar leaves
        // unpainted equal in both pictures.
        image.fill(Qt::magenta);
        b->render(&image);
        return image;
    };
    const auto same = [&](const char* step) {
        SCOPED_TRACE(step);
        // Everything that affects the look has to be copied here, or the two differ for a reason
        // unrelated to the kept picture. The range goes before the value, since Qt clamps a value
        // to the range: in the default 0 to 99, a position of 250 would become 99.
        plain.setLayoutDirection(shown->layoutDirection());
        plain.resize(shown->size());
        plain.setRange(shown->minimum(), shown->maximum());
        plain.setPageStep(shown->pageStep());
        plain.setValue(shown->value());
        plain.setEnabled(shown->isEnabled());
        plain.setPalette(shown->palette());
        const QImage expected = picture(&plain);
        EXPECT_EQ(picture(shown), expected);
        // The first call may draw anew; the second finds nothing changed and must give the same
        // pixels from the kept picture.
        EXPECT_EQ(picture(shown), expected); // the kept picture
    };
    same("first paint");
    const struct {
        const char* step;
        std::function<void()> change;
    } changes[] = {
        {"position", [&] { bar.SetBarPos(0, 250, true); }},
        {"range", [&] { bar.SetBarRange(0, 0, 5000, true); }},
        {"size", [&] { bar.PlaceBar(0, 900, 300); }},
        {"disabled", [&] { shown->setEnabled(false); }},
        {"palette",
         [&] {
             QPalette p = shown->palette();
             // The bar is still disabled from the step before. Without a colour group, setColor
             // sets the disabled colours too, so the change shows.
             p.setColor(QPalette::Button, Qt::darkGreen);
             p.setColor(QPalette::Window, Qt::yellow);
             shown->setPalette(p);
         }},
    };
    for (const auto& c : changes) {
        // Taking this picture also makes the bar keep the old state, so a change that failed to
        // discard it would show up below.
        const QImage before = picture(shown);
        c.change();
        EXPECT_NE(picture(shown), before) << c.step; // the change shows
        same(c.step);
    }
}

} // namespace
