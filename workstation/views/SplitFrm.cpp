/*
 * Holds the registry of pane kinds, the archive format for lists of panes, and the nested frame
 * that lets a pane be split again. A kind ties a class name to a factory and a serializer; a pane
 * is matched to its kind by its Qt object name when written and by the archived class name when
 * read. Reading a nested frame recurses through the pane list, and the frame merely keeps the
 * panes it read until OnCreateClient places them in its splitter. Messages about symbols and
 * contexts climb from frame to frame, while others are spread down to the panes.
 */
#include "workstation/views/SplitFrm.h"

#include <QResizeEvent>

#include <map>

#include "platform/gui/Document.h"
#include "platform/gui/View.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/ZorvView.h"

namespace olbem {

using platform::gui::CreateContext;
using platform::gui::LPARAM;
using platform::gui::LRESULT;
using platform::gui::Window;
using platform::gui::WindowClass;
using platform::gui::WPARAM;

namespace {

// Created on first use, so static initializers in other source files can register kinds in
// whatever order they run. The map is never deleted, which keeps it usable during program exit.
std::map<std::string, PaneKind>& Kinds() {
    static auto* kinds = new std::map<std::string, PaneKind>;
    return *kinds;
}

// A grid pane made from a split window's file starts in the interface's language, as a
// window of its own does, so that its caption and its stored columns are read in it.
Window* InInterfaceLanguage(Window* made) {
    // A null window, or one that is no grid, passes through unchanged, and so does a grid when no
    // language service is set.
    auto* grid = dynamic_cast<GridView*>(made);
    if (const auto& language = ZorvView::GetServices().interfaceLanguage; grid && language)
        grid->SetLanguage(language());
    return made;
}

// The pane classes an archive may name; each archives through its registered kind.
class PaneObject : public platform::Serializable {
public:
    static const platform::ClassInfo* ClassInfoOf();

    void Serialize(platform::Archive& ar) override {
        // The runtime class name selects the kind, so the archive can name a class that has an
        // object here but whose kind no library has registered; that throws.
        const PaneKind* kind = FindPaneKind(GetRuntimeClass()->name);
        if (!kind || !kind->serialize)
            throw platform::ArchiveError(std::string("split window: no pane of class ") +
                                         GetRuntimeClass()->name);
        if (ar.IsLoading()) {
            Window* made = kind->create ? InInterfaceLanguage(kind->create()) : nullptr;
            if (!made)
                throw platform::ArchiveError(std::string("split window: cannot make ") +
                                             GetRuntimeClass()->name);
            // ObjectOfPane looks the kind up by this name when the window is stored again, so
            // without it the pane would drop out of the list.
            made->setObjectName(QString::fromStdString(kind->name));
            // Ownership is taken before the content is read, so a serializer that throws leaves
            // the window to be freed with this object.
            owned.reset(made);
            pane = made;
        }
        // Used in both directions. When storing, the pane was set by ObjectOfPane; when loading,
        // just above.
        kind->serialize(*pane, ar);
    }

