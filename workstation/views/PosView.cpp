/*
 * Shows a set of symbols as a grid of PosCells that can be added by dropping, reordered by
 * dragging and removed by dragging out. m_cells maps the symbol key to its cell, and the cells'
 * positions run from 0 without gaps. Requery opens two queries joined on SymbolID for the keys
 * held; from then on a record travels through ReadRow, as a row of texts, to UpdateCell, which
 * fills the cell and repaints it. RefreshAll drives that path for all keys, OnWatchEvent for one
 * record. A changed set of symbols needs a Requery, since the keys are part of the query text.
 */
#include "workstation/views/PosView.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

#include "platform/core/Archive.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Clipboard.h"
#include "platform/gui/DC.h"
#include "platform/gui/Document.h"
#include "platform/gui/DragDrop.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/MouseTracking.h"
#include "platform/gui/Resources.h"
#include "recordsets/records/Watcher.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/PopupMenus.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

using namespace platform::gui;

constexpr const char* kCnumCucodeFormat = "CnumCucode";

// One uploader for all views. A static local exists from its first use, so SetUploader may be
// called before a view is made.
PosView::Uploader& TheUploader() {
    static PosView::Uploader uploader;
    return uploader;
}

// The column order is a contract with ReadRow, which reads by number: 0 is the symbol, 1 to 5 ask
// quantities, 6 to 10 ask prices, 11 to 15 bid quantities, 16 to 20 bid prices.
std::string DepthQuery(const std::string& keys) {
    return "Select symbolid, AskPriceDetails0TotalRegVol, AskPriceDetails1TotalRegVol, "
           "AskPriceDetails2TotalRegVol, AskPriceDetails3TotalRegVol, AskPriceDetails4TotalRegVol, "
           "AskPriceDetails0Price, AskPriceDetails1Price, AskPriceDetails2Price, "
           "AskPriceDetails3Price, AskPriceDetails4Price, BidPriceDetails0TotalRegVol, "
           "BidPriceDetails1TotalRegVol, BidPriceDetails2TotalRegVol, BidPriceDetails3TotalRegVol, "
           "BidPriceDetails4TotalRegVol, BidPriceDetails0Price, BidPriceDetails1Price, "
           "BidPriceDetails2Price, BidPriceDetails3Price, BidPriceDetails4Price, TickerTime   "
           "From MarketByPrice where SymbolID @ (" +
           keys + ")";
}

// These columns are read by name in ReadRow and GetNameField, so their order is free but an alias
// changed here must change there too.
std::string StatsQuery(const std::string& keys) {
    return "Select symbolid, LASTTRADEPRICE AS Deal_Last, TODAYSVOL AS Volume, DAILYHIGHPRICE AS "
           "high, DAILYLOWPRICE AS Low, YESTCLOSE AS Close, Name_Eng, Name_Arab, Reuters, "
           "Symbol_Code From SymbolMarketStats where SymbolID @ (" +
           keys + ")";
}

// "093015" becomes "09:30:15". Anything shorter than six characters, such as the single space of
// an empty field, gives an empty time.
std::string TradeTime(const std::string& tickerTime) {
    if (tickerTime.size() < 6)
        return {};
    return tickerTime.substr(0, 2) + ":" + tickerTime.substr(2, 2) + ":" + tickerTime.substr(4, 2);
}

std::string Entry(const PosView::Row& row, std::size_t i) {
    return i < row.size() ? row[i] : std::string();
}

// The view's scroll code for a bar's action.
int BarScrollCode(int action) {
    // Actions outside this list, such as a jump to an end, become SB_ENDSCROLL, for which Scroll
    // leaves the offset alone.
    return action == QAbstractSlider::SliderSingleStepSub   ? SB_LINELEFT
           : action == QAbstractSlider::SliderSingleStepAdd ? SB_LINERIGHT
           : action == QAbstractSlider::SliderPageStepSub   ? SB_PAGELEFT
           : action == QAbstractSlider::SliderPageStepAdd   ? SB_PAGERIGHT
           : action == QAbstractSlider::SliderMove          ? SB_THUMBTRACK
                                                            : SB_ENDSCROLL;
}

} // namespace

// Thousands separators are dropped before reading: "1,234.50" reads as 1234.5.
double ParseNumber(const std::string& text) {
    std::string plain;
    plain.reserve(text.size());
    for (char c : text)
        if (c != ',')
            plain += c;
    return platform::ReadNumber(plain);
}

void PosView::SetUploader(Uploader uploader) {
    TheUploader() = std::move(uploader);
}
bool PosView::HasUploader() {
    return bool(TheUploader());
}

