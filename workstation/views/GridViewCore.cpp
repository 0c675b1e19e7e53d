/*
 * Runs a view's query and keeps a list control in step with it. Open turns the definition into
 * query text and builds a chain: the record set, ZRows reading it as formatted cells, and
 * GridLive, which writes through PortSink to the list and to a link if there is one. From then on
 * OnEvent receives the set's changes and passes them to GridLive. The chain refers to the
 * definition's columns, so Load and CopyDefinition call Close before replacing them. Without an
 * open query the reading methods give empty texts, zero counts or default paint.
 */
#include "workstation/views/GridViewCore.h"

#include <algorithm>
#include <stdexcept>

#include "recordsets/queries/ARset.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/WRset.h"
#include "workstation/views/CellFormat.h"
#include "workstation/views/GridLive.h"
#include "workstation/views/GridQuery.h"
#include "workstation/views/ViewFile.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

// The open record set as the live rows read it: the view's columns follow the prefix
// column the serial and price flags add to the query.
class ZRows : public GridRows {
public:
    // Either bit of 0x0C puts one extra field in front of the view's columns, so view column 2 is
    // then query field 3. Both bits together still shift by one.
    ZRows(ZRset& set, const ColumnList& columns, int viewFlags)
        : m_set(set), m_columns(columns), m_offset((viewFlags & 0x0C) ? 1 : 0) {}
    int RecordCount() override { return static_cast<int>(m_set.GetRecordCount()); }
    bool Key(int row, std::string& key) override {
        kelmora::WRecord* record = m_set.GetRecord(row);
        if (record == nullptr)
            return false;
        key = record->GetKey();
        return true;
    }
    // Moves the set's current position to the row and reads the field there, so the position is
    // changed for whoever uses the set next. A column outside the view or a row the set cannot
    // reach gives false and an empty text.
    bool CellText(int row, int column, std::string& text) override {
        text.clear();
        if (column < 0 || column >= static_cast<int>(m_columns.size()) ||
            m_set.SetAbsolutePosition(row) == 0 || m_set.IsEOF())
            return false;
        if (m_set.GetFieldValue(column + m_offset, text) == 0)
            return false;
        FormatValue(text, *m_columns[static_cast<std::size_t>(column)]);
        return true;
    }
    // Looks the record up once and reads each field through it, without moving the set's position
    // as CellText does. Asking for more columns than the view has leaves the extra texts empty;
    // only a missing record gives false.
    bool RowTexts(int row, int columns, std::vector<std::string>& texts) override {
        texts.resize(static_cast<std::size_t>(columns));
        const kelmora::WRecord* record = m_set.GetRecord(row);
        if (record == nullptr)
            return false;
        for (int c = 0; c < columns; ++c) {
            std::string& text = texts[static_cast<std::size_t>(c)];
            text.clear();
            if (c < static_cast<int>(m_columns.size()) &&
                m_set.GetFieldValue(record, c + m_offset, text) != 0)
                FormatValue(text, *m_columns[static_cast<std::size_t>(c)]);
        }
        return true;
    }
    const void* Record(int row) override { return m_set.GetRecord(row); }

private:
    ZRset& m_set;
    const ColumnList& m_columns;
    int m_offset;
};

// The list control behind the live rows' writes, and the link beside it.
class PortSink : public GridSink {
public:
    explicit PortSink(GridListPort& port) : m_port(port) {}
    // The list is written first, so it has the text even when the link's write fails.
    void SetCellText(int row, int column, const std::string& text) override {
        m_port.SetCellText(row, column, text);
        WriteLink(row, column, text);
    }
    // One failed write drops the link, and the cells after it go to the list alone.
    void WriteLink(int row, int column, const std::string& text) {
        if (link && !link->WriteCell(row, column, text))
            link.reset();
    }
    // A new row brings only its first text, which belongs to column 0 of the link.
    void InsertRow(int row, const std::string& firstText) override {
        m_port.InsertRow(row, firstText);
        WriteLink(row, 0, firstText);
    }
    // Placeholder rows carry no text yet, so the link hears nothing of them.
    void AppendPlaceholderRow() override { m_port.AppendRow(); }
    void AppendPlaceholderRows(int count) override { m_port.AppendRows(count); }
    void DeleteRow(int row) override { m_port.DeleteRow(row); }
    int RowCount() const override { return m_port.RowCount(); }
    void RedrawRows(int first, int count) override { m_port.RedrawRows(first, count); }
    void InvalidateAll() override { m_port.RedrawAll(); }
    void RowCountChanged() override { m_port.RowCountChanged(); }

