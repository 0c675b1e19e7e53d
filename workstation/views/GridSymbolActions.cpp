/*
 * Turns commands, keys and window messages on a grid into actions on the symbol of its selected
 * row: opening other windows, asking the server for orders, trades and history, and sending pass
 * commands. Register binds the commands, and DoAction maps key numbers to them or calls an opener
 * directly. Several of the new windows become followers when Shift is held; a later selection goes
 * out through OnSymbolSelected, and FollowSymbol rewrites a following view's filter and queries
 * again. The handlers share one services pointer, which may be null, and one set of symbols whose
 * orders were already requested.
 */
#include "workstation/views/GridSymbolActions.h"

#include <algorithm>
#include <set>

#include <QCoreApplication>

#include <QGuiApplication>
#include <QMdiSubWindow>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/MessageBox.h"
#include "recordsets/queries/ARset.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/GridSheetDialog.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/TCond.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

// Returned by reference so that SetGridActionServices can replace the pointer; it starts null and
// is not deleted here.
GridActionServices*& TheServices() {
    static GridActionServices* services = nullptr;
    return services;
}

// Symbols whose order request has gone out, sorted and without duplicates. The set is allocated
// and not deleted, so it outlives the destruction of other statics at exit.
std::set<std::string>& OrderWatch() {
    static auto* watch = new std::set<std::string>;
    return *watch;
}

// 0 means the line was not sent, which is also the answer while no services are installed.
int Send(const std::string& line) {
    GridActionServices* s = TheServices();
    return s ? s->SendToServer(line) : 0;
}

// Asks the window system for the keys held now, rather than the state at the last event Qt
// delivered.
bool ShiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The first field of the first row of an in-memory query; empty when none.
std::vector<std::string> FirstColumn(const std::string& sql) {
    std::vector<std::string> values;
    kelmora::ARset rs;
    if (!rs.Open(sql.c_str()))
        return values;
    // Takes field 0 of each row. A row whose field cannot be read is skipped, so the result can be
    // shorter than the row count.
    for (int row = 0; row < rs.GetCount(); ++row) {
        std::string v;
        if (rs.GetFieldValue(row, 0, v))
            values.push_back(v);
    }
    return values;
}

} // namespace

GridActionServices* GetGridActionServices() {
    return TheServices();
}

void SetGridActionServices(GridActionServices* services) {
    TheServices() = services;
}

// Returns 1 only when a request went out now. An empty symbol, one already watched and a failed
// send all give 0, so 0 does not mean that the orders are missing.
int RequestAllOrders(const std::string& symbol) {
    if (symbol.empty() || OrderWatch().count(symbol) != 0)
        return 0;
    if (Send(AllOrdersRequest(symbol)) == 0)
        return 0; // not sent: asked again next time
    // Recorded only after the send succeeds, since a recorded symbol is not requested again until
    // ResetOrderWatch. WatchOrders then gets the whole set, not just the new symbol.
    OrderWatch().insert(symbol);
    if (GridActionServices* s = TheServices())
        s->WatchOrders(std::vector<std::string>(OrderWatch().begin(), OrderWatch().end()));
    return 1;
}

// Clears only the local set; WatchOrders is not called here, and the next RequestAllOrders for a
// symbol sends again.
void ResetOrderWatch() {
    OrderWatch().clear();
}

GridWindowServices& GetGridWindowServices() {
    static GridWindowServices services;
    return services;
}

