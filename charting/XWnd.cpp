/*
 * Runs a chart pane: it owns graphs and drawing objects, draws the graphs over grid lines and day
 * separators, and keeps its axis windows and an info box as children of the view. A message is
 * offered to the drawing objects, then to the mouse handler, and only then to the switch in
 * WindowProc. The first graph is the main one: the pane watches it for new points and takes the Y
 * axis limits and the date mapping from it. Painting goes into a kept picture, which is reused or
 * shifted while nothing it shows has changed, with the overlay composed on top. Indicator and
 * volume panes reuse all this with other sizes, colours and axes.
 */
#include "charting/XWnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "charting/ArchiveLists.h"
#include "charting/ChartCursors.h"
#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GPropertySheet.h"
#include "charting/GShape.h"
#include "charting/GraphClip.h"
#include "charting/MenuTrack.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/core/ArchiveFields.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/ColorDialog.h"
#include "platform/gui/MouseTracking.h"
#include "platform/gui/Resources.h"
#include "series/GFunc.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

QEB_IMPLEMENT_SERIAL(XWnd, void, 0)
QEB_IMPLEMENT_SERIAL(XInd, XWnd, 0)

namespace {

constexpr int kCloseBoxWidth = 13;
// Day separators of one series never outnumber its points; the walk stops there too.
constexpr int kMaxDays = 1 << 20;

QFont CaptionFont() {
    QFont f("Arial");
    f.setPointSize(8);
    return f;
}

// A new axis window over the view for the pane, named, typed and sized, not yet placed.
GAxis* NewAxis(platform::gui::Window* view, XWnd* pane, int id, const char* name, int type,
               int thickness) {
    auto* axis = new GAxis(view);
    axis->SetDlgCtrlID(id);
    axis->SetWindowText(name);
    axis->SetType(type);
    axis->SetThickness(thickness);
    axis->SetOwner(pane);
    axis->SetHasWindow(true);
    return axis;
}

} // namespace

// Puts a widget directly above a sibling. Stacking order exists only among children of one parent,
// so other pairs are left as they are.
void StackAbove(QWidget* widget, QWidget* below) {
    if (!widget || !below || widget == below || widget->parentWidget() != below->parentWidget() ||
        !widget->parentWidget())
        return;
    // Children are kept bottom first: the sibling directly above `below`, if any, is the one
    // to go under.
    const QObjectList& all = below->parentWidget()->children();
    const int at = static_cast<int>(all.indexOf(below));
    for (int i = at + 1; i < all.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(all[i]);
        // Top-level windows can stand in the child list too, but take no part in the stacking
        // inside the parent.
        if (!w || w == widget || w->isWindow())
            continue;
        widget->stackUnder(w);
        return;
    }
    // Nothing lies above `below`, so the top is the right place.
    widget->raise();
}

