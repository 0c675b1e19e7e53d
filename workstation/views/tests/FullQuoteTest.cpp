// The full-quote view: one record's fields as a free grid of cells, as a user sees and edits it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTimer>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/AllView.h"
#include "workstation/views/CellAttribDlg.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/tests/GridFixture.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::Language;

using platform::gui::COLORREF;

// A table with two records that registers itself under the given name, which is how the views and
// cell sets in these tests find it. Declare it before the Window that reads it, so that the window
// is destroyed first.
struct Stats {
    explicit Stats(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Close", 1}, {"Name", 0}, {"Volume", 1}});
        t.Register();
        Write("X", "1200", "Bank X", "10");
        Write("Y", "500", "Bank Y", "20");
    }
    // Writes a whole record under its key. Writing an existing key updates that record, so a
    // caller that wants one field to change must repeat the other values as they were.
    void Write(const std::string& key, const std::string& close, const std::string& name,
               const std::string& volume) {
        test::WriteRow(t, {key, close, name, volume});
    }
    kelmora::MemTable t;
};

// Builds a cell for the given place. An empty field makes it a label cell, whose text is the
// label; otherwise it shows the value of the field.
std::unique_ptr<ColumnDef> Cell(int row, int column, const std::string& label,
                                const std::string& field, int type = ColumnDef::Text,
                                const std::string& format = "s") {
    // The id packs the place as row * 256 + column: row 1, column 1 is 257. CellAt finds the cell
    // by the same row and column, so two cells need different ids.
    auto c = std::make_unique<ColumnDef>(row * 256 + column, label, field);
    c->m_type = type;
    c->m_format = format;
    c->m_alignment = 1;
    c->m_textColor = 0x000000;
    return c;
}

// Two cells on one field, a label cell and a text field.
void AddQuoteCells(FullQuoteCells& cells) {
    // The two halves of a label are split at '|': English first, then Arabic as UTF-8 bytes.
    cells.AddCell(Cell(0, 0, "Last|\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1", ""));
    cells.AddCell(Cell(0, 1, "", "Close", ColumnDef::Long, ",ld"));
    // Spelled in lower case on purpose: it must count as the same field as "Close" above, both in
    // the query and when an update arrives.
    cells.AddCell(Cell(1, 1, "", "close", ColumnDef::Long, ",ld"));
    // Added after the cell to its right, so the order of adding differs from the order on the
    // grid. The query lists fields in the order of adding.
    cells.AddCell(Cell(1, 0, "", "Name"));
}

// An AllView on record X of one table, driven by a loop whose time moves when the test advances
// it. The constructor leaves the view hidden and its query unopened, so that a test can first add
// cells and set flags.
struct Window {
    explicit Window(const std::string& table, Language language) {
        platform::gui::EnsureApplication();
        // The loop is made current before the view exists, so that timers the view starts run on
        // the test's clock.
        platform::EventLoop::SetCurrent(&loop);
        view = std::make_unique<AllView>();
        view->SetLanguage(language);
        ViewDefinition& def = view->Core().Definition();
        def.table = table;
        // Limits the view to one record; writes to Y must leave it untouched.
        def.filter = "SymbolID = 'X'";
        // Two grid columns: their back colours are the value cells'.
        for (int c = 0; c < 2; ++c) {
            auto column = std::make_unique<ColumnDef>(c, "", "");
            column->m_width = 110;
            // The two colours differ so that a grabbed image tells which grid column a background
            // came from.
            column->m_backColor = c == 0 ? 0xE0E0E0 : 0xFFFFFF;
            def.columns.push_back(std::move(column));
        }
        def.listState.columns = 2;
        // The definition is filled in before this call, which hands it to the view.
        view->ApplyDefinition();
        view->resize(260, 120);
    }
    ~Window() {
        // The view goes while its loop is still current; the loop is withdrawn after that.
        view.reset();
        platform::EventLoop::SetCurrent(nullptr);
    }
    std::string Text(int row, int column) { return test::CellText(*view, row, column); }
    // The part of the cell's pixels that have exactly this colour. Text and lines take some pixels
    // too, so the tests ask for more than 0.5 for a background and less than 0.01 for a colour
    // that should be gone.
    double Share(const QImage& img, int row, int column, COLORREF colour) {
        return test::CellShare(*view, img, row, column, colour);
    }
    std::string Png(const std::string& name) {
        // Does nothing when the directory is already there, so each shot may call it.
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        return std::string(QEB_SHOTS_DIR) + "/" + name + ".png";
    }
    platform::ManualLoop loop;
    std::unique_ptr<AllView> view;
};

// A table of its own for each language's run.
std::string LanguageTable(const std::string& prefix, Language language) {
    return prefix + std::to_string(platform::StoredLanguage(language));
}

