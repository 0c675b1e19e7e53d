/*
 * Pins the scrambled text forms to fixed vectors and round trips. They hang on one generator: the
 * seed decides how many fillers surround the text and how each character is changed, so a reader
 * must repeat the writer's draws in the same order. The plain form gets its seed from the caller,
 * the timed form carries it as hex digits in front, and the link form wraps timed in plain.
 * Archive strings store their seed as the first number. The escaping rules are separate and use no
 * seed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/Archive.h"
#include "workstation/feed/wire/StrScrambler.h"

using olbem::StrScrambler;

namespace {

// The first value can be followed by hand: 1 * 214013 + 2531011 = 2745024, and shifting that right
// by 16 gives 41. Texts written with one sequence can't be read with another.
TEST(CrtRandom, MatchesTheRunTimeSequence) {
    olbem::CrtSeed(1);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (int e : expected)
        EXPECT_EQ(olbem::CrtRand(), e);
}

TEST(StrScramblerForms, TimedVector) {
    StrScrambler s;
    std::string out;
    // A clock value whose low byte is 0x01: seed 1, lead 1, trail 2.
    EXPECT_EQ(s.EncodeTimedAt("abc", out, 0x5F3A2B01), 8u);
    // Two seed digits, one lead filler, three letters and two trail fillers make 8. The counts
    // come from the first draws, 41 % 2 = 1 and 18467 % 3 = 2. The third draw makes the '~', and
    // the fourth gives 26500 & 31 = 4, which turns 'a' (0x61) into 'e' (0x65).
    EXPECT_EQ(out, "01~ecoVn");
    std::string back;
    EXPECT_EQ(s.DecodeTimed(out, back), 3u);
    EXPECT_EQ(back, "abc");
    // Upper-case hex digits read as well.
    std::string lettered;
    s.EncodeTimedAt("abc", lettered, 0x5F3A2BAB);
    ASSERT_EQ(lettered.substr(0, 2), "ab");
    lettered[0] = 'A';
    lettered[1] = 'B';
    EXPECT_EQ(s.DecodeTimed(lettered, back), 3u);
    EXPECT_EQ(back, "abc");
}

TEST(StrScramblerForms, DecodeTimedOfShortOrDamagedTexts) {
    StrScrambler s;
    // "01" has a seed but no room for the three fillers it calls for. "0x" is listed because the C
    // library's number parsers take it as a hex prefix.
    for (const char* in : {"", "0", "01", "zz~ecoVn", "0x~ecoVn"}) {
        // A failed decode must also clear the output, so that no old text is taken for a result.
        std::string out = "stale";
        EXPECT_EQ(s.DecodeTimed(in, out), 0u) << in;
        EXPECT_EQ(out, "") << in;
    }
}

TEST(StrScramblerForms, PlainFormRoundTripsAndAppends) {
    StrScrambler s;
    std::mt19937 rng(7);
    for (std::uint32_t seed : {0u, 1u, 255u, 1984u, 0xFFFFFFFFu}) {
        std::string text;
        for (int i = 0; i < 40; ++i)
            text.push_back(static_cast<char>(rng() % 256));
        std::string out = "head:";
        s.Encode(text, out, seed);
        ASSERT_GE(out.size(), 5 + text.size());
        // At most one lead and two trail fillers are added, hence 3.
        EXPECT_LE(out.size(), 5 + text.size() + 3);
        EXPECT_EQ(out.compare(0, 5, "head:"), 0);
        std::string back = "x";
        s.Decode(out.substr(5), back, seed);
        // The x survives because Decode appends, whereas DecodeTimed replaces its output.
        EXPECT_EQ(back, "x" + text);
    }
    // Empty text: fillers only, decoding gives nothing.
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        std::string out;
        s.Encode("", out, seed);
        EXPECT_LE(out.size(), 3u);
        for (char c : out)
            EXPECT_GE(static_cast<unsigned char>(c), 32);
        std::string back;
        s.Decode(out, back, seed);
        EXPECT_EQ(back, "");
    }
    // Printable bytes stay printable (only the low five bits change).
    std::string out;
    // Changing only the low five bits keeps a character in its block of 32: H (0x48) stays within
    // 0x40 to 0x5F.
    s.Encode("Hello world ~ 123", out, 42);
    for (char c : out)
        EXPECT_GE(static_cast<unsigned char>(c), 32);
    // Too short for its own fillers: nothing appended.
    std::string back;
    olbem::CrtSeed(1984);
    // Repeats the first two draws to learn the filler counts for this seed; the text made below is
    // one character shorter than the fillers alone.
    int lead = olbem::CrtRand() % 2, trail = olbem::CrtRand() % 3;
    if (lead + trail > 0) {
        s.Decode(std::string(static_cast<std::size_t>(lead + trail - 1), 'a'), back, 1984);
        EXPECT_EQ(back, "");
    }
}

TEST(StrScramblerForms, LinkFormNestsTimedInPlain) {
    StrScrambler s;
    std::string text = "Ord:12|\xC7\xE1\xD3\xE6\xDE;buy";
    std::string line = s.EncodeLink(text, 77345);
    EXPECT_GE(line.size(), text.size() + 2);
    // Two seed digits are certain; each of the two layers adds up to three fillers, hence 6.
    EXPECT_LE(line.size(), text.size() + 2 + 6);
    EXPECT_EQ(s.DecodeLink(line, 77345), text);
    // Built by hand from the two layers.
    std::string inner, outer;
    // EncodeTimed is given no clock value, so the inner text can change from run to run and is
    // compared with itself instead of a fixed vector.
    s.EncodeTimed(text, inner);
    s.Encode(inner, outer, 77345);
    std::string peeled;
    s.Decode(outer, peeled, 77345);
    EXPECT_EQ(peeled, inner);
}

TEST(StrScramblerForms, SetupRules) {
    StrScrambler s;
    // Seed digits outside 1..8, and any limit below 1 (a zero limit divides by zero).
    const int refused[][3] = {{2, 3, 0},  {2, 3, 9}, {2, 3, -1}, {0, 3, 2},
                              {-1, 3, 2}, {2, 0, 2}, {2, -1, 2}, {0, 0, 2}};
    for (const auto& r : refused)
        EXPECT_FALSE(s.Setup(r[0], r[1], r[2])) << r[0] << " " << r[1] << " " << r[2];
    std::string out;
    s.EncodeTimedAt("abc", out, 0x5F3A2B01);
    EXPECT_EQ(out, "01~ecoVn"); // unchanged by the refused calls
    // Eight digits carry the whole 32-bit clock value, two only its low byte.
    ASSERT_TRUE(s.Setup(2, 3, 8));
    s.EncodeTimedAt("abc", out, 0x5F3A2B01);
    EXPECT_EQ(out.substr(0, 8), "5f3a2b01");
    std::string back;
    // Reading needs the same Setup as writing, as the text doesn't say how many seed digits it
    // starts with.
    s.DecodeTimed(out, back);
    EXPECT_EQ(back, "abc");
    ASSERT_TRUE(s.Setup(2, 3, 1));
    // One digit keeps four bits of the clock value: 0x5F3A2B01 & 0xF = 1.
    s.EncodeTimedAt("abc", out, 0x5F3A2B01);
    EXPECT_EQ(out[0], '1');
}

TEST(EscapeTextRules, Table) {
    struct Case {
        const char* text;
        const char* set;
        const char* escaped;
    };
    // The tilde starts the escapes, so it becomes ~! whatever the set holds. Characters of the set
    // become ~~ and two hex digits: | (0x7C) gives ~~7c. Bytes above 127 pass through.
    const Case cases[] = {
        {"a~b|c", "|';=", "a~!b~~7cc"},
        {"x'y;z=w", "|';=", "x~~27y~~3bz~~3dw"},
        {"x'y;z=w", "|';", "x~~27y~~3bz=w"},
        {"~~", "|", "~!~!"},
        {"plain", "|';=", "plain"},
        {"\xE1|\xE3", "|", "\xE1~~7c\xE3"},
        {"", "|", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(olbem::EscapeText(c.text, c.set), c.escaped) << c.text;
}

std::string Cp1256Arabic(std::mt19937& rng, std::size_t n) {
    // UTF-8 Arabic letters (U+0627..U+063A), each a byte above 127 in the archive.
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned cp = 0x0627 + rng() % 20;
        // U+0627 gives D8 A7, so n letters make 2n bytes.
        s.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        s.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return s;
}

TEST(ScrambledArchiveString, EmptyStringLayout) {
    platform::Archive out;
    olbem::WriteScrambledStringAt(out, "", 1000);
    // T, (b mod 10) fillers, S = the first draw after b and c, (c mod 10) fillers.
    olbem::CrtSeed(1000);
    // Separate declarators run from left to right, so b, c and s are the first three draws, though
    // s is stored behind the first fillers.
    int b = olbem::CrtRand(), c = olbem::CrtRand(), s = olbem::CrtRand();
    platform::Archive in(out.Buffer());
    EXPECT_EQ(in.ReadLong(), 1000);
    for (int i = 0; i < b % 10; ++i)
        in.ReadLong();
    EXPECT_EQ(in.ReadLong(), s);
    for (int i = 0; i < c % 10; ++i)
        in.ReadLong();
    EXPECT_TRUE(in.AtEnd());
    // Reading moved the first archive to its end, so a second one starts over.
    platform::Archive again(out.Buffer());
    std::string read = "x";
    olbem::ReadScrambledString(again, read);
    EXPECT_EQ(read, "");
}

TEST(ScrambledArchiveString, EveryStringReadsBack) {
    // Without the writer's check about 1 in 10 such Arabic strings would read back wrong.
    std::mt19937 rng(99);
    for (int i = 0; i < 300; ++i) {
        std::string text =
            i % 2 ? Cp1256Arabic(rng, 20) : std::string("pw") + std::to_string(rng());
        platform::Archive out;
        // Adding i changes the seed, so filler counts and draws vary over the 300 strings.
        olbem::WriteScrambledStringAt(out, text, 1766000000 + i);
        out.WriteLong(12345); // what follows stays in place
        platform::Archive in(out.Buffer());
        std::string read;
        olbem::ReadScrambledString(in, read);
        ASSERT_EQ(read, text) << i;
        // Gives 12345 only if the reader has also taken the trailing fillers.
        EXPECT_EQ(in.ReadLong(), 12345);
    }
}

TEST(ScrambledArchiveString, DamagedArchivesThrow) {
    platform::Archive out;
    olbem::WriteScrambledStringAt(out, "secret", 5000);
    std::vector<std::uint8_t> bytes = out.Buffer();
    // A character value no draw can give (above 32767).
    olbem::CrtSeed(5000);
    int b = olbem::CrtRand();
    // Skips T, the leading fillers and S, four bytes each; b % 10 is 6 for seed 5000, so the first
    // character is at 4 * (1 + 6 + 1) = 32.
    std::size_t firstChar = 4u * (1u + static_cast<unsigned>(b % 10) + 1u);
    std::vector<std::uint8_t> bad = bytes;
    // These are the two high bytes of the little-endian number, which makes it 0x7FFF0000 or more.
    bad[firstChar + 2] = 0xFF;
    bad[firstChar + 3] = 0x7F;
    platform::Archive in(bad);
    std::string read;
    EXPECT_THROW(olbem::ReadScrambledString(in, read), platform::ArchiveError);
    // Cut short.
    std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(firstChar) + 4);
    platform::Archive shortIn(cut);
    EXPECT_THROW(olbem::ReadScrambledString(shortIn, read), platform::ArchiveError);
}

} // namespace
