/*
 * Drives the HTML dialog with live web pages and checks both sides of it: what the page shows for
 * the lines it was given, and what the dialog reports after a click. Most tests open it with Open,
 * look into the page by running script through In, click by element id, and then pump events,
 * because the outcome of a click can arrive after the script call has returned. The vote test puts
 * a fake link behind the dialog that records statements and counts references, so a modeless
 * dialog can be followed until it deletes itself. The last test needs no window and checks the
 * vote text functions alone.
 */
#include <gtest/gtest.h>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/community/HDia.h"
#include "workstation/community/HView.h"
#include "workstation/community/tests/WebTestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

namespace olbem {
namespace {

using namespace olbem::test;
using platform::gui::IDCANCEL;
using platform::gui::IDOK;
using platform::gui::PumpUntil;

class HDiaTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpThemedWindows();
        SwitchResourceLanguage(platform::Language::English);
    }
    // Also runs when a failed ASSERT leaves a test early, so a test that switched to Arabic does
    // not hand that language to the next one.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }

    // The page, prompt, collect flag and lines are all in place before Create. The check on Create
    // is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
    // value.
    static std::unique_ptr<HDia> Open(int page, std::vector<std::string> lines,
                                      const std::string& prompt = {}, int collect = 0) {
        auto d = std::make_unique<HDia>();
        d->pageId = page;
        d->prompt = prompt;
        d->collectOnOk = collect;
        for (auto& l : lines)
            d->AddLine(l);
        EXPECT_TRUE(d->Create());
        d->show();
        return d;
    }
    static QVariant In(HDia& d, const char* js) {
        return Eval(*d.GetDocument(), QString::fromUtf8(js));
    }
    // The id is pasted between single quotes in the script, so it must not contain one. An id that
    // is not in the page makes the script throw, and no click happens.
    static void Click(HDia& d, const char* id) {
        In(d, (std::string("document.getElementById('") + id + "').click()").c_str());
    }
};

TEST_F(HDiaTest, ConfirmationTableAcceptedOrCancelledInThePage) {
    // A dialog gives one answer here, so each outcome gets a fresh one.
    for (const bool accept : {true, false}) {
        auto d =
            Open(res::IDR_CONFIRM, {"Sender ID|bob", "Object Title|Report <1>", "Object Type|Link"},
                 "Please confirm acceptance..");
        EXPECT_EQ(In(*d, "document.querySelectorAll('#Main tr').length").toInt(), 3);
        // nth-child counts from 1, so this is the row of the second line. The text before the '|'
        // has become that row's title cell.
        EXPECT_EQ(In(*d, "document.querySelector('#Main tr:nth-child(2) td.style1').innerText")
                      .toString(),
                  QStringLiteral("Object Title"));
        EXPECT_EQ(In(*d, "document.getElementById('prompt').innerText").toString(),
                  QStringLiteral("Please confirm acceptance.."));
        Click(*d, accept ? "ok" : "Cancel");
        // Result stays -1 until the dialog is answered. The ASSERT ends the test on a timeout, so
        // the checks below read a final state.
        ASSERT_TRUE(PumpUntil([&] { return d->Result() != -1; }, kWebWaitMs));
        EXPECT_EQ(d->Result(), accept ? IDOK : IDCANCEL);
        EXPECT_EQ(d->resultText, accept ? "" : HDia::kCancelText);
        EXPECT_TRUE(d->formValues.empty()); // collectOnOk 0
        EXPECT_FALSE(d->GetDocument()->isVisible());
    }
}

TEST_F(HDiaTest, ConfirmationPageShotInBothLanguages) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        // The switch comes before Open, so that the dialog is built with the resources of the
        // language under test.
        ASSERT_TRUE(SwitchResourceLanguage(language));
        auto d = Open(res::IDR_CONFIRM, {"Sender ID|bob", "Object Title|t", "Object Type|Link"});
        // Without a prompt the page's own goes.
        EXPECT_TRUE(In(*d, "document.getElementById('prompt') === null").toBool());
        WaitFrame(*d->GetDocument());
        const QImage shot = GrabPainted(d.get());
        shot.save(QString::fromStdString(
            ShotPath(IsArabic(language) ? "html-dialog-confirm-ar" : "html-dialog-confirm-en")));
        // The Arabic page sets its direction itself, while the English one sets none and
        // document.dir comes back empty.
        EXPECT_EQ(In(*d, "document.dir").toString(),
                  IsArabic(language) ? QStringLiteral("rtl") : QString());
    }
}