// The drop target: symbol lists only.
class PosDropTarget : public DropTarget {
public:
    explicit PosDropTarget(PosView& view) : m_view(view) {}
    int OnDragOver(Window*, const DataObject& data, std::uint32_t, QPoint) override {
        // Brings the view's frame to the front while the drag is still over it.
        if (auto* frame = dynamic_cast<MDIChildWnd*>(m_view.parentWidget()))
            frame->MDIActivate();
        return data.IsDataAvailable(RegisterClipboardFormat(kCnumCucodeFormat)) ? DROPEFFECT_COPY
                                                                                : DROPEFFECT_NONE;
    }
    bool OnDrop(Window*, const DataObject& data, int, QPoint) override {
        const std::optional<std::string> text =
            data.GetData(RegisterClipboardFormat(kCnumCucodeFormat));
        if (!text)
            return false;
        if (auto* frame = dynamic_cast<MDIChildWnd*>(m_view.parentWidget()))
            frame->MDIActivate();
        m_view.AddSymbols(*text);
        // True once the format was there, even when its symbols were already shown and none was
        // added.
        return true;
    }

private:
    // The view owns this target through m_dropTarget, so the reference lasts as long as the
    // target.
    PosView& m_view;
};

PosView::PosView(QWidget* parent) : View(parent) {
    setObjectName("PosView");
    SetHelpTopic("PositionDisplay.htm", 0);
    m_perRow = ReadPosPerRow();
    const int bw = GetSystemMetrics(SM_CXFRAME), bh = GetSystemMetrics(SM_CYFRAME),
              menu = GetSystemMetrics(SM_CYMENU);
    // The default frame: one full row of cells wide and two high, plus borders and a menu's
    // height, from (20, 20). The corners of a QRect are inclusive, hence the - 1. A position file
    // replaces it.
    m_frameRect = QRect(QPoint(20, 20), QPoint(kCellWidth * m_perRow + 2 * bw + 20 - 1,
                                               2 * kCellHeight + 2 * bh + menu + 20 - 1));
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    connect(m_hBar, &QScrollBar::actionTriggered, this, [this](int action) {
        // Ignores the bars while UpdateScrollBars is writing to them.
        if (m_settingBars)
            return;
        // Qt has already moved sliderPosition for the action but not yet the value. The wish is
        // read, the slider put back, and Scroll decides. Offsets are zero or negative, so the
        // bar's position is the offset negated.
        const int pos = m_hBar->sliderPosition();
        // The bar keeps the position the view sets.
        m_hBar->setSliderPosition(-m_scrollX);
        OnHScroll(BarScrollCode(action), pos);
    });
    connect(m_vBar, &QScrollBar::actionTriggered, this, [this](int action) {
        if (m_settingBars)
            return;
        const int pos = m_vBar->sliderPosition();
        m_vBar->setSliderPosition(-m_scrollY);
        OnVScroll(BarScrollCode(action), pos);
    });
    // The command ids are consecutive, and the distance from the first is the name kind, the index
    // into GetNameField's names. id is captured by value because the loop changes it.
    for (std::uint32_t id = res::ID_POSCOPTEXT_ID_ISIN; id <= res::ID_POSCOPTEXT_ID_SYMBOL; ++id)
        AddCommand(id, [this, id] { SetNameKind(int(id - res::ID_POSCOPTEXT_ID_ISIN)); });
    AddCommand(res::ID_POSCOPTEXT_UPLOAD, [this] { Upload(); });
    // The same conditions as in Upload, which checks them again when the command runs.
    AddUpdate(res::ID_POSCOPTEXT_UPLOAD, [](CmdUI& ui) {
        GridActionServices* s = GetGridActionServices();
        ui.Enable(TheUploader() && s && s->HasAdminRights());
    });
    // Without tracking, Qt sends mouse moves only while a button is held, and the popup would not
    // come up on hovering.
    setMouseTracking(true);
    UpdateScrollBars();
}

// The popup is a child of the main window, so it does not go with the view and is deleted here. It
// forgets its cell first, and the watch is removed before the cells that its callback updates.
PosView::~PosView() {
    if (m_popup) {
        m_popup->ForgetCell(m_popup->Cell());
        delete m_popup.data();
    }
    CloseQuery();
    m_cells.clear();
}

// --- cells ---

PosCell* PosView::CellOf(const std::string& key) const {
    auto it = m_cells.find(key);
    return it == m_cells.end() ? nullptr : it->second.get();
}

bool PosView::FindKeyAt(int position, std::string& key) const {
    for (const auto& [k, cell] : m_cells)
        if (cell->position == position) {
            key = k;
            return true;
        }
    return false;
}

// Returns copies, so a caller may change m_cells while it walks the list. Equal positions fall
// back to key order.
std::vector<std::string> PosView::KeysInOrder() const {
    std::vector<std::pair<int, std::string>> order;
    for (const auto& [k, cell] : m_cells)
        order.emplace_back(cell->position, k);
    std::sort(order.begin(), order.end());
    std::vector<std::string> keys;
    for (auto& [pos, k] : order)
        keys.push_back(std::move(k));
    return keys;
}

