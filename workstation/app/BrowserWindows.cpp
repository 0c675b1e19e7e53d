/*
 * Connects the application's service slots and the main frame to the browser, the news reader,
 * received club objects, user objects and club branding. InstallBrowserWindows fills the slots and
 * registers the makers of frames and views; most of the other code runs later, through lambdas
 * that look up the application, documents and session at the moment of the call. Requests leave as
 * text lines over the market session, and their replies return through the frame's hooks, where a
 * number set on the request picks the handler. The objects behind the hooks are shared pointers,
 * kept alive by the hooks and commands that captured them.
 */
#include "workstation/app/BrowserWindows.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QIcon>
#include <QUrl>

#include "platform/core/Archive.h"
#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/Messages.h"
#include "recordsets/records/WRset.h"
#include "recordsets/records/Watcher.h"
#include "workstation/community/ClubBranding.h"
#include "workstation/community/ClubDialogs.h"
#include "workstation/community/CommunitySmall.h"
#include "workstation/community/HDia.h"
#include "workstation/community/NTreeView.h"
#include "workstation/community/NewsFrame.h"
#include "workstation/community/NewsReader.h"
#include "workstation/community/ReceivedObjects.h"
#include "workstation/community/TextMsg.h"
#include "workstation/community/UploadDlgs.h"
#include "workstation/community/UserObjects.h"
#include "workstation/community/WebWindows.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/requests/VFileMan.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/GridOpeners.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/ShellHelp.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

// Given to AddCommandRange with CMainFrame::kFirstUserObjectCommand as the bounds of one range. An
// id in the range has an effect only while the frame's label table has an entry for it.
constexpr std::uint32_t kLastUserObjectCommand = 3000;

// The next browser view made is off the record (the news site's address carries the login).
bool g_nextPrivate = false;

// The "Surfer" view maker takes no arguments, so g_nextPrivate is how the choice reaches it during
// OpenByDocName. The flag is set before that call and cleared right after it, ahead of the early
// return; otherwise a browser opened later by another route would be off the record too.
void OpenPage(const std::string& address, bool offTheRecord) {
    AppDocuments* docs = AppDocuments::Instance();
    if (!docs)
        return;
    g_nextPrivate = offTheRecord;
    platform::gui::Document* doc = docs->OpenByDocName("Surfer", true);
    g_nextPrivate = false;
    // The view maker can return null when the web module is not loaded, so a document without
    // views is possible. The address is then dropped.
    if (!doc || doc->Views().empty())
        return;
    if (auto* view = dynamic_cast<WebPageView*>(doc->Views().front())) {
        view->SetBars(1, 1);
        view->NavigateTo(address);
    }
}

// Gives the mapped place of the received files' folder, or Temp under the path map's root when the
// mapping yields nothing. Only the path is worked out here: the folder may not exist yet.
std::filesystem::path TempFolder() {
    if (auto temp = platform::PathMap::Resolve("c:\\qeb\\Temp"))
        return *temp;
    return platform::PathMap::Root() / "Temp";
}

// A received document saves to its path in the received files' folder, which is made for it.
void KeepReceivedDocument(platform::gui::Document& doc, const std::string& path) {
    // The overload with an error code keeps a failed folder creation from throwing. The document
    // gets its path in either case.
    std::error_code ec;
    std::filesystem::create_directories(TempFolder(), ec);
    doc.SetPathName(path);
}

// A received file that could run a program is never opened: where it was saved is shown.
void TellKeptUnopened(const std::filesystem::path& file) {
    // Without an application object the language is unknown, and the English text is shown.
    COlbemApp* app = COlbemApp::Instance();
    const std::string text =
        app && app->IsArabic()
            // The mark keeps the path's leading '/' where a left-to-right reader expects it.
            ? "تم حفظ الملف ولم يفتح لأنه قد يشغل برنامجا:\n\u200E" + file.string()
            : "The file was saved but not opened, as it could run a program:\n" + file.string();
    ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
}

