/*
 * Checks, on three levels, a writer that puts price bars into MetaStock folders. The first tests
 * compare the filled records and number conversions with hand-made bytes. The next run the writer
 * against a fake library that logs its calls, so their order and the waiting can be compared
 * without touching a disk. The rest work on a temporary folder and look at the result twice:
 * through the library, and through a small reader that decodes the files by itself. These also
 * cover folders made elsewhere, a second process, locks, and exports cut short at a chosen write.
 * Process-wide state such as the write hook, the export and the current event loop has to be
 * undone before a test ends.
 */
#include "workstation/feed/links/MetaStockWriter.h"

#include <gtest/gtest.h>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/SinkKinds.h"

#include <map>
#include <set>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace olbem;
using namespace olbem::msfl;

// Copies the object's raw memory, so padding and unused tail bytes take part in the comparisons
// too. A record with leftovers behind its symbol would fail even though each named field is right.
std::string Bytes(const void* p, std::size_t n) {
    return std::string(static_cast<const char*>(p), n);
}
std::string Hex(const std::string& b) {
    static const char* d = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned on purpose: with a signed char a byte such as 0xFE would be
    // negative and index in front of the digit table.
    for (unsigned char c : b) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}
// A byte fixture: zeroes of `size`, with the listed runs at their offsets.
std::string Fixture(std::size_t size, std::vector<std::pair<std::size_t, std::string>> runs) {
    // Each run replaces as many bytes as it is long, so the size stays as given while the runs fit
    // inside it. Runs written as plain literals end at their first NUL; zero bytes inside a run
    // have to come from U16, U32 or a string with an explicit length.
    std::string b(size, '\0');
    for (auto& [at, text] : runs)
        b.replace(at, text.size(), text);
    return b;
}
std::string U16(unsigned v) {
    // Low byte first: 301 is 0x012D and becomes 2D 01. The braces matter, since parentheses would
    // take the two characters as a count and a fill character.
    return std::string{char(v & 0xFF), char(v >> 8)};
}
std::string U32(std::uint32_t v) {
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char(v >> 24)};
}
std::string F32(float f) {
    std::uint32_t v;
    // Copies the bit pattern instead of converting the value, and without reading a float through
    // a pointer of another type, which the language does not allow.
    std::memcpy(&v, &f, 4);
    return U32(v);
}

TEST(MetaStockRecords, KeyInfoAndPriceRecordsAsTheWriterFillsThem) {
    MSFL_SECURITY_KEY daily = MetaStockWriter::MakeKey("ABC", 3, 0);
    EXPECT_EQ(Hex(Bytes(&daily, 44)), Hex(Fixture(44, {{0, U32(44)},  // record size
                                                       {4, "\x03"},   // directory number
                                                       {5, "ABC"},    // symbol, NUL-terminated
                                                       {20, "D"}}))); // periodicity; interval 0
    MSFL_SECURITY_KEY five = MetaStockWriter::MakeKey("ABC", 3, 5);
    EXPECT_EQ(Hex(Bytes(&five, 44)),
              Hex(Fixture(44, {{0, U32(44)}, {4, "\x03"}, {5, "ABC"}, {20, "I"}, {22, U16(5)}})));

    // The name is built as symbol, two-digit interval and company name. The dates are a fixed
    // range, not taken from bars; the folder tests below show that the stored range replaces them.
    // The field mask is 63 for daily and 191 for intraday, that is 63 plus one more bit of 128.
    MSFL_SECURITY_INFO d = MetaStockWriter::MakeInfo("ABC", 0, "Abc Company");
    EXPECT_EQ(Hex(Bytes(&d, 148)), Hex(Fixture(148, {{0, U32(148)},
                                                     {8, "(ABC00) Abc Company"},
                                                     {54, "ABC"},
                                                     {69, "D"},
                                                     {108, U32(19000101)},
                                                     {112, U32(20101231)},
                                                     {132, U32(19000101)},
                                                     {144, U16(63)}})));
    MSFL_SECURITY_INFO i = MetaStockWriter::MakeInfo("ABC", 5, "Abc Company");
    EXPECT_EQ(Hex(Bytes(&i, 148)), Hex(Fixture(148, {{0, U32(148)},
                                                     {8, "(ABC05) Abc Company"},
                                                     {54, "ABC"},
                                                     {69, "I"},
                                                     {70, U16(5)},
                                                     {108, U32(19980806)},
                                                     {112, U32(19980806)},
                                                     {116, U32(100000)},
                                                     {120, U32(2300000)},
                                                     {124, U32(100000)},
                                                     {128, U32(2300000)},
                                                     {132, U32(19000101)},
                                                     {144, U16(191)}})));
    // A 50-character English name: the whole name is cut to 45 characters.
    MSFL_SECURITY_INFO longName = MetaStockWriter::MakeInfo("ABC", 0, std::string(50, 'n'));
    // The prefix "(ABC00) " takes 8 of the 45 characters, which leaves 37 of the 50 letters. The
    // terminating NUL then stands at index 45.
    EXPECT_EQ(std::string(longName.szName), "(ABC00) " + std::string(37, 'n'));
    EXPECT_EQ(longName.szName[45], '\0');

    // A bar lists its close first, then open, high, low and volume, whereas the record has the
    // order open, high, low, close, volume. Here 10.5 is the close and lands at offset 20. The
    // time is hour and minute times 1000 plus the seconds: 930 * 1000 + 15 = 930015.
    MetaStockBar bar{10.5, 10, 11, 9.5, 1000, 20240301, 9, 30, 15};
    MSFL_PRICE_RECORD p = MetaStockWriter::MakePrice(bar, 5);
    EXPECT_EQ(Hex(Bytes(&p, 36)), Hex(Fixture(36, {{0, U32(20240301)},
                                                   {4, U32(930015)}, // not hhmmss
                                                   {8, F32(10)},
                                                   {12, F32(11)},
                                                   {16, F32(9.5f)},
                                                   {20, F32(10.5f)},
                                                   {24, F32(1000)},
                                                   {32, U16(191)}})));
    // The same bar with interval 0 loses its 9:30:15, and the mask drops the extra bit to match.
    MSFL_PRICE_RECORD pd = MetaStockWriter::MakePrice(bar, 0);
    EXPECT_EQ(pd.lTime, 0);
    EXPECT_EQ(pd.wFields, 63);
}

