// The selection filter pane over in-memory tables: the filter it builds, its languages, its
// archive and the editing of its values and columns.
#include <gtest/gtest.h>

#include <map>

#include <QMimeData>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "recordsets/database/MemTable.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/SelListView.h"

namespace olbem {
namespace {

using namespace platform::gui;

// A registered in-memory table of text columns; rows keyed by their first value.
struct Table {
    // Builds the table in three steps: the columns, the registration under its name, then the
    // rows. Each row is written as numbered assignments, so the first market becomes
    // "0=1;1=Alpha;" followed by its Arabic name as entry 2.
    Table(const std::string& name, const std::vector<std::string>& columns,
          const std::vector<std::vector<std::string>>& rows) {
        t.name = name;
        for (std::size_t i = 0; i < columns.size(); ++i)
            t.AddColumn(int(i), columns[i], 0);
        t.Register();
        int key = 0;
        for (const auto& row : rows) {
            std::string update;
            for (std::size_t i = 0; i < row.size(); ++i)
                update += std::to_string(i) + "=" + row[i] + ";";
            // The keys run k1, k2 and so on, which keeps rows apart even when their first values
            // are equal, as with the two M1 rows of MarketBoardSector.
            t.WriteRec("k" + std::to_string(++key), update);
        }
    }
    kelmora::MemTable t;
};

// The right pane's side of the frame: which table it shows, and the filters handed to it.
struct Frame : Window {
    // The table that the frame claims to show. Tests change it to see how the pane reacts.
    std::string table = "SymbolMarketStats";
    std::vector<LPARAM> filters; // lParam of each 1578 wParam 0
    // For wParam 5, lParam is the address of a string and the answer is 1 or 0, so the sender must
    // keep the string alive during the call. For wParam 0, lParam is recorded: 1 marks the
    // start-up build and 0 a later one.
    LRESULT WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) override {
        if (msg == res::WmSelectionRequest && w == 5)
            return platform::EqualsAsciiNoCase(*reinterpret_cast<std::string*>(l), table) ? 1 : 0;
        if (msg == res::WmSelectionRequest && w == 0)
            filters.push_back(l);
        return Window::WindowProc(msg, w, l);
    }
};

// The tables are members, so they are registered before SetUp runs and before a test makes a view
// that reads them. The views made by Make keep a pointer to the frame, which therefore has to
// outlive them.
class SelListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        m_frameHolder = std::make_unique<Frame>();
        m_framePtr = m_frameHolder.get();
        // The reporter is shared by all views and captures this fixture, so TearDown has to take
        // it away before the fixture is destroyed.
        SelListView::SetReporter([this](const std::string& text) { m_reported.push_back(text); });
        SelListView::SetNameAsker({});
    }
    void TearDown() override {
        SelListView::SetReporter({});
        SelListView::SetNameAsker({});
    }
    // A negative kind gives a view with no kind set up, ready to read an archive or load single
    // columns. The frame and language are set before SetupKind, because the set-up already builds
    // a filter, sends it to the frame and picks names by language.
    std::unique_ptr<SelListView> Make(int kind,
                                      platform::Language language = platform::Language::English) {
        auto view = std::make_unique<SelListView>();
        view->SetFrameWindow(m_framePtr);
        view->SetLanguage(language);
        view->resize(800, 300);
        view->show();
        if (kind >= 0) {
            // Tests that have just read an archive call SetupKind themselves and pass false
            // instead.
            EXPECT_TRUE(view->SetupKind(kind, true));
        }
        // Delivers the messages of the start-up build, so a test begins with them already
        // recorded.
        PumpPending();
        return view;
    }
    // The place of a value in Values is also its record in the grid, so this turns a name into
    // something ToggleCell accepts. ADD_FAILURE does not stop the test: the -1 goes on to the
    // caller, and ToggleCell takes it as a click under the rows.
    static int Record(SelListView& v, int column, const std::string& value) {
        const auto& values = v.Values(column);
        for (std::size_t i = 0; i < values.size(); ++i)
            if (values[i] == value)
                return int(i);
        ADD_FAILURE() << "no value " << value;
        return -1;
    }
    // The order matters, since ToggleNot leaves a cell alone that is not chosen. Calling this
    // twice for the same value lets it go again.
    static void Choose(SelListView& v, int column, const std::string& value, bool negate = false) {
        v.Grid().ToggleCell(column, Record(v, column, value));
        if (negate)
            v.Grid().ToggleNot(column, Record(v, column, value));
    }

    // Gamma stands before Beta here but after it in the pane, which shows that the values are
    // sorted by name and not left in table order.
    Table m_markets{"Market",
                    {"ID", "Name_Eng", "Name_Arab"},
                    {{"1", "Alpha", "ألفا"}, {"3", "Gamma", "جاما"}, {"2", "Beta", "بيتا"}}};
    Table m_sectors{"Sectors",
                    {"Sector_Code", "Eng_Name", "Arb_Name"},
                    {{"12", "Banks", "البنوك"}, {"3", "Industry", "الصناعة"}}};
    Table m_currency{"Currency", {"Code", "Name_Eng", "Name_Arab"}, {{"1", "Dinar", "دينار"}}};
    // A symbols or statistics window waits while this table gives no rows, so one row has to be
    // there.
    Table m_lists{"WsListDef", {"ID"}, {{"1"}}};
    Table m_watch{
        "WsList", {"Name_Eng", "Name_Arab"}, {{"Banks", "قائمة البنوك"}, {"Oil", "قائمة النفط"}}};
    // The first row has an empty SectorID, which the pane has to offer under a name of its own.
    Table m_boards{"MarketBoardSector",
                   {"MarketID", "BoardID", "SectorID"},
                   {{"M1", "B1", ""}, {"M1", "B2", "S7"}}};
    // Held by pointer because a window can be made only after EnsureApplication, which runs in
    // SetUp and so after the members are constructed.
    std::unique_ptr<Frame> m_frameHolder;
    Frame* m_framePtr = nullptr;
    std::vector<std::string> m_reported;
};

