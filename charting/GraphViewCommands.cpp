// The chart view's tools, pop-up menu, pasted text, colour drops and printing.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <QPrinter>
#include <QWidget>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/ChartTools.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GPropertySheet.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/DC.h"
#include "platform/gui/MessageBox.h"
#include "series/DataPoint.h"
#include "series/FileSource.h"
#include "series/PGraph.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

namespace {

constexpr int kNoColumnsString = 3200;

} // namespace

int GraphView::GetToolType(int id) {
    return ChartTools::ToolType(id);
}

int GraphView::GetCursorID(int id, int flag) {
    return ChartTools::CursorID(id, flag);
}

const QCursor* GraphView::ToolCursor(int flag) {
    return m_Tools.Cursor(m_ToolId, flag);
}

void GraphView::RelayToPane(XWnd& pane, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    pane.SendMessage(msg, wParam, lParam);
}

void GraphView::LinkVertLines() {
    auto inRing = [](GShape* first, GShape* g) {
        if (g == first)
            return true;
        int n = 0;
        for (GShape* p = first->RingNext(); p && p != first && n < 1000; p = p->RingNext(), ++n)
            if (p == g)
                return true;
        return false;
    };
    std::vector<XWnd*> others{&m_Volume};
    others.insert(others.end(), m_Inds.begin(), m_Inds.end());
    const std::vector<GShape*> lines = m_Price.Shapes();
    for (GShape* first : lines) {
        if (first->GetKind() != GShape::VertLine || first->IsRemoving())
            continue;
        const WPARAM id = static_cast<WPARAM>(first->GetDlgCtrlID()) << 4;
        GShape* last = first;
        for (GShape* p = first->RingNext(); p && p != first; p = p->RingNext())
            last = p;
        for (XWnd* pane : others) {
            auto* line = reinterpret_cast<GShape*>(pane->SendMessage(SM_VERTLINE, id, 0));
            // A line already in a ring stays where it is.
            if (!line || line->RingNext() || inRing(first, line))
                continue;
            last->LinkAfter(line);
            last = line;
        }
    }
}

namespace {

// The text's first line and where the next begins.
std::string FirstLine(const std::string& text, std::size_t& next) {
    const std::size_t end = text.find('\n');
    next = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    for (char c : line) {
        if (c == ',' || c == '\t')
            fields.emplace_back();
        else
            fields.back() += c;
    }
    for (std::string& f : fields)
        f = platform::ToLower(std::string(platform::TrimBlanks(f)));
    return fields;
}

// The record item a header name stands for; -1 for none, -2 for the time column.
int ItemOfName(const std::string& name) {
    static const std::pair<const char*, int> kNames[] = {
        {"date", plintar::ItemStamp},
        {"\xD8\xA7\xD9\x84\xD8\xAA\xD8\xA7\xD8\xB1\xD9\x8A\xD8\xAE", plintar::ItemStamp},
        {"time", -2},
        {"\xD8\xA7\xD9\x84\xD9\x88\xD9\x82\xD8\xAA", -2},
        {"open", plintar::ItemOpen},
        {"\xD8\xA7\xD9\x84\xD8\xA7\xD9\x81\xD8\xAA\xD8\xAA\xD8\xA7\xD8\xAD", plintar::ItemOpen},
        {"high", plintar::ItemHigh},
        {"\xD8\xA7\xD9\x84\xD8\xA3\xD8\xB9\xD9\x84\xD9\x89", plintar::ItemHigh},
        {"low", plintar::ItemLow},
        {"\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAF\xD9\x86\xD9\x89", plintar::ItemLow},
        {"close", plintar::ItemPrice},
        {"\xD8\xA7\xD9\x84\xD8\xA5\xD8\xBA\xD9\x84\xD8\xA7\xD9\x82", plintar::ItemPrice},
        {"volume", plintar::ItemVolume},
        {"\xD8\xA7\xD9\x84\xD8\xAD\xD8\xAC\xD9\x85", plintar::ItemVolume},
        {"vol", plintar::ItemVolume},
    };
    for (const auto& [text, item] : kNames)
        if (name == text)
            return item;
    return -1;
}

} // namespace

