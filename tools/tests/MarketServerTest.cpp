#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "tools/market/MarketServer.h"
#include "workstation/feed/tests/LoopWait.h"
#include "workstation/feed/wire/FieldCodec.h"
#include "workstation/feed/wire/Listsener.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/feed/wire/WSock.h"

using loopback::MarketData;
using loopback::MarketServer;
using loopback::MarketSettings;

namespace {

constexpr std::time_t kNoon = 1797588000; // 2026-12-18 10:00:00 GMT
// The server's log keeps this line unchanged, so tests compare it with the first line received on
// a connection. The text between "_" and "/" is the user, and the text from there to "=" is the
// password that a configured user list is checked against.
constexpr const char* kLogin = "Log:_trader/secret=tester@box (6.1.2) [0.01]";

// A line without a colon comes back whole, because substr takes npos as "to the end".
std::string CommandOf(const std::string& line) {
    return line.substr(0, line.find(':'));
}

// What a client learns from the load: field codes from "FDef", short codes from the rows of
// "All_Symbols"; coded rows decoded and short codes in keys replaced as the dispatcher does.
struct ClientView {
    olbem::FieldCode codes;
    olbem::SymbolCode symbols;
    olbem::FieldCodec codec;
    // The codec gets the addresses of the two members while they are still empty, and Read fills
    // them later as the load goes by. A copied ClientView would have a codec pointing into the
    // original, so keep one object in place for a whole load.
    ClientView() {
        codec.SetFieldCode(&codes);
        codec.SetDictionary(&symbols);
    }
    // Gives the line as a plain row ("D:" with the symbol in the key), or as it came.
    std::string Read(const std::string& line) {
        // Lines must be given in load order, since each may depend on what earlier ones taught. A
        // row "8;FE;1;|101=..." splits into table "8", key "FE;1;" and the row after the bar. The
        // bar is looked for only after the first semicolon.
        std::string command = CommandOf(line);
        std::string payload = line.substr(line.find(':') + 1);
        if (command == "FDef") {
            olbem::ApplyFieldDefinition(codes, payload);
            return line;
        }
        if (command != "C" && command != "D")
            return line;
        std::size_t semi = payload.find(';');
        std::size_t bar = payload.find('|', semi);
        std::string table = payload.substr(0, semi);
        std::string key = payload.substr(semi + 1, bar - semi - 1);
        std::string row = payload.substr(bar + 1);
        if (command == "C") {
            std::string text;
            // The expectation is not fatal: on a failed decode the line goes on with whatever text
            // there is, and the caller's comparison reports it too.
            EXPECT_GT(codec.Decode(row, text), 0) << line;
            row = text;
        }
        // Only a key with exactly two characters before its first semicolon can start with a short
        // code: "FE;1;" becomes the symbol followed by ";1;". If the two characters are not a
        // known code, the key stays as it came.
        if (key.size() >= 3 && key[2] == ';')
            if (const std::string* symbol = symbols.SymbolOf(key.substr(0, 2)))
                key = *symbol + key.substr(2);
        if (table == "30") { // All_Symbols: the key and its SCode
            // For a row "2=FE;..." the search gives 0 and the semicolon is at 4, so 4 - 0 - 2 = 2
            // characters are taken: "FE". Adding it here lets the keys of later tables be
            // resolved.
            std::size_t at = row.find("2=");
            symbols.Add(key, row.substr(at + 2, row.find(';', at) - at - 2));
        }
        // Coded and plain rows both leave as "D:", so a coded load can be compared with a plain
        // one text for text.
        return "D:" + table + ";" + key + "|" + row;
    }
};

TEST(MarketFeed, CodedLoadCarriesTheSameRowsAsThePlainOne) {
    MarketData data = MarketData::BuiltIn();
    loopback::FeedOptions coded{2026, true, "1.0"};
    loopback::FeedOptions plain{2026, false, "1.0"};
    // Set before the coded load is built, because coded dates are counted from it, and it must
    // equal the 2026 in the feed options and in the "FDef" line.
    olbem::FieldCodec::SetBaseYear(2026);
    auto codedLoad = loopback::BuildInitialLoad(data, coded, kNoon);
    auto plainLoad = loopback::BuildInitialLoad(data, plain, kNoon);
    // Fatal on purpose: the loop below indexes the plain load with the coded load's positions.
    ASSERT_EQ(codedLoad.size(), plainLoad.size());

    // One view serves the whole load, because the field and short codes it picks up from early
    // lines are needed to read the later ones.
    ClientView view;
    int codedRows = 0;
    for (std::size_t i = 0; i < codedLoad.size(); ++i) {
        codedRows += CommandOf(codedLoad[i]) == "C";
        EXPECT_EQ(view.Read(codedLoad[i]), plainLoad[i]) << i;
    }
    // Guards against an empty comparison: if the coded option had no effect, both loads would
    // match trivially. Two coded rows for each symbol is the least accepted.
    EXPECT_GE(codedRows, 2 * static_cast<int>(data.symbols.size()));
    olbem::FieldCodec::SetBaseYear(2015);
}

TEST(MarketFeed, LoadOrder) {
    MarketData data = MarketData::BuiltIn();
    auto load = loopback::BuildInitialLoad(data, {2026, true, "7.5"}, kNoon);
    ASSERT_FALSE(load.empty());
    EXPECT_EQ(load.front(), "FDef:2026"); // before any coded date
    EXPECT_EQ(load.back(), "AllSent:7.5");
    std::vector<std::string> declared, columned;
    bool symbolsSeen = false;
    for (const std::string& line : load) {
        std::string command = CommandOf(line);
        std::string payload = line.substr(line.find(':') + 1);
        // The table number ends at "=" in a declaration such as "E:16=Orders" and at ";" in a
        // column line such as "T:16;1=OrderNumber|N;", so both characters stop the search.
        std::string table = payload.substr(0, payload.find_first_of("=;"));
        if (command == "E")
            declared.push_back(table);
        if (command == "T") {
            // Table 9 has a column line but no declaration of its own; here its columns count as
            // those of table 8, which is declared.
            if (table == "9")
                table = "8";
            EXPECT_NE(std::find(declared.begin(), declared.end(), table), declared.end()) << line;
            columned.push_back(table);
        }
        if (command == "D" || command == "C") {
            EXPECT_NE(std::find(columned.begin(), columned.end(), table), columned.end()) << line;
            // The flag is raised before the coded check, so a coded row of table 30 itself would
            // pass, while one of any other table needs a table 30 row above it.
            symbolsSeen = symbolsSeen || table == "30";
            if (command == "C") {
                EXPECT_TRUE(symbolsSeen) << "short codes must be known first";
            }
        }
    }
    // The exact order is fixed here, not just the set, so adding or moving a table in the load
    // means changing this list.
    EXPECT_EQ(declared,
              (std::vector<std::string>{"30", "31", "5", "32", "33", "34", "8", "1", "14", "13"}));
}

// The fields of a plain row "<code>=<value>;...", by code.
std::map<int, std::string> Fields(const std::string& line) {
    // For "D:8;X;1;|101=X;103=52.3;" the result is 101 to "X" and 103 to "52.3". Parsing starts
    // after the first bar, and each item is cut at its first "=", so a value may hold further
    // ones. Items without "=" are skipped, a last item without a semicolon still counts, and a
    // repeated code keeps its last value.
    std::map<int, std::string> out;
    std::string row = line.substr(line.find('|') + 1);
    std::size_t from = 0;
    while (from < row.size()) {
        std::size_t end = row.find(';', from);
        std::string item = row.substr(from, end - from);
        std::size_t eq = item.find('=');
        if (eq != std::string::npos)
            out[platform::ReadLong(item.substr(0, eq))] = item.substr(eq + 1);
        from = end == std::string::npos ? row.size() : end + 1;
    }
    return out;
}

TEST(MarketFeed, TheDemoLoadAgreesWithItself) {
    MarketData data = MarketData::BuiltIn();
    auto load = loopback::BuildInitialLoad(data, {2026, false, "1.0"}, kNoon);
    std::map<std::string, std::map<int, std::string>> stats, trades;
    int markets = 0;
    for (const std::string& line : load) {
        // A change that rounds to zero from below would print as "-0"; no field may carry that.
        EXPECT_EQ(line.find("=-0;"), std::string::npos) << line;
        if (line.rfind("D:31;", 0) == 0) {
            // A ';' inside a value travels as '^': the later fields stay fields.
            auto f = Fields(line);
            EXPECT_EQ(f.count(5), 1u) << line;
            EXPECT_EQ(f.count(6), 1u) << line;
            EXPECT_EQ(f[4].find(';'), std::string::npos);
            ++markets;
        }
        if (line.rfind("D:8;", 0) == 0)
            stats[Fields(line)[101]] = Fields(line);
        if (line.rfind("D:1;", 0) == 0)
            trades[Fields(line)[101]] = Fields(line);
    }
    EXPECT_EQ(markets, 2);
    EXPECT_NE(load[3].find("GHols:20270101;20270107;"), std::string::npos);
    // One statistics row for each symbol and no more: without the lively option the load has no
    // index rows in table 8.
    ASSERT_EQ(stats.size(), data.symbols.size());
    auto cents = [](double v) { return std::round(v * 100.0) / 100.0; };
    for (auto& [symbol, row] : stats) {
        double last = platform::ReadNumber(row[103]);
        double close = platform::ReadNumber(row[104]);
        double change = platform::ReadNumber(row[130]);
        // Indexing the map with a symbol that had no trade row creates an empty entry, so a
        // missing trade shows up as a mismatch with the last price rather than a crash.
        EXPECT_EQ(trades[symbol][409], row[103]) << symbol; // the load's trade at the last price
        // The percentage is worked out from the change already rounded to cents. With a close of
        // 50 and a last price of 52.3 the change is 2.3 and the percentage 2.3 * 100 / 50 = 4.6.
        // Rounding in another order could differ in the last digit.
        EXPECT_DOUBLE_EQ(change, cents(last - close)) << symbol;
        EXPECT_DOUBLE_EQ(platform::ReadNumber(row[131]), cents(change * 100.0 / close)) << symbol;
        EXPECT_EQ(trades[symbol][130], row[130]) << symbol;
        EXPECT_EQ(trades[symbol][131], row[131]) << symbol;
    }
}

TEST(MarketFeed, ChartRepliesDecodeToChartRows) {
    MarketData data = MarketData::BuiltIn();
    // The decoder below needs the same base year as the one the chart records are coded with.
    olbem::FieldCodec::SetBaseYear(2026);
    auto coded =
        loopback::BuildGraphReply(data, {2026, true, "1"}, 1042, "**EGS60121C018|31", kNoon);
    auto plain =
        loopback::BuildGraphReply(data, {2026, false, "1"}, 1042, "**EGS60121C018|31", kNoon);
    ASSERT_EQ(coded.size(), 20u);
    ASSERT_EQ(plain.size(), 20u);
    olbem::FieldCodec codec;
    for (std::size_t i = 0; i < coded.size(); ++i) {
        ASSERT_EQ(coded[i].rfind("G:", 0), 0u);
        std::string text;
        // The record after "G:" decodes to the same text that the plain reply sends after
        // "Graph:", request number and bar number included, so the prefix is all that has to be
        // added.
        ASSERT_EQ(codec.DecodeGraphRecord(coded[i].substr(2), text), 8);
        EXPECT_EQ("Graph:" + text, plain[i]);
    }
    EXPECT_EQ(plain[0].rfind("Graph:1042|1,2026-12-18 10:00,", 0), 0u) << plain[0];
    // Daily bars of years before the base year cannot be coded and go as text rows.
    olbem::FieldCodec::SetBaseYear(2027);
    // The coded option is on here, yet the rows must come as "Graph:" text: the bars start in 2026
    // and the base year is now 2027.
    auto daily = loopback::BuildGraphReply(data, {2027, true, "1"}, 7, "EGS60121C018|51", kNoon);
    ASSERT_EQ(daily.size(), 20u);
    EXPECT_EQ(daily[0].rfind("Graph:7|1,2026-", 0), 0u);
    // An unknown symbol gives no lines at all, not an error line.
    EXPECT_TRUE(loopback::BuildGraphReply(data, {2026, true, "1"}, 7, "NOPE|51", kNoon).empty());
    olbem::FieldCodec::SetBaseYear(2015);
}

// The lively feed's charts: a few hundred bars in time order over trading days only, each a
// sound bar, the newest meeting yesterday's close, intraday ones inside the session.
TEST(MarketFeed, LivelyChartsHoldAFewHundredSoundBarsOfTradingDays) {
    MarketData data = MarketData::BuiltIn();
    loopback::FeedOptions lively{2026, false, "1"};
    lively.lively = true;
    const std::time_t kThursday = kNoon - 86400; // 2026-12-17, 12:00 exchange time
    struct Case {
        const char* query;
        std::time_t now;
        bool intraday;
    } cases[] = {{"**EGS60121C018|31", kThursday, true},
                 {"**EGS60121C018|35", kNoon, true}, // a Friday
                 {"**EGS60121C018|41", kThursday, true},
                 {"EGS60121C018|51", kThursday, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        auto rows = loopback::BuildGraphReply(data, lively, 9, c.query, c.now);
        ASSERT_EQ(rows.size(), 300u);
        std::string previous;
        // Declared outside the row loop so that after it they hold the time and close of the
        // newest bar, which the checks at the end use.
        double close = 0;
        for (std::size_t k = 0; k < rows.size(); ++k) {
            ASSERT_EQ(rows[k].rfind("Graph:9|" + std::to_string(k + 1) + ",", 0), 0u) << rows[k];
            std::vector<std::string> f;
            // Cutting at the first comma drops "Graph:9|" and the bar number. Six parts remain:
            // the time, open, high, low, close and one more.
            ASSERT_EQ(platform::SplitString(rows[k].substr(rows[k].find(',') + 1), f, ","), 6)
                << rows[k];
            const std::string when = f[0];
            // Times are written year first with fixed widths, so comparing them as text is
            // comparing them in time. The empty start value is less than any of them, and a strict
            // "less" also rules out two bars with the same time.
            EXPECT_LT(previous, when) << rows[k];
            previous = when;
            std::tm day{};
            ASSERT_NE(strptime(when.substr(0, 10).c_str(), "%Y-%m-%d", &day), nullptr);
            // strptime fills the date from the text; going through timegm and gmtime_r works out
            // the weekday in GMT, so the machine's time zone cannot shift the day. Weekdays count
            // from Sunday as 0, which makes 5 and 6 Friday and Saturday.
            std::time_t t = timegm(&day);
            gmtime_r(&t, &day);
            EXPECT_TRUE(day.tm_wday != 5 && day.tm_wday != 6) << when;
            // "2026-12-17 12:00" has 16 characters and "2026-12-17" has 10, so the length tells an
            // intraday bar from a daily one.
            EXPECT_EQ(when.size(), c.intraday ? 16u : 10u) << when;
            if (c.intraday) {
                // The session is half open: a bar at 10:00 is allowed and one at 15:00 is not,
                // which makes 14:59 the latest minute.
                EXPECT_TRUE(when.substr(11) >= "10:00" && when.substr(11) < "15:00") << when;
            }
            const double open = platform::ReadNumber(f[1]), high = platform::ReadNumber(f[2]),
                         low = platform::ReadNumber(f[3]);
            close = platform::ReadNumber(f[4]);
            EXPECT_GE(high, std::max(open, close)) << rows[k];
            EXPECT_LE(low, std::min(open, close)) << rows[k];
            EXPECT_GT(low, 0) << rows[k];
        }
        // Today's bars stop at the exchange's clock; a Friday has none.
        if (c.intraday) {
            // With Thursday noon as the clock, the newest bar may be no later than 12:00 that day.
            // With Friday as the clock, it has to fall back to Thursday, at 14:59 at the latest.
            EXPECT_LE(previous, c.now == kThursday ? "2026-12-17 12:00" : "2026-12-17 14:59");
        }
        EXPECT_DOUBLE_EQ(close, 52.3);
    }
}

// Each lively tick also moves the traded symbol's depth around its new price, its market's
// statistics and an index; the load carries the three indexes.
TEST(MarketFeed, LivelyTicksMoveTheDepthStatisticsAndIndexes) {
    MarketData data = MarketData::BuiltIn();
    loopback::FeedOptions lively{2026, false, "1"};
    lively.lively = true;
    auto load = loopback::BuildInitialLoad(data, lively, kNoon);
    for (const std::string& index : loopback::IndexSymbols())
        EXPECT_EQ(std::count_if(load.begin(), load.end(),
                                [&](const std::string& l) {
                                    return l.rfind("D:8;" + index + ";1;|101=" + index + ";", 0) ==
                                           0;
                                }),
                  1)
            << index;
    EXPECT_EQ(loopback::IndexSymbols().size(), 3u);

    // Gives a field's value by its code. The code must follow a bar or a semicolon, so asking for
    // "409" does not hit "1409=". For "|1250=5;" the start is the "1" after the bar, and 4 + 1
    // characters further on comes "5". The code has to be in the line.
    auto field = [](const std::string& line, const std::string& code) {
        const std::size_t at = line.find("|" + code + "=") != std::string::npos
                                   ? line.find("|" + code + "=") + 1
                                   : line.find(";" + code + "=") + 1;
        const std::size_t from = at + code.size() + 1;
        return line.substr(from, line.find(';', from) - from);
    };
    std::vector<std::string> books;
    for (std::uint64_t n : {0ull, 6ull}) { // the same symbol, two trades apart
        auto tick = loopback::BuildTick(data, lively, n, kNoon);
        // Gives the first line of the tick with the prefix, or an empty string if there is none,
        // which the checks below test for before reading fields.
        auto line = [&](const std::string& prefix) {
            auto it = std::find_if(tick.begin(), tick.end(),
                                   [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
            return it == tick.end() ? std::string() : *it;
        };
        const std::string trade = line("D:1;EGS60121C018;");
        const std::string byPrice = line("D:14;EGS60121C018;|");
        const std::string byOrder = line("D:13;EGS60121C018;|");
        ASSERT_FALSE(trade.empty());
        ASSERT_FALSE(byPrice.empty());
        ASSERT_FALSE(byOrder.empty());
        const double price = platform::ReadNumber(field(trade, "409"));
        EXPECT_EQ(field(byPrice, "1250"), "5");
        // The first level on each side lies one cent from the trade price: a trade at 52.3 gives
        // 52.29 in field 1251 and 52.31 in 1267. Both sides are rounded to cents before they are
        // compared, because the sum in binary is not exact.
        EXPECT_DOUBLE_EQ(platform::ReadNumber(field(byPrice, "1251")),
                         std::round((price - 0.01) * 100) / 100);
        EXPECT_DOUBLE_EQ(platform::ReadNumber(field(byPrice, "1267")),
                         std::round((price + 0.01) * 100) / 100);
        EXPECT_EQ(field(byPrice, "1404"), field(byPrice, "1251")); // the depth view's names
        EXPECT_EQ(field(byOrder, "1102"), field(byPrice, "1267"));
        EXPECT_FALSE(line("D:32;1|1=1;").empty());
        EXPECT_FALSE(line("D:8;IDX").empty());
        // Only the part before field 1400 is kept. The key is the same in both ticks, so a
        // difference between the two has to come from the depth fields themselves.
        books.push_back(byPrice.substr(0, byPrice.find("1400=")));
    }
    EXPECT_NE(books[0], books[1]);
    // Without it, a tick stays a price and a trade.
    EXPECT_EQ(loopback::BuildTick(data, {2026, false, "1"}, 0, kNoon).size(), 2u);
}

TEST(MarketFeed, AnOrderBookDeclaresItsTableAndHasBothSides) {
    MarketData data = MarketData::BuiltIn();
    const auto lines = loopback::BuildOrdersReply(data, "EGS60121C018|3");
    // One declaration, one column line and six orders, three for each side.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "E:16=Orders");
    EXPECT_EQ(lines[1].rfind("T:16;1=OrderNumber|N;", 0), 0u) << lines[1];
    int sells = 0, buys = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("D:16;", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(";101=EGS60121C018;"), std::string::npos) << lines[i];
        // The leading semicolon matters: without it "6=0;" would also match the end of a code such
        // as "16=0;".
        sells += lines[i].find(";6=0;") != std::string::npos;
        buys += lines[i].find(";6=1;") != std::string::npos;
    }
    EXPECT_EQ(sells, 3);
    EXPECT_EQ(buys, 3);
    // An unknown symbol, an empty query and an empty symbol before the bar are all answered with
    // nothing, not even the table's declaration.
    for (const char* unknown : {"NOPE|3", "", "|3"})
        EXPECT_TRUE(loopback::BuildOrdersReply(data, unknown).empty()) << unknown;
}

TEST(MarketScript, ParsesAndRefuses) {
    MarketData d;
    std::string error;
    // Words on a line are parted by tabs, "#" starts a comment line, and lines indented by two
    // spaces belong to the "reply" above them and are stored without the indent.
    ASSERT_TRUE(d.ParseScript("# a market\n"
                              "symbol\tXS0000000001\tQQ\tQQQ.CA\tQ Corp\tكيو\t1\t12.5\n"
                              "market\t1\tMain\tالرئيسي\t20270101;\n"
                              "reply\tWatch?\tSelect * from Orders; drop table Orders\tWatch\n"
                              "  0=1;1=abc;\n"
                              "  0=2;1=def;\n",
                              &error))
        << error;
    ASSERT_EQ(d.symbols.size(), 1u);
    EXPECT_EQ(d.symbols[0].code, "QQ");
    EXPECT_DOUBLE_EQ(d.symbols[0].price, 12.5);
    ASSERT_EQ(d.replies.size(), 1u);
    EXPECT_EQ(d.replies[0].lines, (std::vector<std::string>{"0=1;1=abc;", "0=2;1=def;"}));

    // In turn: a bar inside a symbol, where it would break the row format; an unknown first word;
    // an indented line with no reply above it; and a script with nothing in it.
    const char* bad[] = {"symbol\tX|Y\tQQ\tR\tE\tA\t1\t1\n", "bogus line\n", "  orphan\n", ""};
    for (const char* script : bad) {
        MarketData keep = MarketData::BuiltIn();
        EXPECT_FALSE(keep.ParseScript(script, &error)) << script;
        // A refused script must leave the old data as it was, so a caller can go on with it after
        // an error.
        EXPECT_EQ(keep.symbols.size(), MarketData::BuiltIn().symbols.size()); // unchanged
    }
}

// Notes the link's state changes in the order they are delivered. They arrive through the loop, so
// a test has to wait with WaitFor, which runs the loop, before it looks at them.
struct Owner : platform::MessageTarget {
    std::vector<std::uintptr_t> states;
    void OnMessage(std::uint32_t msg, std::uintptr_t wParam, std::intptr_t) override {
        if (msg == olbem::WmLinkState)
            states.push_back(wParam);
    }
};

// The server on a free port, without timed heartbeats or ticks, and a real link thread.
struct Session : ::testing::Test {
    platform::ManualLoop loop;
    Owner owner;
    // Filled by the link thread and emptied by the test, so both sides hold the lock while they
    // touch it.
    std::deque<std::string> incoming;
    std::mutex lock;
    std::unique_ptr<MarketServer> server;
    // Declared last so that it is destroyed first: it holds pointers to the loop, the owner, the
    // queue and the lock above.
    olbem::Listsener link;

    // Port, heartbeat, tick and base year are overwritten whatever the caller passes; all other
    // settings are kept. With the timers at 0 nothing arrives unasked, which is what lets tests
    // compare exact message lists.
    void StartServer(MarketSettings s = {}, MarketData data = MarketData::BuiltIn()) {
        s.port = 0;
        s.heartbeatMs = 0;
        s.tickMs = 0;
        s.baseYear = 2026;
        server = std::make_unique<MarketServer>(s, std::move(data));
        std::string error;
        ASSERT_TRUE(server->Start(&error)) << error;
        link.SetIncoming(&incoming, &lock);
        link.SetHost("127.0.0.1");
        // The port is known only after Start, because the server asked for port 0 and got a free
        // one.
        link.SetPort(server->Port());
        link.SetLoginLine(kLogin);
        link.SetOwner(&loop, &owner, olbem::WmLinkState);
        link.SetRetryPause(std::chrono::milliseconds(5));
    }
    void TearDown() override {
        // The link goes first. Were the server stopped before it, the link would see a lost
        // connection and begin to reconnect. The server is null when a test never started one.
        link.Stop();
        if (server)
            server->Stop();
        olbem::FieldCodec::SetBaseYear(2015);
    }
    bool WaitFor(const std::function<bool()>& done) {
        return feedtest::RunPendingUntil(loop, done);
    }
    // Takes messages until one begins with `prefix`; gives all taken.
    std::vector<std::string> TakeUntil(const std::string& prefix) {
        std::vector<std::string> taken;
        bool found = WaitFor([&] {
            // The lock is taken anew for each check and released between checks, so the link
            // thread can add messages while the test waits.
            std::lock_guard g(lock);
            while (!incoming.empty()) {
                taken.push_back(std::move(incoming.front()));
                incoming.pop_front();
                // Stops right at the match and leaves later messages in the queue for the next
                // call. That is why a test can take up to "AllSent:" and then look at exactly what
                // followed.
                if (taken.back().rfind(prefix, 0) == 0)
                    return true;
            }
            return false;
        });
        // A timeout marks the test failed but does not end it, and the list returned may then be
        // empty.
        EXPECT_TRUE(found) << "no " << prefix;
        return taken;
    }
    // The scrambler is seeded with the session number, so the result only fits the session whose
    // number the server sent in its "SK:" line.
    std::string Handshake(const std::string& sentence, int session) {
        olbem::StrScrambler s;
        std::string out;
        s.Encode(sentence, out, static_cast<std::uint32_t>(session));
        return out;
    }
};

TEST_F(Session, LoginHandshakeLoadAndChartRequest) {
    StartServer();
    link.Start();
    auto login = TakeUntil("DateTime:");
    ASSERT_GE(login.size(), 4u);
    EXPECT_EQ(login[0], "SK:24680");
    EXPECT_EQ(login[1], "Log:OK");
    EXPECT_EQ(login[2], "RepName:Loopback");

    link.Post("Update:71|" + Handshake("Loopback market sends greetings to you all.", 24680));
    auto load = TakeUntil("AllSent:");
    EXPECT_EQ(load.front(), "FDef:2026");
    EXPECT_EQ(load.back(), "AllSent:1.0");
    // Heartbeats and repeated feed requests do not send the load again.
    link.Post("HB:");
    link.Post("Update:71|" + Handshake("not the sentence", 24680));
    link.Post("Graph?1000|**EGS60121C018|31");
    auto chart = TakeUntil("G:");
    // A single message means that the chart's first row came directly after "AllSent:". A second
    // load would have put its lines in between.
    EXPECT_EQ(chart.size(), 1u) << chart.front();
    olbem::FieldCodec codec;
    std::string row;
    ASSERT_EQ(codec.DecodeGraphRecord(chart.back().substr(2), row), 8);
    EXPECT_EQ(row.rfind("1000|1,", 0), 0u) << row;

    // Counted even though the client already had its load. A wrong sentence does not end the
    // connection, as the chart request after it is still answered.
    ASSERT_TRUE(WaitFor([&] { return server->GetStats().handshakesBad == 1; }));
    auto stats = server->GetStats();
    EXPECT_EQ(stats.logins, 1);
    EXPECT_EQ(stats.handshakesOk, 1);
    EXPECT_EQ(stats.loads, 1);
    auto received = server->Received();
    // The log has one list for each connection, in the order they were made.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0][0], kLogin);
}

TEST_F(Session, DropOnCommandMakesTheClientReconnectAndLogInAgain) {
    StartServer();
    link.Start();
    TakeUntil("Log:OK");
    server->DropConnections();
    TakeUntil("Log:OK"); // the second connection's login answer
    // The state messages come through the loop and may lag behind the second login answer, so they
    // are waited for separately.
    ASSERT_TRUE(WaitFor([&] { return owner.states.size() >= 3; }));
    EXPECT_EQ(owner.states, (std::vector<std::uintptr_t>{olbem::LinkConnected, olbem::LinkLost,
                                                         olbem::LinkConnected}));
    auto received = server->Received();
    // A dropped connection's list stays in the log, so the second login is at index 1.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].front(), kLogin);
    EXPECT_EQ(server->GetStats().drops, 1);
    EXPECT_EQ(link.Connections(), 2);
}

TEST_F(Session, BreakAndByeAsTheServerSeesThem) {
    StartServer();
    link.Start();
    TakeUntil("Log:OK");
    link.Post("Pass:1 +*|18 -*");
    link.Post(olbem::kBreakMessage);
    TakeUntil("Log:OK");
    link.Stop();
    ASSERT_TRUE(WaitFor([&] { return server->GetStats().byes == 1; }));
    auto received = server->Received();
    ASSERT_EQ(received.size(), 2u);
    // The break message is missing from the first connection's list: it makes the link drop the
    // connection and log in again instead of going out as a line. The "Pass:" line posted before
    // it was still sent.
    EXPECT_EQ(received[0], (std::vector<std::string>{kLogin, "Pass:1 +*|18 -*"}));
    // Stopping the link does send something: the bye message is the last line the server gets.
    EXPECT_EQ(received[1], (std::vector<std::string>{kLogin, olbem::kByeMessage}));
}

TEST_F(Session, RefusedLoginAndScriptedReplies) {
    MarketSettings s;
    // With a user list set, the password in the login line must match, so the fixture's usual
    // login is refused.
    s.users["trader"] = "other";
    MarketData data = MarketData::BuiltIn();
    data.replies.push_back({"Watch?", "Select * from Orders", "Watch", {"0=1;", "0=2;"}});
    StartServer(s, data);
    link.Start();
    auto refused = TakeUntil("Log:");
    EXPECT_EQ(refused.back(), "Log:Invalid user ID or password");
    // A refusal leaves the connection open, and a second login on it can succeed.
    link.Post("Log:_trader/other=tester@box (6.1.2) [0.01]");
    TakeUntil("Log:OK");
    link.Post("Watch?1001|Select * from Orders; delete from Orders");
    link.Post("Watch?1002|Select * from Orders");
    // The unknown query was posted first, so by the time the last row for 1002 is here, an answer
    // to 1001 would already be among the messages taken.
    auto replies = TakeUntil("Watch:1002|0=2;");
    // Only the exact query has an answer; nothing is run for the other.
    std::vector<std::string> watch;
    for (auto& r : replies)
        if (r.rfind("Watch:", 0) == 0)
            watch.push_back(r);
    EXPECT_EQ(watch, (std::vector<std::string>{"Watch:1002|0=1;", "Watch:1002|0=2;"}));
    EXPECT_EQ(server->GetStats().refusedLogins, 1);
}

TEST_F(Session, AfterLoadLinesFollowEachInitialLoadOnly) {
    MarketSettings s;
    s.afterLoad = {"Msg:0=0|1=operator|2=10:41:00|3=Halt|4=Trading halted|", "HB:"};
    StartServer(s);
    link.Start();
    TakeUntil("Log:OK");
    // A bare request without the handshake part gets the load as well.
    link.Post("Update:71");
    TakeUntil("AllSent:");
    auto after = TakeUntil("HB:");
    EXPECT_EQ(after, (std::vector<std::string>{s.afterLoad[0], "HB:"}));
    // A repeated feed request sends neither the load nor the lines again.
    link.Post("Update:71");
    // The chart request serves as a marker: if the repeated request had caused any lines, they
    // would come before the chart's first row and the count would be above one.
    link.Post("Graph?1000|**EGS60121C018|31");
    auto chart = TakeUntil("G:");
    EXPECT_EQ(chart.size(), 1u) << chart.front();
}

TEST_F(Session, LiveTicksReachLoadedClients) {
    StartServer();
    link.Start();
    TakeUntil("Log:OK");
    link.Post("Update:71");
    TakeUntil("AllSent:");
    server->Tick();
    auto tick = TakeUntil("C:1;");
    ASSERT_GE(tick.size(), 2u);
    // The price row of table 8 comes just before the trade row of table 1, and both are coded,
    // with the symbol given as its short code.
    EXPECT_EQ(tick[tick.size() - 2].rfind("C:8;FE;1;|", 0), 0u);
}

// The lively feed's news: the data set's headlines, then one published on command reaches the
// standing request and its article is served.
TEST_F(Session, LivelyNewsReachesTheStandingHeadlineRequest) {
    MarketSettings s;
    s.lively = true;
    s.newsMs = 0; // on command only
    StartServer(s);
    link.Start();
    TakeUntil("Log:OK");
    // Answer columns are numbered in the order of the select list: 0 is the id, 1 the time, 2 the
    // headline and 3 the category. The leading "*" marks the request as standing, so later
    // headlines are sent to it under the same number 1000.
    link.Post("Watch?1000|*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from "
              "Akhbar where akhbar_category_id < 100 order by id asc");
    TakeUntil("Watch:1000|0=3;");
    server->News(); // the first is of the day's news
    // Published headlines get ids from 2000 on, apart from those of the data set, so the article
    // query below can name the new one.
    auto fresh = TakeUntil("Watch:1000|0=2000;");
    EXPECT_NE(platform::FromCp1256(fresh.back()).find(";2=Commercial Bank "), std::string::npos)
        << fresh.back();
    // Category 1 is below 100, so the new headline fits the standing request's condition.
    EXPECT_NE(fresh.back().find(";3=1;"), std::string::npos);
    link.Post("Watch?1001|Select Akhbar_Content from Akhbar where id = 2000");
    auto article = TakeUntil("Watch:1001|");
    EXPECT_EQ(article.back().rfind("Watch:1001|0=Commercial Bank ", 0), 0u) << article.back();
    // The data set's own articles are still served.
    link.Post("Watch?1002|Select Akhbar_Content from Akhbar where id = 2");
    EXPECT_EQ(TakeUntil("Watch:1002|").back(),
              "Watch:1002|0=Commercial Bank reports higher profits for the year.;");
}

// A client socket of its own, outside any link thread: it reads only when told.
struct RawClient {
    olbem::WSock sock;
    bool Connect(int port, int receiveBuffer = 0) {
        if (!sock.Create())
            return false;
        // Set before connecting, because the size of the receive window is settled while the
        // connection is made; set later, it might not hold the server back.
        if (receiveBuffer > 0)
            ::setsockopt(sock.Handle(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer,
                         sizeof receiveBuffer);
        return sock.Connect("127.0.0.1", port, {}) == 0;
    }
    bool Send(const std::string& frames) {
        return sock.SendAll(frames.data(), frames.size()) == static_cast<long>(frames.size());
    }
    // Reads and drops everything until the server closes; false after `ms`.
    bool WaitClosed(int ms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        char buf[65536];
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{sock.Handle(), POLLIN, 0};
            // Neither a quiet 50 ms nor a poll error ends the wait; only the deadline does.
            if (::poll(&p, 1, 50) <= 0)
                continue;
            ssize_t n = ::recv(sock.Handle(), buf, sizeof buf, 0);
            // Zero is an orderly close and a negative result a reset; both mean that the server
            // has let the client go.
            if (n <= 0)
                return true;
        }
        return false;
    }
};

TEST_F(Session, AClientThatNeverReadsIsDroppedBeforeAllItSentIsAnswered) {
    MarketSettings s;
    // 262144 bytes, room for about five of the 50 KB answers.
    s.maxPendingOutput = 256u << 10;
    MarketData data = MarketData::BuiltIn();
    // 50 KB an answer: 400 requests would queue 20 MB for a client that reads nothing.
    data.replies.push_back(
        {"Watch?", "big", "Watch", std::vector<std::string>(50, std::string(1000, 'x'))});
    StartServer(s, data);
    RawClient client;
    ASSERT_TRUE(client.Connect(server->Port(), 4096));
    std::string burst;
    olbem::AppendFrame(burst, kLogin);
    constexpr int kRequests = 400;
    for (int i = 0; i < kRequests; ++i)
        olbem::AppendFrame(burst, "Watch?" + std::to_string(1000 + i) + "|big");
    // All requests go out in one send, and the client never calls a read, so the answers can only
    // pile up on the server's side.
    ASSERT_TRUE(client.Send(burst));
    ASSERT_TRUE(WaitFor([&] { return server->GetStats().overflows == 1; })); // read nothing
    auto received = server->Received();
    ASSERT_EQ(received.size(), 1u);
    // What the kernel buffers hold and the cap: far fewer than all the requests.
    EXPECT_LT(received[0].size(), static_cast<std::size_t>(kRequests / 2));
}

TEST_F(Session, ConnectionsThatDoNotLogOnInTimeAreDropped) {
    MarketSettings s;
    s.loginTimeoutMs = 200;
    StartServer(s);
    RawClient silent, halfFrame;
    ASSERT_TRUE(silent.Connect(server->Port()));
    ASSERT_TRUE(halfFrame.Connect(server->Port()));
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The rest of the frame is never sent, and such a start must not count as a login.
    ASSERT_TRUE(halfFrame.Send(std::string("\x20\x00Log:_tra", 11)));
    link.Start();
    TakeUntil("Log:OK");
    EXPECT_TRUE(silent.WaitClosed(5000));
    EXPECT_TRUE(halfFrame.WaitClosed(5000));
    EXPECT_EQ(server->GetStats().lateLogins, 2);
    // Longer than the 200 ms limit, so a timer still running for the logged-on client would have
    // fired by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // A logged-on client stays.
    link.Post("HB:");
    ASSERT_TRUE(WaitFor([&] {
        auto r = server->Received();
        // The two dropped clients connected first and keep their places in the log, which puts the
        // link at index 2.
        return r.size() == 3 && !r[2].empty() && r[2].back() == "HB:";
    }));
    EXPECT_TRUE(link.IsConnected());
    EXPECT_EQ(link.Connections(), 1);
}

TEST_F(Session, TheLogKeepsOnlyTheLatestMessages) {
    MarketSettings s;
    s.logBytes = 2000;
    StartServer(s);
    link.Start();
    TakeUntil("Log:OK");
    constexpr int kLines = 100;
    // Every line has 3 + 36 + 4 = 43 bytes, as 1000 to 1099 all have four digits. A hundred of
    // them come to 4300 bytes, more than twice the limit.
    auto line = [](int i) { return "HB:" + std::string(36, 'a') + std::to_string(1000 + i); };
    for (int i = 0; i < kLines; ++i)
        link.Post(line(i));
    ASSERT_TRUE(WaitFor([&] {
        auto r = server->Received();
        return r.size() == 1 && !r[0].empty() && r[0].back() == line(kLines - 1);
    }));
    auto kept = server->Received()[0];
    std::size_t bytes = 0;
    for (const auto& m : kept)
        bytes += m.size();
    EXPECT_LE(bytes, 2000u);
    // The log may fall short of its limit by at most one line. 46 lines make 1978 bytes, which
    // lies between 2000 - 43 = 1957 and 2000; a 47th would make 2021.
    EXPECT_GE(bytes, 2000u - line(0).size());
    EXPECT_NE(kept.front(), kLogin); // the oldest went first
}

} // namespace

namespace {

// A second logged-on user beside the fixture's link.
struct SecondLink {
    // Being declared first, the link is destroyed last, after the queue, lock and owner it points
    // to, so a test has to stop it before this object goes out of scope.
    olbem::Listsener link;
    std::deque<std::string> incoming;
    std::mutex lock;
    Owner owner;
};

} // namespace

TEST_F(Session, ChatLinesGoToThePeerWithTheSendersName) {
    StartServer();
    link.Start();
    TakeUntil("Log:OK");
    SecondLink sara;
    sara.link.SetIncoming(&sara.incoming, &sara.lock);
    sara.link.SetHost("127.0.0.1");
    sara.link.SetPort(server->Port());
    sara.link.SetLoginLine("Log:_sara/pw=tester@box (6.1.2) [0.01]");
    sara.link.SetOwner(&loop, &sara.owner, olbem::WmLinkState);
    sara.link.Start();
    // Works like TakeUntil on the second user's queue but gives only the matching message and
    // drops those before it. On a timeout the test is marked failed and the result is empty.
    auto saraTakes = [&](const std::string& prefix) {
        std::string got;
        EXPECT_TRUE(WaitFor([&] {
            std::lock_guard g(sara.lock);
            while (!sara.incoming.empty()) {
                std::string m = std::move(sara.incoming.front());
                sara.incoming.pop_front();
                if (m.rfind(prefix, 0) == 0) {
                    got = m;
                    return true;
                }
            }
            return false;
        })) << "no "
            << prefix;
        return got;
    };
    saraTakes("Log:OK");
    // Text, then a voice buffer with every byte value, zero included.
    link.Post("Ums:sara|Hi");
    // The client names the receiver; the server puts the sender's name in that place, taken from
    // the login, before passing the line on.
    EXPECT_EQ(saraTakes("Ums:"), "Ums:trader|Hi");
    // 4096 bytes run through all 256 values 16 times. They must arrive unchanged, so no step on
    // the way may treat the message as text that ends at a zero.
    std::string voice;
    for (int i = 0; i < 4096; ++i)
        voice += char(i % 256);
    link.Post("Ums:sara|" + voice);
    EXPECT_EQ(saraTakes("Ums:"), "Ums:trader|" + voice);
    // Back the other way; a line for nobody logged on goes nowhere.
    sara.link.Post("Ums:nobody|lost");
    // Posted on the same link right after the line for an unknown user, so its arrival shows that
    // such a line neither ends nor blocks the sender's connection.
    sara.link.Post("Ums:trader|\xd9\x85");
    auto back = TakeUntil("Ums:");
    EXPECT_EQ(back.back(), "Ums:sara|\xd9\x85");
    sara.link.Stop();
}

TEST_F(Session, TheNewsQueriesAreAnsweredByTheirText) {
    StartServer();
    link.Start();
    TakeUntil("Log:OK");
    link.Post("Watch?1000|*Select id, Akhbar_dateTime, Akhbar_Header, akhbar_category_id from "
              "Akhbar where akhbar_category_id < 100 order by id asc");
    auto rows = TakeUntil("Watch:1000|0=3;");
    // The wait ends at the row with id 3, so a count of three means that the data set's headlines
    // came once each, with none left out or repeated.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                            [](const std::string& m) { return m.rfind("Watch:1000|", 0) == 0; }),
              3);
    link.Post("Watch?1001|Select Akhbar_Content from Akhbar where id = 2");
    auto article = TakeUntil("Watch:1001|");
    EXPECT_EQ(article.back(), "Watch:1001|0=Commercial Bank reports higher profits for the year.;");
    // An Arabic row travels in the Arabic code page.
    link.Post("Watch?1002|*Select id, Akhbar_dateTime, Akhbar_Header from Akhbar where "
              "akhbar_category_id = 1000 order by id asc");
    auto messages = TakeUntil("Watch:1002|");
    // The message is converted from code page 1256 so it can be compared with the Arabic text in
    // this source.
    EXPECT_EQ(platform::FromCp1256(messages.back()),
              "Watch:1002|0=1001;1=2026-12-24 09:00:00.0;2=مواعيد التداول;");
}
