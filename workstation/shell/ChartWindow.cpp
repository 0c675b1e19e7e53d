/*
 * Implements the chart window: a frame with a vertical drawing tool bar, and a view that shows one
 * symbol at one time unit. The view owns the requests that feed its series: the current one, those
 * cached by symbol, unit and count, and one per overlaid symbol. Changing symbol or unit caches
 * the current request first; Reload then shows a cached series or has the openers request a new
 * one. A document is read in two steps, with FinishLoad running once the view is visible. Charts
 * are also linked as masters and followers by messages that carry window handles.
 */
#include "workstation/shell/ChartWindow.h"

#include <algorithm>
#include <cstdio>

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QShowEvent>

#include "charting/ChartHelpers.h"
#include "charting/ChartMessages.h"
#include "charting/GAxis.h"
#include "charting/GGraph.h"
#include "platform/core/ArchiveFields.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Resources.h"
#include "series/PGraph.h"
#include "workstation/feed/links/MetaStockWriter.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/feed/requests/Sink.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/WorkspaceFile.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/PopupMenus.h"
#include "workstation/toolkit/SharedHelpers.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/SymbolFilters.h"

namespace olbem {

using namespace platform::gui;

namespace {

constexpr std::uint32_t kAlignRight = 0x4000; // CBRS_ALIGN_RIGHT

struct UnitCommand {
    std::uint32_t id;
    int unit, count;
};
// Unit 3 stands for minutes, 4 for hours and 5 for days, so 3 with 10 is a ten-minute chart.
// GraphsMenu finds its submenu by the first entry's id, so that entry must remain one that the
// submenu holds.
constexpr UnitCommand kUnitCommands[] = {
    {res::ID_MAIN_GRAPHS_1MIN, 3, 1},  {res::ID_MAIN_GRAPHS_2MIN, 3, 2},
    {res::ID_MAIN_GRAPHS_5MIN, 3, 5},  {res::ID_MAIN_GRAPHS_10MIN, 3, 10},
    {res::ID_MAIN_GRAPHS_1HOUR, 4, 1}, {res::ID_MAIN_GRAPHS_DAILY, 5, 1}};

// A missing setting and an empty one both return an empty string; found tells them apart. Without
// an application the setting counts as missing.
std::string Setting(const std::string& name, bool* found = nullptr) {
    std::string value;
    const COlbemApp* app = COlbemApp::Instance();
    const bool has = app && app->GetSetting(name, value);
    if (found)
        *found = has;
    return value;
}

// The symbol of a cache key: a symbol may itself hold points, the two numbers never do.
std::string KeySymbol(const std::string& key) {
    // Searches from the end: "AB.C.3.10" splits before 10, then before 3, and leaves "AB.C".
    const std::size_t count = key.rfind('.');
    // A point at position 0 is excluded because count - 1 would wrap around. A key with fewer than
    // two points, or with nothing before them, gives an empty symbol.
    const std::size_t unit =
        count == std::string::npos || count == 0 ? std::string::npos : key.rfind('.', count - 1);
    return unit == std::string::npos || unit == 0 ? std::string() : key.substr(0, unit);
}

std::string SymbolName(const std::string& symbol, platform::Language language) {
    std::string name;
    if (COlbemApp* app = COlbemApp::Instance())
        app->Tables().LookupSymbolName(symbol, name, language);
    return name.empty() ? symbol : name;
}

std::string SymbolName(const std::string& symbol) {
    const COlbemApp* app = COlbemApp::Instance();
    return SymbolName(symbol, app ? app->InterfaceLanguage() : platform::Language::English);
}

// A series titled by its symbol's name in either language takes the name in the interface
// language; its indicators follow it.
void RenameSeries(plintar::PGraph* series) {
    std::string database, symbol;
    long number = 0;
    if (!series || !series->GetID(database, symbol, number) || symbol.empty())
        return;
    const std::string title = series->GetTitle();
    const std::string now = SymbolName(symbol);
    if (title == now)
        return;
    // A title that matches the symbol's name in neither language was set some other way and is
    // kept.
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic})
        if (title == SymbolName(symbol, language)) {
            series->SetTitle(now);
            return;
        }
}

// Split windows hold charts as panes, archived as a chart document is.
[[maybe_unused]] const bool g_chartPanes =
    RegisterPaneKind({"GraphView2", [] { return static_cast<Window*>(new GraphView2); },
                      [](QWidget& pane, platform::Archive& ar) {
                          // The cast relies on the factory registered above, which makes
                          // GraphView2 panes for this kind.
                          static_cast<GraphView2&>(pane).SerializeForDocument(ar);
                      }});

} // namespace

// --- GraphFrm ---

GraphFrm::GraphFrm(QWidget* parent) : TMDIChildWnd(parent) {
    setObjectName("GraphFrm");
    SetHelpTopic("Graphs.htm", 0);
    SetStandardButtonCount(3);
    m_bar = new NToolBar;
    // The buttons are loaded after the bar exists, and m_barReady is true when both steps succeed.
    m_barReady = m_bar->Create(this, WS_VISIBLE | CBRS_ALIGN_TOP, int(kToolBarId)) &&
                 m_bar->LoadToolBar(res::IDR_SELTYPE);
    m_bar->SetBarStyle(m_bar->GetBarStyle() | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC);
    m_bar->EnableDocking(kAlignRight);
    m_bar->SetVertical(true);
    // The drawing commands go to the chart, not to the frame.
    m_bar->EnableIdleUpdate(this);
}

