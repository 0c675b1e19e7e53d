/*
 * Checks the two resource files against each other and the windows, menus, cursor and captions
 * built from them, using real Qt widgets. The fixture installs the English set afresh for each of
 * its tests; a test that needs Arabic switches to it and reads texts, geometry and direction back
 * from the widgets. The last test stands outside the fixture, since it needs only the id constants
 * and the symbol lookup. Some tests also leave pictures in the temporary folder.
 */
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>

#include "platform/core/tests/Languages.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"

using namespace platform::gui;
namespace res = olbem::res;

namespace {

// Resetting on both sides keeps the program module and the current language from passing between
// tests. The Arabic set cached in OlbemResources.cpp is out of reach of the reset, so once loaded
// it serves the later tests too.
class ResourceSets : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget, and one serves the whole suite.
    static void SetUpTestSuite() { EnsureApplication(); }
    void SetUp() override {
        Resources::Reset();
        std::string error;
        ASSERT_TRUE(olbem::InstallProgramResources(&error)) << error;
    }
    void TearDown() override { Resources::Reset(); }
};

// Both files are loaded directly, without making either current, so the comparison does not depend
// on the interface language.
TEST_F(ResourceSets, BothLanguagesHoldTheSameResourcesUnderTheSameIds) {
    std::string error;
    auto en = olbem::LoadResourceSet(olbem::EnglishResourceFile(), &error);
    ASSERT_TRUE(en) << error;
    auto ar = olbem::LoadResourceSet(olbem::ArabicResourceFile(), &error);
    ASSERT_TRUE(ar) << error;
    EXPECT_FALSE(en->IsRightToLeft());
    EXPECT_TRUE(ar->IsRightToLeft());

    // Equal counts, together with every English id being found in the Arabic set, also rule out an
    // id that only the Arabic set has. Menus and strings are compared the same way below.
    ASSERT_EQ(en->Dialogs().size(), ar->Dialogs().size());
    for (const auto& [id, d] : en->Dialogs()) {
        const DialogTemplate* other = ar->FindDialog(id);
        ASSERT_NE(other, nullptr) << "dialog " << id;
        EXPECT_TRUE(other->rtl) << "dialog " << id;
        ASSERT_EQ(d.controls.size(), other->controls.size()) << "dialog " << id;
        // Controls are paired by position, so their order in the template has to agree as well as
        // their ids.
        for (std::size_t i = 0; i < d.controls.size(); ++i) {
            const auto& a = d.controls[i];
            const auto& b = other->controls[i];
            EXPECT_EQ(a.id, b.id) << "dialog " << id << " item " << i;
            EXPECT_EQ(a.className, b.className) << "dialog " << id << " item " << i;
            EXPECT_EQ(a.style, b.style) << "dialog " << id << " item " << i;
        }
    }
    // A std::function, because the lambda calls itself for submenus. A failed ASSERT leaves only
    // the current call, so the remaining menus are still compared.
    std::function<void(const Menu&, const Menu&)> same = [&](const Menu& a, const Menu& b) {
        ASSERT_EQ(a.GetMenuItemCount(), b.GetMenuItemCount());
        for (int i = 0; i < a.GetMenuItemCount(); ++i) {
            EXPECT_EQ(a.GetMenuItemID(i), b.GetMenuItemID(i));
            EXPECT_EQ(a.ItemAt(i)->flags, b.ItemAt(i)->flags);
            if (a.GetSubMenu(i)) {
                ASSERT_NE(b.GetSubMenu(i), nullptr);
                same(*a.GetSubMenu(i), *b.GetSubMenu(i));
            }
        }
    };
    ASSERT_EQ(en->Menus().size(), ar->Menus().size());
    for (const auto& [id, m] : en->Menus()) {
        ASSERT_NE(ar->FindMenu(id), nullptr) << "menu " << id;
        same(m, *ar->FindMenu(id));
    }
    ASSERT_EQ(en->Strings().size(), ar->Strings().size());
    for (const auto& [id, s] : en->Strings())
        EXPECT_TRUE(ar->FindString(id).has_value()) << "string " << id;
}

