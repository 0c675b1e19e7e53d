/*
 * Runs child windows inside a QMdiArea and gives them activation messages and normal, minimised
 * and maximised states. Qt's activation signal reaches OnSubWindowActivated, which compares the
 * child with m_lastActive and tells the old and the new one. A child finds its sub-window and
 * frame through its Qt parents on each call, so before AddChild its state is only remembered.
 * ShowWindow and SetWindowPlacement change that state, and ApplyState turns it into geometry while
 * the sub-window is shown.
 */
#include "platform/gui/MDIFrameWnd.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/gui/Application.h"
#include "platform/gui/Document.h"

namespace platform::gui {

namespace {
// A right-to-left area counts x from its right edge, as the placements it saves and takes do;
// the same turn maps either way.
QRect Mirrored(const QRect& r, const QMdiArea* area) {
    if (!area || area->layoutDirection() != Qt::RightToLeft || r.isNull())
        return r;
    // In a viewport 1000 wide, x 100 and width 300 give x 600; turned again, 1000 - 600 - 300 is
    // 100.
    return QRect(area->viewport()->width() - r.x() - r.width(), r.y(), r.width(), r.height());
}
} // namespace

MDIFrameWnd::MDIFrameWnd(QWidget* parent)
    : FrameWnd(parent), m_layout(new QVBoxLayout(this)), m_area(new QMdiArea(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_area);
    connect(m_area, &QMdiArea::subWindowActivated, this,
            [this](QMdiSubWindow* sub) { OnSubWindowActivated(sub); });
}

std::vector<MDIChildWnd*> MDIFrameWnd::ChildrenInZOrder() const {
    std::vector<MDIChildWnd*> out;
    const auto subs = m_area->subWindowList(QMdiArea::StackingOrder);
    // Qt lists the stack from the bottom up, so it is walked backwards.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto* c = dynamic_cast<MDIChildWnd*>((*it)->widget()); c && !(*it)->isHidden())
            out.push_back(c);
    return out;
}

// Keeps bottom children down and turns Qt's signal into WM_MDIACTIVATE. A null sub means no child
// is active; the old child is still told then.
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
        // m_lastActive stays untouched here, so the handed-on activation is compared with the
        // child active before the kept one; if that is the same child, no message goes out.
        return;
    }
    if (child == m_lastActive)
        return;
    MDIChildWnd* old = m_lastActive;
    // Stored before the messages go out, so a handler that activates another child re-enters with
    // the right previous one.
    m_lastActive = child;
    const WPARAM oldHandle = old ? old->Handle() : 0;
    const LPARAM newHandle = child ? child->Handle() : 0;
    // The old child hears first. Both get the same pair of handles, with 0 for a missing side.
    if (old)
        old->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
    if (child)
        child->SendMessage(WM_MDIACTIVATE, oldHandle, newHandle);
}

// The area is a Qt child and is deleted by the base class destructor, when m_lastActive is already
// gone; the lambda must not run that late.
MDIFrameWnd::~MDIFrameWnd() {
    // Children going with the frame get no activation messages.
    disconnect(m_area, nullptr, this, nullptr);
}

void MDIFrameWnd::AddChild(MDIChildWnd* child) {
    QMdiSubWindow* sub = m_area->addSubWindow(child, Qt::SubWindow | Qt::FramelessWindowHint);
    // Closing the sub-window deletes it, and the child inside goes with it.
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
    // Qt reports no active sub-window while another top-level window is active; the current one
    // still names the child that commands should reach.
    if (!sub)
        sub = m_area->currentSubWindow();
    return sub ? dynamic_cast<MDIChildWnd*>(sub->widget()) : nullptr;
}

// Unlike ChildrenInZOrder, this includes hidden children.
std::vector<MDIChildWnd*> MDIFrameWnd::MDIChildren() const {
    std::vector<MDIChildWnd*> out;
    for (QMdiSubWindow* sub : m_area->subWindowList(QMdiArea::CreationOrder))
        if (auto* c = dynamic_cast<MDIChildWnd*>(sub->widget()))
            out.push_back(c);
    return out;
}

void MDIFrameWnd::SetMenu(const Menu& menu) {
    // The frame keeps a deep copy, so later edits to the caller's menu change neither GetMenu nor
    // the bar.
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
    // Passing the present bar again must not delete it; passing null removes the bar.
    if (m_menuBar && m_menuBar != bar) {
        m_layout->removeWidget(m_menuBar);
        delete m_menuBar;
    }
    m_menuBar = bar;
    if (bar)
        bar->setParent(this);
    m_layout->setMenuBar(bar);
}

// The active child gets the first chance, then this frame; the application is asked last, and the
// first taker ends the search.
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
    // When the frame itself is being destroyed, the cast in GetMDIFrame no longer matches, so its
    // dead members are not touched.
    if (MDIFrameWnd* f = GetMDIFrame(); f && f->m_lastActive == this)
        f->m_lastActive = nullptr;
}

