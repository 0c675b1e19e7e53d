/*
 * Builds the text lines of a simulated market feed from a MarketData, which is either the built-in
 * sample or a parsed script. A load names tables with "E:" lines, gives their columns with "T:"
 * lines and fills them with "D:" rows, or "C:" rows when coded; ticks then replace rows under the
 * same keys. The field numbers written in row builders must match those column lines. Prices and
 * volumes come from a hash of symbol index and step, not from stored state, so the same data,
 * options, step and time give the same lines. Graph and order requests are answered separately
 * from the same symbols.
 */
#include "tools/market/MarketData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/core/FileReplace.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "tools/ScriptLines.h"
#include "workstation/feed/wire/MarketProtocol.h"

namespace loopback {

namespace {

using platform::FormatC;

using olbem::kTableAllSymbols;
using olbem::kTableByOrder;
using olbem::kTableByPrice;
using olbem::kTableMarket;
using olbem::kTableMarketState;
using olbem::kTableMarketStats;
using olbem::kTableSymbolStats;
using olbem::kTableSymbolStatsMore;
using olbem::kTableTrades;
// These limits also keep the field numbers apart. Bid fields of the price table run from 1251 in
// threes, so level 4 ends at 1265 and a sixth level would hit 1266, the ask level count. In the
// order table level 9 uses 1128 and 1129, and an eleventh level would hit 1131.
constexpr int kPriceLevels = 5, kOrderLevels = 10;

// Applied to rows that carry names. BuildHeadline and the news replies leave their texts in UTF-8.
std::string Wire(const std::string& utf8) {
    return platform::ToCp1256(utf8);
}

// A price as the feed sends it: two decimals at most. Zero is never negative, so that no
// "-0" goes out.
double Cents(double v) {
    double r = std::round(v * 100.0) / 100.0;
    // Negative zero compares equal to 0.0, so this catches it: -0.004 rounds to -0.0 and comes
    // back as plain 0.
    return r == 0.0 ? 0.0 : r;
}

// Two decimals at most, without trailing zeros: the form a packed number reads back as.
std::string Price(double v) {
    return platform::FormatDouble(Cents(v));
}

// The change from yesterday's close and its percentage, from the prices as sent.
std::string ChangeFields(double price, double close) {
    // Both prices are rounded before subtracting, so the change agrees with what a client works
    // out from the fields it received; the outer rounding drops the binary remainder. A price of
    // 53.00 on a close of 52.30 gives 0.7 and 1.34 percent.
    double change = Cents(Cents(price) - Cents(close));
    return "130=" + Price(change) + ";131=" + Price(change * 100.0 / Cents(close)) + ";";
}

// A ';' inside a value travels as '^'.
std::string FieldValue(std::string value) {
    // A ';' ends a field in a row, so an unreplaced one would cut the value short. The holidays
    // "20270101;20270107;" become "20270101^20270107^".
    std::replace(value.begin(), value.end(), ';', '^');
    return value;
}

// A small deterministic wobble per symbol and step: -1..+1.
double Wobble(std::uint64_t a, std::uint64_t b) {
    // Mixes both inputs with wrapping unsigned arithmetic, then maps the remainder 0..2000 to
    // -1..+1 in steps of 0.001. Callers keep their series apart by offsets in b, such as 1000 + k
    // for closes and 5000 + k for spreads in the graphs.
    std::uint64_t x = a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E5ull);
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return static_cast<double>(x % 2001) / 1000.0 - 1.0;
}

// gmtime_r fills the caller's own struct rather than a shared buffer. Callers that need exchange
// time add two hours to t first.
std::tm Utc(std::time_t t) {
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// Field 117: 'yyyymmddhhmmss' and a 4-digit serial, in GMT.
std::string TradeTime(std::time_t now, unsigned serial) {
    std::tm tm = Utc(now);
    // The remainder keeps the serial four digits wide: 12345 goes out as 2345. The quotes are part
    // of the value.
    return FormatC("'%04d%02d%02d%02d%02d%02d%04u'", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                   tm.tm_hour, tm.tm_min, tm.tm_sec, serial % 10000);
}

// hhmmss, as the depth tables carry the time of their last change.
std::string TickerClock(std::time_t now) {
    // GMT like field 117, without the two hours that the headlines and graph bars add.
    std::tm tm = Utc(now);
    return FormatC("%02d%02d%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Gives a table id its name. The "T:" line that follows lists the columns as number=name, with
// "|N" on those that hold numbers.
std::string Declare(int id, const std::string& name) {
    return FormatC("E:%d=", id) + name;
}

// Up to the first '|' is the key, after it the fields: "D:33;1|1=1;2=Banks;" is row 1 of table 33.
// The key has to be built the same way in the load and in the ticks, or an update would not meet
// its row.
std::string Row(char kind, int table, const std::string& key, const std::string& row) {
    return std::string(1, kind) + FormatC(":%d;", table) + key + "|" + row;
}

// A row of a table that may go coded: "C:" with the short code in the key when coding is on,
// else "D:" with the symbol.
std::string MarketRow(const olbem::FieldCodec& codec, const FeedOptions& options, int table,
                      const Symbol& s, const std::string& keyTail, const std::string& row) {
    // Coding needs a short code of exactly two characters; a symbol with an empty or longer code
    // goes out plain even when coding is on.
    if (options.coded && s.code.size() == 2) {
        std::string binary;
        // When the codec yields nothing for the row, control falls through to the plain form, so
        // the row is still sent.
        if (codec.Encode(row, binary) > 0)
            return Row('C', table, s.code + ";" + keyTail, binary);
    }
    return Row('D', table, s.id + ";" + keyTail, row);
}

// Joins the field codes, the symbol codes and the codec that works with them. The codec is handed
// the addresses of its two neighbours, so keep the object in place while it is used; the builders
// hold it as a local and pass the codec on by reference.
struct Codec {
    olbem::FieldCode codes = MakeFieldCode();
    olbem::SymbolCode symbols;
    olbem::FieldCodec codec;
    explicit Codec(const MarketData& data) {
        // Symbols without a short code stay out of the dictionary; MarketRow sends their rows
        // plain.
        for (const Symbol& s : data.symbols)
            if (!s.code.empty())
                symbols.Add(s.id, s.code);
        codec.SetFieldCode(&codes);
        codec.SetDictionary(&symbols);
    }
};

// Yesterday's close also serves as the opening price, fields 104 and 107, and the best bid and ask
// lie one cent either side of the last price. The serial appears here only as the tail of the
// trade time. Fields 101 to 131 keep the meanings declared in BuildInitialLoad.
std::string StatsRow(const Symbol& s, double last, double high, double low, long vol, double value,
                     int trades, std::time_t now, unsigned serial) {
    return FormatC("101=%s;102=%d;103=%s;104=%s;105=%s;106=%s;107=%s;108=%ld;109=%.0f;110=%d;"
                   "111=%s;112=%s;",
                   s.id.c_str(), s.group, Price(last).c_str(), Price(s.price).c_str(),
                   Price(high).c_str(), Price(low).c_str(), Price(s.price).c_str(), vol, value,
                   trades, Price(last - 0.01).c_str(), Price(last + 0.01).c_str()) +
           ChangeFields(last, s.price) + "117=" + TradeTime(now, serial) + ";";
}

// The change is taken against the same close as in StatsRow, so a trade and a stats row built with
// one price show the same change. Field 411 carries the whole serial, while field 117 has just its
// last four digits.
std::string TradeRow(const Symbol& s, double price, long volume, unsigned serial, std::time_t now) {
    return FormatC("101=%s;102=%d;409=%s;410=%ld;411=%u;", s.id.c_str(), s.group,
                   Price(price).c_str(), volume, serial) +
           ChangeFields(price, s.price) + "117=" + TradeTime(now, serial) + ";";
}

// The last price of the initial load, which its trade and the market row share.
double LoadPrice(const Symbol& s, std::size_t i) {
    // Stays within 2 percent of the close: 52.30 gives a price between 51.254 and 53.346. It
    // depends on nothing but its arguments, so the two table loops can call it separately and
    // still agree.
    return s.price * (1.0 + Wobble(i, 0) * 0.02);
}

// An index has an id and yesterday's close, nothing else; IndexRow derives the rest.
struct IndexInfo {
    const char* id;
    double close;
};
// Kept apart from MarketData, so a script does not change them. Their rows go out in a lively feed
// only.
const IndexInfo kIndexes[] = {{"IDX30", 12480.5}, {"IDX70", 3120.25}, {"IDX100", 4675.75}};

// An index's row of the market table: it follows the market's mood at step n.
std::string IndexRow(const IndexInfo& x, std::size_t i, std::uint64_t n, std::time_t now) {
    // The integer division holds a level for four steps, so steps 4 to 7 share one price. The 50
    // keeps the indexes' series away from those of the first fifty symbols.
    const double last = x.close * (1.0 + Wobble(50 + i, n / 4) * 0.012);
    // Taken from the outer of the two prices and moved 0.2 percent further, so last and close both
    // lie inside the day's range.
    const double high = std::max(last, x.close) * 1.002, low = std::min(last, x.close) * 0.998;
    // Volume, value and trade count grow with n alone. At step 100 the volume is 250000 + 90000 =
    // 340000 and the value 340000 * 11.5 = 3910000.
    return FormatC("101=%s;102=1;103=%s;104=%s;105=%s;106=%s;107=%s;108=%llu;109=%.0f;110=%llu;",
                   x.id, Price(last).c_str(), Price(x.close).c_str(), Price(high).c_str(),
                   Price(low).c_str(), Price(x.close).c_str(), 250000ull + 900ull * n,
                   (250000.0 + 900.0 * double(n)) * 11.5, 400ull + n) +
           ChangeFields(last, x.close) + "117=" + TradeTime(now, unsigned(n % 10000)) + ";";
}

// The depth of a symbol around a price: five levels a side in both books, the volumes
// stirred by the step, so the depth moves with each trade.
std::vector<std::string> DepthRows(const Symbol& s, std::size_t i, double last, std::uint64_t n,
                                   std::time_t now) {
    // A base of 100 per level plus 0 to 800 in tens: level 0 holds 100 to 900, level 4 holds 500
    // to 1300. Seeding with i * 2 + side separates the two sides, and n * 8 + l separates the
    // levels of neighbouring steps as long as there are at most eight levels.
    auto volume = [&](int side, int l) {
        return 100 * (l + 1) +
               10 *
                   int(std::lround(
                       (Wobble(i * 2 + std::size_t(side), n * 8 + std::uint64_t(l)) + 1.0) * 40.0));
    };
    // Gives 1 to 7 orders, derived from the volume: 860 gives 1 + 8 % 7 = 2. Both lambdas return
    // the same result for the same side and level, so the sections below can call them again and
    // still agree.
    auto count = [&](int side, int l) { return 1 + (volume(side, l) / 100) % 7; };
    std::string byPrice = "101=" + s.id + FormatC(";1250=%d;1266=%d;", kPriceLevels, kPriceLevels);
    std::string details;
    for (int l = 0; l < kPriceLevels; ++l) {
        // One cent per level away from the price: 10.00 gives bids from 9.99 down to 9.95 and asks
        // from 10.01 up to 10.05.
        const std::string bid = Price(last - 0.01 * (l + 1)), ask = Price(last + 0.01 * (l + 1));
        byPrice += FormatC("%d=%s;%d=%d;%d=%d;%d=%s;%d=%d;%d=%d;", 1251 + 3 * l, bid.c_str(),
                           1252 + 3 * l, count(0, l), 1253 + 3 * l, volume(0, l), 1267 + 3 * l,
                           ask.c_str(), 1268 + 3 * l, count(1, l), 1269 + 3 * l, volume(1, l));
        // The same level again under the 1401 block, six fields a level. The asks run count,
        // volume, price and the bids price, volume, count; this order must match the column names
        // in AppendBooksByPrice.
        details += FormatC("%d=%d;%d=%d;%d=%s;%d=%s;%d=%d;%d=%d;", 1401 + 6 * l, count(1, l),
                           1402 + 6 * l, volume(1, l), 1403 + 6 * l, ask.c_str(), 1404 + 6 * l,
                           bid.c_str(), 1405 + 6 * l, volume(0, l), 1406 + 6 * l, count(0, l));
    }
    byPrice += "1400=" + TickerClock(now) + ";" + details;
    int asks = 0, bids = 0;
    std::string byOrder, orderDetails;
    for (int l = 0; l < kPriceLevels; ++l) {
        const std::string bid = Price(last - 0.01 * (l + 1)), ask = Price(last + 0.01 * (l + 1));
        // Sums of the levels sent, for fields 23 and 24, so the totals agree with the volumes in
        // the row.
        asks += volume(1, l);
        bids += volume(0, l);
        // The numbers step by three though a level uses two per side: level 0 has 1101 and 1102,
        // level 1 has 1104 and 1105.
        byOrder += FormatC("%d=%d;%d=%s;%d=%d;%d=%s;", 1101 + 3 * l, volume(1, l), 1102 + 3 * l,
                           ask.c_str(), 1132 + 3 * l, volume(0, l), 1133 + 3 * l, bid.c_str());
        orderDetails +=
            FormatC("%d=%d;%d=%s;%d=%s;%d=%d;", 1501 + 4 * l, volume(1, l), 1502 + 4 * l,
                    ask.c_str(), 1503 + 4 * l, bid.c_str(), 1504 + 4 * l, volume(0, l));
    }
    // Both books go plain whatever options.coded says; apart from the symbol in 101, their field
    // numbers are not in CodedFields.
    return {
        Row('D', kTableByPrice, s.id + ";", byPrice),
        Row('D', kTableByOrder, s.id + ";",
            "101=" + s.id +
                FormatC(";23=%d;24=%d;1100=%d;1131=%d;", asks, bids, kPriceLevels, kPriceLevels) +
                byOrder + "1500=" + TickerClock(now) + ";" + orderDetails)};
}

// A market's statistics row at step n: the day's totals grow with the ticks.
std::string MarketStatsRow(const MarketData& data, const Market& m, std::uint64_t n) {
    // Counts the market's symbols and how many are up.
    int count = 0, winners = 0;
    for (std::size_t i = 0; i < data.symbols.size(); ++i)
        if (data.symbols[i].group == m.id) {
            ++count;
            // The same seed as the price in BuildTick, so the symbol traded at step n counts as a
            // winner exactly when its wobble lifts it above its close. A wobble of zero counts as
            // a loser.
            winners += Wobble(i, n + 2) > 0 ? 1 : 0;
        }
    // At step 0 the three totals equal those of the initial load. Five symbols at step 10 give a
    // value of 625000 + 15000 = 640000, a volume of 45000 + 1100 = 46100 and 200 + 10 = 210
    // trades.
    return FormatC("1=%d;2=%llu;3=%llu;4=%llu;5=%d;6=%d;7=%d;", m.id,
                   (unsigned long long)count * 125000ull + 1500ull * n,
                   (unsigned long long)count * 9000ull + 110ull * n,
                   (unsigned long long)count * 40ull + n, count, winners, count - winners);
}

// Whether an exchange day is a trading day: Friday and Saturday are the weekend.
bool TradingDay(const std::tm& day) {
    // tm_wday counts from Sunday as 0, so 5 is Friday and 6 is Saturday.
    return day.tm_wday != 5 && day.tm_wday != 6;
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// can be kept.
const std::vector<std::string>& IndexSymbols() {
    static const std::vector<std::string> ids = [] {
        std::vector<std::string> out;
        for (const IndexInfo& x : kIndexes)
            out.push_back(x.id);
        return out;
    }();
    return ids;
}

// The step n decides everything but the time. With the six built-in symbols, n = 7 gives id 2007,
// category 2 and an Arabic headline that joins symbol 1 and event 1.
Headline BuildHeadline(const MarketData& data, std::uint64_t n, std::time_t now) {
    // English and Arabic headlines take turns, as the exchange's own news does.
    static const char* const kEvents[][2] = {
        {"reports higher quarterly profits", "تعلن عن ارتفاع أرباح الربع"},
        {"board proposes a cash dividend", "مجلس الإدارة يقترح توزيع أرباح نقدية"},
        {"trading volume doubles in the morning", "تضاعف حجم التداول في الصباح"},
        {"signs a new supply contract", "توقع عقد توريد جديد"},
        {"calls a general assembly", "تدعو إلى جمعية عامة"},
        {"shares reach a new monthly high", "السهم يسجل أعلى مستوى في شهر"}};
    Headline h;
    // Starting at 2000 keeps generated ids clear of the built-in news, whose ids are 1 to 3 and
    // 1001.
    h.id = 2000 + long(n);
    // Steps 4, 9, 14 and so on are exchange notices, category 1000; the others rotate through 1 to
    // 3.
    h.category = n % 5 == 4 ? 1000 : int(n % 3) + 1;
    const bool arabic = n % 2 == 1;
    // Exchange time is taken as a fixed two hours ahead of GMT, with no summer time.
    std::tm tm = Utc(now + 2 * 3600);
    const std::string when = FormatC("%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900,
                                     tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
    std::string header;
    if (h.category == 1000) {
        header = arabic ? "إشعار البورصة: مواعيد الجلسة دون تغيير"
                        : "Exchange notice: session times unchanged";
        h.content = arabic ? "تؤكد البورصة مواعيد جلسة اليوم."
                           : "The exchange confirms today's "
                             "session times.";
    } else {
        // Without symbols the headline is the event text alone, and the remainder by zero is
        // avoided.
        const Symbol* s = data.symbols.empty() ? nullptr : &data.symbols[n % data.symbols.size()];
        const auto& event = kEvents[n % std::size(kEvents)];
        header = s ? (arabic ? s->nameArab : s->nameEng) + " " + event[arabic ? 1 : 0]
                   : std::string(event[arabic ? 1 : 0]);
        // The time starts at position 11 of "yyyy-mm-dd hh:mm:ss", so substr leaves just the
        // clock.
        h.content =
            header +
            (arabic ? "." : ". Details were sent to the exchange at " + when.substr(11) + ".");
    }
    // The same layout as the news replies in BuiltIn: id, time, header, category. A notice has no
    // field 3, as the query for category 1000 does not select that column.
    h.row = FormatC("0=%ld;1=", h.id) + when + ".0;2=" + header + ";" +
            (h.category == 1000 ? std::string() : FormatC("3=%d;", h.category));
    return h;
}

// The position in this list is the field's code, and BuildInitialLoad announces the list in the
// same order. Reordering it therefore changes both sides together, but clients that hold an
// earlier load would read the codes wrongly.
const std::vector<int>& CodedFields() {
    static const std::vector<int> fields = {101, 117, 102, 103, 104, 105, 106, 107, 108,
                                            109, 110, 111, 112, 130, 131, 409, 410, 411};
    return fields;
}

// Numbers the fields from 0 in list order: 101 gets 0, 117 gets 1, 102 gets 2, up to 17 for 411.
olbem::FieldCode MakeFieldCode() {
    olbem::FieldCode codes;
    int code = 0;
    for (int f : CodedFields())
        codes.Add(f, code++);
    return codes;
}

// A complete sample: two markets, six symbols and the news replies. Five symbols belong to market
// 1 and one to market 2, whose close of 3.215 has more decimals than the feed sends.
MarketData MarketData::BuiltIn() {
    MarketData d;
    d.markets = {{1, "Main Market", "السوق الرئيسي", "20270101;20270107;"},
                 {2, "Over the Counter", "خارج المقصورة", "20270101;"}};
    d.symbols = {
        {"EGS60121C018", "FE", "COMI.CA", "Commercial Bank", "البنك التجاري", 1, 52.30},
        {"EGS30901C010", "AB", "ORWE.CA", "Oriental Weavers", "النساجون الشرقيون", 1, 7.85},
        {"EGS65571C019", "CD", "EAST.CA", "Eastern Company", "الشرقية للدخان", 1, 18.42},
        {"EGS3G0Z1C014", "GH", "HRHO.CA", "Hermes Holding", "هيرميس القابضة", 1, 14.06},
        {"EGS70431C019", "JK", "SWDY.CA", "Elsewedy Electric", "السويدي اليكتريك", 1, 9.99},
        {"EGS48031C016", "MN", "OTC1.CA", "Delta Sugar", "الدلتا للسكر", 2, 3.215},
    };
    // The news tables, answered by the text of the news window's queries (never run).
    const std::string akhbar = "*Select id, Akhbar_dateTime, Akhbar_Header";
    // The fields of a reply line are numbered from 0 in the order of the query's columns, so here
    // 3 is the category.
    d.replies.push_back({"Watch?",
                         akhbar + ", akhbar_category_id from Akhbar where "
                                  "akhbar_category_id < 100 order by id asc",
                         "Watch",
                         {"0=1;1=2026-12-24 09:30:00.0;2=افتتاح الجلسة;3=1;",
                          "0=2;1=2026-12-24 10:15:00.0;2=Commercial Bank results;3=2;",
                          "0=3;1=2026-12-24 11:00:00.0;2=ارتفاع المؤشر الرئيسي;3=1;"}});
    d.replies.push_back({"Watch?",
                         akhbar + " from Akhbar where akhbar_category_id = 1000 "
                                  "order by id asc",
                         "Watch",
                         {"0=1001;1=2026-12-24 09:00:00.0;2=مواعيد التداول;"}});
    d.replies.push_back({"Watch?",
                         "Select Company_number, Company_Name from Companies order by "
                         "Company_Name",
                         "Watch",
                         {"0=1;1=البنك التجاري;", "0=2;1=النساجون الشرقيون;"}});
    // One reply per article, because the id is part of the query text. The ids are those of the
    // two news lists above, and the bodies come as HTML, plain text and RTF.
    const char* contents[][2] = {
        {"1", "بدأت جلسة اليوم<br>بتداول نشط."},
        {"2", "Commercial Bank reports higher profits for the year."},
        {"3",
         "{\\rtf1\\ansi\\ansicpg1256 \\rtlpar {\\b \\'c7\\'e1\\'e3\\'c4\\'d4\\'d1} +1.2%\\par}"},
        {"1001", "تبدأ الجلسة الساعة العاشرة."},
    };
    for (const auto& c : contents)
        d.replies.push_back({"Watch?",
                             std::string("Select Akhbar_Content from Akhbar where id = ") + c[0],
                             "Watch",
                             {std::string("0=") + c[1] + ";"}});
    return d;
}

// A file that can't be read gives false, and the current data stays as it was.
bool MarketData::LoadScript(const std::string& path, std::string* error) {
    const auto text = platform::ReadWholeFile(path, error);
    return text && ParseScript(*text, error);
}

// Parses into a local copy and moves it over the object at the very end, so a bad script leaves
// the old data untouched. A good one replaces all of it, built-in replies included; nothing is
// merged. The error pointer may be null.
bool MarketData::ParseScript(const std::string& text, std::string* error) {
    MarketData d;
    std::istringstream in(text);
    ScriptLines lines(in);
    // Points at the last element of d.replies while its lines are read. A push_back could move the
    // elements, but the pointer is cleared at the next line that isn't indented, before anything
    // is added.
    Reply* open = nullptr;
    auto fail = [&](const std::string& why) {
        if (error)
            *error = FormatC("script line %d: ", lines.Number()) + why;
        return false;
    };
    // Fields separated by tabs; a line is one of
    //   symbol <id> <code> <reuters> <english> <arabic> <group> <close>
    //   market <id> <english> <arabic> <holidays>
    //   reply <key> <query> <command>      then "  <line>" lines, one per reply line
    std::string line;
    while (lines.Next(line)) {
        if (line[0] == ' ') {
            if (!open)
                return fail("reply line outside a reply");
            // Strips all leading spaces. Tabs inside a reply line stay, since the line is taken
            // before the split into fields.
            open->lines.push_back(line.substr(line.find_first_not_of(' ')));
            continue;
        }
        open = nullptr;
        std::vector<std::string> f;
        std::size_t start = 0;
        for (;;) {
            std::size_t tab = line.find('\t', start);
            // On the last field tab is npos; the length is then huge and substr stops at the end
            // of the line. Empty fields are kept, so two tabs in a row leave a symbol's code empty
            // without shifting the fields after it.
            f.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos)
                break;
            start = tab + 1;
        }
        // A ';' ends a field and a '|' ends a row's key, so neither may occur in a text that is
        // put into rows as it stands.
        auto hasBad = [](const std::string& s) {
            return s.find_first_of(";|") != std::string::npos;
        };
        if (f[0] == "symbol" && f.size() == 8) {
            Symbol s{
                f[1], f[2], f[3], f[4], f[5], platform::ReadLong(f[6]), platform::ReadNumber(f[7])};
            // The id is required as it is the key of the symbol's rows, and the close must be
            // positive because the percentage change divides by it. An empty short code is
            // accepted and means plain rows.
            if (s.id.empty() || hasBad(s.id) || hasBad(s.code) || hasBad(s.nameEng) ||
                hasBad(s.nameArab) || hasBad(s.reuters) || s.price <= 0)
                return fail("bad symbol");
            d.symbols.push_back(s);
        } else if (f[0] == "market" && f.size() == 5) {
            Market m{platform::ReadLong(f[1]), f[2], f[3], f[4]};
            // The holidays are not tested for ';', which separates their dates; FieldValue
            // replaces it when the market row is built.
            if (hasBad(m.nameEng) || hasBad(m.nameArab))
                return fail("bad market");
            d.markets.push_back(m);
        } else if (f[0] == "reply" && f.size() == 4) {
            d.replies.push_back({f[1], f[2], f[3], {}});
            open = &d.replies.back();
        } else {
            // A known word with the wrong number of tab-separated fields ends up here too.
            return fail("unknown line: " + line);
        }
    }
    // A script without markets is accepted, one without symbols is not.
    if (d.symbols.empty())
        return fail("no symbols");
    *this = std::move(d);
    return true;
}

namespace {

// The books by price level, also under the depth view's names.
void AppendBooksByPrice(std::vector<std::string>& out, const MarketData& data, std::time_t now) {
    // The first picture of the price book: columns for five levels, rows with three. The levels
    // lie around yesterday's close and have fixed sizes; in a lively feed DepthRows later replaces
    // a row under the same key with five levels.
    out.push_back(Declare(kTableByPrice, "MarketByPrice"));
    std::string columns =
        FormatC("T:%d;101=SymbolID;1250=BidLevels|N;1266=AskLevels|N;", kTableByPrice);
    for (int l = 0; l < kPriceLevels; ++l)
        columns += FormatC("%d=BidPrice%d|N;%d=BidCount%d|N;%d=BidVolume%d|N;"
                           "%d=AskPrice%d|N;%d=AskCount%d|N;%d=AskVolume%d|N;",
                           1251 + 3 * l, l, 1252 + 3 * l, l, 1253 + 3 * l, l, 1267 + 3 * l, l,
                           1268 + 3 * l, l, 1269 + 3 * l, l);
    // The same book under the depth view's names: per level the regular book's order count,
    // volume and price of each side, and the time of the last change.
    columns += "1400=TickerTime;";
    // The numbers and their order are those DepthRows writes, so a change here has to be made
    // there as well.
    for (int l = 0; l < kPriceLevels; ++l)
        columns += FormatC("%d=AskPriceDetails%dTotalRegBook|N;%d=AskPriceDetails%dTotalRegVol|N;"
                           "%d=AskPriceDetails%dPrice|N;%d=BidPriceDetails%dPrice|N;"
                           "%d=BidPriceDetails%dTotalRegVol|N;%d=BidPriceDetails%dTotalRegBook|N;",
                           1401 + 6 * l, l, 1402 + 6 * l, l, 1403 + 6 * l, l, 1404 + 6 * l, l,
                           1405 + 6 * l, l, 1406 + 6 * l, l);
    out.push_back(columns);
    for (std::size_t i = 0; i < data.symbols.size(); ++i) {
        const Symbol& s = data.symbols[i];
        // 1250 and 1266 give the levels filled, which must match the bounds of the two loops
        // below.
        std::string row = "101=" + s.id + ";1250=3;1266=3;";
        for (int l = 0; l < 3; ++l)
            row +=
                FormatC("%d=%s;%d=%d;%d=%d;%d=%s;%d=%d;%d=%d;", 1251 + 3 * l,
                        Price(s.price - 0.01 * (l + 1)).c_str(), 1252 + 3 * l, 2 + l, 1253 + 3 * l,
                        500 * (l + 1), 1267 + 3 * l, Price(s.price + 0.01 * (l + 1)).c_str(),
                        1268 + 3 * l, 1 + l, 1269 + 3 * l, 400 * (l + 1));
        row += "1400=" + TickerClock(now) + ";";
        // Repeats the prices, counts and volumes of the loop above, so the two views show one
        // book: level 0 has 500 in 2 orders on the bid and 400 in 1 order on the ask.
        for (int l = 0; l < 3; ++l)
            row +=
                FormatC("%d=%d;%d=%d;%d=%s;%d=%s;%d=%d;%d=%d;", 1401 + 6 * l, 1 + l, 1402 + 6 * l,
                        400 * (l + 1), 1403 + 6 * l, Price(s.price + 0.01 * (l + 1)).c_str(),
                        1404 + 6 * l, Price(s.price - 0.01 * (l + 1)).c_str(), 1405 + 6 * l,
                        500 * (l + 1), 1406 + 6 * l, 2 + l);
        out.push_back(Row('D', kTableByPrice, s.id + ";", row));
    }
}

// The first picture of the order book: columns for ten levels, rows with two.
void AppendBooksByOrder(std::vector<std::string>& out, const MarketData& data, std::time_t now) {
    out.push_back(Declare(kTableByOrder, "MarketByOrder"));
    std::string columns = FormatC("T:%d;101=SymbolID;23=TotalAskVolume|N;24=TotalBidVolume|N;"
                                  "1100=AskLevels|N;1131=BidLevels|N;",
                                  kTableByOrder);
    for (int l = 0; l < kOrderLevels; ++l)
        columns += FormatC("%d=AskVolume%d|N;%d=AskPrice%d|N;%d=BidVolume%d|N;%d=BidPrice%d|N;",
                           1101 + 3 * l, l, 1102 + 3 * l, l, 1132 + 3 * l, l, 1133 + 3 * l, l);
    columns += "1500=TickerTime;";
    for (int l = 0; l < kOrderLevels; ++l)
        columns += FormatC("%d=RegBookAskDetails%dTotalVol|N;%d=RegBookAskDetails%dPrice|N;"
                           "%d=RegBookBidDetails%dPrice|N;%d=RegBookBidDetails%dTotalVol|N;",
                           1501 + 4 * l, l, 1502 + 4 * l, l, 1503 + 4 * l, l, 1504 + 4 * l, l);
    out.push_back(columns);
    for (const Symbol& s : data.symbols) {
        // The totals are written out by hand and must equal the levels below: asks 300 + 600 =
        // 900, bids 500 + 1000 = 1500.
        std::string row = "101=" + s.id + ";23=900;24=1500;1100=2;1131=2;";
        for (int l = 0; l < 2; ++l)
            row += FormatC("%d=%d;%d=%s;%d=%d;%d=%s;", 1101 + 3 * l, 300 + 300 * l, 1102 + 3 * l,
                           Price(s.price + 0.01 * (l + 1)).c_str(), 1132 + 3 * l, 500 + 500 * l,
                           1133 + 3 * l, Price(s.price - 0.01 * (l + 1)).c_str());
        row += "1500=" + TickerClock(now) + ";";
        for (int l = 0; l < 2; ++l)
            row += FormatC("%d=%d;%d=%s;%d=%s;%d=%d;", 1501 + 4 * l, 300 + 300 * l, 1502 + 4 * l,
                           Price(s.price + 0.01 * (l + 1)).c_str(), 1503 + 4 * l,
                           Price(s.price - 0.01 * (l + 1)).c_str(), 1504 + 4 * l, 500 + 500 * l);
        out.push_back(Row('D', kTableByOrder, s.id + ";", row));
    }
}

} // namespace

// The order of the lines matters: the base year and the field codes, then the symbols with their
// short codes, then the tables that may go coded, and the closing lines at the end. In each table
// the name and columns come before the rows.
std::vector<std::string> BuildInitialLoad(const MarketData& data, const FeedOptions& options,
                                          std::time_t now) {
    Codec c(data);
    std::vector<std::string> out;
    // The year first, so that every coded date packs against it; then the field codes.
    out.push_back(FormatC("FDef:%d", options.baseYear));
    std::string fields;
    // Joins the numbers with commas in code order, the same order MakeFieldCode counts in.
    for (int f : CodedFields())
        fields += (fields.empty() ? "" : ",") + std::to_string(f);
    out.push_back("FDef:0|" + fields);
    out.push_back("STimes:09:45:00|14:49:00|10:30:00|15:29:00");
    std::string holidays;
    // The general holidays are those of market 1, and empty when there is no such market. The ';'
    // stays here, as this line is not a table row.
    for (const Market& m : data.markets)
        if (m.id == 1)
            holidays = m.holidays;
    out.push_back("GHols:" + holidays);

    // Short codes before any row that uses them.
    out.push_back(Declare(kTableAllSymbols, "All_Symbols"));
    out.push_back(FormatC("T:%d;2=SCode;3=Symbol_Code;4=Eng_Name;5=Arb_Name;", kTableAllSymbols));
    for (const Symbol& s : data.symbols)
        out.push_back(Row('D', kTableAllSymbols, s.id,
                          Wire("2=" + s.code + ";3=" + s.reuters + ";4=" + s.nameEng +
                               ";5=" + s.nameArab + ";")));

    out.push_back(Declare(kTableMarket, "Market"));
    out.push_back(FormatC("T:%d;1=ID|N;2=Name_Eng;3=Name_Arab;4=Hol_Str;5=Session_Times;"
                          "6=Weekend|N;",
                          kTableMarket));
    for (const Market& m : data.markets)
        out.push_back(Row('D', kTableMarket, std::to_string(m.id),
                          Wire(FormatC("1=%d;2=", m.id) + m.nameEng + ";3=" + m.nameArab +
                               ";4=" + FieldValue(m.holidays) +
                               ";5=09:45:00|14:49:00|10:30:00|15:29:00;6=96;")));

    out.push_back(Declare(kTableMarketState, "MarketState"));
    out.push_back(
        FormatC("T:%d;100=MarketID|N;102=BoardID|N;103=State;104=StateTime;", kTableMarketState));
    // Keyed by market and board, with board 0. The state is a fixed Open, whatever the time.
    for (const Market& m : data.markets)
        out.push_back(Row('D', kTableMarketState, FormatC("%d;0;", m.id),
                          FormatC("100=%d;102=0;103=Open;104=10:00:00;", m.id)));

    out.push_back(Declare(kTableMarketStats, "MarketStats"));
    out.push_back(FormatC("T:%d;1=GroupID|N;2=Tradedtodaysvalue|N;3=Tradedtodaysvol|N;"
                          "4=Tradedtodaystrades|N;5=Tradednumsyms|N;6=Advancesnumsyms|N;"
                          "7=Declinesnumsyms|N;",
                          kTableMarketStats));
    for (const Market& m : data.markets) {
        int count = 0;
        for (const Symbol& s : data.symbols)
            count += s.group == m.id;
        // The totals of MarketStatsRow at step 0, but with the symbols split in half: five give
        // two up and three down.
        out.push_back(Row('D', kTableMarketStats, std::to_string(m.id),
                          FormatC("1=%d;2=%d;3=%d;4=%d;5=%d;6=%d;7=%d;", m.id, count * 125000,
                                  count * 9000, count * 40, count, count / 2, count - count / 2)));
    }

    // One watch list, the first market's symbols: the selection windows wait for a list.
    constexpr int kTableWatchLists = 33, kTableWatchListSymbols = 34;
    out.push_back(Declare(kTableWatchLists, "WsList"));
    out.push_back(FormatC("T:%d;1=ID|N;2=Name_Eng;3=Name_Arab;", kTableWatchLists));
    out.push_back(Row('D', kTableWatchLists, "1",
                      Wire("1=1;2=Banks;3=\xD8\xA7\xD9\x84\xD8\xA8\xD9\x86\xD9\x88\xD9\x83;")));
    out.push_back(Declare(kTableWatchListSymbols, "WsListDef"));
    out.push_back(FormatC("T:%d;1=ID|N;2=List_id|N;3=isin;", kTableWatchListSymbols));
    int listed = 0;
    for (const Symbol& s : data.symbols)
        if (!data.markets.empty() && s.group == data.markets.front().id) {
            // The running number from 1 is both the row's key and its field 1; field 2 ties it to
            // list 1 above. Without markets the list stays empty, as the test for empty comes
            // before front().
            ++listed;
            out.push_back(Row('D', kTableWatchListSymbols, std::to_string(listed),
                              FormatC("1=%d;2=1;3=", listed) + s.id + ";"));
        }

    out.push_back(Declare(kTableSymbolStats, "SymbolMarketStats"));
    out.push_back(FormatC("T:%d;101=SymbolID;102=GroupID|N;103=LastTradePrice|N;"
                          "104=YestClose|N;105=DailyHighPrice|N;106=DailyLowPrice|N;"
                          "107=OpenPrice|N;108=TodaysVol|N;109=TodaysValue|N;"
                          "110=TodaysTrades|N;111=BestBidPrice|N;112=BestAskPrice|N;"
                          "115=Reuters;",
                          kTableSymbolStats));
    // Columns under a second table id, without a name line or rows of its own in this load.
    out.push_back(FormatC("T:%d;113=LastTradeVol|N;114=SymbolState;", kTableSymbolStatsMore));
    unsigned serial = 1;
    for (std::size_t i = 0; i < data.symbols.size(); ++i) {
        const Symbol& s = data.symbols[i];
        double last = LoadPrice(s, i);
        // Volume and trades grow with the index: symbol 2 has 1000 + 74 = 1074 shares in 12
        // trades. High and low lie five cents beyond the outer of last price and close.
        out.push_back(
            MarketRow(c.codec, options, kTableSymbolStats, s, FormatC("%d;", s.group),
                      StatsRow(s, last, std::max(last, s.price) + 0.05,
                               std::min(last, s.price) - 0.05, 1000 + 37 * long(i),
                               (1000 + 37 * double(i)) * last, 10 + int(i), now, serial++) +
                          "115=" + s.reuters + ";"));
    }
    // Step 0 of the indexes, in the symbols' own table and under group 1, so that the ticks have
    // rows to update.
    if (options.lively)
        for (std::size_t i = 0; i < std::size(kIndexes); ++i)
            out.push_back(Row('D', kTableSymbolStats, FormatC("%s;1;", kIndexes[i].id),
                              IndexRow(kIndexes[i], i, 0, now)));

    out.push_back(Declare(kTableTrades, "SymbolTrade"));
    out.push_back(FormatC("T:%d;101=SymbolID;102=GroupID|N;409=TradePrice|N;410=TradeVolume|N;"
                          "411=TradeSerial|N;130=PriceChange|N;131=PercentChange|N;117=TradeTime;",
                          kTableTrades));
    // Starts over at 1, so a symbol's trade gets the serial its stats row had and both carry the
    // same trade time.
    serial = 1;
    for (std::size_t i = 0; i < data.symbols.size(); ++i) {
        const Symbol& s = data.symbols[i];
        out.push_back(MarketRow(c.codec, options, kTableTrades, s, FormatC("%u;", serial),
                                TradeRow(s, LoadPrice(s, i), 100, serial, now)));
        // Counted on its own line because the statement above uses the serial three times, and the
        // order in which arguments are evaluated is not fixed.
        ++serial;
    }

    AppendBooksByPrice(out, data, now);
    AppendBooksByOrder(out, data, now);

    // The closing lines come after the last table, so a client that waits for them has the whole
    // load.
    out.push_back("TablesSent:");
    out.push_back("RunVersion:" + options.version);
    out.push_back("AllSent:" + options.version);
    return out;
}

// One trade per step, the symbols taking turns by n. A plain feed gets the stats and trade rows; a
// lively one also the symbol's two books, its market's totals and one index. Without symbols the
// result is empty.
std::vector<std::string> BuildTick(const MarketData& data, const FeedOptions& options,
                                   std::uint64_t n, std::time_t now) {
    std::vector<std::string> out;
    if (data.symbols.empty())
        return out;
    Codec c(data);
    std::size_t i = n % data.symbols.size();
    const Symbol& s = data.symbols[i];
    // Within 3 percent of the close. MarketStatsRow uses the same n + 2 to tell winners from
    // losers, so the two must change together.
    double last = s.price * (1.0 + Wobble(i, n + 2) * 0.03);
    // Cycles through 10 to 170 in tens: step 20 gives 10 + 3 * 10 = 40.
    long volume = 10 + static_cast<long>(n % 17) * 10;
    // Starts at 1000, above the load's serials while there are fewer than 1000 symbols.
    auto serial = static_cast<unsigned>(1000 + n);
    out.push_back(
        MarketRow(c.codec, options, kTableSymbolStats, s, FormatC("%d;", s.group),
                  StatsRow(s, last, std::max(last, s.price) + 0.05, std::min(last, s.price) - 0.05,
                           1000 + volume * long(n), (1000.0 + double(volume) * double(n)) * last,
                           10 + int(n), now, serial)));
    out.push_back(MarketRow(c.codec, options, kTableTrades, s, FormatC("%u;", serial),
                            TradeRow(s, last, volume, serial, now)));
    if (options.lively) {
        // The price goes in rounded, so the levels lie whole cents away from the trade price just
        // sent.
        for (std::string& l : DepthRows(s, i, Cents(last), n, now))
            out.push_back(std::move(l));
        for (const Market& m : data.markets)
            if (m.id == s.group)
                out.push_back(
                    Row('D', kTableMarketStats, std::to_string(m.id), MarketStatsRow(data, m, n)));
        // One index per step in turn, so each of the three is refreshed every third step.
        const std::size_t x = n % std::size(kIndexes);
        out.push_back(Row('D', kTableSymbolStats, FormatC("%s;1;", kIndexes[x].id),
                          IndexRow(kIndexes[x], x, n, now)));
    }
    return out;
}

// Exchange time, GMT plus two hours, with the day before the month.
std::string BuildDateTime(std::time_t now) {
    std::tm tm = Utc(now + 2 * 3600);
    return FormatC("DateTime:%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                   tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

namespace {

// A few hundred bars of trading days back from now, oldest first: minute or hour bars of the
// sessions (10:00 to 15:00 exchange time, none after now), or one bar a day. The closes walk
// back from yesterday's close, so the newest bars meet the live prices.
std::vector<std::string> LivelyGraphRows(const olbem::FieldCodec& codec, const FeedOptions& options,
                                         const Symbol& s, std::size_t index, long id, int unit,
                                         int count, std::time_t now) {
    // Collects the bar times newest first, turns them round, then walks the closes back from the
    // end.
    constexpr int kBars = 300;
    // Minutes between bars: unit 4 counts hours, lower units minutes. Units above 4 give day bars
    // and use neither the step nor the count. The count must be at least 1, which the caller
    // ensures, or the loop over the day would not advance.
    const int step = unit == 4 ? 60 * count : count;
    const std::time_t exchangeNow = now + 2 * 3600;
    const std::tm today = Utc(exchangeNow);
    const int nowMinutes = today.tm_hour * 60 + today.tm_min;
    std::vector<std::string> when;
    // Goes back a day at a time from today until 300 bars are found; the limit of 2000 days ends
    // the search in any case.
    for (int back = 0; int(when.size()) < kBars && back < 2000; ++back) {
        const std::tm d = Utc(exchangeNow - std::time_t(back) * 86400);
        if (!TradingDay(d))
            continue;
        const std::string date =
            FormatC("%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        if (unit > 4) {
            when.push_back(date);
            continue;
        }
        std::vector<std::string> dayBars;
        // Today's bars end at the current minute: at 10:07 five-minute bars give 10:00 and 10:05.
        // Earlier days run up to, not including, 15:00, which makes 60 such bars a day.
        for (int m = 10 * 60; m < 15 * 60 && (back > 0 || m <= nowMinutes); m += step)
            dayBars.push_back(date + FormatC(" %02d:%02d", m / 60, m % 60));
        // Takes the day from its end so the list stays newest first; when the 300 are reached in
        // mid-day, the day's oldest bars are the ones left out.
        for (auto it = dayBars.rbegin(); it != dayBars.rend() && int(when.size()) < kBars; ++it)
            when.push_back(*it);
    }
    std::reverse(when.begin(), when.end());
    std::vector<double> closes(when.size());
    double close = s.price;
    // Counts down to 0 without the unsigned index wrapping, and does nothing when there are no
    // bars. The newest bar closes at yesterday's close; each older one is found by undoing a move
    // of at most 2 percent for days or 0.4 percent within a day.
    for (std::size_t k = closes.size(); k-- > 0;) {
        closes[k] = close;
        close /= 1.0 + Wobble(index, 1000 + k) * (unit > 4 ? 0.02 : 0.004);
    }
    std::vector<std::string> out;
    for (std::size_t k = 0; k < when.size(); ++k) {
        // A bar opens where the one before it closed, so the chart has no gaps; the first bar has
        // none before it and opens at its own close.
        const double open = k > 0 ? closes[k - 1] : closes[k];
        // The absolute value keeps the spread from going negative, so high and low enclose both
        // open and close.
        const double spread = std::fabs(Wobble(index, 5000 + k)) * (unit > 4 ? 0.015 : 0.003);
        const double high = std::max(open, closes[k]) * (1.0 + spread);
        const double low = std::min(open, closes[k]) * (1.0 - spread);
        // Between 1000 and 6000.
        const long volume = 1000 + long(std::lround((Wobble(index, 9000 + k) + 1.0) * 2500.0));
        std::string row = FormatC("%ld|%zu,", id, k + 1) + when[k] + "," + Price(open) + "," +
                          Price(high) + "," + Price(low) + "," + Price(closes[k]) + "," +
                          std::to_string(volume);
        std::string binary;
        // The row has eight values, from the request id to the volume. Any result but 8 from the
        // encoder sends it as text instead.
        if (options.coded && codec.EncodeGraphRecord(row, binary) == 8)
            out.push_back("G:" + binary);
        else
            out.push_back("Graph:" + row);
    }
    return out;
}

} // namespace

// Answers a chart request with a line per bar, each carrying the request id and the bar's number
// from 1. A query without a unit or with an unknown symbol gives an empty reply.
std::vector<std::string> BuildGraphReply(const MarketData& data, const FeedOptions& options,
                                         long id, const std::string& query, std::time_t now) {
    std::vector<std::string> out;
    // "**<symbol>|<unit><count>" for intraday units, "<symbol>|<unit><count>[:date]" else.
    std::string q = query.rfind("**", 0) == 0 ? query.substr(2) : query;
    std::size_t bar = q.find('|');
    if (bar == std::string::npos || bar + 1 >= q.size())
        return out;
    std::string symbol = q.substr(0, bar);
    // The first character after the bar is the unit and the rest the count: "**EGS60121C018|15"
    // asks for unit 1 with a count of 5.
    int unit = q[bar + 1] - '0';
    int count = platform::ReadLong(q.substr(bar + 2));
    // A count that is missing or not positive becomes 1, so minute bars keep moving forward.
    if (count <= 0)
        count = 1;
    const Symbol* s = nullptr;
    std::size_t index = 0;
    for (std::size_t i = 0; i < data.symbols.size(); ++i)
        if (data.symbols[i].id == symbol) {
            // The index goes with the symbol because it seeds the wobble; the search runs on, so
            // of two equal ids the later wins.
            s = &data.symbols[i];
            index = i;
        }
    if (!s)
        return out;
    Codec c(data);
    std::tm day = Utc(now + 2 * 3600);
    if (options.lively)
        return LivelyGraphRows(c.codec, options, *s, index, id, unit, count, now);
    constexpr int kBars = 20;
    for (int k = 0; k < kBars; ++k) {
        std::string when;
        if (unit <= 4) {
            // Minute bars of today's session from 10:00 exchange time, none past 15:00: hour
            // bars must not run into the next day.
            int minutes = 10 * 60 + k * (unit == 4 ? 60 : count);
            // Hour bars run from 10:00 to 15:00, six in all, and ignore the count. Twenty
            // five-minute bars end at 11:35 and don't reach the limit. The current time is not
            // looked at here.
            if (minutes > 15 * 60)
                break;
            when = FormatC("%04d-%02d-%02d %02d:%02d", day.tm_year + 1900, day.tm_mon + 1,
                           day.tm_mday, minutes / 60, minutes % 60);
        } else {
            // Oldest first: bar 0 is 19 days ago and bar 19 is today. Weekends are included,
            // unlike in the lively rows.
            std::tm d = Utc(now + 2 * 3600 - static_cast<std::time_t>(kBars - 1 - k) * 86400);
            when = FormatC("%04d-%02d-%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        }
        // Open and close are drawn separately, each within 4 percent of yesterday's close, so
        // neighbouring bars need not meet.
        double close = s->price * (1.0 + Wobble(index, 100 + k) * 0.04);
        double open = s->price * (1.0 + Wobble(index, 200 + k) * 0.04);
        double high = std::max(open, close) * 1.01;
        double low = std::min(open, close) * 0.99;
        std::string row = FormatC("%ld|%d,", id, k + 1) + when + "," + Price(open) + "," +
                          Price(high) + "," + Price(low) + "," + Price(close) + "," +
                          std::to_string(1000 + 10 * k);
        std::string binary;
        if (options.coded && c.codec.EncodeGraphRecord(row, binary) == 8)
            out.push_back("G:" + binary);
        else
            out.push_back("Graph:" + row);
    }
    return out;
}

// Answers with the orders table: its name, its columns and six made-up orders for the symbol. An
// unknown symbol gets no lines at all, not even the declaration.
std::vector<std::string> BuildOrdersReply(const MarketData& data, const std::string& payload) {
    std::vector<std::string> out;
    // Takes the text before the first '|', or the whole payload when there is none.
    const std::string symbol = payload.substr(0, payload.find('|'));
    const auto s = std::find_if(data.symbols.begin(), data.symbols.end(),
                                [&](const Symbol& x) { return x.id == symbol; });
    if (s == data.symbols.end())
        return out;
    out.push_back(Declare(olbem::kTableOrders, "Orders"));
    out.push_back(FormatC("T:%d;1=OrderNumber|N;2=Time;3=Volume|N;4=Price|N;101=SymbolID;"
                          "6=OrderType|N;7=Deleted|N;",
                          olbem::kTableOrders));
    // The index gives each symbol its own block of order numbers: symbol 2 has 3000 to 3005, so
    // rows of different symbols don't overwrite each other under the same key.
    const int index = int(s - data.symbols.begin());
    for (int k = 0; k < 6; ++k) {
        // The first three orders are type 0 and priced above the close, the last three type 1 and
        // below it, in steps of five cents. For a close of 52.30, order 4 is type 1 at 52.30 -
        // 0.10 = 52.20.
        const int type = k < 3 ? 0 : 1;
        const double step = 0.05 * (k % 3 + 1);
        const double price = type == 0 ? s->price + step : s->price - step;
        const std::string number = std::to_string(1000 * (index + 1) + k);
        const std::string row = "1=" + number + ";2=" + FormatC("10:%02d:00", k) +
                                ";3=" + std::to_string(100 * (k + 1)) + ";4=" + Price(price) +
                                ";101=" + s->id + ";6=" + std::to_string(type) + ";7=0;";
        out.push_back(Row('D', olbem::kTableOrders, number, platform::ToCp1256(row)));
    }
    return out;
}

} // namespace loopback
