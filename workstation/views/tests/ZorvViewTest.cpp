// The market list view as a user drives it, offscreen: symbols dropped on it, a view dragged
// onto an empty one, the table picker and the condition builder opened from its commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include <QListWidget>
#include <QMimeData>

#include "platform/core/EventLoop.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/CondHelp.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"
#include "workstation/views/tests/TableFixture.h"

namespace olbem {
namespace {

using platform::Language;

namespace pg = platform::gui;

// Four symbols of two sectors.
struct Market {
    // Each row string is cut by position: the first character is the symbol, the second the
    // sector, the rest the name. "A5Alpha" becomes A, 5, Alpha. So A, B and C lie in sector 5 and
    // D alone in sector 6, which the expected rows of the tests below rely on.
    explicit Market(const std::string& name) {
        test::AddColumns(t, name, {{"SymbolID", 0}, {"Sector_ID", 1}, {"Name", 0}});
        t.Register();
        for (const char* row : {"A5Alpha", "B5Beta", "C5Gamma", "D6Delta"}) {
            const std::string r = row;
            test::WriteRow(t, {r.substr(0, 1), r.substr(1, 1), r.substr(2)});
        }
    }
    kelmora::MemTable t;
};

// The picker's tables: the market table above, two fields.
class Tables : public TablePickerSource {
public:
    explicit Tables(std::string table) : m_table(std::move(table)) {}
    // The list ends each name with a semicolon, also the last, in the same form as FieldNames.
    std::string BrowsableTables() const override { return m_table + ";"; }
    std::string FieldNames(const std::string& table) const override {
        return table == m_table ? "SymbolID;Sector_ID;Name;" : "";
    }
    // An unknown table or an index outside 0 to 2 returns false and leaves name, type and size as
    // the caller had them.
    bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                 int& size) const override {
        const struct {
            const char* name;
            int type, size;
        } fields[] = {{"SymbolID", 10, 12}, {"Sector_ID", 4, 0}, {"Name", 10, 20}};
        if (table != m_table || index < 0 || index >= 3)
            return false;
        name = fields[index].name;
        type = fields[index].type;
        size = fields[index].size;
        return true;
    }
    Language InterfaceLanguage() const override { return language; }
    // Differs from the file name in SizedTables, so the library saved by that test is not picked
    // up through this source.
    std::filesystem::path ColumnLibraryFile() const override {
        return std::filesystem::path(QEB_SHOTS_DIR) / "zorv-no-library.cld";
    }
    // Index 0 is white and any other index light grey, so a test can tell which of the two a
    // column was given.
    std::uint32_t DefaultColor(int index) const override { return index ? 0xF0F0F0 : 0xFFFFFF; }
    Language language = Language::English;

private:
    std::string m_table;
};

// Sets up what a view takes from outside itself: the current event loop, the program resources and
// the services shared by ZorvView as a class. Make then builds a shown view with its query open,
// DropText drops bytes on it and Rows reads back what it lists. Since loop, services and resource
// language outlive a single view, TearDown puts all three back for the next test.
class ZorvViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        pg::EnsureApplication();
        ASSERT_TRUE(InstallProgramResources());
        // The folder has to exist before any test saves a screenshot or a column library into it.
        std::filesystem::create_directories(QEB_SHOTS_DIR);
        platform::EventLoop::SetCurrent(&m_loop);
        ZorvView::Services services;
        // The services hold the address of a fixture member, so they must be cleared before the
        // fixture is destroyed; TearDown does that.
        services.tables = &m_tables;
        // Builds a name from the symbol itself: A gives "Bank A" in English and the Arabic word
        // before A in Arabic. No symbol gives no name. The caption test depends on both forms.
        services.symbolName = [](const std::string& s, platform::Language language) {
            return s.empty()
                       ? std::string()
                       : (platform::IsArabic(language) ? "\xD8\xA8\xD9\x86\xD9\x83 " : "Bank ") + s;
        };
        ZorvView::SetServices(services);
    }
    void TearDown() override {
        ZorvView::SetServices({});
        // Some tests switch the resources to Arabic, and without this the next test would start in
        // that language.
        SwitchResourceLanguage(platform::Language::English);
        platform::EventLoop::SetCurrent(nullptr);
    }
    // Works for any view class that has the calls used here; the colour test also makes a GridView
    // with it. The order matters: the definition is filled first, then applied, then the view is
    // shown, and the query is opened last, so the rows are there when the caller gets the view.
    template <class View = ZorvView>
    std::unique_ptr<View> Make(const std::string& filter, Language language = Language::English) {
        auto view = std::make_unique<View>();
        view->SetLanguage(language);
        view->resize(320, 160);
        ViewDefinition& def = view->Core().Definition();
        def.table = m_market.t.name;
        def.filter = filter;
        // A title holds the English and the Arabic text with a bar between them. Sector_ID gets no
        // column, though filters still use it.
        def.columns.push_back(
            std::make_unique<ColumnDef>(0, "Symbol|\xD8\xB1\xD9\x85\xD8\xB2", "SymbolID"));
        def.columns.push_back(
            std::make_unique<ColumnDef>(1, "Name|\xD8\xA7\xD8\xB3\xD9\x85", "Name"));
        def.listState.columns = 2;
        view->ApplyDefinition();
        view->show();
        pg::PumpPending();
        view->OpenQuery();
        return view;
    }
    // Returns whether the view reported the drop as performed. The data stays owned by this
    // function, which deletes it after the drop. The point 40, 40 lies well inside the 320 by 160
    // view that the tests use.
    static bool DropText(ZorvView& view, const char* format, const std::string& bytes) {
        QMimeData* data = pg::MakeDragData({{pg::RegisterClipboardFormat(format), bytes}});
        const auto outcome = pg::SendDrop(&view, data, QPoint(40, 40), pg::DROPEFFECT_COPY);
        delete data;
        return outcome.performed;
    }
    // The first column of every row, sorted (an unordered query has no order of its own).
    static std::vector<std::string> Rows(ZorvView& view) {
        std::vector<std::string> rows;
        for (int r = 0; r < view.List().GetRowCount(); ++r) {
            std::string t;
            // Column 0 is the symbol in the views built by Make and in the one defined through the
            // picker.
            view.Core().ItemText(r, 0, t);
            rows.push_back(t);
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }

    platform::ManualLoop m_loop;
    // The name must match the one given to m_tables, because the picker offers the table by that
    // name and the view then opens it.
    Market m_market{"ZorvMarket"};
    Tables m_tables{"ZorvMarket"};
};

