#pragma once

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

// The spreadsheet link: a grid view copied into a workbook of our own, written as .xlsx.
// Cells are named in A1 notation (column 0 = "A", 26 = "AA"; row index + 1). No cell is ever
// a formula: a text that reads whole as a number (C locale, commas removed) is stored as a
// number, anything else as a string, "=1+1" included.
namespace olbem {

// What the link reads of a grid view.
class ExcelGrid {
public:
    virtual ~ExcelGrid() = default;
    virtual int GetRowCount() const = 0;
    virtual int GetColumnCount() const = 0;
    // False when the cell cannot be read (the fill ends there).
    virtual bool GetItemText(int row, int column, std::string& text) const = 0;
    virtual std::string GetColumnCaption(int column) const = 0;
    virtual std::string GetColumnField(int column) const = 0;
    // The column's kind (1 and 2 are numeric) and, for those, its number format.
    virtual int GetColumnNumberFormat(int column, std::string& format) const = 0;
    // The row's trimmed SymbolID and topic number; false when the row has none.
    virtual bool GetRowSymbol(int row, std::string& symbol, std::string& code) const = 0;
};

// An in-memory workbook of one sheet.
class Workbook {
public:
    static constexpr const char* kTitle = "DDE Link From Zorvan";
    static constexpr const char* kSheet = "From Zorvan";

    struct Cell {
        bool isNumber = false;
        double number = 0;
        std::string text;
        std::string format; // number format, empty for the general one
    };

    static std::string CellName(int row, int column);
    // The cell's value from a text, as the class comment says; the format is kept for
    // numbers only.
    void SetCell(int row, int column, const std::string& text, const std::string& format = {});
    void SetNumberFormat(int row, int column, const std::string& format);
    // Empties the area, both corners included.
    void Clear(int row0, int column0, int row1, int column1);
    const Cell* GetCell(int row, int column) const;
    std::size_t CellCount() const { return m_cells.size(); }
    // Writes the workbook as .xlsx; false (and the reason) when it cannot be written.
    bool Save(const std::string& path, std::string* error = nullptr) const;

    // Whether the text reads whole as a number, and which.
    static bool ReadsAsNumber(const std::string& text, double& value);

private:
    std::map<std::pair<int, int>, Cell> m_cells; // by (row, column)
};

// Where an exported workbook goes: the data folder's "Excel" sub-folder,
// "From Zorvan <yyyy-mm-dd hh-mm-ss>.xlsx" of the local time `now`.
std::filesystem::path ExcelWorkbookPath(const std::filesystem::path& dataRoot, std::time_t now);

// Writes a workbook through a new file beside `path` renamed over it (the folder made when
// missing), so a reader never sees half a workbook. False (and the reason) on any failure.
bool SaveWorkbookReplacing(const Workbook& book, const std::filesystem::path& path,
                           std::string* error = nullptr);

// The live link's file: after each change the sheet is copied and rewritten by a worker
// thread, at most once per interval. The file having gone (moved, deleted) or a failed write
// ends the link: Failed() then stays true and nothing more is written.
// Thread: Changed and Failed from the UI thread; the copy is taken through `snapshot`, which
// the owner guards.
class ExcelLiveWriter {
public:
    ExcelLiveWriter(std::filesystem::path file, std::function<Workbook()> snapshot,
                    int intervalMs = 1000);
    // Writes a change still pending (unless failed), then stops.
    ~ExcelLiveWriter();
    ExcelLiveWriter(const ExcelLiveWriter&) = delete;
    ExcelLiveWriter& operator=(const ExcelLiveWriter&) = delete;

    void Changed();
    bool Failed() const { return m_failed; }
    int Writes() const { return m_writes; }
    const std::filesystem::path& File() const { return m_file; }

private:
    void Run(std::stop_token stop);
    bool WriteOnce();

    const std::filesystem::path m_file;
    std::function<Workbook()> m_snapshot;
    const int m_intervalMs;
    std::mutex m_lock;
    std::condition_variable_any m_wake;
    bool m_dirty = false;
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_writes{0};
    std::jthread m_thread;
};

class ExcelLink {
public:
    enum LinkType { CopyData = 0, LinkData = 1, LiveLink = 2 };

    explicit ExcelLink(const ExcelGrid& grid) : m_grid(grid) {}
    ~ExcelLink();

    void SetHeaderRow(int on) { m_header = on; }
    // Copy Data and Live Link: the texts (Link Data stays disabled: see the README).
    int Export();
    int WriteHeaderRow(int sheetRow);
    // False once a live link's file is gone or a write of it failed.
    bool SetCell(int row, int column, const std::string& text);
    int ResizeArea(int rows, int columns);

    // The exported workbook to its file (see SaveWorkbookReplacing).
    bool SaveAs(const std::filesystem::path& path, std::string* error = nullptr);
    // Live Link: from now on every change rewrites that file (saved already).
    void StartLive(const std::filesystem::path& path, int intervalMs = 1000);
    bool IsLive() const { return m_live != nullptr; }
    const ExcelLiveWriter* Live() const { return m_live.get(); }

    Workbook& GetWorkbook() { return m_book; }
    int ExtentRows() const { return m_rows; }
    int ExtentColumns() const { return m_columns; }

private:
    void Changed();

    const ExcelGrid& m_grid;
    // Guards m_book while a live writer copies it.
    std::mutex m_bookLock;
    Workbook m_book;
    std::unique_ptr<ExcelLiveWriter> m_live;
    int m_header = 1;
    int m_rows = 0, m_columns = 0;
};

// "=ZORVAN|S<symbol>C<code>!<item>" for every identifier of the expression (a leading "&"
// dropped); identifiers are an ASCII letter and the letters and digits that follow it.
int MakeDdeFormula(const std::string& symbol, const std::string& code,
                   const std::string& expression, std::string& out);
// The formula of one cell: the field's blanks become "_"; a field beginning with "&" is an
// expression (MakeDdeFormula).
std::string DdeLinkFormula(const std::string& symbol, const std::string& field);

} // namespace olbem
