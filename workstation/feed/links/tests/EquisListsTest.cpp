/*
 * Checks the lists of daily symbols and intraday rows, the binary file that stores both, and the
 * timed exports that turn received bars into security files. In the list tests the symbol map is
 * the state and Fill builds rows from it; refreshes, drops, interval choices and deletions must
 * keep the two in step. The file tests compare bytes with a hand-built layout and feed in damaged
 * input. The export tests capture a request line, route a reply back by its id, move a manual
 * clock and then read the folder.
 */
#include "workstation/feed/links/EquisLists.h"
#include "workstation/feed/links/EquisExports.h"
#include "workstation/feed/links/MetaStockWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/ResourceIds.h"

namespace {

namespace fs = std::filesystem;
using namespace olbem;

EquisNames Names(const std::string& s) {
    return {s + " Co", "\u0634" + s};
}

std::vector<std::string> Symbols(const auto& list) {
    std::vector<std::string> out;
    for (const auto& row : list.Rows())
        out.push_back(row.symbol);
    return out;
}

TEST(EquisLists, AQuotaOfTenKeepsTenDailySymbolsAndFiveIntradayRowsFromTheBottom) {
    // The second callback gives the last date already held for a symbol, and FirstRefresh returns
    // it paired with that symbol. D05 alone has one here.
    EquisDailyList daily(Names, [](const std::string& s) { return s == "D05" ? 20240301 : 0; });
    for (int i = 0; i < 12; ++i)
        daily.Symbols()[(i < 10 ? "D0" : "D") + std::to_string(i)] = 0;
    daily.Fill();
    ASSERT_EQ(daily.Rows().size(), 12u);
    // Twelve rows against a quota of ten lose two from the top, D00 and D01, and their map entries
    // go too. Counting from D02, index 3 of the exports is D05.
    auto exports = daily.FirstRefresh(10);
    ASSERT_EQ(daily.Rows().size(), 10u);
    EXPECT_EQ(daily.Rows().front().symbol, "D02") << "removed from the top";
    EXPECT_EQ(daily.Symbols().count("D00"), 0u);
    ASSERT_EQ(exports.size(), 10u);
    EXPECT_EQ(exports[3], std::make_pair(std::string("D05"), 20240301));
    EXPECT_EQ(exports[0].second, 0) << "no security yet: requested from date 0";
    EXPECT_TRUE(daily.FirstRefresh(1).empty()) << "only the first refresh";
    EXPECT_EQ(daily.Rows().size(), 10u);

    EquisRealTimeList rt(Names);
    rt.Symbols() = {
        {"A", kMin1 | kHour1}, {"B", kMin5}, {"C", kMin1 | kMin2 | kMin10}, {"D", kUnassigned}};
    rt.Fill();
    ASSERT_EQ(rt.Rows().size(), 7u);
    EXPECT_TRUE(rt.FirstRefresh(10));
    // Intraday gets half the quota, 10 / 2 = 5, counted in rows and not in symbols, so two of the
    // seven rows go.
    EXPECT_EQ(rt.Maximum(), 5);
    EXPECT_EQ(Symbols(rt), (std::vector<std::string>{"B", "C", "C", "C", "D"}));
    EXPECT_EQ(rt.Symbols().count("A"), 0u) << "both rows of A went, and so did A";
    EXPECT_FALSE(rt.FirstRefresh(2));
}

TEST(EquisLists, NoQuotaKeepsTheDefaultMaximums) {
    EquisDailyList daily(Names, nullptr);
    EquisRealTimeList rt(Names);
    daily.FirstRefresh(-1);
    rt.FirstRefresh(-1);
    EXPECT_EQ(daily.Maximum(), 40);
    EXPECT_EQ(rt.Maximum(), 20);
}

TEST(EquisLists, DropsAddNewSymbolsUntilTheListIsFull) {
    EquisDailyList daily(Names, nullptr);
    daily.FirstRefresh(3);
    EXPECT_FALSE(daily.CanDrop(false)) << "only over the list";
    EXPECT_TRUE(daily.CanDrop(true));
    // Blanks are removed even inside a symbol, so "Q R" becomes QR; the empty entry and the second
    // ABC are skipped. The result lists only what was added, three symbols, which brings the list
    // to its limit.
    EXPECT_EQ(daily.Drop(" ABC , XYZ,ABC,,Q R"), (std::vector<std::string>{"ABC", "XYZ", "QR"}));
    EXPECT_FALSE(daily.CanDrop(true));
    EXPECT_TRUE(daily.Drop("MORE").empty());
    EXPECT_EQ(daily.Rows()[0].name, "ABC Co");

    EquisRealTimeList rt(Names);
    EXPECT_EQ(rt.Drop("ABC"), std::vector<std::string>{"ABC"});
    EXPECT_TRUE(rt.Drop("ABC").empty()) << "one unassigned row per symbol";
    ASSERT_EQ(rt.Rows().size(), 1u);
    // Choosing an interval turns the unassigned row into that interval: the mask loses kUnassigned
    // and gains kMin5. That frees the symbol for another unassigned row.
    ASSERT_TRUE(rt.ChooseInterval(0, res::ID_MAIN_GRAPHS_5MIN)); // 5 Min
    EXPECT_EQ(rt.Symbols().at("ABC"), kMin5);
    EXPECT_EQ(rt.Drop("ABC"), std::vector<std::string>{"ABC"}) << "room for another interval";
    EXPECT_EQ(rt.Symbols().at("ABC"), kMin5 | kUnassigned);
    // A symbol with all five intervals takes no further row.
    rt.Symbols()["FULL"] = kAllIntervals;
    EXPECT_TRUE(rt.Drop("FULL").empty());
}

TEST(EquisLists, TakenIntervalsAreGreyedAndCannotBeChosenAgain) {
    EquisRealTimeList rt(Names);
    rt.Symbols()["ABC"] = kMin1 | kHour1 | kUnassigned;
    rt.Fill();
    int unassigned = -1;
    for (std::size_t i = 0; i < rt.Rows().size(); ++i)
        if (rt.Rows()[i].bit == kUnassigned)
            unassigned = int(i);
    ASSERT_GE(unassigned, 0);
    EXPECT_EQ(rt.TakenIntervals(unassigned), kMin1 | kHour1);
    EXPECT_FALSE(rt.ChooseInterval(unassigned, res::ID_MAIN_GRAPHS_1MIN)) << "1 Min is taken";
    EXPECT_FALSE(rt.ChooseInterval(unassigned, res::ID_MAIN_DUPLICATE_COPYALL))
        << "not an interval command";
    EXPECT_FALSE(rt.ChooseInterval(99, res::ID_MAIN_GRAPHS_2MIN));
    EXPECT_TRUE(rt.ChooseInterval(unassigned, res::ID_MAIN_GRAPHS_10MIN));
    // The refused calls left the mask alone; the accepted one swapped kUnassigned for kMin10, and
    // the row kept its index, so the same number still finds it below.
    EXPECT_EQ(rt.Symbols().at("ABC"), kMin1 | kMin10 | kHour1);
    EXPECT_EQ(IntervalText(rt.Rows()[std::size_t(unassigned)].bit), "10 Min.");
}

TEST(EquisLists, TheTypeColumnSortsMinutesThenTheHour) {
    EquisRealTimeList rt(Names);
    rt.Symbols() = {{"Z", kHour1 | kMin10}, {"A", kMin5 | kMin2}, {"M", kMin1}};
    rt.Fill();
    // The order must come from the length of the interval, not from its text: as text, "1 Hour"
    // would come before "1 Min." and "10 Min." before "2 Min.".
    rt.Sort(1);
    std::vector<std::string> types;
    for (const auto& row : rt.Rows())
        types.push_back(IntervalText(row.bit));
    EXPECT_EQ(types, (std::vector<std::string>{"1 Min.", "2 Min.", "5 Min.", "10 Min.", "1 Hour"}));
    rt.Sort(0);
    EXPECT_EQ(Symbols(rt), (std::vector<std::string>{"A", "A", "M", "Z", "Z"}));
}

TEST(EquisLists, DeletingRowsTakesTheirIntervalsAndLastlyTheSymbol) {
    EquisRealTimeList rt(Names);
    rt.Symbols() = {{"A", kMin1 | kHour1}, {"B", kMin2}};
    rt.Fill(); // A 1 Min, A 1 Hour, B 2 Min
    rt.DeleteRows({1, 1});
    EXPECT_EQ(rt.Symbols().at("A"), kMin1);
    // Numbers refer to the list as it was before the call: rows 0 and 1 are A and B, although
    // removing row 0 first would move B to 0. Row 7 does not exist and is ignored.
    rt.DeleteRows({0, 1, 7});
    EXPECT_TRUE(rt.Symbols().empty());
    EXPECT_TRUE(rt.Rows().empty());

    EquisDailyList daily(Names, nullptr);
    daily.Drop("A,B,C");
    daily.DeleteRows({2, 0});
    EXPECT_EQ(Symbols(daily), std::vector<std::string>{"B"});
    EXPECT_EQ(daily.Symbols().size(), 1u);
}

TEST(EquisLists, IntervalsAskForTheirUnitsAndCounts) {
    EquisRealTimeList rt(Names);
    rt.Symbols() = {{"ABC", kMin1 | kHour1 | kUnassigned}};
    const auto wanted = rt.Requests();
    ASSERT_EQ(wanted.size(), 2u);
    // The query is two asterisks, the symbol, a bar, then unit and count as digits: unit 3 with
    // count 1 gives 31, unit 4 for the hour gives 41. The unassigned bit asks for nothing.
    EXPECT_EQ(EquisExports::RealTimeQuery(wanted[0].first, wanted[0].second), "**ABC|31");
    EXPECT_EQ(EquisExports::RealTimeQuery(wanted[1].first, wanted[1].second), "**ABC|41");
    const struct {
        int bit, unit, count;
    } table[] = {{kMin1, 3, 1}, {kMin2, 3, 2}, {kMin5, 3, 5}, {kMin10, 3, 10}, {kHour1, 4, 1}};
    for (const auto& c : table)
        EXPECT_EQ(UnitCountOf(c.bit), (UnitCount{c.unit, c.count})) << c.bit;
    EXPECT_EQ(EquisExports::DailyQuery("ABC", 0), "ABC|51:0");
    EXPECT_EQ(EquisExports::DailyQuery("ABC", 20240301), "ABC|51:20240301");
    // Dates are one integer, year * 10000 + month * 100 + day, so 2024-03-01 is 20240301. Zero
    // means no date and maps to empty text in both directions.
    EXPECT_EQ(LastDateText(20240301), "2024-03-01");
    EXPECT_EQ(LastDateOf("2024-03-01"), 20240301);
    EXPECT_EQ(LastDateText(0), "");
    EXPECT_EQ(LastDateOf(""), 0);
}

// --- the alias file ------------------------------------------------------------------

std::string L(std::int32_t v) {
    // Low byte first whatever the machine, so L(4) is the bytes 4, 0, 0, 0 and L(-1) is four bytes
    // of 0xFF.
    return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char((v >> 24) & 0xFF)};
}
std::string S(const std::string& text) { // archive string: 1-byte length, bytes
    return std::string(1, char(text.size())) + text;
}