// Values of one column are joined by Or and the columns by And. Terms follow record and column
// order, not the order of choosing: picking Gamma before Alpha still puts groupid = 1 first. A
// single value gets one pair of brackets; several get one each and another round the group.
TEST_F(SelListViewTest, FiltersFromChoices) {
    struct Case {
        const char* name;
        int kind;
        std::vector<std::tuple<int, std::string, bool>> choices; // column, value, negated
        const char* table;                                       // the right pane's
        std::string filter;
        std::map<std::string, std::string> params;
    };
    const Case cases[] = {
        {"markets, one negated, and traded",
         0,
         {{0, "Alpha", false}, {0, "Gamma", true}, {3, "Yes", false}},
         "SymbolMarketStats",
         "((groupid = 1) Or (Not (groupid = 3))) And (TodaysVol > 0)",
         {}},
        {"either order of columns",
         0,
         {{3, "Yes", false}, {0, "Gamma", true}, {0, "Alpha", false}},
         "SymbolMarketStats",
         "((groupid = 1) Or (Not (groupid = 3))) And (TodaysVol > 0)",
         {}},
        {"a single-choice column keeps the last",
         0,
         {{3, "Yes", false}, {3, "No", false}},
         "SymbolMarketStats",
         "(TodaysVol = 0)",
         {}},
        {"nothing chosen over the symbols table",
         0,
         {},
         "SymbolMarketStats",
         "[&Length(otc)] > 0 And Not (SymbolID _ 'IDX')",
         {}},
        {"nothing chosen over another table", 0, {}, "MarketStats", "", {}},
        {"a parameter value makes no term",
         1,
         {{1, "Advanced", false}},
         "MarketStats",
         "",
         {{"numsyms", "advancesnumsyms"},
          {"todaystrades", "advancestodaystrades"},
          {"todaysvalue", "advancestodaysvalue"},
          {"todaysvol", "advancestodaysvol"}}},
        {"quoted codes of a $ field",
         2,
         {{0, "M1", false}},
         "MarketBoardSector",
         "(MarketID = 'M1')",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the view is made, because the start-up build also depends on the table shown.
        // With nothing chosen, the symbols table gets a default filter and MarketStats an empty
        // one.
        m_framePtr->table = c.table;
        m_framePtr->filters.clear();
        auto view = Make(c.kind);
        ASSERT_EQ(m_framePtr->filters, std::vector<LPARAM>{1}); // the start-up build
        // Column 0 takes several values in every case, while column 3 keeps its single choice, so
        // No replaces Yes there.
        view->Grid().SetColumnFlags(0, SelList::kMultiSelect);
        for (const auto& [column, value, negated] : c.choices)
            Choose(*view, column, value, negated);
        view->BuildFilter();
        EXPECT_EQ(view->FilterText(), c.filter);
        // Parameter values bypass the filter text: Advanced leaves it empty and fills four
        // substitutions instead.
        EXPECT_EQ(view->ParameterMap(), c.params);
        // The frame hears of the new filter only once messages are pumped, while the text above
        // can be read at once.
        PumpPending();
        EXPECT_EQ(m_framePtr->filters.back(), 0);
    }
}

TEST_F(SelListViewTest, MultiSelectOperatorColumnsAndTotals) {
    auto view = Make(2);
    // An empty SectorID shows as " Total" and still selects by its code.
    ASSERT_EQ(view->Values(2), (std::vector<std::string>{" Total", "S7"}));
    EXPECT_EQ(view->Condition(2, " Total"), "SectorID = ''");

    // A query window read with a fixed column "a, b" and two operator columns.
    platform::Archive out;
    // The header is the number of columns, their widths and the kind. Each column then has its
    // caption and a count of values: a column with values lists pairs of name and condition, and
    // one with a count of 0 is followed by its field. No grid part is written, which the reader
    // accepts.
    out.WriteLong(3);
    for (int i = 0; i < 3; ++i)
        out.WriteLong(100);
    out.WriteLong(5);
    out.WriteString(":Pair");
    out.WriteLong(2);
    for (const char* s : {"a", "a", "b", "b"})
        out.WriteString(s);
    out.WriteString(":Price"); // operator column "LastPrice": a value, its operator first
    out.WriteLong(0);
    out.WriteString("LastPrice");
    out.WriteString(":Code");
    out.WriteLong(0);
    out.WriteString("$Symbol_Code");
    // The view starts without a kind, so its columns come from the archive: Serialize reads them
    // and SetupKind with false then builds the window from what was read.
    auto query = Make(-1);
    platform::Archive in(out.Buffer());
    query->Serialize(in);
    ASSERT_TRUE(query->SetupKind(5, false));
    ASSERT_EQ(query->ColumnCount(), 3);
    EXPECT_EQ(query->FieldText(1), "LastPrice");
    query->Grid().SetColumnFlags(0, SelList::kMultiSelect);
    Choose(*query, 0, "a");
    Choose(*query, 0, "b");
    query->BuildFilter();
    // The conditions a and b go into the filter just as they were stored, without a field or an
    // operator.
    EXPECT_EQ(query->FilterText(), "((a) Or (b))");
}

TEST_F(SelListViewTest, CodesThatAreNotNumbersAreQuoted) {
    // One code is text with a quote inside, which has to be doubled within the quotes. The other
    // is a number with a sign, and the sign must not turn it into text.
    Table odd{"OddMarket", {"ID", "Name_Eng"}, {{"X'1", "Odd"}, {"-4", "Neg"}}};
    auto view = Make(-1);
    // The first selected column supplies the code, the second the name shown, and the last
    // argument is the field that the code is compared with.
    view->LoadFilterColumn("Select ID, Name_Eng from OddMarket order by Name_Eng", 0, "groupid");
    EXPECT_EQ(view->Condition(0, "Odd"), "groupid = 'X''1'");
    EXPECT_EQ(view->Condition(0, "Neg"), "groupid = -4");
}

TEST_F(SelListViewTest, ArabicCaptionsAndALanguageSwitchRenamesInPlace) {
    auto view = Make(0, platform::Language::Arabic);
    ListColumn header;
    view->Grid().GetColumn(0, header);
    EXPECT_EQ(header.text, "السوق");
    EXPECT_EQ(view->Values(0), (std::vector<std::string>{"ألفا", "بيتا", "جاما"}));
    // This is record 2, the last of the three values, and the same market as Gamma.
    Choose(*view, 0, "جاما");
    view->SendMessage(olbem::res::WmLanguageChanged, 0, 0);
    EXPECT_FALSE(view->IsArabic());
    view->Grid().GetColumn(0, header);
    EXPECT_EQ(header.text, "Market");
    // The values keep their places and the choice its record.
    EXPECT_EQ(view->Values(0), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // A choice is stored by record number and not by name, so it stays right only if renaming
    // keeps each value at its record.
    EXPECT_EQ(view->Grid().CellState(0, 2), 1);
    EXPECT_EQ(view->Grid().GetCellText(2, 0), "Gamma");
    view->BuildFilter();
    // Code 3 still belongs to the chosen market, so the codes were carried over to the new names
    // as well.
    EXPECT_EQ(view->FilterText(), "(groupid = 3)");
}

TEST_F(SelListViewTest, ArchivesRoundTripForEachKind) {
    for (int kind : {0, 1, 2, 5}) {
        SCOPED_TRACE(kind);
        auto view = Make(kind);
        view->Grid().SetColumnFlags(0, SelList::kMultiSelect);
        // For kind 5 there is no value behind this cell yet. The grid stores the choice by its
        // place alone, so it still has to come back.
        view->Grid().ToggleCell(0, 0);
        platform::Archive out;
        view->Serialize(out);

        auto back = Make(-1);
        platform::Archive in(out.Buffer());
        back->Serialize(in);
        EXPECT_TRUE(in.AtEnd());
        // Kinds other than 5 are built again from their presets.
        EXPECT_EQ(back->StoredKind(), kind == 5 ? -1 : kind);
        // A query window reports -1 as its stored kind, so the test passes 5 itself. Passing false
        // must keep the choice that was just read, which is checked after the set-up for that
        // reason.
        ASSERT_TRUE(back->SetupKind(kind == 5 ? 5 : back->StoredKind(), false));
        EXPECT_EQ(back->ColumnCount(), view->ColumnCount());
        EXPECT_EQ(back->Grid().CellState(0, 0), 1);
        // Writing the copy out again and comparing bytes also catches losses that the checks above
        // do not look at.
        platform::Archive again;
        back->Serialize(again);
        EXPECT_EQ(again.Buffer(), out.Buffer());
    }
}

TEST_F(SelListViewTest, DamagedArchivesFailAndAMissingGridPartDoesNot) {
    auto view = Make(0);
    platform::Archive out;
    view->Serialize(out);
    const std::vector<std::uint8_t> whole = out.Buffer();
    // The header part alone (7 widths and the kind) still opens.
    const std::size_t head = 4 + 7 * 4 + 4;
    {
        auto back = Make(-1);
        platform::Archive in(std::vector<std::uint8_t>(whole.begin(), whole.begin() + head));
        EXPECT_NO_THROW(back->Serialize(in));
        EXPECT_EQ(back->StoredKind(), 0);
    }
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // Overwrites one four-byte number in a copy, low byte first, and leaves the good archive whole
    // for the next case. Offset 0 is the number of columns, 4 the first width and head - 4 the
    // kind.
    auto patched = [&](std::size_t at, std::int32_t v) {
        std::vector<std::uint8_t> b = whole;
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(std::uint32_t(v) >> (8 * i));
        return b;
    };
    // Eleven is one more than the ten columns a pane can hold. The last case ends six bytes into
    // the grid part, in the middle of its second number, so it differs from an archive that stops
    // right after the header.
    const Case cases[] = {
        {"11 header columns", patched(0, 11)},
        {"a negative width", patched(4, -1)},
        {"an unknown kind", patched(head - 4, 3)},
        {"a grid part cut short",
         std::vector<std::uint8_t>(whole.begin(), whole.begin() + head + 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto back = Make(-1);
        platform::Archive in(c.bytes);
        EXPECT_THROW(back->Serialize(in), platform::ArchiveError);
        // In the last case the header was complete and valid, yet its kind must not stay behind
        // once the grid part has failed.
        EXPECT_EQ(back->StoredKind(), -1);
    }
}

TEST_F(SelListViewTest, RemovingValuesAndColumns) {
    auto view = Make(0);
    // "Remove" on "Yes" leaves "No", and the column lists fixed values from now on.
    const int yes = Record(*view, 3, "Yes");
    Choose(*view, 3, "Yes");
    view->RemoveValue(3, yes);
    EXPECT_EQ(view->Values(3), (std::vector<std::string>{"No"}));
    // A field of ":" alone marks a column that lists fixed values instead of reading them from a
    // table.
    EXPECT_EQ(view->FieldText(3), ":");
    EXPECT_EQ(view->Grid().GetCellText(1, 3), "");
    // The choice went with Yes and must not pass to the value that now sits in that record.
    EXPECT_EQ(view->Grid().CellState(3, yes), 0);
    // A removed market value: the choice below it moves up with its value.
    Choose(*view, 0, "Gamma");
    view->RemoveValue(0, Record(*view, 0, "Alpha"));
    // Gamma was record 2 and is record 1 once Alpha, record 0, is gone. Record runs after the
    // removal, so it asks for the new place.
    EXPECT_EQ(view->Grid().CellState(0, Record(*view, 0, "Gamma")), 1);
    EXPECT_EQ(view->FieldText(0), ":");

    EXPECT_FALSE(view->RemoveColumn(0));
    EXPECT_EQ(view->ColumnCount(), 7);
    // Column 2 of the first three goes; the third's choices are the new second's.
    Choose(*view, 2, "Dinar");
    view->Grid().ToggleCell(1, 0);
    // Currency moves from column 2 to column 1, and its choice, values and caption all have to
    // move with it.
    EXPECT_TRUE(view->RemoveColumn(1));
    EXPECT_EQ(view->ColumnCount(), 6);
    EXPECT_EQ(view->Grid().CellState(1, 0), 1);
    EXPECT_EQ(view->Values(1), (std::vector<std::string>{"Dinar"}));
    ListColumn header;
    view->Grid().GetColumn(1, header);
    EXPECT_EQ(header.text, "Currency");
}

TEST_F(SelListViewTest, ChangingAValueToATakenNameIsRefused) {
    auto view = Make(0);
    // A refused change returns false, reports why and leaves the old condition as it was, which
    // the next two checks confirm.
    EXPECT_FALSE(view->ChangeValue(3, Record(*view, 3, "Yes"), "No", "x"));
    EXPECT_EQ(m_reported, std::vector<std::string>{"Name Exists"});
    EXPECT_EQ(view->Condition(3, "Yes"), "TodaysVol > 0");
    // Through the dialog: a taken name opens it again, a free one is taken.
    std::vector<std::string> offered;
    int asked = 0;
    // Plays the dialog: the request arrives with the current name and condition, and the answers
    // are written back into it. The first answer is a taken name, so a second question follows.
    // Returning false from the third call on keeps a name that is refused again from looping
    // without end.
    SelListView::SetNameAsker([&](SelListView::NameRequest& r) {
        offered.push_back(r.name + "|" + r.query);
        r.name = ++asked == 1 ? "No" : "Busy";
        r.query = "TodaysVol > 1000";
        return asked <= 2;
    });
    // The command carries no cell of its own, so the clicked cell has to be set first.
    view->SetClickedCell(3, Record(*view, 3, "Yes"));
    view->SendMessage(WM_COMMAND, res::ID_FILTER_CHANGE, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(offered.front(), "Yes|TodaysVol > 0");
    // One report comes from the direct call above and one from the first answer in the dialog.
    EXPECT_EQ(m_reported.size(), 2u);
    EXPECT_EQ(view->Condition(3, "Busy"), "TodaysVol > 1000");
    // The old name has no condition any more, so the value was renamed and not added beside the
    // old one.
    EXPECT_FALSE(view->Condition(3, "Yes"));
}

TEST_F(SelListViewTest, CopyPasteAndPresetColumns) {
    auto view = Make(0);
    view->CopyColumn(1); // Sector
    // Pasting at 0 moves the existing columns one to the right: Market goes to 1 and the count
    // from 7 to 8.
    EXPECT_TRUE(view->PasteColumn(0));
    EXPECT_EQ(view->ColumnCount(), 8);
    ListColumn header;
    view->Grid().GetColumn(0, header);
    EXPECT_EQ(header.text, "Sector");
    EXPECT_EQ(view->Values(0), (std::vector<std::string>{"Banks", "Industry"}));
    EXPECT_EQ(view->Grid().GetCellText(0, 0), "Banks");
    view->Grid().GetColumn(1, header);
    EXPECT_EQ(header.text, "Market");
    EXPECT_EQ(view->Grid().GetCellText(0, 1), "Alpha");
    Choose(*view, 0, "Banks");
    view->BuildFilter();
    // The pasted column keeps its field and codes as well as its names, so choosing Banks filters
    // by code 12.
    EXPECT_EQ(view->FilterText(), "(sector_id = 12)");

    EXPECT_TRUE(view->InsertPresetColumn(2, res::ID_INSERTFILTER_LISTS));
    EXPECT_EQ(view->Values(2), (std::vector<std::string>{"Banks", "Oil"}));
    // A watch list is referred to by its name in brackets and not compared by a code.
    EXPECT_EQ(view->Condition(2, "Oil"), "@[Oil]");
    // A full grid takes no more: its last column's values would be lost.
    EXPECT_TRUE(view->InsertPresetColumn(0, res::ID_INSERT_MARKET));
    ASSERT_EQ(view->ColumnCount(), 10);
    // Kept for comparison, because an insert that pushed columns to the right would show first in
    // the last one.
    const std::vector<std::string> last = view->Values(9);
    EXPECT_FALSE(view->PasteColumn(3));
    EXPECT_FALSE(view->InsertPresetColumn(3, res::ID_INSERT_CURRENCY));
    EXPECT_EQ(view->ColumnCount(), 10);
    EXPECT_EQ(view->Values(9), last);
}

TEST_F(SelListViewTest, DroppedFiltersBecomeQueryValues) {
    auto view = Make(5);
    ASSERT_EQ(view->ColumnCount(), 1);
    const std::uint32_t format = RegisterClipboardFormat(kFilterStrFormat);
    // Wraps a text as drag data in the pane's own format. The text is a table name, a colon and a
    // condition.
    auto data = [&](const std::string& text) {
        return std::unique_ptr<QMimeData>(MakeDragData({{format, text}}));
    };
    // The window starts with one column, so x = 50 falls on it and x = 400 to the right of it.
    const QPoint right(400, 60), onColumn(50, 60);
    // The right pane must show the filter's table.
    m_framePtr->table = "SymbolMarketStats";
    // Orders is not the table that the frame shows, and the next text names no table at all, so
    // both are turned down while still hovering.
    EXPECT_EQ(SendDragOver(view.get(), data("Orders:Qty > 5").get(), right, DROPEFFECT_COPY),
              DROPEFFECT_NONE);
    EXPECT_EQ(SendDragOver(view.get(), data("nocolon").get(), right, DROPEFFECT_COPY),
              DROPEFFECT_NONE);
    // A drop right of the last column makes a new column for the value, with a numbered caption
    // and a numbered value name.
    const DropOutcome dropped =
        SendDrop(view.get(), data("SymbolMarketStats:LastPrice > 5").get(), right, DROPEFFECT_COPY);
    EXPECT_TRUE(dropped.performed);
    ASSERT_EQ(view->ColumnCount(), 2);
    ListColumn header;
    view->Grid().GetColumn(1, header);
    EXPECT_EQ(header.text, "Query 1");
    EXPECT_EQ(view->Values(1), std::vector<std::string>{"NewQuery00"});
    EXPECT_EQ(view->Condition(1, "NewQuery00"), "LastPrice > 5");
    EXPECT_EQ(view->Grid().GetCellText(0, 1), "NewQuery00");
    // Over a fixed column the value joins it.
    EXPECT_TRUE(SendDrop(view.get(), data("SymbolMarketStats:TodaysVol > 0").get(), onColumn,
                         DROPEFFECT_COPY)
                    .performed);
    // The same generated name occurs in both columns, so the numbering starts afresh in each
    // column.
    EXPECT_EQ(view->Values(0), std::vector<std::string>{"NewQuery00"});
    // Right of the last column a full grid takes none: its maps hold 10 columns.
    view->resize(1200, 300);
    PumpPending();
    for (int i = view->ColumnCount(); i < SelListView::kMaxFilterColumns; ++i)
        ASSERT_TRUE(SendDrop(view.get(), data("SymbolMarketStats:X > 1").get(), QPoint(1150, 60),
                             DROPEFFECT_COPY)
                        .performed);
    ASSERT_EQ(view->ColumnCount(), SelListView::kMaxFilterColumns);
    // The refusal already comes on hovering, so no drop is needed to see that the count stays at
    // the limit.
    EXPECT_EQ(SendDragOver(view.get(), data("SymbolMarketStats:X > 1").get(), QPoint(1150, 60),
                           DROPEFFECT_COPY),
              DROPEFFECT_NONE);
    EXPECT_EQ(view->ColumnCount(), SelListView::kMaxFilterColumns);
    // Only a query window takes them.
    auto symbols = Make(0);
    EXPECT_EQ(
        SendDragOver(symbols.get(), data("SymbolMarketStats:X > 1").get(), right, DROPEFFECT_COPY),
        DROPEFFECT_NONE);
}

TEST_F(SelListViewTest, AddingAndRemovingSymbolsOfAListValue) {
    // The two directions take different texts. Symbols to add come without the outermost quotes,
    // as in C','D, while symbols to remove are quoted and each is followed by a comma, as in 'B',.
    struct Case {
        const char* name;
        std::string condition;
        std::string symbols;
        bool add;
        std::string after;
    };
    // C is already in the list of the second case and must not appear twice. When the last symbol
    // is removed, the condition becomes a comparison with '0', so an empty In () is never written.
    const Case cases[] = {
        {"added", "SymbolID In ('A')", "C','D", true, "SymbolID In ('A','C','D')"},
        {"already there", "SymbolID In ('A','C')", "C','D", true, "SymbolID In ('A','C','D')"},
        {"nothing to add", "SymbolID In ('A')", "", true, "SymbolID In ('A')"},
        {"a quote doubled", "SymbolID In ('A')", "O'K", true, "SymbolID In ('A','O''K')"},
        {"one removed", "SymbolID In ('A','B','C')", "'B',", false, "SymbolID In ('A','C')"},
        {"first removed", "SymbolID In ('A','B')", "'A',", false, "SymbolID In ('B')"},
        {"both removed", "SymbolID In ('A','B')", "'A','B',", false, "SymbolID = '0'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = Make(5);
        view->ChangeValue(0, 0, "x", "x"); // no value yet: nothing
        const std::uint32_t format = RegisterClipboardFormat(kFilterStrFormat);
        std::unique_ptr<QMimeData> data(
            MakeDragData({{format, "SymbolMarketStats:" + c.condition}}));
        // Dropping on column 0 gives it its first value, which becomes record 0 and is the one
        // chosen below.
        ASSERT_TRUE(SendDrop(view.get(), data.get(), QPoint(50, 60), DROPEFFECT_COPY).performed);
        // No cell chosen: nothing to change.
        EXPECT_FALSE(view->AddRemoveSymbols(c.symbols, c.add));
        view->Grid().ToggleCell(0, 0);
        // The call succeeds even when there is nothing to add and the condition stays the same.
        EXPECT_TRUE(view->AddRemoveSymbols(c.symbols, c.add));
        EXPECT_EQ(view->Condition(0, "NewQuery00"), c.after);
        // The filter text already follows the changed condition, although the test has not called
        // BuildFilter.
        EXPECT_EQ(view->FilterText(), "(" + c.after + ")");
    }
    // A value that is no symbol list is left alone.
    auto view = Make(0);
    Choose(*view, 3, "Yes");
    // The condition behind Yes compares a volume and holds no list of symbols, so there is nothing
    // to extend.
    EXPECT_FALSE(view->AddRemoveSymbols("A", true));
    EXPECT_EQ(view->Condition(3, "Yes"), "TodaysVol > 0");
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

// Until the watch lists arrive a symbols or statistics window waits, trying again on its timer.
TEST(SelListViewStart, AKindWaitsForTheWatchLists) {
    platform::gui::EnsureApplication();
    bool listsArrived = false;
    // Replaces the table reads with fixed rows of code and name. The source is shared by all views
    // and captures a local flag by reference, so it has to be taken away before the test returns.
    SelListView::SetRowSource(
        [&](const std::string& query)
            -> std::optional<std::vector<std::pair<std::string, std::string>>> {
            // The flag decides what this query alone returns; other queries get Alpha from the
            // start. The wait can therefore only be due to the missing lists.
            if (query.find("WsListDef") != std::string::npos)
                return listsArrived ? std::vector<std::pair<std::string, std::string>>{{"1", ""}}
                                    : std::vector<std::pair<std::string, std::string>>{};
            return std::vector<std::pair<std::string, std::string>>{{"1", "Alpha"}};
        });
    SelListView view;
    // The wanted kind is set aside as pending, and Kind stays at -1 until the set-up has gone
    // through.
    view.InitialUpdate(1);
    EXPECT_EQ(view.Kind(), -1);
    EXPECT_EQ(view.PendingKind(), 1);
    EXPECT_TRUE(view.HasTimer(SelListView::kRetryTimer));
    // The timer handler is called by hand, so the test need not wait for real time. A try that
    // finds no lists leaves the window waiting.
    view.OnTimer(SelListView::kRetryTimer);
    EXPECT_EQ(view.Kind(), -1);
    listsArrived = true;
    view.OnTimer(SelListView::kRetryTimer);
    EXPECT_EQ(view.Kind(), 1);
    EXPECT_EQ(view.ColumnCount(), 2);
    EXPECT_EQ(view.Values(0), std::vector<std::string>{"Alpha"});
    // The timer must stop after the successful try, or it would go on asking for a kind that is
    // already set up.
    EXPECT_FALSE(view.HasTimer(SelListView::kRetryTimer));
    SelListView::SetRowSource({});
}

} // namespace
} // namespace olbem
