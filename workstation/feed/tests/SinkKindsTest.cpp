/*
 * Feeds hand-built server replies to the request kinds and checks what each leaves behind: chart
 * points, history rows, a file on disk or a buffer in memory. Numbers from Le32 go into a header,
 * the header into a Packet, and the packet into OnData or, with an id and a bar in front, into
 * RouteReply. Notices to the main window are posted, so a test runs the loop before it looks for
 * them. Requests kept on the stack or in a smart pointer are marked done before they go, while
 * downloads are created with new because some of them delete themselves.
 */
#include "workstation/feed/requests/SinkKinds.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/OleDate.h"
#include "recordsets/records/WRset.h"
#include "series/PGraph.h"
#include "workstation/feed/tests/ProgLinkPeer.h"
#include "workstation/feed/tests/SinkFixture.h"

namespace {

using olbem::FileData;
using olbem::FileImg;
using olbem::GraphData;

// A link packet as the server sends it: 2-byte little-endian length, then the bytes.
std::string Packet(const std::string& bytes) {
    // The low byte goes first: 500 is 0x01F4 and is sent as F4 01. ReadPacket takes the length as
    // signed, so a test chunk must stay below 32768 bytes.
    std::string p;
    p.push_back(static_cast<char>(bytes.size() & 0xFF));
    p.push_back(static_cast<char>(bytes.size() >> 8));
    return p + bytes;
}
std::string Le32(std::uint32_t v) {
    std::string s;
    // The cast keeps the low eight bits of each shift, so 1000 (0x3E8) becomes E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}
// The object header: {total length, chunk count}.
std::string ObjectHeader(std::uint32_t total, std::uint32_t count) {
    return Packet(Le32(total) + Le32(count));
}
// The file header: 280 bytes, the file size at offset 12.
std::string FileHeader(std::uint32_t size) {
    std::string h(280, '\0');
    // Four bytes replace four, so the header stays 280 bytes long.
    h.replace(12, 4, Le32(size));
    return Packet(h);
}

using Recorder = feedtest::MessageRecorder;

// Adds a scratch directory and puts back GraphData's static settings, which would otherwise carry
// over into the next test.
class SinkKindsTest : public feedtest::SinkFixture {
protected:
    void SetUp() override {
        SinkFixture::SetUp();
        // The process id keeps test runs that go on at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("sinkkinds-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // Leftover requests are deleted first, while the directory with their files still exists.
        SinkFixture::TearDown();
        std::filesystem::remove_all(dir);
        // 2 is the server's own offset, at which times are not shifted.
        GraphData::SetTimeZoneOffset(2);
        // The opener set by a test captures that test's locals by reference, so it must not
        // outlive the test.
        GraphData::SetGraphOpener(nullptr);
    }
    // A file that can't be opened reads as an empty string, so comparing with non-empty text also
    // proves that the file is there.
    static std::string Slurp(const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::path dir;
};

TEST(SinkPackets, LengthIsSignedAndCutToTheBytesPresent) {
    struct Case {
        std::string payload;
        int length;
        std::string bytes;
    };
    // The explicit length 2 is needed because some prefixes hold zero bytes, at which a plain
    // literal would end. FF FF reads as -1, and one lone byte is too short for a length and counts
    // as 0.
    const Case cases[] = {
        {std::string("\x03\x00", 2) + "abc", 3, "abc"},
        {std::string("\x05\x00", 2) + "ab", 2, "ab"}, // announced 5, 2 present
        {std::string("\x00\x00", 2), 0, ""},
        {std::string("\xff\xff", 2) + "zz", -1, ""}, // negative ends a file
        {"\x07", 0, ""},
        {"", 0, ""},
    };
    for (const Case& c : cases) {
        std::string_view bytes;
        EXPECT_EQ(olbem::ReadPacket(c.payload, bytes), c.length);
        EXPECT_EQ(std::string(bytes), c.bytes);
    }
}

TEST_F(SinkKindsTest, ChartRowAddsAShiftedPoint) {
    GraphData::SetTimeZoneOffset(3); // one hour ahead of the server's GMT+2
    plintar::PGraph* opened = nullptr;
    GraphData::SetGraphOpener([&](plintar::PGraph* g) { opened = g; });
    auto request = std::make_unique<GraphData>();
    // The fields after the first are date, open, high, low, close and volume. Their numbers all
    // differ, so two swapped columns would fail the checks below.
    EXPECT_EQ(request->OnData("1,2024-01-05 10:30,10,11,9,10.5,1000"), 1);
    // No graph was set, so the request has made one itself and handed it to the opener.
    plintar::PGraph* g = request->GetGraph();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(opened, g);
    EXPECT_EQ(g->GetType(), 7u);
    EXPECT_EQ(g->GetCloseType(), 1);
    EXPECT_EQ(g->GetTimeUnit(), 3);
    ASSERT_EQ(g->GetSize(), 1);
    plintar::PObj* p = g->GetPoint(0);
    EXPECT_DOUBLE_EQ(p->GetClose(), 10.5);
    EXPECT_DOUBLE_EQ(p->GetVolume(), 1000);
    EXPECT_DOUBLE_EQ(p->GetOpen(), 10);
    EXPECT_DOUBLE_EQ(p->GetHigh(), 11);
    EXPECT_DOUBLE_EQ(p->GetLow(), 9);
    platform::OleDate d;
    ASSERT_EQ(p->GetDate(d), 1);
    EXPECT_EQ(d.Format("%Y-%m-%d %H:%M"), "2024-01-05 11:30");

    // A replay empties the series first; the server then sends its points again.
    EXPECT_EQ(request->Reset(), 1);
    // The pointer taken before the reset still shows the series: it is emptied, not replaced.
    EXPECT_EQ(g->GetSize(), 0);
    request->SetDone();
}

TEST_F(SinkKindsTest, ChartDatesWithoutHourAreNotShifted) {
    // An offset of 5 would move a time by three hours; a date alone must stay at midnight of its
    // day.
    GraphData::SetTimeZoneOffset(5);
    auto g = new plintar::PGraph;
    g->SetType(7);
    g->SetCloseType(1);
    g->SetTimeUnit(5, 1);
    GraphData request;
    request.SetGraph(g);
    EXPECT_EQ(request.OnData("1,2024-01-07,10,11,9,10.5,1000"), 1);
    EXPECT_EQ(request.OnData("2,not a date,10,11,9,10.5,1000"), 0);
    EXPECT_EQ(request.OnData("3,2024-01-08"), 0); // short row
    // Only the first row made a point; the bad date and the short row returned 0 and left nothing
    // in the series.
    ASSERT_EQ(g->GetSize(), 1);
    platform::OleDate d;
    g->GetPoint(0)->GetDate(d);
    EXPECT_EQ(d.Format("%Y-%m-%d %H:%M"), "2024-01-07 00:00");
    request.SetDone();
}

TEST_F(SinkKindsTest, HistoryRowsGoToTheHistoryTable) {
    olbem::HistoryData request("EGS60121C018");
    // The table isn't tied to the request when it is created: the same request is refused now and
    // succeeds once History is registered.
    EXPECT_EQ(request.OnData("1,2024-01-05,10,11,9,10.5,1000"), 0); // no table yet
    auto set = std::make_unique<kelmora::WRset>();
    const char* names[] = {"SymbolID", "Date", "Open", "Close", "High", "Low", "Volume"};
    for (int i = 0; i < 7; ++i)
        set->AddColumn(i, names[i], i == 0 ? 0 : 1);
    kelmora::WRset::Register(set.get(), "History");
    EXPECT_EQ(request.OnData("1,2024-01-05,10,11,9,10.5,1000"), 1);
    // Symbol and date form the key, so this row overwrites the first: high goes from 11 to 12,
    // close from 10.5 to 11.5 and volume from 1000 to 2000.
    EXPECT_EQ(request.OnData("1,2024-01-05,10,12,9,11.5,2000"), 1); // same day: updated
    EXPECT_EQ(set->GetCount(), 1);
    std::string v;
    const std::string key = "EGS60121C018:2024-01-05";
    // Columns are found by name because the table puts Close before High and Low, while the row
    // has it after them.
    auto at = [&](const char* column) {
        set->GetData(key, set->GetColumnSeq(column), v);
        return v;
    };
    EXPECT_EQ(at("SymbolID"), "EGS60121C018");
    EXPECT_EQ(at("Date"), "2024-01-05");
    EXPECT_EQ(at("Open"), "10");
    EXPECT_EQ(at("Close"), "11.5");
    EXPECT_EQ(at("High"), "12");
    EXPECT_EQ(at("Low"), "9");
    EXPECT_EQ(at("Volume"), "2000");
    EXPECT_EQ(request.Reset(), 1);
    // Unlike a chart, the table keeps its rows on a reset; rows sent again replace themselves
    // through their key.
    EXPECT_EQ(set->GetCount(), 1);
    // Registration was given a plain pointer, so the name is removed while the table still exists.
    kelmora::WRset::Unregister("History");
    request.SetDone();
}

TEST_F(SinkKindsTest, FileArrivesWithProgressThenEnds) {
    Recorder progress;
    // Not held by a smart pointer: the request deletes itself at the last packet, and a second
    // delete would follow.
    auto* request = new FileData;
    ASSERT_TRUE(request->Open((dir / "pkg.msi").string()));
    request->SetProgressWindow(&progress);
    // The id is read now, since the request can't be asked once it has ended.
    long id = request->GetId();
    std::string a(500, 'a'), b(500, 'b');
    EXPECT_EQ(olbem::Sink::RouteReply(std::to_string(id) + "|" + FileHeader(1000)), 1);
    // Two chunks of 500 bytes make up the 1000, and the closing packet counts as the third.
    EXPECT_EQ(request->GetExpectedChunks(), 3);
    EXPECT_EQ(olbem::Sink::RouteReply(std::to_string(id) + "|" + Packet(a)), 1);
    EXPECT_EQ(olbem::Sink::RouteReply(std::to_string(id) + "|" + Packet(b)), 1);
    // Both data chunks were full, so an empty packet has to mark the end.
    EXPECT_EQ(olbem::Sink::RouteReply(std::to_string(id) + "|" + Packet("")), 1);
    using G = Recorder::Got;
    // Each packet after the header reports its number and the expected count; the extra message
    // with two zeros follows once the transfer is over.
    EXPECT_EQ(progress.got,
              (std::vector<G>{{4059, 1, 3}, {4059, 2, 3}, {4059, 3, 3}, {4059, 0, 0}}));
    EXPECT_EQ(olbem::FindSink(id), nullptr); // deleted itself
    loop.RunPending();
    EXPECT_TRUE(mainWindow.got.empty()); // done before it went: no "Unlink?"
    EXPECT_EQ(Slurp(dir / "pkg.msi"), a + b);
}

// Reset has to drop the 500 bytes already received, or the file would end up 1003 bytes long, and
// has to expect a header again, or the 280 header bytes would be taken as data.
TEST_F(SinkKindsTest, FileRestartsCleanlyAfterReconnect) {
    auto* request = new FileData;
    ASSERT_TRUE(request->Open((dir / "f.bin").string()));
    std::string a(500, 'a'), tail = "xyz";
    request->OnData(FileHeader(503));
    request->OnData(Packet(a));
    // The link was lost; the replay resets it and the server starts again with the header.
    request->Reset();
    request->OnData(FileHeader(503));
    request->OnData(Packet(a));
    request->OnData(Packet(tail)); // shorter: the end
    EXPECT_EQ(Slurp(dir / "f.bin"), a + tail);
}

// The package's name may hold a link someone planted, or the last complete package: the
// download writes through neither, and only a whole file takes the name.
TEST_F(SinkKindsTest, FileTakesItsNameOnlyWhenWholeAndNeverThroughALink) {
    const auto outside = dir / "outside.txt";
    std::ofstream(outside) << "precious";
    std::filesystem::create_symlink(outside, dir / "planted.msi");
    auto* request = new FileData;
    ASSERT_TRUE(request->Open((dir / "planted.msi").string()));
    request->OnData(FileHeader(3));
    // Three bytes are less than a full chunk, so this packet both carries the data and ends the
    // file.
    request->OnData(Packet("new"));
    EXPECT_EQ(Slurp(outside), "precious");
    // symlink_status looks at the name itself and doesn't follow it, so a regular file here means
    // that the link was replaced.
    EXPECT_TRUE(
        std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "planted.msi")));
    EXPECT_EQ(Slurp(dir / "planted.msi"), "new");

    std::ofstream(dir / "old.msi") << "complete";
    auto* dropped = new FileData;
    ASSERT_TRUE(dropped->Open((dir / "old.msi").string()));
    dropped->OnData(FileHeader(1000));
    dropped->OnData(Packet(std::string(500, 'a')));
    // Deleting the request before the end must discard its 500 bytes and leave the old package as
    // it was.
    delete dropped; // the session ended before the last chunk
    EXPECT_EQ(Slurp(dir / "old.msi"), "complete");
    // Three names are due: outside.txt, planted.msi and old.msi.
    int names = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir))
        ++names;
    EXPECT_EQ(names, 3) << "no temporary stays";
}

