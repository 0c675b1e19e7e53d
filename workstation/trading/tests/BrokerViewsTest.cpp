// The broker views offscreen over their local tables: row colours, menus, drags and drops,
// the accounts view's link and search, the manager orders' filters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMimeData>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/EventLoop.h"
#include "platform/core/Text.h"
#include "platform/core/tests/Languages.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/records/WRset.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/TradingHost.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

using platform::Language;

namespace pg = platform::gui;

// A VeskCon needs a port to act through. This one swallows boxes, table lines and deletions, finds
// no ids and opens no document, so a logon can be fed server messages in a test and nothing
// happens outside it.
class QuietPort : public VeskPort {
public:
    void ShowBox(const std::string&, const std::string&, BoxIcon) override {}
    void DispatchTableLine(const std::string&) override {}
    void DeleteRows(const std::string&, const std::string&) override {}
    std::vector<std::string> SelectIds(const std::string&) override { return {}; }
    bool OpenViewDocument(VeskCon&, BrokerViewKind) override { return false; }
};

// Order rows: id, type, status, completed, short, private, account.
const char* const kOrderRows[][2] = {
    {"501", "1=501;2=1;3=1;4=;5=0;6=0;7=1001001;8=EGS1;9=100;10=12.5;11=12;"},
    {"502", "1=502;2=2;3=1;4=;5=1;6=1;7=1001001;8=EGS2;9=1,500;10=0;11=0;"},
    {"503", "1=503;2=1;3=3;4=;5=0;6=1;7=1001001;8=EGS1;9=10;10=11;11=0;"},
    {"504", "1=504;2=2;3=2;4=40;5=0;6=0;7=1001001;8=EGS2;9=40;10=13;11=0;"},
    {"505", "1=505;2=2;3=4;4=;5=0;6=0;7=1001001;8=EGS2;9=5;10=13;11=0;"},
};

// A broker table registered under its name: columns coded 1, 2, ... in order (type 0 text,
// 1 number), then its rows, each keyed by its first value.
void RegisterTable(kelmora::WRset& set, const char* name,
                   std::initializer_list<std::pair<const char*, int>> columns,
                   std::initializer_list<std::vector<std::string>> rows) {
    // Codes start at 1, not 0, because the row updates below number their fields from 1 in the
    // same column order.
    int code = 0;
    for (const auto& [column, type] : columns)
        set.AddColumn(++code, column, type);
    // A fatal assertion leaves only this helper, not the test that called it. That is why SetUp
    // wraps each call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_TRUE(kelmora::WRset::Register(&set, name));
    for (const std::vector<std::string>& row : rows) {
        // The row {"1", "Open", "مفتوح"} becomes the update "1=1;2=Open;3=مفتوح;" and is inserted
        // under the key "1". The first value must therefore be unique within the table.
        std::string update;
        for (std::size_t i = 0; i < row.size(); ++i)
            update += std::to_string(i + 1) + "=" + row[i] + ";";
        set.Insert(row.front(), update);
    }
}

