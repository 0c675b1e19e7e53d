/*
 * Asks the main window to bind the column and list visuals tool windows to a view, and carries out
 * what those windows drop back on it. Requests go through one process-wide relay when it is set,
 * or else as a message to the main window. Each request is remembered, so that ReleaseTools can
 * withdraw just the ones this view made.
 */
#include "workstation/views/GridVisualsBinding.h"

#include <utility>

#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

// Sets the list's width of a column pasted with its width.
struct ListWidths : ColumnWidthSink {
    explicit ListWidths(TList& list) : list(list) {}
    void SetColumnWidth(int column, int width) override { list.SetColumnWidth(column, width); }
    TList& list;
};

GridVisualsBinding::Relay& TheRelay() {
    // Never deleted, so the relay can still be called by views destroyed while the program exits.
    static auto* relay = new GridVisualsBinding::Relay;
    return *relay;
}

void RelayToMainWindow(std::uint32_t msg, VisualsTarget& target, std::intptr_t l) {
    if (TheRelay()) {
        TheRelay()(msg, target, l);
        return;
    }
    // The tool windows read wParam back as this very pointer.
    if (ToolkitServices* services = GetToolkitServices())
        services->SendToMainWindow(msg, reinterpret_cast<platform::gui::WPARAM>(&target), l);
}

} // namespace

const ColumnDef* GridVisualsBinding::TargetColumn(int id) const {
    return FindColumnDef(m_host.definition().columns, id);
}

void GridVisualsBinding::CopyColumnToDragBuffer(int column) const {
    if (const ColumnDef* def = FindColumnDef(m_host.definition().columns, column))
        def->CopyToDragBuffer(m_host.list().GetColumnWidth(column));
}

void GridVisualsBinding::ShowColumnVisuals(int column) {
    ColumnDef* def = FindColumnDef(m_host.definition().columns, column);
    if (def == nullptr)
        return;
    m_host.setCurrentColumn(column);
    m_askedColumns = true;
    RelayToMainWindow(res::MsgColumnVisuals, *this, reinterpret_cast<std::intptr_t>(def));
}

void GridVisualsBinding::ShowListVisuals() {
    m_askedList = true;
    RelayToMainWindow(res::WmListVisuals, *this, reinterpret_cast<std::intptr_t>(&m_host.list()));
}

void GridVisualsBinding::ReleaseTools() {
    // The flag is cleared as it is read, so a second call sends nothing. A zero in place of the
    // column or list address marks the release.
    if (std::exchange(m_askedColumns, false))
        RelayToMainWindow(res::MsgColumnVisuals, *this, 0);
    if (std::exchange(m_askedList, false))
        RelayToMainWindow(res::WmListVisuals, *this, 0);
}

bool GridVisualsBinding::Drop(const std::string& format, const std::string& bytes,
                              const QPoint& point) {
    const int column = m_host.columnAt(point);
    ColumnDef* def = FindColumnDef(m_host.definition().columns, column);
    if (format == kKovColor)
        return m_host.dropColour(bytes, point);
    std::uint32_t order = 0;
    if (format != kKovOrder || !ReadOrderPayload(bytes, order))
        return false;
    // The low byte picks the action and the next byte holds the paste flags, which only action 2
    // reads. An order of 0x0102 is action 2 with flags 0x01.
    switch (order & 0xFF) {
    case 0:
        ShowListVisuals();
        return true;
    case 1:
        m_host.list().PasteVisuals();
        m_host.list().viewport()->update();
        m_host.markModified();
        return true;
    case 2: {
        // A paste needs a column under the point, unlike actions 0 and 1, which concern the whole
        // list.
        if (def == nullptr)
            return false;
        ListWidths widths(m_host.list());
        def->PasteFromDragBuffer(static_cast<int>((order >> 8) & 0xFF), &widths);
        m_host.columnChanged(((order >> 8) & ColumnDef::CopyForm) != 0);
        return true;
    }
    case 3:
        if (def == nullptr)
            return false;
        ShowColumnVisuals(column);
        return true;
    default:
        return false;
    }
}

void GridVisualsBinding::SetRelay(Relay relay) {
    // An empty relay brings back the message to the main window.
    TheRelay() = std::move(relay);
}

bool GridVisualsBinding::HasRelay() {
    return bool(TheRelay());
}

} // namespace olbem