// The quote cells placed in the window, the window shown when asked, and its query opened.
void OpenQuote(Window& w, bool show) {
    // The cells must be in place before OpenQuery, which asks for the fields they name.
    AddQuoteCells(w.view->Cells());
    if (show)
        w.view->show();
    // An ASSERT returns from this helper alone, not from the test. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE so that a failed opening stops them as well.
    ASSERT_TRUE(w.view->OpenQuery());
}

TEST(FullQuoteCellsTest, QueryTakesEachFieldOnceAndDefaultCellWhenEmpty) {
    FullQuoteCells cells;
    AddQuoteCells(cells);
    // Four cells give two fields: the label has none, and "close" is dropped as a repeat of
    // "Close", whose first spelling is kept.
    EXPECT_EQ(cells.BuildQuery("SymbolMarketStats", "SymbolID = 'X'", "Close"),
              "Select [Close] ,[Name] from SymbolMarketStats where SymbolID = 'X' Order by Close");
    // Cells lie in rows 0 and 1, hence two rows.
    EXPECT_EQ(cells.RowCount(), 2);

    FullQuoteCells empty;
    // With no cells the query still needs a field and falls back to SymbolID; an empty filter and
    // an empty sort add no clause. As a side effect the call puts one default cell into the set.
    EXPECT_EQ(empty.BuildQuery("SymbolMarketStats", "", ""),
              "Select [SymbolID] from SymbolMarketStats");
    // Checked with ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(empty.Cells().size(), 1u);
    const ColumnDef& c = *empty.Cells().front();
    EXPECT_EQ(c.m_id, 0);
    EXPECT_EQ(c.GetLabel(0), "New Cell");
    EXPECT_EQ(c.m_field, "");
    EXPECT_EQ(c.m_width, 96);
    EXPECT_EQ(c.m_backColor, 0xFF0000u);
    EXPECT_EQ(c.m_type, 10);
    EXPECT_EQ(c.m_format, "s");
    EXPECT_EQ(c.m_alignment, 2);
}

TEST(FullQuoteCellsTest, WhatCountsAsAChangeAndItsColour) {
    Stats s("QuoteMarks");
    FullQuoteCells cells;
    cells.AddCell(Cell(0, 0, "", "Close", ColumnDef::Long));
    cells.AddCell(Cell(0, 1, "", "Name"));
    ASSERT_TRUE(cells.Open("QuoteMarks", "SymbolID = 'X'", ""));
    // A number is compared by value with its separators ignored: 1,200 to 1,250 is a rise, 1,200
    // to 1,150 a fall, and 1,200 to 1,200.00 no change although the text differs. A changed text
    // has no direction and gets a colour of its own.
    struct Case {
        int column;
        const char *before, *now;
        bool marked;
        std::uint32_t colour;
    } const cases[] = {
        {0, "1,200", "1,250", true, 0xFFFF00},   {0, "1,200", "1,150", true, 0x0000FF},
        {0, "1,200", "1,200.00", false, 0},      {0, "1,200", "1,200", false, 0},
        {1, "Bank X", "Bank Z", true, 0x808080}, {1, "Bank X", "Bank X", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " -> " + c.now);
        // A new set for each case, so that a mark left by one case cannot satisfy the next.
        FullQuoteCells fresh;
        fresh.AddCell(Cell(0, 0, "", "Close", ColumnDef::Long));
        fresh.AddCell(Cell(0, 1, "", "Name"));
        ASSERT_TRUE(fresh.Open("QuoteMarks", "SymbolID = 'X'", ""));
        // The new text comes before the old one in the arguments. Swapping them would turn a rise
        // into a fall.
        EXPECT_EQ(fresh.OnCellChanged(0, c.column, c.now, c.before, true), c.marked);
        std::uint32_t colour = 0;
        // The return value says whether the cell is marked; the colour is compared only if it is.
        EXPECT_EQ(fresh.Highlight(0, c.column, colour), c.marked);
        if (c.marked) {
            EXPECT_EQ(colour, c.colour);
        }
        // The shown text follows the new value even when the change earns no mark.
        EXPECT_EQ(fresh.ShownText(0, c.column), c.now);
    }
    // Without a record nothing is marked, though the text changes.
    FullQuoteCells none;
    none.AddCell(Cell(0, 0, "", "Close", ColumnDef::Long));
    // The filter matches no record, yet opening succeeds. From "1" to "2" would otherwise count as
    // a rise.
    ASSERT_TRUE(none.Open("QuoteMarks", "SymbolID = 'NOSUCH'", ""));
    EXPECT_FALSE(none.OnCellChanged(0, 0, "2", "1", true));
    EXPECT_EQ(none.ShownText(0, 0), "2");
}

