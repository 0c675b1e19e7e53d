#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "recordsets/queries/RowTree.h"

// The rows of a view in order, grown and shrunk in the patterns a live view sees, checked
// against a plain vector; rows that keep coming at one end must leave their blocks full.
namespace kelmora {
namespace {

void ExpectSameOrder(const RowTree& tree, const std::vector<WRecord*>& expected) {
    ASSERT_EQ(tree.Size(), static_cast<int>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        ASSERT_EQ(tree.At(static_cast<int>(k)), expected[k]) << "row " << k;
        ASSERT_EQ(tree.Find(expected[k]), static_cast<int>(k)) << "row " << k;
    }
}

TEST(RowTree, InsertPatternsKeepOrderAndFillBlocks) {
    constexpr int kRows = 2000;
    const std::size_t fullBlocks = (kRows + RowTree::BlockRows() - 2) / (RowTree::BlockRows() - 1);
    struct Case {
        const char* name;
        std::function<int(int size, std::mt19937& rng)> where;
        bool endsOnly; // rows come at one end: blocks stay full
    };
    const Case cases[] = {
        {"newest first", [](int, std::mt19937&) { return 0; }, true},
        {"appended", [](int size, std::mt19937&) { return size; }, true},
        {"after the first few", [](int size, std::mt19937&) { return std::min(size, 3); }, true},
        {"before the last", [](int size, std::mt19937&) { return std::max(size - 1, 0); }, false},
        {"anywhere",
         [](int size, std::mt19937& rng) {
             return static_cast<int>(rng() % static_cast<unsigned>(size + 1));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<WRecord>> records;
        std::vector<WRecord*> expected;
        RowTree tree;
        std::mt19937 rng(11);
        for (int i = 0; i < kRows; ++i) {
            records.push_back(std::make_unique<WRecord>());
            const int k = c.where(static_cast<int>(expected.size()), rng);
            tree.InsertAt(k, records.back().get(), SortCache{});
            expected.insert(expected.begin() + k, records.back().get());
        }
        ExpectSameOrder(tree, expected);
        if (c.endsOnly)
            EXPECT_LE(tree.BlockCount(), fullBlocks + 1);
        else // halving at worst
            EXPECT_LE(tree.BlockCount(), 2 * fullBlocks + 1);
        // Every other row goes again, then the rest from the front: blocks merge and empty.
        for (std::size_t i = 0; i < records.size(); i += 2) {
            tree.Erase(records[i].get());
            expected.erase(std::find(expected.begin(), expected.end(), records[i].get()));
        }
        ExpectSameOrder(tree, expected);
        while (!expected.empty()) {
            EXPECT_EQ(tree.Erase(expected.front()), 0);
            expected.erase(expected.begin());
        }
        EXPECT_EQ(tree.Size(), 0);
        EXPECT_EQ(tree.BlockCount(), 0u);
    }
}

} // namespace
} // namespace kelmora