    QWidget* pane = nullptr;        // the pane being written or read
    std::unique_ptr<QWidget> owned; // a read pane until the caller takes it
};

QEB_IMPLEMENT_SERIAL_ABSTRACT_NAMED(PaneObject, void, "CWnd", 1)

#define QEB_PANE_CLASS(Class, Name)                                                                \
    class Class : public PaneObject {                                                              \
        QEB_DECLARE_SERIAL(Class)                                                                  \
    };                                                                                             \
    QEB_IMPLEMENT_SERIAL_NAMED(Class, PaneObject, Name, 1)

QEB_PANE_CLASS(ZorvViewPane, "ZorvView")
QEB_PANE_CLASS(PViewPane, "PView")
QEB_PANE_CLASS(GraphView2Pane, "GraphView2")
QEB_PANE_CLASS(SplitFrmPane, "SplitFrm")
QEB_PANE_CLASS(TradesAllViewPane, "TradesAllView")
// The broker views, whose kinds the trading library registers.
QEB_PANE_CLASS(VeskAccPane, "VeskAcc")
QEB_PANE_CLASS(VeskManOrdersPane, "VeskManOrders")
QEB_PANE_CLASS(VeskViewPane, "VeskView")
// The clubs window's panes, whose kind the community library registers.
QEB_PANE_CLASS(ComViewPane, "ComView")

std::unique_ptr<PaneObject> ObjectFor(const std::string& name) {
    // A new pane class needs a row here as well as its QEB_PANE_CLASS line, because
    // RegisterPaneKind refuses a name that is missing from this table.
    static const std::map<std::string, PaneObject* (*)()> make = {
        {"ZorvView", [] { return static_cast<PaneObject*>(new ZorvViewPane); }},
        {"PView", [] { return static_cast<PaneObject*>(new PViewPane); }},
        {"GraphView2", [] { return static_cast<PaneObject*>(new GraphView2Pane); }},
        {"SplitFrm", [] { return static_cast<PaneObject*>(new SplitFrmPane); }},
        {"TradesAllView", [] { return static_cast<PaneObject*>(new TradesAllViewPane); }},
        {"VeskAcc", [] { return static_cast<PaneObject*>(new VeskAccPane); }},
        {"VeskManOrders", [] { return static_cast<PaneObject*>(new VeskManOrdersPane); }},
        {"VeskView", [] { return static_cast<PaneObject*>(new VeskViewPane); }},
        {"ComView", [] { return static_cast<PaneObject*>(new ComViewPane); }},
    };
    auto it = make.find(name);
    return it == make.end() ? nullptr : std::unique_ptr<PaneObject>(it->second());
}

// The current depth of SplitFrm::Serialize calls, counted per thread.
thread_local int g_nesting = 0;

// Limits recursion, so that an archive with endlessly nested frames ends in an exception instead
// of a stack overflow. A constructor that throws gets no destructor call, so the count is taken
// back by hand before the throw.
struct NestingGuard {
    NestingGuard() {
        if (++g_nesting > SplitFrm::kMaxNesting) {
            --g_nesting;
            throw platform::ArchiveError("split window: frames nested too deep");
        }
    }
    ~NestingGuard() { --g_nesting; }
};

// The initializer of this constant registers the two kinds this library supplies itself, before
// any archive is read.
[[maybe_unused]] const bool g_ownKinds = [] {
    RegisterPaneKind(
        {SplitFrm::kClassName, [] { return static_cast<Window*>(new SplitFrm); },
         [](QWidget& pane, platform::Archive& ar) { static_cast<SplitFrm&>(pane).Serialize(ar); }});
    RegisterPaneKind({"ZorvView", [] { return static_cast<Window*>(new ZorvView); },
                      [](QWidget& pane, platform::Archive& ar) {
                          // A grid pane stores its definition through the GridView part of the
                          // class.
                          static_cast<GridView&>(pane).SerializeDefinition(ar);
                      }});
    return true;
}();

} // namespace

// Returns false for a name without an archive object and for one already registered; the first
// registration stays in force.
bool RegisterPaneKind(PaneKind kind) {
    if (!ObjectFor(kind.name))
        return false;
    return Kinds().emplace(kind.name, std::move(kind)).second;
}

// The pointer stays good as more kinds are added, since std::map does not move its elements and
// nothing here erases one. PaneClassOf relies on that when its factory keeps the pointer.
const PaneKind* FindPaneKind(const std::string& name) {
    auto it = Kinds().find(name);
    return it == Kinds().end() ? nullptr : &it->second;
}

// An unknown name, or a kind without a factory, gives an empty WindowClass, which callers test
// before they split.
WindowClass PaneClassOf(const std::string& name) {
    const PaneKind* kind = FindPaneKind(name);
    if (!kind || !kind->create)
        return {};
    return [kind]() -> Window* {
        Window* w = InInterfaceLanguage(kind->create());
        if (w)
            w->setObjectName(QString::fromStdString(kind->name));
        return w;
    };
}

namespace {

// The archive tells objects apart by address: each pane keeps one object while it lives, so
// no two panes written into one archive ever share an address.
PaneObject* ObjectOfPane(QWidget* pane) {
    static auto* objects = new std::map<QWidget*, std::unique_ptr<PaneObject>>;
    const std::string name = pane->objectName().toStdString();
    auto it = objects->find(pane);
    // The cached object is reused only while its class still matches the pane's object name. A
    // renamed pane gets a new object of the right class.
    if (it != objects->end() && std::string(it->second->GetRuntimeClass()->name) == name)
        return it->second.get();
    // Null for a name without a registered kind; WritePaneList then leaves the pane out.
    auto object = FindPaneKind(name) ? ObjectFor(name) : nullptr;
    if (!object)
        return nullptr;
    object->pane = pane;
    // Connected just once per pane, when it has no entry yet; a replaced object is covered by the
    // existing connection. The pane's address serves only as a key there, as the widget is already
    // being destroyed.
    if (it == objects->end())
        QObject::connect(pane, &QObject::destroyed, [pane] { objects->erase(pane); });
    PaneObject* raw = object.get();
    (*objects)[pane] = std::move(object);
    return raw;
}

} // namespace

// Writes the count, then all the objects, then all the cells. Panes at (0, 0) and (1, 0) give 2,
// the two objects, and the numbers 0, 0, 1, 0. Panes that cannot be archived are sorted out first,
// so the count always matches what follows.
void WritePaneList(platform::Archive& ar, const std::vector<std::pair<QWidget*, PaneCell>>& panes) {
    std::vector<std::pair<PaneObject*, PaneCell>> objects;
    for (const auto& [pane, cell] : panes)
        if (PaneObject* object = pane ? ObjectOfPane(pane) : nullptr)
            objects.emplace_back(object, cell);
    ar.WriteCount(std::uint32_t(objects.size()));
    for (const auto& o : objects)
        ar.WriteObject(o.first);
    for (const auto& o : objects) {
        ar.WriteLong(o.second.row);
        ar.WriteLong(o.second.column);
    }
}

// Reads what WritePaneList wrote and hands the caller sole ownership of the panes. Any failure
// throws, and the panes read so far are freed with the vector.
std::vector<std::pair<std::unique_ptr<QWidget>, PaneCell>>
ReadPaneList(platform::Archive& ar, int maxRows, int maxColumns, std::size_t maxPanes) {
    const std::uint32_t count = ar.ReadCount();
    // Checked before a single pane is made, so a damaged count cannot create a flood of windows.
    if (count > maxPanes)
        throw platform::ArchiveError("split window: " + std::to_string(count) +
                                     " panes listed, at most " + std::to_string(maxPanes));
    std::vector<std::pair<std::unique_ptr<QWidget>, PaneCell>> panes;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto object = ar.ReadOwnedObjectAs<PaneObject>();
        if (!object || !object->owned)
            throw platform::ArchiveError("split window: an empty pane");
        // The window moves out of its archive object, which is then discarded. The cell is a
        // placeholder until the positions are read after the last object.
        panes.emplace_back(std::move(object->owned), PaneCell{});
    }
    for (auto& p : panes) {
        p.second.row = ar.ReadLong();
        p.second.column = ar.ReadLong();
        if (p.second.row < 0 || p.second.row >= maxRows || p.second.column < 0 ||
            p.second.column >= maxColumns)
            throw platform::ArchiveError("split window: a pane outside the layout");
    }
    return panes;
}

