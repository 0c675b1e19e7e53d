/*
 * Turns mouse events on a small child window into moves of one control point of its owner. A press
 * records where the drag began, each move works out a new place from that start and reports it to
 * the owner, and the release reports once more and shows the window again. Positions are kept in
 * pane coordinates, because the window itself moves under the cursor. Outside a drag, the hot
 * state and the mouse capture are taken and given up together.
 */
#include "charting/Handle.h"

#include <QMouseEvent>
#include <QPainter>

#include "charting/ChartCursors.h"
#include "charting/resources/ResourceIds.h"
#include "platform/gui/MouseTracking.h"

namespace vantrel {

using namespace platform::gui;

Handle::Handle(GShape* owner, int index, int lock, QPoint centre)
    : GShape(nullptr), m_DragCursor(LoadLibraryCursor(res::IDC_CURSOR_DRAG)), m_Owner(owner),
      m_Index(index), m_Centre(centre), m_Lock(lock) {
    m_LineColor = 0x00FF00;
    // For a centre of (100, 50) this is the 8 by 8 square at (96, 46).
    m_CreateRect = QRect(centre.x() - kHalf, centre.y() - kHalf, 2 * kHalf, 2 * kHalf);
    SetWindowText("Handle");
    // A plain square: its window region stays rectangular.
    m_RegionCurrent = true;
    // Qt no longer erases the background, so paintEvent must fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Handle::~Handle() {
    // A non-null owner must still be alive when its handle is destroyed.
    if (m_Owner)
        m_Owner->ForgetHandle(this);
}

void Handle::Draw(DC& dc, const QRect& rect, COLORREF colour, bool, bool) {
    dc.FillSolidRect(rect, colour);
}

void Handle::SyncFromWindow() {
    m_Centre = PaneRectOfWindow().topLeft() + QPoint(kHalf, kHalf);
}

// Without a parent there is no place in a pane yet, so the move goes into the creation rectangle.
void Handle::MoveCentreTo(QPoint c) {
    if (!parentWidget())
        m_CreateRect.moveTopLeft(c - QPoint(kHalf, kHalf));
    else
        MoveWindowTo(QRect(c - QPoint(kHalf, kHalf), size()));
}

void Handle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(),
               QColor(GetRValue(m_LineColor), GetGValue(m_LineColor), GetBValue(m_LineColor)));
}

void Handle::mouseMoveEvent(QMouseEvent* e) {
    Window* pane = Pane();
    if (!m_Tracking) {
        m_Tracking = 1;
        TrackMouseLeave(this);
        m_CursorUpdate = 1;
    }
    QPoint p = e->position().toPoint();
    if (m_Dragging) {
        QPoint at = PaneRectOfWindow().topLeft() + p;
        bool corrected = false;
        // Bit 1 of the lock holds x and bit 2 holds y. With lock 1, a press at (100, 50) and the
        // cursor at (107, 60), the point becomes (100, 60) and the handle moves by (0, 10).
        if ((m_Lock & 1) && at.x() != m_DownPoint.x()) {
            at.setX(m_DownPoint.x());
            corrected = true;
        }
        if ((m_Lock & 2) && at.y() != m_DownPoint.y()) {
            at.setY(m_DownPoint.y());
            corrected = true;
        }
        // The corrected point is taken as it is, whether or not the cursor could follow.
        if (corrected && pane)
            WarpCursor(pane->mapToGlobal(at + pane->ClientOrigin()));
        const QPoint topLeft = m_DownRect.topLeft() + (at - m_DownPoint);
        // A corrected move that leaves the handle in place is not reported.
        if (topLeft != PaneRectOfWindow().topLeft() || !corrected) {
            m_Centre = topLeft + QPoint(kHalf, kHalf);
            if (isVisible())
                hide();
            // The owner is told while the window is still at its old place; m_Centre already holds
            // the new one.
            if (m_Owner)
                m_Owner->SendMessage(SM_TRACKHANDLE, 0, reinterpret_cast<LPARAM>(this));
            MoveWindowTo(QRect(topLeft, size()));
        }
        // The window may have moved, so the point is made relative to its present corner again.
        p = at - PaneRectOfWindow().topLeft();
    } else if (m_HandleHot) {
        // Under capture, moves from outside the square arrive too, so leaving it is tested here.
        if (!rect().contains(p)) {
            m_HandleHot = 0;
            setCursor(Qt::ArrowCursor);
            m_CursorUpdate = 1;
            ReleaseCapture();
        }
    } else {
        setCursor(m_DragCursor);
        m_HandleHot = 1;
        m_CursorUpdate = 1;
        SetCapture(this);
    }
    if (pane) {
        QPoint inPane = PaneRectOfWindow().topLeft() + p;
        pane->SendMessage(CM_MOUSEMOVE3, 2, reinterpret_cast<LPARAM>(&inPane));
    }
    e->accept();
}

void Handle::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        m_Dragging = 1;
        m_DownRect = PaneRectOfWindow();
        m_DownPoint = m_DownRect.topLeft() + e->position().toPoint();
    }
    e->accept();
}

void Handle::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && m_Dragging) {
        // Cleared before the message, so IsDragging() is already 0 when the owner handles the
        // release.
        m_Dragging = 0;
        if (m_Owner)
            m_Owner->SendMessage(SM_TRACKHANDLE, 1, reinterpret_cast<LPARAM>(this));
        show();
        raise();
    }
    e->accept();
}

void Handle::leaveEvent(QEvent* e) {
    // A drag keeps the capture even when the cursor leaves the window.
    if (m_HandleHot && !m_Dragging) {
        m_HandleHot = 0;
        ReleaseCapture();
    }
    Window::leaveEvent(e);
}

} // namespace vantrel
