/*
 * Shows three indexes in a band from a cache of field texts, one row for each index. OpenQuery
 * opens the record set, registers a watch and fills the cache; later watch events reach it through
 * OnEvent, LoadField and SetField, which asks for a repaint when a drawn field is set. Painting
 * reads only the cache and the theme colours, never the query. The watch holds a raw pointer to
 * the bar, so it has to be removed before the bar goes.
 */
#include "workstation/views/IndexBar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/Resources.h"
#include "recordsets/records/WRecord.h"
#include "recordsets/records/Watcher.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace {

using namespace platform::gui;

// The column order must match the Field enum, whose values serve as column indexes when records
// are read.
constexpr const char* kQuery =
    "Select LastTradePrice, DailyHighPrice, DailyLowPrice, YestClose, TodaysVol, TodaysValue, "
    "SymbolID from SymbolMarketStats where SymbolID _ 'IDX' Order By SymbolID";
constexpr int kGap = 30;

// The row is also the drawing position from left to right. It doesn't follow the query's order,
// where IDX100 sorts as text before IDX30.
int RowOfSymbol(const std::string& symbol) {
    if (symbol == "IDX30")
        return 0;
    if (symbol == "IDX70")
        return 1;
    if (symbol == "IDX100")
        return 2;
    return -1;
}

// Red sits in the low byte and blue in the third, so 0xFF0000 is blue and 0x0000FF is red.
QColor FromColorRef(std::uint32_t c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// A slot neither the theme nor a default fills reads as 0xFFFFFFFF.
std::uint32_t SlotColour(const XThemeBase& theme, int slot, std::uint32_t fallback) {
    const std::uint32_t c = theme.GetColor(slot);
    return c == 0xFFFFFFFFu ? fallback : c;
}

std::string Fixed2(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%0.2f", v);
    return buf;
}

// The rebar's band that holds the window; -1 when none does.
int BandOf(ReBarCtrl& rebar, const QWidget* child) {
    for (int b = 0; b < rebar.GetBandCount(); ++b) {
        REBARBANDINFO info;
        info.fMask = RBBIM_CHILD;
        rebar.GetBandInfo(b, info);
        if (info.hwndChild == child)
            return b;
    }
    return -1;
}

} // namespace

// A last of "2050" on a close of "2000" gives d = 50, change "50.00", percent "2.50" and an up
// arrow. The change is printed without its sign; direction shows in the percent, the colour and
// the arrow.
IndexPieces MakeIndexPieces(const std::string& lastText, const std::string& closeText) {
    IndexPieces out;
    // atof gives 0 for empty or non-numeric text, so these fall back to the close as well. The
    // difference is then 0 and no arrow appears.
    out.last = std::atof(lastText.c_str()) > 0 ? lastText : closeText;
    const double close = std::atof(closeText.c_str());
    double percent = 0;
    // Without a usable close there is no change to show.
    if (!out.last.empty() && !closeText.empty() && close != 0 && std::isfinite(close)) {
        const double d = std::atof(out.last.c_str()) - close;
        percent = d * 100 / close;
        if (std::isfinite(percent)) {
            // A last of 10000.4 on a close of 10000 is a change of 0.40 but only 0.004 percent.
            // That prints as "0.00", so the value keeps its default colour and gets no arrow.
            out.percent = Fixed2(percent);
            out.change = Fixed2(std::fabs(d));
            // The shown text decides: a change that prints as 0.00 is no change.
            percent = std::atof(out.percent.c_str());
        } else {
            percent = 0;
        }
    }
    if (percent > 0) {
        out.valueColour = 0xFF0000;
        out.arrow = 1;
    } else if (percent < 0) {
        out.valueColour = 0x0000FF;
        out.arrow = -1;
    }
    return out;
}

IndexBar::IndexBar(QWidget* parent) : View(parent), XThemeBase(this, kThemeCategory) {
    SetDefaultColor(kSlotText, 0x404040);
    const QColor menu = QApplication::palette().color(QPalette::Window);
    // Packed with red in the low byte, the layout FromColorRef takes apart.
    SetDefaultColor(kSlotBackground,
                    std::uint32_t(menu.red() | (menu.green() << 8) | (menu.blue() << 16)));
    AddCommand(res::ID_CONTEXT_HIDE_BVIEW, [this] { HideBand(); });
    AddCommand(res::ID_CONTEXT_REMOVE_BVIEW, [this] { RemoveBand(); });
    AddCommand(res::ID_CONTEXT_SHOWHIDDEN2, [this] { ShowHidden(); });
}

IndexBar::~IndexBar() {
    // The watch goes before the query it was taken from, and while the members OnEvent writes to
    // still exist. It is already null if the watch ended first.
    if (m_watch != nullptr)
        kelmora::Watcher::RemoveWatch(m_watch);
    m_watch = nullptr;
    m_query.reset();
}

