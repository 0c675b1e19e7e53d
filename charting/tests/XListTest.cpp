/*
 * Tests the XList control at two levels. The plain tests build a list without a parent and check
 * its sort keys, comparison rules, sorting, copying and searching, while the window tests put it
 * into a shown dialog and drive it with mouse events, menus and the find dialog. No user is
 * needed: a menu tracker answers each menu with a preset choice, and a queued timer closes a
 * message box from inside its own modal loop. Both helpers must be in place before the call that
 * opens the menu or box. The clipboard carries over between steps, so a test writes a known text
 * first when it must show that nothing was copied.
 */
#include "charting/XList.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace platform::gui;

namespace {

// A list of the given rows; the first row's size gives the columns.
void Fill(XList& list, const std::vector<std::vector<std::string>>& rows) {
    // The rows must not be empty, since the first one is read without a check. Later rows should
    // be no longer than it, because only its columns are inserted.
    for (std::size_t c = 0; c < rows.front().size(); ++c)
        list.InsertColumn(int(c), ListColumn{"C" + std::to_string(c), 60});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // The item data is 100 plus the starting row, so a test can tell after a sort where a row
        // came from: 103 is the row that was filled in as number 3.
        list.InsertItem(int(r), rows[r][0], std::intptr_t(100 + r));
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            list.SetItemText(int(r), int(c), rows[r][c]);
    }
}

// Reads the texts from the top row down, so the result shows the present row order and not the
// order in which the rows were filled in.
std::vector<std::string> Column(const XList& list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, column));
    return out;
}

// Records the next message box and closes it.
struct BoxWatcher {
    // Grows over the life of the watcher, so a test can check the count after several boxes.
    std::vector<std::string> boxes;
    // Call this before the action that opens the box. The zero timer fires once, inside the box's
    // modal loop, so each expected box needs a call of its own, and the watcher must still exist
    // when the timer fires.
    void AnswerNext() {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            boxes.push_back(box->text().toStdString());
            box->accept();
        });
    }
};

// Keys in the sort text are 1-based column numbers, negative for descending: clicked column 2
// gives 3, and column 5 sorted descending gives -6.
TEST(XList, SortKeysBuildAndStartOver) {
    EnsureApplication();
    XList list;
    Fill(list, {{"a", "b", "c", "d", "e", "f"}});
    list.SetClickedCol(2);
    list.OnSort();
    list.SetClickedCol(5);
    list.OnSortWithinDesc();
    EXPECT_EQ(list.GetSortSpec(), "3,-6");
    EXPECT_EQ(list.MakeSortArray(), 2);
    // The two counted keys are followed by a 0 that ends the array.
    EXPECT_EQ(list.GetSortCols(), (std::vector<int>{3, -6, 0}));
    // Column 5 is already a key, so sorting within it again turns its sign round instead of adding
    // a third key.
    list.OnSortWithin();
    EXPECT_EQ(list.GetSortSpec(), "3,6");
    // The question is put with the 0-based column: 5 is found through key 6.
    EXPECT_EQ(list.InSortList(5), 1);
    EXPECT_EQ(list.InSortList(0), 0);
    list.SetClickedCol(0);
    // A sort that is not "within" throws the earlier keys away.
    list.OnSortDesc();
    EXPECT_EQ(list.GetSortSpec(), "-1");
}

TEST(XList, CompareByColumnType) {
    EnsureApplication();
    XList list;
    // Types are set by 0-based column, but Compare takes the signed 1-based key, so the cases with
    // key 2 test this column.
    list.SetColumnType(1, XList::Number);
    list.SetColumnType(2, XList::Date);
    struct Case {
        const char* a;
        const char* b;
        int key;
        int expected;
    } cases[] = {
        {"1,200", "950", 2, 1},   // thousands comma read away
        {"1,200", "950", -2, -1}, // descending negates
        {"1e3", "999", 2, 1},     // exponent is a decimal number
        {"inf", "5", 2, -1},      // no infinity: reads as 0
        {"1e400", "5", 2, -1},    // nor by overflow
        {"-1e400", "-5", 2, 1},
        {"0x10", "5", 2, -1},     // no hex: reads as 0
        {"apple", "APPLE", 1, 0}, // text is case-blind
        {"abc", "abd", 1, -1},    // column 0 is text
        {"31.12.1999", "1999-12-30", 3, 1},
        {"05/01/2000 10:00", "05.01.2000 09:59:59", 3, 1},
        {"garbage", "01.01.0201", 3, -1}, // unparseable is year 200
        {"garbage", "01.01.0200", 3, 0},
        {"31.02.2000", "01.01.0200", 3, 0}, // no such day
        {"01.01.2000 25:00", "01.01.0200", 3, 0},
        {"x", "y", 8, -1}, // beyond the types: text
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.Compare(c.a, c.b, c.key), c.expected) << c.a << " vs " << c.b;
    // A column whose type was never set reads as text, which the case with key 8 relies on too.
    EXPECT_EQ(list.GetColumnType(9), XList::Text);
}

