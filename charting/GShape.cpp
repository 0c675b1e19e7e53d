/*
 * Draws and edits one object on a chart pane, such as a line, ellipse, box or Fib set, as a child
 * window shaped to its own outline. The geometry is a list of control points held as ratios of the
 * window, from which the path, the picture, the window region and the handle positions are
 * computed. Selecting the object creates handles; a drag moves their centres, applies per-point
 * rules, and turns the centres back into ratios and a new window rectangle. The pane hears of
 * changes through messages, and linked objects form a ring that passes on selection, properties,
 * drags and removal. A change of size or width clears m_RegionCurrent, and the region is rebuilt
 * before the next paint or hit test.
 */
#include "charting/GShape.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include "charting/ChartCursors.h"
#include "charting/ChartDialogs.h"
#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GPropertySheet.h"
#include "charting/Handle.h"
#include "charting/MenuTrack.h"
#include "charting/PaneLayout.h"
#include "charting/ResSwitch.h"
#include "charting/Text.h"
#include "charting/XWnd.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/ArchiveFields.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MouseTracking.h"

namespace vantrel {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL_NAMED(GShape, void, "Shape", 0)

namespace {

// Wider than a pen the drawing tools offer by far; past it a file is damaged.
constexpr int kMaxLineWidth = 255;
// Serialize refuses larger ratios so that a pixel position still fits an int: 32767 times a window
// 32767 wide is 1,073,676,289, below the int limit.
constexpr double kMaxRatio = 32767.0;

// One timer id serves the delayed refresh after a drop and after a deselect. OnTimer kills it on
// its first tick, so each SetTimer gives one refresh.
constexpr std::uint32_t kRefreshTimer = 1000;
// Stroke width used for the window region: 8 pixels leave about 4 on either side of a thin line,
// so the mouse need not hit the line exactly.
constexpr int kRegionPen = 8;
// A ring never holds more members than there are windows; the walks stop there regardless.
constexpr int kMaxRing = 1 << 16;

// A template row that SetupKind copies into a ShapeDesc. Edges hold the indices of the points this
// one is joined to, each segment listed at one end; rules hold packed codes that ApplyRules
// unpacks when this point is dragged.
struct PointSpec {
    double x, y;
    int handleLock;
    int visible;
    std::vector<std::int32_t> edges;
    std::vector<std::int32_t> rules;
};

// Appends count consecutive codes. As the lowest hex digit of a rule is its target point, Plus(v,
// 0x20034, 8) yields 0x20034 to 0x2003B: the same action for points 4 to 11, each measured against
// point 3.
std::vector<std::int32_t> Plus(std::vector<std::int32_t> v, std::int32_t base, int count) {
    for (int k = 0; k < count; ++k)
        v.push_back(base + k);
    return v;
}

// The control points of each kind: ratios, handle lock, visible, edges, rules.
std::vector<PointSpec> KindPoints(int kind, int d) {
    // A point's position in its list is its identity: edges, rules and Handle::Index() all refer
    // to it, so inserting or reordering a row means renumbering every code of that kind.
    switch (kind) {
    case GShape::Line:
        // With d = 1 the line runs from (0,0) to (1,1), top left to bottom right; with d = 0 it
        // runs from (0,1) to (1,0).
        return {{0, double(1 - d), 0, 1, {1}, {}}, {1, double(d), 0, 1, {}, {}}};
    case GShape::HorzLine:
        // The rules copy the dragged point's y to the other two, which keeps the line level
        // whichever handle moves.
        return {{0, 0, 1, 1, {1}, {0x201, 0x202}},
                {1, 0, 1, 1, {}, {0x200, 0x202}},
                {0.5, 0, 1, 1, {}, {0x200, 0x201}}};
    case GShape::VertLine:
        return {{0, 0, 2, 1, {1}, {0x101, 0x102}},
                {0, 1, 2, 1, {}, {0x100, 0x102}},
                {0, 0.5, 2, 1, {}, {0x100, 0x101}}};
    case GShape::Rect:
    case GShape::TextKind:
        // Dragging corner 0 gives its x to corner 3 (0x103) and its y to corner 1 (0x201), then
        // sets the centre, point 4, to the midpoint in x against corner 1 (0x4014) and in y
        // against corner 3 (0x8034). The centre's own rules move the corners in pairs and keep
        // their spacing.
        return {{0, 0, 0, 1, {1}, {0x103, 0x201, 0x4014, 0x8034}},
                {1, 0, 0, 1, {2}, {0x102, 0x200, 0x4004, 0x8024}},
                {1, 1, 0, 1, {3}, {0x101, 0x203, 0x4034, 0x8014}},
                {0, 1, 0, 1, {0}, {0x100, 0x202, 0x4024, 0x8004}},
                {0.5, 0.5, 0, 1, {}, {0x1010, 0x1032, 0x2030, 0x2021}}};
    case GShape::Ellipse:
        // Points 0 to 3 are top, right, bottom and left, an order BuildPath relies on. Dragging
        // the top mirrors the bottom about the right point's y (0x812), so the centre stays where
        // it is.
        return {{0.5, 0, 1, 1, {1}, {0x102, 0x812}},
                {1, 0.5, 2, 1, {2}, {0x203, 0x403}},
                {0.5, 1, 1, 1, {3}, {0x100, 0x810}},
                {0, 0.5, 2, 1, {0}, {0x201, 0x401}},
                {0.5, 0.5, 0, 1, {}, {0x100, 0x102, 0x2020, 0x201, 0x203, 0x1031}}};
    case GShape::SignalKind:
        // The same layout as the ellipse, but the four outer points are invisible and have no
        // rules or edges, which leaves the centre as the one point to drag.
        return {{0.5, 0, 0, 0, {}, {}},
                {1, 0.5, 0, 0, {}, {}},
                {0.5, 1, 0, 0, {}, {}},
                {0, 0.5, 0, 0, {}, {}},
                {0.5, 0.5, 0, 1, {}, {0x100, 0x102, 0x2020, 0x201, 0x203, 0x1031}}};
    case GShape::Fib:
        // Points 0 to 3 are the corners, and each later pair is the two ends of one level. Rules
        // with 0x20000 put a level at its yRatio between the dragged corner and the opposite one,
        // so these ratios must survive a drag; SetupKind locks them for that reason.
        return {{0, 0, 0, 1, {1}, Plus({0x103, 0x104, 0x106, 0x108, 0x10A, 0x201}, 0x20034, 8)},
                {1, 0, 0, 1, {}, Plus({0x102, 0x105, 0x107, 0x109, 0x10B, 0x200}, 0x20034, 8)},
                {1, 1, 0, 1, {3}, Plus({0x101, 0x105, 0x107, 0x109, 0x10B, 0x203}, 0x20014, 8)},
                {0,
                 1,
                 0,
                 1,
                 {},
                 Plus({0x100, 0x104, 0x106, 0x108, 0x10A, 0x202, 0x8014, 0x8015}, 0x20016, 6)},
                {0, 0.5, 0, 1, {5}, {0x100, 0x103, 0x106, 0x108, 0x10A, 0x205, 0x2030, 0x2021}},
                {1, 0.5, 0, 1, {}, {0x101, 0x102, 0x107, 0x109, 0x10B, 0x204, 0x2030, 0x2021}},
                {0, 0.382, 0, 0, {7}, {}},
                {1, 0.382, 0, 0, {}, {}},
                {0, 0.618, 0, 0, {9}, {}},
                {1, 0.618, 0, 0, {}, {}},
                {0, 0.764, 0, 0, {11}, {}},
                {1, 0.764, 0, 0, {}, {}}};
    default:
        return {};
    }
}

const char* KindName(int kind) {
    static constexpr std::pair<int, const char*> kNames[] = {
        {GShape::Line, "Line"},
        {GShape::HorzLine, "Horizontal Line"},
        {GShape::VertLine, "Vertical Line"},
        {GShape::Rect, "Rectangle"},
        {GShape::Ellipse, "Ellipse"},
        {GShape::SignalKind, "Signal"},
        {GShape::TextKind, "Text"},
        {GShape::Fib, "Fib"},
    };
    for (const auto& [k, name] : kNames)
        if (k == kind)
            return name;
    // A null return tells SetupKind to keep the name the object already has.
    return nullptr;
}

// Mode 2 makes BuildPath and Draw treat the first four points as the extremes of an ellipse; other
// values draw the edges as segments. Kinds not listed, such as Rect, keep the current mode.
int KindDrawingMode(int kind, int current) {
    switch (kind) {
    case GShape::Line:
    case GShape::HorzLine:
    case GShape::VertLine:
        return 1;
    case GShape::Ellipse:
    case GShape::SignalKind:
        return 2;
    default:
        return current;
    }
}

std::vector<std::int32_t> ReadList(platform::Archive& ar) {
    const std::int32_t n = ar.ReadLong();
    // The sign is tested first because the cast to an unsigned 64-bit count would turn -1 into an
    // enormous number.
    if (n < 0)
        throw platform::ArchiveError("a drawing object's list has a negative count");
    // Asks for 4 bytes per entry before the vector is sized, so the count is held against the data
    // that is there before memory is taken for it.
    ar.CheckAvailable(static_cast<std::uint64_t>(n), 4);
    std::vector<std::int32_t> out(static_cast<std::size_t>(n));
    for (auto& v : out)
        v = ar.ReadLong();
    return out;
}

void WriteList(platform::Archive& ar, const std::vector<std::int32_t>& v) {
    ar.WriteLong(static_cast<std::int32_t>(v.size()));
    for (std::int32_t x : v)
        ar.WriteLong(x);
}

// The exclusive edge, x plus width. QRect::right() gives one less: a rectangle at x 10 of width 5
// has Right 15 and right() 14. Mixing the two shifts sizes by a pixel.
int Right(const QRect& r) {
    return r.x() + r.width();
}
int Bottom(const QRect& r) {
    return r.y() + r.height();
}

} // namespace

GShape::GShape(QWidget* parent)
    : Window(parent), m_HotCursor(LoadLibraryCursor(res::IDC_CURSOR_GRAPH)) {
    // Moves must arrive with no button held, since MouseMove decides from them whether the object
    // is hot.
    setMouseTracking(true);
    // Transparent: the pane shows through everywhere the object draws nothing.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    SetWindowText("Shape");
    AddCommand(res::ID_SHAPE_SELECT, [this] { ToggleSelect(); });
    AddCommand(res::ID_SHAPE_REMOVE, [this] { Remove(); });
    // The new colour needs the region and picture redone here and the pane beneath repainted as
    // well, because the window is transparent.
    AddCommand(res::ID_SHAPE_COLOR, [this] {
        ColorDialog dialog(m_LineColor, this);
        if (dialog.DoModal() == IDOK) {
            m_LineColor = dialog.GetColor();
            BuildPicture();
            update();
            RedrawPaneUnder();
        }
    });
    AddCommand(res::ID_SHAPE_PROPERTIES, [this] {
        ResSwitch sw;
        sw.Switch();
        GPropertySheet sheet("Shape Properties", this);
        sheet.DoModal();
    });
    AddCommand(res::ID_SHAPE_ANGLE, [this] {
        Angle dialog(this);
        // The dialog takes whole degrees from 0 to 359: a stored 123.7 is offered as 123, and -5
        // as 0. The stored angle itself changes on OK and not before.
        dialog.m_Angle = static_cast<unsigned>(std::clamp(m_Angle, 0.0, 359.0));
        if (dialog.CreateFromLibrary() && dialog.DoModal() == IDOK) {
            m_Angle = dialog.m_Angle;
            SetSignal(m_SignalId, static_cast<int>(m_Angle), QPoint(m_SigOffX, m_SigOffY));
            // Hidden while the pane handles the adjustment, so that the object does not show at
            // its old place with the new angle.
            hide();
            if (Window* pane = Pane())
                pane->SendMessage(SM_ADJUSTSHAPE, 1, reinterpret_cast<LPARAM>(this));
            show();
        }
    });
}

// Handles go first, while m_Points still exists. Unlink then closes the ring around this object,
// so that no neighbour is left pointing at it.
GShape::~GShape() {
    DestroyHandles();
    Unlink();
}

// The result has no parent and no points yet: the caller owns it until CreateWindow parents it to
// a pane, and SetupKind must supply the points.
GShape* GShape::CreateForKind(int kind) {
    GShape* s = kind == TextKind ? new Text : new GShape;
    s->m_Kind = kind;
    return s;
}

Window* GShape::Pane() const {
    return Window::FromWidget(parentWidget());
}

// Qt measures geometry from the parent widget's corner, while anchors and handles use the pane's
// client area. This subtracts the client origin and MoveWindowTo adds it back, so the two must
// stay inverse.
QRect GShape::PaneRectOfWindow() const {
    const Window* pane = Pane();
    return geometry().translated(pane ? -pane->ClientOrigin() : QPoint());
}

void GShape::MoveWindowTo(const QRect& paneRect) {
    const Window* pane = Pane();
    const QRect g = paneRect.translated(pane ? pane->ClientOrigin() : QPoint());
    // An unchanged rectangle keeps the region. Any move or resize marks it stale, as the mask was
    // built for the previous size.
    if (g != geometry()) {
        setGeometry(g);
        m_RegionCurrent = false;
    }
}

// The object must be parented before MoveWindowTo runs, since the client origin comes from the
// parent. From then on Qt deletes the object along with the pane.
bool GShape::CreateWindow(Window* pane, const QRect& rect, int id) {
    if (!pane)
        return false;
    setParent(pane);
    SetDlgCtrlID(id);
    MoveWindowTo(rect);
    return true;
}

// Fills the points for a kind from its template. Existing handles refer to m_Points by index and
// are not touched here, so call this on an object that is not selected.
int GShape::SetupKind(const QRect& rect, int kind, const QPoint& start) {
    m_Kind = kind;
    // Tells which diagonal a Line follows: a drag begun at the top left or bottom right slopes
    // down to the right, any other start slopes up. The bottom right is accepted in both
    // conventions, exclusive and QRect's inclusive one.
    const bool corner = start == rect.topLeft() || start == QPoint(Right(rect), Bottom(rect)) ||
                        start == rect.bottomRight();
    m_Points.clear();
    for (PointSpec& p : KindPoints(kind, corner ? 1 : 0)) {
        ShapeDesc d;
        d.xRatio = p.x;
        d.yRatio = p.y;
        d.handleLock = p.handleLock;
        d.visible = p.visible;
        d.edges = std::move(p.edges);
        d.rules = std::move(p.rules);
        // Bit 1 freezes xRatio and bit 2 yRatio in TrackHandle. With 3, the Fib points keep ratios
        // such as 0.382 whatever rounding the handle pixels suffer.
        d.ratioLock = kind == Fib ? 3 : 0;
        m_Points.push_back(std::move(d));
    }
    if (const char* name = KindName(kind))
        m_Name = name;
    m_DrawMode = KindDrawingMode(kind, m_DrawMode);
    if (kind == Rect || kind == TextKind || kind == Fib) {
        m_Width = rect.width();
        m_Height = rect.height();
    }
    m_RegionCurrent = false;
    return 1;
}

// Any index but 0 or 1 returns 0 and changes nothing. The window does not move here; the caller
// has to see to its placing.
int GShape::SetAnchor(int n, const platform::OleDate& date, double value) {
    if (n < 0 || n > 1)
        return 0;
    m_Dates[n] = date;
    m_Values[n] = value;
    return 1;
}

// Maps ratios onto the rectangle inside the margins. With width 104 and margin 2, ratio 0.5 gives
// 2 + trunc(100 * 0.5) = 52. A horizontal line has no x margin and a vertical one no y margin, so
// they reach the window's ends. TrackHandle does the reverse and must use matching margins.
QPoint GShape::RatioToPoint(double rx, double ry, const QRect& rect) const {
    const int mx = m_Kind == HorzLine ? 0 : m_MarginX;
    const int my = m_Kind == VertLine ? 0 : m_MarginY;
    const double w = rect.width() - 2 * mx, h = rect.height() - 2 * my;
    return QPoint(mx + static_cast<int>(std::trunc(w * rx)),
                  my + static_cast<int>(std::trunc(h * ry)));
}

// The offset of ratio (0,0) from the window's corner, under the same margin exceptions as
// RatioToPoint. Place subtracts it so that a fixed-size object's anchor lands on the requested
// point.
QPoint GShape::GetAnchorOffset() const {
    return QPoint(m_Kind == HorzLine ? 0 : m_MarginX, m_Kind == VertLine ? 0 : m_MarginY);
}

QPainterPath GShape::BuildPath(const QRect& rect) const {
    QPainterPath path;
    const QRect local(0, 0, rect.width(), rect.height());
    const QPoint at = rect.topLeft();
    const int n = static_cast<int>(m_Points.size());
    if (m_DrawMode == 2) {
        // An ellipse needs all four extreme points; with fewer the path stays empty, and
        // BuildPicture then hides the object.
        if (n < 4)
            return path;
        // The left point's x and the top point's y make one corner, the right point's x and the
        // bottom point's y the other. Normalizing copes with a shape dragged past its opposite
        // side.
        const QPoint a = RatioToPoint(m_Points[3].xRatio, m_Points[0].yRatio, local);
        const QPoint b = RatioToPoint(m_Points[1].xRatio, m_Points[2].yRatio, local);
        path.addEllipse(QRectF(QRect(a, b).normalized().translated(at)));
        return path;
    }
    for (int i = 0; i < n; ++i)
        for (std::int32_t j : m_Points[i].edges) {
            if (j < 0 || j >= n)
                continue;
            // Each edge adds its own move and line, so the elements come in pairs. Draw,
            // OutlineRegion and FillArea all step through the path by two and depend on this.
            path.moveTo(RatioToPoint(m_Points[i].xRatio, m_Points[i].yRatio, local) + at);
            path.lineTo(RatioToPoint(m_Points[j].xRatio, m_Points[j].yRatio, local) + at);
        }
    return path;
}

namespace {
// The segments of a polyline path joined end to end: the area a fill covers.
QPainterPath FillArea(const QPainterPath& path) {
    QPainterPath area;
    // A start no real point can equal, so the first segment opens a subpath. Later segments open
    // one only where they do not continue the last: a rectangle's four edges join into one
    // outline.
    QPointF last(-1e9, -1e9);
    for (int i = 0; i + 1 < path.elementCount(); i += 2) {
        const QPointF a = path.elementAt(i), b = path.elementAt(i + 1);
        if (a != last)
            area.moveTo(a);
        area.lineTo(b);
        last = b;
    }
    area.closeSubpath();
    return area;
}
} // namespace

// Converts a logical shift to device units with the current scale before moving the origin: at a
// scale of 2, dx 10 moves it 20. Draw keeps the returned value to put the origin back at the end.
QPoint OffsetLogicalOrg(DC& dc, int dx, int dy) {
    const QTransform& t = dc.Painter().transform();
    return dc.OffsetViewportOrg(static_cast<int>(std::lround(dx * t.m11())),
                                static_cast<int>(std::lround(dy * t.m22())));
}

// Draws in coordinates local to rect: optional clear, then fill, then outline, so that the line
// lies over the fill. The origin, background mode and background colour are restored before
// returning.
void GShape::Draw(DC& dc, const QRect& rect, COLORREF colour, bool clear, bool) {
    const QPoint oldOrg = OffsetLogicalOrg(dc, rect.left(), rect.top());
    const QRect local(0, 0, rect.width(), rect.height());
    if (clear)
        dc.FillSolidRect(local, 0);
    // Despite its name, oldMode holds the background colour, which oldBk carries to the end of the
    // method; the mode proper is in oldBkMode.
    const int oldMode = dc.GetBkColor(), oldBkMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldBk = static_cast<COLORREF>(oldMode);
    const QPainterPath path = BuildPath(local);
    // Either of the two low bits of m_FillStyle means filled. OutlineRegion makes the same test,
    // and the two must agree or the mask would cut the fill away.
    if ((m_FillStyle & 3) != 0 && !path.isEmpty()) {
        dc.SetBkMode((m_FillStyle & 0x1000) ? OPAQUE : TRANSPARENT);
        dc.SetBkColor(m_FillBkColor);
        int result = 1;
        const Brush brush = MakeBrush(static_cast<unsigned>(m_FillStyle), m_FillColor, &result);
        if (m_DrawMode == 2) {
            // The null pen keeps the fill pass from drawing an outline of its own; the object's
            // pen follows below.
            const Pen oldPen = dc.SelectPen(Pen{PS_NULL, 0, 0});
            const Brush oldBrush = dc.SelectBrush(brush);
            // The extra pixel on the right and bottom also appears in the outline pass and in
            // OutlineRegion. Change all three together, or the region and the drawing no longer
            // match.
            dc.Ellipse(path.boundingRect().toRect().adjusted(0, 0, 1, 1));
            dc.SelectBrush(oldBrush);
            dc.SelectPen(oldPen);
        } else {
            // A polygon is filled by clipping to its area and painting the whole rectangle, so the
            // clip has to be removed before the outline is drawn.
            dc.SelectClipPath(FillArea(path));
            dc.FillRect(local, brush);
            dc.RemoveClip();
        }
    }
    const Pen pen =
        MakePen(dc, static_cast<unsigned>(m_PenStyle), m_LineWidth, colour, m_PenBkColor, 0);
    const Pen oldPen = dc.SelectPen(pen);
    if (m_DrawMode == 2 && !path.isEmpty()) {
        const Brush oldBrush = dc.SelectBrush(Brush::Null());
        dc.Ellipse(path.boundingRect().toRect().adjusted(0, 0, 1, 1));
        dc.SelectBrush(oldBrush);
    } else {
        for (int i = 0; i + 1 < path.elementCount(); i += 2) {
            const QPointF a = path.elementAt(i), b = path.elementAt(i + 1);
            dc.MoveTo(int(a.x()), int(a.y()));
            dc.LineTo(int(b.x()), int(b.y()));
            // The last point too, so that a zero-length or final pixel shows.
            dc.LineTo(int(b.x()) + 1, int(b.y()));
        }
    }
    dc.SelectPen(oldPen);
    dc.SetBkMode(oldBkMode);
    dc.SetBkColor(oldBk);
    dc.SetViewportOrg(oldOrg.x(), oldOrg.y());
}

// Builds the area in which the window shows and takes the mouse: the outline stroked with
// kRegionPen, plus the face where the object is filled or of fixed size. An empty path gives an
// empty region.
QRegion GShape::OutlineRegion() {
    const QPainterPath path = BuildPath(QRect(QPoint(0, 0), size()));
    QRegion region;
    if (path.isEmpty())
        return region;
    QPainterPathStroker stroker;
    stroker.setWidth(kRegionPen);
    stroker.setCapStyle(Qt::RoundCap);
    // A filled object shows its fill, so its face belongs to the region as well as its outline.
    const bool filled = (m_FillStyle & 3) != 0;
    if (m_DrawMode == 2) {
        region = QRegion(stroker.createStroke(path).toFillPolygon().toPolygon(), Qt::WindingFill);
        // A fixed-size object's face lies inside its outline: it must show and take the mouse.
        if (m_FixedSize || filled)
            region += QRegion(path.boundingRect().toRect().adjusted(0, 0, 1, 1), QRegion::Ellipse);
        return region;
    }
    // A text box shows its text inside the outline: the whole box is its region.
    if (m_FixedSize)
        return QRegion(rect());
    // Each segment is stroked by itself and the results united, so separate lines, such as the Fib
    // levels, do not enclose the space between them.
    for (int i = 0; i + 1 < path.elementCount(); i += 2) {
        QPainterPath seg;
        seg.moveTo(path.elementAt(i));
        seg.lineTo(path.elementAt(i + 1));
        region += QRegion(stroker.createStroke(seg).toFillPolygon().toPolygon(), Qt::WindingFill);
    }
    if (filled)
        region += QRegion(FillArea(path).toFillPolygon().toPolygon(), Qt::WindingFill);
    return region;
}

void GShape::BuildPicture() {
    const QRegion region = OutlineRegion();
    // Sets the flag along with the mask: callers test m_RegionCurrent to avoid redoing this work
    // on every paint and mouse move.
    SetWindowRgn(&region, false);
    m_RegionCurrent = true;
    // Qt treats an empty mask as no mask at all, which would leave the full rectangle exposed, so
    // an object with nothing to draw is hidden instead.
    if (region.isEmpty())
        hide();
}

// Shows the object only if its mask has some part within the window, so an object that
// BuildPicture has just hidden stays hidden.
void GShape::ShowObject() {
    if (!m_RegionCurrent)
        BuildPicture();
    if (!mask().isEmpty() && mask().boundingRect().intersects(rect()))
        show();
}

// Turns an anchor rectangle in pane coordinates into the window rectangle, which is larger by the
// margins so that the pen's width is not cut off. Selected objects get their handles moved along.
void GShape::Place(const QRect& rect) {
    QRect r;
    if (m_FixedSize) {
        r = QRect(rect.topLeft() - GetAnchorOffset(), geometry().size());
    } else if (m_Kind == VertLine) {
        const Window* pane = Pane();
        const int h = pane ? pane->ClientRect().height() : rect.height();
        // A vertical line spans the pane from top to bottom and takes just its x from the
        // rectangle. Two margins of width put the line itself on rect.left().
        r = QRect(rect.left() - m_MarginX, 0, 2 * m_MarginX, std::max(h, 3));
    } else if (m_Kind == HorzLine) {
        // The extent starts as the rectangle's own sides and its address goes to the pane as value
        // 22, so the original sides stand if the pane leaves them alone.
        PaneRect extent{rect.left(), rect.top(), Right(rect), Bottom(rect)};
        if (Window* pane = Pane())
            pane->SendMessage(CM_GETVALUE, 22, reinterpret_cast<LPARAM>(&extent));
        r = QRect(extent.left, rect.top() - m_MarginY,
                  std::max(extent.right - extent.left + 2 * m_MarginX, 3), 2 * m_MarginY);
    } else {
        const QRect n = QRect(rect.topLeft(), QSize(rect.width(), rect.height()));
        r = n.adjusted(-m_MarginX, -m_MarginY, m_MarginX, m_MarginY);
        // At least 3 pixels each way, so that a flat or zero-size rectangle still gives a window.
        r.setWidth(std::max(r.width(), 3));
        r.setHeight(std::max(r.height(), 3));
    }
    MoveWindowTo(r);
    if (m_Selected)
        PlaceHandles();
}

int GShape::Describe(std::string& out, const std::string& dateFormat) {
    switch (m_Kind) {
    case HorzLine: {
        char buf[64];
        std::snprintf(buf, sizeof buf, " at %0.4f", m_Values[0]);
        out = m_Name + buf;
        break;
    }
    case VertLine:
        out = m_Name + " at " + m_Dates[0].Format(dateFormat);
        break;
    case Triangle:
        break;
    case Line:
    case Rect:
    case Ellipse:
    case TextKind:
        out = m_Name;
        break;
    default:
        return 0;
    }
    if (!out.empty())
        out += "\r\n";
    return 1;
}

// ---- selection, handles and rings ----

void GShape::PlaceHandles() {
    const QRect client(QPoint(0, 0), size());
    const QPoint at = PaneRectOfWindow().topLeft();
    for (vantrel::Handle* h : m_Handles) {
        const ShapeDesc& p = m_Points[static_cast<std::size_t>(h->Index())];
        const QPoint c = RatioToPoint(p.xRatio, p.yRatio, client) + at;
        // Both calls are needed: one moves the handle's window, the other its recorded centre,
        // from which ApplyRules and TrackHandle calculate.
        h->MoveCentreTo(c);
        h->SetCentre(c);
    }
}

void GShape::DestroyHandles() {
    for (ShapeDesc& p : m_Points)
        p.handle = nullptr;
    std::vector<vantrel::Handle*> handles;
    // The list is emptied before the first delete, so a ForgetHandle call arriving during the loop
    // cannot alter the list being walked.
    handles.swap(m_Handles);
    for (vantrel::Handle* h : handles)
        delete h;
}

// Drops every reference to a handle without deleting it, for a handle whose life ends elsewhere.
void GShape::ForgetHandle(vantrel::Handle* h) {
    std::erase(m_Handles, h);
    for (ShapeDesc& p : m_Points)
        if (p.handle == h)
            p.handle = nullptr;
}

void GShape::ToggleSelect() {
    Window* pane = Pane();
    if (!m_Selected) {
        // Set before any message goes out. Linked objects answer by sending SM_SELECT round the
        // ring again, and the comparison in WindowProc ends that exchange only because the state
        // has already changed.
        m_Selected = 1;
        const QRect client(QPoint(0, 0), size());
        const QPoint at = PaneRectOfWindow().topLeft();
        // Every point gets a handle, even an invisible one, since the rules and the bounding box
        // in TrackHandle work on handle centres.
        for (std::size_t i = 0; i < m_Points.size(); ++i) {
            ShapeDesc& p = m_Points[i];
            const QPoint c = RatioToPoint(p.xRatio, p.yRatio, client) + at;
            auto* h = new vantrel::Handle(this, static_cast<int>(i), p.handleLock, c);
            m_Handles.push_back(h);
            p.handle = h;
            if (pane)
                pane->SendMessage(SM_NEWHANDLE, p.visible, reinterpret_cast<LPARAM>(h));
            if (!h->parentWidget() && pane) {
                // A pane that does not make handle windows: the object makes them itself.
                h->CreateWindow(pane, h->CreationRect(), 0);
                h->setVisible(p.visible != 0);
                h->raise();
            }
        }
        // A left side of -1 means that no drag outline is on screen, so the first TrackHandle call
        // will not try to erase one.
        m_DragOutline.setLeft(-1);
    } else {
        m_Selected = 0;
        DestroyHandles();
        if (pane)
            pane->SendMessage(SM_ADJUSTSHAPE, 0, reinterpret_cast<LPARAM>(this));
        SetTimer(kRefreshTimer, 100);
    }
    update();
    if (pane)
        pane->SendMessage(SM_SELECT, m_Selected, reinterpret_cast<LPARAM>(this));
    SendToLinked(SM_SELECT, m_Selected, 0);
}

// Inserts other directly after this object. Starting alone, linking B gives A to B to A; linking C
// to A then gives A to C to B to A. The link other held before is overwritten, so it should not
// belong to another ring.
void GShape::LinkAfter(GShape* other) {
    if (!other || other == this)
        return;
    other->m_Link = m_Link ? m_Link : this;
    m_Link = other;
}

void GShape::Unlink() {
    if (!m_Link)
        return;
    // Links run one way, so the walk goes round to find the predecessor. Taking A out of A, C, B
    // reaches B, whose link becomes C. In a ring of two the one left gets null rather than a link
    // to itself.
    GShape* p = m_Link;
    for (int i = 0; p->m_Link != this && p->m_Link && i < kMaxRing; ++i)
        p = p->m_Link;
    if (p->m_Link == this)
        p->m_Link = (m_Link == p) ? nullptr : m_Link;
    m_Link = nullptr;
}

// Sends to each other member in ring order and returns how many were reached; an object without
// links returns 0. The receivers can send on themselves, so a message passed here needs a way to
// stop, like the 0x100 mark in SetProperty.
int GShape::SendToLinked(std::uint32_t msg, WPARAM w, LPARAM l) {
    int n = 0;
    for (GShape* g = m_Link; g && g != this && n < kMaxRing; g = g->m_Link) {
        g->SendMessage(msg, w, l);
        ++n;
    }
    return n;
}

int GShape::MoveLinked(int x, int flags) {
    int n = 0;
    for (GShape* g = m_Link; g && g != this && n < kMaxRing; g = g->m_Link) {
        ++n;
        // Handles exist only while an object is selected, so a member without them is counted but
        // not moved.
        if (g->m_Handles.empty())
            continue;
        vantrel::Handle* h = g->m_Handles.front();
        // Members follow in x alone and keep their own y, which lets objects at different heights
        // move together along the time axis.
        h->SetCentre(QPoint(x, h->Centre().y()));
        // Adding 2 tells the receiver that its centres are already set: it skips the sync from the
        // windows and does not call MoveLinked, which would otherwise go round the ring without
        // end.
        g->SendMessage(SM_TRACKHANDLE, static_cast<WPARAM>(flags + 2), reinterpret_cast<LPARAM>(h));
        if (flags & 1)
            g->PlaceHandles();
    }
    return n;
}

void GShape::Remove() {
    // Marked first so that the chain of calls ends: A removes B, B removes C, and C finds A
    // already marked and stops.
    m_Removing = 1;
    hide();
    if (Window* pane = Pane())
        pane->SendMessage(SM_REMOVE, 0, reinterpret_cast<LPARAM>(this));
    if (m_Link && m_Link != this && !m_Link->m_Removing)
        m_Link->Remove();
    // Deleted once the command that removes it has returned.
    deleteLater();
}

int GShape::SetLineWidth(int width) {
    m_LineWidth = width;
    // The margin follows the pen, width 3 giving 4 pixels, and it also sizes the window. The pane
    // is therefore asked to place the object again, and the region must be rebuilt.
    m_MarginX = m_MarginY = width + 1;
    hide();
    if (Window* pane = Pane())
        pane->SendMessage(SM_ADJUSTSHAPE, 1, reinterpret_cast<LPARAM>(this));
    m_RegionCurrent = false;
    show();
    return 1;
}

// ---- handle drags ----

void GShape::ApplyRules(int moved) {
    // A point moves its neighbours only while the handles exist; without one for the moved point
    // nothing happens, and a rule whose target or reference has none is skipped.
    const int n = static_cast<int>(m_Points.size());
    if (moved < 0 || moved >= n || !m_Points[moved].handle)
        return;
    const QPoint m = m_Points[moved].handle->Centre();
    for (std::int32_t code : m_Points[moved].rules) {
        // The lowest hex digit is the target point, the next the reference point, and the higher
        // bits the action. 0x4014 reads: set x of point 4 to the midpoint between the moved point
        // and point 1.
        const int t = code & 0xF, r = (code >> 4) & 0xF;
        if (t >= n || r >= n || !m_Points[t].handle || !m_Points[r].handle)
            continue;
        vantrel::Handle* th = m_Points[t].handle;
        vantrel::Handle* rh = m_Points[r].handle;
        // Centres are read afresh for each rule, so a later rule sees what earlier ones did. The
        // order of a point's rule list therefore counts.
        QPoint T = th->Centre(), R = rh->Centre();
        if (code & 0x100)
            T.setX(m.x());
        if (code & 0x200)
            T.setY(m.y());
        if (code & 0x400)
            T.setX(2 * R.x() - m.x());
        if (code & 0x800)
            T.setY(2 * R.y() - m.y());
        if (code & 0x1000) {
            // Centres the pair on the moved point and keeps its signed half distance. With T at
            // 10, R at 50 and the drag at 100, h is -20, so T goes to 80 and R to 120.
            const int h = (T.x() - R.x()) / 2;
            T.setX(m.x() + h);
            R.setX(m.x() - h);
            rh->SetCentre(R);
            rh->MoveCentreTo(R);
        }
        if (code & 0x2000) {
            const int h = (T.y() - R.y()) / 2;
            T.setY(m.y() + h);
            R.setY(m.y() - h);
            rh->SetCentre(R);
            rh->MoveCentreTo(R);
        }
        if (code & 0x4000)
            T.setX((R.x() + m.x()) / 2);
        if (code & 0x8000)
            T.setY((R.y() + m.y()) / 2);
        // Measured from the higher of the two ends, so the levels keep their order when the shape
        // is turned over. With ends at 100 and 200 and a yRatio of 0.382 the target goes to 138.
        if (code & 0x20000)
            T.setY(std::min(m.y(), R.y()) +
                   static_cast<int>(std::trunc(std::abs(m.y() - R.y()) * m_Points[t].yRatio)));
        th->SetCentre(T);
        th->MoveCentreTo(T);
    }
}

// Handles one step of a drag. Flag 1 marks the final step, which moves the window; without it only
// an outline is shown. Flag 2 marks a call where the centres were set in code, as MoveLinked does,
// and it stops the step from travelling further round the ring.
int GShape::TrackHandle(int flags, vantrel::Handle* handle) {
    if (!handle || m_Handles.empty())
        return 0;
    m_Busy = 1;
    const QRect before = PaneRectOfWindow();
    m_RegionCurrent = false;
    auto* pane = qobject_cast<XWnd*>(Pane());
    // True on the first step of a drag: the object and its other visible handles disappear, and
    // the pane repaints the spot at once, before an outline is inverted over it.
    if (isVisible()) {
        hide();
        if (Pane())
            Pane()->repaint(geometry());
        for (vantrel::Handle* h : m_Handles)
            if (m_Points[static_cast<std::size_t>(h->Index())].visible && h != handle)
                h->hide();
    }
    (void)before;
    if (m_DragOutline.left() != -1 && pane) {
        // Inverting the same frame a second time erases it, so the old rectangle must be
        // remembered exactly and cleared before the next is drawn.
        pane->Overlay().InvertFrame(m_DragOutline);
        m_DragOutline = QRect(-1, 0, 0, 0);
    }
    if (!(flags & 2))
        for (vantrel::Handle* h : m_Handles)
            h->SyncFromWindow();
    if (!(flags & 2) || handle->Index() >= 0)
        ApplyRules(handle->Index());
    // The new rectangle is the bounding box of all centres, hidden ones included, widened by the
    // margins.
    int l = m_Handles[0]->Centre().x(), r = l, t = m_Handles[0]->Centre().y(), b = t;
    for (vantrel::Handle* h : m_Handles) {
        l = std::min(l, h->Centre().x());
        r = std::max(r, h->Centre().x());
        t = std::min(t, h->Centre().y());
        b = std::max(b, h->Centre().y());
    }
    l -= m_MarginX;
    t -= m_MarginY;
    r += m_MarginX;
    b += m_MarginY;
    for (vantrel::Handle* h : m_Handles) {
        ShapeDesc& p = m_Points[static_cast<std::size_t>(h->Index())];
        // Converts centres back to ratios inside the margins. Centres from 100 to 200 with margin
        // 2 give l = 98, r = 202 and dx = 100, so a centre at 150 becomes 0.5. A span of zero
        // gives ratio 0 rather than a division by zero.
        const int dx = r - 2 * m_MarginX - l, dy = b - 2 * m_MarginY - t;
        if (!(p.ratioLock & 1))
            p.xRatio = dx > 0 ? double(h->Centre().x() - m_MarginX - l) / dx : 0.0;
        if (!(p.ratioLock & 2))
            p.yRatio = dy > 0 ? double(h->Centre().y() - m_MarginY - t) / dy : 0.0;
    }
    const QRect next(l, t, r - l, b - t);
    if (flags & 1) {
        m_DragOutline = QRect(-1, 0, 0, 0);
        // The ratios above are already new, so the window must take its new size before
        // BuildPicture, which draws the path from both.
        MoveWindowTo(next);
        m_Width = next.width();
        m_Height = next.height();
        // The 0 goes with changes made through the handles, here and on deselect; the code sends 1
        // after a change of width, anchor or angle.
        if (Window* p = Pane())
            p->SendMessage(SM_ADJUSTSHAPE, 0, reinterpret_cast<LPARAM>(this));
        BuildPicture();
        ShowObject();
        for (vantrel::Handle* h : m_Handles)
            if (m_Points[static_cast<std::size_t>(h->Index())].visible) {
                h->show();
                h->raise();
            }
        SetTimer(kRefreshTimer, 100);
    } else if (pane) {
        pane->Overlay().InvertFrame(next);
        m_DragOutline = next;
        pane->update();
    }
    if (!(flags & 2) && m_Link)
        MoveLinked(handle->Centre().x(), flags);
    m_Busy = 0;
    return 0;
}

// ---- painting and mouse ----

void GShape::paintEvent(QPaintEvent*) {
    // The mask must fit the present size before painting, as a resize only marks it stale.
    if (!m_RegionCurrent)
        BuildPicture();
    QImage picture(size(), QImage::Format_ARGB32_Premultiplied);
    // A transparent start keeps the pane visible wherever Draw puts nothing.
    picture.fill(Qt::transparent);
    {
        DC dc(&picture);
        Draw(dc, QRect(QPoint(0, 0), size()), m_LineColor, false, false);
    }
    QPainter p(this);
    if (m_Selected) {
        QRegion clip(rect());
        const QPoint at = geometry().topLeft();
        // Handles are sibling windows in the pane, so their geometry is shifted into this window's
        // coordinates and cut out, which keeps the picture from covering them.
        for (vantrel::Handle* h : m_Handles)
            if (h->isVisible())
                clip -= QRegion(h->geometry().translated(-at));
        p.setClipRegion(clip);
    }
    p.drawImage(0, 0, picture);
}

void GShape::RedrawPaneUnder() {
    if (QWidget* pane = parentWidget())
        pane->update(geometry());
}

void GShape::SetCursorFromTool() {
    Window* pane = Pane();
    QCursor tool(Qt::ArrowCursor);
    if (pane)
        if (LRESULT c = pane->SendMessage(CM_TOOLPARAMS, 1, 0))
            tool = *reinterpret_cast<const QCursor*>(c);
    setCursor(tool);
}

// Tracks whether the pointer is on the object's region and keeps m_Hot, on which clicks and the
// context menu depend. A move that misses is relayed to the pane so that objects underneath get
// their chance.
void GShape::MouseMove(QPoint client, int keys) {
    if (!m_Forwarded && !m_Tracking) {
        m_Tracking = 1;
        // Asked for once per visit; WM_MOUSELEAVE_CLIENT clears m_Tracking, so the next entry asks
        // again. Moves forwarded by the pane are left out, as the pointer is then over another
        // window.
        TrackMouseLeave(this);
        m_CursorUpdate = 1;
    }
    if (!m_RegionCurrent)
        BuildPicture();
    const bool inside = mask().isEmpty() ? rect().contains(client) : mask().contains(client);
    Window* pane = Pane();
    if (!m_Hot) {
        if (inside && isVisible()) {
            m_Hot = 1;
            setCursor(m_HotCursor);
            m_CursorUpdate = 1;
            if (pane)
                pane->SendMessage(SM_ONSHAPE, 0, reinterpret_cast<LPARAM>(this));
        } else if (m_Forwarded) {
            // A forwarded move that misses ends here. Relaying it again would send it back to the
            // pane it came from.
            return;
        } else if (pane) {
            QPoint screen = mapToGlobal(client);
            // The relay and the point it refers to live on the stack, so they are valid only while
            // SendMessage runs.
            ShapeRelay relay{keys, &screen, this};
            pane->SendMessage(SM_MOUSEMOVESHAPE, 0, reinterpret_cast<LPARAM>(&relay));
        }
    } else if (!inside) {
        m_Hot = 0;
        SetCursorFromTool();
    }
    if (!m_Forwarded && pane) {
        QPoint p = client + PaneRectOfWindow().topLeft(); // in the pane's client
        pane->SendMessage(CM_MOUSEMOVE3, 2, reinterpret_cast<LPARAM>(&p));
    }
}

// Relies on m_Hot from an earlier MouseMove and does not test the position itself, so a forwarded
// click needs a move before it.
void GShape::ButtonDown(QPoint client, int keys) {
    if (m_Hot) {
        ToggleSelect();
    } else if (!m_Forwarded) {
        if (Window* pane = Pane()) {
            QPoint screen = mapToGlobal(client);
            ShapeRelay relay{keys, &screen, this};
            pane->SendMessage(SM_CLICKSHAPE, 0, reinterpret_cast<LPARAM>(&relay));
        }
    }
}

void GShape::mouseMoveEvent(QMouseEvent* e) {
    MouseMove(e->position().toPoint(), int(e->modifiers()));
    e->accept();
}

void GShape::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        ButtonDown(e->position().toPoint(), int(e->modifiers()));
    e->accept();
}

