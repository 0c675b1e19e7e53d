/*
 * Draws a small line plot over a borrowed array of values (GObj) and, built on it, the X or Y axis
 * of a chart pane (GAxis). The plot works out its scale lazily: a zero m_ValuePerPixel makes the
 * next paint call MakeFactor. The axis keeps limits, flags and colours of its own but asks its
 * owner by message for tick counts, date labels and the key those labels depend on, and sends
 * scale and limit changes back the same way. Painting goes through a cached picture, which is
 * redrawn when PictureState answers a different key. The step m_TickUnits must be known before
 * ticks are counted or labels fetched, so the methods that need it compute it while it is 0.
 */
#include "charting/GAxis.h"

#include <algorithm>
#include <cmath>

#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "charting/ChartDialogs.h"
#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/ResSwitch.h"
#include "platform/gui/Resources.h"

namespace vantrel {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL(GObj, void, 0)
QEB_IMPLEMENT_SERIAL(GAxis, GObj, 0)

namespace {

QFont LabelFont() {
    QFont f("Arial");
    f.setPointSize(8);
    return f;
}

} // namespace

// Mouse tracking brings moves without a pressed button, which the status reports need. An opaque
// widget is not erased by Qt before painting, so paintEvent has to cover its whole area.
GObj::GObj(QWidget* parent) : Window(parent) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GObj::Serialize(platform::Archive&) {}

int GObj::SetType(int type) {
    if (type != 1 && type != 2)
        return 0;
    m_Type = type;
    return 1;
}

// The vector is borrowed and must outlive its use here. Zeroing the factor makes the next paint
// measure the new values; no repaint is requested from here.
void GObj::SetData(const std::vector<double>* data) {
    m_Data = data;
    m_ValuePerPixel = 0;
}

void GObj::Size(unsigned, int cx, int cy) {
    const int oldWidth = width();
    resize(cx, std::max(cy - 40, 0));
    if (width() != oldWidth)
        Redisplay();
}

// Sets both scales of the plot. Vertically, six rows are kept back: at a height of 106 and a
// maximum of 200, one pixel is worth 200 / 100 = 2. The search starts at 0, so negative values
// never lower the maximum. The divisor is held at 1 or more for very low windows.
void GObj::MakeFactor() {
    double largest = 0;
    if (m_Data)
        for (double v : *m_Data)
            largest = std::max(largest, v);
    m_MaxVal = NiceUpper(largest);
    m_ValuePerPixel = m_MaxVal / std::max(height() - 1 - 5, 1);
    const int count = m_Data ? static_cast<int>(m_Data->size()) : 0;
    m_DrawCount = std::max(width() - 9, 0);
    m_PixelsPerPoint = 1;
    // Fewer values than columns are spread out: 50 values in a width of 209 have 200 columns, so
    // each takes 4 pixels and 50 points are drawn. Otherwise a point is one pixel wide and
    // paintEvent samples the series.
    if (count > 0 && count < m_DrawCount) {
        m_PixelsPerPoint = static_cast<double>(m_DrawCount) / count;
        m_DrawCount = count;
    }
}

void GObj::Redisplay() {
    m_ValuePerPixel = 0;
    update();
}

int GObj::GetPoint(int x) {
    if (m_ValuePerPixel == 0 || x < 5 || m_PixelsPerPoint <= 0 || !m_Data)
        return -1;
    // Undoes the x placement of paintEvent: at 4 pixels per point, x = 17 gives (17 - 5) / 4 = 3.
    const double u = (x - 5) / m_PixelsPerPoint;
    if (u >= static_cast<double>(m_Data->size()))
        return 0;
    return static_cast<int>(u);
}

int GObj::SetMaxVal(double max, double min) {
    m_MaxVal = max;
    m_MinVal = min;
    return 1;
}

// A resolution below 1 becomes 1, because the tick arithmetic multiplies by it and divides by the
// product.
void GObj::SetHRez(int hRez) {
    m_HRez = hRez < 1 ? 1 : hRez;
}

// Keeps a running sum, so the cost does not grow with n. For 1, 2, 4, 9 and n = 3 the first sum 7
// gives 2 after truncation, then 7 + 9 - 1 = 15 gives 5. The previous averages are dropped even
// when n is out of range.
int GObj::MakeMa(int n) {
    m_Ma.clear();
    m_MaPeriod = n;
    const int count = m_Data ? static_cast<int>(m_Data->size()) : 0;
    if (n >= 1 && n <= count) {
        double sum = 0;
        for (int i = 0; i < n; ++i)
            sum += (*m_Data)[static_cast<std::size_t>(i)];
        m_Ma.push_back(std::trunc(sum / n));
        for (int i = n; i < count; ++i) {
            sum +=
                (*m_Data)[static_cast<std::size_t>(i)] - (*m_Data)[static_cast<std::size_t>(i - n)];
            m_Ma.push_back(std::trunc(sum / n));
        }
    }
    update();
    return 1;
}

void GObj::paintEvent(QPaintEvent*) {
    // At least one pixel each way, since an empty QImage cannot be painted on.
    QImage image(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    {
        // The inner scope ends the painting on the image before the image is composed with the
        // overlay and drawn.
        DC dc(&image);
        dc.FillSolidRect(rect(), 0xFFFFFF);
        if (m_Data && !m_Data->empty() && m_ValuePerPixel == 0)
            MakeFactor();
        if (m_Data && !m_Data->empty() && m_ValuePerPixel != 0 && m_DrawCount > 0) {
            dc.SelectPen(Pen{PS_SOLID, 1, 0x0000FF});
            const int bottom = height() - 1;
            const auto count = static_cast<long long>(m_Data->size());
            for (int k = 0; k < m_DrawCount; ++k) {
                // Picks evenly spaced values when there are more than columns: of 1000 values over
                // 200 columns, column 3 shows value 15. With fewer values m_DrawCount equals the
                // count and this is k itself. The product is taken in 64 bits so that a long
                // series does not overflow it.
                const auto at = static_cast<std::size_t>(k * count / m_DrawCount);
                const int x = static_cast<int>(5 + k * m_PixelsPerPoint);
                const int y = static_cast<int>(bottom - (*m_Data)[at] / m_ValuePerPixel);
                if (k == 0)
                    dc.MoveTo(x, y);
                else
                    dc.LineTo(x, y);
            }
        }
    }
    QPainter p(this);
    p.drawImage(0, 0, m_Overlay.IsEmpty() ? image : m_Overlay.Compose(image));
}

LRESULT GObj::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    // The point is read during the call and not kept, so a sender may pass the address of a local.
    // A null pointer falls through to the base class.
    if (msg == CM_MOUSEMOVE2 && lParam) {
        if (auto* parent = Window::FromWidget(parentWidget()))
            parent->SendMessage(CM_STATUS, 0,
                                GetPoint(reinterpret_cast<const QPoint*>(lParam)->x()));
        return 0;
    }
    return Window::WindowProc(msg, wParam, lParam);
}

void GObj::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && (e->modifiers() & Qt::ControlModifier)) {
        m_Tracker.Begin(this, &m_Overlay, e->position().toPoint());
        e->accept();
        return;
    }
    Window::mousePressEvent(e);
}

