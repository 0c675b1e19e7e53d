// The position display: its cells, their pictures and popup, the live query and the file.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MouseTracking.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PosView.h"
#include "workstation/views/ZRset.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::gui::COLORREF;
using platform::gui::PixelAt;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The two market tables the display joins, with the columns its queries name.
struct Market {
    Market() {
        test::AddPositionColumns(depth, stats);
        depth.Register();
        stats.Register();
    }
    // Column numbers of the depth table: 1 + 2l ask volume, 2 + 2l ask price, then the bids.
    void Depth(const std::string& id, double askQ, double askP, double bidQ, double bidP,
               const std::string& time) {
        std::string u = "0=" + id + ";";
        for (int l = 0; l < 5; ++l) {
            u += std::to_string(1 + 2 * l) + "=" + Num(l == 0 ? askQ : askQ / (l + 1)) + ";";
            u += std::to_string(2 + 2 * l) + "=" + Num(askP + 0.01 * l) + ";";
            u += std::to_string(11 + 2 * l) + "=" + Num(l == 0 ? bidQ : bidQ / (l + 1)) + ";";
            u += std::to_string(12 + 2 * l) + "=" + Num(bidP - 0.01 * l) + ";";
        }
        u += "21=" + time + ";";
        depth.WriteRec(id, u);
    }
    void Stats(const std::string& id, const std::string& last, const std::string& close,
               const std::string& high = "0", const std::string& low = "0",
               const std::string& volume = "100") {
        stats.WriteRec(id, "0=" + id + ";1=" + last + ";2=" + volume + ";3=" + high + ";4=" + low +
                               ";5=" + close + ";6=Eng " + id + ";7=Arab " + id + ";8=R" + id +
                               ";9=C" + id + ";");
    }
    static std::string Num(double v) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    kelmora::MemTable depth;
    kelmora::MemTable stats;
};

// A view whose cursor the test places.
class TestPosView : public PosView {
public:
    QPoint cursor{-10000, -10000};

protected:
    QPoint CursorPos() const override { return cursor; }
};

struct Display {
    Display() {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        host = std::make_unique<QWidget>();
        host->resize(900, 600);
        view = new TestPosView;
        view->setParent(host.get());
        view->setGeometry(0, 0, 840, 260);
        host->show();
        platform::gui::PumpPending();
    }
    ~Display() {
        host.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    std::vector<int> Positions(const std::vector<std::string>& keys) const {
        std::vector<int> out;
        for (const std::string& k : keys)
            out.push_back(view->CellOf(k) ? view->CellOf(k)->position : -1);
        return out;
    }
    platform::ManualLoop loop;
    std::unique_ptr<QWidget> host;
    TestPosView* view = nullptr;
};

PosView::Row MakeRow(const std::string& time, const std::string& last, const std::string& high,
                     const std::string& low, const std::string& change = "") {
    PosView::Row row(PosView::kRowSize);
    row[0] = "Name";
    row[1] = time;
    row[4] = last;
    row[7] = "1,000";
    row[10] = change;
    row[12] = high;
    row[13] = low;
    return row;
}

int CountColour(const QImage& img, const QRect& r, COLORREF c) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += PixelAt(img, x, y) == c;
    return n;
}

QImage PaintCell(const PosCell& cell) {
    platform::gui::EnsureApplication();
    QImage img(200, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        platform::gui::DC dc(&img);
        cell.Paint(dc, QRect(0, 0, 200, 100), 0, 0);
    }
    return img;
}

// --- the cell ---

TEST(PosCellTest, PriceStepTable) {
    struct Case {
        double d, s, step;
    };
    const Case cases[] = {
        {0.05, 0, 0.01},                  // all within 0.1 of the mid
        {0.09, 0.9, 0.01},                // the last price within 1 of it
        {0.09, 1.5, 0.1},  {3.5, 0, 0.5}, // 0.35 -> 3.5 -> 5 tenths
        {0.4, 0, 0.05},                   // 4 -> 5
        {0.2, 0, 0.02},                   // 1, 2 and 5 stay
        {25, 0, 2},        {70, 0, 10},   // above 5 -> 10
        {700, 0, 100},     {kInf, 0, 0.01}, {kNaN, 0, 0.01}, {0, kInf, 0.01}, {0, kNaN, 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.d) + " " + std::to_string(c.s));
        EXPECT_NEAR(PosCell::PriceStep(c.d, c.s), c.step, 1e-9);
    }
}

