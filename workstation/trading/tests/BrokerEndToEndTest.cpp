// The workstation against both loopback servers: the broker list through the market link,
// a logon whose second password is asked and answered, the broker tables filling, and the
// broker link dropped and back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPointer>

#include <fstream>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/TestSupport.h"
#include "recordsets/records/WRset.h"
#include "tools/broker/BrokerServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/app/BrokerWindows.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/tests/StartedAppLoopback.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/trading/BrokerConnections.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/SecurityDialogs.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/ViewFile.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

using test::Shown;

class BrokerEndToEnd : public StartedAppLoopback<> {};

TEST_F(BrokerEndToEnd, BrokerListLogonSecondPasswordTablesAndALostLink) {
    loopback::BrokerSettings s;
    s.port = 0;
    loopback::BrokerServer broker(s, loopback::BrokerData::BuiltIn());
    std::string error;
    ASSERT_TRUE(broker.Start(&error)) << error;
    InstallBrokerWindows(*m_app, broker.Port());
    // The market server's parameters named the broker host; an administrator asks for the list.
    EXPECT_EQ(m_app->BrokerText(), "127.0.0.1");
    m_app->SetParam("4=1");
    ASSERT_TRUE(m_app->ExecuteCommand(res::ID_FILE_VESK));
    VeskConnections* manager = Shown<VeskConnections>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->windowTitle().toStdString(), "Loopback Connections");
    auto connect = [&](const std::string& user, const std::string& password) {
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID, user);
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT, password);
        manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_CONNECTIONS_CONNECT), 0);
    };
    connect("^^", ".7351.846157");
    ASSERT_TRUE(Pump([&] { return manager->BrokerHosts().size() == 1; }));
    EXPECT_EQ(manager->BrokerHosts().at("Loopback Broker"), "127.0.0.1");

    connect("u2", "secret2");
    ASSERT_EQ(manager->Logons().size(), 1u);
    // Asked on every logon: the positions 12, 3, 7 of "abcdefghijkl".
    auto answerSecondPassword = [&] {
        VeskPw2v* asked = nullptr;
        ASSERT_TRUE(Pump([&] { return (asked = Shown<VeskPw2v>()) != nullptr; }));
        EXPECT_EQ(asked->GetDlgItemText(res::IDC_VESK_PW2V_POSITION1), "3");
        asked->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1, "c");
        asked->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 1, "g");
        asked->SetDlgItemText(res::IDC_VESK_PW2V_ANSWER1 + 2, "l");
        asked->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
        ASSERT_FALSE(asked->isVisible());
    };
    answerSecondPassword();
    VeskCon& logon = manager->Logons().front()->Logon();
    ASSERT_TRUE(Pump([&] { return logon.CustomerId() == "1002"; }));
    EXPECT_EQ(logon.BuildLogonText().find(" {LB}"), logon.BuildLogonText().size() - 5);
    // The tables reach the market session's dispatcher, which keeps them.
    ASSERT_TRUE(Pump([&] {
        auto* stocks = kelmora::WRset::GetEntity("Stocks");
        return stocks && stocks->GetCount() == 1;
    }));
    EXPECT_TRUE(m_app->IsBrokerLinkUp());

    broker.DropConnections();
    ASSERT_TRUE(Pump([&] { return !m_app->IsBrokerLinkUp(); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    answerSecondPassword();
    ASSERT_TRUE(Pump([&] { return m_app->IsBrokerLinkUp() != 0; }));
    EXPECT_EQ(broker.GetStats().sessions, 2);

    EXPECT_EQ(m_app->DisconnectBroker(), 1);
    EXPECT_TRUE(manager->Logons().empty());
    EXPECT_EQ(m_app->DisconnectBroker(), 0);
    m_app->GetServices().closeBrokerDialog();
    m_app->GetServices().closeBrokerDialog = nullptr;
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

template <class V> V* OpenView() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = dynamic_cast<V*>(w))
            return v;
    return nullptr;
}

// The broker views' layouts in the data folder, as the seed tool writes them.
class BrokerOrdersEndToEnd : public StartedAppLoopback<> {
protected:
    void Prepare(const std::filesystem::path& root) override {
        const std::pair<const char*, ViewDefinition (*)()> layouts[] = {
            {"VeskOrders.sav", seed::BrokerOrdersView},
            {"Stock Holding.sav", seed::BrokerHoldingsView},
            {"VeskAcc.sav", seed::BrokerAccountsView},
            {"VeskManOrders.sav", seed::BrokerManagerOrdersView}};
        auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
            std::ofstream(root / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        };
        for (const auto& [name, make] : layouts)
            write(name, SaveViewFile(make()));
        // The split documents as the seed tool writes them.
        const ViewDefinition below = seed::BrokerManagerOrdersView();
        const auto accounts = seed::SplitDocumentBytes("VeskAcc", seed::BrokerAccountsView(),
                                                       "VeskManOrders", &below);
        const auto holdings = seed::SplitDocumentBytes("VeskView", seed::BrokerHoldingsView());
        ASSERT_FALSE(accounts.empty());
        ASSERT_FALSE(holdings.empty());
        write("accmang.sel", accounts);
        write("Holdings.sel", holdings);
    }
    void TearDown() override {
        m_broker.reset(); // gone before the program, as a test's own broker would be
        SetBrokerBoxFunction(nullptr);
        SetAccountSearchRunner(nullptr);
        if (m_app && m_app->GetServices().closeBrokerDialog) {
            m_app->GetServices().closeBrokerDialog();
            m_app->GetServices().closeBrokerDialog = nullptr;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const char* name : {"VeskOrders.sav", "Stock Holding.sav", "VeskAcc.sav",
                                 "VeskManOrders.sav", "accmang.sel", "Holdings.sel"})
            std::filesystem::remove(platform::PathMap::Root() / name);
        StartedAppLoopback<>::TearDown();
    }
    VeskConnections* LogOn(loopback::BrokerServer& broker, const std::string& user,
                           const std::string& password) {
        InstallBrokerWindows(*m_app, broker.Port());
        EXPECT_TRUE(m_app->ExecuteCommand(res::ID_FILE_VESK));
        VeskConnections* manager = Shown<VeskConnections>();
        EXPECT_NE(manager, nullptr);
        if (!manager)
            return nullptr;
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_USER_ID, user);
        manager->SetDlgItemText(res::IDC_VESK_CONNECTIONS_PASSWORD_TEXT, password);
        manager->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_CONNECTIONS_CONNECT), 0);
        return manager;
    }
    // A broker on a free port with its built-in customers.
    void StartBroker() {
        loopback::BrokerSettings s;
        s.port = 0;
        m_broker = std::make_unique<loopback::BrokerServer>(s, loopback::BrokerData::BuiltIn());
        std::string error;
        ASSERT_TRUE(m_broker->Start(&error)) << error;
    }
    // A broker started and the user logged on to it through the broker window.
    void BrokerLoggedOn(const std::string& user, const std::string& password) {
        ASSERT_NO_FATAL_FAILURE(StartBroker());
        ASSERT_NE(LogOn(*m_broker, user, password), nullptr);
    }
    // The first open view of its kind, once it shows that many rows.
    template <class V> bool ViewShown(V*& view, int rows) {
        return Pump([&] {
            view = OpenView<V>();
            return view && view->Core().RecordCount() == rows;
        });
    }
    // Every broker box kept in `boxes` and answered Yes.
    void KeepBoxesAnsweringYes() {
        SetBrokerBoxFunction([this](BackgroundProvider*, const std::string& text,
                                    const std::string&, std::uint32_t) {
            boxes.push_back(text);
            return pg::IDYES;
        });
    }
    // The customer's orders and holdings views open, two rows each.
    bool OrdersAndHoldingsShown(VeskOrders*& orders, VeskView*& holdings) {
        return Pump([&] {
            orders = OpenView<VeskOrders>();
            holdings = OpenView<VeskView>();
            return orders && holdings && orders->Core().RecordCount() == 2 &&
                   holdings->Core().RecordCount() == 2;
        });
    }
    // The customer "u1" logged on through the broker window, every broker box answered Yes,
    // and the orders and holdings views shown.
    void CustomerLoggedOn(VeskOrders*& orders, VeskView*& holdings) {
        ASSERT_NO_FATAL_FAILURE(StartBroker());
        KeepBoxesAnsweringYes();
        ASSERT_NE(LogOn(*m_broker, "u1", "secret1"), nullptr);
        ASSERT_TRUE(OrdersAndHoldingsShown(orders, holdings));
    }
    int OrderRow(VeskOrders& view, const std::string& id) {
        for (int r = 0; r < view.Core().RecordCount(); ++r)
            if (std::string(platform::TrimBlanks(view.Cell(r, "OrderID"))) == id)
                return r;
        return -1;
    }
    std::vector<std::string> boxes;
    std::unique_ptr<loopback::BrokerServer> m_broker;
};

