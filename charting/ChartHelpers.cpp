/*
 * Turns packed style words, menu trees, sizes and raw numbers into what the chart draws with.
 * Styles pass through two stages: DecodePen and DecodeBrush pick the bits apart, then MakePen and
 * MakeBrush limit the decoded values and build the tool. NiceLimits, NiceUpper and LabelFormat
 * serve the scales, FormatValue accepts the formats LabelFormat gives, and RotatePoint and
 * ScaleRound share the rounding of RoundHalfUpTruncated. Nothing is remembered between calls,
 * though MakePen sets the background mode of the DC it is given.
 */
#include "charting/ChartHelpers.h"

#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/DC.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"

namespace vantrel {

platform::gui::Menu* FindSubMenuById(platform::gui::Menu* menu, unsigned id) {
    if (!menu)
        return nullptr;
    // The first item with the id decides, even when it has no submenu and the answer is null.
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos)
        if (const auto* item = menu->ItemAt(pos); item && item->id == id)
            return item->submenu.get();
    return nullptr;
}

platform::gui::Menu* FindSubMenuHolding(platform::gui::Menu* menu, unsigned id) {
    if (!menu)
        return nullptr;
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        const auto* item = menu->ItemAt(pos);
        if (!item || !item->submenu)
            continue;
        const platform::gui::Menu& sub = *item->submenu;
        // Entries that open a further submenu do not count, and the search goes no deeper than
        // this level.
        for (int i = 0; i < sub.GetMenuItemCount(); ++i)
            if (const auto* inner = sub.ItemAt(i); inner && !inner->submenu && inner->id == id)
                return item->submenu.get();
    }
    return nullptr;
}

std::optional<platform::gui::Menu> LoadChartMenu() {
    ResSwitch sw;
    sw.Switch();
    return platform::gui::Resources::LoadMenu(res::IDR_CHART_CONTEXT);
}

platform::gui::Menu ChartPopupHolding(unsigned id) {
    std::optional<platform::gui::Menu> all = LoadChartMenu();
    platform::gui::Menu* popup = all ? FindSubMenuHolding(&*all, id) : nullptr;
    // popup points into all, which ends with this call, so the caller gets a clone.
    return popup ? popup->Clone() : platform::gui::Menu();
}

platform::gui::Menu* FindSubMenu(platform::gui::Menu* menu, const std::string& text, unsigned id) {
    if (!menu)
        return nullptr;
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        const auto* item = menu->ItemAt(pos);
        // The first submenu with this text settles the search: when id is not found inside it,
        // later items are not tried.
        if (item && item->submenu && platform::CompareNoCase(item->text, text) == 0)
            return id != 0 ? FindSubMenuById(item->submenu.get(), id) : item->submenu.get();
    }
    return nullptr;
}

platform::gui::Menu* FindSubMenuPath(platform::gui::Menu* menu, const std::string& text1,
                                     const std::string& text2) {
    // A failed first step passes null on, which the second step answers with null.
    return FindSubMenu(FindSubMenu(menu, text1, 0), text2, 0);
}

platform::gui::Pen MakePen(platform::gui::DC& dc, unsigned packedStyle, int width,
                           platform::gui::COLORREF colour, platform::gui::COLORREF backColour,
                           int plain) {
    using namespace platform::gui;
    const PenSpec decoded = DecodePen(packedStyle, plain);
    Pen pen{PS_SOLID, width, colour};
    switch (decoded.kind) {
    case PenKind::Solid:
        break;
    case PenKind::Standard:
        pen.style =
            decoded.style >= PS_SOLID && decoded.style <= PS_DASHDOTDOT ? decoded.style : PS_SOLID;
        break;
    case PenKind::GeometricHatch:
        pen.hatch = std::clamp(decoded.hatch, HS_HORIZONTAL, HS_DIAGCROSS);
        break;
    case PenKind::UserDash:
        pen.style = PS_USERSTYLE;
        pen.width = 1; // cosmetic
        pen.dash = decoded.dash;
        pen.gap = decoded.gap;
        if (pen.dash <= 0)
            pen.style = PS_NULL; // nothing on: an empty pattern draws nothing
        break;
    }
    // Both branches set the mode, so an opaque background from an earlier hatched pen does not
    // carry over to this one.
    if (decoded.kind == PenKind::GeometricHatch && decoded.opaque) {
        dc.SetBkMode(OPAQUE);
        dc.SetBkColor(backColour);
    } else {
        dc.SetBkMode(TRANSPARENT);
    }
    return pen;
}

