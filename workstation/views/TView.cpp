/*
 * A document view that shows a tree of folders and document entries and lets the user open,
 * rename, copy, delete, fill, store and upload them. The tree control holds the structure, while
 * m_entries owns the Qdef records. An item's data is either 0, which marks a folder, or a raw
 * pointer to its Qdef, so tree and list must change together. Entries come from the archive, from
 * Fill, from dropped files and from items dragged out of a tree view of the same process. What
 * lies outside the view, such as opening a path or asking the user, goes through the static
 * services and upload prompt, which all views share.
 */
#include "workstation/views/TView.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include <QContextMenuEvent>
#include <QMimeData>
#include <QPixmap>
#include <QResizeEvent>
#include <QTreeWidget>
#include <QUrl>

#include "platform/core/ArchiveFields.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/requests/ObjectSend.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridActions.h"

namespace olbem {
namespace pg = platform::gui;

QEB_IMPLEMENT_SERIAL(Qdef, void, 0)

void Qdef::Serialize(platform::Archive& ar) {
    // The field order is the stored format. In the archive the name holds the entry's whole tree
    // path, in memory only its last part; TView::Serialize converts between the two.
    SerializeFields(ar, name, path);
}

namespace {

// A function-local static, so it is built on first use and can be set before any view exists. Its
// members may be empty functions, which is why callers test them first.
TView::Services& TheServices() {
    static TView::Services services;
    return services;
}

// Inverse of the byte loop in TView::DragPayload: the lowest byte comes first, so reading runs
// from byte 7 down. The bytes 34 12 00 00 00 00 00 00 (hex) give 0x1234. At least 8 bytes must be
// there; Dragged checks the size beforehand.
pg::HTREEITEM ItemOfBytes(std::string_view bytes) {
    std::uint64_t h = 0;
    for (int i = 7; i >= 0; --i)
        h = (h << 8) | std::uint8_t(bytes[std::size_t(i)]);
    return pg::HTREEITEM(h);
}

// A file's name up to its first '.'.
std::string FileTitle(const std::string& path) {
    // "C:\data\report.v2.txt" gives "report". A name without a dot is kept whole, and one that
    // starts with a dot gives an empty title, for which AddDocItem puts in its default name.
    const std::string_view name = platform::FileNamePart(path);
    return std::string(name.substr(0, name.find('.')));
}

TView::UploadPrompt& ThePrompt() {
    static TView::UploadPrompt prompt;
    return prompt;
}

// One condition for three places: the menu item's enabled state, the context menu's extra line and
// Upload itself. An empty prompt turns uploading off even for an administrator. True also means
// that the grid action services exist, which contextMenuEvent relies on.
bool MayUpload() {
    GridActionServices* s = GetGridActionServices();
    return ThePrompt() && s != nullptr && s->HasAdminRights();
}

} // namespace

void TView::SetServices(Services services) {
    TheServices() = std::move(services);
}

const TView::Services& TView::GetServices() {
    return TheServices();
}

void TView::SetUploadPrompt(UploadPrompt prompt) {
    ThePrompt() = std::move(prompt);
}

bool TView::HasUploadPrompt() {
    return bool(ThePrompt());
}

// Finds a proposed folder and name, lets the prompt accept or refuse, then sends the document's
// archive bytes as an object. Nothing is serialized or sent when the prompt returns false.
void TView::Upload() {
    pg::Document* doc = GetDocument();
    if (doc == nullptr || !MayUpload())
        return;
    // A user-object file name gives folder and name; else the title does.
    std::string folder, name;
    const std::string file(platform::FileNamePart(doc->GetPathName()));
    // Two dots or more mean folder.name.type. With "Sales.Report.abc" the first dot is at 5 and
    // the second at 12, so the folder is "Sales" and the name is the 6 characters from position 6,
    // "Report".
    if (std::count(file.begin(), file.end(), '.') >= 2) {
        const std::size_t dot = file.find('.');
        folder = file.substr(0, dot);
        name = file.substr(dot + 1, file.find('.', dot + 1) - dot - 1);
    } else {
        name = doc->GetTitle();
        // A file's title carries its extension, which is no part of the object's name.
        const std::string extension = std::string(".") + kUploadType;
        // The strict comparison of lengths keeps a title that consists of the extension alone from
        // being cut to nothing.
        if (name.size() > extension.size() &&
            platform::EqualsAsciiNoCase(name.substr(name.size() - extension.size()), extension))
            name.resize(name.size() - extension.size());
        // "Sales.Report" splits into "Sales" and "Report", and anything after a second dot is
        // dropped. Without a dot the folder reaches the prompt empty.
        if (const std::size_t dot = name.find('.'); dot != std::string::npos) {
            folder = name.substr(0, dot);
            name = name.substr(dot + 1);
            name = name.substr(0, name.find('.'));
        }
    }
    if (!ThePrompt()(folder, name, kUploadType))
        return;
    platform::Archive ar;
    doc->Serialize(ar);
    const std::string object = folder + "." + name + "." + kUploadType;
    auto* request = new ObjectSend; // owns itself from Start on
    request->Start(object, std::vector<unsigned char>(ar.Buffer().begin(), ar.Buffer().end()));
    // The document now bears the object's name. Its dots make MayOpen treat it as a user object
    // from here on, and a further Upload takes folder and name from it.
    doc->SetPathName(object);
}

// Wires the tree's callbacks, the drop target and the commands to this view. The callbacks capture
// the raw view pointer, so they must not run after the view is gone.
TView::TView(QWidget* parent)
    : pg::View(parent), m_tree(new pg::TreeCtrl(this)),
      m_drops(std::make_unique<pg::DropTarget>()) {
    m_tree->SetLabelEditing(true);
    m_tree->onEndLabelEdit = [this](HTREEITEM item, const std::string& text) {
        return LabelEditEnded(item, text);
    };
    m_tree->onDoubleClick = [this](HTREEITEM item, bool) { return OpenItem(item); };
    m_tree->onBeginDrag = [this](HTREEITEM item) {
        const std::uint32_t format = pg::RegisterClipboardFormat(kKovTViewFormat);
        pg::DoDragDrop(pg::MakeDragData({{format, DragPayload(item)}}), pg::DROPEFFECT_COPY, this);
    };
    // Passes drag events on to the view. Points arrive in the view's coordinates but hit testing
    // needs those of the tree's viewport, hence the mapping before each call.
    struct Drops : pg::DropTarget {
        explicit Drops(TView& v) : view(v) {}
        int OnDragOver(pg::Window*, const pg::DataObject& data, std::uint32_t, QPoint p) override {
            return view.DragOverEffect(data, view.m_tree->Widget()->viewport()->mapFrom(&view, p));
        }
        void OnDragLeave(pg::Window*) override { view.m_tree->SelectDropTarget(0); }
        bool OnDrop(pg::Window*, const pg::DataObject& data, int, QPoint p) override {
            return view.Drop(data, view.m_tree->Widget()->viewport()->mapFrom(&view, p));
        }
        TView& view;
    };
    m_drops = std::make_unique<Drops>(*this);
    m_drops->Register(this);
    AddCommand(res::ID_COMMANDS_NEWFOLDER, [this] { NewFolder(); });
    AddCommand(res::ID_COMMANDS_DELETE, [this] { DeleteSelected(); });
    // Minimises the view's own child frame first, then opens the documents from the whole tree
    // without minimising them. The parent walk ends at the nearest child frame.
    AddCommand(res::ID_COMMANDS_SHOWALL, [this] {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = dynamic_cast<pg::MDIChildWnd*>(w)) {
                frame->ShowWindow(pg::SW_MINIMIZE);
                break;
            }
        ShowDocuments(0, false);
    });
    AddCommand(res::ID_COMMANDS_MINIMIZEALL, [this] { ShowDocuments(0, true); });
    AddCommand(res::ID_COMMANDS_FILL, [this] { Fill(); });
    AddCommand(res::ID_MAIN_UPLOAD, [this] { Upload(); });
    AddUpdate(res::ID_MAIN_UPLOAD, [](pg::CmdUI& ui) { ui.Enable(MayUpload()); });
    AddCommand(res::ID_COMMANDS_ONTOP, [this] {
        m_topmost = !m_topmost;
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = dynamic_cast<pg::MDIChildWnd*>(w)) {
                frame->setWindowFlag(Qt::WindowStaysOnTopHint, m_topmost);
                break;
            }
    });
    EnsureImages();
}

