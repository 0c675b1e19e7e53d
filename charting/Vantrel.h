#pragma once

// Vantrel: chart view, panes, graphs, axes, drawing objects and the list control.
// Public headers: charting/ChartHelpers.h (scale rule, packed styles, small texts),
// charting/AxisMath.h (tick arithmetic of the axes).
