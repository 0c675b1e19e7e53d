// The pane's pattern marks: signal marks at the notable points of its main series.
#include "charting/ChartMessages.h"
#include "charting/GShape.h"
#include "charting/PatternMarks.h"
#include "charting/XWnd.h"
#include "series/PGraph.h"
#include "series/PObj.h"

namespace vantrel {

XWnd::MarkCommands::MarkCommands(XWnd& pane) {
    pane.AddCommand(ID_MARK_HIGHEST, [&pane] { pane.CheckHighestClose(); });
    pane.AddCommand(ID_MARK_RELATIVE_HIGH, [&pane] { pane.CheckHL(1); });
    pane.AddCommand(ID_MARK_RELATIVE_LOW, [&pane] { pane.CheckHL(0); });
    pane.AddCommand(ID_MARK_SPIKE_HIGH, [&pane] { pane.CheckSpikes(1); });
    pane.AddCommand(ID_MARK_SPIKE_LOW, [&pane] { pane.CheckSpikes(0); });
    pane.AddCommand(ID_MARK_GAP_HIGH, [&pane] { pane.CheckGaps(1); });
    pane.AddCommand(ID_MARK_GAP_LOW, [&pane] { pane.CheckGaps(0); });
}

int XWnd::DisplaySignal(const plintar::PObj* point, int high, int atClose) {
    platform::OleDate date;
    // An undated point has no place in dates to hang a mark from.
    if (!point || !point->GetDate(date))
        return 1;
    const double value = atClose ? point->GetClose() : high ? point->GetHigh() : point->GetLow();
    // A point keeps one mark of each kind however often a command runs.
    const platform::gui::COLORREF colour = high ? 0x0000FF : 0x00FF00;
    for (const GShape* s : m_Shapes)
        if (s->GetKind() == GShape::SignalKind && !s->IsRemoving() && s->m_LineColor == colour &&
            s->AnchorValue(0) == value && s->AnchorDate(0) == date)
            return 1;
    DisplaySignal(date, value, high);
    return 1;
}

namespace {

// The main series' points at the indexes, marked at the close or at the high (low).
void MarkAll(XWnd& pane, const plintar::PGraph& s, const std::vector<int>& at, int high,
             int atClose) {
    for (int i : at)
        pane.DisplaySignal(s.GetPoint(i), high, atClose);
}

} // namespace

int XWnd::CheckHL(int high) {
    GGraph* main = GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, RelativeHighsLows(*s, high), high, 1);
    return 1;
}

int XWnd::CheckSpikes(int high) {
    GGraph* main = GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, Spikes(*s, high), high, 0);
    return 1;
}

int XWnd::CheckGaps(int high) {
    GGraph* main = GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, Gaps(*s, high), high, 0);
    return 1;
}

int XWnd::CheckHighestClose() {
    GGraph* main = GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        if (const std::optional<int> at = HighestClose(*s))
            MarkAll(*this, *s, {*at}, 1, 1);
    return 1;
}

} // namespace vantrel