// Written by hand from the layout in EquisLists.h.
const std::string kAliasFixture =
    L(0) +
    // intraday: sort column 1, one pair, four widths
    L(1) + L(1) + S("ABC") + L(kMin5 | kUnassigned) + L(4) + L(100) + L(60) + L(180) + L(180) +
    // daily: sort column 3, two pairs, four widths
    L(3) + L(2) + S("QQ") + L(0) + S("XY") + L(0) + L(4) + L(100) + L(180) + L(180) + L(120);

std::vector<std::uint8_t> Bytes(const std::string& s) {
    return {s.begin(), s.end()};
}

TEST(EquisAliasFile, WritesTheGoldenBytesAndReadsThemBack) {
    EquisRealTimeList rt(Names);
    EquisDailyList daily(Names, nullptr);
    rt.Symbols()["ABC"] = kMin5 | kUnassigned;
    rt.SetSortColumn(1);
    daily.Symbols() = {{"QQ", 0}, {"XY", 0}};
    daily.SetSortColumn(3);
    // Nothing here sets column widths, so the four written for each list are its defaults. Pairs
    // come out in map order, which is why the fixture has QQ before XY.
    const auto bytes = MsAliasFile::Write(rt, daily);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kAliasFixture);

    EquisRealTimeList rt2(Names);
    EquisDailyList daily2(Names, nullptr);
    ASSERT_TRUE(MsAliasFile::Read(bytes, rt2, daily2));
    EXPECT_EQ(rt2.Symbols(), rt.Symbols());
    EXPECT_EQ(daily2.Symbols(), daily.Symbols());
    EXPECT_EQ(rt2.SortColumn(), 1);
    EXPECT_EQ(daily2.SortColumn(), 3);
}