// The drop target holds a reference to this view, so it is revoked first. The items go while
// m_entries still lives, so no item is left pointing at a freed Qdef.
TView::~TView() {
    m_drops->Revoke();
    m_tree->DeleteAllItems();
}

void TView::resizeEvent(QResizeEvent* e) {
    pg::View::resizeEvent(e);
    m_tree->setGeometry(ClientRect());
}

int TView::Ask(const std::string& text, const std::string& caption, std::uint32_t type) const {
    if (TheServices().ask)
        return TheServices().ask(text, caption, type);
    return ThemedMessageBoxCaption(text, caption, type);
}

void TView::MarkModified() {
    if (pg::Document* doc = GetDocument())
        doc->SetModifiedFlag(true);
}

// Runs its loading once for each view. The folder pictures must be the first images added, because
// the rest of the code names them by index: 0 for a closed folder, 1 for an open one. A missing
// icon is replaced by a transparent 16 x 16 image so that these positions hold.
void TView::EnsureImages() {
    if (m_imagesMade)
        return;
    m_imagesMade = true;
    for (int id : {res::IDI_CLOSE_FLD, res::IDI_OPEN_FLD}) {
        QImage image = pg::Resources::LoadImage("icon", id);
        if (image.isNull()) {
            image = QImage(16, 16, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
        }
        m_tree->AddImage(QIcon(QPixmap::fromImage(image)));
    }
}

// Keeps one image for each key, an extension when loading or a type name in Fill. A negative index
// is handed back but not remembered, so the next request tries again.
int TView::IconIndex(const std::string& key, const QIcon& icon) {
    if (const auto it = m_icons.find(key); it != m_icons.end())
        return it->second;
    const int index = m_tree->AddImage(icon);
    if (index >= 0)
        m_icons[key] = index;
    return index;
}

// Item 0 stands for the top level and is not a folder here. Callers that accept the top level must
// handle 0 themselves, as ShowDocuments does.
bool TView::IsFolder(HTREEITEM item) const {
    return item != 0 && m_tree->GetItemData(item) == 0;
}

// Null for a folder. The pointer is borrowed from m_entries and is dead once DeleteBranch or a
// load has removed the entry.
Qdef* TView::EntryOf(HTREEITEM item) const {
    return reinterpret_cast<Qdef*>(m_tree->GetItemData(item));
}

// Compares exactly, upper and lower case apart, among direct children only. A rename passes its
// own item as skip, so that the item does not clash with itself.
TView::HTREEITEM TView::FindChild(HTREEITEM parent, const std::string& name, HTREEITEM skip) const {
    for (HTREEITEM h = m_tree->GetChildItem(parent); h; h = m_tree->GetNextSiblingItem(h))
        if (h != skip && m_tree->GetItemText(h) == name)
            return h;
    return 0;
}

int TView::AddDocItem(HTREEITEM parent, const std::string& name, const std::string& path,
                      int image) {
    const std::string base = name.empty() ? "New Query" : name;
    std::string free = base;
    // Numbers the name until no sibling has it: with "A" and "A1" present, the new item becomes
    // "A2". The Qdef gets the same final name, so item text and entry agree.
    for (int n = 1; FindChild(parent, free); ++n)
        free = base + std::to_string(n);
    const HTREEITEM item = m_tree->InsertItem(free, parent);
    if (!item)
        return 0;
    if (image >= 0)
        m_tree->SetItemImage(item, image, image);
    m_entries.push_back(std::make_unique<Qdef>(free, path));
    m_tree->SetItemData(item, reinterpret_cast<std::intptr_t>(m_entries.back().get()));
    MarkModified();
    return 1;
}

// Climbs from the item to the top, putting each parent's text in front: C in B in A gives "A\B\C".
// EnsureFolderPath and the load split at the same backslash, which is why LabelEditEnded refuses
// it in names.
std::string TView::ItemPath(HTREEITEM item) const {
    std::string path;
    for (HTREEITEM h = item; h; h = m_tree->GetParentItem(h))
        path = m_tree->GetItemText(h) + (path.empty() ? "" : "\\" + path);
    return path;
}

// Walks the path part by part, reusing a child of that name and inserting a folder where there is
// none. Parts are trimmed and blank ones skipped, so "A\\B" leads to the same place as "A\B", and
// an empty path returns the start. It does not mark the document modified, which lets the load use
// it.
TView::HTREEITEM TView::EnsureFolderPath(HTREEITEM start, const std::string& path) {
    HTREEITEM at = start;
    for (const std::string& part : platform::SplitKeepingEmpty(path, '\\')) {
        const std::string name(platform::TrimBlanks(part));
        if (name.empty())
            continue;
        HTREEITEM next = FindChild(at, name);
        if (!next) {
            next = m_tree->InsertItem(name, at);
            m_tree->SetItemImage(next, 0, 1);
        }
        at = next;
    }
    return at;
}

// A tree whose own file name has two or more dots counts as a user object and may open only paths
// under the mapped root. Any other tree, or a view without a document, has no such limit.
bool TView::MayOpen(const std::string& path) const {
    const pg::Document* doc = GetDocument();
    const std::string name = doc ? doc->GetPathName() : std::string();
    const std::string_view file = platform::FileNamePart(name);
    const bool fromUserObject = std::count(file.begin(), file.end(), '.') > 1;
    return !fromUserObject || platform::PathMap::IsUnderRoot(path);
}

// For a document item opens just that one; for a folder, or 0 for the whole tree, it goes through
// all levels below. Entries that MayOpen refuses are passed over silently.
void TView::ShowDocuments(HTREEITEM item, bool minimise) {
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM parent) {
        for (HTREEITEM h = m_tree->GetChildItem(parent); h; h = m_tree->GetNextSiblingItem(h)) {
            if (IsFolder(h))
                walk(h);
            else if (Qdef* entry = EntryOf(h);
                     entry && MayOpen(entry->path) && TheServices().openPath)
                TheServices().openPath(entry->path, minimise);
        }
    };
    if (item && !IsFolder(item)) {
        if (Qdef* entry = EntryOf(item); entry && MayOpen(entry->path) && TheServices().openPath)
            TheServices().openPath(entry->path, minimise);
        return;
    }
    walk(item);
}

