/*
 * Draws in the manner of a GDI device context on top of a QPainter. The object keeps its own pen,
 * brush, font, colours, mapping and current point; some are pushed to the painter when selected,
 * others are read when a shape is drawn. Lines run through LineTo or, in batches, through
 * Segments, which along with FillSolidRects writes straight into the image's memory when Direct
 * finds the painter's state plain enough and otherwise leaves the work to Qt. Drawing that reads
 * the destination needs the image constructor, since only it sets m_image. Thin lines and arcs
 * want different pen caps, so m_squareCap records which one the painter holds.
 */
#include "platform/gui/DC.h"

#include "platform/gui/ProcessHooks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QScreen>
#include <QTextLayout>
#include <QWidget>

namespace platform::gui {

namespace {
QColor Q(COLORREF c) {
    return ToQColor(c);
}

Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
    case HS_HORIZONTAL:
        return Qt::HorPattern;
    case HS_VERTICAL:
        return Qt::VerPattern;
    case HS_FDIAGONAL:
        return Qt::FDiagPattern; // \\ as the platform draws it
    case HS_BDIAGONAL:
        return Qt::BDiagPattern;
    case HS_CROSS:
        return Qt::CrossPattern;
    default:
        return Qt::DiagCrossPattern;
    }
}

// One process-wide value behind the three ScreenCaps functions. Being local to the function, it is
// built on first use, whatever the order of static initialisation.
std::optional<ScreenCaps>& ScreenOverride() {
    static std::optional<ScreenCaps> caps;
    return caps;
}

// Only strong right-to-left letters count; Arabic digits have another direction class and don't.
bool HasRightToLeftLetters(const QString& t) {
    for (QChar c : t)
        if (c.direction() == QChar::DirR || c.direction() == QChar::DirAL)
            return true;
    return false;
}

// The text without its "&" marks ("&&" keeps one); `mnemonic` gets the position of the first
// marked character, -1 when none.
QString StripMnemonics(const QString& t, int* mnemonic) {
    // "&Open && Save" becomes "Open & Save" with `mnemonic` 0. The position is taken before the
    // letter is appended, so it indexes the stripped text, not the original.
    QString out;
    *mnemonic = -1;
    for (int i = 0; i < t.size(); ++i) {
        if (t[i] == u'&' && i + 1 < t.size()) {
            ++i;
            if (t[i] != u'&' && *mnemonic < 0)
                *mnemonic = int(out.size());
        } else if (t[i] == u'&') {
            continue; // a trailing mark shows nothing
        }
        out += t[i];
    }
    return out;
}
} // namespace

ScreenCaps GetScreenCaps() {
    // An override wins over the real screen. Without either, the defaults of ScreenCaps are
    // answered.
    if (ScreenOverride())
        return *ScreenOverride();
    ScreenCaps caps;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        caps.pixelsX = screen->geometry().width();
        caps.pixelsY = screen->geometry().height();
        caps.millimetresX = int(std::lround(screen->physicalSize().width()));
        caps.millimetresY = int(std::lround(screen->physicalSize().height()));
    }
    return caps;
}

bool HasScreenCaps() {
    // Tells whether an override is set, not whether a screen exists.
    return ScreenOverride().has_value();
}

void SetScreenCaps(const ScreenCaps* caps) {
    if (caps)
        ScreenOverride() = *caps;
    else
        ScreenOverride().reset();
}

int DC::GetDeviceCaps(int index) const {
    int pixelsX, pixelsY, mmX, mmY;
    // Images and widgets answer with the screen's measures, as does a context without a device.
    // Other devices, such as a printer, answer with their own.
    if (m_image || dynamic_cast<QWidget*>(m_device) || !m_device) {
        const ScreenCaps s = GetScreenCaps();
        pixelsX = s.pixelsX;
        pixelsY = s.pixelsY;
        mmX = s.millimetresX;
        mmY = s.millimetresY;
    } else {
        pixelsX = m_device->width();
        pixelsY = m_device->height();
        mmX = m_device->widthMM();
        mmY = m_device->heightMM();
    }
    // 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96 dots per inch. A device that reports no
    // physical size also gets 96, which avoids dividing by zero.
    auto dpi = [](int pixels, int mm) {
        return mm > 0 ? int(std::lround(pixels * 25.4 / mm)) : 96;
    };
    switch (index) {
    case HORZRES:
        return pixelsX;
    case VERTRES:
        return pixelsY;
    case HORZSIZE:
        return mmX;
    case VERTSIZE:
        return mmY;
    case LOGPIXELSX:
        return dpi(pixelsX, mmX);
    case LOGPIXELSY:
        return dpi(pixelsY, mmY);
    default:
        return 0;
    }
}

QPoint DC::SetViewportOrg(int x, int y) {
    const QPoint previous = m_viewportOrg;
    m_viewportOrg = QPoint(x, y);
    ApplyMapping();
    return previous;
}

