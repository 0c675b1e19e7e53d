/*
 * Runs a chart view: a stack of panes with the indicators on top, the price pane below them and
 * the volume pane at the bottom, above a 16-pixel bar. The panes talk to the view and to one
 * another through WindowProc, which finds graphs and sources, relays mouse moves and keeps the
 * selection. A series enters through ShowPGraph, which derives a volume series from it and has the
 * zoom fitted. Create must come before the layout has any panes to size. After a load,
 * UpdateAfterLoad links the panes first and then makes their drawing objects, which may have to
 * wait for data.
 */
#include "charting/GraphView.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>

#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "charting/GShape.h"
#include "charting/ResSwitch.h"
#include "charting/resources/ResourceIds.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "series/GFunc.h"
#include "series/PGraph.h"
#include "series/Source.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// The same numbers as SM_SELECT and SM_SETHREZ in GShape.h, so those messages from drawing objects
// reach the cases that use these names.
constexpr std::uint32_t CM_SELECT = 0x60D;
constexpr std::uint32_t CM_SETHREZ = 0x61E;
constexpr std::uint32_t kShapesTimer = 1000;
constexpr int kBarHeight = 16;
constexpr unsigned kVolumeIndicator = 13;
constexpr int kCandle = 16;
constexpr int kHistogram = 1;

// The QPointer turns null when the window is destroyed, so SendToMain answers 0 from then on
// instead of calling a dead window.
QPointer<Window>& MainSlot() {
    static QPointer<Window> main;
    return main;
}

LRESULT SendToMain(std::uint32_t msg, WPARAM w, LPARAM l) {
    Window* main = MainSlot().data();
    return main ? main->SendMessage(msg, w, l) : 0;
}

bool HasWindow(const XWnd& pane) {
    return pane.GetYAxis() != nullptr; // axes exist once the pane was created
}

GGraph* FindIn(const XWnd& pane, int gid) {
    for (GGraph* g : pane.Graphs())
        if (g->GetGid() == gid)
            return g;
    return nullptr;
}

// The string's text in each of the library's sets, the built-in English one first.
std::vector<std::string> EveryText(int id, const char* english) {
    std::vector<std::string> texts{english};
    for (const ResSwitch::Module& set : {ResSwitch::GetRese(), ResSwitch::GetResa()})
        if (set)
            if (std::optional<std::string> text = set->FindString(id))
                texts.push_back(*text);
    return texts;
}

