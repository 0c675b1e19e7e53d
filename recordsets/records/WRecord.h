#pragma once

#include "recordsets/records/TStore.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmora {

class WRset;

// A value for the column of a code, as an update text's pair reads once its quotes and carets
// are settled: the form of a writer that already holds its values apart.
struct CodedValue {
    std::int32_t code;
    std::string_view value;
};

// One row of a WRset: its values by column ordinal (the store), its key, and the ordinals changed
// since the last reset. Records made by a set are owned by it; never delete one yourself.
class WRecord : public TStore {
public:
    WRecord();
    WRecord(std::string key, WRset* owner);
    ~WRecord() override;
    WRecord(const WRecord&) = delete;
    WRecord& operator=(const WRecord&) = delete;

    void GetKey(std::string& key) const { key = key_; }
    const std::string& GetKey() const { return key_; }
    WRset* GetOwner() const { return owner_; }
    // Ordinals changed since the last reset, in order of change (an ordinal may repeat).
    std::vector<int>& GetDirtyList() { return dirty_; }
    const std::vector<int>& GetDirtyList() const { return dirty_; }
    // The owner's column count (0 without owner).
    int GetCols() const;
    // The column's text through the owner, lookup columns resolved; empty without owner.
    std::string GetData(int ordinal) const;
    // 1 while the owner is delivering an event about this record.
    int IsNotifying() const { return notifying_; }

    // Applies an update string to this record only: no event, no formula recomputation.
    // 1 when read to its end, 0 when a pair without '=' stopped it.
    virtual int Update(std::string_view update);
    // Update's effect for the one pair "<code>=<value>;", the text neither written nor read
    // where it would carry value as it is (UpdateString::CarriesPlain); otherwise through that
    // text, written into scratch.
    void UpdatePair(std::int32_t code, std::string_view value, std::string& scratch);
    virtual void ResetUpdates();

protected:
    // Previous texts by ordinal, the first one saved per ordinal kept. One text buffer and a
    // small table, reused from update to update, since every market update fills it.
    class OldValues {
    public:
        bool Has(int ordinal) const {
            if (ordinal >= 0 && ordinal < 64)
                return (low_ >> ordinal) & 1u;
            return HasHigh(ordinal);
        }
        void Save(int ordinal, std::string_view value) {
            const std::size_t from = Begin(ordinal);
            buf_.append(value);
            End(ordinal, from);
        }
        // Saves what fill appends to the shared buffer (no temporary string).
        template <class Fill> void SaveWith(int ordinal, Fill&& fill) {
            const std::size_t from = Begin(ordinal);
            fill(buf_);
            End(ordinal, from);
        }
        int Get(int ordinal, std::string& value) const;
        void Clear() {
            buf_.clear();
            low_ = 0;
        }
        // Frees the buffer when nothing is saved in it.
        void Release() {
            if (buf_.empty())
                std::string().swap(buf_);
        }
        // Takes room's buffer when nothing is saved and this one has less room.
        void Borrow(std::string& room) {
            if (buf_.empty() && buf_.capacity() < kRoom)
                buf_.swap(room);
        }
        // With nothing saved: this buffer into room where room has less, the other freed.
        void HandOn(std::string& room) {
            if (!buf_.empty())
                return;
            if (room.capacity() < kRoom)
                buf_.swap(room);
            Release();
        }
        template <class F> void ForEach(F&& f) const {
            std::size_t at = 0;
            while (at < buf_.size()) {
                std::int32_t ordinal;
                std::uint32_t length;
                std::memcpy(&ordinal, buf_.data() + at, 4);
                std::memcpy(&length, buf_.data() + at + 4, 4);
                f(ordinal, std::string_view(buf_).substr(at + 8, length));
                at += 8 + length;
            }
        }

    private:
        // Entries back to back: ordinal (int32), length (uint32), the bytes.
        std::size_t Begin(int ordinal) {
            // Room for the few values of a market update at once, not grown pair by pair.
            if (buf_.empty() && buf_.capacity() < kRoom)
                buf_.reserve(kRoom);
            const std::size_t from = buf_.size();
            char head[8] = {};
            std::memcpy(head, &ordinal, 4);
            buf_.append(head, 8);
            return from;
        }
        void End(int ordinal, std::size_t from) {
            const std::uint32_t length = static_cast<std::uint32_t>(buf_.size() - from - 8);
            std::memcpy(buf_.data() + from + 4, &length, 4);
            if (ordinal >= 0 && ordinal < 64)
                low_ |= std::uint64_t{1} << ordinal;
        }
        bool HasHigh(int ordinal) const;
        static constexpr std::size_t kRoom = 64;
        std::string buf_;
        std::uint64_t low_ = 0; // bit n: ordinal n (below 64) is saved
    };

