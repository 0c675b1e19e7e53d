/*
 * Shows the stored layout objects in a tree of kind folders, lets the user create, edit, remove,
 * drag and drop them, and writes them back. The document holds no objects: opening reads bytes,
 * hands the parsed objects to the tree view to own, then runs the view's one-time initial update,
 * which registers them, resolves their references and builds the items. Saving goes the other way,
 * from the items now in the tree, so a removed object drops out of the file. The frame sets the
 * tree beside a list pane and hides instead of closing. A failed load sets a flag that blocks
 * later writes.
 */
#include "workstation/views/Designer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Resources.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TMessage.h"

namespace olbem::designer {
namespace pg = platform::gui;

namespace {

// On a folder this role holds the kind number, on an object's item the object's address; ObjectOf
// tells them apart by size. The image role holds an index into the tree view's m_images.
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;
// Indexed by kind number, so the order must follow the kinds; the folders are created, and the
// objects written, in this same order.
const char* const kFolderNames[kKindCount] = {"Displays", "Queries", "Views", "Banners",
                                              "Layouts",  "Buttons", "Images"};

// A function-local static is built at first use, so a reporter can be set or asked for without
// depending on initialisation order between source files.
ZDoc::Reporter& TheReporter() {
    static ZDoc::Reporter reporter;
    return reporter;
}

std::uint32_t DragFormat() {
    static const std::uint32_t format = pg::RegisterClipboardFormat(ZTreeView::kDragFormat);
    return format;
}

} // namespace

// --- ZDoc ---

ZDoc::ZDoc() = default;

// Saves while the tree view is still alive. When the view goes first, its destructor writes the
// file and clears m_tree, so this does not call into a destroyed view.
ZDoc::~ZDoc() {
    if (m_tree)
        m_tree->WriteConfigurationFile();
}

// Hands back the previous reporter, so a caller can restore it later. An empty one brings back the
// message box.
ZDoc::Reporter ZDoc::SetReporter(Reporter reporter) {
    return std::exchange(TheReporter(), std::move(reporter));
}
bool ZDoc::HasReporter() {
    return bool(TheReporter());
}

void ZDoc::Report(const std::string& text) {
    if (TheReporter())
        TheReporter()(text);
    else
        ThemedMessageBoxCaption(text, "Layout Tree", pg::MB_OK | pg::MB_ICONEXCLAMATION);
}

void ZDoc::Serialize(platform::Archive& ar) {
    if (m_tree)
        m_tree->Serialize(ar);
}

// Keeps the first tree view found; once m_tree is set, further calls change nothing. It stays null
// when the document has no such view, so the callers test it.
void ZDoc::FindTree() {
    // The template made the view before the document reads: that is the tree.
    for (pg::View* v : Views())
        if (auto* tree = dynamic_cast<ZTreeView*>(v); tree && !m_tree)
            m_tree = tree;
}

bool ZDoc::OnNewDocument() {
    if (!pg::Document::OnNewDocument())
        return false;
    // The update must not run twice, as it creates the folders and registers the objects; hence
    // the test for a tree that is already initialised.
    FindTree();
    if (m_tree && !m_tree->Initialised())
        m_tree->OnInitialUpdate();
    return true;
}

// Returns true for a missing or damaged file as well, so the window still opens with its folders.
// What differs is m_loadFailed, which later stops both the document save and the tree's own write.
bool ZDoc::OnOpenDocument(const std::string& path) {
    FindTree();
    DeleteContents();
    SetModifiedFlag(false);
    SetPathName(path);
    std::vector<std::uint8_t> bytes;
    bool present = false;
    if (auto file = platform::PathMap::Resolve(path)) {
        std::ifstream in(*file, std::ios::binary);
        if (in) {
            present = true;
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            if (in.bad()) {
                m_loadFailed = true;
                Report("The layout file " + path + " cannot be read. It is left as it is, and " +
                       "changes to the layout are not saved in this session.");
            }
        }
    }
    if (present && !m_loadFailed) {
        try {
            // ReadConfiguration runs to its end before TakeObjects is called, so a file that
            // throws halfway leaves no partial set of objects in the tree view.
            if (m_tree)
                m_tree->TakeObjects(ReadConfiguration(bytes));
        } catch (const platform::ArchiveError& e) {
            m_loadFailed = true;
            Report("The layout file " + path + " is damaged (" + e.what() +
                   "). It is left as it is, and changes to the layout are not saved in this " +
                   "session.");
        }
    }
    // Must come after TakeObjects: this pass registers the loaded objects and gives them their
    // items.
    if (m_tree && !m_tree->Initialised())
        m_tree->OnInitialUpdate();
    return true;
}

// Refuses before the base class is reached, so a file that failed to load is not overwritten with
// the empty layout shown in its place.
bool ZDoc::OnSaveDocument(const std::string& path) {
    if (m_loadFailed)
        return false;
    return pg::Document::OnSaveDocument(path);
}

// --- ZChild ---

ZChild::ZChild(QWidget* parent) : TMDIChildWnd(parent) {
    using S = ZView::Style;
    static constexpr std::pair<std::uint32_t, S> kStyles[] = {
        {res::ID_VIEW_SMALLICON, S::SmallIcon},
        {res::ID_VIEW_LARGEICON, S::Icon},
        {res::ID_VIEW_LIST, S::List},
        {res::ID_VIEW_DETAILS, S::Report},
    };
    for (const auto& entry : kStyles) {
        // A copy, not the binding: clang before 16 cannot capture structured bindings.
        const auto id = entry.first;
        const auto style = entry.second;
        // The handlers look at m_list when they run, not now: the list pane does not exist until
        // CreateClient.
        AddCommand(id, [this, style] {
            if (m_list)
                m_list->SetStyle(style);
        });
        // Exactly the entry whose style is current gets the check, so the four behave like radio
        // buttons. Without a list they are all disabled.
        AddUpdate(id, [this, style](pg::CmdUI& ui) {
            ui.Enable(m_list != nullptr);
            ui.SetCheck(m_list && m_list->GetStyle() == style ? 1 : 0);
        });
    }
    AddCommand(res::ID_VIEW_LINEUP, [this] {
        if (m_list)
            m_list->Arrange();
    });
    // Matches the guard in ZView::Arrange, which does nothing in the list and details styles.
    AddUpdate(res::ID_VIEW_LINEUP, [this](pg::CmdUI& ui) {
        ui.Enable(m_list && (m_list->GetStyle() == S::Icon || m_list->GetStyle() == S::SmallIcon));
    });
}

// Works once per frame: a null tree or an existing splitter gives false and changes nothing.
bool ZChild::CreateClient(ZTreeView* tree) {
    if (!tree || m_splitter)
        return false;
    auto* layout = qobject_cast<QVBoxLayout*>(this->layout());
    if (!layout) {
        layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    m_splitter = new QSplitter(Qt::Horizontal, this);
    // The tree leaves the frame's layout before the splitter takes it as a child; the splitter
    // then fills the layout in its place.
    layout->removeWidget(tree);
    auto* list = new ZView;
    m_splitter->addWidget(tree);
    m_splitter->addWidget(list);
    // QSplitter shares out the real width in proportion to these numbers, so equal values give two
    // equal panes.
    m_splitter->setSizes({100, 100});
    layout->addWidget(m_splitter);
    m_list = list;
    // The document learns of both panes here; without this its tree and list pointers would not
    // lead to the views in the splitter.
    if (auto* doc = dynamic_cast<ZDoc*>(tree->GetDocument())) {
        list->SetDocument(doc);
        doc->SetViews(tree, list);
    }
    SetActiveView(tree);
    return true;
}

// Ignoring the event keeps Qt from closing the window. Clearing m_revealed makes WindowProc
// swallow workspace messages again, so a switch cannot bring the hidden frame back.
void ZChild::closeEvent(QCloseEvent* e) {
    e->ignore();
    m_revealed = false;
    ShowChild(false);
}

void ZChild::Reveal() {
    // Set before showing, so that workspace messages arriving from here on reach the base class.
    m_revealed = true;
    ShowChild(true);
    MDIActivate();
}

pg::LRESULT ZChild::WindowProc(std::uint32_t msg, pg::WPARAM w, pg::LPARAM l) {
    if (msg == std::uint32_t(res::WmWorkspace) && !m_revealed)
        return 0;
    return TMDIChildWnd::WindowProc(msg, w, l);
}

// --- ZView ---

ZView::ZView(QWidget* parent) : pg::View(parent), m_list(new QListWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    m_list->setResizeMode(QListView::Adjust);
    // QListWidget is a scroll area and its mouse and menu events go to the viewport, so the filter
    // sits there and not on the list itself.
    m_list->viewport()->installEventFilter(this);
    SetStyle(Style::Icon);
}

// Sets every layout property for every style, so nothing is left over from the previous one.
// Report, for example, gives list mode, 16 by 16 icons, top to bottom, no wrapping and fixed
// items: a single column. List differs from it in wrapping alone.
void ZView::SetStyle(Style style) {
    m_style = style;
    const bool icons = style == Style::Icon || style == Style::SmallIcon;
    // An empty size removes the grid an earlier Arrange left; otherwise the new style would keep
    // its cell size.
    m_list->setGridSize(QSize());
    // Only the icon mode lets items be placed anywhere, until they are lined up again.
    m_list->setViewMode(icons ? QListView::IconMode : QListView::ListMode);
    m_list->setIconSize(style == Style::Icon ? QSize(32, 32) : QSize(16, 16));
    // Icons run in rows; a list runs in columns; details in one.
    m_list->setFlow(icons ? QListView::LeftToRight : QListView::TopToBottom);
    m_list->setWrapping(style != Style::Report);
    m_list->setMovement(icons ? QListView::Free : QListView::Static);
    m_list->doItemsLayout();
}

void ZView::Arrange() {
    if (m_style != Style::Icon && m_style != Style::SmallIcon)
        return;
    // One cell per item, wide enough for the widest label.
    QSize cell = m_list->iconSize();
    // expandedTo takes the larger width and the larger height separately. With 32x32 icons and
    // items of 90x50 and 60x64 the cell becomes 90x64, and the grid 94x68 with the margin. An
    // empty list falls back to the icon size.
    for (int i = 0; i < m_list->count(); ++i)
        cell = cell.expandedTo(m_list->visualItemRect(m_list->item(i)).size());
    m_list->setGridSize(cell + QSize(4, 4));
    m_list->doItemsLayout();
}

bool ZView::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_list->viewport() && e->type() == QEvent::ContextMenu) {
        ZChild* frame = nullptr;
        // The list's direct parent is the splitter, so the search climbs until it meets the frame.
        for (QWidget* w = parentWidget(); w && !frame; w = w->parentWidget())
            frame = qobject_cast<ZChild*>(w);
        pg::CMenu loaded;
        if (!frame || !loaded.LoadMenu(res::IDR_ZOBJ))
            return true;
        // The popup is fetched before it is taken out, as its position is gone afterwards.
        // RemoveMenu detaches it without destroying it, and Attach gives it to the second menu;
        // left in place it would belong to both and be destroyed twice.
        const pg::HMENU sub = loaded.GetSubMenu(kListPopup);
        pg::CMenu menu;
        const QPoint at = static_cast<QContextMenuEvent*>(e)->globalPos();
        // The frame's route gives the items their checks and takes the chosen command.
        if (sub && loaded.RemoveMenu(kListPopup, pg::MF_BYPOSITION) && menu.Attach(sub))
            TrackGMenuPopup(&menu, pg::TPM_RIGHTBUTTON, at.x(), at.y(), frame);
        return true;
    }
    return pg::View::eventFilter(watched, e);
}

