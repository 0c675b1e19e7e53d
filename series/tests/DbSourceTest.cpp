// Database sources over a SQLite file through the real driver: the two-query passes with the
// high-water mark, the column-map split, NULL values, dates, sub-sources and archives.

#include "series/DbSource.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SourceTestSupport.h"
#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"
#include "recordsets/database/DllMan.h"
#include "recordsets/database/XDb.h"
#include "recordsets/database/XRset.h"

using platform::OleDate;
using plintar::DbSource;
using plintar::DbSourceAll;
using plintar_test::ManualClock;
using plintar_test::SourceRecorder;

namespace {
constexpr int kAccess = 0x22000;

// An empty SQLite file in a fresh folder (also the data root), opened through the real driver.
struct Database {
    Database() {
        std::string pattern = (std::filesystem::temp_directory_path() / "dbsrcXXXXXX").string();
        folder = mkdtemp(pattern.data());
        platform::PathMap::SetRoot(folder);
        const std::filesystem::path file = folder / "ticks.db";
        std::ofstream(file, std::ios::binary).flush(); // SQLite takes an empty file as empty
        std::string error;
        EXPECT_EQ(man.LoadDll("Sorbix.dll", error), 1) << error;
        db = man.GetDB(file.string(), "", "", kAccess);
        EXPECT_NE(db, nullptr);
    }
    ~Database() {
        db.reset();
        std::filesystem::remove_all(folder);
    }
    void Exec(const std::string& sql) {
        ASSERT_NE(db, nullptr);
        ASSERT_EQ(db->Execute(sql), 1) << sql;
    }
    std::filesystem::path folder;
    kelmora::DllMan man;
    std::unique_ptr<kelmora::XDb> db;
};

// Ticks with a sequence, a price, a volume and a stamp.
void FillTicks(Database& d, int from, int to) {
    for (int seq = from; seq <= to; ++seq)
        d.Exec("insert into Ticks values(" + std::to_string(seq) + ", " + std::to_string(10 + seq) +
               ", " + std::to_string(100 * seq) + ", '2024-03-04 10:0" + std::to_string(seq) +
               ":00')");
}

std::vector<std::string> Stamps(const SourceRecorder& rec) {
    std::vector<std::string> out;
    for (const auto& e : rec.events) {
        OleDate d;
        if (e.point)
            out.push_back(e.point->GetTime(d) ? d.Format("%Y-%m-%d %H:%M:%S") : "none");
    }
    return out;
}

// Initial query: Seq, Price, Stamp (3 columns); refresh query: Price, Vol, Stamp, Seq.
const std::string kTwoQueries =
    "select Seq, Price, Stamp from Ticks where Seq <= 3 order by Seq"
    "|select Price, Vol, Stamp, Seq from Ticks where Seq > %d order by Seq";

void MapTwoQueries(DbSource& s) {
    s.MapCol(plintar::ItemSequence, 0);
    s.MapCol(plintar::ItemPrice, 1);
    s.MapCol(plintar::ItemStamp, 2);
    // Counted over both queries' columns: the refresh query's columns start at 3.
    s.MapCol(100 + plintar::ItemSequence, 6);
    s.MapCol(100 + plintar::ItemPrice, 3);
    s.MapCol(100 + plintar::ItemStamp, 5);
    s.MapCol(100 + plintar::ItemVolume, 4); // only in the refresh query
}

} // namespace

