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

#include "platform/core/FileReplace.h"
#include "platform/core/PathMap.h"
#include "platform/core/Text.h"
#include "platform/gui/DC.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Resources.h"
#include "workstation/feed/requests/SinkKinds.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TMessage.h"
#include "workstation/views/GridColumns.h"
#include "workstation/views/ViewFile.h"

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

GridView::GridView(QWidget* parent) : View(parent), m_list(new TList(this)), m_core(*this) {
    m_list->SetView(this);
    AddCommand(kCmdToggleAlarm, [this] { ToggleAlarm(); });
    AddCommand(kCmdResetAlarm, [this] { SetAlarmSounding(false); });
    AddCommand(kCmdSortAscending, [this] { SortCurrentColumn(SortWay::Ascending); });
    AddCommand(kCmdSortDescending, [this] { SortCurrentColumn(SortWay::Descending); });
    AddCommand(kCmdSortWithinAscending, [this] { SortWithinCurrentColumn(false); });
    AddCommand(kCmdSortWithinDescending, [this] { SortWithinCurrentColumn(true); });
    AddCommand(kCmdFreeze, [this] { Freeze(); });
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
    m_core.Close();
}

void GridView::SetAlarmPlayer(AlarmPlayer* player) {
    ThePlayer() = player;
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
    std::vector<std::uint8_t> bytes;
    if (auto* source = dynamic_cast<GridDefinitionSource*>(GetDocument()))
        if (source->TakeDefinition(bytes)) {
            std::string error;
            if (!LoadDefinition(bytes, &error))
                Report(error);
        }
    PlaceFrame();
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
}

void GridView::SerializeDefinition(platform::Archive& ar) {
    if (ar.IsStoring()) {
        FrameRect rect = m_core.Definition().frame;
        if (platform::gui::MDIChildWnd* frame = ParentFrame()) {
            const QRect r = frame->GetWindowPlacement().normalPosition;
            if (r.isValid())
                rect = {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
        }
        const std::vector<std::uint8_t> bytes = m_core.Save(rect);
        ar.WriteRaw(bytes.data(), bytes.size());
        return;
    }
    const std::vector<std::uint8_t> bytes = ar.ReadRawBytes(ar.Remaining());
    if (bytes.empty())
        return; // no definition: the view stays as it is
    std::string error;
    if (!LoadDefinition(bytes, &error))
        throw platform::ArchiveError(error);
    if (m_initialised)
        AfterDefinitionChanged();
}

void GridView::AfterDefinitionChanged() {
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
}

platform::gui::LRESULT GridView::WindowProc(std::uint32_t msg, platform::gui::WPARAM wParam,
                                            platform::gui::LPARAM lParam) {
    if (msg == kLanguageChanged) {
        SetLanguage(wParam == 1 ? 1 : 0);
        return 0;
    }
    if (msg == WmFileReceived) {
        TakeDownload(static_cast<long>(lParam));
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
    if (HeaderHitTest(e->globalPos())) {
        e->accept();
        return;
    }
    View::contextMenuEvent(e);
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
        BuildColumns();
        if (m_core.IsOpen())
            OpenQuery();
        if (GridLink* link = m_core.Link())
            link->RewriteHeader();
    }
}

bool GridView::LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (!m_core.Load(bytes, m_language, error))
        return false;
    m_alarm.on = m_core.Definition().alarmOn != 0;
    BuildColumns();
    return true;
}

void GridView::BuildColumns() {
    m_fields.clear();
    m_frozenCount = m_firstScrolled = 0;
    // The list cannot drop columns: a new set of columns gets a new list.
    if (m_list->GetColumnCount() > 0) {
        TList* old = m_list;
        old->SetView(nullptr);
        old->hide();
        old->deleteLater();
        // Made apart and then placed, so that its header hears the direction change.
        m_list = new TList;
        m_list->setLayoutDirection(layoutDirection());
        m_list->setParent(this);
        m_list->SetView(this);
        m_list->setGeometry(ClientRect());
        m_list->show();
    }
    m_list->DeleteAllItems();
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
