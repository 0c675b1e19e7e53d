#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The grid view's presentation commands that need no window: sort terms, the delimited text
// of Print to File and the page layout of printing.
namespace olbem {

enum class SortWay { Ascending, Descending, Toggle };

// The order text after sorting by a field. `brackets` holds the two identifier quotes ("[]");
// shorter, none are used. An expression field ("&...") goes without its '&', and an " AS "
// expression sorts by its alias. Ascending quotes only a field holding a blank; descending
// and the header toggle always quote. Toggle appends " DESC" when the order is already the
// term, else the order becomes the term.
std::string SortedOrder(const std::string& orderBy, const std::string& field,
                        const std::string& brackets, SortWay way);
// A secondary sort: the term appended to the order text after ", ".
std::string SortedWithin(const std::string& orderBy, const std::string& field,
                         const std::string& brackets, bool descending);

struct DelimitedOptions {
    std::string separator = ",";
    std::string lineEnd = "\r\n";
    bool header = false;
};

// One field of Print to File: trimmed; a field holding the separator, a double quote or a
// line end is enclosed in double quotes with its inner quotes doubled, so that later fields
// keep their place. Appended to `out`.
void AppendDelimitedField(std::string& out, std::string_view text, const std::string& separator);
// The whole text: the captions line when asked, then one line per row. `row` gives the texts
// of a row's columns.
std::string DelimitedText(const std::vector<std::string>& captions, int rows,
                          const std::function<void(int, std::vector<std::string>&)>& row,
                          const DelimitedOptions& options);

// The page layout of a printed grid, in printer units.
struct PrintLayout {
    int scale = 1;           // printer dpi / screen dpi, at least 1
    std::vector<int> widths; // per column slot
    int gridWidth = 0;
    int headerHeight = 0;
    int rowHeight = 0;
    int reserved = 0;
    int rowsPerPage = 1; // at least 1, whatever the font and the paper
    int pages = 1;
};

PrintLayout LayOutPrint(int printerDpiX, int screenDpi, int printableHeight, int tallestText,
                        const std::vector<int>& listWidths, int columnsPerRow, int rowsPerRecord,
                        int listRows);
// The first row and the count of rows of a page (from 1).
void PageRows(const PrintLayout& layout, int page, int listRows, int& first, int& count);
// "Page %d of %d ".
std::string PageNumberText(int page, int pages);

} // namespace olbem