// Tries the plain pane titles first, then the joined form of each language. With "%1 Of %2", the
// title "RSI Of Close" splits at " Of " into the name "RSI" and the source "Close", and the source
// goes through this function again. "MA Of RSI Of Close" is cut at the first " Of ", leaving "RSI
// Of Close" for the next round. The result is empty when the innermost source is not a title the
// library knows, or past the depth limit.
std::optional<std::string> TitleNow(const std::string& title, int depth) {
    if (depth > 16)
        return std::nullopt;
    for (const auto& [id, english] :
         {std::pair{res::IDS_CLOSE_TITLE, "Close"}, {res::IDS_VOLUME_TITLE, "Volume"}})
        for (const std::string& text : EveryText(id, english))
            if (text == title) {
                ResSwitch rs;
                rs.Switch();
                return Resources::LoadStringOr(id, english);
            }
    // An indicator over a pane: its name stays, its source is put in the language, which
    // also picks the form joining them.
    for (const std::string& form : EveryText(res::IDS_DERIVED_TITLE, "%1 Of %2")) {
        const std::size_t name = form.find("%1"), source = form.find("%2");
        if (name == std::string::npos || source == std::string::npos)
            continue;
        const bool nameFirst = name < source;
        const std::size_t first = std::min(name, source), second = std::max(name, source);
        const std::string head = form.substr(0, first);
        const std::string middle = form.substr(first + 2, second - first - 2);
        const std::string tail = form.substr(second + 2);
        // An empty middle would give no place to cut. The length test stands before the
        // comparisons because a title shorter than the tail would make the unsigned offset wrap
        // round.
        if (middle.empty() || title.size() < head.size() + middle.size() + tail.size() ||
            title.compare(0, head.size(), head) != 0 ||
            title.compare(title.size() - tail.size(), tail.size(), tail) != 0)
            continue;
        const std::string inner =
            title.substr(head.size(), title.size() - head.size() - tail.size());
        // Sources nest on their side of the name.
        const std::size_t cut = nameFirst ? inner.find(middle) : inner.rfind(middle);
        if (cut == std::string::npos)
            continue;
        const std::string left = inner.substr(0, cut), right = inner.substr(cut + middle.size());
        if (const auto from = TitleNow(nameFirst ? right : left, depth + 1))
            return plintar::DerivedTitle(nameFirst ? left : right, *from);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> LibraryTitleNow(const std::string& title) {
    return TitleNow(title, 0);
}

void SetMainWindow(Window* window) {
    MainSlot() = window;
}

Window* MainWindow() {
    return MainSlot().data();
}

GraphView::GraphView(QWidget* parent)
    : View(parent), m_Info(nullptr), m_BotLine(nullptr), m_ChartParams(this) {
    {
        // The panes' titles in the library's language.
        ResSwitch rs;
        rs.Switch();
        m_Price.m_Title = Resources::LoadStringOr(res::IDS_CLOSE_TITLE, "Close");
        m_Volume.m_Title = Resources::LoadStringOr(res::IDS_VOLUME_TITLE, "Volume");
    }
    m_Commands.Register();
}

GraphView::~GraphView() {
    m_ExcelGraph.reset(); // before the sources it watches
    KillTimer(kShapesTimer);
    // The watches carry this view as their context, so they end before the sources they are
    // attached to are deleted.
    m_SourceWatches.RemoveAll();
    for (XInd* ind : m_Inds)
        delete ind;
    m_Inds.clear();
    for (plintar::Source* s : m_Sources)
        delete s;
    m_Sources.clear();
    m_Databases.Release(); // after the sources that read them
    m_Axes.clear();
    if (m_RegSlot >= 0)
        SendToMain(res::WmChartRegister, static_cast<WPARAM>(m_RegSlot), 0);
}

// Works once: a second call finds the price pane's axes and returns false. Child ids count up from
// 1000 in order of creation, so the info window gets 1000, the volume pane 1001 and the price pane
// 1002; indicator panes take their ids from the same counter later.
bool GraphView::Create(Window* parent, const QRect& rect, int id) {
    if (HasWindow(m_Price))
        return false;
    m_NextChildId = 1000;
    if (parent)
        setParent(parent);
    SetDlgCtrlID(id);
    setGeometry(rect);
    show();

    m_Info.setParent(this);
    m_Info.SetWindowText("Info");
    m_Info.SetDlgCtrlID(m_NextChildId++);
    m_Info.setGeometry(rect.width() - 150, 0, 150, 80);
    m_Info.setVisible(SendToMain(res::WmChartShowInfo, 0, 0) != 0);

    const QRect local(0, 0, rect.width(), rect.height());
    m_Volume.Create(this, local, m_NextChildId++);
    m_Volume.show();
    m_Price.Create(this, local, m_NextChildId++);
    m_Price.m_Closable = 0;
    m_Price.show();
    // Starts the chain of covers, in which a pane points at the one above it: volume, price, then
    // the indicators from the oldest to the newest. OnNewInd, AttachInds and OnXWndClose keep that
    // order.
    m_Volume.SetCover(&m_Price);
    m_ChartParams.CreateFromLibrary();
    m_ChartParams.m_Target = this;
    m_Databases.SetManager(m_Databases.Manager()); // the dialog takes it and lists its databases
    return true;
}

void GraphView::ShowChartParams() {
    if (!m_ChartParams.Template())
        return;
    if (!m_StockId.empty())
        m_ChartParams.m_StockId = m_StockId;
    m_ChartParams.UpdateData(false);
    m_ChartParams.show();
    m_ChartParams.raise();
}

void GraphView::OnInitialUpdate() {
    m_DropTarget.Register(this);
    // The registration message has three uses: -1 asks for a slot and hands over the frame
    // rectangle, a slot with this view's pointer claims it, and the destructor sends the slot with
    // 0. An answer outside the range of a non-negative int counts as no slot, and then neither of
    // the other two is sent.
    const LRESULT slot = SendToMain(res::WmChartRegister, static_cast<WPARAM>(-1),
                                    reinterpret_cast<LPARAM>(&m_FrameRect));
    m_RegSlot = slot >= 0 && slot <= 0x7FFFFFFF ? static_cast<int>(slot) : -1;
    if (m_RegSlot >= 0)
        SendToMain(res::WmChartRegister, static_cast<WPARAM>(m_RegSlot),
                   reinterpret_cast<LPARAM>(this));
    {
        ResSwitch rs;
        rs.Switch();
        // The bar is created only when there is none yet, so running this again just places it.
        if (!m_BotLine.ScrollBar()) {
            m_BotLine.setParent(this);
            m_BotLine.CreateBar();
        }
        m_BotLine.PlaceBar(0, width(), height());
        m_BotLine.show();
        m_BotLine.raise();
        m_Info.setGeometry(width() - 150, 0, 150, 150);
    }
    UpdateAfterLoad();
}

// A title that LibraryTitleNow cannot trace back to the library's own strings gives nothing and
// stays as it is.
void GraphView::LanguageChanged() {
    std::vector<XWnd*> panes{&m_Price, &m_Volume};
    panes.insert(panes.end(), m_Inds.begin(), m_Inds.end());
    for (XWnd* pane : panes)
        if (const auto now = LibraryTitleNow(pane->m_Title); now && *now != pane->m_Title)
            pane->SetTitle(*now);
    m_BotLine.ReloadTips();
}

void GraphView::UpdateAfterLoad() {
    if (m_Loaded) {
        // The links come first because phase 1 of the shapes needs points in the price pane's main
        // series, and MakeLinks is what starts the sources. The pending flag lets the first source
        // event 65 try phase 1 again.
        MakeLinks();
        if (!m_TemplateMode) {
            CreateShapes(0);
            m_ShapesPending = 1;
        }
        m_Zoom.SetHRez(m_HRez);
        CreateShapes(1);
    }
    // A left edge of -1000 means there is no frame position to apply. Otherwise the nearest
    // enclosing MDI child takes the rectangle, with edges turned into a size: left 40 and right
    // 640 give a width of 600.
    if (m_FrameRect.left != -1000) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget()) {
            if (auto* frame = qobject_cast<MDIChildWnd*>(w)) {
                WindowPlacement wp = frame->GetWindowPlacement();
                wp.normalPosition =
                    QRect(m_FrameRect.left, m_FrameRect.top, m_FrameRect.right - m_FrameRect.left,
                          m_FrameRect.bottom - m_FrameRect.top);
                frame->SetWindowPlacement(wp);
                break;
            }
        }
    }
    LayOut();
}

