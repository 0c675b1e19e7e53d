// The order form offscreen: its controls per server version and privileges, its checks and
// confirmation, the line it hands to its view, the server's reply, drops, colours and cascade.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>

#include <filesystem>
#include <memory>

#include "platform/gui/Messages.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/Window.h"
#include "recordsets/records/WRset.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/trading/BrokerViews.h"
#include "workstation/trading/OrderForm.h"

namespace olbem {
namespace {

namespace pg = platform::gui;

// Stands for the orders view: what the form hands over.
class FakeOrdersView : public pg::Window {
public:
    // One finished order as the view got it: the code from the message and a copy of the form's
    // line.
    struct Done {
        int code;
        std::string line;
    };
    // The form arrives as a pointer in l, so its line is copied while the message is being
    // handled. A test can then check it after the form has changed, hidden or gone.
    pg::LRESULT WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) override {
        if (msg == WmVeskOrderDone) {
            auto* form = reinterpret_cast<VeskOrder*>(l);
            done.push_back({int(w), form->OrderLine()});
            return 0;
        }
        return pg::Window::WindowProc(msg, w, l);
    }
    std::vector<Done> done;
};

// One message box the form asked for, recorded instead of shown; owned tells whether an owner
// window came with it.
struct Box {
    std::string text, caption;
    bool owned;
};

class OrderFormTest : public ::testing::Test {
protected:
    // Builds a small world for each test: the offscreen program, a view that records, five
    // registered tables and a message box that answers by itself. The fatal failure check ends the
    // setup at once when the program windows could not be made.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::SetUpProgramWindows(QEB_SHOTS_DIR));
        VeskOrder::ResetShared();
        view = std::make_unique<FakeOrdersView>();
        // Each row is a key and a string of code=value pairs, the codes being those of the
        // columns. "1=12;2=Main Custodian;" thus gives BKEEPERID 12 and BKEEPERNAME_ENG "Main
        // Custodian".
        Table(keepers, "BKeeper", {{1, "BKEEPERID", 1}, {2, "BKEEPERNAME_ENG", 0}},
              {{"12", "1=12;2=Main Custodian;"}, {"1", "1=1;2=Custodian One;"}});
        Table(symbols, "SymbolInfo", {{1, "Symbol_Code", 1}, {2, "SymbolID", 0}},
              {{"EGS1", "1=101;2=EGS1;"}, {"EGS2", "1=102;2=EGS2;"}});
        Table(via, "VeskOrderVia",
              {{1, "ID", 1}, {2, "Name_Eng", 0}, {3, "Name_Arab", 0}, {4, "DefValue", 0}},
              {{"1", "1=1;2=Internet;3=x;4=1;"}, {"7", "1=7;2=Phone;3=y;4=0;"}});
        // Only row 3 has BFlag 1, which makes Block the one rule that asks for a block limit; Day
        // carries DefValue 1 and is the one preselected.
        Table(rules, "VeskExecutionRule",
              {{1, "ID", 1},
               {2, "Name_Eng", 0},
               {3, "Name_Arab", 0},
               {4, "DefValue", 0},
               {5, "BFlag", 1}},
              {{"1", "1=1;2=Day;3=a;4=1;5=0;"}, {"3", "1=3;2=Block;3=b;4=0;5=1;"}});
        // The first two accounts belong to customer 1001, who is the form's customer. The third,
        // 1002001, is there to be left out of the purchase power.
        Table(power, "PPower", {{1, "CurCode", 0}, {2, "Value", 1}, {3, "AccountID", 0}},
              {{"1", "1=EGP;2=1,250,000.5;3=1001001;"},
               {"2", "1=USD;2=3000;3=1001002;"},
               {"3", "1=EGP;2=4000;3=1002001;"}});
        // Without this a confirmation would wait for a user. The function reads answer when it is
        // called, so a test may change the reply between two clicks.
        SetBrokerBoxFunction([this](BackgroundProvider* owner, const std::string& text,
                                    const std::string& caption, std::uint32_t) {
            boxes.push_back({text, caption, owner != nullptr});
            return answer;
        });
    }
    // The box function holds this fixture's address and the tables are its members, so both are
    // withdrawn before the fixture is destroyed.
    void TearDown() override {
        SetBrokerBoxFunction(nullptr);
        for (const char* name :
             {"BKeeper", "SymbolInfo", "VeskOrderVia", "VeskExecutionRule", "PPower"})
            kelmora::WRset::Unregister(name);
    }
    struct Col {
        int code;
        const char* name;
        int type;
    };
    // Columns come first, then the registration, then the rows. A failed registration ends only
    // this helper, not the SetUp that called it, though the test is still marked as failed.
    void Table(kelmora::WRset& set, const char* name, std::vector<Col> columns,
               std::vector<std::pair<const char*, const char*>> rows) {
        for (const Col& c : columns)
            set.AddColumn(c.code, c.name, c.type);
        ASSERT_TRUE(kelmora::WRset::Register(&set, name));
        for (const auto& [key, fields] : rows)
            set.Insert(key, fields);
    }
    // A form as the orders view makes it, created and shown.
    VeskOrder* Make(float version, std::function<void(VeskOrder&)> setUp = {}) {
        // The caller gets a plain pointer and deletes the form itself, except where the server's
        // "ok" makes the form delete itself.
        auto* form = new VeskOrder(nullptr);
        form->accountId = "1001001";
        form->customerId = "1001";
        form->ordersView = view.get();
        form->serverVersion = version;
        // Runs after the defaults, so it can replace them, and before Create, so the controls are
        // built from the values it set.
        if (setUp)
            setUp(*form);
        // A fatal assertion cannot stand in a function that returns a value, so a failed Create is
        // recorded and the test goes on.
        EXPECT_TRUE(form->Create());
        form->show();
        QCoreApplication::processEvents();
        return form;
    }
    // isHidden asks about the control itself, not its parents, so the answer also holds while the
    // form is hidden. A control that does not exist counts as not shown.
    static bool Shown(VeskOrder& f, int id) {
        return f.GetDlgItem(id) && !f.GetDlgItem(id)->isHidden();
    }
    static bool Enabled(VeskOrder& f, int id) {
        return f.GetDlgItem(id) && f.GetDlgItem(id)->isEnabled();
    }
    // Sends the command to the form as a button would, with the id in the low word and zero as the
    // notification. The helper itself does not look at whether the button is enabled.
    static void Click(VeskOrder& f, int id) {
        f.SendMessage(pg::WM_COMMAND, pg::WPARAM(id), 0);
        QCoreApplication::processEvents();
    }
    // The low word of the message carries the combo's id and the high word the selection change,
    // so the form reacts as to a user's choice. A symbol that is not in the list gives index -1,
    // which clears the selection.
    static void ChooseSymbol(VeskOrder& f, const char* symbol) {
        auto* combo = qobject_cast<QComboBox*>(f.GetDlgItem(res::IDC_VESK_ORDER_SYMBOL));
        combo->setCurrentIndex(combo->findText(symbol));
        f.SendMessage(pg::WM_COMMAND,
                      pg::WPARAM(res::IDC_VESK_ORDER_SYMBOL | (pg::CBN_SELCHANGE << 16)), 0);
    }
    // A sell of 100 EGS1 at 12.5.
    static void Fill(VeskOrder& f) {
        Click(f, res::IDC_VESK_ORDER_SELL);
        f.SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, "100");
        f.SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "12.5");
        ChooseSymbol(f, "EGS1");
    }

    // They are registered by address, so they must live as long as the registration. Each test
    // gets a new fixture and so starts with empty tables.
    kelmora::WRset keepers, symbols, via, rules, power;
    std::unique_ptr<FakeOrdersView> view;
    std::vector<Box> boxes;
    // Yes by default, so that questions and confirmations let an order through; a test of a
    // refusal sets IDNO.
    int answer = pg::IDYES;
};