// --- ZTreeView ---

class ZTreeView::Target : public pg::DropTarget {
public:
    explicit Target(ZTreeView& view) : m_view(view) {}
    // Hover and drop find their item the same way, from a point in the view's coordinates, so the
    // marked item is the one that receives the drop.
    int OnDragOver(pg::Window*, const pg::DataObject& data, std::uint32_t, QPoint point) override {
        return m_view.DragOverItem(m_view.ItemAt(point), data);
    }
    void OnDragLeave(pg::Window*) override { m_view.SetDropMark(nullptr); }
    bool OnDrop(pg::Window*, const pg::DataObject& data, int, QPoint point) override {
        return m_view.DropOnItem(m_view.ItemAt(point), data);
    }

private:
    ZTreeView& m_view;
};

ZTreeView::ZTreeView() : m_tree(new QTreeWidget(this)), m_target(std::make_unique<Target>(*this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tree);
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setAcceptDrops(false); // drops reach the view's own target
    m_tree->viewport()->setAcceptDrops(false);
    m_tree->viewport()->installEventFilter(this);
    // These three act on m_menuItem, the item ContextPopupFor remembered when the menu was opened,
    // not on the tree's current selection.
    AddCommand(res::ID_LABELS_NEW, [this] { OnNew(); });
    AddCommand(res::ID_OBJECTS_EDIT, [this] { OnEdit(); });
    AddCommand(res::ID_OBJECTS_REMOVE, [this] { OnRemove(); });
}