// The handlers keep this object's address or a reference to m_host, so the object must stay in
// place for as long as the target can run them. Host callbacks such as list() are called when a
// command runs, so the handlers see the values of that moment.
void GridSymbolActions::Register() {
    Host& h = m_host;
    h.target.AddCommand(res::ID_MAIN_NEWS, [this] { OpenNewsPage(); });
    h.target.AddCommand(res::ID_MAIN_HISTORY, [this] { OnHistory(ShiftHeld()); });
    h.target.AddCommand(res::ID_MAIN_TRADES, [this] { OnSymbolTrades(); });
    h.target.AddCommand(res::ID_ALLOW_SELECTED, [this] { OnPassSelected(true); });
    h.target.AddCommand(res::ID_STOP_SELECTED, [this] { OnPassSelected(false); });
    h.target.AddCommand(res::ID_COND_EXCELLINK, [&h] { h.sheetLink().Open(); });
    h.target.AddCommand(res::ID_MAIN_DUPLICATE_SECTOR, [this] { OnDuplicateSector(); });
    h.target.AddCommand(res::ID_MAIN_SETBG, [this] { OnWallpaper(); });
    // Offered to administrators; its dialog comes from outside the views.
    h.target.AddCommand(res::ID_MAIN_UPLOAD, [&h] {
        if (auto& make = GetGridWindowServices().upload)
            if (platform::gui::Window* w = make(*h.self))
                w->show();
    });
    h.target.AddUpdate(res::ID_MAIN_UPLOAD, [](platform::gui::CmdUI& ui) {
        ui.Enable(bool(GetGridWindowServices().upload));
    });
    // The symbol's other windows, from the first selected row.
    auto symbol = [&h](bool fallback) {
        // The row is looked up at each call. No selection gives an empty string, which the callers
        // take as nothing to open; fallback is passed on to symbolOfRow.
        const int row = h.firstSelectedRow();
        return row < 0 ? std::string() : h.symbolOfRow(row, fallback);
    };
    struct Chart {
        std::uint32_t id;
        int unit, count;
    };
    // Each entry holds the unit and count handed to OpenChart: the 10MIN command passes 3 and 10,
    // the 1HOUR command 4 and 1.
    static constexpr Chart kCharts[] = {
        {res::ID_MAIN_GRAPHS_1MIN, 3, 1},  {res::ID_MAIN_GRAPHS_2MIN, 3, 2},
        {res::ID_MAIN_GRAPHS_5MIN, 3, 5},  {res::ID_MAIN_GRAPHS_10MIN, 3, 10},
        {res::ID_MAIN_GRAPHS_1HOUR, 4, 1}, {res::ID_MAIN_GRAPHS_DAILY, 5, 1}};
    for (const Chart& c : kCharts)
        h.target.AddCommand(c.id, [this, symbol, c] {
            // Tested apart from the empty symbol, so that a missing selection stays silent while a
            // selected row without a symbol can be reported. Only the daily chart, the one entry
            // with unit 5, does report it.
            if (m_host.firstSelectedRow() < 0)
                return;
            const std::string s = symbol(true);
            if (s.empty()) {
                if (c.unit == 5)
                    ReportUndefinedSymbol();
                return;
            }
            if (GridOpenerPort* port = GridOpenerPort::Get())
                port->OpenChart(s, c.unit, c.count);
        });
    const std::pair<std::uint32_t, const char*> selections[] = {
        {res::ID_MAIN_POSITIONLIST, "orders5-sum.sel"},
        {res::ID_MAIN_POSITIONLIST_ALL, "allorders-sum.sel"},
        {res::ID_MAIN_ORDERS_BEST10, "orders10-sum.sel"}};
    // The captured file points at a string literal, so the copied pointer stays valid after the
    // local array is gone.
    for (const auto& [id, file] : selections)
        h.target.AddCommand(id, [this, symbol, file = file] {
            const std::string s = symbol(false);
            GridOpenerPort* port = GridOpenerPort::Get();
            if (s.empty() || !port)
                return;
            // A null view means there is nothing to link; Shift is read after the opening, not
            // before it.
            if (GridView* view = port->OpenSelection(file, s); view && ShiftHeld())
                m_host.links.LinkFollower(*view);
        });
    for (const auto& [id, side] :
         {std::pair{res::ID_MAIN_ORDERS_ALL_SELL, 0}, std::pair{res::ID_MAIN_ORDERS_ALL_BUY, 1}})
        h.target.AddCommand(id, [this, symbol, side = side] {
            const std::string s = symbol(false);
            GridOpenerPort* port = GridOpenerPort::Get();
            if (s.empty() || !port)
                return;
            // Sent before the view opens. A symbol already requested is not sent again, and the
            // view opens even when the request fails.
            RequestAllOrders(s);
            if (GridView* view = port->OpenOrdersView(*m_host.self, s, side); view && ShiftHeld())
                m_host.links.LinkFollower(*view);
        });
    h.target.AddCommand(res::ID_MAIN_ALLVIEW, [this, symbol] {
        const std::string s = symbol(false);
        GridOpenerPort* port = GridOpenerPort::Get();
        if (s.empty() || !port)
            return;
        if (GridView* view = port->OpenFullQuoteView(s, m_host.language()); view && ShiftHeld())
            m_host.links.LinkFollower(*view);
    });
    h.target.AddCommand(res::ID_MAIN_TRADESBYPRICE, [this, symbol] {
        const std::string s = symbol(false);
        GridOpenerPort* port = GridOpenerPort::Get();
        GridActionServices* services = TheServices();
        // Only while the frame receives all trades or the market by price.
        if (s.empty() || !port || !services || (services->PassFlags() & 3) == 0)
            return;
        if (GridView* view = port->OpenTradesView(s, m_host.language()); view && ShiftHeld())
            m_host.links.LinkFollower(*view);
    });
    h.target.AddUpdate(res::ID_MAIN_TRADESBYPRICE, [](platform::gui::CmdUI& ui) {
        GridActionServices* services = TheServices();
        // The same test as in the command: flag 1 or flag 2 is enough, so 1, 2 and 3 enable the
        // item and 4 alone does not.
        ui.Enable(services && (services->PassFlags() & 3) != 0);
    });
    h.target.AddCommand(res::ID_COND_CONDITION, [&h] { ShowInformation(*h.self); });
    h.target.AddCommand(res::ID_LIST_FONT_FIXEDHEADER, [&h] {
        h.list().SetHeaderOwnFont(!h.list().IsHeaderOwnFont());
        h.markModified();
    });
    h.target.AddUpdate(res::ID_LIST_FONT_FIXEDHEADER,
                       [&h](platform::gui::CmdUI& ui) { ui.SetCheck(h.list().IsHeaderOwnFont()); });
    // The menus' alarm items (off the chart commands' numbers).
    h.target.AddCommand(res::ID_COND_ALARM, [&h] { h.alarm.Switch(); });
    h.target.AddCommand(res::ID_COND_RESETALARM, [&h] { h.alarm.SetSounding(false); });
}

