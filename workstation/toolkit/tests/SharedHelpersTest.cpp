/*
 * Checks the small free functions shared by the toolkit: splitting and parsing text, formatting
 * numbers, packing dates, converting colours, registry access by path, and menu and HTML lookups.
 * Most tests run a table of inputs against expected outputs, and many also check what happens to
 * the output argument when a call finds nothing, since some functions clear it and others leave it
 * alone. The registry and resource tests work on process-wide state.
 */
#include <gtest/gtest.h>

#include "platform/core/KeyStore.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;

namespace {

TEST(SharedHelpers, SplitString) {
    struct Case {
        std::string text, delimiters;
        std::vector<std::string> parts;
    };
    // The delimiters are a set of characters, so "; " splits at either one. A separator at the
    // start gives one empty part, a run of them counts as one, and a trailing one adds nothing:
    // ",a,,b," gives "", "a" and "b".
    const Case cases[] = {
        {",a,,b,", ",", {"", "a", "b"}},    {"", ",", {}},     {"one", ",", {"one"}},
        {"a; b;;c", "; ", {"a", "b", "c"}}, {";;", ";", {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> parts;
        EXPECT_EQ(SplitString(c.text, parts, c.delimiters), int(c.parts.size())) << c.text;
        EXPECT_EQ(parts, c.parts) << c.text;
    }
    // Entries beyond the count are left as they were.
    std::vector<std::string> parts{"x", "y", "z"};
    // The vector is not shrunk, so a caller that reuses one must go by the returned count and not
    // by its size.
    EXPECT_EQ(SplitString("p", parts, ","), 1);
    EXPECT_EQ(parts, (std::vector<std::string>{"p", "y", "z"}));
}

TEST(SharedHelpers, ParseNumberedFieldsNeedsTheTrailingSeparator) {
    struct Case {
        std::string text;
        std::map<int, std::string> fields;
        int result;
    };
    // A field counts only once its separator is seen, so the 2=b at the end of the first text is
    // dropped. Values are trimmed, pieces without a number or an equals sign are skipped, and the
    // later of two equal numbers wins. The result is -1 when the scan reaches the end of the text
    // and 0 when a leading separator stops it.
    const Case cases[] = {
        {"1=a;2=b", {{1, "a"}}, -1},
        {"1=a;2=b;", {{1, "a"}, {2, "b"}}, -1},
        {"1= spaced ;=skip;x;3=c;", {{1, "spaced"}, {3, "c"}}, -1},
        {";1=a;", {}, 0}, // a separator standing first ends the scan
        {"4=x;4=y;", {{4, "y"}}, -1},
    };
    for (const Case& c : cases) {
        std::map<int, std::string> fields;
        EXPECT_EQ(platform::ParseNumberedFields(c.text, fields, ';'), c.result) << c.text;
        EXPECT_EQ(fields, c.fields) << c.text;
    }
}

TEST(SharedHelpers, NumbersAndGrouping) {
    struct Group {
        const char* in;
        const char* out;
    };
    // Only the digits before the point are grouped, and the sign is not counted as one of them:
    // "-123" must not become "-,123". Blanks around the number are removed.
    for (auto g :
         {Group{"  999 ", "999"}, Group{"1000", "1,000"}, Group{"-1234567.5", "-1,234,567.5"},
          Group{"-123", "-123"}, Group{"123456", "123,456"}, Group{"", ""}})
        EXPECT_EQ(GroupThousands(g.in), g.out) << g.in;

    struct Format {
        double x;
        bool keep;
        const char* out;
    };
    // At least two decimals are shown. The third appears when it is not zero, as in -0.125, or
    // when the flag asks for it, as in 1.200.
    for (auto f :
         {Format{1.25, false, "1.25"}, Format{1.2, false, "1.20"}, Format{1.2, true, "1.200"},
          Format{3.5, false, "3.50"}, Format{2, false, "2.00"}, Format{-0.125, false, "-0.125"}})
        EXPECT_EQ(platform::FormatNumber(f.x, f.keep), f.out) << f.x;
    // Results are values: a row of many cells keeps each of its texts.
    std::vector<std::string> row;
    for (int i = 0; i < 30; ++i)
        row.push_back(platform::FormatNumber(i, true));
    EXPECT_EQ(row[0], "0.000");
    EXPECT_EQ(row[29], "29.000");
}

TEST(SharedHelpers, TopicsNamesAndDates) {
    std::string a = "keep", b = "keep";
    // The letters are accepted in either case, but S must come before C. In the wrong order the
    // call returns 0 and leaves both outputs as they were.
    EXPECT_EQ(ParseDdeTopic("s123c1", a, b), 1);
    EXPECT_EQ(a, "123");
    EXPECT_EQ(b, "1");
    a = b = "keep";
    EXPECT_EQ(ParseDdeTopic("C12S3", a, b), 0);
    EXPECT_EQ(a, "keep");
    EXPECT_EQ(DdeTopic("55", "1"), "S55C1");
    struct Unit {
        int unit;
        const char* name;
    };
    // Only units 2 to 6 have names, and the numbers on either side give an empty text.
    for (auto u : {Unit{2, "Second"}, Unit{3, "Minute"}, Unit{4, "Hour"}, Unit{5, "Day"},
                   Unit{6, "Week"}, Unit{1, ""}, Unit{7, ""}})
        EXPECT_EQ(IntervalName(u.unit), u.name);
    // The month takes the four bits above the five of the day, so packed dates compare in calendar
    // order. Here (2024 * 16 + 3) * 32 + 17 is 1036401.
    EXPECT_EQ(PackDate(platform::OleDate(2024, 3, 17)), (2024 * 16 + 3) * 32 + 17);
}

TEST(SharedHelpers, ColoursFromHsv) {
    struct Case {
        int h, s, v;
        std::uint32_t colour;
    };
    // Hue, saturation and value run on a scale of 240, not 360 or 255: green lies at 80 and blue
    // at 160. Half value is 120 / 240 * 255 = 127.5, cut down to 0x7F. Results have red in the low
    // byte, so hue 0 gives 0x0000FF.
    for (auto c :
         {Case{0, 240, 240, 0x0000FF}, Case{80, 240, 240, 0x00FF00}, Case{160, 240, 240, 0xFF0000},
          Case{0, 0, 120, 0x7F7F7F}, Case{40, 240, 240, 0x00FFFF}})
        EXPECT_EQ(HsvToColorRef(c.h, c.s, c.v), c.colour) << c.h << "," << c.s << "," << c.v;
}

TEST(SharedHelpers, TextsLinesAndNulBuffers) {
    std::string t = "<a href=\"x\">Tom's & Co</a>";
    // The ampersands that the replacements bring in must not be escaped again, or "<" would end up
    // as "&amp;lt;".
    HtmlEscape(t);
    EXPECT_EQ(t, "&lt;a href=&quot;x&quot;&gt;Tom&apos;s &amp; Co&lt;/a&gt;");

    const std::string text = "first\r\n\n  \nsecond\nlast  ";
    int pos = 0;
    std::string line;
    std::vector<std::string> lines;
    // The position moves on with each call. Blank lines are skipped, and the carriage return and
    // trailing blanks are cut from the lines returned.
    while (ReadNextLine(text, pos, line))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "second", "last"}));
    EXPECT_EQ(pos, int(text.size()));
    pos = 0;
    line = "untouched";
    // With only blank lines left the call returns 0 and does not touch the output line.
    EXPECT_EQ(ReadNextLine("\n  \n ", pos, line), 0);
    EXPECT_EQ(line, "untouched");

