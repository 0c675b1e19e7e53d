/*
 * Checks the conversions between texts and the driver's values: schema requests, search criteria,
 * dates, data-link files and ODBC connection texts. Most tests run a table of inputs through one
 * function and compare the fields it fills or the text it builds, with refusals as rows of the
 * same table. The data-link test first writes real files through TestDatabase, reads them back and
 * parses the result. The last test goes through a whole OledbDb object to see which error a failed
 * Open leaves.
 */
#include <gtest/gtest.h>

#include "TestDatabase.h"
#include "dbdriver/OledbDb.h"
#include "dbdriver/TextForms.h"

using namespace sorbix;

TEST(SchemaRequestText, Parsing) {
    // One request object serves all the parses below, so anything left over from an earlier text
    // would show up in a later count or restriction.
    SchemaRequest r;
    ASSERT_TRUE(ParseSchemaRequest("select :tables /3TABLE/", r));
    EXPECT_EQ(r.name, "TABLES");
    EXPECT_GE(r.schema, 0);
    // The count is the highest restriction number plus one, so "/3TABLE/" alone gives 4 and the
    // slots before it are not given.
    EXPECT_EQ(r.count, 4);
    EXPECT_TRUE(r.restrictions[3].given);
    EXPECT_EQ(r.restrictions[3].text, "TABLE");
    EXPECT_FALSE(r.restrictions[2].given);

    ASSERT_TRUE(ParseSchemaRequest("Select :Columns /2Orders/3#5/", r));
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.restrictions[2].text, "Orders");
    // A '#' after the number makes the value an integer: "3#5" is restriction 3 with the number 5,
    // not the text "5".
    EXPECT_TRUE(r.restrictions[3].isInteger);
    EXPECT_EQ(r.restrictions[3].integer, 5);

    // An item's first character is its number; a non-digit counts as 0; an empty item ends.
    ASSERT_TRUE(ParseSchemaRequest("Select : Indexes / 2 a/x b//4c/", r));
    EXPECT_EQ(r.name, "INDEXES");
    // Traced: " 2 a" gives number 2 and text " a"; "x b" starts with a non-digit and so gives
    // number 0 and text " b". The empty item between the two slashes ends the list before "4c",
    // and the highest number 2 makes the count 3.
    EXPECT_EQ(r.restrictions[2].text, " a");
    EXPECT_EQ(r.restrictions[0].text, " b");
    EXPECT_FALSE(r.restrictions[4].given);
    EXPECT_EQ(r.count, 3);

    ASSERT_TRUE(ParseSchemaRequest("Select :Nothing", r));
    // An unknown name still parses as a schema request; the index -1 is what marks it as unknown.
    EXPECT_EQ(r.schema, -1);
    EXPECT_FALSE(ParseSchemaRequest("Select * from Orders", r));
    EXPECT_FALSE(IsSchemaRequestText("Select:Tables"));

    ParseSchemaRequest("Select :Tables", r);
    ApplyOwnerRestriction(r, "scott");
    // The owner goes into restriction 1 in upper case and raises the count from 0 to 2. With
    // "/4T/" the count is already 5 and stays so. Provider_Types takes no owner and keeps count 0.
    EXPECT_EQ(r.count, 2);
    EXPECT_TRUE(r.restrictions[1].given);
    EXPECT_EQ(r.restrictions[1].text, "SCOTT");
    ParseSchemaRequest("Select :Indexes /4T/", r);
    ApplyOwnerRestriction(r, "scott");
    EXPECT_EQ(r.count, 5);
    EXPECT_EQ(r.restrictions[1].text, "SCOTT");
    EXPECT_EQ(r.restrictions[4].text, "T");
    ParseSchemaRequest("Select :Provider_Types", r);
    ApplyOwnerRestriction(r, "scott");
    EXPECT_EQ(r.count, 0);
}

