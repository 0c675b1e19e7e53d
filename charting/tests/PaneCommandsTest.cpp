/*
 * Checks what a pane's graph and axis commands change, and how its menus, property values and
 * style list report that state. The fixture tests share a pane on a stub view with two four-point
 * graphs, a main one and an overlay. A test picks the graph a command is to act on with
 * SetCurrGraph, sends the command as a WM_COMMAND message, and then reads the graphs, the axes or
 * a freshly built menu. The last test needs no pane: it builds a small menu tree and looks up
 * popups in it.
 */
#include <gtest/gtest.h>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/XWnd.h"
#include "charting/tests/ChartFixtures.h"
#include "platform/gui/Menu.h"

using namespace vantrel;
using namespace vantrel::testing;
using namespace platform::gui;

namespace {

class PaneCommands : public PaneOnStub {
protected:
    // ShowGraph runs first, so its graph is the main one, which cannot be removed; NewGraph then
    // adds the overlay. No graph is current yet, and the tests rely on that.
    void SetUp() override {
        MakePane(800, 500, 400);
        main = pane->ShowGraph(Closes({10, 20, 30, 40}));
        overlay = pane->NewGraph(Closes({15, 25, 35, 45}), 0, 0);
    }
    static bool Grayed(const Menu& m, std::uint32_t id) {
        return (m.GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }
    static bool Checked(const Menu& m, std::uint32_t id) {
        return (m.GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) != 0;
    }
    // Borrowed pointers: the fixture never deletes either graph.
    GGraph* main = nullptr;
    GGraph* overlay = nullptr;
};

TEST_F(PaneCommands, GraphMenuChecksTheStyleAndGreysWhatCannotRun) {
    pane->SetCurrGraph(main);
    Menu menu = pane->GraphCommands().GraphMenu();
    ASSERT_GT(menu.GetMenuItemCount(), 5);
    EXPECT_TRUE(Checked(menu, res::ID_GRAPH_CURVE));
    EXPECT_FALSE(Checked(menu, res::ID_GRAPH_CANDLE));
    EXPECT_TRUE(Grayed(menu, res::ID_GRAPH_REMOVE)); // the main graph
    EXPECT_TRUE(Grayed(menu, res::ID_SHOW));         // the view does not allow it
    // The stub's answer to the view query is what enables ID_SHOW further down.
    view->query = 1;
    overlay->SetStyle(GGraph::Candle);
    pane->SetCurrGraph(overlay);
    // A menu shows the state at the time it was built, so it is fetched again after each change.
    menu = pane->GraphCommands().GraphMenu();
    EXPECT_TRUE(Checked(menu, res::ID_GRAPH_CANDLE));
    EXPECT_FALSE(Checked(menu, res::ID_GRAPH_CURVE));
    EXPECT_FALSE(Grayed(menu, res::ID_GRAPH_REMOVE));
    EXPECT_FALSE(Grayed(menu, res::ID_SHOW));
    // A pane with a single graph never offers Remove.
    pane->RemoveGraph(overlay);
    pane->SetCurrGraph(nullptr);
    menu = pane->GraphCommands().GraphMenu();
    EXPECT_TRUE(Grayed(menu, res::ID_GRAPH_REMOVE));
}

TEST_F(PaneCommands, StyleAndRemoveCommandsActOnTheCurrentGraph) {
    // Nothing under the cursor and no current graph: the commands do nothing.
    EXPECT_FALSE(pane->GraphCommands().Run(res::ID_GRAPH_BAR));
    EXPECT_EQ(main->GetStyle(), unsigned(GGraph::Curve));
    const struct {
        std::uint32_t id;
        unsigned style;
    } cases[] = {{res::ID_GRAPH_HISTOGRAM, GGraph::Histogram},
                 {res::ID_GRAPH_POINT, GGraph::Point},
                 {res::ID_GRAPH_BAR, GGraph::Bar},
                 {res::ID_GRAPH_CANDLE, GGraph::Candle},
                 {res::ID_GRAPH_CURVE, GGraph::Curve}};
    // Curve comes last, after Candle, so that its command also has a style to change.
    for (const auto& c : cases) {
        pane->SetCurrGraph(overlay);
        pane->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(overlay->GetStyle(), c.style) << c.id;
    }
    // The overlay is still current from the last pass; with no current graph the command would do
    // nothing and the count would stay at 2.
    pane->SendMessage(WM_COMMAND, res::ID_GRAPH_REMOVE);
    EXPECT_EQ(pane->GraphCount(), 1);
    EXPECT_EQ(pane->GetCurrGraph(), nullptr);
    EXPECT_EQ(main->RemoveDependent(overlay), 0); // unlinked from the main graph too
}

// The property sheet's style list (value 35) marks the current graph's style; a graph drawn in
// two styles at once, or no current graph, marks none.
TEST_F(PaneCommands, TheStyleListMarksTheCurrentGraphsStyle) {
    pane->SetCurrGraph(nullptr);
    EXPECT_EQ(pane->GetValue(35, 0), 0);
    const struct {
        unsigned style;
        int current;
    } cases[] = {{GGraph::Curve, 0}, {GGraph::Histogram, 1}, {GGraph::Point, 2},
                 {GGraph::Bar, 3},   {GGraph::Candle, 4},    {GGraph::Curve | GGraph::Point, -1}};
    pane->SetCurrGraph(overlay);
    for (const auto& c : cases) {
        overlay->SetStyle(c.style);
        // GetValue hands the list over as a pointer inside an integer. The caller owns it, so each
        // pass frees its own.
        std::unique_ptr<OptionList> list(reinterpret_cast<OptionList*>(pane->GetValue(35, 0)));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->names,
                  (std::vector<std::string>{"Curve", "Histogram", "Point", "Bar", "Candle"}));
        EXPECT_EQ(list->current, c.current) << c.style;
    }
}

// Comparing takes two steps. The command remembers the current graph and asks the view for another
// one; the CM_GRAPH message then delivers that series, and the remembered graph turns relative to
// it.
TEST_F(PaneCommands, CompareMakesTheRememberedGraphRelative) {
    pane->SetCurrGraph(overlay);
    pane->SendMessage(WM_COMMAND, res::ID_GRAPH_COMPARE);
    EXPECT_EQ(view->counts[CM_MAKEGRAPH], 1);
    plintar::PGraph* other = Closes({5, 5, 5, 5});
    other->SetTitle("Index");
    // Both titles must be set before the delivery, because the new title is joined from them:
    // "Stock" and "Index" give "Stock Relative Index".
    overlay->GetPGraph()->SetTitle("Stock");
    pane->SendMessage(CM_GRAPH, 0, reinterpret_cast<LPARAM>(other)); // the pane deletes it
    EXPECT_EQ(overlay->GetValue(27, 0), 1);
    EXPECT_EQ(overlay->GetPGraph()->GetTitle(), "Stock Relative Index");
    EXPECT_EQ(main->GetValue(27, 0), 0);
}

TEST_F(PaneCommands, AxisScaleCommandsLimitsAndProperties) {
    GAxis* y = pane->GetYAxis();
    y->SendMessage(WM_COMMAND, res::ID_AXIS_LOG);
    EXPECT_EQ(pane->m_Linear, 0);
    EXPECT_EQ(main->IsLinear(), 0);
    // Value 0 is the logarithmic flag, the inverse of m_Linear: 1 here while m_Linear is 0.
    EXPECT_EQ(y->SendMessage(CM_GETVALUE, 0), 1);
    y->SendMessage(WM_COMMAND, res::ID_AXIS_PERCENT);
    EXPECT_EQ(pane->m_Percent, 1);
    EXPECT_EQ(overlay->IsPercent(), 1);
    // Setting the state it has already runs nothing.
    EXPECT_EQ(y->SendMessage(CM_SETVALUE, 1, 1), 1);
    EXPECT_EQ(pane->m_Percent, 1);
    // Clearing the logarithmic flag makes the pane linear again and leaves percent on, as the menu
    // below shows.
    EXPECT_EQ(y->SendMessage(CM_SETVALUE, 0, 0), 1);
    EXPECT_EQ(pane->m_Linear, 1);

    Menu ymenu = y->AxisMenu();
    EXPECT_FALSE(Checked(ymenu, res::ID_AXIS_LOG));
    EXPECT_TRUE(Checked(ymenu, res::ID_AXIS_PERCENT));
    Menu xmenu = pane->GetXAxis()->AxisMenu();
    EXPECT_TRUE(Grayed(xmenu, res::ID_AXIS_LOG));
    EXPECT_TRUE(Grayed(xmenu, res::ID_AXIS_PERCENT));

    // The minimum comes first, then the maximum. Both limits reach the main graph and the overlay
    // alike, and both are flagged as fixed.
    y->ApplyLimits(5, 50);
    for (GGraph* g : pane->Graphs()) {
        EXPECT_EQ(g->GetLimits(), GGraph::FixedMax | GGraph::FixedMin);
        EXPECT_EQ(g->GetMaxVal(), 50);
        EXPECT_EQ(g->GetMinVal(), 5);
    }
    EXPECT_EQ(y->SendMessage(CM_SETVALUE, 2, 6), 1);
    EXPECT_EQ(y->SendMessage(CM_GETVALUE, 2), 6);
    // Setting the colour returns 0, unlike the settings above, so the stored field is what shows
    // that it took effect.
    EXPECT_EQ(y->SendMessage(CM_SETVALUE, 5, 0x00FF00), 0);
    EXPECT_EQ(y->m_FgColor, 0x00FF00u);
    EXPECT_EQ(y->SendMessage(CM_GETVALUE, 28), 1);
    EXPECT_EQ(y->SendMessage(CM_GETVALUE, 3), 0);
}

// The tree is Graph > Type > Curve, with Copy as a plain item next to Type.
TEST(MenuLookups, SubMenusByTextCaseInsensitivelyAndByPath) {
    Menu root;
    auto graph = std::make_shared<Menu>();
    auto type = std::make_shared<Menu>();
    type->AppendMenu(0, res::ID_GRAPH_CURVE, "Curve");
    graph->AppendPopup("Type", type);
    graph->AppendMenu(0, res::ID_GRAPH_COPY, "Copy");
    root.AppendPopup("Graph", graph);
    EXPECT_EQ(FindSubMenu(&root, "graph", 0), graph.get());
    EXPECT_EQ(FindSubMenu(&root, "Axis", 0), nullptr);
    EXPECT_EQ(FindSubMenuPath(&root, "GRAPH", "type"), type.get());
    EXPECT_EQ(FindSubMenuPath(&root, "Graph", "Copy"), nullptr); // an item, not a popup
    EXPECT_EQ(FindSubMenu(nullptr, "Graph", 0), nullptr);
}

} // namespace
