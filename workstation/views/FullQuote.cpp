/*
 * Lays one market record out as cells placed by id and keeps the formatted text of the list's
 * places in a buffer. BuildQuery turns the cells' fields into a select list and links list indexes
 * to cells; Open runs that query, sets a watch and fills the buffer through Reload. Watch events
 * then reach OnEvent, which passes changed indexes to OnFieldsChanged, and OnCellChanged compares
 * the new text with the buffered one to set a fading mark. Cells are owned by m_cells; the maps
 * hold plain pointers to them, and the row commands rewrite ids.
 */
#include "workstation/views/FullQuote.h"

#include "platform/core/Text.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Archive.h"
#include "platform/core/Text.h"
#include "recordsets/records/Watcher.h"
#include "workstation/views/CellFormat.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

FullQuoteCells::FullQuoteCells() = default;

FullQuoteCells::~FullQuoteCells() {
    Close();
}

std::unique_ptr<ColumnDef> FullQuoteCells::MakeDefaultCell(int id) {
    auto cell = std::make_unique<ColumnDef>(id, "New Cell", "");
    cell->m_width = 96;
    cell->m_backColor = 0xFF0000;
    cell->m_textColor = 0;
    cell->m_type = ColumnDef::Text;
    cell->m_format = "s";
    cell->m_alignment = 2;
    return cell;
}

// The last cell added under an id wins in m_byId, while both stay in m_cells. A value cell has no
// select-list index until BuildQuery runs, and CellText gives an empty text for it until then.
void FullQuoteCells::AddCell(std::unique_ptr<ColumnDef> cell) {
    m_byId[cell->m_id] = cell.get();
    m_cells.push_back(std::move(cell));
}

