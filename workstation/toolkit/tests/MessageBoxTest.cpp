/*
 * Creates real message boxes, reads their controls and geometry and answers them with synthetic
 * keys. A modal box blocks its caller, so whatever has to happen while it is open is queued
 * beforehand with a zero timer, which fires once the box's event loop runs. Layout checks get by
 * with Create() alone, after which the controls have their texts and places. The resource language
 * and the error reporter are shared between tests and are put back after use.
 */
#include <string>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QTimer>

#include "platform/core/Archive.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Window.h"

#include "platform/gui/MessageBox.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace platform::gui;
using olbem::TMessage;

namespace {

class ThemedMessage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { olbem::test::SetUpThemedWindows(); }
    // Runs even when an ASSERT leaves a test halfway through its Arabic pass, so the next one
    // starts in English.
    void TearDown() override { olbem::SwitchResourceLanguage(platform::Language::English); }

    // Shows the box modally and presses the key once it runs.
    static int Answer(TMessage& box, int key) {
        // Has to be queued before DoModal, which returns only when the box is answered. With the
        // box as context object the timer is dropped if the box goes first.
        QTimer::singleShot(0, &box, [&box, key] { olbem::test::SendKey(&box, key); });
        return box.DoModal();
    }
};

// Escape answers IDCANCEL even where OK is the sole button, and IDNO in a Yes/No box. An icon of 0
// means the box has none.
TEST_F(ThemedMessage, TypeAndKeyGiveTheAnswer) {
    struct Case {
        std::uint32_t type;
        int key;
        int answer;
        int buttons;
        int icon;
        const char* okText;
    };
    const Case cases[] = {
        {MB_OKCANCEL, Qt::Key_Return, IDOK, 2, 0, "OK"},
        {MB_OK | MB_ICONHAND, Qt::Key_Escape, IDCANCEL, 1, IDI_HAND, "OK"},
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Return, IDYES, 2, IDI_QUESTION, "Yes"},
        {MB_YESNO | MB_ICONQUESTION, Qt::Key_Escape, IDNO, 2, IDI_QUESTION, "Yes"},
        // A button type without buttons of its own is shown as OK and Cancel.
        {3, Qt::Key_Escape, IDCANCEL, 2, 0, "OK"},
        {3 | MB_ICONEXCLAMATION, Qt::Key_Return, IDOK, 2, IDI_EXCLAMATION, "OK"},
    };
    for (const Case& c : cases) {
        TMessage box("Connection lost", "", c.type);
        ASSERT_TRUE(box.Create());
        EXPECT_EQ(box.ButtonCount(), c.buttons) << c.type;
        EXPECT_EQ(box.IconId(), c.icon) << c.type;
        // In a Yes/No box the first button keeps the id IDOK and only its text changes; the answer
        // becomes IDYES when the box closes.
        EXPECT_EQ(box.GetDlgItemText(IDOK), c.okText) << c.type;
        // An unused second button is hidden, not removed. The box is not shown yet, so isVisible()
        // would be false for both kinds; isVisibleTo() tells what would show along with the box.
        EXPECT_EQ(box.GetDlgItem(IDCANCEL)->isVisibleTo(&box), c.buttons == 2) << c.type;
        if (c.buttons == 1) {
            QRect ok = box.GetDlgItem(IDOK)->geometry();
            EXPECT_NEAR(ok.center().x(), box.width() / 2, 1) << "one centred button";
        }
        EXPECT_EQ(Answer(box, c.key), c.answer) << c.type << " key " << c.key;
    }
}

