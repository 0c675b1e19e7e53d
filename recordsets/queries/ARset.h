#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "recordsets/formula/Bison.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/records/Watcher.h"

// A live, sorted and filtered view on one registered record set, opened from a text such as
// «select Symbol, Last, Last-Prev Chg from QUOTES where Last > 0 order by Chg desc».
namespace kelmora {

class WRecord;
class WRset;
class RowTree;

// A row's sort values by sort key, for the first SortCache::Keys keys (unused for keys read
// live): a number, or a short text held whole; kept inside the row so a comparison reads no
// further memory.
struct SortCache {
    static constexpr std::size_t Keys = 2;
    static constexpr std::size_t TextBytes = 15;
    static constexpr std::uint8_t Long = 0xFF; // a text too long to hold: read live
    struct Value {
        union {
            double number;
            char text[TextBytes];
        };
        std::uint8_t length; // a text's length, or Long
    };
    Value value[Keys] = {};
};

// Kinds of view columns, stored where a source ordinal would be.
inline constexpr int ColumnCalc = -5;    // Calc expression, shown "%0.2lf"
inline constexpr int ColumnFormula = -6; // Formula expression, shown as its VARIANT text
inline constexpr int ColumnUnknown = -7; // a name the set does not know: one blank
inline constexpr int ColumnKey = -8;     // "$Key$": the record key

// Rows are pointers to the set's records (owned by the set), kept in sort order. Raises with
// (a, event, view, record, row): 3 inserted at row, 5 updated (row unchanged), 17 updated and
// moved to row, 9 removed from row; 1 when destroyed. ARset::RowOf reads the row.
//
// Rows that compare equal keep their relative order. Without sort keys a new row goes first;
// such views follow no particular order. An update that puts a row out of order moves that row
// alone, to where a stable sort of all rows would put it.
//
// Numeric sort values (numeric columns, Calc columns over stored columns) and short texts of
// stored text columns and keys are read when a row enters or one of its sort columns changes,
// and kept with the row; other sort values are read at each comparison.
class ARset {
public:
    using Expressions = std::unordered_map<std::string, std::string>;

    ARset();
    ~ARset();
    ARset(const ARset&) = delete;
    ARset& operator=(const ARset&) = delete;

    // 0 for a null text, a text not starting with select, a misplaced keyword or no set name;
    // 1 otherwise, also when the set is not registered (the view then stays empty).
    int Open(const char* text);
    // With values bound to the "?" markers of the Where condition (see MakeFilter).
    int Open(const char* text, const std::vector<std::string>& bound);

    int GetCount() const;
    // 0 for a column at or beyond the column count, a row outside the rows, or no source.
    int GetFieldValue(int row, int column, std::string& value) const;
    int GetFieldValue(const WRecord* record, int column, std::string& value) const;
    WRecord* GetRecord(int row) const;
    // Its row, -1 when not shown.
    int GetRecordSeq(const WRecord* record) const;
    int GetFieldNum(const std::string& name) const;
    // 1 and the source column's name for a plain column; 0 otherwise.
    int GetFieldName(int column, std::string& name) const;
    // Appends the view columns the record's changed-field list touches; 1 when a sort column
    // is among them and the record is now out of order with a neighbouring row.
    int GetDirtyList(const WRecord* record, std::vector<int>& columns) const;
    // Appends the view columns the record's changed-field list touches, without the order
    // check; a column may come more than once.
    void GetChangedColumns(const WRecord* record, std::vector<int>& columns) const {
        if (record)
            Touched(record, columns);
    }
    int IsSortCol(int column) const;
    // Adds a view column from "expression [as] alias"; the new column count, -1 without a
    // source, -3 when the expression does not parse, -4 when it gives no tree.
    int AddColumn(const std::string& item, Expressions& expressions, int reset);
    // Items "NAME [ASC|DESC]," each closed by a comma; sorts all rows.
    int SetSort(const std::string& items);
    // Sorts all rows (stable); moved 1 when the order changed.
    int Sort(int& moved);
    // Inserts one record before the first row that does not compare below it; nothing when
    // skip is not 0 or the record is already shown. Returns 0.
    int Sort(int& moved, WRecord* record, int skip);
    // The former row, -1 when not shown.
    int Remove(WRecord* record);
    // A new empty filter in place of the old one; the rows are emptied (no events).
    int NewFilter();
    // A new empty filter on the set, which becomes the source; columns and sort stay.
    // MakeFilter on GetFilter() then fills the rows.
    int Attach(WRset* set);
    int AddDepend(int column, int sourceOrdinal);
    // Appends the source ordinals the tree reads (names of a Formula tree, text leaves of a
    // Calc tree), brackets removed.
    static void GetDepCols(const PNode* tree, const WRset* set, std::vector<int>& ordinals);
    int Compare(const WRecord* a, const WRecord* b) const;
    // Two cell texts by column type: 1 numbers, 2 dates (a date that is no date equals
    // anything), 0 names ending in numbers by their numbers, else bytes.
    static int Compare(std::string_view a, std::string_view b, int type);
    static int AFunc(long a, unsigned long event, void* context, void* sender, void* item,
                     void* extra);
    int SetTrans(const std::string&) { return 0; }

    void* Watch(unsigned long mask, WatchCallback callback, void* context) {
        return watcher_.Add(mask, callback, context);
    }
    int WatchRemove(void* handle) { return watcher_.Remove(handle); }
    Watcher& GetWatcher() { return watcher_; }

    // The row number an event of this view carries in its extra pointer.
    static int RowOf(void* extra) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(extra));
    }

    int GetColumnCount() const { return columnCount_; }
    // The kind or source ordinal of a view column; ColumnUnknown outside the columns.
    int GetColumnCode(int column) const;
    // Null until opened, and once the set has gone away.
    WRset* GetSource() const;
    Filter* GetFilter() const { return filter_.get(); }
    const std::vector<std::int32_t>& GetSortKeys() const { return sortKeys_; }

