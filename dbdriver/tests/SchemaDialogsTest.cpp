// The dialogs' state in the core and the procedures that show them, through a scripted UI hook.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CopyTableCases.h"
#include "TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/SchemaDialogs.h"
#include "dbdriver/SchemaTable.h"

using namespace sorbix;

namespace {

// Column rows as "name:copyTo:checked:lookup" texts, for whole-list comparisons.
std::vector<std::string> Rows(const std::vector<CopyTableDlg::ColumnRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(r.name + ":" + r.copyTo + ":" + (r.checked ? "1" : "0") + ":" + r.lookup);
    return out;
}

// The arguments give the destination's columns and references; CopyFromMarkets supplies the source
// side, which opens as Id, Name, Market and Price. Row numbers count from zero, so 2 is Market or
// MARKET and 3 is Price, which has no destination of its name.
CopyTableDlg Orders() {
    return CopyFromMarkets("ID|NAME|MARKET|", "MARKET|Markets (Id)/Code/|");
}

} // namespace

// A position is a place in the dialog and a code names a kind of object. With 0 as second argument
// PositionCode gives the code at the position; with 1 it gives the code if that kind is checked,
// else -1. A position outside 0 to 10 gives 11 in both modes.
TEST(SelectionState, PositionsCodesAndDisabling) {
    Selection s;
    EXPECT_EQ(s.mask, "*");
    EXPECT_EQ(s.PositionCode(-1, 0), 11);
    EXPECT_EQ(s.PositionCode(11, 1), 11);
    const std::int32_t codes[] = {5, 3, 7, 8, 6, 0, 1, 2, 9, 4, 10};
    for (int p = 0; p < 11; ++p) {
        EXPECT_EQ(s.PositionCode(p, 0), codes[p]) << p;
        EXPECT_EQ(s.PositionCode(p, 1), -1) << p;
    }
    // `checks` is indexed by code but `disabled` by position: code 2 sits at position 7, so
    // setting checks[2] is what makes position 7 answer.
    s.checks[2] = 1; // Table, position 7
    EXPECT_EQ(s.PositionCode(7, 1), 2);
    s.DisablePosition(3);
    s.DisablePosition(-1);
    s.DisablePosition(11);
    EXPECT_EQ(s.disabled[3], 1);
    EXPECT_EQ(std::count(s.disabled.begin(), s.disabled.end(), 1), 1);
    SelState state;
    EXPECT_EQ(state.triggers + state.keys + state.checks, 3);
}

// Start pairs columns by name without regard to case. Price finds no partner, so it opens with an
// empty Copy To and unchecked; no lookup is chosen yet on either side.
TEST(CopyTableLogic, SameNamesInAnyCaseOpenMappedAndChecked) {
    CopyTableDlg d = Orders();
    d.Start();
    EXPECT_EQ(
        Rows(d.sourceRows),
        (std::vector<std::string>{"Id:ID:1:", "Name:NAME:1:", "Market:MARKET:1:", "Price::0:"}));
    EXPECT_EQ(Rows(d.destRows), (std::vector<std::string>{"ID::1:", "NAME::1:", "MARKET::1:"}));
    // A references text holds the table, its key column in parentheses, then the columns a lookup
    // may show, each closed by a slash. The two sides keep their own lists, so Name is on offer
    // for the source alone.
    EXPECT_EQ(d.sourceRows[2].references, "Markets (Id)/Code/Name/");
    EXPECT_EQ(d.destRows[2].references, "Markets (Id)/Code/");
    ASSERT_EQ(d.sourceKeyRows.size(), 2u);
    EXPECT_EQ(d.sourceKeyRows[1].columns, "Code");
    EXPECT_EQ(d.sourceKeyRows[1].kind, "Unique");
}

