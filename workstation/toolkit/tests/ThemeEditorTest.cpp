/*
 * Drives the theme editor dialog as a user would, by setting control texts, sending button
 * commands and dropping colours, and checks where the values end up. With a target window, an
 * accepted value becomes an override of that window, which is told by messages; without one, it
 * goes into the current palette, and OK saves the theme file. A target must be set before the
 * slots are shown, and a slot selected before a value is typed. The current palette, the resource
 * language and the remembered file path outlast a test, so tests that change them put them back or
 * clear them.
 */
#include "workstation/toolkit/ThemeEditor.h"
#include "platform/core/tests/Languages.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMimeData>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

#include "platform/core/PathMap.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// A themed window of a category, recording the editor's release and relayouts.
struct TargetWindow : platform::gui::Window, XThemeBase {
    std::vector<std::pair<WPARAM, LPARAM>> released;
    std::vector<WPARAM> relayouts;
    // The handlers only record the parameters and answer 0. For a relayout the first parameter is
    // the number of the slot that changed, for example 10 for FrameActiveBg.
    explicit TargetWindow(int category) : XThemeBase(this, category) {
        OnMessage(WmOpenThemeEditor, [this](WPARAM w, LPARAM l) {
            released.push_back({w, l});
            return LRESULT(0);
        });
        OnMessage(WmThemeRelayout, [this](WPARAM w, LPARAM) {
            relayouts.push_back(w);
            return LRESULT(0);
        });
    }
};

// Reads the names in the order the list shows them, so a comparison with a whole vector checks the
// order too.
std::vector<std::string> Names(const XThemEdit& e) {
    std::vector<std::string> names;
    for (int i = 0; i < e.Slots()->GetItemCount(); ++i)
        names.push_back(e.Slots()->GetItemText(i, 0));
    return names;
}

// Gives the row of a slot, or -1 if the list does not have it. Rows depend on the target's
// category, so they are looked up by name and not fixed in the tests.
int ItemOf(const XThemEdit& e, const std::string& name) {
    for (int i = 0; i < e.Slots()->GetItemCount(); ++i)
        if (e.Slots()->GetItemText(i, 0) == name)
            return i;
    return -1;
}

bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// An editor ready for use, with short cuts for what the tests do again and again. Members are
// built in the order they are declared, so setUp must stay ahead of editor.
struct Editor {
    struct SetUp {
        SetUp() { test::SetUpThemedWindows(); }
    } setUp; // first: the application exists before the dialog
    XThemEdit editor;
    Editor() { editor.Create(); }
    // Setting the text alone stores nothing; the update command makes the editor read the field
    // and judge it.
    void Type(const std::string& text) {
        editor.SetDlgItemText(res::IDC_THEME_EDIT_VALUE, text);
        editor.SendMessage(platform::gui::WM_COMMAND, res::IDC_THEME_EDIT_UPDATE, 0);
    }
    std::string Value() const { return editor.GetDlgItemText(res::IDC_THEME_EDIT_VALUE); }
    // Asks whether the control would show within the dialog, so the answer does not depend on the
    // dialog itself being on the screen.
    bool Visible(int id) const { return editor.GetDlgItem(id)->isVisibleTo(&editor); }
    // The frame's theme slots shown and the active frame's background selected; its item.
    int OnFrameBackground(TargetWindow& frame) {
        // The target comes first because ShowSlots fills the list from its category.
        editor.SetTarget(&frame, &frame);
        editor.ShowSlots();
        const int item = ItemOf(editor, "FrameActiveBg");
        EXPECT_GE(item, 0);
        editor.SelectItem(item);
        return item;
    }
};

