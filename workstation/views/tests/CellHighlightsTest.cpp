/*
 * Checks cell highlighting from the rule to the painted colour. ChangeColour and MarksChange
 * decide whether a new value deserves a mark, CellHighlights keeps marks by record address and
 * column until their ticks run out, and GetCellHighlight combines a mark with the column's colours
 * and the marked symbols. MarkedSymbols is one shared instance, so a test that marks a symbol must
 * unmark it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "workstation/views/CellHighlights.h"

namespace olbem {
namespace {

TEST(CellHighlightRules, ChangeColoursAndWhatIsMarked) {
    struct Case {
        bool number;
        const char* now;
        const char* before;
        std::optional<std::uint32_t> colour;
    };
    // Numbers are compared by value after the thousands separators are read, so "1,200.00" and
    // "1,200" are no change. Texts have no direction, so a difference gives the one grey.
    const Case cases[] = {
        {true, "1,150", "1,200", 0x0000FF},        // falling: red
        {true, "1,250", "1,200", 0xFFFF00},        // rising
        {true, "1,200.00", "1,200", std::nullopt}, // same value, other text
        {true, "1,200", "1,200", std::nullopt},    {false, "Bank B", "Bank A", 0x808080},
        {false, "Bank", "Bank", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeColour(c.number, c.now, c.before), c.colour) << c.now << " " << c.before;

    // An empty text and "?" are not marked. Flags 0x04 and 0x10 switch marking off, while 0x08
    // leaves it on.
    EXPECT_TRUE(MarksChange(0, "1,150"));
    EXPECT_FALSE(MarksChange(0, ""));
    EXPECT_FALSE(MarksChange(0, "?"));
    EXPECT_FALSE(MarksChange(0x04, "1,150"));
    EXPECT_FALSE(MarksChange(0x10, "1,150"));
    EXPECT_TRUE(MarksChange(0x08, "1,150"));

    // The timer is unwanted without a table, and under the same two flags that stop marking.
    EXPECT_TRUE(WantsHighlightTimer("Mainl", 0));
    EXPECT_FALSE(WantsHighlightTimer("", 0));
    EXPECT_FALSE(WantsHighlightTimer("History", 0)); // kind bit 16
    EXPECT_FALSE(WantsHighlightTimer("Mainl", 0x04));
    EXPECT_FALSE(WantsHighlightTimer("Mainl", 0x10));
}

TEST(CellHighlightMarks, FiveTicksRestartAndDroppedRecords) {
    // The records are plain ints because only their addresses serve as keys; their values play no
    // part.
    CellHighlights marks;
    int recA = 0, recB = 0;
    marks.Set(&recA, 3, 1, kHighlightDown);
    marks.Set(&recB, 4, 2, kHighlightUp);
    for (int tick = 1; tick <= 2; ++tick)
        EXPECT_TRUE(marks.Tick().empty());
    // Setting the same record and column again replaces the mark, so the count stays 2. Two ticks
    // have passed, so A now ends on tick 2 + 5 = 7, while B still ends on tick 5.
    marks.Set(&recA, 3, 1, kHighlightUp); // restarts with the new colour
    EXPECT_EQ(marks.Find(&recA, 1)->colour, kHighlightUp);
    EXPECT_EQ(marks.Count(), 2u);
    EXPECT_TRUE(marks.Tick().empty());
    EXPECT_TRUE(marks.Tick().empty());
    auto ended = marks.Tick(); // B's fifth tick
    ASSERT_EQ(ended.size(), 1u);
    // Tick returns the row and column given to Set, which tells the caller which cells to repaint.
    EXPECT_EQ(ended[0], std::make_pair(4, 2));
    EXPECT_EQ(marks.Find(&recB, 2), nullptr);
    EXPECT_TRUE(marks.Tick().empty());
    ended = marks.Tick(); // A's fifth tick after the restart
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(marks.Count(), 0u);

    // A deleted record loses its marks, so a new record at the same address starts clean.
    marks.Set(&recA, 0, 0, kHighlightText);
    marks.Set(&recA, 0, 1, kHighlightText);
    marks.Set(&recB, 1, 0, kHighlightText);
    // One call removes both of A's marks, in columns 0 and 1, and leaves B's.
    marks.DropRecord(&recA);
    EXPECT_EQ(marks.Find(&recA, 0), nullptr);
    EXPECT_EQ(marks.Count(), 1u);
    // Five ticks exhaust a mark's life. Their sum is 1 because only B's mark is left to end;
    // dropped marks are not reported.
    EXPECT_EQ(marks.Tick().size() + marks.Tick().size() + marks.Tick().size() +
                  marks.Tick().size() + marks.Tick().size(),
              1u);
}

TEST(CellHighlightColours, CellColourAndStyle) {
    // Column 0 keeps its default colours, and column 1 gets distinct values so that a mixed-up
    // member would show.
    ColumnList cols;
    cols.push_back(std::make_unique<ColumnDef>(0, "Sym", "SymbolID"));
    cols.push_back(std::make_unique<ColumnDef>(1, "Close", "Close"));
    cols[1]->m_backColor = 0x00FFFF;
    cols[1]->m_textColor = 0x112233;
    cols[1]->m_type = 7;
    cols[1]->m_tick = 1;
    cols[1]->m_reserved1 = 9;
    CellHighlights marks;
    int rec = 0;
    marks.Set(&rec, 0, 1, kHighlightDown);

    int highlighted = -1;
    std::uint32_t colour = 0;
    EXPECT_EQ(GetCellHighlight(false, cols, 1, "ABC", marks, &rec, highlighted, colour), 255u);
    EXPECT_EQ(GetCellHighlight(true, cols, 1, "ABC", marks, &rec, highlighted, colour), 0x0000FFu);
    EXPECT_EQ(highlighted, 1);
    EXPECT_EQ(colour, 0x00FFFFu);
    // Column 0 has no mark, so the default white background is returned and highlighted goes back
    // to 0.
    EXPECT_EQ(GetCellHighlight(true, cols, 0, "ABC", marks, &rec, highlighted, colour), 0xFFFFFFu);
    EXPECT_EQ(highlighted, 0);
    MarkedSymbols::Instance().Mark("ABC");
    // A marked symbol wins over the cell's change mark: both colours become 0x8080FF and
    // highlighted is 0, although the mark in column 1 still exists.
    EXPECT_EQ(GetCellHighlight(true, cols, 1, "ABC", marks, &rec, highlighted, colour), 0x8080FFu);
    EXPECT_EQ(highlighted, 0);
    EXPECT_EQ(colour, 0x8080FFu);
    // The instance outlives this test, so a symbol left marked would colour "ABC" in later tests.
    MarkedSymbols::Instance().Unmark("ABC");

    GridCellStyle s = GetCellStyle(cols, 1, 1, 0x0000FF);
    EXPECT_EQ(s.highlighted, 1);
    EXPECT_EQ(s.highlightColour, 0x0000FFu);
    EXPECT_EQ(s.textColour, 0x112233u);
    EXPECT_EQ(s.align, 2);
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.kindFlags, 1);
    EXPECT_EQ(s.reserved1, 9);
    // Index 7 is past the two columns; the answer is a zeroed style, not a read beyond the list.
    GridCellStyle none = GetCellStyle(cols, 7, 0, 0);
    EXPECT_EQ(none.textColour, 0u);
    EXPECT_EQ(none.kind, 0);
}

} // namespace
} // namespace olbem
