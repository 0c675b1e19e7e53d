// The splitter of split windows, the nested split frame and the split child frame: layouts,
// their archive, splitting panes, relaying symbols, saving and reopening.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/Document.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/TSplitter.h"
#include "workstation/views/ZorvView.h"
#include "workstation/views/tests/PaneTree.h"

namespace olbem {
namespace {

using platform::gui::Window;

// Lays each value out as four bytes, lowest first, to match the archive: 303 is 0x12F and becomes
// 2F 01 00 00. The cast to unsigned comes before the shift so that negative values keep their bit
// pattern, -2 giving FE FF FF FF.
std::vector<std::uint8_t> Longs(std::initializer_list<std::int32_t> values) {
    std::vector<std::uint8_t> out;
    for (std::int32_t v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    return out;
}

// An archive made without bytes stores and one made from bytes loads, so the same Serialize call
// serves both ways. Comparing two results of this function compares two layouts.
std::vector<std::uint8_t> Saved(TSplitter& splitter) {
    platform::Archive ar;
    splitter.Serialize(ar);
    return ar.Buffer();
}

// A pane that keeps a symbol: it answers the question for it and takes announcements.
class SymbolPane : public platform::gui::View {
public:
    // One message serves both purposes, told apart by its first parameter, while the second is the
    // address of the sender's string. For a question the pane writes into that string; for any
    // other code it reads from it.
    explicit SymbolPane(std::string s = {}) : symbol(std::move(s)) {
        OnMessage(res::MsgSymbolSelected, [this](platform::gui::WPARAM w, platform::gui::LPARAM l) {
            auto* text = reinterpret_cast<std::string*>(l);
            if (w == platform::gui::WPARAM(kQuestionCode)) {
                // A pane without a symbol answers 0 and leaves the string alone, so it cannot be
                // taken for the source of an empty symbol.
                if (symbol.empty())
                    return platform::gui::LRESULT(0);
                *text = symbol;
                return platform::gui::LRESULT(kQuestionCode);
            }
            // An announcement is only recorded, and the pane's own symbol stays as built. Tests
            // can thus count how often each pane was told.
            received.push_back(*text);
            return platform::gui::LRESULT(0);
        });
    }
    std::string symbol;
    std::vector<std::string> received;
};

// The symbol is captured by value because the factory may run after the argument is gone, and may
// run more than once.
platform::gui::WindowClass SymbolPaneClass(std::string symbol = {}) {
    return [symbol]() -> Window* { return new SymbolPane(symbol); };
}

// A thin splitter of two rows over two symbol panes, laid out at 200 x `height`.
struct TwoRows {
    // Row 0 asks for 100 and the last row takes what the 3-pixel bar leaves: a height of 303 gives
    // row 1 200 pixels, and 403 gives it 300.
    explicit TwoRows(int height) {
        splitter.SetThinBars(true);
        // The checks here are EXPECT and not ASSERT, because the ASSERT macros return from the
        // function and do not compile in a constructor.
        EXPECT_TRUE(splitter.CreateStatic(nullptr, 2, 1));
        for (int r = 0; r < 2; ++r)
            EXPECT_TRUE(splitter.CreateView(r, 0, SymbolPaneClass(), QSize(), nullptr));
        splitter.SetRowInfo(0, 100, 10);
        // An ideal size of 0 with a minimum of 10: the height of this row comes from the space
        // left over, not from its ideal.
        splitter.SetRowInfo(1, 0, 10);
        splitter.resize(200, height);
        splitter.LayoutPanes(false);
    }
    TSplitter splitter;
};

class SplitWindows : public ::testing::Test {
protected:
    // Qt needs its application object before the first widget is built, and the tests build
    // splitters straight away.
    void SetUp() override { platform::gui::EnsureApplication(); }
};

TEST_F(SplitWindows, SplitterLayoutBytes) {
    // Row 1 was set up with an ideal size of 0, so the 200 expected in its ideal field shows that
    // saving writes the current size there.
    TwoRows two(303);
    // rows, columns in use; maximum rows, columns; row records {min, ideal, current} with
    // ideal written as the current size; then the column record.
    EXPECT_EQ(Saved(two.splitter), Longs({2, 1, 2, 1,     //
                                          10, 100, 100,   // row 0
                                          10, 200, 200,   // row 1: 303 - 100 - 3
                                          0, 200, 200})); // the column
}

// Each bad archive must throw before the splitter is touched, which is checked by saving it again
// and comparing with the bytes from before.
TEST_F(SplitWindows, BadLayoutsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Four counts come first, then three values for each row held and each column held. A layout
    // of one by one therefore needs ten values; the case cut short has eight.
    const Case cases[] = {
        {"no rows in use", Longs({0, 1, 1, 1, 0, 0, 0, 0, 0, 0})},
        {"more rows in use than held", Longs({2, 1, 1, 1, 0, 0, 0, 0, 0, 0})},
        {"seventeen rows", Longs({1, 1, 17, 1})},
        {"no columns held", Longs({1, 1, 1, 0, 0, 0, 0})},
        {"a size below -1", Longs({1, 1, 1, 1, -2, 0, 0, 0, 0, 0})},
        {"a size past 32767", Longs({1, 1, 1, 1, 0, 32768, 0, 0, 0, 0})},
        {"cut short", Longs({1, 1, 1, 1, 0, 0, 0, 0})},
    };
    TwoRows two(303);
    const auto before = Saved(two.splitter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Archive ar(c.bytes);
        EXPECT_THROW(two.splitter.Serialize(ar), platform::ArchiveError);
        EXPECT_EQ(Saved(two.splitter), before);
    }
    // The widest layout is taken: sixteen by sixteen, sizes -1 and 32767.
    std::vector<std::int32_t> wide = {16, 16, 16, 16};
    // Sixteen rows and sixteen columns make 32 records, each with minimum -1, ideal 32767 and
    // current 0, the outermost sizes accepted.
    for (int i = 0; i < 32; ++i)
        wide.insert(wide.end(), {-1, 32767, 0});
    std::vector<std::uint8_t> bytes;
    // Longs takes only a braced list, so the vector is turned into the same byte order here.
    for (std::int32_t v : wide)

        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
    platform::Archive ar(bytes);
    TSplitter loaded;
    EXPECT_NO_THROW(loaded.Serialize(ar));
    EXPECT_EQ(loaded.GetMaxRowCount(), 16);
}

TEST_F(SplitWindows, ADraggedSecondRowSavesAndRestoresItsHeight) {
    TwoRows two(403);
    two.splitter.show();
    // The drag is sent as mouse events at pixel positions, so the splitter has to be on screen and
    // laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&two.splitter));
    // Drag the bar so that the second row is 150 high: 403 - 3 - 150 = 250 for the first.
    QTest::mousePress(&two.splitter, Qt::LeftButton, {}, QPoint(50, 101));
    // The bar begins at 100, below the first row, so the press at 101 lands on it. Moving 150
    // pixels down turns the first row's 100 into 250.
    QTest::mouseMove(&two.splitter, QPoint(50, 251));
    QTest::mouseRelease(&two.splitter, Qt::LeftButton, {}, QPoint(50, 251));
    ASSERT_EQ(two.splitter.RowInfo()[1].nCurSize, 150);
    const auto bytes = Saved(two.splitter);
    platform::Archive read(bytes);
    // A splitter without panes can read a layout. It only carries the sizes here, until CopyLayout
    // hands them to a splitter that has panes.
    TSplitter layout;
    layout.Serialize(read);
    // The ideal size has to follow the drag as well, since the next layout starts from it.
    EXPECT_EQ(layout.RowInfo()[1].nIdealSize, 150);
    EXPECT_EQ(layout.RowInfo()[1].nCurSize, 150);

    TwoRows again(403);
    again.splitter.CopyLayout(layout);
    // Copying the layout brings the sizes over; this call then places the panes by them.
    again.splitter.LayoutPanes(false);
    EXPECT_EQ(again.splitter.RowInfo()[1].nCurSize, 150);
    // Rows below the first start 3 pixels down, under the bar's lines.
    EXPECT_EQ(again.splitter.GetPane(1, 0)->height(), 147);
    EXPECT_EQ(Saved(again.splitter), bytes);
}

TEST_F(SplitWindows, AReverseLayoutGrowsOnlyTheFirstRow) {
    TwoRows two(303);
    // TwoRows leaves row 1 with an ideal of 0. It needs a height of its own here, because a
    // reverse layout gives the spare space to row 0.
    two.splitter.SetRowInfo(1, 100, 10);
    two.splitter.LayoutPanes(true);
    EXPECT_EQ(two.splitter.RowInfo()[1].nCurSize, 100);
    // Only the growth matters: the splitter becomes 100 taller, from 303 to 403, and all of it
    // must go to this row.
    const int first = two.splitter.RowInfo()[0].nCurSize;
    two.splitter.resize(200, 403);
    two.splitter.LayoutPanes(true);
    EXPECT_EQ(two.splitter.RowInfo()[1].nCurSize, 100);
    EXPECT_EQ(two.splitter.RowInfo()[0].nCurSize, first + 100);
}

TEST_F(SplitWindows, SwappingTwoRowsExchangesPanesAndHeights) {
    TwoRows two(303);
    QWidget* top = two.splitter.GetPane(0, 0);
    QWidget* bottom = two.splitter.GetPane(1, 0);
    // The rows start at 100 and 200, and each pane takes its height along, so they end at 200 and
    // 100.
    EXPECT_EQ(two.splitter.SwapPanes(), 1);
    EXPECT_EQ(two.splitter.GetPane(0, 0), bottom);
    EXPECT_EQ(two.splitter.GetPane(1, 0), top);
    EXPECT_EQ(two.splitter.RowInfo()[0].nCurSize, 200);
    // The ideal is exchanged along with the current size; otherwise the next layout would start
    // from the old height.
    EXPECT_EQ(two.splitter.RowInfo()[0].nIdealSize, 200);
    EXPECT_EQ(two.splitter.RowInfo()[1].nCurSize, 100);
}

TEST_F(SplitWindows, ADynamicSplitterIsStaticAfterTheFirstRelease) {
    TSplitter splitter;
    platform::gui::CreateContext context;
    // The splitter makes its first pane from this factory, so the context must be filled in before
    // CreateDynamic.
    context.newViewClass = [] { return new SymbolPane; };
    ASSERT_TRUE(splitter.CreateDynamic(nullptr, 2, 2, QSize(10, 10), &context));
    splitter.resize(200, 200);
    splitter.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splitter));
    EXPECT_TRUE(splitter.SplitterStyle() & TSplitter::SPLS_DYNAMIC_SPLIT);
    // Releasing the right button does not end the dynamic state; the left click at the same point
    // does, so the button alone makes the difference.
    QTest::mouseClick(&splitter, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(splitter.SplitterStyle() & TSplitter::SPLS_DYNAMIC_SPLIT);
    QTest::mouseClick(&splitter, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(splitter.SplitterStyle() & TSplitter::SPLS_DYNAMIC_SPLIT);
}

// A split child frame over a plain document, its first pane made from `first`.
struct Frame {
    // The factory must make a View: the context wants that type, and the static_cast from Window
    // does not check it.
    explicit Frame(platform::gui::WindowClass first = SymbolPaneClass("SYM")) {
        context.newViewClass = [first] { return static_cast<platform::gui::View*>(first()); };
        // New views are attached to the document named here, so it is set before OnCreateClient
        // makes the first pane.
        context.currentDoc = &doc;
        EXPECT_TRUE(frame.OnCreateClient(context));
        frame.resize(600, 400);
        frame.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&frame));
    }
    QPoint Centre(QWidget* w) const { return w->mapToGlobal(w->rect().center()); }
    // Declared before the frame, so the document and the context outlive the frame and the views
    // in it.
    platform::gui::Document doc;
    platform::gui::CreateContext context;
    SplitChildFrm frame;
};

TEST_F(SplitWindows, SplittingTheOnlyPaneAddsAColumnAndTheNewPaneTakesTheSymbol) {
    Frame f;
    TSplitter& s = f.frame.Splitter();
    // FindTarget remembers both the pane under the point and the splitter holding it; TargetPane
    // and TargetSplitter read them back.
    ASSERT_TRUE(f.frame.FindTarget(f.Centre(s.GetPane(0, 0))));
    EXPECT_EQ(f.frame.TargetSplitter(), &s);
    // Swap is disabled on a lone pane.
    platform::gui::CmdUI swap(res::ID_MAIN_SWAP);
    // An Update call does not run the command. It asks the frame to set the state of the CmdUI
    // passed in, which is read on the next line.
    f.frame.OnCmdMsg(res::ID_MAIN_SWAP, platform::gui::CmdTarget::Kind::Update, &swap);
    EXPECT_FALSE(swap.m_enabled);

    Window* fresh = s.SplitPaneRight(f.frame.TargetPane(), SymbolPaneClass(), &f.context);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(s.GetColumnCount(), 2);
    EXPECT_EQ(s.GetPane(0, 1), fresh);
    EXPECT_EQ(s.ColumnInfo()[1].nCurSize, 100);
    EXPECT_EQ(static_cast<platform::gui::View*>(fresh)->GetDocument(), &f.doc);
    std::string symbol;
    // The new pane was made without a symbol and answers 0, so the symbol found here is the first
    // pane's.
    ASSERT_TRUE(f.frame.FindPaneSymbol(&symbol));
    EXPECT_EQ(symbol, "SYM");

    // A fresh object, because the first one already holds the disabled state and could hide a
    // missing update.
    platform::gui::CmdUI again(res::ID_MAIN_SWAP);
    f.frame.OnCmdMsg(res::ID_MAIN_SWAP, platform::gui::CmdTarget::Kind::Update, &again);
    EXPECT_TRUE(again.m_enabled);
}

TEST_F(SplitWindows, NestedFramesTakeSplitsAndRelaySymbolsToEveryPane) {
    Frame f;
    TSplitter& s = f.frame.Splitter();
    // Kept as a pointer and not as a cell, because the pane moves into a nested frame at the
    // second split and its cell changes.
    QWidget* first = s.GetPane(0, 0);
    ASSERT_NE(s.SplitPaneRight(first, SymbolPaneClass(), &f.context), nullptr);
    // The second split nests a frame in the first pane's place; the outer keeps two panes.
    Window* below = s.SplitPaneDown(first, SymbolPaneClass(), &f.context);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(s.GetColumnCount(), 2);
    EXPECT_EQ(s.GetRowCount(), 1);
    auto* nested = dynamic_cast<SplitFrm*>(s.GetPane(0, 0));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetPane(0, 0), first);
    EXPECT_EQ(nested->GetPane(1, 0), below);
    // Once more inside the nested frame: a frame two levels down.
    Window* deepest = nested->Splitter().SplitPaneRight(below, SymbolPaneClass(), &f.context);
    ASSERT_NE(deepest, nullptr);
    // The new frames must be laid out before screen points are worked out from their panes.
    QApplication::processEvents();