std::optional<platform::gui::LRESULT> GridSymbolActions::OnMessage(std::uint32_t msg,
                                                                   platform::gui::WPARAM wParam,
                                                                   platform::gui::LPARAM lParam) {
    if (std::optional<platform::gui::LRESULT> taken = m_host.links.OnMessage(msg, wParam, lParam))
        return taken;
    switch (msg) {
    case res::MsgSymbolSelected:
        // lParam carries the address of the sender's std::string; the callback gets it by
        // reference and can write an answer into it.
        if (lParam == 0)
            return 0;
        return m_host.followSymbol(static_cast<int>(wParam),
                                   *reinterpret_cast<std::string*>(lParam));
    case res::WmDeleteSymbols:
        m_host.drops.DeleteDraggedSymbols();
        return 0;
    case res::WmReattachView:
        m_host.reattachView();
        return 0;
    case res::WmManage:
        m_host.menus.OnManage();
        return 0;
    case platform::gui::WM_INITMENUPOPUP:
        m_host.menus.FillContextMenu(static_cast<platform::gui::HMENU>(wParam));
        return std::nullopt; // the update handlers still run
    default:
        return std::nullopt;
    }
}

void GridSymbolActions::OnSymbolSelected(int row) {
    std::string symbol = m_host.symbolOfRow(row, false);
    // The frame gets the address of this local string, so a receiver must not keep it past the
    // call. The followers are told whether or not the view tells its frame.
    if (m_host.core.Definition().viewFlags & kViewTellsFrame)
        if (platform::gui::MDIChildWnd* frame = m_host.frame())
            frame->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                               reinterpret_cast<platform::gui::LPARAM>(&symbol));
    m_host.links.TellFollowers(symbol);
}

int GridSymbolActions::FollowSymbol(int code, std::string& symbol) {
    ViewDefinition& def = m_host.core.Definition();
    // The question is answered with the selected row's symbol, written through the symbol
    // parameter. With no selected row, control goes on to the following rules below.
    if ((def.viewFlags & kViewTellsFrame) && code == kQuestionCode) {
        if (const int row = m_host.firstSelectedRow(); row >= 0) {
            symbol = m_host.symbolOfRow(row, false);
            return kQuestionCode;
        }
    }
    if (def.symbolMode == 0 || m_host.links.Masters().empty() || symbol == def.followedSymbol)
        return 0;
    // A symbol the filter cannot quote changes nothing.
    const std::optional<std::string> filter = FollowSymbolFilter(def.filter, symbol);
    if (!filter)
        return 0;
    // Copied before the field is overwritten, since the caption below is searched for the old
    // symbol's name.
    const std::string old = def.followedSymbol;
    def.followedSymbol = symbol;
    if (platform::EqualsAsciiNoCase(def.table, "Orders"))
        RequestAllOrders(symbol);
    GridActionServices* s = TheServices();
    const std::string oldName = s && !old.empty() ? s->SymbolName(old, m_host.language()) : old;
    const std::string newName = s ? s->SymbolName(symbol, m_host.language()) : symbol;
    const platform::gui::Document* doc = m_host.document();
    const std::string title = doc ? doc->GetTitle() : std::string();
    // The search starts at 1, so some text must stand before the old name. That text is kept and
    // everything from the old name on is replaced: with old name ABC and new name XYZ, "Orders
    // ABC" becomes "Orders XYZ", while a plain "ABC" becomes "XYZ".
    const std::size_t at = oldName.empty() ? std::string::npos : title.find(oldName, 1);
    m_host.setCaption(at == std::string::npos ? newName : title.substr(0, at) + newName);
    def.filter = *filter;
    m_host.requery();
    return 0;
}