void GObj::mouseReleaseEvent(QMouseEvent* e) {
    if (m_Tracker.IsTracking() && e->button() == Qt::LeftButton) {
        const QRect band = m_Tracker.End(e->position().toPoint());
        // The index under the right edge travels in wParam and the one under the left edge in
        // lParam; the receiver must read them in that order.
        if (auto* parent = Window::FromWidget(parentWidget()))
            parent->SendMessage(CM_RANGE, static_cast<WPARAM>(GetPoint(band.right())),
                                GetPoint(band.left()));
        e->accept();
        return;
    }
    Window::mouseReleaseEvent(e);
}

void GObj::mouseMoveEvent(QMouseEvent* e) {
    // While a band is being dragged the moves feed the tracker alone, and no status is sent.
    if (m_Tracker.IsTracking()) {
        m_Tracker.Move(e->position().toPoint());
        return;
    }
    if (auto* parent = Window::FromWidget(parentWidget()))
        parent->SendMessage(CM_STATUS, 0, GetPoint(e->position().toPoint().x()));
    Window::mouseMoveEvent(e);
}

// Registers the handlers that the context menu reaches through ExecuteCommand. The limits are
// applied only after the dialog was created and closed with OK.
GAxis::GAxis(QWidget* parent) : GObj(parent) {
    AddCommand(res::ID_AXIS_LOG, [this] { ToggleLog(); });
    AddCommand(res::ID_AXIS_PERCENT, [this] { TogglePercent(); });
    AddCommand(res::ID_AXIS_LIMITS, [this] {
        MinMax dialog(this);
        dialog.m_Max = m_MaxVal;
        dialog.m_Min = m_MinVal;
        if (dialog.CreateFromLibrary() && dialog.DoModal() == IDOK)
            ApplyLimits(dialog.m_Min, dialog.m_Max);
    });
}

