/*
 * Holds a sheet of cells in memory, fills it from a grid and writes it to an .xlsx file, once or
 * again and again as a live link. ExcelLink changes the book under m_bookLock and then tells the
 * live writer, whose thread takes a copy through the snapshot callback and saves that copy, so
 * disk work does not block cell updates. Both ways of saving go through SaveWorkbookReplacing,
 * which writes a temporary file and renames it over the target. The last two functions only build
 * link formulas as text.
 */
#include "workstation/feed/links/ExcelLink.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <xlsxwriter.h>

#include <unistd.h>

#include "platform/core/Text.h"

namespace olbem {

namespace {
constexpr bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
} // namespace

// Turns zero-based indices into a sheet name such as "AB1". Letters have no zero digit, hence the
// c - 1 in each step: column 27 starts with c = 28, gives 'B', then c = 1 gives 'A' in front.
std::string Workbook::CellName(int row, int column) {
    std::string letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
    return letters + std::to_string(row + 1);
}

bool Workbook::ReadsAsNumber(const std::string& text, double& value) {
    std::string digits;
    // Commas count as thousands separators wherever they stand, so "1,234.5" reads as 1234.5.
    for (char c : platform::TrimBlanks(text))
        if (c != ',')
            digits.push_back(c);
    if (digits.empty())
        return false;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value);
    // The whole text must be used up, so "12%" stays text, and isfinite turns away "inf" and
    // "nan", which from_chars accepts. On false, value may already hold the number at the front,
    // so callers must go by the result.
    return ec == std::errc() && ptr == end && std::isfinite(value);
}

void Workbook::SetCell(int row, int column, const std::string& text, const std::string& format) {
    Cell cell;
    cell.isNumber = ReadsAsNumber(text, cell.number);
    // The format is kept for numbers only. The new cell replaces the old one whole, including a
    // format set earlier by SetNumberFormat.
    if (cell.isNumber)
        cell.format = format;
    else
        cell.text = text;
    m_cells[{row, column}] = std::move(cell);
}

void Workbook::SetNumberFormat(int row, int column, const std::string& format) {
    m_cells[{row, column}].format = format;
}

// Both corners are inclusive; a range whose end lies before its start erases nothing.
void Workbook::Clear(int row0, int column0, int row1, int column1) {
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        auto [r, c] = it->first;
        if (r >= row0 && r <= row1 && c >= column0 && c <= column1)
            it = m_cells.erase(it);
        else
            ++it;
    }
}

const Workbook::Cell* Workbook::GetCell(int row, int column) const {
    auto it = m_cells.find({row, column});
    return it == m_cells.end() ? nullptr : &it->second;
}

bool Workbook::Save(const std::string& path, std::string* error) const {
    lxw_workbook* book = workbook_new(path.c_str());
    if (!book) {
        if (error)
            *error = "cannot create " + path;
        return false;
    }
    lxw_doc_properties props{};
    props.title = const_cast<char*>(kTitle);
    workbook_set_properties(book, &props);
    lxw_worksheet* sheet = workbook_add_worksheet(book, kSheet);
    // One library format for each distinct format string, shared by the cells that use it. The
    // workbook owns these objects, so they are not freed here.
    std::map<std::string, lxw_format*> formats;
    for (const auto& [at, cell] : m_cells) {
        lxw_format* format = nullptr;
        if (!cell.format.empty()) {
            auto& f = formats[cell.format];
            if (!f) {
                f = workbook_add_format(book);
                format_set_num_format(f, cell.format.c_str());
            }
            format = f;
        }
        auto row = lxw_row_t(at.first);
        auto col = lxw_col_t(at.second);
        // Strings always as strings: the writer never turns one into a formula.
        if (cell.isNumber)
            worksheet_write_number(sheet, row, col, cell.number, format);
        else if (!cell.text.empty())
            worksheet_write_string(sheet, row, col, cell.text.c_str(), format);
        else
            worksheet_write_blank(sheet, row, col, format);
    }
    // Closing is what writes the file, so errors of the disk show up here. It also frees the book
    // whatever the result, so book must not be used afterwards.
    lxw_error result = workbook_close(book);
    if (result != LXW_NO_ERROR) {
        if (error)
            *error = lxw_strerror(result);
        return false;
    }
    return true;
}

ExcelLink::~ExcelLink() {
    m_live.reset(); // its last copy is taken before the book goes
}

void ExcelLink::Changed() {
    if (m_live)
        m_live->Changed();
}

