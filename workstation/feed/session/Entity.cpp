/*
 * Keeps a server table's records and turns field values into the rows a depth list shows. SetTable
 * names the record set and registers it, and the destructor takes it out again. Apply changes the
 * records, while FillList builds a list from a map of field codes to values and SetCell then
 * changes one value in it. The base form writes name, code and value into the list's items;
 * DepthEntity fills a grid of price levels instead. Neither list method reads the record set.
 */
#include "workstation/feed/session/Entity.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {
const std::string kEmpty;
// DepthEntity relies on this order: its arrays of base fields and its column numbers 0 to 3 follow
// it.
const std::vector<std::string> kDepthColumns = {"Ask Volume", "Ask Price", "Bid Price",
                                                "Bid Volume"};
} // namespace

void DepthList::Reset(const std::vector<std::string>& columns, int rows) {
    m_columns = columns;
    // A negative row count gives no rows. The rows are made as wide as m_columns, so Cell and
    // SetCell can check a column against m_columns alone.
    m_cells.assign(static_cast<std::size_t>(rows > 0 ? rows : 0),
                   std::vector<std::string>(columns.size()));
    m_items.clear();
}

int DepthList::ColumnOf(const std::string& caption) const {
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i] == caption)
            return static_cast<int>(i);
    return -1;
}

const std::string& DepthList::Cell(int row, int column) const {
    // Outside the grid the caller gets a reference to the shared kEmpty. A reference into the grid
    // lasts only until the next Reset.
    if (row < 0 || row >= GetRowCount() || column < 0 ||
        column >= static_cast<int>(m_columns.size()))
        return kEmpty;
    return m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
}

const std::string& DepthList::Cell(int row, const std::string& caption) const {
    // An unknown caption becomes column -1, which the other overload answers with kEmpty.
    return Cell(row, ColumnOf(caption));
}

void DepthList::SetCell(int row, int column, std::string text) {
    if (row < 0 || row >= GetRowCount() || column < 0 ||
        column >= static_cast<int>(m_columns.size()))
        return;
    m_cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(text);
}

Entity::~Entity() {
    // The name may by now belong to another set, so only an entry that still points at m_set is
    // removed, before m_set itself is destroyed.
    if (m_registered && kelmora::WRset::GetEntity(m_name) == &m_set)
        kelmora::WRset::Unregister(m_name);
}

void Entity::SetTable(const std::string& name, int id) {
    m_name = name;
    m_id = id;
    m_set.SetTableType(id);
    m_registered = kelmora::WRset::Register(&m_set, name) != 0;
}

int Entity::Apply(const std::string& key, const std::string& row) {
    // Tested first, so key "*" with row "*" deletes the key "*" and not the whole table.
    if (row == "*")
        return m_set.Delete(key);
    if (key == "*" && row.empty())
        return m_set.DeleteAll();
    return m_set.InsertOrUpdate(key, row);
}

int Entity::Apply(const std::string& key, std::span<const kelmora::CodedValue> values) {
    if (key == "*" && values.empty())
        return m_set.DeleteAll();
    return m_set.InsertOrUpdate(key, values);
}

void Entity::FillList(DepthList& list, const std::map<std::string, std::string>* values) {
    list.Reset({"Name", "Code", "Value"}, 0);
    for (const auto& [code, name] : m_names) {
        DepthList::Item item;
        item.data = platform::ReadLong(code);
        item.cells = {name, code, ""};
        if (values) {
            auto it = values->find(code);
            if (it == values->end())
                continue;
            item.cells[2] = it->second;
        }
        list.Items().push_back(std::move(item));
    }
}

int Entity::SetCell(DepthList& list, int code, const std::string& text) {
    for (auto& item : list.Items())
        if (item.data == code) {
            item.cells[2] = text;
            return 1;
        }
    // The lookup uses plain decimal text: code 7 finds "7" but not "07".
    auto it = m_names.find(std::to_string(code));
    if (it == m_names.end())
        return 0;
    list.Items().push_back({code, {it->second, std::to_string(code), text}});
    return 1;
}

void DepthEntity::FillList(DepthList& list, const std::map<std::string, std::string>* values) {
    list.Reset(kDepthColumns, m_layout.levels);
    const int bases[4] = {m_layout.askVolume, m_layout.askPrice, m_layout.bidPrice,
                          m_layout.bidVolume};
    for (int level = 0; level < m_layout.levels; ++level)
        for (int column = 0; column < 4; ++column) {
            std::string text = "0";
            if (values) {
                // In ByPrice the bid price of level 2 is read from field 1251 + 3 * 2 = 1257.
                auto it = values->find(std::to_string(bases[column] + 3 * level));
                if (it != values->end())
                    text = it->second;
            }
            list.SetCell(level, column, text);
        }
}

int DepthEntity::SetCell(DepthList& list, int code, const std::string& text) {
    const int bases[4] = {m_layout.askVolume, m_layout.askPrice, m_layout.bidPrice,
                          m_layout.bidVolume};
    if (code == m_layout.bidCount || code == m_layout.askCount) {
        // The count is what the server sends; a count that is not a number, or a negative
        // one, clears from level 0 rather than reaching below it.
        auto n = platform::ParseWholeNumber(platform::TrimBlanks(text));
        // With five levels a count of 3 clears levels 3 and 4. A count above 1e6 is replaced by
        // the number of levels, so the cast to int cannot overflow.
        int from = n && *n > 0 ? (*n > 1e6 ? m_layout.levels : static_cast<int>(*n)) : 0;
        const bool bid = code == m_layout.bidCount;
        const int priceColumn = bid ? 2 : 1;
        const int volumeColumn = bid ? 3 : 0;
        for (int level = from; level < m_layout.levels; ++level) {
            list.SetCell(level, priceColumn, "0.00");
            list.SetCell(level, volumeColumn, "0");
        }
        return 1;
    }
    for (int column = 0; column < 4; ++column) {
        int offset = code - bases[column];
        // The inverse of FillList: in ByPrice 1257 - 1251 = 6, which is level 2 of the bid price.
        if (offset >= 0 && offset % 3 == 0 && offset / 3 < m_layout.levels) {
            list.SetCell(offset / 3, column, text);
            return 1;
        }
    }
    // A code that fits no column is ignored and still answered with 1, where the base returns 0
    // for a code it does not know.
    return 1;
}

} // namespace olbem
