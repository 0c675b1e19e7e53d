#pragma once

#include <functional>
#include <string>

#include <QRect>

class QPrinter;
class QWidget;

// Printing over Qt PrintSupport: pages are painted through a DC; printing to a file writes
// a PDF, and the preview shows the same pages.
namespace platform::gui {

class DC;

struct PrintJob {
    std::string title;
    int pageCount = 1;
    bool landscape = false;
    // Paints page `page` (from 1) inside `pageRect` (device pixels of the printer).
    std::function<void(DC& dc, int page, const QRect& pageRect)> paintPage;
};

// Prints the job on the printer (already set up by a dialog or by the caller).
bool PrintOn(QPrinter& printer, const PrintJob& job);
// Prints the job into a PDF file; false when it cannot be written.
bool PrintToPdf(const PrintJob& job, const std::string& path);
// The print-preview window for the job, not yet shown; the caller owns it.
QWidget* MakePrintPreview(const PrintJob& job, QWidget* parent = nullptr);

} // namespace platform::gui
