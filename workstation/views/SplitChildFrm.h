#pragma once

#include <QPointer>

#include "platform/core/Archive.h"
#include "platform/gui/MenuHandle.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/SplitFrm.h"
#include "workstation/views/TSplitter.h"

// The MDI child frame of split windows. Its client is a TSplitter of grid, depth and chart
// panes and nested split frames; a pane's context menu splits it or swaps two panes.
//
// SelDisplayFile, the frame's archive inside its document's:
//   int32 left, top, right, bottom   the frame's normal position
//   SplitterLayout                   the live splitter (TSplitter.h)
//   pane list                        object list of the panes (SplitFrm.h)
//   int32 row, int32 column          per listed pane
// Every pane in use is written, row by row, each with its own cell; a window of one row or
// one column writes its first and last pane as it always did.
namespace olbem {

class SplitChildFrm : public TMDIChildWnd {
    Q_OBJECT

public:
    explicit SplitChildFrm(QWidget* parent = nullptr);
    ~SplitChildFrm() override;

    // A second row (column) of 100 pixels holding a nested frame of one pane of the class.
    // 0 (null) when a second row (column) is in use already.
    virtual int AddPaneDown(const ViewClass* viewClass);
    virtual platform::gui::Window* AddPaneRight(const ViewClass* viewClass);

    bool OnCreateClient(platform::gui::CreateContext& context) override;
    void Serialize(platform::Archive& ar);

    // Whether the rows lay out bottom-up: pane (0, 0) is no grid view, or its further text
    // holds "$rev$".
    bool HasRevPane() const;
    void SetActivePane(platform::gui::View* view);
    // Asks the panes, row by row, for their symbol (4067 with 100); true at the first that
    // answers.
    bool FindPaneSymbol(std::string* symbol);

    TSplitter& Splitter() { return m_splitter; }
    platform::gui::CreateContext& Context() { return m_context; }
    TSplitter* TargetSplitter() const { return m_targetSplitter.data(); }
    QWidget* TargetPane() const { return m_targetPane.data(); }
    // The target under the screen point, as the context menu finds it; false when none.
    bool FindTarget(const QPoint& screen);
    // Runs a split command on the target; the new pane, or null.
    platform::gui::Window* SplitTarget(std::uint32_t command);

    // How the pane menu is shown (tests answer it): the command chosen, 0 for none.
    using MenuRunner = std::function<std::uint32_t(platform::gui::HMENU menu, const QPoint& at,
                                                   SplitChildFrm& frame)>;
    static void SetMenuRunner(MenuRunner runner);
    static bool HasMenuRunner();

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void AddCommands();
    void ShowPaneMenu(const QPoint& screen);

    bool m_reverse = false;
    TSplitter m_splitter;
    TSplitter m_loaded; // windowless; a read layout
    platform::gui::CreateContext m_context;
    QPointer<TSplitter> m_targetSplitter;
    QPointer<QWidget> m_targetPane;
    int m_rect[4] = {0, 0, 0, 0};
    platform::gui::Document* m_document = nullptr;
    bool m_reversePending = false;
};

} // namespace olbem
