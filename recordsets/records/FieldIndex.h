#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recordsets/records/PtrMap.h"

// The records of one set grouped by the exact text of a stored column, so that a query asking
// for one text of that column tests only the records that hold it.
namespace kelmora {

class WRecord;
class WRset;

// Owned by its set. A column is filed on first request, by one walk over the records, and kept
// right from then on by the set: every record the set makes is filed under the empty text
// (Added), every value written into a filed column moves its record before the write (Moved),
// every record the set removes leaves (Removed). What a record is filed under is therefore
// always the text WRset::GetData gives for it, the empty text for a value never stored.
//
// At most kMaxFields columns per set; asking for one more drops the one asked for least
// recently. Lookup columns are never filed: their texts change with no write to this set.
class FieldIndexes {
public:
    static constexpr std::size_t kMaxFields = 4;

    explicit FieldIndexes(const WRset& set) : set_(set) {}
    FieldIndexes(const FieldIndexes&) = delete;
    FieldIndexes& operator=(const FieldIndexes&) = delete;

    bool Covers(int ordinal) const {
        if (ordinal >= 0 && ordinal < 64)
            return (low_ >> ordinal) & 1u;
        return FieldOf(ordinal) != nullptr;
    }
    // Appends the records whose text of the column is value, in the set's walk order, filing
    // the column first when needed; false (nothing appended) when the column cannot be filed.
    bool Matching(int ordinal, std::string_view value, std::vector<WRecord*>& out);

    void Added(WRecord* record);
    void Moved(WRecord* record, int ordinal, std::string_view value);
    void Removed(WRecord* record);

    // For tests and the checked build: every record of the set filed once per filed column,
    // under its present text, and nothing else filed.
    bool InStep() const;
    std::size_t FieldCount() const { return fields_.size(); }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Bucket {
        std::string_view text;         // the map's key of this bucket
        std::vector<WRecord*> records; // in no order
    };
    struct Place {
        Bucket* bucket = nullptr; // node-held by the map, so rehashing leaves it in place
        std::uint32_t at = 0;     // the record's position in bucket->records
    };
    struct Field {
        int ordinal = -1;
        std::uint64_t lastUse = 0;
        std::unordered_map<std::string, Bucket, Hash, std::equal_to<>> buckets;
        PtrMap<WRecord*, Place> places;
    };

    Field* FieldOf(int ordinal) const;
    Field* Make(int ordinal);
    void Recount();
    static void File(Field& field, WRecord* record, std::string_view value);
    static void Unfile(Field& field, WRecord* record);

    const WRset& set_;
    std::vector<std::unique_ptr<Field>> fields_;
    std::uint64_t low_ = 0; // bit n: ordinal n (below 64) is filed
    std::uint64_t uses_ = 0;
};

} // namespace kelmora
