// The editing side of the selection filter pane: values, columns, the copied column, dropped
// filters and the symbols of a symbol-list value.
#include <algorithm>
#include <cstdio>

#include <QContextMenuEvent>

#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/SelListView.h"

namespace olbem {
namespace pg = platform::gui;

namespace {

// Positions of two submenus inside IDR_MENU2, counted from zero; they are not command ids.
// Reordering that menu resource changes which popup each one selects.
constexpr int kFilterPopup = 5, kSelListPopup = 6;

// AddRemoveSymbols both searches for ids and inserts them in this exact form, so an id in a
// condition is recognised only when it stands there quoted the same way.
std::string QuotedId(const std::string& id) {
    return "'" + platform::DoubleQuotes(id) + "'";
}

// The ids of a text in which the grid views join them by "','".
std::vector<std::string> JoinedIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    // The test lets start equal the size, so a text ending in the separator yields a last empty id
    // and an empty text yields one empty id. For A','B the separator is found at 1, A is taken,
    // start becomes 1 + 3 = 4, and B is the rest.
    while (start <= text.size()) {
        const std::size_t at = text.find("','", start);
        ids.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            break;
        start = at + 3;
    }
    return ids;
}

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to) {
    platform::ReplaceAll(text, from, to);
}

// True means that the menu was put up, not that a command was picked. The callback gets the popup
// before it is tracked, which is where the callers set its grey and check marks.
bool ShowPopup(int index, pg::Window* owner, const QPoint& screen,
               const std::function<void(pg::HMENU)>& prepare) {
    pg::CMenu loaded;
    if (!loaded.LoadMenu(res::IDR_MENU2))
        return false;
    const pg::HMENU popup = loaded.GetSubMenu(index);
    pg::CMenu menu;
    // The popup is taken out of the loaded menu before the second menu object attaches it, so that
    // only one of the two owns it while it is tracked.
    if (!popup || !loaded.RemoveMenu(index, pg::MF_BYPOSITION) || !menu.Attach(popup))
        return false;
    prepare(popup);
    TrackGMenuPopup(&menu, 0, screen.x(), screen.y(), owner);
    return true;
}

} // namespace

// Renames a value, changes its condition, or both. False leaves map, list and grid untouched, so
// ChangeValueCommand can ask again; true is also the answer when nothing differs, and then the
// document is not marked modified.
bool SelListView::ChangeValue(int column, int record, const std::string& name,
                              const std::string& query) {
    if (column < 0 || column >= ColumnCount() || record < 0 ||
        record >= int(m_lists[std::size_t(column)].size()))
        return false;
    auto& map = m_maps[std::size_t(column)];
    auto& list = m_lists[std::size_t(column)];
    // A copy, because the list entry it comes from is overwritten below while the old name is
    // still needed to find the map entry.
    const std::string old = list[std::size_t(record)];
    const auto current = map.find(old);
    if (name == old && current != map.end() && current->second == query)
        return true;
    // Names are the keys of the column's map, so two records with one name would share a single
    // condition. Keeping the own name is allowed, which is how a change of the condition alone
    // gets through.
    if (name != old && map.count(name)) {
        Report("Name Exists");
        return false;
    }
    map.erase(old);
    map[name] = query;
    list[std::size_t(record)] = name;
    m_grid->SetCellText(record, column, name);
    MarkModified();
    return true;
}

// Asks until the user cancels or the answer is accepted. The request keeps what was typed, so
// after a refused name the next round starts from the user's own text rather than from the stored
// one.
void SelListView::ChangeValueCommand() {
    const int column = m_clickedColumn, record = m_clickedRecord;
    if (column < 0 || column >= ColumnCount() || record < 0)
        return;
    const std::string name = m_grid->GetCellText(record, column);
    if (name.empty())
        return;
    NameRequest request;
    request.caption = pg::Resources::LoadStringOr(res::IDS_Query_Name, "Query Name");
    request.nameLabel = request.caption;
    request.queryLabel = pg::Resources::LoadStringOr(res::IDS_Query, "Query");
    request.name = name;
    request.query = Condition(column, name).value_or(std::string());
    const std::string query = request.query;
    while (AskName(request)) {
        // An answer equal to the starting name and query ends the command without a call to
        // ChangeValue.
        if ((request.name == name && request.query == query) ||
            ChangeValue(column, record, request.name, request.query))
            return;
    }
}