// ---- layout ----

void GraphView::Redisplay(unsigned type, int cx, int cy) {
    // The order matters: the indicators are stacked from the top and the volume pane is sized
    // next, since the price pane is given the results of both.
    cy -= kBarHeight;
    const int d = SizeInds(type, cx, cy);
    const int e = m_Volume.Size(type, cx, cy, 0, -1);
    m_Price.Size(type, cx, cy, d, e);
}

int GraphView::SizeInds(unsigned type, int cx, int cy) {
    int y = 0;
    // The list runs from top to bottom and y is the sum so far: if two panes answer 120 each, the
    // second is placed at 120 and the sum returned is 240.
    for (XInd* ind : m_Inds)
        y += ind->Size(type, cx, cy, y, -1);
    return y;
}

void GraphView::LayOut() {
    // Before Create the panes have no axes, so an early call only asks for a repaint.
    if (HasWindow(m_Volume))
        Redisplay(0, width(), height());
    update();
}

void GraphView::OnSize(unsigned type, int cx, int cy) {
    if (m_BotLine.ScrollBar())
        m_BotLine.PlaceBar(type, cx, cy);
    // A resize can arrive while Create is still showing the view, before the bar or the panes
    // exist, hence the separate tests for each.
    if (HasWindow(m_Volume)) {
        Redisplay(type, cx, cy);
        if (type == 0)
            m_BotLine.SetBarRange(0, 0, m_PointCount, true);
        m_Zoom.ScheduleFit();
    }
}

