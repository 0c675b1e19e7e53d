#include "platform/core/Dde.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Text.h"
#include "platform/core/tests/ServeWhile.h"
#include "platform/core/tests/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using namespace platform::dde;
using platform::ManualLoop;

// Each test gets its own runtime folder, short enough for a socket address.
struct DdeFixture : ::testing::Test {
    fs::path runtime;
    ManualLoop loop;
    std::vector<Transaction> log;
    std::vector<std::string> infoAtDisconnect;
    std::unique_ptr<Instance> server;
    std::string processRuntime =
        std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR") : "";

    void SetUp() override {
        runtime = qebtest::MakeTempFolder("qebdde");
        ASSERT_FALSE(runtime.empty());
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        server = std::make_unique<Instance>(loop, [this](const Transaction& t) { return On(t); });
        ASSERT_TRUE(server->RegisterService("Svc"));
    }
    void TearDown() override {
        server.reset();
        fs::remove_all(runtime);
        ::setenv("XDG_RUNTIME_DIR", processRuntime.c_str(), 1);
    }

    // Topics starting with "T" are served; item "ITEM" answers its value text.
    Reply On(const Transaction& t) {
        log.push_back(t);
        switch (t.type) {
        case XTYP_CONNECT:
            return Reply::Bool(platform::ToUpper(t.name1).rfind("T", 0) == 0 &&
                               platform::ToUpper(t.name2) == "SVC");
        case XTYP_CONNECT_CONFIRM:
        case XTYP_ADVSTOP:
            return Reply::Bool(true);
        case XTYP_ADVSTART:
            return Reply::Bool(t.format == CF_TEXT);
        case XTYP_REQUEST:
        case XTYP_ADVREQ:
            if (t.format != CF_TEXT || platform::ToUpper(t.name2) == "NONE")
                return Reply{};
            return Reply::Text(value + ":" + t.name2);
        case XTYP_DISCONNECT:
            if (auto info = server->QueryConvInfo(t.conv))
                infoAtDisconnect.push_back(info->service + "/" + info->topic);
            return Reply::Bool(true);
        }
        return Reply{};
    }
    std::string value = "v";

    template <class F> auto Pump(F f) { return qebtest::ServeWhile(loop, f); }
    Client Open(const std::string& topic) {
        auto c = Pump([&] { return Client::Connect("svc", topic); });
        if (!c) {
            ADD_FAILURE() << "no conversation on " << topic;
            std::abort();
        }
        return std::move(*c);
    }
    int Count(std::uint32_t type) const {
        int n = 0;
        for (const auto& t : log)
            n += t.type == type ? 1 : 0;
        return n;
    }
};

TEST_F(DdeFixture, ConnectGoesThroughTheCallbackAndConfirms) {
    auto refused = Pump([] { return Client::Connect("SVC", "X1"); });
    EXPECT_FALSE(refused.has_value());
    EXPECT_EQ(Count(XTYP_CONNECT_CONFIRM), 0);
    Client c = Open("T1");
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].type, XTYP_CONNECT);
    EXPECT_EQ(log[1].name1, "T1");
    EXPECT_EQ(log[1].name2, "svc"); // as the client spelled it
    EXPECT_EQ(log[2].type, XTYP_CONNECT_CONFIRM);
    EXPECT_NE(log[2].conv, 0u);
    EXPECT_EQ(server->ConversationCount(), 1u);
    auto info = server->QueryConvInfo(log[2].conv);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->topic, "T1");
}

TEST_F(DdeFixture, RequestsCarryTextWithItsZeroInTheArabicCodePage) {
    value = "سهم";
    Client c = Open("Tسوق");
    auto data = Pump([&] { return c.Request("Item"); });
    ASSERT_TRUE(data);
    EXPECT_EQ(*data, platform::ToCp1256("سهم:Item") + std::string(1, '\0'));
    EXPECT_EQ(Client::TextOf(*data), "سهم:Item");
    EXPECT_EQ(log.back().name1, "Tسوق");
    EXPECT_EQ(log.back().format, CF_TEXT);
    // A refused request answers nothing and the conversation goes on.
    EXPECT_FALSE(Pump([&] { return c.Request("none"); }));
    EXPECT_TRUE(Pump([&] { return c.Request("x").has_value(); }));
}

