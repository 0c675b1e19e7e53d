#pragma once

// Inside the query views only: the rows of one view in order.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "recordsets/queries/ARset.h"
#include "recordsets/records/PtrMap.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/WRset.h"

namespace kelmora {

// The rows in order: a two-level order-statistic tree. Leaves are blocks of up to kMaxBlock
// rows stored inline; a row keeps its slot while it stays in its block, and the block's order
// is a byte per row (a row comes or goes by shifting those bytes, not the rows), so a row's
// note always names its slot exactly; the root is the list of blocks with a Fenwick tree over
// their row counts, so a row's position, the block holding row k and the bound of an ordered
// search each cost O(log blocks) plus one block; the last row of every block is kept again
// side by side, so an ordered search through the blocks stays within one small array. Each
// record's block comes from its row note (or the index, for records of other sets). Blocks
// are pooled: once the rows have grown to a size, inserting, moving and removing rows
// allocates nothing.
class RowTree {
public:
    struct Node {
        WRecord* record;
        SortCache cache; // the record's kept sort values, by sort key
    };

    RowTree() = default;
    RowTree(const RowTree&) = delete;
    RowTree& operator=(const RowTree&) = delete;

    int Size() const { return size_; }
    // Blocks in use, each a page of rows.
    std::size_t BlockCount() const { return blocks_.size(); }
    static constexpr std::size_t BlockRows() { return kMaxBlock; }
    // Rows of set's own records keep their place in the records' row notes of slot instead
    // of the index. Rebound only while there are no rows.
    void Bind(const WRset* set, int slot) {
        set_ = slot >= 0 ? set : nullptr;
        slot_ = set_ ? static_cast<std::size_t>(slot) : 0;
    }
    bool Contains(const WRecord* record) const { return WhereOf(record) != nullptr; }
    // Whether the record's own note names a row here, read from the record alone (the row
    // not checked).
    bool Noted(const WRecord* record) const {
        if (!Own(record))
            return false;
        const Where* note = const_cast<WRecord*>(record)->FindNote(slot_);
        return note && note->row;
    }
    // The record's node (valid until the rows change) and its row; null and -1 when absent.
    // With before and after, also the rows either side (null at the ends), asked for at once.
    // A node's cache changes through SetCache only.
    const Node* Locate(const WRecord* record, int& row, const Node** before = nullptr,
                       const Node** after = nullptr) const {
        std::size_t at;
        Block* block = Place(record, at);
        if (!block) {
            row = -1;
            return nullptr;
        }
        const std::size_t b = PositionOf(*block);
        if (before) { // the last row of the block before is kept beside the blocks
            *before = at > 0 ? &block->Row(at - 1) : b > 0 ? &last_[b - 1] : nullptr;
            if (*before)
                Prefetch(*before);
        }
        if (after) {
            *after = at + 1 < block->Count()  ? &block->Row(at + 1)
                     : b + 1 < blocks_.size() ? &blocks_[b + 1]->Row(0)
                                              : nullptr;
            if (*after)
                Prefetch(*after);
        }
        row = Before(b) + static_cast<int>(at);
        return &block->Row(at);
    }
    // On a keyed tree: Locate's answer with the first kept numbers of the rows either side
    // (null at the ends) in place of their nodes, read from the keys beside the order, which
    // a move of the row shifts next, where the nodes lie in slots far apart.
    const Node* LocateNumbers(const WRecord* record, int& row, const double*& before,
                              const double*& after) const {
        std::size_t at;
        Block* block = Place(record, at);
        if (!block) {
            row = -1;
            return nullptr;
        }
        // A move shifts the keys after the row: asked for at once, not line by line.
        const char* keys = reinterpret_cast<const char*>(block->keys + at);
        const std::size_t bytes = (block->Count() - at) * sizeof(double);
        for (std::size_t off = 0; off < bytes; off += 64)
            Prefetch(keys + off);
        const std::size_t b = PositionOf(*block);
        before = at > 0 ? &block->keys[at - 1] : b > 0 ? &lastKeys_[b - 1] : nullptr;
        after = at + 1 < block->Count()  ? &block->keys[at + 1]
                : b + 1 < blocks_.size() ? &blocks_[b + 1]->keys[0]
                                         : nullptr;
        row = Before(b) + static_cast<int>(at);
        return &block->Row(at);
    }
    int Find(const WRecord* record) const {
        int row;
        Locate(record, row);
        return row;
    }
    const Node* NodeAt(int k) const {
        if (k < 0 || k >= size_)
            return nullptr;
        const std::size_t b = BlockOf(k);
        return &blocks_[b]->Row(static_cast<std::size_t>(k));
    }
    WRecord* At(int k) const {
        const Node* n = NodeAt(k);
        return n ? n->record : nullptr;
    }
    // The cached sort values of a shown record.
    void SetCache(const WRecord* record, const SortCache& cache) {
        std::size_t at;
        if (Block* block = Place(record, at)) {
            block->Row(at).cache = cache;
            if (keyed_)
                block->keys[at] = FirstNumber(cache);
            if (at + 1 == block->Count())
                SetLast(PositionOf(*block), block->Row(at));
        }
    }
    // Every row's cached values at once, in row order.
    template <class Fill> void SetCaches(Fill fill) {
        std::size_t row = 0;
        for (Block* block : blocks_)
            for (std::size_t i = 0; i < block->Count(); ++i) {
                fill(row++, block->Row(i).cache);
                if (keyed_)
                    block->keys[i] = FirstNumber(block->Row(i).cache);
            }
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            SetLast(b, blocks_[b]->Row(blocks_[b]->Count() - 1));
    }
    void InsertAt(int k, WRecord* record, SortCache cache) {
        k = std::clamp(k, 0, size_);
        if (blocks_.empty())
            AddBlock(0);
        // Row k goes after row k - 1, in that row's block: appending fills the last block.
        std::size_t b = 0, at = 0;
        if (k > 0) {
            int before = k - 1;
            b = BlockOf(before);
            at = static_cast<std::size_t>(before) + 1;
        }
        Block& block = *blocks_[b];
        const std::size_t count = block.Count();
        // A block never fills its array (it splits first), so a slot is free.
        const std::size_t slot = block.TakeSlot();
        std::memmove(block.order + at + 1, block.order + at, count - at);
        block.order[at] = static_cast<std::uint8_t>(slot);
        if (keyed_) {
            std::memmove(block.keys + at + 1, block.keys + at, (count - at) * sizeof(double));
            block.keys[at] = FirstNumber(cache);
        }
        ++block.count;
        block.rows[slot] = Node{record, cache};
        if (at == count)
            SetLast(b, block.rows[slot]);
        Grow(b, 1);
        ++size_;
        Note(record, Where{&block.rows[slot]});
        if (block.Count() > kMaxBlock)
            SplitBlock(b, SplitPoint(b, at));
    }
    // The former row, -1 when absent; the row's cached values go to cache when given.
    int Erase(const WRecord* record, SortCache* cache = nullptr) {
        std::size_t at;
        Block* block = Place(record, at);
        if (!block)
            return -1;
        const std::size_t b = PositionOf(*block);
        const int row = Before(b) + static_cast<int>(at);
        const std::size_t count = block->Count();
        const std::size_t slot = block->order[at];
        if (cache)
            *cache = block->rows[slot].cache;
        std::memmove(block->order + at, block->order + at + 1, count - 1 - at);
        if (keyed_)
            std::memmove(block->keys + at, block->keys + at + 1, (count - 1 - at) * sizeof(double));
        --block->count;
        block->FreeSlot(slot);
        if (block->Count() > 0 && at == count - 1)
            SetLast(b, block->Row(at - 1));
        Grow(b, -1);
        --size_;
        Forget(record);
        if (block->Count() == 0)
            RemoveBlock(b);
        else if (block->Count() < kMinBlock)
            MergeBlock(b);
        return row;
    }
    // The first position whose node does not satisfy below (nodes satisfying it come first).
    template <class Below> int Bound(Below below) const {
        std::size_t lo = 0, hi = blocks_.size();
        while (lo < hi) { // the first block whose last row does not satisfy below
            const std::size_t mid = (lo + hi) / 2;
            if (below(&last_[mid]))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == blocks_.size())
            return size_;
        const Block& block = *blocks_[lo];
        std::size_t l = 0, h = block.Count();
        // The rows the first four halvings read, asked for at once rather than one miss after
        // another.
        for (std::size_t k = 1; k < 16; ++k)
            Prefetch(&block.Row(k * h / 16));
        while (l < h) {
            const std::size_t mid = (l + h) / 2;
            if (below(&block.Row(mid)))
                l = mid + 1;
            else
                h = mid;
        }
        return Before(lo) + static_cast<int>(l);
    }
    // Whether the rows' first kept numbers are kept apart for BoundByNumber; the caches
    // must then hold a number first.
    void SetKeyed(bool keyed) {
        if (keyed && !keyed_)
            for (Block* block : blocks_)
                for (std::size_t i = 0; i < block->Count(); ++i)
                    block->keys[i] = FirstNumber(block->Row(i).cache);
        keyed_ = keyed;
    }
    // On a keyed tree: Bound over the rows' first kept numbers (SortCache value 0), read from
    // arrays of their own, so a search reads a few lines of doubles instead of a row per step.
    // A new row's place is as good as random: no step branches on an answer, and the block
    // found, likely far from the cache, has its count read from the side array and all its
    // keys counted, so its loads go out at once.
    template <class Below> int BoundByNumber(Below below) const {
        const std::size_t lo = Bounded(lastKeys_.data(), lastKeys_.size(), below, 32);
        if (lo == blocks_.size())
            return size_;
        const Block& block = *blocks_[lo];
        const std::size_t h = static_cast<std::size_t>(sizes_[lo]);
        return Before(lo) + static_cast<int>(Bounded(block.keys, h, below, kSlots));
    }
    // Asks for what BoundByNumber(below) and an insert there read of the block it finds (its
    // head, order and keys), with no wait for them.
    template <class Below> void PrefetchBoundByNumber(Below below) const {
        // The blocks' last keys are read on every update and stay in the cache: halving
        // them costs less than counting.
        const double* last = lastKeys_.data();
        const std::size_t lo =
            Halve(lastKeys_.size(), [&](std::size_t i) { return below(last[i]); });
        if (lo == blocks_.size())
            return;
        const char* block = reinterpret_cast<const char*>(blocks_[lo]);
        Prefetch(block);
        Prefetch(block + 64);
        const char* keys = reinterpret_cast<const char*>(blocks_[lo]->keys);
        const std::size_t bytes = static_cast<std::size_t>(sizes_[lo]) * sizeof(double);
        for (std::size_t off = 0; off < bytes; off += 64)
            Prefetch(keys + off);
        if (bytes)
            Prefetch(keys + bytes - 1);
    }
    void ToVector(std::vector<WRecord*>& out) const {
        out.clear();
        out.reserve(static_cast<std::size_t>(size_));
        for (const Block* block : blocks_)
            for (std::size_t i = 0; i < block->Count(); ++i)
                out.push_back(block->Row(i).record);
    }
    // Takes every row's note off its record, rows kept (before the slot is given back).
    void ForgetAll() {
        for (const Block* block : blocks_)
            for (std::size_t i = 0; i < block->Count(); ++i)
                if (Own(block->Row(i).record))
                    Forget(block->Row(i).record);
    }
    void Clear() {
        for (Block* block : blocks_)
            spare_.push_back(block);
        blocks_.clear();
        ids_.clear();
        sizes_.clear();
        counts_.clear();
        last_.clear();
        lastKeys_.clear();
        index_.clear();
        size_ = 0;
    }

private:
    void SetLast(std::size_t b, const Node& node) {
        last_[b] = node;
        lastKeys_[b] = FirstNumber(node.cache);
    }
    // A cache's value 0 read as a number, whatever it holds.
    static double FirstNumber(const SortCache& cache) {
        double x;
        std::memcpy(&x, &cache.value[0], sizeof x);
        return x;
    }
    // The first i in [0, n) where below(i) is false (n when none), below true on a prefix.
    template <class Below> static std::size_t Halve(std::size_t n, Below below) {
        if (n == 0)
            return 0;
        std::size_t base = 0;
        while (n > 1) {
            const std::size_t half = n / 2;
            base += static_cast<std::size_t>(below(base + half - 1)) * half;
            n -= half;
        }
        return base + static_cast<std::size_t>(below(base));
    }