void GraphView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    OnSize(0, e->size().width(), e->size().height());
}

void GraphView::paintEvent(QPaintEvent*) {
    // The panes paint themselves; nothing is erased under them.
}

// Answers a pane whose lower edge was dragged by resizing the pane below it. For the price pane
// that is the volume pane: with a view 600 high, a price bottom at 450 and a frame of 4, its
// height becomes 600 - 450 - 4 - 17 = 129. A pane that is neither the price pane nor an indicator
// changes nothing.
LRESULT GraphView::OnVSize(WPARAM, LPARAM paneParam) {
    auto* pane = reinterpret_cast<XWnd*>(paneParam);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    const int h = height();
    if (pane == &m_Price) {
        const QRect r = m_Price.geometry();
        m_Volume.SetHeight(h - (r.y() + r.height()) - frame - 17);
        m_Volume.Size(0, width(), h - kBarHeight, 0, -1);
        return 0;
    }
    auto it = std::find(m_Inds.begin(), m_Inds.end(), pane);
    if (it == m_Inds.end())
        return 0;
    // The list runs downwards, so the pane below is the next entry, or the price pane after the
    // last one. Its bottom edge is the fixed point: a dragged bottom of 200 and a next bottom of
    // 450 give a height of 250 + 4 + 1 = 255 with a frame of 4.
    XWnd* next = std::next(it) == m_Inds.end() ? static_cast<XWnd*>(&m_Price) : *std::next(it);
    const int draggedBottom = pane->geometry().y() + pane->geometry().height();
    const int nextBottom = next->geometry().y() + next->geometry().height();
    next->SetHeight(nextBottom - draggedBottom + frame + 1);
    next->Size(0, width(), h, draggedBottom, -1);
    return 0;
}

// Puts the new pane on top of the stack. With B above the older A, adding C makes C the cover of B
// and the list C, B, A. The scroll offset and resolution are copied so that its points line up
// with the price pane's. The view keeps ownership through m_Inds; the caller gets a plain pointer.
XInd* GraphView::OnNewInd() {
    auto* pane = new XInd;
    pane->m_Title = "Ind";
    pane->Create(this, QRect(0, 0, 10, 10), m_NextChildId++);
    pane->SetXShift(m_Price.GetXShift());
    pane->SetHRez(m_HRez);
    if (m_Inds.empty())
        m_Price.SetCover(pane);
    else
        m_Inds.front()->SetCover(pane);
    m_Inds.push_front(pane);
    pane->SetHeight(120);
    pane->show();
    LayOut();
    return pane;
}

void GraphView::OnXWndClose(XWnd* pane) {
    auto it = std::find(m_Inds.begin(), m_Inds.end(), pane);
    if (it == m_Inds.end())
        return; // the price and volume panes are part of the view
    XInd* ind = *it;
    // Off the list before anything else, so that the LayOut below does not size it and the
    // destructor does not delete it a second time.
    m_Inds.erase(it);
    if (m_CompareTarget == ind)
        m_CompareTarget = nullptr;
    // Every axis of the pane goes: they die with it.
    std::erase_if(m_Axes, [ind](GAxis* a) { return a->GetOwner() == ind; });
    // The chain of covers skipped the pane.
    XWnd* below = &m_Price;
    for (auto r = m_Inds.rbegin(); r != m_Inds.rend(); ++r) {
        below->SetCover(*r);
        below = *r;
    }
    // The topmost pane has no cover. Without this, closing the top pane would leave the one under
    // it pointing at a pane about to be deleted.
    below->SetCover(nullptr);
    ind->SetCover(nullptr);
    ind->hide();
    // The pane reported its closing from inside its own handler: it goes once that returns.
    ind->deleteLater();
    LayOut();
}

// ---- resolution and scrolling ----

void GraphView::OnHScroll(unsigned code, unsigned pos) {
    m_Zoom.OnHScroll(code, pos);
}

