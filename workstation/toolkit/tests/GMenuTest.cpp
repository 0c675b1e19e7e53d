#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/toolkit/tests/Fixture.h"

using namespace olbem;
using namespace platform::gui;

namespace {

constexpr COLORREF kCol1 = 0xE6E6E6, kCol2 = 0x96FFFF, kSel1 = 0x646464, kSel2 = 0x64FFFF,
                   kPen = 0xFF0000, kSep1 = 0xDC6464, kSep2 = 0xFFFFFF;

// A menu bar of two owner-drawn items, File and View, the texts given.
void MakeFileViewBar(GMenu& menu, const char* file, const char* view) {
    ASSERT_TRUE(menu.CreateMenu());
    menu.SetBar(true);
    menu.AppendMenu(0, 1, file);
    menu.AppendMenu(0, 2, view);
    GMenu::MakeOwnerDraw(&menu);
}

bool Near(COLORREF a, COLORREF b, int tolerance = 10) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

int CountColor(const QImage& img, const QRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += (PixelAt(img, x, y) & 0xFFFFFF) == c;
    return n;
}

int TextWidth(const std::string& text) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    DC dc(&scratch);
    dc.SelectFont(MenuFont());
    return dc.GetTextExtent(text).width();
}

int TextHeight() {
    QImage scratch(1, 1, QImage::Format_RGB32);
    DC dc(&scratch);
    dc.SelectFont(MenuFont());
    return dc.GetTextExtent("File").height();
}

class GMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { olbem::test::SetUpThemedWindows(); }
    void SetUp() override {
        SetMenuSmallFont(false);
        SetCurrentPalette(FindPalette("Theme 1"));
    }
    // Whatever a test switched, the next test of the process starts in English.
    void TearDown() override { SwitchResourceLanguage(platform::Language::English); }
};

// The data value MakeOwnerDraw gave the item.
std::uintptr_t DataAt(HMENU menu, int pos) {
    MENUITEMINFO info;
    info.fMask = MIIM_DATA;
    GetMenuItemInfo(menu, std::uint32_t(pos), true, info);
    return info.dwItemData;
}

QSize Measure(HMENU menu, int pos) {
    MeasureItemStruct mis;
    mis.itemData = DataAt(menu, pos);
    mis.menu = menu;
    GMenu::MeasureMenuItem(menu, &mis);
    return QSize(mis.itemWidth, mis.itemHeight);
}

// Draws the item of `pos` into a fresh image of `size` at (0, 0).
QImage Draw(HMENU menu, int pos, QSize size, std::uint32_t state = 0, bool rtl = false) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::black);
    DC dc(&img);
    MenuDrawItemStruct dis;
    dis.itemID = GetMenuItemID(menu, pos);
    dis.itemData = DataAt(menu, pos);
    dis.itemState = state;
    dis.hwndItem = menu;
    dis.hDC = &dc;
    dis.rcItem = QRect(QPoint(0, 0), size);
    dis.rightToLeft = rtl;
    GMenu::DrawMenuItem(menu, &dis);
    return img;
}

