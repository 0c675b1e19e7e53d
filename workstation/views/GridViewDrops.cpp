/*
 * Handles what is dragged out of a grid view and what is dropped on it. BeginDrag packs the view's
 * live id, its selected symbols and its filter under named formats, and SymbolDragOver and
 * DropSymbols look for the same formats on the receiving side. A symbol drop ends as a changed
 * filter in the definition, followed by requery; a whole view can also be taken over or linked to.
 * Colour drops go to the list's looks and need no new query.
 */
#include "workstation/views/GridViewDrops.h"

#include <QGuiApplication>

#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragCursors.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridLinks.h"
#include "workstation/views/GridLook.h"
#include "workstation/views/GridViewCore.h"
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
// The same two bits that give the query its prefix column in GridViewCore. A view with either of
// them neither starts a drag nor takes symbols.
constexpr int kNoDragFlags = 0x04 | 0x08;

// Payloads and look-ups both go through here, so they meet as long as a name keeps giving the same
// number.
std::uint32_t Format(const char* name) {
    return RegisterClipboardFormat(name);
}

} // namespace

// The payload holds only an id, which means something in this process alone, so data from another
// one is refused first. The result is null as well for this view's own id and for a view that no
// longer exists.
GridView* GridViewDrops::SourceView(const DataObject& data) const {
    if (!data.IsFromThisProcess())
        return nullptr;
    const std::optional<std::string> bytes = data.GetData(Format(kMainViewFormat));
    const std::optional<LiveId> id = bytes ? LiveObjects::Decode(*bytes) : std::nullopt;
    return id && *id != m_host.liveId() ? m_host.viewOf(*id) : nullptr;
}

// The view's id always goes along; the rest needs a symbol column. The filter travels with its
// table in front, as in "Orders:" followed by the filter text. The format for deleting is added
// only when the filter is a list of symbols.
std::map<std::uint32_t, std::string> GridViewDrops::DragPayloads() const {
    std::map<std::uint32_t, std::string> payloads;
    const ViewDefinition& def = m_host.core.Definition();
    payloads[Format(kMainViewFormat)] = LiveObjects::Encode(m_host.liveId());
    if (!m_host.hasSymbolColumn())
        return payloads;
    const std::vector<std::string> ids = m_host.selectedSymbols();
    payloads[Format(kSymbolsFormat)] = CnumCucodeText(ids);
    if (GridActionServices* s = GetGridActionServices(); s && s->QuarnixMode())
        payloads[Format(kQuarnixFormat)] = QuarnixText(ids);
    if (!def.filter.empty())
        payloads[Format(kFilterFormat)] = def.table + ":" + def.filter;
    if (IsSymbolListFilter(def.filter, m_inSelectionFrame))
        payloads[Format(kDelSymbolsFormat)] = DelSymbolsPayload(*m_host.view);
    return payloads;
}

void GridViewDrops::BeginDrag() {
    if (m_host.core.Definition().viewFlags & kNoDragFlags)
        return;
    if (!m_host.hasSymbolColumn()) {
        // Only the view itself, for a target to link to.
        if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier))
            return;
        DoDragDrop(MakeDragData({{Format(kMainViewFormat), LiveObjects::Encode(m_host.liveId())}}),
                   DROPEFFECT_COPY, m_host.view);
        return;
    }
    // Tables of fixed kind bit 2 give no symbols away.
    if (m_dragging || TableHasFlag(m_host.core.Definition().table, 2) ||
        m_host.selectedSymbols().empty())
        return;
    // Set for the whole length of DoDragDrop, so a second BeginDrag arriving while the drag still
    // runs is turned away.
    m_dragging = true;
    // Over the delete target the pointer says the symbols will go.
    const DragCursors cursors{{DROPEFFECT_DELETE, QPixmap::fromImage(Resources::LoadImage(
                                                      "CURSOR", res::IDC_DELETE_DRAG))}};
    DoDragDrop(MakeDragData(DragPayloads()), DROPEFFECT_COPY | DROPEFFECT_DELETE, m_host.view,
               cursors);
    m_dragging = false;
}