// Takes a value out of map, list and grid together, since record r of the grid must go on matching
// entry r of the list.
void SelListView::RemoveValue(int column, int record) {
    if (column < 0 || column >= ColumnCount() || record < 0 ||
        record >= int(m_lists[std::size_t(column)].size()))
        return;
    auto& list = m_lists[std::size_t(column)];
    m_maps[std::size_t(column)].erase(list[std::size_t(record)]);
    list.erase(list.begin() + record);
    // The choice state is keyed by record number, so the choices below the removed record have to
    // move up with their values. Otherwise they would select the neighbours that slid into their
    // places.
    m_grid->ClearCell(column, record);
    m_grid->RemoveRecordChoice(column, record);
    // Rewrites the shifted names and blanks the cell left over at the end; the grid keeps its
    // record count.
    FillColumn(column);
    // A bare colon marks a column whose values carry their own full conditions. IsQueryColumn is
    // then false, so a language change does not run the former query, and Serialize writes the
    // remaining pairs instead of a query that would bring the removed value back.
    m_fields[std::size_t(column)] = ":";
    MarkModified();
    // Comes back through WindowProc, which rebuilds the filter.
    PostMessage(res::WmSelectionRequest, 0, 0);
}

// ToggleNot gives 0 for a cell that is not chosen. Such a cell adds nothing to the filter, so no
// rebuild is requested.
void SelListView::NotCommand(int column, int record) {
    if (m_grid->ToggleNot(column, record) != 0)
        PostMessage(res::WmSelectionRequest, 0, 0);
}

// Sets the header and, when the field text holds a caption in braces, the half of it for the
// current language. A query starting with a minus also replaces the column's values.
void SelListView::RenameColumn(int column, const std::string& name, const std::string& query) {
    if (column < 0 || column >= ColumnCount())
        return;
    m_grid->SetColumnText(column, name);
    std::string& field = m_fields[std::size_t(column)];
    const std::size_t open = field.find('{');
    const std::size_t close = open == std::string::npos ? open : field.find('}', open);
    if (close != std::string::npos) {
        const std::string part = field.substr(open + 1, close - open - 1);
        const std::size_t bar = part.find('|');
        // A caption without a bar serves both languages, so both halves start from it. Renaming
        // {Lists} to Mine while the language is English gives {Mine|Lists}.
        std::string english = bar == std::string::npos ? part : part.substr(0, bar);
        std::string arabic = bar == std::string::npos ? part : part.substr(bar + 1);
        (IsArabic() ? arabic : english) = name;
        field =
            field.substr(0, open) + "{" + english + "|" + arabic + "}" + field.substr(close + 1);
    }
    // The dialog offers the stored field text, which for a query column starts with a colon, so
    // leaving it alone reloads nothing. After the minus, the part up to the first colon is the
    // query and the rest is the field: -Q:sector_id loads query Q with field sector_id.
    if (query != field && !query.empty() && query[0] == '-') {
        // LoadFilterColumn adds to what the column holds, so the old values must go first.
        m_maps[std::size_t(column)].clear();
        m_lists[std::size_t(column)].clear();
        const std::string text = query.substr(1);
        const std::size_t colon = text.find(':');
        LoadFilterColumn(text.substr(0, colon), column,
                         colon == std::string::npos ? std::string() : text.substr(colon + 1));
        FillColumn(column);
    }
    MarkModified();
}

void SelListView::RenameColumnCommand() {
    const int column = m_menuColumn;
    if (column < 0 || column >= ColumnCount())
        return;
    pg::ListColumn header;
    m_grid->GetColumn(column, header);
    NameRequest request;
    request.caption = pg::Resources::LoadStringOr(res::IDS_Rename_Header, "Rename Header");
    request.nameLabel = pg::Resources::LoadStringOr(res::IDS_Header, "Header");
    request.queryLabel = pg::Resources::LoadStringOr(res::IDS_Query, "Query");
    const std::string caption = CaptionOf(m_fields[std::size_t(column)]);
    // A query column shows its caption for the current language, taken from the field text; any
    // other column falls back to the header's text.
    request.name = IsQueryColumn(column) && !caption.empty() ? caption : header.text;
    request.query = m_fields[std::size_t(column)];
    if (AskName(request))
        RenameColumn(column, request.name, request.query);
}

// The exclusive or flips this one bit and leaves the column's other flags as they are.
void SelListView::ToggleMultiSelect(int column) {
    if (column >= 0 && column < ColumnCount())
        m_grid->SetColumnFlags(column, m_grid->ColumnFlags(column) ^ SelList::kMultiSelect);
}