void GShape::mouseReleaseEvent(QMouseEvent* e) {
    // Accepted, as in the other mouse handlers, because Qt passes an ignored mouse event on to the
    // parent widget.
    e->accept();
}

void GShape::contextMenuEvent(QContextMenuEvent* e) {
    ContextMenuAt(e->globalPos());
    e->accept();
}

// Follows the same pattern as ButtonDown: if not hot, the request goes to the pane unless it came
// from there; if hot, the object's own menu opens.
void GShape::ContextMenuAt(QPoint screen) {
    Window* pane = Pane();
    if (!m_Hot) {
        if (!m_Forwarded && pane) {
            ShapeRelay relay{0, &screen, this};
            pane->SendMessage(CM_CONTEXT, 0, reinterpret_cast<LPARAM>(&relay));
        }
        return;
    }
    if (pane)
        pane->SendMessage(CM_CONTEXT, 1, 0);
    std::optional<Menu> menu = LoadChartMenu();
    if (!menu)
        return;
    PrepareMenu();
    // The objects' own pop-up of the chart menu: the one that offers Select.
    Menu* popup = nullptr;
    for (const Menu::Item& item : menu->Items())
        if (item.submenu && item.submenu->FindPosition(res::ID_SHAPE_SELECT) >= 0)
            popup = item.submenu.get();
    if (!popup)
        return;
    if (m_Selected)
        popup->ModifyMenuText(res::ID_SHAPE_SELECT, 0, "Deselect");
    // The command runs after the menu has closed; Remove deletes the object only later.
    if (const std::uint32_t id = TrackMenu(*popup, screen, this))
        SendMessage(WM_COMMAND, id);
}

