#include "workstation/toolkit/XDialogBar.h"

#include <QPainter>
#include <QPalette>

#include "platform/gui/Color.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/toolkit/TControls.h"
#include "workstation/toolkit/XToolbar.h"

namespace olbem {

using namespace platform::gui;

namespace {
constexpr int kSlotRibbonBg = 23;
constexpr COLORREF kBarText = 0xFF0000; // blue
} // namespace

XDialogBar::XDialogBar(int templateId, QWidget* parent)
    : DialogBar(templateId, parent), XThemeBase(this, 9) {
    SetDefaultColor(kSlotRibbonBg, FromQColor(palette().color(QPalette::Button)));
    MakeBrush(ThemeBackground());
    SetHelpTopic("Standard Toolbars.htm#TopLeftToolbar", 0);
    SetHelpTopic("Multi Market.htm", res::IDC_TYPE3);
    // The controls built later inherit the text colour the bar answers.
    CtlColor c;
    WindowProc(WM_CTLCOLOR, WPARAM(&c), 0);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, ToQColor(c.text));
    setPalette(pal);
}

// The themed controls let go of theirs before the controls go with the bar's children.
XDialogBar::~XDialogBar() = default;

COLORREF XDialogBar::ThemeBackground() const {
    int c = 0;
    return (GetColorBySlot(kSlotRibbonBg, c) & 0x8000) ? kRibbonFallback : COLORREF(c);
}

void XDialogBar::MakeBrush(COLORREF color) {
    m_color = color;
    m_brush = Brush::Solid(color);
    ++m_brushesMade;
}

bool XDialogBar::AttachWorkspaceButton() {
    QWidget* control = GetDlgItem(res::IDC_TRADE);
    if (!control)
        return false;
    ControlHook* previous = ControlHook::Of(control);
    if (dynamic_cast<TBut1*>(previous))
        return true;
    // An object of ours of another kind is replaced, not left attached beside the new one.
    for (auto it = m_attached.begin(); it != m_attached.end(); ++it)
        if (it->get() == previous) {
            m_attached.erase(it);
            break;
        }
    auto button = std::make_unique<TBut1>(control);
    button->SetHelpTopic("Workspaces.htm", 0);
    m_attached.push_back(std::move(button));
    return true;
}

LRESULT XDialogBar::WindowProc(std::uint32_t msg, WPARAM w, LPARAM l) {
    if (msg == WM_CTLCOLOR) {
        auto* c = reinterpret_cast<CtlColor*>(w);
        c->text = kBarText;
        c->background = m_brush.color; // the text itself is drawn transparent on it
        c->hollow = false;
        c->answered = true;
        return LRESULT(&m_brush);
    }
    if (msg == std::uint32_t(res::WmThemeRelayout)) {
        const COLORREF now = ThemeBackground();
        if (now != m_color) {
            MakeBrush(now);
            update();
        }
        return 0;
    }
    return DialogBar::WindowProc(msg, w, l);
}

void XDialogBar::paintEvent(QPaintEvent* e) {
    CtlColor c;
    WindowProc(WM_CTLCOLOR, WPARAM(&c), 0);
    QPainter(this).fillRect(rect(), ToQColor(c.background));
    DialogBar::paintEvent(e);
}

} // namespace olbem
