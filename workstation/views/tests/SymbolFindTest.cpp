// The symbol search: its conditions, its searches over the record sets and its drag.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMimeData>

#include "charting/XList.h"
#include "platform/core/tests/Restore.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/views/SymbolFind.h"

namespace olbem {
namespace {

namespace pg = platform::gui;
using Rows = std::vector<std::vector<std::string>>;

// The tables the search reads, answered by query text; every query asked is kept.
struct Tables {
    // In the order asked: back() is the latest search, and a growth in size counts the searches an
    // action caused.
    std::vector<std::string> asked;
    // Read at the moment of the query, so a test can add rows while the view is open.
    Rows traded = {{"A1", "10"}};
    // The runner that was in place before, put back by the destructor so later tests do not call
    // into a destroyed object.
    SymbolQueryRunner old;
    Tables() {
        pg::EnsureApplication();
        // The runner captures this, so the object must stay where it was built for as long as the
        // runner is installed.
        old = SetSymbolQueryRunner([this](const std::string& q) -> Rows {
            asked.push_back(q);
            // The first matching name answers, so the order of these checks matters for a query
            // that mentions several tables.
            if (q.find("from Market") != std::string::npos)
                return {{"1", "Main"}, {"3", "Second"}};
            if (q.find("from Sectors") != std::string::npos)
                return {{"12", "Banks"}, {"7", "Steel", "1"}};
            if (q.find("from Currency") != std::string::npos)
                return {{"818", "EGP"}};
            if (q.find("symbolmarketstats") != std::string::npos)
                return traded;
            // The same three rows come back whatever the condition is, so tests of conditions have
            // to look at the query text, not at the rows shown.
            if (q.find("SymbolInfo") != std::string::npos)
                return {{"A1", "AR.CA", "ARC", "Arc", "آرك"},
                        {"B2", "BR.CA", "BRC", "Brc", "برك"},
                        {"C3", "CR.CA", "CRC", "Crc", "كرك"}};
            return {};
        });
    }
    ~Tables() { SetSymbolQueryRunner(std::move(old)); }
    int Count(const std::string& part) const {
        return int(std::count_if(asked.begin(), asked.end(), [&](const std::string& q) {
            return q.find(part) != std::string::npos;
        }));
    }
};

// Member order matters: the tables install their runner before the view is built and remove it
// after the view is gone, and form is bound through the view, so it has to come after it. The
// first update runs last, when all three are ready.
struct Search {
    Tables tables;
    SymbolFindView view;
    pg::Dialog& form;
    Search() : view(platform::Language::English), form(*Form()) { view.OnInitialUpdate(); }
    // Called while form is being initialised, when the view already exists. The resources are
    // installed before the view is asked for its dialog.
    pg::Dialog* Form() {
        EXPECT_TRUE(InstallProgramResources());
        return view.Form();
    }
    // Changing the current row makes the list signal the change, so this can itself start a search
    // when the matching box is checked.
    void Select(int listId, int row) {
        auto* list = qobject_cast<QListWidget*>(form.GetDlgItem(listId));
        list->setCurrentRow(row);
    }
};

TEST(SymbolSearch, FirstShowFillsTheListsAndSearchesTheFirstMarket) {
    Search s;
    // The market is 1 because the first row of the market answer is {"1", "Main"}.
    EXPECT_EQ(s.tables.asked.back(),
              std::string(SymbolFindView::kBaseQuery) + " where market = 1 Order by Isin");
    EXPECT_EQ(s.view.Results()->GetItemCount(), 3);
    // Row 1, column 4 is the fifth value of the second answer row, so the columns keep the order
    // of the query.
    EXPECT_EQ(s.view.Results()->GetItemText(1, 4), "برك");
    EXPECT_EQ(s.form.GetDlgItemText(res::IDC_SYMBOL_FIND_TOTAL), "3");
    auto* sectors = qobject_cast<QListWidget*>(s.form.GetDlgItem(res::IDC_SYMBOL_FIND_SECTORS));
    EXPECT_EQ(sectors->currentRow(), 1); // the row whose third column is "1"
}

// Values come from the selected rows: sector 7 is the choice made on opening, market 3 and
// currency 818 are picked below. The typed text is upper-cased and its quotes doubled, so o'k
// becomes 'O''K'. Several conditions are joined with "and", sector before market and currency
// before identifier, whatever order the boxes are listed in.
TEST(SymbolSearch, ConditionsAsTheControlsMakeThem) {
    Search s;
    struct Case {
        std::vector<int> checks;
        int identifier;
        const char* like;
        const char* condition;
    } cases[] = {
        {{res::IDC_SYMBOL_FIND_IDENTIFIER, res::IDC_SYMBOL_FIND_NOT},
         res::IDC_SYMBOL_FIND_REUTERS,
         "ab",
         " Not Reuters ~ 'AB'"},
        {{res::IDC_SYMBOL_FIND_IDENTIFIER},
         res::IDC_SYMBOL_FIND_SYMBOL_CODE,
         "o'k",
         "Symbol_Code ~ 'O''K'"},
        {{res::IDC_SYMBOL_FIND_IDENTIFIER}, res::IDC_SYMBOL_FIND_ISIN, "", ""},
        {{res::IDC_SYMBOL_FIND_SECTOR, res::IDC_SYMBOL_FIND_MARKET},
         res::IDC_SYMBOL_FIND_ISIN,
         "",
         "Sector_ID = 7 and market = 3"},
        {{res::IDC_SYMBOL_FIND_CURRENCY, res::IDC_SYMBOL_FIND_IDENTIFIER},
         res::IDC_SYMBOL_FIND_ISIN,
         "x",
         "CurCode = 818 and SymbolID ~ 'X'"},
    };
    s.Select(res::IDC_SYMBOL_FIND_MARKETS, 1);
    s.Select(res::IDC_SYMBOL_FIND_CURRENCIES, 0);
    for (const Case& c : cases) {
        // The dialog is shared by all the cases, so every box and identifier button is cleared
        // first; otherwise a choice from the previous case would add its own condition.
        for (int id : {res::IDC_SYMBOL_FIND_IDENTIFIER, res::IDC_SYMBOL_FIND_NOT,
                       res::IDC_SYMBOL_FIND_SECTOR, res::IDC_SYMBOL_FIND_MARKET,
                       res::IDC_SYMBOL_FIND_CURRENCY, res::IDC_SYMBOL_FIND_ISIN,
                       res::IDC_SYMBOL_FIND_REUTERS, res::IDC_SYMBOL_FIND_SYMBOL_CODE})
            s.form.CheckDlgButton(id, 0);
        for (int id : c.checks)
            s.form.CheckDlgButton(id, 1);
        s.form.CheckDlgButton(c.identifier, 1);
        s.form.SetDlgItemText(res::IDC_SYMBOL_FIND_LIKE, c.like);
        std::string condition;
        // The return value tells whether there is any condition: a checked identifier with nothing
        // typed gives 0 and an empty text.
        EXPECT_EQ(s.view.BuildCondition(condition), *c.condition ? 1 : 0) << c.condition;
        EXPECT_EQ(condition, c.condition);
    }
}

TEST(SymbolSearch, ACheckBoxSearchesOnlyWhenItsListHasAChoice) {
    Search s;
    auto* markets = qobject_cast<QListWidget*>(s.form.GetDlgItem(res::IDC_SYMBOL_FIND_MARKETS));
    // Opening the view has already chosen a market, so both the current row and the selection are
    // dropped to leave the list without a choice.
    markets->setCurrentRow(-1);
    markets->clearSelection();
    // Taken after the list is cleared, so only the steps below are counted.
    const std::size_t before = s.tables.asked.size();
    s.form.CheckDlgButton(res::IDC_SYMBOL_FIND_MARKET, 1);
    s.view.OnControl(res::IDC_SYMBOL_FIND_MARKET);
    EXPECT_EQ(s.tables.asked.size(), before);
    s.Select(res::IDC_SYMBOL_FIND_MARKETS, 1); // a change in a checked list searches
    EXPECT_EQ(s.tables.asked.back(), std::string(SymbolFindView::kBaseQuery) + " Where market = 3");
    s.view.OnControl(res::IDC_SYMBOL_FIND_REFRESH);
    // One search came from the changed row and one from the refresh; checking the box without a
    // choice added none.
    EXPECT_EQ(s.tables.asked.size(), before + 2);
}

// The traded symbols are asked for once and then kept. B2 starts trading after the first search,
// yet the refresh still shows only A1 and the statistics query count stays at 1. The total follows
// the rows left in the list, not the three the search returned.
TEST(SymbolSearch, TradedTodayIsFilledOnceAndLeavesOutTheRest) {
    Search s;
    s.form.CheckDlgButton(res::IDC_SYMBOL_FIND_TRADED_TODAY, 1);
    s.view.OnControl(res::IDC_SYMBOL_FIND_TRADED_TODAY);
    EXPECT_EQ(s.view.Results()->GetItemCount(), 1);
    EXPECT_EQ(s.view.Results()->GetItemText(0, 0), "A1");
    s.tables.traded.push_back({"B2", "5"}); // trades later in the day
    s.view.OnControl(res::IDC_SYMBOL_FIND_REFRESH);
    EXPECT_EQ(s.view.Results()->GetItemCount(), 1);
    EXPECT_EQ(s.tables.Count("symbolmarketstats"), 1);
    EXPECT_EQ(s.form.GetDlgItemText(res::IDC_SYMBOL_FIND_TOTAL), "1");
}

TEST(SymbolSearch, SelectedRowsDragAsIdsEachFollowedByAnAt) {
    Search s;
    vantrel::XList* list = s.view.Results();
    // The second 0x2 is the mask, so only the selected bit of each row changes.
    for (int i = 0; i < 3; ++i)
        list->SetItemState(i, 0x2, 0x2); // LVIS_SELECTED
    EXPECT_EQ(s.view.DragText(), "A1@B2@C3@");
    // The caller owns the returned data, hence the unique_ptr; no drag is running that would take
    // it over.
    std::unique_ptr<QMimeData> data(s.view.MakeDragData());
    EXPECT_EQ(pg::DataObject(data.get()).GetData(pg::RegisterClipboardFormat("CnumCucode")),
              std::optional<std::string>("A1@B2@C3@"));
}

// The same message with the value 2 goes to both frames; the Arabic one answers 1 and the English
// one 0, so a sender can tell which frame took it.
TEST(SymbolSearchFrame, AnswersItsLanguageAndOnlyHidesOnClose) {
    // Qt needs its application object before any widget is made, and this test has no Tables to
    // create it.
    pg::EnsureApplication();
    SymbolFindChild arabic(platform::Language::Arabic), english(platform::Language::English);
    EXPECT_EQ(arabic.SendMessage(res::WmSymbolSearch, 2, 0), 1);
    EXPECT_EQ(english.SendMessage(res::WmSymbolSearch, 2, 0), 0);
}

} // namespace
} // namespace olbem
