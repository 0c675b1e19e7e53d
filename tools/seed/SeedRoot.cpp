/*
 * Builds the files a new workstation folder starts with: an SQLite database filled from the
 * built-in market data, and binary records made with the workstation's own classes. For the table
 * views, Column constants become ColumnDefs in MakeColumn, MakeView gathers them into a
 * ViewDefinition, and SaveViewFile turns that into bytes for WriteBytes. Chart and split-window
 * records are serialised from real widgets that are never shown, so EnsureWindowLayer must run
 * before such a widget is made. WriteSeedRoot runs these steps in a fixed order and stops at the
 * first failure, leaving earlier files in place; CopyHelpPages works on its own.
 */
#include "tools/seed/SeedRoot.h"

#include <sqlite3.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <system_error>
#include <vector>

#include <QApplication>
#include <QLayout>

#include "charting/DBsMan.h"
#include "platform/core/Archive.h"
#include "platform/core/FileReplace.h"
#include "series/GFunc.h"
#include "series/PGraph.h"
#include "series/TradeDate.h"
#include "tools/market/MarketData.h"
#include "workstation/community/ClubsFrame.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/HelpPages.h"
#include "workstation/shell/ReBarInfo.h"
#include "workstation/views/ColumnDef.h"
#include "workstation/views/PView.h"
#include "workstation/views/SelChild.h"
#include "workstation/views/SelList.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZorvView.h"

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
create table MarketFlag(Val integer primary key, Text_Eng varchar(40), Text_Arab varchar(40));
create table OrderStatus(Val integer primary key, Text_Eng varchar(40), Text_Arab varchar(40));
create table OrderType(Val integer primary key, Text_Eng varchar(40), Text_Arab varchar(40));
create table Curr(Code varchar(3) primary key, Symbol_Eng varchar(8), Symbol_Arab varchar(8),
  Name_Eng varchar(40), Name_Arab varchar(40));
create table StockPrice(SymbolID varchar(12) primary key, Last double, UpdateRef integer);
)sql";

// The codes must run from 1 without gaps: WriteSeedDatabase does not look a sector up but computes
// its code from the company's position and the size of this table.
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

