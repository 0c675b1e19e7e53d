#pragma once

#include <cstdint>

#include "platform/gui/DragDrop.h"

namespace olbem {

class GridView;

// What a grid view takes dropped: first the drags its kind takes itself, then the tool
// windows' colours and orders onto a column, else symbols and view definitions.
class GridDropTarget : public platform::gui::DropTarget {
public:
    explicit GridDropTarget(GridView& view) : m_view(view) {}
    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data,
                   std::uint32_t keys, QPoint point) override;
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override;

private:
    GridView& m_view;
};

} // namespace olbem