XWnd::XWnd(QWidget* parent)
    : Window(parent), m_GraphCursor(LoadLibraryCursor(res::IDC_CURSOR_GRAPH)),
      m_CrossCursor(LoadLibraryCursor(res::IDC_CURSOR_CROSS)) {
    // The pane paints every pixel itself, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

// The dirty flag forces a new drawing. A bare update() lets PaintContent keep the old picture when
// its state compares equal.
void XWnd::Invalidate() {
    m_ContentDirty = true;
    update();
}

// Takes client coordinates and shifts them to those of the widget. If the content is dirty as
// well, the paint ignores the overlay flag and draws everything.
void XWnd::UpdateOverlay(const QRect& r) {
    m_OverlayOnly = true;
    update(r.translated(ClientOrigin()));
}

void XWnd::OnTimer(std::uint32_t id) {
    if (id != kInfoTimer)
        return;
    // Killed on its first tick, so the readout comes once per start of the timer.
    KillTimer(kInfoTimer);
    // No readout while a drag or a popup holds the mouse.
    if (GetCapture() || QWidget::mouseGrabber())
        return;
    m_Mouse.ShowReadout();
}

// Keeps a current graph that is already set; otherwise picks the one nearest the cursor. False
// when none is near enough.
bool XWnd::EnsureCurrGraph() {
    if (!m_CurrGraph) {
        const QPoint p = mapFromGlobal(QCursor::pos()) - ClientOrigin();
        std::string text;
        m_CurrGraph = GetPtDescription(p.x(), p.y(), text);
    }
    return m_CurrGraph != nullptr;
}

void XWnd::PriceRatio(plintar::PGraph* other) {
    GGraph* main = GetMainGGraph();
    if (!main)
        return;
    MakeRelative(main, other);
    Redraw();
    InvalidateYAxis();
}

// Replaces the graph's series by its ratio to another one. Without a ratio the graph keeps the
// series it has.
void XWnd::MakeRelative(GGraph* graph, plintar::PGraph* other) {
    if (!graph || !other || !graph->GetPGraph())
        return;
    plintar::PGraph* ratio = graph->GetPGraph()->PriceRatio(other);
    if (!ratio)
        return;
    // The graph lets go of its old series (deleted with its last user) and follows the ratio.
    graph->AddGraphWatch(ratio);
    graph->SetValue(27, 1);
}

XWnd::~XWnd() {
    Clean();
    m_Watches.RemoveAll();
    // The axes and the box are the view's children; whatever the view has not deleted yet
    // goes with the pane.
    delete m_YAxis.data();
    delete m_XAxis.data();
    delete m_Info.data();
}

Window* XWnd::View() const {
    return dynamic_cast<Window*>(parentWidget());
}

bool XWnd::Create(Window* view, const QRect& rect, int id) {
    if (!view || m_YAxis || m_Info)
        return false; // made once; a second creation would leave the first axes behind
    setParent(view);
    // Made without a parent, the pane took the language's direction then; the view's holds.
    setLayoutDirection(view->layoutDirection());
    SetDlgCtrlID(id);
    EnableNonClient();
    setGeometry(rect);
    // Needs the view as parent already, since the axes become its children and are announced to
    // it.
    CreateAxes(rect);
    m_Info = new Info(view);
    m_Info->SetDlgCtrlID(kInfoId);
    m_Info->SetWindowText("Info");
    m_Info->resize(100, 50);
    m_Info->SetBgColor(0xC0FFFF);
    m_Info->hide();
    m_Info->raise();
    SetAxisColor(m_BgColor);
    if (m_YAxis)
        m_YAxis->SetScaleFlags(m_Linear, m_Percent);
    // A pane loaded before it had windows kept its axis records; they are applied now that the
    // axes exist.
    if (m_XAxis)
        m_XAxis->ApplyRecord(m_LoadedAxes[0]);
    if (m_YAxis)
        m_YAxis->ApplyRecord(m_LoadedAxes[1]);
    SetWindowText(m_Title);
    show();
    Restack();
    PlaceAxes();
    return true;
}

void XWnd::CreateAxes(const QRect& rect) {
    Window* view = View();
    m_YAxis = NewAxis(view, this, kYAxisId, "YAxis", 2, m_YAxisWidth);
    m_YAxis->SetOffsets(m_YAxisWidth, m_XAxisHeight);
    m_YAxis->setGeometry(rect);
    m_XAxis = NewAxis(view, this, kXAxisId, "XAxis", 1, m_XAxisHeight);
    m_XAxis->SetOffsets(m_YAxisWidth, 0);
    m_XAxis->SetHRez(m_HRez);
    m_XAxis->setGeometry(rect);
    // The view learns of the axes by message, each as a pointer it can use at once.
    view->SendMessage(CM_NEWAXIS, 0, reinterpret_cast<LPARAM>(m_YAxis.data()));
    view->SendMessage(CM_NEWAXIS, 0, reinterpret_cast<LPARAM>(m_XAxis.data()));
    m_YAxis->show();
    m_XAxis->show();
    // Y axis on top, then the X axis, then the pane.
    m_YAxis->raise();
    m_XAxis->stackUnder(m_YAxis);
    stackUnder(m_XAxis);
}

// ---- graphs ----

plintar::PGraph* XWnd::GetMainPGraph() const {
    // Null without graphs and also for a main graph without a series; the date format and
    // liquidity below then give an empty text and 0.
    GGraph* g = GetMainGGraph();
    return g ? g->GetPGraph() : nullptr;
}

int XWnd::GetSpan() const {
    GGraph* g = GetMainGGraph();
    return g ? g->GetSpan() : 0;
}

std::string XWnd::GetDateFormatA() const {
    plintar::PGraph* s = GetMainPGraph();
    return s ? s->GetDateFormatA() : std::string();
}

double XWnd::Liquidity(const platform::OleDate& date) const {
    plintar::PGraph* s = GetMainPGraph();
    return s ? s->Liquidity(date) : 0;
}

// Registers OnMainGraph with the pane as its context. The watch belongs to the first graph, so
// whoever changes the front of m_Graphs has to drop it and subscribe again.
void XWnd::Subscribe(GGraph* g) {
    m_MainWatch = g->GetWatcher().Add(1, &XWnd::OnMainGraph, this);
    m_Watches.Add(m_MainWatch);
}

void XWnd::AddToGraphs(GGraph* g) {
    // The graph takes over the pane's scale flags and resolution, so that it fits the graphs
    // already shown.
    g->SetScale(m_Linear, 0);
    g->SetScale(m_Percent, 1);
    g->SetHRez(m_HRez);
    // Tested before the graph goes in: an empty list means that this one becomes the main graph.
    if (m_Graphs.empty())
        Subscribe(g);
    m_Graphs.push_back(g);
}

GGraph* XWnd::NewGraph(plintar::PGraph* series, int lag, int lead) {
    if (!series)
        return nullptr;
    // A lag of -1 asks for the distance in units between the first dates of the main series and
    // this one; without a main series it is 0.
    if (lag == -1) {
        plintar::PGraph* main = GetMainPGraph();
        lag = main ? main->GetFirstDate().UnitDiff(series->GetFirstDate()) : 0;
    }
    auto* g = new GGraph;
    g->SetOwner(this);
    // The margins first: a series with points gives the graph the lag from its day's open to
    // its first point, as the first point of an empty one does later.
    g->SetMargins(m_YAxisWidth, m_XAxisHeight, lag, lead);
    g->AddGraphWatch(series);
    g->SetColor(GetColor());
    AddToGraphs(g);
    // Every graph after the first is tied to the front one in both directions: it knows its main
    // graph and is listed there as a dependent.
    if (m_Graphs.size() > 1) {
        g->SetMainGraph(m_Graphs.front(), 0);
        m_Graphs.front()->AddDependent(g);
    }
    return g;
}

GGraph* XWnd::NewGraph(GGraph* source, const plintar::GFunc* func, int follow, int sameScale) {
    if (!source)
        return nullptr;
    auto* g = new GGraph;
    g->SetHRez(m_HRez);
    g->SetOwner(this);
    g->ClearStart();
    g->SetColor(GetColor());
    // The lag comes from the function, 0 without one, and the lead from the source's lag: a
    // function lag of 5 over a source lag of 2 gives 5 and 2.
    g->SetMargins(m_YAxisWidth, m_XAxisHeight, func ? func->GetLag() : 0, source->GetLag());
    if (m_Graphs.empty())
        Subscribe(g);
    m_Graphs.push_back(g);
    g->SetMainGraph(source, sameScale);
    g->FillGraph(source, func, follow);
    return g;
}

GGraph* XWnd::NewGraph(int lag, plintar::PGraph* series) {
    // Read before the new graph is added, because in an empty pane that graph becomes the main one
    // itself.
    GGraph* main = GetMainGGraph();
    GGraph* g = NewGraph(series, 0, 0);
    if (!g)
        return nullptr;
    if (lag == -1 && main && main->GetPGraph())
        lag = main->GetPGraph()->GetFirstDate().UnitDiff(series->GetFirstDate());
    // Still -1 when there was no main series to measure against; the graph then starts without a
    // lag.
    g->SetLag(lag == -1 ? 0 : lag);
    g->Reset(nullptr);
    if (main && main != g)
        g->SetMainGraph(main, 1);
    Redraw();
    return g;
}

// Restarts the pens, so the graph gets the first colour again, and tells the view about it once it
// is scaled.
GGraph* XWnd::ShowGraph(plintar::PGraph* series) {
    m_Pens.Restart();
    GGraph* g = NewGraph(series, 0, 0);
    Redraw();
    if (Window* view = View())
        view->SendMessage(CM_NEWPOINT, 0, reinterpret_cast<LPARAM>(g));
    return g;
}

// Swaps the series under the main graph instead of making a new graph, so its watch and links
// stay. An empty pane shows the series as its first graph.
GGraph* XWnd::SetMainPGraph(plintar::PGraph* series) {
    GGraph* main = GetMainGGraph();
    if (!main)
        return ShowGraph(series);
    main->AddGraphWatch(series);
    // The others are computed from the main graph, so they are filled only after it has its new
    // series.
    for (std::size_t i = 1; i < m_Graphs.size(); ++i)
        m_Graphs[i]->FillGraph(main, nullptr, 0);
    Redraw();
    if (Window* view = View())
        view->SendMessage(CM_NEWPOINT, 0, reinterpret_cast<LPARAM>(main));
    return main;
}

GGraph* XWnd::AddFuncGraph(const plintar::GFunc* func) {
    GGraph* main = GetMainGGraph();
    if (!main)
        return nullptr;
    GGraph* g = NewGraph(main, func, 1, 1);
    Redraw();
    return g;
}

void XWnd::SetParentGraph(GGraph* graph) {
    if (m_Graphs.empty() || !graph)
        return;
    // The front graph first: the rest are filled from it, not from the outer graph.
    m_Graphs.front()->FillGraph(graph, nullptr, 0);
    for (std::size_t i = 1; i < m_Graphs.size(); ++i)
        m_Graphs[i]->FillGraph(m_Graphs.front(), nullptr, 0);
}

// Deletes the graph and returns 1; a null pointer or a graph of another pane gives 0 and changes
// nothing.
int XWnd::RemoveGraph(GGraph* graph) {
    const auto it = std::find(m_Graphs.begin(), m_Graphs.end(), graph);
    if (!graph || it == m_Graphs.end())
        return 0;
    const bool wasMain = it == m_Graphs.begin();
    // From here to the delete every pointer the pane keeps to the graph is cleared: its place in
    // the list, the main links of the others, the watch, the current and the compare graph. A new
    // member that points to a graph needs the same care.
    m_Graphs.erase(it);
    graph->RemoveGraph();
    for (GGraph* g : m_Graphs)
        if (g->GetMainGraph() == graph) {
            g->SetMainGraph(nullptr, 0);
        }
    if (wasMain) {
        // The watch sat on the removed graph; it moves to the one that is now in front, if any.
        m_Watches.RemoveAll();
        m_MainWatch = nullptr;
        if (!m_Graphs.empty())
            Subscribe(m_Graphs.front());
    }
    if (m_CurrGraph == graph)
        m_CurrGraph = nullptr;
    if (m_CompareGraph == graph)
        m_CompareGraph = nullptr;
    delete graph;
    Invalidate();
    return 1;
}

void XWnd::Clean() {
    m_ShapeObjects.DeleteShapes();
    // The watches go before the graphs they sit on are deleted, so no notice reaches the pane
    // halfway through.
    m_Watches.RemoveAll();
    m_MainWatch = nullptr;
    for (GGraph* g : m_Graphs)
        delete g;
    m_Graphs.clear();
    m_CurrGraph = nullptr;
    m_CompareGraph = nullptr;
    // The next graph starts with the first colour again.
    m_Pens.m_NextPen = 0;
}

void XWnd::Reset() {
    Clean();
    // This may be an axis the view supplied, when the pane has none of its own.
    if (GAxis* x = GetXAxis())
        x->SetHRez(m_HRez);
}

// Has to follow a load: Serialize puts graphs into the list without links between them and without
// a watch.
int XWnd::MakeLinks() {
    for (std::size_t i = 0; i < m_Graphs.size(); ++i) {
        GGraph* g = m_Graphs[i];
        g->MakeLinks(this);
        // Each graph is tied to the one before it, not to the front one: of A, B and C, B follows
        // A and C follows B. The scale choice it was stored with is kept.
        if (i > 0)
            g->SetMainGraph(m_Graphs[i - 1], g->GetSameScale());
    }
    m_Watches.RemoveAll();
    if (!m_Graphs.empty())
        Subscribe(m_Graphs.front());
    SetWindowText(m_Title);
    return 0;
}

bool XWnd::Copy(GGraph* graph) {
    if (!graph)
        return false;
    plintar::Source* source = nullptr;
    if (plintar::PGraph* s = graph->GetPGraph()) {
        // The view is asked for the source by its id first; the series' own pointer serves only
        // when nothing is found.
        source = FindSource(s->GetSid());
        if (!source)
            source = s->GetSource();
    }
    const std::vector<std::uint8_t> block = WriteGraphBlock(*graph, source);
    // The string is only a container for bytes; built from a range, it keeps zero bytes too.
    return SetClipboardData(RegisterClipboardFormat(kGraphFormat),
                            std::string(block.begin(), block.end()));
}

plintar::Source* XWnd::Paste() {
    const std::optional<std::string> data = GetClipboardData(RegisterClipboardFormat(kGraphFormat));
    // No data, or a block that cannot be read, returns null with the pane unchanged.
    if (!data)
        return nullptr;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data->data());
    std::optional<PastedGraph> pasted = ReadGraphBlock({bytes, data->size()});
    if (!pasted)
        return nullptr;
    GGraph* g = pasted->graph.release();
    AddToGraphs(g);
    if (m_Graphs.size() > 1)
        g->SetMainGraph(m_Graphs.front(), g->GetSameScale());
    plintar::Source* source = pasted->source.release();
    if (plintar::PGraph* s = g->GetPGraph()) {
        // A fresh id keeps the pasted series apart from the one it was copied from, which may
        // still be shown.
        s->SetGid(NewGraphID());
        if (source) {
            if (Window* view = View())
                view->SendMessage(CM_NEWSOURCE, 0, reinterpret_cast<LPARAM>(source));
            // Read after the view was told of the source, so that an id given to it there is the
            // one stored.
            s->SetSid(static_cast<int>(source->GetID()));
        }
    }
    g->MakeLinks(this);
    Redraw();
    return source;
}

