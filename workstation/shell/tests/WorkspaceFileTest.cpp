// Workspaces: the current format byte for byte, reading it back (documents, links,
// membership), damaged files, the older format, the language and theme rules, profiles.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include <QMdiArea>
#include <QMdiSubWindow>

#include "platform/core/FileReplace.h"
#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/session/MemSum.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/shell/tests/RootProfiles.h"
#include "workstation/shell/tests/ShownMainFrame.h"
#include "workstation/toolkit/TMDIChildWnd.h"

namespace olbem {
namespace {

using platform::gui::Document;
using Bytes = std::vector<std::uint8_t>;

// A view that archives one text and links as the grid views do.
class TextView : public platform::gui::View, public DocArchiver, public SavedFrameTaker {
public:
    void SetSavedFrameRect(const QRect& rect) override { savedRects.push_back(rect); }
    void SerializeForDocument(platform::Archive& ar) override {
        if (ar.IsStoring())
            ar.WriteString(text);
        else
            text = ar.ReadString();
    }
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override {
        if (msg == std::uint32_t(res::MsgLinkMaster) && w == 2) {
            if (master)
                *reinterpret_cast<std::string*>(l) =
                    WorkspaceFile::GetDocumentAlias(GetDocument()) + ">" +
                    WorkspaceFile::GetDocumentAlias(master->GetDocument()) + ">";
            return 1;
        }
        if (msg == std::uint32_t(res::MsgLinkMaster) && w == 0) {
            master = reinterpret_cast<TextView*>(l);
            return 1;
        }
        if (msg == std::uint32_t(res::MsgLinkFollower)) {
            follower = reinterpret_cast<TextView*>(l);
            return 1;
        }
        return View::WindowProc(msg, w, l);
    }
    std::string text;
    std::vector<QRect> savedRects;
    TextView* master = nullptr;
    TextView* follower = nullptr;
};

// Little-endian fields as the archive writes them.
struct Fixture {
    Bytes b;
    Fixture& L(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
        return *this;
    }
    Fixture& S(const std::string& s) { // short CString: 1-byte length, then the bytes
        b.push_back(std::uint8_t(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// A document file as TextView archives it.
void WriteTextDocument(const std::filesystem::path& file, const std::string& text) {
    Fixture f;
    f.S(text);
    ASSERT_TRUE(platform::ReplaceFile(file, f.b));
}

// A placement of 10,20 - 210,120, no minimised position, shown normally.
Fixture& Place(Fixture& f) {
    return f.L(10).L(20).L(210).L(120).L(-1).L(-1).L(1);
}

// The application's list colours and custom colours at start; `theme` in the top byte.
Fixture& Colors(Fixture& f, int theme = 0) {
    f.L(0xC0C0C0).L(0x80FFFF).L(0x808080).L(0xC0C0C0).L(0x000000);   // Col1 Col2 Bg1 Bg2 Fg
    f.L(0x000000 | theme << 24).L(0x000080).L(0x008000).L(0x008080); // custom 0-3
    f.L(0x800000).L(0x800080).L(0x808000).L(0x808080);               // 4-7
    f.L(0x000000).L(0x0000FF).L(0x00FF00).L(0x00FFFF);               // 8-11
    f.L(0xFF0000).L(0xFF00FF).L(0xFFFF00).L(0xFFFFFF);               // 12-15
    return f.L(0).L(0).L(0).L(0); // the main frame's four empty band counts
}

// Two embedded documents, "__1" following "__2", both members with `state`.
Bytes CurrentFormat(const std::string& state = "11") {
    Fixture f;
    f.L(-2);      // marker
    f.L(1);       // saved in English
    f.L(2);       // two records, bottom-most first
    f.S("Olbem"); // docName
    f.S("__1");   // alias of an embedded document
    Place(f);
    f.S("one"); // its content: the view's text
    f.S("Olbem").S("__2");
    Place(f);
    f.S("two");
    Colors(f);
    const std::string links = "__1>__2>|"; // __1 follows __2
    f.S(links + "__1>" + state + "^__2>" + state + "^");
    return f.b;
}

class WorkspaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gui::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        m_app = std::make_unique<COlbemApp>();
        m_frame = test::ShownMainFrame(*m_app, 900, 700);
        m_docs = std::make_unique<AppDocuments>(*m_app);
        m_data = m_docs->AddTemplate(std::make_unique<TMultiDocTemplate>(
            129, nullptr, nullptr, [] { return new TextView; }));
        m_ws = std::make_unique<WorkspaceFile>(*m_app, *m_docs);
    }
    void TearDown() override {
        SwitchResourceLanguage(platform::Language::English);
        m_frame.reset();
        m_ws.reset();
        m_docs.reset();
        m_app.reset();
    }
    TextView* Open(const std::string& text) {
        Document* doc = m_data->OpenDocumentFile({}, m_frame.get());
        auto* view = static_cast<TextView*>(doc->Views().front());
        view->text = text;
        platform::gui::WindowPlacement wp;
        wp.normalPosition = QRect(QPoint(10, 20), QPoint(209, 119));
        AppDocuments::FrameOf(doc)->SetWindowPlacement(wp);
        return view;
    }
    // Each message the workspace tells, kept as "caption: text".
    void KeepMessages(std::vector<std::string>& told) {
        m_ws->GetServices().message = [&told](const std::string& text, const std::string& caption,
                                              std::uint32_t) {
            told.push_back(caption + ": " + text);
        };
    }
    // A saved document open and a folder of that name chosen to save to, so that the new file
    // cannot be renamed over it: Save Layout and then Save Workspace, in the language, fail
    // and each tells a message that begins with its text.
    void ExpectBlockedSavesTold(const std::string& name, platform::Language language,
                                const std::string& layoutTold, const std::string& workspaceTold) {
        std::vector<std::string> told;
        KeepMessages(told);
        Open("saved")->GetDocument()->SetPathName("c:\\Qeb\\saved.sav");
        std::filesystem::create_directories(platform::PathMap::Root() / name / "inside");
        m_ws->GetServices().chooseFile = [name](bool) { return "c:\\Qeb\\" + name; };
        ASSERT_TRUE(SwitchResourceLanguage(language));
        EXPECT_FALSE(m_ws->OnFileSaveLayout());
        EXPECT_FALSE(m_ws->OnFileSaveAll());
        // Nothing later is kept in the list that goes with this call.
        m_ws->GetServices().message = [](const std::string&, const std::string&, std::uint32_t) {};
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].rfind(layoutTold, 0), 0u) << told[0];
        EXPECT_EQ(told[1].rfind(workspaceTold, 0), 0u) << told[1];
    }
    std::vector<TextView*> OpenViews() const {
        std::vector<TextView*> out;
        for (Document* d : m_data->Documents())
            out.push_back(static_cast<TextView*>(d->Views().front()));
        return out;
    }
    // Closes every window as the user would; each one's document goes with it.
    void CloseAll() {
        for (Document* d : m_data->Documents())
            if (platform::gui::MDIChildWnd* f = AppDocuments::FrameOf(d))
                delete (f->SubWindow() ? static_cast<QWidget*>(f->SubWindow())
                                       : static_cast<QWidget*>(f));
        ASSERT_TRUE(m_data->Documents().empty());
    }
    int Load(Bytes bytes) {
        platform::Archive ar(std::move(bytes));
        return m_ws->LoadWorkspaceArchive(ar, ar.ReadLong());
    }

