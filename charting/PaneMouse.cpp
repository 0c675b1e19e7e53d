/*
 * Turns a pane's mouse input into selections, drawn objects, a crosshair and messages to the view.
 * A button press asks the view for the current tool, then acts at once or starts a rubber band or
 * a line drag, which the release completes. Moves in between feed the band or line, or else update
 * the hovered graph, the status texts and the wait for the read-out. The crosshair is made of
 * inverted lines on the overlay, so the stored position must match what was last drawn for it to
 * be inverted away. Points are in client coordinates unless a relay brings a screen point.
 */
#include "charting/PaneMouse.h"

#include <algorithm>

#include "charting/ChartMessages.h"
#include "charting/GShape.h"
#include "charting/Handle.h"
#include "charting/Signal.h"
#include "charting/Trackers.h"
#include "charting/XWnd.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MouseTracking.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// With this code CM_STATUS goes to the view and lParam points to a std::string; codes 0 and 1 in
// SendPositionInfo go to the main window with a char string and a double.
constexpr std::uint32_t kStatusAll = 0xFFFFFF;

// The codes the view answers to CM_TOOLPARAMS that need handling of their own. Any other code
// serves as both band style and shape kind.
enum Tool {
    ToolSelect = 0,
    ToolHorzLine = 2,
    ToolVertLine = 3,
    ToolSignal = 8,
    ToolZoom = 9,
    ToolText = 10,
};

// Falls back on the widget's top-level window; the result can be null, so callers must test it.
Window* MainWindowOf(QWidget* w) {
    if (Window* main = GetMainWnd())
        return main;
    return w ? Window::FromWidget(w->window()) : nullptr;
}

} // namespace

PaneMouse::PaneMouse(XWnd& pane) : m_pane(pane) {}

PaneMouse::~PaneMouse() = default;

// The caller sets the parameter to 0 beforehand, so it has a value even if nothing is written to
// it. Without a view the answer is 0, which is ToolSelect.
int PaneMouse::AskTool(int* param) {
    Window* view = m_pane.View();
    return view ? static_cast<int>(
                      view->SendMessage(CM_TOOLPARAMS, 2, reinterpret_cast<LPARAM>(param)))
                : 0;
}

QCursor PaneMouse::GetCurrCursor() {
    Window* view = m_pane.View();
    const LRESULT c = view ? view->SendMessage(CM_TOOLPARAMS, 1, 0) : 0;
    // The view answers with the address of a cursor, which is copied here at once.
    if (c)
        return *reinterpret_cast<const QCursor*>(c);
    // No cursor at all over the crosshair, else the arrow.
    return m_CrossShown ? QCursor(Qt::BlankCursor) : m_pane.m_ArrowCursor;
}

// Sets a cursor only after a change of hover, crosshair or tracking state, which spares the view a
// question on every move.
void PaneMouse::ClientCursor() {
    if (!m_CursorDirty)
        return;
    if (m_OverGraph)
        m_pane.setCursor(m_CrossShown ? m_pane.m_CrossCursor : m_pane.m_GraphCursor);
    else
        m_pane.setCursor(GetCurrCursor());
    m_CursorDirty = 0;
}

// ---- crosshair ----