// m_Linear is 0 for the logarithmic scale. The owner gets the new flag in wParam, and lParam says
// which flag it is: 0 here, 1 in TogglePercent.
void GAxis::ToggleLog() {
    m_Linear = m_Linear ? 0 : 1;
    if (m_Owner)
        m_Owner->SendMessage(CM_SETSCALE, static_cast<WPARAM>(m_Linear), 0);
    update();
}

void GAxis::TogglePercent() {
    m_Percent = m_Percent ? 0 : 1;
    if (m_Owner)
        m_Owner->SendMessage(CM_SETSCALE, static_cast<WPARAM>(m_Percent), 1);
    update();
}

// wParam tells the owner which limit it gets, 0 for the minimum and 1 for the maximum. The
// pointers refer to this method's parameters, so they are good only during the call. The axis does
// not store the limits here; SetLimits is what changes its own.
void GAxis::ApplyLimits(double min, double max) {
    if (m_Owner) {
        m_Owner->SendMessage(CM_SETLIMIT, 0, reinterpret_cast<LPARAM>(&min));
        m_Owner->SendMessage(CM_SETLIMIT, 1, reinterpret_cast<LPARAM>(&max));
    }
    update();
}

long GAxis::GetValue(unsigned id, long) {
    switch (id) {
    case 0:
        // Property 0 means "logarithmic", the reverse of the stored flag; SetValue compares it the
        // same way round.
        return m_Linear ? 0 : 1;
    case 1:
        return m_Percent;
    case 2:
        return m_Divisions;
    case 4:
        return static_cast<long>(m_BackColor);
    case 5:
        return static_cast<long>(m_FgColor);
    case 28:
    case 29:
        return 1;
    default:
        return 0;
    }
}

long GAxis::SetValue(unsigned id, long value) {
    switch (id) {
    case 0:
        // Toggles only when the wanted state differs, so setting the present value again sends the
        // owner nothing.
        if ((value != 0) != (m_Linear == 0))
            ToggleLog();
        return 1;
    case 1:
        if ((value != 0) != (m_Percent != 0))
            TogglePercent();
        return 1;
    case 2:
        if (value < 0 || value > kMaxDivisions)
            return 0;
        if (value != m_Divisions) {
            m_Divisions = static_cast<int>(value);
            // The whole view is repainted, not just the axis, because the division count matters
            // beyond this window.
            if (QWidget* view = parentWidget())
                view->update();
        }
        return 1;
    case 4:
    case 5: {
        COLORREF& c = id == 4 ? m_BackColor : m_FgColor;
        if (static_cast<COLORREF>(value) != c) {
            c = static_cast<COLORREF>(value);
            update();
        }
        return 0;
    }
    default:
        return 0;
    }
}