TEST(SearchCriterion, Parsing) {
    struct Case {
        const char* text;
        bool valid;
        const char* column;
        std::int32_t op;
        const char* value;
    };
    // Operator pairs work in both orders, so ">=" and "=>" are one operator. The place of '%'
    // matters: "=%" is begins-with, "%=" is contains. Quotes add the case-insensitive flag, and a
    // '|' before them makes it case-sensitive. A doubled "=", a lone "!", an empty column or a
    // missing operator is refused.
    const Case cases[] = {
        {"Name=%Ab", true, "Name", OpBeginsWith, "Ab"},
        {"Name=|'Ab'", true, "Name", OpEqual | OpCaseSensitive, "Ab"},
        {"Name='Ab'", true, "Name", OpEqual | OpCaseInsensitive, "Ab"},
        {"Name='Ab", true, "Name", OpEqual | OpCaseInsensitive,
         "Ab"}, // no closing quote: nothing else lost
        {"Name=\"A'b\"", true, "Name", OpEqual | OpCaseInsensitive, "A'b"},
        {" Qty >= 10 ", true, "Qty", OpGreaterEqual, "10"},
        {"Qty=>10", true, "Qty", OpGreaterEqual, "10"},
        {"Qty=<10", true, "Qty", OpLessEqual, "10"},
        {"Qty<>1", true, "Qty", OpNotEqual, "1"},
        {"Qty!=1", true, "Qty", OpNotEqual, "1"},
        {"Name%=x", true, "Name", OpContains, "x"},
        {"Name%!x", true, "Name", OpNotContains, "x"},
        {"Name!%x", true, "Name", OpNotBeginsWith, "x"},
        {"Name==Ab", false, "", 0, ""},
        {"Name! Ab", false, "", 0, ""},
        {"=Ab", false, "", 0, ""},
        {"Name Ab", false, "", 0, ""},
    };
    for (const Case& c : cases) {
        Criterion criterion;
        EXPECT_EQ(ParseCriterion(c.text, criterion), c.valid) << c.text;
        // A refused text has no column, operator or value to compare; those fields of its row are
        // fillers.
        if (!c.valid)
            continue;
        EXPECT_EQ(criterion.column, c.column) << c.text;
        EXPECT_EQ(criterion.op, c.op) << c.text;
        EXPECT_EQ(criterion.value, c.value) << c.text;
    }
}

