// The document templates and the application's opening operations, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QInputDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/TreeDocument.h"
#include "workstation/shell/tests/AppDocumentsTest.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/ViewPrinting.h"
#include <QCoreApplication>
#include <QEvent>

namespace olbem {
namespace {

using platform::gui::Document;

// Remembers the language messages it hears.
class LanguageView : public platform::gui::View {
public:
    // Records the WPARAM first and then hands every message on, so the base class handles a
    // language change just as it would for any other view.
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == res::WmLanguageChanged)
            heard.push_back(int(w));
        return View::WindowProc(msg, w, l);
    }
    // Keeps arrival order and repeats, so comparing it with {1} proves both the value and that the
    // message came exactly once.
    std::vector<int> heard;
};

class DocTemplatesTest : public test::AppDocumentsTest {
protected:
    // A fatal assertion inside a called function only leaves that function. The wrapper makes it
    // end SetUp as well, and GoogleTest then skips the test body, so no test runs on a half-built
    // m_docs.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDocuments(800, 600)); }
    // Two tests end with Arabic as the resource language, which is switched through a free
    // function and not held in the fixture. TearDown also runs after a failed ASSERT, so the next
    // test starts in English either way.
    void TearDown() override {
        SwitchResourceLanguage(platform::Language::English);
        AppDocumentsTest::TearDown();
    }
    // The stream is a temporary that closes at the end of the statement, so the bytes are on disk
    // before the test goes on to open the file. Without bytes the file is created empty, and an
    // empty .sav still opens as a document.
    static void WriteFile(const std::string& name, const std::string& bytes = {}) {
        std::ofstream(platform::PathMap::Root() / name, std::ios::binary) << bytes;
    }
};

TEST_F(DocTemplatesTest, NineteenTemplatesInTheirOrderWithTheirDocumentStrings) {
    // The order is part of the contract, because these tests also reach templates by position: 0
    // is Olbem, 1 TgrView, 2 PlsView, 4 PosView, 5 TView, 16 AlvView and 18 SelList. A template
    // inserted in the middle shifts those indexes.
    const std::vector<std::pair<int, std::string>> expected = {
        {129, "Olbem"},   {145, "TgrView"},   {142, "PlsView"},  {133, "CrView"},
        {140, "PosView"}, {141, "TView"},     {143, "ConView"},  {144, "NexView"},
        {147, "V2View"},  {148, "VoView"},    {149, "HistView"}, {164, "Trades"},
        {150, "Surfer"},  {151, "OrdersPos"}, {152, "VaccView"}, {153, "Sel"},
        {155, "AlvView"}, {166, "SFT"},       {165, "SelList"}};
    std::vector<std::pair<int, std::string>> got;
    for (const auto& t : m_docs->Templates())
        got.emplace_back(t->ResourceId(), t->GetDocString(TMultiDocTemplate::docName));
    // Comparing whole vectors checks the number of templates, their order, ids and names in one
    // step.
    EXPECT_EQ(got, expected);
    EXPECT_EQ(m_docs->ChartTemplate()->ResourceId(), 145);
    EXPECT_EQ(m_docs->SplitTemplate()->ResourceId(), 153);
    EXPECT_EQ(m_docs->SymbolSearchTemplate()->ResourceId(), 166);
    EXPECT_EQ(m_docs->SelectionListTemplate()->ResourceId(), 165);
    EXPECT_EQ(m_docs->Templates()[16]->GetDocString(TMultiDocTemplate::regFileTypeId),
              "Alv.Document");
    EXPECT_EQ(m_docs->Templates()[18]->GetDocString(TMultiDocTemplate::regFileTypeName),
              "SelList Document");
    // The first template with the docName, exactly.
    EXPECT_EQ(m_docs->FindTemplateByDocName("Sel")->ResourceId(), 153);
    // Document names are matched with regard to case, unlike extensions and paths, so "sel" does
    // not find "Sel".
    EXPECT_EQ(m_docs->FindTemplateByDocName("sel"), nullptr);
    EXPECT_TRUE(m_docs->CanCreateDocument("TView"));
    // A name that belongs to no template gives false here, not an exception.
    EXPECT_FALSE(m_docs->CanCreateDocument("GDoc"));
}

