#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/EventLoop.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/LiveObjects.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Printing.h"
#include "platform/gui/View.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TList.h"
#include "workstation/toolkit/XThemeBase.h"
#include "workstation/views/GridAlarm.h"
#include "workstation/views/GridCommands.h"
#include "workstation/views/GridDialogCommands.h"
#include "workstation/views/GridFrozenColumns.h"
#include "workstation/views/GridHeaderMenu.h"
#include "workstation/views/GridLinks.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/GridLook.h"
#include "workstation/views/GridMenus.h"
#include "workstation/views/GridPrinter.h"
#include "workstation/views/GridSorting.h"
#include "workstation/views/GridSymbolActions.h"
#include "workstation/views/GridTheme.h"
#include "workstation/views/GridTimers.h"
#include "workstation/views/GridViewCommands.h"
#include "workstation/views/GridViewCore.h"
#include "workstation/views/GridViewDrops.h"
#include "workstation/views/GridVisualsBinding.h"

namespace platform::gui {
class CMenu;
class MDIChildWnd;
} // namespace platform::gui

// The grid view window: a report list over a view definition's live query, its changed
// cells coloured for a few ticks of the highlight timer.
namespace olbem {

class ColumnDef;
class FindDlg;
class GridPrinting;
class GridSheetDialog;
class Sink;
class SheetLinkDialog;

// A document that read a definition before its view existed hands the bytes over here.
class GridDefinitionSource {
public:
    virtual ~GridDefinitionSource() = default;
    virtual bool TakeDefinition(std::vector<std::uint8_t>& bytes) = 0;
};

// The tool windows' messages to the view:
// - res::WmSetVisualAttribute: wParam = command * 256 + column, lParam = the value (a colour, or
//   for the font command a LOGFONT in this process).
// - res::WmListVisuals, from the list visuals window: wParam 0 releases it, else a command whose
//   state is asked.
// - res::MsgColumnVisuals, to and from the column visuals window: wParam the view's
//   VisualsTarget (Visuals(); 0 from the window), lParam the column.
// - res::WmColumnDefEdited, from the column tool window: wParam = column + 256 * part, lParam =
//   the text.
// The menus carry the default alignment, the Long and Date types and the alarm pair off the chart
// commands' numbers; the column visuals window sends its own codes (res::CmdVisuals*) for them.
class GridView : public platform::gui::View,
                 public TListView,
                 private GridListPort,
                 public XThemeBase {
public:
    // The grid views' theme category; its slots are GridTheme's.
    static constexpr int kThemeCategory = 3;

    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // The view inherits its parent frame's theme.
    XThemeBase* GetParentTheme() const override { return m_theme.ParentTheme(); }
    // Where a definition that could not be taken is reported (a message box by default).
    static void SetErrorReporter(std::function<void(const std::string&)> reporter);
    // Whether the bytes are a whole view file.
    static bool CheckDefinition(const std::vector<std::uint8_t>& bytes, std::string* error);

    // Arabic mirrors the list.
    virtual void SetLanguage(platform::Language language);
    platform::Language Language() const { return m_language; }
    // Reads the definition; the view changes only when the whole file parsed.
    bool LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error = nullptr);
    // The same over a record inside a larger archive (read in place).
    bool LoadDefinition(platform::Archive& ar, std::string* error = nullptr);
    // Opens the query; one that cannot open yet is tried again on its timer.
    virtual bool OpenQuery();
    // The first update: the definition a document read before the view existed, the frame's
    // place and the query. Runs once, at the first show unless called before.
    virtual void InitialUpdate();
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

    // The column the column commands act on; -1 none.
    int CurrentColumn() const { return m_currentColumn; }
    void SetCurrentColumn(int column) { m_currentColumn = column; }
    // A right click on the header sorts by the column under it (screen point); false
    // elsewhere.
    bool HeaderHitTest(const QPoint& screen);
    int ColumnAt(const QPoint& viewPoint) const;
    // Inserts the '|'-separated fields and expressions at the current column and queries
    // again; false without a current column or for a view with a prefix column.
    bool InsertColumns(const std::string& answer);
    bool DeleteCurrentColumn();
    // Selects the next row whose cell of the column matches (mode 0 holds, 1 begins, 2 equals),
    // from the row after the current one when `next`; -1 when none.
    int FindText(bool next, int column, const std::string& text, int mode);
    int CurrentRow() const { return m_currentRow; }
    void SetCurrentRow(int row) { m_currentRow = row; }
    // A fixed view's frame has no caption and no sizing border; minimised and restored to
    // show the change.
    void ApplyFixedFrame(bool fixed);
    // A wallpaper view's frame fills its parent's client area, under every other frame.
    void PlaceWallpaperFrame();
    // Print and Print Preview (ViewPrinting.cpp).
    GridPrinting& Printing() { return *m_printing; }

