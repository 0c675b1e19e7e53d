/*
 * Two grid views that follow one symbol each: PView spreads the fields of a single record over a
 * grid of price levels, and TradesAllView starts from a saved layout. In PView, OpenQuery binds
 * the symbol, resets the rows and starts a watch; OnWatchEvent turns changed record columns into
 * cells, and CellChanged updates the kept text and sets coloured marks that OnTimer ages. Painting
 * reads that kept text and the marks, not the record. The record's columns and the marks are
 * numbered column by column, but m_shown row by row, so the two formulas must not be mixed.
 */
#include "workstation/views/PView.h"

#include <algorithm>
#include <set>

#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/records/Watcher.h"
#include "workstation/views/CellFormat.h"
#include "workstation/views/CellHighlights.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/FullQuote.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/SymbolViews.h"
#include "workstation/views/TablePicker.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/ZorvView.h"

namespace olbem {

namespace {

constexpr int kHighlightPeriodMs = 1000;

// The label holds the English text, a bar and the Arabic in UTF-8. MakeDefault turns an entry into
// a ColumnDef.
struct DefaultColumn {
    const char* label;
    const char* field;
    int width;
    int colour; // COLORREF, or -1 / -2 for the application's first and second list colour
    int kind;
    const char* format;
};

// An entry's position is its column id, and the order must match kByPriceGroups, because a cell's
// place in the record is computed from that id.
constexpr DefaultColumn kByPriceColumns[] = {
    {"Ask Count|\xD8\xB9\xD8\xAF\xD8\xAF \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6",
     "Ask Count", 32, -1, 3, "6d"},
    {"Ask Vol|\xD9\x83\xD9\x85\xD9\x8A\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6",
     "Ask Vol", 88, 0xFEDE8B, 7, ",12ld"},
    {"Ask Price|\xD8\xB3\xD8\xB9\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xB6", "Ask Price", 96,
     0xFEFFD7, 7, "8.2f"},
    {"Bid Price|\xD8\xB3\xD8\xB9\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB7\xD9\x84\xD8\xA8", "Bid Price", 96,
     0xE4FEE0, 7, "8.2f"},
    {"Bid Vol|\xD9\x83\xD9\x85\xD9\x8A\xD9\x87 "
     "\xD8\xA7\xD9\x84\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA",
     "Bid Vol", 88, 0xB6FD97, 7, ",12ld"},
    {"Bid Count|\xD8\xB9\xD8\xAF\xD8\xAF "
     "\xD8\xA7\xD9\x84\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA",
     "Bid Count", 32, -2, 3, "6d"},
};

// Same rule for the order mode: positions are ids and run parallel to kByOrderGroups.
constexpr DefaultColumn kByOrderColumns[] = {
    {"Ask Vol|\xD9\x83\xD9\x85\xD9\x8A\xD9\x87 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6",
     "Ask Vol", 96, 0xFEDE8B, 7, ",12ld"},
    {"Ask Price|\xD8\xB3\xD8\xB9\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB9\xD8\xB1\xD8\xB6", "Ask Price", 96,
     0xFEFFD7, 7, "8.2f"},
    {"Bid Price|\xD8\xB3\xD8\xB9\xD8\xB1 \xD8\xA7\xD9\x84\xD8\xB7\xD9\x84\xD8\xA8", "Bid Price", 96,
     0xE4FEE0, 7, "8.2f"},
    {"Bid Vol|\xD9\x83\xD9\x85\xD9\x8A\xD9\x87 "
     "\xD8\xA7\xD9\x84\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA",
     "Bid Vol", 96, 0xB6FD97, 7, ",12ld"},
};

// The field groups of the grid columns, in grid-column order; each group holds the levels.
constexpr const char* kByPriceGroups[] = {
    "AskPriceDetails%dTotalRegBook", "AskPriceDetails%dTotalRegVol",
    "AskPriceDetails%dPrice",        "BidPriceDetails%dPrice",
    "BidPriceDetails%dTotalRegVol",  "BidPriceDetails%dTotalRegBook",
};
// QueryFor passes the number of groups as a literal, so adding one here means changing that count
// and the default columns too.
constexpr const char* kByOrderGroups[] = {
    "RegBookAskDetails%dTotalVol",
    "RegBookAskDetails%dPrice",
    "RegBookBidDetails%dPrice",
    "RegBookBidDetails%dTotalVol",
};

// Puts the level into the pattern: "AskPriceDetails%dPrice" with level 3 gives
// "AskPriceDetails3Price". A pattern without "%d" would make replace throw.
std::string Field(const char* pattern, int level) {
    std::string out(pattern);
    out.replace(out.find("%d"), 2, std::to_string(level));
    return out;
}

// White stands in while no table service is set.
std::uint32_t ListColour(int which) {
    if (const TablePickerSource* tables = ZorvView::GetServices().tables)
        return tables->DefaultColor(which);
    return 0xFFFFFF;
}

std::unique_ptr<ColumnDef> MakeDefault(int id, const DefaultColumn& d) {
    auto c = std::make_unique<ColumnDef>(id, d.label, d.field);
    c->m_width = d.width;
    c->m_textColor = 0;
    // The application colours are resolved when the column is made; the column then stores a plain
    // colour and no longer refers to them.
    c->m_backColor = d.colour == -1   ? ListColour(0)
                     : d.colour == -2 ? ListColour(1)
                                      : std::uint32_t(d.colour);
    c->m_type = d.kind;
    c->m_format = d.format;
    return c;
}

// A symbol reaches the query bound, so only control characters keep one out.
bool IsQuotableSymbol(std::string symbol) {
    // The swap is made in the by-value copy, so the caller's symbol keeps its quote: A'B is tested
    // as A_B and bound as A'B.
    std::replace(symbol.begin(), symbol.end(), '\'', '_');
    return IsFilterSafeSymbol(symbol);
}

// The initialiser runs for its side effect, registering both views by name during static
// initialisation; nothing reads the flag itself.
[[maybe_unused]] const bool g_paneKinds = [] {
    auto serialize = [](QWidget& pane, platform::Archive& ar) {
        // The cast is unchecked, so a class registered with this function must be a GridView.
        static_cast<GridView&>(pane).SerializeDefinition(ar);
    };
    RegisterPaneKind(
        {"PView", [] { return static_cast<platform::gui::Window*>(new PView); }, serialize});
    RegisterPaneKind({"TradesAllView",
                      [] { return static_cast<platform::gui::Window*>(new TradesAllView); },
                      serialize});
    return true;
}();

} // namespace

// --- PView ---

PView::PView(QWidget* parent) : ZorvView(parent) {
    setObjectName("PView");
    Core().Definition().symbolMode = 1;
    Core().Definition().classFollowsSymbol = true;
    Core().SetKeepsColumnIds(true);
    // Price mode is the starting point. The columns are not made here but by EnsureColumns, once
    // the mode to show is settled.
    Core().Definition().viewFlags = kByPrice;
}

PView::~PView() {
    // The watch holds a raw pointer to this view as its context, so it has to end before the view
    // does.
    CloseQuery();
}

const std::string& PView::Symbol() const {
    return Core().Definition().followedSymbol;
}

// Lays out the record that the rest of PView relies on: column 0 is the symbol, 1 the time, then
// each field group with its levels in turn. Price mode has 2 + 6 * 5 = 32 columns and order mode 2
// + 4 * 10 = 42. The symbol is left as a bound value for OpenQuery to supply.
std::string PView::QueryFor(bool byPrice) {
    // These counts must agree with Levels(), which the cell arithmetic uses.
    const int levels = byPrice ? 5 : 10;
    std::string text = "Select symbolid, TickerTime";
    auto add = [&](const char* const* groups, int count) {
        for (int g = 0; g < count; ++g)
            for (int i = 0; i < levels; ++i)
                text += ", " + Field(groups[g], i);
    };
    if (byPrice)
        add(kByPriceGroups, 6);
    else
        add(kByOrderGroups, 4);
    text += " from ";
    text += byPrice ? "MarketByPrice" : "MarketByOrder";
    text += "  Where SymbolID = ";
    text += kelmora::kBoundValueMarker;
    return text;
}

int PView::DepthMode() const {
    return Core().Definition().viewFlags;
}

void PView::SetDepthMode(int flags) {
    ViewDefinition& def = Core().Definition();
    // Stored before the table and columns are chosen, since both depend on the mode. Only the low
    // byte is kept.
    def.viewFlags = flags & 0xFF;
    def.dbPath = kLocalDbPath;
    def.table = ByPrice() ? "MarketByPrice" : "MarketByOrder";
    EnsureColumns();
}

void PView::EnsureColumns() {
    // Definitions outside the mode's ids, or repeated, are dropped; every missing id gets the
    // mode's default, so the grid always has the mode's columns.
    ViewDefinition& def = Core().Definition();
    const int n = GridColumns();
    // Slots are indexed by id and the first definition of an id wins. With six columns, ids 2, 0,
    // 2, 9 keep 0 and the first 2, and ids 1, 3, 4 and 5 get defaults.
    std::vector<std::unique_ptr<ColumnDef>> byId(static_cast<std::size_t>(n));
    for (auto& c : def.columns)
        if (c && c->m_id >= 0 && c->m_id < n && !byId[std::size_t(c->m_id)])
            byId[std::size_t(c->m_id)] = std::move(c);
    const DefaultColumn* defaults = ByPrice() ? kByPriceColumns : kByOrderColumns;
    // The kept definitions have already been moved out, so clearing destroys just the rejected
    // ones. Refilling in id order makes position and id the same, as GridColumn expects.
    def.columns.clear();
    for (int id = 0; id < n; ++id)
        def.columns.push_back(byId[std::size_t(id)] ? std::move(byId[std::size_t(id)])
                                                    : MakeDefault(id, defaults[id]));
    def.listState.columns = n;
    ApplyDefinition();
}

void PView::SerializeExtra(platform::Archive& ar) {
    // Loaded columns come in display order: the ids give their field groups.
    if (!ar.IsLoading())
        return;
    // The display order is remembered before the sort below puts the definitions in id order. A
    // loaded 3, 0, 1, 2 is kept as that order, while the columns become 0, 1, 2, 3; InitialUpdate
    // then gives the order to the list.
    m_savedOrder.clear();
    for (const auto& c : Core().Definition().columns)
        if (c)
            m_savedOrder.push_back(c->m_id);
    std::sort(Core().Definition().columns.begin(), Core().Definition().columns.end(),
              [](const auto& a, const auto& b) { return a && b && a->m_id < b->m_id; });
}

void PView::InitialUpdate() {
    if (Core().Definition().columns.size() != std::size_t(GridColumns()))
        EnsureColumns();
    ZorvView::InitialUpdate();
    if (Core().Definition().table.empty())
        OpenQuery();
    if (!m_savedOrder.empty()) {
        // The list gets a full permutation whatever was saved: bad and repeated ids are skipped
        // and missing ones appended. With four columns, 3, 1, 1, 7 becomes 3, 1, 0, 2.
        std::vector<int> order;
        for (int id : m_savedOrder)
            if (id >= 0 && id < GridColumns() &&
                std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(id);
        for (int id = 0; id < GridColumns(); ++id)
            if (std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(id);
        List().SetColumnOrderArray(order);
        // Used up, so a later call does not force the loaded order on the list again.
        m_savedOrder.clear();
    }
}

// Ends the watch before releasing the set it was made on. Both pointers end null, so calling it
// again does no harm.
void PView::CloseQuery() {
    if (m_watch != nullptr)
        kelmora::Watcher::RemoveWatch(m_watch);
    m_watch = nullptr;
    m_set.reset();
}

// Starts afresh for the current symbol and mode. Returns false if the query does not open; m_set
// is then null and the rows stay as placeholders. An empty result still counts as open, so a
// record arriving later can fill the grid.
bool PView::OpenQuery() {
    CloseQuery();
    // Marks and their timer belong to the previous record and would colour unrelated cells of the
    // new one.
    KillTimer(std::uint32_t(kHighlightTimer));
    m_marks.Clear();
    if (Core().Definition().columns.size() != std::size_t(GridColumns()))
        EnsureColumns();
    TList& list = List();
    list.DeleteAllItems();
    for (int i = 0; i < Levels(); ++i)
        list.InsertItem(i, "?");
    // Sized for the mode before ReloadPage and CellChanged write into it by index.
    m_shown.assign(std::size_t(Levels() * GridColumns()), std::string());
    // Held locally until it is known to be open, so m_set is never left pointing to a set that
    // failed to open.
    auto set = std::make_unique<ZRset>();
    try {
        set->Open(QueryFor(ByPrice()), {Symbol()});
    } catch (const std::exception&) {
        return false;
    }
    if (!set->IsOpen())
        return false;
    m_set = std::move(set);
    // Started after m_set is stored, because the callback reads the record through it.
    m_watch = m_set->Watch(1, &PView::OnWatchEvent, this);
    if (m_set->GetRecordCount() > 0) {
        m_set->MoveFirst();
        ReloadPage();
        UpdateTitle(QueryColumnText(1), false);
    } else {
        UpdateTitle(std::string(), false);
    }
    list.viewport()->update();
    return true;
}

std::string PView::QueryColumnText(int index) const {
    // No record reads empty; a record's empty field reads as a space.
    if (!m_set || m_set->GetRecord(0) == nullptr)
        return std::string();
    const std::string text = m_set->FirstRecordText(index);
    // The space keeps a blank field apart from a missing record: FormattedCell leaves it
    // unformatted, and GetDisplayText puts "?" in place of empty text alone.
    return text.empty() ? " " : text;
}

// Takes the position as the id, which holds while the definitions are in id order. Null outside
// the range, so callers need a fallback.
const ColumnDef* PView::GridColumn(int column) const {
    const ColumnList& columns = Core().Definition().columns;
    return column >= 0 && column < int(columns.size()) ? columns[std::size_t(column)].get()
                                                       : nullptr;
}

std::string PView::FormattedCell(int level, int column) const {
    // Skips the symbol and time, then whole groups, then levels: in price mode column 2 at level 3
    // is record column 2 + 2 * 5 + 3 = 15. OnWatchEvent does the reverse.
    std::string text = QueryColumnText(2 + column * Levels() + level);
    if (const ColumnDef* def = GridColumn(column); def && text != " ")
        FormatValue(text, *def);
    return text;
}

// Overwrites the kept text without setting marks, so a reload does not flash. Repainting is left
// to the caller.
void PView::ReloadPage() {
    for (int j = 0; j < GridColumns(); ++j)
        for (int i = 0; i < Levels(); ++i)
            m_shown[std::size_t(i * GridColumns() + j)] = FormattedCell(i, j);
}

// The row count follows the levels, not the number of records, as one record fills every row.
void PView::RefreshRows() {
    TList& list = List();
    while (list.GetItemCount() > Levels())
        list.DeleteItem(list.GetItemCount() - 1);
    while (list.GetItemCount() < Levels())
        list.InsertItem(list.GetItemCount(), "?");
    ReloadPage();
    list.viewport()->update();
}

// Compares the new text with the kept one and marks the cell if it changed. A number counts as
// changed only if its value differs too: "1,000" becoming "1000" repaints without a mark, while
// 10.50 becoming 10.75 gets the up colour.
void PView::CellChanged(int level, int column, const std::string& now) {
    std::string& shown = m_shown[std::size_t(level * GridColumns() + column)];
    const ColumnDef* def = GridColumn(column);
    bool changed = false;
    std::uint32_t colour = kTextChangeColour;
    if (def && FullQuoteCells::IsNumberType(def->m_type)) {
        const double a = ParseGroupedNumber(now), b = ParseGroupedNumber(shown);
        changed = now != shown && a != b;
        colour = a > b ? kUpColour : kDownColour;
    } else {
        changed = now != shown;
    }
    if (changed) {
        // Numbered column by column, as Highlight looks it up; with the row-by-row index of
        // m_shown the colour would land on another cell.
        m_marks.Set(Levels() * column + level, colour);
        // Restarting a running timer would hold every mark while changes come faster than
        // its period.
        if (!HasTimer(std::uint32_t(kHighlightTimer)))
            SetSecondsTimer(std::uint32_t(kHighlightTimer), kHighlightPeriodMs);
    }
    if (changed || now != shown) {
        // Only the cell repaints, not the list.
        QRect cell;
        if (List().GetSubItemRect(level, column, cell))
            List().viewport()->update(cell);
    }
    // Replaced last, since the comparisons above need the old text. The update call merely
    // schedules a paint, which will find the new text.
    shown = now;
}

// Static callback of the watch; the context is the view that OpenQuery passed.
int PView::OnWatchEvent(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* self = static_cast<PView*>(context);
    switch (event) {
    case kelmora::WatchGoingAway:
        // The watch is ending by itself, so the pointer is dropped to keep CloseQuery from
        // removing it again.
        self->m_watch = nullptr;
        break;
    case kelmora::WatchInsert:
        self->RefreshRows();
        self->UpdateTitle(self->QueryColumnText(1), false);
        break;
    case kelmora::WatchUpdate: {
        // The grid shows the first record, so updates of other records are ignored.
        if (!self->m_set || item != self->m_set->GetRecord(0))
            break;
        std::vector<int> changed;
        self->m_set->GetChangedColumns(static_cast<const kelmora::WRecord*>(item), changed);
        const int levels = self->Levels();
        for (int n : changed) {
            if (n == 1) {
                self->UpdateTitle(self->QueryColumnText(1), false);
            } else if (n >= 2 && n < 2 + levels * self->GridColumns()) {
                // Undoes the numbering of FormattedCell: with five levels, n = 15 gives 13 / 5 =
                // column 2 and 13 % 5 = level 3.
                const int column = (n - 2) / levels, level = (n - 2) % levels;
                self->CellChanged(level, column, self->FormattedCell(level, column));
            }
        }
        break;
    }
    case kelmora::WatchDelete:
    case kelmora::WatchMoved:
        // Another record, or none, may now be first, so the whole grid is read again.
        self->RefreshRows();
        break;
    default:
        break;
    }
    return 0;
}

// Skips the work when a non-empty time repeats, unless forced. An empty time gets through, so a
// view without a record still gets its title.
void PView::UpdateTitle(const std::string& time, bool forced) {
    if (!forced && !time.empty() && time == m_lastTime)
        return;
    m_lastTime = time;
    const bool arabic = platform::IsArabic(Language());
    GridActionServices* s = GetGridActionServices();
    const std::string name = s ? s->SymbolName(Symbol(), Language()) : Symbol();
    std::string clock;
    const std::string t(platform::TrimBlanks(time));
    // A time such as 101530 becomes 10:15:30, and characters after the sixth are cut. With five or
    // fewer the clock stays blank.
    if (t.size() > 5) {
        const std::string d = (t + "000000").substr(0, 6);
        clock = d.substr(0, 2) + ":" + d.substr(2, 2) + ":" + d.substr(4, 2);
    }
    std::string title;
    if (ByPrice())
        title = arabic ? "\xD9\x85\xD9\x84\xD8\xAE\xD8\xB5 \xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 "
                         "\xD9\x88\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA " +
                             name + " @ " + clock
                       : "Order Summary for " + name + " @ " + clock;
    else
        title = arabic ? "\xD8\xAA\xD9\x81\xD8\xA7\xD8\xB5\xD9\x8A\xD9\x84 "
                         "\xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 \xD9\x88\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7"
                         "\xD8\xAA " +
                             name + " @ " + clock
                       : "Order Details for " + name + " @ " + clock;
    SetCaptionText(title, s ? s->InterfaceLanguage() : platform::Language::English);
}

void PView::SetLanguage(platform::Language language) {
    ZorvView::SetLanguage(language);
    // The base rebuilt the list's columns in the language: the rows come back from the record.
    if (m_set)
        OpenQuery();
    // Forced because the time is likely the same while the words and the symbol's name have
    // changed.
    UpdateTitle(m_lastTime, true);
}

// Answers a question with its own symbol, or 0 if it has none. Otherwise it takes over a new
// symbol and returns 0 whether or not it did. The symbol is stored before Announce, so an
// announcement that comes back with it stops at the equality test.
int PView::FollowSymbol(int code, std::string& symbol) {
    if (code == kQuestionCode) {
        if (Symbol().empty())
            return 0;
        symbol = Symbol();
        return kQuestionCode;
    }
    if (symbol.empty() || symbol == Symbol() || !IsQuotableSymbol(symbol))
        return 0;
    ViewDefinition& def = Core().Definition();
    def.followedSymbol = symbol;
    def.filter = SymbolIdFilter(symbol);
    // The new symbol may carry the same time as the old one; a remembered time would then keep the
    // old title.
    m_lastTime.clear();
    Announce();
    OpenQuery();
    return 0;
}

// Switches the symbol without telling the frame and without checking it; Drop does both around
// this call.
void PView::ShowSymbol(const std::string& symbol) {
    ViewDefinition& def = Core().Definition();
    def.followedSymbol = symbol;
    def.filter = SymbolIdFilter(symbol);
    m_lastTime.clear();
    OpenQuery();
}

void PView::Announce() {
    if (platform::gui::MDIChildWnd* frame = ParentFrame()) {
        // The frame gets the address of a local copy: a receiver can alter it without touching the
        // definition, but must not keep it.
        std::string told = Symbol();
        frame->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                           reinterpret_cast<platform::gui::LPARAM>(&told));
    }
}

bool PView::Drop(const platform::gui::DataObject& data, const QPoint& point, std::uint32_t keys) {
    using platform::gui::RegisterClipboardFormat;
    const std::optional<std::string> text = data.GetData(RegisterClipboardFormat(kCnumCucode));
    // The tool formats, a view without its query and a view taking no drops: the base's.
    if (!text || TakesNoDrops() || !HasQuery() || (Core().Definition().viewFlags & 0x0C) ||
        data.IsDataAvailable(RegisterClipboardFormat(kKovColor)) ||
        data.IsDataAvailable(RegisterClipboardFormat(kKovOrder)))
        return ZorvView::Drop(data, point, keys);
    // Blanks and null characters go first, then the text before the first "@" is the symbol: "ABC
    // @ X" becomes "ABC@X" and yields "ABC". Without an "@", or with nothing before it, the drop
    // is refused.
    std::string compact;
    for (char c : *text)
        if (!platform::IsBlank(c) && c != '\0')
            compact += c;
    const std::size_t at = compact.find('@');
    if (at == 0 || at == std::string::npos)
        return false;
    const std::string symbol = compact.substr(0, at);
    if (!IsQuotableSymbol(symbol))
        return false;
    // Dropping the symbol already shown does not reopen the query, but the linking and the
    // announcement below still happen.
    if (symbol != Symbol())
        ShowSymbol(symbol);
    // With Shift held, the grid the drag came from also gets this view as a follower. Its id is
    // looked up among this process's live objects, hence the process test, and a source that is
    // gone is passed over.
    if ((keys & platform::gui::MK_SHIFT) && data.IsFromThisProcess()) {
        const auto bytes = data.GetData(RegisterClipboardFormat(kMainView));
        const auto id = bytes ? platform::gui::LiveObjects::Decode(*bytes) : std::nullopt;
        if (GridView* source = id ? platform::gui::LiveObjects::Find<GridView>(*id) : nullptr)
            source->Links().LinkFollower(*this);
    }
    Announce();
    return true;
}

void PView::SymbolDropped() {
    // Lets the next title update through even if the time is unchanged.
    m_lastTime.clear();
}

// The size test covers a grid whose text was not yet laid out, or was laid out for the other mode:
// 5 * 6 = 30 cells against 10 * 4 = 40.
bool PView::ShownText(int level, int column, std::string& out) const {
    if (level < 0 || level >= Levels() || column < 0 || column >= GridColumns() ||
        m_shown.size() != std::size_t(Levels() * GridColumns()))
        return false;
    out = m_shown[std::size_t(level * GridColumns() + column)];
    return true;
}

bool PView::Highlight(int level, int column, std::uint32_t& colour) const {
    return m_marks.Find(Levels() * column + level, colour);
}

int PView::GetCellStyle(int row, int column, CellStyle& style) {
    const ColumnDef* def = GridColumn(column);
    style.highlight = 0;
    style.background = def ? def->m_backColor : 0xFFFFFF;
    style.textColor = def ? def->m_textColor : 0;
    std::uint32_t colour = 0;
    // A live mark takes precedence over the column's own background until OnTimer retires it.
    if (Highlight(row, column, colour)) {
        style.highlight = 1;
        style.background = colour;
    }
    style.textBackground = style.background;
    style.format =
        platform::gui::DT_CENTER | platform::gui::DT_SINGLELINE | platform::gui::DT_VCENTER;
    return 1;
}

// Nothing is fetched per row, since m_shown already holds the text of each level.
int PView::EnsureRowLoaded(int row) {
    return row >= 0 && row < Levels() ? 1 : 0;
}

int PView::GetDisplayText(int row, int column, std::string& out) {
    if (!ShownText(row, column, out))
        return 0;
    if (out.empty())
        out = "?";
    return 1;
}

void PView::OnTimer(std::uint32_t id) {
    if (id != std::uint32_t(kHighlightTimer)) {
        ZorvView::OnTimer(id);
        return;
    }
    // Tick ages the marks and tells whether a repaint is due. Once none are left the timer stops,
    // and CellChanged starts it again with the next change.
    if (m_marks.Tick())
        List().viewport()->update();
    if (m_marks.Empty())
        KillTimer(id);
}

// --- TradesAllView ---

TradesAllView::TradesAllView(QWidget* parent) : ZorvView(parent) {
    setObjectName("TradesAllView");
    Core().Definition().symbolMode = 1;
}

std::string TradesAllView::LayoutFileName() {
    GridActionServices* s = GetGridActionServices();
    return s && (s->PassFlags() & 2) ? "TradeByPrice.sav" : "TradesAll.sav";
}

void TradesAllView::InitialUpdate() {
    const ColumnList& columns = Core().Definition().columns;
    // A column with id 0 means a definition is already there, so the layout file is not read over
    // it.
    const bool hasFirst = std::any_of(columns.begin(), columns.end(),
                                      [](const auto& c) { return c && c->m_id == 0; });
    if (!hasFirst)
        if (GridActionServices* s = GetGridActionServices()) {
            const std::vector<std::uint8_t> bytes = s->ReadLayout(LayoutFileName());
            // A missing or damaged layout leaves the base's empty one, without a message. The
            // symbol the view was opened for, its filter and caption stay.
            ViewDefinition& def = Core().Definition();
            // Copied by value because LoadDefinition writes into the same definition that def
            // refers to.
            const std::string symbol = def.followedSymbol, filter = def.filter,
                              caption = def.title.caption;
            // The bytes are checked before they are loaded. If no symbol was set beforehand,
            // whatever the layout holds is left as loaded.
            if (!bytes.empty() && GridView::CheckDefinition(bytes, nullptr) &&
                LoadDefinition(bytes) && !symbol.empty()) {
                def.followedSymbol = symbol;
                def.filter = filter;
                def.title.caption = caption;
            }
        }
    ZorvView::InitialUpdate();
}

// Leaves questions to the base and, unlike PView, does not announce the new symbol to the frame.
// Without the services the caption is the bare symbol, marked as English.
int TradesAllView::FollowSymbol(int code, std::string& symbol) {
    if (code == kQuestionCode)
        return ZorvView::FollowSymbol(code, symbol);
    ViewDefinition& def = Core().Definition();
    if (symbol.empty() || symbol == def.followedSymbol || !IsQuotableSymbol(symbol))
        return 0;
    def.followedSymbol = symbol;
    GridActionServices* s = GetGridActionServices();
    SetCaptionText(s ? s->SymbolName(symbol, Language()) : symbol,
                   s ? s->InterfaceLanguage() : platform::Language::English);
    def.filter = SymbolIdFilter(symbol);
    OpenQuery();
    return 0;
}

} // namespace olbem