TEST_F(DocTemplatesTest, ExtensionsAreFoundUpperCasedWithOrWithoutThePoint) {
    // An id of 0 means that no template has the extension. ".savx" must give 0 although it begins
    // with ".sav", so the whole extension is compared and not just its start.
    struct Case {
        const char* ext;
        int id;
    } cases[] = {{".SAV", 129}, {"sav", 129}, {".Sav", 129}, {"tgr", 145}, {".sll", 165},
                 {"SEL", 153},  {"crv", 0},   {"", 0},       {".savx", 0}, {"vtv", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(m_docs->GetResourceIdByExtension(c.ext), c.id) << c.ext;
    // A later template with the same extension takes it over.
    TMultiDocTemplate* later =
        m_docs->AddTemplate(std::make_unique<TMultiDocTemplate>(129, nullptr, nullptr, nullptr));
    // The two lookups settle duplicates in opposite ways: the extension goes to the template added
    // last, the docName to the one added first. A second template on resource 129 therefore takes
    // over .sav files while "Olbem" still means the one at index 0. The returned pointer does not
    // own the template; AddTemplate was given the unique_ptr.
    EXPECT_EQ(TMultiDocTemplate::FindTemplateByExtension("sav"), later);
    EXPECT_EQ(m_docs->FindTemplateByDocName("Olbem"), m_docs->Templates()[0].get());
}

TEST_F(DocTemplatesTest, PathsOpenOnceWithoutRegardToCase) {
    WriteFile("a.sav");
    WriteFile("b.save");
    // Starts at a value that is neither answer, so the 0 expected below proves that the call wrote
    // it.
    int wasOpen = -1;
    // WriteFile put a.sav under PathMap::Root(), and the same file is reached here as
    // c:\Qeb\a.sav, so the opening goes through the path mapping.
    Document* first = m_docs->OpenDocumentPath("c:\\Qeb\\a.sav", &wasOpen, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(wasOpen, 0);
    Document* again = m_docs->OpenDocumentPath("C:\\QEB\\A.SAV", &wasOpen, true);
    EXPECT_EQ(again, first);
    EXPECT_EQ(wasOpen, 1);
    EXPECT_EQ(m_docs->Templates()[0]->DocumentCount(), 1);
    // The frame is a themed child told its template.
    auto* frame = dynamic_cast<TMDIChildWnd*>(AppDocuments::FrameOf(first));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->IconId(), 129);
    EXPECT_EQ(frame->DocumentType(), "Data Display");

    // The failing rows differ in their reason: missing.sav has a known extension but no file,
    // a.xyz has an extension without a template, and "ShowNews" lacks the blank of the special
    // name. "Show News" is matched without regard to case.
    struct Case {
        const char* path;
        bool opens;
    } cases[] = {
        {"c:\\Qeb\\b.save", false}, // only the last four characters are the extension
        {"c:\\Qeb\\missing.sav", false},
        {"c:\\Qeb\\a.xyz", false},
        {"ShowNews", false},
        {"Show News", true},
        {"sHOW nEWS", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_docs->OpenDocumentPath(c.path, nullptr, true) != nullptr, c.opens) << c.path;
    // "Show News" keeps one News Reader.
    Document* news = m_docs->OpenDocumentPath("Show News", nullptr, true);
    // The words "Show News" are not kept as a path. The document goes by a .nex path and a title
    // of its own, and after three successful openings in this test there is still one document.
    EXPECT_EQ(news->GetTitle(), "News Reader");
    EXPECT_EQ(news->GetPathName(), "c:\\Qeb\\NewsView.nex");
    EXPECT_EQ(m_docs->FindTemplateByDocName("NexView")->DocumentCount(), 1);
}

// File > New > Tree opens a navigator that saves as a tree file, reopens from it, opens its
// entries through the documents and asks the server for an entry it cannot open.
TEST_F(DocTemplatesTest, ANavigatorSavesReopensAndOpensItsEntries) {
    WriteFile("a.sav");
    std::vector<std::string> requested;
    // Stands in for the request to the server: it only notes the name, so the test can tell an
    // entry that was opened from one that was asked for.
    m_docs->SetUserObjectRequester([&](const std::string& name) { requested.push_back(name); });
    Document* doc = m_docs->OpenByDocName("TView", true);
    ASSERT_NE(doc, nullptr);
    auto* tree = dynamic_cast<TreeDocView*>(doc->Views().front());
    ASSERT_NE(tree, nullptr);
    auto* treeFrame = dynamic_cast<TMDIChildWnd*>(AppDocuments::FrameOf(doc));
    ASSERT_NE(treeFrame, nullptr);
    EXPECT_EQ(treeFrame->StandardButtonCount(), 3);
    // Item 0 is the root as a parent. As a result of FindChild, 0 means not found, which is why
    // the lookups after reopening are checked against it.
    const auto folder = tree->EnsureFolderPath(0, "Mine");
    tree->AddDocItem(folder, "Prices", "c:\\Qeb\\a.sav", -1);
    // The name has two points, which makes it a user object name: it is looked up in the store and
    // not on the disk. As it is not there, opening it ends in a request for the name after the
    // last backslash, "nosuch.Banks.sav".
    tree->AddDocItem(folder, "Gone", "c:\\Qeb\\nosuch.Banks.sav", -1);
    const std::string path = (platform::PathMap::Root() / "nav.trv").string();
    ASSERT_TRUE(doc->OnSaveDocument(path));
    AppDocuments::FrameOf(doc)->SendMessage(platform::gui::WM_CLOSE);
    // Qt carries out deleteLater only when the DeferredDelete event is delivered, and no event
    // loop is running here. Sending the events by hand finishes the closing, so the next opening
    // of this path has to read the file.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Document* again = m_docs->OpenDocumentPath(path, nullptr, true);
    ASSERT_NE(again, nullptr);
    auto* reread = dynamic_cast<TreeDocView*>(again->Views().front());
    ASSERT_NE(reread, nullptr);
    const auto mine = reread->FindChild(0, "Mine");
    ASSERT_NE(mine, 0u);
    EXPECT_TRUE(reread->OpenItem(reread->FindChild(mine, "Prices")));
    EXPECT_EQ(m_docs->Templates()[0]->DocumentCount(), 1);
    EXPECT_TRUE(requested.empty());
    // True does not mean that a document opened: handing the name to the requester counts as
    // success too.
    EXPECT_TRUE(reread->OpenItem(reread->FindChild(mine, "Gone")));
    EXPECT_EQ(requested, std::vector<std::string>{"nosuch.Banks.sav"});
}

// What a navigator's Upload sends: the tree file a save writes, under "folder.name.trv"; the
// document then goes by that name, which the next upload offers again.
std::vector<std::pair<std::string, std::string>>& Uploaded() {
    // CaptureUpload is a plain function and cannot capture a test's locals, so the list is static.
    // It outlives a test, and whoever uses it must clear it first.
    static std::vector<std::pair<std::string, std::string>> sent; // header, data
    return sent;
}
// A negative length marks zero-terminated text. Otherwise exactly that many bytes are taken, so a
// tree file with zero bytes inside is kept whole. The copy leaves the list independent of the
// caller's buffer.
int CaptureUpload(std::string_view header, const void* data, long length) {
    const char* bytes = static_cast<const char*>(data);
    Uploaded().emplace_back(std::string(header), length < 0
                                                     ? std::string(bytes)
                                                     : std::string(bytes, std::size_t(length)));
    return 1;
}

TEST_F(DocTemplatesTest, ANavigatorUploadSendsItsTreeFileUnderTheObjectName) {
    // Grants admin rights for the upload command. The object lives on the stack, so the former
    // services must be back in place before the test returns.
    struct Admin : GridActionServices {
        int SendToServer(const std::string&) override { return 1; }
        bool HasAdminRights() override { return true; }
    } admin;
    GridActionServices* oldServices = GetGridActionServices();
    SetGridActionServices(&admin);
    std::vector<std::string> offered;
    // Folder and name go in as suggestions and come out as the user's answer. The suggestion is
    // noted before the folder is overwritten, the name is left as offered, and true accepts the
    // upload.
    TView::SetUploadPrompt([&](std::string& folder, std::string& name, const std::string& type) {
        offered.push_back(folder + "|" + name + "|" + type);
        folder = "Team";
        return true;
    });
    const UploadFunction oldUpload = GetUploadFunction();
    SetUploadFunction(CaptureUpload);
    Uploaded().clear();

    Document* doc = m_docs->OpenByDocName("TView", true);
    ASSERT_NE(doc, nullptr);
    auto* tree = dynamic_cast<TreeDocView*>(doc->Views().front());
    ASSERT_NE(tree, nullptr);
    tree->AddDocItem(tree->EnsureFolderPath(0, "Charts\\Banks"), "Daily", "c:\\qeb\\daily.tgr", -1);
    const std::filesystem::path saved = platform::PathMap::Root() / "nav-up.trv";
    ASSERT_TRUE(doc->OnSaveDocument(saved.string()));
    std::ifstream in(saved, std::ios::binary);
    // The bytes a plain save wrote. The upload must announce their number and then send the same
    // bytes.
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    ASSERT_FALSE(file.empty());
    AppDocuments::FrameOf(doc)->SendMessage(platform::gui::WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened from the disk, the document is titled by its file name. The first upload draws its
    // suggestion from that: no folder, name "nav-up", type "trv".
    doc = m_docs->OpenDocumentPath(saved.string(), nullptr, true);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "nav-up.trv");
    tree = dynamic_cast<TreeDocView*>(doc->Views().front());
    ASSERT_NE(tree, nullptr);

    ASSERT_TRUE(tree->ExecuteCommand(res::ID_MAIN_UPLOAD));
    ASSERT_EQ(Uploaded().size(), 1u);
    const std::string request = Uploaded()[0].second;
    const std::string prefix = "ObjectSend?";
    ASSERT_EQ(request.substr(0, prefix.size()), prefix);
    // The id is not known beforehand, so it is cut out of the request. The prefix has 11
    // characters; if the request began "ObjectSend?7|", the bar would be at 12 and substr(11, 1)
    // would give "7".
    const std::string id = request.substr(prefix.size(), request.find('|') - prefix.size());
    EXPECT_EQ(request, prefix + id + "|Team.nav-up.trv|" + std::to_string(file.size()));
    // The upload has two steps. The first message only announces name and size; the reply, matched
    // by the id, brings the token T-9, and the file itself goes out under "Sink:T-9" while the
    // reply is being routed.
    EXPECT_EQ(Sink::RouteReply(id + "|ok:T-9"), 1);
    ASSERT_EQ(Uploaded().size(), 2u);
    EXPECT_EQ(Uploaded()[1].first, "Sink:T-9");
    EXPECT_EQ(Uploaded()[1].second, file);
    EXPECT_EQ(doc->GetPathName(), "Team.nav-up.trv");

    // Named as a user object now: its folder and name are offered.
    ASSERT_TRUE(tree->ExecuteCommand(res::ID_MAIN_UPLOAD));
    // The first entry has an empty folder because the document was still a disk file. The second
    // is "Team.nav-up.trv" taken apart at its points.
    EXPECT_EQ(offered, (std::vector<std::string>{"|nav-up|trv", "Team|nav-up|trv"}));

    // The second upload's request got no reply, so what still waits for one is removed before the
    // real upload function and services return.
    DeleteAllSinks();
    SetUploadFunction(oldUpload);
    TView::SetUploadPrompt(nullptr);
    SetGridActionServices(oldServices);
}

TEST_F(DocTemplatesTest, ANameWithTwoPointsIsLookedUpInTheStoreOnly) {
    // On disk only: a user object name never reads the disk.
    WriteFile("disk.obj.sav");
    EXPECT_EQ(m_docs->OpenDocumentPath("c:\\Qeb\\disk.obj.sav", nullptr, true), nullptr);
    EXPECT_TRUE(AppDocuments::IsUserObjectFile("c:\\Qeb\\mine.grid.sav"));
    // Only the points in the name count: mine.sav has one, and the one in the folder Qe.b does not
    // make it a user object.
    EXPECT_FALSE(AppDocuments::IsUserObjectFile("c:\\Qe.b\\mine.sav"));
    // A host path from a file dialog, under a folder with a point in its name.
    EXPECT_FALSE(AppDocuments::IsUserObjectFile("/tmp/tmp.x1Yz/mine.sav"));
    EXPECT_TRUE(AppDocuments::IsUserObjectFile("/tmp/tmp.x1Yz/mine.grid.sav"));
    const auto dotted = platform::PathMap::Root() / "in.folder";
    std::filesystem::create_directories(dotted);
    // The same bytes that were refused as disk.obj.sav open as plain.sav, so it is the name that
    // decides and not the content. Overwriting is allowed because copy_file otherwise fails when
    // the target exists.
    std::filesystem::copy_file(platform::PathMap::Root() / "disk.obj.sav", dotted / "plain.sav",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(m_docs->OpenDocumentPath((dotted / "plain.sav").string(), nullptr, true), nullptr);

    m_app.Put("mine.grid.sav", std::vector<unsigned char>{});
    Document* doc = m_docs->OpenDocumentPath("c:\\Qeb\\mine.grid.sav", nullptr, true);
    ASSERT_NE(doc, nullptr);
    // A stored object goes by its bare name: the folder it was asked for with is dropped from the
    // path and from the recent files alike.
    EXPECT_EQ(doc->GetPathName(), "mine.grid.sav");
    EXPECT_EQ(m_app.RecentFiles().front(), "mine.grid.sav");
}

TEST_F(DocTemplatesTest, ANameIsTakenAfterTheLastSlashOrBackslash) {
    // Either separator ends the folder part, whichever comes last, even when both occur in one
    // path. Counted over the whole path, "/home/u/.local/share/qeb/nav.trv" would have two points,
    // but its name has only one.
    const struct {
        const char* path;
        bool userObject;
    } cases[] = {
        {"/home/u/.local/share/qeb/nav.trv", false},
        {"/tmp/tmp.Xy12/main/build/a b.c/mine.sav", false},
        {"c:\\Qeb\\sub.d/mine.sav", false},
        {"/tmp/a.b/mine.grid.sav", true},
        {"c:\\Qe.b\\mine.grid.sav", true},
        {"mine.grid.sav", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppDocuments::IsUserObjectFile(c.path), c.userObject) << c.path;
    // System files are told by the name alone as well, so a folder called default.alt does not
    // turn x.sav into one.
    EXPECT_TRUE(AppDocuments::IsSystemFile("/tmp/a.b/default.alt"));
    EXPECT_FALSE(AppDocuments::IsSystemFile("/tmp/default.alt/x.sav"));

    // A host path in a folder with points and blanks opens from the disk.
    const std::filesystem::path folder = platform::PathMap::Root() / ".local share.d";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "mine.sav").string();
    std::ofstream(path, std::ios::binary).flush();
    Document* doc = m_docs->OpenDocumentPath(path, nullptr, true);
    ASSERT_NE(doc, nullptr);
    // A host path is kept in full as it was given, which lets the second opening below find the
    // same document by it.
    EXPECT_EQ(doc->GetPathName(), path);
    int wasOpen = -1;
    EXPECT_EQ(m_docs->OpenDocumentPath(path, &wasOpen, true), doc);
    EXPECT_EQ(wasOpen, 1);
}

TEST_F(DocTemplatesTest, PrintPreviewHidesOnlyADocumentItOpened) {
    WriteFile("open.sav");
    WriteFile("closed.sav");
    Document* open = m_docs->OpenDocumentPath("c:\\Qeb\\open.sav", nullptr, true);
    ASSERT_NE(open, nullptr);
    // Taken before the preview, so that the comparison afterwards shows the user's window was not
    // moved.
    const QRect where = AppDocuments::FrameOf(open)->GetWindowPlacement().normalPosition;
    EXPECT_EQ(m_docs->PrintPreviewDocument("c:\\qeb\\OPEN.sav"), 1);
    EXPECT_TRUE(AppDocuments::FrameOf(open)->IsChildVisible());
    EXPECT_EQ(AppDocuments::FrameOf(open)->GetWindowPlacement().normalPosition, where);
    auto* openGrid = dynamic_cast<GridView*>(open->Views().front());
    ASSERT_NE(openGrid, nullptr);
    EXPECT_FALSE(openGrid->Printing().PrintOnly()); // the user's window stays after its job

    EXPECT_EQ(m_docs->PrintPreviewDocument("c:\\qeb\\closed.sav"), 1);
    // New documents are added at the end of a template's list, so the last one is the document the
    // preview has just opened.
    Document* closed = m_docs->Templates()[0]->Documents().back();
    EXPECT_EQ(closed->GetPathName(), "c:\\qeb\\closed.sav");
    EXPECT_FALSE(AppDocuments::FrameOf(closed)->IsChildVisible());
    auto* closedGrid = dynamic_cast<GridView*>(closed->Views().front());
    ASSERT_NE(closedGrid, nullptr);
    // Set only on the view the preview opened itself. The grid that was already open keeps it
    // false, since its window belongs to the user.
    EXPECT_TRUE(closedGrid->Printing().PrintOnly());
    // The result is 1 even when there is no such file, so callers cannot learn from it whether
    // anything was previewed.
    EXPECT_EQ(m_docs->PrintPreviewDocument("c:\\qeb\\none.sav"), 1);
}

TEST_F(DocTemplatesTest, LanguageSwitchReloadsMenusAndTellsEveryView) {
    auto firstPopupText = [](TMultiDocTemplate* t) {
        // The third argument below makes 0 a position and not a command id, so this reads the
        // first popup of the menu bar.
        platform::gui::MENUITEMINFO info;
        info.fMask = platform::gui::MIIM_STRING;
        platform::gui::GetMenuItemInfo(t->SharedMenu(), 0, true, info);
        return info.text;
    };
    TMultiDocTemplate* data = m_docs->Templates()[0].get();
    EXPECT_EQ(firstPopupText(data), "&File");
    EXPECT_EQ(data->Menu()->GetSafeHmenu(), data->SharedMenu());
    // Kept to show that reloading destroys the old menu and does not just replace it. The
    // template's Menu() object must then hold the new handle, or it would refer to a destroyed
    // menu.
    const auto oldMenu = data->SharedMenu();

    TMultiDocTemplate* mine = m_docs->AddTemplate(std::make_unique<TMultiDocTemplate>(
        9001, nullptr, nullptr, [] { return new LanguageView; }));
    // An empty path makes a new document. Two are opened so that a message reaching only the first
    // or the active view would be noticed.
    Document* a = mine->OpenDocumentFile({}, m_frame.get());
    Document* b = mine->OpenDocumentFile({}, m_frame.get());

    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic));
    m_docs->ReloadMenus(platform::Language::Arabic);
    EXPECT_EQ(firstPopupText(data), "&ملف");
    EXPECT_FALSE(platform::gui::IsMenu(oldMenu));
    EXPECT_EQ(data->Menu()->GetSafeHmenu(), data->SharedMenu());
    // The static_cast is valid because this template's factory makes nothing but LanguageView
    // objects.
    for (Document* d : {a, b})
        EXPECT_EQ(static_cast<LanguageView*>(d->Views().front())->heard, std::vector<int>{1});
    // Templates without a menu keep none.
    EXPECT_EQ(mine->SharedMenu(), 0u);
    EXPECT_FALSE(mine->SetupMenu());
}

TEST_F(DocTemplatesTest, FileCommandsOpenByDocNameAndUnusedOnesAreDisabled) {
    using Kind = platform::gui::CmdTarget::Kind;
    // The index is a position in Templates(): 0 is Olbem, 1 TgrView, 4 PosView and 5 TView. The
    // first two commands both open an Olbem document.
    struct Case {
        std::uint32_t id;
        int templateIndex; // -1: nothing opens
    } cases[] = {{res::ID_FILE_NEW_DATA, 0},     {res::ID_FILE_NEW, 0},
                 {res::ID_FILE_NEW_POSITION, 4}, {res::ID_FILE_NEW_TREE, 5},
                 {res::ID_FILE_NEW_GRAPH, 1},    {res::ID_FILE_LOADTEMPLATE, -1}};
    // New Chart asks first; the answer is a symbol charted daily.
    m_docs->SetNewChartPrompt([](std::string& symbol, int& unit, int& count) {
        symbol = "SYM";
        unit = 5;
        count = 1;
        return true;
    });
    for (const auto& c : cases) {
        // The documents stay open from one row to the next, so counts are compared with those just
        // before the command. Olbem goes from 0 to 1 in the first row and from 1 to 2 in the
        // second.
        std::vector<int> before;
        for (const auto& t : m_docs->Templates())
            before.push_back(t->DocumentCount());
        EXPECT_TRUE(m_app.OnCmdMsg(c.id, Kind::Execute, nullptr)) << c.id;
        // The comparison adds 1 for the expected template and 0 for the others. For the tree
        // command only index 5 may grow; with -1 no index matches, so no count may change,
        // although the command still reports itself handled.
        for (int i = 0; i < int(before.size()); ++i)
            EXPECT_EQ(m_docs->Templates()[i]->DocumentCount(), before[i] + (i == c.templateIndex))
                << c.id << " " << i;
    }
    for (std::uint32_t id : {res::ID_FILE_NEW_NEWS, res::ID_ADMINISTRATOR_INSTALLATION,
                             res::ID_ADMINISTRATOR_DDEWINDOW, res::ID_MAIN_TMPORDER}) {
        platform::gui::CmdUI ui(id);
        m_app.OnCmdMsg(id, Kind::Update, &ui);
        EXPECT_FALSE(ui.m_enabled) << id;
    }
}

TEST_F(DocTemplatesTest, ATemplateAtItsLimitRefusesNewDocuments) {
    TMultiDocTemplate* t = m_docs->Templates()[2].get();
    t->SetLimit(1);
    ASSERT_NE(m_docs->OpenByDocName("PlsView", true), nullptr);
    EXPECT_FALSE(t->CanCreate());
    // At the limit this opening throws, where OpenDocumentPath answers a missing file with
    // nullptr. A caller has to be ready for both.
    EXPECT_THROW(m_docs->OpenByDocName("PlsView", true), std::runtime_error);
    EXPECT_EQ(t->DocumentCount(), 1);
}

TEST_F(DocTemplatesTest, OrdersAndTotalsAndSelectionLists) {
    // Success is 0 here, while OpenSelectionList below returns 1, so the two results cannot be
    // tested alike.
    EXPECT_EQ(m_docs->OpenOrdersAndTotals(), 0);
    auto* split = dynamic_cast<COlbemDoc*>(m_docs->SplitTemplate()->Documents().back());
    ASSERT_NE(split, nullptr);
    ASSERT_NE(split->GetPaneSpec(), nullptr);
    EXPECT_EQ(split->GetPaneSpec()->RowCount, 2);
    EXPECT_EQ(split->GetPaneSpec()->ColumnCount, 1);
    EXPECT_EQ(split->GetPaneSpec()->Slots[0].ViewClass->name, "PView");
    EXPECT_EQ(split->GetPaneSpec()->Slots[1].ViewClass->name, "GroupView");
    EXPECT_NE(split->GetPaneSpec()->FindSlot("Totals"), nullptr);
    // The layout was the document's when the frame was made: both panes exist, one above the
    // other in a split frame.
    platform::gui::Window* orders = split->GetPaneSpec()->GetPane("Orders");
    platform::gui::Window* totals = split->GetPaneSpec()->GetPane("Totals");
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(totals, nullptr);
    auto* frame = dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(split));
    ASSERT_NE(frame, nullptr);
    // The pane found by name and the window at its place in the splitter must be the same: Orders
    // in row 0, Totals in row 1, both in column 0.
    EXPECT_EQ(frame->Splitter().GetPane(0, 0), orders);
    EXPECT_EQ(frame->Splitter().GetPane(1, 0), totals);

    EXPECT_EQ(m_docs->OpenSelectionList(5), 1);
    auto* list = dynamic_cast<SelDoc*>(m_docs->SelectionListTemplate()->Documents().back());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->ListKind(), 5);
    // The markets window has no stored file in a new data root: a new one of its kind opens.
    const int count = m_docs->SelectionListTemplate()->DocumentCount();
    // The count is taken after the list of kind 5 was opened, so the rise by one shows that kind 1
    // got a document of its own and did not reuse that one.
    EXPECT_EQ(m_docs->OpenSelectionList(1), 1);
    EXPECT_EQ(m_docs->SelectionListTemplate()->DocumentCount(), count + 1);
    auto* markets = dynamic_cast<SelDoc*>(m_docs->SelectionListTemplate()->Documents().back());
    ASSERT_NE(markets, nullptr);
    EXPECT_EQ(markets->ListKind(), 1);
}

