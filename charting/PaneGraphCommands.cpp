/*
 * Connects a pane's menu commands to the graph they act on. The constructor registers handlers on
 * the pane; a context menu picks the current graph, builds the menu for its state and sends the
 * chosen id back through the pane's command table to those handlers. The pane's current graph is
 * the shared state, so it is settled before a menu is built or a command runs. Work that reaches
 * beyond the pane is passed to its view as messages.
 */
#include "charting/PaneGraphCommands.h"

#include <utility>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GPropertySheet.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/XWnd.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/Resources.h"

namespace vantrel {

using namespace platform::gui;

PaneGraphCommands::PaneGraphCommands(XWnd& pane) : m_pane(pane) {
    for (std::uint32_t id : {res::ID_GRAPH_CURVE, res::ID_GRAPH_HISTOGRAM, res::ID_GRAPH_POINT,
                             res::ID_GRAPH_BAR, res::ID_GRAPH_CANDLE, res::ID_GRAPH_REMOVE,
                             res::ID_GRAPH_COLOR, res::ID_GRAPH_COPY, res::ID_GRAPH_COMPARE})
        pane.AddCommand(id, [this, id] { Run(id); });
    pane.AddCommand(res::ID_SHOW, [&pane] {
        if (Window* view = pane.View())
            view->SendMessage(WM_COMMAND, res::ID_SHOW);
    });
    pane.AddCommand(res::ID_GRAPH_PROPERTIES, [&pane] {
        if (!pane.EnsureCurrGraph())
            return;
        GGraph* g = pane.GetCurrGraph();
        ResSwitch rs;
        // Switched before the sheet is built, so the switch is in force while its resources are
        // loaded.
        rs.Switch();
        GPropertySheet sheet("Graph Properties", g);
        sheet.DoModal();
        // Repainted however the sheet was closed.
        pane.Invalidate();
    });
    pane.AddCommand(res::ID_VIEW_XWND_COLOR, [&pane] {
        ColorDialog dialog(pane.m_BgColor, &pane);
        if (dialog.DoModal() == IDOK)
            pane.SetBgColor(dialog.GetColor());
    });
    // Kept as the menus have them; they do nothing.
    for (std::uint32_t id :
         {res::ID_GRAPH_FORMULA, res::ID_GRAPH_DAYSTOPROFIT, res::ID_GRAPH_WILLIAMS})
        pane.AddCommand(id, [] {});
}

// Style commands are looked up in a table first; the rest go through the switch. Cases that return
// there skip the repaint at the end, while a colour command reaches it even if its dialog was
// cancelled, and still answers true.
bool PaneGraphCommands::Run(std::uint32_t id) {
    if (!m_pane.EnsureCurrGraph())
        return false;
    GGraph* g = m_pane.GetCurrGraph();
    static constexpr std::pair<std::uint32_t, unsigned> kStyles[] = {
        {res::ID_GRAPH_CURVE, GGraph::Curve},   {res::ID_GRAPH_HISTOGRAM, GGraph::Histogram},
        {res::ID_GRAPH_POINT, GGraph::Point},   {res::ID_GRAPH_BAR, GGraph::Bar},
        {res::ID_GRAPH_CANDLE, GGraph::Candle},
    };
    for (const auto& [command, style] : kStyles)
        if (command == id) {
            g->SetStyle(style);
            m_pane.Invalidate();
            return true;
        }
    switch (id) {
    case res::ID_GRAPH_REMOVE:
        m_pane.RemoveGraph(g);
        // Clears the current graph so that later commands do not reach the removed one.
        m_pane.SetCurrGraph(nullptr);
        return true;
    case res::ID_GRAPH_COLOR: {
        ColorDialog dialog(g->GetColor(), &m_pane);
        if (dialog.DoModal() == IDOK)
            g->SetColor(dialog.GetColor());
        break;
    }
    case res::ID_GRAPH_COPY:
        return m_pane.Copy(g);
    case res::ID_GRAPH_COMPARE:
        // Set before the message, so the graph to compare is in place when the view handles it.
        m_pane.m_CompareGraph = g;
        if (Window* view = m_pane.View())
            view->SendMessage(CM_MAKEGRAPH, 0, reinterpret_cast<LPARAM>(&m_pane));
        return true;
    default:
        return false;
    }
    m_pane.Invalidate();
    return true;
}

Menu PaneGraphCommands::GraphMenu() {
    Menu menu = ChartPopupHolding(res::ID_GRAPH_COPY);
    // Nothing to check or grey in an empty menu, so it goes back as it is.
    if (menu.GetMenuItemCount() == 0)
        return menu;
    if (GGraph* current = m_pane.GetCurrGraph()) {
        const struct {
            unsigned style;
            std::uint32_t id;
        } types[] = {{GGraph::Histogram, res::ID_GRAPH_HISTOGRAM},
                     {GGraph::Curve, res::ID_GRAPH_CURVE},
                     {GGraph::Point, res::ID_GRAPH_POINT},
                     {GGraph::Bar, res::ID_GRAPH_BAR},
                     {GGraph::Candle, res::ID_GRAPH_CANDLE}};
        if (Menu* type = FindSubMenuHolding(&menu, res::ID_GRAPH_CANDLE))
            for (const auto& t : types)
                type->CheckMenuItem(t.id, current->GetStyle() == t.style ? MF_CHECKED : 0);
    }
    Window* view = m_pane.View();
    // A pane without a view has Show greyed.
    const bool show = view && view->SendMessage(CM_QUERY) != 0;
    menu.EnableMenuItem(res::ID_SHOW, show ? MF_ENABLED : MF_GRAYED);
    GGraph* current = m_pane.GetCurrGraph();
    // With two graphs, the second can be removed when it is current; the main graph cannot, nor
    // can the last one left.
    const bool removable = m_pane.GraphCount() >= 2 && current && current != m_pane.GetMainGGraph();
    menu.EnableMenuItem(res::ID_GRAPH_REMOVE, removable ? MF_ENABLED : MF_GRAYED);
    return menu;
}

// Settles the current graph first, since both GraphMenu and the command chosen afterwards work on
// it.
void PaneGraphCommands::ContextMenu(QPoint screen) {
    // Off any line the pane's own graph menu is for its main graph.
    if (!m_pane.EnsureCurrGraph())
        m_pane.SetCurrGraph(m_pane.GetMainGGraph());
    if (!m_pane.GetCurrGraph()) {
        if (Window* view = m_pane.View()) {
            // The view receives the address of this local and reads it by layout, so the order and
            // types of the members must match what the CM_CONTEXT handler expects. It is valid
            // during the call, not after.
            struct {
                int code;
                QPoint* point;
                Window* sender;
            } request{0, &screen, &m_pane};
            view->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&request));
        }
        return;
    }
    if (Info* info = m_pane.GetInfo())
        info->ShowInfo(0);
    // An id of 0 means nothing was chosen.
    if (const std::uint32_t id = TrackMenu(GraphMenu(), screen, &m_pane))
        m_pane.ExecuteCommand(id);
}

} // namespace vantrel
