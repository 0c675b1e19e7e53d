/*
 * Stateless arithmetic for tick positions and labels, plus the pair of dates an X axis spans.
 * TickUnits yields a spacing in time units, the kind of value TickCount, XTick and
 * AxisDates::Align take. AxisDates is the one part with state: Offer widens the range as dates
 * arrive, and Align then stretches it to whole ticks. A first date of 0 counts as unset
 * throughout.
 */
#include "charting/AxisMath.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Text.h"

namespace vantrel {

int TickUnits(int screenPixels, int screenMillimetres, int hRez) {
    // 96 dpi is 113 pixels per 30 mm.
    const long perThirtyMm =
        screenMillimetres > 0 ? static_cast<long>(screenPixels) * 30 / screenMillimetres : 113;
    const long units = perThirtyMm / (hRez < 1 ? 1 : hRez);
    return units < 1 ? 1 : static_cast<int>(units);
}

int TickCount(int span, int units) {
    if (units <= 0 || span <= 0)
        return 0;
    // Rounds up: 150 units at 56 per tick give (150 + 55) / 56 = 3.
    return static_cast<int>((static_cast<long>(span) + units - 1) / units);
}

int YTick(int i, int divisions, int top, int bottom) {
    const int n = divisions == 0 ? 4 : (divisions < 0 ? 4 : divisions);
    // The division drops the remainder, so the top tick can lie a little below top + 9: for rows
    // 0..100 and n = 4 the spacing is 91 / 4 = 22 and tick 4 is at row 12.
    const int spacing = (bottom - (top + 9)) / n;
    switch (i) {
    case -1:
        return n;
    case -2:
        return spacing;
    case -3:
        return bottom;
    default:
        return i >= 0 && i <= n ? bottom - spacing * i : -1;
    }
}

int XTick(int i, int count, int tickUnits, int hRez, int leftOffset, int left) {
    if (i < 0 || i >= count)
        return -1;
    return ((i + 1) * tickUnits - 1) * hRez + leftOffset + left;
}

double YLabelValue(int k, int divisions, double max, double min, int linear) {
    const int n = divisions <= 0 ? 4 : divisions;
    const double floor = min > 1 ? min : 1.0;
    // For min 0, max 10000 and n = 4 the floor is 1 and each division multiplies by 10: k = 0..4
    // give 1, 10, 100, 1000, 10000.
    if (!linear && max > floor)
        return floor * std::pow(std::pow(10.0, std::log10(max / floor) / n), k);
    return min + (max - min) * k / n;
}

std::string ExponentLabel(int exponent) {
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%7.0f", std::pow(10.0, exponent));
    return "x" + std::string(platform::TrimBlanks(buffer));
}

int AxisDates::Offer(const platform::OleDate& date) {
    if (!first.IsValid() || first.Value() == 0)
        first = date;
    if (!last.IsValid() || date > last) {
        last = date;
        return 1;
    }
    return 0;
}

void AxisDates::Align(int tickUnits) {
    if (tickUnits < 1 || !first.IsValid() || first.Value() == 0 || !last.IsValid())
        return;
    const double seconds = std::round((last - first).GetTotalSeconds());
    if (seconds <= 0)
        return;
    const double rest = std::fmod(seconds, tickUnits);
    // 150 seconds at 60 per tick leave a rest of 30, so last moves to 150 - 30 + 60 = 180 seconds
    // after first. The span is counted in days, hence the 86400.
    if (rest != 0)
        last = first + platform::OleDateSpan((seconds - rest + tickUnits) / 86400.0);
}

} // namespace vantrel
