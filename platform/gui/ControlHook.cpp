/*
 * Puts an object between a Qt control and the code that talks to it. The attachment is a pointer
 * kept as a number in a dynamic property of the control; Of reads it back, and SendControlMessage
 * uses it to reach the object's WindowProc before falling back to DefControlProc. Painting takes
 * another path: an event filter on the control stops its paint event when the object draws
 * instead. DrawFrameControl stands apart and needs no attached object.
 */
#include "platform/gui/ControlHook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

#include "platform/gui/Dialog.h"

namespace platform::gui {

namespace {
const char* const kHookProperty = "qebControlHook";
}

ControlHook::ControlHook(QWidget* control) : m_control(control) {
    if (!control)
        return;
    // The earlier object must let go before the property is overwritten. With its m_control null
    // it lets later paint events pass, and its destructor leaves the new attachment alone.
    if (ControlHook* previous = Of(control)) {
        control->removeEventFilter(previous);
        previous->m_control = nullptr;
    }
    // The property holds a bare address and owns nothing, so the destructor has to clear it or Of
    // would return a dead object.
    control->setProperty(kHookProperty, QVariant::fromValue<quintptr>(quintptr(this)));
    control->installEventFilter(this);
    // Line edits paint inside a viewport of their own only for multi-line ones.
    if (auto* e = qobject_cast<QPlainTextEdit*>(control))
        e->viewport()->installEventFilter(this);
}

ControlHook::~ControlHook() {
    // m_control turns null by itself when the widget dies first. The Of test keeps an object that
    // was replaced from clearing its successor's property.
    if (m_control && Of(m_control) == this) {
        m_control->removeEventFilter(this);
        m_control->setProperty(kHookProperty, QVariant());
        m_control->update();
    }
}

ControlHook* ControlHook::Of(const QWidget* control) {
    if (!control)
        return nullptr;
    QVariant v = control->property(kHookProperty);
    return v.isValid() ? reinterpret_cast<ControlHook*>(v.value<quintptr>()) : nullptr;
}

LRESULT ControlHook::WindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    return Default(msg, wParam, lParam);
}

LRESULT ControlHook::Default(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    return DefControlProc(m_control, msg, wParam, lParam);
}

void ControlHook::RefreshColors() {
    if (!m_control)
        return;
    // The request lives on the stack and is filled in during the call. DefControlProc leaves
    // `answered` false, so the palette stays untouched unless a WindowProc override sets it.
    CtlColor c;
    WindowProc(WM_CTLCOLOR, WPARAM(&c), 0);
    if (!c.answered)
        return;
    QPalette pal = m_control->palette();
    for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        pal.setColor(role, ToQColor(c.text));
    QColor bk = c.hollow ? QColor(Qt::transparent) : ToQColor(c.background);
    pal.setColor(QPalette::Base, bk);
    pal.setColor(QPalette::Window, bk);
    m_control->setPalette(pal);
    // Auto fill would paint over the parent, so a hollow answer turns it off as well as making the
    // colours transparent.
    m_control->setAutoFillBackground(!c.hollow);
}

bool ControlHook::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::Paint || !m_control)
        return QObject::eventFilter(watched, e);
    QWidget* surface = qobject_cast<QWidget*>(watched);
    if (!surface)
        return false;
    // Owner draw wins over PaintsItself: such a button goes to DrawItem even when both hold.
    const bool ownerDraw = ControlAtom(m_control) == kAtomButton &&
                           (ControlStyle(m_control) & BS_TYPEMASK) == BS_OWNERDRAW;
    if (!ownerDraw && !PaintsItself())
        return false;
    DC dc(surface);
    dc.SelectFont(m_control->font());
    if (ownerDraw) {
        auto* b = qobject_cast<QAbstractButton*>(m_control.data());
        DrawItemStruct item{&dc, m_control->rect(),
                            std::uint32_t(b && b->isDown() ? ODS_SELECTED : 0), ODA_DRAWENTIRE,
                            ControlId(m_control)};
        DrawItem(item);
    } else {
        OnPaint(dc);
    }
    // Returning true ends the event here, so the control's own painting doesn't run over what was
    // just drawn.
    return true;
}

LRESULT SendControlMessage(QWidget* control, std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (ControlHook* hook = ControlHook::Of(control))
        return hook->WindowProc(msg, wParam, lParam);
    return DefControlProc(control, msg, wParam, lParam);
}

LRESULT DefControlProc(QWidget* control, std::uint32_t msg, WPARAM wParam, LPARAM) {
    if (!control)
        return 0;
    switch (msg) {
    case BM_GETCHECK:
        // Qt counts a partially checked box as checked too, so the third state has to be tested
        // first.
        if (auto* c = qobject_cast<QCheckBox*>(control))
            return c->checkState() == Qt::PartiallyChecked ? 2 : c->isChecked() ? 1 : 0;
        if (auto* b = qobject_cast<QAbstractButton*>(control))
            return b->isChecked() ? 1 : 0;
        return 0;
    case BM_SETCHECK:
        // Only a check box has a third state; for other buttons 2 is simply non-zero and checks
        // them.
        if (auto* c = qobject_cast<QCheckBox*>(control); c && wParam == 2)
            c->setCheckState(Qt::PartiallyChecked);
        else if (auto* b = qobject_cast<QAbstractButton*>(control))
            b->setChecked(wParam != 0);
        return 0;
    case WM_GETDLGCODE:
        // A radio button is also a QAbstractButton, so the narrower type comes first.
        if (qobject_cast<QRadioButton*>(control))
            return DLGC_RADIOBUTTON | DLGC_BUTTON;
        if (qobject_cast<QAbstractButton*>(control))
            return DLGC_BUTTON;
        if (qobject_cast<QLabel*>(control) || qobject_cast<QGroupBox*>(control))
            return DLGC_STATIC;
        if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPlainTextEdit*>(control))
            return DLGC_HASSETSEL | DLGC_WANTCHARS | DLGC_WANTARROWS;
        return 0;
    default:
        return 0;
    }
}

bool DrawFrameControl(DC& dc, const QRect& rect, std::uint32_t type, std::uint32_t state,
                      const QWidget* styleOf) {
    if (type != DFC_BUTTON)
        return false;
    QStyle* style = styleOf ? styleOf->style() : QApplication::style();
    QStyleOptionButton opt;
    opt.rect = rect;
    opt.state = (state & DFCS_INACTIVE) ? QStyle::State_None : QStyle::State_Enabled;
    opt.state |= (state & DFCS_CHECKED) ? QStyle::State_On : QStyle::State_Off;
    if (state & DFCS_PUSHED)
        opt.state |= QStyle::State_Sunken;
    // The style's indicator size, centred in the square the caller gives.
    const bool radio = (state & DFCS_BUTTONRADIO) != 0;
    int w =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth);
    int h = style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorHeight
                                     : QStyle::PM_IndicatorHeight);
    // An indicator larger than the rectangle is cut to it, which keeps the offsets below from
    // going negative. A 13 by 13 glyph in a 21 by 17 rectangle starts 4 right and 2 down.
    w = std::min(w, rect.width());
    h = std::min(h, rect.height());
    opt.rect = QRect(rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2, w, h);
    style->drawPrimitive(radio ? QStyle::PE_IndicatorRadioButton : QStyle::PE_IndicatorCheckBox,
                         &opt, &dc.Painter(), styleOf);
    return true;
}

} // namespace platform::gui
