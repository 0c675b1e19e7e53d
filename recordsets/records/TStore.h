#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Archive;
}

namespace kelmora {

// An iteration position; 0 is the null position.
using Position = std::int64_t;

// Values by small integer id (a column ordinal), all held in one string.
//
// Encoding: 0x1E, then per entry: the id in decimal, 0x1C, the value, 0x1E. An empty store is the
// single 0x1E. Entries stand in the order their ids were first stored; replacing keeps the place.
// An entry is found by searching 0x1E <id> 0x1C, so id 12 never matches inside id 112.
//
// A value never holds a raw 0x1C or 0x1E (they would cut the entry): the bytes 0x1C, 0x1D and
// 0x1E of a value are stored as 0x1D followed by '<', '=' or '>' respectively and read back
// unchanged. Values without those bytes are stored as they are. A 0x1D followed by any other
// byte reads as itself.
//
// highest only grows until RemoveAll; ids are 0 or greater (a negative id is ignored).
// Any text loaded from an archive is tolerated: a missing 0x1C or 0x1E ends the entry or walk.
class TStore {
public:
    TStore();
    virtual ~TStore();
    TStore(const TStore&) = default;
    TStore& operator=(const TStore&) = default;

    void SetAt(int id, std::string_view value);
    // 1 and the value when present; 0 with value untouched when absent.
    int Lookup(int id, std::string& value) const;
    // The value, empty when absent.
    std::string GetAt(int id) const;
    // The value without a copy where the store holds it as it is (a view valid until the
    // store next changes), else decoded into scratch; empty when absent.
    // Inline: a filter walk views a value or two of every record.
    std::string_view View(int id, std::string& scratch) const {
        const Slot s = Find(id);
        if (!s.found)
            return {};
        if (!s.escaped)
            return RawValue(s);
        scratch.clear();
        AppendUnescaped(RawValue(s), scratch);
        return scratch;
    }
    int RemoveKey(int id);
    void RemoveAll();
    // Gives back the room the text and its index took beyond what they hold now.
    void Compact() {
        encoded_.shrink_to_fit();
        index_.shrink_to_fit();
    }
    int GetCount() const { return count_; }
    // highest + 1: the number of ids a reader must consider, gaps included.
    int GetSize() const { return highest_ == INT32_MAX ? INT32_MAX : highest_ + 1; }

    // Walk in storage order: the position is 1 + the byte offset of the next entry's leading
    // separator, so a walk always moves forward and ends; malformed entries of a loaded text
    // are passed over. Changing the store during a walk may end it early or skip entries; it
    // never reads outside the text.
    Position GetStartPosition() const;
    void GetNextAssoc(Position& pos, int& id, std::string& value) const;

    // count (int32), highest (int32), the encoded text (archive string form).
    void Serialize(platform::Archive& ar);

    const std::string& GetEncoded() const { return encoded_; }

