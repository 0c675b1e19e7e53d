/*
 * Works out where chart panes, scrolled drawings and pop-up boxes go, in plain integer arithmetic
 * that touches no window. SizePane first rewrites the caller's place from the top and bottom gap,
 * has GetLocation turn it into a rectangle, then clamps that to the view and widens it by the
 * frame. The remaining functions stand apart from this path. State lives with the callers: the
 * place, the scroll shift and the pen index are changed in place and carry over to the next call.
 */
#include "charting/PaneLayout.h"

#include <algorithm>

#include "charting/ChartHelpers.h"

namespace vantrel {

namespace {

// One axis of the location rule: a non-negative start from the low edge, a negative one from
// the high edge; a length of 0 takes all that remains. The horizontal rule keeps the text's
// asymmetry (right = left + length, bottom = top + length - 1).
void Span(int start, int length, int extent, int endAdjust, int& low, int& high) {
    // Start 10 with length 0 in an extent of 200 and endAdjust 1 gives low 10 and high 199; a
    // length beyond the room left is cut to that room.
    if (start >= 0) {
        low = start;
        const int room = extent - start;
        high = low + (length == 0 ? room : std::min(room, length)) - endAdjust;
    } else {
        // Start -50 with length 0 in the same extent gives high 149 and low 0, so the span ends 50
        // short of the far edge and reaches back from there.
        high = extent + start - endAdjust;
        const int room = extent + start;
        low = high - (length == 0 ? room : std::min(room, length)) + 1;
    }
}

} // namespace

PaneRect GetLocation(PaneKind kind, const PanePlace& place, int cx, int cy) {
    PaneRect r;
    switch (kind) {
    case PaneKind::Price:
        Span(place.left, place.width, cx, 0, r.left, r.right);
        Span(place.top, place.height, cy, 1, r.top, r.bottom);
        break;
    // Full width whatever the place says, and top is taken as it stands, without Span's reading of
    // negative starts.
    case PaneKind::Indicator: {
        r.left = 0;
        r.right = cx;
        r.top = place.top;
        const int room = cy - place.top;
        r.bottom = r.top + (place.height == 0 ? room : std::min(room, place.height)) - 1;
        break;
    }
    // Hangs from the view's bottom edge and ignores the place's top: height 100 in a view of 500
    // gives top 381 and bottom 508, two frame widths below the view.
    case PaneKind::Volume:
        r.left = 0;
        r.right = cx;
        r.top = cy - place.height - kSmallCaption - kFrameWidth;
        r.bottom = cy + 2 * kFrameWidth;
        break;
    }
    return r;
}

SizeResult SizePane(PaneKind kind, PanePlace& place, int cx, int cy, int top, int bottomGap,
                    int captionIncluded) {
    // A gap of -1 means no gap was given, so the height stays as it was. In a view of 500, top 200
    // with gap 100 stores height 200.
    if (top != 0) {
        place.top = top;
        if (bottomGap != -1)
            place.height = cy - top - bottomGap;
    } else if (bottomGap == -1) {
        place.top = 0;
    } else if (bottomGap == 0) {
        place.top = 0;
        place.height = 0;
    } else {
        place.top = -bottomGap;
        place.height = 0;
    }
    PaneRect r = GetLocation(kind, place, cx, cy);
    // A place read from a template can lie far outside the view (a height of 32,000 in a view
    // of 200): the window keeps to the view's client area and the frames around it.
    const int depth = std::max(cy, 0);
    // Top is clamped first because it is the lower bound for bottom; with depth never negative,
    // both clamps get ordered bounds.
    r.top = std::clamp(r.top, 0, depth);
    r.bottom = std::clamp(r.bottom, r.top, depth + 2 * kFrameWidth);
    SizeResult out;
    out.window = {-kFrameWidth, r.top - kFrameWidth, r.right - r.left + 2 * kFrameWidth,
                  r.bottom - r.top};
    // Takes back the two frame widths by which GetLocation lets a volume pane pass the view's
    // bottom.
    const int extra = kind == PaneKind::Volume ? 2 * kFrameWidth : 0;
    out.stackHeight =
        out.window.height - kFrameWidth - extra - (captionIncluded ? 0 : kSmallCaption);
    return out;
}

platform::gui::COLORREF PenCycle::Next() {
    // Tested before use, so the index may rest at 8 between calls, and a value set out of range
    // restarts at the first colour.
    if (m_NextPen > 7 || m_NextPen < 0)
        m_NextPen = 0;
    return m_PenColors[m_NextPen++];
}

int ScrollAmount(int code, int position, int& xShift) {
    int amount = 0;
    switch (code) {
    case 0:
        amount = xShift < 0 ? 5 : 0;
        break;
    case 1:
        amount = -5;
        break;
    case 2:
        // The shift is negative once scrolled, so a page left stops at the origin: from -30 the
        // amount is 30, not 50.
        amount = std::min(-xShift, 50);
        if (amount < 0)
            amount = 0;
        break;
    case 3:
        amount = -50;
        break;
    case 5:
        // Lands the shift on minus the thumb position: position 120 at shift -50 gives -70, and
        // the shift becomes -120.
        amount = -position - xShift;
        break;
    default:
        break;
    }
    xShift += amount;
    return amount;
}

PaneRect DrawingExtent(const PaneRect& client, int yAxisWidth, int xShift, int span, int hRez) {
    PaneRect r = client;
    r.left = yAxisWidth + xShift;
    r.right = r.left + span * hRez + (client.right - client.left);
    return r;
}

std::string ReadoutText(const Readout& r) {
    const bool point = r.m_Point >= 0;
    if (r.m_TextMode)
        return r.m_Text;
    if (r.m_TwoPoints) {
        if (!point)
            return "Point1 = \r\nPoint2 = \r\n";
        return "Point1 = " + std::to_string(r.m_Point) +
               "\r\nPoint2 = " + std::to_string(r.m_Point2);
    }
    const std::string head = point ? "Point = " + std::to_string(r.m_Point) +
                                         "\r\nVolume = " + FormatValue("%.0f", r.m_PointVolume)
                                   : "Point = \r\nVolume = ";
    // Without a point the labels stay and their values are left blank.
    auto number = [&](double v) { return point ? NumberText(v, 0) : std::string(); };
    if (r.m_Ohlc)
        return head + "\r\nOpen = " + number(r.m_PointOpen) +
               "\r\nHigh = " + number(r.m_PointHigh) + "\r\nLow = " + number(r.m_PointLow) +
               "\r\nClose = " + number(r.m_PointClose);
    if (!point)
        return head + "\r\nValue = ";
    return head + "\r\nClose = " + number(r.m_PointClose);
}

void PlaceNear(int& x, int& y, IntSize box, IntSize parent) {
    const int limit = parent.cy - kScrollBarHeight;
    // A box that would pass the limit is pushed up to end on it: 60 high at y 150 in a parent of
    // 200 has limit 184 and goes to 124.
    y = y + 20 + box.cy <= limit ? y + 20 : limit - box.cy;
    // Flips to the left of the point when the right side lacks room: 100 wide at x 220 in a parent
    // of 300 goes to 115.
    x = x + 40 + box.cx <= parent.cx ? x + 40 : x - box.cx - 5;
}

} // namespace vantrel
