#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>

#include "charting/GShape.h"

// The green 8 x 8 grab handle of a selected drawing object's control point: a child window of
// the pane. Dragging it moves it within its lock and drives the owner's TrackHandle once per
// move and once more on release. A locked axis takes the corrected point and the drag goes on;
// the cursor is pulled back only where the platform lets a program move it.
// User-interface thread only.
namespace vantrel {

class Handle : public GShape {
    Q_OBJECT
public:
    // Owner not owned: the owner owns its handles.
    Handle(GShape* owner, int index, int lock, QPoint centre);
    ~Handle() override;
    static constexpr int kHalf = 4;

    void BuildPicture() override { m_RegionCurrent = true; }
    void Draw(platform::gui::DC& dc, const QRect& rect, platform::gui::COLORREF colour, bool clear,
              bool printing) override;
    void SetLock(int lock) { m_Lock = lock; }
    int GetLock() const { return m_Lock; }
    // The centre from the window's place in the pane.
    void SyncFromWindow();
    QPoint Centre() const { return m_Centre; }
    void SetCentre(QPoint c) { m_Centre = c; }
    int Index() const { return m_Index; }
    GShape* Owner() const { return m_Owner; }
    const QRect& CreationRect() const { return m_CreateRect; }
    // Moves the window so that its centre is c (pane client coordinates).
    void MoveCentreTo(QPoint c);
    int IsHot() const { return m_HandleHot; }
    int IsDragging() const { return m_Dragging; }

    QCursor m_DragCursor;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    GShape* m_Owner;
    QRect m_CreateRect;
    int m_HandleHot = 0;
    int m_Dragging = 0;
    QPoint m_DownPoint;
    QRect m_DownRect;
    int m_Index = 0;
    QPoint m_Centre;
    int m_Lock = 0;
};

} // namespace vantrel
