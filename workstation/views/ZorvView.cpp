/*
 * Lets the user decide what a grid view shows: the table, columns and filter in its definition are
 * set from a table picker, a condition builder, a chosen company or dropped data. These paths
 * write to the one definition held by Core(), mark the document modified and have OpenQuery load
 * the rows anew. What the view needs from the application, such as the table source or symbol
 * names, comes through a set of services shared by all views; some of them may be unset, so they
 * are checked before use. Drops are judged twice, by DragOverEffect while hovering and by Drop on
 * release.
 */
#include "workstation/views/ZorvView.h"

#include <algorithm>

#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MainWnd.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// One set for all views, built on first use, so it is ready whenever it is first asked for.
ZorvView::Services& TheServices() {
    static ZorvView::Services services;
    return services;
}

std::uint32_t Format(const char* name) {
    return pg::RegisterClipboardFormat(name);
}

// How a list filter begins; DropSymbols tells it by this exact prefix from a filter that follows
// one symbol.
constexpr std::string_view kListHead = "SymbolID In ('";

// Passes drag events on to the view. It keeps a plain reference, which holds because the view
// itself owns this target through m_drops.
class ZorvDropTarget : public pg::DropTarget {
public:
    explicit ZorvDropTarget(ZorvView& view) : m_view(view) {}
    int OnDragOver(pg::Window*, const pg::DataObject& data, std::uint32_t, QPoint point) override {
        return m_view.DragOverEffect(data, point);
    }
    bool OnDrop(pg::Window*, const pg::DataObject& data, int, QPoint point) override {
        return m_view.Drop(data, point, DropKeyState());
    }

private:
    ZorvView& m_view;
};

// The field types of the picker, as value classes of the condition builder.
int ValueClass(int type) {
    // Numbers are 0 and dates 2; text and whatever else is 1.
    switch (type) {
    case ColumnDef::Short:
    case ColumnDef::Long:
    case ColumnDef::Double:
        return 0;
    case ColumnDef::Date:
        return 2;
    default:
        return 1;
    }
}

} // namespace

// Turns the chosen fields into column definitions, taking each from the column library when it is
// there and building a default otherwise. Ids are positions in the choice, starting at 0.
PickedColumns ZorvPickedColumns(const std::string& table, const std::vector<std::string>& chosen,
                                unsigned perRow, const TablePickerSource& source) {
    PickedColumns picked;
    const int n = int(chosen.size());
    if (n == 0)
        return picked;
    picked.columnsPerRow = perRow > 0 ? int(perRow) : n;
    // Rounds up: 7 fields at 3 per row take 3 rows, the last holding one. With perRow 0 all fields
    // share a single row.
    picked.rowsPerRecord = perRow > 0 ? (n + int(perRow) - 1) / int(perRow) : 1;
    ColumnLibrary library;
    LoadColumnLibraryOrTell(source.ColumnLibraryFile(), library);
    for (int i = 0; i < n; ++i) {
        const std::string field = PickedField(chosen[std::size_t(i)]);
        if (auto found = library.find(ColumnLibraryKey(table, field)); found != library.end()) {
            // A copy, so the new id does not change the library's own column. Its width, colours
            // and format are kept, and the defaults below are skipped.
            auto column = std::make_unique<ColumnDef>(*found->second);
            column->m_id = i;
            picked.columns.push_back(std::move(column));
            continue;
        }
        // The "other" row unless the table describes the field.
        int type = ColumnDef::Text, size = 0, chars = 8;
        std::string format = "s";
        std::string name;
        int t = 0, sz = 0;
        bool described = false;
        // Names starting with '&' are not sought in the table and keep the text defaults. The
        // search ends at the first match, compared without regard to case, or when FieldAt has no
        // more fields.
        if (field.empty() || field[0] != '&')
            for (int k = 0; !described && source.FieldAt(table, k, name, t, sz); ++k)
                described = platform::CompareNoCase(name, field) == 0;
        if (described) {
            type = t;
            size = sz;
            switch (type) {
            case ColumnDef::Short:
                chars = 6, format = "6d";
                break;
            case ColumnDef::Long:
                chars = 8, format = "8ld";
                break;
            case ColumnDef::Double:
                chars = 12, format = "12.2lf";
                break;
            case ColumnDef::Text:
                // Market tables give no size: the common width rather than none.
                chars = size > 0 ? std::min(size, 30) : 8;
                break;
            // Other types, dates among them, keep the width of 8 characters and the format "s".
            default:
                break;
            }
        }
        auto column = std::make_unique<ColumnDef>(i, field, field);
        // Eight units per character: a Double gets 12 * 8 = 96, and a text of size 50 is cut to 30
        // characters, so 240.
        column->m_width = chars * 8;
        // Neighbouring columns alternate between the two default backgrounds, the first one taking
        // number 1.
        column->m_backColor = source.DefaultColor(i % 2 == 0 ? 1 : 0);
        column->m_textColor = 0; // readable on the default backgrounds
        column->m_type = type;
        column->m_format = format;
        // The default alignment is asked for with the column itself, so type and format have to be
        // filled in before.
        column->m_alignment = AlignToStored(DefaultTextAlign(*column));
        picked.columns.push_back(std::move(column));
    }
    return picked;
}

