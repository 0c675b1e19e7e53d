// The generic schema records and text objects: archives, descriptions, scripts, comparisons.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SchemaObjectSupport.h"
#include "dbdriver/XRecords.h"
#include "dbdriver/XTexts.h"

using namespace sorbix;

namespace {

// Fills sequences, synonyms, grants, users, views and triggers field by field and compares the
// text they produce with exact literals, so wording, spacing and line endings are all pinned.
// Create returns the script of one object and records a failure unless ScriptCreate answers 1;
// Grant supplies privileges that stand alone or hang in a view's list. Archive checks write an
// object, read it back and compare the two with IsEqual plus direct looks at fields. Nothing here
// opens a database.
std::string Create(OObj& object) {
    std::string out;
    EXPECT_EQ(object.ScriptCreate(out, 0), 1);
    return out;
}

// The caller takes over the raw pointer, by a unique_ptr or by pushing it into a view's
// privileges. Owner and grantor together decide how the script names the object: OPS and OPS give
// EMP, while OPS and ADM give OPS.EMP.
XPrivDef* Grant(const std::string& owner, const std::string& grantor,
                const std::string& grantable) {
    auto* p = new XPrivDef;
    p->name = "G";
    p->objectName = "EMP";
    p->owner = owner;
    p->grantor = grantor;
    p->grantee = "CLERK";
    p->privilege = "SELECT";
    p->grantable = grantable;
    return p;
}

} // namespace

TEST(SchemaRecords, SequenceScriptsOnlyTheClausesThatDifferFromDefaults) {
    // As the maximum, 27 nines count as the default and yield no Maxvalue clause, whereas 1000 is
    // written out.
    const std::string nines(27, '9');
    const struct {
        const char* last;
        const char* inc;
        const char* min;
        std::string max;
        const char* cycle;
        const char* script;
    } cases[] = {
        {"1", "1", "1", nines, "N", "Create Sequence S\r\n/\r\n"},
        {"1", "1", "1", "1000", "N", "Create Sequence S Maxvalue 1000\r\n/\r\n"},
        {"1", "-1", "1", nines, "N", "Create Sequence S Increment By -1\r\n/\r\n"},
        {"20", "1", "0", nines, "Y", "Create Sequence S Start With 20 Minvalue 0 Cycle\r\n/\r\n"},
        // Beyond 32 bits saturates, so it is not 1.
        {"4294967297", "1", "1", nines, "N", "Create Sequence S Start With 4294967297\r\n/\r\n"},
    };
    // A start of 1, increment of 1, minimum of 1 and cycle of N leave no trace in the script.
    // Changing the start to 20, the minimum to 0 and the cycle to Y adds exactly those three
    // clauses, in that order.
    for (const auto& c : cases) {
        XSeqDef s;
        s.name = "S";
        s.lastNumber = c.last;
        s.increment = c.inc;
        s.minValue = c.min;
        s.maxValue = c.max;
        s.cycle = c.cycle;
        s.order = "N";
        EXPECT_EQ(Create(s), c.script) << c.last << " " << c.inc;
    }
    // A double cannot hold 27 nines exactly; they round to the same value as 1e27, which is why an
    // exact comparison works.
    EXPECT_EQ(SequenceLimit(nines), 1e27);
    // Text that is not a number reads as 0 instead of failing.
    EXPECT_EQ(SequenceInteger("x"), 0);
}

TEST(SchemaRecords, SynonymLinkIsSpacedInTheScriptOnly) {
    XSynDef s;
    s.name = "E";
    s.objectName = "EMP";
    s.objectOwner = "OPS";
    s.dbLink = "L";
    std::string described;
    // The second argument is the indent level, seen here as one leading tab.
    s.Describe(described, 1);
    EXPECT_EQ(described, "\tOPS.EMP@L\r\n");
    EXPECT_EQ(Create(s), "Create Synonym E For OPS.EMP @L\r\n/\r\n");
}

