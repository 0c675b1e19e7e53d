/*
 * Wraps a QTreeWidget so that callers work with numeric handles instead of item pointers.
 * InsertItem hands out a handle and enters it in m_items and m_handles, which mirror each other;
 * lookups go through these maps, so a handle dropped from them finds nothing. Changing an item
 * from code raises the same itemChanged signal as a user's edit, so m_inEdit keeps text set by
 * code out of the edit handler. A user's edit is rolled back first and stored again only if the
 * owner accepts it in EndLabelEdit. The viewport's mouse events pass through eventFilter, which
 * detects the start of a drag.
 */
#include "platform/gui/TreeCtrl.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTreeWidget>

namespace platform::gui {

namespace {
// The text an item had before an edit began: a refused edit goes back to it.
constexpr int kCommittedRole = Qt::UserRole + 7;
constexpr int kImageSize = 16;
} // namespace

TreeCtrl::TreeCtrl(QWidget* parent) : Window(parent) {
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setExpandsOnDoubleClick(false);
    setFocusProxy(m_tree);
    // Qt's own expanding is switched off above, so this handler decides: the item toggles only
    // when no callback is set or the callback answers false. A callback that deletes the item must
    // answer true, since the item is used again after a false.
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it, int) {
        auto h = m_handles.find(it);
        if (h == m_handles.end())
            return;
        QPoint at = m_tree->viewport()->mapFromGlobal(QCursor::pos());
        QRect label = m_tree->visualItemRect(it);
        // The signal carries no position, so the cursor's present one is used. The rectangle spans
        // the row beyond the text, wider than GetLabelRect; a cursor outside the viewport counts
        // as on the label.
        bool onLabel = label.contains(at) || !m_tree->viewport()->rect().contains(at);
        if (onDoubleClick && onDoubleClick(h->second, onLabel))
            return;
        it->setExpanded(!it->isExpanded());
    });
    m_tree->setIconSize(QSize(kImageSize, kImageSize));
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->viewport()->installEventFilter(this);
    // Runs when the editor commits, but also for icon or colour changes, which the comparison with
    // the committed text filters out. If "a" is edited to "b", the item goes back to "a", then
    // EndLabelEdit offers "b" to the owner and SetItemText stores it on acceptance.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* it, int) {
        if (m_inEdit)
            return;
        const QString was = it->data(0, kCommittedRole).toString();
        if (it->text(0) == was)
            return;
        auto h = m_handles.find(it);
        const std::string text = it->text(0).toStdString();
        m_inEdit = true;
        it->setText(0, was); // taken again below only when the owner accepts it
        m_inEdit = false;
        if (h != m_handles.end())
            EndLabelEdit(h->second, text);
    });
}

TreeCtrl::~TreeCtrl() = default;

void TreeCtrl::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    m_tree->setGeometry(rect());
}

// TVI_ROOT is 0 and handles start at 1, so the root finds nothing here; methods that accept it
// must treat it apart.
QTreeWidgetItem* TreeCtrl::Item(HTREEITEM h) const {
    auto it = m_items.find(h);
    return it == m_items.end() ? nullptr : it->second;
}

// Raises itemChanged too, but the text still equals the committed one, so the edit handler
// returns. The index pair in m_itemImages is left alone.
bool TreeCtrl::SetItemImage(HTREEITEM item, const QImage& image) {
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    it->setIcon(0, QIcon(QPixmap::fromImage(image)));
    return true;
}

// A failed lookup also returns 0, the value of TVI_ROOT, so passing such a result on inserts at
// the top level; another unknown handle is refused.
HTREEITEM TreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, TreeInsert where) {
    QTreeWidgetItem* p = parent == TVI_ROOT ? nullptr : Item(parent);
    if (parent != TVI_ROOT && !p)
        return 0;
    m_inEdit = true;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    item->setData(0, kCommittedRole, item->text(0));
    const int count = p ? p->childCount() : m_tree->topLevelItemCount();
    int at = where == TreeInsert::First ? 0 : count;
    if (where == TreeInsert::Sort) {
        // Before the first sibling whose text sorts after it: equal texts keep their order.
        at = 0;
        // Relies on the siblings being in this order already. For "pear" among "Apple", "Pear" and
        // "Zebra" the first two compare as <= 0, so the loop stops at 2, after the equal text.
        while (at < count &&
               QString::compare((p ? p->child(at) : m_tree->topLevelItem(at))->text(0),
                                item->text(0), Qt::CaseInsensitive) <= 0)
            ++at;
    }
    if (p)
        p->insertChild(at, item);
    else
        m_tree->insertTopLevelItem(at, item);
    // Items get the editable flag only here, so label editing has to be switched on before they
    // are inserted. The item is already in the tree, so the flag change raises itemChanged;
    // m_inEdit must still be set.
    if (m_labelEditing)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_inEdit = false;
    // The counter is not reset, even by DeleteAllItems, so an old handle cannot find a newer item.
    HTREEITEM h = m_next++;
    m_items[h] = item;
    m_handles[item] = h;
    return h;
}

