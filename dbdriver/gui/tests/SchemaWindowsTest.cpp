// The driver's dialogs as a user sees them, offscreen, in English and Arabic, driven through
// the procedures that show them.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../../tests/CopyTableCases.h"
#include "../../tests/TestDatabase.h"
#include "dbdriver/DriverExports.h"
#include "dbdriver/SchemaTable.h"
#include "dbdriver/gui/SchemaWindows.h"
#include "platform/core/SharedLibrary.h"
#include "platform/core/tests/Languages.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/TestSupport.h"

using namespace sorbix;
using namespace sorbix::gui;
using platform::gui::Dialog;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::WPARAM;

namespace {

// Pictures of the dialogs go to this folder, which the build names through a macro; SetUp creates
// it before a test can write there.
const std::string kShots = QEB_SHOTS_DIR;

// Registers its own SchemaWindows as the driver's user interface for the length of a test, so
// direct calls on `windows` and driver calls such as CopyTable and Fetch open the same dialogs.
// The dialogs are modal and block their caller, so a test first queues its actions with WhenShown
// and then makes the call that shows the dialog.
class SchemaWindowsTest : public ::testing::Test {
protected:
    // The application has to exist before a dialog can be made. create_directories accepts a
    // folder that is already there, so each test can run it again.
    void SetUp() override {
        platform::gui::EnsureApplication();
        std::filesystem::create_directories(kShots);
        SorbixSetSchemaUi(&windows);
    }
    // The driver holds a pointer to a member of this fixture, so it is taken back before the
    // fixture dies. The language is set outside the fixture and would carry over into the next
    // test, hence the return to English.
    void TearDown() override {
        SorbixSetSchemaUi(nullptr);
        SetSchemaWindowsLanguage(platform::Language::English);
    }
    // Once the dialog shows: grab it, let `act` work on it, then press `button`.
    void WhenShown(int button, const std::string& shot, std::function<void(Dialog&)> act) {
        // The timer fires only once an event loop runs, which is the loop of the dialog opened
        // after this call has returned. The arguments are therefore captured by copy; `act` itself
        // may hold references to the test's locals, since the modal call ends before they go out
        // of scope.
        QTimer::singleShot(0, [=, this] {
            // The timer can fire before the dialog is up, so events are pumped until a modal
            // widget is active.
            platform::gui::PumpUntil([] { return QApplication::activeModalWidget() != nullptr; });
            // Without a modal widget, or with one of another class, the cast gives null and
            // `shown` is not raised, which the tests that compare the count notice.
            auto* w = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
            if (!w)
                return;
            ++shown;
            if (act)
                act(*w);
            // The picture shows the dialog as `act` left it, with the test's own changes in it.
            if (!shot.empty())
                platform::gui::GrabToPng(w, kShots + "/" + shot);
            // Button 1 confirms and button 2 cancels: the call that showed the dialog is expected
            // to return 1 after the first and 0 after the second.
            if (auto* b = qobject_cast<QAbstractButton*>(w->GetDlgItem(button)))
                b->click();
        });
    }
    SchemaWindows windows;
    // Counts the dialogs that really appeared. Expectations inside `act` do not run when no dialog
    // opens, so comparing this number keeps such a test from passing silently.
    int shown = 0;
};

// `w` must be a button, because the result of the cast is used at once; an id of another control
// ends in a null pointer here.
void Click(QWidget* w) {
    qobject_cast<QAbstractButton*>(w)->click();
}

// `p` is in viewport coordinates, and the viewport is also the receiver, since a Qt item view
// takes its mouse input there. On release the set of buttons still held is empty, while the button
// that caused the event stays the left one.
void Mouse(SchemaList& list, QEvent::Type type, const QPoint& p) {
    QMouseEvent e(type, QPointF(p), list.viewport()->mapToGlobal(QPointF(p)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &e);
}

void ClickAt(SchemaList& list, const QPoint& p) {
    Mouse(list, QEvent::MouseButtonPress, p);
    Mouse(list, QEvent::MouseButtonRelease, p);
}

// Aims at the middle of column 1, the one with the lookup text. ASSERT_TRUE leaves only this
// helper: for a row without a rectangle no mouse event is sent, the failure is recorded and the
// calling test goes on.
void DoubleClickRow(SchemaList& list, int row) {
    QRect r;
    ASSERT_TRUE(list.GetSubItemRect(row, 1, r));
    Mouse(list, QEvent::MouseButtonDblClick, r.center());
    Mouse(list, QEvent::MouseButtonRelease, r.center());
}

// What the user sees in a row's check box: the mark is dark, an empty box light.
bool ShowsChecked(SchemaList& list, int row) {
    // Reads the painted picture instead of asking GetCheck, so a row whose state is right but
    // whose box is drawn wrong is caught. The lowest byte of the centre pixel decides: below 0x80,
    // half of the range, counts as the dark mark.
    const QImage image = platform::gui::GrabWindow(list.viewport());
    const QPoint c = list.CheckBoxRect(row).center();
    return (platform::gui::PixelAt(image, c.x(), c.y()) & 0xFF) < 0x80;
}

} // namespace

// The same Selection goes through the dialog twice. The first pass edits and cancels; the second
// must open with the original values, which shows that nothing leaked through, and its edits must
// arrive after OK.
TEST_F(SchemaWindowsTest, SelectionShowsItsStateAndWritesItBackOnOkOnly) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        SetSchemaWindowsLanguage(language);
        Selection s;
        s.DisablePosition(0); // Function
        s.checks[2] = 1;      // Table
        s.mask = "OR*";
        WhenShown(2, "", [](Dialog& w) {
            Click(w.GetDlgItem(1024)); // View
            Click(w.GetDlgItem(1008)); // Append
            w.SetDlgItemText(1028, "X*");
        });
        EXPECT_EQ(windows.ShowSelection(s), 0);
        // The three edits made before Cancel, the View box, the Append box and the mask, must all
        // be missing from `s`.
        EXPECT_EQ(s.checks[4], 0);
        EXPECT_EQ(s.append, 0);
        EXPECT_EQ(s.mask, "OR*");