// Quotes the keys for the query and doubles an apostrophe inside one: AB and O'X give 'AB','O''X'.
std::string PosView::BuildKeyList() const {
    std::string out;
    for (const std::string& k : KeysInOrder()) {
        if (!out.empty())
            out += ",";
        out += "'";
        for (char c : k)
            out += c == '\'' ? std::string("''") : std::string(1, c);
        out += "'";
    }
    return out;
}

bool PosView::GetCellRect(int position, QRect& r) const {
    const int perRow = std::max(1, m_perRow);
    // Content coordinates, before scrolling: with 4 cells a row, position 5 is the second cell of
    // the second row.
    const int left = (position % perRow) * kCellWidth, top = (position / perRow) * kCellHeight;
    r = QRect(left, top, kCellWidth, kCellHeight);
    return true;
}

PosCell* PosView::HitTest(QPoint client) const {
    // The offsets are zero or negative, so subtracting them adds the scrolled distance: client x
    // 10 at an offset of -40 is content x 50.
    const QPoint at = client - QPoint(m_scrollX, m_scrollY);
    for (const auto& [k, cell] : m_cells) {
        QRect r;
        GetCellRect(cell->position, r);
        if (r.contains(at))
            return cell.get();
    }
    return nullptr;
}

// The new cell goes to the end. It has no data yet; the caller runs Requery once it has added what
// it wants.
bool PosView::AddSymbol(const std::string& key) {
    if (key.empty() || m_cells.count(key))
        return false;
    auto cell = std::make_unique<PosCell>();
    cell->position = m_nextPosition++;
    m_cells.emplace(key, std::move(cell));
    return true;
}

int PosView::AddSymbols(const std::string& dropped) {
    std::string text;
    for (char c : dropped)
        if (c != ' ' && c != '\t')
            text += c;
    int added = 0;
    // Cuts the list at each '@': "AB@CD@" gives AB and CD. Text after the last '@' is not added,
    // and an empty entry ends the loop.
    for (std::size_t at = text.find('@'); at != std::string::npos && at > 0; at = text.find('@')) {
        if (AddSymbol(text.substr(0, at)))
            ++added;
        text.erase(0, at + 1);
    }
    // One query for the whole drop, and none when nothing new came.
    if (added > 0) {
        Requery();
        UpdateScrollBars();
        update();
    }
    return added;
}

// Removes the cell and closes its gap: deleting position 1 of 0 to 3 moves 2 and 3 down to 1 and
// 2, and the next free position becomes 3. The query is left to the caller.
void PosView::DeleteCell(const std::string& key) {
    auto it = m_cells.find(key);
    if (it == m_cells.end())
        return;
    PosCell* cell = it->second.get();
    const int position = cell->position;
    // The popup and the drag hold bare pointers to the cell; both are cleared while it still
    // exists.
    if (m_popup)
        m_popup->ForgetCell(cell);
    if (m_dragged == cell)
        m_dragged = nullptr;
    m_cells.erase(it);
    for (auto& [k, c] : m_cells)
        if (c->position > position)
            --c->position;
    --m_nextPosition;
}

bool PosView::RemoveSymbol(const std::string& key) {
    if (!m_cells.count(key))
        return false;
    DeleteCell(key);
    Requery();
    UpdateScrollBars();
    repaint();
    return true;
}

// The first cell makes room and the new symbol joins at the end: with A, B, C shown, D gives B, C,
// D. A view of one cell thus simply switches symbol.
void PosView::FollowSymbol(const std::string& symbol) {
    std::string first;
    if (!m_cells.empty() && FindKeyAt(0, first))
        DeleteCell(first);
    AddSymbol(symbol);
    Requery();
    UpdateScrollBars();
    update();
}

// --- query ---

void PosView::RemoveWatch() {
    // The watcher belongs to m_query, so this has to come before the query is reset. Clearing the
    // handle makes a second call harmless.
    if (m_watch && m_query)
        m_query->JoinedWatcher().Remove(m_watch);
    m_watch = nullptr;
}

void PosView::CloseQuery() {
    RemoveWatch();
    if (m_query) {
        if (m_query->IsOpen())
            m_query->Close();
        m_query.reset();
    }
    m_depthOpened = false;
}

