/*
 * Runs a grid view: a definition is loaded, its columns are built into a list control, and the
 * core opens a query that fills the rows. Definitions arrive from the document on first show, from
 * an archive, from a download or from another view, and from an archive or download both end in
 * LoadDefinition. OpenQuery is the one place that opens the query; its failures are tried again
 * through OnTimer. The list keeps a window of rows, read again on resize and scrolling.
 * BuildColumns may replace m_list, so no pointer to the list should be held across it.
 */
#include "workstation/views/GridView.h"

#include <algorithm>
#include <span>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QScrollBar>

#include "charting/FontDef.h"
#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/Resources.h"
#include "platform/gui/WindowStyle.h"
#include "recordsets/records/WRset.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/toolkit/ToolkitServices.h"
#include "workstation/views/ColumnAttribDlg.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridColumnEdits.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/GridDialogTexts.h"
#include "workstation/views/GridDialogs.h"
#include "workstation/views/GridDrags.h"
#include "workstation/views/GridDropTarget.h"
#include "workstation/views/GridSheetDialog.h"
#include "workstation/views/GridVisualsBinding.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ViewPrinting.h"

namespace olbem {

namespace {
constexpr int kHighlightPeriodMs = 1000;
constexpr int kDefaultColumnWidth = 80;
// Told to every view after a language switch; wParam 1 Arabic.

std::function<void(const std::string&)>& TheReporter() {
    // Allocated once and not deleted, so it can still be asked while other static objects are
    // being destroyed.
    static auto* reporter = new std::function<void(const std::string&)>;
    return *reporter;
}

void Report(const std::string& text) {
    if (TheReporter()) {
        TheReporter()(text);
        return;
    }
    // Not from inside the message that brought the bytes.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [text] {
            ThemedMessageBox(text, platform::gui::MB_OK | platform::gui::MB_ICONEXCLAMATION);
        },
        Qt::QueuedConnection);
}

// The drop target asks the view's own answers first, which a view kind may replace.
GridDropTarget::Host DropTargetHost(GridView& view) {
    using platform::gui::DataObject;
    // The callbacks hold the view by reference. InitialUpdate keeps the target made from them in
    // the view's own member, so it must not be handed on to anything that outlives the view.
    return {view.Drops(),
            view.Visuals(),
            [&view](const DataObject& data, const QPoint& point, std::uint32_t keys) {
                return view.ObjectDragOver(data, point, keys);
            },
            [&view](const DataObject& data, const QPoint& point, std::uint32_t keys, bool& taken) {
                return view.ObjectDrop(data, point, keys, taken);
            },
            [&view](const DataObject& data) { return view.SymbolDragOver(data); },
            [&view](const DataObject& data, std::uint32_t keys) {
                return view.DropSymbols(data, keys);
            },
            [&view](const QPoint& point) { return view.ColumnAt(point); }};
}

} // namespace

GridView::GridView(QWidget* parent)
    : View(parent), XThemeBase(this, kThemeCategory), m_list(new TList(this)), m_core(*this) {
    m_list->SetView(this);
    m_theme.AdoptList();
    m_actions.Register();
    m_listCommands.Register(); // views opened from this one
    m_commands.Register();
    // The list is passed as a call and not as a reference, because BuildColumns may put a new one
    // in its place. The language, the query and the frame are likewise asked for at the time of
    // use.
    m_printing = std::make_unique<GridPrinting>(
        GridPrinting::Host{*this, this, m_core, m_printer, [this]() -> TList& { return List(); },
                           [this] { return Language(); }, [this] { return OpenQuery(); },
                           [this] { return ParentFrame(); }});
    m_sheetDialog = std::make_unique<GridSheetDialog>(
        GridSheetDialog::Host{{m_core, [this] { return Language(); },
                               [this](int column) { return GetColumnField(column); }},
                              this,
                              [this] { return HasSymbolColumn(); }});
}

// Whatever points back at this view is detached here, while its members are still whole. They are
// destroyed only after this body, and the child list later still, by the QWidget base, when the
// object is no longer a GridView.
GridView::~GridView() {
    m_visuals.ReleaseTools();
    // The list asks this view while it is torn down; it goes first.
    m_list->SetView(nullptr);
    m_theme.ReleaseEditor();
    m_links.UnlinkAll();
    m_core.Close();
    m_listCommands.SetHistoryRequest(nullptr); // views opened from this one
}

void GridView::SetErrorReporter(std::function<void(const std::string&)> reporter) {
    TheReporter() = std::move(reporter);
}

bool HasGridViewErrorReporter() {
    return bool(TheReporter());
}

// Reads the bytes into a scratch definition that is dropped again, so no open view changes. Only
// the common record is tried, not what SerializeExtra would read after it.
bool GridView::CheckDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    ViewDefinition read;
    return LoadViewFile(bytes, ViewFileContext{}, read, error) != 0;
}

// Gives the nearest enclosing frame, or null when there is none. A view in a split pane gets one
// too, which is why the callers that place or resize the frame also test that it is the direct
// parent.
platform::gui::MDIChildWnd* GridView::ParentFrame() const {
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* frame = dynamic_cast<platform::gui::MDIChildWnd*>(w))
            return frame;
    return nullptr;
}

