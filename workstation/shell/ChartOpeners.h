#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "charting/GraphView.h"
#include "platform/core/Archive.h"
#include "series/TradeDate.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/shell/ReferenceTables.h"

namespace plintar {
class PGraph;
}

// Price charts of a symbol: the series set up with its market's calendar, a chart window
// opened (or given), the user's chart template, and the "Graph?" request whose replies fill
// the series.
namespace olbem {

class AppDocuments;
class ChartOpeners;
class COlbemApp;
class GraphData;

// What the opener needs of a chart window; the chart view implements it.
class ChartView {
public:
    virtual ~ChartView() = default;
    // Who opened it, for the charts it opens itself later.
    virtual void SetOpeners(ChartOpeners* openers) { (void)openers; }
    virtual void ShowPGraph(plintar::PGraph* graph) = 0;
    // Laid over the main pane.
    virtual void AddPGraph(plintar::PGraph* graph) = 0;
    // The view owns its request from now on.
    virtual void SetRequest(std::unique_ptr<GraphData> request) = 0;
    virtual void SetChartInfo(const std::string& caption, int unit, int count,
                              const std::string& symbol) = 0;
    // Reads the view from a chart template file; false when it does not read (the view then
    // goes on as it was).
    virtual bool LoadTemplate(const std::filesystem::path& file) = 0;
    // After a template: rebuild links, shapes, placement and resolution.
    virtual void Reattach() = 0;
    // Without one: resolution 5 and a 468 x 400 frame, left where it is.
    virtual void SetDefaultLayout() = 0;
    // A new window as the opener made it: what the user adds from here on is a change.
    virtual void KeepAsStored() {}
};

class ChartOpeners {
public:
    struct Services {
        // A new chart window; by default a new document of the chart template, whose first
        // view is a ChartView (null until the chart view exists).
        std::function<ChartView*()> openChartWindow;
        // The request line on the main server connection; 0 when it was not sent. By default
        // the application's market session.
        std::function<int(const std::string&)> sendToServer;
    };

    ChartOpeners(COlbemApp& app, AppDocuments& docs);
    Services& GetServices() { return m_services; }

    // "**<symbol>|<unit><count>": count 10 for 30 minutes (the server's own reading of that
    // chart), the "**" dropped above hours.
    static std::string RequestText(const std::string& symbol, int unit, int count);
    // A symbol that may go into a request line: not empty, no field separator '|' and no
    // control character (symbols also come from files and drops).
    static bool IsRequestableSymbol(const std::string& symbol);
    // "<count> <unit name> <title>", the unit named in the interface language.
    static std::string Caption(int count, int unit, const std::string& title);
    static std::string Caption(int count, int unit, const std::string& title,
                               platform::Language language);
    // A new series (no users yet) for the symbol's market, unit and count.
    plintar::PGraph* BuildSeries(const std::string& symbol, int unit, int count);
    // The symbol's market holidays, weekend and session times on the series.
    void ApplyMarketCalendar(plintar::PGraph* graph, const std::string& symbol);

    ChartView* OpenGraphView(plintar::PGraph* graph);
    ChartView* OpenSymbolGraph(const std::string& symbol, int unit, int count, ChartView* view);
    ChartView* OverlaySymbolGraph(const std::string& symbol, int unit, int count, ChartView* view);
    // Sends the series' request line; the view holds the request that fills the series. A
    // symbol that is not requestable sends nothing and gives the view no request.
    void Request(ChartView* view, plintar::PGraph* graph, const std::string& symbol, int unit,
                 int count);

private:
    COlbemApp& m_app;
    AppDocuments& m_docs;
    Services m_services;
};

} // namespace olbem