// Owns one SQLite connection for the length of a scope. Exec and Insert report success as a bool
// and leave the reason in m_error, which a later success does not clear, so Error() means
// something only after a call has returned false.
class Db {
public:
    // SQLite creates the file when it does not exist. It normally hands back a handle even when
    // opening fails, so the destructor closes it in both cases; closing a null handle does
    // nothing.
    explicit Db(const std::string& path) { m_ok = sqlite3_open(path.c_str(), &m_db) == SQLITE_OK; }
    // Closing in the middle of a transaction rolls it back, so leaving the scope between "begin"
    // and "commit" keeps none of the rows.
    ~Db() { sqlite3_close(m_db); }
    bool Ok() const { return m_ok; }
    // The text may hold several statements parted by ';'. They run in order up to the first one
    // that fails, which is how the whole schema goes through a single call.
    bool Exec(const char* sql) {
        char* message = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) == SQLITE_OK)
            return true;
        // SQLite allocates the message and may leave it null, for instance when memory runs out.
        // It is copied into m_error before being freed.
        m_error = message ? message : "sqlite error";
        sqlite3_free(message);
        return false;
    }
    // Binds every value as text (or null for an empty optional) and runs once.
    bool Insert(const char* sql, const std::vector<std::string>& values) {
        // Values of all kinds arrive as text, and SQLite's column affinity converts them on
        // storing: "5" becomes an integer in an integer column and "12.5" a real in a double
        // column. An empty string is stored as empty text.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &st, nullptr) != SQLITE_OK) {
            m_error = sqlite3_errmsg(m_db);
            return false;
        }
        // SQLite counts parameters from 1, hence i + 1. SQLITE_TRANSIENT makes it take a copy of
        // each text. A '?' left without a value would be stored as null, so the list must be as
        // long as the statement's parameters.
        for (std::size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(st, int(i + 1), values[i].c_str(), int(values[i].size()),
                              SQLITE_TRANSIENT);
        // An insert returns no rows, so its success is SQLITE_DONE and not SQLITE_ROW.
        const bool ok = sqlite3_step(st) == SQLITE_DONE;
        if (!ok)
            m_error = sqlite3_errmsg(m_db);
        // Finalised on success and failure alike, since sqlite3_close refuses to close a
        // connection that still has a prepared statement.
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

// Makes the database anew and then its data-link file. The old database is removed before the new
// one is begun, so a failure further on does not bring it back.
bool WriteSeedDatabase(const std::filesystem::path& root, std::string* error) {
    // Stores the reason if the caller wants one and returns false, so that each exit below is a
    // single return statement.
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::error_code ec;
    // The results of this call and of the remove below are not looked at, because the trouble
    // shows later: without the folder the database cannot be opened, and in a leftover database
    // the create table statements fail on tables that exist already.
    std::filesystem::create_directories(root, ec);
    const std::filesystem::path file = root / "QebLocal.mdb";
    std::filesystem::remove(file, ec);
    {
        // The inner block closes the connection before the data-link file is written.
        Db db(file.string());
        if (!db.Ok())
            return fail("cannot create " + file.string());
        // Schema and rows share one transaction. Without it SQLite would commit every insert by
        // itself, which is far slower, and a failure halfway would leave a partly filled database.
        if (!db.Exec("begin") || !db.Exec(kSchema))
            return fail(db.Error());
        const loopback::MarketData data = loopback::MarketData::BuiltIn();
        // Once false, ok stays false and the "ok &&" in front of each insert skips the rest. Db's
        // error text therefore still describes the first failure when it is reported at the end.
        bool ok = true;
        // The position in this list becomes the table's ID in entity: Sectors is 1, Symbolinfo 2
        // and StockPrice 12. Putting a name in the middle renumbers all that follow it.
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
        // Short names are cut from the long ones: the Reuters code up to its first '.', so
        // "ABCD.CA" gives "ABCD", and the Arabic name up to its first blank. Where the mark is not
        // found, find returns npos and substr keeps the whole text.
        for (const loopback::Symbol& s : data.symbols) {
            // Deals the sectors out in turn. With five sectors the first company (n = 0) gets 1,
            // the fifth gets 5 and the sixth (n = 5) gets 1 again. It has to be computed here,
            // before the insert below raises n.
            const int sector = int(n % std::size(kSectors)) + 1;
            const bool otc = s.group == 2;
            ok = ok &&
                 db.Insert(
                     "insert into Symbolinfo values(?, ?, ?, ?, ?, ?, ?, 'EGP', ?, ?, ?, ?, 0)",
                     {s.code, s.id, s.nameEng, s.reuters, std::to_string(sector), s.nameArab,
                      otc ? "1" : "0", std::to_string(s.group),
                      s.reuters.substr(0, s.reuters.find('.')),
                      s.nameArab.substr(0, s.nameArab.find(' ')), std::to_string(++n)});
            // n was raised in the insert above, so both rows of a company carry the same
            // UpdateRef, 1 for the first company. Swapping the two inserts would put them out of
            // step.
            ok = ok && db.Insert("insert into StockPrice values(?, ?, ?)",
                                 {s.id, std::to_string(s.price), std::to_string(n)});
        }
        // Every market gets the same session times and weekend value; only the number, the names
        // and the holidays come from the data.
        for (const loopback::Market& m : data.markets) {
            ok = ok && db.Insert("insert into MarketNames values(?, ?, ?)",
                                 {std::to_string(m.id), m.nameEng, m.nameArab});
            ok = ok && db.Insert("insert into Market values(?, '09:45|14:49|10:30|15:29', 96, ?)",
                                 {std::to_string(m.id), m.holidays});
        }
        ok = ok && db.Exec("insert into MarketFlag values(0, 'Closed', 'مغلق');"
                           "insert into MarketFlag values(1, 'Open', 'مفتوح');"
                           // The broker's order states and sides, as its tables number them.
                           "insert into OrderStatus values(1, 'Open', 'مفتوح');"
                           "insert into OrderStatus values(2, 'Executed', 'منفذ');"
                           "insert into OrderStatus values(3, 'Cancelled', 'ملغى');"
                           "insert into OrderStatus values(4, 'Rejected', 'مرفوض');"
                           "insert into OrderType values(1, 'Buy', 'شراء');"
                           "insert into OrderType values(2, 'Sell', 'بيع');"
                           "insert into Curr values('EGP', 'LE', 'ج.م', 'Egyptian Pound',"
                           " 'جنيه مصري');");
        // After a failed insert the commit is not even tried: the return destroys db, and the open
        // transaction is rolled back.
        if (!ok || !db.Exec("commit"))
            return fail(db.Error());
    }
    // The data-link file names the database by its logical path, which the driver maps.
    std::ofstream udl(root / "qeblocal.udl", std::ios::binary | std::ios::trunc);
    // The line ends are spelled out as CR LF, and the stream is binary so that Windows does not
    // expand them a second time. The path in the text is fixed and does not follow root.
    udl << "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n"
           "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=c:\\qeb\\QebLocal.mdb\r\n";
    // A failed open also puts the stream into its failed state, and writing to it then does
    // nothing, so this one test covers the open as well.
    if (!udl)
        return fail("cannot write qeblocal.udl");
    return true;
}

namespace {

// The driver's type of the local database file.
constexpr int kLocalDatabaseType = 0x22000;

using olbem::ColumnDef;
using olbem::ViewDefinition;

// A constant description from which ColumnDefs are made. A view owns its ColumnDefs and cannot
// share them, so the views share these rows instead and each builds its own set.
struct Column {
    const char* label; // "English|Arabic"
    const char* field;
    int type;
    const char* format;
    int width;
};

// The market table's columns as the seed's views and its column library show them.
const Column kSymbol = {"Symbol|الرمز", "SymbolID", ColumnDef::Text, "", 110};
const Column kName = {"Name|الاسم", "Name_Eng", ColumnDef::Text, "", 160};
const Column kLast = {"Last|الأخير", "LastTradePrice", ColumnDef::Double, ",%.2lf", 70};
const Column kChange = {"Change|التغير", "PriceChangeFromClose", ColumnDef::Double, "%.2lf", 70};
const Column kPercent = {"% Change|% التغير", "PercentChangeFromClose", ColumnDef::Double, "%.2lf",
                         75};
const Column kBid = {"Bid|الطلب", "BestBidPrice", ColumnDef::Double, ",%.2lf", 70};
const Column kAsk = {"Ask|العرض", "BestAskPrice", ColumnDef::Double, ",%.2lf", 70};
const Column kVolume = {"Volume|الكمية", "TodaysVol", ColumnDef::Double, ",%.0lf", 90};
const Column kTrades = {"Trades|الصفقات", "TodaysTrades", ColumnDef::Double, ",%.0lf", 60};
const Column kHigh = {"High|الأعلى", "DailyHighPrice", ColumnDef::Double, ",%.2lf", 70};
const Column kLow = {"Low|الأدنى", "DailyLowPrice", ColumnDef::Double, ",%.2lf", 70};
const Column kValue = {"Value|القيمة", "TodaysValue", ColumnDef::Double, ",%.0lf", 110};
const Column kOpen = {"Open|الافتتاح", "OpenPrice", ColumnDef::Double, ",%.2lf", 70};
const Column kClose = {"Close|الإغلاق السابق", "YestClose", ColumnDef::Double, ",%.2lf", 70};

const Column kTradeTime = {"Time|الوقت", "TradeTime", ColumnDef::Text, "", 140};
const Column kTradePrice = {"Price|السعر", "TradePrice", ColumnDef::Double, ",%.2lf", 70};
const Column kTradeVolume = {"Volume|الكمية", "TradeVolume", ColumnDef::Double, ",%.0lf", 80};
const Column kTradeChange = {"Change|التغير", "PriceChange", ColumnDef::Double, "%.2lf", 70};
const Column kTradeSerial = {"Serial|المسلسل", "TradeSerial", ColumnDef::Double, "%.0lf", 70};

// The id's meaning is up to the caller: the place in the list for a view, a running number for the
// column library, row and column together for the full quote. Alignment is not part of Column; it
// is derived from the type and the field.
std::unique_ptr<ColumnDef> MakeColumn(const Column& c, int id) {
    auto def = std::make_unique<ColumnDef>(id, c.label, c.field);
    def->m_type = c.type;
    def->m_format = c.format;
    def->m_width = c.width;
    def->m_alignment = olbem::DefaultColumnAlignment(c.type, c.field);
    return def;
}

// Gives a view its columns and the common look. A column's id is its place: the size is read
// before the new column goes in, so the first gets 0. The columns pointed to are needed only
// during the call.
ViewDefinition MakeView(const char* table, const char* caption,
                        std::initializer_list<const Column*> columns, olbem::FrameRect frame) {
    ViewDefinition v;
    v.table = table;
    v.title.caption = caption;
    v.frame = frame;
    for (const Column* c : columns)
        v.columns.push_back(MakeColumn(*c, int(v.columns.size())));
    // Repeats the length of v.columns, so code that adds columns afterwards must set it again, as
    // FullQuoteLayoutBytes does.
    v.listState.columns = int(v.columns.size());
    // Striped rows with light lines, so a wide row reads across.
    v.listState.ownColours = 1;
    v.listState.background = 0xFFFFFF;
    v.listState.background2 = 0xF7F1EC;
    v.listState.textColour = 0x000000;
    v.listState.horizontalLines = 1;
    v.listState.gridColour = 0xE0E0E0;
    return v;
}

// The archive knows objects by address: each band stays alive until the archive is done,
// or a later one would be written as a reference to the first.
void WriteBand(platform::Archive& ar, std::vector<std::unique_ptr<olbem::ReBarInfo>>& bands,
               const char* name, std::int32_t kind) {
    // The vector holds pointers, so when it grows the bands themselves stay where they are and the
    // addresses noted by the archive remain right.
    bands.push_back(std::make_unique<olbem::ReBarInfo>());
    bands.back()->name = name;
    bands.back()->kind = kind;
    ar.WriteObject(bands.back().get());
}

bool WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes,
                std::string* error) {
    if (platform::ReplaceFile(file, bytes))
        return true;
    if (error)
        *error = "cannot write " + file.string();
    return false;
}

// The first symbol in the market watch's order.
loopback::Symbol FirstSymbol() {
    // The ids are compared as text, in line with the market watch's order by SymbolID, so the
    // default chart shows the company of that window's first row. The data must hold at least one
    // symbol, as front() on an empty vector is undefined. The result is returned by value because
    // the vector ends with the function.
    const std::vector<loopback::Symbol> symbols = loopback::MarketData::BuiltIn().symbols;
    const loopback::Symbol* first = &symbols.front();
    for (const loopback::Symbol& s : symbols)
        if (s.id < first->id)
            first = &s;
    return *first;
}

// Fits the other two default frames: it begins at 270, where Market Watch ends, and at 620, where
// Most Active ends on its right. Moving one of these edges calls for moving its neighbours too.
constexpr olbem::FrameRect kChartFrame = {620, 270, 1000, 620};

// The window layer for the chart's record; a tool without one starts it offscreen.
std::unique_ptr<QApplication> EnsureWindowLayer() {
    // A null result means that the application belongs to someone else and must not be ended here.
    // Otherwise the caller owns the new one and has to declare it before its widgets, because
    // locals are destroyed in reverse order and widgets must be gone before the QApplication.
    if (QApplication::instance())
        return nullptr;
    // QApplication keeps referring to argc and argv for as long as it lives, so they are static
    // and outlast this call.
    static int argc = 1;
    static char name[] = "olbem-seed-root";
    static char* argv[] = {name, nullptr};
    // Qt reads the variable while the application is constructed, so it has to be set first. A
    // platform chosen from outside is left alone.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QApplication>(argc, argv);
}

// Candles of the symbol's daily series over the volume pane, and a 10-day simple moving
// average over the price; `graph` stays the caller's.
void BuildDailyChart(olbem::GraphView2& view, plintar::PGraph* graph, const loopback::Symbol& s) {
    // Shared by DailyChartBytes and WriteChartTemplate, so the default chart and the "Moving
    // Average" template show the same picture.
    graph->SetType(7);
    graph->SetCloseType(1);
    graph->SetTimeUnit(plintar::UnitDays, 1);
    graph->SetTitle(s.nameEng);
    graph->SetID(s.id, s.nameEng, 0);
    view.ShowPGraph(graph);
    plintar::GFunc average;
    // Parameter 0 is the length of the average in bars. With SetTimeUnit(UnitDays, 1) above, a bar
    // is one day, so 10 stands for ten days.
    average.SetType(plintar::IndMovingAverage);
    average.SetParam(0, 10);
    view.m_Price.NewGraph(view.m_Price.GetMainGGraph(), &average, 1, 1);
    view.Zoom().SetHRez(5);
    // The document's own record names the symbol the server is asked for.
    view.SetChartInfo("1 Day " + s.nameEng, plintar::UnitDays, 1, s.id);
}

// The chart document's file, as its view writes it; the series' bars come from the server
// when the document is read.
std::vector<std::uint8_t> DailyChartBytes() {
    const auto layer = EnsureWindowLayer();
    olbem::GraphView2 view;
    auto* graph = new plintar::PGraph;
    // AddUser and DecUser bracket the work: this function keeps its own claim on the graph until
    // the view has been serialised, and does not delete it itself.
    graph->AddUser();
    BuildDailyChart(view, graph, FirstSymbol());
    // Set by hand, as the view is never shown in a window. It is the same constant that
    // DefaultWindows puts into the workspace, so the chart file and the workspace agree.
    view.m_FrameRect = {kChartFrame.left, kChartFrame.top, kChartFrame.right, kChartFrame.bottom};
    platform::Archive ar;
    view.Serialize(ar);
    graph->DecUser();
    return ar.Buffer();
}

// The default workspace's windows each have a file of their own, so that the workspace can be
// saved as it is (a window without a file must be saved first).
struct DefaultWindow {
    // A bare name that is used twice: the file is written under the root folder, while the
    // workspace refers to it behind the fixed prefix "c:\Qeb\".
    const char* file;
    const char* docName;
    olbem::FrameRect frame;
};

std::vector<DefaultWindow> DefaultWindows() {
    // Bottom-most first: the market watch is the active window.
    return {{"Daily Chart.tgr", "TgrView", kChartFrame},
            {"Most Active.sav", "Olbem", MostActiveView().frame},
            {"Market Watch.sav", "Olbem", MarketWatchView().frame}};
}

std::vector<std::uint8_t> DefaultWindowBytes(const std::string& file) {
    // Contents are chosen by name, and any name other than the first two gets the market watch. A
    // window added to DefaultWindows therefore needs a branch of its own here.
    if (file == "Daily Chart.tgr")
        return DailyChartBytes();
    return olbem::SaveViewFile(file == "Most Active.sav" ? MostActiveView() : MarketWatchView());
}

// Saves through the view's SaveTemplate, which reports its own error, so no archive is needed
// here.
bool WriteChartTemplate(const std::filesystem::path& file, std::string* error) {
    const auto layer = EnsureWindowLayer();
    olbem::GraphView2 view;
    auto* graph = new plintar::PGraph;
    graph->AddUser();
    BuildDailyChart(view, graph, FirstSymbol());
    const bool saved = view.SaveTemplate(file, error);
    graph->DecUser();
    return saved;
}

// The record carries no field names: the order of the writes is the format. Adding, dropping or
// swapping one value shifts the meaning of all that follow it.
std::vector<std::uint8_t> WorkspaceBytes() {
    const auto layer = EnsureWindowLayer();
    platform::Archive ar;
    ar.WriteLong(-2); // the current format, with the links text
    ar.WriteLong(1);  // saved in English
    const std::vector<DefaultWindow> windows = DefaultWindows();
    // The count comes first and is taken from the list itself, so a new entry in DefaultWindows
    // needs no change here.
    ar.WriteLong(std::int32_t(windows.size()));
    for (const DefaultWindow& w : windows) {
        ar.WriteString(w.docName);
        ar.WriteString(std::string("c:\\Qeb\\") + w.file);
        for (std::int32_t v : {w.frame.left, w.frame.top, w.frame.right, w.frame.bottom})
            ar.WriteLong(v);
        ar.WriteLong(-1); // no minimised position
        ar.WriteLong(-1);
        ar.WriteLong(1); // shown normally
    }
    for (std::uint32_t c : {0xC0C0C0u, 0x80FFFFu, 0x808080u, 0xC0C0C0u, 0x000000u})
        ar.WriteDword(c); // list colours Col1, Col2, Bg1, Bg2, Fg
    for (std::uint32_t c :
         {0x000000u, 0x000080u, 0x008000u, 0x008080u, 0x800000u, 0x800080u, 0x808000u, 0x808080u,
          0x000000u, 0x0000FFu, 0x00FF00u, 0x00FFFFu, 0xFF0000u, 0xFF00FFu, 0xFFFF00u, 0xFFFFFFu})
        ar.WriteDword(c); // custom colours; top byte of the first 0: no palette theme
    // The main frame: the information bar, the main tool bar and the index bar on top, the
    // symbol ticker at the bottom; nothing on the sides.
    std::vector<std::unique_ptr<olbem::ReBarInfo>> bands;
    // Each side of the main frame is a count followed by that many bands, here 3, 0, 1 and 0. A
    // count that differs from the WriteBand calls after it would make the next value be read as
    // part of a band.
    ar.WriteLong(3);
    WriteBand(ar, bands, "State", olbem::kBandInformation);
    WriteBand(ar, bands, "Toolbar", olbem::kBandMainToolBar);
    WriteBand(ar, bands, "$Index", olbem::kBandNamedBar);
    ar.WriteLong(0);
    ar.WriteLong(1);
    WriteBand(ar, bands, "Symbol Ticker", olbem::kBandSymbolTicker);
    ar.WriteLong(0);
    ar.WriteString(""); // no links, no workspace membership
    return ar.Buffer();
}

// The chart databases a new user has: the local database, its history table read by a
// template of its own column names.
std::vector<std::uint8_t> ChartDatabasesBytes() {
    // Describes one database and the template by which it is read. The template's table and column
    // names have to be those of kSchema, such as TDate in History and isin in Symbolinfo;
    // History's price and volume columns are not set here and keep the item's defaults.
    vantrel::DBsMan man;
    auto item = std::make_unique<vantrel::DBsItem>();
    // The database entry below refers to this template by name in m_Template, so the two texts
    // must stay equal.
    item->m_Name = "Local History";
    item->m_Query[vantrel::kDbHistory] = "History";
    item->m_Cols[vantrel::kDbHistory][vantrel::kDbId] = "SymbolID";
    item->m_Cols[vantrel::kDbHistory][vantrel::kDbDate] = "TDate";
    item->m_Query[vantrel::kDbStockList] = "Symbolinfo";
    item->m_Cols[vantrel::kDbStockList][vantrel::kDbId] = "isin";
    item->m_Cols[vantrel::kDbStockList][vantrel::kDbSymbol] = "Reuters";
    item->m_Cols[vantrel::kDbStockList][vantrel::kDbName] = "Eng_Name";
    item->m_Cols[vantrel::kDbStockList][vantrel::kDbSectorId] = "Sector_ID";
    item->m_Cols[vantrel::kDbStockList][vantrel::kDbSectorName] = "";
    man.AddItem(std::move(item));
    auto local = std::make_unique<vantrel::DBs>();
    local->m_Name = "Local";
    // The same logical path as in the data-link file of WriteSeedDatabase, apart from the folder's
    // letter case, and not a path under the root folder.
    local->m_Location = "c:\\Qeb\\QebLocal.mdb";
    local->m_User = "Admin";
    local->m_Template = "Local History";
    local->m_Type = kLocalDatabaseType;
    // The same number that WriteSeedDatabase stores in the Weekend column of Market.
    local->m_Weekend = 96;
    man.AddDb(std::move(local));
    platform::Archive ar;
    man.Serialize(ar);
    return ar.Buffer();
}

// Entries are keyed by table and field, so a second column with the same pair would replace the
// first. Ids are counted per table: the market table's fourteen columns get 0 to 13 and the Arabic
// name 14, then the count starts over for SymbolTrade.
std::vector<std::uint8_t> ColumnLibraryBytes() {
    olbem::ColumnLibrary library;
    int id = 0;
    for (const Column* c : {&kSymbol, &kName, &kLast, &kChange, &kPercent, &kBid, &kAsk, &kVolume,
                            &kTrades, &kHigh, &kLow, &kValue, &kOpen, &kClose})
        library[olbem::ColumnLibraryKey("SymbolMarketStats", c->field)] = MakeColumn(*c, id++);
    // The Arabic name under its own field, so the builder offers it labelled too.
    Column arabic = kName;
    // Changes only the copy's pointer; kName, which the views share, keeps its own field.
    arabic.field = "Name_Arab";
    library[olbem::ColumnLibraryKey("SymbolMarketStats", arabic.field)] = MakeColumn(arabic, id++);
    id = 0;
    for (const Column* c : {&kSymbol, &kTradeTime, &kTradePrice, &kTradeVolume, &kTradeChange,
                            &kPercent, &kTradeSerial}) {
        Column t = *c;
        // The trade table calls this figure PercentChange, while the market table has
        // PercentChangeFromClose. The column is recognised by its address, which works because the
        // loop runs over pointers to the constants. SymbolTradesView makes the same swap, so the
        // two must change together.
        if (c == &kPercent)
            t.field = "PercentChange";
        library[olbem::ColumnLibraryKey("SymbolTrade", t.field)] = MakeColumn(t, id++);
    }
    return olbem::WriteColumnLibrary(library);
}

// 32 COLORREFs: the user cells of the colour palette.
std::vector<std::uint8_t> ColourSetBytes() {
    static const std::uint32_t colours[32] = {
        0x000000, 0x404040, 0x808080, 0xC0C0C0, 0xE0E0E0, 0xFFFFFF, 0x0000C0, 0x0000FF,
        0x4040FF, 0x8080FF, 0x008000, 0x00C000, 0x40FF40, 0x80FF80, 0xC00000, 0xFF0000,
        0xFF8040, 0xFFC080, 0x00C0C0, 0x00FFFF, 0x80FFFF, 0xC000C0, 0xFF80FF, 0x004080,
        0x0080FF, 0x80C0FF, 0x808000, 0xC0C000, 0xFFFF80, 0x400040, 0x800080, 0xF7F1EC};
    std::vector<std::uint8_t> bytes;
    // Each colour goes out as four bytes, lowest first: 0xF7F1EC becomes EC F1 F7 00. The 32
    // colours thus make 128 bytes whatever the machine's byte order.
    for (std::uint32_t c : colours)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(std::uint8_t(c >> (8 * i)));
    return bytes;
}

// A symbol list: its SymbolIDs, one a line.
std::vector<std::uint8_t> SymbolListBytes(int group) {
    // Keeps the data set's own order without sorting. A group with no symbols gives an empty
    // vector, which is written as an empty file and does not count as a failure.
    std::string text;
    for (const loopback::Symbol& s : loopback::MarketData::BuiltIn().symbols)
        if (s.group == group)
            text += s.id + "\r\n";
    return {text.begin(), text.end()};
}

} // namespace