void GraphView::AddPoint() {
    int yAxisWidth = 0, xAxisHeight = 0;
    m_Price.GetMargins(yAxisWidth, xAxisHeight);
    // The x position of the end of the series: a span of 100 at 5 pixels a point, a shift of -200
    // and an axis width of 40 give 500 - 200 + 40 = 340.
    const int x = m_Price.GetSpan() * m_HRez + m_XShift + yAxisWidth;
    if (m_LastAddX == 0)
        m_LastAddX = x;
    // Repaints only the strip between the last end and the new one, 3 pixels wider on both sides:
    // 340 followed by 345 repaints 337 to 348. A remembered x of 0 stands for no earlier point, so
    // the first strip is just around the new end.
    UpdateViewBand(*this, QRect(QPoint(m_LastAddX - 3, 0), QPoint(x + 3, height())));
    m_LastAddX = x;
    ++m_PointCount;
    m_BotLine.SetBarRange(0, 0, m_PointCount, true);
}

int GraphView::AfterNewPoint(WPARAM, LPARAM) {
    return 0;
}

// ---- series ----

plintar::PGraph* GraphView::MakeVolume(plintar::PGraph* series) {
    // The volume series is computed from the price series by an indicator function and shares its
    // title. Callers hand the new object straight to the volume pane.
    auto* volume = new plintar::PGraph;
    plintar::GFunc func;
    func.SetType(kVolumeIndicator);
    volume->FillGraph(series, &func, 1);
    volume->WatchSource(nullptr, 0, 0);
    volume->SetTitle(series->GetTitle());
    return volume;
}

// With a main graph already in the price pane, the series is swapped inside the existing panes and
// the indicators get the new parent graph. Otherwise new graphs are made and styled. A series with
// id 0 gets a fresh id first, before a graph is built on it. A null series does nothing, yet the
// answer is still 1.
int GraphView::ShowPGraph(plintar::PGraph* series) {
    if (!series)
        return 1;
    if (series->GetGid() == 0)
        series->SetGid(NewGraphID());
    const bool intraday = series->GetTimeUnit() < plintar::UnitDays;
    // 30 December 1899 is day zero of OLE dates, so this value is a bare time of day, about 0.472.
    // It is given only to series whose time unit is below a day.
    const platform::OleDate start(1899, 12, 30, 11, 20, 0);
    m_Zoom.FitAfresh(); // a new series is fitted afresh
    if (m_Price.GetMainGGraph()) {
        m_Price.SetMainPGraph(series);
        m_Volume.SetMainPGraph(MakeVolume(series));
        for (XInd* ind : m_Inds)
            ind->SetParentGraph(m_Price.GetMainGGraph());
        // A swapped series sets the count outright, so going from 500 points to 300 shrinks it;
        // the other branch can only raise it.
        m_PointCount = series->GetSize();
    } else {
        GGraph* g = m_Price.NewGraph(series, 0, 0);
        g->SetStyle(kCandle);
        if (intraday)
            g->SetStartGraph(start);
        GGraph* v = m_Volume.NewGraph(MakeVolume(series), 0, 0);
        if (v && intraday)
            v->SetStartGraph(start);
        LayOut();
        m_PointCount = std::max(m_PointCount, series->GetSize());
    }
    m_Zoom.ScheduleFit();
    return 1;
}

int GraphView::ShowPGraph(plintar::PGraph* series, const plintar::GFunc* func) {
    if (!series)
        return 1;
    // Unlike the other overload, this one empties both panes first. The function graph is added
    // last, once the price pane holds the series.
    m_Price.Clean();
    m_Volume.Clean();
    if (GGraph* g = m_Price.ShowGraph(series))
        g->SetStyle(kCandle);
    if (GGraph* v = m_Volume.ShowGraph(MakeVolume(series)))
        v->SetStyle(kHistogram);
    m_Price.SetTitle(series->GetTitle());
    m_Volume.SetTitle(series->GetTitle());
    // A title the document already has is kept.
    if (Document* doc = GetDocument(); doc && doc->GetTitle().empty())
        doc->SetTitle(series->GetTitle());
    LayOut();
    m_BotLine.repaint();
    repaint();
    if (func)
        m_Price.AddFuncGraph(func);
    return 1;
}

GGraph* GraphView::NewGraph(plintar::PGraph* series, int lag) {
    return m_Price.NewGraph(lag, series);
}

plintar::PGraph* GraphView::GetMainPGraph() const {
    return m_Price.GetMainPGraph();
}

