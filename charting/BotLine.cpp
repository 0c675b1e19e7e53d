/*
 * Runs the strip at the bottom of a chart view, with a scroll bar on the left and a tool bar on
 * the right. CreateBar creates the dialog, and OnInitDialog hooks up the scroll bar and builds the
 * tool bar from pictures that ButtonStrip draws. User input leaves as messages to the parent
 * window: buttons as WM_COMMAND, slider actions through Scrolled as WM_HSCROLL. In the other
 * direction SetBarPos moves the slider with its signals blocked. Either child may be missing, so
 * the methods test the pointers before using them.
 */
#include "charting/BotLine.h"

#include "charting/resources/ResourceIds.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolBar>
#include <tuple>
#include <utility>

#include "charting/ChartMessages.h"
#include "charting/PaneLayout.h"
#include "charting/ResSwitch.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolBar.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// The scroll bar's last picture, drawn again while its range, position, size, palette and
// state are as they were: every repaint of the chart view repaints the bar under it, and the
// style's drawing of it costs more than a pane's picture copy. While the mouse is over it or
// a button is held, it paints itself as usual.
class ScrollBarPicture : public QObject {
public:
    // The bar is also the QObject parent, so it deletes the filter along with itself and m_bar
    // stays valid for the filter's working life.
    explicit ScrollBarPicture(QScrollBar* bar) : QObject(bar), m_bar(bar) {
        bar->installEventFilter(this);
    }

    // Returning true swallows the paint event; the bar paints itself only where this returns
    // false. Whatever the style's drawing depends on has to be part of the key, or a stale picture
    // would stay on the screen.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Paint)
            return false;
        if (m_bar->underMouse() || m_bar->isSliderDown() || QApplication::mouseButtons()) {
            // Dropping the picture forces a fresh rendering at the first paint after the hovering
            // or dragging ends.
            m_picture = QImage();
            return false;
        }
        // initStyleOption is protected in QScrollBar. Access makes its name reachable, and the
        // member pointer still has QScrollBar as its class, so it can be applied to m_bar itself.
        QStyleOptionSlider opt;
        (m_bar->*(&Access::initStyleOption))(&opt);
        // All parts are drawn and none is highlighted, which fits the only state in which the
        // picture is used: no mouse over the bar and no button held.
        opt.subControls = QStyle::SC_All;
        opt.activeSubControls = QStyle::SC_None;
        const auto key = std::make_tuple(
            opt.rect, static_cast<int>(opt.state), static_cast<int>(opt.direction),
            opt.palette.cacheKey(), opt.palette.currentColorGroup(), m_bar->font().key(),
            opt.minimum, opt.maximum, opt.sliderPosition, opt.sliderValue, opt.singleStep,
            opt.pageStep, static_cast<int>(opt.orientation), opt.upsideDown, m_bar->style(),
            m_bar->devicePixelRatioF());
        if (m_picture.isNull() || key != m_key) {
            const qreal ratio = m_bar->devicePixelRatioF();
            // The image is sized in device pixels: a 400 x 16 bar at a ratio of 1.5 needs 600 x
            // 24. With the ratio set on the image, the painter below still works in widget
            // coordinates.
            m_picture = QImage(m_bar->size() * ratio, QImage::Format_ARGB32_Premultiplied);
            m_picture.setDevicePixelRatio(ratio);
            // A new QImage holds undefined pixels, and the style need not cover them all.
            m_picture.fill(Qt::transparent);
            QPainter p(&m_picture);
            // As a painter on the widget starts.
            const QPalette& pal = m_bar->palette();
            p.setPen(QPen(pal.brush(m_bar->foregroundRole()), 1));
            p.setBackground(pal.brush(m_bar->backgroundRole()));
            p.setFont(m_bar->font());
            // A clip of the whole picture changes no pixel, but under it Qt writes a long line
            // straight into the image instead of handing its spans to its thread pool.
            p.setClipRect(QRect(QPoint(0, 0), m_bar->size()));
            m_bar->style()->drawComplexControl(QStyle::CC_ScrollBar, &opt, &p, m_bar);
            m_key = key;
        }
        QPainter p(m_bar);
        p.drawImage(0, 0, m_picture);
        return true;
    }

private:
    struct Access : QScrollBar {
        using QScrollBar::initStyleOption;
    };
    QScrollBar* m_bar;
    QImage m_picture;
    // The type is spelled with dummy arguments in the order of the make_tuple call in eventFilter.
    // A value added to the key there needs its counterpart at the same place here.
    decltype(std::make_tuple(QRect(), 0, 0, qint64(), QPalette::Active, QString(), 0, 0, 0, 0, 0, 0,
                             0, false, static_cast<QStyle*>(nullptr), qreal())) m_key;
};