// Captions go through SetCell like other text, so one that reads as a number is stored as a
// number. The counts only grow here; ResizeArea is what shrinks them.
int ExcelLink::WriteHeaderRow(int sheetRow) {
    const int columns = m_grid.GetColumnCount();
    {
        std::lock_guard lock(m_bookLock);
        for (int c = 0; c < columns; ++c)
            m_book.SetCell(sheetRow, c, m_grid.GetColumnCaption(c));
    }
    m_rows = std::max(m_rows, sheetRow + 1);
    m_columns = std::max(m_columns, columns);
    Changed();
    return 1;
}

int ExcelLink::Export() {
    const int columns = m_grid.GetColumnCount();
    std::vector<std::string> formats(std::size_t(std::max(columns, 0)));
    for (int c = 0; c < columns; ++c) {
        std::string format;
        int kind = m_grid.GetColumnNumberFormat(c, format);
        if (kind == 1 || kind == 2)
            formats[std::size_t(c)] = format;
    }
    int sheetRow = 0;
    if (m_header) {
        WriteHeaderRow(0);
        sheetRow = 1;
    }
    bool readable = true;
    for (int row = 0; readable && row < m_grid.GetRowCount(); ++row) {
        for (int c = 0; c < columns; ++c) {
            std::string text;
            // The export ends at the first row the grid cannot give. The text is fetched before
            // the lock is taken, so the live writer's snapshot never waits for the grid.
            if (!m_grid.GetItemText(row, c, text)) {
                readable = false;
                break;
            }
            std::lock_guard lock(m_bookLock);
            m_book.SetCell(sheetRow, c, text, formats[std::size_t(c)]);
        }
        if (readable)
            ++sheetRow;
    }
    m_rows = std::max(m_rows, sheetRow);
    m_columns = std::max(m_columns, columns);
    return 1;
}

bool ExcelLink::SetCell(int row, int column, const std::string& text) {
    if (row < 0 || column < 0 || (m_live && m_live->Failed()))
        return false;
    // Callers count grid rows; with a header, grid row 0 is sheet row 1.
    int sheetRow = row + (m_header ? 1 : 0);
    std::string format;
    int kind = m_grid.GetColumnNumberFormat(column, format);
    {
        std::lock_guard lock(m_bookLock);
        m_book.SetCell(sheetRow, column, text, kind == 1 || kind == 2 ? format : std::string());
    }
    Changed();
    return true;
}

int ExcelLink::ResizeArea(int rows, int columns) {
    int sheetRows = rows + (m_header ? 1 : 0);
    {
        std::lock_guard lock(m_bookLock);
        // Uses the old extent, so it must run before m_rows and m_columns change. Going from 5 x 4
        // to 3 x 2 without a header clears columns 2 to 3 of rows 0 to 4, then rows 3 to 4 across
        // columns 0 to 3.
        if (columns < m_columns)
            m_book.Clear(0, columns, m_rows - 1, m_columns - 1);
        if (sheetRows < m_rows)
            m_book.Clear(sheetRows, 0, m_rows - 1, m_columns - 1);
    }
    m_rows = sheetRows;
    m_columns = columns;
    Changed();
    return 1;
}

bool ExcelLink::SaveAs(const std::filesystem::path& path, std::string* error) {
    // Unlike the live writer, this holds the lock through the whole disk write, so cell updates
    // wait for it.
    std::lock_guard lock(m_bookLock);
    return SaveWorkbookReplacing(m_book, path, error);
}

void ExcelLink::StartLive(const std::filesystem::path& path, int intervalMs) {
    // Ends and joins the old writer first, so two writers of this link never run side by side. The
    // callback below captures this and runs on the writer's thread, so the writer must not outlive
    // the link.
    m_live.reset();
    m_live = std::make_unique<ExcelLiveWriter>(
        path,
        [this] {
            std::lock_guard lock(m_bookLock);
            return m_book;
        },
        intervalMs);
}

// Only builds the path, in local time; the folder is made on saving. Two calls within the same
// second give the same name.
std::filesystem::path ExcelWorkbookPath(const std::filesystem::path& dataRoot, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "From Zorvan %Y-%m-%d %H-%M-%S.xlsx", &local);
    return dataRoot / "Excel" / name;
}

