// The grid view window over a small registered market table, as a user sees it.
#include <gtest/gtest.h>

#include <map>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QMimeData>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

#include "platform/core/PathMap.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"

#include "charting/FontDef.h"
#include "platform/core/AudioFileOutput.h"
#include "platform/core/AudioWav.h"
#include "platform/core/EventLoop.h"
#include "platform/core/Number.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/AudioAlarmPlayer.h"
#include "workstation/views/CellHighlights.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridSheetLink.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/GridFixture.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
// In the definitions' test, which may see the column look-ups.
std::vector<std::uint8_t> GridViewTestBytes(const std::string& table, int flags);

namespace {

using platform::Language;

using platform::gui::COLORREF;

// A COLORREF keeps red in its lowest byte, then green, then blue, so 0x0000FF is pure red and
// 0xC00000 further down is a blue.
constexpr COLORREF kRed = 0x0000FF;

// Building the object gives the table its three columns but does not make it findable by name.
// Registration is a separate call so that a test can load a view over a table that is still
// missing and let it appear later.
struct Quotes {
    explicit Quotes(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}});
    }
    // The closes 1000, 1200 and 1300 rise with the symbols, so the rows start in the same order
    // whether sorted by SymbolID or by Close. Tests that need the two orders to differ first
    // rewrite one price, and the falling or rising writes elsewhere are measured against these
    // values.
    void Register() {
        t.Register();
        Write("S1", 1000);
        Write("S2", 1200);
        Write("S3", 1300);
    }
    // The whole record is written every time, with a name derived from the key. Writing an
    // existing key again can therefore change only its close, which is why tests expect the name
    // cell to stay unmarked. A key the table lacks becomes a new row.
    void Write(const std::string& key, int close) {
        test::WriteRow(t, {key, std::to_string(close), "Bank " + key});
    }
    kelmora::MemTable t;
};

// A window with its own hand-driven clock. The loop is made current before the view is built, so
// the timers the view starts run on it and time moves only when a test calls Advance. The size of
// 300 by 160 matters: it fits three 90-pixel columns with a strip left over, but not five, and far
// fewer than thirty rows.
struct Shown {
    explicit Shown(Language language) {
        platform::gui::EnsureApplication();
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<GridView>();
        view->SetLanguage(language);
        view->resize(300, 160);
        view->show();
    }
    // The view is destroyed by hand while its loop is still the current one; leaving it to the
    // member's own destructor would tear it down after the loop had been withdrawn.
    ~Shown() {
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    // The table's standard definition loaded and its query opened.
    void Open(const std::string& table, int flags = 0) {
        // A fatal assertion returns from this helper alone, not from the test that called it.
        // Callers wrap the call in ASSERT_NO_FATAL_FAILURE, otherwise they would carry on with a
        // view that has no query.
        ASSERT_TRUE(view->LoadDefinition(GridViewTestBytes(table, flags)));
        ASSERT_TRUE(view->OpenQuery());
    }
    std::string Text(int row, int column) { return test::CellText(*view, row, column); }
    // Gives the part of a cell's area that has the colour in a grabbed image. Tests ask for more
    // than 0.5 rather than 1 because the cell's text covers some of its background, and for less
    // than 0.01 where the colour should be absent.
    double Share(const QImage& img, int row, int column, COLORREF colour) {
        return test::CellShare(*view, img, row, column, colour);
    }
    // Declared before the view, so that it also outlives the view if construction stops halfway.
    platform::ManualLoop loop;
    std::unique_ptr<GridView> view;
};

TEST(GridViewWindow, FallingCellIsRedForFiveTicksInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        const std::string table = "GridQuotes" + std::to_string(platform::StoredLanguage(language));
        Quotes q(table);
        q.Register();
        Shown w(language);
        ASSERT_NO_FATAL_FAILURE(w.Open(table));
        // Nothing marked yet: the fade timer waits for the first change.
        EXPECT_FALSE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
        ASSERT_EQ(w.view->List().GetRowCount(), 3);
        EXPECT_EQ(w.Text(1, 0), "S2");
        EXPECT_EQ(w.Text(1, 1), "1,200");
        EXPECT_EQ(w.Text(1, 2), "Bank S2");

        // S2 goes from 1200 to 1150, a fall, so its close should turn red. The name is written
        // again with the same text and must stay plain, which the share checks on columns 1 and 2
        // tell apart.
        q.Write("S2", 1150);
        platform::gui::PumpPending();
        EXPECT_TRUE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
        EXPECT_EQ(w.Text(1, 1), "1,150");
        EXPECT_EQ(w.view->List().GetCellText(1, 1), "1,150");
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        const std::string png =
            std::string(QEB_SHOTS_DIR) + "/gridview-" + qebtest::LanguageTag(language);
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), png + "_marked.png"));
        QImage img = platform::gui::GrabWindow(w.view.get());
        // The image is of the whole window, grabbed after the pending events ran; without that
        // pump the list could still show the cell as it was before the write.
        EXPECT_GT(w.Share(img, 1, 1, kRed), 0.5);
        EXPECT_LT(w.Share(img, 1, 2, kRed), 0.01); // the unchanged name
        EXPECT_LT(w.Share(img, 0, 1, kRed), 0.01); // another row

        // The mark holds for four ticks and ends at the fifth.
        for (int tick = 0; tick < GridViewCore::HighlightTicks() - 1; ++tick)
            w.loop.Advance(1000);
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 1, 1, kRed), 0.5);
        // With five ticks the loop above made four advances of a second, so this one brings the
        // fifth. The pump after it lets the repaint happen before the image is taken.
        w.loop.Advance(1000);
        platform::gui::PumpPending();
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), png + "_faded.png"));
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_LT(w.Share(img, 1, 1, kRed), 0.01);
        EXPECT_EQ(w.Text(1, 1), "1,150");
        // The last mark gone, the timer stops.
        EXPECT_FALSE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
    }
}

// The fade timer runs while a change is marked: it starts with the first mark, keeps going
// while later changes overlap (each fading five ticks after its own change) and stops after
// the last, so a quiet view is not woken every second; a new change starts it again.
TEST(GridViewWindow, TheFadeTimerRunsOnlyWhileAChangeIsMarked) {
    Quotes q("GridFadeTimer");
    q.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridFadeTimer"));
    const auto timer = static_cast<std::uint32_t>(GridViewCore::HighlightTimerId());
    // Takes a new image at every call, so it sees the state at the time of the call. It looks for
    // red only, so a row counts as marked after a fall but not after a rise; the steps therefore
    // give a symbol a lower price each time.
    auto marked = [&](int row) {
        const QImage img = platform::gui::GrabWindow(w.view.get());
        return w.Share(img, row, 1, kRed) > 0.5;
    };
    // One step writes a price if it has a key, then lets its time pass, then checks. S1 falls from
    // 1000 to 900, and two ticks later S2 falls from 1200 to 1100. Three more ticks make five for
    // S1, which fades while S2 has had three; two more end S2 and the timer with it. S1 then falls
    // to 800 and starts the timer afresh.
    struct Step {
        const char* what;
        const char* key; // written with a falling price first, when set
        int close;
        int advanceMs;
        bool timer;
        bool row0, row1; // S1 and S2 shown marked
    } const steps[] = {
        {"quiet", nullptr, 0, 3000, false, false, false},
        {"S1 falls", "S1", 900, 0, true, true, false},
        {"two ticks", nullptr, 0, 2000, true, true, false},
        {"S2 falls", "S2", 1100, 0, true, true, true},
        {"S1's fifth tick", nullptr, 0, 3000, true, false, true},
        {"S2's fifth tick", nullptr, 0, 2000, false, false, false},
        {"quiet again", nullptr, 0, 5000, false, false, false},
        {"S1 falls again", "S1", 800, 0, true, true, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key)
            q.Write(s.key, s.close);
        // The write has to reach the view, and start the timer, before any time passes; otherwise
        // the first tick would not count towards that mark.
        platform::gui::PumpPending();
        // Time goes forward a second per pass, one tick at a time: 3000 gives three passes and 0
        // gives none, so a step without time checks the state straight after the write.
        for (int ms = 0; ms < s.advanceMs; ms += 1000)
            w.loop.Advance(1000);
        platform::gui::PumpPending();
        EXPECT_EQ(w.view->HasTimer(timer), s.timer);
        EXPECT_EQ(marked(0), s.row0);
        EXPECT_EQ(marked(1), s.row1);
    }
}

TEST(GridViewWindow, DeletesAndInsertsChangeTheRows) {
    Quotes q("GridRowsTable");
    q.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridRowsTable"));
    // A record text of "*" deletes the record with that key. The rows below move up, so S2 is then
    // found at row 0.
    q.t.WriteRec("S1", "*");
    platform::gui::PumpPending();
    EXPECT_EQ(w.view->List().GetRowCount(), 2);
    EXPECT_EQ(w.Text(0, 0), "S2");
    EXPECT_EQ(w.Text(1, 0), "S3");
    // The definition orders by SymbolID, so the new S0 must come in above S2 and not at the end.
    // Its close of 5 shows without a separator, as the grouping starts at a thousand.
    q.Write("S0", 5);
    platform::gui::PumpPending();
    EXPECT_EQ(w.view->List().GetRowCount(), 3);
    EXPECT_EQ(w.Text(0, 0), "S0");
    EXPECT_EQ(w.Text(0, 1), "5");
    EXPECT_EQ(w.Text(1, 0), "S2");
}