// Dropped symbols come as text with an @ after each; the last may lack it, and blanks around a
// symbol are cut. They are added to an existing In list, and joined with Or to a filter that has
// none. The filter SymbolID = '0' is replaced as a whole. A symbol already listed, or one with a
// quote in it, is refused. In the fifth case D enters the list but not the rows, since its sector
// is 6 and the filter still asks for 5.
TEST_F(ZorvViewTest, DroppedSymbolsJoinTheViewsList) {
    struct Case {
        const char* filter;
        const char* dropped;
        const char* after; // null: refused, the filter unchanged
        std::vector<std::string> rows;
    } cases[] = {
        {"", "A@B@", "SymbolID In ('A','B')", {"A", "B"}},
        {"SymbolID In ('A','B')", "C@", "SymbolID In ('A','B','C')", {"A", "B", "C"}},
        {"SymbolID In ('A','B')", "A@", nullptr, {"A", "B"}},
        {"SymbolID = '0'", "D", "SymbolID In ('D')", {"D"}},
        {"SymbolID In ('A') And Sector_ID In (5)",
         " B @ D@",
         "SymbolID In ('A','B','D') And Sector_ID In (5)",
         {"A", "B"}},
        {"Sector_ID = 6", "A@", "Sector_ID = 6 Or SymbolID In ('A')", {"A", "D"}},
        {"", "X') Or ('1'='1@", nullptr, {"A", "B", "C", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " + " + c.dropped);
        // A new view for each case, so no filter carries over from the one before.
        auto view = Make(c.filter);
        EXPECT_EQ(DropText(*view, kCnumCucode, c.dropped), c.after != nullptr);
        EXPECT_EQ(view->Core().Definition().filter, c.after ? c.after : c.filter);
        EXPECT_EQ(Rows(*view), c.rows);
    }
}

// In symbol mode a drop replaces the symbol instead of adding to a list. Of C@D@ only C counts:
// the filter, the followed symbol and both language halves of the caption change to it, and A is
// kept as the previous symbol.
TEST_F(ZorvViewTest, ASymbolModeViewShowsTheSymbolDroppedOnIt) {
    auto view = Make("SymbolID = 'A'");
    view->Core().Definition().symbolMode = 1;
    view->Core().Definition().followedSymbol = "A";
    // The caption has the very form that the symbolName service gives for A in each language, so
    // the expected caption differs only in the symbol.
    view->SetCaptionText("Bank A|\xD8\xA8\xD9\x86\xD9\x83 A", Language::English);
    ASSERT_TRUE(DropText(*view, kCnumCucode, "C@D@"));
    EXPECT_EQ(view->Core().Definition().filter, "SymbolID = 'C'");
    EXPECT_EQ(view->Core().Definition().followedSymbol, "C");
    EXPECT_EQ(view->PreviousSymbol(), "A");
    EXPECT_EQ(view->CaptionText(), "Bank C|\xD8\xA8\xD9\x86\xD9\x83 C");
    EXPECT_EQ(Rows(*view), std::vector<std::string>{"C"});
    // One the filter cannot quote changes nothing.
    EXPECT_FALSE(DropText(*view, kCnumCucode, "E'@"));
    EXPECT_EQ(view->Core().Definition().followedSymbol, "C");
}

// The market list view and the plain grid view share these rules.
TEST_F(ZorvViewTest, ADroppedColourGoesWhereShiftMonoAndLinesSay) {
    // The places a dropped colour can end up: the text or background of the column under the
    // pointer, the first or second background of the list, its grid lines, or nowhere.
    enum Target { ColumnText, ColumnBack, Mono1, Mono2, Lines, Nothing };
    struct Case {
        int row; // -1: below every row
        bool shift, mono, lines;
        std::uint32_t part;
        Target target;
    };
    // The cases fix which rule wins. Over a row, shift sends the colour to the column's text, even
    // with mono on. Without shift, mono sends it to the list background, row 0 to the first and
    // row 1 to the second, whatever the part says. With neither, part 0 is the column's
    // background, part 1 its text, and 7 is refused. Below the rows only the lines setting counts,
    // and shift, mono and part make no difference.
    const Case cases[] = {
        {0, false, false, false, 0, ColumnBack}, {0, false, false, false, 1, ColumnText},
        {0, false, false, false, 7, Nothing},    {0, true, false, false, 0, ColumnText},
        {0, true, true, false, 0, ColumnText},   {0, false, true, false, 1, Mono1},
        {1, false, true, false, 0, Mono2},       {-1, false, false, true, 0, Lines},
        {-1, true, true, true, 1, Lines},        {-1, false, false, false, 0, Nothing},
    };
    constexpr std::uint32_t kDropped = 0x123456;
    for (const Language language : qebtest::kBothLanguages) {
        for (bool plain : {false, true})
            for (const Case& c : cases) {
                SCOPED_TRACE(std::to_string(platform::StoredLanguage(language)) + " row " +
                             std::to_string(c.row) + " part " + std::to_string(c.part) +
                             (c.shift ? " shift" : "") + (c.mono ? " mono" : "") +
                             (c.lines ? " lines" : "") +
                             (plain ? " grid view" : " market list view"));
                std::unique_ptr<GridView> view;
                if (plain)
                    view = Make<GridView>("", language);
                else
                    view = Make("", language);
                view->setLayoutDirection(IsArabic(language) ? Qt::RightToLeft : Qt::LeftToRight);
                TListVisuals looks;
                // The looks are read, changed and written back, so the settings not under test
                // keep their values.
                view->List().GetVisuals(looks);
                looks.ownColors = c.mono;
                looks.horizontalLines = c.lines;
                // With the vertical lines off, the horizontal ones alone decide whether lines
                // show.
                looks.verticalLines = 0;
                view->List().SetVisuals(looks);
                pg::PumpPending();
                // Read again after the change has been applied, so the comparison below sees only
                // what the drop did.
                TListVisuals before;
                view->List().GetVisuals(before);
                // Four pixels above the lower edge, which is below the last of the four rows. It
                // is used as it stands when the case has no row.
                QPoint at(10, view->height() - 4);
                if (c.row >= 0) {
                    QRect cell;
                    ASSERT_TRUE(view->List().GetSubItemRect(c.row, 1, cell));
                    // The cell is given in the coordinates of the list's viewport, but the drop is
                    // sent to the view, so the point has to be converted. Taking it from the real
                    // cell also makes it right when the layout runs from right to left.
                    at = view->List().viewport()->mapTo(view.get(), cell.center());
                }
                // The column is held by reference and shows its colours after the drop, while text
                // and back are copies from before it.
                const ColumnDef& name = *view->Core().Definition().columns[1];
                const std::uint32_t text = name.m_textColor, back = name.m_backColor;
                QMimeData* data = pg::MakeDragData(
                    {{pg::RegisterClipboardFormat(kKovColor), ColourPayload(kDropped, c.part)}});
                // Taken over a row, or anywhere while the lines show.
                EXPECT_EQ(pg::SendDragOver(view.get(), data, at, pg::DROPEFFECT_COPY),
                          c.row >= 0 || c.lines ? pg::DROPEFFECT_COPY : pg::DROPEFFECT_NONE);
                // The same data serves the drag and the drop, so it is deleted only after both.
                // Shift is passed with the drop alone.
                const auto outcome = pg::SendDrop(view.get(), data, at, pg::DROPEFFECT_COPY,
                                                  c.shift ? Qt::ShiftModifier : Qt::NoModifier);
                delete data;
                EXPECT_EQ(outcome.performed, c.target != Nothing);
                TListVisuals after;
                view->List().GetVisuals(after);
                // All five places are compared in each case, so a colour that lands in a second
                // place as well fails the test.
                EXPECT_EQ(name.m_textColor, c.target == ColumnText ? kDropped : text);
                EXPECT_EQ(name.m_backColor, c.target == ColumnBack ? kDropped : back);
                EXPECT_EQ(after.background, c.target == Mono1 ? kDropped : before.background);
                EXPECT_EQ(after.background2, c.target == Mono2 ? kDropped : before.background2);
                EXPECT_EQ(after.grid, c.target == Lines ? kDropped : before.grid);
                if (c.target == ColumnBack && !plain) {
                    pg::PumpPending();
                    ASSERT_TRUE(
                        pg::GrabToPng(view.get(), std::string(QEB_SHOTS_DIR) + "/zorv-colour-" +
                                                      qebtest::LanguageTag(language) + ".png"));
                }
            }
    }
}

// A view marked as standing in a selection frame does not change its own filter. It sends the
// symbols to the window around it and reports the drop as not performed, so DropText is false even
// for the texts that were handed over.
TEST_F(ZorvViewTest, SymbolsDroppedOnASelectionPaneGoToItsWindow) {
    struct PaneFrame : pg::FrameWnd {
        std::vector<std::string> handed;
        // The message carries the address of a string in its last parameter; the text is copied
        // here rather than the address kept. Every message still goes on to the base class.
        pg::LRESULT WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) override {
            if (msg == std::uint32_t(res::WmSelectionRequest) && w == 10)
                handed.push_back(*reinterpret_cast<const std::string*>(l));
            return pg::FrameWnd::WindowProc(msg, w, l);
        }
    };
    PaneFrame frame;
    auto view = Make("SymbolID In ('A')");
    view->setParent(&frame);
    view->Drops().SetInSelectionFrame(true);
    frame.resize(320, 160);
    frame.show();
    pg::PumpPending();
    const std::string sent[] = {"B@C@", " D @", "X'@"};
    for (const std::string& text : sent)
        EXPECT_FALSE(DropText(*view, kCnumCucode, text));
    // Several symbols arrive joined by quote, comma, quote, without the outer quotes: B@C@ gives
    // B','C. Blanks are cut from D, and X' is not sent at all, so three drops leave two entries.
    EXPECT_EQ(frame.handed, (std::vector<std::string>{"B','C", "D"}));
    EXPECT_EQ(view->Core().Definition().filter, "SymbolID In ('A')"); // the window's to change
    // Takes the view out of the frame's children, so that the unique_ptr is its only owner when
    // both go.
    view->setParent(nullptr);
}