// The top byte is an exponent with a bias of 129, bit 23 is the sign and the low 23 bits are the
// fraction. So 10 = 1.25 * 2^3 has exponent 3 + 129 = 0x84 and fraction 0.25 * 2^23 = 0x200000,
// together 0x84200000.
TEST(MetaStockRecords, MicrosoftBinaryFormatSingles) {
    struct Case {
        float value;
        std::uint32_t mbf;
    };
    const Case cases[] = {{1.0f, 0x81000000}, {0.0f, 0},           {-1.0f, 0x81800000},
                          {0.5f, 0x80000000}, {10.0f, 0x84200000}, {2.0f, 0x82000000}};
    for (const auto& k : cases) {
        EXPECT_EQ(ToMbf(k.value), k.mbf) << k.value;
        EXPECT_EQ(FromMbf(k.mbf), k.value);
    }
    // Both formats keep 23 fraction bits, so within their common range the way there and back
    // loses nothing and exact comparison is right. Dates such as 1241231 and times such as 93015
    // are whole numbers below 2^24, which a single holds exactly.
    for (float v : {1241231.0f, 93015.0f, 0.01f, 123456.789f, -3.25f})
        EXPECT_EQ(FromMbf(ToMbf(v)), v);
    EXPECT_EQ(FromMbf(0x00123456), 0.0f); // exponent 0 is zero whatever the mantissa
}

// --- the call order, against a recording library ---------------------------------------

struct Recorder : MsflCalls {
    // One line of text per library call, in order. Tests that compare the whole list therefore
    // fail on an extra or a missing call as well as on a wrong order.
    std::vector<std::string> calls;
    // Returned by each open, so a second attempt with other flags fails just like the first.
    int openResult = 0;
    bool exists = true;
    int lockedChecks = 0; // how many status checks answer "locked"
    std::vector<int> datesFound;
    std::vector<MSFL_PRICE_RECORD> written;

    int OpenDirectory(const std::string&, std::int8_t* dir, unsigned flags) override {
        calls.push_back("open " + std::to_string(flags));
        *dir = 7;
        return openResult;
    }
    int CloseDirectory(std::int8_t) override {
        calls.push_back("close");
        return 0;
    }
    // The handle is set even when the lookup reports failure. Since 42 differs from the 43 that
    // AddSecurity hands out, the logged lock shows which of the two the writer went on with.
    int GetSecurityHandle(const MSFL_SECURITY_KEY& key, std::int32_t* h) override {
        calls.push_back(std::string("handle ") + key.szSymbol + " " + key.cPeriodicity);
        *h = 42;
        return exists ? 0 : -5;
    }
    int GetSecurityInfo(std::int32_t, MSFL_SECURITY_INFO* info) override {
        calls.push_back("info");
        std::snprintf(info->szName, sizeof info->szName, "(ABC00) Old");
        return 0;
    }
    int AddSecurity(std::int8_t, MSFL_SECURITY_INFO* info) override {
        calls.push_back(std::string("add ") + info->szName);
        info->hSecurity = 43;
        return 0;
    }
    int GetSecurityLockedStatus(std::int32_t, int* status) override {
        // Counts down with each check: a value of 3 answers locked three times and free from the
        // fourth check on.
        calls.push_back("status");
        *status = lockedChecks-- > 0 ? 1 : 0;
        return 0;
    }
    int LockSecurity(std::int32_t h, int type) override {
        calls.push_back("lock " + std::to_string(h) + " " + std::to_string(type));
        return 0;
    }
    int UnlockSecurity(std::int32_t) override {
        calls.push_back("unlock");
        return 0;
    }
    int FindDataDate(std::int32_t, const MSFL_DATE_TIME& when) override {
        calls.push_back("find " + std::to_string(when.lDate));
        // Zero means the date is there, any other value that it is not. The writer's reading of
        // this answer shows up as the last number of the "write" entry that follows.
        return std::count(datesFound.begin(), datesFound.end(), when.lDate) ? 0 : -13;
    }
    int WriteDataRec(std::int32_t, const MSFL_PRICE_RECORD& r, int found) override {
        calls.push_back("write " + std::to_string(r.lDate) + " " + std::to_string(found));
        written.push_back(r);
        return 0;
    }
    // Only logs the wait, so the fifty waits of the locked case take no time.
    void SleepMs(int ms) override { calls.push_back("sleep " + std::to_string(ms)); }
};

// Closes run from 10 to 16 and start over, staying between the low of 5 and the high of 20, so
// each bar passes the writer's validity check. Dates are simply counted up: 1000 bars reach
// 20201100, which is no calendar day. That does for the recording library; tests on real folders
// ask for a few bars only.
std::vector<MetaStockBar> Bars(int n, int fromDate = 20200101) {
    std::vector<MetaStockBar> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back({10.0 + i % 7, 10, 20, 5, 100, fromDate + i, 0, 0, 0});
    return bars;
}

struct CallOrder : ::testing::Test {
    // Shared between the test and the writer, so the test can change the answers between two
    // writes and read the log afterwards.
    std::shared_ptr<Recorder> lib = std::make_shared<Recorder>();
    MetaStockWriter writer{lib};
    std::vector<std::string> refreshed;
    void SetUp() override {
        writer.SetRefreshQueue([this](const std::string& k) { refreshed.push_back(k); });
        writer.SetNameLookup([](const std::string&) { return std::string("Abc Co"); });
    }
};

// The last argument is the index of the first bar to write. From 998 of 1000 bars that leaves two,
// each looked up before it is written. The date of bar 999 is listed as found, so its write
// carries a 1 and the other a 0. The status is asked before the lock is taken, and unlock comes
// before close.
TEST_F(CallOrder, AWriteFromAnIndexTouchesOnlyThePointsFromThere) {
    auto bars = Bars(1000);
    lib->datesFound = {bars[999].date};
    writer.WriteBars("ABC", bars, "/tmp", "Daily", nullptr, 1, 0, 998);
    EXPECT_EQ(lib->calls,
              (std::vector<std::string>{"open 64", "handle ABC D", "info", "status", "lock 42 32",
                                        "find " + std::to_string(bars[998].date),
                                        "write " + std::to_string(bars[998].date) + " 0",
                                        "find " + std::to_string(bars[999].date),
                                        "write " + std::to_string(bars[999].date) + " 1", "unlock",
                                        "close"}));
    EXPECT_EQ(refreshed, std::vector<std::string>{"ABC00"});
}

