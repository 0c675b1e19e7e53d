// The pane's mouse: the drawing tools, the crosshair over every pane, the hover read-out and
// the position report. The crosshair is drawn on the overlay over the last paint, so moving it
// repaints no graph and reads no window pixel.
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

// The wParam of CM_STATUS tells what lParam points at. With this value, sent to the view, it is a
// std::string; SendPositionInfo sends the main window 1 with a double and 0 with a char string.
constexpr std::uint32_t kStatusAll = 0xFFFFFF;

// Numbers the view answers in AskTool. A number not named here takes the default branch of
// OnLButtonDown, where it serves as the band's style and, on release, is passed to NewShape.
enum Tool {
    ToolSelect = 0,
    ToolHorzLine = 2,
    ToolVertLine = 3,
    ToolSignal = 8,
    ToolZoom = 9,
    ToolText = 10,
};

// Falls back to the top-level window around w where no main window is set. The result can be null,
// so the caller tests it.
Window* MainWindowOf(QWidget* w) {
    if (Window* main = GetMainWnd())
        return main;
    return w ? Window::FromWidget(w->window()) : nullptr;
}

} // namespace

// For changes to the graphs themselves. Crosshair and band moves go through UpdateOverlay or
// m_OverlayOnly instead, which leave m_ContentDirty alone.
void XWnd::Invalidate() {
    m_ContentDirty = true;
    update();
}

// r is in client coordinates, while Qt's update() counts from the widget's corner, frame included,
// hence the shift by ClientOrigin().
void XWnd::UpdateOverlay(const QRect& r) {
    m_OverlayOnly = true;
    update(r.translated(ClientOrigin()));
}

// The view returns the tool and may fill *param. Without a view the answer is 0, which is
// ToolSelect, and *param stays untouched, so the caller must set it beforehand.
int XWnd::AskTool(int* param) {
    Window* view = View();
    return view ? static_cast<int>(
                      view->SendMessage(CM_TOOLPARAMS, 2, reinterpret_cast<LPARAM>(param)))
                : 0;
}

// The view answers with the address of a QCursor, which is copied here and stays the view's; 0
// means it has no cursor to offer.
QCursor XWnd::GetCurrCursor() {
    Window* view = View();
    const LRESULT c = view ? view->SendMessage(CM_TOOLPARAMS, 1, 0) : 0;
    if (c)
        return *reinterpret_cast<const QCursor*>(c);
    // No cursor at all over the crosshair, else the arrow.
    return m_CrossShown ? QCursor(Qt::BlankCursor) : m_ArrowCursor;
}

// Runs at the end of a mouse move and does nothing unless m_CursorDirty was raised, so the view is
// not asked for its cursor on every move.
void XWnd::ClientCursor() {
    if (!m_CursorDirty)
        return;
    if (m_OverGraph)
        setCursor(m_CrossShown ? m_CrossCursor : m_GraphCursor);
    else
        setCursor(GetCurrCursor());
    m_CursorDirty = 0;
}

// ---- crosshair ----

void XWnd::SetCross(const QPoint& point, int draw, int keep) {
    // In m_CrossX, m_CrossY and point, -1 means no line in that direction. With the cross at (40,
    // 30), SetCross((50, -1), 1, 0) inverts column 40 and row 30 again to take them off, sets both
    // members to -1, then draws column 50 and no row.
    const QRect client = ClientRect();
    const int w = client.width(), h = client.height();
    if (m_CrossX != -1) {
        m_Overlay.InvertLine(QPoint(m_CrossX, 0), QPoint(m_CrossX, h));
        UpdateOverlay(QRect(m_CrossX, 0, 1, h));
    }
    if (m_CrossY != -1) {
        m_Overlay.InvertLine(QPoint(0, m_CrossY), QPoint(w, m_CrossY));
        UpdateOverlay(QRect(0, m_CrossY, w, 1));
    }
    if (!keep)
        m_CrossX = m_CrossY = -1;
    if (draw) {
        if (point.x() != -1) {
            m_CrossX = point.x();
            m_Overlay.InvertLine(QPoint(m_CrossX, 0), QPoint(m_CrossX, h));
            UpdateOverlay(QRect(m_CrossX, 0, 1, h));
        }
        // The horizontal line needs the cursor in this pane. A pane that is merely sent a point by
        // the view shows the vertical line alone.
        if (m_Tracking && point.y() != -1) {
            m_CrossY = point.y();
            m_Overlay.InvertLine(QPoint(0, m_CrossY), QPoint(w, m_CrossY));
            UpdateOverlay(QRect(0, m_CrossY, w, 1));
        }
    }
    const int shown = draw && (point.x() != -1 || point.y() != -1);
    // A move of a visible cross leaves the cursor as it is; showing or hiding it makes
    // ClientCursor choose again.
    if (shown != m_CrossShown)
        m_CursorDirty = 1;
    m_CrossShown = shown;
}