TEST_F(ZorvViewTest, SomeViewsTakeNoDrops) {
    Market index("Market_Index");
    auto onIndex = Make("");
    // Only the definition is changed and the query is not opened again, so the refusal follows
    // from the table name in the definition at the time of the drop.
    onIndex->Core().Definition().table = "Market_Index";
    auto orders = Make("");
    orders->Drops().SetRefusesDrops(true);
    for (ZorvView* view : {onIndex.get(), orders.get()}) {
        const std::string before = view->Core().Definition().filter;
        EXPECT_FALSE(DropText(*view, kCnumCucode, "A@"));
        EXPECT_EQ(view->Core().Definition().filter, before);
    }
}

// A dragged view travels as a token, not as its definition. The receiver must find a live view of
// this process behind the token and must itself have no query yet; then it takes over the
// definition and opens it, here showing D, the one symbol of sector 6.
TEST_F(ZorvViewTest, AnEmptyViewTakesADraggedViewsDefinitionOnlyFromALiveViewOfThisRun) {
    auto source = Make("Sector_ID = 6");
    auto empty = std::make_unique<ZorvView>();
    empty->resize(320, 160);
    empty->show();
    pg::PumpPending();
    // Another run's token, then a view that has gone.
    std::string foreign = pg::LiveObjects::EncodeWindow(*source);
    // Flipping bits in the first byte is certain to change it, so the token no longer matches this
    // run.
    foreign[0] = char(foreign[0] ^ 0x5A);
    EXPECT_FALSE(DropText(*empty, kMainView, foreign));
    std::string gone;
    {
        auto closed = Make("");
        // The token is made while the view lives; the view is destroyed at the end of this block,
        // before the token is dropped.
        gone = pg::LiveObjects::EncodeWindow(*closed);
    }
    EXPECT_FALSE(DropText(*empty, kMainView, gone));
    EXPECT_TRUE(empty->Core().Definition().table.empty());
    // A view with a query takes no view.
    EXPECT_FALSE(DropText(*source, kMainView, pg::LiveObjects::EncodeWindow(*empty)));

    ASSERT_TRUE(DropText(*empty, kMainView, pg::LiveObjects::EncodeWindow(*source)));
    EXPECT_EQ(empty->Core().Definition().filter, "Sector_ID = 6");
    EXPECT_EQ(Rows(*empty), std::vector<std::string>{"D"});
}

