#pragma once

#include <optional>
#include <string_view>

#include <QCursor>
#include <QImage>
#include <QPoint>

namespace vantrel {

// A cursor of the library's resources: "x y|" the hot spot, then 16 rows of 16 cells,
// '#' black, '.' white, anything else clear.
struct CursorPicture {
    QImage image; // 16 x 16, ARGB
    QPoint hotSpot;
};
// Nothing for a text that is not in that form.
std::optional<CursorPicture> ParseCursor(std::string_view text);
// The cursor of that id from the library's own resources (the resource switch applied); the
// arrow when it is missing or malformed.
QCursor LoadLibraryCursor(int id);

} // namespace vantrel