void XWnd::CrossHair(int show) {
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

void XWnd::SendPositionInfo(const QPoint& p) {
    double value = 0;
    m_CursorDate = PositionToValue(p.x(), p.y(), value);
    const std::string format = GetDateFormatA();
    // Without a date format nothing is reported, though m_CursorDate has already been updated.
    if (format.empty())
        return;
    std::string date = m_CursorDate.Format(format);
    if (Window* main = MainWindowOf(this)) {
        // Both messages carry addresses of locals, valid only until this method returns, so a
        // receiver must copy what it wants to keep.
        main->SendMessage(CM_STATUS, 1, reinterpret_cast<LPARAM>(&value));
        // The main window takes a char string, as it does from every other window.
        main->SendMessage(CM_STATUS, 0, reinterpret_cast<LPARAM>(date.c_str()));
    }
}

void XWnd::InfoHide(int) {
    // Stopped even when the box is hidden, so that a read-out still waiting for its second does
    // not appear afterwards.
    KillTimer(kInfoTimer);
    if (m_Info && m_Info->IsShown()) {
        m_PendingShape = nullptr;
        m_Info->ShowInfo(0);
    }
}

void XWnd::ShowReadout() {
    if (!m_Info)
        return;
    std::string text;
    const QPoint at = m_Info->GetPos();
    const bool described = m_PendingShape != nullptr;
    // An object under the cursor takes precedence over the graphs and is described once; the
    // pointer is then dropped so that the next read-out does not use it again.
    if (m_PendingShape) {
        m_PendingShape->Describe(text, GetDateFormatA());
        m_PendingShape = nullptr;
    } else {
        GGraph* g = GetPtDescription(at.x(), at.y(), text);
        if (g)
            m_CurrGraph = g;
    }
    if (text.empty())
        return;
    // An object's description is one line, often wider than the box: the box takes its size.
    const int autoSize = m_Info->m_AutoSize;
    // Changed just for this text and put back below, so a later graph description finds the box's
    // own setting.
    m_Info->m_AutoSize = described ? 1 : autoSize;
    m_Info->SetText(text);
    m_Info->m_AutoSize = autoSize;
    // The box is a child of the view, not of the pane, so the client point is converted to the
    // view's coordinates.
    QPoint inView = mapTo(parentWidget(), ClientOrigin() + at);
    m_Info->PlaceNear(inView);
    m_Info->move(inView);
    m_Info->raise();
    m_Info->ShowInfo(1);
    // The stored position must remain the client point, since OnMouseMoveClient compares it with
    // the mouse to decide whether the box has to go.
    m_Info->SetPos(at);
}

void XWnd::OnTimer(std::uint32_t id) {
    if (id != kInfoTimer)
        return;
    // Makes the timer fire once for each rest of the mouse.
    KillTimer(kInfoTimer);
    if (GetCapture() || QWidget::mouseGrabber())
        return;
    ShowReadout();
}

// ---- the mouse ----

void XWnd::OnLButtonDown(const QPoint& p, Qt::KeyboardModifiers keys) {
    // Ctrl overrides the current tool, but only in a pane with graphs; an empty one goes on to the
    // tool.
    if ((keys & Qt::ControlModifier) && !m_Graphs.empty()) {
        m_Band = std::make_unique<RectTracker>();
        m_BandTool = -2; // the rectangle goes to the view
        m_BandStart = p;
        m_Band->Begin(this, &m_Overlay, p);
        return;
    }
    int param = 0;
    const int tool = AskTool(&param);
    switch (tool) {
    case ToolSelect: {
        if (m_Graphs.empty())
            break;
        std::string text;
        GGraph* g = GetPtDescription(p.x(), p.y(), text);
        Window* view = View();
        if (g) {
            m_CurrGraph = g;
            const int before = m_SelCount;
            g->Select(!g->IsSelected());
            m_SelCount += g->IsSelected() ? 1 : -1;
            m_SelCount = std::max(m_SelCount, 0);
            // The view hears only of the change between none and some selected: going from 1 to 2
            // sends nothing, from 1 to 0 sends 0.
            if ((before == 0) != (m_SelCount == 0) && view)
                view->SendMessage(SM_SELECT, m_SelCount ? 1 : 0, reinterpret_cast<LPARAM>(this));
            Invalidate();
        } else {
            bool any = false;
            for (GGraph* graph : m_Graphs) {
                any = any || graph->IsSelected();
                graph->Select(0);
            }
            if (any) {
                m_SelCount = 0;
                if (view)
                    view->SendMessage(SM_SELECT, 0, reinterpret_cast<LPARAM>(this));
                Invalidate();
            }
            // Works on a copy, so that a handler changing m_Shapes cannot upset the loop.
            const std::vector<GShape*> shapes = m_Shapes;
            for (GShape* s : shapes)
                s->SendMessage(SM_SELECT, 0, 0);
        }
        break;
    }
    case ToolHorzLine:
        SetCross(QPoint(-1, p.y()), 1, 0);
        // 1 drags a horizontal line, 2 a vertical one, 0 none. The line itself is made on release;
        // until then the crosshair stands in for it.
        m_LineDrag = 1;
        SetCapture(this);
        // Records that this pane took the capture, so that release and leave give back only what
        // was taken here.
        m_Captured = 1;
        break;
    case ToolVertLine:
        SetCross(QPoint(p.x(), -1), 1, 0);
        m_LineDrag = 2;
        SetCapture(this);
        m_Captured = 1;
        if (Window* view = View()) {
            QPoint at = p;
            view->SendMessage(CM_MOUSEMOVE3, 10, reinterpret_cast<LPARAM>(&at));
        }
        break;
    case ToolSignal: {
        auto* signal = new Signal;
        m_Shapes.push_back(signal);
        // param packs four values: bits 16 up, two low bits as a multiple of 90, x in bits 8 to 13
        // and y in bits 2 to 7. For 0x30A15 that gives 3, 90 and QPoint(10, 5).
        signal->SetSignal(param >> 16, (param & 3) * 90,
                          QPoint((param >> 8) & 0x3F, (param >> 2) & 0x3F));
        const QRect rect(p, QSize(31, 31));
        const QPoint off = signal->GetAnchorOffset();
        double value = 0;
        // Both anchors are stored as date and value rather than pixels: the first at the signal's
        // own offset from the click, the second 31 pixels right of and below it.
        platform::OleDate date = PositionToValue(p.x() + off.x(), p.y() + off.y(), value);
        signal->SetAnchor(0, date, value);
        date = PositionToValue(p.x() + 31, p.y() + 31, value);
        signal->SetAnchor(1, date, value);
        signal->CreateWindow(this, rect, m_NextChildId++);
        signal->SetupKind(rect, GShape::SignalKind, p);
        signal->ShowObject();
        RecalcInds(0);
        break;
    }
    case ToolZoom:
        m_Band = std::make_unique<TTrack>();
        m_Band->m_nStyle = 4;
        m_BandTool = ToolZoom;
        m_BandStart = p;
        m_Band->Begin(this, &m_Overlay, p);
        break;
    default:
        m_Band = std::make_unique<TTrack>();
        // The text tool shares the zoom band's style; for the remaining tools the tool number is
        // the style.
        m_Band->m_nStyle = tool == ToolText ? 4 : tool;
        m_BandTool = tool;
        m_BandStart = p;
        m_Band->Begin(this, &m_Overlay, p);
        break;
    }
}

void XWnd::OnLButtonUp(const QPoint& p) {
    if (m_Band) {
        // Taken out of m_Band first, so that a mouse message arriving during the calls below no
        // longer finds a band in progress.
        std::unique_ptr<RectTracker> band = std::move(m_Band);
        const int tool = m_BandTool;
        m_BandTool = -1;
        band->End(p);
        m_OverlayOnly = true;
        update();
        // The band from where it started to the release point (that corner included).
        const QRect b(QPoint(std::min(m_BandStart.x(), p.x()), std::min(m_BandStart.y(), p.y())),
                      QSize(std::abs(p.x() - m_BandStart.x()), std::abs(p.y() - m_BandStart.y())));
        Window* view = View();
        if (tool == -2) {
            PaneRect rect{b.left(), b.top(), b.left() + b.width(), b.top() + b.height()};
            if (view)
                view->SendMessage(0x616, 2, reinterpret_cast<LPARAM>(&rect));
        } else if (tool == ToolZoom) {
            // At 4 pixels a unit, a band 50 wide covers 12 units; in a client 600 wide that asks
            // for 600 / 12 = 50 pixels a unit. A band 3 wide gives 0 units, and the test below
            // also keeps the division from meeting zero.
            const int units = b.width() / std::max(m_HRez, 1);
            // A band narrower than one time unit is ignored.
            if (units > 0 && view) {
                const int rez = std::clamp(ClientRect().width() / units, 1, 255);
                QPoint first((b.left() - m_YAxisWidth - m_XShift) / std::max(m_HRez, 1), 0);
                view->SendMessage(SM_SETHREZ, static_cast<WPARAM>(rez),
                                  reinterpret_cast<LPARAM>(&first));
            }
        } else {
            // b is normalised and no longer tells which way the band was drawn, so the starting
            // corner is passed along as well.
            NewShape(b, tool, m_BandStart, 0);
            RecalcInds(0);
        }
        return;
    }
    if (!m_LineDrag)
        return;
    Window* view = View();
    if (view)
        view->SendMessage(CM_MOUSEMOVE3, 11, reinterpret_cast<LPARAM>(this));
    // A horizontal line becomes an object of this pane, one pixel high across the client. A
    // vertical one is left to the view, which gets the release point in screen coordinates.
    if (m_LineDrag == 1) {
        SetCross(QPoint(-1, -1), 0, 0);
        NewShape(QRect(0, p.y(), ClientRect().width(), 1), GShape::HorzLine, QPoint(0, p.y()), 0);
        RecalcInds(0);
    } else {
        SetCross(QPoint(-1, -1), 0, 0);
        QPoint screen = mapToGlobal(ClientOrigin() + p);
        if (view)
            view->SendMessage(SM_VERTLINE, 0, reinterpret_cast<LPARAM>(&screen));
    }
    m_LineDrag = 0;
    if (m_Captured) {
        m_Captured = 0;
        ReleaseCapture();
    }
}

void XWnd::OnMouseMoveClient(const QPoint& p) {
    // The cursor is now over the pane itself, so an object announced by SM_ONSHAPE no longer owns
    // the next read-out.
    m_PendingShape = nullptr;
    if (!m_Tracking) {
        TrackMouseLeave(this);
        m_Tracking = 1;
        m_CursorDirty = 1;
    }
    // While a band is drawn, the hover read-out, position report and crosshair all rest.
    if (m_Band) {
        m_Band->Move(p);
        m_OverlayOnly = true;
        return;
    }
    Window* view = View();
    if (!m_Graphs.empty()) {
        KillTimer(kInfoTimer);
        // A move reported at the same point leaves the box open.
        if (m_Info && m_Info->IsShown() && m_Info->GetPos() != p)
            InfoHide(0);
        std::string text;
        GGraph* g = GetPtDescription(p.x(), p.y(), text);
        // Off the graphs this clears the current graph, unlike ShowReadout, which keeps the old
        // one when it finds none.
        m_CurrGraph = g;
        if (g && !m_OverGraph) {
            m_OverGraph = 1;
            m_CursorDirty = 1;
        } else if (!g && m_OverGraph) {
            m_OverGraph = 0;
            m_CursorDirty = 1;
        }
        if (view)
            view->SendMessage(CM_STATUS, kStatusAll, reinterpret_cast<LPARAM>(&text));
        SendPositionInfo(p);
        if (g) {
            SetTimer(kInfoTimer, 1000);
            if (m_Info)
                m_Info->SetPos(p);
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
    // Comes last because the messages above may show or hide the crosshair and so raise
    // m_CursorDirty again.
    ClientCursor();
}

// Leaving abandons a line drag: the crosshair goes and no object is made.
void XWnd::OnMouseLeave() {
    m_Tracking = 0;
    if (Window* view = View())
        view->SendMessage(CM_MOUSEMOVE3, 1, reinterpret_cast<LPARAM>(this));
    if (m_LineDrag) {
        SetCross(QPoint(-1, -1), 0, 0);
        m_LineDrag = 0;
    }
    if (m_Captured) {
        m_Captured = 0;
        ReleaseCapture();
    }
}

// handled comes back false for a message that is not dealt with here, and the returned 0 then
// means nothing.
LRESULT XWnd::MouseMessage(std::uint32_t msg, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (msg) {
    case WM_MOUSELEAVE_CLIENT:
        OnMouseLeave();
        return 0;
    case CM_MOUSEMOVE3: {
        const int code = static_cast<int>(wParam);
        // Code 2 is a move over a child of the pane: it counts as the cursor being in the pane,
        // and the point goes on to the view as an ordinary move.
        if (code == 2) {
            m_Tracking = 1;
            QPoint at = mapFromGlobal(QCursor::pos()) - ClientOrigin();
            // A relayed point from a child is the better one where the cursor cannot be read.
            if (lParam)
                at = *reinterpret_cast<const QPoint*>(lParam);
            if (Window* view = View())
                view->SendMessage(CM_MOUSEMOVE3, 0, reinterpret_cast<LPARAM>(&at));
            SendPositionInfo(at);
            return 0;
        }
        // The pane where a line is being dragged has already drawn it in OnMouseMoveClient, so it
        // ignores the point if the view sends it back.
        if (code == 10 && m_Tracking && m_LineDrag)
            return 0;
        if ((code == 0 || code == 10) && lParam) {
            SetCross(*reinterpret_cast<const QPoint*>(lParam), 1, 0);
            return 0;
        }
        // The remaining codes, such as 1 on leaving and 11 at the end of a line drag, take the
        // crosshair off; 3 also runs the whole leave handling.
        SetCross(QPoint(-1, -1), 0, 0);
        if (code == 3)
            OnMouseLeave();
        return 0;
    }
    case SM_CROSSHAIR:
        CrossHair(wParam == 1);
        return 0;
    case SM_ONSHAPE:
        m_PendingShape = reinterpret_cast<GShape*>(lParam);
        SetTimer(kInfoTimer, 1000);
        if (m_Info)
            m_Info->SetPos(mapFromGlobal(QCursor::pos()) - ClientOrigin());
        return 0;
    case SM_MOUSEMOVESHAPE:
    case SM_CLICKSHAPE: {
        auto* relay = reinterpret_cast<ShapeRelay*>(lParam);
        if (!relay || !relay->screen)
            return 0;
        if (msg == SM_CLICKSHAPE)
            InfoHide(0);
        // The pane's objects are offered the event first. If none takes it, it is handled as if
        // the mouse had acted on the pane at that point, with the screen position turned into
        // client coordinates.
        if (SendToShapes(msg, lParam, relay->sender))
            return 0;
        const QPoint p = mapFromGlobal(*relay->screen) - ClientOrigin();
        if (msg == SM_MOUSEMOVESHAPE)
            OnMouseMoveClient(p);
        else
            OnLButtonDown(p, Qt::KeyboardModifiers(relay->keys));
        return 0;
    }
    case CM_TOOLPARAMS:
    case SM_SELECT:
        // From the pane's objects: the view answers.
        if (Window* view = View())
            return view->SendMessage(msg, wParam, lParam);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

} // namespace vantrel