void GridSymbolActions::ReportUndefinedSymbol() {
    // Queued, so the box appears from the event loop after the current command has returned
    // instead of blocking inside it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            ThemedMessageBox("Undefined Symbol", platform::gui::MB_OK | platform::gui::MB_ICONHAND);
        },
        Qt::QueuedConnection);
}

void GridSymbolActions::OnSymbolTrades() {
    const int row = m_host.firstSelectedRow();
    if (row < 0)
        return;
    const std::string symbol = m_host.symbolOfRow(row, true);
    // It is quoted into the look-ups and the filter below.
    if (!IsFilterSafeSymbol(symbol))
        return;
    const std::vector<std::string> markets =
        FirstColumn("Select Market from SymbolInfo where SymbolID = '" + symbol + "'");
    const long market = markets.empty() ? 0 : platform::ReadLong(markets.front());
    std::vector<long> seqs;
    for (const std::string& n : FirstColumn("Select Trade_Seq from SymbolTrade where SymbolID = '" +
                                            symbol + "' Order By Trade_Seq"))
        seqs.push_back(platform::ReadLong(n));
    std::sort(seqs.begin(), seqs.end());
    // Sent before the window is opened, so the request goes out even if no window can be made.
    Send(SymbolTradesRequest(symbol, seqs));

    GridActionServices* s = TheServices();
    GridView* view = s ? s->OpenGridDocument("Olbem", false) : nullptr;
    if (view == nullptr)
        return;
    // Market 1 has the plain name; others add at least four digits, so market 2 reads "Symbol
    // Trades0002.sav" and a symbol without a market row "Symbol Trades0000.sav".
    const std::string file = market == 1 ? std::string("Symbol Trades.sav")
                                         : platform::FormatC("Symbol Trades%04ld.sav", market);
    const std::vector<std::uint8_t> layout = s->ReadLayout(file);
    if (layout.empty() || !view->LoadDefinition(layout))
        return; // the new document stays hidden and empty
    ViewDefinition& def = view->Core().Definition();
    // Set after LoadDefinition so that the loaded layout cannot replace these values.
    def.filter = "SymbolID = '" + symbol + "'";
    def.topCount = 0;
    def.title.caption = s->TwoLanguageText(res::IDS_ALL_TRADES_OF, "All Trades of %s", symbol);
    // The new document's view had its first update when it was made, before the layout
    // came: columns, frame, caption and query are taken again from the definition.
    view->ReattachView();
    if (platform::gui::MDIChildWnd* frame = view->ParentFrame()) {
        frame->ShowChild(true);
        frame->MDIActivate();
    }
}

void GridSymbolActions::OpenNewsPage() {
    const int row = m_host.firstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return;
    const std::string address = NewsAddress(s->NewsPattern(), m_host.symbolOfRow(row, false));
    if (!address.empty())
        s->OpenWebPage(address);
}

GridView* GridSymbolActions::OnHistory(bool link) {
    const int row = m_host.firstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return nullptr;
    const std::string symbol = m_host.symbolOfRow(row, true);
    if (symbol.empty()) {
        ReportUndefinedSymbol();
        return nullptr;
    }
    if (!IsFilterSafeSymbol(symbol))
        return nullptr;
    GridView* view = s->OpenGridDocument("HistView", true);
    if (view == nullptr)
        return nullptr;
    // The unique_ptr holds the request until release() hands it to the new view's list commands;
    // up to there an exception still frees it.
    auto request = std::make_unique<HistoryData>(symbol);
    request->SetKey("Graph?");
    std::string line;
    request->BuildRequest(symbol + "|51", line);
    Send(line);
    view->ListCommands().SetHistoryRequest(request.release());
    view->SetLanguage(m_host.language());
    ViewDefinition& def = view->Core().Definition();
    def.followedSymbol = symbol;
    // The English and Arabic names are joined by a bar, so one caption holds both languages.
    def.title.caption = s->SymbolName(symbol, platform::Language::English) + "|" +
                        s->SymbolName(symbol, platform::Language::Arabic);
    def.filter = "SymbolID = '" + symbol + "'";
    TListVisuals looks;
    m_host.list().GetVisuals(looks);
    view->List().SetVisuals(looks);
    view->ApplyCaption();
    view->Requery();
    if (link)
        m_host.links.LinkFollower(*view);
    return view;
}