TEST(CopyTableLogic, ChecksStayConsistent) {
    CopyTableDlg d = Orders();
    d.Start();
    d.SetDestChecked(1, false); // unchecking NAME unchecks Name and clears its Copy To
    EXPECT_EQ(Rows(d.sourceRows)[1], "Name::0:");
    EXPECT_FALSE(d.destRows[1].checked);

    d.SetSourceChecked(3, true); // Price has no Copy To: it cannot stay checked
    EXPECT_EQ(Rows(d.sourceRows)[3], "Price::0:");
    // The result depends on the uncheck above: it emptied Name's Copy To, and checking NAME again
    // does not bring the mapping back.
    d.SetDestChecked(1, true); // NAME has no source: it cannot stay checked
    EXPECT_FALSE(d.destRows[1].checked);

    d.SetSourceChecked(0, false); // unchecking Id clears its mapping and unchecks ID
    EXPECT_EQ(Rows(d.sourceRows)[0], "Id::0:");
    EXPECT_FALSE(d.destRows[0].checked);
}

TEST(CopyTableLogic, MapButtonMovesTheMapping) {
    CopyTableDlg d = Orders();
    d.Start();
    // The first argument is the destination row and the second the source row. A destination takes
    // one source at a time, so giving ID to Price empties and unchecks Id, while ID itself stays
    // checked.
    d.MapSelected(0, 3); // "<---": Price now copies to ID, Id loses it
    EXPECT_EQ(
        Rows(d.sourceRows),
        (std::vector<std::string>{"Id::0:", "Name:NAME:1:", "Market:MARKET:1:", "Price:ID:1:"}));
    EXPECT_TRUE(d.destRows[0].checked);
    d.MapSelected(-1, 0); // nothing selected: nothing happens
    EXPECT_EQ(Rows(d.sourceRows)[0], "Id::0:");
}

// The lookup opens empty and steps through the referenced columns, then back to empty. Market has
// two, Code and Name, so the cycle has three states and the fourth call is at Code again.
TEST(CopyTableLogic, LookupsCycleThroughTheOptions) {
    CopyTableDlg d = Orders();
    d.Start();
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        d.CycleLookup(d.sourceRows, 2);
        seen.push_back(d.sourceRows[2].lookup);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Code", "Name", "", "Code"}));
    d.CycleLookup(d.sourceRows, 0); // no references: nothing to cycle
    EXPECT_EQ(d.sourceRows[0].lookup, "");

    CopyTableDlg one;
    one.sourceColumns = "Sym|";
    one.sourceReferences = "Sym|Symbols (Id)/S/Name/|";
    one.Start();
    one.CycleLookup(one.sourceRows, 0);
    EXPECT_EQ(one.sourceRows[0].lookup, "S"); // a one-letter first lookup
}

// A source lookup replaces the key by the shown column in the select list; a destination lookup
// makes a subquery that turns the shown value, put in at %s, back into the key. The names key and
// order come out in brackets.
TEST(CopyTableLogic, OkBuildsTheSelectListAndQuotedLookups) {
    CopyTableDlg d = AccessCopy("Id|Name|order|", "order|Orders (key)/Code/|", "Id|Name|order|",
                                "order|Orders (key)/Code/|");
    TextMap map;
    // Ok writes the destination lookups through this pointer. They are keyed by place among the
    // checked columns, not by row: order is row 2, but with Name unchecked it is the second column
    // left, so its key is "1".
    d.lookupMap = &map;
    d.Start();
    d.SetSourceChecked(1, false); // rows 1 and 3 stay checked
    d.CycleLookup(d.sourceRows, 2);
    d.CycleLookup(d.destRows, 2);
    d.Ok();
    EXPECT_EQ(d.selectList, "Id,(Select Code From Orders Where [key] = [order] ) as [order]");
    EXPECT_EQ(d.destinationColumns, "Id,[order]");
    EXPECT_EQ(map, (TextMap{{"1", "(Select [key] From Orders Where Code = %s)"}}));
}

