/*
 * Prints a view page by page, to a printer or into a preview window, and can draw a single page
 * into an image. Printing and preview both start with OnPreparePrinting, draw through PrintPages
 * and finish with OnEndPrinting. The PrintInfo passed along carries the page range, which the
 * view's overrides may change on the way.
 */
#include "platform/gui/ViewPrinting.h"

#include <QImage>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gui/DC.h"

namespace platform::gui {

namespace {

bool SystemPrinterSetup(QPrinter& printer, bool dialog) {
    if (dialog) {
        QPrintDialog chooser(&printer);
        return chooser.exec() == QDialog::Accepted;
    }
    // Without a dialog the default printer is used; having none counts as failure.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return false;
    printer.setPrinterName(info.printerName());
    return true;
}

// One setup shared by all views; while it is empty, DoPreparePrinting falls back to
// SystemPrinterSetup.
PrinterSetup& Setup() {
    static PrinterSetup setup;
    return setup;
}

// Only the size of the printable area is kept: one of 4000 x 6000 at (100, 100) becomes (0, 0,
// 4000, 6000).
QRect PageRect(QPrinter& printer) {
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRect(0, 0, page.width(), page.height());
}

} // namespace

PrinterSetup SetPrinterSetup(PrinterSetup setup) {
    PrinterSetup old = std::move(Setup());
    Setup() = std::move(setup);
    return old;
}

PrintableView::~PrintableView() {
    if (m_preview) {
        // The view is going: its end of printing must not run from the window's close.
        QObject::disconnect(m_preview.data(), nullptr, nullptr, nullptr);
        // The window's handlers capture this view and it paints on m_printer, so it has to go
        // before both.
        delete m_preview.data();
    }
}

bool PrintableView::DoPreparePrinting(PrintInfo& info) {
    if (info.preview)
        return info.printer != nullptr;
    if (info.printer == nullptr)
        return false;
    const PrinterSetup& setup = Setup();
    return setup ? setup(*info.printer, !info.direct)
                 : SystemPrinterSetup(*info.printer, !info.direct);
}

bool PrintableView::PrintPages(QPrinter& printer, PrintInfo& info) {
    DC dc(static_cast<QPaintDevice*>(&printer));
    if (!dc.Painter().isActive())
        return false;
    info.drawRect = PageRect(printer);
    OnBeginPrinting(dc, info);
    bool ok = true;
    for (int page = info.minPage; page <= info.maxPage && info.continuePrinting; ++page) {
        // The printer opens with a page ready, so pages 2 to 4 need just two calls of newPage. A
        // range with minPage above maxPage draws nothing and still succeeds.
        if (page > info.minPage && !printer.newPage()) {
            ok = false;
            break;
        }
        info.currentPage = page;
        info.drawRect = PageRect(printer);
        OnPrint(dc, info);
    }
    return ok;
}

bool PrintableView::RunPrint(bool direct) {
    QPrinter printer(QPrinter::HighResolution);
    PrintInfo info;
    info.direct = direct;
    info.printer = &printer;
    if (!OnPreparePrinting(info))
        return false;
    const bool ok = PrintPages(printer, info);
    // There is no DC to pass, since the one in PrintPages is already gone.
    OnEndPrinting(nullptr, info);
    return ok && printer.printerState() != QPrinter::Error;
}

bool PrintableView::OnFilePrint() {
    return RunPrint(false);
}

bool PrintableView::OnFilePrintDirect() {
    return RunPrint(true);
}

bool PrintableView::OnFilePrintPreview() {
    if (m_preview) {
        m_preview->raise();
        return true;
    }
    // Printer and info are members because open() below returns at once, while the window goes on
    // using them.
    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    m_printer->setResolution(600);
    m_previewInfo = PrintInfo{};
    m_previewInfo.preview = true;
    m_previewInfo.printer = m_printer.get();
    if (!OnPreparePrinting(m_previewInfo)) {
        m_printer.reset();
        return false;
    }
    auto* preview = new QPrintPreviewDialog(m_printer.get(), PreviewParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    if (const std::string title = PreviewTitle(); !title.empty())
        preview->setWindowTitle(QString::fromStdString(title));
    m_preview = preview;
    QObject::connect(preview, &QPrintPreviewDialog::paintRequested, preview, [this](QPrinter* p) {
        // The window may ask for painting repeatedly, so each pass starts from a copy with an open
        // end of 65535 pages. The view has to lower maxPage or clear continuePrinting to stop
        // earlier; the resulting maxPage is kept for OnEndPrinting.
        PrintInfo info = m_previewInfo;
        info.printer = p;
        info.maxPage = 0xFFFF;
        info.continuePrinting = true;
        PrintPages(*p, info);
        m_previewInfo.maxPage = info.maxPage;
    });
    QObject::connect(preview, &QDialog::finished, preview, [this] {
        // The printer outlives the window's last paint: both go once the event is done.
        m_preview = nullptr;
        OnEndPrinting(nullptr, m_previewInfo);
    });
    preview->open();
    return true;
}

bool PrintableView::RenderPage(QPrinter& printer, int page, QImage& out) {
    const QRect rect = PageRect(printer);
    out = QImage(rect.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    // Dots per inch to dots per metre, rounded: 600 / 0.0254 is about 23622.05, giving 23622.
    const int dpm = static_cast<int>(printer.resolution() / 0.0254 + 0.5);
    out.setDotsPerMeterX(dpm);
    out.setDotsPerMeterY(dpm);
    PrintInfo info;
    info.preview = true;
    info.printer = &printer;
    info.drawRect = rect;
    DC dc(&out);
    OnBeginPrinting(dc, info);
    // Tested only now because OnBeginPrinting may set the range. On false, the image is already a
    // blank page.
    if (page < info.minPage || page > info.maxPage)
        return false;
    info.currentPage = page;
    OnPrint(dc, info);
    return true;
}

} // namespace platform::gui
