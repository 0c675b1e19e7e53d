#pragma once

#include <vector>

#include <QImage>
#include <QLine>
#include <QRect>

namespace vantrel {

// Inverted drawing outside paint, over what a window last painted: each shape inverts the
// pixels it covers, so drawing the same shape a second time removes it. Nothing is read back
// from the window; the window composes the shapes over its own last paint.
class InvertOverlay {
public:
    enum class Kind { Line, Frame, Ellipse, Focus };
    struct Shape {
        Kind kind = Kind::Line;
        QRect rect; // Frame, Ellipse, Focus: right and bottom exclusive
        QLine line; // Line: the last point left out
        bool operator==(const Shape&) const = default;
    };

    // Inverts a shape: a shape already shown goes away, another is added.
    void Invert(const Shape& shape);
    void InvertLine(QPoint from, QPoint to) { Invert(Shape{Kind::Line, {}, QLine(from, to)}); }
    void InvertFrame(const QRect& r) { Invert(Shape{Kind::Frame, r, {}}); }
    void InvertEllipse(const QRect& r) { Invert(Shape{Kind::Ellipse, r, {}}); }
    void InvertFocus(const QRect& r) { Invert(Shape{Kind::Focus, r, {}}); }
    void Clear() { m_shapes.clear(); }
    bool IsEmpty() const { return m_shapes.empty(); }
    const std::vector<Shape>& Shapes() const { return m_shapes; }
    // The last paint with the shapes inverted over it.
    QImage Compose(const QImage& lastPaint) const;
    // Only the area of it (an image of the area's size): what a partial repaint shows.
    QImage Compose(const QImage& lastPaint, const QRect& area) const;
    // Bumped by every change, so a window knows its overlay moved.
    int Generation() const { return m_generation; }

private:
    std::vector<Shape> m_shapes;
    int m_generation = 0;
};

} // namespace vantrel