// Rebuilds the whole transform from the stored mode, extents and origin, so the setters may be
// called in any order. With a window of 1000 by 1000 and a viewport of 200 by 100 the scales are
// 0.2 and 0.1.
void DC::ApplyMapping() {
    double sx = 1, sy = 1;
    if (m_mapMode == MM_ISOTROPIC || m_mapMode == MM_ANISOTROPIC) {
        // An extent of 0 would scale everything away: it counts as 1.
        auto ratio = [](int vp, int win) { return double(vp ? vp : 1) / double(win ? win : 1); };
        sx = ratio(m_viewportExt.width(), m_windowExt.width());
        sy = ratio(m_viewportExt.height(), m_windowExt.height());
        // The smaller scale serves both axes, 0.1 in that example, so shapes keep their
        // proportions. Each axis keeps its sign: a viewport height of -100 still turns the y axis
        // upwards.
        if (m_mapMode == MM_ISOTROPIC) {
            const double s = std::min(std::abs(sx), std::abs(sy));
            sx = sx < 0 ? -s : s;
            sy = sy < 0 ? -s : s;
        }
    }
    // The origin is added after scaling, so it is in device units. setTransform replaces the
    // previous transform instead of adding to it.
    m_painter.setTransform(QTransform(sx, 0, 0, sy, m_viewportOrg.x(), m_viewportOrg.y()));
}

int DC::SetMapMode(int mode) {
    const int previous = m_mapMode;
    // An unsupported mode changes nothing and answers 0.
    if (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)
        return 0;
    m_mapMode = mode;
    ApplyMapping();
    return previous;
}

// The extent is remembered in any mode but affects the scale only in the isotropic and anisotropic
// ones.
QSize DC::SetWindowExt(int cx, int cy) {
    const QSize previous = m_windowExt;
    m_windowExt = QSize(cx, cy);
    ApplyMapping();
    return previous;
}

QSize DC::SetViewportExt(int cx, int cy) {
    const QSize previous = m_viewportExt;
    m_viewportExt = QSize(cx, cy);
    ApplyMapping();
    return previous;
}

QPoint DC::OffsetViewportOrg(int dx, int dy) {
    return SetViewportOrg(m_viewportOrg.x() + dx, m_viewportOrg.y() + dy);
}

// For devices that aren't handed over as an image. m_image stays unset, so GetPixel, SetPixel, the
// inverting pen modes and the combining blits refuse.
DC::DC(QPaintDevice* device) : m_device(device), m_painter(device) {
    // Starting from the painter's font makes text measured with m_font agree with text drawn
    // before any SelectFont.
    m_font = m_painter.font();
    ApplyPen();
}

// The image is borrowed and must outlive this object, which paints on it and also reaches its
// pixels directly.
DC::DC(QImage* image) : m_device(image), m_painter(image), m_image(image) {
    m_font = m_painter.font();
    ApplyPen();
}

DC::~DC() {
    m_painter.end();
}

COLORREF DC::SetTextColor(COLORREF c) {
    return std::exchange(m_textColor, c);
}

COLORREF DC::SetBkColor(COLORREF c) {
    return std::exchange(m_bkColor, c);
}

int DC::SetBkMode(int mode) {
    return std::exchange(m_bkMode, mode);
}

Pen DC::SelectPen(const Pen& pen) {
    Pen previous = std::exchange(m_pen, pen);
    ApplyPen();
    return previous;
}

Brush DC::SelectBrush(const Brush& brush) {
    // Nothing goes to the painter here: each filled shape turns m_brush into a Qt brush when it is
    // drawn.
    return std::exchange(m_brush, brush);
}

QFont DC::SelectFont(const QFont& font) {
    // Both copies must change together: m_font is what the text functions measure with, the
    // painter's font is what it draws with by default.
    QFont previous = std::exchange(m_font, font);
    m_painter.setFont(font);
    return previous;
}

int DC::SetROP2(int mode) {
    // These two modes combine with the pixels already there, which is supported only on an image.
    // The refusal leaves the current mode in place.
    if ((mode == R2_NOT || mode == R2_XORPEN) && !m_image)
        return -1;
    int previous = std::exchange(m_rop, mode);
    // Any mode other than these two draws as a plain copy, yet its number is kept and returned by
    // the next call.
    m_painter.setCompositionMode(mode == R2_NOT      ? QPainter::RasterOp_NotDestination
                                 : mode == R2_XORPEN ? QPainter::RasterOp_SourceXorDestination
                                                     : QPainter::CompositionMode_SourceOver);
    return previous;
}

// Turns m_pen into the painter's pen. The new pen has flat caps, so m_squareCap is cleared first
// and the next thin line switches the cap again.
void DC::ApplyPen() {
    m_squareCap = false;
    if (m_pen.style == PS_NULL) {
        m_painter.setPen(Qt::NoPen);
        return;
    }
    QPen p(Q(m_pen.color));
    // A width of 0 means the thinnest line, so it counts as 1.
    p.setWidth(std::max(1, m_pen.width));
    // A hatch takes precedence over the line style: the stroke itself is filled with the pattern.
    if (m_pen.hatch >= 0) {
        p.setBrush(QBrush(Q(m_pen.color), HatchPattern(m_pen.hatch)));
    } else if (m_pen.style == PS_USERSTYLE && m_pen.dash > 0) {
        // Qt counts dashes in pen widths; a cosmetic pen is 1 wide.
        p.setWidth(1);
        p.setDashPattern({qreal(m_pen.dash), qreal(std::max(m_pen.gap, 0))});
    } else {
        // By the PS_ number, solid to dash-dot-dot.
        static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                   Qt::DashDotLine, Qt::DashDotDotLine};
        // The range test guards the table index. A PS_USERSTYLE pen without a dash length lands
        // here too and becomes solid.
        const bool listed = m_pen.style >= PS_SOLID && m_pen.style <= PS_DASHDOTDOT;
        p.setStyle(listed ? kStyles[m_pen.style] : Qt::SolidLine);
    }
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    m_painter.setPen(p);
}

