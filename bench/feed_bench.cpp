// Row decoding and framed-message throughput of the market feed.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "bench/Loopback.h"
#include "workstation/feed/wire/FieldCodec.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/WSock.h"

namespace {

// A market row of 10 fields: symbol, trade time and eight prices and counts.
std::string MarketRow(int i) {
    // 10 + i % 50 stays within 10..59, so the time text has the same width in every row. For i =
    // 60 the row holds 117='202612181015200001', 103=56.35, 108=1060, 109=52780 and 110=70.
    return "101=EGS60121C018;117='202612181015" + std::to_string(10 + i % 50) + "0001';" +
           "103=" + std::to_string(52 + i % 7) + ".35;104=52.3;105=53.1;106=51.05;" +
           "108=" + std::to_string(1000 + i) + ";109=" + std::to_string(52000 + 13 * i) +
           ";110=" + std::to_string(10 + i % 90) + ";111=52.34;";
}

// A codec ready to use on MarketRow texts. codec is handed the addresses of codes and symbols,
// which are declared before it and so are destroyed after it.
struct Codec {
    olbem::FieldCode codes;
    olbem::SymbolCode symbols;
    olbem::FieldCodec codec;
    Codec() {
        int c = 0;
        // The codes run from 0 in the order the fields stand in a MarketRow: 101 gets 0, 117 gets
        // 1, and so on to 111 with 9. A field added to the row needs an entry here too.
        for (int f : {101, 117, 103, 104, 105, 106, 108, 109, 110, 111})
            codes.Add(f, c++);
        // Every MarketRow carries this one symbol, so a single entry covers them all.
        symbols.Add("EGS60121C018", "FE");
        codec.SetFieldCode(&codes);
        codec.SetDictionary(&symbols);
        // Set on the class and not on this codec, so it holds for other codecs as well. The year
        // is that of field 117 in MarketRow.
        olbem::FieldCodec::SetBaseYear(2026);
    }
};

// Each row through step(row), counted as rows and bytes.
template <class Step> void OverBinaryRows(benchmark::State& state, Step step) {
    // The 256 rows are encoded before the timed loop, so encoding is no part of the measured time.
    Codec c;
    std::vector<std::string> rows;
    for (int i = 0; i < 256; ++i) {
        std::string binary;
        c.codec.Encode(MarketRow(i), binary);
        rows.push_back(binary);
    }
    std::size_t i = 0, bytes = 0;
    for (auto _ : state) {
        // The mask wraps the index because 256 is a power of two: i = 255 takes the last row, i =
        // 256 the first again.
        const std::string& r = rows[i++ & 255];
        step(c.codec, r);
        bytes += r.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}

void BM_DecodeBinaryRows(benchmark::State& state) {
    // Declared outside the step so that one string serves all rows and its storage can be reused.
    std::string text;
    OverBinaryRows(state, [&](const olbem::FieldCodec& codec, const std::string& r) {
        benchmark::DoNotOptimize(codec.Decode(r, text));
    });
}
BENCHMARK(BM_DecodeBinaryRows);

// The same records decoded into items, as the dispatcher takes them.
void BM_DecodeBinaryRowItems(benchmark::State& state) {
    olbem::FieldItems items;
    OverBinaryRows(state, [&](const olbem::FieldCodec& codec, const std::string& r) {
        benchmark::DoNotOptimize(codec.DecodeItems(r, items));
        benchmark::DoNotOptimize(items.items.data());
    });
}
BENCHMARK(BM_DecodeBinaryRowItems);

// The reference of the decoder: the same records only copied, into a string kept from row to
// row as the decoder's output is.
void BM_CopyBinaryRows(benchmark::State& state) {
    std::string copy;
    OverBinaryRows(state, [&](const olbem::FieldCodec&, const std::string& r) {
        copy.assign(r);
        benchmark::DoNotOptimize(copy.data());
    });
}
BENCHMARK(BM_CopyBinaryRows);

// Text rows as they arrive: framed "D:" lines split into command, table, key and the
// field=value pairs of the row.
void BM_DecodeTextRows(benchmark::State& state) {
    std::string stream;
    for (int i = 0; i < 256; ++i)
        olbem::AppendFrame(stream, "D:8;EGS60121C018;1;|" + MarketRow(i));
    olbem::FrameReader reader;
    std::string message;
    std::int64_t rows = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        // Each iteration reads the same stream from its first byte and handles 256 rows. The
        // stream ends on a whole frame, so reader has no partial message to carry into the next
        // pass.
        const char* p = stream.data();
        const char* end = p + stream.size();
        while (reader.Take(p, end, message) == olbem::FrameReader::Message) {
            std::string_view m(message);
            // Each search starts where the one before ended. In "D:8;EGS60121C018;1;|101=..."
            // colon is 1, semi is 3 and bar is 19, so the row begins at 20.
            std::size_t colon = m.find(':');
            std::size_t semi = m.find(';', colon);
            std::size_t bar = m.find('|', semi);
            std::string_view row = m.substr(bar + 1);
            std::size_t pos = 0;
            while (pos < row.size()) {
                // For "101=EGS60121C018;" at pos 0, eq is 3 and end2 is 16: the field is the 3
                // characters before eq, the value the 12 after it, and the next pair starts at 17.
                std::size_t eq = row.find('=', pos);
                std::size_t end2 = row.find(';', eq);
                // A tail without '=' or a closing ';' ends the row before substr can be given npos
                // as a position.
                if (eq == std::string_view::npos || end2 == std::string_view::npos)
                    break;
                benchmark::DoNotOptimize(row.substr(pos, eq - pos));
                benchmark::DoNotOptimize(row.substr(eq + 1, end2 - eq - 1));
                ++pairs;
                pos = end2 + 1;
            }
            ++rows;
        }
    }
    benchmark::DoNotOptimize(pairs);
    // Rows are counted one by one here, since an iteration covers the whole stream and not a
    // single row.
    state.SetItemsProcessed(rows);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_DecodeTextRows);

void BM_EncodeRows(benchmark::State& state) {
    Codec c;
    std::vector<std::string> rows;
    for (int i = 0; i < 256; ++i)
        rows.push_back(MarketRow(i));
    std::string binary;
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(c.codec.Encode(rows[i++ & 255], binary));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_EncodeRows);

// Framed messages of `range(0)` bytes from a server thread through a link thread into its
// owner's incoming list, over TCP on 127.0.0.1.
void BM_LoopbackThroughput(benchmark::State& state) {
    const std::size_t size = static_cast<std::size_t>(state.range(0));
    constexpr int kBatch = 20000;
    int port = 0;
    int listenFd = bench::ListenOnLoopback(&port);
    // The list and its mutex are declared before link, so they are destroyed after the object that
    // was given their addresses.
    std::deque<std::string> incoming;
    std::mutex lock;
    olbem::Listsener link;
    link.SetIncoming(&incoming, &lock);
    link.SetHost("127.0.0.1");
    link.SetPort(port);
    link.Start();
    // accept blocks until the link has connected, so the timed loop starts on an established
    // connection.
    olbem::WSock server(::accept(listenFd, nullptr, nullptr));
    std::string batch;
    // Message i is filled with one letter, cycling through the alphabet: i = 27 gives all 'b'.
    for (int i = 0; i < kBatch; ++i)
        olbem::AppendFrame(batch, std::string(size, static_cast<char>('a' + i % 26)));
    std::int64_t messages = 0;
    for (auto _ : state) {
        // Sending has its own thread because SendAll may block once the socket buffers are full,
        // while this thread has to go on emptying the incoming list.
        std::thread sender([&] { server.SendAll(batch.data(), batch.size()); });
        int got = 0;
        while (got < kBatch) {
            std::lock_guard g(lock);
            // Counting and clearing happen under one lock, so no message is counted twice or
            // dropped between the two.
            got += static_cast<int>(incoming.size());
            incoming.clear();
        }
        sender.join();
        messages += kBatch;
    }
    link.Stop();
    ::close(listenFd);
    state.SetItemsProcessed(messages);
    // Each message counts as its payload plus 2 bytes: at size 60 a batch is 20000 * 62 =
    // 1,240,000 bytes.
    state.SetBytesProcessed(messages * static_cast<std::int64_t>(size + 2));
}
// Wall time is used because much of the work runs on the sender and link threads, which this
// thread's CPU time would leave out.
BENCHMARK(BM_LoopbackThroughput)->Arg(60)->Arg(1000)->UseRealTime();

} // namespace