// A right press on the caption starts dragging the document. The message is consumed even when
// there is no document, so the base class does not see it.
LRESULT GraphFrm::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_NCRBUTTONDOWN && int(w) == HTCAPTION) {
        if (Document* doc = ActiveDocument()) {
            QMimeData* data =
                MakeDragData({{RegisterClipboardFormat("_MainDoc"), MainDocPayload(*doc)}});
            DoDragDrop(data, DROPEFFECT_COPY, this);
        }
        return 0;
    }
    return TMDIChildWnd::WindowProc(msg, w, l);
}

// Hides the buttons of the frame's standard bar except theme, visuals and hide; separators are
// left as they are.
void GraphFrm::CustomizeBar() {
    XToolbar* bar = ToolBar();
    if (!bar)
        return;
    for (int i = 0; i < bar->GetButtonCount(); ++i)
        if (const TBBUTTON* b = bar->GetButton(i); b && !(b->fsStyle & TBSTYLE_SEP)) {
            const std::uint32_t id = std::uint32_t(b->idCommand);
            if (id != res::ID_FRAME_THEME && id != res::ID_MAINVIEW_VISUALS &&
                id != res::ID_MAINVIEW_HIDE)
                bar->HideButton(id);
        }
}

void GraphFrm::showEvent(QShowEvent* e) {
    TMDIChildWnd::showEvent(e);
    // The chart is in place now: its tools take their states from it at once.
    if (m_bar)
        m_bar->UpdateStates(*this);
}

int GraphFrm::RightBarWidth() const {
    return m_bar ? m_bar->sizeHint().width() : 0;
}

void GraphFrm::AfterLayoutBars() {
    if (!m_bar)
        return;
    const QMargins m = contentsMargins();
    const int w = RightBarWidth();
    // The bar fills the right contents margin: in a frame 500 wide with a right margin of 30 its
    // left edge is at 470. The height stops at 0 when the frame is lower than its two margins.
    m_bar->setGeometry(width() - m.right(), m.top(), w,
                       std::max(0, height() - m.top() - m.bottom()));
    m_bar->raise();
}

// --- GraphView2 ---

GraphData* GraphView2::Held::Live() const {
    // A request may have been deleted elsewhere, so the id is looked up and the result compared
    // with the stored pointer. A stale pointer is compared here but not dereferenced.
    return request && FindSink(id) == request ? request : nullptr;
}

GraphView2::Services& GraphView2::GetServices() {
    // One set of hooks serves the whole process, so a hook that is set applies to each chart view.
    static Services services;
    return services;
}

GraphView2::GraphView2() {
    setObjectName("GraphView2");
    Create(nullptr, QRect(0, 0, 468, 400), 59648);
    if (COlbemApp* app = COlbemApp::Instance())
        Databases().SetManager(app->ChartDatabases());
    ApplySettings();
    AddCommands();
    OnInitialUpdate();
}

GraphView2::~GraphView2() {
    KillTimer(kFollowTimer);
    // Partners are told while this window's handle still exists; otherwise their link lists would
    // keep a handle to a destroyed chart.
    Unlink();
    // Each request once; the end of the run may have deleted them all already.
    std::vector<GraphData*> owned;
    // A request is often both current and cached, so the pointers are gathered without repeats
    // before the first one is deleted.
    auto own = [&owned](const Held& h) {
        if (GraphData* r = h.Live(); r && std::find(owned.begin(), owned.end(), r) == owned.end())
            owned.push_back(r);
    };
    for (const auto& [key, held] : m_cache)
        own(held);
    own(m_current);
    for (const auto& [symbol, held] : m_overlays)
        own(held);
    for (GraphData* r : owned)
        delete r;
}

