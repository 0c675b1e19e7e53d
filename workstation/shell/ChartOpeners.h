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
class COlbemApp;
class GraphData;

// What the opener needs of a chart window; the chart view implements it.
class ChartView {
public:
    virtual ~ChartView() = default;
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
};

// The chart template's view until the chart window of its own arrives: the charting
// library's chart as a ChartView. It archives its record for its document and takes the
// frame rectangle a workspace saved.
class GraphChartView : public vantrel::GraphView,
                       public ChartView,
                       public DocArchiver,
                       public SavedFrameTaker {
public:
    GraphChartView();
    // Deletes its request, unless the requests were all deleted already (end of the run).
    ~GraphChartView() override;

    void ShowPGraph(plintar::PGraph* graph) override;
    // The series over the price pane's main one.
    void AddPGraph(plintar::PGraph* graph) override;
    void SetRequest(std::unique_ptr<GraphData> request) override;
    // The caption goes to the frame and the document, whatever they showed.
    void SetChartInfo(const std::string& caption, int unit, int count,
                      const std::string& symbol) override;
    bool LoadTemplate(const std::filesystem::path& file) override;
    void Reattach() override;
    void SetDefaultLayout() override;
    // After a read, and once the view shows in its frame, the part of the first update that
    // follows a load runs (the view was made before the document was read) and the server is
    // asked again for the main series' bars.
    void SerializeForDocument(platform::Archive& ar) override;
    void SetSavedFrameRect(const QRect& rect) override;

    GraphData* Request() const;
    const std::string& Caption() const { return m_caption; }
    int Unit() const { return m_unit; }
    int Count() const { return m_count; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FinishLoad();

    bool m_loadPending = false;
    GraphData* m_request = nullptr; // owned; see the destructor
    long m_requestId = 0;
    std::string m_caption;
    int m_unit = 0;
    int m_count = 0;
};

class ChartOpeners {
public:
    struct Hooks {
        // A new chart window; by default a new document of the chart template, whose first
        // view is a ChartView (null until the chart view exists).
        std::function<ChartView*()> openChartWindow;
        // The request line on the main server connection; 0 when it was not sent. By default
        // the application's market session.
        std::function<int(const std::string&)> sendToServer;
    };

    ChartOpeners(COlbemApp& app, AppDocuments& docs);
    Hooks& GetHooks() { return m_hooks; }

    // "**<symbol>|<unit><count>": count 10 for 30 minutes (the server's own reading of that
    // chart), the "**" dropped above hours.
    static std::string RequestText(const std::string& symbol, int unit, int count);
    // "<count> <unit name> <title>".
    static std::string Caption(int count, int unit, const std::string& title);
    // A new series (no users yet) for the symbol's market, unit and count.
    plintar::PGraph* BuildSeries(const std::string& symbol, int unit, int count);
    // The symbol's market holidays, weekend and session times on the series.
    void ApplyMarketCalendar(plintar::PGraph* graph, const std::string& symbol);

    ChartView* OpenGraphView(plintar::PGraph* graph);
    ChartView* OpenSymbolGraph(const std::string& symbol, int unit, int count, ChartView* view);
    ChartView* OverlaySymbolGraph(const std::string& symbol, int unit, int count, ChartView* view);
    // Sends the series' request line; the view holds the request that fills the series.
    void Request(ChartView* view, plintar::PGraph* graph, const std::string& symbol, int unit,
                 int count);

private:
    COlbemApp& m_app;
    AppDocuments& m_docs;
    Hooks m_hooks;
};

} // namespace olbem
