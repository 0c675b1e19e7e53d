// The schema object base and its helpers, over a small object whose enabled state, equality and
// creation script a test sets.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dbdriver/OObj.h"
#include "dbdriver/SchemaText.h"

using namespace sorbix;

namespace {

// The base's helpers reach these overrides through virtual calls: GetEnableText asks GetEnabled,
// the "definition" item runs ScriptCreate, list comparison uses IsEqual and CopyByArchive goes
// through Serialize. Changing an override therefore changes what several tests below expect.
class Probe : public OOBJ {
public:
    Probe(std::int32_t t, std::string n) {
        // SetObjectType also fills `typeText`, which ScriptCreate prints; assigning `type` alone
        // would leave the kind out of the script.
        SetObjectType(t);
        name = std::move(n);
    }
    std::int32_t GetEnabled(std::int32_t& enabled) override {
        // A negative state answers 0 and leaves `enabled` as it was, so callers must look at the
        // answer before the value.
        if (enabledState < 0)
            return 0;
        enabled = enabledState;
        return 1;
    }
    std::int32_t IsEqual(const OObj* other) override {
        // A null or an object of another class casts to null and counts as unequal. Name and body
        // are compared exactly; the type is not.
        auto* p = dynamic_cast<const Probe*>(other);
        return p && p->name == name && p->body == body ? 1 : 0;
    }
    std::int32_t ScriptCreate(std::string& out, std::int32_t level) override {
        // The level becomes leading tabs, and AddLineEnd picks the line end from the object's
        // flags. No "/" line follows, unlike in the base's drop script.
        Indent(out, level);
        out += "Create " + typeText + " " + name;
        AddLineEnd(out);
        return 1;
    }
    // The same list serves writing and reading, so its order is the archive's order. Type and
    // enabled state are not in it and do not travel with a copy.
    void Serialize(platform::Archive& ar) override { SerializeSchemaTexts(ar, {&name, &body}); }
    std::int32_t enabledState = -1; // -1: the kind has no enabled state
    std::string body;
};

} // namespace

// The name comes from type & 0xFFF: 0x12002 leaves 2, Table, and 0x3009 leaves 9, Trigger. The
// codes 16 and 262 lie just past named ones, and -1 leaves 0xFFF, which has no name.
TEST(SchemaObjectBase, TypeNamesLookAtTheLowTwelveBits) {
    const struct {
        std::int32_t type;
        const char* name;
    } cases[] = {{0x12002, "Table"},   {0, "Sequence"},       {15, "Group"},
                 {16, "Not Defined"},  {256, "Index Column"}, {261, "Relation Column"},
                 {262, "Not Defined"}, {0x3009, "Trigger"},   {-1, "Not Defined"}};
    for (const auto& c : cases)
        EXPECT_EQ(ObjectTypeName(c.type), c.name) << std::hex << c.type;
}

TEST(SchemaObjectBase, DatabaseCodeFamilyAndSetDbType) {
    Probe oracle(0x3002, "A"), server(0x12002, "B"), access(0x22002, "C"), server2(0x12101, "D");
    EXPECT_EQ(oracle.GetDbCode(), 0x3000);
    // The database code is the type without its low twelve bits: 0x12101 splits into 0x12000 and
    // 0x101, which is 257.
    EXPECT_EQ(server2.GetDbCode(), 0x12000);
    EXPECT_EQ(ObjectCodeOf(server2), 257);
    // Bits 16-19 are the family: 0x3000 (family 0) is not 0x12000 (family 1).
    EXPECT_EQ(oracle.SameDbFamily(&server), 0);
    EXPECT_EQ(server.SameDbFamily(&server2), 1);
    // Both types have 0x2000 in bits 12-15, but their families are 1 and 2, so they do not match.
    EXPECT_EQ(server.SameDbFamily(&access), 0);

    // SetDbType takes just the bits above the low twelve: 0xABC is dropped and the object keeps
    // its own 0x101, giving 0x22101.
    server2.SetDbType(0x22ABC);
    EXPECT_EQ(server2.type, 0x22101);

    OOBJ fresh;
    EXPECT_EQ(fresh.type, -1);
    EXPECT_EQ(fresh.Level, -1);
    EXPECT_EQ(fresh.IsTable(), 0);
    EXPECT_EQ(oracle.IsTable(), 1);
}