TEST_F(DocTemplatesTest, ASplitDocumentSavesAndOpensThroughItsFrame) {
    auto* doc = dynamic_cast<COlbemDoc*>(m_docs->OpenByDocName("Sel", true));
    ASSERT_NE(doc, nullptr);
    auto* frame = dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc));
    ASSERT_NE(frame, nullptr);
    // The new window's first pane is a grid view, the template's view.
    EXPECT_NE(dynamic_cast<GridView*>(frame->Splitter().GetPane(0, 0)), nullptr);
    const std::string path = (platform::PathMap::Root() / "two.sel").string();
    ASSERT_TRUE(doc->SaveKeepingTitle(path));
    const std::uintmax_t size = std::filesystem::file_size(path);
    frame->SendMessage(platform::gui::WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    Document* again = m_docs->OpenDocumentPath("c:\\Qeb\\two.sel", nullptr, true);
    ASSERT_NE(again, nullptr);
    auto* reopened = dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(again));
    ASSERT_NE(reopened, nullptr);
    EXPECT_NE(dynamic_cast<GridView*>(reopened->Splitter().GetPane(0, 0)), nullptr);
    // One view, so reading the file back does not leave a second grid beside the one in pane (0,
    // 0).
    EXPECT_EQ(again->Views().size(), 1u);

    // The same file cut short does not open, and leaves no window behind.
    std::string bytes(size - 3, '\0');
    // The buffer is three bytes shorter than the file and the read stops when it is full, so the
    // copy lacks just the end of valid data.
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
    WriteFile("cut.sel", bytes);
    const std::size_t windows = m_frame->MDIChildren().size();
    EXPECT_EQ(m_docs->OpenDocumentPath("c:\\Qeb\\cut.sel", nullptr, true), nullptr);
    // By the time the damage shows, a frame may already exist. The unchanged count proves that a
    // failed opening also removes it.
    EXPECT_EQ(m_frame->MDIChildren().size(), windows);
}