TEST(FullQuoteCellsTest, RowCommandsMoveWholeRows) {
    // Three rows of two cells, both labelled with the row they start in, so that a row torn apart
    // by a command would show as a mixed pair such as "r0r1".
    auto make = [] {
        auto cells = std::make_unique<FullQuoteCells>();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column)
                cells->AddCell(Cell(row, column, "r" + std::to_string(row), ""));
        cells->BuildQuery("T", "", "");
        return cells;
    };
    // Spells out the grid as one pair per row, with "-" for a place without a cell. It reads four
    // rows though three are filled, because an insert pushes the last row down to row 3.
    auto rows = [](const FullQuoteCells& cells) {
        std::string out;
        for (int row = 0; row < 4; ++row) {
            const ColumnDef* a = cells.CellAt(row, 0);
            const ColumnDef* b = cells.CellAt(row, 1);
            out += (a ? a->GetLabel(0) : "-") + (b ? b->GetLabel(0) : "-") + " ";
        }
        return out;
    };
    // A pointer to the member function lets one loop run the four commands. The changed flag is
    // what the command returns: moving the first row up or the last row down gives false and
    // leaves the cells as they were.
    struct Case {
        const char* name;
        bool (FullQuoteCells::*command)(int);
        int row;
        bool changed;
        const char* after;
    } const cases[] = {
        {"up 0", &FullQuoteCells::MoveUp, 0, false, "r0r0 r1r1 r2r2 -- "},
        {"up 1", &FullQuoteCells::MoveUp, 1, true, "r1r1 r0r0 r2r2 -- "},
        {"down 1", &FullQuoteCells::MoveDown, 1, true, "r0r0 r2r2 r1r1 -- "},
        {"down last", &FullQuoteCells::MoveDown, 2, false, "r0r0 r1r1 r2r2 -- "},
        {"insert 1", &FullQuoteCells::InsertRow, 1, true, "r0r0 -- r1r1 r2r2 "},
        {"remove 1", &FullQuoteCells::RemoveRow, 1, true, "r0r0 r2r2 -- -- "},
        {"remove 0", &FullQuoteCells::RemoveRow, 0, true, "r1r1 r2r2 -- -- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each command alters the cells, so each case starts from a new grid.
        auto cells = make();
        EXPECT_EQ(((*cells).*(c.command))(c.row), c.changed);
        EXPECT_EQ(rows(*cells), c.after);
    }
}

TEST(FullQuoteCellsTest, CellListBytesAndBadIds) {
    FullQuoteCells cells;
    cells.AddCell(FullQuoteCells::MakeDefaultCell(0));
    // An archive made without bytes is written to, and one made from bytes is read from. Serialize
    // serves both directions.
    platform::Archive out;
    cells.Serialize(out);
    const std::vector<std::uint8_t> bytes = out.Buffer();
    // The count, then the default cell as a tagged ColumnDef.
    ColumnDef alone = *FullQuoteCells::MakeDefaultCell(0);
    platform::Archive one;
    // The same bytes are built by hand from the archive's own calls, which separates a fault in
    // the cell list from one in how a ColumnDef is stored.
    one.WriteCount(1);
    one.WriteObject(&alone);
    EXPECT_EQ(bytes, one.Buffer());
    std::string hex;
    for (std::uint8_t b : bytes) {
        static const char* digits = "0123456789ABCDEF";
        // The high half of the byte goes first, so 0x4E becomes "4E".
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    // Count 1; a new-class tag for "ColumnDef"; id 0; "New Cell", NUL and the tail; no field;
    // width 96, text 0, back 0xFF0000; type 10, centred; format "s".
    EXPECT_EQ(hex, "0100FFFF00000900436F6C756D6E4465660000000015"
                   "4E65772043656C6C00000000000000000000FF0000"
                   "00"
                   "60000000"
                   "00000000"
                   "0000FF00"
                   "0A020000"
                   "0173");
    ASSERT_GE(bytes.size(), 2u);
    // The count takes two bytes, low byte first, so one cell is 1 followed by 0.
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);

    // Read back: the same cell.
    platform::Archive in(bytes);
    FullQuoteCells read;
    read.Serialize(in);
    ASSERT_EQ(read.Cells().size(), 1u);
    EXPECT_EQ(read.Cells()[0]->GetLabel(0), "New Cell");
    EXPECT_EQ(read.Cells()[0]->m_alignment, 2);

    // An id past the grid is refused and the cells stay.
    for (int id : {0x10000, -1}) {
        SCOPED_TRACE(id);
        ColumnDef bad = *FullQuoteCells::MakeDefaultCell(0);
        // 0x10000 is 256 * 256, which would be row 256, column 0, one past the last row an id may
        // name; -1 lies before the grid.
        bad.m_id = id;
        platform::Archive w;
        w.WriteCount(1);
        w.WriteObject(&bad);
        platform::Archive r(w.Buffer());
        // The exception must come before the old cells are replaced: the set still holds the cell
        // with id 0 from the earlier read.
        EXPECT_THROW(read.Serialize(r), platform::ArchiveError);
        ASSERT_EQ(read.Cells().size(), 1u);
        EXPECT_EQ(read.Cells()[0]->m_id, 0);
    }
}