TEST_F(HDiaTest, FormLinesBecomeElementsAndAcceptCollectsThem) {
    // The third line has no '|' and must still become an element; its line break is there for the
    // collecting check below.
    auto d = Open(res::IDR_FORM_EMPTY,
                  {"label|<label>Name</label>", "input|<input type='text' name='Title' value='v1'>",
                   "<textarea name='note'>two\nlines</textarea>"},
                  "New vote", 1);
    // children skips text nodes, so the list holds just the elements, in the order the lines were
    // added.
    EXPECT_EQ(In(*d, "Array.from(document.getElementById('Main').children).map(function(e){return "
                     "e.tagName}).join()")
                  .toString(),
              QStringLiteral("LABEL,INPUT,TEXTAREA"));
    // Assigning value changes the live field but not its HTML attribute, so collecting "typed"
    // rather than "v1" shows that the current state is read.
    In(*d, "document.querySelector('input[name=Title]').value = 'typed'");
    WaitFrame(*d->GetDocument());
    GrabPainted(d.get()).save(QString::fromStdString(ShotPath("html-dialog-form")));
    Click(*d, "ok");
    ASSERT_TRUE(PumpUntil([&] { return d->Result() != -1; }, kWebWaitMs));
    EXPECT_EQ(d->Result(), IDOK);
    // Each entry is the field's name, a colon and its value. The lone \n typed in the textarea
    // arrives as \r\n.
    EXPECT_EQ(d->formValues, (std::vector<std::string>{"Title:typed", "note:two\r\nlines"}));
    std::string value;
    // The lookup ignores case: the field is called Title in the page.
    EXPECT_TRUE(d->GetFormValue("TITLE", value));
    EXPECT_EQ(value, "typed");
    EXPECT_FALSE(d->GetFormValue("missing", value));
}

TEST_F(HDiaTest, NoLinesNoRowsAndNoPage) {
    auto d = Open(res::IDR_CONFIRM, {});
    EXPECT_EQ(In(*d, "document.querySelectorAll('#Main tr').length").toInt(), 0);
    EXPECT_EQ(d->GetDocument()->geometry(), d->ClientRect());
    EXPECT_EQ(d->GetDocument()->GetDlgCtrlID(), HDia::kPaneId);
    d->resize(d->width() + 80, d->height() + 60); // the pane keeps the whole client area
    EXPECT_EQ(d->GetDocument()->geometry(), d->ClientRect());
    // With page 0 there is nothing to load, so the pane stays on about:blank even though a line
    // was added.
    auto blank = Open(0, {"a|b"});
    EXPECT_EQ(In(*blank, "location.href").toString(), QStringLiteral("about:blank"));
}

// Records statements instead of running them. Release just lowers the count and never deletes, so
// a test can keep the link on the stack and read refs after the dialog has gone.
class FakeVote : public VoteLink {
public:
    int Execute(const std::string& text) override {
        executed.push_back(text);
        return 1;
    }
    // Knows vote 7 only. The failure for any other id lets a test see ShowVote refuse.
    bool ReadResult(int id, std::string& out) override {
        if (id != 7)
            return false;
        out = "0";
        return true;
    }
    void AddRef() override { ++refs; }
    void Release() override { --refs; }
    std::vector<std::string> executed;
    int refs = 0;
};

TEST_F(HDiaTest, VoteExecutesEachAcceptAndShowsResults) {
    FakeVote link;
    // Allocated with new because a modeless dialog deletes itself; the QPointer turns null when
    // that happens, which is how the test notices.
    auto* d = new HDia;
    QPointer<HDia> alive(d);
    d->pageId = res::IDR_FORM_EMPTY;
    d->collectOnOk = 1;
    // Each radio's value is its option number, and the span res0 or res1 beside it receives that
    // option's result text.
    d->AddLine("input|<input type='radio' name='opt' value='0'>");
    d->AddLine("span|<span>Yes</span><span id='res0'></span>");
    d->AddLine("input|<input type='radio' name='opt' value='1' checked>");
    d->AddLine("span|<span>No</span><span id='res1'></span>");
    ASSERT_EQ(d->ShowVote(nullptr, 7, 2, "Exec:Begin Club_Vote2(7, 'trader', %s)", &link), 1);
    EXPECT_EQ(link.refs, 1);
    // Two accepts in a row must give two identical statements, because accepting a vote does not
    // close the dialog. Option 1 is the checked one, so %s becomes 1.
    Click(*d, "ok");
    Click(*d, "ok");
    ASSERT_TRUE(PumpUntil([&] { return link.executed.size() == 2; }, kWebWaitMs));
    EXPECT_EQ(link.executed[0], "Exec:Begin Club_Vote2(7, 'trader', 1)");
    EXPECT_EQ(link.executed[1], link.executed[0]);
    EXPECT_EQ(d->Result(), -1); // stays open

    // The first number is the total, followed by option:count pairs: 7 of 10 votes gives 70.00%
    // for option 0, and 3 of 10 gives 30.00% for option 1.
    d->OnVoteResult("10|0:7|1:3");
    EXPECT_EQ(In(*d, "document.getElementById('res0').innerText").toString(),
              QStringLiteral("7 (70.00%)"));
    EXPECT_EQ(In(*d, "document.getElementById('res1').innerText").toString(),
              QStringLiteral("3 (30.00%)"));
    // A total of 0 clears the texts shown before.
    d->OnVoteResult("0");
    EXPECT_EQ(In(*d, "document.getElementById('res0').innerText").toString(), QString());

    // A value crafted in the page runs nothing.
    In(*d, "document.querySelector('input[value=\"1\"]').value = \"1); Delete from club_obj; --\"");
    Click(*d, "ok");
    Click(*d, "Cancel"); // the last event, so the crafted accept has been handled before it
    ASSERT_TRUE(PumpUntil([&] { return alive.isNull(); }, kWebWaitMs)); // modeless: deletes itself
    EXPECT_EQ(link.executed.size(), 2u);
    // The reference taken by ShowVote has been given back by the time the dialog is gone.
    EXPECT_EQ(link.refs, 0);

    auto* missing = new HDia;
    missing->pageId = res::IDR_FORM_EMPTY;
    // ReadResult fails for vote 8, so ShowVote returns 0 and takes no reference. The dialog does
    // not delete itself in this case, and the test has to.
    EXPECT_EQ(missing->ShowVote(nullptr, 8, 2, "%s", &link), 0);
    EXPECT_EQ(link.refs, 0);
    delete missing;
}

