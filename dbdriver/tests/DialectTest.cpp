/*
 * Checks the provider dialects without opening a connection: a letter or type code picks a
 * dialect, and that dialect then quotes names, lists properties, maps types, splits data sources
 * and writes constraint text. Most tests are tables of cases run through one loop, so a new case
 * is usually a new row. The code is reached either through an XProv object from CreateProvider or
 * through free functions that take the type code. Dialect properties and the driver variant are
 * shared by the whole process, so a test that changes them has to put them back before the next
 * one runs.
 */
#include <gtest/gtest.h>

#include "dbdriver/XProv.h"

using namespace sorbix;

namespace {

// Restores a dialect's process-wide properties after a test changed them.
class PropertyGuard {
public:
    // The snapshot is taken before the test body changes anything, so the guard must be declared
    // ahead of the first SetProperties call. The type code must be one that has a dialect, because
    // the pointer is used at once.
    explicit PropertyGuard(std::int32_t typeCode) : m_dialect(CreateProvider(typeCode)) {
        m_dialect->GetProperties(m_saved);
    }
    // Running in the destructor also covers a test that an ASSERT leaves early. The values go back
    // in the display form they were read in, such as "Yes|No|Yes", where the part before the first
    // "|" is the value in force.
    ~PropertyGuard() { m_dialect->SetProperties(m_saved); }

private:
    std::unique_ptr<XProv> m_dialect;
    std::map<std::string, std::string> m_saved;
};

} // namespace