TEST_F(GMenuTest, MeasuringTable) {
    struct Case {
        const char* what;
        bool bar;
        bool small;
        std::uint32_t flags; // of the item; MF_POPUP gives it a submenu
        std::string text;
        int width; // -1: 20 x 2 (separator)
    };
    const std::vector<Case> cases = {
        {"separator", false, false, MF_SEPARATOR, "", -1},
        {"separator, small font", false, true, MF_SEPARATOR, "", -1},
        {"popup item", false, false, 0, "&File", TextWidth("File") + 30},
        {"popup item with submenu", false, false, MF_POPUP, "&File", TextWidth("File") + 60},
        {"popup item with a shortcut", false, false, 0, "&Print...\tCtrl+P",
         TextWidth("Print...") + TextWidth("Ctrl+P") + 90},
        {"bar item", true, false, 0, "&File", TextWidth("File")},
        {"bar item with submenu", true, false, MF_POPUP, "&File", TextWidth("File")},
    };
    for (const Case& c : cases) {
        SetMenuSmallFont(c.small);
        GMenu menu;
        ASSERT_TRUE(menu.CreateMenu());
        menu.SetBar(c.bar);
        if (c.flags & MF_POPUP) {
            const HMENU sub = CreatePopupMenu();
            AppendMenu(sub, 0, 7, "Inner");
            menu.AppendMenu(MF_POPUP, sub, c.text);
        } else {
            menu.AppendMenu(c.flags, 5, c.text);
        }
        GMenu::MakeOwnerDraw(&menu);
        const QSize size = Measure(menu.m_hMenu, 0);
        if (c.width < 0) {
            EXPECT_EQ(size, QSize(20, 2)) << c.what;
        } else {
            EXPECT_EQ(size.width(), c.width) << c.what;
            EXPECT_EQ(size.height(), std::max(TextHeight() + 8, 20)) << c.what;
        }
    }
    // Without a record nothing is set.
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 5, "Plain");
    EXPECT_EQ(Measure(menu.m_hMenu, 0), QSize(0, 0));
    // A data value that names no live record (set by someone else) is no record either.
    MENUITEMINFO forged;
    forged.fMask = MIIM_DATA;
    forged.dwItemData = 0x12345678;
    menu.SetMenuItemInfo(0, forged, true);
    EXPECT_EQ(Measure(menu.m_hMenu, 0), QSize(0, 0));
    EXPECT_EQ(CountColor(Draw(menu.m_hMenu, 0, QSize(80, 20)), QRect(0, 0, 80, 20), 0), 80 * 20);
}

TEST_F(GMenuTest, ItemsPastAHundredMeasureAndDrawTheirText) {
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    for (int i = 0; i < 120; ++i)
        menu.AppendMenu(0, 1000 + i, "Symbol list " + std::to_string(i));
    GMenu::MakeOwnerDraw(&menu);
    for (int pos : {0, 99, 100, 101, 119}) {
        const QSize size = Measure(menu.m_hMenu, pos);
        EXPECT_EQ(size.width(), TextWidth("Symbol list " + std::to_string(pos)) + 30) << pos;
        EXPECT_GE(size.height(), 20) << pos;
        const QImage img = Draw(menu.m_hMenu, pos, QSize(size.width(), size.height()));
        EXPECT_GT(CountColor(img, img.rect(), kPen), 20) << "text drawn at " << pos;
    }
    // Shown as a popup, the items past a hundred get their own height too.
    Window owner;
    OwnerDrawMenu popup(menu.m_hMenu, &owner, {});
    popup.PrepareNow();
    popup.resize(popup.sizeHint());
    ASSERT_EQ(popup.actions().size(), 120);
    EXPECT_EQ(popup.actionGeometry(popup.actions()[110]).height(), std::max(TextHeight() + 8, 20));
    EXPECT_EQ(popup.actionGeometry(popup.actions()[110]).width(),
              popup.actionGeometry(popup.actions()[5]).width());
}

