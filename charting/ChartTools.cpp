#include "charting/ChartTools.h"

#include "charting/ChartCursors.h"
#include "charting/GraphView.h"

namespace vantrel {

namespace {

// A tool command, the drawing-object kind it makes and its cursors (placing, dragging).
struct Tool {
    int id;
    int type;
    int cursor, dragCursor;
};
constexpr Tool kTools[] = {
    {res::ID_TREND_LINE, 1, 3016, 3022},    {res::ID_HORIZONTAL_LINE, 2, 3024, 3024},
    {res::ID_VERTICAL_LINE, 3, 3023, 3023}, {res::ID_RECTANGLE, 4, 3015, 3019},
    {res::ID_TRIANGLE, 5, 3018, 3020},      {res::ID_CIRCLE, 6, 3017, 3021},
    {res::ID_ZOOM, 9, 3034, 3035},          {res::ID_TEXT, 10, 3066, 3036},
    {res::ID_FIB, 11, 3040, 3041},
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
    if (it == m_cursors.end())
        it = m_cursors.emplace(cursor, LoadLibraryCursor(cursor)).first;
    return &it->second;
}

} // namespace vantrel