// One update of a field shown twice changes and marks both cells, in both languages.
TEST(FullQuoteWindow, OneUpdateMarksBothCellsOfTheField) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        const std::string table = LanguageTable("QuoteStats", language);
        Stats s(table);
        Window w(table, language);
        ASSERT_NO_FATAL_FAILURE(OpenQuote(w, true));
        ASSERT_EQ(w.view->List().GetItemCount(), 2);
        EXPECT_EQ(w.Text(0, 0),
                  IsArabic(language) ? "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1" : "Last");
        // The stored 1200 gets its separator from the cell's ",ld" format.
        EXPECT_EQ(w.Text(0, 1), "1,200");
        EXPECT_EQ(w.Text(1, 1), "1,200");
        EXPECT_EQ(w.Text(1, 0), "Bank X");

        s.Write("X", "1250", "Bank X", "10");
        // Runs the queued GUI events, so that the grid has caught up before its texts are read and
        // its pixels grabbed.
        platform::gui::PumpPending();
        EXPECT_EQ(w.Text(0, 1), "1,250");
        EXPECT_EQ(w.Text(1, 1), "1,250");
        const std::string tag = qebtest::LanguageTag(language);
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), w.Png("fullquote-up-" + tag)));
        QImage img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 0, 1, 0xFFFF00), 0.5);
        EXPECT_GT(w.Share(img, 1, 1, 0xFFFF00), 0.5);
        EXPECT_LT(w.Share(img, 1, 0, 0xFFFF00), 0.01); // the unchanged name
        EXPECT_GT(w.Share(img, 0, 0, 0xE0E0E0), 0.5);  // a label: grid column 0's colour

        // Another symbol's update changes nothing here.
        s.Write("Y", "100", "Bank Y", "20");
        platform::gui::PumpPending();
        EXPECT_EQ(w.Text(0, 1), "1,250");

        // 1150 is below the 1,250 now shown, so the mark turns from rise to fall while the first
        // mark is still lit.
        s.Write("X", "1150", "Bank X", "10");
        platform::gui::PumpPending();
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_GT(w.Share(img, 0, 1, 0x0000FF), 0.5);
        EXPECT_GT(w.Share(img, 1, 1, 0x0000FF), 0.5);

        // Five ticks and the marks are gone.
        for (int tick = 0; tick < FullQuoteCells::kHighlightTicks; ++tick)
            w.loop.Advance(1000);
        // The five seconds passed on the manual loop without waiting; the repaint they caused
        // still has to run.
        platform::gui::PumpPending();
        ASSERT_TRUE(platform::gui::GrabToPng(w.view.get(), w.Png("fullquote-faded-" + tag)));
        img = platform::gui::GrabWindow(w.view.get());
        EXPECT_LT(w.Share(img, 0, 1, 0x0000FF), 0.01);
        // With the mark gone the cell is back to the white of grid column 1.
        EXPECT_GT(w.Share(img, 0, 1, 0xFFFFFF), 0.5);
    }
}

// A mark fades five ticks after it was made, however often another field of the record
// changes.
TEST(FullQuoteWindow, AMarkFadesWhileAnotherFieldChangesFasterThanASecond) {
    // The periods are all shorter than the one-second tick. If a change restarted the tick, a
    // steady feed would hold it off and the mark on Close would never fade.
    for (const int periodMs : {100, 400, 999}) {
        SCOPED_TRACE(periodMs);
        const std::string table = "QuoteFeed" + std::to_string(periodMs);
        Stats s(table);
        Window w(table, Language::English);
        // The window stays hidden: marks are read from the cells, not from pixels.
        ASSERT_NO_FATAL_FAILURE(OpenQuote(w, false));
        s.Write("X", "1250", "Bank X", "10");
        std::uint32_t colour = 0;
        ASSERT_TRUE(w.view->Cells().Highlight(0, 1, colour));
        int name = 0;
        // In 1 ms steps: the loop counts a timer's next period from the step that fired it.
        for (int elapsed = 1; elapsed <= 6000; ++elapsed) {
            w.loop.Advance(1);
            if (elapsed % periodMs != 0)
                continue;
            // Close is repeated unchanged and so is not marked again, while the counter makes each
            // name differ from the one before.
            s.Write("X", "1250", "Bank X" + std::to_string(++name), "10");
            // The fifth tick fires in the step that reaches 5000, before this check. At 999 ms the
            // mark is still there at 4995 and gone at 5994; at 100 ms it is there at 4900 and gone
            // at 5000.
            EXPECT_EQ(w.view->Cells().Highlight(0, 1, colour), elapsed < 5000) << elapsed;
            // Each write marks the name afresh, so its own five ticks keep starting over.
            EXPECT_TRUE(w.view->Cells().Highlight(1, 0, colour)) << elapsed;
        }
        for (int tick = 0; tick < FullQuoteCells::kHighlightTicks; ++tick)
            w.loop.Advance(1000);
        EXPECT_FALSE(w.view->Cells().HasHighlights());
        // Once the last mark has faded the timer must stop, or an idle view would go on ticking.
        EXPECT_EQ(w.loop.LiveTimers(), 0u);
    }
}