// The buttons' pictures, drawn here, one cell per button (separators take none).
QImage ButtonStrip(int w, int h, const std::vector<std::uint32_t>& ids) {
    const int count = static_cast<int>(ids.size());
    // At least one cell wide even without ids, since a QImage of zero width is null and cannot be
    // painted on.
    QImage strip(w * std::max(count, 1), h, QImage::Format_ARGB32);
    strip.fill(QColor(192, 192, 192)); // the top-left colour is the transparent one
    QPainter p(&strip);
    p.setPen(Qt::black);
    const int cy = h / 2, cx = w / 2;
    for (int i = 0; i < count; ++i) {
        // Cell i covers the columns x0..x0 + w - 1. An id without a case, such as the 0 that
        // OnInitDialog puts in place of the first button, leaves its cell in the background
        // colour.
        const int x0 = i * w;
        switch (ids[std::size_t(i)]) {
        case res::ID_ZOOM_IN:
            p.drawLine(x0 + 1, cy, x0 + w - 2, cy);
            p.drawLine(x0 + cx, 1, x0 + cx, h - 2);
            break;
        case res::ID_ZOOM_OUT:
            p.drawLine(x0 + 1, cy, x0 + w - 2, cy);
            break;
        case res::ID_ZOOM_RESET:
            p.drawRect(x0 + 1, 1, w - 3, h - 3);
            break;
        case res::ID_SELECT_STOCK:
        case res::ID_TREND_LINE:
            p.drawLine(x0 + 1, h - 2, x0 + w - 2, 1);
            break;
        case res::ID_NORMAL_CURSOR:
            p.drawLine(x0 + 1, 1, x0 + 1, h - 2);
            p.drawLine(x0 + 1, 1, x0 + w - 2, h - 2);
            p.drawLine(x0 + 1, h - 2, x0 + cx, cy + 1);
            break;
        case res::ID_CROSS_HAIR:
            p.drawLine(x0, cy, x0 + w - 1, cy);
            p.drawLine(x0 + cx, 0, x0 + cx, h - 1);
            p.drawEllipse(QPoint(x0 + cx, cy), 2, 2);
            break;
        case res::ID_VERTICAL_LINE:
            p.drawLine(x0 + cx, 0, x0 + cx, h - 1);
            break;
        case res::ID_HORIZONTAL_LINE:
            p.drawLine(x0, cy, x0 + w - 1, cy);
            break;
        case res::ID_FIB:
            // For h = 15, cy is 7 and the lines lie at rows 1, 6, 8 and 13.
            for (int y : {1, cy - 1, cy + 1, h - 2})
                p.drawLine(x0 + 1, y, x0 + w - 2, y);
            break;
        case res::ID_TEXT:
            p.drawLine(x0 + 1, 1, x0 + w - 2, 1);
            p.drawLine(x0 + cx, 1, x0 + cx, h - 2);
            break;
        case res::ID_ZOOM:
            p.drawRect(x0 + 1, 1, w - 4, h - 4);
            p.drawLine(x0 + w - 3, h - 3, x0 + w - 1, h - 1);
            break;
        default:
            break;
        }
    }
    return strip;
}

} // namespace

BotLine::BotLine(QWidget* parent)
    : Dialog(res::IDD_BOTTOM_LINE, parent, Qt::Widget), m_BarHeight(kScrollBarHeight) {
    // Zooming is always offered.
    for (int id : {res::ID_ZOOM_IN, res::ID_ZOOM_OUT})
        AddUpdate(id, [](CmdUI& ui) { ui.Enable(true); });
}

// The switch object stays in scope until Create has returned, so that the strip's template is
// looked up while the library's resources are selected.
bool BotLine::CreateBar() {
    ResSwitch s;
    s.Switch();
    return Create();
}

bool BotLine::OnInitDialog() {
    m_ScrollBar = qobject_cast<QScrollBar*>(GetDlgItem(res::IDC_BOTTOM_LINE_SCROLL));
    if (m_ScrollBar) {
        // Time runs left to right in every language, as the panes draw it; so does the bar.
        m_ScrollBar->setLayoutDirection(Qt::LeftToRight);
        // actionTriggered reports what the user did to the slider, which Scrolled needs to choose
        // a scroll code; valueChanged would give only the new number.
        connect(m_ScrollBar, &QScrollBar::actionTriggered, this, &BotLine::Scrolled);
        new ScrollBarPicture(m_ScrollBar);
    }
    if (const ToolBarTemplate* t = Resources::FindToolBar(res::IDR_BOTTOM_BAR)) {
        // The first button becomes a separator, as the bar has always shown it.
        ToolBarTemplate shown = *t;
        // Separators are left out because the picture strip has no cells for them. Commands A, B,
        // 0, C become 0, B, C here: the blank first cell keeps B and C at their own cells, while
        // m_TipIds receives just B and C.
        std::vector<std::uint32_t> buttons;
        for (std::uint32_t id : shown.commands)
            if (id != 0)
                buttons.push_back(id);
        // The first cell stays blank: it becomes the separator.
        if (!buttons.empty())
            buttons.front() = 0;
        m_TipIds.clear();
        for (std::uint32_t id : buttons)
            if (id != 0)
                m_TipIds.push_back(id);
        m_ToolBar = BuildToolBar(shown, ButtonStrip(shown.buttonWidth, shown.buttonHeight, buttons),
                                 this, [this](std::uint32_t id) {
                                     // The parent is looked up at each press rather than captured,
                                     // and a press without a parent window is dropped.
                                     if (auto* view = Window::FromWidget(parentWidget()))
                                         view->SendMessage(WM_COMMAND, id);
                                 });
        if (m_ToolBar) {
            SetControlId(m_ToolBar, kToolBarId);
            // This list is a copy, so front() still names the old button after the separator has
            // been inserted before it, and that button is the one removed.
            const QList<QAction*> actions = m_ToolBar->actions();
            if (!actions.isEmpty() && !actions.front()->isSeparator()) {
                m_ToolBar->insertSeparator(actions.front());
                m_ToolBar->removeAction(actions.front());
            }
            m_ToolBar->adjustSize();
            // Measured after the first button has given way to a separator, as PlaceBar reserves
            // exactly this width. Without a tool bar the initial width of 50 stays.
            m_ToolWidth = m_ToolBar->sizeHint().width();
            m_ToolBar->show();
        }
    }
    return true;
}

