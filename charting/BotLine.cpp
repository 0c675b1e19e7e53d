#include "charting/BotLine.h"

#include <QAction>
#include <QPainter>
#include <QScrollBar>
#include <QToolBar>

#include "charting/ChartMessages.h"
#include "charting/PaneLayout.h"
#include "charting/ResSwitch.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolBar.h"

namespace vantrel {

using namespace platform::gui;

namespace {

// The zoom buttons' pictures, drawn here: blank, plus, minus, reset, select.
QImage ZoomStrip(int w, int h, int count) {
    QImage strip(w * count, h, QImage::Format_ARGB32);
    strip.fill(QColor(192, 192, 192)); // the top-left colour is the transparent one
    QPainter p(&strip);
    p.setPen(Qt::black);
    const int cy = h / 2, cx = w / 2;
    for (int i = 0; i < count; ++i) {
        const int x0 = i * w;
        switch (i) {
        case 1: // zoom in
            p.drawLine(x0 + 1, cy, x0 + w - 2, cy);
            p.drawLine(x0 + cx, 1, x0 + cx, h - 2);
            break;
        case 2: // zoom out
            p.drawLine(x0 + 1, cy, x0 + w - 2, cy);
            break;
        case 3: // reset
            p.drawRect(x0 + 1, 1, w - 3, h - 3);
            break;
        case 4: // select stock
            p.drawLine(x0 + 1, h - 2, x0 + w - 2, 1);
            break;
        default:
            break;
        }
    }
    return strip;
}

} // namespace

BotLine::BotLine(QWidget* parent)
    : Dialog(kTemplate, parent, Qt::Widget), m_BarHeight(kScrollBarHeight) {
    // Zooming is always offered.
    for (std::uint32_t id : {32824u, 32825u})
        AddUpdate(id, [](CmdUI& ui) { ui.Enable(true); });
}

bool BotLine::CreateBar() {
    ResSwitch s;
    s.Switch();
    return Create();
}

bool BotLine::OnInitDialog() {
    m_ScrollBar = qobject_cast<QScrollBar*>(GetDlgItem(kScrollBarId));
    if (m_ScrollBar) {
        // Time runs left to right in every language, as the panes draw it; so does the bar.
        m_ScrollBar->setLayoutDirection(Qt::LeftToRight);
        connect(m_ScrollBar, &QScrollBar::actionTriggered, this, &BotLine::Scrolled);
    }
    if (const ToolBarTemplate* t = Resources::FindToolBar(kToolBar)) {
        // The first button becomes a separator, as the bar has always shown it.
        ToolBarTemplate shown = *t;
        const int cells = static_cast<int>(shown.commands.size());
        m_ToolBar = BuildToolBar(shown, ZoomStrip(shown.buttonWidth, shown.buttonHeight, cells),
                                 this, [this](std::uint32_t id) {
                                     if (auto* view = Window::FromWidget(parentWidget()))
                                         view->SendMessage(WM_COMMAND, id);
                                 });
        if (m_ToolBar) {
            SetControlId(m_ToolBar, kToolBarId);
            const QList<QAction*> actions = m_ToolBar->actions();
            if (!actions.isEmpty() && !actions.front()->isSeparator()) {
                m_ToolBar->insertSeparator(actions.front());
                m_ToolBar->removeAction(actions.front());
            }
            m_ToolBar->adjustSize();
            m_ToolWidth = m_ToolBar->sizeHint().width();
            m_ToolBar->show();
        }
    }
    return true;
}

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
        const QSignalBlocker quiet(m_ScrollBar);
        m_ScrollBar->setValue(pos);
    }
}

void BotLine::Scrolled(int action) {
    int code = -1;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        code = SB_LINELEFT;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        code = SB_LINERIGHT;
        break;
    case QAbstractSlider::SliderPageStepSub:
        code = SB_PAGELEFT;
        break;
    case QAbstractSlider::SliderPageStepAdd:
        code = SB_PAGERIGHT;
        break;
    case QAbstractSlider::SliderMove:
        code = SB_THUMBTRACK;
        break;
    default:
        return;
    }
    const int pos = m_ScrollBar ? m_ScrollBar->sliderPosition() : 0;
    if (auto* view = Window::FromWidget(parentWidget()))
        view->SendMessage(WM_HSCROLL,
                          static_cast<WPARAM>(code) | (static_cast<WPARAM>(pos & 0xFFFF) << 16),
                          reinterpret_cast<LPARAM>(m_ScrollBar.data()));
}

} // namespace vantrel