// ---- layout ----

int XWnd::GetLocation(int cx, int cy, PaneRect& rect) {
    // The qualifier reaches the free function; without it the name would find this member.
    rect = vantrel::GetLocation(m_Kind, m_Place, cx, cy);
    return 1;
}

int XWnd::Size(unsigned type, int cx, int cy, int top, int bottomGap) {
    const SizeResult r = SizePane(m_Kind, m_Place, cx, cy, top, bottomGap, m_CaptionIncluded);
    // The layout can come out negative when the view is too small; the window then gets height 0.
    setGeometry(r.window.x, r.window.y, r.window.width, std::max(r.window.height, 0));
    // After setGeometry, because the resize event of a visible pane runs PlaceAxes, which gives
    // the axes the full height; here the caption is taken off.
    if (m_YAxis && m_YAxis->HasWindow())
        m_YAxis->Size(type, width(), height() - kSmallCaption);
    if (m_XAxis && m_XAxis->HasWindow())
        m_XAxis->Size(type, width(), height() - kSmallCaption);
    Redraw();
    return r.stackHeight;
}

PaneRect XWnd::GraphClientRect() const {
    const QRect c = ClientRect();
    // Right and bottom are the last pixels inside: a client of 200 by 100 gives right 199 and
    // bottom 99. Widths are therefore right - left + 1.
    return PaneRect{0, 0, c.width() - 1, c.height() - 1};
}

// Rescales every graph to the client area and then asks for painting. Use it when values, sizes or
// scales change; RepaintAll is enough for a change of looks.
void XWnd::Redraw() {
    const PaneRect rect = GraphClientRect();
    for (std::size_t i = 0; i < m_Graphs.size(); ++i) {
        m_Graphs[i]->Reset(&rect);
        // Only after the main graph's Reset, since the limits on the axis are the ones it has just
        // worked out.
        if (i == 0 && m_YAxis)
            m_YAxis->SetLimits(m_Graphs[0]->GetMaxVal(), m_Graphs[0]->GetMinVal(),
                               m_Graphs[0]->GetExponent());
    }
    // Drawing objects are placed through the graphs, so they follow once all graphs are scaled.
    m_ShapeObjects.RecalcInds(0);
    Invalidate();
    RepaintTimeAxis();
}

void XWnd::RepaintAll() {
    ++m_FullRepaints;
    Invalidate();
    RepaintTimeAxis();
}

void XWnd::RepaintTimeAxis() {
    // The axis is a window of its own beside the pane: its labels follow the pane's graphs.
    if (m_XAxis && m_XAxis->HasWindow())
        m_XAxis->update();
}

void XWnd::OnHScroll(unsigned code, unsigned pos) {
    // Letting go of the thumb is handled like the last step of dragging it.
    const int c = code == SB_THUMBPOSITION ? SB_THUMBTRACK : static_cast<int>(code);
    const int amount = ScrollAmount(c, static_cast<int>(pos), m_XShift);
    if (amount != 0) {
        // Allows PaintContent to shift the picture it has. update() and not Invalidate(), because
        // a dirty picture is always drawn in full.
        m_ScrollPending = true;
        update();
    }
}

int XWnd::ToolTipText(unsigned id, std::string& text) {
    if (id == 100)
        text = "Volume";
    else if (id == 101)
        text = "Close";
    return 1;
}

void XWnd::SetHRez(int hRez) {
    // At least one pixel per unit; 0 or a negative value would put all points on one spot or
    // mirror them.
    m_HRez = hRez < 1 ? 1 : hRez;
    for (GGraph* g : m_Graphs)
        g->SetHRez(m_HRez);
    m_ShapeObjects.RecalcInds(0);
}

int XWnd::SetXShift(int shift) {
    // Leaves painting to the caller. As no scroll is marked as pending, a new shift leads to a
    // full drawing and not to a moved picture.
    m_XShift = shift;
    return 1;
}

int XWnd::SetHeight(int height) {
    // Only noted here; the next Size lays the pane out with it.
    m_Place.height = height;
    return 1;
}

void XWnd::GetMargins(int& yAxisWidth, int& xAxisHeight) const {
    yAxisWidth = m_YAxisWidth;
    xAxisHeight = m_XAxisHeight;
}

void XWnd::SetRefDate(const platform::OleDate& date) {
    for (GGraph* g : m_Graphs)
        g->SetRefDate(date);
    Redraw();
    InvalidateYAxis();
}

void XWnd::SetRefDate(const QPoint& screen) {
    // From the screen to the widget, then to the client area, where PositionToValue counts.
    const QPoint p = mapFromGlobal(screen) - ClientOrigin();
    double value = 0;
    SetRefDate(PositionToValue(p.x(), p.y(), value));
}

void XWnd::SetBgColor(COLORREF c) {
    m_BgColor = c;
    SetAxisColor(c);
    Invalidate();
}

void XWnd::SetAxisColor(COLORREF c) {
    if (m_YAxis && m_YAxis->HasWindow())
        m_YAxis->SetBackColor(c);
    if (m_XAxis && m_XAxis->HasWindow())
        m_XAxis->SetBackColor(c);
}

// Each call takes the next pen, so asking twice gives the colour after the first one.
COLORREF XWnd::GetColor() {
    return m_Pens.Next();
}

void XWnd::SetTitle(const std::string& title) {
    m_Title = title;
    SetWindowText(title);
    RedrawNonClient();
}

std::string XWnd::GetTitle() {
    // The window text may have been set without SetTitle, so the member is refreshed from it.
    m_Title = GetWindowText();
    return m_Title;
}

// The pane's own time axis, or the one the view answers with. Panes made with only a side axis
// depend on the latter. May be null.
GAxis* XWnd::GetXAxis() {
    if (m_XAxis && m_XAxis->HasWindow())
        return m_XAxis.data();
    Window* view = View();
    return view ? reinterpret_cast<GAxis*>(view->SendMessage(CM_GETXAXIS)) : nullptr;
}