TEST_F(BrokerOrdersEndToEnd, CustomerOrdersThroughTheFormAndTheServersAnswers) {
    VeskOrders* orders = nullptr;
    VeskView* holdings = nullptr;
    ASSERT_NO_FATAL_FAILURE(CustomerLoggedOn(orders, holdings));
    loopback::BrokerServer& broker = *m_broker;
    EXPECT_EQ(orders->Core().Definition().filter, "CustomerID = '1001'");
    // The holdings came from "Holdings.sel": a split window.
    EXPECT_NE(dynamic_cast<SplitChildFrm*>(holdings->ParentFrame()), nullptr);

    // A holding dragged onto the orders view opens a form with its symbol and custodian.
    holdings->SelectRecord(0);
    const auto payloads = holdings->HoldingPayloads();
    std::unique_ptr<QMimeData> drag(pg::MakeDragData(payloads));
    ASSERT_TRUE(orders->DropSymbols(pg::DataObject(drag.get()), 0));
    ASSERT_EQ(orders->OpenForms().size(), 1u);
    VeskOrder* form = *orders->OpenForms().begin();
    EXPECT_EQ(form->SymbolId(), std::string(platform::TrimBlanks(holdings->Cell(0, "SymbolID"))));

    // Buy, confirmed: "Err:<n>ok" closes the form and the order's row comes.
    QPointer<VeskOrder> guard(form);
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_ORDER_BUY), 0);
    form->SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, "100");
    form->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "12.5");
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(Pump([&] { return OrderRow(*orders, "5551") >= 0; }));
    ASSERT_TRUE(Pump([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
    EXPECT_TRUE(orders->OpenForms().empty());

    // A refusal shows the server's text and keeps the form.
    orders->OnNewOrder();
    form = *orders->OpenForms().begin();
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_ORDER_SELL), 0);
    form->SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, "900000");
    form->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "12.5");
    auto* symbol = qobject_cast<QComboBox*>(form->GetDlgItem(res::IDC_VESK_ORDER_SYMBOL));
    symbol->setCurrentIndex(0);
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(Pump([&] { return !boxes.empty() && boxes.back() == "Quantity above the limit"; }));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(orders->OpenForms().count(form), 1u);

    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDCANCEL), 0);
    EXPECT_TRUE(orders->OpenForms().empty());

    // Modify, private and cancel on the new order.
    ASSERT_TRUE(Pump([&] { return OrderRow(*orders, "5551") >= 0; }));
    orders->SelectRecord(OrderRow(*orders, "5551"));
    orders->OnModifyOrder();
    form = *orders->OpenForms().begin();
    EXPECT_EQ(form->values.quantity, 100u);
    form->SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, "150");
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(Pump([&] { return !boxes.empty() && boxes.back() == "Order changed"; }));
    ASSERT_TRUE(Pump([&] {
        return std::string(platform::TrimBlanks(
                   orders->Cell(OrderRow(*orders, "5551"), "Quantity"))) == "150";
    }));
    orders->SelectRecord(OrderRow(*orders, "5551"));
    orders->SetPrivateFlag();
    ASSERT_TRUE(
        Pump([&] { return IsPrivateText(orders->Cell(OrderRow(*orders, "5551"), "Private")); }));
    orders->SelectRecord(OrderRow(*orders, "5551"));
    orders->OnCancelOrder();
    ASSERT_TRUE(Pump([&] {
        return std::string(platform::TrimBlanks(
                   orders->Cell(OrderRow(*orders, "5551"), "OrderStatus"))) == "3";
    }));

    // The link drops: an open form's OK is off until the link is back.
    orders->OnNewOrder();
    form = *orders->OpenForms().begin();
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_ORDER_BUY), 0);
    ASSERT_TRUE(form->GetDlgItem(pg::IDOK)->isEnabled());
    const int port = broker.Port();
    broker.Stop();
    // The state reaches the forms as posted messages.
    ASSERT_TRUE(Pump([&] {
        QCoreApplication::processEvents();
        return !form->GetDlgItem(pg::IDOK)->isEnabled();
    }));
    loopback::BrokerSettings again;
    again.port = port;
    loopback::BrokerServer back(again, loopback::BrokerData::BuiltIn());
    std::string error;
    ASSERT_TRUE(back.Start(&error)) << error;
    ASSERT_TRUE(Pump([&] {
        QCoreApplication::processEvents();
        return form->GetDlgItem(pg::IDOK)->isEnabled();
    }));
}