TEST(DbSourceFormat, OnlyTheFirstIntegerPlaceholderTakesTheMark) {
    struct Case {
        const char* query;
        const char* text;
    };
    const Case cases[] = {
        {"where Seq > %d", "where Seq > 42"},
        {"where Seq > %ld and x < %d", "where Seq > 42 and x < %d"},
        {"where a > %i", "where a > 42"},
        {"where a > %u", "where a > 42"},
        {"where Name like 'AB%' and Seq > %d", "where Name like 'AB%' and Seq > 42"},
        {"where Rate = 5%% and Seq > %d", "where Rate = 5% and Seq > 42"},
        {"select '%s', '%n', %x > %d", "select '%s', '%n', %x > 42"},
        {"ends with %", "ends with %"},
        {"no placeholder", "no placeholder"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DbSource::FormatRefresh(c.query, 42), c.text) << c.query;
}

TEST(DbSourceColumns, TheFirstPassSplitsTheMapIntoInitialAndRefreshColumns) {
    Database d;
    d.Exec("create table T(A integer, B integer, C integer, D integer, E integer, F integer)");
    DbSource s;
    s.MapCol(0, 0);
    s.MapCol(1, 2);
    s.MapCol(101, 5);
    s.SetSendRate(-1);
    std::string query = "select A, B, C from T|select D, E, F from T";
    ASSERT_EQ(s.Fetch(d.db.get(), &query, 0), 1);
    // n is 3: item 1's refresh column is 5 - 3 = 2; item 0 has none (its bits 4..8 are 0).
    EXPECT_EQ(s.GetColumn(0), 0);
    EXPECT_EQ(s.GetColumn(1), 2);
    EXPECT_EQ(s.GetLastQuery(), "select A, B, C from T");
    EXPECT_EQ(s.RunOnce(), 1);
    EXPECT_EQ(s.GetLastQuery(), "select D, E, F from T");
    EXPECT_EQ(s.GetColumn(0), -1);
    EXPECT_EQ(s.GetColumn(1), 2);
    EXPECT_EQ(s.GetColumn(2), -1);
}

TEST(DbSourcePasses, InitialQueryThenRefreshFromZeroThenFromTheHighWaterMark) {
    ManualClock clock;
    Database d;
    d.Exec("create table Ticks(Seq integer, Price double, Vol integer, Stamp datetime)");
    FillTicks(d, 1, 5);
    DbSource s;
    MapTwoQueries(s);
    s.SetSendRate(-1);
    SourceRecorder rec(s);
    std::string query = kTwoQueries;
    ASSERT_EQ(s.Fetch(d.db.get(), &query, 15000), 1);

    // Pass 1: the initial query and its columns; the volume has no column there.
    EXPECT_EQ(s.GetLastQuery(), "select Seq, Price, Stamp from Ticks where Seq <= 3 order by Seq");
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{11, 12, 13}));
    EXPECT_TRUE(rec.Values(plintar::ItemVolume).empty());
    EXPECT_EQ(Stamps(rec), (std::vector<std::string>{"2024-03-04 10:01:00", "2024-03-04 10:02:00",
                                                     "2024-03-04 10:03:00"}));
    EXPECT_EQ(s.GetHighWaterMark(), 3);
    EXPECT_TRUE(s.HasRefreshTimer());
    EXPECT_NE(s.GetRecordSet(), nullptr); // kept while refreshing
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);

    // Pass 2: the refresh query from sequence 0 with the refresh columns.
    rec.events.clear();
    clock.Step(15000, 1);
    EXPECT_EQ(s.GetPassCount(), 2);
    EXPECT_EQ(s.GetLastQuery(),
              "select Price, Vol, Stamp, Seq from Ticks where Seq > 0 order by Seq");
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{11, 12, 13, 14, 15}));
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200, 300, 400, 500}));
    EXPECT_EQ(Stamps(rec).back(), "2024-03-04 10:05:00");
    EXPECT_EQ(s.GetHighWaterMark(), 5);

    // Pass 3: only the rows above the mark.
    FillTicks(d, 6, 7);
    rec.events.clear();
    clock.Step(15000, 1);
    EXPECT_EQ(s.GetLastQuery(),
              "select Price, Vol, Stamp, Seq from Ticks where Seq > 5 order by Seq");
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{16, 17}));
    EXPECT_EQ(s.GetHighWaterMark(), 7);

    // Nothing new: a pass without rows.
    rec.events.clear();
    clock.Step(15000, 1);
    EXPECT_EQ(s.GetPassCount(), 4);
    EXPECT_TRUE(rec.events.empty());
}