// The referenced table is the text before the key's list, blanks and all.
TEST(CopyTableLogic, LookupsNameTheWholeReferencedTable) {
    // In "Look Up (Key Col)/Full Name/" the table is Look Up, the key Key Col and the first lookup
    // Full Name. Names with blanks get brackets, and the double blank in "A  B" must survive, or
    // the query would name another table.
    const struct {
        const char* references;
        const char* select;
        const char* subquery;
    } cases[] = {
        {"Look Up (Code)/Title/", "(Select Title From [Look Up] Where Code = Ref ) as Ref",
         "(Select Code From [Look Up] Where Title = %s)"},
        {"Look Up (Key Col)/Full Name/",
         "(Select [Full Name] From [Look Up] Where [Key Col] = Ref ) as Ref",
         "(Select [Key Col] From [Look Up] Where [Full Name] = %s)"},
        {"A  B (Id)/Code/", "(Select Code From [A  B] Where Id = Ref ) as Ref",
         "(Select Id From [A  B] Where Code = %s)"},
        {"Plain (Id)/Code/", "(Select Code From Plain Where Id = Ref ) as Ref",
         "(Select Id From Plain Where Code = %s)"},
    };
    for (const auto& c : cases) {
        const std::string references = std::string("Ref|") + c.references + "|";
        CopyTableDlg d = AccessCopy("Ref|", references, "Ref|", references);
        TextMap map;
        d.lookupMap = &map;
        d.Start();
        d.CycleLookup(d.sourceRows, 0);
        d.CycleLookup(d.destRows, 0);
        d.Ok();
        EXPECT_EQ(d.selectList, c.select) << c.references;
        // The single column gives the key "0". If Ok stored nothing, operator[] adds an empty
        // text, so the case fails by comparison and the loop goes on.
        EXPECT_EQ(map["0"], c.subquery) << c.references;
    }
}

namespace {

// A UI hook with preset answers; `onSelection` may act as a handler would meanwhile.
struct ScriptedUi : SchemaUi {
    // The dialog methods all return this value; the tests use 1 for OK and 0 for Cancel.
    std::int32_t answer = 1;
    int shown = 0, pumped = 0;
    std::function<void(Selection&)> onSelection;
    std::function<void(CopyTableDlg&)> onCopy;
    std::vector<std::string> errors;
    std::int32_t ShowSelection(Selection& s) override {
        ++shown;
        // Calling an empty std::function throws, so a test that sets no handler depends on this
        // check.
        if (onSelection)
            onSelection(s);
        return answer;
    }
    std::int32_t ShowSelState(SelState&) override {
        ++shown;
        return answer;
    }
    std::int32_t RunCopyTable(CopyTableDlg& d) override {
        ++shown;
        if (onCopy)
            onCopy(d);
        return answer;
    }
    void ReportError(const std::string& text) override { errors.push_back(text); }
    void PumpMessages() override { ++pumped; }
};

// Declare it after the ScriptedUi: it is then destroyed first and takes the hook back before the
// object it points to is gone, also when an ASSERT leaves the test early.
struct Registered {
    explicit Registered(SchemaUi* ui) { SorbixSetSchemaUi(ui); }
    ~Registered() { SorbixSetSchemaUi(nullptr); }
};

class SchemaProcedures : public ::testing::Test {
protected:
    void SetUp() override {
        file.CreateOrders();
        ASSERT_EQ(NewDB(&db, DbAccess), 1);
        Init(db, file.Path(), "", "");
        ASSERT_EQ(Open(db), 1);
    }
    // TearDown runs before the fixture's members are destroyed, so the database is deleted while
    // `file` still exists.
    void TearDown() override { Delete(db); }
    TestDatabase file;
    DriverHandle db = 0;
};

} // namespace