// Disconnect Broker ends the logon while its views stay open: they offer no order and close
// without reaching the logon that went.
TEST_F(BrokerOrdersEndToEnd, ViewsLeftOpenByTheDisconnectNoLongerReachTheLogon) {
    ASSERT_NO_FATAL_FAILURE(BrokerLoggedOn("u1", "secret1"));
    VeskOrders* orders = nullptr;
    VeskView* holdings = nullptr;
    ASSERT_TRUE(Pump([&] {
        orders = OpenView<VeskOrders>();
        holdings = OpenView<VeskView>();
        return orders && holdings && orders->Core().RecordCount() == 2;
    }));
    ASSERT_TRUE(orders->QueryState(res::ID_MAIN_VESKORDER).m_enabled);
    EXPECT_EQ(m_app->DisconnectBroker(), 1);
    EXPECT_EQ(orders->Logon(), nullptr);
    EXPECT_FALSE(orders->QueryState(res::ID_MAIN_VESKORDER).m_enabled);
    for (pg::Document* doc : {holdings->GetDocument(), orders->GetDocument()})
        AppDocuments::FrameOf(doc)->SubWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenView<VeskOrders>(), nullptr);
}

// Quantities with separators, a refusal in Arabic and an order whose reply the link lost, on
// the real forms and views.
TEST_F(BrokerOrdersEndToEnd, ThousandsRefusalsInArabicAndOrdersLeftWithoutAReply) {
    VeskOrders* orders = nullptr;
    VeskView* holdings = nullptr;
    ASSERT_NO_FATAL_FAILURE(CustomerLoggedOn(orders, holdings));
    loopback::BrokerServer& broker = *m_broker;
    auto shown = [](BrokerGridView& view, int row, const char* field) {
        std::string text;
        view.Core().ItemText(row, view.ColumnOf(field), text);
        return std::string(platform::TrimBlanks(text));
    };
    int held = -1;
    for (int r = 0; r < holdings->Core().RecordCount(); ++r)
        if (std::string(platform::TrimBlanks(holdings->Cell(r, "StockID"))) == "1")
            held = r;
    ASSERT_GE(held, 0);
    EXPECT_EQ(shown(*holdings, held, "TotalQty"), "1,500");

    auto fill = [&](VeskOrder* form, const char* quantity) {
        form->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_ORDER_BUY), 0);
        form->SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, quantity);
        form->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "12.5");
        qobject_cast<QComboBox*>(form->GetDlgItem(res::IDC_VESK_ORDER_SYMBOL))->setCurrentIndex(0);
        form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    };
    // 1,500 shares placed, shown as the broker writes them.
    orders->OnNewOrder();
    fill(*orders->OpenForms().begin(), "1500");
    ASSERT_TRUE(
        Pump([&] { return OrderRow(*orders, "5551") >= 0 && orders->OpenForms().empty(); }));
    EXPECT_EQ(shown(*orders, OrderRow(*orders, "5551"), "Quantity"), "1,500");

    // Only the price changes: the line keeps the 1500 shares.
    orders->SelectRecord(OrderRow(*orders, "5551"));
    orders->OnModifyOrder();
    VeskOrder* form = *orders->OpenForms().begin();
    EXPECT_EQ(form->values.quantity, 1500u);
    form->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "12.6");
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(Pump([&] { return !boxes.empty() && boxes.back() == "Order changed"; }));
    int modifications = 0;
    for (const auto& connection : broker.Received())
        for (const std::string& line : connection)
            if (line.rfind("OrM:", 0) == 0) {
                ++modifications;
                EXPECT_NE(line.find(">5551;1500;12.60;"), std::string::npos) << line;
            }
    EXPECT_EQ(modifications, 1);
    ASSERT_TRUE(Pump([&] {
        const int row = OrderRow(*orders, "5551");
        return std::string(platform::TrimBlanks(orders->Cell(row, "PriceLimit"))) == "12.60";
    }));
    EXPECT_EQ(shown(*orders, OrderRow(*orders, "5551"), "Quantity"), "1,500");

    // The broker's refusal reads as it was written.
    broker.RefuseOrders("السعر خارج الحدود");
    orders->SelectRecord(OrderRow(*orders, "5551"));
    orders->OnModifyOrder();
    form = *orders->OpenForms().begin();
    form->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "99.5");
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDOK), 0);
    ASSERT_TRUE(Pump([&] { return !boxes.empty() && boxes.back() == "السعر خارج الحدود"; }));
    EXPECT_TRUE(form->isVisible());
    form->SendMessage(pg::WM_COMMAND, pg::WPARAM(pg::IDCANCEL), 0);
    broker.RefuseOrders("");

    // The link fails between an order and its reply: the form keeps waiting, and when the link
    // is back the user is told which order has no answer.
    broker.LeaveOrdersUnanswered(true);
    orders->OnNewOrder();
    form = *orders->OpenForms().begin();
    QPointer<VeskOrder> waiting(form);
    fill(form, "200");
    ASSERT_TRUE(Pump([&] { return broker.GetStats().ordersUnanswered == 1; }));
    EXPECT_TRUE(form->AwaitsReply());
    const std::string summary = form->SentSummary();
    EXPECT_EQ(summary.rfind("New Order For (u1): Buy 200 ", 0), 0u) << summary;
    broker.LeaveOrdersUnanswered(false);
    boxes.clear();
    broker.DropConnections();
    ASSERT_TRUE(Pump([&] {
        QCoreApplication::processEvents();
        return !boxes.empty();
    }));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rfind("The link was lost before the broker answered these orders.", 0), 0u)
        << boxes[0];
    EXPECT_NE(boxes[0].find("\r\n" + summary), std::string::npos) << boxes[0];
    ASSERT_FALSE(waiting.isNull());
    EXPECT_TRUE(waiting->AwaitsReply());
    EXPECT_EQ(orders->OpenForms().count(form), 1u);
    EXPECT_EQ(orders->Core().RecordCount(), 3); // the unanswered order was never booked
}

