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

// The rows in order, in blocks of at most kMaxBlock rows kept in order, with each record's
// block found by hash: finding a row costs one lookup, a scan of one block and a sum over the
// block sizes; inserting or removing moves at most one block's rows.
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
    Node* Locate(const WRecord* record, int& row) const {
        row = -1;
        Where* found = WhereOf(record);
        if (!found)
            return nullptr;
        Block* block = static_cast<Block*>(found->block);
        std::size_t i = found->hint;
        if (found->version != block->version || i >= block->rows.size()) {
            i = Seek(*block, record, found->hint);
            if (i == kAbsent)
                return nullptr;
            found->hint = static_cast<std::uint32_t>(i);
            found->version = block->version;
        }
        row = Before(block->index) + static_cast<int>(i);
        return &block->rows[i];
    }
    int Find(const WRecord* record) const {
        int row;
        Locate(record, row);
        return row;
    }
    Node* NodeAt(int k) const {
        if (k < 0 || k >= size_)
            return nullptr;
        for (std::size_t b = 0; b < sizes_.size(); ++b) {
            if (k < sizes_[b])
                return &blocks_[b]->rows[static_cast<std::size_t>(k)];
            k -= sizes_[b];
        }
        return nullptr;
    }
    WRecord* At(int k) const {
        const Node* n = NodeAt(k);
        return n ? n->record : nullptr;
    }
    void InsertAt(int k, WRecord* record, SortCache cache) {
        k = std::clamp(k, 0, size_);
        if (blocks_.empty())
            AddBlock(0);
        std::size_t b = 0;
        while (b + 1 < blocks_.size() && k > sizes_[b]) {
            k -= sizes_[b];
            ++b;
        }
        Block* block = blocks_[b].get();
        block->rows.insert(block->rows.begin() + k, Node{record, std::move(cache)});
        Changed(*block);
        ++sizes_[b];
        ++size_;
        Note(record, Where{block, static_cast<std::uint32_t>(k), block->version});
        if (block->rows.size() > kMaxBlock)
            SplitBlock(b);
    }
    // The former row, -1 when absent; the row's cached values go to cache when given.
    int Erase(const WRecord* record, SortCache* cache = nullptr) {
        int row;
        Node* node = Locate(record, row);
        if (!node)
            return -1;
        Block* block = static_cast<Block*>(WhereOf(record)->block);
        const std::size_t b = block->index;
        if (cache)
            *cache = std::move(node->cache);
        block->rows.erase(block->rows.begin() + (node - block->rows.data()));
        Changed(*block);
        --sizes_[b];
        --size_;
        Forget(record);
        if (block->rows.empty())
            RemoveBlock(b);
        else if (block->rows.size() < kMinBlock)
            MergeBlock(b);
        return row;
    }
    // The first position whose node does not satisfy below (nodes satisfying it come first).
    template <class Below> int Bound(Below below) const {
        std::size_t lo = 0, hi = blocks_.size();
        while (lo < hi) { // the first block whose last row does not satisfy below
            const std::size_t mid = (lo + hi) / 2;
            if (below(&blocks_[mid]->rows.back()))
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == blocks_.size())
            return size_;
        const std::vector<Node>& rows = blocks_[lo]->rows;
        std::size_t l = 0, h = rows.size();
        while (l < h) {
            const std::size_t mid = (l + h) / 2;
            if (below(&rows[mid]))
                l = mid + 1;
            else
                h = mid;
        }
        return Before(lo) + static_cast<int>(l);
    }
    void ToVector(std::vector<WRecord*>& out) const {
        out.clear();
        out.reserve(static_cast<std::size_t>(size_));
        for (const auto& block : blocks_)
            for (const Node& n : block->rows)
                out.push_back(n.record);
    }
    void Clear() {
        blocks_.clear();
        sizes_.clear();
        index_.clear();
        size_ = 0;
    }

private:
    static constexpr std::size_t kMaxBlock = 128;
    static constexpr std::size_t kMinBlock = 16;

    struct Block {
        std::vector<Node> rows;
        std::size_t index = 0;     // position in blocks_
        std::uint32_t version = 1; // advances whenever rows move within the block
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
        for (std::size_t i = 0; i < block.rows.size(); ++i)
            Note(block.rows[i].record, Where{&block, static_cast<std::uint32_t>(i), block.version});
    }

    int Before(std::size_t b) const {
        int n = 0;
        for (std::size_t i = 0; i < b; ++i)
            n += sizes_[i];
        return n;
    }
    void Renumber(std::size_t from) {
        for (std::size_t i = from; i < blocks_.size(); ++i)
            blocks_[i]->index = i;
    }
    void AddBlock(std::size_t at) {
        blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(at),
                       std::make_unique<Block>());
        sizes_.insert(sizes_.begin() + static_cast<std::ptrdiff_t>(at), 0);
        Renumber(at);
    }
    void RemoveBlock(std::size_t b) {
        blocks_.erase(blocks_.begin() + static_cast<std::ptrdiff_t>(b));
        sizes_.erase(sizes_.begin() + static_cast<std::ptrdiff_t>(b));
        Renumber(b);
    }
    void SplitBlock(std::size_t b) {
        AddBlock(b + 1);
        Block* from = blocks_[b].get();
        Block* to = blocks_[b + 1].get();
        const std::size_t half = from->rows.size() / 2;
        to->rows.assign(
            std::make_move_iterator(from->rows.begin() + static_cast<std::ptrdiff_t>(half)),
            std::make_move_iterator(from->rows.end()));
        from->rows.resize(half);
        Changed(*from);
        sizes_[b] = static_cast<int>(from->rows.size());
        sizes_[b + 1] = static_cast<int>(to->rows.size());
        Renote(*to);
    }
    // A small block joins a neighbour when both fit in one.
    void MergeBlock(std::size_t b) {
        std::size_t into;
        if (b > 0 && blocks_[b - 1]->rows.size() + blocks_[b]->rows.size() <= kMaxBlock)
            into = b - 1;
        else if (b + 1 < blocks_.size() &&
                 blocks_[b + 1]->rows.size() + blocks_[b]->rows.size() <= kMaxBlock)
            into = b + 1;
        else
            return;
        Block* from = blocks_[b].get();
        Block* to = blocks_[into].get();
        if (into < b)
            to->rows.insert(to->rows.end(), std::make_move_iterator(from->rows.begin()),
                            std::make_move_iterator(from->rows.end()));
        else
            to->rows.insert(to->rows.begin(), std::make_move_iterator(from->rows.begin()),
                            std::make_move_iterator(from->rows.end()));
        // Every row of to, the joined ones included, is noted exactly again.
        Changed(*to);
        Renote(*to);
        sizes_[into] = static_cast<int>(to->rows.size());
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
        const std::size_t n = block.rows.size();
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

    std::vector<std::unique_ptr<Block>> blocks_; // never empty blocks
    std::vector<int> sizes_;                     // rows per block, by block
    PtrMap<const WRecord*, Where> index_;        // rows of records not noted in themselves
    const WRset* set_ = nullptr;
    std::size_t slot_ = 0;
    int size_ = 0;
};

} // namespace kelmora
