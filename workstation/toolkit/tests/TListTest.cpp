/*
 * Tests TList against a FakeView that answers its questions from tables and records its calls.
 * ListFixture joins the two; a test sets a layout, drives the list by direct calls or synthetic Qt
 * events, then compares what reached the view with what the list reports. The groups cover wrapped
 * layouts and painting, the binary record, the column menu, copied visuals, and mouse, key and
 * timer events. Posted commands and paints arrive when the test pumps pending events, and hooks or
 * global pointers a test sets are put back before its locals go.
 */
#include "workstation/toolkit/TList.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include "platform/core/EventLoop.h"
#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"

using namespace olbem;
using platform::gui::COLORREF;
using platform::gui::PixelAt;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A grid view of `rows` x `columns` cells whose text is "r,c" unless a cell is given one, and
// whose styles come from a table; every call is recorded.
struct FakeView : TListView {
    int rows = 40;
    // The view's own column count, apart from the columns inserted in the list: a column menu test
    // sets it to 9 over a list of 3, which makes submenus for columns 2, 5 and 8.
    int columns = 30;
    std::map<std::pair<int, int>, std::string> texts;
    std::map<std::pair<int, int>, CellStyle> styles;
    CellStyle defaultStyle;
    int frozen = 0;
    std::string sort;
    bool fixed = false;
    bool dragsDisabled = false;
    bool swallowUp = false;

    std::vector<std::string> calls;
    std::vector<std::pair<int, int>> columnActions;
    std::vector<std::uint32_t> menuCommands;
    std::vector<int> rowClicks, actions, moves, selected, loadedRows;
    struct Cell {
        int row, column;
        QRect rect;
    };
    std::vector<Cell> doubleClicks, drags;

    std::vector<std::pair<int, int>> styled; // cells asked for, in order
    FrozenScrollInfo frozenInfo;
    std::vector<std::pair<int, int>> frozenScrolls;
    int GetCellStyle(int row, int column, CellStyle& style) override {
        // Recorded before the lookup, so a cell asked for twice shows up twice; the paint tests
        // count on that to prove each cell is painted once.
        styled.push_back({row, column});
        auto it = styles.find({row, column});
        style = it != styles.end() ? it->second : defaultStyle;
        return 1;
    }
    int EnsureRowLoaded(int row) override {
        loadedRows.push_back(row);
        return 1;
    }
    int GetDisplayText(int row, int column, std::string& out) override {
        auto it = texts.find({row, column});
        out = it != texts.end() ? it->second : std::to_string(row) + "," + std::to_string(column);
        return 1;
    }
    void BeginDrag(int row, const QRect& cell) override { drags.push_back({row, -1, cell}); }
    void OnCellDoubleClick(int row, int column, const QRect& cell) override {
        doubleClicks.push_back({row, column, cell});
    }
    int ShowHeaderMenu(int column, const QPoint&) override {
        calls.push_back("header " + std::to_string(column));
        return 1;
    }
    int MarkColumnSubmenu(platform::gui::Menu&, int column) override {
        calls.push_back("mark " + std::to_string(column));
        return 1;
    }
    void OnSymbolSelected(int row) override { selected.push_back(row); }
    int DoAction(int action, int) override {
        actions.push_back(action);
        return 1;
    }
    int OnRowClick(int item) override {
        rowClicks.push_back(item);
        return 0;
    }
    int IsFixed() const override { return fixed ? 1 : 0; }
    int ScrollFrozenColumns(int code, int pos) override {
        // 0 tells the list that the view has no frozen columns and that it must scroll itself; 1
        // says the view has taken the scroll.
        if (frozen == 0)
            return 0;
        frozenScrolls.push_back({code, pos});
        return 1;
    }
    int GetFrozenScrollInfo(FrozenScrollInfo& info) override {
        info = frozenInfo;
        return 1;
    }
    void MoveSelection(int direction) override { moves.push_back(direction); }
    std::string GetColumnField(int column) const override {
        return "Field" + std::to_string(column);
    }
    void OnColumnAction(int column, int action) override {
        columnActions.push_back({column, action});
    }
    void OnMenuCommand(std::uint32_t id) override { menuCommands.push_back(id); }
    int FrozenColumnCount() const override { return frozen; }
    std::string SortText() const override { return sort; }
    int ColumnCount() const override { return columns; }
    bool DragsDisabled() const override { return dragsDisabled; }
    bool SwallowsButtonUp() const override { return swallowUp; }
};