TEST_F(DdeFixture, AdviseLoopsArePerConversationAndItemWithoutCase) {
    Client a = Open("T1");
    Client b = Open("t1");
    Client other = Open("T2");
    EXPECT_TRUE(Pump([&] { return a.StartAdvise("Last"); }));
    EXPECT_TRUE(Pump([&] { return a.StartAdvise("LAST"); })); // same loop, asked again
    EXPECT_TRUE(Pump([&] { return a.StartAdvise("Bid"); }));
    EXPECT_TRUE(Pump([&] { return b.StartAdvise("last"); }));
    EXPECT_TRUE(Pump([&] { return other.StartAdvise("Last"); }));
    EXPECT_EQ(Count(XTYP_ADVSTART), 5);

    struct Case {
        std::string item;
        int advises; // ADVREQ calls: one per matching loop
    };
    const Case cases[] = {{"lAST", 2}, {"Bid", 1}, {"", 3}, {"Ask", 0}};
    for (const auto& k : cases) {
        int before = Count(XTYP_ADVREQ);
        bool any = server->PostAdvise("T1", k.item);
        EXPECT_EQ(any, k.advises > 0) << k.item;
        EXPECT_EQ(Count(XTYP_ADVREQ) - before, k.advises) << k.item;
    }
    // a got Last, Bid, then Last and Bid again (order of items within the all-items post).
    std::vector<std::string> gotA;
    while (auto adv = Pump([&] { return a.WaitAdvise(100); }))
        gotA.push_back(adv->item + "=" + Client::TextOf(adv->data));
    EXPECT_EQ(gotA,
              (std::vector<std::string>{"Last=v:Last", "Bid=v:Bid", "Bid=v:Bid", "Last=v:Last"}));
    auto gotB = Pump([&] { return b.WaitAdvise(100); });
    ASSERT_TRUE(gotB);
    EXPECT_EQ(gotB->item, "last");
    EXPECT_FALSE(Pump([&] { return other.WaitAdvise(50); }).has_value());

    // A stop in another case ends the loop; a second stop finds none.
    EXPECT_TRUE(Pump([&] { return a.StopAdvise("last"); }));
    EXPECT_FALSE(Pump([&] { return a.StopAdvise("last"); }));
    EXPECT_EQ(Count(XTYP_ADVSTOP), 1);
    int before = Count(XTYP_ADVREQ);
    server->PostAdvise("T1", "Last");
    EXPECT_EQ(Count(XTYP_ADVREQ) - before, 1); // b only
}

TEST_F(DdeFixture, DisconnectsAreAnnouncedWithTheirInformationOnlyWhenThePartnerEnds) {
    { Client gone = Open("T1"); }
    loop.PollSockets(50);
    EXPECT_EQ(Count(XTYP_DISCONNECT), 1);
    EXPECT_EQ(infoAtDisconnect, std::vector<std::string>{"svc/T1"});
    EXPECT_EQ(server->ConversationCount(), 0u);

    Client kept = Open("T2");
    Conv conv = log.back().conv;
    EXPECT_TRUE(server->Disconnect(conv));
    EXPECT_FALSE(server->Disconnect(conv));
    EXPECT_FALSE(server->QueryConvInfo(conv));
    EXPECT_EQ(Count(XTYP_DISCONNECT), 1); // our own disconnect is not told to us
    EXPECT_FALSE(Pump([&] { return kept.Request("x"); }));
    EXPECT_FALSE(kept.Connected());
}

TEST_F(DdeFixture, AClientThatNeverReadsIsDroppedAndTheOthersGoOn) {
    server->SetMaxUnread(64 * 1024);
    Client sleeper = Open("T1");
    Client reader = Open("T1");
    EXPECT_TRUE(Pump([&] { return sleeper.StartAdvise("Item"); }));
    EXPECT_TRUE(Pump([&] { return reader.StartAdvise("Item"); }));
    value.assign(4000, 'x');
    int received = 0;
    for (int i = 0; i < 400; ++i) {
        server->PostAdvise("T1", "Item");
        loop.PollSockets(0);
        while (auto adv = reader.WaitAdvise(0))
            ++received;
    }
    loop.RunPending();
    EXPECT_EQ(Count(XTYP_DISCONNECT), 1);
    EXPECT_EQ(server->ConversationCount(), 1u);
    // The reader gets every advise, including those posted after the drop.
    while (received < 400) {
        auto adv = Pump([&] { return reader.WaitAdvise(500); });
        if (!adv)
            break;
        ++received;
    }
    EXPECT_EQ(received, 400);
}

TEST_F(DdeFixture, BrokenFramesEndTheConversation) {
    Client c = Open("T1");
    const char junk[] = "\xff\xff\xff\x7f\x02";
    ASSERT_EQ(::send(c.Descriptor(), junk, 5, MSG_NOSIGNAL), 5);
    loop.PollSockets(100);
    EXPECT_EQ(server->ConversationCount(), 0u);
    EXPECT_EQ(Count(XTYP_DISCONNECT), 1);
}

