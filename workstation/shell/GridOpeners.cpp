/*
 * Opens views for a symbol, a symbol list or as a copy of another view, and sends the server lines
 * that go with them. The constructor puts the object in GridOpenerPort and gives ZorvView
 * callbacks into it; the destructor withdraws them. Most openers go the same way: OpenSymbolGrid
 * or OpenCopyOf makes the document, the definition gets its filter, table or columns, and
 * QueryAndFit or TitleAndQuery then opens the query, so the definition is complete by that time. A
 * symbol that is refused or a document that does not open gives null.
 */
#include "workstation/shell/GridOpeners.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"

#include <QMdiSubWindow>
#include <QScrollBar>

#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

namespace olbem {

namespace {
// Key under the current user's hive from which OpenCompanyNewsPage reads NewsHost.
constexpr const char* kServerKey = "SOFTWARE\\Brenlow\\Zorvani\\Server";

// The picker's and the condition builder's view of the in-memory tables.
class AppTables : public TablePickerSource {
public:
    explicit AppTables(COlbemApp& app) : m_app(app) {}
    std::string BrowsableTables() const override {
        std::string out;
        m_app.GetBrowsableTables(out);
        return out;
    }
    std::string FieldNames(const std::string& table) const override {
        std::string list;
        std::int32_t type = 0;
        // Index -1 asks for the whole field list, separated by semicolons as FieldAt splits it.
        // The type is an output the call demands and is dropped here.
        ReferenceTables::GetFieldInfo(nullptr, table, -1, list, type);
        return list;
    }
    bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                 int& size) const override {
        // Empty entries are kept so that positions in the list stay equal to field indexes. With
        // "ID;;Name", index 2 gives "Name", while index 1 is an empty entry and returns false, as
        // does an index below 0 or past the end.
        const std::vector<std::string> names = platform::SplitKeepingEmpty(FieldNames(table), ';');
        if (index < 0 || std::size_t(index) >= names.size() || names[index].empty())
            return false;
        name = names[index];
        std::int32_t t = 0;
        if (!ReferenceTables::GetFieldInfo(nullptr, table, index, name, t))
            return false;
        type = t;
        // The size is not looked up: callers get 0 for each field that is found.
        size = 0;
        return true;
    }
    platform::Language InterfaceLanguage() const override { return m_app.InterfaceLanguage(); }
    std::filesystem::path ColumnLibraryFile() const override {
        // An unresolved library path comes back as an empty path, not as an error.
        return platform::PathMap::Resolve(kColumnLibraryFile).value_or(std::filesystem::path());
    }
    std::uint32_t DefaultColor(int index) const override { return m_app.GetDefaultColor(index); }

private:
    COlbemApp& m_app;
};

// A symbol may enter a "SymbolID = '...'" filter only when the dialect can quote it.
std::string SymbolFilter(const std::string& symbol) {
    return "SymbolID = '" + symbol + "'";
}
} // namespace

GridOpeners::GridOpeners(COlbemApp& app, AppDocuments& docs)
    : m_app(app), m_docs(docs), m_tables(std::make_unique<AppTables>(app)) {
    GridOpenerPort::Set(this);
    ZorvView::Services services;
    // ZorvView gets a bare pointer to m_tables and lambdas that capture this, so these services
    // must not outlive the object. The destructor replaces them with empty ones.
    services.tables = m_tables.get();
    services.symbolName = [this](const std::string& symbol, platform::Language language) {
        return SymbolName(symbol, language);
    };
    services.interfaceLanguage = [this] { return m_app.InterfaceLanguage(); };
    ZorvView::SetServices(std::move(services));
}

GridOpeners::~GridOpeners() {
    // If another object has become the port since, both the port and the ZorvView services are
    // left alone, so destroying the older object does not cut off the newer one.
    if (GridOpenerPort::Get() == this) {
        GridOpenerPort::Set(nullptr);
        ZorvView::SetServices({});
    }
}

int GridOpeners::Send(const std::string& line) {
    // A sender set in m_services replaces the market session altogether. Without one, and without
    // a session from the application, nothing is sent and the result is 0.
    if (m_services.sendToServer)
        return m_services.sendToServer(line);
    if (m_app.GetServices().marketSession)
        if (MarketSession* session = m_app.GetServices().marketSession())
            return session->SendToServer(line);
    return 0;
}