    std::unique_ptr<GridLink> link;

private:
    GridListPort& m_port;
};

} // namespace

// The members are declared in the order they depend on each other: rows refers to set and to the
// columns in view, live to rows and sink. Destruction runs backwards and so takes the users before
// what they use, as Close does.
struct GridViewCore::Impl {
    explicit Impl(GridListPort& port) : sink(port) {}
    ViewDefinition view;
    PortSink sink;
    std::unique_ptr<ZRset> set;
    std::unique_ptr<ZRows> rows;
    std::unique_ptr<GridLive> live;
    void* watch = nullptr;

    // The row's record and the view's table, or nulls when either is missing.
    std::pair<kelmora::WRecord*, kelmora::WRset*> RecordOf(int row) const {
        if (!set || row < 0)
            return {nullptr, nullptr};
        kelmora::WRecord* record = set->GetRecord(row);
        kelmora::WRset* table = kelmora::WRset::GetEntity(view.table);
        // Both come back null together, so callers need to test only the record.
        if (record == nullptr || table == nullptr)
            return {nullptr, nullptr};
        return {record, table};
    }
};

GridViewCore::GridViewCore(GridListPort& port)
    : m_port(port), m_impl(std::make_unique<Impl>(port)) {}

GridViewCore::~GridViewCore() {
    // The watch holds a plain pointer to this object, so it has to be removed before the object
    // goes.
    Close();
}

bool GridViewCore::Load(const std::vector<std::uint8_t>& bytes, platform::Language language,
                        std::string* error) {
    platform::Archive ar(bytes);
    return Load(ar, language, error);
}

bool GridViewCore::Load(platform::Archive& ar, platform::Language language, std::string* error) {
    ViewFileContext context;
    context.language = language;
    context.renumberColumns = !m_keepColumnIds;
    // Parsing goes into a local definition, so a file that fails to load leaves the open query and
    // the current view untouched.
    ViewDefinition read;
    if (LoadViewRecord(ar, context, read, error) == 0)
        return false;
    // The rows still refer to the columns of the old definition, so the query has to be closed
    // before they are replaced.
    Close();
    m_impl->view = std::move(read);
    m_impl->sink.link.reset();
    return true;
}

GridViewCore::OpenResult GridViewCore::Open(int firstInSight, int countInSight) {
    // The old query goes first, so every result other than Opened leaves the view closed.
    Close();
    const ViewDefinition& view = m_impl->view;
    MarketSymbolLists lists;
    SqlBuild built = BuildSqlText(view, "[]", &lists);
    if (built.status == SqlBuild::Refused)
        return Refused;
    if (built.status == SqlBuild::WaitForLists)
        return WaitForLists;
    // Kept beyond Close for Save and QueryText. It is set before the query is tried, so after
    // Failed or Threw it holds the text that did not open.
    m_queryText = built.text;
    // The set stays local until it is known to be open, so a failure or an exception leaves
    // nothing half built in m_impl.
    auto set = std::make_unique<ZRset>();
    try {
        set->Open(2, m_queryText, 0);
    } catch (const std::exception&) {
        return Threw;
    }
    if (set->IsOpen() == 0)
        return Failed;
    m_impl->set = std::move(set);
    m_impl->rows = std::make_unique<ZRows>(*m_impl->set, view.columns, view.viewFlags);
    m_impl->live = std::make_unique<GridLive>(view.columns, *m_impl->rows, m_impl->sink);
    // These are copies taken at opening. A later change to the flags, the Top count or the groups
    // in the definition reaches the live rows only when the query is opened again.
    m_impl->live->viewFlags = view.viewFlags;
    m_impl->live->topCount = view.topCount;
    m_impl->live->rowsPerRecord = view.listState.groups;
    // A new query fills placeholders and reads only the rows in sight.
    m_impl->live->FillPlaceholders();
    ReloadWindow(firstInSight, countInSight);
    // Writes the buffered rows to the list, and through the sink to the link. The end is held to
    // the rows the list really has: a buffer starting at 20 with 30 rows and a list of 40 gives
    // rows 20 to 39.
    if (const Display* buffer = m_impl->live->Buffer()) {
        std::string text;
        const int end = std::min(buffer->First() + buffer->Count(), m_port.RowCount());
        for (int row = buffer->First(); row < end; ++row)
            for (int column = 0; column < ColumnCount(); ++column)
                if (CellText(row, column, text))
                    m_impl->sink.SetCellText(row, column, text);
    }
    // The link is tested again because a failed write in the loop above may have dropped it.
    if (m_impl->sink.link)
        m_impl->sink.link->SetExtent(RecordCount(), ColumnCount());
    // Watching starts last, so events reach the live rows only once the list has been filled.
    m_impl->watch = m_impl->set->Watch(1, &GridViewCore::OnEvent, this);
    return Opened;
}

