// The generic tables, columns, keys and constraints: descriptions, scripts, comparisons,
// conversions between database families.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SchemaObjectSupport.h"
#include "dbdriver/XKeys.h"
#include "dbdriver/XRecords.h"
#include "dbdriver/XTables.h"

using namespace sorbix;

namespace {

// Checks the generic table, column, key and constraint objects in memory, through the
// descriptions, scripts and copies they produce. Column, Key and Check allocate children that a
// test either holds in a unique_ptr or pushes into a Table, whose script and flag calls then work
// through its lists. The family constants are combined with an object code and passed to
// SetDbType. Both sides of a copy get their family before CopyFrom, which then converts names,
// types and kinds instead of copying them as they are.
constexpr std::int32_t kOracle = 0x3000;
constexpr std::int32_t kAccess = 0x22000;

// Sets the object code and the name together, so a test only has to fill the child lists.
class Table : public XTabDef {
public:
    explicit Table(std::string n) {
        SetObjectType(CodeTable);
        name = std::move(n);
    }
};

// The caller owns the result. A zero precision or scale means that none is given: NUMBER with 10
// and 0 prints as NUMBER(10), and with 0 and 0 as plain NUMBER.
XColDef* Column(const std::string& name, const std::string& type, std::int32_t length,
                std::int32_t precision, std::int32_t scale, const std::string& nullable,
                const std::string& def = "") {
    auto* c = new XColDef;
    c->name = name;
    c->dataType = type;
    c->dataLength = length;
    c->precision = precision;
    c->scale = scale;
    c->nullable = nullable;
    c->defaultText = def;
    return c;
}

XIndDef* Key(const std::string& name, const std::string& kind, const std::string& status) {
    auto* k = new XIndDef;
    k->name = name;
    k->tableName = "EMP";
    k->kind = kind;
    k->status = status;
    for (const char* column : {"A", "B"}) {
        auto* c = new XIndColDef;
        c->name = column;
        k->columns.push_back(c);
    }
    return k;
}

// Builds an enabled check on EMP. The foreign key test starts from the same object and overwrites
// its kind with R.
XConDef* Check(const std::string& name, const std::string& condition) {
    auto* c = new XConDef;
    c->name = name;
    c->tableName = "EMP";
    c->kind = "C";
    c->condition = condition;
    c->status = "ENABLED";
    return c;
}

std::string Description(OObj& object) {
    std::string out;
    object.GetDescription(out);
    return out;
}

} // namespace

TEST(GenericColumns, DescriptionsByType) {
    const struct {
        const char* type;
        std::int32_t length, precision, scale;
        const char* nullable;
        const char* def;
        const char* text;
    } cases[] = {
        {"NUMBER", 0, 10, 0, "Y", "", "C NUMBER(10)"},
        {"NUMBER", 0, 10, 2, "Y", "", "C NUMBER(10,2)"},
        {"NUMBER", 0, 0, 0, "Y", "", "C NUMBER"},
        {"DATE", 7, 0, 0, "Y", "", "C DATE"},
        {"VARCHAR2", 20, 0, 0, "N", "'x'", "C VARCHAR2(20) Default 'x' Not Null"},
    };
    // The length appears for VARCHAR2 but not for DATE, even though DATE carries 7 here. A default
    // comes before Not Null.
    for (const auto& c : cases) {
        std::unique_ptr<XColDef> col(
            Column("C", c.type, c.length, c.precision, c.scale, c.nullable, c.def));
        EXPECT_EQ(Description(*col), c.text);
    }
    std::unique_ptr<XColDef> col(Column("C", "VARCHAR2", 20, 0, 0, "N"));
    // The nullable value N alone is not enough for the script, though it is for the description
    // above; Not Null is written once FlagNotNull is set.
    EXPECT_EQ(CreateScript(*col), "C VARCHAR2(20)");
    col->SetFlags(FlagNotNull, 1);
    EXPECT_EQ(CreateScript(*col), "C VARCHAR2(20) Not Null");
}