    test::RootProfiles m_profiles; // those a test writes go with it
    std::unique_ptr<platform::gui::MDIFrameWnd> m_frame;
    std::unique_ptr<COlbemApp> m_app;
    std::unique_ptr<AppDocuments> m_docs;
    TMultiDocTemplate* m_data = nullptr;
    std::unique_ptr<WorkspaceFile> m_ws;
};

TEST_F(WorkspaceFileTest, SaveLayoutWritesTheCurrentFormatByteForByte) {
    TextView* one = Open("one");
    TextView* two = Open("two");
    one->master = two;
    platform::Archive ar;
    ASSERT_EQ(m_ws->SaveWorkspaceArchive(ar, -2, true), 1);
    EXPECT_EQ(ar.Buffer(), CurrentFormat());
    EXPECT_EQ(ar.Buffer()[0], 0xFE);
    // The aliases live only while writing.
    EXPECT_EQ(WorkspaceFile::GetDocumentAlias(one->GetDocument()), "");
    // The file is whole once written.
    ASSERT_TRUE(m_ws->SaveWorkspaceFile("c:\\Qeb\\lay.sto", true));
    std::ifstream in(platform::PathMap::Root() / "lay.sto", std::ios::binary);
    EXPECT_EQ(Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
              CurrentFormat());
}

TEST_F(WorkspaceFileTest, SaveAllNeedsEveryDocumentSavedAndSaveLayoutDoesNot) {
    std::vector<std::string> told;
    KeepMessages(told);
    auto& h = m_ws->GetServices();
    h.chooseFile = [](bool save) { return save ? "c:\\Qeb\\all.sto" : ""; };
    m_ws->AddCommands();
    TextView* view = Open("unsaved");
    view->GetDocument()->SetTitle("Grid 1");
    EXPECT_FALSE(m_ws->OnFileSaveAll());
    EXPECT_EQ(told, (std::vector<std::string>{"Attention: You have to save Grid 1",
                                              "Error: Configuration NOT saved"}));
    EXPECT_FALSE(std::filesystem::exists(platform::PathMap::Root() / "all.sto"));
    // Save Layout embeds it, through the application's command.
    m_app->OnCmdMsg(res::ID_FILE_SAVEGROUP, platform::gui::CmdTarget::Kind::Execute, nullptr);
    EXPECT_TRUE(std::filesystem::exists(platform::PathMap::Root() / "all.sto"));
    view->GetDocument()->SetPathName("c:\\Qeb\\saved.sav");
    EXPECT_TRUE(m_ws->OnFileSaveAll());
}

TEST_F(WorkspaceFileTest, MissingObjectsAreTheUserObjectsTheStoreLacks) {
    m_app->Put("held.grid.sav", Bytes{1});
    Fixture f;
    f.L(-2).L(1).L(4);
    f.S("Olbem").S("c:\\Qeb\\held.grid.sav");
    Place(f);
    f.S("Olbem").S("c:\\Qeb\\wanted.grid.sav");
    Place(f);
    f.S("NexView").S("c:\\Qeb\\news.view.nex"); // never fetched
    Place(f);
    f.S("Olbem").S("plain.sav"); // not a user object
    Place(f);
    platform::Archive ar(f.b);
    std::vector<std::string> missing;
    EXPECT_EQ(m_ws->ListMissingWorkspaceObjects(ar, missing), 1);
    EXPECT_EQ(missing, std::vector<std::string>{"wanted.grid.sav"});
}

TEST_F(WorkspaceFileTest, AWorkspaceObjectOpensNoPathOutsideTheDataRoot) {
    WriteTextDocument(platform::PathMap::Root() / "inside.sav", "inside");
    WriteTextDocument(platform::PathMap::Root() / ".." / "outside.sav", "outside");
    Fixture f;
    // A stored object under a name that is a path: its document would save out of the root.
    Fixture held;
    held.S("held");
    m_app->Put("../held.grid.sav", held.b);
    f.L(-1).L(1).L(3);
    f.S("Olbem").S("..\\outside.sav");
    Place(f);
    f.S("Olbem").S("c:\\Qeb\\inside.sav");
    Place(f);
    f.S("Olbem").S("../held.grid.sav");
    Place(f);
    Colors(f);
    m_app->Put("club.ws.sto", f.b);
    EXPECT_EQ(m_ws->LoadWorkspaceObject("club.ws.sto"), 1);
    ASSERT_EQ(m_data->DocumentCount(), 1);
    EXPECT_EQ(m_data->Documents()[0]->GetPathName(), "c:\\Qeb\\inside.sav");
    EXPECT_EQ(m_ws->LoadWorkspaceObject("absent.sto"), 0);
}

TEST_F(WorkspaceFileTest, ReadingReopensTheDocumentsTheirLinksAndMembership) {
    int buttons = 0;
    m_app->GetServices().languageButton = [&] { ++buttons; };
    ASSERT_EQ(Load(CurrentFormat("04")), 1);
    EXPECT_EQ(buttons, 1); // the current language's button before anything is read
    auto views = OpenViews();
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[0]->text, "one");
    EXPECT_EQ(views[1]->text, "two");
    EXPECT_EQ(views[0]->master, views[1]);
    EXPECT_EQ(views[1]->follower, views[0]);
    EXPECT_EQ(views[1]->master, nullptr);
    for (TextView* v : views) {
        auto* frame = dynamic_cast<TMDIChildWnd*>(AppDocuments::FrameOf(v->GetDocument()));
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->Workspaces().OneWorkspace());
        EXPECT_EQ(frame->Workspaces().Mask(), 4);
        EXPECT_EQ(frame->GetWindowPlacement().normalPosition,
                  QRect(QPoint(10, 20), QPoint(209, 119)));
        // A grid view also takes the rectangle as its saved frame rectangle.
        EXPECT_EQ(v->savedRects, std::vector<QRect>{QRect(QPoint(10, 20), QPoint(209, 119))});
    }
}