QPoint DC::MoveTo(int x, int y) {
    QPoint previous = m_current;
    m_current = QPoint(x, y);
    return previous;
}

bool DC::LineTo(int x, int y) {
    const QPoint to(x, y);
    // A line to the current point draws nothing, and ruling it out here also keeps `steps` and
    // `len` below from being zero.
    if (m_pen.style != PS_NULL && to != m_current) {
        const QPoint d = to - m_current;
        // In opaque mode the gaps of a dashed or hatched pen show the background colour, so a
        // solid line in that colour goes down first and the pen's own line over it.
        const bool opaqueGaps =
            m_bkMode == OPAQUE &&
            (m_pen.hatch >= 0 || (m_pen.style >= PS_DASH && m_pen.style <= PS_DASHDOTDOT) ||
             m_pen.style == PS_USERSTYLE);
        if (m_pen.width <= 1) {
            // The last pixel drawn is the one before the end on the line's own pixel path,
            // drawn with a cap that covers it, so no direction loses or gains a row.
            const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
            // From (0,0) to (10,4) there are 10 steps, giving 10 * 9 / 10 = 9 across and 4 * 9 /
            // 10 = 3.6, rounded to 4, down. The last pixel is (9,4), and the end point is left for
            // the next line to draw.
            auto along = [&](int delta) {
                return int(std::lround(double(delta) * (steps - 1) / steps));
            };
            const QPoint last = m_current + QPoint(along(d.x()), along(d.y()));
            if (opaqueGaps) {
                // Saving and restoring brings back the real pen with its cap, so m_squareCap still
                // describes the painter afterwards.
                m_painter.save();
                QPen back(Q(m_bkColor));
                back.setWidth(1);
                back.setCapStyle(Qt::SquareCap);
                m_painter.setPen(back);
                if (last == m_current)
                    m_painter.drawPoint(last);
                else
                    m_painter.drawLine(m_current, last);
                m_painter.restore();
            }
            // The cap is changed once per selected pen, not once per line; ApplyPen clears the
            // flag whenever the pen is rebuilt.
            if (!m_squareCap) {
                QPen pen = m_painter.pen();
                pen.setCapStyle(Qt::SquareCap);
                m_painter.setPen(pen);
                m_squareCap = true;
            }
            if (last == m_current)
                m_painter.drawPoint(last);
            else
                m_painter.drawLine(m_current, last);
        } else {
            // A wide line is shortened by one unit along its own direction. From (0,0) to (3,4)
            // the length is 5 and the end becomes (2.4,3.2).
            const double len = std::hypot(d.x(), d.y());
            const QPointF end = QPointF(to) - QPointF(d) / len;
            if (opaqueGaps) {
                m_painter.save();
                QPen back = m_painter.pen();
                back.setStyle(Qt::SolidLine);
                back.setBrush(Q(m_bkColor));
                m_painter.setPen(back);
                m_painter.drawLine(QPointF(m_current), end);
                m_painter.restore();
            }
            m_painter.drawLine(QPointF(m_current), end);
        }
    }
    // The current point moves even when the pen is null and nothing was drawn.
    m_current = to;
    return true;
}

namespace {

// The whole-number shift of a painter that only translates a raster image of device pixel
// ratio 1 and clips nothing; nothing when it does more.
std::optional<QPoint> WholeShiftOnly(const QPainter& painter, const QPaintDevice* device) {
    if (painter.hasClipping() || !painter.paintEngine() ||
        painter.paintEngine()->type() != QPaintEngine::Raster || device->devicePixelRatio() != 1)
        return std::nullopt;
    const QTransform t = painter.combinedTransform();
    // A shift of 12.5 fails the floor test, since moving points by whole numbers couldn't
    // reproduce it. The limit of a million keeps the casts below within int.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > 1e6 || std::abs(t.dy()) > 1e6)
        return std::nullopt;
    return QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
}

// An image whose pixels a thin solid line or a fill of one opaque colour may be written to
// straight, with the pixels Qt's raster engine writes for them, sparing its per-call cost: a
// raster image of 32-bit pixels at ratio 1, painted over with full opacity, no antialiasing,
// a whole-number shift and at most a rectangular clip.
struct DirectPixels {
    std::uint32_t* bits = nullptr;
    qsizetype perLine = 0;
    QSize size;
    // Inclusive at right and bottom, as QRect counts, which is why Put compares with <=.
    QRect clip; // device pixels that may be written
    QPoint shift;
    void Put(int x, int y, std::uint32_t argb) const {
        // The bounds test sits here so that WalkLine may step outside the image or the clip
        // without writing there.
        if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
            bits[y * perLine + x] = argb;
    }
};

std::optional<DirectPixels> Direct(QPainter& painter, QImage* image) {
    // The sides are capped at 16384 because WalkLine holds coordinates times 65536 in an int:
    // 16384 * 65536 is 2^30 and still fits. The image must be detached, as bits() copies shared
    // data first and the pixels would then miss the buffer the painter draws on.
    if (!image || !painter.isActive() || painter.device() != image ||
        (image->format() != QImage::Format_RGB32 &&
         image->format() != QImage::Format_ARGB32_Premultiplied) ||
        image->devicePixelRatio() != 1 || image->width() > (1 << 14) ||
        image->height() > (1 << 14) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0 || painter.testRenderHint(QPainter::Antialiasing) ||
        !image->isDetached())
        return std::nullopt;
    const QTransform t = painter.combinedTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || std::abs(t.dx()) > 1e6 || std::abs(t.dy()) > 1e6)
        return std::nullopt;
    DirectPixels d;
    d.shift = QPoint(static_cast<int>(t.dx()), static_cast<int>(t.dy()));
    d.size = image->size();
    d.clip = image->rect();
    // Qt gives the clip in logical coordinates, so it is shifted to device pixels before being
    // joined with the image's rectangle. A region of several rectangles can't be held in one QRect
    // and is left to Qt.
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() != 1)
            return std::nullopt;
        d.clip &= region.boundingRect().translated(d.shift);
    }
    d.bits = reinterpret_cast<std::uint32_t*>(image->bits());
    // Counted in pixels, not bytes, so that Put can index a 32-bit pointer with it.
    d.perLine = image->bytesPerLine() / 4;
    return d;
}