TView::HTREEITEM TView::NewFolder() {
    // A document item holds no folders: its entry's path would become a folder's.
    const HTREEITEM parent = IsFolder(m_contextItem) ? m_contextItem : 0;
    std::string name = "New Folder";
    // Numbering starts at 2: "New Folder", then "New Folder(2)", "New Folder(3)". With the longest
    // int the text still fits into 32 characters.
    for (int n = 2; FindChild(parent, name); ++n) {
        char text[32];
        std::snprintf(text, sizeof text, "New Folder(%d)", n);
        name = text;
    }
    const HTREEITEM item = m_tree->InsertItem(name, parent);
    m_tree->SetItemImage(item, 0, 1);
    if (parent)
        m_tree->Expand(parent);
    // The item under the context menu serves one command only. A later call without a new menu
    // then creates its folder at the top level instead of using an old handle.
    m_contextItem = 0;
    MarkModified();
    return item;
}

void TView::DeleteBranch(HTREEITEM item) {
    for (HTREEITEM h = m_tree->GetChildItem(item); h;) {
        // The next sibling is fetched before the branch goes, since a deleted item can no longer
        // lead to it. Children are removed before their parent, each together with its Qdef.
        const HTREEITEM next = m_tree->GetNextSiblingItem(h);
        DeleteBranch(h);
        h = next;
    }
    if (Qdef* entry = EntryOf(item))
        std::erase_if(m_entries, [entry](const auto& e) { return e.get() == entry; });
    m_tree->DeleteItem(item);
}