TEST(DateTexts, ReadingForms) {
    struct Case {
        double value;
        const char* text;
    };
    // The whole part counts days from 1899-12-30 and the fraction is the time of day, so 0.75 is
    // 18:00. For negative values the fraction still runs forward within the day: -1.5 is day -1,
    // 1899-12-29, at 12:00, and not noon of the day before. Value 1.0 is shown as a time without
    // its date.
    const Case cases[] = {
        {45000.5, "2023-03-15 12:00:00"},
        {45000.0, "2023-03-15"},
        {0.75, "18:00:00"},
        {1.0, "00:00:00"},
        {-1.5, "1899-12-29 12:00:00"}, // before 1899-12-30 the date is kept
        {-700.0, "1898-01-29"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatDateValue(c.value), c.text) << c.value;
}

TEST(DateTexts, WritingForms) {
    struct Case {
        const char* text;
        double value; // < -1e6: refused
    };
    // Slashed dates are read day first, so 15/03/2023 is the same day 45000 as 2023-03-15. Blanks
    // around the text are ignored, while a month name, an impossible month and day, or an empty
    // text gives no value.
    const Case cases[] = {
        {"2023-03-15", 45000.0},
        {"2023-03-15 12:00:00", 45000.5},
        {"18:00:00", 0.75},
        {"15/03/2023", 45000.0},
        {"15/03/2023 12:00:00", 45000.5},
        {" 2023-03-15 ", 45000.0},
        {"March 15", -1e9},
        {"2023-13-40", -1e9},
        {"", -1e9},
    };
    for (const Case& c : cases) {
        auto d = ParseDateText(c.text);
        if (c.value < -1e6) {
            EXPECT_FALSE(d) << c.text;
        } else {
            // Stops the test when there is no value, because the next line dereferences the
            // optional.
            ASSERT_TRUE(d) << c.text;
            EXPECT_DOUBLE_EQ(*d, c.value) << c.text;
        }
    }
}

TEST(DataLinkFiles, Utf16AndUtf8FilesGiveTheConnectionText) {
    TestDatabase db;
    // The quoted data source contains a semicolon, so cutting the text at each semicolon would
    // lose "b.mdb".
    const std::string init =
        "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=\"c:\\a;b.mdb\";User ID=admin;"
        "Persist Security Info=False";
    for (bool utf16 : {true, false}) {
        std::string text;
        ASSERT_TRUE(ReadDataLinkFile(db.WriteDataLink("x.udl", init, utf16), text));
        // Equality shows that the two heading lines and the final line end are gone and that both
        // encodings give one text.
        EXPECT_EQ(text, init);
        DataLink link = ParseInitText(text);
        EXPECT_EQ(link.provider, "Microsoft.Jet.OLEDB.4.0");
        EXPECT_EQ(link.dataSource, "c:\\a;b.mdb");
        EXPECT_EQ(link.userId, "admin");
    }
    std::string text;
    EXPECT_FALSE(ReadDataLinkFile((db.Folder() / "missing.udl").string(), text));
    DataLink quoted = ParseInitText("Initial Catalog='it''s';Data Source = plain ;");
    // Inside quotes a doubled quote stands for one, so 'it''s' is read as it's. Blanks around an
    // unquoted value or its keyword are dropped.
    EXPECT_EQ(quoted.catalog, "it's");
    EXPECT_EQ(quoted.dataSource, "plain");
}

TEST(ProviderDrivers, OnlyTheFixedTableMaps) {
    // The provider name is looked up without regard to case. A library path or a driver's own name
    // is not in the table and stays unknown.
    EXPECT_TRUE(FindProviderDriver("microsoft.jet.oledb.4.0").known);
    EXPECT_FALSE(FindProviderDriver("Microsoft.Jet.OLEDB.4.0").driver.empty());
    EXPECT_TRUE(FindProviderDriver("sqloledb").known);
    EXPECT_TRUE(FindProviderDriver("MSDAORA").known);
    EXPECT_FALSE(FindProviderDriver("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so").known);
    EXPECT_FALSE(FindProviderDriver("SQLite3").known);
    // The ODBC provider takes only a registered driver's exact name from the data link.
    EXPECT_TRUE(FindProviderDriver("MSDASQL").known);
    EXPECT_TRUE(FindProviderDriver("MSDASQL").driver.empty());
}

TEST(ProviderDrivers, ConnectionTextsCarryValuesWithoutAddingKeywords) {
    struct Case {
        const char* family;
        const char* source;
        const char* user;
        const char* password;
        const char* text; // nullptr: refused
    };
    const Case cases[] = {
        {"freetds", "db.host", "sa", "p;w=1",
         "DRIVER={/d.so};Server={db.host};Database={Sales};UID={sa};PWD={p;w=1};"},
        {"freetds", "db.host", "sa", "p}w", nullptr},
        {"freetds", "db.host", "s}a", "", nullptr},
        {"oracle", "orcl", "scott", "tiger", "DRIVER={/d.so};DBQ={orcl};UID={scott};PWD={tiger};"},
        {"sqlite", "/data/local.db", "ignored", "ignored",
         "DRIVER={/d.so};Database=/data/local.db;NoCreat=1;"},
        {"sqlite", "/data/a;NoCreat=0", "", "", nullptr},
        {"odbc", "127.0.0.1:5432", "qeb", "pw",
         "DRIVER={/d.so};Server=127.0.0.1;Port=5432;Database=Sales;UID=qeb;PWD=pw;"},
        {"odbc", "db.host", "qeb", "",
         "DRIVER={/d.so};Server=db.host;Database=Sales;UID=qeb;PWD=;"},
        {"odbc", "h:1;Port=2", "qeb", "", nullptr},
        {"odbc", "h", "qeb", "p;sslmode=disable", nullptr},
    };
    for (const Case& c : cases) {
        ProviderDriver driver;
        driver.known = true;
        driver.family = c.family;
        driver.driver = "/d.so";
        std::string text, error;
        bool ok = ConnectionText(driver, c.source, c.user, c.password, "Sales", text, error);
        EXPECT_EQ(ok, c.text != nullptr) << c.source << " " << c.user << " " << c.password;
        if (c.text) {
            EXPECT_EQ(text, c.text);
        } else {
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(ProviderDrivers, AMissingDriverGivesAClearError) {
    // FreeTDS and Oracle drivers are optional: without one, Open names the provider.
    for (std::int32_t type : {0x12000, 0x3000}) {
        OledbDb db(type);
        db.Init("127.0.0.1,1", "user", "password");
        EXPECT_EQ(db.Open(), 0);
        std::string text;
        // Starts at -1 so that the 0 expected below must have been written by GetErrorStr.
        std::int32_t code = -1;
        db.GetErrorStr(text, code);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(code, 0);
        // The wording is checked just where no driver was found. With one installed the message
        // comes from a failed connection, so a non-empty text and code 0 are all that is asked of
        // it.
        if (FindProviderDriver(db.Dialect() ? db.Dialect()->ProgId() : "").driver.empty()) {
            EXPECT_EQ(text.substr(0, 9), "Provider:") << text;
            EXPECT_NE(text.find("ODBC driver is installed"), std::string::npos) << text;
        }
    }
}
