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
#include "series/PGraph.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

// Turns user commands into work on the chart view. Tool lookups, text import, zoom, colour drops
// and printing go straight to the part object that does them, while ring linking, recolouring and
// the context menu are worked out here on the view's own panes and selection. A context request
// stores its screen point before the menu opens, and the pane under that point is looked up from
// the stored value, so the answer belongs to the latest request.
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
        // The step limit ends the walk even if the links never lead back to first.
        int n = 0;
        for (GShape* p = first->RingNext(); p && p != first && n < 1000; p = p->RingNext(), ++n)
            if (p == g)
                return true;
        return false;
    };
    // The price pane is left out because its lines are the starting points.
    std::vector<XWnd*> others{&m_Volume};
    others.insert(others.end(), m_Inds.begin(), m_Inds.end());
    const std::vector<GShape*> lines = m_Price.Shapes();
    for (GShape* first : lines) {
        if (first->GetKind() != GShape::VertLine || first->IsRemoving())
            continue;
        // The id travels above the four low bits, which stay zero: control id 5 is sent as 80.
        const WPARAM id = static_cast<WPARAM>(first->GetDlgCtrlID()) << 4;
        // Finds the ring's tail, or first itself when it has no ring yet, so new lines are
        // appended in pane order: volume, then the indicators from the top down.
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

std::optional<std::string> GraphView::MapTextColumns(plintar::Source& source, std::string text) {
    return ChartTextImport::MapColumns(source, std::move(text));
}

bool GraphView::DrawText(std::string text, const std::string& name, const std::string& title) {
    return m_TextImport.Draw(std::move(text), name, title);
}

void GraphView::SetColor(COLORREF c) {
    // A window may answer by changing the selection: walk a copy.
    const std::vector<QPointer<Window>> selection = m_Selection;
    // A QPointer turns null when its window is destroyed, so a window deleted by an earlier answer
    // is skipped.
    for (const QPointer<Window>& w : selection)
        if (w)
            w->SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(c));
}

void GraphView::OnZoomIn() {
    m_Zoom.OnZoomIn();
}

void GraphView::OnZoomOut() {
    m_Zoom.OnZoomOut();
}

void GraphView::OnZoomReset() {
    m_Zoom.OnZoomReset();
}

// ---- context menu ----

Menu GraphView::ContextMenu() const {
    std::optional<Menu> all;
    {
        // The inner block limits the resource switch to the load; rs is gone before the menu is
        // used.
        ResSwitch rs;
        rs.Switch();
        all = Resources::LoadMenu(kChartMenu);
    }
    // Positions count from zero, so this is the third pop-up of the menu resource.
    Menu* view = all ? all->GetSubMenu(2) : nullptr;
    if (!view)
        return Menu();
    // view points into all, which dies on return, so the caller gets a copy of its own.
    Menu menu = view->Clone();
    if (Menu* windows = FindSubMenuHolding(&menu, ID_WINDOWS_INFO))
        windows->CheckMenuItem(ID_WINDOWS_INFO, m_Info.isVisible() ? MF_CHECKED : 0);
    return menu;
}

void GraphView::OnContext(const QPoint& screen) {
    m_ContextPoint = screen;
    // TrackMenu's 0 means no command to run.
    if (const std::uint32_t id = TrackMenu(ContextMenu(), screen, this))
        ExecuteCommand(id);
}

XWnd* GraphView::ContextPane() const {
    // childAt gives the deepest widget, perhaps one nested inside a pane, hence the climb. The
    // result is null when the point hits no child or a direct child that is no XWnd.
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