        WhenShown(1, std::string("schema-selection-") + qebtest::LanguageTag(language) + ".png",
                  [&](Dialog& w) {
                      EXPECT_FALSE(w.GetDlgItem(1016)->isEnabled());
                      EXPECT_TRUE(w.GetDlgItem(1017)->isEnabled());
                      EXPECT_EQ(w.IsDlgButtonChecked(1023), 1);
                      EXPECT_EQ(w.IsDlgButtonChecked(1024), 0);
                      EXPECT_EQ(w.GetDlgItemText(1028), "OR*");
                      // The second column of boxes stands after the first in reading order.
                      const bool after = w.GetDlgItem(1022)->x() > w.GetDlgItem(1016)->x();
                      // Arabic mirrors the layout, so there the second column has the smaller x
                      // and `after` is false.
                      EXPECT_EQ(after, !IsArabic(language));
                      EXPECT_EQ(w.isRightToLeft(), IsArabic(language));
                      // Each click toggles a box: 1024 goes from 0 to 1 and arrives as checks[4],
                      // 1023 goes from 1 to 0 and arrives as checks[2], and 1041 sets namesOnly.
                      Click(w.GetDlgItem(1024));
                      Click(w.GetDlgItem(1023));
                      Click(w.GetDlgItem(1041));
                      w.SetDlgItemText(1028, "ORD*");
                  });
        EXPECT_EQ(windows.ShowSelection(s), 1);
        EXPECT_EQ(s.checks[4], 1);
        EXPECT_EQ(s.checks[2], 0);
        EXPECT_EQ(s.namesOnly, 1);
        EXPECT_EQ(s.mask, "ORD*");
        EXPECT_EQ(s.PositionCode(9, 1), 4);
        EXPECT_EQ(s.PositionCode(7, 1), -1);
    }
    // Two languages with one cancelled and one confirmed dialog each make 4.
    EXPECT_EQ(shown, 4);
}

TEST_F(SchemaWindowsTest, StateBoxesStartCheckedAndCancelKeepsThem) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        SetSchemaWindowsLanguage(language);
        SelState state;
        // Unchecks the triggers box and cancels, so `triggers` has to stay 1.
        WhenShown(2, "", [](Dialog& w) { Click(w.GetDlgItem(1037)); });
        EXPECT_EQ(windows.ShowSelState(state), 0);
        EXPECT_EQ(state.triggers, 1);
        WhenShown(1, std::string("schema-state-") + qebtest::LanguageTag(language) + ".png",
                  [](Dialog& w) {
                      // `state` is the object just cancelled; box 1037 being checked again shows
                      // that the earlier click never reached it.
                      for (int id : {1037, 1038, 1039})
                          EXPECT_EQ(w.IsDlgButtonChecked(id), 1) << id;
                      // Only this box is cleared, so `keys` alone becomes 0 while its two
                      // neighbours keep their 1.
                      Click(w.GetDlgItem(1038));
                  });
        EXPECT_EQ(windows.ShowSelState(state), 1);
        EXPECT_EQ(state.triggers, 1);
        EXPECT_EQ(state.keys, 0);
        EXPECT_EQ(state.checks, 1);
    }
}