TEST(GridViewWindow, NoHighlightTimerForViewsThatMarkNothing) {
    Quotes q("GridFlagsTable");
    q.Register();
    // One table serves both passes, while a new window is made for each flag value, so nothing
    // from the first view's timers can carry over to the second.
    for (int flags : {0x04, 0x10}) {
        SCOPED_TRACE(flags);
        Shown w(Language::English);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridFlagsTable", flags));
        EXPECT_FALSE(w.view->HasTimer(GridViewCore::HighlightTimerId()));
    }
}

// The table object exists from the start but is not registered, so the query cannot find it by
// name. After the first failed OpenQuery the test does not call it again: the later opening comes
// from the view's own timer.
TEST(GridViewWindow, AQueryThatCannotOpenRetriesOnItsTimer) {
    Quotes q("GridLateTable");
    Shown w(Language::English);
    ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridLateTable", 0)));
    EXPECT_FALSE(w.view->OpenQuery());
    EXPECT_TRUE(w.view->HasTimer(kRequeryTimer));
    w.loop.Advance(kRequeryPeriodMs); // still missing: tried again later
    EXPECT_TRUE(w.view->HasTimer(kRequeryTimer));
    // Registration also writes the three rows, and both happen before the next period elapses, so
    // the retry that succeeds finds the full table. Success has to stop the timer, or an open view
    // would go on querying.
    q.Register();
    w.loop.Advance(kRequeryPeriodMs);
    EXPECT_FALSE(w.view->HasTimer(kRequeryTimer));
    EXPECT_EQ(w.view->List().GetRowCount(), 3);
    EXPECT_EQ(w.Text(2, 1), "1,300");
}

TEST(GridViewWindow, ADamagedDefinitionChangesNothing) {
    Quotes q("GridKeepTable");
    q.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridKeepTable"));
    // The bytes name a different table and are then cut in half. If the load touched the view
    // before it had read everything, the old query would be closed or the first row would no
    // longer be S1.
    std::vector<std::uint8_t> bytes = GridViewTestBytes("Other", 0);
    bytes.resize(bytes.size() / 2);
    std::string error;
    EXPECT_FALSE(w.view->LoadDefinition(bytes, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(w.view->Core().IsOpen());
    EXPECT_EQ(w.Text(0, 0), "S1");
}

// Collects a column from top to bottom as displayed text, so closes come back grouped, as in
// "1,300". Comparing the whole list checks the row order and the row count together.
std::vector<std::string> Column(Shown& w, int column) {
    std::vector<std::string> texts;
    for (int row = 0; row < w.view->List().GetRowCount(); ++row)
        texts.push_back(w.Text(row, column));
    return texts;
}

TEST(GridViewSort, HeaderRightClicksSortUpThenDown) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Quotes q("GridSortTable");
        q.Register();
        // Puts the price order at odds with the symbol order. With closes of 1000, 900 and 1300,
        // sorting by Close has to give S2, S1, S3, which cannot be confused with the starting
        // order.
        q.Write("S2", 900);
        Shown w(language);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridSortTable"));
        EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"S1", "S2", "S3"}));
        QWidget* header = w.view->List().GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        // The middle of the second column (90 pixels each), from the leading edge.
        const int x = IsArabic(language) ? header->width() - 135 : 135;
        // The hit test takes a point in screen coordinates, hence the mapping from the header's
        // own.
        const QPoint close = header->mapToGlobal(QPoint(x, header->height() / 2));
        ASSERT_TRUE(w.view->HeaderHitTest(close));
        EXPECT_EQ(w.view->Core().Definition().orderBy, "[Close]");
        EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"S2", "S1", "S3"}));
        // A second click on the column that already leads the order turns it round and adds DESC;
        // the first click replaced whatever order the definition had.
        ASSERT_TRUE(w.view->HeaderHitTest(close));
        EXPECT_EQ(w.view->Core().Definition().orderBy, "[Close] DESC");
        EXPECT_EQ(Column(w, 1), (std::vector<std::string>{"1,300", "1,000", "900"}));
        // Past the last column, and below the header: no sort.
        const int past = IsArabic(language) ? 5 : header->width() - 5;
        // Three columns of 90 pixels end at 270, so a point five pixels from the far edge of the
        // header lies on no column. In Arabic the columns run from the right and the free strip is
        // on the left, at x = 5.
        EXPECT_FALSE(w.view->HeaderHitTest(header->mapToGlobal(QPoint(past, 2))));
        EXPECT_FALSE(w.view->HeaderHitTest(header->mapToGlobal(QPoint(x, header->height() + 30))));
        EXPECT_EQ(w.view->Core().Definition().orderBy, "[Close] DESC");
        // The column commands: ascending bare, within appended, none.
        w.view->SetCurrentColumn(2);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_SORT_ASCENDING));
        // The command stores the bare field name, where a header click stores it in brackets. Both
        // forms have to work in the query, and they mix in the next step.
        EXPECT_EQ(w.view->Core().Definition().orderBy, "Name");
        w.view->SetCurrentColumn(1);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_SORTWITHIN_DESCENDING));
        // Sorting within keeps the existing order as the first key and adds the current column
        // after a comma, so Close decides only among rows with equal names.
        EXPECT_EQ(w.view->Core().Definition().orderBy, "Name, [Close] DESC");
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_NOSORT));
        EXPECT_EQ(w.view->Core().Definition().orderBy, "");
        EXPECT_EQ(w.view->List().GetRowCount(), 3);
    }
}

// What the list's paints covered.
struct PaintedRegion : QObject {
    // Adds up the areas of the paint events seen since it was last reset. Tests set it back to an
    // empty region, and the count to 0, before the write they want to observe.
    QRegion region;
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            region += static_cast<QPaintEvent*>(e)->region();
            ++paints;
        }
        // Returning false lets the event go on to the viewport, so the list still paints itself
        // while it is being watched. Returning true would swallow the paint.
        return false;
    }
};

// A sorted view refreshes at each change of its sort column: a change that moves no row
// repaints its own cell, one that moves rows repaints those rows, never the rows that kept
// their records; the moved record takes its mark along.
TEST(GridViewSort, ARefreshRepaintsOnlyWhatChanged) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Quotes q("GridSortPaint");
        q.Register(); // S1 1,000, S2 1,200, S3 1,300
        Shown w(language);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridSortPaint"));
        w.view->SetCurrentColumn(1);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_SORT_ASCENDING));
        ASSERT_EQ(Column(w, 0), (std::vector<std::string>{"S1", "S2", "S3"}));
        // The paints left over from opening and sorting have to be done before the filter goes in,
        // or they would be counted as if the next write had caused them.
        platform::gui::PumpPending();
        PaintedRegion painted;
        QWidget* viewport = w.view->List().viewport();
        viewport->installEventFilter(&painted);
        QRect cell, row0, row1, row2;
        // The rectangles describe places in the list, not records, so they stay valid when the
        // records change rows. They are in viewport coordinates, the same as the regions of the
        // paint events.
        w.view->List().GetSubItemRect(0, 1, cell);
        w.view->List().GetItemRect(0, row0);
        w.view->List().GetItemRect(1, row1);
        w.view->List().GetItemRect(2, row2);

        q.Write("S1", 1100); // still first
        platform::gui::PumpPending();
        EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"S1", "S2", "S3"}));
        EXPECT_FALSE(painted.region.isEmpty());
        // The close goes from 1000 to 1100, still below S2 at 1200, so no row moves. The painted
        // area may be smaller than the cell but must not reach outside it.
        EXPECT_TRUE(cell.contains(painted.region.boundingRect()));

        painted.region = QRegion();
        q.Write("S1", 1250); // now between S2 and S3
        platform::gui::PumpPending();
        EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"S2", "S1", "S3"}));
        // At 1250 the order becomes S2 at 1200, S1 at 1250, S3 at 1300, so rows 0 and 1 exchange
        // their records and both need painting. A row's rectangle can be wider than what is in
        // sight, and paint events do not go beyond the viewport, hence the intersection.
        EXPECT_TRUE(painted.region.contains(row0.united(row1).intersected(viewport->rect())));
        EXPECT_FALSE(painted.region.intersects(row2));
        viewport->removeEventFilter(&painted);
        const QImage img = platform::gui::GrabWindow(w.view.get());
        // S1 was marked while it stood in row 0. After the move the mark has to be in row 1, and
        // row 0, now holding S2, must not keep it.
        EXPECT_GT(w.Share(img, 1, 1, COLORREF(kHighlightUp)), 0.5); // S1, risen
        EXPECT_LT(w.Share(img, 0, 1, COLORREF(kHighlightUp)), 0.01);
        EXPECT_LT(w.Share(img, 2, 1, COLORREF(kHighlightUp)), 0.01);
    }
}