// The first message value goes into CUCODE1 and the second into CMPNY_NUMBER, so 3 and 12 give
// number 12 and code 3. Each choice has its own brackets, which keeps its And together when the
// next is added with or. Only the filter text is checked, as the market table has no such fields.
TEST_F(ZorvViewTest, CompaniesChosenInThePickerAreJoinedByOr) {
    auto view = Make("");
    view->SendMessage(res::MsgCompanyChosen, 3, 12);
    view->SendMessage(res::MsgCompanyChosen, 4, 14);
    EXPECT_EQ(view->Core().Definition().filter,
              "([CMPNY_NUMBER] = 12 And [CUCODE1] = 3) or ([CMPNY_NUMBER] = 14 And [CUCODE1] = 4)");
}

// The picker's fields of a table that sizes its texts, and a column library.
class SizedTables : public Tables {
public:
    using Tables::Tables;
    // Offers one field for each case of the typing test, with the same contract as the base:
    // false, and nothing written, for another table or an index outside 0 to 6.
    bool FieldAt(const std::string& table, int index, std::string& name, int& type,
                 int& size) const override {
        const struct {
            const char* name;
            int type, size;
        } fields[] = {{"SH", 3, 0},  {"LG", 4, 0}, {"DB", 7, 0}, {"TX", 10, 50},
                      {"TN", 10, 0}, {"DT", 8, 0}, {"LIB", 7, 0}};
        if (table != "Sized" || index < 0 || index >= 7)
            return false;
        name = fields[index].name;
        type = fields[index].type;
        size = fields[index].size;
        return true;
    }
    std::filesystem::path ColumnLibraryFile() const override {
        return std::filesystem::path(QEB_SHOTS_DIR) / "zorv-sized-library.cld";
    }
};