// The two chunks bring 12 bytes for a total of 10, so A and B are cut off. Unlike FileData, a
// finished object stays alive, because its buffer has to wait for the receiver.
TEST_F(SinkKindsTest, ObjectIsCutAtItsTotalAndNotifiedOnce) {
    Recorder window;
    auto* request = new FileImg;
    request->SetWindow(&window);
    request->SetNotice(olbem::WmFileReceived, 7);
    long id = request->GetId();
    EXPECT_EQ(request->OnData(ObjectHeader(10, 2)), 1);
    EXPECT_EQ(request->OnData(Packet("012345")), 1);
    EXPECT_EQ(request->OnData(Packet("6789AB")), 1);
    EXPECT_EQ(request->OnData(Packet("CDEF")), 0); // later chunks are ignored
    EXPECT_EQ(request->GetReceived(), 10);
    EXPECT_EQ(std::string(request->GetBuffer().begin(), request->GetBuffer().end()), "0123456789");
    loop.RunPending();
    using G = Recorder::Got;
    // The notice carries the message and the 7 given to SetNotice, plus the id rather than a
    // pointer.
    ASSERT_EQ(window.got, (std::vector<G>{{4059, 7, id}}));
    // The receiver finds the request by id, takes the buffer and deletes it.
    auto* found = dynamic_cast<FileImg*>(olbem::FindSink(window.got[0].l));
    ASSERT_EQ(found, request);
    EXPECT_EQ(found->TakeBuffer().size(), 10u);
    delete found;
    loop.RunPending();
    EXPECT_TRUE(mainWindow.got.empty()); // complete: no drop notice
}