// Each row holds a version, five inputs and seven expected results. Neighbouring versions bracket
// where a control comes in: for a new order stop loss is off at 2.29 and on at 2.30, Private is
// absent at 2.30 and shown at 2.345, and T1 is off at 2.345 and on at 2.38.
TEST_F(OrderFormTest, ControlsFollowTheServerVersionAndPrivileges) {
    struct Case {
        float version;
        bool modification, sameDayAllowed, trade, shortAllowed, manager;
        bool stopEnabled, privateShown, t1Shown, powerShown, tradeShown, shortEnabled, rules;
    } cases[] = {
        {2.28f, false, false, false, false, false, false, false, false, true, false, false, false},
        {2.29f, false, true, true, true, false, false, false, false, true, false, true, false},
        {2.30f, false, false, false, false, true, true, false, false, true, false, false, true},
        {2.345f, false, false, false, false, false, true, true, false, true, false, false, false},
        {2.38f, false, false, false, false, false, true, true, true, true, false, false, false},
        {1.9f, false, false, false, false, false, false, false, false, false, false, false, false},
        {2.40f, true, true, true, true, false, false, false, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        VeskOrder* f = Make(c.version, [&](VeskOrder& f) {
            f.sameDayAllowed = c.sameDayAllowed;
            f.tradeAllowed = c.trade;
            f.shortAllowed = c.shortAllowed;
            f.managerMode = c.manager;
            // An order id is what turns the form into a modification. The 2.40 row allows same
            // day, trade and short together, and still expects Short disabled and only the Trade
            // button shown.
            if (c.modification) {
                f.values.sameDay = false;
                f.values.orderId = "5551";
                f.values.side = 1;
                f.values.symbolId = "EGS1";
            }
        });
        const std::string at = std::to_string(c.version) + (c.modification ? " modify" : "");
        // Stop loss is kept for a modification of a limit order only when it was one.
        EXPECT_EQ(Enabled(*f, res::IDC_VESK_ORDER_STOP), c.stopEnabled) << at;
        EXPECT_EQ(Shown(*f, res::IDC_VESK_ORDER_PRIVATE), c.privateShown) << at;
        EXPECT_EQ(Shown(*f, res::IDC_VESK_ORDER_POWER), c.powerShown) << at;
        EXPECT_EQ(Shown(*f, res::IDC_VESK_ORDER_TRADE), c.tradeShown) << at;
        EXPECT_EQ(Enabled(*f, res::IDC_VESK_ORDER_SHORT), c.shortEnabled) << at;
        EXPECT_EQ(f->RulesShown(), c.rules) << at;
        EXPECT_EQ(f->T1Enabled(), c.t1Shown) << at;
        // Same Day only for a new sell, when allowed.
        EXPECT_FALSE(Shown(*f, res::IDC_VESK_ORDER_SAME_DAY)) << at;
        // A modification gets no Sell click; its Same Day control was checked above, where it
        // stays hidden even though the row allows it.
        if (!c.modification) {
            Click(*f, res::IDC_VESK_ORDER_SELL);
            EXPECT_EQ(Shown(*f, res::IDC_VESK_ORDER_SAME_DAY), c.sameDayAllowed) << at;
            EXPECT_EQ(Shown(*f, res::IDC_VESK_ORDER_T1), c.t1Shown) << at;
        }
        // Without the rule part the form ends where control 1188 begins.
        const QWidget* cut = f->GetDlgItem(res::IDC_VESK_ORDER_RULES_START);
        // Compares two truths, so it tests both directions: without rules the height is at most
        // the control's top plus 40, and with rules it must be more. Were the top at 300, a form
        // of 340 would pass only without rules.
        EXPECT_EQ(f->height() <= cut->geometry().top() + 40, !c.rules) << at;
        delete f;
    }
}

// Follows one new order through its whole life: confirmation, hand-over, a refusal that brings the
// form back, and the acceptance that destroys it.
TEST_F(OrderFormTest, OkConfirmsSendsTheLineAndAwaitsTheReply) {
    VeskOrder* f = Make(2.40f);
    Fill(*f);
    Click(*f, pg::IDOK);
    ASSERT_EQ(view->done.size(), 1u);
    EXPECT_EQ(view->done[0].code, 1);
    // The form's sequence number stands between the angle brackets, the price typed as 12.5 goes
    // out as 12.50, and a value that was not given is written as Null.
    EXPECT_EQ(view->done[0].line, "Or1:<" + std::to_string(f->Sequence()) +
                                      ">1001001;2;EGS1;100;2;12.50;Null;" +
                                      FormatOrderDate(f->values.dateLimit) + ";");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Please Confirm");
    // rfind from position 0 can match only at the start, so this is a test of the beginning; what
    // follows in the text is left open. The line ends are compared as they stand, including the
    // "\n\r" after the quantity.
    EXPECT_EQ(boxes[0].text.rfind("New Order 1001001\r\nSell\r\n100 EGS1\n\r", 0), 0u);
    EXPECT_TRUE(f->isHidden());
    // While it waits the form is hidden but alive, and its sequence number still finds it.
    EXPECT_EQ(FindOrderDialog(f->Sequence()), f);

    // A refusal shows the server's text and keeps the form for correction.
    f->OnBrokerReply("Not enough funds");
    EXPECT_FALSE(f->isHidden());
    EXPECT_EQ(boxes.back().text, "Not enough funds");
    // The count stays at one: a refusal is between the form and the user and sends nothing more to
    // the view.
    EXPECT_EQ(view->done.size(), 1u);

    // "ok" closes it and tells the view.
    QPointer<VeskOrder> guard(f);
    f->OnBrokerReply("ok");
    EXPECT_EQ(view->done.back().code, 0);
    // Qt does not run a deferred deletion in an ordinary pass over the events, so it is forced
    // here. The guard turns null once the form is destroyed, and the test must not delete the form
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// A modification is reported with code 2 instead of 1, and its line starts with OrM and the
// order's id where a new order names the account.
TEST_F(OrderFormTest, ModificationWantsOkColonAndShowsTheRest) {
    VeskOrder* f = Make(2.40f, [](VeskOrder& f) {
        f.values.orderId = "5551";
        f.values.side = 0;
        f.values.symbolId = "EGS1";
        f.values.quantity = 100;
        f.values.price = 12.5f;
    });
    EXPECT_TRUE(Shown(*f, res::IDC_VESK_ORDER_ORDER_ID));
    EXPECT_FALSE(Enabled(*f, res::IDC_VESK_ORDER_SYMBOL));
    Click(*f, pg::IDOK);
    ASSERT_EQ(view->done.size(), 1u);
    EXPECT_EQ(view->done[0].code, 2);
    EXPECT_EQ(
        view->done[0].line.rfind("OrM:<" + std::to_string(f->Sequence()) + ">5551;100;12.50;", 0),
        0u)
        << view->done[0].line;
    f->OnBrokerReply("ok"); // a new order's success is a modification's failure
    EXPECT_FALSE(f->isHidden());
    // The space in front is tolerated, and the text after "ok:" is shown to the user before the
    // view gets code 0.
    f->OnBrokerReply(" ok:Changed");
    EXPECT_EQ(boxes.back().text, "Changed");
    EXPECT_EQ(view->done.back().code, 0);
}

// Each case starts from an order that would pass and spoils one thing, so only the check under
// test can stop it.
TEST_F(OrderFormTest, ChecksStopTheOrderWithTheirMessage) {
    struct Case {
        const char* name;
        std::function<void(VeskOrder&)> change;
        int answer;
        const char* message; // empty: the order goes out
    } cases[] = {
        {"no side", [](VeskOrder& f) { f.CheckDlgButton(res::IDC_VESK_ORDER_SELL, 0); }, pg::IDYES,
         "Pick Order Type Please"},
        {"no quantity", [](VeskOrder& f) { f.SetDlgItemText(res::IDC_VESK_ORDER_QUANTITY, "0"); },
         pg::IDYES, "Quantity not valid"},
        {"negative price", [](VeskOrder& f) { f.SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "-1"); },
         pg::IDYES, "Limit Price should be a positive number"},
        {"zero price refused",
         [](VeskOrder& f) { f.SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "0"); }, pg::IDNO,
         "Limit Price is zero!! Continue?"},
        {"no symbol",
         [](VeskOrder& f) {
             // Fill has already chosen EGS1, so clearing the index has to undo that choice for the
             // check to find no symbol.
             qobject_cast<QComboBox*>(f.GetDlgItem(res::IDC_VESK_ORDER_SYMBOL))
                 ->setCurrentIndex(-1);
         },
         pg::IDYES, "Pick Stock Please"},
        {"confirmation refused", [](VeskOrder&) {}, pg::IDNO, "Please Confirm"},
    };
    for (const Case& c : cases) {
        view->done.clear();
        boxes.clear();
        VeskOrder* f = Make(2.40f);
        Fill(*f);
        c.change(*f);
        answer = c.answer;
        Click(*f, pg::IDOK);
        ASSERT_FALSE(boxes.empty()) << c.name;
        const Box& last = boxes.back();
        // The confirmation is known by its caption, the other messages by their text. Had a check
        // let the order pass, the last box would be the confirmation and the comparison would
        // fail.
        EXPECT_TRUE(last.text == c.message || last.caption == c.message)
            << c.name << ": " << last.text;
        EXPECT_TRUE(view->done.empty()) << c.name;
        EXPECT_FALSE(f->isHidden()) << c.name;
        delete f;
    }
}

