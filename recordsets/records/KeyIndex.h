#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

// Records by key in one flat array (open addressing, linear probing, no tombstones): a look-up
// reads one slot line and the record itself, whose key it compares, instead of a bucket, a
// node and the node's key. Record is any type with GetKey() giving the key as text.
namespace kelmora {

template <class Record> class KeyIndex {
public:
    std::size_t size() const { return size_; }

    // Keys are mostly short symbols: up to 16 bytes are mixed from two overlapping words by
    // one wide multiply, cheaper than the library's byte loop; longer keys go to the library.
    static std::uint64_t Hash(std::string_view key) {
        const std::size_t n = key.size();
        if (n > 16)
            return std::hash<std::string_view>{}(key);
        const char* p = key.data();
        std::uint64_t a = 0, b = 0;
        if (n >= 8) {
            std::memcpy(&a, p, 8);
            std::memcpy(&b, p + n - 8, 8);
        } else if (n >= 4) {
            std::uint32_t x, y;
            std::memcpy(&x, p, 4);
            std::memcpy(&y, p + n - 4, 4);
            a = x;
            b = y;
        } else if (n > 0) {
            a = static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[n / 2]) << 8 |
                static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
        }
        __extension__ using Wide = unsigned __int128; // GCC and Clang both have it
        const Wide m =
            static_cast<Wide>(a ^ 0x9E3779B97F4A7C15ull) * (b ^ (0xC2B2AE3D27D4EB4Full + n));
        return static_cast<std::uint64_t>(m) ^ static_cast<std::uint64_t>(m >> 64);
    }

    Record* Find(std::string_view key) const {
        if (slots_.empty())
            return nullptr;
        const std::uint64_t h = Hash(key);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (!s.record)
                return nullptr;
            if (s.hash == h) {
                // A caller goes on to read most of the record: its lines are asked for
                // together here rather than one after another as they are touched.
                PrefetchRecord(s.record);
                if (s.record->GetKey() == key)
                    return s.record;
            }
        }
    }
    // The record's key must not be present yet.
    void Insert(Record* record) {
        if ((size_ + 1) * 2 > slots_.size())
            Grow();
        Place(Hash(record->GetKey()), record);
        ++size_;
    }
    // false when the record is not held under its key.
    bool Erase(const Record* record) {
        if (slots_.empty())
            return false;
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = Hash(record->GetKey()) & mask;
        for (;; i = (i + 1) & mask) {
            if (!slots_[i].record)
                return false;
            if (slots_[i].record == record)
                break;
        }
        // Shifts back the entries after the hole that may move into it, so no probe chain
        // breaks.
        for (std::size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
            Slot& s = slots_[j];
            if (!s.record)
                break;
            const std::size_t home = s.hash & mask;
            // s may fill the hole at i when its home does not lie in (i, j].
            if (((j - home) & mask) >= ((j - i) & mask)) {
                slots_[i] = s;
                i = j;
            }
        }
        slots_[i] = Slot{};
        --size_;
        return true;
    }
    void clear() {
        slots_.clear();
        size_ = 0;
    }

private:
    static void PrefetchRecord(const Record* record) {
        constexpr std::size_t kLine = 64;
        const char* at = reinterpret_cast<const char*>(record);
        // The empty statements keep the compiler from dropping prefetches it thinks idle.
        for (std::size_t off = 0; off < sizeof(Record); off += kLine) {
            __builtin_prefetch(at + off);
            asm volatile("" ::"r"(at + off));
        }
        __builtin_prefetch(at + sizeof(Record) - 1);
        asm volatile("" ::"r"(at));
    }
    struct Slot {
        std::uint64_t hash = 0;
        Record* record = nullptr; // null: empty
    };
    void Place(std::uint64_t h, Record* record) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = h & mask;
        while (slots_[i].record)
            i = (i + 1) & mask;
        slots_[i] = Slot{h, record};
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 16 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.record)
                Place(s.hash, s.record);
    }

    std::vector<Slot> slots_; // size a power of two, or empty
    std::size_t size_ = 0;
};

} // namespace kelmora
