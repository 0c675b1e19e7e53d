#include "tools/seed/SeedRoot.h"

#include <sqlite3.h>

#include <fstream>
#include <system_error>
#include <vector>

#include "tools/market/MarketData.h"

namespace seed {

namespace {

// The schema the start-up queries read. Column names as the queries spell them.
const char* kSchema = R"sql(
create table entity(ID integer primary key, TableName varchar(64), arraylen integer);
create table Sectors(Sector_Code integer primary key, Eng_Name varchar(60), Arb_Name varchar(60));
create table Symbolinfo(Symbol_Code varchar(8), isin varchar(12) primary key,
  Eng_Name varchar(60), Reuters varchar(20), Sector_ID integer, Arb_Name varchar(60),
  otc integer, currency varchar(3), market integer, Short_Name_Eng varchar(20),
  Short_Name_Arab varchar(20), UpdateRef integer, Deleted integer);
create table MarketNames(MarketID integer primary key, Eng_Name varchar(60), Arb_Name varchar(60));
create table Market(ID integer primary key, Session_Times varchar(40), Weekend integer,
  Holidays varchar(400));
create table OrdersAll(SymbolID varchar(12), OrderID varchar(20), Price double, Volume integer);
create table TradesAll(SymbolID varchar(12), TradeID varchar(20), Price double, Volume integer);
create table History(SymbolID varchar(12), TDate datetime, Open double, Close double,
  High double, Low double, Volume integer);
create table MarketFlag(Val integer primary key, Eng_Name varchar(40), Arb_Name varchar(40));
create table OrderStatus(Val integer primary key, Eng_Name varchar(40), Arb_Name varchar(40));
create table OrderType(Val integer primary key, Eng_Name varchar(40), Arb_Name varchar(40));
create table Curr(Code varchar(3) primary key, Symbol_Eng varchar(8), Symbol_Arab varchar(8),
  Name_Eng varchar(40), Name_Arab varchar(40));
create table StockPrice(SymbolID varchar(12) primary key, Last double, UpdateRef integer);
)sql";

struct Sector {
    int code;
    const char* eng;
    const char* arb;
};
// One sector per kind of business of the data set's companies.
const Sector kSectors[] = {{1, "Banks", "البنوك"},
                           {2, "Textiles", "المنسوجات"},
                           {3, "Food and Tobacco", "الأغذية والتبغ"},
                           {4, "Financial Services", "الخدمات المالية"},
                           {5, "Industrials", "الصناعة"}};

class Db {
public:
    explicit Db(const std::string& path) { m_ok = sqlite3_open(path.c_str(), &m_db) == SQLITE_OK; }
    ~Db() { sqlite3_close(m_db); }
    bool Ok() const { return m_ok; }
    bool Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        m_error = message ? message : "sqlite error";
        sqlite3_free(message);
        return false;
    }
    // Binds every value as text (or null for an empty optional) and runs once.
    bool Insert(const char* sql, const std::vector<std::string>& values) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            m_error = sqlite3_errmsg(m_db);
            return false;
        }
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), values[i].c_str(), int(values[i].size()),
                              SQLITE_TRANSIENT);
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok)
            m_error = sqlite3_errmsg(m_db);
        sqlite3_finalize(st);
        return ok;
    }
    const std::string& Error() const { return m_error; }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
    std::string m_error;
};

} // namespace

bool WriteSeedDatabase(const std::filesystem::path& root, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const std::filesystem::path file = root / "QebLocal.mdb";
    std::filesystem::remove(file, ec);
    {
        Db db(file.string());
        if (!db.Ok())
            return fail("cannot create " + file.string());
        if (!db.Exec("begin") || !db.Exec(kSchema))
            return fail(db.Error());
        const loopback::MarketData data = loopback::MarketData::BuiltIn();
        bool ok = true;
        const char* tables[] = {"Sectors",     "Symbolinfo", "MarketNames", "Market",
                                "OrdersAll",   "TradesAll",  "History",     "MarketFlag",
                                "OrderStatus", "OrderType",  "Curr",        "StockPrice"};
        int id = 1;
        for (const char* t : tables)
            ok = ok && db.Insert("insert into entity values(?, ?, 0)", {std::to_string(id++), t});
        for (const Sector& s : kSectors)
            ok = ok && db.Insert("insert into Sectors values(?, ?, ?)",
                                 {std::to_string(s.code), s.eng, s.arb});
        int n = 0;
        for (const loopback::Symbol& s : data.symbols) {
            const int sector = int(n % std::size(kSectors)) + 1;
            const bool otc = s.group == 2;
            ok = ok &&
                 db.Insert(
                     "insert into Symbolinfo values(?, ?, ?, ?, ?, ?, ?, 'EGP', ?, ?, ?, ?, 0)",
                     {s.code, s.id, s.nameEng, s.reuters, std::to_string(sector), s.nameArab,
                      otc ? "1" : "0", std::to_string(s.group),
                      s.reuters.substr(0, s.reuters.find('.')),
                      s.nameArab.substr(0, s.nameArab.find(' ')), std::to_string(++n)});
            ok = ok && db.Insert("insert into StockPrice values(?, ?, ?)",
                                 {s.id, std::to_string(s.price), std::to_string(n)});
        }
        for (const loopback::Market& m : data.markets) {
            ok = ok && db.Insert("insert into MarketNames values(?, ?, ?)",
                                 {std::to_string(m.id), m.nameEng, m.nameArab});
            ok = ok && db.Insert("insert into Market values(?, '09:45|14:49|10:30|15:29', 96, ?)",
                                 {std::to_string(m.id), m.holidays});
        }
        ok = ok && db.Exec("insert into MarketFlag values(0, 'Closed', 'مغلق');"
                           "insert into MarketFlag values(1, 'Open', 'مفتوح');"
                           "insert into OrderStatus values(0, 'Pending', 'معلق');"
                           "insert into OrderStatus values(1, 'Filled', 'منفذ');"
                           "insert into OrderStatus values(2, 'Cancelled', 'ملغي');"
                           "insert into OrderType values(0, 'Limit', 'محدد');"
                           "insert into OrderType values(1, 'Market', 'سوق');"
                           "insert into Curr values('EGP', 'LE', 'ج.م', 'Egyptian Pound',"
                           " 'جنيه مصري');");
        if (!ok || !db.Exec("commit"))
            return fail(db.Error());
    }
    // The data-link file names the database by its logical path, which the driver maps.
    std::ofstream udl(root / "qeblocal.udl", std::ios::binary | std::ios::trunc);
    udl << "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\qeb\\QebLocal.mdb\r\n";
    if (!udl)
        return fail("cannot write qeblocal.udl");
    return true;
}