Menu GAxis::AxisMenu() {
    Menu menu = ChartPopupHolding(res::ID_AXIS_LOG);
    if (menu.GetMenuItemCount() == 0)
        return menu;
    if (m_Type == 1) {
        menu.EnableMenuItem(res::ID_AXIS_LOG, MF_GRAYED);
        menu.EnableMenuItem(res::ID_AXIS_PERCENT, MF_GRAYED);
    } else {
        menu.CheckMenuItem(res::ID_AXIS_LOG, m_Linear ? 0 : MF_CHECKED);
        menu.CheckMenuItem(res::ID_AXIS_PERCENT, m_Percent ? MF_CHECKED : 0);
    }
    return menu;
}

LRESULT GAxis::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CM_GETVALUE:
        return GetValue(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    case CM_SETVALUE:
        return SetValue(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    case WM_HSCROLL:
        // The scroll code is in the low 16 bits of wParam and the thumb position above them. A Y
        // axis takes the message without scrolling.
        if (m_Type == 1)
            ScrollAxis(static_cast<unsigned>(wParam & 0xFFFF), static_cast<unsigned>(wParam >> 16));
        return 0;
    case WM_CONTEXTMENU: {
        const Menu menu = AxisMenu();
        // popup() returns at once, so the menu has to live on the heap. It deletes itself on
        // closing, and as a child of the axis it cannot outlast the object its handler captured.
        auto* popup = new QMenu(this);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        FillQMenu(popup, menu, nullptr, [this](std::uint32_t id) { ExecuteCommand(id); });
        popup->popup(QPoint(PointParamX(lParam), PointParamY(lParam)));
        return 0;
    }
    default:
        return GObj::WindowProc(msg, wParam, lParam);
    }
}

void GAxis::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(m_HasWindow ? 1 : 0);
        if (!m_HasWindow)
            return;
        // The order and width of these fields must match ReadRecord, or stored axes can no longer
        // be read.
        ar.WriteDword(m_FgColor);
        ar.WriteDword(m_BackColor);
        ar.WriteLong(m_Linear);
        ar.WriteLong(m_Percent);
        ar.WriteLong(m_Divisions);
        ar.WriteLong(m_Thickness);
        return;
    }
    // The record is read completely before any field is set, so an exception from ReadRecord
    // leaves the axis as it was.
    ApplyRecord(ReadRecord(ar));
}

GAxis::Record GAxis::ReadRecord(platform::Archive& ar) {
    Record r;
    r.hasWindow = ar.ReadLong() != 0;
    if (!r.hasWindow)
        return r;
    r.fg = ar.ReadDword();
    r.back = ar.ReadDword();
    r.linear = ar.ReadLong();
    r.percent = ar.ReadLong();
    r.divisions = ar.ReadLong();
    r.thickness = ar.ReadLong();
    // Painting runs once per division, and the axis window is as thick as it says.
    if (r.divisions < 0 || r.divisions > kMaxDivisions)
        throw platform::ArchiveError("an axis of " + std::to_string(r.divisions) +
                                     " divisions is more than a pane can draw");
    platform::Archive::CheckScreenLength(r.thickness, "an axis's thickness");
    return r;
}

// A record without a window changes nothing. m_HasWindow is not taken from the record;
// SetHasWindow sets it.
void GAxis::ApplyRecord(const Record& r) {
    if (!r.hasWindow)
        return;
    m_FgColor = r.fg;
    m_BackColor = r.back;
    m_Linear = r.linear;
    m_Percent = r.percent;
    m_Divisions = r.divisions;
    m_Thickness = r.thickness;
}

void GAxis::SetBackColor(COLORREF c) {
    m_BackColor = c;
    update();
}