void GridView::MarkModified() {
    if (GetDocument() != nullptr)
        GetDocument()->SetModifiedFlag(true);
}

bool GridView::eventFilter(QObject* watched, QEvent* e) {
    // The theme is asked first; an event it takes does not reach the base filter.
    return m_theme.FilterListEvent(watched, e) || View::eventFilter(watched, e);
}

void GridView::showEvent(QShowEvent* e) {
    View::showEvent(e);
    InitialUpdate();
}

// Show events come again each time the view is hidden and shown, so the flag lets the work run
// once. It is set before any work, so a call from within returns at once. The definition must be
// in before the caption, the frame's place and the overrides are taken from it, and the query
// comes last.
void GridView::InitialUpdate() {
    if (m_initialised)
        return;
    m_initialised = true;
    m_dropTarget = std::make_unique<GridDropTarget>(DropTargetHost(*this));
    m_dropTarget->Register(this);
    std::vector<std::uint8_t> bytes;
    // With no document, or one that has nothing to give, the view goes on with the definition it
    // already has. A definition that cannot be read is reported, and the steps below still run.
    if (auto* source = dynamic_cast<GridDefinitionSource*>(GetDocument()))
        if (source->TakeDefinition(bytes)) {
            std::string error;
            if (!LoadDefinition(bytes, &error))
                Report(error);
        }
    // A reopened view is titled by its caption, as when it was saved, not by its file.
    if (m_core.Definition().loadedFromFile)
        ApplyCaption();
    PlaceFrame();
    m_theme.ImportOverrides(); // the frame's part, now that there is a frame
    if (!m_core.Definition().table.empty())
        OpenQuery();
}

void GridView::PlaceFrame() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    // Only a view that is the frame's own, not a pane of a split window.
    if (frame == nullptr || parentWidget() != frame || !m_core.Definition().loadedFromFile)
        return;
    const FrameRect& r = m_core.Definition().frame;
    // An empty or inverted rectangle is no usable place; the frame then stays where it is.
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    platform::gui::WindowPlacement place = frame->GetWindowPlacement();
    place.showCmd = platform::gui::SW_SHOWNORMAL;
    // QRect's corners are the last pixels inside, while the stored right and bottom lie one past
    // them. Left 10 and right 110 give corners 10 and 109, a width of 100. SerializeDefinition
    // adds the 1 back.
    place.normalPosition = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    frame->SetWindowPlacement(place);
    if (IsFixed())
        ApplyFixedFrame(true);
}

// Fixing takes the four style bits off; releasing puts back only the two border bits. A view in a
// split pane leaves the shared frame alone.
void GridView::ApplyFixedFrame(bool fixed) {
    constexpr std::uint32_t kFrameBits = 0x21440000; // minimised, maximised, caption part, border
    // The state bits come back through the frame's own state, not as stored bits.
    constexpr std::uint32_t kBorderBits = 0x00440000;
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (frame == nullptr || parentWidget() != frame)
        return;
    const bool changed = fixed ? platform::gui::ModifyWindowStyle(*frame, kFrameBits, 0)
                               : platform::gui::ModifyWindowStyle(*frame, 0, kBorderBits);
    // With no bit changed, or a frame not on screen, the minimising below would be a needless
    // flicker.
    if (!changed || frame->SubWindow() == nullptr || !frame->isVisible())
        return;
    // Read before the minimising, which would change the answer. The frame is then minimised and
    // brought back, maximised or restored as it was, so that it is laid out in its new style.
    const int shown =
        frame->IsZoomed() ? platform::gui::SW_SHOWMAXIMIZED : platform::gui::SW_RESTORE;
    frame->ShowWindow(platform::gui::SW_MINIMIZE);
    frame->ShowWindow(shown);
}

void GridView::PlaceWallpaperFrame() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    QMdiSubWindow* sub = frame != nullptr ? frame->SubWindow() : nullptr;
    if (sub == nullptr || sub->parentWidget() == nullptr || parentWidget() != frame)
        return;
    // Covers the parent's area at its present size and goes beneath the other windows. The
    // geometry is set once and does not follow the parent, so a later resize needs another call.
    sub->setGeometry(QRect(QPoint(0, 0), sub->parentWidget()->size()));
    sub->lower();
}

bool GridView::HasSymbolColumn() const {
    for (int c = 0; c < m_core.ColumnCount(); ++c)
        if (platform::EqualsAsciiNoCase(GetColumnField(c), "SymbolID"))
            return true;
    return false;
}

// Without the fallback, the SymbolID cell comes back untouched, trailing blanks included. With it,
// the text is trimmed, and if nothing is left the Symbol column answers: a SymbolID of blanks and
// a Symbol of "ABC " give "ABC". A column the view lacks counts as empty text.
std::string GridView::SymbolOfRow(int row, bool fallback) const {
    auto cell = [&](std::string_view field) {
        for (int c = 0; c < m_core.ColumnCount(); ++c)
            if (platform::EqualsAsciiNoCase(GetColumnField(c), field)) {
                std::string text;
                m_core.ItemText(row, c, text);
                return text;
            }
        return std::string();
    };
    std::string symbol = cell("SymbolID");
    if (!fallback)
        return symbol;
    symbol = std::string(platform::TrimBlanksRight(symbol));
    return symbol.empty() ? std::string(platform::TrimBlanksRight(cell("Symbol"))) : symbol;
}