// Sends synchronously, row by row. Empty cells and widgets that are no Window are skipped, and the
// panes' results are dropped.
void SendToSplitterPanes(TSplitter& splitter, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    for (int r = 0; r < splitter.GetRowCount(); ++r)
        for (int c = 0; c < splitter.GetColumnCount(); ++c)
            if (auto* pane = dynamic_cast<Window*>(splitter.GetPane(r, c)))
                pane->SendMessage(msg, wParam, lParam);
}

// --- SplitFrm ---

SplitFrm::SplitFrm() {
    // The object name must equal the registered kind's name, or a nested frame could not be
    // written into a pane list.
    setObjectName(kClassName);
    m_splitter.SetThinBars(true);
    m_splitter.hide();
}

SplitFrm::~SplitFrm() = default;

// The factory stores just the layout's address. The layout must live until the frame's
// OnCreateClient has run.
WindowClass SplitFrm::Class(PaneSpec* layout) {
    return [layout]() -> Window* {
        auto* frame = new SplitFrm;
        frame->SetBuildLayout(layout);
        return frame;
    };
}

QWidget* SplitFrm::GetPane(int row, int column) const {
    return m_splitter.GetPane(row, column);
}

Window* SplitFrm::SplitRight(const WindowClass& cls, int size) {
    m_splitter.SetActivePane(0, 0);
    return m_splitter.SplitColumnWithView(cls, size);
}

