#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "workstation/views/GridLive.h"

namespace olbem {
namespace {

// A query of rows {key, texts...}; the records are the row entries themselves.
struct FakeRows : GridRows {
    struct Row {
        std::string key;
        std::vector<std::string> cells;
    };
    std::vector<Row> rows;
    int reads = 0;
    int RecordCount() override { return static_cast<int>(rows.size()); }
    bool Key(int row, std::string& key) override {
        if (row < 0 || row >= RecordCount())
            return false;
        key = rows[static_cast<std::size_t>(row)].key;
        return true;
    }
    bool CellText(int row, int column, std::string& text) override {
        ++reads;
        text.clear();
        if (row < 0 || row >= RecordCount())
            return false;
        text = rows[static_cast<std::size_t>(row)].cells[static_cast<std::size_t>(column)];
        return true;
    }
    const void* Record(int row) override {
        return row >= 0 && row < RecordCount() ? &rows[static_cast<std::size_t>(row)] : nullptr;
    }
};

struct FakeSink : GridSink {
    std::vector<std::vector<std::string>> list;
    int countChanges = 0, invalidations = 0, writes = 0, redraws = 0;
    void SetCellText(int row, int column, const std::string& text) override {
        ++writes;
        auto& r = list.at(static_cast<std::size_t>(row));
        if (r.size() <= static_cast<std::size_t>(column))
            r.resize(static_cast<std::size_t>(column) + 1);
        r[static_cast<std::size_t>(column)] = text;
    }
    void InsertRow(int row, const std::string& first) override {
        list.insert(list.begin() + row, std::vector<std::string>{first});
    }
    void AppendPlaceholderRow() override { list.push_back({"?"}); }
    void DeleteRow(int row) override { list.erase(list.begin() + row); }
    int RowCount() const override { return static_cast<int>(list.size()); }
    std::pair<int, int> redrawn{-1, 0}; // the last redraw's first row and count
    void RedrawRows(int first, int count) override {
        ++redraws;
        redrawn = {first, count};
    }
    void InvalidateAll() override { ++invalidations; }
    void RowCountChanged() override { ++countChanges; }
};

struct Fixture {
    Fixture() {
        for (const char* f : {"SymbolID", "Close", "Name"}) {
            cols.push_back(std::make_unique<ColumnDef>(static_cast<int>(cols.size()), f, f));
        }
        cols[1]->m_type = 7;
        for (int i = 0; i < 6; ++i) {
            std::string k = "S" + std::to_string(i);
            rows.rows.push_back({k, {k, "1,200", "Bank " + k}});
            sink.list.push_back({"?"});
        }
        live.ReloadWindow(1, 3); // rows 1..3 in sight
    }
    ColumnList cols;
    FakeRows rows;
    FakeSink sink;
    GridLive live{cols, rows, sink};
};

std::string Cell(const GridLive& live, int row, int column) {
    std::string t;
    live.Buffer()->GetCell(row, column, t);
    return t;
}

TEST(GridLiveUpdates, CellsInSightAreReadStoredWrittenAndMarked) {
    Fixture f;
    struct Case {
        const char* text;
        bool marked;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"1,150", true, 0x0000FF}, // falling: red
        {"1,150.00", false, 0},    // same value
        {"", false, 0},            // written, not marked
        {"?", false, 0},
        {"1,300", true, 0xFFFF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeRows::Row& row = f.rows.rows[2];
        row.cells[1] = c.text;
        f.live.OnUpdate(2, {1});
        EXPECT_EQ(Cell(f.live, 2, 1), c.text);
        EXPECT_EQ(f.sink.list[2].at(1), c.text);
        const auto* mark = f.live.Highlights().Find(&row, 1);
        EXPECT_EQ(mark != nullptr, c.marked);
        if (mark != nullptr) {
            EXPECT_EQ(mark->colour, c.colour);
        }
        // Clear the marks between cases.
        for (int i = 0; i < kHighlightTicks; ++i)
            f.live.TickHighlights();
    }
}

TEST(GridLiveUpdates, ATextThatDidNotChangeIsNotWrittenAgain) {
    Fixture f;
    f.rows.rows[2].cells[1] = "1,150";
    f.live.OnUpdate(2, {1});
    ASSERT_EQ(f.sink.writes, 1);
    // The same texts again, as a feed sends an unchanged field: nothing written or marked anew.
    for (int i = 0; i < kHighlightTicks; ++i)
        f.live.TickHighlights();
    const int writes = f.sink.writes;
    f.live.OnUpdate(2, {0, 1, 2});
    EXPECT_EQ(f.sink.writes, writes);
    EXPECT_EQ(f.live.Highlights().Find(&f.rows.rows[2], 1), nullptr);
}

TEST(GridLiveUpdates, OutOfSightAndMissingCells) {
    Fixture f;
    const int reads = f.rows.reads;
    f.rows.rows[5].cells[1] = "9";
    f.live.OnUpdate(5, {1}); // outside rows 1..3: nothing read
    EXPECT_EQ(f.rows.reads, reads);
    EXPECT_EQ(f.sink.list[5].size(), 1u);
    // A column the buffer does not hold is skipped, the later changed column still counts.
    f.rows.rows[1].cells[2] = "Renamed";
    f.live.OnUpdate(1, {7, 2});
    EXPECT_EQ(Cell(f.live, 1, 2), "Renamed");
    EXPECT_NE(f.live.Highlights().Find(&f.rows.rows[1], 2), nullptr);
}

TEST(GridLiveRows, DeletesAndMovesRefreshOnceWithCountAndKeys) {
    Fixture f;
    f.rows.rows[2].cells[1] = "1,150";
    f.live.OnUpdate(2, {1});
    // Delete S2: its marks go while the record lives; one refresh asked for two events.
    const void* gone = &f.rows.rows[2];
    EXPECT_TRUE(f.live.OnRemoveOrMove(9, gone));
    EXPECT_EQ(f.live.Highlights().Find(gone, 1), nullptr);
    EXPECT_FALSE(f.live.OnRemoveOrMove(17, nullptr));
    f.rows.rows.erase(f.rows.rows.begin() + 2);
    // S3 changes meanwhile: the event only keeps the refresh pending.
    f.rows.rows[2].cells[1] = "1,250";
    f.live.OnUpdate(2, {1});
    EXPECT_EQ(Cell(f.live, 3, 1), "1,200");
    f.live.RefreshRows();
    EXPECT_FALSE(f.live.RefreshPending());
    EXPECT_EQ(f.sink.RowCount(), 5);
    EXPECT_EQ(f.sink.countChanges, 1);
    // S3 moved up into row 2; the key comparison finds its change and marks it.
    EXPECT_EQ(Cell(f.live, 2, 0), "S3");
    EXPECT_EQ(f.sink.list[2].at(0), "S3");
    EXPECT_EQ(f.sink.list[2].at(1), "1,250");
    ASSERT_NE(f.live.Highlights().Find(&f.rows.rows[2], 1), nullptr);
    EXPECT_EQ(f.live.Highlights().Find(&f.rows.rows[2], 1)->colour, 0xFFFF00u);
    // S4 came into the window: written, not marked, and rows count as moved.
    EXPECT_EQ(f.sink.list[3].at(0), "S4");
    EXPECT_EQ(f.live.Highlights().Find(&f.rows.rows[3], 1), nullptr);
    EXPECT_TRUE(f.live.RowsMoved());
}

// A refresh redraws only the rows that changed records (every cell of them written too);
// where a row kept its record, only its changed cells are written (each write redraws its
// cell).
TEST(GridLiveRows, ARefreshRedrawsOnlyTheRowsThatChangedRecords) {
    struct Case {
        const char* what;
        void (*edit)(FakeRows&);
        int writes;
        std::pair<int, int> redrawn; // first row and count, {-1, 0} when none
        bool moved;
    } const cases[] = {
        {"nothing changed", [](FakeRows&) {}, 0, {-1, 0}, false},
        {"a price changed in place",
         [](FakeRows& r) { r.rows[2].cells[1] = "1,150"; },
         1,
         {-1, 0},
         false},
        {"two rows changed places",
         [](FakeRows& r) { std::swap(r.rows[1], r.rows[2]); },
         6,
         {1, 2},
         false},
        {"the last two rows in sight changed places",
         [](FakeRows& r) { std::swap(r.rows[2], r.rows[3]); },
         6,
         {2, 2},
         false},
        {"a record left the window",
         [](FakeRows& r) { r.rows.erase(r.rows.begin() + 1); },
         9,
         {1, 3},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        for (std::size_t i = 0; i < f.rows.rows.size(); ++i)
            f.sink.list[i] = f.rows.rows[i].cells;
        c.edit(f.rows);
        f.live.RefreshRows();
        EXPECT_EQ(f.sink.writes, c.writes);
        EXPECT_EQ(f.sink.redraws, c.redrawn.first < 0 ? 0 : 1);
        EXPECT_EQ(f.sink.redrawn, c.redrawn);
        EXPECT_EQ(f.sink.invalidations, 0);
        EXPECT_EQ(f.live.RowsMoved(), c.moved);
        // Whatever was written, the list shows the query's rows in sight.
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(f.sink.list[std::size_t(row)].at(0), f.rows.rows[std::size_t(row)].key)
                << row;
    }
}

TEST(GridLiveRows, InsertShiftsTheWindowAndKeepsTop) {
    Fixture f;
    f.live.topCount = 6;
    f.rows.rows.insert(f.rows.rows.begin() + 2, {"N", {"N", "5", "New"}});
    f.live.OnInsert(2);
    EXPECT_EQ(Cell(f.live, 2, 0), "N");
    EXPECT_EQ(Cell(f.live, 3, 0), "S2");
    std::string key;
    int row = -1;
    EXPECT_EQ(f.live.Buffer()->FindKey("S3", row), 0); // pushed out of the window
    EXPECT_EQ(f.sink.list[2].at(0), "N");
    EXPECT_EQ(f.sink.RowCount(), 6); // the Top limit trims the list
    EXPECT_EQ(f.sink.countChanges, 1);
}

TEST(GridLiveRows, FadeRewritesCellsAfterFiveTicks) {
    Fixture f;
    f.rows.rows[1].cells[1] = "1,100";
    f.live.OnUpdate(1, {1});
    f.sink.list[1][1] = "painted";
    for (int i = 0; i < kHighlightTicks - 1; ++i)
        f.live.TickHighlights();
    EXPECT_EQ(f.sink.list[1][1], "painted");
    f.live.TickHighlights();
    EXPECT_EQ(f.sink.list[1][1], "1,100");
    EXPECT_EQ(f.live.Highlights().Count(), 0u);
}

} // namespace
} // namespace olbem
