#include "workstation/toolkit/Ribbon.h"

#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>

#include "platform/core/Text.h"
#include "platform/gui/DC.h"
#include "platform/gui/MainWnd.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolTips.h"
#include "workstation/toolkit/GdiDraw.h"

namespace olbem {

using namespace platform::gui;

// ---- RForm ----

RForm::RForm(int templateId, QWidget* parent) : Dialog(templateId, parent, Qt::Widget) {
    setMouseTracking(true);
}

std::string RForm::Language(const std::string& text) const {
    const std::size_t bar = text.find('|');
    if (bar == std::string::npos)
        return text;
    return Resources::CurrentLayoutDirection() == Qt::RightToLeft ? text.substr(bar + 1)
                                                                  : text.substr(0, bar);
}

void RForm::OnInitialUpdate() {
    if (m_initialised)
        return;
    m_initialised = true;
    if (!Template())
        Create();
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (ControlId(child) == kGroupTitleControl) {
            m_groupTitle = child->property("text").toString().toStdString();
            child->hide(); // the title strip shows it, language-picked
        }
        if (ControlAtom(child) != kAtomButton)
            continue;
        m_buttons.push_back(TButton::CreateForControl(child));
        child->installEventFilter(this);
        std::string group;
        if (m_buttons.back()->GetGroup(group)) {
            auto [it, fresh] = m_groups.emplace(group, child->geometry());
            if (!fresh)
                it->second = it->second.united(child->geometry());
        }
    }
    QRect bounds(0, 0, 1, 1);
    for (const auto& b : m_buttons)
        bounds = bounds.united(b->Control()->geometry());
    if (IsTabHeader())
        return;
    // The platform's width of the bounds (right exclusive) and 6 pixels more.
    resize(bounds.left() + bounds.width() + 6, height());
    if (Window* parent = Window::FromWidget(parentWidget()))
        parent->SendMessage(WmPanelSized, WPARAM(GetDlgCtrlID()), 0);
}

int RForm::RefreshButtons() {
    int any = 0;
    for (const auto& b : m_buttons)
        if (b->UpdateState(GetMainWnd())) {
            b->Control()->repaint();
            any = 1;
        }
    return any;
}

int RForm::SetButtonState(int id, const std::string& value) {
    int any = 0;
    for (const auto& b : m_buttons)
        if (ControlId(b->Control()) == id) {
            b->SetValue(value);
            b->Control()->repaint();
            any = 1;
        }
    return any;
}

void RForm::SetSelected(int selected) {
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
    if (selected)
        if (Window* parent = Window::FromWidget(parentWidget()))
            parent->PostMessage(WmTabSelected, 0, LPARAM(m_tabIndex));
}

std::optional<std::string> RForm::TooltipFor(const QWidget* control) const {
    for (const auto& b : m_buttons)
        if (b->Control() == control) {
            std::string tip;
            if (!b->GetTooltipText(tip))
                return std::nullopt;
            return platform::CharLeft(tip, 79); // the tip's 80-character buffer
        }
    return std::nullopt;
}

bool RForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::ToolTip)
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->parentWidget() == this) {
            if (auto tip = TooltipFor(w))
                platform::gui::ShowPlainToolTip(static_cast<QHelpEvent*>(e)->globalPos(), *tip, w);
            return true;
        }
    return Dialog::eventFilter(watched, e);
}

void RForm::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && IsTabHeader() && !m_selected)
        SetSelected(1);
    Dialog::mousePressEvent(e);
}

void RForm::mouseMoveEvent(QMouseEvent* e) {
    if (!m_hover) {
        m_hover = 1;
        update();
    }
    Dialog::mouseMoveEvent(e);
}

void RForm::leaveEvent(QEvent* e) {
    // Qt reports leaving for the form itself, not for its own controls.
    if (m_hover && !rect().contains(mapFromGlobal(QCursor::pos()))) {
        m_hover = 0;
        update();
    }
    Dialog::leaveEvent(e);
}

void RForm::paintEvent(QPaintEvent*) {
    DC dc(this);
    if (IsTabHeader())
        DrawTab(dc);
    else
        DrawPanel(dc);
    // Each group's bounds, grown by 1, framed.
    dc.SelectClipRect(rect());
    dc.SelectPen(Pen{PS_SOLID, 1, 0xC8C8C8});
    dc.SelectBrush(Brush::Null());
    for (const auto& [name, r] : m_groups)
        dc.RoundRect(r.adjusted(-1, -1, 1, 1), 3, 3);
}