// A walk down the tree must stop at a result of 0: passed back in, 0 means the root and gives the
// first top-level item again.
HTREEITEM TreeCtrl::GetChildItem(HTREEITEM item) const {
    QTreeWidgetItem* c = nullptr;
    if (item == TVI_ROOT)
        c = m_tree->topLevelItemCount() ? m_tree->topLevelItem(0) : nullptr;
    else if (QTreeWidgetItem* p = Item(item); p && p->childCount())
        c = p->child(0);
    auto h = c ? m_handles.find(c) : m_handles.end();
    return h == m_handles.end() ? 0 : h->second;
}

HTREEITEM TreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    QTreeWidgetItem* i = Item(item);
    if (!i)
        return 0;
    QTreeWidgetItem* next = nullptr;
    // Qt gives top-level items no parent, so their siblings are read from the tree widget itself.
    if (QTreeWidgetItem* p = i->parent()) {
        int at = p->indexOfChild(i);
        next = at + 1 < p->childCount() ? p->child(at + 1) : nullptr;
    } else {
        int at = m_tree->indexOfTopLevelItem(i);
        next = at + 1 < m_tree->topLevelItemCount() ? m_tree->topLevelItem(at + 1) : nullptr;
    }
    auto h = next ? m_handles.find(next) : m_handles.end();
    return h == m_handles.end() ? 0 : h->second;
}

HTREEITEM TreeCtrl::GetParentItem(HTREEITEM item) const {
    QTreeWidgetItem* i = Item(item);
    if (!i || !i->parent())
        return 0;
    auto h = m_handles.find(i->parent());
    return h == m_handles.end() ? 0 : h->second;
}

std::string TreeCtrl::GetItemText(HTREEITEM item) const {
    QTreeWidgetItem* i = Item(item);
    return i ? i->text(0).toStdString() : std::string();
}

bool TreeCtrl::SetItemText(HTREEITEM item, const std::string& text) {
    QTreeWidgetItem* i = Item(item);
    if (!i)
        return false;
    m_inEdit = true;
    i->setText(0, QString::fromStdString(text));
    // The committed text must follow the shown one, or the next change to the item would be taken
    // for a user's edit.
    i->setData(0, kCommittedRole, i->text(0));
    m_inEdit = false;
    return true;
}

std::intptr_t TreeCtrl::GetItemData(HTREEITEM item) const {
    auto it = m_data.find(item);
    return it == m_data.end() ? 0 : it->second;
}

bool TreeCtrl::SetItemData(HTREEITEM item, std::intptr_t data) {
    if (!Item(item))
        return false;
    m_data[item] = data;
    return true;
}

bool TreeCtrl::Expand(HTREEITEM item, bool expand) {
    QTreeWidgetItem* i = Item(item);
    if (!i)
        return false;
    i->setExpanded(expand);
    return true;
}

bool TreeCtrl::IsExpanded(HTREEITEM item) const {
    QTreeWidgetItem* i = Item(item);
    return i && i->isExpanded();
}

// The image list stays, so indices from AddImage remain valid.
void TreeCtrl::DeleteAllItems() {
    m_tree->clear();
    m_items.clear();
    m_handles.clear();
    m_data.clear();
    m_itemImages.clear();
    m_dropHighlight = 0;
}

// Removes a whole subtree from the maps, children first, and leaves the tree itself alone. The
// items must still be alive, because their children are walked.
void TreeCtrl::Forget(QTreeWidgetItem* item) {
    for (int i = 0; i < item->childCount(); ++i)
        Forget(item->child(i));
    auto h = m_handles.find(item);
    if (h == m_handles.end())
        return;
    m_items.erase(h->second);
    m_data.erase(h->second);
    m_itemImages.erase(h->second);
    if (m_dropHighlight == h->second)
        m_dropHighlight = 0;
    m_handles.erase(h);
}

bool TreeCtrl::DeleteItem(HTREEITEM item) {
    QTreeWidgetItem* i = Item(item);
    if (!i)
        return false;
    // Must come before the delete, which destroys the children as well: entries left in m_items
    // would point at freed items.
    Forget(i);
    delete i;
    return true;
}

HTREEITEM TreeCtrl::GetSelectedItem() const {
    QTreeWidgetItem* i = m_tree->currentItem();
    if (!i || !i->isSelected())
        return 0;
    auto h = m_handles.find(i);
    return h == m_handles.end() ? 0 : h->second;
}

// Handle 0 is accepted and clears the current item; another unknown handle changes nothing.
bool TreeCtrl::SelectItem(HTREEITEM item) {
    QTreeWidgetItem* i = Item(item);
    if (item != 0 && !i)
        return false;
    m_tree->setCurrentItem(i);
    if (i)
        i->setSelected(true);
    return true;
}

int TreeCtrl::AddImage(const QIcon& icon) {
    if (icon.isNull())
        return -1;
    m_images.push_back(QIcon(icon.pixmap(kImageSize, kImageSize)));
    return int(m_images.size()) - 1;
}

