/*
 * Runs a pane's indicator commands from one table. Each row ties a command to an indicator type,
 * the dialog values it asks for and the place its graph goes. Run finds the row, settles the
 * current graph, fills a function object from the dialog, and then adds graphs either to this pane
 * or to a new one requested from the view. The analysis command is separate: it gathers the series
 * of the pane's graphs and shows a text about them.
 */
#include "charting/PaneIndicators.h"

#include <string>
#include <string_view>
#include <utility>

#include "charting/ChartDialogs.h"
#include "charting/ChartMessages.h"
#include "charting/PatternMarks.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "platform/gui/MessageBox.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "series/GFunc.h"
#include "series/PGraph.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// Overlay and Bands draw in the current pane, with one and two graphs. The other values open a new
// pane: PaneHistogram changes the graph's style, PaneWithSignal adds a moving average of it, and
// PaneOnce passes a different flag to NewGraph.
enum class Result { Overlay, Bands, Pane, PaneHistogram, PaneWithSignal, PaneOnce };

// One indicator command: the pane's item, the chart window's item, the indicator, its dialog
// (an empty caption: none) and where the graph goes.
struct IndicatorCommand {
    std::uint32_t id;
    std::uint32_t frameId;
    std::uint32_t type;
    const char* caption;
    // Default of the first dialog value. It is not used when the caption is empty, as no
    // parameters are set then.
    double first;
    const char* firstLabel; // null: "Period"
    // Passed on as parameter 1 even when it has no label, provided the dialog is shown.
    double second;
    const char* secondLabel; // null: no second value
    Result result;
};

// A new row is registered, listed and run without further code, unless it needs a new Result. Its
// caption and labels should also stand in kTexts, or they stay English. In the Bollinger row the
// dialog starts with a period of 33 and a "StdDev." of 1.
constexpr IndicatorCommand kIndicators[] = {
    {res::ID_GRAPH_SMA, res::ID_IND_SMA, plintar::IndMovingAverage, "Simple Moving Average", 33,
     nullptr, 0, nullptr, Result::Overlay},
    {res::ID_GRAPH_EMA, res::ID_IND_EMA, plintar::IndExpMovingAverage, "Exponential Moving Average",
     33, nullptr, 0, "Factor", Result::Overlay},
    {res::ID_GRAPH_BOLLINGER, res::ID_IND_BOLLINGER, plintar::IndBollinger, "Bollinger Bands", 33,
     nullptr, 1, "StdDev.", Result::Bands},
    {res::ID_GRAPH_ROC, res::ID_IND_ROC, plintar::IndRateOfChange, "Rate of Change", 33, nullptr, 0,
     nullptr, Result::Pane},
    {res::ID_GRAPH_RSI, res::ID_IND_RSI, plintar::IndRsi, "Relative Strength Index", 33, nullptr, 0,
     nullptr, Result::Pane},
    {res::ID_GRAPH_MFI, res::ID_IND_MFI, plintar::IndMoneyFlow, "Money flow Index", 14, nullptr, 0,
     nullptr, Result::Pane},
    {res::ID_GRAPH_MACD, res::ID_IND_MACD, plintar::IndMacd,
     "Moving Average Convergence-Divergence", 14, nullptr, 0, nullptr, Result::PaneHistogram},
    {res::ID_GRAPH_STOCHASTIC, res::ID_IND_STOCHASTIC, plintar::IndStochasticK, "%k Stochastic", 14,
     nullptr, 5, "Smooth", Result::PaneWithSignal},
    {res::ID_GRAPH_DIFF_MA, res::ID_IND_DIFF_MA, plintar::IndDiffMovingAverage,
     "Diff. Moving Average", 15, "Period 1", 9, "Period 2", Result::Pane},
    {res::ID_GRAPH_DIFF_EMA, res::ID_IND_DIFF_EMA, plintar::IndDiffExpMovingAverage,
     "Diff. Exp. Moving Average", 26, "Period 1", 12, "Period 2", Result::Pane},
    {res::ID_GRAPH_OBV, res::ID_IND_OBV, plintar::IndOnBalanceVolume, "", 0, nullptr, 0, nullptr,
     Result::Pane},
    {res::ID_GRAPH_WILLIAMS_AD, res::ID_IND_WILLIAMS_AD, plintar::IndWilliamsAccDist, "", 0,
     nullptr, 0, nullptr, Result::PaneOnce},
    {res::ID_GRAPH_AD, res::ID_IND_AD, plintar::IndAccDist, "", 0, nullptr, 0, nullptr,
     Result::Pane},
};

// Matches the pane's ids, not the chart window's; those must first be translated through the pairs
// from FrameIds.
const IndicatorCommand* FindIndicator(std::uint32_t id) {
    for (const IndicatorCommand& c : kIndicators)
        if (c.id == id)
            return &c;
    return nullptr;
}

// The dialog's texts in the library's language: its string of the same English text.
constexpr std::pair<const char*, int> kTexts[] = {
    {"Simple Moving Average", res::IDS_IND_SMA},
    {"Exponential Moving Average", res::IDS_IND_EMA},
    {"Bollinger Bands", res::IDS_IND_BOLLINGER},
    {"Rate of Change", res::IDS_IND_ROC},
    {"Relative Strength Index", res::IDS_IND_RSI},
    {"Money flow Index", res::IDS_IND_MFI},
    {"Moving Average Convergence-Divergence", res::IDS_IND_MACD},
    {"%k Stochastic", res::IDS_IND_STOCHASTIC},
    {"Diff. Moving Average", res::IDS_IND_DIFF_MA},
    {"Diff. Exp. Moving Average", res::IDS_IND_DIFF_EMA},
    {"Period", res::IDS_PARAM_PERIOD},
    {"Factor", res::IDS_PARAM_FACTOR},
    {"StdDev.", res::IDS_PARAM_STDDEV},
    {"Smooth", res::IDS_PARAM_SMOOTH},
    {"Period 1", res::IDS_PARAM_PERIOD_1},
    {"Period 2", res::IDS_PARAM_PERIOD_2},
};

