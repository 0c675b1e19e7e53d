/*
 * Checks the chat's wire form in both directions. Outgoing, a peer and payload become one "Ums:"
 * line, typed text becomes bytes of the Arabic code page, and the line must survive the trip
 * through the session's text form. Incoming, a payload is split into peer and message and told
 * apart as voice or text. The cases use real encoder output and control bytes, since voice and
 * text share one channel.
 */
#include <gtest/gtest.h>

#include "platform/core/Text.h"
#include "workstation/community/core/ChatLine.h"
#include "workstation/community/core/MsAdpcm.h"

using namespace community;

TEST(ChatLine, LinesCarryTheBytesUnchanged) {
    // The explicit length keeps the NUL inside the string; built from the bare literal it would
    // end after \x01. The final bar shows that a payload is not escaped.
    std::string voice("\x01\x00\xFF|", 4);
    EXPECT_EQ(ChatLineFor("ali", voice), std::string("Ums:ali|\x01\x00\xFF|", 12));
    // The peer goes out in the Arabic code page.
    EXPECT_EQ(ChatLineFor("\xd8\xb9\xd9\x84\xd9\x8a", "Hi"), "Ums:\xda\xe1\xed|Hi");
}

TEST(ChatLine, WireBytesSurviveTheSessionsTextForm) {
    std::string every;
    // Sixteen turns through all 256 byte values, NUL and the bar included.
    for (int i = 0; i < 4096; ++i)
        every += char(i % 256);
    std::string line = ChatLineFor("sara", every);
    EXPECT_EQ(TextAsWire(WireAsText(line)), line);
    EXPECT_EQ(WireAsText(line).size() > line.size(), true) << "high bytes are two in UTF-8";
}

TEST(ChatLine, TextBytesCountOneACharacter) {
    std::string arabic;
    for (int i = 0; i < 400; ++i)
        arabic += "\xd8\xb9"; // ain, two UTF-8 bytes, one on the wire
    // 400 letters are 800 UTF-8 bytes but 400 on the wire, so the limit must be applied after the
    // conversion.
    EXPECT_EQ(ChatTextBytes(arabic).size(), kMaxChatTextBytes);
    EXPECT_EQ(ChatTextBytes("\xe2\x82\xac\xf0\x9f\x98\x80").size(), 2u); // euro, emoji -> '?'
}

// In the mixed row the literal is split after \xda because a hex escape swallows every hex digit
// that follows, here the 5 and the 0.
TEST(ChatLine, ArabicIndicDigitsGoAsAsciiDigits) {
    struct Case {
        const char* typed;
        std::string wire;
    } cases[] = {
        // U+0660..U+0669, then U+06F0..U+06F9
        {"\xd9\xa0\xd9\xa1\xd9\xa2\xd9\xa3\xd9\xa4\xd9\xa5\xd9\xa6\xd9\xa7\xd9\xa8\xd9\xa9",
         "0123456789"},
        {"\xdb\xb0\xdb\xb1\xdb\xb2\xdb\xb3\xdb\xb4\xdb\xb5\xdb\xb6\xdb\xb7\xdb\xb8\xdb\xb9",
         "0123456789"},
        // Between Arabic letters and ASCII digits: the letters keep their bytes.
        {"\xd8\xb9\xd9\xa5\xd9\xa0 12 \xdb\xb7", "\xda"
                                                 "50 12 7"},
        // Neighbours of the ranges stay characters of their own (U+065F, U+066A, U+06EF, U+06FA).
        {"\xd9\x9f\xd9\xaa\xdb\xaf\xdb\xba", ChatTextBytes("\xd9\x9f") + ChatTextBytes("\xd9\xaa") +
                                                 ChatTextBytes("\xdb\xaf") +
                                                 ChatTextBytes("\xdb\xba")},
        // A lead byte cut off at the end is not a digit.
        {"7\xd9", ChatTextBytes("7") + ChatTextBytes("\xd9")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatTextBytes(c.typed), c.wire) << c.typed;
    // The neighbours are not turned into digits.
    EXPECT_EQ(ChatTextBytes("\xd9\xaa").find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(ChatTextBytes("\xdb\xba").find_first_of("0123456789"), std::string::npos);
}

// Only the first bar separates: "ab|x|y" gives peer "ab" and payload "x|y". An empty payload is
// still a message.
TEST(ChatLine, SplitsTheReceivedPayload) {
    struct Case {
        std::string in;
        bool ok;
        std::string peer, payload;
    } cases[] = {
        {"ali|Hi", true, "ali", "Hi"},
        {"ab|x|y", true, "ab", "x|y"},
        {"ab|", true, "ab", ""},
        {"a|Hi", false, "", ""}, // names shorter than two are ignored
        {"|Hi", false, "", ""},
        {"noBar", false, "", ""},
        {std::string("ab|\0\x01", 5), true, "ab", std::string("\0\x01", 2)},
    };
    for (const Case& c : cases) {
        auto got = SplitChatPayload(c.in);
        // The assertion must come first: once it holds, c.ok means there is a value to
        // dereference.
        ASSERT_EQ(got.has_value(), c.ok) << c.in;
        if (c.ok) {
            EXPECT_EQ(got->peer, c.peer);
            EXPECT_EQ(got->payload, c.payload);
        }
    }
}

TEST(ChatLine, TellsVoiceFromText) {
    std::vector<std::int16_t> tone(8000);
    // The subtraction is unsigned and wraps below zero; the cast keeps the low 16 bits, giving a
    // sawtooth from -10000 to 9500.
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = std::int16_t((i % 40) * 500 - 10000);
    auto encoded = AdpcmEncode(tone);
    std::string voice(encoded.begin(), encoded.end());
    std::string arabic =
        platform::ToCp1256("\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7 \xd8\xa8\xd9\x83\xd9\x85\r\n");
    std::string longArabic;
    // Over 300 bytes takes the text past both the 100-byte limit and one 256-byte block, so its
    // length alone can't mark it as text.
    while (longArabic.size() <= 300)
        longArabic += arabic;
    struct Case {
        const char* name;
        std::string payload;
        bool voice;
    } cases[] = {
        {"a recorded buffer", voice, true},
        {"one block", voice.substr(0, 256), true},
        {"a short last block", voice.substr(0, 300), true},
        {"Arabic with CR LF over 100 bytes", longArabic, false},
        {"English over 100 bytes", std::string(150, 'a'), false},
        {"100 control bytes are text", std::string(100, '\x01'), false},
        {"101 control bytes", std::string(101, '\x01'), true},
        {"a block that starts with text", voice.substr(0, 256) + "x" + voice.substr(257), false},
    };
    // The last row changes only byte 256, the first of the second block, so looking at the first
    // block alone would wrongly answer voice.
    for (const Case& c : cases)
        EXPECT_EQ(IsVoicePayload(c.payload), c.voice) << c.name;
}