TEST_F(ResourceSets, DialogFromTemplatePlacesControlsAtConvertedPositions) {
    Dialog dlg(res::IDD_THEME_EDIT);
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.GetWindowText(), "XTheme Editor");
    const DialogBaseUnits base = BaseUnitsOf(dlg.TemplateFont());
    ASSERT_GT(base.x, 0);
    ASSERT_GT(base.y, 0);
    // Converts the edges and takes the size as their difference, which can differ by a pixel from
    // converting the size itself. With base.x 7, x 165 and width 42, the left edge is 1157 / 4 =
    // 289 and the right 1451 / 4 = 362, so the width is 73; converting 42 alone would give 74.
    auto px = [&](int x, int y, int cx, int cy) {
        // Adding half the divisor rounds to the nearest pixel: 7 units at base 6 give (42 + 2) / 4
        // = 11.
        auto conv = [](int v, int unit, int div) { return (v * unit + div / 2) / div; };
        int l = conv(x, base.x, 4), r = conv(x + cx, base.x, 4);
        int t = conv(y, base.y, 8), b = conv(y + cy, base.y, 8);
        return QRect(l, t, r - l, b - t);
    };
    // The rectangle is in dialog units, as x, y, width and height; px turns it into pixels.
    struct Case {
        int id;
        QRect dlu;
        const char* qtClass;
        bool visible;
    };
    const Case cases[] = {
        {1142, {7, 7, 150, 176}, "QTreeWidget", true},
        {1014, {165, 20, 88, 12}, "QLineEdit", true},
        {1031, {165, 36, 42, 14}, "QPushButton", true},
        {1363, {211, 36, 42, 14}, "QPushButton", false},
        {IDOK, {165, 169, 44, 14}, "QPushButton", true},
    };
    // A child widget does not count as visible until its dialog is shown, so this has to come
    // before the visibility checks.
    dlg.show();
    PumpPending();
    for (const Case& c : cases) {
        QWidget* w = dlg.GetDlgItem(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_EQ(w->geometry(), px(c.dlu.x(), c.dlu.y(), c.dlu.width(), c.dlu.height())) << c.id;
        EXPECT_STREQ(w->metaObject()->className(), c.qtClass) << c.id;
        EXPECT_EQ(w->isVisible(), c.visible) << c.id;
    }
    EXPECT_EQ(dlg.size(), px(0, 0, 260, 190).size());
    EXPECT_EQ(ControlAtom(dlg.GetDlgItem(1031)), kAtomButton);
    EXPECT_EQ(ControlStyle(dlg.GetDlgItem(1367)) & BS_BITMAP, BS_BITMAP);
    // Qt draws a doubled ampersand as a single one instead of marking a shortcut key; the text
    // read back keeps both.
    EXPECT_EQ(dlg.GetDlgItemText(IDOK), "Save && Close");
    // The statics without id are there too, carrying -1.
    int unnamed = 0;
    for (QLabel* l : dlg.findChildren<QLabel*>())
        unnamed += ControlId(l) == -1;
    EXPECT_EQ(unnamed, 2);

    // Buttons send their command to the dialog; IDOK ends it.
    int updates = 0;
    // The low word of the first parameter is the control's id. Every command is passed on to
    // DefWindowProc, so that IDOK still ends the dialog although this handler sees it first.
    dlg.OnMessage(WM_COMMAND, [&](WPARAM w, LPARAM l) -> LRESULT {
        if ((w & 0xFFFF) == 1031)
            ++updates;
        return dlg.DefWindowProc(WM_COMMAND, w, l);
    });
    qobject_cast<QPushButton*>(dlg.GetDlgItem(1031))->click();
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(dlg.isVisible());
    qobject_cast<QPushButton*>(dlg.GetDlgItem(IDOK))->click();
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ResourceSets, ModalDialogReturnsWhatEndedIt) {
    Dialog dlg(res::IDD_THEME_EDIT);
    // Posted before DoModal, which does not return until the dialog ends: the command waits in the
    // queue and is handled once the modal loop runs.
    dlg.PostMessage(WM_COMMAND, IDCANCEL);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // No template has this id, so the dialog cannot be made and DoModal returns -1 without
    // waiting.
    Dialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(ResourceSets, MenuFromResourceRunsUpdateHandlersBeforeItOpens) {
    std::optional<Menu> menu = Resources::LoadMenu(res::IDR_MAINFRAME);
    ASSERT_TRUE(menu);
    // File, View, Tools, Selections, Trading, Community, Administrator, Window, Help.
    ASSERT_EQ(menu->GetMenuItemCount(), 9);
    Menu* file = menu->GetSubMenu(0);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->GetSubMenu(0), nullptr); // New
    EXPECT_EQ(file->GetSubMenu(0)->GetMenuItemID(0), res::ID_FILE_NEW_DATA);
    EXPECT_EQ(file->GetMenuItemID(1), 0xE101);
    EXPECT_EQ(file->GetMenuItemID(4), 0); // separator
    EXPECT_EQ(menu->GetMenuString(res::ID_ADMINISTRATOR_COLORS, MF_BYCOMMAND), "&Colors...");

    FrameWnd frame;
    std::vector<std::uint32_t> ran;
    // Only this command gets a handler. The language item gets an update handler instead, so the
    // two ways a menu item's state is decided are both covered.
    frame.AddCommand(0xE101, [&] { ran.push_back(0xE101); });
    frame.AddUpdate(res::ID_LANGUAGE, [](CmdUI& ui) {
        ui.SetCheck(1);
        ui.SetText("&Arabic interface");
    });
    QMenuBar bar;
    FillQMenuBar(&bar, *menu, &frame, [&](std::uint32_t id) { frame.ExecuteCommand(id); });
    ASSERT_EQ(bar.actions().size(), 9);
    QMenu* fileMenu = bar.actions()[0]->menu();
    QMenu* viewMenu = bar.actions()[1]->menu();
    ASSERT_TRUE(fileMenu && viewMenu);
    // Update handlers run when a menu is about to show. Emitting the signal by hand runs them
    // without opening a popup.
    emit fileMenu->aboutToShow();
    emit viewMenu->aboutToShow();
    QAction* newItem = fileMenu->actions()[1]; // Open
    EXPECT_TRUE(newItem->isEnabled());
    EXPECT_FALSE(fileMenu->actions()[2]->isEnabled()); // Save has no handler anywhere
    QAction* language = nullptr;
    // The caption searched for is the one the update handler sets, so finding it shows that the
    // handler ran and reached this item.
    for (QAction* a : viewMenu->actions())
        if (a->text() == "&Arabic interface")
            language = a;
    ASSERT_NE(language, nullptr);
    EXPECT_TRUE(language->isChecked());
    EXPECT_EQ(language->text(), "&Arabic interface");
    // The click goes through the callback given to FillQMenuBar into the frame's ExecuteCommand;
    // the list then shows that the handler ran exactly once.
    newItem->trigger();
    EXPECT_EQ(ran, std::vector<std::uint32_t>{0xE101});
}