// The order matters: the file is written while the items and objects still exist, then the
// document lets go of this view, then the objects leave the name map before m_objects frees them.
ZTreeView::~ZTreeView() {
    WriteConfigurationFile();
    if (auto* doc = dynamic_cast<ZDoc*>(GetDocument()))
        doc->SetViews(nullptr, doc->ListView());
    // The name map must not keep what goes now.
    for (const auto& o : m_objects)
        UnregisterZObj(o.get());
    m_target->Revoke();
}

ZDoc* ZTreeView::Doc() const {
    return dynamic_cast<ZDoc*>(GetDocument());
}

std::string ZTreeView::FilePath() const {
    ZDoc* doc = Doc();
    return doc ? doc->GetPathName() : std::string();
}

// Takes ownership only. No item is created and nothing is registered here; OnInitialUpdate does
// that for what is present when it runs.
void ZTreeView::TakeObjects(std::vector<std::unique_ptr<ZObj>> objects) {
    for (auto& o : objects)
        m_objects.push_back(std::move(o));
}

QTreeWidgetItem* ZTreeView::Folder(int kind) const {
    return kind >= 0 && kind < kKindCount ? m_folders[kind] : nullptr;
}

ZObj* ZTreeView::ObjectOf(const QTreeWidgetItem* item) {
    if (!item)
        return nullptr;
    // Relies on kind numbers staying at or below 100. The Layouts folder holds 4 and gives null,
    // while an object's address lies far above. An item without data reads as 0 and counts as a
    // folder.
    const qulonglong data = item->data(0, kDataRole).toULongLong();
    // Folders hold their kind; anything above 100 is an object.
    return data > 100 ? reinterpret_cast<ZObj*>(std::uintptr_t(data)) : nullptr;
}

