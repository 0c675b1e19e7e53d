/*
 * Answers questions about the drawing tools from one constant table: which commands exist, which
 * object kind each makes and which cursor it shows. A command without a row gives 0 or null. Only
 * the loaded cursors are state, kept per ChartTools object.
 */
#include "charting/ChartTools.h"

#include "charting/ChartCursors.h"
#include "charting/GraphView.h"
#include "charting/resources/ResourceIds.h"

namespace vantrel {

namespace {

// A tool command, the drawing-object kind it makes and its cursors (placing, dragging).
struct Tool {
    int id;
    int type;
    int cursor, dragCursor;
};
// The row order is the order ToolIds returns. A tool without a cursor of its own for dragging
// repeats the placing one.
constexpr Tool kTools[] = {
    {res::ID_TREND_LINE, 1, res::IDC_CURSOR_TREND_LINE, res::IDC_CURSOR_TREND_LINE_DRAG},
    {res::ID_HORIZONTAL_LINE, 2, res::IDC_CURSOR_HORIZONTAL_LINE, res::IDC_CURSOR_HORIZONTAL_LINE},
    {res::ID_VERTICAL_LINE, 3, res::IDC_CURSOR_VERTICAL_LINE, res::IDC_CURSOR_VERTICAL_LINE},
    {res::ID_RECTANGLE, 4, res::IDC_CURSOR_RECTANGLE, res::IDC_CURSOR_RECTANGLE_DRAG},
    {res::ID_TRIANGLE, 5, res::IDC_CURSOR_TRIANGLE, res::IDC_CURSOR_TRIANGLE_DRAG},
    {res::ID_CIRCLE, 6, res::IDC_CURSOR_CIRCLE, res::IDC_CURSOR_CIRCLE_DRAG},
    {res::ID_ZOOM, 9, res::IDC_CURSOR_ZOOM, res::IDC_CURSOR_ZOOM_DRAG},
    {res::ID_TEXT, 10, res::IDC_CURSOR_TEXT, res::IDC_CURSOR_TEXT_DRAG},
    {res::ID_FIB, 11, res::IDC_CURSOR_FIB, res::IDC_CURSOR_FIB_DRAG},
};

const Tool* FindTool(int id) {
    for (const Tool& t : kTools)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace

std::vector<int> ChartTools::ToolIds() {
    std::vector<int> ids;
    for (const Tool& t : kTools)
        ids.push_back(t.id);
    return ids;
}

int ChartTools::ToolType(int id) {
    const Tool* t = FindTool(id);
    return t ? t->type : 0;
}

int ChartTools::CursorID(int id, int flag) {
    const Tool* t = FindTool(id);
    return t ? (flag ? t->dragCursor : t->cursor) : 0;
}

const QCursor* ChartTools::Cursor(int id, int flag) {
    const int cursor = CursorID(id, flag);
    if (cursor == 0)
        return nullptr;
    auto it = m_cursors.find(cursor);
    // The key is the cursor resource, not the command, so the horizontal line tool loads one
    // cursor for both flags. Map entries do not move when others are added, which keeps pointers
    // handed out earlier valid.
    if (it == m_cursors.end())
        it = m_cursors.emplace(cursor, LoadLibraryCursor(cursor)).first;
    return &it->second;
}

} // namespace vantrel