// Mode 0 lets both objects through, modes 1 and 3 the marked one, modes 2 and 4 the unmarked one.
TEST(SchemaObjectBase, PassesMarkByMode) {
    Probe marked(2, "M"), plain(2, "P");
    marked.Marked = 1;
    const struct {
        std::int32_t mode;
        std::int32_t marked, plain;
    } cases[] = {{0, 1, 1}, {1, 1, 0}, {2, 0, 1}, {3, 1, 0}, {4, 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(marked.PassesMark(c.mode), c.marked) << c.mode;
        EXPECT_EQ(plain.PassesMark(c.mode), c.plain) << c.mode;
    }
}

// Mode 1 writes the present state and mode 4 the opposite one. Mode 2 gives Enable for a disabled
// trigger and mode 3 Disable for an enabled one. Modes 0 and 5, or a kind without an enabled
// state, answer 0 and leave the text alone.
TEST(SchemaObjectBase, EnableTextByModeAndState) {
    const struct {
        std::int32_t state, mode, answer;
        const char* text;
    } cases[] = {
        {1, 1, 1, "Alter Trigger T1 Enable"},
        {0, 1, 1, "Alter Trigger T1 Disable"},
        {0, 2, 1, "Alter Trigger T1 Enable"},
        {1, 3, 1, "Alter Trigger T1 Disable"},
        {1, 4, 1, "Alter Trigger T1 Disable"},
        {0, 4, 1, "Alter Trigger T1 Enable"},
        {1, 5, 0, "untouched"},
        {1, 0, 0, "untouched"},
        {-1, 1, 0, "untouched"},
    };
    for (const auto& c : cases) {
        Probe trigger(9, "T1");
        trigger.enabledState = c.state;
        std::string text = "untouched";
        EXPECT_EQ(trigger.GetEnableText(c.mode, text), c.answer) << c.state << "/" << c.mode;
        EXPECT_EQ(text, c.text) << c.state << "/" << c.mode;
    }
}

// The whole label must match, so "nAmE x" is not taken for Name, and the fallback text repeats the
// label as it was asked for. The definition is the create script at level 0.
TEST(SchemaObjectBase, ItemTextsCompareLabelsWithoutCase) {
    Probe view(4, "V1");
    const struct {
        const char* item;
        const char* text;
    } cases[] = {{"name", "V1"},
                 {"NAME", "V1"},
                 {"Description", "Basic Object"},
                 {"definition", "Create View V1\r\n"},
                 {"Comment", "No Text For:Comment"},
                 {"nAmE x", "No Text For:nAmE x"}};
    for (const auto& c : cases)
        EXPECT_EQ(view.GetItemText(c.item), c.text) << c.item;
}

// The cut is at the first dot, so "a.b.c" keeps "b.c". A leading dot has no owner before it and
// the name stays whole, while "x." leaves an empty name.
TEST(SchemaObjectBase, NameWithoutOwner) {
    const struct {
        const char* name;
        const char* without;
    } cases[] = {{"dbo.Orders", "Orders"}, {"a.b.c", "b.c"}, {".x", ".x"},
                 {"plain", "plain"},       {"", ""},         {"x.", ""}};
    for (const auto& c : cases) {
        Probe table(2, c.name);
        EXPECT_EQ(table.GetNameWithoutOwner(), c.without) << c.name;
    }
}

TEST(SchemaObjectBase, IndentAndLineEnds) {
    Probe table(2, "T");
    const struct {
        std::int32_t count;
        const char* text;
    } indents[] = {{-3, ""}, {0, ""}, {1, "\t"}, {3, "\t\t\t"}};
    for (const auto& c : indents) {
        // The starting "x" shows that Indent appends to the text and does not replace it; a
        // negative count adds nothing.
        std::string out = "x";
        EXPECT_EQ(table.Indent(out, c.count), 1);
        EXPECT_EQ(out, std::string("x") + c.text) << c.count;
    }
    // A line feed gets a carriage return unless it already has one, and a lone carriage return
    // stays. In "a\r\n\nb\n" the first break is kept and the other two grow, so normalizing twice
    // changes nothing more.
    const struct {
        const char* in;
        const char* out;
    } normalize[] = {{"a\nb", "a\r\nb"},
                     {"a\r\nb", "a\r\nb"},
                     {"\n\n", "\r\n\r\n"},
                     {"a\rb", "a\rb"},
                     {"", ""},
                     {"a\r\n\nb\n", "a\r\n\r\nb\r\n"}};
    for (const auto& c : normalize)
        EXPECT_EQ(OOBJ::NormalizeLineEnds(c.in), c.out) << c.in;
    EXPECT_EQ(OOBJ::StripCarriageReturns("a\r\nb\r"), "a\nb");
    // Unlike StripCarriageReturns, this removes a carriage return just where a line feed follows,
    // so the last one in the text remains.
    EXPECT_EQ(table.ToUnixLineEnds("a\r\nb\r\n\r"), "a\nb\n\r");
}

TEST(SchemaObjectBase, GoldenDropPromptAndSeparator) {
    Probe table(0x12002, "Orders");
    std::string out;
    EXPECT_EQ(table.ScriptDrop(out, 1), 1);
    // The level indents the Drop line but not the "/" that ends the statement.
    EXPECT_EQ(out, "\tDrop Table Orders\r\n/\r\n");

    // The second argument sets or clears the flag. The flag governs both line ends of the script,
    // the one after "/" included.
    table.SetFlags(FlagUnixLines, 1);
    out.clear();
    table.ScriptDrop(out, 1);
    EXPECT_EQ(out, "\tDrop Table Orders\n/\n");
    table.SetFlags(FlagUnixLines, 0);
    EXPECT_EQ(table.flags, 0u);

    out.clear();
    EXPECT_EQ(table.AddPrompt(out), 0);
    EXPECT_EQ(out, "");
    table.SetPrompt(1);
    EXPECT_EQ(table.AddPrompt(out), 1);
    EXPECT_EQ(out, "Prompt Table:Orders\r\n");

    out.clear();
    table.AddSeparator(out, 2);
    EXPECT_EQ(out, "\t\t" + std::string(59, '-') + "\r\n");
}

namespace {
struct CaptureFile : SchemaFile {
    std::string bytes;
    // Counted apart from the bytes, because a write of size zero would leave `bytes` empty and go
    // unnoticed.
    int writes = 0;
    void Write(const void* data, std::size_t size) override {
        bytes.append(static_cast<const char*>(data), size);
        ++writes;
    }
};
} // namespace

TEST(SchemaObjectBase, FileVariantsWriteOnlyWhatTheTextVariantAnswered) {
    // A plain OOBJ, since Probe would supply a creation script. Create and alter answer 0, and
    // then the file must not be touched at all.
    OOBJ base;
    base.name = "N";
    base.SetObjectType(4);
    CaptureFile file;
    EXPECT_EQ(base.WriteScriptCreate(file, 0), 0); // the base has no creation script
    EXPECT_EQ(file.writes, 0);
    EXPECT_EQ(base.WriteScriptAlter(file, &base, 0), 0);
    EXPECT_EQ(file.writes, 0);
    EXPECT_EQ(base.WriteScriptDrop(file, 0), 1);
    base.WriteTerminator(file);
    // The first "/" belongs to the drop script and the second comes from WriteTerminator.
    EXPECT_EQ(file.bytes, "Drop View N\r\n/\r\n/\r\n");
}

// The two IX_KEEP objects are separate but equal, so neither is scripted. Drops come ahead of
// creates, which lets a changed object that keeps its name be dropped before it is made again.
TEST(SchemaObjectBase, ScriptListChangesDropsTheOldAndCreatesTheNew) {
    Probe keep(3, "IX_KEEP"), old(3, "IX_OLD"), keep2(3, "IX_KEEP"), fresh(3, "IX_NEW");
    ObjectList a{&keep, &old}, b{&keep2, &fresh};
    std::string out;
    EXPECT_EQ(ScriptListChanges(a, b, out, 0), 1);
    EXPECT_EQ(out, "Drop Index IX_OLD\r\n/\r\nCreate Index IX_NEW\r\n");
}

TEST(SchemaObjectBase, ListHelpers) {
    Probe a(2, "Alpha"), b(2, "beta"), c(2, "Gamma");
    ObjectList list{&a, &b, &c};
    EXPECT_EQ(JoinNames(list), "Alpha,beta,Gamma");
    // The first character of the pair opens a name and the second closes it.
    EXPECT_EQ(JoinNamesQuoted(list, "[]"), "[Alpha],[beta],[Gamma]");
    EXPECT_EQ(JoinNames({}), "");
    EXPECT_EQ(FindByNameNoCase(list, "BETA"), &b);
    EXPECT_EQ(FindByNameNoCase(list, "delta"), nullptr);
    ObjectPos pos;
    // FindByName respects case, unlike FindByNameNoCase, and on success leaves `pos` at the object
    // found.
    EXPECT_EQ(FindByName(list, "Gamma", pos), &c);
    EXPECT_EQ(*pos, &c);
    EXPECT_EQ(FindByName(list, "gamma", pos), nullptr);
    EXPECT_EQ(TextEquals("a", "a"), 1);
    EXPECT_EQ(TextEquals("a", "A"), 0);

    // Membership goes by IsEqual and not by address: the twin was never put in the list, yet it
    // counts as in it until its body differs.
    Probe twin(2, "beta");
    EXPECT_EQ(twin.IsIn(list), 1);
    twin.body = "other";
    EXPECT_EQ(twin.IsIn(list), 0);
    EXPECT_EQ(twin.Differs(&b), 1);
}

TEST(SchemaObjectBase, KindTestsAreExact) {
    Probe probe(2, "T");
    OOBJ base;
    EXPECT_TRUE(base.IsKindOf(OOBJ::ClassInfoOf()));
    EXPECT_FALSE(base.IsKindOf(OObj::ClassInfoOf()));
    // Lookup by name has to give the very record that ClassInfoOf returns, as the pointers are
    // compared.
    EXPECT_EQ(platform::ClassRegistry::Instance().Find("OObj"), OObj::ClassInfoOf());
    EXPECT_EQ(OObj::ClassInfoOf()->schema, 0);
}

TEST(SchemaObjectBase, CopyByArchiveKeepsEveryCharacter) {
    Probe source(2, "جدول_الأسعار"), target(2, "");
    source.body = "Ω ≠ ? \xF0\x9F\x93\x88"; // outside the archive code page
    EXPECT_EQ(CopyByArchive(&target, &source), 1);
    EXPECT_EQ(target.name, source.name);
    EXPECT_EQ(target.body, source.body);
    // Outside the copy the archive texts still go through the code page.
    platform::Archive ar;
    WriteSchemaText(ar, "Ω");
    // The buffer holds the length and then the text. Omega is two bytes in UTF-8 but becomes a
    // single '?', so the length is 1.
    EXPECT_EQ(ar.Buffer(), (std::vector<std::uint8_t>{1, '?'}));
}

TEST(SchemaObjectBase, DestructorDeletesDependencyMembers) {
    // The counter is held by reference, so the count survives the objects that raise it.
    struct Counted : OOBJ {
        explicit Counted(int& n) : count(n) {}
        ~Counted() override { ++count; }
        int& count;
    };
    int deleted = 0;
    {
        OOBJ owner;
        // The owner deletes what both lists hold, so members must come from new and belong to one
        // owner. The inner block ends the owner's life before the count is read; the null entry
        // adds nothing.
        owner.depends.push_back(new Counted(deleted));
        owner.dependents.push_back(new Counted(deleted));
        owner.dependents.push_back(nullptr);
    }
    EXPECT_EQ(deleted, 2);
}

// --- text helpers ---------------------------------------------------------------------------

TEST(SchemaText, MatchesPattern) {
    // A star before more text takes at least one character, so "*B" refuses "B", but a closing
    // star may take none. A question mark takes one character, not one byte: the Arabic letter is
    // two bytes long. A backslash makes the next sign literal, and an unclosed bracket matches
    // nothing.
    const struct {
        const char* name;
        const char* pattern;
        std::int32_t match;
    } cases[] = {
        {"AB", "*B", 1},      {"B", "*B", 0},       {"A", "A*", 1},      {"ABC", "A*", 1},
        {"X1", "[^0-9]*", 1}, {"1X", "[^0-9]*", 0}, {"A", "[AB", 0},     {"AB", "[AB", 0},
        {"", "", 1},          {"A", "", 0},         {"", "*", 1},        {"", "?", 0},
        {"ABC", "A?C", 1},    {"AC", "A?C", 0},     {"A*", "A\\*", 1},   {"AB", "A\\*", 0},
        {"B", "[A-C]", 1},    {"D", "[A-C]", 0},    {"ع", "?", 1},       {"ORDERS", "ORD*", 1},
        {"MARKET", "A-M", 0}, {"M", "A-M", 1},      {"ALPHA", "A-M", 1}, {"Z", "-M", 0},
        {"B", "-M", 1},       {"Z", "N-", 1},       {"a-b", "[a]-b", 1}, {"ab", "a[b-]", 1},
    };
    // A dash outside brackets makes a range over whole names with its bounds included: "M" is
    // within "A-M", but "MARKET" sorts after "M" and is out. A missing bound leaves that side
    // open. After a bracket, as in "[a]-b", the dash is an ordinary character.
    for (const auto& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST(SchemaText, MatchesMask) {
    // Parts are tried in turn and blanks after a comma are skipped. An empty last part matches
    // nothing, not even an empty name, whereas a comma at the very start belongs to the pattern,
    // so ",X" matches the name ",X".
    const struct {
        const char* name;
        const char* mask;
        std::int32_t match;
    } cases[] = {
        {"ORDERS", "ORD*,CUST*", 1},
        {"CUSTOMERS", "ORD*, CUST*", 1},
        {"ITEMS", "ORD*,CUST*", 0},
        {"ALPHA", "A-M,Z*", 1},
        {"MARKET", "A-M,Z*", 0},
        {"ZONE", "A-M,Z*", 1},
        {"X", "X,", 1},
        {"Y", "X,", 0},
        {"", "X,", 0},
        {",X", ",X", 1},
        {"X", "  ", 0},
        {"Orders", "ORD*", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask, ','), c.match) << c.name << " ~ " << c.mask;
}

TEST(SchemaText, LinesAndWords) {
    std::size_t pos = 0;
    std::string line;
    const std::string text = "a \n\n  \t\nb\r\nlast";
    std::vector<std::string> lines;
    // Each call moves `pos` past the line it returns. Blank lines are skipped, trailing blanks and
    // carriage returns are cut, and a last line without a line end still counts.
    while (NextTextLine(text, pos, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "last"}));

    EXPECT_EQ(SameLines("a \n\nb", "a\nb"), 1);
    EXPECT_EQ(SameLines("a\nb\n", "a\r\nb"), 1);
    // Blanks at the start of a line count as a difference, while those at its end do not.
    EXPECT_EQ(SameLines("a\nb", "a\n b"), 0);
    EXPECT_EQ(SameLines("a\nb", "a"), 0);
    EXPECT_EQ(SameLines("", "\n \n"), 1);

    // A word must be bounded by an end of the text, a blank, a tab, a carriage return or a NUL; a
    // dot does not bound it. The search goes on after a false start: "ordersx orders" fails at 0
    // and succeeds at 8.
    const struct {
        // A std::string, because one text contains a NUL and needs its length of 8 given; a plain
        // literal would end after "x".
        std::string text;
        const char* word;
        std::int32_t at;
    } words[] = {
        {"SELECT ORDERS FROM X", "orders", 7},
        {"SELECT MYORDERS FROM X", "orders", -1},
        {"orders", "ORDERS", 0},
        {"x\torders\r", "orders", 2},
        {std::string("x\0orders", 8), "orders", 2},
        {"ordersx orders", "orders", 8},
        {"x.orders", "orders", -1},
        {"abc", "", -1},
    };
    for (const auto& c : words)
        EXPECT_EQ(FindWord(c.text, c.word), c.at) << c.text;
}