TEST_F(DdeFixture, SocketsLiveInPrivateFolders) {
    ASSERT_TRUE(server->SocketPath());
    fs::path dir = server->SocketPath()->parent_path();
    EXPECT_EQ(dir, runtime / "qeb-dde" / "SVC");
    for (const fs::path& p : {dir, dir.parent_path()}) {
        struct stat st {};
        ASSERT_EQ(::stat(p.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
    }
    // A shared folder others may enter is closed to them; a link in its place is refused.
    ::chmod((runtime / "qeb-dde").c_str(), 0755);
    ASSERT_TRUE(ServiceFolder("other"));
    struct stat st {};
    ::stat((runtime / "qeb-dde").c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs::create_directory(runtime / "elsewhere");
    fs::create_directory_symlink(runtime / "elsewhere", runtime / "qeb-dde" / "LINKED");
    EXPECT_FALSE(ServiceFolder("linked"));
    // Path characters in a service name never leave the folder.
    auto odd = ServiceFolder("../x/y");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->parent_path(), runtime / "qeb-dde");
}

TEST_F(DdeFixture, ClientsTryEachServerOfTheServiceAndLeftoverSocketsAreCleared) {
    fs::path dir = server->SocketPath()->parent_path();
    // A socket left by a process that ended: bound, never listening.
    int dead = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string stale = (dir / "0-stale.sock").string();
    std::memcpy(addr.sun_path, stale.c_str(), stale.size() + 1);
    ASSERT_EQ(::bind(dead, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(dead);

    std::vector<std::string> second;
    Instance other(loop, [&](const Transaction& t) {
        second.push_back(t.name1);
        return Reply::Bool(t.type != XTYP_CONNECT || t.name1 == "U9");
    });
    ASSERT_TRUE(other.RegisterService("SVC"));
    EXPECT_FALSE(fs::exists(stale));
    Client toFirst = Open("T1");
    Client toSecond = Open("U9");
    EXPECT_EQ(server->ConversationCount(), 1u);
    EXPECT_EQ(other.ConversationCount(), 1u);
    EXPECT_FALSE(other.RegisterService("SVC")); // one name per instance
    fs::path mine = other.SocketPath().value();
    EXPECT_TRUE(fs::exists(mine));
    other.UnregisterService();
    EXPECT_FALSE(fs::exists(mine));
}

// Test programs start the application, which serves DDE; a client takes the first server of
// the service that answers. A server in the runtime folder a test program was started with
// (another test's, a running workstation's) is never one it sees: the program's main gives
// it a runtime folder of its own, and a temporary folder of its own.
TEST_F(DdeFixture, ATestProgramNeverSeesAServerOfTheFolderItWasStartedWith) {
    std::error_code ec;
    const std::string self = fs::read_symlink("/proc/self/exe", ec).string();
    ASSERT_FALSE(self.empty());
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("QEB_DDE_PROBE", runtime.c_str(), 1);
        ::setenv("QEB_TMP_PROBE", fs::temp_directory_path().c_str(), 1);
        const std::string filter = "--gtest_filter=DdeProbe.FindsNoServerOfTheStartingFolder";
        ::execl(self.c_str(), self.c_str(), filter.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(pid, 0);
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0)
        loop.PollSockets(5); // a connect would be answered, as for any client
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Count(XTYP_CONNECT), 0);
}

// The other side of the test above, in the program it starts.
TEST(DdeProbe, FindsNoServerOfTheStartingFolder) {
    const char* starting = std::getenv("QEB_DDE_PROBE");
    if (starting == nullptr)
        GTEST_SKIP() << "run by ATestProgramNeverSeesAServerOfTheFolderItWasStartedWith";
    const char* own = std::getenv("XDG_RUNTIME_DIR");
    ASSERT_NE(own, nullptr);
    EXPECT_NE(fs::path(own), fs::path(starting));
    EXPECT_FALSE(Client::Connect("svc", "T1"));
    // Nor its temporary folder: a file named there meets no other process's.
    const char* startingTmp = std::getenv("QEB_TMP_PROBE");
    ASSERT_NE(startingTmp, nullptr);
    EXPECT_NE(fs::temp_directory_path(), fs::path(startingTmp));
    EXPECT_TRUE(fs::is_empty(fs::temp_directory_path()));
}

} // namespace