XWnd* XWnd::SetCover(XWnd* pane) {
    XWnd* previous = m_Cover;
    m_Cover = pane;
    // A null cover or the pane itself is only noted; there is nothing to stack.
    if (!pane || pane == this)
        return previous;
    // Topmost of this pane's own windows: what the cover goes above.
    QWidget* top = m_YAxis ? static_cast<QWidget*>(m_YAxis.data()) : this;
    if (m_XAxis && m_XAxis->HasWindow() && !m_YAxis)
        top = m_XAxis.data();
    // Built from the bottom up: the cover over this pane's top window, then its X axis over it,
    // then its Y axis over both. Each step needs the one before it in place.
    StackAbove(pane, top);
    if (pane->m_XAxis && pane->m_XAxis->HasWindow())
        StackAbove(pane->m_XAxis.data(), pane);
    if (pane->m_YAxis)
        StackAbove(pane->m_YAxis.data(), pane->m_XAxis && pane->m_XAxis->HasWindow()
                                             ? static_cast<QWidget*>(pane->m_XAxis.data())
                                             : pane);
    return previous;
}

void XWnd::Restack() {
    // Goes under the lowest of its own axis windows: the X axis if there is one, else the Y axis.
    QWidget* above = m_XAxis && m_XAxis->HasWindow() ? static_cast<QWidget*>(m_XAxis.data())
                                                     : static_cast<QWidget*>(m_YAxis.data());
    if (above && above->parentWidget() == parentWidget())
        stackUnder(above);
}

void XWnd::PlaceAxes() {
    if (m_YAxis && m_YAxis->HasWindow())
        m_YAxis->Size(0, width(), height());
    if (m_XAxis && m_XAxis->HasWindow())
        m_XAxis->Size(0, width(), height());
}

void XWnd::InvalidateYAxis() {
    if (m_YAxis)
        m_YAxis->update();
}

// Turns a client point into a date and a value; without a main graph the date is a default one and
// the value 0.
platform::OleDate XWnd::PositionToValue(int x, int y, double& value) {
    value = 0;
    GGraph* g = GetMainGGraph();
    if (!g)
        return platform::OleDate();
    // Units from the left edge of the plot. With an axis width of 40, no shift and 5 pixels per
    // unit, x = 65 gives (65 - 40) / 5 = 5.
    const int unit = (x - m_YAxisWidth - m_XShift) / std::max(m_HRez, 1);
    // Screen rows count downwards, graph heights upwards from the time axis: with bottom 99 and an
    // axis height of 5, y = 54 is 40 up.
    const int up = GraphClientRect().bottom - m_XAxisHeight - y;
    return g->PositionToValue(unit, up, value);
}

int XWnd::ValueToPosition(const platform::OleDate& date, double value, int& y) {
    y = 0;
    GGraph* g = GetMainGGraph();
    if (!g)
        return 0;
    int gy = 0;
    const int unit = g->ValueToPosition(date, value, gy);
    y = GraphClientRect().bottom - m_XAxisHeight - gy;
    // The reverse of PositionToValue: unit 5 at 5 pixels with an axis width of 40 lies at 65. A
    // pixel inside a unit comes back as the unit's start.
    return unit * m_HRez + m_YAxisWidth + m_XShift;
}

GGraph* XWnd::GetPtDescription(int x, int y, std::string& text) {
    GGraph* best = nullptr;
    // Only graphs closer than this count. The comparison below is strict, so of two equally near
    // graphs the earlier one wins.
    int bestDistance = 10;
    const PaneRect r = GraphClientRect();
    for (GGraph* g : m_Graphs) {
        // A factor of 0 means there is no vertical scale to measure a distance with.
        if (g->GetYFactor() == 0)
            continue;
        std::string t;
        const int d = g->GetDescription(x - m_XShift, y, r.right, r.bottom, t);
        if (d >= 0 && d < bestDistance) {
            bestDistance = d;
            best = g;
            text = t;
        }
    }
    return best;
}

std::unique_ptr<OptionList> XWnd::StyleOptions() const {
    if (!m_CurrGraph)
        return nullptr;
    auto list = std::make_unique<OptionList>();
    list->names = {"Curve", "Histogram", "Point", "Bar", "Candle"};
    list->values = {0, 1, 2, 3, 4};
    // The styles in the order of the names; any other style (several at once) picks none.
    static constexpr unsigned kStyles[] = {GGraph::Curve, GGraph::Histogram, GGraph::Point,
                                           GGraph::Bar, GGraph::Candle};
    // The position found is also the index that SetValue takes for id 35, so its table must keep
    // the same order.
    const auto* at = std::find(std::begin(kStyles), std::end(kStyles), m_CurrGraph->GetStyle());
    list->current = at == std::end(kStyles) ? -1 : static_cast<int>(at - std::begin(kStyles));
    return list;
}

// For ids 13, 22 and 25 `value` is the address of the object to fill, and 0 skips the work; the
// grid ids and 35 answer through the return value. Pointers travel as long, which must be as wide
// as a pointer.
long XWnd::GetValue(unsigned id, long value) {
    switch (id) {
    case 13:
        if (value)
            *reinterpret_cast<std::string*>(value) = m_Title;
        return 0;
    case 22:
        if (value) {
            const PaneRect client = GraphClientRect();
            // One is added to the inclusive corners, so that right and bottom hold the width and
            // height.
            PaneRect c{0, 0, client.right + 1, client.bottom + 1};
            *reinterpret_cast<PaneRect*>(value) =
                DrawingExtent(c, m_YAxisWidth, m_XShift, GetSpan(), m_HRez);
        }
        return 0;
    case 23:
        return m_GridHorz;
    case 24:
        return m_GridVert;
    case 25:
        if (value && GetMainGGraph())
            *reinterpret_cast<platform::OleDate*>(value) = GetMainGGraph()->GetRefDate();
        return 0;
    case 32:
        return 1;
    case 35:
        // release() hands the list to the caller, who has to delete it. Without a current graph
        // the answer is 0.
        return reinterpret_cast<long>(StyleOptions().release());
    default:
        return 0;
    }
}

