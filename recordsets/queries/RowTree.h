#pragma once

// Inside the query views only: the rows of one view in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "recordsets/queries/ARset.h"
#include "recordsets/queries/PtrMap.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/WRset.h"

namespace kelmora {

// The rows in order: a two-level order-statistic tree. Leaves are blocks of up to kMaxBlock
// rows stored inline, in order; the root is the list of blocks with a Fenwick tree over their
// row counts, so a row's position, the block holding row k and the bound of an ordered search
// each cost O(log blocks) plus one block; the last row of every block is kept again side by
// side, so an ordered search through the blocks stays within one small array. Each record's
// block comes from its row note (or the index, for records of other sets). Blocks are pooled:
// once the rows have grown to a size, inserting, moving and removing rows allocates nothing.
class RowTree {
public:
    struct Node {
        WRecord* record;
        SortCache cache; // the record's numeric sort values, by sort key
    };

    RowTree() = default;
    RowTree(const RowTree&) = delete;
    RowTree& operator=(const RowTree&) = delete;

    int Size() const { return size_; }
    // Rows of set's own records keep their place in the records' row notes of slot instead
    // of the index. Rebound only while there are no rows.
    void Bind(const WRset* set, int slot) {
        set_ = slot >= 0 ? set : nullptr;
        slot_ = set_ ? static_cast<std::size_t>(slot) : 0;
    }
    bool Contains(const WRecord* record) const { return WhereOf(record) != nullptr; }
    // The record's node (valid until the rows change) and its row; null and -1 when absent.
    // A node's cache changes through SetCache only.
    const Node* Locate(const WRecord* record, int& row) const {
        std::size_t at;
        Block* block = Place(record, at);
        if (!block) {
            row = -1;
            return nullptr;
        }
        row = Before(block->index) + static_cast<int>(at);
        return &block->rows[at];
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
        return &blocks_[b]->rows[static_cast<std::size_t>(k)];
    }
    WRecord* At(int k) const {
        const Node* n = NodeAt(k);
        return n ? n->record : nullptr;
    }
    // The cached sort values of a shown record.
    void SetCache(const WRecord* record, const SortCache& cache) {
        std::size_t at;
        if (Block* block = Place(record, at)) {
            block->rows[at].cache = cache;
            if (at + 1 == block->count)
                last_[block->index] = block->rows[at];
        }
    }
    // Every row's cached values at once, in row order.
    template <class Fill> void SetCaches(Fill fill) {
        std::size_t row = 0;
        for (Block* block : blocks_)
            for (std::size_t i = 0; i < block->count; ++i)
                fill(row++, block->rows[i].cache);
        for (std::size_t b = 0; b < blocks_.size(); ++b)
            last_[b] = blocks_[b]->rows[blocks_[b]->count - 1];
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
        std::move_backward(block.rows + at, block.rows + block.count, block.rows + block.count + 1);
        block.rows[at] = Node{record, cache};
        ++block.count;
        if (at + 1 == block.count)
            last_[b] = block.rows[at];
        Changed(block);
        Grow(b, 1);
        ++size_;
        Note(record, Where{&block, static_cast<std::uint32_t>(at), block.version});
        if (block.count > kMaxBlock)
            SplitBlock(b);
    }
    // The former row, -1 when absent; the row's cached values go to cache when given.
    int Erase(const WRecord* record, SortCache* cache = nullptr) {
        std::size_t at;
        Block* block = Place(record, at);
        if (!block)
            return -1;
        const std::size_t b = block->index;
        const int row = Before(b) + static_cast<int>(at);
        if (cache)
            *cache = block->rows[at].cache;
        std::move(block->rows + at + 1, block->rows + block->count, block->rows + at);
        --block->count;
        if (block->count > 0 && at == block->count)
            last_[b] = block->rows[at - 1];
        Changed(*block);
        Grow(b, -1);
        --size_;
        Forget(record);
        if (block->count == 0)
            RemoveBlock(b);
        else if (block->count < kMinBlock)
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
        std::size_t l = 0, h = block.count;
        while (l < h) {
            const std::size_t mid = (l + h) / 2;
            if (below(&block.rows[mid]))
                l = mid + 1;
            else
                h = mid;
        }
        return Before(lo) + static_cast<int>(l);
    }
    void ToVector(std::vector<WRecord*>& out) const {
        out.clear();
        out.reserve(static_cast<std::size_t>(size_));
        for (const Block* block : blocks_)
            for (std::size_t i = 0; i < block->count; ++i)
                out.push_back(block->rows[i].record);
    }
    // Takes every row's note off its record, rows kept (before the slot is given back).
    void ForgetAll() {
        for (const Block* block : blocks_)
            for (std::size_t i = 0; i < block->count; ++i)
                if (Own(block->rows[i].record))
                    Forget(block->rows[i].record);
    }
    void Clear() {
        for (Block* block : blocks_)
            spare_.push_back(block);
        blocks_.clear();
        counts_.clear();
        last_.clear();
        index_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kMaxBlock = 128;
    static constexpr std::size_t kMinBlock = 16;

    struct Block {
        std::size_t count = 0;
        std::size_t index = 0;     // position in blocks_
        std::uint32_t version = 1; // advances whenever rows move within the block
        Node rows[kMaxBlock + 1];  // one over: a block splits once it holds more than kMaxBlock
    };

    // After the rows of block moved. Before the version wraps, every row is noted afresh, so
    // no old note can match a reused version.
    void Changed(Block& block) {
        if (++block.version != 0)
            return;
        block.version = 1;
        Renote(block);
    }
    void Renote(Block& block) {
        for (std::size_t i = 0; i < block.count; ++i)
            Note(block.rows[i].record, Where{&block, static_cast<std::uint32_t>(i), block.version});
    }

    // The Fenwick tree over the block counts (counts_[i] covers blocks (i - lowbit(i), i]).
    int Before(std::size_t b) const {
        int n = 0;
        for (std::size_t i = b; i > 0; i &= i - 1)
            n += counts_[i];
        return n;
    }
    void Grow(std::size_t b, int by) {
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
    // After blocks came or went: positions and the tree afresh, O(blocks).
    void Reindex() {
        const std::size_t n = blocks_.size();
        counts_.assign(n + 1, 0);
        last_.resize(n);
        for (std::size_t i = 1; i <= n; ++i) {
            blocks_[i - 1]->index = i - 1;
            if (blocks_[i - 1]->count)
                last_[i - 1] = blocks_[i - 1]->rows[blocks_[i - 1]->count - 1];
            counts_[i] += static_cast<int>(blocks_[i - 1]->count);
            const std::size_t up = i + (i & (~i + 1));
            if (up <= n)
                counts_[up] += counts_[i];
        }
    }
    Block* NewBlock() {
        if (spare_.empty()) {
            store_.push_back(std::make_unique<Block>());
            return store_.back().get();
        }
        Block* block = spare_.back();
        spare_.pop_back();
        block->count = 0;
        Changed(*block); // a reused block never shows a version an old note holds
        return block;
    }
    void AddBlock(std::size_t at) {
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at), NewBlock());
        Reindex();
    }
    void RemoveBlock(std::size_t b) {
        spare_.push_back(blocks_[b]);
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
        Reindex();
    }
    void SplitBlock(std::size_t b) {
        Block* to = NewBlock();
        Block* from = blocks_[b];
        const std::size_t half = from->count / 2;
        std::copy(from->rows + half, from->rows + from->count, to->rows);
        to->count = from->count - half;
        from->count = half;
        Changed(*from);
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(b) + 1, to);
        Reindex();
        Renote(*to);
    }
    // A small block joins a neighbour when both fit in one.
    void MergeBlock(std::size_t b) {
        std::size_t into;
        if (b > 0 && blocks_[b - 1]->count + blocks_[b]->count <= kMaxBlock)
            into = b - 1;
        else if (b + 1 < blocks_.size() && blocks_[b + 1]->count + blocks_[b]->count <= kMaxBlock)
            into = b + 1;
        else
            return;
        Block* from = blocks_[b];
        Block* to = blocks_[into];
        if (into < b) {
            std::copy(from->rows, from->rows + from->count, to->rows + to->count);
        } else {
            std::move_backward(to->rows, to->rows + to->count, to->rows + to->count + from->count);
            std::copy(from->rows, from->rows + from->count, to->rows);
        }
        to->count += from->count;
        from->count = 0;
        // Every row of to, the joined ones included, is noted exactly again.
        Changed(*to);
        Renote(*to);
        RemoveBlock(b);
    }