// A failed lookup leads to adding the security, under the period and name made from interval 5.
// The lock must then use handle 43 from the add, not the 42 left by the lookup.
TEST_F(CallOrder, NewSecuritiesAreAddedAndInvalidBarsSkipped) {
    lib->exists = false;
    auto bars = Bars(3);
    // Bar 1 closes at 11, so its high becomes 10. The writer drops that bar and carries on, which
    // makes bar 2 the second record written.
    bars[1].high = bars[1].close - 1; // a high below the close
    writer.WriteBars("ABC", bars, "/tmp", "RT", nullptr, 0, 5, 0);
    EXPECT_EQ(lib->calls[1], "handle ABC I");
    EXPECT_EQ(lib->calls[2], "add (ABC05) Abc Co");
    EXPECT_EQ(lib->calls[4], "lock 43 32");
    ASSERT_EQ(lib->written.size(), 2u);
    EXPECT_EQ(lib->written[1].lDate, bars[2].date);
    EXPECT_EQ(refreshed, std::vector<std::string>{"ABC05"});
}

TEST_F(CallOrder, FailuresWriteNothingYetTheRefreshIsQueued) {
    struct Case {
        const char* name;
        std::string symbol;
        int openResult;
        int lockedChecks;
        std::vector<std::string> calls;
    };
    // One check, then fifty rounds of a 10 ms sleep and another check: 51 checks and 500 ms in
    // all. After that the writer closes the folder without having locked, so no unlock may appear.
    std::vector<std::string> waited = {"open 64", "handle ABC D", "info", "status"};
    for (int i = 0; i < 50; ++i) {
        waited.push_back("sleep 10");
        waited.push_back("status");
    }
    waited.push_back("close");
    // When the folder does not open, a second open with other flags is tried and nothing is
    // closed, as neither attempt succeeded. The symbol of fifteen letters is turned away before
    // the library is called at all.
    const Case cases[] = {
        {"folder", "ABC", -2, 0, {"open 64", "open 3"}},
        {"long symbol", "ABCDEFGHIJKLMNO", 0, 0, {}},
        {"locked", "ABC", 0, 1000, waited},
    };
    for (const auto& k : cases) {
        // The recorder and the refresh list live as long as the fixture, so each case starts by
        // clearing them. The locked count has to be set again too, because the checks use it up.
        lib->calls.clear();
        lib->written.clear();
        lib->openResult = k.openResult;
        lib->lockedChecks = k.lockedChecks;
        refreshed.clear();
        writer.WriteBars(k.symbol, Bars(3), "/tmp", "Daily", nullptr, 0, 0, 0);
        EXPECT_EQ(lib->calls, k.calls) << k.name;
        EXPECT_TRUE(lib->written.empty()) << k.name;
        EXPECT_EQ(refreshed, std::vector<std::string>{k.symbol + "00"}) << k.name;
    }
    // A lock that goes within the wait lets the write go on.
    lib->calls.clear();
    lib->openResult = 0;
    // Three locked answers lie well within the 51 checks. The list of written records is still
    // empty from the last case, so the one record counted below comes from this write.
    lib->lockedChecks = 3;
    writer.WriteBars("ABC", Bars(1), "/tmp", "Daily", nullptr, 0, 0, 0);
    EXPECT_EQ(lib->written.size(), 1u);
}

// The graph's key "k" differs from its symbol, so the refresh entry ABC01 proves that the symbol
// is used. Starting at point 1 of 0 to 2 leaves two records: the first has the time 10:00:01,
// stored as 1000 * 1000 + 1 = 1000001, the second the close 12.
TEST_F(CallOrder, ASeriesIsWrittenUnderItsSymbolWithItsPointsTimes) {
    plintar::PGraph g;
    g.SetType(7);
    g.SetTimeUnit(1, 1);
    g.SetID("k", "ABC", 1);
    for (int k = 0; k < 3; ++k)
        g.AddPoint(10 + k, platform::OleDate(2024, 5, 16, 10, 0, k), 100, 10, 20, 5, 0);
    writer.WriteGraph(&g, "/tmp", "RT", nullptr, 1, 1, 1);
    ASSERT_EQ(lib->written.size(), 2u);
    EXPECT_EQ(lib->written[0].lDate, 20240516);
    EXPECT_EQ(lib->written[0].lTime, 1000001);
    EXPECT_EQ(lib->written[1].fClose, 12);
    EXPECT_EQ(lib->written[1].fOpen, 10);
    EXPECT_EQ(lib->written[1].fHigh, 20);
    EXPECT_EQ(refreshed, std::vector<std::string>{"ABC01"});
}

// --- our library on temporary folders ------------------------------------------------