// The orders' side and state show by name in the interface's language, while the view's rules
// still read their numbers from the rows.
TEST_F(BrokerOrdersEndToEnd, SideAndStateShowByNameInBothLanguages) {
    ASSERT_NO_FATAL_FAILURE(BrokerLoggedOn("u1", "secret1"));
    VeskOrders* orders = nullptr;
    ASSERT_TRUE(ViewShown(orders, 2));
    struct Case {
        const char* order;
        const char* side[2];
        const char* state[2];
        const char* type;
        COLORREF row;
    } cases[] = {
        {"501", {"Buy", "شراء"}, {"Open", "مفتوح"}, "1", COLORREF(151 | 253 << 8 | 182 << 16)},
        {"502", {"Sell", "بيع"}, {"Cancelled", "ملغى"}, "2", COLORREF(192 | 192 << 8 | 192 << 16)}};
    for (int arabic = 0; arabic < 2; ++arabic) {
        // As the document template tells its views (the frame here is a plain one).
        if (arabic) {
            m_app->SwitchLanguage();
            orders->SetLanguage(platform::Language::Arabic);
            QCoreApplication::processEvents();
        }
        const int typeColumn = orders->ColumnOf(arabic ? "Type_Arab" : "Type_Eng");
        const int stateColumn = orders->ColumnOf(arabic ? "State_Arab" : "State_Eng");
        ASSERT_GE(typeColumn, 0);
        ASSERT_GE(stateColumn, 0);
        orders->grab().save(QString(QEB_SHOTS_DIR) + (arabic ? "/broker-orders-names-ar.png"
                                                             : "/broker-orders-names-en.png"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.order) + (arabic ? " Arabic" : " English"));
            const int row = OrderRow(*orders, c.order);
            ASSERT_GE(row, 0);
            std::string side, state;
            orders->Core().ItemText(row, typeColumn, side);
            orders->Core().ItemText(row, stateColumn, state);
            EXPECT_EQ(platform::TrimBlanks(side), c.side[arabic]);
            EXPECT_EQ(platform::TrimBlanks(state), c.state[arabic]);
            EXPECT_EQ(orders->RowAt(row).orderType, c.type);
            orders->ForgetRowFacts();
            CellStyle style;
            orders->GetCellStyle(row, typeColumn, style);
            EXPECT_EQ(style.background, c.row);
        }
    }
}