void GraphView::Reset() {
    m_Price.Reset();
    m_Volume.Reset();
}

double GraphView::Liquidity(const platform::OleDate& date) const {
    return m_Price.Liquidity(date);
}

// ---- after a load ----

int GraphView::MakeLinks() {
    plintar::PGraph* price = m_Price.GetMainPGraph();
    plintar::PGraph* volume = m_Volume.GetMainPGraph();
    // Two different objects with one id mean that the volume pane holds its own copy of the price
    // series. A volume series derived from the price pane's object replaces it, before the volume
    // pane makes its links.
    if (price && volume && price != volume && price->GetGid() == volume->GetGid())
        m_Volume.SetMainPGraph(MakeVolume(price));
    m_Price.MakeLinks();
    m_Volume.MakeLinks();
    AttachInds();
    for (plintar::Source* s : m_Sources) {
        // Watched before it is started, so that events raised during the start already reach
        // OnSourceEvent.
        WatchSource(s);
        m_Databases.StartSource(s);
    }
    update();
    return 1;
}

void GraphView::WatchSource(plintar::Source* source) {
    m_SourceWatches.Add(source->GetWatcher().Add(1, &GraphView::OnSourceEvent, this));
}

void GraphView::AttachInds() {
    for (XInd* ind : m_Inds) {
        // An indicator pane that came with a load may have no window yet; one that has its window
        // is only brought in line with the price pane.
        if (!HasWindow(*ind))
            ind->Create(this, QRect(0, 0, 10, 10), m_NextChildId++);
        ind->SetXShift(m_Price.GetXShift());
        ind->SetHRez(m_HRez);
        ind->show();
        ind->MakeLinks();
    }
    XWnd* below = &m_Price;
    for (auto r = m_Inds.rbegin(); r != m_Inds.rend(); ++r) {
        below->SetCover(*r);
        below = *r;
    }
}

// The context is the view that WatchSource passed in. While shapes are pending, event 65 runs
// phase 1, which answers 0 both when it finishes and when it leaves the work to the timer. So that
// branch runs once for a load, and later events just repaint.
int GraphView::OnSourceEvent(long, unsigned long event, void* context, void*, void*, void*) {
    auto* view = static_cast<GraphView*>(context);
    if (event == 65) {
        if (view->m_ShapesPending) {
            view->m_ShapesPending = view->CreateShapes(1);
            view->Zoom().Scroll();
        } else {
            view->update();
        }
    }
    return 0;
}

int GraphView::CreateShapes(int phase) {
    plintar::PGraph* main = m_Price.GetMainPGraph();
    // Phase 1 needs a main series with points; without them the timer is set and OnTimer calls
    // again when they have come. Phase 0 has no such condition.
    if (phase == 1 && (!main || main->GetSize() == 0)) {
        SetTimer(kShapesTimer, 1000);
        return 0;
    }
    m_Price.Objects().CreateShapes(phase);
    m_Volume.Objects().CreateShapes(phase);
    for (XInd* ind : m_Inds)
        ind->Objects().CreateShapes(phase);
    if (phase == 1) {
        // Linking waits until the panes have made their objects, since it looks for matching lines
        // across them.
        LinkVertLines();
        update();
    }
    return phase == 0 ? 1 : 0;
}

void GraphView::OnTimer(std::uint32_t id) {
    if (id != kShapesTimer)
        return;
    plintar::PGraph* main = m_Price.GetMainPGraph();
    if (main && main->GetSize() > 0) {
        // Stopped before the shapes are made, so they are made once rather than at each tick.
        KillTimer(kShapesTimer);
        CreateShapes(1);
    }
}

// ---- relays, vertical lines and colours ----

void GraphView::RelayToPane(XWnd& pane, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    pane.SendMessage(msg, wParam, lParam);
}