// What the main frame does with the club objects it receives.
ReceivedObjects::Services ClubObjectServices(CMainFrame& frame) {
    // Several of these lambdas hold the frame by reference as the parent of their windows, so the
    // services must not be called once the frame is gone.
    ReceivedObjects::Services sv;
    sv.showText = [&frame](const std::string& text, const std::string& title) {
        // This window is modeless: the call returns at once and the window deletes itself on
        // closing, which is why it is allocated with new. Text and title are filled in before
        // Create, so they are there when the window is built.
        auto* m = new TextMsg(&frame);
        m->setAttribute(Qt::WA_DeleteOnClose);
        m->text = text;
        m->title = title;
        m->Create();
        m->show();
    };
    sv.openLink = [](const std::string& address) { OpenPage(address, false); };
    sv.showTable = [&frame](const std::vector<std::string>& lines, const std::string& prompt,
                            bool) {
        // Modal, unlike the text window above, so the dialog can live on the stack. OK gives true
        // and every other way of closing it gives false.
        HDia dialog(res::IDD_HTML, &frame);
        dialog.pageId = res::IDR_CONFIRM;
        dialog.prompt = prompt;
        for (const std::string& l : lines)
            dialog.AddLine(l);
        return CMainFrame::RunModalDialog(dialog) == platform::gui::IDOK;
    };
    auto open = [](const std::filesystem::path& p) {
        // fromLocalFile builds a proper file URL, so a '#' or '%' in a file name is not read as
        // URL syntax. openUrl then hands the file to the program the desktop has set for its type.
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
    };
    sv.openFile = open;
    sv.keptUnopened = TellKeptUnopened;
    sv.loadWorkspace = [](const Bytes& bytes) {
        AppDocuments* docs = AppDocuments::Instance();
        if (!docs || !docs->Workspaces())
            return;
        try {
            // The marker is read inside the try block because data too short to hold it throws as
            // well. Only a negative marker leads to a load: with -2 the workspace is read, with 0
            // nothing happens and nothing is reported.
            platform::Archive ar(bytes);
            const std::int32_t marker = ar.ReadLong();
            if (marker < 0)
                docs->Workspaces()->LoadWorkspaceArchive(ar, marker, true);
        } catch (const platform::ArchiveError&) {
            // a damaged workspace is dropped
        }
    };
    sv.openStored = [](const std::string& name, Bytes data, const std::string& title,
                       const std::string& path) {
        COlbemApp* app = COlbemApp::Instance();
        AppDocuments* docs = AppDocuments::Instance();
        if (!app || !docs)
            return;
        // The bytes go into the application's store before the open, since OpenDocumentPath is
        // given only the name. The title is set last, so it replaces whatever the open or the new
        // path may have put there.
        app->Put(name, std::move(data));
        if (platform::gui::Document* doc = docs->OpenDocumentPath(name, nullptr, true)) {
            KeepReceivedDocument(*doc, path);
            doc->SetTitle(title);
        }
    };
    sv.keep = [](const std::string& name, const Bytes& bytes) { GetVStore().Put(name, bytes); };
    sv.error = [](const std::string& text) {
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
    sv.tempFolder = TempFolder();
    return sv;
}

// Returns the session's own result, or 0 when there is no application, no session service or no
// session. The session is looked up for each line, so services built on this can be made before a
// session exists.
int SendLine(const std::string& line) {
    COlbemApp* app = COlbemApp::Instance();
    MarketSession* s =
        app && app->GetServices().marketSession ? app->GetServices().marketSession() : nullptr;
    return s ? s->SendToServer(line) : 0;
}

// Reads the leading number of a workspace archive and leaves the archive positioned behind it,
// where the workspace calls go on reading. Data too short for the number gives no value instead of
// an exception, so a caller can tell a missing marker from a marker of 0.
std::optional<std::int32_t> ReadMarker(platform::Archive& ar) {
    try {
        return ar.ReadLong();
    } catch (const platform::ArchiveError&) {
        return std::nullopt;
    }
}

// The main frame's user objects over the program's dialogs, store and session.
UserObjects::Services UserObjectServices(CMainFrame& frame) {
    UserObjects::Services sv;
    sv.askUpload = [&frame](UserObjects::UploadFields& f) {
        // The fields are copied in, edited, and copied back only on OK, so Cancel leaves the
        // caller's values as they were. The address is output only: it comes from the dialog's
        // extra field, and an earlier value is not shown.
        UploadDlg d(&frame);
        d.folder = f.folder;
        d.name = f.name;
        d.type = f.ext;
        d.linkMode = f.link ? 1 : 0;
        if (CMainFrame::RunModalDialog(d) != platform::gui::IDOK)
            return false;
        f.folder = d.folder;
        f.name = d.name;
        f.ext = d.type;
        f.address = d.extra;
        return true;
    };
    sv.workspaceArchive = [] {
        platform::Archive ar;
        AppDocuments* docs = AppDocuments::Instance();
        // The value -2 is negative, as the workspace loaders in this code require of the marker
        // they read. Without documents or workspaces nothing is written to the archive.
        if (docs && docs->Workspaces())
            docs->Workspaces()->SaveWorkspaceArchive(ar, -2, true);
        return Bytes(ar.Buffer().begin(), ar.Buffer().end());
    };
    sv.upload = [](const std::string& name, Bytes bytes) {
        auto* send = new ObjectSend; // reports its own outcome, then deletes itself
        send->Start(name, std::move(bytes));
    };
    sv.documentTypes = [] {
        std::vector<std::pair<std::string, std::string>> rows;
        ZRset rs;
        rs.Open(0, "Select Name, Note from UObj where Type_ID = 9 order by Note", 0);
        // IsOpen is tested before IsEOF, so a query that could not be opened gives an empty list.
        // Fields 0 and 1 follow the select list, Name and then Note, and the pairs keep the
        // query's order by Note.
        for (rs.MoveFirst(); rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
            std::string name, note;
            rs.GetFieldValue(0, name);
            rs.GetFieldValue(1, note);
            rows.emplace_back(name, note);
        }
        return rows;
    };
    sv.chooseFile = [&frame](const std::string& filter) {
        platform::gui::FileDialogRequest r;
        r.open = true;
        r.filter = filter;
        r.flags = platform::gui::OFN_FILEMUSTEXIST | platform::gui::OFN_HIDEREADONLY;
        r.parent = &frame;
        // Cancel comes back as an empty string, so the caller has to test for that before using
        // the path.
        return platform::gui::GetFileName(r).value_or(std::string());
    };
    sv.error = [](const std::string& text) {
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
    sv.isAdmin = [] {
        COlbemApp* app = COlbemApp::Instance();
        return app && app->HasAdminRights();
    };
    sv.moderate = [&frame](const std::string& name, bool& remove, bool& hide) {
        // The hide argument works both ways: it presets the dialog and receives the answer, where
        // 1 means hide. The remove argument is output only. Neither is changed unless the dialog
        // ends with OK.
        CommMan d(&frame);
        d.pageName = name;
        d.showOrHide = hide ? 1 : 0;
        if (CMainFrame::RunModalDialog(d) != platform::gui::IDOK)
            return false;
        remove = d.remove != 0;
        hide = d.showOrHide == 1;
        return true;
    };
    sv.flagsOf = [](long id) -> long {
        COlbemApp* app = COlbemApp::Instance();
        std::string value;
        // The result is 0 when there is no application or the query yields no value, so the caller
        // cannot tell a missing row from a row whose flags are 0.
        if (app && app->QuerySingleValue(
                       platform::FormatC("Select flags from UObj where id = %ld", id), value))
            return platform::ReadLong(value);
        return 0L;
    };
    sv.send = [](const std::string& line) { SendLine(line); };
    sv.stored = [](const std::string& name) -> std::optional<Bytes> {
        COlbemApp* app = COlbemApp::Instance();
        int length = 0;
        // Get hands out a bare pointer and a length. The bytes are copied into the result, which
        // then does not depend on how long that pointer stays valid. A null pointer means no
        // value, whereas a stored object of length 0 with a non-null pointer gives an empty
        // vector.
        const unsigned char* bytes = app ? app->Get(name, length) : nullptr;
        if (!bytes)
            return std::nullopt;
        return Bytes(bytes, bytes + length);
    };
    sv.store = [](const std::string& name, Bytes bytes) {
        if (COlbemApp* app = COlbemApp::Instance())
            app->Put(name, std::move(bytes));
    };
    sv.openLink = [](const std::string& address) { OpenPage(address, false); };
    sv.openDocument = [](const std::string& name, const std::string& title,
                         const std::string& path) {
        AppDocuments* docs = AppDocuments::Instance();
        // Puts nothing in the store itself, unlike openStored for club objects. False means that
        // no document opened, and then neither path nor title is set.
        platform::gui::Document* doc = docs ? docs->OpenDocumentPath(name, nullptr, true) : nullptr;
        if (!doc)
            return false;
        KeepReceivedDocument(*doc, path);
        doc->SetTitle(title);
        return true;
    };
    sv.requestDataImg = [](const std::string& query, const std::string& name,
                           const std::string& continuation) {
        auto* request = new FileImg; // the frame deletes it when it arrives
        request->SetKey("DataImg:");
        // Tag 0 brings the reply back to UserObjects::OnDownload through the frame's
        // received-object hook. The name and continuation set below are read again there with
        // GetObjectName and GetText, so the request itself carries what to do next and no table of
        // pending downloads is needed.
        request->SetNotice(WmFileReceived, 0);
        request->SetNames(name, {});
        request->SetText(continuation);
        std::string line;
        request->BuildRequest(query, line);
        SendLine(line);
    };
    sv.missing = [](const Bytes& bytes) -> std::optional<std::vector<std::string>> {
        AppDocuments* docs = AppDocuments::Instance();
        if (!docs || !docs->Workspaces())
            return std::nullopt;
        platform::Archive ar(bytes);
        // The marker is read only to step over it, so that the listing starts at the right place;
        // its value is not checked. No value as the result means the list could not be made, while
        // an empty list means that nothing is missing.
        if (!ReadMarker(ar))
            return std::nullopt;
        std::vector<std::string> list;
        try {
            docs->Workspaces()->ListMissingWorkspaceObjects(ar, list);
        } catch (const platform::ArchiveError&) {
            return std::nullopt;
        }
        return list;
    };
    sv.loadWorkspace = [](const Bytes& bytes) {
        AppDocuments* docs = AppDocuments::Instance();
        if (!docs || !docs->Workspaces())
            return false;
        platform::Archive ar(bytes);
        std::optional<std::int32_t> marker = ReadMarker(ar);
        // A load is tried only behind a negative marker: bytes that begin with 0, or are too short
        // for a marker, give false before any workspace code runs. After that, a non-zero result
        // of the load counts as success.
        if (!marker || *marker >= 0)
            return false;
        try {
            return docs->Workspaces()->LoadWorkspaceArchive(ar, *marker, true) != 0;
        } catch (const platform::ArchiveError&) {
            return false; // a damaged workspace is dropped
        }
    };
    sv.loadStoredWorkspace = [](const std::string& name) {
        AppDocuments* docs = AppDocuments::Instance();
        if (docs && docs->Workspaces())
            docs->Workspaces()->LoadWorkspaceObject(name);
    };
    auto open = [](const std::filesystem::path& p) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(p.string())));
    };
    sv.openFile = open;
    sv.keptUnopened = TellKeptUnopened;
    // Worked out once, when the services are built, and not again for each received object.
    sv.tempFolder = TempFolder();
    return sv;
}