void MDIChildWnd::closeEvent(QCloseEvent* e) {
    Document* doc = GetActiveView() ? GetActiveView()->GetDocument() : nullptr;
    // With no active view, or one without a document, the first view that has a document decides.
    // If none has, the frame closes without asking.
    if (!doc)
        for (View* v : findChildren<View*>())
            if ((doc = v->GetDocument()) != nullptr)
                break;
    if (doc && !doc->CanCloseFrame(this)) {
        e->ignore();
        return;
    }
    FrameWnd::closeEvent(e);
}

QMdiSubWindow* MDIChildWnd::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

// Climbs the parents because the sub-window and the area's own widgets lie between the child and
// the frame.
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

// Clearing the flag leaves the child where it is in the stack.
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
        // Comes after show() because ApplyState does nothing on a hidden sub-window.
        ApplyState();
        return;
    }
    if (sub->isHidden())
        return;
    const bool wasActive = frame->MdiArea()->activeSubWindow() == sub;
    MDIChildWnd* next = nullptr;
    if (wasActive) {
        // The successor is picked before hiding, since ChildrenInZOrder leaves hidden children
        // out. With A on top, then B kept at the bottom and C below, hiding A activates C.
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
    // SW_SHOW matches no case below and so shows the child in the state it already has.
    int state = m_state;
    if (cmd == SW_SHOWNORMAL || cmd == SW_RESTORE)
        state = SW_SHOWNORMAL;
    else if (cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED)
        state = SW_SHOWMINIMIZED;
    else if (cmd == SW_SHOWMAXIMIZED)
        state = SW_SHOWMAXIMIZED;
    // The normal rectangle is saved only on leaving the normal state. Going from maximised to
    // minimised keeps it, so a later restore still finds it.
    if (m_state == SW_SHOWNORMAL && state != SW_SHOWNORMAL && sub && !sub->isHidden())
        m_normal = Mirrored(sub->geometry(), GetMDIFrame() ? GetMDIFrame()->MdiArea() : nullptr);
    m_state = state;
    ShowChild(true);
}

WindowPlacement MDIChildWnd::GetWindowPlacement() const {
    WindowPlacement p;
    p.flags = m_placementFlags;
    p.showCmd = m_state;
    p.minPosition = m_minPosition;
    QMdiSubWindow* sub = SubWindow();
    // Only in the normal state is the live geometry the normal one; minimised or maximised, the
    // saved rectangle answers.
    p.normalPosition =
        m_state == SW_SHOWNORMAL && sub && !sub->isHidden()
            ? Mirrored(sub->geometry(), GetMDIFrame() ? GetMDIFrame()->MdiArea() : nullptr)
            : m_normal;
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
    // Hiding keeps the former state, so a later SW_SHOW brings it back.
    case SW_HIDE:
        break;
    default:
        m_state = SW_SHOWNORMAL;
    }
    // Other commands do not show a hidden child; the new state waits until ShowChild(true).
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
        // Minimised, the child is 160 wide and as tall as its top and bottom insets, at least 20.
        // Insets of 23 and 4 give 27, which in a viewport 600 high puts it at (0, 573).
        const int h = std::max(NonClientInsets().top() + NonClientInsets().bottom(), 20);
        // A negative x, as in the default (-1, -1), means no position even when the flag is set.
        const QPoint at = (m_placementFlags & WPF_SETMINPOSITION) && m_minPosition.x() >= 0
                              ? m_minPosition
                              : QPoint(0, area.height() - h);
        sub->setGeometry(Mirrored(QRect(at, QSize(160, h)), frame->MdiArea()));
        break;
    }
    default:
        // Until a normal rectangle is known, the sub-window keeps the geometry it has.
        if (m_normal.isValid())
            sub->setGeometry(Mirrored(m_normal, frame->MdiArea()));
    }
}

QRect MDIChildWnd::IconBox() const {
    // With a top inset of 24 the box starts at y 4, leaving 4 pixels above and below.
    return QRect(10, (NonClientInsets().top() - 16) / 2, 16, 16);
}

// Answers only WM_NCHITTEST, and only for a child with a non-client area. The order of the tests
// matters: client first, then corners and edges, then the icon box, then the caption.
LRESULT MDIChildWnd::DefWindowProc(std::uint32_t msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_NCHITTEST || !HasNonClient())
        return FrameWnd::DefWindowProc(msg, wParam, lParam);
    const QPoint p = mapFromGlobal(QPoint(PointParamX(lParam), PointParamY(lParam)));
    if (!rect().contains(p))
        return HTNOWHERE;
    if (QRect(ClientOrigin(), ClientRect().size()).contains(p))
        return HTCLIENT;
    // At least 1, so a child without a left inset still has a sizing edge beside its title band.
    const int b = std::max(NonClientInsets().left(), 1);
    const bool left = p.x() < b, right = p.x() >= width() - b;
    const bool top = p.y() < b, bottom = p.y() >= height() - b;
    // Top and bottom are tested before the sides so that corners get their own codes: with b 4,
    // the point (2, 1) is HTTOPLEFT, not HTLEFT.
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
