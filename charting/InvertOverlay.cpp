#include "charting/InvertOverlay.h"

#include <algorithm>
#include <optional>

#include "platform/gui/DC.h"

namespace vantrel {

void InvertOverlay::Invert(const Shape& shape) {
    ++m_generation;
    const auto it = std::find(m_shapes.begin(), m_shapes.end(), shape);
    if (it != m_shapes.end())
        m_shapes.erase(it);
    else
        m_shapes.push_back(shape);
}

QImage InvertOverlay::Compose(const QImage& lastPaint) const {
    return Compose(lastPaint, lastPaint.rect());
}

QImage InvertOverlay::Compose(const QImage& lastPaint, const QRect& area) const {
    QImage out = lastPaint.copy(area).convertToFormat(QImage::Format_RGB32);
    if (m_shapes.empty())
        return out;
    using namespace platform::gui;
    // Made only for shapes that need a mask: a painter costs more than a crosshair.
    std::optional<DC> dc;
    for (const Shape& s : m_shapes) {
        // A shape wholly outside the area changes none of its pixels.
        const QRect bounds =
            s.kind == Kind::Line
                ? QRect(s.line.p1(), s.line.p2()).normalized().adjusted(-1, -1, 1, 1)
                : s.rect.normalized().adjusted(-1, -1, 1, 1);
        if (!bounds.intersects(area))
            continue;
        // A level or upright line (the crosshair's) inverts its pixels directly: from its
        // first point up to, not including, its last, as the mask would give.
        if (s.kind == Kind::Line && (s.line.x1() == s.line.x2() || s.line.y1() == s.line.y2())) {
            const QPoint a = s.line.p1(), b = s.line.p2();
            const QPoint step(b.x() > a.x()   ? 1
                              : b.x() < a.x() ? -1
                                              : 0,
                              b.y() > a.y()   ? 1
                              : b.y() < a.y() ? -1
                                              : 0);
            auto* bits = reinterpret_cast<QRgb*>(out.bits());
            const int stride = static_cast<int>(out.bytesPerLine() / 4);
            const int w = out.width(), h = out.height();
            for (QPoint q = a; q != b; q += step) {
                const QPoint at = q - area.topLeft();
                if (at.x() >= 0 && at.y() >= 0 && at.x() < w && at.y() < h)
                    bits[at.y() * stride + at.x()] ^= 0x00FFFFFF;
            }
            continue;
        }
        // One shape on a layer of its own, then inverted into the picture where it covers:
        // overlapping shapes cancel pixel by pixel as exclusive-or drawing does.
        QImage mask(out.size(), QImage::Format_RGB32);
        mask.fill(Qt::black);
        {
            DC m(&mask);
            m.SetViewportOrg(-area.left(), -area.top());
            m.SelectPen(Pen{s.kind == Kind::Focus ? PS_DOT : PS_SOLID, 1, 0xFFFFFF});
            m.SetBkMode(TRANSPARENT);
            m.SelectBrush(Brush::Null());
            switch (s.kind) {
            case Kind::Line:
                m.MoveTo(s.line.x1(), s.line.y1());
                m.LineTo(s.line.x2(), s.line.y2());
                break;
            case Kind::Frame:
            case Kind::Focus:
                m.Rectangle(s.rect.normalized());
                break;
            case Kind::Ellipse:
                m.Ellipse(s.rect.normalized());
                break;
            }
        }
        if (!dc)
            dc.emplace(&out);
        dc->BitBlt(0, 0, out.width(), out.height(), mask, 0, 0, SRCINVERT);
    }
    return out;
}

} // namespace vantrel
