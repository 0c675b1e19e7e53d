#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <QPoint>

#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"

namespace platform::gui {
class View;
}

namespace olbem {

class GridLinks;
class GridLook;
class GridView;
class GridViewCore;
class TList;

// Symbols and whole views dragged out of a grid view and dropped on one, and colours dropped
// on its rows and lines.
class GridViewDrops {
public:
    // What the drops need of their view: the window drags start from and drop points are
    // in, its core, look and links, its list, its live id and selected symbols, the column
    // under a point, and the view's answers to a drop: the caption, the dropped symbol heard,
    // the first update done, the query opened again and the document marked. A dragged view
    // is found by its live id, and is only handed back to the view (its definition copied, its
    // links reached).
    struct Host {
        platform::gui::View* view = nullptr;
        GridViewCore& core;
        GridLook& look;
        GridLinks& links;
        std::function<TList&()> list;
        std::function<platform::gui::LiveId()> liveId;
        std::function<bool()> hasSymbolColumn;
        std::function<std::vector<std::string>()> selectedSymbols;
        std::function<int(const QPoint&)> columnAt;
        std::function<GridView*(const platform::gui::LiveId&)> viewOf;
        std::function<void(GridView& source)> copyDefinition;
        std::function<GridLinks&(GridView& source)> linksOf;
        std::function<void(const std::string& caption)> setCaption;
        std::function<void()> symbolDropped;
        std::function<void()> setInitialised;
        std::function<void()> requery;
        std::function<void()> markModified;
    };

    explicit GridViewDrops(Host host) : m_host(std::move(host)) {}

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
    // The other grid view of this process a "_MainView" payload names; null for another
    // program's drag, this view, a closed view or forged bytes.
    GridView* SourceView(const platform::gui::DataObject& data) const;

    Host m_host;
    bool m_refusesDrops = false;
    bool m_inSelectionFrame = false;
    bool m_dragging = false;
};

} // namespace olbem