void ZorvView::SetServices(Services services) {
    // Replaces the whole set for all views; a service left out of the new set becomes unset.
    TheServices() = std::move(services);
}

const ZorvView::Services& ZorvView::GetServices() {
    return TheServices();
}

ZorvView::ZorvView(QWidget* parent) : GridView(parent) {
    setObjectName("ZorvView");
    SetDefaultColor(kSlotIndexbarPen, 0xC8C8FF);
    SetDefaultInt(GridTheme::kSlotListLineExtraPix, GridTheme::kDefaultLineExtraPix);
    Theme().Apply();
    AddCommand(res::ID_DATABASE_OPEN, [this] { OnDatabaseOpen(); });
    AddCommand(res::ID_DATABASE_CONDITION, [this] { OnCondition(); });
    // The request carries this view's handle, so the receiver can tell which view asked. It goes
    // to the service if there is one, else to the main window; with neither, nothing happens.
    AddCommand(res::ID_DATABASE_SECTORS, [this] {
        if (TheServices().postToMain)
            TheServices().postToMain(res::WmShowSectorPicker, 1, std::intptr_t(Handle()));
        else if (pg::Window* main = pg::GetMainWnd())
            main->PostMessage(res::WmShowSectorPicker, 1, pg::LPARAM(Handle()));
    });
}

ZorvView::~ZorvView() = default;

void ZorvView::showEvent(QShowEvent* e) {
    // Before the base's first update, which would register the tool windows' target only.
    if (!m_drops) {
        m_drops = std::make_unique<ZorvDropTarget>(*this);
        m_drops->Register(this);
    }
    GridView::showEvent(e);
}

// A table alone is not enough, at least one column is needed too. Without both, a drop can only
// fill the view from another one.
bool ZorvView::HasQuery() const {
    const ViewDefinition& def = Core().Definition();
    return !def.table.empty() && !def.columns.empty();
}

bool ZorvView::TakesNoDrops() const {
    const std::string& table = Core().Definition().table;
    // These tables refuse every drop, whatever the case of their name; for others the drop helper
    // decides.
    for (const char* name : {"GDR_Quotes", "Market_Index", "Market_Index_History"})
        if (platform::EqualsAsciiNoCase(table, name))
            return true;
    return Drops().RefusesDrops();
}

void ZorvView::DefineFromTablePicker(DBtables& picker) {
    ViewDefinition& def = Core().Definition();
    def.table = picker.TableName();
    def.orderBy = picker.OrderText();
    def.filter = picker.FilterText();
    def.groupBy = picker.GroupByText();
    const std::vector<std::string> chosen = picker.ChosenItems();
    // With no field chosen the present columns stay, and the definition is neither applied nor
    // marked as modified here.
    if (chosen.empty())
        return;
    PickedColumns picked =
        ZorvPickedColumns(def.table, chosen, picker.ColumnsPerRow(), picker.Source());
    def.columns = std::move(picked.columns);
    // The columns were laid out for this many per row and rows per record, so these two must be
    // stored along with them.
    def.listState.columns = picked.columnsPerRow;
    def.listState.groups = picked.rowsPerRecord;
    ApplyDefinition();
    if (GetDocument())
        GetDocument()->SetModifiedFlag(true);
}

void ZorvView::OnDatabaseOpen() {
    const TablePickerSource* tables = TheServices().tables;
    if (!tables)
        return;
    DBtables picker(this, *tables);
    // A runModal service takes the place of the dialog's own modal loop.
    const int result = TheServices().runModal ? TheServices().runModal(picker) : picker.DoModal();
    // Loads only after OK and with a table named; a cancelled picker just leads to a repaint.
    if (result == pg::IDOK && !Core().Definition().table.empty())
        OpenQuery();
    update();
}

