#pragma once

#include <string>

#include "platform/core/OleDate.h"

// Tick arithmetic of the chart axes, kept apart from their windows. Pixel results are
// client coordinates; every divisor here is kept at least 1.
namespace vantrel {

// Time units per X tick: the screen's pixels per 30 mm, divided by the resolution. A screen
// reporting 0 mm counts as 96 dpi; a resolution below 1 counts as 1; the result is >= 1.
int TickUnits(int screenPixels, int screenMillimetres, int hRez);

// Ticks along a span of time units: ceil(span / units); 0 for units <= 0 or span <= 0.
int TickCount(int span, int units);

// Y tick of an axis with client rows top..bottom: i = -1 the division count (0 counts as 4),
// -2 the spacing (bottom - (top + 9)) / n, -3 bottom; 0..n the row bottom - spacing x i;
// -1 otherwise.
int YTick(int i, int divisions, int top, int bottom);

// X tick i of count: ((i + 1) x units - 1) x hRez + leftOffset + left; -1 outside 0..count-1.
int XTick(int i, int count, int tickUnits, int hRez, int leftOffset, int left);

// Label value of division k of n between min and max. A logarithmic axis maps so only while
// max > max(min, 1), as its graph does; otherwise linearly.
double YLabelValue(int k, int divisions, double max, double min, int linear);

// "x" and 10^exponent ("x1000" for 3).
std::string ExponentLabel(int exponent);

// First and last dates offered to an X axis.
struct AxisDates {
    platform::OleDate first; // 0: not yet offered
    platform::OleDate last;
    // Takes the date; 1 when it lies past the last date (the axis needs repainting).
    int Offer(const platform::OleDate& date);
    // Moves the last date forward so that its distance from a valid, non-zero first date,
    // in whole seconds, is a multiple of tickUnits seconds.
    void Align(int tickUnits);
};

} // namespace vantrel