TEST(ProviderTable, RowsAndDialectChoice) {
    const auto& rows = DriverProviderTable();
    // A fatal check, since the next lines index the rows. Their order matters too: GetTypes
    // reports names and codes in this same sequence.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].TypeCode(), 0x3000);
    EXPECT_EQ(rows[1].TypeCode(), 0x12000);
    EXPECT_EQ(rows[2].TypeCode(), 0x22000);

    struct Case {
        // Either a single letter, in upper or lower case, or a full type code.
        std::int32_t arg;
        const char* title; // nullptr: no dialect
        const char* progId;
        const char* dateFunction;
        std::int32_t owner;
        std::int32_t icon;
    };
    // The low byte is looked at first. 0x12301 ends in 0x01, which is no letter, so its 0x12000
    // bits pick SQL Server; 0x12345 ends in 0x45, the letter 'E', which names no dialect. 0x32000
    // holds the bits of both 0x12000 and 0x22000 and still picks neither.
    const Case cases[] = {
        {'s', "MS SQL Oledb", "sqloledb", "dbo.CDate", 0, 159},
        {0x12000, "MS SQL Oledb", "sqloledb", "dbo.CDate", 0, 159},
        {0x12301, "MS SQL Oledb", "sqloledb", "dbo.CDate", 0, 159}, // family bits decide
        {0x12345, nullptr, nullptr, nullptr, 0, 0},                 // low byte 'E' is a letter
        {'O', "Oracle Oledb", "OraOLEDB.Oracle", "CDate", 1, 158},
        {0x3000, "Oracle Oledb", "OraOLEDB.Oracle", "CDate", 1, 158},
        {'d', "Access Oledb", "Microsoft.Jet.OLEDB.4.0", "CDate", 0, 157},
        {0x22000, "Access Oledb", "Microsoft.Jet.OLEDB.4.0", "CDate", 0, 157},
        {0x32000, nullptr, nullptr, nullptr, 0, 0},
        {'X', nullptr, nullptr, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        auto d = CreateProvider(c.arg);
        SCOPED_TRACE(c.arg);
        // Rows without a title end here, because the checks below dereference the dialect.
        if (!c.title) {
            EXPECT_EQ(d, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->GetTitle(), c.title);
        EXPECT_EQ(d->ProgId(), c.progId);
        EXPECT_EQ(d->GetDateFunction(), c.dateFunction);
        EXPECT_EQ(d->RestrictsToOwner(), c.owner);
        // Starts at 0, which no row with a dialect expects, so a call that answers 1 without
        // filling the icon fails on the next check.
        std::int32_t icon = 0;
        EXPECT_EQ(d->GetIcon(0, icon), 1);
        EXPECT_EQ(icon, c.icon);
    }
}

TEST(ProviderTable, DriverVariantOneSelectsTheOlderOracleProvider) {
    // DriverVariant returns a reference to a process-wide number, so the assignment changes what
    // later Oracle dialects report as their provider.
    DriverVariant() = 1;
    EXPECT_EQ(CreateProvider(0x3000)->ProgId(), "MSDAORA");
    // Back to 0 for the rest of the process; other tests expect "OraOLEDB.Oracle". The checks
    // around it are EXPECTs, so this line is reached even when one fails.
    DriverVariant() = 0;
    EXPECT_EQ(CreateProvider(0x3000)->ProgId(), "OraOLEDB.Oracle");
}

TEST(ReservedWords, LookupIsUpperCasedAndTrimmed) {
    struct Case {
        std::int32_t type;
        const char* word;
        std::int32_t reserved;
    };
    // Each dialect has a list of its own: TOP is not reserved for Oracle. Trimming touches the
    // ends alone, so "group by" matches with its inner blank while "GROUPBY" does not.
    const Case cases[] = {
        {0x12000, "order", 1},  {0x12000, " Order ", 1},  {0x12000, "WRITETEXT", 1},
        {0x12000, "Orders", 0}, {0x3000, "rownum", 1},    {0x3000, "VARCHAR2", 1},
        {0x3000, "TOP", 0},     {0x22000, "group by", 1}, {0x22000, "Alphanumeric", 1},
        {0x22000, "yesno", 1},  {0x22000, "GROUPBY", 0},  {0x22000, "", 0},
    };
    for (const Case& c : cases) {
        auto d = CreateProvider(c.type);
        EXPECT_EQ(d->IsReservedWord(c.word), c.reserved) << c.type << " " << c.word;
    }
}

TEST(Brackets, QuoteNameByDialect) {
    struct Case {
        std::int32_t type;
        const char* name;
        const char* quoted;
    };
    // Three rules side by side: SQL Server brackets whatever it gets, while Access and Oracle
    // quote reserved words and names that are not plain identifiers. The closing mark is doubled
    // inside the name, so a"b becomes "a""b" for Oracle and a]b becomes [a]]b] for SQL Server.
    const Case cases[] = {
        {0x12000, "Orders", "[Orders]"},
        {0x12000, "", "[]"},           // SQL Server brackets every name, the empty one too
        {0x12000, "a]b", "[a]]b]"},    // a closing bracket inside is doubled
        {0x22000, "Orders", "Orders"}, // Access brackets only what needs it
        {0x22000, "order", "[order]"},
        {0x22000, "My Table", "[My Table]"},
        {0x22000, "x;drop", "[x;drop]"},
        {0x22000, "", ""},
        {0x22000, "_id2", "_id2"},
        {0x22000, "1st", "[1st]"}, // a name may not start with a digit
        {0x22000, "9", "[9]"},
        {0x3000, "ORDERS", "ORDERS"},
        {0x3000, "2X", "\"2X\""},
        {0x3000, "date", "\"date\""},
        {0x3000, "a\"b", "\"a\"\"b\""},
        {0x3000, "", ""},
    };
    for (const Case& c : cases) {
        // QuoteName rewrites its argument in place, so each row works on a copy.
        std::string name = c.name;
        EXPECT_EQ(QuoteName(c.type, name), 1) << c.name;
        EXPECT_EQ(name, c.quoted) << c.type << " " << c.name;
    }
    // A type code without a dialect answers 0 and leaves the name as it was.
    std::string name = "x";
    EXPECT_EQ(QuoteName(0x32000, name), 0);
    EXPECT_EQ(name, "x");
}

TEST(Brackets, TableNameBracketsFollowTheSharedProperty) {
    PropertyGuard guard(0x12000);
    auto first = CreateProvider(0x12000);
    // Written in display form: the leading "No" is the new value and the "No|Yes" after it lists
    // the choices.
    first->SetProperties({{"Use Table Name Brackets", "No|No|Yes"}});
    std::string plain = "Orders", reserved = "select";
    QuoteName(0x12000, plain);
    QuoteName(0x12000, reserved);
    EXPECT_EQ(plain, "Orders"); // a new dialect object sees the change
    // Switching the property off spares plain names; a reserved word would not parse bare, so it
    // keeps its brackets.
    EXPECT_EQ(reserved, "[select]");

    // The word pair compares with case: "no" is not "No", so it stores "1".
    first->SetProperties({{"Use Table Name Brackets", "no"}});
    std::string value;
    // GetProperty returns the stored form, "1" here, whereas GetProperties returns the display
    // form with the choices.
    EXPECT_EQ(CreateProvider(0x12000)->GetProperty(0, value), 1);
    EXPECT_EQ(value, "1");
}

TEST(Properties, TablesAndDisplayForms) {
    struct Case {
        std::int32_t type;
        std::int32_t rows;
    };
    for (Case c : {Case{0x22000, 4}, Case{0x3000, 7}, Case{0x12000, 5}}) {
        std::map<std::string, std::string> values;
        CreateProvider(c.type)->GetProperties(values);
        EXPECT_EQ(static_cast<std::int32_t>(values.size()), c.rows) << c.type;
    }
    std::map<std::string, std::string> sql;
    CreateProvider(0x12000)->GetProperties(sql);
    EXPECT_EQ(sql["Use Table Name Brackets"], "Yes|No|Yes");
    EXPECT_EQ(sql["Brackets"], "[]|");
    std::map<std::string, std::string> ora;
    CreateProvider(0x3000)->GetProperties(ora);
    // Oracle's bracket pair is two double quotes, the opening and the closing mark, just as SQL
    // Server's is "[]".
    EXPECT_EQ(ora["Brackets"], "\"\"|");
    EXPECT_EQ(ora["Create String"], "Create Or Replace|");

    // Index 7 is set although Oracle lists seven properties, so an index is not simply a position
    // counted from 0 to 6.
    EXPECT_EQ(ProviderIsPropertySet(0x3000, 7), 1);
    EXPECT_EQ(ProviderIsPropertySet(0x3000, 0), 0);
    EXPECT_EQ(ProviderIsPropertySet(0x12000, 2), 0); // "[]" has no leading number
    std::string value = "untouched";
    // Access has four properties and index 4 is not one of them: the answer is 0 and the caller's
    // text stays.
    EXPECT_EQ(ProviderGetProperty(0x22000, 4, value), 0);
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(ProviderGetProperty(0x32000, 0, value), 0);
}

TEST(Properties, OracleTriggerQuestionFollowsPropertySeven) {
    PropertyGuard guard(0x3000);
    auto d = CreateProvider(0x3000);
    EXPECT_EQ(d->MapQueryKind(6), 6);
    // With this property at "No", Oracle answers question 6 with 19 instead. SQL Server keeps 6,
    // so the switch stays within one dialect.
    d->SetProperties({{"Use User_Sources in Triggers", "No"}});
    EXPECT_EQ(d->MapQueryKind(6), 19);
    EXPECT_EQ(CreateProvider(0x12000)->MapQueryKind(6), 6);
}

TEST(DdlTypes, ChoiceBySizeAndKind) {
    struct Case {
        std::int32_t type;
        std::int32_t kind, size, scale;
        const char* name; // nullptr: answers 0
    };
    // The kind picks a chain of candidate types, and size and scale pick within it. On SQL Server
    // kind 0x1005 gives Smallint for size 4 and Int for size 8; kind 0x1011 with size 12 gives
    // Bigint at scale 0 and Numeric at scale 2.
    const Case cases[] = {
        {0x12000, 0x1005, 4, 0, "Smallint"},
        {0x12000, 0x1005, 8, 0, "Int"},
        {0x12000, 0x1011, 12, 0, "Bigint"},
        {0x12000, 0x1011, 12, 2, "Numeric"},
        {0x12000, 0x1001, 16, 0, "Money"},
        {0x12000, 0x2010, 9000, 0, nullptr}, // no varchar is large enough
        {0x12000, 0x2010, 100, 0, "Varchar"},
        {0x12000, 0x2018, 10, 0, "Nvarchar"},
        {0x12000, 0x2003, 0, 0, "Text"},      // no chain: falls back to 0x2002
        {0x12000, 0x2002, 100000, 0, "Text"}, // long types hold any size
        {0x12000, 0x4000, 8, 0, "Datetime"},
        {0x3000, 0x2019, 10, 0, "Nchar"},
        {0x3000, 0x1005, 4, 0, "Number"},
        {0x3000, 0x1011, 12, 2, "Number"},
        {0x3000, 0x2010, 5000, 0, nullptr}, // one-row chains are size-checked too
        {0x22000, 0x1005, 4, 0, "Short"},
        {0x22000, 0x2010, 50, 0, "Varchar"},
        {0x22000, 0x4000, 8, 0, "Datetime"},
        {0x22000, 0x8000, 8, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A marker that shows whether a refused request left the caller's text alone.
        std::string name = "unchanged";
        std::int32_t answer = ProviderDdlTypeName(c.type, c.kind, c.size, c.scale, name);
        SCOPED_TRACE(std::to_string(c.type) + " kind " + std::to_string(c.kind) + " size " +
                     std::to_string(c.size));
        if (c.name) {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(name, c.name);
        } else {
            EXPECT_EQ(answer, 0);
            EXPECT_EQ(name, "unchanged");
        }
    }
}

TEST(DdlTypes, ColumnKindOfTypeNames) {
    EXPECT_EQ(ProviderColumnKind(0x12000, "NVARCHAR"), 0x2018);
    EXPECT_EQ(ProviderColumnKind('S', "smalldatetime"), 0x4000); // recognised though not preferred
    EXPECT_EQ(ProviderColumnKind(0x22000, "double"), 0x1001);    // the first of two equal names
    EXPECT_EQ(ProviderColumnKind(0x3000, "timestamp with time zone"), 0x2001);
    // An unknown type name and a type code without a dialect both answer 0, so callers cannot tell
    // the two apart.
    EXPECT_EQ(ProviderColumnKind(0x3000, "varchar"), 0);
    EXPECT_EQ(ProviderColumnKind(0x32000, "int"), 0);
}

TEST(Dialects, IdentityFlagsAndSystemNames) {
    std::string type = "int";
    // SQL Server appends to the type, Access replaces it whole with "Counter", and Oracle refuses
    // and leaves it unchanged.
    EXPECT_EQ(ProviderApplyIdentity(0x12000, type), 1);
    EXPECT_EQ(type, "int Identity");
    type = "long";
    EXPECT_EQ(ProviderApplyIdentity(0x22000, type), 1);
    EXPECT_EQ(type, "Counter");
    type = "number";
    EXPECT_EQ(ProviderApplyIdentity(0x3000, type), 0);
    EXPECT_EQ(type, "number");

    auto sql = CreateProvider(0x12000), jet = CreateProvider(0x22000), ora = CreateProvider(0x3000);
    // The status word is read by dialect: 0x90 gives 9 for Access and 0 for Oracle. On SQL Server,
    // kind 6 answers 1 until bit 0x800 is set, which turns it into 0.
    EXPECT_EQ(sql->StatusToFlags(0, 0x80), 4);
    EXPECT_EQ(sql->StatusToFlags(6, 0x800), 0);
    EXPECT_EQ(sql->StatusToFlags(6, 0), 1);
    EXPECT_EQ(jet->StatusToFlags(0, 0x90), 9);
    EXPECT_EQ(ora->StatusToFlags(0, 0x90), 0);

    // Upper case counts and "SYS" alone is too short. The pattern belongs to Oracle; the same kind
    // of name is ordinary on SQL Server.
    EXPECT_EQ(ProviderIsSystemName(0x3000, "SYS_C0012"), 1);
    EXPECT_EQ(ProviderIsSystemName(0x3000, "SYS"), 0);
    EXPECT_EQ(ProviderIsSystemName(0x3000, "sys_c1"), 0);
    EXPECT_EQ(ProviderIsSystemName(0x12000, "SYS_C1"), 0);

    EXPECT_EQ(sql->Supports(2), 1);
    EXPECT_EQ(sql->Supports(1), 0);
    EXPECT_EQ(ora->Supports(1), 1);
    EXPECT_EQ(jet->Supports(3), 1);

    InitProperty workgroup;
    EXPECT_EQ(jet->AddInitProperties(workgroup), 1);
    EXPECT_EQ(workgroup.id, 250);
    EXPECT_EQ(workgroup.propertySet, "{82CF8156-9B40-11D0-9EBD-00C04FC2C2E0}");
    EXPECT_EQ(sql->AddInitProperties(workgroup), 0);
}

TEST(Dialects, SplitDataSource) {
    struct Case {
        const char* text;
        const char* source;
        const char* catalog;
        const char* provider;
    };
    // The parts are source, catalog and provider. Without a third part the provider is the
    // dialect's own program id; without a second the catalog is not written, which is why it
    // starts as "kept".
    const Case cases[] = {
        {"server", "server", "kept", "sqloledb"},
        {"server|Sales", "server", "Sales", "sqloledb"},
        {"server|Sales|Other.Provider", "server", "Sales", "Other.Provider"},
        {"|x", "|x", "kept", "sqloledb"}, // a "|" at the start does not split
    };
    for (const Case& c : cases) {
        auto d = CreateProvider(0x12000);
        d->dataSource = c.text;
        std::string source, provider, catalog = "kept";
        EXPECT_EQ(d->SplitDataSource(source, provider, catalog), 1);
        EXPECT_EQ(source, c.source) << c.text;
        EXPECT_EQ(catalog, c.catalog) << c.text;
        EXPECT_EQ(provider, c.provider) << c.text;
    }
}

TEST(Dialects, BracketColumnList) {
    struct Case {
        const char* list;
        const char* out;
    };
    // Inside parentheses every name between commas is bracketed and the text around them is
    // copied; a text without parentheses is taken as one name.
    const Case cases[] = {
        {"(Code, Market)", "([Code], [Market])"},
        {"Code", "[Code]"},
        {"KEY (A,B) x", "KEY ([A],[B]) x"},
        {"(A, B", "([A],"}, // no closing parenthesis: what follows the last comma is dropped
    };
    for (const Case& c : cases)
        EXPECT_EQ(BracketColumnList(c.list, "[]"), c.out) << c.list;
}

TEST(Dialects, ConstraintTextsAndDdl) {
    // The two other constraints are copies of this one, so they inherit the table, the status and
    // the check text. The foreign key still carries "Qty > 0", which must not turn up in its text.
    ConstraintFacts check;
    check.type = 'C';
    check.name = "CK_Qty";
    check.table = "Orders";
    check.checkText = "Qty > 0";
    check.status = "ENABLED";
    ConstraintFacts def = check;
    def.type = 'D';
    def.name = "DF_Qty";
    def.checkText = "0";
    def.columnName = "Qty";
    ConstraintFacts ref = check;
    ref.type = 'R';
    ref.name = "FK_Market";
    // This side begins with the constraint's name, which is dropped from the text: what remains is
    // "(Code, Market)".
    ref.referencing = "FK_Market (Code, Market)";
    ref.referenced = "Markets (Code, Market)";
    ref.deleteRule = "CASCADE";

    struct Case {
        std::int32_t type;
        const ConstraintFacts* object;
        const char* text;
    };
    const Case texts[] = {
        {0x12000, &check, "Check Qty > 0"},
        {0x12000, &def, "Default 0 For Qty"},
        {0x12000, &ref, "(Code, Market) = Markets (Code, Market)"},
        {0x3000, &check, "Qty > 0"},
        {0x3000, &def, "View check"},
    };
    for (const Case& c : texts) {
        std::string text;
        EXPECT_EQ(ProviderConstraintText(*c.object, c.type, text), 1);
        EXPECT_EQ(text, c.text);
    }
    std::string text;
    EXPECT_EQ(ProviderConstraintText(check, 0x22000, text), 0);

    // Compared to the last blank, the two after DF_Qty included. Unlike the display texts above,
    // the foreign key's column lists are bracketed here, and Oracle puts the condition in
    // parentheses.
    const Case ddl[] = {
        {0x12000, &check, "Alter Table Orders Add Constraint CK_Qty Check Qty > 0"},
        {0x12000, &def, "Alter Table Orders Add Constraint DF_Qty  Default 0 For Qty"},
        {0x12000, &ref,
         "Alter Table Orders Add Constraint FK_Market Foreign Key ([Code], [Market]) References "
         "Markets ([Code], [Market]) On Delete Cascade"},
        {0x3000, &check, "Alter Table Orders Add (Constraint CK_Qty Check (Qty > 0))"},
    };
    for (const Case& c : ddl) {
        std::string script;
        EXPECT_EQ(ProviderConstraintDdl(*c.object, c.type, script), 1);
        EXPECT_EQ(script, c.text);
    }

    // A system-generated name is left out of the script, so the server can give a new one. A
    // disabled status adds "Disable", while "ENABLED" above added nothing.
    ConstraintFacts sysCheck = check;
    sysCheck.name = "SYS_C001";
    sysCheck.status = "DISABLED";
    std::string script;
    ProviderConstraintDdl(sysCheck, 0x3000, script);
    EXPECT_EQ(script, "Alter Table Orders Add (Check (Qty > 0) Disable)");

    ConstraintFacts trigger;
    trigger.isTrigger = true;
    trigger.name = "TR1";
    // The body starts with the trigger's own name, so the script only needs to put "Create or
    // Replace Trigger" before it. Disabling takes a second statement, and each statement ends with
    // a "/" on a line of its own.
    trigger.body = "TR1 before insert on T begin null; end;";
    trigger.status = "DISABLED";
    trigger.lfOnly = true;
    script.clear();
    EXPECT_EQ(ProviderConstraintDdl(trigger, 0x3000, script), 1);
    EXPECT_EQ(script, "Create or Replace Trigger TR1 before insert on T begin null; end;\n/\n"
                      "Alter Trigger TR1 Disable\n/\n");
    script.clear();
    EXPECT_EQ(ProviderConstraintDdl(trigger, 0x12000, script), 0);
}

TEST(Dialects, ProviderTypeMaps) {
    auto d = CreateProvider(0x3000); // never connected in these tests, so its maps are ours
    // The two texts are flags that go into the type code: true in the first adds 0x10000, as for
    // CHAR, and true in the second adds 0x80000, as for TEXT. VARCHAR has neither, so it answers
    // for plain 129.
    std::vector<XProv::ProviderTypeRow> rows = {
        {"VARCHAR", 129, "False", "False"},
        {"TEXT", 129, "false", "True"},
        {"CHAR", 129, "Yes", "0"},
    };
    d->LoadProviderTypes(rows);
    std::string name;
    EXPECT_EQ(d->GetTypeName(129, name), 1);
    EXPECT_EQ(name, "Varchar");
    EXPECT_EQ(d->GetTypeName(129 | 0x80000, name), 1);
    EXPECT_EQ(name, "Text");
    std::int32_t code = 0;
    EXPECT_EQ(d->GetTypeCode("char", code), 1);
    EXPECT_EQ(code, 129 | 0x10000);
    EXPECT_EQ(d->GetTypeCode("nothing", code), 0);
}

TEST(Dialects, TrueTexts) {
    // Of the numbers, 1 and -1 count as true and 2 does not, so this is not a test for non-zero.
    for (const char* t : {"True", "yes", "1", "-1", "t"})
        EXPECT_TRUE(IsTrueText(t)) << t;
    for (const char* t : {"", "False", "0", "no", "2"})
        EXPECT_FALSE(IsTrueText(t)) << t;
}

// The engines' own dialects: quoting as their engines need, a declared type with its size of
// its name's kind.
TEST(EngineDialects, QuotingAndKinds) {
    // PostgreSQL folds unquoted names to lower case, so "Mixed" would find another name there.
    // SQLite ignores case in names and can take it bare.
    EXPECT_EQ(QuoteWhereNeeded(kSqliteTypeCode, "Mixed"), "Mixed");
    EXPECT_EQ(QuoteWhereNeeded(kPostgresTypeCode, "Mixed"), "\"Mixed\"");
    EXPECT_EQ(QuoteWhereNeeded(kPostgresTypeCode, "mixed"), "mixed");
    for (std::int32_t code : {kSqliteTypeCode, kPostgresTypeCode}) {
        EXPECT_EQ(QuoteWhereNeeded(code, "order"), "\"order\"");
        EXPECT_EQ(QuoteWhereNeeded(code, "a\"b"), "\"a\"\"b\"");
        EXPECT_EQ(QuoteWhereNeeded(code, "V2; DROP TABLE VICTIM; --"),
                  "\"V2; DROP TABLE VICTIM; --\"");
    }
    // The size in parentheses is dropped before the lookup, and decimal and numeric lead to the
    // same kind.
    EXPECT_EQ(ProviderColumnKind(kSqliteTypeCode, "decimal(12,2)"), 0x1011);
    EXPECT_EQ(ProviderColumnKind(kPostgresTypeCode, "numeric(12,2)"), 0x1011);
    EXPECT_EQ(ProviderColumnKind(kPostgresTypeCode, "boolean"), 0x2001);
}
