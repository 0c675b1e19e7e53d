#include "workstation/views/GridView.h"

#include <QMetaObject>

#include "workstation/views/GridTimers.h"

namespace olbem {

namespace {
constexpr int kHighlightPeriodMs = 1000;
constexpr int kDefaultColumnWidth = 80;

std::uint32_t DrawFormat(int align) {
    using namespace platform::gui;
    const std::uint32_t base = DT_SINGLELINE | DT_VCENTER;
    return base | (align == 2 ? DT_RIGHT : align == 1 ? DT_CENTER : DT_LEFT);
}
} // namespace

GridView::GridView(QWidget* parent) : View(parent), m_list(new TList(this)), m_core(*this) {
    m_list->SetView(this);
}

GridView::~GridView() {
    // The list asks this view while it is torn down; it goes first.
    m_list->SetView(nullptr);
    m_core.Close();
}

void GridView::SetLanguage(int language) {
    m_language = language == 1 ? 1 : 0;
    const auto direction = m_language == 1 ? Qt::RightToLeft : Qt::LeftToRight;
    setLayoutDirection(direction);
    m_list->setLayoutDirection(direction);
}

bool GridView::LoadDefinition(const std::vector<std::uint8_t>& bytes, std::string* error) {
    if (!m_core.Load(bytes, m_language, error))
        return false;
    m_list->DeleteAllItems();
    BuildColumns();
    return true;
}

void GridView::BuildColumns() {
    m_fields.clear();
    // The list cannot drop columns: a later definition keeps the columns it already has.
    const bool fresh = m_list->GetColumnCount() == 0;
    int index = 0;
    for (const GridColumnHead& head : m_core.Columns(m_language)) {
        m_fields.push_back(head.field);
        if (fresh)
            m_list->InsertColumn(index,
                                 {head.label, head.width > 0 ? head.width : kDefaultColumnWidth,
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
        break;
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
    if (id == static_cast<std::uint32_t>(GridViewCore::HighlightTimerId()))
        m_core.TickHighlights();
    else if (id == kRequeryTimer || id == kSymbolListTimer)
        OpenQuery();
    else
        View::OnTimer(id);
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
