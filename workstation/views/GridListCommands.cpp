/*
 * Makes the filters, columns and captions for list and order views, and connects a view's list
 * commands to the opener port. The handlers that Register installs turn a command id into a list
 * id through m_listItems and pass it to the port, which is fetched at each command: it may be set
 * or replaced after Register, and without one the command does nothing. The view's history request
 * is kept here as well, with its id, because others may delete it first.
 */
#include "workstation/views/GridListCommands.h"

#include "platform/core/Text.h"
#include "platform/gui/CmdTarget.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/SymbolFilters.h"

namespace olbem {

namespace {
// The port is not owned: whoever sets it must keep it alive until another port or null is set.
GridOpenerPort*& ThePort() {
    static GridOpenerPort* port = nullptr;
    return port;
}
} // namespace

// Lists beyond kMaxItems are dropped, since Register reserves just that many command ids.
void ListMenuItems::Fill(std::vector<SymbolLists::List> lists) {
    if (lists.size() > std::size_t(kMaxItems))
        lists.resize(kMaxItems);
    m_lists = std::move(lists);
}

// The first test also keeps the unsigned subtraction from wrapping. With three lists, `first` + 2
// gives the third list's id and `first` + 3 gives nullopt.
std::optional<int> ListMenuItems::ListIdOf(std::uint32_t first, std::uint32_t command) const {
    if (command < first || command - first >= m_lists.size())
        return std::nullopt;
    return m_lists[command - first].id;
}

// Allowing "@5" with passFlags 0 gives "Pass:1 +@5", "Pass:8 +@5" and "Pass:9 +@5"; bit 2 in
// passFlags leaves out the line for stream 1.
std::vector<std::string> PassLines(bool allow, const std::string& target, int passFlags) {
    std::vector<std::string> lines;
    const std::string sign = allow ? " +" : " -";
    for (int stream : {1, 8, 9})
        if (stream != 1 || (passFlags & 2) == 0)
            lines.push_back("Pass:" + std::to_string(stream) + sign + target);
    return lines;
}

std::string ListTarget(int listId) {
    return "@" + std::to_string(listId);
}

// Members go between quotes without escaping, so those that fail IsFilterSafeSymbol are left out.
// Members 1010 and 2020 give "SymbolID in ('1010','2020')".
std::string ListCondition(const std::vector<std::string>& members) {
    std::string list;
    for (const std::string& m : members) {
        if (!IsFilterSafeSymbol(m))
            continue;
        if (!list.empty())
            list += ',';
        list += "'" + m + "'";
    }
    return "SymbolID in (" + list + ")";
}

// An empty filter must not leave a leading " And ", so the condition then stands alone.
std::string JoinWithAnd(const std::string& filter, const std::string& condition) {
    return filter.empty() ? condition : filter + " And " + condition;
}

// Side 1 selects sell orders, stored as OrderType 0; any other side selects buy orders, type 1.
std::string OrdersFilter(const std::string& symbol, int side) {
    return "SymbolID = '" + symbol + "' And OrderType = " + (side == 1 ? "0" : "1") +
           " And Deleted = 0";
}

// The best price comes first on either side: the lowest for sells, the highest for buys. Equal
// prices put the larger volume first.
std::string OrdersOrder(int side) {
    return side == 1 ? "Price, Volume Desc" : "Price Desc, Volume Desc";
}

ColumnList OrdersColumns(int side, std::uint32_t defaultColour0, std::uint32_t defaultColour1) {
    struct Spec {
        const char* label;
        const char* field;
        int type;
        const char* format;
        std::uint32_t sell, buy;
    };
    // The first two columns take the caller's default colours on both sides; Volume and Price have
    // a colour for each side. Row order matters: it sets the column ids from 0 up, and the row
    // with id 0 is the left-aligned one.
    const Spec specs[] = {
        {"Order Number|\xD8\xB1\xD9\x82\xD9\x85 \xD8\xA7\xD9\x84\xD8\xA7\xD9\x85\xD8\xB1",
         "OrderNumber", ColumnDef::Double, "12ld", defaultColour0, defaultColour0},
        {"Time|\xD8\xA7\xD9\x84\xD9\x88\xD9\x82\xD8\xAA", "Time", ColumnDef::Text, "s",
         defaultColour1, defaultColour1},
        {"Volume|\xD8\xA7\xD9\x84\xD9\x83\xD9\x85\xD9\x8A\xD9\x87", "Volume", ColumnDef::Double,
         "12ld", 0xFEDE8B, 0xB6FD97},
        {"Price|\xD8\xA7\xD9\x84\xD8\xB3\xD8\xB9\xD8\xB1", "Price", ColumnDef::Double, "0.2f",
         0xFEFFD7, 0xE4FEE0},
    };
    ColumnList columns;
    int id = 0;
    for (const Spec& s : specs) {
        auto def = std::make_unique<ColumnDef>(id, s.label, s.field);
        def->m_width = 96;
        def->m_textColor = 0;
        def->m_type = s.type;
        def->m_format = s.format;
        def->m_backColor = side == 1 ? s.sell : s.buy;
        def->m_alignment = id == 0 ? 1 : 3; // left, then right
        columns.push_back(std::move(def));
        ++id;
    }
    return columns;
}

// Joins the two languages with '|', the form that CaptionTitle splits again.
std::string OrdersCaption(int side, const std::string& english, const std::string& arabic) {
    return std::string("All ") + (side == 1 ? "Sell Orders of " : "Buy Orders of ") + english +
           "|" + "\xD8\xAC\xD9\x85\xD9\x8A\xD8\xB9 " +
           (side == 1 ? "\xD8\xB9\xD8\xB1\xD9\x88\xD8\xB6 "
                      : "\xD8\xB7\xD9\x84\xD8\xA8\xD8\xA7\xD8\xAA ") +
           arabic;
}

std::optional<std::string> CaptionTitle(const std::string& caption,
                                        platform::Language interfaceLanguage) {
    // nullopt tells the caller that the caption supplies no title, which differs from an empty
    // title.
    if (caption.empty() || caption == kNoCaption)
        return std::nullopt;
    const std::size_t bar = caption.find('|');
    if (bar == std::string::npos || bar == 0)
        return caption;
    // A caption with one language's half only is the title in both.
    const std::string english = caption.substr(0, bar), arabic = caption.substr(bar + 1);
    // "Gold|" has an empty second half, so Gold is the title in Arabic too.
    return platform::IsArabic(interfaceLanguage) && !arabic.empty() ? arabic : english;
}

void GridOpenerPort::Set(GridOpenerPort* port) {
    ThePort() = port;
}

GridOpenerPort* GridOpenerPort::Get() {
    return ThePort();
}

// --- the view's side ---

void GridListCommands::SetHistoryRequest(Sink* request) {
    // The request is owned here: the old one is deleted if it still exists, and null just drops
    // it. The request already held must not be passed again, as it would be deleted before being
    // stored.
    if (Sink* old = HistoryRequest())
        delete old;
    m_historyRequest = request;
    // The id is copied now because HistoryRequest needs it when the object itself may be gone.
    m_historyRequestId = request ? request->GetId() : 0;
}

// The stored pointer is compared but not dereferenced: it counts as live only while FindSink
// returns that same object for the id.
Sink* GridListCommands::HistoryRequest() const {
    // The end of the run may have deleted every request already.
    return m_historyRequest && FindSink(m_historyRequestId) == m_historyRequest ? m_historyRequest
                                                                                : nullptr;
}

// The handlers capture `this`, so this object must outlive the commands on the target.
void GridListCommands::Register() {
    platform::gui::CmdTarget& target = m_host.target;
    auto port = [] { return GridOpenerPort::Get(); };
    // The range includes its last id, hence the - 1. An id with no list behind it is ignored.
    target.AddCommandRange(
        res::CmdFromListFirst, res::CmdFromListFirst + ListMenuItems::kMaxItems - 1,
        [this, port](std::uint32_t id) {
            if (auto list = m_listItems.ListIdOf(res::CmdFromListFirst, id); list && port())
                port()->OpenListView(*m_host.self, *list);
        });
    // One pass registers the allow commands, the other the stop commands. The loop's values are
    // captured by copy because the handlers run long after the loop has ended.
    for (bool allow : {true, false}) {
        const std::uint32_t first = allow ? res::CmdAllowListFirst : res::CmdStopListFirst;
        target.AddCommandRange(first, first + ListMenuItems::kMaxItems - 1,
                               [this, port, allow, first](std::uint32_t id) {
                                   if (auto list = m_listItems.ListIdOf(first, id); list && port())
                                       port()->SendPass(allow, ListTarget(*list));
                               });
        // "*" takes the place of a list target such as "@5" and stands for everything.
        target.AddCommand(allow ? res::ID_ALLOW_ALL : res::ID_STOP_ALL, [port, allow] {
            if (port())
                port()->SendPass(allow, "*");
        });
    }
    target.AddCommand(res::ID_MAIN_DUPLICATE_COPYALL, [this, port] {
        if (port())
            port()->DuplicateAll(*m_host.self);
    });
    target.AddCommand(res::ID_MAIN_DUPLICATE_EMPTY, [this, port] {
        if (port())
            port()->DuplicateEmpty(*m_host.self);
    });
}

} // namespace olbem
