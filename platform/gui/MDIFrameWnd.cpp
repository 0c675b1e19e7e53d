#include "platform/gui/MDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui/Application.h"

namespace platform::gui {

MDIFrameWnd::MDIFrameWnd(QWidget* parent)
    : FrameWnd(parent), m_layout(new QVBoxLayout(this)), m_area(new QMdiArea(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { OnSubWindowActivated(sub); });
    AddCommand(ID_WINDOW_CASCADE, [this] { m_area->cascadeSubWindows(); });
    AddCommand(ID_WINDOW_TILE_HORZ, [this] { Tile(false); });
    AddCommand(ID_WINDOW_TILE_VERT, [this] { Tile(true); });
    AddCommand(ID_WINDOW_ARRANGE, [this] { ArrangeIcons(); });
    AddUpdateRange(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT,
                   [this](CmdUI& ui) { ui.Enable(!ListedChildren().empty()); });
    AddCommandRange(kFirstMdiChildCommand, kFirstMdiChildCommand + kMdiChildItems - 1,
                    [this](std::uint32_t id) {
                        const std::vector<MDIChildWnd*> list = ListedChildren();
                        const std::size_t i = id - kFirstMdiChildCommand;
                        if (i < list.size()) {
                            if (list[i]->IsIconic())
                                list[i]->ShowWindow(SW_RESTORE);
                            MDIActivate(list[i]);
                        }
                    });
}

std::vector<MDIChildWnd*> MDIFrameWnd::ListedChildren() const {
    std::vector<MDIChildWnd*> out;
    for (MDIChildWnd* c : MDIChildren())
        if (c->IsChildVisible())
            out.push_back(c);
    return out;
}

void MDIFrameWnd::Tile(bool columns) {
    std::vector<QMdiSubWindow*> subs;
    for (MDIChildWnd* c : ListedChildren())
        if (!c->IsIconic() && c->SubWindow())
            subs.push_back(c->SubWindow());
    if (subs.empty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[std::size_t(i)]->showNormal();
        QRect r = columns ? QRect(area.left() + area.width() * i / n, area.top(),
                                  area.width() * (i + 1) / n - area.width() * i / n, area.height())
                          : QRect(area.left(), area.top() + area.height() * i / n, area.width(),
                                  area.height() * (i + 1) / n - area.height() * i / n);
        subs[std::size_t(i)]->setGeometry(r);
    }
}

void MDIFrameWnd::ArrangeIcons() {
    // Minimised children in a row along the bottom, from the leading corner.
    const QRect area = m_area->viewport()->rect();
    int x = 0;
    for (MDIChildWnd* c : ListedChildren()) {
        QMdiSubWindow* sub = c->SubWindow();
        if (!c->IsIconic() || !sub)
            continue;
        const QSize size = sub->size();
        const int left = layoutDirection() == Qt::RightToLeft ? area.right() + 1 - x - size.width()
                                                              : area.left() + x;
        sub->move(left, area.bottom() + 1 - size.height());
        x += size.width();
    }
}

void MDIFrameWnd::FillWindowMenu(HMENU popup) const {
    Menu* menu = MenuFromHandle(popup);
    if (!menu)
        return;
    bool windowMenu = false;
    for (int pos = 0; pos < menu->GetMenuItemCount() && !windowMenu; ++pos) {
        const std::uint32_t id = menu->ItemAt(pos)->id;
        windowMenu = !menu->ItemAt(pos)->submenu && id >= ID_WINDOW_ARRANGE && id <= 0xE135;
    }
    if (!windowMenu)
        return;
    // The list of an earlier opening goes, with the separator before it.
    for (int pos = menu->GetMenuItemCount() - 1; pos >= 0; --pos) {
        const Menu::Item& it = *menu->ItemAt(pos);
        const bool listed = !it.submenu && it.id >= kFirstMdiChildCommand &&
                            it.id < kFirstMdiChildCommand + kMdiChildItems;
        if (listed) {
            RemoveMenu(popup, std::uint32_t(pos), MF_BYPOSITION);
            if (pos > 0 && (menu->ItemAt(pos - 1)->flags & MF_SEPARATOR)) {
                RemoveMenu(popup, std::uint32_t(pos - 1), MF_BYPOSITION);
                --pos;
            }
        }
    }
    const std::vector<MDIChildWnd*> list = ListedChildren();
    if (list.empty())
        return;
    AppendMenu(popup, MF_SEPARATOR, 0, {});
    const MDIChildWnd* active = MDIGetActive();
    for (int i = 0; i < int(list.size()) && i < kMdiChildItems; ++i) {
        const std::string title = list[std::size_t(i)]->GetWindowText();
        AppendMenu(popup, list[std::size_t(i)] == active ? MF_CHECKED : 0u,
                   kFirstMdiChildCommand + std::uint32_t(i),
                   "&" + std::to_string(i + 1) + " " + title);
    }
}

std::vector<MDIChildWnd*> MDIFrameWnd::ChildrenInZOrder() const {
    std::vector<MDIChildWnd*> out;
    const auto subs = m_area->subWindowList(QMdiArea::StackingOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* c = dynamic_cast<MDIChildWnd*>((*it)->widget()); c && !(*it)->isHidden())
            out.push_back(c);
    return out;
}

void MDIFrameWnd::OnSubWindowActivated(QMdiSubWindow* sub) {
    // The area raises the sub-window it activates after telling so: lower the kept ones then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            for (QMdiSubWindow* s : m_area->subWindowList())
                if (auto* c = dynamic_cast<MDIChildWnd*>(s->widget()); c && c->KeepAtBottom())
                    s->lower();
        },
        Qt::QueuedConnection);
    auto* child = sub ? dynamic_cast<MDIChildWnd*>(sub->widget()) : nullptr;
    if (child && child->KeepAtBottom()) {
        sub->lower();
        MDIChildWnd* other = nullptr;
        for (MDIChildWnd* c : ChildrenInZOrder())
            if (!c->KeepAtBottom()) {
                other = c;
                break;
            }
        // Qt has already made it active: hand the activation on (or drop it) right away.
        m_area->setActiveSubWindow(other ? other->SubWindow() : nullptr);
        return;
    }
    if (child == m_lastActive)
        return;
    MDIChildWnd* old = m_lastActive;
    m_lastActive = child;
    const WPARAM oldHandle = old ? old->Handle() : 0;
    const LPARAM newHandle = child ? child->Handle() : 0;
    if (old)
        old->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
    if (child)
        child->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
}

