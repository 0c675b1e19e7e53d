// File sources: reading lines, splitting fields, the date-ordered line index, pacing on the
// manual clock, clean-up and refresh, memory files, and feeding a price series.

#include "series/FileSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "SourceTestSupport.h"
#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "recordsets/database/DbLog.h"
#include "series/ExcelSource.h"
#include "series/GFunc.h"
#include "series/PGraph.h"
#include "series/PObj.h"

using platform::OleDate;
using plintar::DataPoint;
using plintar::ExcelSource;
using plintar::FileSource;
using plintar::MemorySourceFile;
using plintar_test::ManualClock;
using plintar_test::SourceRecorder;

namespace {

// A fresh folder for the test's files, removed with its contents.
struct TempFolder {
    // mkdtemp replaces the six X characters inside the buffer it is given, so the pattern is a
    // non-const string, and path takes the finished name.
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "filesrcXXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    // The unnamed stream is closed at the end of its statement, so the bytes are on disk before
    // the name is returned. Binary mode keeps "\r\n" exactly as the test wrote it.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = path / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }
    std::filesystem::path path;
};

// A count above the number of fields in the line is allowed: the surplus entries come back as
// empty strings.
std::vector<std::string> Fields(FileSource& s, int count) {
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(s.GetField(i));
    return out;
}

// A source with price in field 1, volume in field 2, the date in field 0.
std::unique_ptr<FileSource> PriceSource(int sendRate) {
    auto s = std::make_unique<FileSource>();
    s->MapCol(plintar::ItemStamp, 0);
    s->MapCol(plintar::ItemPrice, 1);
    s->MapCol(plintar::ItemVolume, 2);
    // The rate picks how records leave: -1 sends them all inside Fetch, a positive rate sends one
    // per timer step, and 0 sends none.
    s->SetSendRate(sendRate);
    return s;
}

// "none" stands for a point without a time, so that a missing date cannot be mistaken for a real
// one.
std::string Stamp(const DataPoint& p) {
    OleDate d;
    return p.GetTime(d) ? d.Format("%Y-%m-%d %H:%M:%S") : "none";
}

} // namespace

// The lines are read back through the fields, so none of the texts holds a comma or a tab: joining
// the twelve fields then gives the whole line again. None holds a date either, which leaves the
// date-ordered index in file order.
TEST(FileSourceLines, ReadsWholeLinesAndDropsCarriageReturns) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(100000, 'x');
    const Case cases[] = {
        {"crlf and a last line without feed", "a\r\nb\nc", {"a", "b", "c"}},
        {"an empty line is a line", "a\n\nb\n", {"a", "", "b"}},
        {"a lone carriage return at the end reads as nothing", "a\n\r", {"a"}},
        {"an empty file", "", {}},
        {"a long line stays whole", longLine + "\nend", {longLine, "end"}},
        {"carriage returns inside a line go", "a\rb\r\r\n", {"ab"}},
    };
    for (const Case& c : cases) {
        // Send rate 0: prepared and bound, nothing sent; the first line is the header.
        ExcelSource again;
        ASSERT_EQ(again.Fetch(new MemorySourceFile("header\n" + c.bytes), nullptr, 0), 1);
        EXPECT_EQ(again.GetLineCount(), static_cast<int>(c.lines.size())) << c.name;
        std::vector<std::string> read;
        // The first record is already current after Fetch, so its fields are read before MoveNext
        // is called.
        for (int i = 0; i < again.GetLineCount(); ++i) {
            std::string joined;
            for (int f = 0; f < 12; ++f)
                joined += again.GetField(f);
            read.push_back(joined);
            again.MoveNext();
        }
        EXPECT_EQ(read, c.lines) << c.name;
    }
}