long XWnd::SetValue(unsigned id, long value) {
    // Only the low byte selects the property: 0x117 is treated like 23.
    switch (id & 0xFF) {
    case 13:
        // An unchanged title is skipped, which spares redrawing the caption.
        if (value && *reinterpret_cast<const std::string*>(value) != m_Title)
            SetTitle(*reinterpret_cast<const std::string*>(value));
        break;
    case 23:
        if (value != m_GridHorz) {
            m_GridHorz = static_cast<int>(value);
            RepaintAll();
        }
        break;
    case 24:
        if (value != m_GridVert) {
            m_GridVert = static_cast<int>(value);
            RepaintAll();
        }
        break;
    case 25:
        if (value)
            SetRefDate(*reinterpret_cast<const platform::OleDate*>(value));
        break;
    case 35: {
        static constexpr unsigned styles[] = {GGraph::Curve, GGraph::Histogram, GGraph::Point,
                                              GGraph::Bar, GGraph::Candle};
        // The value indexes the table above, so anything outside 0 to 4 is ignored.
        if (m_CurrGraph && value >= 0 && value < 5) {
            m_CurrGraph->SetStyle(styles[value]);
            Invalidate();
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

// ---- painting ----

void XWnd::DrawOnDC(DC& dc, const PaneRect& rect, int xShift, int fromX, int toX) {
    // Draws in layers, each over the last: background, grid, day separators, graphs. The colour
    // and the pen are put back, as the same device may be used for more drawing.
    const COLORREF oldBk = dc.GetBkColor();
    // In blocks of rows, as the picture's blit: Qt hands a larger fill to its thread pool.
    const QRect back(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    std::vector<DC::SolidRect> blocks;
    for (int top = back.top(); top <= back.bottom(); top += kBlitRows)
        blocks.push_back(
            {QRect(back.left(), top, back.width(), std::min(kBlitRows, back.bottom() + 1 - top)),
             m_BgColor});
    dc.FillSolidRects(blocks);
    dc.SetBkColor(oldBk);
    const Pen oldPen = dc.SelectPen(Pen{PS_SOLID, 1, 0xC0C0C0});
    if (m_GridHorz && m_YAxis && m_YAxis->HasWindow()) {
        // The axis ends its tick list with -1; there is no count to ask for here.
        for (int i = 0;; ++i) {
            const int y = m_YAxis->GetTick(i);
            if (y == -1)
                break;
            dc.MoveTo(0, y);
            dc.LineTo(rect.right - 1, y);
        }
    }
    GAxis* xAxis = GetXAxis();
    if (m_GridVert && xAxis) {
        // An empty range to start with, so that no line is drawn if no tick lies in sight.
        int first = 0, last = -1;
        // Ticks are stored without the scroll shift, so the visible range is shifted back for the
        // search and each line forward again.
        xAxis->XTicksWithin(rect.left - xShift, rect.right - xShift, first, last);
        for (int i = first; i <= last; ++i) {
            const int x = xAxis->GetTick(i);
            if (x == -1)
                break;
            dc.MoveTo(xShift + x, 0);
            dc.LineTo(xShift + x, rect.bottom - 1);
        }
    }
    if (plintar::PGraph* s = GetMainPGraph()) {
        const int leftOffset = xAxis ? xAxis->m_LeftOffset : m_YAxisWidth;
        const int oldMode = dc.SetBkMode(TRANSPARENT);
        dc.SelectPen(Pen{PS_DOT, 1, 0xC0C0C0});
        const int days = std::min(s->GetSize() + 1, kMaxDays);
        // Day n lies at leftOffset + hRez * n * b + xShift: start at the first in sight.
        int n = 1;
        // Skips separators left of the area. With 5 pixels per unit, 10 units a day, offset 40 and
        // shift -500, the edge 0 gives (0 + 500 - 40) / 50 = 9: day 9 lies at 40 + 450 - 500 =
        // -10, just out of sight. The 64-bit sums cannot overflow on a far scroll.
        if (const int b = s->GetDayInfo(1); b > 0) {
            const long long span = static_cast<long long>(m_HRez) * b;
            const long long lead = static_cast<long long>(rect.left) - xShift - leftOffset;
            n = static_cast<int>(std::clamp<long long>(lead / span, 1, days + 1));
        }
        for (; n <= days; ++n) {
            const int offset = s->GetDayInfo(n);
            if (offset < 0)
                break;
            const int x = leftOffset + m_HRez * offset + xShift;
            // Separators run from left to right, so the first one past the edge ends the walk.
            if (x > rect.right + 1)
                break;
            dc.MoveTo(x, 0);
            dc.LineTo(x, rect.bottom + 1);
        }
        dc.SetBkMode(oldMode);
    }
    dc.SelectPen(oldPen);
    for (GGraph* g : m_Graphs)
        g->Display(rect, dc, xShift, fromX, toX);
}

void XWnd::DrawDC(DC& dc, const QRect& rect, bool printing) {
    // Moves the origin to the rectangle's corner, so DrawOnDC can count from 0 wherever the
    // picture goes.
    const QPoint old = dc.SetViewportOrg(rect.left(), rect.top());
    // Print ignores the scroll position and starts at the first point.
    DrawOnDC(dc, PaneRect{0, 0, rect.width() - 1, rect.height() - 1}, printing ? 0 : m_XShift);
    dc.SetViewportOrg(old.x(), old.y());
}

void XWnd::paintEvent(QPaintEvent* e) {
    const QRect client = ClientRect();
    // A change of the overlay alone composes it over the last paint; anything else paints.
    const bool overlayOnly =
        m_OverlayOnly && !m_ContentDirty && m_LastPaint.size() == client.size();
    // The frame and caption, unless only the inside of the client is asked for.
    if (!overlayOnly || !QRect(ClientOrigin(), client.size()).contains(e->region().boundingRect()))
        Window::paintEvent(e);
    // Returns before the flags are cleared, so a pane without client area still draws its content
    // once it gets one.
    if (client.isEmpty())
        return;
    // Both flags are taken and cleared before the drawing, so that a request made during it counts
    // for the next paint.
    const bool dirty = m_ContentDirty;
    m_OverlayOnly = false;
    m_ContentDirty = false;
    if (!overlayOnly)
        PaintContent(client, dirty);
    // Only the parts asked for (a crosshair move asks for two thin lines), in blocks of at
    // most kBlitRows rows: Qt hands a blit of more rows to its thread pool, which costs more
    // than the copy itself.
    QPainter p(this);
    const QRect whole(QPoint(0, 0), client.size());
    for (const QRect& r : e->region()) {
        // The region is in widget coordinates and may cover the frame; the picture knows only the
        // client area.
        const QRect area = r.translated(-ClientOrigin()) & whole;
        // Without an overlay the picture is copied as it is and needs no composing.
        if (m_Overlay.IsEmpty()) {
            DrawPictureArea(p, ClientOrigin(), m_LastPaint, area);
            continue;
        }
        for (int top = area.top(); top <= area.bottom(); top += kBlitRows) {
            const QRect block(area.left(), top, area.width(),
                              std::min(kBlitRows, area.bottom() + 1 - top));
            p.drawImage(ClientOrigin() + block.topLeft(), m_Overlay.Compose(m_LastPaint, block));
        }
    }
}

// Gathers what the picture depends on, for PaintContent to compare with the last paint. Whatever
// else DrawOnDC comes to read must be added here, or a change of it leaves the old picture
// standing. The scroll shift is left out on purpose: it is compared on its own, so that a scroll
// can move the picture.
PictureKey XWnd::ContentState() {
    PictureKey key = WidgetKey(*this);
    key << m_BgColor << m_GridHorz << m_GridVert << m_HRez;
    if (m_GridHorz && m_YAxis && m_YAxis->HasWindow())
        for (int i = 0, y = 0; (y = m_YAxis->GetTick(i)) != -1; ++i)
            key << y;
    // The address is part of the state because the axis may be the view's and can change for
    // another one.
    if (GAxis* x = GetXAxis())
        key << x << x->m_TickUnits << x->m_LeftOffset << x->TickCount();
    if (plintar::PGraph* s = GetMainPGraph())
        key << s << s->GetSize();
    for (const GGraph* g : m_Graphs)
        g->AddDrawState(key);
    return key;
}

// Brings the kept picture up to date in the cheapest way that holds: leave it, shift it, or draw
// it whole. A dirty flag, a new size or another state each force the whole drawing.
void XWnd::PaintContent(const QRect& client, bool dirty) {
    const bool sized = m_LastPaint.size() == client.size();
    if (!sized)
        m_LastPaint = QImage(client.size(), QImage::Format_RGB32);
    const int dx = m_XShift - m_PaintedShift;
    // Cleared on every paint, so a scroll request does not turn a later, unrelated change of the
    // shift into a picture move.
    const bool scrolled = std::exchange(m_ScrollPending, false);
    if (!dirty && sized && ContentState().Bytes() == m_PaintedState) {
        // Nothing it is drawn from changed: the view repaints its panes with any one of them.
        if (dx == 0)
            return;
        if (dx != 0 && scrolled && ScrollContent(client, dx)) {
            m_PaintedShift = m_XShift;
            ++m_ContentPaints;
            ++m_ScrollPaints;
            return;
        }
    }
    {
        DC dc(&m_LastPaint);
        // A clip of the whole image changes no pixel, but Qt writes thin lines under a
        // rectangular clip straight into the image instead of blending them span by span.
        dc.SelectClipRect(QRect(QPoint(0, 0), m_LastPaint.size()));
        DrawDC(dc, client, false);
    }
    ++m_ContentPaints;
    // After the drawing: a graph scales itself to the points in sight as it draws.
    m_PaintedState = ContentState().Bytes();
    m_PaintedShift = m_XShift;
}

// Shifts the picture by dx pixels and redraws only the strips at both sides. False tells the
// caller to draw everything; it is returned before any pixel has moved.
bool XWnd::ScrollContent(const QRect& client, int dx) {
    // Near either edge, and where the graphs start, a first or last segment and the grid
    // rows' ends are not where a shifted picture puts them: those columns are drawn again with
    // the strip that came in.
    const int edge = 2 * m_HRez + 8;
    int start = 0;
    for (const GGraph* g : m_Graphs)
        start = std::max(start, g->GetLeftMargin());
    const int w = m_LastPaint.width(), h = m_LastPaint.height();
    const int moved = std::abs(dx);
    // Not worth it when the strips cover about half the width. With 5 pixels per unit, edge is 18;
    // a margin of 40 and a move of 30 give 40 + 30 + 36 = 106, so a picture narrower than 214 is
    // drawn in full.
    if (start + moved + 2 * edge >= w / 2)
        return false;
    // The points that come into sight may change a graph's scale: then the whole picture is
    // drawn.
    const PaneRect rect = GraphClientRect();
    for (GGraph* g : m_Graphs)
        if (g->GetPGraph() && g->GetPGraph()->GetSize() > 0)
            g->ScaleToSight(rect, m_XShift);
    // Compared again after the scaling above, which may have changed a graph's state.
    if (ContentState().Bytes() != m_PaintedState)
        return false;
    for (int y = 0; y < h; ++y) {
        // The picture is Format_RGB32, so a row can be handled as an array of QRgb.
        auto* line = reinterpret_cast<QRgb*>(m_LastPaint.scanLine(y));
        // Source and target overlap, hence memmove. A positive dx moves the content right and
        // frees dx columns on the left.
        if (dx > 0)
            std::memmove(line + dx, line, sizeof(QRgb) * std::size_t(w - dx));
        else
            std::memmove(line, line - dx, sizeof(QRgb) * std::size_t(w + dx));
    }
    // The wider strip is on the side where new content came in. With a margin of 40 and edge 18,
    // dx = 30 gives 88 on the left and 18 on the right; dx = -30 gives 58 and 48.
    const int left = start + (dx > 0 ? moved + edge : edge);
    const int right = dx > 0 ? edge : moved + edge;
    for (const QRect& strip : {QRect(0, 0, left, h), QRect(w - right, 0, right, h)}) {
        DC dc(&m_LastPaint);
        // The clip keeps the new drawing off the part that was only moved.
        dc.SelectClipRect(strip);
        dc.SetViewportOrg(client.left(), client.top());
        DrawOnDC(dc, PaneRect{0, 0, client.width() - 1, client.height() - 1}, m_XShift,
                 strip.left() - client.left(), strip.right() - client.left());
    }
    return true;
}

void UpdateViewBand(QWidget& view, const QRect& band) {
    view.update(band);
    for (QObject* o : view.children()) {
        auto* child = qobject_cast<QWidget*>(o);
        if (!child || child->isWindow() || !child->isVisible())
            continue;
        // Child coordinates start at the child's corner, so the band is moved there and cut to its
        // size.
        const QRect inside = band.translated(-child->pos()) & child->rect();
        if (!inside.isEmpty())
            child->update(inside);
    }
}

// Takes in a new last point of the main series. Instead of repainting all, it updates the axes if
// needed and asks for a narrow band around the point.
void XWnd::AddPoint() {
    GGraph* main = GetMainGGraph();
    if (!main)
        return;
    plintar::PGraph* s = main->GetPGraph();
    if (!s || s->GetSize() == 0)
        return;
    if (m_XAxis && m_XAxis->HasWindow()) {
        if (const platform::OleDate* stamp = s->StampAt(static_cast<std::size_t>(s->GetSize() - 1)))
            if (m_XAxis->OfferDate(*stamp))
                m_XAxis->update();
    }
    if (m_YAxis && m_YAxis->HasWindow()) {
        // The axis keeps its limits divided by this power: with exponent 3, an axis maximum of 1.5
        // stands for 1500 on the graph.
        const double p = std::pow(10.0, main->GetExponent());
        const double axisMax = m_YAxis->GetMaxVal() * p, axisMin = m_YAxis->GetMinVal() * p;
        if (axisMax != main->GetMaxVal() || axisMin != main->GetMinVal()) {
            m_YAxis->SetLimits(main->GetMaxVal(), main->GetMinVal(), main->GetExponent());
            m_YAxis->update();
        }
    }
    const long wide = static_cast<long>(main->GetSpan()) * m_HRez + m_XShift + m_YAxisWidth;
    // Clamped so that a long series at a wide resolution still fits an int, with room for the sums
    // below.
    const int x = static_cast<int>(std::clamp<long>(wide, -(1L << 30), 1L << 30));
    // On the first point, or after the end moved left through scrolling or zooming, the band
    // starts from the present position.
    if (m_LastRight == 0 || m_LastRight > x)
        m_LastRight = x;
    if (Window* view = View()) {
        const int origin = mapTo(view, ClientOrigin()).x();
        // x is one time unit past the new point; at a wide resolution the point's marks
        // (3 pixels either side) lie left of the first band's 10 pixels.
        const int left = std::min(m_LastRight - 10, x - m_HRez - 3);
        // At 5 pixels per unit with x = 300 and the last end at 295, left is min(285, 292) = 285
        // and the band is 25 pixels wide, up to 309. It covers the full height of the view, so
        // panes above and below are refreshed too.
        const QRect band(origin + left, 0, x + 10 - left, view->height());
        if (m_Recording)
            m_Invalidations.push_back(band);
        UpdateViewBand(*view, band);
    }
    m_LastRight = x;
    // Set directly, since Invalidate() would ask for the whole pane and not just the band.
    m_ContentDirty = true;
    if (Window* view = View())
        view->SendMessage(CM_NEWPOINT, 0, reinterpret_cast<LPARAM>(main));
}

// Receives the main graph's notices; the context is the pane given in Subscribe. A new point costs
// a narrow band, a new scale a full redraw.
int XWnd::OnMainGraph(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* pane = static_cast<XWnd*>(context);
    switch (event) {
    case kelmora::WatchGoingAway:
        // The graph is going, so its watch is dropped and no pointer to it is kept.
        pane->m_Watches.Remove(item, 1);
        pane->m_MainWatch = nullptr;
        break;
    case kelmora::WatchInsert:
        pane->AddPoint();
        break;
    case kelmora::WatchScale:
        pane->Redraw();
        pane->InvalidateYAxis();
        break;
    default:
        break;
    }
    return 0;
}

// ---- window ----

QRect XWnd::CloseBox() const {
    const int top = kFrameWidth + 1;
    const int h = kSmallCaption - 3;
    // Sits at the end of the caption in reading direction: on the left for right-to-left layouts.
    if (layoutDirection() == Qt::RightToLeft)
        return QRect(kFrameWidth + 2, top, kCloseBoxWidth, h);
    return QRect(width() - kFrameWidth - 2 - kCloseBoxWidth, top, kCloseBoxWidth, h);
}

// Takes widget coordinates. The order of the tests matters: the close box lies inside the caption
// and has to be found before it. The whole bottom edge, corners included, answers as the resizing
// border.
int XWnd::NcHitTest(const QPoint& p) const {
    if (!rect().contains(p))
        return HTNOWHERE;
    if (QRect(ClientOrigin(), ClientRect().size()).contains(p))
        return HTCLIENT;
    if (CloseBox().contains(p))
        return HTCLOSE;
    if (p.y() >= height() - kFrameWidth)
        return HTBOTTOM;
    if (p.y() >= kFrameWidth && p.y() < kFrameWidth + kSmallCaption && p.x() >= kFrameWidth &&
        p.x() < width() - kFrameWidth)
        return HTCAPTION;
    return HTBORDER;
}

void XWnd::PaintFrame() {
    auto dc = GetWindowDC();
    const QRect all(0, 0, width(), height());
    dc->FillSolidRect(all, 0xC0C0C0);
    // Raised edges of the thick frame.
    dc->SelectPen(Pen{PS_SOLID, 1, 0xFFFFFF});
    dc->MoveTo(0, height() - 1);
    dc->LineTo(0, 0);
    dc->LineTo(width() - 1, 0);
    dc->SelectPen(Pen{PS_SOLID, 1, 0x808080});
    // Goes on from the top right corner where the white line ended; changing the pen keeps the
    // position.
    dc->LineTo(width() - 1, height() - 1);
    dc->LineTo(0, height() - 1);
    const QRect caption(kFrameWidth, kFrameWidth, width() - 2 * kFrameWidth, kSmallCaption);
    dc->FillSolidRect(caption, 0x800000);
    dc->SelectFont(CaptionFont());
    dc->SetTextColor(0xFFFFFF);
    dc->SetBkMode(TRANSPARENT);
    // Decides on which side of the caption the text must stop short of the close box.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect box = CloseBox();
    QRect text = caption.adjusted(3, 0, -3, 0);
    if (rtl)
        text.setLeft(box.right() + 4);
    else
        text.setRight(box.left() - 4);
    dc->DrawText(GetWindowText(), text,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT |
                     (rtl ? DT_RTLREADING : 0)); // from the reading start
    dc->FillSolidRect(box, 0xC0C0C0);
    dc->SelectPen(Pen{PS_SOLID, 1, 0});
    const QRect cross = box.adjusted(3, 2, -3, -2);
    dc->MoveTo(cross.left(), cross.top());
    // A line leaves out its end point, so the target is one pixel beyond the corner to be drawn.
    dc->LineTo(cross.right() + 1, cross.bottom() + 1);
    dc->MoveTo(cross.right(), cross.top());
    dc->LineTo(cross.left() - 1, cross.bottom() + 1);
}

LRESULT XWnd::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    bool handled = false;
    // The drawing objects come first and may take a message away from both the mouse handler and
    // the pane.
    const LRESULT shapeResult = m_ShapeObjects.ShapeMessage(msg, wParam, lParam, handled);
    if (handled)
        return shapeResult;
    const LRESULT mouseResult = m_Mouse.Message(msg, wParam, lParam, handled);
    if (handled)
        return mouseResult;
    switch (msg) {
    case WM_NCCALCSIZE:
        if (wParam && lParam) {
            // Comes in as the window's rectangle and goes back as the client's, without frame and
            // caption.
            auto* r = reinterpret_cast<QRect*>(lParam);
            r->adjust(kFrameWidth, kFrameWidth + kSmallCaption, -kFrameWidth, -kFrameWidth);
        }
        return 0;
    case WM_NCHITTEST:
        return NcHitTest(mapFromGlobal(QPoint(PointParamX(lParam), PointParamY(lParam))));
    case WM_NCPAINT:
        PaintFrame();
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == WPARAM(HTCLOSE)) {
            // Closing takes a press and a release on the box; letting go elsewhere only clears the
            // flag.
            m_ClosePressed = true;
        } else if (wParam == WPARAM(HTBOTTOM)) {
            m_SizeDrag = true;
            // Screen position and height at the start; mouseMoveEvent works out each new height
            // from these two, so rounding does not add up.
            m_DragStartY = PointParamY(lParam);
            m_DragStartHeight = height();
            WindowProc(WM_SIZING, 0, 0);
        }
        return 0; // a caption click is swallowed: the pane cannot be moved
    case WM_NCLBUTTONUP: {
        const bool close = m_ClosePressed && wParam == WPARAM(HTCLOSE);
        m_ClosePressed = false;
        if (close)
            SendMessage(WM_CLOSE);
        return 0;
    }
    case WM_SIZING:
        m_Sizing = 1;
        return 1;
    case WM_EXITSIZEMOVE:
        Restack();
        m_Sizing = 0;
        // The dragged height becomes the pane's wish for later layouts.
        m_Place.height = height();
        return 0;
    case WM_CLOSE:
        if (!m_Closable)
            return 0;
        // Closing hides the pane and its axes but deletes nothing; what happens next is up to the
        // view.
        hide();
        if (m_YAxis)
            m_YAxis->hide();
        if (m_XAxis && m_XAxis->HasWindow())
            m_XAxis->hide();
        if (Window* view = View())
            view->SendMessage(CM_CLOSED, 0, reinterpret_cast<LPARAM>(this));
        return 0;
    case WM_HSCROLL:
        OnHScroll(static_cast<unsigned>(wParam & 0xFFFF), static_cast<unsigned>(wParam >> 16));
        return 0;
    case CM_GETTICKSTR: {
        GGraph* main = GetMainGGraph();
        if (!main || !lParam)
            return 0;
        return main->GetTickString(static_cast<int>(wParam >> 16),
                                   static_cast<int>(wParam & 0xFFFF),
                                   *reinterpret_cast<std::string*>(lParam));
    }
    case CM_GETTICKKEY: {
        GGraph* main = GetMainGGraph();
        if (!lParam)
            return 0;
        *reinterpret_cast<std::string*>(lParam) = main ? main->GetTickKey() : std::string();
        return 1;
    }
    case CM_GETTICKS:
        return GetMainGGraph() ? TickCount(GetSpan(), static_cast<int>(wParam)) : 0;
    case CM_SETLIMIT:
        if (lParam) {
            const double v = *reinterpret_cast<const double*>(lParam);
            // A non-zero wParam sets the maximum, 0 the minimum. Only the maximum redraws, so a
            // caller that sets both sends the minimum first.
            for (GGraph* g : m_Graphs)
                wParam ? g->SetMaxVal(v) : g->SetMinVal(v);
            if (wParam)
                Redraw();
        }
        return 0;
    case CM_NEWGID:
        return NewGraphID();
    case CM_FINDGRAPH: {
        // The pane's own graphs first, then the view, which is told by the last argument which
        // pane is asking.
        for (GGraph* g : m_Graphs)
            if (g->GetGid() == static_cast<int>(wParam))
                return reinterpret_cast<LRESULT>(g);
        Window* view = View();
        return view ? view->SendMessage(CM_FINDGRAPH, wParam, reinterpret_cast<LPARAM>(this)) : 0;
    }
    case CM_FINDSOURCE: {
        Window* view = View();
        return view ? view->SendMessage(CM_FINDSOURCE, wParam, reinterpret_cast<LPARAM>(this)) : 0;
    }
    case CM_SHOWINFO:
        if (m_Info)
            m_Info->ShowInfo(static_cast<int>(wParam));
        return 0;
    case CM_GETPARAM:
        return wParam == 0   ? static_cast<LRESULT>(m_BgColor)
               : wParam == 1 ? m_Mouse.IsCrossShown()
                             : 0;
    case CM_SETSCALE: {
        // lParam picks the flag, 0 for linear and anything else for percent. The reference stores
        // the new value in the pane, so graphs added later get it too.
        int& flag = lParam == 0 ? m_Linear : m_Percent;
        flag = static_cast<int>(wParam);
        for (GGraph* g : m_Graphs)
            g->SetScale(flag, lParam == 0 ? 0 : 1);
        if (m_YAxis)
            m_YAxis->SetScaleFlags(m_Linear, m_Percent);
        Redraw();
        InvalidateYAxis();
        return 0;
    }
    case CM_GRAPH: {
        // The pane takes over the series and deletes it at the end, so the sender must not use it
        // afterwards.
        auto* series = reinterpret_cast<plintar::PGraph*>(lParam);
        if (series) {
            // A graph chosen for the comparison is used once and then forgotten; without one, all
            // graphs are set against the series.
            if (m_CompareGraph)
                MakeRelative(m_CompareGraph, series);
            else
                for (GGraph* g : m_Graphs)
                    MakeRelative(g, series);
            m_CompareGraph = nullptr;
            Redraw();
            InvalidateYAxis();
            delete series;
        }
        return 0;
    }
    case WM_CONTEXTMENU:
        m_GraphCommands.ContextMenu(QPoint(PointParamX(lParam), PointParamY(lParam)));
        return 0;
    case CM_MOUSEMOVE2:
        if (lParam)
            m_Mouse.OnMouseMoveClient(*reinterpret_cast<const QPoint*>(lParam));
        return 0;
    case CM_GETVALUE:
        return GetValue(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    case CM_SETVALUE:
        return SetValue(static_cast<unsigned>(wParam), static_cast<long>(lParam));
    default:
        return Window::WindowProc(msg, wParam, lParam);
    }
}

// The view hands out the ids, which keeps them distinct across its panes; without a view the
// answer is 0.
int XWnd::NewGraphID() {
    Window* view = View();
    return view ? static_cast<int>(view->SendMessage(CM_NEWGID)) : 0;
}

GGraph* XWnd::FindGraph(int gid) {
    // Sent to the pane itself, so the search covers its own graphs and then goes on to the view.
    return reinterpret_cast<GGraph*>(SendMessage(CM_FINDGRAPH, static_cast<WPARAM>(gid)));
}

plintar::Source* XWnd::FindSource(int sid) {
    return reinterpret_cast<plintar::Source*>(SendMessage(CM_FINDSOURCE, static_cast<WPARAM>(sid)));
}

void XWnd::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    // Stacking and axes come before Redraw, which passes new limits to the Y axis.
    Restack();
    PlaceAxes();
    Redraw();
    // Only a drag of the frame is reported; a resize that comes from the layout stays quiet.
    if (m_Sizing)
        if (Window* view = View())
            view->SendMessage(CM_SIZING, 0, reinterpret_cast<LPARAM>(this));
}

void XWnd::mouseMoveEvent(QMouseEvent* e) {
    if (m_SizeDrag) {
        // Global, like the start position taken from the message. A drag from 500 to 530 on a pane
        // 200 high gives 230.
        const int y = static_cast<int>(e->globalPosition().y());
        // Frame and caption always remain, so the pane can still be gripped.
        const int minimum = 2 * kFrameWidth + kSmallCaption;
        resize(width(), std::max(m_DragStartHeight + y - m_DragStartY, minimum));
        e->accept();
        return;
    }
    const QPoint p = e->position().toPoint() - ClientOrigin();
    // A drag that began inside goes on when the mouse leaves the client area.
    if (ClientRect().contains(p) || m_Mouse.Dragging()) {
        m_Mouse.OnMouseMoveClient(p);
        e->accept();
        return;
    }
    Window::mouseMoveEvent(e);
}

void XWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && NcHitTest(e->position().toPoint()) == HTCAPTION) {
        // Accepted before the sheet opens, because DoModal returns only when it is closed.
        e->accept();
        ResSwitch rs;
        rs.Switch();
        GPropertySheet sheet("XWnd Properties", this);
        sheet.DoModal();
        return;
    }
    Window::mouseDoubleClickEvent(e);
}

void XWnd::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - ClientOrigin();
    if (ClientRect().contains(p)) {
        if (e->button() == Qt::LeftButton)
            m_Mouse.OnLButtonDown(p, e->modifiers());
        else if (e->button() == Qt::RightButton)
            m_Mouse.InfoHide(0);
        e->accept();
        return;
    }
    Window::mousePressEvent(e);
}

