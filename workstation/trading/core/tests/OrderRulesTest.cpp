// Order lines, confirmation, replies, gates, privileges, search and filter texts.
#include <gtest/gtest.h>

#include <functional>

#include "workstation/trading/core/OrderRules.h"

namespace {

using namespace olbem;

// The base order that the cases below alter. Its price, 12.5, is exact in a float, so the two
// printed decimals hold no rounding. Side 0 is a buy and is sent as 1; side 1 is a sell and is
// sent as 2.
OrderEntry Buy() {
    OrderEntry e;
    e.accountId = "1001";
    e.side = 0;
    e.symbolId = "S";
    e.symbolName = "Sample Co";
    e.quantity = 100;
    e.price = 12.5f;
    e.dateMode = DateMode::Open;
    return e;
}

// Pins the text sent to the broker field by field. A new order holds account, side, symbol,
// quantity, language (2 for English, 1 for Arabic), price, custodian and date limit, with Null for
// what is not set. The digit after Or is 1 for a plain order, 2 for same day, 3 for t+1, 4 for a
// buy with the short flag and 5 for a sell with it.
TEST(OrderLineTest, BuildsEachKindOfLine) {
    struct Case {
        const char* name;
        std::function<void(OrderEntry&)> change;
        const char* line;
    };
    // Rules add four fields after the date: rule, block limit, stop price and channel. With none
    // chosen they read 1;Null;Null;1; and with all set 4;500;12.50;7;. A stop loss without rules
    // adds just the first three, so its line ends with the stop price and has no channel.
    const Case cases[] = {
        {"buy", [](OrderEntry&) {}, "Or1:1001;1;S;100;2;12.50;Null;Null;"},
        {"sell same day",
         [](OrderEntry& e) {
             e.side = 1;
             e.sameDayAllowed = e.sameDay = true;
         },
         "Or2:1001;2;S;100;2;12.50;Null;Null;"},
        {"same day not allowed",
         [](OrderEntry& e) {
             // The wish for same day counts only when it is also allowed, so the line stays Or1.
             e.side = 1;
             e.sameDay = true;
         },
         "Or1:1001;2;S;100;2;12.50;Null;Null;"},
        {"sell t+1",
         [](OrderEntry& e) {
             e.side = 1;
             e.t1Enabled = e.t1 = true;
         },
         "Or3:1001;2;S;100;2;12.50;Null;Null;"},
        {"short sell whatever same day says",
         [](OrderEntry& e) {
             // The short flag outranks same day: Or5, not Or2, though same day is both allowed and
             // chosen.
             e.side = 1;
             e.sameDayAllowed = e.sameDay = e.shortFlag = true;
         },
         "Or5:1001;2;S;100;2;12.50;Null;Null;"},
        {"buy to cover", [](OrderEntry& e) { e.shortFlag = true; },
         "Or4:1001;1;S;100;2;12.50;Null;Null;"},
        {"private with reply",
         [](OrderEntry& e) {
             // Two separate marks: the private flag adds the P, and the awaited reply adds the
             // sequence number in angle brackets ahead of the account.
             e.privateFlag = e.replyAwaited = true;
             e.sequence = 3;
         },
         "Or1P:<3>1001;1;S;100;2;12.50;Null;Null;"},
        {"custodian, date, arabic",
         [](OrderEntry& e) {
             // The date is sent day first with zeros filled in, so 7 March 2026 becomes
             // 07-03-2026.
             e.custodianId = 12;
             e.dateMode = DateMode::Other;
             e.dateLimit = {2026, 3, 7};
             e.language = platform::Language::Arabic;
         },
         "Or1:1001;1;S;100;1;12.50;12;07-03-2026;"},
        {"market sends no typed price", [](OrderEntry& e) { e.priceType = PriceType::Market; },
         "Or1:1001;1;S;100;2;Null;Null;Null;"},
        {"stop loss without rules", [](OrderEntry& e) { e.priceType = PriceType::StopLoss; },
         "Or1:1001;1;S;100;2;12.50;Null;Null;Null;Null;12.50;"},
        {"rules, none chosen", [](OrderEntry& e) { e.rulesShown = true; },
         "Or1:1001;1;S;100;2;12.50;Null;Null;1;Null;Null;1;"},
        {"rules with block and stop",
         [](OrderEntry& e) {
             e.rulesShown = true;
             e.ruleId = 4;
             e.blockLimit = 500;
             e.channelId = 7;
             e.priceType = PriceType::StopLoss;
         },
         "Or1:1001;1;S;100;2;12.50;Null;Null;4;500;12.50;7;"},
        {"modification holds no account, side, symbol or custodian",
         [](OrderEntry& e) {
             // The custodian is set here to show that a modification drops it. What is left is
             // order id, quantity, price, date limit and language, and the sequence mark still
             // goes in front.
             e.newOrder = false;
             e.orderId = "5551";
             e.custodianId = 12;
             e.replyAwaited = true;
             e.sequence = 4;
         },
         "OrM:<4>5551;100;12.50;Null;2;"},
    };
    for (const Case& c : cases) {
        // A fresh order for each case, so that no change leaks into the next one.
        OrderEntry e = Buy();
        c.change(e);
        EXPECT_EQ(BuildOrderLine(e), c.line) << c.name;
    }
}

// An argument of -1 leaves the last field out, while 7 is appended as 7;. The private line asks
// for the opposite of the row's present state: an empty text gives OrPr1, and " 1 ", read without
// its blanks, gives OrPr0. The digit after its order id is the language. The trade line parts its
// fields with a comma and a blank, unlike the others.
TEST(OrderLineTest, RowCommandsAndTrade) {
    OrderRow row;
    row.orderId = "5551";
    row.orderType = "2";
    EXPECT_EQ(CancelLine(row, -1), "OrX:5551;2;1;");
    EXPECT_EQ(CancelLine(row, 7), "OrX:5551;2;1;7;");
    EXPECT_EQ(PrivateLine(row, platform::Language::English, -1), "OrPr1:5551;2;");
    row.privateText = " 1 ";
    EXPECT_EQ(PrivateLine(row, platform::Language::Arabic, 7), "OrPr0:5551;1;7;");
    EXPECT_EQ(TradeLine("5551", 100, 12.5f), "Trade:5551, 100, 12.50");
}

// The expected texts mix \r\n with \n\r, and both must stay as they are: making the line ends
// uniform would fail here. The custodian line appears when one is set.
TEST(OrderConfirmationTest, ReadsByteForByte) {
    OrderEntry e = Buy();
    e.custodianId = 12;
    e.custodianName = "Keeper";
    EXPECT_EQ(ConfirmationText(e, {}),
              "New Order 1001\r\nBuy\r\n100 S\n\rSample Co\n\rLimit Price 12.50\r\n"
              "Custodian Keeper\r\nNo Limit Date\r\n");

    // Starting again from the base order drops the custodian and its line. A modification names
    // the order id before the account, and the channel, rule and block limit lines come with the
    // rules.
    e = Buy();
    e.newOrder = false;
    e.orderId = "5551";
    e.side = 1;
    e.shortFlag = true;
    e.priceType = PriceType::StopLoss;
    e.dateMode = DateMode::Other;
    e.dateLimit = {2026, 12, 24};
    e.rulesShown = true;
    e.channelName = "Phone";
    e.ruleName = "Block";
    e.blockLimit = 300;
    EXPECT_EQ(ConfirmationText(e, {}),
              "Modify 5551 1001\r\nShort Sell\r\n100 S\n\rSample Co\n\rStop Loss 12.50\r\n"
              "Limit Date 24-12-2026\r\nOrder Via:Phone\r\nExecution Rule:Block\r\n"
              "Block Limit:300\r\n");
}

// What the user confirms must agree with what is sent. A price of 0 goes out as Null even for a
// limit or stop loss order, so the text has to say market price for these as well.
TEST(OrderConfirmationTest, SaysMarketPriceWheneverTheLineCarriesNone) {
    for (PriceType type : {PriceType::Market, PriceType::Limit, PriceType::StopLoss}) {
        OrderEntry e = Buy();
        e.priceType = type;
        e.price = 0;
        EXPECT_NE(ConfirmationText(e, {}).find("\n\rMarket Price\r\n"), std::string::npos);
        // The 2 is the language field, so the Null right after it is the price.
        EXPECT_NE(BuildOrderLine(e).find(";2;Null;"), std::string::npos);
    }
    OrderEntry e = Buy();
    e.priceType = PriceType::Market;
    e.rulesShown = true;
    // With the rules shown, a block limit that was not set is still spelled out.
    EXPECT_NE(ConfirmationText(e, {}).find("No Block Limit\r\n"), std::string::npos);
}

// The two kinds of order read the same reply differently. A new order succeeds on ok alone, and a
// modification on a text starting with ok: after leading blanks. Success hands on what follows the
// mark, so " ok:Changed" gives Changed and ok gives nothing; a failure hands on the text to show.
TEST(OrderReplyTest, NewOrdersWantOkModificationsOkColon) {
    struct Case {
        bool newOrder;
        const char* text;
        bool success;
        const char* message;
    } cases[] = {
        {true, "ok", true, ""},
        {true, "ok:Changed", false, "ok:Changed"},
        {true, "Not enough funds", false, "Not enough funds"},
        {false, " ok:Changed", true, "Changed"},
        {false, "ok", false, "ok"},
        {false, "Order is closed", false, "Order is closed"},
    };
    for (const Case& c : cases) {
        const ReplyOutcome r = JudgeReply(c.newOrder, c.text);
        EXPECT_EQ(r.success, c.success) << c.text;
        EXPECT_EQ(r.message, c.message) << c.text;
    }
}

TEST(OrderGatesTest, SinglePrecisionVersionsWidened) {
    // The rows sit close around each switch: replies start between 2.29 and 2.30, the private flag
    // between 2.34 and 2.345, and t+1 between 2.379 and 2.38. Purchase power is hidden at 1.9 and
    // no longer at 2.0.
    struct Case {
        float version;
        bool replies, privateFlag, t1, powerHidden;
    } cases[] = {
        {2.29f, false, false, false, false}, // the float lies just below 2.29
        {2.30f, true, false, false, false},
        {2.345f, true, true, false, false}, // and just above 2.345
        {2.34f, true, false, false, false},
        {2.379f, true, true, false, false},
        {2.38f, true, true, true, false},
        {2.0f, false, false, false, false},
        {1.9f, false, false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepliesAwaited(c.version), c.replies) << c.version;
        EXPECT_EQ(PrivateOffered(c.version), c.privateFlag) << c.version;
        EXPECT_EQ(T1Offered(c.version), c.t1) << c.version;
        EXPECT_EQ(PurchasePowerHidden(c.version), c.powerHidden) << c.version;
    }
    EXPECT_FALSE(SearchCodesOffered(1.9f));
    EXPECT_TRUE(SearchCodesOffered(2.0f));
}

// The first three values count by position: custodian, same day, custodian changeable. SS and TR
// are found by name.
TEST(OrderPrivilegesTest, ReadsBarSeparatedParts) {
    OrderPrivileges p = ParsePrivileges("|12|1|0|SS=1|TR=1|");
    EXPECT_EQ(p.custodianId, 12);
    EXPECT_EQ(p.sameDayAllowed, 1);
    EXPECT_EQ(p.custodianChangeable, 0);
    EXPECT_TRUE(p.shortAllowed);
    EXPECT_TRUE(p.tradeAllowed);
    // Empty parts do not take up a position: 5, 1 and 1 are still read as the first three values.
    // TR=2 grants nothing, as the flag must be 1.
    p = ParsePrivileges("||5||1|1|TR=2|");
    EXPECT_EQ(p.custodianId, 5);
    EXPECT_EQ(p.sameDayAllowed, 1);
    EXPECT_EQ(p.custodianChangeable, 1);
    EXPECT_FALSE(p.shortAllowed);
    EXPECT_FALSE(p.tradeAllowed);
    // With no text at all the custodian stays changeable, so the default is 1 and not 0.
    p = ParsePrivileges("");
    EXPECT_EQ(p.custodianChangeable, 1);
}

// The row holds display texts, and this pins how they turn into typed values: the comma in 1,500
// is dropped, and order type 2 becomes side 1, the sell.
TEST(OrderRowTest, FillsTheModificationForm) {
    OrderRow row;
    row.orderId = "5551";
    row.orderType = "2";
    row.orderStatus = "1";
    row.quantity = "1,500";
    row.symbolId = "S";
    row.priceLimit = "12.5";
    row.custodianId = "12";
    row.dateLimit = "  2026-12-24 00:00:00";
    row.sameDay = "1";
    // The same day as the row's date limit, whose leading blanks and time of day must be ignored
    // for the mode to be Today.
    const OrderDate today{2026, 12, 24};
    OrderEntry e = EntryFromRow(row, today);
    EXPECT_EQ(e.quantity, 1500u);
    EXPECT_EQ(e.side, 1);
    EXPECT_EQ(e.priceType, PriceType::Limit);
    EXPECT_EQ(e.custodianId, 12);
    EXPECT_EQ(e.dateMode, DateMode::Today);
    EXPECT_TRUE(e.sameDay);
    EXPECT_FALSE(e.newOrder);
    row.dateLimit = "2027-01-05";
    e = EntryFromRow(row, today);
    EXPECT_EQ(e.dateMode, DateMode::Other);
    EXPECT_EQ(e.dateLimit, (OrderDate{2027, 1, 5}));
    // No date text means an open order. A limit price of 0 counts as none, so the stop loss of 9
    // decides the price type.
    row.dateLimit = "";
    row.priceLimit = "0";
    row.stopLossLimit = "9";
    e = EntryFromRow(row, today);
    EXPECT_EQ(e.dateMode, DateMode::Open);
    EXPECT_EQ(e.priceType, PriceType::StopLoss);
    row.dateLimit = "20"; // short: read safely
    // Two characters are neither empty nor today's date, so the mode falls to Other.
    EXPECT_EQ(EntryFromRow(row, today).dateMode, DateMode::Other);

    // Changing a row hangs on its status: 1 allows it, 2 does not.
    EXPECT_TRUE(IsChangeable(row));
    row.orderStatus = "2";
    EXPECT_FALSE(IsChangeable(row));
}

// Pins which fact wins when several hold. Status 4 and status 3 come first and hide the flags,
// then a completed order, and only then the sf and private flags. What is left is coloured by
// order type.
TEST(OrderRowColourTest, FollowsTheTables) {
    auto facts = [](const char* type, const char* status, const char* completed, const char* sf,
                    const char* priv) {
        // The argument order is type, status, completed, sf, private. Blank completed text counts
        // as not completed, 0 leaves a flag off, and a private value of 2 sets it where x does
        // not.
        return OrderRowFacts::Of(type, status, completed, sf, priv);
    };
    struct Case {
        OrderRowFacts f;
        // The sf flag recolours the orders table but not the manager's. The private flag greys
        // just the id cell of the one and the first cell of the other: in the sixth case orders is
        // {255, 100, 100} while ordersId is {128, 128, 128}.
        Rgb orders, ordersId, manager, managerFirst;
    } cases[] = {
        {facts("1", "4", "", "1", "1"),
         {255, 198, 226},
         {255, 198, 226},
         {255, 198, 226},
         {255, 198, 226}},
        {facts("2", "3", "x", "", "1"),
         {192, 192, 192},
         {192, 192, 192},
         {192, 192, 192},
         {192, 192, 192}},
        {facts("1", "1", "Done", "", "1"),
         {224, 254, 228},
         {224, 254, 228},
         {224, 254, 228},
         {224, 254, 228}},
        {facts("2", "2", "Done", "", ""),
         {215, 255, 254},
         {215, 255, 254},
         {215, 255, 254},
         {215, 255, 254}},
        {facts("1", "1", "", "1", ""),
         {100, 100, 255},
         {100, 100, 255},
         {151, 253, 182},
         {151, 253, 182}},
        {facts("2", "1", "", "1", "2"),
         {255, 100, 100},
         {128, 128, 128},
         {139, 222, 254},
         {128, 128, 128}},
        {facts("1", "1", " ", "0", "0"),
         {151, 253, 182},
         {151, 253, 182},
         {151, 253, 182},
         {151, 253, 182}},
        {facts("2", "1", "", "", "x"),
         {139, 222, 254},
         {139, 222, 254},
         {139, 222, 254},
         {139, 222, 254}},
    };
    // The facts have no name to print, so the index tells which case failed.
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(OrdersRowColour(c.f, false), c.orders) << i;
        EXPECT_EQ(OrdersRowColour(c.f, true), c.ordersId) << i;
        EXPECT_EQ(ManagerRowColour(c.f, false), c.manager) << i;
        EXPECT_EQ(ManagerRowColour(c.f, true), c.managerFirst) << i;
        ++i;
    }
}

