/*
 * Connects the web browser, the news reader and received club objects to the application through
 * hooks and view factories. InstallBrowserHooks only registers functions; they run later, when a
 * frame, a view or a page is asked for. A page request goes through OpenPage, which opens the
 * "Surfer" document and steers its first view. A received object goes from the main frame's hook
 * to a ReceivedObjects, which acts through the services that ClubObjectServices builds. OpenPage
 * and the "Surfer" view maker share g_nextPrivate, because the maker takes no arguments.
 */
#include "workstation/community/program/BrowserHooks.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/core/Archive.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Document.h"
#include "platform/gui/Messages.h"
#include "workstation/community/HDia.h"
#include "workstation/community/ReceivedObjects.h"
#include "workstation/community/TextMsg.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/TMessage.h"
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

// Gives up quietly when there is no AppDocuments, when the document does not open, or when it has
// no view.
void OpenPage(const std::string& address, bool offTheRecord) {
    AppDocuments* docs = AppDocuments::Instance();
    if (!docs)
        return;
    // Must be set before the open, which runs the view maker, and cleared straight after, or the
    // next Surfer view made by another route would be off the record too.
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

// What the main frame does with the club objects it receives.
ReceivedObjects::Services ClubObjectServices(CMainFrame& frame) {
    // The services that capture the frame hold it by reference, so they must not be called once
    // the frame is gone.
    ReceivedObjects::Services sv;
    sv.showText = [&frame](const std::string& text, const std::string& title) {
        // Shown without blocking, so it lives on the heap and WA_DeleteOnClose frees it when the
        // user closes it.
        auto* m = new TextMsg(&frame);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->text = text;
        m->title = title;
        m->Create();
        m->show();
    };
    sv.openLink = [](const std::string& address) { OpenPage(address, false); };
    sv.showTable = [&frame](const std::vector<std::string>& lines, const std::string& prompt, bool) {
        // A modal dialog can live on the stack. The answer is true for OK alone; any other way of
        // closing it counts as a refusal.
        HDia dialog(HDia::kDialogTemplate, &frame);
        dialog.pageId = HDia::kConfirmPage;
        dialog.prompt = prompt;
        for (const std::string& l : lines)
            dialog.AddLine(l);
        return CMainFrame::RunModalDialog(dialog) == platform::gui::IDOK;
    };
    auto open = [](const std::filesystem::path& p) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
    };
    sv.openFile = open;
    sv.openFolder = open;
    sv.loadWorkspace = [](const Bytes& bytes) {
        AppDocuments* docs = AppDocuments::Instance();
        if (!docs || !docs->Workspaces())
            return;
        try {
            platform::Archive ar(bytes);
            // The marker is read off first and handed on, so the loader starts just behind it.
            // Only a negative marker is accepted: -1 goes to the loader, 5 is dropped without a
            // message.
            const std::int32_t marker = ar.ReadLong();
            if (marker < 0)
                docs->Workspaces()->LoadWorkspaceArchive(ar, marker, true);
        } catch (const platform::ArchiveError&) {
            // a damaged workspace is dropped
        }
    };
    sv.openStored = [](const std::string& name, Bytes data, const std::string& title) {
        COlbemApp* app = COlbemApp::Instance();
        AppDocuments* docs = AppDocuments::Instance();
        if (!app || !docs)
            return;
        // The bytes are stored before the open because the document is then opened by this same
        // name. Afterwards the title replaces that name as both caption and path.
        app->Put(name, std::move(data));
        if (platform::gui::Document* doc = docs->OpenDocumentPath(name, nullptr, true)) {
            doc->SetTitle(title);
            doc->SetPathName(title);
        }
    };
    sv.keep = [](const std::string& name, const Bytes& bytes) { GetVStore().Put(name, bytes); };
    sv.error = [](const std::string& text) {
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
    if (auto temp = platform::PathMap::Resolve("c:\\qeb\\Temp"))
        sv.tempFolder = *temp;
    else
        sv.tempFolder = platform::PathMap::Root() / "Temp";
    return sv;
}

} // namespace

// Wraps the main frame hook already installed, so one that is set later without calling its
// predecessor would drop the club objects.
void InstallBrowserHooks(COlbemApp& app) {
    // Club objects (tags 1 and 2) once the frame exists; the frame deletes the request after.
    app.GetHooks().mainFrame = [made = app.GetHooks().mainFrame] {
        // The earlier hook runs first, and its failure is passed on. Having no earlier hook counts
        // as success, and so does a missing frame below.
        if (made && !made())
            return false;
        COlbemApp* a = COlbemApp::Instance();
        CMainFrame* frame = a ? a->GetMainFrame() : nullptr;
        if (!frame)
            return true;
        // The hook shares ownership, so one ReceivedObjects serves all requests for as long as the
        // hook exists.
        auto objects = std::make_shared<ReceivedObjects>(ClubObjectServices(*frame));
        frame->SetReceivedObjectHook([objects](Sink& request, std::uintptr_t tag) {
            auto* img = dynamic_cast<FileImg*>(&request);
            if (!img || (tag != 1 && tag != 2))
                return;
            // A copy of its own, independent of the request's buffer.
            const Bytes bytes = img->GetBuffer();
            // The request carries no title of its own; an envelope carries one.
            objects->OnClubObject(img->GetKind(), int(tag), img->GetObjectName(), {}, bytes);
        });
        return true;
    };
    TMultiDocTemplate::RegisterFrameClass("SurferFrm", [] { return new SurferFrm; });
    // The flag is read each time a view is made, not at registration.
    TMultiDocTemplate::RegisterViewClass("Surfer", [] { return new Surfer(g_nextPrivate); });
    TMultiDocTemplate::RegisterViewClass("CrView", [] { return new CrView; });
    TMultiDocTemplate::RegisterFrameClass("NChildFrame", [] { return new NChildFrame; });
    // The application of the moment: the makers outlive the one they were installed for.
    TMultiDocTemplate::RegisterViewClass("NTreeView", [] {
        // The class registered as "NTreeView" is the whole reader view; the tree inside it gets
        // the callbacks.
        auto* view = new NewsReaderView;
        NTreeView* tree = view->Reader()->TreeView();
        tree->send = [](const std::string& line) {
            COlbemApp* app = COlbemApp::Instance();
            // The session is looked up for each line, so a changed session is picked up. Without
            // an application, hook or session the result is 0.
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
