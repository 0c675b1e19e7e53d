#pragma once

#include <cstdint>

#include <QPoint>

#include "platform/gui/Menu.h"

namespace vantrel {

class XWnd;

// A pane's graph commands, registered on the pane as it is made: the current graph's style,
// colour, copy, comparison, removal and properties, the pane's colour, and the graph menu
// the context menu shows.
class PaneGraphCommands {
public:
    explicit PaneGraphCommands(XWnd& pane);

    // A graph command on the current graph (or the one under the cursor); false when there
    // is none.
    bool Run(std::uint32_t id);
    // Sub-menu "Graph" of the library's menu for the current graph: its style checked under
    // "Type", Show enabled by the view, Remove greyed for the main graph or a single graph.
    // Empty without the library's menu.
    platform::gui::Menu GraphMenu();
    // Off any line, the main graph's menu; a pane without graphs asks the view for its own.
    void ContextMenu(QPoint screen);

private:
    XWnd& m_pane;
};

} // namespace vantrel
