#pragma once

#include <cstdint>
#include <string>

#include <QFont>

#include "platform/gui/Printing.h"
#include "workstation/views/GridCommands.h"

namespace olbem {

class GridView;

// The text format of a cell, on the list and on the printed page: 0 left, 1 centre, 2 right.
std::uint32_t CellDrawFormat(int align);

// A grid view's rows leaving the window: Print to File's delimited text and the printed pages.
class GridPrinter {
public:
    explicit GridPrinter(GridView& view) : m_view(view) {}

    std::string DelimitedRows(const DelimitedOptions& options) const;
    // Every row of the query, delimited; false when there are none or the file cannot be
    // written. A History view writes its captions first.
    bool PrintToFile(const std::string& path, DelimitedOptions options);
    bool WriteDelimitedFile(const std::string& path, const DelimitedOptions& options);
    // The save dialog, then the export settings.
    void PrintToFileCommand();
    platform::gui::PrintJob MakePrintJob(int printerDpiX, int printableHeight, PrintLayout* layout);
    // Closes the view's frame 2 s after a print made only for printing.
    void ClosePrintedFrameLater();

private:
    QFont PrintFont(int scale) const;

    GridView& m_view;
};

} // namespace olbem
