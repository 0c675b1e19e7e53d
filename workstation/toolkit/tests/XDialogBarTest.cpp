/*
 * Checks a dialog bar that paints its background from the current theme, colours its controls to
 * match, and turns its workspace button into a themed one. Each test builds the bar in a visible
 * frame, then compares what the bar reports with pixels grabbed from the screen image. The current
 * palette and ThemeDefaultsSuppressed are global and are read while the bar is being built, so a
 * test sets them first and TearDown puts them back. Commands from the bar's buttons end up in the
 * frame, which records them.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/ControlHook.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TControls.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XDialogBar.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using namespace platform::gui;

namespace {

// These have to match the DIALOG numbers in kTemplates. The third bar has the market button but no
// IDC_TRADE control.
constexpr int kEnglishBar = 7301, kArabicBar = 7302, kBarWithoutWorkspaces = 7303;

// The bar's market and workspace buttons and a label; the right end is left empty.
const char* const kTemplates = R"(LANGUAGE english LTR
DIALOG 7301 0 0 200 20 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL IDC_TYPE3 Button BS_PUSHBUTTON 4 4 50 12 "Markets"
CONTROL IDC_TRADE Button BS_PUSHBUTTON 58 4 56 12 "Workspaces"
CONTROL -1 Static SS_LEFT 118 6 40 10 "Theme"
END
DIALOG 7302 0 0 200 20 STYLE WS_CHILD FONT 8 "MS Shell Dlg" RTL
CONTROL IDC_TYPE3 Button BS_PUSHBUTTON 4 4 50 12 "الأسواق"
CONTROL IDC_TRADE Button BS_PUSHBUTTON 58 4 56 12 "مساحات العمل"
CONTROL -1 Static SS_LEFT 118 6 40 10 "السمة"
END
DIALOG 7303 0 0 80 20 STYLE WS_CHILD FONT 8 "MS Shell Dlg"
CONTROL IDC_TYPE3 Button BS_PUSHBUTTON 4 4 50 12 "Markets"
END
)";

// Has to stay equal to the colour given to entry 23 of "Green ribbon" in the suite set-up.
constexpr COLORREF kThemeGreen = 0x5AA028; // RGB(40, 160, 90)

class Frame : public Window {
public:
    std::vector<std::uint32_t> commands;
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        // Keeps the low word of WPARAM, which holds the control id; the high word carries the
        // notification code. The message still goes on to the base class.
        if (msg == WM_COMMAND)
            commands.push_back(std::uint32_t(w & 0xFFFF));
        return Window::WindowProc(msg, w, l);
    }
};

class XDialogBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        olbem::test::SetUpThemedWindows();
        std::string error;
        module() = ResourceModule::Parse(kTemplates, olbem::ResolveResourceSymbol, &error);
        ASSERT_TRUE(module()) << error;
        Resources::AddModule(module());
        // Palettes stay registered after the suite, so a repeated run in the same process finds
        // them and skips this block. Both are made together, so testing for one is enough.
        if (!FindPalette("Green ribbon")) {
            auto green = MakeDefaultPalette();
            // Entry 23 is the single difference from the default palette, and it is the one the
            // bar takes its background from.
            green->SetEntryColor(23, 40, 160, 90);
            RegisterPalette("Green ribbon", green);
            auto none = std::make_unique<TPalette>(); // no colour slots at all
            RegisterPalette("No ribbon", none);
        }
    }
    static void TearDownTestSuite() { Resources::RemoveModule(module()); }
    // Runs after a test that stopped at a failed ASSERT too, so the next one starts from the
    // default theme with defaults suppressed.
    void TearDown() override {
        SetCurrentPalette(FindPalette("Theme 1"));
        ThemeDefaultsSuppressed = true;
    }
    // A function-local static lets the static set-up and tear-down share the module without a
    // definition outside the class.
    static std::shared_ptr<ResourceModule>& module() {
        static std::shared_ptr<ResourceModule> m;
        return m;
    }

    // A bar built in a shown frame.
    struct Shown {
        Frame frame;
        // Made with the frame as its parent, which deletes it, so there is no delete here.
        XDialogBar* bar;
        explicit Shown(int templateId) {
            bar = new XDialogBar(templateId, &frame);
            // EXPECT, because the ASSERT macros contain a return statement that a constructor does
            // not allow.
            EXPECT_TRUE(bar->Create());
            // The frame then takes the bar's size, so nothing of the bar is cut off.
            bar->resize(bar->sizeHint());
            frame.resize(bar->size());
            frame.show();
        }
        // A pixel of the bar away from its controls.
        COLORREF Empty() const {
            const QImage img = GrabWindow(bar);
            const bool rtl = bar->Body()->layoutDirection() == Qt::RightToLeft;
            // In the wide templates the last control ends at 118 + 40 = 158 of 200 units, which
            // leaves the far end free. Arabic mirrors the layout, so the free end is then at the
            // left.
            return PixelAt(img, rtl ? 2 : img.width() - 3, img.height() / 2);
        }
    };
};

TEST_F(XDialogBarTest, BackgroundComesFromTheThemeOrItsFallbacks) {
    const COLORREF menu = FromQColor(Frame().palette().color(QPalette::Button));
    struct Case {
        const char* what;
        const char* palette;
        bool defaultsSuppressed;
        COLORREF expected;
    } cases[] = {
        {"the theme's ribbon colour", "Green ribbon", true, kThemeGreen},
        {"the default theme", "Theme 1", true, kRibbonFallback},
        {"a theme without the slot", "No ribbon", true, kRibbonFallback},
        // Offered defaults come before the theme: the menu colour.
        {"defaults not suppressed", "Green ribbon", false, menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both settings come before the bar is built, so that its first brush is already made from
        // them.
        SetCurrentPalette(FindPalette(c.palette));
        ThemeDefaultsSuppressed = c.defaultsSuppressed;
        Shown s(kEnglishBar);
        // Compares the reported colour, the brush and a painted pixel, since each could be out of
        // step with the others.
        EXPECT_EQ(s.bar->BackgroundColor(), c.expected);
        EXPECT_EQ(s.bar->BackgroundBrush().color, c.expected);
        EXPECT_EQ(s.Empty(), c.expected);
        ThemeDefaultsSuppressed = true;
    }
}

TEST_F(XDialogBarTest, ControlsShowTheirTextsInBlueOnTheBar) {
    SetCurrentPalette(FindPalette("Green ribbon"));
    for (int id : {kEnglishBar, kArabicBar}) {
        const std::string lang = id == kEnglishBar ? "en" : "ar";
        SCOPED_TRACE(lang);
        Shown s(id);
        CtlColor asked;
        // WPARAM carries the address of the request, which the bar fills in. The result is the
        // address of the bar's own brush, so the caller must not delete it.
        const LRESULT brush = s.bar->WindowProc(WM_CTLCOLOR, WPARAM(&asked), 0);
        EXPECT_EQ(brush, LRESULT(&s.bar->BackgroundBrush()));
        EXPECT_TRUE(asked.answered);
        // Blue: COLORREF holds blue in its high byte and red in the low one.
        EXPECT_EQ(asked.text, 0xFF0000u);
        EXPECT_EQ(asked.background, kThemeGreen);
        // The template has one static control, so the first label found is the right one.
        auto* label = s.bar->Body()->findChild<QLabel*>();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(FromQColor(label->palette().color(QPalette::WindowText)), 0xFF0000u);
        // The label's own area shows the bar through it.
        const QPoint corner = label->mapTo(s.bar, QPoint(0, 0));
        EXPECT_EQ(PixelAt(GrabWindow(s.bar), corner.x(), corner.y()), kThemeGreen);
        GrabToPng(s.bar, olbem::test::ShotPath("dialog-bar-" + lang));
    }
}

TEST_F(XDialogBarTest, RelayoutReplacesTheBrushOnlyWhenTheColourChanged) {
    Shown s(kEnglishBar);
    ASSERT_EQ(s.bar->BackgroundColor(), kRibbonFallback);
    // The brush made during creation. The counts in the steps below run on from it, so their order
    // matters.
    EXPECT_EQ(s.bar->BrushesMade(), 1);
    struct Step {
        const char* palette;
        COLORREF colour;
        int brushes;
    } steps[] = {
        {"Theme 1", kRibbonFallback, 1},  // the same colour: the brush stays
        {"Green ribbon", kThemeGreen, 2}, // a new colour: a new brush, shown
        {"Green ribbon", kThemeGreen, 2},
        {"No ribbon", kRibbonFallback, 3}, // back to the fallback
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.palette);
        SetCurrentPalette(FindPalette(step.palette));
        // The palette change and this message go together: the bar compares the new colour with
        // that of its brush here, and repaints if it differs.
        EXPECT_EQ(s.bar->SendMessage(res::WmThemeRelayout), 0);
        EXPECT_EQ(s.bar->BrushesMade(), step.brushes);
        EXPECT_EQ(s.bar->BackgroundColor(), step.colour);
        EXPECT_EQ(s.Empty(), step.colour);
    }
}

TEST_F(XDialogBarTest, WorkspaceButtonBecomesThemedOnce) {
    Shown s(kEnglishBar);
    QWidget* control = s.bar->GetDlgItem(res::IDC_TRADE);
    ASSERT_NE(control, nullptr);
    // Another object held the control before: the themed button takes it over.
    auto earlier = std::make_unique<ControlHook>(control);
    ASSERT_TRUE(s.bar->AttachWorkspaceButton());
    // Gives null if the older plain hook still holds the control.
    auto* button = dynamic_cast<TBut1*>(ControlHook::Of(control));
    ASSERT_NE(button, nullptr);
    // The older object has to let go, as a control answers to one hook at a time.
    EXPECT_EQ(earlier->Control(), nullptr);
    EXPECT_EQ(s.bar->AttachedCount(), 1);
    std::string topic;
    // The button brings its own topic once it is attached. Before that, the same control gets the
    // bar's general topic, as the help test below shows.
    ASSERT_TRUE(button->GetHelpTopic(topic, control));
    EXPECT_EQ(topic, "Workspaces.htm");

    // A second call changes nothing.
    ASSERT_TRUE(s.bar->AttachWorkspaceButton());
    // The same address shows that the object was left in place and not replaced by an equal one.
    EXPECT_EQ(ControlHook::Of(control), button);
    EXPECT_EQ(s.bar->AttachedCount(), 1);

    // The button still clicks through to the frame.
    auto* b = qobject_cast<QAbstractButton*>(control);
    ASSERT_NE(b, nullptr);
    b->click();
    // Exactly one command arrives: taking over the control neither swallows the click nor doubles
    // it.
    EXPECT_EQ(s.frame.commands, std::vector<std::uint32_t>{std::uint32_t(res::IDC_TRADE)});
    GrabToPng(s.bar, olbem::test::ShotPath("dialog-bar-workspaces"));

    Shown without(kBarWithoutWorkspaces);
    // With no such control the call reports failure and attaches nothing.
    EXPECT_FALSE(without.bar->AttachWorkspaceButton());
    EXPECT_EQ(without.bar->AttachedCount(), 0);
}

TEST_F(XDialogBarTest, HelpTopicsOfTheBarAndItsMarketButton) {
    Shown s(kEnglishBar);
    struct Case {
        int control;
        const char* topic;
    } cases[] = {
        {res::IDC_TYPE3, "Multi Market.htm"},
        {res::IDC_TRADE, "Standard Toolbars.htm#TopLeftToolbar"},
    };
    for (const Case& c : cases) {
        std::string topic;
        ASSERT_TRUE(s.bar->GetHelpTopic(topic, s.bar->GetDlgItem(c.control)));
        EXPECT_EQ(topic, c.topic) << c.control;
    }
    EXPECT_EQ(s.bar->Category(), 9);
}

} // namespace