TEST_F(SinkKindsTest, ObjectEdgeCases) {
    using G = Recorder::Got;
    {
        // Total 0: the object is complete right after its header.
        auto* empty = new FileImg;
        long id = empty->GetId();
        EXPECT_EQ(empty->OnData(ObjectHeader(0, 0)), 1);
        loop.RunPending();
        ASSERT_EQ(mainWindow.got, (std::vector<G>{{4059, 0, id}})); // main window by default
        delete empty;
        mainWindow.got.clear();
    }
    {
        // A short header takes its missing bytes as 0: total 3, count 0.
        auto* shortHead = new FileImg;
        EXPECT_EQ(shortHead->OnData(Packet(std::string("\x03\x00\x00", 3))), 1);
        EXPECT_EQ(shortHead->GetTotal(), 3);
        EXPECT_EQ(shortHead->GetAnnouncedChunks(), 0);
        // The announced count of 0 doesn't stop this chunk: the object is complete when its 3
        // bytes are in.
        shortHead->OnData(Packet("abc"));
        EXPECT_TRUE(shortHead->IsComplete());
        delete shortHead;
        // Delivers the completion notice here, so that it can't turn up among the next block's
        // messages.
        loop.RunPending();
        mainWindow.got.clear();
    }
    {
        // Above the bound (or negative): nothing is allocated, the request ends unfinished.
        FileImg::SetMaxObjectBytes(1000);
        // 1001 is the first total above the bound, and 0xFFFFFFF0 reads as -16 in 32 signed bits.
        for (std::uint32_t total : {1001u, 0xFFFFFFF0u}) {
            auto* big = new FileImg;
            long id = big->GetId();
            EXPECT_EQ(big->OnData(ObjectHeader(total, 1)), 0);
            // The request has deleted itself, so big must not be used from here on.
            EXPECT_EQ(olbem::FindSink(id), nullptr);
            loop.RunPending();
            ASSERT_EQ(mainWindow.got.size(), 1u);
            EXPECT_EQ(mainWindow.got[0].msg, olbem::WmSinkDropped);
            EXPECT_EQ(mainWindow.got[0].l, id);
            mainWindow.got.clear();
        }
        // The bound is static and would otherwise stay at 1000 for later tests.
        FileImg::SetMaxObjectBytes(64L << 20);
    }
    {
        // An object is never asked for twice.
        FileImg once;
        std::string line;
        once.SetKey("DataImg?");
        // The query goes into the line but isn't stored, and a replay passes over a request whose
        // query is empty.
        once.BuildRequest("logo.png", line);
        EXPECT_EQ(line, "DataImg?" + std::to_string(once.GetId()) + "|logo.png");
        EXPECT_TRUE(once.GetQuery().empty());
        once.SetDone();
    }
}

