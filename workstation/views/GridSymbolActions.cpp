// A grid view's actions on its selected symbol.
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
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/TCond.h"
#include "workstation/views/ViewFile.h"

namespace olbem {

namespace {

GridActionServices*& TheServices() {
    static GridActionServices* services = nullptr;
    return services;
}

std::set<std::string>& OrderWatch() {
    static auto* watch = new std::set<std::string>;
    return *watch;
}

int Send(const std::string& line) {
    GridActionServices* s = TheServices();
    return s ? s->SendToServer(line) : 0;
}

bool ShiftHeld() {
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// The first field of the first row of an in-memory query; empty when none.
std::vector<std::string> FirstColumn(const std::string& sql) {
    std::vector<std::string> values;
    kelmora::ARset rs;
    if (!rs.Open(sql.c_str()))
        return values;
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

int RequestAllOrders(const std::string& symbol) {
    if (symbol.empty() || OrderWatch().count(symbol) != 0)
        return 0;
    if (Send(AllOrdersRequest(symbol)) == 0)
        return 0; // not sent: asked again next time
    OrderWatch().insert(symbol);
    if (GridActionServices* s = TheServices())
        s->WatchOrders(std::vector<std::string>(OrderWatch().begin(), OrderWatch().end()));
    return 1;
}

void ResetOrderWatch() {
    OrderWatch().clear();
}

GridWindowServices& GetGridWindowServices() {
    static GridWindowServices services;
    return services;
}

void GridView::AddActionCommands() {
    AddCommand(kCmdNews, [this] { OpenNewsPage(); });
    AddCommand(kCmdHistory, [this] { OnHistory(ShiftHeld()); });
    AddCommand(kCmdSymbolTrades, [this] { OnSymbolTrades(); });
    AddCommand(kCmdAllowSelected, [this] { OnPassSelected(true); });
    AddCommand(kCmdStopSelected, [this] { OnPassSelected(false); });
    AddCommand(kCmdExcelLink, [this] { OnExcelLink(); });
    AddCommand(kCmdDuplicateSector, [this] { OnDuplicateSector(); });
    AddCommand(kCmdWallpaper, [this] { OnWallpaper(); });
    // Offered to administrators; its dialog comes from outside the views.
    AddCommand(kCmdUpload, [this] {
        if (auto& make = GetGridWindowServices().upload)
            if (platform::gui::Window* w = make(*this))
                w->show();
    });
    AddUpdate(kCmdUpload,
              [](platform::gui::CmdUI& ui) { ui.Enable(bool(GetGridWindowServices().upload)); });
    // The symbol's other windows, from the first selected row.
    auto symbol = [this](bool fallback) {
        const int row = FirstSelectedRow();
        return row < 0 ? std::string() : SymbolOfRow(row, fallback);
    };
    struct Chart {
        std::uint32_t id;
        int unit, count;
    };
    static constexpr Chart kCharts[] = {
        {res::ID_MAIN_GRAPHS_1MIN, 3, 1},  {res::ID_MAIN_GRAPHS_2MIN, 3, 2},
        {res::ID_MAIN_GRAPHS_5MIN, 3, 5},  {res::ID_MAIN_GRAPHS_10MIN, 3, 10},
        {res::ID_MAIN_GRAPHS_1HOUR, 4, 1}, {res::ID_MAIN_GRAPHS_DAILY, 5, 1}};
    for (const Chart& c : kCharts)
        AddCommand(c.id, [this, symbol, c] {
            if (FirstSelectedRow() < 0)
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
    for (const auto& [id, file] : selections)
        AddCommand(id, [this, symbol, file = file] {
            const std::string s = symbol(false);
            GridOpenerPort* port = GridOpenerPort::Get();
            if (s.empty() || !port)
                return;
            if (GridView* view = port->OpenSelection(file, s); view && ShiftHeld())
                LinkFollower(*view);
        });
    for (const auto& [id, side] : {std::pair{kCmdOrdersSell, 0}, std::pair{kCmdOrdersBuy, 1}})
        AddCommand(id, [this, symbol, side = side] {
            const std::string s = symbol(false);
            GridOpenerPort* port = GridOpenerPort::Get();
            if (s.empty() || !port)
                return;
            RequestAllOrders(s);
            if (GridView* view = port->OpenOrdersView(*this, s, side); view && ShiftHeld())
                LinkFollower(*view);
        });
    AddCommand(kCmdFullQuote, [this, symbol] {
        const std::string s = symbol(false);
        GridOpenerPort* port = GridOpenerPort::Get();
        if (s.empty() || !port)
            return;
        if (GridView* view = port->OpenFullQuoteView(s, m_language); view && ShiftHeld())
            LinkFollower(*view);
    });
    AddCommand(kCmdTradesByPrice, [this, symbol] {
        const std::string s = symbol(false);
        GridOpenerPort* port = GridOpenerPort::Get();
        GridActionServices* services = TheServices();
        // Only while the frame receives all trades or the market by price.
        if (s.empty() || !port || !services || (services->PassFlags() & 3) == 0)
            return;
        if (GridView* view = port->OpenTradesView(s, m_language); view && ShiftHeld())
            LinkFollower(*view);
    });
    AddUpdate(kCmdTradesByPrice, [this](platform::gui::CmdUI& ui) {
        GridActionServices* services = TheServices();
        ui.Enable(services && (services->PassFlags() & 3) != 0);
    });
    AddCommand(TCond::kCommand, [this] { ShowInformation(*this); });
    AddCommand(kCmdFixedHeader, [this] {
        m_list->SetHeaderOwnFont(!m_list->IsHeaderOwnFont());
        MarkModified();
    });
    AddUpdate(kCmdFixedHeader,
              [this](platform::gui::CmdUI& ui) { ui.SetCheck(m_list->IsHeaderOwnFont()); });
    // The menus' alarm items (off the chart commands' numbers).
    AddCommand(res::ID_COND_ALARM, [this] { ToggleAlarm(); });
    AddCommand(res::ID_COND_RESETALARM, [this] { SetAlarmSounding(false); });
}

std::optional<platform::gui::LRESULT> GridView::ActionMessage(std::uint32_t msg,
                                                              platform::gui::WPARAM wParam,
                                                              platform::gui::LPARAM lParam) {
    if (std::optional<platform::gui::LRESULT> taken = m_links.OnMessage(msg, wParam, lParam))
        return taken;
    switch (msg) {
    case kMsgSymbolSelected:
        if (lParam == 0)
            return 0;
        return FollowSymbol(static_cast<int>(wParam), *reinterpret_cast<std::string*>(lParam));
    case kWmDeleteSymbols:
        DeleteDraggedSymbols();
        return 0;
    case kWmReattachView:
        ReattachView();
        return 0;
    case kWmManage:
        OnManage();
        return 0;
    case platform::gui::WM_INITMENUPOPUP:
        FillContextMenu(static_cast<platform::gui::HMENU>(wParam));
        return std::nullopt; // the update handlers still run
    default:
        return std::nullopt;
    }
}

bool GridView::HasSymbolColumn() const {
    for (int c = 0; c < m_core.ColumnCount(); ++c)
        if (platform::EqualsAsciiNoCase(GetColumnField(c), "SymbolID"))
            return true;
    return false;
}

std::string GridView::SymbolOfRow(int row, bool fallback) const {
    auto cell = [&](std::string_view field) {
        for (int c = 0; c < m_core.ColumnCount(); ++c)
            if (platform::EqualsAsciiNoCase(GetColumnField(c), field)) {
                std::string text;
                m_core.ItemText(row, c, text);
                return text;
            }
        return std::string();
    };
    std::string symbol = cell("SymbolID");
    if (!fallback)
        return symbol;
    symbol = std::string(platform::TrimBlanksRight(symbol));
    return symbol.empty() ? std::string(platform::TrimBlanksRight(cell("Symbol"))) : symbol;
}

int GridView::FirstSelectedRow() const {
    return m_list->GetNextSelectedItem(-1);
}

std::vector<std::string> GridView::SelectedSymbols() const {
    std::vector<std::string> symbols;
    for (int row = m_list->GetNextSelectedItem(-1); row >= 0;
         row = m_list->GetNextSelectedItem(row)) {
        std::string s = SymbolOfRow(row);
        if (!s.empty() && std::find(symbols.begin(), symbols.end(), s) == symbols.end())
            symbols.push_back(std::move(s));
    }
    return symbols;
}

void GridView::OnSymbolSelected(int row) {
    std::string symbol = SymbolOfRow(row);
    if (m_core.Definition().viewFlags & kViewTellsFrame)
        if (platform::gui::MDIChildWnd* frame = ParentFrame())
            frame->SendMessage(kMsgSymbolSelected, kSelectedCode,
                               reinterpret_cast<platform::gui::LPARAM>(&symbol));
    m_links.TellFollowers(symbol);
}

int GridView::FollowSymbol(int code, std::string& symbol) {
    ViewDefinition& def = m_core.Definition();
    if ((def.viewFlags & kViewTellsFrame) && code == kQuestionCode) {
        if (const int row = FirstSelectedRow(); row >= 0) {
            symbol = SymbolOfRow(row);
            return kQuestionCode;
        }
    }
    if (def.symbolMode == 0 || m_links.Masters().empty() || symbol == def.followedSymbol)
        return 0;
    // A symbol the filter cannot quote changes nothing.
    const std::optional<std::string> filter = FollowSymbolFilter(def.filter, symbol);
    if (!filter)
        return 0;
    const std::string old = def.followedSymbol;
    def.followedSymbol = symbol;
    if (platform::EqualsAsciiNoCase(def.table, "Orders"))
        RequestAllOrders(symbol);
    GridActionServices* s = TheServices();
    const std::string oldName = s && !old.empty() ? s->SymbolName(old, m_language) : old;
    const std::string newName = s ? s->SymbolName(symbol, m_language) : symbol;
    const std::string title = GetDocument() ? GetDocument()->GetTitle() : std::string();
    const std::size_t at = oldName.empty() ? std::string::npos : title.find(oldName, 1);
    SetCaptionText(at == std::string::npos ? newName : title.substr(0, at) + newName);
    def.filter = *filter;
    Requery();
    return 0;
}

void GridView::SetCaptionText(const std::string& caption) {
    m_core.Definition().title.caption = caption;
    ApplyCaption();
}

void GridView::ApplyCaption() {
    // The application's language, not the view's.
    GridActionServices* s = TheServices();
    SetCaptionText(m_core.Definition().title.caption,
                   s ? s->InterfaceLanguage() : platform::Language::English);
}

void GridView::SetFilter(const std::string& filter) {
    m_core.Definition().filter = filter;
    m_list->DeleteAllItems();
    m_core.Close();
    Requery();
    MarkModified();
}

void GridView::FitFrameToColumns() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (frame == nullptr || parentWidget() != frame)
        return;
    int columns = 0;
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        columns += m_list->GetColumnWidth(c) + 1;
    QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    const int border = outer->width() - width();
    outer->resize(columns + border + 2, outer->height());
}

void GridView::ReattachView() {
    m_core.Close();
    m_list->DeleteAllItems();
    BuildColumns();
    ApplyFont();
    PlaceFrame();
    ApplyCaption();
    m_initialised = true;
    Requery();
    FitFrameToColumns();
}

void GridView::ReportUndefinedSymbol() {
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [] {
            ThemedMessageBox("Undefined Symbol", platform::gui::MB_OK | platform::gui::MB_ICONHAND);
        },
        Qt::QueuedConnection);
}

void GridView::OnSymbolTrades() {
    const int row = FirstSelectedRow();
    if (row < 0)
        return;
    const std::string symbol = SymbolOfRow(row, true);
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
    Send(SymbolTradesRequest(symbol, seqs));

    GridActionServices* s = TheServices();
    GridView* view = s ? s->OpenGridDocument("Olbem", false) : nullptr;
    if (view == nullptr)
        return;
    const std::string file = market == 1 ? std::string("Symbol Trades.sav")
                                         : platform::FormatC("Symbol Trades%04ld.sav", market);
    const std::vector<std::uint8_t> layout = s->ReadLayout(file);
    if (layout.empty() || !view->LoadDefinition(layout))
        return; // the new document stays hidden and empty
    ViewDefinition& def = view->Core().Definition();
    def.filter = "SymbolID = '" + symbol + "'";
    def.topCount = 0;
    def.title.caption = "All Trades of " + symbol;
    // The new document's view had its first update when it was made, before the layout
    // came: columns, frame, caption and query are taken again from the definition.
    view->ReattachView();
    if (platform::gui::MDIChildWnd* frame = view->ParentFrame()) {
        frame->ShowChild(true);
        frame->MDIActivate();
    }
}

void GridView::OpenNewsPage() {
    const int row = FirstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return;
    const std::string address = NewsAddress(s->NewsPattern(), SymbolOfRow(row));
    if (!address.empty())
        s->OpenWebPage(address);
}

GridView* GridView::OnHistory(bool link) {
    const int row = FirstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return nullptr;
    const std::string symbol = SymbolOfRow(row, true);
    if (symbol.empty()) {
        ReportUndefinedSymbol();
        return nullptr;
    }
    if (!IsFilterSafeSymbol(symbol))
        return nullptr;
    GridView* view = s->OpenGridDocument("HistView", true);
    if (view == nullptr)
        return nullptr;
    auto request = std::make_unique<HistoryData>(symbol);
    request->SetKey("Graph?");
    std::string line;
    request->BuildRequest(symbol + "|51", line);
    Send(line);
    view->SetHistoryRequest(request.release());
    view->SetLanguage(m_language);
    ViewDefinition& def = view->Core().Definition();
    def.followedSymbol = symbol;
    def.title.caption = s->SymbolName(symbol, platform::Language::English) + "|" +
                        s->SymbolName(symbol, platform::Language::Arabic);
    def.filter = "SymbolID = '" + symbol + "'";
    TListVisuals looks;
    m_list->GetVisuals(looks);
    view->List().SetVisuals(looks);
    view->ApplyCaption();
    view->Requery();
    if (link)
        LinkFollower(*view);
    return view;
}

GridView* GridView::OnDuplicateSector() {
    const int row = FirstSelectedRow();
    GridActionServices* s = TheServices();
    if (row < 0 || s == nullptr)
        return nullptr;
    const std::string symbol = SymbolOfRow(row);
    if (!IsFilterSafeSymbol(symbol))
        return nullptr;
    kelmora::ARset rs;
    std::string sector, name;
    if (!rs.Open(
            ("Select Sector_ID, Sector_Name_Eng from SymbolInfo where SymbolID = '" + symbol + "'")
                .c_str()) ||
        rs.GetCount() == 0 || !rs.GetFieldValue(0, 0, sector))
        return nullptr;
    rs.GetFieldValue(0, 1, name);
    // The id enters the filter bare: only a number may.
    sector = std::string(platform::TrimBlanks(sector));
    if (sector.empty() || !std::all_of(sector.begin(), sector.end(), platform::IsDigit))
        return nullptr;
    const ViewDefinition& mine = m_core.Definition();
    std::string filter = mine.filter;
    if (!filter.empty())
        filter += " And ";
    filter += " Sector_ID = " + sector;
    GridView* view = s->OpenGridDocument("Olbem", true);
    if (view == nullptr)
        return nullptr;
    view->SetLanguage(m_language); // the copy speaks the source's language, headers included
    view->CopyDefinition(*this);
    ViewDefinition& def = view->Core().Definition();
    def.filter = filter;
    def.orderBy = mine.orderBy;
    def.title.caption = name;
    TListVisuals looks;
    m_list->GetVisuals(looks);
    view->List().SetVisuals(looks);
    view->ApplyFont();
    view->ApplyCaption();
    view->m_initialised = true;
    view->Requery();
    view->FitFrameToColumns();
    return view;
}

void GridView::OnWallpaper() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (platform::gui::MDIFrameWnd* main = frame ? frame->GetMDIFrame() : nullptr)
        for (platform::gui::MDIChildWnd* child : main->MDIChildren())
            child->SendMessage(res::WmPinFrameBottom, 0, 0);
    int& pinned = m_core.Definition().pinned;
    pinned = pinned != 0 ? 0 : 1;
    if (pinned != 0)
        PlaceWallpaperFrame();
    if (frame != nullptr)
        frame->SendMessage(res::WmPinFrameBottom, static_cast<platform::gui::WPARAM>(pinned), 0);
}

void GridView::OnPassSelected(bool allow) {
    const std::vector<std::string> symbols = SelectedSymbols();
    if (symbols.empty())
        return;
    GridActionServices* s = TheServices();
    const bool marketByPrice = s && (s->PassFlags() & 2) != 0;
    Send(PassCommand(symbols, allow, marketByPrice));
}

} // namespace olbem

namespace olbem {

void GridView::SelectRecord(int record) {
    for (int row = m_list->GetNextSelectedItem(-1); row >= 0;
         row = m_list->GetNextSelectedItem(row))
        m_list->SetItemState(row, 0, platform::gui::LVIS_SELECTED);
    if (record < 0 || record >= m_list->GetItemCount())
        return;
    m_list->SetItemState(record, platform::gui::LVIS_SELECTED | platform::gui::LVIS_FOCUSED,
                         platform::gui::LVIS_SELECTED | platform::gui::LVIS_FOCUSED);
    m_list->EnsureVisible(record);
}

void GridView::MoveSelection(int direction) {
    const int selected = m_list->GetNextSelectedItem(-1);
    if (selected < 0 || m_list->GetNextSelectedItem(selected) >= 0)
        return;
    if (direction < 0)
        SelectRecord(selected > 0 ? selected - 1 : -1);
    else if (selected + 1 < m_list->GetItemCount())
        SelectRecord(selected + 1);
}

} // namespace olbem

namespace olbem {

int GridView::DoAction(int action, int) {
    const int row = FirstSelectedRow();
    if (row < 0)
        return 0;
    m_currentRow = row;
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
        for (auto [number, command] : kByCommand)
            if (number == action)
                OnCmdMsg(command, platform::gui::CmdTarget::Kind::Execute, nullptr);
    }
    return 1;
}

} // namespace olbem
