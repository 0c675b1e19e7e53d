/*
 * Prints the chart by redrawing its panes and axes on a printer DC, scaled so that the chart's
 * width fills the paper's. The PDF, direct and preview routes each read a device mode from a
 * printer, wrap it in a job through MakePrintJob, and leave OnPrint to paint the page when the job
 * runs. PrintWidth supplies both the scale and the drawn width, so the two agree.
 */
#include "charting/ChartPrinter.h"

#include <algorithm>
#include <cmath>

#include <QPrinter>
#include <QWidget>

#include "charting/GAxis.h"
#include "charting/GraphView.h"
#include "platform/gui/DC.h"

namespace vantrel {

using namespace platform::gui;

int ChartPrinter::PrintWidth() const {
    return m_view.m_Price.GetSpan() * m_view.m_HRez + 260;
}

// Gives printer dots per chart pixel, in percent. Paper sizes are in tenths of a millimetre: 2100
// wide, a chart of 960 pixels at 96 dpi (254 mm) and a 300 dpi printer give 210 / 254 x 100 x 300
// / 96, about 258.
double ChartPrinter::PrintScale(const DeviceMode& mode) const {
    const bool portrait = mode.orientation != DMORIENT_LANDSCAPE;
    double paper = portrait ? mode.paperWidth : mode.paperLength;
    if (paper <= 0)
        if (const auto p = FindPaper(mode.paperSize))
            paper = portrait ? p->width : p->height;
    // A paper the list does not know: the printer's page.
    if (paper <= 0)
        paper = mode.pageWidth;
    const ScreenCaps screen = GetScreenCaps();
    // A screen that reports no size reads as 96 dots per inch.
    const double screenDpi = screen.millimetresX > 0 && screen.pixelsX > 0
                                 ? screen.pixelsX * 25.4 / screen.millimetresX
                                 : 96.0;
    const double chartMm = PrintWidth() * 25.4 / screenDpi;
    const double printerDpi = portrait ? mode.dpiX : mode.dpiY;
    if (chartMm <= 0 || paper <= 0 || printerDpi <= 0)
        return 100;
    return (paper / 10.0) / chartMm * 100.0 * printerDpi / screenDpi;
}

void ChartPrinter::OnPrint(DC& dc, const DeviceMode& mode) {
    const double h = PrintScale(mode);
    // Rounded once here, so the mapping and the pane origins below use the same factor; at least 1
    // keeps the extent from becoming 0.
    const int scale = std::max(1, static_cast<int>(std::lround(h)));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(scale, scale);
    const double s = scale / 100.0;
    const int W = PrintWidth();
    auto drawPane = [&](XWnd& pane) {
        // Only a pane that is both hidden and without a parent is left out.
        if (!pane.isVisible() && !pane.parentWidget())
            return;
        const QRect r = pane.geometry();
        // The origin is in device units, hence the factor s, while the pane draws in chart pixels
        // from its own 0, 0. The old origin must come back before the next pane or axis.
        const QPoint old = dc.SetViewportOrg(static_cast<int>(std::lround(r.left() * s)),
                                             static_cast<int>(std::lround(r.top() * s)));
        pane.DrawOnDC(dc, PaneRect{0, 0, W - 1, r.height() - 1}, 0);
        pane.Objects().PrintShapes(dc);
        dc.SetViewportOrg(old.x(), old.y());
    };
    for (XInd* ind : m_view.Inds())
        drawPane(*ind);
    drawPane(m_view.m_Price);
    drawPane(m_view.m_Volume);
    // Axes are drawn at their place in the view without moving the origin; type 1 is widened to
    // the printed width.
    for (GAxis* a : m_view.Axes()) {
        QRect r = a->geometry();
        if (a->GetType() == 1)
            r.setRight(r.left() + W - 1);
        a->DrawAxis(dc, r, 0, true);
    }
    const QRect client = m_view.rect();
    dc.SelectPen(Pen{PS_SOLID, 1, 0});
    dc.MoveTo(client.left(), client.bottom());
    dc.LineTo(client.left() + W, client.bottom());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(27); // 20 points on the 96-dpi screen the chart is measured in
    dc.SelectFont(font);
    dc.SetTextColor(0);
    dc.SetBkMode(TRANSPARENT);
    const std::string title = m_view.m_Price.GetTitle();
    QRect measure(client.left(), client.bottom() + 50, W, 1);
    // This call only measures: m is the title's height, which sizes the band drawn into below.
    const int m = dc.DrawText(title, measure, DT_CALCRECT | DT_CENTER);
    QRect band(QPoint(client.left(), client.bottom() + 46),
               QPoint(client.left() + W, client.bottom() + 50 + m));
    dc.DrawText(title, band, DT_CENTER);
}

PrintJob ChartPrinter::MakePrintJob(const DeviceMode& mode) {
    PrintJob job;
    job.title = m_view.m_Price.GetTitle();
    job.landscape = mode.orientation == DMORIENT_LANDSCAPE;
    // The job copies mode but holds only a pointer to this object, which must outlive it, as must
    // the view.
    job.paintPage = [this, mode](DC& dc, int, const QRect&) { OnPrint(dc, mode); };
    return job;
}

bool ChartPrinter::PrintToPdf(const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    // Resolution and page size are set before GetDeviceMode reads them, since the scale comes from
    // that mode.
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintOn(printer, MakePrintJob(GetDeviceMode(printer)));
}

bool ChartPrinter::PrintDirect() {
    std::unique_ptr<QPrinter> printer = DefaultPrinter();
    if (!printer)
        return false;
    return PrintOn(*printer, MakePrintJob(GetDeviceMode(*printer)));
}

void ChartPrinter::OnFilePrintPreview() {
    QPrinter printer(QPrinter::ScreenResolution);
    QWidget* preview = MakePrintPreview(MakePrintJob(GetDeviceMode(printer)), nullptr);
    // The preview has no parent, so closing it is what deletes it.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("Print Preview"));
    preview->resize(800, 600);
    preview->show();
}

} // namespace vantrel
