/*
 * Checks the disclaimer box shown at program start: its look in both languages, the version in its
 * caption, which actions count as acceptance, and what the start does after each answer. The look
 * is tested on a panel that is created and shown directly. The answers are tested through a
 * runner, which queues the user's action on a timer and then enters the modal loop. The runner and
 * the resource language outlive a single test, so both are reset after each one.
 */
#include <gtest/gtest.h>

#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "platform/core/PathMap.h"
#include "platform/gui/InkColumnsTestSupport.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/Disclaimer.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/StartupRules.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using platform::gui::IDCANCEL;
using platform::gui::IDOK;

class DisclaimerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR)); }
    void TearDown() override {
        // Runners installed by the tests capture their locals by reference, so one left in place
        // would refer to variables that no longer exist.
        Panel::SetRunner(nullptr);
        SwitchResourceLanguage(platform::Language::English);
    }
};

// Clicks at the middle of the real button instead of sending a command, so the button itself must
// be present and react.
void Click(Panel& panel, int id) {
    QWidget* button = panel.GetDlgItem(id);
    ASSERT_NE(button, nullptr);
    test::ClickAt(button, button->rect().center());
}

// Sends the key where a user's key press would arrive: to the focused control if it is in this
// panel, else to the panel itself. Without the fallback the key would go to another window, or to
// none when nothing has the focus.
void Escape(Panel& panel) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != &panel)
        target = &panel;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &key);
}

// The dark ink of the text in a row band of the image: its leftmost and rightmost columns.
std::pair<int, int> InkColumns(const QImage& image, const QRect& band) {
    return platform::gui::InkColumns(image, band, [](QRgb p) { return qGray(p) < 80; });
}

