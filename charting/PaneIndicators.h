#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vantrel {

class XWnd;

// A pane's indicator commands, registered on the pane as it is made: the indicator of a
// command over the current graph, as an overlay here or a new indicator pane, after its
// parameters dialog; and Analyse, the pane's graphs described.
class PaneIndicators {
public:
    explicit PaneIndicators(XWnd& pane);

    // The indicator commands, in menu order.
    static std::vector<std::uint32_t> Ids();
    // The chart window's indicator items, each with the pane command it runs.
    static std::vector<std::pair<std::uint32_t, std::uint32_t>> FrameIds();
    // False, changing nothing, without a current graph, for a command without an indicator
    // or when the dialog is cancelled.
    bool Run(std::uint32_t id);
    std::string AnalyseText() const;
    void OnAnalyse();

private:
    XWnd& m_pane;
};

} // namespace vantrel