TEST(XList, SortsRowsStablyWithTheirData) {
    EnsureApplication();
    XList list;
    Fill(list, {{"950", "b", "01.01.2001"},
                {"1,200", "a", "garbage"},
                {"950", "a", "2000-06-01"},
                {"5", "B", "01/01/1999"}});
    list.SetColumnType(0, XList::Number);
    list.SetColumnType(2, XList::Date);
    list.SetClickedCol(0);
    // Both 950 rows tie on this key, so they must keep the order they were filled in: "b" before
    // "a".
    list.OnSortDesc();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1,200", "950", "950", "5"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "b", "a", "B"})); // stable
    // The item data moves with its row: "1,200" was filled in as row 1 and still carries 101.
    EXPECT_EQ(list.GetItemData(0), 101);
    EXPECT_EQ(list.GetItemData(3), 103);
    list.SetClickedCol(1);
    // The second key only orders rows that tie on the first one, so the two 950 rows change places
    // and the others stay.
    list.OnSortWithin();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "a", "b", "B"}));
    EXPECT_EQ(Column(list, 2),
              (std::vector<std::string>{"garbage", "2000-06-01", "01.01.2001", "01/01/1999"}));
    list.SetClickedCol(2);
    // A new sort by date drops both earlier keys. The unreadable date counts as year 200 and so
    // comes before 1999.
    list.OnSort();
    EXPECT_EQ(Column(list, 2),
              (std::vector<std::string>{"garbage", "01/01/1999", "2000-06-01", "01.01.2001"}));
    EXPECT_EQ(list.GetItemData(0), 101);
}

TEST(XList, CopiesInDisplayOrder) {
    EnsureApplication();
    XList list;
    Fill(list, {{"a", "b", "c"}, {"d", "e", "f"}});
    // Cells are parted by tabs, and each row ends in a carriage return and line feed, the last one
    // too.
    EXPECT_EQ(list.AllText(), "a\tb\tc\r\nd\te\tf\r\n");
    list.CopyAll();
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "a\tb\tc\r\nd\te\tf\r\n");

    EXPECT_EQ(list.SelectedText(), "");
    SetClipboardData(CF_TEXT, "before");
    list.CopySelected(); // nothing selected: the clipboard stays
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "before");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.SelectedText(), "d\te\tf\r\n");

    // The columns now show as 2, 0, 1. Copies follow this order and not the column numbers.
    ASSERT_TRUE(list.SetColumnOrderArray({2, 0, 1}));
    list.SetClickedCol(2);
    list.OnSelectCol();
    list.SetClickedCol(1);
    list.OnSelectCol();
    // In column mode the chosen columns are copied from both rows, although only row 1 is
    // selected.
    EXPECT_TRUE(list.InColumnMode());
    list.CopySelected();
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "c\tb\r\nf\te\r\n");
    list.SetClickedCol(2);
    list.OnSelectCol(); // toggles off
    EXPECT_EQ(list.SelectedText(), "b\r\ne\r\n");
    // Copying everything takes no notice of the chosen columns, but it keeps the display order.
    EXPECT_TRUE(list.OnCommand(res::ID_LIST_COPYALL));
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "c\ta\tb\r\nf\td\te\r\n");
    // The row selection outlived column mode, so row 1 is what gets copied again.
    list.EndColumnMode();
    EXPECT_EQ(list.SelectedText(), "f\td\te\r\n");
    EXPECT_FALSE(list.OnCommand(1));
}

TEST(XList, FindWalksOnAndStopsAtTheEnds) {
    EnsureApplication();
    XList list;
    Fill(list, {{"x", "IBM"}, {"y", "abc"}, {"z", "ibm"}, {"w", "ibm"}});
    list.SetClickedCol(1);
    BoxWatcher watcher;
    watcher.AnswerNext();
    EXPECT_EQ(list.FindNext("IBM", false), -1); // up with nothing selected
    EXPECT_EQ(watcher.boxes, (std::vector<std::string>{"End of List"}));
    // With nothing selected, a search downwards starts at the first row; after a hit it goes on
    // from the row below.
    EXPECT_EQ(list.FindNext("ibm", true), 0);
    EXPECT_EQ(list.FindNext("ibm", true), 2);
    EXPECT_EQ(list.FindNext("ibm", true), 3);
    EXPECT_EQ(list.GetCurSel(), 3);
    watcher.AnswerNext();
    EXPECT_EQ(list.FindNext("ibm", true), -1);
    EXPECT_EQ(watcher.boxes.size(), 2u);
    // The search that failed left row 3 selected, which is why going up from there finds row 2.
    EXPECT_EQ(list.FindNext("IBM", false), 2);
    watcher.AnswerNext();
    EXPECT_EQ(list.FindNext("ib", false), -1); // whole texts only
    EXPECT_EQ(watcher.boxes.size(), 3u);
}