TEST(EquisAliasFile, ReadingKeepsFortyDailySymbolsAndEveryIntradayPair) {
    // After the lead value each list is a sort column, a pair count, the pairs and a width count.
    // The width count is 0 here, so a file without widths must load as well.
    std::string file = L(0) + L(0) + L(45);
    for (int i = 0; i < 45; ++i)
        file += S("R" + std::to_string(100 + i)) + L(kMin1);
    file += L(0) + L(0) + L(45);
    for (int i = 0; i < 45; ++i)
        file += S("D" + std::to_string(100 + i)) + L(0);
    file += L(0);
    EquisRealTimeList rt(Names);
    EquisDailyList daily(Names, nullptr);
    ASSERT_TRUE(MsAliasFile::Read(Bytes(file), rt, daily));
    EXPECT_EQ(rt.Symbols().size(), 45u);
    // While reading, the limit of 40 applies to the daily list alone. The names run from D100, so
    // the fortieth is D139.
    ASSERT_EQ(daily.Symbols().size(), 40u);
    EXPECT_EQ(daily.Symbols().rbegin()->first, "D139") << "the first forty of the file";
}

TEST(EquisAliasFile, ADamagedFileLeavesBothListsEmpty) {
    const std::string cases[] = {
        kAliasFixture.substr(0, kAliasFixture.size() - 3), // cut inside the last width
        kAliasFixture.substr(0, 9),                        // cut inside the first string
        L(0) + L(0) + L(0x7FFFFFFF),                       // a count far beyond the file
        L(0) + L(0) + L(-1),
        "",
    };
    for (const std::string& bytes : cases) {
        EquisRealTimeList rt(Names);
        EquisDailyList daily(Names, nullptr);
        // Old entries are planted to tell a list cleared by the failed read from one that was not
        // touched. The first case breaks off after all its pairs were readable, and those must not
        // remain either.
        rt.Symbols()["OLD"] = kMin1;
        daily.Symbols()["OLD"] = 0;
        EXPECT_FALSE(MsAliasFile::Read(Bytes(bytes), rt, daily)) << bytes.size();
        EXPECT_TRUE(rt.Symbols().empty());
        EXPECT_TRUE(daily.Symbols().empty());
    }
}