    // The first of n sorted keys that does not satisfy below: halved down to counted keys,
    // which are then counted, all loads at once rather than one after another. Sorted keys
    // make them a prefix, so the count is the bound; keys out of order (NaN compares equal to
    // all) fail the check at its edge and are halved instead.
    template <class Below>
    static std::size_t Bounded(const double* keys, std::size_t n, Below below,
                               std::size_t counted) {
        std::size_t base = 0;
        while (n > counted) {
            const std::size_t half = n / 2;
            base += static_cast<std::size_t>(below(keys[base + half - 1])) * half;
            n -= half;
        }
        const double* k = keys + base;
        std::size_t l = CountBelow(k, n, below);
        if ((l > 0 && !below(k[l - 1])) || (l < n && below(k[l])))
            l = Halve(n, [&](std::size_t i) { return below(k[i]); });
        return base + l;
    }
    // How many of the n keys satisfy below, four at a time in independent sums.
    template <class Below>
    static std::size_t CountBelow(const double* keys, std::size_t n, Below below) {
        std::size_t c0 = 0, c1 = 0, c2 = 0, c3 = 0, i = 0;
        for (; i + 4 <= n; i += 4) {
            c0 += static_cast<std::size_t>(below(keys[i]));
            c1 += static_cast<std::size_t>(below(keys[i + 1]));
            c2 += static_cast<std::size_t>(below(keys[i + 2]));
            c3 += static_cast<std::size_t>(below(keys[i + 3]));
        }
        for (; i < n; ++i)
            c0 += static_cast<std::size_t>(below(keys[i]));
        return c0 + c1 + c2 + c3;
    }

