/*
 * Tests named styles: their file format, the lookup of a value through "@" references, and the
 * registry that loads and saves them. OneStyleFile gives the exact bytes of a registry holding one
 * style, and the file tests write, read, truncate and reload those same bytes. Properties are
 * added to a THeme, a Theme bound to it with a section looks values up, and THemes keeps the
 * styles by name.
 */
#include <gtest/gtest.h>

#include "workstation/toolkit/THeme.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using olbem::test::ByteBuilder;

namespace {

// Style file: current name, int32 count, then each style's name and properties.
olbem::test::Bytes OneStyleFile() {
    // Each property is four zero bytes, its name and its value text twice, which is what a
    // FromString property with zero for both numbers writes.
    return ByteBuilder()
        .s("Dark")       // current style
        .b({1, 0, 0, 0}) // one style
        .s("Dark")       // its name
        .b({2, 0, 0, 0}) // two properties
        .b({0, 0, 0, 0})
        .s("Base")
        .s("00c0c0c0")
        .s("00c0c0c0")
        .b({0, 0, 0, 0})
        .s("Cat.BgCol")
        .s("@Base")
        .s("@Base")
        .bytes;
}

TEST(NamedStyles, FileGoldenBytesRoundTrip) {
    THemes themes;
    themes.SetCurrentName("Dark");
    THeme* dark = themes.Find("Dark", true);
    dark->Properties().Add(PropDef::FromString("Base", 0, "00c0c0c0", 0));
    dark->Properties().Add(PropDef::FromString("Cat.BgCol", 0, "@Base", 0));
    platform::Archive out;
    themes.Serialize(out);
    EXPECT_EQ(out.Buffer(), OneStyleFile());

    THemes back;
    platform::Archive in(OneStyleFile());
    back.Serialize(in);
    EXPECT_EQ(back.CurrentName(), "Dark");
    ASSERT_NE(back.Find("Dark", false), nullptr);
    EXPECT_EQ(back.Find("Dark", false)->Properties().Count(), 2u);
}

TEST(NamedStyles, LookupFollowsReferencesAndStopsOnLoops) {
    THeme style;
    auto& p = style.Properties();
    p.Add(PropDef::FromString("Base", 0, "00c0c0c0", 0));
    p.Add(PropDef::FromString("Cat.BgCol", 0, "@Base", 0));
    p.Add(PropDef::FromString("BgCol", 0, "000000ff", 0));
    p.Add(PropDef::FromString("Loop.A", 0, "@Loop.B", 0));
    p.Add(PropDef::FromString("Loop.B", 0, "@Loop.A", 0));
    p.Add(PropDef::FromString("Self", 0, "@Self", 0));
    p.Add(PropDef::FromString("Dangling", 0, "@Nowhere", 0));
    auto typed = PropDef::FromString("Typed", 0, "@Base", 0);
    typed->m_type = 1; // only type-0, flag-0 entries are references
    p.Add(std::move(typed));

    struct Case {
        const char* section;
        const char* name;
        int result;
        int out; // 77 = unchanged
    };
    const Case cases[] = {
        {"Cat", "BgCol", 1, 0x00C0C0C0},
        {"", "BgCol", 1, 0xFF},
        {"Ribbon", "BgCol", 0, 77}, // no fallback to the bare name
        {"Loop", "A", 0, 77},
        {"", "Self", 0, 77},
        {"", "Dangling", 0, 77},
        {"", "Typed", 1, 0}, // "@Base" read as hex gives 0
    };
    for (const Case& c : cases) {
        Theme binding;
        // The section and name join with a dot: "Cat" and "BgCol" look for "Cat.BgCol", which
        // leads through "@Base" to 0x00C0C0C0. An empty section looks for the bare name.
        binding.SetSection(c.section);
        binding.SetTheme(&style);
        // 77 is none of the stored values, so it shows that a failed lookup leaves the caller's
        // variable alone.
        int out = 77;
        EXPECT_EQ(binding.Lookup(c.name, out), c.result) << c.section << "." << c.name;
        EXPECT_EQ(out, c.out) << c.section << "." << c.name;
    }
    Theme unbound;
    int out = 5;
    EXPECT_EQ(unbound.Lookup("BgCol", out), 0);
    EXPECT_EQ(out, 5);

    // A chain far longer than any stack frame budget ends without recursion.
    THeme chain;
    // n0 points to n1 and so on for 100000 hops until n100000 holds 1, so a loop guard that gives
    // up after a small number of hops would fail here too.
    for (int i = 0; i < 100000; ++i)
        chain.Properties().Add(
            PropDef::FromString("n" + std::to_string(i), 0, "@n" + std::to_string(i + 1), 0));
    chain.Properties().Add(PropDef::FromString("n100000", 0, "00000001", 0));
    out = 0;
    EXPECT_NE(chain.Lookup("n0", out), nullptr);
    EXPECT_EQ(out, 1);
}

TEST(NamedStyles, RegistryFindReplaceAndDamagedFiles) {
    THemes themes;
    // Without the create flag a missing name gives null and registers nothing, hence the count of
    // 0 after it.
    EXPECT_EQ(themes.Find("X", false), nullptr);
    EXPECT_EQ(themes.Count(), 0u);
    THeme* x = themes.Find("X", true);
    EXPECT_EQ(themes.Find("X", true), x);
    std::list<std::string> names;
    EXPECT_EQ(themes.GetNames(names), 1);

    // Reading a style already registered replaces it.
    THemes reg;
    reg.Find("Dark", true)->Properties().Add(PropDef::FromString("Old", 0, "1", 0));
    platform::Archive in(OneStyleFile());
    reg.Serialize(in);
    EXPECT_EQ(reg.Count(), 1u);
    EXPECT_EQ(reg.Find("Dark", false)->Properties().Find("Old"), nullptr);

    // A truncated file at start empties the registry and start-up goes on.
    auto root = olbem::test::TestRoot();
    auto bytes = OneStyleFile();
    // Four bytes off the end cut into the last "@Base", so the style's name and first property are
    // still whole when the read fails.
    bytes.resize(bytes.size() - 4);
    olbem::test::WriteAll(root / "Themes.thm", bytes);
    THemes start;
    start.Find("Stale", true);
    EXPECT_FALSE(LoadStyleFileAtStart(start, "c:\\qeb\\Themes.thm"));
    EXPECT_EQ(start.Count(), 0u);
    EXPECT_FALSE(LoadStyleFileAtStart(start, "c:\\qeb\\NoSuch.thm"));

    olbem::test::WriteAll(root / "Themes.thm", OneStyleFile());
    // The truncated file left start empty, so the style and current name now come from the file
    // alone.
    EXPECT_TRUE(LoadStyleFileAtStart(start, "c:\\qeb\\Themes.thm"));
    EXPECT_EQ(start.CurrentName(), "Dark");
    EXPECT_TRUE(SaveStyleFile(start, "c:\\qeb\\Themes.thm"));
    EXPECT_EQ(olbem::test::ReadAll(root / "Themes.thm"), OneStyleFile());
}

} // namespace