TEST_F(ZorvViewTest, PickedColumnsAreTypedByTheTableOrTakenFromTheLibrary) {
    SizedTables tables("Sized");
    ColumnLibrary library;
    auto lib =
        std::make_unique<ColumnDef>(0, "Library|\xD9\x85\xD9\x83\xD8\xAA\xD8\xA8\xD8\xA9", "LIB");
    lib->m_width = 77;
    // The key is made of table and field, so the entry applies to LIB of this table only.
    library[ColumnLibraryKey("Sized", "LIB")] = std::move(lib);
    // The picker source hands out just a path, so the library must be on disk before the columns
    // are built.
    ASSERT_TRUE(SaveColumnLibrary(tables.ColumnLibraryFile(), library));
    // Width and format follow from the field's type, and for type 10 also from its size: 50 gives
    // a width of 240, while size 0 gives 64. The caption in brackets after a field name is cut
    // off. A name that the table lacks is kept as a text column of width 64. LIB has type 7 in the
    // table, yet comes out with type 0, no format and width 77, because the library entry wins.
    struct Case {
        const char* item;
        const char* field;
        int type, width;
        const char* format;
    } cases[] = {
        {"SH", "SH", 3, 48, "6d"},           {"LG", "LG", 4, 64, "8ld"},
        {"DB", "DB", 7, 96, "12.2lf"},       {"TX (Text Caption)", "TX", 10, 240, "s"},
        {"TN", "TN", 10, 64, "s"},           {"DT", "DT", 8, 64, "s"},
        {"NOPE", "NOPE", 10, 64, "s"},       {"&Close*2", "&Close*2", 10, 64, "s"},
        {"LIB (Library)", "LIB", 0, 77, ""},
    };
    std::vector<std::string> chosen;
    for (const Case& c : cases)
        chosen.push_back(c.item);
    PickedColumns picked = ZorvPickedColumns("Sized", chosen, 4, tables);
    EXPECT_EQ(picked.columnsPerRow, 4);
    // Nine columns at four to a row need three rows, the last holding one column.
    EXPECT_EQ(picked.rowsPerRecord, 3);
    ASSERT_EQ(picked.columns.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ColumnDef& col = *picked.columns[i];
        SCOPED_TRACE(cases[i].item);
        // Numbers follow the order of choice, also for the library column: it was saved as 0 and
        // comes back as 8.
        EXPECT_EQ(col.m_id, int(i));
        EXPECT_EQ(col.m_field, cases[i].field);
        EXPECT_EQ(col.m_width, cases[i].width);
        EXPECT_EQ(col.m_type, cases[i].type);
        EXPECT_EQ(col.m_format, cases[i].format);
        EXPECT_EQ(col.m_textColor, 0u);
    }
    EXPECT_EQ(picked.columns[8]->GetLabel(1), "\xD9\x85\xD9\x83\xD8\xAA\xD8\xA8\xD8\xA9");
    // The backgrounds alternate from the first column on, starting with the colour of index 1.
    EXPECT_EQ(picked.columns[0]->m_backColor, tables.DefaultColor(1));
    EXPECT_EQ(picked.columns[1]->m_backColor, tables.DefaultColor(0));
}

