#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QFont>
#include <QImage>
#include <QLine>
#include <QPainter>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include "platform/gui/Color.h"

// A drawing context in the platform's manner over QPainter: a selected pen, brush and
// font, a text colour and background mode, a current point, clipping, gradients. A DC on an
// image can also combine with what is already there (raster operations, XOR outlines).
// Rectangles are the platform's: right and bottom are exclusive.
namespace platform::gui {

constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5,
              PS_USERSTYLE = 7;
// Hatch numbers as the platform counts them.
constexpr int HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4,
              HS_DIAGCROSS = 5;
// GetDeviceCaps indexes.
constexpr int HORZSIZE = 4, VERTSIZE = 6, HORZRES = 8, VERTRES = 10, LOGPIXELSX = 88,
              LOGPIXELSY = 90;
constexpr int TRANSPARENT = 1, OPAQUE = 2;
// Mapping modes: logical units are device pixels, or scaled by viewport extent / window
// extent (the same factor both ways when isotropic).
constexpr int MM_TEXT = 1, MM_ISOTROPIC = 7, MM_ANISOTROPIC = 8;
constexpr int R2_NOT = 6, R2_XORPEN = 7, R2_COPYPEN = 13;
constexpr std::uint32_t SRCCOPY = 0x00CC0020, SRCAND = 0x008800C6, SRCINVERT = 0x00660046,
                        SRCPAINT = 0x00EE0086, BLACKNESS = 0x00000042, WHITENESS = 0x00FF0062;
constexpr std::uint32_t DT_LEFT = 0x0, DT_CENTER = 0x1, DT_RIGHT = 0x2, DT_VCENTER = 0x4,
                        DT_BOTTOM = 0x8, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
                        DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800, DT_END_ELLIPSIS = 0x8000,
                        DT_RTLREADING = 0x20000;

struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF color = 0;
    // 0..5: a geometric pen of the width filled with that hatch in the colour (on the
    // background colour while the mode is opaque); -1 a plain pen.
    int hatch = -1;
    // PS_USERSTYLE: a cosmetic pen of dash pixels on, gap pixels off.
    int dash = 0, gap = 0;
};

struct Brush {
    bool hollow = false; // the null brush
    COLORREF color = 0xFFFFFF;
    int hatch = -1; // 0..5: hatched lines in the colour; the gaps show the background mode
    static Brush Solid(COLORREF c) { return Brush{false, c}; }
    static Brush Null() { return Brush{true, 0}; }
    static Brush Hatched(int hatch, COLORREF c) { return Brush{false, c, hatch}; }
};

// What the screen reports: pixels and millimetres. Tests fix it with SetScreenCaps; 0 mm
// reads as 96 dots per inch.
struct ScreenCaps {
    int pixelsX = 0, pixelsY = 0;
    int millimetresX = 0, millimetresY = 0;
};
ScreenCaps GetScreenCaps();
// Replaces what the screen reports until reset (a null argument).
void SetScreenCaps(const ScreenCaps* caps);

class DC {
public:
    // Draws on a widget (inside its paint event), a pixmap or an image.
    explicit DC(QPaintDevice* device);
    // An image-backed context: raster operations read the image.
    explicit DC(QImage* image);
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;
    ~DC();

    QPainter& Painter() { return m_painter; }
    bool IsImageBacked() const { return m_image != nullptr; }
    QImage* Image() const { return m_image; }

