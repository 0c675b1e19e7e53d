/*
 * Runs a DdeServer on a real socket in a temporary folder and checks what clients get from it when
 * a statistics table changes. Each test starts from a registered table and server, sets the watch
 * on the table where it needs one, opens clients and then edits rows, so data goes from the table
 * through the server to the clients' advises and to the StockPrice mirror. Server and test share
 * one manually driven loop: nothing is accepted, answered or noticed as closed until a test polls
 * it. Later tests call the callback directly or run the client command as a child process.
 */
#include "workstation/feed/links/DdeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/core/tests/ServeWhile.h"
#include "platform/core/tests/TempFolder.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/links/tests/ChildCommand.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using olbem::DdeServer;
using platform::ManualLoop;
using platform::dde::Client;

// Longer than the 28 characters under which the advise map keeps an item, so tests with this
// column show that shortened names still match.
const std::string kLong40 = "TotalValueTradedSinceTheOpeningOfTheDayX";

// The market statistics table as the server declares it, and the server on a real socket.
struct Server : ::testing::Test {
    fs::path runtime;
    ManualLoop loop;
    kelmora::WRset stats;
    std::unique_ptr<DdeServer> server;

    // The environment variable is set before the server exists, so that server, clients and child
    // processes all see this test's own folder. The table is registered by address and so has to
    // stay alive until TearDown unregisters it.
    void SetUp() override {
        ASSERT_EQ(kLong40.size(), 40u);
        runtime = qebtest::MakeTempFolder("qebsrv");
        ASSERT_FALSE(runtime.empty());
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        stats.AddColumn(0, "SymbolID", 0);
        stats.AddColumn(1, "LastTradePrice", 1);
        stats.AddColumn(2, "Bid", 1);
        stats.AddColumn(3, kLong40, 1);
        ASSERT_TRUE(kelmora::WRset::Register(&stats, "SymbolMarketStats"));
        server = std::make_unique<DdeServer>(loop);
        ASSERT_EQ(server->Register(), "");
        ASSERT_EQ(server->RegisterStockPrice(), 1);
    }
    // The server goes first, while the loop and the table it was using still exist; the folder
    // goes last, once nothing is served from it.
    void TearDown() override {
        server.reset();
        kelmora::WRset::Unregister("SymbolMarketStats");
        fs::remove_all(runtime);
    }

    // A client call waits for an answer that only this loop can produce, so the loop has to be
    // served while f runs.
    template <class F> auto Pump(F f) { return qebtest::ServeWhile(loop, f); }
    std::optional<Client> Connect(const std::string& service, const std::string& topic) {
        return Pump([=] { return Client::Connect(service, topic); });
    }
    // There is no Client to return after a refusal, so the whole test program stops, not just the
    // current test. Topics that may be refused go through Connect instead.
    Client Open(const std::string& topic) {
        auto c = Connect("zorvan", topic);
        if (!c) {
            ADD_FAILURE() << "refused: " << topic;
            std::abort();
        }
        return std::move(*c);
    }
    std::string Ask(Client& c, const std::string& item) {
        auto data = Pump([&] { return c.Request(item); });
        return data ? Client::TextOf(*data) : "<none>";
    }
    bool Advise(Client& c, const std::string& item) {
        return Pump([&] { return c.StartAdvise(item); });
    }
    // Every advise that arrives within a short wait, as "item=value".
    std::vector<std::string> Drain(Client& c) {
        // The 60 ms wait starts anew after each advise and the first one that runs out ends the
        // list, so an expected empty result costs one full wait.
        std::vector<std::string> got;
        loop.PollSockets(0);
        while (auto a = Pump([&] { return c.WaitAdvise(60); }))
            got.push_back(a->item + "=" + Client::TextOf(a->data));
        return got;
    }
    std::string Mirror(const std::string& symbol) {
        std::string v = "<none>";
        kelmora::WRset* m = kelmora::WRset::GetEntity("StockPrice");
        if (m)
            m->GetData(symbol, 0, v);
        return v;
    }
    // The name is given in lower case although the table was registered in mixed case, so the
    // lookup has to ignore case. A failed ASSERT here leaves only this helper; the calling test
    // goes on.
    void Watch() {
        server->WatchMarketStats("symbolmarketstats");
        ASSERT_EQ(server->GetWatchedTable(), &stats);
    }
};

