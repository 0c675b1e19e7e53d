/*
 * Marks notable points of a pane's main series with signal objects. Each command runs a check that
 * gets point indexes from a pattern function and passes them through MarkAll to DisplaySignal.
 * That method drops undated points and marks already there, and leaves creating the rest to the
 * pane's shape objects.
 */
#include "charting/PaneMarks.h"

#include "charting/ChartMessages.h"
#include "charting/GShape.h"
#include "charting/PatternMarks.h"
#include "charting/XWnd.h"
#include "series/PGraph.h"
#include "series/PObj.h"

namespace vantrel {

// The commands capture this object, so it must live as long as the pane can run them.
PaneMarks::PaneMarks(XWnd& pane) : m_pane(pane) {
    pane.AddCommand(res::ID_MARK_HIGHEST, [this] { CheckHighestClose(); });
    pane.AddCommand(res::ID_MARK_RELATIVE_HIGH, [this] { CheckHL(1); });
    pane.AddCommand(res::ID_MARK_RELATIVE_LOW, [this] { CheckHL(0); });
    pane.AddCommand(res::ID_MARK_SPIKE_HIGH, [this] { CheckSpikes(1); });
    pane.AddCommand(res::ID_MARK_SPIKE_LOW, [this] { CheckSpikes(0); });
    pane.AddCommand(res::ID_MARK_GAP_HIGH, [this] { CheckGaps(1); });
    pane.AddCommand(res::ID_MARK_GAP_LOW, [this] { CheckGaps(0); });
}

int PaneMarks::DisplaySignal(const plintar::PObj* point, int high, int atClose) {
    platform::OleDate date;
    // An undated point has no place in dates to hang a mark from.
    if (!point || !point->GetDate(date))
        return 1;
    // atClose wins over high for the value; high still chooses the colour.
    const double value = atClose ? point->GetClose() : high ? point->GetHigh() : point->GetLow();
    // A point keeps one mark of each kind however often a command runs.
    const platform::gui::COLORREF colour = high ? 0x0000FF : 0x00FF00;
    // The colour tells a high mark from a low one here, so it must equal the one
    // PaneShapes::DisplaySignal sets. A mark being removed doesn't count, and one moved to another
    // point no longer blocks a new mark.
    for (const GShape* s : m_pane.Shapes())
        if (s->GetKind() == GShape::SignalKind && !s->IsRemoving() && s->m_LineColor == colour &&
            s->AnchorValue(0) == value && s->AnchorDate(0) == date)
            return 1;
    m_pane.Objects().DisplaySignal(date, value, high);
    return 1;
}

namespace {

// The main series' points at the indexes, marked at the close or at the high (low).
void MarkAll(PaneMarks& marks, const plintar::PGraph& s, const std::vector<int>& at, int high,
             int atClose) {
    for (int i : at)
        marks.DisplaySignal(s.GetPoint(i), high, atClose);
}

} // namespace

int PaneMarks::CheckHL(int high) {
    GGraph* main = m_pane.GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, RelativeHighsLows(*s, high), high, 1);
    return 1;
}

// Spikes and gaps hang at the point's high or low, while relative highs and lows hang at its
// close.
int PaneMarks::CheckSpikes(int high) {
    GGraph* main = m_pane.GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, Spikes(*s, high), high, 0);
    return 1;
}

int PaneMarks::CheckGaps(int high) {
    GGraph* main = m_pane.GetMainGGraph();
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        MarkAll(*this, *s, Gaps(*s, high), high, 0);
    return 1;
}

int PaneMarks::CheckHighestClose() {
    GGraph* main = m_pane.GetMainGGraph();
    // With no highest close found, nothing is marked.
    if (const plintar::PGraph* s = main ? main->GetPGraph() : nullptr)
        if (const std::optional<int> at = HighestClose(*s))
            MarkAll(*this, *s, {*at}, 1, 1);
    return 1;
}

} // namespace vantrel
