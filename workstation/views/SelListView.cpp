/*
 * Turns the cells chosen in a grid into a filter text and tells the frame window about it. Each
 * column has a list of value names in record order, a map from name to condition, and a field text
 * that decides how conditions are read; grid record r must match list entry r. SetupKind creates
 * the columns, from presets or from what Serialize read earlier, and LoadFilterColumn fills them
 * from query rows. BuildFilter then joins the chosen conditions, stores the result and posts a
 * request to the frame. Queries, name prompts and reports go through replaceable hooks shared by
 * all views.
 */
#include "workstation/views/SelListView.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include <QResizeEvent>

#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/ZRset.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// The three hooks live in function statics, so they exist on first use, whatever the order in
// which other static objects are set up.
SelListView::RowSource& TheRowSource() {
    static SelListView::RowSource source;
    return source;
}
SelListView::NameAsker& TheNameAsker() {
    static SelListView::NameAsker asker;
    return asker;
}
SelListView::Reporter& TheReporter() {
    static SelListView::Reporter reporter;
    return reporter;
}

// The in-memory tables' rows through the view's query set.
std::optional<std::vector<std::pair<std::string, std::string>>>
RunMemoryQuery(const std::string& query) {
    ZRset set;
    set.Open(2, query, 0);
    // No result means that the query could not be opened; an empty vector means that it ran and
    // found nothing. CanSetup treats both as not ready, while LoadFilterColumn keeps them apart.
    if (!set.IsOpen())
        return std::nullopt;
    std::vector<std::pair<std::string, std::string>> rows;
    for (set.MoveFirst(); !set.IsEOF(); set.MoveNext()) {
        std::string code, display;
        set.GetFieldValue(0, code);
        // A query with one field leaves the display text empty.
        if (set.GetFieldCount() > 1)
            set.GetFieldValue(1, display);
        rows.emplace_back(std::move(code), std::move(display));
    }
    return rows;
}

// A source that has been set replaces the in-memory tables entirely; when it gives no result, they
// are not tried.
std::optional<std::vector<std::pair<std::string, std::string>>> Rows(const std::string& query) {
    return TheRowSource() ? TheRowSource()(query) : RunMemoryQuery(query);
}