// Yes is answered twice: first to the question about the zero price, then to the confirmation,
// which makes two boxes. In the line the price 12.50 of a normal order gives way to Null.
TEST_F(OrderFormTest, ZeroLimitPriceConfirmedGoesOutAsAMarketOrder) {
    VeskOrder* f = Make(2.40f);
    Fill(*f);
    f->SetDlgItemText(res::IDC_VESK_ORDER_PRICE, "0");
    Click(*f, pg::IDOK);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("\n\rMarket Price\r\n"), std::string::npos);
    ASSERT_EQ(view->done.size(), 1u);
    EXPECT_NE(view->done[0].line.find(";100;2;Null;"), std::string::npos);
    delete f;
}

TEST_F(OrderFormTest, ManagerRulesNeedABlockLimitForABlockRule) {
    VeskOrder* f = Make(2.40f, [](VeskOrder& f) { f.managerMode = 1; });
    ASSERT_TRUE(f->RulesShown());
    // The list holds the ids whose BFlag is 1, with a comma on both sides of each. Searching for
    // ",3," therefore cannot match a rule such as 13.
    EXPECT_EQ(VeskOrder::BlockRules(), ",3,");
    auto* rule = qobject_cast<QComboBox*>(f->GetDlgItem(res::IDC_VESK_ORDER_RULE));
    EXPECT_EQ(rule->currentText(), "Day"); // DefValue 1
    EXPECT_FALSE(Shown(*f, res::IDC_VESK_ORDER_BLOCK));
    Fill(*f);
    rule->setCurrentIndex(rule->findText("Block"));
    // The choice was made in code, so the notification is sent by hand; on it the form shows the
    // block limit.
    f->SendMessage(pg::WM_COMMAND, pg::WPARAM(res::IDC_VESK_ORDER_RULE | (pg::CBN_SELCHANGE << 16)),
                   0);
    EXPECT_TRUE(Shown(*f, res::IDC_VESK_ORDER_BLOCK));
    Click(*f, pg::IDOK);
    EXPECT_EQ(boxes.back().text, "Invalid Block Limit");
    f->SetDlgItemText(res::IDC_VESK_ORDER_BLOCK, "500");
    Click(*f, pg::IDOK);
    // One entry after two clicks on OK shows that the click without a block limit handed nothing
    // over.
    ASSERT_EQ(view->done.size(), 1u);
    // The line carries the rule by its id 3 followed by the limit 500, while the confirmation
    // below names the same rule as Block.
    EXPECT_NE(view->done[0].line.find(";3;500;Null;1;"), std::string::npos) << view->done[0].line;
    EXPECT_NE(
        boxes.back().text.find("Order Via:Internet\r\nExecution Rule:Block\r\nBlock Limit:500\r\n"),
        std::string::npos);
    delete f;
}

