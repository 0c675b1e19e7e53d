/*
 * Checks the lookups and rules that the grid applies to its column list and its table: finding
 * columns, drawing alignment, swapping Arabic and English fields, table kinds, grouped numbers,
 * and merging symbol filters. Most tests call free functions on a small column list or on plain
 * strings. The language test also registers a table in memory, because the swap depends on which
 * columns that table has. Marked symbols live in one shared instance, so that test removes the
 * mark it sets.
 */
#include <gtest/gtest.h>

#include <string>

#include "recordsets/database/MemTable.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

// The numbers beside the calls are the resulting ids, which the tests use directly. Adding a
// column anywhere but at the end shifts them and breaks those expectations.
ColumnList MakeColumns() {
    ColumnList cols;
    auto add = [&](const char* field, int type, int alignment, const char* format) {
        auto c = std::make_unique<ColumnDef>(static_cast<int>(cols.size()), field, field);
        c->m_type = type;
        c->m_alignment = alignment;
        c->m_format = format;
        cols.push_back(std::move(c));
    };
    add("SymbolID", 10, 0, "s");       // 0
    add("Name_Eng", 10, 0, "s");       // 1
    add("Close", 7, 0, "12.2lf");      // 2
    add("Name_Arab", 10, 2, "s");      // 3
    add("Code", 10, 0, "S");           // 4
    add("CMPNY_NAME_ENG", 10, 0, "s"); // 5
    return cols;
}

TEST(GridColumnLookups, ByIdNameAndKind) {
    ColumnList cols = MakeColumns();
    // Field names are found without regard to case, and a missing one gives -1.
    EXPECT_EQ(FindColumn(cols, "close"), 2);
    EXPECT_EQ(FindColumn(cols, "NAME_ENG"), 1);
    EXPECT_EQ(FindColumn(cols, "Missing"), -1);
    EXPECT_EQ(GetColumnField(cols, 3), "Name_Arab");
    EXPECT_EQ(GetColumnField(cols, 9), "");
    EXPECT_TRUE(IsNumberColumn(cols, 2));
    EXPECT_FALSE(IsNumberColumn(cols, 0));

    // Drawing alignments: stored 1-3 map to 0-2, 0 takes the default, whose "_ENG" search
    // ignores case as the column dialog's does (Name_Eng and CMPNY_NAME_ENG go left).
    const std::pair<int, int> aligns[] = {{0, 2}, {1, 0}, {2, 2}, {3, 1}, {4, 0}, {5, 0}, {9, 0}};
    for (auto [id, align] : aligns)
        EXPECT_EQ(GetColumnAlign(cols, id), align) << id;
    // A stored alignment beats the default: the same column drew with 2 above and now draws with
    // 0.
    cols[0]->m_alignment = 1;
    EXPECT_EQ(GetColumnAlign(cols, 0), 0);
    // The way back from drawing to stored values adds one, leaving 0 free to mean the default. A
    // value outside 0 to 2 is stored as that default.
    for (int a : {0, 1, 2})
        EXPECT_EQ(AlignToStored(a), a + 1);
    EXPECT_EQ(AlignToStored(7), 0);

    // The value 99 shows whether the flags were written. With both switches on they become 5, two
    // separate bits; for the unknown id 42 the kind is 0 and the flags keep their 99.
    int flags = 99;
    cols[2]->m_tick = 1;
    cols[2]->m_useMono = 1;
    EXPECT_EQ(GetColumnKind(cols, 2, flags), 2);
    EXPECT_EQ(flags, 5);
    flags = 99;
    EXPECT_EQ(GetColumnKind(cols, 42, flags), 0);
    EXPECT_EQ(flags, 99);

    // After a move the ids follow the list order again.
    std::swap(cols[0], cols[2]);
    // The swap only exchanges places and leaves the stored ids as they were, so this call must
    // follow every reordering before columns are looked up by id.
    RenumberColumns(cols);
    EXPECT_EQ(FindColumn(cols, "Close"), 0);
    EXPECT_EQ(FindColumnDef(cols, 2)->m_field, "SymbolID");
}