TEST(SchemaRecords, GrantTextsAndComparison) {
    std::unique_ptr<XPrivDef> own(Grant("OPS", "OPS", "YES"));
    std::unique_ptr<XPrivDef> other(Grant("OPS", "ADM", "NO"));
    EXPECT_EQ(Create(*own), "Grant SELECT On EMP To CLERK With Grant Option\r\n/\r\n");
    EXPECT_EQ(Create(*other), "Grant SELECT On OPS.EMP To CLERK\r\n/\r\n");
    std::string text;
    other->GetGrantText(text);
    EXPECT_EQ(text, "SELECT On OPS.EMP To CLERK By ADM");
    other->system = 1;
    // The text is replaced, not appended to: the same string still held the longer wording from
    // the call before. With system set, the On part with the object drops out.
    other->GetGrantText(text);
    EXPECT_EQ(text, "SELECT To CLERK By ADM");
    EXPECT_EQ(own->IsDroppable(), 0);

    std::unique_ptr<XPrivDef> renamed(Grant("OPS", "OPS", "YES"));
    renamed->name = "Other";
    // The name takes no part in the comparison, but the grantable value does, as the next change
    // shows.
    EXPECT_EQ(own->IsEqual(renamed.get()), 1);
    renamed->grantable = "NO";
    EXPECT_EQ(own->IsEqual(renamed.get()), 0);
}

TEST(SchemaRecords, ArchivesRoundTripAndPrivilegeSystemFlagStaysBehind) {
    XSeqDef seq;
    seq.name = "S";
    seq.maxValue = "99";
    seq.dependents.push_back(new XDepDef);
    seq.dependents.front()->name = "D1";
    auto seq2 = RoundTrip(seq);
    ASSERT_TRUE(seq2);
    // The runtime class shows that the archive brought back the concrete type and not just a base
    // record.
    EXPECT_EQ(seq2->GetRuntimeClass()->name, std::string("XSeqDef"));
    EXPECT_EQ(seq2->IsEqual(&seq), 1);
    ASSERT_EQ(seq2->dependents.size(), 1u);
    EXPECT_EQ(seq2->dependents.front()->name, "D1");

    std::unique_ptr<XPrivDef> priv(Grant("OPS", "ADM", "YES"));
    priv->system = 1;
    auto priv2 = RoundTrip(*priv);
    ASSERT_TRUE(priv2);
    // The flag went in as 1 and comes back as 0, because it is not archived. IsEqual still answers
    // 1 below, so it must not look at the flag either.
    EXPECT_EQ(priv2->system, 0);
    EXPECT_EQ(priv2->IsEqual(priv.get()), 1);

    XUserDef user;
    user.name = "U";
    user.groups = {"DBA", "OPS"};
    user.properties = {{"Quota", "10"}, {"Profile", "Default"}};
    auto user2 = RoundTrip(user);
    ASSERT_TRUE(user2);
    EXPECT_EQ(user2->groups, user.groups);
    EXPECT_EQ(user2->properties, user.properties);
    XUserDef blank;
    blank.CopyFrom(&user);
    // CopyFrom leaves the groups behind although the archive carries them, so the two ways of
    // duplicating a user are not interchangeable.
    EXPECT_TRUE(blank.groups.empty());
}

TEST(SchemaTexts, ViewArchiveReadsBothFormsAndKeepsPrivileges) {
    XViewDef view;
    view.name = "V";
    view.text = "select 1";
    view.privileges.push_back(Grant("OPS", "OPS", "NO"));
    auto copy = RoundTrip(view);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->name, "V");
    EXPECT_EQ(copy->privileges.size(), 1u);
    EXPECT_EQ(copy->IsEqual(&view), 1);

    // Builds the older form by hand: name, text and three zero counts, with nothing about
    // privileges after them. The order of the writes is the format, so it must match what
    // Serialize reads.
    platform::Archive old;
    old.WriteString("Old");
    old.WriteString("select 2");
    old.WriteCount(0); // columns
    old.WriteCount(0); // depends
    old.WriteCount(0); // dependents
    platform::Archive in(old.Buffer());
    XViewDef read;
    read.Serialize(in);
    // Reaching the end exactly proves that the reader neither stopped early nor looked for a
    // privilege count that this form lacks.
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(read.name, "Old");
    EXPECT_EQ(read.text, "select 2");
    EXPECT_TRUE(read.privileges.empty());
}