    TList& List() { return *m_list; }
    const TList& List() const { return *m_list; }
    GridViewCore& Core() { return m_core; }
    const GridViewCore& Core() const { return m_core; }
    GridLook& Look() { return m_look; }
    // The view's other parts, handed out to whoever needs one of them.
    GridTheme& Theme() { return m_theme; }
    GridAlarm& Alarm() { return m_alarm; }
    GridPrinter& Printer() { return m_printer; }
    GridFrozenColumns& Frozen() { return m_frozen; }
    GridVisualsBinding& Visuals() { return m_visuals; }
    GridHeaderMenu& HeaderMenu() { return m_headerMenu; }
    GridListCommands& ListCommands() { return m_listCommands; }
    GridLinks& Links() { return m_links; }
    GridSymbolActions& Actions() { return m_actions; }
    GridViewDrops& Drops() { return m_drops; }
    const GridViewDrops& Drops() const { return m_drops; }
    GridDialogCommands& Dialogs() { return m_dialogs; }
    GridMenus& Menus() { return m_menus; }
    GridSorting& Sorting() { return m_sorting; }
    GridSheetDialog& SheetLink() { return *m_sheetDialog; }
    platform::gui::MDIChildWnd* ParentFrame() const;

    void OnTimer(std::uint32_t id) override;
    platform::gui::LRESULT WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                      platform::gui::LPARAM lParam) override;

    // The list's questions.
    int GetCellStyle(int row, int column, CellStyle& style) override {
        return m_look.CellStyleOf(row, column, style);
    }
    int EnsureRowLoaded(int row) override;
    int GetDisplayText(int row, int column, std::string& out) override;
    void BeginDrag(int, const QRect&) override { m_drops.BeginDrag(); }
    void OnCellDoubleClick(int, int, const QRect&) override {}
    // The header menu (popup "Columns" of res::IDR_MENU2) for the column, shown at the point with
    // this view as its command target; the column becomes the header and current column.
    int ShowHeaderMenu(int column, const QPoint& point) override {
        return m_headerMenu.Show(column, point);
    }
    int MarkColumnSubmenu(platform::gui::Menu& submenu, int column) override;
    void OnSymbolSelected(int row) override { m_actions.OnSymbolSelected(row); }
    int DoAction(int action, int) override { return m_actions.DoAction(action); }
    int OnRowClick(int) override { return 0; }
    int IsFixed() const override;
    int ScrollFrozenColumns(int code, int pos) override { return m_frozen.Scroll(code, pos); }
    int GetFrozenScrollInfo(FrozenScrollInfo& info) override {
        return m_frozen.GetScrollInfo(info);
    }
    // The record before (-1) or after (+1) the one selected alone; before the first none.
    void MoveSelection(int direction) override;
    std::string GetColumnField(int column) const override;
    void OnColumnAction(int column, int action) override;
    void OnMenuCommand(std::uint32_t) override {}
    int FrozenColumnCount() const override { return m_frozen.Count(); }
    std::string SortText() const override { return {}; }
    int ColumnCount() const override { return m_core.ColumnCount(); }
    bool DragsDisabled() const override { return false; }
    bool SwallowsButtonUp() const override { return false; }
    // The selection question (code 100) or a master's symbol; the answer code.
    virtual int FollowSymbol(int code, std::string& symbol) {
        return m_actions.FollowSymbol(code, symbol);
    }
    // The "SymbolID" cell of a row (the "Symbol" cell when empty, for `fallback`).
    std::string SymbolOfRow(int row, bool fallback = false) const;
    int FirstSelectedRow() const;
    // The selected records' symbols in selection order, each record once.
    std::vector<std::string> SelectedSymbols() const;
    bool HasSymbolColumn() const;
    // Caption "English|Arabic"; "_NoCaption_" and empty change nothing.
    void SetCaptionText(const std::string& caption);
    void ApplyCaption();
    void SetFilter(const std::string& filter);
    // Selects the record alone and scrolls to it; -1 clears the selection.
    void SelectRecord(int record);
    // Rebuilds the view on its definition: columns, font, frame place, caption, query.
    void ReattachView();
    // Drags a view kind takes itself, asked before the grid's own drops (a point of this
    // view): the effect, or -1 to leave the drag to the grid; a drop answers whether it took
    // the drag through `taken`.
    virtual int ObjectDragOver(const platform::gui::DataObject&, const QPoint&, std::uint32_t) {
        return -1;
    }
    virtual bool ObjectDrop(const platform::gui::DataObject&, const QPoint&, std::uint32_t,
                            bool& taken) {
        taken = false;
        return false;
    }
    // Drops of symbols and view definitions; the answers of the drop target.
    virtual int SymbolDragOver(const platform::gui::DataObject& data) const {
        return m_drops.SymbolDragOver(data);
    }
    virtual bool DropSymbols(const platform::gui::DataObject& data, std::uint32_t keyState) {
        return m_drops.DropSymbols(data, keyState);
    }
    platform::gui::LiveId LiveIdOf() const { return m_live.Id(); }
    // --- The caption and title (GridViewCaption.cpp) ---
    // "English|Arabic"; the document title takes the interface language's half, unless the
    // caption is empty or kNoCaption.
    void SetCaptionText(const std::string& text, platform::Language interfaceLanguage);
    const std::string& CaptionText() const { return m_core.Definition().title.caption; }
    // After a language switch: the title takes the caption's half of the new interface
    // language, and a caption that is the followed symbol's name in one language takes its
    // name in the view's language. Any other caption stays as it is.
    void CaptionFollowsLanguage();
    // --- end ---
    // After the definition was set in place: the list's columns and font from it.
    void ApplyDefinition();

    // What the view's parts ask of it: the document marked, the query opened again, the
    // current column's definition (null without one) and a column's change shown (`refill`:
    // its texts too).
    void MarkModified();
    void Requery();
    ColumnDef* CurrentDef() const;
    void ColumnChanged(bool refill);
    // The columns built again from the definition and the query opened again.
    void RebuildAndRequery();
    // The frame as wide as the columns.
    void FitFrameToColumns();
    // A drop copied another view's definition into this one: its first update is done. A
    // dropped symbol became the one the view shows: its kind hears it.
    void SetInitialised() { m_initialised = true; }
    void SymbolWasDropped() { SymbolDropped(); }

