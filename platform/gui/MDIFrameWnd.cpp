#include "platform/gui/MDIFrameWnd.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QVBoxLayout>

#include "platform/gui/Application.h"

namespace platform::gui {

MDIFrameWnd::MDIFrameWnd(QWidget* parent)
    : FrameWnd(parent), m_layout(new QVBoxLayout(this)), m_area(new QMdiArea(this)) {
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_area);
}

MDIFrameWnd::~MDIFrameWnd() = default;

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

bool MDIFrameWnd::OnCmdMsg(std::uint32_t id, Kind kind, CmdUI* ui) {
    if (MDIChildWnd* child = MDIGetActive(); child && child->RouteWithoutApp(id, kind, ui))
        return true;
    if (RouteWithoutApp(id, kind, ui))
        return true;
    Application* app = Application::Instance();
    return app && app->OnCmdMsg(id, kind, ui);
}

MDIChildWnd::MDIChildWnd(QWidget* parent) : FrameWnd(parent) {}

MDIChildWnd::~MDIChildWnd() = default;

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

} // namespace platform::gui