TEST_F(BrokerOrdersEndToEnd, OfficerSearchesAndChoosesAnAccount) {
    ASSERT_NO_FATAL_FAILURE(BrokerLoggedOn("m1", "secret4"));
    loopback::BrokerServer& broker = *m_broker;
    VeskAcc* accounts = nullptr;
    ASSERT_TRUE(ViewShown(accounts, 2));
    // The manager orders share the accounts' split window; "Log on Account" on one of them
    // reaches the accounts view through the frame and opens that account's holdings and orders.
    ASSERT_TRUE(Pump([&] { return accounts->Core().RecordCount() >= 1; }));
    VeskManOrders* managerOrders = OpenView<VeskManOrders>();
    ASSERT_NE(managerOrders, nullptr);
    EXPECT_EQ(accounts->ParentFrame(), managerOrders->ParentFrame());
    ASSERT_TRUE(Pump([&] { return managerOrders->Core().RecordCount() == 2; }));
    int row = -1;
    for (int r = 0; r < managerOrders->Core().RecordCount(); ++r)
        if (std::string(platform::TrimBlanks(managerOrders->Cell(r, "OrderID"))) == "601")
            row = r;
    ASSERT_GE(row, 0);
    managerOrders->SelectRecord(row);
    managerOrders->LogOnAccount();
    VeskOrders* orders = nullptr;
    ASSERT_TRUE(ViewShown(orders, 2));
    EXPECT_EQ(orders->accountId, "1001001");
    EXPECT_EQ(orders->managerMode, 1);

    // A search from Find carries the officer as the account manager.
    std::vector<std::string> restrictions;
    SetAccountSearchRunner([&](float, const std::string& r, std::string& where) {
        restrictions.push_back(r);
        where = "AccountmanagerID = 55 And CustomerName_Eng like 'O''B%'";
        return true;
    });
    accounts->OnFind();
    EXPECT_EQ(restrictions, std::vector<std::string>{"55"});
    ASSERT_TRUE(Pump([&] { return broker.GetStats().searches == 1; }));
    EXPECT_EQ(broker.GetStats().searchesRefused, 0);
}

} // namespace
} // namespace olbem