GridView* GridSymbolActions::OnDuplicateSector() {
    const int row = m_host.firstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return nullptr;
    const std::string symbol = m_host.symbolOfRow(row, false);
    if (!IsFilterSafeSymbol(symbol))
        return nullptr;
    kelmora::ARset rs;
    std::string sector, name;
    if (!rs.Open(
            ("Select Sector_ID, Sector_Name_Eng from SymbolInfo where SymbolID = '" + symbol + "'")
                .c_str()) ||
        rs.GetCount() == 0 || !rs.GetFieldValue(0, 0, sector))
        return nullptr;
    // A failed read of the name does not stop the copy, unlike a failed read of the id above.
    rs.GetFieldValue(0, 1, name);
    // The id enters the filter bare: only a number may.
    sector = std::string(platform::TrimBlanks(sector));
    if (!platform::IsAllDigits(sector))
        return nullptr;
    const ViewDefinition& mine = m_host.core.Definition();
    std::string filter = mine.filter;
    // Without a filter of its own the copy gets just the sector test, as in " Sector_ID = 12";
    // with one, the test is joined on by And.
    if (!filter.empty())
        filter += " And ";
    filter += " Sector_ID = " + sector;
    GridView* view = s->OpenGridDocument("Olbem", true);
    if (view == nullptr)
        return nullptr;
    view->SetLanguage(m_host.language()); // the copy speaks the source's language, headers included
    view->CopyDefinition(*m_host.self);
    ViewDefinition& def = view->Core().Definition();
    def.filter = filter;
    def.orderBy = mine.orderBy;
    def.title.caption = name;
    TListVisuals looks;
    m_host.list().GetVisuals(looks);
    view->List().SetVisuals(looks);
    view->Look().ApplyFont();
    view->ApplyCaption();
    view->SetInitialised();
    view->Requery();
    view->FitFrameToColumns();
    return view;
}

void GridSymbolActions::OnWallpaper() {
    platform::gui::MDIChildWnd* frame = m_host.frame();
    // Each child frame of the main window gets 0 first, this one included; only then is this one
    // sent its new state.
    if (platform::gui::MDIFrameWnd* main = frame ? frame->GetMDIFrame() : nullptr)
        for (platform::gui::MDIChildWnd* child : main->MDIChildren())
            child->SendMessage(res::WmPinFrameBottom, 0, 0);
    int& pinned = m_host.core.Definition().pinned;
    pinned = pinned != 0 ? 0 : 1;
    if (pinned != 0)
        m_host.placeWallpaperFrame();
    if (frame != nullptr)
        frame->SendMessage(res::WmPinFrameBottom, static_cast<platform::gui::WPARAM>(pinned), 0);
}

void GridSymbolActions::OnPassSelected(bool allow) {
    const std::vector<std::string> symbols = m_host.selectedSymbols();
    if (symbols.empty())
        return;
    GridActionServices* s = TheServices();
    // Flag 2 alone decides this argument. Without services it counts as off, and Send then sends
    // nothing.
    const bool marketByPrice = s && (s->PassFlags() & 2) != 0;
    Send(PassCommand(symbols, allow, marketByPrice));
}

} // namespace olbem

namespace olbem {

int GridSymbolActions::DoAction(int action) {
    const int row = m_host.firstSelectedRow();
    if (row < 0)
        return 0;
    m_host.setCurrentRow(row);
    // The keys' openers by command, so that whoever handles the command opens it.
    static constexpr std::pair<int, std::uint32_t> kByCommand[] = {
        {2, res::ID_MAIN_ORDERS_BEST10},
        {3, res::ID_MAIN_POSITIONLIST},
        {7, res::ID_MAIN_ALLVIEW},
        {8, res::ID_MAIN_POSITIONLIST_ALL},
        {11, res::ID_MAIN_TRADESBYPRICE}};
    if (action == 5) {
        OpenNewsPage();
    } else if (action == 6) {
        OnHistory(ShiftHeld());
    } else {
        // Numbers absent from the table run nothing, yet the answer is still 1: it reports a
        // selected row, not an opened window. Action 7, for example, executes ID_MAIN_ALLVIEW.
        for (auto [number, command] : kByCommand)
            if (number == action)
                m_host.target.OnCmdMsg(command, platform::gui::CmdTarget::Kind::Execute, nullptr);
    }
    return 1;
}

} // namespace olbem
