/*
 * Turns text resources into mouse cursors. LoadLibraryCursor fetches the text while the library's
 * resources are selected, and ParseCursor checks it and paints the image. Any failure on the way
 * ends in the arrow cursor.
 */
#include "charting/ChartCursors.h"

#include <QPixmap>

#include "charting/ResSwitch.h"
#include "platform/core/Number.h"
#include "platform/gui/Resources.h"

namespace vantrel {

std::optional<CursorPicture> ParseCursor(std::string_view text) {
    constexpr int kSize = 16;
    const std::size_t bar = text.find('|');
    if (bar == std::string_view::npos)
        return std::nullopt;
    const std::string_view head = text.substr(0, bar);
    const std::size_t space = head.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto x = platform::ParseWholeNumber(std::string(head.substr(0, space)));
    const auto y = platform::ParseWholeNumber(std::string(head.substr(space + 1)));
    // The hot spot must lie inside the picture, so each coordinate is 0..15.
    if (!x || !y || *x < 0 || *y < 0 || *x >= kSize || *y >= kSize)
        return std::nullopt;
    CursorPicture out;
    out.hotSpot = QPoint(static_cast<int>(*x), static_cast<int>(*y));
    out.image = QImage(kSize, kSize, QImage::Format_ARGB32);
    out.image.fill(Qt::transparent);
    std::string_view rows = text.substr(bar + 1);
    for (int r = 0; r < kSize; ++r) {
        const std::size_t end = rows.find('|');
        const std::string_view row = rows.substr(0, end);
        // Each row needs exactly 16 characters; a shorter or longer one rejects the whole text.
        if (row.size() != static_cast<std::size_t>(kSize))
            return std::nullopt;
        for (int c = 0; c < kSize; ++c) {
            if (row[static_cast<std::size_t>(c)] == '#')
                out.image.setPixel(c, r, qRgba(0, 0, 0, 255));
            else if (row[static_cast<std::size_t>(c)] == '.')
                out.image.setPixel(c, r, qRgba(255, 255, 255, 255));
        }
        if (end == std::string_view::npos) {
            // The text may end only after row 15. A separator behind that row is accepted, and
            // whatever follows it is not read.
            if (r != kSize - 1)
                return std::nullopt;
            break;
        }
        rows = rows.substr(end + 1);
    }
    return out;
}

QCursor LoadLibraryCursor(int id) {
    std::optional<std::string> data;
    {
        // The block limits the switch to the lookup; data is a string of its own and is parsed
        // after the switch object is gone.
        ResSwitch sw;
        sw.Switch();
        data = platform::gui::Resources::FindData("CURSOR", id);
    }
    if (!data)
        return QCursor(Qt::ArrowCursor);
    const std::optional<CursorPicture> picture = ParseCursor(*data);
    if (!picture)
        return QCursor(Qt::ArrowCursor);
    return QCursor(QPixmap::fromImage(picture->image), picture->hotSpot.x(), picture->hotSpot.y());
}

} // namespace vantrel
