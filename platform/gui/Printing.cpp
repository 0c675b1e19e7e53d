#include "platform/gui/Printing.h"

#include <QPageLayout>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include "platform/gui/DC.h"

namespace platform::gui {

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
