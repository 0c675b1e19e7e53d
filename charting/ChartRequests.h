#pragma once

#include <optional>
#include <string>

#include "charting/Company.h"
#include "charting/PaneLayout.h"

namespace plintar {
class PGraph;
class Source;
class SourceFile;
} // namespace plintar

namespace vantrel {

class GraphView;

// The series a chart view is drawn from: files and pasted text, chart database requests from
// the Chart Params dialog, comparisons and zoomed requests, and the best bid or ask. Each
// source joins the view, which owns it.
class ChartRequests {
public:
    explicit ChartRequests(GraphView& view) : m_view(view) {}

    // A series from a delimited file or text read by the source (which takes the file); the
    // first one also feeds the volume pane, a later one overlays the main graph.
    int DrawFile(plintar::Source* source, plintar::SourceFile* file, const std::string& name,
                 const std::string& title);
    // The best bid or ask of a stock as a level; its source waits for a database.
    int BestPriceGraph(const std::string& stockId, int bid);
    // History (kind 0), or real-time rows (kind 1) for an intraday set. Without a manager or
    // database no query is built and the source stays idle; the panes still show the titled
    // series.
    int Request(const CompanyParams& params);
    // A series from a chart database's history, for the caller.
    plintar::PGraph* MakePGraph(const std::string& database, int timeUnit, const std::string& title,
                                const std::string& stockId, const std::string& start,
                                const std::string& end, int bar);
    plintar::PGraph* MakePGraph(const CompanyParams& params);
    // The parameter set of a series, one zoom step finer.
    int MakeCompany(plintar::PGraph* series, CompanyParams& params);
    // A Ctrl-drag rectangle over the price pane (flag 2): the zoomed request for the dates
    // under its edges, or nothing without a main series.
    std::optional<CompanyParams> ZoomRequest(unsigned flags, const PaneRect& rect);
    void OnNewGraph(unsigned flags, const PaneRect* rect);
    // A confirmed row of the dialog's company list: its series goes to the pane waiting for
    // a comparison, else it is requested. A row the list does not hold does nothing.
    void OnCompanyOk(int row);
    // Prefills and shows the Chart Params dialog.
    void Init(const std::string& stockId, int intraday);
    // A prepared parameter set into the dialog, then its request.
    void Init(const CompanyParams& params);
    // One step to a finer resolution.
    static int Zoom(CompanyParams& params);

private:
    Company& Params();

    GraphView& m_view;
};

} // namespace vantrel