int GridViewDrops::SymbolDragOver(const DataObject& data) const {
    if (m_refusesDrops || (m_host.core.Definition().viewFlags & kNoDragFlags))
        return DROPEFFECT_NONE;
    if (data.IsDataAvailable(Format(kSymbolsFormat)))
        return DROPEFFECT_COPY;
    return SourceView(data) != nullptr ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool GridViewDrops::DropSymbols(const DataObject& data, std::uint32_t keyState) {
    if (m_refusesDrops || (m_host.core.Definition().viewFlags & kNoDragFlags))
        return false;
    GridView* source = SourceView(data);
    // A view without an open query or without columns takes the whole definition of the dragged
    // view. If the data carries no view, the drop goes on below as a plain symbol drop.
    if (!m_host.core.IsOpen() || m_host.list().GetColumnCount() == 0) {
        if (data.IsDataAvailable(Format(kMainViewFormat))) {
            if (source == nullptr)
                return false; // another program's, or a view that is gone
            m_host.copyDefinition(*source);
            m_host.markModified();
            m_host.setInitialised();
            m_host.requery();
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
    ViewDefinition& def = m_host.core.Definition();
    // In mode 0 the dropped text is worked into the present filter. In the other modes the view
    // follows one symbol, the first of those dropped. In both cases an empty result refuses the
    // drop before the definition is touched.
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
        // Copied before followedSymbol is overwritten, since the caption below still has to be
        // searched for the old symbol's names.
        const std::string previous = def.followedSymbol;
        def.followedSymbol = id;
        def.filter = *filter;
        if (platform::EqualsAsciiNoCase(def.table, "Orders"))
            RequestAllOrders(id);
        if (GridActionServices* s = GetGridActionServices(); s && !previous.empty()) {
            std::string caption = def.title.caption;
            // The caption may carry the symbol's name in either language, so both are replaced. A
            // language without a name for the old symbol is skipped, as there is nothing to search
            // for.
            for (platform::Language language :
                 {platform::Language::English, platform::Language::Arabic}) {
                const std::string from = s->SymbolName(previous, language);
                if (!from.empty())
                    platform::ReplaceAll(caption, from, s->SymbolName(id, language));
            }
            m_host.setCaption(caption);
        }
        m_host.symbolDropped();
    }
    // With Shift held this view also becomes a follower of the source view, unless it already has
    // followers of its own or the source is not a view in this process.
    if ((keyState & MK_SHIFT) && m_host.links.Followers().empty() && source != nullptr)
        m_host.linksOf(*source).LinkFollower(*m_host.view);
    if (def.loadedFromFile)
        m_host.markModified();
    // Comes last, so the query is built from the filter set above.
    m_host.requery();
    return true;
}

int GridViewDrops::ColourDragEffect(const QPoint& point) const {
    // Anywhere while the lines show (off the rows they take the colour), else on a row.
    return m_host.list().HasGridLines() || m_host.columnAt(point) >= 0 ? DROPEFFECT_COPY
                                                                       : DROPEFFECT_NONE;
}

bool GridViewDrops::DropColour(const std::string& bytes, const QPoint& point, std::uint32_t keys) {
    std::uint32_t colour = 0, part = 0;
    if (!ReadColourPayload(bytes, colour, part))
        return false;
    TList* list = &m_host.list();
    TListVisuals looks;
    list->GetVisuals(looks);
    // The point is in the view's coordinates while the hit test works in those of the list's
    // viewport, so it is mapped first.
    const ListCtrl::HitInfo hit =
        list->SubItemHitTest(list->viewport()->mapFrom(m_host.view, point));
    if (hit.item < 0 || hit.subItem < 0) {
        if (!list->HasGridLines())
            return false;
        m_host.look.SetListColour(3, colour); // the separator lines
        return true;
    }
    const int column = hit.subItem;
    // The order of the tests sets the priority. Shift always colours the column's text. Next, a
    // list with its own colours takes the colour for alternate rows: row 4 sets list colour 0, row
    // 5 list colour 1. Only after that does the part named in the payload choose between
    // background (0) and text (1); any other part is refused.
    if (keys & MK_SHIFT)
        m_host.look.SetColumnTextColour(column, colour);
    else if (looks.ownColors)
        m_host.look.SetListColour(hit.item % 2 == 0 ? 0 : 1, colour);
    else if (part == 0)
        m_host.look.SetColumnBackColour(column, colour);
    else if (part == 1)
        m_host.look.SetColumnTextColour(column, colour);
    else
        return false;
    list->viewport()->update();
    m_host.markModified();
    return true;
}

void GridViewDrops::DeleteDraggedSymbols() {
    ViewDefinition& def = m_host.core.Definition();
    // If none of the selected symbols was in the filter, it comes back unchanged, and the document
    // is neither marked nor queried again.
    const std::string filter = RemoveSymbolsFromFilter(def.filter, m_host.selectedSymbols());
    if (filter == def.filter)
        return;
    def.filter = filter;
    m_host.markModified();
    m_host.requery();
}

} // namespace olbem
