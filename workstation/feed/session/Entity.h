#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "recordsets/records/WRset.h"

// The holder of one declared server table: its record set, registered under the table's name
// for the whole session, so that views find it by name.
namespace olbem {

// A depth list without a window: rows of cells by column caption. The frame's list control
// mirrors it.
class DepthList {
public:
    void Reset(const std::vector<std::string>& columns, int rows);
    int GetRowCount() const { return static_cast<int>(m_cells.size()); }
    int ColumnOf(const std::string& caption) const;
    const std::string& Cell(int row, int column) const;
    const std::string& Cell(int row, const std::string& caption) const;
    void SetCell(int row, int column, std::string text);
    // Name-map form of the base: rows with item data.
    struct Item {
        int data = 0;
        std::vector<std::string> cells;
    };
    std::vector<Item>& Items() { return m_items; }

private:
    std::vector<std::string> m_columns;
    std::vector<std::vector<std::string>> m_cells;
    std::vector<Item> m_items;
};

class Entity {
public:
    Entity() = default;
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    // Keeps both, sets the table type and registers the set under the name.
    void SetTable(const std::string& name, int id);
    // Row "*" deletes the key; key "*" with an empty row deletes every row; otherwise an
    // update of an existing row or an insert (1 when a record was made).
    int Apply(const std::string& key, const std::string& row);
    // The same for a row's values held apart (no "*" row): key "*" with no values deletes
    // every row.
    int Apply(const std::string& key, std::span<const kelmora::CodedValue> values);
    int GetURefStr(std::string& text) const { return m_set.GetURefStr(text); }

    // One row per name-map entry (name, code, value); with a filter only its codes, whose
    // values go into column 2.
    virtual void FillList(DepthList& list, const std::map<std::string, std::string>* values);
    // Column 2 of the row of the code; a new row from the name map when there is none;
    // 0 when the name map lacks the code.
    virtual int SetCell(DepthList& list, int code, const std::string& text);

    kelmora::WRset& Set() { return m_set; }
    const std::string& GetName() const { return m_name; }
    int GetId() const { return m_id; }
    std::map<std::string, std::string>& NameMap() { return m_names; }

protected:
    std::map<std::string, std::string> m_texts;
    std::map<std::string, std::string> m_names; // code as decimal text -> name
    kelmora::WRset m_set;
    std::string m_name;
    int m_id = 0;
    bool m_registered = false;
};

// Four columns "Ask Volume", "Ask Price", "Bid Price", "Bid Volume"; level i of a side reads
// its fields as base + 3i.
class DepthEntity : public Entity {
public:
    struct Layout {
        int levels;
        int askVolume, askPrice, bidPrice, bidVolume; // field numbers of level 0
        int bidCount, askCount;                       // the level-count fields
    };
    explicit DepthEntity(Layout layout) : m_layout(layout) {}
    // values: field number in decimal -> value; "0" for a field it lacks.
    void FillList(DepthList& list, const std::map<std::string, std::string>* values) override;
    // A level field sets its cell; a level-count field n clears the levels n.. of its side
    // (a negative or non-numeric n from level 0; n at or beyond the levels clears nothing).
    int SetCell(DepthList& list, int code, const std::string& text) override;

private:
    Layout m_layout;
};

// The market-by-price table (id 14): 5 levels.
class ByPrice : public DepthEntity {
public:
    ByPrice() : DepthEntity({5, 1269, 1267, 1251, 1253, 1250, 1266}) {}
};

// The market-by-order table (id 13): 10 levels.
class ByOrder : public DepthEntity {
public:
    ByOrder() : DepthEntity({10, 1101, 1102, 1133, 1132, 1131, 1100}) {}
};

} // namespace olbem