TEST(PosCellTest, PopupTextLineAndName) {
    platform::gui::EnsureApplication();
    PosCell cell;
    cell.name = std::string(30, 'N');
    cell.asks[0] = {1500, 10.5};
    cell.bids[0] = {200, 10.4};
    const std::string text = cell.FormatDepthText();
    EXPECT_EQ(text.substr(0, 32), std::string(30, 'N') + "\r\n");
    EXPECT_EQ(text.substr(32, 37), "    1500    10.50    10.40      200\n\r");
    EXPECT_EQ(text.substr(69, 37), "       0     0.00     0.00        0\n\r");
}

TEST(PosCellTest, PaintProbes) {
    PosCell cell;
    DepthSide asks{}, bids{};
    for (int k = 0; k < 5; ++k) {
        asks[std::size_t(k)] = {100.0 * (k + 1), 10.05 + 0.01 * k};
        bids[std::size_t(k)] = {50.0 * (k + 1), 9.95 - 0.01 * k};
    }
    cell.SetDepth(asks, bids, "{10:00:00}");
    cell.last = 10.0;
    cell.high = 10.2;
    cell.low = 9.8;
    const QImage img = PaintCell(cell);
    // Background inside the frame, away from texts and bars.
    EXPECT_EQ(PixelAt(img, 40, 40), PosCell::kDefaultBackground);
    const int cx = 100, baseline = 80;
    // Asks left of the centre, bids right of it, none the other way round.
    EXPECT_GT(CountColour(img, QRect(0, 0, cx, baseline), PosCell::kDefaultAsk), 0);
    EXPECT_EQ(CountColour(img, QRect(cx, 0, 100, baseline), PosCell::kDefaultAsk), 0);
    EXPECT_GT(CountColour(img, QRect(cx, 0, 100, baseline), PosCell::kDefaultBid), 0);
    EXPECT_EQ(CountColour(img, QRect(0, 0, cx, baseline), PosCell::kDefaultBid), 0);
    // The step is 0.01 here: level 0 ask at 10.05 is 5 steps (25 px) left of the centre.
    EXPECT_EQ(PixelAt(img, cx - 25 + 2, baseline - 1), PosCell::kDefaultAsk);
    EXPECT_EQ(PixelAt(img, cx + 25 + 2, baseline - 1), PosCell::kDefaultBid);
    // The last price at the mid: its line at cx + 2, from the baseline up.
    EXPECT_EQ(PixelAt(img, cx + 2, 40), PosCell::kDefaultPrice);
    // The range strip on the right.
    EXPECT_EQ(PixelAt(img, 200 - 18, 30), PosCell::kDefaultRange);

    // All quantities 0: no bars, the line and the strip remain.
    for (auto& l : asks)
        l.quantity = 0;
    for (auto& l : bids)
        l.quantity = 0;
    cell.SetDepth(asks, bids, cell.time);
    const QImage flat = PaintCell(cell);
    EXPECT_EQ(CountColour(flat, flat.rect(), PosCell::kDefaultAsk), 0);
    EXPECT_EQ(CountColour(flat, flat.rect(), PosCell::kDefaultBid), 0);
    EXPECT_EQ(PixelAt(flat, cx + 2, 40), PosCell::kDefaultPrice);
    EXPECT_EQ(PixelAt(flat, 200 - 18, 30), PosCell::kDefaultRange);
}

TEST(PosCellTest, EveryInputPaintsDefinedPixels) {
    const double odd[] = {kInf, -kInf, kNaN, 1e300, -1e300, 0};
    for (double v : odd) {
        SCOPED_TRACE(v);
        PosCell cell;
        DepthSide side{};
        for (auto& l : side)
            l = {v, v};
        cell.SetDepth(side, side, "{}");
        cell.last = v;
        cell.high = v;
        cell.low = 0;
        const QImage img = PaintCell(cell);
        // The frame's background is always there; nothing spills out of the cell.
        EXPECT_EQ(PixelAt(img, 40, 40) == PosCell::kDefaultBackground ||
                      PixelAt(img, 40, 40) == PosCell::kDefaultPrice,
                  true);
    }
    // A cell that never got a row: background, frame and its three number texts only.
    PosCell empty;
    const QImage img = PaintCell(empty);
    EXPECT_EQ(PixelAt(img, 100, 50), PosCell::kDefaultBackground);
    EXPECT_EQ(CountColour(img, img.rect(), PosCell::kDefaultPrice), 0);
}