// A document type's menu bar: centred text, no indent, and the last item's colours reaching
// the window's far edge (the trailing one), kept from the bar's own background.
TEST_F(GMenuTest, BarModeCentresTextAndReachesAcrossTheWindow) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const std::string tag = dir == Qt::LeftToRight ? "en" : "ar";
        QWidget frame;
        frame.setLayoutDirection(dir);
        frame.resize(420, 60);
        Window owner;
        GMenu menu;
        ASSERT_NO_FATAL_FAILURE(MakeFileViewBar(menu, "&File", "&View"));
        auto* bar = new OwnerDrawMenuBar(&frame);
        bar->setLayoutDirection(dir);
        bar->SetMenu(menu.m_hMenu, &owner);
        bar->setGeometry(0, 0, 420, 28);
        frame.show();
        PumpPending();
        EXPECT_TRUE(GrabToPng(bar, olbem::test::ShotPath("gmenu-bar-" + tag)));
        const QImage img = GrabWindow(bar);
        const QRect file = bar->actionGeometry(bar->actions()[0]);
        const QRect view = bar->actionGeometry(bar->actions()[1]);
        EXPECT_EQ(file.width(), TextWidth("File") + platform::gui::kOwnerDrawBarExtra) << tag;
        EXPECT_EQ(view.width(), TextWidth("View") + platform::gui::kOwnerDrawBarExtra) << tag;
        // The first item at the leading edge, the next after it.
        EXPECT_EQ(file.left() < view.left(), dir == Qt::LeftToRight) << tag;
        EXPECT_LT(dir == Qt::LeftToRight ? file.left() : 419 - file.right(), 4) << tag;
        // The text is centred: pen pixels on both halves of the item.
        const QRect left(file.left(), file.top(), file.width() / 2, file.height());
        const QRect right(file.center().x() + 1, file.top(), file.width() / 2, file.height());
        EXPECT_GT(CountColor(img, left, kPen), 5) << tag;
        EXPECT_GT(CountColor(img, right, kPen), 5) << tag;
        // Past the last item, out to the edge: the item gradient's first colour on top.
        const int far = dir == Qt::LeftToRight ? 417 : 2;
        EXPECT_TRUE(Near(PixelAt(img, far, 0), kCol1)) << tag;
        EXPECT_TRUE(Near(PixelAt(img, far, file.height() / 2), kCol2)) << tag;
        // The first item keeps its own look.
        EXPECT_GT(CountColor(img, file, kPen), 10) << tag;
    }
}

TEST_F(GMenuTest, InsertionAndRemovalBeforeARecordedItem) {
    struct Case {
        const char* what;
        std::function<void(HMENU)> change;
        int probe;        // position of the item looked at after the change
        std::string text; // what it must measure and show
    };
    const std::vector<Case> cases = {
        {"a plain item inserted in front",
         [](HMENU m) { InsertMenu(m, 0, MF_BYPOSITION, 9, "Inserted first"); }, 3, "Charts"},
        {"two items inserted before the last",
         [](HMENU m) {
             InsertMenu(m, 2, MF_BYPOSITION, 9, "X");
             InsertMenu(m, 2, MF_BYPOSITION, 8, "Y");
         },
         4, "Charts"},
        {"the first item removed", [](HMENU m) { RemoveMenu(m, 0, MF_BYPOSITION); }, 0, "Quotes"},
        {"the first two removed",
         [](HMENU m) {
             RemoveMenu(m, 0, MF_BYPOSITION);
             RemoveMenu(m, 0, MF_BYPOSITION);
         },
         0, "Charts"},
    };
    for (const Case& c : cases) {
        GMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(0, 1, "Alerts");
        menu.AppendMenu(0, 2, "Quotes");
        menu.AppendMenu(0, 3, "Charts");
        GMenu::MakeOwnerDraw(&menu);
        c.change(menu.m_hMenu);
        const QSize size = Measure(menu.m_hMenu, c.probe);
        EXPECT_EQ(size.width(), TextWidth(c.text) + 30) << c.what;
        // Drawn as a fresh menu holding only that text draws it.
        GMenu fresh;
        ASSERT_TRUE(fresh.CreatePopupMenu());
        fresh.AppendMenu(0, 1, c.text);
        GMenu::MakeOwnerDraw(&fresh);
        const QSize box(120, 24);
        EXPECT_EQ(Draw(menu.m_hMenu, c.probe, box), Draw(fresh.m_hMenu, 0, box)) << c.what;
    }
}

