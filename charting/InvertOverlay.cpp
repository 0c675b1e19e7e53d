#include "charting/InvertOverlay.h"

#include <algorithm>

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
    QImage out = lastPaint.convertToFormat(QImage::Format_RGB32);
    if (m_shapes.empty())
        return out;
    using namespace platform::gui;
    DC dc(&out);
    for (const Shape& s : m_shapes) {
        // One shape on a layer of its own, then inverted into the picture where it covers:
        // overlapping shapes cancel pixel by pixel as exclusive-or drawing does.
        QImage mask(out.size(), QImage::Format_RGB32);
        mask.fill(Qt::black);
        {
            DC m(&mask);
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
        dc.BitBlt(0, 0, out.width(), out.height(), mask, 0, 0, SRCINVERT);
    }
    return out;
}

} // namespace vantrel