platform::gui::Brush MakeBrush(unsigned packedStyle, platform::gui::COLORREF colour, int* result) {
    using namespace platform::gui;
    const BrushSpec decoded = DecodeBrush(packedStyle);
    if (result)
        *result = decoded.result;
    switch (decoded.kind) {
    case BrushKind::Solid:
        return Brush::Solid(colour);
    case BrushKind::Hatched:
        return Brush::Hatched(std::clamp(decoded.hatch, HS_HORIZONTAL, HS_DIAGCROSS), colour);
    default:
        return Brush::Null();
    }
}

QImage LineStyleBitmap(int width, int height, int style, int gap) {
    using namespace platform::gui;
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    const int mid = image.height() / 2;
    DC dc(&image);
    // Tested before the general negative case, which would otherwise take -1 as a thin standard
    // line.
    if (gap == -1) {
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(Pen{PS_SOLID, image.height(), 0, std::clamp(style, 0, 5)});
        dc.MoveTo(0, mid);
        dc.LineTo(image.width(), mid);
    } else if (gap < 0) {
        dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(Pen{style >= PS_SOLID && style <= PS_DASHDOTDOT ? style : PS_SOLID, 1, 0});
        dc.MoveTo(0, mid);
        dc.LineTo(image.width(), mid);
    } else if (style + gap > 0) {
        // Style 3 with gap 2 paints pixels 0 to 2, skips 3 and 4 and starts again at 5. The test
        // above keeps the divisor of the remainder above 0.
        for (int x = 0; x < image.width(); ++x)
            if (x % (style + gap) < style)
                dc.SetPixel(x, mid, 0);
    }
    return image;
}

void FillSwatch(QLabel* control, platform::gui::COLORREF colour) {
    if (!control)
        return;
    QPixmap swatch(control->size().expandedTo(QSize(1, 1)));
    swatch.fill(platform::gui::ToQColor(colour));
    control->setPixmap(swatch);
}

int FitFontSize(platform::gui::DC& dc, const std::string& faceName, double size) {
    constexpr int kLargest = 10000; // tenths of a point
    QFont font(QString::fromStdString(faceName));
    for (int tenths = 10; tenths <= kLargest; tenths += 10) {
        font.setPointSizeF(tenths / 10.0);
        // Measured against the DC's own device, so the answer follows its resolution. If 130 is
        // the first size that does not fit, the result is 120; a NaN size fails at once and gives
        // 0.
        const QFontMetrics fm(font, dc.Painter().device());
        // The extent of "A" as the DC measures text: its advance and the line height.
        if (!(fm.horizontalAdvance(QChar('A')) <= size && fm.height() <= size))
            return tenths - 10;
    }
    return kLargest;
}

namespace {

double Finite(double v) {
    // Below this the power of ten of step 2 underflows to 0.
    return std::isfinite(v) && std::fabs(v) >= 1e-300 ? v : 0.0;
}

} // namespace