    COLORREF SetTextColor(COLORREF c);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF c);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    QFont SelectFont(const QFont& font);
    const QFont& GetFont() const { return m_font; }
    // R2_COPYPEN, R2_NOT, R2_XORPEN; the last two need an image-backed context and are
    // refused (R2_COPYPEN kept, -1 returned) on others.
    int SetROP2(int mode);

    // Screen DCs (windows, images) answer the screen's caps, others their device's.
    int GetDeviceCaps(int index) const;
    // Moves the logical origin to the device point (x, y); returns the previous origin.
    QPoint SetViewportOrg(int x, int y);
    QPoint OffsetViewportOrg(int dx, int dy);
    QPoint GetViewportOrg() const { return m_viewportOrg; }
    // The viewport origin stays in device pixels under every mode. Return the previous value.
    int SetMapMode(int mode);
    QSize SetWindowExt(int cx, int cy);
    QSize SetViewportExt(int cx, int cy);

    // A line includes its first point and leaves out only its last, in every direction.
    QPoint MoveTo(int x, int y);
    QPoint GetCurrentPosition() const { return m_current; }
    bool LineTo(int x, int y);
    // LineTo through each point in turn, the same pixels in one paint call where the pen
    // allows: a long curve costs its points, not a call per segment.
    bool PolylineTo(const std::vector<QPoint>& points);
    // MoveTo the start of each segment and LineTo its end, in turn, gathered as PolylineTo.
    bool Segments(const std::vector<QLine>& segments);
    // A line from the current point to the arc's start, then the arc (degrees,
    // counter-clockwise for positive sweeps, y up); the current point ends at the arc's end.
    bool AngleArc(int x, int y, int radius, double startDeg, double sweepDeg);

    void FillSolidRect(const QRect& r, COLORREF c);
    struct SolidRect {
        QRect rect;
        COLORREF color;
    };
    // FillSolidRect of each in turn, the same pixels in one call.
    void FillSolidRects(const std::vector<SolidRect>& rects);
    void FillRect(const QRect& r, const Brush& b);
    // Outlined with the pen, filled with the brush.
    void Rectangle(const QRect& r);
    void RoundRect(const QRect& r, int cornerWidth, int cornerHeight);
    void Ellipse(const QRect& r);
    // Two-colour gradient: c1 at the left (top) edge to c2 at the right (bottom) one,
    // one band per pixel column (row): colour(i) = c1 + (c2 - c1) * i / extent.
    void GradientFill(const QRect& r, COLORREF c1, COLORREF c2, bool vertical);

    // The text in the rectangle with the platform's DT_ format; DT_CALCRECT only measures
    // and sets the rectangle. Returns the text height. DT_RTLREADING reads the text right to
    // left and mirrors the alignment, as a right-to-left window does: DT_LEFT puts the text
    // at the rectangle's right edge, DT_RIGHT at its left one.
    int DrawText(const std::string& text, QRect& r, std::uint32_t format);
    bool TextOut(int x, int y, const std::string& text);
    QSize GetTextExtent(const std::string& text) const;

    void SelectClipRect(const QRect& r);
    void SelectClipRoundRect(const QRect& r, int cornerWidth, int cornerHeight);
    void SelectClipPath(const QPainterPath& path);
    void RemoveClip();
    // Takes the rectangle out of the clip region (the whole surface when none was set).
    void ExcludeClipRect(const QRect& r);
    // The clip region; the whole surface when no clip is set.
    QRegion GetClipRegion() const;

    // Image-backed contexts only; an out-of-range pixel reads as 0xFFFFFFFF.
    COLORREF GetPixel(int x, int y) const;
    bool SetPixel(int x, int y, COLORREF c);
    // Copies (or combines, by the raster operation) w x h pixels of the source image at
    // (sx, sy) to (x, y). Combining operations need an image-backed destination.
    bool BitBlt(int x, int y, int w, int h, const QImage& source, int sx, int sy,
                std::uint32_t rop);

private:
    void ApplyPen();
    QBrush FillBrush(const Brush& b) const;
    void FillWithBrush(const QRect& r, const Brush& b);
    QPaintDevice* m_device = nullptr;
    QPoint m_viewportOrg;
    int m_mapMode = MM_TEXT;
    QSize m_windowExt{1, 1}, m_viewportExt{1, 1};
    void ApplyMapping();
    bool m_squareCap = false; // the painter holds the pen with a square cap (thin lines)
    QPainter m_painter;
    QImage* m_image = nullptr;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = 0xFFFFFF;
    int m_bkMode = OPAQUE;
    int m_rop = R2_COPYPEN;
    Pen m_pen;
    Brush m_brush;
    QFont m_font;
    QPoint m_current;
};

} // namespace platform::gui
