#pragma once

#include <cstdint>
#include <memory>

#include <QCursor>
#include <QPoint>

#include "platform/core/OleDate.h"
#include "platform/gui/Window.h"

namespace vantrel {

class RectTracker;
class XWnd;

// A pane's mouse: the drawing tools between button down and up, the crosshair over every
// pane, the hover read-out and the position report. The crosshair is drawn on the overlay
// over the last paint, so moving it repaints no graph and reads no window pixel.
class PaneMouse {
public:
    explicit PaneMouse(XWnd& pane);
    ~PaneMouse();

    // The crosshair through the overlay: the previous lines inverted away, then (with draw) a
    // vertical line at x and, in the pane holding the mouse, a horizontal one at y (-1: none).
    void SetCross(const QPoint& point, int draw, int keep);
    void CrossHair(int show);
    void SendPositionInfo(const QPoint& p);
    void InfoHide(int);
    QCursor GetCurrCursor();
    // The handlers of the client mouse, in client coordinates (also driven by relays).
    void OnLButtonDown(const QPoint& p, Qt::KeyboardModifiers keys);
    void OnMouseMoveClient(const QPoint& p);
    void OnLButtonUp(const QPoint& p);
    void OnMouseLeave();
    // The description under the read-out box's point (or of the object the mouse rests on)
    // shown in the box.
    void ShowReadout();
    // The mouse messages of the pane and of its objects; handled false for any other.
    platform::gui::LRESULT Message(std::uint32_t msg, platform::gui::WPARAM wParam,
                                   platform::gui::LPARAM lParam, bool& handled);

    int CrossX() const { return m_CrossX; }
    int CrossY() const { return m_CrossY; }
    int IsCrossShown() const { return m_CrossShown; }
    int SelCount() const { return m_SelCount; }
    int LineDrag() const { return m_LineDrag; }
    int HoldsMouse() const { return m_Tracking; }
    // A line or a tool's band is being dragged: the mouse is followed outside the client too.
    bool Dragging() const { return m_LineDrag || m_Band; }
    const platform::OleDate& CursorDate() const { return m_CursorDate; }

private:
    int AskTool(int* param);
    void ClientCursor();

    XWnd& m_pane;
    int m_OverGraph = 0;
    int m_CursorDirty = 1;
    int m_Tracking = 0;
    int m_CrossShown = 0;
    int m_SelCount = 0;
    int m_LineDrag = 0;
    int m_Captured = 0;
    int m_CrossX = -1, m_CrossY = -1;
    platform::OleDate m_CursorDate;
    // The rubber band of a tool between button down and up; the tool code it serves.
    std::unique_ptr<RectTracker> m_Band;
    int m_BandTool = -1;
    QPoint m_BandStart;
};

} // namespace vantrel