// A list over a fake view: `listColumns` columns of `width` pixels and `items` items.
struct ListFixture {
    // First: the application exists before the list.
    struct SetUp {
        SetUp() { test::SetUpThemedWindows(); }
    } setUp;
    FakeView view;
    TList list;
    ListFixture(int listColumns, int items, int width = 40) {
        test::SetUpThemedWindows();
        list.SetView(&view);
        for (int c = 0; c < listColumns; ++c)
            list.InsertColumn(c, {"C" + std::to_string(c), width});
        list.SetItemCount(items);
    }
};

// ---- layout ----

TEST(TListLayout, WrappedCellsMapToItemsAndSubItems) {
    // With 3 columns in 2 groups, a record takes two items: row 4, column 5 is item 4 * 2 + 5 / 3
    // = 9, sub-item 5 % 3 = 2.
    const struct {
        int columns, groups, row, column, item, subItem;
    } cases[] = {
        {3, 2, 4, 5, 9, 2},                                         // the record's second line
        {3, 2, 0, 2, 0, 2}, {3, 2, 0, 3, 1, 0}, {3, 1, 4, 5, 4, 5}, // one group: not wrapped
        {0, 2, 4, 5, 4, 5}, // no columns: not wrapped, never a division by zero
    };
    platform::gui::EnsureApplication();
    for (const auto& c : cases) {
        TList list;
        list.SetLayout(c.columns, c.groups);
        EXPECT_EQ(list.MapCell(c.row, c.column), std::make_pair(c.item, c.subItem))
            << c.columns << " columns, " << c.groups << " groups";
    }
    ListFixture f(3, 10);
    f.list.SetLayout(3, 2);
    EXPECT_EQ(f.list.GetRowCount(), 5);
    // Row and column address a record's cell, item and sub-item the line it is shown on; the same
    // text must be found both ways.
    ASSERT_TRUE(f.list.SetCellText(4, 5, "x"));
    EXPECT_EQ(f.list.GetItemText(9, 2), "x");
    EXPECT_EQ(f.list.GetCellText(4, 5), "x");
}

TEST(TListLayout, CellUnderAPointCountsWidthsInHeaderOrder) {
    ListFixture f(3, 10);
    f.list.resize(300, 200);
    f.list.show();
    const int h = f.list.GetItemHeight();
    int row = -1, column = -1;
    QRect cell;
    // x = 45 lies past the first column's 40 pixels, so it is column 1; y is 2 pixels into item 3.
    ASSERT_TRUE(f.list.CellUnder(QPoint(45, h * 3 + 2), row, column, cell));
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 1);
    EXPECT_EQ(cell.left(), 40);
    EXPECT_EQ(cell.right(), 40 + 39 - 1); // the rectangle ends at sum - 1
    // Right of the columns, and below the items: no cell.
    EXPECT_FALSE(f.list.CellUnder(QPoint(125, 2), row, column, cell));
    EXPECT_FALSE(f.list.CellUnder(QPoint(5, h * 11), row, column, cell));
    // Reordered columns: position 0 shows column 2.
    ASSERT_TRUE(f.list.SetColumnOrderArray({2, 0, 1}));
    // After {2, 0, 1} the positions from the left are columns 2, 0 and 1, and x = 5 falls in the
    // first. A position past the last gives -1.
    ASSERT_TRUE(f.list.CellUnder(QPoint(5, 2), row, column, cell));
    EXPECT_EQ(column, 2);
    EXPECT_EQ(f.list.OrderPosOfColumn(2), 0);
    EXPECT_EQ(f.list.ColumnAtOrderPos(1), 0);
    EXPECT_EQ(f.list.ColumnAtOrderPos(3), -1);
    // Wrapped: the second line of record 1 holds columns 3 to 5.
    f.list.SetLayout(3, 2);
    ASSERT_TRUE(f.list.SetColumnOrderArray({0, 1, 2}));
    ASSERT_TRUE(f.list.CellUnder(QPoint(85, h * 3 + 2), row, column, cell));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 5);
}

