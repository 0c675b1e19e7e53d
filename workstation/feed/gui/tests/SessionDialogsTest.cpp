// The session's dialogs as a user fills them: the checks of the login and the new password,
// the user messages sent and received, and both languages on screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using platform::gui::IDCANCEL;
using platform::gui::IDOK;

// Fixture for the tests that open dialogs: it fills them through their controls, clicks by sending
// WM_COMMAND, and collects refusals in errors.
class SessionDialogsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR)); }
    // The language is global to the program, and the other tests compare English texts. This runs
    // even when an assertion ended the test while Arabic was on.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
    // The command is handled before SendMessage returns, so the next line of a test can already
    // check the outcome.
    static void Click(platform::gui::Dialog& d, int id) {
        d.SendMessage(platform::gui::WM_COMMAND, platform::gui::WPARAM(id), 0);
    }
    std::vector<std::string> errors;
    // Given to a dialog, this takes the place of the modal error box, which would hold the test
    // until someone closed it. The function refers to the fixture, so the dialog must not outlive
    // it.
    DialogErrorFunction Record() {
        return [this](const std::string& e) { errors.push_back(e); };
    }
};

// The table also fixes the order of the checks: an empty user id is named before an empty
// password, and ';' before '|' when both occur. Lengths 6 and 10 pass, 5 and 11 do not, while a
// lone "*" is accepted despite its length.
TEST(SessionDialogChecks, LoginInputAsTyped) {
    struct Case {
        const char* user;
        const char* password;
        // Empty when the input is accepted.
        const char* error;
    } const cases[] = {
        {"   ", "secret1", "Please Enter User ID"},
        {"", "", "Please Enter User ID"},
        {"trader", "*", ""},
        {" trader ", "  secret1 ", ""},
        {"trader", "abc;defg", "Character not allowed ;"},
        {"trader", "abc|defg", "Character not allowed |"},
        {"trader", "abc;d|fg", "Character not allowed ;"},
        {"trader", "12345", "Password should be between 6 and 10 characters"},
        {"trader", "123456", ""},
        {"trader", "1234567890", ""},
        {"trader", "12345678901", "Password should be between 6 and 10 characters"},
        // Six characters in twelve bytes: counted as characters, refused as Arabic.
        {"trader", "كلمةسر", "Arabic characters not allowed"},
        {"tr/ader", "secret1", "Character not allowed /"},
        {"tr=ader", "secret1", "Character not allowed ="},
        {"tr;ader", "secret1", "Character not allowed ;"},
        {"tr|ader", "secret1", "Character not allowed |"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " / " + c.password);
        // Copies, because the check trims its arguments in place.
        std::string user = c.user, password = c.password;
        EXPECT_EQ(CheckLogonInput(user, password), c.error);
        // Only accepted input must come back trimmed: "  secret1 " has to lose its blanks on both
        // sides.
        if (*c.error == 0) {
            EXPECT_EQ(user, "trader");
            EXPECT_EQ(password.find(' '), std::string::npos);
        }
    }
}