void TView::DeleteSelected() {
    const HTREEITEM item = m_tree->GetSelectedItem();
    // The remembered menu item may lie in the branch about to be deleted, so it is forgotten
    // first.
    m_contextItem = 0;
    if (!item)
        return;
    if (m_tree->GetChildItem(item) && Ask("Node got children.", " Delete Node and Children?",
                                          pg::MB_YESNO | pg::MB_ICONQUESTION) != pg::IDYES)
        return;
    DeleteBranch(item);
    MarkModified();
}

// Adds a folder for each document type below the selected item, or at the top level without a
// selection. Types with an empty name or one starting with '_' are left out.
void TView::Fill() {
    if (!TheServices().documentTypes)
        return;
    const HTREEITEM under = m_tree->GetSelectedItem();
    for (const Services::DocumentType& type : TheServices().documentTypes(*this)) {
        if (type.newName.empty() || type.newName[0] == '_')
            continue;
        const HTREEITEM folder = m_tree->InsertItem(type.newName, under);
        const int image = IconIndex(type.newName, type.icon);
        m_tree->SetItemImage(folder, image >= 0 ? image : 0, image >= 0 ? image : 1);
        for (const auto& [title, path] : type.documents)
            AddDocItem(folder, title, path, image);
        // A type without documents leaves no folder behind. Since AddDocItem does the marking,
        // such a type does not make the document modified either.
        if (!m_tree->GetChildItem(folder))
            m_tree->DeleteItem(folder);
    }
}

