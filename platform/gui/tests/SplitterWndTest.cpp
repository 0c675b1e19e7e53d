#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <vector>

#include "platform/gui/SplitterWnd.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/tests/ApplicationFixture.h"

namespace platform::gui {
namespace {

struct RuleCase {
    const char* what;
    bool mirrored;
    std::vector<RowColInfo> records; // minimum and ideal in, current ignored
    int size;
    std::vector<int> current; // expected
};

// Gaps of 3 pixels throughout; the system border adds 2.
const RuleCase kRuleCases[] = {
    {"the last record takes the rest", false, {{10, 100, 0}, {10, 0, 0}}, 300, {100, 197}},
    {"three records, gaps after all but the last",
     false,
     {{0, 50, 0}, {0, 60, 0}, {0, 0, 0}},
     200,
     {50, 60, 84}},
    {"a record below its minimum gives its space and the border to the previous one",
     false,
     {{10, 280, 0}, {50, 0, 0}},
     300,
     {299, 0}},
    {"no room for the gap: the rest goes to the record less the gap's inside",
     false,
     {{0, 298, 0}, {0, 0, 0}},
     300,
     {299, 0}},
    {"an ideal below the minimum hides the record", false, {{20, 10, 0}, {0, 0, 0}}, 100, {0, 97}},
    {"no space hides everything", false, {{0, 50, 0}, {0, 0, 0}}, 0, {0, 0}},
    {"a negative size counts as none", false, {{0, 50, 0}, {0, 0, 0}}, -5, {0, 0}},
    {"mirrored: the first takes the rest", true, {{0, 0, 0}, {0, 100, 0}}, 300, {197, 100}},
    {"mirrored: a too small record gives its space to the one after it",
     true,
     {{50, 0, 0}, {0, 280, 0}},
     300,
     {0, 299}},
};

TEST(SplitterRules, StandardAndMirroredRulesOverTables) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.what);
        std::vector<RowColInfo> records = c.records;
        if (c.mirrored)
            LayoutRowColMirrored(records, c.size, 3);
        else
            LayoutRowCol(records, c.size, 3);
        std::vector<int> current;
        for (const RowColInfo& r : records)
            current.push_back(r.nCurSize);
        EXPECT_EQ(current, c.current);
    }
}

TEST(SplitterRules, AnIdealBelowTheMinimumIsForgotten) {
    std::vector<RowColInfo> records = {{20, 10, 0}, {0, 0, 0}};
    LayoutRowCol(records, 100, 3);
    EXPECT_EQ(records[0].nIdealSize, 0);
}

class SplitterWndTest : public ApplicationFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(splitter.CreateStatic(nullptr, 2, 1));
        for (int r = 0; r < 2; ++r)
            ASSERT_TRUE(splitter.CreateView(
                r, 0, [] { return new Window; }, QSize(), nullptr));
        splitter.SetRowInfo(0, 100, 10);
        splitter.SetRowInfo(1, 0, 10);
        splitter.resize(200, 304);
        splitter.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
        splitter.RecalcLayout();
    }

    SplitterWnd splitter;
};

TEST_F(SplitterWndTest, PanesSitInTheirCellsByPaneId) {
    QWidget* top = splitter.GetPane(0, 0);
    QWidget* bottom = splitter.GetPane(1, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(ControlId(bottom), 59648 + 16);
    // Border 2, row 0 of 100, gap 7, the rest to row 1.
    EXPECT_EQ(top->geometry(), QRect(2, 2, 196, 100));
    EXPECT_EQ(bottom->geometry(), QRect(2, 109, 196, 193));
    int row = -1, col = -1;
    EXPECT_TRUE(splitter.IsChildPane(bottom, &row, &col));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 0);
}

TEST_F(SplitterWndTest, TheBarIsHitAndDraggingItMovesTheEdge) {
    EXPECT_EQ(splitter.HitTest(QPoint(50, 105)), SplitterWnd::kRowBar + 0);
    EXPECT_EQ(splitter.HitTest(QPoint(50, 50)), 0);
    QTest::mousePress(&splitter, Qt::LeftButton, {}, QPoint(50, 103));
    QTest::mouseMove(&splitter, QPoint(50, 153));
    QTest::mouseRelease(&splitter, Qt::LeftButton, {}, QPoint(50, 153));
    EXPECT_EQ(splitter.RowInfo()[0].nIdealSize, 150);
    EXPECT_EQ(splitter.GetPane(0, 0)->height(), 150);
}

// A dynamic splitter of plain views, up to rows x columns, laid out `side` pixels square.
bool MadeDynamic(SplitterWnd& splitter, int rows, int columns, QSize least, int side) {
    CreateContext context;
    context.newViewClass = [] { return new View; };
    if (!splitter.CreateDynamic(nullptr, rows, columns, least, &context))
        return false;
    splitter.resize(side, side);
    splitter.RecalcLayout();
    return true;
}

// A split in either direction adds the row (column) of new panes, the first keeping the
// pixels asked for; a pane that cannot be made leaves the grid as it was, and a full grid
// takes no more.
TEST(DynamicSplit, RowsAndColumnsSplitOnceAndAFailedPaneUndoesTheSplit) {
    EnsureApplication();
    struct Case {
        const char* what;
        bool rows;
    } cases[] = {{"a row", true}, {"a column", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitterWnd dynamic;
        ASSERT_TRUE(MadeDynamic(dynamic, 2, 2, QSize(10, 10), 300));
        auto split = [&](int before) {
            return c.rows ? dynamic.SplitRow(before) : dynamic.SplitColumn(before);
        };
        auto count = [&] { return c.rows ? dynamic.GetRowCount() : dynamic.GetColumnCount(); };
        auto info = [&] { return c.rows ? dynamic.RowInfo() : dynamic.ColumnInfo(); };
        auto fresh = [&] { return c.rows ? dynamic.GetPane(1, 0) : dynamic.GetPane(0, 1); };
        const WindowClass made = dynamic.DynamicViewClass();
        dynamic.SetDynamicViewClass([]() -> Window* { return nullptr; });
        EXPECT_FALSE(split(100));
        EXPECT_EQ(count(), 1);
        EXPECT_EQ(fresh(), nullptr);

        dynamic.SetDynamicViewClass(made);
        const int whole = info()[0].nCurSize;
        ASSERT_TRUE(split(100));
        EXPECT_EQ(count(), 2);
        ASSERT_NE(fresh(), nullptr);
        EXPECT_NE(fresh(), dynamic.GetPane(0, 0));
        EXPECT_EQ(info()[0].nIdealSize, 98);             // less the border
        EXPECT_EQ(info()[1].nIdealSize, whole - 98 - 7); // the rest, less the bar
        EXPECT_FALSE(split(50));                         // at its maximum
        EXPECT_EQ(count(), 2);
    }
}

TEST_F(SplitterWndTest, ASplitTooSmallForTwoPanesIsRefused) {
    SplitterWnd dynamic;
    ASSERT_TRUE(MadeDynamic(dynamic, 1, 2, QSize(50, 50), 80));
    EXPECT_FALSE(dynamic.SplitColumn(40));
    EXPECT_EQ(dynamic.GetColumnCount(), 1);
    EXPECT_EQ(dynamic.GetPane(0, 1), nullptr);
}

} // namespace
} // namespace platform::gui
