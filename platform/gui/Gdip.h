#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <QBrush>
#include <QPainterPath>
#include <QRectF>
#include <QTransform>

#include "platform/gui/DC.h"

// The vector drawing the caption shapes and animations use, in the manner of the platform's
// GDI+ (ARGB colours, float rectangles, brushes with wrap modes, paths, matrices), over
// QPainter. A Graphics draws on a DC, relative to its current origin.
namespace platform::gui::gdip {

using ARGB = std::uint32_t; // 0xAARRGGBB

inline QColor ToQColor(ARGB c) {
    return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, (c >> 24) & 0xFF);
}
inline ARGB MakeARGB(int a, COLORREF rgb) {
    return (ARGB(a & 0xFF) << 24) | (ARGB(GetRValue(rgb)) << 16) | (ARGB(GetGValue(rgb)) << 8) |
           ARGB(GetBValue(rgb));
}

enum class WrapMode { Tile, TileFlipX, TileFlipY, TileFlipXY, Clamp };
enum class LinearGradientMode { Horizontal, Vertical, ForwardDiagonal, BackwardDiagonal };

class Matrix {
public:
    Matrix() = default;
    explicit Matrix(const QTransform& t) : m_t(t) {}
    void Scale(float sx, float sy) { m_t = m_t * QTransform::fromScale(sx, sy); }
    void Translate(float dx, float dy) { m_t = m_t * QTransform::fromTranslate(dx, dy); }
    const QTransform& Transform() const { return m_t; }

private:
    QTransform m_t;
};

class Brush {
public:
    virtual ~Brush() = default;
    virtual std::unique_ptr<Brush> Clone() const = 0;
    virtual QBrush ToQBrush() const = 0;
};

class SolidBrush : public Brush {
public:
    explicit SolidBrush(ARGB color) : m_color(color) {}
    std::unique_ptr<Brush> Clone() const override { return std::make_unique<SolidBrush>(*this); }
    QBrush ToQBrush() const override { return QBrush(ToQColor(m_color)); }
    ARGB Color() const { return m_color; }

private:
    ARGB m_color;
};

// Two colours over a rectangle along the mode's direction. Past the rectangle the gradient
// repeats (Tile), or mirrors (any flip mode: the platform mirrors along the gradient's own
// direction), or keeps its end colours (Clamp). An extra brush transform applies on top.
class LinearGradientBrush : public Brush {
public:
    LinearGradientBrush(const QRectF& rect, ARGB c1, ARGB c2, LinearGradientMode mode);
    std::unique_ptr<Brush> Clone() const override {
        return std::make_unique<LinearGradientBrush>(*this);
    }
    QBrush ToQBrush() const override;
    void SetWrapMode(WrapMode mode) { m_wrap = mode; }
    WrapMode GetWrapMode() const { return m_wrap; }
    void SetTransform(const Matrix& m) { m_transform = m.Transform(); }

private:
    QRectF m_rect;
    ARGB m_c1, m_c2;
    LinearGradientMode m_mode;
    WrapMode m_wrap = WrapMode::Tile;
    QTransform m_transform;
};

class GraphicsPath {
public:
    void StartFigure() { m_figureOpen = false; }
    void CloseFigure() { m_path.closeSubpath(), m_figureOpen = false; }
    void AddLine(float x1, float y1, float x2, float y2);
    void AddLines(const std::vector<QPointF>& points);
    void AddRectangle(const QRectF& r);
    void Transform(const Matrix& m) { m_path = m.Transform().map(m_path); }
    QRectF GetBounds() const { return m_path.boundingRect(); }
    const QPainterPath& Path() const { return m_path; }

private:
    QPainterPath m_path;
    bool m_figureOpen = false;
};

// Colours from the path's boundary to its centre point, by a preset blend of (colour,
// position) pairs, position 0 the boundary and 1 the centre. Built on a rectangular path,
// the colour at a point follows how far it lies from the centre towards the boundary.
class PathGradientBrush : public Brush {
public:
    explicit PathGradientBrush(const GraphicsPath& path) : m_bounds(path.GetBounds()) {}
    std::unique_ptr<Brush> Clone() const override {
        return std::make_unique<PathGradientBrush>(*this);
    }
    QBrush ToQBrush() const override;
    void SetCenterPoint(const QPointF& p) { m_center = p, m_centerSet = true; }
    void SetInterpolationColors(std::vector<std::pair<ARGB, float>> blend) {
        m_blend = std::move(blend);
    }

private:
    QRectF m_bounds;
    QPointF m_center;
    bool m_centerSet = false;
    std::vector<std::pair<ARGB, float>> m_blend;
};

class Pen {
public:
    Pen(ARGB color, float width) : m_color(color), m_width(width) {}
    ARGB Color() const { return m_color; }
    float Width() const { return m_width; }
    QPen ToQPen() const;

private:
    ARGB m_color;
    float m_width;
};

class Graphics {
public:
    explicit Graphics(DC& dc);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    void SetAntiAlias(bool on);
    void FillRectangle(const Brush& brush, const QRectF& r);
    void DrawRectangle(const Pen& pen, const QRectF& r);
    void FillPath(const Brush& brush, const GraphicsPath& path);
    void DrawPath(const Pen& pen, const GraphicsPath& path);

private:
    QPainter& m_p;
};

} // namespace platform::gui::gdip