void GShape::OnTimer(std::uint32_t id) {
    KillTimer(id);
    Refresh();
    update();
}

// ---- messages ----

LRESULT GShape::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Objects with a text item get the first look at each message. What TextItemMessage handles
    // ends here and does not reach SetProperty or its relay to the ring.
    if (std::string* text = ItemText(); text && TextItemMessage(msg, wParam, lParam, *text, result))
        return result;
    switch (msg) {
    case WM_MOUSELEAVE_CLIENT:
        m_Tracking = 0;
        if (Window* pane = Pane())
            pane->SendMessage(CM_MOUSEMOVE3, 3, reinterpret_cast<LPARAM>(this));
        return 0;
    case CM_CONTEXT:
    case SM_MOUSEMOVESHAPE:
    case SM_CLICKSHAPE: {
        const auto* relay = reinterpret_cast<const ShapeRelay*>(lParam);
        if (!relay || !relay->screen)
            return 0;
        // Set for the duration of the call so that a miss is not relayed back to the pane. The
        // return value, m_Hot, tells the sender whether this object took the event.
        m_Forwarded = 1;
        const QPoint client = mapFromGlobal(*relay->screen);
        if (msg == SM_MOUSEMOVESHAPE)
            MouseMove(client, relay->keys);
        else if (msg == SM_CLICKSHAPE)
            ButtonDown(client, relay->keys);
        else
            ContextMenuAt(*relay->screen);
        m_Forwarded = 0;
        return m_Hot;
    }
    case SM_TRACKHANDLE:
        return TrackHandle(static_cast<int>(wParam), reinterpret_cast<vantrel::Handle*>(lParam));
    case SM_SELECT:
        // Toggles only on a real change, which is what brings the selection message to rest once
        // the whole ring agrees.
        if ((wParam != 0) != (m_Selected != 0))
            ToggleSelect();
        return 0;
    case CM_SETCOLOR:
        m_LineColor = static_cast<COLORREF>(lParam);
        Refresh();
        update();
        return 0;
    case CM_GETVALUE:
        return PropertyValue(static_cast<unsigned>(wParam), lParam);
    case CM_SETVALUE:
        SetProperty(wParam, lParam);
        return 0;
    default:
        return Window::WindowProc(msg, wParam, lParam);
    }
}

