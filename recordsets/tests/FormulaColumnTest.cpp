/*
 * Checks computed columns of a record set: a text made of an expression, a space and a name goes
 * in through AddColumn(-1, ...), a record is inserted or updated with number=value; pairs, and the
 * computed cell is read back by its ordinal. Field numbers start at 1 and ordinals at 0, and the
 * two drift further apart when a computed column is added between plain ones. Expected ordinals
 * therefore depend on the order in which a test adds its columns.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recordsets/queries/FormulaColumn.h"
#include "recordsets/records/WRset.h"
#include "recordsets/tests/RecordsTestSupport.h"

namespace kelmora {
namespace {

// Copies the dirty list inside the callback, so a test can look at it after Update has returned.
// Events other than WatchUpdate leave the last copy alone.
struct Snapshot {
    std::vector<int> dirty;
    static int Callback(long, unsigned long event, void* context, void*, void* item, void*) {
        if (event == WatchUpdate)
            static_cast<Snapshot*>(context)->dirty = static_cast<WRecord*>(item)->GetDirtyList();
        return 0;
    }
};

TEST(FormulaColumns, CalcColumnFollowsItsSources) {
    WRset s;
    kelmora::testing::AddColumns(s, {{"Last", 1}, {"Volume", 1}, {"Other", 0}});
    ASSERT_EQ(s.AddColumn(-1, "Last*Volume Value", 1), 3);
    Snapshot snap;
    s.Watch(1, &Snapshot::Callback, &snap);
    WRecord* r = s.Insert("A", "1=2;2=3;");
    r->ResetUpdates();
    EXPECT_EQ(r->GetData(3), "6.00");
    // Other is no source of the formula, so ordinal 3 must stay out of the dirty list.
    s.Update("A", "3=x;");
    EXPECT_EQ(snap.dirty, (std::vector<int>{2}));
    // Last goes from 2 to 4 while Volume stays 3, giving 4*3 = 12.00, and a single update reports
    // both the source and the computed column.
    s.Update("A", "1=4;");
    EXPECT_EQ(r->GetData(3), "12.00");
    EXPECT_EQ(snap.dirty, (std::vector<int>{0, 3}));
}

// Expressions with an operator come out with two decimals, as (5+1)*2 gives 12.00, while a lone
// function call keeps its own text, as Upper of 5 gives 5. Division by zero yields 0.00, and a
// leading minus alone does not make an expression.
TEST(FormulaColumns, GrammarChoiceAndResults) {
    struct Case {
        const char* column;
        const char* insert;
        const char* value;
    } cases[] = {
        {"Upper(Name) UName", "1=abc;", "ABC"},
        {"Last/Zero Q", "2=5;3=0;", "0.00"},
        {"(Last+Zero)*2 D", "2=5;3=1;", "12.00"},
        {"[Last]*2 B", "2=5;", "10.00"},
        {"Upper(Last) U", "2=5;", "5"},
        {"Last Plain", "2=5;", ""}, // no operator: no expression, empty on insert
        {"-Last Neg", "2=5;", ""},
    };
    for (const Case& c : cases) {
        WRset s;
        kelmora::testing::AddColumns(s, {{"Name", 0}, {"Last", 1}, {"Zero", 1}});
        const int ordinal = s.AddColumn(-1, c.column, 1);
        ASSERT_EQ(ordinal, 3) << c.column;
        WRecord* r = s.Insert("A", c.insert);
        EXPECT_EQ(r->GetData(ordinal), c.value) << c.column;
    }
}

TEST(FormulaColumns, SemicolonInResultArrivesWhole) {
    WRset s;
    s.AddColumn(1, "Name", 0);
    ASSERT_EQ(s.AddColumn(-1, "Upper(Name) U", 0), 1);
    // A semicolon ends a field in this text, so ^ stands for one inside a value.
    WRecord* r = s.Insert("A", "1=a^b;");
    EXPECT_EQ(r->GetData(0), "a;b");
    EXPECT_EQ(r->GetData(1), "A;B");
}

TEST(FormulaColumns, RefusedTextsAdvanceTheCodeCounter) {
    WRset s;
    s.AddColumn(1, "Last", 1);
    // The counter is static, so the test compares a difference, read after Last is added to keep
    // that column out of it.
    const std::int32_t before = WRset::Codes();
    // Neither text carries a name: the first has no space after the expression, the second nothing
    // after the space.
    EXPECT_EQ(s.AddColumn(-1, "Last*2", 1), -1);
    EXPECT_EQ(s.AddColumn(-1, "Last*2 ", 1), -1);
    EXPECT_EQ(WRset::Codes(), before + 2);
}

TEST(FormulaColumns, SourcesComeFromTheTreeEvenWhenEvaluationStops) {
    // An evaluation of Mid would stop at its first argument; the walk still sees both names.
    FormulaColumn column;
    WRset s;
    kelmora::testing::AddColumns(s, {{"Name", 0}, {"Start", 1}});
    ASSERT_EQ(column.Init(2, "Mid(Name,Start)", &s), 1);
    std::vector<int> sources = column.GetSources();
    std::sort(sources.begin(), sources.end());
    EXPECT_EQ(sources, (std::vector<int>{0, 1}));
}

TEST(FormulaColumns, ChainedColumnsRecomputeInOnePass) {
    WRset s;
    s.AddColumn(1, "Last", 1);
    ASSERT_EQ(s.AddColumn(-1, "Last*2 Dbl", 1), 1);
    ASSERT_EQ(s.AddColumn(-1, "Dbl+1 Inc", 1), 2);
    WRecord* r = s.Insert("A", "1=3;");
    EXPECT_EQ(r->GetData(2), "7.00");
    // Inc reads Dbl, itself computed, so Dbl must reach 8.00 first; its old 6.00 would leave Inc
    // at 7.00.
    s.Update("A", "1=4;");
    EXPECT_EQ(r->GetData(1), "8.00");
    EXPECT_EQ(r->GetData(2), "9.00");
}

TEST(FormulaColumns, NamesFindColumnsAddedAfterTheFormula) {
    // The formula comes first; the column it names is added to the set afterwards, and a
    // later column may take over a name.
    struct Case {
        const char* column;
        const char* later;
        const char* insert;
        const char* value;
    } cases[] = {
        {"Last+Later X", "Later", "1=1;2=5;", "6.00"},
        {"Max(Last, Later) X", "Later", "1=1;2=5;", "5"},
        {"Last*2 X", "Last", "1=1;2=5;", "10.00"},
        {"Min(Last, 9) X", "Last", "1=1;2=5;", "5"},
    };
    // Where the later column takes over the name Last, Last*2 reads the newer value, 5*2 = 10.00,
    // and not 1*2 = 2.00.
    for (const Case& c : cases) {
        WRset s;
        s.AddColumn(1, "Last", 1);
        ASSERT_EQ(s.AddColumn(-1, c.column, 1), 1) << c.column;
        s.AddColumn(2, c.later, 1);
        WRecord* r = s.Insert("A", c.insert);
        EXPECT_EQ(r->GetData(1), c.value) << c.column;
    }
}

TEST(FormulaColumns, NestedCallsAndFailedArgumentsOverManyUpdates) {
    WRset s;
    kelmora::testing::AddColumns(s, {{"A", 1}, {"B", 1}, {"Name", 0}});
    ASSERT_EQ(s.AddColumn(-1, "Max(Min(A, B), Min(B, 3)) M", 1), 3);
    ASSERT_EQ(s.AddColumn(-1, "Max(Upper(Name)*1, A) N", 1), 4);
    WRecord* r = s.Insert("K", "1=1;2=2;3=7;");
    EXPECT_EQ(r->GetData(3), "2");
    EXPECT_EQ(r->GetData(4), "7");
    for (int i = 0; i < 40; ++i) {
        // A name that is no number fails the second column's evaluation midway through.
        s.Update("K", i % 2 ? "3=x;" : "3=4;");
        // At insert the second inner Min won, 2 over 1. Here the first one decides: i = 0 gives
        // min(10, 40) = 10 against 3, and at i = 38 both give 2. As a is at least 10, it beats the
        // name's 4 in the other column.
        const int a = 10 + i, b = 40 - i;
        s.Update("K", "1=" + std::to_string(a) + ";2=" + std::to_string(b) + ";");
        EXPECT_EQ(r->GetData(3), std::to_string(std::max(std::min(a, b), std::min(b, 3))));
        // On odd rounds the cell must be empty, not hold the number of the round before, and the
        // next even round must compute again.
        EXPECT_EQ(r->GetData(4), i % 2 ? "" : std::to_string(10 + i));
    }
}

} // namespace
} // namespace kelmora