    std::string buffer = "head";
    // Four bytes, the NUL and four more make 9.
    EXPECT_EQ(AppendNulSeparated(buffer, "tail"), 9);
    std::string tail;
    EXPECT_EQ(SplitAtNul(buffer, tail), 4);
    EXPECT_EQ(buffer, "head");
    EXPECT_EQ(tail, "tail");
    EXPECT_EQ(SplitAtNul(buffer, tail), 0);
    // The length is given because the constructor would otherwise stop at the NUL. The split
    // returns 0 here and yet cuts the buffer to "x", so a result of 0 does not mean an unchanged
    // buffer.
    std::string endsInNul("x\0", 2);
    EXPECT_EQ(SplitAtNul(endsInNul, tail), 0);
    EXPECT_EQ(endsInNul, "x");

    platform::Variant empty;
    std::string out = "x";
    EXPECT_EQ(VariantToString(empty, out), 0);
    EXPECT_EQ(out, "");
    platform::Variant n(std::int32_t(42));
    // The conversion changes the variant itself: it held an integer before the call and holds text
    // afterwards.
    EXPECT_EQ(VariantToString(n, out), 1);
    EXPECT_EQ(out, "42");
    EXPECT_TRUE(n.IsText());

    std::list<std::string> sorted{"old"};
    // Only the new strings are sorted, and they go after what the list already holds. The order
    // goes by character code, so "C" comes before "a".
    SortStringList({"b", "a", "C"}, sorted);
    EXPECT_EQ(sorted, (std::list<std::string>{"old", "C", "a", "b"}));
}

