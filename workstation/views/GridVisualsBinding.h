#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPoint>

namespace olbem {

class GridView;
class TList;
class ViewDefinition;

// A grid view's side of the column and list visuals tool windows: the main window binds them
// to the view when asked; their dropped orders paste or open them; a column is copied for
// their drags.
class GridVisualsBinding {
public:
    // Where the view asks the main window to bind a tool window to it (MsgColumnVisuals with
    // its column, WmListVisuals with its list); by default the main window itself.
    using Relay = std::function<void(std::uint32_t msg, GridView& view, std::intptr_t l)>;
    static void SetRelay(Relay relay);
    static bool HasRelay();

    // What the binding needs of its view: the view the tool windows are bound to (only handed
    // to the relay), its list and definition, its current column, the column under a view
    // point, its colour drops, and the column's change shown (`refill`: its texts too) and the
    // document marked.
    struct Host {
        GridView* view = nullptr;
        std::function<TList&()> list;
        std::function<ViewDefinition&()> definition;
        std::function<void(int)> setCurrentColumn;
        std::function<int(const QPoint&)> columnAt;
        std::function<bool(const std::string& bytes, const QPoint&)> dropColour;
        std::function<void(bool refill)> columnChanged;
        std::function<void()> markModified;
    };

    explicit GridVisualsBinding(Host host) : m_host(std::move(host)) {}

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