ClubBranding::Services BrandingServices(CMainFrame& frame) {
    ClubBranding::Services sv;
    sv.ignoreClubProfile = [] {
        COlbemApp* app = COlbemApp::Instance();
        std::string value;
        // Only the exact value "1" makes the club profile ignored. A missing setting, another
        // value or no application gives false.
        return app && app->GetSetting("IgnoreClubProfile", value) && value == "1";
    };
    sv.request = [](int kind, const std::string& itemId, long typeId, const std::string& nameEng) {
        auto* request = new FileImg; // the frame deletes it when it arrives
        request->SetKey("CommDataImg:");
        // The kind travels as the notice's value and comes back as the second argument of the
        // branding hook, which passes it with the bytes to ClubBranding::OnObject. A reply thus
        // finds its use without a list of open requests.
        request->SetNotice(WmClubBranding, std::uintptr_t(kind));
        request->SetNames(itemId, {});
        request->SetKind(int(typeId));
        request->SetTitle(nameEng);
        std::string line;
        // BuildRequest fills the line that is sent, so the key, names, kind and title are set
        // before it.
        request->BuildRequest(itemId, line);
        SendLine(line);
    };
    sv.profileLoaded = [&frame] { return frame.IsProfileLoaded(); };
    sv.setIcon = [&frame](const std::filesystem::path& icon) {
        frame.setWindowIcon(QIcon(QString::fromStdString(icon.string())));
    };
    sv.repointShortcuts = [](const std::filesystem::path& icon) {
        ShellHelp shell;
        for (int folder : {0, 11})
            shell.UpdateShortcut(folder, "Zorvan Internet", icon.string(), true);
    };
    sv.setTitle = [&frame](const std::string& title) {
        frame.setWindowTitle(QString::fromStdString(title));
    };
    sv.loadWorkspace = [](const Bytes& bytes) {
        AppDocuments* docs = AppDocuments::Instance();
        platform::Archive ar(bytes);
        std::optional<std::int32_t> marker = ReadMarker(ar);
        // The result -1 means that no marker could be read. The result 1 covers all the rest: a
        // loaded workspace, a marker of 0 or above, which is skipped, missing workspaces, and a
        // workspace dropped as damaged. A caller must not take 1 as proof that a layout was
        // loaded.
        if (!marker)
            return -1;
        if (*marker < 0 && docs && docs->Workspaces()) {
            try {
                docs->Workspaces()->LoadWorkspaceArchive(ar, *marker, true);
            } catch (const platform::ArchiveError&) {
                // a damaged workspace is dropped
            }
        }
        return 1;
    };
    sv.error = [](const std::string& text) {
        ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONHAND);
    };
    sv.tempFolder = TempFolder();
    return sv;
}

