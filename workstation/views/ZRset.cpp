/*
 * Runs select texts over in-memory results and hands out their rows, either as one set walked by a
 * cursor or as several stacked sets joined on a key column. Open takes off the Top limit, stacks
 * the opened result and, in join mode, hooks Relay to its events. From the second result on, Join
 * maps each key text to one record per result; SeekKey or a relayed event makes those records
 * current, and GetVariant reads them. The join key has to be set before the first Open. The key
 * map, the row entries pointing into it and the join stamp depend on each other and must change
 * together.
 */
#include "workstation/views/ZRset.h"

#include <cstdlib>
#include <vector>

#include "platform/core/Text.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/records/WRset.h"

namespace olbem {

namespace {

// The query without "Top n" after select; the limit read from it (0 when absent).
std::string TakeTop(const std::string& query, int& top) {
    // "select top 5 SymbolID from T" gives "select SymbolID from T" and sets top to 5. Without a
    // leading "top" the trimmed text comes back and top is not written, so the caller's value
    // stands.
    const std::string text(platform::TrimBlanks(query));
    std::size_t at = 0;
    while (at < text.size() && !platform::IsSpaceOrTab(text[at]))
        ++at;
    const std::string head = text.substr(0, at);
    std::vector<std::string> words;
    std::size_t i = at;
    // Three words are enough to decide: "top", its number and at least one thing selected. Commas
    // part words just as blanks do.
    for (int w = 0; w < 3 && i < text.size(); ++w) {
        while (i < text.size() && (platform::IsSpaceOrTab(text[i]) || text[i] == ','))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !platform::IsSpaceOrTab(text[i]) && text[i] != ',')
            ++i;
        if (i > start)
            words.push_back(text.substr(start, i - start));
    }
    if (words.size() < 3 || !platform::EqualsAsciiNoCase(words[0], "top"))
        return text;
    top = std::atoi(words[1].c_str());
    // Cut up to the end of the number.
    const std::size_t topAt = text.find_first_not_of(" \t,", at);
    // The search starts three characters past topAt, just behind the word "top". The third word
    // found above guarantees a separator after the number.
    std::size_t numberEnd = text.find_first_not_of(" \t,", topAt + 3);
    numberEnd = text.find_first_of(" \t,", numberEnd);
    return head + " " + text.substr(numberEnd == std::string::npos ? text.size() : numberEnd + 1);
}

} // namespace

ZRset::ZRset() {
    m_keySeq.fill(-1);
}

ZRset::~ZRset() {
    // The watches go while the results they were placed on still exist.
    m_watches.RemoveAll();
}

void ZRset::Open(int, const std::string& query, int) {
    std::vector<std::string> bound;
    const std::string text = BindEscapedLiterals(query, bound);
    Open(text, bound);
}

void ZRset::Open(const std::string& query, const std::vector<std::string>& bound) {
    // Outside join mode one result is the limit; in join mode results stack until kMaxResults.
    if (query.empty() || (m_count > 0 && !m_joinMode) || m_count >= kMaxResults)
        return;
    // Works on a copy, so a query that fails to open leaves the limit in force unchanged.
    int top = m_top;
    const std::string text = TakeTop(query, top);
    auto result = std::make_unique<kelmora::ARset>();
    if (!result->Open(text.c_str(), bound) || result->GetSource() == nullptr)
        return;
    m_top = top;
    kelmora::ARset* r = result.get();
    m_results[std::size_t(m_count++)] = std::move(result);
    // Hooked before the join below, so events of this result reach OnSetEvent from the start. The
    // context is this object, which is why the watches must be gone before it is.
    if (m_joinMode)
        m_watches.Add(r->Watch(1, &ZRset::Relay, this));
    // A single result has nothing to be joined with; each further one changes which keys are held
    // by all, so the join is done anew.
    if (m_count >= 2)
        Join();
}

