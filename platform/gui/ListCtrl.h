#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "platform/gui/DC.h"
#include "platform/gui/HeaderCtrl.h"
#include "platform/gui/Window.h"

// A report list that paints itself: fixed-height items of sub-item texts under a header of
// columns, every visible item drawn by DrawItem (owner-drawn fixed), clipped to what needs
// repainting. Columns keep an order (the header's) and widths, 0 included. Items carry texts
// per sub-item, data and LVIS_ state. Notifications arrive as the virtual operations below.
// The viewport is a Window, so timers and posted messages reach the list through it.
// Geometry: item and sub-item rectangles are in viewport coordinates; a right-to-left list
// runs its columns from the right edge.
namespace platform::gui {

constexpr std::uint32_t LVIS_FOCUSED = 0x0001;
constexpr std::uint32_t LVIS_SELECTED = 0x0002;

struct ListColumn {
    std::string text;
    int width = 60;
    std::uint32_t format = DT_LEFT; // DT_ alignment of the header and of default drawing
};

// What DrawItem receives for one item.
struct ListDrawItem {
    int item = -1;
    QRect rect;              // the whole item, viewport coordinates
    std::uint32_t state = 0; // ODS_SELECTED while the item is selected
    QRect clip;              // the part that needs painting, bounded
    QRegion region;          // the same exactly, when known (empty: all of clip)
    // Whether a part of the item (a cell) needs painting.
    bool Needs(const QRect& r) const {
        return region.isEmpty() ? r.intersects(clip) : region.intersects(r);
    }
};

class ListCtrl : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ListCtrl(QWidget* parent = nullptr);
    ~ListCtrl() override;

    // ---- columns ----
    int InsertColumn(int index, const ListColumn& column);
    int GetColumnCount() const { return int(m_columns.size()); }
    bool GetColumn(int column, ListColumn& out) const;
    // Removes the column with its sub-item texts; the order goes back to index order.
    bool DeleteColumn(int column);
    bool SetColumnText(int column, const std::string& text);
    int GetColumnWidth(int column) const;
    bool SetColumnWidth(int column, int width);
    // Column indexes in display order; a set order must name every column once.
    std::vector<int> GetColumnOrderArray() const { return m_order; }
    bool SetColumnOrderArray(const std::vector<int>& order);

    // ---- items ----
    int InsertItem(int index, const std::string& text, std::intptr_t data = 0);
    bool DeleteItem(int item);
    void DeleteAllItems();
    // Adds or removes items at the end without texts (a list the owner fills on drawing).
    void SetItemCount(int count);
    int GetItemCount() const { return int(m_items.size()); }
    bool SetItemText(int item, int subItem, const std::string& text);
    std::string GetItemText(int item, int subItem) const;
    bool SetItemData(int item, std::intptr_t data);
    std::intptr_t GetItemData(int item) const;
    // Changes the bits of `mask` to those of `state`; a change of LVIS_SELECTED on a
    // single-selection list clears the other items, and OnItemChanged reports each change.
    bool SetItemState(int item, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(int item, std::uint32_t mask) const;
    // The first selected item after `after` (-1: from the start), -1 when none.
    int GetNextSelectedItem(int after = -1) const;
    int GetSelectedCount() const;
    // Every selected item, in order.
    std::vector<int> GetSelectedItems() const;
    // A list takes several items (Ctrl+click, Shift+click, Shift+arrows, Ctrl+A) unless it is
    // made single-selection.
    void SetSingleSelection(bool single) { m_singleSelection = single; }
    bool IsSingleSelection() const { return m_singleSelection; }
    // Selects exactly `item` (none for -1), the focus and the range anchor going with it.
    void SelectOnly(int item);
    // Reorders the items by a comparison of their data (<0, 0, >0); equal items keep
    // their order. Texts and states move with their items.
    void SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare);