Window* SplitFrm::SplitDown(const WindowClass& cls, int size) {
    m_splitter.SetActivePane(0, 0);
    return m_splitter.SplitRowWithView(cls, size);
}

void SplitFrm::SetParentWindow(QWidget* parent) {
    setParent(parent);
}

// Puts a window in the place of a pane and returns the old one hidden and without a parent, so the
// caller must take care of it. Null means nothing was changed, because the cell was empty or no
// window was given.
QWidget* SplitFrm::ReplacePane(int row, int column, QWidget* window) {
    QWidget* old = m_splitter.GetPane(row, column);
    if (!old || !window)
        return nullptr;
    old->hide();
    old->setParent(nullptr);
    window->setParent(&m_splitter);
    // The new window takes the control id of the cell. It is neither shown nor laid out here, and
    // Qt hides a widget when its parent changes.
    platform::gui::SetControlId(window, TSplitter::IdFromRowCol(row, column));
    return old;
}

// Finds the innermost visible pane under the point. On false the two output references are left as
// they were, which FindTarget in the split window depends on.
bool SplitFrm::PaneFromPoint(const QPoint& screen, TSplitter*& splitter, QWidget*& pane) {
    auto contains = [&](QWidget* w) {
        return w && w->isVisible() && w->rect().contains(w->mapFromGlobal(screen));
    };
    // Looks at two cells: the first, and the one below it or, with a single row, the one to its
    // right.
    QWidget* candidates[2] = {GetPane(0, 0), m_splitter.GetRowCount() >= 2      ? GetPane(1, 0)
                                             : m_splitter.GetColumnCount() >= 2 ? GetPane(0, 1)
                                                                                : nullptr};
    for (QWidget* w : candidates) {
        if (!contains(w))
            continue;
        if (auto* nested = dynamic_cast<SplitFrm*>(w))
            return nested->PaneFromPoint(screen, splitter, pane);
        splitter = &m_splitter;
        pane = w;
        return true;
    }
    return false;
}