// Each setting overrides a value when it is present. Callers of the colour helper put the present
// colour in first, so a missing or unreadable text leaves it as it was.
void GraphView2::ApplySettings() {
    auto colour = [](const std::string& name, COLORREF& out) {
        bool found = false;
        const std::string text(platform::TrimBlanks(Setting(name, &found)));
        unsigned long v = 0;
        // Reads up to eight hexadecimal digits: "FF0000" gives 0xFF0000. Text that does not start
        // as a number fails the match.
        if (found && std::sscanf(text.c_str(), "%08lx", &v) == 1)
            out = COLORREF(v);
    };
    COLORREF c = m_Price.m_BgColor;
    colour("GraphPriceBgCol", c);
    m_Price.SetBgColor(c);
    c = m_Volume.m_BgColor;
    colour("GraphVolumeBgCol", c);
    m_Volume.SetBgColor(c);
    // The price and volume panes share the eight pens, so each colour is written to both.
    for (int i = 0; i < 8; ++i) {
        char name[24];
        std::snprintf(name, sizeof name, "GraphPenCol%d", i);
        c = m_Price.m_Pens.m_PenColors[i];
        colour(name, c);
        m_Price.m_Pens.m_PenColors[i] = c;
        m_Volume.m_Pens.m_PenColors[i] = c;
    }
    auto flag = [](const std::string& name, int& out) {
        bool found = false;
        const std::string text = Setting(name, &found);
        // Any text other than "0" switches the flag on, an empty one included.
        if (found)
            out = text == "0" ? 0 : 1;
    };
    flag("GraphGridHorz", m_Price.m_GridHorz);
    m_Volume.m_GridHorz = m_Price.m_GridHorz;
    flag("GraphGridVert", m_Price.m_GridVert);
    m_Volume.m_GridVert = m_Price.m_GridVert;
    COLORREF fg = 0;
    bool hasFg = false;
    Setting("GraphAxisFgCol", &hasFg);
    if (hasFg) {
        // Starts from the price pane's own axis colour, so a present but unreadable setting gives
        // the other axes that colour and not black.
        fg = m_Price.GetYAxis() ? m_Price.GetYAxis()->m_FgColor : 0xFF0000;
        colour("GraphAxisFgCol", fg);
        for (vantrel::XWnd* pane :
             {static_cast<vantrel::XWnd*>(&m_Price), static_cast<vantrel::XWnd*>(&m_Volume)}) {
            if (vantrel::GAxis* axis = pane->GetYAxis())
                axis->m_FgColor = fg;
            if (vantrel::GAxis* axis = pane->GetXAxis())
                axis->m_FgColor = fg;
        }
    }
}

void GraphView2::AddCommands() {
    for (const UnitCommand& c : kUnitCommands) {
        AddCommand(c.id, [this, c] { OnTimeUnit(c.unit, c.count); });
        // Overlays are loaded at the unit on screen, so the unit commands are disabled while there
        // are overlays; otherwise the main series would change unit without them.
        AddUpdate(c.id, [this](CmdUI& ui) { ui.Enable(m_overlays.empty()); });
    }
    AddCommand(res::ID_GRAPH_MENU, [this] { OnShowMenu(); });
    AddCommand(res::ID_SCROLL, [this] { OnNext(); });
    AddUpdate(res::ID_SCROLL, [this](CmdUI& ui) { ui.Enable(m_cache.size() > 1); });
    AddCommand(res::ID_GRAPHS_TOMETASTOCK, [this] { OnToMetaStock(); });
    AddCommand(res::ID_GRAPHS_UPLOAD, [this] { OnUpload(); });
    AddUpdate(res::ID_GRAPHS_UPLOAD, [](CmdUI& ui) {
        const Services& h = GetServices();
        // The same three conditions are tested again in OnUpload, which can be reached without
        // this update having run.
        ui.Enable(h.uploadDialog && h.mayUpload && h.mayUpload());
    });
    AddCommand(res::ID_GRAPHS_USEASTEMPLA, [this] { OnUseAsTemplate(); });
    AddUpdate(res::ID_GRAPHS_USEASTEMPLA, [this](CmdUI& ui) {
        ui.Enable(GetDocument() && !GetDocument()->GetPathName().empty());
    });
}

// Prefers the opener that made this chart and falls back on the application's. The result may be
// null, so callers check it.
ChartOpeners* GraphView2::Openers() const {
    if (m_openers)
        return m_openers;
    AppDocuments* docs = AppDocuments::Instance();
    return docs ? docs->Charts() : nullptr;
}

void GraphView2::OnInitialUpdate() {
    // Before the library's: a window takes one drop target, and this one also takes colours.
    m_symbolDrop.Register(this);
    GraphView::OnInitialUpdate();
}

GraphData* GraphView2::Current() const {
    return m_current.Live();
}

std::vector<std::string> GraphView2::CacheKeys() const {
    std::vector<std::string> keys;
    for (const auto& [key, held] : m_cache)
        keys.push_back(key);
    return keys;
}

// Symbol "AB.C", unit 3 and count 10 give "AB.C.3.10"; KeySymbol takes the symbol out again and
// depends on this form.
std::string GraphView2::CacheKey(const std::string& symbol, int unit, int count) {
    return symbol + "." + std::to_string(unit) + "." + std::to_string(count);
}

// Looks in the cache and the overlays but not at m_current, so a caller about to delete a request
// has to consider that one itself. Pointers are merely compared, so dead entries do no harm.
bool GraphView2::IsHeld(const GraphData* request) const {
    for (const auto& [key, held] : m_cache)
        if (held.request == request)
            return true;
    for (const auto& [symbol, held] : m_overlays)
        if (held.request == request)
            return true;
    return false;
}

void GraphView2::ShowPGraph(plintar::PGraph* graph) {
    GraphView::ShowPGraph(graph);
}

void GraphView2::AddPGraph(plintar::PGraph* graph) {
    NewGraph(graph, 0);
}

void GraphView2::SetRequest(std::unique_ptr<GraphData> request) {
    // The replaced request is deleted unless the cache or an overlay still lists it. Handing in
    // the current request again must not delete it either, hence the last comparison.
    if (GraphData* old = m_current.Live(); old && !IsHeld(old) && old != request.get())
        delete old;
    GraphData* r = request.release();
    // The id is stored beside the pointer, because Live needs both.
    m_current = Held{r, r ? r->GetId() : 0};
}