TEST(ColorTexts, OnlyHashAndSixHexDigitsReadAsAColour) {
    // Red is the low byte of the number but comes first in the text, so 0x0000FF is written
    // "#ff0000".
    EXPECT_EQ(HashColorText(0x0000FF), "#ff0000");
    const struct {
        const char* text;
        std::optional<std::uint32_t> color;
    } cases[] = {
        {"#00ff00", 0x00FF00},      {"#FF0000", 0x0000FF},    {"#12", std::nullopt},
        {"abc", std::nullopt},      {"00ff00", std::nullopt}, {"#00ff0g", std::nullopt},
        {"#00ff000", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHashColorText(c.text), c.color) << c.text;
    EXPECT_EQ(ParseNumberText("24"), 24);
    EXPECT_EQ(ParseNumberText("-3"), -3);
    // The last text would fit a 32-bit integer, yet its ten digits are refused; a lone minus sign
    // is no number either.
    for (const char* bad : {"", "abc", "2x", "-", "1234567890"})
        EXPECT_EQ(ParseNumberText(bad), std::nullopt) << bad;
}

TEST(ThemeEditorSlots, ListTheSlotsOfTheTargetsCategory) {
    Editor e;
    TargetWindow frame(2), grid(3);
    e.editor.SetTarget(&frame, &frame);
    e.editor.ShowSlots();
    const auto frameSlots = Names(e.editor);
    for (const char* s : {"FrameActiveBg", "WindowTitlePix", "ScrollBg", "ListLineExtraPix",
                          "HeaderOut", "HeaderIn", "HeaderText"})
        EXPECT_TRUE(Has(frameSlots, s)) << s;
    // This slot is outside the frame's category; it is listed when the editor has no target.
    EXPECT_FALSE(Has(frameSlots, "DialogTitleFg"));
    {
        // A themed MDI child frame lists the same.
        Editor other;
        TMDIChildWnd child;
        other.editor.SetTarget(&child, &child);
        other.editor.ShowSlots();
        EXPECT_EQ(Names(other.editor), frameSlots);
        // The child is declared after the editor and so destroyed before it; releasing it here
        // keeps the editor from holding a window that is gone.
        other.editor.ReleaseTarget(&child);
    }
    EXPECT_EQ(e.editor.GetDlgItemText(res::IDC_THEME_EDIT_SOURCE), "Local");
    EXPECT_FALSE(e.Visible(platform::gui::IDOK)); // "Save && Close" only without a target

    // Taking a new target lets go of the old one, which gets exactly one release message with both
    // parameters 0.
    e.editor.SetTarget(&grid, &grid);
    EXPECT_EQ(frame.released, (std::vector<std::pair<WPARAM, LPARAM>>{{0, 0}}));
    e.editor.ShowSlots();
    // The wider frame list held these five as well; a grid gets only them, shown in name order.
    EXPECT_EQ(Names(e.editor), (std::vector<std::string>{"HeaderIn", "HeaderOut", "HeaderText",
                                                         "ListLineExtraPix", "ScrollBg"}));
    // The first release finds grid as the target and succeeds. The same call further down answers
    // false, since the editor has no target by then.
    EXPECT_TRUE(e.editor.ReleaseTarget(&grid));
    // The swatch buttons carry bitmaps 320 and 321.
    for (int id : {res::IDC_THEME_EDIT_TAKE_SAVED, res::IDC_THEME_EDIT_KEEP_CURRENT})
        EXPECT_FALSE(qobject_cast<QAbstractButton*>(e.editor.GetDlgItem(id))->icon().isNull());
    EXPECT_FALSE(e.editor.ReleaseTarget(&grid));
}

class ThemeEditorUpdate : public ::testing::TestWithParam<platform::Language> {};

// Runs the whole life of an override in both languages: refused texts, a stored colour, a stored
// number and the reset.
TEST_P(ThemeEditorUpdate, StoresWellFormedValuesOnlyAndShowsReset) {
    // Declared first so that it runs last, after the editor is gone, and also when an assertion
    // leaves the test early; later tests then find English again.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    const bool arabic = IsArabic(GetParam());
    test::SetUpThemedWindows();
    std::string error;
    // The language is switched before the editor is created, so that the dialog is built from that
    // language's resources.
    ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
    {
        Editor e;
        TargetWindow frame(2);
        const int item = e.OnFrameBackground(frame);
        ASSERT_GE(item, 0);
        EXPECT_TRUE(e.editor.SwatchesShown());
        EXPECT_FALSE(e.Visible(res::IDC_THEME_EDIT_RESET));
        const std::uint32_t before = frame.GetColor(10);
        // The item's colour tells where a value comes from: 0 for the palette, blue for an
        // override of the window.
        EXPECT_EQ(TBListCtrl::ItemColor(e.editor.Slots()->GetItemData(item)), 0u); // palette

        // A refused text leaves the colour as it was, and the field goes back to showing the value
        // in force.
        for (const char* bad : {"#12", "abc"}) {
            e.Type(bad);
            EXPECT_EQ(frame.GetColor(10), before) << bad;
            EXPECT_EQ(e.Value(), HashColorText(before)) << bad; // refreshed
        }
        EXPECT_FALSE(e.Visible(res::IDC_THEME_EDIT_RESET));

        e.Type("#00ff00");
        std::string stored;
        ASSERT_TRUE(frame.Overrides().GetString("FrameActiveBg", stored));
        // Colours are stored as eight hex digits without the hash sign. Pure green reads the same
        // in either byte order, so this value does not show which one is used.
        EXPECT_EQ(stored, "0000ff00");
        EXPECT_EQ(TBListCtrl::ItemColor(e.editor.Slots()->GetItemData(item)), 0xFF0000u); // blue
        EXPECT_TRUE(e.Visible(res::IDC_THEME_EDIT_RESET));
        // Pending messages are handled before the relayouts are counted. The three entries match
        // the three texts typed so far, the two refused ones included.
        platform::gui::PumpPending();
        EXPECT_EQ(frame.relayouts, (std::vector<WPARAM>{10, 10, 10}));

        const QImage img = platform::gui::GrabWindow(&e.editor);
        // The picture's name carries the language, so one run does not overwrite the other's.
        platform::gui::GrabToPng(&e.editor,
                                 test::ShotPath(arabic ? "ThemeEditor_ar" : "ThemeEditor_en"));
        // The swatch shows the current colour (the selected slot's, before the update).
        const QPoint sw =
            e.editor.GetDlgItem(res::IDC_THEME_EDIT_CURRENT_SWATCH)->geometry().center() +
            e.editor.GetDlgItem(res::IDC_THEME_EDIT_CURRENT_SWATCH)
                ->parentWidget()
                ->mapTo(&e.editor, QPoint(0, 0)) +
            e.editor.ClientOrigin();
        // The swatch's centre is relative to its parent, so it was mapped to the dialog and then
        // moved by the client origin to fit the grabbed image. The colour expected is the one from
        // before the update, as typing a value does not repaint this swatch.
        EXPECT_EQ(platform::gui::PixelAt(img, sw.x(), sw.y()), before);

        // A number slot takes a decimal integer only.
        const int pix = ItemOf(e.editor, "WindowTitlePix");
        // Swatches make sense for colours only, so they disappear for a number slot.
        e.editor.SelectItem(pix);
        EXPECT_FALSE(e.editor.SwatchesShown());
        e.Type("abc");
        // No override existed for this slot, so a refused text must not create one.
        EXPECT_FALSE(frame.Overrides().GetString("WindowTitlePix", stored));
        e.Type("24");
        ASSERT_TRUE(frame.Overrides().GetString("WindowTitlePix", stored));
        EXPECT_EQ(stored, "24");

        // Reset removes the override; on a palette value it does nothing.
        e.editor.SelectItem(item);
        // After the reset the item's colour is 0 again and the reset button hides, the same state
        // as before the first override.
        e.editor.SendMessage(platform::gui::WM_COMMAND, res::IDC_THEME_EDIT_RESET, 0);
        EXPECT_FALSE(frame.Overrides().GetString("FrameActiveBg", stored));
        EXPECT_EQ(TBListCtrl::ItemColor(e.editor.Slots()->GetItemData(item)), 0u);
        EXPECT_FALSE(e.Visible(res::IDC_THEME_EDIT_RESET));
    }
}

// Googletest allows only letters, digits and underscores in these names, so the generator returns
// plain words.
INSTANTIATE_TEST_SUITE_P(Languages, ThemeEditorUpdate, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

TEST(ThemeEditorDrops, ADropOnTheSavedSwatchLeavesTheValueText) {
    Editor e;
    TargetWindow frame(2);
    e.OnFrameBackground(frame);
    const std::string value = e.Value();
    const QPoint saved = e.editor.GetDlgItem(res::IDC_THEME_EDIT_SAVED_SWATCH)->geometry().center();
    const QPoint edit = e.editor.GetDlgItem(res::IDC_THEME_EDIT_VALUE)->geometry().center();
    // With 0 as the first argument the call answers whether the point takes a colour: 1 over the
    // swatch, 0 at a point on neither the swatch nor the field. With 1 the colour is delivered.
    EXPECT_EQ(e.editor.ColorDropped(0, 0, saved), 1);
    EXPECT_EQ(e.editor.ColorDropped(0, 0, QPoint(1, 1)), 0);
    EXPECT_EQ(e.editor.ColorDropped(1, 0x123456, saved), 1);
    EXPECT_EQ(e.editor.SavedColor(), 0x123456u);
    EXPECT_EQ(e.Value(), value);
    // Over the value field the colour becomes the current one and the text follows, unlike the
    // drop on the saved swatch.
    EXPECT_EQ(e.editor.ColorDropped(1, 0x00FF00, edit), 1);
    EXPECT_EQ(e.Value(), "#00ff00");
    EXPECT_EQ(e.editor.CurrentColor(), 0x00FF00u);
    // The swatch buttons exchange the two colours.
    e.editor.SendMessage(platform::gui::WM_COMMAND, res::IDC_THEME_EDIT_TAKE_SAVED, 0);
    EXPECT_EQ(e.editor.CurrentColor(), 0x123456u);
    // 0x123456 has red 56, green 34 and blue 12, hence the reversed look of the text.
    EXPECT_EQ(e.Value(), "#563412");
    // A number slot takes no drops.
    e.editor.SelectItem(ItemOf(e.editor, "WindowTitlePix"));
    // This is the same point that took a colour a moment ago; only the kind of the selected slot
    // has changed.
    EXPECT_EQ(e.editor.ColorDropped(1, 0xFF, edit), 0);
}

// A colour dragged from the palette reaches the editor through its own drop target.
TEST(ThemeEditorDrops, AKovColorDragDroppedOnTheValueSetsTheColour) {
    Editor e;
    TargetWindow frame(2);
    e.OnFrameBackground(frame);
    QWidget* edit = e.editor.GetDlgItem(res::IDC_THEME_EDIT_VALUE);
    const QPoint at = edit->geometry().center();
    // The pointer is moved to the drop point so that both agree. Where the platform ignores the
    // move they would differ, and the test is skipped.
    QCursor::setPos(e.editor.mapToGlobal(at));
    if (e.editor.mapFromGlobal(QCursor::pos()) != at)
        GTEST_SKIP() << "this platform does not move the pointer";
    // The first bytes 56 34 12 00 read as little-endian 0x00123456, red in the low byte.
    std::string payload(8, '\0');
    payload[0] = '\x56';
    payload[1] = '\x34';
    payload[2] = '\x12';
    // The test keeps ownership of the data, since SendDrop is given only a bare pointer.
    std::unique_ptr<QMimeData> data(platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat("KovColor"), payload}}));
    const auto outcome =
        platform::gui::SendDrop(&e.editor, data.get(), at, platform::gui::DROPEFFECT_COPY);
    EXPECT_FALSE(outcome.performed); // the source sees no effect
    EXPECT_EQ(e.editor.CurrentColor(), 0x123456u);
    EXPECT_EQ(e.Value(), "#563412");
}

