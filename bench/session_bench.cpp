// The market session's throughput: framed bytes from a socket through the link thread, the
// pump and the dispatcher into the market tables, with 10 live query views attached.
#include <benchmark/benchmark.h>

#include "bench/AllocationCount.h"
#include "bench/Loopback.h"

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <malloc.h>
#include <mutex>
#include <netinet/in.h>
#include <new>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRset.h"
#include "tools/market/MarketData.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/wire/WSock.h"

namespace {

constexpr std::time_t kNoon = 1797588000; // 2026-12-18 10:00:00 GMT
constexpr int kSymbols = 200;
constexpr int kTicks = 4096; // distinct ticks, cycled: after one cycle every trade is an update

loopback::MarketData ManySymbols() {
    loopback::MarketData data = loopback::MarketData::BuiltIn();
    data.symbols.clear();
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int i = 0; i < kSymbols; ++i) {
        loopback::Symbol s;
        s.id = platform::FormatC("EGS%05dC01%d", i, i % 10);
        s.code = std::string(1, letters[i % 26]) + letters[(i / 26) % 26];
        s.reuters = s.code + ".CA";
        s.nameEng = "Company " + std::to_string(i);
        s.nameArab = "Company " + std::to_string(i);
        s.group = i % 7 == 0 ? 2 : 1;
        s.price = 5.0 + (i % 50);
        data.symbols.push_back(s);
    }
    return data;
}

struct Feed {
    std::vector<std::string> load, ticks; // wire texts
    Feed() {
        loopback::MarketData data = ManySymbols();
        loopback::FeedOptions options{2026, true, "1.0"};
        olbem::FieldCodec::SetBaseYear(2026);
        load.push_back("SK:1");
        load.push_back("Log:OK");
        for (auto& l : loopback::BuildInitialLoad(data, options, kNoon))
            load.push_back(l);
        for (int n = 0; n < kTicks; ++n)
            for (auto& l :
                 loopback::BuildTick(data, options, static_cast<std::uint64_t>(n), kNoon + n))
                ticks.push_back(l);
    }
    static std::string Frames(const std::vector<std::string>& lines) {
        std::string out;
        for (const auto& l : lines)
            olbem::AppendFrame(out, l);
        return out;
    }
};

const Feed& TheFeed() {
    static Feed feed;
    return feed;
}

// Lines of a port with a real link thread; dialogs never come up here.
struct BenchPort : olbem::SessionPort {
    std::deque<std::string> wire;
    std::mutex lock;
    platform::EventLoop* loop = nullptr;
    platform::MessageTarget* owner = nullptr;
    bool live = true;
    int allSent = 0;
    std::unique_ptr<olbem::MarketLink> MakeLink(const olbem::LinkConfig& config) override {
        if (!live)
            return nullptr;
        return olbem::MakeListsenerLink(config, &wire, &lock, loop, owner);
    }
    int TakeIncoming(int max, std::function<void(std::string&&)> out) override {
        return olbem::TakeIncomingFrom(wire, lock, max, out);
    }
    int GetVersionNumber() override { return 650; }
    bool GetSetting(const std::string&, std::string&) override { return false; }
    bool SetSetting(const std::string&, const std::string&) override { return true; }
    bool GetParam(int, std::string&) override { return false; }
    void ShowMessage(const std::string&, const std::string&, olbem::MessageIcon) override {}
    void AskLogin(std::function<void(bool, olbem::LoginAnswer)>) override {}
    void AskNewPassword(const std::string&, int, int,
                        std::function<void(bool, std::string)>) override {}
    void OnAllSent(bool) override { ++allSent; }
};

// Ten live views of the kinds a workstation keeps open on the market and trade tables.
std::vector<std::unique_ptr<kelmora::ARset>> OpenViews(std::size_t count = 10) {
    const char* const queries[] = {
        "select SymbolID, LastTradePrice, TodaysVol from SymbolMarketStats order by TodaysVol desc",
        "select SymbolID, LastTradePrice from SymbolMarketStats order by LastTradePrice",
        "select SymbolID, PercentChangeFromClose from SymbolMarketStats order by "
        "PercentChangeFromClose desc",
        "select SymbolID, LastTradePrice from SymbolMarketStats where GroupID = 1",
        "select SymbolID, TodaysValue from SymbolMarketStats where GroupID = 2 order by "
        "TodaysValue desc",
        "select SymbolID, LastTradePrice, LastTradePrice-YestClose Chg from SymbolMarketStats "
        "order by Chg desc",
        "select SymbolID, BestBidPrice, BestAskPrice from SymbolMarketStats where LastTradePrice "
        "> 20",
        "select SymbolID, TradePrice, TradeVolume from SymbolTrade order by TradeSerial desc",
        "select SymbolID, TradePrice from SymbolTrade where TradeVolume > 50",
        "select SymbolID, TradeTime from SymbolTrade order by TradeTime desc",
    };
    std::vector<std::unique_ptr<kelmora::ARset>> views;
    for (const char* q : queries) {
        if (views.size() == count)
            break;
        auto v = std::make_unique<kelmora::ARset>();
        v->Open(q);
        views.push_back(std::move(v));
    }
    return views;
}

