/*
 * Joins the broker windows to the application by filling in callbacks: those of the trading host,
 * the view class registry and the application's service slots. The connections dialog is built
 * when it is first asked for, and the services share one guarded pointer to it, so they can tell
 * whether it exists. A logon in that dialog asks for a view through a callback that opens a
 * document and sends its address to the broker panes. Callbacks that hold the application by
 * reference need it to outlive them, while the trading host's look it up on each call.
 */
#include "workstation/app/BrokerWindows.h"

#include <QPointer>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/trading/BrokerConnections.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/OrderForm.h"
#include "workstation/trading/TradingHost.h"
#include "workstation/views/SplitPanes.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// The broker views and forms read the application of the moment, as long as there is one.
void InstallTradingHost() {
    // None of these callbacks captures anything, so they can be called before the application
    // exists or after it is gone. The language is then empty, a setting is an empty string, and
    // the date and symbol name keep whatever the caller put in them.
    TradingHost& host = GetTradingHost();
    host.interfaceLanguage = []() -> std::optional<platform::Language> {
        COlbemApp* app = COlbemApp::Instance();
        if (!app)
            return std::nullopt;
        return app->InterfaceLanguage();
    };
    host.serverDate = [](platform::OleDate& d) {
        if (COlbemApp* app = COlbemApp::Instance())
            app->GetServerDate(d);
    };
    host.setting = [](const std::string& name) {
        std::string v;
        if (COlbemApp* app = COlbemApp::Instance())
            app->GetSetting(name, v);
        return v;
    };
    host.symbolName = [](const std::string& symbol, std::string& name,
                         platform::Language language) {
        if (COlbemApp* app = COlbemApp::Instance())
            app->Tables().LookupSymbolName(symbol, name, language);
    };
}

// The broker views' classes for the document templates and the split panes.
void RegisterBrokerViews() {
    // Each factory makes a new view per call, so one class can fill several windows or panes at
    // once.
    AppDocuments::RegisterViewClass("VeskOrders", [] { return new VeskOrders; });
    AppDocuments::RegisterViewClass("VeskView", [] { return new VeskView; });
    AppDocuments::RegisterViewClass("VeskAcc", [] { return new VeskAcc; });
    AppDocuments::RegisterViewClass("VeskManOrders", [] { return new VeskManOrders; });
}

// The stand-alone form of the training cards: never sends, OK only hides it.
void InstallOrderDialog() {
    // Without an application there is no service slot to fill, so this must run once the instance
    // exists.
    COlbemApp* app = COlbemApp::Instance();
    if (!app)
        return;
    // Copies of the callback share this one pointer, and it turns null by itself when the form is
    // destroyed.
    auto form = std::make_shared<QPointer<VeskOrder>>();
    app->GetServices().showOrderDialog = [form](int side) {
        // Training action 10 shows a buy form, 11 a sell form: one at a time.
        if (*form)
            (*form)->deleteLater();
        *form = new VeskOrder(nullptr);
        (*form)->values.side = side == 1 ? 1 : 0;
        // Deleting the failed form also clears the shared pointer, so the next call starts with no
        // form.
        if (!(*form)->Create()) {
            delete form->data();
            return;
        }
        (*form)->show();
        (*form)->raise();
    };
}

bool DataFileExists(const std::string& name) {
    // The fixed Windows path is mapped to a local one first. A path that doesn't resolve counts as
    // absent, and so does a directory of that name.
    const auto file =
        platform::PathMap::Resolve("c:\\Qeb\\" + name, platform::PathMap::Origin::Outside);
    return file && std::filesystem::is_regular_file(*file);
}