TEST_F(OrderFormTest, DroppedHoldingsOfItsAccountOnly) {
    VeskOrder* f = Make(2.40f);
    std::string other = "EGS2@1|1002001", own = "EGS2@12|1001001";
    // A first parameter of 1 only asks whether the drop would be taken. The account follows the
    // bar, and 1002001 is not the form's 1001001, so the answer is none.
    EXPECT_EQ(f->SendMessage(res::WmSymbolsDropped, 1, pg::LPARAM(&other)), pg::DROPEFFECT_NONE);
    EXPECT_EQ(f->SendMessage(res::WmSymbolsDropped, 1, pg::LPARAM(&own)), pg::DROPEFFECT_COPY);
    std::string dropped = "EGS2;12|1001001";
    // A first parameter of 0 makes the drop. Here a semicolon, not an at sign, separates the
    // symbol from the custodian; 12 is looked up in BKeeper and selects "Main Custodian".
    f->SendMessage(res::WmSymbolsDropped, 0, pg::LPARAM(&dropped));
    EXPECT_EQ(f->SymbolId(), "EGS2");
    auto* custodian = qobject_cast<QComboBox*>(f->GetDlgItem(res::IDC_VESK_ORDER_CUSTODIAN));
    EXPECT_EQ(custodian->currentText(), "Main Custodian");
    delete f;
}