// A dialog holding the list, as the symbol finder and the chart database dialog do: it keeps
// the list's context messages and the commands the list passes on.
class Host : public Dialog {
public:
    Host() : Dialog(0) { resize(300, 200); }
    // The list's own messages end here with 0, while commands are noted and still handed on to the
    // dialog.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == kContextMsg) {
            context.emplace_back(w, l);
            // Context messages carry their kind in the first parameter: 0 brings the menu about to
            // be shown, 1 a click with its row, 2 a mouse move.
            if (w == 0 && l) // the parent may change the menu before it shows
                reinterpret_cast<Menu*>(l)->AppendMenu(0, 40001, "Extra");
            return 0;
        }
        // The command's id sits in the low 16 bits.
        if (msg == WM_COMMAND)
            commands.push_back(static_cast<int>(w & 0xFFFF));
        return Dialog::WindowProc(msg, w, l);
    }
    static constexpr std::uint32_t kContextMsg = 0x7000;
    std::vector<std::pair<WPARAM, LPARAM>> context;
    std::vector<int> commands;
};

// Chooses from the next menu shown and notes what it held and its owner.
struct MenuChooser {
    std::vector<std::vector<std::uint32_t>> shown;
    std::vector<QWidget*> owners;
    std::uint32_t choice = 0;
    // The tracker keeps a pointer to this object, so the chooser must stay where it was made, and
    // only one should exist at a time.
    MenuChooser() {
        SetMenuTracker([this](const Menu& menu, QPoint, QWidget* owner) {
            std::vector<std::uint32_t> ids;
            // An entry that opens a submenu is noted as 1, whatever its id is.
            for (const Menu::Item& item : menu.Items())
                ids.push_back(item.submenu ? 1 : item.id);
            shown.push_back(ids);
            owners.push_back(owner);
            return choice;
        });
    }
    // Takes the tracker out again, so that no later menu calls into a chooser that is gone.
    ~MenuChooser() { SetMenuTracker({}); }
};

// Makes OnColumnClick public, so a test can click a header without finding its pixels.
class ClickableList : public XList {
public:
    using XList::OnColumnClick;
    using XList::XList;
};

// The list is a child of the host dialog and is deleted with it, which is why a plain pointer is
// enough here.
class XListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ASSERT_TRUE(InstallLibraryResources());
        hostWindow = std::make_unique<Host>(); // after the application exists
        list = new ClickableList(&host());
        list->setGeometry(0, 0, 300, 200);
        Fill(*list, {{"b", "2", "x"}, {"a", "1", "y"}, {"c", "3", "z"}});
        list->SetContextMessageID(Host::kContextMsg);
        host().show();
        // Lets the show and layout events run first, as the tests ask for row rectangles and
        // pixels.
        PumpPending();
    }
    // Mouse events go to the viewport, which is where an item view receives them, and are handled
    // before this returns.
    void Send(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QWidget* vp = list->viewport();
        QMouseEvent e(type, QPointF(at), QPointF(vp->mapToGlobal(at)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    }
    QPoint RowCentre(int row) {
        QRect r;
        list->GetItemRect(row, r);
        return r.center();
    }
    Host& host() { return *hostWindow; }
    std::unique_ptr<Host> hostWindow;
    ClickableList* list = nullptr;
};

TEST_F(XListWindow, HeaderMenuSortsTheClickedColumnAndPassesOtherCommandsOn) {
    MenuChooser chooser;
    chooser.choice = res::ID_LIST_SORTDESC;
    list->OnColumnClick(1);
    ASSERT_EQ(chooser.shown.size(), 1u);
    // Sort, Sort Within, Find, Select: tracked for the list itself.
    EXPECT_EQ(chooser.shown[0],
              (std::vector<std::uint32_t>{1, 1, res::ID_LIST_FIND, res::ID_LIST_SELECT}));
    EXPECT_EQ(chooser.owners[0], list);
    EXPECT_EQ(list->GetSortSpec(), "-2");
    EXPECT_EQ(Column(*list, 1), (std::vector<std::string>{"3", "2", "1"}));
    // An id the list does not know returns false, yet it is passed to the parent as a command.
    EXPECT_FALSE(list->OnCommand(40001));
    EXPECT_EQ(host().commands, (std::vector<int>{40001}));
}

TEST_F(XListWindow, RightClickCopiesWorkInsideADialog) {
    MenuChooser chooser;
    chooser.choice = res::ID_LIST_COPYALL;
    SetClipboardData(CF_TEXT, "before");
    QContextMenuEvent e(QContextMenuEvent::Mouse, RowCentre(0),
                        list->viewport()->mapToGlobal(RowCentre(0)));
    QApplication::sendEvent(list->viewport(), &e);
    ASSERT_EQ(chooser.shown.size(), 1u);
    // The parent saw the menu first and added to it.
    EXPECT_EQ(chooser.shown[0],
              (std::vector<std::uint32_t>{res::ID_LIST_COPYALL, res::ID_LIST_COPYSELECTED, 40001}));
    EXPECT_EQ(chooser.owners[0], list);
    ASSERT_FALSE(host().context.empty());
    EXPECT_EQ(host().context.front().first, 0u);
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "b\t2\tx\r\na\t1\ty\r\nc\t3\tz\r\n");
    EXPECT_TRUE(host().commands.empty()); // the copy never went to the dialog

    chooser.choice = res::ID_LIST_COPYSELECTED;
    list->SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // The chooser now answers with the other copy command, which takes the selected row 2 only.
    list->ShowContextMenu(QPoint(10, 10));
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "c\t3\tz\r\n");
}