MDIFrameWnd::~MDIFrameWnd() {
    // Children going with the frame get no activation messages.
    disconnect(m_area, nullptr, this, nullptr);
}

void MDIFrameWnd::AddChild(MDIChildWnd* child) {
    QMdiSubWindow* sub = m_area->addSubWindow(child, Qt::SubWindow | Qt::FramelessWindowHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    child->show();
    sub->show();
}

void MDIFrameWnd::MDIActivate(MDIChildWnd* child) {
    if (child && child->SubWindow())
        m_area->setActiveSubWindow(child->SubWindow());
}

MDIChildWnd* MDIFrameWnd::MDIGetActive() const {
    QMdiSubWindow* sub = m_area->activeSubWindow();
    if (!sub)
        sub = m_area->currentSubWindow();
    return sub ? dynamic_cast<MDIChildWnd*>(sub->widget()) : nullptr;
}

std::vector<MDIChildWnd*> MDIFrameWnd::MDIChildren() const {
    std::vector<MDIChildWnd*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<MDIChildWnd*>(sub->widget()))
            out.push_back(c);
    return out;
}

void MDIFrameWnd::SetMenu(const Menu& menu) {
    m_menu = std::make_unique<Menu>(menu.Clone());
    if (m_menuBar) {
        m_layout->removeWidget(m_menuBar);
        delete m_menuBar;
    }
    m_menuBar = new QMenuBar(this);
    FillQMenuBar(m_menuBar, *m_menu, this,
                 [this](std::uint32_t id) { SendMessage(WM_COMMAND, id, 0); });
    m_layout->setMenuBar(m_menuBar);
}

void MDIFrameWnd::SetMenuBar(QMenuBar* bar) {
    m_menu.reset();
    if (m_menuBar && m_menuBar != bar) {
        m_layout->removeWidget(m_menuBar);
        delete m_menuBar;
    }
    m_menuBar = bar;
    if (bar)
        bar->setParent(this);
    m_layout->setMenuBar(bar);
}

bool MDIFrameWnd::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (MDIChildWnd* child = MDIGetActive(); child && child->RouteWithoutApp(id, kind, ui))
        return true;
    if (RouteWithoutApp(id, kind, ui))
        return true;
    Application* app = Application::Instance();
    return app && app->OnCmdMsg(id, kind, ui);
}

MDIChildWnd::MDIChildWnd(QWidget* parent) : FrameWnd(parent) {}

MDIChildWnd::~MDIChildWnd() {
    if (MDIFrameWnd* f = GetMDIFrame(); f && f->m_lastActive == this)
        f->m_lastActive = nullptr;
}

QMdiSubWindow* MDIChildWnd::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

MDIFrameWnd* MDIChildWnd::GetMDIFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* f = dynamic_cast<MDIFrameWnd*>(w))
            return f;
    return nullptr;
}

void MDIChildWnd::MDIActivate() {
    if (MDIFrameWnd* f = GetMDIFrame())
        f->MDIActivate(this);
}

void MDIChildWnd::SetKeepAtBottom(bool keep) {
    m_keepAtBottom = keep;
    if (keep && SubWindow())
        SubWindow()->lower();
}

