/*
 * Checks WRset from the outside: small sets are filled with "code=value;" updates, and the texts
 * built from them are compared character by character. Insert and Update mark changed columns in a
 * record's dirty list, which GetUpdateStr and GetSqlUpdate turn into text. GetUpdateStr with all =
 * 0 uses the marks up, while GetSqlUpdate leaves them. Tests that need the marks call
 * SetAutoReset(0) first, because automatic clearing would empty the list. A set serving lookups is
 * registered by name before the lookup column is added, and unregistered at the end.
 */
#include "recordsets/records/UpdateString.h"
#include "recordsets/records/WRset.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "recordsets/tests/RecordsTestSupport.h"

using namespace kelmora;

namespace {

// Symbol (code 1, text), Last (code 2, numeric), Note (code 7, text).
struct Quotes : WRset {
    Quotes() {
        AddColumn(1, "SYMBOL", 0);
        AddColumn(2, "Last", 1);
        AddColumn(7, "Note", 0);
    }
};

// Every (key, update) of one walk, keyed by record so the order of the walk does not matter.
std::map<std::string, std::vector<std::string>> WalkAll(WRset& s, int all) {
    std::map<std::string, std::vector<std::string>> out;
    Position pos = 0;
    std::string update, key;
    // pos carries the place between calls, starting at 0 and back at 0 when the walk ends. The cap
    // stops a walk that would not end by itself.
    for (int guard = 0; guard < 1000 && s.GetUpdateStr(update, key, all, pos); ++guard)
        out[key].push_back(update);
    EXPECT_EQ(pos, 0);
    return out;
}

} // namespace

TEST(WRsetUpdateStrings, ChangedRowsOnlyOnceThenNothing) {
    Quotes s;
    s.Insert("A", "1=A;2=1;");
    s.Insert("B", "1=B;2=2;");
    s.Insert("C", "1=C;2=3;");
    EXPECT_TRUE(WalkAll(s, 0).empty()); // auto reset: cleared after event 3
    s.Update("B", "2=5;");              // and after event 5
    EXPECT_TRUE(WalkAll(s, 0).empty());

    s.SetAutoReset(0);
    s.Update("B", "7=x^y;2=6;");
    auto w = WalkAll(s, 0);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w["B"], (std::vector<std::string>{"7=x^y;2=6;"}));
    s.Update("B", "7=x^y;2=6;"); // unchanged: nothing listed
    EXPECT_TRUE(WalkAll(s, 0).empty());
    // The dirty list holds columns, not values, so both entries for code 7 print its final value:
    // 7=1 then 7=2 comes out as 7=2 twice.
    s.Update("B", "7=1;2=7;7=2;");
    w = WalkAll(s, 0);
    EXPECT_EQ(w["B"], (std::vector<std::string>{"7=2;2=7;7=2;"})); // in order, repeats kept
    EXPECT_TRUE(WalkAll(s, 0).empty());
    Position pos = 0;
    std::string update = "stale", key;
    EXPECT_EQ(WRset().GetUpdateStr(update, key, 0, pos), 0);
    EXPECT_EQ(update, "");
}

TEST(WRsetUpdateStrings, AllColumnsWithLookupsUnderTheirOrdinal) {
    WRset names;
    kelmora::testing::RegisterSet(names, "TxtNames", {{"Id", 0}, {"Name", 0}},
                                  {{"S1", "1=S1;2=First;Co;"}});

    Quotes s;
    s.AddLookupColumn("SymName", "TxtNames.Name", "Symbol");
    s.SetAutoReset(0);
    s.Insert("S1", "1=S1;7=a^b;");
    auto w = WalkAll(s, 1);
    ASSERT_EQ(w.size(), 1u);
    // Last was not set but is still listed, as "2=;". The lookup column has no code of its own and
    // goes under its zero-based ordinal, 3, after the three plain columns.
    EXPECT_EQ(w["S1"], (std::vector<std::string>{"1=S1;2=;7=a^b;3=First;"}));
    EXPECT_EQ(s.GetRecord("S1")->GetDirtyList(),
              (std::vector<int>{0, 3, 2})); // all = 1 resets nothing
    WRset::Unregister("TxtNames");
}