TEST_F(Server, ConnectsOnlyToTheServiceWithATopicThatParses) {
    struct Case {
        const char* service;
        std::string topic;
        bool accepted;
    };
    // In the first long topic the C follows 1 + 3 + 46 = 50 characters, beyond the 49 that are
    // read, so it is refused. In the second, 6 + 43 = 49 characters come before "junk", which is
    // cut off and does no harm.
    const Case cases[] = {
        {"zorvan", "sxyzc1", true},
        {"ZORVAN", "S123C1", true},
        {"zorvan", "XYZ1", false},
        {"OTHER", "SXYZC1", false}, // no socket for that service at all
        // Names are read up to 49 characters: a C beyond them is not seen.
        {"zorvan", "SXYZ" + std::string(46, ' ') + "C1" + std::string(8, '0'), false},
        {"zorvan", "SXYZC1" + std::string(43, ' ') + "junk", true},
    };
    for (const auto& k : cases)
        EXPECT_EQ(Connect(k.service, k.topic).has_value(), k.accepted) << k.topic;
    // One entry for each accepted case, although each client was a temporary that had already
    // closed: the list also holds ended conversations.
    EXPECT_EQ(server->GetConversations().size(), 3u);
}

TEST_F(Server, RequestsAnswerTheRecordByKeyAndQuestionMarksOtherwise) {
    Client c = Open("sxyzc1");
    stats.Insert("XYZ", "0=XYZ;1=10.5;2=10.25;");
    EXPECT_EQ(Ask(c, "LastTradePrice"), "?"); // before the watch
    Watch();
    EXPECT_EQ(Ask(c, "LastTradePrice"), "?"); // inserted before the watch: no key known
    stats.Insert("ABC", "0=ABC;1=7;2=6.5;");
    Client abc = Open("SABCC1");
    Client unknown = Open("SNOPEC1");
    struct Case {
        Client* client;
        const char* item;
        const char* answer;
    };
    const Case cases[] = {{&abc, "LastTradePrice", "7"},
                          {&abc, "lasttradeprice", "7"},
                          {&abc, "BID", "6.5"},
                          {&abc, "NoSuchColumn", "?"},
                          {&unknown, "LastTradePrice", "?"}};
    for (const auto& k : cases)
        EXPECT_EQ(Ask(*k.client, k.item), k.answer) << k.item;
    EXPECT_EQ(Mirror("ABC"), "7");
    // The row inserted before the watch was not copied to the mirror either; only changes seen by
    // the watch reach it.
    EXPECT_EQ(Mirror("XYZ"), "<none>");

    // The C part is not used for requests; a deleted symbol answers "?" again.
    Client two = Open("SABCC2");
    EXPECT_EQ(Ask(two, "Bid"), "6.5");
    stats.Delete("ABC");
    EXPECT_EQ(Ask(abc, "Bid"), "?");
    // Inserted again under the same symbol: answered, and the mirror follows.
    stats.Insert("ABC", "0=ABC;1=8;");
    EXPECT_EQ(Ask(abc, "LastTradePrice"), "8");
    EXPECT_EQ(Mirror("ABC"), "8");
}

TEST_F(Server, UpdatesAdviseEachLoopOnceAndOnlyWhileEnabled) {
    Watch();
    stats.Insert("XYZ", "0=XYZ;1=10;2=9;");
    Client a = Open("SXYZC1");
    Client b = Open("sxyzc1");
    Client other = Open("SXYZC2");
    EXPECT_TRUE(Advise(a, "LastTradePrice"));
    EXPECT_TRUE(Advise(b, "LastTradePrice"));
    EXPECT_TRUE(Advise(b, "Bid"));
    EXPECT_TRUE(Advise(other, "LastTradePrice"));

    server->OnIdle(); // first values of the new topics
    EXPECT_EQ(Drain(a), std::vector<std::string>{"LastTradePrice=10"});
    // Bid comes first although it was advised second and is the later column, so this order is
    // neither that of the calls nor that of the table. Client a shares the topic but gets only the
    // item it advised itself.
    EXPECT_EQ(Drain(b), (std::vector<std::string>{"Bid=9", "LastTradePrice=10"}));
    EXPECT_EQ(Drain(other), std::vector<std::string>{"LastTradePrice=10"});
    server->OnIdle();
    EXPECT_TRUE(Drain(a).empty()); // served once

    stats.Update("XYZ", "1=11;");
    EXPECT_EQ(Drain(a), std::vector<std::string>{"LastTradePrice=11"});
    EXPECT_EQ(Drain(b), std::vector<std::string>{"LastTradePrice=11"});
    EXPECT_TRUE(Drain(other).empty()); // updates advise C part 1 only
    EXPECT_EQ(Mirror("XYZ"), "11");

    // An update made while the flag is off is dropped, not queued: neither switching it on again
    // nor the idle pass delivers 12 or 11 later.
    server->SetDdeAdviseEnabled(0);
    stats.Update("XYZ", "1=12;2=11;");
    server->SetDdeAdviseEnabled(1);
    server->OnIdle();
    EXPECT_TRUE(Drain(a).empty());
    EXPECT_TRUE(Drain(b).empty());
    EXPECT_EQ(Mirror("XYZ"), "12"); // the mirror does not depend on the flag

    // A stop in other letters ends the loop and its count.
    EXPECT_TRUE(Pump([&] { return a.StopAdvise("lasttradeprice"); }));
    stats.Update("XYZ", "1=13;");
    EXPECT_TRUE(Drain(a).empty());
    EXPECT_EQ(Drain(b), std::vector<std::string>{"LastTradePrice=13"});
    auto* topic = server->GetAdviseMap()->Find("XYZ", "1");
    ASSERT_NE(topic, nullptr);
    // Clients a and b each added one to this count and the stop took one away, 2 - 1 = 1. The loop
    // of the C2 client is counted under its own topic.
    EXPECT_EQ(topic->Count("LastTradePrice"), 1);
}

