#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/OleDate.h"
#include "series/Source.h"
#include "series/SourceFile.h"

namespace plintar {

// A source over a delimited text file: a header line, then one record per line, sent in the
// order of the lines' dates (lines of equal date, or without one, keep their file order).
// Fields are split at commas and tabs: each comma ends a field (so "a,,c" is a, "", c); a
// run of tabs, alone or next to a comma, is one delimiter. Column map entries are field
// positions 0..11; any other entry reads as absent.
//
// Ownership: once bound (Fetch did not answer "already bound"), the source owns the
// SourceFile it reads and deletes it in Cleanup, which runs after the last record and stops
// the refresh timer. A source that has been cleaned up is unbound: it prepares nothing until
// Fetch binds a file again.
class FileSource : public Source {
    QEB_DECLARE_SERIAL(FileSource)
public:
    FileSource();
    ~FileSource() override;

    // Opens the name read-only; null when the name is empty or the file cannot be opened.
    void* InitFromName() override;
    int PrepareSource() override;
    int MoveNext() override;
    int IsEOF() override { return m_current >= static_cast<long>(m_index.size()) ? 1 : 0; }
    // A number field: its leading decimal number; absent when empty, not a number or not
    // finite ("1e400").
    int GetDataItem(int item, double& value, std::string* text) override;
    // A date field: one of the C-locale date patterns, else a whole OLE date number.
    int GetDataItem(int item, platform::OleDate& date) override;
    void Cleanup() override;

    // Longest line kept (carriage returns not counted); a longer one is skipped whole, and
    // a pass says so once through the database log.
    static constexpr std::size_t kMaxLineBytes = 1024 * 1024;

    // Reads one line from the file: a line feed ends it (an empty line is a line), carriage
    // returns are dropped, lines longer than kMaxLineBytes are skipped. 0 when the end of the
    // file came before any character was kept and before any line feed.
    int GetLine(std::string& line);
    // Splits a line into the 12 fields (see the class comment); the fields after the line's
    // last are cleared. Returns the number of fields in the line.
    int Split(const std::string& line);
    const std::string& GetField(int index) const { return m_fields[index]; } // index 0..11
    int GetLineCount() const { return static_cast<int>(m_index.size()); }

private:
    struct LineEntry {
        std::uint64_t offset;
        platform::OleDate date; // invalid when the line has none: such lines sort last
    };
    // GetLine's step: 2 (and an empty line) for a line that was too long.
    int ReadLine(std::string& line);
    int SkippedLongLine(std::string& line);
    bool Adopt();
    bool Fill();
    std::uint64_t Position() const { return m_bufferStart + m_bufferPos; }
    bool SeekTo(std::uint64_t offset);

    std::unique_ptr<SourceFile> m_file;
    std::string m_fields[kColumns];
    std::vector<LineEntry> m_index;
    long m_current = 0;
    std::string m_line;
    bool m_toldLongLine = false;
    // Read buffer over the file: bytes [m_bufferStart, m_bufferStart + m_bufferLength).
    std::vector<char> m_buffer;
    std::uint64_t m_bufferStart = 0;
    std::size_t m_bufferLength = 0;
    std::size_t m_bufferPos = 0;
};

} // namespace plintar
