#include <gtest/gtest.h>

#include "platform/gui/TestSupport.h"
#include "platform/gui/TreeCtrl.h"

namespace platform::gui {

TEST(TreeCtrl, ItemsByHandleWithParentsChildrenAndSiblings) {
    EnsureApplication();
    TreeCtrl tree;
    HTREEITEM a = tree.InsertItem("a");
    HTREEITEM b = tree.InsertItem("b");
    HTREEITEM top = tree.InsertItem("top", TVI_ROOT, TreeInsert::First);
    EXPECT_EQ(tree.GetRootItem(), top);
    EXPECT_EQ(tree.GetNextSiblingItem(top), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetNextSiblingItem(b), 0u);
    HTREEITEM last = tree.InsertItem("last", a);
    HTREEITEM first = tree.InsertItem("first", a, TreeInsert::First);
    EXPECT_EQ(tree.GetChildItem(a), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), last);
    EXPECT_EQ(tree.GetParentItem(last), a);
    EXPECT_EQ(tree.GetParentItem(a), 0u);
    EXPECT_EQ(tree.GetChildItem(b), 0u);
    EXPECT_EQ(tree.InsertItem("orphan", 999), 0u) << "no such parent";
    EXPECT_EQ(tree.GetCount(), 5);

    EXPECT_TRUE(tree.SetItemData(first, 42));
    EXPECT_EQ(tree.GetItemData(first), 42);
    EXPECT_EQ(tree.GetItemData(last), 0);
    EXPECT_FALSE(tree.SetItemData(999, 1));
    EXPECT_TRUE(tree.SetItemText(first, "\xd8\xa7\xd9\x84\xd8\xb4\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa"));
    EXPECT_EQ(tree.GetItemText(first), "\xd8\xa7\xd9\x84\xd8\xb4\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa");
    EXPECT_FALSE(tree.IsExpanded(a));
    EXPECT_TRUE(tree.Expand(a));
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_TRUE(tree.Expand(a, false));
    EXPECT_FALSE(tree.IsExpanded(a));

    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), 0u);
    EXPECT_EQ(tree.GetItemText(a), "");
    HTREEITEM again = tree.InsertItem("again");
    EXPECT_NE(again, a) << "handles are never reused";
}

} // namespace platform::gui
