/*
 * Runs a grid in which a cell can be chosen, negated or left alone, and which can spread one
 * record over several list rows. Choices live per column in maps from record to state, apart from
 * the cell texts; Place turns record and column into a list row and subitem, and CellAt goes the
 * other way for clicks. A click passes through CellAt and ToggleCell, which changes the map and
 * repaints, and then a request is posted to the parent window. DrawItem asks CellState what to
 * paint. When a column is inserted or removed, its maps and flags must be shifted too.
 */
#include "workstation/views/SelList.h"

#include <algorithm>

#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>

#include "platform/core/Text.h"

namespace olbem {
namespace pg = platform::gui;

namespace {
// These bits share one stored number with the rows per record and say which option blocks follow.
// Three rows with all blocks are written as 0x703; masking on reading gives the bits 0x700 and the
// 3 back.
constexpr std::int32_t kBlockColours = 0x100, kBlockLines = 0x200, kBlockVertical = 0x400;
constexpr std::uint32_t kIncludedBack = 0x0000FF, kNegatedBack = 0xC0C0C0;
} // namespace

SelList::SelList(QWidget* parent) : pg::ListCtrl(parent), m_headerFont("System") {
    m_headerFont.setPointSize(12);
    SetSingleSelection(true);
    GetHeaderCtrl()->SetDragDrop(true);
    GetHeaderCtrl()->onItemPrePaint = [this](int, QFont& font) { font = m_headerFont; };
}

int SelList::ColumnFlags(int column) const {
    return ValidColumn(column) ? m_flags[std::size_t(column)] : 0;
}

void SelList::SetColumnFlags(int column, int flags) {
    if (ValidColumn(column))
        m_flags[std::size_t(column)] = flags;
}

// In a wrapped grid with 4 columns and 2 rows per record, record 3, column 5 lands in row 3 * 2 +
// 5 / 4 = 7, subitem 5 % 4 = 1. Columns at or past the column count are thus cells in the record's
// further rows.
std::pair<int, int> SelList::Place(int record, int column) const {
    if (Wrapped())
        return {record * m_rowsPerRecord + column / m_columnCount, column % m_columnCount};
    return {record, column};
}

void SelList::SetCellText(int record, int column, const std::string& text) {
    const auto [row, sub] = Place(record, column);
    SetItemText(row, sub, text);
}

std::string SelList::GetCellText(int record, int column) const {
    const auto [row, sub] = Place(record, column);
    return GetItemText(row, sub);
}

int SelList::ColumnAtPosition(int position) const {
    if (position < 0 || position >= m_columnCount)
        return -1;
    const std::vector<int> order = GetColumnOrderArray();
    return position < int(order.size()) ? order[std::size_t(position)] : -1;
}

int SelList::RecordCount() const {
    return m_rowsPerRecord < 2 ? GetItemCount() : GetItemCount() / m_rowsPerRecord;
}

// The record is clamped to the end, so in a wrapped grid an insertion at 9 into 3 records of 2
// rows goes in at row 6 and returns 3. The rows of a record are inserted together, the first with
// the text, or RecordCount and Place would be out of step.
int SelList::InsertRecord(int record, const std::string& text) {
    const int rows = Wrapped() ? m_rowsPerRecord : 1;
    const int first = std::clamp(record, 0, RecordCount()) * rows;
    for (int i = 0; i < rows; ++i)
        InsertItem(first + i, i == 0 ? text : std::string());
    return first / rows;
}

// Turns the stored state into a sign: a missing entry is 0, a stored 0 is 1 (included) and any
// other value is -1 (negated).
int SelList::CellState(int column, int record) const {
    if (!ValidColumn(column))
        return 0;
    const SelMap& map = m_maps[std::size_t(column)];
    const auto it = map.find(record);
    return it == map.end() ? 0 : it->second == 0 ? 1 : -1;
}

void SelList::Redraw(int column, int record) {
    // Setting the text again is what repaints the cell.
    SetCellText(record, column, GetCellText(record, column));
    const auto [row, sub] = Place(record, column);
    InvalidateSubItem(row, sub);
}

// A chosen record is dropped, an unchosen one is added, and a negative record clears the column.
// Without kMultiSelect, choosing 5 while 2 is chosen first removes 2. The result is true only if a
// choice changed, so OnClick posts nothing for a clearing click on a column without choices.
bool SelList::ToggleCell(int column, int record) {
    if (!ValidColumn(column))
        return false;
    SelMap& map = m_maps[std::size_t(column)];
    if (record >= 0 && map.erase(record)) {
        Redraw(column, record);
        return true;
    }
    bool changed = false;
    if (!(m_flags[std::size_t(column)] & kMultiSelect) && !map.empty()) {
        const int other = map.begin()->first;
        map.erase(map.begin());
        Redraw(column, other);
        changed = true;
    }
    if (record < 0) {
        // The map is emptied before the repaints, because DrawItem reads the state from it.
        const SelMap gone = std::exchange(map, {});
        for (const auto& [r, state] : gone)
            Redraw(column, r);
        return changed || !gone.empty();
    }
    map[record] = 0;
    Redraw(column, record);
    return true;
}

int SelList::ToggleNot(int column, int record) {
    if (!ValidColumn(column))
        return 0;
    SelMap& map = m_maps[std::size_t(column)];
    const auto it = map.find(record);
    if (it == map.end())
        return 0;
    it->second = it->second == 0 ? 1 : 0;
    Redraw(column, record);
    return it->second == 0 ? 1 : -1;
}

void SelList::ClearCell(int column, int record) {
    if (!ValidColumn(column))
        return;
    m_maps[std::size_t(column)].erase(record);
    SetCellText(record, column, std::string());
}

// Records go out counted from 1, so that record 0 can carry a sign too: record 0 included gives 1,
// record 4 negated gives -5. The results are appended to what out already holds.
int SelList::CollectChoices(int column, std::vector<int>& out) const {
    if (!ValidColumn(column))
        return 0;
    const SelMap& map = m_maps[std::size_t(column)];
    for (const auto& [record, state] : map)
        out.push_back(state == 0 ? record + 1 : -(record + 1));
    return int(map.size());
}

int SelList::InsertColumnState(int column, int flags) {
    if (!ValidColumn(column))
        return 0;
    // The move runs from the back so that no slot is overwritten before it has been moved; the
    // last slot's choices fall off. The freed slot is cleared because a moved-from map may still
    // hold entries.
    std::move_backward(m_maps.begin() + column, m_maps.end() - 1, m_maps.end());
    m_maps[std::size_t(column)].clear();
    std::move_backward(m_flags.begin() + column, m_flags.end() - 1, m_flags.end());
    m_flags[std::size_t(column)] = flags;
    return 1;
}

void SelList::RemoveColumnState(int column) {
    if (!ValidColumn(column))
        return;
    std::move(m_maps.begin() + column + 1, m_maps.end(), m_maps.begin() + column);
    m_maps.back().clear();
    std::move(m_flags.begin() + column + 1, m_flags.end(), m_flags.begin() + column);
    m_flags.back() = 0;
}

void SelList::RemoveRecordChoice(int column, int record) {
    if (!ValidColumn(column))
        return;
    SelMap& map = m_maps[std::size_t(column)];
    // Records after the removed one move down by one: with 1, 3 and 5 chosen, removing 3 leaves 1
    // and 4. This covers one column, so the caller has to repeat it for the others.
    SelMap moved;
    for (const auto& [r, state] : map)
        if (r != record)
            moved[r > record ? r - 1 : r] = state;
    map = std::move(moved);
    viewport()->update();
}

void SelList::ClearAllChoices() {
    for (SelMap& map : m_maps)
        map.clear();
    viewport()->update();
}

void SelList::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(m_columnCount);
        ar.WriteLong(m_rowsPerRecord + (kBlockColours | kBlockLines | kBlockVertical));
        ar.WriteBool(m_options.alternateRows);
        ar.WriteLong(std::int32_t(m_options.evenColour));
        ar.WriteLong(std::int32_t(m_options.oddColour));
        ar.WriteLong(std::int32_t(m_options.alternateTextColour));
        ar.WriteBool(m_options.horizontalLines);
        ar.WriteLong(std::int32_t(m_options.lineColour));
        ar.WriteBool(m_options.verticalLines);
        ar.WriteLong(std::int32_t(m_options.secondLineColour));
        ar.WriteLong(m_options.optionWord);
        // All kMaxColumns slots are written, used or not, and the reader expects as many, so that
        // constant is part of the archive format.
        for (int j = 0; j < kMaxColumns; ++j) {
            ar.WriteLong(m_flags[std::size_t(j)]);
            const SelMap& map = m_maps[std::size_t(j)];
            ar.WriteLong(std::int32_t(map.size()));
            for (const auto& [record, state] : map) {
                ar.WriteLong(record);
                ar.WriteLong(state);
            }
        }
        return;
    }
    // Everything is read and checked before any of it is taken.
    const std::int32_t columns = ar.ReadLong();
    if (columns < 0 || columns > kMaxColumns)
        throw platform::ArchiveError("selection grid: column count " + std::to_string(columns));
    std::int32_t rows = ar.ReadLong();
    const std::int32_t blocks = rows & (kBlockColours | kBlockLines | kBlockVertical);
    rows &= ~(kBlockColours | kBlockLines | kBlockVertical);
    if (rows < 1 || rows > kMaxRowsPerRecord)
        throw platform::ArchiveError("selection grid: rows per record " + std::to_string(rows));
    // A block whose bit is not set keeps the default options.
    Options options;
    if (blocks & kBlockColours) {
        options.alternateRows = ar.ReadBool();
        options.evenColour = std::uint32_t(ar.ReadLong());
        options.oddColour = std::uint32_t(ar.ReadLong());
        options.alternateTextColour = std::uint32_t(ar.ReadLong());
    }
    if (blocks & kBlockLines) {
        options.horizontalLines = ar.ReadBool();
        options.lineColour = std::uint32_t(ar.ReadLong());
    }
    if (blocks & kBlockVertical) {
        options.verticalLines = ar.ReadBool();
        options.secondLineColour = std::uint32_t(ar.ReadLong());
        options.optionWord = ar.ReadLong();
    }
    std::array<SelMap, kMaxColumns> maps;
    std::array<int, kMaxColumns> flags{};
    for (int j = 0; j < kMaxColumns; ++j) {
        flags[std::size_t(j)] = ar.ReadLong();
        const std::int32_t n = ar.ReadLong();
        if (n < 0)
            throw platform::ArchiveError("selection grid: choice count " + std::to_string(n));
        // Each choice takes two 4-byte numbers, so the count is checked against the bytes left
        // before the loop starts.
        ar.CheckAvailable(std::uint64_t(n), 8);
        for (std::int32_t i = 0; i < n; ++i) {
            const std::int32_t record = ar.ReadLong();
            const std::int32_t state = ar.ReadLong();
            if (record < 0)
                throw platform::ArchiveError("selection grid: record " + std::to_string(record));
            maps[std::size_t(j)][record] = state;
        }
    }
    m_columnCount = columns;
    m_rowsPerRecord = rows;
    m_options = options;
    m_maps = std::move(maps);
    m_flags = flags;
    viewport()->update();
}