void PaneMouse::SetCross(const QPoint& point, int draw, int keep) {
    const QRect client = m_pane.ClientRect();
    const int w = client.width(), h = client.height();
    // Inverting the same line a second time restores what was under it, so this must run before
    // the stored position changes.
    if (m_CrossX != -1) {
        m_pane.m_Overlay.InvertLine(QPoint(m_CrossX, 0), QPoint(m_CrossX, h));
        m_pane.UpdateOverlay(QRect(m_CrossX, 0, 1, h));
    }
    if (m_CrossY != -1) {
        m_pane.m_Overlay.InvertLine(QPoint(0, m_CrossY), QPoint(w, m_CrossY));
        m_pane.UpdateOverlay(QRect(0, m_CrossY, w, 1));
    }
    if (!keep)
        m_CrossX = m_CrossY = -1;
    if (draw) {
        if (point.x() != -1) {
            m_CrossX = point.x();
            m_pane.m_Overlay.InvertLine(QPoint(m_CrossX, 0), QPoint(m_CrossX, h));
            m_pane.UpdateOverlay(QRect(m_CrossX, 0, 1, h));
        }
        if (m_Tracking && point.y() != -1) {
            m_CrossY = point.y();
            m_pane.m_Overlay.InvertLine(QPoint(0, m_CrossY), QPoint(w, m_CrossY));
            m_pane.UpdateOverlay(QRect(0, m_CrossY, w, 1));
        }
    }
    // Only a change between shown and not shown marks the cursor dirty; it is set later, when
    // ClientCursor runs at the end of a mouse move.
    const int shown = draw && (point.x() != -1 || point.y() != -1);
    if (shown != m_CrossShown)
        m_CursorDirty = 1;
    m_CrossShown = shown;
}

void PaneMouse::CrossHair(int show) {
    const QPoint at(m_CrossX, m_CrossY);
    if (show) {
        SetCross(QPoint(-1, -1), 0, 0);
        SetCross(at, 1, 0);
    } else {
        // Off, remembering where it was.
        SetCross(QPoint(-1, -1), 0, 1);
        m_CrossShown = 0;
    }
}

// ---- position and read-out ----

void PaneMouse::SendPositionInfo(const QPoint& p) {
    double value = 0;
    // The date under the cursor is kept even when there is no date format and nothing is sent.
    m_CursorDate = m_pane.PositionToValue(p.x(), p.y(), value);
    const std::string format = m_pane.GetDateFormatA();
    if (format.empty())
        return;
    std::string date = m_CursorDate.Format(format);
    if (Window* main = MainWindowOf(&m_pane)) {
        // Both messages carry addresses of locals, so a receiver may use them only during the
        // call.
        main->SendMessage(CM_STATUS, 1, reinterpret_cast<LPARAM>(&value));
        // The main window takes a char string, as it does from every other window.
        main->SendMessage(CM_STATUS, 0, reinterpret_cast<LPARAM>(date.c_str()));
    }
}

void PaneMouse::InfoHide(int) {
    // Stopped even when the box is hidden, so that a wait already running ends too.
    m_pane.KillTimer(XWnd::kInfoTimer);
    if (m_pane.m_Info && m_pane.m_Info->IsShown()) {
        m_pane.m_PendingShape = nullptr;
        m_pane.m_Info->ShowInfo(0);
    }
}

void PaneMouse::ShowReadout() {
    if (!m_pane.m_Info)
        return;
    std::string text;
    // The point stored in the box by the last hover, in the pane's client coordinates, and not the
    // mouse's place now.
    const QPoint at = m_pane.m_Info->GetPos();
    const bool described = m_pane.m_PendingShape != nullptr;
    // A waiting object takes precedence over the graphs and is used once: the pointer is cleared
    // right after its description is read.
    if (m_pane.m_PendingShape) {
        m_pane.m_PendingShape->Describe(text, m_pane.GetDateFormatA());
        m_pane.m_PendingShape = nullptr;
    } else {
        // A hit makes that graph current; a miss leaves the earlier one, unlike in
        // OnMouseMoveClient.
        GGraph* g = m_pane.GetPtDescription(at.x(), at.y(), text);
        if (g)
            m_pane.m_CurrGraph = g;
    }
    if (text.empty())
        return;
    // An object's description is one line, often wider than the box: the box takes its size.
    const int autoSize = m_pane.m_Info->m_AutoSize;
    // Auto-size is borrowed for this one text and put back after SetText, so a later graph
    // read-out gets the box's own setting.
    m_pane.m_Info->m_AutoSize = described ? 1 : autoSize;
    m_pane.m_Info->SetText(text);
    m_pane.m_Info->m_AutoSize = autoSize;
    // The box is moved in the coordinates of the pane's parent, hence the client origin is added
    // before mapping.
    QPoint inView = m_pane.mapTo(m_pane.parentWidget(), m_pane.ClientOrigin() + at);
    m_pane.m_Info->PlaceNear(inView);
    m_pane.m_Info->move(inView);
    m_pane.m_Info->raise();
    m_pane.m_Info->ShowInfo(1);
    // The stored point must stay the pane's client point: OnMouseMoveClient compares it with the
    // mouse and hides the box when they differ.
    m_pane.m_Info->SetPos(at);
}