// A match needs the start of the text or white space before it, so an opening parenthesis prevents
// the replacement. Just the first match changes, and the white space around it stays as it was.
TEST(SchemaTexts, DistinctrowBecomesDistinctOnlyAsAWholeWord) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Select DISTINCTROW a From t", "Select Distinct a From t"},
        {"distinctrow a", "Distinct a"},
        {"Select\tDistinctRow\r\na", "Select\tDistinct\r\na"},
        {"Select DistinctRows a", "Select DistinctRows a"},
        {"Select (Distinctrow a)", "Select (Distinctrow a)"},
        {"Select Distinctrow Distinctrow", "Select Distinct Distinctrow"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceDistinctrow(c.in), c.out) << c.in;
}

// In the first case "a  ", an empty line and "b" reduce to the lines a and b, which equal the
// other text. A leading blank or an extra line with content still makes a difference.
TEST(SchemaTexts, TextsCompareIgnoringTrailingBlanksAndEmptyLines) {
    const struct {
        const char* a;
        const char* b;
        std::int32_t equal;
    } cases[] = {{"a  \r\n\r\nb\n", "a\nb", 1}, {"a\nb", " a\nb", 0}, {"a\nb", "a\nb\nc", 0}};
    for (const auto& c : cases) {
        XViewDef x, y;
        x.text = c.a;
        y.text = c.b;
        EXPECT_EQ(x.IsEqual(&y), c.equal) << c.a;
    }
}

TEST(SchemaTexts, TriggerScriptAndDisabledForm) {
    XTrigDef t;
    t.name = "TR";
    // The script splits this value: BEFORE goes ahead of the event, and EACH ROW turns into For
    // Each Row after the table.
    t.triggerType = "BEFORE EACH ROW";
    t.event = "INSERT";
    t.tableName = "EMP";
    t.tableOwner = "OPS";
    // This wording names the defaults, so the script omits it; the different clause set further
    // down is written.
    t.referencing = "REFERENCING NEW AS NEW OLD AS OLD";
    t.status = "ENABLED";
    t.body = "begin null; end;";
    EXPECT_EQ(Create(t), "Create or Replace Trigger TR BEFORE INSERT On OPS.EMP For Each Row\r\n"
                         "begin null; end;\r\n/\r\n");
    // A disabled trigger is still created in full, then followed by a second statement that
    // disables it.
    t.status = "DISABLED";
    t.referencing = "REFERENCING NEW AS N";
    t.when = "(N.A > 0)";
    t.SetFlags(FlagUnixLines, 1);
    EXPECT_EQ(Create(t), "Create or Replace Trigger TR BEFORE INSERT On OPS.EMP REFERENCING NEW "
                         "AS N For Each Row When (N.A > 0)\nbegin null; end;\n/\n"
                         "Alter Trigger TR Disable\n/\n");
    std::string described;
    t.Describe(described, 0);
    // The flag governs descriptions too: with a carriage return before the line feed this search
    // would find nothing.
    EXPECT_NE(described.find("Event: INSERT\n"), std::string::npos);
    // Starts at 1 so that the 0 expected below can only come from the call.
    std::int32_t enabled = 1;
    EXPECT_EQ(t.GetEnabled(enabled), 1);
    EXPECT_EQ(enabled, 0);
}

TEST(SchemaTexts, ViewFlagsReachItsPrivilegesAndScriptFollowsThem) {
    XViewDef view;
    view.name = "V";
    view.text = "select a\r\nfrom t";
    view.privileges.push_back(Grant("OPS", "OPS", "NO"));
    // Set after the privilege was added, since the flag has to reach the objects already in the
    // list. The carriage return inside the view's own text goes as well, not just those the script
    // adds.
    view.SetFlags(FlagUnixLines, 1);
    EXPECT_EQ(Create(view), "Create or Replace View V As \nselect a\nfrom t\n/\n"
                            "Grant SELECT On EMP To CLERK\n/\n");
    view.SetFlags(FlagUnixLines, 0);
    EXPECT_EQ(view.privileges.front()->flags & FlagUnixLines, 0u);
}