// Small values come back as the result; names, anchors and dates are written through lParam, which
// must point to the matching type. With a null lParam these return 0 and write nothing.
LRESULT GShape::PropertyValue(unsigned id, LPARAM lParam) {
    switch (id) {
    case 4:
        return m_PenBkColor;
    case 5:
        return m_LineColor;
    case 6:
        return m_FillColor;
    case 7:
        return m_FillBkColor;
    case 8:
        return m_FillStyle;
    case 15:
        return m_LineWidth;
    case 26:
        return m_PenStyle;
    case 13:
    case 14:
        if (lParam)
            *reinterpret_cast<std::string*>(lParam) = id == 13 ? m_Name : m_Description;
        return 0;
    case 16:
    case 18:
        if (lParam)
            *reinterpret_cast<double*>(lParam) = m_Values[id == 18 ? 1 : 0];
        return 0;
    case 17:
    case 19:
        if (lParam)
            *reinterpret_cast<platform::OleDate*>(lParam) = m_Dates[id == 19 ? 1 : 0];
        return 0;
    case 29:
    case 31:
    case 33:
        return 1;
    default:
        return 0;
    }
}

// The low byte is the property id and 0x100 marks a message from a linked object. A value equal to
// the present one causes no redraw, but it is still passed on to the ring.
void GShape::SetProperty(WPARAM wParam, LPARAM lParam) {
    const unsigned id = static_cast<unsigned>(wParam) & 0xFF;
    auto redraw = [this] { SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(m_LineColor)); };
    // An anchor change can move the object, so it is hidden while the pane is asked to place it
    // again.
    auto replace = [this] {
        hide();
        if (Window* pane = Pane())
            pane->SendMessage(SM_ADJUSTSHAPE, 1, reinterpret_cast<LPARAM>(this));
        show();
    };
    auto set = [&](COLORREF& field) {
        if (field != static_cast<COLORREF>(lParam)) {
            field = static_cast<COLORREF>(lParam);
            redraw();
        }
    };
    switch (id) {
    case 4:
        set(m_PenBkColor);
        break;
    case 6:
        set(m_FillColor);
        break;
    case 7:
        set(m_FillBkColor);
        break;
    case 8:
        if (m_FillStyle != static_cast<int>(lParam)) {
            m_FillStyle = static_cast<int>(lParam);
            m_RegionCurrent = false; // a fill changes what the region covers
            redraw();
        }
        break;
    case 5:
        if (m_LineColor != static_cast<COLORREF>(lParam))
            SendMessage(CM_SETCOLOR, 0, lParam);
        break;
    case 13:
    case 14:
        if (lParam)
            (id == 13 ? m_Name : m_Description) = *reinterpret_cast<const std::string*>(lParam);
        break;
    case 15: {
        const int v = static_cast<int>(lParam);
        // A positive value sets the width, -1 widens by one up to 6, and -2 narrows by one down to
        // 1. Linked objects receive the same step and apply it to their own width.
        if (v > 0 && v != m_LineWidth)
            SetLineWidth(v);
        else if (v == -1 && m_LineWidth <= 5)
            SetLineWidth(m_LineWidth + 1);
        else if (v == -2 && m_LineWidth >= 2)
            SetLineWidth(m_LineWidth - 1);
        break;
    }
    case 16:
    case 18:
        if (lParam) {
            const double v = *reinterpret_cast<const double*>(lParam);
            double& field = m_Values[id == 18 ? 1 : 0];
            if (v != field) {
                field = v;
                replace();
            }
        }
        break;
    case 17:
    case 19:
        if (lParam) {
            const auto& v = *reinterpret_cast<const platform::OleDate*>(lParam);
            platform::OleDate& field = m_Dates[id == 19 ? 1 : 0];
            // The status is compared as well as the value, since two dates can hold the same
            // number while their statuses differ.
            if (v.Value() != field.Value() || v.GetStatus() != field.GetStatus()) {
                field = v;
                replace();
            }
        }
        break;
    case 26:
        if (m_PenStyle != static_cast<int>(lParam)) {
            m_PenStyle = static_cast<int>(lParam);
            // The same width is set again for its side effects: the object is placed anew and its
            // region rebuilt.
            SetLineWidth(m_LineWidth);
        }
        break;
    default:
        break;
    }
    // Only the object first addressed passes the change on: id 15 goes to the others as 0x10F, and
    // the mark keeps them from sending it round again.
    if (!(wParam & 0x100))
        SendToLinked(CM_SETVALUE, (wParam & 0xFF) + 0x100, lParam);
}