// A language change queries again though no field changes: the labels change.
TEST(FullQuoteWindow, ALanguageChangeShowsTheOtherLabels) {
    Stats s("QuoteLanguage");
    Window w("QuoteLanguage", Language::English);
    ASSERT_NO_FATAL_FAILURE(OpenQuote(w, false));
    EXPECT_EQ(w.Text(0, 0), "Last");
    w.view->SetLanguage(Language::Arabic);
    EXPECT_EQ(w.Text(0, 0), "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1");
    // The value is the same after the second query; the language touches the label alone.
    EXPECT_EQ(w.Text(0, 1), "1,200");
    w.view->SetLanguage(Language::English);
    EXPECT_EQ(w.Text(0, 0), "Last");
}

// The caption names the symbol in the language the view switched to; a marked symbol's
// value cells take the marked colour; the cells' kinds and flags reach the list.
TEST(FullQuoteWindow, CaptionFollowsTheLanguageMarkedSymbolAndCellFlags) {
    // Stands in for the program's services. The prefix shows which language the view passed when
    // it asked for the symbol's name.
    struct Names : GridActionServices {
        int SendToServer(const std::string&) override { return 1; }
        std::string SymbolName(const std::string& id, Language language) override {
            return (IsArabic(language) ? "ar-" : "en-") + id;
        }
    } names;
    // The services are held by pointer to this local object, so they are withdrawn at the end of
    // the test, before it goes out of scope.
    SetGridActionServices(&names);
    Stats s("QuoteCaption");
    Window w("QuoteCaption", Language::English);
    AddQuoteCells(w.view->Cells());
    // Set before the query is opened, which is why this test adds the cells itself instead of
    // calling OpenQuote.
    w.view->Cells().CellAt(0, 1)->m_tick = 1;
    w.view->Cells().CellAt(1, 0)->m_noTranslate = 1;
    w.view->Core().Definition().followedSymbol = "X";
    ASSERT_TRUE(w.view->OpenQuery());
    w.view->SetLanguage(Language::Arabic);
    EXPECT_EQ(w.view->Core().Definition().title.caption, "ar-X");
    w.view->SetLanguage(Language::English);
    EXPECT_EQ(w.view->Core().Definition().title.caption, "en-X");

    struct Case {
        int row, column, kind, flags;
    };
    // Kind 1 is the numeric field and 0 a label or text. The flags are 1 for m_tick, 2 for
    // m_noTranslate and 4 for a cell without a field.
    const Case cases[] = {{0, 0, 0, 4}, {0, 1, 1, 1}, {1, 1, 1, 0}, {1, 0, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        int flags = -1;
        EXPECT_EQ(w.view->Cells().CellKind(c.row, c.column, flags), c.kind);
        EXPECT_EQ(flags, c.flags);
        CellStyle style;
        w.view->GetCellStyle(c.row, c.column, style);
        EXPECT_EQ(style.flags, c.flags);
    }
    // A value that no cell produces: for a place without a cell the call returns -1 and must leave
    // the flags as they were.
    int flags = 9;
    EXPECT_EQ(w.view->Cells().CellKind(5, 5, flags), -1);
    EXPECT_EQ(flags, 9);

    CellStyle style;
    // The set of marked symbols is shared by the whole program, so the mark is taken off again
    // below and does not reach other tests.
    MarkedSymbols::Instance().Mark("X");
    w.view->GetCellStyle(0, 1, style);
    EXPECT_EQ(style.background, kMarkedSymbolColour);
    // Marking a symbol recolours the background but is not a change of value, so no highlight is
    // set.
    EXPECT_EQ(style.highlight, 0);
    w.view->GetCellStyle(0, 0, style); // a label keeps its colour
    EXPECT_EQ(style.background, 0xE0E0E0u);
    MarkedSymbols::Instance().Unmark("X");
    w.view->GetCellStyle(0, 1, style);
    EXPECT_EQ(style.background, 0xFFFFFFu);
    SetGridActionServices(nullptr);
}

TEST(FullQuoteWindow, ANewViewShowsOneNewCell) {
    Stats s("QuoteNew");
    platform::gui::EnsureApplication();
    platform::ManualLoop loop;
    platform::EventLoop::SetCurrent(&loop);
    {
        // The inner block ends the view before the loop is withdrawn.
        AllView view;
        view.Core().Definition().table = "QuoteNew";
        view.resize(200, 80);
        // Nothing here adds a cell or calls OpenQuery: showing the view is enough to open it, and
        // the empty cell set then supplies its default cell.
        view.show();
        platform::gui::PumpPending();
        EXPECT_EQ(view.List().GetItemCount(), 1);
        EXPECT_EQ(view.List().GetColumnCount(), 1);
        std::string text;
        view.GetDisplayText(0, 0, text);
        EXPECT_EQ(text, "New Cell");
    }
    platform::EventLoop::SetCurrent(nullptr);
}

// The view file carries the cells after the view's own record; a bad cell list is refused.
TEST(FullQuoteWindow, ViewFileRoundTrip) {
    Stats s("QuoteFile");
    std::vector<std::uint8_t> bytes;
    {
        Window w("QuoteFile", Language::English);
        AddQuoteCells(w.view->Cells());
        platform::Archive out;
        w.view->SerializeDefinition(out);
        // Copied out of the block so that the bytes outlive the window that wrote them.
        bytes = out.Buffer();
    }
    Window w("QuoteFile", Language::English);
    std::string error;
    ASSERT_TRUE(w.view->LoadDefinition(bytes, &error)) << error;
    // This window was given no cells of its own, so the four come from the file.
    ASSERT_EQ(w.view->Cells().Cells().size(), 4u);
    ASSERT_TRUE(w.view->OpenQuery());
    EXPECT_EQ(w.Text(0, 1), "1,200");
    EXPECT_EQ(w.Text(1, 0), "Bank X");
    // A file cut inside its cells is refused.
    bytes.resize(bytes.size() - 3);
    // The cells are the last thing in the file, so losing three bytes cuts into their list and not
    // into the view's own record.
    EXPECT_FALSE(w.view->LoadDefinition(bytes, &error));
    EXPECT_FALSE(error.empty());
}

// Gives the tests the program's menus and dialogs. The resource language and the dialog runner are
// global, so both are put back after each test.
class FullQuoteMenu : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InstallProgramResources()); }
    void TearDown() override {
        SwitchResourceLanguage(platform::Language::English);
        SetGridDialogRunner(nullptr);
    }
    // Right-clicks the cell and chooses the command in the menu that opens.
    static bool Choose(Window& w, int row, int column, std::uint32_t command,
                       const std::string& shot = {}) {
        // The menu opens only for a selected row, so the row is selected first.
        w.view->SelectRecord(row);
        QRect r;
        w.view->List().GetSubItemRect(row, column, r);
        bool chosen = false;
        // Queued before the menu is opened, because ShowCellMenu is still running while the menu
        // is up. The timer fires inside the menu's own event loop and makes the choice there.
        QTimer::singleShot(0, [&] {
            auto* popup =
                dynamic_cast<platform::gui::OwnerDrawMenu*>(QApplication::activePopupWidget());
            // No menu opened; chosen stays false and the caller's ASSERT reports it.
            if (popup == nullptr)
                return;
            if (!shot.empty())
                platform::gui::GrabToPng(popup, shot);
            // Searches submenus depth first and returns null when the command is nowhere. It is a
            // std::function because a lambda cannot call itself by name.
            std::function<QAction*(QMenu*)> find = [&](QMenu* m) -> QAction* {
                if (auto* od = dynamic_cast<platform::gui::OwnerDrawMenu*>(m))
                    od->PrepareNow();
                for (QAction* a : m->actions()) {
                    if (a->menu())
                        if (QAction* in = find(a->menu()))
                            return in;
                    if (platform::gui::ActionCommandId(a) == command)
                        return a;
                }
                return nullptr;
            };
            if (QAction* a = find(popup)) {
                chosen = true;
                a->trigger();
            }
            // Triggering an action from code does not close the menu, so it is closed here to let
            // ShowCellMenu return.
            popup->close();
        });
        w.view->ShowCellMenu(w.view->List().viewport()->mapToGlobal(r.center()));
        // If no menu came up, the timer is still waiting. It must run now, while the local
        // variables it refers to exist.
        platform::gui::PumpPending();
        return chosen;
    }
};