int GridView::FirstSelectedRow() const {
    return m_list->GetNextSelectedItem(-1);
}

// Symbols come in row order and each only once; rows without one are passed over. Selected rows
// holding A, B, A give A, B.
std::vector<std::string> GridView::SelectedSymbols() const {
    std::vector<std::string> symbols;
    for (int row = m_list->GetNextSelectedItem(-1); row >= 0;
         row = m_list->GetNextSelectedItem(row)) {
        std::string s = SymbolOfRow(row);
        if (!s.empty() && std::find(symbols.begin(), symbols.end(), s) == symbols.end())
            symbols.push_back(std::move(s));
    }
    return symbols;
}

// The rows and the open query both belong to the old filter, so both go before the query is opened
// again with the new one.
void GridView::SetFilter(const std::string& filter) {
    m_core.Definition().filter = filter;
    m_list->DeleteAllItems();
    m_core.Close();
    Requery();
    MarkModified();
}

void GridView::FitFrameToColumns() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (frame == nullptr || parentWidget() != frame)
        return;
    int columns = 0;
    // Each column counts one pixel more than its width. Columns of 80 and 100 give 182; with a
    // border of 10 and the 2 spare pixels the outer window becomes 194 wide. The height is kept.
    for (int c = 0; c < m_list->GetColumnCount(); ++c)
        columns += m_list->GetColumnWidth(c) + 1;
    QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
    const int border = outer->width() - width();
    outer->resize(columns + border + 2, outer->height());
}

// Builds the view again from the definition it already holds. The fit comes last because
// PlaceFrame sets the stored rectangle and would undo it, and because it sums the widths of the
// columns just built. Setting m_initialised keeps a later show event from running the first load
// over the result.
void GridView::ReattachView() {
    m_core.Close();
    m_list->DeleteAllItems();
    BuildColumns();
    m_look.ApplyFont();
    PlaceFrame();
    ApplyCaption();
    m_initialised = true;
    Requery();
    FitFrameToColumns();
}

// The old selection is cleared first, so at most one row ends up selected. A record out of range,
// such as -1, therefore just clears the selection.
void GridView::SelectRecord(int record) {
    for (int row = m_list->GetNextSelectedItem(-1); row >= 0;
         row = m_list->GetNextSelectedItem(row))
        m_list->SetItemState(row, 0, platform::gui::LVIS_SELECTED);
    if (record < 0 || record >= m_list->GetItemCount())
        return;
    m_list->SetItemState(record, platform::gui::LVIS_SELECTED | platform::gui::LVIS_FOCUSED,
                         platform::gui::LVIS_SELECTED | platform::gui::LVIS_FOCUSED);
    m_list->EnsureVisible(record);
}

void GridView::MoveSelection(int direction) {
    const int selected = m_list->GetNextSelectedItem(-1);
    // Moves only when exactly one row is selected: the second search looks for another one after
    // it. Going up from row 0 clears the selection, while going down from the last row changes
    // nothing.
    if (selected < 0 || m_list->GetNextSelectedItem(selected) >= 0)
        return;
    if (direction < 0)
        SelectRecord(selected > 0 ? selected - 1 : -1);
    else if (selected + 1 < m_list->GetItemCount())
        SelectRecord(selected + 1);
}

void GridView::SerializeDefinition(platform::Archive& ar) {
    // In place, not as a copied file image: a workspace embeds the record among others.
    if (ar.IsStoring()) {
        // The stored rectangle is the fallback: it is written again when the view has no frame or
        // the frame's normal position is not valid.
        FrameRect rect = m_core.Definition().frame;
        if (platform::gui::MDIChildWnd* frame = ParentFrame()) {
            const QRect r = frame->GetWindowPlacement().normalPosition;
            if (r.isValid())
                rect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        }
        // The list's looks as they are now, and each column's width.
        TListVisuals looks;
        m_list->GetVisuals(looks);
        ListStateRecord& state = m_core.Definition().listState;
        state.ownColours = looks.ownColors;
        state.background = looks.background;
        state.background2 = looks.background2;
        state.textColour = looks.text;
        state.horizontalLines = looks.horizontalLines;
        state.gridColour = looks.grid;
        state.verticalLines = looks.verticalLines;
        // A column's m_id is its index in the list; columns whose id has no place there keep the
        // width they had.
        for (auto& column : m_core.Definition().columns)
            if (column->m_id >= 0 && column->m_id < m_list->GetColumnCount()) {
                const int width = m_list->GetColumnWidth(column->m_id);
                if (width > 0) // a column hidden past the frozen ones keeps its width
                    column->m_width = width;
            }
        // Must come before the save, since it puts the overrides into the definition that is about
        // to be written. The extra part follows the core's record, the order in which
        // LoadDefinition reads them back.
        m_theme.ExportOverrides();
        m_core.Save(ar, rect);
        SerializeExtra(ar);
        return;
    }
    if (ar.AtEnd())
        return; // no definition: the view stays as it is
    std::string error;
    // This method has no result to return, so a failed load leaves it as an exception carrying the
    // loader's text.
    if (!LoadDefinition(ar, &error))
        throw platform::ArchiveError(error);
    // Before the first show nothing more is done: InitialUpdate will set the caption and the frame
    // and open the query.
    if (m_initialised)
        AfterDefinitionChanged();
}