TEST_F(ZorvViewTest, TheTablePickerDefinesTheViewInBothLanguages) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        if (IsArabic(language)) {
            ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic));
        }
        // The picker asks its source for the language, so this has to change together with the
        // resources.
        m_tables.language = language;
        auto view = std::make_unique<ZorvView>();
        view->SetLanguage(language);
        view->resize(360, 160);
        view->show();
        pg::PumpPending();
        std::string shot =
            std::string(QEB_SHOTS_DIR) + "/zorv-picker-" + qebtest::LanguageTag(language);
        // Starts from the services already set, so the tables and symbol names remain and only the
        // way a dialog is run is replaced.
        ZorvView::Services services = ZorvView::GetServices();
        int cancelled = 0;
        // Stands in for the modal loop: it drives the picker directly and returns the result the
        // view would get from the dialog. The first call cancels and the second fills in and
        // accepts, so each pass must run the command exactly twice.
        services.runModal = [&](pg::Dialog& dialog) {
            auto& picker = static_cast<DBtables&>(dialog);
            EXPECT_TRUE(picker.Create());
            picker.show();
            pg::PumpPending();
            if (cancelled++ == 0)
                return int(pg::IDCANCEL);
            // Row 0 is the only table that the source lists.
            picker.OnTableChosen(0);
            auto* fields =
                qobject_cast<QListWidget*>(picker.GetDlgItem(res::IDC_DISPLAY_BUILDER_FIELDS));
            // The row is looked up by the field's text just before each choice, so the test does
            // not depend on where the list puts it.
            for (const char* f : {"SymbolID", "Name"})
                picker.OnFieldChosen(fields->row(fields->findItems(f, Qt::MatchExactly).value(0)));
            picker.SetDlgItemText(res::IDC_DISPLAY_BUILDER_FILTER, "Sector_ID = 5");
            picker.SetDlgItemText(res::IDC_DISPLAY_BUILDER_ORDER, "SymbolID Desc");
            pg::PumpPending();
            EXPECT_TRUE(pg::GrabToPng(&picker, shot + ".png"));
            picker.OnOK();
            return int(pg::IDOK);
        };
        ZorvView::SetServices(services);
        EXPECT_TRUE(view->ExecuteCommand(res::ID_DATABASE_OPEN)); // cancelled: nothing changes
        EXPECT_TRUE(view->Core().Definition().table.empty());
        EXPECT_TRUE(view->ExecuteCommand(res::ID_DATABASE_OPEN));
        const ViewDefinition& def = view->Core().Definition();
        EXPECT_EQ(def.table, "ZorvMarket");
        EXPECT_EQ(def.filter, "Sector_ID = 5");
        ASSERT_EQ(def.columns.size(), 2u);
        EXPECT_EQ(def.columns[1]->m_field, "Name");
        // Rows sorts its result and so cannot show the order; the first row is read separately
        // below for that.
        EXPECT_EQ(Rows(*view), (std::vector<std::string>{"A", "B", "C"}));
        std::string first;
        view->Core().ItemText(0, 0, first);
        EXPECT_EQ(first, "C"); // the picker's order
        pg::PumpPending();
        EXPECT_TRUE(pg::GrabToPng(view.get(), shot + "-view.png"));
    }
}