namespace {

// Each column name in the string ends with a bar, so "ID|TITLE|MARKET|" gives the three rows the
// destination list shows.
CopyTableDlg Markets() {
    CopyTableDlg d = CopyFromMarkets("ID|TITLE|MARKET|", "");
    d.destName = "Dst";
    d.sourceName = "Src";
    d.Start();
    return d;
}

// Returns the texts in row order, so one comparison covers both the contents and the number of
// rows.
std::vector<std::string> Column(SchemaList& list, int column) {
    std::vector<std::string> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetItemText(i, column));
    return out;
}

std::vector<int> Checks(SchemaList& list) {
    std::vector<int> out;
    for (int i = 0; i < list.GetItemCount(); ++i)
        out.push_back(list.GetCheck(i) ? 1 : 0);
    return out;
}

using Rows = std::vector<std::string>;

} // namespace

// One sitting at the dialog, in which each step starts from the lists the step before left: ID is
// unmapped by a click, the lookup of Market is cycled, and Name is mapped onto TITLE with the
// button. After OK the texts built from `d` must reflect the whole sequence.
TEST_F(SchemaWindowsTest, CopyTableListsFollowTheUser) {
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        SetSchemaWindowsLanguage(language);
        CopyTableDlg d = Markets();
        WhenShown(
            1, std::string("schema-copytable-") + qebtest::LanguageTag(language) + ".png",
            [&](Dialog& w) {
                // The three ids must belong to SchemaList controls, as the casts are dereferenced
                // at once. The references are good only while the dialog is open.
                auto& source = *qobject_cast<SchemaList*>(w.GetDlgItem(1007));
                auto& dest = *qobject_cast<SchemaList*>(w.GetDlgItem(1008));
                auto& keys = *qobject_cast<SchemaList*>(w.GetDlgItem(1005));
                EXPECT_EQ(w.GetDlgItemText(1002), "Dst");
                EXPECT_EQ(w.GetDlgItemText(1003), "Src");
                EXPECT_EQ(Column(keys, 0), (Rows{"Id", "Code"}));
                EXPECT_EQ(Column(keys, 1), (Rows{"Primary", "Unique"}));
                // A lookup reads as the other table, its key in parentheses and then the columns
                // to choose from, so this one offers Code and Name from Markets by Id.
                EXPECT_EQ(Column(source, 1), (Rows{"", "", "Markets (Id)/Code/Name/", ""}));
                // Same names in any case open mapped and checked, and show so.
                EXPECT_EQ(Column(source, 3), (Rows{"ID", "", "MARKET", ""}));
                EXPECT_EQ(Checks(source), (std::vector<int>{1, 0, 1, 0}));
                // TITLE has no source column of the same name, so its row opens unchecked.
                EXPECT_EQ(Checks(dest), (std::vector<int>{1, 0, 1}));
                EXPECT_TRUE(ShowsChecked(source, 0));
                EXPECT_FALSE(ShowsChecked(source, 1));

                // A click on a destination row's box unchecks it and lets its source row go.
                ClickAt(dest, dest.CheckBoxRect(0).center());
                EXPECT_EQ(Checks(dest), (std::vector<int>{0, 0, 1}));
                EXPECT_EQ(Checks(source), (std::vector<int>{0, 0, 1, 0}));
                EXPECT_EQ(Column(source, 3), (Rows{"", "", "MARKET", ""}));
                EXPECT_FALSE(ShowsChecked(source, 0));

                // Double clicks cycle the lookup: Code, Name, empty, Code.
                for (const char* expected : {"Code", "Name", "", "Code"}) {
                    DoubleClickRow(source, 2);
                    EXPECT_EQ(source.GetItemText(2, 2), expected);
                }

                // "<---" maps the selected source row onto the selected destination row.
                dest.SetItemState(1, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
                source.SetItemState(1, platform::gui::LVIS_SELECTED, platform::gui::LVIS_SELECTED);
                // Row 1 is Name in the source and TITLE in the destination: the button joins
                // columns whose names differ, and checks both rows as it does so.
                Click(w.GetDlgItem(1009));
                EXPECT_EQ(Column(source, 3), (Rows{"", "TITLE", "MARKET", ""}));
                EXPECT_EQ(Checks(source), (std::vector<int>{0, 1, 1, 0}));
                EXPECT_EQ(Checks(dest), (std::vector<int>{0, 1, 1}));
                // A source row without a destination cannot be checked.
                ClickAt(source, source.CheckBoxRect(3).center());
                EXPECT_EQ(Checks(source), (std::vector<int>{0, 1, 1, 0}));

                // The new name has to reach `d` through OK, which the check after the dialog reads
                // back.
                w.SetDlgItemText(1002, "Dst2");
                const bool leftOf = dest.x() < source.x();
                EXPECT_EQ(leftOf, !IsArabic(language));
            });
        ASSERT_EQ(windows.RunCopyTable(d), 1);
        EXPECT_EQ(d.destName, "Dst2");
        d.Ok();
        // Id was unmapped and drops out, Name goes to TITLE, and Market becomes a subselect
        // because its lookup was left on Code. Both lists keep the same order, so the first
        // expression feeds the first column.
        EXPECT_EQ(d.selectList, "[Name],(Select Code From Markets Where Id = Market ) as Market");
        EXPECT_EQ(d.destinationColumns, "TITLE,MARKET");
    }
}