int GridOpeners::PassFlags() const {
    if (m_services.passFlags)
        return m_services.passFlags();
    CMainFrame* frame = m_app.GetMainFrame();
    // Before a main frame exists the flags read as 0, so IsPriceStreamOn answers false.
    return frame ? frame->GetPassFlags() : 0;
}

std::string GridOpeners::SymbolName(const std::string& symbol, platform::Language language) const {
    std::string name;
    // The lookup's success is not passed on: the name starts empty, and callers get whatever the
    // lookup left in it.
    m_app.Tables().LookupSymbolName(symbol, name, language);
    return name;
}

GridView* GridOpeners::OpenGrid(const std::string& docName) {
    platform::gui::Document* doc = m_docs.OpenByDocName(docName, true);
    if (!doc || doc->Views().empty())
        return nullptr;
    // Looks at the first view alone. If that view is not a grid the result is null, although the
    // document has been opened.
    return dynamic_cast<GridView*>(doc->Views().front());
}

GridView* GridOpeners::OpenSymbolGrid(const std::string& docName, const std::string& symbol) {
    // The symbol is tested before the document is opened, so a refused symbol leaves no empty
    // window behind.
    return IsFilterSafeSymbol(symbol) ? OpenGrid(docName) : nullptr;
}

ViewDefinition& GridOpeners::FollowSymbol(GridView& view, const std::string& symbol) {
    ViewDefinition& def = view.Core().Definition();
    def.followedSymbol = symbol;
    // Replaces the template's filter instead of adding to it: symbol 1010 gives SymbolID = '1010'.
    // The symbol goes in unescaped, so callers must have come through OpenSymbolGrid, which tests
    // it. The definition is returned so that a caller can change more of it before the query
    // opens, as OpenFullQuoteView does with the table.
    def.filter = SymbolFilter(symbol);
    return def;
}

GridView* GridOpeners::QueryAndFit(GridView& view) {
    view.OpenQuery();
    // Sizing reads the column widths and whether the scroll bar is visible, so it follows the
    // query. TitleAndQuery, by contrast, leaves the frame's size as it is.
    SizeFrameToColumns(view);
    return &view;
}

GridView* GridOpeners::TitleAndQuery(GridView& view, const std::string& caption) {
    view.SetCaptionText(caption, m_app.InterfaceLanguage());
    view.OpenQuery();
    return &view;
}

GridView* GridOpeners::OpenCopyOf(GridView& source) {
    // Copies the definition but opens no query and sets no title; each caller finishes those steps
    // after its own changes.
    GridView* view = OpenGrid("Olbem");
    if (view)
        view->CopyDefinition(source);
    return view;
}

void GridOpeners::CopyLooks(GridView& source, GridView& view) {
    TListVisuals looks;
    source.List().GetVisuals(looks);
    view.List().SetVisuals(looks);
}

void GridOpeners::SizeFrameToColumns(GridView& view) {
    platform::gui::MDIChildWnd* frame = view.ParentFrame();
    if (!frame)
        return;
    int columns = 0;
    for (int c = 0; c < view.List().GetColumnCount(); ++c)
        columns += view.List().GetColumnWidth(c);
    // The width to set is that of the MDI subwindow around the frame, when there is one, since it
    // includes the borders.
    QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    // A frame the document area has not sized yet takes the definition's height, and a
    // first size from which its borders can be told.
    const FrameRect& rect = view.Core().Definition().frame;
    const int height = outer->height() > 0 ? outer->height() : rect.bottom - rect.top;
    if (outer->width() <= 0 || view.width() <= 0)
        outer->resize(columns + 2, height);
    // The border is what the outer window has beyond the view. With columns of 300 in total, an
    // outer width of 310, a view width of 304 and a visible scroll bar of 17, the border is 6 and
    // the new width is 300 + 6 + 17 + 2 = 325. A view still without width counts as having no
    // border.
    const int border = view.width() > 0 ? outer->width() - view.width() : 0;
    QScrollBar* bar = view.List().verticalScrollBar();
    outer->resize(columns + border + (bar->isVisible() ? bar->width() : 0) + 2, height);
}