TEST(EquisAliasFile, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path dir = fs::temp_directory_path() / ("alias-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / MsAliasFile::kName;
    EquisRealTimeList rt(Names);
    EquisDailyList daily(Names, nullptr);
    daily.Symbols()["KEEP"] = 0;
    ASSERT_TRUE(MsAliasFile::Save(file, rt, daily));
    const auto saved = fs::file_size(file);
    // The folder refuses new files: the write of the new one fails before any rename.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    daily.Symbols()["MORE"] = 0;
    // Keep the result and restore the permissions before checking anything: the cleanup at the end
    // needs a writable folder.
    const bool wrote = MsAliasFile::Save(file, rt, daily);
    fs::permissions(dir, fs::perms::owner_all);
    // Root is not held back by the permission bits, so its save may succeed; the size check below
    // is then skipped too.
    if (::geteuid() != 0) {
        EXPECT_FALSE(wrote);
    }
    if (!wrote) {
        EXPECT_EQ(fs::file_size(file), saved);
    }
    EquisRealTimeList rt2(Names);
    EquisDailyList daily2(Names, nullptr);
    EXPECT_TRUE(MsAliasFile::Load(file, rt2, daily2));
    EXPECT_EQ(daily2.Symbols().count("KEEP"), 1u);
    EXPECT_FALSE(MsAliasFile::Load(dir / "missing", rt2, daily2));
    EXPECT_TRUE(daily2.Symbols().empty());
    fs::remove_all(dir);
}

// --- the exports ---------------------------------------------------------------------

struct ExportsFixture : ::testing::Test {
    platform::ManualLoop loop;
    fs::path root = fs::temp_directory_path() / ("equis-" + std::to_string(::getpid()));
    std::vector<std::string> sent;
    std::shared_ptr<MetaStockWriter> writer = std::make_shared<MetaStockWriter>();
    std::unique_ptr<EquisExports> exports;

    void SetUp() override {
        fs::remove_all(root);
        fs::create_directories(root);
        platform::EventLoop::SetCurrent(&loop);
        EquisExports::Setup setup;
        setup.loop = &loop;
        setup.writer = writer;
        setup.send = [this](const std::string& line) { sent.push_back(line); };
        setup.dailyFolder = [this] { return std::make_pair(root.string(), std::string("Daily")); };
        exports = std::make_unique<EquisExports>(setup);
    }
    void TearDown() override {
        // The exports go first, while the loop they point to is still current. Sinks are counted
        // across the process, so leftovers would upset the CountSinks checks of the next test.
        exports.reset();
        DeleteAllSinks();
        platform::EventLoop::SetCurrent(nullptr);
        fs::remove_all(root);
    }
    // A reply row to the request of a sent line ("Graph?<id>|...").
    void Reply(const std::string& line, const std::string& row) {
        // "Graph?" is six characters long: in "Graph?17|ABC" the bar is at 8, so the two
        // characters from 6 on give the id 17.
        const std::string id = line.substr(6, line.find('|') - 6);
        ASSERT_EQ(Sink::RouteReply(id + "|" + row), 1) << line;
    }
    int LastDate(const std::string& symbol) {
        int first = 0;
        return writer->ReadSecurityDates(symbol, root.string(), "Daily", 0, first);
    }
};

TEST_F(ExportsFixture, NewDailyBarsReachTheFolderThreeSecondsAfterTheyArrived) {
    exports->StartDaily("ABC", 0);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("|ABC|51:0"), std::string::npos) << sent[0];
    Reply(sent[0], "1,2024-03-01,10,11,9,10.5,1000");
    Reply(sent[0], "2,2024-03-04,10.5,12,10,11.5,2000");
    // Both bars wait for one write. The clock stops one millisecond short of 3000 and then takes
    // the last step, which pins the delay exactly.
    loop.Advance(2999);
    EXPECT_EQ(LastDate("ABC"), 0) << "not before 3 s";
    loop.Advance(1);
    EXPECT_EQ(LastDate("ABC"), 20240304);
    auto changed = exports->TakeChanged();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], std::make_pair(std::string("ABC"), 20240304));
    EXPECT_TRUE(exports->TakeChanged().empty());
    // A later bar arms a new write from its own index.
    Reply(sent[0], "3,2024-03-05,11.5,12,11,11.8,500");
    loop.Advance(3000);
    EXPECT_EQ(LastDate("ABC"), 20240305);
    EXPECT_EQ(loop.LiveTimers(), 0u);
}

