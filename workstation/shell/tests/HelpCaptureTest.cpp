/*
 * Drives the help monitor through a stub frame and a folder of small pages, and checks which pages
 * it shows and which messages it posts. The fixture writes the pages and an id map to a temporary
 * folder, then gives Capture that folder, a language callback and a display callback. The display
 * callback records page names in m_shown, while MainStub records messages in posted, so tests act
 * on Capture and read those lists, pumping pending events first where delivery is deferred. Page
 * lookup, map reading and point unpacking are tested by direct calls. The glide test swaps in a
 * manual event loop, so its time moves only when the test advances it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <stdlib.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include "platform/core/EventLoop.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/ToolBar.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/HelpCapture.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/toolkit/tests/Fixture.h"
#include "workstation/views/ZObj.h"

namespace olbem {
namespace {

namespace fs = std::filesystem;
namespace pg = platform::gui;

using test::TempFolder;

// The frame the monitor posts to: what reached it, in order.
struct MainStub : pg::Window {
    struct Posted {
        std::uint32_t msg;
        pg::WPARAM w;
        pg::LPARAM l;
        // Lets a whole vector of expected messages be compared with what arrived, so order, count
        // and both parameters have to match.
        bool operator==(const Posted&) const = default;
    };
    std::vector<Posted> posted;
    MainStub() {
        // Each handler copies its own m, so one lambda body can record which message it was called
        // for. The handlers also hold this, so a stub must stay at the address where it was built.
        for (std::uint32_t m : {std::uint32_t(res::WmTrainingAction),
                                std::uint32_t(res::WmGuidedPointer), pg::WM_COMMAND})
            OnMessage(m, [this, m](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
                posted.push_back({m, w, l});
                return 0;
            });
    }
};

// A window with help of its own, and a control inside it without.
struct HelpedPane : QWidget, HelpBase {
    // Only the pane gets a topic. The plain widgets that tests put inside it have none, so a topic
    // found over them has to come from this parent.
    explicit HelpedPane(QWidget* parent) : QWidget(parent) { SetHelpTopic("Graphs.htm", 0); }
};

// Counts the presses and releases that reach it, which shows whether a glide really clicked and
// how often.
struct ClickCounter : QWidget {
    using QWidget::QWidget;
    int presses = 0, releases = 0;
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

class HelpCaptureTest : public ::testing::Test {
protected:
    // The order matters: the application must exist before any widget is built, and the folder has
    // to be filled before the monitor is pointed at it. A failed ASSERT here ends the setup, and
    // googletest then skips the test body.
    void SetUp() override {
        pg::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        ASSERT_FALSE(m_temp.path.empty());
        m_folder = m_temp.path / "help";
        test::WriteText(m_folder / "Contents.htm", "<p>contents</p>");
        // Of the pages written here, only the contents page has an Arabic copy, so for the others
        // a lookup in Arabic has to fall back to the English page.
        test::WriteText(m_folder / "ar" / "Contents.htm", "<p>ar contents</p>");
        test::WriteText(m_folder / "Color Dialog.htm", "<p>colours</p>");
        test::WriteText(m_folder / "Standard Toolbars.htm", "<p>bars</p>");
        test::WriteText(m_folder / "Graphs.htm", "<p>charts</p>");
        test::WriteText(m_folder / "Interactive Help.htm", "<p>help</p>");
        // Two entries are good, one of them ending in a carriage return that must not become part
        // of the page name. The rest are to be dropped: a comment, a line without '=', an empty
        // id, an id with a letter in it and an id with an empty page.
        test::WriteText(
            m_folder / help::kMapFile,
            "# comment\n32972=Color Dialog.htm\r\n32794=Graphs.htm\njunk\n=x\n12a=x\n5=\n");
        m_main = std::make_unique<MainStub>();
        m_main->setGeometry(100, 100, 600, 400);
        m_capture = std::make_unique<Capture>(m_main.get());
        ASSERT_TRUE(m_capture->Create());
        m_capture->SetFolder(m_folder);
        // Language is asked for through a callback, so a test can change m_language halfway and
        // see the next page follow it.
        m_capture->SetLanguage([this] { return m_language; });
        m_helpWindow = std::make_unique<QWidget>(nullptr, Qt::Tool);
        m_helpWindow->resize(200, 120);
        // Stands in for the real help viewer. It notes the page relative to the help folder, with
        // "#fragment" added when there is one, and returns a real window that the monitor can then
        // place on the screen.
        m_capture->SetDisplay([this](const fs::path& page, const std::string& fragment) {
            m_shown.push_back(fs::relative(page, m_folder).generic_string() +
                              (fragment.empty() ? "" : "#" + fragment));
            m_helpWindow->show();
            return m_helpWindow.get();
        });
    }

    TempFolder m_temp{"help"};
    fs::path m_folder;
    std::unique_ptr<MainStub> m_main;
    // Declared after m_main, whose raw pointer it is given, so it is destroyed first and the frame
    // outlives it.
    std::unique_ptr<Capture> m_capture;
    std::unique_ptr<QWidget> m_helpWindow;
    std::vector<std::string> m_shown;
    platform::Language m_language = platform::Language::English;
};

// A topic is a bare page name with an optional "#fragment". "../help/Graphs.htm" and
// "ar/Contents.htm" both lead to files that exist, yet they must be refused because they carry a
// folder part.
TEST_F(HelpCaptureTest, TopicsFindPagesOfTheFolderOnly) {
    test::WriteText(m_folder / "ar" / "Color Dialog.htm", "<p>ar</p>");
    const auto en = platform::Language::English, ar = platform::Language::Arabic;
    struct Case {
        const char* topic;
        platform::Language language;
        bool found;
        const char* page;
        const char* fragment;
    } const cases[] = {
        {"Color Dialog.htm", en, true, "Color Dialog.htm", ""},
        {"Color Dialog.htm", ar, true, "ar/Color Dialog.htm", ""},
        {"Graphs.htm", ar, true, "Graphs.htm", ""}, // no Arabic page: the English one
        {"Standard Toolbars.htm#LeftToolbar", en, true, "Standard Toolbars.htm", "LeftToolbar"},
        {"Missing.htm", en, false, "", ""},
        {"../help/Graphs.htm", en, false, "", ""},
        {"ar/Contents.htm", en, false, "", ""},
        {"..", en, false, "", ""},
        {"", en, false, "", ""},
        {"#LeftToolbar", en, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        fs::path page;
        std::string fragment;
        // ASSERT rather than EXPECT, since page and fragment mean something only after a
        // successful lookup.
        ASSERT_EQ(help::PageOf(m_folder, c.topic, c.language, page, fragment), c.found);
        if (c.found) {
            EXPECT_EQ(fs::relative(page, m_folder).generic_string(), c.page);
            EXPECT_EQ(fragment, c.fragment);
        }
    }
    fs::path page;
    std::string fragment;
    // An absolute path is refused even though it names an existing page of this very folder.
    EXPECT_FALSE(help::PageOf(m_folder, (m_folder / "Graphs.htm").string(), en, page, fragment));

    // The whole map is compared, so a malformed line that slipped through as an extra entry would
    // fail here too.
    const auto map = help::ReadMap(m_folder);
    EXPECT_EQ(map,
              (std::map<std::uint32_t, std::string>{{res::ID_DATABASE_COLORS, "Color Dialog.htm"},
                                                    {res::ID_FILE_NEW_GRAPH, "Graphs.htm"}}));
}

// Contents and menu items' topics; an id without a map entry shows the contents, a missing
// folder shows nothing.
TEST_F(HelpCaptureTest, ContentsAndMenuTopicsShowTheirPages) {
    // 40000 has no map entry and so gives the contents page. The list below holds that page twice
    // in a row: these direct requests load again each time, unlike pointer moves in capture mode,
    // which skip a repeated topic.
    m_capture->ShowHelpContext(res::ID_DATABASE_COLORS);
    m_capture->ShowHelpContext(40000);
    m_capture->ShowContents();
    m_language = platform::Language::Arabic;
    m_capture->ShowContents();
    EXPECT_EQ(m_shown, (std::vector<std::string>{"Color Dialog.htm", "Contents.htm", "Contents.htm",
                                                 "ar/Contents.htm"}));
    EXPECT_EQ(m_capture->HelpWindow(), m_helpWindow.get());

    m_shown.clear();
    // Even an id that the earlier folder's map knew must show nothing once the folder is gone, so
    // no fallback to the old pages is allowed.
    m_capture->SetFolder(m_temp.path / "none");
    m_capture->ShowContents();
    m_capture->ShowHelpContext(res::ID_DATABASE_COLORS);
    EXPECT_TRUE(m_shown.empty());
}

TEST_F(HelpCaptureTest, ThePointerShowsTheTopicOfWhatIsUnderIt) {
    // The widgets made with new here belong to the frame through Qt's parent links and are deleted
    // with it.
    auto* bar = new XToolbar(m_main.get());
    bar->setGeometry(0, 0, 300, 30);
    bar->SetSizes(24, 22, 16, 15);
    std::vector<pg::TBBUTTON> buttons(5);
    buttons[0].idCommand = res::ID_DATABASE_COLORS;
    buttons[1].idCommand = 2100; // a band button: its item's name gives the topic
    buttons[2].idCommand = res::ID_CONTEXT_HELP;
    buttons[3].idCommand = 33333;          // no name
    buttons[4].idCommand = res::ID_NEW_SW; // its name holds a part of a page
    bar->AddButtons(buttons);
    // A minimal toolbar item that ties command id 2100 to the name "Trades". It is the only source
    // of a name for that button, as no resource is set up for it here.
    struct Item : Button {
        int CommandId() const override { return 2100; }
        void SetCommandId(int) override {}
        QImage LoadImage() override { return {}; }
        std::string Name() const override { return "Trades"; }
    } item;
    m_capture->RegisterToolbarItem(&item);
    auto* pane = new HelpedPane(m_main.get());
    pane->setGeometry(0, 100, 200, 200);
    auto* control = new QWidget(pane);
    control->setGeometry(10, 10, 50, 50);
    auto* plain = new QWidget(m_main.get());
    plain->setGeometry(300, 100, 100, 100);
    // Showing the frame and pumping settles the layout, which the global positions computed below
    // depend on.
    m_main->show();
    pg::PumpPending();

    // TopicAt takes screen positions, so the middle of a button's rectangle is mapped from toolbar
    // to global coordinates.
    const auto centre = [&](std::uint32_t id) {
        QRect r;
        EXPECT_TRUE(bar->GetRect(id, r));
        return bar->mapToGlobal(r.center());
    };
    struct Case {
        const char* what;
        QPoint at;
        const char* topic;
    } const cases[] = {
        {"colour button", centre(res::ID_DATABASE_COLORS), "Color Dialog.htm"},
        {"band button", centre(2100), "Standard Toolbars.htm#LeftToolbar"},
        {"help button", centre(res::ID_CONTEXT_HELP), "Interactive Help.htm"},
        {"unnamed button", centre(33333), ""},
        {"update button", centre(res::ID_NEW_SW), "How to.htm#Update Zorvani"},
        {"helped pane", pane->mapToGlobal(QPoint(150, 150)), "Graphs.htm"},
        {"its control", control->mapToGlobal(QPoint(5, 5)), "Graphs.htm"},
        {"no help", plain->mapToGlobal(QPoint(5, 5)), ""},
    };
    // TopicAt only names a topic and does not need its page to exist: "How to.htm" is expected
    // although the fixture never writes it. On a mismatch the class of the widget found under the
    // point is printed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* under = nullptr;
        EXPECT_EQ(m_capture->TopicAt(c.at, &under), c.topic)
            << (under ? under->metaObject()->className() : "none");
    }

    // In capture mode a new topic loads once, and its window sits at the frame's bottom left.
    m_capture->show();
    m_capture->StartCapture();
    EXPECT_TRUE(m_capture->Capturing());
    m_capture->OnCaptureMove(centre(res::ID_DATABASE_COLORS));
    // One pixel to the right is still the same button, so the topic is unchanged and no second
    // load may happen.
    m_capture->OnCaptureMove(centre(res::ID_DATABASE_COLORS) + QPoint(1, 0));
    EXPECT_EQ(m_shown, std::vector<std::string>{"Color Dialog.htm"});
    // Finding the text at position 0 makes this a prefix test: the monitor's text starts with the
    // class name of the widget under the pointer.
    EXPECT_EQ(m_capture->GetDlgItemText(res::IDC_CAPTURE_TEXT).rfind("olbem::XToolbar:", 0), 0u);
    pg::PumpPending();
    const QRect placed = m_helpWindow->frameGeometry();
    const QPoint corner = m_main->mapToGlobal(QPoint(0, m_main->height()));
    EXPECT_EQ(placed.left(), corner.x());
    // Top plus height is used because QRect::bottom() gives one less, the last row inside the
    // rectangle.
    EXPECT_EQ(placed.top() + placed.height(), corner.y());
    // The plain widget between the two visits has no topic and leaves the last one in force, so
    // coming back to the same button must not load its page again.
    m_capture->OnCaptureMove(centre(2100));
    m_capture->OnCaptureMove(plain->mapToGlobal(QPoint(5, 5))); // no topic: the last stays
    m_capture->OnCaptureMove(centre(2100));
    EXPECT_EQ(m_shown,
              (std::vector<std::string>{"Color Dialog.htm", "Standard Toolbars.htm#LeftToolbar"}));
    // A point far outside the widgets, to reach the case where nothing is under the pointer.
    m_capture->OnCaptureMove(QPoint(-30000, -30000));
    EXPECT_EQ(m_capture->GetDlgItemText(res::IDC_CAPTURE_TEXT), "Nothing");

    // A left click ends the mode and forgets the topic.
    m_capture->OnLeftButtonDown();
    EXPECT_FALSE(m_capture->Capturing());
    EXPECT_EQ(m_capture->LastTopic(), "");
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    m_capture->hide();
}

// The pointer as the window system reports it: moves over the frame, with no button down,
// reach the monitor while it captures, and a click on the frame ends the mode.
TEST_F(HelpCaptureTest, PointerMovesOverTheFrameReachTheMonitorWhileItCaptures) {
    auto* pane = new HelpedPane(m_main.get());
    pane->setGeometry(0, 100, 200, 200);
    m_main->show();
    // Keeps the monitor's own window from covering the frame and taking the pointer events meant
    // for it.
    m_capture->move(-4000, -4000);
    m_capture->show();
    pg::PumpPending();
    // A widget has a native window handle only once it has been created, hence the show and pump
    // before this. Events sent to the handle take the window system's route into Qt instead of
    // going straight to a widget.
    QWindow* frame = m_main->windowHandle();
    ASSERT_NE(frame, nullptr);
    m_capture->StartCapture();
    // Positions are relative to the frame's window, so the pane's point is mapped up to the frame
    // first.
    QTest::mouseMove(frame, pane->mapTo(m_main.get(), QPoint(50, 50)));
    pg::PumpPending();
    EXPECT_EQ(m_shown, std::vector<std::string>{"Graphs.htm"});
    EXPECT_NE(m_capture->GetDlgItemText(res::IDC_CAPTURE_TEXT), "Nothing");

    QTest::mouseClick(frame, Qt::LeftButton, {}, pane->mapTo(m_main.get(), QPoint(60, 60)));
    pg::PumpPending();
    EXPECT_FALSE(m_capture->Capturing());
    m_capture->hide();
}

TEST_F(HelpCaptureTest, TrainingCardsPostTheirActionsToTheMainWindow) {
    auto button = designer::MakeZObj(5);
    ASSERT_NE(button, nullptr);
    button->name = "Trades";
    // The cast to a reference throws if type 5 is not a Button, so a wrong type fails the test at
    // once.
    dynamic_cast<Button&>(*button).SetCommandId(2150);
    ASSERT_NE(designer::RegisterZObj(button.get()), 0);
    using P = MainStub::Posted;
    struct Case {
        int action;
        const char* name;
        std::vector<P> posted;
    } const cases[] = {
        {2, "FullQuote", {{res::WmTrainingAction, 1, 2}}},
        {0, "Color Dialog", {{pg::WM_COMMAND, res::ID_DATABASE_COLORS, 0}}},
        {9, "Color Dialog", {{res::WmTrainingAction, res::ID_DATABASE_COLORS, 9}}},
        {1, "Trades", {{res::WmTrainingAction, 2150, 3}}}, // a designer button of the left bar
        {1, "Markets", {}},                                // no such button
        {10, "FullQuote", {}},
        {-1, "FullQuote", {}},
        {1, "No Such Card", {}},
    };
    // The card's name gives the command id and the action decides the message. For "Color Dialog",
    // action 0 posts the command itself and action 9 posts the training message with 9 as its
    // second value. Numbers outside the range, such as 10 and -1, post nothing, and neither do
    // unknown names.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.action));
        m_main->posted.clear();
        m_capture->OnTrainingCard(c.action, c.name);
        // Pumping also matters for the empty cases: an unwanted message gets its chance to arrive
        // before the list is compared.
        pg::PumpPending();
        EXPECT_EQ(m_main->posted, c.posted);
    }
    // The registry was given a raw pointer, so the entry has to go before the unique_ptr deletes
    // the button at the end of the test.
    designer::UnregisterZObj(button.get());
}

TEST_F(HelpCaptureTest, TheGuidedPointerGlidesOnTheClock) {
    // The previous loop is kept so that it can be put back; the manual one must be current before
    // a glide starts, so that its ticks follow Advance.
    platform::ManualLoop loop;
    platform::EventLoop* const was = platform::EventLoop::Current();
    platform::EventLoop::SetCurrent(&loop);
    ClickCounter target;
    target.setGeometry(200, 200, 40, 40);
    target.show();
    pg::PumpPending();
    const QPoint at = target.mapToGlobal(QPoint(20, 20));

    // Mode 1: a hundred ticks, then one click on our window under the end point.
    m_capture->GlideTo(at, 1, nullptr);
    // Stops one tick short of the end to show that the glide is still running and has not clicked
    // early; the single tick after it must finish the job.
    for (int i = 0; i < Capture::kGlideSteps - 1; ++i)
        loop.Advance(Capture::kGlideTickMs);
    pg::PumpPending();
    EXPECT_TRUE(m_capture->Gliding());
    EXPECT_EQ(target.presses, 0);
    loop.Advance(Capture::kGlideTickMs);
    pg::PumpPending();
    EXPECT_FALSE(m_capture->Gliding());
    EXPECT_EQ(target.presses, 1);
    EXPECT_EQ(target.releases, 1);
    EXPECT_TRUE(m_main->posted.empty());

    // Another mode tells the frame how it ended: a click stops it at the next tick.
    using P = MainStub::Posted;
    m_capture->GlideTo(at, 2, nullptr);
    loop.Advance(Capture::kGlideTickMs);
    // The press goes to the target, not to the monitor, so the glide has to notice a click made
    // elsewhere in the program. It also adds one to target.presses, which the final count of 2
    // includes.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), target.mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
    loop.Advance(Capture::kGlideTickMs);
    pg::PumpPending();
    EXPECT_FALSE(m_capture->Gliding());
    // The first value is the reason for stopping and the second is the mode passed to GlideTo.
    EXPECT_EQ(m_main->posted, (std::vector<P>{{res::WmGuidedPointer, Capture::kStopClick, 2}}));

    // The menu item the frame watches stops it too; a full glide ends with stop value 0.
    m_main->posted.clear();
    m_capture->GlideTo(at, 11, nullptr);
    m_capture->SendMessage(res::WmMenuItemHighlighted, 0, 0);
    loop.Advance(Capture::kGlideTickMs);
    // The glide in mode 11 has ended by now, so this one starts afresh. Both results are left to
    // gather and are checked together, which also proves their order.
    m_capture->GlideTo(at, 3, nullptr);
    for (int i = 0; i < Capture::kGlideSteps; ++i)
        loop.Advance(Capture::kGlideTickMs);
    pg::PumpPending();
    EXPECT_EQ(m_main->posted, (std::vector<P>{{res::WmGuidedPointer, Capture::kStopMenu, 11},
                                              {res::WmGuidedPointer, 0, 3}}));
    EXPECT_EQ(target.presses, 2); // only the test's own press
    // The manual loop is a local object, so it must not stay current after this function returns.
    platform::EventLoop::SetCurrent(was);
}

TEST_F(HelpCaptureTest, GuidedPointerPointsAreSignedHalves) {
    // The step through uint16_t stops sign extension: -5 becomes 0xFFFB and -7 becomes 0xFFF9,
    // packed as 0xFFF9FFFB. Widened directly, a negative x would set the upper bits and wipe out
    // y.
    const auto pack = [](int x, int y) {
        return pg::WPARAM(std::uint16_t(std::int16_t(x))) |
               (pg::WPARAM(std::uint16_t(std::int16_t(y))) << 16);
    };
    // Negative coordinates are normal on a desktop with a screen left of or above the main one;
    // the last point tests both limits of a signed 16-bit half.
    const QPoint points[] = {{0, 0}, {100, 200}, {-5, -7}, {-1920, 40}, {32767, -32768}};
    for (const QPoint& p : points)
        EXPECT_EQ(GuidedPointerPoint(pack(p.x(), p.y())), p);
}

} // namespace
} // namespace olbem