int ZRset::Close() {
    // Must come before the results are deleted, since the watches sit on them.
    m_watches.RemoveAll();
    for (auto& r : m_results)
        r.reset();
    m_count = 0;
    m_joined.clear();
    m_joinedCount = 0;
    // These hold bare pointers into m_joined, which was just emptied, so they cannot outlive it.
    for (auto& rows : m_rowEntries)
        rows.clear();
    m_current.fill(nullptr);
    m_currentKey.clear();
    // Cached column positions belong to the sources of the closed results; the next ones may have
    // the key elsewhere. Join mode and key are kept, so later opens stack again.
    m_keySeq.fill(-1);
    return 1;
}

int ZRset::IsOpen() {
    return m_results[0] ? 1 : 0;
}

long ZRset::GetRecordCount() {
    if (!m_results[0])
        return 0;
    const int n = m_results[0]->GetCount();
    // With a limit of 5, 12 rows count as 5 and 3 rows as 3; a limit of 0 means none.
    return m_top > 0 && m_top < n ? m_top : n;
}

bool ZRset::AtEnd() {
    // An empty result is at its end at once, as the cursor 0 already equals the count.
    return !m_results[0] || m_cursor >= GetRecordCount();
}

int ZRset::MoveFirst() {
    m_cursor = 0;
    return 1;
}

int ZRset::Requery(int) {
    // The query is not run again; only the cursor goes back to the first row.
    if (IsOpen())
        MoveFirst();
    return 1;
}

int ZRset::MoveNext() {
    if (AtEnd())
        return 0;
    // May step to one past the last row. That is the end state AtEnd reports, and from there a
    // further call returns 0.
    ++m_cursor;
    return 1;
}

int ZRset::MoveLast() {
    if (!IsOpen())
        return 0;
    const long n = GetRecordCount();
    // With no rows the cursor stays at 0, which AtEnd still reads as the end.
    m_cursor = n > 0 ? int(n - 1) : 0;
    return 1;
}

int ZRset::IsEOF() {
    return AtEnd() ? 1 : 0;
}

int ZRset::SetAbsolutePosition(long row) {
    if (!m_results[0] || row < 0 || row >= m_results[0]->GetCount())
        return 0;
    m_cursor = int(row);
    return 1;
}

int ZRset::GetFieldCount() {
    return m_results[0] ? m_results[0]->GetColumnCount() : 0;
}

int ZRset::GetFieldName(int column, std::string& name) {
    return m_results[0] ? m_results[0]->GetFieldName(column, name) : 0;
}

int ZRset::GetFieldValue(int column, std::string& value) {
    if (column < 0 || !m_results[0])
        return 0;
    return m_results[0]->GetFieldValue(m_cursor, column, value) ? 1 : 0;
}

// The numeric overloads read the text and convert it. On failure value is left untouched; text
// that is no number succeeds with 0.
int ZRset::GetFieldValue(int column, double& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::strtod(t.c_str(), nullptr);
    return 1;
}

int ZRset::GetFieldValue(int column, long& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::strtol(t.c_str(), nullptr, 10);
    return 1;
}

int ZRset::GetFieldValue(int column, int& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::atoi(t.c_str());
    return 1;
}

int ZRset::GetFieldValue(const char* column, std::string& value) {
    // Refused for stacked results, because the cursor walks the first result only; GetVariant by
    // name serves those.
    if (!m_results[0] || AtEnd() || m_count > 1 || column == nullptr)
        return 0;
    const int index = m_results[0]->GetFieldNum(column);
    if (index < 0)
        return 0;
    return GetFieldValue(index, value);
}

int ZRset::GetFieldValue(const char* column, double& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::strtod(t.c_str(), nullptr);
    return 1;
}

int ZRset::GetFieldValue(const char* column, long& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::strtol(t.c_str(), nullptr, 10);
    return 1;
}

int ZRset::GetFieldValue(const char* column, int& value) {
    std::string t;
    if (!GetFieldValue(column, t))
        return 0;
    value = std::atoi(t.c_str());
    return 1;
}

