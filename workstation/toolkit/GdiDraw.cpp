/*
 * Paints the gradients, outlines, embossed text and menu marks of owner-drawn controls through the
 * caller's DC, and turns bitmaps into icons with a transparent background. Gradients and menu
 * marks are built in a temporary image and then copied over, while text and outlines go to the DC
 * directly. Functions that change the pen, brush, clip, text colour or painter settings put them
 * back before returning. The icon loaders end in MakeIcon, which finds its transparent pixels
 * through MakeTransparentMask.
 */
#include "workstation/toolkit/GdiDraw.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/gui/Resources.h"

namespace olbem {

using namespace platform::gui;

// t is not clamped, so a value outside 0 to 1 extrapolates. Channels 10 and 21 at t = 0.5 give
// 15.5, stored as 15.
COLORREF BlendColor(COLORREF a, COLORREF b, double t) {
    auto mix = [t](int x, int y) { return int((1.0 - t) * x + t * y); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

void FillGradientRect(DC& dc, const QRect& rect, COLORREF c1, COLORREF c2, bool mirrored,
                      bool vertical) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QImage image(rect.size(), QImage::Format_RGB32);
    {
        // The context lives in its own block so that painting on the image has ended before BitBlt
        // reads it.
        DC mem(&image);
        const QRect all(0, 0, rect.width(), rect.height());
        if (!mirrored) {
            mem.GradientFill(all, c1, c2, vertical);
        } else if (vertical) {
            // An odd height gives its extra row to the second half: 5 rows split into 2 and 3, and
            // a height of 1 leaves the first half empty.
            int half = rect.height() / 2;
            mem.GradientFill(QRect(0, 0, rect.width(), half), c1, c2, true);
            mem.GradientFill(QRect(0, half, rect.width(), rect.height() - half), c2, c1, true);
        } else {
            int half = rect.width() / 2;
            mem.GradientFill(QRect(0, 0, half, rect.height()), c1, c2, false);
            mem.GradientFill(QRect(half, 0, rect.width() - half, rect.height()), c2, c1, false);
        }
    }
    dc.BitBlt(rect.left(), rect.top(), rect.width(), rect.height(), image, 0, 0, SRCCOPY);
}

void FillRoundGradientRect(DC& dc, const QRect& rect, QSize corner, bool mirrored, COLORREF c1,
                           COLORREF c2, COLORREF pen, bool vertical) {
    // The painter state is saved around the clip so that a clip the caller had set comes back
    // after the fill.
    dc.Painter().save();
    dc.SelectClipRoundRect(rect, corner.width(), corner.height());
    FillGradientRect(dc, rect, c1, c2, mirrored, vertical);
    dc.RemoveClip();
    dc.Painter().restore();
    // The outline comes after the clip is gone, since clipping could cut into the pen along the
    // curves. The null brush keeps RoundRect from filling over the gradient.
    Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, pen});
    Brush oldBrush = dc.SelectBrush(Brush::Null());
    dc.RoundRect(rect, corner.width(), corner.height());
    dc.SelectBrush(oldBrush);
    dc.SelectPen(oldPen);
}

// Black counts as blue because of the tie rule: it gives (220, 220, 0) light and (100, 100, 0)
// dark. A red of (200, 50, 50) gives (200, 220, 220) light, so the kept channel need not remain
// the largest.
COLORREF EmbossTint(COLORREF c, bool light) {
    const int other = light ? 0xDC : 0x64;
    int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    if (b >= g && b >= r)
        return RGB(other, other, b);
    // Blue is not the largest here, so comparing green with red settles which one is.
    if (g >= r)
        return RGB(other, g, other);
    return RGB(r, other, other);
}

int DrawEmbossedText(DC& dc, const QRect& rect, const std::string& text, std::uint32_t format) {
    COLORREF c = dc.GetTextColor();
    int oldMode = dc.SetBkMode(TRANSPARENT);
    // The light copy goes first so that the dark one covers it wherever the two overlap.
    QRect moved = rect.translated(1, 1);
    dc.SetTextColor(EmbossTint(c, true));
    dc.DrawText(text, moved, format);
    QRect place = rect;
    dc.SetTextColor(EmbossTint(c, false));
    dc.DrawText(text, place, format);
    dc.SetTextColor(c);
    dc.SetBkMode(oldMode);
    return 1;
}

