#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <QCursor>

namespace vantrel {

// The drawing tools of a chart view: the object kind a tool command makes and its cursors,
// loaded from the library once and kept for the view's life.
class ChartTools {
public:
    // The tool commands, in the order the tool bar has them.
    static std::vector<int> ToolIds();
    // The drawing-object kind of a tool command (0 for none) and its cursor resource (flag 0
    // while placing, else while dragging; 0 for none).
    static int ToolType(int id);
    static int CursorID(int id, int flag);
    // A pointer that stays valid while this lives; null for a command without a cursor.
    const QCursor* Cursor(int id, int flag);

private:
    std::map<int, QCursor> m_cursors;
};

} // namespace vantrel