bool SaveWorkbookReplacing(const Workbook& book, const std::filesystem::path& path,
                           std::string* error) {
    std::error_code ec;
    // A failure here is not reported by itself: the Save below then fails and gives the error.
    std::filesystem::create_directories(path.parent_path(), ec);
    // A name of our own beside the file: the rename stays inside one folder.
    static std::atomic<unsigned> serial{0};
    const std::filesystem::path temporary =
        path.parent_path() / ("." + path.filename().string() + "." + std::to_string(::getpid()) +
                              "-" + std::to_string(++serial) + ".tmp");
    if (!book.Save(temporary.string(), error)) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is taken before the clean-up, because remove overwrites ec.
        if (error)
            *error = ec.message();
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// --- the live link's writer ----------------------------------------------------------

ExcelLiveWriter::ExcelLiveWriter(std::filesystem::path file, std::function<Workbook()> snapshot,
                                 int intervalMs)
    : m_file(std::move(file)), m_snapshot(std::move(snapshot)), m_intervalMs(intervalMs) {
    // Started in the body, when all members have been initialized, since Run uses them at once.
    m_thread = std::jthread([this](std::stop_token stop) { Run(stop); });
}

ExcelLiveWriter::~ExcelLiveWriter() {
    m_thread.request_stop();
    if (m_thread.joinable())
        m_thread.join();
}

// Cheap to call for each cell: changes made before the next pass collapse into one flag and so
// into one write.
void ExcelLiveWriter::Changed() {
    {
        std::lock_guard lock(m_lock);
        m_dirty = true;
    }
    m_wake.notify_one();
}

bool ExcelLiveWriter::WriteOnce() {
    // Gone means the user moved or deleted it: the link ends rather than making it again.
    if (!std::filesystem::exists(m_file))
        return false;
    // The snapshot is a full copy, so the slow save below works on data that no other thread
    // changes.
    const Workbook copy = m_snapshot();
    if (!SaveWorkbookReplacing(copy, m_file))
        return false;
    ++m_writes;
    return true;
}

void ExcelLiveWriter::Run(std::stop_token stop) {
    std::unique_lock lock(m_lock);
    while (!m_failed) {
        // On a stop this returns at once even when m_dirty is false, which is why the flag is
        // tested again.
        m_wake.wait(lock, stop, [this] { return m_dirty; });
        if (!m_dirty)
            return; // stopped with nothing to write
        // Cleared before the snapshot is taken: a change made during the write sets it again and
        // gets its own pass. Clearing it afterwards would lose that change.
        m_dirty = false;
        lock.unlock();
        const bool ok = WriteOnce();
        lock.lock();
        if (!ok) {
            m_failed = true;
            return;
        }
        if (stop.stop_requested())
            continue; // one more pass writes a change made meanwhile
        // At most one rewrite per interval; changes meanwhile are gathered into the next.
        m_wake.wait_for(lock, stop, std::chrono::milliseconds(m_intervalMs), [] { return false; });
    }
}

// Puts the link prefix before each name, a letter followed by letters or digits, and copies the
// rest as it is. "&(BID+ASK2)/2" loses its "&" and becomes "=(", link, "BID+", link, "ASK2)/2";
// the 2 after ASK belongs to the name, the last 2 does not.
int MakeDdeFormula(const std::string& symbol, const std::string& code,
                   const std::string& expression, std::string& out) {
    out = "=";
    std::string rest = expression;
    if (!rest.empty() && rest[0] == '&')
        rest.erase(0, 1);
    const std::string link = "ZORVAN|S" + symbol + "C" + code + "!";
    std::size_t pos = 0;
    while (pos < rest.size()) {
        std::size_t start = pos;
        while (start < rest.size() && !IsAsciiLetter(rest[start]))
            ++start;
        if (start == rest.size()) {
            out += rest.substr(pos);
            break;
        }
        std::size_t end = start + 1;
        while (end < rest.size() && (IsAsciiLetter(rest[end]) || platform::IsDigit(rest[end])))
            ++end;
        out += rest.substr(pos, start - pos) + link + rest.substr(start, end - start);
        pos = end;
    }
    return 1;
}

std::string DdeLinkFormula(const std::string& symbol, const std::string& field) {
    std::string formula;
    // A leading "&" marks an expression with names to link one by one. Other text is a single
    // field, whose blanks become "_", as in "Last Price" to "Last_Price".
    if (!field.empty() && field[0] == '&') {
        MakeDdeFormula(symbol, "1", field, formula);
        return formula;
    }
    std::string item = field;
    std::replace(item.begin(), item.end(), ' ', '_');
    return "=ZORVAN|S" + symbol + "C1!" + item;
}

} // namespace olbem