platform::Variant ZRset::GetVariant(int column) {
    if (AtEnd() || column < 0)
        return {};
    std::string v;
    // One result is read at the cursor; stacked ones are read from the current records that
    // SeekEntry set.
    if (m_count == 1)
        return m_results[0]->GetFieldValue(m_cursor, column, v) ? platform::Variant(v)
                                                                : platform::Variant();
    for (int i = 0; i < m_count; ++i) {
        const int n = m_results[std::size_t(i)]->GetColumnCount();
        if (column < n) {
            const kelmora::WRecord* rec = m_current[std::size_t(i)];
            if (rec && m_results[std::size_t(i)]->GetFieldValue(rec, column, v))
                return platform::Variant(v);
            return {};
        }
        // Makes the column relative to the next result: with results of 3 and 4 columns, column 5
        // becomes column 2 of the second.
        column -= n;
    }
    return {};
}

platform::Variant ZRset::GetVariant(const std::string& name) {
    if (AtEnd())
        return {};
    if (m_count == 1) {
        const int index = m_results[0]->GetFieldNum(name);
        return index < 0 ? platform::Variant() : GetVariant(index);
    }
    for (int i = 0; i < m_count; ++i) {
        // The first result having the column answers for it. If that one has no current record the
        // value is empty, and later results with the same name are not tried.
        const int index = m_results[std::size_t(i)]->GetFieldNum(name);
        if (index < 0)
            continue;
        std::string v;
        const kelmora::WRecord* rec = m_current[std::size_t(i)];
        if (rec && m_results[std::size_t(i)]->GetFieldValue(rec, index, v))
            return platform::Variant(v);
        return {};
    }
    return {};
}

void* ZRset::Watch(unsigned long mask, kelmora::WatchCallback callback, void* context) {
    return m_results[0] ? m_results[0]->Watch(mask, callback, context) : nullptr;
}

int ZRset::SetJoinKey(const std::string& column) {
    // Refused once a result is stacked: Open hooks events only in join mode, so an earlier result
    // would never report its changes.
    if (m_count > 0)
        return 0;
    m_joinMode = 1;
    m_joinKey = column;
    return 1;
}

// Finds the key column in a result's source and remembers it. A miss stays -1 and is looked up
// again at the next call.
int ZRset::KeySeq(int result) {
    int& seq = m_keySeq[std::size_t(result)];
    // Columns are only ever added, so a position once found stays.
    if (seq < 0)
        if (const kelmora::WRset* set = m_results[std::size_t(result)]->GetSource())
            seq = set->GetColumnSeq(m_joinKey);
    return seq;
}

const ZRset::JoinedKey* ZRset::FindJoined(const std::string& key) const {
    const auto it = m_joined.find(key);
    // An entry left from an earlier join, or one not held by every result, counts as not found.
    return it == m_joined.end() || !Joined(it->second) ? nullptr : &it->second;
}

