/*
 * Applies a colour dropped on a chart view to the pane or axis under the pointer. DragEffect
 * answers while the data hovers, by format alone; OnDrop hands the data and the current key state
 * to Drop, which checks the block and changes the target.
 */
#include "charting/ChartColorDrop.h"

#include <cstring>

#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GPropertySheet.h"
#include "charting/GraphView.h"
#include "platform/gui/Clipboard.h"

namespace vantrel {

using namespace platform::gui;

int ChartColorDrop::DragEffect(const DataObject& data) {
    return data.IsDataAvailable(RegisterClipboardFormat(kColorFormat)) ? DROPEFFECT_COPY
                                                                       : DROPEFFECT_NONE;
}

bool ChartColorDrop::Drop(const DataObject& data, std::uint32_t keyState, QPoint point) {
    const std::optional<std::string> block = data.GetData(RegisterClipboardFormat(kColorFormat));
    // Another program's block: only one that holds a whole COLORREF gives a colour.
    if (!block || block->size() < 4)
        return false;
    std::uint32_t raw = 0;
    // Copied bytewise because the string's data has no guaranteed alignment for a 32-bit read.
    std::memcpy(&raw, block->data(), 4);
    const COLORREF colour = raw; // little-endian, as written
    const bool shift = keyState & MK_SHIFT;
    QWidget* w = m_view.childAt(point);
    // childAt returns the innermost widget, which may lie inside a pane or axis, so this climbs to
    // the view's direct child. With nothing under the point w is null, and Drop still returns true
    // without a change.
    while (w && w->parentWidget() != &m_view)
        w = w->parentWidget();
    if (auto* pane = qobject_cast<XWnd*>(w)) {
        if (shift) {
            if (GGraph* g = pane->GetMainGGraph()) {
                g->SetColor(colour);
                pane->update();
            }
        } else {
            pane->SetBgColor(colour);
            pane->repaint();
        }
    } else if (auto* axis = qobject_cast<GAxis*>(w)) {
        if (shift) {
            axis->SetValue(kPropColor, static_cast<long>(colour));
        } else {
            axis->m_BackColor = colour;
        }
        axis->update();
    }
    return true;
}

int ChartColorDrop::OnDragOver(Window*, const DataObject& data, std::uint32_t, QPoint) {
    return DragEffect(data);
}

bool ChartColorDrop::OnDrop(Window*, const DataObject& data, int, QPoint point) {
    return Drop(data, DropKeyState(), point);
}

} // namespace vantrel