// Reads a folder as the format description says, apart from the library.
struct TestReader {
    fs::path dir;
    // A file that cannot be opened reads as an empty string, not as an error, so a missing index
    // looks like one without entries.
    static std::string Read(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // Decodes by hand instead of calling FromMbf, so that a mistake made alike in both of the
    // library's conversions cannot hide. Bytes 00 00 20 84 give 0x84200000: exponent 132, mantissa
    // 1.25, and 1.25 * 2^(132 - 129) = 10.
    static float Mbf(const std::string& b, std::size_t at) {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
        std::uint32_t exp = v >> 24;
        if (exp == 0)
            return 0;
        double mant = 1.0 + double(v & 0x7FFFFF) / double(1 << 23);
        double value = std::ldexp(mant, int(exp) - 129);
        return float((v & 0x800000) ? -value : value);
    }
    struct Entry {
        int file = 0;
        std::string symbol;
        char period = 0;
        int fields = 0;
    };
    std::vector<Entry> Master() const {
        std::string m = Read(dir / "MASTER");
        std::vector<Entry> out;
        // Records are 53 bytes and the first is the header, so entries begin at 53. The number of
        // entries follows from the file's length, not from the count in the header; that lets a
        // test compare the two. An incomplete record at the end is passed over.
        for (std::size_t at = 53; at + 53 <= m.size(); at += 53) {
            Entry e;
            e.file = std::uint8_t(m[at]);
            e.fields = std::uint8_t(m[at + 4]);
            e.period = m[at + 33];
            e.symbol = m.substr(at + 36, 14);
            // Symbols are padded with blanks to 14 characters. For a field of blanks alone the
            // search gives npos, and npos + 1 is 0, so the symbol becomes empty.
            e.symbol.erase(e.symbol.find_last_not_of(' ') + 1);
            out.push_back(e);
        }
        return out;
    }
    // Date (yymmdd), time when present, then open, high, low, close, volume.
    std::vector<std::vector<float>> Bars(const std::string& file, int fields) const {
        std::string d = Read(dir / file);
        std::size_t rec = std::size_t(4 * fields);
        // The stored number includes the header, which itself takes one record's length: a 3
        // stands for two bars. The file must therefore exist and hold at least 1 there. Bar i
        // starts at i * rec, with 24 bytes per record for six fields and 28 for seven.
        std::size_t count = (std::uint8_t(d[2]) | std::uint8_t(d[3]) << 8) - 1;
        std::vector<std::vector<float>> out;
        for (std::size_t i = 1; i <= count; ++i) {
            std::vector<float> row;
            for (int f = 0; f < fields; ++f)
                row.push_back(Mbf(d, i * rec + 4 * std::size_t(f)));
            out.push_back(row);
        }
        return out;
    }
};

struct Folder : ::testing::Test {
    fs::path root;
    MetaStockWriter writer;
    void SetUp() override {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a literal. Each test gets a folder of its own, which TearDown deletes with
        // its contents.
        char pattern[] = "/tmp/qebmsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    std::vector<MSFL_PRICE_RECORD> Stored(const std::string& sub, const std::string& symbol,
                                          int interval, MSFL_SECURITY_INFO* info = nullptr) {
        // Reads bars back through the library without going through the writer, so failures here
        // are not reported to the writer's callback. An empty result can mean that the folder did
        // not open, that the symbol and interval are unknown, or that there are no bars. The
        // folder is closed in each case where it was opened.
        std::int8_t dir = 0;
        std::vector<MSFL_PRICE_RECORD> out;
        if (MSFL1_OpenDirectory((root / sub).c_str(), &dir, MSFL_DIR_READ_ONLY) != 0)
            return out;
        std::int32_t h = 0;
        // The library wants a pointer to the key. The temporary array lives until the whole
        // condition has been evaluated, which covers the call.
        if (MSFL1_GetSecurityHandle(
                std::array{MetaStockWriter::MakeKey(symbol, dir, interval)}.data(), &h) == 0) {
            ReadBars(h, out);
            if (info) {
                // The record states its own size in front, as the key and info records made by the
                // writer do, so this is filled in before the library receives it.
                info->iRecordSize = sizeof *info;
                MSFL1_GetSecurityInfo(h, info);
            }
        }
        MSFL1_CloseDirectory(dir);
        return out;
    }
};

TEST_F(Folder, DailyBarsReadBackThroughTheLibraryAndTheDescription) {
    auto bars = Bars(3, 20240301);
    writer.WriteBars("ABC", bars, root.string(), "Daily", nullptr, 0, 0, 0);
    MSFL_SECURITY_INFO info{};
    auto stored = Stored("Daily", "ABC", 0, &info);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[2].lDate, 20240303);
    EXPECT_EQ(stored[2].fClose, float(bars[2].close));
    EXPECT_EQ(info.lFirstDate, 20240301); // the stored range, not the fixed one
    EXPECT_EQ(info.lLastDate, 20240303);
    // The last date is the return value and the first comes back through the reference. An unknown
    // symbol gives 0.
    int first = 0;
    EXPECT_EQ(writer.ReadSecurityDates("ABC", root.string(), "Daily", 0, first), 20240303);
    EXPECT_EQ(first, 20240301);
    EXPECT_EQ(writer.ReadSecurityDates("XYZ", root.string(), "Daily", 0, first), 0);

    TestReader reader{root / "Daily"};
    auto master = reader.Master();
    ASSERT_EQ(master.size(), 1u);
    EXPECT_EQ(master[0].file, 1);
    EXPECT_EQ(master[0].symbol, "ABC");
    EXPECT_EQ(master[0].period, 'D');
    EXPECT_EQ(master[0].fields, 6);
    auto rows = reader.Bars("F1.DAT", 6);
    ASSERT_EQ(rows.size(), 3u);
    // The file holds the date as year minus 1900 followed by month and day, so 20240301 becomes
    // 1240301. The close stands fifth here, after the low.
    EXPECT_EQ(rows[0], (std::vector<float>{1240301, 10, 20, 5, 10, 100}));
    // Skips the 24-byte header and the 4-byte date of the first bar to reach its open.
    std::string data = TestReader::Read(root / "Daily" / "F1.DAT");
    EXPECT_EQ(Hex(data.substr(24 + 4, 4)), "00002084"); // open 10.0 as MBF
    std::string e = TestReader::Read(root / "Daily" / "EMASTER");
    // The expected text contains a NUL, so its length is given; without it the comparison would
    // stop after two bytes. Records in this index are 192 bytes, the first being the header.
    EXPECT_EQ(e.substr(192 + 6, 4), std::string("\x06\x3f\0 ", 4)); // fields, bits, chart flag
    EXPECT_EQ(e.substr(192 + 126, 4), U32(20240301));

    // A date written again replaces its bar; a bar before the others goes in front.
    std::vector<MetaStockBar> again = {{15, 14, 16, 13, 50, 20240302, 0, 0, 0},
                                       {9, 9, 9, 9, 1, 20240229, 0, 0, 0}};
    // The two bars come in the wrong order by date, yet the file ends up sorted: 29 February, then
    // 1, 2 and 3 March. Three stored bars plus one new date make four, and row 2 is the one
    // replaced.
    writer.WriteBars("ABC", again, root.string(), "Daily", nullptr, 1, 0, 0);
    rows = reader.Bars("F1.DAT", 6);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], 1240229);
    EXPECT_EQ(rows[2], (std::vector<float>{1240302, 14, 16, 13, 15, 50}));
}

// The third bar has the date and time of the first, so two bars remain and the earlier one takes
// the close 12. The same moment has two forms: 930015 in the library's record and 93015 in the
// file, which has a seventh field for the time.
TEST_F(Folder, IntradayBarsKeepTheirTimes) {
    std::vector<MetaStockBar> bars = {{10, 10, 10, 10, 1, 20240301, 9, 30, 15},
                                      {11, 11, 11, 11, 1, 20240301, 9, 35, 0},
                                      {12, 12, 12, 12, 1, 20240301, 9, 30, 15}};
    writer.WriteBars("ABC", bars, root.string(), "RT", nullptr, 0, 5, 0);
    auto stored = Stored("RT", "ABC", 5);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].lTime, 930015);
    EXPECT_EQ(stored[0].fClose, 12); // the same time again replaced it
    TestReader reader{root / "RT"};
    auto rows = reader.Bars("F1.DAT", 7);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][1], 93015); // hhmmss in the file
    EXPECT_EQ(rows[1][1], 93500);
    EXPECT_TRUE(Stored("RT", "ABC", 1).empty()); // another interval is another security
}

