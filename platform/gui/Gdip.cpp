/*
 * Converts brushes, pens and paths into their Qt counterparts and draws them with a DC's painter.
 * Brushes and pens keep plain values and build the Qt object anew at each draw, so a changed
 * setting shows at the next one. Graphics borrows the painter and brackets its work with save and
 * restore, so it must be destroyed while that painter is still usable.
 */
#include "platform/gui/Gdip.h"

#include <algorithm>
#include <cmath>

#include <QLinearGradient>
#include <QRadialGradient>

namespace platform::gui::gdip {

LinearGradientBrush::LinearGradientBrush(const QRectF& rect, ARGB c1, ARGB c2,
                                         LinearGradientMode mode)
    : m_rect(rect), m_c1(c1), m_c2(c2), m_mode(mode) {}

QBrush LinearGradientBrush::ToQBrush() const {
    QPointF a = m_rect.topLeft(), b;
    switch (m_mode) {
    case LinearGradientMode::Horizontal:
        b = m_rect.topRight();
        break;
    case LinearGradientMode::Vertical:
        b = m_rect.bottomLeft();
        break;
    case LinearGradientMode::ForwardDiagonal:
        b = m_rect.bottomRight();
        break;
    case LinearGradientMode::BackwardDiagonal:
        a = m_rect.topRight();
        b = m_rect.bottomLeft();
        break;
    }
    QLinearGradient g(a, b);
    g.setColorAt(0, ToQColor(m_c1));
    g.setColorAt(1, ToQColor(m_c2));
    // The three flip modes all end up as one reflection, since a linear gradient varies along a
    // single axis.
    g.setSpread(m_wrap == WrapMode::Tile    ? QGradient::RepeatSpread
                : m_wrap == WrapMode::Clamp ? QGradient::PadSpread
                                            : QGradient::ReflectSpread);
    QBrush brush(g);
    brush.setTransform(m_transform);
    return brush;
}

void GraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    // A line continues the open figure when it starts where the figure ends.
    if (!m_figureOpen || m_path.currentPosition() != QPointF(x1, y1))
        m_path.moveTo(x1, y1);
    m_path.lineTo(x2, y2);
    m_figureOpen = true;
}

void GraphicsPath::AddLines(const std::vector<QPointF>& points) {
    for (std::size_t i = 1; i < points.size(); ++i)
        AddLine(float(points[i - 1].x()), float(points[i - 1].y()), float(points[i].x()),
                float(points[i].y()));
}

void GraphicsPath::AddRectangle(const QRectF& r) {
    m_path.addRect(r);
    // The rectangle is a closed figure of its own; a line added next starts a new one even from
    // its corner.
    m_figureOpen = false;
}

QBrush PathGradientBrush::ToQBrush() const {
    QPointF c = m_centerSet ? m_center : m_bounds.center();
    // The farthest boundary point from the centre is where the blend reaches position 0.
    double rx = std::max(c.x() - m_bounds.left(), m_bounds.right() - c.x());
    double ry = std::max(c.y() - m_bounds.top(), m_bounds.bottom() - c.y());
    // A centred 20 by 20 square has rx = ry = 10, so r is 10. The floor of 1 keeps the radius
    // positive for empty bounds.
    double r = std::max(1.0, std::hypot(rx, ry) / std::sqrt(2.0));
    QRadialGradient g(c, r);
    if (m_blend.empty()) {
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, Qt::white);
    }
    // Blend positions run from the boundary inwards, Qt's from the centre outwards: 0.25 becomes
    // 0.75.
    for (auto [colour, position] : m_blend)
        g.setColorAt(std::clamp(1.0 - double(position), 0.0, 1.0), ToQColor(colour));
    g.setSpread(QGradient::PadSpread);
    QBrush brush(g);
    // Elliptic like the rectangle, so that the glow keeps the band's proportions.
    if (rx > 0 && ry > 0) {
        // A point goes through these steps in reverse order: centre to origin, scale, and back, so
        // the centre stays put.
        QTransform t;
        t.translate(c.x(), c.y());
        t.scale(1.0, ry / rx);
        t.translate(-c.x(), -c.y());
        brush.setTransform(t);
    }
    return brush;
}

QPen Pen::ToQPen() const {
    QPen p(ToQColor(m_color));
    p.setWidthF(m_width);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

Graphics::Graphics(DC& dc) : m_p(dc.Painter()) {
    m_p.save();
}

Graphics::~Graphics() {
    m_p.restore();
}

void Graphics::SetAntiAlias(bool on) {
    m_p.setRenderHint(QPainter::Antialiasing, on);
}

void Graphics::FillRectangle(const Brush& brush, const QRectF& r) {
    m_p.fillRect(r, brush.ToQBrush());
}

void Graphics::DrawRectangle(const Pen& pen, const QRectF& r) {
    m_p.setPen(pen.ToQPen());
    // A brush left on the painter would otherwise fill the inside.
    m_p.setBrush(Qt::NoBrush);
    m_p.drawRect(r);
}

void Graphics::FillPath(const Brush& brush, const GraphicsPath& path) {
    m_p.fillPath(path.Path(), brush.ToQBrush());
}

void Graphics::DrawPath(const Pen& pen, const GraphicsPath& path) {
    m_p.strokePath(path.Path(), pen.ToQPen());
}

} // namespace platform::gui::gdip