void ZTreeView::OnInitialUpdate() {
    if (m_initialised)
        return;
    // Set before the work starts, so a nested call during CreateClient returns at once instead of
    // adding a second set of folders.
    m_initialised = true;
    if (auto* frame = qobject_cast<ZChild*>(parentWidget()))
        frame->CreateClient(this);
    if (auto* doc = Doc(); doc && !doc->TreeView())
        doc->SetViews(this, doc->ListView());
    m_target->Register(this);
    m_tree->setRootIsDecorated(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int k = 0; k < kKindCount; ++k) {
        // The kind icons fill m_images from index 0, so the index equals the kind; images loaded
        // from files are appended after them. Banners, kind 3, uses icon 233.
        m_images.push_back(QIcon(QPixmap::fromImage(pg::Resources::LoadImage("ICON", 230 + k))));
        auto* folder = new QTreeWidgetItem(QStringList{kFolderNames[k]});
        folder->setIcon(0, m_images.back());
        folder->setData(0, kDataRole, qulonglong(k));
        m_tree->addTopLevelItem(folder);
        m_folders[k] = folder;
    }
    // All objects are registered before the first one is resolved, because an object may refer to
    // one that comes later in the list.
    for (const auto& o : m_objects)
        RegisterZObj(o.get());
    for (const auto& o : m_objects) {
        o->ResolveReferences(ZMap());
        AddToTree(o.get(), Folder(o->kind), false);
    }
}

// Called in two ways: with a folder and update false to add an object, or with the object's own
// item and update true to refresh it after a change.
QTreeWidgetItem* ZTreeView::AddToTree(ZObj* object, QTreeWidgetItem* item, bool update) {
    if (!object)
        return nullptr;
    std::string path;
    if (object->GetImageFile(path)) {
        // Each path is loaded once and its index remembered. A failed load is stored as -1, so it
        // is not tried again and the object keeps its own image index. A picture changed on disk
        // under the same path is not picked up in this run.
        auto known = m_imageOfPath.find(path);
        if (known == m_imageOfPath.end()) {
            QImage image;
            const auto file = platform::PathMap::ResolveOrHost(path);
            int index = -1;
            if (file && image.load(QString::fromStdString(file->string()))) {
                m_images.push_back(QIcon(QPixmap::fromImage(image.scaled(16, 16))));
                index = int(m_images.size()) - 1;
            }
            known = m_imageOfPath.emplace(path, index).first;
        }
        if (known->second >= 0)
            object->SetImageIndex(known->second);
    }
    QTreeWidgetItem* shown = object->ShowInTree(m_tree, item, update);
    if (shown) {
        const int index = shown->data(0, kImageRole).toInt();
        shown->setIcon(0, index >= 0 && index < m_images.size() ? m_images[index] : QIcon());
    }
    return shown;
}

