/*
 * Keeps a row of panes, lays them out, paints them and shows their tips. Pane rectangles are not
 * stored: ItemRects works them out anew for painting, tip lookup and partial repaints, so these
 * agree on where a pane is. PaneWidth supplies the needed widths and caches each text's measured
 * width in its pane, which must be reset when the text or font changes. SetIndicators creates the
 * panes, so it has to run before the calls that take an index; those leave the panes alone when
 * the index is out of range.
 */
#include "workstation/shell/MainFrameStatusBar.h"

#include <QGuiApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>

#include "platform/gui/Color.h"

namespace olbem {

namespace {
constexpr int kGap = 2;       // between panes
constexpr int kBorder = 1;    // a pane's sunken edge
constexpr int kTextInset = 3; // text from the pane's edge
constexpr platform::gui::COLORREF kFace = 0xF0F0F0;
constexpr platform::gui::COLORREF kShadow = 0xA0A0A0;
constexpr platform::gui::COLORREF kLight = 0xFFFFFF;
} // namespace

// Integer division drops the remainder: for 480, seventh is 68 and the widths are 78, 92, 92, 88,
// 88 and 88.
std::vector<int> MainFramePaneWidths(int w) {
    const int seventh = w / 7;
    return {seventh + 10, seventh + 24, seventh + 24, seventh + 20, seventh + 20, seventh + 20};
}

MainFrameStatusBar::MainFrameStatusBar(QWidget* parent) : Window(parent) {
    // Qt then does not clear the background first, so paintEvent has to fill all of the dirty area
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Its own height always: the document area above gives way, never the bar.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

bool MainFrameStatusBar::SetIndicators(const std::vector<unsigned>& ids) {
    // Texts, tips, icons and styles of the old panes go with them and must be set again.
    m_panes.clear();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A 1920 pixel screen gives 480; with no screen at all the width falls back to 160.
    const int quarter = screen ? screen->geometry().width() / 4 : 160;
    for (unsigned id : ids) {
        Pane p;
        p.id = id;
        p.width = id == 0 ? quarter : fontMetrics().horizontalAdvance(QString::number(id));
        m_panes.push_back(std::move(p));
    }
    update();
    return true;
}

void MainFrameStatusBar::GetPaneInfo(int index, unsigned& id, unsigned& style, int& width) const {
    // On a bad index the caller's three variables keep the values they had.
    if (index < 0 || index >= GetCount())
        return;
    const Pane& p = m_panes[std::size_t(index)];
    id = p.id;
    style = p.style;
    // This is the width as set; the painted pane can be wider, see PaneWidth.
    width = p.width;
}

void MainFrameStatusBar::SetPaneInfo(int index, unsigned id, unsigned style, int width) {
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = m_panes[std::size_t(index)];
    p.id = id;
    p.style = style;
    p.width = width;
    // A new width or style can shift the other panes, so the whole bar is repainted.
    update();
}

bool MainFrameStatusBar::SetPaneText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount())
        return false;
    Pane& p = m_panes[std::size_t(index)];
    if (p.text != text) {
        // Must be measured before the text is replaced, or there is nothing to compare the new
        // width with.
        const int before = PaneWidth(p);
        p.text = text;
        // Marks the cached width as stale; without it PaneWidth would go on using the old text's
        // width.
        p.textWidth = -1;
        // A pane that grows for its text moves the others.
        if (PaneWidth(p) != before)
            update();
        else
            update(GetItemRect(index));
    }
    return true;
}

int MainFrameStatusBar::PaneWidth(const Pane& p) const {
    // A fixed pane is never narrower than its text (and icon) needs, so no text is cut.
    if (p.textWidth < 0)
        p.textWidth = fontMetrics().horizontalAdvance(QString::fromStdString(p.text));
    // Borders are added by ItemRects, so only the inset beyond them counts here. A 40 pixel text
    // needs 45; with the borders the pane is 47, and less the insets of 3 on both sides 41 remain,
    // one to spare.
    int need = p.textWidth + 2 * (kTextInset - kBorder) + 1;
    // The 2 extra pixels are the gap paintEvent leaves between icon and text.
    if (!p.icon.isNull())
        need += p.icon.width() + 2;
    return std::max(p.width, need);
}

std::string MainFrameStatusBar::GetPaneText(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[std::size_t(index)].text : std::string();
}

void MainFrameStatusBar::SetPaneIcon(int index, const QImage& icon) {
    if (index < 0 || index >= GetCount())
        return;
    Pane& p = m_panes[std::size_t(index)];
    // The link's icon is set again every second, mostly the same.
    if (p.icon == icon)
        return;
    // An icon of another width can move the neighbours; one of the same width repaints its own
    // pane only.
    const int before = PaneWidth(p);
    p.icon = icon;
    if (PaneWidth(p) != before)
        update();
    else
        update(GetItemRect(index));
}

void MainFrameStatusBar::SetPaneTip(int index, const std::string& tip) {
    // Needs no repaint: the tip is read when the next tool-tip event arrives.
    if (index >= 0 && index < GetCount())
        m_panes[std::size_t(index)].tip = tip;
}

std::string MainFrameStatusBar::GetPaneTip(int index) const {
    return index >= 0 && index < GetCount() ? m_panes[std::size_t(index)].tip : std::string();
}