    // ---- geometry ----
    int GetItemHeight() const { return m_itemHeight; }
    void SetItemHeight(int height);
    int GetTopIndex() const;
    void EnsureVisible(int item);
    int GetCountPerPage() const;
    // False for an item out of range.
    bool GetItemRect(int item, QRect& out) const;
    bool GetSubItemRect(int item, int subItem, QRect& out) const;
    // The item under a viewport point, -1 when none; the sub-item is -1 right of the columns.
    int HitTest(const QPoint& p) const;
    struct HitInfo {
        int item = -1;
        int subItem = -1;
    };
    HitInfo SubItemHitTest(const QPoint& p) const;
    // The column under a viewport x whatever the row (also below the last item), -1 when none.
    int ColumnAtX(int viewportX) const;
    // Logical x (from the columns' leading edge) of a viewport x, and back.
    int LogicalX(int viewportX) const;
    QRect PhysicalRect(const QRect& logical) const;
    bool IsRightToLeft() const { return layoutDirection() == Qt::RightToLeft; }

    // ---- painting ----
    void InvalidateItem(int item);
    // A cell asked for again before the paint that shows it asks for nothing more.
    void InvalidateSubItem(int item, int subItem);
    // Paints the items that meet `clip` on `dc` now (what a paint event does).
    void PaintItems(DC& dc, const QRect& clip);
    // Paints only the cells that meet the region.
    void PaintItems(DC& dc, const QRegion& region);

    HeaderCtrl* GetHeaderCtrl() const { return m_header; }
    // Gives the list another header (a themed one); the list owns it. Its columns are copied.
    void SetHeaderCtrl(HeaderCtrl* header);
    Window* Surface() const { return m_surface; }

protected:
    // Draws one item; the base draws each sub-item's text in the column's alignment.
    virtual void DrawItem(DC& dc, const ListDrawItem& item);
    // The platform's notifications.
    virtual void OnColumnClick(int column) { (void)column; }
    virtual void OnBeginDrag(int item, const QPoint& p) {
        (void)item;
        (void)p;
    }
    virtual void OnItemChanged(int item, std::uint32_t oldState, std::uint32_t newState) {
        (void)item;
        (void)oldState;
        (void)newState;
    }
    virtual void OnClick(const QPoint& p) { (void)p; }
    virtual void OnDblClick(const QPoint& p) { (void)p; }
    // A header item was carried to another place; the list already shows the new order.
    virtual void OnColumnOrderChanged() {}
    virtual void OnHeaderEndTrack(int column, int width) {
        (void)column;
        (void)width;
    }

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    struct Item {
        std::vector<std::string> texts; // per sub-item; shorter than the columns is empty
        std::intptr_t data = 0;
        std::uint32_t state = 0;
    };
    void SyncHeader();
    void LayoutChildren();
    void UpdateScrollBars();
    // After a column came or went: the columns in their own order again, the header and the
    // scroll ranges made anew.
    void ColumnsChanged();
    int TotalWidth() const;

    std::vector<ListColumn> m_columns;
    std::vector<int> m_order;
    std::vector<Item> m_items;
    int m_itemHeight = 18;
    HeaderCtrl* m_header = nullptr;
    QWidget* m_headerHost = nullptr;
    Window* m_surface = nullptr;
    // Selects the items from the anchor to `item` (the others let go unless `keep`).
    void SelectRange(int item, bool keep);
    void MoveFocus(int item);
    // The painted region's cells no longer wait for their paint.
    void ClearPainted(const QRegion& painted);

    // Cells whose repaint was asked for and is not yet painted (item, sub-item). A change of
    // geometry repaints the whole viewport, so the marks never outlive the paint after it.
    std::vector<std::pair<int, int>> m_unpainted;
    static constexpr std::size_t kMaxUnpainted = 64;
    bool m_allUnpainted = false; // the whole viewport is asked for

    QPoint m_pressPoint;
    int m_pressItem = -1;
    bool m_dragStarted = false;
    bool m_singleSelection = false;
    int m_anchor = -1;
    int m_focus = -1;
    // A plain press on an item of a several-item selection: the others let go on release
    // unless the press became a drag of them all.
    bool m_narrowOnRelease = false;
};

} // namespace platform::gui
