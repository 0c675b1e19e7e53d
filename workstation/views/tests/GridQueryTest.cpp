/*
 * Checks the SQL text that BuildSqlText makes from a view definition, comparing it to the last
 * blank. View supplies a definition with a table, columns and a filter, and the tests set the
 * remaining parts on it. List references in the filter are resolved through a SymbolLists, first
 * one held in memory and at the end the one that reads registered market tables. The status of the
 * result separates a finished text from one that has to wait for the lists and from a refused one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recordsets/database/MemTable.h"
#include "workstation/views/GridQuery.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

// Lists held in memory: Banks (id 3) = A, B; Empty (id 4) has none; two lists named Twin.
class FakeLists : public SymbolLists {
public:
    // Switched off by a test to see a filter with a reference wait.
    bool loaded = true;
    bool Loaded() const override { return loaded; }
    std::vector<List> Lists() const override {
        // Two lists share a name so that a reference by name is ambiguous, and one name holds a
        // quote.
        return {{3, "Banks"}, {4, "Empty"}, {5, "Twin"}, {6, "Twin"}, {7, "O'Brien"}};
    }
    std::vector<std::string> Members(int id) const override {
        if (id == 3)
            return {"A", "B"};
        // The middle member holds a quote and is expected to be dropped, leaving 'X','Z'.
        if (id == 7)
            return {"X", "Y'); drop", "Z"};
        // Covers the list without members, which expands to "in ()".
        return {};
    }
};

// Each field name serves as label and field alike, and the columns are numbered in the order
// given.
ViewDefinition View(std::vector<const char*> fields, std::string filter = "") {
    ViewDefinition v;
    v.table = "Mainl";
    v.filter = std::move(filter);
    for (const char* f : fields)
        v.columns.push_back(std::make_unique<ColumnDef>(static_cast<int>(v.columns.size()), f, f));
    return v;
}

TEST(GridQueryText, SelectParts) {
    struct Case {
        const char* name;
        std::vector<const char*> fields;
        int top, flags;
        const char* group;
        const char* order;
        std::string brackets;
        const char* text;
    };
    // The blanks are part of the expectation. Flag 0x04 puts SER after Top 20; 0x0C contains that
    // bit as well, yet only the PRICE expression appears. A field starting with '&' loses that
    // sign and gets no brackets.
    const Case cases[] = {
        {"two columns",
         {"Symbol", "&Close*2 AS Twice"},
         0,
         0,
         "",
         "",
         "[]",
         "Select  [Symbol] ,Close*2 AS Twice from [Mainl] "},
        {"top and serial",
         {"Symbol"},
         20,
         0x04,
         "",
         "",
         "[]",
         "Select Top 20 SER, [Symbol] from [Mainl] "},
        {"top and price wins",
         {"Symbol"},
         5,
         0x0C,
         "",
         "",
         "[]",
         "Select Top 5 int(100*PRICE), [Symbol] from [Mainl] "},
        {"top without prefix",
         {"Symbol"},
         1023,
         0,
         "",
         "",
         "[]",
         "Select Top 1023  [Symbol] from [Mainl] "},
        {"no columns", {}, 0, 0, "", "", "[]", "Select  from [Mainl] "},
        {"no quotes", {"Symbol", "Close"}, 0, 0, "", "", "", "Select  Symbol ,Close from [Mainl] "},
        {"group and order",
         {"Symbol"},
         0,
         0,
         "Sector",
         "Close DESC",
         "[]",
         "Select  [Symbol] from [Mainl]  Group by Sector Order by Close DESC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewDefinition v = View(c.fields);
        v.topCount = c.top;
        v.viewFlags = c.flags;
        v.groupBy = c.group;
        v.orderBy = c.order;
        // No filter here holds a reference, so no lists are passed.
        SqlBuild b = BuildSqlText(v, c.brackets, nullptr);
        EXPECT_EQ(b.status, SqlBuild::Built);
        EXPECT_EQ(b.text, c.text);
    }
}

TEST(GridQueryText, ListReferences) {
    struct Case {
        const char* filter;
        const char* where;
    };
    // References are expanded from left to right, by trimmed name or by id. In "@[3] Or @[Banks"
    // the first is replaced and the unclosed one stays, while an unknown name in front keeps even
    // a valid @[3] after it from being expanded.
    const Case cases[] = {
        {"@[ Banks ]", "SymbolID in ('A','B')"},
        {"@[3]", "SymbolID in ('A','B')"},
        {"Close > 1 And @[Banks] And Vol > 0", "Close > 1 And SymbolID in ('A','B') And Vol > 0"},
        {"@[Empty]", "SymbolID in ()"},
        {"@[Banks] Or @[3]", "SymbolID in ('A','B') Or SymbolID in ('A','B')"},
        // These end the expansion and stay, with what follows them.
        {"@[Nobody] Or @[3]", "@[Nobody] Or @[3]"},
        {"@[Twin]", "@[Twin]"},
        {"@[Banks", "@[Banks"},
        {"@[  ]", "@[  ]"},
        {"@[0]", "@[0]"},
        {"@[3] Or @[Banks", "SymbolID in ('A','B') Or @[Banks"},
        // A member holding a quote is left out; the list's name never enters the text.
        {"@[O'Brien]", "SymbolID in ('X','Z')"},
        {"@[x' or '1'='1]", "@[x' or '1'='1]"},
    };
    FakeLists lists;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        SqlBuild b = BuildSqlText(View({"Symbol"}, c.filter), "[]", &lists);
        EXPECT_EQ(b.status, SqlBuild::Built);
        EXPECT_EQ(b.text, std::string("Select  [Symbol] from [Mainl]  where ") + c.where);
    }
    // With the same lists not loaded, only the filter that refers to one has to wait.
    lists.loaded = false;
    EXPECT_EQ(BuildSqlText(View({"Symbol"}, "@[3]"), "[]", &lists).status, SqlBuild::WaitForLists);
    // Without a reference the lists are not needed.
    EXPECT_EQ(BuildSqlText(View({"Symbol"}, "Close > 1"), "[]", &lists).status, SqlBuild::Built);
}

TEST(GridQueryText, NamesThatLeaveTheirQuotesAreRefused) {
    // A bracket inside a name would end the quoting early: "Sym] from [Other" would become [Sym]
    // from [Other] and read another table. An opening bracket alone is refused too.
    const std::pair<const char*, const char*> cases[] = {
        {"Mainl", "Sym] from [Other"},
        {"Mainl] where 1=1 --", "Symbol"},
        {"Mainl", "[Symbol"},
    };
    for (auto [table, field] : cases) {
        SCOPED_TRACE(field);
        ViewDefinition v = View({field});
        // Replaces the table name that View has set.
        v.table = table;
        SqlBuild b = BuildSqlText(v, "[]", nullptr);
        EXPECT_EQ(b.status, SqlBuild::Refused);
        // A refused build leaves no partial text that a caller could run.
        EXPECT_TRUE(b.text.empty());
    }
    // A computed column is an expression by design.
    EXPECT_EQ(BuildSqlText(View({"&Close*2"}), "[]", nullptr).status, SqlBuild::Built);
}

TEST(GridQueryLists, ReadFromTheMarketTables) {
    // The tables are never handed to MarketSymbolLists; it reaches them because they are
    // registered.
    kelmora::MemTable lists;
    test::AddColumns(lists, "WsList", {{"ID", 1}, {"Name_Eng", 0}, {"Name_Arab", 0}});
    lists.Register();
    kelmora::MemTable defs;
    test::AddColumns(defs, "WsListDef", {{"ID", 1}, {"List_id", 1}, {"isin", 0}});
    defs.Register();
    MarketSymbolLists market;
    // Registered but empty tables do not count as loaded.
    EXPECT_FALSE(market.Loaded());
    // The number before '=' is the column's position in AddColumns, so this row has ID 1 and
    // Name_Eng Banks.
    lists.WriteRec("1", "0=1;1=Banks;2=x;");
    lists.WriteRec("2", "0=2;1=Mills;2=y;");
    defs.WriteRec("1", "0=1;1=1;2=A;");
    defs.WriteRec("2", "0=2;1=2;2=M;");
    // List 1 owns definition rows 1 and 3, with a row of list 2 between them; the members still
    // come out as 'A','B'.
    defs.WriteRec("3", "0=3;1=1;2=B;");
    EXPECT_TRUE(market.Loaded());
    SqlBuild b = BuildSqlText(View({"Symbol"}, "@[Banks] Or @[2]"), "[]", &market);
    EXPECT_EQ(b.text, "Select  [Symbol] from [Mainl]  where SymbolID in ('A','B') Or "
                      "SymbolID in ('M')");
}

} // namespace
} // namespace olbem
