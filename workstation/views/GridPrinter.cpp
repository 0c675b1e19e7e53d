/*
 * Sends the rows of a grid view to delimited text on disk or to a print job. PrintToFile and
 * PrintToFileCommand both end in WriteDelimitedFile, which builds the whole text in memory before
 * it writes. Printing has two phases: MakePrintJob measures the list and fixes the page layout at
 * once, then returns a job whose paintPage callback draws one page per call. The callback holds
 * `this`, so the printer and its view must outlive the job. Layout, font, column order and time
 * are copies taken when the job is made, while cell texts and captions are read from the core as
 * each page is painted.
 */
#include "workstation/views/GridPrinter.h"

#include <algorithm>
#include <span>

#include <QDateTime>
#include <QFontMetrics>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/FileRequests.h"
#include "workstation/views/GridDialogTexts.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

std::uint32_t CellDrawFormat(int align) {
    using namespace platform::gui;
    const std::uint32_t base = DT_SINGLELINE | DT_VCENTER;
    // Any value other than 1 or 2 falls through to left, so an unexpected alignment still gives a
    // usable format.
    return base | (align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT);
}

std::string GridPrinter::DelimitedRows(const DelimitedOptions& options) const {
    std::vector<std::string> captions;
    // The captions are gathered whatever options.header says; the flag travels on to DelimitedText
    // inside the options.
    for (const GridColumnHead& head : m_host.core.Columns(m_host.language()))
        captions.push_back(head.label);
    return DelimitedText(
        captions, m_host.core.RecordCount(),
        [this](int row, std::vector<std::string>& texts) { m_host.core.RowTexts(row, texts); },
        options);
}

// The options come by value because the header flag is overwritten here: whatever the caller set,
// only the table name decides. The comparison ignores case, so "HISTORY" counts too.
bool GridPrinter::PrintToFile(const std::string& path, DelimitedOptions options) {
    if (!m_host.core.IsOpen() || m_host.core.RecordCount() == 0)
        return false;
    options.header = platform::EqualsAsciiNoCase(m_host.core.Definition().table, "History");
    return WriteDelimitedFile(path, options);
}