TEST(ThemeEditorPalette, WithoutATargetItEditsTheCurrentPalette) {
    Editor e;
    e.editor.SetTarget(nullptr, nullptr);
    e.editor.ShowSlots();
    EXPECT_TRUE(e.Visible(platform::gui::IDOK));
    EXPECT_TRUE(Has(Names(e.editor), "DialogTitleFg"));
    const int item = ItemOf(e.editor, "ScrollBg");
    e.editor.SelectItem(item);
    // This palette is shared by the whole process, so its old colour is kept in before and written
    // back at the end, component by component.
    TPalette* p = GetCurrentPalette();
    const std::uint32_t before = p->GetEntryColor(18);
    e.Type("#102030");
    // Slot 18 is ScrollBg; "#102030" has red 10, which lands in the low byte and gives 0x302010.
    EXPECT_EQ(p->GetEntryColor(18), 0x302010u);
    p->SetEntryColor(18, platform::gui::GetRValue(before), platform::gui::GetGValue(before),
                     platform::gui::GetBValue(before));
}

// OK without a target saves the theme file; a save that fails is told once, with the file
// and the reason.
TEST(ThemeEditorPalette, OkSavesTheThemeFileAndSaysWhenItCannot) {
    Editor e;
    e.editor.SetTarget(nullptr, nullptr);
    // The editor works with the logical path, while the test creates and removes the real file
    // that it maps to below the root.
    const std::string logical = "c:\\Qeb\\editor-ok.thm";
    const std::filesystem::path file = platform::PathMap::Root() / "editor-ok.thm";
    ForgetThemeFilePath();
    ASSERT_TRUE(SaveThemeFile(logical));
    // Loading what was just saved makes the path the remembered one, and that is where OK writes.
    LoadThemeFile(logical);
    ASSERT_EQ(RememberedThemeFilePath(), logical);
    std::vector<std::string> told;
    // The message box holds up OnOK until it is answered, so this must be called beforehand: the
    // timer fires while the box is open, notes its text and closes it with Return.
    auto answer = [&told] {
        QTimer::singleShot(0, [&told] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = dynamic_cast<TMessage*>(w); box && box->isVisible()) {
                    told.push_back(box->GetDlgItemText(res::IDC_TMESSAGE_TEXT));
                    test::SendKey(box, Qt::Key_Return);
                }
        });
    };
    // The file is removed first, so finding it afterwards proves that OnOK wrote it.
    std::filesystem::remove(file);
    e.editor.OnOK();
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_TRUE(told.empty());
    // A folder stands where the file goes: the new file cannot take its name.
    std::filesystem::remove(file);
    // The folder has another inside it, so it is not empty and cannot simply be replaced by a
    // file.
    std::filesystem::create_directories(file / "inside");
    answer();
    e.editor.OnOK();
    ASSERT_EQ(told.size(), 1u);
    // The message names the logical path, not the real one, together with the system's own text
    // for the error.
    EXPECT_NE(told[0].find(logical), std::string::npos) << told[0];
    EXPECT_NE(told[0].find(std::strerror(EISDIR)), std::string::npos) << told[0];
    // The folder is not empty, so a plain remove would fail here.
    std::filesystem::remove_all(file);
    ForgetThemeFilePath();
}

} // namespace
