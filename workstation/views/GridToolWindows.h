#pragma once

#include <cstdint>
#include <memory>

#include "workstation/views/ColVisuals.h"
#include "workstation/views/ListVisuals.h"

namespace olbem {

// The tool windows of the program: made hidden and without parent on first use, bound and
// shown on the grid views' messages (MsgColumnVisuals, WmListVisuals; wParam the view's
// VisualsTarget, lParam 0 releases).
class GridToolWindows {
public:
    static GridToolWindows& Instance();
    // Makes these windows the grid views' tool window relay.
    static void Install();
    void Relay(std::uint32_t msg, VisualsTarget& view, std::intptr_t l);
    ColVisuals& Columns();
    ListVisuals& Lists();
    // Destroys the windows (at the main frame's end, and between tests).
    void Reset();

private:
    std::unique_ptr<ColVisuals> m_columns;
    std::unique_ptr<ListVisuals> m_lists;
};

} // namespace olbem
