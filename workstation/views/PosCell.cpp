/*
 * Paints one symbol's depth as bars around its mid price, and the small popup that lists the same
 * five levels a side as a table. SetDepth stores the levels and raises hasData, without which
 * Paint leaves the bars out. Paint spaces the bars with PriceStep and scales their height to the
 * largest quantity, then draws the price line, the day range and the texts. Info2 holds a bare
 * pointer to a cell it does not own: SetCell sizes the popup from FormatDepthText, painting goes
 * through PaintDepthTable, and ForgetCell has to run before that cell is destroyed.
 */
#include "workstation/views/PosCell.h"

#include <QFontMetrics>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/core/Number.h"
#include "platform/gui/DC.h"
#include "workstation/toolkit/ToolkitServices.h"

namespace olbem {

namespace {

using namespace platform::gui;

// The application's setting; empty when unset or without an application.
std::string Setting(const std::string& name) {
    ToolkitServices* s = GetToolkitServices();
    return s ? s->GetSetting(name, "") : std::string();
}

// Rectangles as the platform gives them: right and bottom exclusive.
QRect R(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

// Coordinates from doubles: clamped first, so a huge or non-finite value cannot overflow.
int Coord(double v) {
    // std::clamp passes NaN through, and converting NaN to int is undefined, so it is caught
    // first.
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, -32767.0, 32767.0));
}

std::string Fixed(const char* format, double v) {
    char buf[128];
    // snprintf stops at the buffer's end: a value of 300 digits comes out as its first 127
    // characters.
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// "%8.8s": at most 8 characters, right-aligned in 8.
std::string Pad8(const std::string& s) {
    // The cut comes before the padding, so 8 - cut.size() cannot wrap below zero. "123456789"
    // becomes "12345678", and "500" gets five spaces in front.
    const std::string cut = s.substr(0, 8);
    return std::string(8 - cut.size(), ' ') + cut;
}

// DT_NOPREFIX keeps an ampersand in a symbol's name as a character instead of an underline mark.
constexpr std::uint32_t kLine = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;

} // namespace

std::uint32_t ReadPosColour(const std::string& name, std::uint32_t fallback) {
    const std::string text = Setting(name);
    char* end = nullptr;
    const unsigned long v = std::strtoul(text.c_str(), &end, 16);
    // end still at the start means that no hexadecimal digit was read. "0" is therefore a real
    // colour, black, and not a missing one. The mask keeps 32 bits where unsigned long is wider.
    return end == text.c_str() ? fallback : std::uint32_t(v & 0xFFFFFFFFu);
}

int ReadPosPerRow() {
    const int n = platform::ReadLong(Setting("PosPerRow"));
    return n >= 1 && n <= 6 ? n : 4;
}

QFont PosFont() {
    QFont f("Arial");
    f.setPointSize(8);
    return f;
}

// The colours are read from the settings at construction, so a changed setting reaches the cells
// built after it.
PosCell::PosCell()
    : askColour(ReadPosColour("PosColAsk", kDefaultAsk)),
      bidColour(ReadPosColour("PosColBid", kDefaultBid)),
      priceColour(ReadPosColour("PosColPrice", kDefaultPrice)),
      backColour(ReadPosColour("PosColBg", kDefaultBackground)),
      rangeColour(ReadPosColour("PosColRange", kDefaultRange)),
      textColour(ReadPosColour("PosColPen", kDefaultText)) {}

// UpdateCell in PosView passes the cell's own time as t; assigning it to itself leaves it as it
// was.
void PosCell::SetDepth(const DepthSide& a, const DepthSide& b, const std::string& t) {
    asks = a;
    bids = b;
    time = t;
    hasData = 1;
}

// Takes a tenth of the larger distance, scales it into 1 to 10, rounds its whole part to 1, 2, 5
// or 10 and scales it back. A distance of 0.37 gives 0.037, then 3.7, so 5 and a step of 0.05; a
// distance of 250 gives 25, then 2.5, so 2 and a step of 20.
double PosCell::PriceStep(double d, double s) {
    // S counts whole price units only.
    double u = std::max(d, std::trunc(std::fabs(s))) / 10;
    // This also guards the loops below: zero would stay under 1 and infinity over 10 for ever.
    if (!std::isfinite(u) || u < 0.01)
        return 0.01;
    int up = 0, down = 0;
    while (u < 1) {
        u *= 10;
        ++up;
    }
    while (u > 10) {
        u /= 10;
        ++down;
    }
    int w = int(u);
    if (w == 3 || w == 4)
        w = 5;
    else if (w > 5)
        w = 10;
    return down > 0 ? w * std::pow(10.0, down) : w * std::pow(10.0, -up);
}

// Draws in layers: background, bars, last price line, day range, then texts on top. The context is
// shared with the other cells of the view, so whatever is selected here is put back at the end.
void PosCell::Paint(DC& dc, const QRect& r, int dx, int dy) const {
    (void)dx;
    (void)dy;
    QPainter& p = dc.Painter();
    p.save();
    dc.SelectClipRect(r);
    const Brush oldBrush = dc.SelectBrush(Brush::Solid(backColour));
    dc.Rectangle(r);
    const COLORREF oldText = dc.SetTextColor(textColour);

    const int left = r.left(), top = r.top(), right = r.left() + r.width(),
              bottom = r.top() + r.height();
    double maxQty = 0;
    for (int k = 0; k < 5; ++k)
        maxQty = std::max({maxQty, asks[std::size_t(k)].quantity, bids[std::size_t(k)].quantity});
    const double mid = Mid();
    const int cx = left + (right - left) / 2;
    // The bottom 20 pixels are kept for text. The tallest bar is the height less 22, so it ends 2
    // pixels under the top edge.
    const int baseline = bottom - 20;
    // No quantity above 0 (or one that is not finite): every bar has zero height.
    const double scaleY = maxQty > 0 && std::isfinite(maxQty) ? (bottom - top - 22) / maxQty : 0;
    double step = 0.01;
    if (hasData) {
        double d = 0;
        // Finds the largest distance of a quoted price from the mid. Levels priced 0 are left out:
        // an empty bid would otherwise count as a distance of the whole mid price and squeeze the
        // real bars together.
        for (int k = 0; k < 5; ++k) {
            const DepthLevel& a = asks[std::size_t(k)];
            const DepthLevel& b = bids[std::size_t(k)];
            if (a.price > 0)
                d = std::max(d, a.price - mid);
            if (b.price > 0)
                d = std::max(d, mid - b.price);
        }
        step = PriceStep(d, mid - last);
        for (int k = 0; k < 5; ++k) {
            const DepthLevel& a = asks[std::size_t(k)];
            // Asks run to the left of the centre and bids to the right, 5 pixels a step. With a
            // mid of 10.00 and 0.24 as the largest distance the step is 0.02, so an ask at 10.24
            // stands about 60 pixels left.
            int x = Coord(cx - (a.price - mid) * 5 / step);
            int y = Coord(baseline - a.quantity * scaleY);
            if (y < baseline)
                dc.FillSolidRect(R(x, y, x + 5, baseline), askColour);
            const DepthLevel& b = bids[std::size_t(k)];
            x = Coord(cx + (mid - b.price) * 5 / step);
            y = Coord(baseline - b.quantity * scaleY);
            if (y < baseline)
                dc.FillSolidRect(R(x, y, x + 5, baseline), bidColour);
        }
    }

    const QFont oldFont = dc.SelectFont(PosFont());
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, priceColour});
    // The same scale as the bars, so a last price above the mid lies on the ask side. The 2 added
    // pixels put the line in the middle of a 5-pixel bar.
    const int lx = Coord(cx - (last - mid) * 5 / step + 2);
    dc.MoveTo(lx, baseline);
    dc.LineTo(lx, top);

    // Equal values would divide by zero below; a new cell, with both at -1, shows no range.
    if (high != low) {
        dc.FillSolidRect(R(right - 20, top + 20, right - 15, bottom - 20), rangeColour);
        const double scaleR = (bottom - top - 40) / (high - low);
        // Maps low to the bar's bottom, bottom - 20, and high to its top, top + 20.
        const double y = (bottom - 20) - (last - low) * scaleR;
        const int iy = Coord(y);
        dc.MoveTo(right - 22, iy);
        dc.LineTo(right - 13, iy);
        const int textBottom = Coord(y + 10);
        QRect box = R(right - 84, textBottom - 20, right - 24, textBottom);
        dc.DrawText(platform::FormatNumber(last, false), box, DT_RIGHT | kLine);
    }

    // The name counts characters, not bytes.
    const QString whole = QString::fromStdString(name);
    const std::string shortName = whole.left(26).toStdString();
    // The bottom strip holds the time at the left, the name in the centre and the low at the
    // right; the top strip holds the volume and the high, and the change stands halfway down at
    // the left.
    QRect t = R(left, bottom - 20, right, bottom);
    dc.DrawText(shortName, t, DT_CENTER | kLine);
    t = R(left + 5, bottom - 20, right, bottom);
    dc.DrawText(time, t, DT_LEFT | kLine);
    const int m = (top + bottom) / 2;
    t = R(left + 5, m - 10, right, m + 10);
    dc.DrawText(change, t, DT_LEFT | kLine);
    t = R(left + 5, top, right, top + 20);
    dc.DrawText(Fixed("%0.0f", volume), t, DT_LEFT | kLine);
    t = R(left + 5, top, right - 5, top + 20);
    dc.DrawText(platform::FormatNumber(high, false), t, DT_RIGHT | kLine);
    t = R(left + 5, bottom - 20, right - 5, bottom);
    dc.DrawText(platform::FormatNumber(low, false), t, DT_RIGHT | kLine);

    dc.SelectPen(oldPen);
    dc.SetBkMode(oldMode);
    dc.SelectFont(oldFont);
    dc.SetTextColor(oldText);
    dc.SelectBrush(oldBrush);
    // Ends the clipping to this cell that began after save().
    p.restore();
}

