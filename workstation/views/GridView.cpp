#include "workstation/views/GridView.h"

#include <span>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QIcon>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPixmap>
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
#include "workstation/views/GridSheetDialog.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ViewPrinting.h"

namespace olbem {

namespace {
constexpr int kHighlightPeriodMs = 1000;
constexpr int kDefaultColumnWidth = 80;
constexpr int kAlarmFirstMs = 1000;
constexpr int kAlarmIconPeriodMs = 200;
constexpr int kToneHertz = 400, kToneMs = 300;
// Told to every view after a language switch; wParam 1 Arabic.
constexpr std::uint32_t kLanguageChanged = 4062;

AlarmPlayer*& ThePlayer() {
    static AlarmPlayer* player = nullptr;
    return player;
}

std::function<void(const std::string&)>& TheReporter() {
    static auto* reporter = new std::function<void(const std::string&)>;
    return *reporter;
}

GridView::ToolWindowRelay& TheRelay() {
    static auto* relay = new GridView::ToolWindowRelay;
    return *relay;
}

// Colours and orders dragged from the tool windows, onto a column of this view.
class VisualsDropTarget : public platform::gui::DropTarget {
public:
    explicit VisualsDropTarget(GridView& view) : m_view(view) {}
    int OnDragOver(platform::gui::Window*, const platform::gui::DataObject& data,
                   std::uint32_t keys, QPoint point) override {
        if (const int own = m_view.ObjectDragOver(data, point, keys); own >= 0)
            return own;
        const bool colour = data.IsDataAvailable(Format(kKovColor));
        if (!colour && !data.IsDataAvailable(Format(kKovOrder)))
            return m_view.SymbolDragOver(data);
        if (m_view.RefusesDrops())
            return platform::gui::DROPEFFECT_NONE;
        if (colour)
            return m_view.ColourDragEffect(point);
        return m_view.ColumnAt(point) >= 0 ? platform::gui::DROPEFFECT_COPY
                                           : platform::gui::DROPEFFECT_NONE;
    }
    bool OnDrop(platform::gui::Window*, const platform::gui::DataObject& data, int,
                QPoint point) override {
        bool taken = false;
        const bool done = m_view.ObjectDrop(data, point, DropKeyState(), taken);
        if (taken)
            return done;
        if (!data.IsDataAvailable(Format(kKovColor)) && !data.IsDataAvailable(Format(kKovOrder)))
            return m_view.DropSymbols(data, DropKeyState());
        if (m_view.RefusesDrops())
            return false;
        if (auto bytes = data.GetData(Format(kKovOrder)))
            return m_view.DropVisuals(kKovOrder, *bytes, point);
        if (auto bytes = data.GetData(Format(kKovColor)))
            return m_view.DropColour(*bytes, point, DropKeyState());
        return false;
    }

private:
    static std::uint32_t Format(const char* name) {
        return platform::gui::RegisterClipboardFormat(name);
    }
    GridView& m_view;
};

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

std::uint32_t DrawFormat(int align) {
    using namespace platform::gui;
    const std::uint32_t base = DT_SINGLELINE | DT_VCENTER;
    return base | (align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT);
}
} // namespace

GridView::GridView(QWidget* parent)
    : View(parent), XThemeBase(this, kThemeCategory), m_list(new TList(this)), m_core(*this) {
    m_list->SetView(this);
    AdoptList();
    AddCommand(kCmdTheme, [this] { OpenThemeEditor(); });
    AddActionCommands();
    AddListCommands(); // views opened from this one
    AddCommand(kCmdToggleAlarm, [this] { ToggleAlarm(); });
    AddCommand(kCmdResetAlarm, [this] { SetAlarmSounding(false); });
    AddCommand(kCmdSortAscending, [this] { SortCurrentColumn(SortWay::Ascending); });
    AddCommand(kCmdSortDescending, [this] { SortCurrentColumn(SortWay::Descending); });
    AddCommand(kCmdSortWithinAscending, [this] { SortWithinCurrentColumn(false); });
    AddCommand(kCmdSortWithinDescending, [this] { SortWithinCurrentColumn(true); });
    AddCommand(kCmdFreeze, [this] { Freeze(); });
    auto visuals = [this](auto change) {
        TListVisuals v;
        m_list->GetVisuals(v);
        change(v);
        m_list->SetVisuals(v);
        m_list->viewport()->update();
        MarkModified();
    };
    AddCommand(kCmdMono,
               [visuals] { visuals([](TListVisuals& v) { v.ownColors = !v.ownColors; }); });
    AddCommand(kCmdShowLines, [visuals] {
        visuals([](TListVisuals& v) { v.horizontalLines = !v.horizontalLines; });
    });
    AddCommand(kCmdShowVertical,
               [visuals] { visuals([](TListVisuals& v) { v.verticalLines = !v.verticalLines; }); });
    AddCommand(kCmdCopyListVisuals, [this] { m_list->CopyVisualsToGlobal(); });
    AddCommand(kCmdPasteListVisuals, [this] {
        m_list->PasteVisuals();
        MarkModified();
    });
    AddCommand(kCmdColumnVisuals, [this] { ShowColumnVisuals(m_currentColumn); });
    AddCommand(kCmdListVisuals, [this] { ShowListVisuals(); });
    AddCommand(kCmdFontBigger, [this] { StepFontSize(1); });
    AddCommand(kCmdFontSmaller, [this] { StepFontSize(-1); });
    AddCommand(kCmdFixed, [this] {
        ApplyFixedFrame(!IsFixed());
        m_core.Definition().viewFlags ^= kViewFixed;
        if (m_core.Definition().pinned != 0)
            PlaceWallpaperFrame();
        MarkModified();
    });
    AddUpdate(kCmdCondition, [this](platform::gui::CmdUI& ui) {
        const ViewDefinition& def = m_core.Definition();
        // A view whose query is not open has no connection to build a condition on.
        ui.Enable((def.viewFlags & kViewPriceColumn) == 0 &&
                  !platform::EqualsAsciiNoCase(def.table, "Orders") && m_core.IsOpen());
    });
    AddUpdate(kCmdFixed, [this](platform::gui::CmdUI& ui) { ui.SetCheck(IsFixed()); });
    const std::pair<std::uint32_t, int> aligns[] = {{kCmdAlignDefault, 0},
                                                    {kCmdAlignLeft, 1},
                                                    {kCmdAlignCenter, 2},
                                                    {kCmdAlignRight, 3},
                                                    {kMenuAlignDefault, 0}};
    for (auto [id, align] : aligns)
        AddCommand(id, [this, align = align] {
            if (ColumnDef* def = CurrentDef()) {
                def->m_alignment = align;
                ColumnChanged(false);
            }
        });
    const std::pair<std::uint32_t, int> types[] = {
        {kCmdTypeText, ColumnDef::Text},     {kCmdTypeLong, ColumnDef::Long},
        {kCmdTypeDouble, ColumnDef::Double}, {kCmdTypeDate, ColumnDef::Date},
        {kMenuTypeLong, ColumnDef::Long},    {kMenuTypeDate, ColumnDef::Date}};
    for (auto [id, type] : types)
        AddCommand(id, [this, type = type] {
            if (ColumnDef* def = CurrentDef(); def && SetColumnType(*def, type))
                ColumnChanged(true);
        });
    AddCommand(kCmdTick, [this] {
        if (ColumnDef* def = CurrentDef()) {
            def->m_tick = def->m_tick ? 0 : 1;
            ColumnChanged(false);
        }
    });
    AddCommand(kCmdNoTranslate, [this] {
        if (ColumnDef* def = CurrentDef()) {
            def->m_noTranslate = def->m_noTranslate ? 0 : 1;
            MarkModified();
        }
    });
    AddCommand(kCmdUseMono, [this] {
        if (ColumnDef* def = CurrentDef()) {
            def->m_useMono = def->m_useMono ? 0 : 1;
            ColumnChanged(false);
        }
    });
    AddCommand(kCmdInsertColumn, [this] { InsertColumnCommand(); });
    AddCommand(kCmdHeaderDialog, [this] { EditHeader(); });
    AddCommand(kCmdFormatDialog, [this] { ChooseFormat(); });
    AddCommand(kCmdFind, [this] { ShowFind(); });
    AddCommand(kCmdPrintToFile, [this] { PrintToFileCommand(); });
    m_printing = std::make_unique<GridPrinting>(*this);
    AddCommand(kCmdAlarmSound, [this] { ChooseAlarmSound(); });
    AddCommand(kCmdDeleteColumn, [this] { DeleteCurrentColumn(); });
    AddCommand(kCmdCopyAttributes, [this] {
        if (ColumnDef* def = CurrentDef())
            CopyAttributes(*def, m_list->GetColumnWidth(m_currentColumn), AttributeClipboard());
    });
    const std::pair<std::uint32_t, PastePart> pastes[] = {{kCmdPasteAll, PastePart::All},
                                                          {kCmdPasteColors, PastePart::Colors},
                                                          {kCmdPasteForm, PastePart::Form},
                                                          {kCmdPasteWidth, PastePart::Width}};
    for (auto [id, part] : pastes)
        AddCommand(id, [this, part = part] {
            ColumnDef* def = CurrentDef();
            if (def == nullptr || !PasteAttributes(*def, AttributeClipboard(), part))
                return;
            if (part == PastePart::Width)
                m_list->SetColumnWidth(m_currentColumn, def->m_width);
            ColumnChanged(part == PastePart::All || part == PastePart::Form);
        });
    AddCommand(kCmdNoSort, [this] {
        m_core.SetOrderBy(std::string());
        Requery();
        MarkModified();
    });
    AddUpdate(kCmdToggleAlarm, [this](platform::gui::CmdUI& ui) {
        ui.SetCheck(m_core.Definition().alarmOn ? 1 : 0);
    });
}

GridView::~GridView() {
    // The list asks this view while it is torn down; it goes first.
    m_list->SetView(nullptr);
    if (m_themeEditorBound)
        if (GridActionServices* services = GetGridActionServices())
            services->BindThemeEditor(this, nullptr);
    UnlinkAll();
    m_core.Close();
    SetHistoryRequest(nullptr); // views opened from this one
}

void GridView::SetAlarmPlayer(AlarmPlayer* player) {
    ThePlayer() = player;
}

void GridView::SetToolWindowRelay(ToolWindowRelay relay) {
    TheRelay() = std::move(relay);
}

void GridView::SetErrorReporter(std::function<void(const std::string&)> reporter) {
    TheReporter() = std::move(reporter);
}

bool GridView::CheckDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    ViewDefinition read;
    return LoadViewFile(bytes, ViewFileContext{}, read, error) != 0;
}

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