TEST_F(XListWindow, ClicksAndMovesReachTheParentAndAClickEndsColumnSelection) {
    Send(QEvent::MouseMove, RowCentre(1), Qt::NoButton);
    ASSERT_EQ(host().context.size(), 1u);
    EXPECT_EQ(host().context[0], (std::pair<WPARAM, LPARAM>{2, 0}));

    list->SetClickedCol(1);
    list->OnSelectCol();
    // The selected column's cells show selected in every row; the others do not.
    QImage shot;
    QRect cell, other;
    std::filesystem::create_directories("charting-png");
    for (Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
        SCOPED_TRACE(dir);
        host().setLayoutDirection(dir);
        PumpPending();
        // The window is grabbed and the cells are looked up anew in each direction, because a
        // mirrored layout moves the columns.
        shot = GrabWindow(list->viewport());
        list->GetSubItemRect(2, 1, cell);
        list->GetSubItemRect(2, 2, other);
        EXPECT_EQ(PixelAt(shot, cell.center().x(), cell.center().y() - 3), 0x800000u);
        EXPECT_EQ(PixelAt(shot, other.center().x(), other.center().y() - 3), 0xFFFFFFu);
        GrabToPng(list, dir == Qt::RightToLeft ? "charting-png/xlist-columns-ar.png"
                                               : "charting-png/xlist-columns-en.png");
    }

    // Drops what the steps above sent, so the last message below comes from the click.
    host().context.clear();
    Send(QEvent::MouseButtonPress, RowCentre(2), Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, RowCentre(2), Qt::LeftButton);
    EXPECT_FALSE(list->InColumnMode());
    ASSERT_FALSE(host().context.empty());
    EXPECT_EQ(host().context.back(), (std::pair<WPARAM, LPARAM>{1, 2}));
    PumpPending();
    shot = GrabWindow(list->viewport());
    // Row 0 was not clicked, so its cell must be white again once column mode has ended.
    list->GetSubItemRect(0, 1, cell);
    EXPECT_EQ(PixelAt(shot, cell.center().x(), cell.center().y() - 3), 0xFFFFFFu);
}

TEST_F(XListWindow, TheFindDialogSearchesTheClickedColumn) {
    list->SetClickedCol(2);
    EXPECT_TRUE(list->OnCommand(res::ID_LIST_FIND));
    FindDialog* dialog = list->GetFindDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->SearchDown());
    // Asking again while the dialog is open must not make a second one.
    list->OnXlistFind(); // the same dialog again
    EXPECT_EQ(list->GetFindDialog(), dialog);
    // The upper-case "Y" finds "y" in row 1, as the search is case-blind here too.
    dialog->SetFindString("Y");
    dialog->FindNext();
    EXPECT_EQ(list->GetCurSel(), 1);
    dialog->SetFindString("z");
    dialog->FindNext();
    EXPECT_EQ(list->GetNextSelectedItem(1), 2);
    BoxWatcher watcher;
    watcher.AnswerNext();
    dialog->FindNext();
    EXPECT_EQ(watcher.boxes, (std::vector<std::string>{"End of List"}));
    dialog->Close();
    // The list lets go of the dialog only once events have run, so the test pumps until the
    // pointer is null.
    PumpUntil([&] { return list->GetFindDialog() == nullptr; });
    EXPECT_EQ(list->GetFindDialog(), nullptr);
}

} // namespace