TEST_F(WorkspaceFileTest, OnlySomeViewsTakeTheSavedRectangle) {
    // Templates of other docNames with the same view: "TView", "Trades" and "TgrView".
    auto* tree = m_docs->AddTemplate(
        std::make_unique<TMultiDocTemplate>(141, nullptr, nullptr, [] { return new TextView; }));
    auto* trades = m_docs->AddTemplate(
        std::make_unique<TMultiDocTemplate>(164, nullptr, nullptr, [] { return new TextView; }));
    auto* chart = m_docs->AddTemplate(
        std::make_unique<TMultiDocTemplate>(145, nullptr, nullptr, [] { return new TextView; }));
    struct Case {
        const char* docName;
        TMultiDocTemplate* tmpl;
        bool takesRect;
    } cases[] = {{"TView", tree, false},
                 {"Trades", trades, false},
                 {"TgrView", chart, true},
                 {"Olbem", m_data, true}};
    for (const Case& c : cases) {
        Fixture f;
        f.L(-1).L(1).L(1).S(c.docName).S("__1");
        Place(f).S("content");
        Colors(f);
        ASSERT_EQ(Load(f.b), 1) << c.docName;
        const auto docs = c.tmpl->Documents();
        ASSERT_FALSE(docs.empty()) << c.docName;
        auto* view = static_cast<TextView*>(docs.back()->Views().front());
        EXPECT_EQ(view->text, "content") << c.docName;
        EXPECT_EQ(view->savedRects.size(), c.takesRect ? 1u : 0u) << c.docName;
        platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(docs.back());
        EXPECT_TRUE(frame->IsChildVisible()) << c.docName; // placed and shown either way
        EXPECT_EQ(frame->GetWindowPlacement().normalPosition,
                  QRect(QPoint(10, 20), QPoint(209, 119)))
            << c.docName;
    }
}