TEST(DbSourcePasses, WithoutARefreshRateTheRefreshQueryRunsUnformatted) {
    Database d;
    d.Exec("create table Ticks(Seq integer, Price double, Note varchar(10))");
    d.Exec("insert into Ticks values(1, 5, '%d'), (2, 6, '0'), (3, 7, 'x')");
    std::string query = "select Price from Ticks where Seq = 1"
                        "|select Price from Ticks where Note <> '%d' order by Seq";
    struct Case {
        int refresh;
        const char* text; // what pass 2 runs
        std::vector<double> prices;
    };
    // Only a refresh rate of 0 leaves the placeholder alone; the mark is 0 in pass 2.
    const Case cases[] = {
        {0, "select Price from Ticks where Note <> '%d' order by Seq", {5, 6, 7}},
        {-1, "select Price from Ticks where Note <> '0' order by Seq", {5, 5, 7}},
        {15000, "select Price from Ticks where Note <> '0' order by Seq", {5, 5, 7}},
    };
    ManualClock clock;
    for (const Case& c : cases) {
        DbSource s;
        s.MapCol(plintar::ItemPrice, 0);
        s.MapCol(100 + plintar::ItemPrice, 1);
        s.SetSendRate(-1);
        SourceRecorder rec(s);
        ASSERT_EQ(s.Fetch(d.db.get(), &query, c.refresh), 1);
        // Released at the end of the pass unless a refresh interval keeps it.
        EXPECT_EQ(s.GetRecordSet() != nullptr, c.refresh > 0) << c.refresh;
        EXPECT_EQ(s.HasRefreshTimer(), c.refresh > 0) << c.refresh;
        ASSERT_EQ(s.RunOnce(), 1);
        EXPECT_EQ(s.GetLastQuery(), c.text);
        EXPECT_EQ(rec.Values(plintar::ItemPrice), c.prices) << c.refresh;
    }
}

TEST(DbSourcePasses, ASingleQueryRunsEveryPassWithTheSameColumns) {
    ManualClock clock;
    Database d;
    d.Exec("create table Ticks(Seq integer, Price double, Vol integer, Stamp datetime)");
    FillTicks(d, 1, 2);
    DbSource s;
    s.MapCol(plintar::ItemPrice, 1);
    s.MapCol(101, 7); // ignored without a refresh query: the entry names no column
    s.MapCol(plintar::ItemVolume, 2);
    s.SetSendRate(-1);
    s.SetRefreshRate(1000); // set before Fetch: kept
    SourceRecorder rec(s);
    std::string query = "select Seq, Price, Vol from Ticks order by Seq";
    ASSERT_EQ(s.Fetch(d.db.get(), &query, 15000), 1);
    EXPECT_EQ(s.GetRefreshRate(), 1000);
    clock.Step(1000, 2);
    EXPECT_EQ(s.GetPassCount(), 3);
    EXPECT_EQ(s.GetLastQuery(), query);
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200, 100, 200, 100, 200}));
    EXPECT_TRUE(rec.Values(plintar::ItemPrice).empty());
}