void SplitFrm::Serialize(platform::Archive& ar) {
    // Counts this level for both storing and loading, since a nested frame comes back here through
    // its pane object.
    NestingGuard nesting;
    if (ar.IsStoring()) {
        m_splitter.Serialize(ar);
        std::vector<std::pair<QWidget*, PaneCell>> panes;
        const int rows = m_splitter.GetRowCount(), cols = m_splitter.GetColumnCount();
        if (QWidget* first = GetPane(0, 0))
            panes.emplace_back(first, PaneCell{0, 0});
        // The second pane exists when the counts differ. Two rows and one column give the cell (1,
        // 0), one row and two columns (0, 1); a lone pane has equal counts and stops after the
        // first.
        if (rows != cols)
            if (QWidget* second = rows > cols ? GetPane(1, 0) : GetPane(0, 1))
                panes.emplace_back(second, PaneCell{rows - 1, cols - 1});
        WritePaneList(ar, panes);
        return;
    }
    // Loading builds nothing visible: the layout, the cells and the panes are kept until
    // OnCreateClient, when there is a context to create with. The members change only after the
    // whole list has been read without an exception.
    TSplitter layout;
    layout.Serialize(ar);
    auto panes = ReadPaneList(ar, layout.GetMaxRowCount(), layout.GetMaxColumnCount(), 2);
    m_loaded.CopyLayout(layout);
    m_loadedPanes.clear();
    for (std::size_t i = 0; i < panes.size(); ++i) {
        m_cells[i] = panes[i].second;
        m_loadedPanes.push_back(std::move(panes[i].first));
    }
    m_hasLoaded = true;
}

// The walk starts at the parent, so a frame does not find itself. It stops at the nearest frame,
// which for a nested SplitFrm is the enclosing SplitFrm and not yet the split window.
Window* SplitFrm::FrameAbove() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = dynamic_cast<platform::gui::FrameWnd*>(w))
            return frame;
    return nullptr;
}

// Takes its panes from the first source available: those read from an archive, the layout set by
// Class, or the layout of the context's document. Without a usable one the creation fails.
bool SplitFrm::OnCreateClient(CreateContext& context) {
    if (m_hasLoaded) {
        CreateContext* loadContext = m_loadContext ? m_loadContext : &context;
        if (!m_splitter.CreateDynamic(this, 2, 2, QSize(10, 10), loadContext))
            return false;
        for (std::size_t i = 0; i < m_loadedPanes.size(); ++i) {
            // The pane is released before placing, so afterwards it either belongs to the splitter
            // or is deleted here.
            QWidget* pane = m_loadedPanes[i].release();
            // The context is passed down one level at a time, so frames at all depths create their
            // panes with the one given to the outermost.
            if (auto* nested = dynamic_cast<SplitFrm*>(pane))
                nested->SetLoadContext(loadContext);
            QWidget* displaced =
                m_splitter.PlacePane(m_cells[i].row, m_cells[i].column, pane, loadContext);
            if (pane->parentWidget() != &m_splitter)
                delete pane;
            delete displaced;
        }
        m_loadedPanes.clear();
        // The stored layout is applied after the panes are in their cells, and Relayout then fits
        // it to the frame's present size.
        m_splitter.CopyLayout(m_loaded);
        Relayout();
        return true;
    }
    PaneSpec* layout = m_buildLayout;
    if (!layout)
        if (auto* holder = dynamic_cast<PaneSpecHolder*>(context.currentDoc))
            layout = holder->GetPaneSpec();
    if (!layout || layout->RowCount < 1 || layout->ColumnCount < 1)
        return false;
    // A lone pane keeps room for the second column or row a later split adds.
    const bool lone = layout->RowCount == 1 && layout->ColumnCount == 1;
    if (lone ? !m_splitter.CreateEmpty(this, 2, 2, QSize(10, 10), false)
             : !m_splitter.CreateStatic(this, layout->RowCount, layout->ColumnCount))
        return false;
    auto makeSlot = [&](int index, int row, int col) {
        PaneSpec::PaneSlot& slot = layout->Slots[std::size_t(index)];
        WindowClass cls;
        if (slot.ViewClass) {
            const ViewClass* vc = slot.ViewClass;
            // The factory copies the descriptor pointer, not the slot. A descriptor without a
            // create function yields null.
            cls = [vc]() -> Window* {
                platform::gui::View* v = vc->create ? vc->create() : nullptr;
                if (v && v->objectName().isEmpty())
                    v->setObjectName(QString::fromStdString(vc->name));
                return v;
            };
        } else if (slot.Child) {
            cls = Class(slot.Child.get());
        }
        if (!cls || !m_splitter.CreateView(row, col, cls, QSize(300, 300), &context))
            return false;
        slot.Pane = dynamic_cast<Window*>(m_splitter.GetPane(row, col));
        return true;
    };
    // The second slot goes to the last cell, for example (0, 1) for one row and two columns. The
    // cells between stay without a slot.
    const bool several = layout->RowCount * layout->ColumnCount > 1;
    if (!makeSlot(0, 0, 0) ||
        (several && !makeSlot(1, layout->RowCount - 1, layout->ColumnCount - 1))) {
        m_splitter.hide();
        // The splitter is a member and outlives the failure, so its children have to be removed
        // one by one. The deferred deletion leaves the child list unchanged while the loop runs
        // over it.
        for (QObject* child : m_splitter.children())
            if (auto* w = qobject_cast<QWidget*>(child))
                w->deleteLater();
        return false;
    }
    m_buildLayout = nullptr; // it may not outlive the creation
    Relayout();
    return true;
}

