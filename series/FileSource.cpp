/*
 * Reads lines of comma- or tab-separated fields from a file and serves them in date order.
 * PrepareSource scans the file once, noting each line's offset and date, and sorts that index;
 * MoveNext then seeks to one indexed line at a time and splits it into m_fields, where GetDataItem
 * looks values up. Line reading goes through a buffer that Adopt, Fill and SeekTo keep matched to
 * the file: m_bufferStart is the file offset of its first byte and m_bufferPos the next byte to
 * read. Cleanup deletes the file, so another must be bound before a further pass.
 */
#include "series/FileSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/core/Number.h"
#include "recordsets/database/DbLog.h"
#include "series/DataPoint.h"

using platform::OleDate;

namespace plintar {

QEB_IMPLEMENT_SERIAL(FileSource, Source, 0)

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
} // namespace

FileSource::FileSource() = default;

FileSource::~FileSource() {
    // Virtual dispatch in a destructor would not reach a derived override anyway; the qualified
    // name makes that plain.
    FileSource::Cleanup();
}

void* FileSource::InitFromName() {
    return DiskSourceFile::Open(GetName(), GetNameOrigin()).release();
}

bool FileSource::Adopt() {
    if (!m_file) {
        if (!GetBound())
            return false;
        // Ownership of the bound file passes to m_file here, while the bound pointer stays set.
        // Cleanup has to clear both.
        m_file.reset(static_cast<SourceFile*>(GetBound()));
    }
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    // An empty window at the file's present position, so the first read calls Fill.
    m_bufferStart = m_file->GetPosition();
    m_bufferLength = m_bufferPos = 0;
    return true;
}

// Valid once the buffer is used up, since the window moves on by its full length: after 65536
// bytes from offset 0 it starts at 65536.
bool FileSource::Fill() {
    m_bufferStart += m_bufferLength;
    m_bufferPos = 0;
    m_bufferLength = m_file->Read(m_buffer.data(), m_buffer.size());
    return m_bufferLength > 0;
}

bool FileSource::SeekTo(std::uint64_t offset) {
    // An offset just past the last buffered byte is accepted too, because the next Fill continues
    // exactly there.
    if (offset >= m_bufferStart && offset - m_bufferStart <= m_bufferLength) {
        m_bufferPos = static_cast<std::size_t>(offset - m_bufferStart);
        return true;
    }
    if (!m_file->Seek(offset))
        return false;
    m_bufferStart = offset;
    m_bufferLength = m_bufferPos = 0;
    return true;
}

// Skips over-long lines, so the caller sees 1 for a line or 0 at the end.
int FileSource::GetLine(std::string& line) {
    for (;;) {
        const int got = ReadLine(line);
        if (got != 2)
            return got;
    }
}

// Returns 1 for a line, 0 at the end and 2 for a line that was too long and has been read past. A
// line that spans several buffers is put together piece by piece.
int FileSource::ReadLine(std::string& line) {
    line.clear();
    if (!m_file)
        return 0;
    bool tooLong = false;
    for (;;) {
        if (m_bufferPos == m_bufferLength && !Fill()) {
            if (tooLong)
                return SkippedLongLine(line);
            // A last line without a line feed still counts when it holds text.
            return line.empty() ? 0 : 1;
        }
        const char* begin = m_buffer.data() + m_bufferPos;
        const std::size_t available = m_bufferLength - m_bufferPos;
        const char* feed = static_cast<const char*>(std::memchr(begin, '\n', available));
        const std::size_t length = feed ? static_cast<std::size_t>(feed - begin) : available;
        m_bufferPos += length;
        if (!tooLong) {
            // Marks where the new piece begins, so that earlier text is not scanned again for
            // carriage returns.
            const std::size_t kept = line.size();
            line.append(begin, length);
            if (std::memchr(line.data() + kept, '\r', length))
                line.erase(
                    std::remove(line.begin() + static_cast<std::ptrdiff_t>(kept), line.end(), '\r'),
                    line.end());
            // Carriage returns are dropped before the length counts.
            if (line.size() > kMaxLineBytes) {
                tooLong = true;
                line.clear();
                line.shrink_to_fit();
            }
        }
        if (feed) {
            // Steps over the line feed, leaving the position at the start of the next line, where
            // PrepareSource takes its offset.
            ++m_bufferPos;
            return tooLong ? SkippedLongLine(line) : 1;
        }
    }
}

int FileSource::SkippedLongLine(std::string& line) {
    line.clear();
    // One log entry per pass, as PrepareSource resets the flag.
    if (!m_toldLongLine) {
        m_toldLongLine = true;
        kelmora::DbLog("file source " + GetName() + ": lines longer than " +
                       std::to_string(kMaxLineBytes) + " bytes skipped");
    }
    return 2;
}