// Returning false rejects the new text. The entry's name follows the item's text on success; a
// folder has no entry, so only its text changes.
bool TView::LabelEditEnded(HTREEITEM item, const std::string& text) {
    if (text.find_first_of("\\:") != std::string::npos) {
        Ask("Invalid Characters!", "Error", pg::MB_OK | pg::MB_ICONHAND);
        return false;
    }
    if (FindChild(m_tree->GetParentItem(item), text, item)) {
        Ask("Name Already Exists!", "Error", pg::MB_OK | pg::MB_ICONHAND);
        return false;
    }
    if (Qdef* entry = EntryOf(item))
        entry->name = text;
    MarkModified();
    return true;
}

// True means that the double click was taken, not that the document opened; only a folder or an
// item without an entry gives false.
bool TView::OpenItem(HTREEITEM item) {
    Qdef* entry = IsFolder(item) ? nullptr : EntryOf(item);
    if (!entry)
        return false;
    const bool opened = MayOpen(entry->path) && TheServices().openPath &&
                        TheServices().openPath(entry->path, false);
    // The search starts at position 1, so a separator that is merely the first character does not
    // count. An entry that did not open is requested by its bare file name only if its path has a
    // separator further on.
    const std::size_t slash = entry->path.find_first_of("\\/", 1);
    if (!opened && slash != std::string::npos && TheServices().requestUserObject)
        TheServices().requestUserObject(std::string(platform::FileNamePart(entry->path)));
    return true;
}

// ---- drag and drop ----

std::string TView::DragPayload(HTREEITEM item) const {
    std::string bytes = pg::LiveObjects::Encode(m_live.Id());
    for (int i = 0; i < 8; ++i)
        bytes.push_back(char((std::uint64_t(item) >> (8 * i)) & 0xFF));
    return bytes;
}

// An item contains itself, so the drop check also covers a folder dropped on itself.
bool TView::Contains(HTREEITEM ancestor, HTREEITEM item) const {
    for (HTREEITEM h = item; h; h = m_tree->GetParentItem(h))
        if (h == ancestor)
            return true;
    return false;
}

TView::HTREEITEM TView::DropFolderAt(const QPoint& p) const {
    const HTREEITEM item = m_tree->HitTestLabel(p);
    return IsFolder(item) ? item : 0;
}

namespace {
struct DraggedItem {
    TView* view = nullptr;
    pg::HTREEITEM item = 0;
};
// Handles mean something only inside the process that made them, so foreign data is refused. The
// size must match exactly before the bytes are split, and the source view is looked up by id
// because it may have closed since the drag began.
std::optional<DraggedItem> Dragged(const pg::DataObject& data) {
    const auto bytes = data.GetData(pg::RegisterClipboardFormat(kKovTViewFormat));
    if (!bytes || !data.IsFromThisProcess() || bytes->size() != pg::LiveObjects::kEncodedSize + 8)
        return std::nullopt;
    const auto id = pg::LiveObjects::Decode(std::string_view(*bytes).substr(0, 12));
    TView* view = id ? pg::LiveObjects::Find<TView>(*id) : nullptr;
    const pg::HTREEITEM item = ItemOfBytes(std::string_view(*bytes).substr(12));
    if (!view || view->Tree().GetItemText(item).empty())
        return std::nullopt;
    return DraggedItem{view, item};
}
bool HasUrls(const pg::DataObject& data) {
    const QMimeData* mime = data.MimeData();
    if (!mime)
        return false;
    if (mime->hasUrls() && !mime->urls().isEmpty())
        return true;
    for (const QString& f : mime->formats())
        if (f.contains("UniformResourceLocator"))
            return true;
    return false;
}
} // namespace