// The accounts over the manager orders, as "accmang.sel" holds them by default.
pg::Document* OpenAccountsWindow(AppDocuments& docs) {
    // Three choices in order: the saved layout if it exists and opens, the plain accounts view if
    // there is no split template, and otherwise a split built here. A saved file that fails to
    // open falls through to the other two.
    if (DataFileExists("accmang.sel"))
        if (pg::Document* doc = docs.OpenDocumentPath("c:\\Qeb\\accmang.sel", nullptr, true))
            return doc;
    if (!docs.SplitTemplate())
        return docs.OpenByDocName("VaccView", true);
    // Static because the layout is given their addresses and is kept by the document after this
    // function returns.
    static const ViewClass accounts{"VeskAcc", [] { return static_cast<pg::View*>(new VeskAcc); }};
    static const ViewClass managerOrders{"VeskManOrders",
                                         [] { return static_cast<pg::View*>(new VeskManOrders); }};
    return docs.Open(docs.SplitTemplate(), std::string(), true, [](pg::Document& doc) {
        auto layout = std::make_unique<PaneSpec>(2, 1);
        layout->SetSlot(0, &accounts, "Accounts");
        layout->SetSlot(1, &managerOrders, "Orders");
        // A document of another class gets no layout, and the unused one is freed when the
        // callback ends.
        if (auto* own = dynamic_cast<COlbemDoc*>(&doc))
            own->SetPaneSpec(std::move(layout));
    });
}

// Opens the document of a view kind and links its views to the logon; false when none opened.
bool OpenBrokerViewDocument(VeskCon& logon, BrokerViewKind kind) {
    AppDocuments* docs = AppDocuments::Instance();
    if (!docs)
        return false;
    pg::Document* doc = nullptr;
    if (kind == BrokerViewKind::Accounts)
        doc = OpenAccountsWindow(*docs);
    else if (kind == BrokerViewKind::Holdings && DataFileExists("Holdings.sel"))
        doc = docs->OpenDocumentPath("c:\\Qeb\\Holdings.sel", nullptr, true);
    // Reached for orders, for holdings without a saved file, and also when an attempt above gave
    // no document.
    if (!doc)
        doc = docs->OpenByDocName(kind == BrokerViewKind::Orders     ? "VoView"
                                  : kind == BrokerViewKind::Holdings ? "V2View"
                                                                     : "VaccView",
                                  true);
    if (!doc)
        return false;
    // The layouts before the link, also in a frame that is not shown yet; every broker pane
    // of the window hears the link.
    pg::MDIChildWnd* frame = AppDocuments::FrameOf(doc);
    // A split window can hold broker views that the document doesn't list, so the frame's children
    // are searched as well. The duplicate check makes sure that a view found both ways is set up
    // and linked once.
    std::vector<pg::View*> panes(doc->Views().begin(), doc->Views().end());
    if (frame)
        for (QWidget* w : frame->findChildren<QWidget*>())
            if (auto* view = dynamic_cast<BrokerGridView*>(w);
                view && std::find(panes.begin(), panes.end(), view) == panes.end())
                panes.push_back(view);
    for (pg::View* view : panes) {
        if (auto* grid = dynamic_cast<BrokerGridView*>(view))
            grid->InitialUpdate();
        view->SendMessage(WmViewLink, 1, pg::LPARAM(&logon));
    }
    // Setting up and linking the views should not leave a newly opened document marked as changed.
    doc->SetModifiedFlag(false);
    // The answer depends on the logon now having a view of this kind, so a document that opened
    // without one still gives false.
    return logon.View(kind) != nullptr;
}

} // namespace