    // A block fills one aligned page, so a row's address gives its block (the notes hold
    // rows only).
    static constexpr std::size_t kBlockBytes = WRecord::kRowBlockBytes;
    // Head: count, id, the two words of used slots; then a byte of order per slot, and from
    // the next 8-byte boundary a first number per place and the rows.
    static constexpr std::size_t kHeadBytes = 2 * sizeof(std::uint32_t) + 2 * sizeof(std::uint64_t);
    static constexpr std::size_t kSlots =
        (kBlockBytes - kHeadBytes - 8) / (sizeof(Node) + sizeof(double) + 1);
    static_assert(kSlots <= 128, "slots are counted in two words and ordered by bytes");
    static constexpr std::size_t kMaxBlock = kSlots - 1; // one over: it then splits
    static constexpr std::size_t kMinBlock = 16;

    struct alignas(kBlockBytes) Block {
        std::uint32_t count = 0;
        std::uint32_t id = 0;            // its place in store_, for its position in blocks_
        std::uint64_t used[2] = {};      // bit s: rows[s] holds a row
        std::uint8_t order[kSlots] = {}; // order[k]: the slot of the block's row k
        double keys[kSlots];             // keys[k]: FirstNumber of row k's cache, when keyed
        Node rows[kSlots];
        std::size_t Count() const { return count; }
        Node& Row(std::size_t at) { return rows[order[at]]; }
        const Node& Row(std::size_t at) const { return rows[order[at]]; }
        void Reset() { // the bits of slots beyond kSlots stand set: no such slots
            count = 0;
            constexpr std::uint64_t kAll = ~std::uint64_t{0};
            if constexpr (kSlots >= 128) {
                used[0] = used[1] = 0;
            } else if constexpr (kSlots > 64) {
                used[0] = 0;
                used[1] = kAll << (kSlots - 64);
            } else {
                used[0] = kSlots == 64 ? 0 : kAll << (kSlots % 64);
                used[1] = kAll;
            }
        }
        // The lowest free slot; there is one while count < kSlots.
        std::size_t TakeSlot() {
            const std::size_t w = ~used[0] ? 0 : 1;
            const std::size_t bit = static_cast<std::size_t>(std::countr_zero(~used[w]));
            used[w] |= std::uint64_t{1} << bit;
            return w * 64 + bit;
        }
        void FreeSlot(std::size_t slot) { used[slot / 64] &= ~(std::uint64_t{1} << (slot % 64)); }
        bool Holds(std::size_t slot) const { return (used[slot / 64] >> (slot % 64)) & 1u; }
        // The place in the order of the row in slot.
        std::size_t PlaceOf(std::size_t slot) const {
            const void* at = std::memchr(order, static_cast<int>(slot), count);
            return static_cast<std::size_t>(static_cast<const std::uint8_t*>(at) - order);
        }
    };
    static_assert(sizeof(Block) == kBlockBytes);
    static_assert(std::is_trivially_copyable_v<Node>);
    static Block* BlockOfRow(void* row) {
        return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(row) & ~(kBlockBytes - 1));
    }
    void Renote(Block& block) {
        for (std::size_t i = 0; i < block.Count(); ++i)
            Note(block.Row(i).record, Where{&block.Row(i)});
    }

