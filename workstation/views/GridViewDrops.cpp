#include "workstation/views/GridViewDrops.h"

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

std::map<std::uint32_t, std::string> GridViewDrops::DragPayloads() const {
    std::map<std::uint32_t, std::string> payloads;
    const ViewDefinition& def = m_view.Core().Definition();
    payloads[Format(kMainViewFormat)] = LiveObjects::Encode(m_view.LiveIdOf());
    if (!m_view.HasSymbolColumn())
        return payloads;
    const std::vector<std::string> ids = m_view.SelectedSymbols();
    payloads[Format(kSymbolsFormat)] = CnumCucodeText(ids);
    if (GridActionServices* s = GetGridActionServices(); s && s->QuarnixMode())
        payloads[Format(kQuarnixFormat)] = QuarnixText(ids);
    if (!def.filter.empty())
        payloads[Format(kFilterFormat)] = def.table + ":" + def.filter;
    if (IsSymbolListFilter(def.filter, m_inSelectionFrame))
        payloads[Format(kDelSymbolsFormat)] = DelSymbolsPayload(m_view);
    return payloads;
}

void GridViewDrops::BeginDrag() {
    if (m_view.Core().Definition().viewFlags & kNoDragFlags)
        return;
    if (!m_view.HasSymbolColumn()) {
        // Only the view itself, for a target to link to.
        if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
            return;
        DoDragDrop(
            MakeDragData({{Format(kMainViewFormat), LiveObjects::Encode(m_view.LiveIdOf())}}),
            DROPEFFECT_COPY, &m_view);
        return;
    }
    // Tables of fixed kind bit 2 give no symbols away.
    if (m_dragging || TableHasFlag(m_view.Core().Definition().table, 2) ||
        m_view.SelectedSymbols().empty())
        return;
    m_dragging = true;
    // Over the delete target the pointer says the symbols will go.
    const DragCursors cursors{{DROPEFFECT_DELETE, QPixmap::fromImage(Resources::LoadImage(
                                                      "CURSOR", res::IDC_DELETE_DRAG))}};
    DoDragDrop(MakeDragData(DragPayloads()), DROPEFFECT_COPY | DROPEFFECT_DELETE, &m_view, cursors);
    m_dragging = false;
}

int GridViewDrops::SymbolDragOver(const DataObject& data) const {
    if (m_refusesDrops || (m_view.Core().Definition().viewFlags & kNoDragFlags))
        return DROPEFFECT_NONE;
    if (data.IsDataAvailable(Format(kSymbolsFormat)))
        return DROPEFFECT_COPY;
    const GridView* source = SourceView(data);
    return source && source != &m_view ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool GridViewDrops::DropSymbols(const DataObject& data, std::uint32_t keyState) {
    if (m_refusesDrops || (m_view.Core().Definition().viewFlags & kNoDragFlags))
        return false;
    GridView* source = SourceView(data);
    if (source == &m_view)
        source = nullptr;
    if (!m_view.Core().IsOpen() || m_view.List().GetColumnCount() == 0) {
        if (data.IsDataAvailable(Format(kMainViewFormat))) {
            if (source == nullptr)
                return false; // another program's, or a view that is gone
            m_view.CopyDefinition(*source);
            m_view.MarkModified();
            m_view.SetInitialised();
            m_view.Requery();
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
    ViewDefinition& def = m_view.Core().Definition();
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
            m_view.SetCaptionText(caption);
        }
        m_view.SymbolWasDropped();
    }
    if ((keyState & MK_SHIFT) && m_view.Links().Followers().empty() && source != nullptr)
        source->Links().LinkFollower(m_view);
    if (def.loadedFromFile)
        m_view.MarkModified();
    m_view.Requery();
    return true;
}

int GridViewDrops::ColourDragEffect(const QPoint& point) const {
    // Anywhere while the lines show (off the rows they take the colour), else on a row.
    return m_view.List().HasGridLines() || m_view.ColumnAt(point) >= 0 ? DROPEFFECT_COPY
                                                                       : DROPEFFECT_NONE;
}

bool GridViewDrops::DropColour(const std::string& bytes, const QPoint& point, std::uint32_t keys) {
    std::uint32_t colour = 0, part = 0;
    if (!ReadColourPayload(bytes, colour, part))
        return false;
    TList* list = &m_view.List();
    TListVisuals looks;
    list->GetVisuals(looks);
    const ListCtrl::HitInfo hit = list->SubItemHitTest(list->viewport()->mapFrom(&m_view, point));
    if (hit.item < 0 || hit.subItem < 0) {
        if (!list->HasGridLines())
            return false;
        m_view.Look().SetListColour(3, colour); // the separator lines
        return true;
    }
    const int column = hit.subItem;
    if (keys & MK_SHIFT)
        m_view.Look().SetColumnTextColour(column, colour);
    else if (looks.ownColors)
        m_view.Look().SetListColour(hit.item % 2 == 0 ? 0 : 1, colour);
    else if (part == 0)
        m_view.Look().SetColumnBackColour(column, colour);
    else if (part == 1)
        m_view.Look().SetColumnTextColour(column, colour);
    else
        return false;
    list->viewport()->update();
    m_view.MarkModified();
    return true;
}

void GridViewDrops::DeleteDraggedSymbols() {
    ViewDefinition& def = m_view.Core().Definition();
    const std::string filter = RemoveSymbolsFromFilter(def.filter, m_view.SelectedSymbols());
    if (filter == def.filter)
        return;
    def.filter = filter;
    m_view.MarkModified();
    m_view.Requery();
}

} // namespace olbem
