/*
 * Drives the browser frame and the HTML panes on the real web engine, with pages from a local
 * PageServer. Browser joins frame, view and document as one unit; since pages load asynchronously,
 * its tests wait for the document's title to become the address before going on. One test runs
 * this same program again as a child to see in which order pages, profiles and application are
 * destroyed. The last two tests load no pages and cover the stored form of a small pair, a
 * document without content and the notes dialog.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>

#include "platform/core/Archive.h"
#include "platform/gui/Document.h"
#include "platform/gui/Messages.h"
#include "workstation/community/CommunitySmall.h"
#include "workstation/community/HView.h"
#include "workstation/community/Surfer.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/toolkit/NToolBar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using namespace olbem::test;
using platform::gui::PumpUntil;

class SurferTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpThemedWindows();
        server = std::make_unique<PageServer>(Pages());
    }
    // The pages form a chain from /a to /b to /c through the link with id l, which FollowLink
    // looks up; /c has no such link and ends it.
    static std::map<std::string, std::string> Pages() {
        // The flag is set in the second animation frame, when a first one has already gone by.
        // FollowLink polls it before it clicks.
        const std::string kPainted =
            "<script>requestAnimationFrame(function () {"
            " requestAnimationFrame(function () { window.painted = true; }); });</script>";
        return {
            {"/a", "<html><head><title>A</title>" + kPainted +
                       "</head><body><a id='l' href='/b' style='display:block;padding:20px'>to "
                       "b</a></body></html>"},
            {"/b", "<html><head>" + kPainted +
                       "</head><body><a id='l' href='/c' style='display:block;padding:20px'>to "
                       "c</a></body></html>"},
            {"/c", "<html><body><p>c</p><form id='f' method='post' action='/posted'>"
                   "<input name='x' value='1'></form></body></html>"},
        };
    }
    // Made once the application (and its event dispatcher) exists.
    std::unique_ptr<PageServer> server;
};

// A browser frame with its view, as the "Surfer" template makes them.
struct Browser {
    // Adding the view to the layout makes it a child of the frame, so the frame owns it from here
    // on.
    Browser() {
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        view->SetDocument(&doc);
        frame->SetActiveView(view);
        frame->resize(500, 360);
        frame->show();
    }
    // Deleting the frame deletes the view with it. The document is a member and is destroyed only
    // after this body, so the view never outlives it.
    ~Browser() { delete frame; }
    // Returns false when the title has not become the address within kWebWaitMs, so callers assert
    // on it.
    bool WaitTitle(const std::string& address) {
        return PumpUntil([&] { return doc.GetTitle() == address; }, kWebWaitMs);
    }
    // A click of the user's on the link (the engine's history skips pages that were left
    // without one), once the page has been painted (input goes nowhere before).
    void FollowLink() {
        // Filled by the polling lambda with the middle of the link's rectangle, and still needed
        // for the click after the wait has ended.
        QVariantList at;
        ASSERT_TRUE(PumpUntil(
            [&] {
                // The script answers null until the link exists and the page is painted; null
                // becomes an empty list, so a size of two means that the point is ready.
                at = EvalPage(view->Browser()->page(),
                              "(function(){var l=document.getElementById('l'); if(!l || "
                              "!window.painted) return null;"
                              " var r=l.getBoundingClientRect(); return [r.left+r.width/2, "
                              "r.top+r.height/2];})()")
                         .toList();
                // The engine takes mouse input through the view's focus proxy and not through the
                // view itself, so the click must also wait until that widget exists.
                return at.size() == 2 && view->Browser()->focusProxy();
            },
            kWebWaitMs));
        QTest::mouseClick(view->Browser()->focusProxy(), Qt::LeftButton, {},
                          QPoint(at[0].toInt(), at[1].toInt()));
    }

    platform::gui::Document doc;
    SurferFrm* frame = new SurferFrm;
    Surfer* view = new Surfer;
};

TEST_F(SurferTest, BackForwardAndHomeFromTheFrameBar) {
    Browser b;
    NToolBar* bar = b.frame->BrowserBar();
    ASSERT_NE(bar, nullptr);
    // Four buttons share three images, so one button has no image of its own.
    ASSERT_EQ(bar->GetButtonCount(), 4);
    EXPECT_EQ(bar->GetButton(0)->idCommand, res::ID_BUTTON32929);
    EXPECT_EQ(bar->GetButton(1)->idCommand, res::ID_FORWARD);
    EXPECT_EQ(bar->GetButton(3)->idCommand, res::ID_HOME);
    EXPECT_EQ(bar->Images().Count(), 3);

    b.view->NavigateTo(server->Url("/a"));
    ASSERT_TRUE(b.WaitTitle(server->Url("/a"))); // the caption is the address
    EXPECT_EQ(b.frame->GetWindowText(), server->Url("/a"));
    EXPECT_EQ(b.frame->CaptionTitle(), server->Url("/a"));
    // A failed assertion inside FollowLink only returns from that helper; it is the asserted wait
    // on the next line that ends the test.
    b.FollowLink();
    ASSERT_TRUE(b.WaitTitle(server->Url("/b")));
    b.FollowLink();
    ASSERT_TRUE(b.WaitTitle(server->Url("/c")));
    EXPECT_LE(bar->geometry().bottom(), b.view->geometry().top()); // the bar above the page
    const QImage shot = GrabPainted(b.frame);
    shot.save(QString::fromStdString(ShotPath("browser-frame")));
    // The Back arrow's green is drawn in the bar.
    int green = 0;
    // The bar's geometry is used directly as pixel coordinates in the picture of the frame, which
    // holds while one unit is one pixel.
    const QRect bars = bar->geometry();
    for (int y = bars.top(); y <= bars.bottom(); ++y)
        for (int x = bars.left(); x <= bars.right(); ++x)
            green += shot.pixel(x, y) == qRgb(0x20, 0x80, 0x20);
    // Counts exact matches of one colour and asks for more than ten, so a few stray pixels do not
    // pass for the arrow.
    EXPECT_GT(green, 10) << bars.x() << "," << bars.y() << " " << bars.width() << "x"
                         << bars.height() << " visible " << bar->isVisible();

    // Sends the command to the frame as a message with the id in the first parameter, so the test
    // goes through the frame's command handling without clicking buttons.
    auto command = [&](std::uint32_t id) {
        b.frame->SendMessage(platform::gui::WM_COMMAND, id, 0);
    };
    // The history is now /a, /b, /c: Back gives /b, Forward gives /c again, and Home jumps to /a
    // from there.
    command(res::ID_BUTTON32929);
    ASSERT_TRUE(b.WaitTitle(server->Url("/b")));
    command(res::ID_FORWARD);
    ASSERT_TRUE(b.WaitTitle(server->Url("/c")));
    command(res::ID_HOME); // the address given, not the last page
    ASSERT_TRUE(b.WaitTitle(server->Url("/a")));
    EXPECT_EQ(b.view->Url(), server->Url("/a"));
    // All three commands are expected to be enabled here, Forward included, although Home was the
    // last one used.
    for (std::uint32_t id : {res::ID_BUTTON32929, res::ID_FORWARD, res::ID_HOME})
        EXPECT_TRUE(b.frame->QueryState(id).m_enabled) << id;
}

TEST_F(SurferTest, OnlyWebAddressesAreFollowed) {
    std::vector<std::string> refused;
    // The reporter is static and holds a reference to the local list, so it must be taken away
    // again before this test returns.
    Surfer::SetRefusalReporter([&](const std::string& a) { refused.push_back(a); });
    Browser b;
    b.view->NavigateTo(server->Url("/a"));
    ASSERT_TRUE(b.WaitTitle(server->Url("/a")));
    // Besides other schemes the list holds a web scheme without a host, a drive path and the
    // address of built-in resources.
    const std::vector<std::string> bad = {"file:///etc/passwd", "javascript:alert(1)",
                                          "ftp://127.0.0.1/x",  "http://",
                                          "c:\\Qeb\\x.lnk",     "qrc:/qeb/html/"};
    for (const std::string& a : bad)
        b.view->NavigateTo(a);
    // Compared without pumping events, so each refusal must be reported within the NavigateTo call
    // itself, once and in order.
    EXPECT_EQ(refused, bad);
    EXPECT_EQ(b.view->Url(), server->Url("/a")); // Home unchanged
    // A scheme in capitals is accepted. Only the unchanged number of refusals is checked, not
    // whether anything answers at that address.
    b.view->NavigateTo("HTTPS://127.0.0.1:1/");
    EXPECT_EQ(refused.size(), bad.size());
    Surfer::SetRefusalReporter({});

    // Passing true gives a view whose profile keeps nothing on disk; the frame's view, made
    // without it, uses a stored profile.
    EXPECT_TRUE(Surfer(true).Browser()->page()->profile()->isOffTheRecord());
    EXPECT_FALSE(b.view->Browser()->page()->profile()->isOffTheRecord());
}

TEST_F(SurferTest, PanesShowOnlyTheirResourcesAndStayOnThem) {
    HView pane;
    pane.resize(300, 200);
    pane.show();
    pane.OnInitialUpdate();
    // An unknown resource is answered with 10 just like a known one, so the return value does not
    // show success. The page's address does: it stays about:blank here and becomes the base
    // address after 313.
    EXPECT_EQ(pane.SendMessage(WmHtmlRequest, 0, 9999), 10);
    EXPECT_EQ(Eval(pane, "location.href").toString(), QStringLiteral("about:blank"));
    EXPECT_EQ(pane.SendMessage(WmHtmlRequest, 0, 313), 10);
    EXPECT_EQ(Eval(pane, "location.href").toString(), QString::fromLatin1(HView::kBaseAddress));
    EXPECT_EQ(Eval(pane, "document.querySelectorAll('body > #ok, body > #Cancel').length").toInt(),
              2);

    // Links, posts and new windows of a pane go nowhere: each attempt ends stopped.
    auto stopped = std::make_shared<std::vector<std::string>>(); // outlives the pane's signals
    // Start events are left out so that each attempt counts once, when it ends, and the http test
    // keeps the pane's own loads out of the list.
    QObject::connect(pane.Page(), &QWebEnginePage::loadingChanged,
                     [stopped](const QWebEngineLoadingInfo& i) {
                         if (i.url().scheme() == QLatin1String("http") &&
                             i.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                             stopped->push_back(i.url().path().toStdString());
                     });
    pane.ShowHtml(QString::fromStdString("<html><body><a id='l' href='" + server->Url("/a") +
                                         "'>a</a>"
                                         "<form id='f' method='post' action='" +
                                         server->Url("/b") +
                                         "'><input name='x'></form></body></html>"));
    Eval(pane, "1"); // loaded
    // Three ways out are tried in one script: a link to /a, a form posted to /b and a new window
    // on /c.
    Eval(pane,
         "document.getElementById('l').click(); document.getElementById('f').submit();"
         "window.open('" +
             QString::fromStdString(server->Url("/c")) + "')",
         true);
    // Two and not three, because window.open adds no entry to this page's own loading signals; the
    // server's hit count below covers /c.
    ASSERT_TRUE(PumpUntil([&] { return stopped->size() == 2; }, kWebWaitMs));
    EXPECT_EQ(*stopped, (std::vector<std::string>{"/a", "/b"}));
    EXPECT_EQ(Eval(pane, "document.getElementById('f') !== null").toBool(), true); // still there
    pane.SendMessage(WmHtmlRequest, 0, 317); // a load of its own still passes
    EXPECT_EQ(Eval(pane, "document.querySelectorAll('form#Main').length").toInt(), 1);
    // Zero hits show that the attempts were stopped before any request reached the server, not
    // merely that their answers were dropped.
    EXPECT_EQ(server->AllHits(), 0);
    EXPECT_TRUE(pane.Page()->profile()->isOffTheRecord());
}

// The process's exit must not find the engine running: its threads went on while the statics
// were destroyed. A child run of this test opens both kinds of page and logs what goes, in
// order; the pages go with their views, then the profiles, then the application.
TEST_F(SurferTest, TheEngineEndsWithTheApplicationAfterItsPagesAndProfiles) {
    // The variable decides which half runs: set, this is the child that logs and returns; unset,
    // this is the parent that starts the child and reads the log.
    if (const char* log = std::getenv("QEB_WEB_END_LOG")) {
        auto note = [path = std::string(log)](const char* what) {
            // The file is opened for appending and closed again for each line, so every line is on
            // disk even if the process ends right after it.
            std::ofstream(path, std::ios::app) << what << "\n";
        };
        // Each lambda holds its own copy of the path, because these signals fire after the test
        // body has returned, when its locals are gone.
        QObject::connect(qApp, &QObject::destroyed, [note] { note("application"); });
        QObject::connect(Surfer::StoredProfile(), &QObject::destroyed, [note] { note("profile"); });
        QObject::connect(HView::PrivateProfile(), &QObject::destroyed, [note] { note("profile"); });
        Browser b;
        QObject::connect(b.view->Browser()->page(), &QObject::destroyed, [note] { note("page"); });
        b.view->NavigateTo(server->Url("/a"));
        ASSERT_TRUE(b.WaitTitle(server->Url("/a")));
        HView pane;
        QObject::connect(pane.Page(), &QObject::destroyed, [note] { note("page"); });
        pane.show();
        pane.OnInitialUpdate();
        // Waits for an answer from the pane's page, so that both kinds of profile have really been
        // in use before the end is observed.
        EXPECT_EQ(Eval(pane, "location.href").toString(), QStringLiteral("about:blank"));
        // Returning destroys the pane and then the browser, which logs the two page lines; the
        // profiles and the application follow when the process ends.
        return;
    }
    const QString log = QDir::temp().filePath(QStringLiteral("web-end.log"));
    // The child only appends, so lines left by an earlier run would spoil the comparison.
    QFile::remove(log);
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QEB_WEB_END_LOG"), log);
    child.setProcessEnvironment(env);
    // The child's errors appear directly in this run's output, while its standard output is kept
    // for the failure message below.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // On Linux this path names the running program itself, and the filter limits the child to this
    // one test.
    child.start(QStringLiteral("/proc/self/exe"),
                {QStringLiteral("--gtest_filter=%1.%2").arg(me->test_suite_name(), me->name())});
    ASSERT_TRUE(child.waitForFinished(120000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The comparison is exact: a missing, doubled or misplaced line fails, as does a page that
    // outlives its profile.
    EXPECT_EQ(f.readAll().toStdString(), "page\npage\nprofile\nprofile\napplication\n");
}

TEST(CommunitySmall, PairRoundTripAndContentlessDocument) {
    // Zero, a negative value and both ends of the 32-bit range have to survive the round trip.
    for (auto [a, b] : {std::pair{0, 0}, std::pair{-1, 7}, std::pair{INT32_MIN, INT32_MAX}}) {
        platform::Archive out;
        CNlist pair;
        pair.first = a;
        pair.second = b;
        out.WriteObject(&pair);
        platform::Archive in(out.Buffer());
        auto back = in.ReadOwnedObjectAs<CNlist>();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->first, a);
        EXPECT_EQ(back->second, b);
    }
    // Serialize called directly writes just the two numbers, with nothing about the type in front:
    // -2 is FE FF FF FF and 1 is 01 00 00 00, low byte first, eight bytes in all.
    platform::Archive raw;
    CNlist pair;
    pair.first = -2;
    pair.second = 1;
    pair.Serialize(raw);
    EXPECT_EQ(raw.Buffer(), (std::vector<std::uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}));

    // A view is a window, and the application has to exist before one is made.
    platform::gui::EnsureApplication();
    CCricheDoc doc;
    CrView view;
    view.SetDocument(&doc);
    platform::Archive saved;
    doc.Serialize(saved);
    EXPECT_TRUE(saved.Buffer().empty());
}

TEST(CommunitySmall, NotesDialogInBothLanguages) {
    SetUpThemedWindows();
    ClubDlg dlg;
    // The fields are set before Create, which puts them into the controls; OnOK copies the
    // controls back into the fields.
    dlg.noteEng = "Meeting at 5";
    dlg.noteArab = "اجتماع الساعة 5";
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetDlgItemText(res::IDC_CLUB_NOTE_ENG), "Meeting at 5");
    EXPECT_EQ(dlg.GetDlgItemText(res::IDC_CLUB_NOTE_ARAB), "اجتماع الساعة 5");
    dlg.SetDlgItemText(res::IDC_CLUB_NOTE_ENG, "Moved to 6");
    // Called directly, so no event loop runs. Only the English text was edited, and the Arabic one
    // must come back unchanged.
    dlg.OnOK();
    EXPECT_EQ(dlg.noteEng, "Moved to 6");
    EXPECT_EQ(dlg.noteArab, "اجتماع الساعة 5");
}

} // namespace
} // namespace olbem