TEST_F(DisclaimerTest, CaptionVersionPlainBarAndArabicTextToTheRight) {
    struct Case {
        platform::Language language;
        const char* accept;
        const char* shot;
    } const cases[] = {{platform::Language::English, "Accept", "disclaimer-en.png"},
                       {platform::Language::Arabic, "موافق", "disclaimer-ar.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        Panel panel(VersionNumberOf("0.6.5.0"));
        ASSERT_TRUE(panel.Create());
        EXPECT_EQ(panel.GetWindowText(), "Zorvani 6.50");
        // In the middle of the screen.
        ASSERT_NE(panel.screen(), nullptr);
        EXPECT_LE((panel.frameGeometry().center() - panel.screen()->availableGeometry().center())
                      .manhattanLength(),
                  2);
        EXPECT_EQ(panel.GetDlgItemText(IDOK), c.accept);
        EXPECT_DOUBLE_EQ(panel.DialogFont().pointSizeF(), 9.0);
        panel.show();
        platform::gui::PumpPending();
        const QImage shot = platform::gui::GrabWindow(&panel);
        EXPECT_TRUE(platform::gui::GrabToPng(&panel, std::string(QEB_SHOTS_DIR) + "/" + c.shot));
        // The caption band is plain grey where a title would be drawn, and stays so.
        const int captionMid = platform::gui::GetSystemMetrics(platform::gui::SM_CYCAPTION) / 2;
        // The points lie near the left edge and around the middle, where a title aligned left or
        // centred would leave its ink.
        for (int x : {6, shot.width() / 2 - 30, shot.width() / 2, shot.width() / 2 + 30})
            EXPECT_EQ(platform::gui::PixelAt(shot, x, captionMid), 0x646464u) << x;
        // The condition is never true, so this simply runs the event loop for 150 ms. A later
        // repaint that draws a title would show in the second picture.
        platform::gui::PumpUntil([] { return false; }, 150);
        EXPECT_EQ(
            platform::gui::PixelAt(platform::gui::GrabWindow(&panel), shot.width() / 2, captionMid),
            0x646464u);
        // The Arabic statement hugs the right edge of its box in both languages.
        auto* arabic = qobject_cast<QLabel*>(panel.GetDlgItem(res::IDC_PANEL_DRAVOSK));
        ASSERT_NE(arabic, nullptr);
        // The picture includes the caption while the label's position is counted from below it, so
        // the box moves down by the difference in height: a picture 325 high of a panel 300 high
        // gives 25.
        const QRect box(arabic->mapTo(&panel, QPoint(0, 0)) +
                            QPoint(0, shot.height() - panel.height()),
                        arabic->size());
        const auto [left, right] = InkColumns(shot, box);
        // A negative column means no dark ink was found, and the edge check below would then say
        // nothing about the text.
        ASSERT_GE(left, 0);
        EXPECT_GT(right, box.right() - 12);
        // Arabic mirrors the box: Accept moves to the left half.
        const QWidget* accept = panel.GetDlgItem(IDOK);
        EXPECT_EQ(accept->x() < panel.width() / 2, IsArabic(c.language));
    }
}

// The build's one version (the project's) is the number the application sends and the
// installer gets, and the text the disclaimer, the About box and the login show.
TEST_F(DisclaimerTest, TheProjectVersionIsTheOneEveryoneShows) {
    COlbemApp app;
    EXPECT_EQ(app.GetVersionNumber(), VersionNumberOf(QEB_VERSION));
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", VersionNumberOf(QEB_VERSION) / 100.0);
    std::string program;
    ASSERT_EQ(GetProgramVersion(program), 1);
    EXPECT_EQ(program, shown);
    Panel panel(app.GetVersionNumber());
    ASSERT_TRUE(panel.Create());
    EXPECT_EQ(panel.GetWindowText(), std::string("Zorvani ") + shown);
}

// Accept is the one action that gives IDOK; the Cancel button, Escape and the close box must all
// count as declining.
TEST_F(DisclaimerTest, OnlyAcceptAnswersOk) {
    struct Case {
        const char* name;
        std::function<void(Panel&)> act;
        int result;
    } const cases[] = {
        {"Accept", [](Panel& p) { Click(p, IDOK); }, IDOK},
        {"Cancel", [](Panel& p) { Click(p, IDCANCEL); }, IDCANCEL},
        {"Escape", Escape, IDCANCEL},
        {"close box", [](Panel& p) { p.close(); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Panel::SetRunner([&](Panel& panel) {
            // Queued before DoModal, which blocks until the panel is answered. With the panel as
            // its context the action is dropped if the panel is destroyed first.
            QTimer::singleShot(0, &panel, [&] { c.act(panel); });
            return panel.DoModal();
        });
        Panel panel(650);
        EXPECT_EQ(panel.Run(), c.result);
        EXPECT_FALSE(panel.isVisible());
    }
}

// Starts the program twice, declining and then accepting. InitInstance fails both times, so its
// result cannot tell the two apart; the step log does, by whether "localDatabase" was reached.
TEST_F(DisclaimerTest, DeclinedByEscapeTheStartEndsBeforeTheDatabase) {
    const auto prog = platform::PathMap::Root() / "disclaimer-prog";
    std::filesystem::create_directories(prog);
    for (const bool accept : {false, true}) {
        SCOPED_TRACE(accept);
        COlbemApp app({}, prog);
        std::vector<std::string> messages;
        app.GetServices().message = [&](const std::string& m) { messages.push_back(m); };
        app.GetServices().mainFrame = [] { return false; };
        int shown = 0;
        Panel::SetRunner([&](Panel& panel) {
            ++shown;
            QTimer::singleShot(0, &panel, [&] {
                if (accept)
                    Click(panel, IDOK);
                else
                    Escape(panel);
            });
            return panel.DoModal();
        });
        EXPECT_FALSE(app.InitInstance()); // accepted, it ends later: no driver here
        EXPECT_EQ(shown, 1);
        const auto& steps = app.StepLog();
        const bool reachedDatabase =
            std::find(steps.begin(), steps.end(), "localDatabase") != steps.end();
        EXPECT_EQ(reachedDatabase, accept);
        // After a refusal the disclaimer must be the last step logged, so no other step has
        // followed it either.
        if (!accept) {
            EXPECT_EQ(steps.back(), "disclaimer");
        }
    }
}

} // namespace
} // namespace olbem