// The pointer a drag shows over a delete target, in either language: an arrow with a red
// cross, clear around them.
TEST_F(ResourceSets, TheDeleteDragCursorLoadsInBothLanguages) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(olbem::SwitchResourceLanguage(language));
        // Read from the current set, so the switch just above decides which file the picture comes
        // from.
        const QImage cursor = Resources::LoadImage("CURSOR", olbem::res::IDC_DELETE_DRAG);
        ASSERT_FALSE(cursor.isNull());
        EXPECT_EQ(cursor.size(), QSize(32, 32));
        // Pixels are alpha, red, green, blue: FF in front means opaque, so these are solid black
        // and solid red.
        EXPECT_EQ(cursor.pixel(0, 0), 0xFF000000u);   // the arrow's tip
        EXPECT_EQ(cursor.pixel(22, 22), 0xFFD00000u); // the cross's middle
        // Only the alpha is compared, since the colour of a fully clear pixel does not show.
        EXPECT_EQ(qAlpha(cursor.pixel(31, 0)), 0);
        // Enlarged four times, from 32 to 128 pixels a side. Each language has its own file name,
        // so the second picture does not replace the first.
        const auto shot =
            std::filesystem::temp_directory_path() /
            (IsArabic(language) ? "qeb-delete-drag-ar.png" : "qeb-delete-drag-en.png");
        EXPECT_TRUE(cursor.scaled(128, 128).save(QString::fromStdString(shot.string())));
    }
    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::English));
}

