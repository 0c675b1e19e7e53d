#pragma once

#include <map>
#include <string>

#include "platform/core/Archive.h"
#include "platform/gui/FrameWnd.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/TSplitter.h"

// The frame of the selection windows: a splitter of one row, the filter pane on the left and a
// market list on the right. It carries the filter from the left to the right pane, picks the
// filter kind from the table the right pane shows, hands dropped or deleted symbols to the
// filter pane, and stays at the bottom of the window order while pinned.
//
// SelListFile, the frame's archive inside its document's:
//   int32 left, top, right, bottom   the frame's normal position
//   SplitterLayout                   the splitter (TSplitter.h)
//   SelListViewArchive               the left pane
//   the view file                    the right pane
namespace olbem {

class SelListView;
class ZorvView;

class SelChild : public TMDIChildWnd {
    Q_OBJECT

public:
    SelChild();
    ~SelChild() override;

    bool OnCreateClient(platform::gui::CreateContext& context) override;
    void Serialize(platform::Archive& ar);

    SelListView* FilterView() const;
    ZorvView* ListView() const;
    TSplitter& Splitter() { return m_splitter; }

    // The filter kind by the right pane's table: 0, 1, 2, or -1 for any other table.
    static int KindOfTable(const std::string& table);
    platform::gui::LRESULT OnSelectionRequest(platform::gui::WPARAM wParam,
                                              platform::gui::LPARAM lParam);
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    // The kind the document keeps for a window of a kind other than 5 (-1 none); the
    // program's document answers.
    virtual int DocumentKind() const { return m_documentKind; }
    virtual void SetDocumentKind(int kind) { m_documentKind = kind; }
    platform::gui::Document* ContextDocument() const { return m_context.currentDoc; }

    // A read frame rectangle is placed once the window is in its area.
    void showEvent(QShowEvent* e) override;

private:
    void PlaceReadRectangle();
    // The right pane's columns take the parameter map's fields, by their first names.
    void ApplyParameters();

    TSplitter m_splitter;
    TSplitter m_loaded; // windowless; a read layout
    platform::gui::CreateContext m_context;
    int m_rect[4] = {0, 0, 0, 0};
    bool m_rectPending = false;
    int m_documentKind = -1;
    std::map<int, std::string> m_baseFields; // column id -> its field before any parameter
};

} // namespace olbem