int ZRset::Join() {
    // Keys no longer held are dropped once they outnumber the joined ones; the row entries
    // may name them, so they go too.
    if (m_joined.size() > 64 && m_joined.size() > 2 * std::size_t(m_joinedCount)) {
        // With 100 entries and 40 joined, 100 exceeds 80 and the rest are dropped; up to 64
        // entries nothing is. This has to precede the new stamp below, after which no entry would
        // read as joined and all would be erased.
        std::erase_if(m_joined, [&](const auto& item) { return !Joined(item.second); });
        for (auto& rows : m_rowEntries)
            rows.clear();
    }
    // Entries are emptied as this join first meets them, not all beforehand.
    if (++m_join == 0) {
        for (auto& [key, entry] : m_joined)
            entry.join = 0;
        m_join = 1;
    }
    m_joinedCount = 0;
    for (int i = 0; i < m_count; ++i) {
        kelmora::ARset* r = m_results[std::size_t(i)].get();
        const kelmora::WRset* set = r->GetSource();
        const int seq = KeySeq(i);
        std::vector<JoinedKey*>& rowEntries = m_rowEntries[std::size_t(i)];
        // A result without source or key column adds no key, so no entry can reach m_count and the
        // joined set comes out empty.
        if (!set || seq < 0) {
            rowEntries.clear();
            continue;
        }
        const int rows = r->GetCount();
        rowEntries.resize(std::size_t(rows), nullptr);
        for (int row = 0; row < rows; ++row) {
            kelmora::WRecord* rec = r->GetRecord(row);
            if (!rec || !set->GetData(rec, seq, m_keyText))
                continue;
            JoinedKey*& known = rowEntries[std::size_t(row)];
            // When the row still has the key of the last join, its entry is reused without
            // hashing; otherwise it is looked up or created.
            if (!known || *known->key != m_keyText) {
                auto [it, inserted] = m_joined.try_emplace(m_keyText);
                // Pointing at the map's key is sound because unordered_map nodes keep their
                // address when the table grows.
                it->second.key = &it->first;
                known = &it->second;
            }
            JoinedKey& entry = *known;
            // First meeting of this key in the present join: what an earlier join left in the
            // entry is cleared before anything is counted.
            if (entry.join != m_join) {
                entry.join = m_join;
                entry.records.fill(nullptr);
                entry.held = 0;
                entry.lastResult = -1;
            }
            // Each result counts a key once; the last record under it is kept.
            if (entry.lastResult != i) {
                entry.lastResult = i;
                // Reached once per key at most, as held grows by one per result. With two results,
                // a key found twice in the first and once in the second has held 2 and counts
                // once.
                if (++entry.held == m_count)
                    ++m_joinedCount;
            }
            entry.records[std::size_t(i)] = rec;
        }
    }
    // A current record that its result no longer holds goes.
    const JoinedKey* current = FindJoined(m_currentKey);
    // The pointers are only compared, never followed, so a current record that has since been
    // deleted does no harm here. The entry of the current key is tried first; the scan over the
    // whole map is the slow fallback.
    for (int i = 0; i < kMaxResults; ++i) {
        kelmora::WRecord*& cur = m_current[std::size_t(i)];
        if (!cur || (current && current->records[std::size_t(i)] == cur))
            continue;
        bool held = false;
        for (const auto& [key, entry] : m_joined)
            if (Joined(entry) && entry.records[std::size_t(i)] == cur) {
                held = true;
                break;
            }
        if (!held)
            cur = nullptr;
    }
    return m_joinedCount;
}

int ZRset::SeekKey(const std::string& key) {
    const JoinedKey* entry = FindJoined(key);
    if (!entry)
        return 0;
    SeekEntry(*entry, key);
    return 1;
}

void ZRset::SeekEntry(const JoinedKey& entry, const std::string& key) {
    for (int i = 0; i < m_count; ++i)
        m_current[std::size_t(i)] = entry.records[std::size_t(i)];
    m_currentKey = key;
}

void ZRset::GetChangedColumns(const kelmora::WRecord* record, std::vector<int>& columns) const {
    if (m_results[0])
        m_results[0]->GetChangedColumns(record, columns);
}

kelmora::WRecord* ZRset::GetRecord(int row) {
    return m_results[0] ? m_results[0]->GetRecord(row) : nullptr;
}

std::string ZRset::FirstRecordText(int column) {
    std::string text;
    if (const kelmora::WRecord* record = GetRecord(0))
        GetFieldValue(record, column, text);
    return text;
}

int ZRset::GetFieldValue(const kelmora::WRecord* record, int column, std::string& value) {
    if (record == nullptr || column < 0 || !m_results[0])
        return 0;
    return m_results[0]->GetFieldValue(record, column, value) ? 1 : 0;
}

int ZRset::Relay(long a, unsigned long event, void* context, void* sender, void* item,
                 void* extra) {
    // The context is the object that Open passed to Watch.
    return static_cast<ZRset*>(context)->OnSetEvent(a, event, sender, item, extra);
}

