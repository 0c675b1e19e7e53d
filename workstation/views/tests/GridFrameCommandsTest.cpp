// The grid view's header menu, its Fixed frame, the Condition state and the alarm sound file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/core/EventLoop.h"
#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/WindowStyle.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/GridFixture.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
// Declared ahead of the unnamed namespace on purpose: inside it, the same line would name a
// separate function with internal linkage, and the calls would not reach the shared one. The
// signature has to match the definition exactly.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::Language;

using platform::gui::COLORREF;

// A table with three columns and one row, registered under the given name so that a view whose
// definition names it can open its query. The tests declare it before the view, so the table is
// destroyed after the view that reads it.
struct Market {
    explicit Market(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}});
        t.Register();
        test::WriteRow(t, {"S1", "1000", "Bank S1"});
    }
    kelmora::MemTable t;
};

// Makes a manual event loop current for one scope. The destructor sets the current loop to null
// and does not put back an earlier one, so two of these must not be nested. Declare it before the
// view, so that the loop is still current while the view is destroyed.
struct Loop {
    Loop() {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
    }
    ~Loop() { platform::EventLoop::SetCurrent(nullptr); }
    platform::ManualLoop loop;
};

// Builds the header menu for one column without showing it and reads the marks back by command id.
// Every case gets its own table, loop and view, so a freeze or a sort setting cannot leak into the
// next case.
TEST(GridHeaderMenu, MarksFollowTheColumnAndTheView) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    using namespace platform::gui;
    struct Case {
        const char* name;
        int flags;
        bool freezeFirst; // freeze columns 0 and 1 first
        bool noOrder;
        const char* field2; // column 2's field
        int column;
        bool frozen, insert, remove, noSort; // checked / enabled
    };
    // The two flag cases gray both Insert and Delete, while the company key grays Delete alone.
    // Freezing leaves those two enabled and changes just the check mark on Freeze.
    const Case cases[] = {
        {"plain", 0, false, false, "Name", 2, false, true, true, true},
        {"frozen column", 0, true, false, "Name", 1, true, true, true, true},
        {"right of the frozen", 0, true, false, "Name", 2, false, true, true, true},
        {"serial column", 0x04, false, false, "Name", 2, false, false, false, true},
        {"price column", 0x08, false, false, "Name", 2, false, false, false, true},
        {"company key", 0, false, false, "CuCode1", 2, false, true, false, true},
        {"no order", 0, false, true, "Name", 2, false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer difference is the index of the case, giving table names from HeaderMenu0 to
        // HeaderMenu6.
        Market market("HeaderMenu" + std::to_string(&c - cases));
        Loop loop;
        GridView view;
        view.resize(300, 120);
        view.show();
        ASSERT_TRUE(view.LoadDefinition(GridViewTestBytes(market.t.name, c.flags)));
        ASSERT_TRUE(view.OpenQuery());
        // Freeze acts on the current column and takes in those before it. With column 1 current,
        // columns 0 and 1 are frozen, so the menu for column 1 is checked and the one for column 2
        // is not.
        if (c.freezeFirst) {
            view.SetCurrentColumn(1);
            ASSERT_TRUE(view.ExecuteCommand(res::ID_COLUMNS_FREEZE));
        }
        if (c.noOrder) {
            ASSERT_TRUE(view.ExecuteCommand(res::ID_COLUMNS_NOSORT));
        }
        // The field is changed after the query has opened, because CuCode1 is not a column of the
        // table. It must also come before Build, which sets the marks from the definition as it
        // stands then.
        view.Core().Definition().columns[2]->m_field = c.field2;
        CMenu menu;
        ASSERT_TRUE(view.HeaderMenu().Build(c.column, menu));
        auto state = [&](std::uint32_t id) { return menu.GetMenuState(id, MF_BYCOMMAND); };
        // Checked is a set bit, but enabled is the absence of MF_GRAYED, hence the opposite
        // comparisons here and below.
        EXPECT_EQ((state(res::ID_COLUMNS_FREEZE) & MF_CHECKED) != 0, c.frozen);
        EXPECT_EQ((state(res::ID_COLUMNS_INSERT) & MF_GRAYED) == 0, c.insert);
        EXPECT_EQ((state(res::ID_COLUMNS_DELETE) & MF_GRAYED) == 0, c.remove);
        EXPECT_EQ((state(res::ID_COLUMNS_NOSORT) & MF_GRAYED) == 0, c.noSort);
        // GetMenuState answers 0xFFFFFFFF for an id the menu lacks. That value has all bits set,
        // so a missing item would otherwise read as both checked and grayed.
        EXPECT_NE(state(res::ID_COLUMNS_FIND), 0xFFFFFFFFu); // the column commands are there
    }
}

