#pragma once

#include <cstdint>

namespace vantrel {

class GraphView;

// The chart view's own commands, registered on the view in small groups by what they work
// on: the drawing tools and crosshair, zoom, colours, the frame's indicator items, the
// series a chart is drawn from, the pane under the context menu, templates and printing.
class ChartViewCommands {
public:
    explicit ChartViewCommands(GraphView& view) : m_view(view) {}

    void Register();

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
};

} // namespace vantrel
