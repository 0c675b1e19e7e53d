#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The texts of the rows of a grid view that are in sight: cell texts and the key (the market
// record's key) of each row by absolute row number, and the row of each key. Rows before the
// window's first row exist as empty arrays only. Functions returning int keep the 1/0
// contract of the views that call them.
namespace olbem {

class Display {
public:
    Display(int first, int count);

    // Empties `out` first; 1 with the text when the row holds the column, else 0.
    int GetCell(int row, int column, std::string& out) const;
    // The stored text or null; for the paint path, which must not copy.
    const std::string* Cell(int row, int column) const;
    // 0 when the row is beyond the keys; else the key (possibly empty) and 1.
    int GetKey(int row, std::string& out) const;
    // Creates empty rows up to this one and grows the row as needed. Returns 1.
    int SetCell(int row, int column, std::string_view text);
    // 1 and the row when the key is mapped.
    int FindKey(std::string_view key, int& row) const;
    // Stores the key at the row and maps it there; a key the row held before is unmapped
    // when it still points at this row. Returns 0.
    int SetKey(int row, std::string_view key);
    // An empty row keyed "?" (unmapped) at `row`; later rows and their keys move down one;
    // what then lies past the window is dropped. Returns 1.
    int InsertRow(int row);

    int First() const { return m_first; }
    int Count() const { return m_count; }
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    int KeyCount() const { return static_cast<int>(m_keys.size()); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    void UnmapKeyAt(int row);

    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_keyMap;
    std::vector<std::string> m_keys;
    std::vector<std::vector<std::string>> m_rows;
    int m_first;
    int m_count;
};

} // namespace olbem
