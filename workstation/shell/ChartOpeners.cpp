/*
 * Opens price charts for a symbol: it builds the series, puts it into a given or new chart window
 * and asks the server for its data. OpenSymbolGraph takes the full path, and OverlaySymbolGraph
 * adds a series to an existing window without touching its caption. Both hold a user on the new
 * series while the view and the request take it over. Symbols are checked before anything is
 * built, because they become part of a request line with '|' as separator.
 */
#include "workstation/shell/ChartOpeners.h"

#include <algorithm>

#include <QMdiSubWindow>
#include <QShowEvent>

#include "charting/GGraph.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/MDIFrameWnd.h"
#include "series/PGraph.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/feed/session/MarketSession.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/SharedHelpers.h"

namespace olbem {

// --- ChartOpeners ---

ChartOpeners::ChartOpeners(COlbemApp& app, AppDocuments& docs) : m_app(app), m_docs(docs) {}

// For "ABC", unit 3 with count 5 gives "**ABC|35" and with count 30 gives "**ABC|310"; unit 5 with
// count 1 gives "ABC|51". No separator stands between unit and count.
std::string ChartOpeners::RequestText(const std::string& symbol, int unit, int count) {
    const int sent = unit == 3 && count == 30 ? 10 : count;
    std::string text = "**" + symbol + "|" + std::to_string(unit) + std::to_string(sent);
    return unit > 4 ? text.substr(2) : text;
}

// The cast matters where char is signed: bytes from 0x80 up, as in non-English symbols, would be
// negative and would count as control characters.
bool ChartOpeners::IsRequestableSymbol(const std::string& symbol) {
    return !symbol.empty() && std::none_of(symbol.begin(), symbol.end(), [](char c) {
        return c == '|' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
    });
}

std::string ChartOpeners::Caption(int count, int unit, const std::string& title) {
    const COlbemApp* app = COlbemApp::Instance();
    return Caption(count, unit, title,
                   app ? app->InterfaceLanguage() : platform::Language::English);
}

std::string ChartOpeners::Caption(int count, int unit, const std::string& title,
                                  platform::Language language) {
    return std::to_string(count) + " " + IntervalName(unit, language) + " " + title;
}

void ChartOpeners::ApplyMarketCalendar(plintar::PGraph* graph, const std::string& symbol) {
    int weekendMask = 96;
    const ReferenceTables::HolidayMap* market = nullptr;
    m_app.Tables().GetMarketSessions(symbol, weekendMask, market);
    // The series keep a pointer to their calendar: one set per market map for the whole
    // process (series may outlive this object), refreshed in place.
    static auto* calendars = new std::map<const ReferenceTables::HolidayMap*, plintar::HolidayMap>;
    plintar::HolidayMap* holidays = nullptr;
    if (market) {
        // Elements of a std::map stay in place when others are added, so pointers held by earlier
        // series remain good, and refilling the entry updates those series too.
        holidays = &(*calendars)[market];
        holidays->clear();
        for (const auto& [day, unused] : *market)
            holidays->insert(std::uint32_t(day));
    }
    // Without a market map the series gets a null calendar and just the weekend mask.
    graph->SetHolidays(holidays, weekendMask);
    // The market's sessions were made current by GetMarketSessions above.
    plintar::TradeDate day = graph->GetFirstDate();
    m_app.ApplySessionTimes(day, m_app.Tables().IsNotOtcSymbol(symbol));
    graph->SetSessionTimes(day.GetOpenTime(), day.GetCloseTime());
}

plintar::PGraph* ChartOpeners::BuildSeries(const std::string& symbol, int unit, int count) {
    auto* graph = new plintar::PGraph;
    graph->SetType(7);
    graph->SetCloseType(1);
    graph->SetTimeUnit(unit, count);
    ApplyMarketCalendar(graph, symbol);
    std::string title;
    m_app.Tables().LookupSymbolName(symbol, title, m_app.InterfaceLanguage());
    graph->SetTitle(title);
    // The MetaStock export names the security by the second text.
    graph->SetID(symbol, symbol, 0);
    return graph;
}

// Returns null when no window can be made. A template setting that is blank, does not resolve to a
// regular file or fails to load leads to the default layout.
ChartView* ChartOpeners::OpenGraphView(plintar::PGraph* graph) {
    ChartView* view = nullptr;
    if (m_services.openChartWindow) {
        view = m_services.openChartWindow();
    } else if (TMultiDocTemplate* t = m_docs.ChartTemplate()) {
        if (auto* doc = t->OpenDocumentFile({}, m_docs.MainFrame()); doc && !doc->Views().empty())
            view = dynamic_cast<ChartView*>(doc->Views().front());
    }
    if (!view)
        return nullptr;
    view->SetOpeners(this);
    std::string name;
    m_app.GetSetting("Graph_Template", name);
    name = std::string(platform::TrimBlanks(name));
    bool fromTemplate = false;
    if (!name.empty())
        if (auto file = platform::PathMap::Resolve(name);
            file && std::filesystem::is_regular_file(*file))
            fromTemplate = view->LoadTemplate(*file);
    view->ShowPGraph(graph);
    if (fromTemplate)
        view->Reattach();
    else
        view->SetDefaultLayout();
    // Comes last, so that the series and whatever the template brought count as the starting state
    // and not as the user's changes.
    view->KeepAsStored();
    return view;
}

void ChartOpeners::Request(ChartView* view, plintar::PGraph* graph, const std::string& symbol,
                           int unit, int count) {
    if (!IsRequestableSymbol(symbol))
        return;
    auto request = std::make_unique<GraphData>();
    request->SetKey("Graph?");
    request->SetGraph(graph);
    std::string line;
    request->BuildRequest(RequestText(symbol, unit, count), line);
    if (m_services.sendToServer)
        m_services.sendToServer(line);
    else if (m_app.GetServices().marketSession)
        if (MarketSession* session = m_app.GetServices().marketSession())
            session->SendToServer(line);
    // The view receives the request whether or not a connection took the line. It replaces the
    // view's current request, so a caller who wants to keep that one must set it aside first.
    view->SetRequest(std::move(request));
}

ChartView* ChartOpeners::OpenSymbolGraph(const std::string& symbol, int unit, int count,
                                         ChartView* view) {
    if (!IsRequestableSymbol(symbol))
        return nullptr;
    plintar::PGraph* graph = BuildSeries(symbol, unit, count);
    graph->AddUser(); // ours until the request holds it
    // A window passed in keeps its layout; the user's template is applied just to a newly opened
    // one.
    if (view) {
        view->SetOpeners(this);
        view->ShowPGraph(graph);
    } else
        view = OpenGraphView(graph);
    if (view) {
        Request(view, graph, symbol, unit, count);
        const std::string& title = graph->GetTitle();
        view->SetChartInfo(Caption(count, unit, title.empty() ? symbol : title), unit, count,
                           symbol);
    }
    // When no window could be opened, no request was made either, and this gives back the user
    // taken above.
    graph->DecUser();
    return view;
}

// The request for the overlay goes through SetRequest like a main one;
// GraphView2::OnSymbolSelected therefore parks its main request around this call.
ChartView* ChartOpeners::OverlaySymbolGraph(const std::string& symbol, int unit, int count,
                                            ChartView* view) {
    if (!view || !IsRequestableSymbol(symbol))
        return nullptr;
    plintar::PGraph* graph = BuildSeries(symbol, unit, count);
    graph->AddUser();
    view->AddPGraph(graph);
    Request(view, graph, symbol, unit, count);
    graph->DecUser();
    return view;
}

} // namespace olbem