TEST_F(HDiaTest, AnOptionFromAnotherUserIsShownAsText) {
    std::string option = "<img src=x onerror=\"bridge.func.invoke(1, [])\">";
    HtmlEscape(option);
    // The first span holds the escaped option and the second line holds raw markup, so the page
    // gets one literal text and one real img element.
    auto d = Open(res::IDR_FORM_EMPTY, {"span|<span id='o'>" + option + "</span>",
                                        "span|<img src=y onerror=\"bridge.func.invoke(1, [])\">"});
    EXPECT_EQ(In(*d, "document.getElementById('o').innerText").toString(),
              QStringLiteral("<img src=x onerror=\"bridge.func.invoke(1, [])\">"));
    EXPECT_EQ(In(*d, "document.querySelectorAll('#o img').length").toInt(), 0);
    // Even markup that reaches the page cannot call the dialog: the page has no bridge.
    EXPECT_EQ(In(*d, "typeof window.bridge").toString(), QStringLiteral("object"));
    // The extra true makes Eval run in the page's own script world. The plain call above runs
    // where the bridge exists, so the pair shows that the two worlds are separate.
    EXPECT_EQ(Eval(*d->GetDocument(), "typeof window.bridge", true).toString(),
              QStringLiteral("undefined"));
    Click(*d, "Cancel");
    ASSERT_TRUE(PumpUntil([&] { return d->Result() != -1; }, kWebWaitMs));
    EXPECT_EQ(d->Result(), IDCANCEL);
}

TEST(VoteText, OptionsAndResults) {
    struct Case {
        const char* option;
        const char* format;
        const char* expected; // null: nothing runs
    };
    // FormatVote is called with 3 options, so 0 to 2 are valid. The option must be a plain number:
    // "1 " fails for its trailing blank, and 99999999999 does not fit in 32 bits. A format without
    // %s is refused too.
    const Case cases[] = {
        {"0", "Exec:V(3, 'u', %s)", "Exec:V(3, 'u', 0)"},
        {"2", "Exec:V(%s)", "Exec:V(2)"},
        {"3", "Exec:V(%s)", nullptr}, // past the options
        {"", "Exec:V(%s)", nullptr},
        {"-1", "Exec:V(%s)", nullptr},
        {"1 ", "Exec:V(%s)", nullptr},
        {"1; --", "Exec:V(%s)", nullptr},
        {"99999999999", "Exec:V(%s)", nullptr},
        {"1", "Exec:V(50% of %s, '%s')", "Exec:V(50% of %s, '1')"}, // the last %s, as text
        {"1", "Exec:V()", nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(FormatVote(c.format, c.option, 3, out), c.expected != nullptr) << c.option;
        if (c.expected) {
            EXPECT_EQ(out, c.expected);
        }
    }
    EXPECT_EQ(VoteResultTexts("10|0:7|1:3", 2),
              (std::vector<std::string>{"7 (70.00%)", "3 (30.00%)"}));
    // With a total of 4, 1:1 gives option 1 a share of 25.00%. Empty parts are skipped, 5 lies
    // past the three options, x is no number and "0:" has no count, so options 0 and 2 stay at 0
    // (0.00%).
    EXPECT_EQ(VoteResultTexts("4||1:1||5:3|x:1|0:", 3),
              (std::vector<std::string>{"0 (0.00%)", "1 (25.00%)", "0 (0.00%)"}));
    // A zero total has no percentages to work out, so the texts are blank rather than 0.00%.
    EXPECT_EQ(VoteResultTexts("0|0:0", 2), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(VoteResultTexts("", 1), (std::vector<std::string>{""}));
}

} // namespace
} // namespace olbem