    TSplitter* splitter = nullptr;
    QWidget* pane = nullptr;
    // The search goes down through both nested frames and reports the innermost pane with its own
    // splitter, not the frame that fills the outer cell.
    ASSERT_TRUE(nested->PaneFromPoint(f.Centre(deepest), splitter, pane));
    EXPECT_EQ(pane, deepest);
    // The last split put a new frame where the lower pane was, so cell (1, 0) of the nested frame
    // now holds a SplitFrm.
    EXPECT_EQ(splitter, &dynamic_cast<SplitFrm*>(nested->GetPane(1, 0))->Splitter());
    ASSERT_TRUE(f.frame.FindTarget(f.Centre(deepest)));
    EXPECT_EQ(f.frame.TargetPane(), deepest);

    // A symbol chosen in the deepest pane (announced to its frame, as a grid view does)
    // reaches every pane, nested ones included.
    auto* home = dynamic_cast<SplitFrm*>(deepest->parentWidget()->parentWidget());
    // A pane's parent is its splitter and the splitter's parent is the frame, hence the two steps
    // up.
    ASSERT_NE(home, nullptr);
    std::string chosen = "ABC";
    home->SendMessage(res::MsgSymbolSelected, kSelectedCode,
                      reinterpret_cast<platform::gui::LPARAM>(&chosen));
    // The whole list is compared, so a pane told twice fails as surely as one left out. The relay
    // must not send a symbol round in a circle.
    for (SymbolPane* p : f.frame.findChildren<SymbolPane*>())
        EXPECT_EQ(p->received, std::vector<std::string>{"ABC"});
    EXPECT_EQ(f.frame.findChildren<SymbolPane*>().size(), 4u);
}

