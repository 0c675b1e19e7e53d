#pragma once

#include <string>

#include "platform/gui/Printing.h"

namespace platform::gui {
class DC;
}

namespace vantrel {

class GraphView;

// A chart on paper: its scale on the page, the page drawn (panes, axes, bottom line and
// title), and the print, preview and PDF commands.
class ChartPrinter {
public:
    explicit ChartPrinter(GraphView& view) : m_view(view) {}

    // The scale h of the chart on the page: its window extent is 100 x 100 and its viewport
    // extent h x h, so that the chart's width fills the paper's.
    double PrintScale(const platform::gui::DeviceMode& mode) const;
    // The chart width in screen pixels that printing covers.
    int PrintWidth() const;
    void OnPrint(platform::gui::DC& dc, const platform::gui::DeviceMode& mode);
    platform::gui::PrintJob MakePrintJob(const platform::gui::DeviceMode& mode);
    // One page into a PDF file (A4, the printer's resolution of 300 dots per inch).
    bool PrintToPdf(const std::string& path);
    // On the default printer, without a dialog; false without one.
    bool PrintDirect();
    void OnFilePrintPreview();

private:
    GraphView& m_view;
};

} // namespace vantrel