protected:
    // What a view kind keeps after the view file in its own files (both directions).
    virtual void SerializeExtra(platform::Archive&) {}
    // A dropped symbol became the one the view shows (before it queries again).
    virtual void SymbolDropped() {}
    bool eventFilter(QObject* watched, QEvent* e) override;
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
    void PlaceFrame();
    void AfterDefinitionChanged();
    void TakeDownload(long requestId);

    struct Downloads : platform::MessageTarget {
        explicit Downloads(GridView& view) : view(view) {}
        void OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) override;
        GridView& view;
    };

    TList* m_list; // a child, owned by the widget tree
    GridViewCore m_core;
    platform::Language m_language = platform::Language::English;
    bool m_refreshPosted = false;
    bool m_initialised = false;
    bool m_highlights = false; // the open query's changes are marked and fade on the timer
    std::vector<std::string> m_fields;
    OpenRetry m_openRetry;
    GridAlarm m_alarm{{this, [this]() -> ViewDefinition& { return Core().Definition(); },
                       [this] { MarkModified(); }, [this] { return ParentFrame(); }}};
    GridPrinter m_printer{
        {m_core, [this]() -> TList& { return List(); }, this, [this] { return Language(); }}};
    int m_currentColumn = -1;
    int m_currentRow = -1;
    GridFrozenColumns m_frozen{
        {[this]() -> TList& { return List(); },
         [this]() -> const ColumnList& { return Core().Definition().columns; },
         [this] { return CurrentColumn(); }, [this] { MarkModified(); }}};
    GridSorting m_sorting{{m_core, [this](int column) { return GetColumnField(column); },
                           [this]() -> TList& { return List(); }, this,
                           [this] { return CurrentColumn(); },
                           [this] {
                               Requery();
                               MarkModified();
                           }}};
    GridLook m_look{{m_core, [this]() -> TList& { return List(); }, this,
                     [this] { return IsFixed(); }, [this](bool refill) { ColumnChanged(refill); },
                     [this] { MarkModified(); }}};
    GridVisualsBinding m_visuals{{this, [this]() -> TList& { return List(); },
                                  [this]() -> ViewDefinition& { return Core().Definition(); },
                                  [this](int column) { SetCurrentColumn(column); },
                                  [this](const QPoint& point) { return ColumnAt(point); },
                                  [this](const std::string& bytes, const QPoint& point) {
                                      return m_drops.DropColour(bytes, point, 0);
                                  },
                                  [this](bool refill) { ColumnChanged(refill); },
                                  [this] { MarkModified(); }}};
    GridTheme m_theme{{this, this, this, [this]() -> TList& { return List(); },
                       [this]() -> ViewDefinition& { return Core().Definition(); },
                       [this] { return ParentFrame(); }}};
    GridHeaderMenu m_headerMenu{{[this]() -> const ViewDefinition& { return Core().Definition(); },
                                 [this] { return FrozenColumnCount(); },
                                 [this] { return List().RowsPerRecord(); },
                                 [this](int column) { SetCurrentColumn(column); }, this}};
    // --- views opened from this one ---
    GridListCommands m_listCommands{{*this, this}};
    // --- end ---
    Downloads m_downloads{*this};
    // ---- Symbol actions, view links, menus and drops ----
    GridLinks m_links{*this};
    GridSymbolActions m_actions{
        {*this,
         this,
         m_core,
         m_links,
         m_alarm,
         m_drops,
         m_menus,
         [this]() -> TList& { return List(); },
         [this] { return Language(); },
         [this] { return FirstSelectedRow(); },
         [this](int row, bool fallback) { return SymbolOfRow(row, fallback); },
         [this] { return SelectedSymbols(); },
         [this](int row) { SetCurrentRow(row); },
         [this](int code, std::string& symbol) { return FollowSymbol(code, symbol); },
         [this] { return ParentFrame(); },
         [this] { return GetDocument(); },
         [this](const std::string& caption) { SetCaptionText(caption); },
         [this]() -> GridSheetDialog& { return SheetLink(); },
         [this] { ReattachView(); },
         [this] { PlaceWallpaperFrame(); },
         [this] { Requery(); },
         [this] { MarkModified(); }}};
    std::unique_ptr<GridSheetDialog> m_sheetDialog;
    GridViewDrops m_drops{{this, m_core, m_look, m_links, [this]() -> TList& { return List(); },
                           [this] { return LiveIdOf(); }, [this] { return HasSymbolColumn(); },
                           [this] { return SelectedSymbols(); },
                           [this](const QPoint& point) { return ColumnAt(point); },
                           [](const platform::gui::LiveId& id) {
                               return platform::gui::LiveObjects::Find<GridView>(id);
                           },
                           [this](GridView& source) { CopyDefinition(source); },
                           [](GridView& source) -> GridLinks& { return source.Links(); },
                           [this](const std::string& caption) { SetCaptionText(caption); },
                           [this] { SymbolWasDropped(); }, [this] { SetInitialised(); },
                           [this] { Requery(); }, [this] { MarkModified(); }}};
    GridDialogCommands m_dialogs{
        {this, m_look, [this] { return CurrentDef(); },
         [this]() -> const ViewDefinition& { return Core().Definition(); },
         [this] { return Language(); },
         [this](const std::string& answer) { return InsertColumns(answer); },
         [this](bool next, int column, const std::string& text, int mode) {
             return FindText(next, column, text, mode);
         },
         [this] { RebuildAndRequery(); }, [this] { MarkModified(); }}};
    GridMenus m_menus{{this, m_core, m_alarm, m_listCommands.Items(),
                       [this]() -> TList& { return List(); }, [this] { return HasSymbolColumn(); },
                       [this](int column) { return GetColumnField(column); },
                       [this](const QPoint& screen) { return HeaderHitTest(screen); },
                       [this] { return ParentFrame(); }, [this](int row) { SetCurrentRow(row); }}};
    GridViewCommands m_commands{{*this,
                                 m_core,
                                 m_alarm,
                                 m_sorting,
                                 m_frozen,
                                 m_theme,
                                 m_look,
                                 m_visuals,
                                 m_dialogs,
                                 m_printer,
                                 [this]() -> TList& { return List(); },
                                 [this] { return CurrentColumn(); },
                                 [this] { return CurrentDef(); },
                                 [this] { return DeleteCurrentColumn(); },
                                 [this] { return IsFixed(); },
                                 [this](bool fixed) { ApplyFixedFrame(fixed); },
                                 [this] { PlaceWallpaperFrame(); },
                                 [this](bool refill) { ColumnChanged(refill); },
                                 [this] { Requery(); },
                                 [this] { MarkModified(); }}};
    platform::gui::LiveObject m_live{this};
    std::unique_ptr<platform::gui::DropTarget> m_dropTarget;
    std::unique_ptr<GridPrinting> m_printing;
};

// Whether GridView::SetErrorReporter holds a reporter (the program's list of services asks).
bool HasGridViewErrorReporter();

} // namespace olbem
