/*
 * Test doubles and a fixture that let the club code run without a server or dialogs. The fake hub
 * and the scripted port take the tests' answers from public fields and record what the code sends
 * or asks. The fixture installs both, with a manual event loop, as process-wide pointers before
 * each test and clears them afterwards, so a test sets fields, runs a command and then reads the
 * recordings. Uploads wait for a ticket, which the fixture grants by routing a reply to the latest
 * send request.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EventLoop.h"
#include "recordsets/records/WRset.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/community/clubs/tests/ClubCommands.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"

namespace clubtest {

// A hub that keeps what is sent and answers rights from small tables.
class FakeHub : public olbem::ProgLink {
public:
    int Send(const std::string& name, std::string_view text) override {
        // A link name other than "Main" answers 0 and records nothing, so an object with a wrong
        // or empty link name shows up as a missing line.
        if (name != "Main")
            return 0;
        lines.emplace_back(text);
        return 1;
    }
    // Requests come as one text (negative length) or as a transfer after a ticket.
    int SendChunked(const std::string& name, std::string_view header, const void* data,
                    long length) override {
        if (name != "Main")
            return 0;
        const char* bytes = static_cast<const char*>(data);
        // A negative length means data is NUL-terminated text, recorded as a line even when there
        // is a header. With a length of zero or more the bytes are copied by count, so embedded
        // NULs survive; they become a transfer if the header is not empty and a line otherwise.
        if (header.empty() || length < 0)
            lines.emplace_back(length < 0 ? std::string(bytes)
                                          : std::string(bytes, std::size_t(length)));
        else
            transfers.push_back({std::string(header), std::string(bytes, std::size_t(length))});
        return 0;
    }
    int GetClubPrivileges(long clubId) override {
        // A club with no entry has no rights. find is used rather than operator[], so asking about
        // a club adds no entry to the table.
        auto it = privileges.find(clubId);
        return it == privileges.end() ? 0 : it->second;
    }
    int GetOption(long& o) override {
        o = option;
        return 1;
    }
    int GetUser(std::string& n, long& id) override {
        n = user;
        id = 1;
        return 1;
    }
    int IsChatOpen() override { return chatOpen; }
    platform::Language InterfaceLanguage() override { return language; }
    int GetDiagnostics(std::vector<std::string>& out) override {
        out = {"User: admin", "Ping: 5"};
        return 1;
    }

    // Holds texts from Send and SendChunked together in the order of arrival, so tests can check
    // the sequence by index.
    std::vector<std::string> lines;
    struct Transfer {
        std::string header, data;
    };
    std::vector<Transfer> transfers;
    std::map<long, int> privileges;
    long option = 0;
    std::string user = "admin";
    int chatOpen = 0;
    platform::Language language = platform::Language::English;
};

// Dialog answers given in advance; every run is recorded.
class ScriptedPort : public olbem::clubs::ClubDialogPort {
public:
    bool OpenFile(const std::string& filter, std::string& path) override {
        calls.push_back("open " + filter);
        // An empty scripted file acts as a cancelled dialog: path is emptied and the answer is
        // false.
        path = file;
        return !file.empty();
    }
    bool RunUpload2(olbem::clubs::Upload2Fields& f) override {
        calls.push_back("upload2 " + f.name + (f.linkMode ? " link" : ""));
        if (!upload2)
            return false;
        // An empty scripted name keeps the name the caller proposed, while extra is overwritten
        // even when empty.
        if (!name.empty())
            f.name = name;
        f.extra = extra;
        return true;
    }
    bool RunUserId(const std::string& caption, std::string& id) override {
        calls.push_back("userid " + caption);
        id = userId;
        return !userId.empty();
    }
    bool ComposeText(olbem::clubs::ComposedText& t) override {
        calls.push_back("compose");
        // The text is written even when compose is false, so the caller has to go by the result
        // and not by the filled fields.
        t = composed;
        return compose;
    }
    void ShowStop(const std::string& text) override { stops.push_back(text); }
    void OpenChat(const std::string& user) override { calls.push_back("chat " + user); }
    bool RunNotes(std::string& e, std::string& a) override {
        calls.push_back("notes " + e + "/" + a);
        if (!notes)
            return false;
        e = notesEng;
        a = notesArab;
        return true;
    }
    bool RunVoteForm(const std::vector<std::string>& lines,
                     std::map<std::string, std::string>& values) override {
        calls.push_back("voteform " + std::to_string(lines.size()));
        values = form;
        return !form.empty();
    }
    void OpenVoteWindow(const olbem::clubs::VoteWindow& w, olbem::clubs::ClubObj&) override {
        vote = w;
        calls.push_back("vote");
    }

    std::string file, name, extra, userId, notesEng, notesArab;
    bool upload2 = true, compose = true, notes = true;
    olbem::clubs::ComposedText composed;
    std::map<std::string, std::string> form;
    olbem::clubs::VoteWindow vote;
    std::vector<std::string> calls, stops;
};

// A folder of this test's own for files the commands read.
inline std::filesystem::path MakeTempDir() {
    // mkdtemp replaces the six X characters in place, so the template must be a writable string.
    // If the folder can't be made, the path comes back empty.
    std::string tmpl = (std::filesystem::temp_directory_path() / "clubs-XXXXXX").string();
    const char* made = mkdtemp(tmpl.data());
    return made ? std::filesystem::path(made) : std::filesystem::path();
}

inline std::string WriteFile(const std::filesystem::path& dir, const std::string& name,
                             const std::string& bytes) {
    const std::filesystem::path p = dir / name;
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the path is returned. Binary mode keeps line ends as given.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

class ClubTest : public ::testing::Test {
protected:
    void SetUp() override {
        olbem::clubs::RegisterCommunityTypes();
        platform::EventLoop::SetCurrent(&loop);
        olbem::SetProgLink(&hub);
        olbem::clubs::SetClubDialogPort(&port);
    }
    void TearDown() override {
        // The loop, hub and port are members that die after this method, so the global pointers to
        // them must be cleared here. Sinks left over from a test are deleted while the link and
        // the loop are still set.
        olbem::clubs::SetClubDialogPort(nullptr);
        olbem::DeleteAllSinks();
        olbem::SetProgLink(nullptr);
        platform::EventLoop::SetCurrent(nullptr);
        // dir is set only when a test asked for a folder, so other tests remove nothing.
        if (!dir.empty())
            std::filesystem::remove_all(dir);
    }
    static int Command(const std::string& label) { return CommandOf(label); }
    static void Run(olbem::clubs::DbObj& o, const std::string& label) { RunCommand(o, label); }
    // Grants the upload's ticket, so its data goes.
    void Grant(int ticket = 9) {
        std::string line;
        // Searches backwards, so the newest upload request gets the ticket and later lines of
        // other kinds are passed over. From "ObjectSend2?5|..." it takes the "5" between the
        // question mark and the first bar and routes "5|ok:9".
        for (auto it = hub.lines.rbegin(); it != hub.lines.rend() && line.empty(); ++it)
            if (it->rfind("CommObjectSend?", 0) == 0 || it->rfind("ObjectSend2?", 0) == 0)
                line = *it;
        const std::size_t q = line.find('?'), bar = line.find('|');
        ASSERT_NE(q, std::string::npos);
        olbem::Sink::RouteReply(line.substr(q + 1, bar - q - 1) + "|ok:" + std::to_string(ticket));
    }
    std::filesystem::path Dir() {
        if (dir.empty())
            dir = MakeTempDir();
        return dir;
    }

    platform::ManualLoop loop;
    FakeHub hub;
    ScriptedPort port;
    std::filesystem::path dir;
};

// Club2 and its rows, registered while the table lives.
class Club2Table {
public:
    explicit Club2Table(const std::map<long, int>& clientIds) {
        set.AddColumn(1, "ID", 1);
        set.AddColumn(2, "Client_ID", 1);
        // The pair {50, 9} becomes a row with key "50" and the text "1=50;2=9;", where 1 and 2 are
        // the column numbers added above.
        for (auto [id, client] : clientIds)
            set.Insert(std::to_string(id),
                       "1=" + std::to_string(id) + ";2=" + std::to_string(client) + ";");
        kelmora::WRset::Register(&set, "Club2");
    }
    // The destructor body runs before the members are destroyed, so the name is withdrawn while
    // set still exists.
    ~Club2Table() { kelmora::WRset::Unregister("Club2"); }
    kelmora::WRset set;
};

} // namespace clubtest