TEST(GenericColumns, PortableCodesOfTypeNames) {
    const struct {
        const char* type;
        std::int32_t code, length;
    } cases[] = {
        {"LONG", 8, 5},      {"LONG RAW", 24, 5}, {"RAW", 24, 5},   {"ROWID", 1, 18},
        {"BLOB", -1, 5},     {"DECIMAL", 2, 5},   {"DOUBLE", 2, 5}, {"DEC", 2, 5},
        {"NVARCHAR2", 1, 5}, {"NCHAR", 1, 5},     {"NCLOB", 1, 5},  {"TIMESTAMP(6)", 12, 5},
        {"VARCHAR2", 1, 5},  {"NUMBER", 2, 7},    {"DATE", 12, 5},  {"MLSLABEL", 24, 5},
    };
    for (const auto& c : cases) {
        // Length 5 and precision 7 differ on purpose, so the reported length tells which field it
        // came from. NUMBER reports 7, its precision; DECIMAL shares code 2 yet reports 5; ROWID
        // reports a fixed 18.
        std::unique_ptr<XColDef> col(Column("C", c.type, 5, 7, 0, "Y"));
        std::int32_t length = 0, scale = -1, flags = 0;
        EXPECT_EQ(col->GetTypeInfo(length, scale, flags), c.code) << c.type;
        EXPECT_EQ(length, c.length) << c.type;
    }
}

TEST(GenericColumns, SetTypeAndCrossFamilyCopy) {
    XColDef col;
    col.dataLength = 33;
    // For code 2 the next two arguments land in precision and scale, and the earlier dataLength of
    // 33 is left alone.
    col.SetType(2, 10, 2, 0);
    EXPECT_EQ(col.dataType, "Number");
    EXPECT_EQ(col.precision, 10);
    EXPECT_EQ(col.scale, 2);
    EXPECT_EQ(col.dataLength, 33);

    std::unique_ptr<XColDef> source(Column("Unit Price", "VARCHAR2", 40, 0, 0, "N", "'a'"));
    source->SetDbType(kAccess | CodeColumn);
    source->columnId = 4;
    XColDef target;
    target.SetDbType(kOracle | CodeColumn);
    // Since the families differ, the blank in the name becomes an underscore and the type takes
    // the target's spelling. Length, nullability and default come across, but the column number 4
    // does not and stays 0.
    target.CopyFrom(source.get());
    EXPECT_EQ(target.name, "Unit_Price");
    EXPECT_EQ(target.dataType, "Varchar2");
    EXPECT_EQ(target.dataLength, 40);
    EXPECT_EQ(target.columnId, 0);
    EXPECT_EQ(target.nullable, "N");
    EXPECT_EQ(target.defaultText, "'a'");
}

