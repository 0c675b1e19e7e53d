/*
 * Applies coded values to a row. Each code is mapped to a column ordinal through the owner, a
 * value equal to the stored one is dropped, and a real change passes through ApplyOne in a fixed
 * order: old text saved, field indexes told, store written, ordinals marked dirty. WRecord2 runs
 * the same path as WRecord but hands in its own buffer for old texts. Dirty ordinals and old texts
 * pile up over successive updates until ResetUpdates, and without an owner updates change nothing.
 */
#include "recordsets/records/WRecord.h"

#include "platform/core/Number.h"
#include "recordsets/records/UpdateString.h"
#include "recordsets/records/WRset.h"

#include <algorithm>

namespace kelmora {

bool WRecord::OldValues::HasHigh(int ordinal) const {
    bool found = false;
    ForEach([&](int o, std::string_view) { found |= o == ordinal; });
    return found;
}

int WRecord::OldValues::Get(int ordinal, std::string& value) const {
    // A clear bit proves that nothing is saved for a low ordinal, which spares the walk over the
    // buffer.
    if (ordinal >= 0 && ordinal < 64 && !((low_ >> ordinal) & 1u))
        return 0;
    int found = 0;
    ForEach([&](int o, std::string_view v) {
        if (!found && o == ordinal) {
            value.assign(v);
            found = 1;
        }
    });
    return found;
}

WRecord::WRecord() = default;

WRecord::WRecord(std::string key, WRset* owner) : owner_(owner), key_(std::move(key)) {}

WRecord::~WRecord() = default;

int WRecord::GetCols() const {
    return owner_ ? owner_->GetColumnCount() : 0;
}

std::string WRecord::GetData(int ordinal) const {
    std::string value;
    if (owner_)
        owner_->GetData(this, ordinal, value);
    return value;
}

int WRecord::Update(std::string_view update) {
    return Apply(update, nullptr);
}

void WRecord::UpdatePair(std::int32_t code, std::string_view value, std::string& scratch) {
    // A value such as a^b takes the text route and ends up stored as a;b, exactly as Update would
    // store it.
    if (UpdateString::CarriesPlain(value)) {
        ApplyValue(code, value);
        return;
    }
    scratch.clear();
    UpdateString::AppendPair(scratch, code, value);
    Update(scratch);
}

void WRecord::ResetUpdates() {
    dirty_.clear();
}

int WRecord::Apply(std::string_view update, OldValues* old) {
    return UpdateString::Read(update, [&](bool valid, std::int32_t code, std::string_view value) {
        // A code that does not fit in 32 bits loses only its own pair; the walk goes on and can
        // still return 1.
        if (valid)
            ApplyOne(code, value, old);
    });
}

int WRecord::Apply(std::span<const CodedValue> values, OldValues* old) {
    for (const CodedValue& v : values)
        ApplyOne(v.code, v.value, old);
    return 1;
}

void WRecord::ApplyOne(std::int32_t code, std::string_view value, OldValues* old) {
    WRset* owner = owner_;
    if (!owner)
        return;
    int ordinal = owner->GetColOrd(code);
    if (ordinal < 0)
        return;
    Slot slot = Find(ordinal);
    // An absent value counts as empty only below GetSize(). With highest id 4, an empty value for
    // absent ordinal 3 is no change, while one for ordinal 7 is written and marked dirty.
    if (ordinal < GetSize() && (slot.found ? SlotEquals(slot, value) : value.empty()))
        return;
    const ColDef* col = owner->GetColumnDef(ordinal);
    if (old) {
        if (!old->Has(ordinal))
            old->SaveWith(ordinal, [&](std::string& out) {
                // An absent value leaves an empty entry, so GetOldValue later answers 1 with empty
                // text.
                if (slot.found)
                    AppendSlotValue(slot, out);
            });
        // A dependent lookup's old value is read through the key as it was.
        if (col)
            for (int dep : col->dependents)
                if (!old->Has(dep))
                    old->Save(dep, GetData(dep));
    }
    if (FieldIndexes* indexes = owner->FindFieldIndexes(); indexes && indexes->Covers(ordinal))
        indexes->Moved(this, ordinal, value); // before the write: value may lie in this store
    // The slot holds offsets found before the steps above, so none of them may alter this record's
    // text.
    StoreAt(slot, ordinal, value);
    if (dirty_.capacity() == 0)
        dirty_.reserve(kDirtyRoom); // an update's few columns at once, not one by one
    dirty_.push_back(ordinal);
    if (col)
        dirty_.insert(dirty_.end(), col->dependents.begin(), col->dependents.end());
    if (ordinal == owner->GetUpdateRefFno())
        owner->SetUpdateRef(static_cast<std::uint32_t>(platform::ReadLong(value)));
}

int WRecord2::Update(std::string_view update) {
    return Apply(update, &old_);
}

void WRecord2::ResetUpdates() {
    WRecord::ResetUpdates();
    old_.Clear();
}

void WRecord2::Settle() {
    std::vector<int>& dirty = GetDirtyList();
    if (dirty.empty())
        std::vector<int>().swap(dirty);
    else
        dirty.shrink_to_fit();
    old_.Release();
    Compact();
}

void WRecord2::Borrow(UpdateRoom& room) {
    std::vector<int>& dirty = GetDirtyList();
    // The swap leaves the room without a changed list until a record hands one on.
    if (dirty.empty() && dirty.capacity() == 0)
        dirty.swap(room.dirty);
    old_.Borrow(room.old);
}

void WRecord2::HandOn(UpdateRoom& room) {
    std::vector<int>& dirty = GetDirtyList();
    if (dirty.empty()) {
        if (room.dirty.capacity() == 0)
            dirty.swap(room.dirty);
        else
            std::vector<int>().swap(dirty);
    }
    old_.HandOn(room.old);
}

int WRecord2::GetOldValue(int ordinal, std::string& value) const {
    return old_.Get(ordinal, value);
}

int WRecord2::CopyOld(WRecord& target) const {
    // The target is not cleared first: ids it holds that this record lacks remain.
    Position pos = GetStartPosition();
    int id = 0;
    std::string value;
    while (pos) {
        GetNextAssoc(pos, id, value);
        target.SetAt(id, value);
    }
    old_.ForEach([&target](int ordinal, std::string_view old) { target.SetAt(ordinal, old); });
    return 1;
}

} // namespace kelmora