TEST(GridColumnLanguage, SwapsTwinsTheTableHas) {
    kelmora::MemTable t;
    test::AddColumns(t, "LangTable",
                     {{"SymbolID", 0},
                      {"Name_Eng", 0},
                      {"Name_Arab", 0},
                      {"Sector_Arab", 0}}); // the sector has no English twin
    // The swap is given only a table name, so the table must be registered before its columns can
    // be consulted.
    t.Register();

    ColumnList cols;
    for (const char* f : {"SymbolID", "Name_Arab", "Sector_Arab", "Name_Arab"})
        cols.push_back(std::make_unique<ColumnDef>(static_cast<int>(cols.size()), f, f));
    // Pins this column: it holds the same field as column 1 but keeps its Arabic name through each
    // swap.
    cols[3]->m_noTranslate = 1;
    EXPECT_EQ(SwapLanguageFields(cols, platform::Language::English, "LangTable"), 1);
    EXPECT_EQ(cols[1]->m_field, "Name_Eng");
    EXPECT_EQ(cols[2]->m_field, "Sector_Arab");
    EXPECT_EQ(cols[3]->m_field, "Name_Arab");
    // A second swap to the same language finds nothing to change and returns 0. The result tells
    // whether anything changed, not how many fields did: the call for "NoSuchTable" below has two
    // fields to swap and still returns 1.
    EXPECT_EQ(SwapLanguageFields(cols, platform::Language::English, "LangTable"), 0);
    EXPECT_EQ(SwapLanguageFields(cols, platform::Language::Arabic, "LangTable"), 1);
    EXPECT_EQ(cols[1]->m_field, "Name_Arab");
    // A table that is no market table takes any twin.
    EXPECT_EQ(SwapLanguageFields(cols, platform::Language::English, "NoSuchTable"), 1);
    EXPECT_EQ(cols[2]->m_field, "Sector_Eng");
    ColumnList none;
    EXPECT_EQ(SwapLanguageFields(none, platform::Language::English, "LangTable"), 0);
}

// The mask is a sum of bits and the table name is matched without regard to case. Unlisted names
// get 0.
TEST(GridTableRules, KindMaskAndGroupedNumbers) {
    const std::pair<const char*, int> masks[] = {
        {"History", 28},      {"history", 28},
        {"Companies", 21},    {"WeightedAverage", 20},
        {"MARKET_INDEX", 13}, {"Market_Index_History", 13},
        {"GDR_Quotes", 15},   {"NewsPageList", 9},
        {"Mainl", 0},         {"Other", 0},
    };
    for (auto [name, mask] : masks)
        EXPECT_EQ(TableKindMask(name), mask) << name;
    // The result is the masked value rather than 0 or 1: 28 is 16 + 8 + 4, so asking for 16 gives
    // 16. Companies has 21, which is 16 + 4 + 1, so asking for 2 gives 0.
    EXPECT_EQ(TableHasFlag("History", 16), 16);
    EXPECT_EQ(TableHasFlag("Companies", 2), 0);

    // Commas are skipped and reading stops at the first character that cannot belong to a number,
    // so "12abc" is 12 and a text without digits is 0.
    const std::pair<const char*, double> numbers[] = {
        {"1,200", 1200}, {"1,200.00", 1200}, {"1,234,567.5", 1234567.5}, {"-3", -3}, {"", 0},
        {"?", 0},        {"12abc", 12},
    };
    for (auto [text, value] : numbers)
        EXPECT_DOUBLE_EQ(ParseGroupedNumber(text), value) << text;
}

// Only a filter made wholly of "SymbolID In" groups joined by Or is rewritten, with repeated
// symbols dropped and the first order kept. And, another condition, a missing bracket or a
// different case of the field name leaves the filter as it was. A null expected text stands for
// that unchanged case.
TEST(GridFilters, MergeSymbolInGroups) {
    struct Case {
        const char* in;
        bool rewritten;
        const char* out;
    };
    const Case cases[] = {
        {"SymbolID In ('A','B') Or SymbolID In ('B','C')", true, "SymbolID In ('A','B','C')"},
        {"SymbolID In ('A','A')", true, "SymbolID In ('A')"},
        {"SymbolID In ('A') Or Sector_ID = 5", false, nullptr},
        {"SymbolID In ('A') And SymbolID In ('B')", false, nullptr},
        {"SymbolID In ('A'", false, nullptr},
        {"symbolid In ('A')", false, nullptr},
        {"SymbolID = 'A'", false, nullptr},
        {"", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        std::string filter = c.in;
        EXPECT_EQ(MergeSymbolInFilters(filter), c.rewritten);
        EXPECT_EQ(filter, c.out ? c.out : c.in);
    }
}

// Symbols are compared with their case. The mark sits in an instance shared by the whole program,
// so it is taken off again before the test ends.
TEST(GridFilters, MarkedSymbols) {
    MarkedSymbols::Instance().Mark("ABC");
    EXPECT_TRUE(IsMarkedSymbol("ABC"));
    EXPECT_FALSE(IsMarkedSymbol("abc"));
    MarkedSymbols::Instance().Unmark("ABC");
    EXPECT_FALSE(IsMarkedSymbol("ABC"));
}

} // namespace
} // namespace olbem
