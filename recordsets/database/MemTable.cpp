/*
 * Fills a keyed record set from a query, keeps it current with an incremental query and copies its
 * changes to other databases. Load creates the columns and records and leaves the highest update
 * number seen; RefreshQuery puts that number into the next query, and Update applies the rows that
 * come back. A timer tick reaches Update through a static map from timer id to table. Mirroring
 * hangs on a watch of the set, so changes made by a refresh, SetData or WriteRec can all reach the
 * replicas. The special column names have to be set before Load, which looks for them among the
 * query's fields.
 */
#include "recordsets/database/MemTable.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/database/DbLog.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"
#include "recordsets/records/UpdateString.h"

#include <exception>

namespace kelmora {

namespace {

// Driver field types to column types: text, numeric, date; anything else as it is.
int ColumnType(int fieldType) {
    switch (fieldType) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 12:
        return 2;
    default:
        return fieldType;
    }
}

// One pair of a database value. The update-string reader takes a value that begins with a
// quote as quoted and drops its first and last character, so such a value gets one more pair
// of quotes and reads back as it was. A '^' still reads back as ';'.
void AppendValuePair(std::string& out, int code, const std::string& value) {
    // Example: 'tis becomes ''tis' and reads back as 'tis once the outer characters are dropped. A
    // quote further in, as in O'Neil, needs no wrapping.
    if (!value.empty() && value.front() == '\'')
        UpdateString::AppendPair(out, code, "'" + value + "'");
    else
        UpdateString::AppendPair(out, code, value);
}

// A read-only record set on the text; null when the database refuses it or throws.
std::unique_ptr<XRset> OpenReading(XDb& database, std::string sql) {
    try {
        return database.OpenRS(sql, 1, 0);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Closing comes after the rows have been applied, so a failure here must not turn a finished read
// into an error.
void CloseQuietly(XRset& rs) {
    try {
        rs.Close();
    } catch (const std::exception&) {
    }
}

std::string FieldText(XRset& rs, int index) {
    std::string text;
    rs.GetFieldValue(index, text);
    return text;
}

} // namespace

// SetTimerUpdate adds an entry and KillTimer erases it, so a tick that arrives after its table has
// gone finds nothing to call.
std::unordered_map<platform::TimerId, MemTable*>& MemTable::TimerMap() {
    static std::unordered_map<platform::TimerId, MemTable*> map;
    return map;
}

MemTable::MemTable() = default;

// The watch goes before the replicas because its callback gets this table as context and walks
// replicas_. The name is unregistered while set_ still exists, since members are destroyed after
// this body.
MemTable::~MemTable() {
    KillTimer();
    if (repWatch_)
        set_.WatchRemove(repWatch_);
    replicas_.clear();
    if (registered_)
        Unregister();
}

int MemTable::Register() {
    if (registered_)
        return 1;
    if (name.empty())
        return 0;
    registered_ = WRset::Register(&set_, name);
    return registered_;
}

// The flag also clears when the registry no longer has this set under the name, even if the
// removal itself answered 0. The name must not change between Register and here, as both look it
// up by its current value.
int MemTable::Unregister() {
    if (!registered_)
        return 0;
    if (WRset::Unregister(name) || WRset::GetEntity(name) != &set_)
        registered_ = 0;
    return registered_;
}

int MemTable::SetSpecialColumns(const std::string& key, const std::string& updateNumber,
                                const std::string& deleted) {
    keyColumn = key;
    updateNumberColumn_ = updateNumber;
    deletedColumn_ = deleted;
    return 1;
}

// The tests are independent, so one field may fill several roles. An empty column name matches
// nothing, and if two fields share a name the later one wins.
void MemTable::NoteSpecialField(int index, const std::string& field) {
    if (!keyColumn.empty() && platform::CompareNoCase(field, keyColumn) == 0)
        keyField_ = index;
    if (!updateNumberColumn_.empty() && platform::CompareNoCase(field, updateNumberColumn_) == 0)
        updateNumberField_ = index;
    if (!deletedColumn_.empty() && platform::CompareNoCase(field, deletedColumn_) == 0)
        deletedField_ = index;
}

// Moves the number upwards only, so rows may come in any order: from 120, rows numbered 125 and
// 118 leave 125.
void MemTable::RaiseUpdateNumber(const std::string& text) {
    std::int32_t n = platform::ReadLong(text);
    if (n > lastUpdateNumber_)
        lastUpdateNumber_ = n;
}

int MemTable::Load(XDb* database, const std::string& query) {
    if (keyField_ >= 0 || !database)
        return 0;

    // The maximum is read before the rows. A row changed between the two queries then has a higher
    // number and is not skipped by the next refresh; read afterwards, the maximum could already
    // cover a change that the load missed. It needs sourceTable itself, with no fallback to the
    // table's name.
    if (!deletedColumn_.empty()) {
        if (sourceTable.empty() || updateNumberColumn_.empty())
            return 0;
        std::unique_ptr<XRset> rs =
            OpenReading(*database, "Select Max(" + updateNumberColumn_ + ") from " + sourceTable);
        if (!rs)
            return 0;
        // A failure while reading the maximum does not stop the load.
        try {
            lastUpdateNumber_ = platform::ReadLong(FieldText(*rs, 0));
            rs->Close();
        } catch (const std::exception&) {
        }
    }

    std::unique_ptr<XRset> rs = OpenReading(*database, query);
    if (!rs)
        return 0;

    int count = 0;
    try {
        const int fields = rs->GetFieldCount();
        for (int i = 0; i < fields; ++i) {
            std::string field;
            rs->GetFieldName(i, field);
            // The field index becomes the column code, which is why the row loop below can write
            // its pairs under i.
            set_.AddColumn(i, field, ColumnType(rs->GetFieldType(i)));
            NoteSpecialField(i, field);
        }
        // Without a key field the columns are still added but no rows are read, and the result is
        // 0.
        if (keyField_ >= 0) {
            std::string update, value, key;
            while (!rs->IsEOF()) {
                update.clear();
                for (int i = 0; i < fields; ++i) {
                    value.clear();
                    rs->GetFieldValue(i, value);
                    AppendValuePair(update, i, value);
                    if (i == keyField_)
                        key = value;
                    if (i == updateNumberField_)
                        RaiseUpdateNumber(value);
                }
                // The count is of rows read, whatever Insert answers.
                set_.Insert(key, update);
                ++count;
                // MoveNext answers 0 past the last row, and on a failed fetch.
                if (!rs->MoveNext())
                    break;
            }
        }
    } catch (const std::exception&) {
        // The rows read so far stay.
    }
    CloseQuietly(*rs);
    return count;
}

int MemTable::SetTimerUpdate(XDb* database, const std::string& refreshFormat, int interval,
                             std::uint32_t failureMessage, platform::MessageTarget* receiver) {
    // A database given through SetDb blocks this call as well. After a reported failure
    // RefreshFailed has cleared the pointer, so the refresh can be set up again.
    if (database_)
        return 0;
    database_ = database;
    refreshFormat_ = refreshFormat;
    interval_ = interval;
    failureMessage_ = failureMessage;
    failureReceiver_ = receiver;
    if (interval > 0) {
        // A timer from an earlier setup can still be running, because RefreshFailed clears the
        // database but leaves the timer.
        KillTimer();
        platform::EventLoop* loop = platform::EventLoop::Current();
        if (loop) {
            // The callback captures nothing and passes the id on, so it holds no pointer to a
            // table that may be destroyed.
            timer_ = loop->SetTimer(static_cast<std::uint32_t>(interval),
                                    [](platform::TimerId id) { UpdateFunc(id); });
            if (timer_) {
                timerLoop_ = loop;
                TimerMap()[timer_] = this;
            }
        }
        // The call still answers 1: the refresh is set up, and Update can be called directly.
        if (!timer_)
            DbLog("memory table " + name + ": no timer for its refresh");
    }
    return 1;
}

// The map entry goes first, which alone is enough to make later ticks do nothing. The loop is
// called only if it is the current one; otherwise its pointer is just dropped.
void MemTable::KillTimer() {
    if (!timer_)
        return;
    TimerMap().erase(timer_);
    if (timerLoop_ && platform::EventLoop::Current() == timerLoop_)
        timerLoop_->KillTimer(timer_);
    timer_ = 0;
    timerLoop_ = nullptr;
}

void MemTable::UpdateFunc(platform::TimerId id) {
    auto it = TimerMap().find(id);
    if (it != TimerMap().end())
        it->second->Update();
}

// With 125 as the last number, "N > %d and T like 'A%%'" becomes "N > 125 and T like 'A%'". The
// first %d is replaced and a later one is copied as it stands, as is a single '%' before any other
// character.
std::string MemTable::RefreshQuery() const {
    // Substituted by hand: the format may carry '%' of its own (LIKE patterns), which a
    // printf would read as conversions.
    std::string out;
    bool substituted = false;
    const std::string& f = refreshFormat_;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '%' && i + 1 < f.size()) {
            if (f[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (f[i + 1] == 'd' && !substituted) {
                out += std::to_string(lastUpdateNumber_);
                substituted = true;
                ++i;
                continue;
            }
        }
        out += f[i];
    }
    return out;
}

// With no failure message set, nothing changes and the next tick tries again. Otherwise the
// database pointer is cleared, which makes each later Update return at its first test. The posted
// message carries a raw pointer to this table and is handled later, so the table must still exist
// when the receiver uses it.
void MemTable::RefreshFailed() {
    if (!failureMessage_)
        return;
    DbLog("memory table " + name + ": refresh failed; refreshing stops");
    if (failureReceiver_) {
        if (platform::EventLoop* loop = platform::EventLoop::Current())
            loop->PostMessage(failureReceiver_, failureMessage_, 0,
                              reinterpret_cast<std::intptr_t>(this));
    }
    database_ = nullptr;
}

int MemTable::Update() {
    if (!database_)
        return 0;
    std::unique_ptr<XRset> rs = OpenReading(*database_, RefreshQuery());
    if (!rs) {
        RefreshFailed();
        return 0;
    }

    int count = 0;
    bool failed = false;
    try {
        const int fields = rs->GetFieldCount();
        // Built on the first refresh that gets this far and then kept, so later refreshes must
        // return their fields in the same order. The flag is set last: if reading the names
        // throws, the next refresh builds the map afresh.
        if (!fieldMapBuilt_) {
            fieldMap_.assign(fields > 0 ? static_cast<std::size_t>(fields) : 0, -1);
            // Indices of the refresh query from now on, not of the loading one.
            keyField_ = updateNumberField_ = deletedField_ = -1;
            for (int i = 0; i < fields; ++i) {
                std::string field;
                rs->GetFieldName(i, field);
                // A field without a column in the set keeps -1 and is not stored, yet it can still
                // serve as key, update number or deletion flag.
                if (const ColDef* col = set_.GetColumnDef(field))
                    fieldMap_[i] = col->ordinal;
                NoteSpecialField(i, field);
            }
            fieldMapBuilt_ = true;
        }
        // The key position comes from the first refresh, so it is checked against the field count
        // of this one.
        if (keyField_ >= 0 && keyField_ < fields) {
            // Fields beyond those present when the map was built have no entry in it and must not
            // index it.
            const int mapped = static_cast<int>(fieldMap_.size());
            std::string update, value, key;
            while (!rs->IsEOF()) {
                update.clear();
                key.clear();
                long deleted = 0;
                for (int i = 0; i < fields; ++i) {
                    value.clear();
                    rs->GetFieldValue(i, value);
                    if (i < mapped && fieldMap_[i] >= 0) {
                        // Written under the column's code, which Update reads; a lookup column
                        // has none and is not written.
                        const ColDef* col = set_.GetColumnDef(fieldMap_[i]);
                        if (col && col->code >= 0)
                            AppendValuePair(update, col->code, value);
                    }
                    if (i == keyField_)
                        key = value;
                    if (i == updateNumberField_)
                        RaiseUpdateNumber(value);
                    if (i == deletedField_)
                        deleted = platform::ReadLong(value);
                }
                // A row may arrive again without harm to the set: a known key is updated rather
                // than inserted a second time. Deletions are counted like the other rows, even for
                // a key the set does not hold.
                if (deleted != 0)
                    set_.Delete(key);
                else if (set_.Exists(key))
                    set_.Update(key, update);
                else
                    set_.Insert(key, update);
                ++count;
                if (!rs->MoveNext())
                    break;
            }
        }
    } catch (const std::exception&) {
        failed = true;
    }
    CloseQuietly(*rs);
    // The record set is released before RefreshFailed lets go of the database it came from.
    rs.reset();
    if (failed)
        RefreshFailed();
    return count;
}

// On 0 the caller's value is left untouched.
int MemTable::Lookup(const std::string& key, const std::string& column, std::string& value) const {
    const ColDef* col = set_.GetColumnDef(column);
    if (!col || !set_.Exists(key))
        return 0;
    value.clear();
    set_.GetData(key, col->ordinal, value);
    return 1;
}

// The remembered position is tried first, which saves the search by name. The pointer alone does
// not prove a match, since another table's definition may later sit at the same address, so the
// name is compared too.
int MemTable::Lookup(const std::string& key, ColumnRef& column, std::string& value) const {
    const ColDef* col = column.ordinal >= 0 && column.ordinal < set_.GetColumnCount()
                            ? set_.GetColumnDef(column.ordinal)
                            : nullptr;
    // Columns are never removed or moved, so the same definition at the same place is the
    // same column.
    if (!col || col != column.def || col->name != column.found) {
        // An unknown column resets the reference to -1, so the next call searches by name again.
        col = set_.GetColumnDef(column.name);
        column.ordinal = col ? col->ordinal : -1;
        column.def = col;
        column.found = col ? col->name : std::string();
        if (!col)
            return 0;
    }
    const WRecord* record = set_.GetRecord(key);
    if (!record)
        return 0;
    value.clear();
    set_.GetData(record, col->ordinal, value);
    return 1;
}

// Lookup columns have a code below 0 and cannot be written, so they answer 0 like an unknown
// column.
int MemTable::SetData(const std::string& key, const std::string& column, const std::string& value) {
    const ColDef* col = set_.GetColumnDef(column);
    if (!col || col->code < 0 || !set_.Exists(key))
        return 0;
    std::string update;
    AppendValuePair(update, col->code, value);
    return set_.Update(key, update);
}

int MemTable::WriteRec(const std::string& key, const std::string& update) {
    // An update with three ';' gives FN000, FN001 and FN002 with codes 0 to 2. Text without a ';',
    // such as "*", adds no columns.
    if (set_.GetColumnCount() == 0 && !update.empty() && update.front() != ';') {
        int n = 0;
        for (char c : update)
            n += c == ';';
        for (int i = 0; i < n; ++i)
            set_.AddColumn(i, platform::FormatC("FN%03d", i), 0);
    }
    if (update == "*")
        return set_.Delete(key);
    if (set_.Exists(key))
        return set_.Update(key, update);
    return set_.Insert(key, update) ? 1 : 0;
}

// "Name|SEC_NAME" is stored as NAME -> SEC_NAME; if a source column appears twice, the last item
// wins. An item without '|' or with nothing before it ends the call before the table has been
// changed, as the replica is still local.
void* MemTable::Replicate(XDb* database, const std::vector<std::string>& columns) {
    if (!database)
        return nullptr;
    auto replica = std::make_unique<ReplicaColumnMap>();
    replica->database = database;
    for (const std::string& item : columns) {
        std::size_t bar = item.find('|');
        if (bar == std::string::npos || bar == 0)
            return nullptr;
        replica->columns[platform::ToUpper(item.substr(0, bar))] = item.substr(bar + 1);
    }
    // Only changes made from now on are mirrored: write out and drop what is pending.
    std::string update, key;
    Position position = 0;
    while (set_.GetUpdateStr(update, key, 0, position)) {
    }
    // One watch serves all replicas, because Mirror loops over them; a second watch would write
    // each change twice.
    if (replicas_.empty())
        repWatch_ = set_.Watch(1, &MemTable::RepFunc, this);
    // The table keeps ownership. The handle stays valid when the vector grows, since only the
    // owning pointers move, and it ends with the table.
    replicas_.push_back(std::move(replica));
    return replicas_.back().get();
}

// Deletions are not passed on, so mirroring leaves the replica's row in place when a record is
// deleted.
int MemTable::RepFunc(long, unsigned long event, void* context, void*, void* item, void*) {
    if ((event == WatchInsert || event == WatchUpdate) && context && item)
        static_cast<MemTable*>(context)->Mirror(event, static_cast<WRecord*>(item));
    return 0;
}

// Each replica gets its own statement, since its column map differs. A statement that fails is
// logged and the loop goes on to the next replica.
void MemTable::Mirror(unsigned long event, WRecord* record) {
    const std::string& table = ReplicaTable();
    for (const auto& replica : replicas_) {
        std::string sql, key;
        if (event == WatchInsert) {
            std::string columns, values;
            set_.GetSqlData(record, columns, values, &replica->columns);
            if (columns.empty())
                continue; // nothing non-empty to write
            key = record->GetKey();
            sql = "Insert into " + table + " (" + columns + ") values (" + values + ")";
        } else {
            std::string assignments;
            set_.GetSqlUpdate(record, key, assignments, &replica->columns);
            if (assignments.empty())
                continue;
            // The replica table needs a column named Isin that holds the record key. The key
            // stands inside a quoted literal, so its own quotes go through DoubleQuotes.
            sql = "Update " + table + " set " + assignments + " where Isin = '" +
                  platform::DoubleQuotes(key) + "'";
        }
        if (!replica->database->Execute(sql)) {
            std::string text;
            int code = 0;
            replica->database->GetLastError(text, code);
            DbLog("replication to " + table + " failed for key " + key + ": " + text);
        }
    }
}

// Table id 7 with the name "Bonds" gives "7=Bonds"; on 0 the text is left as it was.
int MemTable::GetID(std::string& text) const {
    if (tableId < 0)
        return 0;
    text = platform::FormatC("%d=%s", static_cast<int>(tableId), name.c_str());
    return 1;
}

} // namespace kelmora
