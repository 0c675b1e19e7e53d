#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QImage>

#include "platform/core/Archive.h"
#include "platform/gui/LiveObjects.h"
#include "workstation/toolkit/ToolkitServices.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace platform::gui {
class Dialog;
}

// The designer's configuration objects and their file. Each object has a name and a kind
// (0 Display2, 1 Query, 2 View, 3 Banner, 4 Layout, 5 Button, 6 Image); the file
// "c:\qeb\Config.con" is an archive of one list of them:
//   count (archive count form), then per object its class tag (class name, schema 0, once per
//   class; later objects of a class refer to it) and its stored fields, texts in the archive's
//   text form, ints 32-bit little-endian:
//     View   name, file, query name, display name
//     Banner name, alignment, count, count button names
//     Button name, prompt, image name, target name, target kind
//     Image  name, file
//     ZObj, Display2, Query, Layout: nothing beyond the tag.
// References between objects (a button's image, a banner's buttons) are by name in the file
// and resolved through the name map after a load; they are never owned.
// Nested namespace: the toolkit's Button and Banner interfaces already take those names.
namespace olbem::designer {

enum Kind : int { kDisplay = 0, kQuery, kView, kBanner, kLayout, kButton, kImage, kKindCount };

class ZObj;
using NameMap = std::map<std::string, ZObj*>;

class ZObj : public platform::Serializable {
    QEB_DECLARE_SERIAL(ZObj)

public:
    ZObj() = default;
    ~ZObj() override = default;
    void Serialize(platform::Archive& ar) override {}

    std::string name;
    int kind = kDisplay;
    std::string file;
    std::string extension; // without the dot
    std::string typeName;
    int imageIndex = -1;

    // Appends the object under the folder item (text = name, data = the object); with
    // `update` it refreshes `item` instead. The item.
    virtual QTreeWidgetItem* ShowInTree(QTreeWidget* tree, QTreeWidgetItem* item, bool update);
    int GetName(std::string& out) const {
        out = name;
        return 1;
    }
    // The kind's properties dialog; 1 when closed with OK, 0 for kinds without one.
    virtual int Edit() { return 0; }
    virtual int CanAccept(const ZObj* object) const { return 0; }
    virtual int Accept(ZObj* object, int& changed) {
        changed = 0;
        return 0;
    }
    // The open-file dialog over "<type> Files (*.<ext>)"; 1 and the path on OK.
    int BrowseFile(std::string& path) const;
    virtual int GetImageFile(std::string& path) const { return 0; }
    int SetImageIndex(int index) {
        imageIndex = index;
        return 1;
    }
    virtual int ResolveReferences(const NameMap& map) { return 0; }
    // What a drag names the object by (a pointer never leaves the object).
    const platform::gui::LiveId& LiveIdOf() const { return m_live.Id(); }

    // Runs the properties dialogs; the default is DoModal. Tests answer them without a loop.
    using DialogRunner = std::function<int(platform::gui::Dialog&)>;
    static DialogRunner SetDialogRunner(DialogRunner runner);
    static bool HasDialogRunner();
    static int RunDialog(platform::gui::Dialog& dialog);

protected:
    ZObj(int k, const char* type, const char* ext) : kind(k), extension(ext), typeName(type) {}

private:
    platform::gui::LiveObject m_live{this};
};

class Display2 : public ZObj {
    QEB_DECLARE_SERIAL(Display2)

public:
    Display2() : ZObj(kDisplay, "Display", "") {}
};

class Query : public ZObj {
    QEB_DECLARE_SERIAL(Query)

public:
    Query() : ZObj(kQuery, "Query", "") {}
    std::string text1, text2; // not stored
};

class Layout : public ZObj {
    QEB_DECLARE_SERIAL(Layout)

public:
    Layout() : ZObj(kLayout, "Layout", "sto") {}
};

class View : public ZObj {
    QEB_DECLARE_SERIAL(View)

public:
    View() : ZObj(kView, "View", "sav") {}
    void Serialize(platform::Archive& ar) override;
    int Edit() override;
    std::string queryName, displayName;
};

class Image : public ZObj {
    QEB_DECLARE_SERIAL(Image)

public:
    Image() : ZObj(kImage, "Image", "bmp") {}
    void Serialize(platform::Archive& ar) override;
    int Edit() override;
    int GetImageFile(std::string& path) const override;
};

class Button : public ZObj, public olbem::Button {
    QEB_DECLARE_SERIAL(Button)

public:
    Button() : ZObj(kButton, "Button", "") {}
    void Serialize(platform::Archive& ar) override;
    int Edit() override;
    int CanAccept(const ZObj* object) const override;
    int Accept(ZObj* object, int& changed) override;
    int GetImageFile(std::string& path) const override;
    int ResolveReferences(const NameMap& map) override;

    // The tool bar's side.
    int CommandId() const override { return m_commandId; }
    void SetCommandId(int id) override { m_commandId = id; }
    // The image's file as a 26 x 23 bitmap; null without an image or a readable file.
    QImage LoadImage() override;
    std::string Name() const override { return name; }

    std::string prompt;
    Image* image = nullptr; // not owned
    std::string imageName;
    int targetKind = -1;
    std::string targetName;

private:
    int m_commandId = 0;
};

class Banner : public ZObj, public olbem::Banner {
    QEB_DECLARE_SERIAL(Banner)

public:
    Banner() : ZObj(kBanner, "Banner", "") {}
    void Serialize(platform::Archive& ar) override;
    int Edit() override;
    int CanAccept(const ZObj* object) const override;
    int Accept(ZObj* object, int& changed) override;
    int ResolveReferences(const NameMap& map) override;

    // Null outside 0 to count - 1 and for a button that was missing at the load.
    Button* GetButton(int index) const;
    // The banner dialog's side: the arrays sized to `count`, one place set.
    void SetButtonCount(int count);
    void SetButton(int index, Button* button);

    std::vector<olbem::Button*> Buttons() const override;
    std::string Name() const override { return name; }
    int RebarIndex() const override { return alignment; }

    std::vector<Button*> buttons; // not owned; null where a named button was missing
    std::vector<std::string> buttonNames;
    int count = 0;
    int alignment = 0; // the rebar: 0 top, 1 left, 2 bottom, 3 right
};

// A new object of the kind; null outside 0 to 6.
std::unique_ptr<ZObj> MakeZObj(int kind);

// The global name map of loaded objects, key "NAME:KIND" upper-cased.
NameMap& ZMap();
std::string ZObjKey(const std::string& name, int kind);
// 0 when the key is taken (the map keeps the first object).
int RegisterZObj(ZObj* object);
// Takes the object out of the map when it is the one registered under its key.
void UnregisterZObj(const ZObj* object);
ZObj* FindZObj(const std::string& name, int kind);

// The list in an archive: the count, then each object with its class tag.
void WriteObjectList(platform::Archive& ar, const std::vector<ZObj*>& objects);
std::vector<std::unique_ptr<ZObj>> ReadObjectList(platform::Archive& ar);
// The configuration file's bytes for the objects, in order.
std::vector<std::uint8_t> WriteConfiguration(const std::vector<ZObj*>& objects);
// The objects of the bytes (the caller's); on damaged bytes an ArchiveError and nothing kept.
std::vector<std::unique_ptr<ZObj>> ReadConfiguration(const std::vector<std::uint8_t>& bytes);

} // namespace olbem::designer