// The English text is the key and must match a kTexts entry exactly, case included: "Money flow
// Index" is found, "Money Flow Index" would come back untranslated. The English text is also the
// fallback when the string cannot be loaded.
std::string Localized(const char* english) {
    for (const auto& [text, id] : kTexts)
        if (std::string_view(text) == english) {
            ResSwitch rs;
            rs.Switch();
            return platform::gui::Resources::LoadStringOr(id, english);
        }
    return english;
}
constexpr int kHistogram = 1;
constexpr int kSignalPeriod = 3;

} // namespace

PaneIndicators::PaneIndicators(XWnd& pane) : m_pane(pane) {
    // The id is copied into each handler, and the handlers keep this object's address, so it must
    // outlive their use by the pane.
    for (const IndicatorCommand& c : kIndicators) {
        const std::uint32_t id = c.id;
        pane.AddCommand(id, [this, id] { Run(id); });
    }
    pane.AddCommand(res::ID_VIEW_XWND_ANALYSE, [this] { OnAnalyse(); });
}

// Each pair holds the chart window's id first and the pane's id second, in table order.
std::vector<std::pair<std::uint32_t, std::uint32_t>> PaneIndicators::FrameIds() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> ids;
    for (const IndicatorCommand& c : kIndicators)
        ids.emplace_back(c.frameId, c.id);
    return ids;
}

std::vector<std::uint32_t> PaneIndicators::Ids() {
    std::vector<std::uint32_t> ids;
    for (const IndicatorCommand& c : kIndicators)
        ids.push_back(c.id);
    return ids;
}

// False means no graph was made because the id is unknown, there is no current graph, the dialog
// failed or was cancelled, or no new pane came back. An overlay answers true even if NewGraph
// returned nothing.
bool PaneIndicators::Run(std::uint32_t id) {
    const IndicatorCommand* c = FindIndicator(id);
    if (!c || !m_pane.EnsureCurrGraph())
        return false;
    GGraph* current = m_pane.GetCurrGraph();
    plintar::GFunc func;
    func.SetType(c->type);
    // Indicators without a caption take no parameters and run at once.
    if (*c->caption) {
        FuncParams dialog(&m_pane);
        dialog.m_FuncName = Localized(c->caption);
        dialog.m_Param1 = c->first;
        dialog.m_Label1 = Localized(c->firstLabel ? c->firstLabel : "Period");
        dialog.m_Label2 = c->secondLabel ? Localized(c->secondLabel) : "";
        dialog.m_Param2 = c->second;
        // Leaves before a graph or pane is made, so cancelling changes nothing in the chart.
        if (!dialog.CreateFromLibrary() || dialog.DoModal() != IDOK)
            return false;
        func.SetParam(0, dialog.m_Param1);
        func.SetParam(1, dialog.m_Param2);
    }
    switch (c->result) {
    case Result::Overlay:
        if (m_pane.NewGraph(current, &func, 1, 1))
            m_pane.Redraw();
        return true;
    case Result::Bands: {
        double factor = 0;
        func.GetParam(1, factor);
        // The lower band is the same function with the factor negated: a factor of 2 gives one
        // graph at 2 and one at -2. The copy keeps the type and period, and both graphs are made
        // before the single redraw.
        plintar::GFunc lower = func;
        lower.SetParam(1, -factor);
        m_pane.NewGraph(current, &func, 1, 1);
        m_pane.NewGraph(current, &lower, 1, 1);
        m_pane.Redraw();
        return true;
    }
    default:
        break;
    }
    Window* view = m_pane.View();
    // The view answers with the new pane's address as an integer, 0 when there is none.
    auto* pane = view ? reinterpret_cast<XWnd*>(view->SendMessage(CM_NEWIND)) : nullptr;
    if (!pane)
        return false;
    pane->SetTitle(plintar::DerivedTitle(func.GetName(), m_pane.GetTitle()));
    const bool once = c->result == Result::PaneOnce;
    // The source graph stays in the old pane; the new pane gets the graph derived from it. The
    // last argument is 0 here and 1 for graphs laid over another.
    GGraph* g = pane->NewGraph(current, &func, once ? 0 : 1, 0);
    if (g && c->result == Result::PaneHistogram)
        g->SetStyle(kHistogram);
    // The signal line is computed from the new graph g, not from the source, so it needs g to
    // exist. With a period of 3 it smooths the stochastic just drawn.
    if (g && c->result == Result::PaneWithSignal) {
        plintar::GFunc average;
        average.SetType(plintar::IndMovingAverage);
        average.SetParam(0, kSignalPeriod);
        pane->NewGraph(g, &average, 1, 1);
    }
    pane->Redraw();
    return true;
}

std::string PaneIndicators::AnalyseText() const {
    std::vector<plintar::PGraph*> series;
    for (GGraph* g : m_pane.Graphs())
        series.push_back(g->GetPGraph());
    // Qualified because the member function of the same name, which takes no arguments, would hide
    // the free one.
    return vantrel::AnalyseText(series);
}

void PaneIndicators::OnAnalyse() {
    MessageBox(&m_pane, AnalyseText(), "Analyse", MB_OK | MB_ICONASTERISK);
}

} // namespace vantrel