// GoogleTest builds a new fixture object for each test, so every test starts from the same rows.
// The tables are members registered by address under global names, so they have to be unregistered
// before the object goes, which TearDown does.
class BrokerViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        // The views take the interface language of an application while one lives.
        GetTradingHost().interfaceLanguage = []() -> std::optional<Language> {
            COlbemApp* app = COlbemApp::Instance();
            return app ? std::optional(app->InterfaceLanguage()) : std::nullopt;
        };
        // The position in this list plus one is the code used in kOrderRows: 3 is OrderStatus, 5
        // is ShortFlag, 6 is Private, 9 is Quantity. Reordering the names would silently change
        // what every order row means.
        const char* orderColumns[] = {"OrderID",   "OrderType",  "OrderStatus", "Completed",
                                      "ShortFlag", "Private",    "AccountID",   "SymbolID",
                                      "Quantity",  "PriceLimit", "CustodianID"};
        // Both tables get the same columns and, below, the same five rows, so the orders view and
        // the manager's view can be compared on one order. The type expression makes OrderType,
        // OrderStatus, Quantity, PriceLimit and CustodianID numbers and the rest text.
        for (kelmora::WRset* set : {&orders, &manOrders})
            for (int i = 0; i < 11; ++i)
                set->AddColumn(i + 1, orderColumns[i], (i == 1 || i == 2 || i >= 8) ? 1 : 0);
        ASSERT_TRUE(kelmora::WRset::Register(&orders, "VeskOrders"));
        ASSERT_TRUE(kelmora::WRset::Register(&manOrders, "VeskManOrders"));
        for (const auto& row : kOrderRows) {
            orders.Insert(row[0], row[1]);
            manOrders.Insert(row[0], row[1]);
        }
        // TotalQty is a number column, yet "2,500" is given with its separator: the holdings test
        // expects the view to show it exactly so.
        ASSERT_NO_FATAL_FAILURE(RegisterTable(stocks, "Stocks",
                                              {{"StockID", 0},
                                               {"SymbolID", 0},
                                               {"CustodianID", 1},
                                               {"AccountID", 0},
                                               {"TotalQty", 1}},
                                              {{"1", "EGS1", "12", "1001001", "2,500"},
                                               {"2", "EGS2", "1", "1001001", "120"},
                                               {"3", "EGS3", "2", "1001001", "75"}}));
        ASSERT_NO_FATAL_FAILURE(RegisterTable(
            states, "VeskOrderStatus", {{"val", 1}, {"Text_Eng", 0}, {"Text_Arab", 0}},
            {{"1", "Open", "مفتوح"}, {"3", "Cancelled", "ملغى"}}));
        // The local reference table of the market's order states, under the broker's name.
        ASSERT_NO_FATAL_FAILURE(RegisterTable(marketStates, "OrderStatus",
                                              {{"Val", 1}, {"Eng_Name", 0}, {"Arb_Name", 0}},
                                              {{"0", "Pending", "معلق"}}));
        // Account "0" has no names and customer account 0. The search test double-clicks it, while
        // the other two rows serve as ordinary accounts under manager 55.
        ASSERT_NO_FATAL_FAILURE(RegisterTable(accounts, "VeskAccounts",
                                              {{"AccountID", 0},
                                               {"ManID", 1},
                                               {"CustomerName_Eng", 0},
                                               {"CustomerName_Arab", 0},
                                               {"CustomerAccountID", 1}},
                                              {{"1001001", "55", "Omar Bakr", "x", "1001"},
                                               {"0", "55", "", "", "0"},
                                               {"1002001", "55", "Nadia", "y", "1002"}}));
    }
    // All of this is process-wide state that would leak into the next test: the host's callbacks,
    // the resource language, the two dialog runners and the table names. The runners that tests
    // install capture their locals by reference, and those locals are gone by the time this runs.
    void TearDown() override {
        GetTradingHost() = {};
        SwitchResourceLanguage(platform::Language::English);
        SetAccountSearchRunner(nullptr);
        SetOrderViaRunner(nullptr);
        for (const char* name : {"VeskOrders", "VeskManOrders", "Stocks", "VeskOrderStatus",
                                 "OrderStatus", "VeskAccounts"})
            kelmora::WRset::Unregister(name);
    }
    // The view over its seed layout, opened and shown.
    template <class View> void Open(View& view, const ViewDefinition& def) {
        // The seed definition is written out as view file text and loaded back, so each view here
        // also goes through the file format instead of taking the definition directly.
        ASSERT_TRUE(view.LoadDefinition(SaveViewFile(def)));
        view.resize(900, 300);
        view.show();
        view.InitialUpdate();
        ASSERT_TRUE(view.OpenQuery());
        // Pending Qt events are handled before the test looks at the view, so that showing it and
        // opening its query have taken effect.
        QCoreApplication::processEvents();
    }
    // Builds a connection that has been told its privileges, its server version and its customer,
    // by feeding it the lines a server would send. The customer's prefix matters to the tests:
    // "1001" is plain, "-55" leads to a filter on manager 55, and "+1003" gives an officer id. The
    // caller owns the result; views are handed only the raw pointer.
    std::unique_ptr<VeskCon> Logon(const std::string& customer, const char* version) {
        auto logon = std::make_unique<VeskCon>(loop, port, VeskConfig{});
        logon->OnServerMessage(std::string("VeskPrivs:|12|1|0|SS=1|TR=1|Ver=") + version + "|");
        logon->OnServerMessage("CustomerID:" + customer);
        return logon;
    }
    // Returns the first row whose trimmed cell equals the value, or -1. Tests look rows up by id
    // each time because the position of a row in the view is not the order of insertion by any
    // promise here. The cast is unchecked, so the argument must be a BrokerGridView.
    static int RowOf(GridView& view, const std::string& field, const std::string& value) {
        auto& v = static_cast<BrokerGridView&>(view);
        for (int r = 0; r < view.Core().RecordCount(); ++r)
            if (std::string(platform::TrimBlanks(v.Cell(r, field))) == value)
                return r;
        return -1;
    }

    platform::ManualLoop loop;
    QuietPort port;
    kelmora::WRset orders, manOrders, stocks, states, marketStates, accounts;
};