// Fills the shared clip with a column that no longer depends on its field text for operators.
// Flags and values are copied, the current choices are not.
void SelListView::CopyColumn(int column) {
    if (column < 0 || column >= ColumnCount())
        return;
    SelColumnClip& clip = SelColumnClip::Instance();
    clip = SelColumnClip();
    pg::ListColumn header;
    m_grid->GetColumn(column, header);
    clip.caption = header.text;
    clip.flags = m_grid->ColumnFlags(column);
    const std::string& field = m_fields[std::size_t(column)];
    // In such a column a condition is an operator character followed by a value, and the field
    // text is the name to compare. The paste target gets a bare colon as field text, so each
    // condition is written out in full here: field Price with >5 becomes Price>5, and $Name with
    // =A becomes Name='A'.
    const bool operatorColumn = !field.empty() && field[0] != ':' && field[0] != '%';
    for (const std::string& value : m_lists[std::size_t(column)]) {
        std::optional<std::string> condition = Condition(column, value);
        if (!condition)
            continue;
        if (operatorColumn && !condition->empty())
            condition = field[0] == '$'
                            ? field.substr(1) + (*condition)[0] + "'" + condition->substr(1) + "'"
                            : field + *condition;
        clip.map[value] = *condition;
        clip.values.push_back(value);
    }
    clip.fieldText = operatorColumn ? ":" : field;
}

// Opens an empty slot at the column. Whatever the last slot held is lost, so callers check CanGrow
// first. Only the view's arrays move; the choices are shifted separately by InsertColumnState.
void SelListView::ShiftColumnsRight(int column) {
    // Runs from the end down, so each slot is moved on before its left neighbour overwrites it.
    for (int i = kMaxFilterColumns - 1; i > column; --i) {
        m_maps[std::size_t(i)] = std::move(m_maps[std::size_t(i - 1)]);
        m_lists[std::size_t(i)] = std::move(m_lists[std::size_t(i - 1)]);
        m_fields[std::size_t(i)] = std::move(m_fields[std::size_t(i - 1)]);
    }
    m_maps[std::size_t(column)].clear();
    m_lists[std::size_t(column)].clear();
    m_fields[std::size_t(column)].clear();
}

// A column equal to the column count appends. The pasted column arrives without choices and so
// adds no term, which is why the filter is not rebuilt.
bool SelListView::PasteColumn(int column) {
    // A full grid has no room: growing it would drop its last column's values.
    if (!CanGrow() || column < 0 || column > ColumnCount())
        return false;
    const SelColumnClip& clip = SelColumnClip::Instance();
    AddGridColumn(column, clip.caption, ColumnWidth(column));
    m_grid->SetColumnsPerRecord(ColumnCount() + 1);
    ShiftColumnsRight(column);
    m_fields[std::size_t(column)] = clip.fieldText;
    m_grid->InsertColumnState(column, clip.flags);
    for (const std::string& value : clip.values)
        if (const auto it = clip.map.find(value); it != clip.map.end()) {
            m_lists[std::size_t(column)].push_back(value);
            m_maps[std::size_t(column)][value] = it->second;
        }
    FillColumn(column);
    // With the new column in front, the former first column has index 1, and its cell texts are
    // written again from its list.
    if (column == 0)
        FillColumn(1);
    MarkModified();
    return true;
}

// Inserts a ready-made query column; an unknown command returns before anything has been changed.
bool SelListView::InsertPresetColumn(int column, std::uint32_t command) {
    if (!CanGrow() || column < 0 || column > ColumnCount())
        return false;
    std::string caption, query, field;
    switch (command) {
    case res::ID_INSERT_MARKET:
        caption = IsArabic() ? "السوق" : "Market";
        query = kMarketQuery;
        field = "groupid";
        break;
    case res::ID_INSERT_CURRENCY:
        caption = IsArabic() ? "العمله" : "Currency";
        query = kCurrencyQuery;
        field = "Cur_Code";
        break;
    case res::ID_INSERTFILTER_SECTOR:
        caption = IsArabic() ? "القطاع" : "Sector";
        query = kSectorQuery;
        field = "sector_id";
        break;
    // The field stays empty here, which makes LoadFilterColumn store list references of the form
    // @[code] instead of comparisons.
    case res::ID_INSERTFILTER_LISTS:
        caption = "Lists";
        query = kListsQuery;
        break;
    default:
        return false;
    }
    AddGridColumn(column, caption, 100);
    m_grid->SetColumnsPerRecord(ColumnCount() + 1);
    ShiftColumnsRight(column);
    m_grid->InsertColumnState(column, 0);
    // Runs after the shift, because it fills the slot in place and would otherwise mix its values
    // into the column standing there.
    LoadFilterColumn(query, column, field);
    FillColumn(column);
    if (column == 0)
        FillColumn(1);
    MarkModified();
    return true;
}

