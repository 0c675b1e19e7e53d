/*
 * Draws small vector glyphs, the caption buttons that carry them and the tip window that names a
 * button. A glyph is a Shape that owns its ShapeSegs; each segment keeps its source path untouched
 * and derives a drawn path from it by size and transform. MakeStandardGlyph assembles a ready
 * glyph, a TShapeButton takes it over through SetShape, and the button paints its face first and
 * the glyph on top. Pens, brushes and the tip font are created at first use and then kept.
 */
#include "workstation/toolkit/Shapes.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/gui/Font.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"

namespace olbem {

using platform::gui::DC;

ShapeSeg::ShapeSeg(std::string name, int mode, const gdip::GraphicsPath& path)
    : m_source(path), m_drawn(path), m_mode(mode), m_name(std::move(name)) {}

// Starts again from the source path, so repeated calls don't multiply their scales. With a 10 x 10
// target the factor is 10 / 100 = 0.1, and a point at 82 lands at 8.2. The stored transform comes
// after the scale, so its offsets are in target units, not design units.
void ShapeSeg::SetSize(QSize target) {
    m_target = target;
    m_drawn = m_source;
    gdip::Matrix scale;
    scale.Scale(float(target.width()) / float(m_design.width()),
                float(target.height()) / float(m_design.height()));
    m_drawn.Transform(scale);
    if (m_transform)
        m_drawn.Transform(*m_transform);
}

// Changes the drawn path at once and keeps the matrix, because SetSize rebuilds that path from the
// source and has to apply it again.
void ShapeSeg::SetTransform(const gdip::Matrix& m) {
    m_transform = m;
    m_drawn.Transform(m);
}

bool ShapeSeg::GetBounds(QRect& out) const {
    out = m_drawn.GetBounds().toAlignedRect();
    return true;
}

void ShapeSeg::Draw(DC& dc) {
    gdip::Graphics g(dc);
    g.SetAntiAlias(true);
    // The fill goes first so that the outline stays visible over its edge. A pen or brush set
    // beforehand wins over the SetColors values, which are read only when none exists yet; colours
    // set after the first draw of that part therefore have no effect.
    if (m_mode & 2) {
        if (!m_brush)
            m_brush = std::make_unique<gdip::SolidBrush>(m_fillColor);
        g.FillPath(*m_brush, m_drawn);
    }
    if (m_mode & 1) {
        if (!m_pen)
            m_pen.emplace(m_penColor, float(m_penWidth));
        g.DrawPath(*m_pen, m_drawn);
    }
}

bool Shape::Add(std::unique_ptr<ShapeSeg>& segment) {
    if (!segment || m_byName.count(segment->Name()))
        return false;
    // The name is registered before the move, since the move leaves the caller's pointer null. The
    // raw pointer stays valid when m_order grows, because the segment itself doesn't move.
    m_byName[segment->Name()] = segment.get();
    m_order.push_back(std::move(segment));
    return true;
}

void Shape::Draw(DC& dc) {
    for (auto& s : m_order)
        s->Draw(dc);
}

ShapeSeg* Shape::Find(const std::string& name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

std::unique_ptr<Shape> MakeStandardGlyph(int index) {
    gdip::GraphicsPath path;
    int mode = 1;
    switch (index) {
    case 0: // the cross
        path.AddLine(20, 20, 82, 82);
        // Without a new figure the two strokes of the cross would be joined by a connecting line.
        path.StartFigure();
        path.AddLine(20, 82, 82, 20);
        break;
    case 1:
        path.AddLines({{20, 20}, {82, 20}, {82, 82}, {20, 82}});
        path.CloseFigure();
        break;
    case 2:
        path.AddLine(20, 50, 82, 50);
        break;
    case 3:
        path.AddLines({{10, 50}, {30, 30}, {30, 70}});
        path.CloseFigure();
        path.AddLines({{90, 50}, {70, 30}, {70, 70}});
        path.CloseFigure();
        mode = 3;
        break;
    default:
        return nullptr;
    }
    auto seg = std::make_unique<ShapeSeg>("Lines", mode, path);
    if (index == 3)
        seg->SetColors(0xFFFFFF00, 0xFFFFFF00); // its pen stays at the default width
    else
        seg->SetPenFrom(gdip::Pen(index == 0 ? 0xFFFF0000 : 0xFF000000, 2));
    seg->SetSize(QSize(10, 10));
    auto shape = std::make_unique<Shape>();
    shape->Add(seg);
    return shape;
}

int StandardButtonTextId(int variant, int index) {
    static const int ids[2][4] = {
        {res::ID_MIDI_CLOSE, res::ID_MIDI_MAXIMIZE, res::ID_MIDI_MINIMIZE, res::ID_MIDI_RIBBON},
        {res::ID_MIDI_CLOSE, res::ID_MIDI_MAXIMIZE, res::ID_MIDI_RESTORE, res::ID_MIDI_RIBBON}};
    // The variants differ only at index 2, minimise against restore. 0 means no text, which
    // GetText relies on.
    if (variant < 0 || variant > 1 || index < 0 || index > 3)
        return 0;
    return ids[variant][index];
}

// A standard button's text is looked up on each call, so a changed variant shows at once. The
// result is also stored in m_text, which serves as the fallback when no id or string is found.
const std::string& TShapeButton::GetText() {
    if (!m_custom)
        if (int id = StandardButtonTextId(m_variant, m_index))
            m_text = platform::gui::Resources::LoadStringOr(id, m_text);
    return m_text;
}

void TShapeButton::Draw(DC& dc) {
    static const gdip::ARGB kStateColors[3] = {0xFF00B4B4, 0xFF640000, 0xFFFFFFFF};
    const QRectF r(1, 1, m_width - 2, m_height - 2);
    {
        gdip::Graphics g(dc);
        // The gradient spans only the upper half of the face, and the wrap mode repeats it below.
        // For the default 23 x 17 button the face is 21 x 15 and the band 7.5 high.
        gdip::LinearGradientBrush band(QRectF(r.x(), r.y(), r.width(), r.height() / 2), 0xFFB4B4B4,
                                       kStateColors[std::clamp(m_state, 0, 2)],
                                       gdip::LinearGradientMode::Vertical);
        band.SetWrapMode(gdip::WrapMode::TileFlipX);
        g.FillRectangle(band, r);
        g.DrawRectangle(gdip::Pen(0xFF000000, 1), r);
        g.DrawRectangle(gdip::Pen(0xFFC8C8C8, 1), QRectF(2, 2, m_width - 4, m_height - 4));
    }
    if (m_shape) {
        QPainter& p = dc.Painter();
        p.save();
        // Glyph paths start near the origin, so the painter is shifted instead; restoring it keeps
        // the offset from reaching later drawing.
        p.translate(m_offset);
        m_shape->Draw(dc);
        p.restore();
    }
}

TTooltip::TTooltip()
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TTooltip::Show(int screenX, int screenY, const std::string& text) {
    m_text = text;
    // The font must exist before measuring, so that the window fits the text paintEvent draws with
    // it.
    if (!m_font)
        m_font = platform::gui::MakePointFont("Traditional Arabic", 120);
    QFontMetrics fm(*m_font);
    QSize size = fm.size(Qt::TextSingleLine, QString::fromStdString(text));
    setGeometry(screenX, screenY, size.width() + 4, size.height() + 4);
    show();
    raise();
    repaint();
}

void TTooltip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(platform::gui::ToQColor(0x00B4FFFF));
    // A one-pixel outline reaches one pixel past the rectangle's size, so the right and bottom
    // edges are pulled in.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_font)
        p.setFont(*m_font);
    p.drawText(rect().adjusted(0, 1, 0, -1), Qt::AlignCenter, QString::fromStdString(m_text));
}

} // namespace olbem