namespace olbem {
namespace {

// The broker panes of a split window saved by the program come back as broker views, with
// their layouts, and a second save gives the same bytes.
TEST_F(BrokerOrdersEndToEnd, SplitWindowsWithBrokerPanesReopenAsSaved) {
    AppDocuments* docs = AppDocuments::Instance();
    ASSERT_NE(docs, nullptr);
    ASSERT_NE(docs->SplitTemplate(), nullptr);
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    };
    // The broker views of the window, nested frames included, in the order they stand.
    auto panes = [](pg::Document* doc) {
        std::vector<std::pair<std::string, std::string>> out;
        auto* frame = doc ? dynamic_cast<SplitChildFrm*>(AppDocuments::FrameOf(doc)) : nullptr;
        if (!frame)
            return out;
        for (auto* grid : frame->findChildren<BrokerGridView*>())
            out.emplace_back(grid->objectName().toStdString(), grid->Core().Definition().table);
        return out;
    };
    using Panes = std::vector<std::pair<std::string, std::string>>;
    const struct {
        const char* file;
        Panes expected;
    } cases[] = {
        {"accmang.sel",
         {{"VeskAcc", seed::BrokerAccountsView().table},
          {"VeskManOrders", seed::BrokerManagerOrdersView().table}}},
        {"Holdings.sel", {{"VeskView", seed::BrokerHoldingsView().table}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        pg::Document* seeded =
            docs->OpenDocumentPath(std::string("c:\\Qeb\\") + c.file, nullptr, true);
        ASSERT_NE(seeded, nullptr);
        EXPECT_EQ(panes(seeded), c.expected);
        auto* own = dynamic_cast<COlbemDoc*>(seeded);
        ASSERT_NE(own, nullptr);
        const std::filesystem::path first =
            platform::PathMap::Root() / (std::string("a-") + c.file);
        const std::filesystem::path second =
            platform::PathMap::Root() / (std::string("b-") + c.file);
        ASSERT_TRUE(own->OnSaveDocument(first.string()));
        AppDocuments::FrameOf(seeded)->SendMessage(pg::WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        pg::Document* again = docs->OpenDocumentPath(first.string(), nullptr, true);
        ASSERT_NE(again, nullptr);
        pg::PumpPending();
        EXPECT_EQ(panes(again), c.expected);
        ASSERT_TRUE(dynamic_cast<COlbemDoc*>(again)->OnSaveDocument(second.string()));
        const auto a = bytes(first), b = bytes(second);
        EXPECT_FALSE(a.empty());
        EXPECT_EQ(a, b);
        AppDocuments::FrameOf(again)->SendMessage(pg::WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        std::filesystem::remove(first);
        std::filesystem::remove(second);
    }
}

} // namespace
} // namespace olbem