// Live writes between two paints: a cell written three times shows the last value and is
// painted once, by one paint of that cell alone; a row scrolled out of sight is not painted
// at all, and shows its value when it comes back.
TEST(GridViewWindow, WritesBetweenPaintsPaintEachCellOnce) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Quotes q("GridCoalesce");
        q.Register(); // S1 .. S3
        // Adds S4 to S30 with closes of 1004 to 1030, which makes thirty rows. The keys are
        // ordered as text, so S10 comes before S2, but S1 stays in row 0 in any case.
        for (int i = 4; i <= 30; ++i)
            q.Write("S" + std::to_string(i), 1000 + i);
        Shown w(language);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridCoalesce"));
        platform::gui::PumpPending();
        ASSERT_EQ(w.view->List().GetRowCount(), 30);
        // With fewer than twenty rows to a page, bringing row 29 into view is sure to push row 0
        // out at the top.
        ASSERT_LT(w.view->List().GetCountPerPage(), 20);
        QWidget* viewport = w.view->List().viewport();
        QRect cell;
        ASSERT_TRUE(w.view->List().GetSubItemRect(0, 1, cell));
        // The painted region is clipped to the viewport, so the expected cell must be clipped the
        // same way before the two can be compared for equality.
        cell = cell.intersected(viewport->rect());

        PaintedRegion painted;
        viewport->installEventFilter(&painted);
        // No events run between the three writes, so their repaint requests can merge into one
        // paint. The loop is not advanced anywhere in this test either; a fade tick would add
        // paints of its own.
        q.Write("S1", 1100);
        q.Write("S1", 1150);
        q.Write("S1", 1120);
        platform::gui::PumpPending();
        EXPECT_EQ(painted.paints, 1);
        EXPECT_EQ(painted.region, QRegion(cell));
        EXPECT_EQ(w.Text(0, 1), "1,120");
        EXPECT_EQ(w.view->List().GetCellText(0, 1), "1,120");

        // S1 (row 0) out of sight.
        w.view->List().EnsureVisible(29);
        platform::gui::PumpPending();
        ASSERT_GT(w.view->List().GetTopIndex(), 0);
        painted.paints = 0;
        painted.region = QRegion();
        // The price does change, but row 0 lies above the visible part. Zero paints shows that a
        // write to a hidden row costs no drawing, while the text read after scrolling back shows
        // that the value was not lost.
        q.Write("S1", 1300);
        platform::gui::PumpPending();
        EXPECT_EQ(painted.paints, 0);
        EXPECT_TRUE(painted.region.isEmpty());
        w.view->List().EnsureVisible(0);
        platform::gui::PumpPending();
        EXPECT_EQ(w.Text(0, 1), "1,300");
        viewport->removeEventFilter(&painted);
    }
}

// Reads in binary mode so that the carriage returns of an exported file and the bytes of a PDF
// arrive unchanged. A file that cannot be opened gives an empty string, which then fails the
// caller's comparison.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(GridViewPrint, PrintToFileWritesEveryRowWithItsFieldsWhole) {
    for (const char* table : {"GridExportTable", "History"}) {
        Quotes q(table);
        q.Register();
        // The record text lists field numbers with their values. This name contains both a comma
        // and quotation marks, the two things that would break a delimited row if it were written
        // as it stands.
        q.t.WriteRec("S2", "0=S2;1=1200;2=Bank \"Two\", Cairo;");
        Shown w(Language::English);
        ASSERT_NO_FATAL_FAILURE(w.Open(table));
        const auto path = platform::PathMap::Root() / "export.txt";
        ASSERT_TRUE(w.view->Printer().PrintToFile(path.string(), DelimitedOptions{}));
        // Fields go out as displayed, so the separator in "1,000" forces quotation marks around
        // the number. Marks inside a field are doubled, and a field without either, such as Bank
        // S1, stays bare. Rows end in a carriage return and a line feed.
        const std::string rows = "S1,\"1,000\",Bank S1\r\n"
                                 "S2,\"1,200\",\"Bank \"\"Two\"\", Cairo\"\r\n"
                                 "S3,\"1,300\",Bank S3\r\n";
        // A History view writes its captions first.
        EXPECT_EQ(ReadAll(path),
                  std::string(table) == "History" ? "Symbol,Close,Name\r\n" + rows : rows);
    }
    // With no rows there is nothing to write, and the export reports that by returning false. The
    // table is registered directly because the helper's Register would add its three rows.
    Quotes empty("GridExportEmpty");
    empty.t.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridExportEmpty"));
    EXPECT_FALSE(
        w.view->Printer().PrintToFile((platform::PathMap::Root() / "none.txt").string(), {}));
}

TEST(GridViewPrint, APdfOfAHundredRowsHasItsPages) {
    Quotes q("GridPrintTable");
    // Registered directly, without the helper's three rows, so that the page arithmetic below
    // works on exactly 100.
    q.t.Register();
    for (int i = 0; i < 100; ++i)
        q.Write("P" + std::to_string(1000 + i), i);
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridPrintTable"));
    ASSERT_EQ(w.view->List().GetRowCount(), 100);

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const auto pdf = platform::PathMap::Root() / "grid.pdf";
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    PrintLayout layout;
    platform::gui::PrintJob job =
        w.view->Printer().MakePrintJob(printer.resolution(), page.height(), &layout);
    // The layout is worked out for 96 dots an inch and enlarged by a whole factor. The division
    // drops the remainder: a printer at 1200 dots an inch gives 12, not 12.5.
    EXPECT_EQ(layout.scale, printer.resolution() / 96);
    // Rounds up so that a last, partly filled page still counts. With 45 rows a page this is (100
    // + 44) / 45, which gives 3 pages for 45, 45 and 10 rows.
    EXPECT_EQ(job.pageCount, (100 + layout.rowsPerPage - 1) / layout.rowsPerPage);
    EXPECT_GE(job.pageCount, 2);
    ASSERT_TRUE(platform::gui::PrintOn(printer, job));
    ASSERT_TRUE(printer.printerState() != QPrinter::Error);
    const std::string bytes = ReadAll(pdf);
    // Counts the page objects in the PDF's text. The last part of the pattern rules out an "s",
    // since the object that groups the pages has the type Pages and would otherwise be counted
    // too.
    const QRegularExpression pageObject("/Type\\s*/Page[^s]");
    EXPECT_EQ(QString::fromLatin1(bytes.data(), static_cast<int>(bytes.size())).count(pageObject),
              job.pageCount);

    // A font far too large for the paper still prints one row a page.
    PrintLayout huge;
    w.view->Printer().MakePrintJob(printer.resolution(), 300, &huge);
    // The number of rows a page must not drop to 0 when the height is too small for one: the page
    // count is a division by it. At one row a page, 100 rows need 100 pages.
    EXPECT_EQ(huge.rowsPerPage, 1);
    EXPECT_EQ(huge.pages, 100);
}

// Five columns of distinct back colours over a five-column table.
constexpr COLORREF kBacks[] = {0x00C000, 0xC00000, 0x00C0C0, 0xC000C0, 0x808000};

// A table wider than the window, with SymbolID and four number fields F1 to F4. Values are the
// same in every row, since the tests on it look at columns and not at records.
struct Wide {
    explicit Wide(const std::string& name) {
        t.name = name;
        for (int c = 0; c < 5; ++c)
            t.AddColumn(c, c == 0 ? "SymbolID" : "F" + std::to_string(c), c == 0 ? 0 : 1);
        t.Register();
        for (int r = 0; r < 3; ++r)
            t.WriteRec("W" + std::to_string(r), "0=W" + std::to_string(r) + ";1=1;2=2;3=3;4=4;");
    }
    // Builds the saved form of a view over this table. Every column is 90 pixels wide, so offsets
    // are multiples of 90, and has a back colour of its own, so a grabbed image shows which column
    // stands in which place.
    std::vector<std::uint8_t> View() const {
        ViewDefinition v;
        v.table = t.name;
        for (int c = 0; c < 5; ++c) {
            const std::string field = c == 0 ? "SymbolID" : "F" + std::to_string(c);
            auto def = std::make_unique<ColumnDef>(c, field + "|" + field, field);
            def->m_type = c == 0 ? ColumnDef::Text : ColumnDef::Long;
            def->m_format = c == 0 ? "" : "6d";
            def->m_width = 90;
            def->m_backColor = kBacks[c];
            v.columns.push_back(std::move(def));
        }
        v.listState.columns = 5;
        return SaveViewFile(v);
    }
    kelmora::MemTable t;
};

TEST(GridViewFreeze, FreezeCountsAndTheirToggle) {
    Wide t("GridFreezeCounts");
    Shown w(Language::English);
    ASSERT_TRUE(w.view->LoadDefinition(t.View()));
    ASSERT_TRUE(w.view->OpenQuery());
    // Freezing works as a toggle at the current column. If that column is not frozen, it and those
    // before it become so: column 3 gives 4. If it is already frozen, it and those after it are
    // released: column 1 then leaves 1, and column 0 leaves 0. Columns 2 and 4 each lie outside
    // the frozen part when their turn comes, giving 3 and 5. The steps depend on one another, so
    // their order matters.
    struct Step {
        int column, count;
    } steps[] = {{3, 4}, {1, 1}, {0, 0}, {2, 3}, {4, 5}};
    for (const Step& s : steps) {
        w.view->SetCurrentColumn(s.column);
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_FREEZE));
        EXPECT_EQ(w.view->FrozenColumnCount(), s.count) << s.column;
        EXPECT_EQ(w.view->Frozen().FirstScrolled(), s.count) << s.column;
    }
}