// ---- the mouse ----

void PaneMouse::OnLButtonDown(const QPoint& p, Qt::KeyboardModifiers keys) {
    // With Ctrl held the view isn't asked for a tool. The code -2 stands outside the tool codes,
    // so OnLButtonUp can tell this band from a tool's.
    if ((keys & Qt::ControlModifier) && !m_pane.m_Graphs.empty()) {
        m_Band = std::make_unique<RectTracker>();
        m_BandTool = -2; // the rectangle goes to the view
        m_BandStart = p;
        m_Band->Begin(&m_pane, &m_pane.m_Overlay, p);
        return;
    }
    int param = 0;
    const int tool = AskTool(&param);
    switch (tool) {
    case ToolSelect: {
        if (m_pane.m_Graphs.empty())
            break;
        std::string text;
        GGraph* g = m_pane.GetPtDescription(p.x(), p.y(), text);
        Window* view = m_pane.View();
        if (g) {
            m_pane.m_CurrGraph = g;
            // The view hears only of changes between none and some: going from 0 to 1 selected
            // sends 1, from 1 to 2 sends nothing, from 1 to 0 sends 0.
            const int before = m_SelCount;
            g->Select(!g->IsSelected());
            m_SelCount += g->IsSelected() ? 1 : -1;
            // Keeps the count from falling below 0 if a graph was selected without being counted
            // here.
            m_SelCount = std::max(m_SelCount, 0);
            if ((before == 0) != (m_SelCount == 0) && view)
                view->SendMessage(SM_SELECT, m_SelCount ? 1 : 0, reinterpret_cast<LPARAM>(&m_pane));
            m_pane.Invalidate();
        } else {
            // A click beside the graphs deselects them all; the message and the repaint are spared
            // when none was selected.
            bool any = false;
            for (GGraph* graph : m_pane.m_Graphs) {
                any = any || graph->IsSelected();
                graph->Select(0);
            }
            if (any) {
                m_SelCount = 0;
                if (view)
                    view->SendMessage(SM_SELECT, 0, reinterpret_cast<LPARAM>(&m_pane));
                m_pane.Invalidate();
            }
            // A copy is walked, so that an erase from the pane's list while a message is handled,
            // as SM_REMOVE does, leaves this loop valid.
            const std::vector<GShape*> shapes = m_pane.m_Shapes;
            for (GShape* s : shapes)
                s->SendMessage(SM_SELECT, 0, 0);
        }
        break;
    }
    // Only the crosshair line follows the mouse for now; the object itself is made in OnLButtonUp
    // at the release point.
    case ToolHorzLine:
        SetCross(QPoint(-1, p.y()), 1, 0);
        m_LineDrag = 1;
        SetCapture(&m_pane);
        m_Captured = 1;
        break;
    case ToolVertLine:
        SetCross(QPoint(p.x(), -1), 1, 0);
        m_LineDrag = 2;
        SetCapture(&m_pane);
        m_Captured = 1;
        if (Window* view = m_pane.View()) {
            QPoint at = p;
            // Code 10 reports a line being dragged; this pane ignores it in Message if it comes
            // back, since it has drawn its own line.
            view->SendMessage(CM_MOUSEMOVE3, 10, reinterpret_cast<LPARAM>(&at));
        }
        break;
    // Placed at once, without a band. The pane's list takes ownership of the object, which
    // DeleteShapes later deletes.
    case ToolSignal: {
        auto* signal = new Signal;
        m_pane.m_Shapes.push_back(signal);
        // The parameter packs four values: 0x20F21 gives 2 from bit 16 up, 1 x 90 from the two
        // lowest bits, and the point (15, 8) from the six-bit fields at bits 8 and 2.
        signal->SetSignal(param >> 16, (param & 3) * 90,
                          QPoint((param >> 8) & 0x3F, (param >> 2) & 0x3F));
        const QRect rect(p, QSize(31, 31));
        // The anchor lies inside the 31-pixel square, so the offset is added before asking for
        // date and value; the second anchor takes the square's far corner.
        const QPoint off = signal->GetAnchorOffset();
        double value = 0;
        platform::OleDate date = m_pane.PositionToValue(p.x() + off.x(), p.y() + off.y(), value);
        signal->SetAnchor(0, date, value);
        date = m_pane.PositionToValue(p.x() + 31, p.y() + 31, value);
        signal->SetAnchor(1, date, value);
        signal->CreateWindow(&m_pane, rect, m_pane.m_NextChildId++);
        signal->SetupKind(rect, GShape::SignalKind, p);
        signal->ShowObject();
        m_pane.m_ShapeObjects.RecalcInds(0);
        break;
    }
    case ToolZoom:
        m_Band = std::make_unique<TTrack>();
        m_Band->m_nStyle = 4;
        m_BandTool = ToolZoom;
        m_BandStart = p;
        m_Band->Begin(&m_pane, &m_pane.m_Overlay, p);
        break;
    // The tool code doubles as the band's style, except for text, which uses style 4 like zoom but
    // keeps its own code for the shape.
    default:
        m_Band = std::make_unique<TTrack>();
        m_Band->m_nStyle = tool == ToolText ? 4 : tool;
        m_BandTool = tool;
        m_BandStart = p;
        m_Band->Begin(&m_pane, &m_pane.m_Overlay, p);
        break;
    }
}

