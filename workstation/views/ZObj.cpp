/*
 * Implements the designer's configuration objects, their name map and their storage as one
 * archived list. Objects refer to each other by name in the file and by unowned pointers in
 * memory. ReadConfiguration returns owned objects with those pointers still null, so the objects
 * must be registered in a name map before ResolveReferences can connect them. Accept and the
 * properties dialogs change the objects afterwards, and WriteConfiguration stores the names again.
 * Names and pointers therefore have to be kept in step.
 */
#include "workstation/views/ZObj.h"

#include <QTreeWidget>

#include "platform/core/ArchiveFields.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/CommonDialogs.h"
#include "platform/gui/Dialog.h"
#include "workstation/views/FileRequests.h"
#include "workstation/views/LayoutDialogs.h"

namespace olbem::designer {

// The class names become the tags in the file, so renaming a class changes the stored format.
QEB_IMPLEMENT_SERIAL(ZObj, void, 0)
QEB_IMPLEMENT_SERIAL(Display2, ZObj, 0)
QEB_IMPLEMENT_SERIAL(Query, ZObj, 0)
QEB_IMPLEMENT_SERIAL(View, ZObj, 0)
QEB_IMPLEMENT_SERIAL(Banner, ZObj, 0)
QEB_IMPLEMENT_SERIAL(Layout, ZObj, 0)
QEB_IMPLEMENT_SERIAL(Button, ZObj, 0)
QEB_IMPLEMENT_SERIAL(Image, ZObj, 0)

namespace {

// A function-local static is built on first use, so a runner can be set even during static
// initialization.
ZObj::DialogRunner& Runner() {
    static ZObj::DialogRunner runner;
    return runner;
}

// The tree item's data: the object's address, as the folder items hold their kind.
constexpr int kItemDataRole = Qt::UserRole;

} // namespace

// Returns the previous runner, so a caller can put it back. Setting an empty one brings back
// DoModal.
ZObj::DialogRunner ZObj::SetDialogRunner(DialogRunner runner) {
    return std::exchange(Runner(), std::move(runner));
}
bool ZObj::HasDialogRunner() {
    return bool(Runner());
}

int ZObj::RunDialog(platform::gui::Dialog& dialog) {
    return Runner() ? Runner()(dialog) : dialog.DoModal();
}

// The meaning of item depends on update: the folder that gets a new child, or the object's own
// item to refresh. The folder item owns the new child. The stored address does not keep the object
// alive, so the item must not be used to reach an object already deleted.
QTreeWidgetItem* ZObj::ShowInTree(QTreeWidget*, QTreeWidgetItem* item, bool update) {
    if (!item)
        return nullptr;
    QTreeWidgetItem* target = item;
    if (!update) {
        target = new QTreeWidgetItem;
        item->addChild(target);
        target->setData(0, kItemDataRole, QVariant::fromValue(qulonglong(std::uintptr_t(this))));
    }
    target->setText(0, QString::fromStdString(name));
    // The icon of imageIndex comes from the tree's owner, which keeps the image list.
    target->setData(0, Qt::UserRole + 1, imageIndex);
    return target;
}

// On cancel the path keeps its old value. The object's own file is not changed; storing the choice
// is up to the caller.
int ZObj::BrowseFile(std::string& path) const {
    platform::gui::FileDialogRequest request = FileRequest(nullptr, true, typeName, extension);
    request.fileName = file;
    auto chosen = platform::gui::GetFileName(request);
    if (!chosen)
        return 0;
    path = *chosen;
    return 1;
}

// --- View ---

void View::Serialize(platform::Archive& ar) {
    // The order of the arguments is the order of the fields in the file.
    SerializeFields(ar, name, file, queryName, displayName);
}

int View::Edit() {
    ViewDlg dlg(this);
    return RunDialog(dlg) == platform::gui::IDOK ? 1 : 0;
}

// --- Image ---

void Image::Serialize(platform::Archive& ar) {
    SerializeFields(ar, name, file);
}

int Image::Edit() {
    ImageDlg dlg(this);
    return RunDialog(dlg) == platform::gui::IDOK ? 1 : 0;
}

int Image::GetImageFile(std::string& path) const {
    // The path is overwritten even when the result is 0, and is then empty.
    path = file;
    return file.empty() ? 0 : 1;
}

// --- Button ---

void Button::Serialize(platform::Archive& ar) {
    // Only the image's name is stored. The pointer stays null after a load until ResolveReferences
    // finds the image.
    SerializeFields(ar, name, prompt, imageName, targetName, targetKind);
}

int Button::Edit() {
    ButtonDlg dlg(this);
    return RunDialog(dlg) == platform::gui::IDOK ? 1 : 0;
}

int Button::CanAccept(const ZObj* object) const {
    return object && (object->kind == kImage || object->kind == kView || object->kind == kBanner)
               ? 1
               : 0;
}

int Button::Accept(ZObj* object, int& changed) {
    changed = 0;
    if (!object)
        return 0;
    if (object->kind == kImage) {
        // The pointer serves the running program and the name serves the file, so both are set
        // together.
        image = static_cast<Image*>(object);
        imageName = object->name;
        changed = 1;
    } else if (object->kind == kView || object->kind == kBanner) {
        // A button has one target: a later view or banner replaces the earlier one. It is held by
        // kind and name alone, so it needs no resolving.
        targetKind = object->kind;
        targetName = object->name;
    }
    return 0;
}

int Button::GetImageFile(std::string& path) const {
    return image ? image->GetImageFile(path) : 0;
}

int Button::ResolveReferences(const NameMap& map) {
    // The key contains the kind, which is what justifies the cast below. An image named "Open" is
    // looked up as "OPEN:6". When nothing is found the pointer keeps its value.
    auto it = map.find(ZObjKey(imageName, kImage));
    if (it == map.end())
        return 0;
    image = static_cast<Image*>(it->second);
    return 1;
}

QImage Button::LoadImage() {
    std::string path;
    if (!GetImageFile(path))
        return {};
    // The stored path is mapped to one on this host first. A path that cannot be mapped or a file
    // that cannot be loaded gives a null image.
    const auto resolved = platform::PathMap::ResolveOrHost(path);
    QImage loaded;
    if (!resolved || !loaded.load(QString::fromStdString(resolved->string())))
        return {};
    // The proportions are not kept: a 52 x 23 picture is squeezed to half its width.
    return loaded.scaled(26, 23, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// --- Banner ---

void Banner::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteString(name);
        ar.WriteLong(alignment);
        // The stored count is taken from the names written after it and not from the count member,
        // so the two always agree in the file. The load below must read in this same order.
        ar.WriteLong(std::int32_t(buttonNames.size()));
        for (const std::string& n : buttonNames)
            ar.WriteString(n);
        return;
    }
    name = ar.ReadString();
    alignment = ar.ReadLong();
    const std::int32_t n = ar.ReadLong();
    if (n < 0)
        throw platform::ArchiveError("banner button count " + std::to_string(n));
    // Every name takes at least its length byte: a count beyond the data is damage.
    ar.CheckAvailable(std::uint64_t(n), 1);
    buttonNames.clear();
    for (std::int32_t i = 0; i < n; ++i)
        buttonNames.push_back(ar.ReadString());
    count = n;
    // One null place for each name, to be filled by ResolveReferences.
    buttons.assign(std::size_t(n), nullptr);
}

int Banner::Edit() {
    BannerDlg dlg(this);
    return RunDialog(dlg) == platform::gui::IDOK ? 1 : 0;
}

int Banner::CanAccept(const ZObj* object) const {
    return object && object->kind == kButton ? 1 : 0;
}

int Banner::Accept(ZObj* object, int& changed) {
    changed = 0;
    if (!object || object->kind != kButton)
        return 0;
    // The pointers, names and count grow together, so an index means the same button in each.
    // Nothing rejects a repeat: a button accepted twice takes two places.
    buttons.push_back(static_cast<Button*>(object));
    buttonNames.push_back(object->name);
    count = int(buttons.size());
    changed = 1;
    return 0;
}

int Banner::ResolveReferences(const NameMap& map) {
    // A missing button leaves null in its own place, so the others keep their positions. Names A,
    // B, C with B missing give A, null, C and a count of 3.
    buttons.assign(buttonNames.size(), nullptr);
    for (std::size_t i = 0; i < buttonNames.size(); ++i) {
        auto it = map.find(ZObjKey(buttonNames[i], kButton));
        if (it != map.end())
            buttons[i] = static_cast<Button*>(it->second);
    }
    count = int(buttonNames.size());
    return 1;
}

Button* Banner::GetButton(int index) const {
    // The arrays and the count are public and can differ in size, so the index is tested against
    // both.
    if (index < 0 || index >= count || std::size_t(index) >= buttons.size())
        return nullptr;
    return buttons[std::size_t(index)];
}

// Shrinking drops the last places, and growing adds null buttons with empty names. A negative
// number counts as 0.
void Banner::SetButtonCount(int n) {
    n = std::max(n, 0);
    buttons.resize(std::size_t(n), nullptr);
    buttonNames.resize(std::size_t(n));
    count = n;
}

void Banner::SetButton(int index, Button* button) {
    if (index < 0)
        return;
    // Setting index 3 with two places grows both arrays to four and leaves place 2 null. The count
    // is not touched, and GetButton reaches only places below it, so SetButtonCount comes first.
    if (std::size_t(index) >= buttons.size()) {
        buttons.resize(std::size_t(index) + 1, nullptr);
        buttonNames.resize(std::size_t(index) + 1);
    }
    buttons[std::size_t(index)] = button;
    buttonNames[std::size_t(index)] = button ? button->name : std::string();
}

// Missing buttons are skipped, so the result can be shorter than the count and its positions need
// not match the banner's indexes.
std::vector<olbem::Button*> Banner::Buttons() const {
    std::vector<olbem::Button*> out;
    for (int i = 0; i < count; ++i)
        if (Button* b = GetButton(i))
            out.push_back(b);
    return out;
}

// --- the name map and the file ---

std::unique_ptr<ZObj> MakeZObj(int kind) {
    switch (kind) {
    case kDisplay:
        return std::make_unique<Display2>();
    case kQuery:
        return std::make_unique<Query>();
    case kView:
        return std::make_unique<View>();
    case kBanner:
        return std::make_unique<Banner>();
    case kLayout:
        return std::make_unique<Layout>();
    case kButton:
        return std::make_unique<Button>();
    case kImage:
        return std::make_unique<Image>();
    default:
        return nullptr;
    }
}

// The map does not own its objects. An object has to be unregistered before it is deleted, or its
// entry is left dangling.
NameMap& ZMap() {
    static NameMap map;
    return map;
}

// Upper-casing makes lookups ignore case, and the kind lets a view and a banner share a name:
// "Main" gives "MAIN:2" and "MAIN:3".
std::string ZObjKey(const std::string& name, int kind) {
    return platform::ToUpper(name + ":" + std::to_string(kind));
}

int RegisterZObj(ZObj* object) {
    if (!object)
        return 0;
    return ZMap().emplace(ZObjKey(object->name, object->kind), object).second ? 1 : 0;
}

// The key is built from the current name, so call this before renaming the object. The pointer
// comparison protects another object that took the same key first.
void UnregisterZObj(const ZObj* object) {
    if (!object)
        return;
    auto it = ZMap().find(ZObjKey(object->name, object->kind));
    if (it != ZMap().end() && it->second == object)
        ZMap().erase(it);
}

ZObj* FindZObj(const std::string& name, int kind) {
    auto it = ZMap().find(ZObjKey(name, kind));
    return it == ZMap().end() ? nullptr : it->second;
}

void WriteObjectList(platform::Archive& ar, const std::vector<ZObj*>& objects) {
    ar.WriteCount(std::uint32_t(objects.size()));
    for (const ZObj* o : objects)
        ar.WriteObject(o);
}

std::vector<std::unique_ptr<ZObj>> ReadObjectList(platform::Archive& ar) {
    const std::uint32_t n = ar.ReadCount();
    // Tested before any object is read, so a damaged count fails early: 10 objects need at least
    // 20 bytes.
    ar.CheckAvailable(n, 2); // an object tag is at least a word
    std::vector<std::unique_ptr<ZObj>> out;
    for (std::uint32_t i = 0; i < n; ++i) {
        // Owned: a back-reference would put one object in the list twice.
        std::unique_ptr<ZObj> o = ar.ReadOwnedObjectAs<ZObj>();
        // Throwing here also frees the objects already read, because the list owns them.
        if (!o)
            throw platform::ArchiveError("a null object in the configuration list");
        out.push_back(std::move(o));
    }
    return out;
}

std::vector<std::uint8_t> WriteConfiguration(const std::vector<ZObj*>& objects) {
    platform::Archive ar;
    WriteObjectList(ar, objects);
    return ar.Buffer();
}

// The objects come back in file order and are not yet in the name map; registering them and
// resolving their references is left to the caller.
std::vector<std::unique_ptr<ZObj>> ReadConfiguration(const std::vector<std::uint8_t>& bytes) {
    platform::Archive ar(bytes);
    return ReadObjectList(ar);
}

} // namespace olbem::designer
