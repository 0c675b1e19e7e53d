#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QFont>

#include "platform/core/Language.h"
#include "platform/gui/Printing.h"
#include "workstation/views/GridCommands.h"

namespace platform::gui {
class Window;
} // namespace platform::gui

namespace olbem {

class GridViewCore;
class TList;

// The text format of a cell, on the list and on the printed page: 0 left, 1 centre, 2 right.
std::uint32_t CellDrawFormat(int align);

// A grid view's rows leaving the window: Print to File's delimited text and the printed pages.
class GridPrinter {
public:
    // What printing needs of its view: the core with the rows, the list with its columns and
    // font, the window that owns the dialogs and runs the closing timer, and the language.
    struct Host {
        GridViewCore& core;
        std::function<TList&()> list;
        platform::gui::Window* window = nullptr;
        std::function<platform::Language()> language;
    };

    explicit GridPrinter(Host host) : m_host(std::move(host)) {}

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

    Host m_host;
};

} // namespace olbem
