#pragma once

#include <functional>
#include <string>

#include "platform/core/Language.h"
#include "workstation/feed/links/ExcelLink.h"
#include "workstation/views/GridViewCore.h"

// A grid view's live copy in a workbook: the spreadsheet link behind the view's link port.
namespace olbem {

class GridSheetLink : public GridLink {
public:
    // What the link reads of its view: the core's records and columns, the view's language
    // for the captions, and a column's field.
    struct Source {
        GridViewCore& core;
        std::function<platform::Language()> language;
        std::function<std::string(int column)> columnField;
    };

    // With a header row, the sheet's first row holds the captions.
    GridSheetLink(Source source, bool headerRow);

    bool WriteCell(int row, int column, const std::string& text) override;
    void SetExtent(int rows, int columns) override;
    void RewriteHeader() override;

    ExcelLink& Sheet() { return m_link; }

    // What the link reads of the view.
    class ViewGrid : public ExcelGrid {
    public:
        explicit ViewGrid(Source source) : m_source(std::move(source)) {}
        int GetRowCount() const override;
        int GetColumnCount() const override;
        bool GetItemText(int row, int column, std::string& text) const override;
        std::string GetColumnCaption(int column) const override;
        std::string GetColumnField(int column) const override;
        int GetColumnNumberFormat(int column, std::string& format) const override;
        bool GetRowSymbol(int row, std::string& symbol, std::string& code) const override;

    private:
        Source m_source;
    };

private:
    ViewGrid m_grid;
    ExcelLink m_link;
    bool m_header;
};

} // namespace olbem