// Decides the effect and also shows it: it highlights the target folder and, when a drop is
// possible, activates the view's child frame and takes the focus. Only a folder's label accepts a
// drop, not empty space or a document. An item dragged from a tree goes before addresses.
int TView::DragOverEffect(const pg::DataObject& data, const QPoint& p) {
    const HTREEITEM target = DropFolderAt(p);
    int effect = pg::DROPEFFECT_NONE;
    if (target) {
        if (const auto dragged = Dragged(data)) {
            // Into itself or below itself a folder would copy without end.
            const bool own = dragged->view == this && Contains(dragged->item, target);
            effect = own ? pg::DROPEFFECT_NONE : pg::DROPEFFECT_COPY;
        } else if (HasUrls(data)) {
            effect = pg::DROPEFFECT_COPY;
        }
    }
    m_tree->SelectDropTarget(effect == pg::DROPEFFECT_NONE ? 0 : target);
    if (effect != pg::DROPEFFECT_NONE) {
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = dynamic_cast<pg::MDIChildWnd*>(w)) {
                frame->MDIActivate();
                break;
            }
        m_tree->Widget()->setFocus();
    }
    return effect;
}

// Copies an entry or a whole folder below target, possibly from another view. Entries get a Qdef
// of their own through AddDocItem, so later changes to the copy leave the source alone.
void TView::CopyItem(const TView& source, HTREEITEM item, HTREEITEM target) {
    if (Qdef* entry = source.EntryOf(item); entry && !source.IsFolder(item)) {
        // Image indexes are the source tree's own.
        int image = -1, selected = -1;
        if (&source != this || !m_tree->GetItemImage(item, image, selected))
            image = -1;
        AddDocItem(target, entry->name, entry->path, image);
        return;
    }
    // The children as they are now: what is added below cannot be copied again.
    std::vector<HTREEITEM> children;
    for (HTREEITEM h = source.m_tree->GetChildItem(item); h;
         h = source.m_tree->GetNextSiblingItem(h))
        children.push_back(h);
    const HTREEITEM folder = m_tree->InsertItem(source.m_tree->GetItemText(item), target);
    m_tree->SetItemImage(folder, 0, 1);
    for (HTREEITEM child : children)
        CopyItem(source, child, folder);
    MarkModified();
}

bool TView::Drop(const pg::DataObject& data, const QPoint& p) {
    // The effect is worked out again at the drop point, so a drop obeys the same rules as the last
    // move. The highlight this sets is cleared two steps later.
    const int effect = DragOverEffect(data, p);
    const HTREEITEM target = DropFolderAt(p);
    m_tree->SelectDropTarget(0);
    if (effect == pg::DROPEFFECT_NONE)
        return false;
    if (const auto dragged = Dragged(data)) {
        CopyItem(*dragged->view, dragged->item, target);
        MarkModified();
        return true;
    }
    // Files become entries; other addresses are taken without one.
    bool added = false;
    if (const QMimeData* mime = data.MimeData())
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) {
                const std::string path = url.toLocalFile().toStdString();
                AddDocItem(target, FileTitle(path), path, -1);
                added = true;
            }
    if (added)
        m_tree->Expand(target);
    return true;
}

// ---- the archive ----

