#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A hash map keyed by pointer: open addressing with linear probing in one array, so a lookup
// touches one cache line in the common case. Iteration order is arbitrary.
namespace kelmora {

// The value of a map kept as a set of pointers: its slots are one pointer each.
struct NoValue {};

template <class K, class V> class PtrMap {
    static_assert(sizeof(K) == sizeof(void*), "keyed by pointer");

public:
    struct Slot {
        K key = nullptr; // null: empty; Dead(): erased
        [[no_unique_address]] V value{};
    };

    class Iterator {
    public:
        Iterator(const Slot* at, const Slot* end) : at_(at), end_(end) { Skip(); }
        const K& operator*() const { return at_->key; }
        const Slot* operator->() const { return at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator!=(const Iterator& o) const { return at_ != o.at_; }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !Live(at_->key))
                ++at_;
        }
        const Slot* at_;
        const Slot* end_;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Iterator begin() const { return Iterator(slots_.data(), slots_.data() + slots_.size()); }
    Iterator end() const {
        return Iterator(slots_.data() + slots_.size(), slots_.data() + slots_.size());
    }
    std::size_t count(K key) const { return Find(key) ? 1 : 0; }

    V* Find(K key) { return const_cast<V*>(static_cast<const PtrMap*>(this)->Find(key)); }
    const V* Find(K key) const {
        if (slots_.empty() || !key)
            return nullptr;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.key == key)
                return &s.value;
            if (!s.key)
                return nullptr;
        }
    }
    // Asks for the line where the key's probe starts, with no wait for it.
    void Prefetch(K key) const {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[Hash(key) & (slots_.size() - 1)]);
    }
    // false when the key was present (its value is then left alone).
    bool Insert(K key, V value) {
        if (Find(key))
            return false;
        if ((used_ + 1) * 4 > slots_.size() * 3)
            Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (!Live(s.key)) {
                if (!s.key)
                    ++used_;
                s.key = key;
                s.value = std::move(value);
                ++size_;
                return true;
            }
        }
    }
    bool Erase(K key) {
        if (slots_.empty() || !key)
            return false;
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
            Slot& s = slots_[i];
            if (s.key == key) {
                s.key = Dead();
                s.value = V{};
                --size_;
                return true;
            }
            if (!s.key)
                return false;
        }
    }
    void clear() {
        slots_.clear();
        size_ = used_ = 0;
    }

private:
    // An erased slot: a probe goes on past it. No object lies at address 1.
    static K Dead() { return reinterpret_cast<K>(std::uintptr_t{1}); }
    static bool Live(K key) { return key && key != Dead(); }
    static std::size_t Hash(K key) {
        std::uint64_t x = reinterpret_cast<std::uintptr_t>(key);
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    void Grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        std::size_t capacity = 16;
        while (capacity * 3 < (size_ + 1) * 8)
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        size_ = used_ = 0;
        for (Slot& s : old)
            if (Live(s.key))
                Insert(s.key, std::move(s.value));
    }

    std::vector<Slot> slots_; // size a power of two, or empty
    std::size_t size_ = 0;    // live keys
    std::size_t used_ = 0;    // live keys and dead slots
};

} // namespace kelmora