TEST(GridViewFreeze, AFrozenViewScrolledRightHidesTheNextColumnOnly) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Wide t("GridFreezeScroll");
        Shown w(language);
        w.view->resize(300, 160);
        ASSERT_TRUE(w.view->LoadDefinition(t.View()));
        ASSERT_TRUE(w.view->OpenQuery());
        w.view->SetCurrentColumn(0);
        w.view->Frozen().FreezeCurrent();
        ASSERT_EQ(w.view->FrozenColumnCount(), 1);

        FrozenScrollInfo info;
        const int viewport = w.view->List().viewport()->width();
        EXPECT_EQ(w.view->GetFrozenScrollInfo(info), 1); // 360 of columns past a smaller page
        // The scroll range covers what lies behind the frozen column: four columns of 90, so a
        // maximum of 360. The page is the width left beside the frozen column, and the position is
        // the offset of the first column still shown.
        EXPECT_EQ(info.min, 1);
        EXPECT_EQ(info.page, viewport - 90 + 1);
        EXPECT_EQ(info.pos, 0);
        EXPECT_EQ(info.max, 360);

        EXPECT_EQ(w.view->ScrollFrozenColumns(SB_LINERIGHT, 0), 1);
        EXPECT_EQ(w.view->Frozen().FirstScrolled(), 2);
        // Scrolling moves by whole columns and hides the passed one by giving it no width in the
        // list. Its real width stays in the definition, from which the position of 90 and the
        // unchanged maximum are worked out.
        EXPECT_EQ(w.view->List().GetColumnWidth(1), 0);
        w.view->GetFrozenScrollInfo(info);
        EXPECT_EQ(info.pos, 90);
        EXPECT_EQ(info.max, 360);
        EXPECT_EQ(w.view->Frozen().ColumnAtX(0), 1); // the hidden column counts by its stored width
        // The offset is counted from the end of the frozen part, with hidden columns included.
        // Column 1 covers 0 to 89, column 2 covers 90 to 179, so 100 falls in column 2; 359 is the
        // last pixel of column 4 and 360 lies beyond them all.
        EXPECT_EQ(w.view->Frozen().ColumnAtX(100), 2);
        EXPECT_EQ(w.view->Frozen().ColumnAtX(359), 4);
        EXPECT_EQ(w.view->Frozen().ColumnAtX(360), -1);

        platform::gui::PumpPending();
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        ASSERT_TRUE(
            platform::gui::GrabToPng(w.view.get(), std::string(QEB_SHOTS_DIR) + "/grid-frozen-" +
                                                       qebtest::LanguageTag(language) + ".png"));
        const QImage img = platform::gui::GrabWindow(w.view.get());
        // The frozen column in place, the next place taken by column 2, column 1 gone.
        EXPECT_GT(w.Share(img, 0, 0, kBacks[0]), 0.5);
        QRect first, second;
        ASSERT_TRUE(w.view->List().GetSubItemRect(0, 0, first));
        ASSERT_TRUE(w.view->List().GetSubItemRect(0, 2, second));
        // With column 1 gone, column 2 stands directly beside the frozen one, so their centres are
        // one column width apart. The absolute value lets the same check serve Arabic, where the
        // next column is to the left.
        EXPECT_EQ(std::abs(second.center().x() - first.center().x()), 90);
        EXPECT_GT(w.Share(img, 0, 2, kBacks[2]), 0.5);
        // Goes along one line of pixels through the middle of row 0, across the whole window, and
        // counts those in column 1's back colour. Even a thin remainder of the hidden column would
        // show up here.
        int blue = 0;
        for (int x = 0; x < img.width(); ++x)
            blue += platform::gui::PixelAt(
                        img, x, second.center().y() + w.view->List().viewport()->y()) == kBacks[1];
        EXPECT_EQ(blue, 0);

        // Back by one: column 1 returns with its width.
        w.view->ScrollFrozenColumns(SB_LINELEFT, 0);
        EXPECT_EQ(w.view->Frozen().FirstScrolled(), 1);
        EXPECT_EQ(w.view->List().GetColumnWidth(1), 90);
        // The thumb to the last column's offset hides 1 to 3.
        w.view->ScrollFrozenColumns(SB_THUMBTRACK, 300);
        // Columns 1 to 4 begin at 0, 90, 180 and 270 in the scrolled part. An offset of 300 falls
        // between 270 and 359, inside column 4, so that column becomes the first one shown.
        EXPECT_EQ(w.view->Frozen().FirstScrolled(), 4);
        EXPECT_EQ(w.view->List().GetColumnWidth(3), 0);
        // Unfreezing gives every hidden column its width back.
        w.view->SetCurrentColumn(0);
        // Column 0 is the frozen one, so the same call that froze it now releases it and nothing
        // stays frozen.
        w.view->Frozen().FreezeCurrent();
        EXPECT_EQ(w.view->FrozenColumnCount(), 0);
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(w.view->List().GetColumnWidth(c), 90) << c;
    }
}

// Reads the captions back from the list itself, in list order, and not from the definition, so a
// list that was not brought up to date after an edit is noticed.
std::vector<std::string> Headers(GridView& view) {
    std::vector<std::string> out;
    for (int c = 0; c < view.List().GetColumnCount(); ++c) {
        platform::gui::ListColumn head;
        view.List().GetColumn(c, head);
        out.push_back(head.text);
    }
    return out;
}

TEST(GridViewColumns, InsertAndDeleteMarkTheDocumentModified) {
    Quotes q("GridInsertTable");
    q.Register();
    Shown w(Language::English);
    platform::gui::Document doc;
    w.view->SetDocument(&doc);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridInsertTable"));
    // New columns go in at the current column, so without one the call is refused and the
    // definition stays as it was.
    EXPECT_FALSE(w.view->InsertColumns("Close")); // no current column
    w.view->SetCurrentColumn(1);
    // A bar separates the fields, and the second one is an expression with a name of its own. Both
    // are put in at the same place, one after the other, so the later one ends up in front: Twice,
    // then the new Close, then the old Close.
    ASSERT_TRUE(w.view->InsertColumns("Close|&Close*2 AS Twice"));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Headers(*w.view),
              (std::vector<std::string>{"Symbol", "Twice", "Close", "Close", "Name"}));
    ASSERT_EQ(w.view->List().GetRowCount(), 3);
    // The inserted columns carry a default format with two decimals, so S2 shows 2400.00 and
    // 1200.00, while the old Close keeps its grouped form and has moved to column 3.
    EXPECT_EQ(w.Text(1, 1), "2400.00");
    EXPECT_EQ(w.Text(1, 2), "1200.00");
    EXPECT_EQ(w.Text(1, 3), "1,200");
    // This refers to the definition's own list, not to a copy, so it still shows the current
    // columns after the delete and the type change further down.
    const auto& cols = w.view->Core().Definition().columns;
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(cols[static_cast<std::size_t>(c)]->m_id, c);

    // The flag is cleared so that the next check can be credited to the delete alone. The current
    // column is still 1, which after the insertion is Twice.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_DELETE));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(Headers(*w.view), (std::vector<std::string>{"Symbol", "Close", "Close", "Name"}));
    EXPECT_EQ(w.Text(1, 1), "1200.00");

    // Paste Attributes > Width with the stored width changes nothing.
    w.view->SetCurrentColumn(3);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_COPYATTRIBUTES));
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COLUMNS_PASTEATTRIBUTES_WIDTH));
    EXPECT_FALSE(doc.IsModified());
    // Type > Long on the inserted Double keeps its format.
    w.view->SetCurrentColumn(1);
    ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsTypeLong));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(cols[1]->m_format, "12.2lf");
    // The document was declared after the window and so is destroyed first. The view has to let go
    // of it here, or it would be left pointing at a document that no longer exists.
    w.view->SetDocument(nullptr);
}

TEST(GridViewColumns, BackColourAndFindInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Quotes q("GridFindTable");
        q.Register();
        q.Write("S4", 1400);
        Shown w(language);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridFindTable"));
        w.view->Look().SetColumnBackColour(2, 0x00C0C0);
        platform::gui::PumpPending();
        const QImage img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 0, 2, 0x00C0C0), 0.5);
        EXPECT_LT(w.Share(img, 0, 1, 0x00C0C0), 0.01);

        // With the last argument 0 the text may stand inside the cell, so S3 is found in "Bank
        // S3". With 2 the whole cell must match: "Bank" alone finds nothing, while "Bank S1" finds
        // row 0.
        EXPECT_EQ(w.view->FindText(false, 2, "S3", 0), 2);
        EXPECT_EQ(w.view->FindText(true, 2, "Bank", 1), 3); // from the row after the current
        // The search does not start over at the top: row 3 was the last row, so going on from
        // there gives -1 although earlier rows match.
        EXPECT_EQ(w.view->FindText(true, 2, "Bank", 1), -1);
        EXPECT_EQ(w.view->FindText(false, 2, "Bank", 2), -1);
        EXPECT_EQ(w.view->FindText(false, 2, "Bank S1", 2), 0);
        EXPECT_EQ(w.view->List().GetNextSelectedItem(), 0);
    }
}