// Before the initial update the folder pointers are null and the result is empty, which is why
// WriteConfigurationFile insists on m_initialised.
std::vector<ZObj*> ZTreeView::TreeObjects() const {
    std::vector<ZObj*> out;
    for (int k = 0; k < kKindCount; ++k)
        for (int i = 0; m_folders[k] && i < m_folders[k]->childCount(); ++i)
            if (ZObj* o = ObjectOf(m_folders[k]->child(i)))
                out.push_back(o);
    return out;
}

// Loading and saving are not mirror images: loading fills m_objects, saving takes what the tree
// shows, which leaves out removed objects that are still owned.
void ZTreeView::Serialize(platform::Archive& ar) {
    if (ar.IsLoading())
        TakeObjects(ReadObjectList(ar));
    else
        WriteObjectList(ar, TreeObjects());
}

bool ZTreeView::WriteConfigurationFile() {
    ZDoc* doc = Doc();
    // Only a tree read from a file goes back to it; an untitled one has nothing to replace.
    if (!doc || !m_initialised || doc->LoadFailed() || doc->GetPathName().empty())
        return false;
    const std::string logical = FilePath();
    const auto file = platform::PathMap::Resolve(logical);
    return file && platform::ReplaceFile(*file, WriteConfiguration(TreeObjects()));
}

int ZTreeView::ContextPopupFor(QTreeWidgetItem* item) {
    if (!item)
        return -1;
    // Remembered for the command that follows. A click beside the labels returns earlier and
    // leaves the previous item in place.
    m_menuItem = item;
    return ObjectOf(item) ? kObjectsPopup : kLabelsPopup;
}

void ZTreeView::OnNew() {
    if (!m_menuItem || ObjectOf(m_menuItem))
        return;
    const int kind = m_menuItem->data(0, kDataRole).toInt();
    std::unique_ptr<ZObj> object = MakeZObj(kind);
    // When Edit returns false the new object is freed here, before the tree or m_objects has seen
    // it.
    if (!object || !object->Edit())
        return;
    QTreeWidgetItem* folder = Folder(kind);
    // The plain pointer is taken before the move empties the unique_ptr. It stays valid when
    // m_objects grows, since the vector moves the owners and not the objects.
    ZObj* raw = object.get();
    m_objects.push_back(std::move(object));
    if (QTreeWidgetItem* item = AddToTree(raw, folder, false)) {
        folder->setExpanded(true);
        m_tree->setCurrentItem(item);
    }
}

void ZTreeView::OnEdit() {
    ZObj* object = ObjectOf(m_menuItem);
    if (object && object->Edit())
        AddToTree(object, m_menuItem, true);
}

// Folders are refused, so the kind folders in m_folders stay valid for the life of the view.
void ZTreeView::OnRemove() {
    if (!ObjectOf(m_menuItem))
        return;
    // The object stays owned here (others may still refer to it); it is no longer written.
    delete m_menuItem;
    if (m_dropMark == m_menuItem)
        m_dropMark = nullptr;
    m_menuItem = nullptr;
}

QMimeData* ZTreeView::MakeDragData(const ZObj* object) const {
    if (!object)
        return nullptr;
    return pg::MakeDragData({{DragFormat(), pg::LiveObjects::Encode(object->LiveIdOf())}});
}

// Gives null for data from another process, data without this format, an unreadable id or an
// object that is not found. Callers treat null as a refusal.
ZObj* ZTreeView::DraggedObject(const pg::DataObject& data) {
    if (!data.IsFromThisProcess())
        return nullptr;
    const auto bytes = data.GetData(DragFormat());
    if (!bytes)
        return nullptr;
    const auto id = pg::LiveObjects::Decode(*bytes);
    return id ? pg::LiveObjects::Find<ZObj>(*id) : nullptr;
}

// Keeps at most one item highlighted: the old mark gets its default background back before the new
// one is coloured. Null just clears.
void ZTreeView::SetDropMark(QTreeWidgetItem* item) {
    if (m_dropMark == item)
        return;
    if (m_dropMark)
        m_dropMark->setBackground(0, QBrush());
    m_dropMark = item;
    if (item)
        item->setBackground(0, palette().highlight());
}

int ZTreeView::DragOverItem(QTreeWidgetItem* target, const pg::DataObject& data) {
    ZObj* over = ObjectOf(target);
    ZObj* dragged = DraggedObject(data);
    // Every refusal also clears the mark, so an item stays highlighted only while a drop on it
    // would be accepted.
    if (!over || !dragged || !over->CanAccept(dragged)) {
        SetDropMark(nullptr);
        return pg::DROPEFFECT_NONE;
    }
    if (auto* frame = window())
        frame->raise();
    m_tree->setFocus();
    SetDropMark(target);
    return pg::DROPEFFECT_COPY;
}

