// The selection window as the program opens it: the filter pane's choices reach the list in the
// right pane, the list's table picks the filter kind, a pinned window stays behind, and its
// file reopens whole. The market tables are in-memory tables as the feed keeps them.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/tests/AppDocumentsTest.h"
#include "workstation/shell/tests/MemoryTable.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/SelChild.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/ZorvView.h"

namespace olbem {
namespace {

using platform::Language;

namespace pg = platform::gui;

using Table = test::MemoryTable;

class SelChildTest : public test::AppDocumentsTest {
protected:
    // OpenDocuments asserts inside itself, and a fatal failure there leaves that helper alone. The
    // wrapper makes it fatal here too, so gtest skips the test body instead of running it without
    // windows. The table members are built before SetUp, so they exist before a window opens.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(OpenDocuments(900, 600)); }
    // A symbols window whose right pane lists the stats table.
    SelChild* OpenSymbols(const std::string& table = "SymbolMarketStats") {
        // The window is opened by kind 0, then the definition is filled in by hand as if it had
        // been read from a file. The return value rules out ASSERT in this function, so a frame of
        // another type comes back as null and callers must check it.
        EXPECT_EQ(m_docs->OpenSelectionList(0), 1);
        // The new document is taken to be the last of its template, so nothing else may be opened
        // between these two lines.
        auto* doc = m_docs->SelectionListTemplate()->Documents().back();
        auto* frame = dynamic_cast<SelChild*>(AppDocuments::FrameOf(doc));
        if (!frame)
            return nullptr;
        ViewDefinition& def = frame->ListView()->Core().Definition();
        def.table = table;
        def.dbPath = kLocalDbPath; // what a view read from a file opens
        def.columns.push_back(std::make_unique<ColumnDef>(0, "Symbol", "SymbolID"));
        def.columns.push_back(std::make_unique<ColumnDef>(1, "Market", "groupid"));
        // This count has to agree with the two columns pushed above; change them together.
        def.listState.columns = 2;
        frame->ListView()->ApplyDefinition();
        // Filling in the definition must not count as a user's change. With the flag cleared, a
        // later IsModified speaks for what the test itself did.
        doc->SetModifiedFlag(false);
        pg::PumpPending();
        return frame;
    }
    // Turns a shown value into its row in the filter pane. With the values Alpha, Gamma, "Alpha"
    // gives 0 and "Gamma" gives 1. A value that is absent gives the number of values, one past the
    // last row, not -1.
    static int Record(SelListView& v, int column, const std::string& value) {
        const auto& values = v.Values(column);
        return int(std::find(values.begin(), values.end(), value) - values.begin());
    }

