/*
 * Checks how a PaneSpec finds its slots by name, what GetPane gives for them, and that nested
 * specs are deleted with their owner. Specs form a tree through each slot's Child pointer, so one
 * FindSlot call on the outermost spec searches the nested ones too. The tests build small trees by
 * hand and compare slot addresses, so no window is created.
 */
#include <gtest/gtest.h>

#include "workstation/views/SplitPanes.h"

namespace olbem {
namespace {

// A layout whose destruction is counted.
struct CountedSpec : PaneSpec {
    // The counter belongs to the test and must outlive the spec, because the destructor writes
    // through this pointer.
    CountedSpec(int* deletions) : PaneSpec(1, 2), deletions(deletions) {}
    ~CountedSpec() { ++*deletions; }
    int* deletions;
};

TEST(PaneSpecLookup, OuterNamesComeBeforeNestedOnesDepthFirst) {
    const ViewClass list{"PView", nullptr};
    PaneSpec layout(2, 1);
    ASSERT_EQ(layout.SetSlot(0, nullptr, "Left"), 1);
    ASSERT_EQ(layout.SetSlot(1, &list, "Right"), 1);
    // A 2 by 1 layout has slots 0 and 1, so both 2 and -1 are refused with 0.
    EXPECT_EQ(layout.SetSlot(2, &list, "Nowhere"), 0);
    EXPECT_EQ(layout.SetSlot(-1, &list, "Nowhere"), 0);
    layout.Slots[0].Child = std::make_unique<PaneSpec>(1, 2);
    layout.Slots[0].Child->SetSlot(0, &list, "Inner");
    // The nested layout repeats an outer name: the outer slot wins.
    layout.Slots[0].Child->SetSlot(1, &list, "Right");
    layout.Slots[0].Child->Slots[1].Child = std::make_unique<PaneSpec>(1, 1);
    layout.Slots[0].Child->Slots[1].Child->SetSlot(1, &list, "Deep");

    struct Case {
        const char* name;
        PaneSpec::PaneSlot* expected;
    } cases[] = {
        {"Left", &layout.Slots[0]},
        {"Right", &layout.Slots[1]},
        {"Inner", &layout.Slots[0].Child->Slots[0]},
        {"Deep", &layout.Slots[0].Child->Slots[1].Child->Slots[1]},
        {"deep", nullptr}, // exact text
        {"Missing", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(layout.FindSlot(c.name), c.expected) << c.name;
}

TEST(PaneSpecLookup, GetPaneIsNullUntilTheFrameStoresThePane) {
    PaneSpec layout(2, 1);
    layout.SetSlot(0, nullptr, "Orders");
    layout.SetSlot(1, nullptr, "Totals");
    EXPECT_EQ(layout.GetPane("Orders"), nullptr);
    EXPECT_EQ(layout.GetPane("Missing"), nullptr);
    auto* pane = reinterpret_cast<platform::gui::Window*>(&layout); // only compared
    layout.FindSlot("Totals")->Pane = pane;
    EXPECT_EQ(layout.GetPane("Totals"), pane);
    EXPECT_EQ(layout.GetPane("Orders"), nullptr);
}

TEST(PaneSpecOwnership, DeletingASpecDeletesEachNestedSpecOnce) {
    int deletions = 0;
    {
        auto layout = std::make_unique<PaneSpec>(1, 2);
        auto a = std::make_unique<CountedSpec>(&deletions);
        a->Slots[0].Child = std::make_unique<CountedSpec>(&deletions);
        a->Slots[1].Child = std::make_unique<CountedSpec>(&deletions);
        a->Slots[1].Child->Slots[0].Child = std::make_unique<CountedSpec>(&deletions);
        layout->Slots[0].Child = std::move(a);
        layout->Slots[1].Child = std::make_unique<CountedSpec>(&deletions);
    }
    // Five counted specs: a, its two children, the one under the second child, and the layout's
    // second child. The outer layout is a plain PaneSpec and adds nothing.
    EXPECT_EQ(deletions, 5);
}

} // namespace
} // namespace olbem
