#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace platform::gui {
class View;
class Window;
} // namespace platform::gui

// The layout of a split window before the window exists: a static splitter of RowCount x
// ColumnCount panes, of which the first (0, 0) and the last (RowCount - 1, ColumnCount - 1)
// are described by a slot each: the view class to create there, or a nested layout for a split
// inside that pane, and a name to find the created pane by. A layout is owned by its document
// or by the slot of its parent layout; deleting it deletes its whole subtree once.
namespace olbem {

// A view class as split frames create it: its name and how to make one.
struct ViewClass {
    std::string name;
    std::function<platform::gui::View*()> create;
};

class PaneSpec {
public:
    struct PaneSlot {
        std::unique_ptr<PaneSpec> Child;             // used when ViewClass is null
        const olbem::ViewClass* ViewClass = nullptr; // not owned; static class records
        platform::gui::Window* Pane = nullptr;       // set by the split frame; not owned
        std::string Name;
    };

    PaneSpec(int rows, int columns) : RowCount(rows), ColumnCount(columns) {}
    virtual ~PaneSpec() = default;

    // 1, or 0 for an index other than 0 and 1.
    int SetSlot(int index, const olbem::ViewClass* viewClass, const std::string& name);
    // Depth first, exact names: slot 0, slot 1, then slot 0's child, then slot 1's child.
    PaneSlot* FindSlot(const std::string& name);
    // The pane the split frame created for the slot of that name; null when there is none
    // (also before the window was built).
    platform::gui::Window* GetPane(const std::string& name);

    int RowCount;
    int ColumnCount;
    std::array<PaneSlot, 2> Slots;
};

} // namespace olbem
