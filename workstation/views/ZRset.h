#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Variant.h"
#include "recordsets/database/XRset.h"
#include "recordsets/records/Watcher.h"

namespace kelmora {
class ARset;
class WRecord;
} // namespace kelmora

// The record set through which windows read the live in-memory market tables: opened from a
// select text over a registered table, it never touches the database driver. Up to five
// results can be stacked and joined on a key column; the joined set shows one row per key
// held by every result and relays their events.
namespace olbem {

// The text with each single-quoted value holding a doubled quote ('O''B') replaced by the
// record sets' bound-value marker and the value (O'B) appended to `bound`: their dialect has
// no escape inside a literal, so the doubling that writers of filters do is undone here, once.
// Items of a list ("In ('A','O''B')") stay as written, since a list takes no marker.
std::string BindEscapedLiterals(const std::string& text, std::vector<std::string>& bound);

class ZRset : public kelmora::XRset {
public:
    static constexpr int kMaxResults = 5;

    ZRset();
    ~ZRset() override;

    // Open type and options are ignored. Stacks one result when the text is valid and names a
    // registered table; a second open outside join mode does nothing. A quoted value with a
    // doubled quote in it is bound (BindEscapedLiterals).
    void Open(int openType, const std::string& query, int options);
    // The values bound to the query's "?" markers in order; nothing is quoted.
    void Open(const std::string& query, const std::vector<std::string>& bound);
    // The driver's open stays the base's (no database is read through this set).
    using kelmora::XRset::Open;
    // Deletes every result; maps and current records go with them.
    int Close() override;
    int IsOpen() override;
    int MoveFirst() override;
    int MoveNext() override;
    int MoveLast() override;
    int IsEOF() override;
    int Requery(int flag) override;
    long GetRecordCount() override;
    long GetAbsolutePosition() override { return m_cursor; }
    int SetAbsolutePosition(long row) override;
    int GetFieldCount() override;
    int GetFieldName(int column, std::string& name) override;

    int GetFieldValue(int column, std::string& value) override;
    int GetFieldValue(int column, double& value) override;
    int GetFieldValue(int column, long& value) override;
    int GetFieldValue(int column, int& value) override;
    int GetFieldValue(const char* column, std::string& value) override;
    int GetFieldValue(const char* column, double& value) override;
    int GetFieldValue(const char* column, long& value) override;
    int GetFieldValue(const char* column, int& value) override;
    using kelmora::XRset::GetFieldValue;
    // Over the columns of every stacked result in order; empty when closed or at the end.
    platform::Variant GetVariant(int column);
    platform::Variant GetVariant(const std::string& name);

    // On the first result's watcher; null when closed.
    void* Watch(unsigned long mask, kelmora::WatchCallback callback, void* context);
    // Subscribers of a joined set.
    kelmora::Watcher& JoinedWatcher() { return m_joinedWatcher; }
    int SetJoinKey(const std::string& column);
    // Keys held by every stacked result, each result counted once per key.
    int Join();
    int SeekKey(const std::string& key);
    kelmora::WRecord* GetRecord(int row);
    // The first result's columns that the record's last update touched (see ARset).
    void GetChangedColumns(const kelmora::WRecord* record, std::vector<int>& columns) const;
    // A field of a record of the first result, without moving the cursor.
    int GetFieldValue(const kelmora::WRecord* record, int column, std::string& value);
    // A field of the first result's first record; empty when there is none.
    std::string FirstRecordText(int column);
    int OnSetEvent(long value, unsigned long event, void* sender, void* record, void* extra);
    int Count() const { return m_count; }
    int TopLimit() const { return m_top; }

private:
    static int Relay(long a, unsigned long event, void* context, void* sender, void* item,
                     void* extra);
    bool AtEnd();
    int KeySeq(int result);

    // A key met in the stacked results: each result's record under it (the last one met),
    // and how many results hold it; joined when all of them do.
    struct JoinedKey {
        const std::string* key = nullptr; // the map's own key
        std::array<kelmora::WRecord*, kMaxResults> records{};
        int held = 0;
        int lastResult = -1;
        std::uint32_t join = 0; // the join that filled it; older ones read as not held
    };
    // Short keys (symbol ids) hash in a few steps.
    struct KeyHash {
        std::size_t operator()(const std::string& s) const noexcept {
            std::uint64_t h = 1469598103934665603ull;
            for (unsigned char c : s)
                h = (h ^ c) * 1099511628211ull;
            return std::size_t(h ^ (h >> 29));
        }
    };
    // Kept between joins (entries of keys no longer held stay until they outnumber the
    // joined ones), so joining unchanged results allocates nothing and node addresses stay.
    std::unordered_map<std::string, JoinedKey, KeyHash> m_joined;
    const JoinedKey* FindJoined(const std::string& key) const;
    void SeekEntry(const JoinedKey& entry, const std::string& key);
    int m_joinedCount = 0;
    std::uint32_t m_join = 0;
    bool Joined(const JoinedKey& entry) const {
        return entry.join == m_join && entry.held == m_count;
    }
    // Per result, the entry row n met at the last join: verified by its key text, it spares
    // the hash look-up when the rows did not move.
    std::array<std::vector<JoinedKey*>, kMaxResults> m_rowEntries;
    std::array<kelmora::WRecord*, kMaxResults> m_current{};
    std::string m_currentKey;
    std::array<int, kMaxResults> m_keySeq; // the join column in each result's source, -1 none
    std::string m_keyText;                 // reused by every event
    int m_joinMode = 0;
    int m_top = 0;
    std::array<std::unique_ptr<kelmora::ARset>, kMaxResults> m_results;
    int m_cursor = 0;
    kelmora::Watcher m_joinedWatcher;
    kelmora::WatchList m_watches;
    int m_count = 0;
    std::string m_joinKey;
};

} // namespace olbem