void GridView::AfterDefinitionChanged() {
    // A view a workspace brings back is titled by its caption too.
    if (m_core.Definition().loadedFromFile)
        ApplyCaption();
    PlaceFrame();
    if (!m_core.Definition().table.empty())
        OpenQuery();
}

// False means that the bytes were empty or could not be read. Only the second case is reported to
// the user.
bool GridView::OnFileReceived(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    std::string error;
    if (!LoadDefinition(bytes, &error)) {
        Report(error);
        return false;
    }
    // The received definition counts as the first one, so a later show event does not load the
    // document's over it.
    m_initialised = true;
    AfterDefinitionChanged();
    // Widen the frame to the columns.
    if (platform::gui::MDIChildWnd* frame = ParentFrame(); frame && parentWidget() == frame) {
        int columns = 0;
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            columns += m_list->GetColumnWidth(c);
        QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
        const int border = outer->width() - width();
        // Room is added for the vertical bar when it is visible. Columns of 80 and 100, a border
        // of 10, a bar of 10 and the 2 spare pixels give an outer width of 202.
        const int bar =
            m_list->verticalScrollBar()->isVisible() ? m_list->verticalScrollBar()->width() : 0;
        outer->resize(columns + border + bar + 2, outer->height());
    }
    return true;
}

// Takes over definition, columns and theme, but opens no query; that is left to the caller.
void GridView::CopyDefinition(const GridView& source) {
    m_core.CopyDefinition(source.Core(), m_language);
    m_list->DeleteAllItems();
    BuildColumns();
    // The source's own and its frame's theme overrides come along (saving leaves them as
    // they are).
    auto& from = const_cast<GridView&>(source);
    // ExchangeOverrides is not const because it works in both directions; with 1 it writes the
    // theme's overrides out into the list given. The lists are cleared first, so that nothing
    // copied with the definition stays beside the fresh ones. ImportOverrides then brings them
    // into this view's themes.
    ViewDefinition& def = m_core.Definition();
    def.themeOverrides.clear();
    def.title.frameOverrides.clear();
    from.ExchangeOverrides(def.themeOverrides, 1);
    if (XThemeBase* frame = from.GetParentTheme())
        frame->ExchangeOverrides(def.title.frameOverrides, 1);
    m_theme.ImportOverrides();
}

// The actions see each message first, and an answer from them ends it there. What no branch below
// takes goes on to the base class.
platform::gui::LRESULT GridView::WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                            platform::gui::LPARAM lParam) {
    if (auto answer = m_actions.OnMessage(msg, wParam, lParam))
        return *answer;
    if (msg == res::WmLanguageChanged) {
        SetLanguage(wParam == 1 ? platform::Language::Arabic : platform::Language::English);
        CaptionFollowsLanguage();
        return 0;
    }
    if (msg == res::WmThemeRelayout) {
        // The font comes first because the theme's row height is the font's plus an extra.
        m_look.ApplyFont();
        m_theme.Apply();
        m_list->viewport()->update();
        update();
        return 1;
    }
    // Only a zero wParam means that the editor has let the view go; other values fall through to
    // the base class.
    if (msg == res::WmOpenThemeEditor && wParam == 0) {
        m_theme.EditorReleased();
        return 0;
    }
    if (msg == WmFileReceived) {
        TakeDownload(static_cast<long>(lParam));
        return 0;
    }
    if (msg == res::WmSetVisualAttribute)
        return m_look.SetVisualAttribute(wParam, lParam);
    if (msg == res::WmListVisuals)
        return m_look.AnswerListVisuals(wParam);
    if (msg == res::MsgColumnVisuals && wParam == 0) {
        // The column tool window asks for its column in the drag buffer.
        const auto* def = reinterpret_cast<const ColumnDef*>(lParam);
        // The pointer is only compared with the view's own columns, not followed, so one that is
        // no longer among them copies nothing.
        for (const auto& column : m_core.Definition().columns)
            if (column.get() == def)
                m_visuals.CopyColumnToDragBuffer(column->m_id);
        return 1;
    }
    if (msg == res::WmColumnDefEdited) {
        // An in-process message: lParam is the text it carries.
        const ColumnEdit edit = DecodeColumnEdit(wParam);
        // The string stays the sender's and is read during this call, so the message has to be
        // sent and not posted.
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        ColumnDef* def = FindColumnDef(m_core.Definition().columns, edit.column);
        if (def == nullptr || text == nullptr || edit.part > 2)
            return 0;
        // Part 0 is the format, 1 the header text and 2 the field. A new header or field changes
        // what the list and the query are built from, so those two rebuild the columns and mark
        // the document here.
        if (edit.part == 0) {
            m_look.SetColumnFormat(edit.column, *text);
        } else if (edit.part == 1) {
            def->SetHeaderText(*text);
            RebuildAndRequery();
            MarkModified();
        } else {
            def->m_field = *text;
            RebuildAndRequery();
            MarkModified();
        }
        return 0;
    }
    return View::WindowProc(msg, wParam, lParam);
}

