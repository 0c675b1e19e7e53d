#pragma once

#include "platform/core/EventLoop.h"
#include "recordsets/records/WRset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace kelmora {

class XDb;

// A record set filled from a database query: every row becomes a record keyed by one field,
// the column codes being the field indices. It can refresh itself on a thread timer with an
// incremental query (rows with an update number above the highest seen, deletions marked by a
// flag) and mirror every insert and update of its records into database tables (replicas).
// The table owns its set and its replicas; the databases it is given are not owned and must
// outlive their use here. UI thread only.
class MemTable {
public:
    // One mirror of the table: a database and the column names to write there.
    struct ReplicaColumnMap {
        XDb* database = nullptr; // not owned
        WRset::NameMap columns;  // upper-cased source column -> replica column
    };

    MemTable();
    // Kills the refresh timer, frees the replicas, unregisters the name, then the set goes
    // (event 1 to its subscribers).
    virtual ~MemTable();
    MemTable(const MemTable&) = delete;
    MemTable& operator=(const MemTable&) = delete;

    // The records: the table stands wherever its set is expected.
    WRset& Set() { return set_; }
    const WRset& Set() const { return set_; }
    operator WRset&() { return set_; }

    int AddColumn(int code, const std::string& name, int type) {
        return set_.AddColumn(code, name, type);
    }
    int AddLookupColumn(const std::string& name, const std::string& source,
                        const std::string& keyColumn) {
        return set_.AddLookupColumn(name, source, keyColumn);
    }
    int GetTags(std::string& text) const { return set_.GetTags(text); }
    int GetUpdateStr(std::string& update, std::string& key, int all, Position& position) {
        return set_.GetUpdateStr(update, key, all, position);
    }

    // 1 when already registered; 0 for an empty name; else the registry's answer.
    int Register();
    // The registered flag afterwards (0 once removed); 0 when not registered.
    int Unregister();
    int IsRegistered() const { return registered_; }

    // Adds a column per field of the query and a record per row; returns the rows loaded.
    // 0 (nothing done) once an earlier Load found the key field.
    int Load(XDb* database, const std::string& query);
    int SetSpecialColumns(const std::string& key, const std::string& updateNumber,
                          const std::string& deleted);
    void SetDb(XDb* database) { database_ = database; }
    XDb* GetDb() const { return database_; }
    // Sets up the timed refresh: the format holds one %d for the last update number ("%%" is
    // a percent sign; the text is never used as a printf format). With an interval above 0 a
    // thread timer of the current event loop calls Update. When a refresh fails and
    // failureMessage is not 0, the message (wParam 0, lParam this table) is posted to
    // receiver, and the refresh stops. 0 when a database is already set.
    int SetTimerUpdate(XDb* database, const std::string& refreshFormat, int interval,
                       std::uint32_t failureMessage, platform::MessageTarget* receiver = nullptr);
    // One refresh; the rows applied.
    int Update();
    // The timer procedure: refreshes the table of the timer.
    static void UpdateFunc(platform::TimerId id);

    // The text of a named column of the record with the key; 0 for an unknown column or key.
    int Lookup(const std::string& key, const std::string& column, std::string& value) const;
    // A column named once for repeated look-ups: found by name on first use, and again only
    // when used on a table whose column at that place is another.
    struct ColumnRef {
        explicit ColumnRef(std::string columnName) : name(std::move(columnName)) {}
        std::string name;
        int ordinal = -1;
        const ColDef* def = nullptr; // what was found, as the table it came from holds it
        std::string found;           // its name then, in the table's letter case
    };
    int Lookup(const std::string& key, ColumnRef& column, std::string& value) const;
    // One column of one record, as an update (event 5); 0 for an unknown column or key.
    int SetData(const std::string& key, const std::string& column, const std::string& value);
    // "*" deletes the record; otherwise updates or inserts it. A table without columns first
    // gets one text column per ';' of the update, named FN000, FN001, ...
    int WriteRec(const std::string& key, const std::string& update);
    // Mirrors later inserts and updates into database (each item "SourceColumn|ReplicaColumn").
    // Returns the replica as a handle; null when an item is malformed.
    void* Replicate(XDb* database, const std::vector<std::string>& columns);
    static int RepFunc(long a, unsigned long event, void* context, void* sender, void* item,
                       void* extra);
    int AutoReset(int on) {
        set_.SetAutoReset(on);
        return 1;
    }
    // "<table id>=<name>" and 1; 0 when the table id is below 0.
    int GetID(std::string& text) const;

    std::int32_t GetLastUpdateNumber() const { return lastUpdateNumber_; }
    int GetKeyField() const { return keyField_; }
    std::uint32_t GetTimer() const { return timer_; }

    // Set by the owner before Register and Load.
    std::string name;
    std::string keyColumn;
    std::string sourceTable; // of the starting update number and the replica tables; empty: name
    std::int32_t tableId = -1;

private:
    // The refresh query for the current last update number.
    std::string RefreshQuery() const;
    const std::string& ReplicaTable() const { return sourceTable.empty() ? name : sourceTable; }
    // The key, update-number and deleted fields are found by name, without case.
    void NoteSpecialField(int index, const std::string& field);
    void RaiseUpdateNumber(const std::string& text);
    void KillTimer();
    void RefreshFailed();
    void Mirror(unsigned long event, WRecord* record);

    WRset set_;
    int registered_ = 0;
    XDb* database_ = nullptr; // of the refresh; not owned
    int interval_ = 0;
    std::string refreshFormat_;
    std::vector<int> fieldMap_; // refresh field -> column ordinal, -1 for none
    bool fieldMapBuilt_ = false;
    int keyField_ = -1;
    int updateNumberField_ = -1;
    int deletedField_ = -1;
    platform::TimerId timer_ = 0;
    platform::EventLoop* timerLoop_ = nullptr;
    std::vector<std::unique_ptr<ReplicaColumnMap>> replicas_;
    void* repWatch_ = nullptr;
    std::uint32_t failureMessage_ = 0;
    platform::MessageTarget* failureReceiver_ = nullptr;
    std::string updateNumberColumn_;
    std::string deletedColumn_;
    std::int32_t lastUpdateNumber_ = 0;

    // Keyed by the timer service's full id.
    static std::unordered_map<platform::TimerId, MemTable*>& TimerMap();
};

} // namespace kelmora