// Joins a vertical line of the price pane and its counterparts in the other panes into one ring.
// The limit of 1000 steps ends the search when a ring does not lead back to its first line.
void GraphView::LinkVertLines() {
    auto inRing = [](GShape* first, GShape* g) {
        if (g == first)
            return true;
        int n = 0;
        for (GShape* p = first->RingNext(); p && p != first && n < 1000; p = p->RingNext(), ++n)
            if (p == g)
                return true;
        return false;
    };
    std::vector<XWnd*> others{&m_Volume};
    others.insert(others.end(), m_Inds.begin(), m_Inds.end());
    const std::vector<GShape*> lines = m_Price.Shapes();
    for (GShape* first : lines) {
        if (first->GetKind() != GShape::VertLine || first->IsRemoving())
            continue;
        // The other panes are asked for their line with the same control id, carried above the low
        // four bits: id 37 is sent as 592.
        const WPARAM id = static_cast<WPARAM>(first->GetDlgCtrlID()) << 4;
        // Walks to the last member before the ring returns to the first, so that new lines join at
        // the end, in pane order.
        GShape* last = first;
        for (GShape* p = first->RingNext(); p && p != first; p = p->RingNext())
            last = p;
        for (XWnd* pane : others) {
            auto* line = reinterpret_cast<GShape*>(pane->SendMessage(SM_VERTLINE, id, 0));
            // A line already in a ring stays where it is.
            if (!line || line->RingNext() || inRing(first, line))
                continue;
            last->LinkAfter(line);
            last = line;
        }
    }
}

void GraphView::SetColor(COLORREF c) {
    // A window may answer by changing the selection: walk a copy.
    const std::vector<QPointer<Window>> selection = m_Selection;
    // A window destroyed by an earlier answer in this loop reads as null here and is passed over.
    for (const QPointer<Window>& w : selection)
        if (w)
            w->SendMessage(CM_SETCOLOR, 0, static_cast<LPARAM>(c));
}

// ---- messages ----