TEST_F(FullQuoteMenu, RowCommandsFromTheRightClick) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        const std::string table = LanguageTable("QuoteRows", language);
        Stats s(table);
        Window w(table, language);
        ASSERT_NO_FATAL_FAILURE(OpenQuote(w, true));
        const std::string tag = qebtest::LanguageTag(language);
        ASSERT_TRUE(Choose(w, 0, 1, res::ID_ALLVIEW_MOVEDOWN, w.Png("fullquote-menu-" + tag)));
        // The current cell stays at the clicked place and does not travel with the row that moved.
        EXPECT_EQ(w.view->CurrentCellRow(), 0);
        EXPECT_EQ(w.view->CurrentCellColumn(), 1);
        EXPECT_EQ(w.Text(0, 0), "Bank X");
        EXPECT_EQ(w.Text(1, 0),
                  IsArabic(language) ? "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1" : "Last");
        ASSERT_TRUE(Choose(w, 1, 0, res::ID_ALLVIEW_INSERT));
        EXPECT_EQ(w.view->List().GetItemCount(), 3);
        // A place without a cell shows a single space, not an empty text.
        EXPECT_EQ(w.Text(1, 0), " ");
        ASSERT_TRUE(Choose(w, 1, 0, res::ID_ALLVIEW_REMOVE));
        EXPECT_EQ(w.view->List().GetItemCount(), 2);
        // Without a selected row the right click opens nothing.
        w.view->SelectRecord(-1);
        // Cleared so that the check below can tell that the click set no current cell.
        w.view->SetCurrentCell(-1, -1);
        w.view->ShowCellMenu(w.view->List().viewport()->mapToGlobal(QPoint(5, 5)));
        EXPECT_EQ(w.view->CurrentCellRow(), -1);
    }
}

