// The dialects' numbered catalog questions.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "dbdriver/XProv.h"

using namespace sorbix;

namespace {

// One call's outcome: the return code beside the two out-parameters, so a test can tell a refused
// question from one answered with empty text.
struct Answer {
    std::int32_t result;
    std::string text;
    std::map<std::int32_t, std::string> columns;
};

// Seeds the text with a marker before the call, so a result of 0 must also leave the caller's
// string alone. An answer of 1 with "" (dialect sql, kind 1) differs visibly from a 0 that still
// shows "untouched".
Answer Ask(XProv& dialect, std::int32_t kind, const std::string& name) {
    Answer a;
    a.text = "untouched";
    a.result = dialect.GetCatalogQuery(kind, name, a.text, a.columns);
    return a;
}

} // namespace

TEST(CatalogQueries, RowsPresentAndAbsentPerDialect) {
    SqlProv sql;
    OraProv ora;
    JetProv jet;
    // Each row is one call and its exact outcome. A pair is cut at the bar for kind 15, where
    // "IX|T" gives "/2IX/4T/", while kind 0 keeps "A|B" as a single name.
    const struct {
        XProv* dialect;
        std::int32_t kind;
        const char* name;
        std::int32_t result;
        const char* text;
    } cases[] = {
        {&sql, 1, "V1", 1, ""}, // no restricted form
        {&sql, 9, "", 0, "untouched"},
        {&sql, 14, "", 0, "untouched"},
        {&sql, 20, "", 0, "untouched"},
        {&sql, -1, "", 0, "untouched"},
        {&sql, 8, "", 1, "Select :TABLES /3TABLE/"},
        {&sql, 8, "Quotes", 1, "Select :TABLES /2Quotes/3TABLE/"},
        {&sql, 4, "T", 1, "Select :Indexes /4T/"},
        {&sql, 15, "IX|T", 1, "Select :Indexes /2IX/4T/"},
        {&jet, 1, "V1", 1, "Select :views /2V1/"},
        {&jet, 7, "", 1, "Select :Table_Constraints /6CHECK/"},
        {&jet, 7, "T", 1, "Select :Table_Constraints /5T/6CHECK/"},
        {&jet, 18, "", 1, "Select :Check_Constraints"},
        {&jet, 6, "", 0, "untouched"},
        {&jet, 3, "", 0, "untouched"},
        // Only the two-value forms split at "|".
        {&jet, 0, "A|B", 1, "Select :Columns /2A|B/"},
        {&ora, 9, "S", 1, "Select * from user_Sequences where Sequence_Name = 'S'"},
        {&ora, 17, "p|procedure", 1,
         "Select o.status Validity from User_Objects o where Object_Name = Upper('p') and "
         "Object_Type = Upper('procedure')"},
        {&ora, 11, "", 0, "untouched"},
        {&ora, 15, "IX|T", 0, "untouched"},
    };
    for (const auto& c : cases) {
        Answer a = Ask(*c.dialect, c.kind, c.name);
        EXPECT_EQ(a.result, c.result) << c.kind << " " << c.name;
        EXPECT_EQ(a.text, c.text) << c.kind << " " << c.name;
    }
}

// A quote left single would end the SQL literal early. In the Oracle pair "it's|x'y" the halves
// are separated at the bar and each is doubled on its own, giving 'it''s' and 'x''y'.
TEST(CatalogQueries, QuotesInNamesAreDoubledInsideSqlLiterals) {
    SqlProv sql;
    Answer a = Ask(sql, 0, "O'Brien");
    EXPECT_NE(a.text.find("and o.name = 'O''Brien' Order by"), std::string::npos) << a.text;
    OraProv ora;
    a = Ask(ora, 17, "it's|x'y");
    EXPECT_NE(a.text.find("Upper('it''s') and Object_Type = Upper('x''y')"), std::string::npos);
}

TEST(CatalogQueries, ColumnMapsReplaceTheCallersMap) {
    SqlProv sql;
    std::string text;
    // Key 99 is planted to show that old entries are dropped, not merged with the new ones.
    std::map<std::int32_t, std::string> columns = {{99, "stale"}};
    EXPECT_EQ(sql.GetCatalogQuery(7, "", text, columns), 1);
    // Uses count because operator[] would insert the missing key.
    EXPECT_EQ(columns.count(99), 0u);
    EXPECT_EQ(columns[17], "Column_Name");
    EXPECT_EQ(columns[12], "Constraint_Text");
    JetProv jet;
    columns.clear();
    jet.GetCatalogQuery(0, "", text, columns);
    EXPECT_EQ(columns[7], "Column_Flags");
    EXPECT_EQ(columns[9], "Is_Nullable");
    // Reading a missing key yields an empty string, so this holds whether 10 is absent or mapped
    // to "".
    EXPECT_EQ(columns[10], "");
}

// Kind 6 may be mapped to 19, which selects another query text, so the expected text follows the
// mapping that the dialect reports.
TEST(CatalogQueries, OracleTriggerKindFollowsItsProperty) {
    OraProv ora;
    Answer a = Ask(ora, 6, "");
    if (ora.MapQueryKind(6) == 19)
        EXPECT_NE(a.text.find("Trigger_Body text"), std::string::npos);
    else
        EXPECT_NE(a.text.find("user_source"), std::string::npos);
    // Checked outside the branch: column 8 has this name for both query texts.
    EXPECT_EQ(a.columns[8], "Line");
    // The index query stays as written, outer join and all.
    a = Ask(ora, 4, "");
    // Translate turns the first letter of UNIQUE into X and that of NONUNIQUE into I.
    EXPECT_NE(a.text.find("translate(substr(uniqueness, 1, 1), 'UN', 'XI')"), std::string::npos);
    EXPECT_NE(a.text.find("x.Constraint_name (+)"), std::string::npos);
}