TEST_F(ThemedMessage, BoxFitsItsText) {
    TMessage oneWord("Done", "", MB_OK);
    ASSERT_TRUE(oneWord.Create());
    // The template's size is in dialog units, which depend on the dialog's font, so it is
    // converted by the box itself. A short text must leave the box at exactly this size.
    const QSize templateClient = oneWord.MapDialogRect(DluRect{0, 0, 212, 56}).size();
    EXPECT_EQ(oneWord.ClientRect().size(), templateClient);

    TMessage fiveLines("one\ntwo\nthree\nfour\nfive  ", "", MB_OK);
    ASSERT_TRUE(fiveLines.Create());
    QWidget* text = fiveLines.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT);
    EXPECT_GE(text->height(), 5 * QFontMetrics(fiveLines.DialogFont()).height());
    EXPECT_GT(fiveLines.ClientRect().height(), templateClient.height());
    // Short lines only add height; the width stays the template's.
    EXPECT_EQ(fiveLines.ClientRect().width(), templateClient.width());

    // A line wider than the template widens the box, right to left as well.
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(IsArabic(language) ? "Arabic" : "English");
        ASSERT_TRUE(olbem::SwitchResourceLanguage(language));
        // One word without blanks, so it cannot be wrapped to fit and the box has to grow.
        const std::string wide(120, 'W');
        TMessage wideBox(wide, "A caption", MB_OKCANCEL);
        ASSERT_TRUE(wideBox.Create());
        EXPECT_EQ(wideBox.GetWindowText(), "A caption");
        // Control geometry is relative to the whole window; taking off the client origin makes it
        // comparable with ClientRect().
        QRect r = wideBox.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT)
                      ->geometry()
                      .translated(-wideBox.ClientOrigin());
        EXPECT_GT(wideBox.ClientRect().width(), templateClient.width());
        EXPECT_GT(r.x(), 0);
        // Computed as x plus width because QRect::right() is one pixel less than that.
        EXPECT_EQ(r.x(), wideBox.ClientRect().width() - (r.x() + r.width())) << "equal margins";
        // The icon stays beside the text, on the side the text starts from.
        const QRect icon = wideBox.GetDlgItem(olbem::res::IDC_TMESSAGE_ICON)
                               ->geometry()
                               .translated(-wideBox.ClientOrigin());
        if (IsArabic(language))
            EXPECT_GE(icon.left(), r.right());
        else
            EXPECT_LE(icon.right(), r.left());
        // The buttons sit under the text, either side of the middle.
        QRect ok = wideBox.GetDlgItem(IDOK)->geometry(),
              cancel = wideBox.GetDlgItem(IDCANCEL)->geometry();
        EXPECT_EQ(ok.y(), cancel.y());
        // The button's place is still in window coordinates, so the client origin is added back to
        // the text's bottom.
        EXPECT_GE(ok.y(), r.bottom() + wideBox.ClientOrigin().y());
        // Arabic mirrors the row: OK is on the right there and Cancel on the left.
        const QRect left = IsArabic(language) ? cancel : ok,
                    right = IsArabic(language) ? ok : cancel;
        EXPECT_LT(left.right(), wideBox.width() / 2);
        EXPECT_GT(right.left(), wideBox.width() / 2);
    }
}

TEST_F(ThemedMessage, EveryLineEndIsOneBreak) {
    // The order confirmation ends its symbol lines LF CR: no blank may lead the next line.
    TMessage plain("100 EGS1\nEmaar Properties\nLimit Price 12.50", "", MB_YESNO);
    ASSERT_TRUE(plain.Create());
    // The text drawn with plain LF breaks is the reference; a stray blank or an extra line would
    // change the pixels.
    const QImage expected = plain.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT)->grab().toImage();
    for (const char* end : {"\n\r", "\r\n", "\r"}) {
        const std::string text =
            std::string("100 EGS1") + end + "Emaar Properties" + end + "Limit Price 12.50";
        TMessage box(text, "", MB_YESNO);
        ASSERT_TRUE(box.Create());
        EXPECT_EQ(box.size(), plain.size()) << testing::PrintToString(end);
        EXPECT_TRUE(box.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT)->grab().toImage() == expected)
            << testing::PrintToString(end);
    }
    // Two breaks in a row stay two lines.
    TMessage gap("a\r\n\r\nb", "", MB_OK), gapPlain("a\n\nb", "", MB_OK);
    // The pairs have to be taken from the front. Reading CR, LF CR, LF out of the same four
    // characters would make three breaks instead of two.
    ASSERT_TRUE(gap.Create());
    ASSERT_TRUE(gapPlain.Create());
    EXPECT_TRUE(gap.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT)->grab().toImage() ==
                gapPlain.GetDlgItem(olbem::res::IDC_TMESSAGE_TEXT)->grab().toImage());
}