// A comma ends a field even when the field is empty, while a run of tabs counts as one delimiter
// and a tab beside a comma adds nothing. In "a\t,\t,c" the tabs vanish into the two commas, which
// leaves "a", "" and "c". A comma at the end of the line opens no further field, so "a,b," counts
// 2.
TEST(FileSourceSplitting, CommasKeepColumnsAndTabRunsCollapse) {
    struct Case {
        std::string line;
        int count;
        std::vector<std::string> fields; // the first fields.size() entries
    };
    const Case cases[] = {
        {"a,,c", 3, {"a", "", "c", ""}},
        {"a\t\tb", 2, {"a", "b", ""}},
        {"a,\tb", 2, {"a", "b", ""}},
        {"a\t,\t,c", 3, {"a", "", "c"}},
        {"a,b,", 2, {"a", "b", ""}},
        {",b", 2, {"", "b", ""}},
        {"a b,c d", 2, {"a b", "c d", ""}}, // blanks are no delimiters
        {"", 0, {"", ""}},
        {"1,2,3,4,5,6,7,8,9,10,11,12,13,14", 14, {"1", "2", "11", "12"}},
    };
    for (const Case& c : cases) {
        FileSource s;
        s.Split("x,x,x,x,x,x,x,x,x,x,x,x"); // a longer previous line leaves nothing behind
        // Split returns the number of fields in the line, not the number stored: the last case
        // answers 14 although only twelve can be read back.
        EXPECT_EQ(s.Split(c.line), c.count) << c.line;
        // Several cases list an entry beyond their count, and there an "x" left over from the
        // first Split would show up.
        std::vector<std::string> got = Fields(s, static_cast<int>(c.fields.size()));
        // For the line of 14 fields the two ends of the stored range are compared, indexes 0, 1,
        // 10 and 11, in place of the first four.
        if (c.count > 12)
            got = {s.GetField(0), s.GetField(1), s.GetField(10), s.GetField(11)};
        EXPECT_EQ(got, c.fields) << c.line;
    }
}

TEST(FileSourceValues, UnreadableFieldsAreAbsent) {
    struct Case {
        std::string line;
        bool hasPrice;
        double price;
        std::string stamp;
    };
    // Slashed dates are read day first, so 04/03/2024 is 4 March. In the date number, day 45355
    // counted from 1899-12-30 is 2024-03-04, and the fraction .5 is noon. The price and the date
    // are judged separately: a bad date leaves the price readable, and the other way round.
    const Case cases[] = {
        {"2024-03-04 10:30:00,12.5", true, 12.5, "2024-03-04 10:30:00"},
        {"04/03/2024,  7abc", true, 7, "2024-03-04 00:00:00"}, // a leading number is read
        {"45355.5,", false, 0, "2024-03-04 12:00:00"},         // an OLE date number
        {"yesterday,abc", false, 0, "none"},
        {",", false, 0, "none"},
        {"2024-02-30,1", true, 1, "none"}, // no such day
    };
    for (const Case& c : cases) {
        FileSource s;
        s.MapCol(plintar::ItemStamp, 0);
        s.MapCol(plintar::ItemPrice, 1);
        s.Split(c.line);
        double v = -9;
        EXPECT_EQ(s.GetDataItem(plintar::ItemPrice, v, nullptr), c.hasPrice ? 1 : 0) << c.line;
        // The value is compared only when the call answered 1, since an absent field promises
        // nothing about v.
        if (c.hasPrice) {
            EXPECT_EQ(v, c.price) << c.line;
        }
        OleDate d;
        const int got = s.GetDataItem(plintar::ItemStamp, d);
        EXPECT_EQ(got ? d.Format("%Y-%m-%d %H:%M:%S") : "none", c.stamp) << c.line;
    }
}

TEST(FileSourceValues, ColumnsOutsideTheFieldsReadAsAbsent) {
    FileSource s;
    // Twelve fields are kept, with indexes 0 to 11, so column 12 is the first one past the end
    // even though the line below has a thirteenth field.
    s.MapCol(plintar::ItemPrice, 12);
    s.MapCol(plintar::ItemVolume, -3);
    s.MapCol(plintar::ItemOpen, 0);
    s.MapCol(102, 4); // bits 4..8 make the entry 0x40: no such field
    // The second column is shifted up by four bits: 4 becomes 4 * 16 = 64, and the whole entry is
    // then taken as the column number.
    s.MapCol(103, 1); // an unmapped item with a second column: a negative entry
    s.Split("1,2,3,4,5,6,7,8,9,10,11,12,13");
    double v = 0;
    // The loop also asks for item numbers such as -1 that were never mapped. They too must answer
    // 0, so an item number has to be checked before it is used as an index.
    for (int item : {1, 0, 2, 3, 4, 11, 12, -1})
        EXPECT_EQ(s.GetDataItem(item, v, nullptr), 0) << item;
}