TEST_F(GMenuTest, GradientsHighlightAndSeparatorRows) {
    // A palette of the defaults with the two number slots set per case.
    auto palette = MakeDefaultPalette();
    TPalette* p = palette.get();
    if (!FindPalette("Menu probes"))
        RegisterPalette("Menu probes", palette);
    p = FindPalette("Menu probes");
    SetCurrentPalette(p);
    struct Case {
        const char* mode;
        const char* vert;
        bool highlighted;
        QPoint edge, middle; // where the first and the second colour show in a 200 x 40 item
        COLORREF first, second;
    };
    const std::vector<Case> cases = {
        {"1", "1", false, {100, 0}, {100, 20}, kCol1, kCol2}, // vertical, out and back
        {"1", "0", false, {0, 20}, {100, 20}, kCol1, kCol2},  // horizontal, out and back
        {"0", "1", false, {100, 0}, {100, 39}, kCol1, kCol2}, // one vertical gradient
        {"0", "0", false, {0, 20}, {199, 20}, kCol1, kCol2},  // one horizontal gradient
        {"7", "1", false, {100, 0}, {100, 20}, kCol1, kCol2}, // any other mode: out and back
        {"1", "1", true, {100, 0}, {100, 20}, kSel1, kSel2},  // the highlight
        {"1", "0", true, {0, 20}, {100, 20}, kSel1, kSel2},
    };
    for (const Case& c : cases) {
        p->SetStringBySlot(2004, c.mode);
        p->SetStringBySlot(2005, c.vert);
        GMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(0, 1, "");
        GMenu::MakeOwnerDraw(&menu);
        if (c.highlighted) {
            MENUITEMINFO hi;
            hi.fMask = MIIM_STATE;
            hi.fState = MFS_HILITE;
            menu.SetMenuItemInfo(0, hi, true);
        }
        const QImage img = Draw(menu.m_hMenu, 0, QSize(200, 40));
        const std::string what = std::string(c.mode) + "/" + c.vert + (c.highlighted ? " hi" : "");
        EXPECT_TRUE(Near(PixelAt(img, c.edge.x(), c.edge.y()), c.first)) << what;
        EXPECT_TRUE(Near(PixelAt(img, c.middle.x(), c.middle.y()), c.second)) << what;
    }
    p->SetStringBySlot(2004, "1");
    p->SetStringBySlot(2005, "1");
    // The hot state of a bar item highlights as well.
    {
        GMenu bar;
        ASSERT_NO_FATAL_FAILURE(MakeFileViewBar(bar, "File", "View"));
        const QImage hot = Draw(bar.m_hMenu, 0, QSize(60, 20), ODS_HOTLIGHT);
        EXPECT_TRUE(Near(PixelAt(hot, 30, 0), kSel1));
    }
    // Separator: two rows narrowed by 4 pixels each side, the rest left alone.
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_SEPARATOR, 0, "");
    GMenu::MakeOwnerDraw(&menu);
    const QImage sep = Draw(menu.m_hMenu, 0, QSize(100, 2));
    EXPECT_EQ(PixelAt(sep, 4, 0) & 0xFFFFFF, kSep1);
    EXPECT_EQ(PixelAt(sep, 95, 0) & 0xFFFFFF, kSep1);
    EXPECT_EQ(PixelAt(sep, 50, 1) & 0xFFFFFF, kSep2);
    EXPECT_EQ(PixelAt(sep, 3, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(sep, 96, 1) & 0xFFFFFF, 0u);
    SetCurrentPalette(FindPalette("Theme 1"));
}

// The glyphs and the disabled look, each in its place of a 200 x 24 popup item.
TEST_F(GMenuTest, CheckArrowAndDisabledTextInTheirPlaces) {
    struct Case {
        const char* what;
        std::uint32_t flags;
        bool rtl;
        QRect where;     // where `colour` shows
        COLORREF colour; // and, for the disabled case, where the pen colour does not
        QRect nowhere;
    };
    const COLORREF dark = EmbossTint(kPen, false);
    const std::vector<Case> cases = {
        {"checked", MF_CHECKED, false, QRect(5, 0, 20, 24), kMenuTextColor, QRect()},
        {"checked, right to left", MF_CHECKED, true, QRect(175, 0, 20, 24), kMenuTextColor,
         QRect()},
        {"submenu arrow", MF_POPUP, false, QRect(170, 2, 30, 20), kMenuTextColor, QRect()},
        {"submenu arrow, right to left", MF_POPUP, true, QRect(0, 2, 30, 20), kMenuTextColor,
         QRect()},
        {"grayed", MF_GRAYED, false, QRect(30, 0, 170, 24), dark, QRect(0, 0, 200, 24)},
        {"disabled", MF_DISABLED, false, QRect(30, 0, 170, 24), dark, QRect(0, 0, 200, 24)},
    };
    for (const Case& c : cases) {
        GMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        if (c.flags & MF_POPUP) {
            const HMENU sub = CreatePopupMenu();
            AppendMenu(sub, 0, 7, "Inner");
            menu.AppendMenu(MF_POPUP, sub, "More");
        } else {
            menu.AppendMenu(c.flags, 1, "Alerts");
        }
        GMenu::MakeOwnerDraw(&menu);
        const QImage img = Draw(menu.m_hMenu, 0, QSize(200, 24), 0, c.rtl);
        EXPECT_GT(CountColor(img, c.where, c.colour), 3) << c.what;
        if (!c.nowhere.isNull()) {
            EXPECT_EQ(CountColor(img, c.nowhere, kPen), 0) << c.what;
        }
        // Nothing of the glyph outside its box: the other end of the item holds none.
        if (c.colour == kMenuTextColor) {
            const QRect other =
                c.where.left() < 100 ? QRect(100, 0, 100, 24) : QRect(0, 0, 100, 24);
            EXPECT_EQ(CountColor(img, other, kMenuTextColor), 0) << c.what;
        }
    }
}