namespace {

// Adds a driver handle opened on a real file, so the dialogs are reached through the driver's
// exported functions instead of through `windows`.
class SchemaWindowsOnFile : public SchemaWindowsTest {
protected:
    void SetUp() override {
        SchemaWindowsTest::SetUp();
        file.CreateOrders();
        ASSERT_EQ(NewDB(&db, DbAccess), 1);
        Init(db, file.Path(), "", "");
        ASSERT_EQ(Open(db), 1);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: the handle goes while its file and the registered windows still
        // exist.
        Delete(db);
        SchemaWindowsTest::TearDown();
    }
    TestDatabase file;
    // gtest runs TearDown even after a fatal failure in SetUp, so the handle needs a defined value
    // before NewDB has set it.
    DriverHandle db = 0;
};

} // namespace

TEST_F(SchemaWindowsOnFile, CopyTableCancelLeavesTheTransferAlone) {
    // Id matches ID in spite of the case, Qty matches exactly, and Name has no counterpart, which
    // leaves the empty text in the middle of the list below.
    FactTable source("Src", {"Id", "Name", "Qty"}), dest("Dst", {"ID", "Qty"});
    XFer transfer = AccessTransfer(source, dest, file.Path());
    WhenShown(2, "", [](Dialog& w) {
        auto& list = *qobject_cast<SchemaList*>(w.GetDlgItem(1007));
        EXPECT_EQ(Column(list, 3), (Rows{"ID", "", "Qty"}));
    });
    EXPECT_EQ(CopyTable(db, "", &transfer), 0);
    EXPECT_EQ(transfer.selectList, "before");
    EXPECT_EQ(transfer.destinationColumns, "");
    // An empty function skips the `act` step, so OK confirms the mapping just as the dialog opened
    // it.
    WhenShown(1, "", {});
    EXPECT_EQ(CopyTable(db, "", &transfer), 1);
    // The select list spells the columns as the source does and the destination list as the
    // destination does: Id against ID.
    EXPECT_EQ(transfer.selectList, "Id,Qty");
    EXPECT_EQ(transfer.destinationColumns, "ID,Qty");
    EXPECT_EQ(shown, 2);
}

namespace {

// Counts the fetched objects a window receives.
class ProgressWindow : public platform::gui::Window {
public:
    std::vector<LPARAM> received;
    std::function<void()> onEach;
    // Message 0x900 carries the address of a fetched object in lParam and 0 in wParam; other
    // messages go on to the base class. The address is stored before `onEach` runs, so a callback
    // that closes the window loses no record.
    LRESULT WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == 0x900) {
            EXPECT_EQ(wParam, 0u);
            received.push_back(lParam);
            if (onEach)
                onEach();
            return 0;
        }
        return Window::WindowProc(msg, wParam, lParam);
    }
};

std::vector<std::string> Names(const ObjectList& list) {
    std::vector<std::string> out;
    for (OObj* o : list)
        out.push_back(o->name);
    return out;
}

} // namespace