void XWnd::mouseReleaseEvent(QMouseEvent* e) {
    if (m_SizeDrag && e->button() == Qt::LeftButton) {
        m_SizeDrag = false;
        // Ends the resizing through the message, which restacks the pane and stores the new
        // height.
        WindowProc(WM_EXITSIZEMOVE, 0, 0);
    }
    const QPoint p = e->position().toPoint() - ClientOrigin();
    if (e->button() == Qt::LeftButton && m_Mouse.Dragging()) {
        m_Mouse.OnLButtonUp(p);
        e->accept();
        return;
    }
    Window::mouseReleaseEvent(e);
}

// ---- archive ----

void XWnd::Serialize(platform::Archive& ar) {
    // Read into copies: the checks and the lists below come before anything changes.
    int hRez = m_HRez, nextPen = m_Pens.m_NextPen;
    COLORREF bg = m_BgColor;
    int height = m_Place.height;
    std::string title = m_Title;
    int linear = m_Linear, percent = m_Percent, gridHorz = m_GridHorz, gridVert = m_GridVert;
    platform::SerializeFields(ar, hRez, nextPen, bg, height, title, linear, percent, gridHorz,
                              gridVert);
    if (ar.IsStoring()) {
        // The order from here on is the stored format: graphs, drawing objects, X axis, Y axis.
        // The loading part below must read in the same order.
        ar.WriteCount(static_cast<std::uint32_t>(m_Graphs.size()));
        for (GGraph* g : m_Graphs)
            ar.WriteObject(g);
        ar.WriteCount(static_cast<std::uint32_t>(m_Shapes.size()));
        for (GShape* shape : m_Shapes)
            ar.WriteObject(shape);
        for (GAxis* axis : {m_XAxis.data(), m_YAxis.data()}) {
            if (axis)
                axis->Serialize(ar);
            else
                ar.WriteLong(0);
        }
        return;
    }
    // Checked before use, so that a damaged archive fails here and not in the layout.
    platform::Archive::CheckScreenLength(height, "a pane's height");
    if (hRez > platform::Archive::kMaxScreenExtent)
        throw platform::ArchiveError("a pane of " + std::to_string(hRez) + " px per bar");
    const std::uint32_t count = ar.ReadCount();
    // Owned by this list until the end: if a later read throws, the objects are freed and the pane
    // keeps its old content.
    std::vector<std::unique_ptr<GGraph>> graphs =
        ReadOwnedList<GGraph>(ar, count, "a pane's graph list holds a null object");
    const std::uint32_t shapeCount = ar.ReadCount();
    ar.CheckAvailable(shapeCount, 2);
    std::vector<std::unique_ptr<GShape>> shapes =
        ReadOwnedList<GShape>(ar, shapeCount, "a pane's drawing-object list holds a null object");
    const GAxis::Record xRecord = GAxis::ReadRecord(ar);
    const GAxis::Record yRecord = GAxis::ReadRecord(ar);

    // All reading is done by now; only from this point on is the old content replaced.
    Clean();
    m_HRez = hRez < 1 ? 1 : hRez;
    m_Pens.m_NextPen = nextPen;
    m_BgColor = bg;
    m_Place.height = height;
    m_Title = std::move(title);
    m_Linear = linear;
    m_Percent = percent;
    m_GridHorz = gridHorz;
    m_GridVert = gridVert;
    SetAxisColor(m_BgColor);
    if (m_YAxis)
        m_YAxis->SetScaleFlags(m_Linear, m_Percent);
    // The graphs come in without watch or links; MakeLinks sets these up afterwards.
    for (auto& g : graphs)
        m_Graphs.push_back(g.release());
    for (auto& shape : shapes)
        m_Shapes.push_back(shape.release());
    if (m_XAxis)
        m_XAxis->ApplyRecord(xRecord);
    if (m_YAxis)
        m_YAxis->ApplyRecord(yRecord);
    // Kept for Create, in case the windows do not exist yet.
    m_LoadedAxes[0] = xRecord;
    m_LoadedAxes[1] = yRecord;
}