// Sends the load once, then the ticks over and over, until stopped.
class Sender {
public:
    Sender() {
        m_listen = bench::ListenOnLoopback(&m_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~Sender() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    int Port() const { return m_port; }

private:
    bool SendAll(int fd, const std::string& bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            if (m_stop)
                return false;
            pollfd p{fd, POLLOUT | POLLIN, 0};
            ::poll(&p, 1, 100);
            if (p.revents & POLLIN) {
                char sink[4096];
                if (::recv(fd, sink, sizeof sink, MSG_DONTWAIT) == 0)
                    return false;
            }
            if (!(p.revents & POLLOUT))
                continue;
            ssize_t n =
                ::send(fd, bytes.data() + at, bytes.size() - at, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN)
                return false;
            if (n > 0)
                at += static_cast<std::size_t>(n);
        }
        return true;
    }
    void Run() {
        pollfd p{m_listen, POLLIN, 0};
        while (!m_stop && ::poll(&p, 1, 100) <= 0) {
        }
        if (m_stop)
            return;
        int fd = ::accept(m_listen, nullptr, nullptr);
        const std::string load = Feed::Frames(TheFeed().load);
        const std::string ticks = Feed::Frames(TheFeed().ticks);
        if (SendAll(fd, load))
            while (SendAll(fd, ticks)) {
            }
        ::close(fd);
    }

    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Idle time of each CPU from /proc/stat (index = CPU number).
std::vector<long long> IdleTimes() {
    std::vector<long long> idle;
    std::ifstream stat("/proc/stat");
    std::string line;
    while (std::getline(stat, line)) {
        if (line.rfind("cpu", 0) != 0 || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        std::istringstream in(line.substr(3));
        long long cpu = 0, user = 0, nice = 0, system = 0, idleTime = 0;
        in >> cpu >> user >> nice >> system >> idleTime;
        if (cpu >= static_cast<long long>(idle.size()))
            idle.resize(static_cast<std::size_t>(cpu) + 1, 0);
        idle[static_cast<std::size_t>(cpu)] = idleTime;
    }
    return idle;
}

// Three CPUs of this process's set, the idlest over a short look on a shared machine; fewer
// when it has fewer.
std::vector<int> ThreeCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return cpus;
    std::vector<long long> first = IdleTimes();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<long long> second = IdleTimes();
    std::vector<std::pair<long long, int>> byIdle;
    for (int c = 0; c < CPU_SETSIZE; ++c)
        if (CPU_ISSET(c, &set)) {
            auto i = static_cast<std::size_t>(c);
            long long idle = i < first.size() && i < second.size() ? second[i] - first[i] : 0;
            byIdle.push_back({-idle, c});
        }
    std::sort(byIdle.begin(), byIdle.end());
    for (std::size_t i = 0; i < byIdle.size() && i < 3; ++i)
        cpus.push_back(byIdle[i].second);
    return cpus;
}

// The calling thread, and the threads it starts from now on, on one CPU.
void PinTo(int cpu) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

// Argument 1: the sender, the link thread and the pump each on a CPU of its own (a thread
// inherits the set of the thread that starts it). Argument 0: where the system puts them,
// which on a busy shared machine may do better than three fixed CPUs.
void BM_SocketToRecordSets(benchmark::State& state) {
    cpu_set_t before;
    CPU_ZERO(&before);
    pthread_getaffinity_np(pthread_self(), sizeof before, &before);
    std::vector<int> cpus = state.range(0) ? ThreeCpus() : std::vector<int>{};
    bool pinned = cpus.size() == 3;
    if (state.range(0) && !pinned)
        state.SetLabel("threads not pinned: fewer than three CPUs");
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    BenchPort port;
    port.loop = &loop;
    if (pinned)
        PinTo(cpus[0]);
    Sender sender;
    {
        olbem::MarketSession session(port, loop);
        port.owner = &session;
        session.SetDefaultHost("127.0.0.1");
        session.SetServerPort(sender.Port());
        session.SetCredentials("bench", "bench1");
        if (pinned)
            PinTo(cpus[1]);
        session.Connect(false);
        if (pinned)
            PinTo(cpus[2]);
        while (port.allSent == 0)
            session.PumpTick();
        auto views = OpenViews();
        long before = session.GetHandledCount();
        for (auto _ : state) {
            long target = session.GetHandledCount() + 10000;
            while (session.GetHandledCount() < target)
                session.PumpTick();
        }
        state.SetItemsProcessed(session.GetHandledCount() - before);
        views.clear();
        session.StopLink();
    }
    platform::EventLoop::SetCurrent(nullptr);
    pthread_setaffinity_np(pthread_self(), sizeof before, &before);
}
BENCHMARK(BM_SocketToRecordSets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same messages handed to the dispatcher directly, with 10 views and with none: the
// share of the link thread and the pump, and the share of the views; with the heap
// allocations per message.
void BM_DispatchToRecordSets(benchmark::State& state) {
    platform::ManualLoop loop;
    BenchPort port;
    port.live = false;
    olbem::MarketSession session(port, loop);
    for (const auto& l : TheFeed().load)
        session.OnServerMessage(l);
    auto views = OpenViews(static_cast<std::size_t>(state.range(0)));
    const auto& ticks = TheFeed().ticks;
    // One cycle first: from then on every trade is an update, so the figures hold still.
    for (const auto& t : ticks)
        session.OnServerMessage(t);
    std::size_t i = 0;
    const long allocations = bench::AllocationsSoFar();
    for (auto _ : state)
        session.OnServerMessage(ticks[i++ % ticks.size()]);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(bench::AllocationsSoFar() - allocations),
                           benchmark::Counter::kAvgIterations);
    views.clear();
}
BENCHMARK(BM_DispatchToRecordSets)->Arg(10)->Arg(0);

// The memory each kept trade row costs: the first cycle of ticks inserts a row a trade into
// the trade table with the 10 views open; the heap in use and the resident pages before and
// after, over the rows the table gained; then the heap's growth over a second cycle, whose
// trades all update rows already kept. Argument: the views open (10 or none).
void BM_TradeRowMemory(benchmark::State& state) {
    auto resident = [] {
        long pages = 0, size = 0;
        std::ifstream("/proc/self/statm") >> size >> pages;
        return static_cast<double>(pages) * static_cast<double>(sysconf(_SC_PAGESIZE));
    };
    double heap = 0, rss = 0, rows = 0, again = 0;
    for (auto _ : state) {
        platform::ManualLoop loop;
        BenchPort port;
        port.live = false;
        auto session = std::make_unique<olbem::MarketSession>(port, loop);
        for (const auto& l : TheFeed().load)
            session->OnServerMessage(l);
        auto views = OpenViews(static_cast<std::size_t>(state.range(0)));
        kelmora::WRset* trades = kelmora::WRset::GetEntity("SymbolTrade");
        if (!trades) {
            state.SkipWithError("no trade table");
            return;
        }
        malloc_trim(0);
        const int rowsBefore = trades->GetCount();
        const double heapBefore = static_cast<double>(mallinfo2().uordblks);
        const double rssBefore = resident();
        for (const auto& t : TheFeed().ticks)
            session->OnServerMessage(t);
        rows = trades->GetCount() - rowsBefore;
        heap = static_cast<double>(mallinfo2().uordblks) - heapBefore;
        rss = resident() - rssBefore;
        // The same ticks again: every trade now updates a row it already made, so nothing new
        // is kept and the heap should not grow.
        const double heapKept = static_cast<double>(mallinfo2().uordblks);
        for (const auto& t : TheFeed().ticks)
            session->OnServerMessage(t);
        again = static_cast<double>(mallinfo2().uordblks) - heapKept;
        views.clear();
        session.reset();
    }
    state.counters["rows"] = rows;
    state.counters["heap_bytes_per_row"] = rows > 0 ? heap / rows : 0;
    state.counters["resident_bytes_per_row"] = rows > 0 ? rss / rows : 0;
    state.counters["heap_bytes_per_repeated_trade"] = again / kTicks;
}
BENCHMARK(BM_TradeRowMemory)->Arg(10)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