void GraphView2::SetChartInfo(const std::string& caption, int unit, int count,
                              const std::string& symbol) {
    m_unit = unit;
    m_count = count;
    m_symbol = symbol;
    m_StockId = symbol;
    SetTitle(caption, 1);
}

void GraphView2::LanguageChanged() {
    GraphView::LanguageChanged();
    // Series on the price pane and cached ones that are not on screen are both renamed, so
    // switching back later shows the new language as well.
    for (vantrel::GGraph* graph : m_Price.Graphs())
        RenameSeries(graph->GetPGraph());
    for (const auto& [key, held] : m_cache)
        if (GraphData* request = held.Live())
            RenameSeries(request->GetGraph());
    if (m_symbol.empty())
        return;
    // Rebuilds the caption as it would have been made in each language. On a match it is made
    // again in the current language; a caption that came from elsewhere stays.
    for (platform::Language language : {platform::Language::English, platform::Language::Arabic})
        if (m_caption ==
            ChartOpeners::Caption(m_count, m_unit, SymbolName(m_symbol, language), language)) {
            SetTitle(ChartOpeners::Caption(m_count, m_unit, SymbolName(m_symbol)), 1);
            break;
        }
    update();
}

// Without force an existing caption wins over the text. The document and the frame are set from
// m_caption in either case, which also brings them back into line.
void GraphView2::SetTitle(const std::string& text, int force) {
    if (force || m_caption.empty())
        m_caption = text;
    if (Document* doc = GetDocument())
        doc->SetTitle(m_caption);
    if (MDIChildWnd* frame = AppDocuments::FrameOf(GetDocument()))
        frame->SetWindowText(m_caption);
}

void GraphView2::SetTitleIfEmpty(const std::string& text) {
    SetTitle(text, 0);
}

void GraphView2::SetTimeUnit(int unit, int count) {
    m_unit = unit;
    m_count = count;
}

bool GraphView2::LoadTemplate(const std::filesystem::path& file) {
    const bool was = m_templateLoaded;
    // Set before the read, because Serialize consults it to decide whether the file's symbol and
    // caption apply. A failed read puts the former value back.
    m_templateLoaded = true;
    // A chart document read as the template; else a template the library's own command saved.
    std::string error;
    bool ok = GraphView::LoadTemplate(file, &error);
    if (!ok) {
        m_templateLoaded = was;
        return false;
    }
    return true;
}

void GraphView2::Reattach() {
    MakeLinks();
    CreateShapes(1);
    // With a left edge of -1000 the stored rectangle is not used and the frame keeps its place.
    if (m_FrameRect.left != -1000)
        if (MDIChildWnd* frame = AppDocuments::FrameOf(GetDocument())) {
            // Inside an MDI area the sub-window carries position and size, so it is moved in place
            // of the frame it contains.
            QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
            outer->setGeometry(m_FrameRect.left, m_FrameRect.top,
                               m_FrameRect.right - m_FrameRect.left,
                               m_FrameRect.bottom - m_FrameRect.top);
            outer->showNormal();
        }
    if (m_templateLoaded)
        Zoom().SetHRez(m_HRez);
}

void GraphView2::SetDefaultLayout() {
    Zoom().SetHRez(5);
    if (MDIChildWnd* frame = AppDocuments::FrameOf(GetDocument())) {
        QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
        // Not moved: in a right-to-left area the window keeps its right edge.
        const QRect was = outer->geometry();
        // With x 100 and width 600 the right edge is 700, so the new x is 100 + 600 - 468 = 232.
        if (outer->isRightToLeft())
            outer->setGeometry(was.x() + was.width() - 468, was.y(), 468, 400);
        else
            outer->resize(468, 400);
    }
}