// Red sits in the low byte: (255, 198, 226) gives 0xE2C6FF. Qt's QRgb holds red and blue the other
// way round, so the painted pixel further down is compared as a QColor and not against this value.
COLORREF Rgb3(int r, int g, int b) {
    return COLORREF(r | (g << 8) | (b << 16));
}

TEST_F(BrokerViewsTest, OrdersRowColoursFollowTheTableAndThePrivateOrderId) {
    VeskOrders view;
    Open(view, seed::BrokerOrdersView());
    const int orderId = view.ColumnOf("OrderID"), symbol = view.ColumnOf("SymbolID");
    ASSERT_GE(orderId, 0);
    // The Symbol cell stands for the colour of the whole row, and the OrderID cell shows whether
    // the private mark replaces it. Orders 502 and 503 are both private (6=1), but only 502 is
    // still open (3=1), so only its id cell differs from its row.
    struct Case {
        const char* order;
        COLORREF row, idCell;
    } cases[] = {
        {"501", Rgb3(151, 253, 182), Rgb3(151, 253, 182)},
        {"502", Rgb3(255, 100, 100), Rgb3(128, 128, 128)}, // short sell, private, open
        {"503", Rgb3(192, 192, 192), Rgb3(192, 192, 192)}, // final: no grey id
        {"504", Rgb3(215, 255, 254), Rgb3(215, 255, 254)},
        {"505", Rgb3(255, 198, 226), Rgb3(255, 198, 226)},
    };
    for (const Case& c : cases) {
        const int row = RowOf(view, "OrderID", c.order);
        ASSERT_GE(row, 0) << c.order;
        CellStyle style;
        view.GetCellStyle(row, symbol, style);
        EXPECT_EQ(style.background, c.row) << c.order;
        view.GetCellStyle(row, orderId, style);
        EXPECT_EQ(style.background, c.idCell) << c.order;
    }
    // Painted so: a probe inside the 505 row's Symbol cell.
    QImage shot = view.grab().toImage();
    shot.save(QString(QEB_SHOTS_DIR) + "/broker-orders-view.png");
    QRect cell;
    // The cell's rectangle is in the list viewport's coordinates while the grabbed image covers
    // the whole view, so the point is mapped before the pixel is read. It lies three pixels in
    // from the cell's corner to stay off its edge.
    ASSERT_TRUE(view.List().GetSubItemRect(RowOf(view, "OrderID", "505"), symbol, cell));
    const QPoint probe = view.List().viewport()->mapTo(&view, cell.topLeft() + QPoint(3, 3));
    EXPECT_EQ(QColor(shot.pixel(probe)), QColor(255, 198, 226));
    // A changed cell's highlight wins over the row colour.
    orders.Update("501", "9=200;");
    // The view shows the new quantity, and marks the cell as changed, only after the pending
    // events have run.
    QCoreApplication::processEvents();
    const int quantity = view.ColumnOf("Quantity");
    CellStyle style;
    // The row is looked up again instead of reusing an index from before the update.
    view.GetCellStyle(RowOf(view, "OrderID", "501"), quantity, style);
    ASSERT_TRUE(style.highlight);
    EXPECT_NE(style.background, Rgb3(151, 253, 182));

    // A paint's page: every cell keeps the base's text colour and alignment, the marked one its
    // highlight wherever it falls in the page, and the row colour follows the row it is on.
    view.ForgetRowFacts();
    const int marked = RowOf(view, "OrderID", "501");
    for (int row = 0; row < view.Core().RecordCount(); ++row)
        for (int column = 0; column < view.Core().ColumnCount(); ++column) {
            CellStyle mine, base;
            view.GetCellStyle(row, column, mine);
            // The qualified call bypasses the override and runs the base's version on the same
            // cell, so any difference between the two styles is what the orders view adds.
            view.GridView::GetCellStyle(row, column, base);
            EXPECT_EQ(mine.textColor, base.textColor) << row << "," << column;
            EXPECT_EQ(mine.format, base.format) << row << "," << column;
            // The mark must be on exactly one cell of the page. A highlight carried over from one
            // cell to the next would fail here on a neighbour.
            EXPECT_EQ(bool(mine.highlight), row == marked && column == quantity)
                << row << "," << column;
        }
    // A new state shows at the next paint.
    orders.Update("501", "3=4;");
    QCoreApplication::processEvents();
    view.ForgetRowFacts();
    // Code 3 is OrderStatus, so 501 went from state 1 to state 4 and now has the colour of 505.
    // The two orders differ in type (1 and 2), which shows that this state decides the colour, not
    // the side.
    view.GetCellStyle(RowOf(view, "OrderID", "501"), symbol, style);
    EXPECT_EQ(style.background, Rgb3(255, 198, 226));
}

