/*
 * Checks how a themed object finds its colours, numbers and help topics. A lookup tries the
 * object's own overrides, then its parent's theme, and then the current palette, and its status
 * says where the value came from. Overrides live in each object, while palettes are global, so the
 * fixture deletes the palettes before and after each test. Later tests cover storing overrides in
 * an archive, finding the parent through the widget tree, and the message sent to the owner
 * window.
 */
#include <gtest/gtest.h>

#include "platform/gui/Color.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/XThemeBase.h"

using namespace olbem;

namespace {

// A dialog's mixin and a button whose theme is its dialog's.
struct Button : XThemeBase {
    explicit Button(XThemeBase* dialog) : XThemeBase(nullptr, 0), dialog(dialog) {}
    // The link to the dialog is a plain pointer that is not owned, so the dialog has to outlive
    // the button.
    XThemeBase* GetParentTheme() const override { return dialog; }
    XThemeBase* dialog;
};

class ThemeMixin : public ::testing::Test {
protected:
    void SetUp() override {
        // Slots are registered first because the tests address overrides both by slot number and
        // by name.
        RegisterThemeSlots();
        DeleteThemePalettes();
    }
    void TearDown() override { DeleteThemePalettes(); }
    static TPalette* MakeCurrent() {
        auto p = std::make_unique<TPalette>();
        // Red 10, green 20, blue 30 give the COLORREF 0x1E140A that the tests expect. The number
        // slot below is stored as text and read back as the integer 20.
        p->SetEntryColor(5, 10, 20, 30); // DialogButtonBg
        p->SetStringBySlot(2001, "20");  // WindowTitlePix
        RegisterPalette("Theme 1", p);
        SetCurrentPalette(FindPalette("Theme 1"));
        return GetCurrentPalette();
    }
};

TEST_F(ThemeMixin, LookupStatuses) {
    XThemeBase dialog(nullptr, 14);
    Button button(&dialog);
    dialog.SetColorBySlot(5, 0x0000FF00);
    button.SetIntBySlot(2002, 7);

    struct Case {
        const char* what;
        bool withPalette;
        XThemeBase* who;
        int slot;
        int status;
        int value; // expected out; 12345 = untouched
    };
    // The button has an override for 2002 only, so its other slots go to the dialog. Slot 5 shows
    // the order: the dialog's green is returned although the palette also has that entry.
    const Case cases[] = {
        {"own override", true, &button, 2002, kFoundLocal, 7},
        {"parent's override wins over the palette", true, &button, 5, kFoundLocal, 0x0000FF00},
        {"palette number", true, &dialog, 2001, kFoundPalette, 20},
        // Whatever the parent finds, even in the palette, counts as the window's own.
        {"palette number through the parent", true, &button, 2001, kFoundLocal, 20},
        {"palette colour", true, &dialog, 5, kFoundLocal, 0x0000FF00},
        {"number no one holds", true, &button, 2006, kNotFound, 12345},
        {"not a slot", true, &button, 1999, kNotFound, 12345},
        // No current palette is a miss: the caller keeps its default.
        {"no palette", false, &button, 2001, kNotFound, 12345},
    };
    for (const Case& c : cases) {
        // The palette is rebuilt for each case, so the one without a palette does not depend on
        // its place in the table. The overrides belong to the two objects and survive this.
        DeleteThemePalettes();
        if (c.withPalette)
            MakeCurrent();
        int out = 12345;
        // Slots from 2000 up hold numbers. The invalid 1999 takes the same getter, which leaves
        // slot 5 for the colour one.
        int status = c.slot >= 2000 || c.slot == 1999 ? c.who->GetIntBySlot(c.slot, out)
                                                      : c.who->GetColorBySlot(c.slot, out);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(out, c.value) << c.what;
    }
    // Colours from the palette report the palette.
    MakeCurrent();
    // Has neither overrides nor a parent, so nothing hides where the colour came from.
    XThemeBase plain(nullptr, 14);
    int out = 0;
    EXPECT_EQ(plain.GetColorBySlot(5, out), kFoundPalette);
    EXPECT_EQ(out, 0x1E140A);
    EXPECT_EQ(plain.GetColorBySlot(6, out), kNotFound); // beyond the palette's entries
}

TEST_F(ThemeMixin, ColoursAndARGB) {
    MakeCurrent();
    XThemeBase w(nullptr, 2);
    EXPECT_EQ(w.GetColor(2001), 0xFFFFFFFFu); // a number slot is never an entry
    EXPECT_EQ(w.GetColor(5), 0x1E140Au);
    w.SetColorBySlot(8, 0x00112233);
    std::uint32_t argb = 0;
    w.GetColorARGB(argb, 8, 255);
    // COLORREF keeps red lowest and ARGB keeps blue lowest, so 0x112233 turns into 0x332211 behind
    // the alpha 0xFF.
    EXPECT_EQ(argb, 0xFF332211u);
    w.GetColorARGB(argb, 9, 0x80); // missing: white
    EXPECT_EQ(argb, 0x80FFFFFFu);
    std::string text;
    w.Overrides().GetString("FrameActiveFg", text);
    // An override is kept under its slot's name as eight hex digits, in COLORREF order and not in
    // ARGB order.
    EXPECT_EQ(text, "00112233");
}

TEST_F(ThemeMixin, OverridesDefaultsAndRemoval) {
    XThemeBase dialog(nullptr, 14);
    Button button(&dialog);
    // Offering a default returns 0 and must not create an override, or it would be saved with the
    // user's choices.
    EXPECT_EQ(dialog.SetDefaultColor(5, 0x123456), 0);
    EXPECT_EQ(dialog.SetDefaultInt(2001, 20), 0);
    EXPECT_TRUE(dialog.Overrides().IsEmpty());
    // A number that is no slot is refused with 0.
    EXPECT_EQ(dialog.SetIntBySlot(1234, 1), 0);

    dialog.SetColorBySlot(5, 0xFF);
    EXPECT_TRUE(button.RemoveOverrideBySlot(5)); // the button has none: its dialog's goes
    EXPECT_FALSE(dialog.Overrides().Find("DialogButtonBg"));
    // The dialog's entry went with the call above, so neither object has one left to remove.
    EXPECT_FALSE(button.RemoveOverride("DialogButtonBg"));
    EXPECT_FALSE(button.RemoveOverrideBySlot(1234));
}

TEST_F(ThemeMixin, ExchangeOverridesIsAllOrNothing) {
    XThemeBase a(nullptr, 3);
    a.SetColorBySlot(18, 0x00FFFFFF);
    a.SetIntBySlot(2003, 3);
    std::string blob;
    // The second argument picks the direction: 1 writes the overrides into the text, 0 reads them
    // from it.
    ASSERT_GT(a.ExchangeOverrides(blob, 1), 0);

    XThemeBase b(nullptr, 3);
    b.SetIntBySlot(2003, 9); // present: kept
    // Reading merges: slot 2003 keeps its own 9 instead of taking the stored 3, while colour 18,
    // missing here, is added.
    b.ExchangeOverrides(blob, 0);
    int v = 0;
    EXPECT_EQ(b.GetIntBySlot(2003, v), kFoundLocal);
    EXPECT_EQ(v, 9);
    EXPECT_EQ(b.GetColorBySlot(18, v), kFoundLocal);

    XThemeBase c(nullptr, 3);
    // One byte short, so the error shows up at the very end. The target must still be empty, which
    // means entries may be applied only once the whole text has been read.
    std::string bad = blob.substr(0, blob.size() - 1);
    EXPECT_THROW(c.ExchangeOverrides(bad, 0), platform::ArchiveError);
    EXPECT_TRUE(c.Overrides().IsEmpty());
}

// A themed window: the widget and its mixin in one object, as every themed class is.
struct ThemedWindow : platform::gui::Window, XThemeBase {
    // Window comes first in the base list, so it is already constructed when its address is passed
    // to the mixin.
    explicit ThemedWindow(QWidget* parent = nullptr) : Window(parent), XThemeBase(this, 14) {}
};

// A control whose theme is its parent window's, found through the widget tree.
struct ThemedControl : QWidget, XThemeBase {
    explicit ThemedControl(QWidget* parent) : QWidget(parent), XThemeBase(this, 0) {}
    // Looked up on each call, so a control moved to another parent follows that parent's theme.
    XThemeBase* GetParentTheme() const override { return ThemeOfWidget(parentWidget()); }
};

TEST_F(ThemeMixin, ParentThemeFoundThroughTheWidgetTree) {
    platform::gui::EnsureApplication();
    MakeCurrent();
    ThemedWindow dialog;
    auto* button = new ThemedControl(&dialog);
    auto* plain = new QWidget(&dialog);
    auto* orphan = new ThemedControl(plain); // its parent has no mixin
    dialog.SetColorBySlot(5, platform::gui::RGB(0, 255, 0));
    int out = 0;
    EXPECT_EQ(button->GetColorBySlot(5, out), kFoundLocal);
    EXPECT_EQ(out, 0x00FF00);
    // The search looks at the direct parent and does not climb past the plain widget to the
    // dialog, so the palette's colour is returned and not the dialog's green.
    EXPECT_EQ(orphan->GetColorBySlot(5, out), kFoundPalette);
    EXPECT_EQ(out, 0x1E140A);
}

TEST_F(ThemeMixin, HelpTopicsAndEditorRelease) {
    platform::gui::EnsureApplication();
    platform::gui::Window owner;
    QWidget control(&owner);
    platform::gui::SetControlId(&control, 1014);
    QWidget other(&owner);
    platform::gui::SetControlId(&other, 1015);
    XThemeBase w(&owner, 14);
    std::string topic = "none";
    // Without a topic the call returns false and leaves the caller's text as it was.
    EXPECT_FALSE(w.GetHelpTopic(topic, &control));
    EXPECT_EQ(topic, "none");
    // Id 0 sets the topic for controls without one of their own: 1015 gets this one, while 1014
    // gets its own.
    w.SetHelpTopic("Workspaces.htm", 0);
    w.SetHelpTopic("Edit.htm", 1014);
    EXPECT_TRUE(w.GetHelpTopic(topic, &control));
    EXPECT_EQ(topic, "Edit.htm");
    EXPECT_TRUE(w.GetHelpTopic(topic, &other));
    EXPECT_EQ(topic, "Workspaces.htm");
    EXPECT_FALSE(w.HasButtonTopics());

    std::vector<std::pair<platform::gui::WPARAM, platform::gui::LPARAM>> got;
    owner.OnMessage(
        WmOpenThemeEditor,
        [&](platform::gui::WPARAM wp, platform::gui::LPARAM lp) -> platform::gui::LRESULT {
            got.push_back({wp, lp});
            return 0;
        });
    w.NotifyEditorReleased();
    // Checked without running the event loop, so the message has to be delivered directly, once,
    // with both parameters 0.
    EXPECT_EQ(got, (std::vector<std::pair<platform::gui::WPARAM, platform::gui::LPARAM>>{{0, 0}}));
}

} // namespace
