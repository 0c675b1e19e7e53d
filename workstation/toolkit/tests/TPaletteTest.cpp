/*
 * Exercises the theme palettes from the slot registry up to the theme file and its start-up
 * fallback. The registered palettes, the current one and the remembered file path are state shared
 * across the process, so each test runs between two clearings of it. One byte image built by hand
 * serves three ways: as good input, as the expected output of a save once its names are swapped,
 * and as the base that most damaged files are cut or patched from. Colours are held with red in
 * the low byte throughout, so expected values read as blue, green, red.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using olbem::test::ByteBuilder;

namespace {

// SetUp clears as well as TearDown, so a test starts empty whatever ran before the fixture. The
// slots are registered before every test and not taken back, which works because registering them
// again adds nothing.
class Palettes : public ::testing::Test {
protected:
    void SetUp() override {
        olbem::test::TestRoot();
        RegisterThemeSlots();
        DeleteThemePalettes();
        ForgetThemeFilePath();
    }
    void TearDown() override {
        DeleteThemePalettes();
        ForgetThemeFilePath();
    }
    static std::string Path(const char* name) { return (olbem::test::TestRoot() / name).string(); }
};

// One palette record: name, n, LOGPALETTE (version 0x300, count, RGBF entries), properties.
olbem::test::Bytes TwoPaletteFile() {
    // Integers are little-endian and s() puts one length byte before its text. The first record
    // therefore has "Dark" at offsets 5 to 8, n at 9, the LOGPALETTE header at 13 and the entries
    // from 17; the damaged cases index by these offsets, so a change here must be carried over to
    // them.
    return ByteBuilder()
        .b({2, 0, 0, 0})       // two palettes
        .s("Dark")             // name (ignored on reading)
        .b({2, 0, 0, 0})       // n = 2
        .b({0x00, 0x03, 2, 0}) // version 0x300, 2 entries
        .b({0xFF, 0, 0, 0})
        .b({0, 0, 0xFF, 0}) // red, blue
        .b({1, 0, 0, 0})    // one property
        .b({0, 0, 0, 0})
        .s("WindowTitlePix")
        .s("20")
        .s("20")
        .s("Light")
        .b({0, 0, 0, 0}) // n = 0: no entries, no LOGPALETTE
        .b({0, 0, 0, 0}) // no properties
        .bytes;
}

TEST_F(Palettes, SlotRegistryHoldsFortyOneSlotsOnce) {
    // SetUp has registered the slots already, so the count below would exceed 41 if a second call
    // added them again.
    RegisterThemeSlots();
    EXPECT_EQ(ThemeSlotCount(), 41u);
    std::string name;
    EXPECT_TRUE(GetSlotName(2006, name));
    EXPECT_EQ(name, "DialogFontSize");
    EXPECT_FALSE(GetSlotName(34, name));
    EXPECT_EQ(GetSlotNumber("MenuPen"), 28);
}

TEST_F(Palettes, SlotScopes) {
    struct Case {
        int scope;
        std::vector<std::string> names; // sorted
    };
    // The expected names are sorted because the lists are compared after sorting; the order in
    // which FillSlotList delivers them is checked separately below.
    const Case cases[] = {
        {2,
         {"FrameActiveBg", "FrameActiveFg", "FrameInactiveBg", "FrameInactiveFg", "FrameTextActive",
          "FrameTextInactive", "FrameTitleSens", "HeaderIn", "HeaderOut", "HeaderText",
          "ListLineExtraPix", "ScrollBg", "WindowBorderPix", "WindowTitlePix"}},
        {3, {"HeaderIn", "HeaderOut", "HeaderText", "ListLineExtraPix", "ScrollBg"}},
        {5, {"HeaderIn", "HeaderOut", "HeaderText"}},
        {13,
         {"MenuCol1", "MenuCol2", "MenuGradMode", "MenuGradVert", "MenuPen", "MenuSelCol1",
          "MenuSelCol2", "MenuSepCol1", "MenuSepCol2"}},
        {14, {}},
        {15, {}}, // the font slot is never listed
    };
    for (const Case& c : cases) {
        std::vector<SlotListItem> list;
        FillSlotList(list, c.scope);
        std::vector<std::string> names;
        for (auto& item : list) {
            names.push_back(item.text);
            // An item's data must be the slot number that its own text looks up, as callers go on
            // to use the data without the name.
            EXPECT_EQ(GetSlotNumber(item.text), item.data);
        }
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.names) << "scope " << c.scope;
    }
    std::vector<SlotListItem> all;
    FillSlotList(all, 0);
    // Scope 0 gives every registered slot but the font slot: 41 less one.
    EXPECT_EQ(all.size(), 40u);
    EXPECT_TRUE(
        std::none_of(all.begin(), all.end(), [](auto& i) { return i.text == "DialogFontSize"; }));
    // Each item went in at position 0: the list runs against name order.
    EXPECT_GT(all.front().text, all.back().text);

    struct Within {
        int category, scope;
        bool within;
    };
    // The relation has a direction: a category lies within itself, and 5 lies within 2, but 2 does
    // not lie within 3.
    for (auto w : {Within{5, 2, true}, Within{4, 3, true}, Within{2, 3, false}, Within{1, 1, true},
                   Within{13, 2, false}, Within{3, 3, true}})
        EXPECT_EQ(CategoryIsWithin(w.category, w.scope), w.within)
            << w.category << " in " << w.scope;
}

TEST_F(Palettes, EntriesGrowAndMissingEntriesAreAllBits) {
    TPalette p;
    // Fills entries 0 to 33, which makes 34 the first index past the end.
    for (int n = 0; n < 34; ++n)
        p.SetEntryColor(n, 1, 2, 3);
    EXPECT_EQ(p.GetEntryColor(34), 0xFFFFFFFFu);
    EXPECT_EQ(p.GetEntryColor(-1), 0xFFFFFFFFu);
    // Writing entry 40 grows the palette to 41 entries, and the three components 0x11, 0x22, 0x33
    // come back as 0x00332211.
    EXPECT_TRUE(p.SetEntryColor(40, 0x11, 0x22, 0x33));
    EXPECT_EQ(p.EntryCount(), 41);
    EXPECT_EQ(p.GetEntryColor(40), 0x00332211u);
    int c = 0;
    EXPECT_EQ(p.GetColorBySlot(0, c), 1);
    EXPECT_EQ(c, 0x030201);
    // Entry 34 exists since the growth to 41, yet the lookup by slot still answers 0, because it
    // goes by the slot registry and not by the entry count.
    EXPECT_EQ(p.GetColorBySlot(34, c), 0); // not a slot
    // A number slot is set from text and read back as an integer.
    EXPECT_EQ(p.SetStringBySlot(2001, "22"), 1);
    int v = 0;
    EXPECT_EQ(p.GetIntBySlot(2001, v), 1);
    EXPECT_EQ(v, 22);
}

TEST_F(Palettes, FileLoadsUnderPlaceNamesAndSavesTheGoldenBytes) {
    const std::string path = Path("two.thm");
    olbem::test::WriteAll(path, TwoPaletteFile());
    ASSERT_TRUE(LoadThemeFile(path));
    ASSERT_EQ(ThemePaletteCount(), 2);
    // The names come from the place in the file, so "Dark" becomes "Theme 1" and cannot be found
    // under its own name; the first palette loaded also becomes the current one.
    TPalette* first = FindPalette("Theme 1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(FindPalette("Dark"), nullptr);
    EXPECT_EQ(GetCurrentPalette(), first);
    EXPECT_EQ(first->GetEntryColor(0), 0x000000FFu);
    EXPECT_EQ(first->GetEntryColor(1), 0x00FF0000u);
    EXPECT_EQ(FindPalette("Theme 2")->EntryCount(), 0);
    EXPECT_EQ(RememberedThemeFilePath(), path);

    // Saved under the registered names, to the remembered path.
    ASSERT_TRUE(SaveThemeFile(""));
    auto expected = TwoPaletteFile();
    // Swaps a name in the expected bytes together with the length byte in front of it: "Dark" to
    // "Theme 1" turns that byte from 4 to 7. Later offsets shift with it, so each call searches
    // afresh.
    auto replace = [&](const std::string& from, const std::string& to) {
        auto at = std::search(expected.begin(), expected.end(), from.begin(), from.end());
        ASSERT_NE(at, expected.end());
        *(at - 1) = std::uint8_t(to.size());
        expected.erase(at, at + long(from.size()));
        expected.insert(at, to.begin(), to.end());
    };
    replace("Dark", "Theme 1");
    replace("Light", "Theme 2");
    EXPECT_EQ(olbem::test::ReadAll(path), expected);

    // A second load of the same file registers nothing new and keeps the current palette.
    ASSERT_TRUE(LoadThemeFile(path));
    EXPECT_EQ(ThemePaletteCount(), 2);
    EXPECT_EQ(GetCurrentPalette(), first);
}

TEST_F(Palettes, DamagedFilesRegisterNothing) {
    auto whole = TwoPaletteFile();
    struct Case {
        const char* what;
        olbem::test::Bytes bytes;
    };
    // Patches the low three bytes of n, the fourth staying 0: (0, 0, 1) gives 65536, one above the
    // limit, and (0xFF, 0x7F, 0) gives 32767, within the limit but far more than the file holds.
    auto withEntryCount = [&](std::uint8_t lo, std::uint8_t hi, std::uint8_t b2) {
        auto b = whole;
        b[4 + 5] = lo; // n of the first record (after count and "Dark")
        b[4 + 6] = hi;
        b[4 + 7] = b2;
        return b;
    };
    auto headerDisagrees = whole;
    // Offset 15 is the low byte of the header's entry count, just after the two version bytes.
    headerDisagrees[4 + 5 + 4 + 2] = 3; // the LOGPALETTE says 3 entries, n says 2
    const Case cases[] = {
        {"truncated in the second record", {whole.begin(), whole.end() - 3}},
        {"truncated in the entries", {whole.begin(), whole.begin() + 16}},
        {"n above 65535", withEntryCount(0, 0, 1)},
        {"n beyond the bytes left", withEntryCount(0xFF, 0x7F, 0)},
        {"header count disagrees", headerDisagrees},
        {"count far beyond the file", ByteBuilder().b({0xFF, 0xFF, 0xFF, 0x7F}).bytes},
    };
    // Nothing may be registered before the whole file has been read. The first case shows why: its
    // "Dark" record is complete and only the last count of the second is cut short, yet no palette
    // may remain.
    for (const Case& c : cases) {
        const std::string path = Path("damaged.thm");
        olbem::test::WriteAll(path, c.bytes);
        EXPECT_THROW(LoadThemeFile(path), platform::ArchiveError) << c.what;
        EXPECT_EQ(ThemePaletteCount(), 0) << c.what;
        EXPECT_EQ(GetCurrentPalette(), nullptr) << c.what;
    }
    // Loading directly throws for an absent file too; it is the start-up call that treats absence
    // as normal.
    EXPECT_THROW(LoadThemeFile(Path("absent.thm")), platform::ArchiveError);
}

TEST_F(Palettes, StartUpFallsBackToTheDefaultAndLeavesADamagedFile) {
    std::vector<std::string> told;
    auto tell = [&](const std::string& m) { told.push_back(m); };

    // A missing file is no cause for a message: the default palette is made current in silence.
    LoadThemeFileAtStart(Path("missing.thm"), tell);
    EXPECT_TRUE(told.empty());
    ASSERT_NE(GetCurrentPalette(), nullptr);
    EXPECT_EQ(GetCurrentPalette()->GetEntryColor(24), 0xE6E6E6u);
    DeleteThemePalettes();
    ForgetThemeFilePath();

    const std::string path = Path("broken.thm");
    auto bytes = TwoPaletteFile();
    // Twenty bytes end inside the first colour entry, so the load fails; the user is told once and
    // the default palette is the only one registered.
    bytes.resize(20);
    olbem::test::WriteAll(path, bytes);
    LoadThemeFileAtStart(path, tell);
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(ThemePaletteCount(), 1);
    EXPECT_EQ(olbem::test::ReadAll(path), bytes); // never overwritten
}

TEST_F(Palettes, DefaultPaletteGivesEverySlot) {
    auto p = MakeDefaultPalette();
    std::vector<SlotListItem> all;
    FillSlotList(all, 0);
    // FillSlotList leaves the font slot out, so it is added by hand to cover all 41.
    all.push_back({"DialogFontSize", 2006});
    for (auto& item : all) {
        int v = -5;
        // Slots below 100 are read as colours and the others as integers; a result of 1 means that
        // the default palette really supplies the value.
        if (item.data < 100)
            EXPECT_EQ(p->GetColorBySlot(item.data, v), 1) << item.text;
        else
            EXPECT_EQ(p->GetIntBySlot(item.data, v), 1) << item.text;
    }
    struct Case {
        int slot;
        std::uint32_t colour;
    };
    // For example, slot 25 with 0x96FFFF has red and green at FF and blue at 96.
    for (auto c : {Case{24, 0xE6E6E6}, Case{25, 0x96FFFF}, Case{26, 0x646464}, Case{27, 0x64FFFF},
                   Case{28, 0xFF0000}, Case{29, 0xDC6464}, Case{30, 0xFFFFFF}, Case{23, 0x87CFFD},
                   Case{8, 0xC8C8FF}, Case{10, 0xC8C8FF}, Case{9, 0xC8C8C8}, Case{12, 0}})
        EXPECT_EQ(p->GetEntryColor(c.slot), c.colour) << c.slot;
    struct Number {
        int slot, value;
    };
    for (auto n : {Number{2000, 0}, Number{2001, 20}, Number{2002, 4}, Number{2004, 1},
                   Number{2005, 1}, Number{2006, 80}}) {
        int v = -1;
        p->GetIntBySlot(n.slot, v);
        EXPECT_EQ(v, n.value) << n.slot;
    }
}

TEST_F(Palettes, SelectionWrapsAndSavingNothingLeavesTheFile) {
    EXPECT_EQ(SelectNextTheme(), nullptr);
    // With no palettes the index is 0, the same as for the first palette, so it cannot be used to
    // tell that there are none.
    EXPECT_EQ(GetCurrentThemeIndex(), 0);
    const std::string path = Path("keep.thm");
    olbem::test::WriteAll(path, {1, 2, 3});
    // With nothing registered the save is refused before the file is touched, so its three bytes
    // survive.
    EXPECT_FALSE(SaveThemeFile(path));
    EXPECT_EQ(olbem::test::ReadAll(path), (olbem::test::Bytes{1, 2, 3}));

    for (const char* n : {"A", "B", "C"}) {
        auto p = std::make_unique<TPalette>();
        // The pointer is passed by reference, which lets a refused registration leave the palette
        // with the caller, as the duplicate shows.
        ASSERT_TRUE(RegisterPalette(n, p));
    }
    auto dup = std::make_unique<TPalette>();
    EXPECT_FALSE(RegisterPalette("B", dup));
    EXPECT_NE(dup, nullptr); // refused: still the caller's
    SetCurrentPalette(FindPalette("C"));
    EXPECT_EQ(GetCurrentThemeIndex(), 2);
    // "C" has index 2, the last, so the next theme wraps round to "A".
    EXPECT_EQ(SelectNextTheme(), FindPalette("A"));
    EXPECT_EQ(SelectThemeByIndex(1), FindPalette("B"));
    // An index past the end does not wrap or clear: "B" stays selected.
    EXPECT_EQ(SelectThemeByIndex(7), FindPalette("B"));
    EXPECT_EQ(RealizeThemePalettes(), 3);
    // Deleting returns how many palettes went and leaves no current palette behind that would
    // point to freed memory.
    EXPECT_EQ(DeleteThemePalettes(), 3);
    EXPECT_EQ(GetCurrentPalette(), nullptr);
}

} // namespace
