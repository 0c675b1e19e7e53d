/*
 * Drives the option list with synthetic clicks. A click on the list opens a modal group with one
 * box per item; a click on a box closes the group, makes that item current and reports the
 * property id and the item's value to the owner, which collects the pairs. The list's click does
 * not return while the group is open, so the steps inside are queued before it.
 */
#include "workstation/toolkit/OptionControls.h"
#include "platform/core/tests/Languages.h"

#include <utility>
#include <vector>

#include <QTimer>

#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

using Receiver = test::PickerValueReceiver;

void Click(QWidget* w) {
    test::ClickAt(w, QPoint(5, 5));
}

// Opens the list's group, lets `inside` act on it while its loop runs, and waits for the
// messages that follow.
void WithOpenGroup(OptionList& list, const std::function<void(OptionGroup&)>& inside) {
    // `inside` has to end the group, by clicking a box or with EndModal(), or the click below
    // never returns.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(list.OpenGroup(), nullptr);
        inside(*list.OpenGroup());
    });
    Click(&list);
    platform::gui::PumpPending();
}

class OptionListChoice : public ::testing::TestWithParam<platform::Language> {};

TEST_P(OptionListChoice, ReportsThePropertyAndValueAndPutsTheCurrentOnTop) {
    test::SetUpThemedWindows();
    Receiver owner;
    owner.setLayoutDirection(IsArabic(GetParam()) ? Qt::RightToLeft : Qt::LeftToRight);
    owner.resize(200, 120);
    OptionList list(&owner);
    list.setGeometry(30, 60, 120, 24);
    list.SetPropertyId(35);
    const bool arabic = IsArabic(GetParam());
    list.AddItem(arabic ? "أ" : "a", 10, false);
    list.AddItem(arabic ? "ب" : "b", 20, false);
    list.AddItem(arabic ? "ج" : "c", 30, false);
    owner.show();
    EXPECT_EQ(list.CurrentIndex(), 0); // the first becomes current
    WithOpenGroup(list, [&](OptionGroup& g) {
        ASSERT_EQ(g.Boxes().size(), 3u);
        // Three rows of 24, the height of the list itself.
        EXPECT_EQ(g.height(), 72);
        EXPECT_EQ(g.Boxes()[0]->y(), 0);
        platform::gui::GrabToPng(&g, test::ShotPath(arabic ? "OptionGroup_ar" : "OptionGroup_en"));
        Click(g.Boxes()[2]);
    });
    EXPECT_EQ(list.OpenGroup(), nullptr);
    EXPECT_EQ(list.CurrentIndex(), 2);
    // Just one report: property 35 with the value 30 of the third item, not its index.
    EXPECT_EQ(owner.values, (std::vector<std::pair<WPARAM, LPARAM>>{{35, 30}}));
    platform::gui::GrabToPng(&owner, test::ShotPath(arabic ? "OptionList_ar" : "OptionList_en"));
    // Reopened: the current item on top, the others after it in the order they were added.
    WithOpenGroup(list, [&](OptionGroup& g) {
        // Boxes() keeps the order in which the items were added; only the places change.
        EXPECT_EQ(g.Boxes()[2]->y(), 0);
        EXPECT_EQ(g.Boxes()[0]->y(), 24);
        EXPECT_EQ(g.Boxes()[1]->y(), 48);
        // Closes the group without a choice.
        g.EndModal();
    });
}

INSTANTIATE_TEST_SUITE_P(Languages, OptionListChoice, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             // Becomes part of the test's name, where only letters, digits and
                             // underscores are allowed.
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

TEST(OptionListChoice, PropertyZeroOnlyUpdatesItsDisplayAndAnEmptyListOpensEmpty) {
    test::SetUpThemedWindows();
    Receiver owner;
    OptionList list(&owner);
    list.setGeometry(0, 0, 100, 24);
    list.AddItem("x", 1, false);
    list.AddItem("y", 2, true);
    // The last argument of AddItem makes the new item current, in place of the first.
    EXPECT_EQ(list.CurrentIndex(), 1);
    owner.show();
    WithOpenGroup(list, [&](OptionGroup& g) { Click(g.Boxes()[0]); });
    EXPECT_EQ(list.CurrentIndex(), 0);
    // With no property id set there is nothing to report, though the choice itself took effect.
    EXPECT_TRUE(owner.values.empty());

    OptionList empty(&owner);
    empty.setGeometry(0, 30, 100, 24);
    empty.show();
    EXPECT_EQ(empty.CurrentName(), "");
    WithOpenGroup(empty, [&](OptionGroup& g) {
        EXPECT_TRUE(g.Boxes().empty());
        // Without boxes to add up, the group still gets a height of its own.
        EXPECT_EQ(g.height(), 30);
        g.EndModal();
    });
}

} // namespace