// FirstSymbol relies on the order set here; changing orderBy alone would leave the default chart
// on a company that is not in the first row.
ViewDefinition MarketWatchView() {
    ViewDefinition v = MakeView("SymbolMarketStats", "Market Watch|مراقبة السوق",
                                {&kSymbol, &kName, &kLast, &kChange, &kPercent, &kBid, &kAsk,
                                 &kVolume, &kTrades, &kHigh, &kLow},
                                {0, 0, 940, 270});
    v.orderBy = "SymbolID";
    return v;
}

// The descending order and topCount belong together: the ten rows kept are those with the largest
// traded value, and without the order they would not be the most active ones.
ViewDefinition MostActiveView() {
    ViewDefinition v =
        MakeView("SymbolMarketStats", "Most Active|الأكثر نشاطا",
                 {&kSymbol, &kName, &kLast, &kPercent, &kValue, &kVolume}, {0, 270, 620, 520});
    v.orderBy = "TodaysValue Desc";
    v.topCount = 10;
    return v;
}

// Descending serials put the latest trade on top. The changed percent column is a local, which is
// enough because MakeView has finished with it on return.
ViewDefinition SymbolTradesView() {
    Column percent = kPercent;
    percent.field = "PercentChange";
    ViewDefinition v = MakeView("SymbolTrade", "Trades|الصفقات",
                                {&kSymbol, &kTradeTime, &kTradePrice, &kTradeVolume, &kTradeChange,
                                 &percent, &kTradeSerial},
                                {40, 40, 640, 340});
    v.orderBy = "TradeSerial Desc";
    return v;
}