    // The rows are picked so that the filters differ in what they keep: "groupid = 1" keeps A and
    // C, while "TodaysVol > 0" keeps A alone.
    Table m_stats{"SymbolMarketStats",
                  {"SymbolID", "groupid", "TodaysVol", "Otc"},
                  {{"A", "1", "10", "0"}, {"B", "3", "0", "0"}, {"C", "1", "0", "1"}},
                  1};
    // The IDs match the groupid values of the stats rows. The filter pane shows a name from here
    // but the list is filtered by the ID, so Alpha stands for 1 and Gamma for 3.
    Table m_market{"Market",
                   {"ID", "Name_Eng", "Name_Arab"},
                   {{"1", "Alpha", "ألفا"}, {"3", "Gamma", "جاما"}}};
    Table m_sectors{"Sectors", {"Sector_Code", "Eng_Name", "Arb_Name"}, {{"5", "Banks", "بنوك"}}};
    Table m_currency{"Currency", {"Code", "Name_Eng", "Name_Arab"}, {{"1", "Dinar", "دينار"}}};
    Table m_lists{"WsListDef", {"ID"}, {{"1"}}};
};

TEST_F(SelChildTest, AChosenMarketRerunsTheListAndMarksTheDocument) {
    SelChild* frame = OpenSymbols();
    ASSERT_NE(frame, nullptr);
    SelListView* filter = frame->FilterView();
    ZorvView* list = frame->ListView();
    ASSERT_NE(filter, nullptr);
    ASSERT_NE(list, nullptr);
    pg::Document* doc = list->GetDocument();
    // The first build, as the window opens: the stats table's own default, nothing marked.
    ASSERT_EQ(filter->Kind(), 0);
    EXPECT_EQ(list->Core().Definition().filter, "[&Length(otc)] > 0 And Not (SymbolID _ 'IDX')");
    EXPECT_FALSE(doc->IsModified());

    filter->Grid().ToggleCell(0, Record(*filter, 0, "Alpha"));
    // Posted, not sent: the request waits in the queue until the pump below runs it. The pump
    // stops as soon as the document is marked, or at its time limit, in which case the checks
    // after it fail.
    filter->PostMessage(res::WmSelectionRequest, 0, 0);
    pg::PumpUntil([&] { return doc->IsModified(); }, 2000);
    // Alpha has ID 1 in the market table. The choice replaces the default filter whole; it is not
    // joined to it.
    EXPECT_EQ(list->Core().Definition().filter, "(groupid = 1)");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(list->List().GetRowCount(), 2); // A and C

    std::string asked = "symbolmarketstats";
    // Request 5 asks whether the list is over the named table. The lower-case name still gets 1,
    // so case does not count, while another table's name gets 0. The string is passed by address,
    // which works because SendMessage returns after the answer is given.
    EXPECT_EQ(frame->SendMessage(res::WmSelectionRequest, 5, pg::LPARAM(&asked)), 1);
    asked = "MarketStats";
    EXPECT_EQ(frame->SendMessage(res::WmSelectionRequest, 5, pg::LPARAM(&asked)), 0);

    // Symbols handed by the list go to a symbol-list value of the filter pane.
    std::string added = "C";
    frame->SendMessage(res::WmSelectionRequest, 10, pg::LPARAM(&added));
    EXPECT_EQ(list->Core().Definition().filter, "(groupid = 1)"); // no symbol-list value
}

TEST_F(SelChildTest, ANewWindowStartsInTheInterfacesLanguage) {
    // One service is swapped in a copy and the untouched set is kept, so that it can be put back
    // whole.
    ZorvView::Services services = ZorvView::GetServices();
    ZorvView::Services arabic = services;
    arabic.interfaceLanguage = [] { return Language::Arabic; };
    ZorvView::SetServices(arabic);
    SelChild* frame = OpenSymbols();
    // Put back before the first ASSERT, since a failing ASSERT returns at once and would leave
    // Arabic to the tests that follow. The checks below also show that the window keeps the
    // language it was opened in.
    ZorvView::SetServices(services);
    ASSERT_NE(frame, nullptr);
    SelListView* filter = frame->FilterView();
    EXPECT_TRUE(filter->IsArabic());
    pg::ListColumn header;
    filter->Grid().GetColumn(0, header);
    EXPECT_EQ(header.text, "السوق");
    // These are the Name_Arab values of the market table, in the order of its rows.
    EXPECT_EQ(filter->Values(0), (std::vector<std::string>{"ألفا", "جاما"}));
    // So does the list beside it, whose captions and names follow its language.
    EXPECT_EQ(frame->ListView()->Language(), Language::Arabic);
    EXPECT_EQ(frame->ListView()->layoutDirection(), Qt::RightToLeft);
}

TEST_F(SelChildTest, TheListsTablePicksTheFilterKind) {
    // A local table, so it must be declared before the window opens, and it outlives every use in
    // this test.
    Table stats{"MarketStats", {"groupid", "numsyms"}, {{"1", "4"}}, 1};
    SelChild* frame = OpenSymbols("MarketStats");
    ASSERT_NE(frame, nullptr);
    SelListView* filter = frame->FilterView();
    // The window was opened as kind 0 and given its table afterwards. After request 1 the kind has
    // to follow the table, MarketStats giving kind 1. The two ASSERTs guard the use of column 1
    // below, which kind 1 is expected to have.
    frame->SendMessage(res::WmSelectionRequest, 1, 0);
    ASSERT_EQ(filter->Kind(), 1);
    ASSERT_EQ(filter->ColumnCount(), 2);
    pg::ListColumn header;
    filter->Grid().GetColumn(1, header);
    EXPECT_EQ(header.text, "Types");
    // "Advanced" renames the statistics column it names.
    frame->ListView()->Core().Definition().columns[1]->m_field = "numsyms";
    filter->Grid().ToggleCell(1, Record(*filter, 1, "Advanced"));
    filter->SendMessage(res::WmSelectionRequest, 0, 0);
    pg::PumpPending();
    EXPECT_EQ(frame->ListView()->Core().Definition().columns[1]->m_field, "advancesnumsyms");
    // A type changes which figures are shown and not which rows, so no condition is added.
    EXPECT_EQ(frame->ListView()->Core().Definition().filter, "");
}

TEST_F(SelChildTest, APinnedWindowStaysBehindWhenActivated) {
    SelChild* frame = OpenSymbols();
    ASSERT_NE(frame, nullptr);
    // A second window is needed, or the pinned one would be at the bottom whatever the code did.
    m_docs->OpenByDocName("Olbem", true);
    frame->SendMessage(res::WmPinFrameBottom, 1, 1);
    EXPECT_TRUE(frame->Pinned());
    // Activating a window normally raises it to the top, which is just what pinning has to
    // prevent.
    frame->MDIActivate();
    pg::PumpPending();
    const auto stack = m_frame->MdiArea()->subWindowList(QMdiArea::StackingOrder);
    ASSERT_GE(stack.size(), 2);
    // Qt lists the stacking order from the bottom up, so the front of the list is the window
    // behind the others.
    EXPECT_EQ(stack.front(), frame->SubWindow());
    frame->SendMessage(res::WmPinFrameBottom, 0, 0);
    EXPECT_FALSE(frame->Pinned());
}

TEST_F(SelChildTest, ASelectionFileReopensToTheSameBytes) {
    SelChild* frame = OpenSymbols();
    ASSERT_NE(frame, nullptr);
    SelListView* filter = frame->FilterView();
    // Column 3's "Yes" becomes the condition "(TodaysVol > 0)", checked again after the file is
    // reread.
    filter->Grid().ToggleCell(3, Record(*filter, 3, "Yes"));
    // The column's flags are set as well, so that the file carries more than a chosen cell. They
    // have no check of their own after reading; the byte comparison covers them.
    filter->Grid().SetColumnFlags(0, SelList::kMultiSelect);
    // Sent before the save, so that the list's filter already follows the chosen cell when both
    // are written.
    filter->SendMessage(res::WmSelectionRequest, 0, 0);
    pg::PumpPending();
    auto* doc = dynamic_cast<COlbemDoc*>(frame->ListView()->GetDocument());
    const std::filesystem::path first = platform::PathMap::Root() / "sel-first.sll";
    const std::filesystem::path second = platform::PathMap::Root() / "sel-second.sll";
    ASSERT_TRUE(doc->OnSaveDocument(first.string()));

    std::string why;
    pg::Document* again =
        m_docs->SelectionListTemplate()->OpenDocumentFile(first.string(), m_frame.get(), &why);
    ASSERT_NE(again, nullptr) << why;
    // The first document is still open. Had the template handed it back, the test would compare a
    // document with itself and prove nothing about reading.
    ASSERT_NE(again, doc);
    auto* reread = dynamic_cast<SelChild*>(AppDocuments::FrameOf(again));
    ASSERT_NE(reread, nullptr);
    pg::PumpPending();
    EXPECT_EQ(reread->FilterView()->Kind(), 0);
    EXPECT_EQ(reread->FilterView()->Grid().CellState(3, Record(*filter, 3, "Yes")), 1);
    EXPECT_EQ(reread->ListView()->Core().Definition().filter, "(TodaysVol > 0)");
    // Saving what was just read shows both directions at once: a value dropped, added or altered
    // while reading appears as a difference between the two files.
    ASSERT_TRUE(dynamic_cast<COlbemDoc*>(again)->OnSaveDocument(second.string()));
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    const auto a = bytes(first), b = bytes(second);
    EXPECT_EQ(a.size(), b.size());
    // With four iterators mismatch stops at the end of the shorter file, so a longer second file
    // would pass here. The size check above catches that case.
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    EXPECT_TRUE(diff.first == a.end()) << "first difference at " << (diff.first - a.begin());

    // Cut inside the filter grid's part: the document fails, no window is left.
    const std::filesystem::path cut = platform::PathMap::Root() / "sel-cut.sll";
    // The stream is a temporary, closed at the end of this statement, so the short file is fully
    // on disk before it is opened below.
    std::ofstream(cut, std::ios::binary).write(a.data(), 200);
    const int before = m_docs->SelectionListTemplate()->DocumentCount();
    EXPECT_EQ(m_docs->SelectionListTemplate()->OpenDocumentFile(cut.string(), m_frame.get()),
              nullptr);
    EXPECT_EQ(m_docs->SelectionListTemplate()->DocumentCount(), before);
    // A picture is taken on request, when the environment variable names a file. No check depends
    // on it.
    if (const char* shots = std::getenv("SELCHILD_SHOT"))
        pg::GrabToPng(reread, shots);
}

// The seed's Markets and Statistics windows: each opens from its file with its kind, every
// type of figure chosen, and the list over its table with the chosen type's fields.
TEST_F(SelChildTest, TheSeededMarketsAndStatisticsOpenWithTheirSelection) {
    // The field names here start with a capital while the expected ones below do not, so the list
    // has to find its fields without regard to case.
    Table stats{
        "MarketStats",
        {"GroupID", "Tradednumsyms", "Tradedtodaystrades", "Tradedtodaysvol", "Tradedtodaysvalue",
         "Advancesnumsyms"},
        {{"1", "12", "480", "108000", "1500000", "6"}, {"2", "3", "40", "9000", "125000", "1"}},
        0};
    Table boards{"MarketBoardSector",
                 {"MarketID", "BoardID", "SectorID", "numtrades", "volume", "value"},
                 {{"M1", "B1", "S1", "10", "500", "7000"}},
                 3};
    // One row for each kind: the file, the table it must select, the filter column holding the
    // types, the type expected to be chosen there, and the fields and row count the list must end
    // with.
    struct Seeded {
        int kind;
        const char* file;
        const char* table;
        int typeColumn;
        std::string type;
        std::vector<std::string> fields;
        int rows;
    } const cases[] = {
        {1,
         "markets.sll",
         "MarketStats",
         1,
         "All",
         {"GroupID", "tradednumsyms", "tradedtodaystrades", "tradedtodaysvol", "tradedtodaysvalue"},
         2},
        {2,
         "mbs.sll",
         "MarketBoardSector",
         3,
         "Total",
         {"MarketID", "BoardID", "SectorID", "numtrades", "volume", "value"},
         1},
    };
    for (const Seeded& c : cases) {
        SCOPED_TRACE(c.file);
        // The bytes come from the seed's own writer, so this test fails if the writer and the
        // reader drift apart.
        const std::vector<std::uint8_t> bytes = seed::SelectionListBytes(c.kind);
        ASSERT_FALSE(bytes.empty());
        const std::filesystem::path file = platform::PathMap::Root() / c.file;
        ASSERT_TRUE(platform::ReplaceFile(file, bytes));
        // Other tests of this process expect a data root without these.
        struct Gone {
            std::filesystem::path path;
            // Runs at the end of each pass and also when an ASSERT leaves the test early, so the
            // file never stays behind for the next case.
            ~Gone() { std::filesystem::remove(path); }
        } gone{file};
        const int before = m_docs->SelectionListTemplate()->DocumentCount();
        ASSERT_EQ(m_docs->OpenSelectionList(c.kind), 1);
        // The count must grow by one, or the document taken from the back of the list below could
        // be one left open by the previous case.
        ASSERT_EQ(m_docs->SelectionListTemplate()->DocumentCount(), before + 1);
        auto* doc = dynamic_cast<SelDoc*>(m_docs->SelectionListTemplate()->Documents().back());
        ASSERT_NE(doc, nullptr);
        // The path shows that the window came from the seeded file and is not a new, unnamed one.
        EXPECT_NE(doc->GetPathName().find(c.file), std::string::npos) << doc->GetPathName();
        auto* frame = dynamic_cast<SelChild*>(AppDocuments::FrameOf(doc));
        ASSERT_NE(frame, nullptr);
        pg::PumpPending();
        SelListView* filter = frame->FilterView();
        EXPECT_EQ(filter->Kind(), c.kind);
        // Both panes open wide enough to use.
        ASSERT_GE(frame->Splitter().ColumnInfo().size(), 2u);
        EXPECT_GE(frame->Splitter().ColumnInfo()[0].nCurSize, 100);
        EXPECT_GE(frame->Splitter().ColumnInfo()[1].nCurSize, 100);
        EXPECT_GE(filter->width(), 100);
        EXPECT_GE(frame->ListView()->width(), 100);
        EXPECT_EQ(filter->Grid().CellState(c.typeColumn, Record(*filter, c.typeColumn, c.type)), 1);
        ZorvView* list = frame->ListView();
        EXPECT_EQ(list->Core().Definition().table, c.table);
        std::vector<std::string> fields;
        for (const auto& column : list->Core().Definition().columns)
            fields.push_back(column->m_field);
        // An exact comparison: order, number and case of the fields all count.
        EXPECT_EQ(fields, c.fields);
        // Rows may arrive while the loop runs, so the test waits for the count. The check is
        // repeated after the wait so that a time-out reports the count that was reached.
        pg::PumpUntil([&] { return list->List().GetRowCount() == c.rows; }, 2000);
        EXPECT_EQ(list->List().GetRowCount(), c.rows);
        // Reading the file, building the panes and filling the list must not look like a change by
        // the user.
        EXPECT_FALSE(doc->IsModified());
    }
}

} // namespace
} // namespace olbem