ColumnDef* FullQuoteCells::CellById(int id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

ColumnDef* FullQuoteCells::CellAt(int row, int column) const {
    // Both parts must fit one byte of the id: row 0, column 256 would give id 256, which is row 1,
    // column 0.
    if (row < 0 || row > 255 || column < 0 || column > 255)
        return nullptr;
    return CellById(IdOf(row, column));
}

std::string FullQuoteCells::BuildQuery(const std::string& table, const std::string& filter,
                                       const std::string& order, const std::string& quotes) {
    if (m_cells.empty())
        m_cells.push_back(MakeDefaultCell(0));
    const std::string open = quotes.size() >= 2 ? quotes.substr(0, 1) : std::string();
    const std::string close = quotes.size() >= 2 ? quotes.substr(1, 1) : std::string();
    m_byId.clear();
    m_byField.clear();
    m_fieldOf.clear();
    std::map<std::string, int> indexOfField;
    std::string select;
    int highest = 0;
    for (const auto& cell : m_cells) {
        if (!cell->m_field.empty()) {
            const std::string key = Lower(cell->m_field);
            // The next free index is the size of m_byField, so an index is also the field's place
            // in the select list. Names match without case: cells 0 "Last", 1 "Bid" and 256 "LAST"
            // over table T give "Select [Last] ,[Bid] from T", with cells 0 and 256 both under
            // index 0.
            auto [it, added] = indexOfField.try_emplace(key, int(m_byField.size()));
            if (added) {
                if (!select.empty())
                    select += ",";
                select += open + cell->m_field + close + " ";
                m_byField.emplace_back();
            }
            m_byField[std::size_t(it->second)].push_back(cell.get());
            m_fieldOf[cell.get()] = it->second;
        }
        m_byId[cell->m_id] = cell.get();
        highest = std::max(highest, cell->m_id / 256);
    }
    m_rows = highest + 1;
    // Label cells alone still need a field for the record to be found.
    if (select.empty())
        select = open + std::string("SymbolID") + close + " ";
    std::string text = "Select " + select + "from " + table;
    if (!filter.empty())
        text += " where " + filter;
    if (!order.empty())
        text += " Order by " + order;
    m_query = text;
    return text;
}

void FullQuoteCells::RemoveWatch() {
    if (m_watch != nullptr)
        kelmora::Watcher::RemoveWatch(m_watch);
    m_watch = nullptr;
}

// The watch carries `this` as its context, so it ends before the set and the buffer that its
// events use. Cells and field maps stay.
void FullQuoteCells::Close() {
    RemoveWatch();
    m_set.reset();
    m_shown.clear();
    m_marks.Clear();
}

bool FullQuoteCells::Open(const std::string& table, const std::string& filter,
                          const std::string& order) {
    Close();
    const std::string text = BuildQuery(table, filter, order);
    // Held in a local until it has opened: IsOpen only tests m_set, so it stays false after a
    // failure, and the buffer stays empty.
    auto set = std::make_unique<ZRset>();
    set->Open(2, text, 0);
    if (!set->IsOpen())
        return false;
    if (!set->IsEOF())
        set->MoveFirst();
    m_set = std::move(set);
    m_watch = m_set->Watch(1, &FullQuoteCells::OnEvent, this);
    Reload(m_columns);
    return true;
}

std::string FullQuoteCells::FieldText(int index) const {
    return m_set ? m_set->FirstRecordText(index) : std::string();
}

std::string FullQuoteCells::RecordSymbol() const {
    if (!m_set)
        return {};
    const int count = m_set->GetFieldCount();
    // Searched by name over the set's own fields, since BuildQuery may have placed SymbolID at any
    // index or left it out.
    for (int i = 0; i < count; ++i) {
        std::string name;
        if (m_set->GetFieldName(i, name) && platform::AsciiUpper(name) == "SYMBOLID")
            return FieldText(i);
    }
    return {};
}

int FullQuoteCells::CellKind(int row, int column, int& flags) const {
    const ColumnDef* cell = CellAt(row, column);
    if (cell == nullptr)
        return -1;
    flags =
        (cell->m_tick ? 1 : 0) | (cell->m_noTranslate ? 2 : 0) | (cell->m_field.empty() ? 4 : 0);
    return cell->GetNumberKind();
}

std::string FullQuoteCells::CellText(int row, int column) const {
    const ColumnDef* cell = CellAt(row, column);
    if (cell == nullptr)
        return " ";
    std::string text;
    if (!cell->m_field.empty()) {
        auto it = m_fieldOf.find(cell);
        if (it == m_fieldOf.end())
            return text;
        text = FieldText(it->second);
    } else {
        text = cell->GetLabel(platform::StoredLanguage(m_language));
    }
    FormatValue(text, *cell);
    return text;
}

std::string FullQuoteCells::ShownText(int row, int column) const {
    auto it = m_shown.find(IdOf(row, column));
    return it == m_shown.end() ? std::string() : it->second;
}

void FullQuoteCells::Reload(int columns) {
    // The column is the low byte of the id, so 256 is the most a row can hold; 0 or less becomes
    // 1.
    m_columns = std::max(1, std::min(columns, 256));
    m_shown.clear();
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            m_shown[IdOf(row, column)] = CellText(row, column);
}

void FullQuoteCells::OnFieldsChanged(const std::vector<int>& indexes) {
    for (int index : indexes) {
        if (index < 0 || index >= int(m_byField.size()))
            continue;
        for (ColumnDef* cell : m_byField[std::size_t(index)]) {
            std::string now = FieldText(index);
            FormatValue(now, *cell);
            const int row = cell->m_id / 256, column = cell->m_id % 256;
            const std::string before = ShownText(row, column);
            OnCellChanged(row, column, now, before, true);
        }
    }
}

bool FullQuoteCells::OnCellChanged(int row, int column, const std::string& now,
                                   const std::string& before, bool setText) {
    const ColumnDef* cell = CellAt(row, column);
    if (cell == nullptr)
        return false;
    bool changed = false;
    std::uint32_t colour = kTextChangeColour;
    if (IsNumberType(cell->m_type)) {
        // Both text and value must differ, so a new format of the same number sets no mark. From
        // 10.5 to 10.7 gives kUpColour, and back again kDownColour.
        const double a = ParseGroupedNumber(now), b = ParseGroupedNumber(before);
        changed = now != before && a != b;
        colour = a > b ? kUpColour : kDownColour;
    } else {
        changed = now != before;
    }
    const bool hasRecord = m_set && m_set->GetRecord(0) != nullptr;
    if (changed && hasRecord)
        m_marks.Set(cell->m_id, colour);
    // Stored even when nothing was marked, so the next change is compared with what the list
    // shows.
    if (setText)
        m_shown[IdOf(row, column)] = now;
    return changed && hasRecord;
}

bool FullQuoteCells::Highlight(int row, int column, std::uint32_t& colour) const {
    return m_marks.Find(IdOf(row, column), colour);
}

bool FullQuoteCells::TickHighlights() {
    return m_marks.Tick();
}

// Each cell is looked up once by its old row, so a swap or a chain such as 1 to 2, 2 to 3 moves no
// cell twice. Rows missing from the map stay. m_byId is keyed by id and has to be rebuilt; m_rows
// is set by BuildQuery alone.
void FullQuoteCells::MoveRows(const std::map<int, int>& rowMap) {
    for (auto& cell : m_cells) {
        auto it = rowMap.find(cell->m_id / 256);
        if (it != rowMap.end())
            cell->m_id = it->second * 256 + cell->m_id % 256;
    }
    m_byId.clear();
    for (auto& cell : m_cells)
        m_byId[cell->m_id] = cell.get();
}

bool FullQuoteCells::MoveUp(int row) {
    if (row <= 0 || row >= m_rows)
        return false;
    MoveRows({{row, row - 1}, {row - 1, row}});
    return true;
}

bool FullQuoteCells::MoveDown(int row) {
    if (row < 0 || row >= m_rows - 1)
        return false;
    MoveRows({{row, row + 1}, {row + 1, row}});
    return true;
}

bool FullQuoteCells::InsertRow(int row) {
    if (row < 0 || row >= m_rows)
        return false;
    // The last row cannot go further down: a row would leave the id range.
    for (const auto& cell : m_cells)
        if (cell->m_id / 256 >= 255)
            return false;
    // Inserting at row 1 of 4 maps 1 to 2, 2 to 3 and 3 to 4, which leaves row 1 without cells;
    // cell 258 becomes 514.
    std::map<int, int> rowMap;
    for (int r = row; r < m_rows; ++r)
        rowMap[r] = r + 1;
    MoveRows(rowMap);
    return true;
}

bool FullQuoteCells::RemoveRow(int row) {
    if (row < 0 || row >= m_rows)
        return false;
    std::erase_if(m_cells,
                  [&](const std::unique_ptr<ColumnDef>& c) { return c->m_id / 256 == row; });
    std::map<int, int> rowMap;
    for (int r = row + 1; r < m_rows; ++r)
        rowMap[r] = r - 1;
    MoveRows(rowMap);
    return true;
}

void FullQuoteCells::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<std::uint32_t>(m_cells.size()));
        for (const auto& cell : m_cells)
            ar.WriteObject(cell.get());
        return;
    }
    const std::uint32_t count = ar.ReadCount();
    // Read into locals, so an error thrown halfway leaves the current cells and the open query as
    // they were.
    std::vector<std::unique_ptr<ColumnDef>> read;
    std::map<int, ColumnDef*> ids;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<ColumnDef> cell = ar.ReadOwnedObjectAs<ColumnDef>();
        if (!cell)
            throw platform::ArchiveError("cell list holds a null entry");
        // An id past the grid would make the list millions of rows long.
        if (cell->m_id < 0 || cell->m_id > kMaxId)
            throw platform::ArchiveError("cell id out of range");
        ids[cell->m_id] = cell.get();
        read.push_back(std::move(cell));
    }
    Close();
    m_cells = std::move(read);
    m_byId = std::move(ids);
    // These point at the old cells, which the move above has freed; BuildQuery fills them again.
    m_byField.clear();
    m_fieldOf.clear();
}

