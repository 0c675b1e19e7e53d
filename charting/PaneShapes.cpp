/*
 * Keeps the objects drawn on a pane: makes them, places them, answers their messages and deletes
 * them. The pane's m_Shapes list owns them, and each object holds its place as anchors of date and
 * value. NewShape derives the anchors from pixels, AdjustShapeRect turns them back into a window
 * position, and SM_ADJUSTSHAPE can write them again from a moved window. An object without its
 * window yet is recognised by its parent not being the pane, and is passed over by placing,
 * printing and outlines until CreateShapes has given it one.
 */
#include "charting/PaneShapes.h"

#include <algorithm>

#include "charting/ChartMessages.h"
#include "charting/GShape.h"
#include "charting/Handle.h"
#include "charting/Signal.h"
#include "charting/XWnd.h"

namespace vantrel {

using namespace platform::gui;

GShape* PaneShapes::NewShape(const QRect& rect, int kind, const QPoint& click, int id) {
    GShape* shape = GShape::CreateForKind(kind);
    m_pane.m_Shapes.push_back(shape);
    double value = 0;
    platform::OleDate date = m_pane.PositionToValue(rect.left(), rect.top(), value);
    shape->SetAnchor(0, date, value);
    // Left plus width rather than QRect's right(), which lies one pixel short of it.
    date = m_pane.PositionToValue(rect.left() + rect.width(), rect.top() + rect.height(), value);
    shape->SetAnchor(1, date, value);
    // An id of 0 asks for the pane's next free one.
    shape->CreateWindow(&m_pane, rect, id ? id : m_pane.m_NextChildId++);
    shape->SetupKind(rect, kind, click);
    shape->ShowObject();
    return shape;
}

QRect PaneShapes::KeepMarkInRows(const QRect& placed) const {
    // A mark near the top or bottom value would hang over the pane's edge or the X axis.
    const int lowest = m_pane.GraphClientRect().bottom - m_pane.m_XAxisHeight;
    // With lowest row 180 and a mark 16 high, a top of 175 becomes 165, so the mark fills rows 165
    // to 180. The outer max wins when the rows are too few, leaving the top at 0.
    const int top = std::max(0, std::min(placed.top(), lowest - placed.height() + 1));
    return placed.translated(0, top - placed.top());
}

int PaneShapes::AdjustShapeRect(GShape* shape, int redraw) {
    int y0 = 0, y1 = 0;
    const int x0 = m_pane.ValueToPosition(shape->AnchorDate(0), shape->AnchorValue(0), y0);
    const int x1 = m_pane.ValueToPosition(shape->AnchorDate(1), shape->AnchorValue(1), y1);
    // A fixed-size object hangs from anchor 0 alone (a signal mark sets no other).
    const QRect rect = shape->m_FixedSize ? QRect(x0, y0, 0, 0)
                                          : QRect(std::min(x0, x1), std::min(y0, y1),
                                                  std::abs(x1 - x0), std::abs(y1 - y0));
    shape->Place(rect);
    // Only the window is shifted into the rows; the anchor keeps the true value, which
    // SM_ADJUSTSHAPE relies on below.
    if (shape->GetKind() == GShape::SignalKind) {
        const QRect placed = shape->PaneRectOfWindow();
        const QRect kept = KeepMarkInRows(placed);
        if (kept != placed)
            shape->MoveWindowTo(kept);
    }
    shape->SetResolution(m_pane.m_HRez);
    // The picture was made for the former place and resolution, so it is dropped before the object
    // is shown again.
    shape->DropPicture();
    // An object that is hidden and not selected stays hidden.
    if (shape->isVisible() || shape->IsSelected())
        shape->ShowObject();
    if (redraw)
        shape->repaint();
    return 1;
}

void PaneShapes::RecalcInds(int redraw) {
    for (GShape* shape : m_pane.m_Shapes)
        if (shape->parentWidget() == &m_pane)
            AdjustShapeRect(shape, redraw);
}

// Phase 0 gives windows to the objects that lack one and must come first, since the other phase
// skips those without. The 10-pixel rectangle is provisional; RecalcInds sets the real one from
// the anchors.
void PaneShapes::CreateShapes(int phase) {
    if (phase == 0) {
        for (GShape* shape : m_pane.m_Shapes) {
            if (shape->parentWidget() == &m_pane)
                continue;
            const int id = shape->SavedId() > 0 ? shape->SavedId() : m_pane.m_NextChildId++;
            shape->CreateWindow(&m_pane, QRect(10, 10, 10, 10), id);
            // Keeps new ids above the saved ones: saved id 7 with next id 3 moves the next to 8.
            m_pane.m_NextChildId = std::max(m_pane.m_NextChildId, id + 1);
        }
        return;
    }
    RecalcInds(1);
    for (GShape* shape : m_pane.m_Shapes) {
        if (shape->parentWidget() != &m_pane)
            continue;
        shape->AfterCreate();
        shape->DropPicture();
        shape->ShowObject();
    }
    m_pane.update();
}

GShape* PaneShapes::OnVertLine(WPARAM wParam, const QPoint* screen) {
    if (wParam & 0xF)
        return nullptr;
    const int id = static_cast<int>(wParam >> 4);
    // An existing line with this id is returned instead of a second one, so repeated requests from
    // a peer pane make no duplicates. Id 0 skips the search.
    if (id != 0)
        for (GShape* shape : m_pane.m_Shapes)
            if (shape->GetDlgCtrlID() == id && shape->GetKind() == GShape::VertLine &&
                !shape->IsRemoving())
                return shape;
    if (!screen)
        return nullptr;
    const QPoint p = m_pane.mapFromGlobal(*screen) - m_pane.ClientOrigin();
    const QRect client = m_pane.ClientRect();
    // Only the point's x counts; the line runs over the whole client height.
    GShape* line = NewShape(QRect(p.x(), 0, 1, client.height()), GShape::VertLine, p, id);
    RecalcInds(0);
    return line;
}

int PaneShapes::AddVLines(XWnd* other) {
    if (!other || m_pane.m_Shapes.empty())
        return 0;
    other->Redraw();
    int copied = 0;
    const std::vector<GShape*> mine = m_pane.m_Shapes; // the other pane may be this one's peer only
    for (GShape* line : mine) {
        if (line->GetKind() != GShape::VertLine || line->IsRemoving())
            continue;
        // Where the line is anchored: its window's top-left plus the anchor offset.
        QPoint screen = m_pane.mapToGlobal(line->geometry().topLeft() + line->GetAnchorOffset());
        // The line's own id goes along, so the other pane finds its copy again on a later call.
        // The answer is the copy's address, or 0.
        auto* copy = reinterpret_cast<GShape*>(
            other->SendMessage(SM_VERTLINE, static_cast<WPARAM>(line->GetDlgCtrlID()) << 4,
                               reinterpret_cast<LPARAM>(&screen)));
        // The pane answers with the line itself when asked to copy to itself; that is no copy and
        // isn't counted.
        if (!copy || copy == line)
            continue;
        // A copy already in a ring stays where it is linked; colour and width are brought up to
        // date either way, and the copy is counted.
        if (copy->RingNext() == nullptr)
            line->LinkAfter(copy);
        copy->m_LineColor = line->m_LineColor;
        copy->SetLineWidth(line->m_LineWidth);
        ++copied;
    }
    other->update();
    return copied;
}

QRegion PaneShapes::GetRgn() {
    QRegion all;
    // Each outline is relative to its own window and is moved to pane coordinates before joining
    // the region.
    for (GShape* shape : m_pane.m_Shapes)
        if (shape->parentWidget() == &m_pane)
            all += shape->OutlineRegion().translated(shape->PaneRectOfWindow().topLeft());
    return all;
}

void PaneShapes::GetShapeList(std::string& out) {
    // Walks the child windows, not m_Shapes, so handles have to be filtered out and objects
    // without a window don't appear.
    for (QObject* child : m_pane.children())
        if (auto* shape = qobject_cast<GShape*>(child);
            shape && !qobject_cast<vantrel::Handle*>(child))
            out += shape->GetWindowText() + "\r\n";
}

LRESULT PaneShapes::SendToShapes(std::uint32_t msg, LPARAM lParam, QWidget* except) {
    // A copy, because a handler may add or restack children while the loop runs, as SM_NEWHANDLE
    // does.
    const QObjectList all = m_pane.children();
    for (QObject* child : all) {
        auto* w = qobject_cast<Window*>(child);
        if (!w || w == except)
            continue;
        // The first nonzero answer ends the round and is returned; later children don't see the
        // message.
        if (LRESULT r = w->SendMessage(msg, 0, lParam))
            return r;
    }
    return 0;
}

GShape* PaneShapes::DisplaySignal(const platform::OleDate& date, double value, int high) {
    auto* signal = new Signal;
    m_pane.m_Shapes.push_back(signal);
    // PaneMarks::DisplaySignal finds existing marks by these two colours, so both places must
    // change together.
    signal->m_LineColor = high ? 0x0000FF : 0x00FF00;
    signal->m_FillColor = signal->m_LineColor;
    signal->m_FillStyle = 1;
    signal->SetSignal(1, high ? 270 : 90, QPoint(-2, 15));
    // One anchor is enough for a fixed-size object, as AdjustShapeRect places it from anchor 0
    // alone.
    signal->SetAnchor(0, date, value);
    int y = 0;
    const int x = m_pane.ValueToPosition(date, value, y);
    const QRect rect(x, y, 31, 31);
    signal->CreateWindow(&m_pane, rect, m_pane.m_NextChildId++);
    signal->SetupKind(rect, GShape::SignalKind, rect.topLeft());
    RecalcInds(0);
    signal->SetSize(QSize(16, 16));
    AdjustShapeRect(signal, 0); // placed again at its final size, within the graph's rows
    signal->DropPicture();
    signal->ShowObject();
    return signal;
}

void PaneShapes::PrintShapes(DC& dc) {
    for (GShape* shape : m_pane.m_Shapes)
        if (shape->parentWidget() == &m_pane && !shape->isHidden())
            shape->Draw(dc, shape->PaneRectOfWindow().translated(-m_pane.m_XShift, 0),
                        shape->m_LineColor, false, true);
}

void PaneShapes::DeleteShapes() {
    // Cleared first, so no read-out can ask a deleted object for its description.
    m_pane.m_PendingShape = nullptr;
    std::vector<GShape*> shapes;
    // The list is emptied before the deletes, so an SM_REMOVE sent by a dying object finds nothing
    // to erase and can't disturb the loop.
    shapes.swap(m_pane.m_Shapes);
    for (GShape* shape : shapes)
        delete shape;
}

LRESULT PaneShapes::ShapeMessage(std::uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case SM_NEWHANDLE: {
        auto* h = reinterpret_cast<vantrel::Handle*>(lParam);
        if (!h)
            return 0;
        h->CreateWindow(&m_pane, h->CreationRect(), m_pane.m_NextChildId++);
        h->setVisible(wParam != 0);
        // The owner goes below and the handle on top, so that the handle isn't covered by the
        // object it belongs to.
        if (h->Owner())
            h->Owner()->lower();
        h->raise();
        return 0;
    }
    case SM_ADJUSTSHAPE: {
        auto* shape = reinterpret_cast<GShape*>(lParam);
        // The address is looked up in the list before it is used, so one no longer there is
        // ignored.
        if (!shape || std::find(m_pane.m_Shapes.begin(), m_pane.m_Shapes.end(), shape) ==
                          m_pane.m_Shapes.end())
            return 0;
        // Nonzero places the window from the anchors; zero goes the other way and reads the
        // anchors from the window.
        if (wParam) {
            AdjustShapeRect(shape, 1);
            return 0;
        }
        const QRect r = shape->PaneRectOfWindow();
        const QPoint off = shape->GetAnchorOffset();
        if (shape->GetKind() == GShape::SignalKind) {
            // A mark kept within the rows and not moved since keeps its point.
            int y = 0;
            const int x = m_pane.ValueToPosition(shape->AnchorDate(0), shape->AnchorValue(0), y);
            const QRect placed(QPoint(x, y) - off, r.size());
            // If the anchor's own place is row 175 and the window stands at 165 because of the
            // limit, reading the anchor back would shift its value by 10 rows.
            if (placed != r && KeepMarkInRows(placed) == r)
                return 0;
        }
        double value = 0;
        platform::OleDate date =
            m_pane.PositionToValue(r.left() + off.x(), r.top() + off.y(), value);
        shape->SetAnchor(0, date, value);
        // The far corner is drawn in by the same offset as the near one, so both anchors lie
        // inside the window's margin.
        date = m_pane.PositionToValue(r.left() + r.width() - off.x(),
                                      r.top() + r.height() - off.y(), value);
        shape->SetAnchor(1, date, value);
        return 0;
    }
    case SM_REMOVE: {
        auto* shape = reinterpret_cast<GShape*>(lParam);
        const auto it = std::find(m_pane.m_Shapes.begin(), m_pane.m_Shapes.end(), shape);
        if (it == m_pane.m_Shapes.end())
            return 0;
        // The object only leaves the list and isn't deleted here, so from now on DeleteShapes
        // won't delete it either.
        m_pane.m_Shapes.erase(it);
        if (m_pane.m_PendingShape == shape)
            m_pane.m_PendingShape = nullptr; // its description must not be asked of it later
        if (shape->IsSelected())
            if (Window* view = m_pane.View())
                view->SendMessage(SM_SELECT, 0, reinterpret_cast<LPARAM>(shape));
        return 0;
    }
    case CM_CONTEXT: {
        // From an object the mouse is not on: another object under the point may take it,
        // else the pane's own menu opens there (1 only announces an object's own menu).
        const auto* relay = reinterpret_cast<const ShapeRelay*>(lParam);
        if (wParam != 0 || !relay || !relay->screen)
            return 0;
        if (SendToShapes(CM_CONTEXT, lParam, relay->sender))
            return 0;
        // A current graph already set is kept; otherwise the one under the point is taken, so the
        // menu has a graph to act on where there is one.
        if (!m_pane.GetCurrGraph()) {
            const QPoint p = m_pane.mapFromGlobal(*relay->screen) - m_pane.ClientOrigin();
            std::string text;
            m_pane.SetCurrGraph(m_pane.GetPtDescription(p.x(), p.y(), text));
        }
        m_pane.GraphCommands().ContextMenu(*relay->screen);
        return 0;
    }
    case CM_SETCOLOR: {
        // The view's colour goes to the pane while it has selected graphs.
        int changed = 0;
        for (GGraph* g : m_pane.Graphs())
            if (g->IsSelected())
                changed += g->SetColor(static_cast<COLORREF>(lParam));
        if (changed)
            m_pane.Invalidate();
        return 0;
    }
    // The line's address is the message result; AddVLines reads it back from there.
    case SM_VERTLINE:
        return reinterpret_cast<LRESULT>(
            OnVertLine(wParam, reinterpret_cast<const QPoint*>(lParam)));
    default:
        handled = false;
        return 0;
    }
}

} // namespace vantrel
