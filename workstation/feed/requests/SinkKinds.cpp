/*
 * Turns the replies to pending feed requests into chart points, history rows, files on disk and
 * objects in memory. Payloads arrive one at a time through OnData: the chart and history kinds
 * split them at commas, while the file and object kinds unwrap them with ReadPacket, read a header
 * first and append the chunks that follow. Progress between payloads lives in the request itself,
 * where -1 marks a header still awaited. A finished file request deletes itself, whereas a
 * finished memory object posts a notice and waits for its receiver. Chart requests also share the
 * hour offset, the opener, the exporter and the timer map kept here.
 */
#include "workstation/feed/requests/SinkKinds.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/core/Number.h"
#include "platform/core/OleDate.h"
#include "platform/core/Text.h"
#include "recordsets/records/WRset.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/NewsSinks.h"

namespace olbem {

namespace {

// 2 matches the server's GMT+2, so until another offset is given the shift works out at zero.
int g_timeZoneOffset = 2;
// Kept apart from the offset because 2 can also be given explicitly, and the number alone could
// not tell the two cases apart.
bool g_timeZoneGiven = false;
std::function<void(plintar::PGraph*)> g_graphOpener;
std::function<void(plintar::PGraph*, int, int)> g_exporter;
long g_maxObjectBytes = FileImg::kDefaultMaxObjectBytes;
// Export timer id -> request (the program-wide timer map).
std::map<platform::TimerId, GraphData*> g_exportTimers;

// Each byte is widened to unsigned before its shift, so a top byte above 127 never reaches the
// sign bit of an int. The bytes 2C 01 00 00 give 300.
std::uint32_t Little32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Tries the text as it stands, then once more with blanks put in: "15Jan24" becomes "15 Jan24" and
// then "15 Jan 24". Empty when both attempts fail.
std::optional<platform::OleDate> ParseChartTime(const std::string& text) {
    if (auto d = platform::OleDate::Parse(text))
        return d;
    // Compact forms: a blank after the leading digits and another before the last two
    // characters.
    std::string t = text;
    std::size_t digits = 0;
    while (digits < t.size() && platform::IsDigit(t[digits]))
        ++digits;
    t.insert(digits, 1, ' ');
    // The blank just inserted counts in the size, so only an empty text is shorter than 2 here.
    // The test keeps size() - 2 from wrapping round.
    if (t.size() >= 2)
        t.insert(t.size() - 2, 1, ' ');
    return platform::OleDate::Parse(t);
}

// The timer callback carries only an id, so the map leads back to the request. An id whose request
// has already been destroyed is not found, and the tick does nothing.
void GraphDataTimerProc(platform::TimerId id) {
    auto it = g_exportTimers.find(id);
    if (it != g_exportTimers.end())
        it->second->ExportRealTime();
}

} // namespace

int ReadPacket(std::string_view payload, std::string_view& bytes) {
    bytes = {};
    if (payload.size() < 2)
        return 0;
    // The cast to 16 bits restores the sign: FF FF reads as -1, not 65535.
    auto length = static_cast<std::int16_t>(static_cast<unsigned char>(payload[0]) |
                                            static_cast<unsigned char>(payload[1]) << 8);
    if (length <= 0)
        return length;
    // The announced length is only an upper bound. A payload of 12 bytes that announces 500 yields
    // 10, so callers can rely on a positive result being equal to bytes.size().
    std::size_t present =
        std::min<std::size_t>(static_cast<std::size_t>(length), payload.size() - 2);
    bytes = payload.substr(2, present);
    return static_cast<int>(present);
}

// GraphData ------------------------------------------------------------------------------------

GraphData::GraphData() : m_spanDays((g_timeZoneOffset - 2) / 24.0) {}

// The map holds a bare pointer to this request, so the entry must go before the object does. The
// series is released last, through SetGraph.
GraphData::~GraphData() {
    if (m_timer) {
        if (auto* loop = platform::EventLoop::Current())
            loop->KillTimer(m_timer);
        g_exportTimers.erase(m_timer);
    }
    SetGraph(nullptr);
}

void GraphData::SetTimeZoneOffset(int hours) {
    g_timeZoneOffset = hours;
    g_timeZoneGiven = true;
}

bool GraphData::HasTimeZoneOffset() {
    return g_timeZoneGiven;
}

void GraphData::SetGraphOpener(std::function<void(plintar::PGraph*)> opener) {
    g_graphOpener = std::move(opener);
}

void GraphData::SetExporter(std::function<void(plintar::PGraph*, int, int)> exporter) {
    g_exporter = std::move(exporter);
}

bool GraphData::HasGraphOpener() {
    return bool(g_graphOpener);
}

bool GraphData::HasExporter() {
    return bool(g_exporter);
}

// The new series gains its user before the old one loses one. If both are the same object, the
// reverse order could delete it while it is being set. Clearing the units makes the next export
// read them from the new series.
int GraphData::SetGraph(plintar::PGraph* graph) {
    if (graph)
        graph->AddUser();
    plintar::PGraph* old = m_graph;
    m_graph = graph;
    if (old)
        old->DecUser(); // may delete it
    m_unit = m_units = 0;
    return 1;
}

int GraphData::OnData(std::string_view payload) {
    if (NewsTree* tree = GetTree()) {
        // The rows are listed too, the newest number first, one item per number.
        long n = platform::ReadLong(payload);
        long parent = GetTreeItem();
        long first = tree->FirstChild(parent);
        long child = first;
        // Rows with the same number as the top item rewrite that item's text. A different number
        // opens a new item above it.
        if (!first || tree->GetItemData(first) != n) {
            child = tree->InsertFirst(parent, {}, -1);
            tree->SetItemData(child, n);
        }
        tree->SetText(child, platform::FromCp1256(payload));
        if (!first)
            tree->Expand(parent);
    }
    // SetGraph comes before the opener runs, so the request already holds its own user reference
    // when the opener gets the series.
    if (!m_graph) {
        auto* graph = new plintar::PGraph; // deletes itself with its last user
        graph->SetType(7);
        graph->SetCloseType(1);
        graph->SetTimeUnit(3, 1);
        SetGraph(graph);
        if (g_graphOpener)
            g_graphOpener(graph);
    }
    std::vector<std::string> v = platform::SplitKeepingEmpty(payload, ',');
    // Index 6 is the highest one read below, so seven fields are the least a row needs.
    if (v.size() < 7)
        return 0;
    std::optional<platform::OleDate> date = ParseChartTime(v[1]);
    if (!date)
        return 0;
    // A plain date has no hour and must stay on its day. With an offset of 3 the span is 1/24 day,
    // so 10:00 becomes 11:00. The span was fixed at construction, so a later SetTimeZoneOffset
    // affects only requests made after it.
    if (date->GetHour() > 0)
        *date += platform::OleDateSpan(m_spanDays);
    auto num = [&](int i) { return platform::ReadNumber(v[static_cast<std::size_t>(i)]); };
    // AddPoint takes the close first, then the time, the volume, the open, the high and the low,
    // which is not the order of the fields in the row.
    m_graph->AddPoint(num(5), *date, num(6), num(2), num(3), num(4), 0);
    if (m_export) {
        if (!m_timer) {
            if (auto* loop = platform::EventLoop::Current()) {
                m_timer = loop->SetTimer(1000, GraphDataTimerProc);
                if (m_timer)
                    g_exportTimers[m_timer] = this;
            }
        }
        // Marks the first point not yet exported. Points that arrive before the next tick leave
        // the mark alone, so a burst goes out in one call.
        if (m_exportStart == -1)
            m_exportStart = m_graph->GetSize() - 1;
    }
    return 1;
}

int GraphData::Reset() {
    if (m_graph)
        m_graph->RemoveAll();
    return 1;
}

void GraphData::ExportRealTime() {
    if (m_exportStart == -1 || !m_graph)
        return;
    // 0 means not read yet. The values are then kept until SetGraph clears them.
    if (m_unit == 0) {
        m_unit = m_graph->GetTimeUnit();
        m_units = m_graph->GetUnits();
    }
    // Unit 4 passes 60 minutes per bar and unit 3 passes its own count, so unit 3 with 5 units
    // passes 5. Other units pass 0.
    int minutes = m_unit == 4 ? 60 : m_unit == 3 ? m_units : 0;
    if (g_exporter)
        g_exporter(m_graph, m_exportStart, minutes);
    m_exportStart = -1;
}

// HistoryData ----------------------------------------------------------------------------------

HistoryData::HistoryData(std::string symbol) : m_symbol(std::move(symbol)) {}

int HistoryData::OnData(std::string_view payload) {
    kelmora::WRset* history = kelmora::WRset::GetEntity("History");
    if (!history)
        return 0;
    std::vector<std::string> v = platform::SplitKeepingEmpty(payload, ',');
    if (v.size() < 7)
        return 0;
    // ';' and '|' cannot come from the server's numbers; '^' stands for ';' in a value.
    auto value = [](std::string s) {
        // A ';' ends a field in the update text, so one inside a value would split it in two.
        std::replace(s.begin(), s.end(), ';', '^');
        return s;
    };
    std::string update = "0=" + value(m_symbol) + ";1=" + value(v[1]) + ";2=" + value(v[2]) +
                         ";3=" + value(v[5]) + ";4=" + value(v[3]) + ";5=" + value(v[4]) +
                         ";6=" + value(v[6]) + ";";
    std::string key = m_symbol + ":" + v[1];
    // Insert is tried first; when it refuses the key, the same text updates the existing row. This
    // is what lets a replay run over rows already stored.
    if (!history->Insert(key, update))
        history->Update(key, update);
    return 1;
}

// FileData -------------------------------------------------------------------------------------

FileData::FileData() {
    SetKey("File:");
}

FileData::~FileData() = default;

bool FileData::Open(const std::string& path) {
    m_file = std::make_unique<platform::FileReplacement>(path);
    if (m_file->Open())
        return true;
    // Without a file object OnData still counts chunks and reports progress, but writes nothing.
    m_file.reset();
    return false;
}

void FileData::Tell(std::uintptr_t w, std::intptr_t l) {
    if (m_progress && platform::MessageTarget::IsAlive(m_progress))
        m_progress->OnMessage(WmFileReceived, w, l);
}

// Setting the expected count back to -1 makes the next packet with bytes count as the header
// again. The file restarts with it, so chunks of the broken run do not stay in front of the new
// ones.
int FileData::Reset() {
    m_expected = -1;
    m_received = 0;
    m_size = 0;
    m_written = 0;
    std::memset(m_header, 0, sizeof m_header);
    if (m_file)
        m_file->Restart();
    return 1;
}

int FileData::OnData(std::string_view payload) {
    std::string_view bytes;
    int a = ReadPacket(payload, bytes);
    if (a > 0 && m_expected == -1) {
        std::memset(m_header, 0, sizeof m_header);
        // The buffer was zeroed first, so a header cut short before offset 16 reads its absent
        // size bytes as zeros.
        std::memcpy(m_header, bytes.data(), std::min<std::size_t>(bytes.size(), kHeaderSize));
        m_size = static_cast<std::int32_t>(Little32(m_header + 12));
        if (m_size < 0)
            m_size = 0;
        // The last chunk must be shorter than 500, hence the extra one: 1200 bytes need 3 chunks
        // (500, 500, 200), and 1000 bytes also need 3, the last one empty.
        m_expected = static_cast<int>(m_size / kChunkSize + 1);
        return 1;
    }
    if (a > 0 && m_file &&
        m_file->Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
        m_written += static_cast<long>(bytes.size());
    ++m_received;
    Tell(static_cast<std::uintptr_t>(m_received), m_expected);
    // A full chunk means more will follow. Anything shorter, including an empty or negative
    // packet, falls through to the end of the file.
    if (a >= kChunkSize)
        return 1;
    if (m_file) {
        m_file->Commit();
        m_file.reset();
    }
    Tell(0, 0);
    SetDone();
    // No member may be touched after this, and the caller must not use the request again.
    delete this;
    return 1;
}

// FileImg --------------------------------------------------------------------------------------

FileImg::FileImg() = default;

void FileImg::SetMaxObjectBytes(long bytes) {
    g_maxObjectBytes = bytes;
}

long FileImg::GetMaxObjectBytes() {
    return g_maxObjectBytes;
}

int FileImg::BuildRequest(const std::string& query, std::string& line) {
    Sink::BuildRequest(query, line);
    ClearQuery();
    return 1;
}

int FileImg::OnData(std::string_view payload) {
    return OnChunk(payload);
}

// Returns 1 for a packet it used and 0 for one it ignored or refused. After a refusal the object
// no longer exists, so an override that calls this must return at once.
int FileImg::OnChunk(std::string_view payload) {
    if (m_notified)
        return 0; // complete: the receiver owns what came
    std::string_view bytes;
    int a = ReadPacket(payload, bytes);
    if (a <= 0)
        return 0;
    if (m_receivedBytes < 0) {
        unsigned char head[8] = {};
        std::memcpy(head, bytes.data(), std::min<std::size_t>(bytes.size(), 8));
        auto total = static_cast<std::int32_t>(Little32(head));
        // Checked before the buffer is allocated, so an oversized or negative total never reaches
        // assign.
        if (total < 0 || total > g_maxObjectBytes) {
            delete this; // unfinished: the server is told to forget the id
            return 0;
        }
        m_total = total;
        m_chunks = static_cast<std::int32_t>(Little32(head + 4));
        m_buffer.assign(static_cast<std::size_t>(m_total), 0);
        m_receivedBytes = 0;
        // An empty object has no chunks to wait for, so its header completes it.
        if (m_total == 0)
            Notify();
        return 1;
    }
    std::size_t room = static_cast<std::size_t>(m_total - m_receivedBytes);
    // Bytes beyond the announced total are dropped: with a total of 1200, a third chunk of 500
    // adds only 200.
    std::size_t n = std::min(room, bytes.size());
    std::memcpy(m_buffer.data() + m_receivedBytes, bytes.data(), n);
    m_receivedBytes += static_cast<long>(n);
    ++m_chunkCount;
    if (m_receivedBytes >= m_total)
        Notify();
    return 1;
}

void FileImg::Notify() {
    m_notified = true;
    SetDone();
    platform::MessageTarget* window = m_window ? m_window : GetSinkMainWindow();
    platform::EventLoop* loop = platform::EventLoop::Current();
    // The notice is posted, not sent, so the receiver runs after OnData has unwound and may then
    // delete the request. It carries the id rather than a pointer, which could be stale by the
    // time it is handled.
    if (window && loop && platform::MessageTarget::IsAlive(window))
        loop->PostMessage(window, m_message, m_tag, static_cast<std::intptr_t>(GetId()));
}

// FileImg2 -------------------------------------------------------------------------------------

FileImg2::FileImg2() = default;

// The state only moves forward. Payloads before the exact text "Confirm:" are kept as lines; those
// after it are read as binary packets, the object's header first.
int FileImg2::OnData(std::string_view payload) {
    if (m_state == 0) {
        if (payload == "Confirm:") {
            ProgLinkStub::Send("Main", platform::ToCp1256(GetKey()));
            m_state = 1;
            return 1;
        }
        m_lines.emplace_back(payload);
        return 1;
    }
    if (m_state == 1)
        return OnChunk(payload);
    return 0;
}

} // namespace olbem