// The arguments are ignored: the place comes from the owner's client area, so this can be called
// whenever the pane has moved.
void GAxis::Size(unsigned, int, int) {
    if (!m_Owner || !parentWidget())
        return;
    // The owner's client area in the view's coordinates.
    const QRect client(m_Owner->mapTo(parentWidget(), m_Owner->ClientOrigin()),
                       m_Owner->ClientRect().size());
    // A Y axis stops m_BottomMargin above the pane's lower edge. QRect::bottom() is the last row
    // inside, hence the + 1 for the X axis: a client area of rows 0 to 299 and a thickness of 30
    // put its top at 270, covering 270 to 299.
    if (m_Type == 2)
        setGeometry(client.left(), client.top(), m_Thickness,
                    std::max(client.height() - m_BottomMargin, 0));
    else
        setGeometry(client.left(), client.bottom() + 1 - m_Thickness, client.width(), m_Thickness);
    update();
}

void GAxis::ComputeTickUnits() {
    const ScreenCaps caps = GetScreenCaps();
    m_TickUnits = TickUnits(caps.pixelsX, caps.millimetresX, m_HRez);
}

void GAxis::SetHRez(int hRez) {
    // The base class stores the clamped resolution first, because ComputeTickUnits reads it. The
    // cached labels are indexed by tick, so they mean nothing under a new step.
    GObj::SetHRez(hRez);
    ComputeTickUnits();
    m_Labels.assign(50, std::string());
    // The ticks moved: the old labels must not stay on the screen.
    update();
}

void GAxis::DropStaleLabels() {
    // The labels are kept for the step and for what the pane's main graph counts them from;
    // a new series, unit or first date leaves the resolution as it was.
    std::string key = std::to_string(m_TickUnits) + "|";
    if (m_Owner) {
        std::string owner;
        m_Owner->SendMessage(CM_GETTICKKEY, 0, reinterpret_cast<LPARAM>(&owner));
        key += owner;
    }
    // Assigning 50 empty strings makes DrawAxis ask the owner for each label again. The stored key
    // also enters PictureState, so a change here makes the cached picture out of date too.
    if (key != m_LabelKey) {
        m_Labels.assign(50, std::string());
        m_LabelKey = std::move(key);
    }
}

// m_XShift is 0 at the start of the series and falls as the view moves right, so a negative amount
// scrolls right.
int GAxis::ScrollAxis(unsigned code, unsigned position) {
    int amount = 0;
    switch (code) {
    case SB_LINELEFT:
        amount = m_XShift < 0 ? 5 : 0;
        break;
    case SB_LINERIGHT:
        amount = -5;
        break;
    case SB_PAGELEFT:
        // A page left stops at the start: from a shift of -30 it moves 30, not 50.
        amount = std::clamp(-m_XShift, 0, 50);
        break;
    case SB_PAGERIGHT:
        amount = -50;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb gives an absolute position, turned into a difference here: position 120 at a
        // shift of -50 gives -70, which ends at -120.
        amount = -static_cast<int>(position) - m_XShift;
        break;
    default:
        break;
    }
    m_XShift += amount;
    if (amount != 0)
        update();
    return amount;
}

// The maximum comes first. With an exponent of 3, limits of 250000 and 50000 are kept as 250 and
// 50, and ExponentText supplies the power drawn beside them.
int GAxis::SetLimits(double max, double min, int exponent) {
    if (m_Locked)
        return 0;
    m_Exponent = exponent;
    if (exponent != 0) {
        const double p = std::pow(10.0, exponent);
        max /= p;
        min /= p;
    }
    SetMaxVal(max, min);
    return 1;
}

// The owner counts for the current step, so m_TickUnits must have been computed before this is
// called.
int GAxis::TickCountFromOwner() {
    if (!m_Owner)
        return 0;
    return static_cast<int>(m_Owner->SendMessage(CM_GETTICKS, static_cast<WPARAM>(m_TickUnits)));
}

int GAxis::GetTick(int i) {
    if (m_Type == 2)
        return YTick(i, m_Divisions, 0, height() - 1);
    if (m_TickUnits == 0)
        ComputeTickUnits();
    return XTick(i, TickCountFromOwner(), m_TickUnits, m_HRez, m_LeftOffset, 0);
}