TEST(TListLayout, PaintingAsksOnlyForTheCellsInTheUpdateRegion) {
    ListFixture f(5, 10);
    f.list.resize(300, 200);
    f.list.show();
    ASSERT_TRUE(f.list.SetColumnWidth(1, 0)); // hidden: skipped, not drawn
    QRect cell;
    ASSERT_TRUE(f.list.GetSubItemRect(2, 3, cell));
    EXPECT_EQ(cell.left(), 80); // column 1 takes no room
    QImage image(f.list.viewport()->size(), QImage::Format_RGB32);
    // The records are emptied so that what follows counts only the direct PaintItems call, not
    // calls made while the list was shown.
    f.view.styled.clear();
    f.view.loadedRows.clear();
    {
        // The DC lives in its own block so that it is gone before the results are read and before
        // the next DC opens on the same image.
        platform::gui::DC dc(&image);
        f.list.PaintItems(dc, cell);
    }
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(f.view.loadedRows, std::vector<int>{2});
    // A whole row asks for every visible column, in header order, none for the hidden one.
    QRect row;
    f.list.GetItemRect(4, row);
    f.view.styled.clear();
    ASSERT_TRUE(f.list.SetColumnOrderArray({4, 0, 1, 2, 3}));
    {
        platform::gui::DC dc(&image);
        f.list.PaintItems(dc, row);
    }
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{4, 4}, {4, 0}, {4, 2}, {4, 3}}));
}

// The viewport's paint events and what they covered.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Adds 1 for a paint event and 0 for others; returning false lets the event go on to the
        // viewport, which still has to paint.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// A live list writes its cells many times between two paints: the paint after them asks for
// each written cell once, for none of the cells between two of them, and a cell painted
// asks for its paint again at its next write.
TEST(TListLayout, CellsWrittenBetweenPaintsArePaintedOnceEach) {
    ListFixture f(8, 12);
    f.list.resize(400, 300);
    f.list.show();
    // The first paint after show must be over before counting starts, or it would be taken for the
    // paint under test.
    platform::gui::PumpPending();
    PaintCount count;
    f.list.viewport()->installEventFilter(&count);
    f.view.styled.clear();
    for (const char* text : {"1", "2", "3"})
        ASSERT_TRUE(f.list.SetCellText(1, 2, text));
    ASSERT_TRUE(f.list.SetCellText(6, 5, "x"));
    platform::gui::PumpPending();
    EXPECT_EQ(count.paints, 1);
    // One rectangle around both cells would span rows 1 to 6 and columns 2 to 5, or 24 cells; only
    // the two written ones may be asked for.
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{1, 2}, {6, 5}}));
    EXPECT_EQ(f.list.GetCellText(1, 2), "3");

    f.view.styled.clear();
    ASSERT_TRUE(f.list.SetCellText(1, 2, "4"));
    platform::gui::PumpPending();
    EXPECT_EQ(count.paints, 2);
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{1, 2}}));

    // Written while hidden, shown, written again: the cell is painted both times.
    f.list.hide();
    // A hidden widget gets no paint event. If this write left the cell counted as still waiting
    // for one, the write after show would ask for none.
    ASSERT_TRUE(f.list.SetCellText(6, 5, "y"));
    f.list.show();
    platform::gui::PumpPending();
    f.view.styled.clear();
    ASSERT_TRUE(f.list.SetCellText(6, 5, "z"));
    platform::gui::PumpPending();
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{6, 5}}));

    // Every cell at once (a refresh): one paint of them all, each once; then one cell again.
    f.view.styled.clear();
    count.paints = 0;
    for (int row = 0; row < 12; ++row)
        for (int column = 0; column < 8; ++column)
            ASSERT_TRUE(f.list.SetCellText(row, column, "r"));
    platform::gui::PumpPending();
    EXPECT_EQ(count.paints, 1);
    // 12 * 8 = 96: one request for each cell, although each was written in a separate call.
    EXPECT_EQ(f.view.styled.size(), 96u);
    f.view.styled.clear();
    ASSERT_TRUE(f.list.SetCellText(3, 3, "s"));
    platform::gui::PumpPending();
    EXPECT_EQ(f.view.styled, (std::vector<std::pair<int, int>>{{3, 3}}));
    f.list.viewport()->removeEventFilter(&count);
}

// Figures are drawn from glyphs laid out for the screen; a recorded picture (as a printer
// gets) is given the texts themselves, and plays back showing the same figures.
TEST(TListLayout, FiguresDrawnIntoAPictureShowAsOnTheScreen) {
    ListFixture f(3, 4, 90);
    f.list.resize(300, 120);
    // Each cell gets its own figure, for example "2001,234.51" in row 2, column 1, so a glyph
    // drawn in the wrong place changes the comparison.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column)
            f.view.texts[{row, column}] =
                std::to_string(1000 * row + column) + ",234.5" + std::to_string(column);
    const QRect all(0, 0, 270, 4 * f.list.GetItemHeight());
    QImage screen(all.size(), QImage::Format_RGB32);
    // QImage memory starts undefined; without the fill, pixels the list leaves alone could differ
    // between the two images.
    screen.fill(Qt::white);
    {
        platform::gui::DC dc(&screen);
        dc.SelectFont(f.list.font());
        f.list.PaintItems(dc, all);
    }
    QPicture picture;
    {
        // The DC has to be gone before the picture is played, as a recording is complete only once
        // its painter has ended.
        platform::gui::DC dc(&picture);
        dc.SelectFont(f.list.font());
        f.list.PaintItems(dc, all);
    }
    QImage played(all.size(), QImage::Format_RGB32);
    played.fill(Qt::white);
    {
        QPainter p(&played);
        picture.play(&p);
    }
    EXPECT_TRUE(played == screen);
}

