/*
 * Supplies the dialogs, uploads and window that the club commands need, on top of the program's
 * main frame. InstallClubs registers one port object for the dialogs and fills the service slots
 * of the frame, the grid, position and chart views; the work is done later, when a command calls
 * one of them. Uploads follow one path: ask for a folder and name, join them with the type by
 * dots, and give the bytes to an ObjectSend that manages its own lifetime.
 */
#include "workstation/app/Clubs.h"

#include <filesystem>
#include <optional>

#include <QMdiSubWindow>

#include "platform/core/Archive.h"
#include "platform/core/Number.h"
#include "platform/core/PathMap.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "workstation/community/Chat.h"
#include "workstation/community/ClubDialogs.h"
#include "workstation/community/ClubsFrame.h"
#include "workstation/community/TextMsg.h"
#include "workstation/community/UploadDlgs.h"
#include "workstation/community/clubs/ClubPort.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/PosView.h"
#include "workstation/views/TView.h"

namespace olbem {

namespace {

namespace pg = platform::gui;

// The club commands' dialogs over the program's windows.
class ProgramClubPort : public clubs::ClubDialogPort {
public:
    explicit ProgramClubPort(COlbemApp& app) : m_app(app) {}

    bool OpenFile(const std::string& filter, std::string& path) override {
        pg::FileDialogRequest r;
        r.open = true;
        r.filter = filter;
        r.flags = pg::OFN_FILEMUSTEXIST | pg::OFN_HIDEREADONLY;
        r.parent = Frame();
        // The caller's path is written only when a file was chosen, so Cancel leaves it as it was.
        std::optional<std::string> chosen = pg::GetFileName(r);
        if (!chosen)
            return false;
        path = *chosen;
        return true;
    }
    bool RunUpload2(clubs::Upload2Fields& f) override {
        Upload2Dlg d(Frame());
        d.linkMode = f.linkMode;
        d.name = f.name;
        d.extra = f.extra;
        // The link mode only configures the dialog; name and extra are copied back, and only on
        // OK.
        if (d.DoModal() != pg::IDOK)
            return false;
        f.name = d.name;
        f.extra = d.extra;
        return true;
    }
    bool RunUserId(const std::string& caption, std::string& userId) override {
        UserIDDlg d(Frame());
        d.caption = caption;
        if (d.DoModal() != pg::IDOK)
            return false;
        userId = d.userId;
        return true;
    }
    bool ComposeText(clubs::ComposedText& t) override {
        TextMsg d(Frame());
        // The same window class shows received text elsewhere; this flag makes it an editor, and
        // its three texts are read only after OK.
        d.editable = 1;
        if (d.DoModal() != pg::IDOK)
            return false;
        t.title = d.title;
        t.text = d.text;
        t.plainText = d.plainText;
        return true;
    }
    void ShowStop(const std::string& text) override {
        ThemedMessageBox(text, pg::MB_OK | pg::MB_ICONHAND);
    }
    void OpenChat(const std::string& userName) override {
        // The program-wide text the message carries; the main window copies it.
        static std::string peer;
        // The message carries the address of this string, not its characters, so the string must
        // be filled before the send and must not be a temporary. Without a main frame no chat is
        // opened.
        peer = userName;
        if (CMainFrame* frame = m_app.GetMainFrame())
            frame->SendMessage(res::WmOpenChat, 1, reinterpret_cast<pg::LPARAM>(&peer));
    }

