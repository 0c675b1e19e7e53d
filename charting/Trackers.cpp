/*
 * Shows a rubber band by inverting its outline, so drawing the same outline twice removes it.
 * Begin draws the first outline, Move removes the old one and draws the new, and End removes the
 * last. Subclasses replace DrawTrackerRect, which runs for removals as well as drawings, so what
 * it inverts must depend only on things that do not change between the two.
 */
#include "charting/Trackers.h"

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/XWnd.h"
#include "platform/core/OleDate.h"

namespace vantrel {

using namespace platform::gui;

void RectTracker::Begin(QWidget* window, InvertOverlay* overlay, QPoint anchor) {
    // Ends a band still in progress where it stands, or its outline would stay on the overlay.
    if (m_tracking)
        End(m_cursor);
    m_window = window;
    m_overlay = overlay;
    m_rect = QRect(anchor, anchor);
    m_cursor = anchor;
    m_tracking = window && overlay;
    if (m_tracking)
        Draw();
}

void RectTracker::Draw() {
    // The QPointer turns null when the window is destroyed, which ends drawing without further
    // checks.
    if (m_window && m_overlay) {
        DrawTrackerRect(m_rect, *m_overlay, m_window);
        m_window->update();
    }
}

void RectTracker::Move(QPoint to) {
    // Without a Begin that had both window and overlay, moves are ignored.
    if (!m_tracking || to == m_cursor)
        return;
    Draw(); // takes the last outline away
    m_cursor = to;
    // QRect corners are inclusive: from (10, 10) to (30, 20) the band is 21 x 11.
    m_rect.setBottomRight(to);
    Draw();
}

QRect RectTracker::End(QPoint to) {
    if (!m_tracking)
        return m_rect.normalized();
    // Moves to the final point first, so that the Draw below repeats exactly the outline on screen
    // and removes it.
    Move(to);
    Draw();
    m_tracking = false;
    return QRect(m_rect.topLeft(), m_rect.bottomRight()).normalized();
}

void RectTracker::DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget*) {
    overlay.InvertFocus(rect.normalized());
}

void TTrack::DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget* window) {
    auto* pane = dynamic_cast<XWnd*>(window);
    const QRect r = rect.normalized();
    switch (m_nStyle) {
    case 1:
        // Uses the corners as dragged, since a normalised rectangle would lose the slant of a line
        // drawn upwards.
        overlay.InvertLine(rect.topLeft(), rect.bottomRight());
        break;
    case 2:
        // Spans the pane's full width at the cursor's height, whatever the anchor's x.
        if (pane)
            overlay.InvertLine(QPoint(0, rect.bottom()),
                               QPoint(pane->ClientRect().width(), rect.bottom()));
        break;
    case 4:
    case 11:
        overlay.InvertFocus(r);
        break;
    case 6:
        overlay.InvertEllipse(r);
        break;
    default:
        break;
    }
    if (!pane)
        return;
    auto* main = dynamic_cast<Window*>(window->window());
    if (!main)
        return;
    double value = 0;
    // The right and bottom of the unnormalised band are the cursor. Both messages below pass
    // addresses of locals, so the receiver must not keep them after the call.
    const platform::OleDate date = pane->PositionToValue(rect.right(), rect.bottom(), value);
    main->SendMessage(CM_STATUS, 1, reinterpret_cast<LPARAM>(&value));
    const std::string format = pane->GetDateFormatA();
    if (!format.empty() && date.IsValid()) {
        std::string text = date.Format(format);
        main->SendMessage(CM_STATUS, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
}

void XTracker::DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget* window) {
    if (auto* plot = dynamic_cast<GObj*>(window)) {
        if (auto* parent = Window::FromWidget(plot->parentWidget())) {
            const QRect r = rect.normalized();
            // The left index goes first, then the right, whichever way the band was dragged.
            parent->SendMessage(CM_STATUS, 0, plot->GetPoint(r.left()));
            parent->SendMessage(CM_STATUS, 0, plot->GetPoint(r.right()));
        }
    }
    RectTracker::DrawTrackerRect(rect, overlay, window);
}

} // namespace vantrel
