/*
 * Builds and reads the texts of order entry, mostly with functions that keep no state;
 * ManagerFilters alone holds values between calls. EntryFromRow turns an order row into the
 * OrderEntry that BuildOrderLine and ConfirmationText both read, and CarriesPrice decides for both
 * whether a price is given. Replies come back through JudgeReply, and row colours follow from
 * OrderRowFacts.
 */
#include "workstation/trading/core/OrderRules.h"

#include <algorithm>
#include <charconv>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "workstation/trading/core/BrokerProtocol.h"

namespace olbem {

using platform::FormatC;
using platform::ReadLong;
using platform::ReadNumber;

namespace {

std::string Trim(const std::string& s) {
    return std::string(platform::TrimBlanks(s));
}

std::string Price(float price) {
    return platform::FormatNumber(static_cast<double>(price), false);
}

// Returns all the text after the tag, not the number alone: "|SS=1|TR=0|" with the tag "|SS="
// gives "1|TR=0|". Without the tag the result is empty.
std::string NumberAfter(const std::string& text, const char* tag) {
    const std::size_t at = text.find(tag);
    return at == std::string::npos ? std::string()
                                   : text.substr(at + std::char_traits<char>::length(tag));
}

// Reads digits only; an empty text or a number too large for long long fails.
bool ReadWhole(const std::string& text, long long& out) {
    const std::string t = Trim(text);
    if (!platform::IsAllDigits(t))
        return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

std::string Grouped(const std::string& number) {
    std::string whole = number, fraction;
    if (std::size_t dot = whole.find('.'); dot != std::string::npos) {
        fraction = whole.substr(dot);
        whole.resize(dot);
    }
    // The sign comes off before grouping, or "-123" would count four characters and become
    // "-,123".
    std::string sign;
    if (!whole.empty() && whole[0] == '-') {
        sign = "-";
        whole.erase(0, 1);
    }
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 has six left at i
        // = 1 and three at i = 4, giving 1,234,567.
        if (i > 0 && (whole.size() - i) % 3 == 0)
            out += ',';
        out += whole[i];
    }
    return sign + out + fraction;
}

} // namespace

bool RepliesAwaited(float v) {
    // Comparing in double matters at the boundary: 2.29f widens to about 2.28999996 and fails
    // here, while 2.345f widens to just over 2.345 and passes PrivateOffered.
    return static_cast<double>(v) >= 2.29;
}
bool PrivateOffered(float v) {
    return static_cast<double>(v) > 2.345;
}
bool T1Offered(float v) {
    return static_cast<double>(v) > 2.379;
}
bool PurchasePowerHidden(float v) {
    return static_cast<double>(v) < 2.0;
}
bool SearchCodesOffered(float v) {
    return static_cast<double>(v) >= 2.0;
}

// The first three parts count by position, the SS and TR parts by their tags. As empty parts are
// dropped, "|12||0|" makes 0 the second part, sameDayAllowed, and custodianChangeable keeps its
// default 1.
OrderPrivileges ParsePrivileges(const std::string& text) {
    OrderPrivileges p;
    std::vector<std::string> parts;
    std::string part;
    for (char c : text) {
        if (c == '|') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    if (parts.size() > 0)
        p.custodianId = ReadLong(parts[0]);
    if (parts.size() > 1)
        p.sameDayAllowed = ReadLong(parts[1]) != 0 ? 1 : 0;
    if (parts.size() > 2)
        p.custodianChangeable = ReadLong(parts[2]) != 0 ? 1 : 0;
    // SS allows on any number but 0, TR on exactly 1.
    p.shortAllowed = ReadLong(NumberAfter(text, "|SS=")) != 0;
    p.tradeAllowed = ReadLong(NumberAfter(text, "|TR=")) == 1;
    return p;
}

bool CarriesPrice(const OrderEntry& e) {
    return e.priceType != PriceType::Market && e.price != 0;
}

std::string FormatOrderDate(const OrderDate& d) {
    return FormatC("%02d-%02d-%04d", d.day, d.month, d.year);
}

// Fields end with ';' and a missing value goes out as Null, so that later fields keep their place.
// A new market buy of 100 of symbol 2222 for account 7001, in English, with no custodian or date
// limit and no reply awaited, gives "Or1:7001;1;2222;100;2;Null;Null;Null;".
std::string BuildOrderLine(const OrderEntry& e) {
    const std::string price = CarriesPrice(e) ? Price(e.price) : "Null";
    const std::string date = e.dateMode == DateMode::Open ? "Null" : FormatOrderDate(e.dateLimit);
    const std::string sequence = e.replyAwaited ? FormatC("<%d>", e.sequence) : std::string();
    std::string line;
    if (e.newOrder) {
        std::string command = "Or1";
        // Same day and T1 apply to sells alone, and same day wins when both are set.
        if (e.side == 1) {
            if (e.sameDayAllowed && e.sameDay)
                command = "Or2";
            else if (e.t1Enabled && e.t1)
                command = "Or3";
        }
        // Comes last because a short order replaces whichever command was chosen above.
        if (e.shortFlag)
            command = e.side == 1 ? "Or5" : "Or4";
        line = command + (e.privateFlag ? "P:" : ":") + sequence;
        line += e.accountId + ';';
        // The line numbers the sides from 1. Any side but 0 goes out as 2, so a side must be
        // chosen before the line is built.
        line += (e.side == 0 ? "1;" : "2;");
        line += e.symbolId + ';';
        line += FormatC("%u;", e.quantity);
        line += FormatC("%d;", BrokerLanguageNumber(e.language));
        line += price + ';';
        line += (e.custodianId >= 0 ? FormatC("%d", e.custodianId) : std::string("Null")) + ';';
        line += date + ';';
    } else {
        // A modification names the order instead of account, side and symbol, and its language
        // number comes last instead of before the price.
        line = "OrM:" + sequence;
        line += e.orderId + ';';
        line += FormatC("%u;", e.quantity);
        line += price + ';';
        line += date + ';';
        line += FormatC("%d;", BrokerLanguageNumber(e.language));
    }
    // A stop price is sent twice: in the price field above and again in the stop field below.
    const bool stop = e.priceType == PriceType::StopLoss && e.price != 0;
    if (e.rulesShown) {
        // With no rule or channel selected, number 1 is sent instead of Null.
        line += FormatC("%d;", e.ruleId >= 0 ? e.ruleId : 1);
        line += (e.blockLimit != 0 ? FormatC("%d", e.blockLimit) : std::string("Null")) + ';';
        line += (stop ? Price(e.price) : std::string("Null")) + ';';
        line += FormatC("%d;", e.channelId >= 0 ? e.channelId : 1);
    } else if (stop) {
        // The two Nulls stand in for the rule and the block limit, so the stop price is the third
        // added field in both layouts.
        line += "Null;Null;" + Price(e.price) + ';';
    }
    return line;
}

std::string SideText(const OrderEntry& e, const OrderTexts& t) {
    if (e.side < 0)
        return {};
    if (e.side == 0)
        return e.shortFlag ? t.buyToCover : t.buy;
    return e.shortFlag ? t.shortSell : t.sell;
}

// Reads the same entry as BuildOrderLine, so the entry must not change between the two if the user
// is to confirm what is sent.
std::string ConfirmationText(const OrderEntry& e, const OrderTexts& t) {
    const char* crlf = "\r\n";
    std::string s;
    if (e.newOrder)
        s += t.newOrder + ' ' + e.accountId + crlf;
    else
        s += t.modify + ' ' + e.orderId + ' ' + e.accountId + crlf;
    s += SideText(e, t) + crlf;
    s += FormatC("%u ", e.quantity) + e.symbolId + "\n\r";
    s += e.symbolName + "\n\r";
    // What the line sends: a zero price goes out as a market order.
    if (!CarriesPrice(e))
        s += t.marketPrice;
    else
        s +=
            (e.priceType == PriceType::StopLoss ? t.stopLoss : t.limitPrice) + ' ' + Price(e.price);
    s += crlf;
    if (e.custodianId >= 0)
        s += t.custodian + ' ' + e.custodianName + crlf;
    if (e.dateMode == DateMode::Open)
        s += t.noLimitDate + crlf;
    else
        s += t.limitDate + ' ' + FormatOrderDate(e.dateLimit) + crlf;
    if (e.rulesShown) {
        s += t.orderVia + ':' + e.channelName + crlf;
        s += t.executionRule + ':' + e.ruleName + crlf;
        if (e.blockLimit != 0)
            s += t.blockLimit + FormatC(":%d", e.blockLimit) + crlf;
        else
            s += t.noBlockLimit + crlf;
    }
    return s;
}

// A new order succeeds only on exactly "ok" and then has no message. A modification may have
// leading blanks and needs "ok:", the rest being the message: " ok:Done" succeeds with "Done",
// while a plain "ok" counts as a failure.
ReplyOutcome JudgeReply(bool newOrder, const std::string& text) {
    ReplyOutcome out;
    if (newOrder) {
        out.success = text == "ok";
        if (!out.success)
            out.message = text;
        return out;
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::string t = first == std::string::npos ? std::string() : text.substr(first);
    if (t.rfind("ok:", 0) == 0) {
        out.success = true;
        out.message = t.substr(3);
    } else {
        // A failure shows the reply as it came, with its leading blanks.
        out.message = text;
    }
    return out;
}

bool IsPrivateText(const std::string& text) {
    const auto v = platform::ParseWholeNumber(Trim(text));
    return v && *v > 0;
}

bool IsChangeable(const OrderRow& row) {
    return ReadLong(row.orderStatus) == 1;
}

// Sets only what the row holds. The reply sequence, language, symbol name, rule and channel keep
// their defaults, so a caller that needs them must fill them in afterwards.
OrderEntry EntryFromRow(const OrderRow& row, const OrderDate& today) {
    OrderEntry e;
    e.newOrder = false;
    std::string quantity;
    for (char c : row.quantity)
        if (c != ',')
            quantity += c;
    // Negative quantities become 0 before the cast; otherwise -1 would turn into 4294967295.
    e.quantity = static_cast<std::uint32_t>(std::max<std::int32_t>(0, ReadLong(quantity)));
    e.symbolId = Trim(row.symbolId);
    e.price = static_cast<float>(ReadNumber(row.priceLimit));
    // The row numbers the sides 1 and 2, the entry 0 and 1; a type that reads as 0 gives -1, no
    // side chosen.
    e.side = ReadLong(row.orderType) - 1;
    e.orderId = Trim(row.orderId);
    e.priceType = e.price != 0 ? PriceType::Limit : PriceType::Market;
    e.custodianId = ReadLong(row.custodianId);
    // Must follow the choice made from the price, since a stop limit above 0 overrides it; e.price
    // still holds the row's priceLimit.
    if (ReadNumber(row.stopLossLimit) > 0)
        e.priceType = PriceType::StopLoss;
    const std::string date(platform::TrimBlanks(row.dateLimit));
    if (date.empty()) {
        e.dateMode = DateMode::Open;
    } else {
        // Reads by fixed position, so "2024-03-05 10:15" gives 2024, 3 and 5. The length test
        // yields 0 for a short text, where substr would throw for a start beyond the end.
        auto field = [&](std::size_t at, std::size_t n) {
            return at < date.size() ? ReadLong(date.substr(at, n)) : 0;
        };
        e.dateLimit = {field(0, 4), field(5, 2), field(8, 2)};
        e.dateMode = e.dateLimit == today ? DateMode::Today : DateMode::Other;
    }
    e.sameDay = ReadLong(row.sameDay) != 0;
    e.t1 = ReadLong(row.t1Flag) != 0;
    e.shortFlag = ReadLong(row.shortFlag) != 0;
    e.accountId = Trim(row.accountId);
    return e;
}

// The order type goes out as the row numbers it, not as OrderEntry::side does: order 815 of type 1
// through channel 3 gives "OrX:815;1;1;3;".
std::string CancelLine(const OrderRow& row, int channelId) {
    std::string line = "OrX:" + Trim(row.orderId) + FormatC(";%d;1;", ReadLong(row.orderType));
    if (channelId >= 0)
        line += FormatC("%d;", channelId);
    return line;
}

std::string PrivateLine(const OrderRow& row, platform::Language language, int channelId) {
    // The row's present state picks the command: OrPr0 when it is already private, OrPr1
    // otherwise.
    std::string line = IsPrivateText(row.privateText) ? "OrPr0:" : "OrPr1:";
    line += Trim(row.orderId) + FormatC(";%d;", BrokerLanguageNumber(language));
    if (channelId >= 0)
        line += FormatC("%d;", channelId);
    return line;
}

std::string TradeLine(const std::string& orderId, std::uint32_t quantity, float price) {
    // Unlike the other lines this one separates with ", " and has no closing separator; the order
    // id is used untrimmed.
    return "Trade:" + orderId + FormatC(", %u, ", quantity) + Price(price);
}

OrderRowFacts OrderRowFacts::Of(const std::string& orderType, const std::string& status,
                                const std::string& completed, const std::string& shortFlag,
                                const std::string& privateText) {
    OrderRowFacts f;
    f.buy = ReadLong(orderType) == 1;
    f.status = ReadLong(status);
    // Any text that is not blank counts as completed, even "0".
    f.completed = !platform::TrimBlanks(completed).empty();
    f.shortFlag = ReadLong(shortFlag) != 0;
    f.isPrivate = IsPrivateText(privateText);
    return f;
}

namespace {

// The row colours both order views give; only the customer's view marks short orders.
Rgb OrderRowColour(const OrderRowFacts& f, bool privateCell, bool marksShort) {
    // The order of the tests is the priority: status 4, status 3, completed, private cell, short,
    // then plain buy or sell. A completed short order therefore shows the completed colour.
    if (f.status == 4)
        return {255, 198, 226};
    if (f.status == 3)
        return {192, 192, 192};
    if (f.completed)
        return f.buy ? Rgb{224, 254, 228} : Rgb{215, 255, 254};
    if (privateCell && f.isPrivate)
        return {128, 128, 128};
    if (marksShort && f.shortFlag)
        return f.buy ? Rgb{100, 100, 255} : Rgb{255, 100, 100};
    return f.buy ? Rgb{151, 253, 182} : Rgb{139, 222, 254};
}

} // namespace

Rgb OrdersRowColour(const OrderRowFacts& f, bool orderIdCell) {
    return OrderRowColour(f, orderIdCell, true);
}

Rgb ManagerRowColour(const OrderRowFacts& f, bool firstColumn) {
    return OrderRowColour(f, firstColumn, false);
}

// Writes where only on success; a refusal leaves the caller's text as it was. Account id 7001,
// matched exactly under the restriction 12, gives "AccountmanagerID = 12 And CustomerAccountID =
// 7001".
SearchError BuildSearchWhere(const AccountSearch& s, std::string& where) {
    static const char* const fields[] = {
        "CustomerAccountID", "CustomerName_Eng", "CustomerName_Arab", "Email",
        "PhoneNo",           "CmaCode",          "UniqCode"};
    if (s.searchBy < 0 || s.searchBy > 6)
        return SearchError::NoText;
    // Only the account id may be searched with an empty text.
    if (s.text.empty() && s.searchBy != 0)
        return SearchError::NoText;
    const std::string field = fields[s.searchBy];
    std::string condition;
    switch (s.matchType) {
    case 1:
        condition = field + " like '" + platform::DoubleQuotes(s.text) + "%'";
        break;
    case 2:
        condition = field + " like '%" + platform::DoubleQuotes(s.text) + "%'";
        break;
    case 3:
        condition = field + " like '%" + platform::DoubleQuotes(s.text) + "'";
        break;
    default:
        // Exact matching compares with an unquoted number, whichever field is searched, so the
        // text must be digits. An empty text, possible here only for the account id, asks for all
        // ids above 0.
        if (s.text.empty())
            condition = field + " > 0";
        else if (!platform::IsAllDigits(s.text))
            return SearchError::NotDigits;
        else
            condition = field + " = " + s.text;
        break;
    }
    if (!s.managerRestriction.empty()) {
        // The restriction also goes into the condition unquoted, so anything but digits is
        // refused.
        if (!platform::IsAllDigits(s.managerRestriction))
            return SearchError::BadRestriction;
        condition = "AccountmanagerID = " + s.managerRestriction + " And " + condition;
    }
    where = condition;
    return SearchError::None;
}

// The positions must agree with kDate and kState. Names must fill the slots from 0 without a gap,
// because FilterText stops at the first unnamed one; the other five slots stay unused and Toggle
// ignores them.
ManagerFilters::ManagerFilters() {
    m_fields[0] = "AccountID";
    m_fields[1] = "OrderDate";
    m_fields[2] = "OrderStatus";
    m_fields[3] = "OrderType";
    m_fields[4] = "SymbolID";
}

void ManagerFilters::Toggle(int i, const std::string* rowCell) {
    if (i < 0 || i >= kCount || m_fields[i].empty())
        return;
    if (Active(i)) {
        m_values[i].clear();
        return;
    }
    if (!rowCell)
        return;
    std::string value = *rowCell;
    // Keeps the date and drops the time: "2024-03-05 10:15" becomes "2024-03-05". Without a blank,
    // find gives npos and the whole cell stays.
    if (i == kDate)
        value = value.substr(0, value.find(' '));
    // An empty cell leaves the filter off, since Active goes by the value being non-empty.
    m_values[i] = value;
}

void ManagerFilters::SetState(int state) {
    // Replaces the value outright, where Toggle would clear a filter that is already on.
    m_values[kState] = std::to_string(state);
}

void ManagerFilters::Clear() {
    for (std::string& v : m_values)
        v.clear();
}

// Joins the active filters in slot order, the date with " _ " in place of " = ": account 7001 on
// that day gives "AccountID = '7001' And OrderDate _ '2024-03-05'". With none active the text is
// empty.
std::string ManagerFilters::FilterText() const {
    std::string text;
    for (int i = 0; i < kCount && !m_fields[i].empty(); ++i) {
        if (m_values[i].empty())
            continue;
        if (!text.empty())
            text += " And ";
        text += m_fields[i] + (i == kDate ? " _ '" : " = '") + platform::DoubleQuotes(m_values[i]) +
                "'";
    }
    return text;
}

double ReadBrokerNumber(std::string_view text) {
    std::string plain;
    for (char c : text)
        if (c != ',')
            plain += c;
    return ReadNumber(plain);
}

std::string PurchasePowerLine(double value, const std::string& currency) {
    // 1234567.5 with USD gives "1,234,567.50 USD".
    return Grouped(FormatC("%.2f", value)) + ' ' + currency;
}

bool PowerRowOfCustomer(const std::string& accountId, const std::string& customerId) {
    long long account = 0, customer = 0;
    // Whole division drops the last three digits, so account 7001234 belongs to customer 7001.
    // Both texts must be readable, or two blank ones would match as 0 and 0.
    return ReadWhole(accountId, account) && ReadWhole(customerId, customer) &&
           account / 1000 == customer;
}

std::string VeskStockText(const std::string& symbol, const std::string& custodian,
                          const std::string& accountId) {
    // Symbol 2222 at custodian 5 for account 7001 gives "2222@5|7001"; HoldingOfAccount looks for
    // the account after the bar.
    return symbol + '@' + custodian + '|' + accountId;
}

std::string SymbolListText(const std::vector<std::string>& symbols) {
    std::string out;
    // Each symbol is followed by '@', the last one too: A and B give "A@B@".
    for (const std::string& s : symbols)
        out += s + '@';
    return out;
}

bool HoldingOfAccount(const std::string& dragged, const std::string& accountId) {
    const std::size_t bar = dragged.find('|');
    // Compares the exact text after the first bar, without trimming; a text with no bar belongs to
    // no account.
    return bar != std::string::npos && dragged.substr(bar + 1) == accountId;
}

// "2222;5|7001" gives symbol 2222 and custodian 5. Without a semicolon the whole text becomes the
// symbol.
void SplitDroppedHolding(const std::string& text, std::string& symbol, int& custodian) {
    const std::size_t semi = text.find(';');
    symbol = text.substr(0, semi);
    custodian = 0;
    const std::size_t bar = text.find('|');
    // The semicolon must come before the bar, or the length bar - semi - 1 would wrap around.
    if (bar != std::string::npos && semi != std::string::npos && semi < bar)
        custodian = ReadLong(text.substr(semi + 1, bar - semi - 1));
}

} // namespace olbem