// The request starts by collecting plain text lines. Confirm: switches it to state 1 and sends its
// key to the peer as it stands, without id or query; from then on the same OnData reads a header
// and chunks.
TEST_F(SinkKindsTest, OfferedObjectConfirmsThenTakesChunks) {
    feedtest::PublishedHub hub;
    feedtest::ProgLinkPeer peer(hub, "Main");
    ASSERT_TRUE(peer.Ready());
    auto* request = new olbem::FileImg2;
    request->SetKey("Sink:desk|ok:");
    EXPECT_EQ(request->OnData("line one"), 1);
    EXPECT_EQ(request->OnData("line two"), 1);
    EXPECT_EQ(request->GetState(), 0);
    EXPECT_EQ(request->OnData("Confirm:"), 1);
    EXPECT_EQ(request->GetState(), 1);
    EXPECT_EQ(peer.Next(), "Sink:desk|ok:");
    // The Confirm: line is a signal and isn't kept with the others.
    EXPECT_EQ(request->GetLines(), (std::vector<std::string>{"line one", "line two"}));
    // Now chunks.
    EXPECT_EQ(request->OnData(ObjectHeader(4, 1)), 1);
    EXPECT_EQ(request->OnData(Packet("WXYZ")), 1);
    EXPECT_TRUE(request->IsComplete());
    delete request;
}

} // namespace