void PaneMouse::OnLButtonUp(const QPoint& p) {
    if (m_Band) {
        // Moved out first, so m_Band is already empty and Dragging() no longer counts it while the
        // messages and NewShape below run.
        std::unique_ptr<RectTracker> band = std::move(m_Band);
        const int tool = m_BandTool;
        m_BandTool = -1;
        band->End(p);
        // The band was drawn on the overlay alone, so removing it needs no repaint of the graphs.
        m_pane.m_OverlayOnly = true;
        m_pane.update();
        // The band from where it started to the release point (that corner included).
        const QRect b(QPoint(std::min(m_BandStart.x(), p.x()), std::min(m_BandStart.y(), p.y())),
                      QSize(std::abs(p.x() - m_BandStart.x()), std::abs(p.y() - m_BandStart.y())));
        Window* view = m_pane.View();
        if (tool == -2) {
            // Right and bottom are left plus width and top plus height, as PaneRect has them;
            // QRect's own right() would be one less.
            PaneRect rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
            if (view)
                view->SendMessage(0x616, 2, reinterpret_cast<LPARAM>(&rect));
        } else if (tool == ToolZoom) {
            // At 5 pixels a unit, a band 100 wide covers 20 units; in a client 800 wide the new
            // resolution is 800 / 20 = 40, held within 1 to 255.
            const int units = b.width() / std::max(m_pane.m_HRez, 1);
            // A band narrower than one time unit is ignored.
            if (units > 0 && view) {
                const int rez = std::clamp(m_pane.ClientRect().width() / units, 1, 255);
                // The first unit in the band, counted from the start of the drawing: band left
                // 150, axis width 50 and shift -100 at 5 pixels a unit give 200 / 5 = 40.
                QPoint first((b.left() - m_pane.m_YAxisWidth - m_pane.m_XShift) /
                                 std::max(m_pane.m_HRez, 1),
                             0);
                view->SendMessage(SM_SETHREZ, static_cast<WPARAM>(rez),
                                  reinterpret_cast<LPARAM>(&first));
            }
        } else {
            // The starting point goes along because the normalized rectangle no longer tells at
            // which corner the drag began.
            m_pane.m_ShapeObjects.NewShape(b, tool, m_BandStart, 0);
            m_pane.m_ShapeObjects.RecalcInds(0);
        }
        return;
    }
    // A release with neither band nor line drag, as after a selecting click, does nothing.
    if (!m_LineDrag)
        return;
    Window* view = m_pane.View();
    if (view)
        view->SendMessage(CM_MOUSEMOVE3, 11, reinterpret_cast<LPARAM>(&m_pane));
    if (m_LineDrag == 1) {
        SetCross(QPoint(-1, -1), 0, 0);
        m_pane.m_ShapeObjects.NewShape(QRect(0, p.y(), m_pane.ClientRect().width(), 1),
                                       GShape::HorzLine, QPoint(0, p.y()), 0);
        m_pane.m_ShapeObjects.RecalcInds(0);
    } else {
        SetCross(QPoint(-1, -1), 0, 0);
        // Sent as a screen point because the pane answering SM_VERTLINE maps it to its own client.
        // The 0 in wParam means no id, so OnVertLine makes a new line.
        QPoint screen = m_pane.mapToGlobal(m_pane.ClientOrigin() + p);
        if (view)
            view->SendMessage(SM_VERTLINE, 0, reinterpret_cast<LPARAM>(&screen));
    }
    m_LineDrag = 0;
    if (m_Captured) {
        // Cleared before the release, so that a handler run from it finds no capture left to give
        // up.
        m_Captured = 0;
        ReleaseCapture();
    }
}