// The file's rows are dated the 5th, the 3rd, the 4th at 11:00 and the 4th at 10:00, so the
// expected prices 10, 11, 11.5, 12 come from rows 2, 4, 3 and 1. Fetch gets no file object and
// opens the one named by SetName.
TEST(FileSourceSending, LinesOutOfDateOrderGoOutInDateOrderAtTheSendRate) {
    ManualClock clock;
    TempFolder folder;
    const std::string path = folder.Write("prices.csv", "Date,Price,Volume\r\n"
                                                        "2024-03-05 10:00:00,12,300\r\n"
                                                        "2024-03-03 10:00:00,10,100\r\n"
                                                        "2024-03-04 11:00:00,11.5,250\r\n"
                                                        "2024-03-04 10:00:00,11,200\r\n");
    auto s = PriceSource(25);
    s->SetName(path);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(nullptr, nullptr, 0), 1);
    EXPECT_EQ(s->GetLineCount(), 4);
    clock.Step(25, 2);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 11}));
    clock.Step(25, 2);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{10, 11, 11.5, 12}));
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{100, 200, 250, 300}));
    std::vector<std::string> stamps;
    for (const auto& e : rec.events)
        stamps.push_back(Stamp(*e.point));
    EXPECT_EQ(stamps, (std::vector<std::string>{"2024-03-03 10:00:00", "2024-03-04 10:00:00",
                                                "2024-03-04 11:00:00", "2024-03-05 10:00:00"}));
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);
    // The end needs a step of its own: the fourth step sent the last record, and the fifth finds
    // none left, sends the end event and cleans up.
    clock.Step(25, 1);
    EXPECT_EQ(rec.events.back().event, kelmora::WatchSendEnd);
    EXPECT_EQ(s->GetBound(), nullptr); // cleaned up: the file is closed
    EXPECT_EQ(s->GetLineCount(), 0);
    EXPECT_EQ(clock.loop.LiveTimers(), 0u);
}

TEST(FileSourceSending, ALargeFileWrittenBackwardsComesOutForwards) {
    // Far more than one read buffer, so that every line is read again from its offset.
    ManualClock clock;
    TempFolder folder;
    constexpr int kCount = 20000;
    std::string text = "Date,Price,Volume\n";
    const OleDate start(2024, 1, 2, 9, 0, 0);
    // Row i is stamped i seconds after the start and has i as its price, so in date order each
    // price equals its position. Rows are written from the highest i down, which makes the file
    // order the exact reverse. The blanks before the volume only make the lines longer; the number
    // after them still reads as 1.
    for (int i = kCount - 1; i >= 0; --i) {
        const OleDate d = start + platform::OleDateSpan(0, 0, 0, i);
        text += d.Format("%Y-%m-%d %H:%M:%S") + "," + std::to_string(i) + "," +
                std::string(40, ' ') + "1\n";
    }
    auto s = PriceSource(-1);
    s->SetName(folder.Write("large.csv", text));
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(nullptr, nullptr, 0), 1);
    const std::vector<double> prices = rec.Values(plintar::ItemPrice);
    ASSERT_EQ(prices.size(), static_cast<std::size_t>(kCount));
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(prices[i], i);
    EXPECT_EQ(rec.Values(plintar::ItemVolume), std::vector<double>(kCount, 1));
}

TEST(FileSourceSending, SendingAllAtOnceGivesNoEvent65) {
    ManualClock clock;
    auto s = PriceSource(-1);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile("h\n2024-03-04,2,1\n2024-03-03,1,1\n"), nullptr, 0), 1);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{1, 2}));
    // Both records are already out when Fetch returns. The extra steps show that no end event
    // follows later, so a watcher that waits for one would wait forever at this rate.
    clock.Step(10, 10);
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);
    EXPECT_EQ(s->GetBound(), nullptr);
}