TEST(WRsetUpdateStrings, WalkSurvivesDeletesAndInserts) {
    Quotes s;
    for (int i = 0; i < 20; ++i)
        s.Insert("K" + std::to_string(i), "2=1;");
    Position pos = 0;
    std::string update, key;
    std::set<std::string> seen;
    int steps = 0;
    // all = 1 lists rows whether or not they carry marks, so automatic clearing does not matter
    // here.
    while (s.GetUpdateStr(update, key, 1, pos) && steps < 200) {
        seen.insert(key);
        if (++steps == 5) {
            for (int i = 0; i < 20; i += 2)
                s.Delete("K" + std::to_string(i));
            s.Insert("New", "2=2;");
        }
    }
    EXPECT_LT(steps, 200);
    // Deleting the even keys leaves ten odd ones, so a walk that reaches the survivors sees at
    // least 10 keys.
    EXPECT_GE(seen.size(), 10u);
}

TEST(WRsetTags, BothForms) {
    WRset names;
    kelmora::testing::RegisterSet(names, "TagNames", {{"Name", 0}});
    Quotes s;
    s.AddColumn(8, "When", 2);
    s.AddLookupColumn("SymName", "TagNames.Name", "1");
    struct Case {
        const char* in;
        const char* out;
    };
    // Tags are appended to the text passed in. Only the exact spelling "AllTags:" is replaced and
    // adds lookup columns, here under ordinal 4; "alltags:" is kept as ordinary text.
    const Case cases[] = {
        {"", "1=SYMBOL|C;2=Last|N;7=Note|C;8=When|C;"},
        {"3=X|C;", "3=X|C;1=SYMBOL|C;2=Last|N;7=Note|C;8=When|C;"},
        {"AllTags:", "1=SYMBOL|C;2=Last|N;7=Note|C;8=When|C;4=SymName|C;"},
        {"alltags:", "alltags:1=SYMBOL|C;2=Last|N;7=Note|C;8=When|C;"},
    };
    for (const auto& c : cases) {
        std::string text = c.in;
        EXPECT_EQ(s.GetTags(text), 1);
        EXPECT_EQ(text, c.out) << c.in;
    }
    WRset::Unregister("TagNames");
}

TEST(WRsetTags, ColumnList) {
    WRset s;
    kelmora::testing::AddColumns(s, {{"SYMBOL", 0}, {"LAST", 1}, {"bidQty", 1}});
    std::string text = "old";
    EXPECT_EQ(s.GetColumnList(text), 3);
    EXPECT_EQ(text, "Symbol;Last;Bidqty;");
    WRset empty;
    EXPECT_EQ(empty.GetColumnList(text), 0);
    EXPECT_EQ(text, "");
}

TEST(WRsetUpdateReference, SetUpdateRefAndTheReferenceText) {
    struct Step {
        std::uint32_t value;
        std::uint32_t after;
    };
    // The steps share one set, so their order matters. A lower value is ignored (400 after 500
    // stays 500), and 0xFFFFFFFF resets to 0. 0x80000000 is accepted after 600 because the
    // comparison is unsigned.
    const Step steps[] = {{500, 500}, {0xFFFFFFFFu, 0}, {500, 500},
                          {400, 500}, {600, 600},       {0x80000000u, 0x80000000u}};
    WRset s;
    for (const auto& st : steps) {
        s.SetUpdateRef(st.value);
        EXPECT_EQ(s.GetUpdateRef(), st.after) << st.value;
    }

    WRset t;
    t.AddColumn(1, "Id", 0);
    std::string text = "1=5;";
    t.SetTableType(3);
    EXPECT_EQ(t.GetURefStr(text), 0); // no reference column yet
    t.AddColumn(2, "Update_Number", 1);
    t.SetTableType(0);
    EXPECT_EQ(t.GetURefStr(text), 0);
    EXPECT_EQ(text, "1=5;");
    t.SetTableType(3);
    t.Insert("A", "2=1045;");
    EXPECT_EQ(t.GetURefStr(text), 1);
    // The pair is appended under 3, the table type, not under the column's code 2 or its ordinal
    // 1.
    EXPECT_EQ(text, "1=5;3=1045;");
    t.SetUpdateRef(0x80000000u); // printed as a 32-bit long
    text.clear();
    t.GetURefStr(text);
    EXPECT_EQ(text, "3=-2147483648;");
    WRset u;
    u.AddColumn(1, "Seq", 1);
    // The argument is an ordinal: 0 picks Seq, whose code is 1.
    u.SetUpdateRefFno(0);
    EXPECT_EQ(u.GetUpdateRefFno(), 0);
    u.Insert("x", "1=9;");
    EXPECT_EQ(u.GetUpdateRef(), 9u);
}