// Turns this frame into a wrapper inside the outer splitter and moves an existing pane into its
// cell (0, 0), leaving room in the 2 by 2 grid for the next split. If the inner splitter cannot be
// made, the pane stays where it was.
bool SplitFrm::CreateAround(TSplitter* outer, QWidget* pane, CreateContext* context) {
    if (!outer || !pane)
        return false;
    setParent(outer);
    if (!m_splitter.CreateEmpty(this, 2, 2, QSize(10, 10), true))
        return false;
    if (context)
        m_splitter.SetDynamicViewClass({});
    pane->hide();
    pane->setParent(&m_splitter);
    platform::gui::SetControlId(pane, TSplitter::IdFromRowCol(0, 0));
    return true;
}

// No Qt layout manages the splitter here, so it must be given the frame's full area by hand before
// its panes are arranged.
void SplitFrm::Relayout() {
    m_splitter.setGeometry(rect());
    m_splitter.LayoutPanes(false);
}

void SplitFrm::resizeEvent(QResizeEvent* e) {
    FrameWnd::resizeEvent(e);
    Relayout();
}

void SplitFrm::SendToPanes(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    SendToSplitterPanes(m_splitter, msg, wParam, lParam);
}

// Routes by message and code: a selected symbol goes up to the enclosing frame, a question goes
// down until one pane answers, and other symbol codes and view links go down to the panes.
LRESULT SplitFrm::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case res::MsgSymbolSelected:
        if (wParam == WPARAM(kSelectedCode)) {
            if (Window* above = FrameAbove())
                above->SendMessage(msg, wParam, lParam);
        } else if (wParam == WPARAM(kQuestionCode)) {
            // The first nested pane that knows its symbol answers for the frame, so a split
            // beside a nested pane still finds it.
            for (int r = 0; r < m_splitter.GetRowCount(); ++r)
                for (int c = 0; c < m_splitter.GetColumnCount(); ++c)
                    if (auto* pane = dynamic_cast<Window*>(m_splitter.GetPane(r, c)))
                        if (pane->SendMessage(msg, wParam, lParam) == LRESULT(kQuestionCode))
                            return kQuestionCode;
        } else {
            SendToPanes(msg, wParam, lParam);
        }
        return 0;
    case platform::gui::WmGetCreateContext:
        // The request climbs through nested frames until a frame such as SplitChildFrm answers
        // with the address of its context; without a frame above, the answer is 0.
        if (Window* above = FrameAbove())
            return above->SendMessage(msg, wParam, lParam);
        return 0;
    case res::WmViewLink:
        SendToPanes(msg, wParam, lParam);
        return 0;
    default:
        return FrameWnd::WindowProc(msg, wParam, lParam);
    }
}

} // namespace olbem
