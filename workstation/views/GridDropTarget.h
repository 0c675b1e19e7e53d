#pragma once

#include <cstdint>
#include <functional>

#include "platform/gui/DragDrop.h"

namespace olbem {

class GridViewDrops;
class GridVisualsBinding;

// What a grid view takes dropped: first the drags its kind takes itself, then the tool
// windows' colours and orders onto a column, else symbols and view definitions.
class GridDropTarget : public platform::gui::DropTarget {
public:
    // What the target asks of its view: its kind's own answers to a drag (an effect or -1 to
    // leave it; a drop says whether it took it), its answers to symbols and view definitions,
    // its drops and tool windows, and the column under a point.
    struct Host {
        GridViewDrops& drops;
        GridVisualsBinding& visuals;
        std::function<int(const platform::gui::DataObject&, const QPoint&, std::uint32_t keys)>
            objectDragOver;
        std::function<bool(const platform::gui::DataObject&, const QPoint&, std::uint32_t keys,
                           bool& taken)>
            objectDrop;
        std::function<int(const platform::gui::DataObject&)> symbolDragOver;
        std::function<bool(const platform::gui::DataObject&, std::uint32_t keys)> dropSymbols;
        std::function<int(const QPoint&)> columnAt;
    };

    explicit GridDropTarget(Host host) : m_host(std::move(host)) {}
    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data,
                   std::uint32_t keys, QPoint point) override;
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override;

private:
    Host m_host;
};

} // namespace olbem