// Every row but the first passes the check of the old password, so each shows one later rule. New
// and confirmed password are compared after trimming, as " abc123 " against "abc123" shows.
TEST(SessionDialogChecks, NewPasswordAsTyped) {
    struct Case {
        // The password the old one must match. When empty, there is nothing to compare and
        // "anything" passes.
        const char* known;
        // Extra characters to refuse, each on its own: with "#!" a single '!' is enough.
        const char* forbidden;
        const char* old;
        const char* fresh;
        const char* confirm;
        const char* error;
    } const cases[] = {
        {"secret1", "", "secret2", "abc123", "abc123", "Old Password is wrong"},
        {"", "", "anything", "abc123", "abc123", ""},
        {"secret1", "", "secret1", "abc123", "abc124", "Passwords should be identical"},
        {"secret1", "", "secret1", " abc123 ", "abc123", ""},
        {"secret1", "", "secret1", "abc12", "abc12",
         "Password should be between 6 and 10 characters"},
        {"secret1", "", "secret1", "abc12345678", "abc12345678",
         "Password should be between 6 and 10 characters"},
        {"secret1", "#!", "secret1", "abc!123", "abc!123", "Character not allowed !"},
        {"secret1", "", "secret1", "abcكلم", "abcكلم", "Arabic characters not allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fresh);
        std::string fresh = c.fresh, confirm = c.confirm;
        // The limits count characters: "abcكلم" has six, so it passes the minimum and is refused
        // for its Arabic letters.
        EXPECT_EQ(CheckNewPassword(c.known, c.forbidden, c.old, fresh, confirm, 6, 10), c.error);
    }
}

TEST_F(SessionDialogsTest, LoginRefusesThenEndsWithTheTrimmedAnswer) {
    Logon logon;
    logon.SetErrorFunction(Record());
    // Stays 0 until the dialog ends, which tells a refused OK from an accepted one.
    int ended = 0;
    logon.SetOnEnd([&](int r) { ended = r; });
    ASSERT_TRUE(logon.Create());
    logon.show();
    logon.SetDlgItemText(res::IDC_LOGON_USER_ID, "  ");
    logon.SetDlgItemText(res::IDC_LOGON_PASSWORD, "secret1");
    Click(logon, IDOK);
    EXPECT_EQ(errors, std::vector<std::string>{"Please Enter User ID"});
    EXPECT_TRUE(logon.isVisible());
    EXPECT_EQ(ended, 0);

    logon.SetDlgItemText(res::IDC_LOGON_USER_ID, " trader ");
    // The password is not typed again: the refused attempt left the fields as they were.
    logon.CheckDlgButton(res::IDC_LOGON_CHANGE_PASSWORD, 1);
    Click(logon, IDOK);
    // Still the one error of the first attempt, so the second OK raised none.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ended, IDOK);
    EXPECT_FALSE(logon.isVisible());
    EXPECT_EQ(logon.userId, "trader");
    EXPECT_EQ(logon.password, "secret1");
    EXPECT_EQ(logon.changePassword, 1);
}

using test::Shown;

TEST_F(SessionDialogsTest, RefusalsAreShownInTheThemedBoxCaptionedError) {
    // The box is modal: read and end it from inside its own loop.
    std::vector<std::string> seen;
    // Must be called before the click that raises the box, since that click returns only after the
    // box is closed. The timer fires inside the box's own loop, and it answers one box, so each
    // click needs its own call.
    auto answerTheBox = [&] {
        QTimer::singleShot(0, [&] {
            // With no box on screen nothing is recorded, and the comparison at the end fails.
            if (TMessage* box = Shown<TMessage>()) {
                seen.push_back(box->GetWindowText() + ": " +
                               box->GetDlgItemText(res::IDC_TMESSAGE_TEXT));
                box->SendMessage(platform::gui::WM_COMMAND, IDOK, 0);
            }
        });
    };
    Logon logon;
    ASSERT_TRUE(logon.Create());
    logon.show();
    logon.SetDlgItemText(res::IDC_LOGON_USER_ID, "trader");
    logon.SetDlgItemText(res::IDC_LOGON_PASSWORD, "abc;defg");
    answerTheBox();
    Click(logon, IDOK);
    Logon2 change;
    change.minLength = 6;
    change.maxLength = 10;
    ASSERT_TRUE(change.Create());
    change.show();
    // The old password stays empty and no known one is set, so the first thing to refuse is the
    // length of five.
    change.SetDlgItemText(res::IDC_LOGON2_NEW, "abc12");
    change.SetDlgItemText(res::IDC_LOGON2_CONFIRM, "abc12");
    answerTheBox();
    Click(change, IDOK);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"Error: Character not allowed ;",
                                        "Error: Password should be between 6 and 10 characters"}));
    // A refusal ends only the box; the dialog under it stays open for another try.
    EXPECT_TRUE(logon.isVisible());
    EXPECT_TRUE(change.isVisible());
}