TEST_F(OrderFormTest, PurchasePowerOfTheCustomerOrTheAccount) {
    VeskOrder* f = Make(2.40f);
    Click(*f, res::IDC_VESK_ORDER_POWER);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "Purchase Power");
    // Both accounts of customer 1001, none of 1002.
    const std::string lines = boxes.back().text;
    // The total length and the two searches together allow either order of the lines but no
    // further one: 18 and 14 characters make 32, and the third row would add another 14.
    EXPECT_EQ(lines.size(), std::string("1,250,000.50 EGP\r\n3,000.00 USD\r\n").size()) << lines;
    EXPECT_NE(lines.find("1,250,000.50 EGP\r\n"), std::string::npos);
    EXPECT_NE(lines.find("3,000.00 USD\r\n"), std::string::npos);
    // The mode is read at the click, not at creation. A manager sees the form's account only, so
    // the USD line of account 1001002 disappears.
    f->managerMode = 1;
    Click(*f, res::IDC_VESK_ORDER_POWER);
    EXPECT_EQ(boxes.back().text, "1,250,000.50 EGP\r\n");
    delete f;
}

// The state message carries 0 for a lost link and 1 for a working one; OK and the two indicators
// must follow it both ways on an open form.
TEST_F(OrderFormTest, LinkStateGatesOk) {
    VeskOrder* f = Make(2.40f);
    Fill(*f);
    f->SendMessage(WmVeskState, 0, 0);
    EXPECT_FALSE(Enabled(*f, pg::IDOK));
    EXPECT_TRUE(Shown(*f, res::IDC_VESK_ORDER_LINK_DOWN));
    f->SendMessage(WmVeskState, 1, 0);
    EXPECT_TRUE(Enabled(*f, pg::IDOK));
    EXPECT_TRUE(Shown(*f, res::IDC_VESK_ORDER_LINK_UP));
    delete f;
}

