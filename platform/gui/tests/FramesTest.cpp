/*
 * Runs frames, documents, window handles, the clipboard and printing against real widgets and
 * files. ChildTemplate ties a document type to a child frame and a view, and paths under c:\Qeb
 * lead to the root folder set in PathMap. Activation, posted messages and layout settle only when
 * events are handled, so tests pump them before looking. A closed frame is deleted by a posted
 * deferred delete, which is sent by hand before the remaining frames and documents are counted.
 * The error reporter and the save question are held outside the tests' own objects and capture
 * locals, so the tests set them back to null.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>

#include "platform/core/PathMap.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/gui/Application.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/DocTemplate.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Printing.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/tests/ApplicationFixture.h"

using namespace platform::gui;

namespace {

using Frames = ApplicationFixture;

// The template of `Doc` opening each document in an MDI child with a plain view.
template <class Doc> DocTemplate ChildTemplate() {
    // Factories instead of objects let one template hold several documents, each with its own
    // frame and view.
    return DocTemplate(
        128, [] { return std::make_unique<Doc>(); }, [] { return new MDIChildWnd; },
        [] { return new View; });
}

// A fresh folder made the program's root; empty when none could be made.
std::filesystem::path FreshRoot(const char* prefix) {
    std::filesystem::path root = qebtest::MakeTempFolder(prefix);
    // When no folder was made the earlier root stays in force, so callers check for the empty
    // result before they touch any file.
    if (!root.empty())
        platform::PathMap::SetRoot(root);
    return root;
}

// A document of numbers archived as a count and 32-bit values.
class NumbersDoc : public Document {
public:
    std::vector<std::int32_t> values;
    // Writes the count and then the values: {1, -2, 300000} becomes 3, 1, -2, 300000, four numbers
    // of 4 bytes each. Reading appends to values and so counts on their being empty.
    void Serialize(platform::Archive& ar) override {
        if (ar.IsStoring()) {
            ar.WriteLong(std::int32_t(values.size()));
            for (auto v : values)
                ar.WriteLong(v);
        } else {
            std::int32_t n = ar.ReadLong();
            // Tested while the count is still signed: the cast below would turn -1 into the
            // largest 64-bit number.
            if (n < 0)
                throw platform::ArchiveError("negative count");
            // Asked before the loop, at 4 bytes a value, so a count of 3 needs 12 more bytes. A
            // damaged count is thus caught before values grows to match it.
            ar.CheckAvailable(std::uint64_t(n), 4);
            for (std::int32_t i = 0; i < n; ++i)
                values.push_back(ar.ReadLong());
        }
    }
    // Reading only appends, so old values would stay in front of the new ones if they were not
    // cleared here.
    void DeleteContents() override { values.clear(); }
};

TEST_F(Frames, MdiRoutesToTheActiveChildBeforeTheMainFrame) {
    Application app;
    MDIFrameWnd main;
    main.resize(400, 300);
    main.show();
    // Made with new and not deleted by the test: AddChild puts them under the main frame.
    auto* a = new MDIChildWnd;
    auto* b = new MDIChildWnd;
    main.AddChild(a);
    main.AddChild(b);
    std::string who;
    // Each id shows where routing ends: 7 is known at every frame and stops at the active child, 8
    // passes the child and stops at the main frame, 9 passes both and reaches the application.
    a->AddCommand(7, [&] { who = "a"; });
    b->AddCommand(7, [&] { who = "b"; });
    main.AddCommand(7, [&] { who = "main"; });
    main.AddCommand(8, [&] { who = "main8"; });
    app.AddCommand(9, [&] { who = "app"; });

    main.MDIActivate(a);
    EXPECT_EQ(main.MDIGetActive(), a);
    main.SendMessage(WM_COMMAND, 7);
    EXPECT_EQ(who, "a");
    main.MDIActivate(b);
    main.SendMessage(WM_COMMAND, 7);
    EXPECT_EQ(who, "b");
    main.SendMessage(WM_COMMAND, 8);
    EXPECT_EQ(who, "main8");
    main.SendMessage(WM_COMMAND, 9);
    EXPECT_EQ(who, "app");
    EXPECT_EQ(main.MDIChildren().size(), 2u);
    EXPECT_TRUE(a->SubWindow()->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(a->GetMDIFrame(), &main);
}

TEST_F(Frames, TemplatesOpenSaveAndRefuseDamagedDocuments) {
    const std::filesystem::path root = FreshRoot("qeb-gui-");
    ASSERT_FALSE(root.empty());

    MDIFrameWnd main;
    DocTemplate tpl = ChildTemplate<NumbersDoc>();
    // An empty path makes a new document instead of reading one.
    Document* doc = tpl.OpenDocumentFile("", &main);
    ASSERT_NE(doc, nullptr);
    auto* numbers = static_cast<NumbersDoc*>(doc);
    numbers->values = {1, -2, 300000};
    ASSERT_TRUE(doc->OnSaveDocument("c:\\Qeb\\numbers.sav"));
    EXPECT_FALSE(std::filesystem::exists(root / "numbers.sav.new"));

    std::string error;
    // The name differs in case from the saved one and still finds the file; the title checked
    // below keeps the spelling used for opening.
    Document* again = tpl.OpenDocumentFile("c:\\qeb\\NUMBERS.SAV", &main, &error);
    ASSERT_NE(again, nullptr) << error;
    EXPECT_EQ(static_cast<NumbersDoc*>(again)->values, (std::vector<std::int32_t>{1, -2, 300000}));
    EXPECT_EQ(again->GetTitle(), "NUMBERS.SAV");
    ASSERT_EQ(again->Views().size(), 1u);
    EXPECT_EQ(main.MDIGetActive()->GetActiveView(), again->Views()[0]);

    // A truncated file opens nothing and leaves the earlier document alone.
    auto size = std::filesystem::file_size(root / "numbers.sav");
    // Two bytes are half a value: the start of the file, with its count of three, stays as it was
    // and only the end is damaged.
    std::filesystem::resize_file(root / "numbers.sav", size - 2);
    EXPECT_EQ(tpl.OpenDocumentFile("c:\\qeb\\numbers.sav", &main, &error), nullptr);
    EXPECT_FALSE(error.empty());
    // The new document and the one read back; the refused open has added none.
    EXPECT_EQ(tpl.Documents().size(), 2u);
    EXPECT_EQ(tpl.OpenDocumentFile("c:\\qeb\\absent.sav", &main, &error), nullptr);

    // Closing the last view closes its document.
    View* view = again->Views()[0];
    // This also destroys the document behind again, so that pointer must not be used from here on.
    // The first document keeps its own view and stays.
    delete view;
    EXPECT_EQ(tpl.Documents().size(), 1u);
    std::filesystem::remove_all(root);
}

// A name that is a folder, a pipe or a device opens nothing and says why: reading a folder
// threw past every caller, a pipe or a device never ended.
TEST_F(Frames, TemplatesOpenOnlyPlainFiles) {
    const std::filesystem::path root = FreshRoot("qeb-gui-");
    ASSERT_FALSE(root.empty());
    std::filesystem::create_directories(root / "folder.sav");
    // Nothing writes to this pipe, so an ordinary open for reading would block and hang the test;
    // the kind of file has to be found out before that.
    ASSERT_EQ(::mkfifo((root / "pipe.sav").c_str(), 0600), 0);
    MDIFrameWnd main;
    DocTemplate tpl = ChildTemplate<NumbersDoc>();
    // The third name is the mapped root folder itself, the last one a device given by its plain
    // system path.
    for (const char* name :
         {"c:\\Qeb\\folder.sav", "c:\\Qeb\\pipe.sav", "c:\\Qeb\\", "/dev/zero"}) {
        SCOPED_TRACE(name);
        std::string error;
        EXPECT_EQ(tpl.OpenDocumentFile(name, &main, &error), nullptr);
        EXPECT_NE(error.find("not a file"), std::string::npos) << error;
    }
    EXPECT_TRUE(tpl.Documents().empty());
    std::filesystem::remove_all(root);
}

// A document archived by its view, as most of the workstation's are, whose title goes to
// its frame's caption as well.
class ViewArchivedDoc : public Document {
public:
    void Serialize(platform::Archive& ar) override {
        // Noted before anything is read: if the view were attached only after reading, this would
        // be 0 and the number would have no view to go to.
        viewsWhileReading = Views().size();
        if (ar.IsStoring())
            ar.WriteLong(7);
        else if (!Views().empty())
            Views().front()->setObjectName(QString::number(ar.ReadLong()));
    }
    // Keeps every title it is given, so the test sees both that the override was called and that
    // it was called once.
    void SetTitle(const std::string& title) override {
        Document::SetTitle(title);
        titles.push_back(title);
    }
    std::size_t viewsWhileReading = 0;
    std::vector<std::string> titles;
};

TEST_F(Frames, TemplatesReadThroughTheViewAndTitleThroughTheOverride) {
    const std::filesystem::path root = FreshRoot("qeb-gui-view-");
    ASSERT_FALSE(root.empty());
    MDIFrameWnd main;
    DocTemplate tpl = ChildTemplate<ViewArchivedDoc>();
    {
        // Has neither template nor view; storing does not need one, since the value written is
        // fixed.
        ViewArchivedDoc writer;
        ASSERT_TRUE(writer.OnSaveDocument("c:\\Qeb\\seven.sav"));
    }
    auto* doc = static_cast<ViewArchivedDoc*>(tpl.OpenDocumentFile("c:\\Qeb\\seven.sav", &main));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->viewsWhileReading, 1u);
    EXPECT_EQ(doc->Views().front()->objectName(), "7");
    EXPECT_EQ(doc->titles, std::vector<std::string>{"seven.sav"});
    // A failed open leaves no frame behind.
    const std::size_t frames = main.MDIChildren().size();
    // The frame count is taken before and after, because a frame made ahead of the failed read
    // would otherwise stay behind empty.
    EXPECT_EQ(tpl.OpenDocumentFile("c:\\Qeb\\absent.sav", &main), nullptr);
    EXPECT_EQ(main.MDIChildren().size(), frames);
    EXPECT_EQ(tpl.Documents().size(), 1u);
    // Closing its frame closes the document too.
    MDIChildWnd* frame = main.MDIGetActive();
    ASSERT_EQ(frame->GetActiveView(), doc->Views().front());
    frame->SubWindow()->close();
    // No event loop runs here, so the deferred delete left by the close is delivered by hand. The
    // document goes with its frame, and doc must not be used afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tpl.Documents().empty());
    std::filesystem::remove_all(root);
}

TEST_F(Frames, CommandErrorsAreReportedNotThrown) {
    FrameWnd frame;
    std::vector<std::string> reports;
    SetCommandErrorReporter([&](const std::string& m) { reports.push_back(m); });
    frame.AddCommand(5, [] { throw platform::ArchiveError("bad archive"); });
    // The handler's exception ends inside SendMessage, which returns 0, and its text goes to the
    // reporter.
    EXPECT_EQ(frame.SendMessage(WM_COMMAND, 5), 0);
    EXPECT_EQ(reports, std::vector<std::string>{"bad archive"});
    SetCommandErrorReporter(nullptr);
}

TEST_F(Frames, HandlesNameLiveWindowsOnly) {
    std::vector<int> got;
    // Made with new because the test destroys it halfway, to see what its handle does afterwards.
    auto* w = new Window;
    w->OnMessage(WM_USER + 1, [&](WPARAM p, LPARAM) -> LRESULT {
        got.push_back(int(p));
        return 0;
    });
    const std::uint32_t h = w->Handle();
    EXPECT_EQ(Window::FromHandle(h), w);
    // The worker knows the window only by its number. The message waits in the queue past the join
    // and is handled while this thread pumps, so got needs no lock.
    std::thread worker([h] { Window::PostToHandle(h, WM_USER + 1, 42); });
    worker.join();
    PumpUntil([&] { return !got.empty(); });
    EXPECT_EQ(got, std::vector<int>{42});
    delete w;
    EXPECT_EQ(Window::FromHandle(h), nullptr);
    // Posting to a destroyed window is reported by false and does nothing else.
    EXPECT_FALSE(Window::PostToHandle(h, WM_USER + 1, 1));
    // Created after w is gone, when the freed number would be the likeliest to be handed out
    // again.
    Window other;
    EXPECT_NE(other.Handle(), h); // never reused
}

TEST_F(Frames, ClipboardFormatsByName) {
    const std::uint32_t color = RegisterClipboardFormat("KovColor");
    // Registered formats start at 0xC000, which keeps them clear of predefined ones such as
    // CF_TEXT.
    EXPECT_GE(color, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("KovColor"), color);
    const std::uint32_t doc = RegisterClipboardFormat("_MainDoc");
    EXPECT_NE(doc, color);
    EXPECT_EQ(GetClipboardFormatName(doc), "_MainDoc");
    EXPECT_EQ(RegisterClipboardFormat(""), 0u);

    // The length is given because the last byte is zero: built from the literal alone, the string
    // would end after three bytes.
    const std::string colorBytes("\x11\x22\x33\x00", 4);
    ASSERT_TRUE(SetClipboardData({{color, colorBytes}, {CF_TEXT, "plain"}}));
    EXPECT_EQ(GetClipboardData(color).value_or(""), colorBytes);
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "plain");
    EXPECT_FALSE(IsClipboardFormatAvailable(doc));

    std::unique_ptr<QMimeData> drag(MakeMimeData({{doc, std::string("id:7")}}));
    EXPECT_EQ(ReadMimeData(drag.get(), doc).value_or(""), "id:7");
    EXPECT_FALSE(ReadMimeData(drag.get(), color));
    // A number no name was registered for is simply absent, just like a registered format the data
    // lacks.
    EXPECT_FALSE(ReadMimeData(drag.get(), 0x1234));
}

TEST_F(Frames, PrintingToAFileWritesEveryPage) {
    // The process id in the name keeps test runs going on at the same time out of each other's
    // file.
    auto path = std::filesystem::temp_directory_path() /
                ("qeb-print-" + std::to_string(::getpid()) + ".pdf");
    std::vector<int> pages;
    PrintJob job;
    job.title = "Chart";
    job.pageCount = 2;
    // Called once for each page in order, with numbers from 1: a pageCount of 2 gives 1 and 2.
    job.paintPage = [&](DC& dc, int page, const QRect& r) {
        pages.push_back(page);
        EXPECT_GT(r.width(), 0);
        dc.FillSolidRect(QRect(0, 0, 100, 100), RGB(255, 0, 0));
    };
    ASSERT_TRUE(PrintToPdf(job, path.string()));
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    std::ifstream in(path, std::ios::binary);
    // One byte more than is read and all zero, so the text is terminated for the comparison even
    // when the file is short or missing.
    char head[5] = {};
    in.read(head, 4);
    EXPECT_STREQ(head, "%PDF");
    std::filesystem::remove(path);
    // A folder that does not exist makes the call return false; nothing is thrown.
    EXPECT_FALSE(PrintToPdf(job, "/nonexistent-folder/x.pdf"));
    std::unique_ptr<QWidget> preview(MakePrintPreview(job));
    EXPECT_NE(preview, nullptr);
}

} // namespace

namespace {

// Minimised at (30, 40), restored at (10, 10) 220 by 120, shown as `showCmd` says.
WindowPlacement PlacedAt(int showCmd) {
    WindowPlacement p;
    // As in Win32, the flag says that minPosition is meant to be used.
    p.flags = WPF_SETMINPOSITION;
    p.showCmd = showCmd;
    p.minPosition = QPoint(30, 40);
    // QRect takes width and height, so the rectangle covers x from 10 to 229 and y from 10 to 129.
    p.normalPosition = QRect(10, 10, 220, 120);
    return p;
}

// A shown main frame with three children placed 20 pixels apart, at (0, 0), (20, 20) and (40, 40),
// each noting the WM_MDIACTIVATE messages it gets. The handlers hold this, so the struct must stay
// where it was built and not be copied or moved.
struct ThreeChildren {
    // Members are destroyed in reverse order: the frame goes first, and a message sent while it is
    // torn down still finds these lists.
    std::vector<std::pair<WPARAM, LPARAM>> activations[3]; // outlives the frame
    MDIFrameWnd main;
    MDIChildWnd* c[3];
    ThreeChildren() {
        main.resize(500, 400);
        main.show();
        for (int i = 0; i < 3; ++i) {
            c[i] = new MDIChildWnd;
            c[i]->OnMessage(WM_MDIACTIVATE, [this, i](WPARAM w, LPARAM l) {
                activations[i].emplace_back(w, l);
                return LRESULT(0);
            });
            main.AddChild(c[i]);
            c[i]->SubWindow()->setGeometry(20 * i, 20 * i, 200, 150);
        }
        PumpPending();
    }
};

TEST_F(Frames, MdiActivationHidingAndKeepAtBottom) {
    ThreeChildren t;
    t.main.MDIActivate(t.c[0]);
    t.main.MDIActivate(t.c[2]);
    // WM_MDIACTIVATE reaches the child losing and the one gaining the activation.
    ASSERT_FALSE(t.activations[0].empty());
    // Both children get the same pair, the handle losing the activation first and the one gaining
    // it second; a child tells its side by finding its own handle. Only the last entry is
    // compared, as adding the children can leave earlier ones.
    EXPECT_EQ(t.activations[0].back(),
              std::make_pair(WPARAM(t.c[0]->Handle()), LPARAM(t.c[2]->Handle())));
    EXPECT_EQ(t.activations[2].back(),
              std::make_pair(WPARAM(t.c[0]->Handle()), LPARAM(t.c[2]->Handle())));

    // z-order now 2, 0, 1: hiding 0 first, then the active 2, skips the hidden one.
    t.c[0]->ShowChild(false);
    // Hiding a child that is not active leaves the activation where it is.
    EXPECT_EQ(t.main.MDIGetActive(), t.c[2]);
    t.c[2]->ShowChild(false);
    EXPECT_EQ(t.main.MdiArea()->activeSubWindow(), t.c[1]->SubWindow());
    t.c[1]->ShowChild(false);
    EXPECT_EQ(t.main.MdiArea()->activeSubWindow(), nullptr); // none left to take it
    for (auto* c : t.c)
        c->ShowChild(true);

    // A keep-at-bottom child is lowered and never becomes the active one.
    t.main.MDIActivate(t.c[1]);
    t.c[0]->SetKeepAtBottom(true);
    t.main.MDIActivate(t.c[0]);
    // Handling the pending events first means that an activation arriving late would be noticed
    // too.
    PumpPending();
    EXPECT_NE(t.main.MdiArea()->activeSubWindow(), t.c[0]->SubWindow());
    // The list runs from the top child to the lowest one.
    EXPECT_EQ(t.main.ChildrenInZOrder().back(), t.c[0]);
}

TEST_F(Frames, MdiPlacementReadAndAppliedWhileHidden) {
    ThreeChildren t;
    MDIChildWnd* c = t.c[1];
    c->ShowChild(false);
    // Applied to a hidden child, the placement must neither show it nor get lost: it is read back
    // below and takes effect with ShowChild.
    c->SetWindowPlacement(PlacedAt(SW_SHOWMINIMIZED));
    EXPECT_FALSE(c->IsChildVisible()); // remembered, not shown
    WindowPlacement read = c->GetWindowPlacement();
    EXPECT_EQ(read.showCmd, SW_SHOWMINIMIZED);
    EXPECT_EQ(read.minPosition, QPoint(30, 40));
    EXPECT_EQ(read.normalPosition, QRect(10, 10, 220, 120));

    c->ShowChild(true);
    EXPECT_TRUE(c->IsIconic());
    EXPECT_EQ(c->SubWindow()->pos(), QPoint(30, 40));
    c->ShowWindow(SW_SHOWMAXIMIZED);
    EXPECT_TRUE(c->IsZoomed());
    EXPECT_EQ(c->SubWindow()->geometry(), t.main.MdiArea()->viewport()->rect());
    // Goes from maximised to the normal rectangle, not back to the minimised state that came
    // before.
    c->ShowWindow(SW_RESTORE);
    EXPECT_EQ(c->SubWindow()->geometry(), QRect(10, 10, 220, 120));
    EXPECT_EQ(c->GetWindowPlacement().showCmd, SW_SHOWNORMAL);
}

// A right-to-left area mirrors the placements: x counts from its right edge, both ways.
TEST_F(Frames, MdiPlacementMirrorsInARightToLeftArea) {
    ThreeChildren t;
    t.main.setLayoutDirection(Qt::RightToLeft);
    PumpPending();
    // Measured after the events of the direction change are handled, since the expected positions
    // below are counted from this width.
    const int areaWidth = t.main.MdiArea()->viewport()->width();
    MDIChildWnd* c = t.c[1];
    c->SetWindowPlacement(PlacedAt(SW_SHOWNORMAL));
    // The mirrored x is the width less x less the child's own width: areaWidth - 10 - 220. In an
    // area 500 wide that is 270. The placement read back still says 10.
    EXPECT_EQ(c->SubWindow()->geometry(), QRect(areaWidth - 230, 10, 220, 120));
    EXPECT_EQ(c->GetWindowPlacement().normalPosition, QRect(10, 10, 220, 120));
    // Saves a picture only when the variable names a folder; no check depends on it.
    if (const char* shots = std::getenv("QEB_SHOTS"))
        GrabToPng(&t.main, std::string(shots) + "/mdi-placement-rtl.png");
    // Minimised at its position from the right edge; restored where it was.
    c->ShowWindow(SW_SHOWMINIMIZED);
    // QRect::right() is the last column inside, so the area's own is areaWidth - 1 and the child
    // ends 30 columns before it.
    EXPECT_EQ(c->SubWindow()->geometry().right(), areaWidth - 1 - 30);
    EXPECT_EQ(c->SubWindow()->y(), 40);
    EXPECT_EQ(c->GetWindowPlacement().normalPosition, QRect(10, 10, 220, 120));
    c->ShowWindow(SW_RESTORE);
    EXPECT_EQ(c->SubWindow()->geometry(), QRect(areaWidth - 230, 10, 220, 120));
    // A child the user moved reads back from the right edge.
    c->SubWindow()->move(areaWidth - 300, 25);
    // The child starts 300 from the right edge and is 220 wide, which leaves 80 to its right.
    EXPECT_EQ(c->GetWindowPlacement().normalPosition, QRect(80, 25, 220, 120));
}

// A child frame with a 4-pixel border and a 20-pixel title band.
class InsetChild : public MDIChildWnd {
public:
    InsetChild() { EnableNonClient(); }
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        // The parameter points to the window's rectangle, which is cut down in place to the client
        // area: 200 by 150 at (0, 0) becomes 192 by 126 at (4, 20). Without a rectangle the base
        // class answers.
        if (msg == WM_NCCALCSIZE && l) {
            reinterpret_cast<QRect*>(l)->adjust(4, 20, -4, -4);
            return 0;
        }
        return MDIChildWnd::WindowProc(msg, w, l);
    }
};

TEST_F(Frames, MdiChildHitCodes) {
    MDIFrameWnd main;
    main.resize(500, 400);
    main.show();
    auto* c = new InsetChild;
    main.AddChild(c);
    c->SubWindow()->setGeometry(0, 0, 200, 150);
    PumpPending();
    // Has the insets worked out again for the size just set; the codes in the table hold only with
    // these insets, hence the ASSERT after it.
    c->RecalcNonClient();
    ASSERT_EQ(c->NonClientInsets(), QMargins(4, 20, 4, 4));
    struct Case {
        int x, y, code;
    };
    // For a child of 200 by 150 the right border is x 196 to 199 and the lower one y 146 to 149.
    // The outer 4 rows count as border even inside the title band, so (100, 1) is HTTOP while (40,
    // 8) is HTCAPTION. In that band x 12 still belongs to the system menu.
    const Case cases[] = {
        {1, 1, HTTOPLEFT},  {100, 1, HTTOP},        {198, 1, HTTOPRIGHT}, {1, 80, HTLEFT},
        {198, 80, HTRIGHT}, {1, 148, HTBOTTOMLEFT}, {100, 148, HTBOTTOM}, {198, 148, HTBOTTOMRIGHT},
        {12, 8, HTSYSMENU}, {40, 8, HTCAPTION},     {100, 80, HTCLIENT},
    };
    for (const Case& k : cases) {
        // WM_NCHITTEST takes screen coordinates, so the child's own point is converted before it
        // is packed.
        const QPoint g = c->mapToGlobal(QPoint(k.x, k.y));
        EXPECT_EQ(int(c->SendMessage(WM_NCHITTEST, 0, MakePointParam(g.x(), g.y()))), k.code)
            << k.x << "," << k.y;
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
}

} // namespace

namespace {

// Closing the last frame of a modified document asks to save it; the table answers the
// question and says what must be left.
TEST_F(Frames, ClosingAModifiedDocumentAsksToSaveIt) {
    std::filesystem::create_directories(platform::PathMap::Root());
    // A plain file where the path of the failing case needs a folder, so nothing can be saved
    // beneath it.
    std::ofstream(platform::PathMap::Root() / "blocked") << "a file, not a folder";
    struct Case {
        const char* name;
        bool modified;
        const char* path; // saved under it on Yes
        // The unmodified case holds IDCANCEL, so a question asked there by mistake would also show
        // as a document left open.
        int answer;
        bool asked;
        // Frame and document stay after Cancel, and also after Yes when the save fails or there is
        // no path to save to, so the changes are not lost.
        bool stays;
        bool saved;
    } const cases[] = {
        {"unmodified", false, "", IDCANCEL, false, false, false},
        {"cancel", true, "c:\\Qeb\\cancel.num", IDCANCEL, true, true, false},
        {"no", true, "c:\\Qeb\\no.num", IDNO, true, false, false},
        {"yes", true, "c:\\Qeb\\yes.num", IDYES, true, false, true},
        {"yes, save fails", true, "c:\\Qeb\\blocked\\x.num", IDYES, true, true, false},
        {"yes, no path", true, "", IDYES, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MDIFrameWnd main;
        main.resize(400, 300);
        main.show();
        DocTemplate tpl = ChildTemplate<NumbersDoc>();
        auto* doc = static_cast<NumbersDoc*>(tpl.OpenDocumentFile("", &main));
        ASSERT_NE(doc, nullptr);
        doc->SetTitle("Quotes");
        doc->SetPathName(c.path);
        doc->values = {7, 8};
        // Set by hand because values is a plain field and filling it marks nothing.
        doc->SetModifiedFlag(c.modified);
        std::vector<std::string> questions;
        // Takes the place of the message box: it keeps the text and gives the answer of the case,
        // so the close runs through without a user.
        Document::SetSaveQuestion([&](const Document&, const std::string& text) {
            questions.push_back(text);
            return c.answer;
        });
        main.MDIGetActive()->SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Document::SetSaveQuestion(nullptr);
        EXPECT_EQ(questions, c.asked ? std::vector<std::string>{"Save changes to Quotes?"}
                                     : std::vector<std::string>{});
        EXPECT_EQ(main.MDIChildren().size(), c.stays ? 1u : 0u);
        EXPECT_EQ(tpl.Documents().size(), c.stays ? 1u : 0u);
        // Only here does doc still exist; in the other cases it was destroyed with its frame.
        if (c.stays) {
            EXPECT_TRUE(doc->IsModified());
            EXPECT_TRUE(main.MDIChildren()[0]->isVisible());
        }
        const auto file = platform::PathMap::Resolve(c.path);
        // An empty path is ruled out first, then one that Resolve could not map, before the disk
        // is looked at.
        EXPECT_EQ(*c.path && file && std::filesystem::is_regular_file(*file), c.saved);
    }
}

// Without an answer set, the question is the platform's box with Yes, No and Cancel.
TEST_F(Frames, TheSaveQuestionIsABoxWithYesNoAndCancel) {
    MDIFrameWnd main;
    main.resize(400, 300);
    main.show();
    DocTemplate tpl = ChildTemplate<NumbersDoc>();
    Document* doc = tpl.OpenDocumentFile("", &main);
    ASSERT_NE(doc, nullptr);
    doc->SetTitle("Quotes");
    doc->SetModifiedFlag(true);
    std::string text;
    int buttons = 0;
    bool pumped = false;
    // Queued before the close because close() returns only once the box is answered; the timer
    // fires while it waits. The function then looks for the box until it is visible.
    QTimer::singleShot(0, [&] {
        pumped = PumpUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    // Text and buttons are copied before the click, which closes the box.
                    text = box->text().toStdString();
                    buttons = int(box->buttons().size());
                    box->button(QMessageBox::Cancel)->click();
                    return true;
                }
            return false;
        });
    });
    main.MDIGetActive()->SubWindow()->close();
    // False if no box turned up, which tells a missing question from one with the wrong text.
    EXPECT_TRUE(pumped);
    EXPECT_EQ(text, "Save changes to Quotes?");
    EXPECT_EQ(buttons, 3);
    EXPECT_EQ(main.MDIChildren().size(), 1u);
    // After Cancel the document is still open when main is destroyed; with the flag cleared there
    // is no change left to ask about.
    doc->SetModifiedFlag(false);
}

} // namespace