    bool RunNotes(std::string& english, std::string& arabic) override {
        // The modal runner is passed in as a function, so the dialog code opens its window the way
        // the main frame does.
        return RunNotesDialog(Frame(), &CMainFrame::RunModalDialog, english, arabic);
    }
    bool RunVoteForm(const std::vector<std::string>& lines,
                     std::map<std::string, std::string>& values) override {
        return RunVoteFormDialog(Frame(), &CMainFrame::RunModalDialog, lines, values);
    }
    void OpenVoteWindow(const clubs::VoteWindow& window, clubs::ClubObj& item) override {
        OpenVoteDialog(Frame(), window, item);
    }
    platform::MessageTarget* MainWindow() override {
        CMainFrame* frame = m_app.GetMainFrame();
        return frame ? static_cast<platform::MessageTarget*>(frame) : nullptr;
    }

private:
    // Asked at each use, because the port can be made before the main frame exists. The parent is
    // null until then.
    QWidget* Frame() const { return m_app.GetMainFrame(); }
    COlbemApp& m_app;
};

// The upload dialog of a grid view's document: folder and name from its path or title, the
// type from its template; on OK the view file goes as "folder.name.type".
pg::Window* UploadView(GridView& view) {
    UploadDlg d(&view);
    std::string title = view.CaptionText();
    if (pg::Document* doc = view.GetDocument())
        title = doc->GetTitle();
    // A first dot past the start splits off the folder, and the name ends at the next dot.
    // "Metals.Gold.sav" gives the folder "Metals" and the name "Gold", and is sent as
    // "Metals.Gold.sav" if the dialog is left unchanged. "Gold" alone gives only a name, and the
    // dialog keeps its own folder.
    const std::size_t dot = title.find('.');
    if (dot != std::string::npos && dot > 0) {
        d.folder = title.substr(0, dot);
        title = title.substr(dot + 1);
    }
    d.name = title.substr(0, title.find('.'));
    d.type = "sav";
    if (d.DoModal() != pg::IDOK)
        return nullptr;
    platform::Archive ar;
    // The view is written out only after OK, so Cancel costs nothing and the upload has the
    // definition as it stands at that moment.
    view.SerializeDefinition(ar);
    const std::vector<std::uint8_t>& bytes = ar.Buffer();
    auto* request = new ObjectSend; // owns itself from Start on
    request->Start(d.folder + "." + d.name + "." + d.type,
                   std::vector<unsigned char>(bytes.begin(), bytes.end()));
    return nullptr;
}

// The upload dialog over a user object's folder and name (the type given); false on Cancel.
bool AskUploadName(QWidget* parent, std::string& folder, std::string& name,
                   const std::string& type) {
    UploadDlg d(parent);
    // An empty folder leaves the dialog's own default in place instead of blanking it.
    if (!folder.empty())
        d.folder = folder;
    d.name = name;
    d.type = type;
    if (CMainFrame::RunModalDialog(d) != pg::IDOK)
        return false;
    // Only folder and name go back to the caller. The type shown in the dialog is not returned, so
    // callers go on using the one they passed in.
    folder = d.folder;
    name = d.name;
    return true;
}

// The position display as a user object of type "pos", named after its document.
void UploadPositions(PosView& view, const std::vector<std::uint8_t>& bytes) {
    std::string folder, name;
    if (pg::Document* doc = view.GetDocument())
        name = doc->GetTitle();
    // The folder starts out empty here, so the dialog offers its default. The bytes were prepared
    // by the caller before the question is asked.
    if (!AskUploadName(&view, folder, name, "pos"))
        return;
    auto* request = new ObjectSend; // owns itself from Start on
    request->Start(folder + "." + name + ".pos",
                   std::vector<unsigned char>(bytes.begin(), bytes.end()));
}

} // namespace

// Opens the clubs window from its layout file, or returns null when the file or the document is
// not there, which tells the caller to build the plain frame instead.
pg::Document* OpenClubsDocument(AppDocuments& docs, platform::Language language) {
    const auto file =
        platform::PathMap::Resolve("c:\\Qeb\\Clubx.sel", platform::PathMap::Origin::Outside);
    std::error_code ec;
    // The file is checked before the open, so a missing layout leads quietly to the fallback. With
    // the error code overload, a failed check counts as a missing file and does not throw.
    if (!file || !std::filesystem::is_regular_file(*file, ec))
        return nullptr;
    pg::Document* doc = docs.OpenDocumentPath("c:\\Qeb\\Clubx.sel", nullptr, true);
    if (doc == nullptr)
        return nullptr;
    // Each pane names the document after itself as it loads, so the last one would win.
    const std::string caption = ClubsFrame::Caption(language);
    doc->SetTitle(caption);
    // The frame's caption is set apart from the document's title, and the frame is repainted to
    // show it.
    if (pg::MDIChildWnd* frame = AppDocuments::FrameOf(doc)) {
        frame->SetWindowText(caption);
        frame->update();
    }
    return doc;
}

void InstallClubs(COlbemApp& app) {
    // Static, because SetClubDialogPort gets a bare pointer and the port has to outlive this call.
    // A second install destroys the earlier port in the next line, so the new pointer must be
    // registered straight after it.
    static std::unique_ptr<ProgramClubPort> port;
    port = std::make_unique<ProgramClubPort>(app);
    clubs::SetClubDialogPort(port.get());
    app.GetServices().communityTypes = [] { return clubs::RegisterCommunityTypes(); };
    CMainFrame::GetFrameServices().clubs = [&app](CMainFrame& frame) -> pg::Window* {
        if (AppDocuments* docs = AppDocuments::Instance())
            if (pg::Document* doc = OpenClubsDocument(*docs, app.InterfaceLanguage()))
                return AppDocuments::FrameOf(doc);
        // Without the layout file: the plain frame of the default panes.
        auto* clubsFrame = new ClubsFrame;
        clubsFrame->Build(app.InterfaceLanguage());
        clubsFrame->SetWindowText(ClubsFrame::Caption(app.InterfaceLanguage()));
        frame.AddChild(clubsFrame);
        // The subwindow is asked for only after AddChild has put the frame into the main window,
        // and the size is skipped if there is none.
        if (QMdiSubWindow* sub = clubsFrame->SubWindow())
            sub->setGeometry(10, 10, 900, 480);
        frame.MDIActivate(clubsFrame);
        return clubsFrame;
    };
    GetGridWindowServices().upload = UploadView;
    // The server's refusal of an upload ("no:...") is the user's only word that it failed.
    SetObjectSendMessageBox(
        [](const std::string& text) { ThemedMessageBox(text, pg::MB_OK | pg::MB_ICONHAND); });
    PosView::SetUploader(UploadPositions);
    GraphView2::GetServices().uploadDialog = [&app](std::string& folder, std::string& name,
                                                    const std::string& type) {
        // The main frame is fetched when the dialog opens, so this service can be installed before
        // the frame exists.
        return AskUploadName(app.GetMainFrame(), folder, name, type);
    };
    GraphView2::GetServices().mayUpload = [&app] { return app.HasAdminRights(); };
    TView::SetUploadPrompt([&app](std::string& folder, std::string& name, const std::string& type) {
        return AskUploadName(app.GetMainFrame(), folder, name, type);
    });
    // Unasked: the server relays another user's request for this workstation's state.
    app.GetServices().stateRequest = [](const std::string& payload) {
        // The payload is the text of a number, and a user object made just for this call sends the
        // answer.
        clubs::ClubUser member;
        member.AnswerStateRequest(platform::ReadLong(payload));
    };
}

} // namespace olbem
