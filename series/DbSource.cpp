/*
 * Supplies data records from a database query that may run again on a refresh timer. PrepareSource
 * chooses the query text for the pass, adjusts the column map and opens the record set; IsEOF,
 * MoveNext and GetDataItem then read through m_active. That pointer is either the source's own
 * record set or, during UseSource, one lent by another source, which is how DbSourceAll::SendAll
 * passes single rows to its sub-sources. Fetch must have bound a database before a pass can run.
 * The chain links are raw pointers, so AddSource, DelSource and the destructor keep both ends of
 * each link in step.
 */
#include "series/DbSource.h"

#include <algorithm>
#include <cmath>

#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"
#include "series/DataPoint.h"

using kelmora::XDb;
using kelmora::XRset;
using platform::OleDate;

namespace plintar {

QEB_IMPLEMENT_SERIAL(DbSource, Source, 0)
QEB_IMPLEMENT_SERIAL(DbSourceAll, DbSource, 0)

namespace {
constexpr std::uint32_t kSecondColumnBits = 0x1F0; // bits 4..8 of a column map entry
// All four low bits set: the item has no column in the initial query.
constexpr int kNoInitialColumn = 15;
// All five bits of the second field set: the item has no refresh column.
constexpr int kNoSecondColumn = 31;
} // namespace

DbSource::DbSource() {
    SetKind(2);
    // -1 means no column; the first pass of a two-query text fills in the real ones.
    for (int& c : m_refreshColumns)
        c = -1;
}

// Leaves its own head first, then releases its sub-sources without deleting them. Clearing their
// parent pointer keeps their destructors from calling DelSource on a head that no longer exists.
DbSource::~DbSource() {
    if (m_parent)
        m_parent->DelSource(this);
    for (DbSource* s = m_next; s;) {
        // Read before the link is cleared, or the walk would end after one sub-source.
        DbSource* next = s->m_next;
        s->m_next = nullptr;
        s->m_parent = nullptr;
        s = next;
    }
    m_active = nullptr;
    if (m_recordSet)
        m_recordSet->Close();
}

void DbSource::Serialize(platform::Archive& ar) {
    Source::Serialize(ar);
    int* columns = Columns();
    // Both branches must keep the same order, the query and then kColumns numbers, or stored
    // archives stop loading correctly.
    if (ar.IsStoring()) {
        ar.WriteString(m_query);
        for (int i = 0; i < kColumns; ++i)
            ar.WriteLong(columns[i]);
    } else {
        m_query = ar.ReadString();
        for (int i = 0; i < kColumns; ++i)
            columns[i] = ar.ReadLong();
    }
}

int DbSource::Fetch(void* database, void* extra, int refresh) {
    if (GetBound() || !database)
        return 0;
    SetBound(database);
    if (m_recordSet)
        return 0;
    // The caller's interval is a default: a rate already set on the source wins.
    if (GetRefreshRate() == 0)
        SetRefreshRate(refresh);
    if (extra)
        m_query = *static_cast<const std::string*>(extra);
    return RunOnce();
}

// With mark 42, "Id > %d and Name like 'A%%'" becomes "Id > 42 and Name like 'A%'".
std::string DbSource::FormatRefresh(const std::string& query, int mark) {
    std::string out;
    out.reserve(query.size() + 12);
    bool replaced = false;
    const std::size_t n = query.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = query[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Tested before the placeholders, so "%%d" yields the text "%d" and not a number.
        if (i + 1 < n && query[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // One number is filled in per query; a later %d is copied as written.
        if (!replaced && i + 1 < n) {
            const char k = query[i + 1];
            std::size_t length = 0;
            if (k == 'd' || k == 'i' || k == 'u')
                length = 1;
            else if (k == 'l' && i + 2 < n && query[i + 2] == 'd')
                length = 2;
            if (length) {
                out += std::to_string(mark);
                // Skips the placeholder's letters, and the loop's own step then passes the last of
                // them.
                i += length;
                replaced = true;
                continue;
            }
        }
        out += '%'; // LIKE 'AB%' and the like stay as written
    }
    return out;
}

int DbSource::PrepareSource() {
    XDb* db = static_cast<XDb*>(GetBound());
    if (!db)
        return 0;
    int* columns = Columns();
    const std::size_t bar = m_query.find('|');
    std::string query;
    if (bar == std::string::npos || bar == 0) {
        query = m_query;
    } else if (m_passes == 0) {
        query = m_query.substr(0, bar);
        // Becomes the number of columns the map uses in the initial query: its highest column plus
        // one. Items in columns 0 and 2 give 3.
        int n = 0;
        for (int i = 0; i < kColumns; ++i) {
            const int c = columns[i] == -1 ? kNoInitialColumn : (columns[i] & 0xF);
            if (c != kNoInitialColumn)
                n = std::max(n, c + 1);
        }
        for (int i = 0; i < kColumns; ++i) {
            m_refreshColumns[i] = -1;
            if (columns[i] == -1)
                continue;
            const std::uint32_t entry = static_cast<std::uint32_t>(columns[i]);
            // An entry of 0x42 holds column 2 for the initial query and 4 for the combined
            // numbering. With n = 3 the refresh column is 4 - 3 = 1, and the entry itself is cut
            // down to 2.
            const int second = static_cast<int>((entry & kSecondColumnBits) >> 4);
            columns[i] = static_cast<int>(entry & ~kSecondColumnBits);
            if (second != kNoSecondColumn && second >= n)
                m_refreshColumns[i] = second - n;
        }
        // Sub-sources read rows of this source's record set through their own maps, so they must
        // switch columns together with it.
        SetMaps();
    } else {
        query = m_query.substr(bar + 1);
        // The switch is made once, on the second pass; later passes find the map already in
        // refresh form. The mark restarts at 0, which the first refresh query is formatted with.
        if (m_passes == 1) {
            SetHighWaterMark(0);
            std::copy(m_refreshColumns, m_refreshColumns + kColumns, columns);
            SetMaps();
        }
    }
    // Without formatting the text goes to the database untouched, so a doubled '%' stays doubled.
    const bool formatted = query.find('%', 1) != std::string::npos && GetRefreshRate() != 0;
    std::string text = formatted ? FormatRefresh(query, GetHighWaterMark()) : query;
    // Cleared before the old record set is released, so m_active never points at a destroyed one.
    m_active = nullptr;
    if (m_recordSet) {
        m_recordSet->Close();
        m_recordSet.reset();
    }
    // Everything runs on the UI thread; the thread's priority is left as it is.
    m_recordSet = db->OpenRS(text, 1, 0);
    m_active = m_recordSet.get();
    m_lastQuery = std::move(text);
    // Counted whether or not the open succeeded, so the next pass of a two-query text takes the
    // refresh part either way.
    ++m_passes;
    return m_recordSet ? 1 : 0;
}

// With no record set the answer is "at the end", so a reading loop stops at once.
int DbSource::IsEOF() {
    return m_active ? (m_active->IsEOF() ? 1 : 0) : 1;
}

int DbSource::MoveNext() {
    if (!m_active || m_active->IsEOF())
        return 0;
    // A result of 1 says that a step was made, not that a row is there: the step may have reached
    // the end.
    m_active->MoveNext();
    return 1;
}

int DbSource::GetDataItem(int item, double& value, std::string* text) {
    const int column = GetColumn(item);
    if (!m_active || column < 0)
        return 0;
    // The driver answers 0 with success for NULL; its text is empty then.
    std::string t;
    if (!m_active->GetFieldValue(column, t) || platform::TrimBlanks(t).empty())
        return 0;
    double v = 0;
    if (!m_active->GetFieldValue(column, v) || !std::isfinite(v))
        return 0;
    // The outputs are written after the last check, so a failed call leaves the caller's values as
    // they were.
    value = v;
    if (text)
        *text = std::move(t);
    return 1;
}

int DbSource::GetDataItem(int item, OleDate& date) {
    const int column = GetColumn(item);
    if (!m_active || column < 0)
        return 0;
    std::string t;
    if (!m_active->GetFieldValue(column, t))
        return 0;
    std::optional<OleDate> parsed = OleDate::Parse(t);
    if (!parsed)
        return 0;
    date = *parsed;
    return 1;
}

void DbSource::Cleanup() {
    if (GetRefreshRate() > 0)
        return; // kept until the next pass replaces it
    m_active = nullptr;
    if (m_recordSet) {
        m_recordSet->Close();
        m_recordSet.reset();
    }
}

int DbSource::UseSource(XRset* recordSet, int currentOnly) {
    if (!recordSet)
        return 0;
    // A subscriber may delete this source from inside the notification. The local copy keeps the
    // flag readable then, and it is checked before any member is touched again.
    std::shared_ptr<bool> alive = m_alive;
    XRset* saved = m_active;
    m_active = recordSet;
    // A copy, so that FindFirst and FindNext use the same text for the whole pass.
    const std::string criteria = GetCriteria();
    int count = 0;
    // For a single row nothing is searched, so the record set stays where the caller's own loop
    // has it.
    bool more = currentOnly ? true : recordSet->FindFirst(criteria) != 0;
    DataPoint point;
    while (more) {
        FillRecord(point); // a value that cannot be read is left out of this row's record
        GetWatcher().NotifyAll(0, EventRecord, &point, nullptr, nullptr);
        // The row was delivered and is counted, but m_active is not restored because the object is
        // gone.
        if (!*alive)
            return count + 1;
        ++count;
        if (currentOnly)
            break;
        more = recordSet->FindNext(criteria) != 0;
    }
    m_active = saved;
    if (!currentOnly)
        GetWatcher().NotifyAll(0, EventPassEnd, this, nullptr, nullptr);
    return count;
}

void DbSource::AddSource(DbSource* sub) {
    // One chain per source and no nesting, so that a chain never loops and each link has one
    // head to leave when it goes.
    if (!sub || sub == this || sub->m_parent || sub->m_next || m_parent)
        return;
    DbSource* tail = this;
    while (tail->m_next)
        tail = tail->m_next;
    tail->m_next = sub;
    sub->m_parent = this;
    // Criteria "Id=7" registers the sub-source under "7", the text after the '=' as written. The
    // criteria are read here once, and a second sub-source with the same value takes over the
    // registration while both stay in the chain.
    const std::string& criteria = sub->GetCriteria();
    const std::size_t eq = criteria.find('=');
    if (eq != std::string::npos && eq > 0)
        m_subSources[criteria.substr(eq + 1)] = sub;
}

int DbSource::DelSource(DbSource* sub) {
    // The registrations go too, so that routing never reaches a sub-source that is gone.
    for (auto it = m_subSources.begin(); it != m_subSources.end();)
        it = it->second == sub ? m_subSources.erase(it) : std::next(it);
    // Starts at the head itself, so that the first sub-source is unlinked by the same step as the
    // others.
    for (DbSource* s = this; s && s->m_next; s = s->m_next) {
        if (s->m_next == sub) {
            s->m_next = sub->m_next;
            sub->m_next = nullptr;
            sub->m_parent = nullptr;
            return 1;
        }
    }
    return 0;
}

void DbSource::SetMaps() {
    const int* columns = Columns();
    for (DbSource* s = m_next; s; s = s->m_next)
        std::copy(columns, columns + kColumns, s->Columns());
}

DbSource* DbSource::FindSubSource(const std::string& key) const {
    auto it = m_subSources.find(key);
    return it == m_subSources.end() ? nullptr : it->second;
}

void DbSourceAll::SendAll() {
    XRset* rows = Rows();
    if (!rows)
        return;
    std::shared_ptr<bool> alive = m_alive;
    while (!rows->IsEOF()) {
        double id = 0;
        // An id of 7 is turned into the key "7", the form AddSource takes from the criteria. Rows
        // without an id or without a registered sub-source are passed over.
        if (GetDataItem(ItemId, id, nullptr)) {
            if (DbSource* sub = FindSubSource(std::to_string(IntegerPart(id)))) {
                // The 1 sends the current row and leaves the record set in place, so this loop
                // alone decides when to move on.
                sub->UseSource(rows, 1);
                // A subscriber of the sub-source may have deleted this source, and the record set
                // with it.
                if (!*alive)
                    return;
            }
        }
        double sequence = 0;
        // The mark only rises here, so rows may come in any sequence order and the next refresh
        // query still gets the highest value.
        if (GetRefreshRate() != 0 && GetDataItem(ItemSequence, sequence, nullptr) &&
            sequence > GetHighWaterMark())
            SetHighWaterMark(IntegerPart(sequence));
        if (!rows->MoveNext())
            break;
    }
    // Started after the last row, when the mark is final, and not again while a timer is running.
    if (GetRefreshRate() > 0 && !HasRefreshTimer())
        StartRefreshTimer();
}

} // namespace plintar
