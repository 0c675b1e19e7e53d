#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QIcon>
#include <QList>

#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/ZObj.h"

class QListWidget;
class QSplitter;
class QTreeWidget;
class QTreeWidgetItem;

// The designer window: a tree of the configuration objects, one folder per kind, beside a
// list view, in a child frame of the "ConView" template. The program opens the configuration
// file in it hidden at start-up, so the objects are registered in the name map for the rest of
// the run; the tree writes the file back when it goes and when its document is saved.
namespace olbem::designer {

class ZTreeView;
class ZView;

// The document: no data of its own; it reads and writes through its tree view.
class ZDoc : public platform::gui::Document {
public:
    ZDoc();
    ~ZDoc() override;
    void Serialize(platform::Archive& ar) override;
    // A missing file opens empty. A damaged one opens empty too, the user is told once, and
    // nothing writes over the file in this run (it may be all the user has).
    bool OnOpenDocument(const std::string& path) override;
    // An untitled layout: the folders, nothing to write back.
    bool OnNewDocument() override;
    bool OnSaveDocument(const std::string& path) override;
    bool LoadFailed() const { return m_loadFailed; }

    ZTreeView* TreeView() const { return m_tree; }
    ZView* ListView() const { return m_list; }
    void SetViews(ZTreeView* tree, ZView* list) {
        m_tree = tree;
        m_list = list;
    }

    // How the user is told of a damaged file; a themed message box unless set.
    using Reporter = std::function<void(const std::string& text)>;
    static Reporter SetReporter(Reporter reporter);
    static bool HasReporter();
    static void Report(const std::string& text);

private:
    void FindTree();
    ZTreeView* m_tree = nullptr;
    ZView* m_list = nullptr;
    bool m_loadFailed = false;
};

// The frame: a splitter of one row, the tree on the left and the list on the right.
class ZChild : public TMDIChildWnd {
    Q_OBJECT

public:
    explicit ZChild(QWidget* parent = nullptr);
    // Puts the tree into the splitter beside a new list view; the document learns both.
    bool CreateClient(ZTreeView* tree);
    QSplitter* Splitter() const { return m_splitter; }
    // The Layout Tree command: shown and active. Until then, and after a close, workspace
    // switches leave the hidden frame hidden.
    void Reveal();
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    ZView* ListView() const { return m_list; }

protected:
    // Closing only hides: the tool bars made of the designer's banners hold its objects for
    // the rest of the run.
    void closeEvent(QCloseEvent* e) override;

private:
    QSplitter* m_splitter = nullptr;
    ZView* m_list = nullptr;
    bool m_revealed = false;
};

// The right pane. Its style commands (small icons, large icons, list, details, line-up) are
// the frame's; a right click on the list offers them.
class ZView : public platform::gui::View {
    Q_OBJECT

public:
    enum class Style { Icon, SmallIcon, List, Report };
    static constexpr int kListPopup = 2; // of res::IDR_ZOBJ

    explicit ZView(QWidget* parent = nullptr);
    QListWidget* List() const { return m_list; }
    Style GetStyle() const { return m_style; }
    void SetStyle(Style style);
    // Puts the items on the grid of the icon styles; nothing in the others.
    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QListWidget* m_list;
    Style m_style = Style::Icon;
};

class ZTreeView : public platform::gui::View {
    Q_OBJECT

public:
    static constexpr int kLabelsPopup = 0, kObjectsPopup = 1;
    static constexpr const char* kDragFormat = "KovZObj";

    ZTreeView();
    ~ZTreeView() override;

    // Folders and the loaded objects in the tree; every object registered, then resolved.
    void OnInitialUpdate();
    bool Initialised() const { return m_initialised; }
    // The objects the file gave (owned), before the first show puts them in the tree.
    void TakeObjects(std::vector<std::unique_ptr<ZObj>> objects);
    void Serialize(platform::Archive& ar);
    // The objects of the tree, folders in kind order, each folder in item order.
    std::vector<ZObj*> TreeObjects() const;
    // Writes the tree's objects to the configuration file (new file, renamed over); false
    // when it could not be written or when the load failed (nothing is written then).
    bool WriteConfigurationFile();

    QTreeWidgetItem* AddToTree(ZObj* object, QTreeWidgetItem* item, bool update);
    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* Folder(int kind) const;
    // The object of an item; null for a folder or none.
    static ZObj* ObjectOf(const QTreeWidgetItem* item);
    const std::vector<std::unique_ptr<ZObj>>& Objects() const { return m_objects; }

    // The popup a right click on the item's label shows: kLabelsPopup for a folder,
    // kObjectsPopup for an object, -1 for none. Remembers the item for the commands.
    int ContextPopupFor(QTreeWidgetItem* item);
    void OnNew();
    void OnEdit();
    void OnRemove();
    // Drags: the payload names the object by a live id, valid only inside this run.
    QMimeData* MakeDragData(const ZObj* object) const;
    static ZObj* DraggedObject(const platform::gui::DataObject& data);
    // The target item's object accepts the dragged one (a drop mark and copy), or none.
    int DragOverItem(QTreeWidgetItem* target, const platform::gui::DataObject& data);
    bool DropOnItem(QTreeWidgetItem* target, const platform::gui::DataObject& data);
    QTreeWidgetItem* DropMark() const { return m_dropMark; }
    // A double click on a banner's label posts WmAddBand with it to the main window.
    bool OnDoubleClick(QTreeWidgetItem* item);

    // The frame of the hidden designer, for the Layout Tree command.
    ZDoc* Doc() const;
    // The file this view writes back: the document's path (empty for an untitled one).
    std::string FilePath() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class Target;
    void StartDrag(QTreeWidgetItem* item);
    QTreeWidgetItem* ItemAt(QPoint viewPoint) const;
    void SetDropMark(QTreeWidgetItem* item);

    QTreeWidget* m_tree;
    std::unique_ptr<Target> m_target;
    QList<QIcon> m_images;
    std::vector<std::unique_ptr<ZObj>> m_objects;
    std::map<std::string, int> m_imageOfPath;
    QTreeWidgetItem* m_folders[kKindCount] = {};
    QTreeWidgetItem* m_menuItem = nullptr;
    QTreeWidgetItem* m_dropMark = nullptr;
    QPoint m_pressAt;
    bool m_pressed = false;
    bool m_initialised = false;
};

inline constexpr const char* kConfigurationFile = "c:\\qeb\\Config.con";

} // namespace olbem::designer
