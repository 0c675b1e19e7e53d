// Symbols and whole views dragged out of a grid view and dropped on one.
#include <QGuiApplication>

#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragCursors.h"
#include "platform/gui/Resources.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

using namespace platform::gui;

constexpr const char* kSymbolsFormat = "CnumCucode";
constexpr const char* kQuarnixFormat = "Quarnix";
constexpr const char* kMainViewFormat = "_MainView";
constexpr const char* kFilterFormat = "_FilterStr";
constexpr const char* kDelSymbolsFormat = "_DelSymbols";
constexpr int kNoDragFlags = 0x04 | 0x08;

std::uint32_t Format(const char* name) {
    return RegisterClipboardFormat(name);
}

// The grid view a "_MainView" payload of this process names; null for another program's
// drag, a closed view or forged bytes.
GridView* SourceView(const DataObject& data) {
    if (!data.IsFromThisProcess())
        return nullptr;
    const std::optional<std::string> bytes = data.GetData(Format(kMainViewFormat));
    const std::optional<LiveId> id = bytes ? LiveObjects::Decode(*bytes) : std::nullopt;
    return id ? LiveObjects::Find<GridView>(*id) : nullptr;
}

} // namespace

std::map<std::uint32_t, std::string> GridView::DragPayloads() const {
    std::map<std::uint32_t, std::string> payloads;
    const ViewDefinition& def = m_core.Definition();
    payloads[Format(kMainViewFormat)] = LiveObjects::Encode(m_live.Id());
    if (!HasSymbolColumn())
        return payloads;
    const std::vector<std::string> ids = SelectedSymbols();
    payloads[Format(kSymbolsFormat)] = CnumCucodeText(ids);
    if (GridActionServices* s = GetGridActionServices(); s && s->QuarnixMode())
        payloads[Format(kQuarnixFormat)] = QuarnixText(ids);
    if (!def.filter.empty())
        payloads[Format(kFilterFormat)] = def.table + ":" + def.filter;
    if (IsSymbolListFilter(def.filter, m_inSelectionFrame))
        payloads[Format(kDelSymbolsFormat)] = DelSymbolsPayload(*this);
    return payloads;
}

void GridView::BeginDrag(int, const QRect&) {
    if (m_core.Definition().viewFlags & kNoDragFlags)
        return;
    if (!HasSymbolColumn()) {
        // Only the view itself, for a target to link to.
        if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
            return;
        DoDragDrop(MakeDragData({{Format(kMainViewFormat), LiveObjects::Encode(m_live.Id())}}),
                   DROPEFFECT_COPY, this);
        return;
    }
    // Tables of fixed kind bit 2 give no symbols away.
    if (m_dragging || TableHasFlag(m_core.Definition().table, 2) || SelectedSymbols().empty())
        return;
    m_dragging = true;
    // Over the delete target the pointer says the symbols will go.
    const DragCursors cursors{
        {DROPEFFECT_DELETE, QPixmap::fromImage(Resources::LoadImage("CURSOR", 3))}};
    DoDragDrop(MakeDragData(DragPayloads()), DROPEFFECT_COPY | DROPEFFECT_DELETE, this, cursors);
    m_dragging = false;
}

int GridView::SymbolDragOver(const DataObject& data) const {
    if (m_refusesDrops || (m_core.Definition().viewFlags & kNoDragFlags))
        return DROPEFFECT_NONE;
    if (data.IsDataAvailable(Format(kSymbolsFormat)))
        return DROPEFFECT_COPY;
    const GridView* source = SourceView(data);
    return source && source != this ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool GridView::DropSymbols(const DataObject& data, std::uint32_t keyState) {
    if (m_refusesDrops || (m_core.Definition().viewFlags & kNoDragFlags))
        return false;
    GridView* source = SourceView(data);
    if (source == this)
        source = nullptr;
    if (!m_core.IsOpen() || m_list->GetColumnCount() == 0) {
        if (data.IsDataAvailable(Format(kMainViewFormat))) {
            if (source == nullptr)
                return false; // another program's, or a view that is gone
            CopyDefinition(*source);
            MarkModified();
            m_initialised = true;
            Requery();
            return true;
        }
    }
    const std::optional<std::string> text = DropText(data, kSymbolsFormat);
    if (!text)
        return false;
    const std::vector<std::string> ids = ParseCnumCucode(*text);
    if (ids.empty() || !IsFilterSafeSymbol(ids.front()))
        return false;
    const std::string& id = ids.front();
    ViewDefinition& def = m_core.Definition();
    if (def.symbolMode == 0) {
        const std::optional<std::string> filter = DropOnViewFilter(def.filter, *text);
        if (!filter)
            return false;
        def.filter = *filter;
    } else {
        // The view then shows the dropped symbol: its filter follows, as for a master's.
        const std::optional<std::string> filter = FollowSymbolFilter(def.filter, id);
        if (!filter)
            return false;
        const std::string previous = def.followedSymbol;
        def.followedSymbol = id;
        def.filter = *filter;
        if (platform::EqualsAsciiNoCase(def.table, "Orders"))
            RequestAllOrders(id);
        if (GridActionServices* s = GetGridActionServices(); s && !previous.empty()) {
            std::string caption = def.title.caption;
            for (platform::Language language :
                 {platform::Language::English, platform::Language::Arabic}) {
                const std::string from = s->SymbolName(previous, language);
                if (!from.empty())
                    platform::ReplaceAll(caption, from, s->SymbolName(id, language));
            }
            SetCaptionText(caption);
        }
        SymbolDropped();
    }
    if ((keyState & MK_SHIFT) && FollowsLinks() && source != nullptr)
        source->LinkFollower(*this);
    if (def.loadedFromFile)
        MarkModified();
    Requery();
    return true;
}

int GridView::ColourDragEffect(const QPoint& point) const {
    // Anywhere while the lines show (off the rows they take the colour), else on a row.
    return m_list->HasGridLines() || ColumnAt(point) >= 0 ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool GridView::DropColour(const std::string& bytes, const QPoint& point, std::uint32_t keys) {
    std::uint32_t colour = 0, part = 0;
    if (!ReadColourPayload(bytes, colour, part))
        return false;
    TListVisuals looks;
    m_list->GetVisuals(looks);
    const ListCtrl::HitInfo hit = m_list->SubItemHitTest(m_list->viewport()->mapFrom(this, point));
    if (hit.item < 0 || hit.subItem < 0) {
        if (!m_list->HasGridLines())
            return false;
        SetListColour(3, colour); // the separator lines
        return true;
    }
    const int column = hit.subItem;
    if (keys & MK_SHIFT)
        SetColumnTextColour(column, colour);
    else if (looks.ownColors)
        SetListColour(hit.item % 2 == 0 ? 0 : 1, colour);
    else if (part == 0)
        SetColumnBackColour(column, colour);
    else if (part == 1)
        SetColumnTextColour(column, colour);
    else
        return false;
    m_list->viewport()->update();
    MarkModified();
    return true;
}

void GridView::DeleteDraggedSymbols() {
    ViewDefinition& def = m_core.Definition();
    const std::string filter = RemoveSymbolsFromFilter(def.filter, SelectedSymbols());
    if (filter == def.filter)
        return;
    def.filter = filter;
    MarkModified();
    Requery();
}

} // namespace olbem