TEST(WRsetSql, ColumnsValuesAndAssignments) {
    WRset s;
    kelmora::testing::AddColumns(s, {{"SymbolID", 0}, {"Last", 1}, {"Name", 0}, {"Empty", 0}});
    s.AddLookupColumn("Looked", "Nowhere.X", "SymbolID");
    WRecord* r = s.Insert("K", "1=S1;2=10.5 ;3=O'Neil;4=   ;");

    std::string cols = "x", vals = "y";
    s.GetSqlData(r, cols, vals, nullptr);
    // The blank column and the lookup column are left out, and the old contents of both strings
    // are replaced.
    EXPECT_EQ(cols, "SymbolID,Last,Name");
    EXPECT_EQ(vals, "'S1',10.5,'O''Neil'");
    // Map keys are in upper case. With a map, names it does not hold come out in upper case too,
    // so Last becomes LAST.
    WRset::NameMap names = {{"SYMBOLID", "Isin"}};
    s.GetSqlData(r, cols, vals, &names);
    EXPECT_EQ(cols, "Isin,LAST,NAME");

    r->ResetUpdates();
    s.SetAutoReset(0);
    s.Update("K", "3=it's;4=;2=11;");
    std::string key, set = "stale";
    EXPECT_EQ(s.GetSqlUpdate(r, key, set, &names), 1);
    EXPECT_EQ(key, "K");
    // Assignments follow the order of the update. Column 4 is marked but now empty, so it is
    // skipped here though it still counts among the three dirty entries.
    EXPECT_EQ(set, "NAME='it''s',LAST=11");
    EXPECT_EQ(r->GetDirtyList().size(), 3u); // not cleared
}

TEST(WRsetSql, NumericTextGoesBareOnlyWhenItIsANumber) {
    struct Case {
        const char* value;
        const char* sql;
    };
    const Case cases[] = {
        {"12", "12"},
        {"-12.5", "-12.5"},
        {"+.5", "+.5"},
        {"1e5", "1e5"},
        {"2.5E-3", "2.5E-3"},
        {" 7", "7"},
        {"1.", "'1.'"},
        {".", "'.'"},
        {"1e", "'1e'"},
        {"abc", "'abc'"},
        {"1;DROP TABLE T", "'1;DROP TABLE T'"},
        {"1 OR 1=1", "'1 OR 1=1'"},
        {"0x10", "'0x10'"},
        {"1'2", "'1''2'"},
        {"inf", "'inf'"},
        {"--1", "'--1'"},
    };
    for (const auto& c : cases) {
        WRset s;
        s.AddColumn(2, "Last", 1);
        std::string update;
        // AppendPair builds the pair because a raw ';' in a value would end it early.
        UpdateString::AppendPair(update, 2, c.value);
        WRecord* r = s.Insert("K", update);
        std::string cols, vals;
        s.GetSqlData(r, cols, vals, nullptr);
        EXPECT_EQ(vals, c.sql) << c.value;
    }
}
