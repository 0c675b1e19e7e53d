#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QSize>

#include "platform/gui/DC.h"

// The drawing functions the owner-drawn widgets share. None keeps state; they draw on the
// caller's context.
namespace olbem {

using platform::gui::COLORREF;
using platform::gui::DC;

// Per channel the integer part of (1 - t) * a + t * b.
COLORREF BlendColor(COLORREF a, COLORREF b, double t);
// One gradient c1 -> c2, or mirrored: c1 -> c2 over the first half and c2 -> c1 over the
// second. Drawn into an image of the rectangle's size and copied.
void FillGradientRect(DC& dc, const QRect& rect, COLORREF c1, COLORREF c2, bool mirrored,
                      bool vertical);
// The gradient clipped to the rounded rectangle, outlined with a one-pixel pen.
void FillRoundGradientRect(DC& dc, const QRect& rect, QSize corner, bool mirrored, COLORREF c1,
                           COLORREF c2, COLORREF pen, bool vertical);
// The two tints of a text colour: its largest channel kept (blue over green over red on
// ties), the other two set to 0xDC (light) or 0x64 (dark).
COLORREF EmbossTint(COLORREF c, bool light);
// The text in the light tint moved by (1, 1), then in the dark tint in place; the text
// colour is restored. Also the disabled-text look. Returns 1.
int DrawEmbossedText(DC& dc, const QRect& rect, const std::string& text, std::uint32_t format);
void DrawBrace(DC& dc, const QRect& rect, QSize radius);
// A tab's outline in the selected pen: up the left edge, across the top with both corners
// rounded to radius 3, down the right edge; open at the bottom.
void DrawTabOutline(DC& dc, const QRect& rect);
// The path of that outline closed along the bottom (the tab's inside).
QPainterPath TabOutlinePath(const QRect& rect, bool closed);
// The menu glyphs drawn in the menu-text colour (grey when disabled) over what is below.
// The submenu arrow points right, or left (its mirror image) in a right-to-left menu.
void DrawMenuArrow(DC& dc, const QRect& rect, bool enabled, bool pointsLeft = false);
void DrawMenuCheck(DC& dc, const QRect& rect, bool enabled);
// The colours menus use for enabled and disabled text.
constexpr COLORREF kMenuTextColor = 0x000000;
constexpr COLORREF kGrayTextColor = 0x6D6D6D;

// White where the pixel equals the image's top-left pixel, else black.
QImage MakeTransparentMask(const QImage& source);
// The area (x, y, w, h) stretched by num/den, its top-left colour made transparent.
QImage MakeIcon(const QImage& source, int x, int y, int width, int height, int num, int den);
QImage BitmapToIcon(const QImage& bitmap, int num, int den);
// Cuts the bitmap into cells 16 pixels wide (a remainder ignored) and makes each an icon.
int LoadToolbarIcons(const QImage& bitmap, int num, int den, std::vector<QImage>& icons);
// The same for a bitmap resource found in the resource chain (DATA BITMAP id "file"
// beside the module); 0 when it is missing.
int LoadToolbarIcons(int bitmapId, int num, int den, std::vector<QImage>& icons);

} // namespace olbem