TEST_F(OrderFormTest, SideColoursShortPatternAndCaptionGradient) {
    VeskOrder* f = Make(2.40f, [](VeskOrder& f) { f.shortAllowed = true; });
    f->resize(f->width(), f->height());
    // Taken before a side is chosen, so that the comparison below can show that the colour comes
    // from the click.
    const QImage plain = f->grab().toImage();
    Click(*f, res::IDC_VESK_ORDER_BUY);
    QImage buy = f->grab().toImage();
    buy.save(QString(QEB_SHOTS_DIR) + "/order-form-buy.png");
    // A spot of bare client, left of the Purchase Power button's row.
    const QPoint spot =
        f->GetDlgItem(res::IDC_VESK_ORDER_QUANTITY)->geometry().bottomLeft() + QPoint(-20, 6);
    EXPECT_EQ(QColor(buy.pixel(spot)), QColor(151, 253, 182));
    EXPECT_NE(QColor(plain.pixel(spot)), QColor(151, 253, 182));
    // The caption runs from light grey at its left to the side's colour at its middle.
    EXPECT_NEAR(QColor(buy.pixel(4, 6)).red(), 200, 3);
    EXPECT_NEAR(QColor(buy.pixel(4, 6)).green(), 200, 3);
    // Row 6 lies inside the caption. The gradient is computed, so its colours are compared with a
    // small tolerance, whereas the plain client colour must match exactly.
    const QColor middle(buy.pixel(buy.width() / 2, 6));
    EXPECT_NEAR(middle.red(), 151, 4);
    EXPECT_NEAR(middle.green(), 253, 4);

    Click(*f, res::IDC_VESK_ORDER_SELL);
    QImage sell = f->grab().toImage();
    EXPECT_EQ(QColor(sell.pixel(spot)), QColor(139, 222, 254));

    Click(*f, res::IDC_VESK_ORDER_SHORT);
    QImage hatched = f->grab().toImage();
    hatched.save(QString(QEB_SHOTS_DIR) + "/order-form-short.png");
    int white = 0, coloured = 0;
    // Counts the colours in a square of two by two pixels: one white and three in the sell colour.
    // A pattern that repeats every two pixels gives this count wherever the square starts.
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const QColor c(hatched.pixel(spot + QPoint(dx, dy)));
            white += c == QColor(255, 255, 255);
            coloured += c == QColor(139, 222, 254);
        }
    EXPECT_EQ(white, 1);
    EXPECT_EQ(coloured, 3);
    // Short clears the custodian and fixes it.
    EXPECT_FALSE(Enabled(*f, res::IDC_VESK_ORDER_CUSTODIAN));
    delete f;
}