    // The shared update loop; with old, the first previous text per ordinal is saved.
    int Apply(std::string_view update, OldValues* old);
    // The same for values held apart; gives 1.
    int Apply(std::span<const CodedValue> values, OldValues* old);
    // One pair of Apply.
    void ApplyOne(std::int32_t code, std::string_view value, OldValues* old);
    // One value held apart, with the old values of this kind of record.
    virtual void ApplyValue(std::int32_t code, std::string_view value) {
        ApplyOne(code, value, nullptr);
    }

public:
    // The views' state kept in the record, so an update finds its rows and filter membership
    // without a look-up of its own (the query views and filters use these).
    // Where a view's row of this record lies: the row as it stood when last seen, within its
    // block (a block of kRowBlockBytes aligned to that size, found from the row's address);
    // null: not in that view. One per row-note slot of the owner (WRset::AcquireRowSlot). The
    // first slots are held in the record itself, so finding a row reads no memory beyond the
    // record and the row.
    struct RowNote {
        void* row = nullptr;
    };
    static constexpr std::size_t kRowBlockBytes = 4096;
    static constexpr std::size_t kInlineNotes = 16;
    // The note of a slot, null for a slot beyond those held (which notes nothing).
    RowNote* FindNote(std::size_t slot) {
        if (slot < kInlineNotes)
            return &notes_[slot];
        slot -= kInlineNotes;
        return slot < moreNotes_.size() ? &moreNotes_[slot] : nullptr;
    }
    // Asks for the rows of the slots held (bit n: slot n) and their blocks to be brought
    // into the cache, so the views' look-ups of one update overlap instead of waiting in turn.
    void PrefetchRows(std::uint64_t held) const {
        if constexpr (kInlineNotes < 64)
            held &= (std::uint64_t{1} << kInlineNotes) - 1;
        for (; held; held &= held - 1) {
            const void* row = notes_[std::countr_zero(held)].row;
            if (!row)
                continue;
            const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(row);
            __builtin_prefetch(row);
            // The block's head and the order bytes after it.
            __builtin_prefetch(reinterpret_cast<const void*>(at & ~(kRowBlockBytes - 1)));
            __builtin_prefetch(reinterpret_cast<const void*>((at & ~(kRowBlockBytes - 1)) + 64));
            // The compiler drops a loop that only prefetches; this empty statement keeps it.
            asm volatile("" ::"r"(row));
        }
    }
    RowNote& NoteOf(std::size_t slot) {
        if (slot < kInlineNotes)
            return notes_[slot];
        slot -= kInlineNotes;
        if (moreNotes_.size() <= slot)
            moreNotes_.resize(slot + 1);
        return moreNotes_[slot];
    }
    // Membership in the filter holding bit n of the owner (WRset::AcquireMemberBit).
    bool IsMember(int bit) const { return (memberBits_ >> bit) & 1u; }
    void SetMember(int bit) { memberBits_ |= std::uint64_t{1} << bit; }
    void ClearMember(int bit) { memberBits_ &= ~(std::uint64_t{1} << bit); }

private:
    friend class WRset;
    friend class FieldIndexes;
    WRset* owner_ = nullptr;
    std::string key_;
    static constexpr std::size_t kDirtyRoom = 8;
    std::vector<int> dirty_;
    int notifying_ = 0;
    bool deletePending_ = false; // Delete arrived while notifying; carried out afterwards
    std::size_t slot_ = 0;       // index in the owner's record order
    // Bit n: a member of the owner's filter holding bit n (WRset::AcquireMemberBit), so a
    // filter tells membership from the record itself, with no lookup of its own.
    std::uint64_t memberBits_ = 0;
    RowNote notes_[kInlineNotes];    // by row-note slot
    std::vector<RowNote> moreNotes_; // slots from kInlineNotes on
};

// The record kind every set creates: also keeps, per changed column, its value from before the
// current outer Insert or Update (the first value saved per ordinal is kept across formula
// recomputation; cleared by ResetUpdates and at the start of each outer Update).
class WRecord2 final : public WRecord {
public:
    WRecord2() = default;
    WRecord2(std::string key, WRset* owner) : WRecord(std::move(key), owner) {}

    int Update(std::string_view update) override;
    // Update's effect for values held apart; gives 1.
    int Update(std::span<const CodedValue> values) { return Apply(values, &old_); }
    void ResetUpdates() override;

    // 1 and the saved old value, 0 when none is saved.
    int GetOldValue(int ordinal, std::string& value) const;
    // Writes the record as it was before the pending updates into target: every stored value,
    // then every saved old value over it (an empty old value included). Returns 1.
    int CopyOld(WRecord& target) const;
    void ClearOldValues() { old_.Clear(); }
    // Gives back the room an insert used beyond the values kept (its changed list, its saved
    // old values, the spare room of its text): most inserted records, trades above all, are
    // never changed again. A later update takes what it needs anew.
    void Settle();
    // Room for the changed list and the old values, lent to one record at a time: every
    // announced and reset update hands it on, so the next update of any record writes into
    // memory still in the cache, where a record's own room lies as far off as the record.
    struct UpdateRoom {
        std::vector<int> dirty;
        std::string old;
    };
    // Takes room's buffers for what this record has no room of its own for.
    void Borrow(UpdateRoom& room);
    // Once reset: gives this record's empty buffers to room where room has none, and frees
    // those room did not take.
    void HandOn(UpdateRoom& room);

protected:
    void ApplyValue(std::int32_t code, std::string_view value) override {
        ApplyOne(code, value, &old_);
    }

private:
    OldValues old_;
};

} // namespace kelmora
