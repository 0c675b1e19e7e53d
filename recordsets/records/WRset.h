#pragma once

#include "recordsets/records/FieldIndex.h"
#include "recordsets/records/KeyIndex.h"
#include "recordsets/records/TStore.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/Watcher.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelmora {

// A column of a set; owned by the set.
struct ColDef {
    std::int32_t ordinal = 0;    // position in the set, 0 upwards in order of creation
    std::int32_t code = -1;      // -1 for a lookup column; 20000 and above for a formula column
    std::string name;            // in the letter case it was added with
    std::int32_t type = 0;       // 0 text, 1 numeric, 2 date; lookup: the read column's, or -1
    std::int32_t lookupKey = -1; // lookup column: ordinal of its key column
    std::int32_t width = 50;
    std::vector<std::int32_t> dependents; // lookup columns keyed by this column
    std::string lookup;                   // lookup column: "SET.COLUMN"
};

// A computed column. The formula engine provides the implementation and installs a maker with
// WRset::SetFormulaMaker; without a maker a formula column exists but is never computed.
class FormulaColumnBase {
public:
    virtual ~FormulaColumnBase() = default;
    // 1 when the expression was accepted.
    virtual int Init(int ordinal, const std::string& expression, class WRset* owner) = 0;
    // 1 when the value was computed and applied to the record.
    virtual int Recompute(WRecord* record, int all) = 0;
};

// A named in-memory table of records keyed by text, columns addressed by code, ordinal and name.
// Raises 3 (insert with values), 5 (update), 9 (delete) with (0, event, set, record, null), and 1
// when destroyed. The set owns its records, columns and formula columns.
//
// Record order (walks, GetUpdateStr, DeleteAll) is arbitrary: nothing may depend on it.
class WRset {
public:
    using NameMap = std::unordered_map<std::string, std::string>;
    using FormulaMaker = std::unique_ptr<FormulaColumnBase> (*)();

    WRset();
    // Destroys the records (no event 9), columns and formula columns, removes its own watches,
    // drops any registry entry that still names this set, then tells its watchers (event 1).
    virtual ~WRset();
    WRset(const WRset&) = delete;
    WRset& operator=(const WRset&) = delete;

    // Registry by upper-cased name.
    static int Register(WRset* set, const std::string& name); // 0 when taken
    static int Unregister(const std::string& name);
    static WRset* GetEntity(const std::string& name);
    // column is "SET.COLUMN" (split at the first '.'); 1 and the text when set, column and key
    // exist.
    static int Lookup(const std::string& column, const std::string& key, std::string& value);