// The full quote's layout: a label column and a value column, one figure of the symbol a
// row. A cell's id is its place, row * 256 + column.
std::vector<std::uint8_t> FullQuoteLayoutBytes() {
    // An empty column list still yields the common look and frame; the two columns are added by
    // hand below because they belong to no field.
    ViewDefinition v = MakeView("SymbolMarketStats", "Full Quote|عرض كامل", {}, {40, 40, 300, 380});
    for (int column : {0, 1}) {
        auto def = std::make_unique<ColumnDef>(column, "", "");
        def->m_width = column == 0 ? 120 : 100;
        v.columns.push_back(std::move(def));
    }
    // MakeView counted zero columns, so the number is put right here.
    v.listState.columns = 2;
    std::vector<std::unique_ptr<ColumnDef>> cells;
    int row = 0;
    for (const Column* c : {&kLast, &kChange, &kPercent, &kBid, &kAsk, &kOpen, &kHigh, &kLow,
                            &kClose, &kVolume, &kValue, &kTrades}) {
        // The label cell has a caption and no field, so it shows fixed text; the cell beside it is
        // bound to the figure. For the third row, kPercent at row 2, the ids are 512 and 513. The
        // factor 256 leaves room for 256 columns before two rows could share an id.
        auto label = std::make_unique<ColumnDef>(row * 256, c->label, "");
        label->m_type = ColumnDef::Text;
        label->m_format = "s";
        // All cells stay in the vector until the archive is finished, for the same reason as the
        // bands in WriteBand: an address used again would be taken for an object already written.
        cells.push_back(std::move(label));
        cells.push_back(MakeColumn(*c, row * 256 + 1));
        ++row;
    }
    platform::Archive ar;
    v.Write(ar);
    // The cells follow the view's own record, as the full quote writes them.
    ar.WriteCount(static_cast<std::uint32_t>(cells.size()));
    for (const auto& cell : cells)
        ar.WriteObject(cell.get());
    return ar.Buffer();
}

