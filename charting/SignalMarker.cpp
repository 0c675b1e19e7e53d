/*
 * Turns a marker's vertex rules into pixel positions and paints the resulting closed polygon.
 * Compute resolves the vertices in order, since a rule may refer to earlier ones, and rotates them
 * only when all are known. Draw evens the size, has Compute refill the cache, fills the shape
 * through a clip path and then traces its outline. A coordinate of -1 means not known, both before
 * a rule has run and when it cannot be resolved.
 */
#include "charting/SignalMarker.h"

#include <algorithm>
#include <cmath>

#include <QPainterPath>

#include "charting/ChartHelpers.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// Converting a double outside the range of int is undefined in C++, so values are clamped first;
// NaN and infinities become 0.
int Trunc(double v) {
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -2.0e9, 2.0e9)));
}

// One coordinate of vertex i; axis 0 is x, 1 is y.
int Coordinate(const SignalMarker::Rule& rule, int axis, int i, const std::vector<QPoint>& p,
               QSize actual, QSize design) {
    const int S = axis == 0 ? actual.width() : actual.height();
    const int D = axis == 0 ? design.width() : design.height();
    auto on = [axis](QPoint q) { return axis == 0 ? q.x() : q.y(); };
    const int n = static_cast<int>(p.size());
    auto at = [&](int j, bool& ok) {
        ok = j >= 0 && j < n;
        return ok ? p[static_cast<std::size_t>(j)] : QPoint(-1, -1);
    };
    const std::uint32_t low = rule.code & 0xFF;
    bool ok = true;
    switch (low) {
    case 1: {
        // With value 10, design size 20 and actual size 40 this gives 20; with 0x10000 set it
        // stays 10.
        const int v = Trunc(rule.value);
        return (rule.code & 0x10000) ? v : ScaleRound(v, D, S);
    }
    case 2: {
        // The first vertex has no predecessor and counts from 0.
        const QPoint prev = i > 0 ? p[static_cast<std::size_t>(i - 1)] : QPoint(0, 0);
        return ScaleRound(Trunc(rule.value), D, S) + on(prev);
    }
    case 4: {
        if (i == 0)
            return -1;
        const QPoint prev = p[static_cast<std::size_t>(i - 1)];
        const QPoint self = p[static_cast<std::size_t>(i)];
        // The slope needs this vertex's other coordinate. With the previous vertex at (10, 10),
        // this y at 20 and value 0.5, x is 10 + 5 = 15.
        const int other = axis == 0 ? self.y() : self.x();
        if (other == -1)
            return -1;
        if (axis == 0)
            return prev.x() + Trunc(rule.value * (self.y() - prev.y()));
        return prev.y() + Trunc(rule.value * (self.x() - prev.x()));
    }
    case 8: {
        const QPoint q = at(Trunc(rule.value), ok);
        return ok ? ((rule.code & 0x100) ? q.y() : q.x()) : -1;
    }
    default:
        break;
    }
    if (rule.code & 0x20) {
        const QPoint q = at(Trunc(rule.value), ok);
        // For S = 32 a coordinate of 5 mirrors to 27.
        return ok ? 2 * (S / 2) - on(q) : -1;
    }
    if (rule.code & 0x10)
        return S / 2;
    if (rule.code & 0x40) {
        const QPoint q = at(Trunc(rule.value), ok);
        if (!ok)
            return -1;
        // Swaps the axes: with a width of 32, a y of 5 gives 26.
        return (rule.code & 0x100) ? actual.width() - q.y() - 1 : actual.height() - q.x() - 1;
    }
    if (rule.code & 0x80) {
        const QPoint q = at(Trunc(rule.value), ok);
        return ok ? ((rule.code & 0x100) ? q.y() : q.x()) : -1;
    }
    return -1;
}

} // namespace

void SignalMarker::Compute(std::vector<QPoint>& out, QSize actual, int angle) const {
    const QSize design(designWidth, designHeight);
    // Sized and set to -1 up front, so the rules can tell what is still open and index lookups
    // stay within the list.
    out.assign(vertices.size(), QPoint(-1, -1));
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const int ii = static_cast<int>(i);
        out[i].setX(Coordinate(vertices[i].x, 0, ii, out, actual, design));
        out[i].setY(Coordinate(vertices[i].y, 1, ii, out, actual, design));
        // An x rule of code 4 depends on y, which was not known at the first try, so x gets a
        // second one.
        if (out[i].x() == -1)
            out[i].setX(Coordinate(vertices[i].x, 0, ii, out, actual, design));
    }
    // Must come last, as the rules relate unrotated coordinates to each other.
    if (angle != 0) {
        const IntPoint centre{actual.width() / 2, actual.height() / 2};
        for (QPoint& q : out) {
            const IntPoint r = RotatePoint(centre, angle, q.x(), q.y());
            q = QPoint(r.x, r.y);
        }
    }
}

bool SignalMarker::Draw(DC& dc, QSize actual, const Pen& pen, const Brush& brush, int bkMode,
                        COLORREF bkColour, int angle) {
    if (vertices.empty())
        return false;
    // Clears the lowest bit, 33 becoming 32, so that S / 2 is the exact middle.
    actual = QSize(actual.width() & ~1, actual.height() & ~1);
    Compute(cache, actual, angle);
    QPainterPath path;
    path.moveTo(cache[0]);
    for (std::size_t i = 1; i < cache.size(); ++i)
        path.lineTo(cache[i]);
    path.closeSubpath();
    const int oldMode = dc.SetBkMode(bkMode);
    const COLORREF oldBk = dc.SetBkColor(bkColour);
    // The brush covers the whole bounding rectangle and the clip cuts it to the polygon. The clip
    // has to go before the outline is drawn, or the outer half of a wide pen would be cut off.
    dc.SelectClipPath(path);
    dc.FillRect(path.boundingRect().toAlignedRect().adjusted(0, 0, 1, 1), brush);
    dc.RemoveClip();
    dc.SetBkMode(oldMode);
    dc.SetBkColor(oldBk);
    const Pen oldPen = dc.SelectPen(pen);
    dc.MoveTo(cache[0].x(), cache[0].y());
    for (std::size_t i = 1; i < cache.size(); ++i)
        dc.LineTo(cache[i].x(), cache[i].y());
    dc.LineTo(cache[0].x(), cache[0].y());
    dc.SelectPen(oldPen);
    return true;
}

} // namespace vantrel