bool GridPrinter::WriteDelimitedFile(const std::string& path, const DelimitedOptions& options) {
    // Tested again although both callers have done so, because this method is public and can be
    // called directly.
    if (!m_host.core.IsOpen() || m_host.core.RecordCount() == 0)
        return false;
    const std::string text = DelimitedRows(options);
    const auto file = platform::PathMap::ResolveOrHost(path);
    // An unresolved path ends in false before anything is written. The span only points into
    // `text`, which therefore has to stay alive and unchanged until ReplaceFile returns.
    return file && platform::ReplaceFile(
                       *file, std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

QFont GridPrinter::PrintFont(int scale) const {
    QFont font = m_host.list().font();
    // A QFont is sized either in pixels or in points, and pixelSize() is -1 for one sized in
    // points. Scaling the unit in use keeps the font's kind: 12 pixels at scale 6 become 72.
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * scale);
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

platform::gui::PrintJob GridPrinter::MakePrintJob(int printerDpiX, int printableHeight,
                                                  PrintLayout* layoutOut) {
    using namespace platform::gui;
    // The fallback to 96 also keeps the division below from dividing by zero.
    const int screenDpi = m_host.window->logicalDpiX() > 0 ? m_host.window->logicalDpiX() : 96;
    // Whole-number division: 600 over 96 gives 6, not 6.25. A printer coarser than the screen, say
    // 72 over 96, would give 0, hence the lower bound of 1.
    const int scale = std::max(1, printerDpiX / screenDpi);
    // The print font is measured on the printer; here at the screen's metrics times the scale,
    // which is how the printer's own metrics come out.
    const QFont font = PrintFont(scale);
    const QFontMetrics metrics(m_host.list().font());
    // Starting from the font's own height gives a list without rows, or with only empty cells, a
    // usable row height. The loops then visit every cell, so the cost grows with rows times
    // columns.
    int tallest = metrics.height();
    for (int r = 0; r < m_host.list().GetItemCount(); ++r)
        for (int c = 0; c < m_host.core.ColumnCount(); ++c) {
            std::string text;
            m_host.core.ItemText(r, c, text);
            tallest =
                std::max(tallest, metrics.boundingRect(QString::fromStdString(text)).height());
        }
    tallest *= scale;
    std::vector<int> widths;
    // A record may be spread over several lines of perRow columns each. When the list reports
    // none, all columns share one line; the minimum of 1 protects the division by perRow in
    // paintPage.
    const int perRow = std::max(1, m_host.list().ColumnsPerRow() > 0 ? m_host.list().ColumnsPerRow()
                                                                     : m_host.core.ColumnCount());
    const std::vector<int> order = m_host.list().GetColumnOrderArray();
    // Only the first line's columns supply widths, since later lines reuse the same slots. With 7
    // columns and perRow 3, the column in position 4 is printed in slot 1 and takes the width of
    // position 1.
    for (int s = 0; s < perRow && s < static_cast<int>(order.size()); ++s)
        widths.push_back(m_host.list().GetColumnWidth(order[static_cast<std::size_t>(s)]));
    // `tallest` is already in printer units here, while `widths` are still screen pixels; that is
    // why both resolutions are passed.
    const PrintLayout layout =
        LayOutPrint(printerDpiX, screenDpi, printableHeight, tallest, widths, perRow,
                    m_host.list().RowsPerRecord(), m_host.list().GetRowCount());
    if (layoutOut != nullptr)
        *layoutOut = layout;

    PrintJob job;
    job.title = m_host.core.Definition().title.caption;
    job.pageCount = layout.pages;
    const platform::Language language = m_host.language();
    const QDateTime now = QDateTime::currentDateTime();
    job.paintPage = [this, layout, font, language, order, perRow, now](DC& dc, int page,
                                                                       const QRect& r) {
        const int h = layout.headerHeight;
        const QFont old = dc.SelectFont(font);
        // The upper rule lies 10 units below the header band and the lower one 10 above the
        // footer. With h = 100 the band ends at 290, the rule is at 300 and the grid starts at
        // 400.
        dc.MoveTo(200, h + 200);
        dc.LineTo(r.width() - 200, h + 200);
        dc.MoveTo(200, r.height() - h - 200);
        dc.LineTo(r.width() - 200, r.height() - h - 200);
        const std::string caption = m_host.core.Definition().title.caption;
        const std::size_t bar = caption.find('|');
        // A caption may hold two languages split by the first '|': Arabic takes the part after it,
        // any other language the part before. Without a bar the whole caption serves both.
        const std::string title =
            bar == std::string::npos
                ? caption
                : (platform::IsArabic(language) ? caption.substr(bar + 1) : caption.substr(0, bar));
        if (!title.empty()) {
            QFont big = font;
            if (big.pixelSize() > 0)
                big.setPixelSize(big.pixelSize() * 3 / 2);
            else
                big.setPointSizeF(big.pointSizeF() * 1.5);
            dc.SelectFont(big);
            QRect t(0, 0, r.width(), h + 199);
            dc.DrawText(title, t, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            dc.SelectFont(font);
        }
        // The date and the page number share this band, one aligned left and the other right.
        QRect band(200, 0, r.width() - 400, h + 190);
        dc.DrawText(now.toString(" d MMMM yy").toStdString(), band,
                    DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(PageNumberText(page, layout.pages), band,
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        QRect foot(200, r.height() - h - 190, r.width() - 400, h);
        dc.DrawText(now.toString(" HH:mm:ss").toStdString(), foot,
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

        const int left = (r.width() - layout.gridWidth) / 2;
        const int top = h + 300;
        const int cellHeight = layout.headerHeight - 10;
        dc.FillSolidRect(QRect(left, top, layout.gridWidth, cellHeight), 0xC0C0C0);
        // The left edge of a slot's text: 5 units in, then each earlier width plus a gap of 10.
        // Widths 80 and 60 put slot 1 at left + 95 and slot 2 at left + 165.
        auto slotX = [&](int slot) {
            int x = left + 5;
            for (int s = 0; s < slot; ++s)
                x += layout.widths[static_cast<std::size_t>(s)] + 10;
            return x;
        };
        const std::vector<GridColumnHead> heads = m_host.core.Columns(language);
        // `order` maps a display position to a core column, which is the index `heads` needs. Only
        // the first line of columns gets captions.
        for (int s = 0; s < perRow && s < static_cast<int>(order.size()); ++s) {
            QRect cell(slotX(s), top, layout.widths[static_cast<std::size_t>(s)], cellHeight);
            dc.SetBkColor(0xC0C0C0);
            dc.DrawText(heads[static_cast<std::size_t>(order[static_cast<std::size_t>(s)])].label,
                        cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        int first = 0, count = 0;
        PageRows(layout, page, m_host.list().GetRowCount(), first, count);
        for (int i = 0; i < count; ++i) {
            const int y = top + cellHeight + i * layout.rowHeight;
            // The stripes count from the top of the page, so the first record of each page is
            // white whatever its index in the list.
            const COLORREF back = (i % 2) == 1 ? 0xC0C0C0 : 0xFFFFFF;
            dc.FillSolidRect(QRect(left, y, layout.gridWidth, layout.rowHeight), back);
            dc.SetBkColor(back);
            for (int c = 0; c < static_cast<int>(order.size()); ++c) {
                const int column = order[static_cast<std::size_t>(c)];
                std::string text;
                m_host.core.ItemText(first + i, column, text);
                const int slot = c % perRow;
                const int sub = c / perRow;
                QRect cell(slotX(slot), y + sub * (cellHeight - 5),
                           layout.widths[static_cast<std::size_t>(slot)], cellHeight);
                // The alignment is asked for row 0, so a column prints with one alignment on all
                // records. DT_NOPREFIX keeps an '&' in the data from being drawn as an underline.
                dc.DrawText(text, cell,
                            CellDrawFormat(m_host.core.Paint(0, column).align) | DT_NOPREFIX);
            }
        }
        dc.SelectFont(old);
    };
    return job;
}

// Cancelling either dialog leaves the disk untouched, as the file is written only after both are
// confirmed.
void GridPrinter::PrintToFileCommand() {
    if (!m_host.core.IsOpen() || m_host.core.RecordCount() == 0)
        return;
    const std::optional<std::string> path = platform::gui::GetFileName(
        FileRequest(m_host.window, false, "Text", "txt",
                    platform::gui::OFN_OVERWRITEPROMPT | platform::gui::OFN_HIDEREADONLY));
    if (!path)
        return;
    ExportDlg dialog(m_host.window);
    dialog.path = *path;
    // Only a preset, which the user may change in the dialog; PrintToFile forces the same rule
    // instead.
    dialog.fieldNames = platform::EqualsAsciiNoCase(m_host.core.Definition().table, "History");
    if (RunGridDialog(dialog) != platform::gui::IDOK)
        return;
    DelimitedOptions options;
    // A name left empty keeps the usual separator; any other text is taken as typed.
    options.separator = SeparatorText(dialog.fieldSeparator, ",");
    options.lineEnd = SeparatorText(dialog.recordSeparator, "\r\n");
    options.header = dialog.fieldNames;
    // The failure is reported here because WriteDelimitedFile only returns false and shows nothing
    // itself.
    if (!WriteDelimitedFile(*path, options))
        ReportGridDialog("The file " + *path + " could not be written.", "Print to File");
}

void GridPrinter::ClosePrintedFrameLater() {
    m_host.window->SetTimer(kCloseFrameTimer, 2000);
}

} // namespace olbem