// Used by Info2 to measure the popup; the visible table is drawn by PaintDepthTable, so a change
// to the rows belongs in both.
std::string PosCell::FormatDepthText() const {
    std::string out = name + "\r\n";
    for (int k = 0; k < 5; ++k) {
        const DepthLevel& a = asks[std::size_t(k)];
        const DepthLevel& b = bids[std::size_t(k)];
        char buf[256];
        std::snprintf(buf, sizeof buf, "%s %8.2f %8.2f %s\n\r",
                      Pad8(Fixed("%.0f", a.quantity)).c_str(), a.price, b.price,
                      Pad8(Fixed("%.0f", b.quantity)).c_str());
        out += buf;
    }
    return out;
}

void PosCell::PaintDepthTable(DC& dc, const QRect& r) const {
    const int left = r.left(), top = r.top(), right = r.left() + r.width();
    QRect t = R(left, top + 5, right, top + 25);
    dc.DrawText(name, t, DT_CENTER | kLine);
    // The widest texts, the first of the greatest length.
    std::string longestQty, longestPrice;
    for (const DepthSide* side : {&asks, &bids})
        for (const DepthLevel& l : *side) {
            const std::string q = Fixed("%.0f", l.quantity), pr = Fixed("%.2f", l.price);
            if (q.size() > longestQty.size())
                longestQty = q;
            if (pr.size() > longestPrice.size())
                longestPrice = pr;
        }
    // Both sides share one quantity width and one price width, which keeps the table symmetric.
    const QFontMetrics fm(dc.GetFont());
    const int qW = fm.horizontalAdvance(QString::fromStdString(longestQty));
    const int h = fm.height();
    const int pW = fm.horizontalAdvance(QString::fromStdString(longestPrice));
    const COLORREF before = dc.GetTextColor();
    // The price columns end and start 4 pixels from the middle; the quantities sit 8 pixels inside
    // the outer edges.
    const int c1 = right - 4 - (right - left) / 2;
    const int c2 = left + (right - left) / 2 + 4;
    for (int k = 0; k < 5; ++k) {
        const DepthLevel& a = asks[std::size_t(k)];
        const DepthLevel& b = bids[std::size_t(k)];
        const int y = top + 20 + k * h;
        dc.SetTextColor(before);
        t = R(left + 8, y, left + 8 + qW, y + h);
        dc.DrawText(Fixed("%.0f", a.quantity), t, DT_RIGHT | kLine);
        dc.SetTextColor(askColour);
        t = R(c1 - pW, y, c1, y + h);
        dc.DrawText(Fixed("%.2f", a.price), t, DT_RIGHT | kLine);
        dc.SetTextColor(bidColour);
        t = R(c2, y, c2 + pW, y + h);
        dc.DrawText(Fixed("%.2f", b.price), t, DT_RIGHT | kLine);
        dc.SetTextColor(before);
        t = R(right - 8 - qW, y, right - 8, y + h);
        dc.DrawText(Fixed("%.0f", b.quantity), t, DT_RIGHT | kLine);
    }
    dc.SetTextColor(before);
}