TEST(TListLayout, FrozenColumnsTakeTheHorizontalScroll) {
    ListFixture f(5, 10);
    f.list.resize(120, 100);
    f.list.show();
    // Without frozen columns the list scrolls itself; with them the view does.
    f.list.OnHScroll(5, 30);
    EXPECT_TRUE(f.view.frozenScrolls.empty());
    // The logical x at the viewport's left edge is the scroll offset: 5 columns of 40 are 200
    // pixels in a list 120 wide, which leaves room to move by 30.
    EXPECT_EQ(f.list.LogicalX(0), 30);
    f.view.frozen = 2;
    f.list.OnHScroll(5, 60);
    EXPECT_EQ(f.view.frozenScrolls, (std::vector<std::pair<int, int>>{{5, 60}}));
    // The offset stays at 30 although 60 was asked for: the view took the scroll, so the list must
    // not move too.
    EXPECT_EQ(f.list.LogicalX(0), 30);
    // The end of a header drag refreshes the bar from the view.
    f.view.frozenInfo = {1, 200, 50, 40};
    f.list.GetHeaderCtrl()->onEndTrack(0, 55);
    // The last of the four values, 40, becomes the offset, replacing the 30 of the list's own
    // scroll.
    EXPECT_EQ(f.list.LogicalX(0), 40);
}

// ---- the record ----

const Bytes kFullRecord = {
    0x03, 0x00, 0x00, 0x00, // columns 3
    0x02, 0x07, 0x00, 0x00, // groups 2 + 0x700: all three blocks
    0x01, 0x00, 0x00, 0x00, // 0x100: own colours
    0x11, 0x22, 0x33, 0x00, //        background
    0x44, 0x55, 0x66, 0x00, //        second background
    0x77, 0x88, 0x99, 0x00, //        text colour
    0x01, 0x00, 0x00, 0x00, // 0x200: horizontal lines
    0xAA, 0xBB, 0xCC, 0x00, //        grid colour
    0x01, 0x00, 0x00, 0x00, // 0x400: vertical lines
    0x00, 0x00, 0x00, 0x00, //        reserved
    0x00, 0x00, 0x00, 0x00, //        header flags
};

TEST(TListRecord, WritesEveryBlock) {
    platform::gui::EnsureApplication();
    TList list;
    list.SetLayout(3, 2);
    list.SetOwnColors(1);
    list.SetColors(0x332211, 0x998877);
    list.SetGridLines(1, 1, 0xCCBBAA);
    // Header flags default to 1, so they are cleared here to match the four zero bytes that end
    // the record.
    list.SetHeaderOwnFont(false);
    TListVisuals v;
    list.GetVisuals(v);
    v.background2 = 0x665544;
    list.SetVisuals(v);
    platform::Archive ar;
    list.Serialize(ar);
    EXPECT_EQ(ar.Buffer(), kFullRecord);
}

TEST(TListRecord, ReadsAnnouncedBlocksAndKeepsDefaultsOfTheOthers) {
    platform::gui::EnsureApplication();
    {
        // 0x301: one group, blocks 0x100 and 0x200; the 0x400 block keeps its defaults.
        Bytes bytes(kFullRecord.begin(), kFullRecord.begin() + 32);
        // The 32 bytes kept are eight int32 values: two for the layout, four for block 0x100 and
        // two for block 0x200. Low byte 01 and next byte 03 then make 0x301.
        bytes[4] = 0x01;
        bytes[5] = 0x03;
        TList list;
        platform::Archive ar(bytes);
        list.Serialize(ar);
        // A reader that expected block 0x400 without its flag would run past the end here;
        // stopping exactly at it shows that the flags decide what is read.
        EXPECT_TRUE(ar.AtEnd());
        EXPECT_EQ(list.RowsPerRecord(), 1);
        EXPECT_EQ(list.ColumnsPerRow(), 3);
        EXPECT_EQ(list.OwnColors(), 1);
        EXPECT_EQ(list.BackgroundColor(), 0x332211u);
        EXPECT_EQ(list.Background2Color(), 0x665544u);
        EXPECT_EQ(list.TextColor(), 0x998877u);
        EXPECT_EQ(list.GridColor(), 0xCCBBAAu);
        EXPECT_TRUE(list.HasGridLines());
        EXPECT_TRUE(list.IsHeaderOwnFont()); // default header flags 1
    }
    {
        // Groups 0 with no blocks: read as 1, so nothing divides by zero.
        const Bytes bytes = {0x03, 0, 0, 0, 0x00, 0, 0, 0};
        ListFixture f(3, 4);
        platform::Archive ar(bytes);
        f.list.Serialize(ar);
        EXPECT_EQ(f.list.RowsPerRecord(), 1);
        EXPECT_EQ(f.list.GetRowCount(), 4);
        EXPECT_EQ(f.list.MapCell(2, 1), std::make_pair(2, 1));
        EXPECT_EQ(f.list.BackgroundColor(), ListDefaultColor(2));
    }
}

