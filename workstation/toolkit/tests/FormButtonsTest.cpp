/*
 * Checks form buttons from their text up to their pixels. A control's text is a caption, a '|' and
 * key=value pairs; the first tests cover parsing that form and building and archiving it through
 * TButtonInfo. The later ones put real buttons on a Form, whose main window answers their update,
 * icon and command messages, and then refresh, hover and click them. State travels from the main
 * window's update handlers through TCmdUI to the button, and clicks travel back as WM_COMMAND.
 */
#include "workstation/toolkit/FormButtons.h"
#include "platform/core/tests/Languages.h"

#include <memory>
#include <string>
#include <vector>

#include <QPushButton>

#include <gtest/gtest.h>

#include "platform/core/tests/Restore.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::COLORREF;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

TEST(FormButtonText, PicksTheKindAndReadsThePairs) {
    // The letters in "t" have a fixed rank, not the order in which they are written: "mi" is an
    // icon and "km" a tick, so 'i' and 'k' both win over 'm'. The letter 'c' gives a plain button,
    // as does a text without pairs.
    const struct {
        const char* text;
        FormButtonKind kind;
        const char* caption;
        bool hasPairs;
    } cases[] = {
        {"Go", FormButtonKind::Button, "Go", false},  {"A|t=i;", FormButtonKind::Icon, "A", true},
        {"A|t=mi;", FormButtonKind::Icon, "A", true}, // 'i' before 'm'
        {"A|t=km;", FormButtonKind::Tick, "A", true}, {"A|t=m;", FormButtonKind::Menu, "A", true},
        {"A|t=l;", FormButtonKind::Label, "A", true}, {"A|t=c;", FormButtonKind::Button, "A", true},
        {"A|g=xm;", FormButtonKind::Menu, "A", true}, // no "t": the whole text is searched
    };
    for (const auto& c : cases) {
        const FormButtonText s = FormButtonText::Parse(c.text);
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(s.caption, c.caption) << c.text;
        EXPECT_EQ(s.hasPairs, c.hasPairs) << c.text;
    }
    // A last pair without ';' is lost.
    const FormButtonText lost = FormButtonText::Parse("E|t=i;x=Tip|T");
    EXPECT_EQ(lost.Value("x"), nullptr);
    // Value gives null for a missing key, so it is tested before the dereference on the next line.
    ASSERT_NE(lost.Value("t"), nullptr);
    EXPECT_EQ(*lost.Value("t"), "i");
}

