/*
 * Runs the client area of a split window: builds the splitter from the document's pane layout or
 * from an archive, splits and swaps panes on menu commands, and passes messages between the panes
 * and the frame. A context menu first records the splitter and pane under the mouse, and the split
 * and swap commands then act on that recorded target, so FindTarget has to come before them. One
 * create context, kept as a member, is handed to the panes made here and to nested frames that ask
 * for it. Loading reads the whole archive first, then puts the panes into the live splitter and
 * applies the stored layout last.
 */
#include "workstation/views/SplitChildFrm.h"

#include <QCursor>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <typeinfo>

#include "platform/gui/Document.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/PopupMenus.h"

namespace olbem {

using platform::gui::CreateContext;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::View;
using platform::gui::Window;
using platform::gui::WindowClass;
using platform::gui::WPARAM;

namespace {

// The runner is shared by all frames of the process and is built on the first call. An empty one
// sends ShowPaneMenu to the normal tracked popup.
SplitChildFrm::MenuRunner& Runner() {
    static SplitChildFrm::MenuRunner runner;
    return runner;
}

// A split command: the side, and the kind of pane with what it takes.
struct SplitCommand {
    std::uint32_t id;
    bool right;
    const char* kind; // the pane class; null for "no effect"
    int depthMode;    // PView's mode, 0 for a chart
    int unitKind, unitCount;
};

// A row sets a depth mode or a time unit, not both, and SplitTarget skips the setter whose value
// is 0. For example ID_MAIN_R_GRAPHS_5MIN opens a GraphView2 on the right and calls SetTimeUnit(3,
// 5), while ID_MAIN_NEWDOWN_PRICELIST opens a PView below and calls SetDepthMode(32).
constexpr SplitCommand kSplitCommands[] = {
    {res::ID_MAIN_NEWRIGHT_OLBEM, true, nullptr, 0, 0, 0},
    {res::ID_MAIN_NEWDOWN_OLBEM, false, nullptr, 0, 0, 0},
    {res::ID_MAIN_NEWRIGHT_PRICELIST, true, "PView", 32, 0, 0},
    {res::ID_MAIN_NEWDOWN_PRICELIST, false, "PView", 32, 0, 0},
    {res::ID_MAIN_NEWRIGHT_ORDERLIST, true, "PView", 64, 0, 0},
    {res::ID_MAIN_NEWDOWN_ORDERLIST, false, "PView", 64, 0, 0},
    {res::ID_MAIN_R_GRAPHS_1MIN, true, "GraphView2", 0, 3, 1},
    {res::ID_MAIN_R_GRAPHS_2MIN, true, "GraphView2", 0, 3, 2},
    {res::ID_MAIN_R_GRAPHS_5MIN, true, "GraphView2", 0, 3, 5},
    {res::ID_MAIN_R_GRAPHS_10MIN, true, "GraphView2", 0, 3, 10},
    {res::ID_MAIN_R_GRAPHS_1HOUR, true, "GraphView2", 0, 4, 1},
    {res::ID_MAIN_R_GRAPHS_DAILY, true, "GraphView2", 0, 5, 1},
    {res::ID_MAIN_D_GRAPHS_1MIN, false, "GraphView2", 0, 3, 1},
    {res::ID_MAIN_D_GRAPHS_2MIN, false, "GraphView2", 0, 3, 2},
    {res::ID_MAIN_D_GRAPHS_5MIN, false, "GraphView2", 0, 3, 5},
    {res::ID_MAIN_D_GRAPHS_10MIN, false, "GraphView2", 0, 3, 10},
    {res::ID_MAIN_D_GRAPHS_1HOUR, false, "GraphView2", 0, 4, 1},
    {res::ID_MAIN_D_GRAPHS_DAILY, false, "GraphView2", 0, 5, 1},
};

const SplitCommand* FindSplitCommand(std::uint32_t id) {
    for (const SplitCommand& c : kSplitCommands)
        if (c.id == id)
            return &c;
    return nullptr;
}

// Wraps a view descriptor as a window factory. The factory keeps the pointer, so the descriptor
// must outlive it. A view without an object name gets the descriptor's name, because WritePaneList
// finds a pane's archive kind by that name.
WindowClass ClassOf(const ViewClass* vc) {
    if (!vc || !vc->create)
        return {};
    return [vc]() -> Window* {
        View* v = vc->create();
        if (v && v->objectName().isEmpty())
            v->setObjectName(QString::fromStdString(vc->name));
        return v;
    };
}

} // namespace

void SplitChildFrm::SetMenuRunner(MenuRunner runner) {
    Runner() = std::move(runner);
}
bool SplitChildFrm::HasMenuRunner() {
    return bool(Runner());
}

SplitChildFrm::SplitChildFrm(QWidget* parent) : TMDIChildWnd(parent) {
    setObjectName("SplitChildFrm");
    m_splitter.hide();
    m_loaded.hide();
    AddCommands();
}

SplitChildFrm::~SplitChildFrm() = default;

void SplitChildFrm::AddCommands() {
    AddCommand(res::ID_MAIN_SWAP, [this] {
        if (TSplitter* target = m_targetSplitter.data()) {
            target->SwapPanes();
            target->LayoutPanes(false);
        }
    });
    // The handler reads the target recorded by the last FindTarget. The pointer is a QPointer, so
    // once that splitter is destroyed it reads as null and the command is greyed.
    AddUpdate(res::ID_MAIN_SWAP, [this](platform::gui::CmdUI& ui) {
        TSplitter* target = m_targetSplitter.data();
        ui.Enable(target && (target->GetRowCount() >= 2 || target->GetColumnCount() >= 2));
    });
    for (const SplitCommand& c : kSplitCommands)
        AddCommand(c.id, [this, id = c.id] { SplitTarget(id); });
    // The class library's window commands, taken so they do nothing here.
    AddCommandRange(res::ID_VIEW_SMALLICON, res::ID_VIEW_LINEUP + 1, [](std::uint32_t) {});
}

// Builds the panes by one of two routes. Without a layout from the document it makes a dynamic 2
// by 2 splitter and activates the view in cell (0, 0); with one it makes a static splitter and
// fills it from the slots. Both fail when no view can be made active.
bool SplitChildFrm::OnCreateClient(CreateContext& context) {
    // The copy is a member because its address goes to the splitter and is returned for
    // WmGetCreateContext, long after the caller's context may be gone.
    m_context = context;
    m_context.currentFrame = this;
    resize(600, 400);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    auto* holder = dynamic_cast<PaneSpecHolder*>(context.currentDoc);
    PaneSpec* layout = holder ? holder->GetPaneSpec() : nullptr;
    if (!layout) {
        if (!m_splitter.CreateDynamic(this, 2, 2, QSize(10, 10), &m_context))
            return false;
        box->addWidget(&m_splitter);
        m_document = context.currentDoc;
        SetActiveView(dynamic_cast<View*>(m_splitter.GetPane(0, 0)));
        return GetActiveView() != nullptr;
    }
    if (layout->RowCount < 1 || layout->ColumnCount < 1 ||
        !m_splitter.CreateStatic(this, layout->RowCount, layout->ColumnCount))
        return false;
    box->addWidget(&m_splitter);
    auto makeSlot = [&](int index, int row, int col) {
        PaneSpec::PaneSlot& slot = layout->Slots[std::size_t(index)];
        // A slot's own view class wins over a nested layout. A slot with neither gives an empty
        // factory, and the whole creation fails.
        WindowClass cls = slot.ViewClass ? ClassOf(slot.ViewClass)
                          : slot.Child   ? SplitFrm::Class(slot.Child.get())
                                         : WindowClass{};
        if (!cls || !m_splitter.CreateView(row, col, cls, QSize(300, 300), &m_context))
            return false;
        slot.Pane = dynamic_cast<Window*>(m_splitter.GetPane(row, col));
        return true;
    };
    // At most two slots are used, and the second goes to the last cell: (1, 0) for two rows and
    // one column, (0, 1) for one row and two columns.
    const bool several = layout->RowCount * layout->ColumnCount > 1;
    if (!makeSlot(0, 0, 0) ||
        (several && !makeSlot(1, layout->RowCount - 1, layout->ColumnCount - 1)))
        return false; // the frame goes, and the splitter and its panes with it
    // The first view among the panes, nested ones included, receives the commands.
    View* first = nullptr;
    // The search is recursive, so a view inside a nested SplitFrm counts too. The document test
    // passes over views that belong to another document.
    for (View* v : findChildren<View*>())
        if (v->GetDocument() == context.currentDoc) {
            first = v;
            break;
        }
    SetActiveView(first);
    return first != nullptr;
}

int SplitChildFrm::AddPaneDown(const ViewClass* viewClass) {
    if (m_splitter.GetRowCount() > 1)
        return 0;
    // The factory from SplitFrm::Class holds just the address of this local, so the nested frame
    // has to be built before the method returns. SplitFrm::OnCreateClient drops the pointer once
    // its panes exist.
    PaneSpec single(1, 1);
    single.SetSlot(0, viewClass, std::string());
    m_splitter.SetActivePane(0, 0);
    return m_splitter.SplitRowWithView(SplitFrm::Class(&single), 100) ? 1 : 0;
}

Window* SplitChildFrm::AddPaneRight(const ViewClass* viewClass) {
    if (m_splitter.GetColumnCount() > 1)
        return nullptr;
    PaneSpec single(1, 1);
    single.SetSlot(0, viewClass, std::string());
    m_splitter.SetActivePane(0, 0);
    return m_splitter.SplitColumnWithView(SplitFrm::Class(&single), 100);
}

bool SplitChildFrm::HasRevPane() const {
    // An empty first cell means not reversed, while a first pane of another type than GridView
    // means reversed.
    QWidget* first = m_splitter.GetPane(0, 0);
    if (!first)
        return false;
    auto* grid = dynamic_cast<GridView*>(first);
    if (!grid)
        return true;
    return grid->Core().Definition().groupBy.find("$rev$") != std::string::npos;
}

void SplitChildFrm::SetActivePane(View* view) {
    if (!view || view == GetActiveView())
        return;
    SetActiveView(view);
    // The message is posted, not sent, so the ribbon refresh runs after the current handling has
    // returned. A frame that is its own top-level window posts nothing.
    if (auto* main = dynamic_cast<Window*>(window()); main && main != this)
        main->PostMessage(platform::gui::WM_COMMAND, res::CmdRefreshRibbon, 0);
}

// A pane answers by writing through the string pointer in lParam and returning the question code.
// The call must stay a synchronous send, since the pointer refers to the caller's string.
bool SplitChildFrm::FindPaneSymbol(std::string* symbol) {
    for (int r = 0; r < m_splitter.GetRowCount(); ++r)
        for (int c = 0; c < m_splitter.GetColumnCount(); ++c)
            if (auto* pane = dynamic_cast<Window*>(m_splitter.GetPane(r, c)))
                if (pane->SendMessage(res::MsgSymbolSelected, kQuestionCode, LPARAM(symbol)) ==
                    kQuestionCode)
                    return true;
    return false;
}

// Walks up from the widget under the point to the nearest TSplitter, with "below" trailing one
// step behind, so on arrival it is the splitter's direct child, the pane. The old target is
// cleared first, so a miss leaves none for a later command to act on.
bool SplitChildFrm::FindTarget(const QPoint& screen) {
    m_targetSplitter = nullptr;
    m_targetPane = nullptr;
    QWidget* hit = childAt(mapFromGlobal(screen));
    QWidget* below = nullptr;
    for (QWidget* w = hit; w && w != this; below = w, w = w->parentWidget())
        if (typeid(*w) == typeid(TSplitter)) {
            if (!below)
                return false; // on a bar
            TSplitter* splitter = static_cast<TSplitter*>(w);
            QWidget* pane = below;
            // The hit can be a nested frame itself, outside its inner splitter's widgets. The
            // frame is then asked for its own pane at the point; if it finds none, the whole frame
            // stays the target.
            if (auto* nested = dynamic_cast<SplitFrm*>(below)) {
                TSplitter* inner = nullptr;
                QWidget* innerPane = nullptr;
                if (nested->PaneFromPoint(screen, inner, innerPane)) {
                    splitter = inner;
                    pane = innerPane;
                }
            }
            m_targetSplitter = splitter;
            m_targetPane = pane;
            return true;
        }
    return false;
}

// Gives null, with nothing split, for an unknown command, a row without a kind, a target that is
// missing or has since been destroyed, or a pane class nobody registered.
Window* SplitChildFrm::SplitTarget(std::uint32_t command) {
    const SplitCommand* c = FindSplitCommand(command);
    TSplitter* target = m_targetSplitter.data();
    QWidget* pane = m_targetPane.data();
    if (!c || !c->kind || !target || !pane)
        return nullptr;
    const WindowClass cls = PaneClassOf(c->kind);
    if (!cls)
        return nullptr;
    Window* fresh = c->right ? target->SplitPaneRight(pane, cls, &m_context)
                             : target->SplitPaneDown(pane, cls, &m_context);
    if (!fresh)
        return nullptr;
    if (c->depthMode)
        if (auto* depth = dynamic_cast<DepthModeTarget*>(fresh))
            depth->SetDepthMode(c->depthMode);
    if (c->unitKind)
        if (auto* chart = dynamic_cast<TimeUnitTarget*>(fresh))
            chart->SetTimeUnit(c->unitKind, c->unitCount);
    // The target may be a splitter deep inside nested frames, but the layout is redone from the
    // outermost one.
    m_splitter.LayoutPanes(false);
    std::string symbol;
    // The new pane takes the symbol of the first pane that reports one; if none does, it opens
    // without a symbol message.
    if (FindPaneSymbol(&symbol))
        fresh->SendMessage(res::MsgSymbolSelected, kOpenerCode, LPARAM(&symbol));
    return fresh;
}

void SplitChildFrm::ShowPaneMenu(const QPoint& screen) {
    if (!FindTarget(screen))
        return;
    std::optional<platform::gui::Menu> copy = FirstPopup(res::IDR_SELECTOR_CONTEXT);
    if (!copy)
        return;
    const platform::gui::HMENU popup = platform::gui::CreateMenuFrom(std::move(*copy));
    if (!popup)
        return;
    // The update handlers decide what is enabled before the menu shows.
    if (Runner()) {
        // With a runner installed the swap item's state is worked out here by hand, and the chosen
        // command is executed only after the popup is destroyed. A choice of 0 executes nothing.
        platform::gui::CmdUI swap(res::ID_MAIN_SWAP);
        OnCmdMsg(res::ID_MAIN_SWAP, Kind::Update, &swap);
        platform::gui::EnableMenuItem(popup, res::ID_MAIN_SWAP,
                                      swap.m_enabled ? platform::gui::MF_ENABLED
                                                     : platform::gui::MF_GRAYED);
        const std::uint32_t chosen = Runner()(popup, screen, *this);
        platform::gui::DestroyMenu(popup);
        if (chosen)
            OnCmdMsg(chosen, Kind::Execute, nullptr);
        return;
    }
    platform::gui::CMenu owner;
    if (!owner.Attach(popup))
        return;
    TrackGMenuPopup(&owner, platform::gui::TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// Stores or loads the frame's rectangle, the splitter layout and the pane list, in that order;
// both directions must keep to it.
void SplitChildFrm::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        WriteFrameRect(ar);
        m_splitter.Serialize(ar);
        std::vector<std::pair<QWidget*, PaneCell>> panes;
        for (int r = 0; r < m_splitter.GetRowCount(); ++r)
            for (int c = 0; c < m_splitter.GetColumnCount(); ++c)
                if (QWidget* pane = m_splitter.GetPane(r, c))
                    panes.emplace_back(pane, PaneCell{r, c});
        WritePaneList(ar, panes);
        return;
    }
    // Everything is read and checked before the window changes.
    const std::array<int, 4> rect = ReadFrameRect(ar, "the split window");
    // A local splitter takes the layout so that a failed read leaves the live one alone. Its
    // maximum counts bound the pane list: for 2 by 2, at most 4 panes with rows and columns 0 to
    // 1.
    TSplitter layout;
    layout.Serialize(ar);
    auto panes = ReadPaneList(ar, layout.GetMaxRowCount(), layout.GetMaxColumnCount(),
                              std::size_t(layout.GetMaxRowCount() * layout.GetMaxColumnCount()));
    m_loaded.CopyLayout(layout);
    std::copy(rect.begin(), rect.end(), m_rect);
    platform::gui::WindowPlacement placement = GetWindowPlacement();
    // QRect's bottom right corner is inclusive while the stored right and bottom are exclusive,
    // hence the minus one. A stored left of 100 and right of 700 give corners 100 and 699, a width
    // of 600.
    placement.normalPosition = QRect(QPoint(rect[0], rect[1]), QPoint(rect[2] - 1, rect[3] - 1));
    SetWindowPlacement(placement);
    // The live splitter must hold every cell the layout names.
    if (m_splitter.GetMaxRowCount() < layout.GetMaxRowCount() ||
        m_splitter.GetMaxColumnCount() < layout.GetMaxColumnCount())
        m_splitter.CreateEmpty(this, layout.GetMaxRowCount(), layout.GetMaxColumnCount(),
                               QSize(10, 10), false);
    bool first = true;
    for (auto& [owned, cell] : panes) {
        // From here the pane has no owning pointer: either the splitter has become its parent or
        // it is deleted below.
        QWidget* pane = owned.release();
        // A nested frame builds its own panes with this context in its OnCreateClient, so it must
        // be set before the frame is placed.
        if (auto* nested = dynamic_cast<SplitFrm*>(pane))
            nested->SetLoadContext(&m_context);
        QWidget* displaced = m_splitter.PlacePane(cell.row, cell.column, pane, &m_context);
        if (pane->parentWidget() != &m_splitter) {
            delete pane;
            continue;
        }
        // The first pane placed decides the active view. If it is no view, such as a nested frame,
        // the document's first view is taken. The displaced view leaves the document before that
        // list is read and before it is deleted.
        if (first) {
            first = false;
            if (auto* view = dynamic_cast<View*>(displaced))
                view->SetDocument(nullptr);
            View* active = dynamic_cast<View*>(pane);
            if (!active && m_context.currentDoc && !m_context.currentDoc->Views().empty())
                active = m_context.currentDoc->Views().front();
            SetActiveView(active);
        }
        delete displaced;
    }
    // The stored layout goes on once the panes are in their cells, and HasRevPane must also wait
    // until then because it looks at the pane in (0, 0).
    m_splitter.CopyLayout(m_loaded);
    m_reverse = HasRevPane();
    m_reversePending = m_reverse;
    m_splitter.LayoutPanes(m_reverse);
}

void SplitChildFrm::resizeEvent(QResizeEvent* e) {
    TMDIChildWnd::resizeEvent(e);
    // A hidden window's sizes are not the ones it shows at; the reverse layout waits for those.
    if (m_reversePending && isVisible() && !m_splitter.size().isEmpty()) {
        // Cleared before the layout runs, so the reverse layout is done once per load and a resize
        // caused by it does not start it again.
        m_reversePending = false;
        m_splitter.LayoutPanes(true);
    }
}

LRESULT SplitChildFrm::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case res::MsgSymbolSelected:
        // The sender's code is replaced by the opener code. Passed on unchanged, kSelectedCode
        // would make a nested SplitFrm send the message straight back up to this frame.
        SendToSplitterPanes(m_splitter, msg, WPARAM(kOpenerCode), lParam);
        return 0;
    case platform::gui::WmGetCreateContext:
        // The result is the member's address, so it is valid only while this frame lives.
        return LRESULT(&m_context);
    case res::WmViewLink:
        SendToSplitterPanes(m_splitter, msg, wParam, lParam);
        return 0;
    case platform::gui::WM_CONTEXTMENU:
        ShowPaneMenu(platform::gui::ContextMenuPoint(this, lParam));
        return 0;
    default:
        return TMDIChildWnd::WindowProc(msg, wParam, lParam);
    }
}

} // namespace olbem