// A code that may stand unquoted: an optional minus, digits, an optional fraction.
bool IsNumberCode(const std::string& code) {
    // The minus is skipped only when something follows it, so a lone minus is rejected by the
    // loop.
    std::size_t i = code.size() > 1 && code[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < code.size(); ++i) {
        if (code[i] >= '0' && code[i] <= '9')
            digits = true;
        else if (code[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // With no digits the first test already fails, so back() is not reached for an empty code. The
    // last test refuses 5. while .5 and -1.25 pass.
    return digits && code.back() != '.';
}

std::string Quoted(const std::string& text) {
    return "'" + platform::DoubleQuotes(text) + "'";
}

std::string JoinTerms(const std::vector<std::string>& terms, const std::string& with) {
    std::string out;
    for (const std::string& t : terms)
        out += (out.empty() ? "" : with) + t;
    return out;
}

// Builds the :query:field form. The query itself must contain no colon, because readers cut it off
// at the first one after the leading colon.
std::string QueryField(const char* query, const char* field) {
    return std::string(":") + query + ":" + field;
}

} // namespace

// One clip for the whole process, so a column copied in one view can be pasted in another.
SelColumnClip& SelColumnClip::Instance() {
    static SelColumnClip clip;
    return clip;
}

// Setting an empty function brings the in-memory tables back, as Rows tests the hook on each call.
void SelListView::SetRowSource(RowSource source) {
    TheRowSource() = std::move(source);
}
bool SelListView::HasRowSource() {
    return bool(TheRowSource());
}
void SelListView::SetNameAsker(NameAsker asker) {
    TheNameAsker() = std::move(asker);
}
bool SelListView::HasNameAsker() {
    return bool(TheNameAsker());
}
void SelListView::SetReporter(Reporter reporter) {
    TheReporter() = std::move(reporter);
}
bool SelListView::HasReporter() {
    return bool(TheReporter());
}

SelListView::SelListView(QWidget* parent)
    : pg::View(parent), m_drops(std::make_unique<pg::DropTarget>()), m_grid(new SelList(this)) {
    pg::SetControlId(m_grid, kGridId);
    // The grid is a child of this view and is destroyed with it, so the captured pointer does not
    // outlive its target.
    m_grid->onHeaderMenu = [this](int column, QPoint screen) { ShowHeaderMenu(column, screen); };
    // Forwards drag and drop to the view's own methods. It holds a plain reference, which is why
    // the destructor revokes the target.
    struct Drops : pg::DropTarget {
        explicit Drops(SelListView& v) : view(v) {}
        int OnDragOver(pg::Window*, const pg::DataObject& data, std::uint32_t, QPoint p) override {
            return view.FilterDragEffect(data, p);
        }
        bool OnDrop(pg::Window*, const pg::DataObject& data, int, QPoint p) override {
            return view.DropFilter(data, p);
        }
        SelListView& view;
    };
    m_drops = std::make_unique<Drops>(*this);
    m_drops->Register(this);
    // The handlers read the clicked cell and the menu column when they run, not now, so they use
    // what ShowCellMenu or ShowHeaderMenu stored last.
    AddCommand(res::ID_FILTER_CHANGE, [this] { ChangeValueCommand(); });
    AddCommand(res::ID_FILTER_REMOVE, [this] { RemoveValue(m_clickedColumn, m_clickedRecord); });
    AddCommand(res::ID_FILTER_NOT, [this] { NotCommand(m_clickedColumn, m_clickedRecord); });
    AddCommand(res::ID_SELLIST_RENAME, [this] { RenameColumnCommand(); });
    AddCommand(res::ID_SELLIST_MULTISELECT, [this] { ToggleMultiSelect(m_menuColumn); });
    AddCommand(res::ID_SELLIST_COPY, [this] { CopyColumn(m_menuColumn); });
    AddCommand(res::ID_SELLIST_PASTE, [this] { PasteColumn(m_menuColumn); });
    AddCommand(res::ID_SELLIST_REMOVE, [this] { RemoveColumn(m_menuColumn); });
    // The id is captured by value, because the loop variable is gone by the time the command runs.
    for (std::uint32_t id : {res::ID_INSERT_MARKET, res::ID_INSERT_CURRENCY,
                             res::ID_INSERTFILTER_SECTOR, res::ID_INSERTFILTER_LISTS})
        AddCommand(id, [this, id] { InsertPresetColumn(m_menuColumn, id); });
    // A full grid takes no further column.
    for (std::uint32_t id : {res::ID_SELLIST_PASTE, res::ID_INSERT_MARKET, res::ID_INSERT_CURRENCY,
                             res::ID_INSERTFILTER_SECTOR, res::ID_INSERTFILTER_LISTS})
        AddUpdate(id, [this](pg::CmdUI& ui) { ui.Enable(CanGrow()); });
    AddUpdate(res::ID_SELLIST_MULTISELECT, [this](pg::CmdUI& ui) {
        ui.SetCheck((m_grid->ColumnFlags(m_menuColumn) & SelList::kMultiSelect) ? 1 : 0);
    });
}

SelListView::~SelListView() {
    m_drops->Revoke();
}

// A frame that was set explicitly wins; otherwise the nearest MDI child among the parents is
// taken. The result can be null, and callers check for that.
pg::Window* SelListView::FrameWindow() const {
    if (m_frame)
        return m_frame.data();
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<pg::MDIChildWnd*>(w))
            return frame;
    return nullptr;
}

// No result means that the name is unknown in the column, which differs from a known value whose
// condition is empty.
std::optional<std::string> SelListView::Condition(int column, const std::string& value) const {
    if (column < 0 || column >= kMaxFilterColumns)
        return std::nullopt;
    const auto& map = m_maps[std::size_t(column)];
    const auto it = map.find(value);
    return it == map.end() ? std::nullopt : std::optional<std::string>(it->second);
}

void SelListView::resizeEvent(QResizeEvent* e) {
    pg::View::resizeEvent(e);
    m_grid->setGeometry(ClientRect());
}

// A missing or zero stored width falls back to 100.
int SelListView::ColumnWidth(int column) const {
    return column >= 0 && column < int(m_widths.size()) && m_widths[std::size_t(column)] > 0
               ? m_widths[std::size_t(column)]
               : 100;
}

void SelListView::MarkModified() {
    if (pg::Document* doc = GetDocument())
        doc->SetModifiedFlag(true);
}

void SelListView::Report(const std::string& text) const {
    if (TheReporter())
        TheReporter()(text);
    else
        ThemedMessageBox(text, pg::MB_OK | pg::MB_ICONHAND);
}

// Without a hook the answer is the same as a cancel, so the asking commands end without a change.
bool SelListView::AskName(NameRequest& request) const {
    return TheNameAsker() && TheNameAsker()(request);
}

// ---- columns of the kinds ----

std::vector<SelListView::PresetColumn> SelListView::PresetColumns(int kind) {
    // The columns of kinds 0, 1 and 2. A null field text is filled in by PresetQueryField from the
    // column's position, so reordering a table here means changing the numbers there too.
    switch (kind) {
    case 0:
        return {
            {"Market", "السوق", nullptr, {}},
            {"Sector", "القطاع", nullptr, {}},
            {"Currency", "العمله", nullptr, {}},
            {"Traded", nullptr, ":", {{"No", "TodaysVol = 0"}, {"Yes", "TodaysVol > 0"}}},
            {"Otc", nullptr, ":", {{"No", "Otc = 0"}, {"Yes", "Otc = 1"}}},
            {"Got Asks",
             nullptr,
             ":",
             {{"No", "TotalAskVolume = 0"}, {"Yes", "TotalAskVolume > 0"}}},
            {"Got Bids",
             nullptr,
             ":",
             {{"No", "TotalBidVolume = 0"}, {"Yes", "TotalBidVolume > 0"}}},
        };
    // The values under % are not conditions but name:replacement pairs, each ended by a bar.
    // Choosing Advanced makes BuildFilter set the parameter numsyms to advancesnumsyms, and so on
    // for the other pairs.
    case 1:
        return {
            {"Market", nullptr, nullptr, {}},
            {"Types",
             nullptr,
             "%",
             {{"All", "numsyms:tradednumsyms|todaystrades:tradedtodaystrades|todaysvalue:"
                      "tradedtodaysvalue|todaysvol:tradedtodaysvol|"},
              {"Advanced", "numsyms:advancesnumsyms|todaystrades:advancestodaystrades|"
                           "todaysvalue:advancestodaysvalue|todaysvol:advancestodaysvol|"},
              {"Declined", "numsyms:declinesnumsyms|todaystrades:declinestodaystrades|"
                           "todaysvalue:declinestodaysvalue|todaysvol:declinestodaysvol|"},
              {"Unchanged", "numsyms:unchangednumsyms|todaystrades:unchangedtodaystrades|"
                            "todaysvalue:unchangedtodaysvalue|todaysvol:unchangedtodaysvol|"}}},
        };
    case 2:
        return {
            {"Market ID", nullptr, nullptr, {}},
            {"Board ID", nullptr, nullptr, {}},
            {"Sector ID", nullptr, nullptr, {}},
            {"Type",
             nullptr,
             "%",
             {{"Total", "numtrades:numtrades|volume:volume|value:value|"},
              {"Price Up", "numtrades:tradesPriceUp|volume:volumePriceUp|value:valuePriceUp|"},
              {"Price Down",
               "numtrades:tradesPriceDown|volume:volumePriceDown|value:valuePriceDown|"},
              {"No Change", "numtrades:tradesPriceNoChange|volume:volumePriceNoChange|value:"
                            "valuePriceNoChange|"}}},
        };
    default:
        return {};
    }
}

namespace {
// The query column field texts of kinds 0, 1 and 2 (the preset table leaves them null).
std::string PresetQueryField(int kind, int column) {
    // Kind and column form one number: kind 2, column 1 gives 21. This stays unambiguous only
    // while a kind has at most ten columns.
    switch (kind * 10 + column) {
    case 0:
        return QueryField(kMarketQuery, "groupid");
    case 1:
        return QueryField(kSectorQuery, "sector_id");
    case 2:
        return QueryField(kCurrencyQuery, "Cur_Code");
    case 10:
        return QueryField("Select ID, Name_Eng from Market order by Name_Eng", "groupid");
    case 20:
        // The leading dollar sign makes ConditionFor quote the code even when it is a number, so
        // code 5 gives MarketID = '5'.
        return QueryField("Select MarketID, MarketID from MarketBoardSector order by MarketID",
                          "$MarketID");
    case 21:
        return QueryField("Select BoardID, BoardID from MarketBoardSector order by BoardID",
                          "$BoardID");
    case 22:
        return QueryField("Select SectorID, SectorID from MarketBoardSector order by SectorID",
                          "$SectorID");
    default:
        return {};
    }
}
} // namespace

// Empties grid and arrays. With choicesToo false, the chosen records and column flags stay in the
// grid, so that a state read from a file can apply to the columns created afterwards.
void SelListView::ClearColumns(bool choicesToo) {
    m_grid->DeleteAllItems();
    while (m_grid->GetColumnCount() > 0)
        m_grid->DeleteColumn(0);
    m_grid->SetColumnsPerRecord(0);
    if (choicesToo) {
        m_grid->ClearAllChoices();
        for (int i = 0; i < SelList::kMaxColumns; ++i)
            m_grid->SetColumnFlags(i, 0);
    }
    for (int i = 0; i < kMaxFilterColumns; ++i) {
        m_maps[std::size_t(i)].clear();
        m_lists[std::size_t(i)].clear();
        m_fields[std::size_t(i)].clear();
    }
}

void SelListView::AddGridColumn(int index, const std::string& caption, int width) {
    m_grid->InsertColumn(index, pg::ListColumn{caption, width});
}

// True for :query:field, also with an empty field, and false for a bare colon, for % and for a
// plain column name.
bool SelListView::IsQueryColumn(int column) const {
    const std::string& f = m_fields[std::size_t(column)];
    return f.size() > 1 && f[0] == ':' && f.find(':', 1) != std::string::npos;
}

// Creates the columns once per kind; later calls for the same kind only rebuild the filter. False
// means an unknown kind, while true can also mean that the view kept what it had.
bool SelListView::SetupKind(int kind, bool atStart) {
    if (kind != 0 && kind != 1 && kind != 2 && kind != 5)
        return false;
    if (kind != 5) {
        // Asking for the current kind again leaves columns and choices alone.
        if (kind == m_kind) {
            BuildFilter(atStart);
            return true;
        }
        // Stored widths belong to the first set of columns and are dropped when another kind
        // follows.
        if (m_kind != -1)
            m_widths.clear();
        // A query window that already has records is not replaced by a preset kind.
        if (m_kind == 5) {
            if (m_grid->RecordCount() > 0)
                return true;
            kind = 5; // an empty query window stays one
        } else {
            // Choices read with a file wait for the columns; another kind's do not belong.
            ClearColumns(m_kind != -1);
            m_kind = kind;
            m_built = false;
        }
    } else if (m_kind == 5 && m_grid->RecordCount() > 0) {
        return true;
    }
    // Reached with -1 only when a query window is asked for first. A view that already has another
    // kind keeps it.
    if (m_kind == -1)
        m_kind = kind;
    if (m_built) {
        BuildFilter(atStart);
        return true;
    }
    m_built = true;

    int count = 0;
    if (m_kind == 5) {
        // Columns read from the document carry ":" + caption after their field text.
        std::vector<std::pair<std::string, std::string>> read;
        // The texts are split at the last colon: :q:f:Sector gives caption Sector and field :q:f,
        // while :Mine gives caption Mine and a bare colon as field. They are collected first
        // because the loop below writes the fields back into the same array.
        for (const std::string& f : m_fields)
            if (!f.empty()) {
                const std::size_t colon = f.rfind(':');
                read.emplace_back(colon == std::string::npos ? f : f.substr(colon + 1),
                                  colon == std::string::npos || colon == 0 ? std::string(":")
                                                                           : f.substr(0, colon));
            }
        // A query window always has at least one column to drop filters on.
        if (read.empty())
            read.emplace_back("Query 1", ":");
        for (const auto& [caption, field] : read) {
            AddGridColumn(count, caption, ColumnWidth(count));
            m_fields[std::size_t(count)] = field;
            ++count;
        }
    } else {
        const std::vector<PresetColumn> presets = PresetColumns(m_kind);
        for (const PresetColumn& p : presets) {
            const std::string caption = IsArabic() && p.arabic ? p.arabic : p.english;
            AddGridColumn(count, caption, ColumnWidth(count));
            m_fields[std::size_t(count)] =
                p.fieldText ? p.fieldText : PresetQueryField(m_kind, count);
            for (const auto& [value, condition] : p.values) {
                m_maps[std::size_t(count)][value] = condition;
                m_lists[std::size_t(count)].push_back(value);
            }
            ++count;
        }
    }
    // Set before any record is inserted, because the grid's wrapping depends on the number of
    // columns per record.
    m_grid->SetColumnsPerRecord(count);

    std::size_t records = 0;
    for (int c = 0; c < count; ++c) {
        if (IsQueryColumn(c)) {
            const std::string text = m_fields[std::size_t(c)].substr(1);
            const std::size_t colon = text.find(':');
            LoadFilterColumn(text.substr(0, colon), c, text.substr(colon + 1));
        }
        // The longest column decides the number of records; cells past the end of a shorter list
        // stay empty.
        records = std::max(records, m_lists[std::size_t(c)].size());
    }
    for (std::size_t r = 0; r < records; ++r) {
        // The first column's text goes in with the record itself, so the inner loop starts at
        // column 1.
        m_grid->InsertRecord(int(r), r < m_lists[0].size() ? m_lists[0][r] : std::string());
        for (int c = 1; c < count; ++c)
            if (r < m_lists[std::size_t(c)].size())
                m_grid->SetCellText(int(r), c, m_lists[std::size_t(c)][r]);
    }
    BuildFilter(atStart);
    return true;
}

// Tells whether the columns can be loaded yet. Kinds 0 and 1, and a query window with grid columns
// and a query among its fields, wait until WsListDef has rows; other cases need not wait.
bool SelListView::CanSetup(int kind) const {
    auto hasLists = [] {
        const auto rows = Rows("Select ID from WsListDef");
        return rows && !rows->empty();
    };
    if (kind == 0 || kind == 1)
        return hasLists();
    if (kind == 5 && m_grid->GetColumnCount() > 0)
        for (const std::string& f : m_fields)
            if (f.size() > 1 && f.find(':', 1) != std::string::npos)
                return hasLists();
    return true;
}

// A query may hold an English and an Arabic form separated by a bar, followed by a caption in
// braces. From Q1|Q2{Market|X} the English result is Q1 and the Arabic one Q2; without a bar, the
// same text serves both.
std::string SelListView::LanguageQuery(const std::string& query) const {
    const std::string head = query.substr(0, query.find('{'));
    const std::size_t bar = head.find('|');
    if (bar == std::string::npos)
        return head;
    return IsArabic() ? head.substr(bar + 1) : head.substr(0, bar);
}

// Takes either a whole field text or the query alone, since only the braces matter. An empty
// result means that there is no caption, and callers then keep the header they have.
std::string SelListView::CaptionOf(const std::string& fieldText) const {
    const std::size_t open = fieldText.find('{'), close = fieldText.find('}', open);
    if (open == std::string::npos || close == std::string::npos)
        return {};
    const std::string part = fieldText.substr(open + 1, close - open - 1);
    const std::size_t bar = part.find('|');
    if (bar == std::string::npos)
        return part;
    return IsArabic() ? part.substr(bar + 1) : part.substr(0, bar);
}

// With field sector_id, code 12 gives sector_id = 12 and code A1 gives sector_id = 'A1'. With
// $BoardID, code 12 gives BoardID = '12'.
std::string SelListView::ConditionFor(const std::string& field, const std::string& code) const {
    if (!field.empty() && field[0] == '$')
        return field.substr(1) + " = " + Quoted(code);
    // Only a number may stand bare; any other code would be pasted into the condition raw.
    return field + " = " + (IsNumberCode(code) ? code : Quoted(code));
}

// Runs the query for the current language and turns its rows into values. With a field, the values
// are added behind those already in the list, so callers pass an empty column.
void SelListView::LoadFilterColumn(const std::string& query, int column, const std::string& field) {
    if (column < 0 || column >= kMaxFilterColumns)
        return;
    auto& map = m_maps[std::size_t(column)];
    auto& list = m_lists[std::size_t(column)];
    const auto rows = Rows(LanguageQuery(query));
    if (rows && !field.empty()) {
        std::set<std::string> seen;
        for (const auto& [code, shown] : *rows) {
            std::string display = shown;
            // An empty name in a dollar column is shown as Total, so that the cell has text and
            // the value can be looked up by it.
            if (display.empty() && field[0] == '$')
                display = " Total";
            // The first row with a given name wins. A second one would overwrite the condition and
            // put the same key into two records.
            if (!seen.insert(display).second)
                continue;
            map[display] = ConditionFor(field, code);
            list.push_back(display);
        }
    } else if (rows) {
        // Without a field, each row becomes a reference: code 12 shown as Mine gives the value
        // Mine with condition @[12]. Entries are placed by row index rather than appended.
        for (std::size_t i = 0; i < rows->size(); ++i) {
            const auto& [name, shown] = (*rows)[i];
            map[shown] = "@[" + name + "]";
            if (list.size() <= i)
                list.resize(i + 1);
            list[i] = shown;
        }
    }
    // Kept even when the query gave no result, and with both language forms and the caption, so
    // that the column can be saved and queried again later.
    m_fields[std::size_t(column)] = ":" + query + ":" + field;
}

// Makes the grid column show its list. Missing records are inserted and the cells below the list
// are blanked, but no record is removed, since other columns may still use it.
void SelListView::FillColumn(int column) {
    if (column < 0 || column >= kMaxFilterColumns)
        return;
    const auto& list = m_lists[std::size_t(column)];
    for (std::size_t j = 0; j < list.size(); ++j) {
        if (int(j) >= m_grid->RecordCount())
            m_grid->InsertRecord(int(j), column == 0 ? list[j] : std::string());
        m_grid->SetCellText(int(j), column, list[j]);
    }
    for (int j = int(list.size()); j < m_grid->RecordCount(); ++j)
        m_grid->SetCellText(j, column, std::string());
}

// Choices in one column are joined by Or, columns by And. Traded Yes included and Otc No negated
// give (TodaysVol > 0) And (Not (Otc = 0)); both Otc values included give ((Otc = 0) Or (Otc =
// 1)).
void SelListView::BuildFilter(bool atStart) {
    m_params.clear();
    std::string filter;
    bool anyChosen = false;
    for (int c = 0; c < ColumnCount() && c < kMaxFilterColumns; ++c) {
        const std::string& field = m_fields[std::size_t(c)];
        std::vector<int> choices;
        m_grid->CollectChoices(c, choices);
        std::vector<std::string> terms;
        for (int choice : choices) {
            // Set before the checks below, so the default filter also stays away when a choice
            // yields no term, as with a % column.
            anyChosen = true;
            const int record = std::abs(choice) - 1;
            // Choices are kept by record number and can point past the values that are loaded now;
            // those are skipped here but not cleared.
            if (record >= int(m_lists[std::size_t(c)].size()))
                continue;
            const auto condition = Condition(c, m_grid->GetCellText(record, c));
            if (!condition || field.empty())
                continue;
            std::string term;
            if (field[0] == ':') {
                term = *condition;
            } else if (field == "%") {
                // Such a value only sets parameters and adds no term. The bar at its end produces
                // an empty last part, which is skipped, and a later choice overwrites the same
                // name.
                for (const std::string& part : platform::SplitKeepingEmpty(*condition, '|')) {
                    const std::size_t colon = part.find(':');
                    if (!part.empty() && colon != std::string::npos)
                        m_params[part.substr(0, colon)] = part.substr(colon + 1);
                }
                continue;
            } else if (!condition->empty()) {
                // The first character is the operator and the rest the value: field Price with >5
                // gives Price > 5, and $Name with =A gives Name = 'A'.
                const char op = (*condition)[0];
                const std::string value = condition->substr(1);
                term = field[0] == '$' ? field.substr(1) + " " + op + " '" + value + "'"
                                       : field + " " + op + " " + value;
            }
            if (term.empty())
                continue;
            if (term[0] != '(')
                term = "(" + term + ")";
            // Not is applied to the single bracketed term, so it negates this value and not the
            // others in the column.
            if (choice < 0)
                term = "(Not " + term + ")";
            terms.push_back(std::move(term));
        }
        if (terms.empty())
            continue;
        std::string text = JoinTerms(terms, " Or ");
        if (terms.size() > 1)
            text = "(" + text + ")";
        filter += (filter.empty() ? "" : " And ") + text;
    }
    if (!anyChosen) {
        // Its columns are the symbols table's: elsewhere they would fail the whole filter.
        std::string table = "SymbolMarketStats";
        pg::Window* frame = FrameWindow();
        // The frame is asked whether it takes this table. The call is synchronous, so the address
        // of the local string stays valid.
        if (frame && frame->SendMessage(res::WmSelectionRequest, 5, pg::LPARAM(&table)) == 1)
            filter = "[&Length(otc)] > 0 And Not (SymbolID _ 'IDX')";
    }
    // Stored before the message goes out, so the new filter is in place when the frame handles it.
    m_filter = filter;
    if (pg::Window* frame = FrameWindow())
        frame->PostMessage(res::WmSelectionRequest, 0, atStart ? 1 : 0);
}

// A kind already set, for example by reading a query window from a file, takes precedence over the
// document's. If the lists are not there yet, the kind is remembered and tried again every five
// seconds.
void SelListView::InitialUpdate(int documentKind) {
    const int kind = m_kind != -1 ? m_kind : documentKind;
    if (kind == -1)
        return;
    if (CanSetup(kind)) {
        SetupKind(kind, true);
        return;
    }
    m_pendingKind = kind;
    SetTimer(kRetryTimer, 5000);
}

void SelListView::OnTimer(std::uint32_t id) {
    if (id != kRetryTimer)
        return pg::View::OnTimer(id);
    // Returning here leaves the timer running, so the next tick tries again.
    if (m_pendingKind == -1 || !CanSetup(m_pendingKind))
        return;
    // The timer is stopped and the pending kind cleared before the setup, so the setup runs once.
    KillTimer(kRetryTimer);
    const int kind = std::exchange(m_pendingKind, -1);
    SetupKind(kind, true);
}

// Renames the values of query columns in place. Records keep their positions, so the choices,
// which are stored by record, stay on the same values.
void SelListView::LanguageChanged(platform::Language language) {
    // Set before the loop, because the query and the caption are picked by the current language.
    m_language = language;
    for (int c = 0; c < ColumnCount() && c < kMaxFilterColumns; ++c) {
        if (!IsQueryColumn(c))
            continue;
        const std::string text = m_fields[std::size_t(c)].substr(1);
        const std::size_t colon = text.find(':');
        const std::string query = text.substr(0, colon);
        const std::string field = colon == std::string::npos ? "" : text.substr(colon + 1);
        if (const auto rows = Rows(LanguageQuery(query))) {
            auto& map = m_maps[std::size_t(c)];
            auto& list = m_lists[std::size_t(c)];
            for (const auto& [code, shown] : *rows) {
                const std::string condition =
                    field.empty() ? "@[" + code + "]" : ConditionFor(field, code);
                std::string display = shown;
                if (display.empty() && !field.empty() && field[0] == '$')
                    display = " Total";
                // The condition is built from the code and does not change with the language, so
                // it identifies a value whose name does. Rows without a matching value are passed
                // over; no values are added here.
                const auto old = std::find_if(map.begin(), map.end(), [&](const auto& entry) {
                    return entry.second == condition;
                });
                if (old == map.end() || old->first == display)
                    continue;
                // Copied before the erase, which destroys the key that the list is still to be
                // searched for.
                const std::string former = old->first;
                map.erase(old);
                map[display] = condition;
                for (std::size_t r = 0; r < list.size(); ++r)
                    if (list[r] == former) {
                        list[r] = display;
                        m_grid->SetCellText(int(r), c, display);
                    }
            }
        }
        const std::string caption = CaptionOf(query);
        if (!caption.empty())
            m_grid->SetColumnText(c, caption);
    }
}

// ---- the archive ----

void SelListView::Serialize(platform::Archive& ar) {
    // Widths and columns are written in display order, so columns the user has moved come back in
    // the order they were seen. Columns themselves are written only for a query window; the other
    // kinds are made again from their presets.
    if (ar.IsStoring()) {
        const std::vector<int> order = m_grid->GetColumnOrderArray();
        ar.WriteLong(std::int32_t(order.size()));
        for (int c : order)
            ar.WriteLong(m_grid->GetColumnWidth(c));
        ar.WriteLong(m_kind);
        if (m_kind == 5)
            for (int c : order) {
                pg::ListColumn column;
                m_grid->GetColumn(c, column);
                ar.WriteString(":" + column.text);
                const std::string& field = m_fields[std::size_t(c)];
                // A field text of one character has no query to run again, so its values are
                // written as pairs. Other columns store a count of 0 and the field text.
                if (field.size() == 1) {
                    const auto& list = m_lists[std::size_t(c)];
                    const auto& map = m_maps[std::size_t(c)];
                    std::vector<std::pair<std::string, std::string>> pairs;
                    for (const std::string& v : list)
                        if (const auto it = map.find(v); it != map.end())
                            pairs.emplace_back(v, it->second);
                    ar.WriteLong(std::int32_t(pairs.size()));
                    // The reader expects a field text after every count of 0, so an empty column
                    // must write one too.
                    if (pairs.empty())
                        ar.WriteString(field);
                    for (const auto& [v, condition] : pairs) {
                        ar.WriteString(v);
                        ar.WriteString(condition);
                    }
                } else {
                    ar.WriteLong(0);
                    ar.WriteString(field);
                }
            }
        m_grid->Serialize(ar);
        return;
    }
    const std::int32_t n = ar.ReadLong();
    if (n < 0 || n > kMaxFilterColumns)
        throw platform::ArchiveError("selection list: column count " + std::to_string(n));
    std::vector<int> widths;
    for (std::int32_t i = 0; i < n; ++i)
        widths.push_back(platform::Archive::CheckScreenLength(ar.ReadLong(), "column width"));
    const std::int32_t kind = ar.ReadLong();
    if (kind != -1 && kind != 0 && kind != 1 && kind != 2 && kind != 5)
        throw platform::ArchiveError("selection list: kind " + std::to_string(kind));
    // Everything is read into locals and moved into the members at the end, so an exception on the
    // way leaves the view's own state as it was.
    std::array<std::map<std::string, std::string>, kMaxFilterColumns> maps;
    std::array<std::vector<std::string>, kMaxFilterColumns> lists;
    std::array<std::string, kMaxFilterColumns> fields;
    if (kind == 5)
        for (std::int32_t i = 0; i < n; ++i) {
            fields[std::size_t(i)] = ar.ReadString();
            const std::int32_t m = ar.ReadLong();
            if (m < 0)
                throw platform::ArchiveError("selection list: value count " + std::to_string(m));
            ar.CheckAvailable(std::uint64_t(m), 2);
            // Puts the field text in front of the colon and caption read above: :q:f and :Sector
            // become :q:f:Sector. SetupKind later splits this at the last colon.
            if (m == 0)
                fields[std::size_t(i)] = ar.ReadString() + fields[std::size_t(i)];
            for (std::int32_t j = 0; j < m; ++j) {
                std::string value = ar.ReadString();
                maps[std::size_t(i)][value] = ar.ReadString();
                lists[std::size_t(i)].push_back(std::move(value));
            }
        }
    // Only a file that ends here has no grid part; any other damage fails the document.
    if (!ar.AtEnd())
        m_grid->Serialize(ar);
    // Follows the grid's part, which is the last step that can throw on bad data.
    m_widths = std::move(widths);
    if (kind == 5) {
        m_maps = std::move(maps);
        m_lists = std::move(lists);
        m_fields = std::move(fields);
        // InitialUpdate then picks this kind over the document's, and SetupKind builds the grid
        // from the arrays just read.
        m_kind = 5;
    } else {
        m_storedKind = kind;
    }
}

pg::LRESULT SelListView::WindowProc(std::uint32_t msg, pg::WPARAM wParam, pg::LPARAM lParam) {
    switch (msg) {
    case res::WmSelectionRequest:
        // Rebuilds in answer to the requests that RemoveValue and NotCommand post to this view.
        // BuildFilter in turn posts the same message id to the frame, which is a different window.
        BuildFilter(lParam == kAtStart);
        return 0;
    case res::WmLanguageChanged:
        LanguageChanged(wParam != 0 ? platform::Language::Arabic : platform::Language::English);
        return 0;
    default:
        break;
    }
    return pg::View::WindowProc(msg, wParam, lParam);
}

} // namespace olbem