void GridView::showEvent(QShowEvent* e) {
    View::showEvent(e);
    InitialUpdate();
}

void GridView::InitialUpdate() {
    if (m_initialised)
        return;
    m_initialised = true;
    m_dropTarget = std::make_unique<VisualsDropTarget>(*this);
    m_dropTarget->Register(this);
    std::vector<std::uint8_t> bytes;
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
    ImportThemeOverrides(); // the frame's part, now that there is a frame
    if (!m_core.Definition().table.empty())
        OpenQuery();
}

void GridView::PlaceFrame() {
    platform::gui::MDIChildWnd* frame = ParentFrame();
    // Only a view that is the frame's own, not a pane of a split window.
    if (frame == nullptr || parentWidget() != frame || !m_core.Definition().loadedFromFile)
        return;
    const FrameRect& r = m_core.Definition().frame;
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    platform::gui::WindowPlacement place = frame->GetWindowPlacement();
    place.showCmd = platform::gui::SW_SHOWNORMAL;
    place.normalPosition = QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    frame->SetWindowPlacement(place);
    if (IsFixed())
        ApplyFixedFrame(true);
}

void GridView::SerializeDefinition(platform::Archive& ar) {
    // In place, not as a copied file image: a workspace embeds the record among others.
    if (ar.IsStoring()) {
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
        for (auto& column : m_core.Definition().columns)
            if (column->m_id >= 0 && column->m_id < m_list->GetColumnCount()) {
                const int width = m_list->GetColumnWidth(column->m_id);
                if (width > 0) // a column hidden past the frozen ones keeps its width
                    column->m_width = width;
            }
        ExportThemeOverrides();
        m_core.Save(ar, rect);
        SerializeExtra(ar);
        return;
    }
    if (ar.AtEnd())
        return; // no definition: the view stays as it is
    std::string error;
    if (!LoadDefinition(ar, &error))
        throw platform::ArchiveError(error);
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

bool GridView::OnFileReceived(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty())
        return false;
    std::string error;
    if (!LoadDefinition(bytes, &error)) {
        Report(error);
        return false;
    }
    m_initialised = true;
    AfterDefinitionChanged();
    // Widen the frame to the columns.
    if (platform::gui::MDIChildWnd* frame = ParentFrame(); frame && parentWidget() == frame) {
        int columns = 0;
        for (int c = 0; c < m_list->GetColumnCount(); ++c)
            columns += m_list->GetColumnWidth(c);
        QWidget* outer = frame->SubWindow() ? static_cast<QWidget*>(frame->SubWindow()) : frame;
        const int border = outer->width() - width();
        const int bar =
            m_list->verticalScrollBar()->isVisible() ? m_list->verticalScrollBar()->width() : 0;
        outer->resize(columns + border + bar + 2, outer->height());
    }
    return true;
}