    // Columns. Code -1 makes a formula column from "expression alias".
    int AddColumn(int code, const std::string& name, int type);
    int AddLookupColumn(const std::string& name, const std::string& source,
                        const std::string& keyColumn);
    // Trimmed, upper-cased; a leading digit means a column code.
    ColDef* FindColumn(std::string_view text) const;
    ColDef* GetColumnDef(const std::string& name) const; // upper-cased, not trimmed
    ColDef* GetColumnDef(int ordinal) const {
        if (ordinal < 0 || ordinal >= GetColumnCount())
            return nullptr;
        return columns_[static_cast<std::size_t>(ordinal)].get();
    }
    int GetColumnSeq(const std::string& name) const;
    // Code below 0: its negation when that is an ordinal of this set; else the code's ordinal;
    // -1 when unknown.
    int GetColOrd(int code) const {
        if (code >= 0 && code < static_cast<int>(smallCodes_.size()))
            return smallCodes_[static_cast<std::size_t>(code)];
        return ColOrdOther(code);
    }
    int GetColumnType(int ordinal) const;
    int GetColumnInfo(const std::string& name, std::int32_t& width) const;
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }

    // Records.
    WRecord* Insert(const std::string& key); // no event; null when the key exists
    // Inserts, applies the update (also when it stops early), computes the formula columns and
    // raises 3, then clears the dirty list as after event 5. Null when the key exists, or when a
    // callback deleted the new record.
    WRecord* Insert(const std::string& key, std::string_view update);
    // 0 when the key is absent, else the update's result; raises 5 unless the record is already
    // being announced.
    int Update(const std::string& key, std::string_view update);
    // Update with values held apart (no update text to write and read back); 1 or 0 as there.
    int Update(const std::string& key, std::span<const CodedValue> values);
    // A record that is being announced is removed, announced (9) and freed when that
    // announcement returns.
    int Delete(const std::string& key);
    int DeleteAll();
    int Exists(const std::string& key) const { return records_.Find(key) ? 1 : 0; }
    int GetCount() const { return static_cast<int>(records_.size()); }
    WRecord* GetRecord(const std::string& key) const;
    // Walk over the records; survives inserts and deletes (it may then skip or repeat one).
    Position GetStartPosition() const { return order_.empty() ? 0 : 1; }
    WRecord* GetNextRecord(Position& pos) const;

    int GetData(const std::string& key, int ordinal, std::string& value) const;
    int GetData(const WRecord* record, int ordinal, std::string& value) const;
    // GetData's text, or empty where it gives 0, without a copy for a column the record
    // holds: a view valid until the record or scratch next changes.
    std::string_view DataView(const WRecord* record, int ordinal, std::string& scratch) const;
    int UpdateFormulaColumns(WRecord* record, int all);

    // The records by text of filed columns (FieldIndex.h), made on first use.
    FieldIndexes& GetFieldIndexes();
    FieldIndexes* FindFieldIndexes() const { return indexes_.get(); }

    void* Watch(unsigned long mask, WatchCallback callback, void* context) {
        return watcher_.Add(mask, callback, context);
    }
    int WatchRemove(void* handle) { return watcher_.Remove(handle); }
    Watcher& GetWatcher() { return watcher_; }
    WatchList& GetOwnWatches() { return ownWatches_; }
    // 1 (the default): a record's dirty list is cleared after each event 3 and 5.
    int GetAutoReset() const { return autoReset_; }
    void SetAutoReset(int on) { autoReset_ = on; }

    // Texts.
    // Next record as an update string; start with position 0 and call until 0 comes back.
    // all 0: only records with changes, their dirty list in order, then reset. A lookup column
    // is written under its ordinal as a positive code, so such a text must not be fed back
    // through Update (which reads that number as a column code).
    int GetUpdateStr(std::string& update, std::string& key, int all, Position& position);
    // "AllTags:" in text: replaced, lookup columns included; otherwise appended without them.
    int GetTags(std::string& text) const;
    // "Symbol;Last;" ...; returns the column count.
    int GetColumnList(std::string& text) const;
    int GetUpdateRefFno() const { return updateRefOrdinal_; }
    void SetUpdateRefFno(int ordinal) { updateRefOrdinal_ = ordinal; }
    std::uint32_t GetUpdateRef() const { return updateRef_; }
    // 0xFFFFFFFF resets to 0; a greater value (unsigned) replaces.
    void SetUpdateRef(std::uint32_t value);
    void SetTableType(int type) { tableType_ = type; }
    int GetTableType() const { return tableType_; }
    // Appends "<type>=<reference>;" when there is a reference column and a table type.
    int GetURefStr(std::string& text) const;
    // SQL pieces: a value is bare only when it reads as a plain decimal number; anything else
    // is quoted with its quotes doubled. names maps upper-cased column names to target names.
    int GetSqlData(const WRecord* record, std::string& columns, std::string& values,
                   const NameMap* names) const;
    int GetSqlUpdate(const WRecord* record, std::string& key, std::string& assignments,
                     const NameMap* names) const;

    static void SetFormulaMaker(FormulaMaker maker);
    static FormulaMaker GetFormulaMaker();
    // The process-wide counter that gives formula columns their codes (starts at 20000).
    static std::int32_t& Codes();

    // For the filters and views over this set:
    // a free bit of the records' membership word, clear in every record; -1 when all 64 are
    // held. A holder that cleared its bit in the records it set it in says so on release
    // (cleared); any other released bit is cleared in every record when next acquired, and a
    // bit known clear is taken first, so acquiring walks no records while the holders clean up.
    int AcquireMemberBit();
    void ReleaseMemberBit(int bit, bool cleared = false);
    // The same for the row notes of the views (WRecord::RowNote), up to 64 slots. A slot
    // acquired with rows false holds a value of its holder's own, not a row: an update asks
    // for the rows of the other slots only.
    int AcquireRowSlot(bool rows = true);
    void ReleaseRowSlot(int slot, bool cleared = false);
    // Called with each updated record once its values are in and before the update is
    // announced, so a view may ask for the memory its handling will read: the views' waits
    // then overlap instead of coming one after another; only while the set holds
    // kAheadRecords or more. It must change nothing. One per context; removed before the
    // context goes.
    using AheadFunc = void (*)(void* context, const WRecord* record);
    void AddAhead(AheadFunc ahead, void* context);
    void RemoveAhead(void* context);