// ---- archive ----

void GShape::Serialize(platform::Archive& ar) {
    // Read into copies: the whole record reads and is checked before anything changes. The
    // point count stands twice.
    std::int32_t count = static_cast<std::int32_t>(m_Points.size()), count2 = count;
    int drawMode = m_DrawMode, kind = m_Kind;
    COLORREF lineColor = m_LineColor, penBk = m_PenBkColor;
    int lineWidth = m_LineWidth, penStyle = m_PenStyle, fillStyle = m_FillStyle;
    COLORREF fillColor = m_FillColor, fillBk = m_FillBkColor;
    std::string name = m_Name, description = m_Description;
    platform::OleDate d0 = m_Dates[0], d1 = m_Dates[1];
    double v0 = m_Values[0], v1 = m_Values[1], angle = m_Angle;
    int fixedSize = m_FixedSize, resolution = m_Resolution;
    int offX = m_AnchorOffX, offY = m_AnchorOffY;
    int savedId = m_SavedId;
    // A live window saves its current control id; an object without a parent or a positive id
    // writes back the one it was loaded with.
    if (ar.IsStoring() && parentWidget() && GetDlgCtrlID() > 0)
        savedId = GetDlgCtrlID();
    // One call both reads and writes, so the order of the arguments is the record's layout.
    // Changing it makes existing archives unreadable.
    platform::SerializeFields(ar, drawMode, count, kind, lineColor, penBk, lineWidth, penStyle,
                              fillStyle, fillColor, fillBk, name, description, d0, d1, v0, v1,
                              angle, fixedSize, resolution, offX, offY, count2, savedId);
    if (ar.IsStoring()) {
        for (const ShapeDesc& p : m_Points) {
            ar.WriteDouble(p.xRatio);
            ar.WriteDouble(p.yRatio);
            ar.WriteLong(p.handleLock);
            ar.WriteLong(p.visible);
            WriteList(ar, p.edges);
            WriteList(ar, p.rules);
        }
        WriteExtra(ar);
        return;
    }
    if (count != count2)
        throw platform::ArchiveError("a drawing object's point counts differ");
    // The line's width sizes the object's window on both sides.
    if (lineWidth < 0 || lineWidth > kMaxLineWidth)
        throw platform::ArchiveError("a drawing object's line of " + std::to_string(lineWidth) +
                                     " px");
    platform::Archive::CheckScreenCoordinate(offX, "a drawing object's anchor offset");
    platform::Archive::CheckScreenCoordinate(offY, "a drawing object's anchor offset");
    if (count < 0)
        throw platform::ArchiveError("a drawing object has a negative point count");
    // Each point takes at least two doubles and four counts or flags.
    ar.CheckAvailable(static_cast<std::uint64_t>(count), 32);
    std::vector<ShapeDesc> points(static_cast<std::size_t>(count));
    for (ShapeDesc& p : points) {
        p.xRatio = ar.ReadDouble();
        p.yRatio = ar.ReadDouble();
        p.handleLock = ar.ReadLong();
        p.visible = ar.ReadLong();
        p.edges = ReadList(ar);
        p.rules = ReadList(ar);
        if (!std::isfinite(p.xRatio) || !std::isfinite(p.yRatio))
            throw platform::ArchiveError("a drawing object's point has no finite place");
        // A share of a window no wider than a screen: past this the point's pixel overflows.
        if (std::abs(p.xRatio) > kMaxRatio || std::abs(p.yRatio) > kMaxRatio)
            throw platform::ArchiveError("a drawing object's point lies past any screen");
        // BuildPath skips a bad edge, but here it rejects the record, as do rule digits that name
        // no point. Code that indexes m_Points can then rely on both lists.
        for (std::int32_t e : p.edges)
            if (e < 0 || e >= count)
                throw platform::ArchiveError("a drawing object's edge names no point");
        for (std::int32_t r : p.rules)
            if ((r & 0xF) >= count || ((r >> 4) & 0xF) >= count)
                throw platform::ArchiveError("a drawing object's rule names no point");
    }
    if (!std::isfinite(angle) || !std::isfinite(v0) || !std::isfinite(v1))
        throw platform::ArchiveError("a drawing object's anchor or angle is not finite");
    // Reads a derived object's part now and returns the step that applies it. An error thrown
    // while reading still leaves this object as it was.
    std::function<void()> extra = ReadExtra(ar);

    // The old handles refer to the old points, so they go before m_Points is replaced. Selection
    // is then cleared to match.
    DestroyHandles();
    m_DrawMode = drawMode;
    m_Kind = kind;
    m_LineColor = lineColor;
    m_PenBkColor = penBk;
    m_LineWidth = lineWidth;
    m_PenStyle = penStyle;
    m_FillStyle = fillStyle;
    m_FillColor = fillColor;
    m_FillBkColor = fillBk;
    m_Name = std::move(name);
    m_Description = std::move(description);
    m_Dates[0] = d0;
    m_Dates[1] = d1;
    m_Values[0] = v0;
    m_Values[1] = v1;
    m_Angle = angle;
    m_FixedSize = fixedSize;
    m_Resolution = resolution;
    m_AnchorOffX = offX;
    m_AnchorOffY = offY;
    m_SavedId = savedId;
    // The margins are not in the record; they follow from the width by the same formula as in
    // SetLineWidth.
    m_MarginX = m_MarginY = lineWidth + 1;
    m_Points = std::move(points);
    m_Selected = 0;
    m_RegionCurrent = false;
    if (extra)
        extra();
}

