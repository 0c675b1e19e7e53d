/*
 * A grid whose rows act as club objects: they can be edited, deleted, given menu commands,
 * dragged, and dropped on. Objects are made on demand by CreateRowObject, filled from a row by
 * LoadRow and released after use; several selected rows become a linked chain. Markers in the view
 * options, such as {Master} and {Slave}, decide how a selection travels to linked views:
 * OnSymbolSelected sends WmViewLink and OnViewLink receives it. During a drag the chain stays in
 * m_dragChain and the drag data carries just the source window, through which the target finds it.
 */
#include "workstation/community/ObjView.h"

#include <QContextMenuEvent>
#include <QGuiApplication>

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/community/clubs/WsObj.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/DropTargets.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/GridActions.h"

namespace olbem {

using namespace platform::gui;

namespace {

int NextInstanceId() {
    static int next = 0;
    return ++next;
}

// The row of the view's query, read by field name.
class ViewRow : public clubs::RowReader {
public:
    // Keeps a reference to the core and reads fields when asked, so a reader must not outlive the
    // view or be kept while the rows change.
    ViewRow(const GridViewCore& core, int row) : m_core(core), m_row(row) {}
    std::string GetText(const std::string& column) const override {
        std::string out;
        m_core.FieldText(m_row, column, out);
        return out;
    }

private:
    const GridViewCore& m_core;
    int m_row;
};

// The popup the objects append to.
class PopupMenu : public clubs::ObjectMenu {
public:
    explicit PopupMenu(HMENU menu) : m_menu(menu) {}
    void AppendSeparator() override { AppendMenu(m_menu, MF_SEPARATOR, 0, {}); }
    void AppendItem(std::uint32_t id, const std::string& text) override {
        AppendMenu(m_menu, 0, id, text);
    }

private:
    HMENU m_menu;
};

// One hook shared by all views, created on first use.
ObjView::DocumentExtension& Extension() {
    static ObjView::DocumentExtension extension;
    return extension;
}

// A dragged document as the club objects see it.
class DroppedDocument : public clubs::ClubDocument {
public:
    explicit DroppedDocument(Document& doc) : m_doc(doc) {}
    std::string GetTitle() const override { return m_doc.GetTitle(); }
    // The hook decides when one is set. Otherwise the extension is cut from the path with its dot,
    // so day.ws gives .ws, and a path without a dot, such as the empty one of a document not yet
    // saved, gives .sav.
    std::string GetExtension() const override {
        if (Extension())
            return Extension()(m_doc);
        const std::string& path = m_doc.GetPathName();
        const std::size_t dot = path.rfind('.');
        return dot == std::string::npos ? std::string(".sav") : path.substr(dot);
    }
    // Serialises the document into memory. The bytes are assigned after Serialize has succeeded,
    // so an ArchiveError returns false and leaves the caller's buffer as it was.
    bool GetArchive(std::vector<unsigned char>& bytes) const override {
        try {
            platform::Archive ar;
            m_doc.Serialize(ar);
            bytes.assign(ar.Buffer().begin(), ar.Buffer().end());
            return true;
        } catch (const platform::ArchiveError&) {
            return false;
        }
    }

private:
    Document& m_doc;
};

// The range is half open: `end` itself is not an object command. OnCmdMsg uses this to claim ids
// before the grid sees them.
bool InObjectRange(std::uint32_t id) {
    std::uint32_t first = 0, end = 0;
    clubs::GetObjectCommandRange(first, end);
    return id >= first && id < end;
}

bool Allowed(const std::string& right) {
    GridActionServices* s = GetGridActionServices();
    return s == nullptr || s->HasRight(right);
}

} // namespace

// A definition that already has columns is kept. If the default layout is empty or does not load,
// no query is opened and the view stays without columns.
void ObjView::InitialUpdate() {
    GridView::InitialUpdate();
    if (!Core().Definition().columns.empty())
        return;
    // Without columns of its own the view takes the data folder's default layout.
    if (GridActionServices* s = GetGridActionServices()) {
        const std::vector<std::uint8_t> bytes = s->ReadLayout(kObjViewLayout);
        if (!bytes.empty() && LoadDefinition(bytes))
            OpenQuery();
    }
}

ObjView::ObjView(QWidget* parent) : GridView(parent), InstanceId(NextInstanceId()) {
    AddCommand(res::ID_WSOBJ_EDIT, [this] { OnEditObject(); });
    AddCommand(res::ID_WSOBJ_DELETE, [this] { OnDeleteObject(); });
    AddCommand(res::ID_WSOBJ_NEW, [] {});
}

ObjView::~ObjView() = default;

// The type comes from the options or falls back to DefaultTypeId. The marker text is 8 characters
// long, so in {Slave}{TypeID:12} it is found at 7 and the number is read from 15. The caller owns
// the object and must release it; the result can be null, which callers check.
clubs::DbObj* ObjView::CreateRowObject() {
    const std::string& options = ViewOptions();
    int type = DefaultTypeId;
    const std::size_t marker = options.find("{TypeID:");
    if (marker != std::string::npos && marker > 0)
        type = platform::ReadLong(std::string_view(options).substr(marker + 8));
    return clubs::CreateDbObj(type, nullptr);
}

// The table name doubles as the prefix of rights: a table named X is checked for X.Create,
// X.Modify and X.Delete in BuildObjectMenu.
int ObjView::GetObjectTypeName(std::string& name) const {
    name = Core().Definition().table;
    return 1;
}

// The mode tells what lParam is. In mode 1 it identifies an officer logon, and a slave or list
// view then filters on the linked officer. In mode 0 it is the address of a string with the
// master's key, and only a slave view reacts. Other modes, including the 2 that a slave sends,
// change nothing here.
int ObjView::OnViewLink(std::uintptr_t mode, std::intptr_t lParam) {
    const std::string& options = ViewOptions();
    if (mode == 1) {
        OfficerLogon* logon = FindOfficerLogon(lParam);
        if (logon == nullptr || logon->IsTypeDOfficer() ||
            (options.find("{Slave}") == std::string::npos &&
             options.find("{List}") == std::string::npos))
            return 0;
        const std::string officer = logon->LinkedOfficerId();
        Core().Definition().followedSymbol = officer;
        SetFilter("Officer_ID = " + officer + " And State <> 'L'");
        return 0;
    }
    if (mode != 0 || options.find("{Slave}") == std::string::npos || lParam == 0)
        return 0;
    // The key is the number the text starts with, written again: "012" and "12" are one key
    // and no other text reaches the filter.
    const std::string key =
        std::to_string(platform::ReadLong(*reinterpret_cast<const std::string*>(lParam)));
    Core().Definition().followedSymbol = key;
    SetFilter("Officer_ID = " + key + " And State <> 'L'");
    // Selects the first row whose State is R and announces it, so that views following this slave
    // move on as well.
    for (int row = 0; row < Core().RecordCount(); ++row) {
        std::string state;
        Core().FieldText(row, "State", state);
        if (state == "R") {
            SelectRecord(row);
            OnSymbolSelected(row);
            break;
        }
    }
    return 0;
}

// A master sends the row's Officer_ID with mode 0, a slave its User_ID with mode 2; with both
// markers present the master's part is taken. The message goes to the parent frame and then to
// each linked follower.
void ObjView::OnSymbolSelected(int row) {
    const std::string& options = ViewOptions();
    const bool master = options.find("{Master}") != std::string::npos;
    if (row < 0 || (!master && options.find("{Slave}") == std::string::npos))
        return;
    std::string value;
    Core().FieldText(row, master ? "Officer_ID" : "User_ID", value);
    MDIChildWnd* frame = ParentFrame();
    if (master) {
        std::string alias;
        Core().FieldText(row, "Alias", alias);
        GridActionServices* s = GetGridActionServices();
        // Two-language, so the caption follows the interface; the frame takes its half.
        SetCaptionText(s ? s->TwoLanguageText(res::IDS_OFFICER_OF, "Officer (%s)", alias)
                         : "Officer (" + alias + ")");
    }
    const std::uintptr_t mode = master ? 0 : 2;
    if (frame != nullptr) {
        std::string copy = value;
        frame->SendMessage(res::WmViewLink, mode, reinterpret_cast<LPARAM>(&copy));
    }
    // Followers are kept as handles, and one that no longer yields a window is skipped. Each
    // receiver gets the address of its own copy, so a change made by one does not reach the next;
    // the copy ends right after the call, so a receiver must not keep the pointer.
    for (std::uint32_t handle : Links().Followers())
        if (Window* w = Window::FromHandle(handle)) {
            std::string copy = value;
            w->SendMessage(res::WmViewLink, mode, reinterpret_cast<LPARAM>(&copy));
        }
}

// Returns false for a negative row and leaves the object unfilled. The row reader is a temporary,
// so LoadFromRow has to take its values during the call.
bool ObjView::LoadRow(clubs::DbObj& object, int row) const {
    if (row < 0)
        return false;
    object.LoadFromRow(ViewRow(Core(), row));
    return true;
}

// Makes one loaded object per selected row, linked in the order of the selection, and returns the
// head. The result is null when nothing is selected or the first object cannot be made; a later
// failure ends the chain early. The caller must hand it to ReleaseChain.
clubs::DbObj* ObjView::BuildSelectedChain() {
    clubs::DbObj* first = nullptr;
    clubs::DbObj* last = nullptr;
    for (int row : const_cast<ObjView*>(this)->List().GetSelectedItems()) {
        clubs::DbObj* o = CreateRowObject();
        if (o == nullptr)
            break;
        LoadRow(*o, row);
        if (first == nullptr) {
            first = o;
        } else {
            o->SetSourceView(InstanceId);
            last->SetNext(o);
        }
        last = o;
    }
    return first;
}

// The next pointer is read before Release, which may destroy the object. Clearing the link first
// keeps an object that someone else still holds from pointing at a released neighbour.
void ObjView::ReleaseChain(clubs::DbObj* first) {
    while (first != nullptr) {
        clubs::DbObj* next = first->Next();
        first->SetNext(nullptr);
        first->Release();
        first = next;
    }
}

// Builds the popup for a row, or for an unfilled object when row is -1, and returns 0 if the menu
// resource is not there. The caller takes over the returned handle.
HMENU ObjView::BuildObjectMenu(int row, int* flagsOut) {
    std::optional<Menu> base = Resources::LoadMenu(res::IDR_MENU1);
    Menu* popup = base ? base->GetSubMenu(kObjectPopup) : nullptr;
    if (popup == nullptr)
        return 0;
    const HMENU menu = CreateMenuFrom(popup->Clone());
    // A set bit removes an entry: 1 New, 2 Edit, 4 Delete. The starting 7 removes all three and
    // stands unless the row's object is a WsOBJ, whose BuildMenu adds its own items and returns
    // the bits. With 5, Edit alone remains.
    int flags = 7;
    if (clubs::DbObj* o = CreateRowObject()) {
        if (row >= 0)
            LoadRow(*o, row);
        if (auto* ws = dynamic_cast<clubs::WsOBJ*>(o)) {
            PopupMenu items(menu);
            flags = ws->BuildMenu(items, 0);
        }
        o->Release();
    }
    if (flags & 1)
        DeleteMenu(menu, res::ID_WSOBJ_NEW, MF_BYCOMMAND);
    if (flags & 2)
        DeleteMenu(menu, res::ID_WSOBJ_EDIT, MF_BYCOMMAND);
    if (flags & 4)
        DeleteMenu(menu, res::ID_WSOBJ_DELETE, MF_BYCOMMAND);
    std::string type;
    GetObjectTypeName(type);
    const std::pair<int, const char*> rights[] = {{1, ".Create"}, {2, ".Modify"}, {4, ".Delete"}};
    const std::uint32_t commands[] = {res::ID_WSOBJ_NEW, res::ID_WSOBJ_EDIT, res::ID_WSOBJ_DELETE};
    // Rights are looked up only for entries that were kept: these are greyed, not removed, when
    // the right is missing.
    for (int i = 0; i < 3; ++i)
        if ((flags & rights[i].first) == 0 && !Allowed(type + rights[i].second))
            EnableMenuItem(menu, commands[i], MF_GRAYED);
    if (!Allowed("ExcelLink.View"))
        EnableMenuItem(menu, res::ID_COND_EXCELLINK, MF_GRAYED);
    // With all three gone, the separator after "List" goes too.
    if ((flags & 7) == 7 && GetMenuItemCount(menu) > 1 && GetMenuItemID(menu, 1) == 0)
        DeleteMenu(menu, 1, MF_BYPOSITION);
    const auto& def = Core().Definition();
    if (def.viewFlags & 0x01)
        CheckMenuItem(menu, res::ID_COND_FIX, MF_CHECKED);
    if ((def.viewFlags & 0x08) || platform::EqualsAsciiNoCase(def.table, "Local_operations"))
        EnableMenuItem(menu, res::ID_DATABASE_CONDITION, MF_GRAYED);
    if (flagsOut)
        *flagsOut = flags;
    return menu;
}

// A right click on an unselected row selects it first; on a row already selected the selection is
// left alone, so that a command can act on several rows.
void ObjView::contextMenuEvent(QContextMenuEvent* e) {
    const QPoint screen = e->globalPos();
    const int row = List().HitTest(List().viewport()->mapFromGlobal(screen));
    if (row >= 0 && List().GetItemState(row, LVIS_SELECTED) == 0)
        SelectRecord(row);
    CMenu menu;
    if (!menu.Attach(BuildObjectMenu(row)))
        return;
    TrackGMenuPopup(&menu, TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// Ids in the object range end here, whatever the kind of message, and the grid never sees them. On
// update they are always enabled.
bool ObjView::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (InObjectRange(id)) {
        if (kind == Kind::Execute)
            RunObjectCommand(id);
        else if (kind == Kind::Update && ui != nullptr)
            ui->Enable(true);
        return true;
    }
    return GridView::OnCmdMsg(id, kind, ui);
}

// The head of the chain receives the command and answers through its result and `code`. Null with
// -3 means `text` is a filter condition; an object with -2 means that object is to be edited.
// Options are passed as a copy, so changes to them do not reach the view.
void ObjView::RunObjectCommand(std::uint32_t id) {
    clubs::DbObj* chain = BuildSelectedChain();
    if (chain == nullptr)
        return; // swallowed: nothing selected
    std::string text, options = ViewOptions(), extra;
    int code = 0;
    clubs::DbObj* result = chain->OnCommand(static_cast<int>(id), text, code, options, extra);
    if (result == nullptr && code == -3) {
        const bool shift = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
        const std::string& present = Core().Definition().filter;
        // With Shift the condition narrows the present filter: A = 1 and B = 2 become A = 1 And B
        // = 2. Without Shift, or with no filter set, it replaces it.
        SetFilter(shift && !present.empty() ? present + " And " + text : text);
    } else if (result != nullptr && code == -2) {
        result->Edit();
    }
    // Released last, because `result` may be a member of the chain.
    ReleaseChain(chain);
}

// Acts on the clicked row alone, whatever else is selected. The -2 here is a command number given
// to the object, not the answer code tested in RunObjectCommand.
void ObjView::OnCellDoubleClick(int row, int, const QRect&) {
    if (row < 0)
        return;
    clubs::DbObjRef o(CreateRowObject());
    if (!o)
        return;
    LoadRow(*o, row);
    std::string text, options = ViewOptions(), extra;
    int code = 0;
    o->OnCommand(-2, text, code, options, extra);
}

// Takes the first selected row only, so Edit and Delete act on one object even when several rows
// are selected. The reference releases the object when it goes out of scope.
clubs::DbObjRef ObjView::SelectedObject() {
    const int row = FirstSelectedRow();
    if (row < 0)
        return nullptr;
    clubs::DbObjRef o(CreateRowObject());
    if (o && LoadRow(*o, row))
        return o;
    return nullptr;
}

void ObjView::OnEditObject() {
    if (clubs::DbObjRef o = SelectedObject())
        o->Edit();
}

void ObjView::OnDeleteObject() {
    if (clubs::DbObjRef o = SelectedObject())
        o->Delete();
}

// Replaces the hook for all views at once; an empty function brings back the rule that cuts the
// extension from the path.
void ObjView::SetDocumentExtension(DocumentExtension extension) {
    Extension() = std::move(extension);
}
bool ObjView::HasDocumentExtension() {
    return bool(Extension());
}

// HitTest works in the list viewport's coordinates, so the point is mapped from the view first.
int ObjView::RowAtViewPoint(const QPoint& point) {
    return List().HitTest(List().viewport()->mapFrom(this, point));
}

// Asks the row's object whether it takes the document. `object` receives the loaded target, which
// ObjectDrop then uses; it can be set even when the answer is false. The wrapper and probe end
// with this call, so ObjectDrop makes its own for the drop itself.
bool ObjView::DocumentAccepted(Document& doc, int row, clubs::DbObjRef& object) {
    if (row < 0)
        return false;
    object.reset(CreateRowObject());
    if (!object)
        return false;
    LoadRow(*object, row);
    DroppedDocument dropped(doc);
    clubs::ZorvanDocument probe;
    probe.m_document = &dropped;
    return object->CanAccept(&probe) != 0;
}

// With Shift the grid's ordinary drag runs instead. A drag already in progress, an empty
// selection, or a chain headed by a Label starts nothing.
void ObjView::BeginDrag(int row, const QRect& cell) {
    if (QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier)) {
        GridView::BeginDrag(row, cell);
        return;
    }
    if (m_dragChain != nullptr || List().GetSelectedItems().empty())
        return;
    clubs::DbObj* chain = BuildSelectedChain();
    if (chain == nullptr)
        return;
    if (dynamic_cast<clubs::Label*>(chain) != nullptr) {
        ReleaseChain(chain);
        return;
    }
    // Stamps the whole chain, head included, with this view's id, by which the drag and drop
    // checks refuse a drop on the view it came from.
    for (clubs::DbObj* o = chain; o != nullptr; o = o->Next())
        o->SetSourceView(InstanceId);
    m_dragChain = chain;
    DoDragDrop(MakeDragData({{RegisterClipboardFormat("WsObj"), LiveObjects::EncodeWindow(*this)}}),
               DROPEFFECT_COPY, this);
    // DoDragDrop returns only when the drag is over, so the chain lives until then. The member is
    // cleared before the release, so that DraggedChain cannot hand out released objects.
    m_dragChain = nullptr;
    ReleaseChain(chain);
}

// The data holds an encoded window, which has meaning only inside this process. Null comes back
// for foreign data, a source that is no ObjView, or a source with no drag running. The chain still
// belongs to the source, so callers must not release it.
clubs::DbObj* ObjView::DraggedChain(const DataObject& data) {
    if (!data.IsFromThisProcess())
        return nullptr;
    std::optional<std::string> bytes = data.GetData(RegisterClipboardFormat("WsObj"));
    if (!bytes)
        return nullptr;
    auto* source = dynamic_cast<ObjView*>(LiveObjects::DecodeWindow(*bytes));
    return source != nullptr ? source->m_dragChain : nullptr;
}

// Returns -1 when the drag is not for the objects: Shift is held or neither format is present.
// Otherwise the answer is copy or none, and the selection follows the pointer, being set to -1
// over a row that refuses. Club objects are looked for first; if they are refused, the document
// format is not tried.
int ObjView::ObjectDragOver(const DataObject& data, const QPoint& point, std::uint32_t keys) {
    if ((keys & MK_SHIFT) == 0 && data.IsDataAvailable(RegisterClipboardFormat("WsObj"))) {
        clubs::DbObj* chain = DraggedChain(data);
        const int row = RowAtViewPoint(point);
        // The target object is made only for a real row and a chain from another view; CanAccept
        // then has the final word.
        clubs::DbObjRef object(row >= 0 && chain != nullptr && chain->SourceView() != InstanceId
                                   ? CreateRowObject()
                                   : nullptr);
        if (object && LoadRow(*object, row) && object->CanAccept(chain) != 0) {
            setFocus();
            SelectRecord(row);
            return DROPEFFECT_COPY;
        }
        SelectRecord(-1);
        return DROPEFFECT_NONE;
    }
    if ((keys & MK_SHIFT) != 0 || !data.IsDataAvailable(RegisterClipboardFormat("_MainDoc")))
        return -1;
    Document* doc = ResolveMainDoc(data);
    const int row = RowAtViewPoint(point);
    clubs::DbObjRef object;
    if (doc == nullptr || !DocumentAccepted(*doc, row, object)) {
        SelectRecord(-1);
        return DROPEFFECT_NONE;
    }
    setFocus();
    SelectRecord(row);
    return DROPEFFECT_COPY;
}

// The return value is false on every path; `taken` carries the outcome. It becomes true as soon as
// a known format is found without Shift, even if the drop is then refused, which tells the caller
// that the data was meant for the objects. Row and acceptance are checked again here, not carried
// over from ObjectDragOver.
bool ObjView::ObjectDrop(const DataObject& data, const QPoint& point, std::uint32_t keys,
                         bool& taken) {
    taken = false;
    if ((keys & MK_SHIFT) == 0 && data.IsDataAvailable(RegisterClipboardFormat("WsObj"))) {
        taken = true;
        clubs::DbObj* chain = DraggedChain(data);
        const int row = RowAtViewPoint(point);
        if (chain == nullptr || row < 0 || chain->SourceView() == InstanceId)
            return false;
        clubs::DbObjRef object(CreateRowObject());
        if (!object || !LoadRow(*object, row) || object->CanAccept(chain) == 0)
            return false;
        // For club objects `result` goes in holding the target row; for a document, further down,
        // it starts at 0.
        int result = row;
        object->Drop(chain, result, 0);
        return false;
    }
    if ((keys & MK_SHIFT) != 0 || !data.IsDataAvailable(RegisterClipboardFormat("_MainDoc")))
        return false;
    taken = true;
    Document* doc = ResolveMainDoc(data);
    clubs::DbObjRef object;
    if (doc == nullptr || !DocumentAccepted(*doc, RowAtViewPoint(point), object))
        return false;
    DroppedDocument dropped(*doc);
    clubs::ZorvanDocument zd;
    zd.m_document = &dropped;
    int result = 0;
    object->Drop(&zd, result, 0);
    return false; // the source sees no effect: nothing moved
}

// WmViewLink is the receiving end of the message OnSymbolSelected sends: wParam is the mode and
// lParam the key's address or the logon.
LRESULT ObjView::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg == res::WmViewLink)
        return OnViewLink(wParam, lParam);
    return GridView::WindowProc(msg, wParam, lParam);
}

} // namespace olbem