GridView* GridOpeners::OpenOrdersView(GridView& source, const std::string& symbol, int side) {
    GridView* view = OpenSymbolGrid("Olbem", symbol);
    if (!view)
        return nullptr;
    // Any value other than 1 is taken as 0, the buy side, so the column, filter, order and caption
    // helpers see one of two values.
    side = side == 1 ? 1 : 0;
    view->SetLanguage(source.Language());
    ViewDefinition& def = view->Core().Definition();
    def.dbPath = source.Core().Definition().dbPath;
    def.table = "Orders";
    def.symbolMode = 1;
    def.followedSymbol = symbol;
    def.columns = OrdersColumns(side, m_app.GetDefaultColor(0), m_app.GetDefaultColor(1));
    // The list state carries its own column count, which has to be kept equal to the columns just
    // assigned.
    def.listState.columns = int(def.columns.size());
    def.filter = OrdersFilter(symbol, side);
    def.orderBy = OrdersOrder(side);
    def.font = source.Core().Definition().font;
    view->ApplyDefinition();
    CopyLooks(source, *view);
    // Both language names go into the caption, whatever language the source view uses.
    view->SetCaptionText(OrdersCaption(side, SymbolName(symbol, platform::Language::English),
                                       SymbolName(symbol, platform::Language::Arabic)),
                         m_app.InterfaceLanguage());
    view->Drops().SetRefusesDrops(true);
    return QueryAndFit(*view);
}

GridView* GridOpeners::OpenFullQuoteView(const std::string& symbol, platform::Language language) {
    GridView* view = OpenSymbolGrid("AlvView", symbol);
    if (!view)
        return nullptr;
    view->SetLanguage(language);
    FollowSymbol(*view, symbol).table = "SymbolMarketStats";
    // The visuals are read, changed in one field and written back, so the view's other looks
    // survive.
    TListVisuals looks;
    view->List().GetVisuals(looks);
    looks.ownColors = 1;
    view->List().SetVisuals(looks);
    return TitleAndQuery(*view, SymbolName(symbol, language));
}

GridView* GridOpeners::OpenHistoryView(const std::string& symbol, platform::Language language) {
    GridView* view = OpenSymbolGrid("HistView", symbol);
    if (!view)
        return nullptr;
    // Built after the view has opened, so a refused symbol or a failed open sends no request. The
    // same request object is then handed to the view's list commands.
    auto* request = new HistoryData(symbol);
    request->SetKey("Graph?");
    std::string line;
    request->BuildRequest(symbol + "|51", line);
    Send(line);
    view->ListCommands().SetHistoryRequest(request);
    view->SetLanguage(language);
    FollowSymbol(*view, symbol);
    // The English and Arabic names are joined by a bar, the two-halves form of a caption; the full
    // quote and trades views pass the name in one language.
    return TitleAndQuery(*view, SymbolName(symbol, platform::Language::English) + "|" +
                                    SymbolName(symbol, platform::Language::Arabic));
}

GridView* GridOpeners::OpenTradesView(const std::string& symbol, platform::Language language) {
    GridView* view = OpenSymbolGrid("Trades", symbol);
    if (!view)
        return nullptr;
    view->SetLanguage(language);
    FollowSymbol(*view, symbol);
    return TitleAndQuery(*view, SymbolName(symbol, language));
}

WebPageView* GridOpeners::OpenCompanyNewsPage(const std::string& symbolNumber) {
    // Stays without a value when parameter 11 is missing or holds kUnsetNewsPage. That state sends
    // the code below to the host and login settings; with a page set, those strings stay empty.
    std::optional<std::string> page;
    if (std::string p; m_app.GetParam(11, p) && p != kUnsetNewsPage) {
        std::string plain;
        // The scrambler works on the Windows-1256 bytes, so the text is converted before decoding
        // and converted back afterwards.
        StrScrambler().DecodeTimed(platform::ToCp1256(p), plain);
        page = platform::FromCp1256(plain);
    }
    std::string host, user, stored, password;
    if (!page) {
        host = platform::KeyStore::Default()
                   .GetString(platform::Hive::CurrentUser, kServerKey, "NewsHost")
                   .value_or("");
        // A host that names no scheme gets the http one; a host containing "://" is kept as it is,
        // and an empty host stays empty.
        if (!host.empty() && host.find("://") == std::string::npos)
            host = "http://" + host;
        m_app.QuerySingleValue("Select val from SysParams where Name = 'NewsUserID'", user);
        if (m_app.QuerySingleValue("Select val from SysParams where Name = 'NewsUserPW'", stored)) {
            StrScrambler().DecodeTimed(platform::ToCp1256(stored), password);
            password = platform::FromCp1256(password);
        }
    }
    const std::string address = NewsAddress(NewsPattern(page, host, user, password), symbolNumber);
    password.assign(password.size(), '\0');
    platform::gui::Document* doc = m_docs.OpenByDocName("Surfer", true);
    auto* view =
        doc && !doc->Views().empty() ? dynamic_cast<WebPageView*>(doc->Views().front()) : nullptr;
    if (!view)
        return nullptr;
    view->SetBars(1, -1);
    view->NavigateTo(address);
    return view;
}

