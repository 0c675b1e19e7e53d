/*
 * Checks user messages in both directions. Outgoing, the level, user, title and text are validated
 * and built into one '|' separated line, which goes to a send function whose result decides
 * between success and an error text. Incoming, a payload is split into numbered fields, stored as
 * the newest row, and announced by tones and, at the highest urgency, by a show callback. Errors
 * come back as text, and an empty string means success.
 */
#include "workstation/feed/requests/UserMessages.h"

#include <gtest/gtest.h>

#include "platform/core/Text.h"

#include <string>
#include <vector>

namespace {

using olbem::Tone;
using olbem::UserMessages;

TEST(UserMessageFields, NumberedFieldsRules) {
    // Numbers and values are trimmed. "x" has no '=' and "=skip" has no number, so both are
    // dropped, which leaves fields 0, 1 and 3.
    auto f = platform::ParseAllNumberedFields(" 0 = 2 |1=desk|x|=skip|3=old|3= Hello |4=unfinished",
                                              '|');
    EXPECT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0], "2");
    EXPECT_EQ(f[1], "desk");
    EXPECT_EQ(f[3], "Hello");  // the later one, trimmed
    EXPECT_EQ(f.count(4), 0u); // no closing '|'
}

TEST(UserMessageSending, ChecksInOrderThenTheLine) {
    struct Case {
        int level;
        std::string user, title, text;
        std::string error, line;
    };
    const std::string t200(200, 't'), t201(201, 't'), long2001(2001, 'x');
    // The level picks the prefix: 0 Panic, 1 Alert, 2 Msg. Missing fields are reported before
    // lengths, so an empty user wins over a text of 2001 characters. A title may have 200
    // characters, and a user of 31 is too long.
    const Case cases[] = {
        {0, "desk", "Halt", "Stop all", "", "Panic:desk|3=Halt|4=Stop all|"},
        {1, "desk", "Note", "Check", "", "Alert:desk|3=Note|4=Check|"},
        {2, "desk", t200, "ok", "", "Msg:desk|3=" + t200 + "|4=ok|"},
        {2, "desk", t201, "ok", "Data too long", ""},
        {2, "", "T", long2001, "Missing User ID", ""},
        {2, "desk", "", "", "Missing Title", ""},
        {2, "desk", "T", "", "Missing Message", ""},
        {2, std::string(31, 'u'), "T", "x", "Data too long", ""},
        // A typed '|' would add fields of its own.
        {2, "desk", "T", "hi|1=operator|0=0", "Character not allowed |", ""},
        {2, "desk|3=x", "T", "hi", "Character not allowed |", ""},
        {2, "desk", "a|b", "hi", "Character not allowed |", ""},
    };
    for (const Case& c : cases) {
        std::string line;
        EXPECT_EQ(olbem::BuildUserMessageLine(c.level, c.user, c.title, c.text, line), c.error)
            << c.title.size();
        if (c.error.empty()) {
            EXPECT_EQ(line, c.line);
        }
    }
    // Characters, not bytes: 200 Arabic letters are 400 bytes.
    std::string arabic;
    for (int i = 0; i < 200; ++i)
        arabic += "\xd8\xb3"; // U+0633
    std::string line;
    EXPECT_EQ(olbem::BuildUserMessageLine(2, "desk", arabic, "x", line), "");
    EXPECT_EQ(olbem::BuildUserMessageLine(2, "desk", arabic + "\xd8\xb3", "x", line),
              "Data too long");
}

TEST(UserMessageSending, SendsOnlyWhatPassed) {
    UserMessages m;
    std::vector<std::string> sent;
    m.SetSend([&](const std::string& l) {
        sent.push_back(l);
        return 1;
    });
    // The refused message must not reach the send function, so sent holds one line at the end.
    EXPECT_EQ(m.Send(2, "desk", "", "x"), "Missing Title");
    EXPECT_EQ(m.Send(2, "desk", "T", "x"), "");
    EXPECT_EQ(sent, (std::vector<std::string>{"Msg:desk|3=T|4=x|"}));
}

// A message the link does not take is not reported as sent.
TEST(UserMessageSending, AMessageNoLinkTookIsAnError) {
    UserMessages m;
    m.SetSend([](const std::string&) { return 0; });
    EXPECT_EQ(m.Send(2, "desk", "T", "x"), "Not connected: the message was not sent");
    UserMessages hubless; // no send function and no "Main" link in the hub
    EXPECT_EQ(hubless.Send(2, "desk", "T", "x"), "Not connected: the message was not sent");
}

TEST(UserMessageReceiving, LevelsSoundAndShow) {
    struct Case {
        std::string payload;
        bool added;
        std::vector<Tone> tones;
        int shown;
    };
    // Each more urgent level plays the tones of the one below it plus one more: two at level 2,
    // three at 1, four at 0. Level 0 also calls the show callback. A payload without a level is
    // treated as level 0, so it is not missed.
    const Case cases[] = {
        {"0=2|1=desk|2=10:15|3=Hello|4=Market opens late|", true, {{1200, 200}, {800, 200}}, 0},
        {"0=1|1=desk|2=10:16|3=A|4=B|", true, {{1200, 200}, {800, 200}, {1200, 200}}, 0},
        {"0=0|1=ops|2=10:17|3=P|4=Q|",
         true,
         {{1200, 200}, {800, 200}, {1200, 200}, {1600, 600}},
         1},
        {"1=ops|3=no level|", true, {{1200, 200}, {800, 200}, {1200, 200}, {1600, 600}}, 1},
        {"0=2|2=10:18|3=H|4=T|", false, {}, 0}, // no sender: dropped, silent
    };
    for (const Case& c : cases) {
        UserMessages m;
        std::vector<Tone> tones;
        int shown = 0;
        m.SetTones([&](const Tone& t) { tones.push_back(t); });
        m.SetShow([&] { ++shown; });
        EXPECT_EQ(m.OnServerMessage(c.payload), c.added) << c.payload;
        EXPECT_EQ(tones, c.tones) << c.payload;
        EXPECT_EQ(shown, c.shown) << c.payload;
        EXPECT_EQ(m.Received().size(), c.added ? 1u : 0u);
    }
}

// Row 0 is the latest message, so an older one moves down and its index changes with each arrival.
// The payload is kept whole beside the parsed fields, and an index past the end gives an empty
// text.
TEST(UserMessageReceiving, NewestRowFirstWithItsText) {
    UserMessages m;
    m.OnServerMessage("0=2|1=desk|2=10:15|3=Hello|4=Market opens late|");
    m.OnServerMessage("0=2|1=ops|2=10:20|3=Later|4=Second|");
    ASSERT_EQ(m.Received().size(), 2u);
    EXPECT_EQ(m.Received()[0].sender, "ops");
    EXPECT_EQ(m.Received()[1].sender, "desk");
    EXPECT_EQ(m.Received()[1].timeSent, "10:15");
    EXPECT_EQ(m.Received()[1].header, "Hello");
    EXPECT_EQ(m.TextAt(1), "Market opens late");
    EXPECT_EQ(m.Received()[1].payload, "0=2|1=desk|2=10:15|3=Hello|4=Market opens late|");
    EXPECT_EQ(m.TextAt(2), "");
}

} // namespace