void GAxis::XTicksWithin(int from, int to, int& first, int& last) {
    first = 0;
    last = -1;
    if (m_Type == 2)
        return;
    if (m_TickUnits == 0)
        ComputeTickUnits();
    const int count = TickCountFromOwner();
    if (count <= 0 || m_TickUnits <= 0 || m_HRez <= 0)
        return;
    // Tick i lies at ((i + 1) * units - 1) * hRez + offset: solve for i at both ends.
    const long long step = static_cast<long long>(m_TickUnits) * m_HRez;
    const long long base = static_cast<long long>(m_LeftOffset) - m_HRez;
    const auto below = [&](long long x) { // the number of ticks before x
        // Rounds up to count the ticks strictly before x. With units 5, resolution 2 and offset
        // 40, step is 10, base is 38 and the ticks lie at 48, 58, 68; for x = 58 this gives 29 /
        // 10 - 1 = 1. An x at or before base is handled apart, since integer division rounds
        // negatives towards zero.
        const long long n = x - base <= 0 ? 0 : (x - base + step - 1) / step - 1;
        return std::clamp<long long>(n, 0, count);
    };
    first = static_cast<int>(below(from));
    // Counting the ticks before to + 1 includes one lying exactly on to. In the example above, 50
    // to 70 gives first 1 and last 2. The sum is taken in 64 bits so that the largest int does not
    // overflow.
    last = static_cast<int>(below(static_cast<long long>(to) + 1)) - 1;
}

int GAxis::OfferDate(const platform::OleDate& date) {
    return m_Dates.Offer(date);
}

std::vector<std::string> GAxis::YLabels() const {
    std::vector<std::string> out;
    if (m_MaxVal == 0)
        return out;
    // DrawAxis uses the same fallback of 4 and indexes these texts by division, so both must
    // agree. There is one label more than divisions, as both ends are labelled.
    const int n = m_Divisions <= 0 ? 4 : m_Divisions;
    const std::string format = LabelFormat((m_MaxVal - m_MinVal) / n);
    for (int k = 0; k <= n; ++k)
        out.push_back(FormatValue(format, YLabelValue(k, n, m_MaxVal, m_MinVal, m_Linear)));
    return out;
}

std::string GAxis::ExponentText() const {
    return m_Exponent != 0 ? ExponentLabel(m_Exponent) : std::string();
}