// A second way in for the same message as in WindowProc; both end in TakeDownload, which finds the
// file by its request id.
void GridView::Downloads::OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) {
    if (msg == WmFileReceived)
        view.TakeDownload(static_cast<long>(lParam));
}

void GridView::TakeDownload(long requestId) {
    // The download is looked up by its id; an unknown id, or a request of another kind, is
    // refused.
    Sink* sink = FindSink(requestId);
    auto* file = dynamic_cast<FileImg*>(sink);
    // A download that is not complete is left alone, with its sink, for a later message.
    if (file == nullptr || !file->IsComplete())
        return;
    // The bytes are taken out before the sink is deleted, and the sink is gone before the
    // definition is loaded, so loading works only on the local copy.
    const std::vector<unsigned char> bytes = file->TakeBuffer();
    delete sink;
    OnFileReceived(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Opens the query and, when the view has a link, sends all its rows there again. OpenQuery alone
// does not touch the link.
void GridView::Requery() {
    OpenQuery();
    if (m_core.Link() != nullptr)
        m_core.ExportAllToLink();
}

void GridView::OnColumnAction(int column, int action) {
    // Set before the switch because the sorts work on the current column. An action outside 3 to 6
    // does nothing more than move it.
    m_currentColumn = column;
    switch (action) {
    case 3:
        m_sorting.SortCurrentColumn(SortWay::Ascending);
        break;
    case 4:
        m_sorting.SortCurrentColumn(SortWay::Descending);
        break;
    case 5:
        m_sorting.SortWithinCurrentColumn(false);
        break;
    case 6:
        m_sorting.SortWithinCurrentColumn(true);
        break;
    default:
        break;
    }
}

// More than a test: a hit makes the column current and toggles its sort. False means that the
// point is on no column header and nothing was changed.
bool GridView::HeaderHitTest(const QPoint& screen) {
    const int column = m_sorting.HeaderColumnAt(screen);
    if (column < 0)
        return false;
    m_currentColumn = column;
    m_sorting.SortCurrentColumn(SortWay::Toggle);
    return true;
}

void GridView::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    // A right click on a header sorts by that column; elsewhere it opens the menu. Accepting the
    // event first keeps it from going on to the parent widget.
    if (!HeaderHitTest(e->globalPos()))
        m_menus.OnContextMenu(e->globalPos(), e->modifiers());
}

ColumnDef* GridView::CurrentDef() const {
    return m_currentColumn < 0 ? nullptr
                               : FindColumnDef(m_core.Definition().columns, m_currentColumn);
}

void GridView::ColumnChanged(bool refill) {
    if (refill)
        ReadWindow(); // the column's texts again, in its new format
    m_list->viewport()->update();
    MarkModified();
}

// The columns must stand before the query fills them. A definition without a table has nothing to
// ask, but a link's header is rewritten all the same, since it follows the columns.
void GridView::RebuildAndRequery() {
    BuildColumns();
    if (!m_core.Definition().table.empty())
        Requery();
    if (GridLink* link = m_core.Link())
        link->RewriteHeader();
}

bool GridView::InsertColumns(const std::string& answer) {
    ViewDefinition& def = m_core.Definition();
    // Refused without a current column, in views with serial or price columns, and where one
    // record spans several rows of the list.
    if (m_currentColumn < 0 || (def.viewFlags & (kViewSerialColumn | kViewPriceColumn)) != 0 ||
        m_list->RowsPerRecord() > 1)
        return false;
    InsertSources sources;
    const std::string table = def.table;
    sources.field = [table](const std::string& field, FieldInfo& info) {
        const kelmora::WRset* set = kelmora::WRset::GetEntity(table);
        // The name is put in upper case for the lookup. Column type 1 becomes a number and the
        // rest text, each with size 30; an unknown table or field gives false.
        const kelmora::ColDef* col =
            set != nullptr ? set->GetColumnDef(platform::AsciiUpper(field)) : nullptr;
        if (col == nullptr)
            return false;
        info.type = col->type == 1 ? ColumnDef::Double : ColumnDef::Text;
        info.size = 30;
        return true;
    };
    // Shared, because the lookup below is kept in a std::function, which must be copyable, and
    // each copy has to see the same library. If the file cannot be resolved the library stays
    // empty and each lookup gives null.
    auto library = std::make_shared<ColumnLibrary>();
    if (const auto file = platform::PathMap::Resolve(kColumnLibraryFile))
        LoadColumnLibraryOrTell(*file, *library);
    sources.library = [library, table](const std::string& field,
                                       int id) -> std::unique_ptr<ColumnDef> {
        auto it = library->find(ColumnLibraryKey(table, field));
        if (it == library->end())
            return nullptr;
        // The entry stays in the library; its looks are copied into a new column that carries the
        // id asked for.
        const ColumnDef& e = *it->second;
        auto made = std::make_unique<ColumnDef>(id, e.m_label, field);
        made->m_width = e.m_width;
        made->m_backColor = e.m_backColor;
        made->m_textColor = e.m_textColor;
        made->m_type = e.m_type;
        made->m_format = e.m_format;
        made->m_alignment = e.m_alignment;
        made->m_tick = e.m_tick;
        return made;
    };
    sources.defaultColour = [](int which) { return ListDefaultColor(which == 1 ? 1u : 0u); };
    // The qualification is needed: the member of the same name hides the free function. An empty
    // result means that no column was added, so nothing is rebuilt.
    if (olbem::InsertColumns(def.columns, m_currentColumn, answer, sources, m_language).empty())
        return false;
    // The list's record keeps its own column count, which has to follow the definition after each
    // insertion or deletion.
    def.listState.columns = static_cast<int>(def.columns.size());
    RebuildAndRequery();
    // Closing must ask, as after every other column command.
    MarkModified();
    return true;
}

bool GridView::DeleteCurrentColumn() {
    ViewDefinition& def = m_core.Definition();
    // The flags are tested first, so in a view with serial or price columns DeleteColumn is not
    // called at all.
    if ((def.viewFlags & (kViewSerialColumn | kViewPriceColumn)) != 0 ||
        !DeleteColumn(def.columns, m_currentColumn))
        return false;
    def.listState.columns = static_cast<int>(def.columns.size());
    RebuildAndRequery();
    MarkModified();
    return true;
}

int GridView::FindText(bool next, int column, const std::string& text, int mode) {
    // After a hit on row 7 the next search starts at row 8; a fresh one starts at 0. The search
    // does not wrap: with no match it returns -1 and leaves the current row and the selection as
    // they were.
    const int start = next && m_currentRow >= 0 ? m_currentRow + 1 : 0;
    std::string cell;
    for (int row = start; row < m_core.RecordCount(); ++row) {
        // The query's text: the list holds placeholders for rows never in sight.
        m_core.ItemText(row, column, cell);
        if (FindMatches(cell, text, mode)) {
            m_currentRow = row;
            m_list->SelectOnly(row);
            m_list->EnsureVisible(row);
            return row;
        }
    }
    return -1;
}

int GridView::IsFixed() const {
    // The masked bits themselves are returned, so callers test for non-zero and not for 1.
    return m_core.Definition().viewFlags & kViewFixed;
}

int GridView::MarkColumnSubmenu(platform::gui::Menu& submenu, int column) {
    using namespace platform::gui;
    int flags = 0;
    const int kind = GetColumnKind(m_core.Definition().columns, column, flags);
    // The tick item is action 15 of the column's renumbered items.
    int tick = -1;
    for (int pos = 0; pos < submenu.GetMenuItemCount() && tick < 0; ++pos) {
        const int id = submenu.GetMenuItemID(pos);
        // Ids run in blocks of 16 per column, offset by 5: id 20 gives 15 & 15 = 15, and id 36
        // gives 31 & 15 = 15. Both are tick items. The test for a positive id passes over entries
        // that have none.
        if (id > 0 && ((id - 5) & 15) == 15)
            tick = pos;
    }
    if (tick < 0)
        return 0;
    submenu.CheckMenuItem(static_cast<std::uint32_t>(tick),
                          MF_BYPOSITION | ((flags & 1) ? MF_CHECKED : 0));
    // The submenus are found by place, not by id: alignment two above the tick item, type one
    // above it. Inside them the alignment and the kind serve directly as positions.
    if (Menu* align = tick >= 2 ? submenu.GetSubMenu(tick - 2) : nullptr)
        align->CheckMenuItem(
            static_cast<std::uint32_t>(GetColumnAlignment(m_core.Definition().columns, column)),
            MF_BYPOSITION | MF_CHECKED);
    if (Menu* type = tick >= 1 ? submenu.GetSubMenu(tick - 1) : nullptr)
        type->CheckMenuItem(static_cast<std::uint32_t>(kind), MF_BYPOSITION | MF_CHECKED);
    return 1;
}

int GridView::ColumnAt(const QPoint& viewPoint) const {
    // The hit test works in the list's viewport coordinates, so the point is converted first. A
    // point over no row gives -1, even below a column.
    const QPoint p = m_list->viewport()->mapFrom(this, viewPoint);
    const platform::gui::ListCtrl::HitInfo hit = m_list->SubItemHitTest(p);
    return hit.item >= 0 ? hit.subItem : -1;
}

void GridView::RowCountChanged() {
    m_alarm.SetSounding(true);
}

void GridView::SetLanguage(platform::Language language) {
    const platform::Language was = m_language;
    m_language = language;
    const auto direction = platform::IsArabic(m_language) ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    m_list->setLayoutDirection(direction);
    // The direction is set on each call, but the columns are rebuilt only for a real change and
    // when there are any. The fields are swapped first because BuildColumns reads them, and the
    // query is opened again only if it was open.
    if (was != m_language && m_list->GetColumnCount() > 0) {
        ViewDefinition& def = m_core.Definition();
        SwapLanguageFields(def.columns, m_language, def.table);
        BuildColumns();
        if (m_core.IsOpen())
            OpenQuery();
        if (GridLink* link = m_core.Link())
            link->RewriteHeader();
    }
}

void GridView::ApplyDefinition() {
    m_list->DeleteAllItems();
    BuildColumns();
    m_look.ApplyFont();
}

bool GridView::LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    platform::Archive ar(bytes);
    return LoadDefinition(ar, error);
}