// The opaque colour of a pen that Qt draws one pixel wide with its own line walk; nothing for
// any other pen.
std::optional<std::uint32_t> ThinSolidColour(const QPen& pen) {
    // Flat caps are turned away, so Segments has to switch the pen to square caps before asking.
    if (pen.style() != Qt::SolidLine || pen.brush().style() != Qt::SolidPattern ||
        pen.widthF() > 1 || pen.capStyle() == Qt::FlatCap || pen.color().alpha() != 255)
        return std::nullopt;
    return pen.color().rgba();
}

// The pixels of Qt's raster engine's aliased one-pixel line with both ends capped, for a line
// between whole device pixels that it does not clip (both ends within a pixel of the image):
// its 26.6 fixed-point walk, the cap reaching half a pixel past either end, the last half left
// out.
void WalkLine(const DirectPixels& d, QPoint a, QPoint b, std::uint32_t argb) {
    // The longer axis is walked one pixel at a time, which leaves no holes. From (0,0) to (9,4)
    // that is x, and the ten pixels fall on rows 0, 0, 1, 1, 2, 2, 2, 3, 3 and 4.
    const bool steep = std::abs(b.x() - a.x()) < std::abs(b.y() - a.y());
    // Along the major axis (u) one pixel a step, the minor one (v) in 16.16 fixed point.
    int u1 = (steep ? a.y() : a.x()) * 64, v1 = (steep ? a.x() : a.y()) * 64;
    int u2 = (steep ? b.y() : b.x()) * 64, v2 = (steep ? b.x() : b.y()) * 64;
    // No distance along the longer axis means none along the other either; leaving here also
    // avoids a division by zero.
    if (u1 == u2)
        return;
    // The loop only counts upwards, so the ends are put in rising order.
    if (u1 > u2) {
        std::swap(u1, u2);
        std::swap(v1, v2);
    }
    // The step of the minor axis per pixel, times 65536. The product is formed in 64 bits since it
    // can exceed an int; in the example it is 256 * 65536 / 576 = 29127.
    const int inc = static_cast<int>((static_cast<long long>(v2 - v1) * 65536) / (u2 - u1));
    // Coordinates are in 64ths, so times 1024 brings them to 65536ths. The start lies half a step
    // back because the cap begins half a pixel before the end point.
    int v = v1 * 1024 - (inc >> 1);
    u1 -= 32;
    u2 += 32;
    int u = (u1 + 32) >> 6;
    const int us = (u2 + 32) >> 6;
    if (u == us)
        return;
    // Moves v from the cap's start to the first pixel walked. In the example it goes from -14563
    // to 14564, which is still row 0.
    v += ((u * 64 + (inc > 0 ? 32 : 0) - u1) * inc) >> 6;
    do {
        if (steep)
            d.Put(v >> 16, u, argb);
        else
            d.Put(u, v >> 16, argb);
        v += inc;
    } while (++u < us);
}

} // namespace

bool DC::PolylineTo(const std::vector<QPoint>& points) {
    std::vector<QLine> segments;
    segments.reserve(points.size());
    // The first segment starts at the current point and each further one where the last ended.
    // Segments then leaves the current point at the final end; an empty list leaves it where it
    // was.
    QPoint from = m_current;
    for (const QPoint& to : points) {
        segments.emplace_back(from, to);
        from = to;
    }
    return Segments(segments);
}