// The first column cannot be removed, so at least one always remains.
bool SelListView::RemoveColumn(int column) {
    const int count = ColumnCount();
    if (column <= 0 || count < 2 || column >= count)
        return false;
    for (int i = column; i + 1 < kMaxFilterColumns; ++i) {
        m_maps[std::size_t(i)] = std::move(m_maps[std::size_t(i + 1)]);
        m_lists[std::size_t(i)] = std::move(m_lists[std::size_t(i + 1)]);
        m_fields[std::size_t(i)] = std::move(m_fields[std::size_t(i + 1)]);
    }
    m_maps.back().clear();
    m_lists.back().clear();
    m_fields.back().clear();
    m_grid->DeleteColumn(column);
    m_grid->RemoveColumnState(column);
    m_grid->SetColumnsPerRecord(count - 1);
    // Choices of the removed column may have been part of the filter, so it is rebuilt at once.
    BuildFilter();
    return true;
}

// True with record and column -1 means that nothing is chosen, so callers must test the column as
// well. False means several choices or a column without full conditions; the output arguments may
// then be partly set and are not to be used.
bool SelListView::FindSingleQueryCell(std::string& condition, int& record, int& column) const {
    int found = 0;
    for (int c = 0; c < ColumnCount(); ++c) {
        std::vector<int> choices;
        const int n = m_grid->CollectChoices(c, choices);
        if (n > 1)
            return false;
        if (n == 1) {
            if (++found > 1)
                return false;
            // Choices are coded as record + 1, negative when negated: -3 stands for record 2.
            record = std::abs(choices[0]) - 1;
            column = c;
        }
    }
    if (found == 0) {
        record = column = -1;
        return true;
    }
    if (m_fields[std::size_t(column)].empty() || m_fields[std::size_t(column)][0] != ':')
        return false;
    condition = Condition(column, m_grid->GetCellText(record, column)).value_or(std::string());
    return true;
}

// Edits the id list inside the one chosen condition, which must begin exactly with kHead. To add,
// ids arrive joined by ','; to remove, they arrive separated by commas, with or without quotes.
bool SelListView::AddRemoveSymbols(const std::string& symbols, bool add) {
    static const std::string kHead = "SymbolID In ('";
    std::string condition;
    int record = -1, column = -1;
    if (!FindSingleQueryCell(condition, record, column) || column < 0 ||
        condition.compare(0, kHead.size(), kHead) != 0)
        return false;
    if (add) {
        std::string collected;
        if (!symbols.empty())
            for (const std::string& id : JoinedIds(symbols)) {
                const std::string quoted = QuotedId(id);
                // An id already in the condition or already collected is passed over. Adding A','B
                // to SymbolID In ('A') collects only ,'B' and gives SymbolID In ('A','B').
                if (condition.find(quoted) == std::string::npos &&
                    collected.find("," + quoted) == std::string::npos)
                    collected += "," + quoted;
            }
        const std::size_t close = condition.rfind(')');
        if (!collected.empty() && close != std::string::npos)
            condition.replace(close, 1, collected + ")");
    } else {
        for (std::string piece : platform::SplitKeepingEmpty(symbols, ',')) {
            if (piece.size() >= 2 && piece.front() == '\'' && piece.back() == '\'')
                piece = piece.substr(1, piece.size() - 2);
            if (piece.empty())
                continue;
            const std::string quoted = QuotedId(piece);
            for (std::size_t at; (at = condition.find(quoted)) != std::string::npos;)
                condition.erase(at, quoted.size());
        }
        // Erasing an id leaves its comma behind. Taking B out of ('A','B') leaves ('A',), which
        // the second replacement turns into ('A').
        ReplaceEvery(condition, ",,", ",");
        ReplaceEvery(condition, ",)", ")");
        ReplaceEvery(condition, "(,", "(");
        if (condition.find("()") != std::string::npos)
            condition = "SymbolID = '0'"; // matches no symbol
    }
    const std::string value = m_grid->GetCellText(record, column);
    m_maps[std::size_t(column)][value] = condition;
    MarkModified();
    BuildFilter();
    return true;
}

// The point is in view coordinates and is mapped to the grid's viewport first. Callers take a
// negative result as outside the columns.
int SelListView::ColumnUnder(const QPoint& point) const {
    return m_grid->ColumnAtX(m_grid->viewport()->mapFrom(this, point).x());
}

namespace {
// The payload is a table name, a colon and a filter. The search starts at 1, so the table name has
// at least one character, and an empty text is refused.
std::optional<std::string> FilterPayload(const pg::DataObject& data) {
    const auto text = data.GetData(pg::RegisterClipboardFormat(kFilterStrFormat));
    if (!text || text->find(':', 1) == std::string::npos)
        return std::nullopt;
    return text;
}
} // namespace