// The builder starts from the view's filter and hands its text back when Apply is pressed; the
// view then runs its query again. The view keeps one builder and takes a condition only from it.
TEST_F(ZorvViewTest, TheConditionBuilderWritesTheViewsFilter) {
    for (const Language language : qebtest::kBothLanguages) {
        SCOPED_TRACE(language);
        if (IsArabic(language)) {
            ASSERT_TRUE(SwitchResourceLanguage(platform::Language::Arabic));
        }
        auto view = Make("Sector_ID = 5", language);
        EXPECT_TRUE(view->QueryState(res::ID_DATABASE_CONDITION).m_enabled);
        ASSERT_TRUE(view->ExecuteCommand(res::ID_DATABASE_CONDITION));
        CondHelp* builder = view->ConditionBuilder();
        ASSERT_NE(builder, nullptr);
        // The view's fields, and its filter to start from.
        auto* columns = qobject_cast<QListWidget*>(builder->GetDlgItem(res::IDC_CONDITION_COLUMNS));
        ASSERT_NE(columns, nullptr);
        // Three, though the view shows two columns: the builder offers the table's fields,
        // Sector_ID among them.
        EXPECT_EQ(columns->count(), 3);
        EXPECT_EQ(builder->GetDlgItemText(res::IDC_CONDITION_FULL_CONDITION), "Sector_ID = 5");
        builder->SetDlgItemText(res::IDC_CONDITION_FULL_CONDITION, "[Sector_ID] = 6");
        pg::PumpPending();
        EXPECT_TRUE(pg::GrabToPng(builder, std::string(QEB_SHOTS_DIR) + "/zorv-condition-" +
                                               qebtest::LanguageTag(language) + ".png"));
        builder->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_CONDITION_APPLY), 0);
        // The new filter may arrive only after further events, so the test waits for the change.
        // The limit lets a builder that never answers fail at the next check instead of hanging.
        pg::PumpUntil([&] { return view->Core().Definition().filter != "Sector_ID = 5"; }, 2000);
        EXPECT_EQ(view->Core().Definition().filter, "[Sector_ID] = 6");
        EXPECT_EQ(Rows(*view), std::vector<std::string>{"D"});
        // Opened again, the same builder; a text posted by anyone else is refused.
        ASSERT_TRUE(view->ExecuteCommand(res::ID_DATABASE_CONDITION));
        EXPECT_EQ(view->ConditionBuilder(), builder);
        const std::string other = "SymbolID = 'A'";
        // Sent straight to the view with 0 in place of a sender, so the filter must stay as the
        // builder left it.
        view->SendMessage(res::WmApplyCondition, 0, reinterpret_cast<pg::LPARAM>(&other));
        EXPECT_EQ(view->Core().Definition().filter, "[Sector_ID] = 6");
        // Not offered over the order table.
        view->Core().Definition().table = "orders";
        EXPECT_FALSE(view->QueryState(res::ID_DATABASE_CONDITION).m_enabled);
    }
}

} // namespace
} // namespace olbem