TEST(GridViewLooks, MonoRowsLinesAndColumnColoursAsSeen) {
    constexpr COLORREF kBg1 = 0xE0FFE0, kLine = 0x0000C0, kEven = 0xC0C000;
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        Quotes q("GridLooksTable");
        q.Register();
        Shown w(language);
        platform::gui::Document doc;
        w.view->SetDocument(&doc);
        ASSERT_NO_FATAL_FAILURE(w.Open("GridLooksTable", 0x10));

        // Col Colors > Even: columns 0 and 2.
        w.view->SendMessage(res::WmSetVisualAttribute, res::ID_MAIN_LIST_COLCOLORS_EVEN * 256,
                            kEven);
        EXPECT_TRUE(doc.IsModified());
        // The same command number that sets a colour also asks for it, through the other message,
        // and the answer is the colour itself.
        EXPECT_EQ(w.view->SendMessage(res::WmListVisuals, res::ID_MAIN_LIST_COLCOLORS_EVEN, 0),
                  static_cast<platform::gui::LRESULT>(kEven));
        platform::gui::PumpPending();
        QImage img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 0, 0, kEven), 0.5);
        EXPECT_LT(w.Share(img, 0, 1, kEven), 0.01);
        EXPECT_GT(w.Share(img, 0, 2, kEven), 0.5);

        // Mono: every cell of an even row in background 1, whatever its column's colour.
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_MAIN_LIST_MONO));
        // The message's first value is the command number times 256. The low byte is left for a
        // column number, as with the column colours in the next test, and stays 0 for a setting of
        // the whole list.
        w.view->SendMessage(res::WmSetVisualAttribute, res::ID_MAIN_LIST_MONOCOLORS_BG1 * 256,
                            kBg1);
        // Lines in the Line Color.
        ASSERT_TRUE(w.view->ExecuteCommand(res::ID_MAIN_LIST_SHOWLINE));
        w.view->SendMessage(res::WmSetVisualAttribute, res::ID_MAIN_LIST_LINECOLOR * 256, kLine);
        platform::gui::PumpPending();
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        ASSERT_TRUE(
            platform::gui::GrabToPng(w.view.get(), std::string(QEB_SHOTS_DIR) + "/grid-mono-" +
                                                       qebtest::LanguageTag(language) + ".png"));
        img = platform::gui::GrabWindow(w.view.get());
        for (int column = 0; column < 3; ++column)
            EXPECT_GT(w.Share(img, 0, column, kBg1), 0.5) << column;
        QRect cell;
        ASSERT_TRUE(w.view->List().GetSubItemRect(0, 1, cell));
        // The line is looked for on the cell's bottom row of pixels, halfway along, away from the
        // text and the column edges. The point is moved into window coordinates because the image
        // shows the whole window.
        const QPoint line = w.view->List().viewport()->mapTo(
            w.view.get(), QPoint(cell.center().x(), cell.bottom()));
        EXPECT_EQ(platform::gui::PixelAt(img, line.x(), line.y()), kLine);
        w.view->SetDocument(nullptr);
    }
}

TEST(GridViewLooks, VisualAttributeMessagesAndFontSteps) {
    Quotes q("GridFontTable");
    q.Register();
    Shown w(Language::English);
    platform::gui::Document doc;
    w.view->SetDocument(&doc);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridFontTable"));
    // Font steps without a font do nothing.
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FONT_FONTBIGGER));
    EXPECT_FALSE(doc.IsModified());
    // Commands outside the range answer 0 and change nothing.
    for (std::uintptr_t command : {32775u, 32915u, 40000u})
        EXPECT_EQ(w.view->SendMessage(res::WmSetVisualAttribute, command * 256 + 1, 0x123456), 0);
    EXPECT_FALSE(doc.IsModified());

    vantrel::LogFont font;
    // A negative height gives the size of the characters themselves in pixels, so -16 turns into a
    // pixel size of 16 below, and growing the font means moving away from zero.
    font.height = -16;
    font.weight = 400;
    font.faceName = "DejaVu Sans";
    // 0x800800 is 0x8008, or 32776, times 256: the command just above the 32775 that was refused
    // before. The font is passed by its address, which is good for the length of the call because
    // SendMessage returns after the message has been handled.
    EXPECT_EQ(w.view->SendMessage(res::WmSetVisualAttribute, 0x800800,
                                  reinterpret_cast<platform::gui::LPARAM>(&font)),
              0);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(w.view->List().font().pixelSize(), 16);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FONT_FONTBIGGER));
    EXPECT_EQ(w.view->Core().Definition().font.height, -17);
    EXPECT_EQ(w.view->List().font().pixelSize(), 17);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_FONT_FONTSMALLER));
    EXPECT_EQ(w.view->Core().Definition().font.height, -16);

    // A column's colours by the message; the state questions.
    w.view->SendMessage(res::WmSetVisualAttribute, res::ID_COLUMNS_FOREGROUND * 256 + 2, 0x0000FF);
    // The 2 added to the command picked the third column. The colour is read through the core's
    // paint result, so the check covers the way to the drawing and not just the stored value.
    EXPECT_EQ(w.view->Core().Paint(0, 2).textColour, 0x0000FFu);
    EXPECT_EQ(w.view->SendMessage(res::WmListVisuals, res::ID_COND_FIX, 0), 0);
    ASSERT_TRUE(w.view->ExecuteCommand(res::ID_COND_FIX));
    EXPECT_EQ(w.view->SendMessage(res::WmListVisuals, res::ID_COND_FIX, 0), 1);
    // Asking for the odd columns' colour is answered from column 1, the first of them.
    EXPECT_EQ(
        w.view->SendMessage(res::WmListVisuals, res::ID_MAIN_LIST_COLCOLORS_ODD, 0),
        static_cast<platform::gui::LRESULT>(w.view->Core().Definition().columns[1]->m_backColor));
    EXPECT_EQ(w.view->SendMessage(res::WmListVisuals, 12345, 0), 0);
    w.view->SetDocument(nullptr);
}

TEST(GridViewLooks, ShiftRefillOfTheCustomColours) {
    ColumnList columns;
    // Every column offers its back colour and then its text colour, so columns 0 to 2 fill places
    // 0 to 5. Column 3 fills only place 6, because its text colour is already there. Columns 4 to
    // 7 take places 7 to 14, and column 8's back colour takes the last one, 15.
    for (int c = 0; c < 9; ++c) {
        auto d = std::make_unique<ColumnDef>(c, "C", "C");
        d->m_backColor = 0x100 * (c + 1);
        d->m_textColor = c == 3 ? 0x100 : 0x10000 * (c + 1); // one repeats a back colour
        columns.push_back(std::move(d));
    }
    std::vector<std::uint32_t> custom(16, 0xABCDEF);
    RefillCustomColours(columns, {0xFFFFFF, 0x1, 0x2, 0x3}, custom);
    ASSERT_EQ(custom.size(), 16u);
    EXPECT_EQ(custom[0], 0x100u);
    EXPECT_EQ(custom[1], 0x10000u);
    EXPECT_EQ(custom[2], 0x200u);
    EXPECT_EQ(custom[6], 0x400u);
    EXPECT_EQ(custom[7], 0x500u); // column 3's text repeats column 0's back: skipped
    EXPECT_EQ(custom[8], 0x50000u);
    EXPECT_EQ(custom[15], 0x900u); // the 16th distinct; column 8's text and the list's left out
    std::vector<std::uint32_t> few(16, 0xABCDEF);
    ColumnList one;
    // A new column definition is white with black text. Those two come first, then the list's
    // colour, which is given twice but stored once, so three places are filled and the fourth
    // keeps its old content.
    one.push_back(std::make_unique<ColumnDef>(0, "C", "C"));
    RefillCustomColours(one, {0x1, 0x1}, few);
    EXPECT_EQ(few[0], 0xFFFFFFu);
    EXPECT_EQ(few[1], 0u);
    EXPECT_EQ(few[2], 0x1u);
    EXPECT_EQ(few[3], 0xABCDEFu); // beyond what the view gives, kept
    EXPECT_EQ(StepFontHeight(-16, 1, 96), -17);
    EXPECT_EQ(StepFontHeight(-16, -1, 96), -15);
}

TEST(GridViewDrags, HandlePayloadsByteForByte) {
    // Goes through unsigned char so that a byte such as 0xEF prints as two digits; a signed one
    // would be widened to a negative number and print more.
    auto hex = [](const std::string& b) {
        std::string out;
        for (unsigned char c : b)
            out += platform::FormatC("%02X", c);
        return out;
    };
    // Numbers are stored lowest byte first. The back colour 0x123456 becomes 56 34 12 00, followed
    // by part 0, and the text colour is followed by part 1. An order is four bytes: 02 07 00 00 is
    // 0x702, whose second byte joins the 1, 2 and 4 of the three handles after it.
    const char* expected[] = {"5634120000000000", "EFCDAB0001000000", "02070000", "02010000",
                              "02020000",         "02040000",         "03000000"};
    const auto& handles = ColumnVisualsHandles();
    ASSERT_EQ(handles.size(), 7u);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        const HandleDrag d = HandlePayload(handles[i], 0x123456, 0xABCDEF);
        EXPECT_EQ(d.format, i < 2 ? kKovColor : kKovOrder) << handles[i].control;
        EXPECT_EQ(hex(d.bytes), expected[i]) << handles[i].control;
    }
    EXPECT_EQ(hex(HandlePayload(ListVisualsHandles()[0], 0, 0).bytes), "00000000");
    EXPECT_EQ(hex(HandlePayload(ListVisualsHandles()[1], 0, 0).bytes), "01000000");
    std::uint32_t colour = 0, part = 9;
    // The length is given because the last byte is zero; built from the literal alone, the string
    // would end after three bytes and be refused. The part starts at 9 so that the 0 expected
    // below must have been written by the call.
    ASSERT_TRUE(ReadColourPayload(std::string("\x11\x22\x33\x00", 4), colour, part));
    EXPECT_EQ(colour, 0x332211u);
    EXPECT_EQ(part, 0u); // the colour alone is a back colour
    EXPECT_FALSE(ReadColourPayload("abc", colour, part));
}