void GAxis::DrawAxis(DC& dc, const QRect& r, int xShift, bool printing) {
    // Straight into the picture where it can: Qt hands a fill of a tall axis to its thread pool.
    dc.FillSolidRects({{r, m_BackColor}});
    // The pen, colours and font belong to the caller's DC; the previous ones are kept and put back
    // at the end.
    const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, m_FgColor});
    const COLORREF oldText = dc.SetTextColor(m_FgColor);
    const COLORREF oldBk = dc.SetBkColor(m_BackColor);
    const QFont oldFont = dc.SelectFont(LabelFont());
    // right is one past the last column, while bottom is the last row itself.
    const int left = r.left(), right = r.right() + 1, top = r.top(), bottom = r.bottom();
    const int textHeight = dc.GetTextExtent("0").height();
    if (m_Type == 2) {
        dc.MoveTo(right - 1, top + 9);
        dc.LineTo(right - 1, bottom + 1);
        const int n = m_Divisions <= 0 ? 4 : m_Divisions;
        // The top nine rows stay free for the uppermost label. For rows 0 to 209 and 4 divisions
        // the spacing is 50, with ticks at 209, 159, 109, 59 and 9.
        const double spacing = static_cast<double>(bottom - (top + 9)) / n;
        const std::vector<std::string> labels = YLabels();
        for (int k = 0; k <= n; ++k) {
            const int y = static_cast<int>(bottom - k * spacing);
            if (k > 0) {
                dc.MoveTo(right - 5, y);
                dc.LineTo(right - 1, y);
            }
            if (static_cast<std::size_t>(k) < labels.size()) {
                // The box sits mostly above its tick: a text height of 12 starts it 11 rows
                // higher.
                QRect box(left, y - (textHeight * 3 / 4 + 2), right - 7 - left, textHeight);
                dc.DrawText(labels[static_cast<std::size_t>(k)], box,
                            DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        // The power of ten goes halfway between the two highest ticks, at row 34 for ticks at 9
        // and 59.
        if (m_Exponent != 0) {
            const int yTop = static_cast<int>(bottom - n * spacing);
            const int yNext = static_cast<int>(bottom - (n - 1) * spacing);
            const int mid = (yTop + yNext) / 2;
            QRect box(left + 4, mid - textHeight / 2, right - left - 4, textHeight);
            dc.DrawText(ExponentText(), box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        }
    } else {
        if (!printing) {
            // The clip is set while r still describes the strip in sight; the origin is shifted
            // after that, and both are undone in reverse order below.
            dc.SelectClipRect(r);
            dc.OffsetViewportOrg(xShift, 0);
        }
        if (m_TickUnits == 0)
            ComputeTickUnits();
        // The dates, the label key and the owner's count depend on the step, so it is settled
        // first. PictureState goes through the same preparation and has to be kept in line with
        // this.
        m_Dates.Align(m_TickUnits);
        if (m_MaxVal == 0)
            DropStaleLabels();
        const int count = TickCountFromOwner();
        dc.MoveTo(left, top);
        dc.LineTo(m_HRez * m_TickUnits * count + m_LeftOffset + left, top);
        // Only the ticks whose mark or label can reach the strip in sight: tick i > 0 lies at
        // (i * units - 1) * hRez + offset + left, so the range follows from the shift, and a
        // frame costs the same whatever the length of the series.
        int firstTick = 0, lastTick = count;
        const long long step = static_cast<long long>(m_TickUnits) * m_HRez;
        if (!printing && step > 0) {
            const long long margin = 200; // beyond a label's reach either side of its tick
            const long long base = static_cast<long long>(m_LeftOffset) + left - m_HRez;
            const long long lo = left - xShift - margin - base;
            const long long hi = right - xShift + margin - base;
            // With step 10, base 38, left 0, right 300 and a shift of -1000, lo is 762 and hi is
            // 1462, so ticks 76 to 147 are drawn. Clamping keeps the range within the series when
            // the shift points outside it.
            firstTick = static_cast<int>(std::clamp<long long>(lo / step, 0, count));
            lastTick = static_cast<int>(std::clamp<long long>(hi / step + 1, 0, count));
        }
        for (int i = firstTick; i <= lastTick; ++i) {
            // Index 0 is the mark at the start of the axis; the series' own ticks follow from 1,
            // hence i - 1 and a loop that includes count.
            const int g = i == 0 ? m_LeftOffset + left - 1
                                 : XTick(i - 1, count, m_TickUnits, m_HRez, m_LeftOffset, left);
            if (g < 0)
                continue;
            dc.MoveTo(g, top);
            dc.LineTo(g, top + 4);
            std::string label;
            // A maximum of 0 means that no value limits are set, and the axis is labelled with
            // texts from the owner; otherwise it shows numbers.
            if (m_MaxVal == 0) {
                if (static_cast<std::size_t>(i) >= m_Labels.size())
                    m_Labels.resize(static_cast<std::size_t>(i) + 50);
                std::string& cached = m_Labels[static_cast<std::size_t>(i)];
                if (cached.empty() && m_Owner) {
                    std::string text;
                    // The step goes above the low 16 bits and the tick index into them: step 5 and
                    // tick 12 give 327692.
                    const WPARAM w =
                        (static_cast<WPARAM>(m_TickUnits) << 16) + static_cast<WPARAM>(i);
                    if (m_Owner->SendMessage(CM_GETTICKSTR, w, reinterpret_cast<LPARAM>(&text)))
                        cached = text;
                    // An empty text stays uncached and raises the flag, which stops paintEvent
                    // from keeping this picture.
                    m_LabelsMissing = m_LabelsMissing || cached.empty();
                }
                label = cached;
                const int w = dc.GetTextExtent(label).width();
                // Three quarters of the text lie left of the tick; the numeric labels below are
                // centred instead.
                QRect box(g - w * 3 / 4, top + 10, w + 1, textHeight);
                dc.DrawText(label, box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            } else if (count > 0) {
                label = FormatValue("%.0f", (i + 1) * m_MaxVal / count);
                const int w = dc.GetTextExtent(label).width();
                QRect box(g - w / 2, top + 10, w + 1, textHeight);
                dc.DrawText(label, box, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
            }
        }
        if (!printing) {
            dc.OffsetViewportOrg(-xShift, 0);
            dc.RemoveClip();
        }
    }
    dc.SelectFont(oldFont);
    dc.SetBkColor(oldBk);
    dc.SetTextColor(oldText);
    dc.SelectPen(oldPen);
}

// Whatever DrawAxis comes to depend on must be added here, or a change to it will leave the old
// picture on the screen.
PictureKey GAxis::PictureState() {
    PictureKey key = WidgetKey(*this);
    key << m_Type << m_BackColor << m_FgColor << LabelFont().key();
    if (m_Type == 2) {
        // The limits and the scale flag of a Y axis enter through the label texts, so a change
        // that leaves the texts alike needs no new drawing.
        key << m_Divisions << ExponentText();
        for (const std::string& label : YLabels())
            key << label;
        return key;
    }
    // As the drawing prepares them: the step, the dates it counts from and the label cache.
    if (m_TickUnits == 0)
        ComputeTickUnits();
    m_Dates.Align(m_TickUnits);
    if (m_MaxVal == 0)
        DropStaleLabels();
    key << m_XShift << m_HRez << m_TickUnits << m_LeftOffset << m_MaxVal << TickCountFromOwner()
        << std::string_view(m_LabelKey);
    return key;
}

void GAxis::paintEvent(QPaintEvent*) {
    // The view repaints its axes with every pane; an axis draws only when what it shows moved.
    if (!PictureCache::Worth(*this)) {
        // A widget not worth caching gives up its picture and is drawn directly.
        m_Picture.Release();
        DC dc(this);
        dc.Painter().setLayoutDirection(layoutDirection());
        m_LabelsMissing = false;
        DrawAxis(dc, rect(), m_XShift, false);
        return;
    }
    if (!m_Picture.Fresh(*this, PictureState())) {
        {
            DC dc(&m_Picture.Image());
            // A painter on an image does not take the widget's layout direction by itself, so it
            // is passed on.
            dc.Painter().setLayoutDirection(layoutDirection());
            // DrawAxis only ever raises this flag, so it must be cleared before each drawing.
            m_LabelsMissing = false;
            DrawAxis(dc, rect(), m_XShift, false);
        }
        // A label the owner could not give yet is asked for again at the next paint.
        if (!m_LabelsMissing)
            m_Picture.Keep();
    }
    QPainter p(this);
    DrawPictureArea(p, QPoint(0, 0), m_Picture.Image(), m_Picture.Image().rect());
}

void GAxis::mouseMoveEvent(QMouseEvent* e) {
    if (auto* view = Window::FromWidget(parentWidget())) {
        // The view expects its own coordinates, and the point lives only until the call returns.
        // The event then goes to Window, past GObj::mouseMoveEvent, so no index into m_Data is
        // reported for an axis.
        QPoint p = mapTo(view, e->position().toPoint());
        view->SendMessage(CM_MOUSEMOVE2, 0, reinterpret_cast<LPARAM>(&p));
    }
    Window::mouseMoveEvent(e);
}

} // namespace vantrel
