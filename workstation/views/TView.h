#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>

#include "platform/core/Archive.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/TreeCtrl.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"

// The navigator: a tree document in which the user keeps the workstation's documents in
// folders, opens them, shows or minimises them all, fills it from the open windows and moves
// entries between navigators by drag and drop.
//
// Folder items carry no data and show images 0 and 1; a document item's data is its Qdef.
// An item's path is the names from the root down joined by "\".
//
// TreeFile (the document's archive): 16 bytes of frame rectangle (int32 left, top, right,
// bottom); the folder paths as a string list (count, strings; each folder before what it
// holds, siblings in tree order); the entries as an object list of Qdef, each written with
// its full path as its name.
namespace olbem {

// One document entry: {name, document path}, archived as the two strings.
class Qdef : public platform::Serializable {
    QEB_DECLARE_SERIAL(Qdef)

public:
    Qdef() = default;
    Qdef(std::string name, std::string path) : name(std::move(name)), path(std::move(path)) {}
    void Serialize(platform::Archive& ar) override;
    std::string name, path;
};

inline constexpr const char* kKovTViewFormat = "KovTView";

class TView : public platform::gui::View {
    Q_OBJECT

public:
    using HTREEITEM = platform::gui::HTREEITEM;
    // How the navigator reaches the application.
    struct Services {
        // Opens (or activates) the document of a path and shows its first view's frame
        // restored, or minimised; false when it cannot be opened.
        std::function<bool(const std::string& path, bool minimise)> openPath;
        // Asks the server for the user object of that name.
        std::function<void(const std::string& name)> requestUserObject;
        // For Fill: each document type with its new-file name, icon and open documents
        // (title without extension, path) whose frames show and that have a path.
        struct DocumentType {
            std::string newName;
            QIcon icon;
            std::vector<std::pair<std::string, std::string>> documents;
        };
        std::function<std::vector<DocumentType>(const TView& asking)> documentTypes;
        // The icon of the document type registered for an extension (".sav").
        std::function<QIcon(const std::string& extension)> iconForExtension;
        // The answer of the themed message box (IDYES...) for a question or an error.
        std::function<int(const std::string& text, const std::string& caption, std::uint32_t type)>
            ask;
    };
    static void SetServices(Services services);
    static const Services& GetServices();
    // Asks for the upload's folder and name (type given); false when cancelled. Unset: no
    // Upload on the menu.
    using UploadPrompt =
        std::function<bool(std::string& folder, std::string& name, const std::string& type)>;
    static void SetUploadPrompt(UploadPrompt prompt);
    static bool HasUploadPrompt();
    // The tree as a user object of type "trv"; the document's path becomes its name.
    void Upload();
    static constexpr const char* kUploadType = "trv";

    explicit TView(QWidget* parent = nullptr);
    ~TView() override;

    platform::gui::TreeCtrl& Tree() { return *m_tree; }
    HTREEITEM FindChild(HTREEITEM parent, const std::string& name, HTREEITEM skip = 0) const;
    int AddDocItem(HTREEITEM parent, const std::string& name, const std::string& path, int image);
    std::string ItemPath(HTREEITEM item) const;
    HTREEITEM EnsureFolderPath(HTREEITEM start, const std::string& path);
    bool IsFolder(HTREEITEM item) const;
    Qdef* EntryOf(HTREEITEM item) const;
    const std::vector<std::unique_ptr<Qdef>>& Entries() const { return m_entries; }
    void ShowDocuments(HTREEITEM item, bool minimise);

    void SetContextItem(HTREEITEM item) { m_contextItem = item; }
    HTREEITEM NewFolder();
    void DeleteSelected();
    void Fill();
    bool LabelEditEnded(HTREEITEM item, const std::string& text);
    // The double click on a document item; true when consumed.
    bool OpenItem(HTREEITEM item);

    // Drag and drop: the payload of an item, and what a drop over a viewport point does.
    std::string DragPayload(HTREEITEM item) const;
    int DragOverEffect(const platform::gui::DataObject& data, const QPoint& viewportPoint);
    bool Drop(const platform::gui::DataObject& data, const QPoint& viewportPoint);
    platform::gui::LiveId LiveIdOf() const { return m_live.Id(); }

    void Serialize(platform::Archive& ar);
    const int* Rectangle() const { return m_rect; }
    bool Topmost() const { return m_topmost; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void MarkModified();
    void EnsureImages();
    int IconIndex(const std::string& key, const QIcon& icon);
    void DeleteBranch(HTREEITEM item);
    void CopyItem(const TView& source, HTREEITEM item, HTREEITEM target);
    bool Contains(HTREEITEM ancestor, HTREEITEM item) const;
    HTREEITEM DropFolderAt(const QPoint& viewportPoint) const;
    int Ask(const std::string& text, const std::string& caption, std::uint32_t type) const;
    // Entries of a tree that came as a user object open only under the data root.
    bool MayOpen(const std::string& path) const;

    platform::gui::TreeCtrl* m_tree; // a child
    std::vector<std::unique_ptr<Qdef>> m_entries;
    std::unique_ptr<platform::gui::DropTarget> m_drops;
    std::map<std::string, int> m_icons;
    HTREEITEM m_contextItem = 0;
    int m_rect[4] = {0, 0, 200, 400};
    bool m_topmost = false;
    bool m_imagesMade = false;
    platform::gui::LiveObject m_live{this};
};

} // namespace olbem