void GridViewCore::Close() {
    // The watch is removed while the set still exists, and before live goes, so no event arrives
    // in between. The three resets then go from user to used: live reads rows, and rows reads the
    // set.
    if (m_impl->watch != nullptr)
        kelmora::Watcher::RemoveWatch(m_impl->watch);
    m_impl->watch = nullptr;
    m_impl->live.reset();
    m_impl->rows.reset();
    m_impl->set.reset();
}

bool GridViewCore::IsOpen() const {
    return m_impl->live != nullptr;
}

// Called by the record set's watch with this object as context. The row comes from the event's
// extra data, and the return value is 0 for every event.
int GridViewCore::OnEvent(long, unsigned long event, void* context, void*, void* item,
                          void* extra) {
    auto* self = static_cast<GridViewCore*>(context);
    GridLive* live = self->m_impl->live.get();
    if (live == nullptr)
        return 0;
    const int row = kelmora::ARset::RowOf(extra);
    switch (event) {
    case kelmora::WatchInsert:
        live->OnInsert(row);
        break;
    case kelmora::WatchUpdate: {
        // Only the columns the record's changed fields reach are read and formatted; the
        // prefix column of the serial and price flags is not the view's.
        std::vector<int>& columns = self->m_changedColumns;
        // Rewrites the list in place from query fields to view columns, dropping the prefix field
        // and repeats. With an offset of 1, the fields 0, 3, 3, 2 become 2, 1. This works because
        // kept never passes the element being read.
        columns.clear();
        self->m_impl->set->GetChangedColumns(static_cast<const kelmora::WRecord*>(item), columns);
        const int offset = (self->m_impl->view.viewFlags & 0x0C) ? 1 : 0;
        std::size_t kept = 0;
        for (int column : columns) {
            column -= offset;
            if (column < 0 ||
                std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(kept),
                          column) != columns.begin() + static_cast<std::ptrdiff_t>(kept))
                continue;
            columns[kept++] = column;
        }
        columns.resize(kept);
        live->OnUpdate(row, columns);
        break;
    }
    case kelmora::WatchDelete:
    case kelmora::WatchMoved:
        // True means the rows must be read anew. That is posted, not done here, because the set is
        // still in the middle of sending this event.
        if (live->OnRemoveOrMove(static_cast<int>(event), item))
            self->m_port.PostRefresh();
        break;
    case kelmora::WatchGoingAway:
        // The record set went away under the view: its handle is freed with it.
        self->m_impl->watch = nullptr;
        break;
    default:
        break;
    }
    return 0;
}

std::vector<GridColumnHead> GridViewCore::Columns(platform::Language language) const {
    std::vector<GridColumnHead> heads;
    for (const auto& column : m_impl->view.columns)
        heads.push_back({column->GetLabel(platform::StoredLanguage(language)), column->m_field,
                         column->m_width});
    return heads;
}