// Rebuilds the joined record set from nothing. The result is 0 without cells and 1 otherwise, even
// when a query failed to open.
int PosView::Requery() {
    CloseQuery();
    if (m_cells.empty())
        return 0;
    m_query = std::make_unique<ZRset>();
    m_query->SetJoinKey("SymbolID");
    const std::string keys = BuildKeyList();
    m_sqlText = DepthQuery(keys);
    // A failure here is swallowed so that the statistics can still be tried; m_depthOpened then
    // keeps ReadRow away from the numbered columns.
    try {
        m_query->Open(2, m_sqlText, 0);
    } catch (const std::exception&) {
    }
    // The depth columns are read by place: only when their result is the first one.
    m_depthOpened = m_query->IsOpen() != 0;
    m_sqlText = StatsQuery(keys);
    try {
        m_query->Open(2, m_sqlText, 0);
    } catch (const std::exception&) {
    }
    // Watching starts after both queries, and RefreshAll then loads the records that are already
    // there.
    m_watch = m_query->JoinedWatcher().Add(1, &PosView::OnWatchEvent, this);
    RefreshAll();
    return 1;
}

int PosView::RefreshAll() {
    if (!m_query)
        return 0;
    int found = 0;
    for (const std::string& key : KeysInOrder()) {
        if (!m_cells.count(key))
            continue;
        // SeekKey makes the key's record the current one, and ReadRow reads whatever record is
        // current. A symbol without a record keeps its old values.
        Row row(kRowSize);
        if (!m_query->SeekKey(key))
            continue;
        ++found;
        const std::string id = ReadRow(row);
        if (!id.empty() && id != " ")
            UpdateCell(id, row);
    }
    return found;
}

// An empty field, or no query, gives one space. That is why callers test an id against " " as well
// as against the empty string.
bool PosView::GetFieldText(const std::string& field, std::string& out) const {
    out = m_query ? m_query->GetVariant(field).ToString() : std::string();
    if (out.empty())
        out = " ";
    return true;
}

bool PosView::GetFieldTextAt(int column, std::string& out) const {
    out = m_query ? m_query->GetVariant(column).ToString() : std::string();
    if (out.empty())
        out = " ";
    return true;
}

// Interleaves quantity and price, which lie 5 columns apart. For a = 15 and b = 1, row[15] is
// column 1, row[16] column 6, row[17] column 2, and so on up to row[24], column 10.
void PosView::CopyDepthPairs(int a, int b, Row& row) const {
    for (int i = 0; i < 5; ++i, a += 2, b += 1) {
        GetFieldTextAt(b, row[std::size_t(a)]);
        GetFieldTextAt(b + 5, row[std::size_t(a + 1)]);
    }
}

void PosView::GetNameField(std::string& field) const {
    static const char* const names[] = {"SymbolID", "Name_Eng", "Name_Arab", "Reuters",
                                        "Symbol_Code"};
    // The range is checked here because a position file may bring a kind outside it, which would
    // index past the names. field then stays as it was.
    if (m_nameKind >= 0 && m_nameKind <= 4)
        field = names[m_nameKind];
}

// Turns the current record into a row whose places UpdateCell relies on: 0 name, 1 time, 4 last
// price, 7 volume, 10 change, 12 high, 13 low, 15 to 24 asks, 33 to 42 bids. Returns the record's
// symbol.
std::string PosView::ReadRow(Row& row) {
    row.assign(kRowSize, std::string());
    GetFieldText("Volume", row[7]);
    std::string ticker;
    GetFieldText("TickerTime", ticker);
    row[1] = TradeTime(ticker);
    GetFieldText("High", row[12]);
    GetFieldText("Low", row[13]);
    GetFieldText("Deal_Last", row[4]);
    std::string close;
    GetFieldText("Close", close);
    const double last = ParseNumber(row[4]), prev = ParseNumber(close);
    // Without a previous close there is no change to show.
    if (prev != 0 && std::isfinite(prev)) {
        char buf[64];
        // The change in per cent: a last price of 10.50 after a close of 10.00 gives "5.00".
        std::snprintf(buf, sizeof buf, "%0.2f", (last - prev) * 100 / prev);
        row[10] = buf;
    }
    std::string field;
    GetNameField(field);
    GetFieldText(field, row[0]);
    if (m_depthOpened) {
        CopyDepthPairs(15, 1, row);
        CopyDepthPairs(33, 11, row);
    }
    std::string id;
    GetFieldText("SymbolID", id);
    return id;
}