// Save As offers the document's own kind and adds its extension to a bare name, so File >
// Open knows the file again; a file whose name tells no kind opens as the kind the user picks.
TEST_F(DocTemplatesTest, SaveAsGivesTheKindsExtensionAndOpenAsksForAFileThatTellsNone) {
    std::vector<platform::gui::FileDialogRequest> asked;
    std::string answer;
    // Answers file dialogs without showing them. It refers to answer, so assigning to that
    // variable decides what the next dialog returns.
    auto previous = platform::gui::SetFileChooser([&](const platform::gui::FileDialogRequest& r) {
        asked.push_back(r);
        return std::optional<std::string>(answer);
    });
    // Puts the former chooser back even when an ASSERT leaves the test early. Being declared last
    // of these locals, it is destroyed first, while previous and the strings the lambda refers to
    // still exist.
    struct Restore {
        platform::gui::FileChooser& previous;
        ~Restore() { platform::gui::SetFileChooser(std::move(previous)); }
    } restore{previous};
    std::vector<std::string> told;
    m_docs->SetOpenFailureReporter([&](const std::string& text) { told.push_back(text); });

    struct Case {
        const char* docName;
        const char* filter;
        const char* ext;
    };
    for (const Case& c : {Case{"Olbem", "Sav Files (*.SAV)|*.sav|", "sav"},
                          Case{"PosView", "Pos Files (*.POS)|*.pos|", "pos"},
                          Case{"TView", "Tree Files (*.TRV)|*.trv|", "trv"}}) {
        SCOPED_TRACE(c.docName);
        auto* doc = dynamic_cast<COlbemDoc*>(m_docs->OpenByDocName(c.docName, true));
        ASSERT_NE(doc, nullptr);
        // The new document has no path yet, so the suggested file name is built from this title
        // and the kind's extension, under the data root.
        doc->SetTitle("EMAAR");
        asked.clear();
        // The answer has no extension. For the first row "c:\Qeb\mine-sav" is returned and the
        // file must appear as mine-sav.sav.
        answer = "c:\\Qeb\\mine-" + std::string(c.ext);
        ASSERT_TRUE(doc->OnFileSaveAs());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(asked[0].open);
        EXPECT_EQ(asked[0].filter, std::string(c.filter) + "All Files (*.*)|*.*||");
        EXPECT_EQ(asked[0].defaultExtension, c.ext);
        EXPECT_EQ(asked[0].fileName,
                  (platform::PathMap::Root() / ("EMAAR." + std::string(c.ext))).string());
        const auto saved = platform::PathMap::Root() / ("mine-" + std::string(c.ext) + "." + c.ext);
        EXPECT_TRUE(std::filesystem::exists(saved));
        EXPECT_EQ(doc->GetTitle(), "EMAAR");
        AppDocuments::FrameOf(doc)->SendMessage(platform::gui::WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // File > Open finds its kind by the name it was given.
        TMultiDocTemplate* kind = m_docs->FindTemplateByDocName(c.docName);
        // Must be 0 before the opening, or a document left from the save could pass for the one
        // read from the file.
        ASSERT_EQ(kind->DocumentCount(), 0);
        answer = saved.string();
        ASSERT_TRUE(m_docs->OnFileOpen());
        EXPECT_EQ(kind->DocumentCount(), 1);
        EXPECT_TRUE(told.empty());
    }

    // A view file renamed without its extension: the user is asked which kind it is, among
    // the kinds files are saved as; cancelling opens nothing and says nothing.
    std::filesystem::copy_file(platform::PathMap::Root() / "mine-sav.sav",
                               platform::PathMap::Root() / "renamed",
                               std::filesystem::copy_options::overwrite_existing);
    std::vector<std::vector<TMultiDocTemplate*>> offered;
    // A null answer is the user cancelling. The chooser reads this variable on each call, so
    // setting it later turns the same question into a choice.
    TMultiDocTemplate* pick = nullptr;
    m_docs->SetKindChooser([&](const std::string&, const std::vector<TMultiDocTemplate*>& kinds) {
        offered.push_back(kinds);
        return pick;
    });
    answer = (platform::PathMap::Root() / "renamed").string();
    const std::size_t windows = m_frame->MDIChildren().size();
    EXPECT_FALSE(m_docs->OnFileOpen());
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], m_docs->SavedKinds());
    EXPECT_EQ(offered[0].front(), m_docs->FindTemplateByDocName("Olbem"));
    EXPECT_EQ(m_frame->MDIChildren().size(), windows);
    EXPECT_TRUE(told.empty());
    pick = m_docs->FindTemplateByDocName("Olbem");
    ASSERT_TRUE(m_docs->OnFileOpen());
    // Two, because the mine-sav.sav reopened in the loop above is still open beside the renamed
    // copy.
    EXPECT_EQ(pick->DocumentCount(), 2);
    EXPECT_EQ(m_frame->MDIChildren().size(), windows + 1);
    // The same file again is the window already open.
    ASSERT_TRUE(m_docs->OnFileOpen());
    EXPECT_EQ(pick->DocumentCount(), 2);
    // A kind that cannot read it fails as any damaged file does.
    WriteFile("garbage", "not a view");
    answer = (platform::PathMap::Root() / "garbage").string();
    EXPECT_FALSE(m_docs->OnFileOpen());
    // Exactly one message in the whole test: the cancelled question added none, only the file that
    // could not be read did.
    EXPECT_EQ(told, std::vector<std::string>{"Failed to open document."});
    EXPECT_EQ(m_frame->MDIChildren().size(), windows + 1);
    // The chooser refers to locals of this test, so it is taken out while they still exist.
    m_docs->SetKindChooser(nullptr);
}