// MASTER keeps the file number in a single byte, so numbers above 255 go to XMASTER and their
// files are named .MWD. Of 300 securities S0 to S254 take files 1 to 255, and S255 to S299 take
// 256 to 300. With one header record each, that makes 256 records in EMASTER and 46 in XMASTER.
TEST_F(Folder, BeyondTheFirst255SecuritiesTheExtendedIndexTakesOver) {
    std::vector<MetaStockBar> one = {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}};
    for (int i = 0; i < 300; ++i)
        writer.WriteBars("S" + std::to_string(i), one, root.string(), "D", nullptr, 0, 0, 0);
    TestReader reader{root / "D"};
    EXPECT_EQ(reader.Master().size(), 255u);
    EXPECT_EQ(fs::file_size(root / "D" / "EMASTER"), 256u * 192u);
    EXPECT_EQ(fs::file_size(root / "D" / "XMASTER"), 46u * 150u);
    EXPECT_TRUE(fs::exists(root / "D" / "F300.MWD"));
    std::string x = TestReader::Read(root / "D" / "XMASTER");
    EXPECT_EQ(Hex(x.substr(0, 4)), "5dfe584d");
    EXPECT_EQ(x.substr(150 + 1, 5), std::string("S255\0", 5));
    EXPECT_EQ(std::uint8_t(x[150 + 65]) | std::uint8_t(x[150 + 66]) << 8, 256);
    // The count 45 stands there twice, followed by the next file number to give out: 300 are used,
    // so 301.
    EXPECT_EQ(x.substr(10, 12), U16(45) + U16(0) + U16(45) + U16(0) + U16(301) + U16(0));
    EXPECT_EQ(x.substr(150 + 104, 16), U32(19000101) + U32(20240301) + U32(0) + U32(20240301));
    auto stored = Stored("D", "S299", 0);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(reader.Bars("F300.MWD", 6)[0][0], 1240301);
    // Securities from the first index must still be found once the second one exists.
    EXPECT_EQ(Stored("D", "S7", 0).size(), 1u);
}

TEST_F(Folder, AFolderChangedByAnotherProcessIsReadAgain) {
    std::vector<MetaStockBar> one = {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}};
    writer.WriteBars("ABC", one, root.string(), "D", nullptr, 0, 0, 0);
    pid_t child = ::fork();
    // The child has its own copy of memory, so the parent's library can learn of XYZ only from the
    // files. It has to leave through _exit: returning would run the rest of the test and then
    // TearDown, which deletes the folder the parent still needs.
    if (child == 0) {
        MetaStockWriter other;
        other.WriteBars("XYZ", one, root.string(), "D", nullptr, 0, 0, 0);
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(Stored("D", "XYZ", 0).size(), 1u);
    // And our next security takes the next free file, not the other's.
    writer.WriteBars("QRS", one, root.string(), "D", nullptr, 0, 0, 0);
    TestReader reader{root / "D"};
    auto master = reader.Master();
    ASSERT_EQ(master.size(), 3u);
    EXPECT_EQ(master[2].symbol, "QRS");
    EXPECT_EQ(master[2].file, 3);
}

TEST_F(Folder, OpeningCreatesAMissingFolderOnlyWhenItsParentExists) {
    std::int8_t dir = 0;
    // A result of 0 means success and a negative one failure. The folder "a" does not exist, so
    // "a/b" is refused, and a read-only open creates nothing even directly below the root.
    EXPECT_EQ(MSFL1_OpenDirectory((root / "New").c_str(), &dir, MSFL_DIR_READ_WRITE), 0);
    EXPECT_EQ(MSFL1_CloseDirectory(dir), 0);
    EXPECT_LT(MSFL1_OpenDirectory((root / "a" / "b").c_str(), &dir, MSFL_DIR_READ_WRITE), 0);
    EXPECT_LT(MSFL1_OpenDirectory((root / "Other").c_str(), &dir, MSFL_DIR_READ_ONLY), 0);
    // A damaged index is refused, not read as empty.
    fs::create_directory(root / "Bad");
    // The stream is a temporary and closes at the end of this statement, so the five bytes are in
    // the file before the open. They are fewer than the 53 of a single index record.
    std::ofstream(root / "Bad" / "MASTER") << "short";
    EXPECT_EQ(MSFL1_OpenDirectory((root / "Bad").c_str(), &dir, MSFL_DIR_READ_WRITE),
              MSFL_ERR_DIR_DAMAGED);
}

TEST_F(Folder, AnotherProcesssLockMakesTheWriterGiveUp) {
    std::vector<MetaStockBar> one = {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}};
    writer.WriteBars("ABC", one, root.string(), "D", nullptr, 0, 0, 0);
    // The pipe makes the parent wait until the child really holds the lock. Without it the write
    // could come first and succeed.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        // The file is opened after the fork, so the lock belongs to the child alone. The child
        // then sleeps until it is killed, because the lock lasts as long as its descriptor is
        // open.
        int fd = ::open((root / "D" / "F1.DAT").c_str(), O_RDWR);
        ::flock(fd, LOCK_EX);
        char c = 1;
        [[maybe_unused]] auto n = ::write(ready[1], &c, 1);
        ::pause();
        ::_exit(0);
    }
    char c;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::vector<MetaStockBar> more = {{11, 11, 11, 11, 1, 20240304, 0, 0, 0}};
    auto start = std::chrono::steady_clock::now();
    writer.WriteBars("ABC", more, root.string(), "D", nullptr, 1, 0, 0);
    // Taken before the child is killed, so only the writer's own waiting is measured. Fifty waits
    // of 10 ms make 500 ms; the limit of 450 leaves some room.
    auto waited = std::chrono::steady_clock::now() - start;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_GE(waited, std::chrono::milliseconds(450)); // fifty checks 10 ms apart
    EXPECT_EQ(Stored("D", "ABC", 0).size(), 1u);
    // Once the lock is gone the write goes through.
    writer.WriteBars("ABC", more, root.string(), "D", nullptr, 1, 0, 0);
    // The child has been waited for, so it is gone and the system has dropped its lock. The bar
    // that was refused before now becomes the second one.
    EXPECT_EQ(Stored("D", "ABC", 0).size(), 2u);
}

std::string Mbf(float f) {
    return U32(ToMbf(f));
}