// Accepts a drop only in kind 5 and only for a table that the frame answers with 1. Beyond the
// columns a new one must fit; over a column, it must be one that holds full conditions.
int SelListView::FilterDragEffect(const pg::DataObject& data, const QPoint& point) const {
    if (m_kind != 5)
        return pg::DROPEFFECT_NONE;
    const auto text = FilterPayload(data);
    if (!text)
        return pg::DROPEFFECT_NONE;
    std::string table = text->substr(0, text->find(':', 1));
    pg::Window* frame = FrameWindow();
    // Sent, not posted: the frame gets the address of a local string, which is valid only during
    // the call.
    if (!frame || frame->SendMessage(res::WmSelectionRequest, 5, pg::LPARAM(&table)) != 1)
        return pg::DROPEFFECT_NONE;
    const int column = ColumnUnder(point);
    if (column < 0)
        return CanGrow() ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
    return m_fields[std::size_t(column)] == ":" ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE;
}

// Repeats the drag check, so the payload is known to be present when it is dereferenced below.
bool SelListView::DropFilter(const pg::DataObject& data, const QPoint& point) {
    if (FilterDragEffect(data, point) == pg::DROPEFFECT_NONE)
        return false;
    const std::string text = *FilterPayload(data);
    const std::string filter = text.substr(text.find(':', 1) + 1);
    int column = ColumnUnder(point);
    if (column < 0) {
        column = ColumnCount();
        char caption[32];
        std::snprintf(caption, sizeof caption, "Query %d", column);
        AddGridColumn(column, caption, 100);
        m_fields[std::size_t(column)] = ":";
        m_grid->SetColumnsPerRecord(column + 1);
    }
    auto& list = m_lists[std::size_t(column)];
    char name[32];
    std::snprintf(name, sizeof name, "NewQuery%02d", int(list.size()));
    // The grid gets another record only when this column has filled all existing ones; otherwise
    // the name goes into an empty cell of an existing record.
    if (int(list.size()) >= m_grid->RecordCount())
        m_grid->InsertRecord(m_grid->RecordCount(), column == 0 ? name : "");
    m_grid->SetCellText(int(list.size()), column, name);
    m_maps[std::size_t(column)][name] = filter;
    list.push_back(name);
    MarkModified();
    return true;
}

bool SelListView::ShowCellMenu(const QPoint& gridPoint, const QPoint& screen) {
    const SelList::Cell cell = m_grid->CellAt(gridPoint);
    if (cell.record < 0 || cell.column < 0)
        return false;
    // The menu's commands act on the remembered cell, so it must be set before the popup runs.
    SetClickedCell(cell.column, cell.record);
    const int state = m_grid->CellState(cell.column, cell.record);
    return ShowPopup(kFilterPopup, this, screen, [state](pg::HMENU popup) {
        // Only a chosen cell can be negated, so the command is grey for state 0 and checked for a
        // negated cell.
        pg::EnableMenuItem(popup, res::ID_FILTER_NOT,
                           pg::MF_BYCOMMAND | (state == 0 ? pg::MF_GRAYED : pg::MF_ENABLED));
        pg::CheckMenuItem(popup, res::ID_FILTER_NOT,
                          pg::MF_BYCOMMAND | (state < 0 ? pg::MF_CHECKED : 0u));
    });
}

void SelListView::ShowHeaderMenu(int column, const QPoint& screen) {
    // The header commands read this column when they run, so it is set before the menu appears.
    m_menuColumn = column;
    const bool multi = m_grid->ColumnFlags(column) & SelList::kMultiSelect;
    const bool grow = CanGrow();
    ShowPopup(kSelListPopup, this, screen, [multi, grow](pg::HMENU popup) {
        pg::CheckMenuItem(popup, res::ID_SELLIST_MULTISELECT,
                          pg::MF_BYCOMMAND | (multi ? pg::MF_CHECKED : 0u));
        for (std::uint32_t id :
             {res::ID_SELLIST_PASTE, res::ID_INSERT_MARKET, res::ID_INSERT_CURRENCY,
              res::ID_INSERTFILTER_SECTOR, res::ID_INSERTFILTER_LISTS})
            pg::EnableMenuItem(popup, id,
                               pg::MF_BYCOMMAND | (grow ? pg::MF_ENABLED : pg::MF_GRAYED));
    });
}

void SelListView::contextMenuEvent(QContextMenuEvent* e) {
    ShowCellMenu(m_grid->viewport()->mapFromGlobal(e->globalPos()), e->globalPos());
    e->accept();
}

} // namespace olbem