TEST_F(GMenuTest, TheWatchPostsOnceWhenItsItemShowsHighlighted) {
    Window window;
    int posted = 0;
    window.OnMessage(4082, [&](WPARAM w, LPARAM l) -> LRESULT {
        EXPECT_EQ(w, 0u);
        EXPECT_EQ(l, 0);
        ++posted;
        return 0;
    });
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 11, "New");
    menu.AppendMenu(0, 12, "Open");
    GMenu::MakeOwnerDraw(&menu);
    WatchMenuHighlight(&window, 12);
    auto hilite = [&](int pos, bool on) {
        MENUITEMINFO info;
        info.fMask = MIIM_STATE;
        info.fState = on ? MFS_HILITE : 0;
        menu.SetMenuItemInfo(pos, info, true);
    };
    Draw(menu.m_hMenu, 1, QSize(80, 20)); // not highlighted
    hilite(0, true);
    Draw(menu.m_hMenu, 0, QSize(80, 20)); // another item highlighted
    PumpPending();
    EXPECT_EQ(posted, 0);
    hilite(1, true);
    Draw(menu.m_hMenu, 1, QSize(80, 20));
    Draw(menu.m_hMenu, 1, QSize(80, 20));
    PumpPending();
    EXPECT_EQ(posted, 1);
    // A watch on a window that is gone posts nowhere.
    {
        Window gone;
        WatchMenuHighlight(&gone, 12);
    }
    Draw(menu.m_hMenu, 1, QSize(80, 20));
    PumpPending();
    EXPECT_EQ(posted, 1);
}