// Captions made at run time carry both languages, whichever is shown when they are made.
TEST_F(ResourceSets, TwoLanguageCaptionsTakeEachHalfFromItsOwnSet) {
    struct Case {
        int id;
        const char* english;
        const char* argument;
        const char* expected;
    } const cases[] = {
        {res::IDS_ALL_TRADES_OF, "All Trades of %s", "COMI", "All Trades of COMI|كل صفقات COMI"},
        {res::IDS_EMPTY_VIEW, "Empty", "", "Empty|فارغة"},
        {res::IDS_OFFICER_OF, "Officer (%s)", "ali", "Officer (ali)|المسؤول (ali)"},
        // An id neither set holds: the English text in both halves.
        {1, "Left %s", "x", "Left x|Left x"},
    };
    // The expected captions are the same in both passes, because the language shown must not
    // affect them. In the English pass TwoLanguageText loads the Arabic set itself if nothing has
    // loaded it yet.
    for (platform::Language shown : {platform::Language::English, platform::Language::Arabic}) {
        ASSERT_TRUE(olbem::SwitchResourceLanguage(shown));
        for (const Case& c : cases)
            EXPECT_EQ(olbem::TwoLanguageText(c.id, c.english, c.argument), c.expected) << c.english;
    }
    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::English));
}

