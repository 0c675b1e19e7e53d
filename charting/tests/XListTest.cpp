#include "charting/XList.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/gui/Clipboard.h"
#include "platform/gui/TestSupport.h"

using namespace vantrel;
using namespace platform::gui;

namespace {

// A list of the given rows; the first row's size gives the columns.
void Fill(XList& list, const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t c = 0; c < rows.front().size(); ++c)
        list.InsertColumn(int(c), ListColumn{"C" + std::to_string(c), 60});
    for (std::size_t r = 0; r < rows.size(); ++r) {
        list.InsertItem(int(r), rows[r][0], std::intptr_t(100 + r));
        for (std::size_t c = 1; c < rows[r].size(); ++c)
            list.SetItemText(int(r), int(c), rows[r][c]);
    }
}

std::vector<std::string> Column(const XList& list, int column) {
    std::vector<std::string> out;
    for (int r = 0; r < list.GetItemCount(); ++r)
        out.push_back(list.GetItemText(r, column));
    return out;
}

// Records the next message box and closes it.
struct BoxWatcher {
    std::vector<std::string> boxes;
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
    EXPECT_EQ(list.GetSortCols(), (std::vector<int>{3, -6, 0}));
    list.OnSortWithin();
    EXPECT_EQ(list.GetSortSpec(), "3,6");
    EXPECT_EQ(list.InSortList(5), 1);
    EXPECT_EQ(list.InSortList(0), 0);
    list.SetClickedCol(0);
    list.OnSortDesc();
    EXPECT_EQ(list.GetSortSpec(), "-1");
}

TEST(XList, CompareByColumnType) {
    EnsureApplication();
    XList list;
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
    list.OnSortDesc();
    EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"1,200", "950", "950", "5"}));
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "b", "a", "B"})); // stable
    EXPECT_EQ(list.GetItemData(0), 101);
    EXPECT_EQ(list.GetItemData(3), 103);
    list.SetClickedCol(1);
    list.OnSortWithin();
    EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"a", "a", "b", "B"}));
    EXPECT_EQ(Column(list, 2),
              (std::vector<std::string>{"garbage", "2000-06-01", "01.01.2001", "01/01/1999"}));
    list.SetClickedCol(2);
    list.OnSort();
    EXPECT_EQ(Column(list, 2),
              (std::vector<std::string>{"garbage", "01/01/1999", "2000-06-01", "01.01.2001"}));
    EXPECT_EQ(list.GetItemData(0), 101);
}

TEST(XList, CopiesInDisplayOrder) {
    EnsureApplication();
    XList list;
    Fill(list, {{"a", "b", "c"}, {"d", "e", "f"}});
    EXPECT_EQ(list.AllText(), "a\tb\tc\r\nd\te\tf\r\n");
    list.CopyAll();
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "a\tb\tc\r\nd\te\tf\r\n");

    EXPECT_EQ(list.SelectedText(), "");
    SetClipboardData(CF_TEXT, "before");
    list.CopySelected(); // nothing selected: the clipboard stays
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "before");
    list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(list.SelectedText(), "d\te\tf\r\n");

    ASSERT_TRUE(list.SetColumnOrderArray({2, 0, 1}));
    list.SetClickedCol(2);
    list.OnSelectCol();
    list.SetClickedCol(1);
    list.OnSelectCol();
    EXPECT_TRUE(list.InColumnMode());
    list.CopySelected();
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "c\tb\r\nf\te\r\n");
    list.SetClickedCol(2);
    list.OnSelectCol(); // toggles off
    EXPECT_EQ(list.SelectedText(), "b\r\ne\r\n");
    EXPECT_TRUE(list.OnCommand(XList::IdCopyAll));
    EXPECT_EQ(GetClipboardData(CF_TEXT).value_or(""), "c\ta\tb\r\nf\td\te\r\n");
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
    EXPECT_EQ(list.FindNext("ibm", true), 0);
    EXPECT_EQ(list.FindNext("ibm", true), 2);
    EXPECT_EQ(list.FindNext("ibm", true), 3);
    EXPECT_EQ(list.GetCurSel(), 3);
    watcher.AnswerNext();
    EXPECT_EQ(list.FindNext("ibm", true), -1);
    EXPECT_EQ(watcher.boxes.size(), 2u);
    EXPECT_EQ(list.FindNext("IBM", false), 2);
    watcher.AnswerNext();
    EXPECT_EQ(list.FindNext("ib", false), -1); // whole texts only
    EXPECT_EQ(watcher.boxes.size(), 3u);
}

} // namespace
