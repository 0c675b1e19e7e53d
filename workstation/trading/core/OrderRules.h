#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Language.h"

// The rules of order entry, the orders views and the account search, without windows: the
// order lines, the confirmation text, the server's replies, the version gates, the privilege
// string, the where and filter texts and the row colours. Texts are as the forms hold them.
namespace olbem {

// The server version arrives in single precision; the gates compare it widened.
bool RepliesAwaited(float serverVersion);      // at least 2.29
bool PrivateOffered(float serverVersion);      // above 2.345
bool T1Offered(float serverVersion);           // above 2.379
bool PurchasePowerHidden(float serverVersion); // below 2.0

struct OrderPrivileges {
    int custodianId = 0;
    int sameDayAllowed = 0;
    int custodianChangeable = 1;
    bool shortAllowed = false;
    bool tradeAllowed = false;
};
// "|custodian|same day|changeable|SS=n|TR=n|"; a run of bars counts once.
OrderPrivileges ParsePrivileges(const std::string& text);

enum class PriceType { Market = 0, Limit = 1, StopLoss = 2 };
enum class DateMode { Today = 0, Other = 1, Open = 2 };

struct OrderDate {
    int year = 0, month = 0, day = 0;
    bool operator==(const OrderDate&) const = default;
};

struct OrderEntry {
    bool newOrder = true;
    bool replyAwaited = false;
    int sequence = 0;
    bool privateFlag = false;
    bool shortFlag = false;
    bool sameDayAllowed = false, sameDay = false;
    bool t1Enabled = false, t1 = false;
    std::string accountId, orderId, symbolId, symbolName;
    int side = -1; // 0 Buy, 1 Sell
    std::uint32_t quantity = 0;
    platform::Language language = platform::Language::English;
    float price = 0;
    PriceType priceType = PriceType::Limit;
    int custodianId = -1; // -1: none selected
    std::string custodianName;
    DateMode dateMode = DateMode::Today;
    OrderDate dateLimit;
    bool rulesShown = false;
    int ruleId = -1, channelId = -1; // -1: none selected
    std::string ruleName, channelName;
    std::int32_t blockLimit = 0;
};

// Whether the line carries a price (not Market, and not zero).
bool CarriesPrice(const OrderEntry& e);
std::string BuildOrderLine(const OrderEntry& e);

// The texts of the side and of the confirmation; English defaults, the forms pass the
// interface language's.
struct OrderTexts {
    std::string buy = "Buy", sell = "Sell", buyToCover = "Buy to Cover", shortSell = "Short Sell";
    std::string newOrder = "New Order", modify = "Modify";
    std::string limitPrice = "Limit Price", marketPrice = "Market Price", stopLoss = "Stop Loss";
    std::string custodian = "Custodian", limitDate = "Limit Date", noLimitDate = "No Limit Date";
    std::string orderVia = "Order Via", executionRule = "Execution Rule",
                blockLimit = "Block Limit", noBlockLimit = "No Block Limit";
};
// The OK button's text and the confirmation's second line; empty while no side is chosen.
std::string SideText(const OrderEntry& e, const OrderTexts& t);
std::string ConfirmationText(const OrderEntry& e, const OrderTexts& t);
std::string FormatOrderDate(const OrderDate& d); // "%d-%m-%Y"

struct ReplyOutcome {
    bool success = false;
    std::string message; // shown when not empty (information on success, stop on failure)
};
ReplyOutcome JudgeReply(bool newOrder, const std::string& text);

// An order row of the orders view, as the modification form takes it.
struct OrderRow {
    std::string orderId, orderType, orderStatus, quantity, symbolId, priceLimit, custodianId,
        stopLossLimit, dateLimit, sameDay, t1Flag, shortFlag, privateText, completed, accountId;
};
bool IsPrivateText(const std::string& text); // trimmed, a number above 0
bool IsChangeable(const OrderRow& row);      // OrderStatus 1
// The modification's form values from the row; `today` decides Today against Other.
OrderEntry EntryFromRow(const OrderRow& row, const OrderDate& today);

std::string CancelLine(const OrderRow& row, int channelId); // channel -1: none
std::string PrivateLine(const OrderRow& row, platform::Language language, int channelId);
std::string TradeLine(const std::string& orderId, std::uint32_t quantity, float price);

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};
// The facts a row's colour depends on, read once per row.
struct OrderRowFacts {
    bool buy = false;
    int status = 0;
    bool completed = false;
    bool shortFlag = false;
    bool isPrivate = false;
    static OrderRowFacts Of(const std::string& orderType, const std::string& status,
                            const std::string& completed, const std::string& shortFlag,
                            const std::string& privateText);
};
// The orders view's back colour; `orderIdCell` for the OrderID column.
Rgb OrdersRowColour(const OrderRowFacts& f, bool orderIdCell);
// The manager orders view's (no short colour); `firstColumn` is list column 1.
Rgb ManagerRowColour(const OrderRowFacts& f, bool firstColumn);

// The account search: a where text or the reason it is refused.
enum class SearchError { None, NoText, NotDigits, BadRestriction };
struct AccountSearch {
    std::string text;
    int searchBy = 0;  // 0 Account ID .. 6 Unique Code
    int matchType = 0; // 0 Exact, 1 Start By, 2 Contains, 3 End By
    std::string managerRestriction;
};
SearchError BuildSearchWhere(const AccountSearch& s, std::string& where);
// CMA Code and Unique Code are offered from 2.0 on.
bool SearchCodesOffered(float serverVersion);

// The manager orders view's quick filters.
class ManagerFilters {
public:
    static constexpr int kCount = 10;
    static constexpr int kDate = 1, kState = 2;
    ManagerFilters();
    const std::string& Field(int i) const { return m_fields[i]; }
    const std::string& Value(int i) const { return m_values[i]; }
    bool Active(int i) const { return !m_values[i].empty(); }
    // On: clears it; off: takes the row's cell (null: no row, nothing changes).
    void Toggle(int i, const std::string* rowCell);
    void SetState(int state);
    void Clear();
    std::string FilterText() const;

private:
    std::array<std::string, kCount> m_fields, m_values;
};

// A number as the broker writes it: ',' only groups thousands ("1,250,000.5").
double ReadBrokerNumber(std::string_view text);
// "%.2f" with thousands grouped, a blank and the currency.
std::string PurchasePowerLine(double value, const std::string& currency);
// A PPower row of the customer: the account id divided by 1000 equals the customer id.
bool PowerRowOfCustomer(const std::string& accountId, const std::string& customerId);

// Holdings drags: "_VeskStock" and "CnumCucode".
std::string VeskStockText(const std::string& symbol, const std::string& custodian,
                          const std::string& accountId);
std::string SymbolListText(const std::vector<std::string>& symbols);
// A dragged holding may go to a form or view of this account.
bool HoldingOfAccount(const std::string& dragged, const std::string& accountId);
// The dropped text ('@' turned ';'): symbol and custodian (0 when none).
void SplitDroppedHolding(const std::string& text, std::string& symbol, int& custodian);

} // namespace olbem