// Each half starts at the top centre. AngleArc first draws a line from the current position to the
// start of its arc, which supplies the top bar and the sides. Centres are offset by ry while the
// arcs use rx as radius, so the pieces meet the top and bottom edges when both are equal. With
// rect.left() 0, width 100 and radius 5, left is 11 and right 89, the sides stand at x 5 and 94,
// and the feet end at 0 and 99.
void DrawBrace(DC& dc, const QRect& rect, QSize radius) {
    const int rx = radius.width(), ry = radius.height();
    // The platform's rectangle edges: right and bottom are exclusive. The sides stand one
    // radius in from the edges, so that the feet, curving out by a radius, end on them.
    const int left = rect.left() + 2 * rx + 1, top = rect.top() + ry;
    const int right = rect.left() + rect.width() - 2 * rx - 1,
              bottom = rect.top() + rect.height() - ry;
    const int cx = rect.left() + rect.width() / 2;
    dc.MoveTo(cx, rect.top());
    // Angles count counter-clockwise from three o'clock: the shoulder runs clockwise from its top
    // (90) to its right (0), the foot counter-clockwise from its left (180) to its bottom (270).
    dc.AngleArc(right, top, rx, 90, -90);
    dc.AngleArc(right + 2 * rx, bottom - 1, rx, 180, 90);
    // An aliased arc can stop a pixel short of its end: each foot closes on its edge pixel.
    dc.LineTo(rect.left() + rect.width(), rect.top() + rect.height() - 1);
    dc.MoveTo(cx, rect.top());
    dc.AngleArc(left - 1, top, rx, 90, 90);
    dc.AngleArc(left - 2 * rx - 1, bottom - 1, rx, 0, -90);
    dc.LineTo(rect.left() - 1, rect.top() + rect.height() - 1);
}

QPainterPath TabOutlinePath(const QRect& rect, bool closed) {
    // The platform's rectangle: right and bottom exclusive.
    const double l = rect.left(), t = rect.top();
    const double r = rect.left() + rect.width() - 1, b = rect.top() + rect.height() - 1;
    // The corner radius; arcTo takes the square around the full circle, hence 2 * k. A 20 by 10
    // rectangle at the origin gives (0, 9), (0, 3), (3, 0), (16, 0), (19, 3), (19, 9).
    constexpr double k = 3;
    QPainterPath path(QPointF(l, b));
    path.lineTo(l, t + k);
    path.arcTo(QRectF(l, t, 2 * k, 2 * k), 180, -90);
    path.lineTo(r - k, t);
    path.arcTo(QRectF(r - 2 * k, t, 2 * k, 2 * k), 90, -90);
    path.lineTo(r, b);
    if (closed)
        path.closeSubpath();
    return path;
}

