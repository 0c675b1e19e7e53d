/*
 * Holds the symbol lists behind the daily and intraday exports and saves both in one binary file.
 * In each list a symbol map is the lasting state and the rows are its display form: Fill rebuilds
 * the rows from the map, and dropping, choosing and deleting change both together. An intraday
 * symbol carries a set of interval bits with one row per bit, and a freshly dropped one has the
 * unassigned bit until an interval is chosen. The file stores the map, sort column and widths, so
 * Fill must follow a load before rows appear.
 */
#include "workstation/feed/links/EquisLists.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/core/Archive.h"
#include "platform/core/FileReplace.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {

// Fixes the order of one symbol's rows in Fill and of its entries in Requests, with the unassigned
// row last.
constexpr int kBits[] = {kMin1, kMin2, kMin5, kMin10, kHour1, kUnassigned};

void SortRows(auto& rows, auto key) {
    // Stable, so rows with equal keys keep the order they had before the sort.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
        return platform::CompareCp(key(a), key(b)) < 0;
    });
}

// Indices highest first, each once, so deleting one leaves the others valid.
std::vector<int> Descending(std::vector<int> rows, std::size_t size) {
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Indices outside the list are dropped here, which is why the delete loops can index without a
    // check. Rows {1, 4, 1, 9} of a list of 5 come out as {4, 1}.
    std::erase_if(rows, [&](int r) { return r < 0 || std::size_t(r) >= size; });
    return rows;
}

} // namespace

std::string IntervalText(int bit) {
    switch (bit) {
    case kMin1:
        return "1 Min.";
    case kMin2:
        return "2 Min.";
    case kMin5:
        return "5 Min.";
    case kMin10:
        return "10 Min.";
    case kHour1:
        return "1 Hour";
    default:
        return {};
    }
}

int IntervalOfCommand(std::uint32_t command) {
    if (command < res::ID_MAIN_GRAPHS_1MIN || command > res::ID_MAIN_GRAPHS_1HOUR)
        return 0;
    // Relies on the command ids being consecutive and in the order of the interval bits: the first
    // command gives 1, the next 2, the one after 4. A new interval must keep both orders in step.
    return 1 << (command - res::ID_MAIN_GRAPHS_1MIN);
}

UnitCount UnitCountOf(int bit) {
    // The pair goes into the query text as it stands, so five minutes, {3, 5}, ends up as
    // "**ABC|35".
    switch (bit) {
    case kMin1:
        return {3, 1};
    case kMin2:
        return {3, 2};
    case kMin5:
        return {3, 5};
    case kMin10:
        return {3, 10};
    case kHour1:
        return {4, 1};
    default:
        return {};
    }
}

std::vector<std::string> DroppedSymbols(const std::string& text) {
    std::string plain;
    for (char c : text)
        if (c != ' ')
            plain += c;
    std::vector<std::string> parts;
    // Blanks are already gone, so "AB C, ,DE" is split as "ABC,,DE" and leaves "ABC" and "DE". The
    // count is raised to at least 0 before the resize, because a negative one would turn into a
    // huge size.
    const int n = platform::SplitString(plain, parts, ",");
    parts.resize(std::size_t(std::max(n, 0)));
    std::erase_if(parts, [](const std::string& s) { return s.empty(); });
    return parts;
}