// New branding rows of the club-object table start their downloads; a changed Version of a
// user object drops its cached copy.
struct TableWatches {
    // Has to be set before the first watch is added, because OnClubObject calls it without a null
    // check.
    std::shared_ptr<ClubBranding> branding;
    // Each list is given a watch only while it is empty, so a table declared twice does not report
    // its rows twice. When the table goes away the callback removes the entry, and a later
    // declaration can add a watch again.
    kelmora::WatchList clubObjects, userObjects;

    static std::string Column(kelmora::WRset* set, kelmora::WRecord* record, const char* name) {
        std::string value;
        // The column's place is looked up by name on each call, so the order of the table's
        // columns does not matter. A table without the column gives an empty string.
        const int column = set->GetColumnSeq(name);
        if (column >= 0)
            set->GetData(record, column, value);
        return value;
    }
    static int OnClubObject(long, unsigned long event, void* context, void* sender, void* item,
                            void*) {
        // The callback is static, and its object arrives as the context pointer that OnDeclared
        // gave to Watch.
        auto* self = static_cast<TableWatches*>(context);
        // This event has to be handled before the casts below: here the item is what the watch
        // list removes, not a record.
        if (event == kelmora::WatchGoingAway) {
            self->clubObjects.Remove(item, 1);
            return 0;
        }
        if (event != kelmora::WatchInsert || !sender || !item)
            return 0;
        auto* set = static_cast<kelmora::WRset*>(sender);
        auto* record = static_cast<kelmora::WRecord*>(item);
        self->branding->OnRow(Column(set, record, "ID"), Column(set, record, "Name_Eng"),
                              platform::ReadLong(Column(set, record, "Type_ID")));
        return 0;
    }
    static int OnUserObject(long, unsigned long event, void* context, void* sender, void* item,
                            void*) {
        auto* self = static_cast<TableWatches*>(context);
        if (event == kelmora::WatchGoingAway) {
            self->userObjects.Remove(item, 1);
            return 0;
        }
        if (event != kelmora::WatchUpdate || !sender || !item)
            return 0;
        auto* set = static_cast<kelmora::WRset*>(sender);
        auto* record = static_cast<kelmora::WRecord*>(item);
        const int version = set->GetColumnSeq("Version");
        // The dirty list holds the sequence numbers of changed columns. If Version is column 4, a
        // list of 2 and 4 drops the cached copy, while a list of 2 alone leaves it, so a change to
        // other columns costs no new download.
        const std::vector<int>& dirty = record->GetDirtyList();
        if (version < 0 || std::find(dirty.begin(), dirty.end(), version) == dirty.end())
            return 0;
        if (COlbemApp* app = COlbemApp::Instance())
            app->Remove(
                CachedUserObjectName(Column(set, record, "Name"), Column(set, record, "ext")));
        return 0;
    }
    void OnDeclared(const std::string& name) {
        // Names are compared without regard to case, so "UObj" and "UOBJ" reach the same branch.
        // The watches get this object as a bare pointer, so it must live as long as they do; the
        // shared pointer captured in the frame's table hook holds it.
        kelmora::WRset* set = kelmora::WRset::GetEntity(name);
        if (!set)
            return;
        if (platform::AsciiLower(name) == "club_obj" && clubObjects.IsEmpty())
            clubObjects.Add(
                set->Watch(kelmora::WatchInsert | kelmora::WatchGoingAway, OnClubObject, this));
        else if (platform::AsciiLower(name) == "uobj" && userObjects.IsEmpty())
            userObjects.Add(
                set->Watch(kelmora::WatchUpdate | kelmora::WatchGoingAway, OnUserObject, this));
    }
};

