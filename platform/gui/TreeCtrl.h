#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QIcon>

#include <QImage>

#include "platform/gui/Window.h"

class QTreeWidget;
class QTreeWidgetItem;

// The tree control: items with a text and a data word, found by handle (non-zero while the
// item lives, never reused); a parent, a first child and a next sibling each; inserted first
// or last under their parent, or in text order among its children; expanded and collapsed.
// Items show an image of the tree's image list (16 x 16), take label edits that the owner may
// refuse, and one of them can carry the drop highlight while something is dragged over it.
namespace platform::gui {

using HTREEITEM = std::uintptr_t;
inline constexpr HTREEITEM TVI_ROOT = 0;

enum class TreeInsert { First, Last, Sort };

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
    // The item and every item below it.
    bool DeleteItem(HTREEITEM item);
    HTREEITEM GetSelectedItem() const;
    bool SelectItem(HTREEITEM item);

    // ---- images ----
    // Appends an image scaled to 16 x 16 (its alpha the mask); its index, or -1 for a null
    // image.
    int AddImage(const QIcon& icon);
    int GetImageCount() const { return int(m_images.size()); }
    // The normal and the selected image by index (-1: none).
    bool SetItemImage(HTREEITEM item, int image, int selectedImage);
    bool GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;

    // ---- label editing ----
    void SetLabelEditing(bool on) { m_labelEditing = on; }
    bool EditLabel(HTREEITEM item);
    // The end of an edit with the new text; false refuses it (the old text stays).
    std::function<bool(HTREEITEM item, const std::string& text)> onEndLabelEdit;
    // What the end of an edit of that text does, without the editor (also what the editor
    // runs): true when the text was taken.
    bool EndLabelEdit(HTREEITEM item, const std::string& text);

    // ---- dragging ----
    // The drop highlight on one item (0: none).
    void SelectDropTarget(HTREEITEM item);
    HTREEITEM GetDropHilightItem() const { return m_dropHighlight; }
    // A press on an item moved past the drag distance, with the item.
    std::function<void(HTREEITEM item)> onBeginDrag;
    // The item whose label (image and text) is under a viewport point; 0 elsewhere (the
    // indentation and the row right of the text included).
    HTREEITEM HitTestLabel(const QPoint& viewportPoint) const;
    QRect GetLabelRect(HTREEITEM item) const;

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
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QTreeWidgetItem* Item(HTREEITEM h) const;

    QTreeWidget* m_tree = nullptr;
    std::map<HTREEITEM, QTreeWidgetItem*> m_items;
    std::map<const QTreeWidgetItem*, HTREEITEM> m_handles;
    std::map<HTREEITEM, std::intptr_t> m_data;
    HTREEITEM m_next = 1;
    std::vector<QIcon> m_images;
    std::map<HTREEITEM, std::pair<int, int>> m_itemImages;
    HTREEITEM m_dropHighlight = 0;
    bool m_labelEditing = false;
    bool m_inEdit = false;
    QPoint m_pressPoint;
    HTREEITEM m_pressItem = 0;
    void Forget(QTreeWidgetItem* item);
    void ShowImage(HTREEITEM item);
};

} // namespace platform::gui