std::string LastDateText(int date) {
    if (date == 0)
        return {};
    char text[32];
    // 20240305 splits into 2024, 305 % 100 and 05, giving "2024-03-05". With the year first and
    // the fields padded, sorting the date column as text follows the dates.
    std::snprintf(text, sizeof text, "%d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

int LastDateOf(const std::string& text) {
    int y = 0, m = 0, d = 0;
    // The inverse of LastDateText: "2024-03-05" gives 20240305. An empty or incomplete text gives
    // 0, which StartDaily takes as a request for all bars.
    if (std::sscanf(text.c_str(), "%d-%d-%d", &y, &m, &d) != 3)
        return 0;
    return y * 10000 + m * 100 + d;
}

// --- daily ---------------------------------------------------------------------------

EquisDailyList::EquisDailyList(EquisNameLookup names, EquisLastDate lastDate)
    : EquisListState(40, {100, 180, 180, 120}), m_names(std::move(names)),
      m_lastDate(std::move(lastDate)) {}

EquisDailyList::Row EquisDailyList::MakeRow(const std::string& symbol) const {
    Row row;
    row.symbol = symbol;
    if (m_names) {
        EquisNames n = m_names(symbol);
        row.name = n.english;
        row.arabic = n.arabic;
    }
    row.lastDate = LastDateText(m_lastDate ? m_lastDate(symbol) : 0);
    return row;
}

void EquisDailyList::Fill() {
    m_rows.clear();
    for (const auto& [symbol, unused] : m_symbols)
        m_rows.push_back(MakeRow(symbol));
    // The rows were just added in symbol order, so the stable sort leaves ties in that order.
    Sort(m_sort);
}

bool EquisDailyList::CanDrop(bool overList) const {
    return overList && int(m_rows.size()) < m_maximum;
}

std::vector<std::string> EquisDailyList::Drop(const std::string& text) {
    std::vector<std::string> added;
    for (const std::string& symbol : DroppedSymbols(text)) {
        // Checked before each symbol, so a drop of many fills the list to its maximum and ignores
        // the rest. New rows go to the end and take their sorted place at the next Sort or Fill.
        if (int(m_rows.size()) >= m_maximum)
            break;
        if (m_symbols.count(symbol))
            continue;
        m_symbols[symbol] = 0;
        m_rows.push_back(MakeRow(symbol));
        added.push_back(symbol);
    }
    return added;
}

std::vector<std::pair<std::string, int>> EquisDailyList::FirstRefresh(int quota) {
    std::vector<std::pair<std::string, int>> exports;
    if (!m_firstRefresh)
        return exports;
    m_firstRefresh = false;
    // A negative quota leaves the maximum as it was.
    if (quota >= 0)
        m_maximum = quota;
    // Cuts from the top of the current order: with 5 rows and a quota of 3 the first two go, along
    // with their symbols. The test for empty ends the loop whatever the maximum is.
    while (!m_rows.empty() && int(m_rows.size()) > m_maximum)
        DeleteRows({0});
    for (const Row& row : m_rows)
        exports.emplace_back(row.symbol, LastDateOf(row.lastDate));
    return exports;
}

void EquisDailyList::DeleteRows(std::vector<int> rows) {
    for (int r : Descending(std::move(rows), m_rows.size())) {
        // The symbol is read from the row, so it has to leave the map before the row is erased.
        m_symbols.erase(m_rows[std::size_t(r)].symbol);
        m_rows.erase(m_rows.begin() + r);
    }
}

void EquisDailyList::SetLastDate(const std::string& symbol, int date) {
    for (Row& row : m_rows)
        if (row.symbol == symbol)
            row.lastDate = LastDateText(date);
}

void EquisDailyList::Sort(int column) {
    // Clamped because the lambda treats whatever is not column 0, 1 or 2 as the last one; the
    // clamped value is also what gets saved.
    m_sort = std::clamp(column, 0, kColumns - 1);
    const int c = m_sort;
    SortRows(m_rows, [c](const Row& r) -> const std::string& {
        return c == 0 ? r.symbol : c == 1 ? r.name : c == 2 ? r.arabic : r.lastDate;
    });
}

// --- intraday ------------------------------------------------------------------------

EquisRealTimeList::EquisRealTimeList(EquisNameLookup names)
    : EquisListState(20, {100, 60, 180, 180}), m_names(std::move(names)) {}

EquisRealTimeList::Row EquisRealTimeList::MakeRow(const std::string& symbol, int bit) const {
    Row row;
    row.symbol = symbol;
    row.bit = bit;
    if (m_names) {
        EquisNames n = m_names(symbol);
        row.name = n.english;
        row.arabic = n.arabic;
    }
    return row;
}

void EquisRealTimeList::Fill() {
    m_rows.clear();
    // A symbol with two intervals and the unassigned bit yields three rows; one with no known bit
    // yields none.
    for (const auto& [symbol, set] : m_symbols)
        for (int bit : kBits)
            if (set & bit)
                m_rows.push_back(MakeRow(symbol, bit));
    Sort(m_sort);
}

bool EquisRealTimeList::CanDrop(bool overList) const {
    return overList && int(m_rows.size()) < m_maximum;
}

std::vector<std::string> EquisRealTimeList::Drop(const std::string& text) {
    std::vector<std::string> added;
    for (const std::string& symbol : DroppedSymbols(text)) {
        if (int(m_rows.size()) >= m_maximum)
            break;
        auto it = m_symbols.find(symbol);
        // A symbol may have one unassigned row at a time, and none once every interval is taken,
        // since there would be nothing left to choose for it.
        if (it != m_symbols.end() &&
            ((it->second & kUnassigned) || (it->second & kAllIntervals) == kAllIntervals))
            continue;
        // Adds the bit to the intervals already chosen; for a new symbol operator[] starts the set
        // at 0.
        m_symbols[symbol] |= kUnassigned;
        m_rows.push_back(MakeRow(symbol, kUnassigned));
        added.push_back(symbol);
    }
    return added;
}

int EquisRealTimeList::TakenIntervals(int row) const {
    if (row < 0 || std::size_t(row) >= m_rows.size())
        return 0;
    auto it = m_symbols.find(m_rows[std::size_t(row)].symbol);
    return it == m_symbols.end() ? 0 : it->second & kAllIntervals;
}

bool EquisRealTimeList::ChooseInterval(int row, std::uint32_t command) {
    const int bit = IntervalOfCommand(command);
    // An interval can belong to one row per symbol, so a bit already taken is refused. That
    // includes the row's own current interval, and choosing it again returns false.
    if (bit == 0 || row < 0 || std::size_t(row) >= m_rows.size() || (TakenIntervals(row) & bit))
        return false;
    Row& r = m_rows[std::size_t(row)];
    int& set = m_symbols[r.symbol];
    // Swaps the row's old bit for the new one and leaves the other rows' bits alone: with kMin1
    // and kMin5 set, moving the kMin1 row to kMin10 leaves kMin5 and kMin10.
    set = (set & ~r.bit) | bit;
    r.bit = bit;
    return true;
}

void EquisRealTimeList::DeleteRow(int row) {
    // No range check here: callers must pass an existing row. The reference dies with the row, so
    // the bit is cleared in the map before the erase.
    const Row& r = m_rows[std::size_t(row)];
    auto it = m_symbols.find(r.symbol);
    if (it != m_symbols.end()) {
        it->second &= ~r.bit;
        // A symbol whose last row goes must leave the map too, or it would be saved without
        // anything to show.
        if (it->second == 0)
            m_symbols.erase(it);
    }
    m_rows.erase(m_rows.begin() + row);
}

void EquisRealTimeList::DeleteRows(std::vector<int> rows) {
    for (int r : Descending(std::move(rows), m_rows.size()))
        DeleteRow(r);
}

bool EquisRealTimeList::FirstRefresh(int quota) {
    if (!m_firstRefresh)
        return false;
    m_firstRefresh = false;
    // Half the quota, rounded down: 5 allows 2 rows. The limit counts rows, so a symbol with two
    // intervals uses two.
    if (quota >= 0)
        m_maximum = quota / 2;
    while (!m_rows.empty() && int(m_rows.size()) > m_maximum)
        DeleteRow(0);
    return true;
}

std::vector<std::pair<std::string, UnitCount>> EquisRealTimeList::Requests() const {
    std::vector<std::pair<std::string, UnitCount>> out;
    // Unassigned rows ask for nothing. The result is the full wanted list in the form
    // EquisExports::EnsureRealTime takes.
    for (const auto& [symbol, set] : m_symbols)
        for (int bit : kBits)
            if (bit != kUnassigned && (set & bit))
                out.emplace_back(symbol, UnitCountOf(bit));
    return out;
}

std::string EquisRealTimeList::TypeSortKey(const std::string& typeText) {
    // "1 Hour" sorts after the minutes, "10" after "5".
    if (typeText == "1 Hour")
        return "Hour";
    std::string key = typeText;
    // "10 Min." becomes "55 Min.", which lands after "5 Min." because a blank sorts before a
    // digit. An unassigned row has an empty text and so an empty key.
    if (key.rfind("10", 0) == 0)
        key.replace(0, 2, "55");
    return key;
}

void EquisRealTimeList::Sort(int column) {
    m_sort = std::clamp(column, 0, kColumns - 1);
    const int c = m_sort;
    SortRows(m_rows, [c](const Row& r) -> std::string {
        return c == 0   ? r.symbol
               : c == 1 ? TypeSortKey(IntervalText(r.bit))
               : c == 2 ? r.name
                        : r.arabic;
    });
}

// --- the alias file ------------------------------------------------------------------

std::vector<std::uint8_t> MsAliasFile::Write(EquisRealTimeList& realTime, EquisDailyList& daily) {
    platform::Archive ar;
    // Read goes through the fields in exactly this order and skips this first number, so a change
    // here needs the same change there.
    ar.WriteLong(0);
    ar.WriteLong(realTime.SortColumn());
    ar.WriteLong(std::int32_t(realTime.Symbols().size()));
    for (const auto& [symbol, set] : realTime.Symbols()) {
        ar.WriteString(symbol);
        ar.WriteLong(set);
    }
    ar.WriteLong(std::int32_t(realTime.Widths().size()));
    for (int w : realTime.Widths())
        ar.WriteLong(w);
    ar.WriteLong(daily.SortColumn());
    ar.WriteLong(std::int32_t(daily.Symbols().size()));
    for (const auto& [symbol, unused] : daily.Symbols()) {
        ar.WriteString(symbol);
        // Keeps daily entries in the same text-and-number form as the intraday ones; Read discards
        // the number.
        ar.WriteLong(0);
    }
    ar.WriteLong(std::int32_t(daily.Widths().size()));
    for (int w : daily.Widths())
        ar.WriteLong(w);
    return ar.Buffer();
}

bool MsAliasFile::Read(const std::vector<std::uint8_t>& bytes, EquisRealTimeList& realTime,
                       EquisDailyList& daily, int dailyMaximum) {
    std::map<std::string, int> rt, d;
    int rtSort = 0, dSort = 0;
    std::vector<int> rtWidths, dWidths;
    // A count larger than what is left cannot be real: the file is damaged.
    auto count = [](platform::Archive& ar, std::size_t each) {
        // The sign is tested first, since a negative count would become huge as a size. A count of
        // 100 entries of 5 bytes with 200 bytes left needs 500 and is refused before anything is
        // read.
        const std::int32_t n = ar.ReadLong();
        if (n < 0 || std::size_t(n) * each > ar.Remaining())
            throw platform::ArchiveError("bad count");
        return n;
    };
    try {
        platform::Archive ar(bytes);
        ar.ReadLong();
        rtSort = ar.ReadLong();
        // Five bytes is the least an entry can take: four for the number and one for the text. The
        // width loops use four, for a bare number.
        for (std::int32_t i = 0, n = count(ar, 5); i < n; ++i) {
            std::string symbol = ar.ReadString();
            rt[symbol] = ar.ReadLong();
        }
        for (std::int32_t i = 0, n = count(ar, 4); i < n; ++i)
            rtWidths.push_back(ar.ReadLong());
        dSort = ar.ReadLong();
        for (std::int32_t i = 0, n = count(ar, 5); i < n; ++i) {
            std::string symbol = ar.ReadString();
            ar.ReadLong();
            // Entries past the maximum are still read, so that the widths behind them are found at
            // the right position.
            if (int(d.size()) < dailyMaximum)
                d[symbol] = 0;
        }
        for (std::int32_t i = 0, n = count(ar, 4); i < n; ++i)
            dWidths.push_back(ar.ReadLong());
    } catch (const platform::ArchiveError&) {
        // The values so far went into locals, so a damaged file empties both symbol lists but
        // leaves sort columns and widths as they were.
        realTime.Symbols().clear();
        daily.Symbols().clear();
        return false;
    }
    // A set without any known bit would give a symbol no row, so the user could neither see nor
    // delete it.
    std::erase_if(rt,
                  [](const auto& e) { return (e.second & (kAllIntervals | kUnassigned)) == 0; });
    realTime.Symbols() = std::move(rt);
    realTime.SetSortColumn(std::clamp(rtSort, 0, EquisRealTimeList::kColumns - 1));
    // A file without widths keeps the present ones.
    if (!rtWidths.empty())
        realTime.Widths() = std::move(rtWidths);
    daily.Symbols() = std::move(d);
    daily.SetSortColumn(std::clamp(dSort, 0, EquisDailyList::kColumns - 1));
    if (!dWidths.empty())
        daily.Widths() = std::move(dWidths);
    return true;
}

bool MsAliasFile::Save(const std::filesystem::path& file, EquisRealTimeList& realTime,
                       EquisDailyList& daily) {
    // The whole content is built in memory before the file is touched.
    const std::vector<std::uint8_t> bytes = Write(realTime, daily);
    return platform::ReplaceFile(file, bytes);
}

bool MsAliasFile::Load(const std::filesystem::path& file, EquisRealTimeList& realTime,
                       EquisDailyList& daily, int dailyMaximum) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened, such as on a first start, ends like a damaged one: both lists
    // empty and false returned.
    if (!in) {
        realTime.Symbols().clear();
        daily.Symbols().clear();
        return false;
    }
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    return Read(bytes, realTime, daily, dailyMaximum);
}

} // namespace olbem