// Handles the font, text and text colour messages for an object that has a text. True means
// handled, with the answer in result; false lets the message go on to the ordinary property code.
bool GShape::TextItemMessage(std::uint32_t msg, WPARAM wParam, LPARAM lParam, std::string& text,
                             LRESULT& result) {
    if (msg == CM_GETVALUE) {
        switch (wParam) {
        case 9:
            result = 0;
            if (lParam) {
                auto* out = reinterpret_cast<LogFont*>(lParam);
                if (const LogFont* lf = m_Font.GetLogFont())
                    *out = *lf;
                else
                    *out = LogFontFromQFont(font());
                result = 1;
            }
            return true;
        case 11:
            result = 0;
            if (lParam) {
                *reinterpret_cast<std::string*>(lParam) = text;
                result = 1;
            }
            return true;
        case 12:
            result = m_TextColor;
            return true;
        case 33:
        case 34:
            result = 1;
            return true;
        default:
            return false;
        }
    }
    if (msg != CM_SETVALUE)
        return false;
    // The mask drops the 0x100 mark, so changes relayed by a linked object are accepted here too.
    switch (wParam & 0xFF) {
    case 9:
    case 11:
        result = 0;
        if (!lParam)
            return true;
        if ((wParam & 0xFF) == 9)
            m_Font.SetLogFont(*reinterpret_cast<const LogFont*>(lParam));
        else
            text = *reinterpret_cast<const std::string*>(lParam);
        // The colour is not changed: sending the present one serves as a request to refresh and
        // repaint, as redraw does in SetProperty.
        SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(m_LineColor));
        result = 1;
        return true;
    case 12:
        m_TextColor = static_cast<COLORREF>(lParam);
        SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(m_LineColor));
        result = 0;
        return true;
    default:
        return false;
    }
}

} // namespace vantrel
