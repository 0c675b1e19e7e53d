#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QPointer>

#include "charting/GraphView.h"
#include "platform/gui/DragDrop.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/OlbemDoc.h"
#include "workstation/toolkit/NToolBar.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/views/SplitFrm.h"

// The chart window: a themed child frame with the drawing-tool bar on its right edge,
// holding the workstation's chart view. The view connects the chart to the server's chart
// data, switches time units and symbols (keeping every request it made), lays further
// symbols over the main one, follows a linked grid view and keeps the newest point in sight.
namespace olbem {

class GraphFrm : public TMDIChildWnd {
    Q_OBJECT

public:
    static constexpr std::uint32_t kToolBarId = 0xE800;

    explicit GraphFrm(QWidget* parent = nullptr);

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM w,
                                      platform::gui::LPARAM l) override;
    void CustomizeBar() override;
    NToolBar* DrawingBar() const { return m_bar; }
    bool BarReady() const { return m_barReady; }

protected:
    void showEvent(QShowEvent* e) override;
    int RightBarWidth() const override;
    void AfterLayoutBars() override;

private:
    NToolBar* m_bar = nullptr; // child of the frame
    bool m_barReady = false;
};

class GraphView2 : public vantrel::GraphView,
                   public ChartView,
                   public DocArchiver,
                   public SavedFrameTaker,
                   public TimeUnitTarget {
    Q_OBJECT

public:
    static constexpr std::uint32_t kFollowTimer = 2000;

    struct Services {
        // The series into a MetaStock folder (root, sub-folder, minutes per bar, 0 daily);
        // by default the program's writer.
        std::function<void(const plintar::PGraph*, const std::string& root, const std::string& sub,
                           int interval)>
            writeMetaStock;
        // Asks for the upload's folder and name (type given); false when cancelled. Without
        // one the command is off.
        std::function<bool(std::string& folder, std::string& name, const std::string& type)>
            uploadDialog;
        // The document's bytes to the server under "<folder>.<name>.<type>".
        std::function<void(const std::string& name, const std::string& bytes)> sendObject;
        // Whether the user may upload; by default no.
        std::function<bool()> mayUpload;
    };
    static Services& GetServices();

    GraphView2();
    ~GraphView2() override;

    // ---- what the openers and documents ask of a chart ----
    void SetOpeners(ChartOpeners* openers) override { m_openers = openers; }
    void ShowPGraph(plintar::PGraph* graph) override;
    void AddPGraph(plintar::PGraph* graph) override;
    // The request that feeds the main series from now on; the one it replaces is kept when
    // it is cached or laid over, else deleted.
    void SetRequest(std::unique_ptr<GraphData> request) override;
    void SetChartInfo(const std::string& caption, int unit, int count,
                      const std::string& symbol) override;
    // Marks the view as template-loaded: the file's own symbol is never asked for.
    bool LoadTemplate(const std::filesystem::path& file) override;
    void Reattach() override;
    void SetDefaultLayout() override;
    void SerializeForDocument(platform::Archive& ar) override;
    // The graphs and drawings of the panes differ from those last stored, read or opened.
    bool ChangedSinceStored() const override;
    void KeepAsStored() override;
    void SetSavedFrameRect(const QRect& rect) override;

    void OnInitialUpdate() override;
    // Symbol, caption, time unit and count in front of the library's record. A record that
    // does not read changes nothing.
    void Serialize(platform::Archive& ar) override;
    int AfterNewPoint(platform::gui::WPARAM flag, platform::gui::LPARAM graph) override;

    // The caption and the series titles made from the symbol's name and the unit's name
    // follow the interface language; a caption of the user's or a file's own is kept.
    void LanguageChanged() override;
    virtual void SetTitle(const std::string& text, int force);
    virtual void SetTitleIfEmpty(const std::string& text);
    // The unit a split window's chart pane opens its symbol with.
    void SetTimeUnit(int unit, int count) override;
    void ApplyMarketCalendar(int market);
    int LoadSymbolData(const std::string& symbol, const std::string& title, int unit, int count);
    void Reload();
    void OnTimeUnit(int unit, int count);
    // Mode 0 shows the symbol instead, 1 lays it over the main series.
    int OnSymbolSelected(int mode, const std::string& symbol);
    void OnNext();
    void OnToMetaStock();
    void OnUpload();
    void OnUseAsTemplate();
    void OnContextMenu(QPoint screen);
    void OnShowMenu();
    // The "Graphs" popup of the chart menu, found by one of its commands.
    static platform::gui::Menu GraphsMenu();

    // "<symbol>.<unit>.<count>".
    static std::string CacheKey(const std::string& symbol, int unit, int count);
    // The upload's folder and name from the document's path, else its title.
    static std::pair<std::string, std::string> UploadName(const std::string& path,
                                                          const std::string& title);

    GraphData* Current() const;
    int Unit() const { return m_unit; }
    int Count() const { return m_count; }
    const std::string& Symbol() const { return m_symbol; }
    const std::string& Caption() const { return m_caption; }
    std::vector<std::string> CacheKeys() const;
    std::size_t OverlayCount() const { return m_overlays.size(); }
    bool TemplateLoaded() const { return m_templateLoaded; }
    const std::vector<std::uint32_t>& Masters() const { return m_masters; }
    const std::vector<std::uint32_t>& Followers() const { return m_followers; }

    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

protected:
    void showEvent(QShowEvent* e) override;
    void OnTimer(std::uint32_t id) override;

private:
    struct Held {
        GraphData* request = nullptr;
        long id = 0;
        GraphData* Live() const;
    };
    class SymbolDropTarget : public platform::gui::DropTarget {
    public:
        explicit SymbolDropTarget(GraphView2& view) : m_view(view) {}
        int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data,
                       std::uint32_t keyState, QPoint) override;
        bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                    QPoint point) override;

    private:
        GraphView2& m_view;
    };

    ChartOpeners* Openers() const;
    void ApplySettings();
    void AddCommands();
    void FinishLoad();
    void CacheCurrent();
    bool IsHeld(const GraphData* request) const;
    bool ChangeTimeUnit(int unit, int count);
    platform::gui::LRESULT OnLinkFollower(platform::gui::WPARAM w, platform::gui::LPARAM l);
    platform::gui::LRESULT OnLinkMaster(platform::gui::WPARAM w, platform::gui::LPARAM l);
    std::string Described() const;
    void Unlink();

    ChartOpeners* m_openers = nullptr;
    SymbolDropTarget m_symbolDrop{*this};
    std::vector<std::uint32_t> m_followers; // window handles
    std::vector<std::uint32_t> m_masters;
    // In insertion order, which Next walks.
    std::vector<std::pair<std::string, Held>> m_cache;
    std::map<std::string, Held> m_overlays;
    Held m_current;
    int m_unit = 0;
    int m_count = 0;
    std::string m_symbol;
    std::string m_caption;
    bool m_calendarReady = false;
    bool m_templateLoaded = false;
    bool m_loadPending = false;
    std::optional<std::vector<std::size_t>> m_stored; // Content() when last stored
    std::vector<std::size_t> Content() const;
};

} // namespace olbem
