#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/FileReplace.h"
#include "workstation/feed/requests/ProgLink.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/resources/ResourceIds.h"

namespace plintar {
class PGraph;
}

// The kinds of pending requests and what their replies mean. Binary replies are link
// packets: a 2-byte signed little-endian length, then the bytes (wire bytes, any value).
namespace olbem {

// Told to the window of a file or object transfer.
inline constexpr std::uint32_t WmFileReceived = res::WmFileReceived;
// A club's branding object arrived: wParam the kind, lParam the request's id.
inline constexpr std::uint32_t WmClubBranding = res::WmClubBranding;

// The length of a link packet payload: its first 2 bytes as a signed 16-bit number, cut to
// the bytes present; 0 for a payload shorter than 2 bytes. `bytes` gets what follows.
int ReadPacket(std::string_view payload, std::string_view& bytes);

// Chart points for a price series. Replies: "<n>,<date-time>,<open>,<high>,<low>,<close>,
// <volume>". Times that carry an hour are shifted by TimeZoneOffset - 2 hours (the server
// sends GMT+2).
class GraphData : public Sink {
public:
    GraphData();
    ~GraphData() override;

    // Releases the previous series and takes a user reference on the new one. 1.
    int SetGraph(plintar::PGraph* graph);
    plintar::PGraph* GetGraph() const { return m_graph; }
    void SetExport(int on) { m_export = on; }
    int GetExportStart() const { return m_exportStart; }

    int OnData(std::string_view payload) override;
    int Reset() override;
    // Writes the new points to the real-time folder (through the exporter) and forgets them.
    void ExportRealTime();

    // The process-wide hour offset of the user's clock from GMT.
    static void SetTimeZoneOffset(int hours);
    // Whether one was given (else the offset is 2 hours).
    static bool HasTimeZoneOffset();
    // Called with a series made for a reply that found none (opens its chart window).
    static void SetGraphOpener(std::function<void(plintar::PGraph*)> opener);
    // Writes points from `start` of the series with so many minutes per bar.
    static void SetExporter(std::function<void(plintar::PGraph*, int start, int minutes)> exporter);
    static bool HasGraphOpener();
    static bool HasExporter();

private:
    plintar::PGraph* m_graph = nullptr;
    double m_spanDays = 0;
    platform::TimerId m_timer = 0;
    int m_exportStart = -1;
    int m_unit = 0;
    int m_units = 0;
    int m_export = 0;
};

// Daily history rows into the table "History", keyed by the symbol, ':' and the date.
class HistoryData : public Sink {
public:
    explicit HistoryData(std::string symbol = {});
    void SetSymbol(std::string symbol) { m_symbol = std::move(symbol); }
    const std::string& GetSymbol() const { return m_symbol; }
    int OnData(std::string_view payload) override;
    // Nothing to empty: rows are keyed, the replay overwrites them. 1.
    int Reset() override { return 1; }

private:
    std::string m_symbol;
};

// A file in 500-byte chunks after a 280-byte header whose 32-bit size sits at offset 12.
// A chunk shorter than 500 bytes (or empty) ends the file; then the request deletes itself.
// The progress window is told synchronously: (chunks received, expected chunks), then (0, 0)
// at the end; it must not delete the request itself.
class FileData : public Sink {
public:
    FileData();
    ~FileData() override;

    // Prepares the file to write: the chunks go to a new temporary beside it, which replaces
    // the file when the last chunk has arrived; an unfinished download leaves the file as it
    // was. False when the temporary cannot be made.
    bool Open(const std::string& path);
    void SetProgressWindow(platform::MessageTarget* window) { m_progress = window; }

    int OnData(std::string_view payload) override;
    // A replay after a reconnect starts the file again: the server sends the header anew.
    int Reset() override;

    long GetAnnouncedSize() const { return m_size; }
    long GetWritten() const { return m_written; }
    int GetExpectedChunks() const { return m_expected; }
    int GetChunksReceived() const { return m_received; }