bool DC::Segments(const std::vector<QLine>& segments) {
    const bool opaqueGaps =
        m_bkMode == OPAQUE &&
        (m_pen.hatch >= 0 || (m_pen.style >= PS_DASH && m_pen.style <= PS_DASHDOTDOT) ||
         m_pen.style == PS_USERSTYLE);
    // These pens go one segment at a time through LineTo, which lays each segment's background
    // just before its own stroke. A null pen draws nothing there but still moves the current
    // point.
    if (m_pen.style == PS_NULL || m_pen.width > 1 || opaqueGaps) {
        for (const QLine& s : segments) {
            MoveTo(s.p1().x(), s.p1().y());
            LineTo(s.p2().x(), s.p2().y());
        }
        return true;
    }
    // The same segments LineTo draws, gathered.
    std::vector<QLine> lines;
    std::vector<QPoint> dots;
    lines.reserve(segments.size());
    for (const QLine& s : segments) {
        // The current point is set before the zero-length test, so a skipped segment still leaves
        // it at that segment's position.
        m_current = s.p1();
        const QPoint to = s.p2();
        if (to == m_current)
            continue;
        const QPoint d = to - m_current;
        const int steps = std::max(std::abs(d.x()), std::abs(d.y()));
        // LineTo's rounding of delta * (steps - 1) / steps, half away from zero, in whole
        // numbers: below 2^26 steps the quotient is never within a double's error of a half
        // it is not. Longer segments take LineTo's own expression.
        auto along = [&](int delta) {
            if (steps > (1 << 26))
                return int(std::lround(double(delta) * (steps - 1) / steps));
            // In whole numbers, a delta of 4 over 10 steps gives n = 36 and (72 + 10) / 20 = 4. A
            // delta of -5 gives n = 45 and 100 / 20 = 5, then -5, so 4.5 rounds away from zero on
            // both sides.
            const long long n = static_cast<long long>(std::abs(delta)) * (steps - 1);
            const int r = static_cast<int>((2 * n + steps) / (2LL * steps));
            return delta < 0 ? -r : r;
        };
        const QPoint last = m_current + QPoint(along(d.x()), along(d.y()));
        if (last == m_current)
            dots.push_back(last);
        else
            lines.emplace_back(m_current, last);
        m_current = to;
    }
    // This must come before ThinSolidColour, which refuses the flat cap ApplyPen sets; otherwise
    // no line would take the direct path.
    if (!m_squareCap) {
        QPen pen = m_painter.pen();
        pen.setCapStyle(Qt::SquareCap);
        m_painter.setPen(pen);
        m_squareCap = true;
    }
    // Lines Qt would not clip go straight into the image with its pixels; the rest to Qt.
    if (const std::optional<std::uint32_t> argb = ThinSolidColour(m_painter.pen())) {
        if (const std::optional<DirectPixels> direct = Direct(m_painter, m_image)) {
            // The sum is made in 64 bits, since a point near the ends of int plus the shift would
            // overflow. Being near the image is enough here: Put drops the pixels outside it.
            const auto unclipped = [&](const QPoint& p) {
                const long long x = static_cast<long long>(p.x()) + direct->shift.x(),
                                y = static_cast<long long>(p.y()) + direct->shift.y();
                return x >= -1 && x <= direct->size.width() + 1 && y >= -1 &&
                       y <= direct->size.height() + 1;
            };
            // Lines left for Qt are packed to the front of the same vector. `kept` never passes
            // the line being read, so none is overwritten before its turn. They are drawn after
            // the direct ones, which changes nothing as all share one opaque colour.
            std::size_t kept = 0;
            for (const QLine& l : lines) {
                if (unclipped(l.p1()) && unclipped(l.p2()))
                    WalkLine(*direct, l.p1() + direct->shift, l.p2() + direct->shift, *argb);
                else
                    lines[kept++] = l;
            }
            lines.resize(kept);
            // A dot beyond the margin lies off the image and needs no drawing, so the whole list
            // can be cleared afterwards.
            for (const QPoint& p : dots)
                if (unclipped(p))
                    direct->Put(p.x() + direct->shift.x(), p.y() + direct->shift.y(), *argb);
            dots.clear();
            if (lines.empty())
                return true;
        }
    }
    // Qt's raster engine writes a thin line's pixels straight into the image only under a
    // rectangular clip; without one it blends them span by span, at several times the cost.
    // A clip of the whole device leaves the same pixels, and so does drawing the shifted
    // points with no transform, which spares Qt mapping every end point.
    const std::optional<QPoint> shift =
        lines.size() > 1 ? WholeShiftOnly(m_painter, m_device) : std::nullopt;
    if (shift) {
        m_painter.save();
        const QRect whole(0, 0, m_device->width(), m_device->height());
        // Points near the ends of int (saturated ones) keep the transform: shifted they
        // would overflow.
        constexpr int kFar = 1 << 29;
        const auto far = [&](const QPoint& p) {
            return std::abs(p.x()) > kFar || std::abs(p.y()) > kFar;
        };
        const bool anyFar =
            std::any_of(lines.begin(), lines.end(),
                        [&](const QLine& l) { return far(l.p1()) || far(l.p2()); }) ||
            std::any_of(dots.begin(), dots.end(), far);
        if (anyFar) {
            // The transform stays in force here, so the device rectangle is moved back by the
            // shift to land on the whole device.
            m_painter.setClipRect(whole.translated(-*shift));
        } else {
            // Without a transform the logical coordinates are device pixels, so the clip is the
            // plain rectangle and the points carry the shift themselves.
            m_painter.resetTransform();
            m_painter.setClipRect(whole);
            if (!shift->isNull()) {
                for (QLine& l : lines)
                    l.translate(*shift);
                for (QPoint& p : dots)
                    p += *shift;
            }
        }
    }
    if (!lines.empty())
        m_painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    if (!dots.empty())
        m_painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    // Takes back the temporary clip and transform; the save above was made under the same
    // condition.
    if (shift)
        m_painter.restore();
    return true;
}