TEST_F(WorkspaceFileTest, ADamagedFileKeepsTheWindowsOpenedSoFar) {
    const Bytes whole = CurrentFormat();
    // Cut inside the second record's placement: the first document stays, the second, opened
    // before its cut, is closed rather than left hidden for the next save to write.
    Bytes cut(whole.begin(), whole.begin() + 4 * 3 + 6 + 4 + 28 + 4 + 6 + 4 + 10);
    EXPECT_EQ(Load(cut), 1);
    ASSERT_EQ(OpenViews().size(), 1u);
    EXPECT_EQ(OpenViews()[0]->text, "one");
    EXPECT_NE(m_ws->LastLoadError().find("byte 72"), std::string::npos) << m_ws->LastLoadError();
    CloseAll();

    // A docName no template has: reading stops there, nothing after it is read.
    Fixture f;
    f.L(-2).L(1).L(2).S("Olbem").S("__1");
    Place(f).S("three");
    f.S("Nowhere").S("__2");
    Place(f).S("lost");
    Colors(f);
    f.S("");
    EXPECT_EQ(Load(f.b), 1);
    auto views = OpenViews();
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->text, "three");
    EXPECT_NE(m_ws->LastLoadError().find("\"Nowhere\""), std::string::npos)
        << m_ws->LastLoadError();
    // A whole file leaves no error behind.
    CloseAll();
    EXPECT_EQ(Load(CurrentFormat()), 1);
    EXPECT_EQ(m_ws->LastLoadError(), "");
}