    // The Fenwick tree over the block counts (counts_[i] covers blocks (i - lowbit(i), i]).
    int Before(std::size_t b) const {
        int n = 0;
        for (std::size_t i = b; i > 0; i &= i - 1)
            n += counts_[i];
        return n;
    }
    void Grow(std::size_t b, int by) {
        sizes_[b] += by;
        for (std::size_t i = b + 1; i < counts_.size(); i += i & (~i + 1))
            counts_[i] += by;
    }
    // The block holding row k (0 <= k < size_); k becomes the row's place in it.
    std::size_t BlockOf(int& k) const {
        const std::size_t n = blocks_.size();
        std::size_t pos = 0;
        std::size_t step = 1;
        while (step * 2 <= n)
            step *= 2;
        for (; step; step /= 2)
            if (pos + step <= n && counts_[pos + step] <= k) {
                pos += step;
                k -= counts_[pos];
            }
        return pos;
    }
    std::size_t PositionOf(const Block& block) const { return at_[block.id]; }
    // After blocks came or went at from: positions from there on and the tree afresh, from the
    // side arrays alone, so no block is read.
    void Reindex(std::size_t from) {
        const std::size_t n = blocks_.size();
        for (std::size_t i = from; i < n; ++i)
            at_[ids_[i]] = static_cast<std::uint32_t>(i);
        counts_.assign(n + 1, 0);
        for (std::size_t i = 1; i <= n; ++i) {
            counts_[i] += sizes_[i - 1];
            const std::size_t up = i + (i & (~i + 1));
            if (up <= n)
                counts_[up] += counts_[i];
        }
    }
    Block* NewBlock() {
        Block* block;
        if (spare_.empty()) {
            store_.push_back(std::make_unique<Block>());
            block = store_.back().get();
            block->id = static_cast<std::uint32_t>(store_.size() - 1);
            at_.push_back(0);
        } else {
            block = spare_.back();
            spare_.pop_back();
        }
        block->Reset();
        return block;
    }
    // A block placed at position at, its last row to be set by the caller once it has one.
    void PutBlock(std::size_t at, Block* block) {
        const auto d = static_cast<std::ptrdiff_t>(at);
        blocks_.insert(blocks_.begin() + d, block);
        ids_.insert(ids_.begin() + d, block->id);
        sizes_.insert(sizes_.begin() + d, static_cast<int>(block->Count()));
        last_.insert(last_.begin() + d, block->Count() ? block->Row(block->Count() - 1) : Node{});
        lastKeys_.insert(lastKeys_.begin() + d, FirstNumber(last_[at].cache));
        Reindex(at);
    }
    void AddBlock(std::size_t at) { PutBlock(at, NewBlock()); }
    void RemoveBlock(std::size_t b) {
        spare_.push_back(blocks_[b]);
        const auto d = static_cast<std::ptrdiff_t>(b);
        blocks_.erase(blocks_.begin() + d);
        ids_.erase(ids_.begin() + d);
        sizes_.erase(sizes_.begin() + d);
        last_.erase(last_.begin() + d);
        lastKeys_.erase(lastKeys_.begin() + d);
        Reindex(b);
    }
    // How many rows a full block keeps when the row at place at just came into it. Rows that
    // keep coming at one end of the whole order (the newest trade first, a serial appended
    // last) would leave every block split off behind them half empty for good: there the
    // split is at the new row, so the blocks behind stay full. Elsewhere it halves.
    std::size_t SplitPoint(std::size_t b, std::size_t at) const {
        const std::size_t count = blocks_[b]->Count();
        if (b == 0 && at < count / 2)
            return at + 1; // the new row and those before it stay; more come there
        if (b + 1 == blocks_.size() && at + 1 == count)
            return count - 1; // the new last row starts a block of its own
        return count / 2;
    }
    // Moves the rows from place half on into a new block after b.
    void SplitBlock(std::size_t b, std::size_t half) {
        Block* to = NewBlock();
        Block* from = blocks_[b];
        const std::size_t rest = from->Count() - half;
        for (std::size_t i = 0; i < rest; ++i) {
            const std::size_t slot = from->order[half + i];
            const std::size_t into = to->TakeSlot();
            to->rows[into] = from->rows[slot];
            to->order[i] = static_cast<std::uint8_t>(into);
            if (keyed_)
                to->keys[i] = from->keys[half + i];
            from->FreeSlot(slot);
        }
        to->count = static_cast<std::uint32_t>(rest);
        from->count = static_cast<std::uint32_t>(half);
        sizes_[b] = static_cast<int>(half);
        SetLast(b, from->Row(half - 1));
        PutBlock(b + 1, to);
        Renote(*to);
    }
    // A small block joins a neighbour when both fit in one; only the joined rows move.
    void MergeBlock(std::size_t b) {
        std::size_t into;
        const auto size = [&](std::size_t i) { return static_cast<std::size_t>(sizes_[i]); };
        if (b > 0 && size(b - 1) + size(b) <= kMaxBlock)
            into = b - 1;
        else if (b + 1 < blocks_.size() && size(b + 1) + size(b) <= kMaxBlock)
            into = b + 1;
        else
            return;
        Block* from = blocks_[b];
        Block* to = blocks_[into];
        const std::size_t mine = to->Count(), theirs = from->Count();
        const std::size_t first = into < b ? mine : 0; // where the joined rows stand in order
        if (into > b) {
            std::memmove(to->order + theirs, to->order, mine);
            if (keyed_)
                std::memmove(to->keys + theirs, to->keys, mine * sizeof(double));
        }
        for (std::size_t i = 0; i < theirs; ++i) {
            const std::size_t slot = to->TakeSlot();
            to->rows[slot] = from->Row(i);
            to->order[first + i] = static_cast<std::uint8_t>(slot);
            if (keyed_)
                to->keys[first + i] = from->keys[i];
            Note(to->rows[slot].record, Where{&to->rows[slot]});
        }
        to->count = static_cast<std::uint32_t>(mine + theirs);
        from->Reset();
        sizes_[into] = static_cast<int>(to->Count());
        sizes_[b] = 0;
        SetLast(into, to->Row(to->Count() - 1));
        RemoveBlock(b);
    }