// The Type and Alignment items are picked from the menu itself, so items whose numbers the
// view does not handle would show as dead here.
TEST(GridHeaderMenu, TypeAndAlignmentItemsActOnTheColumnAndMarkIt) {
    platform::gui::EnsureApplication();
    ASSERT_TRUE(InstallProgramResources());
    using namespace platform::gui;
    Market market("HeaderMenuTypes");
    Loop loop;
    GridView view;
    view.resize(300, 120);
    view.show();
    ASSERT_TRUE(view.LoadDefinition(GridViewTestBytes(market.t.name, 0)));
    ASSERT_TRUE(view.OpenQuery());
    // The popup holding an item (Left for Alignment, Text for Type).
    auto submenu = [](CMenu& menu, std::uint32_t member) -> HMENU {
        // Looks one level down: GetSubMenu gives null for a plain item, which is skipped, and the
        // first popup containing the id wins.
        for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos)
            if (HMENU sub = menu.GetSubMenu(pos))
                for (int i = 0; i < GetMenuItemCount(sub); ++i)
                    if (GetMenuItemID(sub, i) == member)
                        return sub;
        return HMENU(0);
    };
    // Gives the position of the single checked item, or -1 when none is checked. Checks at 0 and 2
    // give 99, which equals no position in the cases, so a stale mark left beside the new one
    // fails the test.
    auto checkedAt = [](HMENU sub, int count) {
        int at = -1;
        for (int pos = 0; pos < count; ++pos)
            if (GetMenuState(sub, static_cast<std::uint32_t>(pos), MF_BYPOSITION) & MF_CHECKED)
                at = at < 0 ? pos : 99; // more than one checked
        return at;
    };
    struct Case {
        std::uint32_t menu; // an item of the popup
        int position;
        int type, alignment; // the column's after the item ran (-1: not looked at)
    };
    // The cases share one view, so each starts from the column the previous one left. The order
    // moves the mark every time, 1, 3, 0, 2 for the type and 3, 0, 2 for the alignment, so a
    // command that did nothing would be noticed.
    const Case cases[] = {
        {res::ID_COLUMNS_TYPE_TEXT, 1, ColumnDef::Long, -1},
        {res::ID_COLUMNS_TYPE_TEXT, 3, ColumnDef::Date, -1},
        {res::ID_COLUMNS_TYPE_TEXT, 0, ColumnDef::Text, -1},
        {res::ID_COLUMNS_TYPE_TEXT, 2, ColumnDef::Double, -1},
        {res::ID_COLUMNS_ALIGNMENT_LEFT, 3, -1, 3},
        {res::ID_COLUMNS_ALIGNMENT_LEFT, 0, -1, 0},
        {res::ID_COLUMNS_ALIGNMENT_LEFT, 2, -1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + " " + std::to_string(c.position));
        CMenu menu;
        ASSERT_TRUE(view.HeaderMenu().Build(1, menu));
        HMENU sub = submenu(menu, c.menu);
        ASSERT_NE(sub, HMENU(0));
        // The id is read from the menu by position, not taken from the resource names, so this
        // runs what a user would pick there.
        const std::uint32_t id = GetMenuItemID(sub, c.position);
        // Build was told its column, but ExecuteCommand is given just an id and works on the
        // current column, so that has to be set first.
        view.SetCurrentColumn(1);
        ASSERT_TRUE(view.ExecuteCommand(id));
        const ColumnDef& def = *view.Core().Definition().columns[1];
        if (c.type >= 0) {
            EXPECT_EQ(def.m_type, c.type);
        }
        if (c.alignment >= 0) {
            EXPECT_EQ(def.m_alignment, c.alignment);
        }
        // Marks are set while a menu is built, so a second menu is needed to see the new state. It
        // stays in scope while its popup handle is read.
        CMenu after;
        ASSERT_TRUE(view.HeaderMenu().Build(1, after));
        EXPECT_EQ(checkedAt(submenu(after, c.menu), 4), c.position);
    }
}