// Merges a row into its cell: last price, volume, change and depth are replaced, while the range
// widens and the time moves forward. A key not yet shown gets a cell; an empty key is dropped.
void PosView::UpdateCell(const std::string& key, const Row& row) {
    PosCell* cell = CellOf(key);
    if (cell == nullptr) {
        AddSymbol(key);
        cell = CellOf(key);
        if (cell == nullptr)
            return;
        cell->name = Entry(row, 0);
        UpdateScrollBars();
    }
    cell->name = Entry(row, 0);
    const double hi = ParseNumber(Entry(row, 12)), lo = ParseNumber(Entry(row, 13));
    // A last price of -1 marks a cell that has had no record yet; its first one sets the range
    // outright.
    if (cell->last == -1) {
        cell->high = hi;
        cell->low = lo;
        cell->volume = ParseNumber(Entry(row, 7));
    }
    if (hi > cell->high)
        cell->high = hi;
    // A low of 0 or less in the row is ignored, and one in the cell gives way to the first
    // positive value.
    if (lo > 0 && (cell->low <= 0 || lo < cell->low))
        cell->low = lo;
    const std::string t = Entry(row, 1);
    // The whole hh:mm:ss of the stored "{hh:mm:ss}": an earlier second never replaces it.
    const std::string shown = cell->time.size() > 1 ? cell->time.substr(1, 8) : std::string();
    // Times of the form hh:mm:ss sort as text, so with "{10:15:30}" stored, 10:15:29 is ignored
    // and 10:15:31 taken. An empty stored time, "{}", has 2 characters and is replaced. Keys that
    // begin with '^' take the row's time whatever it is.
    if (cell->time.size() < 3 || platform::AsciiUpper(t) > platform::AsciiUpper(shown) ||
        (!key.empty() && key[0] == '^'))
        cell->time = "{" + t + "}";
    cell->last = ParseNumber(Entry(row, 4));
    cell->volume = ParseNumber(Entry(row, 7));
    std::string c = Entry(row, 10);
    if (c.size() > 2 && c.compare(c.size() - 2, 2, " %") == 0)
        c.erase(c.size() - 2);
    cell->change = c;
    // A trade outside the range stretches it: a last price of 10.20 over a high of 10.00 makes the
    // high 10.20. The range bar in PosCell::Paint thus contains the last price.
    if (cell->high == 0 || cell->high < cell->last)
        cell->high = cell->last;
    if (cell->low == 0 || cell->low > cell->last)
        cell->low = cell->last;
    DepthSide asks{}, bids{};
    for (int k = 0; k < 5; ++k) {
        asks[std::size_t(k)] = {ParseNumber(Entry(row, std::size_t(15 + 2 * k))),
                                ParseNumber(Entry(row, std::size_t(16 + 2 * k)))};
        bids[std::size_t(k)] = {ParseNumber(Entry(row, std::size_t(33 + 2 * k))),
                                ParseNumber(Entry(row, std::size_t(34 + 2 * k)))};
    }
    cell->SetDepth(asks, bids, cell->time);
    PaintCell(*cell);
}

void PosView::PaintCell(const PosCell& cell) {
    // A hidden view keeps its new values in the cell and draws them when it is next painted.
    if (!isVisible())
        return;
    QRect r;
    GetCellRect(cell.position, r);
    // At once, this cell only.
    repaint(r.translated(m_scrollX, m_scrollY).intersected(ClientArea()));
}

// The static callback of the watcher; context is the view given to Add. The row is read from the
// query's current record.
int PosView::OnWatchEvent(long, unsigned long event, void* context, void*, void*, void*) {
    auto* view = static_cast<PosView*>(context);
    switch (event) {
    case 1:
        // The handle is dropped without Remove, so RemoveWatch will not pass it on later.
        view->m_watch = nullptr;
        return 0;
    case 3:
    case 5: {
        Row row(kRowSize);
        const std::string id = view->ReadRow(row);
        if (!id.empty() && id != " ") {
            view->UpdateCell(id, row);
            // UpdateCell repaints the cell in the view; the popup is a widget of its own and needs
            // its own update.
            if (view->m_popup && view->m_popup->IsShown())
                view->m_popup->update();
        }
        return 0;
    }
    default:
        return 0;
    }
}

void PosView::SetNameKind(int kind) {
    m_nameKind = kind;
    // The names are copied into the cells by ReadRow, so the records have to be read again.
    Requery();
    update();
}

// --- painting, scrolling ---

QRect PosView::ClientArea() const {
    // The bars' strips are taken off even when the bars are disabled, since they stay visible. A
    // view smaller than its bars gets an empty area, not a negative one.
    return QRect(0, 0, std::max(0, width() - m_vBar->sizeHint().width()),
                 std::max(0, height() - m_hBar->sizeHint().height()));
}

void PosView::paintEvent(QPaintEvent* e) {
    DC dc(this);
    dc.SelectClipRect(ClientArea());
    dc.FillSolidRect(ClientArea(), 0xFFFFFF);
    // From here on drawing is in content coordinates, as GetCellRect gives them. The area to
    // repaint is moved the same way: at a vertical offset of -100, its top 0 becomes 100.
    dc.SetViewportOrg(m_scrollX, m_scrollY);
    const QRect want = e->rect().translated(-m_scrollX, -m_scrollY);
    // Cells never overlap: any order paints the same.
    for (const auto& [key, held] : m_cells) {
        const PosCell& cell = *held;
        QRect r;
        GetCellRect(cell.position, r);
        if (!r.intersects(want))
            continue;
        cell.Paint(dc, r, m_scrollX, m_scrollY);
        ++m_paintedCells;
    }
    dc.SetViewportOrg(0, 0);
}