    // A record's place: its block (from the slot's address) and its slot there, always exact.
    using Where = WRecord::RowNote;
    bool Own(const WRecord* record) const { return set_ && record->GetOwner() == set_; }
    // The record's place, null when it has no row here.
    Where* WhereOf(const WRecord* record) const {
        if (Own(record)) {
            Where* note = const_cast<WRecord*>(record)->FindNote(slot_);
            return note && note->row ? note : nullptr;
        }
        return const_cast<PtrMap<const WRecord*, Where>&>(index_).Find(record);
    }
    // The record's block and its place there (counted from the block's first row); null when
    // it has no row.
    Block* Place(const WRecord* record, std::size_t& at) const {
        Where* found = WhereOf(record);
        if (!found)
            return nullptr;
        Block* block = BlockOfRow(found->row);
        const std::size_t slot =
            static_cast<std::size_t>(static_cast<Node*>(found->row) - block->rows);
        if (slot >= kSlots || !block->Holds(slot) || block->rows[slot].record != record)
            return nullptr;
        at = block->PlaceOf(slot);
        return block;
    }
    // Sets the record's place, noted or not before.
    void Note(const WRecord* record, Where where) {
        if (Own(record)) {
            const_cast<WRecord*>(record)->NoteOf(slot_) = where;
        } else if (Where* known = index_.Find(record)) {
            *known = where;
        } else {
            index_.Insert(record, where);
        }
    }
    void Forget(const WRecord* record) {
        if (Own(record)) {
            if (Where* note = const_cast<WRecord*>(record)->FindNote(slot_))
                *note = Where{};
        } else
            index_.Erase(record);
    }
    static void Prefetch(const void* at) {
        __builtin_prefetch(at);
        asm volatile("" ::"r"(at)); // the compiler drops a loop that only prefetches
    }

    std::vector<Block*> blocks_;                // in row order, never empty
    std::vector<std::uint32_t> ids_;            // by position: the block's id
    std::vector<int> sizes_;                    // by position: the block's row count
    std::vector<std::uint32_t> at_;             // by block id: its position in blocks_
    std::vector<int> counts_;                   // Fenwick tree over blocks_' counts, 1-based
    std::vector<Node> last_;                    // by block: a copy of its last row
    std::vector<double> lastKeys_;              // by block: FirstNumber of its last row
    std::vector<std::unique_ptr<Block>> store_; // every block made
    std::vector<Block*> spare_;                 // blocks of store_ not in use
    PtrMap<const WRecord*, Where> index_;       // rows of records not noted in themselves
    const WRset* set_ = nullptr;
    std::size_t slot_ = 0;
    int size_ = 0;
    bool keyed_ = false;
};

} // namespace kelmora