// Sorting by date has to be stable: the prices 3, 4 and 5 share one date and must stay in that
// order. The undated "none,9" stands first in the file but goes out after every dated line.
TEST(FileSourceSending, EqualDatesAndUndatedLinesKeepTheirFileOrder) {
    ManualClock clock;
    auto s = PriceSource(-1);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile("h\n"
                                            "none,9\n"
                                            "2024-03-04,3\n"
                                            "2024-03-04,4\n"
                                            "2024-03-01,1\n"
                                            "\n"
                                            "2024-03-04,5\n"),
                       nullptr, 0),
              1);
    // The empty line is a record without values; lines without a date come last.
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{1, 3, 4, 5, 9}));
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 6);
    // Two lines have no date, the one with 9 and the empty one after it, so the empty line is the
    // last event. A mask of 0 means that its record holds no item at all.
    EXPECT_EQ(rec.events.back().point->GetMask(), 0u);
}

// The only line has no line feed and still counts as the header, not as a record. The first step
// therefore finds nothing to send and goes straight to the end event.
TEST(FileSourceSending, AHeaderOnlyFileEndsAtOnce) {
    ManualClock clock;
    auto s = PriceSource(10);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile("Date,Price"), nullptr, 0), 1);
    clock.Step(10, 1);
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].event, kelmora::WatchSendEnd);
}

TEST(FileSourceFetch, AFileThatCannotBeOpenedAnswersZero) {
    ManualClock clock;
    TempFolder folder;
    // The names are an empty one, a missing file and a folder. The folder needs its own refusal,
    // because on POSIX systems opening a directory for reading can succeed.
    for (const std::string& name :
         {std::string(), (folder.path / "missing.csv").string(), folder.path.string()}) {
        auto s = PriceSource(10);
        s->SetName(name);
        SourceRecorder rec(*s);
        EXPECT_EQ(s->Fetch(nullptr, nullptr, 0), 0) << name;
        EXPECT_EQ(s->GetBound(), nullptr);
        // A failed Fetch must leave no timer running, or these steps would bring at least an end
        // event.
        clock.Step(10, 3);
        EXPECT_TRUE(rec.events.empty());
    }
    ExcelSource excel;
    excel.SetName(folder.Write("x.csv", "h\n1,1\n"));
    EXPECT_EQ(excel.Fetch(nullptr, nullptr, 0), 0); // it opens nothing by name
}

TEST(FileSourceRefresh, RefreshAfterCleanupReadsNothingAndAnotherFetchWorks) {
    ManualClock clock;
    auto s = PriceSource(10);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile("h\n2024-03-04,2,1\n2024-03-03,1,1\n"), nullptr, 40),
              1);
    clock.Step(10, 3); // two records and the end step: no event 65 while refreshing
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 2);
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 0);
    // Cleaned up: the file is gone, and so is the refresh timer that could only find nothing.
    EXPECT_FALSE(s->HasRefreshTimer());
    EXPECT_EQ(s->GetBound(), nullptr);
    EXPECT_EQ(clock.loop.LiveTimers(), 0u);
    // Twenty steps of 10 cover five refresh intervals of 40, so a refresh timer left alive would
    // have had time to act.
    clock.Step(10, 20);
    EXPECT_EQ(rec.Count(kelmora::WatchUpdate), 2);
    // Bound again, the source runs on the new file and the refresh timer stops while pacing.
    ASSERT_EQ(s->Fetch(new MemorySourceFile("h\n2024-03-05,3,1\n"), nullptr, 0), 1);
    EXPECT_FALSE(s->HasRefreshTimer());
    // One step sends the record and the next one ends the run. This Fetch has a refresh rate of 0,
    // so the end event is sent this time.
    clock.Step(10, 2);
    // The recorder was not cleared, so 1 and 2 are from the first file and 3 is from the second.
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(rec.Count(kelmora::WatchSendEnd), 1);
}

