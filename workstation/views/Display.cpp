/*
 * Keeps cell texts and row keys in two vectors indexed by absolute row, plus a map from key to
 * row. The vectors grow on demand and independently, so their sizes can differ. SetKey, InsertRow
 * and UnmapKeyAt keep the map in step with the keys; InsertRow alone trims to the window's end.
 */
#include "workstation/views/Display.h"

namespace olbem {

Display::Display(int first, int count) : m_first(first), m_count(count) {}

const std::string* Display::Cell(int row, int column) const {
    if (row < 0 || column < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    const std::vector<std::string>& cells = m_rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size()))
        return nullptr;
    return &cells[static_cast<std::size_t>(column)];
}

int Display::GetCell(int row, int column, std::string& out) const {
    out.clear();
    const std::string* cell = Cell(row, column);
    if (cell == nullptr)
        return 0;
    out = *cell;
    return 1;
}

int Display::GetKey(int row, std::string& out) const {
    if (row < 0 || row >= static_cast<int>(m_keys.size()))
        return 0;
    out = m_keys[static_cast<std::size_t>(row)];
    return 1;
}

int Display::SetCell(int row, int column, std::string_view text) {
    if (row < 0 || column < 0)
        return 1;
    if (row >= static_cast<int>(m_rows.size()))
        m_rows.resize(static_cast<std::size_t>(row) + 1);
    std::vector<std::string>& cells = m_rows[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size()))
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)].assign(text);
    return 1;
}

int Display::FindKey(std::string_view key, int& row) const {
    auto it = m_keyMap.find(key);
    if (it == m_keyMap.end())
        return 0;
    row = it->second;
    return 1;
}

// Needs a row inside m_keys. When one key was set at row 2 and then at row 5, the map holds 5, so
// unmapping row 2 leaves it alone.
void Display::UnmapKeyAt(int row) {
    auto it = m_keyMap.find(m_keys[static_cast<std::size_t>(row)]);
    if (it != m_keyMap.end() && it->second == row)
        m_keyMap.erase(it);
}

int Display::SetKey(int row, std::string_view key) {
    if (row < 0)
        return 0;
    if (row >= static_cast<int>(m_keys.size()))
        m_keys.resize(static_cast<std::size_t>(row) + 1);
    else if (m_keys[static_cast<std::size_t>(row)] != key)
        UnmapKeyAt(row);
    m_keys[static_cast<std::size_t>(row)].assign(key);
    m_keyMap.insert_or_assign(std::string(key), row);
    return 0;
}

int Display::InsertRow(int row) {
    if (row < 0)
        return 1;
    // vector::insert needs a position no further than the end, so missing rows are added first.
    if (row > static_cast<int>(m_keys.size()))
        m_keys.resize(static_cast<std::size_t>(row));
    m_keys.insert(m_keys.begin() + row, "?");
    for (auto& [key, at] : m_keyMap)
        if (at >= row)
            ++at;
    if (row > static_cast<int>(m_rows.size()))
        m_rows.resize(static_cast<std::size_t>(row));
    m_rows.insert(m_rows.begin() + row, std::vector<std::string>());
    // A window of 5 rows from row 10 ends before row 15, so at most 15 rows are kept, counting the
    // empty ones ahead of it.
    const std::size_t limit = static_cast<std::size_t>(m_first < 0 ? 0 : m_first) +
                              static_cast<std::size_t>(m_count < 0 ? 0 : m_count);
    if (m_rows.size() > limit)
        m_rows.resize(limit);
    while (m_keys.size() > limit) {
        // Unmapped before the pop, since UnmapKeyAt reads the key from m_keys; otherwise FindKey
        // could answer a row that is gone.
        UnmapKeyAt(static_cast<int>(m_keys.size()) - 1);
        m_keys.pop_back();
    }
    return 1;
}

} // namespace olbem
