/*
 * Runs the club commands against a recording hub and a scripted dialog port and checks the exact
 * texts that come out. A test sets an object's fields and the port's answers, runs a command by
 * its English menu label, then compares hub.lines, port.calls or port.stops. Uploads take two
 * steps: a request line first, then, after Grant, the data in hub.transfers and any recipient
 * lines. The records build up within a test, so cases that need a clean start clear them first.
 */
#include "workstation/community/clubs/ClubCommands.h"

#include <gtest/gtest.h>

#include "platform/core/Text.h"
#include "workstation/community/clubs/Envelope.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubFixture.h"
#include "workstation/feed/requests/SinkKinds.h"

namespace {

using namespace olbem::clubs;

class ClubCommands : public clubtest::ClubTest {
protected:
    // The request line of the last upload, without its id: "key|parameter|length".
    std::string LastRequest() const {
        // Searches from the newest line back, because other lines, such as those for old clients,
        // may follow the request.
        for (auto it = hub.lines.rbegin(); it != hub.lines.rend(); ++it) {
            const std::size_t q = it->find('?'), bar = it->find('|');
            // A request has its '?' before its first '|'. A line like "SendToUsers:2,3|Why?" has
            // them the other way round and is passed over.
            if (q != std::string::npos && bar != std::string::npos && q < bar)
                return it->substr(0, q + 1) + it->substr(bar);
        }
        return {};
    }
};

TEST_F(ClubCommands, LinesOfMembersAndItems) {
    struct Case {
        const char* label;
        int privs;
        const char* line; // empty: nothing goes
    };
    // Set Admin adds bit 1 to the privileges, 2 to 3, and Revoke Admin takes it away, 3 to 2.
    // Revoking at 2 sends nothing, as the bit is already clear. The client variants send no
    // privilege value; revoking adds a third argument, 1, instead.
    const Case member[] = {
        {"Get State", 0, "StateReq:12"},
        {"Set Admin", 2, "ExecProc:Begin Club_User_Privs(34, 12, 3); End;"},
        {"Revoke Admin", 3, "ExecProc:Begin Club_User_Privs(34, 12, 2); End;"},
        {"Revoke Admin", 2, ""},
        {"Set Client Admin", 0, "ExecProc:Begin Club_Admin_Write(34, 12); End;"},
        {"Revoke Client Admin", 1, "ExecProc:Begin Club_Admin_Write(34, 12, 1); End;"},
        {"Remove Friend", 0, "Fr:*34,o'hara"},
        {"Unknown Label", 0, ""},
    };
    for (const Case& c : member) {
        hub.lines.clear();
        // A new member for each case, so that nothing one command changes in the object reaches
        // the next.
        ClubUser u;
        u.m_clubId = 34;
        u.m_userId = 12;
        u.m_userIdStr = "o'hara";
        u.m_defaultPrivs = c.privs;
        Run(u, c.label);
        // Comparing the whole list also catches a line too many, and for an empty expectation any
        // line at all.
        EXPECT_EQ(hub.lines,
                  *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{})
            << c.label << " " << c.privs;
    }
    ClubObj item;
    item.SetId(81);
    hub.lines.clear();
    Run(item, "Hide");
    Run(item, "Show");
    // The label that was run decides the value written: 1 for Hide, 0 for Show.
    EXPECT_EQ(hub.lines,
              (std::vector<std::string>{"Exec:Update Club_Obj set Flags = 1 where id = 81",
                                        "Exec:Update Club_Obj set Flags = 0 where id = 81"}));
}

TEST_F(ClubCommands, ClubDialogsGiveTheirLines) {
    Club club;
    club.SetId(34);
    // The apostrophe shows the difference between the two forms: it is doubled inside the quoted
    // SQL text, but goes unchanged in the "Fr:" line, which has no quotes.
    port.userId = "d'Arc";
    Run(club, "Add User");
    Run(club, "Add Friend");
    EXPECT_EQ(hub.lines, (std::vector<std::string>{
                             "ExecProc:Begin Club_Add_User(34, 'd''Arc'); End;", "Fr:34,d'Arc"}));
    // The ID dialog gets an empty caption for Add User and the label itself for Add Friend.
    EXPECT_EQ(port.calls, (std::vector<std::string>{"userid ", "userid Add Friend"}));
    port.userId.clear(); // cancelled
    Run(club, "Add User");
    // The count stays at the two lines from before, so the cancelled dialog sent nothing.
    EXPECT_EQ(hub.lines.size(), 2u);
}

TEST_F(ClubCommands, PostLinkMessageAndUpload) {
    Club club;
    club.SetId(34);
    port.extra = "http://x/";
    Run(club, "Post Link");
    // The last number is the data length: the link text has nine characters and one more byte goes
    // with them, giving 10. The message below is counted without such a byte, so "Body" gives 4.
    EXPECT_EQ(LastRequest(),
              "CommObjectSend?|Name_Eng=New Link;Club_ID=34;Owner_id=0;Type_ID=5;ext=lnk;|10");
    EXPECT_EQ(port.calls.back(), "upload2 New Link link");

    port.composed = {"Note", "Body", "Body"};
    Run(club, "Post Message");
    EXPECT_EQ(LastRequest(),
              "CommObjectSend?|Name_Eng=Note;Club_ID=34;Owner_id=0;Type_ID=1;ext=smg;|4");
    // The request announces only the length; the body is looked for after the grant.
    Grant(5);
    ASSERT_FALSE(hub.transfers.empty());
    EXPECT_EQ(hub.transfers.back().data, "Body");

    // Two dots in the name show the two cuts: the envelope's title drops only the last extension,
    // while the proposed name also loses the part before the first dot, leaving "results".
    port.file = clubtest::WriteFile(Dir(), "2024.results.csv", "a,b");
    Run(club, "Upload");
    EXPECT_EQ(port.calls.back(), "upload2 results"); // the title after its first '.'
    const std::string envelope =
        "<ZorvanObj><Title>2024.results</Title><Ext>csv</Ext><IsFile>Y</IsFile></ZorvanObj>";
    // The length adds up the four bytes of the length word, the envelope and the three bytes of
    // the file.
    EXPECT_EQ(LastRequest(),
              "CommObjectSend?|Name_Eng=results;Club_ID=34;Owner_id=0;Type_ID=3;Ext=csv;|" +
                  std::to_string(4 + envelope.size() + 3));
    // A name without a dot is kept whole.
    EXPECT_EQ(ProposedUploadName("report"), "report");
}

TEST_F(ClubCommands, SizeLimitsAtTheirEdges) {
    Club club;
    club.SetId(34);
    struct Case {
        const char* what;
        std::size_t bytes;
        bool sent;
    };
    // A composed text of that many bytes goes through the command, or stops it.
    const auto post = [&](olbem::clubs::DbObj& object, const char* command, const Case& c) {
        // Cleared for each case, so the checks below see only what this run sent or stopped.
        hub.lines.clear();
        port.stops.clear();
        port.composed = {"t", std::string(c.bytes, 'x'), "x"};
        Run(object, command);
        // The two checks belong together: a text either goes without a stop message, or is stopped
        // with one and sends nothing.
        EXPECT_EQ(!hub.lines.empty(), c.sent) << c.what;
        EXPECT_EQ(port.stops.empty(), c.sent) << c.what;
    };
    // The limit counts decimal megabytes and is inclusive: 1,000,000 bytes pass, one more is
    // refused.
    for (const Case& c : {Case{"club message at the limit", 1'000'000, true},
                          Case{"club message over", 1'000'001, false}})
        post(club, "Post Message", c);
    // The helper clears the stops only at its start, so the message of the last case is still
    // there.
    EXPECT_EQ(port.stops, std::vector<std::string>{"File length exceeds 1 MBytes"});

    hub.option = 1; // old clients are told only by administrators
    ClubUser u;
    // The member must be logged on and new enough to receive an upload; "4.2" reads as the number
    // 4.2, which is above 4.16.
    u.m_logged = "L";
    u.m_version = "4.2";
    u.m_userId = 12;
    // The closing zero counts here, so the longest text is one byte shorter than for a club:
    // 999,999 + 1 makes the 1,000,000 allowed.
    for (const Case& c : {Case{"member message with its zero at the limit", 999'999, true},
                          Case{"member message over", 1'000'000, false}})
        post(u, "Send Message", c);
    // Arabic letters count as the one byte each they take on the wire.
    hub.lines.clear();
    port.composed = {"t", std::string(), "x"};
    for (int i = 0; i < 499'999; ++i)
        port.composed.text += "س";
    Run(u, "Send Message");
    EXPECT_FALSE(hub.lines.empty());

    const auto dir = Dir();
    struct FileCase {
        const char* label;
        std::size_t bytes;
        const char* stop;
    };
    // Each limit is tried at its last allowed byte and one past it. An empty stop text means that
    // the file goes.
    for (const FileCase& c : {FileCase{"Upload", 10'000'000, ""},
                              FileCase{"Upload", 10'000'001, "File length exceeds 10 MBytes"},
                              FileCase{"Send Files", 20'000'000, ""},
                              FileCase{"Send Files", 20'000'001, "File limit 20 MBytes"}}) {
        hub.lines.clear();
        port.stops.clear();
        port.file = clubtest::WriteFile(dir, "big.bin", std::string(c.bytes, 'b'));
        // Upload is a command of the club and Send Files one of the member, so the label picks the
        // object.
        if (std::string(c.label) == "Upload")
            Run(club, c.label);
        else
            Run(u, c.label);
        EXPECT_EQ(hub.lines.empty(), *c.stop != '\0') << c.label << c.bytes;
        EXPECT_EQ(port.stops,
                  *c.stop ? std::vector<std::string>{c.stop} : std::vector<std::string>{});
        // No grant comes in this test, so the sinks left by a sent case are dropped before the
        // next large file.
        olbem::DeleteAllSinks();
    }
}

TEST_F(ClubCommands, MissingFileIsReportedAndNothingGoes) {
    Club club;
    club.SetId(34);
    // The file is not created here, so opening it must fail.
    port.file = (Dir() / "gone.txt").string();
    Run(club, "Upload");
    EXPECT_TRUE(hub.lines.empty());
    // An assertion rather than an expectation, because the next line reads the first element.
    ASSERT_EQ(port.stops.size(), 1u);
    EXPECT_NE(port.stops[0].find("gone.txt"), std::string::npos);
}

TEST_F(ClubCommands, MemberMessageReachesOldClientsByTextLines) {
    // Bit 1 of the option makes the user a general administrator, which the text lines to old
    // clients require.
    hub.option = 1;
    ClubUser a, b, c;
    a.m_logged = b.m_logged = c.m_logged = "L";
    a.m_userId = 1;
    b.m_userId = 2;
    c.m_userId = 3;
    // The three versions cover the border: 4.16 equals the minimum and gets the upload, 4.1 is
    // below it, and an empty version reads as 0.
    a.m_version = "4.16";
    b.m_version = "4.1";
    c.m_version = "";
    a.SetNext(&b);
    b.SetNext(&c);
    port.composed = {"Hi", "{\\rtf Hello}", "Hello"};
    Run(a, "Send Message");
    // The last 13 are the twelve characters of the formatted text and its closing zero. The
    // envelope carries the sender's name.
    EXPECT_EQ(LastRequest(),
              "ObjectSend2?|Name_Eng=Hi;Owner_id=0;Type_ID=3;|" +
                  std::to_string(4 +
                                 std::string("<ZorvanObj><Title>Hi</Title><Ext>Text "
                                             "Message</Ext><SenderID>admin</SenderID></ZorvanObj>")
                                     .size() +
                                 13));
    // Old clients get the plain third text, not the formatted one, and without waiting for the
    // grant.
    EXPECT_EQ(hub.lines.back(), "SendToUsers:2,3|Hello");
    Grant();
    // Once granted, the upload names only user 1 as recipient; 2 and 3 were served by the text
    // line.
    EXPECT_EQ(hub.lines[hub.lines.size() - 2], "UserID:1");

    // Not an administrator: old clients hear nothing.
    hub.option = 0;
    hub.lines.clear();
    Run(a, "Send Message");
    // The single line is the upload request itself; the "SendToUsers:" line is gone.
    EXPECT_EQ(hub.lines.size(), 1u);
}

TEST_F(ClubCommands, ChatAndSendStateAndReadOfAVote) {
    ClubUser u;
    u.m_userIdStr = "ali";
    u.m_userId = 12;
    Run(u, "Chat");
    EXPECT_EQ(port.calls.back(), "chat ali");
    Run(u, "Send State");
    // A state travels wholly inside the envelope, each entry closed by '*', so the length is only
    // the four bytes of the length word plus the envelope.
    EXPECT_EQ(
        LastRequest(),
        "ObjectSend2?|Name_Eng=User State;|" +
            std::to_string(4 + std::string("<ZorvanObj><Title>User State</Title><UserState>User: "
                                           "admin*Ping: 5*</UserState><SenderID>admin</"
                                           "SenderID></ZorvanObj>")
                                   .size()));

    ClubObj vote;
    vote.SetId(81);
    // This value makes the item open as a vote; the file item in the next test uses 3.
    vote.m_typeIdValue = 4;
    vote.m_extra = MakeEnvelope({{"Text", "Up?"}, {"Options", "a|d|"}});
    std::string t, o, e;
    int code = 0;
    // Calls the command by its number instead of looking up a menu label.
    vote.OnCommand(-2, t, code, o, e);
    EXPECT_EQ(port.calls.back(), "vote");
    // The bar closes an option rather than separating two, so "a|d|" holds two and not three.
    EXPECT_EQ(port.vote.optionCount, 2);
}

TEST_F(ClubCommands, ReadOfAFileAsksTheServerOnce) {
    ClubObj item;
    item.SetId(82);
    item.m_typeIdValue = 3;
    item.m_nameEng = "report";
    Run(item, "Read");
    ASSERT_EQ(hub.lines.size(), 1u);
    // The line is the 12-character command word, the id of the waiting request, then '|' and the
    // item's ID.
    EXPECT_EQ(hub.lines[0].substr(0, 12), "CommDataImg:");
    EXPECT_EQ(hub.lines[0].substr(hub.lines[0].size() - 3), "|82");
    // The request arrives at the main window titled by the item, as its receiver shows it.
    const long id = std::stol(hub.lines[0].substr(12));
    // The request must be findable under the id that was sent, since that is how an answer can be
    // matched to it.
    auto* request = dynamic_cast<olbem::FileImg*>(olbem::FindSink(id));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetTitle(), "report");
    EXPECT_EQ(request->GetKind(), 3);
}

TEST_F(ClubCommands, NewVoteTakesTheFilledOptions) {
    ClubObj item;
    item.SetId(81);
    item.m_clubId = 34;
    // The filled fields mix the cases: " a " is trimmed, the empty and the blank one are dropped,
    // and "d" moves up to second place, which gives "a|d|".
    port.form = {{"title1", "Poll"}, {"text1", "Up?"}, {"n0", " a "},
                 {"n1", ""},         {"n2", "  "},     {"n3", "d"}};
    Run(item, "New Vote");
    EXPECT_EQ(port.calls.back(), "voteform 11");
    EXPECT_EQ(VoteOptionsText(port.form), "a|d|");
    EXPECT_NE(LastRequest().find("<Options>a|d|</Options>"), std::string::npos);
    EXPECT_NE(LastRequest().find("Club_ID=34;"), std::string::npos);
    const auto lines = NewVoteFormLines();
    // Asserted first, because the checks below index up to element 10, the line of the last option
    // field, n7.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[1], "input|<input type=\"text\" name=\"title1\"  style=\"font-size: xx-small; "
                        "height: 8%; width: 72%;left: 10%; position: absolute;\"/>");
    EXPECT_EQ(lines[10], "input|<input type=\"text\" name=\"n7\"  style=\"font-size: xx-small; "
                         "top: 94%; left: 2%; height: 8%; position: absolute; width: 80%;\"/>");
}

TEST_F(ClubCommands, NotesEditQuotesBothTexts) {
    ClubObj item;
    item.SetId(81);
    item.m_noteEng = "old";
    port.notesEng = "it's";
    port.notesArab = "ملاحظة";
    item.Edit();
    // The dialog opens with the present texts, English before the slash and Arabic after it, here
    // empty.
    EXPECT_EQ(port.calls.back(), "notes old/");
    // The apostrophe is doubled for SQL, and the expected line is converted as a whole because the
    // Arabic note reaches the link in code page 1256.
    EXPECT_EQ(
        hub.lines.back(),
        platform::ToCp1256(
            "Exec:Update Club_Obj set Note_Eng = 'it''s', Note_Arab = 'ملاحظة' where ID = 81"));
}

TEST_F(ClubCommands, DropsOnClubsAddOnlyOtherClubsMembers) {
    // Gives admin rights on club 34, without which the club accepts no drop.
    hub.privileges = {{34, 1}};
    Club club;
    club.SetId(34);
    ClubUser mine, other, third;
    Label label;
    mine.m_clubId = 34;
    mine.m_userIdStr = "me";
    other.m_clubId = 35;
    // Blanks around the ID must be trimmed and the apostrophe doubled in the statement.
    other.m_userIdStr = "  o'hara ";
    third.m_clubId = 36;
    third.m_userIdStr = "zed";
    // The chain runs other, mine, label, third. The drop must pass over the club's own member and
    // the label, yet go on to the last one.
    other.SetNext(&mine);
    mine.SetNext(&label);
    label.SetNext(&third);
    // Starts at 5 so that the reset to 0 can be seen.
    int result = 5;
    EXPECT_EQ(club.Drop(&other, result, 0), 0);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(hub.lines,
              (std::vector<std::string>{"ExecProc:Begin Club_Add_User(34, 'o''hara'); End;",
                                        "ExecProc:Begin Club_Add_User(34, 'zed'); End;"}));
}

// The smallest document that can be archived: two bytes and fixed texts, so request lines can be
// predicted.
struct FakeDocument : ClubDocument {
    std::string GetTitle() const override { return "Market"; }
    std::string GetExtension() const override { return ".sav"; }
    bool GetArchive(std::vector<unsigned char>& b) const override {
        b = {'A', 'R'};
        return true;
    }
};

TEST_F(ClubCommands, DocumentDropsUploadIt) {
    FakeDocument d;
    ZorvanDocument doc;
    // Only the pointer is held, so the fake document must outlive the drops below.
    doc.m_document = &d;
    int result = 0;

    Club club;
    club.SetId(34);
    club.Drop(&doc, result, 0);
    EXPECT_EQ(port.calls.back(), "upload2 Market");
    // Only the start of the line is compared, leaving out the extension and the length.
    EXPECT_EQ(LastRequest().substr(0, 64),
              "CommObjectSend?|Name_Eng=Market;Club_ID=34;Owner_id=0;Type_ID=3;");

    ClubObj item;
    item.SetId(81);
    item.Drop(&doc, result, 0);
    // Dropped on an item, the document is addressed by the item's ID, 81, instead of a list of
    // names and values.
    EXPECT_EQ(LastRequest().substr(0, 19), "CommObjectSend?|81|");

    ClubUser member;
    // Logged on and at the minimum version, as the member would otherwise not be taken as a
    // recipient.
    member.m_clubId = 34;
    member.m_logged = "L";
    member.m_version = "4.16";
    member.m_userId = 5;
    member.Drop(&doc, result, 0);
    EXPECT_EQ(LastRequest().substr(0, 58),
              "ObjectSend2?|Name_Eng=Market;Club_ID=34;Owner_id=0;Type_ID");
    Grant();
    EXPECT_EQ(hub.lines[hub.lines.size() - 2], "UserID:5");
}

// Needs no fixture, as the window is built from the item's fields and the user name alone.
TEST(ClubVoteWindow, ResultsAndEscapedClubData) {
    ClubObj item;
    item.SetId(81);
    item.m_nameEng = "Poll";
    // The question brings a tag and trailing blanks, the second option an ampersand and a tag: the
    // blanks must go and the markup must come out escaped.
    item.m_extra =
        MakeEnvelope({{"Text", "<img src=x onerror=alert(1)>  "}, {"Options", "Yes|No & <b>|"}});
    // The first number is the total, followed by option:count pairs. Option 0 has 7 of 10 votes,
    // shown as 7 (70.00%), and option 1 has 3, shown as 3 (30.00%).
    item.m_result = "10|0:7|1:3";
    // The user's earlier choice, option 1, whose button comes out checked.
    item.m_uopt = "1";
    VoteWindow w = BuildVoteWindow(item, "o'hara%s");
    // One line for the question and three for each of the two options: button, label and result.
    ASSERT_EQ(w.lines.size(), 7u);
    EXPECT_EQ(w.lines[0],
              "<textarea \t name=\"text1\" class=\"style1\"\tstyle=\"font-size: x-small; left: "
              "10px; top: 5%; width: 100%; height: 25%;\">&lt;img src=x "
              "onerror=alert(1)&gt;</textarea>");
    EXPECT_EQ(w.lines[1], "input|<input type=\"radio\" name=\"opt\" value=\"0\" style=\"top: 38%; "
                          "position: absolute; left: 2%; width: 5%;\"/>");
    EXPECT_EQ(w.lines[2],
              "label|<label class=\"style1\" style=\"top: 38%; position: absolute;  "
              "font-size: x-small; left: 7%; width: 70%; background-color: #00FF00;\">Yes</label>");
    EXPECT_EQ(w.lines[3], "label|<label id=\"res0\" class=\"style1\" style=\"top: 38%; position: "
                          "absolute;  font-size: x-small; left: 77%; width: 20%; background-color: "
                          "#00FF00;\">7 (70.00%)</label>");
    // Each option sits 8% below the one before: 38%, then 46%.
    EXPECT_EQ(w.lines[4],
              "input|<input type=\"radio\" name=\"opt\" value=\"1\" checked=\"checked\" "
              "style=\"top: 46%; position: absolute; left: 2%; width: 5%;\"/>");
    EXPECT_NE(w.lines[5].find(">No &amp; &lt;b&gt;</label>"), std::string::npos);
    EXPECT_NE(w.lines[6].find(">3 (30.00%)</label>"), std::string::npos);
    // One placeholder, the last; the user's own '%' and quote stay text.
    EXPECT_EQ(w.statement, "Begin Club_Vote2(81, 'o''hara%s', %s); End;");
    EXPECT_EQ(w.caption, "Poll");
    EXPECT_EQ(w.optionCount, 2);

    struct Case {
        const char* result;
        const char* first;
        const char* second;
    };
    // No result leaves the labels empty, while a bare total shows zero counts. In the last case
    // the pair for option 5, which does not exist, and the stray "x" are ignored, so option 0 has
    // 4 of 4.
    for (const Case& c : {Case{"", "", ""}, Case{"10", "0 (0.00%)", "0 (0.00%)"},
                          Case{"4|0:4|5:9|x", "4 (100.00%)", "0 (0.00%)"}}) {
        item.m_result = c.result;
        w = BuildVoteWindow(item, "me");
        EXPECT_NE(w.lines[3].find(std::string(">") + c.first + "</label>"), std::string::npos)
            << c.result;
        EXPECT_NE(w.lines[6].find(std::string(">") + c.second + "</label>"), std::string::npos)
            << c.result;
    }

    // Without Text or Options the reader's placeholder shows.
    item.m_extra = MakeEnvelope({{"Title", "t"}});
    item.m_result.clear();
    w = BuildVoteWindow(item, "me");
    // The placeholder counts as a single option although no bar closes it.
    EXPECT_EQ(w.optionCount, 1);
    EXPECT_NE(w.lines[0].find(">NULL</textarea>"), std::string::npos);
    EXPECT_NE(w.lines[2].find(">NULL</label>"), std::string::npos);
    // Not an envelope at all: nothing to show.
    item.m_extra = "plain";
    w = BuildVoteWindow(item, "me");
    EXPECT_EQ(w.optionCount, 0);
    EXPECT_TRUE(w.lines.empty());
}

} // namespace