private:
    int ColOrdOther(int code) const;
    void AppendColumnPair(std::string& out, const WRecord* record, int ordinal) const;
    std::string SqlName(const ColDef& col, const NameMap* names) const;
    void Announce(WRecord2* record, unsigned long event);
    // Announces an insert or update; false when a watcher deleted the record meanwhile (it is
    // gone on return). Otherwise the record's changes are reset where the set resets them.
    bool AnnounceChange(WRecord2* record, unsigned long event);
    // Update's body over an update text or values held apart.
    template <class Values> int UpdateWith(const std::string& key, const Values& values);
    // The bodies of an update of a record found and of an insert of a record just made: the
    // values applied, formulas, the event, a delete asked for meanwhile, the reset.
    template <class Values> int Updated(WRecord2* rec, const Values& values);
    template <class Values> WRecord2* Inserted(WRecord2* rec, const Values& values);
    void Remove(WRecord2* record, std::unique_ptr<WRecord2>& owned);
    void FinishDelete(WRecord2* record);
    WRecord2* Find(const std::string& key) const;

    // Declared first: destroyed last, so event 1 goes out after everything else is gone.
    Watcher watcher_;
    WatchList ownWatches_;
    KeyIndex<WRecord2> records_;
    std::vector<std::unique_ptr<WRecord2>> order_; // owns the records; record->slot_ indexes it
    std::vector<std::unique_ptr<ColDef>> columns_;
    std::unordered_map<std::string, ColDef*> names_;
    std::unordered_map<std::int32_t, ColDef*> codes_;
    // Ordinals of codes below 1024 by code (-1: none), to skip the hash and the column on the
    // hot path; a column keeps its ordinal for the set's life.
    std::vector<std::int32_t> smallCodes_;
    std::vector<std::unique_ptr<FormulaColumnBase>> formulas_;
    std::uint64_t memberBitsHeld_ = 0;
    std::uint64_t memberBitsStale_ = 0; // released without being cleared
    std::uint64_t rowSlotsHeld_ = 0;
    std::uint64_t rowSlotsStale_ = 0;
    std::uint64_t rowSlotsRows_ = 0; // held slots whose notes point at rows
    std::vector<std::pair<AheadFunc, void*>> aheads_;
    // Below this many records the views' memory stays in the cache, and asking ahead only
    // costs.
    static constexpr std::size_t kAheadRecords = 4096;
    std::unique_ptr<FieldIndexes> indexes_;
    std::int32_t updateRefOrdinal_ = -1;
    std::uint32_t updateRef_ = 0;
    std::int32_t tableType_ = 0;
    int autoReset_ = 1;
    WRecord2::UpdateRoom room_; // lent to the record being updated (WRecord2::Borrow)

public:
    // Update when the key exists (its result), else Insert (1, or 0 when a callback deleted the
    // new record): one look-up of the key. Values held apart are applied as given, with no
    // quotes stripped and no '^' turned.
    int InsertOrUpdate(const std::string& key, std::string_view update);
    int InsertOrUpdate(const std::string& key, std::span<const CodedValue> values);

private:
    template <class Values> int InsertOrUpdateWith(const std::string& key, const Values& values);
};

} // namespace kelmora