// File > Load of a damaged file, or of one past what a screen holds: told with the file and
// where, and no hidden half-read window stays for Save Layout to write.
TEST_F(WorkspaceFileTest, LoadingADamagedWorkspaceSaysWhereAndKeepsNoHalfWindow) {
    std::vector<std::string> told;
    KeepMessages(told);
    auto& h = m_ws->GetServices();
    const Bytes whole = CurrentFormat();
    Fixture huge;
    huge.L(-2).L(1).L(1).S("Olbem").S("__1");
    huge.L(0).L(0).L(12000).L(40000).L(-1).L(-1).L(1).S("big");
    Colors(huge);
    huge.S("");
    Fixture minimum;
    minimum.L(-2).L(1).L(1).S("Olbem").S("__1");
    minimum.L(std::numeric_limits<std::int32_t>::min()).L(0).L(10).L(10).L(-1).L(-1).L(1);
    minimum.S("x");
    const std::pair<Bytes, const char*> cases[] = {
        {Bytes(whole.begin(), whole.begin() + 4 * 3 + 6 + 4 + 28 + 4 + 6 + 4 + 10), "byte 72"},
        {huge.b, "40000"},
        {minimum.b, "-2147483648"},
    };
    for (const auto& [bytes, where] : cases) {
        SCOPED_TRACE(where);
        told.clear();
        ASSERT_TRUE(platform::ReplaceFile(platform::PathMap::Root() / "bad.sto", bytes));
        h.chooseFile = [](bool) { return std::string("c:\\Qeb\\bad.sto"); };
        m_ws->OnFileLoad();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("bad.sto"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(where), std::string::npos) << told[0];
        for (TextView* v : OpenViews())
            EXPECT_TRUE(AppDocuments::FrameOf(v->GetDocument())->isVisible()) << v->text;
        CloseAll();
    }
    // A whole file tells nothing.
    told.clear();
    ASSERT_TRUE(platform::ReplaceFile(platform::PathMap::Root() / "bad.sto", whole));
    m_ws->OnFileLoad();
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(OpenViews().size(), 2u);
}

TEST_F(WorkspaceFileTest, AFailedSaveIsToldWithTheFileAndTheReason) {
    ExpectBlockedSavesTold("busy.sto", platform::Language::English,
                           "Save Layout: Cannot save c:\\Qeb\\busy.sto: ",
                           "Save Workspace: Cannot save c:\\Qeb\\busy.sto: ");
}

// A layout made on a wider screen: each window lands inside the document area, in English
// and mirrored in Arabic, and keeps its size where it fits.
TEST_F(WorkspaceFileTest, WindowsLaidOutForALargerAreaFitIntoThisOne) {
    m_frame->resize(800, 600);
    platform::gui::PumpPending();
    const QRect area = m_frame->MdiArea()->viewport()->rect();
    ASSERT_FALSE(area.isEmpty());
    struct Case {
        QRect saved;
        QSize kept; // the size it keeps
    } const cases[] = {
        {QRect(QPoint(300, 20), QPoint(1299, 319)), QSize(area.width(), 300)}, // too wide
        {QRect(QPoint(700, 560), QPoint(899, 659)), QSize(200, 100)},          // runs past
        {QRect(QPoint(10, 20), QPoint(209, 119)), QSize(200, 100)},            // fits as it is
    };
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic}) {
        SCOPED_TRACE(platform::IsArabic(language) ? "Arabic" : "English");
        ASSERT_TRUE(SwitchResourceLanguage(language));
        m_frame->MdiArea()->setLayoutDirection(platform::IsArabic(language) ? Qt::RightToLeft
                                                                            : Qt::LeftToRight);
        for (const Case& c : cases) {
            Fixture f;
            f.L(-1).L(1).L(1).S("Olbem").S("__1");
            f.L(c.saved.left()).L(c.saved.top()).L(c.saved.right() + 1).L(c.saved.bottom() + 1);
            f.L(-1).L(-1).L(1).S("fit");
            Colors(f);
            ASSERT_EQ(Load(f.b), 1);
            ASSERT_EQ(m_data->DocumentCount(), 1);
            platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(m_data->Documents()[0]);
            platform::gui::PumpPending();
            const QRect shown = frame->SubWindow()->geometry();
            EXPECT_TRUE(area.contains(shown))
                << c.saved.x() << " shown at " << shown.x() << "," << shown.y() << " "
                << shown.width() << "x" << shown.height();
            EXPECT_EQ(shown.size(), c.kept);
            if (c.saved.x() == 10) {
                EXPECT_EQ(frame->GetWindowPlacement().normalPosition, c.saved);
            }
            CloseAll();
        }
    }
    m_frame->MdiArea()->setLayoutDirection(Qt::LeftToRight);
}

