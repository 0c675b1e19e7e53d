/*
 * Drives the tree control through item handles and checks what each call leaves behind. Items are
 * made with InsertItem, and the handles it returns are then used to walk, label, expand, delete
 * and hit-test; a handle of 0 stands for no item throughout. The last test goes under the control
 * to its Qt widget, to show that a text change made there is put to the owner's callback while one
 * made through SetItemText is not.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "platform/gui/TestSupport.h"
#include "platform/gui/TreeCtrl.h"

namespace platform::gui {

TEST(TreeCtrl, ItemsByHandleWithParentsChildrenAndSiblings) {
    EnsureApplication();
    TreeCtrl tree;
    HTREEITEM a = tree.InsertItem("a");
    HTREEITEM b = tree.InsertItem("b");
    // Inserted last but placed first, so the top level now reads top, a, b.
    HTREEITEM top = tree.InsertItem("top", TVI_ROOT, TreeInsert::First);
    EXPECT_EQ(tree.GetRootItem(), top);
    EXPECT_EQ(tree.GetNextSiblingItem(top), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    // The 0 after the final sibling is what ends loops such as the one in the next test.
    EXPECT_EQ(tree.GetNextSiblingItem(b), 0u);
    HTREEITEM last = tree.InsertItem("last", a);
    HTREEITEM first = tree.InsertItem("first", a, TreeInsert::First);
    EXPECT_EQ(tree.GetChildItem(a), first);
    EXPECT_EQ(tree.GetNextSiblingItem(first), last);
    EXPECT_EQ(tree.GetParentItem(last), a);
    EXPECT_EQ(tree.GetParentItem(a), 0u);
    EXPECT_EQ(tree.GetChildItem(b), 0u);
    EXPECT_EQ(tree.InsertItem("orphan", 999), 0u) << "no such parent";
    // Five are top, a, b, last and first; the refused orphan adds nothing.
    EXPECT_EQ(tree.GetCount(), 5);

    EXPECT_TRUE(tree.SetItemData(first, 42));
    EXPECT_EQ(tree.GetItemData(first), 42);
    EXPECT_EQ(tree.GetItemData(last), 0);
    EXPECT_FALSE(tree.SetItemData(999, 1));
    // Text outside ASCII has to come back byte for byte.
    EXPECT_TRUE(
        tree.SetItemText(first, "\xd8\xa7\xd9\x84\xd8\xb4\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa"));
    EXPECT_EQ(tree.GetItemText(first), "\xd8\xa7\xd9\x84\xd8\xb4\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa");
    EXPECT_FALSE(tree.IsExpanded(a));
    EXPECT_TRUE(tree.Expand(a));
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_TRUE(tree.Expand(a, false));
    EXPECT_FALSE(tree.IsExpanded(a));

    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetRootItem(), 0u);
    EXPECT_EQ(tree.GetItemText(a), "");
    // A handle kept from before the clearing must not come to name a new item.
    HTREEITEM again = tree.InsertItem("again");
    EXPECT_NE(again, a) << "handles are never reused";
}

TEST(TreeCtrl, SortedInsertionDeletionImagesAndLabels) {
    EnsureApplication();
    TreeCtrl tree;
    tree.resize(300, 200);
    // Plain byte order would put Mango and Zebra ahead of apple, so the order expected below also
    // shows that case is ignored.
    for (const char* t : {"Mango", "apple", "Zebra", "banana"})
        tree.InsertItem(t, TVI_ROOT, TreeInsert::Sort);
    std::vector<std::string> order;
    for (HTREEITEM h = tree.GetRootItem(); h; h = tree.GetNextSiblingItem(h))
        order.push_back(tree.GetItemText(h));
    EXPECT_EQ(order, (std::vector<std::string>{"apple", "banana", "Mango", "Zebra"}));

    // Deleting an item takes everything below it, handles included.
    HTREEITEM top = tree.GetRootItem();
    HTREEITEM child = tree.InsertItem("child", top);
    tree.InsertItem("grandchild", child);
    // The drop target sits inside the branch about to be deleted, so the deletion has to clear it
    // too.
    tree.SelectDropTarget(child);
    EXPECT_EQ(tree.GetCount(), 6);
    EXPECT_TRUE(tree.DeleteItem(top));
    // Six were four sorted items, child and grandchild; removing apple with its two descendants
    // leaves three.
    EXPECT_EQ(tree.GetCount(), 3);
    EXPECT_EQ(tree.GetItemText(child), "");
    EXPECT_EQ(tree.GetDropHilightItem(), 0u);

    QPixmap red(32, 32);
    red.fill(Qt::red);
    EXPECT_EQ(tree.AddImage(QIcon(red)), 0);
    // An empty icon is refused with -1 instead of taking an index.
    EXPECT_EQ(tree.AddImage(QIcon()), -1);
    // With apple gone the first root item is banana.
    HTREEITEM b = tree.GetRootItem();
    EXPECT_TRUE(tree.SetItemImage(b, 0, 0));
    int image = -1, selected = -1;
    EXPECT_TRUE(tree.GetItemImage(b, image, selected));
    EXPECT_EQ(image, 0);

    // The label is the image and the text, not the rest of the row.
    tree.show();
    PumpPending();
    const QRect label = tree.GetLabelRect(b);
    ASSERT_FALSE(label.isEmpty());
    EXPECT_EQ(tree.HitTestLabel(label.center()), b);
    // Forty pixels right of the label is still b's row: HitTest finds the item there, HitTestLabel
    // does not.
    EXPECT_EQ(tree.HitTestLabel(QPoint(label.right() + 40, label.center().y())), 0u);
    EXPECT_EQ(tree.HitTest(QPoint(label.right() + 40, label.center().y())), b);

    tree.SelectDropTarget(b);
    EXPECT_EQ(tree.GetDropHilightItem(), b);
    tree.SelectDropTarget(0);
    EXPECT_EQ(tree.GetDropHilightItem(), 0u);
}

TEST(TreeCtrl, TheOwnerDecidesALabelEdit) {
    EnsureApplication();
    TreeCtrl tree;
    tree.SetLabelEditing(true);
    HTREEITEM item = tree.InsertItem("old");
    std::vector<std::string> asked;
    // Returning false rejects the new text. Every text offered is kept in asked, so its size also
    // tells whether the callback ran at all.
    tree.onEndLabelEdit = [&](HTREEITEM, const std::string& text) {
        asked.push_back(text);
        return text != "a:b";
    };
    // What the editor does when it closes: the item's text changes under the tree.
    auto commit = [&](const char* text) {
        // Writing to the Qt item directly goes round SetItemText, which is how the tree can tell
        // an edit from a change by the program.
        tree.Widget()->topLevelItem(0)->setText(0, QString::fromUtf8(text));
    };
    commit("a:b");
    EXPECT_EQ(tree.GetItemText(item), "old");
    commit("new");
    EXPECT_EQ(tree.GetItemText(item), "new");
    EXPECT_EQ(asked, (std::vector<std::string>{"a:b", "new"}));
    // Set by the program: not an edit.
    tree.SetItemText(item, "set");
    EXPECT_EQ(asked.size(), 2u);
}

} // namespace platform::gui
