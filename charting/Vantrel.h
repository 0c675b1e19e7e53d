#pragma once

// Vantrel: chart view, panes, graphs, axes, drawing objects and the list control.
namespace vantrel {
const char* LibraryName();
} // namespace vantrel