// A run of separators ends one field, and tabs in it add none: "a\t\tb" gives two fields, "a,,b"
// gives three with an empty middle one, and "a," gives one. Fields beyond kColumns are counted but
// not stored.
int FileSource::Split(const std::string& line) {
    int count = 0;
    auto emit = [&](std::string_view field) {
        if (count < kColumns)
            m_fields[count].assign(field);
        ++count;
    };
    const std::size_t length = line.size();
    std::size_t start = 0, i = 0;
    while (i < length) {
        if (line[i] != ',' && line[i] != '\t') {
            ++i;
            continue;
        }
        const std::string_view field(line.data() + start, i - start);
        int commas = 0;
        for (; i < length && (line[i] == ',' || line[i] == '\t'); ++i)
            commas += line[i] == ',';
        emit(field);
        // Every comma after the first in the run closes an empty field.
        for (int k = 1; k < commas; ++k)
            emit({});
        start = i;
    }
    if (start < length)
        emit(std::string_view(line.data() + start, length - start));
    // Clears what a longer previous line left behind.
    for (int k = std::min(count, kColumns); k < kColumns; ++k)
        m_fields[k].clear();
    return count;
}

int FileSource::PrepareSource() {
    if (!Adopt())
        return 0;
    m_index.clear();
    if (!SeekTo(0))
        return 0;
    m_toldLongLine = false;
    ReadLine(m_line); // the header: one line, however long
    for (;;) {
        // Taken before the read, so that it points at the start of the line.
        const std::uint64_t offset = Position();
        const int got = ReadLine(m_line);
        if (got == 0)
            break;
        if (got == 2)
            continue; // never indexed, so never sent
        Split(m_line);
        OleDate date;
        // The qualified call keeps the index on this class's date parsing even if a derived class
        // overrides it. A line without a readable date stays in the index with the invalid date.
        if (!FileSource::GetDataItem(ItemStamp, date))
            date = OleDate::InvalidDate();
        m_index.push_back({offset, date});
    }
    // The stable sort keeps lines with equal dates in file order.
    std::stable_sort(m_index.begin(), m_index.end(),
                     [](const LineEntry& a, const LineEntry& b) { return a.date < b.date; });
    // One before the first entry, so that MoveNext steps to entry 0 and loads it.
    m_current = -1;
    MoveNext();
    return 1;
}

int FileSource::MoveNext() {
    // Stops at the index size, so repeated calls past the end do not run on.
    if (m_current < static_cast<long>(m_index.size()))
        ++m_current;
    if (m_current >= static_cast<long>(m_index.size()) || !m_file)
        return 0;
    SeekTo(m_index[m_current].offset); // when it cannot, reading goes on from where it stands
    if (!GetLine(m_line)) {
        // Splitting an empty text clears the fields, so the previous line's values are not read
        // again.
        Split(std::string());
        return 0;
    }
    Split(m_line);
    return 1;
}

int FileSource::GetDataItem(int item, double& value, std::string* text) {
    const int field = GetColumn(item);
    if (field < 0 || field >= kColumns)
        return 0;
    const std::string& t = m_fields[field];
    std::size_t used = 0;
    const double v = platform::ReadNumber(t, &used);
    // Text with no leading number counts as absent, not as 0.
    if (used == 0 || !std::isfinite(v))
        return 0;
    value = v;
    if (text)
        *text = t;
    return 1;
}

int FileSource::GetDataItem(int item, OleDate& date) {
    const int field = GetColumn(item);
    if (field < 0 || field >= kColumns)
        return 0;
    const std::string& t = m_fields[field];
    if (t.empty())
        return 0;
    if (std::optional<OleDate> parsed = OleDate::Parse(t)) {
        date = *parsed;
        return 1;
    }
    // Date text is tried first; a whole number is then taken as an OLE date value if that is
    // valid.
    if (std::optional<double> number = platform::ParseWholeNumber(t)) {
        const OleDate d(*number);
        if (d.IsValid()) {
            date = d;
            return 1;
        }
    }
    return 0;
}

void FileSource::Cleanup() {
    // A refresh pass would find nothing bound: the file goes here.
    StopRefreshTimer();
    m_index.clear();
    m_index.shrink_to_fit();
    m_current = 0;
    // Takes over a bound file that was never adopted, so that it is deleted too. When m_file is
    // set it already owns that object, and a second takeover would delete it twice.
    if (!m_file && GetBound())
        m_file.reset(static_cast<SourceFile*>(GetBound()));
    m_file.reset();
    // The pointer would otherwise refer to the deleted file and be adopted again by the next pass.
    SetBound(nullptr);
    for (std::string& f : m_fields)
        f.clear();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_bufferStart = 0;
    m_bufferLength = m_bufferPos = 0;
}

} // namespace plintar
