#include <gtest/gtest.h>

#include <QAction>
#include <QScrollBar>
#include <QToolBar>
#include <filesystem>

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
    const qebtest::AtScopeEnd undoSetCurrent([&] { Resources::SetCurrent(nullptr); });
    for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction);
        ViewStub view(600, 300);
        view.setLayoutDirection(direction);
        BotLine bar(&view);
        ASSERT_TRUE(bar.CreateBar());
        ASSERT_TRUE(bar.ScrollBar() && bar.ToolBar());
        EXPECT_EQ(bar.m_BarHeight, 16);
        bar.PlaceBar(0, 600, 300);
        EXPECT_EQ(bar.geometry(), QRect(0, 284, 600, 16));
        EXPECT_EQ(bar.ToolBar()->geometry(), QRect(600 - bar.m_ToolWidth, 0, bar.m_ToolWidth, 16));
        EXPECT_EQ(bar.ScrollBar()->geometry(), QRect(0, 0, 600 - bar.m_ToolWidth, 16));
        // The first button is a separator; the zoom buttons carry the host's tips.
        const QList<QAction*> actions = bar.ToolBar()->actions();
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

} // namespace
