#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QImage>

#include "platform/core/OleDate.h"
#include "platform/gui/Color.h"
#include "platform/gui/DC.h"

class QLabel;

namespace platform::gui {
class Menu;
} // namespace platform::gui

// Free helpers shared by graphs, axes, drawing objects, property pages and the read-out box.
// Pure arithmetic and texts; none keeps state. Every result is finite for any input.
namespace vantrel {

// The value-axis rule. Returns mantissas outMax >= outMin; the caller multiplies both by
// 10^exponent. A non-finite input counts as 0 and a max below min is swapped, so flat,
// infinite or reversed data still give finite limits with outMax > outMin.
void NiceLimits(double max, double min, double& outMax, double& outMin, int& exponent);

// The next multiple of 5 above x's leading digits (x >= 1), times x's power of ten; 1 below 1.
double NiceUpper(double x);

// printf format for Y labels a step apart: "%.0f" from 10, "%.1f" above 1, more decimals for
// smaller steps, "" for steps below 1e-8.
std::string LabelFormat(double step);

struct IntPoint {
    int x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

// Truncates toward zero and adds 1 for a fraction of 0.5 or more, negative results too
// (-2.7 gives -2): stored shape offsets were made this way. Saturates to the int range.
int RoundHalfUpTruncated(double value);
IntPoint RotatePoint(const IntPoint& centre, int angleDegrees, int x, int y);
// a x c / b, rounded as above; 0 for b = 0.
int ScaleRound(int a, int b, int c);

// Packed pen style: bits 0-1 = 0 standard pen of style value >> 2 (0 solid, 1 dash, 2 dot,
// 3 dash-dot, 4 dash-dot-dot); bit 0 geometric pen with a hatch brush (hatch bits 2-9,
// bit 12 opaque background); bit 1 alone a cosmetic pen dashed {bits 2-5, bits 6-9} pixels.
enum class PenKind { Solid, Standard, GeometricHatch, UserDash };
struct PenSpec {
    PenKind kind = PenKind::Solid;
    int style = 0; // Standard: 0..4
    int hatch = 0; // GeometricHatch: the platform's hatch number
    int dash = 0, gap = 0;
    bool opaque = false; // background mode opaque in the back colour, else transparent
    bool operator==(const PenSpec&) const = default;
};
PenSpec DecodePen(unsigned packedStyle, int plain);

// Packed brush style: bits 0-1 = 0 hollow, 1 solid, 2 hatched (hatch bits 2-9), 3 none;
// bit 12 asks for an opaque background (MakeBrush then answers 2, else 1).
enum class BrushKind { Hollow, Solid, Hatched, None };
struct BrushSpec {
    BrushKind kind = BrushKind::Hollow;
    int hatch = 0;
    int result = 1;
    bool operator==(const BrushSpec&) const = default;
};
BrushSpec DecodeBrush(unsigned packedStyle);

// The largest point size (in tenths) at which the face's letter "A" fits within size pixels
// both ways on the DC: sizes 10, 20, 30 ... are tried until one does not fit; 0 when even the
// first does not. Bounded at 1000 points, so any size ends.
int FitFontSize(platform::gui::DC& dc, const std::string& faceName, double size);

// Menu look-ups: the submenu at the first position whose item id is id; the submenu of the
// item whose text matches (case-insensitively), narrowed by id when id is non-zero; and two
// such steps. Null when none.
platform::gui::Menu* FindSubMenuById(platform::gui::Menu* menu, unsigned id);
// The pop-up directly under the menu holding the command among its own items: found by id, so
// a translated menu finds it too.
platform::gui::Menu* FindSubMenuHolding(platform::gui::Menu* menu, unsigned id);
platform::gui::Menu* FindSubMenu(platform::gui::Menu* menu, const std::string& text, unsigned id);
// The library's chart menu in the library's language; none without the library's resources.
std::optional<platform::gui::Menu> LoadChartMenu();
// A copy of the chart menu's pop-up holding the command (FindSubMenuHolding); empty when none.
platform::gui::Menu ChartPopupHolding(unsigned id);
platform::gui::Menu* FindSubMenuPath(platform::gui::Menu* menu, const std::string& text1,
                                     const std::string& text2);

// The pen of a packed style (not selected); the DC's background mode becomes transparent,
// or opaque in backColour for a hatched pen with bit 12.
platform::gui::Pen MakePen(platform::gui::DC& dc, unsigned packedStyle, int width,
                           platform::gui::COLORREF colour, platform::gui::COLORREF backColour,
                           int plain);
// The brush of a packed style; result gets 2 when the caller paints an opaque background
// (bit 12), else 1.
platform::gui::Brush MakeBrush(unsigned packedStyle, platform::gui::COLORREF colour, int* result);
// A white width x height sample of a line style: gap -1 a hatched line as thick as the
// picture (hatch = style); another negative gap a 1-pixel line of the standard style; gap
// >= 0 dashes of style pixels with gap pixels between them on the middle row.
QImage LineStyleBitmap(int width, int height, int style, int gap);
// A picture of the control's size filled with the colour becomes the static control's image.
void FillSwatch(QLabel* control, platform::gui::COLORREF colour);

// ((year x 16 + month) x 32) + day.
int DateKey(const platform::OleDate& date);
int IsKind2To4(int kind);
int IsKind0To6Or11(int kind);

// "%0.3f", with one trailing '0' dropped unless keepThirdZero.
std::string NumberText(double value, int keepThirdZero);

// One double in a "%[width][.precision]f" format (LabelFormat's); "" for any other format.
std::string FormatValue(const std::string& format, double value);

// The text with every c taken out.
std::string WithoutChar(std::string_view text, char c);

} // namespace vantrel