TEST(FileSourceArchive, ExcelSourceAppendsItsNumberAndText) {
    ExcelSource s;
    s.SetSendRate(10);
    s.SetName("n");
    // Integers take four bytes with the low byte first, and a string starts with its length in one
    // byte. The class's own number and text come after the fields common to the sources; changing
    // this order would make stored documents unreadable.
    const std::vector<std::uint8_t> expected = {
        5,  0,   0, 0, // kind 5
        10, 0,   0, 0, // send rate
        0,  0,   0, 0, // id
        1,  'n',       // name
        0,  0,   0, 0, // refresh rate
        0,  0,   0, 0, // the number
        0,             // the empty text
    };
    EXPECT_EQ(plintar_test::Written(s), expected);

    // By class tag, as chart documents hold them.
    platform::Archive tagged;
    FileSource f;
    f.SetName("prices.csv");
    f.SetRefreshRate(15000);
    // WriteObject stores the class along with the data, so the reader can create the right object
    // itself and hand it over to the caller.
    tagged.WriteObject(&f);
    platform::Archive in(tagged.Buffer());
    std::unique_ptr<FileSource> back = in.ReadOwnedObjectAs<FileSource>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetName(), "prices.csv");
    EXPECT_EQ(back->GetRefreshRate(), 15000);
    EXPECT_EQ(back->GetKind(), 0);
}

