// The clubs' HTML and notes dialogs as the club commands run them: the New Vote form, the
// notes editor and the live vote window over a Club_Obj row.
#include <gtest/gtest.h>

#include <QPointer>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Messages.h"
#include "recordsets/records/WRset.h"
#include "workstation/community/ClubDialogs.h"
#include "workstation/community/CommunitySmall.h"
#include "workstation/community/clubs/ClubCommands.h"
#include "workstation/community/clubs/Envelope.h"
#include "workstation/community/clubs/tests/ClubFixture.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using namespace olbem::test;
using platform::gui::IDCANCEL;
using platform::gui::IDOK;
using platform::gui::PumpUntil;

// The script runs in the dialog's own page and its value comes back as a QVariant, which callers
// convert with toInt or toString. toInt gives 0 for a value that is no number, so a failed script
// reads like a count of nothing.
QVariant In(HDia& d, const std::string& js) {
    return Eval(*d.GetDocument(), QString::fromStdString(js));
}
// The id is pasted unescaped between single quotes, so it must hold no quote or backslash. Callers
// learn that a click worked by pumping events until the dialog has a result, a line was sent or
// the window is gone.
void Click(HDia& d, const char* id) {
    In(d, std::string("document.getElementById('") + id + "').click()");
}
// The dialog a run hands over, made and shown.
HDia& Shown(platform::gui::Dialog& dialog) {
    // The cast to a reference throws std::bad_cast when the run hands over some other dialog, so
    // the test stops here instead of going on with a null pointer.
    auto& d = dynamic_cast<HDia&>(dialog);
    EXPECT_TRUE(d.Create());
    d.show();
    return d;
}
// How many inputs the page's main form holds.
int MainInputs(HDia& d) {
    return In(d, "document.querySelectorAll('#Main input').length").toInt();
}

class ClubDialogs : public clubtest::ClubTest {
protected:
    void SetUp() override {
        SetUpThemedWindows();
        // English is set before each test because a language switch outlives the test that made
        // it: a failing ASSERT leaves a test before its last line can put English back.
        SwitchResourceLanguage(platform::Language::English);
        ClubTest::SetUp();
    }
};

// Both rounds start from a map holding only "kept". OK replaces the whole map, so "kept"
// disappears; Cancel must return that single entry, although the same text was typed into the page
// first.
TEST_F(ClubDialogs, NewVoteFormCollectsTheTypedValuesOrKeepsThemOnCancel) {
    for (const bool accept : {true, false}) {
        std::map<std::string, std::string> values{{"kept", "x"}};
        const bool ok = RunVoteFormDialog(
            nullptr,
            [&](platform::gui::Dialog& dialog) {
                HDia& d = Shown(dialog);
                EXPECT_EQ(MainInputs(d), 9);
                // Fields n0 and n3 are filled with nothing between them, and n0 has blanks around
                // its text. VoteOptionsText has to trim and close the gap, giving "up|down|" with
                // a bar after each option.
                In(d, "document.querySelector('[name=title1]').value = 'Poll';"
                      "document.querySelector('[name=text1]').value = 'Up or down?';"
                      "document.querySelector('[name=n0]').value = ' up ';"
                      "document.querySelector('[name=n3]').value = 'down'; 1");
                Click(d, accept ? "ok" : "Cancel");
                // Result stays -1 until the dialog has ended. The click is handled in the page, so
                // events are pumped, for at most kWebWaitMs, before the result is handed to the
                // run.
                EXPECT_TRUE(PumpUntil([&] { return d.Result() != -1; }, kWebWaitMs));
                return d.Result();
            },
            clubs::NewVoteFormLines(), values);
        EXPECT_EQ(ok, accept);
        if (!accept) {
            EXPECT_EQ(values.size(), 1u);
            continue;
        }
        EXPECT_EQ(values["title1"], "Poll");
        EXPECT_EQ(values["text1"], "Up or down?");
        EXPECT_EQ(values.count("kept"), 0u);
        EXPECT_EQ(clubs::VoteOptionsText(values), "up|down|");
    }
}