TEST(DbSourceValues, NullValuesAreAbsentAndDatesComeInTheDriversForms) {
    Database d;
    d.Exec("create table Ticks(Seq integer, Price double, Vol integer, Stamp datetime,"
           " Clock varchar(20))");
    d.Exec("insert into Ticks values(1, 10, 100, '2024-03-04 10:00:00', '08:55:00')");
    d.Exec("insert into Ticks values(2, null, 200, null, '')");
    d.Exec("insert into Ticks values(3, 0, null, '2024-03-05', 'soon')");
    struct Case {
        int stampColumn;
        std::vector<std::string> stamps;
    };
    const Case cases[] = {
        {3, {"2024-03-04 10:00:00", "none", "2024-03-05 00:00:00"}},
        {4, {"1899-12-30 08:55:00", "none", "none"}},
    };
    for (const Case& c : cases) {
        DbSource s;
        s.MapCol(plintar::ItemPrice, 1);
        s.MapCol(plintar::ItemVolume, 2);
        s.MapCol(plintar::ItemStamp, c.stampColumn);
        s.SetSendRate(-1);
        SourceRecorder rec(s);
        std::string query = "select Seq, Price, Vol, Stamp, Clock from Ticks order by Seq";
        ASSERT_EQ(s.Fetch(d.db.get(), &query, -1), 1);
        ASSERT_EQ(rec.events.size(), 3u);
        // A NULL price is no tick at 0; a real 0 is a price.
        EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 0}));
        EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200}));
        EXPECT_EQ(Stamps(rec), c.stamps);
    }
}

TEST(DbSourceFetch, RefusalsAndFailedQueries) {
    ManualClock clock;
    Database d;
    d.Exec("create table Ticks(Seq integer, Price double)");
    DbSource s;
    s.MapCol(plintar::ItemPrice, 1);
    s.SetSendRate(-1);
    SourceRecorder rec(s);
    std::string bad = "select Nothing from Nowhere";
    EXPECT_EQ(s.Fetch(nullptr, &bad, 15000), 0); // no database, nothing opened by name
    EXPECT_EQ(s.Fetch(d.db.get(), &bad, 15000), 0);
    EXPECT_EQ(s.GetRecordSet(), nullptr);
    EXPECT_FALSE(s.HasRefreshTimer());
    clock.Step(15000, 2);
    EXPECT_TRUE(rec.events.empty());
    std::string good = "select Seq, Price from Ticks";
    EXPECT_EQ(s.Fetch(d.db.get(), &good, 15000), 0); // already bound
    EXPECT_EQ(s.GetQuery(), bad);
}

