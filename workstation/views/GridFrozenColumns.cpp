/*
 * Keeps the leading columns of a list in place by hiding scrolled columns instead of shifting the
 * list. m_count and m_firstScrolled split the columns into frozen, hidden and scrolling ones, and
 * m_firstScrolled never falls below m_count. Freeze and Scroll move these bounds, set the widths
 * to match, then refresh the scroll bar and repaint.
 */
#include "workstation/views/GridFrozenColumns.h"

#include <QScrollBar>

namespace olbem {

TList& GridFrozenColumns::List() const {
    return m_host.list();
}

// The definition comes first because a hidden column's width in the list is 0.
int GridFrozenColumns::StoredWidth(int column) const {
    const ColumnDef* def = FindColumnDef(m_host.columns(), column);
    return def != nullptr && def->m_width > 0 ? def->m_width : List().GetColumnWidth(column);
}

bool GridFrozenColumns::Freeze(int column) {
    if (column < 0 || column >= List().GetColumnCount())
        return false;
    // Columns hidden under the old count get their widths back before m_firstScrolled is reset, as
    // nothing would restore them afterwards.
    if (m_count > 0)
        for (int c = m_count; c < m_firstScrolled; ++c)
            List().SetColumnWidth(c, StoredWidth(c));
    // With two columns frozen, column 3 raises the count to 4, while column 1 lowers it to 1 and
    // so is unfrozen itself.
    m_count = column >= m_count ? column + 1 : column;
    m_firstScrolled = m_count;
    ApplyScrollBar();
    List().viewport()->update();
    return true;
}

// All values are in pixels. With a viewport of 500 and 100 frozen, the page is 401: a rest of 600
// returns 1, a rest of 300 returns 0.
int GridFrozenColumns::GetScrollInfo(FrozenScrollInfo& info) const {
    int frozenWidth = 0, hiddenWidth = 0, restWidth = 0;
    const int count = List().GetColumnCount();
    for (int c = 0; c < count; ++c) {
        if (c < m_count)
            frozenWidth += List().GetColumnWidth(c);
        else if (c < m_firstScrolled)
            hiddenWidth += StoredWidth(c);
        else
            restWidth += List().GetColumnWidth(c);
    }
    info.min = 1;
    info.page = List().viewport()->width() - frozenWidth + 1;
    info.pos = hiddenWidth;
    info.max = hiddenWidth + restWidth;
    return info.page < restWidth ? 1 : 0;
}

void GridFrozenColumns::ApplyScrollBar() {
    if (m_count <= 0)
        return;
    FrozenScrollInfo info;
    // Hidden columns keep the bar enabled even when the rest fits, or there would be no way to
    // scroll back.
    const bool scrolls = GetScrollInfo(info) != 0 || info.pos > 0;
    QScrollBar* bar = List().horizontalScrollBar();
    // The list itself never shifts: hidden columns take the place of its offset.
    bar->setValue(0);
    bar->setEnabled(scrolls);
}

// Hidden columns count with their stored widths, so an offset means the same column however far
// the list is scrolled. With unfrozen widths of 80 and 80, offset 79 is the first and 80 the
// second.
int GridFrozenColumns::ColumnAtX(int x) const {
    int sum = 0;
    for (int c = m_count; c < List().GetColumnCount(); ++c) {
        sum += c < m_firstScrolled ? StoredWidth(c) : List().GetColumnWidth(c);
        if (sum > x)
            return c;
    }
    return -1;
}

int GridFrozenColumns::Scroll(int code, int pos) {
    if (m_count <= 0)
        return 0;
    const int last = List().GetColumnCount() - 1;
    switch (code) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
        if (m_firstScrolled > m_count) {
            --m_firstScrolled;
            List().SetColumnWidth(m_firstScrolled, StoredWidth(m_firstScrolled));
        }
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT: {
        FrozenScrollInfo info;
        if (GetScrollInfo(info) != 0 && m_firstScrolled < last) {
            List().SetColumnWidth(m_firstScrolled, 0);
            ++m_firstScrolled;
        }
        break;
    }
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        const int target = ColumnAtX(pos);
        // An offset past the last column gives -1 and leaves the position as it was.
        if (target >= m_count) {
            // At most one of these two loops does anything: the first hides columns on the way
            // right, the second restores them on the way left.
            for (int c = m_firstScrolled; c < target; ++c)
                List().SetColumnWidth(c, 0);
            for (int c = target; c < m_firstScrolled; ++c)
                List().SetColumnWidth(c, StoredWidth(c));
            m_firstScrolled = target;
        }
        break;
    }
    default:
        break;
    }
    ApplyScrollBar();
    List().viewport()->update();
    return 1;
}

void GridFrozenColumns::FreezeCurrent() {
    if (Freeze(m_host.currentColumn()))
        m_host.markModified();
}

} // namespace olbem
