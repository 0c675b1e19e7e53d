/*
 * Builds a themed dialog from template text held in memory, drives it with synthetic messages and
 * mouse events, and judges the result from grabbed pixels and the state of its controls. The suite
 * parses an English and an Arabic template once; a test picks one through the current resource
 * module, constructs a TD1 by dialog number, calls Create and then looks up controls or grabs an
 * image. Palette, font slot, animated title and language are chosen before Create. The current
 * module, palette, event loop and Mover are global to the process, so a test that changes one has
 * to put it back for the next.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/InkColumnsTestSupport.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/Mover.h"
#include "workstation/toolkit/TControls.h"
#include "workstation/toolkit/TD1.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace platform::gui;
using olbem::TD1;

namespace {

// Has to match the number after DIALOG in the template text, since a dialog finds its template by
// this id.
constexpr int kTestDialog = 9001;

// Two radio groups, a check box, a group box, a bitmap button, edits (one for a password) and
// statics with and without ids.
const char* const kEnglish = R"(LANGUAGE english LTR
DIALOG 9001 0 0 240 152 STYLE DS_MODALFRAME|WS_POPUP|WS_CAPTION FONT 8 "MS Shell Dlg" CAPTION "Themed dialog"
CONTROL -1 Button BS_GROUPBOX 6 4 110 46 "Group A"
CONTROL 2001 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 12 16 90 12 "Radio A1"
CONTROL 2002 Button BS_AUTORADIOBUTTON 12 30 90 12 "Radio A2"
CONTROL -1 Button BS_GROUPBOX 124 4 110 46 "Group B"
CONTROL 2003 Button BS_AUTORADIOBUTTON|WS_GROUP|WS_TABSTOP 130 16 90 12 "Radio B1"
CONTROL 2004 Button BS_AUTORADIOBUTTON 130 30 90 12 "Radio B2"
CONTROL 2005 Button BS_AUTOCHECKBOX|WS_GROUP|WS_TABSTOP 12 56 90 12 "Remember me"
CONTROL 2006 Button BS_PUSHBUTTON|BS_BITMAP|WS_TABSTOP 130 56 40 14 ""
CONTROL -1 Static SS_LEFT 12 78 44 10 "Name:"
CONTROL 2007 Edit ES_AUTOHSCROLL|WS_TABSTOP 60 76 120 12 ""
CONTROL 2010 Static SS_LEFT 12 94 44 10 "Password:"
CONTROL 2008 Edit ES_PASSWORD|ES_AUTOHSCROLL|WS_TABSTOP 60 92 120 12 ""
CONTROL IDOK Button BS_DEFPUSHBUTTON|WS_TABSTOP 124 130 50 14 "OK"
CONTROL IDCANCEL Button BS_PUSHBUTTON|WS_TABSTOP 184 130 50 14 "Cancel"
END
)";

// Each pair is an English caption from the template and its Arabic replacement. A caption reworded
// in kEnglish needs the same change in its pair here. The string has static lifetime and is built
// before main, so it is ready when the suite parses it.
const std::string kArabic =
    olbem::test::ArabicTemplate(kEnglish, {{"Themed dialog", "نافذة بالسمة"},
                                           {"Group A", "المجموعة أ"},
                                           {"Radio A1", "خيار أ1"},
                                           {"Radio A2", "خيار أ2"},
                                           {"Group B", "المجموعة ب"},
                                           {"Radio B1", "خيار ب1"},
                                           {"Radio B2", "خيار ب2"},
                                           {"Remember me", "تذكرني"},
                                           {"Name:", "الاسم:"},
                                           {"Password:", "كلمة السر:"},
                                           {"OK", "موافق"},
                                           {"Cancel", "إلغاء"}});

// Parses template text into a module and gives null if that fails. The check is an EXPECT because
// the fatal ASSERT macros need a function returning void; the parser's message goes into the
// failure report.
std::shared_ptr<ResourceModule> Module(const char* text) {
    std::string error;
    auto m = ResourceModule::Parse(text, olbem::ResolveResourceSymbol, &error);
    EXPECT_TRUE(m) << error;
    return m;
}

// Holds the two parsed modules for the whole suite, so tests share them and pay for parsing once.
// The accessors return references to function-local statics, which lets the suite set-up assign
// them.
class ThemedDialog : public ::testing::Test {
protected:
    // Only the English module is added to the resources, so it supplies the template when no
    // current module is set. The Arabic one takes effect only while a test makes it current.
    static void SetUpTestSuite() {
        olbem::test::SetUpThemedWindows();
        english() = Module(kEnglish);
        arabic() = Module(kArabic.c_str());
        Resources::AddModule(english());
    }
    static std::shared_ptr<ResourceModule>& english() {
        static std::shared_ptr<ResourceModule> m;
        return m;
    }
    static std::shared_ptr<ResourceModule>& arabic() {
        static std::shared_ptr<ResourceModule> m;
        return m;
    }
    // Runs even after a fatal assertion has ended the test early, so an Arabic run can't leak its
    // language into the next test.
    void TearDown() override { Resources::SetCurrent(nullptr); }

    // The widget of a control and the class of the themed object that took it over.
    static std::string ThemedClassOf(QWidget* w) {
        // A control that was not taken over has no hook and reports "none". "other" means that a
        // hook exists but is none of the three themed classes, which keeps the two failures apart
        // in a test report.
        auto* hook = ControlHook::Of(w);
        if (!hook)
            return "none";
        if (dynamic_cast<olbem::TBut1*>(hook))
            return "TBut1";
        if (dynamic_cast<olbem::TEdit*>(hook))
            return "TEdit";
        if (dynamic_cast<olbem::TStatic*>(hook))
            return "TStatic";
        return "other";
    }
};

// Compares channel by channel, so a large error in one channel is not averaged away by the others.
// The byte values widen to int before the subtraction, so a negative difference survives until
// abs.
bool Near(COLORREF a, COLORREF b, int tolerance = 8) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Prints the raw COLORREF, whose low byte is red, so the digits read blue, green, red: RGB(40, 60,
// 110) comes out as 6e3c28. Even eight digits and the terminator fit in the buffer.
std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06x", unsigned(c));
    return text;
}

// Puts the current palette back however a test ends.
struct TPaletteGuard {
    // Read when the guard is constructed, so the guard must be declared before the palette is
    // switched. A test may also use this pointer to return to the themed palette midway.
    olbem::TPalette* saved = olbem::GetCurrentPalette();
    ~TPaletteGuard() { olbem::SetCurrentPalette(saved); }
};

// Records how it is closed.
class ProbeDialog : public TD1 {
public:
    using TD1::TD1;
    // Counted before the base class handles the cancel, so the number is right whatever the base
    // does to the dialog afterwards.
    int cancels = 0;
    void OnCancel() override {
        ++cancels;
        TD1::OnCancel();
    }
};

TEST_F(ThemedDialog, EveryControlEndsWithItsThemedClass) {
    TD1 d(kTestDialog);
    ASSERT_TRUE(d.Create());
    // Statics and group boxes without ids are found by their place in the template.
    const DialogTemplate* t = d.Template();
    // Fatal, because the template is dereferenced just below for its control count.
    ASSERT_NE(t, nullptr);
    std::vector<QWidget*> byPlace;
    for (QWidget* w : d.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        byPlace.push_back(w);
    // The indices in the table below are positions in the template, counted from 0: place 7 is the
    // bitmap button and place 13 is Cancel. They hold only if each template line made exactly one
    // direct child, so a mismatch ends the test before any index is used.
    ASSERT_EQ(byPlace.size(), t->controls.size());
    struct Case {
        std::size_t place;
        const char* what;
        const char* themed;
    };
    const Case cases[] = {
        {0, "group box without id", "TBut1"},
        {1, "radio", "TBut1"},
        {2, "radio", "TBut1"},
        {3, "group box without id", "TBut1"},
        {6, "check box", "TBut1"},
        {7, "BS_BITMAP button", "none"},
        {8, "static without id", "TStatic"},
        {9, "edit", "TEdit"},
        {10, "static with id", "TStatic"},
        {11, "password edit", "TEdit"},
        {12, "OK", "TBut1"},
        {13, "Cancel", "TBut1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThemedClassOf(byPlace[c.place]), c.themed) << c.what;
    // Owner-drawn now, its kind kept from the template.
    auto* radio = dynamic_cast<olbem::TBut1*>(ControlHook::Of(d.GetDlgItem(2001)));
    ASSERT_NE(radio, nullptr);
    // The button type sits in the low style bits picked out by BS_TYPEMASK. The takeover replaces
    // it with owner-draw, so the original radio kind can be read only from the themed object, as
    // the next check does.
    EXPECT_EQ(ControlStyle(d.GetDlgItem(2001)) & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(radio->Type(), int(BS_AUTORADIOBUTTON));
    // The template has 14 controls, and all but the BS_BITMAP button are taken over. Adding a
    // control to the template changes this number and may shift the places above.
    EXPECT_EQ(d.Substituted().size(), 13u);
}

TEST_F(ThemedDialog, OkAndCancelCarryTheirOwnColours) {
    TD1 d(kTestDialog);
    ASSERT_TRUE(d.Create());
    struct Case {
        int id;
        const char* bg;
        const char* pen;
    };
    // The strings are hexadecimal COLORREFs, with blue before green before red: 009696c8 is blue
    // 96, green 96, red c8, or RGB(200, 150, 150). The pixel test for Cancel expects that same
    // colour, so the two tests must change together.
    const Case cases[] = {{IDOK, "0000ff00", "00000000"}, {IDCANCEL, "009696c8", "00000000"}};
    for (const Case& c : cases) {
        auto* b = dynamic_cast<olbem::TBut1*>(ControlHook::Of(d.GetDlgItem(c.id)));
        ASSERT_NE(b, nullptr);
        std::string bg, pen;
        EXPECT_TRUE(b->Overrides().GetString("DialogButtonBg", bg));
        EXPECT_TRUE(b->Overrides().GetString("DialogButtonPen", pen));
        EXPECT_EQ(bg, c.bg);
        EXPECT_EQ(pen, c.pen);
    }
}

TEST_F(ThemedDialog, CaptionCloseButtonClientAndOkLookAsThemed) {
    TD1 d(kTestDialog);
    ASSERT_TRUE(d.Create());
    QImage shot = GrabWindow(&d);
    const int W = shot.width();
    ASSERT_EQ(d.ClientOrigin(), QPoint(2, GetSystemMetrics(SM_CYCAPTION)));
    const COLORREF fg = RGB(40, 60, 110), bg = RGB(80, 110, 170);
    // The caption's last band row, below the title: Fg at the ends (inside the 2-pixel
    // border), Bg in the middle.
    const int band = GetSystemMetrics(SM_CYCAPTION) - 2;
    EXPECT_TRUE(Near(PixelAt(shot, 2, band), fg)) << Hex(PixelAt(shot, 2, band));
    EXPECT_TRUE(Near(PixelAt(shot, W - 3, band), fg)) << Hex(PixelAt(shot, W - 3, band));
    EXPECT_TRUE(Near(PixelAt(shot, W / 2, band), bg, 3)) << Hex(PixelAt(shot, W / 2, band));
    // The close button: grey at the top of its face, teal across the middle, a red cross.
    const QRect close = d.Caption().ButtonRect(0);
    // The rectangle is in window coordinates, the same as the grabbed image, so it can be added to
    // sample offsets directly. Its x is counted back from the client width: 29 pixels from the
    // end, with a 23 pixel face.
    EXPECT_EQ(close, QRect(d.ClientRect().width() - 2 - 27, 2, 23, 17));
    // Grey runs into teal over the top half and back out over the bottom half (the band is
    // mirrored): the face's first and last rows are mostly grey, its middle pure teal.
    for (int y : {3, 14}) {
        const COLORREF p = PixelAt(shot, close.x() + 4, close.y() + y);
        // Red tells the mix apart: the grey has 200 and the teal 0, so at least 0x70 (112) means
        // more than half grey. Green and blue are 180 or more at both ends of the blend, so they
        // only confirm that no other colour got in.
        EXPECT_GE(GetRValue(p), 0x70) << y << " " << Hex(p);
        EXPECT_TRUE(GetGValue(p) > 170 && GetBValue(p) > 170) << y << " " << Hex(p);
    }
    EXPECT_EQ(PixelAt(shot, close.x() + 4, close.y() + 2), RGB(200, 200, 200));
    // The face is 17 rows high, so offset 8 is its middle row. Column 4 keeps clear of the cross.
    EXPECT_TRUE(Near(PixelAt(shot, close.x() + 4, close.y() + 8), RGB(0, 180, 180), 20))
        << Hex(PixelAt(shot, close.x() + 4, close.y() + 8));
    const COLORREF cross = PixelAt(shot, close.x() + 12, close.y() + 9);
    EXPECT_TRUE(GetRValue(cross) > 180 && GetGValue(cross) < 90) << Hex(cross);
    // The title in yellow somewhere around the caption's middle.
    bool yellow = false;
    // Glyph positions depend on the font, so the search covers 100 columns around the middle and
    // stops at the first yellow pixel.
    for (int y = 3; y < band && !yellow; ++y)
        for (int x = W / 2 - 50; x < W / 2 + 50 && !yellow; ++x) {
            COLORREF p = PixelAt(shot, x, y);
            yellow = GetRValue(p) > 220 && GetGValue(p) > 220 && GetBValue(p) < 60;
        }
    EXPECT_TRUE(yellow);
    // The client's diagonal gradient: Col1 at the top-left and bottom-right, the middle
    // colour Col2 at the other two corners.
    const QPoint o = d.ClientOrigin();
    const QRect c = d.ClientRect();
    const COLORREF col1 = RGB(236, 240, 245), col2 = RGB(210, 219, 231);
    // The samples lie one pixel in from each client corner, where the gradient has barely moved
    // from its end colour; a tolerance of 3 absorbs that step.
    EXPECT_TRUE(Near(PixelAt(shot, o.x() + 1, o.y() + 1), col1, 3));
    EXPECT_TRUE(Near(PixelAt(shot, o.x() + c.width() - 2, o.y() + 1), col2, 3));
    EXPECT_TRUE(Near(PixelAt(shot, o.x() + 1, o.y() + c.height() - 2), col2, 3));
    EXPECT_TRUE(Near(PixelAt(shot, o.x() + c.width() - 2, o.y() + c.height() - 2), col1, 3));
    // The green OK.
    QRect ok = d.GetDlgItem(IDOK)->geometry();
    // Controls are direct children of the dialog, so their geometry is already in the image's
    // coordinates. Six pixels from the left edge at mid-height misses the short caption, so an
    // exact match with the fill can be asked for.
    EXPECT_EQ(PixelAt(shot, ok.x() + 6, ok.center().y()), RGB(0, 255, 0));
    QRect cancel = d.GetDlgItem(IDCANCEL)->geometry();
    EXPECT_EQ(PixelAt(shot, cancel.x() + 6, cancel.center().y()), RGB(200, 150, 150));
}

TEST_F(ThemedDialog, PasswordEditShowsOneStarPerCharacter) {
    TD1 d(kTestDialog);
    ASSERT_TRUE(d.Create());
    d.SetDlgItemText(2008, "abcde");
    auto* e = qobject_cast<QLineEdit*>(d.GetDlgItem(2008));
    ASSERT_NE(e, nullptr);
    // displayText gives what is painted, with the mask applied, while the dialog's own getter
    // below must still return the real characters.
    EXPECT_EQ(e->displayText().toStdString(), "*****");
    EXPECT_FALSE(e->hasFrame());
    EXPECT_EQ(FromQColor(e->palette().color(QPalette::Base)), RGB(255, 255, 255));
    EXPECT_EQ(d.GetDlgItemText(2008), "abcde"); // the edit keeps its text
}

TEST_F(ThemedDialog, DialogFontFollowsTheFontSizeSlot) {
    {
        TD1 d(kTestDialog);
        // The slot counts tenths of a point: 90 becomes 9.0 points. No window has been created
        // here; the font is resolved without one.
        d.SetIntBySlot(olbem::kSlotDialogFontSize, 90);
        EXPECT_DOUBLE_EQ(d.DialogFont().pointSizeF(), 9.0);
        // WM_GETFONT answers with the address of the dialog's font object, so this checks identity
        // and not just equal font settings.
        EXPECT_EQ(reinterpret_cast<const QFont*>(d.SendMessage(WM_GETFONT)), &d.DialogFont());
    }
    // A palette without the slot: the shared 8-point font.
    olbem::TPalette* previous = olbem::GetCurrentPalette();
    // The registry outlives the test, so a repeated run in the same process finds the palette
    // already there and does not register it twice.
    if (!olbem::FindPalette("Bare")) {
        auto bare = std::make_unique<olbem::TPalette>();
        olbem::RegisterPalette("Bare", bare);
    }
    olbem::SetCurrentPalette(olbem::FindPalette("Bare"));
    {
        TD1 d(kTestDialog);
        EXPECT_EQ(&d.DialogFont(), &olbem::SharedDialogFont());
        EXPECT_DOUBLE_EQ(d.DialogFont().pointSizeF(), 8.0);
    }
    // Only non-fatal checks stand between the switch and this line, so it is reached even when
    // they fail. A fatal ASSERT added above would need a TPaletteGuard.
    olbem::SetCurrentPalette(previous);
}

TEST_F(ThemedDialog, RadioClickClearsOnlyItsOwnGroup) {
    TD1 d(kTestDialog);
    ASSERT_TRUE(d.Create());
    GrabWindow(&d);
    // One button is set in each radio group, along with the check box, so the click on 2002 has
    // something to clear in its own group and something to leave alone elsewhere.
    d.CheckDlgButton(2001, 1);
    d.CheckDlgButton(2003, 1);
    d.CheckDlgButton(2005, 1);
    QWidget* a2 = d.GetDlgItem(2002);
    olbem::test::SendMouse(a2, QEvent::MouseButtonPress, QPoint(5, 5));
    olbem::test::SendMouse(a2, QEvent::MouseButtonRelease, QPoint(5, 5));
    struct Case {
        int id;
        int checked;
    };
    // WS_GROUP on 2001, 2003 and 2005 starts a new group each time. The click on 2002 therefore
    // reaches back to 2001 and stops before 2003, and the check box keeps its mark.
    const Case cases[] = {{2001, 0}, {2002, 1}, {2003, 1}, {2004, 0}, {2005, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(d.IsDlgButtonChecked(c.id), c.checked) << c.id;
    // A check box toggles on each click.
    QWidget* check = d.GetDlgItem(2005);
    olbem::test::SendMouse(check, QEvent::MouseButtonPress, QPoint(5, 5));
    olbem::test::SendMouse(check, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(d.IsDlgButtonChecked(2005), 0);
}

TEST_F(ThemedDialog, CloseButtonActsOnlyWhenReleasedOnIt) {
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    // Destructors run in reverse order: the inner block destroys the dialog while the manual loop
    // is still current, then this clears the pointer, and last the loop itself goes. Moving the
    // dialog out of the block would break that order.
    const qebtest::AtScopeEnd undoSetCurrent([&] { platform::EventLoop::SetCurrent(nullptr); });
    {
        ProbeDialog d(kTestDialog);
        ASSERT_TRUE(d.Create());
        GrabWindow(&d);
        const QPoint on = d.Caption().ButtonRect(0).center();
        const QPoint off(20, 10);
        // The first move asks for tracking, the next makes the button hot.
        olbem::test::SendMouse(&d, QEvent::MouseMove, on);
        olbem::test::SendMouse(&d, QEvent::MouseMove, on);
        EXPECT_EQ(d.Caption().Hot(), 0);
        // Resting there shows the button's name.
        loop.Advance(500);
        ASSERT_NE(d.Caption().Tooltip(), nullptr);
        EXPECT_TRUE(d.Caption().Tooltip()->isVisible());
        EXPECT_EQ(d.Caption().Tooltip()->Text(), "Close");

        olbem::test::SendMouse(&d, QEvent::MouseButtonPress, on);
        // Hot and Pressed hold a button index, so 0 means the close button and -1 means none. The
        // button's State is a separate number: 2 while pressed, 0 at rest.
        EXPECT_EQ(d.Caption().Pressed(), 0);
        EXPECT_EQ(d.Caption().Button(0)->State(), 2);
        olbem::test::SendMouse(&d, QEvent::MouseButtonRelease, off);
        // Lets queued work run before the counter is read, so a cancel that was merely posted
        // would still be caught.
        PumpPending();
        EXPECT_EQ(d.cancels, 0);
        EXPECT_EQ(d.Caption().Pressed(), -1);
        EXPECT_EQ(d.Caption().Button(0)->State(), 0);
        EXPECT_FALSE(d.Caption().Tooltip()->isVisible());
        EXPECT_TRUE(d.isVisible());

        olbem::test::SendMouse(&d, QEvent::MouseMove, on);
        olbem::test::SendMouse(&d, QEvent::MouseMove, on);
        olbem::test::SendMouse(&d, QEvent::MouseButtonPress, on);
        olbem::test::SendMouse(&d, QEvent::MouseButtonRelease, on);
        PumpPending();
        // The count was still 0 after the first round, so 1 shows that the second release
        // cancelled exactly once.
        EXPECT_EQ(d.cancels, 1);
    }
}

TEST_F(ThemedDialog, AnimatedTitleChangesUntilOk) {
    TD1 d(kTestDialog);
    d.SetAnimatedTitle(1);
    ASSERT_TRUE(d.Create());
    QImage first = GrabWindow(&d);
    ASSERT_NE(d.Caption().Animation(), nullptr);
    EXPECT_TRUE(Near(PixelAt(first, 6, 10), RGB(100, 100, 100), 1));
    const int W = first.width();
    const QRect title(W / 2 - 40, 0, 80, GetSystemMetrics(SM_CYCAPTION));
    auto titleOf = [&](const QImage& image) { return image.copy(title); };
    // Frames arrive from the worker every 20 ms.
    QImage before = titleOf(d.NonClientSurface());
    bool changed = PumpUntil([&] { return titleOf(d.NonClientSurface()) != before; }, 2000);
    EXPECT_TRUE(changed);
    bool yellowish = false;
    QImage now = titleOf(GrabWindow(&d));
    for (int y = 0; y < now.height() && !yellowish; ++y)
        for (int x = 0; x < now.width() && !yellowish; ++x) {
            QRgb p = now.pixel(x, y);
            // These limits are looser than those for the still title, because the glow is caught
            // at an arbitrary moment of its animation.
            yellowish = qRed(p) > 150 && qBlue(p) < 100;
        }
    EXPECT_TRUE(yellowish);
    d.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_EQ(d.Caption().Animation(), nullptr);
    // Frames already queued when the animation stopped are handled first. The surface is saved
    // only then and must stay the same for 150 ms, time enough for about seven frames at 20 ms
    // each.
    PumpPending();
    QImage stopped = d.NonClientSurface();
    PumpUntil([] { return false; }, 150);
    EXPECT_EQ(d.NonClientSurface(), stopped);
}

TEST_F(ThemedDialog, TitleStopsWhicheverWayTheDialogGoes) {
    olbem::Mover::Shutdown(); // a mover of this test's own, to count its items
    // Shared by both endings: it starts the animation and returns it, so that the caller can
    // assert on it. Its own check is non-fatal because a lambda that returns a value can't use
    // ASSERT.
    auto started = [](TD1& d) {
        d.SetAnimatedTitle(1);
        EXPECT_TRUE(d.Create());
        GrabWindow(&d);
        return d.Caption().Animation();
    };
    {
        TD1 d(kTestDialog);
        ASSERT_NE(started(d), nullptr);
        d.EndDialog(IDOK); // from code, not through OK
        EXPECT_EQ(d.Caption().Animation(), nullptr);
    }
    QWidget* parent = new QWidget;
    auto* owned = new TD1(kTestDialog, parent);
    // A widget with a parent is normally embedded in it. The flag makes the dialog a window of its
    // own while the parent still owns and deletes it.
    owned->setWindowFlag(Qt::Window);
    ASSERT_NE(started(*owned), nullptr);
    delete parent; // the parent goes, and the dialog with it
    // Both items are stopped: the thread has nothing to draw and waits.
    ASSERT_NE(olbem::Mover::Instance(), nullptr);
    // The count is one item for each dialog, so stopping an item does not remove it from the
    // mover. The Shutdown at the start of the test is what makes the exact number predictable.
    EXPECT_EQ(olbem::Mover::Instance()->ItemCount(), 2u);
    // The worker gets to its wait in its own time, so the state is polled for up to two seconds
    // instead of being read once.
    EXPECT_TRUE(PumpUntil([] { return olbem::Mover::Instance()->Waiting(); }, 2000));
    olbem::Mover::Shutdown();
}

TEST_F(ThemedDialog, TooltipKeepsItsFontAndFitsEachText) {
    olbem::TTooltip tip;
    tip.Show(10, 10, "Close");
    const QSize first = tip.size();
    EXPECT_TRUE(tip.HasFont());
    tip.Show(10, 10, "Minimize the window");
    // The longer text may only widen the tip. An unchanged height shows that it stayed on one line
    // in the same font.
    EXPECT_GT(tip.width(), first.width());
    EXPECT_EQ(tip.height(), first.height());
    QImage shot = GrabWindow(&tip);
    EXPECT_EQ(PixelAt(shot, 0, 0), RGB(0, 0, 0));
    // The literal is in COLORREF order: red FF, green FF, blue B4, a pale yellow. Pixel (0, 0)
    // belongs to the black border and (2, 2) lies inside it.
    EXPECT_EQ(PixelAt(shot, 2, 2), COLORREF(0x00B4FFFF));
}

// A group box shows its frame and caption whether or not the theme names its pen colour, and
// a disabled radio or check box looks disabled: grey text and an inactive glyph.
TEST_F(ThemedDialog, GroupBoxesShowAndDisabledButtonsLookDisabled) {
    TPaletteGuard keep;
    for (bool rtl : {false, true}) {
        Resources::SetCurrent(rtl ? arabic() : english());
        for (bool palette : {true, false}) {
            const std::string name =
                std::string(rtl ? "arabic" : "english") + (palette ? "" : "-no-palette");
            // A null palette stands for a theme that names no colours. The switch comes before the
            // dialog is constructed, and each dialog is gone before the next switch.
            olbem::SetCurrentPalette(palette ? keep.saved : nullptr);
            TD1 d(kTestDialog);
            ASSERT_TRUE(d.Create());
            d.GetDlgItem(2002)->setEnabled(false);
            const QImage shot = GrabWindow(&d);
            GrabToPng(&d, olbem::test::ShotPath("td1-disabled-" + name));
            // Group A's frame: the side away from its caption, half-way down, is drawn dark.
            QWidget* group = nullptr;
            // Group A is the leftmost box in English and the rightmost in the mirrored Arabic
            // layout. The comparison with !rtl flips the choice: left to right a smaller x wins,
            // right to left a larger one does.
            for (QWidget* w : d.findChildren<QGroupBox*>())
                if (!group || (w->x() < group->x()) == !rtl)
                    group = w;
            ASSERT_NE(group, nullptr);
            const QPoint side = group->mapTo(&d, QPoint(0, group->height() / 2));
            bool dark = false;
            // Both vertical edges are probed, two columns deep, and one dark hit is enough. A
            // COLORREF compared as an integer is ruled by its top byte, blue, so below 0x808080
            // means that blue is at most 0x80.
            for (int dx = 0; dx < 2; ++dx)
                for (int x :
                     {side.x() + dx, group->mapTo(&d, QPoint(group->width() - 1 - dx, 0)).x()})
                    dark = dark || PixelAt(shot, x, side.y()) < 0x808080;
            EXPECT_TRUE(dark) << name;
            // The disabled radio's text has no pixel as dark as the enabled one's.
            auto darkest = [&](int id) {
                QWidget* w = d.GetDlgItem(id);
                int best = 255;
                for (int y = 0; y < w->height(); ++y)
                    for (int x = 0; x < w->width(); ++x) {
                        const QPoint p = w->mapTo(&d, QPoint(x, y));
                        const COLORREF c = PixelAt(shot, p.x(), p.y());
                        best = std::min(best, (GetRValue(c) + GetGValue(c) + GetBValue(c)) / 3);
                    }
                return best;
            };
            EXPECT_LT(darkest(2001), 40) << name;
            EXPECT_GT(darkest(2002), 90) << name;
        }
    }
    Resources::SetCurrent(nullptr);
}

// A check box's text starts beside its glyph and a static's at its reading start, in either
// direction; a long Arabic text stays whole within the box.
TEST_F(ThemedDialog, TextsStartAtTheReadingStart) {
    for (bool rtl : {false, true}) {
        const std::string name = rtl ? "arabic" : "english";
        Resources::SetCurrent(rtl ? arabic() : english());
        TD1 d(kTestDialog);
        ASSERT_TRUE(d.Create());
        if (rtl)
            d.SetDlgItemText(2005, "تغيير كلمة المرور");
        const QImage shot = GrabWindow(&d);
        GrabToPng(&d, olbem::test::ShotPath("td1-reading-start-" + name));
        // The dark columns of a control, in its own x.
        auto ink = [&](QWidget* w, int& first, int& last) {
            const QPoint origin = w->mapTo(&d, QPoint(0, 0));
            const QRect band(origin + QPoint(0, 2), QSize(w->width(), w->height() - 4));
            std::tie(first, last) = InkColumns(
                shot, band, [](QRgb p) { return qRed(p) + qGreen(p) + qBlue(p) < 3 * 60; });
            // A negative value means that no ink was found; it is left unshifted so the callers'
            // ASSERT_GE can recognise it.
            if (first >= 0) {
                first -= origin.x();
                last -= origin.x();
            }
        };
        QWidget* box = d.GetDlgItem(2005);
        const int side = box->height();
        int first = 0, last = 0;
        ink(box, first, last);
        ASSERT_GE(first, 0) << name;
        // The glyph's square at the start edge; the text within 10 pixels past it, and clear
        // of the far end's rounded corner.
        if (rtl) {
            // Arabic text starts at the right, so here the last dark column is the start of the
            // text and the first one its end. The left-to-right branch reads the same pair the
            // other way round.
            EXPECT_GE(last, box->width() - side - 16) << name;
            EXPECT_GT(first, 4) << name;
        } else {
            EXPECT_LE(first, side + 10) << name;
            EXPECT_LT(last, box->width() - 4) << name;
        }
        QWidget* label = d.GetDlgItem(2010);
        ink(label, first, last);
        ASSERT_GE(first, 0) << name;
        if (rtl)
            EXPECT_GE(last, label->width() - 4) << name;
        else
            EXPECT_LE(first, 3) << name;
    }
    Resources::SetCurrent(nullptr);
}

TEST_F(ThemedDialog, Screenshots) {
    // A failed ASSERT leaves the test at once, so the reset is tied to the scope and not to
    // reaching the last line.
    const qebtest::AtScopeEnd undoSetCurrent([] { Resources::SetCurrent(nullptr); });
    for (bool rtl : {false, true}) {
        if (rtl)
            Resources::SetCurrent(arabic());
        TD1 d(kTestDialog);
        ASSERT_TRUE(d.Create());
        d.SetDlgItemText(2007, rtl ? "سهم" : "Trader");
        d.SetDlgItemText(2008, "abcde");
        d.CheckDlgButton(2001, 1);
        d.CheckDlgButton(2004, 1);
        d.CheckDlgButton(2005, 1);
        ASSERT_TRUE(GrabToPng(&d, olbem::test::ShotPath(rtl ? "td1-arabic" : "td1-english")));
    }
    // The guard above acts only at the end of the test, too late for the dialog below, which has
    // to be built from the English template.
    Resources::SetCurrent(nullptr);
    TD1 animated(kTestDialog);
    animated.SetAnimatedTitle(1);
    ASSERT_TRUE(animated.Create());
    GrabWindow(&animated);
    // The predicate is never true, so this pumps for the full 300 ms, about 15 frame periods of 20
    // ms.
    PumpUntil([] { return false; }, 300); // a few frames of the glow
    ASSERT_TRUE(GrabToPng(&animated, olbem::test::ShotPath("td1-animated-title")));
    olbem::TTooltip tip;
    tip.Show(0, 0, "Close");
    ASSERT_TRUE(GrabToPng(&tip, olbem::test::ShotPath("tooltip-english")));
    tip.Show(0, 0, "إغلاق");
    ASSERT_TRUE(GrabToPng(&tip, olbem::test::ShotPath("tooltip-arabic")));
}

} // namespace
