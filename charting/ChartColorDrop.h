#pragma once

#include <cstdint>

#include <QPoint>

#include "platform/gui/DragDrop.h"

namespace vantrel {

class GraphView;

// What a chart view takes dropped: a colour onto one of its panes or axes.
class ChartColorDrop : public platform::gui::DropTarget {
public:
    explicit ChartColorDrop(GraphView& view) : m_view(view) {}

    // Copy for data with a colour, else nothing.
    static int DragEffect(const platform::gui::DataObject& data);
    // A pane takes the colour as its main graph's colour (Shift) or background, an axis as
    // its colour (Shift) or background. False, changing nothing, for data without a colour
    // block of at least 4 bytes.
    bool Drop(const platform::gui::DataObject& data, std::uint32_t keyState, QPoint point);

    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data, std::uint32_t,
                   QPoint) override;
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override;

private:
    GraphView& m_view;
};

} // namespace vantrel
