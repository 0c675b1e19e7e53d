#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <QImage>

#include "platform/gui/Window.h"

class QTreeWidget;
class QTreeWidgetItem;

// The tree control: items with a text and a data word, found by handle (non-zero while the
// item lives, never reused); a parent, a first child and a next sibling each; inserted first
// or last under their parent; expanded and collapsed.
namespace platform::gui {

using HTREEITEM = std::uintptr_t;
inline constexpr HTREEITEM TVI_ROOT = 0;

enum class TreeInsert { First, Last };

class TreeCtrl : public Window {
    Q_OBJECT

public:
    explicit TreeCtrl(QWidget* parent = nullptr);
    ~TreeCtrl() override;

    // 0 when the parent is not an item of this tree.
    HTREEITEM InsertItem(const std::string& text, HTREEITEM parent = TVI_ROOT,
                         TreeInsert where = TreeInsert::Last);
    HTREEITEM GetRootItem() const { return GetChildItem(TVI_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
    HTREEITEM GetParentItem(HTREEITEM item) const;
    int GetCount() const { return int(m_items.size()); }
    std::string GetItemText(HTREEITEM item) const;
    bool SetItemText(HTREEITEM item, const std::string& text);
    std::intptr_t GetItemData(HTREEITEM item) const;
    bool SetItemData(HTREEITEM item, std::intptr_t data);
    bool Expand(HTREEITEM item, bool expand = true);
    bool IsExpanded(HTREEITEM item) const;
    void DeleteAllItems();

    // A double click: the item and whether its label was hit. Answer true when handled; else
    // the item expands or collapses.
    std::function<bool(HTREEITEM item, bool onLabel)> onDoubleClick;

    QTreeWidget* Widget() const { return m_tree; }
    // The item's picture; false for an unknown item.
    bool SetItemImage(HTREEITEM item, const QImage& image);
    // The item at a point of the widget's viewport; 0 for none.
    HTREEITEM HitTest(const QPoint& viewportPoint) const;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QTreeWidgetItem* Item(HTREEITEM h) const;

    QTreeWidget* m_tree = nullptr;
    std::map<HTREEITEM, QTreeWidgetItem*> m_items;
    std::map<const QTreeWidgetItem*, HTREEITEM> m_handles;
    std::map<HTREEITEM, std::intptr_t> m_data;
    HTREEITEM m_next = 1;
};

} // namespace platform::gui
