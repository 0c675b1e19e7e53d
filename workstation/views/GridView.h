#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/gui/Printing.h"
#include "platform/gui/View.h"
#include "workstation/toolkit/TList.h"
#include "workstation/views/GridCommands.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridViewCore.h"

namespace platform::gui {
class MDIChildWnd;
}

// The grid view window: a report list over a view definition's live query, its changed
// cells coloured for a few ticks of the highlight timer.
namespace olbem {

// A document that read a definition before its view existed hands the bytes over here.
class GridDefinitionSource {
public:
    virtual ~GridDefinitionSource() = default;
    virtual bool TakeDefinition(std::vector<std::uint8_t>& bytes) = 0;
};

// Plays the row-count alarm. The program's audio device is set by the main frame; without
// one nothing plays and the alarm falls back to the tone.
class AlarmPlayer {
public:
    virtual ~AlarmPlayer() = default;
    // Starts the file without waiting; false when it cannot be played. `seconds` is its length.
    virtual bool PlayFile(const std::string& path, double& seconds) = 0;
    virtual void Tone(int hertz, int milliseconds) = 0;
};

inline constexpr std::uint32_t kCmdSortAscending = 32782;
inline constexpr std::uint32_t kCmdSortDescending = 32783;
inline constexpr std::uint32_t kCmdSortWithinAscending = 32840;
inline constexpr std::uint32_t kCmdSortWithinDescending = 32841;
inline constexpr std::uint32_t kCmdNoSort = 32859;
inline constexpr std::uint32_t kCmdFreeze = 32820;
inline constexpr std::uint32_t kCmdToggleAlarm = 32865;
// Horizontal scroll codes of the list.
enum ScrollCode {
    kScrollLineLeft = 0,
    kScrollLineRight = 1,
    kScrollPageLeft = 2,
    kScrollPageRight = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
};
inline constexpr std::uint32_t kCmdResetAlarm = 32866;
inline constexpr int kAlarmIconOn = 192;
inline constexpr int kAlarmIconOff = 129;

class GridView : public platform::gui::View, public TListView, private GridListPort {
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    static void SetAlarmPlayer(AlarmPlayer* player);
    // Where a definition that could not be taken is reported (a message box by default).
    static void SetErrorReporter(std::function<void(const std::string&)> reporter);
    // Whether the bytes are a whole view file.
    static bool CheckDefinition(const std::vector<std::uint8_t>& bytes, std::string* error);

    // 1 Arabic (the list mirrors), 0 English.
    void SetLanguage(int language);
    int Language() const { return m_language; }
    // Reads the definition; the view changes only when the whole file parsed.
    bool LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    // Opens the query; one that cannot open yet is tried again on its timer.
    bool OpenQuery();
    // The first update: the definition a document read before the view existed, the frame's
    // place and the query. Runs once, at the first show unless called before.
    void InitialUpdate();
    // The document's archive: the whole view file. Loading throws platform::ArchiveError on
    // bytes that do not parse, the view unchanged.
    void SerializeDefinition(platform::Archive& ar);
    // A layout sent as a download: replaces the definition only when it parsed whole.
    bool OnFileReceived(const std::vector<std::uint8_t>& bytes);
    // Where a download meant for this view tells it is done (WmFileReceived, lParam the
    // request's id).
    platform::MessageTarget* DownloadTarget() { return &m_downloads; }
    // Makes this view a copy of another's definition; the caller opens the query.
    void CopyDefinition(const GridView& source);
    void SetLink(std::unique_ptr<GridLink> link) { m_core.SetLink(std::move(link)); }

    // The column the column commands act on; -1 none.
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(int column) { m_currentColumn = column; }
    // Orders by the current column and queries again; nothing without one.
    void SortCurrentColumn(SortWay way);
    void SortWithinCurrentColumn(bool descending);
    // A right click on the header sorts by the column under it (screen point); false
    // elsewhere.
    bool HeaderHitTest(const QPoint& screen);
    // Every row of the query, delimited; false when there are none or the file cannot be
    // written.
    bool PrintToFile(const std::string& path, DelimitedOptions options);
    std::string DelimitedRows(const DelimitedOptions& options) const;
    // The printed pages for a printer of this resolution and printable height.
    platform::gui::PrintJob MakePrintJob(int printerDpiX, int printableHeight,
                                         PrintLayout* layout = nullptr);