    // Asks for the text and its index to be brought into the cache (up to 1 KB of each), so
    // an update's look-ups of several values wait for memory once rather than once per value.
    void Prefetch() const {
        constexpr std::size_t kLine = 64, kMost = 1024;
        const char* text = encoded_.data();
        // The empty statements keep the compiler from dropping loops that only prefetch.
        for (std::size_t at = 0; at < encoded_.size() && at < kMost; at += kLine) {
            __builtin_prefetch(text + at);
            asm volatile("" ::"r"(text + at));
        }
        const char* index = reinterpret_cast<const char*>(index_.data());
        const std::size_t bytes = index_.size() * sizeof(std::uint32_t);
        for (std::size_t at = 0; at < bytes && at < kMost; at += kLine) {
            __builtin_prefetch(index + at);
            asm volatile("" ::"r"(index + at));
        }
    }

protected:
    // Where an entry's value lies in the encoded text (escaped form).
    struct Slot {
        bool found = false;
        std::size_t lead = 0;  // the entry's leading 0x1E
        std::size_t begin = 0; // first byte of the value
        std::size_t end = 0;   // the closing 0x1E, or the text's size when it is missing
        bool escaped = false;  // the raw value holds an escape byte (0x1D)
    };
    // The indexed case inline: a market update looks up every value it carries.
    Slot Find(int id) const {
        if (id < 0 || id >= kIndexedIds || !indexValid_ || encoded_.size() > kIndexLimit)
            return FindSearched(id);
        Slot s;
        if (static_cast<std::size_t>(id) >= index_.size() || index_[id] == 0)
            return s;
        s.found = true;
        s.begin = index_[id] - 1;
        // Indexed ids have one to three digits.
        s.lead = s.begin - 2 - (1 + (id >= 10) + (id >= 100));
        FindEnd(s);
        return s;
    }
    std::string_view RawValue(const Slot& s) const {
        return std::string_view(encoded_).substr(s.begin, s.end - s.begin);
    }
    // Whether the stored value of a found slot equals value (byte comparison, decoded).
    bool SlotEquals(const Slot& s, std::string_view value) const {
        const std::string_view raw = RawValue(s);
        // Byte-equal texts are equal values unless they hold escapes; a raw text without
        // escapes is its own value.
        if (raw == value)
            return !s.escaped;
        if (!s.escaped)
            return false;
        return EscapedEquals(raw, value);
    }
    std::string SlotValue(const Slot& s) const;
    void AppendSlotValue(const Slot& s, std::string& out) const {
        const std::string_view raw = RawValue(s);
        if (!s.escaped)
            out.append(raw);
        else
            AppendUnescaped(raw, out);
    }
    // The number of bytes value takes stored: one more for each byte that is escaped.
    static std::size_t StoredSize(std::string_view value) {
        std::size_t n = value.size();
        for (char c : value)
            n += static_cast<unsigned char>(c - '\x1C') < 3;
        return n;
    }
    // Stores value into a slot found by Find(id) (found or not), with no further search;
    // stored is StoredSize(value).
    void StoreAt(const Slot& s, int id, std::string_view value, std::size_t stored) {
        // A value that takes as many bytes as the old one is written over it: no offsets move.
        if (s.found && indexValid_ && stored == s.end - s.begin) {
            if (stored == value.size()) {
                if (!value.empty()) // memmove: the value may lie in this very text
                    std::memmove(encoded_.data() + s.begin, value.data(), value.size());
                return;
            }
            if (!Overlaps(value)) {
                WriteEscaped(encoded_.data() + s.begin, value);
                return;
            }
        }
        StoreShifting(s, id, value, stored);
    }
    void StoreAt(const Slot& s, int id, std::string_view value) {
        StoreAt(s, id, value, StoredSize(value));
    }

private:
    static constexpr char kEntryEndByte = '\x1E';
    static constexpr char kEscapeByte = '\x1D';
    static bool HasByte(std::string_view v, char c) {
        for (char x : v)
            if (x == c)
                return true;
        return false;
    }
    // The closing separator of a found slot from its begin, noting an escape on the way.
    void FindEnd(Slot& s) const {
        const char* data = encoded_.data();
        const std::size_t size = encoded_.size();
        std::size_t end = s.begin;
        bool escaped = false;
        for (; end < size && data[end] != kEntryEndByte; ++end)
            escaped |= data[end] == kEscapeByte;
        s.end = end;
        s.escaped = escaped;
    }
    bool Overlaps(std::string_view v) const {
        const auto at = reinterpret_cast<std::uintptr_t>(v.data());
        const auto from = reinterpret_cast<std::uintptr_t>(encoded_.data());
        return at + v.size() > from && at < from + encoded_.size();
    }
    // Writes value's stored form at out (StoredSize(value) bytes).
    static void WriteEscaped(char* out, std::string_view value);
    Slot FindSearched(int id) const;
    static bool EscapedEquals(std::string_view raw, std::string_view value);
    static void AppendUnescaped(std::string_view raw, std::string& out);
    void StoreShifting(const Slot& s, int id, std::string_view value, std::size_t stored);

    bool EntryAt(std::size_t lead, int& id, std::size_t& valueBegin, std::size_t& valueEnd) const;
    Position NextEntry(std::size_t from) const;
    void BuildIndex() const;
    void ShiftIndex(std::size_t after, std::ptrdiff_t delta);

    std::string encoded_;
    std::int32_t count_ = 0;
    std::int32_t highest_ = -1;
    // A cache beside the text, so a market update does not search the whole row for each value:
    // for ids below kIndexedIds, 1 + the offset of the id's value in encoded_ (0: absent). It
    // reflects exactly what a search of the text finds (the first matching entry); rebuilt
    // after a load. Larger ids, and texts beyond kIndexLimit bytes, are searched.
    static constexpr int kIndexedIds = 512;
    static constexpr std::size_t kIndexLimit = 0x7FFFFFFF;
    mutable std::vector<std::uint32_t> index_;
    mutable bool indexValid_ = true;
};

} // namespace kelmora
