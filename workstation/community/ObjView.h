#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "workstation/community/clubs/DbObj.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/views/GridView.h"
#include "workstation/views/OfficerLogon.h"
#include "workstation/views/SplitFrm.h"

// A grid view whose rows stand for community objects: for the selected rows it makes the
// object of the view's type, loads it from its row and lets it act (its menu items and
// commands, editing, deletion, the default action of a double click). Views of one frame
// are chained by WmViewLink. Objects are never kept: each action makes what it needs and
// releases it when it ends.
namespace olbem {

// res::WmViewLink (SplitFrm.h) links the views of one frame: wParam a mode, lParam a number or a
// text's address. Sent, not posted, so the panes have requeried before the sender goes on.
// Menu 134's popup of the object views.
inline constexpr int kObjectPopup = 7;

// The layout an object view without columns reads from the data folder.
inline constexpr const char* kObjViewLayout = "VeskOrderTmp2.sav";

class ObjView : public GridView {
    Q_OBJECT
public:
    explicit ObjView(QWidget* parent = nullptr);
    ~ObjView() override;

    // The type after "{TypeID:" (not at the very start of the options), else DefaultTypeId;
    // null for a type nobody registered. The caller releases it.
    virtual clubs::DbObj* CreateRowObject();
    virtual int GetObjectTypeName(std::string& name) const;
    virtual int OnViewLink(std::uintptr_t mode, std::intptr_t lParam);

    // The selected rows' objects, loaded, the first at the head; each after the first tagged
    // with this view. Null without a selection or an object type. The caller releases every
    // object of the chain (ReleaseChain).
    clubs::DbObj* BuildSelectedChain();
    static void ReleaseChain(clubs::DbObj* first);
    // Loads the object from the row of this view's query.
    bool LoadRow(clubs::DbObj& object, int row) const;

    // The context menu for a row (-1 none): the popup with the object's items; its flag bits
    // through `flags`. 0 when the resources lack it.
    platform::gui::HMENU BuildObjectMenu(int row, int* flags = nullptr);

    void OnCellDoubleClick(int row, int column, const QRect& cell) override;
    // The selected rows' objects as a "WsObj" drag (the payload names this view, whose chain
    // lives while the drag runs); with Shift the grid's own drag.
    void BeginDrag(int row, const QRect& cell) override;
    // The chain a "WsObj" drag of this process carries; null for any other.
    static clubs::DbObj* DraggedChain(const platform::gui::DataObject& data);
    bool OnCmdMsg(std::uint32_t id, Kind kind, platform::gui::CmdUI* ui) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;
    int FollowSymbol(int, std::string&) override { return 0; }
    void InitialUpdate() override;
    // "{Master}": the row's officer goes to the frame and the followers; "{Slave}": its user.
    void OnSymbolSelected(int row) override;
    // A workstation document ("_MainDoc") over a row: the row's object is asked whether it
    // takes it, and a drop hands it over. A Shift drag stays the grid's.
    int ObjectDragOver(const platform::gui::DataObject& data, const QPoint& point,
                       std::uint32_t keys) override;
    bool ObjectDrop(const platform::gui::DataObject& data, const QPoint& point, std::uint32_t keys,
                    bool& taken) override;
    // The extension of a document's template (".sav"); by default the path's.
    using DocumentExtension = std::function<std::string(const platform::gui::Document&)>;
    static void SetDocumentExtension(DocumentExtension extension);
    static bool HasDocumentExtension();

    const int InstanceId;
    int DefaultTypeId = 2;
    const std::string& ViewOptions() const { return Core().Definition().viewOptions; }

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The row under a point of this view; -1 when none.
    int RowAtViewPoint(const QPoint& point);
    // Whether the row's object takes the document; the object loaded when it does.
    bool DocumentAccepted(platform::gui::Document& doc, int row, clubs::DbObjRef& object);
    void RunObjectCommand(std::uint32_t id);
    clubs::DbObj* m_dragChain = nullptr; // owned while a drag runs
    void OnEditObject();
    void OnDeleteObject();
    // The first selected row's object, loaded; null when none is selected or it will not load.
    clubs::DbObjRef SelectedObject();
};

} // namespace olbem