TEST_F(BrokerViewsTest, OrdersMenuByVersionAndRowState) {
    VeskOrders view;
    Open(view, seed::BrokerOrdersView());
    EXPECT_EQ(view.BuildOrdersMenu(-1), pg::HMENU(0)); // no logon, no menu
    // Versions 2.345 and 2.34 bracket the point from which the private item is offered: the first
    // has it, the second does not. A null order stands for a click on no row, which still gives a
    // menu but with cancel and modify greyed.
    struct Case {
        const char* version;
        const char* order;
        bool privateOffered, cancelEnabled, privateChecked;
    } cases[] = {
        {"2.345", "502", true, true, true},
        {"2.34", "501", false, true, false},
        {"2.40", "504", true, false, false}, // status 2: neither cancelled nor modified
        {"2.40", nullptr, true, false, false},
    };
    for (const Case& c : cases) {
        auto logon = Logon("1001", c.version);
        view.SetLogon(logon.get());
        const int row = c.order ? RowOf(view, "OrderID", c.order) : -1;
        pg::CMenu menu;
        ASSERT_TRUE(menu.Attach(view.BuildOrdersMenu(row))) << c.version;
        const pg::HMENU h = menu.GetSafeHmenu();
        // As in Win32, GetMenuState answers 0xFFFFFFFF for a command that is not in the menu, and
        // a flag argument of 0 means lookup by command.
        const std::uint32_t privateState = pg::GetMenuState(h, res::ID_VESKORDERS_PRIVATE, 0);
        EXPECT_EQ(privateState != 0xFFFFFFFFu, c.privateOffered) << c.version;
        // A separator has the id 0, so a last item with another id proves that the menu does not
        // end in one.
        EXPECT_NE(pg::GetMenuItemID(h, pg::GetMenuItemCount(h) - 1), 0u) << "no separator last";
        EXPECT_EQ((pg::GetMenuState(h, res::ID_MAIN_CANCELVESKORDER, 0) & pg::MF_GRAYED) == 0,
                  c.cancelEnabled)
            << c.version;
        EXPECT_EQ((pg::GetMenuState(h, res::ID_MAIN_MODIFYVESKORDER, 0) & pg::MF_GRAYED) == 0,
                  c.cancelEnabled);
        // The check mark is read only when the item exists. The value for a missing item has all
        // bits set and would look checked.
        if (c.privateOffered) {
            EXPECT_EQ((privateState & pg::MF_CHECKED) != 0, c.privateChecked) << c.version;
        }
        // The connection is destroyed at the end of this pass, so the view has to let go of its
        // pointer first.
        view.SetLogon(nullptr);
    }
}

