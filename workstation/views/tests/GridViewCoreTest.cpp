// The grid view's windowless half over a registered market table: the query it opens and
// how its cells are coloured.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "recordsets/database/MemTable.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {

// Also used by the window's test.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags) {
    ViewDefinition v;
    v.table = table;
    // The record set names a selected column by its text, quotes included.
    v.orderBy = "[SymbolID]";
    v.viewFlags = flags;
    struct Col {
        const char* label;
        const char* field;
        int type;
        const char* format;
    };
    const Col cols[] = {{"Symbol|الرمز", "SymbolID", ColumnDef::Text, ""},
                        {"Close|الإغلاق", "Close", ColumnDef::Double, ",%.0lf"},
                        {"Name|الاسم", "Name", ColumnDef::Text, ""}};
    for (const Col& c : cols) {
        auto def =
            std::make_unique<ColumnDef>(static_cast<int>(v.columns.size()), c.label, c.field);
        def->m_type = c.type;
        def->m_format = c.format;
        def->m_width = 90;
        v.columns.push_back(std::move(def));
    }
    v.listState.columns = 3;
    return SaveViewFile(v);
}

namespace {

struct FakePort : GridListPort {
    std::vector<std::map<int, std::string>> rows;
    int refreshes = 0;
    std::vector<std::pair<int, int>> writes; // (row, column) of every cell write
    void SetCellText(int row, int column, const std::string& text) override {
        writes.emplace_back(row, column);
        rows.at(static_cast<std::size_t>(row))[column] = text;
    }
    void InsertRow(int row, const std::string& first) override {
        rows.insert(rows.begin() + row, {{0, first}});
    }
    void AppendRow() override { rows.push_back({{0, "?"}}); }
    void DeleteRow(int row) override { rows.erase(rows.begin() + row); }
    int RowCount() const override { return static_cast<int>(rows.size()); }
    void RedrawRows(int, int) override {}
    void RedrawAll() override {}
    void PostRefresh() override { ++refreshes; }
};

struct Market {
    Market(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}});
        t.Register();
        for (const char* k : {"A", "B"})
            test::WriteRow(t, {k, "1200", std::string("Bank ") + k});
    }
    kelmora::MemTable t;
};

// The test layout over the table loaded in English and its query opened, ten rows in sight.
void LoadAndOpen(GridViewCore& core, const std::string& table) {
    ASSERT_TRUE(core.Load(GridViewTestBytes(table, 0), platform::Language::English, nullptr));
    ASSERT_EQ(core.Open(0, 10), GridViewCore::Opened);
}

// A market table and a core on a fake port; Open() loads the test layout over the table.
struct OpenedCore {
    explicit OpenedCore(const std::string& name) : table(name), m(name) {}
    void Open() { LoadAndOpen(core, table); }
    std::string table;
    Market m;
    FakePort port;
    GridViewCore core{port};
};

TEST(GridViewCoreTest, OpensTheDefinitionsQueryAndFillsTheList) {
    OpenedCore g("CoreQuotes");
    ASSERT_NO_FATAL_FAILURE(g.Open());
    EXPECT_EQ(g.core.QueryText(),
              "Select  [SymbolID] ,[Close] ,[Name] from [CoreQuotes]  Order by [SymbolID]");
    ASSERT_EQ(g.port.RowCount(), 2);
    EXPECT_EQ(g.port.rows[1][0], "B");
    EXPECT_EQ(g.port.rows[1][1], "1,200");
    EXPECT_EQ(g.port.rows[1][2], "Bank B");
    const auto heads = g.core.Columns(platform::Language::Arabic);
    ASSERT_EQ(heads.size(), 3u);
    EXPECT_EQ(heads[1].label, "الإغلاق");
    EXPECT_EQ(g.core.Columns(platform::Language::English)[1].label, "Close");
}