const std::string& IndexBar::Field(int row, int field) const {
    // Returned by reference, so the empty text has to outlive the call.
    static const std::string none;
    if (row < 0 || row > 2 || field < 0 || field >= kFields)
        return none;
    return m_rows[std::size_t(row)][std::size_t(field)];
}

void IndexBar::SetField(int field, const std::string& text, int row) {
    if (row < 0 || row > 2 || field < 0 || field >= kFields)
        return;
    m_rows[std::size_t(row)][std::size_t(field)] = text;
    // Only what is drawn repaints.
    if (field == LastTradePrice || field == YestClose || field == SymbolID)
        update();
}

int IndexBar::OpenQuery() {
    // Once the query object exists, further calls return 1 without filling again, even if the
    // first one returned 0 or the query did not open.
    if (m_query)
        return 1;
    m_query = std::make_unique<ZRset>();
    m_query->Open(2, kQuery, 0);
    // OnEvent is static, so the bar passes itself as the context to get its pointer back.
    m_watch = m_query->Watch(1, &IndexBar::OnEvent, this);
    if (!m_query->IsOpen())
        return 1;
    for (m_query->MoveFirst(); !m_query->IsEOF(); m_query->MoveNext()) {
        std::string symbol;
        m_query->GetFieldValue(SymbolID, symbol);
        // With a further symbol such as IDX50 sorted between IDX30 and IDX70, the fill stops there
        // and the IDX70 row stays empty until an event brings it.
        const int row = RowOfSymbol(symbol);
        // A further index between the three ends the first fill; its rows come with updates.
        if (row < 0) {
            m_query->MoveFirst();
            return 0;
        }
        for (int f = 0; f < kFields; ++f) {
            std::string text;
            m_query->GetFieldValue(f, text);
            SetField(f, text, row);
        }
    }
    m_query->MoveFirst();
    return 1;
}

void IndexBar::LoadField(int field, const void* record) {
    // A negative field stands for the whole record, as an insert passes it.
    if (field < 0) {
        for (int f = 0; f < kFields; ++f)
            LoadField(f, record);
        return;
    }
    if (!m_query || field >= kFields)
        return;
    const auto* r = static_cast<const kelmora::WRecord*>(record);
    std::string symbol, text;
    // Values come from the event's record, not from the query's current position. The symbol is
    // read first because it decides the row.
    m_query->GetFieldValue(r, SymbolID, symbol);
    m_query->GetFieldValue(r, field, text);
    const int row = RowOfSymbol(symbol);
    if (row < 0)
        return;
    // A row the first fill did not reach learns its symbol with its first change.
    if (m_rows[std::size_t(row)][SymbolID].empty())
        SetField(SymbolID, symbol, row);
    SetField(field, text, row);
}

int IndexBar::OnEvent(long, unsigned long event, void* context, void*, void* item, void*) {
    auto* self = static_cast<IndexBar*>(context);
    switch (event) {
    case kelmora::WatchGoingAway:
        // The watch is ending by itself; forgetting it keeps the destructor from removing it a
        // second time.
        self->m_watch = nullptr;
        break;
    case kelmora::WatchInsert:
        self->LoadField(-1, item);
        break;
    case kelmora::WatchUpdate: {
        if (!self->m_query)
            break;
        std::vector<int> changed;
        // An update loads just the columns that changed, so a change in volume alone causes no
        // repaint.
        self->m_query->GetChangedColumns(static_cast<const kelmora::WRecord*>(item), changed);
        for (int f : changed)
            self->LoadField(f, item);
        break;
    }
    default:
        break;
    }
    return 0;
}

std::array<QPoint, 3> IndexBar::ArrowPoints(int up, int x, int top, int bottom) {
    // The arrow is 12 wide and 6 high, around the middle of the bar. With x 0, top 0 and bottom
    // 24, y is 9 and an up arrow has its tip at (8, 10) and its base from (2, 16) to (14, 16).
    const int y = top + (bottom - top) / 2 - 3;
    if (up > 0)
        return {QPoint(x + 8, y + 1), QPoint(x + 14, y + 7), QPoint(x + 2, y + 7)};
    return {QPoint(x + 8, y + 7), QPoint(x + 2, y + 1), QPoint(x + 14, y + 1)};
}

