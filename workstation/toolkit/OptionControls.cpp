#include "workstation/toolkit/OptionControls.h"

#include <QMouseEvent>
#include <QRegion>

#include "platform/gui/DC.h"
#include "platform/gui/Font.h"
#include "workstation/toolkit/GdiDraw.h"

namespace olbem {

using namespace platform::gui;

namespace {

constexpr COLORREF kSilver = 0xC0C0C0;

// The shared face of a list and a box: a mirrored vertical gradient, framed blue while hot.
void PaintFace(DC& dc, const QRect& client, COLORREF colour, bool hot, bool pressed,
               const std::string& text, COLORREF textColor, Qt::LayoutDirection dir) {
    if (hot) {
        if (pressed)
            colour = BlendColor(colour, 0, 0.1);
        FillGradientRect(dc, client.adjusted(2, 2, -2, -2), kSilver, colour, true, true);
        dc.SelectPen(Pen{PS_SOLID, 2, 0xFF0000});
        dc.SelectBrush(Brush::Null());
        dc.Rectangle(client.adjusted(1, 1, 0, 0));
    } else {
        FillGradientRect(dc, client, kSilver, colour, true, true);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColor);
    QRect r = client;
    dc.DrawText(text, r,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX |
                    (dir == Qt::RightToLeft ? DT_RTLREADING : 0));
}

} // namespace

// ---- OptionBox ----

OptionBox::OptionBox(QWidget* parent) : Window(parent) {
    setMouseTracking(true);
    setFont(MakePointFont("Arial", 120));
    SetWindowText("Press");
}

void OptionBox::Select(bool selected, bool notify) {
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
    if (notify)
        if (auto* group = qobject_cast<OptionGroup*>(parentWidget()))
            group->PostMessage(OptionGroup::kBoxClicked, WPARAM(GetDlgCtrlID()),
                               LPARAM(reinterpret_cast<std::intptr_t>(this)));
}

void OptionBox::paintEvent(QPaintEvent*) {
    DC dc(this);
    dc.SelectFont(font());
    PaintFace(dc, rect(), m_selected ? m_selectedColor : m_normalColor, m_hot, m_pressed,
              GetWindowText(), m_textColor, layoutDirection());
}

void OptionBox::mouseMoveEvent(QMouseEvent*) {
    if (!m_hot) {
        m_hot = true;
        update();
    }
}

void OptionBox::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = m_hot = true;
    update();
}

void OptionBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    m_hot = true;
    update();
    Select(true, true);
}

void OptionBox::leaveEvent(QEvent*) {
    m_hot = m_pressed = false;
    update();
}

// ---- OptionGroup ----

OptionGroup::OptionGroup()
    : Window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    SetWindowText("XWnd");
    setMouseTracking(true);
    OnMessage(kBoxClicked, [this](WPARAM, LPARAM l) {
        auto* box = reinterpret_cast<OptionBox*>(l);
        // Only a box of this group (a stale post after a change is ignored).
        if (std::find(m_boxes.begin(), m_boxes.end(), box) != m_boxes.end())
            OnBoxClicked(box);
        return LRESULT(0);
    });
}

OptionGroup::~OptionGroup() {
    EndModal();
}

OptionBox* OptionGroup::AddItem(const std::string& name, bool selected) {
    auto* box = new OptionBox(this);
    box->m_normalColor = m_boxColor;
    box->m_textColor = m_textColor;
    box->setGeometry(0, m_itemHeight * int(m_boxes.size()), width(), m_itemHeight);
    box->SetDlgCtrlID(m_nextId++);
    box->SetWindowText(name);
    box->show();
    m_boxes.push_back(box);
    resize(width(), int(m_boxes.size()) * m_itemHeight);
    if (selected)
        SetSelected(box);
    return box;
}

