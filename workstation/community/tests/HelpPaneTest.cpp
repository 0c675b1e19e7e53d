/*
 * Checks the help window with real HTML pages: which files it agrees to show, how the program's
 * own pages are styled, where a clicked link leads, and which page the monitor brings up for the
 * button under the pointer. The fixture writes a small help folder into a temporary directory,
 * with one page outside it to be refused. A training-card click travels from the page through the
 * pane's callback to Capture, which posts a message to the frame, where MainStub records it. Pages
 * load and run script asynchronously, so the tests pump events until an effect shows instead of
 * checking at once.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QUrl>
#include <QWebEnginePage>

#include "platform/core/tests/Restore.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/app/HelpMonitor.h"
#include "workstation/community/HelpPane.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/HelpCapture.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/toolkit/tests/Fixture.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gui;
using namespace olbem::test;

// Plays the program's main frame and keeps the two parameters of each training message in order of
// arrival. The handler captures this, so it is tied to this one object.
struct MainStub : pg::Window {
    std::vector<std::pair<pg::WPARAM, pg::LPARAM>> training;
    MainStub() {
        OnMessage(res::WmTrainingAction, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
            training.emplace_back(w, l);
            return 0;
        });
    }
};

class HelpPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpThemedWindows();
        // Without a temporary directory the paths below would be relative to the working
        // directory, so set-up stops here.
        ASSERT_FALSE(m_temp.path.empty());
        m_folder = m_temp.path / "help";
        // Three links for three outcomes: card 10 lies above the limit of 9, card 2 is valid, and
        // the last is a plain link. The valid one wraps a b element, so a click on inner reaches
        // the link only from a child.
        WriteText(m_folder / "Cards.htm",
                  "<html><head><title>Cards</title></head><body>"
                  "<a id='ignored' href='#' data-tcard='10' data-name='FullQuote'>ten</a>"
                  "<a id='quote' href='#' data-tcard='2' data-name='FullQuote'><b "
                  "id='inner'>quote</b></a>"
                  "<a id='other' href='Other.htm'>other</a></body></html>");
        WriteText(m_folder / "Other.htm",
                  "<html><head><title>Other</title></head><body></body></html>");
        WriteText(m_temp.path / "outside.htm", "<p>outside</p>");
        // The link's own path lies inside the help folder but its target does not, so comparing
        // the path text alone would let it through.
        fs::create_symlink(m_temp.path / "outside.htm", m_folder / "link.htm");
    }
    TempFolder m_temp{"helppane"};
    fs::path m_folder;
};

QVariant EvalApp(QWebEnginePage* page, const char* js) {
    // The state is shared with the callback and not a local held by reference, because after a
    // timeout the callback may still run when this function has returned.
    auto state = std::make_shared<std::pair<bool, QVariant>>();
    // Runs in the application world, apart from the page's own scripts; the bridge is looked up
    // there too. The script text is read as Latin-1, so it must not hold Arabic literals.
    page->runJavaScript(QString::fromLatin1(js), QWebEngineScript::ApplicationWorld,
                        [state](const QVariant& v) {
                            *state = {true, v};
                        });
    // On a timeout the test is marked as failed but goes on with an invalid QVariant, which
    // converts to an empty string or false.
    EXPECT_TRUE(pg::PumpUntil([state] { return state->first; }, kWebWaitMs)) << js;
    return state->second;
}

QUrl File(const fs::path& p) {
    return QUrl::fromLocalFile(QString::fromStdString(p.string()));
}

TEST_F(HelpPaneTest, ShowsOnlyPagesInsideItsFolder) {
    HelpPane pane(m_folder);
    QUrl withFragment = File(m_folder / "Cards.htm");
    withFragment.setFragment("part");
    // A fragment does not count against a page. Both ways out of the folder, by dot-dot and by
    // symbolic link, are refused, as are a missing file, the folder itself and a web address that
    // ends in a known page name.
    struct Case {
        const char* what;
        QUrl url;
        bool allowed;
    } const cases[] = {
        {"page", File(m_folder / "Cards.htm"), true},
        {"page and part", withFragment, true},
        {"dot-dot out", File(m_folder / ".." / "outside.htm"), false},
        {"link out", File(m_folder / "link.htm"), false},
        {"missing", File(m_folder / "Missing.htm"), false},
        {"the folder", File(m_folder), false},
        {"web", QUrl("http://127.0.0.1/Cards.htm"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(pane.Allows(c.url), c.allowed);
    }
    // ShowPage applies the folder limit as well and reports the refusal through its result.
    EXPECT_FALSE(pane.ShowPage(m_temp.path / "outside.htm", ""));
}

// The program's own pages, English and Arabic, take their look from the folder's one style
// sheet.
TEST_F(HelpPaneTest, TheProgramsPagesTakeTheFoldersStyleSheet) {
    // These are the pages placed beside the test program, not the ones the fixture writes.
    const fs::path folder = fs::path(QCoreApplication::applicationDirPath().toStdString()) / "help";
    for (const char* name : {"Graphs.htm", "ar/Graphs.htm"}) {
        SCOPED_TRACE(name);
        HelpPane pane(folder);
        pane.resize(640, 420);
        pane.show();
        ASSERT_TRUE(pane.ShowPage(folder / name, ""));
        ASSERT_TRUE(pg::PumpUntil([&] { return !pane.IsLoading(); }, kWebWaitMs));
        // Browsers draw an h1 at twice the base size by default, usually 32px, so 16px shows that
        // the style sheet is in effect. It is polled because the sheet may be applied after
        // loading is reported as finished.
        ASSERT_TRUE(pg::PumpUntil(
            [&] {
                return EvalApp(pane.Page(), "getComputedStyle(document.querySelector('h1'))"
                                            ".fontSize")
                           .toString() == "16px";
            },
            kWebWaitMs));
        EXPECT_EQ(EvalApp(pane.Page(), "getComputedStyle(document.body).fontFamily").toString(),
                  "sans-serif");
        // The page's picture comes from the web engine's own surface some frames later.
        pg::PumpUntil(
            [&] {
                // Going to RGB32 drops the alpha channel, so pixels differ by colour alone.
                const QImage shot = pg::GrabWindow(&pane).convertToFormat(QImage::Format_RGB32);
                // Compares every pixel with the top left one and stops at the first that differs:
                // a picture of one single colour means that nothing has been drawn yet. The result
                // of the wait is not asserted, since it only serves the saved picture.
                for (int y = 0; y < shot.height(); ++y)
                    for (int x = 0; x < shot.width(); ++x)
                        if (shot.pixel(x, y) != shot.pixel(0, 0))
                            return true;
                return false;
            },
            kWebWaitMs);
        pg::GrabToPng(&pane, std::string(QEB_SHOTS_DIR) + (std::string(name).starts_with("ar/")
                                                               ? "/help-page-ar.png"
                                                               : "/help-page-en.png"));
    }
}

// A training-card link of a page reaches the monitor, which posts its action to the frame;
// an action above 9 is ignored. Plain links move within the folder.
TEST_F(HelpPaneTest, TrainingCardLinksReachTheMonitor) {
    // The order of these locals matters. They are destroyed in reverse, so the pane goes first,
    // and its callback, which holds capture by reference, cannot outlive it.
    MainStub main;
    Capture capture(&main);
    ASSERT_TRUE(capture.Create());
    HelpPane pane(m_folder);
    pane.SetCard(
        [&](int action, const std::string& name) { capture.OnTrainingCard(action, name); });
    ASSERT_TRUE(pane.ShowPage(m_folder / "Cards.htm", ""));
    // The title is awaited as well, because it shows that this very page has arrived and not
    // merely that nothing is loading.
    ASSERT_TRUE(pg::PumpUntil([&] { return !pane.IsLoading() && pane.GetWindowText() == "Cards"; },
                              kWebWaitMs));
    // The bridge is there once the page's channel is up.
    ASSERT_TRUE(pg::PumpUntil(
        [&] { return EvalApp(pane.Page(), "!!(window.bridge && window.bridge.help)").toBool(); },
        kWebWaitMs));
    // The link to be ignored is clicked first. Once the message of the second has arrived, one
    // from the first would have had its chance to come too.
    pane.RunScript(QStringLiteral("document.getElementById('ignored').click();"
                                  "document.getElementById('inner').click();"));
    ASSERT_TRUE(pg::PumpUntil([&] { return !main.training.empty(); }, kWebWaitMs));
    // Lets any further message in before the list is compared, so a surplus one would make the
    // check fail.
    pg::PumpPending();
    EXPECT_EQ(main.training, (std::vector<std::pair<pg::WPARAM, pg::LPARAM>>{{1, 2}}));
    // A card link must not move the pane to another page.
    EXPECT_EQ(pane.Page()->url().fileName(), "Cards.htm");

    pane.RunScript(QStringLiteral("document.getElementById('other').click();"));
    EXPECT_TRUE(pg::PumpUntil([&] { return pane.GetWindowText() == "Other"; }, kWebWaitMs));
}

// Interactive help over a frame, as the program wires it: the monitor stays off-screen, and
// the colour button under the pointer brings the help window with that page in the
// interface's language to the frame's bottom-left corner.
TEST_F(HelpPaneTest, TheMonitorShowsThePageOfTheButtonUnderThePointerInEitherLanguage) {
    // Created before anything switches the language, so English is restored even if an ASSERT
    // returns from the middle of the loop.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    // QString::arg replaces a percent sign only when a digit follows, so the "50%;" of the width
    // survives. The arguments are the direction, the title and the block's colour.
    const char* const page = "<html dir='%1'><head><title>%2</title></head>"
                             "<body style='margin:0'><div style='width:50%;height:400px;"
                             "background:%3'></div></body></html>";
    WriteText(m_folder / "Color Dialog.htm",
              QString(page).arg("ltr", "Colours", "#00a000").toStdString());
    // The Arabic page has the same file name in the ar subfolder; only the folder tells the
    // languages apart.
    WriteText(m_folder / "ar" / "Color Dialog.htm",
              QString(page).arg("rtl", "الألوان", "#0000c0").toStdString());
    // block repeats the colour written into that language's page, for instance #00a000 as qRgb(0,
    // 0xa0, 0), so the picture shows which of the two pages was drawn.
    struct Case {
        platform::Language language;
        const char* caption;
        const char* title;
        QRgb block;
        const char* shot;
    } const cases[] = {
        {platform::Language::English, "Captute Monitor", "Colours", qRgb(0, 0xa0, 0),
         "help-monitor-en"},
        {platform::Language::Arabic, "مراقب الالتقاط", "الألوان", qRgb(0, 0, 0xc0),
         "help-monitor-ar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        const bool arabic = c.language == platform::Language::Arabic;
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        MainStub main;
        main.setGeometry(100, 100, 640, 420);
        auto* bar = new XToolbar(&main);
        bar->setGeometry(0, 0, 300, 30);
        bar->SetSizes(24, 22, 16, 15);
        std::vector<pg::TBBUTTON> buttons(1);
        buttons[0].idCommand = res::ID_DATABASE_COLORS;
        bar->AddButtons(buttons);
        main.show();
        Capture* capture = MakeHelpMonitor(main, [&c] { return c.language; });
        ASSERT_NE(capture, nullptr);
        // Points the monitor at the fixture's folder, whose pages have known titles and colours.
        capture->SetFolder(m_folder);
        EXPECT_EQ(capture->GetWindowText(), c.caption);
        EXPECT_EQ(capture->isRightToLeft(), arabic);
        EXPECT_FALSE(capture->isVisible());

        capture->show();
        capture->StartCapture();
        pg::PumpPending();
        EXPECT_EQ(capture->pos(), QPoint(-4000, -4000));
        QRect button;
        ASSERT_TRUE(bar->GetRect(res::ID_DATABASE_COLORS, button));
        // Calls the move handler directly instead of moving the real pointer. It takes a screen
        // position, while GetRect gives the button in the toolbar's coordinates, hence the
        // mapping.
        capture->OnCaptureMove(bar->mapToGlobal(button.center()));
        EXPECT_EQ(capture->GetDlgItemText(res::IDC_CAPTURE_TEXT), "olbem::XToolbar:");
        // The cast gives null if the help window is of another type, or if no window was brought
        // up.
        auto* pane = qobject_cast<HelpPane*>(capture->HelpWindow());
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(pg::PumpUntil(
            [&] { return !pane->IsLoading() && pane->GetWindowText() == c.title; }, kWebWaitMs))
            << pane->GetWindowText();
        const QRect placed = pane->frameGeometry();
        const QPoint corner = main.mapToGlobal(QPoint(0, main.height()));
        // QRect's bottom is the last row inside it: top 100 and height 420 give 519, not 520. The
        // added 1 turns it into the edge that mapToGlobal yields for the frame's height.
        EXPECT_EQ(placed.bottomLeft() + QPoint(0, 1), corner);

        // The page's half-width block: on the left in English, on the right in Arabic. A frame
        // painted while the page still lays out may show it elsewhere: wait for the settled one.
        QImage shot;
        QRgb left = 0, right = 0;
        pg::PumpUntil(
            [&] {
                shot = GrabShowing(pane, c.block);
                if (shot.isNull())
                    return false;
                const int y = shot.height() / 2;
                // Samples the middle of each half, well away from the boundary at the centre: for
                // a width of 400, x is 100 and 300. The block starts at the side where the text
                // starts, so its half tells the direction.
                left = shot.pixel(shot.width() / 4, y);
                right = shot.pixel(shot.width() * 3 / 4, y);
                // Both halves have to be right in the same picture; a block that fills the whole
                // width would not pass.
                return (arabic ? right : left) == c.block && (arabic ? left : right) != c.block;
            },
            kWebWaitMs);
        // The wait may also have ended by timeout, so its conditions are checked again one by one,
        // which makes a failure name the colour that was wrong.
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(arabic ? right : left, c.block);
        EXPECT_NE(arabic ? left : right, c.block);
        EXPECT_TRUE(shot.save(QString::fromStdString(ShotPath(c.shot))));
        EXPECT_TRUE(pg::GrabToPng(capture, ShotPath(std::string(c.shot) + "-monitor")));

        // A click ends the mode; the page stays up to be read.
        capture->OnLeftButtonDown();
        EXPECT_FALSE(capture->Capturing());
        EXPECT_TRUE(pane->isVisible());
    }
}

} // namespace
} // namespace olbem
