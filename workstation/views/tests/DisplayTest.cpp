#include <gtest/gtest.h>

#include <string>

#include "workstation/views/Display.h"

namespace olbem {
namespace {

TEST(DisplayCells, SetCellCreatesMissingRowsAndGetCellEmptiesOnMiss) {
    Display d(3, 10);
    EXPECT_EQ(d.SetCell(5, 2, "1,200"), 1);
    EXPECT_EQ(d.RowCount(), 6);
    std::string text = "stale";
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(d.GetCell(row, 0, text), 0) << row;
        EXPECT_TRUE(text.empty());
    }
    EXPECT_EQ(d.GetCell(5, 2, text), 1);
    EXPECT_EQ(text, "1,200");
    text = "stale";
    EXPECT_EQ(d.GetCell(5, 1, text), 1); // grown over, empty
    EXPECT_EQ(text, "");
    text = "stale";
    EXPECT_EQ(d.GetCell(5, 3, text), 0); // beyond the stored texts
    EXPECT_EQ(text, "");
    EXPECT_EQ(d.GetCell(6, 0, text), 0);
    EXPECT_EQ(d.GetCell(-1, 0, text), 0);
}

TEST(DisplayKeys, MapFollowsTheLastStoreAndRekeying) {
    Display d(0, 5);
    std::string key = "x";
    EXPECT_EQ(d.GetKey(0, key), 0);
    d.SetKey(2, "B");
    EXPECT_EQ(d.GetKey(0, key), 1);
    EXPECT_EQ(key, "");
    int row = -1;
    EXPECT_EQ(d.FindKey("B", row), 1);
    EXPECT_EQ(row, 2);
    d.SetKey(4, "B"); // the same key twice: the row stored last
    EXPECT_EQ(d.FindKey("B", row), 1);
    EXPECT_EQ(row, 4);
    d.SetKey(4, "C"); // a row given a new key no longer answers for its old one
    EXPECT_EQ(d.FindKey("B", row), 0);
    d.SetKey(1, "D");
    d.SetKey(1, "E");
    EXPECT_EQ(d.FindKey("D", row), 0);
    EXPECT_EQ(d.FindKey("E", row), 1);
    EXPECT_EQ(row, 1);
}

TEST(DisplayInsert, ShiftsRowsAndKeysAndDropsWhatFallsOut) {
    // Window of rows 2..4.
    Display d(2, 3);
    const char* keys[] = {"K2", "K3", "K4"};
    for (int i = 0; i < 3; ++i) {
        d.SetKey(2 + i, keys[i]);
        d.SetCell(2 + i, 0, keys[i]);
    }
    EXPECT_EQ(d.InsertRow(2), 1);
    std::string text;
    EXPECT_EQ(d.GetKey(2, text), 1);
    EXPECT_EQ(text, "?");
    EXPECT_EQ(d.GetCell(2, 0, text), 0); // the new row is empty
    struct Case {
        const char* key;
        int found, row;
    };
    for (Case c : {Case{"K2", 1, 3}, Case{"K3", 1, 4}, Case{"K4", 0, -1}, Case{"?", 0, -1}}) {
        SCOPED_TRACE(c.key);
        int row = -1;
        EXPECT_EQ(d.FindKey(c.key, row), c.found);
        EXPECT_EQ(row, c.row);
    }
    EXPECT_EQ(d.GetCell(3, 0, text), 1);
    EXPECT_EQ(text, "K2");
    EXPECT_EQ(d.GetCell(4, 0, text), 1);
    EXPECT_EQ(text, "K3");
    EXPECT_EQ(d.RowCount(), 5);
    EXPECT_EQ(d.KeyCount(), 5);
    EXPECT_EQ(d.GetCell(5, 0, text), 0);

    // A dropped key that another row also held is not unmapped from that row.
    Display dup(0, 2);
    dup.SetKey(0, "A");
    dup.SetKey(1, "B");
    dup.InsertRow(0); // B falls out
    int row = -1;
    EXPECT_EQ(dup.FindKey("A", row), 1);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(dup.FindKey("B", row), 0);
}

} // namespace
} // namespace olbem