TEST(DbSourceSubSources, AllRowsAreRoutedToTheSubSourceOfTheirId) {
    Database d;
    d.Exec("create table Quotes(Seq integer, Sid integer, Price double)");
    d.Exec("insert into Quotes values(1, 1, 10), (2, 2, 20), (3, 1, null), (4, 3, 40),"
           " (5, 2, 21), (6, 2, null)");
    DbSourceAll all;
    all.MapCol(plintar::ItemId, 1);
    all.MapCol(plintar::ItemPrice, 2);
    all.MapCol(plintar::ItemSequence, 0);
    all.SetSendRate(-1);
    DbSource one, two, loose;
    one.SetCriteria("Sid=1");
    two.SetCriteria("Sid=2");
    loose.SetCriteria("=2"); // '=' first: chained, never registered
    all.AddSource(&one);
    all.AddSource(&two);
    all.AddSource(&loose);
    all.AddSource(&two); // already chained
    all.AddSource(&all);
    DbSource other;
    other.AddSource(&two); // in another chain: refused
    EXPECT_EQ(other.FindSubSource("2"), nullptr);
    all.SetMaps();
    EXPECT_EQ(two.GetColumn(plintar::ItemPrice), 2);
    EXPECT_EQ(all.FindSubSource("2"), &two);
    SourceRecorder recAll(all), recOne(one), recTwo(two), recLoose(loose);
    std::string query = "select Seq, Sid, Price from Quotes order by Seq";
    ManualClock clock;
    ASSERT_EQ(all.Fetch(d.db.get(), &query, 15000), 1);
    EXPECT_TRUE(recAll.events.empty()); // the source itself notifies nothing
    EXPECT_EQ(recOne.Count(kelmora::WatchUpdate), 2);
    EXPECT_EQ(recOne.Values(plintar::ItemPrice), (std::vector<double>{10})); // NULL left out
    EXPECT_EQ(recTwo.Values(plintar::ItemPrice), (std::vector<double>{20, 21}));
    EXPECT_TRUE(recLoose.events.empty());
    EXPECT_EQ(all.GetHighWaterMark(), 6);
    EXPECT_TRUE(all.HasRefreshTimer());
    ASSERT_NE(all.GetRecordSet(), nullptr); // stays open

    // A full pass of one sub-source over the record set by its criteria, then event 64.
    struct PassEnd {
        int seen = 0;
        void* sender = nullptr;
        static int Callback(long, unsigned long event, void* context, void* sender, void*, void*) {
            auto* self = static_cast<PassEnd*>(context);
            if (event == kelmora::WatchPassEnd) {
                ++self->seen;
                self->sender = sender;
            }
            return 0;
        }
    } end;
    kelmora::WatchList list;
    list.Add(two.GetWatcher().Add(64, &PassEnd::Callback, &end));
    recTwo.events.clear();
    // Each row's record starts empty: the NULL price after 21 is not 21 again.
    EXPECT_EQ(two.UseSource(all.GetRecordSet(), 0), 3);
    EXPECT_EQ(recTwo.Count(kelmora::WatchUpdate), 3);
    EXPECT_EQ(recTwo.Values(plintar::ItemPrice), (std::vector<double>{20, 21}));
    EXPECT_EQ(end.seen, 1);
    EXPECT_EQ(end.sender, &two);
    DbSource none;
    none.SetCriteria("Sid=9");
    none.MapCol(plintar::ItemPrice, 2);
    EXPECT_EQ(none.UseSource(all.GetRecordSet(), 0), 0);

    // A sub-source that is deleted leaves the chain and its registration.
    auto three = std::make_unique<DbSource>();
    three->SetCriteria("Sid=3");
    all.AddSource(three.get());
    EXPECT_EQ(all.FindSubSource("3"), three.get());
    three.reset();
    EXPECT_EQ(all.FindSubSource("3"), nullptr);

    // Unlinked sub-sources are no longer routed to, and a second DelSource finds nothing.
    EXPECT_EQ(all.DelSource(&two), 1);
    EXPECT_EQ(all.DelSource(&two), 0);
    EXPECT_EQ(all.FindSubSource("2"), nullptr);
    recOne.events.clear();
    recTwo.events.clear();
    clock.Step(15000, 1);
    EXPECT_EQ(recOne.Count(kelmora::WatchUpdate), 2);
    EXPECT_TRUE(recTwo.events.empty());
}

TEST(DbSourceArchive, StoresTheQueryAndTheColumnMapAfterTheSourceArchive) {
    DbSource s;
    s.SetSendRate(-1);
    s.SetQuery("q|r");
    s.MapCol(1, 2);
    s.MapCol(101, 5);
    std::vector<std::uint8_t> expected = {
        2,    0,    0,    0,    // kind 2
        0xFF, 0xFF, 0xFF, 0xFF, // send rate -1
        0,    0,    0,    0,    // id
        0,                      // empty name
        0,    0,    0,    0,    // refresh rate
        3,    'q',  '|',  'r',  // the query text
    };
    for (int i = 0; i < 12; ++i) {
        const std::uint8_t low = i == 1 ? 0x52 : 0xFF; // item 1: column 2, second column 5
        const std::uint8_t high = i == 1 ? 0 : 0xFF;
        expected.insert(expected.end(), {low, high, high, high});
    }
    EXPECT_EQ(plintar_test::Written(s), expected);

    platform::Archive tagged;
    DbSourceAll all;
    all.SetQuery("select 1");
    tagged.WriteObject(&all);
    platform::Archive in(tagged.Buffer());
    std::unique_ptr<DbSource> back = in.ReadOwnedObjectAs<DbSource>();
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetRuntimeClass()->name, "DbSourceAll");
    EXPECT_EQ(back->GetQuery(), "select 1");
    EXPECT_EQ(back->GetKind(), 2);
    // Loaded sources stay idle until a database is handed to Fetch.
    EXPECT_EQ(back->GetBound(), nullptr);
}
