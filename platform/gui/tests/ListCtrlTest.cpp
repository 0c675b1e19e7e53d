/*
 * Checks a list control's geometry against its header in both layout directions, and its choice of
 * rows under clicks, keys and drags. The geometry tests build a list inside a parent window, show
 * it and pump pending events, and only then compare rectangles or count dark pixels. Header
 * sections and cells come in the coordinates of two different widgets, so both are mapped into the
 * list before they are compared. The selection tests work on a small self-filling list that notes
 * the selection at the start of each drag.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "platform/gui/HeaderCtrl.h"
#include "platform/gui/ListCtrl.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "platform/gui/tests/ApplicationFixture.h"

using namespace platform::gui;

namespace {

// Makes the directory on demand; create_directories accepts one that already exists. The name
// alone decides the path, so each picture needs a name of its own.
std::string Shot(const std::string& name) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "qeb-list-shots";
    std::filesystem::create_directories(dir);
    return (dir / (name + ".png")).string();
}

using ListCtrlLayer = ApplicationFixture;

// The header's sections lie over the rows' sub-items however the list came by its direction.
TEST_F(ListCtrlLayer, HeaderSectionsLieOverTheirColumnsInEitherDirection) {
    struct Case {
        const char* name;
        Qt::LayoutDirection expected;
        // Makes the list inside `parent`, in the way the case names.
        std::function<ListCtrl*(Window& parent)> make;
        // One text per column, used for the heading and again for that column's cell in each row.
        const char* texts[3];
    };
    const Case cases[] = {
        {"made-left-to-right",
         Qt::LeftToRight,
         [](Window& parent) { return new ListCtrl(&parent); },
         {"Symbol", "Name", "Market"}},
        {"made-right-to-left",
         Qt::RightToLeft,
         [](Window& parent) {
             // The direction is set before the list exists, so the list has to take it up while it
             // is being constructed.
             parent.setLayoutDirection(Qt::RightToLeft);
             return new ListCtrl(&parent);
         },
         {"\u0627\u0644\u0631\u0645\u0632", "\u0627\u0644\u0627\u0633\u0645",
          "\u0627\u0644\u0633\u0648\u0642"}},
        {"placed-into-right-to-left",
         Qt::RightToLeft,
         [](Window& parent) {
             parent.setLayoutDirection(Qt::RightToLeft);
             // Here the list is made with no parent and can learn the direction only from
             // setParent. The parent deletes it, as Qt parents do with their children.
             auto* list = new ListCtrl;
             list->setParent(&parent);
             return list;
         },
         {"\u0627\u0644\u0631\u0645\u0632", "\u0627\u0644\u0627\u0633\u0645",
          "\u0627\u0644\u0633\u0648\u0642"}},
    };
    // The widths differ, so a section over the wrong column fails on width as well as on position.
    // Column 1, for example, starts at 50 from the left, or 160 short of the viewport's right edge
    // when mirrored.
    const int widths[] = {50, 110, 70};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window parent;
        // Set explicitly so that the application's default direction has no say; two of the makers
        // then change it.
        parent.setLayoutDirection(Qt::LeftToRight);
        parent.resize(300, 140);
        ListCtrl* list = c.make(parent);
        list->setGeometry(0, 0, 300, 140);
        for (int col = 0; col < 3; ++col)
            list->InsertColumn(col, ListColumn{c.texts[col], widths[col]});
        for (int row = 0; row < 3; ++row) {
            list->InsertItem(row, c.texts[0]);
            list->SetItemText(row, 1, c.texts[1]);
            list->SetItemText(row, 2, c.texts[2]);
        }
        parent.show();
        // Layout happens through events, so rectangles are read only after these have run.
        PumpPending();
        ASSERT_EQ(list->layoutDirection(), c.expected);
        HeaderCtrl* header = list->GetHeaderCtrl();
        EXPECT_EQ(header->layoutDirection(), c.expected);
        for (int col = 0; col < 3; ++col) {
            QRect cell;
            ASSERT_TRUE(list->GetSubItemRect(0, col, cell));
            const QRect section = header->GetItemRect(col);
            // GetItemRect answers in header coordinates and GetSubItemRect in viewport
            // coordinates. Only after mapping both into the list do the two x values mean the same
            // thing.
            const int sectionLeft = header->mapTo(list, section.topLeft()).x();
            const int cellLeft = list->viewport()->mapTo(list, cell.topLeft()).x();
            EXPECT_EQ(sectionLeft, cellLeft) << "column " << col;
            EXPECT_EQ(section.width(), cell.width()) << "column " << col;
        }
        // The first column starts at the leading edge: the right one in a mirrored list.
        const QRect first = header->GetItemRect(0);
        // Left plus width is the edge just past the section, which is what the viewport's width
        // measures. QRect::right() would give one less.
        const int firstLeft = header->mapTo(list, first.topLeft()).x();
        if (c.expected == Qt::RightToLeft)
            EXPECT_EQ(firstLeft + first.width(), list->viewport()->width());
        else
            EXPECT_EQ(firstLeft, 0);
        EXPECT_TRUE(GrabToPng(&parent, Shot(std::string("list-") + c.name)));
    }
}

// Cell texts: right-aligned ones (numbers) keep to the right edge in either direction; the
// others start at the leading edge, the right one in a mirrored list.
TEST_F(ListCtrlLayer, CellTextsAlignFromTheReadingStartAndNumbersStayRight) {
    for (Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const bool rtl = dir == Qt::RightToLeft;
        SCOPED_TRACE(rtl);
        Window parent;
        parent.setLayoutDirection(dir);
        parent.resize(300, 100);
        auto* list = new ListCtrl(&parent);
        list->setGeometry(0, 0, 300, 100);
        list->InsertColumn(0, ListColumn{"Name", 120});
        list->InsertColumn(1, ListColumn{"Last", 120, DT_RIGHT});
        list->InsertItem(0, "ab");
        list->SetItemText(0, 1, "12");
        parent.show();
        PumpPending();
        // The viewport is grabbed, not the whole list, because the cell rectangles used to index
        // the picture are in viewport coordinates.
        const QImage shot = GrabWindow(list->viewport());
        for (int column : {0, 1}) {
            QRect cell;
            ASSERT_TRUE(list->GetSubItemRect(0, column, cell));
            // Dark pixels found in the two halves of the cell. In a cell from x 0 to 119 the
            // centre is 59, so 0 to 58 count as left and the rest as right. The texts have two
            // characters, so they fit in one half of a 120 wide column.
            int left = 0, right = 0;
            for (int x = cell.left(); x <= cell.right(); ++x)
                for (int y = cell.top(); y <= cell.bottom(); ++y)
                    if (qGray(shot.pixel(x, y)) < 100)
                        ++(x < cell.center().x() ? left : right);
            // Column 1 was inserted with DT_RIGHT and stays right in both passes; column 0 is at
            // the right only when mirrored. The half that holds the text must have dark pixels and
            // the other half none.
            const bool atRight = column == 1 || rtl;
            EXPECT_GT(atRight ? right : left, 0) << column;
            EXPECT_EQ(atRight ? left : right, 0) << column;
        }
        // Extra pictures for a person to look at, written only when the variable is set; the
        // result is not checked.
        if (const char* shots = std::getenv("QEB_SHOTS"))
            GrabToPng(&parent,
                      std::string(shots) + "/list-align-" + (rtl ? "rtl" : "ltr") + ".png");
    }
}

// A shown list switched to the other direction takes its header along.
TEST_F(ListCtrlLayer, HeaderFollowsALaterChangeOfDirection) {
    Window parent;
    parent.setLayoutDirection(Qt::LeftToRight);
    parent.resize(240, 100);
    auto* list = new ListCtrl(&parent);
    list->setGeometry(0, 0, 240, 100);
    list->InsertColumn(0, ListColumn{"A", 40});
    list->InsertColumn(1, ListColumn{"B", 90});
    list->InsertItem(0, "a");
    parent.show();
    PumpPending();
    // The list starts left to right, so the first pass is a real change and the second one changes
    // it back.
    for (Qt::LayoutDirection dir : {Qt::RightToLeft, Qt::LeftToRight}) {
        parent.setLayoutDirection(dir);
        PumpPending();
        EXPECT_EQ(list->GetHeaderCtrl()->layoutDirection(), dir);
        QRect cell;
        ASSERT_TRUE(list->GetSubItemRect(0, 1, cell));
        HeaderCtrl* header = list->GetHeaderCtrl();
        // Column 1 is the telling one, as its place depends on the direction and on column 0's
        // width: 40 from the left, or 130 short of the viewport's right edge when mirrored.
        EXPECT_EQ(header->mapTo(list, header->GetItemRect(1).topLeft()).x(),
                  list->viewport()->mapTo(list, cell.topLeft()).x());
    }
}

// A list of five rows that records the drags it starts.
class Rows : public ListCtrl {
public:
    // The column goes in before the rows. Row numbers and texts agree, S0 to S4, and the list is
    // shown here so that a test can click it right after constructing it.
    Rows() {
        InsertColumn(0, {"Symbol", 120});
        for (int i = 0; i < 5; ++i)
            InsertItem(i, "S" + std::to_string(i));
        resize(200, 160);
        show();
    }
    std::vector<std::vector<int>> dragged; // the selection as each drag began

    // Clicks the centre of the row, on the viewport. A failed ASSERT leaves only this helper: the
    // failure is recorded, but the calling test goes on.
    void Click(int row, Qt::KeyboardModifiers mods = {}) {
        QRect r;
        ASSERT_TRUE(GetItemRect(row, r));
        QTest::mouseClick(viewport(), Qt::LeftButton, mods, r.center());
    }
    // Keys go to the list itself, unlike the mouse events, which go to its viewport.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyClick(this, key, mods); }
    void RightClick(int row) {
        QRect r;
        ASSERT_TRUE(GetItemRect(row, r));
        QTest::mouseClick(viewport(), Qt::RightButton, {}, r.center());
    }

protected:
    // Only takes note of the selection. The base method is not called, so the recording is all
    // that a drag does here.
    void OnBeginDrag(int, const QPoint&) override { dragged.push_back(GetSelectedItems()); }
};

TEST_F(ListCtrlLayer, ControlShiftAndTheKeysChooseSeveralRows) {
    using Step = std::function<void(Rows&)>;
    // The builders capture row and modifiers by value, so the steps stay valid inside the table
    // until they are run.
    auto click = [](int row, Qt::KeyboardModifiers m = {}) {
        return Step([row, m](Rows& l) { l.Click(row, m); });
    };
    auto right = [](int row) { return Step([row](Rows& l) { l.RightClick(row); }); };
    auto key = [](Qt::Key k, Qt::KeyboardModifiers m) {
        return Step([k, m](Rows& l) { l.Key(k, m); });
    };
    const auto ctrl = Qt::ControlModifier, shift = Qt::ShiftModifier;
    struct Case {
        const char* name;
        bool single;
        std::vector<Step> steps;
        // Compared exactly and in ascending row order, not in the order of choosing: shift+up
        // twice from row 3 gives 1, 2, 3.
        std::vector<int> selected;
    };
    // A plain or ctrl click sets the row that a later shift range starts from. After click 0 and
    // ctrl+click 2, shift+click 4 replaces the selection with 2 to 4, while ctrl+shift+click 4
    // keeps row 0 as well. Shift with an arrow moves the far end only: from 1, down twice reaches
    // 3, and up once shrinks the range to 1 and 2.
    const std::vector<Case> cases = {
        {"ctrl adds a row", false, {click(1), click(3, ctrl)}, {1, 3}},
        {"ctrl adds a third", false, {click(1), click(3, ctrl), click(4, ctrl)}, {1, 3, 4}},
        {"ctrl takes a row back", false, {click(1), click(3, ctrl), click(1, ctrl)}, {3}},
        {"shift takes the range", false, {click(1), click(3, shift)}, {1, 2, 3}},
        {"shift from the last ctrl row",
         false,
         {click(0), click(2, ctrl), click(4, shift)},
         {2, 3, 4}},
        {"ctrl+shift adds a range",
         false,
         {click(0), click(2, ctrl), click(4, ctrl | shift)},
         {0, 2, 3, 4}},
        {"a plain click starts again", false, {click(1), click(3, ctrl), click(2)}, {2}},
        {"shift+up twice",
         false,
         {click(3), key(Qt::Key_Up, shift), key(Qt::Key_Up, shift)},
         {1, 2, 3}},
        {"shift+down then back",
         false,
         {click(1), key(Qt::Key_Down, shift), key(Qt::Key_Down, shift), key(Qt::Key_Up, shift)},
         {1, 2}},
        {"shift+end", false, {click(2), key(Qt::Key_End, shift)}, {2, 3, 4}},
        {"ctrl+a", false, {click(2), key(Qt::Key_A, ctrl)}, {0, 1, 2, 3, 4}},
        // A right click acts on the row under it: chosen alone unless it is among the chosen.
        {"right click takes its row", false, {click(1), click(3, ctrl), right(4)}, {4}},
        {"right click keeps the chosen", false, {click(1), click(3, ctrl), right(3)}, {1, 3}},
        {"single: ctrl replaces", true, {click(1), click(3, ctrl)}, {3}},
        {"single: shift replaces", true, {click(1), click(3, shift)}, {3}},
        {"single: no ctrl+a", true, {click(1), key(Qt::Key_A, ctrl)}, {1}},
    };
    for (const Case& c : cases) {
        // A new list for each case, so neither a selection nor a range start carries over from the
        // one before.
        Rows list;
        list.SetSingleSelection(c.single);
        for (const Step& s : c.steps)
            s(list);
        EXPECT_EQ(list.GetSelectedItems(), c.selected) << c.name;
        EXPECT_EQ(list.GetSelectedCount(), int(c.selected.size())) << c.name;
    }
}

// A plain press on one of several chosen rows must not narrow the selection yet, as it may begin a
// drag. Whether it narrows is known only once the button is released without one.
TEST_F(ListCtrlLayer, APressOnAChosenRowDragsThemAllAndAClickNarrows) {
    Rows list;
    list.Click(1);
    list.Click(3, Qt::ControlModifier);
    QRect r;
    ASSERT_TRUE(list.GetItemRect(3, r));
    QTest::mousePress(list.viewport(), Qt::LeftButton, {}, r.center());
    // Built by hand because a drag needs the left button held during the move: NoButton is what
    // changed, LeftButton is what is down. The 30 pixels are well past Qt's default drag distance
    // of 10.
    QMouseEvent move(QEvent::MouseMove, QPointF(r.center() + QPoint(0, 30)),
                     list.viewport()->mapToGlobal(QPointF(r.center() + QPoint(0, 30))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &move);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, r.center() + QPoint(0, 30));
    // Exactly one drag for the whole gesture. It is asserted because the next line indexes the
    // first entry.
    ASSERT_EQ(list.dragged.size(), 1u);
    EXPECT_EQ(list.dragged[0], (std::vector<int>{1, 3}));
    EXPECT_EQ(list.GetSelectedItems(), (std::vector<int>{1, 3})) << "a drag keeps them";
    list.Click(3);
    EXPECT_EQ(list.GetSelectedItems(), std::vector<int>{3}) << "a click without a drag";
}

} // namespace
