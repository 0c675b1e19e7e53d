#include "workstation/shell/ChartOpeners.h"

#include <fstream>
#include <iterator>

#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

ChartOpeners::ChartOpeners(COlbemApp& app, AppDocuments& docs) : m_app(app), m_docs(docs) {}

std::string ChartOpeners::RequestText(const std::string& symbol, int unit, int count) {
    const int sent = unit == 3 && count == 30 ? 10 : count;
    std::string text = "**" + symbol + "|" + std::to_string(unit) + std::to_string(sent);
    return unit > 4 ? text.substr(2) : text;
}

std::string ChartOpeners::Caption(int count, int unit, const std::string& title) {
    return std::to_string(count) + " " + IntervalName(unit) + " " + title;
}

plintar::PGraph* ChartOpeners::BuildSeries(const std::string& symbol, int unit, int count) {
    int weekendMask = 96;
    const ReferenceTables::HolidayMap* market = nullptr;
    m_app.Tables().GetMarketSessions(symbol, weekendMask, market);
    // The series keep a pointer to their calendar: one set per market map for the whole
    // process (series may outlive this object), refreshed in place.
    static auto* calendars = new std::map<const ReferenceTables::HolidayMap*, plintar::HolidayMap>;
    plintar::HolidayMap* holidays = nullptr;
    if (market) {
        holidays = &(*calendars)[market];
        holidays->clear();
        for (const auto& [day, unused] : *market)
            holidays->insert(std::uint32_t(day));
    }
    auto* graph = new plintar::PGraph;
    graph->SetHolidays(holidays, weekendMask);
    graph->SetType(7);
    graph->SetCloseType(1);
    graph->SetTimeUnit(unit, count);
    std::string title;
    m_app.Tables().LookupSymbolName(symbol, title, !m_app.IsArabic());
    graph->SetTitle(title);
    graph->SetID(symbol, title, 0);
    return graph;
}

ChartView* ChartOpeners::OpenGraphView(plintar::PGraph* graph) {
    ChartView* view = nullptr;
    if (m_hooks.openChartWindow) {
        view = m_hooks.openChartWindow();
    } else if (TMultiDocTemplate* t = m_docs.ChartTemplate()) {
        if (auto* doc = t->OpenDocumentFile({}, m_docs.MainFrame()); doc && !doc->Views().empty())
            view = dynamic_cast<ChartView*>(doc->Views().front());
    }
    if (!view)
        return nullptr;
    std::string name;
    m_app.GetSetting("Graph_Template", name);
    name = std::string(platform::TrimBlanks(name));
    bool fromTemplate = false;
    if (!name.empty())
        if (auto file = platform::PathMap::Resolve(name)) {
            std::ifstream in(*file, std::ios::binary);
            if (in && !std::filesystem::is_directory(*file)) {
                platform::Archive ar(std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                                               std::istreambuf_iterator<char>()));
                try {
                    fromTemplate = view->LoadTemplate(ar);
                } catch (const platform::ArchiveError&) {
                    fromTemplate = false;
                }
            }
        }
    view->ShowPGraph(graph);
    if (fromTemplate)
        view->Reattach();
    else
        view->SetDefaultLayout();
    return view;
}

void ChartOpeners::Request(ChartView* view, plintar::PGraph* graph, const std::string& symbol,
                           int unit, int count) {
    auto request = std::make_unique<GraphData>();
    request->SetKey("Graph?");
    request->SetGraph(graph);
    std::string line;
    request->BuildRequest(RequestText(symbol, unit, count), line);
    if (m_hooks.sendToServer)
        m_hooks.sendToServer(line);
    else if (m_app.GetHooks().marketSession)
        if (MarketSession* session = m_app.GetHooks().marketSession())
            session->SendToServer(line);
    view->SetRequest(std::move(request));
}

ChartView* ChartOpeners::OpenSymbolGraph(const std::string& symbol, int unit, int count,
                                         ChartView* view) {
    plintar::PGraph* graph = BuildSeries(symbol, unit, count);
    graph->AddUser(); // ours until the request holds it
    if (view)
        view->ShowPGraph(graph);
    else
        view = OpenGraphView(graph);
    if (view) {
        Request(view, graph, symbol, unit, count);
        view->SetChartInfo(Caption(count, unit, graph->GetTitle()), unit, count, symbol);
    }
    graph->DecUser();
    return view;
}

ChartView* ChartOpeners::OverlaySymbolGraph(const std::string& symbol, int unit, int count,
                                            ChartView* view) {
    if (!view)
        return nullptr;
    plintar::PGraph* graph = BuildSeries(symbol, unit, count);
    graph->AddUser();
    view->AddPGraph(graph);
    Request(view, graph, symbol, unit, count);
    graph->DecUser();
    return view;
}

} // namespace olbem