// A folder as another program leaves it: ABC in F3.DAT at MASTER record 1, XYZ in F260.MWD at
// XMASTER record 1, with bytes of that program's own in the headers and records.
void WriteForeignFolder(const fs::path& dir) {
    // The three indexes hold the same kind of date in different forms: 2 January 2024 is 1240102
    // as a Microsoft binary single in MASTER, 1240102 as an ordinary float in EMASTER, and the
    // integer 20240102 in XMASTER. The file numbers 3 and 260 leave gaps, so a file number cannot
    // be taken for a record's position.
    fs::create_directories(dir);
    auto put = [&](const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    };
    put("MASTER", Fixture(53, {{0, U16(1)},                 // records
                               {2, U16(3)},                 // highest file number
                               {49, "\x12\x34\x56\x78"}}) + // serial number
                      Fixture(53, {{0, "\x03"},             // F3.DAT
                                   {1, U16(0x65)},          // file type
                                   {3, "\x18\x06"},         // 24 bytes, 6 fields
                                   {7, "ABC LTD         "}, // name
                                   {25, Mbf(1240102)},      // first date
                                   {29, Mbf(1240103)},      // last date
                                   {33, "D"},               // daily
                                   {36, "ABC           "},  // symbol
                                   {50, " *"}}));           // chart flag
    put("EMASTER", Fixture(192, {{0, U16(1)}, {2, U16(3)}, {53, "Vendor text"}}) +
                       Fixture(192, {{0, "66"},                       // version
                                     {2, "\x03"},                     // F3.DAT
                                     {6, "\x06\x3f"},                 // 6 fields, their bits
                                     {9, "*"},                        // chart flag
                                     {11, "ABC"},                     // symbol
                                     {32, "ABC LTD"},                 // name
                                     {60, "D"},                       // daily
                                     {64, F32(1240102)},              // first date
                                     {72, F32(1240103)},              // last date
                                     {126, U32(20240102)},            // first date again
                                     {139, "ABC LIMITED COMPANY"}})); // long name
    put("XMASTER", Fixture(150, {{0, "\x5d\xfe\x58\x4d"},             // magic
                                 {10, U16(1)},                        // records
                                 {14, U16(1)},                        // records again
                                 {18, U16(261)},                      // next file number
                                 {22, "XVendor"}}) +
                       Fixture(150, {{0, "\x01"},             // in use
                                     {1, "XYZ"},              // symbol
                                     {16, "XYZ HOLDINGS"},    // name
                                     {62, "D"},               // daily
                                     {65, U16(260)},          // F260.MWD
                                     {70, "\x3f"},            // field bits
                                     {80, U32(19800317)},     // the program's own
                                     {104, U32(19900101)},    // collection date
                                     {108, U32(20240102)},    // first date
                                     {116, U32(20240103)}})); // last date
    // The count includes the header record, so 3 announces two bars. The file is 24 + 2 * 24 = 72
    // bytes long, and a bar added later starts at offset 72.
    std::string bars = Fixture(24, {{2, U16(3)}});            // two bars
    for (int day : {2, 3})
        bars += Mbf(1240100 + day) + Mbf(10) + Mbf(12) + Mbf(9) + Mbf(11) + Mbf(500);
    put("F3.DAT", bars);
    put("F260.MWD", bars);
}

// Offsets where two byte strings differ outside [from, to) (a longer one differs at every
// added byte).
std::vector<std::size_t> DifferencesOutside(const std::string& a, const std::string& b,
                                            std::size_t from, std::size_t to) {
    // The sizes are tested before the bytes, so the shorter string is not read past its end. For a
    // data file growing from 72 to 96 bytes, with 72 to 96 left out, just the changed bar count at
    // offset 2 is listed.
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
        if ((i < from || i >= to) && (i >= a.size() || i >= b.size() || a[i] != b[i]))
            out.push_back(i);
    return out;
}

TEST_F(Folder, AFolderFromAnotherProgramReadsAndAppendingKeepsItsBytes) {
    const fs::path dir = root / "D";
    WriteForeignFolder(dir);
    MSFL_SECURITY_INFO info{};
    ASSERT_EQ(Stored("D", "XYZ", 0, &info).size(), 2u);
    EXPECT_EQ(info.lFirstDate, 20240102);
    EXPECT_EQ(info.lLastDate, 20240103);
    // The name comes from the long name in EMASTER, not from the shorter "ABC LTD" that stands in
    // MASTER and in EMASTER's own name field.
    ASSERT_EQ(Stored("D", "ABC", 0, &info).size(), 2u);
    EXPECT_EQ(std::string(info.szName), "ABC LIMITED COMPANY");
    EXPECT_EQ(info.lLastDate, 20240103);

    // Taken before the first write and compared byte by byte afterwards, so the vendor texts, the
    // serial number and the unused fields are covered without being listed.
    std::map<std::string, std::string> before;
    for (const char* name : {"MASTER", "EMASTER", "XMASTER", "F3.DAT", "F260.MWD"})
        before[name] = TestReader::Read(dir / name);
    const std::vector<MetaStockBar> next = {{11, 10, 12, 9, 700, 20240104, 0, 0, 0}};
    writer.WriteBars("ABC", next, root.string(), "D", nullptr, 1, 0, 0);
    writer.WriteBars("XYZ", next, root.string(), "D", nullptr, 1, 0, 0);
    auto after = [&](const char* name) { return TestReader::Read(dir / name); };
    // Only the last dates change in the index files; the data files gain one bar and count it.
    const std::vector<std::size_t> none;
    // The allowed window is the last date of record 1: 53 bytes of header plus offset 29, four
    // bytes long. The first date must stay, as the new bar is later than the stored ones.
    EXPECT_EQ(DifferencesOutside(before["MASTER"], after("MASTER"), 53 + 29, 53 + 33), none);
    EXPECT_EQ(after("MASTER").substr(53 + 29, 4), Mbf(1240104));
    EXPECT_EQ(DifferencesOutside(before["EMASTER"], after("EMASTER"), 192 + 72, 192 + 76), none);
    EXPECT_EQ(after("EMASTER").substr(192 + 72, 4), F32(1240104));
    EXPECT_EQ(DifferencesOutside(before["XMASTER"], after("XMASTER"), 150 + 116, 150 + 120), none);
    EXPECT_EQ(after("XMASTER").substr(150 + 116, 4), U32(20240104));
    // Bytes 72 to 96 are the new bar. Outside them the count goes from 3 to 4, which changes its
    // low byte at offset 2 and leaves the high byte alone.
    for (const char* data : {"F3.DAT", "F260.MWD"}) {
        EXPECT_EQ(DifferencesOutside(before[data], after(data), 72, 96),
                  std::vector<std::size_t>{2})
            << data;
        EXPECT_EQ(after(data).substr(2, 2), U16(4)) << data;
        EXPECT_EQ(after(data).substr(72, 4), Mbf(1240104)) << data;
    }
    ASSERT_EQ(Stored("D", "XYZ", 0, &info).size(), 3u);
    EXPECT_EQ(info.lLastDate, 20240104);
}

