#include "platform/gui/Printing.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/gui/DC.h"

namespace platform::gui {

const std::vector<PaperSize>& PaperList() {
    static const std::vector<PaperSize> papers{{DMPAPER_LETTER, 2159, 2794},
                                               {DMPAPER_LEGAL, 2159, 3556},
                                               {DMPAPER_A3, 2970, 4200},
                                               {DMPAPER_A4, 2100, 2970},
                                               {DMPAPER_A5, 1480, 2100}};
    return papers;
}

std::optional<PaperSize> FindPaper(int id) {
    for (const PaperSize& p : PaperList())
        if (p.id == id)
            return p;
    return std::nullopt;
}

DeviceMode GetDeviceMode(const QPrinter& printer) {
    DeviceMode dm;
    const QPageSize size = printer.pageLayout().pageSize();
    dm.paperSize = 0;
    const struct {
        QPageSize::PageSizeId qt;
        int id;
    } known[] = {{QPageSize::Letter, DMPAPER_LETTER},
                 {QPageSize::Legal, DMPAPER_LEGAL},
                 {QPageSize::A3, DMPAPER_A3},
                 {QPageSize::A4, DMPAPER_A4},
                 {QPageSize::A5, DMPAPER_A5}};
    for (const auto& k : known)
        if (size.id() == k.qt)
            dm.paperSize = k.id;
    const QSizeF mm = size.size(QPageSize::Millimeter);
    dm.paperWidth = static_cast<int>(mm.width() * 10 + 0.5);
    dm.paperLength = static_cast<int>(mm.height() * 10 + 0.5);
    dm.orientation = printer.pageLayout().orientation() == QPageLayout::Landscape
                         ? DMORIENT_LANDSCAPE
                         : DMORIENT_PORTRAIT;
    dm.dpiX = dm.dpiY = printer.resolution();
    dm.pageWidth =
        static_cast<int>(printer.pageLayout().paintRect(QPageLayout::Millimeter).width() * 10);
    return dm;
}

std::unique_ptr<QPrinter> DefaultPrinter() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

bool PrintOn(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(QString::fromStdString(job.title));
    printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (job.pageCount < 1)
        return false;
    DC dc(static_cast<QPaintDevice*>(&printer));
    if (!dc.Painter().isActive())
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    for (int i = 1; i <= job.pageCount; ++i) {
        if (i > 1 && !printer.newPage())
            return false;
        if (job.paintPage)
            job.paintPage(dc, i, QRect(0, 0, page.width(), page.height()));
    }
    return true;
}

bool PrintToPdf(const PrintJob& job, const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    return PrintOn(printer, job);
}

QWidget* MakePrintPreview(const PrintJob& job, QWidget* parent) {
    auto* printer = new QPrinter(QPrinter::ScreenResolution);
    auto* preview = new QPrintPreviewWidget(printer, parent);
    QObject::connect(preview, &QObject::destroyed, [printer] { delete printer; });
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview,
                     [job](QPrinter* p) { PrintOn(*p, job); });
    return preview;
}

} // namespace platform::gui