void ZorvView::OnCondition() {
    // There is one builder per view: an existing one is brought to the front as it stands.
    if (m_condition) {
        m_condition->show();
        m_condition->raise();
        return;
    }
    m_condition = std::make_unique<CondHelp>(this);
    if (!m_condition->Create()) {
        // Dropping the failed builder lets the next command try again; kept, it would be taken for
        // an open one.
        m_condition.reset();
        return;
    }
    const ViewDefinition& def = Core().Definition();
    if (const TablePickerSource* tables = TheServices().tables) {
        std::string name;
        int type = 0, size = 0;
        // The builder gets the fields of the view's table, each with its value class, before it is
        // given the present filter.
        for (int i = 0; tables->FieldAt(def.table, i, name, type, size); ++i)
            m_condition->AddColumn(name, ValueClass(type));
    }
    m_condition->SetCondition(def.filter);
    m_condition->show();
}

// Shared end of the condition and company paths: stores the filter, marks the document and
// reloads.
void ZorvView::SetFilter(const std::string& filter) {
    Core().Definition().filter = filter;
    if (GetDocument())
        GetDocument()->SetModifiedFlag(true);
    OpenQuery();
}

void ZorvView::OnCompanyChosen(std::uintptr_t cucode, std::intptr_t company) {
    // Company 12 with code 3 gives ([CMPNY_NUMBER] = 12 And [CUCODE1] = 3). An existing filter is
    // kept and widened with "or", so each choice adds rows; the brackets hold the pair together.
    const std::string term = "([CMPNY_NUMBER] = " + std::to_string(long(company)) +
                             " And [CUCODE1] = " + std::to_string(int(cucode)) + ")";
    const std::string& filter = Core().Definition().filter;
    SetFilter(filter.empty() ? term : filter + " or " + term);
}

int ZorvView::DragOverEffect(const pg::DataObject& data, const QPoint& point) const {
    const ViewDefinition& def = Core().Definition();
    // A view without a query has nothing to filter or colour, so only another view's data is
    // welcome.
    if (!HasQuery())
        return data.IsDataAvailable(Format(kMainView)) ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
    if (TakesNoDrops())
        return pg::DROPEFFECT_NONE;
    if (data.IsDataAvailable(Format(kKovColor)))
        return Drops().ColourDragEffect(point);
    if (data.IsDataAvailable(Format(kKovOrder)))
        return pg::DROPEFFECT_COPY;
    // Unless the flags forbid it, any other data shows the copy cursor; whether its format can be
    // used is settled in Drop.
    return (def.viewFlags & 0x0C) ? pg::DROPEFFECT_NONE : pg::DROPEFFECT_COPY;
}

bool ZorvView::Drop(const pg::DataObject& data, const QPoint& point, std::uint32_t keys) {
    if (TakesNoDrops())
        return false;
    const ViewDefinition& def = Core().Definition();
    const bool toolFormat =
        data.IsDataAvailable(Format(kKovColor)) || data.IsDataAvailable(Format(kKovOrder));
    // The same flags that stop DragOverEffect from offering a copy: symbols and views are refused
    // here, while order and colour drops still work.
    if (def.viewFlags & 0x0C) {
        // The base's drop: the tool windows' formats only.
        if (auto bytes = data.GetData(Format(kKovOrder)))
            return Visuals().Drop(kKovOrder, *bytes, point);
        if (auto bytes = data.GetData(Format(kKovColor)))
            return Drops().DropColour(*bytes, point, keys);
        return false;
    }
    if (!HasQuery()) {
        auto bytes = data.GetData(Format(kMainView));
        // The dropped bytes name a window. The cast gives null unless it is a grid view, and
        // dropping a view on itself is refused as well.
        auto* source =
            bytes ? dynamic_cast<GridView*>(pg::LiveObjects::DecodeWindow(*bytes)) : nullptr;
        // Another run's or a closed view's id names nothing.
        if (!source || source == this)
            return false;
        // The definition must be taken over before OpenQuery, which loads by it.
        CopyDefinition(*source);
        if (pg::MDIChildWnd* frame = ParentFrame())
            frame->PostMessage(res::WmSelectionRequest, 1, 0);
        if (GetDocument())
            GetDocument()->SetModifiedFlag(true);
        OpenQuery();
        return true;
    }
    if (toolFormat) {
        if (auto bytes = data.GetData(Format(kKovColor)))
            return Drops().DropColour(*bytes, point, keys);
        if (auto bytes = data.GetData(Format(kKovOrder)))
            return Visuals().Drop(kKovOrder, *bytes, point);
    }
    // Inside a selection frame the symbols go to that window; elsewhere they change this view's
    // own filter.
    if (auto text = data.GetData(Format(kCnumCucode)))
        return Drops().InSelectionFrame() ? HandSymbolsToFrame(*text) : DropSymbols(*text);
    return false;
}

