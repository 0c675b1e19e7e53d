/*
 * Keeps, for each filed column, two structures that must agree: buckets lead from a text to its
 * records, and places lead from a record back to its bucket and its position there. File and
 * Unfile are the pair that changes both together. Matching finds the column or has Make build it
 * by a walk over the set, then copies out one bucket. Added, Moved and Removed carry later changes
 * of the set into the columns already filed.
 */
#include "recordsets/records/FieldIndex.h"

#include "platform/core/Invariant.h"
#include "recordsets/records/WRset.h"

#include <algorithm>

namespace kelmora {

FieldIndexes::Field* FieldIndexes::FieldOf(int ordinal) const {
    for (const auto& f : fields_)
        if (f->ordinal == ordinal)
            return f.get();
    return nullptr;
}

// Rebuilt from nothing, so the bit of a dropped column goes too. Ordinals 0, 3 and 70 give low_ =
// 9; 70 has no bit, and Covers looks it up through FieldOf.
void FieldIndexes::Recount() {
    low_ = 0;
    for (const auto& f : fields_)
        if (f->ordinal >= 0 && f->ordinal < 64)
            low_ |= std::uint64_t{1} << f->ordinal;
}

// The record must not be filed in this column yet: places.Insert would keep the old place while
// the bucket gained a second entry.
void FieldIndexes::File(Field& field, WRecord* record, std::string_view value) {
    auto it = field.buckets.find(value);
    if (it == field.buckets.end()) {
        it = field.buckets.emplace(std::string(value), Bucket{}).first;
        // Views the key inside the map's node, not value, which may lie in a scratch buffer that
        // the next DataView overwrites.
        it->second.text = it->first;
    }
    Bucket& bucket = it->second;
    field.places.Insert(record, Place{&bucket, static_cast<std::uint32_t>(bucket.records.size())});
    bucket.records.push_back(record);
}

// Fills the gap with the bucket's last record, so nothing else shifts: taking A from [A, B, C]
// leaves [C, B], and C's place changes from 2 to 0. A record that is not filed is ignored.
void FieldIndexes::Unfile(Field& field, WRecord* record) {
    Place* place = field.places.Find(record);
    if (!place)
        return;
    // Bucket and position are taken now, as places.Erase below resets the Place they come from.
    Bucket& bucket = *place->bucket;
    const std::uint32_t at = place->at;
    WRecord* last = bucket.records.back();
    bucket.records[at] = last;
    bucket.records.pop_back();
    if (last != record)
        field.places.Find(last)->at = at;
    field.places.Erase(record);
    // Emptied texts go, so a column whose texts keep changing holds no more than its records;
    // the empty text stays, as every new record passes through it.
    if (bucket.records.empty() && !bucket.text.empty())
        field.buckets.erase(field.buckets.find(bucket.text));
}

FieldIndexes::Field* FieldIndexes::Make(int ordinal) {
    const ColDef* col = set_.GetColumnDef(ordinal);
    if (!col || col->code == -1)
        return nullptr;
    if (fields_.size() >= kMaxFields) {
        // The new column's lastUse is still 0 until Matching stamps it, so it joins fields_ only
        // after this choice.
        auto oldest =
            std::min_element(fields_.begin(), fields_.end(),
                             [](const auto& a, const auto& b) { return a->lastUse < b->lastUse; });
        fields_.erase(oldest);
    }
    auto field = std::make_unique<Field>();
    field->ordinal = ordinal;
    std::string scratch;
    Position pos = set_.GetStartPosition();
    while (pos)
        if (WRecord* r = set_.GetNextRecord(pos))
            File(*field, r, set_.DataView(r, ordinal, scratch));
    fields_.push_back(std::move(field));
    Recount();
    return fields_.back().get();
}

bool FieldIndexes::Matching(int ordinal, std::string_view value, std::vector<WRecord*>& out) {
    Field* field = FieldOf(ordinal);
    if (!field)
        field = Make(ordinal);
    if (!field)
        return false;
    field->lastUse = ++uses_;
    QEB_INVARIANT(InStep());
    auto it = field->buckets.find(value);
    if (it == field->buckets.end())
        return true;
    // Only the part appended here is sorted; what the caller already had in out keeps its order.
    const std::size_t from = out.size();
    out.insert(out.end(), it->second.records.begin(), it->second.records.end());
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(from), out.end(),
              [](const WRecord* a, const WRecord* b) { return a->slot_ < b->slot_; });
    return true;
}

void FieldIndexes::Added(WRecord* record) {
    for (const auto& f : fields_)
        File(*f, record, std::string_view());
}

void FieldIndexes::Moved(WRecord* record, int ordinal, std::string_view value) {
    Field* field = FieldOf(ordinal);
    if (!field)
        return;
    if (const Place* place = field->places.Find(record)) {
        auto it = field->buckets.find(value);
        // Already under this text: leaving it there spares dropping and remaking a bucket that
        // holds only this record.
        if (it != field->buckets.end() && &it->second == place->bucket)
            return;
    }
    Unfile(*field, record);
    File(*field, record, value);
}

void FieldIndexes::Removed(WRecord* record) {
    for (const auto& f : fields_)
        Unfile(*f, record);
}

bool FieldIndexes::InStep() const {
    std::string scratch;
    for (const auto& f : fields_) {
        std::size_t filed = 0;
        for (const auto& [text, bucket] : f->buckets) {
            if (bucket.text != text || (bucket.records.empty() && !text.empty()))
                return false;
            for (std::size_t i = 0; i < bucket.records.size(); ++i) {
                WRecord* r = bucket.records[i];
                const Place* place = f->places.Find(r);
                if (!place || place->bucket != &bucket || place->at != i ||
                    set_.GetRecord(r->GetKey()) != r ||
                    set_.DataView(r, f->ordinal, scratch) != text)
                    return false;
            }
            filed += bucket.records.size();
        }
        // The loop has shown that each filed entry is a record of the set in its one place, so
        // equal counts prove that none is left out.
        if (filed != static_cast<std::size_t>(set_.GetCount()) || f->places.size() != filed)
            return false;
    }
    return true;
}

} // namespace kelmora