// The even, odd and alternate text colours stay this grid's own.
void SelList::CopyOptions(const SelList& other) {
    m_options.alternateRows = other.m_options.alternateRows;
    m_options.horizontalLines = other.m_options.horizontalLines;
    m_options.lineColour = other.m_options.lineColour;
    m_options.verticalLines = other.m_options.verticalLines;
    m_options.secondLineColour = other.m_options.secondLineColour;
    m_options.optionWord = other.m_options.optionWord;
    viewport()->update();
}

SelList::Cell SelList::CellAt(const QPoint& p) const {
    Cell cell;
    const int sub = ColumnAtX(p.x());
    if (sub < 0)
        return cell;
    // The max keeps a zero item height from becoming a division by zero. With top row 4, height 20
    // and y 50 the row is 4 + 2 = 6.
    const int row = p.y() < 0 ? -1 : GetTopIndex() + p.y() / std::max(1, GetItemHeight());
    if (row >= GetItemCount()) {
        cell.column = sub; // below the rows: the column's clearing click
        return cell;
    }
    if (Wrapped()) {
        cell.record = row / m_rowsPerRecord;
        cell.column = (row % m_rowsPerRecord) * m_columnCount + sub;
    } else {
        cell.record = row;
        cell.column = sub;
    }
    return cell;
}

