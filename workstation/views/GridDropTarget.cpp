/*
 * Decides what a drag over a grid view would do and carries out the drop, asking the same parties
 * in the same order both times. The view's own kind answers first, then data without a colour or
 * order goes to the symbol callbacks, and colours and orders go to the view's drops and visuals
 * unless drops are refused.
 */
#include "workstation/views/GridDropTarget.h"

#include "platform/gui/Clipboard.h"
#include "platform/gui/Window.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridViewDrops.h"
#include "workstation/views/GridVisualsBinding.h"

namespace olbem {
namespace {

std::uint32_t Format(const char* name) {
    return platform::gui::RegisterClipboardFormat(name);
}

} // namespace

int GridDropTarget::OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data,
                               std::uint32_t keys, QPoint point) {
    // Zero counts as an answer too: only a negative result passes the drag on.
    if (const int own = m_host.objectDragOver(data, point, keys); own >= 0)
        return own;
    const bool colour = data.IsDataAvailable(Format(kKovColor));
    if (!colour && !data.IsDataAvailable(Format(kKovOrder)))
        return m_host.symbolDragOver(data);
    if (m_host.drops.RefusesDrops())
        return platform::gui::DROPEFFECT_NONE;
    if (colour)
        return m_host.drops.ColourDragEffect(point);
    return m_host.columnAt(point) >= 0 ? platform::gui::DROPEFFECT_COPY
                                       : platform::gui::DROPEFFECT_NONE;
}

bool GridDropTarget::OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                            QPoint point) {
    bool taken = false;
    // `taken`, not the result, ends the search: a drop that was taken but failed returns false
    // without being offered to anyone else.
    const bool done = m_host.objectDrop(data, point, DropKeyState(), taken);
    if (taken)
        return done;
    if (!data.IsDataAvailable(Format(kKovColor)) && !data.IsDataAvailable(Format(kKovOrder)))
        return m_host.dropSymbols(data, DropKeyState());
    if (m_host.drops.RefusesDrops())
        return false;
    if (auto bytes = data.GetData(Format(kKovOrder)))
        return m_host.visuals.Drop(kKovOrder, *bytes, point);
    if (auto bytes = data.GetData(Format(kKovColor)))
        return m_host.drops.DropColour(*bytes, point, DropKeyState());
    return false;
}

} // namespace olbem