QRect MainFrameStatusBar::GetItemRect(int index) const {
    // A null rectangle contains no point.
    if (index < 0 || index >= GetCount())
        return {};
    return ItemRects()[std::size_t(index)];
}

std::vector<QRect> MainFrameStatusBar::ItemRects() const {
    // Fixed panes keep their widths (text plus borders); a stretching one takes the rest.
    int fixed = 0, stretching = 0;
    for (const Pane& p : m_panes) {
        if (p.style & SBPS_STRETCH)
            ++stretching;
        else
            fixed += PaneWidth(p) + 2 * kBorder;
    }
    // One gap before each pane and one after the last.
    fixed += kGap * (GetCount() + 1);
    const int spare = std::max(0, width() - fixed);
    int x = kGap;
    std::vector<QRect> rects;
    rects.reserve(m_panes.size());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (const Pane& p : m_panes) {
        // Stretching panes share the spare room equally but keep at least their set width, not
        // their text's. In an 800 pixel bar with two fixed panes of 102 and one stretching, the
        // gaps take 8 and the stretching pane gets 588. The division is reached only for a
        // stretching pane, so the divisor is at least 1.
        const int w = (p.style & SBPS_STRETCH) ? std::max(p.width, spare / stretching)
                                               : PaneWidth(p) + 2 * kBorder;
        QRect r(x, kGap, w, height() - 2 * kGap);
        x += w + kGap;
        // Mirrors the pane in the bar. At x 2 and 102 wide in an 800 pixel bar, its right is 103
        // and its new left 696, which leaves the same gap of 2 at the right edge.
        if (rtl)
            r.moveLeft(width() - r.right() - 1);
        rects.push_back(r);
    }
    return rects;
}

QSize MainFrameStatusBar::sizeHint() const {
    // A font 16 high gives 26: the gaps and borders take 6, which leaves 2 pixels free above and
    // below the text.
    return {200, fontMetrics().height() + 2 * (kGap + kBorder + 2)};
}

void MainFrameStatusBar::paintEvent(QPaintEvent* e) {
    QPainter painter(this);
    // A changed text repaints its own pane only: the others are neither filled nor shaped.
    const QRect dirty = e->rect();
    painter.fillRect(dirty, platform::gui::ToQColor(kFace));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Computed once for the loop, as GetItemRect would lay out the whole bar again for each pane.
    const std::vector<QRect> rects = ItemRects();
    for (int i = 0; i < GetCount(); ++i) {
        const Pane& p = m_panes[std::size_t(i)];
        const QRect& r = rects[std::size_t(i)];
        if (!r.intersects(dirty))
            continue;
        if (!(p.style & SBPS_NOBORDERS)) {
            painter.setPen(platform::gui::ToQColor(kShadow));
            painter.drawLine(r.topLeft(), r.topRight());
            painter.drawLine(r.topLeft(), r.bottomLeft());
            painter.setPen(platform::gui::ToQColor(kLight));
            painter.drawLine(r.bottomLeft(), r.bottomRight());
            painter.drawLine(r.topRight(), r.bottomRight());
        }
        const QRect inner = r.adjusted(kTextInset, kBorder, -kTextInset, -kBorder);
        // Keeps a long text or a tall icon off the borders and the neighbouring panes.
        painter.setClipRect(inner);
        QRect textRect = inner;
        if (!p.icon.isNull()) {
            // The icon at the pane's start, the text after it.
            const int y = inner.y() + (inner.height() - p.icon.height()) / 2;
            const int x = rtl ? inner.right() + 1 - p.icon.width() : inner.x();
            painter.drawImage(QPoint(x, y), p.icon);
            if (rtl)
                textRect.setRight(x - 3);
            else
                textRect.setLeft(x + p.icon.width() + 2);
        }
        // A text too long for its pane keeps its own beginning in sight.
        const QString text = QString::fromStdString(p.text);
        bool toRight = rtl;
        PaneWidth(p); // measures the text when it is new
        // Only a stretching pane can get here with too little room. Its text is then aligned by
        // its own direction instead of the bar's, so the cut falls at its end.
        if (p.textWidth > textRect.width())
            toRight = text.isRightToLeft();
        painter.setPen(Qt::black);
        painter.drawText(textRect, Qt::AlignVCenter | (toRight ? Qt::AlignRight : Qt::AlignLeft),
                         text);
        // The next pane's borders lie outside this clip and would not be drawn.
        painter.setClipping(false);
    }
}

bool MainFrameStatusBar::event(QEvent* e) {
    // Only the cached text widths are dropped; widths from SetIndicators stay as measured in the
    // earlier font. The event still goes on to the base class below.
    if (e->type() == QEvent::FontChange)
        for (Pane& p : m_panes)
            p.textWidth = -1;
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        for (int i = 0; i < GetCount(); ++i)
            if (GetItemRect(i).contains(help->pos()) && !m_panes[std::size_t(i)].tip.empty()) {
                QToolTip::showText(help->globalPos(),
                                   QString::fromStdString(m_panes[std::size_t(i)].tip), this);
                return true;
            }
        // Over a gap or a pane without a tip, a tip still showing from another pane is taken down.
        QToolTip::hideText();
        return true;
    }
    return Window::event(e);
}

} // namespace olbem