void InstallBrokerWindows(COlbemApp& app, int brokerPort) {
    InstallTradingHost();
    RegisterBrokerViews();
    InstallOrderDialog();
    // Shared by the five services below. It becomes null when the dialog is destroyed, whoever
    // destroys it.
    auto manager = std::make_shared<QPointer<VeskConnections>>();
    COlbemApp::Services& services = app.GetServices();
    // The environment is put together only when there is no dialog; later calls just show and
    // raise the existing one. The broker text is therefore used as the default host at creation
    // and ignored after that.
    services.showBrokerDialog = [&app, manager, brokerPort](const std::string& brokerText) {
        if (!*manager) {
            BrokerEnvironment env;
            env.getParam = [&app](int id, std::string& v) { return app.GetParam(id, v); };
            env.hasAdminRights = [&app] { return app.HasAdminRights(); };
            env.setting = [&app](const std::string& name) {
                std::string v;
                app.GetSetting(name, v);
                return v;
            };
            // Looked up on every use instead of being stored, because the service may be unset or
            // may return no session. Sending then returns 0, a table line is dropped and the user
            // id is empty.
            auto session = [&app]() -> MarketSession* {
                return app.GetServices().marketSession ? app.GetServices().marketSession()
                                                       : nullptr;
            };
            env.sendToServer = [session](const std::string& line) {
                MarketSession* s = session();
                return s ? s->SendToServer(line) : 0;
            };
            // Broker lines enter by the same path as lines from the market server, so the session
            // handles both alike.
            env.dispatchTableLine = [session](const std::string& line) {
                if (MarketSession* s = session())
                    s->OnServerMessage(line);
            };
            env.marketUserId = [session] {
                MarketSession* s = session();
                return s ? s->GetUserId() : std::string();
            };
            env.openWebPage = [&app](const std::string& address) {
                CMainFrame* frame = app.GetMainFrame();
                auto& open = CMainFrame::GetFrameServices().openWebPage;
                if (frame && open)
                    open(*frame, address);
            };
            env.interfaceLanguage = [&app] { return app.InterfaceLanguage(); };
            // Only the stop icon becomes an error; any other kind is shown as information.
            env.box = [&app](const std::string& text, const std::string& caption, BoxIcon icon) {
                if (CMainFrame* frame = app.GetMainFrame())
                    frame->ShowMessage(text, caption,
                                       icon == BoxIcon::Stop ? MessageIcon::Error
                                                             : MessageIcon::Information);
            };
            env.seal = [&app](const std::string& plain) {
                // No key to seal with: kept as given, in memory only.
                CMainFrame* frame = app.GetMainFrame();
                std::string sealed = frame ? frame->SealSecret(plain) : std::string();
                return sealed.empty() ? plain : sealed;
            };
            // The counterpart of seal: text that can't be opened comes back unchanged. A value
            // that seal had to keep as given therefore survives the round trip.
            env.open = [&app](const std::string& stored) {
                CMainFrame* frame = app.GetMainFrame();
                if (!frame)
                    return stored;
                return frame->OpenSecret(stored).value_or(stored);
            };
            env.openViewDocument = OpenBrokerViewDocument;
            // The version and the port are copied once, when the dialog is built.
            env.versionNumber = app.GetVersionNumber();
            env.brokerPort = brokerPort;
            // Without a current loop nothing has been created yet, so the pointer stays null and
            // the next call tries again.
            env.loop = platform::EventLoop::Current();
            if (!env.loop)
                return;
            *manager = new VeskConnections(std::move(env), app.GetMainFrame());
            (*manager)->defaultHost = brokerText;
            if (!(*manager)->Create())
                return;
            // A list that arrived before the dialog existed was passed over by the brokerList
            // service below, so it is fetched from the application here.
            if (!app.BrokerList().empty())
                (*manager)->SetBrokerList(app.BrokerList());
        }
        (*manager)->show();
        (*manager)->raise();
    };
    services.brokerList = [manager](const std::string& text) {
        if (*manager)
            (*manager)->SetBrokerList(text);
    };
    // Reports on the connection at index 0 only, and gives 0 while there is no dialog.
    services.brokerLinkUp = [manager] { return *manager && (*manager)->IsConnectionUp(0) ? 1 : 0; };
    services.disconnectBroker = [manager] {
        return *manager && (*manager)->DisconnectAt(0) ? 1 : 0;
    };
    services.closeBrokerDialog = [manager] {
        if (*manager) {
            (*manager)->CloseAll();
            // The pointer is read again after CloseAll, so if closing has already destroyed the
            // dialog this deletes null, which does nothing. Afterwards the shared pointer is empty
            // and the next showBrokerDialog builds a new dialog.
            delete manager->data();
        }
    };
}

} // namespace olbem