void DrawTabOutline(DC& dc, const QRect& rect) {
    QPainter& p = dc.Painter();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Just the colour of the selected pen is used; its width and style give way to a solid
    // one-pixel line.
    p.setPen(QPen(p.pen().color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(TabOutlinePath(rect, false));
    p.restore();
}

namespace {
// Paints `glyph` (drawn in black on white into a mask) in the colour over the destination,
// leaving every other pixel as it was.
template <class Draw> void DrawGlyph(DC& dc, const QRect& rect, COLORREF colour, Draw draw) {
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    QImage glyph(rect.size(), QImage::Format_ARGB32_Premultiplied);
    glyph.fill(Qt::transparent);
    {
        // This painter has to end before the image is drawn on the destination, hence the block.
        // The callback works in coordinates local to the image.
        QPainter p(&glyph);
        p.setPen(Qt::NoPen);
        p.setBrush(ToQColor(colour));
        draw(p, QRect(0, 0, rect.width(), rect.height()));
    }
    dc.Painter().save();
    dc.Painter().setCompositionMode(QPainter::CompositionMode_SourceOver);
    dc.Painter().drawImage(rect.topLeft(), glyph);
    dc.Painter().restore();
}
} // namespace

void DrawMenuArrow(DC& dc, const QRect& rect, bool enabled, bool pointsLeft) {
    DrawGlyph(dc, rect, enabled ? kMenuTextColor : kGrayTextColor,
              [pointsLeft](QPainter& p, QRect r) {
                  // A triangle, centred, half the cell high; mirrored column for column when it
                  // points left.
                  int h = std::max(2, r.height() / 2) | 1, w = h / 2 + 1;
                  // Or-ing with 1 makes h odd, so the tip has a middle row to sit on. A 16 by 16
                  // cell gives h = 9 and w = 5, with corners at (5, 3), (10, 7) and (5, 11).
                  int x = r.left() + (r.width() - w) / 2, y = r.top() + (r.height() - h) / 2;
                  auto at = [&](int dx, int dy) {
                      // QRect::right() is left + width - 1, so column c maps to left + right - c:
                      // in the 16-pixel cell the base moves from 5 to 10 and the tip from 10 to 5.
                      return pointsLeft ? QPoint(r.left() + r.right() - (x + dx), y + dy)
                                        : QPoint(x + dx, y + dy);
                  };
                  QPolygon tri;
                  tri << at(0, 0) << at(w, h / 2) << at(0, h - 1);
                  p.drawPolygon(tri);
              });
}

void DrawMenuCheck(DC& dc, const QRect& rect, bool enabled) {
    DrawGlyph(dc, rect, enabled ? kMenuTextColor : kGrayTextColor, [](QPainter& p, QRect r) {
        // DrawGlyph hands the colour over in the brush; the tick consists of strokes, so it moves
        // to the pen.
        QPen pen(p.brush().color(), std::max(1, r.height() / 8));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The tick is fitted to a centred square. A side of 16 gives strokes from (4, 8) down to
        // (6, 11) and up to (12, 4), 2 pixels thick.
        const int s = std::min(r.width(), r.height());
        const int x = r.left() + (r.width() - s) / 2, y = r.top() + (r.height() - s) / 2;
        p.drawLine(QPoint(x + s / 4, y + s / 2), QPoint(x + s * 2 / 5, y + s * 3 / 4 - 1));
        p.drawLine(QPoint(x + s * 2 / 5, y + s * 3 / 4 - 1), QPoint(x + s * 3 / 4, y + s / 4));
    });
}

QImage MakeTransparentMask(const QImage& source) {
    QImage mask(source.size(), QImage::Format_Mono);
    if (source.isNull())
        return mask;
    // Alpha is masked off, so pixels differing in alpha alone count as the same colour.
    const QRgb key = source.pixel(0, 0) & 0x00FFFFFF;
    mask.setColor(0, qRgb(0, 0, 0));
    mask.setColor(1, qRgb(255, 255, 255));
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            mask.setPixel(x, y, (source.pixel(x, y) & 0x00FFFFFF) == key ? 1 : 0);
    return mask;
}

QImage MakeIcon(const QImage& source, int x, int y, int width, int height, int num, int den) {
    if (den == 0 || width <= 0 || height <= 0)
        return {};
    // Integer division truncates: 16 at 3/2 becomes 24, while 16 at 1/20 becomes 0 and yields a
    // null image.
    const QSize size(width * num / den, height * num / den);
    if (size.isEmpty())
        return {};
    // FastTransformation picks existing pixels without blending. A smooth scale would mix the
    // background into the edges, and those mixed pixels would no longer match the key and would
    // remain as a fringe.
    QImage colour = source.copy(x, y, width, height)
                        .scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    // The key is the top-left pixel of the cut and scaled area, so each toolbar cell has its own.
    // Pixels inside the drawing with that colour turn transparent too.
    QImage mask = MakeTransparentMask(colour);
    for (int yy = 0; yy < colour.height(); ++yy)
        for (int xx = 0; xx < colour.width(); ++xx)
            if (mask.pixelIndex(xx, yy) == 1)
                colour.setPixel(xx, yy, qRgba(0, 0, 0, 0));
    return colour;
}

QImage BitmapToIcon(const QImage& bitmap, int num, int den) {
    return MakeIcon(bitmap, 0, 0, bitmap.width(), bitmap.height(), num, den);
}

int LoadToolbarIcons(const QImage& bitmap, int num, int den, std::vector<QImage>& icons) {
    const int cells = bitmap.width() / 16;
    for (int i = 0; i < cells; ++i) {
        // The vector only grows: entries at these indexes are replaced, and those beyond the last
        // cell stay.
        if (icons.size() <= std::size_t(i))
            icons.resize(std::size_t(i) + 1);
        icons[std::size_t(i)] = MakeIcon(bitmap, i * 16, 0, 16, bitmap.height(), num, den);
    }
    return cells;
}

int LoadToolbarIcons(int bitmapId, int num, int den, std::vector<QImage>& icons) {
    // A missing bitmap leaves `icons` untouched.
    QImage bitmap = Resources::LoadImage("BITMAP", bitmapId);
    if (bitmap.isNull())
        return 0;
    return LoadToolbarIcons(bitmap, num, den, icons);
}

} // namespace olbem