bool DC::AngleArc(int x, int y, int radius, double startDeg, double sweepDeg) {
    if (radius < 0)
        return false;
    if (m_squareCap)
        ApplyPen(); // arcs end as the platform's flat-capped pens do
    const double pi = 3.14159265358979323846;
    // Angles run counterclockwise from three o'clock, hence the minus before the sine on an axis
    // that grows downwards. Around (50,50) with radius 10, start 0 and sweep 90 go from (60,50) to
    // (50,40).
    double a0 = startDeg * pi / 180.0, a1 = (startDeg + sweepDeg) * pi / 180.0;
    QPointF start(x + radius * std::cos(a0), y - radius * std::sin(a0));
    QPointF end(x + radius * std::cos(a1), y - radius * std::sin(a1));
    // The path begins at the current point, so a straight line joins it to the start of the arc.
    QPainterPath path{QPointF(m_current)};
    path.lineTo(start);
    path.arcTo(QRectF(x - radius, y - radius, 2.0 * radius, 2.0 * radius), startDeg, sweepDeg);
    if (m_pen.style != PS_NULL) {
        m_painter.save();
        m_painter.setBrush(Qt::NoBrush);
        m_painter.drawPath(path);
        m_painter.restore();
    }
    // The arc's end becomes the current point, rounded to whole units, also with a null pen.
    m_current = QPoint(int(std::lround(end.x())), int(std::lround(end.y())));
    return true;
}

void DC::FillSolidRect(const QRect& r, COLORREF c) {
    m_painter.fillRect(r, Q(c));
}

void DC::FillSolidRects(const std::vector<SolidRect>& rects) {
    // The painter's state can't change during the batch, so one test serves all the rectangles.
    const std::optional<DirectPixels> direct = Direct(m_painter, m_image);
    if (!direct) {
        for (const SolidRect& r : rects)
            FillSolidRect(r.rect, r.color);
        return;
    }
    for (const SolidRect& r : rects) {
        // Qt's fill takes the rectangle's corners, in either order.
        const long long x1 = static_cast<long long>(r.rect.x()) + direct->shift.x(),
                        y1 = static_cast<long long>(r.rect.y()) + direct->shift.y();
        // The far edges are exclusive: x 10 with width 5 covers pixels 10 to 14. Taking the
        // smaller and larger corner lets a negative width or height work, and 64 bits keep the
        // sums from overflowing.
        const long long x2 = x1 + r.rect.width(), y2 = y1 + r.rect.height();
        const long long left = std::max<long long>(std::min(x1, x2), direct->clip.left()),
                        right = std::min<long long>(std::max(x1, x2), direct->clip.right() + 1),
                        top = std::max<long long>(std::min(y1, y2), direct->clip.top()),
                        bottom = std::min<long long>(std::max(y1, y2), direct->clip.bottom() + 1);
        // What is left after clipping may be empty, and a negative count must not reach the
        // copying below.
        if (left >= right || top >= bottom)
            continue;
        const std::uint32_t argb = Q(r.color).rgba();
        // The first row pixel by pixel, the others copied from it at the copy's speed.
        std::uint32_t* first = direct->bits + top * direct->perLine + left;
        std::fill_n(first, right - left, argb);
        for (long long y = top + 1; y < bottom; ++y)
            std::memcpy(direct->bits + y * direct->perLine + left, first,
                        sizeof(std::uint32_t) * static_cast<std::size_t>(right - left));
    }
}

QBrush DC::FillBrush(const Brush& b) const {
    // Hollow is tested first, then hatch, so a hollow brush paints nothing even when it names a
    // pattern.
    if (b.hollow)
        return QBrush(Qt::NoBrush);
    if (b.hatch >= 0)
        return QBrush(Q(b.color), HatchPattern(b.hatch));
    return QBrush(Q(b.color));
}

void DC::FillWithBrush(const QRect& r, const Brush& b) {
    if (b.hollow)
        return;
    // A hatch covers only its own lines, so in opaque mode the background colour is laid under it
    // first.
    if (b.hatch >= 0 && m_bkMode == OPAQUE)
        m_painter.fillRect(r, Q(m_bkColor));
    m_painter.fillRect(r, FillBrush(b));
}

void DC::FillRect(const QRect& r, const Brush& b) {
    FillWithBrush(r, b);
}

void DC::Rectangle(const QRect& r) {
    // The interior is filled over the full rectangle and the outline drawn on top, so the pen
    // covers the border pixels.
    FillWithBrush(r, m_brush);
    if (m_pen.style != PS_NULL && r.width() > 0 && r.height() > 0) {
        m_painter.save();
        m_painter.setBrush(Qt::NoBrush);
        // Qt draws a one-pixel outline one wider and one taller than the rectangle given.
        // Shrinking 10 by 10 to 9 by 9 keeps the outline on columns and rows 0 to 9.
        m_painter.drawRect(r.adjusted(0, 0, -1, -1));
        m_painter.restore();
    }
}