void SelList::OnClick(const QPoint& p) {
    const Cell cell = CellAt(p);
    if (cell.column < 0)
        return;
    if (ToggleCell(cell.column, cell.record))
        if (pg::Window* owner = dynamic_cast<pg::Window*>(parentWidget()))
            owner->PostMessage(res::WmSelectionRequest, 0, 0);
}

void SelList::OnColumnClick(int column) {
    m_menuColumn = column;
    if (onHeaderMenu)
        onHeaderMenu(column, QCursor::pos());
}

// Keys are accepted without calling the base class, so the list's own keyboard handling does not
// run and Qt does not pass them on to the parent.
void SelList::keyPressEvent(QKeyEvent* e) {
    e->accept();
}

void SelList::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
}

// Qt delivers the second press of a double click here and not as a mouse press; swallowing it
// keeps the base list from acting on it.
void SelList::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
}

void SelList::DrawItem(pg::DC& dc, const pg::ListDrawItem& item) {
    const std::vector<int> order = GetColumnOrderArray();
    if (order.empty())
        return;
    const int k = std::max(1, m_rowsPerRecord);
    const int record = item.item / k;
    // Stripes go by record, not by row, so with 2 rows per record rows 6 and 7 share the colour of
    // record 3.
    const bool odd = record % 2 != 0;
    const bool lines = m_options.horizontalLines || m_options.verticalLines;
    if (lines)
        dc.SelectPen(pg::Pen{pg::PS_SOLID, 1, m_options.lineColour});
    for (int sub : order) {
        QRect r;
        if (GetColumnWidth(sub) <= 0 || !GetSubItemRect(item.item, sub, r) ||
            !r.intersects(item.clip))
            continue;
        const int column = Wrapped() ? (item.item % k) * m_columnCount + sub : sub;
        const int state = CellState(column, record);
        if (m_options.alternateRows) {
            dc.FillSolidRect(r, odd ? m_options.oddColour : m_options.evenColour);
            dc.SetTextColor(m_options.alternateTextColour);
            dc.SetBkMode(pg::TRANSPARENT);
        } else {
            dc.FillSolidRect(r, 0xFFFFFF);
            dc.SetTextColor(0);
            if (state == 0) {
                dc.SetBkMode(pg::TRANSPARENT);
            } else {
                // An opaque background colours only the area behind the text; the rest of the cell
                // stays white.
                dc.SetBkMode(pg::OPAQUE);
                dc.SetBkColor(state > 0 ? kIncludedBack : kNegatedBack);
            }
        }
        QRect text = r.adjusted(1, 0, -1, 0);
        // A mirrored grid starts its texts at the right, as its columns do.
        const std::uint32_t align =
            IsRightToLeft() ? pg::DT_RIGHT | pg::DT_RTLREADING : std::uint32_t(pg::DT_LEFT);
        dc.DrawText(std::string(platform::TrimBlanks(GetItemText(item.item, sub))), text,
                    align | pg::DT_NOPREFIX | pg::DT_SINGLELINE);
        if (m_options.horizontalLines) {
            dc.MoveTo(r.left(), r.bottom());
            dc.LineTo(r.right() + 1, r.bottom());
        }
        if (m_options.verticalLines) {
            dc.MoveTo(r.right(), r.top());
            dc.LineTo(r.right(), r.bottom() + 1);
        }
    }
}

} // namespace olbem