TEST_F(ExportsFixture, BarsUpToTheLastExportedDateArmNoWrite) {
    // The bar below has the very date given here as last exported, so it counts as already stored;
    // a later date is needed to arm the timer.
    exports->StartDaily("ABC", 20240304);
    Reply(sent[0], "1,2024-03-04,10,11,9,10.5,1000");
    loop.Advance(3000);
    EXPECT_EQ(LastDate("ABC"), 0);
    EXPECT_TRUE(exports->TakeChanged().empty());
    // A restart drops the old record: its request ends.
    exports->StartDaily("ABC", 0);
    EXPECT_EQ(exports->DailyCount(), 1u);
    EXPECT_EQ(CountSinks(), 1);
}

TEST_F(ExportsFixture, IntradayRequestsFollowTheChosenIntervals) {
    // The list passed is the whole wanted state: missing requests are started, surplus ones ended
    // and matching ones left running. An empty list therefore ends them all.
    exports->EnsureRealTime({{"ABC", {3, 1}}, {"ABC", {4, 1}}});
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(sent[0].find("|**ABC|31"), std::string::npos) << sent[0];
    EXPECT_NE(sent[1].find("|**ABC|41"), std::string::npos) << sent[1];
    exports->EnsureRealTime({{"ABC", {4, 1}}});
    EXPECT_EQ(sent.size(), 2u) << "a kept request is not sent again";
    EXPECT_FALSE(exports->HasRealTime("ABC", {3, 1}));
    EXPECT_TRUE(exports->HasRealTime("ABC", {4, 1}));
    exports->EnsureRealTime({});
    EXPECT_EQ(exports->RealTimeCount(), 0u);
    EXPECT_EQ(CountSinks(), 0);
}

} // namespace