// In the Arabic interface the failure and its caption come from the Arabic set.
TEST_F(WorkspaceFileTest, AFailedSaveIsToldInTheInterfacesLanguage) {
    ExpectBlockedSavesTold("busy-ar.sto", platform::Language::Arabic,
                           "حفظ التخطيط: تعذر حفظ c:\\Qeb\\busy-ar.sto: ",
                           "حفظ مساحة العمل: تعذر حفظ c:\\Qeb\\busy-ar.sto: ");
}

TEST_F(WorkspaceFileTest, OlderFormatOpensPathsPerTemplate) {
    WriteTextDocument(platform::PathMap::Root() / "old.sav", "old");
    Fixture f;
    f.L(1).S("c:\\Qeb\\old.sav").L(10).L(20).L(210).L(120); // "Olbem": one path
    Colors(f);
    ASSERT_TRUE(platform::ReplaceFile(platform::PathMap::Root() / "old.sto", f.b));
    EXPECT_TRUE(m_ws->LoadWorkspaceFile("old.sto"));
    ASSERT_EQ(m_data->DocumentCount(), 1);
    EXPECT_EQ(m_data->Documents()[0]->GetPathName(), "c:\\Qeb\\old.sav");
    EXPECT_EQ(OpenViews()[0]->text, "old"); // read through its view
    const QRect rect(QPoint(10, 20), QPoint(209, 119));
    EXPECT_EQ(OpenViews()[0]->savedRects, std::vector<QRect>{rect});
    platform::gui::MDIChildWnd* frame = AppDocuments::FrameOf(m_data->Documents()[0]);
    EXPECT_TRUE(frame->IsChildVisible());
    EXPECT_EQ(frame->GetWindowPlacement().normalPosition, rect);
    EXPECT_FALSE(m_ws->LoadWorkspaceFile("missing.sto"));
}

// A record naming a folder as its document opens no window, and the records after it are
// read; the folder once made the read throw past the program.
TEST_F(WorkspaceFileTest, ARecordNamingAFolderOpensNothingAndReadingGoesOn) {
    std::filesystem::create_directories(platform::PathMap::Root() / "folder.sav");
    const qebtest::AtScopeEnd remove(
        [] { std::filesystem::remove_all(platform::PathMap::Root() / "folder.sav"); });
    Fixture f;
    f.L(-2).L(1).L(3).S("Olbem").S("c:\\Qeb\\folder.sav");
    Place(f).S("Olbem").S("c:\\Qeb\\");
    Place(f).S("Olbem").S("__1");
    Place(f).S("after");
    Colors(f);
    f.S("");
    ASSERT_TRUE(platform::ReplaceFile(platform::PathMap::Root() / "folder.sto", f.b));
    std::string error;
    EXPECT_TRUE(m_ws->LoadWorkspaceFile("folder.sto", &error));
    EXPECT_EQ(error, "");
    ASSERT_EQ(OpenViews().size(), 1u);
    EXPECT_EQ(OpenViews()[0]->text, "after");
}

TEST_F(WorkspaceFileTest, LanguageFollowsArabicStartFirstAndTheFileLater) {
    m_app->SetSetting("ArabicStart", "0");
    Fixture f;
    f.L(-1).L(0).L(0); // marker -1: no links text; saved in Arabic; no records
    Colors(f);
    Load(f.b);
    EXPECT_FALSE(m_app->IsArabic());
    Load(f.b);
    EXPECT_TRUE(m_app->IsArabic());
    m_app->SwitchLanguage();
}