// The search is text, column, match kind and manager restriction. Match kinds 1, 2 and 3 put the %
// after, around and before the text. The account column compares numbers without quotes, so "1 or
// 1=1" must be refused, while text columns double the quote: O'B becomes 'O''B%'. Empty text lists
// all accounts in column 0 but is refused in column 2.
TEST(AccountSearchTest, BuildsTheWhereTextOrRefuses) {
    struct Case {
        AccountSearch s;
        SearchError error;
        const char* where;
    } cases[] = {
        {{"", 0, 0, ""}, SearchError::None, "CustomerAccountID > 0"},
        {{"1001", 0, 0, "55"},
         SearchError::None,
         "AccountmanagerID = 55 And CustomerAccountID = 1001"},
        {{"O'B", 1, 1, "55"},
         SearchError::None,
         "AccountmanagerID = 55 And CustomerName_Eng like 'O''B%'"},
        {{"ab", 3, 2, ""}, SearchError::None, "Email like '%ab%'"},
        {{"77", 4, 3, ""}, SearchError::None, "PhoneNo like '%77'"},
        {{"1 or 1=1", 0, 0, ""}, SearchError::NotDigits, ""},
        {{"", 2, 1, ""}, SearchError::NoText, ""},
        {{"1", 0, 0, "5 or 1"}, SearchError::BadRestriction, ""},
    };
    for (const Case& c : cases) {
        // New for each case; a refusal must leave it empty, so no half-built condition can be
        // used.
        std::string where;
        EXPECT_EQ(BuildSearchWhere(c.s, where), c.error) << c.s.text;
        EXPECT_EQ(where, c.where) << c.s.text;
    }
}