// A chart keeps no modified flag of its own: an indicator added to a new chart, or to one
// read from a file, is a change its closing asks about; a chart left as it opened asks nothing.
TEST_F(DocTemplatesTest, AChartAsksToBeSavedOnceItsPanesChanged) {
    std::vector<std::string> questions;
    // The question is set for the whole Document class, not for one document, so Restore below has
    // to take it out again. Answering No lets the closing go on without saving, which is why
    // SaveModified returns true throughout.
    Document::SetSaveQuestion([&](const Document&, const std::string& text) {
        questions.push_back(text);
        return platform::gui::IDNO;
    });
    struct Restore {
        ~Restore() { Document::SetSaveQuestion(nullptr); }
    } restore;
    auto openChart = [&] {
        auto* view =
            dynamic_cast<GraphView2*>(m_docs->Charts()->OpenSymbolGraph("ABC", 5, 1, nullptr));
        return view;
    };
    auto addIndicator = [](GraphView2& view) {
        // On Balance Volume: asks for no parameters, opens a pane of its own.
        EXPECT_TRUE(view.ExecuteCommand(res::ID_IND_OBV));
    };

    GraphView2* view = openChart();
    ASSERT_NE(view, nullptr);
    Document* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->SaveModified());
    // The streamed part is evaluated only when the check fails, and then the list has an element,
    // so front() is never called on an empty one.
    EXPECT_TRUE(questions.empty()) << questions.front();

    // The number of panes a new chart starts with is not assumed; later checks only ask for one
    // more than this.
    const std::size_t panes = view->Inds().size();
    addIndicator(*view);
    ASSERT_EQ(view->Inds().size(), panes + 1);
    EXPECT_TRUE(doc->SaveModified());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Save changes to " + doc->GetTitle() + "?");

    // Saved, it asks nothing; read back, it asks only after the next change.
    const std::string path = (platform::PathMap::Root() / "obv.tgr").string();
    ASSERT_TRUE(dynamic_cast<COlbemDoc*>(doc)->SaveKeepingTitle(path));
    questions.clear();
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(questions.empty());
    AppDocuments::FrameOf(doc)->SendMessage(platform::gui::WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Document* again = m_docs->OpenDocumentPath(path, nullptr, true);
    ASSERT_NE(again, nullptr);
    // Delivers what the opening left queued, so the checks below see the chart in its settled
    // state and a late change would show up as a question.
    platform::gui::PumpPending();
    auto* reread = dynamic_cast<GraphView2*>(again->Views().front());
    ASSERT_NE(reread, nullptr);
    // The added indicator came back from the file, yet reading it does not count as a change: the
    // next SaveModified asks nothing.
    EXPECT_EQ(reread->Inds().size(), panes + 1);
    EXPECT_TRUE(again->SaveModified());
    EXPECT_TRUE(questions.empty());
    addIndicator(*reread);
    EXPECT_TRUE(again->SaveModified());
    EXPECT_EQ(questions.size(), 1u);
}

