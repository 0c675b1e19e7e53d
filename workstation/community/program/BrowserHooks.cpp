#include "workstation/community/program/BrowserHooks.h"

#include "platform/gui/Document.h"
#include "workstation/community/CommunitySmall.h"
#include "workstation/community/NTreeView.h"
#include "workstation/community/NewsFrame.h"
#include "workstation/community/NewsReader.h"
#include "workstation/community/Surfer.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"

namespace olbem {

namespace {

// The next browser view made is off the record (the news site's address carries the login).
bool g_nextPrivate = false;

void OpenPage(const std::string& address, bool offTheRecord) {
    AppDocuments* docs = AppDocuments::Instance();
    if (!docs)
        return;
    g_nextPrivate = offTheRecord;
    platform::gui::Document* doc = docs->OpenByDocName("Surfer", true);
    g_nextPrivate = false;
    if (!doc || doc->Views().empty())
        return;
    if (auto* view = dynamic_cast<Surfer*>(doc->Views().front())) {
        view->SetBars(1, 1);
        view->NavigateTo(address);
    }
}

} // namespace

void InstallBrowserHooks(COlbemApp&) {
    TMultiDocTemplate::RegisterFrameClass("SurferFrm", [] { return new SurferFrm; });
    TMultiDocTemplate::RegisterViewClass("Surfer", [] { return new Surfer(g_nextPrivate); });
    TMultiDocTemplate::RegisterViewClass("CrView", [] { return new CrView; });
    TMultiDocTemplate::RegisterFrameClass("NChildFrame", [] { return new NChildFrame; });
    // The application of the moment: the makers outlive the one they were installed for.
    TMultiDocTemplate::RegisterViewClass("NTreeView", [] {
        auto* view = new NewsReaderView;
        NTreeView* tree = view->Reader()->TreeView();
        tree->send = [](const std::string& line) {
            COlbemApp* app = COlbemApp::Instance();
            MarketSession* s =
                app && app->GetHooks().marketSession ? app->GetHooks().marketSession() : nullptr;
            return s ? s->SendToServer(line) : 0;
        };
        tree->showNewsLine = [](const std::string& headline) {
            if (COlbemApp* app = COlbemApp::Instance(); app && app->GetMainFrame())
                app->GetMainFrame()->ShowNewsLine(headline);
        };
        return view;
    });
    CMainFrame::GetFactories().openWebPage = [](CMainFrame&, const std::string& address) {
        OpenPage(address, false);
    };
    CMainFrame::GetFactories().openPrivatePage = [](CMainFrame&, const std::string& address) {
        OpenPage(address, true);
    };
}

} // namespace olbem