TEST_F(BrokerViewsTest, ModifyOpensTheFormFromTheRowAndCancelAsksTheManagersChannel) {
    VeskOrders view;
    Open(view, seed::BrokerOrdersView());
    auto logon = Logon("1001", "2.40");
    view.SetLogon(logon.get());
    // There is no Bind call in this test, so the account is set by hand before a form is opened
    // from the view.
    view.accountId = "1001001";
    view.SelectRecord(RowOf(view, "OrderID", "502"));
    view.OnModifyOrder();
    ASSERT_EQ(view.OpenForms().size(), 1u);
    VeskOrder* form = *view.OpenForms().begin();
    // The broker's "1,500", as the list shows it and as the form takes it.
    std::string shown;
    ASSERT_TRUE(
        view.Core().ItemText(RowOf(view, "OrderID", "502"), view.ColumnOf("Quantity"), shown));
    EXPECT_EQ(platform::TrimBlanks(shown), "1,500");
    // The form holds a plain number: the list's "1,500" has to lose its separator instead of being
    // cut off at the comma, which would give 1.
    EXPECT_EQ(form->values.quantity, 1500u);
    EXPECT_EQ(form->GetDlgItemText(res::IDC_VESK_ORDER_QUANTITY), "1500");
    EXPECT_EQ(form->values.orderId, "502");
    // Order 502 has type 2 in the table, which is side 1 in the form. Its price limit is 0, which
    // the form takes as a market order.
    EXPECT_EQ(form->values.side, 1);
    EXPECT_EQ(form->values.priceType, PriceType::Market);
    EXPECT_FALSE(form->IsNewOrder());
    // Double-click on an order that is no longer open does nothing.
    view.OnCellDoubleClick(RowOf(view, "OrderID", "504"), 0, {});
    // Order 504 is in state 2, so the count stays at the one form opened above.
    EXPECT_EQ(view.OpenForms().size(), 1u);
    int asked = 0;
    // The runner takes the place of the dialog that asks for the channel, so nothing blocks the
    // test. It counts its calls, which shows that in manager mode a cancel asks exactly once.
    SetOrderViaRunner([&] {
        ++asked;
        return -1; // cancelled: nothing goes out
    });
    view.managerMode = 1;
    view.OnCancelOrder();
    EXPECT_EQ(asked, 1);
}

TEST_F(BrokerViewsTest, HoldingsDragThreeSymbolsOneHolding) {
    VeskView holdings;
    Open(holdings, seed::BrokerHoldingsView());
    holdings.accountId = "1001001";
    for (int r = 0; r < 3; ++r)
        holdings.List().SetItemState(r, pg::LVIS_SELECTED, pg::LVIS_SELECTED);
    const auto payloads = holdings.HoldingPayloads();
    // The map is keyed by registered format. Using at() makes a missing format throw and fail the
    // test, where operator[] would quietly give an empty string.
    const std::string symbols = payloads.at(pg::RegisterClipboardFormat("CnumCucode"));
    const std::string holding = payloads.at(pg::RegisterClipboardFormat("_VeskStock"));
    EXPECT_EQ(std::count(symbols.begin(), symbols.end(), '@'), 3);
    const std::string first = std::string(platform::TrimBlanks(holdings.Cell(0, "SymbolID")));
    // The holding is symbol, "@", custodian, "|", account. For stock 1 that reads
    // "EGS1@12|1001001". Three rows are selected, yet only the first one travels as a holding.
    EXPECT_EQ(holding, first + "@" +
                           std::string(platform::TrimBlanks(holdings.Cell(0, "CustodianID"))) +
                           "|1001001");
    // The holdings' quantities are their TotalQty, as the broker wrote them.
    std::string held;
    ASSERT_TRUE(holdings.Core().ItemText(RowOf(holdings, "StockID", "1"),
                                         holdings.ColumnOf("TotalQty"), held));
    EXPECT_EQ(platform::TrimBlanks(held), "2,500");

    // The orders view takes its own account's holding and refuses another's.
    VeskOrders view;
    Open(view, seed::BrokerOrdersView());
    view.accountId = "1001001";
    std::unique_ptr<QMimeData> mine(pg::MakeDragData(payloads));
    EXPECT_EQ(view.SymbolDragOver(pg::DataObject(mine.get())), pg::DROPEFFECT_NONE); // no logon
    auto logon = Logon("1001", "2.40");
    view.SetLogon(logon.get());
    EXPECT_EQ(view.SymbolDragOver(pg::DataObject(mine.get())), pg::DROPEFFECT_COPY);
    // Only the holding is replaced and the symbols stay valid, so the refusal below can come only
    // from account 1002001 not being the view's 1001001.
    auto others = payloads;
    others[pg::RegisterClipboardFormat("_VeskStock")] = "EGS1@12|1002001";
    std::unique_ptr<QMimeData> theirs(pg::MakeDragData(others));
    EXPECT_EQ(view.SymbolDragOver(pg::DataObject(theirs.get())), pg::DROPEFFECT_NONE);
    EXPECT_FALSE(view.DropSymbols(pg::DataObject(theirs.get()), 0));
    ASSERT_TRUE(view.DropSymbols(pg::DataObject(mine.get()), 0));
    // One form in total: the refused drop left none behind, and the accepted one opened a single
    // form for the holding although three symbols were dragged.
    ASSERT_EQ(view.OpenForms().size(), 1u);
    EXPECT_EQ((*view.OpenForms().begin())->SymbolId(), first);
}

