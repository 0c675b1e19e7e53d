/*
 * Turns grid commands into text and numbers: ORDER BY strings, delimited text for export, and the
 * page layout of a printout. SortedOrder and SortedWithin share SortTerm, which makes a sortable
 * name out of a column's field. DelimitedText asks its callback for one row at a time and sends
 * each cell through AppendDelimitedField. LayOutPrint computes the sizes once, and PageRows then
 * uses the resulting layout to pick the rows of a page. No state is kept between calls.
 */
#include "workstation/views/GridCommands.h"

#include <algorithm>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

namespace {

// The field "Last Price" with brackets "[]" gives "[Last Price]". An expression loses its '&' and
// is not bracketed, and an alias replaces all before it: "&Price*2 As Twice" gives "Twice". With
// fewer than two bracket characters the field stays bare.
std::string SortTerm(const std::string& field, const std::string& brackets, bool quoteAlways) {
    std::string term;
    if (!field.empty() && field[0] == '&')
        term = field.substr(1);
    else if (quoteAlways || field.find(' ') != std::string::npos)
        term = brackets.size() >= 2 ? brackets.substr(0, 1) + field + brackets.substr(1, 1) : field;
    else
        term = field;
    const std::string upper = platform::AsciiUpper(term);
    const std::size_t as = upper.find(" AS ", 1);
    if (as != std::string::npos)
        term = term.substr(as + 4);
    return term;
}

} // namespace

std::string SortedOrder(const std::string& orderBy, const std::string& field,
                        const std::string& brackets, SortWay way) {
    const std::string term = SortTerm(field, brackets, way != SortWay::Ascending);
    switch (way) {
    case SortWay::Ascending:
        return term;
    case SortWay::Descending:
        return term + " DESC";
    case SortWay::Toggle:
        // "[Price]" sorted again becomes "[Price] DESC"; that no longer equals the term, so a
        // third time gives "[Price]" again.
        return platform::EqualsAsciiNoCase(orderBy, term) ? orderBy + " DESC" : term;
    }
    return term;
}

std::string SortedWithin(const std::string& orderBy, const std::string& field,
                         const std::string& brackets, bool descending) {
    const std::string term = SortTerm(field, brackets, descending);
    // The new column sorts within the existing order, and DESC applies to this last term alone:
    // "Name" and Price descending give "Name, [Price] DESC".
    std::string order = orderBy.empty() ? term : orderBy + ", " + term;
    if (descending)
        order += " DESC";
    return order;
}

void AppendDelimitedField(std::string& out, std::string_view text, const std::string& separator) {
    text = platform::TrimBlanks(text);
    bool quote = false;
    // The usual one-character separator is handled in a single pass; the other branch applies the
    // same rule to longer ones. With an empty separator, just quotes and line breaks call for
    // quoting.
    if (separator.size() == 1) {
        const char s = separator[0];
        for (char c : text)
            if (c == s || c == '"' || c == '\r' || c == '\n') {
                quote = true;
                break;
            }
    } else {
        quote = (!separator.empty() && text.find(separator) != std::string_view::npos) ||
                text.find_first_of("\"\r\n") != std::string_view::npos;
    }
    if (!quote) {
        out.append(text);
        return;
    }
    out += '"';
    for (char c : text) {
        // An inner quote is doubled, so that a reader does not take it for the end of the field.
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
}

std::string DelimitedText(const std::vector<std::string>& captions, int rows,
                          const std::function<void(int, std::vector<std::string>&)>& row,
                          const DelimitedOptions& options) {
    std::string out;
    const std::size_t columns = captions.size();
    if (options.header) {
        for (std::size_t c = 0; c < columns; ++c) {
            if (c > 0)
                out += options.separator;
            AppendDelimitedField(out, captions[c], options.separator);
        }
        out += options.lineEnd;
    }
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r) {
        // Kept from row to row, so that the texts reuse their storage.
        texts.resize(columns);
        // Without clearing, a cell that the callback leaves alone would repeat the text of the row
        // before.
        for (std::string& t : texts)
            t.clear();
        row(r, texts);
        for (std::size_t c = 0; c < columns; ++c) {
            // Separators follow the number of captions, not what the callback left: a short row
            // ends in empty fields and extra texts are dropped, so all lines have the same number
            // of fields.
            if (c > 0)
                out += options.separator;
            if (c < texts.size())
                AppendDelimitedField(out, texts[c], options.separator);
        }
        out += options.lineEnd;
    }
    return out;
}

PrintLayout LayOutPrint(int printerDpiX, int screenDpi, int printableHeight, int tallestText,
                        const std::vector<int>& listWidths, int columnsPerRow, int rowsPerRecord,
                        int listRows) {
    PrintLayout layout;
    // Whole numbers, as the screen's font is scaled; a printer coarser than the screen still
    // prints at scale 1.
    layout.scale = screenDpi > 0 ? std::max(1, printerDpiX / screenDpi) : 1;
    const int columnSlots = std::max(1, columnsPerRow);
    layout.widths.assign(static_cast<std::size_t>(columnSlots), 0);
    // At 600 printer and 96 screen dots per inch the scale is 6, so a list width of 80 becomes 480
    // and adds 490 to the grid. List columns beyond the slots get no width here.
    for (std::size_t c = 0; c < listWidths.size() && c < layout.widths.size(); ++c)
        layout.widths[c] = listWidths[c] * layout.scale;
    for (int w : layout.widths)
        layout.gridWidth += w + 10;
    layout.headerHeight = tallestText + 20;
    if (rowsPerRecord <= 1) {
        layout.rowHeight = tallestText + 10;
        layout.reserved = 2 * layout.headerHeight + 600;
    } else {
        layout.rowHeight = rowsPerRecord * (tallestText + 5) + 5;
        layout.reserved = 2 * layout.headerHeight + 200;
    }
    layout.rowHeight = std::max(1, layout.rowHeight);
    // A font too large for the paper still prints a row a page, never divides by zero.
    layout.rowsPerPage = std::max(1, (printableHeight - layout.reserved) / layout.rowHeight - 1);
    // Rounds up: 100 rows at 45 a page need 144 / 45 = 3 pages. An empty list still gets one page.
    layout.pages = std::max(1, (listRows + layout.rowsPerPage - 1) / layout.rowsPerPage);
    return layout;
}

// Pages count from 1. At 45 rows a page, page 3 of 100 rows starts at 90 and has 10; a page past
// the end gets a count of 0.
void PageRows(const PrintLayout& layout, int page, int listRows, int& first, int& count) {
    first = (page - 1) * layout.rowsPerPage;
    count = std::clamp(listRows - first, 0, layout.rowsPerPage);
}

std::string PageNumberText(int page, int pages) {
    // The numbers go in by place: a resource text is never used as a format.
    std::string text = platform::gui::Resources::LoadStringOr(res::IDS_PAGE_OF, "Page %d of %d ");
    // Each number replaces the first "%d" still left, so the page goes in before the total: page 2
    // of 5 gives "Page 2 of 5 ". A text with fewer places leaves the remaining numbers out.
    for (int n : {page, pages})
        if (const std::size_t at = text.find("%d"); at != std::string::npos)
            text.replace(at, 2, std::to_string(n));
    return text;
}

} // namespace olbem
