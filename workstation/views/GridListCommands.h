#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridQuery.h"

// What a grid view opens and sends from its symbol lists: the list items of its popups,
// the filters of a view restricted to a list, the order views' definitions, the "Pass:"
// lines of the allow and stop commands, and the caption of a view.
namespace platform::gui {
class CmdTarget;
}

namespace olbem {

class GridView;
class Sink;

inline constexpr const char* kNoCaption = "_NoCaption_";

// The symbol lists of the list popups, by position: the command of a list is the popup's
// first command plus its position, so a list ID of any size never lands in the next range.
class ListMenuItems {
public:
    static constexpr int kMaxItems = 100;
    // Keeps the first kMaxItems lists.
    void Fill(std::vector<SymbolLists::List> lists);
    const std::vector<SymbolLists::List>& Lists() const { return m_lists; }
    static std::uint32_t CommandAt(std::uint32_t first, int position) {
        return first + std::uint32_t(position);
    }
    // The list ID behind a command of the popup starting at `first`; none outside the items.
    std::optional<int> ListIdOf(std::uint32_t first, std::uint32_t command) const;

private:
    std::vector<SymbolLists::List> m_lists;
};

// One line per stream, in the order 1, 8, 9; stream 1 is left out while the market-by-price
// stream (pass flags bit 1) is on. `target` is "*" or a list's "@<id>".
std::vector<std::string> PassLines(bool allow, const std::string& target, int passFlags);
std::string ListTarget(int listId);

// "SymbolID in ('A','B')"; members the filter dialect cannot quote are left out.
std::string ListCondition(const std::vector<std::string>& members);
// The source filter " And " the condition, or the condition alone.
std::string JoinWithAnd(const std::string& filter, const std::string& condition);

// The order views of a symbol (side 1 sell, 0 buy).
std::string OrdersFilter(const std::string& symbol, int side);
std::string OrdersOrder(int side);
ColumnList OrdersColumns(int side, std::uint32_t defaultColour0, std::uint32_t defaultColour1);
std::string OrdersCaption(int side, const std::string& english, const std::string& arabic);

// The document title a caption gives in the interface's language; none for an empty caption
// or kNoCaption. A caption without '|' (or with it first) is the title in both languages.
std::optional<std::string> CaptionTitle(const std::string& caption,
                                        platform::Language interfaceLanguage);

// The grid views' openers, which the application provides; the list and duplicate commands
// of every grid view reach it.
class GridOpenerPort {
public:
    virtual ~GridOpenerPort() = default;
    virtual GridView* OpenListView(GridView& source, int listId) = 0;
    virtual GridView* DuplicateAll(GridView& source) = 0;
    virtual GridView* DuplicateEmpty(GridView& source) = 0;
    // Allow or stop, for "*" or a list.
    virtual void SendPass(bool allow, const std::string& target) = 0;
    // The symbol's views; from a view in the view's language. Their orders are
    // asked for by RequestAllOrders (GridActions.h).
    virtual GridView* OpenOrdersView(GridView& source, const std::string& symbol, int side) = 0;
    virtual GridView* OpenFullQuoteView(const std::string& symbol, platform::Language language) = 0;
    virtual GridView* OpenHistoryView(const std::string& symbol, platform::Language language) = 0;
    virtual GridView* OpenTradesView(const std::string& symbol, platform::Language language) = 0;
    // The symbol's chart of the time unit and count; false when none opened.
    virtual bool OpenChart(const std::string& symbol, int unit, int count) {
        (void)symbol, (void)unit, (void)count;
        return false;
    }
    // The selection document of the data folder (an open one is reused) whose frame then hears
    // the symbol as an opener's; its first grid view, or null.
    virtual GridView* OpenSelection(const std::string& fileName, const std::string& symbol) {
        (void)fileName, (void)symbol;
        return nullptr;
    }
    static void Set(GridOpenerPort* port);
    static GridOpenerPort* Get();
};

// A grid view's side of them: the list, pass and duplicate commands it registers, the list
// items of its popups, and its pending history request.
class GridListCommands {
public:
    // What the commands need of their view: the target they are registered on, and the view
    // itself, only handed to the application's openers.
    struct Host {
        platform::gui::CmdTarget& target;
        GridView* self = nullptr;
    };

    explicit GridListCommands(Host host) : m_host(host) {}

    void Register();
    ListMenuItems& Items() { return m_listItems; }
    // A new request deletes the old.
    void SetHistoryRequest(Sink* request);
    Sink* HistoryRequest() const;

private:
    Host m_host;
    Sink* m_historyRequest = nullptr; // a registered request; see HistoryRequest
    long m_historyRequestId = 0;
    ListMenuItems m_listItems;
};

} // namespace olbem
