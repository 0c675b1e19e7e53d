#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QRect>

class QPrinter;
#include <QPrintPreviewDialog>
class QWidget;

// A view's standard printing: Print (a print dialog), direct print (the default printer) and
// Print Preview run the view's printing operations in the class library's order: prepare,
// begin, one print per page, end.
namespace platform::gui {

class DC;

struct PrintInfo {
    bool preview = false;
    bool direct = false;
    int minPage = 1;
    int maxPage = 0xFFFF; // the view sets its last page while beginning
    int currentPage = 1;
    bool continuePrinting = true;
    QRect drawRect; // the printable page, in printer pixels
    QPrinter* printer = nullptr;
};

// Sets up the printer of a print: with `dialog` the user's print dialog, else the default
// printer. False when there is none or the user cancels. Tests replace it.
using PrinterSetup = std::function<bool(QPrinter& printer, bool dialog)>;
PrinterSetup SetPrinterSetup(PrinterSetup setup);

class PrintableView {
public:
    virtual ~PrintableView();

    // The preparation: false ends the job before anything prints.
    virtual bool OnPreparePrinting(PrintInfo& info) { return DoPreparePrinting(info); }
    virtual void OnBeginPrinting(DC&, PrintInfo&) {}
    virtual void OnPrint(DC&, PrintInfo&) {}
    virtual void OnEndPrinting(DC*, PrintInfo&) {}

    // The library's preparation: a print asks for its printer, a preview takes a 600-dpi one.
    bool DoPreparePrinting(PrintInfo& info);

    // The commands. A print answers whether pages went to the printer; a preview opens its
    // window (not modal) and ends the job when that closes.
    bool OnFilePrint();
    bool OnFilePrintDirect();
    bool OnFilePrintPreview();

    // The preview window while it is open; null otherwise.
    QPrintPreviewDialog* PreviewWindow() const { return m_preview.data(); }
    // Paints one page as the printer would into an image of the printer's page size.
    bool RenderPage(QPrinter& printer, int page, QImage& out);

protected:
    // Where the preview window belongs (its parent); null for a top-level one.
    virtual QWidget* PreviewParent() const { return nullptr; }
    // The preview window's title; empty keeps the toolkit's own.
    virtual std::string PreviewTitle() const { return {}; }

private:
    bool RunPrint(bool direct);
    // Begin, pages, as the printer takes them; false when the printer refuses.
    bool PrintPages(QPrinter& printer, PrintInfo& info);

    std::unique_ptr<QPrinter> m_printer; // the preview's
    PrintInfo m_previewInfo;
    QPointer<QPrintPreviewDialog> m_preview;
};

} // namespace platform::gui