bool WriteDefaultProfile(const std::filesystem::path& root, std::string* error) {
    // The workspace archive: little-endian int32 and byte-length-prefixed text.
    std::string b;
    auto L = [&](std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(char(std::uint32_t(v) >> (8 * i)));
    };
    auto S = [&](const std::string& text) {
        b.push_back(char(text.size()));
        b += text;
    };
    L(-2);      // the current format, with the links text
    L(1);       // saved in English
    L(1);       // one window
    S("Olbem"); // a Data Display
    S("__1");   // a new document, its content embedded after its placement
    L(0);       // normal rectangle: left, top, right, bottom
    L(0);
    L(640);
    L(360);
    L(-1); // minimised position: none
    L(-1);
    L(1); // shown normally
    // The embedded document: a new view's definition record, as the grid view writes it.
    for (int i = 0; i < 5; ++i)
        S(""); // database path, table, order, filter, group
    for (std::int32_t v : {20, 20, 500, 300})
        L(v);          // the view's own frame rectangle
    L(0x000C0000);     // options word: the alarm and symbol blocks follow
    L(0);              // title shown
    S("");             // query text
    L(0);              // kept value
    L(0);              // alarm off
    S("");             // alarm sound
    L(0);              // union history
    L(0);              // not in symbol mode
    b.append(2, '\0'); // no columns
    // The list state, font and title records of a new view.
    static const unsigned char kNewViewTail[] = {
        0x00, 0x00, 0x00, 0x00, 0x01, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF,
        0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00};
    b.append(reinterpret_cast<const char*>(kNewViewTail), sizeof kNewViewTail);
    for (std::uint32_t c : {0xC0C0C0u, 0x80FFFFu, 0x808080u, 0xC0C0C0u, 0x000000u})
        L(std::int32_t(c)); // list colours Col1, Col2, Bg1, Bg2, Fg
    for (std::uint32_t c :
         {0x000000u, 0x000080u, 0x008000u, 0x008080u, 0x800000u, 0x800080u, 0x808000u, 0x808080u,
          0x000000u, 0x0000FFu, 0x00FF00u, 0x00FFFFu, 0xFF0000u, 0xFF00FFu, 0xFFFF00u, 0xFFFFFFu})
        L(std::int32_t(c)); // custom colours; top byte of the first 0: no palette theme
    // The main frame: its information bar and main tool bar in the top rebar, as a new frame
    // has them (band records, the first bringing its class); no bands in the other three.
    auto W = [&](std::uint16_t v) {
        b.push_back(char(v & 0xFF));
        b.push_back(char(v >> 8));
    };
    L(2);
    W(0xFFFF); // a new class: schema 0, its name
    W(0);
    W(9);
    b += "ReBarInfo";
    S("State");
    L(1); // the information bar
    for (int i = 0; i < 4; ++i)
        L(0);  // the band rectangle, taken again from the rebar when stored
    W(0x8001); // the same class
    S("Toolbar");
    L(2); // the main tool bar
    for (int i = 0; i < 4; ++i)
        L(0);
    for (int bar = 1; bar < 4; ++bar)
        L(0);
    S("");    // no links, no workspace membership
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    const std::filesystem::path file = root / "DEFAULT.STO";
    const std::filesystem::path part = root / "DEFAULT.STO.new";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(b.data(), std::streamsize(b.size()));
        if (!out) {
            if (error)
                *error = "cannot write " + part.string();
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        if (error)
            *error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace seed