TEST_F(Server, LongColumnNamesAreAdvised) {
    Watch();
    stats.Insert("XYZ", "0=XYZ;3=100;");
    Client c = Open("SXYZC1");
    EXPECT_TRUE(Advise(c, kLong40));
    stats.Update("XYZ", "3=200;");
    // The advise carries the full 40-character name, not the shortened key. OnIdle is not called,
    // so the first value, 100, is not sent ahead of 200.
    EXPECT_EQ(Drain(c), std::vector<std::string>{kLong40 + "=200"});
}

TEST_F(Server, TopicsStayWhileAnyClientHoldsThemAndGoWithTheLast) {
    Watch();
    auto* map = server->GetAdviseMap();
    {
        Client a = Open("S123C1");
        {
            Client b = Open("s123c1");
            EXPECT_NE(map->Find(" 123 ", "1"), nullptr);
        }
        // Closing a client only reaches the server when the loop is polled; without this the check
        // below would pass before b's departure had been handled.
        loop.PollSockets(50);
        EXPECT_NE(map->Find("123", "1"), nullptr);
    }
    loop.PollSockets(50);
    EXPECT_EQ(map->Find("123", "1"), nullptr);
    EXPECT_EQ(server->GetConversations().size(), 2u); // the list keeps them
}

TEST_F(Server, AClientThatNeverReadsIsDroppedAndTheOthersGoOn) {
    Watch();
    stats.Insert("XYZ", "0=XYZ;1=1;");
    server->GetInstance()->SetMaxUnread(32 * 1024);
    Client sleeper = Open("SXYZC1");
    Client reader = Open("SXYZC1");
    EXPECT_TRUE(Advise(sleeper, "LastTradePrice"));
    EXPECT_TRUE(Advise(reader, "LastTradePrice"));
    int received = 0;
    // The values run from 1000 to 20999, so their digits alone come to 9000 x 4 + 11000 x 5 =
    // 91000, well past the unread limit of 32 x 1024 set above.
    const int updates = 20000;
    for (int i = 0; i < updates; ++i) {
        stats.Update("XYZ", "1=" + std::to_string(1000 + i) + ";");
        loop.PollSockets(0);
        // Called without Pump because a wait of 0 does not block and the loop was polled just
        // before. Reading on every turn keeps this client below the limit that the sleeper
        // exceeds.
        while (reader.WaitAdvise(0))
            ++received;
    }
    while (received < updates && reader.WaitAdvise(200))
        ++received;
    EXPECT_EQ(received, updates);
    EXPECT_EQ(server->GetInstance()->ConversationCount(), 1u);
    auto* topic = server->GetAdviseMap()->Find("XYZ", "1");
    ASSERT_NE(topic, nullptr);
    EXPECT_EQ(topic->Conversations().size(), 1u);
}

TEST_F(Server, TheWatchIsSetOncePerRun) {
    // A name that is not registered leaves the watch unset and does not use up the one time it can
    // be set.
    server->WatchMarketStats("OtherTable");
    EXPECT_EQ(server->GetWatchedTable(), nullptr);
    Watch();
    kelmora::WRset again;
    again.AddColumn(0, "SymbolID", 0);
    kelmora::WRset::Unregister("SymbolMarketStats");
    kelmora::WRset::Register(&again, "SymbolMarketStats");
    server->WatchMarketStats("SymbolMarketStats");
    EXPECT_EQ(server->GetWatchedTable(), &stats);
    // The second table is local, so its registration must end before it goes out of scope; the
    // first is put back for TearDown to unregister.
    kelmora::WRset::Unregister("SymbolMarketStats");
    kelmora::WRset::Register(&stats, "SymbolMarketStats");
}

} // namespace

