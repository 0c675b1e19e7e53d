#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

// A header control: a row of items (text and width) side by side. A press on an item
// presses it until the button is released (a click when released on it); a press on an
// item's right edge drags that edge and changes the item's width. With drag and drop on, an
// item pressed and moved sideways is carried to the display position it is released over.
namespace platform::gui {

struct HeaderItem {
    std::string text;
    int width = 0;
};

class HeaderCtrl : public Window {
    Q_OBJECT

public:
    explicit HeaderCtrl(QWidget* parent = nullptr);

    int InsertItem(int index, const HeaderItem& item);
    bool GetItem(int index, HeaderItem& out) const;
    bool SetItem(int index, const HeaderItem& item);
    int GetItemCount() const { return int(m_items.size()); }
    bool DeleteItem(int index);
    // Item indexes in display order (left to right, or right to left in a mirrored header).
    // A set order must name every item once; inserting or deleting resets it.
    std::vector<int> GetOrderArray() const;
    bool SetOrderArray(const std::vector<int>& order);
    // In client coordinates; right-to-left headers run from the right edge.
    QRect GetItemRect(int index) const;
    // The item under the point, -1 when none.
    int HitTest(const QPoint& p) const;
    // While the left button is down on an item (not on an edge): that item, else -1.
    int PressedItem() const { return m_pressed; }
    bool IsButtonDown() const { return m_buttonDown; }
    QPoint LastMousePos() const { return m_mouse; }

    // Items carried by dragging them (the platform's HDS_DRAGDROP); off by default.
    void SetDragDrop(bool on) { m_dragDrop = on; }
    bool DragDrop() const { return m_dragDrop; }
    // The item being carried, -1 when none.
    int DraggedItem() const { return m_dragging ? m_pressed : -1; }

    std::function<void(int index)> onItemClick;
    // After an item was carried to another display position, with the new order.
    std::function<void(const std::vector<int>& order)> onOrderChanged;
    // Custom drawing at item pre-paint: the owner may change the font the item is drawn in.
    std::function<void(int index, QFont& font)> onItemPrePaint;
    std::function<void(int index, int width)> onTrack;
    // The button went up after dragging an edge (HDN_ENDTRACK), with the final width.
    std::function<void(int index, int width)> onEndTrack;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int EdgeAt(const QPoint& p) const;
    void CarryTo(int index, const QPoint& p);

    std::vector<HeaderItem> m_items;
    std::vector<int> m_order; // empty: items in index order
    int m_pressed = -1;
    bool m_dragDrop = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_tracking = -1;
    int m_trackStartX = 0;
    int m_trackStartWidth = 0;
    bool m_buttonDown = false;
    QPoint m_mouse;
};

} // namespace platform::gui