    // A record's block, and where in it the record stood when last seen: rows shift as others
    // come and go, so the search starts there and widens.
    using Where = WRecord::RowNote;
    bool Own(const WRecord* record) const { return set_ && record->owner_ == set_; }
    // The record's place, null when it has no row here.
    Where* WhereOf(const WRecord* record) const {
        if (Own(record)) {
            auto& notes = const_cast<WRecord*>(record)->rowNotes_;
            return slot_ < notes.size() && notes[slot_].block ? &notes[slot_] : nullptr;
        }
        return const_cast<PtrMap<const WRecord*, Where>&>(index_).Find(record);
    }
    // The record's block and its place there; null when it has no row.
    Block* Place(const WRecord* record, std::size_t& at) const {
        Where* found = WhereOf(record);
        if (!found)
            return nullptr;
        Block* block = static_cast<Block*>(found->block);
        at = found->hint;
        if (found->version != block->version || at >= block->count ||
            block->rows[at].record != record) {
            at = Seek(*block, record, found->hint);
            if (at == kAbsent)
                return nullptr;
            found->hint = static_cast<std::uint32_t>(at);
            found->version = block->version;
        }
        return block;
    }
    // Sets the record's place, noted or not before.
    void Note(const WRecord* record, Where where) {
        if (Own(record)) {
            auto& notes = const_cast<WRecord*>(record)->rowNotes_;
            if (notes.size() <= slot_)
                notes.resize(slot_ + 1);
            notes[slot_] = where;
        } else if (Where* known = index_.Find(record)) {
            *known = where;
        } else {
            index_.Insert(record, where);
        }
    }
    void Forget(const WRecord* record) {
        if (Own(record))
            const_cast<WRecord*>(record)->rowNotes_[slot_] = Where{};
        else
            index_.Erase(record);
    }
    static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);
    static std::size_t Seek(const Block& block, const WRecord* record, std::size_t hint) {
        const std::size_t n = block.count;
        if (hint >= n)
            hint = n ? n - 1 : 0;
        for (std::size_t d = 0; d < n; ++d) {
            const bool up = hint >= d, down = hint + d < n;
            if (!up && !down)
                break;
            if (down && block.rows[hint + d].record == record)
                return hint + d;
            if (d && up && block.rows[hint - d].record == record)
                return hint - d;
        }
        return kAbsent;
    }

    std::vector<Block*> blocks_;                // in row order, never empty
    std::vector<int> counts_;                   // Fenwick tree over blocks_' counts, 1-based
    std::vector<Node> last_;                    // by block: a copy of its last row
    std::vector<std::unique_ptr<Block>> store_; // every block made
    std::vector<Block*> spare_;                 // blocks of store_ not in use
    PtrMap<const WRecord*, Where> index_;       // rows of records not noted in themselves
    const WRset* set_ = nullptr;
    std::size_t slot_ = 0;
    int size_ = 0;
};

} // namespace kelmora