namespace {

// The broker views' columns: every field their rules read is shown or kept in the row.
const Column kOrderId = {"Order|الأمر", "OrderID", ColumnDef::Text, "", 70};
// Side and state by name; the view reads their numbers from the row.
const Column kOrderType = {"Type|النوع", "Type_Eng", ColumnDef::Text, "", 45};
// Quantities come with the broker's ',' separators ("1,500"): shown as they came, since a
// number format would read them up to the first ','.
const Column kOrderQuantity = {"Quantity|الكمية", "Quantity", ColumnDef::Text, "", 70};
const Column kPriceLimit = {"Price|السعر", "PriceLimit", ColumnDef::Double, "%.2lf", 60};
const Column kOrderStatus = {"Status|الحالة", "State_Eng", ColumnDef::Text, "", 70};
const Column kCompleted = {"Completed|المنفذ", "Completed", ColumnDef::Text, "", 65};
const Column kDateLimit = {"Limit Date|تاريخ الصلاحية", "DateLimit", ColumnDef::Text, "", 80};
const Column kCustodian = {"Custodian|أمين الحفظ", "CustodianID", ColumnDef::Double, "%.0lf", 60};
const Column kStopLoss = {"Stop Loss|إيقاف الخسارة", "StopLossLimit", ColumnDef::Double, "%.2lf",
                          60};
const Column kSameDay = {"Same Day|نفس اليوم", "SameDay", ColumnDef::Double, "%.0lf", 55};
const Column kT1 = {"T+1|T+1", "T1Flag", ColumnDef::Double, "%.0lf", 35};
const Column kShort = {"Short|على المكشوف", "ShortFlag", ColumnDef::Double, "%.0lf", 45};
const Column kPrivate = {"Private|خاص", "Private", ColumnDef::Double, "%.0lf", 45};
const Column kAccount = {"Account|الحساب", "AccountID", ColumnDef::Text, "", 75};
const Column kOrderDate = {"Date|التاريخ", "OrderDate", ColumnDef::Text, "", 120};
const Column kHeld = {"Quantity|الكمية", "TotalQty", ColumnDef::Text, "", 70};
const Column kAvgCost = {"Average Cost|متوسط التكلفة", "AvgCost", ColumnDef::Double, "%.2lf", 80};
const Column kNameEng = {"Name|الاسم", "CustomerName_Eng", ColumnDef::Text, "", 140};
const Column kNameArab = {"Arabic Name|الاسم العربي", "CustomerName_Arab", ColumnDef::Text, "",
                          120};
const Column kCustomer = {"Customer|العميل", "CustomerAccountID", ColumnDef::Double, "%.0lf", 65};
const Column kEmail = {"Email|البريد", "Email", ColumnDef::Text, "", 130};
const Column kPhone = {"Phone|الهاتف", "PhoneNo", ColumnDef::Text, "", 90};
const Column kCma = {"CMA Code|رمز الهيئة", "CmaCode", ColumnDef::Text, "", 70};
const Column kUniq = {"Unique Code|الرمز الموحد", "UniqCode", ColumnDef::Text, "", 75};

} // namespace

olbem::ViewDefinition BrokerOrdersView() {
    return MakeView("VeskOrders", "Orders|الأوامر",
                    {&kOrderId, &kSymbol, &kOrderType, &kOrderQuantity, &kPriceLimit, &kOrderStatus,
                     &kCompleted, &kDateLimit, &kCustodian, &kStopLoss, &kSameDay, &kT1, &kShort,
                     &kPrivate, &kAccount, &kOrderDate},
                    {20, 300, 900, 520});
}

olbem::ViewDefinition BrokerManagerOrdersView() {
    // Together with the accounts view, also 260 high, this makes up the 520 of the frame in
    // SplitDocumentBytes, where the two are stacked.
    return MakeView("VeskManOrders", "Orders|الأوامر",
                    {&kAccount, &kOrderId, &kSymbol, &kOrderType, &kOrderQuantity, &kPriceLimit,
                     &kOrderStatus, &kCompleted, &kOrderDate, &kPrivate},
                    {0, 0, 900, 260});
}