    static constexpr int kChunkSize = 500;
    static constexpr int kHeaderSize = 280;

private:
    void Tell(std::uintptr_t w, std::intptr_t l);

    std::unique_ptr<platform::FileReplacement> m_file;
    int m_expected = -1; // -1 while the header is pending
    int m_received = 0;
    unsigned char m_header[kHeaderSize] = {};
    long m_size = 0;
    long m_written = 0;
    platform::MessageTarget* m_progress = nullptr;
};

// An object in memory: a first packet of 8 bytes {total length, chunk count} (32-bit
// little-endian), then its chunks. When the bytes reach the total, the notice (4059 unless
// set otherwise) is posted once to the window with wParam = the tag and lParam = the
// request's id; the receiver finds it (FindSink), takes the buffer and deletes it. A total
// above the bound is refused: the request deletes itself unfinished, so the server is told
// to forget it.
class FileImg : public Sink {
public:
    FileImg();

    void SetWindow(platform::MessageTarget* window) { m_window = window; }
    void SetNotice(std::uint32_t message, std::uintptr_t tag) {
        m_message = message;
        m_tag = tag;
    }
    void SetNames(std::string objectName, std::string linkName) {
        m_objectName = std::move(objectName);
        m_linkName = std::move(linkName);
    }
    const std::string& GetObjectName() const { return m_objectName; }
    const std::string& GetLinkName() const { return m_linkName; }
    void SetKind(int kind) { m_kind = kind; }
    int GetKind() const { return m_kind; }
    // The title the receiver shows the object under (a club item's Name_Eng).
    void SetTitle(std::string title) { m_title = std::move(title); }
    const std::string& GetTitle() const { return m_title; }
    void SetText(std::string text) { m_text = std::move(text); }
    const std::string& GetText() const { return m_text; }

    int OnData(std::string_view payload) override;
    // Builds the line and clears the kept query: an object is never asked for twice.
    int BuildRequest(const std::string& query, std::string& line) override;

    long GetTotal() const { return m_total; }
    long GetAnnouncedChunks() const { return m_chunks; }
    long GetReceived() const { return m_receivedBytes; }
    int GetChunksReceived() const { return m_chunkCount; }
    bool IsComplete() const { return m_notified; }
    const std::vector<unsigned char>& GetBuffer() const { return m_buffer; }
    std::vector<unsigned char> TakeBuffer() { return std::move(m_buffer); }
    // Bytes already held elsewhere: the request is complete without asking the server.
    void SetComplete(std::vector<unsigned char> bytes) {
        m_total = m_receivedBytes = static_cast<long>(bytes.size());
        m_buffer = std::move(bytes);
        m_notified = true;
        SetDone();
    }

    // The largest object accepted, in bytes (64 MiB unless set).
    static constexpr long kDefaultMaxObjectBytes = 64L << 20;
    static void SetMaxObjectBytes(long bytes);
    static long GetMaxObjectBytes();

protected:
    int OnChunk(std::string_view payload);

private:
    void Notify();

    long m_total = 0;
    long m_chunks = 0;
    long m_receivedBytes = -1; // -1 while the header is pending
    int m_chunkCount = 0;
    bool m_notified = false;
    std::vector<unsigned char> m_buffer;
    platform::MessageTarget* m_window = nullptr; // null: the main window
    std::uint32_t m_message = WmFileReceived;
    std::uintptr_t m_tag = 0;
    int m_kind = 0;
    std::string m_title;
    std::string m_objectName, m_linkName, m_text;
};

// An object another party sends: text lines until "Confirm:", which is answered with the
// request's key over the link "Main"; the object's chunks follow.
class FileImg2 : public FileImg, public ProgLinkStub {
public:
    FileImg2();
    int OnData(std::string_view payload) override;
    int GetState() const { return m_state; }
    const std::vector<std::string>& GetLines() const { return m_lines; }

private:
    std::vector<std::string> m_lines;
    int m_state = 0; // 0 collecting lines, 1 receiving the object
};

} // namespace olbem