std::optional<std::string> GraphView::MapTextColumns(plintar::Source& source, std::string text) {
    std::size_t next = 0;
    const std::vector<std::string> first = Fields(FirstLine(text, next));
    bool header = false;
    for (const std::string& f : first)
        header = header || ItemOfName(f) != -1;
    bool date = false, price = false;
    if (header) {
        for (std::size_t i = 0; i < first.size() && i < plintar::Source::kColumns; ++i) {
            const int item = ItemOfName(first[i]);
            if (item < 0 || source.GetColumn(item) != -1)
                continue;
            source.MapCol(item, static_cast<int>(i));
            date = date || item == plintar::ItemStamp;
            price = price || item == plintar::ItemPrice;
        }
    } else {
        // The usual order, by how many fields a line has.
        static const std::vector<int> kOrders[] = {
            {plintar::ItemStamp, plintar::ItemPrice},
            {plintar::ItemStamp, plintar::ItemPrice, plintar::ItemVolume},
            {plintar::ItemStamp, plintar::ItemOpen, plintar::ItemHigh, plintar::ItemLow,
             plintar::ItemPrice},
            {plintar::ItemStamp, plintar::ItemOpen, plintar::ItemHigh, plintar::ItemLow,
             plintar::ItemPrice, plintar::ItemVolume},
        };
        const std::vector<int>* order = nullptr;
        for (const auto& o : kOrders)
            if (first.size() >= o.size())
                order = &o;
        // A line of data begins with its date.
        if (order && !first.front().empty() && platform::IsDigit(first.front()[0])) {
            for (std::size_t i = 0; i < order->size(); ++i)
                source.MapCol((*order)[i], static_cast<int>(i));
            date = price = true;
            text.insert(0, "\n"); // the source reads its first line as the header
        }
    }
    if (!date || !price)
        return std::nullopt;
    return text;
}

bool GraphView::DrawText(std::string text, const std::string& name, const std::string& title) {
    auto source = std::make_unique<plintar::FileSource>();
    std::optional<std::string> mapped = MapTextColumns(*source, std::move(text));
    if (!mapped) {
        ResSwitch rs;
        rs.Switch();
        MessageBox(this,
                   Resources::LoadStringOr(kNoColumnsString,
                                           "The text has no date and close columns to chart."),
                   title, MB_OK | MB_ICONHAND);
        return false;
    }
    DrawFile(source.release(), new plintar::MemorySourceFile(std::move(*mapped)), name, title);
    return true;
}

void GraphView::SetColor(COLORREF c) {
    // A window may answer by changing the selection: walk a copy.
    const std::vector<QPointer<Window>> selection = m_Selection;
    for (const QPointer<Window>& w : selection)
        if (w)
            w->SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(c));
}

void GraphView::OnZoomIn() {
    m_UserZoomed = true;
    SetHRez(m_HRez + 1);
    m_BotLine.SetBarRange(0, 0, m_PointCount, true);
    update();
}

void GraphView::OnZoomOut() {
    m_UserZoomed = true;
    if (m_HRez < 2)
        return;
    SetHRez(m_HRez - 1);
    m_BotLine.SetBarRange(0, 0, m_PointCount, true);
    update();
}

void GraphView::OnZoomReset() {
    m_UserZoomed = true;
    SetHRez(1);
    m_BotLine.SetBarRange(0, 0, m_PointCount, true);
    update();
}

// ---- context menu ----

Menu GraphView::ContextMenu() const {
    std::optional<Menu> all;
    {
        ResSwitch rs;
        rs.Switch();
        all = Resources::LoadMenu(kChartMenu);
    }
    Menu* view = all ? all->GetSubMenu(2) : nullptr;
    if (!view)
        return Menu();
    Menu menu = view->Clone();
    if (Menu* windows = FindSubMenuHolding(&menu, ID_WINDOWS_INFO))
        windows->CheckMenuItem(ID_WINDOWS_INFO, m_Info.isVisible() ? MF_CHECKED : 0);
    return menu;
}

void GraphView::OnContext(const QPoint& screen) {
    m_ContextPoint = screen;
    if (const std::uint32_t id = TrackMenu(ContextMenu(), screen, this))
        ExecuteCommand(id);
}

XWnd* GraphView::ContextPane() const {
    QWidget* w = childAt(mapFromGlobal(m_ContextPoint));
    // The view's own child: its panes are direct children.
    while (w && w->parentWidget() != this)
        w = w->parentWidget();
    return qobject_cast<XWnd*>(w);
}

// ---- colour drops ----

int GraphView::ColorDragEffect(const DataObject& data) {
    return data.IsDataAvailable(RegisterClipboardFormat(kColorFormat)) ? DROPEFFECT_COPY
                                                                       : DROPEFFECT_NONE;
}