void GraphView2::SetSavedFrameRect(const QRect& rect) {
    // QRect's right and bottom are the last pixels inside, while Reattach computes the width as
    // right minus left. A rectangle at 10 with width 468 has right 477 and is stored as 478.
    m_FrameRect = {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

// ---- the document ----

void GraphView2::Serialize(platform::Archive& ar) {
    // Read into copies: the view's own part throws before anything here changes.
    std::string symbol = m_symbol, caption = m_caption;
    int unit = m_unit, count = m_count;
    // The order of these fields, ahead of the library's part, is the file format for storing and
    // loading alike.
    platform::SerializeFields(ar, symbol, caption, unit, count);
    GraphView::Serialize(ar);
    if (ar.IsStoring())
        return;
    // A chart file used as a template supplies layout, not content: the symbol is emptied and the
    // caption, unit and count stay as they were.
    m_symbol = m_templateLoaded ? std::string() : std::move(symbol);
    if (!m_templateLoaded) {
        m_caption = std::move(caption);
        m_unit = unit;
        m_count = count;
        m_StockId = m_symbol;
    }
    m_calendarReady = true;
}

// Counts graphs and shapes pane by pane: price, volume, then the indicators. An added or removed
// indicator pane shows through the length of the list.
std::vector<std::size_t> GraphView2::Content() const {
    std::vector<std::size_t> content{m_Price.Graphs().size(), m_Price.Shapes().size(),
                                     m_Volume.Graphs().size(), m_Volume.Shapes().size()};
    for (const vantrel::XInd* pane : Inds()) {
        content.push_back(pane->Graphs().size());
        content.push_back(pane->Shapes().size());
    }
    return content;
}

bool GraphView2::ChangedSinceStored() const {
    // Counts are compared, not contents, so a shape added and removed again leaves no change.
    // Before the first KeepAsStored nothing counts as changed.
    return m_stored && Content() != *m_stored;
}

void GraphView2::KeepAsStored() {
    m_stored = Content();
}

void GraphView2::SerializeForDocument(platform::Archive& ar) {
    Serialize(ar);
    if (!ar.IsLoading()) {
        KeepAsStored();
        return;
    }
    // The document is read into a view made before it, whose frame is not placed yet.
    if (isVisible())
        FinishLoad();
    else
        m_loadPending = true;
}

void GraphView2::showEvent(QShowEvent* e) {
    GraphView::showEvent(e);
    if (m_loadPending) {
        // Cleared before the call, so that a further show event cannot start the same load again.
        m_loadPending = false;
        FinishLoad();
    }
}

// Ends in one of three ways. Without a symbol or openers just the caption is set; with a symbol
// but no stored series the chart is requested anew; with a stored series that series is subscribed
// to and requested again.
void GraphView2::FinishLoad() {
    // What the file held, once the panes are rebuilt from it, on every way out.
    struct Keep {
        GraphView2& view;
        ~Keep() { view.KeepAsStored(); }
    } keep{*this};
    // A file's symbol that could not go into a request is not asked for.
    if (!ChartOpeners::IsRequestableSymbol(m_symbol))
        m_symbol.clear();
    plintar::PGraph* fed = m_symbol.empty() ? nullptr : m_Price.GetMainPGraph();
    ChartOpeners* charts = Openers();
    if (fed && charts)
        charts->ApplyMarketCalendar(fed, m_symbol);
    UpdateAfterLoad();
    if (m_symbol.empty() || !charts) {
        if (!m_caption.empty())
            SetTitle(m_caption, 1);
        return;
    }
    if (!fed) {
        // The file kept no series: the chart is opened afresh under its stored caption.
        const std::string caption = m_caption;
        // Opening the symbol sets a caption of its own through SetChartInfo, which is why the
        // stored one was copied and is put back afterwards.
        charts->OpenSymbolGraph(m_symbol, m_unit, m_count, this);
        if (!caption.empty())
            SetTitle(caption, 1);
        CacheCurrent();
        return;
    }
    // A read series is owned by its graph, unwatched: the graph subscribes (and holds a user)
    // so the reply's bars reach the pane and the request's user never outlives it.
    if (vantrel::GGraph* graph = m_Price.GetMainGGraph())
        graph->AddGraphWatch(fed);
    LoadSymbolData(m_symbol, m_caption, m_unit, m_count);
}

// Requests data into the main series already on screen, unlike Reload, which shows another series.
// The result is 1 even when there is no series or no opener.
int GraphView2::LoadSymbolData(const std::string& symbol, const std::string& title, int unit,
                               int count) {
    ChartOpeners* charts = Openers();
    plintar::PGraph* graph = m_Price.GetMainPGraph();
    if (!charts || !graph)
        return 1;
    m_symbol = symbol;
    m_unit = unit;
    m_count = count;
    m_StockId = symbol;
    charts->ApplyMarketCalendar(graph, symbol);
    charts->Request(this, graph, symbol, unit, count);
    SetTitle(title, 1);
    return 1;
}

void GraphView2::ApplyMarketCalendar(int /*market*/) {
    GraphData* current = Current();
    ChartOpeners* charts = Openers();
    // m_calendarReady is set at the end of a read in Serialize; until then there is nothing to
    // apply.
    if (!m_calendarReady || !current || !charts || !current->GetGraph())
        return;
    charts->ApplyMarketCalendar(current->GetGraph(), m_symbol);
    CacheCurrent();
}

// ---- time units and symbols ----

void GraphView2::CacheCurrent() {
    // Files the current request under the present symbol, unit and count, so it has to run before
    // any of these three changes.
    GraphData* current = Current();
    if (!current)
        return;
    const std::string key = CacheKey(m_symbol, m_unit, m_count);
    for (auto& [k, held] : m_cache)
        if (k == key) {
            if (held.request != current) {
                GraphData* old = held.Live();
                // The entry is overwritten before IsHeld is asked, so the old request is deleted
                // unless some other entry still uses it.
                held = m_current;
                if (old && !IsHeld(old))
                    delete old;
            }
            return;
        }
    // New entries go to the end; OnNext steps through them in this order.
    m_cache.emplace_back(key, m_current);
}

bool GraphView2::ChangeTimeUnit(int unit, int count) {
    if (unit == m_unit && count == m_count)
        return false;
    // Must come before the two assignments, or the old series would be stored under the new unit's
    // key.
    CacheCurrent();
    m_unit = unit;
    m_count = count;
    return true;
}

void GraphView2::OnTimeUnit(int unit, int count) {
    if (ChangeTimeUnit(unit, count))
        Reload();
}

void GraphView2::Reload() {
    const std::string key = CacheKey(m_symbol, m_unit, m_count);
    for (auto& [k, held] : m_cache) {
        // An entry whose request is gone counts as a miss. The chart is then opened anew and
        // CacheCurrent replaces the dead entry under the same key.
        GraphData* cached = k == key ? held.Live() : nullptr;
        if (!cached || !cached->GetGraph())
            continue;
        GraphView::ShowPGraph(cached->GetGraph());
        // The previous request is dropped from m_current without being deleted, which relies on
        // the caller having cached it beforehand.
        m_current = held;
        m_StockId = m_symbol;
        SetTitle(ChartOpeners::Caption(m_count, m_unit, SymbolName(m_symbol)), 1);
        update();
        return;
    }
    if (ChartOpeners* charts = Openers()) {
        charts->OpenSymbolGraph(m_symbol, m_unit, m_count, this);
        CacheCurrent();
    }
    update();
}

// Mode 0 switches the chart to the symbol and mode 1 lays the symbol over it. Choosing the symbol
// already shown, or one already laid over, changes nothing.
int GraphView2::OnSymbolSelected(int mode, const std::string& symbol) {
    if (!ChartOpeners::IsRequestableSymbol(symbol))
        return 0;
    if (mode == 0) {
        if (symbol == m_symbol)
            return 0;
        CacheCurrent();
        m_symbol = symbol;
        Reload();
    } else if (mode == 1) {
        ChartOpeners* charts = Openers();
        if (!charts || m_overlays.count(symbol))
            return 0;
        // The overlay's request arrives through SetRequest, which would delete an uncached main
        // request. The main one is therefore parked, the overlay's is moved to m_overlays, and the
        // main one is put back.
        const Held main = m_current;
        m_current = Held{};
        charts->OverlaySymbolGraph(symbol, m_unit, m_count, this);
        if (m_current.request)
            m_overlays[symbol] = m_current;
        m_current = main;
        update();
    }
    return 0;
}

// Moves on to the next cached symbol, not the next entry: with A daily, A five minutes and B daily
// cached, a chart of A skips the second entry and goes to B. B is then shown at the unit now in
// use.
void GraphView2::OnNext() {
    if (m_cache.empty())
        return;
    const std::size_t n = m_cache.size();
    std::size_t from = n - 1; // no match: the first entry comes next
    for (std::size_t i = 0; i < n; ++i)
        if (KeySymbol(m_cache[i].first) == m_symbol) {
            from = i;
            break;
        }
    // The entries after the match that hold another symbol, round the end.
    for (std::size_t step = 1; step <= n; ++step) {
        // The remainder wraps the index round the end; with no match, from is n - 1 and the first
        // step lands on entry 0.
        const std::string next = KeySymbol(m_cache[(from + step) % n].first);
        if (!next.empty() && next != m_symbol) {
            OnSymbolSelected(0, next);
            return;
        }
    }
}

// ---- commands ----

void GraphView2::OnToMetaStock() {
    plintar::PGraph* graph = GetMainPGraph();
    if (!graph)
        return;
    // The bar length in minutes: 60 for hours, the count for minutes, so 5 for a five-minute
    // chart, and 0 for other units, which selects the daily folder.
    const int interval = m_unit == 4 ? 60 : m_unit == 3 ? m_count : 0;
    const std::string sub = Setting(interval == 0 ? "MS_Daily" : "MS_RealTime");
    const std::string root = Setting("MS_Path");
    GraphData* request = nullptr;
    const std::string key = CacheKey(m_symbol, m_unit, m_count);
    for (const auto& [k, held] : m_cache)
        if (k == key)
            request = held.Live();
    if (!request)
        request = Current();
    if (auto& write = GetServices().writeMetaStock) {
        write(graph, root, sub, interval);
    } else if (COlbemApp* app = COlbemApp::Instance(); app && app->MetaStock()) {
        // No folder set: nothing is written.
        if (!platform::TrimBlanks(root).empty())
            app->MetaStock()->WriteGraph(graph, root, sub, nullptr, 1, interval, 0);
    }
    // Minute and hour charts have a nonzero interval and mark their request for export; a daily
    // chart does not.
    if (interval && request)
        request->SetExport(1);
}

std::pair<std::string, std::string> GraphView2::UploadName(const std::string& path,
                                                           const std::string& title) {
    const std::size_t slash = path.find_last_of("\\/");
    const std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    // With at least two points the file name already has the form of an uploaded object:
    // "charts.gold.tgr" gives folder "charts" and name "gold".
    if (std::count(file.begin(), file.end(), '.') > 1) {
        const std::size_t dot = file.find('.');
        const std::size_t end = file.find('.', dot + 1);
        return {file.substr(0, dot), file.substr(dot + 1, end - dot - 1)};
    }
    std::string folder, name = title;
    // The search starts at 1, so a leading point does not make an empty folder. The title
    // "charts.gold" splits into the same pair, while "gold" has an empty folder.
    if (const std::size_t dot = title.find('.', 1); dot != std::string::npos && !title.empty()) {
        folder = title.substr(0, dot);
        name = title.substr(dot + 1);
    }
    if (const std::size_t dot = name.find('.', 1); dot != std::string::npos && !name.empty())
        name = name.substr(0, dot);
    return {folder, name};
}

void GraphView2::OnUpload() {
    const Services& hooks = GetServices();
    Document* doc = GetDocument();
    if (!doc || !hooks.uploadDialog || !hooks.mayUpload || !hooks.mayUpload())
        return;
    auto [folder, name] = UploadName(doc->GetPathName(), doc->GetTitle());
    std::string type = "tgr";
    if (AppDocuments* docs = AppDocuments::Instance(); docs && docs->ChartTemplate()) {
        type = docs->ChartTemplate()->GetDocString(TMultiDocTemplate::filterExt);
        if (!type.empty() && type[0] == '.')
            type.erase(0, 1);
    }
    // A cancelled dialog ends here, before anything is written or the document is renamed.
    if (!hooks.uploadDialog(folder, name, type))
        return;
    platform::Archive ar;
    Serialize(ar);
    const std::string object = folder + "." + name + "." + type;
    const std::string bytes(ar.Buffer().begin(), ar.Buffer().end());
    if (hooks.sendObject)
        hooks.sendObject(object, bytes);
    else
        (new ObjectSend)->Start(object, std::vector<unsigned char>(bytes.begin(), bytes.end()));
    // The object name becomes the document's path name. UploadName can take it apart again, so a
    // second upload proposes the same folder and name.
    doc->SetPathName(object);
    if (COlbemApp* app = COlbemApp::Instance())
        app->AddToRecentFileList(object);
}

void GraphView2::OnUseAsTemplate() {
    const Document* doc = GetDocument();
    if (!doc || doc->GetPathName().empty())
        return;
    // OpenGraphView reads this setting whenever it opens a new chart window.
    if (COlbemApp* app = COlbemApp::Instance())
        app->SetSetting("Graph_Template", doc->GetPathName());
}

Menu GraphView2::GraphsMenu() {
    std::optional<Menu> all = Resources::LoadMenu(res::IDR_TGRTYPE);
    Menu* graphs = all ? vantrel::FindSubMenuHolding(&*all, kUnitCommands[0].id) : nullptr;
    // The submenu belongs to the local menu, which ends with this function, so a copy is returned.
    // Without a match the menu is empty and OnContextMenu shows nothing.
    return graphs ? graphs->Clone() : Menu();
}

void GraphView2::OnContextMenu(QPoint screen) {
    const Menu menu = GraphsMenu();
    if (menu.GetMenuItemCount() > 0)
        ShowPopupMenu(menu, screen, kPopupRightButton, this);
}

void GraphView2::OnShowMenu() {
    const QPoint p = QCursor::pos();
    // Posts the message a right click would cause, so both ways go through the same case in
    // WindowProc.
    PostMessage(WM_CONTEXTMENU, Handle(), MakePointParam(p.x(), p.y()));
}

// ---- keeping the newest point in sight ----

int GraphView2::AfterNewPoint(WPARAM flag, LPARAM) {
    // At least 1, because it divides below. With a resolution of 5, a pane 468 wide and an axis of
    // 68, 400 / 5 = 80 points fit; a shift of 50 leaves 70 of them.
    const int hRez = std::max(1, m_HRez);
    const int axis = m_Price.GetYAxis() ? m_Price.GetYAxis()->width() : 0;
    const int visible = std::max(0, m_Price.width() - axis) / hRez;
    const int last = visible - m_XShift / hRez;
    if (m_PointCount <= last)
        return 0;
    // Flag 0 puts the scroll off to a timer, which calls back with flag 1 and checks the position
    // again. In the case above, 75 points exceed 70 and the view scrolls to 75 - 80 + 10 = 5.
    if (flag == 0)
        SetTimer(kFollowTimer, 500);
    else
        OnHScroll(vantrel::SB_THUMBTRACK, unsigned(std::max(0, m_PointCount - visible + 10)));
    return 0;
}

void GraphView2::OnTimer(std::uint32_t id) {
    if (id != kFollowTimer) {
        GraphView::OnTimer(id);
        return;
    }
    // Stopped at once, so one start of the timer leads to one scroll.
    KillTimer(kFollowTimer);
    AfterNewPoint(1, 0);
}

// ---- links ----

std::string GraphView2::Described() const {
    const Document* doc = GetDocument();
    return doc ? WorkspaceFile::GetDocumentAlias(doc) : std::string();
}

namespace {

// w 0 adds a handle other than the chart's own to the links, once; w 1 takes it out. False
// for any other message.
bool ChangeLinks(std::vector<std::uint32_t>& links, WPARAM w, std::uint32_t handle,
                 std::uint32_t own) {
    if (w == 0 && handle != own) {
        if (std::find(links.begin(), links.end(), handle) == links.end())
            links.push_back(handle);
        return true;
    }
    if (w == 1) {
        links.erase(std::remove(links.begin(), links.end(), handle), links.end());
        return true;
    }
    return false;
}

} // namespace

LRESULT GraphView2::OnLinkFollower(WPARAM w, LPARAM l) {
    // Links are one level deep: a chart with followers follows nobody.
    if (!m_followers.empty())
        return 0;
    if (ChangeLinks(m_masters, w, std::uint32_t(l), Handle()))
        return 1;
    // For codes 0 and 1 the second parameter is a window handle, but here it is the address of the
    // sender's string. The message therefore has to be sent, not posted, within one process.
    if (w == 3 && l != 0) {
        *reinterpret_cast<std::string*>(l) += Described();
        return 1;
    }
    return 0;
}

// The counterpart of OnLinkFollower: the sender's handle goes into m_followers, and a chart that
// has masters refuses.
LRESULT GraphView2::OnLinkMaster(WPARAM w, LPARAM l) {
    if (!m_masters.empty())
        return 0;
    if (ChangeLinks(m_followers, w, std::uint32_t(l), Handle()))
        return 1;
    if (w == 2 && l != 0 && !m_followers.empty()) {
        auto* chain = reinterpret_cast<std::string*>(l);
        *chain += Described() + ">";
        // Walks a copy, so a follower may change the list while it handles its message. For a
        // chart A with followers B and C the string becomes "A>B>C>".
        for (std::uint32_t h : std::vector<std::uint32_t>(m_followers))
            if (Window* f = Window::FromHandle(h)) {
                f->SendMessage(res::MsgLinkFollower, 3, l);
                *chain += ">";
            }
    } else if (w == 3 && l != 0) {
        *reinterpret_cast<std::string*>(l) += Described();
    } else {
        return 0;
    }
    return 1;
}

void GraphView2::Unlink() {
    // The lists are emptied before any message goes out, so a partner that answers finds no links
    // left here.
    const std::vector<std::uint32_t> masters = std::move(m_masters);
    const std::vector<std::uint32_t> followers = std::move(m_followers);
    m_masters.clear();
    m_followers.clear();
    // Masters get the master message and followers the follower one; code 1 makes either take this
    // chart's handle off its list.
    for (std::uint32_t h : masters)
        if (Window* w = Window::FromHandle(h))
            w->SendMessage(res::MsgLinkMaster, 1, Handle());
    for (std::uint32_t h : followers)
        if (Window* w = Window::FromHandle(h))
            w->SendMessage(res::MsgLinkFollower, 1, Handle());
}

LRESULT GraphView2::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CONTEXTMENU:
        OnContextMenu(QPoint(PointParamX(lParam), PointParamY(lParam)));
        return 0;
    case res::MsgSymbolSelected:
        // A split window asks its panes for the symbol they show.
        if (wParam == WPARAM(kQuestionCode)) {
            // Without a string to fill or a symbol to name, the answer is 0.
            if (lParam == 0 || m_symbol.empty())
                return 0;
            *reinterpret_cast<std::string*>(lParam) = m_symbol;
            // Returning the question's own code tells the asker that the string was filled.
            return kQuestionCode;
        }
        // A master's selection (code 0) and an opener's (code 1) both switch the chart; laying
        // over is the Ctrl drop's.
        if (lParam != 0 && (wParam == 0 || wParam == 1))
            OnSymbolSelected(0, *reinterpret_cast<const std::string*>(lParam));
        return 0;
    case res::MsgLinkFollower:
        return OnLinkFollower(wParam, lParam);
    case res::MsgLinkMaster:
        return OnLinkMaster(wParam, lParam);
    case res::WmReattachView:
        Reattach();
        return 0;
    case res::WmLanguageChanged:
        LanguageChanged();
        return 0;
    default:
        return GraphView::WindowProc(msg, wParam, lParam);
    }
}