bool MDIChildWnd::IsChildVisible() const {
    return SubWindow() && !SubWindow()->isHidden();
}

void MDIChildWnd::ShowChild(bool show) {
    QMdiSubWindow* sub = SubWindow();
    MDIFrameWnd* frame = GetMDIFrame();
    if (!sub || !frame)
        return;
    if (show) {
        sub->show();
        ApplyState();
        return;
    }
    if (sub->isHidden())
        return;
    const bool wasActive = frame->MdiArea()->activeSubWindow() == sub;
    MDIChildWnd* next = nullptr;
    if (wasActive) {
        const auto order = frame->ChildrenInZOrder(); // visible ones, this one among them
        auto it = std::find(order.begin(), order.end(), this);
        for (++it; it < order.end(); ++it)
            if (!(*it)->KeepAtBottom()) {
                next = *it;
                break;
            }
    }
    sub->hide();
    if (wasActive)
        frame->MdiArea()->setActiveSubWindow(next ? next->SubWindow() : nullptr);
}

void MDIChildWnd::ShowWindow(int cmd) {
    QMdiSubWindow* sub = SubWindow();
    if (cmd == SW_HIDE) {
        ShowChild(false);
        return;
    }
    int state = m_state;
    if (cmd == SW_SHOWNORMAL || cmd == SW_RESTORE)
        state = SW_SHOWNORMAL;
    else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED)
        state = SW_SHOWMINIMIZED;
    else if (cmd == SW_SHOWMAXIMIZED)
        state = SW_SHOWMAXIMIZED;
    if (m_state == SW_SHOWNORMAL && state != SW_SHOWNORMAL && sub && !sub->isHidden())
        m_normal = sub->geometry();
    m_state = state;
    ShowChild(true);
}

WindowPlacement MDIChildWnd::GetWindowPlacement() const {
    WindowPlacement p;
    p.flags = m_placementFlags;
    p.showCmd = m_state;
    p.minPosition = m_minPosition;
    QMdiSubWindow* sub = SubWindow();
    p.normalPosition =
        m_state == SW_SHOWNORMAL && sub && !sub->isHidden() ? sub->geometry() : m_normal;
    return p;
}

void MDIChildWnd::SetWindowPlacement(const WindowPlacement& placement) {
    m_placementFlags = placement.flags;
    m_minPosition = placement.minPosition;
    m_normal = placement.normalPosition;
    switch (placement.showCmd) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        m_state = SW_SHOWMINIMIZED;
        break;
    case SW_SHOWMAXIMIZED:
        m_state = SW_SHOWMAXIMIZED;
        break;
    case SW_HIDE:
        break;
    default:
        m_state = SW_SHOWNORMAL;
    }
    if (placement.showCmd == SW_HIDE)
        ShowChild(false);
    else
        ApplyState();
}

void MDIChildWnd::ApplyState() {
    QMdiSubWindow* sub = SubWindow();
    MDIFrameWnd* frame = GetMDIFrame();
    if (!sub || !frame || sub->isHidden())
        return; // remembered until shown
    const QRect area = frame->MdiArea()->viewport()->rect();
    switch (m_state) {
    case SW_SHOWMAXIMIZED:
        sub->setGeometry(area);
        break;
    case SW_SHOWMINIMIZED: {
        const int h = std::max(NonClientInsets().top() + NonClientInsets().bottom(), 20);
        const QPoint at = (m_placementFlags & WPF_SETMINPOSITION) && m_minPosition.x() >= 0
                              ? m_minPosition
                              : QPoint(0, area.height() - h);
        sub->setGeometry(QRect(at, QSize(160, h)));
        break;
    }
    default:
        if (m_normal.isValid())
            sub->setGeometry(m_normal);
    }
}

QRect MDIChildWnd::IconBox() const {
    return QRect(10, (NonClientInsets().top() - 16) / 2, 16, 16);
}

LRESULT MDIChildWnd::DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NCHITTEST || !HasNonClient())
        return FrameWnd::DefWindowProc(msg, wParam, lParam);
    const QPoint p = mapFromGlobal(QPoint(PointParamX(lParam), PointParamY(lParam)));
    if (!rect().contains(p))
        return HTNOWHERE;
    if (QRect(ClientOrigin(), ClientRect().size()).contains(p))
        return HTCLIENT;
    const int b = std::max(NonClientInsets().left(), 1);
    const bool left = p.x() < b, right = p.x() >= width() - b;
    const bool top = p.y() < b, bottom = p.y() >= height() - b;
    if (top)
        return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
    if (bottom)
        return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
    if (left)
        return HTLEFT;
    if (right)
        return HTRIGHT;
    if (IconBox().contains(p))
        return HTSYSMENU;
    return p.y() < NonClientInsets().top() ? HTCAPTION : HTNOWHERE;
}

} // namespace platform::gui