// The form's label reads in the interface's language; the names of its fields stay.
TEST_F(ClubDialogs, NewVoteFormLabelsSpeakTheInterfacesLanguage) {
    ASSERT_TRUE(InstallProgramResources());
    const struct {
        platform::Language language;
        const char* title;
    } cases[] = {{platform::Language::English, "Title"}, {platform::Language::Arabic, "العنوان"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        std::map<std::string, std::string> values;
        RunVoteFormDialog(
            nullptr,
            [&](platform::gui::Dialog& dialog) {
                HDia& d = Shown(dialog);
                EXPECT_EQ(In(d, "document.querySelector('#Main label').textContent").toString(),
                          QString::fromUtf8(c.title));
                EXPECT_EQ(In(d, "document.querySelectorAll('[name=title1]').length").toInt(), 1);
                return platform::gui::IDCANCEL;
            },
            clubs::NewVoteFormLines(), values);
    }
    SwitchResourceLanguage(platform::Language::English);
}

// Text is typed in both rounds, so the Cancel round proves that what the controls hold does not
// reach the caller's strings by itself. Only the OK round calls OnOK before answering IDOK, and
// then both strings are replaced.
TEST_F(ClubDialogs, NotesEditedInPlaceOnlyOnOk) {
    for (const bool accept : {true, false}) {
        std::string english = "old", arabic = "قديم";
        const bool ok = RunNotesDialog(
            nullptr,
            [&](platform::gui::Dialog& dialog) {
                auto& d = dynamic_cast<ClubDlg&>(dialog);
                EXPECT_TRUE(d.Create());
                EXPECT_EQ(d.GetDlgItemText(res::IDC_CLUB_NOTE_ENG), "old");
                d.SetDlgItemText(res::IDC_CLUB_NOTE_ENG, "it's new");
                d.SetDlgItemText(res::IDC_CLUB_NOTE_ARAB, "جديد");
                if (!accept)
                    return int(IDCANCEL);
                d.OnOK();
                // Both returns are cast to int because a lambda without a written return type
                // needs the same type in each of its returns.
                return int(IDOK);
            },
            english, arabic);
        EXPECT_EQ(ok, accept);
        EXPECT_EQ(english, accept ? "it's new" : "old");
        EXPECT_EQ(arabic, accept ? "جديد" : "قديم");
    }
}

// A Club_Obj table with the vote's row, registered while the test runs.
struct VoteRow {
    // Register gets the address of this member. The destructor's body runs before members are
    // destroyed, so the name is withdrawn while the set still exists.
    kelmora::WRset set;
    VoteRow(const std::string& id, const std::string& result) {
        set.AddColumn(1, "ID", 1);
        set.AddColumn(2, "Result", 0);
        kelmora::WRset::Register(&set, "Club_Obj");
        // An update pairs column numbers with values: id 81 with result 0 becomes "1=81;2=0;"
        // under the key "81".
        set.Insert(id, "1=" + id + ";2=" + result + ";");
    }
    ~VoteRow() { kelmora::WRset::Unregister("Club_Obj"); }
};

TEST_F(ClubDialogs, VoteWindowVotesThroughTheItemAndFollowsItsRow) {
    VoteRow row("81", "0");
    auto* item = new clubs::ClubObj; // count 1, ours
    item->SetId(81);
    item->m_typeIdValue = 4;
    item->m_nameEng = "Poll";
    item->m_extra = clubs::MakeEnvelope({{"Text", "Up?"}, {"Options", "<b>up</b>|down|"}});
    // The apostrophe must come out doubled in the statement sent, as 'o''hara', or it would end
    // the SQL text early. The name is set before OwnUserName is called for the window.
    hub.user = "o'hara";
    // A QPointer turns null when its object is destroyed, which is how the test sees after Cancel
    // that the window is gone. The item's count is read only then, when the window's reference
    // must have been given back.
    QPointer<HDia> d =
        OpenVoteDialog(nullptr, clubs::BuildVoteWindow(*item, clubs::OwnUserName()), *item);
    ASSERT_TRUE(d);
    EXPECT_EQ(item->GetRefCount(), 2); // the window's
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Poll"));
    EXPECT_EQ(In(*d, "document.querySelectorAll('#Main b').length").toInt(), 0); // shown as text
    // Options are counted from 0, so value 1 is "down", and the same 1 is the last argument of
    // Club_Vote2.
    In(*d, "document.querySelector('input[name=opt][value=\"1\"]').checked = true; 1");
    Click(*d, "ok");
    ASSERT_TRUE(PumpUntil([&] { return !hub.lines.empty(); }, kWebWaitMs));
    EXPECT_EQ(hub.lines.back(), "Exec:Begin Club_Vote2(81, 'o''hara', 1); End;");

    // The result holds a total and then option:votes pairs: 10 votes, 7 for option 0 and 3 for
    // option 1, so 7 / 10 shows as 70.00%. The page is read without pumping in between, so the new
    // row must reach it before the next script runs.
    row.set.Update("81", "2=10|0:7|1:3;");
    EXPECT_EQ(In(*d, "document.getElementById('res0').innerText").toString(),
              QStringLiteral("7 (70.00%)"));
    EXPECT_EQ(In(*d, "document.getElementById('res1').innerText").toString(),
              QStringLiteral("3 (30.00%)"));

    Click(*d, "Cancel");
    ASSERT_TRUE(PumpUntil([&] { return d.isNull(); }, kWebWaitMs));
    EXPECT_EQ(item->GetRefCount(), 1);
    row.set.Update("81", "2=11|0:8|1:3;"); // no window left to reach
    item->Release();
}

// No VoteRow is made here, so item 90 has no row to follow. The window opens all the same but
// takes no reference: the count stays 1, where the live vote above has 2.
TEST_F(ClubDialogs, VoteWithoutItsRowStillOpensAndHoldsNothing) {
    auto* item = new clubs::ClubObj;
    item->SetId(90);
    item->m_nameEng = "Gone";
    QPointer<HDia> d = OpenVoteDialog(nullptr, clubs::BuildVoteWindow(*item, "me"), *item);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(item->GetRefCount(), 1);
    Click(*d, "ok"); // no live vote: Accept only closes it
    ASSERT_TRUE(PumpUntil([&] { return d.isNull(); }, kWebWaitMs));
    EXPECT_TRUE(hub.lines.empty());
    item->Release();
}

TEST(DiagnosticsLines, ValuesBecomeEscapedInputsAndOtherLinesStay) {
    // A line is split at its first bar into name and value. A value of one character, such as "R",
    // becomes a checkbox and any other, even an empty one, a text input; quotes and angle brackets
    // are escaped so that they stay inside the attribute. A line with no bar, or with nothing
    // before it, passes unchanged.
    const struct {
        std::string line, want;
    } cases[] = {
        {"Ping|5, (1-9)",
         "Ping|<Input class=\"style2\" value=\"5, (1-9)\" style=\"overflow: visible;\"/>"},
        {"Repeater|R", "Repeater|<Input class=\"style2\" type=\"checkbox\" value=\"R\" "
                       "style=\"overflow: visible;\"/>"},
        {"User ID|\"><b>x</b> (7)",
         "User ID|<Input class=\"style2\" value=\"&quot;&gt;&lt;b&gt;x&lt;/b&gt; (7)\" "
         "style=\"overflow: "
         "visible;\"/>"},
        {"Repeater|", "Repeater|<Input class=\"style2\" value=\"\" style=\"overflow: visible;\"/>"},
        {"|leading bar", "|leading bar"},
        {"no bar at all", "no bar at all"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DiagnosticsDialogLines({c.line}), std::vector<std::string>{c.want}) << c.line;
}

// The rows' names follow the interface; the link's own lines, which peers also read, do not.
TEST(DiagnosticsLines, NamesSpeakTheInterfacesLanguage) {
    ASSERT_TRUE(InstallProgramResources());
    // "Other" has no translation and must come back unchanged in both languages. The values hold
    // no character that needs escaping, so each can be looked for in its row exactly as written
    // here.
    const std::vector<std::string> lines = {"User ID|me (7)",     "Repeater|R1",
                                            "System|6, 1, Linux", "Memory|512 MBytes",
                                            "Ping|5, (1-9)",      "Messages|Count=3, Buffered=0",
                                            "Disconnections|12",  "Other|x"};
    const struct {
        platform::Language language;
        std::vector<std::string> names;
    } cases[] = {{platform::Language::English,
                  {"User ID", "Repeater", "System", "Memory", "Ping", "Messages", "Disconnections",
                   "Other"}},
                 {platform::Language::Arabic,
                  {"رقم المستخدم", "المكرر", "النظام", "الذاكرة", "زمن الاستجابة", "الرسائل",
                   "مرات الانقطاع", "Other"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(SwitchResourceLanguage(c.language));
        const std::vector<std::string> rows = DiagnosticsDialogLines(lines);
        ASSERT_EQ(rows.size(), c.names.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].substr(0, rows[i].find('|')), c.names[i]);
            // The value is the link's, whatever the language.
            const std::string value = lines[i].substr(lines[i].find('|') + 1);
            EXPECT_NE(rows[i].find("value=\"" + value + "\""), std::string::npos) << rows[i];
        }
    }
    SwitchResourceLanguage(platform::Language::English);
}

TEST_F(ClubDialogs, DiagnosticsDialogShowsTheLinksStateAndTellsTheOutcome) {
    ProgLink link;
    link.SetUser("o\"hara<b>x</b>", 7);
    link.SetRepeaterName("R");
    // The program's link points at a local object from here on. It is set back to hub at the end,
    // before link is destroyed.
    SetProgLink(&link);
    for (const platform::Language language : qebtest::kBothLanguages) {
        ASSERT_TRUE(SwitchResourceLanguage(language));
        std::vector<std::string> told;
        ShowDiagnosticsDialog(
            nullptr,
            [&](platform::gui::Dialog& dialog) {
                HDia& d = Shown(dialog);
                EXPECT_EQ(MainInputs(d), 7);
                // One-character values: the repeater "R" and no disconnections "0".
                EXPECT_EQ(
                    In(d, "document.querySelectorAll('#Main input[type=checkbox]').length").toInt(),
                    2);
                EXPECT_EQ(In(d, "document.querySelectorAll('#Main b').length").toInt(), 0);
                EXPECT_EQ(In(d, "document.querySelector('#Main input').value").toString(),
                          QStringLiteral("o\"hara<b>x</b> (7)"));
                WaitFrame(*d.GetDocument());
                // The second dialog's first grabs can still show the page before its rows.
                platform::gui::PumpUntil([] { return false; }, 500);
                // The wait above has a condition that is never true, so it lasts its full 500 ms:
                // it is a fixed pause before the picture is taken.
                GrabPainted(&d).save(QString::fromStdString(
                    ShotPath(IsArabic(language) ? "html-dialog-diagnostics-ar"
                                                : "html-dialog-diagnostics-en")));
                // English ends with ok and Arabic with Cancel, so the two rounds cover both
                // outcomes. The callback must hear the pressed button's id exactly once, and told
                // starts empty in each round.
                Click(d, IsArabic(language) ? "Cancel" : "ok");
                EXPECT_TRUE(PumpUntil([&] { return d.Result() != -1; }, kWebWaitMs));
                return d.Result();
            },
            [&](const std::string& outcome) { told.push_back(outcome); });
        EXPECT_EQ(told, std::vector<std::string>{IsArabic(language) ? "Cancel" : "ok"});
    }
    SetProgLink(&hub);
    SwitchResourceLanguage(platform::Language::English);
}

} // namespace
} // namespace olbem