bool ZTreeView::DropOnItem(QTreeWidgetItem* target, const pg::DataObject& data) {
    SetDropMark(nullptr);
    ZObj* over = ObjectOf(target);
    ZObj* dragged = DraggedObject(data);
    // The check is made again from the data at hand, since a drop can be called without a
    // preceding DragOverItem.
    if (!over || !dragged || !over->CanAccept(dragged))
        return false;
    int changed = 0;
    over->Accept(dragged, changed);
    // Accept reports through `changed` whether the target needs a new look. The drop counts as
    // handled even if nothing changed.
    if (changed)
        AddToTree(over, target, true);
    return true;
}

bool ZTreeView::OnDoubleClick(QTreeWidgetItem* item) {
    ZObj* object = ObjectOf(item);
    // False lets eventFilter pass the double click on, so folders still open and close in the
    // usual way.
    if (!object || object->kind != kBanner)
        return false;
    pg::Window* main = pg::GetMainWnd();
    if (!main)
        return false;
    // The address travels as a plain integer, which loses its type. It is therefore converted to
    // the olbem::Banner base first, as a base part may lie at another address than the whole
    // object.
    main->PostMessage(res::WmAddBand, 0,
                      pg::LPARAM(static_cast<olbem::Banner*>(static_cast<Banner*>(object))));
    return true;
}

QTreeWidgetItem* ZTreeView::ItemAt(QPoint viewPoint) const {
    // Callers pass points in this view's coordinates, while QTreeWidget expects its viewport's;
    // the viewport handlers below convert the other way before calling.
    const QPoint at = m_tree->viewport()->mapFrom(this, viewPoint);
    QTreeWidgetItem* item = m_tree->itemAt(at);
    // Only the label counts, as the tree's hit test reports it.
    if (item && !m_tree->visualItemRect(item).contains(at))
        return nullptr;
    return item;
}

void ZTreeView::StartDrag(QTreeWidgetItem* item) {
    ZObj* object = ObjectOf(item);
    if (!object)
        return;
    pg::DoDragDrop(MakeDragData(object), pg::DROPEFFECT_COPY, this);
}

bool ZTreeView::eventFilter(QObject* watched, QEvent* e) {
    if (watched != m_tree->viewport())
        return pg::View::eventFilter(watched, e);
    switch (e->type()) {
    // The press is only noted and still passed on, so the tree makes the pressed item current
    // before a drag can begin.
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        m_pressed = me->button() == Qt::LeftButton;
        m_pressAt = me->position().toPoint();
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // The distance is the sum of both directions. With a start distance of 10, a move of 6
        // right and 4 down begins the drag, while 5 and 4 does not.
        if (m_pressed && (me->buttons() & Qt::LeftButton) &&
            (me->position().toPoint() - m_pressAt).manhattanLength() >=
                QApplication::startDragDistance()) {
            // Cleared before the drag runs, so further moves cannot start a second one from the
            // same press.
            m_pressed = false;
            StartDrag(m_tree->currentItem());
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_pressed = false;
        break;
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (OnDoubleClick(ItemAt(m_tree->viewport()->mapTo(this, me->position().toPoint()))))
            return true;
        break;
    }
    case QEvent::ContextMenu: {
        auto* ce = static_cast<QContextMenuEvent*>(e);
        QTreeWidgetItem* item = ItemAt(m_tree->viewport()->mapTo(this, ce->pos()));
        const int popup = ContextPopupFor(item);
        if (popup < 0)
            return true;
        pg::CMenu loaded;
        if (!loaded.LoadMenu(res::IDR_ZOBJ))
            return true;
        // The popup changes owner as in ZView::eventFilter. The commands go to this view and not
        // to the frame, because its constructor added their handlers here.
        const pg::HMENU sub = loaded.GetSubMenu(popup);
        pg::CMenu menu;
        if (sub && loaded.RemoveMenu(popup, pg::MF_BYPOSITION) && menu.Attach(sub))
            TrackGMenuPopup(&menu, pg::TPM_RIGHTBUTTON, ce->globalPos().x(), ce->globalPos().y(),
                            this);
        return true;
    }
    default:
        break;
    }
    return pg::View::eventFilter(watched, e);
}

} // namespace olbem::designer
