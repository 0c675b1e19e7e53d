#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QPoint>
#include <QWidget>

#include "platform/gui/Gdip.h"

// Caption shapes: named vector paths designed on a 100 x 100 grid and scaled to a glyph, the
// bevelled caption buttons that draw them, and the tool-tip that names a button.
namespace olbem {

namespace gdip = platform::gui::gdip;

class ShapeSeg {
public:
    // Mode bits: 1 outline with the pen, 2 fill with the brush.
    ShapeSeg(std::string name, int mode, const gdip::GraphicsPath& path);

    void Draw(platform::gui::DC& dc);
    // Rebuilds the drawn path: the source scaled from the design size to the target, then
    // the transform when there is one.
    void SetSize(QSize target);
    void SetBrush(const gdip::Brush& brush) { m_brush = brush.Clone(); }
    void SetPen(gdip::ARGB color, int width) { m_pen.emplace(color, float(width)); }
    void SetPenFrom(const gdip::Pen& pen) { m_pen = pen; }
    void SetTransform(const gdip::Matrix& m);
    bool GetBounds(QRect& out) const;

    const std::string& Name() const { return m_name; }
    const gdip::GraphicsPath& DrawnPath() const { return m_drawn; }
    void SetColors(gdip::ARGB pen, gdip::ARGB fill) { m_penColor = pen, m_fillColor = fill; }

private:
    std::optional<gdip::Pen> m_pen;
    std::unique_ptr<gdip::Brush> m_brush;
    gdip::GraphicsPath m_source;
    gdip::GraphicsPath m_drawn;
    std::optional<gdip::Matrix> m_transform;
    gdip::ARGB m_penColor = 0xFF0000FF;
    gdip::ARGB m_fillColor = 0xFFFF0000;
    int m_penWidth = 1;
    int m_mode;
    std::string m_name;
    QSize m_design{100, 100};
    QSize m_target{100, 100};
};

class Shape {
public:
    // False when a segment of that name exists (the caller keeps it).
    bool Add(std::unique_ptr<ShapeSeg>& segment);
    void Draw(platform::gui::DC& dc);
    std::size_t Count() const { return m_order.size(); }
    ShapeSeg* Find(const std::string& name) const;

private:
    std::vector<std::unique_ptr<ShapeSeg>> m_order;
    std::map<std::string, ShapeSeg*> m_byName;
};

// The glyph of a standard caption button (0 close, 1 maximise, 2 minimise, 3 bar toggle),
// scaled to 10 x 10; null for other indexes.
std::unique_ptr<Shape> MakeStandardGlyph(int index);
// The tool-tip text id of a standard button: 33180 ... 33184 by variant and index.
int StandardButtonTextId(int variant, int index);

class TShapeButton {
public:
    static constexpr int kGlyphX = 7, kGlyphY = 4;

    void SetSize(int width, int height) { m_width = width, m_height = height; }
    void SetState(int state) { m_state = state; }
    void SetVariant(int variant) { m_variant = variant; }
    void SetText(const std::string& text) { m_text = text; }
    void SetCustom(int custom) { m_custom = custom; }
    void SetIndex(int index) { m_index = index; }
    void SetShape(std::unique_ptr<Shape> shape, QPoint offset) {
        m_shape = std::move(shape), m_offset = offset;
    }
    void SetTarget(QWidget* target, std::uint32_t message) {
        m_target = target, m_message = message;
    }

    // A custom button's own text; a standard button's text of its variant and index.
    const std::string& GetText();
    // At the context's origin (the button's top-left corner).
    void Draw(platform::gui::DC& dc);

    int State() const { return m_state; }
    int Index() const { return m_index; }
    int Custom() const { return m_custom; }
    QWidget* Target() const { return m_target; }
    std::uint32_t Message() const { return m_message; }

private:
    int m_width = 23, m_height = 17;
    int m_state = 0;
    int m_variant = 0;
    std::string m_text;
    int m_custom = 0;
    int m_index = 0;
    std::unique_ptr<Shape> m_shape;
    QPoint m_offset{kGlyphX, kGlyphY};
    QWidget* m_target = nullptr;
    std::uint32_t m_message = 0;
};

// One top-level tool-tip window that never takes the focus, shown at a screen point.
class TTooltip : public QWidget {
public:
    TTooltip();
    void Show(int screenX, int screenY, const std::string& text);
    const std::string& Text() const { return m_text; }
    bool HasFont() const { return m_font.has_value(); }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::string m_text;
    std::optional<QFont> m_font;
};

} // namespace olbem