void PosView::resizeEvent(QResizeEvent* e) {
    View::resizeEvent(e);
    const int bw = m_vBar->sizeHint().width(), bh = m_hBar->sizeHint().height();
    m_hBar->setGeometry(0, height() - bh, std::max(0, width() - bw), bh);
    m_vBar->setGeometry(width() - bw, 0, bw, std::max(0, height() - bh));
    // The visible size is the bars' page, so they are set again after a resize.
    UpdateScrollBars();
}

void PosView::UpdateScrollBars() {
    m_settingBars = true;
    const QRect client = ClientArea();
    const int count = Count(), perRow = std::max(1, m_perRow);
    int hEnd = kCellWidth * std::min(perRow, count);
    // When scrolled content would now fit, the end is stretched so that the position stays in
    // range. With a client of 1000, content of 800 and an offset of -200, the end is 1200, the
    // range 0 to 200 and the slider at 200.
    if (m_scrollX < 0 && client.width() >= hEnd)
        hEnd = client.width() - m_scrollX;
    // Rounds up to whole rows: 9 cells at 4 a row take 3.
    int vEnd = ((count + perRow - 1) / perRow) * kCellHeight;
    if (m_scrollY < 0 && client.height() >= vEnd)
        vEnd = client.height() - m_scrollY;
    // Disabled, not hidden, when everything shows.
    auto set = [](QScrollBar* bar, int end, int page, int pos) {
        // The range goes before the value, because the bar clamps a value to the range it has.
        bar->setRange(0, std::max(0, end - page));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(5);
        bar->setValue(pos);
        bar->setEnabled(end > page);
    };
    set(m_hBar, hEnd, client.width(), -m_scrollX);
    set(m_vBar, vEnd, client.height(), -m_scrollY);
    m_settingBars = false;
}

void PosView::OnHScroll(int code, int position) {
    Scroll(true, code, position);
}

void PosView::OnVScroll(int code, int position) {
    Scroll(false, code, position);
}

// One routine for both directions, on an offset that is zero or negative. Lines move by 5 pixels;
// pages and the thumb land on cell edges.
void PosView::Scroll(bool horizontal, int code, int position) {
    int& offset = horizontal ? m_scrollX : m_scrollY;
    const int size = horizontal ? kCellWidth : kCellHeight;
    const QRect client = ClientArea();
    const int page = horizontal ? client.width() : client.height();
    const int count = Count(), perRow = std::max(1, m_perRow);
    int end = horizontal ? kCellWidth * std::min(perRow, count)
                         : ((count + perRow - 1) / perRow) * kCellHeight;
    if (offset < 0 && page >= end)
        end = page - offset;
    const int a = std::abs(offset);
    switch (code) {
    case SB_LINELEFT:
        if (offset < 0) {
            offset += 5;
            update();
        }
        break;
    case SB_LINERIGHT:
        // The end of the content is already in view, so nothing moves.
        if (a + page >= end)
            return;
        offset -= 5;
        update();
        break;
    case SB_PAGELEFT:
        if (offset < 0) {
            // Goes to the edge before the current cell: with a cell size of 100 and an offset of
            // -250, page left gives -100 and page right -300.
            offset = -size * std::max(0, a / size - 1);
            update();
        }
        break;
    case SB_PAGERIGHT:
        if (a + page >= end)
            return;
        offset = -size * (a / size + 1);
        update();
        break;
    case SB_THUMBTRACK: {
        // The thumb moves the view by whole cells: with a size of 100, position 250 gives an
        // offset of -200, and small moves within one cell change nothing.
        const int k = position / size;
        if (k != a / size) {
            offset = -k * size;
            update();
        }
        break;
    }
    default:
        break;
    }
    // Also brings the slider back in line with the offset when the thumb did not reach another
    // cell.
    UpdateScrollBars();
}

// --- mouse and popup ---

QPoint PosView::CursorPos() const {
    return QCursor::pos();
}

QWidget* PosView::Frame() const {
    return dynamic_cast<MDIChildWnd*>(parentWidget());
}

QWidget* PosView::MainWindow() const {
    QWidget* top = window();
    // A view in an MDI child: the main window is the top-level above the MDI area.
    return top ? top : const_cast<PosView*>(this);
}

void PosView::HidePopup() {
    // Also cancels a popup that is still waiting for its second to pass.
    KillTimer(kPosPopupTimer);
    if (m_popup && m_popup->IsShown())
        m_popup->Show(false);
}

