/*
 * Builds a small ribbon from test templates and checks its layout, tab selection, colours,
 * tooltips and button commands. The fixture assembles tabs, a page and panels, connects the
 * handlers, and only then runs the initial update and shows the ribbon, because the layout depends
 * on the button positions set before. Input is sent as Qt events, and the message queue is pumped
 * before results are read. The main window pointer is global, so the fixture sets it on
 * construction and clears it on destruction.
 */
#include "workstation/toolkit/Ribbon.h"
#include "platform/core/tests/Languages.h"

#include <memory>
#include <string>

#include <QImage>

#include <gtest/gtest.h>

#include "platform/core/tests/Restore.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::COLORREF;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::PixelAt;
using platform::gui::WPARAM;

namespace {

// Test templates: a tab header and a panel with two buttons and a title.
const char* kTemplates =
    "LANGUAGE english LTR\n"
    "DIALOG 9601 0 0 40 12 STYLE WS_CHILD FONT 8 \"MS Sans Serif\"\n"
    "END\n"
    "DIALOG 9611 0 0 80 40 STYLE WS_CHILD FONT 8 \"MS Sans Serif\"\n"
    "CONTROL 2001 Button BS_PUSHBUTTON 0 0 30 10 \"Buy|t=b;g=trade;x=Buy now|اشتر الآن;\"\n"
    "CONTROL 2002 Button BS_PUSHBUTTON 30 0 30 10 \"Sell|t=b;g=trade;\"\n"
    "CONTROL 1018 Static SS_LEFT 0 30 40 8 \"Orders|أوامر\"\n"
    "END\n";

// Put at the head of the chain on every use: a language switch rebuilds the chain.
void InstallTemplates() {
    // The templates are parsed once, on the first call, and the static pointer keeps the module
    // for later fixtures.
    static std::shared_ptr<platform::gui::ResourceModule> module = [] {
        std::string error;
        auto m = platform::gui::ResourceModule::Parse(kTemplates, nullptr, &error);
        EXPECT_TRUE(m) << error;
        return m;
    }();
    // Removing before adding moves the module to the head even when the chain still holds it from
    // an earlier fixture.
    platform::gui::Resources::RemoveModule(module);
    platform::gui::Resources::AddModule(module);
}

// One ribbon: two tab headers, a page and two panels, built as a creator would.
struct RibbonFixture {
    // Members are constructed in the order they are declared, so this one comes first: the theme
    // and templates are then in place before the window and the ribbon are built.
    struct SetUp {
        SetUp() {
            test::SetUpThemedWindows();
            InstallTemplates();
        }
    } setUp;
    platform::gui::Window main;
    Ribb ribbon;
    Category* page;
    // The tabs and panels are Qt children of the ribbon and the page, which delete them, so the
    // fixture has no deletes of its own.
    RForm* tabs[2];
    RForm* panels[2];
    int selections = 0;
    std::vector<WPARAM> commands;