TEST_F(SchemaProcedures, DialogFetchKeepsItsSelectionAndAnswersCancel) {
    ScriptedUi ui;
    Registered hook(&ui);
    ObjectList list;
    int32_t count = 9;
    Selection* seen = nullptr;
    ui.onSelection = [&](Selection& s) {
        seen = &s;
        s.checks[2] = 1;
    };
    ui.answer = 0;
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0, nullptr), 0);
    // The local database answers the questions of indexes, procedures, tables, views and
    // triggers only.
    ASSERT_NE(seen, nullptr);
    // Eleven positions less the five answered kinds leaves six. Reading through `seen` here needs
    // the Selection to outlive the Fetch that showed it.
    EXPECT_EQ(std::count(seen->disabled.begin(), seen->disabled.end(), 1), 6);
    for (std::size_t p = 0; p < Selection::kPositionCodes.size(); ++p) {
        const std::int32_t code = Selection::kPositionCodes[p];
        const bool answered = code == CodeIndex || code == CodeProcedure || code == CodeTable ||
                              code == CodeView || code == CodeTrigger;
        EXPECT_EQ(seen->disabled[p], answered ? 0 : 1) << code;
    }
    ui.answer = 1;
    Selection* first = seen;
    // The mark was set during a call that ended in Cancel, so cancelling does not undo changes to
    // the kept Selection.
    ui.onSelection = [&](Selection& s) {
        seen = &s;
        EXPECT_EQ(s.checks[2], 1); // kept from the last call
    };
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0, nullptr), 1);
    EXPECT_EQ(seen, first);
    EXPECT_EQ(count, 0);
    DeleteAllObjects(list); // the tables read are the caller's
}

TEST_F(SchemaProcedures, DeletingTheDatabaseDuringItsFetchIsSafe) {
    ScriptedUi ui;
    Registered hook(&ui);
    ObjectList list;
    int32_t count = 0;
    // The handler runs inside Fetch, so the handle is deleted while that call is still under way.
    // Fetch must nevertheless finish with 1, and a second Delete of the same handle answers 0.
    ui.onSelection = [&](Selection&) { EXPECT_EQ(Delete(db), 1); };
    EXPECT_EQ(Fetch(db, list, &count, nullptr, 0, nullptr), 1);
    EXPECT_EQ(IsOpen(db), 0); // the handle went at once
    EXPECT_EQ(Delete(db), 0);
    ASSERT_EQ(NewDB(&db, DbAccess), 1); // for TearDown
}

TEST_F(SchemaProcedures, StateNeedsTablesAndTheCompanion) {
    ScriptedUi ui;
    Registered hook(&ui);
    FactTable orders("Orders", {"Id"});
    OOBJ view;
    view.SetObjectType(std::int32_t{DbAccess} | CodeView);
    ObjectList objects{&orders, &view}, result;
    EXPECT_EQ(MakeState(db, objects, result, 0), 1);
    // The last argument picks objects by their mark. Neither object is marked, so the answer is 0
    // although the hook would still say OK.
    EXPECT_EQ(MakeState(db, objects, result, 1), 0); // nothing marked
    ui.answer = 0;
    EXPECT_EQ(MakeState(db, objects, result, 0), 0);
    EXPECT_TRUE(result.empty());
}

TEST_F(SchemaProcedures, CopyTableFillsTheTransferOnlyOnOk) {
    ScriptedUi ui;
    Registered hook(&ui);
    FactTable source("Src", {"Id", "Name"}), dest("Dst", {"ID", "NAME"});
    XFer transfer = AccessTransfer(source, dest, file.Path());
    ui.onCopy = [](CopyTableDlg& d) {
        EXPECT_EQ(d.sourceKeys, "Id|Primary|");
        EXPECT_EQ(d.destColumns, "ID|NAME|");
        EXPECT_EQ(d.sourceName, "Src");
    };
    // Cancel has to come first: the transfer still holds "before", which shows that nothing was
    // written. After an OK that text would be gone.
    ui.answer = 0;
    EXPECT_EQ(CopyTable(db, "", &transfer), 0);
    EXPECT_EQ(transfer.selectList, "before");
    EXPECT_EQ(transfer.destinationColumns, "");
    ui.answer = 1;
    EXPECT_EQ(CopyTable(db, "", &transfer), 1);
    EXPECT_EQ(transfer.selectList, "Id,[Name]");
    EXPECT_EQ(transfer.destinationColumns, "ID,[NAME]");
    EXPECT_TRUE(transfer.lookups.empty());
}