// All forms stay open until the end. The cascade has ten places with an equal step between them,
// so the form at index 10 falls on the place of index 0.
TEST_F(OrderFormTest, TheEleventhFormIsPlacedLikeTheFirst) {
    std::vector<std::unique_ptr<VeskOrder>> forms;
    for (int i = 0; i < 11; ++i)
        forms.emplace_back(Make(2.40f));
    EXPECT_EQ(forms[10]->pos(), forms[0]->pos());
    EXPECT_NE(forms[1]->pos(), forms[0]->pos());
    EXPECT_EQ(forms[2]->pos() - forms[1]->pos(), forms[1]->pos() - forms[0]->pos());
}

TEST_F(OrderFormTest, StandAloneFormOnlyHides) {
    // Made without the helper, which would give it an orders view. The order filled in is valid,
    // yet with no view to take it OK asks nothing, builds no line and just hides the form.
    auto* f = new VeskOrder(nullptr);
    ASSERT_TRUE(f->Create());
    f->show();
    Fill(*f);
    Click(*f, pg::IDOK);
    EXPECT_TRUE(f->isHidden());
    EXPECT_TRUE(boxes.empty());
    EXPECT_TRUE(f->OrderLine().empty());
    delete f;
}

// The orders view's bookkeeping of its forms.
TEST_F(OrderFormTest, OrdersViewKeepsFormsThatAwaitTheirReplyOrTraded) {
    // Uses the real view. Codes 1 and 2 keep the form at version 2.40 but not at 2.0, code 0 drops
    // it, and code 100 keeps it at both versions.
    VeskOrders orders;
    struct Case {
        float version;
        int code;
        bool kept;
    } cases[] = {{2.40f, 0, false}, {2.40f, 1, true},   {2.40f, 2, true}, {2.0f, 1, false},
                 {2.0f, 2, false},  {2.40f, 100, true}, {2.0f, 100, true}};
    for (const Case& c : cases) {
        VeskOrder* f = orders.NewForm();
        f->serverVersion = c.version;
        ASSERT_TRUE(f->Create());
        orders.OnOrderDialogDone(c.code, f);
        // After the call the form may be gone, so its pointer serves only as a key and is not
        // followed.
        EXPECT_EQ(orders.OpenForms().count(f) == 1, c.kept) << c.version << " " << c.code;
    }
}

} // namespace
} // namespace olbem