GridView* GridOpeners::OpenListView(GridView& source, int listId) {
    MarketSymbolLists lists;
    const std::string condition = ListCondition(lists.Members(listId));
    // The title that remains if no list has this id.
    std::string name = "Test";
    for (const SymbolLists::List& l : lists.Lists())
        if (l.id == listId) {
            // Both halves, so the title follows a later change of language too.
            name =
                l.nameArab.empty() || l.nameEng.empty() ? l.nameEng : l.nameEng + "|" + l.nameArab;
            break;
        }
    GridView* view = OpenCopyOf(source);
    if (!view)
        return nullptr;
    ViewDefinition& def = view->Core().Definition();
    // Joined with the source's filter, so the new view shows the list's members that also pass the
    // source's own restriction.
    def.filter = JoinWithAnd(source.Core().Definition().filter, condition);
    def.orderBy = source.Core().Definition().orderBy;
    CopyLooks(source, *view);
    view->SetCaptionText(name, m_app.InterfaceLanguage());
    return QueryAndFit(*view);
}

GridView* GridOpeners::DuplicateAll(GridView& source) {
    GridView* view = OpenCopyOf(source);
    if (!view)
        return nullptr;
    return QueryAndFit(*view);
}

GridView* GridOpeners::DuplicateEmpty(GridView& source) {
    GridView* view = OpenCopyOf(source);
    if (!view)
        return nullptr;
    // Overwrites the copied filter, so nothing of the source's restriction remains; the columns
    // and the rest of the definition are kept.
    view->Core().Definition().filter = "SymbolID = '0'";
    CopyLooks(source, *view);
    view->SetCaptionText(TwoLanguageText(res::IDS_EMPTY_VIEW, "Empty"), m_app.InterfaceLanguage());
    return QueryAndFit(*view);
}

void GridOpeners::SendPass(bool allow, const std::string& target) {
    // PassLines works out the lines from the current pass flags, and one call may give several;
    // each goes out as a separate message.
    for (const std::string& line : PassLines(allow, target, PassFlags()))
        Send(line);
}

bool GridOpeners::HasSymbolLists() {
    return MarketSymbolLists().Loaded();
}

} // namespace olbem

namespace olbem {

bool GridOpeners::OpenChart(const std::string& symbol, int unit, int count) {
    ChartOpeners* charts = m_docs.Charts();
    // False without chart openers or with an empty symbol; otherwise the result is that of
    // OpenSymbolGraph.
    return charts && !symbol.empty() && charts->OpenSymbolGraph(symbol, unit, count, nullptr);
}

GridView* GridOpeners::OpenSelection(const std::string& fileName, const std::string& symbol) {
    const std::string path = (platform::PathMap::Root() / fileName).string();
    platform::gui::Document* doc = m_docs.OpenDocumentPath(path, nullptr, true);
    if (!doc || doc->Views().empty())
        return nullptr;
    auto* view = dynamic_cast<GridView*>(doc->Views().front());
    if (view)
        if (platform::gui::MDIChildWnd* frame = view->ParentFrame()) {
            // The message carries the symbol as a pointer to a non-const string, hence the copy.
            // It dies at the end of this block, so a receiver must copy the text and not keep the
            // pointer.
            std::string copy = symbol;
            frame->SendMessage(res::MsgSymbolSelected, kOpenerCode,
                               reinterpret_cast<platform::gui::LPARAM>(&copy));
        }
    // Null when the first view is not a grid. A grid without a parent frame is still returned, but
    // no symbol has been sent to it.
    return view;
}

} // namespace olbem