// Builds the icon from the stored pair, skipping an index outside the list. With two images, {1,
// -1} sets just the normal picture, while {-1, -1} clears the icon.
void TreeCtrl::ShowImage(HTREEITEM item) {
    QTreeWidgetItem* i = Item(item);
    auto it = m_itemImages.find(item);
    if (!i || it == m_itemImages.end())
        return;
    auto valid = [this](int n) { return n >= 0 && n < int(m_images.size()); };
    QIcon icon;
    if (valid(it->second.first))
        icon.addPixmap(m_images[std::size_t(it->second.first)].pixmap(kImageSize, kImageSize),
                       QIcon::Normal);
    if (valid(it->second.second))
        icon.addPixmap(m_images[std::size_t(it->second.second)].pixmap(kImageSize, kImageSize),
                       QIcon::Selected);
    m_inEdit = true;
    i->setIcon(0, icon);
    m_inEdit = false;
}

bool TreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    if (!Item(item))
        return false;
    // Kept even when out of range. An image added later appears only after another call, as
    // AddImage refreshes no item.
    m_itemImages[item] = {image, selectedImage};
    ShowImage(item);
    return true;
}

bool TreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    auto it = m_itemImages.find(item);
    if (it == m_itemImages.end())
        return false;
    image = it->second.first;
    selectedImage = it->second.second;
    return true;
}

bool TreeCtrl::EditLabel(HTREEITEM item) {
    QTreeWidgetItem* i = Item(item);
    if (!i || !m_labelEditing)
        return false;
    m_tree->editItem(i, 0);
    return true;
}

bool TreeCtrl::EndLabelEdit(HTREEITEM item, const std::string& text) {
    if (!Item(item) || !onEndLabelEdit || !onEndLabelEdit(item, text))
        return false;
    // SetItemText looks the handle up again, so the result is false if the owner deleted the item
    // in the callback.
    return SetItemText(item, text);
}

// Restores the old item before colouring the new one; the empty variants bring back its default
// colours. An unknown handle just removes the highlight.
void TreeCtrl::SelectDropTarget(HTREEITEM item) {
    if (QTreeWidgetItem* old = Item(m_dropHighlight)) {
        m_inEdit = true;
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
        m_inEdit = false;
    }
    m_dropHighlight = Item(item) ? item : 0;
    if (QTreeWidgetItem* now = Item(m_dropHighlight)) {
        m_inEdit = true;
        now->setData(0, Qt::BackgroundRole, m_tree->palette().brush(QPalette::Highlight));
        now->setData(0, Qt::ForegroundRole, m_tree->palette().brush(QPalette::HighlightedText));
        m_inEdit = false;
    }
}

QRect TreeCtrl::GetLabelRect(HTREEITEM item) const {
    QTreeWidgetItem* i = Item(item);
    if (!i)
        return {};
    const QRect row = m_tree->visualItemRect(i);
    if (row.isEmpty())
        return {};
    // The image, a gap and the text; the rest of the row is not the label.
    const int image = i->icon(0).isNull() ? 0 : kImageSize + 4;
    // With an icon and a text 50 pixels wide this gives 20 + 50 + 6 = 76, cut to the row's width
    // if that is smaller.
    const int width = image + m_tree->fontMetrics().horizontalAdvance(i->text(0)) + 6;
    QRect label(row.left(), row.top(), std::min(width, row.width()), row.height());
    if (m_tree->layoutDirection() == Qt::RightToLeft)
        label.moveRight(row.right());
    return label;
}

HTREEITEM TreeCtrl::HitTestLabel(const QPoint& viewportPoint) const {
    const HTREEITEM item = HitTest(viewportPoint);
    return item && GetLabelRect(item).contains(viewportPoint) ? item : 0;
}

bool TreeCtrl::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_tree->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* m = static_cast<QMouseEvent*>(e);
            m_pressPoint = m->position().toPoint();
            // Only a left press on a label arms a drag; another press disarms it.
            m_pressItem = m->button() == Qt::LeftButton ? HitTestLabel(m_pressPoint) : 0;
        } else if (e->type() == QEvent::MouseMove && m_pressItem) {
            auto* m = static_cast<QMouseEvent*>(e);
            // The distance is the sum of both axes: with a drag distance of 10, a move by (6, 4)
            // is enough and one by (5, 4) is not.
            if ((m->buttons() & Qt::LeftButton) &&
                (m->position().toPoint() - m_pressPoint).manhattanLength() >=
                    QApplication::startDragDistance()) {
                // Disarmed before the callback, so one press starts at most one drag even if the
                // callback runs its own event loop. The item may have been deleted since the
                // press, hence the new lookup.
                const HTREEITEM item = std::exchange(m_pressItem, 0);
                if (onBeginDrag && Item(item)) {
                    onBeginDrag(item);
                    return true;
                }
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            m_pressItem = 0;
        }
    }
    return Window::eventFilter(watched, e);
}

HTREEITEM TreeCtrl::HitTest(const QPoint& viewportPoint) const {
    QTreeWidgetItem* i = m_tree->itemAt(viewportPoint);
    auto h = i ? m_handles.find(i) : m_handles.end();
    return h == m_handles.end() ? 0 : h->second;
}

} // namespace platform::gui