TEST(GenericKeys, KeyAndIndexScripts) {
    const struct {
        const char* kind;
        const char* status;
        const char* script;
    } cases[] = {
        {"P", "ENABLED", "Alter Table EMP Add (Constraint PK_EMP Primary Key (A,B))\r\n/\r\n"},
        {"P", "DISABLED",
         "Alter Table EMP Add (Constraint PK_EMP Primary Key (A,B) Disable)\r\n/\r\n"},
        {"U", "ENABLED", "Alter Table EMP Add (Constraint PK_EMP Unique (A,B))\r\n/\r\n"},
        {"I", "ENABLED", "Create Index PK_EMP On EMP (A,B)\r\n/\r\n"},
        {"X", "ENABLED", "Create Unique Index PK_EMP On EMP (A,B)\r\n/\r\n"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<XIndDef> key(Key("PK_EMP", c.kind, c.status));
        EXPECT_EQ(CreateScript(*key), c.script) << c.kind << c.status;
    }
    std::unique_ptr<XIndDef> index(Key("I1", "I", "ENABLED"));
    std::string text;
    // A plain index is no constraint, so there is no statement to enable it and the call answers
    // 0.
    EXPECT_EQ(index->GetEnableText(1, text), 0);
    EXPECT_EQ(index->GetDropText(), "Drop Index I1");
    std::unique_ptr<XIndDef> pk(Key("PK_EMP", "P", "ENABLED"));
    EXPECT_EQ(pk->GetEnableText(4, text), 1);
    // The trailing blank is part of the text; whoever appends to it must not add another.
    EXPECT_EQ(text, "Alter Table EMP Disable Constraint PK_EMP ");
}

TEST(GenericKeys, CrossFamilyKeyCopyPrefixesTheTable) {
    std::unique_ptr<XIndDef> source(Key("IX_CUSTOMER_ORDER_DATE_AND_NUMBER", "U", "DISABLED"));
    source->tableName = "ORDERS";
    source->SetDbType(kAccess | CodeIndex);
    XIndDef copy;
    copy.SetDbType(kOracle | CodeIndex);
    copy.CopyFrom(source.get());
    // The table name and an underscore go in front, and the result is cut to 30 characters: 7 for
    // "ORDERS_" plus the first 23 of the old name.
    EXPECT_EQ(copy.name, "ORDERS_IX_CUSTOMER_ORDER_DATE_");
    // The copy holds the kind as a word, Unique for U and Index for I, so code that reads kinds
    // has to accept both forms. The disabled state is not carried over.
    EXPECT_EQ(copy.kind, "Unique");
    EXPECT_EQ(copy.status, "ENABLED");
    std::unique_ptr<XIndDef> plain(Key("I", "I", "ENABLED"));
    plain->SetDbType(kAccess | CodeIndex);
    XIndDef indexCopy;
    indexCopy.SetDbType(kOracle | CodeIndex);
    indexCopy.CopyFrom(plain.get());
    EXPECT_EQ(indexCopy.kind, "Index");
}

TEST(GenericConstraints, ScriptsDescriptionsAndNotNullColumn) {
    std::unique_ptr<XConDef> fk(Check("FK_EMP_DEPT", ""));
    fk->kind = "R";
    // The text includes the table name. The script takes just the parenthesised part for the key's
    // own columns, but uses the referenced text whole.
    fk->columnText = "EMP (DEPT,SITE)";
    fk->refColumnText = "DEPT (ID,SITE)";
    fk->refTable = "DEPT";
    fk->deleteRule = "CASCADE";
    EXPECT_EQ(CreateScript(*fk),
              "Alter Table EMP Add (Constraint FK_EMP_DEPT Foreign Key (DEPT,SITE) "
              "References DEPT (ID,SITE) On Delete Cascade)\r\n/\r\n");
    std::string table, owner;
    std::int32_t other = -1;
    EXPECT_EQ(fk->GetReferencedTable(table, owner, other), 1);
    EXPECT_EQ(table, "DEPT");
    // Started at -1, so the 0 shows that the call sets it.
    EXPECT_EQ(other, 0);

    std::unique_ptr<XConDef> check(Check("SYS_C0012", "A IS NOT NULL"));
    std::string described;
    check->Describe(described, 0);
    // The number in a generated name is masked, which keeps descriptions alike when just that
    // number differs.
    EXPECT_EQ(described, "(C) SYS_Name\r\n\tA IS NOT NULL\r\n");
    std::string column;
    EXPECT_EQ(check->GetNotNullColumn(column), 1);
    EXPECT_EQ(column, "A");
    std::unique_ptr<XConDef> lower(Check("C", "A is not null"));
    // The condition is matched with regard to case, so the lower-case form yields no column.
    EXPECT_EQ(lower->GetNotNullColumn(column), 0);
    check->SetFlags(FlagHidden, 1);
    std::string out;
    // A hidden constraint answers 0 and adds nothing; callers cannot take 0 here to mean that text
    // was written.
    EXPECT_EQ(check->ScriptCreate(out, 0), 0);
    EXPECT_TRUE(out.empty());
}

TEST(GenericConstraints, CheckCopiedFromAnotherFamilyStaysACheck) {
    std::unique_ptr<XConDef> source(Check("CK_Price", "Price > 0"));
    source->SetDbType(kAccess | CodeCheck);
    XConDef copy;
    copy.SetDbType(kOracle | CodeCheck);
    copy.CopyFrom(source.get());
    // Unlike the key kinds, C stays a letter across families, and the script below depends on it
    // to write a Check clause.
    EXPECT_EQ(copy.kind, "C");
    EXPECT_EQ(copy.condition, "Price > 0");
    EXPECT_EQ(CreateScript(copy),
              "Alter Table EMP Add (Constraint CK_Price Check (Price > 0))\r\n/\r\n");
}

TEST(GenericTables, CreateScriptHidesImpliedChecksAndWritesNotNull) {
    Table t("EMP");
    t.columns.push_back(Column("A", "NUMBER", 0, 10, 0, "N"));
    t.columns.push_back(Column("B", "VARCHAR2", 20, 0, 0, "N"));
    t.indexes.push_back(Key("PK_EMP", "P", "ENABLED"));
    // This check is what puts Not Null on column A, and it is then left out as a statement of its
    // own. B is also marked N but has no such check, so its line stays bare.
    t.constraints.push_back(Check("SYS_C1", "A IS NOT NULL"));
    t.constraints.push_back(Check("CK_B", "B <> 'x'"));
    EXPECT_EQ(CreateScript(t),
              "Create Table EMP\r\n(\r\n\tA NUMBER(10) Not Null, \r\n\tB VARCHAR2(20)\r\n"
              ")\r\n/\r\n"
              "Alter Table EMP Add (Constraint PK_EMP Primary Key (A,B))\r\n/\r\n"
              "Alter Table EMP Add (Constraint CK_B Check (B <> 'x'))\r\n/\r\n");
    NameSet none;
    EXPECT_EQ(t.NeedsDependencyOrder(), 1);
    // With no foreign key in the table nothing can be pending, even against an empty set of names.
    EXPECT_EQ(t.HasPendingReference(none, nullptr), 0);
}

TEST(GenericTables, ChangeScriptAddsAndModifiesColumns) {
    Table from("T");
    from.columns.push_back(Column("A", "NUMBER", 0, 5, 0, "Y"));
    from.columns.push_back(Column("B", "DATE", 0, 0, 0, "Y"));
    Table to("T");
    to.columns.push_back(Column("A", "NUMBER", 0, 9, 0, "Y"));
    to.columns.push_back(Column("B", "DATE", 0, 0, 0, "Y"));
    to.columns.push_back(Column("C", "CHAR", 1, 0, 0, "Y"));
    std::string out;
    // Additions come before modifications, each in its own statement. A goes from precision 5 to 9
    // and is modified, C is new, and the unchanged B is not mentioned.
    EXPECT_EQ(from.ScriptAlter(out, &to, 0), 1);
    EXPECT_EQ(out, "Alter Table T Add \r\n(\r\n\tC CHAR(1)\r\n)\r\n/\r\n"
                   "Alter Table T Modify \r\n(\r\n\tA NUMBER(9)\r\n)\r\n/\r\n");
    Table lessB("T");
    lessB.columns.push_back(Column("A", "NUMBER", 0, 5, 0, "Y"));
    out.clear();
    from.ScriptAlter(out, &lessB, 0);
    // B is missing from the target, yet no drop is written: a removed column leaves the script
    // empty.
    EXPECT_EQ(out, "");
}

TEST(GenericTables, FlagsReachEveryChild) {
    Table t("T");
    t.columns.push_back(Column("A", "DATE", 0, 0, 0, "Y"));
    t.indexes.push_back(Key("K", "P", "ENABLED"));
    t.constraints.push_back(Check("C", "A > 0"));
    t.privileges.push_back(new XPrivDef);
    t.SetFlags(FlagUnixLines, 1);
    t.SetFlags(FlagUnixLines, 0);
    // Set after the children were added, because the call passes the flag to those already in the
    // lists.
    t.SetFlags(8, 1);
    for (ObjectList* list : {&t.columns, &t.indexes, &t.constraints, &t.privileges})
        EXPECT_NE(list->front()->flags & 8u, 0u);
    EXPECT_NE(t.indexes.front()->flags & 8u, 0u);
    // The list holds base pointers, so the cast is needed to reach the key's own columns. They lie
    // one level deeper and must follow the flag both when it is set and when it is cleared.
    auto* key = dynamic_cast<XIndDef*>(t.indexes.front());
    EXPECT_NE(key->columns.front()->flags & 8u, 0u);
    t.SetFlags(8, 0);
    EXPECT_EQ(key->columns.front()->flags & 8u, 0u);
    EXPECT_EQ(t.privileges.front()->flags & 8u, 0u);
}

TEST(GenericTables, PropertyLinesMergeIntoTheComment) {
    Table t("T");
    // A line without an equals sign, or with nothing before it, is refused with 0.
    EXPECT_EQ(t.SetPropertyLine("no equals\r\n"), 0);
    EXPECT_EQ(t.SetPropertyLine("=x\r\n"), 0);
    t.SetProperties("Owner=Ops\r\nColour= Red\r\n");
    // The blank after the equals sign is dropped, and the lines keep their order.
    EXPECT_EQ(t.comment, "Owner=Ops\r\nColour=Red\r\n");
    t.SetPropertyLine("Colour=Blue\r\n");
    EXPECT_EQ(t.comment, "Owner=Ops\r\nColour=Blue\r\n");
    // Only the comment's start is matched without case.
    t.SetPropertyLine("owner=Sys\r\n");
    // The new value is taken, but the name keeps the spelling already in the comment.
    EXPECT_EQ(t.comment, "Owner=Sys\r\nColour=Blue\r\n");
    t.SetPropertyLine("Colour=x\r\n");
    EXPECT_EQ(t.comment, "Owner=Sys\r\nColour=x\r\n");
    t.SetPropertyLine("Colour=\r\n");
    // An empty value removes the whole line, so a property cannot be stored as empty.
    EXPECT_EQ(t.comment, "Owner=Sys\r\n");
    t.SetPropertyLine("Owner=\r\n");
    EXPECT_EQ(t.comment, "");
}