// Picks a power-of-ten step s, pushes both limits out to multiples of s, evens the number of
// steps, then pulls the limits in while the data fill less than three quarters of the range. For
// 87 and 23, s is 10 and the limits 90 and 20 lie 7 steps apart, so the span grows to 8 steps and
// the result is 90 and 10.
void NiceLimits(double max, double min, double& outMax, double& outMin, int& exponent) {
    max = Finite(max);
    min = Finite(min);
    if (max < min)
        std::swap(max, min);

    int e = 0;
    // The magnitude that sets the exponent is max alone when nothing is negative, else the whole
    // span. 250000 is divided twice, to 2500, which leaves e at 2.
    double R = min >= 0 ? max : max - min;
    while (R > 10000) {
        R /= 10;
        ++e;
    }
    while (R < 0.01 && R != 0) {
        --e;
        R *= 10;
    }
    const double p = e == 0 ? 1.0 : std::pow(10.0, e);
    double M = max / p;
    double m = min / p;

    // A flat range takes its step from the magnitude instead of log10(0).
    const double span = M - m;
    double s;
    // trunc takes the exponent toward zero: a span of 64 gets step 10, and a span of 0.5 gets step
    // 1, not 0.1.
    if (span > 0)
        s = std::pow(10.0, std::trunc(std::log10(span)));
    else
        s = M == 0 ? 1.0 : std::pow(10.0, std::trunc(std::log10(std::fabs(M))));

    // A maximum already on a multiple of s stays. A negative minimum below moves one step further
    // even from an exact multiple: with s at 10, -20 becomes -30.
    const double n = std::trunc(M / s);
    if (n * s != M)
        M = (n + 1) * s;
    if (m >= 0)
        m = std::trunc(m / s) * s;
    else
        m = -(std::trunc(std::fabs(m) / s) + 1) * s;

    double D = M - m;
    // A single step is allowed; other odd counts gain one, which comes off m because M stays
    // fixed.
    const double k = std::trunc(D / s);
    if (k != 1 && std::fmod(k, 2.0) != 0)
        D = (k + 1) * s;
    // Flat data arrive here with D at 0: values all at 5 end as 5 and 4.9.
    if (D < 0.11)
        D = 0.1;
    m = M - D;
    if (min >= 0 && m < 0)
        m = 0;
    if (M <= m) // flat data at 0 clamped to an empty range
        M = m + D;

    if (D > 0.11) {
        const double t = s / 10;
        const double r = (max - min) / p;
        // Max 21 and min 9 reach this point as 30 and 0 with t at 1. Passes move both limits
        // inward by 1 until 23 and 7, where the data's 12 are exactly three quarters of 16.
        const double top = max / p, bottom = min / p;
        // Every move changes a limit by t and keeps at least t between them, so this ends;
        // the pass cap only guards rounding.
        for (int pass = 0; pass < 100000 && 0.75 * (M - m) > r; ++pass) {
            bool moved = false;
            // The last test drops a move when t is too small beside M to change it.
            if (M - t >= top && M - t - m >= t && M - t != M) {
                M -= t;
                moved = true;
            }
            if (0.75 * (M - m) > r && m + t <= bottom && M - (m + t) >= t && m + t != m) {
                m += t;
                moved = true;
            }
            if (!moved)
                break;
        }
    }
    outMax = M;
    outMin = m;
    exponent = e;
}

// 1234 is cut to 12.34 with q at 100, 12 goes up to 15, and the result is 1500. An exact multiple
// moves on too, 35 to 40. The negated test also sends NaN to 1.
double NiceUpper(double x) {
    if (!(x >= 1))
        return 1;
    if (!std::isfinite(x))
        x = std::numeric_limits<double>::max();
    double q = 1;
    while (x > 100) {
        x /= 10;
        q *= 10;
    }
    const long b = static_cast<long>(x);
    const double upper = static_cast<double>((b / 5) * 5 + 5) * q;
    return std::isfinite(upper) ? upper : std::numeric_limits<double>::max();
}

std::string LabelFormat(double step) {
    if (step >= 10)
        return "%.0f";
    if (step > 1)
        return "%.1f";
    // The bound starts at 0.1 and falls tenfold per added decimal: a step of 0.05 fails against
    // 0.1 but passes 0.01, giving "%.3f".
    for (int i = 2; i <= 9; ++i) {
        if (0.1 / std::pow(10.0, i - 2) < step)
            return "%." + std::to_string(i) + "f";
    }
    return "";
}