TEST(FormButtonText, KeyValuesStopAtAnEmptyPieceAndSkipPiecesWithoutAKey) {
    using Map = std::map<std::string, std::string>;
    // In row order: values are trimmed; "=x" has no key and "c" no '=', so both are skipped; an
    // empty piece ends the reading, which loses b; a repeated key keeps its last value; a leading
    // ';' ends the reading at once; a final piece without ';' is dropped.
    const struct {
        const char* text;
        Map pairs;
    } cases[] = {
        {"a=1;b= 2 ;", {{"a", "1"}, {"b", "2"}}},
        {"a=1;=x;c;d=4;", {{"a", "1"}, {"d", "4"}}},
        {"a=1;;b=2;", {{"a", "1"}}},
        {"a=1;a=3;", {{"a", "3"}}},
        {";a=1;", {}},
        {"a=1;b=2", {{"a", "1"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseKeyValues(c.text, ';'), c.pairs) << c.text;
    // A caption holds English before the '=' and Arabic after it. Without a '=' the one text
    // serves both languages.
    EXPECT_EQ(PickCaptionLanguage("Buy=شراء", platform::Language::English), "Buy");
    EXPECT_EQ(PickCaptionLanguage("Buy=شراء", platform::Language::Arabic), "شراء");
    EXPECT_EQ(PickCaptionLanguage("Buy", platform::Language::Arabic), "Buy");
}

TEST(FormButtonInfo, BuildSpecEndsEveryPair) {
    TButtonInfo info;
    info.captionEnglish = "E";
    info.captionArabic = "A";
    info.type = "i";
    info.tipEnglish = "Tip";
    info.tipArabic = "T";
    info.image = "#3";
    info.popupToMain = 1;
    info.s1 = 1;
    info.s2 = 2;
    // Each pair ends in ';' because the parser drops an unfinished last one. s1 and s2 share a
    // single pair.
    EXPECT_EQ(info.BuildSpec(), "E=A|t=i;x=Tip|T;p=#3;pm=1;s=1,2;");
    TButtonInfo bare;
    // The '|' and the "t" pair are written even when empty; the other pairs are left out when
    // there is nothing to say.
    EXPECT_EQ(bare.BuildSpec(), "|t=;");
    EXPECT_EQ(FindButtonInfo("Anything"), nullptr);
    // The record round-trips: nine texts, five longs, the placement text.
    platform::Archive out;
    info.Serialize(out);
    // Texts have a length byte and longs take four bytes, lowest first. The longs here are 1, 0,
    // 0, 1, 2: popupToMain comes first, s1 and s2 last. The final zero is the empty placement
    // text.
    const std::vector<std::uint8_t> record{
        0x00, 0x01, 'E',  0x01, 'A',  0x01, 'i',  0x03, 'T',  'i',  'p',  0x01, 'T',
        0x00, 0x00, 0x02, '#',  '3',  0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(out.Buffer(), record);
    platform::Archive in(out.Buffer());
    TButtonInfo back;
    back.commandId = 7; // not archived: loading keeps it
    back.Serialize(in);
    EXPECT_EQ(back.BuildSpec(), info.BuildSpec());
    EXPECT_EQ(back.commandId, 7);
    // Loading must use up exactly what storing wrote, or whatever follows in an archive would be
    // read from the wrong place.
    EXPECT_TRUE(in.AtEnd());
}

TEST(FormButtonUpdate, TCmdUIReportsEachChangeOnce) {
    TCmdUI ui;
    platform::gui::CmdUI plain(5);
    // From lets one update handler serve both kinds of object: it gives the TCmdUI itself, or null
    // for a plain CmdUI.
    EXPECT_EQ(TCmdUI::From(ui), &ui);
    EXPECT_EQ(TCmdUI::From(plain), nullptr);
    std::uint32_t c = 1;
    // 0 means that no colour has been set yet.
    EXPECT_EQ(ui.GetColor(c), 0);
    ui.SetColor(0x123456);
    ui.SetText("x");
    // Two setters ran but one change is reported, and asking clears the mark.
    EXPECT_EQ(ui.TakeChanged(), 1);
    EXPECT_EQ(ui.TakeChanged(), 0);
    ui.SetColor(0x123456); // the same: no change
    EXPECT_EQ(ui.TakeChanged(), 0);
    EXPECT_EQ(ui.GetColor(c), 1);
    EXPECT_EQ(c, 0x123456u);
}

// A form of buttons over a main window that routes their commands.
struct Form {
    // The first member, because members are built in the order of their declaration: the
    // application has to exist before the window and the widget below are constructed.
    struct SetUp {
        SetUp() { test::SetUpThemedWindows(); }
    } setUp;
    platform::gui::Window main;
    QWidget form;
    // Declared after `form`, so the buttons are destroyed before the widgets they are attached to.
    std::vector<std::unique_ptr<TButton>> buttons;
    std::vector<WPARAM> commands;
    QImage icon{16, 16, QImage::Format_ARGB32};
    bool checkOn = false, enableOn = true;

    Form() {
        platform::gui::SetMainWnd(&main);
        icon.fill(QColor(255, 0, 0));
        main.OnMessage(platform::gui::WM_COMMAND, [this](WPARAM w, LPARAM) {
            commands.push_back(w);
            return LRESULT(0);
        });
        // Answers with the address of `icon` for picture number 7 only, the number a button text
        // gives as "p=#7". The image stays owned by the form.
        main.OnMessage(TButton::WmGetButtonIcon, [this](WPARAM w, LPARAM) {
            return w == 7 ? LRESULT(reinterpret_cast<std::intptr_t>(&icon)) : LRESULT(0);
        });
        // The handler does nothing; it is there so that command 500 counts as handled and its
        // buttons are enabled. Commands 502 and 599 get none on purpose.
        main.AddCommand(500, [] {});
        // Reads the two flags afresh at every refresh, so a test changes a button's state by
        // setting a flag and calling UpdateState.
        main.AddUpdate(503, [this](platform::gui::CmdUI& ui) {
            ui.SetCheck(checkOn ? 1 : 0);
            ui.Enable(enableOn);
            if (TCmdUI* t = TCmdUI::From(ui))
                t->SetColor(0x00FF00);
        });
        form.resize(260, 60);
    }
    // Runs before the members are destroyed, so the global main window never points at a dead
    // `main`.
    ~Form() { platform::gui::SetMainWnd(nullptr); }
    // The text, id and place are set before CreateForControl takes the control over. The returned
    // pointer stays valid when more buttons are added, since the vector moves only the owning
    // pointers.
    TButton* Add(const std::string& text, int id, const QRect& r) {
        auto* b = new QPushButton(QString::fromStdString(text), &form);
        platform::gui::SetControlId(b, id);
        b->setGeometry(r);
        buttons.push_back(TButton::CreateForControl(b));
        return buttons.back().get();
    }
};

void Send(QWidget* w, QEvent::Type type) {
    const QPoint p(5, 5);
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(FormButtonUpdate, ACheckAndAnEnableChangeShowOnTwoRefreshes) {
    Form f;
    TButton* b = f.Add("Sw|t=c;", 503, QRect(0, 0, 80, 24));
    // Routing is 0 for a command with a handler and -1 for one without, as the orphan below shows.
    EXPECT_EQ(b->Routing(), 0);
    EXPECT_TRUE(b->IsEnabled());
    EXPECT_FALSE(b->IsChecked());
    f.checkOn = true;
    f.enableOn = false;
    // UpdateState shows one change per call and returns 1 while it had something to show. Here the
    // check comes first, then the enable state, then 0, so a single refresh may leave a button
    // short of its final state.
    EXPECT_EQ(b->UpdateState(&f.main), 1);
    EXPECT_TRUE(b->IsChecked());
    EXPECT_TRUE(b->IsEnabled()); // the second change waits
    EXPECT_EQ(b->UpdateState(&f.main), 1);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_EQ(b->UpdateState(&f.main), 0);
    std::uint32_t c = 0;
    EXPECT_EQ(b->Ui().GetColor(c), 1);
    EXPECT_EQ(c, 0x00FF00u);
    // A command nobody handles leaves its button disabled and its clicks unsent.
    TButton* orphan = f.Add("No|t=b;", 599, QRect(0, 30, 80, 24));
    EXPECT_FALSE(orphan->IsEnabled());
    EXPECT_EQ(orphan->Routing(), -1);
    Send(orphan->Control(), QEvent::MouseButtonRelease);
    // A click's command may still be queued, so the queue is run before concluding that none was
    // sent.
    platform::gui::PumpPending();
    EXPECT_TRUE(f.commands.empty());
}

class FormButtonLook : public ::testing::TestWithParam<platform::Language> {};

TEST_P(FormButtonLook, HoverClickInertAndDimmedIcon) {
    // Declared before the form, so English comes back only after the form is destroyed, and also
    // when an ASSERT returns early.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    Form f;
    const bool arabic = IsArabic(GetParam());
    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
    f.form.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    TButton* go = f.Add("Go=اذهب|t=b;", 500, QRect(4, 4, 80, 24));
    // Same command as the first button, but "f=l" makes it inert: it neither lights up nor sends,
    // although 500 has a handler.
    TButton* inert = f.Add("Inert|t=b;f=l;", 500, QRect(90, 4, 80, 24));
    TButton* icon = f.Add("Ic|t=i;p=#7;", 502, QRect(180, 4, 40, 40));
    EXPECT_EQ(go->Kind(), FormButtonKind::Button);
    EXPECT_EQ(icon->Kind(), FormButtonKind::Icon);
    EXPECT_EQ(icon->Control()->size(), QSize(20, 20)); // the image's size + 4
    EXPECT_FALSE(icon->IsEnabled());                   // no handler for 502
    f.form.show();

    Send(go->Control(), QEvent::MouseMove);
    Send(inert->Control(), QEvent::MouseMove);
    EXPECT_TRUE(go->IsHovered());
    EXPECT_FALSE(inert->IsHovered());
    const QImage img = platform::gui::GrabWindow(&f.form);
    platform::gui::GrabToPng(&f.form, test::ShotPath(arabic ? "FormButtons_ar" : "FormButtons_en"));
    // The hover gradient: between (100, 100, 0) and (255, 255, 0), no blue.
    const QRect g = go->Control()->geometry(), n = inert->Control()->geometry(),
                i = icon->Control()->geometry();
    const COLORREF mid = platform::gui::PixelAt(img, g.left() + 60, g.top() + 12);
    EXPECT_GE(platform::gui::GetRValue(mid), 100);
    EXPECT_EQ(platform::gui::GetBValue(mid), 0);
    // The inert button shows no highlight.
    EXPECT_EQ(platform::gui::PixelAt(img, n.left() + 60, n.top() + 12),
              platform::gui::PixelAt(img, 130, 55));
    // The disabled icon is dimmed: red under grey at alpha 150.
    const COLORREF dim = platform::gui::PixelAt(img, i.left() + 2 + 8, i.top() + 2 + 4);
    // Worked out: red is 255 * 105 / 255 = 105 plus 100 * 150 / 255 = 58, so 163; green has only
    // the grey's share, 58. The tolerance of 3 allows for rounding in the painting.
    EXPECT_NEAR(platform::gui::GetRValue(dim), 255 * 105 / 255 + 100 * 150 / 255, 3);
    EXPECT_NEAR(platform::gui::GetGValue(dim), 100 * 150 / 255, 3);

    Send(go->Control(), QEvent::MouseButtonPress);
    Send(go->Control(), QEvent::MouseButtonRelease);
    Send(inert->Control(), QEvent::MouseButtonPress);
    Send(inert->Control(), QEvent::MouseButtonRelease);
    platform::gui::PumpPending();
    // Both buttons carry id 500, so a second entry would mean that the inert one had sent its
    // click too.
    EXPECT_EQ(f.commands, std::vector<WPARAM>{500});
}

INSTANTIATE_TEST_SUITE_P(Languages, FormButtonLook, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

} // namespace