// Pairs the actions with m_TipIds by order: separators are skipped without using up an id, so the
// n-th real button gets the n-th id. This relies on m_TipIds being filled in OnInitDialog from the
// same template.
void BotLine::ReloadTips() {
    if (!m_ToolBar)
        return;
    ResSwitch s;
    s.Switch();
    std::size_t next = 0;
    for (QAction* a : m_ToolBar->actions()) {
        if (a->isSeparator() || next >= m_TipIds.size())
            continue;
        std::string tip = Resources::LoadStringOr(int(m_TipIds[next++]));
        // The tip is the part after the first line break: "Enlarge the chart\nZoom in" gives "Zoom
        // in". A text without a break is used whole.
        if (const auto nl = tip.find('\n'); nl != std::string::npos)
            tip = tip.substr(nl + 1);
        a->setToolTip(QString::fromStdString(tip));
    }
}

// Expects the parent's client size. For cx = 800 and a tool width of 50 the scroll bar covers
// 0..749 and the tool bar starts at 750; in a parent narrower than the tool bar the scroll bar
// shrinks to width 0 and the tool bar starts left of the edge.
void BotLine::PlaceBar(unsigned, int cx, int cy) {
    setGeometry(0, cy - m_BarHeight, cx, m_BarHeight);
    if (m_ToolBar)
        m_ToolBar->setGeometry(cx - m_ToolWidth, 0, m_ToolWidth, m_BarHeight);
    if (m_ScrollBar)
        m_ScrollBar->setGeometry(0, 0, std::max(cx - m_ToolWidth, 0), m_BarHeight);
}

void BotLine::SetBarRange(int bar, int min, int max, bool) {
    if (bar == 0 && m_ScrollBar)
        m_ScrollBar->setRange(min, max);
}

// Either pointer may be null. For another bar, or before the scroll bar exists, the outputs keep
// what the caller put in them.
void BotLine::GetBarRange(int bar, int* min, int* max) {
    if (bar != 0 || !m_ScrollBar)
        return;
    if (min)
        *min = m_ScrollBar->minimum();
    if (max)
        *max = m_ScrollBar->maximum();
}

void BotLine::SetBarPos(int bar, int pos, bool) {
    if (bar == 0 && m_ScrollBar) {
        // Keeps a position set by the program from being signalled as a change.
        const QSignalBlocker quiet(m_ScrollBar);
        m_ScrollBar->setValue(pos);
    }
}

void BotLine::Scrolled(int action) {
    // The slider's actions as the scroll codes the view reads; others are not passed on.
    static constexpr std::pair<int, int> kCodes[] = {
        {QAbstractSlider::SliderSingleStepSub, SB_LINELEFT},
        {QAbstractSlider::SliderSingleStepAdd, SB_LINERIGHT},
        {QAbstractSlider::SliderPageStepSub, SB_PAGELEFT},
        {QAbstractSlider::SliderPageStepAdd, SB_PAGERIGHT},
        {QAbstractSlider::SliderMove, SB_THUMBTRACK},
    };
    const auto* found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                     [action](const auto& c) { return c.first == action; });
    if (found == std::end(kCodes))
        return;
    const int code = found->second;
    // While actionTriggered is being emitted, sliderPosition already holds the new place but
    // value() still holds the old one.
    const int pos = m_ScrollBar ? m_ScrollBar->sliderPosition() : 0;
    // The code travels in the low word and the low 16 bits of the position in the high word, with
    // the scroll bar's pointer as the LPARAM.
    if (auto* view = Window::FromWidget(parentWidget()))
        view->SendMessage(WM_HSCROLL,
                          static_cast<WPARAM>(code) | (static_cast<WPARAM>(pos & 0xFFFF) << 16),
                          reinterpret_cast<LPARAM>(m_ScrollBar.data()));
}

} // namespace vantrel
