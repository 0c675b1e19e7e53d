#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPoint>

namespace platform::gui {
class Window;
} // namespace platform::gui

namespace olbem {

class ColumnDef;
class TList;
class ViewDefinition;

// What the column and list visuals tool windows use of the view they are bound to: the window
// their commands and messages go to (whose end lets them go), a column of its definition by id
// (null when none) and its list.
class VisualsTarget {
public:
    virtual platform::gui::Window& TargetWindow() = 0;
    virtual const ColumnDef* TargetColumn(int id) const = 0;
    virtual TList& TargetList() = 0;

protected:
    ~VisualsTarget() = default;
};

// A grid view's side of the column and list visuals tool windows: the main window binds them
// to the view when asked; their dropped orders paste or open them; a column is copied for
// their drags.
class GridVisualsBinding final : public VisualsTarget {
public:
    // Where the view asks the main window to bind a tool window to it (MsgColumnVisuals with
    // its column, WmListVisuals with its list); by default the main window itself, with
    // wParam the target.
    using Relay = std::function<void(std::uint32_t msg, VisualsTarget& target, std::intptr_t l)>;
    static void SetRelay(Relay relay);
    static bool HasRelay();

    // What the binding needs of its view: its window (the tool windows' target), its list and
    // definition, its current column, the column under a view
    // point, its colour drops, and the column's change shown (`refill`: its texts too) and the
    // document marked.
    struct Host {
        platform::gui::Window* window = nullptr;
        std::function<TList&()> list;
        std::function<ViewDefinition&()> definition;
        std::function<void(int)> setCurrentColumn;
        std::function<int(const QPoint&)> columnAt;
        std::function<bool(const std::string& bytes, const QPoint&)> dropColour;
        std::function<void(bool refill)> columnChanged;
        std::function<void()> markModified;
    };

    explicit GridVisualsBinding(Host host) : m_host(std::move(host)) {}

    platform::gui::Window& TargetWindow() override { return *m_host.window; }
    const ColumnDef* TargetColumn(int id) const override;
    TList& TargetList() override { return m_host.list(); }

    void ShowColumnVisuals(int column);
    void ShowListVisuals();
    // A drop of the tool windows' formats on the column under a view point; false when it
    // was not taken.
    bool Drop(const std::string& format, const std::string& bytes, const QPoint& point);
    void CopyColumnToDragBuffer(int column) const;
    // The view is going away: the tools it asked for let it go (and hide when it was theirs).
    void ReleaseTools();

private:
    Host m_host;
    bool m_askedColumns = false, m_askedList = false;
};

} // namespace olbem
