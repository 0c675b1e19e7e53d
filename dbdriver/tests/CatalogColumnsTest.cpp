// The catalog column and table classes: type names and classes, column texts per dialect,
// copies across database families, older archives and flags reaching every child.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dbdriver/OledbDb.h"
#include "dbdriver/SKeys.h"
#include "dbdriver/STables.h"

using namespace sorbix;

namespace {

// Codes of the database families. An object's type code combines one of them with the code of its
// kind, as in kSql | CodeTable.
constexpr std::int32_t kOracle = 0x3000, kSql = 0x12000, kAccess = 0x22000;

// Builds a column that allows nulls; a test that needs Not Null sets `nulls` to "N" afterwards.
// The caller owns the result until release() hands it to a table.
std::unique_ptr<SColDef> Column(std::int32_t db, const char* name, const char* type,
                                std::int32_t length, std::int32_t prec, std::int32_t scale) {
    auto c = std::make_unique<SColDef>();
    c->SetDbType(db | CodeColumn);
    c->name = name;
    c->typeText = type;
    c->length = length;
    c->prec = prec;
    c->numScale = scale;
    c->nulls = "Y";
    return c;
}

} // namespace

TEST(CatalogColumns, TypeNamesOfPortableCodes) {
    // Size and scale choose among the names of one code. For code 2, scale 4 gives money, scale 2
    // gives numeric, and with scale 0 the sizes 2, 4 and 9 give smallint, int and bigint. Codes 1
    // and 96 turn to text at the long sizes, and a code without a name comes back as U and its
    // number.
    const struct {
        std::int32_t code, size, scale;
        const char* name;
    } cases[] = {
        {1, 100, 0, "varchar"},  {1, 4000, 0, "text"},  {2, 10, 2, "numeric"},
        {2, 10, 4, "money"},     {2, 2, 0, "smallint"}, {2, 4, 0, "int"},
        {2, 9, 0, "bigint"},     {8, 0, 0, "bigint"},   {12, 0, 0, "datetime"},
        {23, 8, 0, "varbinary"}, {96, 10, 0, "char"},   {96, 5000, 0, "text"},
        {104, 0, 0, "Rowid"},    {77, 0, 0, "U77"},
    };
    SColDef column;
    for (const auto& c : cases)
        EXPECT_EQ(column.TypeName(c.code, c.size, c.scale, 0), c.name) << c.code << "/" << c.size;

    // The opposite direction, from the type's text to its class; a text that is not recognised
    // gives -1.
    const struct {
        const char* type;
        std::int32_t klass;
    } classes[] = {{"Varchar", 1}, {"Datetime", 12}, {"NUMERIC", 2}, {"image", 24}, {"Blob", -1}};
    for (const auto& c : classes) {
        auto col = Column(kSql, "C", c.type, 7, 12, 3);
        // `flags` starts at -1, so the 0 expected below must have been written by the call.
        std::int32_t length = 0, scale = -1, flags = -1;
        EXPECT_EQ(col->GetTypeInfo(length, scale, flags), c.klass) << c.type;
        // A numeric column reports its precision, 12, as the length; the other types report the
        // stored length, 7.
        EXPECT_EQ(length, c.klass == 2 ? 12 : 7) << c.type;
        EXPECT_EQ(flags, 0);
    }
}

TEST(CatalogColumns, ColumnTextsPerDialect) {
    // The Nvarchar length counts bytes, two to a character, so 100 becomes 50. A precision of 0
    // drops the parentheses and a scale of 0 leaves the precision alone in them. A default loses
    // one outer pair of parentheses, so ((1)) becomes (1). Flag 4 adds Identity, and names get
    // brackets for SQL Server but not for Access.
    const struct {
        std::int32_t db;
        const char* type;
        std::int32_t length, prec, scale;
        const char* defaultText;
        const char* nulls;
        std::int32_t flags;
        const char* text;
    } cases[] = {
        {kSql, "Numeric", 9, 18, 4, "(0)", "N", 0, "[Price] Numeric(18,4) Default 0 Not Null"},
        {kSql, "Nvarchar", 100, 0, 0, "", "Y", 0, "[Price] Nvarchar(50)"},
        {kSql, "Numeric", 9, 0, 0, "", "Y", 0, "[Price] Numeric"},
        {kSql, "Numeric", 9, 10, 0, "", "Y", 0, "[Price] Numeric(10)"},
        {kSql, "Int", 4, 10, 0, "", "Y", 4, "[Price] Int Identity"},
        {kSql, "Datetime", 8, 0, 0, "((1))", "Y", 0, "[Price] Datetime Default (1)"},
        {kAccess, "Varchar", 20, 0, 0, "", "N", 0, "Price Varchar(20) Not Null"},
    };
    for (const auto& c : cases) {
        auto col = Column(c.db, "Price", c.type, c.length, c.prec, c.scale);
        col->defText = c.defaultText;
        col->nulls = c.nulls;
        col->columnFlags = c.flags;
        std::string text;
        col->GetDescription(text);
        EXPECT_EQ(text, c.text) << c.type;
    }
}