platform::gui::WindowClass GridClass() {
    return PaneClassOf("ZorvView");
}

// The whole window this time: rectangle, splitter layout, then the list of panes with their
// contents.
std::vector<std::uint8_t> SavedFrame(SplitChildFrm& frame) {
    platform::Archive ar;
    frame.Serialize(ar);
    return ar.Buffer();
}

TEST_F(SplitWindows, ATwoByTwoWindowSavesAndReopensAllFourPanes) {
    // Static, so the address passed to AddPaneRight and AddPaneDown stays valid for longer than
    // the frames. The factory sets the object name, which the test compares after reopening.
    static const ViewClass grid{"ZorvView", [] {
                                    auto* v = new ZorvView;
                                    v->setObjectName("ZorvView");
                                    return static_cast<platform::gui::View*>(v);
                                }};
    Frame f(GridClass());
    ASSERT_NE(f.frame.AddPaneRight(&grid), nullptr);
    // A column is added first, then a row across both columns, which makes four cells in one
    // splitter without a nested frame.
    ASSERT_EQ(f.frame.AddPaneDown(&grid), 1);
    TSplitter& s = f.frame.Splitter();
    ASSERT_EQ(s.GetRowCount(), 2);
    ASSERT_EQ(s.GetColumnCount(), 2);
    const auto bytes = SavedFrame(f.frame);

    Frame g(GridClass());
    platform::Archive ar(bytes);
    g.frame.Serialize(ar);
    TSplitter& t = g.frame.Splitter();
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
            SCOPED_TRACE(testing::Message() << r << "," << c);
            ASSERT_NE(t.GetPane(r, c), nullptr);
            EXPECT_EQ(t.GetPane(r, c)->objectName(), s.GetPane(r, c)->objectName());
        }
    // The rectangle and layout come back as saved; a fresh grid gains the local database on
    // its first load, so the reopened window is the one that must save as it was read.
    const auto again = SavedFrame(g.frame);
    // Those 80 bytes are 16 for the rectangle, 16 for the four counts and 48 for two row and two
    // column records of 12 bytes each. What follows is pane data.
    ASSERT_GE(again.size(), 80u);
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 80, again.begin()));
    Frame h(GridClass());
    platform::Archive third(again);
    h.frame.Serialize(third);
    EXPECT_EQ(SavedFrame(h.frame), again);
}

