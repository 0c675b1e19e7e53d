#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "workstation/feed/links/ExcelLink.h"

namespace olbem::test {

// A grid of two columns, the symbol and its last price as a number of two decimals, over the
// rows it is given: what a workbook link reads from a small market table.
struct PriceGrid : ExcelGrid {
    std::vector<std::vector<std::string>> rows;

    int GetRowCount() const override { return int(rows.size()); }
    int GetColumnCount() const override { return 2; }
    bool GetItemText(int r, int c, std::string& text) const override {
        text = rows[std::size_t(r)][std::size_t(c)];
        return true;
    }
    std::string GetColumnCaption(int c) const override { return c ? "Last" : "Symbol"; }
    std::string GetColumnField(int c) const override { return c ? "LastTradePrice" : "SymbolID"; }
    int GetColumnNumberFormat(int c, std::string& format) const override {
        format = c ? "#,##0.00" : "";
        return c ? 2 : 0;
    }
    bool GetRowSymbol(int, std::string&, std::string&) const override { return false; }
};

} // namespace olbem::test