// Reads in the order SerializeDefinition writes: the core's record, then the extra part, whose
// exception becomes the error text. The columns, font and overrides are then taken from the new
// definition. No query is opened; callers do that once the frame is placed.
bool GridView::LoadDefinition(platform::Archive& ar, std::string* error) {
    if (!m_core.Load(ar, m_language, error))
        return false;
    try {
        SerializeExtra(ar);
    } catch (const platform::ArchiveError& e) {
        if (error != nullptr)
            *error = e.what();
        return false;
    }
    m_alarm.Reload();
    BuildColumns();
    m_look.ApplyFont();
    m_theme.ImportOverrides();
    return true;
}

void GridView::BuildColumns() {
    m_fields.clear();
    m_frozen.Reset();
    // The list cannot drop columns: a new set of columns gets a new list, which keeps the
    // old one's looks.
    const bool replacing = m_list->GetColumnCount() > 0;
    TListVisuals looks;
    // Taken before the old list is let go, so that changes made since the definition was loaded
    // survive the new one.
    if (replacing)
        m_list->GetVisuals(looks);
    if (replacing) {
        TList* old = m_list;
        // The old list must stop asking this view at once, but it is deleted only from the event
        // loop: the call may have come through one of its own events, which still has to return
        // through it.
        old->SetView(nullptr);
        old->hide();
        old->deleteLater();
        // Made apart and then placed, so that its header hears the direction change.
        m_list = new TList;
        m_list->setLayoutDirection(layoutDirection());
        m_list->setParent(this);
        m_list->SetView(this);
        // The theme watches the list it was last given, so each new one has to be handed over.
        m_theme.AdoptList();
        m_list->setGeometry(ClientRect());
        m_list->show();
    }
    m_list->DeleteAllItems();
    if (replacing) {
        m_list->SetVisuals(looks);
    } else {
        const ListStateRecord& state = m_core.Definition().listState;
        // The list's present looks are read first, so that whatever the stored record does not
        // carry keeps its value.
        m_list->GetVisuals(looks);
        looks.ownColors = state.ownColours;
        looks.background = state.background;
        looks.background2 = state.background2;
        looks.text = state.textColour;
        looks.horizontalLines = state.horizontalLines;
        looks.grid = state.gridColour;
        looks.verticalLines = state.verticalLines;
        m_list->SetVisuals(looks);
    }
    int index = 0;
    // m_fields and the list grow together, so one index serves both; GetColumnField depends on
    // this. A width of 0 or less becomes 80.
    for (const GridColumnHead& head : m_core.Columns(m_language)) {
        m_fields.push_back(head.field);
        m_list->InsertColumn(index, {head.label, head.width > 0 ? head.width : kDefaultColumnWidth,
                                     CellDrawFormat(m_core.Paint(0, index).align)});
        ++index;
    }
}

