/*
 * Checks pane specs as a tree: a spec has a slot for each cell of its grid, and a slot may own a
 * nested spec in Child. Names are searched from the root, first among a spec's own slots and then
 * down through the nested ones. A slot's pane stays null until it is stored there, and destroying
 * the root destroys the whole tree.
 */
#include <gtest/gtest.h>

#include "workstation/views/PaneSpec.h"

namespace olbem {
namespace {

// A spec whose destruction is counted.
struct CountedSpec : PaneSpec {
    // The nested specs are deleted through PaneSpec pointers, so the count also depends on a
    // virtual destructor in PaneSpec.
    CountedSpec(int* deletions) : PaneSpec(1, 2), deletions(deletions) {}
    ~CountedSpec() { ++*deletions; }
    int* deletions;
};

TEST(PaneSpecLookup, OuterNamesComeBeforeNestedOnesDepthFirst) {
    const ViewClass list{"PView", nullptr};
    PaneSpec spec(2, 1);
    ASSERT_EQ(spec.SetSlot(0, nullptr, "Left"), 1);
    ASSERT_EQ(spec.SetSlot(1, &list, "Right"), 1);
    // Two rows by one column give slots 0 and 1; any index outside them is refused with 0.
    EXPECT_EQ(spec.SetSlot(2, &list, "Nowhere"), 0);
    EXPECT_EQ(spec.SetSlot(-1, &list, "Nowhere"), 0);
    spec.Slots[0].Child = std::make_unique<PaneSpec>(1, 2);
    spec.Slots[0].Child->SetSlot(0, &list, "Inner");
    // The nested spec repeats an outer name: the outer slot wins.
    spec.Slots[0].Child->SetSlot(1, &list, "Right");
    spec.Slots[0].Child->Slots[1].Child = std::make_unique<PaneSpec>(1, 1);
    spec.Slots[0].Child->Slots[1].Child->SetSlot(1, &list, "Deep");

    struct Case {
        const char* name;
        PaneSpec::PaneSlot* expected;
    } cases[] = {
        {"Left", &spec.Slots[0]},
        {"Right", &spec.Slots[1]},
        {"Inner", &spec.Slots[0].Child->Slots[0]},
        {"Deep", &spec.Slots[0].Child->Slots[1].Child->Slots[1]},
        {"deep", nullptr}, // exact text
        {"Missing", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(spec.FindSlot(c.name), c.expected) << c.name;
}

TEST(PaneSpecLookup, GetPaneIsNullUntilTheFrameStoresThePane) {
    PaneSpec spec(2, 1);
    spec.SetSlot(0, nullptr, "Orders");
    spec.SetSlot(1, nullptr, "Totals");
    EXPECT_EQ(spec.GetPane("Orders"), nullptr);
    EXPECT_EQ(spec.GetPane("Missing"), nullptr);
    auto* pane = reinterpret_cast<platform::gui::Window*>(&spec); // only compared
    spec.FindSlot("Totals")->Pane = pane;
    EXPECT_EQ(spec.GetPane("Totals"), pane);
    EXPECT_EQ(spec.GetPane("Orders"), nullptr);
}

TEST(PaneSpecOwnership, DeletingASpecDeletesEachNestedSpecOnce) {
    int deletions = 0;
    {
        auto spec = std::make_unique<PaneSpec>(1, 2);
        auto a = std::make_unique<CountedSpec>(&deletions);
        a->Slots[0].Child = std::make_unique<CountedSpec>(&deletions);
        a->Slots[1].Child = std::make_unique<CountedSpec>(&deletions);
        a->Slots[1].Child->Slots[0].Child = std::make_unique<CountedSpec>(&deletions);
        spec->Slots[0].Child = std::move(a);
        spec->Slots[1].Child = std::make_unique<CountedSpec>(&deletions);
    }
    // The outer spec is a plain one and not counted. The five are a, its two children, the one
    // nested below the second child, and the spec in the outer slot 1.
    EXPECT_EQ(deletions, 5);
}

} // namespace
} // namespace olbem