int IndexBar::DrawIndex(QPainter& p, int row, int left) {
    const auto& f = m_rows[std::size_t(row)];
    const IndexPieces pieces = MakeIndexPieces(f[LastTradePrice], f[YestClose]);
    const QColor text = FromColorRef(SlotColour(*this, kSlotText, 0x404040));
    const QColor value = FromColorRef(pieces.valueColour);
    // The labels are drawn even when change and percent are empty, so the layout keeps its order
    // without a usable close.
    const std::pair<std::string, QColor> parts[] = {
        {f[SymbolID] + ": ", text}, {pieces.last, value}, {" Diff: ", text},
        {pieces.change, value},     {" %: ", text},       {pieces.percent, value},
    };
    const QFontMetrics metrics(p.font());
    int x = left;
    for (const auto& [piece, colour] : parts) {
        const QString s = QString::fromStdString(piece);
        const int w = metrics.horizontalAdvance(s);
        p.setPen(colour);
        p.drawText(QRect(x, 0, w, height()), Qt::AlignVCenter | Qt::TextSingleLine, s);
        x += w + 1;
    }
    // Here x is already one past the last piece, the origin ArrowPoints expects. The corners reach
    // x + 14, and the 16 added below keeps the next index clear of them.
    if (pieces.arrow != 0) {
        const auto pts = ArrowPoints(pieces.arrow, x, 0, height());
        QPainterPath path;
        path.moveTo(pts[0]);
        path.lineTo(pts[1]);
        path.lineTo(pts[2]);
        path.closeSubpath();
        p.setPen(text);
        p.setBrush(FromColorRef(pieces.arrow > 0 ? 0xFF0000 : 0x0000FF));
        p.drawPath(path);
        p.setBrush(Qt::NoBrush);
        x += 16;
    }
    return x;
}

void IndexBar::paintEvent(QPaintEvent* e) {
    View::paintEvent(e);
    QPainter p(this);
    const QColor menu = QApplication::palette().color(QPalette::Window);
    p.fillRect(rect(), FromColorRef(SlotColour(
                           *this, kSlotBackground,
                           std::uint32_t(menu.red() | (menu.green() << 8) | (menu.blue() << 16)))));
    // Reset before the early return, so an index not drawn in this pass reports -1 and not its old
    // edge.
    m_drawnRight = {-1, -1, -1};
    // Nothing before the first index has its symbol.
    if (m_rows[0][SymbolID].empty())
        return;
    int x = 0;
    for (int row = 0; row < 3; ++row) {
        m_drawnRight[std::size_t(row)] = DrawIndex(p, row, x);
        // An index ending at 200 puts the start of the next at 230.
        x = m_drawnRight[std::size_t(row)] + kGap;
    }
}

LRESULT IndexBar::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg == res::WmThemeRelayout) {
        // Colours are looked up on each paint, so a repaint is enough to take up a new theme.
        update();
        return 0;
    }
    return View::WindowProc(msg, wParam, lParam);
}

void IndexBar::contextMenuEvent(QContextMenuEvent* e) {
    // Accepted even when no menu follows, so the event does not travel on to the parent widget.
    e->accept();
    if (dynamic_cast<ReBarCtrl*>(parentWidget()) == nullptr)
        return;
    // The main window learns which bar the menu is for before the menu opens. A bar without a
    // parent is its own window(), hence the check against this.
    if (Window* main = Window::FromWidget(window()); main && main != this)
        main->SendMessage(res::WmBandContextTarget, 0, reinterpret_cast<LPARAM>(this));
    std::optional<Menu> base = Resources::LoadMenu(res::IDR_BVIEW);
    if (!base)
        return;
    // Its second popup, "Context"; the first is the ticker tape's.
    const Menu* popup = base->GetSubMenu(1);
    CMenu menu;
    // The popup belongs to the loaded menu, so a clone is attached in its place.
    if (popup && menu.Attach(CreateMenuFrom(popup->Clone())))
        TrackGMenuPopup(&menu, TPM_RIGHTBUTTON, e->globalPos().x(), e->globalPos().y(), this);
}

void IndexBar::HideBand() {
    auto* rebar = dynamic_cast<ReBarCtrl*>(parentWidget());
    if (!rebar)
        return;
    if (const int b = BandOf(*rebar, this); b >= 0)
        rebar->ShowBand(b, false);
    if (rebar->GetBandCount() == 0)
        rebar->hide();
}

void IndexBar::RemoveBand() {
    // Fetched before the band is deleted, since parentWidget() can't be asked once this window may
    // be gone.
    auto* rebar = dynamic_cast<ReBarCtrl*>(parentWidget());
    if (!rebar)
        return;
    if (const int b = BandOf(*rebar, this); b >= 0)
        rebar->DeleteBand(b);
    // This window may be gone with its band: only the rebar is touched now.
    if (rebar->GetBandCount() == 0)
        rebar->hide();
}

void IndexBar::ShowHidden() {
    if (Window* main = Window::FromWidget(window()); main && main != this)
        main->PostMessage(WM_COMMAND, res::ID_CONTEXT_SHOWHIDDEN, 0);
}

} // namespace olbem