TEST_F(ThemedMessage, CommandErrorsReachTheThemedBox) {
    olbem::InstallThemedErrorReporter();
    struct Thrower : Window {
        Thrower() {
            AddCommand(100, [] { throw platform::ArchiveError("The file is damaged."); });
        }
    } target;
    bool shown = false;
    // The reporter creates the box itself, so the test has no pointer to it and looks for it among
    // the top-level windows. It is queued first because RunCommandReporting does not return until
    // the box is answered.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<TMessage*>(w); box && box->isVisible()) {
                shown =
                    box->GetDlgItemText(olbem::res::IDC_TMESSAGE_TEXT) == "The file is damaged.";
                olbem::test::SendKey(box, Qt::Key_Return);
            }
    });
    // False because the command threw; the exception ends in the reporter and does not reach the
    // caller.
    EXPECT_FALSE(RunCommandReporting(target, 100));
    EXPECT_TRUE(shown);
    // The reporter is global, so it is taken out again for the tests that follow.
    SetCommandErrorReporter(nullptr);
}

TEST_F(ThemedMessage, TheBoxOpensOverTheMiddleOfItsOwner) {
    Window owner;
    owner.setGeometry(120, 90, 700, 500);
    owner.show();
    owner.activateWindow();
    // Lets the owner's activation be processed, as the plain box below relies on the active
    // window.
    PumpPending();
    TMessage owned("Connection lost", "", MB_OK, &owner);
    ASSERT_TRUE(owned.Create());
    // The Manhattan length is the horizontal plus the vertical distance; 2 leaves one pixel of
    // rounding for each.
    EXPECT_LE((owned.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength(),
              2);
    // The plain box takes the active window as its owner.
    QPoint shownAt;
    QTimer::singleShot(0, [&] {
        // The box created above is still alive and has to be skipped. If no other one is found,
        // shownAt stays at (0, 0), far from the owner's middle near (470, 340), and the check
        // fails.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = dynamic_cast<TMessage*>(w); box && box->isVisible() && box != &owned) {
                shownAt = box->frameGeometry().center();
                olbem::test::SendKey(box, Qt::Key_Return);
            }
    });
    olbem::ThemedMessageBox("Connection lost", MB_OK);
    EXPECT_LE((shownAt - owner.frameGeometry().center()).manhattanLength(), 2);
    // Without an owner: the middle of the screen.
    TMessage alone("Connection lost", "", MB_OK);
    ASSERT_TRUE(alone.Create());
    ASSERT_NE(alone.screen(), nullptr);
    EXPECT_LE((alone.frameGeometry().center() - alone.screen()->availableGeometry().center())
                  .manhattanLength(),
              2);
}

// Saves one picture per language for looking at; nothing compares them. The language is switched
// before the box is created, so that the box comes up in it.
TEST_F(ThemedMessage, Screenshots) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(olbem::SwitchResourceLanguage(language));
        TMessage box(IsArabic(language) ? "تعذر الاتصال بالخادم.\nحاول مرة أخرى لاحقاً."
                                        : "The server could not be reached.\nTry again later.",
                     "", MB_YESNO | MB_ICONQUESTION);
        ASSERT_TRUE(box.Create());
        ASSERT_TRUE(GrabToPng(&box, olbem::test::ShotPath(IsArabic(language) ? "message-arabic"
                                                                             : "message-english")));
    }
}

} // namespace
