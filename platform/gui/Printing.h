#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// The printer's device mode as the platform describes it: the paper by its size code and,
// when set, its width and length in tenths of a millimetre (0 = as the code says), the
// orientation and the resolution; pageWidth is the printable width in tenths of a
// millimetre in the orientation chosen.
constexpr int DMPAPER_LETTER = 1, DMPAPER_LEGAL = 5, DMPAPER_A3 = 8, DMPAPER_A4 = 9,
              DMPAPER_A5 = 11;
constexpr int DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2;
struct DeviceMode {
    int paperSize = DMPAPER_A4;
    int paperWidth = 0;
    int paperLength = 0;
    int orientation = DMORIENT_PORTRAIT;
    int dpiX = 300, dpiY = 300;
    int pageWidth = 0;
};
// A paper the printer offers: its code and portrait size in tenths of a millimetre.
struct PaperSize {
    int id = 0;
    int width = 0, height = 0;
};
// The papers the printers here know (the device capabilities' paper list).
const std::vector<PaperSize>& PaperList();
std::optional<PaperSize> FindPaper(int id);
// What the printer is set to.
DeviceMode GetDeviceMode(const QPrinter& printer);
// The system's default printer, set up for printing without a dialog; null without one
// (callers include <QPrinter>).
std::unique_ptr<QPrinter> DefaultPrinter();

// Prints the job on the printer (already set up by a dialog or by the caller).
bool PrintOn(QPrinter& printer, const PrintJob& job);
// Prints the job into a PDF file; false when it cannot be written.
bool PrintToPdf(const PrintJob& job, const std::string& path);
// The print-preview window for the job, not yet shown; the caller owns it.
QWidget* MakePrintPreview(const PrintJob& job, QWidget* parent = nullptr);

} // namespace platform::gui