TEST_F(GMenuTest, IconsLoadOnceAndAFailureIsNotTriedAgain) {
    // The program's resources give the three of them, under their English and Arabic
    // texts; a right-to-left menu shows the icon at the mirrored place, 7 pixels from the right.
    ResetMenuIcons();
    struct Case {
        const char* text;
        const char* shot;
        bool rtl;
    } const cases[] = {{"Graphs", "Graphs", false},     {"History", "History", false},
                       {"Orders", "Orders", false},     {"الرسوم", "Graphs-ar", true},
                       {"التاريخ", "History-ar", true}, {"الأوامر", "Orders-ar", true}};
    for (const Case& c : cases) {
        const std::string text = c.text;
        EXPECT_EQ(MenuIcon(text).size(), QSize(16, 16)) << c.shot;
        GMenu shown;
        ASSERT_TRUE(shown.CreatePopupMenu());
        shown.AppendMenu(0, 1, text);
        GMenu::MakeOwnerDraw(&shown);
        const QImage img = Draw(shown.m_hMenu, 0, QSize(120, 24), 0, c.rtl);
        img.save(
            QString::fromStdString(olbem::test::ShotPath(std::string("gmenu-icon-") + c.shot)));
        // The icon's box differs from the same box of an item without an icon.
        GMenu bare;
        ASSERT_TRUE(bare.CreatePopupMenu());
        bare.AppendMenu(0, 1, "Other");
        GMenu::MakeOwnerDraw(&bare);
        const QImage none = Draw(bare.m_hMenu, 0, QSize(120, 24), 0, c.rtl);
        const int x = c.rtl ? 120 - 7 - 16 : 7, edge = c.rtl ? 120 - 7 : 0;
        EXPECT_NE(img.copy(x, 4, 16, 16), none.copy(x, 4, 16, 16)) << c.shot;
        EXPECT_EQ(img.copy(edge, 0, 7, 24), none.copy(edge, 0, 7, 24)) << c.shot;
    }

    // A program set with an icon for "History" only; "Graphs" and "Orders" have none.
    const auto dir = olbem::test::TestRoot() / "menu-icons";
    std::filesystem::create_directories(dir);
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(QColor(0, 255, 0));
    ASSERT_TRUE(icon.save(QString::fromStdString((dir / "history.png").string())));
    {
        std::ofstream rsc(dir / "icons.rsc");
        rsc << "DATA ICON 149 \"history.png\"\n";
    }
    std::string error;
    auto module = ResourceModule::LoadFile(dir / "icons.rsc", ResolveResourceSymbol, &error);
    ASSERT_TRUE(module) << error;
    const auto savedProgram = Resources::ProgramModule();
    const auto savedCurrent = Resources::SetCurrent(nullptr);
    Resources::SetProgramModule(module);
    const qebtest::AtScopeEnd restoreModules([&] {
        Resources::SetProgramModule(savedProgram);
        Resources::SetCurrent(savedCurrent);
        ResetMenuIcons();
    });
    ResetMenuIcons();

    EXPECT_TRUE(MenuIcon("Other").isNull());
    EXPECT_TRUE(MenuIconKnown("Graphs"));
    EXPECT_TRUE(MenuIcon("Graphs").isNull());
    EXPECT_FALSE(MenuIconKnown("Graphs")) << "dropped after the failure";
    EXPECT_FALSE(MenuIcon("History").isNull());
    std::filesystem::remove(dir / "history.png");
    EXPECT_FALSE(MenuIcon("History").isNull()) << "kept from the first load";

    // Drawn 16 x 16 at x = left + 7, centred; the text starts 30 pixels in.
    GMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(0, 1, "History");
    GMenu::MakeOwnerDraw(&menu);
    const QImage img = Draw(menu.m_hMenu, 0, QSize(120, 24));
    EXPECT_EQ(PixelAt(img, 7, 4) & 0xFFFFFF, 0x00FF00u); // the icon's green
    EXPECT_EQ(PixelAt(img, 22, 19) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(PixelAt(img, 6, 12) & 0xFFFFFF, 0x00FF00u);
    EXPECT_NE(PixelAt(img, 23, 12) & 0xFFFFFF, 0x00FF00u);
    EXPECT_EQ(CountColor(img, QRect(0, 0, 30, 24), kPen), 0) << "no text left of 30";
}

// Opens the menu through TrackGMenuPopup and hands the open popup to `act`, which ends it.
int TrackWhile(CMenu* menu, std::uint32_t flags, Window* owner,
               const std::function<void(OwnerDrawMenu*)>& act) {
    QTimer::singleShot(0, [act] {
        auto* popup = dynamic_cast<OwnerDrawMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        act(popup);
    });
    return TrackGMenuPopup(menu, flags, 60, 40, owner);
}

void Press(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

TEST_F(GMenuTest, TrackGMenuPopupShowsTheBarsMenuOwnerDrawnAndDestroysIt) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        std::string error;
        ASSERT_TRUE(SwitchResourceLanguage(language, &error)) << error;
        Window owner;
        owner.setLayoutDirection(Resources::CurrentLayoutDirection());
        CMenu bars;
        ASSERT_TRUE(bars.LoadMenu(res::IDR_TTOOLBAR));
        CMenu popupMenu;
        ASSERT_TRUE(popupMenu.Attach(bars.GetSubMenu(0)));
        const HMENU h = popupMenu.m_hMenu;
        ASSERT_EQ(GetMenuItemCount(h), 6);
        const std::string tag = qebtest::LanguageTag(language);
        const int chosen = TrackWhile(
            &popupMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON, &owner, [&](OwnerDrawMenu* popup) {
                EXPECT_EQ(GetMenuState(h, 0, MF_BYPOSITION) & MF_OWNERDRAW, MF_OWNERDRAW);
                ASSERT_EQ(popup->actions().size(), 6);
                popup->setActiveAction(popup->actions()[1]);
                PumpPending();
                EXPECT_TRUE(GrabToPng(popup, olbem::test::ShotPath("gmenu-bars-" + tag)));
                const QImage img = GrabWindow(popup);
                const QRect first = popup->actionGeometry(popup->actions()[0]);
                const QRect hot = popup->actionGeometry(popup->actions()[1]);
                const QRect sep = popup->actionGeometry(popup->actions()[4]);
                EXPECT_EQ(sep.height(), 2);
                EXPECT_EQ(first.height(), std::max(TextHeight() + 8, 20));
                // Probed in the leading 30 pixels, which hold no text (nor icon for these items).
                const int clear = IsArabic(language) ? first.right() - 15 : first.left() + 15;
                EXPECT_TRUE(Near(PixelAt(img, clear, first.top()), kCol1)) << tag;
                EXPECT_TRUE(Near(PixelAt(img, clear, first.top() + first.height() / 2), kCol2))
                    << tag;
                EXPECT_TRUE(Near(PixelAt(img, clear, hot.top()), kSel1)) << tag;
                EXPECT_TRUE(Near(PixelAt(img, clear, hot.top() + hot.height() / 2), kSel2)) << tag;
                EXPECT_EQ(PixelAt(img, sep.center().x(), sep.top()) & 0xFFFFFF, kSep1) << tag;
                EXPECT_EQ(PixelAt(img, sep.center().x(), sep.top() + 1) & 0xFFFFFF, kSep2) << tag;
                // Text in the pen colour, on the leading side.
                const QRect lead =
                    IsArabic(language)
                        ? QRect(first.center().x(), first.top(), first.width() / 2, first.height())
                        : QRect(first.left(), first.top(), first.width() / 2, first.height());
                EXPECT_GT(CountColor(img, lead, kPen), 10) << tag;
                popup->setActiveAction(popup->actions()[5]);
                Press(popup, Qt::Key_Return);
            });
        EXPECT_EQ(chosen, res::ID_SHOW_HIDDEN_BARS) << tag;
        EXPECT_FALSE(IsMenu(h)) << "the temporary GMenu destroyed the menu";
        EXPECT_EQ(popupMenu.m_hMenu, 0u) << "detached from the caller's object";
        EXPECT_EQ(GMenu::Current(), nullptr);
        EXPECT_EQ(TrackGMenuPopup(&popupMenu, 0, 0, 0, &owner), 0) << "nothing left to show";
    }
    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::English, &error)) << error;
}