// The colours a workspace stored are the application's once it is read, and are written
// again by the next save; the theme index is no part of the first custom colour.
TEST_F(WorkspaceFileTest, AWorkspacesColoursAreKeptAndSavedAgain) {
    Fixture f;
    f.L(-1).L(1).L(0);
    for (std::uint32_t c : {0x010203u, 0x040506u, 0x070809u, 0x0A0B0Cu, 0x0D0E0Fu})
        f.L(std::int32_t(c));
    for (int i = 0; i < 16; ++i)
        f.L(std::int32_t(0x100000 + i) | (i == 0 ? 2 << 24 : 0));
    f.L(0).L(0).L(0).L(0);
    ASSERT_EQ(Load(f.b), 1);
    EXPECT_EQ(m_app->ListColors(),
              (std::array<std::uint32_t, 5>{0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F}));
    EXPECT_EQ(m_app->CustomColors()[0], 0x100000u);
    EXPECT_EQ(m_app->CustomColors()[15], 0x10000Fu);

    Open("one");
    platform::Archive ar;
    ASSERT_EQ(m_ws->SaveWorkspaceArchive(ar, -1, true), 1);
    platform::Archive back(ar.Buffer());
    back.ReadLong();
    back.ReadLong();
    ASSERT_EQ(back.ReadLong(), 1);
    back.ReadString();
    back.ReadString();
    for (int i = 0; i < 7; ++i)
        back.ReadLong();
    back.ReadString(); // the view's text
    EXPECT_EQ(back.ReadDword(), 0x010203u);
}

TEST_F(WorkspaceFileTest, ThemeIndexZeroSelectsNothing) {
    std::vector<int> selected;
    m_ws->GetServices().selectTheme = [&](int i) { selected.push_back(i); };
    for (int theme : {0, 3}) {
        Fixture f;
        f.L(-1).L(1).L(0);
        Colors(f, theme);
        Load(f.b);
    }
    EXPECT_EQ(selected, std::vector<int>{3});
}

TEST_F(WorkspaceFileTest, ProfileNamesAndTheirFallback) {
    struct Case {
        const char* setting;
        const char* file;
        bool fallback;
    } cases[] = {{"", "demo.sto", true},
                 {">0", "demo.sto", true},
                 {">1", "DEFAULT.sto", false},
                 {"Mine", "Mine.sto", false},
                 {"club.x", "club.x.sto", false}};
    for (const auto& c : cases) {
        auto choice = WorkspaceFile::ChooseProfile(c.setting, "demo");
        EXPECT_EQ(choice.file, c.file) << c.setting;
        EXPECT_EQ(choice.fallback, c.fallback) << c.setting;
    }
    // DEFAULT.STO opens one document; the user's own profile is missing.
    WriteTextDocument(platform::PathMap::Root() / "fallback.sav", "fallback");
    Fixture f;
    f.L(-1).L(1).L(1).S("Olbem").S("c:\\Qeb\\fallback.sav");
    Place(f);
    Colors(f);
    ASSERT_TRUE(platform::ReplaceFile(platform::PathMap::Root() / "DEFAULT.STO", f.b));
    // The sums table gets its three rows on the first profile of the run only.
    kelmora::WRset constants;
    constants.AddColumn(0, "ID", 0);
    constants.AddColumn(1, "Connections", 1);
    ASSERT_EQ(kelmora::WRset::Register(&constants, "Constants"), 1);
    const qebtest::AtScopeEnd unregister([] { kelmora::WRset::Unregister("Constants"); });
    constants.Insert("1", "0=1;1=40;");
    MemSum sums;
    sums.name = "Sums";
    sums.Register();
    int asks = 0;
    m_ws->GetServices().sums = [&] {
        ++asks;
        return &sums;
    };
    // The settings serve the whole process: the next start-up reads what they had.
    std::string profileBefore, ignoreBefore;
    m_app->GetSetting("DefaultProfile", profileBefore);
    m_app->GetSetting("IgnoreClubProfile", ignoreBefore);
    const qebtest::AtScopeEnd restoreSettings([&] {
        m_app->SetSetting("DefaultProfile", profileBefore);
        m_app->SetSetting("IgnoreClubProfile", ignoreBefore);
    });
    std::vector<std::string> asked;
    m_ws->GetServices().openProfile = [&](const std::string& n) {
        asked.push_back(n);
        return false;
    };
    struct Run {
        const char* setting;
        const char* ignoreClub;
        int opened;
        std::vector<std::string> asked;
    } runs[] = {{"", "0", 1, {""}},
                {">0", "1", 1, {}},   // "demo.sto" is missing: DEFAULT.STO
                {">1", "1", 1, {}},   // names match without regard to case
                {"Mine", "1", 0, {}}, // missing, and no fallback
                {"club.x", "1", 0, {"club.x.sto"}}};
    for (const auto& r : runs) {
        for (Document* d : m_data->Documents())
            m_data->CloseDocument(d);
        asked.clear();
        m_app->SetSetting("DefaultProfile", r.setting);
        m_app->SetSetting("IgnoreClubProfile", r.ignoreClub);
        m_ws->LoadUserProfile("demo");
        EXPECT_EQ(asked, r.asked) << r.setting;
        EXPECT_EQ(m_data->DocumentCount() > 0, r.opened > 0) << r.setting;
    }
    EXPECT_EQ(asks, 1);
    std::string value;
    for (const char* row : {"Logged", "Highest", "Lowest"}) {
        EXPECT_EQ(sums.Lookup(row, "Value", value), 1) << row;
        EXPECT_EQ(value, "40.00") << row;
    }
    constants.Update("1", "1=45;");
    sums.Lookup("Highest", "Value", value);
    EXPECT_EQ(value, "45.00");
    sums.Lookup("Lowest", "Value", value);
    EXPECT_EQ(value, "40.00");
}