TEST_F(BrokerViewsTest, AccountsLinkSelectAndSearch) {
    VeskAcc view;
    Open(view, seed::BrokerAccountsView());
    auto logon = Logon("-55", "2.40");
    // Link message 1 hands the view its connection. Afterwards the view filters on the manager
    // taken from "-55" and the connection knows the view as its accounts view.
    view.SendMessage(WmViewLink, 1, pg::LPARAM(logon.get()));
    EXPECT_EQ(view.Core().Definition().filter, "ManID = 55");
    EXPECT_EQ(logon->View(BrokerViewKind::Accounts), &view);
    std::string chosen = "1002001";
    // Link message 2 carries the address of an account id. The local string is enough because
    // SendMessage returns only after the view has handled it. The choice reaches both the selected
    // row and the connection's current account.
    view.SendMessage(WmViewLink, 2, pg::LPARAM(&chosen));
    EXPECT_EQ(view.FirstSelectedRow(), RowOf(view, "AccountID", "1002001"));
    EXPECT_EQ(logon->AccountId(), "1002001");

    std::vector<std::string> restrictions;
    // This replaces the search dialog, records the restriction it was given and answers as if the
    // user had accepted a condition.
    SetAccountSearchRunner([&](float, const std::string& r, std::string& where) {
        restrictions.push_back(r);
        where = "CustomerAccountID > 0";
        return true;
    });
    // The double-click on account "0" searches without a restriction, while OnFind limits a
    // manager's search to his own number. Once the server has sent "SuperAcc:", OnFind is
    // unrestricted too.
    view.OnCellDoubleClick(RowOf(view, "AccountID", "0"), 0, {});
    view.OnFind();
    EXPECT_EQ(restrictions, (std::vector<std::string>{"", "55"}));
    logon->OnServerMessage("SuperAcc:");
    view.OnFind();
    EXPECT_EQ(restrictions.back(), "");
}