using test::PaneTree;

// Loading must return to the right level after the innermost frame: the pane below it belongs to
// the middle frame, and the last one to the window. Both inner directions are tried, because the
// innermost frame can be one row or one column.
TEST_F(SplitWindows, AFrameNestedInTheFirstRowOfANestedFrameKeepsThePaneBelowIt) {
    for (bool innerRight : {true, false}) {
        SCOPED_TRACE(innerRight ? "inner split right" : "inner split down");
        Frame f(GridClass());
        TSplitter& s = f.frame.Splitter();
        QWidget* first = s.GetPane(0, 0);
        ASSERT_NE(s.SplitPaneRight(first, GridClass(), &f.context), nullptr);
        ASSERT_NE(s.SplitPaneDown(first, GridClass(), &f.context), nullptr);
        auto* rows = dynamic_cast<SplitFrm*>(s.GetPane(0, 0));
        ASSERT_NE(rows, nullptr);
        // The first pane already lives in the nested frame, so the split must be asked of that
        // frame's splitter and not of the outer one.
        ASSERT_NE(innerRight ? rows->Splitter().SplitPaneRight(first, GridClass(), &f.context)
                             : rows->Splitter().SplitPaneDown(first, GridClass(), &f.context),
                  nullptr);
        ASSERT_NE(dynamic_cast<SplitFrm*>(rows->GetPane(0, 0)), nullptr);
        const std::string tree = PaneTree(s);
        ASSERT_EQ(tree, innerRight ? "1x2[2x1[1x2[ZorvView ZorvView ] ZorvView ] ZorvView ]"
                                   : "1x2[2x1[2x1[ZorvView ZorvView ] ZorvView ] ZorvView ]");
        const auto bytes = SavedFrame(f.frame);

        Frame g(GridClass());
        platform::Archive ar(bytes);
        g.frame.Serialize(ar);
        QApplication::processEvents();
        EXPECT_EQ(PaneTree(g.frame.Splitter()), tree);
        const auto grids = g.frame.findChildren<ZorvView*>();
        // The first pane and one new pane for each of the three splits.
        EXPECT_EQ(grids.size(), 4u);
        for (ZorvView* v : grids) {
            EXPECT_TRUE(v->isVisibleTo(&g.frame));
            EXPECT_FALSE(v->geometry().isEmpty());
        }
        // The bytes are compared from this second save onward, since loading a grid for the first
        // time can add to what it stores.
        const auto again = SavedFrame(g.frame);
        Frame h(GridClass());
        platform::Archive third(again);
        h.frame.Serialize(third);
        EXPECT_EQ(PaneTree(h.frame.Splitter()), tree);
        EXPECT_EQ(SavedFrame(h.frame), again);
    }
}