// Stops the export at each of its writes, in a child that dies there, and checks that the
// folder reads as before the export or after it, security by security, with index dates that
// agree with the bars. Then the same with a write that fails instead.
TEST_F(Folder, AnExportStoppedAtAnyWriteLeavesTheFolderAsBeforeOrAfter) {
    const fs::path pristine = root / "pristine";
    writer.WriteBars("ABC", Bars(3, 20240301), pristine.parent_path().string(), "pristine", nullptr,
                     0, 0, 0);
    // For ABC this both replaces 3 March, whose close goes from 12 to 15, and adds 4 March. A
    // state with one of the two changes but not the other would therefore show up.
    const std::vector<MetaStockBar> more = {{15, 14, 16, 13, 50, 20240303, 0, 0, 0},
                                            {16, 15, 17, 14, 60, 20240304, 0, 0, 0}};
    auto exportAll = [&](MetaStockWriter& w) {
        w.WriteBars("ABC", more, root.string(), "D", nullptr, 1, 0, 0);
        w.WriteBars("NEW", more, root.string(), "D", nullptr, 1, 0, 0);
    };
    // A failed ASSERT leaves this lambda only, and the loop that calls it goes on. The state
    // string gives the number of bars of ABC and of NEW: "4/0" is a stop after ABC was finished
    // and before NEW was.
    auto check = [&](const std::string& at, std::set<std::string>& seen) {
        MSFL_SECURITY_INFO info{};
        auto abc = Stored("D", "ABC", 0, &info);
        ASSERT_TRUE(abc.size() == 3 || abc.size() == 4) << at;
        EXPECT_EQ(abc.back().lDate, abc.size() == 3 ? 20240303 : 20240304) << at;
        EXPECT_EQ(abc[2].fClose, abc.size() == 3 ? 10 + 2 : 15) << at;
        EXPECT_EQ(info.lLastDate, abc.back().lDate) << at;
        auto added = Stored("D", "NEW", 0, &info);
        ASSERT_TRUE(added.empty() || added.size() == 2) << at;
        if (!added.empty()) {
            EXPECT_EQ(info.lFirstDate, 20240303) << at;
            EXPECT_EQ(info.lLastDate, 20240304) << at;
            EXPECT_EQ(abc.size(), 4u) << at; // written after ABC
        }
        // Looked for after Stored has opened the folder, so no journal may be left once the folder
        // has been opened again, however the export ended.
        EXPECT_FALSE(fs::exists(root / "D" / "MSFL.JNL")) << at;
        TestReader reader{root / "D"};
        auto master = reader.Master();
        std::string m = TestReader::Read(root / "D" / "MASTER");
        // The count in the header is compared with the number of records the file's length gives,
        // so a record without its count, or the reverse, fails.
        EXPECT_EQ(std::size_t(std::uint8_t(m[0])), master.size()) << at;
        ASSERT_EQ(master.size(), added.empty() ? 1u : 2u) << at;
        EXPECT_EQ(reader.Bars("F1.DAT", 6).size(), abc.size()) << at;
        seen.insert(std::to_string(abc.size()) + "/" + std::to_string(added.size()));
    };
    for (bool crash : {true, false}) {
        std::set<std::string> seen;
        bool finished = false;
        // Each round starts from a fresh copy and lets one more write through than the last. The
        // loop ends when an export completes without reaching its stop; the limit of 60 keeps it
        // from running on for ever.
        for (int stop = 1; stop < 60 && !finished; ++stop) {
            fs::remove_all(root / "D");
            fs::copy(pristine, root / "D", fs::copy_options::recursive);
            const std::string at =
                (crash ? "stop at write " : "failure at write ") + std::to_string(stop);
            int steps = 0;
            // Returning true lets the write happen. With stop at 3, two writes pass and the third
            // ends the process or fails. As the counter keeps rising, each later write fails as
            // well, so the writer cannot count on a later write to put things right.
            auto hook = [&steps, stop, crash] {
                if (++steps < stop)
                    return true;
                if (crash)
                    ::_exit(7);
                return false;
            };
            if (crash) {
                // The hook and its counter act in the child's memory only, so the parent learns
                // the outcome from the exit status: 7 for a stop, 0 for a completed export. The
                // child's own writer keeps the fixture's out of it.
                pid_t child = ::fork();
                if (child == 0) {
                    MetaStockWriter other;
                    SetWriteStepHook(hook);
                    exportAll(other);
                    ::_exit(0);
                }
                int status = 0;
                ::waitpid(child, &status, 0);
                ASSERT_TRUE(WIFEXITED(status)) << at;
                finished = WEXITSTATUS(status) == 0;
            } else {
                MetaStockWriter other;
                SetWriteStepHook(hook);
                exportAll(other);
                // Cleared before the check opens the folder, and before the counter the hook
                // refers to goes out of scope. A counter still below the stop means that no write
                // was refused.
                SetWriteStepHook(nullptr);
                finished = steps < stop;
            }
            check(at, seen);
        }
        EXPECT_TRUE(finished);
        // Each state a stop can leave was reached: nothing, ABC only, both.
        EXPECT_EQ(seen, (std::set<std::string>{"3/0", "4/0", "4/2"})) << crash;
    }
}

// Bars of a field count we do not write (none, too few for a date and prices, open interest)
// are left alone: none read, none written, the failure told; the other securities go on.
TEST_F(Folder, ASecurityOfAnotherFieldCountIsNeitherReadNorOverwritten) {
    const fs::path dir = root / "D";
    const std::vector<MetaStockBar> next = {{11, 10, 12, 9, 700, 20240104, 0, 0, 0}};
    for (int fields : {0, 1, 5, 8, 255}) {
        fs::remove_all(dir);
        WriteForeignFolder(dir);
        std::string master = TestReader::Read(dir / "MASTER");
        // Bytes 3 and 4 of the record are the bar length and the field count. Each is one byte, so
        // for 255 fields the length 1020 is cut to 252.
        master[53 + 3] = char(4 * fields);
        master[53 + 4] = char(fields);
        std::ofstream(dir / "MASTER", std::ios::binary) << master;
        fs::remove(dir / "EMASTER"); // the dates come from MASTER then
        const std::string data = TestReader::Read(dir / "F3.DAT");
        // Made anew for each count, so the callback has to be set again before the writer is used;
        // the earlier one refers to a list that no longer exists.
        std::vector<std::string> told;
        writer.SetFailureReport([&](const std::string& text) { told.push_back(text); });
        EXPECT_TRUE(Stored("D", "ABC", 0).empty()) << fields;
        writer.WriteBars("ABC", next, root.string(), "D", nullptr, 1, 0, 0);
        EXPECT_EQ(TestReader::Read(dir / "F3.DAT"), data) << fields;
        EXPECT_EQ(TestReader::Read(dir / "MASTER"), master) << fields; // not added again
        ASSERT_EQ(told.size(), 1u) << fields;
        EXPECT_NE(told[0].find("Folder index damaged"), std::string::npos) << told[0];
        // Shows that one unusable security does not block the folder. Because this write goes
        // through, the same failure is told again in the next round instead of being held back as
        // a repeat.
        writer.WriteBars("XYZ", next, root.string(), "D", nullptr, 1, 0, 0);
        EXPECT_EQ(Stored("D", "XYZ", 0).size(), 3u) << fields;
    }
}