int FullQuoteCells::OnEvent(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* self = static_cast<FullQuoteCells*>(context);
    switch (event) {
    case kelmora::WatchGoingAway:
        // The watch is ending by itself, so the handle is dropped and RemoveWatch will not pass it
        // on later.
        self->m_watch = nullptr;
        break;
    case kelmora::WatchInsert:
    case kelmora::WatchUpdate: {
        if (!self->m_set)
            break;
        // Only the query's first record is shown.
        if (item != self->m_set->GetRecord(0))
            break;
        std::vector<int> indexes;
        if (event == kelmora::WatchUpdate) {
            self->m_set->GetChangedColumns(static_cast<const kelmora::WRecord*>(item), indexes);
        } else {
            // An inserted first record has no earlier values to compare with, so every mapped
            // field counts as changed.
            for (int i = 0; i < int(self->m_byField.size()); ++i)
                indexes.push_back(i);
        }
        self->OnFieldsChanged(indexes);
        if (self->m_changed)
            self->m_changed(self->m_changedContext);
        break;
    }
    case kelmora::WatchDelete:
    case kelmora::WatchMoved:
        // Another record may now be first, so all texts are read again; Reload sets no marks.
        self->Reload(self->m_columns);
        if (self->m_changed)
            self->m_changed(self->m_changedContext);
        break;
    default:
        break;
    }
    return 0;
}

} // namespace olbem
