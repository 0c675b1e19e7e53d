#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/gui/FrameWnd.h"
#include "workstation/views/SplitPanes.h"
#include "workstation/views/TSplitter.h"

// The nested split frame and the pane list both split frames archive.
//
// A pane list is the class library's object list: a count, then each pane under the class
// tag of its kind ("ZorvView", "PView", "GraphView2", "SplitFrm", ...) followed by the pane's
// own archive. Only registered pane kinds are read (any other class is an ArchiveError), and
// nested frames read at most kMaxNesting deep.
namespace olbem {

// Links views of one frame (broker logons, accounts, clubs); split frames relay it.

// What a split frame can hold: how a pane of the kind is made and how it archives itself.
// Kinds are registered once at start-up (the views library registers its own, the shell the
// ones it builds); a pane's kind is its object name.
struct PaneKind {
    std::string name;
    std::function<platform::gui::Window*()> create;
    std::function<void(QWidget& pane, platform::Archive& ar)> serialize;
};
// False when the name is not one of the archivable pane classes or was registered already.
bool RegisterPaneKind(PaneKind kind);
const PaneKind* FindPaneKind(const std::string& name);
// A pane class of a registered kind, the created pane named after it; empty when unknown.
platform::gui::WindowClass PaneClassOf(const std::string& kind);

// What a pane that shows charts takes from a split command: a time unit (kind 3 minutes,
// 4 hours, 5 days; count).
class TimeUnitTarget {
public:
    virtual ~TimeUnitTarget() = default;
    virtual void SetTimeUnit(int kind, int count) = 0;
};

// What a depth pane takes from a split command: 32 by price, 64 by order.
class DepthModeTarget {
public:
    virtual ~DepthModeTarget() = default;
    virtual void SetDepthMode(int mode) = 0;
};

// The document side split frames read their pane layout from.
class PaneSpecHolder {
public:
    virtual ~PaneSpecHolder() = default;
    virtual PaneSpec* GetPaneSpec() const = 0;
};

struct PaneCell {
    int row = 0;
    int column = 0;
};

// Writes the panes with their cells; panes of no registered kind are left out.
void WritePaneList(platform::Archive& ar, const std::vector<std::pair<QWidget*, PaneCell>>& panes);
// Reads a pane list and its cells; each cell must lie within maxRows x maxColumns. The panes
// have no parent and are the caller's. Throws ArchiveError (nothing is kept).
std::vector<std::pair<std::unique_ptr<QWidget>, PaneCell>>
ReadPaneList(platform::Archive& ar, int maxRows, int maxColumns, std::size_t maxPanes);

class SplitFrm : public platform::gui::FrameWnd {
    Q_OBJECT

public:
    static constexpr int kMaxNesting = 32;
    static constexpr const char* kClassName = "SplitFrm";

    SplitFrm();
    ~SplitFrm() override;

    // A pane class making nested frames that build from `layout` (not owned; the document's
    // when null).
    static platform::gui::WindowClass Class(PaneSpec* layout = nullptr);

    QWidget* GetPane(int row, int column) const;
    TSplitter& Splitter() { return m_splitter; }
    platform::gui::Window* SplitRight(const platform::gui::WindowClass& cls, int size);
    platform::gui::Window* SplitDown(const platform::gui::WindowClass& cls, int size);
    void SetParentWindow(QWidget* parent);
    // The window that held the cell (hidden, no parent, now the caller's); null for an empty
    // cell, which is left as it is.
    QWidget* ReplacePane(int row, int column, QWidget* window);
    // The innermost splitter and pane under the screen point.
    bool PaneFromPoint(const QPoint& screen, TSplitter*& splitter, QWidget*& pane);

    // SplitFrmArchive: the live splitter's layout, the pane list, a cell per pane. A read
    // frame places its panes when its client is made.
    void Serialize(platform::Archive& ar);
    // Set by the loading frame before this frame's client is made.
    void SetLoadContext(platform::gui::CreateContext* context) { m_loadContext = context; }
    void SetBuildLayout(PaneSpec* layout) { m_buildLayout = layout; }

    bool OnCreateClient(platform::gui::CreateContext& context) override;
    // Puts this frame in `pane`'s place in `outer` and the pane in its own first cell.
    bool CreateAround(TSplitter* outer, QWidget* pane, platform::gui::CreateContext* context);
    // The splitter over the whole frame, laid out again.
    void Relayout();

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void SendToPanes(std::uint32_t msg, platform::gui::WPARAM wParam, platform::gui::LPARAM lParam);
    platform::gui::Window* FrameAbove() const;

    std::vector<std::unique_ptr<QWidget>> m_loadedPanes;
    std::array<PaneCell, 2> m_cells{};
    TSplitter m_splitter;
    TSplitter m_loaded; // windowless; a read layout
    bool m_hasLoaded = false;
    platform::gui::CreateContext* m_loadContext = nullptr;
    PaneSpec* m_buildLayout = nullptr;
};

// Sends the message to every pane in use of the splitter, row by row.
void SendToSplitterPanes(TSplitter& splitter, std::uint32_t msg, platform::gui::WPARAM wParam,
                         platform::gui::LPARAM lParam);

} // namespace olbem