TEST(CellAttribTest, SetUpAndOkMapping) {
    // The dialog knows three kinds: types 3, 4 and 7 become number (1), 8 becomes date (2) and 10
    // becomes text (0). Stored alignments 1, 2 and 3 become 0, 1 and 2, and the out-of-range 0 and
    // 9 fall back to 2.
    struct From {
        int type, alignment;
        const char* field;
        int wantType, wantAlign;
    } const from[] = {
        {3, 0, "Close", 1, 2}, {4, 1, "Close", 1, 0},     {7, 2, "Close", 1, 1},
        {8, 3, "Date", 2, 2},  {10, 0, "Name_Eng", 0, 0}, {10, 9, "Name", 0, 2},
    };
    for (const From& f : from) {
        SCOPED_TRACE(f.type * 10 + f.alignment);
        ColumnDef c(0, "", f.field);
        c.m_type = f.type;
        c.m_alignment = f.alignment;
        const CellAttribValues v = CellAttribFromCell(c);
        EXPECT_EQ(v.mode, 1);
        EXPECT_EQ(v.type, f.wantType);
        EXPECT_EQ(v.align, f.wantAlign);
    }
    ColumnDef label(0, "Last|\xD8\xA3", "");
    const CellAttribValues lv = CellAttribFromCell(label);
    // Without a field the cell opens in label mode, with its label split into the two halves.
    EXPECT_EQ(lv.mode, 0);
    EXPECT_EQ(lv.english, "Last");
    EXPECT_EQ(lv.arabic, "\xD8\xA3");

    const auto numbers = CellFormatEntries(1);
    const auto dates = CellFormatEntries(2);
    EXPECT_TRUE(CellFormatEntries(0).empty());
    ASSERT_FALSE(numbers.empty());
    ASSERT_FALSE(dates.empty());
    // The way back is not an exact inverse: a number is stored as type 7 whatever it was, so a
    // cell of type 3 comes back as 7. Alignments go up by one again, a date format gains a '*',
    // and without a chosen format "s" is stored.
    struct Ok {
        int mode, type, align;
        const FormatEntry* entry;
        const char *label, *field;
        int wantType, wantAlign;
        std::string wantFormat;
    } const ok[] = {
        {0, 0, 0, nullptr, "E|A", "", 10, 1, "s"},
        {1, 1, 2, numbers.back(), "", "Close", 7, 3, numbers.back()->format},
        {1, 2, 1, dates.front(), "", "Date", 8, 2, dates.front()->format + "*"},
        {1, 1, 1, nullptr, "", "Close", 7, 2, "s"},
    };
    for (const Ok& o : ok) {
        SCOPED_TRACE(o.wantFormat);
        // Starts with both a label and a field, to show that each mode clears the one it does not
        // use.
        ColumnDef c(5, "old", "Old");
        CellAttribValues v;
        v.mode = o.mode;
        v.type = o.type;
        v.align = o.align;
        v.english = "E";
        v.arabic = "A";
        // In label mode a field left over in the dialog must not reach the cell.
        v.field = o.mode ? o.field : "Ignored";
        v.tick = 1;
        ApplyCellAttrib(v, o.entry, c);
        EXPECT_EQ(c.m_label, o.label);
        EXPECT_EQ(c.m_field, o.field);
        EXPECT_EQ(c.m_type, o.wantType);
        EXPECT_EQ(c.m_alignment, o.wantAlign);
        EXPECT_EQ(c.m_format, o.wantFormat);
        EXPECT_EQ(c.m_tick, 1);
        // The id holds the cell's place, so applying the dialog must not touch it.
        EXPECT_EQ(c.m_id, 5);
    }
    // A stored date format is found with or without its '*'.
    EXPECT_EQ(CellFormatIndex(dates, dates[1]->format), 1);
    EXPECT_EQ(CellFormatIndex(dates, dates[1]->format + "*"), 1);
    EXPECT_EQ(CellFormatIndex(dates, "nothing"), -1);
}