TEST(FileSourceSeries, TicksFromAFileBecomeTheBarsOfADailySeries) {
    ManualClock clock;
    // Volume-weighted closes with summed volumes for the price, summed volumes for the volume
    // series, as a chart drawn from a file has them.
    auto price = std::make_unique<plintar::PGraph>();
    price->SetType(plintar::PointDatedBar);
    price->SetCloseType(plintar::CloseWeighted);
    price->SetTimeUnit(plintar::UnitDays, 1);
    auto volume = std::make_unique<plintar::PGraph>();
    volume->SetCloseType(plintar::CloseSum);
    volume->SetTimeUnit(plintar::UnitDays, 1);

    auto s = PriceSource(10);
    price->WatchSource(s.get(), 1, 0);
    volume->WatchSource(s.get(), 0, 0);
    ASSERT_EQ(s->Fetch(new MemorySourceFile("Date,Price,Volume\n"
                                            "2024-03-04 10:05:00,20,10\n"
                                            "2024-03-03 10:00:00,10,100\n"
                                            "2024-03-03 10:30:00,13,100\n"
                                            "2024-03-04 10:00:00,22,30\n"
                                            "2024-03-03 10:10:00,8,200\n"
                                            "2024-03-05 09:00:00,-1,50\n" // no price: no tick
                                            "2024-03-05 10:00:00,30,40\n"),
                       nullptr, 0),
              1);
    // Seven steps send the seven records and the eighth ends the run, after which the series
    // reports itself ready.
    clock.Step(10, 8);
    EXPECT_EQ(price->IsReady(), 1);

    struct Bar {
        std::string day;
        double open, high, low, close, volume;
    };
    // Day 3: 10 x100, 8 x200, 13 x100 -> close (1000 + 1600 + 1300) / 400 = 9.75.
    // Day 4: 22 x30, 20 x10 -> (660 + 200) / 40 = 21.5. Day 5: one tick.
    const Bar bars[] = {{"2024-03-03", 10, 13, 8, 9.75, 400},
                        {"2024-03-04", 22, 22, 20, 21.5, 40},
                        {"2024-03-05", 30, 30, 30, 30, 40}};
    // The size is asserted, not just expected, so that a short series stops the test before points
    // that do not exist are read.
    ASSERT_EQ(price->GetSize(), 3);
    for (int i = 0; i < 3; ++i) {
        const plintar::PObj* p = price->GetPoint(i);
        OleDate d;
        ASSERT_EQ(p->GetDate(d), 1);
        EXPECT_EQ(d.Format("%Y-%m-%d"), bars[i].day);
        EXPECT_DOUBLE_EQ(p->GetOpen(), bars[i].open) << i;
        EXPECT_DOUBLE_EQ(p->GetHigh(), bars[i].high) << i;
        EXPECT_DOUBLE_EQ(p->GetLow(), bars[i].low) << i;
        EXPECT_DOUBLE_EQ(p->GetClose(), bars[i].close) << i;
        EXPECT_DOUBLE_EQ(p->GetVolume(), bars[i].volume) << i;
    }
    // The volume series adds every volume of a day, the line without a price included.
    ASSERT_EQ(volume->GetSize(), 3);
    // The third sum is 50 + 40 = 90, while the price bar of that day has a volume of only 40,
    // because the line priced -1 gave it no tick.
    const double volumes[] = {400, 40, 90};
    for (int i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(volume->GetClose(i), volumes[i]) << i;
}

TEST(FileSourceFetch, NamesFromArchivesStayInsideTheDataRoot) {
    ManualClock clock;
    TempFolder folder;
    const std::string outside = folder.Write("outside.csv", "h\n2024-03-03,1,1\n");
    const std::filesystem::path inRoot = platform::PathMap::Root() / "inside-prices.csv";
    std::filesystem::create_directories(inRoot.parent_path());
    std::ofstream(inRoot, std::ios::binary) << "h\n2024-03-03,1,1\n";
    struct Case {
        std::string name;
        int opens;
    } cases[] = {
        {"inside-prices.csv", 1},
        {"c:\\qeb\\inside-prices.csv", 1},
        {outside, 0},
        {"../" + std::filesystem::relative(outside, platform::PathMap::Root()).string(), 0},
        {"/etc/passwd", 0},
        {"..\\..\\..\\etc\\passwd", 0},
    };
    for (const Case& c : cases) {
        // The name has to travel through an archive, because the limit depends on where a name
        // comes from: the same outside path opens further down when SetName gives it directly.
        FileSource written;
        written.SetName(c.name);
        platform::Archive out;
        written.Serialize(out);
        platform::Archive in(out.Buffer());
        auto s = PriceSource(-1);
        s->Serialize(in);
        // The archive carries a send rate, so loading replaces the -1 from PriceSource. It is set
        // again to get the record out inside Fetch.
        s->SetSendRate(-1);
        s->MapCol(plintar::ItemStamp, 0);
        s->MapCol(plintar::ItemPrice, 1);
        SourceRecorder rec(*s);
        EXPECT_EQ(s->Fetch(nullptr, nullptr, 0), c.opens) << c.name;
        // The file has a single record, so one number serves both as Fetch's answer and as the
        // count of updates.
        EXPECT_EQ(rec.Count(kelmora::WatchUpdate), c.opens) << c.name;
    }
    // The program's own names may point anywhere, but only at regular files.
    auto own = PriceSource(-1);
    own->SetName(outside);
    EXPECT_EQ(own->Fetch(nullptr, nullptr, 0), 1);
    auto device = PriceSource(-1);
    // Reads from this device never reach an end, so a source that accepted it would never finish
    // building its line index.
    device->SetName("/dev/zero");
    EXPECT_EQ(device->Fetch(nullptr, nullptr, 0), 0);
    // This file lies in the data root and not in the temporary folder, so the folder's destructor
    // does not remove it.
    std::filesystem::remove(inRoot);
}

TEST(FileSourceLines, LinesOverTheCapAreSkippedWithOneMessage) {
    ManualClock clock;
    std::vector<std::string> messages;
    kelmora::SetDbLogSink([&](std::string_view line) { messages.emplace_back(line); });
    // The sink holds a reference to messages. This guard is declared after that vector and so runs
    // before it is destroyed, also when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetDbLogSink([&] { kelmora::SetDbLogSink(nullptr); });
    const std::size_t cap = FileSource::kMaxLineBytes;
    // Carriage returns do not count; a line of exactly the cap is kept.
    const std::string atCap = "2024-03-04,2," + std::string(cap - 13, '7');
    const std::string text = "Date,Price\n2024-03-03,1\n" + std::string(cap + 1, 'x') + "\n" +
                             atCap + "\r\n" + "2024-03-05,3\n" + std::string(3 * cap, ',');
    auto s = PriceSource(-1);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile(text), nullptr, 0), 1);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{1, 2, 3}));
    // Two lines are over the cap, the one of cap + 1 characters and the last one of 3 * cap
    // commas, yet the file gives one message in total.
    EXPECT_EQ(messages.size(), 1u);
}

