/*
 * Checks how uploads to clubs and members are built, encoded, addressed and sent. The first tests
 * call the builder functions and compare the parameter text and the data bytes, then the envelope
 * reader is run on good and bad input. The recipient tests chain members together, collect their
 * ids into lines by login state and version, and follow a member upload through its two tickets.
 * The fake hub's recorded lines and transfers show the order in which things were sent.
 */
#include "workstation/community/clubs/Envelope.h"

#include <gtest/gtest.h>

#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubFixture.h"

namespace {

using namespace olbem::clubs;

// Upload data is unsigned bytes while the tests write strings, so this and Text convert between
// them. Both go by length, which keeps NUL bytes.
std::vector<unsigned char> Bytes(std::string_view s) {
    return {s.begin(), s.end()};
}
std::string Text(const std::vector<unsigned char>& b) {
    return {b.begin(), b.end()};
}

// N (little-endian), the envelope, the payload.
std::string Block(const std::string& envelope, const std::string& payload) {
    std::string b(4, '\0');
    const auto n = static_cast<std::uint32_t>(envelope.size());
    // Shifting writes the low byte first whatever the machine's byte order. An envelope of 300
    // bytes (0x12C) gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i)
        b[std::size_t(i)] = static_cast<char>(n >> (8 * i));
    return b + envelope + payload;
}

// Covers each kind of upload in one table, so a change to a shared builder shows which kinds it
// touches. toMembers separates uploads addressed to members from those stored in a club or under
// an item.
TEST(ClubUploads, EveryKindGivesItsParameterEnvelopeAndPayload) {
    struct Case {
        const char* kind;
        ClubUpload upload;
        bool toMembers;
        std::string parameter, data;
    };
    const Case cases[] = {
        {"club upload", ClubFileUpload("Q1 report", 34, "report", "pdf", Bytes("%PDF")), false,
         "Name_Eng=Q1 report;Club_ID=34;Owner_id=0;Type_ID=3;Ext=pdf;",
         Block("<ZorvanObj><Title>report</Title><Ext>pdf</Ext><IsFile>Y</IsFile></ZorvanObj>",
               "%PDF")},
        {"club link", ClubLinkUpload("Site", 34, "http://x/"), false,
         "Name_Eng=Site;Club_ID=34;Owner_id=0;Type_ID=5;ext=lnk;", std::string("http://x/\0", 10)},
        {"club message", ClubMessageUpload("Hello", 34, "Hi all"), false,
         "Name_Eng=Hello;Club_ID=34;Owner_id=0;Type_ID=1;ext=smg;", "Hi all"},
        {"club document", ClubDocumentUpload("My view", 34, "Market", ".sav", Bytes("AR")), false,
         "Name_Eng=My view;Club_ID=34;Owner_id=0;Type_ID=3;Ext=sav;",
         Block("<ZorvanObj><Title>Market</Title><Ext>.sav</Ext></ZorvanObj>", "AR")},
        {"vote", VoteUpload("Poll", 34, "Up?", "a|d|"), false,
         "Name_Eng=Poll;Club_ID=34;Owner_id=0;Type_ID=4;Extra=<ZorvanObj><Title>Poll</Title><Ext>"
         "vot</Ext><Text>Up?</Text><Options>a|d|</Options></ZorvanObj>;ext=vot;",
         Block("<ZorvanObj><Title>Poll</Title><Ext>vot</Ext><Text>Up?</Text><Options>a|d|</"
               "Options></ZorvanObj>",
               "")},
        {"item document", ItemDocumentUpload(81, "Market", ".sav", Bytes("AR")), false, "81",
         Block("<ZorvanObj><Title>Market</Title><Ext>.sav</Ext></ZorvanObj>", "AR")},
        {"member document",
         MemberDocumentUpload("Mine", 34, "Market", ".sav", "admin", Bytes("AR")), true,
         "Name_Eng=Mine;Club_ID=34;Owner_id=0;Type_ID=3;",
         Block("<ZorvanObj><Title>Market</Title><Ext>.sav</Ext><SenderID>admin</SenderID></"
               "ZorvanObj>",
               "AR")},
        {"member link", MemberLinkUpload("Site", "http://x/", "admin"), true,
         "Name_Eng=Site;Owner_id=0;Type_ID=3;",
         Block("<ZorvanObj><Title>Site</Title><Ext>Link</Ext><SenderID>admin</SenderID></"
               "ZorvanObj>",
               std::string("http://x/\0", 10))},
        {"member message", MemberMessageUpload("Hi", "Text", "admin"), true,
         "Name_Eng=Hi;Owner_id=0;Type_ID=3;",
         Block("<ZorvanObj><Title>Hi</Title><Ext>Text Message</Ext><SenderID>admin</SenderID></"
               "ZorvanObj>",
               std::string("Text\0", 5))},
        {"member file", MemberFileUpload("a.txt", "a", "txt", "admin", Bytes("abc")), true,
         "Name_Eng=a.txt;Owner_id=0;Type_ID=3;",
         Block("<ZorvanObj><Title>a</Title><Ext>txt</Ext><IsFile>Y</IsFile><SenderID>admin</"
               "SenderID></ZorvanObj>",
               "abc")},
        {"state answer", StateUpload({"User: a", "Ping: 5"}, "admin", 12), true,
         "Name_Eng=User State;",
         Block("<ZorvanObj><Title>User State</Title><UserState>User: a*Ping: 5*</UserState>"
               "<SenderID>admin</SenderID></ZorvanObj>",
               "")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.upload.toMembers, c.toMembers) << c.kind;
        EXPECT_EQ(c.upload.parameter, c.parameter) << c.kind;
        EXPECT_EQ(Text(c.upload.data), c.data) << c.kind;
    }
    // Index 10 is the state answer, the last row, so rows added before it shift this number. Its
    // recipient is fixed by the builder from the id 12, with no member chain involved.
    EXPECT_EQ(cases[10].upload.recipientLines, std::vector<std::string>{"UserID:12"});
}

TEST(ClubUploads, NamesInParametersLoseSemicolonsAndEquals) {
    // Semicolons and equals signs separate the fields of a parameter. Left as they are, this name
    // would bring in a second Club_ID field; each such character becomes an underscore instead.
    EXPECT_EQ(ClubMessageUpload("a;Club_ID=1", 34, "x").parameter,
              "Name_Eng=a_Club_ID_1;Club_ID=34;Owner_id=0;Type_ID=1;ext=smg;");
    // Envelope values keep them: they are XML text there.
    EXPECT_EQ(Text(MemberLinkUpload("t=1;", "l", "s").data).substr(4, 30),
              "<ZorvanObj><Title>t=1;</Title>");
}

TEST(ClubUploads, ArabicTextGoesAsWindows1256Bytes) {
    // Four Arabic letters must become four bytes, one per letter in Windows-1256, where UTF-8
    // would take eight. The envelope uses the same encoding, and reading it back restores the
    // original text.
    const ClubUpload u = ClubMessageUpload("t", 1, "سلام");
    EXPECT_EQ(Text(u.data), "\xd3\xe1\xc7\xe3");
    const std::string envelope = MakeEnvelope({{"Title", "سلام"}});
    EXPECT_EQ(envelope, "<ZorvanObj><Title>\xd3\xe1\xc7\xe3</Title></ZorvanObj>");
    std::vector<std::string> values;
    EXPECT_EQ(ReadObjectsXml(envelope, {"Title"}, values), 1);
    EXPECT_EQ(values[0], "سلام");
}

TEST(ClubEnvelope, ReaderGivesNullForMissingAndNothingForNonEnvelopes) {
    // The old content shows that the reader replaces the list rather than adding to it.
    std::vector<std::string> values{"stale"};
    const std::string vote = "<ZorvanObj><Text>Up?</Text></ZorvanObj>";
    // The result counts the names asked for, not those found: Options is missing, yet the answer
    // is 2 and its slot holds the text "NULL". Values thus stay aligned with the names.
    EXPECT_EQ(ReadObjectsXml(vote, {"Text", "Options"}, values), 2);
    EXPECT_EQ(values, (std::vector<std::string>{"Up?", "NULL"}));
    struct Case {
        const char* what;
        std::string text;
    };
    for (const Case& c : {Case{"not XML", "Up? <b"}, Case{"empty", ""},
                          Case{"other root", "<Other><Text>x</Text></Other>"}}) {
        // Refilled for every case, because each failure must empty the list as well as return 0.
        values = {"stale"};
        EXPECT_EQ(ReadObjectsXml(c.text, {"Text"}, values), 0) << c.what;
        EXPECT_TRUE(values.empty()) << c.what;
    }
    // A declared encoding is not believed: the bytes are Windows-1256.
    const std::string declared =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?><ZorvanObj><Text>\xd3</Text></ZorvanObj>";
    // Reading the byte D3 as one Arabic letter shows that the UTF-16 declaration was set aside.
    EXPECT_EQ(ReadObjectsXml(declared, {"Text"}, values), 1);
    EXPECT_EQ(values[0], "س");
}

class ClubRecipients : public clubtest::ClubTest {
protected:
    // A chain of members, each released by the test.
    std::vector<std::unique_ptr<ClubUser>> Chain(int n, const char* logged, const char* version) {
        // The vector owns the members, while SetNext links them by plain pointer, so it must
        // outlive any walk that starts at chain[0]. The objects stay in place when the vector
        // grows, since only the owning pointers move. Ids count up from 100.
        std::vector<std::unique_ptr<ClubUser>> chain;
        for (int i = 0; i < n; ++i) {
            chain.push_back(std::make_unique<ClubUser>());
            chain.back()->m_userId = 100 + i;
            chain.back()->m_logged = logged;
            chain.back()->m_version = version;
            if (i > 0)
                chain[std::size_t(i) - 1]->SetNext(chain.back().get());
        }
        return chain;
    }
};

TEST_F(ClubRecipients, LinesHoldAtMostAHundredIds) {
    // 250 members have the ids 100 to 349, which split into lines of 100, 100 and 50. The third
    // line therefore starts at 300 and ends with 349.
    auto chain = Chain(250, "L", "4.16");
    std::vector<std::string> lines;
    EXPECT_TRUE(chain[0]->AddRecipientLines(lines, kMinimumRecipientVersion));
    // An ASSERT, because the checks below index three lines and must not run if there are fewer.
    ASSERT_EQ(lines.size(), 3u);
    // Ids are separated by commas, so a line holds one more id than it has commas.
    auto count = [](const std::string& l) { return std::count(l.begin(), l.end(), ',') + 1; };
    EXPECT_EQ(count(lines[0]), 100);
    EXPECT_EQ(count(lines[1]), 100);
    EXPECT_EQ(count(lines[2]), 50);
    EXPECT_EQ(lines[0].substr(0, 15), "UserID:100,101,");
    EXPECT_EQ(lines[2].substr(0, 11), "UserID:300,");
    EXPECT_EQ(lines[2].substr(lines[2].size() - 4), ",349");
}

TEST_F(ClubRecipients, VersionsCompareAsDecimalNumbers) {
    struct Case {
        const char* version;
        bool recipient;
    };
    // 4.9 passes because as a decimal it is greater than 4.16, although comparing the parts would
    // put 9 below 16. An empty version and one that is not a number fail the minimum.
    for (const Case& c : {Case{"4.16", true}, Case{"4.9", true}, Case{"5", true},
                          Case{"4.15", false}, Case{"", false}, Case{"x", false}}) {
        auto chain = Chain(1, "L", c.version);
        std::vector<std::string> lines, old;
        EXPECT_EQ(chain[0]->AddRecipientLines(lines, kMinimumRecipientVersion), c.recipient)
            << c.version;
        // A logged member lands in exactly one of the two lists, either as a recipient or as an
        // old client.
        EXPECT_EQ(chain[0]->CollectOldClientLines(old, kMinimumRecipientVersion), !c.recipient)
            << c.version;
        if (!c.recipient) {
            // Old clients are listed by bare id, without the "UserID:" prefix of recipient lines.
            EXPECT_EQ(old, std::vector<std::string>{"100"});
        }
        // A minimum of 0 lets even the empty and the non-numeric version through.
        lines.clear();
        EXPECT_TRUE(chain[0]->AddRecipientLines(lines, 0)) << "any version at minimum 0";
    }
}

TEST_F(ClubRecipients, NoLoggedMemberSendsNothing) {
    // Version 5 would be high enough, so the empty login field alone rules these members out.
    auto chain = Chain(3, "", "5");
    ClubUpload u = MemberMessageUpload("t", "x", "admin");
    EXPECT_FALSE(chain[0]->AddRecipientLines(u.recipientLines, kMinimumRecipientVersion));
    // A member upload without recipient lines is refused before anything starts: no request goes
    // to the hub and no sink stays behind.
    EXPECT_EQ(StartClubUpload(std::move(u), "Main"), 0);
    EXPECT_TRUE(hub.lines.empty());
    EXPECT_EQ(olbem::CountSinks(), 0);
}

TEST_F(ClubRecipients, MemberUploadGoesWithItsLinesThenTheBlock) {
    ClubUpload u = MemberLinkUpload("Site", "http://x/", "admin");
    u.recipientLines = {"UserID:4,5"};
    // Copied first, because the upload is moved into StartClubUpload and can't be read afterwards.
    const std::string data = Text(u.data);
    EXPECT_EQ(StartClubUpload(std::move(u), "Main"), 1);
    ASSERT_EQ(hub.lines.size(), 1u);
    EXPECT_EQ(hub.lines[0].substr(0, 12), "ObjectSend2?");
    // The request announces the size of the whole block, length prefix and envelope included,
    // after the parameter.
    EXPECT_NE(
        hub.lines[0].find("|Name_Eng=Site;Owner_id=0;Type_ID=3;|" + std::to_string(data.size())),
        std::string::npos);
    // The first ticket releases the recipient lines, closed by "Confirm:", and not yet the data.
    Grant(7);
    ASSERT_EQ(hub.lines.size(), 3u);
    EXPECT_EQ(hub.lines[1], "UserID:4,5");
    EXPECT_EQ(hub.lines[2], "Confirm:");
    // The newest lines are now the recipients and "Confirm:", so Grant goes back to the same
    // ObjectSend2 request and answers it a second time. The block then goes out under the second
    // ticket, 8.
    Grant(8);
    ASSERT_EQ(hub.transfers.size(), 1u);
    EXPECT_EQ(hub.transfers[0].header, "Sink:8");
    EXPECT_EQ(hub.transfers[0].data, data);
}

TEST_F(ClubRecipients, StateRequestAnswersTheAsker) {
    ClubUser u;
    EXPECT_EQ(u.AnswerStateRequest(12), 1);
    Grant();
    // The request comes first, so index 1 is the recipient line; it must name the asker, 12, and
    // not the member object that answers.
    ASSERT_EQ(hub.lines.size(), 3u);
    EXPECT_EQ(hub.lines[1], "UserID:12");
}

} // namespace