int GridViewCore::ColumnCount() const {
    return static_cast<int>(m_impl->view.columns.size());
}

int GridViewCore::RecordCount() const {
    return m_impl->rows ? m_impl->rows->RecordCount() : 0;
}

bool GridViewCore::CellText(int row, int column, std::string& out) const {
    out.clear();
    // Reads the display buffer alone and never the query, so a row outside the buffered window
    // gives false even though it exists; ItemText covers those.
    const Display* buffer = m_impl->live ? m_impl->live->Buffer() : nullptr;
    return buffer != nullptr && buffer->GetCell(row, column, out) == 1;
}

bool GridViewCore::RowTexts(int row, std::vector<std::string>& texts) const {
    return m_impl->rows != nullptr && row >= 0 && m_impl->rows->RowTexts(row, ColumnCount(), texts);
}

bool GridViewCore::ItemText(int row, int column, std::string& out) const {
    out.clear();
    return m_impl->rows != nullptr && row >= 0 && m_impl->rows->CellText(row, column, out);
}

bool GridViewCore::FieldText(int row, const std::string& field, std::string& out) const {
    out.clear();
    const auto [record, table] = m_impl->RecordOf(row);
    if (record == nullptr)
        return false;
    // The ordinal counts the table's own fields, not the view's columns, so the prefix offset
    // plays no part here.
    const int ordinal = table->GetColumnSeq(field);
    return ordinal >= 0 && table->GetData(record, ordinal, out) != 0;
}

int GridViewCore::FieldOrdinal(const std::string& field) const {
    kelmora::WRset* table = kelmora::WRset::GetEntity(m_impl->view.table);
    return table != nullptr ? table->GetColumnSeq(field) : -1;
}

bool GridViewCore::FieldTexts(int row, const std::vector<int>& ordinals,
                              std::vector<std::string>& out) const {
    out.resize(ordinals.size());
    for (std::string& text : out)
        text.clear();
    const auto [record, table] = m_impl->RecordOf(row);
    if (record == nullptr)
        return false;
    // A negative ordinal, as FieldOrdinal gives for a field the table lacks, is passed over. Its
    // text stays empty and the result is still true.
    for (std::size_t i = 0; i < ordinals.size(); ++i)
        if (ordinals[i] >= 0)
            table->GetData(record, ordinals[i], out[i]);
    return true;
}

void GridViewCore::SetOrderBy(const std::string& orderBy) {
    m_impl->view.orderBy = orderBy;
}

GridCellPaint GridViewCore::Paint(int row, int column) const {
    GridCellPaint paint;
    const ColumnList& columns = m_impl->view.columns;
    // A column outside the view gets the defaults: white background, black text, left aligned.
    if (column < 0 || column >= ColumnCount())
        return paint;
    std::string key;
    const Display* buffer = m_impl->live ? m_impl->live->Buffer() : nullptr;
    if (buffer != nullptr)
        buffer->GetKey(row, key);
    // Stands in for the marks while the view is closed, so the look-up below needs no case of its
    // own.
    static const CellHighlights none;
    const CellHighlights& marks = m_impl->live ? m_impl->live->Highlights() : none;
    const void* record = m_impl->rows ? m_impl->rows->Record(row) : nullptr;
    std::uint32_t colour = 0;
    paint.background =
        GetCellHighlight(IsOpen(), columns, column, key, marks, record, paint.highlighted, colour);
    paint.textColour = GetColumnTextColour(columns, column);
    paint.align = GetColumnAlign(columns, column);
    return paint;
}

void GridViewCore::MarkedColumns(int row, std::vector<int>& columns) const {
    columns.clear();
    // Marks are looked up by the record behind the row, so a closed view or a row without a record
    // leaves the list empty.
    if (const void* record = m_impl->live && m_impl->rows ? m_impl->rows->Record(row) : nullptr)
        m_impl->live->Highlights().MarkedColumns(record, columns);
}

int GridViewCore::HighlightTimerId() {
    return kHighlightTimer;
}

int GridViewCore::HighlightTicks() {
    return kHighlightTicks;
}