// Toggling a column takes the value of the row and toggling it again removes it. The date is cut
// to its day, so 10:15:00 is not in the text.
TEST(ManagerFiltersTest, TogglesSetsAndJoins) {
    ManagerFilters f;
    const std::string date = "2026-12-24 10:15:00", account = "O'1";
    f.Toggle(ManagerFilters::kDate, &date);
    EXPECT_EQ(f.FilterText(), "OrderDate _ '2026-12-24'");
    f.Toggle(0, &account);
    // The account was added after the date yet stands first: conditions are joined in a fixed
    // order, not in the order of the clicks.
    EXPECT_EQ(f.FilterText(), "AccountID = 'O''1' And OrderDate _ '2026-12-24'");
    f.Toggle(ManagerFilters::kDate, &date);
    EXPECT_EQ(f.FilterText(), "AccountID = 'O''1'");
    f.Toggle(4, nullptr); // no row: nothing
    EXPECT_FALSE(f.Active(4));
    f.SetState(3);
    // The second state replaces the first, so the text holds 5 alone and the account filter stays.
    f.SetState(5);
    EXPECT_EQ(f.FilterText(), "AccountID = 'O''1' And OrderStatus = '5'");
    f.Clear();
    EXPECT_EQ(f.FilterText(), "");
}