TEST(PosCellTest, ColoursAndCellsPerRowFromTheSettings) {
    struct Settings : test::DefaultToolkitServices {
        std::map<std::string, std::string> values;
        std::string GetSetting(const std::string& name,
                               const std::string& fallback) const override {
            auto it = values.find(name);
            return it == values.end() ? fallback : it->second;
        }
    } settings;
    settings.values = {{"PosColAsk", "000000ff"}, {"PosColBg", "zz"}, {"PosColPen", "00123456"}};
    SetToolkitServices(&settings);
    PosCell cell;
    EXPECT_EQ(cell.askColour, 0xFFu);
    EXPECT_EQ(cell.backColour, PosCell::kDefaultBackground); // not hexadecimal
    EXPECT_EQ(cell.textColour, 0x123456u);
    EXPECT_EQ(cell.bidColour, PosCell::kDefaultBid); // missing
    const std::pair<const char*, int> perRow[] = {{"3", 3}, {"6", 6}, {"7", 4}, {"0", 4}, {"x", 4}};
    for (auto [text, n] : perRow) {
        settings.values["PosPerRow"] = text;
        EXPECT_EQ(ReadPosPerRow(), n) << text;
    }
    SetToolkitServices(nullptr);
}

// --- the view's cells ---

TEST(PosViewTest, UpdateCellTable) {
    Display d;
    PosView& v = *d.view;
    struct Step {
        const char* key;
        PosView::Row row;
        const char* time;
        double high, low, last;
        const char* change;
    };
    const Step steps[] = {
        {"A", MakeRow("09:30:15", "10", "11", "9", "1.50 %"), "{09:30:15}", 11, 9, 10, "1.50"},
        // An earlier second keeps the later time.
        {"A", MakeRow("09:30:05", "10.5", "11", "9"), "{09:30:15}", 11, 9, 10.5, ""},
        {"A", MakeRow("", "10.5", "11", "9"), "{09:30:15}", 11, 9, 10.5, ""},
        // The last price widens the range; a low of 0 never lowers it.
        {"A", MakeRow("09:31:00", "12", "11", "0"), "{09:31:00}", 12, 9, 12, ""},
        {"A", MakeRow("09:31:01", "8", "11", "-1"), "{09:31:01}", 12, 8, 8, ""},
        // Keys beginning with '^' always take the time.
        {"^IX", MakeRow("09:30:15", "100", "0", "0"), "{09:30:15}", 100, 100, 100, ""},
        {"^IX", MakeRow("09:00:00", "100", "0", "0"), "{09:00:00}", 100, 100, 100, ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.key) + " " + s.row[1]);
        v.UpdateCell(s.key, s.row);
        const PosCell* c = v.CellOf(s.key);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->time, s.time);
        EXPECT_DOUBLE_EQ(c->high, s.high);
        EXPECT_DOUBLE_EQ(c->low, s.low);
        EXPECT_DOUBLE_EQ(c->last, s.last);
        EXPECT_DOUBLE_EQ(c->volume, 1000);
        EXPECT_EQ(c->change, s.change);
        EXPECT_EQ(c->hasData, 1);
    }
    // A row for a symbol without a cell gets one at the next position.
    EXPECT_EQ(v.CellOf("A")->position, 0);
    EXPECT_EQ(v.CellOf("^IX")->position, 1);
}