void GridView::CopyDefinition(const GridView& source) {
    m_core.CopyDefinition(source.Core(), m_language);
    m_list->DeleteAllItems();
    BuildColumns();
    // The source's own and its frame's theme overrides come along (saving leaves them as
    // they are).
    auto& from = const_cast<GridView&>(source);
    ViewDefinition& def = m_core.Definition();
    def.themeOverrides.clear();
    def.title.frameOverrides.clear();
    from.ExchangeOverrides(def.themeOverrides, 1);
    if (XThemeBase* frame = from.GetParentTheme())
        frame->ExchangeOverrides(def.title.frameOverrides, 1);
    ImportThemeOverrides();
}

platform::gui::LRESULT GridView::WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                            platform::gui::LPARAM lParam) {
    if (auto answer = ActionMessage(msg, wParam, lParam))
        return *answer;
    if (msg == kLanguageChanged) {
        SetLanguage(wParam == 1 ? 1 : 0);
        return 0;
    }
    if (msg == res::WmThemeRelayout) {
        ApplyFont();
        ApplyTheme();
        m_list->viewport()->update();
        update();
        return 1;
    }
    if (msg == res::WmOpenThemeEditor && wParam == 0) {
        m_themeEditorBound = false; // the editor let the view go
        return 0;
    }
    if (msg == WmFileReceived) {
        TakeDownload(static_cast<long>(lParam));
        return 0;
    }
    if (msg == kWmSetVisualAttribute)
        return SetVisualAttribute(wParam, lParam);
    if (msg == kWmListVisuals)
        return AnswerListVisuals(wParam);
    if (msg == kMsgColumnVisuals && wParam == 0) {
        // The column tool window asks for its column in the drag buffer.
        const auto* def = reinterpret_cast<const ColumnDef*>(lParam);
        for (const auto& column : m_core.Definition().columns)
            if (column.get() == def)
                CopyColumnToDragBuffer(column->m_id);
        return 1;
    }
    if (msg == kWmColumnDefEdited) {
        // An in-process message: lParam is the text it carries.
        const ColumnEdit edit = DecodeColumnEdit(wParam);
        const auto* text = reinterpret_cast<const std::string*>(lParam);
        ColumnDef* def = FindColumnDef(m_core.Definition().columns, edit.column);
        if (def == nullptr || text == nullptr || edit.part > 2)
            return 0;
        if (edit.part == 0) {
            SetColumnFormat(edit.column, *text);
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

void GridView::Downloads::OnMessage(std::uint32_t msg, std::uintptr_t, std::intptr_t lParam) {
    if (msg == WmFileReceived)
        view.TakeDownload(static_cast<long>(lParam));
}

void GridView::TakeDownload(long requestId) {
    // The download is looked up by its id; an unknown id, or a request of another kind, is
    // refused.
    Sink* sink = FindSink(requestId);
    auto* file = dynamic_cast<FileImg*>(sink);
    if (file == nullptr || !file->IsComplete())
        return;
    const std::vector<unsigned char> bytes = file->TakeBuffer();
    delete sink;
    OnFileReceived(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

void GridView::Requery() {
    OpenQuery();
    if (m_core.Link() != nullptr)
        m_core.ExportAllToLink();
}

void GridView::SortCurrentColumn(SortWay way) {
    const std::string field = GetColumnField(m_currentColumn);
    if (field.empty())
        return;
    m_core.SetOrderBy(SortedOrder(m_core.Definition().orderBy, field, "[]", way));
    Requery();
    MarkModified();
}

void GridView::SortWithinCurrentColumn(bool descending) {
    const std::string field = GetColumnField(m_currentColumn);
    if (field.empty())
        return;
    m_core.SetOrderBy(SortedWithin(m_core.Definition().orderBy, field, "[]", descending));
    Requery();
    MarkModified();
}

void GridView::OnColumnAction(int column, int action) {
    m_currentColumn = column;
    switch (action) {
    case 3:
        SortCurrentColumn(SortWay::Ascending);
        break;
    case 4:
        SortCurrentColumn(SortWay::Descending);
        break;
    case 5:
        SortWithinCurrentColumn(false);
        break;
    case 6:
        SortWithinCurrentColumn(true);
        break;
    default:
        break;
    }
}

bool GridView::HeaderHitTest(const QPoint& screen) {
    QWidget* strip = m_list->GetHeaderCtrl();
    if (strip == nullptr || !strip->isVisible())
        return false;
    const QPoint p = strip->mapFromGlobal(screen);
    if (!strip->rect().contains(p))
        return false;
    // Header items in display order; in a right-to-left list they run from the right.
    const int x = layoutDirection() == Qt::RightToLeft ? strip->width() - 1 - p.x() : p.x();
    int right = -m_list->horizontalScrollBar()->value();
    for (int column : m_list->GetColumnOrderArray()) {
        right += m_list->GetColumnWidth(column);
        if (right > x) {
            m_currentColumn = column;
            SortCurrentColumn(SortWay::Toggle);
            return true;
        }
    }
    return false;
}

void GridView::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    if (!HeaderHitTest(e->globalPos()))
        OnContextMenu(e->globalPos(), e->modifiers());
}

std::string GridView::DelimitedRows(const DelimitedOptions& options) const {
    std::vector<std::string> captions;
    for (const GridColumnHead& head : m_core.Columns(m_language))
        captions.push_back(head.label);
    return DelimitedText(
        captions, m_core.RecordCount(),
        [this](int row, std::vector<std::string>& texts) { m_core.RowTexts(row, texts); }, options);
}

bool GridView::PrintToFile(const std::string& path, DelimitedOptions options) {
    if (!m_core.IsOpen() || m_core.RecordCount() == 0)
        return false;
    options.header = platform::EqualsAsciiNoCase(m_core.Definition().table, "History");
    return WriteDelimitedFile(path, options);
}

bool GridView::WriteDelimitedFile(const std::string& path, const DelimitedOptions& options) {
    if (!m_core.IsOpen() || m_core.RecordCount() == 0)
        return false;
    const std::string text = DelimitedRows(options);
    const auto file = platform::PathMap::ResolveOrHost(path);
    return file && platform::ReplaceFile(
                       *file, std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

QFont GridView::PrintFont(int scale) const {
    QFont font = m_list->font();
    if (font.pixelSize() > 0)
        font.setPixelSize(font.pixelSize() * scale);
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

platform::gui::PrintJob GridView::MakePrintJob(int printerDpiX, int printableHeight,
                                               PrintLayout* layoutOut) {
    using namespace platform::gui;
    const int screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const int scale = std::max(1, printerDpiX / screenDpi);
    // The print font is measured on the printer; here at the screen's metrics times the scale,
    // which is how the printer's own metrics come out.
    const QFont font = PrintFont(scale);
    const QFontMetrics metrics(m_list->font());
    int tallest = metrics.height();
    for (int r = 0; r < m_list->GetItemCount(); ++r)
        for (int c = 0; c < m_core.ColumnCount(); ++c) {
            std::string text;
            m_core.ItemText(r, c, text);
            tallest =
                std::max(tallest, metrics.boundingRect(QString::fromStdString(text)).height());
        }
    tallest *= scale;
    std::vector<int> widths;
    const int perRow =
        std::max(1, m_list->ColumnsPerRow() > 0 ? m_list->ColumnsPerRow() : m_core.ColumnCount());
    const std::vector<int> order = m_list->GetColumnOrderArray();
    for (int s = 0; s < perRow && s < static_cast<int>(order.size()); ++s)
        widths.push_back(m_list->GetColumnWidth(order[static_cast<std::size_t>(s)]));
    const PrintLayout layout = LayOutPrint(printerDpiX, screenDpi, printableHeight, tallest, widths,
                                           perRow, m_list->RowsPerRecord(), m_list->GetRowCount());
    if (layoutOut != nullptr)
        *layoutOut = layout;

    PrintJob job;
    job.title = m_core.Definition().title.caption;
    job.pageCount = layout.pages;
    const int language = m_language;
    const QDateTime now = QDateTime::currentDateTime();
    job.paintPage = [this, layout, font, language, order, perRow, now](DC& dc, int page,
                                                                       const QRect& r) {
        const int h = layout.headerHeight;
        const QFont old = dc.SelectFont(font);
        dc.MoveTo(200, h + 200);
        dc.LineTo(r.width() - 200, h + 200);
        dc.MoveTo(200, r.height() - h - 200);
        dc.LineTo(r.width() - 200, r.height() - h - 200);
        const std::string caption = m_core.Definition().title.caption;
        const std::size_t bar = caption.find('|');
        const std::string title =
            bar == std::string::npos
                ? caption
                : (language == 1 ? caption.substr(bar + 1) : caption.substr(0, bar));
        if (!title.empty()) {
            QFont big = font;
            if (big.pixelSize() > 0)
                big.setPixelSize(big.pixelSize() * 3 / 2);
            else
                big.setPointSizeF(big.pointSizeF() * 1.5);
            dc.SelectFont(big);
            QRect t(0, 0, r.width(), h + 199);
            dc.DrawText(title, t, DT_CENTER | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
            dc.SelectFont(font);
        }
        QRect band(200, 0, r.width() - 400, h + 190);
        dc.DrawText(now.toString(" d MMMM yy").toStdString(), band,
                    DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        dc.DrawText(PageNumberText(page, layout.pages), band,
                    DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        QRect foot(200, r.height() - h - 190, r.width() - 400, h);
        dc.DrawText(now.toString(" HH:mm:ss").toStdString(), foot,
                    DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);

        const int left = (r.width() - layout.gridWidth) / 2;
        const int top = h + 300;
        const int cellHeight = layout.headerHeight - 10;
        dc.FillSolidRect(QRect(left, top, layout.gridWidth, cellHeight), 0xC0C0C0);
        auto slotX = [&](int slot) {
            int x = left + 5;
            for (int s = 0; s < slot; ++s)
                x += layout.widths[static_cast<std::size_t>(s)] + 10;
            return x;
        };
        const std::vector<GridColumnHead> heads = m_core.Columns(language);
        for (int s = 0; s < perRow && s < static_cast<int>(order.size()); ++s) {
            QRect cell(slotX(s), top, layout.widths[static_cast<std::size_t>(s)], cellHeight);
            dc.SetBkColor(0xC0C0C0);
            dc.DrawText(heads[static_cast<std::size_t>(order[static_cast<std::size_t>(s)])].label,
                        cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        int first = 0, count = 0;
        PageRows(layout, page, m_list->GetRowCount(), first, count);
        for (int i = 0; i < count; ++i) {
            const int y = top + cellHeight + i * layout.rowHeight;
            const COLORREF back = (i % 2) == 1 ? 0xC0C0C0 : 0xFFFFFF;
            dc.FillSolidRect(QRect(left, y, layout.gridWidth, layout.rowHeight), back);
            dc.SetBkColor(back);
            for (int c = 0; c < static_cast<int>(order.size()); ++c) {
                const int column = order[static_cast<std::size_t>(c)];
                std::string text;
                m_core.ItemText(first + i, column, text);
                const int slot = c % perRow;
                const int sub = c / perRow;
                QRect cell(slotX(slot), y + sub * (cellHeight - 5),
                           layout.widths[static_cast<std::size_t>(slot)], cellHeight);
                dc.DrawText(text, cell, DrawFormat(m_core.Paint(0, column).align) | DT_NOPREFIX);
            }
        }
        dc.SelectFont(old);
    };
    return job;
}

int GridView::StoredWidth(int column) const {
    const ColumnDef* def = FindColumnDef(m_core.Definition().columns, column);
    return def != nullptr && def->m_width > 0 ? def->m_width : m_list->GetColumnWidth(column);
}

void GridView::Freeze() {
    if (m_currentColumn < 0 || m_currentColumn >= m_list->GetColumnCount())
        return;
    if (m_frozenCount > 0)
        for (int c = m_frozenCount; c < m_firstScrolled; ++c)
            m_list->SetColumnWidth(c, StoredWidth(c));
    m_frozenCount = m_currentColumn >= m_frozenCount ? m_currentColumn + 1 : m_currentColumn;
    m_firstScrolled = m_frozenCount;
    ApplyFrozenScrollBar();
    m_list->viewport()->update();
    MarkModified();
}

int GridView::GetFrozenScrollInfo(FrozenScrollInfo& info) {
    int frozenWidth = 0, hiddenWidth = 0, restWidth = 0;
    const int count = m_list->GetColumnCount();
    for (int c = 0; c < count; ++c) {
        if (c < m_frozenCount)
            frozenWidth += m_list->GetColumnWidth(c);
        else if (c < m_firstScrolled)
            hiddenWidth += StoredWidth(c);
        else
            restWidth += m_list->GetColumnWidth(c);
    }
    info.min = 1;
    info.page = m_list->viewport()->width() - frozenWidth + 1;
    info.pos = hiddenWidth;
    info.max = hiddenWidth + restWidth;
    return info.page < restWidth ? 1 : 0;
}

void GridView::ApplyFrozenScrollBar() {
    if (m_frozenCount <= 0)
        return;
    FrozenScrollInfo info;
    const bool scrolls = GetFrozenScrollInfo(info) != 0 || info.pos > 0;
    QScrollBar* bar = m_list->horizontalScrollBar();
    // The list itself never shifts: hidden columns take the place of its offset.
    bar->setValue(0);
    bar->setEnabled(scrolls);
}

int GridView::GetColumnAtX(int x) const {
    int sum = 0;
    for (int c = m_frozenCount; c < m_list->GetColumnCount(); ++c) {
        sum += c < m_firstScrolled ? StoredWidth(c) : m_list->GetColumnWidth(c);
        if (sum > x)
            return c;
    }
    return -1;
}

int GridView::ScrollFrozenColumns(int code, int pos) {
    if (m_frozenCount <= 0)
        return 0;
    const int last = m_list->GetColumnCount() - 1;
    switch (code) {
    case kScrollLineLeft:
    case kScrollPageLeft:
        if (m_firstScrolled > m_frozenCount) {
            --m_firstScrolled;
            m_list->SetColumnWidth(m_firstScrolled, StoredWidth(m_firstScrolled));
        }
        break;
    case kScrollLineRight:
    case kScrollPageRight: {
        FrozenScrollInfo info;
        if (GetFrozenScrollInfo(info) != 0 && m_firstScrolled < last) {
            m_list->SetColumnWidth(m_firstScrolled, 0);
            ++m_firstScrolled;
        }
        break;
    }
    case kScrollThumbPosition:
    case kScrollThumbTrack: {
        const int target = GetColumnAtX(pos);
        if (target >= m_frozenCount) {
            for (int c = m_firstScrolled; c < target; ++c)
                m_list->SetColumnWidth(c, 0);
            for (int c = target; c < m_firstScrolled; ++c)
                m_list->SetColumnWidth(c, StoredWidth(c));
            m_firstScrolled = target;
        }
        break;
    }
    default:
        break;
    }
    ApplyFrozenScrollBar();
    m_list->viewport()->update();
    return 1;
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

void GridView::SetColumnFormat(int column, const std::string& format) {
    ColumnDef* def = FindColumnDef(m_core.Definition().columns, column);
    if (def == nullptr)
        return;
    def->m_format = format;
    ColumnChanged(true);
}

void GridView::SetColumnBackColour(int column, std::uint32_t colour) {
    if (ColumnDef* def = FindColumnDef(m_core.Definition().columns, column)) {
        def->SetBackColor(colour);
        ColumnChanged(false);
    }
}

void GridView::SetColumnTextColour(int column, std::uint32_t colour) {
    if (ColumnDef* def = FindColumnDef(m_core.Definition().columns, column)) {
        def->SetTextColor(colour);
        ColumnChanged(false);
    }
}

void GridView::RebuildAndRequery() {
    BuildColumns();
    if (!m_core.Definition().table.empty())
        Requery();
    if (GridLink* link = m_core.Link())
        link->RewriteHeader();
}

bool GridView::InsertColumns(const std::string& answer) {
    ViewDefinition& def = m_core.Definition();
    if (m_currentColumn < 0 || (def.viewFlags & (kViewSerialColumn | kViewPriceColumn)) != 0 ||
        m_list->RowsPerRecord() > 1)
        return false;
    InsertSources sources;
    const std::string table = def.table;
    sources.field = [table](const std::string& field, FieldInfo& info) {
        const kelmora::WRset* set = kelmora::WRset::GetEntity(table);
        const kelmora::ColDef* col =
            set != nullptr ? set->GetColumnDef(platform::AsciiUpper(field)) : nullptr;
        if (col == nullptr)
            return false;
        info.type = col->type == 1 ? ColumnDef::Double : ColumnDef::Text;
        info.size = 30;
        return true;
    };
    auto library = std::make_shared<ColumnLibrary>();
    if (const auto file = platform::PathMap::Resolve(kColumnLibraryFile))
        LoadColumnLibraryOrTell(*file, *library);
    sources.library = [library, table](const std::string& field,
                                       int id) -> std::unique_ptr<ColumnDef> {
        auto it = library->find(ColumnLibraryKey(table, field));
        if (it == library->end())
            return nullptr;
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
    if (olbem::InsertColumns(def.columns, m_currentColumn, answer, sources, m_language).empty())
        return false;
    def.listState.columns = static_cast<int>(def.columns.size());
    RebuildAndRequery();
    // Closing must ask, as after every other column command.
    MarkModified();
    return true;
}

bool GridView::DeleteCurrentColumn() {
    ViewDefinition& def = m_core.Definition();
    if ((def.viewFlags & (kViewSerialColumn | kViewPriceColumn)) != 0 ||
        !DeleteColumn(def.columns, m_currentColumn))
        return false;
    def.listState.columns = static_cast<int>(def.columns.size());
    RebuildAndRequery();
    MarkModified();
    return true;
}

int GridView::FindText(bool next, int column, const std::string& text, int mode) {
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
    return m_core.Definition().viewFlags & kViewFixed;
}

void GridView::ApplyFont() {
    const FontRecord& f = m_core.Definition().font;
    if (f.IsEmpty())
        return;
    QFont font(QString::fromStdString(f.face));
    if (f.height < 0)
        font.setPixelSize(-f.height);
    else if (f.height > 0)
        font.setPixelSize(f.height);
    if (f.weight > 0)
        font.setWeight(f.weight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(f.italic != 0);
    font.setUnderline(f.underline != 0);
    m_list->SetListFont(font, true);
}

void GridView::StepFontSize(int points) {
    FontRecord& f = m_core.Definition().font;
    if (f.IsEmpty())
        return;
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    f.height = StepFontHeight(f.height, points, dpi);
    ApplyFont();
    MarkModified();
}

void GridView::SetAlternateBackColour(int first, std::uint32_t colour) {
    if (olbem::SetAlternateBackColour(m_core.Definition().columns, first, colour)) {
        m_list->viewport()->update();
        MarkModified();
    }
}

void GridView::SetListColour(int which, std::uint32_t colour) {
    TListVisuals v;
    m_list->GetVisuals(v);
    switch (which) {
    case 0:
        v.background = colour;
        break;
    case 1:
        v.background2 = colour;
        break;
    case 2:
        v.text = colour;
        break;
    case 3:
        v.grid = colour;
        break;
    default:
        return;
    }
    m_list->SetVisuals(v);
    m_list->viewport()->update();
    MarkModified();
}

std::vector<std::uint32_t>
GridView::CustomColoursFromView(std::vector<std::uint32_t> custom) const {
    TListVisuals v;
    m_list->GetVisuals(v);
    RefillCustomColours(m_core.Definition().columns, {v.background, v.background2, v.text, v.grid},
                        custom);
    return custom;
}

platform::gui::LRESULT GridView::SetVisualAttribute(std::uintptr_t wParam, std::intptr_t lParam) {
    const VisualAttribute a = DecodeVisualAttribute(wParam);
    const auto colour = static_cast<std::uint32_t>(lParam);
    switch (a.command) {
    case 32776: {
        // An in-process message: lParam is the font record the tool window holds.
        const auto* font = reinterpret_cast<const vantrel::LogFont*>(lParam);
        if (font == nullptr)
            return 0;
        FontRecord& f = m_core.Definition().font;
        f.height = font->height;
        f.width = font->width;
        f.weight = font->weight;
        f.italic = font->italic;
        f.underline = font->underline;
        f.strikeOut = font->strikeOut;
        f.charSet = font->charSet;
        f.face = font->faceName;
        ApplyFont();
        MarkModified();
        break;
    }
    case 32778:
        SetColumnBackColour(a.column, colour);
        break;
    case 32779:
        SetColumnTextColour(a.column, colour);
        break;
    case 32901:
    case 32902:
    case 32903:
        SetListColour(a.command - 32901, colour);
        break;
    case 32911:
    case 32912:
        SetAlternateBackColour(a.command - 32911, colour);
        break;
    case 32914:
        SetListColour(3, colour);
        break;
    default:
        break;
    }
    return 0;
}

platform::gui::LRESULT GridView::AnswerListVisuals(std::uintptr_t wParam) {
    const ColumnList& columns = m_core.Definition().columns;
    switch (wParam) {
    case 32780:
        return IsFixed();
    case 32911:
    case 32912: {
        const ColumnDef* c = FindColumnDef(columns, static_cast<int>(wParam - 32911));
        return c != nullptr ? static_cast<platform::gui::LRESULT>(c->m_backColor) : 0;
    }
    case 33045:
        return m_core.Definition().pinned;
    default:
        return 0;
    }
}

int GridView::MarkColumnSubmenu(platform::gui::Menu& submenu, int column) {
    using namespace platform::gui;
    int flags = 0;
    const int kind = GetColumnKind(m_core.Definition().columns, column, flags);
    // The tick item is action 15 of the column's renumbered items.
    int tick = -1;
    for (int pos = 0; pos < submenu.GetMenuItemCount() && tick < 0; ++pos) {
        const int id = submenu.GetMenuItemID(pos);
        if (id > 0 && ((id - 5) & 15) == 15)
            tick = pos;
    }
    if (tick < 0)
        return 0;
    submenu.CheckMenuItem(static_cast<std::uint32_t>(tick),
                          MF_BYPOSITION | ((flags & 1) ? MF_CHECKED : 0));
    if (Menu* align = tick >= 2 ? submenu.GetSubMenu(tick - 2) : nullptr)
        align->CheckMenuItem(
            static_cast<std::uint32_t>(GetColumnAlignment(m_core.Definition().columns, column)),
            MF_BYPOSITION | MF_CHECKED);
    if (Menu* type = tick >= 1 ? submenu.GetSubMenu(tick - 1) : nullptr)
        type->CheckMenuItem(static_cast<std::uint32_t>(kind), MF_BYPOSITION | MF_CHECKED);
    return 1;
}

int GridView::ColumnAt(const QPoint& viewPoint) const {
    const QPoint p = m_list->viewport()->mapFrom(this, viewPoint);
    const platform::gui::ListCtrl::HitInfo hit = m_list->SubItemHitTest(p);
    return hit.item >= 0 ? hit.subItem : -1;
}

void GridView::CopyColumnToDragBuffer(int column) const {
    if (const ColumnDef* def = FindColumnDef(m_core.Definition().columns, column))
        def->CopyToDragBuffer(m_list->GetColumnWidth(column));
}

namespace {
// Sets the list's width of a column pasted with its width.
struct ListWidths : ColumnWidthSink {
    explicit ListWidths(TList& list) : list(list) {}
    void SetColumnWidth(int column, int width) override { list.SetColumnWidth(column, width); }
    TList& list;
};

void Relay(std::uint32_t msg, GridView& view, std::intptr_t l) {
    if (TheRelay()) {
        TheRelay()(msg, view, l);
        return;
    }
    if (ToolkitServices* services = GetToolkitServices())
        services->SendToMainWindow(msg, reinterpret_cast<platform::gui::WPARAM>(&view), l);
}
} // namespace

void GridView::ShowColumnVisuals(int column) {
    ColumnDef* def = FindColumnDef(m_core.Definition().columns, column);
    if (def == nullptr)
        return;
    m_currentColumn = column;
    Relay(kMsgColumnVisuals, *this, reinterpret_cast<std::intptr_t>(def));
}

void GridView::ShowListVisuals() {
    Relay(kWmListVisuals, *this, reinterpret_cast<std::intptr_t>(m_list));
}

bool GridView::DropVisuals(const std::string& format, const std::string& bytes,
                           const QPoint& point) {
    const int column = ColumnAt(point);
    ColumnDef* def = FindColumnDef(m_core.Definition().columns, column);
    if (format == kKovColor)
        return DropColour(bytes, point, 0);
    std::uint32_t order = 0;
    if (format != kKovOrder || !ReadOrderPayload(bytes, order))
        return false;
    switch (order & 0xFF) {
    case 0:
        ShowListVisuals();
        return true;
    case 1:
        m_list->PasteVisuals();
        m_list->viewport()->update();
        MarkModified();
        return true;
    case 2: {
        if (def == nullptr)
            return false;
        ListWidths widths(*m_list);
        def->PasteFromDragBuffer(static_cast<int>((order >> 8) & 0xFF), &widths);
        ColumnChanged(((order >> 8) & ColumnDef::CopyForm) != 0);
        return true;
    }
    case 3:
        if (def == nullptr)
            return false;
        ShowColumnVisuals(column);
        return true;
    default:
        return false;
    }
}

void GridView::ToggleAlarm() {
    ViewDefinition& def = m_core.Definition();
    def.alarmOn = def.alarmOn ? 0 : 1;
    m_alarm.on = def.alarmOn != 0;
    if (!m_alarm.on)
        SetAlarmSounding(false);
    MarkModified();
}

void GridView::SetAlarmSounding(bool on) {
    m_alarm.on = m_core.Definition().alarmOn != 0;
    if (on) {
        if (!m_alarm.CountChanged())
            return;
        SetTimer(kAlarmSoundTimer, kAlarmFirstMs);
        SetTimer(kAlarmIconTimer, kAlarmIconPeriodMs);
        return;
    }
    m_alarm.Reset();
    KillTimer(kAlarmSoundTimer);
    KillTimer(kAlarmIconTimer);
    SetFrameIcon(false);
}

void GridView::RowCountChanged() {
    SetAlarmSounding(true);
}

void GridView::SoundAlarm() {
    KillTimer(kAlarmSoundTimer);
    if (platform::gui::MDIChildWnd* frame = ParentFrame()) {
        if (frame->IsIconic())
            frame->ShowWindow(platform::gui::SW_RESTORE);
        if (frame->SubWindow() != nullptr)
            frame->SubWindow()->raise();
    }
    double seconds = 0;
    bool played = false;
    AlarmPlayer* player = ThePlayer();
    // The sound's name comes with the view file: it may not leave the data root.
    const auto path = platform::PathMap::Resolve(m_core.Definition().alarmSound,
                                                 platform::PathMap::Origin::Outside);
    if (player != nullptr && path && !m_core.Definition().alarmSound.empty())
        played = player->PlayFile(path->string(), seconds);
    if (!played && player != nullptr)
        player->Tone(kToneHertz, kToneMs);
    if (m_alarmIntervalMs == 0)
        m_alarmIntervalMs = olbem::AlarmIntervalMs(played ? seconds : 0);
    SetTimer(kAlarmSoundTimer, static_cast<std::uint32_t>(m_alarmIntervalMs));
}

void GridView::SetFrameIcon(bool on) {
    m_iconOn = on;
    platform::gui::MDIChildWnd* frame = ParentFrame();
    if (frame == nullptr)
        return;
    const int id = on ? kAlarmIconOn : kAlarmIconOff;
    if (auto* themed = dynamic_cast<TMDIChildWnd*>(frame))
        themed->SetTemplateInfo(id, themed->DocumentType());
    if (frame->SubWindow() != nullptr) {
        const QImage image = platform::gui::Resources::LoadImage("ICON", id);
        frame->SubWindow()->setWindowIcon(image.isNull() ? QIcon()
                                                         : QIcon(QPixmap::fromImage(image)));
    }
}

void GridView::ClosePrintedFrameLater() {
    SetTimer(kCloseFrameTimer, 2000);
}

void GridView::SetLanguage(int language) {
    const int was = m_language;
    m_language = language == 1 ? 1 : 0;
    const auto direction = m_language == 1 ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    m_list->setLayoutDirection(direction);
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

bool GridView::LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    platform::Archive ar(bytes);
    return LoadDefinition(ar, error);
}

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
    m_alarm.on = m_core.Definition().alarmOn != 0;
    BuildColumns();
    ApplyFont();
    ImportThemeOverrides();
    return true;
}

void GridView::BuildColumns() {
    m_fields.clear();
    m_frozenCount = m_firstScrolled = 0;
    // The list cannot drop columns: a new set of columns gets a new list, which keeps the
    // old one's looks.
    const bool replacing = m_list->GetColumnCount() > 0;
    TListVisuals looks;
    if (replacing)
        m_list->GetVisuals(looks);
    if (replacing) {
        TList* old = m_list;
        old->SetView(nullptr);
        old->hide();
        old->deleteLater();
        // Made apart and then placed, so that its header hears the direction change.
        m_list = new TList;
        m_list->setLayoutDirection(layoutDirection());
        m_list->setParent(this);
        m_list->SetView(this);
        AdoptList();
        m_list->setGeometry(ClientRect());
        m_list->show();
    }
    m_list->DeleteAllItems();
    if (replacing) {
        m_list->SetVisuals(looks);
    } else {
        const ListStateRecord& state = m_core.Definition().listState;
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
    for (const GridColumnHead& head : m_core.Columns(m_language)) {
        m_fields.push_back(head.field);
        m_list->InsertColumn(index, {head.label, head.width > 0 ? head.width : kDefaultColumnWidth,
                                     DrawFormat(m_core.Paint(0, index).align)});
        ++index;
    }
}

bool GridView::OpenQuery() {
    KillTimer(kRequeryTimer);
    KillTimer(kSymbolListTimer);
    KillTimer(GridViewCore::HighlightTimerId());
    m_list->DeleteAllItems();
    const int first = m_list->GetTopIndex();
    const int count = std::max(1, m_list->GetCountPerPage() + 1);
    switch (m_core.Open(first, count)) {
    case GridViewCore::Opened:
        m_openRetry.Succeeded();
        break;
    case GridViewCore::Threw:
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
    case GridViewCore::Refused:
        return false;
    }
    if (m_core.WantsHighlightTimer())
        SetTimer(GridViewCore::HighlightTimerId(), kHighlightPeriodMs);
    m_list->viewport()->update();
    return true;
}

void GridView::OnTimer(std::uint32_t id) {
    switch (id) {
    case kRequeryTimer:
    case kSymbolListTimer:
        OpenQuery();
        break;
    case kOpenRetryTimer:
    case kRequeryOnceTimer:
        KillTimer(id);
        OpenQuery();
        break;
    case kAlarmSoundTimer:
        SoundAlarm();
        break;
    case kAlarmIconTimer:
        SetFrameIcon(!m_iconOn);
        break;
    case kCloseFrameTimer:
        KillTimer(id);
        if (platform::gui::MDIChildWnd* frame = ParentFrame())
            frame->PostMessage(platform::gui::WM_CLOSE, 0, 0);
        break;
    default:
        if (id == static_cast<std::uint32_t>(GridViewCore::HighlightTimerId()))
            m_core.TickHighlights();
        else
            View::OnTimer(id);
    }
}

void GridView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    m_list->setGeometry(ClientRect());
    ReadWindow();
}

void GridView::ReadWindow() {
    if (!m_core.IsOpen())
        return;
    m_core.ReloadWindow(m_list->GetTopIndex(), std::max(1, m_list->GetCountPerPage() + 1));
    m_list->viewport()->update();
}

int GridView::GetCellStyle(int row, int column, CellStyle& style) {
    const GridCellPaint paint = m_core.Paint(row, column);
    style.highlight = paint.highlighted;
    style.background = paint.background;
    style.textBackground = paint.background;
    style.textColor = paint.textColour;
    style.format = DrawFormat(paint.align);
    return 1;
}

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

void GridView::RedrawRows(int, int) {
    m_list->viewport()->update();
}

void GridView::RedrawAll() {
    m_list->viewport()->update();
}

void GridView::PostRefresh() {
    if (m_refreshPosted)
        return;
    m_refreshPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_refreshPosted = false;
            m_core.RefreshRows();
        },
        Qt::QueuedConnection);
}

} // namespace olbem