int ZRset::OnSetEvent(long value, unsigned long event, void* sender, void* record, void* extra) {
    int index = -1;
    for (int i = 0; i < m_count; ++i)
        if (m_results[std::size_t(i)].get() == sender)
            index = i;
    // Returns -1 for a sender that is not stacked here, -2 when its key column cannot be found and
    // 0 otherwise, whether or not subscribers were told.
    if (index < 0)
        return -1;
    auto* rec = static_cast<kelmora::WRecord*>(record);
    switch (event) {
    case 1:
        m_watches.Remove(record, 1);
        return 0;
    case 3:
    case 5:
    case 17: { // an update that moved the record's row in its sorted result
        // Event 3 rebuilds the join first; 5 and 17 rely on the last one. Join also writes
        // m_keyText, so the record's key must be read after it.
        if (event == 3)
            Join();
        const kelmora::WRset* set = m_results[std::size_t(index)]->GetSource();
        const int seq = KeySeq(index);
        if (!set || seq < 0)
            return -2;
        m_keyText.clear();
        if (rec)
            set->GetData(rec, seq, m_keyText);
        // The view gives the record's row: the entry that row had at the last join answers
        // when it still holds this record under the same key.
        const JoinedKey* entry = nullptr;
        const auto& rows = m_rowEntries[std::size_t(index)];
        const auto row = reinterpret_cast<std::intptr_t>(extra);
        // Here extra carries a row number, not an address; one outside the last join's rows falls
        // through to the look-up by key.
        if (rec && row >= 0 && std::size_t(row) < rows.size()) {
            const JoinedKey* known = rows[std::size_t(row)];
            if (known && Joined(*known) && known->records[std::size_t(index)] == rec &&
                *known->key == m_keyText)
                entry = known;
        }
        if (!entry)
            entry = FindJoined(m_keyText);
        if (entry) {
            // The joined records are made current before subscribers are told, so GetVariant gives
            // them the row the event is about. A key not held by all results is not announced.
            SeekEntry(*entry, m_keyText);
            m_joinedWatcher.NotifyAll(value, event, this, rec, nullptr);
        }
        return 0;
    }
    case 9:
        // Rebuilds the join and tells subscribers without seeking; current records stay unless the
        // join found them no longer held.
        Join();
        m_joinedWatcher.NotifyAll(value, 9, this, rec, nullptr);
        return 0;
    default:
        return 0;
    }
}

std::string BindEscapedLiterals(const std::string& text, std::vector<std::string>& bound) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Copied whole, so that an apostrophe inside is not taken for the start of a literal.
        // Without a closing mark the rest of the text is copied.
        if (c == '"' || c == '[') {
            // Double-quoted texts and bracketed names hold no literal.
            const std::size_t end = text.find(c == '"' ? '"' : ']', i + 1);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 1;
            out.append(text, i, stop - i);
            i = stop;
            continue;
        }
        if (c != '\'') {
            out += c;
            ++i;
            continue;
        }
        std::string value;
        bool escaped = false, closed = false;
        std::size_t j = i + 1;
        for (; j < text.size(); ++j) {
            if (text[j] != '\'') {
                value += text[j];
            } else if (j + 1 < text.size() && text[j + 1] == '\'') {
                // A doubled quote stands for one: 'O''B' collects O'B. The second quote is skipped
                // so that it does not close the literal.
                value += '\'';
                escaped = true;
                ++j;
            } else {
                closed = true;
                break;
            }
        }
        const std::size_t stop = closed ? j + 1 : text.size();
        // The last character already written that is not a blank tells a list item: it follows "("
        // or ",".
        const std::size_t before = out.find_last_not_of(' ');
        const bool inList =
            before != std::string::npos && (out[before] == '(' || out[before] == ',');
        // Name = 'O''B' becomes Name = and the marker, with O'B bound. Values are added from left
        // to right, in the order of their markers. Plain, unclosed or listed literals are copied
        // as written.
        if (escaped && closed && !inList) {
            out += kelmora::kBoundValueMarker;
            bound.push_back(std::move(value));
        } else {
            out.append(text, i, stop - i);
        }
        i = stop;
    }
    return out;
}

} // namespace olbem
