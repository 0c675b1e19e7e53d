#pragma once

#include <functional>
#include <utility>

#include <QImage>
#include <QRect>

namespace platform::gui {

// The leftmost and rightmost columns of `band` (inclusive, cut to the image) that hold at
// least one pixel for which `ink` is true; -1 for both when none does.
inline std::pair<int, int> InkColumns(const QImage& image, const QRect& band,
                                      const std::function<bool(QRgb)>& ink) {
    const QRect inside = band & image.rect();
    int left = -1, right = -1;
    for (int x = inside.left(); x <= inside.right(); ++x)
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            if (ink(image.pixel(x, y))) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

} // namespace platform::gui