// ---- the other kinds ----

XInd::XInd(QWidget* parent) : XWnd(parent) {
    m_Kind = PaneKind::Indicator;
    m_Place.height = 60;
    m_XAxisHeight = 5;
    m_BgColor = 0xC0FFC0;
}

void XWnd::CreateSideAxis(int id, const QRect& rect, bool percent) {
    // Makes only a Y axis. Without an X axis of its own, the pane gets the time ticks from the
    // view through GetXAxis.
    Window* view = View();
    m_YAxis = NewAxis(view, this, id, "YAxis", 2, m_YAxisWidth);
    m_YAxis->SetDivisions(2);
    m_YAxis->SetOffsets(40, 5);
    m_YAxis->SetBackColor(m_BgColor);
    // A percent axis runs from 0 to 100 from the start, before any graph has set its limits.
    if (percent)
        m_YAxis->SetLimits(100, 0, 0);
    m_YAxis->setGeometry(rect);
    view->SendMessage(CM_NEWAXIS, 0, reinterpret_cast<LPARAM>(m_YAxis.data()));
    m_YAxis->show();
    m_YAxis->raise();
    stackUnder(m_YAxis);
}

void XInd::CreateAxes(const QRect& rect) {
    CreateSideAxis(kIndYAxisId, rect, true);
}

XVolume::XVolume(QWidget* parent) : XWnd(parent) {
    m_Kind = PaneKind::Volume;
    m_CaptionIncluded = 0;
    m_Place.height = 60;
    m_XAxisHeight = 5;
    m_BgColor = 0xFFFFC0;
}

GGraph* XVolume::NewGraph(plintar::PGraph* series, int lag, int lead) {
    GGraph* g = XWnd::NewGraph(series, lag, lead);
    // A null series gives no graph, and the null is passed on.
    if (g) {
        g->SetStyle(GGraph::Histogram);
        g->SetLimitFlags(GGraph::AutoMax);
    }
    return g;
}

void XVolume::CreateAxes(const QRect& rect) {
    // No fixed limits, unlike the indicator pane: the axis follows the graph's own range.
    CreateSideAxis(kVolYAxisId, rect, false);
}

} // namespace vantrel