TEST(GridViewDrags, HandlesDroppedOnAColumnOfAnotherView) {
    Quotes q("GridDragTable");
    q.Register();
    Shown source(Language::English), target(Language::English);
    for (Shown* w : {&source, &target}) {
        ASSERT_TRUE(w->view->LoadDefinition(GridViewTestBytes("GridDragTable", 0)));
        ASSERT_TRUE(w->view->OpenQuery());
    }
    std::vector<std::string> relayed;
    GridVisualsBinding::SetRelay([&](std::uint32_t msg, VisualsTarget& view, std::intptr_t) {
        relayed.push_back(std::to_string(msg) +
                          (&view == &target.view->Visuals() ? " target" : " other"));
    });
    // The relay is shared by all views and its function refers to a local vector. It is declared
    // after that vector, so it is undone first, also when an assertion ends the test early.
    const qebtest::AtScopeEnd undoSetToolWindowRelay(
        [&] { GridVisualsBinding::SetRelay(nullptr); });
    // The source column gets values that the target column does not have: its own colours, the
    // mono setting and a width of 140 instead of 90. What arrives can then only have come from
    // here.
    ColumnDef& from = *source.view->Core().Definition().columns[1];
    from.m_backColor = 0x00AA00;
    from.m_textColor = 0x0000AA;
    from.m_useMono = 1;
    source.view->List().SetColumnWidth(1, 140);
    // The tool window asks the source view for its column, then drags a handle.
    source.view->SendMessage(res::MsgColumnVisuals, 0,
                             reinterpret_cast<platform::gui::LPARAM>(&from));

    QRect cell;
    ASSERT_TRUE(target.view->List().GetSubItemRect(0, 2, cell));
    // The list's viewport sits inside the view below the header, and the drop is sent to the view,
    // so the middle of the cell has to be converted first.
    const QPoint at = target.view->List().viewport()->mapTo(target.view.get(), cell.center());
    // Makes new data for each drop and deletes it afterwards, since it stays with the caller. The
    // result tells whether the view took the drop.
    auto drop = [&](const char* format, const std::string& bytes) {
        QMimeData* data =
            platform::gui::MakeDragData({{platform::gui::RegisterClipboardFormat(format), bytes}});
        const auto outcome =
            platform::gui::SendDrop(target.view.get(), data, at, platform::gui::DROPEFFECT_COPY);
        delete data;
        return outcome.performed;
    };
    // A reference, so the checks see the column as it is after each drop; the format is copied,
    // because it is compared with its earlier value.
    const ColumnDef& to = *target.view->Core().Definition().columns[2];
    const std::string formatBefore = to.m_format;
    // In 0x102 the low byte 2 asks for a copy and the 1 above it selects the colours. The mono
    // setting comes along with them, while format and width stay; 0x402 then brings the width
    // alone.
    ASSERT_TRUE(drop(kKovOrder, OrderPayload(0x102))); // Drag Colors
    EXPECT_EQ(to.m_backColor, 0x00AA00u);
    EXPECT_EQ(to.m_textColor, 0x0000AAu);
    EXPECT_EQ(to.m_useMono, 1);
    EXPECT_EQ(to.m_format, formatBefore);
    EXPECT_EQ(target.view->List().GetColumnWidth(2), 90);
    ASSERT_TRUE(drop(kKovOrder, OrderPayload(0x402))); // Drag Width
    EXPECT_EQ(target.view->List().GetColumnWidth(2), 140);
    ASSERT_TRUE(drop(kKovColor, ColourPayload(0x123456, 1)));
    EXPECT_EQ(to.m_textColor, 0x123456u);
    ASSERT_TRUE(drop(kKovOrder, OrderPayload(3))); // Drag me: Column Visuals comes here
    EXPECT_EQ(target.view->CurrentColumn(), 2);
    ASSERT_TRUE(drop(kKovOrder, OrderPayload(0)));
    // Exactly two messages were relayed in the whole test, both for the target view. The source
    // view, though it supplied the column, does not appear.
    EXPECT_EQ(relayed, (std::vector<std::string>{"1590 target", "1593 target"}));
    // Off every column: refused.
    QMimeData* off = platform::gui::MakeDragData(
        {{platform::gui::RegisterClipboardFormat(kKovOrder), OrderPayload(0x102)}});
    EXPECT_FALSE(platform::gui::SendDrop(target.view.get(), off,
                                         QPoint(5, target.view->height() - 5),
                                         platform::gui::DROPEFFECT_COPY)
                     .performed);
    delete off;
}

TEST(GridViewMenus, TheColumnSubmenuIsMarkedOnlyWithItsTickItem) {
    using namespace platform::gui;
    Quotes q("GridMenuTable");
    q.Register();
    Shown w(Language::English);
    ASSERT_TRUE(w.view->LoadDefinition(GridViewTestBytes("GridMenuTable", 0)));
    ColumnDef& close = *w.view->Core().Definition().columns[1];
    // Alignment and tick are set directly in the definition; the menu marks are expected to be
    // worked out from there when the submenu is passed in.
    close.m_tick = 1;
    close.m_alignment = 2;
    // Builds a submenu with the numbers the view expects: sixteen per column, starting at 3029.
    // For column 1 the base is 3045, the alignments are 3052 to 3055, the types 3056 to 3059 and
    // the tick 3060. The positions in the menu are 0 for the background, 1 and 2 for the popups
    // and 3 for the tick.
    auto build = [](int column, bool withTick) {
        const int base = 3029 + 16 * column;
        Menu submenu;
        auto align = std::make_shared<Menu>();
        for (int a = 0; a < 4; ++a)
            align->AppendMenu(0, static_cast<std::uint32_t>(base + 7 + a), "A");
        auto type = std::make_shared<Menu>();
        for (int t = 0; t < 4; ++t)
            type->AppendMenu(0, static_cast<std::uint32_t>(base + 11 + t), "T");
        submenu.AppendMenu(0, static_cast<std::uint32_t>(base), "Background");
        submenu.AppendPopup("Alignment", align);
        submenu.AppendPopup("Type", type);
        if (withTick)
            submenu.AppendMenu(0, static_cast<std::uint32_t>(base + 15), "Tick");
        return submenu;
    };
    Menu marked = build(1, true);
    EXPECT_EQ(w.view->MarkColumnSubmenu(marked, 1), 1);
    EXPECT_TRUE(marked.GetMenuState(3, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(marked.GetSubMenu(1)->GetMenuState(2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_FALSE(marked.GetSubMenu(1)->GetMenuState(0, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(marked.GetSubMenu(2)->GetMenuState(2, MF_BYPOSITION) & MF_CHECKED); // a double
    Menu plain = build(1, false);
    // Without the tick item the call answers 0 and leaves the menu alone, even though the column
    // does have an alignment that could be marked.
    EXPECT_EQ(w.view->MarkColumnSubmenu(plain, 1), 0);
    for (int a = 0; a < 4; ++a)
        EXPECT_FALSE(
            plain.GetSubMenu(1)->GetMenuState(static_cast<std::uint32_t>(a), MF_BYPOSITION) &
            MF_CHECKED);
}

TEST(GridViewPrint, APrintOnlyViewClosesItsFrameTwoSecondsAfterThePreview) {
    using namespace platform::gui;
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    {
        // The inner block makes the main window, and whatever is left of its child, go away while
        // the loop is still current.
        MDIFrameWnd main;
        main.resize(400, 300);
        main.show();
        // A guarded pointer: it turns null when the frame is deleted, so the test can go on asking
        // about a frame that may have removed itself.
        QPointer<MDIChildWnd> frame = new MDIChildWnd;
        auto* view = new GridView(frame);
        auto* layout = new QVBoxLayout(frame);
        layout->addWidget(view);
        main.AddChild(frame);
        PumpPending();
        view->Printer().ClosePrintedFrameLater();
        // One millisecond short of two seconds the frame must still be there; the single
        // millisecond added below makes the difference.
        loop.Advance(1999);
        PumpPending();
        EXPECT_FALSE(frame.isNull());
        EXPECT_TRUE(frame->isVisible());
        loop.Advance(1);
        // Closing can leave further events behind, such as a delayed deletion, so they are run
        // twice. The check accepts a frame that is deleted as well as one that is merely hidden.
        PumpPending();
        PumpPending();
        EXPECT_TRUE(frame.isNull() || !frame->isVisible());
        // The view is a child of the frame and is deleted with it, so its plain pointer may be
        // used only after the frame has been found alive. The order of the conditions matters.
        EXPECT_FALSE(view != nullptr && !frame.isNull() && view->HasTimer(kCloseFrameTimer));
    }
    platform::EventLoop::SetCurrent(nullptr);
}

// Plays nothing; remembers what it was asked.
struct FakePlayer : AlarmPlayer {
    bool plays = true;
    double seconds = 2.5;
    std::vector<std::string> calls;
    // When told not to play, it returns false without recording a call or setting a length, so the
    // tone that follows is the only trace. Otherwise it records just the file's name, which keeps
    // the expectations free of the test's own folders.
    bool PlayFile(const std::string& path, double& length) override {
        if (!plays)
            return false;
        calls.push_back("play " + std::filesystem::path(path).filename().string());
        length = seconds;
        return true;
    }
    void Tone(int hertz, int ms) override {
        calls.push_back("tone " + std::to_string(hertz) + " " + std::to_string(ms));
    }
};

std::vector<std::uint8_t> WithAlarmSound(const std::string& table, const std::string& sound) {
    ViewDefinition v;
    ViewFileContext context;
    // Reads the standard layout, changes the one field and saves it again, so the result is a
    // complete file. The check is a non-fatal one because a fatal assertion cannot be used in a
    // function that returns a value.
    EXPECT_EQ(LoadViewFile(GridViewTestBytes(table, 0), context, v), 1);
    v.alarmSound = sound;
    return SaveViewFile(v);
}

TEST(GridViewAlarm, ARowCountChangeSoundsUntilReset) {
    // One case per way of sounding. The interval is the wait between the first sound and the
    // second: 4000 for a sound of 2.5 seconds, and 2000 both for a very short sound and for the
    // tone.
    struct Case {
        bool plays;
        double seconds;
        std::vector<std::string> firstTwo;
        int interval;
    } cases[] = {
        {true, 2.5, {"play alarm.wav", "play alarm.wav"}, 4000},
        {true, 0.3, {"play alarm.wav", "play alarm.wav"}, 2000}, // at least a second
        {false, 0, {"tone 400 300", "tone 400 300"}, 2000},      // cannot play: the tone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        Quotes q("GridAlarmTable");
        q.Register();
        FakePlayer player;
        player.plays = c.plays;
        player.seconds = c.seconds;
        GridAlarm::SetPlayer(&player);
        // The player is a local object known to all views by its address. This is declared after
        // the player but before the window, so the view goes first, then the address is withdrawn,
        // and then the player ends.
        const qebtest::AtScopeEnd undoSetAlarmPlayer([&] { GridAlarm::SetPlayer(nullptr); });
        Shown w(Language::English);
        ASSERT_TRUE(w.view->LoadDefinition(WithAlarmSound("GridAlarmTable", "c:\\Qeb\\alarm.wav")));
        ASSERT_TRUE(w.view->OpenQuery());
        q.Write("S4", 10); // off: nothing sounds
        platform::gui::PumpPending();
        EXPECT_FALSE(w.view->Alarm().Sounding());

        ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsAlarm));
        EXPECT_EQ(w.view->QueryState(res::CmdVisualsAlarm).m_checked, 1);
        q.Write("S5", 11);
        platform::gui::PumpPending();
        EXPECT_TRUE(w.view->Alarm().Sounding());
        EXPECT_TRUE(w.view->HasTimer(kAlarmSoundTimer));
        EXPECT_EQ(w.view->Alarm().FrameIcon(), res::IDR_OLBEMTYPE);
        // While the alarm sounds, the frame's icon changes every 200 milliseconds, so two steps
        // bring back the first one.
        w.loop.Advance(200);
        EXPECT_EQ(w.view->Alarm().FrameIcon(), res::IDR_OLBEMTYPEX);
        w.loop.Advance(200);
        EXPECT_EQ(w.view->Alarm().FrameIcon(), res::IDR_OLBEMTYPE);
        // Together with the two steps of 200 this makes one second, when the first sound is due.
        // One call and no more shows that the icon's quicker timer does not make a sound.
        w.loop.Advance(600);
        ASSERT_EQ(player.calls.size(), 1u);
        EXPECT_EQ(w.view->Alarm().IntervalMs(), c.interval);
        w.loop.Advance(c.interval);
        EXPECT_EQ(player.calls, c.firstTwo);

        // A second change while sounding does not start it again.
        q.t.WriteRec("S5", "*");
        platform::gui::PumpPending();
        ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsResetAlarm));
        EXPECT_FALSE(w.view->Alarm().Sounding());
        EXPECT_FALSE(w.view->HasTimer(kAlarmSoundTimer));
        EXPECT_FALSE(w.view->HasTimer(kAlarmIconTimer));
        EXPECT_EQ(w.view->Alarm().FrameIcon(), res::IDR_OLBEMTYPE);
        // Ten seconds is longer than any interval in the table, so a timer left running after the
        // reset would have added to the two calls.
        w.loop.Advance(10000);
        EXPECT_EQ(player.calls.size(), 2u);
    }
}

TEST(GridViewAlarm, ASoundNamedOutsideTheDataRootIsNeverPlayed) {
    Quotes q("GridAlarmOutside");
    q.Register();
    FakePlayer player;
    GridAlarm::SetPlayer(&player);
    const qebtest::AtScopeEnd undoSetAlarmPlayer2([&] { GridAlarm::SetPlayer(nullptr); });
    Shown w(Language::English);
    ASSERT_TRUE(w.view->LoadDefinition(WithAlarmSound("GridAlarmOutside", "..\\..\\etc\\x.wav")));
    ASSERT_TRUE(w.view->OpenQuery());
    ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsAlarm));
    q.Write("S9", 1);
    platform::gui::PumpPending();
    w.loop.Advance(1000);
    // The player would accept any file and record it, so the absence of a "play" entry means that
    // the path was turned down before it got there. The alarm still sounds, with the tone in place
    // of the file.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"tone 400 300"}));
}