void TView::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        // The frame's normal position, when the tree has one.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* frame = dynamic_cast<pg::MDIChildWnd*>(w)) {
                const QRect r = frame->GetWindowPlacement().normalPosition;
                // Qt's right() and bottom() name the last pixel inside, so 1 is added: left 10 and
                // width 100 give right() 109, stored as 110. An invalid rectangle leaves the
                // earlier values in place.
                if (r.isValid())
                    m_rect[0] = r.left(), m_rect[1] = r.top(), m_rect[2] = r.right() + 1,
                    m_rect[3] = r.bottom() + 1;
                break;
            }
        for (int v : m_rect)
            ar.WriteLong(v);
        std::vector<std::string> folders;
        std::map<const Qdef*, HTREEITEM> items;
        std::function<void(HTREEITEM)> walk = [&](HTREEITEM parent) {
            for (HTREEITEM h = m_tree->GetChildItem(parent); h; h = m_tree->GetNextSiblingItem(h)) {
                if (IsFolder(h)) {
                    folders.push_back(ItemPath(h));
                    walk(h);
                } else if (const Qdef* entry = EntryOf(h)) {
                    items[entry] = h;
                }
            }
        };
        walk(0);
        ar.WriteCount(std::uint32_t(folders.size()));
        for (const std::string& f : folders)
            ar.WriteString(f);
        ar.WriteCount(std::uint32_t(m_entries.size()));
        for (const auto& entry : m_entries) {
            const auto it = items.find(entry.get());
            const std::string leaf = entry->name;
            // The full path stands in the name only while the entry is written: "Q1" in folder "A"
            // goes out as "A\Q1" and is "Q1" again afterwards. An entry not found in the tree
            // keeps its plain name.
            if (it != items.end())
                entry->name = ItemPath(it->second);
            ar.WriteObject(entry.get());
            entry->name = leaf;
        }
        return;
    }
    // The folder images must exist before the first item is built. The data is then read into
    // locals, so an error thrown while reading leaves tree, entries and rectangle as they were.
    EnsureImages();
    int rect[4];
    for (int& v : rect)
        v = ar.ReadLong();
    platform::Archive::CheckScreenRect(rect[0], rect[1], rect[2], rect[3], "tree frame");
    std::vector<std::string> folders(ar.ReadCount());
    for (std::string& f : folders)
        f = ar.ReadString();
    std::vector<std::unique_ptr<Qdef>> entries(ar.ReadCount());
    for (auto& entry : entries) {
        entry = ar.ReadOwnedObjectAs<Qdef>();
        if (!entry)
            throw platform::ArchiveError("tree: an empty entry");
    }
    // Read whole: only now does the tree change.
    std::copy(std::begin(rect), std::end(rect), m_rect);
    m_tree->DeleteAllItems();
    m_entries.clear();
    for (const std::string& f : folders)
        EnsureFolderPath(0, f);
    for (auto& entry : entries) {
        // The last backslash parts folder and leaf: "A\B\Q1" goes into folder "A\B" as "Q1". A
        // name without one goes to the top level.
        const std::size_t slash = entry->name.rfind('\\');
        const HTREEITEM parent =
            slash == std::string::npos ? 0 : EnsureFolderPath(0, entry->name.substr(0, slash));
        const std::string leaf =
            slash == std::string::npos ? entry->name : entry->name.substr(slash + 1);
        const HTREEITEM item = m_tree->InsertItem(leaf, parent);
        entry->name = leaf;
        m_tree->SetItemData(item, reinterpret_cast<std::intptr_t>(entry.get()));
        const std::size_t dot = entry->path.rfind('.');
        if (dot != std::string::npos && TheServices().iconForExtension) {
            const std::string ext = entry->path.substr(dot);
            const int image = IconIndex(ext, TheServices().iconForExtension(ext));
            if (image >= 0)
                m_tree->SetItemImage(item, image, image);
        }
        // The item already holds the Qdef's address. Moving the unique_ptr does not move the
        // object, so that address stays valid.
        m_entries.push_back(std::move(entry));
    }
}

// ---- the menu ----

void TView::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    const QPoint at = m_tree->Widget()->viewport()->mapFromGlobal(e->globalPos());
    // Remembered for NewFolder, which creates inside this item if it is a folder; 0 when the click
    // missed every label.
    m_contextItem = m_tree->HitTestLabel(at);
    pg::CMenu loaded;
    if (!loaded.LoadMenu(res::IDR_TVIEWTYPE))
        return;
    // The popup that holds the tree's own commands.
    int pos = 0;
    for (; pos < loaded.GetMenuItemCount(); ++pos)
        if (const pg::HMENU sub = loaded.GetSubMenu(pos);
            sub && pg::GetMenuItemID(sub, 0) == res::ID_COMMANDS_NEWFOLDER)
            break;
    const pg::HMENU popup = loaded.GetSubMenu(pos);
    // The popup is taken out of the loaded menu before the second one attaches it, so that it has
    // a single owner and is not destroyed twice.
    pg::CMenu menu;
    if (!popup || !loaded.RemoveMenu(pos, pg::MF_BYPOSITION) || !menu.Attach(popup))
        return;
    if (MayUpload()) {
        GridActionServices* s = GetGridActionServices();
        pg::AppendMenu(popup, pg::MF_SEPARATOR, 0, {});
        pg::AppendMenu(popup, 0, res::ID_MAIN_UPLOAD,
                       platform::IsArabic(s->InterfaceLanguage()) ? "تحميل" : "Upload");
    }
    TrackGMenuPopup(&menu, 0, e->globalPos().x(), e->globalPos().y(), this);
}

pg::LRESULT TView::WindowProc(std::uint32_t msg, pg::WPARAM wParam, pg::LPARAM lParam) {
    return pg::View::WindowProc(msg, wParam, lParam);
}

} // namespace olbem