// Restarts a one-second timer on each move over a cell with data, so the popup comes up once the
// mouse rests. Moving off the anchor hides it, and during a drag nothing happens.
void PosView::MouseMove(QPoint p) {
    if (m_dragging)
        return;
    if (m_popup && m_popup->IsShown() && p != m_popup->GetAnchor())
        HidePopup();
    KillTimer(kPosPopupTimer);
    PosCell* cell = HitTest(p);
    if (cell != nullptr && cell->last != -1 && m_popup) {
        SetTimer(kPosPopupTimer, 1000);
        m_popup->SetCell(cell);
        m_popup->SetAnchor(p);
    }
}

void PosView::ButtonDown(QPoint p) {
    // A single cell cannot be dragged, so it cannot be dragged out and removed either.
    if (Count() < 2)
        return;
    PosCell* cell = HitTest(p);
    if (cell == nullptr)
        return;
    HidePopup();
    setCursor(Qt::SizeAllCursor);
    m_dragging = true;
    m_dragged = cell;
    // Asks for the message that WindowProc hands to MouseLeft when the cursor leaves the view
    // during the drag.
    TrackMouseLeave(this);
}

void PosView::EndDrag() {
    m_dragging = false;
    m_dragged = nullptr;
    unsetCursor();
}

void PosView::ButtonUp(QPoint p) {
    if (!m_dragging)
        return;
    PosCell* target = HitTest(p);
    if (target != nullptr && m_dragged != nullptr && target != m_dragged) {
        const int from = m_dragged->position, to = target->position;
        // Shifts the cells between the two places by one, which keeps the positions without gaps.
        // Dragging 3 to 1 moves 1 and 2 to 2 and 3; dragging 1 to 3 moves 2 and 3 to 1 and 2. The
        // dragged cell is shifted too and then gets its place below.
        for (auto& [k, c] : m_cells) {
            if (to < from && c->position >= to && c->position <= from)
                ++c->position;
            else if (to > from && c->position >= from && c->position <= to)
                --c->position;
        }
        m_dragged->position = to;
        update();
    }
    EndDrag();
}

// Leaving the view with a cell in hand removes its symbol. A cell deleted during the drag has
// already cleared m_dragged, and then the drag just ends.
void PosView::MouseLeft() {
    if (!m_dragging)
        return;
    std::string key;
    if (m_dragged != nullptr && FindKeyAt(m_dragged->position, key))
        RemoveSymbol(key);
    EndDrag();
}

void PosView::mousePressEvent(QMouseEvent* e) {
    View::mousePressEvent(e);
    if (e->button() == Qt::LeftButton)
        ButtonDown(e->position().toPoint());
}

void PosView::mouseMoveEvent(QMouseEvent* e) {
    View::mouseMoveEvent(e);
    MouseMove(e->position().toPoint());
}

void PosView::mouseReleaseEvent(QMouseEvent* e) {
    View::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton)
        ButtonUp(e->position().toPoint());
}

void PosView::leaveEvent(QEvent* e) {
    View::leaveEvent(e);
    // The popup belongs to the cell under the cursor.
    if (!m_dragging)
        HidePopup();
}

void PosView::OnTimer(std::uint32_t id) {
    if (id == kPosRefreshTimer) {
        if (!m_query) {
            Requery();
        } else {
            // Reads the open query again from its first record without reopening it.
            m_query->MoveFirst();
            RefreshAll();
            if (m_popup && m_popup->IsShown())
                m_popup->update();
        }
        return;
    }
    if (id != kPosPopupTimer)
        return;
    // The timer repeats until killed, and one showing is enough.
    KillTimer(kPosPopupTimer);
    const QPoint cursor = CursorPos();
    // The cursor may have left the view during the wait.
    if (!m_popup || !rect().contains(mapFromGlobal(cursor)))
        return;
    QWidget* parent = m_popup->parentWidget();
    // A child is placed in its parent's coordinates, so the global cursor position is converted.
    m_popup->move(parent ? parent->mapFromGlobal(cursor) : cursor);
    m_popup->raise();
    m_popup->Show(true);
}

LRESULT PosView::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_MOUSELEAVE_CLIENT) {
        MouseLeft();
        return 0;
    }
    if (msg == res::MsgSymbolSelected) {
        // lParam carries a pointer to the symbol's text; null is accepted and does nothing.
        if (const auto* symbol = reinterpret_cast<const std::string*>(lParam))
            FollowSymbol(*symbol);
        return 0;
    }
    return View::WindowProc(msg, wParam, lParam);
}

// --- first show, menu, upload, file ---

void PosView::showEvent(QShowEvent* e) {
    View::showEvent(e);
    // Runs at each show. The frame's placement, the font and the bars are set again; the drop
    // target and the first query are made once, under m_initialised.
    InitialUpdate();
}