// An officer's views and forms in both interface languages: the titles' and captions' words,
// the customer name of that language, and the accounts view's two name columns each its own.
TEST_F(BrokerViewsTest, TitlesCaptionsAndNamesFollowTheInterfaceLanguage) {
    // The row has a different name in each language column, so a title built from the wrong column
    // is caught. It is inserted before any view opens.
    accounts.Insert("1003001", "1=1003001;2=55;3=Omar Bakr;4=عمر بكر;5=1003;");
    COlbemApp app;
    struct Case {
        Language language;
        const char* orders;
        const char* holdings;
        const char* newForm;
        const char* modifyForm;
        const char* noAnswer;
    } cases[] = {
        {Language::English, "Orders of (1003001) Omar Bakr", "Free Stocks of (1003001) Omar Bakr",
         "New Order For (1003001) Omar Bakr", "Modify Order (501) For (1003001) Omar Bakr",
         " (no answer)"},
        {Language::Arabic, "أوامر الحساب (1003001) عمر بكر",
         "الأسهم الحرة للحساب (1003001) عمر بكر", "أمر جديد للحساب (1003001) عمر بكر",
         "تعديل الأمر (501) للحساب (1003001) عمر بكر", " (لا رد)"},
    };
    for (const Case& c : cases) {
        // SwitchLanguage takes no target and only toggles, so it is called just when the language
        // differs. The loop then works whichever language the application starts in.
        if (app.InterfaceLanguage() != c.language)
            app.SwitchLanguage();
        auto logon = Logon("+1003", "2.40");
        ASSERT_FALSE(logon->OfficerId().empty());
        // This view hides the fixture's table of the same name inside the loop; the table itself
        // stays registered as "VeskOrders".
        VeskOrders orders;
        Open(orders, seed::BrokerOrdersView());
        orders.Bind(logon.get(), "1003", "", "1003001");
        // The caption is two texts joined by "|", and here both halves are the same title.
        EXPECT_EQ(orders.CaptionText(), std::string(c.orders) + "|" + c.orders);
        // A silent broker shows on the title until it answers again.
        orders.OnSilence(true);
        const std::string silent = std::string(c.orders) + c.noAnswer;
        EXPECT_EQ(orders.CaptionText(), silent + "|" + silent);
        orders.OnSilence(false);
        EXPECT_EQ(orders.CaptionText(), std::string(c.orders) + "|" + c.orders);
        VeskView holdings;
        Open(holdings, seed::BrokerHoldingsView());
        holdings.Bind(logon.get(), "1003", "", "1003001");
        EXPECT_EQ(holdings.CaptionText(), std::string(c.holdings) + "|" + c.holdings);
        // An empty order id makes the form one for a new order, and "501" makes it a modification.
        // The expected title is chosen below by whether the id has a first character.
        for (const char* orderId : {"", "501"}) {
            VeskOrder form(nullptr);
            form.accountId = "1003001";
            form.values.orderId = orderId;
            form.serverVersion = 2.40f;
            ASSERT_TRUE(form.Create());
            EXPECT_EQ(form.windowTitle().toStdString(), *orderId ? c.modifyForm : c.newForm);
        }

        VeskAcc accounts;
        Open(accounts, seed::BrokerAccountsView());
        const int row = RowOf(accounts, "AccountID", "1003001");
        const int eng = accounts.ColumnOf("CustomerName_Eng"),
                  arab = accounts.ColumnOf("CustomerName_Arab");
        ASSERT_GE(row, 0);
        // The positions and texts are the same in both passes: the English name stays in column 1
        // and the Arabic one in column 2, whatever the interface language.
        ASSERT_EQ(eng, 1);
        ASSERT_EQ(arab, 2);
        std::string text;
        ASSERT_TRUE(accounts.Core().ItemText(row, eng, text));
        EXPECT_EQ(text, "Omar Bakr") << c.language;
        ASSERT_TRUE(accounts.Core().ItemText(row, arab, text));
        EXPECT_EQ(text, "عمر بكر") << c.language;
        accounts.grab().save(QString(QEB_SHOTS_DIR) + (IsArabic(c.language)
                                                           ? "/broker-accounts-arabic.png"
                                                           : "/broker-accounts-english.png"));
    }
    // Name columns without the flag (as the column tools add them) stay apart across a switch.
    app.SwitchLanguage();
    VeskAcc accounts;
    Open(accounts, seed::BrokerAccountsView());
    for (auto& column : accounts.Core().Definition().columns)
        column->m_noTranslate = 0;
    // Going to Arabic, back and to Arabic again also catches a column that is renamed on one
    // switch and not restored on the next, after which both names would point to one column.
    for (const Language language : {Language::Arabic, Language::English, Language::Arabic}) {
        accounts.SetLanguage(language);
        EXPECT_EQ(accounts.ColumnOf("CustomerName_Eng"), 1) << language;
        EXPECT_EQ(accounts.ColumnOf("CustomerName_Arab"), 2) << language;
    }
}