TEST(TListRecord, AShortRecordThrowsAndChangesNothing) {
    platform::gui::EnsureApplication();
    TList list;
    // Only the final header flags are missing, so all earlier values could be read; that they are
    // still at their defaults afterwards shows they are applied after the whole record is in.
    const Bytes cut(kFullRecord.begin(), kFullRecord.end() - 4);
    platform::Archive ar(cut);
    EXPECT_THROW(list.Serialize(ar), platform::ArchiveError);
    EXPECT_EQ(list.ColumnsPerRow(), 0);
    EXPECT_EQ(list.RowsPerRecord(), 1);
    EXPECT_EQ(list.OwnColors(), 0);
    EXPECT_EQ(list.BackgroundColor(), ListDefaultColor(2));
}

// ---- the column menu ----

platform::gui::Menu MenuResource() {
    auto menu = platform::gui::Resources::LoadMenu(res::IDR_MULTI_ROW);
    EXPECT_TRUE(menu.has_value());
    // A failed load is reported above without ending the helper, so an empty menu is returned and
    // the caller can go on.
    return menu.value_or(platform::gui::Menu());
}

// The ids of every command of a menu, through its sub-menus.
void CollectIds(const platform::gui::Menu& menu, std::vector<std::uint32_t>& ids) {
    for (const auto& item : menu.Items()) {
        // A popup counts through its entries, not by an id of its own, and entries with id 0, such
        // as separators, are left out.
        if (item.submenu)
            CollectIds(*item.submenu, ids);
        else if (item.id)
            ids.push_back(item.id);
    }
}

TEST(TListColumnMenu, RenumbersEachColumnsCommandsAndTitlesThemByField) {
    ListFixture f(3, 10);
    f.list.SetLayout(3, 2);
    f.view.columns = 9;
    f.view.frozen = 3;
    std::map<std::uint32_t, std::pair<int, int>> choices;
    // Starting at column 2, every third of the view's 9 columns gets a submenu, and choices maps
    // each new id to its column and action.
    const auto menu = f.list.BuildColumnMenu(MenuResource(), 2, choices);
    // "MULTI"'s three items, then columns 2, 5 and 8.
    ASSERT_EQ(menu.GetMenuItemCount(), 6);
    EXPECT_EQ(menu.GetMenuString(3, platform::gui::MF_BYPOSITION), "Field2");
    EXPECT_EQ(menu.GetMenuString(5, platform::gui::MF_BYPOSITION), "Field8");
    EXPECT_TRUE(menu.GetMenuState(1, platform::gui::MF_BYPOSITION) & platform::gui::MF_CHECKED);
    EXPECT_TRUE(menu.GetMenuState(res::ID_COLUMNS_NOSORT, 0) & platform::gui::MF_GRAYED);
    EXPECT_EQ(f.view.calls, (std::vector<std::string>{"mark 2", "mark 5", "mark 8"}));

    // Each column has 16 ids, counted from 3029: column 2 starts at 3029 + 2 * 16 = 3061, and
    // 3076, at offset 15, is its last.
    const struct {
        std::uint32_t command;
        std::uint32_t id;
    } column2[] = {
        {res::ID_COLUMNS_BACKGROUND, 3061},
        {res::ID_COLUMNS_SORTWITHIN_ASCENDING, 3066},
        {res::ID_COLUMNS_ALIGNMENT_LEFT, 3069},
        {res::ID_COLUMNS_TICK, 3076},
    };
    std::vector<std::uint32_t> ids;
    CollectIds(*menu.GetSubMenu(3), ids);
    EXPECT_EQ(ids.size(), TList::ColumnCommandMap().size());
    for (const auto& c : column2) {
        EXPECT_NE(std::find(ids.begin(), ids.end(), c.id), ids.end()) << c.command;
        // at() throws for an id without a choice, so a missing entry fails the test rather than
        // being added as an empty pair.
        EXPECT_EQ(choices.at(c.id), std::make_pair(2, TList::ColumnCommandMap().at(c.command)));
    }
    // The texts are kept.
    EXPECT_EQ(menu.GetSubMenu(3)->GetMenuString(3061, 0), "&Background...");
}