namespace {

TEST_F(Server, TheCallbackRefusesOtherFormatsAndTopicsThatDoNotParse) {
    using namespace platform::dde;
    struct Case {
        std::uint32_t type;
        std::uint32_t format;
        const char* topic;
        std::uintptr_t result;
        bool data;
    };
    // Format 2 stands for any format other than CF_TEXT. The accepted request still answers "?"
    // because no watch is set, and advise data is acknowledged without a reply text.
    const Case cases[] = {
        {XTYP_ADVSTART, 2, "SXYZC1", 0, false},
        {XTYP_ADVSTART, CF_TEXT, "XYZ1", 0, false},
        {XTYP_REQUEST, 2, "SXYZC1", 0, false},
        {XTYP_ADVREQ, CF_TEXT, "XYZ", 0, false},
        {XTYP_REQUEST, CF_TEXT, "SXYZC1", 1, true},
        {XTYP_ADVDATA, CF_TEXT, "SXYZC1", DDE_FACK, false},
        {XTYP_DISCONNECT, 0, "SXYZC1", 0, false},
        {0x9999, CF_TEXT, "SXYZC1", 0, false},
    };
    for (const auto& k : cases) {
        Reply r = server->DdeCallback(Transaction{k.type, k.format, 77, k.topic, "Bid"});
        EXPECT_EQ(r.result, k.result) << std::hex << k.type;
        EXPECT_EQ(r.data.has_value(), k.data) << std::hex << k.type;
        if (r.data) {
            // The length 2 takes in the literal's terminating zero; a plain "?" would be one byte
            // long and not equal.
            EXPECT_EQ(*r.data, std::string("?", 2)); // the text and its zero
        }
    }
}

} // namespace

namespace {

// The client command as a child process, its output read while the server runs here.
struct Command : olbem::test::ChildCommand {
    // The child inherits this process's environment, including the folder set in SetUp, so it has
    // to be started after that.
    explicit Command(std::vector<std::string> args) : ChildCommand(QEB_DDE_TOOL, std::move(args)) {}
    // Serves the loop until the output holds `lines` lines (or 5 s pass).
    bool WaitLines(ManualLoop& loop, std::size_t lines) {
        // The text is never cleared, so `lines` counts from the start of the output: after one
        // line has been seen, waiting for the next means asking for 2.
        for (int i = 0; i < 1000; ++i) {
            ReadSome();
            if (LineCount() >= lines)
                return true;
            loop.PollSockets(5);
        }
        return false;
    }
    int Finish(ManualLoop& loop) {
        int status = 0;
        for (int i = 0; i < 1000; ++i) {
            loop.PollSockets(5);
            ReadSome();
            if (::waitpid(pid, &status, WNOHANG) == pid) {
                // The child has been reaped, so the destructor must not signal or wait for this
                // number, which the system may reuse. The read that follows collects what was
                // written between the last read and the exit.
                pid = -1;
                ReadSome();
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
        }
        // Also the result for a child ended by a signal, so an expected 0 after SIGINT means that
        // the command caught it and exited by itself.
        return -1;
    }
};

TEST_F(Server, TheClientCommandRequestsAndAdvisesOverTheSocket) {
    Watch();
    stats.Insert("XYZ", "0=XYZ;1=10.5;2=10;");
    {
        Command c({"request", "sxyzc1", "LastTradePrice", "Nope"});
        EXPECT_EQ(c.Finish(loop), 0);
        EXPECT_EQ(c.text, "LastTradePrice\t10.5\nNope\t?\n");
    }
    {
        Command c({"request", "XYZ1", "LastTradePrice"});
        EXPECT_EQ(c.Finish(loop), 1);
        EXPECT_EQ(c.text, "");
    }
    Command c({"advise", "SXYZC1", "LastTradePrice"});
    // Waiting for this line before updating makes sure that the advise loop exists; an earlier
    // update could be missed or change the first value.
    ASSERT_TRUE(c.WaitLines(loop, 1)); // the request after the loop started
    EXPECT_EQ(c.text, "LastTradePrice\t10.5\n");
    stats.Update("XYZ", "2=11;"); // not advised
    stats.Update("XYZ", "1=10.75;");
    ASSERT_TRUE(c.WaitLines(loop, 2));
    EXPECT_EQ(c.text, "LastTradePrice\t10.5\nLastTradePrice\t10.75\n");
    ::kill(c.pid, SIGINT);
    EXPECT_EQ(c.Finish(loop), 0);
    loop.PollSockets(50);
    EXPECT_EQ(server->GetInstance()->ConversationCount(), 0u);
    EXPECT_EQ(server->GetAdviseMap()->Find("XYZ", "1"), nullptr);
}

} // namespace
