#pragma once

namespace plintar {
class PObj;
}

namespace vantrel {

class XWnd;

// A pane's pattern marks, commands registered on the pane as it is made: signal marks at
// the notable points of its main series (nothing without one), one of each kind a point.
class PaneMarks {
public:
    explicit PaneMarks(XWnd& pane);

    // A mark at the point's close with atClose, else at its high (low). 1; nothing for a
    // point without a date.
    int DisplaySignal(const plintar::PObj* point, int high, int atClose);
    // Each answers 1.
    int CheckHL(int high);
    int CheckSpikes(int high);
    int CheckGaps(int high);
    int CheckHighestClose();

private:
    XWnd& m_pane;
};

} // namespace vantrel