// The header is one line however long it is: the record after a long first line is sent.
TEST(FileSourceLines, ALongHeaderLineIsSkippedAndTheRecordsAfterItAreRead) {
    ManualClock clock;
    kelmora::SetDbLogSink([](std::string_view) {});
    // If skipping the long line did not count as reading the header, the next line would be taken
    // for it and the only record would be lost.
    const std::string text =
        std::string(2 * FileSource::kMaxLineBytes, 'h') + "\n" + "2026-01-03,99.25,1000\n";
    auto s = PriceSource(-1);
    SourceRecorder rec(*s);
    ASSERT_EQ(s->Fetch(new MemorySourceFile(text), nullptr, 0), 1);
    kelmora::SetDbLogSink(nullptr);
    EXPECT_EQ(rec.Values(plintar::ItemPrice), (std::vector<double>{99.25}));
    EXPECT_EQ(rec.Values(plintar::ItemVolume), (std::vector<double>{1000}));
}

// A field that reads as infinity is absent, so windows after it are those of the other closes.
TEST(FileSourceSeries, AnInfiniteCloseNeverReachesTheIndicators) {
    ManualClock clock;
    std::string text = "Date,Price,Volume\n";
    std::vector<double> closes;
    const OleDate start(2024, 1, 2, 9, 0, 0);
    for (int i = 0; i < 1100; ++i) {
        const OleDate d = start + platform::OleDateSpan(0, 0, 0, i);
        // The closes are whole numbers from 100 to 110, since i * 37 % 11 lies between 0 and 10.
        // They pass through the text without rounding.
        const double c = 100 + (i * 37 % 11);
        // 1e400 is beyond the range of a double and reads as infinity. Rows 5 and 700 get it, so
        // 1098 of the 1100 rows have a usable close.
        const bool bad = i == 5 || i == 700;
        text += d.Format("%Y-%m-%d %H:%M:%S") + "," +
                (bad ? std::string("1e400") : std::to_string(c)) + ",1\n";
        if (!bad)
            closes.push_back(c);
    }
    plintar::PGraph g;
    g.SetTimeUnit(plintar::UnitTick, 1);
    auto s = PriceSource(-1);
    // The series is attached before Fetch because all records go out inside that call; a later
    // watcher would miss them.
    g.WatchSource(s.get(), 1, 0);
    ASSERT_EQ(s->Fetch(new MemorySourceFile(text), nullptr, 0), 1);
    ASSERT_EQ(g.GetSize(), static_cast<int>(closes.size()));
    for (std::uint32_t type : {plintar::IndMovingAverage, plintar::IndBollinger}) {
        plintar::GFunc f;
        f.SetType(type);
        f.SetParam(0, 20);
        std::unique_ptr<plintar::PGraph> out(f.MakePGraph(nullptr, g, -1));
        // A window of 20 has its first result at the twentieth close, which leaves 1098 - 19 =
        // 1079 points. Point k covers closes k to k + 19.
        ASSERT_EQ(out->GetSize(), static_cast<int>(closes.size()) - 19);
        for (int k = 0; k < out->GetSize(); ++k) {
            double sum = 0;
            for (int j = k; j < k + 20; ++j)
                sum += closes[j];
            // Every point is checked, not only those near the two bad rows: an infinity added to a
            // running sum and later subtracted leaves NaN in all results after it.
            ASSERT_TRUE(std::isfinite(out->GetClose(k))) << type << " " << k;
            // Only the moving average is compared with the plain mean of its window; for the other
            // type the test asks for the size and finite values. The tolerance leaves room for
            // rounding in the sums.
            if (type == plintar::IndMovingAverage) {
                ASSERT_NEAR(out->GetClose(k), sum / 20, 1e-9) << k;
            }
        }
    }
}
