#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

#include "platform/gui/TestSupport.h"
#include "workstation/toolkit/tests/DialogTestSupport.h"
#include "workstation/views/GridView.h"

namespace olbem::test {

// The text the view shows in a cell.
inline std::string CellText(GridView& view, int row, int column) {
    std::string text;
    view.GetDisplayText(row, column, text);
    return text;
}

// How much of the cell, as grabbed from the view, is exactly the colour (text covers the
// rest); 0 for a cell out of sight.
inline double CellShare(GridView& view, const QImage& img, int row, int column,
                        platform::gui::COLORREF colour) {
    QRect r;
    if (!view.List().GetSubItemRect(row, column, r))
        return 0;
    int hits = 0, all = 0;
    for (int y = r.top() + 1; y < r.bottom(); ++y)
        for (int x = r.left() + 1; x < r.right(); ++x) {
            const QPoint p = view.List().viewport()->mapTo(&view, QPoint(x, y));
            ++all;
            hits += platform::gui::PixelAt(img, p.x(), p.y()) == colour;
        }
    return all ? double(hits) / all : 0;
}

// A main window that keeps the commands sent to it and answers with the defaults.
struct CommandRecorder : DefaultToolkitServices {
    platform::gui::LRESULT SendToMainWindow(std::uint32_t msg, platform::gui::WPARAM w,
                                            platform::gui::LPARAM) override {
        if (msg == platform::gui::WM_COMMAND)
            commands.push_back(std::uint32_t(w));
        return 0;
    }
    std::vector<std::uint32_t> commands;
};

} // namespace olbem::test