// A bar date no calendar has (another program's, or damage) reads as none, and writing after
// it stays within the numbers.
TEST_F(Folder, ABarDateOutOfRangeReadsAsNone) {
    const fs::path dir = root / "D";
    WriteForeignFolder(dir);
    std::string data = TestReader::Read(dir / "F3.DAT");
    // Offset 24 is the date of the first bar, right behind the header. The replacement is also
    // four bytes long, so the rest of the file stays in place. The bar still counts and is
    // returned with date 0.
    data.replace(24, 4, Mbf(-2.1e9f));
    std::ofstream(dir / "F3.DAT", std::ios::binary) << data;
    auto stored = Stored("D", "ABC", 0);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].lDate, 0);
    EXPECT_EQ(stored[1].lDate, 20240103);
    writer.WriteBars("ABC", {{11, 10, 12, 9, 700, 20240104, 0, 0, 0}}, root.string(), "D", nullptr,
                     1, 0, 0);
    EXPECT_EQ(Stored("D", "ABC", 0).size(), 3u);
}

// A data file's name linked elsewhere is not followed when a new security's file is made.
TEST_F(Folder, APlantedDataFileLinkIsNotFollowed) {
    const fs::path dir = root / "D";
    fs::create_directories(dir);
    // The link's target does not exist, so creating F1.DAT through the link would make it appear.
    // That is the file the first new security gets.
    const fs::path outside = root / "outside";
    fs::create_symlink(outside, dir / "F1.DAT");
    std::vector<std::string> told;
    writer.SetFailureReport([&](const std::string& text) { told.push_back(text); });
    writer.WriteBars("ABC", {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}}, root.string(), "D", nullptr,
                     0, 0, 0);
    // symlink_status looks at the name itself and follows no link. The link must also still be in
    // place, neither replaced nor removed, and the failure is reported once.
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_TRUE(fs::is_symlink(dir / "F1.DAT"));
    EXPECT_EQ(told.size(), 1u);
    EXPECT_TRUE(Stored("D", "ABC", 0).empty());
}

TEST_F(Folder, AFailedExportIsToldOnceUntilAWriteGoesThrough) {
    std::vector<std::string> told;
    writer.SetFailureReport([&](const std::string& text) { told.push_back(text); });
    // With an ordinary file under that name the folder can be neither opened nor created. The
    // second identical attempt stays silent, and the message names the full path.
    std::ofstream(root / "D") << "a file where the folder should be";
    const std::vector<MetaStockBar> one = {{10, 10, 10, 10, 1, 20240301, 0, 0, 0}};
    writer.WriteBars("ABC", one, root.string(), "D", nullptr, 0, 0, 0);
    writer.WriteBars("ABC", one, root.string(), "D", nullptr, 0, 0, 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find((root / "D").string()), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("Folder not found"), std::string::npos) << told[0];
    fs::remove(root / "D");
    writer.WriteBars("ABC", one, root.string(), "D", nullptr, 0, 0, 0);
    EXPECT_EQ(told.size(), 1u);
    // Refuses writes from the very first one. A write succeeded in between, so this failure is
    // reported, and the bar stored earlier must survive it.
    SetWriteStepHook([] { return false; }); // a full disk
    writer.WriteBars("ABC", {{11, 11, 11, 11, 1, 20240304, 0, 0, 0}}, root.string(), "D", nullptr,
                     1, 0, 0);
    SetWriteStepHook(nullptr);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find("Read or write failed"), std::string::npos) << told[1];
    EXPECT_EQ(Stored("D", "ABC", 0).size(), 1u);
}

TEST_F(Folder, TheProgramsExportWritesChartRequestsIntoTheRealTimeFolder) {
    std::map<std::string, std::string> settings = {
        {"MS_Path", root.string()}, {"MS_RealTime", "RealTime"}, {"MS_Com", "77"}};
    // Looks the value up anew on each call, so a later change to the map reaches the export
    // already installed. A name not in the map yields an empty string.
    auto setting = [&](const std::string& name) { return settings[name]; };
    InstallMetaStockExport(setting, [](const std::string& s) { return s + " Company"; });
    // Runs when the test ends, also when an ASSERT leaves it early, because the installed
    // functions refer to local variables. Locals go in reverse order: the loop stops being the
    // current one, then it is destroyed, then the export is removed, and the settings go last.
    const qebtest::AtScopeEnd uninstall([] { UninstallMetaStockExport(); });
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    const qebtest::AtScopeEnd undoSetCurrent([&] { platform::EventLoop::SetCurrent(nullptr); });
    {
        // The inner block ends the request while the loop is still current and the export still
        // installed.
        auto* graph = new plintar::PGraph;
        graph->SetType(7);
        graph->SetCloseType(1);
        graph->SetTimeUnit(3, 5);
        graph->SetID("ABC", "ABC", 0);
        GraphData request;
        request.SetGraph(graph);
        request.SetExport(1);
        ASSERT_EQ(request.OnData("1,2024-03-01 09:30,10,11,9,10.5,1000"), 1);
        ASSERT_EQ(request.OnData("2,2024-03-01 09:35,10.5,12,10,11.5,2000"), 1);
        // Time moves only when the test advances it, so the export happens here without real
        // waiting. Two rows of data make two bars under interval 5, the second argument of
        // SetTimeUnit, and the name gets the looked-up company name behind its prefix.
        loop.Advance(1000); // the request's export timer
        MSFL_SECURITY_INFO info{};
        EXPECT_EQ(Stored("RealTime", "ABC", 5, &info).size(), 2u);
        EXPECT_EQ(std::string(info.szName), "(ABC05) ABC Company");
        // Without a MetaStock folder nothing is written.
        settings["MS_Path"] = "";
        // The path is empty by now, so this third row is accepted by the request but must not
        // reach the folder: the count below stays at 2.
        ASSERT_EQ(request.OnData("3,2024-03-01 09:40,11.5,12,11,11.8,500"), 1);
        loop.Advance(1000);
        settings["MS_Path"] = root.string();
        EXPECT_EQ(Stored("RealTime", "ABC", 5).size(), 2u);
    }
}

} // namespace
