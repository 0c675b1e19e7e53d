#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/ByteFixture.h"

namespace olbem {
namespace {

using namespace test; // the byte fixture's Bytes, Hex, Str and Cat

const char* const kLocal = "C:\\Qeb\\local.mdb";

// Fields 1-10 with the given flags word.
Bytes Head(const std::string& flagsWordHex,
           const std::string& frameHex = "0A000000 14000000 90010000 2C010000") {
    return Join({Str(std::string(kLocal) + '\0' + "T=1"), // path, NUL, own theme overrides
                 Str("Mainl"), Str("Close DESC"), Str("SymbolID In ('A','B')"), Str(""),
                 Hex(frameHex),                      // frame 10, 20, 400, 300 unless given
                 Hex(flagsWordHex), Hex("01000000"), // title shown
                 Str("Select  [SymbolID] from [Mainl] "), Hex("07000000")});
}

// Fields 16-19: one column, list state, font, title.
Bytes Tail(const std::string& listHead = "01000000 01070000",
           const std::string& fontHeight = "F4FFFFFF") {
    Bytes column = Join({Hex("FFFF 0000 0900"), Bytes{'C', 'o', 'l', 'u', 'm', 'n', 'D', 'e', 'f'},
                         Hex("00000000 0E"), Bytes{'S'}, Hex("00 00000000 00000000 00 FF 0000"),
                         Str("SymbolID"), Hex("40000000 00000000 FFFFFF00 0A010000"), Str("s")});
    Bytes list = Hex(listHead +                            // 1 column, groups 1 + 0x700
                     "01000000 C0C0C000 FFFFFF00 00000000" // own colours, bg, bg2, text
                     "01000000 808080 00"                  // horizontal lines, grid colour
                     "00000000 00000000 01000000");        // vertical, reserved, header flags
    Bytes font = Join({Hex(fontHeight + "00000000 00000000 00000000 90010000"), // -12, 0, 0, 0, 400
                       Hex("00 00 00 B2 00 00 00 00"), Str("Tahoma")});
    Bytes title = Join({Str(std::string("Quotes|Prix") + '\0' + "F=2"), Hex("FFFFFF00 00000000")});
    return Join({Hex("0100"), column, list, font, title});
}

Bytes Golden() {
    return Join({Head("81140C01"), Hex("01000000"), Str("ding.wav"), Hex("00000000"),
                 Hex("01000000"), Str("ABC|{Master}"), Tail()});
}

ViewFileContext Context() {
    ViewFileContext c;
    c.localDbPath = kLocal;
    c.acceptsField = [](std::string_view, std::string_view) { return true; };
    return c;
}

TEST(ViewFileFormat, GoldenFileReadsAndWritesBackTheSameBytes) {
    ViewDefinition v;
    std::string error;
    ASSERT_EQ(LoadViewFile(Golden(), Context(), v, &error), 1) << error;
    EXPECT_EQ(v.dbPath, kLocal);
    EXPECT_EQ(v.themeOverrides, "T=1");
    EXPECT_EQ(v.table, "Mainl");
    EXPECT_EQ(v.frame, (FrameRect{10, 20, 400, 300}));
    EXPECT_EQ(v.viewFlags, 0x81);
    EXPECT_EQ(v.topCount, 20);
    EXPECT_EQ(v.pinned, 1);
    EXPECT_EQ(v.alarmOn, 1);
    EXPECT_EQ(v.alarmSound, "ding.wav");
    EXPECT_EQ(v.symbolMode, 1);
    EXPECT_EQ(v.followedSymbol, "ABC");
    EXPECT_EQ(v.viewOptions, "{Master}");
    ASSERT_EQ(v.columns.size(), 1u);
    EXPECT_EQ(v.columns[0]->m_field, "SymbolID");
    EXPECT_EQ(v.listState.gridColour, 0x808080u);
    EXPECT_EQ(v.font.face, "Tahoma");
    EXPECT_EQ(v.font.height, -12);
    EXPECT_EQ(v.title.caption, "Quotes|Prix");
    EXPECT_EQ(v.title.frameOverrides, "F=2");
    EXPECT_EQ(v.loadedFromFile, 1);
    EXPECT_EQ(SaveViewFile(v), Golden());
}

TEST(ViewFileFormat, FlagsWordBothWays) {
    struct Case {
        int flags, top, pinned;
        std::uint32_t word;
    };
    for (Case c : {Case{0x81, 20, 1, 0x010C1481}, Case{0, 0, 0, 0x000C0000},
                   Case{0x10, 1023, 0, 0x000FFF10}}) {
        SCOPED_TRACE(c.word);
        ViewDefinition v;
        v.viewFlags = c.flags;
        v.topCount = c.top;
        v.pinned = c.pinned;
        Bytes bytes = SaveViewFile(v);
        // The word follows the four strings and the frame: five empty strings' bytes less one.
        const std::size_t at = 5 + 16;
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i)
            word |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
        EXPECT_EQ(word, c.word);
        ViewDefinition back;
        ASSERT_EQ(LoadViewFile(bytes, Context(), back), 1);
        EXPECT_EQ(back.viewFlags, c.flags);
        EXPECT_EQ(back.topCount, c.top);
        EXPECT_EQ(back.pinned, c.pinned);
    }
}

// The list-state word holds the rows per record in its low byte under the block bits; bits
// above are read past, so what is read is what is written back.
TEST(ViewFileFormat, ListStateWordReadsAsItIsWritten) {
    for (const auto& [word, groups] :
         {std::pair{"01070000", 1}, {"02070100", 2}, {"FF070000", 255}, {"0207FF7F", 2}}) {
        SCOPED_TRACE(word);
        ViewDefinition v;
        std::string error;
        ASSERT_EQ(LoadViewFile(Join({Head("01140000"), Tail(std::string("01000000 ") + word)}),
                               Context(), v, &error),
                  1)
            << error;
        EXPECT_EQ(v.listState.groups, groups);
        ViewDefinition back;
        ASSERT_EQ(LoadViewFile(SaveViewFile(v), Context(), back), 1);
        EXPECT_EQ(back.listState.groups, groups);
    }
}

TEST(ViewFileFormat, OldLayoutWithoutAlarmAndSymbolBlocks) {
    // Flags word 0x1401: Top 20, fixed, no bits 18-19: fields 11-15 absent.
    Bytes old = Join({Head("01140000"), Tail()});
    ViewDefinition v;
    v.alarmOn = 3; // the view's own values stay
    v.alarmSound = "keep.wav";
    std::string error;
    ASSERT_EQ(LoadViewFile(old, Context(), v, &error), 1) << error;
    EXPECT_EQ(v.topCount, 20);
    EXPECT_EQ(v.viewFlags, 1);
    EXPECT_EQ(v.alarmOn, 3);
    EXPECT_EQ(v.alarmSound, "keep.wav");
    EXPECT_EQ(v.symbolMode, 0);
    EXPECT_EQ(v.font.face, "Tahoma");

    // A class that follows a symbol by itself has no symbol text in such a file.
    ViewDefinition follower;
    follower.classFollowsSymbol = true;
    follower.symbolMode = 1;
    ASSERT_EQ(LoadViewFile(old, Context(), follower, &error), 1) << error;
    EXPECT_EQ(follower.symbolMode, 1);
    EXPECT_EQ(follower.font.face, "Tahoma");
}

TEST(ViewFileFormat, LoadRules) {
    // Another machine's path, a symbol without options, two symbol-list groups, an Arabic field.
    Bytes file =
        Join({Str("D:\\elsewhere\\x.mdb"),
              Str("Mainl"),
              Str(""),
              Str("SymbolID In ('A') Or SymbolID In ('A','B')"),
              Str(""),
              Hex("00000000 00000000 00000000 00000000 00000C00 00000000"),
              Str(""),
              Hex("00000000 00000000"),
              Str(""),
              Hex("00000000 01000000"),
              Str("XYZ"),
              Hex("0100 FFFF 0000 0900"),
              Bytes{'C', 'o', 'l', 'u', 'm', 'n', 'D', 'e', 'f'},
              Hex("05000000 01"),
              Bytes{'N'},
              Str("Name_Arab"),
              Hex("40000000 00000000 FFFFFF00 0A000000"),
              Str("s"),
              Hex("01000000 00070000 00000000 00000000 00000000 00000000 00000000 00000000 "
                  "00000000 00000000 00000000"),
              Hex("00000000 00000000 00000000 00000000 00000000 0000000000000000"),
              Str(""),
              Str("T"),
              Hex("00000000 00000000")});
    ViewDefinition v;
    std::string error;
    ASSERT_EQ(LoadViewFile(file, Context(), v, &error), 1) << error;
    EXPECT_EQ(v.dbPath, kLocal);
    EXPECT_EQ(v.themeOverrides, "");
    EXPECT_EQ(v.filter, "SymbolID In ('A','B')");
    EXPECT_EQ(v.followedSymbol, "XYZ");
    EXPECT_EQ(v.viewOptions, "");
    EXPECT_EQ(v.columns[0]->m_id, 0);             // renumbered
    EXPECT_EQ(v.columns[0]->m_field, "Name_Eng"); // English view
    EXPECT_TRUE(v.font.IsEmpty());
}

TEST(ViewFileFormat, DamagedFileChangesNothing) {
    const Bytes good = Golden();
    Bytes wrongClass = good;
    // The column's class name: "ColumnDef" becomes "XolumnDef", a class nobody registered.
    // After the head: alarm 4, sound 9, union 4, symbol mode 4, symbol 13, count 2, tag 6.
    const std::size_t at = Head("81140C01").size() + 4 + 9 + 4 + 4 + 13 + 2 + 6;
    ASSERT_EQ(wrongClass[at], 'C');
    wrongClass[at] = 'X';
    Bytes hugeCount = Join({Head("81140C01"), Hex("01000000"), Str("ding.wav"), Hex("00000000"),
                            Hex("01000000"), Str("ABC|{Master}"), Hex("FFFF FFFFFF00")});
    Bytes nullColumn = Join({Head("81140C01"), Hex("01000000"), Str("ding.wav"), Hex("00000000"),
                             Hex("01000000"), Str("ABC|{Master}"), Hex("0100 0000"), Tail()});
    const Bytes cases[] = {
        Bytes(good.begin(), good.end() - 1),
        Bytes(good.begin(), good.begin() + 40),
        wrongClass,
        hugeCount,
        nullColumn,
        Bytes{},
        // Sizes past any screen: a frame 3,000,000 px wide, a font of INT_MIN px, a list of
        // -1 columns.
        Join({Head("01140000", "00000000 00000000 C0C62D00 2C010000"), Tail()}),
        Join({Head("01140000"), Tail("01000000 01070000", "00000080")}),
        Join({Head("01140000"), Tail("FFFFFFFF 01070000")}),
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ViewDefinition v;
        v.table = "Kept";
        v.columns.push_back(std::make_unique<ColumnDef>(0, "K", "KeptField"));
        std::string error;
        EXPECT_EQ(LoadViewFile(cases[i], Context(), v, &error), 0);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(v.table, "Kept");
        ASSERT_EQ(v.columns.size(), 1u);
        EXPECT_EQ(v.columns[0]->m_field, "KeptField");
        EXPECT_EQ(v.loadedFromFile, 0);
    }
}

} // namespace
} // namespace olbem