LRESULT GraphView::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case CM_STATUS:
        // Only this status id with a text is shown, and it goes on to the main window; other
        // status messages end here.
        if (wParam == 0xFFFFFF && lParam) {
            m_Info.SetText(*reinterpret_cast<const std::string*>(lParam));
            SendToMain(CM_STATUS, wParam, lParam);
        }
        return 0;
    case CM_RANGE:
        return 0;
    case CM_NEWIND:
        return reinterpret_cast<LRESULT>(OnNewInd());
    case CM_CONTEXT:
        // The pane's request record carries the screen point.
        if (const auto* request = reinterpret_cast<const ContextRequest*>(lParam);
            request && request->point)
            m_Commands.OnContext(*request->point);
        return 0;
    case CM_NEWAXIS:
        // The axes are listed but not owned: OnXWndClose and the destructor drop the pointers
        // without deleting them.
        if (lParam)
            m_Axes.push_back(reinterpret_cast<GAxis*>(lParam));
        return 0;
    case CM_NEWGID:
        return NewGraphID();
    case CM_FINDGRAPH: {
        const int gid = static_cast<int>(wParam);
        auto* asking = reinterpret_cast<XWnd*>(lParam);
        // The asking pane is skipped, then the search runs through the price pane and the
        // indicators from the top. The volume pane is not searched, and 0 means that no graph has
        // the id.
        if (asking != &m_Price)
            if (GGraph* g = FindIn(m_Price, gid))
                return reinterpret_cast<LRESULT>(g);
        for (XInd* ind : m_Inds)
            if (ind != asking)
                if (GGraph* g = FindIn(*ind, gid))
                    return reinterpret_cast<LRESULT>(g);
        return 0;
    }
    case CM_FINDSOURCE:
        for (plintar::Source* s : m_Sources)
            if (s->GetID() == static_cast<int>(wParam))
                return reinterpret_cast<LRESULT>(s);
        return 0;
    case CM_SIZING:
        return OnVSize(wParam, lParam);
    case CM_CLOSED:
        OnXWndClose(reinterpret_cast<XWnd*>(lParam));
        return 0;
    case CM_SELECT: {
        auto* object = reinterpret_cast<Window*>(lParam);
        // Windows that went away without saying so leave the selection too.
        std::erase_if(m_Selection, [](const QPointer<Window>& w) { return w.isNull(); });
        // A flag other than 1 takes the object out; an object that is not selected is ignored.
        if (wParam == 1) {
            m_Selection.emplace_back(object);
        } else {
            auto it = std::find(m_Selection.begin(), m_Selection.end(), object);
            if (it != m_Selection.end())
                m_Selection.erase(it);
        }
        return 1;
    }
    case CM_MOUSEMOVE3:
        // With the crosshair off, only moves with a first parameter of 10 or more are passed on.
        if (m_CrossHair || wParam >= 10) {
            RelayToPane(m_Price, msg, wParam, lParam);
            RelayToPane(m_Volume, msg, wParam, lParam);
            for (XInd* ind : m_Inds)
                RelayToPane(*ind, msg, wParam, lParam);
        }
        return 0;
    case CM_TOOLPARAMS:
        // Tool 0 means that no tool is chosen, so there is neither a cursor nor a type to answer.
        if (m_ToolId == 0)
            return 0;
        if (wParam == 1)
            return reinterpret_cast<LRESULT>(m_Tools.Cursor(m_ToolId, static_cast<int>(lParam)));
        if (wParam == 2)
            return ChartTools::ToolType(m_ToolId);
        return 0;
    case CM_GETXAXIS: {
        // The price pane always carries its own X axis; never ask back.
        GAxis* x = m_Price.GetXAxis();
        return reinterpret_cast<LRESULT>(x && x->GetOwner() == &m_Price ? x : nullptr);
    }
    case CM_QUERY:
        return wParam == 0 ? m_Portfolio : 0;
    case CM_NEWPOINT: {
        auto* g = reinterpret_cast<GGraph*>(lParam);
        if (g && g->GetSpan() > m_PointCount) {
            m_PointCount = g->GetSpan();
            m_BotLine.SetBarRange(0, 0, m_PointCount, true);
            // The first point in view, sent as a scroll after the range has grown: a shift of -250
            // at 5 pixels a point gives 50. A shift of 0 or more has nothing scrolled off to the
            // left and needs no such step.
            const int p = -(m_XShift / m_HRez);
            if (m_XShift < 0 && p < m_PointCount)
                OnHScroll(SB_THUMBTRACK, static_cast<unsigned>(p));
            m_Zoom.ScheduleFit();
        }
        AfterNewPoint(0, lParam);
        return 0;
    }
    case CM_NEWSOURCE: {
        auto* s = reinterpret_cast<plintar::Source*>(lParam);
        // Owned once: a source announced twice is not deleted twice.
        if (s && std::find(m_Sources.begin(), m_Sources.end(), s) == m_Sources.end()) {
            m_Sources.push_back(s);
            // CM_FINDSOURCE looks sources up by this id, so a source announced again keeps the one
            // it has.
            s->SetID(NewGraphID());
        }
        return 0;
    }
    case SM_VERTLINE: {
        // A vertical line in the price pane, repeated in every other pane and linked to it.
        auto* line = reinterpret_cast<GShape*>(m_Price.SendMessage(msg, wParam, lParam));
        if (line) {
            m_Price.Objects().AddVLines(&m_Volume);
            for (XInd* ind : m_Inds)
                m_Price.Objects().AddVLines(ind);
        }
        return reinterpret_cast<LRESULT>(line);
    }
    case CM_SETHREZ:
        return m_Zoom.OnSetHrez(static_cast<int>(wParam), reinterpret_cast<const int*>(lParam));
    case CM_COMPANYOK:
        m_Requests.OnCompanyOk(static_cast<int>(wParam));
        return 0;
    case CM_NEWGRAPH:
        m_Requests.OnNewGraph(static_cast<unsigned>(wParam),
                              reinterpret_cast<const PaneRect*>(lParam));
        return 0;
    case CM_MAKEGRAPH:
        // Remembered past this message, which is why OnXWndClose clears it when that pane goes.
        m_CompareTarget = reinterpret_cast<XWnd*>(lParam);
        ShowChartParams();
        return 0;
    case WM_HSCROLL:
        // The scroll code is in the low 16 bits and the position above them: 0x00320005 gives code
        // 5 and position 50.
        OnHScroll(static_cast<unsigned>(wParam & 0xFFFF), static_cast<unsigned>(wParam >> 16));
        return 0;
    default:
        return View::WindowProc(msg, wParam, lParam);
    }
}

} // namespace vantrel