bool GridView::OpenQuery() {
    // Both waiting timers stop first, so an open that succeeds ends the polling and one that fails
    // starts just the timer it needs.
    KillTimer(kRequeryTimer);
    KillTimer(kSymbolListTimer);
    KillTimer(GridViewCore::HighlightTimerId());
    m_highlights = false;
    m_list->DeleteAllItems();
    const int first = m_list->GetTopIndex();
    // One row more than a full page, for the row partly in sight at the bottom: a page of 20 asks
    // for 21, and a page of 0 still asks for 1.
    const int count = std::max(1, m_list->GetCountPerPage() + 1);
    switch (m_core.Open(first, count)) {
    case GridViewCore::Opened:
        m_openRetry.Succeeded();
        break;
    case GridViewCore::Threw:
        // The first three throws in a row each wait 500 ms. The fourth sets the count back to 0
        // and goes over to the 2000 ms timer.
        if (m_openRetry.Failed() == OpenRetry::RetryAfter500ms)
            SetTimer(kOpenRetryTimer, kOpenRetryPeriodMs);
        else
            SetTimer(kRequeryTimer, kRequeryPeriodMs);
        return false;
    case GridViewCore::WaitForLists:
        SetTimer(kSymbolListTimer, kSymbolListPeriodMs);
        return false;
    case GridViewCore::Failed:
        SetTimer(kRequeryTimer, kRequeryPeriodMs);
        return false;
    // No timer is set here, so the query stays closed until something else calls OpenQuery.
    case GridViewCore::Refused:
        return false;
    }
    // The fade timer starts with the first mark (see SetCellText) and stops with the last:
    // a quiet market does not wake the view every second.
    m_highlights = m_core.WantsHighlightTimer();
    m_list->viewport()->update();
    return true;
}