TEST(PurchasePowerTest, GroupsAndMatchesCustomers) {
    EXPECT_EQ(PurchasePowerLine(1234567.891, "SAR"), "1,234,567.89 SAR");
    EXPECT_EQ(PurchasePowerLine(-1500, "USD"), "-1,500.00 USD");
    EXPECT_EQ(PurchasePowerLine(12, "SAR"), "12.00 SAR");
    // Accounts 1001 and 1999 both fit customer 1 and 2001 does not, which agrees with whole-number
    // division by 1000. A letter in either text means no match.
    EXPECT_TRUE(PowerRowOfCustomer("1001", "1"));
    EXPECT_TRUE(PowerRowOfCustomer("1999", "1"));
    EXPECT_FALSE(PowerRowOfCustomer("2001", "1"));
    EXPECT_FALSE(PowerRowOfCustomer("10x1", "1"));
    EXPECT_FALSE(PowerRowOfCustomer("1001", "C1"));
}

// A dragged holding is symbol, custodian and account, written S@12|1001. The account check needs
// the part after the bar, so S@12 fails for lack of one.
TEST(HoldingDragTest, TextsAndAccountCheck) {
    EXPECT_EQ(VeskStockText("S", "12", "1001"), "S@12|1001");
    EXPECT_EQ(SymbolListText({"S", "T", "U"}), "S@T@U@");
    EXPECT_TRUE(HoldingOfAccount("S@12|1001", "1001"));
    EXPECT_FALSE(HoldingOfAccount("S@12|1002", "1001"));
    EXPECT_FALSE(HoldingOfAccount("S@12", "1001"));
    std::string symbol;
    // Starts at a value that no case expects, so the checks show that the call wrote it.
    int custodian = -1;
    SplitDroppedHolding("S;12|1001", symbol, custodian);
    EXPECT_EQ(symbol, "S");
    EXPECT_EQ(custodian, 12);
    // The variables still hold S and 12 here; with no number after the semicolon the custodian
    // must be reset to 0, not left at 12.
    SplitDroppedHolding("T;", symbol, custodian);
    EXPECT_EQ(symbol, "T");
    EXPECT_EQ(custodian, 0);
}

} // namespace