// ---- drops ----

int GraphView2::SymbolDropTarget::OnDragOver(Window*, const DataObject& data, std::uint32_t,
                                             QPoint) {
    // Symbol data is looked for first; data without it is judged as a colour drag.
    if (data.IsDataAvailable(RegisterClipboardFormat("CnumCucode")))
        return DROPEFFECT_COPY;
    return vantrel::ChartColorDrop::DragEffect(data);
}

bool GraphView2::SymbolDropTarget::OnDrop(Window*, const DataObject& data, int, QPoint point) {
    const std::optional<std::string> text = data.GetData(RegisterClipboardFormat("CnumCucode"));
    // A drop without symbol text is passed to the chart's colour handling.
    if (!text)
        return m_view.ColorDrop().Drop(data, DropKeyState(), point);
    std::string compact;
    for (char ch : *text)
        if (ch != ' ' && ch != '\t' && ch != '\r' && ch != '\n')
            compact += ch;
    // The symbol ends at the first '@', or at the end of the text if there is none: "ABC @X" is
    // compacted to "ABC@X" and gives "ABC".
    const std::string first = compact.substr(0, compact.find('@'));
    const std::uint32_t keys = DropKeyState();
    // With Ctrl held the symbol is laid over the chart, otherwise the chart switches to it.
    if (!first.empty())
        m_view.OnSymbolSelected((keys & MK_CONTROL) ? 1 : 0, first);
    // With Shift held the chart is also linked to the grid the symbol came from. The payload names
    // a live object, which can be found only within the same process.
    if ((keys & MK_SHIFT) && data.IsFromThisProcess())
        if (auto bytes = data.GetData(RegisterClipboardFormat("_MainView")))
            if (auto id = LiveObjects::Decode(*bytes))
                if (GridView* grid = LiveObjects::Find<GridView>(*id)) {
                    // A link is kept at both ends: the chart enters the grid among its masters,
                    // then the grid is told of the chart.
                    m_view.SendMessage(res::MsgLinkFollower, 0, grid->Handle());
                    grid->SendMessage(res::MsgLinkMaster, 0, m_view.Handle());
                }
    return true;
}

} // namespace olbem