TEST_F(SessionDialogsTest, NewPasswordShowsItsRuleAndEndsOnlyWhenValid) {
    Logon2 dialog;
    dialog.SetErrorFunction(Record());
    dialog.knownPassword = "secret1";
    // The limits are set before Create, because the rule text built there quotes both numbers.
    dialog.minLength = 6;
    dialog.maxLength = 10;
    int ended = 0;
    dialog.SetOnEnd([&](int r) { ended = r; });
    ASSERT_TRUE(dialog.Create());
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_LOGON2_RULE),
              "Password should be at least 6 characters and at most 10.\nIt should be a mix of "
              "alphabetic and numeric characters.");
    dialog.show();
    dialog.SetDlgItemText(res::IDC_LOGON2_OLD, "secret1");
    dialog.SetDlgItemText(res::IDC_LOGON2_NEW, "abc123");
    dialog.SetDlgItemText(res::IDC_LOGON2_CONFIRM, "abc124");
    Click(dialog, IDOK);
    EXPECT_EQ(errors, std::vector<std::string>{"Passwords should be identical"});
    EXPECT_EQ(ended, 0);
    // Only the confirmation is corrected; the other two fields still hold their text from the
    // refused try.
    dialog.SetDlgItemText(res::IDC_LOGON2_CONFIRM, "abc123");
    Click(dialog, IDOK);
    EXPECT_EQ(ended, IDOK);
    EXPECT_EQ(dialog.newPassword, "abc123");
}

TEST_F(SessionDialogsTest, CancelEndsEitherDialogWithCancel) {
    Logon logon;
    Logon2 change;
    int a = 0, b = 0;
    logon.SetOnEnd([&](int r) { a = r; });
    change.SetOnEnd([&](int r) { b = r; });
    ASSERT_TRUE(logon.Create());
    ASSERT_TRUE(change.Create());
    // The fields are empty here, and Cancel must end the dialog without checking them. No error
    // function is set, so a check would open the modal box and stop the test.
    Click(logon, IDCANCEL);
    Click(change, IDCANCEL);
    EXPECT_EQ(a, IDCANCEL);
    EXPECT_EQ(b, IDCANCEL);
}