TEST_F(BrokerViewsTest, ManagerOrdersFiltersAndTheirMenu) {
    VeskManOrders view;
    Open(view, seed::BrokerManagerOrdersView());
    view.SelectRecord(RowOf(view, "OrderID", "502"));
    // The command takes the account from the selected row, so 502 must be selected first.
    view.ExecuteCommand(res::ID_FILTER_BYACCOUNT);
    EXPECT_EQ(view.Core().Definition().filter, "AccountID = '1001001'");
    // State commands are numbered from a base: the base plus 3 filters on state 3. The second
    // command replaces the first state instead of adding to it, and the account part stays, joined
    // by " And ".
    view.ExecuteCommand(kCmdOrderStateFirst + 3);
    view.ExecuteCommand(kCmdOrderStateFirst + 1); // always sets
    EXPECT_EQ(view.Core().Definition().filter, "AccountID = '1001001' And OrderStatus = '1'");
    pg::CMenu menu;
    ASSERT_TRUE(menu.Attach(view.BuildManagerMenu()));
    // The filters submenu is recognised by its first command, so the test does not depend on where
    // it stands in the menu. GetSubMenu gives null for plain items, which are skipped.
    pg::HMENU filters = 0;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i)
        if (pg::HMENU sub = menu.GetSubMenu(i);
            sub && pg::GetMenuItemID(sub, 0) == res::ID_FILTER_NONE)
            filters = sub;
    ASSERT_NE(filters, pg::HMENU(0));
    EXPECT_TRUE(pg::GetMenuState(filters, 2, pg::MF_BYPOSITION) & pg::MF_CHECKED);  // account
    EXPECT_FALSE(pg::GetMenuState(filters, 3, pg::MF_BYPOSITION) & pg::MF_CHECKED); // date
    EXPECT_TRUE(pg::GetMenuState(filters, 4, pg::MF_BYPOSITION) & pg::MF_CHECKED);  // state
    const pg::HMENU states = pg::GetSubMenu(filters, 4);
    ASSERT_NE(states, pg::HMENU(0));
    // The broker's states, by name in the interface language; the market's own stay out.
    auto labels = [&] {
        pg::CMenu again;
        std::vector<std::string> out;
        if (!again.Attach(view.BuildManagerMenu()))
            return out;
        for (int i = 0; i < again.GetMenuItemCount(); ++i) {
            pg::HMENU sub = again.GetSubMenu(i);
            if (!sub || pg::GetMenuItemID(sub, 0) != res::ID_FILTER_NONE)
                continue;
            const pg::HMENU list = pg::GetSubMenu(sub, 4);
            pg::Menu* m = pg::MenuFromHandle(list);
            for (int k = 1; m && k < pg::GetMenuItemCount(list); ++k)
                out.push_back(std::to_string(pg::GetMenuItemID(list, k) - kCmdOrderStateFirst) +
                              " " + m->GetMenuString(std::uint32_t(k), pg::MF_BYPOSITION));
        }
        return out;
    };
    // The entries are in order of name, not number: Cancelled (3) comes before Open (1). In Arabic
    // the names sort the other way, so 1 comes first.
    EXPECT_EQ(labels(), (std::vector<std::string>{"3 Cancelled", "1 Open"}));
    {
        // The application lives only in this block. Before it the menu was built with none alive,
        // and after it the views are again without one.
        COlbemApp app;
        app.SwitchLanguage();
        ASSERT_TRUE(platform::IsArabic(app.InterfaceLanguage()));
        EXPECT_EQ(labels(), (std::vector<std::string>{"1 مفتوح", "3 ملغى"}));
    }
    // One command clears both the account and the state parts.
    view.ExecuteCommand(res::ID_FILTER_NONE);
    EXPECT_EQ(view.Core().Definition().filter, "");
    // The first list column of an open private order is grey.
    CellStyle style;
    view.GetCellStyle(RowOf(view, "OrderID", "502"), 1, style);
    EXPECT_EQ(style.background, Rgb3(128, 128, 128));
    // The next column shows the row's own colour, so the grey is limited to one cell. The same
    // order is (255, 100, 100) in the orders view: the manager's view colours its rows
    // differently.
    view.GetCellStyle(RowOf(view, "OrderID", "502"), 2, style);
    EXPECT_EQ(style.background, Rgb3(139, 222, 254));
}

} // namespace
} // namespace olbem