TEST(TListColumnMenu, ChoicesReachTheViewAsColumnAndAction) {
    ListFixture f(83, 2, 10);
    f.list.SetLayout(83, 2);
    f.view.columns = 84;
    f.view.sort = "Name";
    std::map<std::uint32_t, std::pair<int, int>> choices;
    const auto menu = f.list.BuildColumnMenu(MenuResource(), 0, choices);
    ASSERT_EQ(menu.GetMenuItemCount(), 5); // columns 0 and 83
    EXPECT_FALSE(menu.GetMenuState(res::ID_COLUMNS_NOSORT, 0) & platform::gui::MF_GRAYED);
    // 3029 (column 0's first entry) and 4360 (column 83's "Ascending" of Sort) are the
    // list's own; ID_COLUMNS_INSERT came from elsewhere and reaches the view as a command.
    for (std::uint32_t id : {3029u, 4360u, std::uint32_t(res::ID_COLUMNS_INSERT)})
        f.list.DispatchColumnMenuChoice(id, choices);
    // 3029 + 83 * 16 = 4357, so 4360 is action 3 of column 83. An id not found in choices goes to
    // OnMenuCommand unchanged.
    EXPECT_EQ(f.view.columnActions, (std::vector<std::pair<int, int>>{{0, 0}, {83, 3}}));
    EXPECT_EQ(f.view.menuCommands, std::vector<std::uint32_t>{res::ID_COLUMNS_INSERT});
}

TEST(TListColumnMenu, AMenuWithoutItsPopupsShowsNothing) {
    ListFixture f(3, 4);
    f.list.SetLayout(3, 2);
    platform::gui::Menu onlyMulti;
    // "MULTI" is there but the popup for the columns is not, and then the result is empty rather
    // than a menu of the fixed items alone.
    onlyMulti.AppendPopup("MULTI", std::make_shared<platform::gui::Menu>());
    std::map<std::uint32_t, std::pair<int, int>> choices;
    EXPECT_EQ(f.list.BuildColumnMenu(onlyMulti, 0, choices).GetMenuItemCount(), 0);
    EXPECT_EQ(f.list.BuildColumnMenu(platform::gui::Menu(), 0, choices).GetMenuItemCount(), 0);
    EXPECT_TRUE(choices.empty());
}

TEST(TListColumnMenu, AHeaderClickShowsTheMenuOrAsksTheView) {
    ListFixture f(3, 4);
    f.list.resize(300, 200);
    f.list.show();
    std::vector<std::string> titles;
    auto previous =
        SetPopupTracker([&](const platform::gui::Menu& m, const QPoint&, QWidget*, bool) {
            // Positions 0 to 2 are the fixed items, so the column titles begin at 3.
            for (int i = 3; i < m.GetMenuItemCount(); ++i)
                titles.push_back(m.GetMenuString(std::uint32_t(i), platform::gui::MF_BYPOSITION));
            return std::uint32_t(3029 + 16 * 1 + 11); // column 1, "Text"
        });
    // Unwrapped: the view's header menu.
    f.list.GetHeaderCtrl()->onItemClick(1);
    EXPECT_EQ(f.view.calls, std::vector<std::string>{"header 1"});
    EXPECT_TRUE(titles.empty());
    // Wrapped: one submenu per column of the clicked group position.
    f.list.SetLayout(3, 2);
    f.view.columns = 6;
    f.list.GetHeaderCtrl()->onItemClick(1);
    SetPopupTracker(previous);
    EXPECT_EQ(f.list.ClickedColumn(), 1);
    EXPECT_EQ(titles, (std::vector<std::string>{"Field1", "Field4"}));
    EXPECT_EQ(f.view.columnActions, (std::vector<std::pair<int, int>>{{1, 11}}));
}

// ---- visuals ----