void DC::RoundRect(const QRect& r, int cw, int ch) {
    m_painter.save();
    m_painter.setBrush(FillBrush(m_brush));
    QRectF box = QRectF(r).adjusted(0, 0, -1, -1);
    // The caller gives the full width and height of the corner ellipse while Qt wants radii, hence
    // the halves. The outline uses the painter's current pen.
    m_painter.drawRoundedRect(box, cw / 2.0, ch / 2.0);
    m_painter.restore();
}

void DC::Ellipse(const QRect& r) {
    m_painter.save();
    m_painter.setBrush(FillBrush(m_brush));
    // One less in each direction, as in Rectangle, so the outline stays inside the rectangle.
    m_painter.drawEllipse(QRectF(r).adjusted(0, 0, -1, -1));
    m_painter.restore();
}

void DC::GradientFill(const QRect& r, COLORREF c1, COLORREF c2, bool vertical) {
    const int extent = vertical ? r.height() : r.width();
    // An empty rectangle stops here, before `channel` could divide by zero.
    if (extent <= 0)
        return;
    // From 0 to 200 over 4 pixels the bands are 0, 50, 100 and 150: the first is exactly the start
    // colour, the last one step short of the end colour.
    auto channel = [extent](int a, int b, int i) { return a + (b - a) * i / extent; };
    // One line of bands, stretched over the rectangle without smoothing.
    QImage line(vertical ? 1 : extent, vertical ? extent : 1, QImage::Format_RGB32);
    for (int i = 0; i < extent; ++i) {
        QRgb c =
            qRgb(channel(GetRValue(c1), GetRValue(c2), i), channel(GetGValue(c1), GetGValue(c2), i),
                 channel(GetBValue(c1), GetBValue(c2), i));
        line.setPixel(vertical ? 0 : i, vertical ? i : 0, c);
    }
    m_painter.save();
    // Smoothing would blend neighbouring bands and soften the edges when the one-pixel line is
    // stretched.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(r, line);
    m_painter.restore();
}

int DC::DrawText(const std::string& text, QRect& r, std::uint32_t format) {
    QString t = QString::fromStdString(text);
    int flags = 0;
    // Centre wins over right when both are given, and left is the fallback. The vertical choices
    // below count only for single-line text; anything else starts at the top.
    flags |= (format & DT_CENTER)  ? Qt::AlignHCenter
             : (format & DT_RIGHT) ? Qt::AlignRight
                                   : Qt::AlignLeft;
    if (format & DT_SINGLELINE)
        flags |= (format & DT_VCENTER)  ? Qt::AlignVCenter
                 : (format & DT_BOTTOM) ? Qt::AlignBottom
                                        : Qt::AlignTop;
    else
        flags |= Qt::AlignTop;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (!(format & DT_NOPREFIX))
        flags |= Qt::TextShowMnemonic;
    QFontMetrics fm(m_font);
    // Measures only: the rectangle keeps its corner and takes the text's size, and nothing is
    // drawn. Without word breaking the width offered is 100000, so the text isn't limited by the
    // caller's rectangle.
    if (format & DT_CALCRECT) {
        QRect bound = fm.boundingRect(
            QRect(r.left(), r.top(), (format & DT_WORDBREAK) ? r.width() : 100000, 100000), flags,
            t);
        r.setWidth(bound.width());
        r.setHeight(bound.height());
        return bound.height();
    }
    // Qt's mnemonic underline splits the text where it starts, which breaks the joining of
    // Arabic letters: such a line is drawn whole and the underline added under its letter.
    int mnemonic = -1;
    if ((flags & Qt::TextShowMnemonic) && (format & DT_SINGLELINE) && HasRightToLeftLetters(t)) {
        // The marks go before the ellipsis step, so they take no part in measuring, and Qt's own
        // mnemonic handling is switched off because none are left to find.
        t = StripMnemonics(t, &mnemonic);
        flags &= ~Qt::TextShowMnemonic;
    }
    if (format & DT_END_ELLIPSIS) {
        // Once the text is shortened the marked letter may be gone or sit elsewhere, so the
        // underline is given up.
        const QString whole = t;
        t = fm.elidedText(t, Qt::ElideRight, r.width());
        if (t != whole)
            mnemonic = -1;
    }
    m_painter.save();
    // Text is drawn plainly even while SetROP2 has an inverting mode selected; the restore at the
    // end brings that mode back.
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    QRect bound;
    // Transparent text lays out once: the drawing gives the bounds.
    if (m_bkMode == OPAQUE) {
        // The background has to be filled before the text covers it, so in opaque mode the bounds
        // are measured in advance.
        bound = fm.boundingRect(r, flags, t);
        m_painter.fillRect(bound, Q(m_bkColor));
    }
    m_painter.setPen(Q(m_textColor));
    m_painter.setFont(m_font);
    if (format & DT_RTLREADING)
        m_painter.setLayoutDirection(Qt::RightToLeft);
    m_painter.drawText(r, flags, t, m_bkMode == OPAQUE ? nullptr : &bound);
    if (mnemonic >= 0 && mnemonic < t.size()) {
        // The line is laid out again only to learn where the marked letter sits; this layout is
        // never drawn.
        QTextLayout layout(t, m_font);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        option.setTextDirection(m_painter.layoutDirection());
        layout.setTextOption(option);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        if (line.isValid()) {
            // In right-to-left text position 0 is at the right end, so the smaller of the two ends
            // is taken as the left edge that matches bound.left().
            const qreal start = std::min(line.cursorToX(0), line.cursorToX(int(t.size())));
            // For a right-to-left letter `a` is greater than `b`, which the min and max below put
            // in order.
            const qreal a = line.cursorToX(mnemonic), b = line.cursorToX(mnemonic + 1);
            const int x0 = bound.left() + int(std::lround(std::min(a, b) - start));
            const int x1 = bound.left() + int(std::lround(std::max(a, b) - start));
            // Top plus ascent is the baseline, and the font says how far under it the line
            // belongs.
            const int y = bound.top() + fm.ascent() + fm.underlinePos();
            m_painter.fillRect(QRect(x0, y, std::max(1, x1 - x0), std::max(1, fm.lineWidth())),
                               Q(m_textColor));
        }
    }
    m_painter.restore();
    return bound.height();
}

