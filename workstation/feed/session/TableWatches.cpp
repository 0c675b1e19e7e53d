/*
 * Callbacks that carry a changed row of one table into others: trades into the market table and a
 * summary per price, order groups into the numbered levels of the book, prices and customer names
 * into holdings and orders. Each takes the MarketTables as context, the changed table as sender
 * and the record as item, and returns 0. Acts comes first in each, because item is a watch handle,
 * not a record, when a table goes away. Several write back to the row they were called for, so the
 * events a callback accepts also decide whether its own update can run it again.
 */
#include "workstation/feed/session/TableWatches.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/records/UpdateString.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/session/MarketTables.h"
#include "workstation/feed/wire/MarketProtocol.h"

namespace olbem {

namespace {

using kelmora::UpdateString;
using kelmora::WRecord;
using kelmora::WRset;

// A watched table that goes away first: the tables forget the handle, so that it never
// reaches back into the gone table's watcher.
bool GoingAway(unsigned long event, void* context, void* item) {
    if (event != kelmora::WatchGoingAway)
        return false;
    static_cast<MarketTables*>(context)->ForgetWatch(item);
    return true;
}

bool InsertOrUpdate(unsigned long event) {
    return event == kelmora::WatchInsert || event == kelmora::WatchUpdate;
}

// Inserts suits a callback that writes to its own row: an update event of that row does not pass.
enum Events { Inserts, Changes, ChangesAndDeletes };

// Whether a watch acts on the event; a table going away is forgotten first and acted on no
// further.
bool Acts(unsigned long event, void* context, void* item, Events wanted) {
    if (GoingAway(event, context, item))
        return false;
    switch (wanted) {
    case Inserts:
        return event == kelmora::WatchInsert;
    case Changes:
        return InsertOrUpdate(event);
    case ChangesAndDeletes:
        return InsertOrUpdate(event) || event == kelmora::WatchDelete;
    }
    return false;
}

// Gives empty text also when the table has no column of this code; HasByCode tells the two cases
// apart.
std::string ByCode(const WRset& set, const WRecord* r, int code) {
    std::string v;
    int ord = set.GetColOrd(code);
    if (ord >= 0)
        set.GetData(r, ord, v);
    return v;
}

bool HasByCode(const WRset& set, const WRecord* r, int code, std::string& v) {
    // Cleared first, so a buffer reused from field to field does not keep the last text when the
    // column is absent.
    v.clear();
    int ord = set.GetColOrd(code);
    if (ord < 0)
        return false;
    set.GetData(r, ord, v);
    return true;
}

std::string ByName(const WRset& set, const WRecord* r, const char* name) {
    std::string v;
    int ord = set.GetColumnSeq(name);
    if (ord >= 0)
        set.GetData(r, ord, v);
    return v;
}

// A value as it may stand in an update text: ';' travels as '^'.
std::string Field(int code, std::string_view value) {
    std::string out;
    UpdateString::AppendPair(out, code, value);
    return out;
}

// printf's "%.0f" (to_chars with a precision writes what printf writes): DBL_MAX has 309
// digits.
constexpr std::size_t kWholeRoom = 320;
// The result points into buf and has no terminating zero, so buf must live as long as the view is
// used. A sign and 309 digits fit its 320 bytes, so the error code is not looked at.
std::string_view Whole(double v, char (&buf)[kWholeRoom]) {
    return std::string_view(
        buf, std::to_chars(buf, buf + kWholeRoom, v, std::chars_format::fixed, 0).ptr);
}

// One side of the book in "OrdersAll".
struct Level {
    long count = 0;
    double volume = 0, price = 0;
};

// f is the first of three codes in a row: count, volume, price. With f = 5 they are 5, 6 and 7.
Level ReadLevel(const WRset& orders, const WRecord* r, int f) {
    Level l;
    l.count = platform::ReadLong(ByCode(orders, r, f));
    l.volume = platform::ReadNumber(ByCode(orders, r, f + 1));
    l.price = platform::ReadNumber(ByCode(orders, r, f + 2));
    return l;
}

} // namespace

// Writes one side of a level and leaves the other side's fields out of the text, since both sides
// share the row. For "ABC", level 0, count 3, volume 1000 and type 1, row "ABC:0" gets 5=3, 6=1000
// and the price in 7; any other type fills 2 to 4. A row made here also gets the symbol in 0 and
// the level in 1. Gives 1 also when there is no "OrdersAll".
int TableWatches::WriteOrderLevel(const std::string& symbol, int level, long count, double price,
                                  double volume, int orderType) {
    WRset* orders = WRset::GetEntity("OrdersAll");
    if (!orders)
        return 1;
    const int f = orderType == 1 ? 5 : 2;
    std::string key = symbol + ":" + std::to_string(level);
    std::string update = std::to_string(f) + "=" + std::to_string(count) + ";" +
                         std::to_string(f + 1) + "=" + platform::FormatC("%0.0f", volume) + ";" +
                         std::to_string(f + 2) + "=" + platform::FormatDouble(price) + ";";
    if (orders->Exists(key))
        orders->Update(key, update);
    else
        orders->Insert(key, Field(0, symbol) + "1=" + std::to_string(level) + ";" + update);
    return 1;
}

// Passes a trade's fields to the market row of its symbol, takes field 288 back from there, then
// adds the trade to the "TradesAll" row of its symbol and price. A missing market table or row
// skips only the first part.
int TableWatches::OnTradeRow(long, unsigned long event, void* context, void* sender, void* item,
                             void*) {
    if (!Acts(event, context, item, Changes))
        return 0;
    auto* trades = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    auto* tables = static_cast<MarketTables*>(context);
    const std::string& key = r->GetKey();
    // The search starts at 1, so a ';' in first place does not end the symbol. Key "ABC;17" gives
    // the symbol key "ABC", and "ID='ABC';17;" gives "ID='ABC';".
    std::size_t semi = key.find(';', 1);
    if (semi == std::string::npos)
        return 0;
    // The ';' belongs to the symbol key when the row key ends with one (the market table's
    // keys keep it).
    const std::string symbolKey = key.substr(0, key.back() == ';' ? semi + 1 : semi);
    // One text and one value buffer for the whole row: no allocation per field.
    std::string update, v;
    if (Entity* market = tables->GetEntity(kTableSymbolStats)) {
        WRset& m = market->Set();
        if (m.Exists(symbolKey)) {
            for (int code : {130, 131, 117})
                if (HasByCode(*trades, r, code, v))
                    UpdateString::AppendPair(update, code, v);
            if (!update.empty())
                m.Update(symbolKey, update);
            // Looked up after the update, so 288 is what the market row holds once the trade's
            // fields are in. It is copied only when both tables have the column.
            if (WRecord* mr = m.GetRecord(symbolKey)) {
                if (HasByCode(m, mr, 288, v) && trades->GetColOrd(288) >= 0) {
                    update.clear();
                    UpdateString::AppendPair(update, 288, v);
                    trades->Update(key, update);
                }
            }
        }
    }
    std::string_view symbol;
    // The text between the first two quotes is the symbol: "ID='ABC';" gives ABC.
    std::size_t q1 = symbolKey.find('\'');
    std::size_t q2 = q1 == std::string::npos ? q1 : symbolKey.find('\'', q1 + 1);
    if (q2 != std::string::npos)
        symbol = std::string_view(symbolKey).substr(q1 + 1, q2 - q1 - 1);
    else
        symbol = std::string_view(key).substr(0, semi); // the summary is keyed by the bare symbol
    WRset* summary = WRset::GetEntity("TradesAll");
    if (!summary)
        return 0;
    // The result is not tested here: a missing column leaves v empty, not holding the text of an
    // earlier field.
    HasByCode(*trades, r, 409, v);
    const double price = platform::ReadNumber(v);
    HasByCode(*trades, r, 410, v);
    const double volume = platform::ReadNumber(v);
    const std::string priceText = platform::FormatDouble(price);
    std::string sumKey;
    sumKey.reserve(symbol.size() + 1 + priceText.size());
    // The price in the key is formatted from the number, so differently written texts of one
    // price, such as 12.5 and 12.50, share a summary row.
    sumKey.append(symbol).append(1, ':').append(priceText);
    // A known price gets one more trade and its volume: count 4 and total 900 become 5 and 1000
    // with a trade of 100.
    if (WRecord* s = summary->GetRecord(sumKey)) {
        HasByCode(*summary, s, 1, v);
        long n = platform::ReadLong(v) + 1;
        HasByCode(*summary, s, 2, v);
        double total = platform::ReadNumber(v) + volume;
        // As "1=%ld;2=%0.0f;" would carry them, without writing and reading that text.
        char count[24], sum[kWholeRoom];
        // The values only point into count and sum, which must last until Update returns. The
        // longest 64-bit long takes 20 characters, within count's 24.
        const kelmora::CodedValue values[] = {
            {1, std::string_view(count, std::to_chars(count, count + sizeof count, n).ptr)},
            {2, Whole(total, sum)}};
        summary->Update(sumKey, std::span<const kelmora::CodedValue>(values));
    } else {
        update.clear();
        UpdateString::AppendPair(update, 0, symbol);
        update += "1=1;";
        update += platform::FormatC("2=%0.0f;", volume);
        UpdateString::AppendPair(update, 3, priceText);
        summary->Insert(sumKey, update);
    }
    return 0;
}

int TableWatches::OnMarketNameRow(long, unsigned long event, void* context, void* sender,
                                  void* item, void*) {
    if (!Acts(event, context, item, Inserts))
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    // Joins fields 100 and 102 into one id: 3 and 12 give 3012. Ids stay distinct as long as field
    // 102 is within 0 to 999.
    long id =
        platform::ReadLong(ByCode(*set, r, 100)) * 1000 + platform::ReadLong(ByCode(*set, r, 102));
    set->Update(r->GetKey(), "99=" + std::to_string(id) + ";");
    return 0;
}

int TableWatches::OnByOrderRow(long, unsigned long event, void* context, void* sender, void* item,
                               void*) {
    if (!Acts(event, context, item, Changes))
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    Entity* market = static_cast<MarketTables*>(context)->GetEntity(8);
    if (!market || !market->Set().Exists(r->GetKey()))
        return 0;
    // Fields 23 and 24 are sent even when empty. The six below are sent only when they have text,
    // so an empty one does not overwrite the market row's value.
    std::string update = Field(23, ByCode(*set, r, 23)) + Field(24, ByCode(*set, r, 24));
    for (int code : {25, 26, 42, 41, 44, 43}) {
        std::string v;
        if (HasByCode(*set, r, code, v) && !v.empty())
            update += Field(code, v);
    }
    market->Set().Update(r->GetKey(), update);
    return 0;
}

// Writes the row's price as field 25 into the rows of "Stocks" and "VeskOrders" whose SymbolID is
// exactly this row's key. A target that is absent or lacks the column is passed over, and the
// other is still served.
int TableWatches::OnStockPriceRow(long, unsigned long event, void* context, void* sender,
                                  void* item, void*) {
    if (!Acts(event, context, item, Changes))
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    std::string update = Field(25, ByName(*set, r, "Price"));
    // Row by row: the server's key never becomes condition text.
    for (const char* name : {"Stocks", "VeskOrders"}) {
        WRset* target = WRset::GetEntity(name);
        if (!target)
            continue;
        int ord = target->GetColumnSeq("SymbolID");
        if (ord < 0)
            continue;
        // The keys are gathered before anything is updated, because an update can run other
        // watches, and those must not change the table in the middle of the walk.
        std::vector<std::string> keys;
        kelmora::Position pos = target->GetStartPosition();
        while (WRecord* t = target->GetNextRecord(pos)) {
            std::string v;
            target->GetData(t, ord, v);
            if (v == r->GetKey())
                keys.push_back(t->GetKey());
        }
        for (const std::string& k : keys)
            target->Update(k, update);
    }
    return 0;
}

// Writes a holding's value (26) and its gain over cost (27): quantity 100, average cost 9.5 and
// price 10 give 26=1000.00 and 27=50.00.
int TableWatches::OnPortfolioRow(long, unsigned long event, void* context, void* sender, void* item,
                                 void*) {
    if (!Acts(event, context, item, Changes))
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    double qty = platform::ReadGroupedNumber(ByName(*set, r, "TotalQty"));
    double cost = platform::ReadGroupedNumber(ByName(*set, r, "AvgCost"));
    if (event == kelmora::WatchInsert) {
        WRset* prices = WRset::GetEntity("StockPrice");
        if (!prices)
            return 0;
        // A symbol without a price row counts as price 0, so a holding of 100 at cost 9.5 then
        // shows 26=0.00 and 27=-950.00.
        double price = 0;
        if (WRecord* p = prices->GetRecord(ByName(*set, r, "SymbolID")))
            price = platform::ReadGroupedNumber(ByName(*prices, p, "Price"));
        double value = price * qty;
        set->Update(r->GetKey(),
                    Field(25, platform::FormatDouble(price)) +
                        platform::FormatC("26=%0.2f;27=%0.2f;", value, value - qty * cost));
    } else {
        // On an update the price comes from the row itself, not from "StockPrice", and field 25 is
        // not written again.
        double value = platform::ReadGroupedNumber(ByName(*set, r, "Price")) * qty;
        set->Update(r->GetKey(),
                    platform::FormatC("26=%0.2f;27=%0.2f;", value, value - qty * cost));
    }
    return 0;
}

int TableWatches::OnOrderRow(long, unsigned long event, void* context, void* sender, void* item,
                             void*) {
    if (!Acts(event, context, item, Inserts))
        return 0;
    WRset* prices = WRset::GetEntity("StockPrice");
    if (!prices)
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    // Stays empty for a symbol without a price row; field 25 is then sent empty.
    std::string price;
    if (WRecord* p = prices->GetRecord(ByName(*set, r, "SymbolID")))
        price = ByName(*prices, p, "Price");
    set->Update(r->GetKey(), Field(25, price));
    return 0;
}

// Gives a new order both names of its account's customer, as fields 500 and 501. Account ids are
// compared as whole numbers, not as text, and an order whose id is not one gets no names.
int TableWatches::OnCustomerOrderRow(long, unsigned long event, void* context, void* sender,
                                     void* item, void*) {
    if (!Acts(event, context, item, Inserts))
        return 0;
    WRset* accounts = WRset::GetEntity("VeskAccounts");
    if (!accounts)
        return 0;
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    auto id = platform::ParseWholeNumber(ByName(*set, r, "AccountID"));
    if (!id)
        return 0;
    int ord = accounts->GetColumnSeq("AccountID");
    if (ord < 0)
        return 0;
    WRecord* found = nullptr;
    int matches = 0;
    kelmora::Position pos = accounts->GetStartPosition();
    while (WRecord* a = accounts->GetNextRecord(pos)) {
        std::string v;
        accounts->GetData(a, ord, v);
        auto n = platform::ParseWholeNumber(v);
        if (n && *n == *id) {
            found = a;
            ++matches;
        }
    }
    // The walk goes on to the end because the id must belong to exactly one account. With two
    // matches found would just be the last of them, so no name is written.
    if (matches != 1)
        return 0;
    set->Update(r->GetKey(), Field(500, ByName(*accounts, found, "CustomerName_Eng")) +
                                 Field(501, ByName(*accounts, found, "CustomerName_Arab")));
    return 0;
}

// Keeps a symbol's levels in step with its price groups: an insert opens a place, an update
// rewrites one and a delete closes the gap. Both sides share the rows, so the shorter side has
// unused places at its end.
int TableWatches::OnOrderGroupRow(long, unsigned long event, void* context, void* sender,
                                  void* item, void*) {
    if (!Acts(event, context, item, ChangesAndDeletes))
        return 0;
    WRset* orders = WRset::GetEntity("OrdersAll");
    if (!orders)
        return 0;
    auto* group = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    // The group key "symbol|type|price|" names the group also while it is being deleted.
    std::string gkey;
    group->GetData(r, 1, gkey);
    std::vector<std::string> parts;
    std::size_t from = 0;
    // "ABC|1|12.5|" splits into ABC, 1 and 12.5; the last bar opens no fourth part.
    while (from < gkey.size()) {
        std::size_t end = gkey.find('|', from);
        if (end == std::string::npos)
            end = gkey.size();
        parts.push_back(gkey.substr(from, end - from));
        from = end + 1;
    }
    if (parts.size() < 3)
        return 0;
    const std::string& s = parts[0];
    const int t = platform::ReadLong(parts[1]);
    const double p = platform::ReadNumber(parts[2]);
    const long c = platform::ReadLong(ByCode(*group, r, 3));
    const double v = platform::ReadNumber(ByCode(*group, r, 4));
    // The side and its order follow the order type together: type 1 on fields 5-7, best
    // (highest) price first; every other type on fields 2-4, lowest price first.
    const bool descending = t == 1;
    const int f = t == 1 ? 5 : 2;
    const int other = t == 1 ? 2 : 5;

    // The levels by key "s:0", "s:1", ... up to the first missing one.
    std::vector<std::pair<int, WRecord*>> levels;
    // Stops at the first gap, so levels must stay numbered without holes. The delete branch keeps
    // to this by removing only the last row.
    for (int level = 0;; ++level) {
        WRecord* o = orders->GetRecord(s + ":" + std::to_string(level));
        if (!o)
            break;
        levels.emplace_back(level, o);
    }
    const int n = static_cast<int>(levels.size());
    auto side = [&](int i) {
        return ReadLevel(*orders, levels[static_cast<std::size_t>(i)].second, f);
    };
    // Prices are compared exactly, so the one in the group key and the one in the level must read
    // as the same number. A level of count 0 is an unused place and does not match.
    auto findPrice = [&]() {
        for (int i = 0; i < n; ++i) {
            Level l = side(i);
            if (l.count != 0 && l.price == p)
                return i;
        }
        return -1;
    };

    if (event == kelmora::WatchInsert) {
        int i = 0;
        // Stops at the first unused place or the first worse price. A level of equal price is
        // passed, so the new one goes behind it.
        for (; i < n; ++i) {
            Level l = side(i);
            if (l.price == 0 || (descending ? l.price < p : l.price > p))
                break;
        }
        // Nothing has to move: the group takes an unused place or, when i is n, a new row.
        if (i == n || side(i).price == 0) {
            WriteOrderLevel(s, i, c, p, v, t);
            return 0;
        }
        // Read before the shift, which overwrites level n - 1. When it holds orders, it moves to a
        // new row n at the end.
        Level last = side(n - 1);
        bool keep = last.count != 0;
        // Runs from the bottom up, so each level is read before it is overwritten. With 10, 11, 12
        // on the ascending side and a new 10.5, level 2 takes 11, level 1 takes 10.5 and the saved
        // 12 goes to level 3.
        for (int j = n - 1; j > i; --j) {
            Level above = side(j - 1);
            WriteOrderLevel(s, j, above.count, above.price, above.volume, t);
        }
        WriteOrderLevel(s, i, c, p, v, t);
        if (keep)
            WriteOrderLevel(s, n, last.count, last.price, last.volume, t);
    } else if (event == kelmora::WatchUpdate) {
        // The price is part of the group's key, so an update changes count and volume in place and
        // no level moves.
        int i = findPrice();
        if (i >= 0)
            WriteOrderLevel(s, i, c, p, v, t);
    } else {
        int i = findPrice();
        if (i < 0)
            return 0;
        // Runs from the top down, the reverse of the insert: deleting 11 from 10, 11, 12 moves 12
        // up to level 1 and leaves level 2 to be emptied.
        for (int j = i; j < n - 1; ++j) {
            Level next = side(j + 1);
            WriteOrderLevel(s, j, next.count, next.price, next.volume, t);
        }
        // The other side may still have orders in the last row. If so, only this side is set to
        // zero; otherwise the whole row goes.
        Level otherSide = ReadLevel(*orders, levels[static_cast<std::size_t>(n - 1)].second, other);
        if (otherSide.count != 0)
            WriteOrderLevel(s, n - 1, 0, 0, 0, t);
        else
            orders->Delete(s + ":" + std::to_string(n - 1));
    }
    return 0;
}

int TableWatches::OnMarketRow(long, unsigned long event, void* context, void* sender, void* item,
                              void*) {
    if (!Acts(event, context, item, Inserts))
        return 0;
    auto* tables = static_cast<MarketTables*>(context);
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    SessionPort& port = tables->m_port;
    long id = platform::ReadLong(ByName(*set, r, "ID"));
    if (!port.HasMarketCombo() || tables->m_markets.count(id))
        return 0;
    std::string maskText;
    // Parameter 5 is a bit mask of the ids to show, taken as 1 when absent or empty. Mask 5 lets
    // ids 1 and 4 through but not 2, and id 0 never passes.
    long mask = port.GetParam(5, maskText) && !maskText.empty() ? platform::ReadLong(maskText) : 1;
    if ((id & mask) == 0)
        return 0;
    std::string eng = ByName(*set, r, "Name_Eng"), arab = ByName(*set, r, "Name_Arab");
    // Recorded only after the mask test, so a market kept out is tested again if its row is
    // inserted anew.
    tables->m_markets[id] = eng + "|" + arab;
    port.AddMarket(static_cast<int>(id), platform::IsArabic(port.InterfaceLanguage()) ? arab : eng,
                   ByName(*set, r, "Hol_Str"));
    return 0;
}

int TableWatches::OnAllSymbolsRow(long, unsigned long event, void* context, void* sender,
                                  void* item, void*) {
    if (!Acts(event, context, item, Changes))
        return 0;
    auto* tables = static_cast<MarketTables*>(context);
    auto* set = static_cast<WRset*>(sender);
    auto* r = static_cast<WRecord*>(item);
    std::string code = ByName(*set, r, "SCode");
    // A row without a code adds nothing, and it does not take back a code added earlier for the
    // same key.
    if (!code.empty())
        tables->Symbols().Add(r->GetKey(), code);
    return 0;
}

} // namespace olbem