// Each pane's size in cell order, a nested frame's panes in brackets.
std::string PaneSizes(TSplitter& s) {
    std::string out;
    for (int r = 0; r < s.GetRowCount(); ++r)
        for (int c = 0; c < s.GetColumnCount(); ++c) {
            // A cell without a pane adds nothing. A nested frame adds the sizes of its panes but
            // not its own, so its brackets show where it sits.
            QWidget* pane = s.GetPane(r, c);
            if (auto* nested = dynamic_cast<SplitFrm*>(pane))
                out += "[" + PaneSizes(nested->Splitter()) + "] ";
            else if (pane)
                out += std::to_string(pane->width()) + "x" + std::to_string(pane->height()) + " ";
        }
    return out;
}

TEST_F(SplitWindows, AReopenedNestedFrameKeepsTheCellsAndSizesItWasBuiltWith) {
    struct Case {
        const char* what;
        // The first split goes right or down by outerRight, nestInFirst chooses which of the two
        // panes is split again, and innerRight gives the direction of that second split.
        bool outerRight, nestInFirst, innerRight;
    };
    const Case cases[] = {
        {"second column, split down", true, false, false},
        {"second row, split right", false, false, true},
        {"first column, split right", true, true, true},
        {"first column, split down", true, true, false},
        {"first row, split right", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame f(GridClass());
        TSplitter& s = f.frame.Splitter();
        ASSERT_NE(c.outerRight ? s.SplitPaneRight(s.GetPane(0, 0), GridClass(), &f.context)
                               : s.SplitPaneDown(s.GetPane(0, 0), GridClass(), &f.context),
                  nullptr);
        // The second pane is at (0, 1) after a split to the right and at (1, 0) after a split
        // down. The first case thus gives 1x2[ZorvView 2x1[ZorvView ZorvView ] ].
        QWidget* target = c.nestInFirst  ? s.GetPane(0, 0)
                          : c.outerRight ? s.GetPane(0, 1)
                                         : s.GetPane(1, 0);
        ASSERT_NE(c.innerRight ? s.SplitPaneRight(target, GridClass(), &f.context)
                               : s.SplitPaneDown(target, GridClass(), &f.context),
                  nullptr);
        QApplication::processEvents();
        const std::string tree = PaneTree(s), sizes = PaneSizes(s);
        auto bytes = SavedFrame(f.frame);
        // The second round reads what the reopened window of the first round saved, so a small
        // shift in sizes would show up as it adds up.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            Frame g(GridClass());
            platform::Archive ar(bytes);
            g.frame.Serialize(ar);
            QApplication::processEvents();
            EXPECT_EQ(PaneTree(g.frame.Splitter()), tree);
            // A frame as first pane is no grid: the reopened window lays out bottom-up, in the
            // thin look, until its next size.
            EXPECT_EQ(g.frame.HasRevPane(), c.nestInFirst);
            // With a frame as first pane the thin bottom-up look draws other sizes at this point,
            // so the comparison has to wait for the resize below.
            if (!c.nestInFirst) {
                EXPECT_EQ(PaneSizes(g.frame.Splitter()), sizes);
            }
            // Resizing to the size it already has would send no resize event. Going to 610 and
            // back makes the splitter lay out again and end at the size it was saved with.
            g.frame.resize(610, 400);
            QApplication::processEvents();
            g.frame.resize(600, 400);
            QApplication::processEvents();
            EXPECT_EQ(PaneSizes(g.frame.Splitter()), sizes);
            bytes = SavedFrame(g.frame);
        }
    }
}