TEST(CatalogColumns, CopiesAcrossFamiliesChooseTheTargetsTypes) {
    auto identity = Column(kSql, "Id", "int", 4, 10, 0);
    identity->columnFlags = 4;
    const struct {
        std::int32_t db;
        const char* type;
    } cases[] = {{kAccess, "Counter"}, {kOracle, "Number"}, {kSql, "int"}};
    // The copy knows only its family before CopyFrom, and that decides the type: an identity int
    // becomes Counter, Number or stays int. The identity flag 4 survives in each of them.
    for (const auto& c : cases) {
        auto copy = Column(c.db, "", "", 0, 0, 0);
        copy->CopyFrom(identity.get());
        EXPECT_EQ(copy->typeText, c.type) << std::hex << c.db;
        EXPECT_EQ(copy->columnFlags, 4);
    }
    // From the generic family: through the portable code, blanks in the name made safe.
    XColDef generic;
    generic.name = "Trade Date";
    generic.dataType = "DATE";
    generic.nullable = "N";
    auto copy = Column(kSql, "", "", 0, 0, 0);
    // Name, type and nullability all come from the generic column: the blank turns into an
    // underscore, DATE into datetime, and `nullable` arrives in `nulls`.
    copy->CopyFrom(&generic);
    EXPECT_EQ(copy->name, "Trade_Date");
    EXPECT_EQ(copy->typeText, "datetime");
    EXPECT_EQ(copy->nulls, "N");
}

TEST(CatalogColumns, OlderArchivesWithoutFlagsReadZero) {
    auto col = Column(kSql, "Id", "int", 4, 10, 0);
    col->columnFlags = 4;
    platform::Archive out;
    col->Serialize(out);
    std::vector<std::uint8_t> bytes = out.Buffer();
    // The flags are the last four bytes written, so cutting them off leaves the fields before them
    // whole.
    bytes.resize(bytes.size() - 4); // the form written before the flags
    platform::Archive in(bytes);
    SColDef read;
    // A value other than zero, so the 0 expected after reading cannot simply be what was there
    // before.
    read.columnFlags = 9;
    read.Serialize(in);
    EXPECT_EQ(read.columnFlags, 0);
    EXPECT_EQ(read.typeText, "int");
}

// The key's own column makes the tree two levels deep, so the call has to go through the index to
// reach it.
TEST(CatalogTables, FlagsReachEveryChild) {
    STabDef table;
    table.SetDbType(kSql | CodeTable);
    table.name = "T";
    auto* column = new SColDef;
    auto* key = new SIndDef;
    auto* keyColumn = new SIndColDef;
    key->columns.push_back(keyColumn);
    auto* check = new SConDef;
    auto* privilege = new OOBJ;
    table.columns.push_back(column);
    table.indexes.push_back(key);
    table.constraints.push_back(check);
    table.ownPrivileges.push_back(privilege);
    // Both flags are set on each object by hand, so the check afterwards shows that one was
    // cleared and the other left alone.
    for (OObj* o : std::initializer_list<OObj*>{&table, column, key, keyColumn, check, privilege})
        o->flags = FlagUnixLines | FlagHidden;
    // The first argument names the flags to change and the second their new value, so this clears
    // FlagUnixLines and keeps FlagHidden.
    table.SetFlags(FlagUnixLines, 0);
    for (OObj* o : std::initializer_list<OObj*>{&table, column, key, keyColumn, check, privilege})
        EXPECT_EQ(o->flags, FlagHidden) << o->typeText;
    ObjectList all;
    // The five are the table, its column, the key, the check and the privilege.
    EXPECT_EQ(table.AppendTo(all), 5); // the key's columns stay with the key
}

TEST(CatalogTables, SqlServerCreateScriptInBrackets) {
    STabDef table;
    table.SetDbType(kSql | CodeTable);
    table.name = "T";
    auto a = Column(kSql, "A", "Int", 4, 10, 0);
    auto b = Column(kSql, "B", "Varchar", 20, 0, 0);
    b->nulls = "N";
    // release() gives the columns up to the table; `a` and `b` are empty from here on.
    table.columns.push_back(a.release());
    table.columns.push_back(b.release());
    std::string script;
    ASSERT_EQ(table.ScriptCreate(script, 0), 1);
    EXPECT_EQ(script,
              "Create Table [T]\r\n(\r\n\t[A] Int, \r\n\t[B] Varchar(20) Not Null\r\n)\r\n/\r\n");

    // The same table goes through an archive and back. Its columns must return as their own class,
    // not merely with equal contents, which the last check asks of the first child.
    platform::Archive out;
    out.WriteObject(&table);
    platform::Archive in(out.Buffer());
    std::unique_ptr<platform::Serializable> read(in.ReadObject(nullptr));
    auto* copy = dynamic_cast<STabDef*>(read.get());
    ASSERT_NE(copy, nullptr);
    copy->SetDbType(kSql | CodeTable);
    EXPECT_EQ(copy->IsEqual(&table), 1);
    EXPECT_EQ(copy->columns.front()->GetRuntimeClass()->name, std::string("SColDef"));
}