olbem::ViewDefinition BrokerAccountsView() {
    // Fields are matched against the constants and not by column number, so the columns can be
    // reordered freely.
    olbem::ViewDefinition v =
        MakeView("VeskAccounts", "Accounts|الحسابات",
                 {&kAccount, &kNameEng, &kNameArab, &kCustomer, &kEmail, &kPhone, &kCma, &kUniq},
                 {0, 0, 900, 260});
    // Both names are shown: neither column follows the interface language.
    for (auto& c : v.columns)
        if (c->m_field == kNameEng.field || c->m_field == kNameArab.field)
            c->m_noTranslate = 1;
    return v;
}

olbem::ViewDefinition BrokerHoldingsView() {
    return MakeView("Stocks", "Free Stocks|الأسهم الحرة",
                    {&kSymbol, &kHeld, &kAvgCost, &kCustodian, &kAccount}, {20, 40, 560, 280});
}

namespace {

// A grid pane under a broker view's name, for a program without the broker views: the file
// holds the name and the grid's definition, which the broker view reads.
void EnsureGridPaneKind(const char* name) {
    // A kind that is already registered is kept, so a program that has the real view goes on using
    // it and repeated calls do no harm.
    if (olbem::FindPaneKind(name))
        return;
    // The registration outlives this call and holds for the whole process. The cast in the second
    // function is valid because panes of this kind come from the function before it, whose
    // ZorvView is a GridView.
    olbem::RegisterPaneKind(
        {name, [] { return static_cast<platform::gui::Window*>(new olbem::ZorvView); },
         [](QWidget& pane, platform::Archive& ar) {
             static_cast<olbem::GridView&>(pane).SerializeDefinition(ar);
         }});
}

// Finds the grid whether the pane is one itself or only contains it, at any depth. A null pane
// gives null: the cast yields null, and the loop then runs over an empty list.
olbem::GridView* GridIn(QWidget* pane) {
    if (auto* grid = dynamic_cast<olbem::GridView*>(pane))
        return grid;
    for (QWidget* w : pane ? pane->findChildren<QWidget*>() : QList<QWidget*>{})
        if (auto* grid = dynamic_cast<olbem::GridView*>(w))
            return grid;
    return nullptr;
}

} // namespace

// Builds a real split frame, loads each pane's definition and returns what the frame serialises.
// The lower pane is made only if both its name and its definition are given. An empty result means
// failure, which writeSplit in WriteSeedRoot turns into an error text.
std::vector<std::uint8_t> SplitDocumentBytes(const char* first, const olbem::ViewDefinition& top,
                                             const char* second,
                                             const olbem::ViewDefinition* below) {
    const auto layer = EnsureWindowLayer();
    for (const char* name : {first, second})
        if (name)
            EnsureGridPaneKind(name);
    auto make = [](const char* name) {
        return [name]() -> platform::gui::View* {
            platform::gui::Window* w = olbem::PaneClassOf(name)();
            auto* view = dynamic_cast<platform::gui::View*>(w);
            // A pane class that does not make a View is of no use to the frame, so the window is
            // deleted here, where it would otherwise leak, and null is returned.
            if (!view)
                delete w;
            return view;
        };
    };
    // Declared before the frame so that it outlives it: the context passes its address on to the
    // views.
    platform::gui::Document doc;
    platform::gui::CreateContext context;
    context.newViewClass = make(first);
    context.currentDoc = &doc;
    olbem::SplitChildFrm frame;
    if (!frame.OnCreateClient(context))
        return {};
    frame.setGeometry(20, 20, 900, 520);
    // A pane without a grid is not an error here; its definition is simply left out. Loading has
    // to come before Serialize, which writes what the panes hold at that moment.
    if (olbem::GridView* grid = GridIn(frame.Splitter().GetPane(0, 0)))
        grid->LoadDefinition(olbem::SaveViewFile(top));
    if (second && below) {
        const olbem::ViewClass lower{second, make(second)};
        // Any result but 1 counts as a failure. The new pane is then looked up at row 1, column 0,
        // directly below the first.
        if (frame.AddPaneDown(&lower) != 1)
            return {};
        if (olbem::GridView* grid = GridIn(frame.Splitter().GetPane(1, 0)))
            grid->LoadDefinition(olbem::SaveViewFile(*below));
    }
    platform::Archive ar;
    frame.Serialize(ar);
    return ar.Buffer();
}

// Builds the clubs window step by step, each pane split off the one made before it, so the order
// cannot be changed. Every failed step returns an empty vector.
std::vector<std::uint8_t> ClubsSelectionBytes() {
    const auto layer = EnsureWindowLayer();
    EnsureGridPaneKind("ComView");
    const platform::gui::WindowClass paneClass = olbem::PaneClassOf("ComView");
    auto make = [paneClass]() -> platform::gui::View* {
        platform::gui::Window* w = paneClass();
        auto* view = dynamic_cast<platform::gui::View*>(w);
        if (!view)
            delete w;
        return view;
    };
    // Definitions 0 to 3 go to the clubs, members, item types and items panes in turn. The result
    // tells whether the pane has a grid, and unlike in SplitDocumentBytes a pane without one ends
    // the work.
    auto load = [](QWidget* pane, int definition) {
        olbem::GridView* grid = GridIn(pane);
        if (grid)
            grid->LoadDefinition(olbem::ClubsFrame::PaneDefinition(definition));
        return grid != nullptr;
    };
    platform::gui::Document doc;
    platform::gui::CreateContext context;
    context.newViewClass = make;
    context.currentDoc = &doc;
    olbem::SplitChildFrm frame;
    if (!frame.OnCreateClient(context))
        return {};
    frame.setGeometry(20, 20, 900, 520);
    frame.Splitter().RecalcLayout();
    if (!load(frame.Splitter().GetPane(0, 0), 0))
        return {};
    // The clubs beside a nested frame of members over item types over items.
    const olbem::ViewClass viewClass{"ComView", make};
    platform::gui::Window* members = frame.AddPaneRight(&viewClass);
    // AddPaneRight returns the new view itself, while the cell at row 0, column 1 holds the nested
    // frame around it. Both are needed: members to be loaded and split, right to set the heights.
    auto* right = dynamic_cast<olbem::SplitFrm*>(frame.Splitter().GetPane(0, 1));
    if (!members || !right || !load(members, 1))
        return {};
    // The widths 300 and 600 add up to the 900 given to the frame above.
    frame.Splitter().SetColumnInfo(0, 300, 10);
    frame.Splitter().SetColumnInfo(1, 600, 10);
    frame.Splitter().RecalcLayout();
    platform::gui::Window* types = right->Splitter().SplitPaneDown(members, paneClass, &context);
    if (!types || !load(types, 2))
        return {};
    right->Splitter().SetRowInfo(0, 200, 10);
    right->Splitter().SetRowInfo(1, 300, 10);
    right->Splitter().RecalcLayout();
    platform::gui::Window* items = right->Splitter().SplitPaneDown(types, paneClass, &context);
    if (!items || !load(items, 3))
        return {};
    // Splitting the types pane put another frame in row 1, with the types over the items. Its rows
    // of 100 and 190 fit into the 300 set for that row before.
    if (auto* lower = dynamic_cast<olbem::SplitFrm*>(right->Splitter().GetPane(1, 0))) {
        lower->Splitter().SetRowInfo(0, 100, 10);
        lower->Splitter().SetRowInfo(1, 190, 10);
        lower->Splitter().RecalcLayout();
    }
    platform::Archive ar;
    frame.Serialize(ar);
    return ar.Buffer();
}