bool GraphView::DropColor(const DataObject& data, std::uint32_t keyState, QPoint point) {
    const std::optional<std::string> block = data.GetData(RegisterClipboardFormat(kColorFormat));
    // Another program's block: only one that holds a whole COLORREF gives a colour.
    if (!block || block->size() < 4)
        return false;
    std::uint32_t raw = 0;
    std::memcpy(&raw, block->data(), 4);
    const COLORREF colour = raw; // little-endian, as written
    const bool shift = keyState & MK_SHIFT;
    QWidget* w = childAt(point);
    while (w && w->parentWidget() != this)
        w = w->parentWidget();
    if (auto* pane = qobject_cast<XWnd*>(w)) {
        if (shift) {
            if (GGraph* g = pane->GetMainGGraph()) {
                g->SetColor(colour);
                pane->update();
            }
        } else {
            pane->SetBgColor(colour);
            pane->repaint();
        }
    } else if (auto* axis = qobject_cast<GAxis*>(w)) {
        if (shift) {
            axis->SetValue(kPropColor, static_cast<long>(colour));
        } else {
            axis->m_BackColor = colour;
        }
        axis->update();
    }
    return true;
}

int GraphView::ColorDropTarget::OnDragOver(Window*, const DataObject& data, std::uint32_t, QPoint) {
    return ColorDragEffect(data);
}

bool GraphView::ColorDropTarget::OnDrop(Window*, const DataObject& data, int, QPoint point) {
    return m_View.DropColor(data, DropKeyState(), point);
}

// ---- printing ----

int GraphView::PrintWidth() const {
    return m_Price.GetSpan() * m_HRez + 260;
}

double GraphView::PrintScale(const DeviceMode& mode) const {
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

void GraphView::OnPrint(DC& dc, const DeviceMode& mode) {
    const double h = PrintScale(mode);
    const int scale = std::max(1, static_cast<int>(std::lround(h)));
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(100, 100);
    dc.SetViewportExt(scale, scale);
    const double s = scale / 100.0;
    const int W = PrintWidth();
    auto drawPane = [&](XWnd& pane) {
        if (!pane.isVisible() && !pane.parentWidget())
            return;
        const QRect r = pane.geometry();
        const QPoint old = dc.SetViewportOrg(static_cast<int>(std::lround(r.left() * s)),
                                             static_cast<int>(std::lround(r.top() * s)));
        pane.DrawOnDC(dc, PaneRect{0, 0, W - 1, r.height() - 1}, 0);
        pane.PrintShapes(dc);
        dc.SetViewportOrg(old.x(), old.y());
    };
    for (XInd* ind : m_Inds)
        drawPane(*ind);
    drawPane(m_Price);
    drawPane(m_Volume);
    for (GAxis* a : m_Axes) {
        QRect r = a->geometry();
        if (a->GetType() == 1)
            r.setRight(r.left() + W - 1);
        a->DrawAxis(dc, r, 0, true);
    }
    const QRect client = rect();
    dc.SelectPen(Pen{PS_SOLID, 1, 0});
    dc.MoveTo(client.left(), client.bottom());
    dc.LineTo(client.left() + W, client.bottom());
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(27); // 20 points on the 96-dpi screen the chart is measured in
    dc.SelectFont(font);
    dc.SetTextColor(0);
    dc.SetBkMode(TRANSPARENT);
    const std::string title = m_Price.GetTitle();
    QRect measure(client.left(), client.bottom() + 50, W, 1);
    const int m = dc.DrawText(title, measure, DT_CALCRECT | DT_CENTER);
    QRect band(QPoint(client.left(), client.bottom() + 46),
               QPoint(client.left() + W, client.bottom() + 50 + m));
    dc.DrawText(title, band, DT_CENTER);
}

PrintJob GraphView::MakePrintJob(const DeviceMode& mode) {
    PrintJob job;
    job.title = m_Price.GetTitle();
    job.landscape = mode.orientation == DMORIENT_LANDSCAPE;
    job.paintPage = [this, mode](DC& dc, int, const QRect&) { OnPrint(dc, mode); };
    return job;
}

bool GraphView::PrintToPdf(const std::string& path) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    printer.setResolution(300);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return PrintOn(printer, MakePrintJob(GetDeviceMode(printer)));
}

bool GraphView::PrintDirect() {
    std::unique_ptr<QPrinter> printer = DefaultPrinter();
    if (!printer)
        return false;
    return PrintOn(*printer, MakePrintJob(GetDeviceMode(*printer)));
}

void GraphView::OnFilePrintPreview() {
    QPrinter printer(QPrinter::ScreenResolution);
    QWidget* preview = MakePrintPreview(MakePrintJob(GetDeviceMode(printer)), nullptr);
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->setWindowTitle(QStringLiteral("Print Preview"));
    preview->resize(800, 600);
    preview->show();
}

} // namespace vantrel
