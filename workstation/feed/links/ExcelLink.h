#pragma once

#include <map>
#include <string>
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

class ExcelLink {
public:
    enum LinkType { CopyData = 0, LinkData = 1, LiveLink = 2 };

    explicit ExcelLink(const ExcelGrid& grid) : m_grid(grid) {}

    void SetHeaderRow(int on) { m_header = on; }
    // Copy Data and Live Link: the texts (Link Data stays disabled: see the README).
    int Export();
    int WriteHeaderRow(int sheetRow);
    bool SetCell(int row, int column, const std::string& text);
    int ResizeArea(int rows, int columns);

    Workbook& GetWorkbook() { return m_book; }
    int ExtentRows() const { return m_rows; }
    int ExtentColumns() const { return m_columns; }

private:
    const ExcelGrid& m_grid;
    Workbook m_book;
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