TEST(PosViewTest, DropAddsAfterTheOthersAndSkipsListedSymbols) {
    Display d;
    PosView& v = *d.view;
    EXPECT_EQ(v.Query(), nullptr); // no cells, no query
    EXPECT_EQ(v.AddSymbols("X@"), 1);
    ASSERT_NE(v.Query(), nullptr);
    EXPECT_EQ(v.AddSymbols(" A @B@ X@C@"), 3);
    EXPECT_EQ(d.Positions({"X", "A", "B", "C"}), (std::vector<int>{0, 1, 2, 3}));
    // Without an '@' nothing is added and the query stays as it was.
    ZRset* before = v.Query();
    const std::string text = v.SqlText();
    EXPECT_EQ(v.AddSymbols("D"), 0);
    EXPECT_EQ(v.AddSymbols("@D@"), 0);
    EXPECT_EQ(v.Query(), before);
    EXPECT_EQ(v.SqlText(), text);
    EXPECT_EQ(v.Count(), 4);

    // Through the drop target, as a drag from a grid view delivers it.
    QMimeData* data = platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat("CnumCucode"), "A@E@"}});
    EXPECT_EQ(platform::gui::SendDragOver(&v, data, QPoint(5, 5), 1), 1);
    EXPECT_TRUE(platform::gui::SendDrop(&v, data, QPoint(5, 5), 1).performed);
    EXPECT_EQ(d.Positions({"E"}), std::vector<int>{4});
    QMimeData other;
    other.setText("A@F@");
    EXPECT_EQ(platform::gui::SendDragOver(&v, &other, QPoint(5, 5), 1), 0);
    delete data;
}