void PosView::InitialUpdate() {
    if (!m_initialised) {
        m_dropTarget = std::make_unique<PosDropTarget>(*this);
        m_dropTarget->Register(this);
    }
    if (auto* frame = dynamic_cast<MDIChildWnd*>(parentWidget()); frame && m_frameRect.isValid()) {
        WindowPlacement place = frame->GetWindowPlacement();
        place.normalPosition = m_frameRect;
        frame->SetWindowPlacement(place);
    }
    if (!m_popup) {
        // A child of the main window, so the popup can reach past the view's edges. SetCell
        // replaces the size given here.
        m_popup = new Info2(MainWindow());
        m_popup->SetDlgCtrlID(kPosPopupId);
        m_popup->setGeometry(0, 0, 500, 500);
        m_popup->SetBackColor(kPosPopupBack);
    }
    setFont(PosFont());
    if (!m_initialised) {
        m_initialised = true;
        Requery();
    }
    UpdateScrollBars();
}

HMENU PosView::BuildContextMenu() const {
    std::optional<Menu> copy = FirstPopup(res::IDR_POS_CONTEXT);
    if (!copy)
        return 0;
    // The kind doubles as the position of its entry in the first submenu. The mark goes on the
    // copy, so the resource keeps none.
    if (m_nameKind >= 0 && m_nameKind <= 4)
        if (Menu* ids = copy->GetSubMenu(0))
            ids->CheckMenuItem(std::uint32_t(m_nameKind), MF_BYPOSITION | MF_CHECKED);
    return CreateMenuFrom(std::move(*copy));
}

void PosView::contextMenuEvent(QContextMenuEvent* e) {
    e->accept();
    CMenu menu;
    if (!menu.Attach(BuildContextMenu()))
        return;
    TrackGMenuPopup(&menu, 2, e->globalPos().x(), e->globalPos().y(), this);
}

void PosView::Upload() {
    GridActionServices* s = GetGridActionServices();
    if (!TheUploader() || !s || !s->HasAdminRights())
        return;
    // The uploader gets the positions in the same layout that a saved file has.
    platform::Archive ar;
    SerializePositions(ar);
    TheUploader()(*this, ar.Buffer());
}

// Writes or reads the frame rectangle, the cells per row, the name kind and the symbols in display
// order. Reading adds the symbols after those already shown.
void PosView::SerializePositions(platform::Archive& ar) {
    if (ar.IsStoring()) {
        QRect r = m_frameRect;
        if (auto* frame = dynamic_cast<MDIChildWnd*>(parentWidget())) {
            const QRect placed = frame->GetWindowPlacement().normalPosition;
            if (placed.isValid())
                r = placed;
        }
        ar.WriteLong(r.left());
        ar.WriteLong(r.top());
        // Right and bottom are stored exclusive and lose the 1 again on reading.
        ar.WriteLong(r.right() + 1);
        ar.WriteLong(r.bottom() + 1);
        // A negative number where a count could stand announces the two values that follow. Three
        // symbols at 4 a row and kind 0 are written as -1, 4, 0, 3 and the keys.
        ar.WriteLong(-1);
        ar.WriteLong(m_perRow);
        ar.WriteLong(m_nameKind);
        // Every cell, by position, so that none is lost however the positions stand.
        const std::vector<std::string> keys = KeysInOrder();
        ar.WriteLong(std::int32_t(keys.size()));
        for (const std::string& k : keys)
            ar.WriteString(k);
        return;
    }
    std::int32_t rect[4];
    for (std::int32_t& v : rect)
        v = ar.ReadLong();
    platform::Archive::CheckScreenRect(rect[0], rect[1], rect[2], rect[3], "the frame rectangle");
    int perRow = m_perRow, nameKind = m_nameKind;
    std::int32_t count = ar.ReadLong();
    // A count of 0 or more here is the symbol count itself, and the cells per row and the name
    // kind stay as they are.
    if (count < 0) {
        perRow = ar.ReadLong();
        nameKind = ar.ReadLong();
        count = ar.ReadLong();
    }
    // Each key takes at least its length byte.
    if (count < 0 || std::size_t(count) > ar.Remaining())
        throw platform::ArchiveError("a position file with a bad symbol count");
    std::vector<std::string> keys;
    for (std::int32_t i = 0; i < count; ++i)
        keys.push_back(ar.ReadString());
    // Whole before anything changes.
    m_frameRect = QRect(QPoint(rect[0], rect[1]), QPoint(rect[2] - 1, rect[3] - 1));
    // The cells' places are divided by it.
    m_perRow = perRow >= 1 && perRow <= 6 ? perRow : ReadPosPerRow();
    m_nameKind = nameKind;
    for (const std::string& k : keys)
        AddSymbol(k); // a repeated key is read once
    // Before the first show the cells just wait: InitialUpdate runs the query for them.
    if (m_initialised) {
        Requery();
        UpdateScrollBars();
        update();
    }
}

} // namespace olbem