TEST_F(FullQuoteMenu, ModifyMakesACellAndTheDialogSetsIt) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(SwitchResourceLanguage(language));
        const std::string table = LanguageTable("QuoteModify", language);
        Stats s(table);
        Window w(table, language);
        ASSERT_NO_FATAL_FAILURE(OpenQuote(w, true));
        const std::string tag = qebtest::LanguageTag(language);

        // The label cell: Label mode with both halves; cancelled, nothing changes.
        int runs = 0;
        // Takes the place of running the dialog on screen: it works on the controls and returns
        // the button that would have closed it.
        SetGridDialogRunner([&](platform::gui::Dialog& d) {
            ++runs;
            // Create makes the controls, so it comes before they are read. The checks are EXPECTs
            // because an ASSERT returns no value and would not compile in a lambda that returns
            // int.
            EXPECT_TRUE(d.Create());
            EXPECT_EQ(d.IsDlgButtonChecked(res::IDC_CELL_ATTRIB_LABEL_MODE), 1);
            EXPECT_EQ(d.GetDlgItemText(res::IDC_CELL_ATTRIB_ENGLISH), "Last");
            EXPECT_EQ(d.GetDlgItemText(res::IDC_CELL_ATTRIB_ARABIC),
                      "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1");
            EXPECT_FALSE(d.GetDlgItem(res::IDC_CELL_ATTRIB_FIELDS)->isVisible());
            auto* formats = qobject_cast<QComboBox*>(d.GetDlgItem(res::IDC_CELL_ATTRIB_FORMATS));
            // The label cell is of the text type, which has no formats to offer.
            EXPECT_TRUE(formats && formats->count() == 0 && !formats->isEnabled());
            platform::gui::GrabToPng(&d, w.Png("cellattrib-" + tag));
            return int(platform::gui::IDCANCEL);
        });
        ASSERT_TRUE(Choose(w, 0, 0, res::ID_CELLS_MODIFY));
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(w.Text(0, 0),
                  IsArabic(language) ? "\xD8\xA7\xD9\x84\xD8\xA3\xD8\xAE\xD9\x8A\xD8\xB1" : "Last");

        // An empty place: a new cell, kept though cancelled.
        SetGridDialogRunner([](platform::gui::Dialog&) { return int(platform::gui::IDCANCEL); });
        // Row 2 lies just below the two rows in use, so no cell is there yet.
        w.view->SetCurrentCell(2, 0);
        w.view->ModifyCell();
        EXPECT_EQ(w.view->List().GetItemCount(), 3);
        EXPECT_EQ(w.Text(2, 0), "New Cell");

        // That cell becomes the Volume field as a number.
        SetGridDialogRunner([&](platform::gui::Dialog& d) {
            d.Create();
            // The new cell opens as a label of type text, so the old button of each pair is
            // switched off as well as the new one switched on.
            d.CheckDlgButton(res::IDC_CELL_ATTRIB_LABEL_MODE, 0);
            d.CheckDlgButton(res::IDC_CELL_ATTRIB_FIELD_MODE, 1);
            d.CheckDlgButton(res::IDC_CELL_ATTRIB_TEXT, 0);
            d.CheckDlgButton(res::IDC_CELL_ATTRIB_NUMBER, 1);
            auto* fields = qobject_cast<QListWidget*>(d.GetDlgItem(res::IDC_CELL_ATTRIB_FIELDS));
            // One entry for each column of the table.
            EXPECT_TRUE(fields && fields->count() == 4);
            for (int i = 0; fields && i < fields->count(); ++i)
                if (fields->item(i)->text() == "Volume")
                    fields->setCurrentRow(i);
            auto* formats = qobject_cast<QComboBox*>(d.GetDlgItem(res::IDC_CELL_ATTRIB_FORMATS));
            EXPECT_TRUE(formats && formats->count() > 0 && formats->isEnabled());
            // Takes the choices from the controls; the returned IDOK then tells the caller to keep
            // them.
            d.OnOK();
            return int(platform::gui::IDOK);
        });
        w.view->SetCurrentCell(2, 0);
        w.view->ModifyCell();
        const ColumnDef* cell = w.view->Cells().CellAt(2, 0);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->m_field, "Volume");
        EXPECT_EQ(cell->m_type, ColumnDef::Double);
        // Volume was in no cell before, so its value can appear only after the view has queried
        // again with the new field.
        EXPECT_EQ(w.Text(2, 0), "10");
    }
}

} // namespace
} // namespace olbem