void InstallUserObjectCommands(CMainFrame& frame, const std::shared_ptr<UserObjects>& objects,
                               const std::shared_ptr<ClubBranding>& branding) {
    // Each command captures its own share of the objects, so they stay alive as long as the frame
    // keeps the commands.
    frame.AddCommand(res::ID_MAIN_UPLOAD_LAYOUT, [objects] { objects->UploadLayout(); });
    frame.AddCommand(res::ID_MAIN_UPLOAD2, [objects] { objects->UploadDocument(); });
    frame.AddCommand(res::ID_UPLOAD_LINK, [objects] { objects->UploadLink(); });
    frame.AddCommandRange(CMainFrame::kFirstUserObjectCommand, kLastUserObjectCommand,
                          [&frame, objects](std::uint32_t id) {
                              const auto& labels = frame.GetUserObjectCommands();
                              auto it = labels.find(id);
                              // The labels are read when the command arrives, not when the range
                              // is installed, so entries added later work. An id without a label
                              // does nothing.
                              if (it == labels.end())
                                  return;
                              // The handler gets only the command id, so the state of the Shift
                              // key is asked from Qt at this moment and passed on with the label.
                              const bool shift =
                                  QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
                              objects->OnUserObjectCommand(it->second, shift);
                          });
    if (AppDocuments* docs = AppDocuments::Instance()) {
        docs->SetUserObjectRequester(
            [objects](const std::string& name) { objects->RequestDataImg(name); });
        if (docs->Workspaces())
            docs->Workspaces()->GetServices().openProfile = [objects,
                                                             branding](const std::string& name) {
                // An empty name selects the club's own profile, which the branding opens; any
                // other name is opened as a user object's profile.
                return name.empty() ? branding->OpenClubProfile() : objects->OpenProfile(name);
            };
    }
}

} // namespace