void PaneMouse::OnMouseMoveClient(const QPoint& p) {
    // The mouse is over the pane itself now, so an object announced by SM_ONSHAPE must not be
    // described any more.
    m_pane.m_PendingShape = nullptr;
    // The first move since the mouse left asks for a leave notice again; m_Tracking also lets
    // SetCross draw the horizontal line here.
    if (!m_Tracking) {
        TrackMouseLeave(&m_pane);
        m_Tracking = 1;
        m_CursorDirty = 1;
    }
    // While a band is open it takes the moves alone: no hover, status, timer or crosshair work is
    // done.
    if (m_Band) {
        m_Band->Move(p);
        m_pane.m_OverlayOnly = true;
        return;
    }
    Window* view = m_pane.View();
    if (!m_pane.m_Graphs.empty()) {
        // Each move over a pane with graphs stops the wait and, over a graph, starts it anew
        // below, so the timer runs out only when the mouse rests.
        m_pane.KillTimer(XWnd::kInfoTimer);
        // A repeated move at the box's own point leaves it open.
        if (m_pane.m_Info && m_pane.m_Info->IsShown() && m_pane.m_Info->GetPos() != p)
            InfoHide(0);
        std::string text;
        GGraph* g = m_pane.GetPtDescription(p.x(), p.y(), text);
        m_pane.m_CurrGraph = g;
        if (g && !m_OverGraph) {
            m_OverGraph = 1;
            m_CursorDirty = 1;
        } else if (!g && m_OverGraph) {
            m_OverGraph = 0;
            m_CursorDirty = 1;
        }
        // Sent with no graph under the mouse too, so the view also learns of moves off a graph.
        if (view)
            view->SendMessage(CM_STATUS, kStatusAll, reinterpret_cast<LPARAM>(&text));
        SendPositionInfo(p);
        if (g) {
            m_pane.SetTimer(XWnd::kInfoTimer, 1000);
            if (m_pane.m_Info)
                m_pane.m_Info->SetPos(p);
        }
    }
    QPoint at = p;
    if (m_LineDrag) {
        SetCross(m_LineDrag == 1 ? QPoint(-1, p.y()) : QPoint(p.x(), -1), 1, 0);
        if (m_LineDrag == 2 && view)
            view->SendMessage(CM_MOUSEMOVE3, 10, reinterpret_cast<LPARAM>(&at));
    } else if (view) {
        view->SendMessage(CM_MOUSEMOVE3, 0, reinterpret_cast<LPARAM>(&at));
    }
    // Comes last because the hover test and the crosshair calls above may have marked the cursor
    // dirty.
    ClientCursor();
}