private:
    bool Live() const;
    // The source, watched for its end alone (mask 0 reaches event 1 only), since a filter
    // that follows nothing would not learn of it.
    void SetSource(WRset* set);
    static int SourceFunc(long a, unsigned long event, void* context, void* sender, void* item,
                          void* extra);
    // The rows of the source's records keep their places in the records (a row-note slot of
    // the set), taken only while the filter follows that set: the filter learns of the set's
    // end, so the view knows whether the slot can still be given back. A refused condition or
    // Attach without MakeFilter leaves the filter following nothing.
    void BindRows();
    void UnbindRows();
    void OnFilterEvent(long a, unsigned long event, WRecord* record);
    // Collects the touched columns; true when a sort column is among them.
    bool Touched(const WRecord* record, std::vector<int>& columns) const;
    // Touched's answer alone, from the source ordinals the sort keys read.
    bool SortTouched(const WRecord* record) const;
    // Notes the source ordinals a sort key reads (sortReads_), after columns or sort change.
    void NoteSortReads();
    // -1 when the record now sorts before the row above it, 1 after the row below, else 0.
    int OutOfOrder(const WRecord* record, const SortCache& cache, int row) const;
    // Moves a record that an update put out of order (direction as OutOfOrder answered) to
    // where a stable sort would put it; its new row.
    int Reposition(WRecord* record, SortCache cache, int row, int direction);
    // The first row that does not sort before the record (equalsFirst: nor equal to it).
    int BoundOf(const WRecord* record, const SortCache& cache, bool equalsFirst) const;
    // Numeric sort keys (plain numeric columns, Calc columns over stored columns) are read
    // once per change and kept with the row; the others are read at each comparison.
    void FillCache(const WRecord* record, SortCache& cache) const;
    int CompareCached(const WRecord* a, const SortCache& ca, const WRecord* b,
                      const SortCache& cb) const;
    // CompareCached for a lone kept numeric key, inline and without branches: most sorted
    // views order by one price or count.
    struct LoneNumber {
        bool descending;
        int operator()(const WRecord*, const SortCache& ca, const WRecord*,
                       const SortCache& cb) const {
            return (*this)(ca.value[0].number, cb.value[0].number);
        }
        int operator()(double x, double y) const {
            const int c = (x > y) - (x < y);
            return descending ? -c : c;
        }
    };
    // fn(below), below the test of BoundByNumber for a row whose lone kept number is y: the
    // rows that sort before it (equalsFirst: and those equal to it). Only where lone_ is set.
    template <class Fn> decltype(auto) WithLoneBelow(double y, bool equalsFirst, Fn fn) const {
        if (lone_ > 0)
            return equalsFirst ? fn([y](double x) { return !(x > y); })
                               : fn([y](double x) { return x < y; });
        return equalsFirst ? fn([y](double x) { return !(x < y); })
                           : fn([y](double x) { return x > y; });
    }
    // fn(compare), compare as CompareCached: LoneNumber where it gives the same answers.
    template <class Fn> decltype(auto) WithOrder(Fn fn) const {
        if (lone_ != 0 && source_)
            return fn(LoneNumber{lone_ < 0});
        return fn([this](const WRecord* a, const SortCache& ca, const WRecord* b,
                         const SortCache& cb) { return CompareCached(a, ca, b, cb); });
    }
    void Notify(long a, unsigned long event, WRecord* record, int row);
    // Before an update is announced: a row ordered by one number that may move asks for the
    // keys of the block it would move into.
    static void AheadFunc(void* context, const WRecord* record);
    // Asks for AheadFunc while the rows are noted in the records and ordered by one number.
    void FollowAhead();
    // For the checked build. Rows [from, to) each find their own place and, when every sort
    // key is kept with the rows (others may change unseen), follow the sort order.
    bool RowsInStep(int from, int to) const;
    int CompareKey(std::int32_t key, const WRecord* a, const WRecord* b) const;
    std::string CellText(const WRecord* record, int column) const;

    // Declared first: destroyed last, so event 1 reaches the subscribers after the rest.
    Watcher watcher_;
    WatchList subscriptions_;
    std::vector<std::int32_t> sortKeys_;
    // By sort key: how its values are kept with the rows.
    enum : char { KeptLive, KeptNumber, KeptText };
    std::vector<char> cacheable_;
    int lone_ = 0;                // 1 or -1: one sort key, a kept number, ascending or descending
    std::vector<char> sortReads_; // by source ordinal: read by a sort key
    // Scratch texts of the comparisons, so sorting allocates nothing per compare.
    mutable std::string scratchA_, scratchB_;
    std::vector<std::int32_t> columns_;
    std::vector<int> sourceToView_;            // by source ordinal; -1 none
    std::vector<std::vector<int>> dependents_; // by source ordinal: expression columns
    std::unordered_map<int, int> slots_;       // source ordinal -> dependency slot
    std::unique_ptr<RowTree> rows_;
    std::unordered_map<std::string, int> names_;
    // A selected column is named as written, brackets kept; a name finds it with or without.
    int FindName(const std::string& upperName) const;
    std::unordered_map<int, std::unique_ptr<Bison>> parsers_;
    WRset* source_ = nullptr;
    void* sourceWatch_ = nullptr;
    WRset* rowSet_ = nullptr; // the set whose row-note slot the rows use, null none
    int rowSlot_ = -1;
    int columnCount_ = 0;
    std::unique_ptr<Filter> filter_;
};

} // namespace kelmora