    // The default of 1002 is one past the panel ids 1000 and 1001 given below, as if the page had
    // handed them out itself.
    explicit RibbonFixture(int nextPanelId = 1002) {
        platform::gui::SetMainWnd(&main);
        main.AddCommand(2001, [] {});
        main.AddCommand(2002, [] {});
        ribbon.resize(400, 120);
        for (int i = 0; i < 2; ++i) {
            tabs[i] = new RForm(9601, &ribbon);
            tabs[i]->Create();
            tabs[i]->SetTabCaption(i == 0 ? "Trade|تداول" : "View|عرض", i);
            tabs[i]->setGeometry(4 + i * 70, 0, 66, 22);
            ribbon.m_tabs[std::size_t(i)] = tabs[i];
        }
        page = new Category(&ribbon);
        page->m_nextPanelId = nextPanelId;
        page->setGeometry(2, 24, 300, 80);
        ribbon.m_pages[0] = page;
        for (int i = 0; i < 2; ++i) {
            panels[i] = new RForm(9611, page);
            panels[i]->Create();
            panels[i]->SetDlgCtrlID(1000 + i);
            // Both panels start at the same place with a width of 200, so the positions and widths
            // seen in the tests can only come from the layout.
            panels[i]->setGeometry(0, 0, 200, 70);
            // Buttons from x = 0 to x = 120 (the second ends there).
            QWidget* b1 = panels[i]->GetDlgItem(2001);
            QWidget* b2 = panels[i]->GetDlgItem(2002);
            EXPECT_TRUE(b1 && b2) << "the test templates are missing";
            if (b1 && b2) {
                b1->setGeometry(0, 4, 60, 24);
                b2->setGeometry(60, 4, 60, 24);
            }
        }
        // The message carries the tab index in its second parameter. The handler counts it and
        // then makes the selection, as the ribbon's creator would.
        ribbon.OnMessage(WmTabSelected, [this](WPARAM, LPARAM l) {
            ++selections;
            ribbon.SelectTab(int(l));
            return LRESULT(0);
        });
        main.OnMessage(platform::gui::WM_COMMAND, [this](WPARAM w, LPARAM) {
            commands.push_back(w);
            return LRESULT(0);
        });
        // The initial update comes after the buttons have their geometry and the handlers are
        // connected, because panel widths follow from the right edge of the last button.
        ribbon.OnInitialUpdate();
        ribbon.show();
        platform::gui::PumpPending();
    }
    // The window is a member and dies with the fixture, so the global pointer must not outlive it.
    ~RibbonFixture() { platform::gui::SetMainWnd(nullptr); }
};

TEST(RibbonLayout, PanelsSizeToTheirButtonsAndLineUpInIdOrder) {
    RibbonFixture f;
    // The second button ends at x = 120, and 6 pixels beyond it make 126.
    EXPECT_EQ(f.panels[0]->width(), 126);
    EXPECT_EQ(f.panels[1]->x(), f.page->m_gap + 126);
    // With a gap of g the second panel starts at g + 126, so the page comes to 2g + 252: two
    // panels and two gaps.
    EXPECT_EQ(f.page->width(), f.page->m_gap + f.panels[1]->x() + 126);
    EXPECT_EQ(f.panels[0]->Buttons().size(), 2u);
    EXPECT_EQ(f.panels[0]->GroupTitle(), "Orders|أوامر");
    // A page whose next panel id was left at 1000 places its panels, never resizes itself.
    RibbonFixture g(1000);
    EXPECT_EQ(g.panels[1]->x(), g.page->m_gap + 126);
    EXPECT_EQ(g.page->width(), 300);
}

TEST(RibbonTabs, OnlyAClickOnAnotherTabSelects) {
    RibbonFixture f;
    EXPECT_EQ(f.ribbon.CurrentTab(), 0);
    EXPECT_TRUE(f.tabs[0]->IsSelected());
    // Setting up may already have counted a selection, so the count restarts here and covers only
    // the clicks.
    f.selections = 0;
    // Only a press is sent, without a release, so a tab must react to the press itself. Pumping
    // afterwards delivers whatever the press has queued.
    auto click = [](QWidget* w) {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(5, 5),
                      QPointF(w->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
        platform::gui::PumpPending();
    };
    click(f.tabs[0]);
    EXPECT_EQ(f.selections, 0);
    click(f.tabs[1]);
    EXPECT_EQ(f.selections, 1);
    EXPECT_EQ(f.ribbon.CurrentTab(), 1);
    EXPECT_FALSE(f.tabs[0]->IsSelected());
    EXPECT_TRUE(f.tabs[1]->IsSelected());
    // The fixture fills only page 0, so choosing tab 1 hides that page and has no other to show.
    EXPECT_FALSE(f.page->isVisible()); // page 0 hidden
}

class RibbonLook : public ::testing::TestWithParam<platform::Language> {};

TEST_P(RibbonLook, TabsAndPanelsAsDrawn) {
    // The guard also runs when an ASSERT leaves the test early. The ribbon lives in the inner
    // block, so it is gone before the language changes back.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    std::string error;
    ASSERT_TRUE(SwitchResourceLanguage(GetParam(), &error)) << error;
    {
        // Built after the switch, because the constructor puts the test templates at the head of
        // the chain that the switch has rebuilt.
        RibbonFixture f;
        const QImage img = platform::gui::GrabWindow(&f.ribbon);
        platform::gui::GrabToPng(&f.ribbon,
                                 test::ShotPath(IsArabic(GetParam()) ? "Ribbon_ar" : "Ribbon_en"));
        // The tabs are direct children of the ribbon, so their geometry can be used as image
        // coordinates. The colours are COLORREF values with blue in the high byte: 0xFF0000 is
        // blue, not red.
        const QRect t0 = f.tabs[0]->geometry(), t1 = f.tabs[1]->geometry();
        // The selected tab's outline is blue across its top; the other's bottom row is blue.
        EXPECT_EQ(PixelAt(img, t0.center().x(), t0.top()), 0xFF0000u);
        EXPECT_EQ(PixelAt(img, t1.center().x(), t1.top()), 0x646464u);
        EXPECT_EQ(PixelAt(img, t1.left() + 1, t1.bottom()), 0xFF0000u);
        EXPECT_NE(PixelAt(img, t0.left() + 1, t0.bottom()), 0xFF0000u);
        // The panel's title strip: the bottom 14 pixels in the title colour.
        const QRect p = f.panels[0]->geometry().translated(f.page->pos());
        // A panel's geometry is relative to its page, hence the shift by the page's position. The
        // sampled row is the third from the bottom, well inside the 14-pixel strip.
        EXPECT_EQ(PixelAt(img, p.left() + 8, p.bottom() - 2), 0xFF0000u);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonLook, ::testing::ValuesIn(qebtest::kBothLanguages),
                         [](const auto& info) {
                             return IsArabic(info.param) ? "Arabic" : "English";
                         });

TEST(RibbonButtons, RefreshAndValuesReachTheFormButtons) {
    RibbonFixture f;
    bool checked = false;
    f.main.AddUpdate(2001, [&](platform::gui::CmdUI& ui) { ui.SetCheck(checked ? 1 : 0); });
    // The box is still unchecked, so nothing changes and the result is 0. Later the result is 1
    // although both panels hold a button 2001, so it should not be read as the number of such
    // buttons.
    EXPECT_EQ(f.ribbon.RefreshButtons(), 0);
    checked = true;
    EXPECT_EQ(f.ribbon.RefreshButtons(), 1);
    EXPECT_TRUE(f.panels[0]->Buttons()[0]->IsChecked());
    EXPECT_EQ(f.ribbon.SetButtonState(2002, "Short"), 1);
    // Looking at the second panel shows that the new text gets past the first one.
    EXPECT_EQ(f.panels[1]->GetDlgItem(2002)->property("text").toString(), "Short");
    EXPECT_EQ(f.ribbon.SetButtonState(2999, "x"), 0);
    // Tips by language; a button without one has none.
    EXPECT_EQ(f.panels[0]->TooltipFor(f.panels[0]->GetDlgItem(2001)), "Buy now");
    // The template text of button 2002 has no x= field, which is where the tip of 2001 comes from.
    // The tab tried next is not a button of this panel at all.
    EXPECT_EQ(f.panels[0]->TooltipFor(f.panels[0]->GetDlgItem(2002)), std::nullopt);
    EXPECT_EQ(f.panels[0]->TooltipFor(f.tabs[0]), std::nullopt);
    // A click on a panel's button posts its command to the main window.
    QWidget* buy = f.panels[0]->GetDlgItem(2001);
    // The release alone triggers the command, with no press before it.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5),
                   QPointF(buy->mapToGlobal(QPoint(5, 5))), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QCoreApplication::sendEvent(buy, &up);
    // The command is posted, not sent, so it reaches the handler only once the queue has run.
    platform::gui::PumpPending();
    EXPECT_EQ(f.commands, std::vector<WPARAM>{2001});
}

} // namespace