// --- Info2 ---

Info2::Info2(QWidget* parent) : Window(parent) {
    // It opens under the cursor: the view below keeps the mouse, so it can tell when to go.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void Info2::Show(bool show) {
    m_shown = show;
    if (show) {
        raise();
        QWidget::show();
        return;
    }
    // geometry() is in the parent's coordinates, so it can go straight to the parent's repaint,
    // which clears the popup's area at once.
    const QRect covered = geometry();
    hide();
    m_anchor = QPoint(-1, -1);
    if (QWidget* p = parentWidget())
        p->repaint(covered);
}

void Info2::SetCell(const PosCell* cell) {
    m_cell = cell;
    // The 5 pixels on both sides make a text 120 pixels wide a popup of 130.
    QRect r = MeasureText(QRect(0, 0, 0, 0));
    r.setLeft(r.left() - 5);
    r.setRight(r.right() + 5);
    resize(std::max(1, r.width()), std::max(1, r.height()));
}

// For the owner to call while the cell still exists; a cell other than the one held changes
// nothing.
void Info2::ForgetCell(const PosCell* cell) {
    if (cell == nullptr || cell != m_cell)
        return;
    m_cell = nullptr;
    if (m_shown)
        Show(false);
}

QRect Info2::MeasureText(QRect r) const {
    if (m_cell == nullptr)
        return QRect(r.topLeft(), QSize(0, 9));
    const QFontMetrics fm(PosFont());
    // Lines end with "\r\n" or "\n\r"; each measured on its own, as the text would draw.
    const QString text = QString::fromStdString(m_cell->FormatDepthText());
    int width = 0, lines = 0;
    // The text ends in "\n\r", and the '\r' left after the last split counts as a line. A name,
    // five levels and that remainder make 7 lines, so a font height of 15 gives 7 * 15 + 9 = 114.
    for (const QString& line : text.split('\n')) {
        const QString plain = QString(line).remove('\r');
        if (plain.isEmpty() && line.isEmpty() && lines > 0)
            continue;
        width = std::max(width, fm.horizontalAdvance(plain));
        ++lines;
    }
    return QRect(r.left(), r.top(), width, lines * fm.height() + 9);
}

void Info2::paintEvent(QPaintEvent* e) {
    (void)e;
    DC dc(this);
    const QRect r = rect();
    dc.FillSolidRect(r, m_back);
    dc.SelectFont(PosFont());
    // The cell is read at paint time, so update() on the popup is enough to show new values.
    if (m_cell)
        m_cell->PaintDepthTable(dc, r);
}

} // namespace olbem