// Save Layout proposes the file the next start reads for the user, so what is saved under
// the proposed name comes back at the next start; File > Load reads what was saved.
TEST_F(WorkspaceFileTest, SaveLayoutProposesTheFileTheNextStartReads) {
    std::string profileBefore;
    m_app->GetSetting("DefaultProfile", profileBefore);
    const qebtest::AtScopeEnd restoreSetting(
        [&] { m_app->SetSetting("DefaultProfile", profileBefore); });
    std::vector<platform::gui::FileDialogRequest> asked;
    std::optional<std::string> answer;
    auto previous = platform::gui::SetFileChooser([&](const platform::gui::FileDialogRequest& r) {
        asked.push_back(r);
        return answer ? answer : std::optional<std::string>(r.fileName);
    });
    const qebtest::AtScopeEnd restoreChooser(
        [&] { platform::gui::SetFileChooser(std::move(previous)); });
    const std::string root = platform::PathMap::Root().string() + "/";

    struct Case {
        const char* setting;
        const char* proposed; // empty: only the folder
    } cases[] = {{"", "trader.sto"}, {">1", "DEFAULT.sto"}, {"Mine", "Mine.sto"}, {"club.x", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        m_app->SetSetting("DefaultProfile", c.setting);
        m_ws->LoadUserProfile("trader");
        CloseAll();
        Open("kept");
        asked.clear();
        answer.reset();
        if (!*c.proposed) {
            answer = "";
            EXPECT_FALSE(m_ws->OnFileSaveLayout());
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].fileName, root);
            continue;
        }
        ASSERT_TRUE(m_ws->OnFileSaveLayout());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_FALSE(asked[0].open);
        EXPECT_EQ(asked[0].fileName, root + c.proposed);
        EXPECT_EQ(asked[0].filter, "Storage Files (*.STO)|*.STO||");
        EXPECT_EQ(asked[0].defaultExtension, "STO");
        // The next start.
        CloseAll();
        m_ws->LoadUserProfile("trader");
        ASSERT_EQ(OpenViews().size(), 1u);
        EXPECT_EQ(OpenViews()[0]->text, "kept");
    }

    // A name typed without its extension gets it, and File > Load reads it back.
    CloseAll();
    Open("typed");
    answer = "c:\\Qeb\\mine";
    ASSERT_TRUE(m_ws->OnFileSaveLayout());
    EXPECT_TRUE(std::filesystem::exists(platform::PathMap::Root() / "mine.STO"));
    CloseAll();
    asked.clear();
    answer = root + "mine.STO";
    m_ws->OnFileLoad();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].open);
    EXPECT_EQ(asked[0].filter, "Storage Files (*.STO)|*.STO||");
    ASSERT_EQ(OpenViews().size(), 1u);
    EXPECT_EQ(OpenViews()[0]->text, "typed");
}

} // namespace
} // namespace olbem