void PaneMouse::OnMouseLeave() {
    m_Tracking = 0;
    if (Window* view = m_pane.View())
        view->SendMessage(CM_MOUSEMOVE3, 1, reinterpret_cast<LPARAM>(&m_pane));
    // Leaving abandons a line drag without making a line; an open band is left as it is.
    if (m_LineDrag) {
        SetCross(QPoint(-1, -1), 0, 0);
        m_LineDrag = 0;
    }
    if (m_Captured) {
        m_Captured = 0;
        ReleaseCapture();
    }
}

LRESULT PaneMouse::Message(std::uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case WM_MOUSELEAVE_CLIENT:
        OnMouseLeave();
        return 0;
    case CM_MOUSEMOVE3: {
        const int code = static_cast<int>(wParam);
        // A move relayed from a child window: this pane counts as holding the mouse, and the point
        // goes on to the view as an ordinary move.
        if (code == 2) {
            m_Tracking = 1;
            QPoint at = m_pane.mapFromGlobal(QCursor::pos()) - m_pane.ClientOrigin();
            // A relayed point from a child is the better one where the cursor cannot be read.
            if (lParam)
                at = *reinterpret_cast<const QPoint*>(lParam);
            if (Window* view = m_pane.View())
                view->SendMessage(CM_MOUSEMOVE3, 0, reinterpret_cast<LPARAM>(&at));
            SendPositionInfo(at);
            return 0;
        }
        if (code == 10 && m_Tracking && m_LineDrag)
            return 0;
        if ((code == 0 || code == 10) && lParam) {
            SetCross(*reinterpret_cast<const QPoint*>(lParam), 1, 0);
            return 0;
        }
        // The other codes, or a missing point, clear the crosshair. Code 1, which OnMouseLeave
        // sends to the view, ends here, so getting it back starts no loop; code 3 alone runs the
        // leave handling.
        SetCross(QPoint(-1, -1), 0, 0);
        if (code == 3)
            OnMouseLeave();
        return 0;
    }
    case SM_CROSSHAIR:
        CrossHair(wParam == 1);
        return 0;
    // Starts the same wait as a hover over a graph; ShowReadout then prefers this object to the
    // graph below it.
    case SM_ONSHAPE:
        m_pane.m_PendingShape = reinterpret_cast<GShape*>(lParam);
        m_pane.SetTimer(XWnd::kInfoTimer, 1000);
        if (m_pane.m_Info)
            m_pane.m_Info->SetPos(m_pane.mapFromGlobal(QCursor::pos()) - m_pane.ClientOrigin());
        return 0;
    case SM_MOUSEMOVESHAPE:
    case SM_CLICKSHAPE: {
        auto* relay = reinterpret_cast<ShapeRelay*>(lParam);
        if (!relay || !relay->screen)
            return 0;
        if (msg == SM_CLICKSHAPE)
            InfoHide(0);
        // The pane's other child windows are asked before the pane, leaving out the sender; a
        // nonzero answer means one of them took the event.
        if (m_pane.m_ShapeObjects.SendToShapes(msg, lParam, relay->sender))
            return 0;
        // None took it, so the screen point becomes a client point and is handled as if the mouse
        // had acted on the pane directly.
        const QPoint p = m_pane.mapFromGlobal(*relay->screen) - m_pane.ClientOrigin();
        if (msg == SM_MOUSEMOVESHAPE)
            OnMouseMoveClient(p);
        else
            OnLButtonDown(p, Qt::KeyboardModifiers(relay->keys));
        return 0;
    }
    case CM_TOOLPARAMS:
    case SM_SELECT:
        // From the pane's objects: the view answers.
        if (Window* view = m_pane.View())
            return view->SendMessage(msg, wParam, lParam);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

} // namespace vantrel