// Sign changes between samples that are not zero.
int ZeroCrossings(const std::vector<std::int16_t>& s) {
    int crossings = 0, last = 0;
    for (std::int16_t v : s) {
        const int sign = v > 0 ? 1 : v < 0 ? -1 : 0;
        crossings += sign != 0 && last != 0 && sign != last;
        last = sign != 0 ? sign : last;
    }
    return crossings;
}

TEST(GridViewAlarm, TheSoundFilePlaysThroughTheAudioOutputAndAnyOtherKindGivesTheTone) {
    const std::vector<std::int16_t> bell = platform::MakeTone(8000, 500, 500);
    // Makes a sound file in memory: the header, whose size is in bytes and so twice the number of
    // samples, then the samples with the low byte first. Byte 20 holds the format number;
    // overwriting it lets the same samples pose as another kind of file.
    auto wave = [&](std::uint16_t formatTag) {
        const auto header = platform::WavHeader(8000, std::uint32_t(bell.size() * 2));
        std::vector<std::uint8_t> bytes(header.begin(), header.end());
        bytes[20] = std::uint8_t(formatTag);
        for (std::int16_t v : bell) {
            bytes.push_back(std::uint8_t(std::uint16_t(v)));
            bytes.push_back(std::uint8_t(std::uint16_t(v) >> 8));
        }
        return bytes;
    };
    struct Case {
        const char* file;
        std::uint16_t formatTag;
        int heardRate;
        int heardMs;
        int hertz;
    } cases[] = {
        {"Bell.wav", 1, 8000, 500, 500},    // PCM: the file itself, at its rate
        {"Packed.wav", 2, 22050, 300, 400}, // ADPCM is not played: the view's tone instead
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto root = platform::PathMap::Root();
        {
            const auto bytes = wave(c.formatTag);
            // The stream is a temporary and closes at the end of the statement, so the file is
            // complete on disk before the view looks for it.
            std::ofstream(root / c.file, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        const auto heard = root / "heard.wav";
        // Both cases write to the same output file; removing it makes sure that a case does not
        // read what the one before it left behind.
        std::filesystem::remove(heard);
        Quotes q("GridAlarmWave");
        q.Register();
        Shown w(Language::English);
        // The output writes to a file in step with the window's loop, so the sound is produced as
        // the test advances time. Being declared after the window, the player is destroyed before
        // the loop it uses.
        AudioAlarmPlayer player(std::make_unique<platform::AudioFileOutput>(w.loop, heard));
        ASSERT_EQ(player.Start(), "");
        GridAlarm::SetPlayer(&player);
        const qebtest::AtScopeEnd undoSetAlarmPlayer3([&] { GridAlarm::SetPlayer(nullptr); });
        ASSERT_TRUE(w.view->LoadDefinition(
            WithAlarmSound("GridAlarmWave", std::string("c:\\Qeb\\") + c.file)));
        ASSERT_TRUE(w.view->OpenQuery());
        ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsAlarm));
        q.Write("S7", 12);
        platform::gui::PumpPending();
        w.loop.Advance(1000); // the first sound
        w.loop.Advance(c.heardMs);
        platform::WavSound sound;
        ASSERT_EQ(platform::ReadWavFile(heard, sound), "");
        EXPECT_EQ(sound.format.sampleRate, c.heardRate);
        // The length follows from rate and time: 8000 times 500 / 1000 is 4000 samples for the
        // file, and 22050 times 300 / 1000 is 6615 for the tone.
        ASSERT_EQ(sound.samples.size(), std::size_t(c.heardRate) * c.heardMs / 1000);
        // Two crossings per cycle give 2 * 500 * 500 / 1000 = 500 for the file and 2 * 400 * 300 /
        // 1000 = 240 for the tone. The margin of 2 allows for the ends of the sound.
        EXPECT_NEAR(ZeroCrossings(sound.samples), 2 * c.hertz * c.heardMs / 1000, 2);
        if (c.formatTag == 1) {
            EXPECT_EQ(sound.samples, bell);
            EXPECT_EQ(w.view->Alarm().IntervalMs(), olbem::AlarmIntervalMs(0.5));
        } else {
            EXPECT_NE(player.LastError().find("not PCM"), std::string::npos);
        }
        ASSERT_TRUE(w.view->ExecuteCommand(res::CmdVisualsResetAlarm));
    }
}

// Records what the view writes to its live copy.
struct RecordingLink : GridLink {
    explicit RecordingLink(std::vector<std::string>& log, int failAfter = -1)
        : log(log), failAfter(failAfter) {}
    bool WriteCell(int row, int column, const std::string& text) override {
        // A limit of -1 means that writes do not fail. With a limit of 2 the counter passes 0 and
        // 1, and the third write is refused.
        if (failAfter >= 0 && writes++ >= failAfter) {
            log.push_back("failed");
            return false;
        }
        log.push_back(std::to_string(row) + "," + std::to_string(column) + "=" + text);
        return true;
    }
    void SetExtent(int rows, int columns) override {
        log.push_back("extent " + std::to_string(rows) + "x" + std::to_string(columns));
    }
    void RewriteHeader() override { log.push_back("header"); }
    std::vector<std::string>& log;
    int failAfter;
    int writes = 0;
};