TEST(SharedHelpers, ProgramVersion) {
    std::string v;
    EXPECT_EQ(GetProgramVersion(v), 1);
    ASSERT_EQ(v.size(), 4u); // "M.BR" with B and R single digits
    EXPECT_EQ(v[1], '.');
}

TEST(SharedHelpers, RegistryValuesBySubKeyPath) {
    olbem::test::TestRoot();
    const std::string base = "SOFTWARE\\Brenlow\\Zorvani";
    // The path is split at the backslash: the value Colour lands in the sub-key Props under the
    // base.
    EXPECT_EQ(WriteRegistryValue(base, "Props\\Colour", "00ff0000"), 1);
    EXPECT_EQ(platform::KeyStore::Default()
                  .GetString(platform::Hive::LocalMachine, base + "\\Props", "Colour")
                  .value_or(""),
              "00ff0000");
    std::string out = "keep";
    EXPECT_EQ(ReadRegistryValue(base, "Props\\Colour", out), 1);
    EXPECT_EQ(out, "00ff0000");
    out = "keep";
    EXPECT_EQ(ReadRegistryValue(base, "Props\\Missing", out), 0);
    EXPECT_EQ(out, "keep");
    // A leading backslash is not a sub-key.
    EXPECT_EQ(WriteRegistryValue(base, "\\Top", "1"), 1);
    EXPECT_EQ(platform::KeyStore::Default()
                  .GetString(platform::Hive::LocalMachine, base, "Top")
                  .value_or(""),
              "1");
}

TEST(SharedHelpers, MenusAndHtmlResources) {
    using platform::gui::Menu;
    Menu top;
    auto file = std::make_shared<Menu>();
    file->AppendMenu(0, 57600, "&New");
    auto recent = std::make_shared<Menu>();
    recent->AppendMenu(0, 33000, "One");
    file->AppendPopup("Recent", recent);
    top.AppendPopup("&File", file);
    top.AppendMenu(0, 99, "Top item");
    // The result is the submenu that holds the command directly, at whatever depth: 33000 gives
    // the inner menu and not the File menu around it.
    EXPECT_EQ(FindMenuOfCommand(&top, 57600, nullptr), file.get());
    EXPECT_EQ(FindMenuOfCommand(&top, 33000, nullptr), recent.get());
    EXPECT_EQ(FindMenuOfCommand(&top, 99, nullptr), nullptr); // the top level never matches
    std::string text = "x";
    // The result is the length of the text with its ampersand. Searching by command also reaches
    // into submenus.
    EXPECT_EQ(GetMenuText(top, 57600, text, platform::gui::MF_BYCOMMAND), 4);
    EXPECT_EQ(text, "&New");
    // The top menu has two items, so position 5 does not exist. The call returns 0 and clears the
    // text.
    EXPECT_EQ(GetMenuText(top, 5, text, platform::gui::MF_BYPOSITION), 0);
    EXPECT_EQ(text, "");

    // Resources are process-wide, so the test starts from an empty state and resets again at the
    // end.
    platform::gui::Resources::Reset();
    auto english = platform::gui::ResourceModule::Parse("DATA HTML 140 \"<p>en</p>\"\n", nullptr);
    auto arabic = platform::gui::ResourceModule::Parse(
        "LANGUAGE arabic RTL\nDATA HTML 140 \"<p>ar</p>\"\n", nullptr);
    ASSERT_TRUE(english && arabic);
    platform::gui::Resources::SetProgramModule(english);
    std::string page;
    EXPECT_EQ(LoadHtmlResource(140, page), 1);
    EXPECT_EQ(page, "<p>en</p>");
    platform::gui::Resources::SwitchLanguage(arabic);
    EXPECT_EQ(LoadHtmlResource(140, page), 1);
    EXPECT_EQ(page, "<p>ar</p>");
    // Neither module has an entry 141.
    EXPECT_EQ(LoadHtmlResource(141, page), 0);
    platform::gui::Resources::Reset();
}

} // namespace
