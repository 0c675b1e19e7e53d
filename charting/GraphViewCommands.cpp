// The chart view's tools, pop-up menu, pasted text, colour drops and printing.
#include <algorithm>

#include <QWidget>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/ChartTools.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GShape.h"
#include "charting/GraphView.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "platform/core/Text.h"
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
    return ChartColorDrop::DragEffect(data);
}

bool GraphView::DropColor(const DataObject& data, std::uint32_t keyState, QPoint point) {
    return m_DropTarget.Drop(data, keyState, point);
}

// ---- printing ----

int GraphView::PrintWidth() const {
    return m_Printer.PrintWidth();
}

double GraphView::PrintScale(const DeviceMode& mode) const {
    return m_Printer.PrintScale(mode);
}

void GraphView::OnPrint(DC& dc, const DeviceMode& mode) {
    m_Printer.OnPrint(dc, mode);
}

PrintJob GraphView::MakePrintJob(const DeviceMode& mode) {
    return m_Printer.MakePrintJob(mode);
}

bool GraphView::PrintToPdf(const std::string& path) {
    return m_Printer.PrintToPdf(path);
}

bool GraphView::PrintDirect() {
    return m_Printer.PrintDirect();
}

void GraphView::OnFilePrintPreview() {
    m_Printer.OnFilePrintPreview();
}

} // namespace vantrel