TEST(GridViewLink, TheLinkGetsTheCellsAndTheExtentAndEndsOnAFailedWrite) {
    Quotes q("GridLinkTable");
    q.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridLinkTable"));
    std::vector<std::string> log;
    w.view->Core().SetLink(std::make_unique<RecordingLink>(log));
    ASSERT_EQ(log.size(), 10u); // every cell, then the extent
    // Cells arrive row by row, so with three columns the cell at row 1, column 1 has index 1 * 3 +
    // 1 = 4. The nine cells and the extent make the ten entries.
    EXPECT_EQ(log[4], "1,1=1,200");
    EXPECT_EQ(log.back(), "extent 3x3");
    log.clear();
    q.Write("S2", 1250);
    platform::gui::PumpPending();
    // Of the record's written fields only the cell whose text changed reaches the link.
    EXPECT_EQ(log, (std::vector<std::string>{"1,1=1,250"}));
    log.clear();
    w.view->SetLanguage(Language::Arabic);
    EXPECT_EQ(log.back(), "header");

    std::vector<std::string> failing;
    // The third cell of the first fill is refused. The fill stops there, without an extent, and
    // the core gives up the link, so the log holds two cells and "failed".
    w.view->Core().SetLink(std::make_unique<RecordingLink>(failing, 2));
    EXPECT_EQ(failing.back(), "failed");
    EXPECT_EQ(w.view->Core().Link(), nullptr);
    q.Write("S3", 1);
    platform::gui::PumpPending();
    EXPECT_EQ(failing.size(), 3u); // nothing more after the failure
    // Losing the link does not affect the view itself, which goes on showing new prices.
    EXPECT_EQ(w.Text(2, 1), "1");
}

// The source keeps the view by reference and asks it for language and field at the time of use, so
// a later change is seen. It must not be used after the view is gone.
GridSheetLink::Source SheetSourceOf(GridView& view) {
    return {view.Core(), [&view] { return view.Language(); },
            [&view](int column) { return view.GetColumnField(column); }};
}

TEST(GridViewLink, AWorkbookFollowsTheViewBelowItsCaptions) {
    Quotes q("GridSheetTable");
    q.Register();
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridSheetTable"));
    auto owned = std::make_unique<GridSheetLink>(SheetSourceOf(*w.view), true);
    // The plain pointer is taken before ownership goes to the core. It stays good as long as the
    // core keeps this link, which it does here since no write is refused.
    GridSheetLink* link = owned.get();
    w.view->Core().SetLink(std::move(owned));
    const Workbook& book = link->Sheet().GetWorkbook();
    // Turns a cell into text for comparing, with "-" for a cell the workbook does not have, so
    // that a missing cell and an empty one can be told apart.
    auto cell = [&](int row, int column) {
        const Workbook::Cell* c = book.GetCell(row, column);
        return c == nullptr  ? std::string("-")
               : c->isNumber ? platform::FormatDouble(c->number)
                             : c->text;
    };
    EXPECT_EQ(cell(0, 1), "Close");
    // The captions take sheet row 0, so view row 1, S2, is found in sheet row 2.
    EXPECT_EQ(cell(2, 0), "S2");
    EXPECT_EQ(cell(2, 1), "1200"); // a number, grouped as the column says
    EXPECT_EQ(book.GetCell(2, 1)->format, "#,##0");
    q.Write("S2", 1250);
    platform::gui::PumpPending();
    EXPECT_EQ(cell(2, 1), "1250");
    q.t.WriteRec("S3", "*");
    platform::gui::PumpPending();
    EXPECT_EQ(link->Sheet().ExtentRows(), 3); // the captions and two rows
    // The row that held S3 has to be removed from the sheet too; otherwise the shorter extent
    // would leave an old record standing below it.
    EXPECT_EQ(cell(3, 0), "-");
}

TEST(GridViewLink, ARowsSymbolIsItsTrimmedSymbolIdWithTopicOne) {
    Quotes q("GridRowSymbols");
    q.Register();
    // Two special symbols: one with spaces around it, which must come out as S4, and one that is
    // nothing but a space, for which the row has no symbol at all.
    q.t.WriteRec("S4", "0=  S4  ;1=1;2=Padded;");
    q.t.WriteRec("S5", "0= ;1=1;2=Blank;");
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridRowSymbols"));
    GridSheetLink::ViewGrid grid(SheetSourceOf(*w.view));
    // By the row's name: the query keeps no order of its own.
    const std::map<std::string, const char*> expected = {{"Bank S1", "S1"},
                                                         {"Bank S2", "S2"},
                                                         {"Bank S3", "S3"},
                                                         {"Padded", "S4"},
                                                         {"Blank", nullptr}};
    ASSERT_EQ(w.view->List().GetRowCount(), 5);
    for (int row = 0; row < 5; ++row) {
        std::string name, symbol, code;
        w.view->Core().ItemText(row, 2, name);
        SCOPED_TRACE(name);
        // Looking the name up with at() throws if a row shows a name that is not expected, so an
        // unknown row cannot slip through.
        const char* want = expected.at(name);
        EXPECT_EQ(grid.GetRowSymbol(row, symbol, code), want != nullptr);
        if (want != nullptr) {
            EXPECT_EQ(symbol, want);
            EXPECT_EQ(code, "1");
        }
    }
    std::string symbol, code;
    // Row 9 is past the five rows and gets the same refusal as a blank symbol.
    EXPECT_FALSE(grid.GetRowSymbol(9, symbol, code));
}

TEST(GridViewDefinition, AReceivedLayoutReplacesTheViewOnlyWhenWhole) {
    Quotes a("GridSentA");
    a.Register();
    Quotes b("GridSentB");
    b.Register();
    b.Write("S7", 77);
    std::vector<std::string> reported;
    GridView::SetErrorReporter([&](const std::string& e) { reported.push_back(e); });
    const qebtest::AtScopeEnd undoSetErrorReporter([&] { GridView::SetErrorReporter(nullptr); });
    Shown w(Language::English);
    ASSERT_NO_FATAL_FAILURE(w.Open("GridSentA"));
    ASSERT_EQ(w.view->List().GetRowCount(), 3);

    // The damaged file names the second table, so a layout that was taken over in part would show
    // in the table name or in the row count, which is 3 for the first table and 4 for the second.
    std::vector<std::uint8_t> damaged = GridViewTestBytes("GridSentB", 0);
    damaged.resize(damaged.size() - 3);
    EXPECT_FALSE(w.view->OnFileReceived(damaged));
    EXPECT_EQ(reported.size(), 1u);
    EXPECT_EQ(w.view->List().GetRowCount(), 3);
    EXPECT_EQ(w.view->Core().Definition().table, "GridSentA");
    // An id no download has is refused.
    w.view->SendMessage(WmFileReceived, 0, 987654);
    EXPECT_EQ(w.view->Core().Definition().table, "GridSentA");

    // The whole layout is loaded and queried in this one call: the four rows are there without
    // OpenQuery being called by the test.
    EXPECT_TRUE(w.view->OnFileReceived(GridViewTestBytes("GridSentB", 0)));
    EXPECT_EQ(w.view->Core().Definition().table, "GridSentB");
    ASSERT_EQ(w.view->List().GetRowCount(), 4);
    EXPECT_EQ(w.Text(3, 0), "S7");
    EXPECT_EQ(w.Text(3, 1), "77");
    EXPECT_EQ(reported.size(), 1u);
}

TEST(GridViewDefinition, ACopyQueriesTheSameRowsAndSavesTheSameColumns) {
    Quotes q("GridCopyTable");
    q.Register();
    Shown a(Language::English);
    ASSERT_TRUE(a.view->LoadDefinition(GridViewTestBytes("GridCopyTable", 0)));
    ASSERT_TRUE(a.view->OpenQuery());
    // A view without the helper around it. It uses the current loop of the first window and, being
    // declared later, is destroyed before it.
    GridView copy;
    copy.SetLanguage(Language::Arabic);
    copy.resize(300, 160);
    copy.show();
    copy.CopyDefinition(*a.view);
    EXPECT_FALSE(copy.Core().IsOpen()); // the caller queries
    ASSERT_TRUE(copy.OpenQuery());
    // The copy has the other language, yet its query is the same text: the language affects the
    // captions and not what is read from the table.
    EXPECT_EQ(copy.Core().QueryText(), a.view->Core().QueryText());
    ASSERT_EQ(copy.List().GetRowCount(), 3);
    std::string text;
    copy.GetDisplayText(2, 2, text);
    EXPECT_EQ(text, "Bank S3");
    platform::gui::ListColumn head;
    ASSERT_TRUE(copy.List().GetColumn(1, head));
    // The label in the definition holds both languages with a bar between them, and the copy shows
    // the Arabic half because its own language was kept when the definition was taken over.
    EXPECT_EQ(head.text, "الإغلاق");

    // Saved and read back through the document's archive: the same file.
    platform::Archive out;
    a.view->SerializeDefinition(out);
    // The same function saves or loads depending on how the archive was made: an empty one is
    // written to, one built from bytes is read. The second view needs no query for this, just the
    // definition.
    platform::Archive in(out.Buffer());
    Shown b(Language::English);
    b.view->SerializeDefinition(in);
    platform::Archive again;
    b.view->SerializeDefinition(again);
    // Comparing the bytes of a second save, rather than single fields, also catches a field that
    // is written but not read back.
    EXPECT_EQ(again.Buffer(), out.Buffer());
    // Twenty bytes break off early in the file. The load has to throw, and the view must still
    // hold its earlier definition afterwards, as the table name shows.
    std::vector<std::uint8_t> half(out.Buffer().begin(), out.Buffer().begin() + 20);
    platform::Archive broken(half);
    EXPECT_THROW(b.view->SerializeDefinition(broken), platform::ArchiveError);
    EXPECT_EQ(b.view->Core().Definition().table, "GridCopyTable");
}

} // namespace
} // namespace olbem