TEST_F(ResourceSets, LanguageSwitchReloadsAWindowFromTheArabicSet) {
    Dialog open(res::IDD_THEME_EDIT);
    ASSERT_TRUE(open.Create());
    // Kept for two comparisons: the mirrored position in Arabic, and the exact return to it after
    // the switch back.
    const QRect englishList = open.GetDlgItem(1142)->geometry();
    // The window's own refresh handler, as the shell sends it to open windows.
    const std::uint32_t kReload = 4062;
    open.OnMessage(kReload,
                   [&](WPARAM, LPARAM) -> LRESULT { return open.ReloadFromTemplate() ? 1 : 0; });

    std::string error;
    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::Arabic, &error)) << error;
    EXPECT_EQ(Resources::CurrentLayoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(Resources::LoadStringOr(res::IDS_VESK_BUY), "شراء");
    // Open windows keep their texts and direction until their handler runs.
    EXPECT_EQ(open.GetWindowText(), "XTheme Editor");
    EXPECT_EQ(open.layoutDirection(), Qt::LeftToRight);

    // SendMessage gives back the handler's result, so 1 means that ReloadFromTemplate succeeded.
    EXPECT_EQ(open.SendMessage(kReload), 1);
    EXPECT_EQ(open.GetWindowText(), "محرر السمات");
    EXPECT_EQ(open.GetDlgItemText(1031), "تحديث");
    std::vector<std::string> labels;
    for (QLabel* l : open.findChildren<QLabel*>())
        if (ControlId(l) == -1)
            labels.push_back(l->text().toStdString());
    EXPECT_EQ(labels, (std::vector<std::string>{"القيمة:", "المصدر:"})); // statics without id too
    EXPECT_EQ(open.layoutDirection(), Qt::RightToLeft);
    const QRect arabicList = open.GetDlgItem(1142)->geometry();
    EXPECT_EQ(arabicList.size(), englishList.size());
    // QRect::right() is the last pixel inside, hence the extra 1. In a dialog 400 wide, a list at
    // 11 with width 225 ends at 235 and moves to 400 - 235 - 1 = 164, which leaves the same 11
    // pixels free on its right.
    EXPECT_EQ(arabicList.left(), open.width() - englishList.right() - 1); // mirrored
    EXPECT_EQ(open.TemplateModule()->Language(), "arabic");
    // What the user sees, kept for a look when something goes wrong.
    const auto shot = std::filesystem::temp_directory_path() / "qeb-theme-editor-arabic.png";
    EXPECT_TRUE(GrabToPng(&open, shot.string()));

    // A window made now is right-to-left from the start.
    Dialog fresh(res::IDD_THEME_EDIT);
    ASSERT_TRUE(fresh.Create());
    EXPECT_EQ(fresh.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(fresh.GetDlgItemText(IDCANCEL), "إغلاق");
    // This window has no template, so its direction can come only from the current language.
    Window plain;
    EXPECT_EQ(plain.layoutDirection(), Qt::RightToLeft);

    ASSERT_TRUE(olbem::SwitchResourceLanguage(platform::Language::English));
    EXPECT_EQ(Resources::CurrentLayoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(open.SendMessage(kReload), 1);
    EXPECT_EQ(open.GetWindowText(), "XTheme Editor");
    EXPECT_EQ(open.GetDlgItem(1142)->geometry(), englishList);
}

// Needs no resource file. Fixed numbers guard the ids against a shift when the symbol list
// changes. IDR_GTYPE and IDS_STR_PW_SPEC may both be 130, because a string and another kind of
// resource are looked up separately.
TEST(ResourceSymbols, HeaderCarriesTheStatedNumbersAndColorsKeepsOffTheChartViewsCommands) {
    struct Case {
        int value, expected;
    };
    for (auto c :
         {Case{res::ID_APPLY, 2}, Case{res::IDD_ABOUTBOX, 100}, Case{res::IDR_MAINFRAME, 128},
          Case{res::IDR_MENU1, 134}, Case{res::IDB_TICK, 319}, Case{res::IDI_ARROW, 323},
          Case{res::IDC_BUTTON1, 1031}, Case{res::ID_MAIN_RIBBON, 33141},
          Case{res::IDS_STRING57809, 57809}, Case{res::IDR_GTYPE, 130},
          Case{res::IDS_STR_PW_SPEC, 130}, Case{res::IDD_THEME_EDIT, 351}, Case{res::ID_FIB, 32926},
          Case{res::_APS_NEXT_COMMAND_VALUE, 33185}})
        EXPECT_EQ(c.value, c.expected);
    // An active chart view is asked first, so the workstation's own Colors command must not
    // share a number with a command the chart view handles (its stated one is Fibonacci's).
    struct Row {
        const char* name;
        int id;
        std::string kind;
    };
    // The included rows fill this local Row by position, so its fields have to keep the order
    // name, id, kind.
    const Row rows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
    };
    for (const Row& r : rows)
        if (r.kind == "chartcommand") {
            EXPECT_NE(res::ID_ADMINISTRATOR_COLORS, r.id) << r.name;
        }
    EXPECT_NE(res::ID_ADMINISTRATOR_COLORS, res::ID_FIB);
    // An unknown name gives 0 here, which differs from the command's number and fails the check.
    EXPECT_EQ(olbem::ResolveResourceSymbol("ID_ADMINISTRATOR_COLORS").value_or(0),
              res::ID_ADMINISTRATOR_COLORS);
    // Names are matched with their case, so the same letters in lower case are unknown.
    EXPECT_FALSE(olbem::ResolveResourceSymbol("id_administrator_colors"));
}

} // namespace