TEST(TListVisualsCopy, PastesColoursAndFontOntoAnotherList) {
    platform::gui::EnsureApplication();
    TList from, to;
    from.SetOwnColors(1);
    from.SetColors(0x102030, 0x405060);
    from.SetGridLines(1, 0, 0x708090);
    from.SetListFont(platform::gui::MakePointFont("Arial", 140), true);
    // The copy goes through storage shared by the lists, so it has to come before the paste.
    from.CopyVisualsToGlobal();
    to.PasteVisuals();
    EXPECT_EQ(to.BackgroundColor(), 0x102030u);
    EXPECT_EQ(to.TextColor(), 0x405060u);
    EXPECT_EQ(to.GridColor(), 0x708090u);
    EXPECT_EQ(to.OwnColors(), 1);
    // The font passes through a log font on the way, which can round its size, so the expected
    // value takes the same route.
    EXPECT_EQ(to.font().pixelSize(),
              vantrel::QFontFromLogFont(vantrel::LogFontFromQFont(from.font())).pixelSize());
    // CopyVisuals takes the flags, not the colours.
    TList third;
    third.CopyVisuals(from);
    EXPECT_EQ(third.OwnColors(), 1);
    EXPECT_EQ(third.GridColor(), 0x708090u);
    EXPECT_EQ(third.BackgroundColor(), ListDefaultColor(2));
}

// ---- events ----

void SendMouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    // buttons is the state after the event: the left button while pressed and none once released.
    // A move names no button of its own, as Qt has it.
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void SendKey(QWidget* w, QEvent::Type type, int key) {
    QKeyEvent e(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

TEST(TListEvents, AClickCallsTheViewAndPostsToTheMainWindow) {
    ListFixture f(3, 10);
    platform::gui::Window main;
    std::vector<platform::gui::WPARAM> commands;
    main.OnMessage(platform::gui::WM_COMMAND, [&](platform::gui::WPARAM w, platform::gui::LPARAM) {
        commands.push_back(w);
        return platform::gui::LRESULT(0);
    });
    // The list posts to this global pointer, so it is cleared again before main goes out of scope.
    platform::gui::SetMainWnd(&main);
    f.list.resize(300, 200);
    f.list.show();
    QWidget* vp = f.list.viewport();
    const QPoint p(50, f.list.GetItemHeight() * 2 + 3);
    SendMouse(vp, QEvent::MouseButtonPress, p, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, p, Qt::NoButton);
    // Posted commands wait in the queue until pumped, and must arrive while main is still set.
    platform::gui::PumpPending();
    platform::gui::SetMainWnd(nullptr);
    EXPECT_EQ(f.view.rowClicks, std::vector<int>{2});
    EXPECT_EQ(f.view.selected, std::vector<int>{2});
    EXPECT_EQ(commands, std::vector<platform::gui::WPARAM>{res::CmdRefreshRibbon});
    EXPECT_EQ(f.list.GetNextSelectedItem(), 2);
    // A view that swallows the button-up gets no click.
    f.view.swallowUp = true;
    SendMouse(vp, QEvent::MouseButtonPress, p, Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, p, Qt::NoButton);
    EXPECT_EQ(f.view.rowClicks.size(), 1u);
}

TEST(TListEvents, FunctionAndArrowKeysReachTheView) {
    ListFixture f(3, 10);
    const struct {
        QEvent::Type type;
        int key;
    } keys[] = {
        {QEvent::KeyPress, Qt::Key_F5},     {QEvent::KeyPress, Qt::Key_F1},
        {QEvent::KeyPress, Qt::Key_F12},    {QEvent::KeyPress, Qt::Key_F13},
        {QEvent::KeyRelease, Qt::Key_Up},   {QEvent::KeyRelease, Qt::Key_Down},
        {QEvent::KeyRelease, Qt::Key_Left}, {QEvent::KeyRelease, Qt::Key_F5},
    };
    for (const auto& k : keys)
        SendKey(&f.list, k.type, k.key);
    // Function keys act on press and give their own number, arrows act on release and give -1 or
    // 1. F13, Left and the release of F5 add nothing.
    EXPECT_EQ(f.view.actions, (std::vector<int>{5, 1, 12}));
    EXPECT_EQ(f.view.moves, (std::vector<int>{-1, 1}));
}

TEST(TListEvents, ADoubleClickPassesRowColumnAndCell) {
    ListFixture f(3, 10);
    f.list.SetLayout(3, 2);
    f.list.resize(300, 200);
    f.list.show();
    const int h = f.list.GetItemHeight();
    // y is in item 5, the second line of record 2, and x = 90 is position 2, so the column is 3 +
    // 2 = 5.
    SendMouse(f.list.viewport(), QEvent::MouseButtonDblClick, QPoint(90, h * 5 + 1),
              Qt::LeftButton);
    ASSERT_EQ(f.view.doubleClicks.size(), 1u);
    EXPECT_EQ(f.view.doubleClicks[0].row, 2);
    EXPECT_EQ(f.view.doubleClicks[0].column, 5);
    // The rectangle is that of the line clicked, item 5, and again ends one short: 80 + 39 - 1 =
    // 118.
    EXPECT_EQ(f.view.doubleClicks[0].rect, QRect(QPoint(80, h * 5), QPoint(118, h * 6 - 1)));
    // Below the items nothing is passed.
    SendMouse(f.list.viewport(), QEvent::MouseButtonDblClick, QPoint(10, h * 12), Qt::LeftButton);
    EXPECT_EQ(f.view.doubleClicks.size(), 1u);
}

TEST(TListEvents, ADragStartsOnACellUnlessTheViewDisablesDrags) {
    ListFixture f(3, 10);
    f.list.resize(300, 200);
    f.list.show();
    QWidget* vp = f.list.viewport();
    const int h = f.list.GetItemHeight();
    auto drag = [&] {
        SendMouse(vp, QEvent::MouseButtonPress, QPoint(10, h + 2), Qt::LeftButton);
        // 50 pixels with the button held is far beyond Qt's usual drag distance, so the press
        // turns into a drag of the item it began on.
        SendMouse(vp, QEvent::MouseMove, QPoint(60, h + 2), Qt::LeftButton);
        SendMouse(vp, QEvent::MouseButtonRelease, QPoint(60, h + 2), Qt::NoButton);
    };
    drag();
    ASSERT_EQ(f.view.drags.size(), 1u);
    EXPECT_EQ(f.view.drags[0].row, 1);
    EXPECT_TRUE(f.view.rowClicks.empty()); // a drag is no click
    f.view.dragsDisabled = true;
    drag();
    EXPECT_EQ(f.view.drags.size(), 1u);
}

TEST(TListEvents, RestingInTheRightEdgeAsksTheFrameForItsBar) {
    platform::ManualLoop loop;
    // Timers started below must land on this loop, whose time moves only by Advance, so it is set
    // before any window exists.
    platform::EventLoop::SetCurrent(&loop);
    {
        test::SetUpThemedWindows();
        platform::gui::FrameWnd frame;
        std::vector<platform::gui::WPARAM> commands;
        frame.OnMessage(platform::gui::WM_COMMAND,
                        [&](platform::gui::WPARAM w, platform::gui::LPARAM) {
                            commands.push_back(w);
                            return platform::gui::LRESULT(0);
                        });
        FakeView view;
        view.fixed = true;
        // The list is declared last, so it goes before the view it points to and before its parent
        // frame. The inner block makes all of them go before the loop is unset.
        TList list(&frame);
        list.SetView(&view);
        list.InsertColumn(0, {"A", 100});
        list.SetItemCount(5);
        frame.resize(300, 200);
        list.setGeometry(0, 0, 300, 200);
        frame.show();
        QWidget* vp = list.viewport();
        const int right = vp->width() - 1;
        SendMouse(vp, QEvent::MouseMove, QPoint(right - 3, 20), Qt::NoButton);
        // One step short of 2000, the timer must not have fired; pumping before the check makes
        // sure that a posted command would have been seen.
        loop.Advance(1999);
        platform::gui::PumpPending();
        EXPECT_TRUE(commands.empty());
        loop.Advance(1);
        platform::gui::PumpPending();
        EXPECT_EQ(commands, std::vector<platform::gui::WPARAM>{res::ID_MAINVIEW_SHOW});
        // Leaving the band before the delay stops it; outside it nothing starts.
        commands.clear();
        SendMouse(vp, QEvent::MouseMove, QPoint(right, 20), Qt::NoButton);
        loop.Advance(1000);
        // right - 3 lies in the band and right - 8 outside it. The move out comes at 1000, and
        // 3000 more would be ample for a timer still running.
        SendMouse(vp, QEvent::MouseMove, QPoint(right - 8, 20), Qt::NoButton);
        loop.Advance(3000);
        platform::gui::PumpPending();
        EXPECT_TRUE(commands.empty());
        // A view without the flag never starts the timer.
        view.fixed = false;
        SendMouse(vp, QEvent::MouseMove, QPoint(right, 20), Qt::NoButton);
        loop.Advance(3000);
        platform::gui::PumpPending();
        EXPECT_TRUE(commands.empty());
    }
    platform::EventLoop::SetCurrent(nullptr);
}

} // namespace
