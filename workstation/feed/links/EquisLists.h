#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "workstation/resources/ResourceIds.h"

// The symbol lists of the MetaStock link manager, without windows: the daily list (one row per
// symbol, with the last date of its security in the daily folder) and the intraday list (one
// row per symbol and interval), their limits, drops, deletions, interval choices and sorting,
// and the alias file "_Ms.als" that keeps both between runs. The manager's pages show these
// rows as they stand. UI thread only.
namespace olbem {

// Intraday interval bits of a symbol's set; kUnassigned marks a row whose interval is not
// chosen yet.
enum EquisInterval : int {
    kMin1 = 1,
    kMin2 = 2,
    kMin5 = 4,
    kMin10 = 8,
    kHour1 = 16,
    kUnassigned = 32,
    kAllIntervals = 31,
};
// The menu commands that choose 1, 2, 5, 10 minutes and 1 hour, in bit order, run from
// res::ID_MAIN_GRAPHS_1MIN to res::ID_MAIN_GRAPHS_1HOUR.

// "%d Min." for 1, 2, 5 and 10 minutes, "1 Hour", and "" for an unassigned row.
std::string IntervalText(int bit);
// The bit of an interval command; 0 for any other.
int IntervalOfCommand(std::uint32_t command);
// The request's time unit and unit count of a bit: minutes are unit 3, the hour unit 4.
struct UnitCount {
    int unit = 0, count = 0;
    bool operator<(const UnitCount& o) const {
        return unit != o.unit ? unit < o.unit : count < o.count;
    }
    bool operator==(const UnitCount& o) const = default;
};
UnitCount UnitCountOf(int bit);

struct EquisNames {
    std::string english, arabic;
};
using EquisNameLookup = std::function<EquisNames(const std::string& symbol)>;
// The last date (yyyymmdd) of the symbol's security in the daily folder; 0 for none.
using EquisLastDate = std::function<int(const std::string& symbol)>;

// The removal of blanks and the cut at "," of a dropped text.
std::vector<std::string> DroppedSymbols(const std::string& text);
// "%d-%02d-%02d" of a yyyymmdd date, "" for 0; and back (0 for "").
std::string LastDateText(int date);
int LastDateOf(const std::string& text);

// What both lists keep besides their rows: the symbols, how many rows may be listed, the sort
// column, the column widths and whether the first refresh has run.
class EquisListState {
public:
    const std::map<std::string, int>& Symbols() const { return m_symbols; }
    std::map<std::string, int>& Symbols() { return m_symbols; }
    int Maximum() const { return m_maximum; }
    int SortColumn() const { return m_sort; }
    void SetSortColumn(int column) { m_sort = column; }
    std::vector<int>& Widths() { return m_widths; }

protected:
    EquisListState(int maximum, std::vector<int> widths)
        : m_maximum(maximum), m_widths(std::move(widths)) {}

    std::map<std::string, int> m_symbols; // symbol -> 0 (daily) or its interval set
    int m_maximum;
    int m_sort = 0;
    std::vector<int> m_widths;
    bool m_firstRefresh = true;
};

class EquisDailyList : public EquisListState {
public:
    static constexpr int kColumns = 4; // Isin, Name, Arab Name, Last Date
    struct Row {
        std::string symbol, name, arabic, lastDate;
    };

    EquisDailyList(EquisNameLookup names, EquisLastDate lastDate);

    // Rows for every symbol of the map (as read from the alias file), then sorted.
    void Fill();
    // A drop is accepted over the list while it holds fewer rows than the maximum.
    bool CanDrop(bool overList) const;
    // Adds the new symbols in order until the list is full; the symbols added.
    std::vector<std::string> Drop(const std::string& text);
    // The first refresh: the quota (when 0 or more) becomes the maximum and the first rows go
    // while there are too many. The (symbol, last date) of every row left, to be exported.
    std::vector<std::pair<std::string, int>> FirstRefresh(int quota);
    // Rows by index (any order); their symbols leave the map.
    void DeleteRows(std::vector<int> rows);
    void SetLastDate(const std::string& symbol, int date);
    void Sort(int column);

    const std::vector<Row>& Rows() const { return m_rows; }
    bool FirstRefreshDone() const { return !m_firstRefresh; }

private:
    Row MakeRow(const std::string& symbol) const;

    EquisNameLookup m_names;
    EquisLastDate m_lastDate;
    std::vector<Row> m_rows;
};

class EquisRealTimeList : public EquisListState {
public:
    static constexpr int kColumns = 4; // Isin, Type, Name, Arab Name
    struct Row {
        std::string symbol;
        int bit = kUnassigned;
        std::string name, arabic;
    };

    explicit EquisRealTimeList(EquisNameLookup names);

    // One row per symbol and bit of its set (1, 2, 4, 8, 16, 32), then sorted.
    void Fill();
    bool CanDrop(bool overList) const;
    // A symbol not listed, or one with neither an unassigned row nor all five intervals, gets
    // an unassigned row; stops when the list is full. The symbols that got a row.
    std::vector<std::string> Drop(const std::string& text);
    // The intervals the row's symbol has already: those menu items are greyed.
    int TakenIntervals(int row) const;
    // The row's interval becomes that of the command; false for a taken interval or a bad
    // row or command.
    bool ChooseInterval(int row, std::uint32_t command);
    // Rows by index; each row's bit leaves its symbol's set, an empty set its symbol.
    void DeleteRows(std::vector<int> rows);
    // The first refresh: half the quota (when 0 or more) becomes the maximum and the first
    // rows go while there are too many. True the first time.
    bool FirstRefresh(int quota);
    // Every (symbol, unit and count) the chosen intervals ask for.
    std::vector<std::pair<std::string, UnitCount>> Requests() const;
    void Sort(int column);
    static std::string TypeSortKey(const std::string& typeText);

    const std::vector<Row>& Rows() const { return m_rows; }

private:
    Row MakeRow(const std::string& symbol, int bit) const;
    void DeleteRow(int row);

    EquisNameLookup m_names;
    std::vector<Row> m_rows;
};

// "_Ms.als": a class-library archive of 32-bit little-endian integers and archive strings:
//   0;
//   intraday: sort column, n, n x (symbol, interval set), column count, widths;
//   daily:    sort column, n, n x (symbol, 0), column count, widths.
// Reading keeps the first `dailyMaximum` daily symbols and every intraday pair; a damaged or
// missing file leaves both lists empty. Writing goes to a new file renamed over the old, so a
// failure midway never leaves half a file.
class MsAliasFile {
public:
    static constexpr const char* kName = "_Ms.als";
    static std::vector<std::uint8_t> Write(EquisRealTimeList& realTime, EquisDailyList& daily);
    static bool Read(const std::vector<std::uint8_t>& bytes, EquisRealTimeList& realTime,
                     EquisDailyList& daily, int dailyMaximum = 40);
    static bool Save(const std::filesystem::path& file, EquisRealTimeList& realTime,
                     EquisDailyList& daily);
    static bool Load(const std::filesystem::path& file, EquisRealTimeList& realTime,
                     EquisDailyList& daily, int dailyMaximum = 40);
};

} // namespace olbem
