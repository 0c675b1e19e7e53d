#pragma once

#include <cstdint>

#include <QPoint>

#include "platform/gui/Menu.h"

namespace vantrel {

class GraphView;
class XWnd;

// The chart view's own commands, registered on the view in small groups by what they work
// on: the drawing tools and crosshair, zoom, colours, the frame's indicator items, the
// series a chart is drawn from, the pane under the context menu, templates and printing;
// and the view's context menu.
class ChartViewCommands {
public:
    explicit ChartViewCommands(GraphView& view) : m_view(view) {}

    void Register();

    // Sub-menu "View" of the library's menu res::IDR_CHART_CONTEXT, Info checked while the read-out
    // shows.
    platform::gui::Menu ContextMenu() const;
    // The menu at a screen point; its command runs on the view.
    void OnContext(const QPoint& screen);
    // The pane under the last context-menu point, null when none.
    XWnd* ContextPane() const;

private:
    void AddToolCommands();
    void AddZoomCommands();
    void AddIndicatorCommands();
    void AddSeriesCommands();
    void AddPaneCommands();
    void AddFileCommands();

    void PasteText();
    void PickFromFile();
    void PickFromExcel();
    void ShowPaneProperties();
    void PasteIntoPane();
    void CompareAll();

    GraphView& m_view;
    QPoint m_ContextPoint;
};

} // namespace vantrel