// Writes the split-window record value by value instead of serialising a frame, with one PView per
// mode, stacked from top to bottom. The sequence of the writes is therefore the format and must be
// kept.
std::vector<std::uint8_t> DepthSelectionBytes(const std::vector<int>& modes) {
    auto app = EnsureWindowLayer();
    const std::int32_t rows = std::int32_t(modes.size());
    platform::Archive ar;
    // The height grows by 160 for each pane: one mode gives a bottom edge of 180, two give 340.
    for (std::int32_t v : {20, 20, 520, 20 + 160 * rows}) // the frame's normal position
        ar.WriteLong(v);
    // Layout: rows in use, one column; room for two of each, as new split windows have.
    const std::int32_t held = std::max<std::int32_t>(2, rows);
    for (std::int32_t v : {rows, 1, held, 2})
        ar.WriteLong(v);
    // Every held row has an entry, used or not. With one mode, held is 2 and the rows are 10, 150,
    // 150 and then 10, 0, 0; skipping the second would shift the column values after it.
    for (std::int32_t r = 0; r < held; ++r)
        for (std::int32_t v : {10, r < rows ? 150 : 0, r < rows ? 150 : 0})
            ar.WriteLong(v);
    // The two columns in the same form: the used one is 500 wide, which is the frame's 520 less
    // its left edge of 20, and the spare one has no size.
    for (std::int32_t v : {10, 500, 500, 10, 0, 0})
        ar.WriteLong(v);
    std::vector<std::unique_ptr<olbem::PView>> views;
    std::vector<std::pair<QWidget*, olbem::PaneCell>> panes;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        views.push_back(std::make_unique<olbem::PView>());
        views.back()->SetDepthMode(modes[i]);
        // panes holds plain pointers; the views vector owns the windows and keeps them alive until
        // the list has been written.
        panes.emplace_back(views.back().get(), olbem::PaneCell{int(i), 0});
    }
    olbem::WritePaneList(ar, panes);
    return ar.Buffer();
}

// Makes the window of a filter beside a list: kind 1 is Markets, kind 2 Statistics, and any other
// number gives an empty vector, which the caller treats as a failure.
std::vector<std::uint8_t> SelectionListBytes(int kind) {
    // The figures' fields are the filter's parameter names: the chosen type maps them.
    const Column market = {"Market|السوق", "GroupID", ColumnDef::Double, "%.0lf", 70};
    const Column symbols = {"Symbols|الأسهم", "numsyms", ColumnDef::Double, ",%.0lf", 70};
    const Column trades = {"Trades|الصفقات", "todaystrades", ColumnDef::Double, ",%.0lf", 80};
    const Column volume = {"Volume|الكمية", "todaysvol", ColumnDef::Double, ",%.0lf", 100};
    const Column value = {"Value|القيمة", "todaysvalue", ColumnDef::Double, ",%.0lf", 110};
    const Column marketId = {"Market|السوق", "MarketID", ColumnDef::Text, "", 70};
    const Column board = {"Board|اللوحة", "BoardID", ColumnDef::Text, "", 70};
    const Column sector = {"Sector|القطاع", "SectorID", ColumnDef::Text, "", 70};
    const Column boardTrades = {"Trades|الصفقات", "numtrades", ColumnDef::Double, ",%.0lf", 80};
    const Column boardVolume = {"Volume|الكمية", "volume", ColumnDef::Double, ",%.0lf", 100};
    const Column boardValue = {"Value|القيمة", "value", ColumnDef::Double, ",%.0lf", 110};
    ViewDefinition view;
    // The column of the filter grid, not of the list view, in which cell 0 is switched on at the
    // end, so that the window opens with a type chosen.
    int typeColumn = 0;
    if (kind == 1) {
        view = MakeView("MarketStats", "Markets|الأسواق",
                        {&market, &symbols, &trades, &volume, &value}, {0, 0, 900, 360});
        typeColumn = 1;
    } else if (kind == 2) {
        view = MakeView("MarketBoardSector", "Statistics|الإحصاءات",
                        {&marketId, &board, &sector, &boardTrades, &boardVolume, &boardValue},
                        {0, 0, 900, 360});
        typeColumn = 3;
    } else {
        return {};
    }
    const auto layer = EnsureWindowLayer();
    platform::gui::Document doc;
    platform::gui::CreateContext context;
    context.currentDoc = &doc;
    olbem::SelChild frame;
    // The tests run from left to right, so the two panes are asked for only after the frame has
    // created them.
    if (!frame.OnCreateClient(context) || !frame.FilterView() || !frame.ListView())
        return {};
    frame.setGeometry(0, 0, 900, 360);
    // The file keeps the panes' sizes as laid out: a frame never shown has none, and its
    // filter pane would open with no width.
    if (QLayout* box = frame.layout())
        box->activate();
    frame.Splitter().LayoutPanes(false);
    if (!frame.ListView()->LoadDefinition(olbem::SaveViewFile(view)))
        return {};
    // SetupKind has to come first, as it provides the type values of which ToggleCell then picks
    // one. Serialize follows last so that the choice is part of the record.
    olbem::SelListView& filter = *frame.FilterView();
    // The type values are the kind's own; the markets and boards come from the feed.
    if (!filter.SetupKind(kind, true) || !filter.Grid().ToggleCell(typeColumn, 0))
        return {};
    platform::Archive ar;
    frame.Serialize(ar);
    return ar.Buffer();
}

// Overwrites the default windows and the workspace without asking whether they exist. The
// workspace goes last, so after a failed window no new workspace is written that refers to it.
bool WriteDefaultProfile(const std::filesystem::path& root, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    for (const DefaultWindow& w : DefaultWindows())
        if (!WriteBytes(root / w.file, DefaultWindowBytes(w.file), error))
            return false;
    return WriteBytes(root / "DEFAULT.STO", WorkspaceBytes(), error);
}

// Kept by hand beside WriteSeedRoot: a file added there must be added here too. The data-link file
// and the help folder are not in the list.
std::vector<std::string> SeedRootFiles() {
    return {
        "QebLocal.mdb",         "Daily Chart.tgr",   "Most Active.sav",       "Market Watch.sav",
        "DEFAULT.STO",          "ZorvColumns.cld",   "ZorvColors.clr",        "Main Market.lst",
        "Over the Counter.lst", "Symbol Trades.sav", "Symbol Trades0002.sav", "Moving Average.tlt",
        "ChartDatabases.dbm",   "_Sys_AllView.alv",  "orders5-sum.sel",       "orders10-sum.sel",
        "allorders-sum.sel",    "VeskOrders.sav",    "VeskManOrders.sav",     "VeskAcc.sav",
        "Stock Holding.sav",    "accmang.sel",       "Holdings.sel",          "TradesAll.sav",
        "TradeByPrice.sav",     "Clubx.sel",         "markets.sll",           "mbs.sll"};
}