// The question itself: the saved kinds by their filter names, in the interface language.
TEST_F(DocTemplatesTest, TheKindQuestionListsTheSavedKindsInBothLanguages) {
    // The name has no extension, so the opening cannot find a kind and has to put the question.
    WriteFile("untyped", "x");
    const std::string answer = (platform::PathMap::Root() / "untyped").string();
    auto previous = platform::gui::SetFileChooser([&](const platform::gui::FileDialogRequest&) {
        return std::optional<std::string>(answer);
    });
    struct Restore {
        platform::gui::FileChooser& previous;
        ~Restore() { platform::gui::SetFileChooser(std::move(previous)); }
    } restore{previous};
    struct Case {
        platform::Language language;
        const char* suffix;
        const char* caption;
        Qt::LayoutDirection direction;
    } const cases[] = {{platform::Language::English, "en", "Open", Qt::LeftToRight},
                       {platform::Language::Arabic, "ar", "فتح", Qt::RightToLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        QStringList offered;
        QString caption, label;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        // OnFileOpen blocks in the modal dialog, so the timer is set beforehand and fires inside
        // the dialog's own event loop. The locals it refers to stay valid because the call returns
        // only after the dialog closes.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            // Without the dialog nothing is recorded, and the size check after the call fails on
            // the empty list.
            if (!dialog)
                return;
            offered = dialog->comboBoxItems();
            caption = dialog->windowTitle();
            label = dialog->labelText();
            direction = dialog->layoutDirection();
            // Lets the dialog lay itself out and paint before its picture is taken. The language
            // suffix keeps the two pictures apart.
            platform::gui::PumpPending();
            platform::gui::GrabToPng(dialog, std::string(QEB_SHOTS_DIR) + "/open-which-kind-" +
                                                 c.suffix + ".png");
            // Cancels the question, which ends the dialog's loop and makes OnFileOpen return
            // false.
            dialog->reject();
        });
        EXPECT_FALSE(m_docs->OnFileOpen());
        ASSERT_EQ(std::size_t(offered.size()), m_docs->SavedKinds().size());
        // An entry is the label part of the kind's filter, the text before the first bar of "Sav
        // Files (*.SAV)|*.sav|". It is expected unchanged in Arabic, while caption and direction
        // follow the language.
        EXPECT_EQ(offered.front().toStdString(), "Sav Files (*.SAV)");
        EXPECT_EQ(caption.toStdString(), c.caption);
        EXPECT_TRUE(label.contains("untyped"));
        EXPECT_EQ(direction, c.direction);
    }
}

} // namespace
} // namespace olbem