TEST(GridViewCoreTest, AnUpdateWritesOnlyTheCellsOfItsChangedFields) {
    OpenedCore g("CoreChanged");
    ASSERT_NO_FATAL_FAILURE(g.Open());
    struct Case {
        const char* update;
        std::vector<std::pair<int, int>> written;
    };
    const Case cases[] = {
        {"1=1100;", {{1, 1}}},              // the close alone
        {"1=1100;", {}},                    // the same close again
        {"2=Bank Two;1=1100.0;", {{1, 2}}}, // a new name; the close reads the same
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.update);
        g.port.writes.clear();
        g.m.t.WriteRec("B", c.update);
        EXPECT_EQ(g.port.writes, c.written);
    }
    EXPECT_EQ(g.port.rows[1][1], "1,100");
    EXPECT_EQ(g.port.rows[1][2], "Bank Two");
}

TEST(GridViewCoreTest, CellColours) {
    OpenedCore g("CoreColours");
    ASSERT_NO_FATAL_FAILURE(g.Open());
    struct Case {
        const char* close;
        bool marked;
        std::uint32_t colour;
    };
    // Each case follows the one before it on row B.
    const Case cases[] = {
        {"1150", true, 0x0000FF},    // falling: red
        {"1250", true, 0xFFFF00},    // rising
        {"1250.00", true, 0xFFFF00}, // the same value: the mark stays as it was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.close);
        g.m.t.WriteRec("B", std::string("1=") + c.close + ";");
        const GridCellPaint paint = g.core.Paint(1, 1);
        EXPECT_EQ(paint.highlighted, c.marked ? 1 : 0);
        EXPECT_EQ(paint.background, c.colour);
        EXPECT_EQ(g.core.Paint(1, 2).highlighted, 0);
    }
    for (int i = 0; i < GridViewCore::HighlightTicks(); ++i)
        g.core.TickHighlights();
    EXPECT_EQ(g.core.Paint(1, 1).highlighted, 0);
    EXPECT_EQ(g.core.Paint(1, 1).background, 0xFFFFFFu);
    // A marked symbol's row shows its own colour, unmarked.
    MarkedSymbols::Instance().Mark("A");
    EXPECT_EQ(g.core.Paint(0, 2).background, kMarkedSymbolColour);
    EXPECT_EQ(g.core.Paint(0, 2).highlighted, 0);
    MarkedSymbols::Instance().Clear();
    // A delete asks for one refresh however many events arrive before it runs.
    g.m.t.WriteRec("A", "*");
    g.m.t.WriteRec("B", "*");
    EXPECT_EQ(g.port.refreshes, 1);
    g.core.RefreshRows();
    EXPECT_EQ(g.port.RowCount(), 0);
}

// Whatever path a file carries, a loaded view reads the local database, and saves that.
TEST(GridViewCoreTest, ALoadedViewTakesTheLocalDatabasePath) {
    FakePort port;
    GridViewCore core(port);
    ViewDefinition elsewhere;
    elsewhere.dbPath = "d:\\other\\remote.mdb";
    elsewhere.table = "Quotes";
    for (const std::vector<std::uint8_t>& bytes :
         {GridViewTestBytes("Quotes", 0), SaveViewFile(elsewhere)}) {
        ASSERT_TRUE(core.Load(bytes, platform::Language::English, nullptr));
        EXPECT_EQ(core.Definition().dbPath, kLocalDbPath);
    }
    platform::Archive ar(SaveViewFile(core.Definition()));
    std::string tail;
    EXPECT_EQ(ar.ReadMixedString(&tail), kLocalDbPath);
}

TEST(GridViewCoreTest, DefinitionsThatCannotOpen) {
    Market m("CoreRefuse");
    FakePort port;
    GridViewCore core(port);
    std::string error;
    std::vector<std::uint8_t> damaged = GridViewTestBytes("CoreRefuse", 0);
    damaged.resize(damaged.size() - 3);
    EXPECT_FALSE(core.Load(damaged, platform::Language::English, &error));
    EXPECT_FALSE(error.empty());
    // A table name that would leave its quotes never reaches a query.
    ASSERT_TRUE(
        core.Load(GridViewTestBytes("CoreRefuse] x", 0), platform::Language::English, nullptr));
    EXPECT_EQ(core.Open(0, 10), GridViewCore::Refused);
    ASSERT_TRUE(
        core.Load(GridViewTestBytes("NoSuchTable", 0), platform::Language::English, nullptr));
    EXPECT_EQ(core.Open(0, 10), GridViewCore::Failed);
    EXPECT_FALSE(core.IsOpen());
}

} // namespace
} // namespace olbem
