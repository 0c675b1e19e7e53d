#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include "charting/InvertOverlay.h"

namespace vantrel {

class XWnd;
class GObj;

// A rubber band dragged from an anchor point over a window's overlay: every move takes the
// last outline away by drawing it again and draws the new one. Subclasses draw the outline.
// Driven by the window's mouse events, or directly (Begin, Move, End) in tests.
class RectTracker {
public:
    virtual ~RectTracker() = default;

    void Begin(QWidget* window, InvertOverlay* overlay, QPoint anchor);
    void Move(QPoint to);
    // The outline goes away; the band from the anchor to `to`, normalised.
    QRect End(QPoint to);
    bool IsTracking() const { return m_tracking; }
    // From the anchor to the cursor, as dragged (not normalised).
    const QRect& Band() const { return m_rect; }

    int m_nStyle = 0;

protected:
    // Draws (inverts) the outline of rect on the overlay; drawing it again removes it. The
    // default is a dotted focus frame.
    virtual void DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget* window);

private:
    void Draw();
    QPointer<QWidget> m_window;
    InvertOverlay* m_overlay = nullptr;
    QRect m_rect;
    QPoint m_cursor;
    bool m_tracking = false;
};

// The outline of the drawing tool being dragged in a pane (the style carries the tool code:
// 1 line, 2 horizontal line, 4 and 11 frame, 6 ellipse, others none); reports the date and
// value under the cursor to the top-level window.
class TTrack : public RectTracker {
protected:
    void DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget* window) override;
};

// A band over a plain plot: reports the indices under its edges to the plot's parent, then
// draws the default outline.
class XTracker : public RectTracker {
protected:
    void DrawTrackerRect(const QRect& rect, InvertOverlay& overlay, QWidget* window) override;
};

} // namespace vantrel