// Writes the starting files one after the other. Each condition asks wanted first, so the contents
// of a file that is to be kept are in general not even built. An existing database that is kept
// also leaves qeblocal.udl as it is, since WriteSeedDatabase writes both.
bool WriteSeedRoot(const std::filesystem::path& root, bool replace, std::string* error,
                   std::vector<std::string>* written) {
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    // Decides whether a file is to be written and notes its name if so. The name is noted before
    // the writing, so after a failure the last entry is the file that could not be made.
    auto wanted = [&](const char* name) {
        if (!replace && std::filesystem::exists(root / name, ec))
            return false;
        if (written)
            written->push_back(name);
        return true;
    };
    // The data-link file goes with its database.
    if (wanted("QebLocal.mdb") && !WriteSeedDatabase(root, error))
        return false;
    for (const DefaultWindow& w : DefaultWindows())
        if (wanted(w.file) && !WriteBytes(root / w.file, DefaultWindowBytes(w.file), error))
            return false;
    if (wanted("DEFAULT.STO") && !WriteBytes(root / "DEFAULT.STO", WorkspaceBytes(), error))
        return false;
    if (wanted(olbem::kColumnLibraryFile) &&
        !WriteBytes(root / olbem::kColumnLibraryFile, ColumnLibraryBytes(), error))
        return false;
    if (wanted("ZorvColors.clr") && !WriteBytes(root / "ZorvColors.clr", ColourSetBytes(), error))
        return false;
    if (wanted("Main Market.lst") &&
        !WriteBytes(root / "Main Market.lst", SymbolListBytes(1), error))
        return false;
    if (wanted("Over the Counter.lst") &&
        !WriteBytes(root / "Over the Counter.lst", SymbolListBytes(2), error))
        return false;
    // Market 1's layout, and the second market's under its number.
    const std::vector<std::uint8_t> trades = olbem::SaveViewFile(SymbolTradesView());
    // The layout is turned into bytes once and stored under four names, so all four files start
    // out the same.
    for (const char* name :
         {"Symbol Trades.sav", "Symbol Trades0002.sav", "TradesAll.sav", "TradeByPrice.sav"})
        if (wanted(name) && !WriteBytes(root / name, trades, error))
            return false;
    if (wanted("Moving Average.tlt") && !WriteChartTemplate(root / "Moving Average.tlt", error))
        return false;
    if (wanted("ChartDatabases.dbm") &&
        !WriteBytes(root / "ChartDatabases.dbm", ChartDatabasesBytes(), error))
        return false;
    if (wanted("_Sys_AllView.alv") &&
        !WriteBytes(root / "_Sys_AllView.alv", FullQuoteLayoutBytes(), error))
        return false;
    // The depth windows of the grid's Position List and Orders items.
    const std::pair<const char*, std::vector<int>> depth[] = {
        {"orders5-sum.sel", {32}}, {"orders10-sum.sel", {64}}, {"allorders-sum.sel", {32, 64}}};
    // Each mode becomes a pane: "allorders-sum.sel" gets two, with mode 32 above mode 64, and the
    // other files one each.
    for (const auto& [name, modes] : depth)
        if (wanted(name) && !WriteBytes(root / name, DepthSelectionBytes(modes), error))
            return false;
    // The table holds functions and not finished views, so a view is built only when its file is
    // wanted.
    const std::pair<const char*, olbem::ViewDefinition (*)()> broker[] = {
        {"VeskOrders.sav", BrokerOrdersView},
        {"VeskManOrders.sav", BrokerManagerOrdersView},
        {"VeskAcc.sav", BrokerAccountsView},
        {"Stock Holding.sav", BrokerHoldingsView}};
    for (const auto& [name, make] : broker)
        if (wanted(name) && !WriteBytes(root / name, olbem::SaveViewFile(make()), error))
            return false;
    // The accounts above the manager orders; the holdings alone.
    auto writeSplit = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
        // The split-window builders signal failure by an empty vector and have no text of their
        // own, so the message is made here. Without the test an empty file would be written.
        if (!bytes.empty())
            return WriteBytes(root / name, bytes, error);
        if (error)
            *error = std::string("cannot make the split window of ") + name;
        return false;
    };
    // Needs a variable of its own because SplitDocumentBytes takes the lower view by pointer,
    // while the upper one comes by reference and may be a temporary.
    const olbem::ViewDefinition managerOrders = BrokerManagerOrdersView();
    if (wanted("accmang.sel") &&
        !writeSplit("accmang.sel", SplitDocumentBytes("VeskAcc", BrokerAccountsView(),
                                                      "VeskManOrders", &managerOrders)))
        return false;
    if (wanted("Holdings.sel") &&
        !writeSplit("Holdings.sel", SplitDocumentBytes("VeskView", BrokerHoldingsView())))
        return false;
    if (wanted("Clubx.sel") && !writeSplit("Clubx.sel", ClubsSelectionBytes()))
        return false;
    // The Markets and Statistics windows open on these.
    if (wanted("markets.sll") && !writeSplit("markets.sll", SelectionListBytes(1)))
        return false;
    if (wanted("mbs.sll") && !writeSplit("mbs.sll", SelectionListBytes(2)))
        return false;
    return true;
}

// Having nothing to do counts as success: a source that is not a folder, or a target that exists
// while replace is false, returns true without adding to written. With replace, pages are
// overwritten, but files found only in the target stay there.
bool CopyHelpPages(const std::filesystem::path& pages, const std::filesystem::path& root,
                   bool replace, std::string* error, std::vector<std::string>* written) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target = root / olbem::help::kFolderName;
    if (!fs::is_directory(pages, ec) || (!replace && fs::exists(target, ec)))
        return true;
    fs::create_directories(target, ec);
    // Reading the folder reports through ec, which the condition tests before the iterator, so a
    // failed start or step ends the loop and reaches the error text below.
    for (fs::recursive_directory_iterator it(pages, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path to = target / fs::relative(it->path(), pages);
        // A folder is visited before its contents, so the target folder exists when the first file
        // is copied into it. Links to files are left out; is_regular_file alone would follow them.
        if (it->is_directory(ec))
            fs::create_directories(to, ec);
        else if (it->is_regular_file(ec) && !it->is_symlink(ec))
            fs::copy_file(it->path(), to, fs::copy_options::overwrite_existing, ec);
        // Has to leave the loop at once, because the increment would overwrite ec and the failed
        // copy would go unnoticed.
        if (ec)
            break;
    }
    if (ec) {
        if (error)
            *error = "cannot copy the help pages to " + target.string() + ": " + ec.message();
        return false;
    }
    // The folder's name stands for all the pages; they are not listed one by one.
    if (written)
        written->push_back(olbem::help::kFolderName);
    return true;
}

} // namespace seed
