#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <QPoint>

#include "platform/gui/DragDrop.h"

namespace olbem {

class GridView;

// Symbols and whole views dragged out of a grid view and dropped on one, and colours dropped
// on its rows and lines.
class GridViewDrops {
public:
    explicit GridViewDrops(GridView& view) : m_view(view) {}

    // The payloads a drag of the selected records carries.
    std::map<std::uint32_t, std::string> DragPayloads() const;
    // A drag of the selected records' symbols, or of the view itself (Shift, no symbols).
    void BeginDrag();
    // Drops of symbols and view definitions.
    int SymbolDragOver(const platform::gui::DataObject& data) const;
    bool DropSymbols(const platform::gui::DataObject& data, std::uint32_t keyState);
    // A dropped colour at a view point; false when nothing took it.
    bool DropColour(const std::string& bytes, const QPoint& point, std::uint32_t keys);
    int ColourDragEffect(const QPoint& point) const;
    // The delete target's request: the dragged symbols leave the view's filter.
    void DeleteDraggedSymbols();
    // Order views take no drops.
    bool RefusesDrops() const { return m_refusesDrops; }
    void SetRefusesDrops(bool on) { m_refusesDrops = on; }
    // The right pane of a selection window: its symbol drops and deletes go to that window.
    bool InSelectionFrame() const { return m_inSelectionFrame; }
    void SetInSelectionFrame(bool on) { m_inSelectionFrame = on; }

private:
    GridView& m_view;
    bool m_refusesDrops = false;
    bool m_inSelectionFrame = false;
    bool m_dragging = false;
};

} // namespace olbem