void OptionGroup::SetSelected(OptionBox* box) {
    if (box == m_selected)
        return;
    m_selected = box;
    box->move(0, 0);
    int y = m_itemHeight;
    for (OptionBox* other : m_boxes)
        if (other != box) {
            other->move(0, y);
            y += m_itemHeight;
        }
}

void OptionGroup::SetExpanded(bool expanded) {
    m_expanded = expanded;
    UpdateRegion();
}

void OptionGroup::UpdateRegion() {
    if (m_expanded)
        clearMask();
    else
        setMask(QRegion(0, 0, width(), m_itemHeight - 1));
}

void OptionGroup::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    for (OptionBox* box : m_boxes)
        box->resize(width(), m_itemHeight);
    UpdateRegion();
}

void OptionGroup::mouseMoveEvent(QMouseEvent* e) {
    if (m_expanded && !frameGeometry().contains(e->globalPosition().toPoint()))
        EndModal();
}

void OptionGroup::OnBoxClicked(OptionBox* box) {
    if (!m_expanded) {
        SetExpanded(true);
        return;
    }
    for (OptionBox* other : m_boxes)
        if (other != box)
            other->Select(false, false);
    const int k = int(std::find(m_boxes.begin(), m_boxes.end(), box) - m_boxes.begin());
    SetSelected(box);
    UpdateRegion();
    if (m_report)
        m_report->PostMessage(WmPickerValue, WPARAM(k), 0);
    EndModal();
}

void OptionGroup::RunModal() {
    m_loop.Run();
}

void OptionGroup::EndModal() {
    m_loop.End(*this);
}

// ---- OptionList ----

OptionList::OptionList(QWidget* parent) : Window(parent) {
    setMouseTracking(true);
    OnMessage(WmPickerValue, [this](WPARAM w, LPARAM) {
        const int index = int(w);
        if (index < 0 || index >= int(m_names.size()))
            return LRESULT(1);
        m_current = index;
        update();
        if (m_propertyId != 0)
            if (Window* to = Report())
                to->PostMessage(WmPickerValue, WPARAM(m_propertyId),
                                LPARAM(m_values[std::size_t(index)]));
        return LRESULT(1);
    });
}

OptionList::~OptionList() = default;

Window* OptionList::Report() const {
    return m_report ? m_report.data() : Window::FromWidget(parentWidget());
}

void OptionList::AddItem(const std::string& name, int value, bool selected) {
    m_names.push_back(name);
    m_values.push_back(value);
    if (selected || m_current < 0)
        m_current = int(m_names.size()) - 1;
    update();
}

std::string OptionList::CurrentName() const {
    return m_current >= 0 ? m_names[std::size_t(m_current)] : std::string();
}

void OptionList::paintEvent(QPaintEvent*) {
    DC dc(this);
    dc.SelectFont(font());
    PaintFace(dc, rect(), m_color, m_hot, m_pressed, CurrentName(), m_textColor, layoutDirection());
}

void OptionList::mouseMoveEvent(QMouseEvent*) {
    if (!m_hot) {
        m_hot = true;
        update();
    }
}

void OptionList::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    m_pressed = m_hot = true;
    update();
}

void OptionList::leaveEvent(QEvent*) {
    m_hot = m_pressed = false;
    update();
}

void OptionList::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    if (m_group) {
        m_group->EndModal();
        return;
    }
    m_hot = m_pressed = false;
    m_group = std::make_unique<OptionGroup>();
    m_group->m_itemHeight = m_itemHeight;
    m_group->m_boxColor = m_color;
    m_group->m_textColor = m_textColor;
    m_group->setLayoutDirection(layoutDirection());
    m_group->setGeometry(QRect(mapToGlobal(QPoint(0, 0)), QSize(width(), 30)));
    m_group->SetReportWindow(this);
    for (std::size_t i = 0; i < m_names.size(); ++i)
        m_group->AddItem(m_names[i], int(i) == m_current);
    m_group->show();
    m_group->grabMouse();
    m_group->RunModal();
    m_group.reset();
    update();
}

} // namespace olbem
