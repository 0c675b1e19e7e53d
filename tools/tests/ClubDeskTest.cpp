// The clubs of the loopback server: its club tables, the statement forms it takes (with the
// sender's rights), uploads turned into item rows, and the club commands of the workstation
// run against it, an administrator and a member logged on.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "tools/market/ClubDesk.h"
#include "tools/market/MarketServer.h"
#include "tools/tests/LoopbackSupport.h"
#include "tools/tests/ReceivedLines.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubCommands.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/wire/Listsener.h"

namespace {

using loopback::ClubDesk;
using loopback::RequestDesk;

// Puts the addressee before the text, so one string comparison checks both who gets an answer and
// what it says. A user of "*" stands for everyone, as in "* D:94;103|*".
std::vector<std::string> Lines(const std::vector<RequestDesk::Out>& out) {
    std::vector<std::string> l;
    for (const auto& o : out)
        l.push_back(o.user + " " + o.line);
    return l;
}

// All cases run in order against one desk, so each sees the rows left by those before it: the
// second delete of item 103 is refused only because the first one removed it. Moving a case can
// change its result.
TEST(ClubStatements, FixedFormsWithRightsChangeRowsAndAnythingElseIsIgnored) {
    ClubDesk desk;
    // A refused statement gives no error to its sender. It only leaves the answer list empty and
    // is counted by the desk, so taken = false means silence.
    struct Case {
        const char* user;
        std::string message;
        bool taken;
        const char* firstLine; // the start of the first answer, when taken
    };
    const Case cases[] = {
        {"trader", "Exec:Update Club_Obj set Flags = 1 where id = 101", true, "* D:94;101|1=101;"},
        {"member", "Exec:Update Club_Obj set Flags = 0 where id = 101", false, ""},
        {"trader", "Exec:Update Club_Obj set Flags = 1 where id = 104", false, ""}, // club 35
        {"trader",
         platform::ToCp1256("Exec:Update Club_Obj set Note_Eng = 'it''s', Note_Arab = "
                            "'ملاحظة' where ID = 101"),
         true, "* D:94;101|"},
        {"trader", "Exec:Update Club_Obj set Note_Eng = 'a' ', Note_Arab = '' where ID = 101",
         false, ""},
        {"trader", "ExecProc:Begin Club_Add_User(34, 'newbie'); End;", true, "* D:92;1000|1=1000;"},
        {"member", "ExecProc:Begin Club_Add_User(34, 'other'); End;", false, ""},
        {"trader", "ExecProc:Begin Club_User_Privs(34, 12, 1); End;", false, ""}, // general only
        {"operator", "ExecProc:Begin Club_User_Privs(34, 12, 1); End;", true, "* D:92;2|"},
        {"operator", "ExecProc:Begin Club_Admin_Write(36, 12); End;", true, "* D:92;6|"},
        {"trader", "Exec:Delete from Club_Obj where ID = 103", true, "* D:94;103|*"},
        {"trader", "Exec:Delete from Club_Obj where ID = 103", false, ""}, // gone
        {"trader", "Exec:Delete from Club where ID = 34", false, ""},
        {"trader", "Exec:Update Club_Obj set Flags = 1 where id = 101; Delete from Club", false,
         ""},
        {"trader", "Exec:Select * from Users", false, ""},
    };
    for (const Case& c : cases) {
        std::vector<RequestDesk::Out> out;
        // True here means that the desk recognised the message as a statement, not that it carried
        // it out. Refused statements return true as well.
        EXPECT_TRUE(desk.Handle(c.user, c.message, out)) << c.message;
        if (c.taken) {
            // Must stop the test on an empty list, since the next check reads the first answer.
            ASSERT_FALSE(out.empty()) << c.message;
            EXPECT_EQ(Lines(out)[0].substr(0, std::string(c.firstLine).size()), c.firstLine)
                << c.message;
        } else {
            EXPECT_TRUE(out.empty()) << c.message;
        }
    }
    // Nine cases have taken = false, and each must be recorded once. A new refused case in the
    // table raises this number.
    EXPECT_EQ(desk.Ignored().size(), 9u);
    std::vector<RequestDesk::Out> out;
    // A message that is neither Exec: nor ExecProc: is not the clubs' business, and false tells
    // the caller so.
    EXPECT_FALSE(desk.Handle("trader", "Fr:34,x", out));

    // The rows must show the taken statements and no trace of the refused ones. Flags stays 1
    // although the member tried to set 0, and the note is the one from the fourth case, with its
    // doubled quote stored as a single one and its Arabic text converted back from code page 1256.
    const auto items = desk.Items();
    auto item = std::find_if(items.begin(), items.end(), [](const auto& r) { return r.id == 101; });
    ASSERT_NE(item, items.end());
    EXPECT_EQ(item->flags, 1);
    EXPECT_EQ(item->noteEng, "it's");
    EXPECT_EQ(item->noteArab, "ملاحظة");
    const auto members = desk.Members();
    EXPECT_EQ(std::count_if(members.begin(), members.end(),
                            [](const auto& m) { return m.login == "newbie" && m.clubId == 34; }),
              1);
}

TEST(ClubStatements, VotesCountForTheSenderOnly) {
    loopback::ClubData data = loopback::ClubData::BuiltIn();
    // The sixteen values stand in the column order of the Club_Obj table, so the twelfth,
    // "10\|0:7\|1:3\|", is Result: ten votes in total, seven for option 0 and three for option 1.
    data.items.push_back(
        {200, "Poll", "", "", "", 34, 4, 11, 0, "", "", "10|0:7|1:3|", 4, "Vote", "vot", "1"});
    ClubDesk desk(data);
    std::vector<RequestDesk::Out> out;
    EXPECT_TRUE(desk.Handle("member", "Exec:Begin Club_Vote2(200, 'member', 1); End;", out));
    ASSERT_EQ(out.size(), 1u);
    // A vote for option 1 raises both the total and that option's count: 10 becomes 11 and 1:3
    // becomes 1:4, while 0:7 stays. Column 11 carries the chosen option.
    EXPECT_NE(out[0].line.find(";11=1;12=11|0:7|1:4|;"), std::string::npos);
    out.clear();
    // The sender is the member but the statement names the trader, so the vote is dropped without
    // an answer.
    desk.Handle("member", "Exec:Begin Club_Vote2(200, 'trader', 1); End;", out);
    EXPECT_TRUE(out.empty());
}

TEST(ClubTables, InitialLoadDeclaresTheClubTablesWithTheUsersOwnMemberships) {
    ClubDesk desk;
    // The second argument names the users shown as logged on: the member's row below has 7=L,
    // while the trader's column 7 is empty even though the load is for the trader.
    const auto lines = desk.TableLines("trader", {"member"});
    auto has = [&](const std::string& l) {
        return std::find(lines.begin(), lines.end(), l) != lines.end();
    };
    for (const char* declared :
         {"E:90=Club", "E:91=Club2", "E:92=Club_User", "E:93=Club_User2", "E:94=Club_Obj"})
        EXPECT_TRUE(has(declared)) << declared;
    // Table 93 holds only the rows of the user who loads it, so the trader sees both of his
    // memberships and not the member's row 2. Table 92 lists the users of a club for everyone in
    // the load.
    EXPECT_TRUE(has("D:93;1|1=34;2=trader;3=1;"));
    EXPECT_TRUE(has("D:93;4|1=35;2=trader;3=0;"));
    EXPECT_FALSE(has("D:93;2|1=34;2=member;3=0;"));
    EXPECT_TRUE(has("D:92;2|1=2;2=Member;3=34;4=12;5=member;6=0;7=L;8=4.16;"));
    EXPECT_TRUE(has("D:92;1|1=1;2=Trader;3=34;4=11;5=trader;6=1;7=;8=4.16;"));
    EXPECT_TRUE(has("T:94;1=ID|N;2=Name_Eng;3=Name_Arab;4=Note_Eng;5=Note_Arab;6=Club_ID|N;"
                    "7=Type_ID|N;8=Owner_ID|N;9=Flags|N;10=Extra;11=UOpt;12=Result;13=Ext_ID|N;"
                    "14=Ext_Name;15=Ext;16=Version;"));
}

TEST(ClubUploadsOnTheServer, AClubUploadOfAnAdministratorBecomesAnItem) {
    ClubDesk desk;
    RequestDesk::Upload u;
    u.user = "trader";
    u.key = "CommObjectSend?";
    // The ';' inside "&amp;" belongs to the Extra value and must not end it, although ';' also
    // separates the fields. The expected row keeps the whole element in column 10.
    u.object = "Name_Eng=Poll;Club_ID=34;Owner_id=0;Type_ID=4;Extra=<ZorvanObj><Text>a&amp;b</"
               "Text></ZorvanObj>;ext=vot;";
    u.complete = true;
    std::vector<RequestDesk::Out> out;
    desk.TakeUpload(u, out);
    ASSERT_EQ(out.size(), 1u);
    // The row differs from the upload in places: the English name also fills the empty Arabic one,
    // the owner becomes the sender's id 11 in place of the 0 sent, and type 4 brings the
    // extension's name and version.
    EXPECT_EQ(out[0].user, "*");
    // The row text escapes ';' as '^'.
    EXPECT_EQ(out[0].line, "D:94;1000|1=1000;2=Poll;3=Poll;4=;5=;6=34;7=4;8=11;9=0;10=<ZorvanObj>"
                           "<Text>a&amp^b</Text></ZorvanObj>;11=;12=;13=4;14=Vote;15=vot;16=1;");
    // Two refusals, each with one thing wrong: first a sender without rights in the club, then the
    // administrator again but with a key that is not a club upload.
    out.clear();
    u.user = "member";
    desk.TakeUpload(u, out);
    u.user = "trader";
    u.key = "ObjectSend?";
    desk.TakeUpload(u, out);
    EXPECT_TRUE(out.empty());
}

TEST(UserObjectsOnTheServer, AnObjectUploadBecomesAUObjRowOnceOnItsName) {
    ClubDesk desk;
    // The name is split at its last dot, so "Zorv.New Link.lnk" gives "Zorv.New Link" and "lnk". A
    // repeated name keeps its id and is announced again without using up a number, which is why
    // "a;b.x" gets 3 and not 4.
    const struct {
        const char* key;
        const char* object;
        long id;          // 0: no row
        const char* line; // sent to everyone
    } cases[] = {
        {"ObjectSend?", "Zorv.New Link.lnk", 1, "D:95;1|1=1;2=Zorv.New Link;3=lnk;4=0;"},
        {"ObjectSend?", "Zorv.View1.sav", 2, "D:95;2|1=2;2=Zorv.View1;3=sav;4=0;"},
        {"ObjectSend?", "Zorv.New Link.lnk", 1, "D:95;1|1=1;2=Zorv.New Link;3=lnk;4=0;"}, // again
        {"ObjectSend?", "a;b.x", 3, "D:95;3|1=3;2=a^b;3=x;4=0;"},
        {"ObjectSend?", "NoExtension", 0, nullptr},
        {"ObjectSend?", "Trailing.", 0, nullptr},
        {"ObjectSend2?", "Zorv.Sent.doc", 0, nullptr},
        {"CommObjectSend?", "Zorv.Club.doc", 0, nullptr},
    };
    for (const auto& c : cases) {
        RequestDesk::Upload u;
        u.user = "trader";
        u.key = c.key;
        u.object = c.object;
        u.complete = true;
        std::vector<RequestDesk::Out> out;
        EXPECT_EQ(desk.TakeUserObject(u, out), c.id) << c.object;
        if (c.line == nullptr) {
            EXPECT_TRUE(out.empty()) << c.object;
            continue;
        }
        ASSERT_EQ(out.size(), 1u) << c.object;
        EXPECT_EQ(out[0].user, "*");
        EXPECT_EQ(out[0].line, c.line);
    }
    // A later login's load declares the table with the rows so far.
    const auto lines = desk.TableLines("analyst", {});
    for (const char* line :
         {"E:95=UObj", "T:95;1=ID|N;2=Name;3=Ext;4=Flags|N;",
          "D:95;1|1=1;2=Zorv.New Link;3=lnk;4=0;", "D:95;2|1=2;2=Zorv.View1;3=sav;4=0;"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    // Four uploads were announced but one repeated a name, so three rows remain.
    EXPECT_EQ(desk.UserObjects().size(), 3u);
}

// A logged-on client of the server: its link thread and what it received.
struct Client {
    olbem::Listsener link;
    std::deque<std::string> incoming;
    // Guards incoming, which the link's thread fills while the test's thread empties it.
    std::mutex lock;
    struct Owner : platform::MessageTarget {
        void OnMessage(std::uint32_t, std::uintptr_t, std::intptr_t) override {}
    } owner;
    // Everything the link needs is set before its thread starts. The short retry pause keeps a
    // failed first connection from slowing the test.
    void Start(platform::EventLoop& loop, int port, const std::string& user) {
        link.SetIncoming(&incoming, &lock);
        link.SetHost("127.0.0.1");
        link.SetPort(port);
        link.SetLoginLine("Log:_" + user + "/pw=tester@box (6.1.2) [0.01]");
        link.SetOwner(&loop, &owner, olbem::WmLinkState);
        link.SetRetryPause(std::chrono::milliseconds(5));
        link.Start();
    }
};

// Stands in for the dialogs: each question is answered at once with the value the test put in the
// fields beforehand, and true means the user pressed OK. Set the fields before running the command
// that asks.
struct ScriptedPort : olbem::clubs::ClubDialogPort {
    std::string file, userId, extra;
    olbem::clubs::ComposedText text;
    bool OpenFile(const std::string&, std::string& path) override {
        path = file;
        return true;
    }
    bool RunUpload2(olbem::clubs::Upload2Fields& f) override {
        f.extra = extra;
        return true;
    }
    bool RunUserId(const std::string&, std::string& id) override {
        id = userId;
        return true;
    }
    bool ComposeText(olbem::clubs::ComposedText& t) override {
        t = text;
        return true;
    }
    void ShowStop(const std::string&) override {}
    void OpenChat(const std::string&) override {}
};

struct FakeDocument : olbem::clubs::ClubDocument {
    std::string GetTitle() const override { return "Market"; }
    std::string GetExtension() const override { return ".sav"; }
    bool GetArchive(std::vector<unsigned char>& b) const override {
        // The zero byte in the middle shows whether the document travels as counted bytes or is
        // cut like a C string.
        b = {'V', 'I', 'E', 'W', 0, 1};
        return true;
    }
};

struct ClubsEndToEnd : ::testing::Test {
    platform::ManualLoop loop;
    std::unique_ptr<loopback::MarketServer> server;
    olbem::ProgLink hub;
    Client admin, member;
    ScriptedPort port;

    void SetUp() override {
        platform::EventLoop::SetCurrent(&loop);
        // A fatal assertion inside a helper only leaves the helper, so this wrapper is what ends
        // SetUp when the server fails to start.
        ASSERT_NO_FATAL_FAILURE(loopbacktest::StartServer(loopbacktest::QuietSettings(), server));
        admin.Start(loop, server->Port(), "operator");
        member.Start(loop, server->Port(), "member");
        // Take returns an empty string on timeout, so a zero size means that the login was not
        // answered.
        ASSERT_TRUE(Take(admin, "Log:OK").size());
        ASSERT_TRUE(Take(member, "Log:OK").size());
        // The workstation's commands find their connection through the hub, so only the
        // administrator's link is registered. The member's client just listens and shows what
        // others receive.
        hub.Register("Main", &admin.link);
        hub.SetUser("operator", 13);
        hub.SetOption(1);
        olbem::SetProgLink(&hub);
        olbem::clubs::SetClubDialogPort(&port);
        olbem::clubs::RegisterCommunityTypes();
    }
    void TearDown() override {
        // The global pointers refer to members of this fixture and must be cleared before it is
        // destroyed, or the next test would find dangling ones.
        olbem::clubs::SetClubDialogPort(nullptr);
        olbem::SetProgLink(nullptr);
        olbem::DeleteAllSinks();
        admin.link.Stop();
        member.link.Stop();
        server->Stop();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // Takes c's messages until one starts with the prefix; the admin's upload answers go to
    // their requests on the way, as the session would route them. The other client's messages
    // wait for their own turn: its login answer may come first.
    std::string Take(Client& c, const std::string& prefix) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            for (Client* from : {&admin, &member}) {
                std::deque<std::string> got, kept;
                {
                    std::lock_guard g(from->lock);
                    // Swapping the whole queue out keeps the lock short and lets RouteReply run
                    // without holding it.
                    got.swap(from->incoming);
                }
                while (!got.empty()) {
                    std::string m = std::move(got.front());
                    got.pop_front();
                    if (from == &admin && m.rfind("Sink:", 0) == 0) {
                        olbem::Sink::RouteReply(m.substr(5));
                    } else if (from != &c) {
                        // Only messages of the client not asked for are kept. Those of c that do
                        // not match are dropped, so the expectations on one client must follow the
                        // order in which its messages arrive.
                        kept.push_back(std::move(m));
                    } else if (m.rfind(prefix, 0) == 0) {
                        std::lock_guard g(from->lock);
                        // The unread rest goes back in front of whatever arrived meanwhile, which
                        // keeps the order. Nothing in kept is lost by returning here, because it
                        // stays empty while c's own queue is read.
                        from->incoming.insert(from->incoming.begin(), got.begin(), got.end());
                        return m;
                    }
                }
                std::lock_guard g(from->lock);
                from->incoming.insert(from->incoming.begin(), kept.begin(), kept.end());
            }
            // Runs on the test's thread what was posted to the loop; nothing else drives a manual
            // loop.
            loop.RunPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "no " << prefix;
        return {};
    }
    // Routes what came for the administrator's requests.
    void Pump() {
        std::deque<std::string> got;
        {
            std::lock_guard g(admin.lock);
            got.swap(admin.incoming);
        }
        // Unlike Take, this drops every message without the "Sink:" prefix, so a later Take on the
        // administrator cannot find them.
        for (const std::string& m : got)
            if (m.rfind("Sink:", 0) == 0)
                olbem::Sink::RouteReply(m.substr(5));
        loop.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    static void Run(olbem::clubs::DbObj& o, const std::string& label) {
        clubtest::RunCommand(o, label);
    }
    std::vector<std::string> Received(const std::string& prefix) {
        return loopbacktest::ReceivedStartingWith(*server, prefix);
    }
};

TEST_F(ClubsEndToEnd, AdministratorsCommandsReachTheServerAndTheMembersRowsChange) {
    olbem::clubs::Club club;
    club.SetId(34);

    port.text = {"Notice", "Open at ten", "Open at ten"};
    Run(club, "Post Message");
    // Read from the member's connection, which proves that the row went beyond its sender. Owner
    // 13 is the operator's id, filled in by the server.
    EXPECT_EQ(Take(member, "D:94;1000|"),
              "D:94;1000|1=1000;2=Notice;3=Notice;4=;5=;6=34;7=1;8=13;9=0;10=;11=;12=;13=1;"
              "14=Message;15=smg;16=1;");

    // A writable array, because mkdtemp replaces the X's in place.
    char tmpl[] = "/tmp/clubs-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    port.file = std::string(tmpl) + "/notes.txt";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // command reads it.
    std::ofstream(port.file, std::ios::binary) << "abc\n";
    Run(club, "Upload");
    EXPECT_EQ(Take(member, "D:94;1001|").substr(0, 30), "D:94;1001|1=1001;2=notes;3=not");
    // Safe to delete only after the row came, since the server makes it from the finished upload.
    std::remove(port.file.c_str());
    rmdir(tmpl);

    olbem::clubs::ClubObj item;
    item.SetId(101);
    item.m_clubId = 34;
    Run(item, "Hide");
    EXPECT_NE(Take(member, "D:94;101|").find(";9=1;"), std::string::npos);

    port.userId = "newbie";
    Run(club, "Add User");
    // New ids are counted per table: this is 1000 again although Club_Obj has already reached
    // 1001.
    EXPECT_NE(Take(member, "D:92;1000|").find(";5=newbie;"), std::string::npos);

    olbem::clubs::ClubUser m;
    // Describes the built-in row 2 of Club_User by hand, as the command builds its statement from
    // the object's fields: club 34 and user 12 end up in Club_User_Privs(34, 12, 1).
    m.m_clubId = 34;
    m.m_userId = 12;
    m.m_userIdStr = "member";
    m.m_logged = "L";
    m.m_version = "4.16";
    Run(m, "Set Admin");
    EXPECT_NE(Take(member, "D:92;2|").find(";6=1;"), std::string::npos);
    // Must come after the check of table 92, because Take drops what precedes its match and the
    // server sends the 92 row first.
    EXPECT_EQ(Take(member, "D:93;2|"), "D:93;2|1=34;2=member;3=1;"); // the member's own rights

    FakeDocument d;
    olbem::clubs::ZorvanDocument doc;
    doc.m_document = &d;
    int result = 0;
    m.Drop(&doc, result, 0);
    // Waits on the server's own list of uploads instead of a message, and pumps meanwhile because
    // the upload goes on only when the answers reach their requests.
    ASSERT_TRUE([&] {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            Pump(); // routes the two answers
            for (const auto& u : server->Desk().Uploads())
                if (u.key == "ObjectSend2?" && u.complete)
                    return true;
        }
        return false;
    }());

    // What the server received, byte for byte.
    EXPECT_EQ(Received("Exec:"),
              (std::vector<std::string>{"Exec:Update Club_Obj set Flags = 1 where id = 101"}));
    EXPECT_EQ(Received("ExecProc:"),
              (std::vector<std::string>{"ExecProc:Begin Club_Add_User(34, 'newbie'); End;",
                                        "ExecProc:Begin Club_User_Privs(34, 12, 1); End;"}));
    const auto uploads = server->Desk().Uploads();
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].object, "Name_Eng=Notice;Club_ID=34;Owner_id=0;Type_ID=1;ext=smg;");
    EXPECT_EQ(uploads[0].data, "Open at ten");
    EXPECT_EQ(uploads[1].object, "Name_Eng=notes;Club_ID=34;Owner_id=0;Type_ID=3;Ext=txt;");
    const std::string fileEnvelope =
        "<ZorvanObj><Title>notes</Title><Ext>txt</Ext><IsFile>Y</IsFile></ZorvanObj>";
    // The data begins with the envelope's length as four little-endian bytes, here 0x4b = 75, then
    // the envelope and the file's bytes. The explicit count of 4 is needed because the literal
    // contains zeros.
    EXPECT_EQ(uploads[1].data, std::string("\x4b\0\0\0", 4) + fileEnvelope + "abc\n");
    EXPECT_EQ(uploads[2].object, "Name_Eng=Market;Club_ID=34;Owner_id=0;Type_ID=3;");
    // The recipient's user id travels in a line of its own, not in the object text.
    EXPECT_EQ(uploads[2].lines, std::vector<std::string>{"UserID:12"});
    const std::string docEnvelope =
        "<ZorvanObj><Title>Market</Title><Ext>.sav</Ext><SenderID>operator</SenderID></ZorvanObj>";
    // Checks the length used by hand in the next expectation, so a changed envelope text fails
    // here with a clear number.
    ASSERT_EQ(docEnvelope.size(), 0x58u);
    EXPECT_EQ(uploads[2].data,
              std::string("\x58\0\0\0", 4) + docEnvelope + std::string("VIEW\0\1", 6));
}

} // namespace