int RoundHalfUpTruncated(double value) {
    if (!std::isfinite(value))
        return 0;
    double whole = std::trunc(value);
    if (value - whole >= 0.5)
        whole += 1;
    // Saturation comes before the cast, because converting a double outside the int range is
    // undefined.
    if (whole >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// At 90 degrees about (0, 0), the point (10, 0) goes to (0, 10).
IntPoint RotatePoint(const IntPoint& centre, int angleDegrees, int x, int y) {
    const double pi = 2 * std::asin(1.0);
    const double a = angleDegrees * pi / 180.0;
    const double dx = x - centre.x, dy = y - centre.y;
    return {RoundHalfUpTruncated(centre.x + std::cos(a) * dx - std::sin(a) * dy),
            RoundHalfUpTruncated(centre.y + std::cos(a) * dy + std::sin(a) * dx)};
}

// The divisor is the middle argument: 7, 3, 2 gives 7 x 2 / 3 = 4.67, rounded to 5. The product is
// formed in double, so it cannot overflow an int.
int ScaleRound(int a, int b, int c) {
    if (b == 0)
        return 0;
    return RoundHalfUpTruncated(static_cast<double>(a) * c / b);
}

PenSpec DecodePen(unsigned packedStyle, int plain) {
    PenSpec pen;
    if (plain)
        return pen;
    // Bit 0 wins when both low bits are set. 0x1009 decodes to hatch 2 with an opaque background,
    // and 0xD6 to 5 pixels on and 3 off.
    if (packedStyle & 1) {
        pen.kind = PenKind::GeometricHatch;
        pen.hatch = static_cast<int>((packedStyle >> 2) & 0xFF);
        pen.opaque = (packedStyle & 0x1000) != 0;
    } else if (packedStyle & 2) {
        pen.kind = PenKind::UserDash;
        pen.dash = static_cast<int>((packedStyle >> 2) & 0xF);
        pen.gap = static_cast<int>((packedStyle >> 6) & 0xF);
    } else {
        pen.kind = PenKind::Standard;
        // Unmasked, so the style can be far above 4; MakePen draws such a value solid.
        pen.style = static_cast<int>(packedStyle >> 2);
    }
    return pen;
}

BrushSpec DecodeBrush(unsigned packedStyle) {
    BrushSpec brush;
    // The two low bits index this table, so its order is the encoding.
    static constexpr BrushKind kinds[] = {BrushKind::Hollow, BrushKind::Solid, BrushKind::Hatched,
                                          BrushKind::None};
    brush.kind = kinds[packedStyle & 3];
    if (brush.kind == BrushKind::Hatched)
        brush.hatch = static_cast<int>((packedStyle >> 2) & 0xFF);
    brush.result = (packedStyle & 0x1000) ? 2 : 1;
    return brush;
}

// Months stay below 16 and days below 32, so keys compare in date order: 15 March 2024 gives
// 1036399.
int DateKey(const platform::OleDate& date) {
    return ((date.GetYear() * 16 + date.GetMonth()) * 32) + date.GetDay();
}

int IsKind2To4(int kind) {
    return kind >= 2 && kind <= 4 ? 1 : 0;
}

int IsKind0To6Or11(int kind) {
    return (kind >= 0 && kind <= 6) || kind == 11 ? 1 : 0;
}

std::string NumberText(double value, int keepThirdZero) {
    return platform::FormatNumber(value, keepThirdZero != 0);
}

std::string FormatValue(const std::string& format, double value) {
    // Only "%[width][.precision]f" is taken: the format never reaches printf unchecked.
    std::size_t i = 1;
    // Takes at most two digits; a third is left standing where '.' or 'f' is expected, and the
    // format is refused.
    auto digits = [&] {
        const std::size_t start = i;
        while (i < format.size() && platform::IsDigit(format[i]) && i - start < 2)
            ++i;
    };
    if (format.size() < 2 || format[0] != '%')
        return {};
    digits();
    if (i < format.size() && format[i] == '.') {
        ++i;
        digits();
    }
    if (i + 1 != format.size() || format[i] != 'f')
        return {};
    // The largest double has 309 digits before the point and the precision may add 99, more than
    // fits. snprintf returns the length it wanted, hence the cut to the buffer's size below.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (n < 0)
        return {};
    return std::string(buffer,
                       std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buffer - 1));
}

std::string WithoutChar(std::string_view text, char c) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != c)
            out += ch;
    return out;
}

} // namespace vantrel