void RForm::DrawTab(DC& dc) {
    const QRect client = rect();
    const COLORREF outline = m_selected ? 0xFF0000 : 0x646464;
    const COLORREF fill = 0xA0A0A0;
    const COLORREF hilite = m_hover ? 0xC8C8C8 : m_selected ? 0xA0A0A0 : fill;
    const QRect tab = client.adjusted(3, 0, -3, 0);
    // The corners outside the tab take the fill colour, as a flood fill from the client's
    // top corners bounded by the outline gives.
    dc.FillSolidRect(client, fill);
    dc.Painter().fillPath(TabOutlinePath(tab, true), ToQColor(hilite));
    dc.SelectPen(Pen{PS_SOLID, 1, outline});
    DrawTabOutline(dc, tab);
    dc.SelectFont(font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(0);
    QRect r = client;
    dc.DrawText(Language(m_tabCaption), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!m_selected) {
        dc.SelectPen(Pen{PS_SOLID, 1, 0xFF0000});
        dc.MoveTo(client.left(), client.bottom());
        dc.LineTo(client.right() + 1, client.bottom());
    }
}

void RForm::DrawPanel(DC& dc) {
    const QRect client = rect();
    constexpr COLORREF titleBg = 0xFF0000, border = 0xFF0000, fill = 0xA0A0A0, first = 0xA0A0A0,
                       mid0 = 0xFFFF96, mid1 = 0xFFFF00, titleText = 0xA0C8FF;
    dc.FillSolidRect(client, fill);
    FillRoundGradientRect(dc, client, QSize(10, 10), true, first, m_hover ? mid1 : mid0, border,
                          true);
    const QRect strip(client.left(), client.bottom() + 1 - 14, client.width(), 14);
    dc.SelectClipRect(strip);
    dc.SelectPen(Pen{PS_SOLID, 1, titleBg});
    dc.SelectBrush(Brush::Solid(titleBg));
    dc.RoundRect(strip, 6, 6);
    dc.SelectFont(font());
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(titleText);
    QRect r = strip;
    dc.DrawText(Language(m_groupTitle), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.RemoveClip();
}

// ---- Category ----

Category::Category(QWidget* parent) : Window(parent) {
    OnMessage(WmPanelSized, [this](WPARAM w, LPARAM) {
        PlacePanel(int(w));
        return LRESULT(0);
    });
}

void Category::PlacePanel(int id) {
    if (id < 1000)
        return;
    QWidget* panel = FindControl(this, id);
    if (!panel)
        return;
    if (id > 1000)
        if (QWidget* before = FindControl(this, id - 1))
            panel->move(m_gap + before->geometry().right() + 1, before->y());
    if (m_nextPanelId == id + 1)
        resize(m_gap + panel->geometry().right() + 1, height());
}

int Category::RefreshButtons() {
    int any = 0;
    for (RForm* f : findChildren<RForm*>(Qt::FindDirectChildrenOnly))
        any |= f->RefreshButtons();
    return any;
}

int Category::SetButtonState(int id, const std::string& value) {
    int any = 0;
    for (RForm* f : findChildren<RForm*>(Qt::FindDirectChildrenOnly))
        any |= f->SetButtonState(id, value);
    return any;
}

void Category::DrawFrame(DC& dc, const QRect& r) {
    if (!m_drawFrame)
        return;
    dc.SelectPen(Pen{PS_SOLID, 1, m_border});
    dc.SelectBrush(Brush::Solid(m_background));
    dc.RoundRect(r, 5, 5);
}

void Category::paintEvent(QPaintEvent*) {
    DC dc(this);
    dc.FillSolidRect(rect(), m_background);
}

// ---- Ribb ----

Ribb::Ribb(QWidget* parent) : Window(parent) {
    OnMessage(WmTabSelected, [this](WPARAM, LPARAM l) {
        SelectTab(int(l));
        return LRESULT(0);
    });
}

void Ribb::SelectTab(int index) {
    if (index == m_current || index < 0 || index >= kMaxTabs)
        return;
    if (m_current >= 0) {
        if (m_tabs[std::size_t(m_current)])
            m_tabs[std::size_t(m_current)]->SetSelected(0);
        if (m_pages[std::size_t(m_current)])
            m_pages[std::size_t(m_current)]->hide();
    }
    m_current = index;
    if (m_tabs[std::size_t(index)])
        m_tabs[std::size_t(index)]->SetSelected(1);
    if (m_pages[std::size_t(index)])
        m_pages[std::size_t(index)]->show();
    update();
}

int Ribb::RefreshButtons() {
    int any = 0;
    for (Category* page : m_pages) {
        if (!page)
            break;
        any |= page->RefreshButtons();
    }
    return any;
}

int Ribb::SetButtonState(int id, const std::string& value) {
    int any = 0;
    for (Category* page : m_pages) {
        if (!page)
            break;
        any |= page->SetButtonState(id, value);
    }
    return any;
}

void Ribb::OnInitialUpdate() {
    for (RForm* f : findChildren<RForm*>())
        f->OnInitialUpdate();
    SelectTab(m_initialTab);
}

void Ribb::paintEvent(QPaintEvent*) {
    DC dc(this);
    dc.FillSolidRect(rect(), 0xA0A0A0);
    if (m_current >= 0 && m_pages[std::size_t(m_current)]) {
        Category* page = m_pages[std::size_t(m_current)];
        page->DrawFrame(dc, page->geometry().adjusted(-2, -2, 2, 2));
    }
}

} // namespace olbem
