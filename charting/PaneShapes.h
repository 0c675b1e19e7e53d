#pragma once

#include <cstdint>
#include <string>

#include <QPoint>
#include <QRect>
#include <QRegion>

#include "platform/core/OleDate.h"
#include "platform/gui/Messages.h"

class QWidget;

namespace platform::gui {
class DC;
}

namespace vantrel {

class GShape;
class XWnd;

// A pane's drawing objects, child windows of the pane in its shape list: making, placing
// by their anchors, linking vertical lines across panes, printing and removing them, and
// the messages the objects send their pane.
class PaneShapes {
public:
    explicit PaneShapes(XWnd& pane) : m_pane(pane) {}

    // A new object of the kind on rect (client coordinates, right and bottom exclusive),
    // anchored at its corners, with the id or the next child id, shown. Not placed yet.
    GShape* NewShape(const QRect& rect, int kind, const QPoint& click, int id);
    // The object's anchors back into pixels: placed, told the resolution, region rebuilt.
    int AdjustShapeRect(GShape* shape, int redraw);
    // A mark's window rectangle moved, when needed, to lie within the rows of the graph.
    QRect KeepMarkInRows(const QRect& placed) const;
    void RecalcInds(int redraw);
    // Phase 0 makes the windows of loaded objects with their stored ids; phase 1 places and
    // shows them.
    void CreateShapes(int phase);
    // The vertical line of that id (id << 4 in wParam), else a new one at the screen point;
    // without a point only an existing line is answered. Null for a wParam with any of its
    // low four bits set.
    GShape* OnVertLine(platform::gui::WPARAM wParam, const QPoint* screen);
    // Copies every vertical line into the other pane, each joining the ring of its original.
    int AddVLines(XWnd* other);
    // The union of the objects' outlines in client coordinates.
    QRegion GetRgn();
    void GetShapeList(std::string& out);
    platform::gui::LRESULT SendToShapes(std::uint32_t msg, platform::gui::LPARAM lParam,
                                        QWidget* except);
    // A signal mark at the date and value: red for a high, green for a low.
    GShape* DisplaySignal(const platform::OleDate& date, double value, int high);
    // Every shown object draws itself for the printer, where the printed graphs put its
    // anchors.
    void PrintShapes(platform::gui::DC& dc);
    void DeleteShapes();
    // The objects' messages to their pane; handled false for any other.
    platform::gui::LRESULT ShapeMessage(std::uint32_t msg, platform::gui::WPARAM wParam,
                                        platform::gui::LPARAM lParam, bool& handled);

private:
    XWnd& m_pane;
};

} // namespace vantrel
