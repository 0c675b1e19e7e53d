/*
 * Draws and drives a grid list whose data, cell styles and actions come from an attached view.
 * When wrapped, one record fills several list items; MapCell turns record and column into item and
 * sub-item, and CellUnder goes the other way from a point. DrawItem asks the view for style and
 * text, then paints through number glyphs, a bounded cache of prepared texts, or the DC's own
 * DrawText. Header clicks on a wrapped list build a menu whose commands are renumbered per column
 * and routed back to the view.
 */
#include "workstation/toolkit/TList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>

#include "platform/core/Text.h"
#include "platform/gui/Font.h"
#include "platform/gui/FrameWnd.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/PopupTracker.h"
#include "workstation/toolkit/TControls.h"

namespace olbem {

using namespace platform::gui;

namespace {

// Entries 0 and 1 are the column stripes DrawItem falls back on, 2 and 3 a new list's two row
// backgrounds, 4 its text. COLORREF keeps red in the low byte, so 0x80FFFF is a light yellow.
COLORREF BuiltInListColor(unsigned index) {
    static constexpr COLORREF kColors[5] = {0xC0C0C0, 0x80FFFF, 0x808080, 0xC0C0C0, 0};
    return index < 5 ? kColors[index] : 0;
}

ListColorFn g_listColors = BuiltInListColor;

TListVisuals& GlobalVisuals() {
    static TListVisuals visuals;
    return visuals;
}

// Not plain 0, because DrawItem reads a background of 0 as unset and would paint the column stripe
// instead of the selection.
constexpr COLORREF kSelectedColor = 0x010101;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kArrowUp = 0xFF0000;   // blue
constexpr COLORREF kArrowDown = 0x0000FF; // red
const QColor kOddRowOverlay(255, 255, 255, 150);

// A mirrored list starts its text at the right edge; right-aligned text (the numbers) keeps
// to the right edge too, where the figures line up, and reads left to right ("-3").
std::uint32_t Mirrored(std::uint32_t format) {
    if (format & DT_CENTER)
        return format;
    return format | DT_RIGHT;
}

// Renumbers every command of the map, through sub-menus, for column n.
void Renumber(Menu& menu, int n, std::map<std::uint32_t, std::pair<int, int>>& choices) {
    const auto& map = TList::ColumnCommandMap();
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        Menu::Item* item = menu.ItemAt(pos);
        if (item->submenu) {
            // Works on a copy and swaps it in: renumbering a shared sub-menu in place would hide
            // its ids from the next column's pass.
            Menu copy = item->submenu->Clone();
            Renumber(copy, n, choices);
            item->submenu = std::make_shared<Menu>(std::move(copy));
            continue;
        }
        auto it = map.find(item->id);
        if (it == map.end())
            continue;
        // Sixteen ids per column keep the choices apart: column 2 with Sort Descending (4) becomes
        // kColumnMenuBase + 36. Ids outside the map stay as they are.
        const std::uint32_t id = std::uint32_t(n * 16 + TList::kColumnMenuBase + it->second);
        item->id = id;
        choices[id] = {n, it->second};
    }
}

// The up or down arrow before a change figure, at (l, t) in logical points; none at zero.
template <class Mirror>
void DrawChangeArrow(QPainter& painter, Mirror px, int l, int t, double value) {
    QPolygon tri;
    COLORREF c = 0;
    if (value > 0) {
        tri << QPoint(px(l + 8), t + 1) << QPoint(px(l + 14), t + 7) << QPoint(px(l + 2), t + 7);
        c = kArrowUp;
    } else if (value < 0) {
        tri << QPoint(px(l + 8), t + 7) << QPoint(px(l + 2), t + 1) << QPoint(px(l + 14), t + 1);
        c = kArrowDown;
    }
    if (tri.isEmpty())
        return;
    painter.setPen(QPen(ToQColor(c), 1));
    painter.setBrush(ToQColor(c));
    painter.drawPolygon(tri);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

// Null brings the built-in colours back, and the previous function is returned so a caller can
// restore it. A list takes colours 2 to 4 when constructed, while DrawItem fetches 0 and 1 at each
// paint.
ListColorFn SetListDefaultColors(ListColorFn fn) {
    ListColorFn previous = g_listColors;
    g_listColors = fn ? fn : BuiltInListColor;
    return previous;
}

bool HasListDefaultColors() {
    return g_listColors != BuiltInListColor;
}

COLORREF ListDefaultColor(unsigned index) {
    return g_listColors(index);
}

// The numbers are the actions OnColumnAction receives. They must stay within 0 to 15, since
// Renumber gives each column only sixteen ids.
const std::map<std::uint32_t, int>& TList::ColumnCommandMap() {
    // The entries of the "Detail" pop-up: Background, Foreground, Format, Sort and Sort Within
    // (Ascending, Descending), Alignment (Default, Left, Center, Right), Type (Text, Long,
    // Double, Date, Tick).
    static const std::map<std::uint32_t, int> map = {
        {res::ID_COLUMNS_BACKGROUND, 0},
        {res::ID_COLUMNS_FOREGROUND, 1},
        {res::ID_COLUMNS_FORMAT, 2},
        {res::ID_COLUMNS_SORT_ASCENDING, 3},
        {res::ID_COLUMNS_SORT_DESCENDING, 4},
        {res::ID_COLUMNS_SORTWITHIN_ASCENDING, 5},
        {res::ID_COLUMNS_SORTWITHIN_DESCENDING, 6},
        {res::ID_COLUMNS_ALIGNMENT_DEFAULT, 7},
        {res::ID_COLUMNS_ALIGNMENT_LEFT, 8},
        {res::ID_COLUMNS_ALIGNMENT_CENTER, 9},
        {res::ID_COLUMNS_ALIGNMENT_RIGHT, 10},
        {res::ID_COLUMNS_TYPE_TEXT, 11},
        {res::ID_COLUMNS_TYPE_LONG, 12},
        {res::ID_COLUMNS_TYPE_DOUBLE, 13},
        {res::ID_COLUMNS_TYPE_DATE, 14},
        {res::ID_COLUMNS_TICK, 15},
    };
    return map;
}

TList::TList(QWidget* parent)
    : ListCtrl(parent), m_ownFont(MakePointFont("System", 120)), m_background(ListDefaultColor(2)),
      m_background2(ListDefaultColor(3)), m_text(ListDefaultColor(4)) {
    ColumnCommandMap();
    SetHeaderCtrl(new THeaderCtrl);
    ApplyHeaderFont();
    // Both bars stay hidden, yet the horizontal one still holds range and position for
    // OnHeaderEndTrack and OnHScroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Surface()->installEventFilter(this);
    Surface()->OnMessage(WM_TIMER, [this](WPARAM id, LPARAM) {
        if (id == kEdgeTimerId)
            OnEdgeTimer();
        return LRESULT(0);
    });
}

TList::~TList() = default;

void TList::SetLayout(int columnsPerRow, int rowsPerRecord) {
    m_columnsPerRow = columnsPerRow;
    m_groups = std::max(1, rowsPerRecord);
    viewport()->update();
}

std::pair<int, int> TList::MapCell(int row, int column) const {
    if (!IsWrapped())
        return {row, column};
    // With 4 columns per row and 3 rows per record, row 2, column 6 becomes item 2 * 3 + 6 / 4 =
    // 7, sub-item 6 % 4 = 2.
    return {row * m_groups + column / m_columnsPerRow, column % m_columnsPerRow};
}

bool TList::SetCellText(int row, int column, const std::string& text) {
    auto [item, sub] = MapCell(row, column);
    return SetItemText(item, sub, text);
}

std::string TList::GetCellText(int row, int column) const {
    auto [item, sub] = MapCell(row, column);
    return GetItemText(item, sub);
}

int TList::InsertItemWrapped(int item, int subItem, const std::string& text) {
    auto [i, s] = MapCell(item, subItem);
    // A cell at the start of a line creates the item; the others need it to exist already, so a
    // record is entered with its columns ascending. Returns -1 when the text cannot be set.
    if (s == 0)
        return InsertItem(i, text);
    return SetItemText(i, s, text) ? i : -1;
}

int TList::GetRowCount() const {
    return IsWrapped() ? GetItemCount() / m_groups : GetItemCount();
}

// Adds up column widths in display order until the sum passes the point. With widths 50, 0 and 80
// and x = 60 the sums are 50, 50 and 130, so the third column is hit. Off the items or beyond the
// last column the outputs stay untouched.
bool TList::CellUnder(const QPoint& p, int& row, int& column, QRect& cell) const {
    const int item = HitTest(p);
    if (item < 0)
        return false;
    QRect itemRect;
    GetItemRect(item, itemRect);
    const int x = LogicalX(p.x());
    int sum = 0;
    int found = -1;
    int width = 0;
    const auto order = GetColumnOrderArray();
    for (int c : order) {
        width = GetColumnWidth(c);
        sum += width;
        if (sum > x) {
            found = c;
            break;
        }
    }
    if (found < 0)
        return false;
    column = found;
    row = item;
    if (IsWrapped()) {
        column += (item % m_groups) * m_columnsPerRow;
        row = item / m_groups;
    }
    cell = PhysicalRect(QRect(sum - width, itemRect.top(), width - 1, itemRect.height()));
    return true;
}

int TList::OrderPosOfColumn(int column) const {
    const auto order = GetColumnOrderArray();
    auto it = std::find(order.begin(), order.end(), column);
    return it == order.end() ? -1 : int(it - order.begin());
}

int TList::ColumnAtOrderPos(int position) const {
    const auto order = GetColumnOrderArray();
    if (position < 0 || position >= int(order.size()))
        return -1;
    return order[std::size_t(position)];
}

void TList::ApplyHeaderFont() {
    GetHeaderCtrl()->setFont(IsHeaderOwnFont() ? m_ownFont : font());
}

void TList::SetListFont(const QFont& f, bool redraw) {
    setFont(f);
    ApplyHeaderFont();
    if (redraw)
        viewport()->update();
}

int TList::SetHeaderOwnFont(bool own) {
    m_headerFlags = own ? (m_headerFlags | 1) : (m_headerFlags & ~1);
    ApplyHeaderFont();
    return 1;
}

void TList::GetVisuals(TListVisuals& out) const {
    out.background = m_background;
    out.background2 = m_background2;
    out.text = m_text;
    out.grid = m_grid;
    out.horizontalLines = m_horizontalLines;
    out.verticalLines = m_verticalLines;
    out.ownColors = m_ownColors;
    out.headerFlags = m_headerFlags;
    out.font.SetLogFont(vantrel::LogFontFromQFont(font()));
}

void TList::SetVisuals(const TListVisuals& v) {
    m_background = v.background;
    m_background2 = v.background2;
    m_text = v.text;
    m_grid = v.grid;
    m_horizontalLines = v.horizontalLines;
    m_verticalLines = v.verticalLines;
    m_ownColors = v.ownColors;
    m_headerFlags = v.headerFlags;
    vantrel::FontDef def = v.font;
    if (auto f = def.CreateFont())
        SetListFont(*f, true);
    ApplyHeaderFont();
    viewport()->update();
}

// Copies switches, grid colour and header flags, not the backgrounds, text colour or font; those
// travel with CopyVisualsToGlobal and PasteVisuals.
void TList::CopyVisuals(const TList& other) {
    m_ownColors = other.m_ownColors;
    m_horizontalLines = other.m_horizontalLines;
    m_grid = other.m_grid;
    m_verticalLines = other.m_verticalLines;
    m_reserved = other.m_reserved;
    m_headerFlags = other.m_headerFlags;
    ApplyHeaderFont();
    viewport()->update();
}

void TList::CopyVisualsToGlobal() const {
    GetVisuals(GlobalVisuals());
}

void TList::PasteVisuals() {
    SetVisuals(GlobalVisuals());
}

void TList::Serialize(platform::Archive& ar) {
    if (ar.IsStoring()) {
        ar.WriteLong(m_columnsPerRow);
        // The added 0x700 sets three bits announcing the blocks that follow: 0x100 colours, 0x200
        // horizontal lines and grid, 0x400 vertical lines and header. Three rows per record are
        // written as 0x703, so the count must stay below 0x100.
        ar.WriteLong(m_groups + 0x700);
        ar.WriteLong(m_ownColors);
        ar.WriteLong(std::int32_t(m_background));
        ar.WriteLong(std::int32_t(m_background2));
        ar.WriteLong(std::int32_t(m_text));
        ar.WriteLong(m_horizontalLines);
        ar.WriteLong(std::int32_t(m_grid));
        ar.WriteLong(m_verticalLines);
        ar.WriteLong(m_reserved);
        ar.WriteLong(m_headerFlags);
        return;
    }
    const int columns = ar.ReadLong();
    int groups = ar.ReadLong();
    // Start from the list's present values, so a block whose bit is missing changes nothing.
    int own = m_ownColors;
    COLORREF bg = m_background, bg2 = m_background2, text = m_text, grid = m_grid;
    int hLines = m_horizontalLines, vLines = m_verticalLines, reserved = m_reserved,
        headerFlags = m_headerFlags;
    if (groups & 0x100) {
        groups &= ~0x100;
        own = ar.ReadLong();
        bg = COLORREF(ar.ReadLong());
        bg2 = COLORREF(ar.ReadLong());
        text = COLORREF(ar.ReadLong());
    }
    if (groups & 0x200) {
        groups &= ~0x200;
        hLines = ar.ReadLong();
        grid = COLORREF(ar.ReadLong());
    }
    if (groups & 0x400) {
        groups &= ~0x400;
        vLines = ar.ReadLong();
        reserved = ar.ReadLong();
        headerFlags = ar.ReadLong();
    }
    // Assigned only after the last read, so an archive that throws midway leaves the list as it
    // was.
    m_columnsPerRow = columns;
    m_groups = std::max(1, groups); // a damaged record never divides by zero
    m_ownColors = own;
    m_background = bg;
    m_background2 = bg2;
    m_text = text;
    m_horizontalLines = hLines;
    m_grid = grid;
    m_verticalLines = vLines;
    m_reserved = reserved;
    m_headerFlags = headerFlags;
    ApplyHeaderFont();
    viewport()->update();
}

// Paints one item cell by cell: fill, text, arrow, then grid lines. Positions are kept unmirrored
// and pass through PhysicalRect before drawing. In a wrapped list the view is asked by record and
// data column, not by item and sub-item.
void TList::DrawItem(DC& dc, const ListDrawItem& d) {
    const bool wrapped = IsWrapped();
    const int row = wrapped ? d.item / m_groups : d.item;
    if (m_view)
        m_view->EnsureRowLoaded(row);
    const bool selected = d.state & ODS_SELECTED;
    const bool oddRow = row % 2 == 1;
    const bool rtl = IsRightToLeft();
    const auto order = GetColumnOrderArray();
    const int positions = wrapped ? std::min(m_columnsPerRow, GetColumnCount()) : GetColumnCount();
    const int itemTop = d.rect.top();
    const int itemHeight = d.rect.height();
    const COLORREF col1 = ListDefaultColor(0), col2 = ListDefaultColor(1);
    QPainter& painter = dc.Painter();
    // The x of a logical point, mirrored in a right-to-left list.
    auto px = [&](int logicalX) { return PhysicalRect(QRect(logicalX, 0, 1, 1)).left(); };

    painter.setFont(dc.GetFont());
    const QFontMetrics fm(dc.GetFont());
    m_numberGlyphs.SetFont(painter.font());
    // The glyphs are laid out for the screen; any other device lays its texts out itself.
    const bool screenGlyphs =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Raster;
    int left = 0;
    int offset = -1; // the item's vertical text offset, fixed by its first measured cell
    std::string text;
    for (int p = 0; p < positions; ++p) {
        const int listColumn = wrapped ? p : order[std::size_t(p)];
        const int column = wrapped ? (d.item % m_groups) * m_columnsPerRow + p : listColumn;
        const int width = GetColumnWidth(listColumn);
        if (width == 0)
            continue;
        const QRect logical(left, itemTop, width, itemHeight);
        // Advanced before the Needs test, so the cells after a skipped one still start at the
        // right place.
        left += width;
        const QRect cell = PhysicalRect(logical);
        if (!d.Needs(cell))
            continue;

        CellStyle st;
        if (m_view)
            m_view->GetCellStyle(row, column, st);
        if (selected) {
            st.background = kSelectedColor;
            if (!st.highlight) {
                st.textBackground = kSelectedColor;
                st.textColor = kWhite;
            }
        }
        // Row 0 fills two pixels further up; cell stays as it is, so text and grid lines do not
        // move.
        QRect fill = cell;
        if (row == 0)
            fill.setTop(fill.top() - 2);
        COLORREF background;
        COLORREF textBackground = st.textBackground;
        COLORREF textColor;
        bool overlay = false;
        // Flag 4 makes the cell's own colours win even while the list's are switched on.
        if (!m_ownColors || (st.flags & 4)) {
            background = st.background;
            if (background == 0) {
                // Alternates by display position, not by column: positions 0 and 2 take colour 1,
                // position 1 takes colour 0.
                background = p % 2 == 0 ? col2 : col1;
                // A cell with no colours of its own shows its stripe behind the text too.
                if (textBackground == 0)
                    textBackground = background;
            }
            textColor = st.textColor;
            // Only a cell with flag 4 gets here while m_ownColors is set; the overlay lightens it
            // on odd rows so the row striping still shows.
            overlay = m_ownColors && oddRow;
        } else if (selected) {
            background = st.background;
            textColor = st.textColor;
        } else {
            // The list's own colours stripe its rows with its two backgrounds.
            background = oddRow ? m_background2 : m_background;
            if (!st.highlight)
                textBackground = background;
            textColor = m_text;
        }
        dc.FillSolidRect(fill, background);
        if (overlay)
            painter.fillRect(fill, kOddRowOverlay);

        dc.SetTextColor(textColor);
        // DrawSingleLine draws with the painter and not the DC's text calls, so it takes its
        // colours from these members.
        m_textFg = textColor;
        m_textBk = textBackground;
        // Equal colours need no box behind the text, and leaving it out keeps the white overlay
        // visible there.
        m_opaqueText = textBackground != background;
        if (m_opaqueText) {
            dc.SetBkMode(OPAQUE);
            dc.SetBkColor(textBackground);
        } else {
            dc.SetBkMode(TRANSPARENT);
        }
        // The string is reused from cell to cell, so it must not carry the last text over. trimmed
        // points into it: leave it alone until the cell is drawn.
        text.clear();
        if (m_view)
            m_view->GetDisplayText(row, column, text);
        const std::string_view trimmed = platform::TrimBlanks(text);
        const bool arrow = st.flags & 1;
        // One pixel of margin on each side, plus 12 for the arrow: a cell starting at 100 puts its
        // text at 113 with an arrow, at 101 without.
        QRect textLogical = logical.adjusted(1 + (arrow ? 12 : 0), 0, -1, 0);
        const std::uint32_t format = (rtl ? Mirrored(st.format) : st.format) | DT_NOPREFIX;
        // DrawSingleLine places just one unbroken line; wrapping and ellipsis need the DC's
        // DrawText.
        const bool fast = (format & DT_SINGLELINE) && !(format & (DT_WORDBREAK | DT_END_ELLIPSIS));
        const QStaticText* prepared = nullptr;
        const QGlyphRun* glyphs = nullptr;
        double glyphsWidth = 0;
        // PreparedText steps in when number glyphs do not apply or Make returns false. Its result
        // is drawn before the next cell, whose lookup could evict it.
        if (fast && !trimmed.empty() &&
            !(screenGlyphs && m_numberGlyphs.Make(trimmed, glyphs, glyphsWidth)))
            prepared = &PreparedText(trimmed, painter.font());
        // The first measured text sets the offset for the whole item: height 20 and text 14 give
        // 3, and a text taller than the item gives 0. At a text height of 4 or less it stays unset
        // and the next cell tries.
        if (offset < 0 && !trimmed.empty()) {
            int h = fm.height();
            if (!fast) {
                QRect measure = textLogical;
                h = dc.DrawText(std::string(trimmed), measure, format | DT_CALCRECT);
            }
            if (h > 4)
                offset = std::max(0, (itemHeight - h) / 2);
        }
        if (offset > 0)
            textLogical.translate(0, offset);
        QRect textRect = PhysicalRect(textLogical);
        if (glyphs) {
            DrawSingleLine(dc, nullptr, glyphs, glyphsWidth, fm.height(), textRect, format);
        } else if (prepared) {
            DrawSingleLine(dc, prepared, nullptr, prepared->size().width(), fm.height(), textRect,
                           format);
        } else if (!trimmed.empty()) {
            dc.DrawText(std::string(trimmed), textRect, format);
            // PreparedText is given painter.font() for the next cell; a different font there would
            // empty its cache.
            painter.setFont(dc.GetFont());
        }

        // The figure decides the arrow: "-0.25" points down, "1.5" up, and a text strtod cannot
        // read counts as 0 and draws none.
        if (arrow)
            DrawChangeArrow(painter, px, logical.left(), textLogical.top(),
                            std::strtod(std::string(trimmed).c_str(), nullptr));
        // Drawn last so fill and text do not cover the lines. QRect's bottom and right are the
        // last pixels inside, so the lines stay within the cell.
        if (m_horizontalLines || m_verticalLines) {
            painter.setPen(QPen(ToQColor(m_grid), 1));
            if (m_horizontalLines)
                painter.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
            if (m_verticalLines) {
                const int x = rtl ? cell.left() : cell.right();
                painter.drawLine(x, cell.top(), x, cell.bottom());
            }
        }
    }
}

// The returned reference holds until its entry is evicted or the font changes, so use it before
// calling again.
const QStaticText& TList::PreparedText(std::string_view text, const QFont& font) {
    if (font != m_cacheFont) {
        m_textCache.clear();
        m_cacheOrder.clear();
        m_cacheNext = 0;
        m_cacheFont = font;
    }
    auto it = m_textCache.find(text);
    if (it != m_textCache.end())
        return it->second;
    // Bounded: a view of changing numbers keeps adding texts.
    if (m_cacheOrder.size() >= kTextCacheSize) {
        // m_cacheOrder is a ring of the keys; the text put in first goes first, however often it
        // was used. With three full slots A, B, C, text D takes A's slot and m_cacheNext moves to
        // B. The old entry must be erased before its key is overwritten here.
        std::string& oldest = m_cacheOrder[m_cacheNext];
        if (auto old = m_textCache.find(oldest); old != m_textCache.end())
            m_textCache.erase(old);
        oldest.assign(text);
        m_cacheNext = (m_cacheNext + 1) % m_cacheOrder.size();
    } else {
        m_cacheOrder.emplace_back(text);
    }
    QStaticText prepared(QString::fromUtf8(text.data(), qsizetype(text.size())));
    // Left to guess, Qt could take a text with markup characters for rich text.
    prepared.setTextFormat(Qt::PlainText);
    prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.prepare(QTransform(), font);
    return m_textCache.emplace(std::string(text), std::move(prepared)).first->second;
}

// One line in the rectangle as the platform's DrawText places it (DT_ alignment, clipped to
// the rectangle), with the background behind the text when the mode is opaque: a prepared
// text, or the glyphs of a number put together for it.
void TList::DrawSingleLine(DC& dc, const QStaticText* text, const QGlyphRun* glyphs,
                           double textWidth, int height, const QRect& r, std::uint32_t format) {
    QPainter& painter = dc.Painter();
    const int width = int(std::ceil(textWidth));
    // A text wider than r starts left of it: width 50 centred in 40 gives r.left() - 5, cut by the
    // clip below.
    const int x = (format & DT_CENTER)  ? r.left() + (r.width() - width) / 2
                  : (format & DT_RIGHT) ? r.left() + r.width() - width
                                        : r.left();
    const int y = (format & DT_VCENTER)  ? r.top() + (r.height() - height) / 2
                  : (format & DT_BOTTOM) ? r.top() + r.height() - height
                                         : r.top();
    const QRect bounds(x, y, width, height);
    // Saving and clipping are paid for only when the text sticks out; IntersectClip keeps any clip
    // already set.
    const bool clip = !r.contains(bounds);
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    if (m_opaqueText)
        painter.fillRect(bounds, ToQColor(m_textBk));
    painter.setPen(ToQColor(m_textFg));
    if (glyphs)
        painter.drawGlyphRun(QPointF(x, y), *glyphs);
    else
        painter.drawStaticText(QPointF(x, y), *text);
    if (clip)
        painter.restore();
}

Menu TList::BuildColumnMenu(const Menu& base, int column,
                            std::map<std::uint32_t, std::pair<int, int>>& choices) {
    Menu* multi = base.GetSubMenu(0);
    Menu* detail = base.GetSubMenu(1);
    // A menu without both pop-ups shows nothing, as one that fails to load.
    if (!multi || !detail)
        return Menu();
    Menu menu = multi->Clone();
    if (m_view) {
        menu.CheckMenuItem(1,
                           MF_BYPOSITION | (column < m_view->FrozenColumnCount() ? MF_CHECKED : 0));
        menu.EnableMenuItem(std::uint32_t(res::ID_COLUMNS_NOSORT),
                            m_view->SortText().empty() ? MF_GRAYED : 0);
        // Data columns sharing a header column lie m_columnsPerRow apart: with 4 per row and 12 in
        // the view, a click on column 1 lists 1, 5 and 9. The floor of 1 keeps the loop moving.
        const int step = std::max(1, m_columnsPerRow);
        for (int n = column; n >= 0 && n < m_view->ColumnCount(); n += step) {
            Menu sub = detail->Clone();
            Renumber(sub, n, choices);
            m_view->MarkColumnSubmenu(sub, n);
            menu.AppendPopup(m_view->GetColumnField(n), std::make_shared<Menu>(std::move(sub)));
        }
    }
    return menu;
}

void TList::DispatchColumnMenuChoice(std::uint32_t id,
                                     const std::map<std::uint32_t, std::pair<int, int>>& choices) {
    // An id of 0 means the menu was closed without a choice.
    if (!m_view || id == 0)
        return;
    if (auto it = choices.find(id); it != choices.end())
        m_view->OnColumnAction(it->second.first, it->second.second);
    else
        m_view->OnMenuCommand(id);
}

void TList::OnColumnClick(int column) {
    m_clickedColumn = column;
    if (!m_view)
        return;
    // An unwrapped header column is one data column, so the view shows its own menu; a wrapped one
    // can stand for several.
    if (!IsWrapped()) {
        m_view->ShowHeaderMenu(column, QCursor::pos());
        return;
    }
    const std::optional<Menu> base = Resources::LoadMenu(res::IDR_MULTI_ROW);
    if (!base)
        return;
    std::map<std::uint32_t, std::pair<int, int>> choices;
    const Menu menu = BuildColumnMenu(*base, column, choices);
    if (menu.GetMenuItemCount() == 0)
        return;
    const std::uint32_t id =
        TrackPopupReturnCmd(menu, QCursor::pos(), parentWidget() ? parentWidget() : this);
    DispatchColumnMenuChoice(id, choices);
}

void TList::OnBeginDrag(int, const QPoint& p) {
    int row = 0, column = 0;
    QRect cell;
    if (!CellUnder(p, row, column, cell))
        return;
    if (m_view && !m_view->DragsDisabled())
        m_view->BeginDrag(row, cell);
}

// A state change is passed on only when the item ends up selected; losing the selection is not
// reported.
void TList::OnItemChanged(int item, std::uint32_t oldState, std::uint32_t newState) {
    if (m_view && oldState != newState && (newState & LVIS_SELECTED))
        m_view->OnSymbolSelected(item);
}

void TList::OnClick(const QPoint& p) {
    const HitInfo hit = SubItemHitTest(p);
    if (m_view)
        m_view->OnRowClick(hit.item);
    if (Window* main = GetMainWnd())
        main->PostMessage(WM_COMMAND, res::CmdRefreshRibbon, 0);
}

void TList::OnDblClick(const QPoint& p) {
    int row = 0, column = 0;
    QRect cell;
    if (m_view && CellUnder(p, row, column, cell))
        m_view->OnCellDoubleClick(row, column, cell);
}

void TList::OnHeaderEndTrack(int, int) {
    if (!m_view || m_view->FrozenColumnCount() <= 0)
        return;
    FrozenScrollInfo info;
    m_view->GetFrozenScrollInfo(info);
    // The view's maximum includes the page, Qt's is the last position: min 0, max 99 and page 20
    // give 99 - 20 + 1 = 80.
    horizontalScrollBar()->setRange(info.min, std::max(info.min, info.max - info.page + 1));
    horizontalScrollBar()->setPageStep(std::max(1, info.page));
    // Set after the range, since the scroll bar clamps its value to it.
    horizontalScrollBar()->setValue(info.pos);
}

void TList::OnHScroll(int code, int pos) {
    if (m_view && m_view->ScrollFrozenColumns(code, pos))
        return;
    horizontalScrollBar()->setValue(pos);
}

bool TList::InEdgeBand(const QPoint& p) const {
    return p.x() >= viewport()->width() - kEdgeBand && p.x() < viewport()->width() && p.y() >= 0 &&
           p.y() < viewport()->height();
}

void TList::mouseMoveEvent(QMouseEvent* e) {
    if (m_view && m_view->IsFixed()) {
        if (InEdgeBand(e->position().toPoint())) {
            m_hovering = 1;
            // Further moves in the band do not restart a running timer, so the delay counts from
            // the first one.
            if (m_hoverTimer == 0 && Surface()->SetTimer(kEdgeTimerId, kEdgeDelayMs))
                m_hoverTimer = kEdgeTimerId;
        } else if (m_hoverTimer) {
            Surface()->KillTimer(m_hoverTimer);
            m_hoverTimer = 0;
            m_hovering = 0;
        }
    }
    ListCtrl::mouseMoveEvent(e);
}

void TList::OnEdgeTimer() {
    // Stopped at once so it fires a single time; a later move in the band can start it again.
    Surface()->KillTimer(kEdgeTimerId);
    m_hoverTimer = 0;
    // Moves keep the flag: set in the band, cleared out of it and when the mouse leaves.
    if (!m_hovering)
        return;
    m_hovering = 0;
    // The nearest frame above the list: the grid view's child frame.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<FrameWnd*>(w)) {
            frame->PostMessage(WM_COMMAND, res::ID_MAINVIEW_SHOW, 0);
            return;
        }
}

bool TList::eventFilter(QObject* watched, QEvent* e) {
    // The pointer can leave straight from the band, with no move outside it to stop the timer;
    // without this the frame would get its command after the mouse has gone.
    if (watched == Surface() && e->type() == QEvent::Leave && m_hoverTimer) {
        Surface()->KillTimer(m_hoverTimer);
        m_hoverTimer = 0;
        m_hovering = 0;
    }
    return ListCtrl::eventFilter(watched, e);
}

void TList::mouseReleaseEvent(QMouseEvent* e) {
    if (m_view && m_view->SwallowsButtonUp())
        return;
    ListCtrl::mouseReleaseEvent(e);
}

void TList::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    // F1 to F12 become actions 1 to 12 and do not reach ListCtrl, view or not. A held key passes
    // 0x40000001 instead of 1, which tells repeats from the first press.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        if (m_view)
            m_view->DoAction(key - Qt::Key_F1 + 1, e->isAutoRepeat() ? 0x40000001 : 1);
        return;
    }
    ListCtrl::keyPressEvent(e);
}

void TList::keyReleaseEvent(QKeyEvent* e) {
    // Shift with the arrows stretches the list's selection instead.
    if (m_view && !e->isAutoRepeat() && !(e->modifiers() & Qt::ShiftModifier)) {
        // Acts when the key is let go; repeats are skipped, so holding an arrow makes one
        // MoveSelection call. ListCtrl gets the event afterwards as well.
        if (e->key() == Qt::Key_Up)
            m_view->MoveSelection(-1);
        else if (e->key() == Qt::Key_Down)
            m_view->MoveSelection(1);
    }
    ListCtrl::keyReleaseEvent(e);
}

} // namespace olbem