void InstallBrowserWindows(COlbemApp& app) {
    // The last step of start-up: the news window, which stays open until the program ends.
    app.GetServices().newsReader = [] {
        // The step reports true even when there are no documents to show the window in.
        if (AppDocuments* docs = AppDocuments::Instance())
            docs->ShowNewsReader();
        return true;
    };
    app.GetServices().recentHeadlines = [](int count, std::vector<std::string>& out) {
        AppDocuments* docs = AppDocuments::Instance();
        platform::gui::Document* news = docs ? docs->NewsReader() : nullptr;
        // A count of 0 also covers the cases with no news window, no view in it, or a first view
        // of another class; the output list is then left untouched.
        if (!news || news->Views().empty())
            return 0;
        auto* view = dynamic_cast<NewsReaderView*>(news->Views().front());
        return view ? view->Reader()->GetRecentHeadlines(count, out) : 0;
    };
    // Club objects (tags 1 and 2) once the frame exists; the frame deletes the request after.
    app.GetServices().mainFrame = [made = app.GetServices().mainFrame] {
        // The service set before this one is captured by value and runs first, and false from it
        // ends the step. InstallBrowserWindows must therefore run after that service is set, and
        // code that later replaces the slot without calling the old function would lose all the
        // hooks installed below.
        if (made && !made())
            return false;
        COlbemApp* a = COlbemApp::Instance();
        CMainFrame* frame = a ? a->GetMainFrame() : nullptr;
        if (!frame)
            return true;
        auto objects = std::make_shared<ReceivedObjects>(ClubObjectServices(*frame));
        auto userObjects = std::make_shared<UserObjects>(UserObjectServices(*frame));
        auto branding = std::make_shared<ClubBranding>(BrandingServices(*frame));
        InstallUserObjectCommands(*frame, userObjects, branding);
        auto watches = std::make_shared<TableWatches>();
        watches->branding = branding;
        // The hook owns the watches' object, which nothing else holds once this function returns.
        frame->SetTableDeclaredHook(
            [watches](const std::string& name) { watches->OnDeclared(name); });
        frame->SetBrandingHook([branding](Sink& request, std::uintptr_t kind) {
            // A request of another class is ignored, as only FileImg carries the buffer read here.
            if (auto* img = dynamic_cast<FileImg*>(&request))
                branding->OnObject(int(kind), img->GetBuffer());
        });
        frame->SetReceivedObjectHook([objects, userObjects](Sink& request, std::uintptr_t tag) {
            auto* img = dynamic_cast<FileImg*>(&request);
            // Tag 0 marks a user object's download, set in requestDataImg, and its buffer is taken
            // out of the request. Tags 1 and 2 mark club objects, whose bytes are copied; a
            // request with any other tag is passed over.
            if (img && tag == 0) {
                userObjects->OnDownload(img->GetObjectName(), img->GetText(), img->TakeBuffer());
                return;
            }
            if (!img || (tag != 1 && tag != 2))
                return;
            const Bytes bytes = img->GetBuffer();
            // An envelope's own title still wins for the objects that carry one.
            objects->OnClubObject(img->GetKind(), int(tag), img->GetObjectName(), img->GetTitle(),
                                  bytes);
        });
        return true;
    };
    // The web module loads with the first browser; without it the frame stays a plain one and
    // no view is made, so the window is not opened.
    TMultiDocTemplate::RegisterFrameClass("SurferFrm", []() -> platform::gui::MDIChildWnd* {
        if (WebWindows* web = Web())
            return web->NewBrowserFrame();
        return new TMDIChildWnd;
    });
    TMultiDocTemplate::RegisterViewClass("Surfer", []() -> platform::gui::View* {
        // The frame's maker loaded the module, or told the user why not.
        WebWindows* web = LoadedWeb();
        // The flag is true only while OpenPage opens a private page, so a browser opened by
        // another route gets false.
        return web ? web->NewBrowser(g_nextPrivate) : nullptr;
    });
    TMultiDocTemplate::RegisterViewClass("CrView", [] { return new CrView; });
    TMultiDocTemplate::RegisterFrameClass("NChildFrame", [] { return new NChildFrame; });
    // The application of the moment: the makers outlive the one they were installed for.
    TMultiDocTemplate::RegisterViewClass("NTreeView", [] {
        auto* view = new NewsReaderView;
        // The callbacks are set before the view is returned, so the tree can already send and show
        // headlines when its owner first uses it.
        NTreeView* tree = view->Reader()->TreeView();
        tree->send = [](const std::string& line) {
            COlbemApp* app = COlbemApp::Instance();
            MarketSession* s = app && app->GetServices().marketSession
                                   ? app->GetServices().marketSession()
                                   : nullptr;
            return s ? s->SendToServer(line) : 0;
        };
        tree->showNewsLine = [](const std::string& headline) {
            if (COlbemApp* app = COlbemApp::Instance(); app && app->GetMainFrame())
                app->GetMainFrame()->ShowNewsLine(headline);
        };
        return view;
    });
    // The two page services differ only in the flag given to OpenPage. An address that carries a
    // login belongs to the private one.
    CMainFrame::GetFrameServices().openWebPage = [](CMainFrame&, const std::string& address) {
        OpenPage(address, false);
    };
    CMainFrame::GetFrameServices().openPrivatePage = [](CMainFrame&, const std::string& address) {
        OpenPage(address, true);
    };
    CMainFrame::GetFrameServices().diagnostics = [](CMainFrame& frame) {
        // The dialog is handed its modal runner and its message box as functions, so it opens and
        // reports the same way as the program's other dialogs.
        ShowDiagnosticsDialog(
            &frame, [](platform::gui::Dialog& d) { return CMainFrame::RunModalDialog(d); },
            [](const std::string& outcome) {
                ThemedMessageBox(outcome, platform::gui::MB_OK | platform::gui::MB_ICONASTERISK);
            });
    };
}

} // namespace olbem