bool ZorvView::HandSymbolsToFrame(const std::string& text) {
    std::string compact;
    for (char c : text)
        if (!platform::IsBlank(c) && c != '\0')
            compact += c;
    // The last character goes without a check, so the text is expected to end with a separator:
    // "A@B@" becomes "A@B".
    if (!compact.empty())
        compact.pop_back();
    // The window builds its query from the list: every id must be safe inside quotes.
    const std::vector<std::string> ids = ParseCnumCucode(compact);
    if (ids.empty() || !std::all_of(ids.begin(), ids.end(), IsFilterSafeSymbol))
        return false;
    std::string joined;
    // "A@B" becomes A','B. The outer quotes are left out, so the receiver has to put them around
    // the list.
    for (char c : compact)
        joined += c == '@' ? std::string("','") : std::string(1, c);
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* frame = dynamic_cast<pg::FrameWnd*>(w)) {
            // Sent rather than posted, because the message carries the address of a local string
            // that is gone after return. Only the nearest enclosing frame gets it.
            frame->SendMessage(res::WmSelectionRequest, 10, reinterpret_cast<pg::LPARAM>(&joined));
            break;
        }
    return false; // the window's, not this drop's
}

bool ZorvView::DropSymbols(const std::string& text) {
    ViewDefinition& def = Core().Definition();
    // A view following one symbol takes only the first id dropped and has its filter rewritten for
    // it. If its filter is already a list, or it follows no symbol, the ids go to the list filter
    // instead.
    if (def.symbolMode && def.filter.compare(0, kListHead.size(), kListHead) != 0) {
        const std::vector<std::string> ids = ParseCnumCucode(text);
        if (ids.empty())
            return false;
        const std::string symbol(platform::TrimBlanks(ids.front()));
        // The filter follows the symbol too: the view shows the one dropped.
        const std::optional<std::string> filter = FollowSymbolFilter(def.filter, symbol);
        // No filter came back, so the drop is refused before anything in the definition has
        // changed.
        if (!filter)
            return false;
        def.filter = *filter;
        // The old symbol has to be saved before it is overwritten: UpdateSymbolCaption finds its
        // name in the caption and puts the new one there.
        m_previousSymbol = def.followedSymbol;
        def.followedSymbol = symbol;
        UpdateSymbolCaption();
    } else {
        const std::optional<std::string> filter = DropOnListFilter(def.filter, text);
        if (!filter)
            return false;
        def.filter = *filter;
    }
    if (GetDocument())
        GetDocument()->SetModifiedFlag(true);
    OpenQuery();
    return true;
}

void ZorvView::UpdateSymbolCaption() {
    const auto& name = TheServices().symbolName;
    if (!name)
        return;
    std::string caption = CaptionText();
    const std::string& now = Core().Definition().followedSymbol;
    // The caption may hold the old name in either language, so both are tried and each is replaced
    // by the new name in the same language.
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic}) {
        const std::string before = name(m_previousSymbol, language);
        // An empty name is skipped, since searching for it would match at position 0 and put the
        // new name in front.
        const std::size_t at = before.empty() ? std::string::npos : caption.find(before);
        if (at != std::string::npos)
            caption.replace(at, before.size(), name(now, language));
    }
    const auto& language = TheServices().interfaceLanguage;
    SetCaptionText(caption, language ? language() : platform::Language::English);
}

pg::LRESULT ZorvView::WindowProc(std::uint32_t msg, pg::WPARAM wParam, pg::LPARAM lParam) {
    if (msg == res::WmApplyCondition) {
        // Only this view's builder posts its own text.
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        // The address is compared before the text is read, so a pointer from elsewhere, or one
        // left from a builder now gone, is never followed.
        if (m_condition && text == &m_condition->AppliedText())
            SetFilter(*text);
        return 0;
    }
    if (msg == res::MsgCompanyChosen) {
        OnCompanyChosen(wParam, lParam);
        return 0;
    }
    return GridView::WindowProc(msg, wParam, lParam);
}

} // namespace olbem