TEST_F(SplitWindows, ABadWindowArchiveIsRefusedWhole) {
    Frame f(GridClass());
    const auto good = SavedFrame(f.frame);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Changes one 32-bit value in a copy of a good archive. Offset 16 is the rows in use, 20 the
    // columns and 24 the maximum rows. The memcpy uses the machine's own byte order, which must be
    // low byte first to match the archive.
    auto patched = [&](std::size_t at, std::int32_t v) {
        auto b = good;
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // Layout after the 16-byte rectangle: rows, columns, maximum rows, maximum columns.
    const Case cases[] = {
        {"rows in use 0", patched(16, 0)},
        {"maximum rows 17", patched(24, 17)},
        {"cut in the pane list", std::vector<std::uint8_t>(good.begin(), good.end() - 6)},
        {"a pane's cell outside the layout", patched(good.size() - 8, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame g(GridClass());
        // The same pane must still be there afterwards: loading may not replace the old panes
        // until the whole archive has been read and checked.
        QWidget* before = g.frame.Splitter().GetPane(0, 0);
        platform::Archive ar(c.bytes);
        EXPECT_THROW(g.frame.Serialize(ar), platform::ArchiveError);
        EXPECT_EQ(g.frame.Splitter().GetPane(0, 0), before);
    }
}

TEST_F(SplitWindows, APaneListOfAnotherClassOrNestedTooDeepIsRefused) {
    // A window rectangle, a one-pane layout, then a list naming a class that is no pane.
    platform::Archive ar;
    // Fourteen values: four for the rectangle, four counts, and three each for the single row and
    // the single column.
    for (std::int32_t v : {0, 0, 100, 100, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0})
        ar.WriteLong(v);
    ar.WriteCount(1);
    // 0xFFFF introduces a class named for the first time. A schema word follows, then the length
    // of the name, then its letters without a closing zero.
    ar.WriteWord(0xFFFF);
    ar.WriteWord(0);
    ar.WriteWord(9);
    ar.WriteRaw("ColumnDef", 9);
    Frame f(GridClass());
    platform::Archive read(ar.Buffer());
    EXPECT_THROW(f.frame.Serialize(read), platform::ArchiveError);

    // SplitFrm inside SplitFrm inside ...: each a one-pane layout and a list of one frame.
    platform::Archive deep;
    for (std::int32_t v : {0, 0, 100, 100})
        deep.WriteLong(v);
    // The loop includes both ends, so it writes kMaxNesting + 2 frames, one inside the other,
    // which is past the limit.
    for (int level = 0; level <= SplitFrm::kMaxNesting + 1; ++level) {
        for (std::int32_t v : {1, 1, 1, 1, 0, 0, 0, 0, 0, 0})
            deep.WriteLong(v);
        deep.WriteCount(1);
        // The class name is written out once, at the top level; deeper levels refer back to it by
        // number.
        if (level == 0) {
            deep.WriteWord(0xFFFF);
            deep.WriteWord(1);
            deep.WriteWord(8);
            deep.WriteRaw("SplitFrm", 8);
        } else {
            deep.WriteWord(0x8001); // the class stored first
        }
    }
    platform::Archive readDeep(deep.Buffer());
    // The frame that refused the first archive is used again, so a failed load must leave it fit
    // for another.
    EXPECT_THROW(f.frame.Serialize(readDeep), platform::ArchiveError);
}

TEST_F(SplitWindows, AChartOrReverseMarkedGridAsFirstPaneLaysOutBottomUp) {
    Frame chart; // a symbol pane is no grid view
    EXPECT_TRUE(chart.frame.HasRevPane());
    Frame grid(GridClass());
    EXPECT_FALSE(grid.frame.HasRevPane());
    auto* view = dynamic_cast<GridView*>(grid.frame.Splitter().GetPane(0, 0));
    ASSERT_NE(view, nullptr);
    // HasRevPane looks at the grid's definition when it is called, so a marker set after the pane
    // was made changes the answer. The marker need not come first in the text.
    view->Core().Definition().groupBy = "x $rev$";
    EXPECT_TRUE(grid.frame.HasRevPane());
}

} // namespace
} // namespace olbem