bool GridViewCore::WantsHighlightTimer() const {
    // The qualifier picks the free function, which judges by table and flags; the member of the
    // same name would hide it.
    return IsOpen() && olbem::WantsHighlightTimer(m_impl->view.table, m_impl->view.viewFlags);
}

void GridViewCore::TickHighlights() {
    if (m_impl->live)
        m_impl->live->TickHighlights();
}

bool GridViewCore::HasMarks() const {
    return m_impl->live && m_impl->live->Highlights().Count() > 0;
}

void GridViewCore::RefreshRows() {
    if (!m_impl->live)
        return;
    m_impl->live->RefreshRows();
    // A refresh can change the number of rows, so the link is told the new extent.
    if (m_impl->sink.link)
        m_impl->sink.link->SetExtent(RecordCount(), ColumnCount());
}

void GridViewCore::ReloadWindow(int first, int count) {
    // With a link the count becomes -1, which loads all rows in place of the window, since the
    // link needs every cell.
    if (m_impl->live)
        m_impl->live->ReloadWindow(first, m_impl->sink.link ? -1 : count);
}

void GridViewCore::CopyDefinition(const GridViewCore& source, platform::Language language) {
    if (&source == this)
        return;
    const ViewDefinition& from = source.m_impl->view;
    // A deep copy of the columns, list state and font through the file form.
    ViewDefinition copied;
    ViewFileContext context;
    context.localDbPath = from.dbPath;
    context.language = language;
    // The copy is complete before anything here changes, so when the round trip fails this view
    // keeps its definition and its open query.
    if (LoadViewFile(SaveViewFile(from), context, copied, nullptr) == 0)
        return;
    Close();
    ViewDefinition& to = m_impl->view;
    // Plain values come straight from the source; columns, list state and font come from the copy,
    // so the two views share none of them. Members not named here, such as the title and the
    // frame, stay this view's own.
    to.dbPath = from.dbPath;
    to.table = from.table;
    to.orderBy = from.orderBy;
    to.filter = from.filter;
    to.groupBy = from.groupBy;
    to.viewFlags = from.viewFlags;
    to.topCount = from.topCount;
    to.columns = std::move(copied.columns);
    to.listState = copied.listState;
    to.font = copied.font;
    m_impl->sink.link.reset();
}

std::vector<std::uint8_t> GridViewCore::Save(const FrameRect& frame) {
    platform::Archive ar;
    Save(ar, frame);
    return ar.Buffer();
}

void GridViewCore::Save(platform::Archive& ar, const FrameRect& frame) {
    ViewDefinition& view = m_impl->view;
    view.frame = frame;
    // Saving also updates the definition: it takes the frame and the last query text built. A view
    // that was never opened keeps the text it was loaded with.
    view.sqlText = m_queryText.empty() ? view.sqlText : m_queryText;
    view.Write(ar);
}

const ViewDefinition& GridViewCore::Definition() const {
    return m_impl->view;
}

ViewDefinition& GridViewCore::Definition() {
    return m_impl->view;
}

void GridViewCore::SetLink(std::unique_ptr<GridLink> link) {
    m_impl->sink.link = std::move(link);
    // A link set while the view is closed is only stored; Open then writes the cells to it.
    if (m_impl->sink.link && IsOpen())
        ExportAllToLink();
}

GridLink* GridViewCore::Link() const {
    return m_impl->sink.link.get();
}

bool GridViewCore::ExportAllToLink() {
    if (!m_impl->sink.link || !m_impl->live)
        return false;
    // Brings every row into the buffer first, as CellText reads nothing else.
    m_impl->live->ReloadWindow(0, -1);
    std::string text;
    for (int row = 0; row < RecordCount(); ++row)
        for (int column = 0; column < ColumnCount(); ++column) {
            // The result is not tested: a cell that cannot be read leaves the text empty, and the
            // empty text is written, so the link keeps no stale value there.
            CellText(row, column, text);
            if (!m_impl->sink.link->WriteCell(row, column, text)) {
                m_impl->sink.link.reset();
                return false;
            }
        }
    m_impl->sink.link->SetExtent(RecordCount(), ColumnCount());
    return true;
}

} // namespace olbem
