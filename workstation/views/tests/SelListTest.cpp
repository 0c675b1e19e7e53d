// The selection grid: choosing cells, its archive and how it draws the choices.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include <cstdint>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/views/SelList.h"

namespace olbem {
namespace {

using namespace platform::gui;

// A grid of `records` records over `columns` columns, cell texts "r,c".
void Fill(SelList& grid, int columns, int records) {
    for (int c = 0; c < columns; ++c)
        grid.InsertColumn(c, ListColumn{"C" + std::to_string(c), 60});
    // With one row per record, as here, a record's number is also its list row, so SetCellText
    // below can take r directly.
    grid.SetColumnsPerRecord(columns);
    for (int r = 0; r < records; ++r) {
        // InsertRecord gives the text of column 0, which is why the inner loop starts at 1.
        grid.InsertRecord(r, std::to_string(r) + ",0");
        for (int c = 1; c < columns; ++c)
            grid.SetCellText(r, c, std::to_string(r) + "," + std::to_string(c));
    }
}

// Choices come back as signed numbers counted from one: record 0 gives 1 and a negated record 2
// gives -3. Counting from zero would leave record 0 unable to carry a sign.
std::vector<int> Choices(const SelList& grid, int column) {
    std::vector<int> out;
    grid.CollectChoices(column, out);
    return out;
}

TEST(SelListChoices, ClicksNotAndCollectedSigns) {
    EnsureApplication();
    // The clicks are replayed in order and lastChanged belongs to the last of them. Clicking
    // record 2 twice ends with no choice and still reports a change.
    struct Case {
        const char* name;
        bool multi;
        std::vector<int> clicks; // records clicked in column 1, -1 under the rows
        std::vector<int> collected;
        bool lastChanged;
    };
    const Case cases[] = {
        {"a second value moves a single choice", false, {0, 2}, {3}, true},
        {"multi select keeps both", true, {0, 2}, {1, 3}, true},
        {"a chosen cell clicked again is let go", false, {2, 2}, {}, true},
        {"under the rows clears the column", true, {0, 1, -1}, {}, true},
        {"under the rows of an empty column changes nothing", false, {-1}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelList grid;
        Fill(grid, 3, 4);
        grid.SetColumnFlags(1, c.multi ? SelList::kMultiSelect : 0);
        bool changed = false;
        for (int record : c.clicks)
            changed = grid.ToggleCell(1, record);
        EXPECT_EQ(changed, c.lastChanged);
        EXPECT_EQ(Choices(grid, 1), c.collected);
        // A neighbouring column must stay untouched, since choices are kept per column.
        EXPECT_TRUE(Choices(grid, 0).empty());
    }

    SelList grid;
    Fill(grid, 2, 3);
    grid.SetColumnFlags(0, SelList::kMultiSelect);
    // Record 2 is chosen before record 0, yet the list below is {1, -3}: choices are collected in
    // record order, not click order.
    grid.ToggleCell(0, 2);
    grid.ToggleCell(0, 0);
    // ToggleNot returns the cell's new state: -1 negated, 1 chosen again, 0 for a cell that was
    // not chosen and stays so.
    EXPECT_EQ(grid.ToggleNot(0, 2), -1);
    EXPECT_EQ(grid.CellState(0, 2), -1);
    EXPECT_EQ(Choices(grid, 0), (std::vector<int>{1, -3}));
    EXPECT_EQ(grid.ToggleNot(0, 2), 1);
    EXPECT_EQ(grid.ToggleNot(0, 1), 0); // not chosen
    EXPECT_EQ(grid.CellState(0, 1), 0);
    // Clearing a cell drops its text and its choice together, and leaves the choice of record 2
    // alone.
    grid.ClearCell(0, 0);
    EXPECT_EQ(grid.GetCellText(0, 0), "");
    EXPECT_EQ(Choices(grid, 0), (std::vector<int>{3}));
}

TEST(SelListChoices, ColumnStatesMoveWithInsertAndRemove) {
    EnsureApplication();
    SelList grid;
    Fill(grid, 3, 3);
    grid.SetColumnFlags(2, SelList::kMultiSelect);
    grid.ToggleCell(2, 1);
    // The new state at 1 pushes the flags and choices of column 2 to column 3. The flags value 7
    // differs from kMultiSelect, so the two columns cannot be mistaken for each other.
    grid.InsertColumnState(1, 7);
    EXPECT_EQ(grid.ColumnFlags(1), 7);
    EXPECT_EQ(grid.ColumnFlags(3), SelList::kMultiSelect);
    EXPECT_EQ(Choices(grid, 3), (std::vector<int>{2}));
    EXPECT_TRUE(Choices(grid, 1).empty());
    grid.RemoveColumnState(1);
    EXPECT_EQ(Choices(grid, 2), (std::vector<int>{2}));
    // A removed value takes its choice; the ones below it move up.
    grid.ToggleCell(2, 2);
    // Records 1 and 2 are chosen at this point. Record 1 loses its choice and record 2's moves up
    // to 1, so the collected 2 now stands for the value that was one row lower.
    grid.RemoveRecordChoice(2, 1);
    EXPECT_EQ(Choices(grid, 2), (std::vector<int>{2}));
}

// Hand-written archive: 2 columns, 1 row per record, all three blocks, choices in column 1.
std::vector<std::uint8_t> Bytes(const std::vector<std::int32_t>& longs) {
    // Writes the low byte first: 1793, or 0x701, becomes 01 07 00 00. The cast to unsigned comes
    // before the shift, so -1 gives four FF bytes.
    std::vector<std::uint8_t> out;
    for (std::int32_t v : longs)
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    return out;
}

// Appends an entry for each of kMaxColumns columns, however few the grid uses, because the archive
// holds them all. An entry is the flags, the number of choices, then a pair of record and negation
// for each choice. Entries go in unchecked, which lets the failure cases pass in broken ones.
std::vector<std::int32_t> Columns(std::vector<std::int32_t> head,
                                  const std::vector<std::vector<std::int32_t>>& entries) {
    for (int j = 0; j < SelList::kMaxColumns; ++j) {
        if (j < int(entries.size()))
            head.insert(head.end(), entries[std::size_t(j)].begin(), entries[std::size_t(j)].end());
        else
            head.insert(head.end(), {0, 0}); // flags, no choices
    }
    return head;
}

TEST(SelListArchive, WritesTheGoldenBytesAndReadsThemBack) {
    EnsureApplication();
    SelList grid;
    Fill(grid, 2, 4);
    grid.SetColumnFlags(1, SelList::kMultiSelect);
    // Record 3 is chosen first, so the golden bytes, which list record 0 first, also prove the
    // record order.
    grid.ToggleCell(1, 3);
    grid.ToggleCell(1, 0);
    grid.ToggleNot(1, 3);
    grid.GetOptions().horizontalLines = true;
    grid.GetOptions().lineColour = 0x123456;
    platform::Archive out;
    grid.Serialize(out);
    const std::vector<std::uint8_t> golden = Bytes(Columns(
        {
            2,                        // columns per record
            1793,                     // 1 row per record + 0x700
            0, 0xFF00FF, 0xFFFF00, 0, // 0x100: alternate rows, even, odd, text colour
            1, 0x123456,              // 0x200: horizontal lines, their colour
            0, 0, 1,                  // 0x400: vertical lines, second colour, option word
        },
        {{0, 0}, {1, 2, 0, 0, 3, 1}})); // column 1: multi, 2 pairs in record order
    // Comparing the whole buffer pins down the layout. A round trip alone would still pass if
    // writer and reader changed together.
    EXPECT_EQ(out.Buffer(), golden);

    // The second grid starts with no flags, choices or options set, so what is checked below came
    // out of the golden bytes.
    SelList back;
    Fill(back, 2, 4);
    platform::Archive in(golden);
    back.Serialize(in);
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(Choices(back, 1), (std::vector<int>{1, -4}));
    EXPECT_EQ(back.ColumnFlags(1), SelList::kMultiSelect);
    EXPECT_TRUE(back.GetOptions().horizontalLines);
    EXPECT_EQ(back.GetOptions().lineColour, 0x123456u);
}

TEST(SelListArchive, AbsentBlocksKeepDefaultsAndBadCountsFailWholly) {
    EnsureApplication();
    {
        // 0x100 and 0x200 only: vertical lines stay off, the option word 1.
        SelList grid;
        // The 0x400 block that would carry this option is absent from the archive, so the read has
        // to leave it as it is.
        grid.GetOptions().verticalLines = false;
        // 0x301 is one row per record plus the blocks 0x100 and 0x200. The values 1, 1, 2, 3 fill
        // the first block and 0, 0 the second. Reading values for an absent block would put the
        // column entries out of step and miss the end.
        platform::Archive in(Bytes(Columns({1, 0x301, 1, 1, 2, 3, 0, 0}, {})));
        grid.Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_FALSE(grid.GetOptions().verticalLines);
        EXPECT_EQ(grid.GetOptions().optionWord, 1);
        EXPECT_TRUE(grid.GetOptions().alternateRows);
        EXPECT_EQ(grid.RowsPerRecord(), 1);
    }
    // None of these heads sets a block bit, so the column entries follow straight after the first
    // two numbers: in {0, -1} the flags are 0 and the count is -1.
    struct Case {
        const char* name;
        std::vector<std::int32_t> longs;
    } const cases[] = {
        {"21 columns", Columns({21, 1}, {})},
        {"no rows per record", Columns({2, 0}, {})},
        {"21 rows per record", Columns({2, 21}, {})},
        {"a negative choice count", Columns({2, 1}, {{0, -1}})},
        {"a count past the data", Columns({2, 1}, {{0, 100000}})},
        {"a negative record", Columns({2, 1}, {{0, 1, -5, 0}})},
        {"cut short", {2, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelList grid;
        Fill(grid, 2, 3);
        // This choice is the witness for a failed read: afterwards record 1 must still be chosen,
        // collected as 2, and the record width must still be 2.
        grid.ToggleCell(0, 1);
        platform::Archive in(Bytes(c.longs));
        EXPECT_THROW(grid.Serialize(in), platform::ArchiveError);
        EXPECT_EQ(Choices(grid, 0), (std::vector<int>{2}));
        EXPECT_EQ(grid.ColumnsPerRecord(), 2);
    }
}

// Pixels of exactly that colour in a rectangle of the grab.
int CountColour(const QImage& image, const QRect& r, COLORREF colour) {
    // The bounds are inclusive because QRect's right and bottom name the last pixel inside.
    // Blended glyph edges do not match the exact colour and are not counted.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += PixelAt(image, x, y) == colour;
    return n;
}

// The colours are COLORREF values with red in the lowest byte, so 0x0000FF is red and not blue.
TEST(SelListDrawing, ChoicesAreRedOrSilverAndAlternateRowsTakeTheirColours) {
    EnsureApplication();
    SelList grid;
    Fill(grid, 2, 3);
    grid.resize(200, 120);
    grid.show();
    // Wide letters leave many pixels in the text colour, so the limit of 10 does not hang on a
    // thin glyph.
    grid.SetCellText(0, 1, "WWWW");
    grid.SetCellText(1, 1, "WWWW");
    grid.SetCellText(2, 1, "WWWW");
    grid.SetColumnFlags(1, SelList::kMultiSelect);
    grid.ToggleCell(1, 0);
    grid.ToggleCell(1, 1);
    grid.ToggleNot(1, 1);
    PumpPending();
    // Cell rectangles are relative to the viewport, while the picture covers the whole grid.
    // Without the mapping the samples would be off by whatever lies above and left of the
    // viewport.
    auto cell = [&](int record, int column) {
        QRect r;
        grid.GetSubItemRect(record, column, r);
        return QRect(grid.viewport()->mapTo(&grid, r.topLeft()), r.size());
    };
    QImage shot = GrabWindow(&grid);
    EXPECT_GT(CountColour(shot, cell(0, 1), 0x0000FF), 10); // included: red
    EXPECT_GT(CountColour(shot, cell(1, 1), 0xC0C0C0), 10); // negated: silver
    // Not chosen: at most a glyph's edge pixel happens to match.
    EXPECT_LT(CountColour(shot, cell(2, 1), 0x0000FF), 5);
    EXPECT_LT(CountColour(shot, cell(2, 1), 0xC0C0C0), 5);
    EXPECT_GT(CountColour(shot, cell(2, 1), 0xFFFFFF), 10); // white cell

    // The option is set through a reference, which tells the grid nothing, so the test asks for
    // the repaint itself.
    grid.GetOptions().alternateRows = true;
    grid.viewport()->update();
    PumpPending();
    shot = GrabWindow(&grid);
    const QRect even = cell(0, 0), odd = cell(1, 0);
    // The sample lies close to the lower right corner, away from the short cell text, so it reads
    // the background.
    EXPECT_EQ(PixelAt(shot, even.right() - 2, even.bottom() - 1), 0xFF00FFu);
    EXPECT_EQ(PixelAt(shot, odd.right() - 2, odd.bottom() - 1), 0xFFFF00u);
    // Choices are not coloured on alternate rows.
    EXPECT_LT(CountColour(shot, cell(0, 1), 0x0000FF), 5);
}

TEST(SelListClicks, AClickOnAWrappedRecordReachesItsRecordAndColumn) {
    EnsureApplication();
    // Counts the requests that the grid sends to its parent when a click changes the selection.
    struct Owner : Window {
        int requests = 0;
        LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
            if (msg == res::WmSelectionRequest)
                ++requests;
            return Window::WindowProc(msg, w, l);
        }
    } owner;
    auto* grid = new SelList(&owner);
    owner.resize(300, 200);
    grid->resize(300, 200);
    for (int c = 0; c < 2; ++c)
        grid->InsertColumn(c, ListColumn{"C" + std::to_string(c), 80});
    // 2 columns per record over 2 rows: logical columns 0..3.
    grid->SetColumnsPerRecord(2);
    // Record r now covers list rows 2r and 2r + 1, so three records make six items. A cell's
    // logical column is its column plus 2 when it lies on the second line.
    grid->SetRowsPerRecord(2);
    for (int r = 0; r < 3; ++r)
        grid->InsertRecord(r, "r" + std::to_string(r));
    ASSERT_EQ(grid->GetItemCount(), 6);
    ASSERT_EQ(grid->RecordCount(), 3);
    owner.show();
    PumpPending();
    QRect r;
    // Row 3 is the second line of record 1, and column 1 there is logical column 2 + 1 = 3, which
    // gives CellState(3, 1).
    ASSERT_TRUE(grid->GetSubItemRect(3, 1, r)); // list row 3 = record 1, second line
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
    // The request may arrive after mouseClick has returned, so events are pumped until it is seen
    // or the time runs out.
    PumpUntil([&] { return owner.requests > 0; }, 2000);
    EXPECT_EQ(grid->CellState(3, 1), 1);
    EXPECT_EQ(owner.requests, 1);
    // Below the last row: the column under the x (on a record's first line) is cleared, and
    // only that one.
    grid->ToggleCell(1, 0);
    // Six row heights plus 5 lies just under the last row. The x is still that of column 1, which
    // means logical column 1 there and not 3.
    const int below = grid->GetItemCount() * grid->GetItemHeight() + 5;
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(r.center().x(), below));
    EXPECT_EQ(grid->CellState(1, 0), 0);
    EXPECT_EQ(grid->CellState(3, 1), 1);
}

TEST(SelListHeader, CarriedColumnsChangeTheDisplayOrder) {
    EnsureApplication();
    SelList grid;
    Fill(grid, 3, 2);
    grid.resize(300, 100);
    grid.show();
    PumpPending();
    EXPECT_EQ(grid.ColumnAtPosition(0), 0);
    // Three columns have positions 0 to 2, so position 3 gives -1.
    EXPECT_EQ(grid.ColumnAtPosition(3), -1);
    HeaderCtrl* header = grid.GetHeaderCtrl();
    const QPoint from = header->GetItemRect(0).center(), to = header->GetItemRect(2).center();
    // Press, move and release are sent one by one, since a carry needs a move while the button is
    // down. Dropping column 0 on the last column turns the order 0, 1, 2 into 1, 2, 0.
    QTest::mousePress(header, Qt::LeftButton, {}, from);
    QTest::mouseMove(header, to);
    QTest::mouseRelease(header, Qt::LeftButton, {}, to);
    EXPECT_EQ(grid.GetColumnOrderArray(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(grid.ColumnAtPosition(2), 0);
    EXPECT_EQ(grid.MenuColumn(), -1); // a carry is no click
    // The header draws in the grid's own font.
    QFont drawn;
    // The hook is called directly and changes the font through the reference, so no painting is
    // needed to check it.
    header->onItemPrePaint(0, drawn);
    EXPECT_EQ(drawn.family(), "System");
    EXPECT_EQ(drawn.pointSize(), 12);
}

} // namespace
} // namespace olbem
