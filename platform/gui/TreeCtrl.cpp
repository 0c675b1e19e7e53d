#include "platform/gui/TreeCtrl.h"

#include <QIcon>
#include <QPixmap>

#include <QHeaderView>
#include <QResizeEvent>
#include <QTreeWidget>

namespace platform::gui {

TreeCtrl::TreeCtrl(QWidget* parent) : Window(parent) {
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setExpandsOnDoubleClick(false);
    setFocusProxy(m_tree);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* it, int) {
        auto h = m_handles.find(it);
        if (h == m_handles.end())
            return;
        QPoint at = m_tree->viewport()->mapFromGlobal(QCursor::pos());
        QRect label = m_tree->visualItemRect(it);
        bool onLabel = label.contains(at) || !m_tree->viewport()->rect().contains(at);
        if (onDoubleClick && onDoubleClick(h->second, onLabel))
            return;
        it->setExpanded(!it->isExpanded());
    });
}

TreeCtrl::~TreeCtrl() = default;

void TreeCtrl::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    m_tree->setGeometry(rect());
}

QTreeWidgetItem* TreeCtrl::Item(HTREEITEM h) const {
    auto it = m_items.find(h);
    return it == m_items.end() ? nullptr : it->second;
}

bool TreeCtrl::SetItemImage(HTREEITEM item, const QImage& image) {
    QTreeWidgetItem* it = Item(item);
    if (!it)
        return false;
    it->setIcon(0, QIcon(QPixmap::fromImage(image)));
    return true;
}

HTREEITEM TreeCtrl::InsertItem(const std::string& text, HTREEITEM parent, TreeInsert where) {
    QTreeWidgetItem* p = parent == TVI_ROOT ? nullptr : Item(parent);
    if (parent != TVI_ROOT && !p)
        return 0;
    auto* item = new QTreeWidgetItem(QStringList{QString::fromStdString(text)});
    if (!p) {
        if (where == TreeInsert::First)
            m_tree->insertTopLevelItem(0, item);
        else
            m_tree->addTopLevelItem(item);
    } else if (where == TreeInsert::First) {
        p->insertChild(0, item);
    } else {
        p->addChild(item);
    }
    HTREEITEM h = m_next++;
    m_items[h] = item;
    m_handles[item] = h;
    return h;
}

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
    i->setText(0, QString::fromStdString(text));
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

void TreeCtrl::DeleteAllItems() {
    m_tree->clear();
    m_items.clear();
    m_handles.clear();
    m_data.clear();
}

HTREEITEM TreeCtrl::HitTest(const QPoint& viewportPoint) const {
    QTreeWidgetItem* i = m_tree->itemAt(viewportPoint);
    auto h = i ? m_handles.find(i) : m_handles.end();
    return h == m_handles.end() ? 0 : h->second;
}

} // namespace platform::gui