// One popup as a user sees it, in both directions: a checked item, an item with a submenu
// and one with a shortcut. Right to left the whole item is mirrored: the check mark and the
// text at the right, the arrow (pointing left) and the shortcut at the left.
TEST_F(GMenuTest, APopupIsMirroredWholeRightToLeft) {
    struct Texts {
        platform::Language language;
        std::string checked, submenu, open;
    };
    const Texts languages[] = {
        {platform::Language::English, "Alerts", "More", "Open..."},
        {platform::Language::Arabic, "\xD8\xAA\xD9\x86\xD8\xA8\xD9\x8A\xD9\x87\xD8\xA7\xD8\xAA",
         "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB2\xD9\x8A\xD8\xAF", "\xD9\x81\xD8\xAA\xD8\xAD..."},
    };
    const std::string keys = "Ctrl+O";
    for (const Texts& lang : languages) {
        const std::string tag = qebtest::LanguageTag(lang.language);
        std::string error;
        ASSERT_TRUE(SwitchResourceLanguage(lang.language, &error)) << error;
        Window owner;
        owner.setLayoutDirection(Resources::CurrentLayoutDirection());
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        menu.AppendMenu(MF_CHECKED, 1, lang.checked);
        const HMENU sub = CreatePopupMenu();
        AppendMenu(sub, 0, 7, "Inner");
        menu.AppendMenu(MF_POPUP, sub, lang.submenu);
        menu.AppendMenu(0, 2, lang.open + "\t" + keys);
        TrackWhile(&menu, TPM_RETURNCMD, &owner, [&](OwnerDrawMenu* popup) {
            PumpPending();
            EXPECT_TRUE(GrabToPng(popup, olbem::test::ShotPath("gmenu-mirrored-" + tag)));
            const QImage img = GrabWindow(popup);
            ASSERT_EQ(popup->actions().size(), 3);
            // A box `from` .. `to` pixels in from the item's leading edge.
            auto lead = [&](const QRect& g, int from, int to) {
                return IsArabic(lang.language)
                           ? QRect(g.right() + 1 - to, g.top(), to - from, g.height())
                           : QRect(g.left() + from, g.top(), to - from, g.height());
            };
            auto ink = [&](const QRect& box, COLORREF c) { return CountColor(img, box, c); };
            const QRect checked = popup->actionGeometry(popup->actions()[0]);
            const QRect more = popup->actionGeometry(popup->actions()[1]);
            const QRect open = popup->actionGeometry(popup->actions()[2]);
            const int width = checked.width();
            // The check mark in the leading box, the text right after it and nowhere else.
            EXPECT_GT(ink(lead(checked, 5, 25), kMenuTextColor), 3) << tag;
            EXPECT_EQ(ink(lead(checked, 25, width), kMenuTextColor), 0) << tag;
            const int checkedText = TextWidth(lang.checked);
            EXPECT_GT(ink(lead(checked, 30, 30 + checkedText), kPen), 10) << tag;
            EXPECT_EQ(ink(lead(checked, 0, 30), kPen), 0) << tag;
            EXPECT_EQ(ink(lead(checked, 30 + checkedText + 3, width), kPen), 0) << tag;
            // The arrow alone in the trailing 30 pixels, its broad side leading, its point
            // trailing; the text after the leading 30.
            const QRect arrowBox = lead(more, width - 30, width);
            EXPECT_GT(ink(arrowBox, kMenuTextColor), 3) << tag;
            EXPECT_EQ(ink(arrowBox, kPen), 0) << tag;
            EXPECT_EQ(ink(lead(more, 0, width - 30), kMenuTextColor), 0) << tag;
            EXPECT_GT(ink(lead(more, 30, 30 + TextWidth(lang.submenu)), kPen), 10) << tag;
            EXPECT_EQ(ink(lead(more, 0, 30), kPen), 0) << tag;
            int broad = 0, point = 0; // ink of the glyph's leading and trailing halves
            for (int step = 0; step < 15; ++step) {
                broad += ink(lead(more, width - 30 + step, width - 29 + step), kMenuTextColor);
                point += ink(lead(more, width - 15 + step, width - 14 + step), kMenuTextColor);
            }
            EXPECT_GT(broad, point) << tag;
            // The shortcut ends 30 pixels before the trailing edge; the text keeps its place.
            const int keysWidth = TextWidth(keys);
            EXPECT_GT(ink(lead(open, 30, 30 + TextWidth(lang.open)), kPen), 10) << tag;
            EXPECT_GT(ink(lead(open, width - 30 - keysWidth, width - 30), kPen), 10) << tag;
            EXPECT_EQ(ink(lead(open, width - 28, width), kPen), 0) << tag;
            EXPECT_EQ(ink(lead(open, 0, 30), kPen), 0) << tag;
            // And the two stay apart: a clear run of columns between them.
            int run = -1, widest = 0; // clear columns since the last inked one (-1: none yet)
            for (int at = 30; at < width - 30; ++at) {
                if (ink(lead(open, at, at + 1), kPen) == 0) {
                    run += run >= 0;
                    continue;
                }
                widest = std::max(widest, run);
                run = 0;
            }
            EXPECT_GE(widest, 20) << tag;
            popup->close();
        });
    }
    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(platform::Language::English, &error)) << error;
}

} // namespace