// Each correction lets the next check speak, until a message goes out; then messages arrive and
// are listed. One model serves all the dialogs and has to outlive them.
TEST_F(SessionDialogsTest, MessagesSendInTheModelsOrderAndListWhatArrives) {
    UserMessages model;
    std::vector<std::string> sent;
    // Returning 1 tells the model that the line went out.
    model.SetSend([&](const std::string& line) {
        sent.push_back(line);
        return 1;
    });
    std::vector<Tone> tones;
    model.SetTones([&](const Tone& t) { tones.push_back(t); });
    for (bool admin : {false, true}) {
        SCOPED_TRACE(admin);
        // Both lists are compared whole below, so the second pass must start without the entries
        // of the first.
        errors.clear();
        sent.clear();
        Messages dialog(model, admin);
        dialog.SetErrorFunction(Record());
        ASSERT_TRUE(dialog.Create());
        dialog.show();
        // The control exists for both kinds of user; for an ordinary one it is only hidden.
        EXPECT_EQ(dialog.GetDlgItem(res::IDC_MESSAGES_PANIC)->isVisible(), admin);
        // The user id is missing and the text too long: only the first check speaks.
        dialog.SetDlgItemText(res::IDC_MESSAGES_TITLE, "Hello");
        dialog.SetDlgItemText(res::IDC_MESSAGES_TEXT, std::string(2001, 'x'));
        dialog.OnSend();
        dialog.SetDlgItemText(res::IDC_MESSAGES_USER_ID, "desk");
        dialog.OnSend();
        // '|' ends each field of the line sent, so a text holding one would break it into wrong
        // fields.
        dialog.SetDlgItemText(res::IDC_MESSAGES_TEXT, "a|b");
        dialog.OnSend();
        dialog.SetDlgItemText(res::IDC_MESSAGES_TEXT, "Market opens late");
        dialog.CheckDlgButton(res::IDC_MESSAGES_NORMAL, 0);
        // Checked for the ordinary user as well, although hidden from them: their line must still
        // go out as "Msg".
        dialog.CheckDlgButton(res::IDC_MESSAGES_PANIC, 1);
        dialog.OnSend();
        EXPECT_EQ(errors, (std::vector<std::string>{"Missing User ID", "Data too long",
                                                    "Character not allowed |"}));
        // For an administrator this reads "Panic:desk|3=Hello|4=Market opens late|".
        EXPECT_EQ(sent, std::vector<std::string>{std::string(admin ? "Panic" : "Msg") +
                                                 ":desk|3=Hello|4=Market opens late|"});
        // The fields keep what was typed, and the dialog says the message went.
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_MESSAGES_USER_ID), "desk");
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_MESSAGES_SENT), "Message sent to desk.");
        EXPECT_TRUE(dialog.GetDlgItem(res::IDC_MESSAGES_SENT)->isVisible());
        // A message that did not go says so, and the confirmation goes.
        dialog.SetDlgItemText(res::IDC_MESSAGES_TITLE, "");
        // The title is now empty, so this send is refused and the old confirmation must not stay
        // beside it.
        dialog.OnSend();
        EXPECT_EQ(dialog.GetDlgItemText(res::IDC_MESSAGES_SENT), "");
    }

    // A fresh dialog on the same model. The messages sent above add no rows, as the count of two
    // below shows.
    Messages dialog(model, false);
    ASSERT_TRUE(dialog.Create());
    struct Arrival {
        // Numbered fields, each ended by '|': 1 is the sender, 2 the time, 3 the title and 4 the
        // text.
        const char* payload;
        // False for a message without a sender, which is dropped.
        bool taken;
        // How many tones the message plays: two for 0=2, four for 0=0, none when it is dropped.
        std::size_t tones;
    } const arrivals[] = {
        {"0=2|1=desk|2=10:15|3=Hello|4=Market opens late|", true, 2},
        {"0=2|2=10:16|3=No sender|4=dropped|", false, 0},
        {"0=0|1=ops|2=10:20|3=Halt|4=Trading halted|", true, 4},
    };
    for (const Arrival& a : arrivals) {
        tones.clear();
        EXPECT_EQ(model.OnServerMessage(a.payload), a.taken) << a.payload;
        EXPECT_EQ(tones.size(), a.tones) << a.payload;
        // The dialog is told by hand after each message, the dropped one too, which must not add a
        // row.
        dialog.OnModelChanged();
    }
    ASSERT_EQ(dialog.RowCount(), 2);
    auto* list = qobject_cast<QTreeWidget*>(dialog.GetDlgItem(res::IDC_MESSAGES_LIST));
    ASSERT_NE(list, nullptr);
    // The newest message is on top: "ops" came last and is row 0, "desk" moved down to row 1. The
    // text shown follows the newest until a row is selected.
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "ops");
    EXPECT_EQ(list->topLevelItem(1)->text(2).toStdString(), "Hello");
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_MESSAGES_SHOWN), "Trading halted");
    dialog.SelectRow(1);
    EXPECT_EQ(dialog.GetDlgItemText(res::IDC_MESSAGES_SHOWN), "Market opens late");
}