void GridView::OnTimer(std::uint32_t id) {
    switch (id) {
    case kRequeryTimer:
    case kSymbolListTimer:
        // Not killed here, as OpenQuery stops both timers itself and sets one again if it is still
        // needed.
        OpenQuery();
        break;
    case kOpenRetryTimer:
    case kRequeryOnceTimer:
        // These two fire once. The kill must come before the open, which may set the retry timer
        // again; the other way round would cancel that new wait.
        KillTimer(id);
        OpenQuery();
        break;
    case kCloseFrameTimer:
        KillTimer(id);
        // Posted, so the frame closes only after this timer call has returned to the view.
        if (platform::gui::MDIChildWnd* frame = ParentFrame())
            frame->PostMessage(platform::gui::WM_CLOSE, 0, 0);
        break;
    default:
        if (m_alarm.OnTimer(id))
            break;
        if (id == static_cast<std::uint32_t>(GridViewCore::HighlightTimerId())) {
            m_core.TickHighlights();
            // With the last mark faded the timer stops; SetCellText starts it again when a new
            // mark comes.
            if (!m_core.HasMarks())
                KillTimer(id);
        } else
            View::OnTimer(id);
    }
}

void GridView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    m_list->setGeometry(ClientRect());
    // A taller list shows rows that the core's window may not hold yet.
    ReadWindow();
}

void GridView::ReadWindow() {
    if (!m_core.IsOpen())
        return;
    m_core.ReloadWindow(m_list->GetTopIndex(), std::max(1, m_list->GetCountPerPage() + 1));
    m_list->viewport()->update();
}

// Column 0 stands for the whole row: if its text is in the buffer, the row counts as loaded.
// Otherwise the window is read from the top visible row, not from the one asked for, so this
// serves rows in sight. 0 means that the query is closed or the row is out of range.
int GridView::EnsureRowLoaded(int row) {
    std::string text;
    if (!m_core.IsOpen() || row < 0 || row >= m_list->GetItemCount())
        return 0;
    if (m_core.CellText(row, 0, text))
        return 1;
    // Scrolled out of the buffer's window: read the rows now in sight.
    ReadWindow();
    return 1;
}

int GridView::GetDisplayText(int row, int column, std::string& out) {
    return m_core.CellText(row, column, out) ? 1 : 0;
}

std::string GridView::GetColumnField(int column) const {
    return column >= 0 && column < static_cast<int>(m_fields.size())
               ? m_fields[static_cast<std::size_t>(column)]
               : std::string();
}

void GridView::SetCellText(int row, int column, const std::string& text) {
    m_list->SetCellText(row, column, text);
    // Every mark comes with the write of its cell.
    const auto timer = static_cast<std::uint32_t>(GridViewCore::HighlightTimerId());
    // HasTimer keeps a stream of marked cells from setting the timer again on each write.
    // m_highlights is false until OpenQuery has succeeded, so cells written during the opening do
    // not start it.
    if (m_highlights && !HasTimer(timer) && m_core.HasMarks())
        SetSecondsTimer(timer, kHighlightPeriodMs);
}

void GridView::InsertRow(int row, const std::string& firstText) {
    m_list->InsertItemWrapped(row, 0, firstText);
}

void GridView::AppendRow() {
    m_list->InsertItem(m_list->GetItemCount(), "?");
}

void GridView::AppendRows(int count) {
    // Rows without texts of their own: every cell is drawn from the Display buffer.
    if (m_list->RowsPerRecord() > 1) {
        while (count-- > 0)
            AppendRow();
        return;
    }
    m_list->SetItemCount(m_list->GetItemCount() + count);
}

void GridView::DeleteRow(int row) {
    m_list->DeleteItem(row);
}

int GridView::RowCount() const {
    return m_list->GetRowCount();
}

void GridView::RedrawRows(int first, int count) {
    // A row is one item, or a group of items in a wrapped list.
    for (int row = first; row < first + count; ++row) {
        // If row 2 maps to item 6 and row 3 to item 9, items 6, 7 and 8 are redrawn. Where the
        // next row maps no higher, the maximum still leaves the row's first item to redraw.
        const int item = m_list->MapCell(row, 0).first;
        const int next = m_list->MapCell(row + 1, 0).first;
        for (int i = item; i < std::max(item + 1, next); ++i)
            m_list->InvalidateItem(i);
    }
}

void GridView::RedrawAll() {
    m_list->viewport()->update();
}

void GridView::PostRefresh() {
    // Requests made before the event loop runs merge into one refresh.
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so a request made during it queues another one and is
            // not lost. As the view is the call's context object, Qt drops the queued call if the
            // view is destroyed first.
            m_refreshPosted = false;
            m_core.RefreshRows();
        },
        Qt::QueuedConnection);
}

} // namespace olbem
