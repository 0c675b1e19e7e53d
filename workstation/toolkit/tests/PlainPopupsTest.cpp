/*
 * Opens a popup in three ways over one owner window, from a title bar's context menu, a tracked
 * menu and a shown menu, and hands the three openers to a shared probe with the layout direction
 * the popups must have. The suite runs once for English and once for Arabic. The fixture switches
 * the resource language before a test builds its window, because the window takes its direction at
 * that point, and puts the shared settings back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "platform/gui/tests/PopupProbe.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/Title.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace platform::gui;
using namespace platform::gui::testing;

namespace olbem {
namespace {

class PlainPopups : public ::testing::TestWithParam<platform::Language> {
protected:
    static void SetUpTestSuite() { test::SetUpThemedWindows(); }
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
        // As the program runs: only the windows take the language's direction.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        // The setter returns the tracker it replaces, kept here so that TearDown can put it back.
        previousTracker = SetPopupTracker(nullptr);
        SetPopupPresenter(nullptr);
    }
    // The tracker and the language are process-wide, so a test run later would otherwise inherit
    // Arabic resources and no tracker.
    void TearDown() override {
        SetPopupTracker(previousTracker);
        std::string error;
        SwitchResourceLanguage(platform::Language::English, &error);
    }
    PopupTrackFn previousTracker;
};

TEST_P(PlainPopups, TakeTheirOwnersDirection) {
    const bool arabic = IsArabic(GetParam());
    const Qt::LayoutDirection dir = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    const std::string tag = arabic ? "ar" : "en";
    Window owner; // a top-level window made in the language
    owner.resize(300, 200);
    ASSERT_EQ(owner.layoutDirection(), dir);
    Title title;
    ASSERT_TRUE(title.Create("Caption", QRect(0, 0, 300, 30), &owner, 1));
    owner.show();
    PumpPending();
    const QPoint at = owner.mapToGlobal(QPoint(40, 40));

    Menu menu;
    menu.AppendMenu(0, 101, "Open");
    auto sub = std::make_shared<Menu>();
    sub->AppendMenu(0, 102, "Inner");
    menu.AppendPopup("More", sub);
    menu.AppendSeparator();
    menu.AppendMenu(0, 103, "Close all windows");

    // The lambdas capture by reference and run inside the probe, so the menu, title, owner and
    // point must stay alive until it returns.
    const std::vector<PopupMaker> makers = {
        {"title-context",
         [&] {
             // The event carries the same point twice, in the title's coordinates and in screen
             // coordinates.
             QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(10, 10),
                                 title.mapToGlobal(QPoint(10, 10)));
             QApplication::sendEvent(&title, &e);
         }},
        {"tracked", [&] { TrackPopupReturnCmd(menu, at, &owner, true); }},
        {"shown", [&] { ShowPopupMenu(menu, at, 0, &owner); }},
    };
    ExpectPlainPopups(makers, dir, [&](const std::string& name) {
        return test::ShotPath("plain-popup-" + name + "-" + tag);
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, PlainPopups, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

} // namespace
} // namespace olbem
