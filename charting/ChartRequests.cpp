/*
 * Turns a request into a source that delivers rows and a plintar::PGraph that watches it. The
 * steps keep one order: the source gets an id and joins the view's m_Sources, the series is set
 * up, watchers are attached, and only then is the source named and started. DrawFile and Request
 * treat an empty price pane specially: the series then also titles the pane and feeds the volume
 * pane, while a later one is laid over the main graph. The dialog's parameter set, reached through
 * Params(), is shared by confirmed rows and prepared requests. Zooming only rewrites the set it is
 * given and starts nothing.
 */
#include "charting/ChartRequests.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "charting/ChartMessages.h"
#include "charting/DBsItem.h"
#include "charting/DBsMan.h"
#include "charting/GGraph.h"
#include "charting/GraphView.h"
#include "platform/core/Number.h"
#include "platform/gui/Document.h"
#include "series/DbSource.h"
#include "series/FileSource.h"
#include "series/PGraph.h"

namespace vantrel {

namespace {

constexpr int kCloseAverage = 2; // volume-weighted average
constexpr int kCloseSum = 0;
constexpr std::uint32_t kPointBar = 7;
// The second argument of WatchSource, which picks the value a series takes. The price and volume
// series of a request share one source and differ in this number.
constexpr int kPriceValue = 1;
constexpr int kVolumeValue = 0;

// The volume pane's series for a first price request, watching the same source: the pane's own
// one retitled, or a new one in a new graph, which is returned. A database request names its
// stock on the series.
GGraph* WatchVolume(GraphView& view, plintar::Source* source, const std::string& title, int unit,
                    int units, const CompanyParams* stock) {
    plintar::PGraph* volume = view.m_Volume.GetMainPGraph();
    // A series the pane already has is reused with its id. The null returned in that case tells
    // the caller that there is no new graph to adjust.
    const bool fresh = !volume;
    if (fresh) {
        volume = new plintar::PGraph;
        volume->SetGid(view.NewGraphID());
    }
    volume->SetTitle("Volume of " + title);
    volume->SetCloseType(kCloseSum);
    volume->SetTimeUnit(unit, units);
    // A file request passes no stock, so the series keeps the identity it had. atol turns an id
    // that does not begin with a number into 0.
    if (stock)
        volume->SetID(stock->m_Database, stock->m_Symbol, std::atol(stock->m_StockId.c_str()));
    volume->WatchSource(source, kVolumeValue, 0);
    return fresh ? view.m_Volume.NewGraph(volume, 0, 0) : nullptr;
}

} // namespace

Company& ChartRequests::Params() {
    return m_view.GetChartParams();
}

int ChartRequests::DrawFile(plintar::Source* source, plintar::SourceFile* file,
                            const std::string& name, const std::string& title) {
    if (!source)
        return 0;
    const std::string t = title.empty() ? name : title;
    source->SetID(m_view.NewGraphID());
    // The view owns the sources in this list, so one it already holds is not entered a second
    // time.
    if (std::find(m_view.m_Sources.begin(), m_view.m_Sources.end(), source) ==
        m_view.m_Sources.end())
        m_view.m_Sources.push_back(source);
    // Read before NewGraph adds to the pane: the title, the start of the overlay and the volume
    // pane below all depend on whether the pane was empty on entry.
    const bool hadGraph = m_view.m_Price.GraphCount() > 0;
    plintar::PGraph* main = m_view.m_Price.GetMainPGraph();
    // The main series is reused only while the pane counts no graph. Reusing it later would
    // overwrite the settings of a series that is already drawn.
    const bool fresh = hadGraph || !main;
    plintar::PGraph* series = main;
    if (fresh) {
        series = new plintar::PGraph;
        series->SetGid(m_view.NewGraphID());
    }
    if (!hadGraph)
        m_view.m_Price.SetTitle(t);
    series->SetCloseType(kCloseAverage);
    series->SetTimeUnit(plintar::UnitDays, 1);
    series->SetType(kPointBar);
    series->SetTitle(t);
    if (fresh) {
        // Taken before the new graph is added, so that it is the graph that was there first; the
        // overlay copies its start.
        GGraph* mainGraph = m_view.m_Price.GetMainGGraph();
        GGraph* g = m_view.m_Price.NewGraph(series, 0, 0);
        if (g && hadGraph && mainGraph)
            g->SetStartGraph(mainGraph->GetStartGraph());
    }
    // The price series, the volume series and the view all watch the source before Fetch, so none
    // of them can miss rows delivered during it.
    series->WatchSource(source, kPriceValue, 0);
    if (!hadGraph)
        WatchVolume(m_view, source, t, plintar::UnitDays, 1, nullptr);
    m_view.WatchSource(source);
    source->SetSendRate(10);
    source->SetName(name);
    source->Fetch(file, nullptr, 0);
    m_view.LayOut();
    // The count is only raised, so a shorter overlay does not cut off a longer series: with 500
    // held and 200 new points it stays 500.
    m_view.m_PointCount = std::max(m_view.m_PointCount, series->GetSize());
    return 1;
}

int ChartRequests::BestPriceGraph(const std::string& stockId, int bid) {
    auto* source = new plintar::DbSource;
    source->SetID(m_view.NewGraphID());
    m_view.m_Sources.push_back(source);
    auto* series = new plintar::PGraph;
    series->SetGid(m_view.NewGraphID());
    series->SetTimeUnit(plintar::UnitTick, 1);
    series->SetTitle(bid ? "Best Bid" : "Best Ask");
    // MapCol takes the item, then the column. The query below selects UpdateRef, BidPrice and
    // AskPrice as columns 0, 1 and 2, so item 1 reads column 1 for a bid and column 2 for an ask.
    source->MapCol(11, 0);
    source->MapCol(1, bid ? 1 : 2);
    // Only the number read from the id enters the statement.
    const auto number = platform::ParseWholeNumber(stockId);
    // An id that does not parse, is not finite or is too large becomes 0. The bound of 1e15 keeps
    // llround well inside the range of long long.
    const long long id =
        number && std::isfinite(*number) && std::fabs(*number) < 1e15 ? std::llround(*number) : 0;
    // The text is joined, not formatted, so the %ld is still in the statement when the source
    // receives it.
    source->SetQuery("Select UpdateRef, BidPrice, AskPrice From Qeb_SymbolTicker Where "
                     "cmpny_number = " +
                     std::to_string(id) + " And UpdateRef > %ld order by UpdateRef");
    if (GGraph* g = m_view.m_Price.NewGraph(series, 0, 0))
        g->SetLevelOnly(1);
    series->WatchSource(source, kPriceValue, 0);
    source->SetSendRate(100);
    // Named by the main series' database, so that a reloaded chart finds it again.
    std::string database, symbol;
    long mainNumber = 0;
    if (plintar::PGraph* main = m_view.m_Price.GetMainPGraph())
        main->GetID(database, symbol, mainNumber);
    if (database.empty())
        database = Params().m_Database;
    // The name has to be set before the lookup below, which finds the database by it. If there is
    // none, the level stays in its pane and the result is still 1.
    source->SetName(database);
    if (kelmora::XDb* db = m_view.Databases().GetDB(source->GetName()))
        source->Fetch(db, nullptr, 15000);
    return 1;
}

int ChartRequests::Request(const CompanyParams& c) {
    m_view.m_StockId = c.m_StockId;
    m_view.m_Portfolio = c.m_Portfolio;
    auto* source = new plintar::DbSource;
    source->SetID(m_view.NewGraphID());
    m_view.m_Sources.push_back(source);
    const bool hadGraph = m_view.m_Price.GraphCount() > 0;
    plintar::PGraph* main = m_view.m_Price.GetMainPGraph();
    const bool fresh = hadGraph || !main;
    plintar::PGraph* series = main;
    const long number = std::atol(c.m_StockId.c_str());
    if (fresh) {
        series = new plintar::PGraph;
        series->SetGid(m_view.NewGraphID());
        // MakeCompany reads this identity back when a zoom rebuilds the parameters from the
        // series.
        series->SetID(c.m_Database, c.m_Symbol, number);
    }
    if (!hadGraph) {
        m_view.m_Price.SetTitle(c.m_CompanyName);
        if (platform::gui::Document* doc = m_view.GetDocument(); doc && doc->GetTitle().empty())
            doc->SetTitle(c.m_CompanyName);
    }
    const int unit = c.TimeUnit();
    // Clamped while still unsigned, so the cast cannot give a negative count: 0 becomes 1 and 250
    // becomes 100.
    const int units = static_cast<int>(std::clamp(c.m_Units, 1u, 100u));
    series->SetCloseType(kCloseAverage);
    series->SetTimeUnit(unit, units);
    // Stays -1 except for an intraday set whose unit is 4 or less. The source and StartDbSource
    // must get the same value.
    int refresh = -1;
    if (c.m_Intraday) {
        series->SetType(kPointBar);
        refresh = unit <= 4 ? 15000 : -1;
    } else if (c.m_Bar) {
        series->SetType(kPointBar);
    }
    series->SetTitle(c.m_CompanyName);
    // 30 December 1899 is day zero of OLE dates, so this holds only a time of day, 08:55.
    const platform::OleDate intradayStart(1899, 12, 30, 8, 55, 0);
    if (fresh) {
        GGraph* mainGraph = m_view.m_Price.GetMainGGraph();
        if (GGraph* g = m_view.m_Price.NewGraph(series, 0, 0)) {
            if (c.m_Intraday) {
                g->SetStartGraph(intradayStart);
                g->SetStyle(GGraph::Candle);
            } else if (hadGraph && mainGraph) {
                g->SetStartGraph(mainGraph->GetStartGraph());
            }
        }
    }
    series->WatchSource(source, kPriceValue, 0);
    if (!hadGraph) {
        // Null when the volume pane's own series was reused, so the intraday start goes only to a
        // volume graph made here.
        GGraph* v = WatchVolume(m_view, source, c.m_CompanyName, unit, units, &c);
        if (v && c.m_Intraday)
            v->SetStartGraph(intradayStart);
    }
    m_view.WatchSource(source);
    source->SetSendRate(-1);
    source->SetName(c.m_Database);
    source->SetRefreshRate(refresh);
    // Intraday asks for real-time rows after the last update reference, with the start date
    // only under "Use Date"; otherwise the history between the dates.
    const std::string start = !c.m_Intraday || c.m_UseDate ? c.m_StartDate : std::string();
    m_view.Databases().StartDbSource(source, c.m_Database, c.m_Intraday ? kDbRealTime : kDbHistory,
                                     unit, start, c.m_EndDate, c.m_Bar, c.m_StockId, refresh);
    m_view.LayOut();
    m_view.m_PointCount = std::max(m_view.m_PointCount, series->GetSize());
    return 1;
}

plintar::PGraph* ChartRequests::MakePGraph(const std::string& database, int timeUnit,
                                           const std::string& title, const std::string& stockId,
                                           const std::string& start, const std::string& end,
                                           int bar) {
    auto* source = new plintar::DbSource;
    source->SetID(m_view.NewGraphID());
    m_view.m_Sources.push_back(source);
    // The series joins no pane here. The caller has to hand it on or delete it, while its source
    // already belongs to the view.
    auto* series = new plintar::PGraph;
    series->SetCloseType(kCloseAverage);
    if (bar)
        series->SetType(kPointBar);
    series->SetTimeUnit(plintar::UnitDays, 1);
    series->SetTitle(title);
    // This overload is given no symbol, so the stock id serves as both symbol and number.
    series->SetID(database, stockId, std::atol(stockId.c_str()));
    // The view owns the source (it outlives the series, which its pane may delete).
    series->WatchSource(source, kPriceValue, 0);
    source->SetSendRate(-1);
    // By its database, as the main series' source: a reloaded chart finds it again.
    source->SetName(database);
    source->SetRefreshRate(0);
    // The unit, the stock and the dates only feed the query.
    m_view.Databases().StartDbSource(source, database, kDbHistory, timeUnit, start, end, bar,
                                     stockId, 0);
    return series;
}

plintar::PGraph* ChartRequests::MakePGraph(const CompanyParams& c) {
    // The unit count, the symbol and the intraday flag are not passed on, so even an intraday set
    // gives a history series.
    return MakePGraph(c.m_Database, c.TimeUnit(), c.m_CompanyName, c.m_StockId, c.m_StartDate,
                      c.m_EndDate, c.m_Bar);
}

int ChartRequests::MakeCompany(plintar::PGraph* series, CompanyParams& c) {
    if (!series)
        return 0;
    long number = 0;
    series->GetID(c.m_Database, c.m_Symbol, number);
    c.m_StockId = std::to_string(number);
    // Time units lie two above the frequency numbers: unit 5 becomes frequency 3. The clamp holds
    // the result between 0 and 7.
    c.m_Frequency = std::clamp(series->GetTimeUnit() - 2, 0, 7);
    c.m_Units = static_cast<unsigned>(std::clamp(series->GetUnits(), 1, 100));
    // The lookup has to come before Zoom, which replaces m_Database with the one for the finer
    // step.
    if (DBsMan* man = m_view.Databases().Manager())
        man->LookupCompany(c.m_Database, c.m_StockId, c.m_CompanyName, c.m_Symbol);
    return Zoom(c);
}

std::optional<CompanyParams> ChartRequests::ZoomRequest(unsigned flags, const PaneRect& rect) {
    plintar::PGraph* main = m_view.m_Price.GetMainPGraph();
    if (!(flags & 2) || !main)
        return std::nullopt;
    CompanyParams c;
    MakeCompany(main, c);
    // Receives the pane value at the point, which the request does not need; only the returned
    // dates count. They follow the left and right edges as given, without being sorted.
    double value = 0;
    c.m_StartDate = m_view.m_Price.PositionToValue(rect.left, rect.top, value).Format("%d/%m/%Y");
    c.m_EndDate = m_view.m_Price.PositionToValue(rect.right, rect.top, value).Format("%d/%m/%Y");
    return c;
}

void ChartRequests::OnNewGraph(unsigned flags, const PaneRect* rect) {
    if (!rect)
        return;
    // Without a database manager the prepared request goes nowhere.
    if (m_view.Databases().Manager())
        (void)ZoomRequest(flags, *rect);
}

void ChartRequests::OnCompanyOk(int row) {
    if (!Params().TakeRow(row))
        return;
    if (XWnd* target = m_view.m_CompareTarget) {
        // Cleared before any return below, so one confirmed row uses up the comparison and the
        // next one is an ordinary request.
        m_view.m_CompareTarget = nullptr;
        // Only a pane the view still holds.
        if (target != &m_view.m_Price &&
            std::find(m_view.Inds().begin(), m_view.Inds().end(), target) == m_view.Inds().end())
            return;
        // The pane takes the series over when the message arrives.
        target->PostMessage(CM_GRAPH, 0,
                            reinterpret_cast<platform::gui::LPARAM>(MakePGraph(Params())));
        return;
    }
    Request(Params());
}

void ChartRequests::Init(const std::string& stockId, int intraday) {
    Params().m_StockId = stockId;
    Params().m_Units = 1;
    if (intraday) {
        // The start date is left as it was: Request passes it for an intraday set only when
        // m_UseDate is set.
        Params().m_Intraday = 1;
        Params().m_Frequency = 1;
    } else {
        Params().m_Intraday = 0;
        Params().m_Frequency = 3;
        Params().m_StartDate = "1/1/2000";
    }
    // Without a template the values are still stored in the set, but no dialog appears.
    if (Params().Template()) {
        Params().UpdateData(false);
        Params().show();
    }
}

void ChartRequests::Init(const CompanyParams& params) {
    Params().CopyParams(params);
    Request(Params());
}

int ChartRequests::Zoom(CompanyParams& c) {
    // A count other than 1 first drops to 1; a count of 1 lowers the frequency, but not below 1.
    // From frequency 3 with 1 unit the steps lead to 2 with 1, then 1 with 10, then 1 with 1.
    if (c.m_Units == 1) {
        c.m_Frequency = std::max(c.m_Frequency - 1, 1);
        if (c.m_Frequency == 1)
            c.m_Units = 10;
    } else {
        c.m_Units = 1;
    }
    // Without this flag Request would drop the start date of an intraday set, and with it the
    // start of the zoomed range.
    c.m_UseDate = 1;
    // The frequency just reached picks the database and the kind of request: 3 and above is
    // history drawn as bars, below that intraday rows.
    if (c.m_Frequency >= 3) {
        c.m_Bar = 1;
        c.m_Intraday = 0;
        c.m_Database = "yahoo";
    } else {
        c.m_Intraday = 1;
        c.m_Database = "spanish";
    }
    return 1;
}

// ---- the view's forwarders ----

} // namespace vantrel