bool DC::TextOut(int x, int y, const std::string& text) {
    QFontMetrics fm(m_font);
    // The rectangle is made from the text's own size, with one pixel to spare in width, so (x, y)
    // is the top left corner of the text. DT_NOPREFIX keeps "&" as an ordinary character.
    QRect r(x, y, fm.horizontalAdvance(QString::fromStdString(text)) + 1, fm.height());
    DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    return true;
}

QSize DC::GetTextExtent(const std::string& text) const {
    QFontMetrics fm(m_font);
    // The height is that of a line in the font whatever the text, so an empty string has width 0
    // and full height.
    return QSize(fm.horizontalAdvance(QString::fromStdString(text)), fm.height());
}

void DC::SelectClipRect(const QRect& r) {
    // Replaces any earlier clip instead of narrowing it, as do the rounded and path versions.
    m_painter.setClipRect(r);
}

void DC::SelectClipRoundRect(const QRect& r, int cw, int ch) {
    QPainterPath path;
    path.addRoundedRect(QRectF(r), cw / 2.0, ch / 2.0);
    m_painter.setClipPath(path);
}

void DC::SelectClipPath(const QPainterPath& path) {
    m_painter.setClipPath(path);
}

void DC::RemoveClip() {
    m_painter.setClipping(false);
}

void DC::ExcludeClipRect(const QRect& r) {
    // Works from the current clip, so repeated calls add up their holes.
    m_painter.setClipRegion(GetClipRegion().subtracted(QRegion(r)));
}

QRegion DC::GetClipRegion() const {
    if (m_painter.hasClipping())
        return m_painter.clipRegion();
    // With no clip set, the painter's window stands in for it, so ExcludeClipRect has an area to
    // cut from.
    return QRegion(m_painter.window());
}

COLORREF DC::GetPixel(int x, int y) const {
    // x and y are pixels of the image itself; the mapping isn't applied. The failure value has its
    // top byte set, which no colour made by RGB has.
    if (!m_image || !m_image->rect().contains(x, y))
        return 0xFFFFFFFFu;
    QRgb p = m_image->pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

bool DC::SetPixel(int x, int y, COLORREF c) {
    // Image pixels as in GetPixel, written without regard to the mapping, the clip or the pen
    // mode.
    if (!m_image || !m_image->rect().contains(x, y))
        return false;
    m_image->setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
    return true;
}

bool DC::BitBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy,
                std::uint32_t rop) {
    // These two ignore the source image and work on any device.
    if (rop == BLACKNESS || rop == WHITENESS) {
        m_painter.fillRect(QRect(x, y, w, h), rop == BLACKNESS ? Qt::black : Qt::white);
        return true;
    }
    // The raster operations drawn through a composition mode; any other draws nothing.
    static constexpr std::pair<std::uint32_t, QPainter::CompositionMode> kModes[] = {
        {SRCCOPY, QPainter::CompositionMode_Source},
        {SRCAND, QPainter::RasterOp_SourceAndDestination},
        {SRCINVERT, QPainter::RasterOp_SourceXorDestination},
        {SRCPAINT, QPainter::RasterOp_SourceOrDestination},
    };
    const auto* found = std::find_if(std::begin(kModes), std::end(kModes),
                                     [rop](const auto& m) { return m.first == rop; });
    if (found == std::end(kModes))
        return false;
    const QPainter::CompositionMode mode = found->second;
    // Combining with what is already there needs an image to read from; a plain copy doesn't.
    if (rop != SRCCOPY && !m_image)
        return false;
    m_painter.save();
    m_painter.setCompositionMode(mode);
    // Converting to RGB32 drops transparency, so the three colour channels alone take part in the
    // copy or the bit operation.
    m_painter.drawImage(QPoint(x, y), source.convertToFormat(QImage::Format_RGB32),
                        QRect(sx, sy, w, h));
    m_painter.restore();
    return true;
}

} // namespace platform::gui