TEST_F(SessionDialogsTest, OnScreenInBothLanguages) {
    struct Case {
        platform::Language language;
        const char* logonCaption;
        const char* rule;
        const char* suffix;
        const char* firstHead;
    } const cases[] = {{platform::Language::English, "Internet Logon",
                        "Password should be at least 6 characters", "en", "From"},
                       {platform::Language::Arabic, "الدخول إلى الإنترنت",
                        "يجب ألا تقل كلمة المرور عن 6 أحرف", "ar", "المرسل"}};
    UserMessages model;
    model.SetSend([](const std::string&) { return 1; });
    // Arrives before any dialog exists. The model keeps it, so the dialogs of both languages can
    // show it.
    model.OnServerMessage("0=2|1=desk|2=10:15|3=Hello|4=Market opens late|");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        const std::string shots = std::string(QEB_SHOTS_DIR) + "/";
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        Logon logon;
        // Set before Create, so the fields open already filled.
        logon.userId = "trader";
        logon.password = "secret1";
        ASSERT_TRUE(logon.Create());
        EXPECT_EQ(logon.GetWindowText(), c.logonCaption);
        EXPECT_EQ(logon.GetDlgItemText(res::IDC_LOGON_USER_ID), "trader");
        logon.show();
        platform::gui::PumpPending();
        // Right to left puts the edits on the left half.
        QWidget* edit = logon.GetDlgItem(res::IDC_LOGON_USER_ID);
        // Compares the middle of the edit with the middle of the dialog: in a dialog 400 wide, an
        // edit at 40 with width 120 has its middle at 100, left of 200, which must hold for Arabic
        // and fail for English.
        EXPECT_EQ(edit->x() + edit->width() / 2 < logon.width() / 2, IsArabic(c.language));
        // The check box is tall enough for its text in the dialog's font.
        QWidget* changeBox = logon.GetDlgItem(res::IDC_LOGON_CHANGE_PASSWORD);
        const QString label =
            QString::fromStdString(logon.GetDlgItemText(res::IDC_LOGON_CHANGE_PASSWORD));
        // Measured anew in each language, since the label and the height it needs change with the
        // translation.
        EXPECT_GE(changeBox->height(),
                  QFontMetrics(logon.DialogFont()).boundingRect(label).height());
        EXPECT_TRUE(platform::gui::GrabToPng(&logon, shots + "logon-" + c.suffix + ".png"));

        Logon2 change;
        change.minLength = 6;
        change.maxLength = 10;
        ASSERT_TRUE(change.Create());
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // rule begins with the expected text.
        EXPECT_EQ(change.GetDlgItemText(res::IDC_LOGON2_RULE).rfind(c.rule, 0), 0u);
        change.show();
        platform::gui::PumpPending();
        EXPECT_TRUE(platform::gui::GrabToPng(&change, shots + "new-password-" + c.suffix + ".png"));

        Messages messages(model, true);
        ASSERT_TRUE(messages.Create());
        messages.show();
        // The message came in earlier, so the dialog is told by hand to read the model.
        messages.OnModelChanged();
        platform::gui::PumpPending();
        EXPECT_EQ(messages.GetDlgItemText(res::IDC_MESSAGES_SHOWN), "Market opens late");
        auto* list = qobject_cast<QTreeWidget*>(messages.GetDlgItem(res::IDC_MESSAGES_LIST));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->headerItem()->text(0).toStdString(), c.firstHead);
        // A sent message is confirmed under the buttons, inside the dialog.
        messages.SetDlgItemText(res::IDC_MESSAGES_USER_ID, "desk");
        messages.SetDlgItemText(res::IDC_MESSAGES_TITLE, "Opening");
        messages.SetDlgItemText(res::IDC_MESSAGES_TEXT, "Thanks");
        messages.OnSend();
        QWidget* sent = messages.GetDlgItem(res::IDC_MESSAGES_SENT);
        ASSERT_NE(sent, nullptr);
        EXPECT_FALSE(messages.GetDlgItemText(res::IDC_MESSAGES_SENT).empty());
        // A control's geometry is relative to its parent, so it can be compared with the dialog's
        // own rectangle: the confirmation must neither run out at the bottom nor overlap the Send
        // button above.
        EXPECT_LE(sent->geometry().bottom(), messages.rect().bottom());
        EXPECT_GE(sent->y(), messages.GetDlgItem(res::IDC_MESSAGES_SEND)->geometry().bottom());
        // The language suffix keeps the second pass from overwriting the pictures of the first.
        EXPECT_TRUE(platform::gui::GrabToPng(&messages, shots + "messages-" + c.suffix + ".png"));
    }
}

} // namespace
} // namespace olbem