using MainWindow = test::CommandRecorder;

TEST(GridHeaderMenu, ShownOnAColumnItRunsItsCommandOnThatColumn) {
    // These guards also run when an ASSERT leaves the test early, so later tests find English and
    // left to right again.
    const qebtest::AtScopeEnd undoLanguage(
        [] { SwitchResourceLanguage(platform::Language::English); });
    const qebtest::AtScopeEnd undoDirection(
        [] { QApplication::setLayoutDirection(Qt::LeftToRight); });
    using platform::gui::GrabToPng;
    using platform::gui::PumpPending;
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        test::SetUpThemedWindows();
        ASSERT_TRUE(SwitchResourceLanguage(language));
        Market market("HeaderMenuShown" + std::to_string(platform::StoredLanguage(language)));
        Loop loop;
        MainWindow main;
        ToolkitServices* old = GetToolkitServices();
        SetToolkitServices(&main);
        // Declared after the recorder, so the old services are put back before the recorder is
        // destroyed.
        const qebtest::AtScopeEnd undoSetToolkitServices([&] { SetToolkitServices(old); });
        // The Arabic program runs right to left.
        QApplication::setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
        GridView view;
        view.SetLanguage(language);
        view.resize(300, 120);
        view.show();
        ASSERT_TRUE(view.LoadDefinition(GridViewTestBytes(market.t.name, 0)));
        ASSERT_TRUE(view.OpenQuery());
        std::vector<std::string> texts;
        // Queued before the menu is shown, so that it fires once events are processed with the
        // popup open. An ASSERT in here leaves just this lambda; texts then stays empty and the
        // size check after the call stops the test.
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(popup, nullptr);
            PumpPending();
            EXPECT_TRUE(GrabToPng(popup, std::string(QEB_SHOTS_DIR) + "/grid-header-menu-" +
                                             qebtest::LanguageTag(language) + ".png"));
            for (QAction* a : popup->actions())
                texts.push_back(a->isSeparator() ? "-" : a->menu() ? "popup" : "item");
            // Freeze is the tenth entry: five column items, a separator, three sort items.
            if (popup->actions().size() < 10 || popup->actions()[9]->isSeparator()) {
                // Closes the popup first so that it does not stay open waiting for a choice after
                // the failure.
                popup->close();
                FAIL() << "no Freeze item";
            }
            // Five column items, one separator and three sort items take indexes 0 to 8, so Freeze
            // is at index 9.
            QAction* freeze = popup->actions()[9];
            popup->setActiveAction(freeze);
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            // A Return key on the active action sends the choice through the popup itself, so the
            // whole way from menu to command is exercised.
            QCoreApplication::sendEvent(popup, &enter);
        });
        view.ShowHeaderMenu(1, QPoint(40, 40));
        PumpPending();
        // Needed before the index below: the size is unsigned, and with one entry, size minus 2
        // would wrap to a huge number.
        ASSERT_GE(texts.size(), 2u);
        // Alignment and Type close the menu in either language.
        EXPECT_EQ(texts[texts.size() - 2], "popup");
        EXPECT_EQ(texts.back(), "popup");
        EXPECT_EQ(view.HeaderMenu().Column(), 1);
        EXPECT_EQ(view.CurrentColumn(), 1);
        // The column came from ShowHeaderMenu, as the test never sets a current column itself.
        // Freezing at column 1 counts columns 0 and 1, hence 2.
        EXPECT_EQ(view.FrozenColumnCount(), 2); // the chosen Freeze ran on column 1
        // Comparing the whole vector also fails on a repeated or additional WM_COMMAND, not just
        // on a wrong one.
        EXPECT_EQ(main.commands, std::vector<std::uint32_t>{1580});
        SwitchResourceLanguage(platform::Language::English);
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }
}