TEST_F(SchemaWindowsOnFile, FetchChosenInTheWindowReportsEachObject) {
    platform::gui::QtEventLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    // Declared after `loop` and therefore destroyed before it, so the current loop is reset before
    // the object goes, also when an ASSERT leaves the test early.
    const qebtest::AtScopeEnd undoSetCurrent([&] { platform::EventLoop::SetCurrent(nullptr); });
    ObjectList list;
    std::int32_t count = -1;
    {
        ProgressWindow window;
        FetchProgress progress(&window);
        WhenShown(1, "", [](Dialog& w) {
            EXPECT_FALSE(w.GetDlgItem(1016)->isEnabled()); // no functions in the file
            Click(w.GetDlgItem(1023));
        });
        // A selection of 0 leaves the choice to the dialog, and the call returns only after the
        // queued OK. The second fetch below names its kinds in the argument and needs no dialog.
        EXPECT_EQ(Fetch(db, list, &count, nullptr, 0, &progress), 1);
        // Sorted by the upper-cased names in byte order: "MYXT" before "MY_T".
        EXPECT_EQ(Names(list), (Rows{"myxt", "my_t", "Orders"}));
        // With as many messages as objects, and each object found among them, no object was
        // reported twice.
        ASSERT_EQ(window.received.size(), list.size());
        for (OObj* o : list)
            EXPECT_NE(std::find(window.received.begin(), window.received.end(),
                                reinterpret_cast<LPARAM>(o)),
                      window.received.end());
        DeleteAllObjects(list);
    }
    {
        // A window closed by its first message receives nothing after it.
        auto* window = new ProgressWindow;
        // Turns null when the window is destroyed, so the test can ask about it without touching a
        // dead object.
        QPointer<ProgressWindow> alive(window);
        std::size_t seen = 0;
        window->onEach = [&] {
            ++seen;
            // The callback runs inside the window's own WindowProc, so an immediate delete would
            // pull the object away from under the running method.
            window->deleteLater();
        };
        FetchProgress progress(window);
        EXPECT_EQ(Fetch(db, list, &count, nullptr, 0x8000 | 0x80, &progress), 1);
        // Three objects were fetched but one message arrived, so the deferred deletion was carried
        // out while the fetch was still running. Losing the window ends the messages, not the
        // fetch.
        EXPECT_EQ(seen, 1u);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(list.size(), 3u);
        DeleteAllObjects(list);
    }
}

TEST(SchemaListSink, RowsLandUnderTheirHeaders) {
    platform::gui::EnsureApplication();
    SchemaList list;
    // Inserting at the current column count appends, so the headers get the indexes 0, 1 and 2 in
    // this order.
    for (const char* h : {"Name", "Type", "Status"})
        list.InsertColumn(list.GetColumnCount(), {h, 80});
    ListSink sink(list);
    EXPECT_EQ(sink.ColumnCount(), 3);
    EXPECT_EQ(sink.HeaderText(2), "Status");
    // An index past the last column gives an empty text.
    EXPECT_EQ(sink.HeaderText(5), "");
    OOBJ view;
    view.SetObjectType(std::int32_t{DbAccess} | CodeView);
    view.name = "OrderNames";
    view.typeText = "VIEW";
    EXPECT_EQ(AppendKindRow(sink, &view, "VALID", "", ""), 1);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "OrderNames");
    EXPECT_EQ(list.GetItemText(0, 1), "VIEW");
    EXPECT_EQ(list.GetItemText(0, 2), "VALID");
    // The row carries the address of `view` itself, so the object has to live as long as the row's
    // data is used.
    EXPECT_EQ(list.GetItemData(0), reinterpret_cast<std::intptr_t>(&view));
}

// Works on the driver library loaded from the program's folder. The windows are withdrawn while
// that library is still loaded, and a SharedLibrary that never loaded anything must be refused
// with false.
TEST(SchemaWindowsInstall, RegistersWithTheLoadedDriver) {
    platform::SharedLibrary driver;
    ASSERT_TRUE(driver.LoadPath(platform::SharedLibrary::ProgramFolder() / "libsorbix.so"));
    EXPECT_TRUE(InstallSchemaWindows(driver));
    UninstallSchemaWindows(driver);
    platform::SharedLibrary none;
    EXPECT_FALSE(InstallSchemaWindows(none));
}