    // The row-count alarm.
    void ToggleAlarm();
    void SetAlarmSounding(bool on);
    bool AlarmSounding() const { return m_alarm.Sounding(); }
    int AlarmIntervalMs() const { return m_alarmIntervalMs; }
    int FrameIcon() const { return m_iconOn ? kAlarmIconOn : kAlarmIconOff; }
    // Closes the frame 2 s after a print made only for printing.
    void ClosePrintedFrameLater();

    TList& List() { return *m_list; }
    GridViewCore& Core() { return m_core; }
    const GridViewCore& Core() const { return m_core; }
    platform::gui::MDIChildWnd* ParentFrame() const;

    void OnTimer(std::uint32_t id) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // The list's questions.
    int GetCellStyle(int row, int column, CellStyle& style) override;
    int EnsureRowLoaded(int row) override;
    int GetDisplayText(int row, int column, std::string& out) override;
    void BeginDrag(int, const QRect&) override {}
    void OnCellDoubleClick(int, int, const QRect&) override {}
    int ShowHeaderMenu(int, const QPoint&) override { return 0; }
    int MarkColumnSubmenu(platform::gui::Menu&, int) override { return 0; }
    void OnSymbolSelected(int) override {}
    int DoAction(int, int) override { return 0; }
    int OnRowClick(int) override { return 0; }
    int IsFixed() const override { return 0; }
    // Frozen columns: those before the count stay in place; the columns from the count up to
    // the first scrolled one are hidden (width 0, their stored widths kept).
    void Freeze();
    int FirstScrolledColumn() const { return m_firstScrolled; }
    int ScrollFrozenColumns(int code, int pos) override;
    int GetFrozenScrollInfo(FrozenScrollInfo& info) override;
    // The column at a horizontal offset from the first unfrozen column; -1 past the last.
    int GetColumnAtX(int x) const;
    void MoveSelection(int) override {}
    std::string GetColumnField(int column) const override;
    void OnColumnAction(int column, int action) override;
    void OnMenuCommand(std::uint32_t) override {}
    int FrozenColumnCount() const override { return m_frozenCount; }
    std::string SortText() const override { return {}; }
    int ColumnCount() const override { return m_core.ColumnCount(); }
    bool DragsDisabled() const override { return false; }
    bool SwallowsButtonUp() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    // The core's writes into the list.
    void SetCellText(int row, int column, const std::string& text) override;
    void InsertRow(int row, const std::string& firstText) override;
    void AppendRow() override;
    void AppendRows(int count) override;
    void DeleteRow(int row) override;
    int RowCount() const override;
    void RedrawRows(int first, int count) override;
    void RedrawAll() override;
    void PostRefresh() override;
    void RowCountChanged() override;

    void BuildColumns();
    void ReadWindow();
    void SoundAlarm();
    void SetFrameIcon(bool on);
    void PlaceFrame();
    void MarkModified();
    void AfterDefinitionChanged();
    void TakeDownload(long requestId);
    void Requery();
    int StoredWidth(int column) const;
    void ApplyFrozenScrollBar();
    QFont PrintFont(int scale) const;

    struct Downloads : platform::MessageTarget {
        explicit Downloads(GridView& view) : view(view) {}
        void OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) override;
        GridView& view;
    };

    TList* m_list; // a child, owned by the widget tree
    GridViewCore m_core;
    int m_language = 0;
    bool m_refreshPosted = false;
    bool m_initialised = false;
    std::vector<std::string> m_fields;
    OpenRetry m_openRetry;
    RowCountAlarm m_alarm;
    int m_alarmIntervalMs = 0;
    bool m_iconOn = false;
    int m_currentColumn = -1;
    int m_frozenCount = 0;
    int m_firstScrolled = 0;
    Downloads m_downloads{*this};
};

} // namespace olbem