TEST(GridViewState, ConditionIsGrayedForOrdersPriceColumnAndUnconnectedViews) {
    struct Case {
        const char* table;
        int flags;
        bool open; // the view's query opened on its table
        bool enabled;
    };
    // The two spellings of Orders show that the name is compared without regard to case. The
    // unopened case has an ordinary table and no flags, so the closed query alone accounts for its
    // gray state.
    const Case cases[] = {
        {"ConditionQuotes", 0, true, true},
        {"ConditionUnopened", 0, false, false},
        {"Orders", 0, true, false},
        {"oRDERS", 0, true, false},
        {"ConditionPriced", 0x08, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        Market market(c.table);
        Loop loop;
        GridView view;
        ASSERT_TRUE(view.LoadDefinition(GridViewTestBytes(c.table, c.flags)));
        if (c.open) {
            ASSERT_TRUE(view.OpenQuery());
        }
        EXPECT_EQ(view.QueryState(res::ID_DATABASE_CONDITION).m_enabled, c.enabled);
    }
}

TEST(GridViewState, TheAlarmSoundFileStaysUnderTheDataRoot) {
    Market market("AlarmSoundTable");
    Loop loop;
    GridView view;
    platform::gui::Document doc;
    view.SetDocument(&doc);
    ASSERT_TRUE(view.LoadDefinition(GridViewTestBytes(market.t.name, 0)));
    const auto inside = platform::PathMap::Root() / "sounds" / "bell.wav";
    const auto outside = std::filesystem::temp_directory_path() / "grid-alarm-outside.wav";
    std::filesystem::create_directories(inside.parent_path());
    for (const auto& p : {inside, outside})
        std::ofstream(p) << "RIFF";
    // Empty stands for a cancelled dialog. The chooser below captures this by reference, so
    // assigning to it changes the next answer without installing a new chooser.
    std::optional<std::string> answer;
    std::string filter;
    // The setter hands back the previous chooser, which is put back at the end because the lambda
    // refers to locals of this test.
    auto oldChooser = platform::gui::SetFileChooser(
        [&](const platform::gui::FileDialogRequest& r) -> std::optional<std::string> {
            filter = r.filter;
            return answer;
        });
    std::vector<std::string> reports;
    auto oldReporter = SetGridDialogReporter(
        [&](const std::string& text, const std::string&) { reports.push_back(text); });

    // Cancelled: nothing changes.
    ASSERT_TRUE(view.ExecuteCommand(res::ID_COND_ALARMSOUND));
    // The filter is filled in by the chooser, so this also proves that the dialog was asked for. A
    // cancelled command still returns true, as it was handled.
    EXPECT_EQ(filter, "Sound Files (*.wav)|*.wav||");
    EXPECT_FALSE(doc.IsModified());
    // Outside the data root: refused with a message.
    answer = outside.string();
    ASSERT_TRUE(view.ExecuteCommand(res::ID_COND_ALARMSOUND));
    EXPECT_EQ(view.Core().Definition().alarmSound, "");
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
    // Inside: kept as a name under the root.
    answer = inside.string();
    ASSERT_TRUE(view.ExecuteCommand(res::ID_COND_ALARMSOUND));
    // The root is cut off and the rest is stored with forward slashes: root/sounds/bell.wav
    // becomes sounds/bell.wav.
    EXPECT_EQ(view.Core().Definition().alarmSound, "sounds/bell.wav");
    EXPECT_TRUE(doc.IsModified());
    // Still the one report from the refused file, so accepting a file adds no message.
    EXPECT_EQ(reports.size(), 1u);
    // The stored name must lead back to the same file. The expected path is made canonical, since
    // the root may itself contain links or dot segments.
    EXPECT_EQ(platform::PathMap::Resolve(view.Core().Definition().alarmSound,
                                         platform::PathMap::Origin::Outside),
              std::optional<std::filesystem::path>(std::filesystem::weakly_canonical(inside)));

    platform::gui::SetFileChooser(std::move(oldChooser));
    SetGridDialogReporter(std::move(oldReporter));
    // The document was declared after the view and so is destroyed first; detaching keeps the view
    // from holding a pointer to it.
    view.SetDocument(nullptr);
    std::filesystem::remove(outside);
}

TEST(GridViewFrame, FixedTakesTheCaptionAndBorderAwayAndBack) {
    using namespace platform::gui;
    // A COLORREF keeps red in its low byte, so this is pure red, a colour easy to tell apart in
    // the grabbed image.
    constexpr COLORREF kCaption = 0x0000FF;
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        test::SetUpThemedWindows();
        Market market("FixedFrameTable" + std::to_string(platform::StoredLanguage(language)));
        Loop loop;
        // Lives outside the inner block, so it outlasts the main window and the view that refers
        // to it.
        platform::gui::Document doc;
        {
            const Qt::LayoutDirection dir = IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight;
            MDIFrameWnd main;
            main.setLayoutDirection(dir);
            main.resize(420, 300);
            auto* frame = new TMDIChildWnd;
            frame->SetColorBySlot(10, kCaption);
            frame->SetColorBySlot(11, kCaption);
            frame->setLayoutDirection(dir);
            auto* view = new GridView(frame);
            view->SetLanguage(language);
            auto* layout = new QVBoxLayout(frame);
            // Without margins the view fills the frame's client area, so no strip of the frame
            // shows around it.
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(view);
            main.AddChild(frame);
            frame->SubWindow()->setGeometry(20, 20, 320, 200);
            main.show();
            main.MDIActivate(frame);
            view->SetDocument(&doc);
            ASSERT_TRUE(view->LoadDefinition(GridViewTestBytes(market.t.name, 0)));
            ASSERT_TRUE(view->OpenQuery());
            PumpPending();
            frame->RecalcNonClient();
            PumpPending();
            // The baseline for the later checks: fixing must bring the insets to zero, and
            // unfixing must restore exactly these values. The top has to be above zero, or the
            // comparison would prove nothing.
            const QMargins framed = frame->NonClientInsets();
            ASSERT_GT(framed.top(), 0);
            // Whether the caption colour shows along the top of the frame.
            auto captionShown = [&] {
                PumpPending();
                const QImage img = GrabWindow(frame);
                for (int y = 0; y < 8 && y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x) {
                        // Red is tested in the low byte, then green and blue. Red must exceed 224
                        // and the others stay under 48, so 0x0000FF passes while a pixel further
                        // along the gradient may not.
                        const COLORREF p = PixelAt(img, x, y);
                        // The band is a gradient: its caption-colour end.
                        if ((p & 0xFF) > 0xE0 && ((p >> 8) & 0xFF) < 0x30 &&
                            ((p >> 16) & 0xFF) < 0x30)
                            return true;
                    }
                return false;
            };
            EXPECT_TRUE(captionShown());

            ASSERT_TRUE(view->ExecuteCommand(res::ID_COND_FIX));
            EXPECT_TRUE(view->IsFixed());
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(frame->NonClientInsets(), QMargins());
            // The mask is compared with zero as a whole, so a single style bit of it left behind
            // fails the check.
            EXPECT_EQ(GetWindowStyle(*frame) & 0x21440000u, 0u);
            EXPECT_FALSE(captionShown());
            EXPECT_FALSE(frame->IsIconic()); // minimised and restored
            std::filesystem::create_directories(QEB_SHOTS_DIR);
            ASSERT_TRUE(GrabToPng(&main, std::string(QEB_SHOTS_DIR) + "/grid-fixed-" +
                                             qebtest::LanguageTag(language) + ".png"));

            // The same command toggles: the first run fixed the frame, and this one must restore
            // insets and caption.
            ASSERT_TRUE(view->ExecuteCommand(res::ID_COND_FIX));
            EXPECT_FALSE(view->IsFixed());
            EXPECT_EQ(frame->NonClientInsets(), framed);
            EXPECT_TRUE(captionShown());
            ASSERT_TRUE(GrabToPng(&main, std::string(QEB_SHOTS_DIR) + "/grid-unfixed-" +
                                             qebtest::LanguageTag(language) + ".png"));
            // A wallpaper view's frame fills the document area when fixed.
            view->Core().Definition().pinned = 1;
            // The third run fixes the frame again, now with pinned set while it was unfixed. The
            // subwindow must then start at 0,0 and take its parent's full size instead of the 320
            // by 200 given earlier.
            ASSERT_TRUE(view->ExecuteCommand(res::ID_COND_FIX));
            PumpPending();
            EXPECT_EQ(frame->SubWindow()->geometry(),
                      QRect(QPoint(0, 0), frame->SubWindow()->parentWidget()->size()));
            EXPECT_FALSE(captionShown());
            view->SetDocument(nullptr);
        }
    }
}

} // namespace
} // namespace olbem