TEST(PosViewTest, RemovingAndFollowingKeepPositionsUnique) {
    Display d;
    PosView& v = *d.view;
    v.AddSymbols("P0@P1@P2@P3@");
    EXPECT_TRUE(v.RemoveSymbol("P1"));
    EXPECT_FALSE(v.RemoveSymbol("P1"));
    EXPECT_EQ(d.Positions({"P0", "P2", "P3"}), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(v.NextPosition(), 3);

    // The follow-symbol message: the lowest position goes, the new one comes last.
    std::string symbol = "N";
    v.SendMessage(res::MsgSymbolSelected, 0, reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(v.Count(), 3);
    EXPECT_EQ(v.CellOf("P0"), nullptr);
    EXPECT_EQ(d.Positions({"P2", "P3", "N"}), (std::vector<int>{0, 1, 2}));
    // An already shown symbol is not added twice.
    symbol = "N";
    v.SendMessage(res::MsgSymbolSelected, 0, reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(d.Positions({"P3", "N"}), (std::vector<int>{0, 1}));
    EXPECT_EQ(v.NextPosition(), 2);

    Display empty;
    symbol = "Q";
    empty.view->SendMessage(res::MsgSymbolSelected, 0,
                            reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(empty.Positions({"Q"}), std::vector<int>{0});
}

TEST(PosViewTest, KeyListQuotesEmbeddedQuotes) {
    Display d;
    d.view->AddSymbols("A@O'X@");
    EXPECT_EQ(d.view->BuildKeyList(), "'A','O''X'");
    EXPECT_NE(d.view->SqlText().find("where SymbolID @ ('A','O''X')"), std::string::npos);
}

// --- the live query ---

TEST(PosViewTest, JoinedQueryFillsCellsAndFollowsUpdates) {
    Market m;
    m.Depth("AAA", 1500, 10.5, 200, 10.4, "093015");
    m.Stats("AAA", "10.45", "10", "10.6", "10.3");
    m.Stats("BBB", "5", "0");
    Display d;
    PosView& v = *d.view;
    v.AddSymbols("AAA@BBB@");
    ASSERT_NE(v.Query(), nullptr);
    const PosCell* a = v.CellOf("AAA");
    EXPECT_EQ(a->name, "Arab AAA"); // the name kind starts at the Arabic name
    EXPECT_EQ(a->time, "{09:30:15}");
    EXPECT_DOUBLE_EQ(a->last, 10.45);
    EXPECT_EQ(a->change, "4.50");
    EXPECT_DOUBLE_EQ(a->asks[0].quantity, 1500);
    EXPECT_DOUBLE_EQ(a->asks[0].price, 10.5);
    EXPECT_DOUBLE_EQ(a->bids[0].price, 10.4);
    EXPECT_DOUBLE_EQ(a->asks[4].price, 10.54);
    // No depth row for BBB: no data, so no popup.
    EXPECT_EQ(v.CellOf("BBB")->last, -1);

    // One update repaints one cell, at once.
    platform::gui::PumpPending();
    const int painted = v.PaintedCells();
    m.Depth("AAA", 900, 10.6, 300, 10.5, "093020");
    EXPECT_DOUBLE_EQ(a->asks[0].quantity, 900);
    EXPECT_EQ(a->time, "{09:30:20}");
    EXPECT_EQ(v.PaintedCells(), painted + 1);
    std::filesystem::create_directories(QEB_SHOTS_DIR);
    EXPECT_TRUE(platform::gui::GrabToPng(&v, std::string(QEB_SHOTS_DIR) + "/pos-display.png"));

    // The name kind from the menu's commands.
    v.OnCmdMsg(res::ID_POSCOPTEXT_ID_ISIN + 3, platform::gui::CmdTarget::Kind::Execute, nullptr);
    EXPECT_EQ(v.NameKind(), 3);
    EXPECT_EQ(v.CellOf("AAA")->name, "RAAA");
}

// --- mouse ---

TEST(PosViewTest, MovingACellAndDraggingItOut) {
    Display d;
    PosView& v = *d.view;
    v.AddSymbols("A@B@C@D@");
    // A onto C: B and C move up, A takes C's place.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(v.Dragging());
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(410, 10));
    EXPECT_FALSE(v.Dragging());
    EXPECT_EQ(d.Positions({"B", "C", "A", "D"}), (std::vector<int>{0, 1, 2, 3}));
    // Dropped on itself or on empty space: nothing changes.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&v, Qt::LeftButton, {}, QPoint(10, 150));
    EXPECT_EQ(d.Positions({"B", "C", "A", "D"}), (std::vector<int>{0, 1, 2, 3}));
    // Leaving the window during a drag removes the cell.
    QTest::mousePress(&v, Qt::LeftButton, {}, QPoint(250, 10));
    v.SendMessage(platform::gui::WM_MOUSELEAVE_CLIENT, 0, 0);
    EXPECT_FALSE(v.Dragging());
    EXPECT_EQ(v.CellOf("C"), nullptr);
    EXPECT_EQ(d.Positions({"B", "A", "D"}), (std::vector<int>{0, 1, 2}));
    // A leave without a drag does nothing.
    v.SendMessage(platform::gui::WM_MOUSELEAVE_CLIENT, 0, 0);
    EXPECT_EQ(v.Count(), 3);

    // One cell cannot be moved.
    Display one;
    one.view->AddSymbols("A@");
    QTest::mousePress(one.view, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(one.view->Dragging());
}

TEST(PosViewTest, PopupShowsOnlyWhileTheCursorIsInsideAndForgetsARemovedCell) {
    Display d;
    PosView& v = *d.view;
    v.AddSymbols("A@B@");
    v.UpdateCell("A", MakeRow("09:30:15", "10", "11", "9"));
    ASSERT_NE(v.CellOf("A"), nullptr);
    // Over a cell that never got a row: no timer.
    QTest::mouseMove(&v, QPoint(250, 50));
    EXPECT_FALSE(v.HasTimer(kPosPopupTimer));
    QTest::mouseMove(&v, QPoint(50, 50));
    EXPECT_TRUE(v.HasTimer(kPosPopupTimer));
    // The cursor has left when the timer fires: nothing shows.
    d.view->cursor = v.mapToGlobal(QPoint(-50, -50));
    d.loop.Advance(1000);
    EXPECT_FALSE(v.Popup().IsShown());
    QTest::mouseMove(&v, QPoint(51, 50));
    d.view->cursor = v.mapToGlobal(QPoint(51, 50));
    d.loop.Advance(1000);
    EXPECT_TRUE(v.Popup().IsShown());
    EXPECT_EQ(v.Popup().Cell(), v.CellOf("A"));
    EXPECT_EQ(v.Popup().BackColor(), kPosPopupBack);
    EXPECT_TRUE(v.Popup().testAttribute(Qt::WA_TransparentForMouseEvents));
    // The cursor leaving the view takes the popup away.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&v, &leave);
    EXPECT_FALSE(v.Popup().IsShown());
    EXPECT_FALSE(v.HasTimer(kPosPopupTimer));
    QTest::mouseMove(&v, QPoint(52, 50));
    d.loop.Advance(1000);
    ASSERT_TRUE(v.Popup().IsShown());
    // Removing the shown cell (as the follow message does) hides the popup and clears it.
    std::string symbol = "Z";
    v.SendMessage(res::MsgSymbolSelected, 0, reinterpret_cast<platform::gui::LPARAM>(&symbol));
    EXPECT_EQ(v.CellOf("A"), nullptr);
    EXPECT_EQ(v.Popup().Cell(), nullptr);
    EXPECT_FALSE(v.Popup().IsShown());
    v.Popup().repaint();
}

TEST(PosViewTest, ScrollingStopsAtTheEnds) {
    Display d;
    PosView& v = *d.view;
    v.setGeometry(0, 0, 300, 160);
    v.AddSymbols("A@B@C@D@E@F@");
    const int page = v.ClientArea().width();
    // Line right until the page reaches the range's end (4 cells = 800 px).
    for (int i = 0; i < 400; ++i)
        v.OnHScroll(SB_LINERIGHT, 0);
    EXPECT_EQ(-v.ScrollX() + page >= 800, true);
    EXPECT_LT(-v.ScrollX() + page, 805);
    for (int i = 0; i < 10; ++i)
        v.OnHScroll(SB_PAGELEFT, 0);
    EXPECT_EQ(v.ScrollX(), 0);
    v.OnHScroll(SB_LINELEFT, 0);
    EXPECT_EQ(v.ScrollX(), 0);
    v.OnHScroll(SB_PAGERIGHT, 0);
    EXPECT_EQ(v.ScrollX(), -200);
    v.OnHScroll(SB_THUMBTRACK, 450);
    EXPECT_EQ(v.ScrollX(), -400);
    // Everything in sight: the bars are there, disabled.
    Display wide;
    wide.view->AddSymbols("A@");
    EXPECT_TRUE(wide.view->HorizontalBar()->isVisible());
    EXPECT_FALSE(wide.view->HorizontalBar()->isEnabled());
}

TEST(PosViewTest, RefreshTimerBuildsOrRereadsTheQueryAndRowsScrollDown) {
    Market m;
    m.Depth("AAA", 100, 10.5, 100, 10.4, "100000");
    m.Stats("AAA", "10.45", "10");
    Display d; // the application and the clock
    // A file read before the first show: its cells have no query until something builds it.
    TestPosView v;
    platform::Archive file;
    for (int x : {20, 20, 200, 200, -1, 1, 0, 3})
        file.WriteLong(x);
    for (const char* k : {"AAA", "B", "C"})
        file.WriteString(k);
    platform::Archive in(file.Buffer());
    v.SerializePositions(in);
    EXPECT_EQ(v.Query(), nullptr);
    v.OnTimer(kPosRefreshTimer);
    ASSERT_NE(v.Query(), nullptr);
    EXPECT_EQ(v.CellOf("AAA")->name, "AAA"); // name kind 0: the symbol id
    ZRset* query = v.Query();
    v.CellOf("AAA")->last = 1;
    v.OnTimer(kPosRefreshTimer);
    EXPECT_EQ(v.Query(), query); // the same query, read again
    EXPECT_DOUBLE_EQ(v.CellOf("AAA")->last, 10.45);

    // One cell a row, three rows in a view two rows high.
    v.setGeometry(0, 0, 300, 200 + v.HorizontalBar()->sizeHint().height());
    const int page = v.ClientArea().height();
    for (int i = 0; i < 100; ++i)
        v.OnVScroll(SB_LINERIGHT, 0);
    EXPECT_GE(-v.ScrollY() + page, 300);
    EXPECT_LT(-v.ScrollY() + page, 305);
    v.OnVScroll(SB_PAGELEFT, 0);
    v.OnVScroll(SB_PAGELEFT, 0);
    EXPECT_EQ(v.ScrollY(), 0);
    EXPECT_TRUE(v.VerticalBar()->isEnabled());
}

// --- the file ---

std::vector<std::uint8_t> PosFile(bool marker, int perRow, int nameKind,
                                  const std::vector<std::string>& keys) {
    platform::Archive ar;
    for (int v : {20, 20, 840, 260})
        ar.WriteLong(v);
    if (marker) {
        ar.WriteLong(-1);
        ar.WriteLong(perRow);
        ar.WriteLong(nameKind);
    }
    ar.WriteLong(std::int32_t(keys.size()));
    for (const std::string& k : keys)
        ar.WriteString(k);
    return ar.Buffer();
}

TEST(PosViewTest, PositionFileGoldenBytesAndSafeReads) {
    Display d;
    PosView& v = *d.view;
    v.AddSymbols("A@BC@");
    v.SetNameKind(1);
    platform::Archive out;
    v.SerializePositions(out);
    const std::vector<std::uint8_t> golden = {
        20,   0,    0,    0,    20, 0,   0, 0,   0x3C, 3, 0, 0, 0xF7, 0, 0, 0, // 20, 20, 828, 247
        0xFF, 0xFF, 0xFF, 0xFF, 4,  0,   0, 0,   1,    0, 0, 0, // marker, PerRow, NameKind
        2,    0,    0,    0,    1,  'A', 2, 'B', 'C'};
    // The rectangle without a frame is the view's default: 4 cells across, 2 down.
    EXPECT_EQ(v.FrameRect(), QRect(QPoint(20, 20), QPoint(827, 246)));
    EXPECT_EQ(out.Buffer(), golden);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool ok;
        std::vector<std::string> keys;
        int perRow, nameKind;
    };
    const Case cases[] = {
        {"with the marker", PosFile(true, 3, 0, {"X", "Y"}), true, {"X", "Y"}, 3, 0},
        {"an older file", PosFile(false, 0, 0, {"X"}), true, {"X"}, 4, 2},
        {"a repeated symbol",
         PosFile(true, 2, 2, {"X", "Y", "X", "Z"}),
         true,
         {"X", "Y", "Z"},
         2,
         2},
        {"PerRow 0", PosFile(true, 0, 2, {"X"}), true, {"X"}, 4, 2},
        {"PerRow 7", PosFile(true, 7, 2, {"X"}), true, {"X"}, 4, 2},
        {"cut short", std::vector<std::uint8_t>(golden.begin(), golden.end() - 1), false, {}, 4, 2},
        {"a huge count", PosFile(true, 2, 2, {}), false, {}, 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display r;
        std::vector<std::uint8_t> bytes = c.bytes;
        if (std::string(c.what) == "a huge count")
            bytes[28] = 0x7F, bytes[31] = 0x7F;
        platform::Archive in(bytes);
        bool ok = true;
        try {
            r.view->SerializePositions(in);
        } catch (const platform::ArchiveError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.ok);
        if (!ok) {
            EXPECT_EQ(r.view->Count(), 0);
            continue;
        }
        EXPECT_EQ(r.view->KeysInOrder(), c.keys);
        EXPECT_EQ(r.view->PerRow(), c.perRow);
        EXPECT_EQ(r.view->NameKind(), c.nameKind);
        // Saving writes every cell back.
        platform::Archive again;
        r.view->SerializePositions(again);
        platform::Archive back(again.Buffer());
        Display r2;
        r2.view->SerializePositions(back);
        EXPECT_EQ(r2.view->KeysInOrder(), c.keys);
    }
}

// --- the menu ---

TEST(PosViewTest, ContextMenuChecksTheNameKindInBothLanguages) {
    ASSERT_TRUE(InstallProgramResources());
    for (const platform::Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        Display d;
        for (int kind = 0; kind <= 4; ++kind) {
            d.view->SetNameKind(kind);
            platform::gui::HMENU h = d.view->BuildContextMenu();
            ASSERT_NE(h, 0u);
            platform::gui::HMENU ids = platform::gui::GetSubMenu(h, 0);
            for (int i = 0; i <= 4; ++i)
                EXPECT_EQ((platform::gui::GetMenuState(ids, std::uint32_t(i),
                                                       platform::gui::MF_BYPOSITION) &
                           platform::gui::MF_CHECKED) != 0,
                          i == kind);
            EXPECT_EQ(platform::gui::GetMenuItemID(ids, 0), res::ID_POSCOPTEXT_ID_ISIN);
            EXPECT_EQ(platform::gui::GetMenuItemID(h, 2), res::ID_POSCOPTEXT_UPLOAD);
            platform::gui::DestroyMenu(h);
        }
        // Upload stays disabled while no upload is installed.
        platform::gui::CmdUI ui(res::ID_POSCOPTEXT_UPLOAD);
        EXPECT_TRUE(d.view->OnCmdMsg(res::ID_POSCOPTEXT_UPLOAD,
                                     platform::gui::CmdTarget::Kind::Update, &ui));
        EXPECT_FALSE(ui.m_enabled);
    }
    SwitchResourceLanguage(platform::Language::English);
}

} // namespace
} // namespace olbem
