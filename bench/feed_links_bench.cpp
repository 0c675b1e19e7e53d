// DDE server hook on SymbolMarketStats updates, advise throughput, and MetaStock writes.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "recordsets/records/WRset.h"
#include "workstation/feed/links/DdeServer.h"
#include "workstation/feed/links/MetaStockWriter.h"

namespace {

namespace fs = std::filesystem;

// Measures what a DDE server adds to record set updates, how fast advises reach a client, and what
// a MetaStock write costs as its folder grows. The DDE cases share a registered 2,000-row set and
// a private runtime directory, which has to be in the environment before a server registers. The
// update and write cases come in pairs, a reference and a loaded run through the same function, so
// their difference is the cost in question. In the advise case the main thread updates the set and
// pumps the loop while a second thread holds the client conversations.
constexpr int kRows = 2000;

// The set is registered under the name that WatchMarketStats is later given, so a Market has to
// exist before a server watches it. One Market at a time holds that name.
struct Market {
    kelmora::WRset stats;
    std::vector<std::string> keys, updates;
    Market() {
        stats.AddColumn(0, "SymbolID", 0);
        stats.AddColumn(1, "LastTradePrice", 1);
        for (int c = 2; c < 12; ++c)
            stats.AddColumn(c, "Col" + std::to_string(c), 1);
        kelmora::WRset::Register(&stats, "SymbolMarketStats");
        for (int r = 0; r < kRows; ++r) {
            keys.push_back("S" + std::to_string(r));
            stats.Insert(keys.back(), "0=" + keys.back() + ";1=10;2=1;");
        }
        // Sixteen texts, "5=100;" to "5=115;", built beforehand so that the timed loop does no
        // formatting.
        for (int v = 0; v < 16; ++v)
            updates.push_back("5=" + std::to_string(100 + v) + ";");
    }
    // The destructor body runs before the members are destroyed, so the name is withdrawn while
    // stats still exists.
    ~Market() { kelmora::WRset::Unregister("SymbolMarketStats"); }
};

// The static initializer runs once per process: the first call makes the directory and sets the
// variable, later calls return the same path.
std::string RuntimeDir() {
    static std::string dir = [] {
        // A writable array, because mkdtemp replaces the X's in place.
        char pattern[] = "/tmp/qebbenchXXXXXX";
        std::string d = ::mkdtemp(pattern);
        ::setenv("XDG_RUNTIME_DIR", d.c_str(), 1);
        return d;
    }();
    return dir;
}

// Updates of a column nobody advises, on 2,000 rows: the set alone, then with the server
// watching it and no conversation.
void Updates(benchmark::State& state, bool hooked) {
    RuntimeDir();
    platform::ManualLoop loop;
    Market m;
    // Declared after loop and m, so the server is destroyed before the loop it uses and the set it
    // watches.
    std::unique_ptr<olbem::DdeServer> server;
    if (hooked) {
        server = std::make_unique<olbem::DdeServer>(loop);
        server->Register();
        server->WatchMarketStats("SymbolMarketStats");
    }
    // The same rows either way; with the hook, the watch learns their keys from the inserts.
    for (int r = 0; r < kRows; ++r)
        m.stats.Insert("X" + std::to_string(r), "0=X" + std::to_string(r) + ";");
    std::size_t i = 0;
    // Taken after all setup, so the counter covers the updates alone.
    long before = bench::AllocationsSoFar();
    for (auto _ : state) {
        m.stats.Update(m.keys[i % kRows], m.updates[i % 16]);
        ++i;
    }
    state.counters["allocs/update"] =
        double(bench::AllocationsSoFar() - before) / double(std::max<std::size_t>(i, 1));
}
void BM_StatsUpdate_Reference(benchmark::State& s) {
    Updates(s, false);
}
void BM_StatsUpdate_DdeHookNoConversation(benchmark::State& s) {
    Updates(s, true);
}
// A fixed iteration count gives the reference and the hooked run the same number of updates.
BENCHMARK(BM_StatsUpdate_Reference)->Iterations(1000000)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(BM_StatsUpdate_DdeHookNoConversation)
    ->Iterations(1000000)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

// 100 topics x 5 advised columns, one client reading on its own thread; each update changes
// one advised column of one symbol, so one advise goes out.
void BM_AdviseThroughput(benchmark::State& state) {
    RuntimeDir();
    platform::ManualLoop loop;
    Market m;
    olbem::DdeServer server(loop);
    server.Register();
    server.WatchMarketStats("SymbolMarketStats");
    std::vector<std::string> symbols;
    for (int t = 0; t < 100; ++t) {
        symbols.push_back("T" + std::to_string(t));
        m.stats.Insert(symbols.back(), "0=" + symbols.back() + ";1=1;");
    }
    std::atomic<long> received{0};
    std::atomic<bool> stop{false}, ready{false};
    // The clients connect on their own thread because this one has to pump the server's loop in
    // the meantime.
    std::thread reader([&] {
        std::vector<platform::dde::Client> clients;
        for (const auto& s : symbols) {
            // The topic is 'S', the symbol and "C1": for T0 it is "ST0C1".
            auto c = platform::dde::Client::Connect("ZORVAN", "S" + s + "C1");
            if (!c)
                return;
            for (int col = 2; col < 7; ++col)
                c->StartAdvise("Col" + std::to_string(col));
            clients.push_back(std::move(*c));
        }
        // Set after the last StartAdvise, so the timed loop begins with all 500 advises requested.
        ready = true;
        while (!stop) {
            for (auto& c : clients)
                while (c.WaitAdvise(0))
                    ++received;
        }
    });
    while (!ready)
        loop.PollSockets(1);
    server.OnIdle();
    long i = 0;
    for (auto _ : state) {
        const std::string& s = symbols[std::size_t(i % 100)];
        // The column moves on after each round of 100 symbols: i = 0..99 writes column 2, 100..199
        // column 3, and 500 is back at 2, all within the advised 2..6. The value is i itself, so
        // it differs from what the cell held.
        m.stats.Update(s, std::to_string(2 + (i / 100) % 5) + "=" + std::to_string(i) + ";");
        // The sockets are polled on every 64th update, so the cost of polling is spread over many
        // advises.
        if ((i & 63) == 0)
            loop.PollSockets(0);
        ++i;
    }
    // Advises still under way get 200 more rounds to arrive before the reader is told to stop.
    for (int k = 0; k < 200; ++k)
        loop.PollSockets(1);
    stop = true;
    reader.join();
    state.counters["advises/s"] =
        benchmark::Counter(double(received.load()), benchmark::Counter::kIsRate);
    // A ratio of 1 means one advise received for each update.
    state.counters["received/sent"] = double(received.load()) / double(std::max(i, 1L));
}
BENCHMARK(BM_AdviseThroughput)->Iterations(200000)->UseRealTime();

// Two bars into a folder of 1,000 securities, against the same into a folder of one.
void WriteTwo(benchmark::State& state, int securities) {
    char pattern[] = "/tmp/qebmsbenchXXXXXX";
    fs::path root = ::mkdtemp(pattern);
    olbem::MetaStockWriter writer;
    std::vector<olbem::MetaStockBar> one = {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}};
    for (int s = 0; s < securities; ++s)
        writer.WriteBars("S" + std::to_string(s), one, root.string(), "D", nullptr, 0, 0, 0);
    int day = 0;
    for (auto _ : state) {
        // day % 28 keeps the dates within 1..28, valid in both months: day = 30 gives 20240403 and
        // 20240503. Both are later than the bar of 20240301 written during setup.
        std::vector<olbem::MetaStockBar> two = {
            {11, 11, 11, 11, 1, 20240400 + 1 + day % 28, 0, 0, 0},
            {12, 12, 12, 12, 1, 20240500 + 1 + day % 28, 0, 0, 0}};
        writer.WriteBars("S0", two, root.string(), "D", nullptr, 1, 0, 0);
        ++day;
    }
    fs::remove_all(root);
}
void BM_WriteGraph_OneSecurity_Reference(benchmark::State& s) {
    WriteTwo(s, 1);
}
void BM_WriteGraph_1000Securities(benchmark::State& s) {
    WriteTwo(s, 1000);
}
BENCHMARK(BM_WriteGraph_OneSecurity_Reference)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_WriteGraph_1000Securities)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly();

} // namespace
