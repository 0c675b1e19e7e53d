#include "platform/gui/MenuOwnerDraw.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QVariant>

#include "platform/gui/FrameWnd.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SharedStyle.h"
#include "platform/gui/Window.h"

namespace platform::gui {

void PostMenuCommand(Window* owner, std::uint32_t id) {
    if (id <= 0xFFFF) {
        owner->PostMessage(WM_COMMAND, id, 0);
        return;
    }
    // WM_COMMAND keeps 16 bits of the id; wider ids (object commands) take the same route later.
    QPointer<Window> keep(owner);
    QMetaObject::invokeMethod(
        owner,
        [keep, id] {
            if (keep) {
                WindowRoute route(*keep);
                RunCommandReporting(route, id);
            }
        },
        Qt::QueuedConnection);
}

namespace {

// Which item of which menu an action shows, in the action's data: the menu's handle in the
// high 32 bits, the item's position (when the popup was built; it is built again every time
// it opens) in the low ones.
void Bind(QAction* action, HMENU menu, int pos) {
    action->setData(QVariant::fromValue((quint64(menu) << 32) | quint32(pos)));
}

struct Binding {
    HMENU menu = 0;
    int pos = -1;
    Menu::Item* item = nullptr;
};

Binding BindingOf(const QAction* action) {
    Binding b;
    if (!action)
        return b;
    const QVariant data = action->data();
    if (data.typeId() != QMetaType::ULongLong)
        return b;
    const quint64 packed = data.toULongLong();
    b.menu = HMENU(packed >> 32);
    b.pos = int(quint32(packed));
    if (Menu* menu = MenuFromHandle(b.menu))
        b.item = menu->ItemAt(b.pos);
    return b;
}

// What the style needs of the widget being measured or painted.
struct Host {
    Window* owner = nullptr;
    DC* dc = nullptr;
    QImage* surface = nullptr;
    QRegion* excluded = nullptr;
    bool bar = false;
};

std::optional<Host> HostOf(const QWidget* w);

HMENU HandleOfWidget(const QWidget* w);

// Who answers when the owner leaves an item unanswered, as the class library's windows do:
// the menu object attached to the item's menu, else to the nearest menu shown above it.
CMenu* AttachedMenuFor(const QWidget* w, HMENU itemMenu) {
    if (CMenu* m = CMenu::FromHandlePermanent(itemMenu))
        return m;
    for (const QWidget* at = w; at; at = at->parentWidget())
        if (CMenu* m = CMenu::FromHandlePermanent(HandleOfWidget(at)))
            return m;
    return nullptr;
}

// Owner-drawn items ask their owner; everything else is the application style's.
class OwnerDrawStyle : public QProxyStyle {
public:
    QSize sizeFromContents(ContentsType type, const QStyleOption* opt, const QSize& size,
                           const QWidget* w) const override {
        if (type == CT_MenuItem || type == CT_MenuBarItem)
            if (auto measured = Measure(opt, w)) {
                // Keeps bar items measured at their text width from running together.
                if (type == CT_MenuBarItem)
                    measured->rwidth() += kOwnerDrawBarExtra;
                return *measured;
            }
        return QProxyStyle::sizeFromContents(type, opt, size, w);
    }

    void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        if ((el == CE_MenuItem || el == CE_MenuBarItem) && Draw(opt, p, w))
            return;
        if (el == CE_MenuBarEmptyArea || el == CE_MenuEmptyArea) {
            auto host = HostOf(w);
            if (host && host->excluded && !host->excluded->isEmpty()) {
                p->save();
                QRegion clip = p->hasClipping() ? p->clipRegion() : QRegion(opt->rect);
                p->setClipRegion(clip.subtracted(*host->excluded));
                QProxyStyle::drawControl(el, opt, p, w);
                p->restore();
                return;
            }
        }
        QProxyStyle::drawControl(el, opt, p, w);
    }

    int pixelMetric(PixelMetric m, const QStyleOption* opt, const QWidget* w) const override {
        // Bar items follow one another without the style's own gaps.
        if (dynamic_cast<const OwnerDrawMenuBar*>(w) &&
            (m == PM_MenuBarItemSpacing || m == PM_MenuBarHMargin || m == PM_MenuBarVMargin ||
             m == PM_MenuBarPanelWidth))
            return 0;
        return QProxyStyle::pixelMetric(m, opt, w);
    }

private:
    static QAction* ActionOf(const QStyleOption* opt) {
        return opt ? qobject_cast<QAction*>(opt->styleObject) : nullptr;
    }

    static std::optional<QSize> Measure(const QStyleOption* opt, const QWidget* w) {
        QAction* action = ActionOf(opt);
        auto host = HostOf(w);
        const Binding b = BindingOf(action);
        if (!action || !host || !host->owner || !b.item)
            return std::nullopt;
        MeasureItemStruct mis;
        mis.itemID = b.item->submenu ? GetSubMenu(b.menu, b.pos) : b.item->id;
        mis.itemData = b.item->data;
        mis.menu = b.menu;
        if (host->owner->SendMessage(WM_MEASUREITEM, 0, LPARAM(&mis)) == 0 && mis.itemWidth <= 0 &&
            mis.itemHeight <= 0)
            if (CMenu* m = AttachedMenuFor(w, b.menu))
                m->MeasureItem(&mis);
        if (mis.itemWidth <= 0 && mis.itemHeight <= 0)
            return std::nullopt;
        return QSize(std::max(0, mis.itemWidth), std::max(0, mis.itemHeight));
    }

    static bool Draw(const QStyleOption* opt, QPainter* p, const QWidget* w) {
        QAction* action = ActionOf(opt);
        auto host = HostOf(w);
        const Binding b = BindingOf(action);
        if (!action || !host || !host->owner || !host->dc || !b.item)
            return false;
        const bool selected = opt->state & State_Selected;
        const bool sunken = opt->state & State_Sunken;
        // The menu's own highlight state follows what is shown, so GetMenuState agrees.
        b.item->flags = selected ? (b.item->flags | MF_HILITE) : (b.item->flags & ~MF_HILITE);

        MenuDrawItemStruct dis;
        dis.itemID = b.item->submenu ? GetSubMenu(b.menu, b.pos) : b.item->id;
        dis.itemAction = ODA_DRAWENTIRE;
        if (host->bar)
            dis.itemState = sunken ? ODS_SELECTED : selected ? ODS_HOTLIGHT : 0;
        else
            dis.itemState = selected ? ODS_SELECTED : 0;
        if (b.item->flags & MF_GRAYED)
            dis.itemState |= ODS_GRAYED;
        if (b.item->flags & MF_DISABLED)
            dis.itemState |= ODS_DISABLED;
        if (b.item->flags & MF_CHECKED)
            dis.itemState |= ODS_CHECKED;
        dis.hwndItem = b.menu;
        dis.hDC = host->dc;
        dis.rcItem = opt->rect;
        dis.itemData = b.item->data;
        dis.rightToLeft = w && w->layoutDirection() == Qt::RightToLeft;

        // Each item starts on an unclipped surface; what earlier items took is kept in the
        // host, so the owner's drawing never runs against a clip of many pieces.
        host->dc->RemoveClip();
        const QRegion before = host->dc->GetClipRegion();
        if (host->owner->SendMessage(WM_DRAWITEM, 0, LPARAM(&dis)) == 0) {
            CMenu* m = AttachedMenuFor(w, b.menu);
            if (!m)
                return false;
            m->DrawItem(&dis);
        }
        const QRegion taken = before.subtracted(host->dc->GetClipRegion());
        host->dc->RemoveClip();
        *host->excluded += taken;
        const qreal dpr = host->surface->devicePixelRatio();
        auto copy = [&](const QRect& r) {
            const QRect source(QPoint(int(r.x() * dpr), int(r.y() * dpr)),
                               QSize(int(r.width() * dpr), int(r.height() * dpr)));
            p->drawImage(r, *host->surface, source);
        };
        if (taken.subtracted(QRegion(opt->rect)).isEmpty()) {
            copy(opt->rect); // the menu already clips to the item
        } else {
            const QRegion shown = QRegion(opt->rect).united(taken);
            p->save();
            p->setClipRegion(shown);
            for (const QRect& r : shown)
                copy(r);
            p->restore();
        }
        return true;
    }
};

QStyle* TheStyle() {
    return SharedStyle<OwnerDrawStyle>();
}

void MarkOwnerDrawn(QStyleOptionMenuItem* option, const QAction* action) {
    const Binding b = BindingOf(action);
    if (b.item && (b.item->flags & MF_OWNERDRAW))
        option->styleObject = const_cast<QAction*>(action);
}

// Menu commands running now. A command may run a modal loop (a dialog, a property sheet, a
// message box) from inside the menu's own event handling; a bar rebuilt in that loop would
// have its popups deleted there, under the handler still on the stack, so bars wait for the
// last command to end. Built then, the old popups go when the event loop is back at the
// handler's level, after it returned.
int g_commandsUnderWay = 0;
std::vector<QPointer<OwnerDrawMenuBar>> g_waitingBars;

struct CommandUnderWay {
    CommandUnderWay() { ++g_commandsUnderWay; }
    ~CommandUnderWay() {
        if (--g_commandsUnderWay > 0)
            return;
        for (QPointer<OwnerDrawMenuBar>& bar : std::exchange(g_waitingBars, {}))
            if (bar)
                bar->Rebuild();
    }
    CommandUnderWay(const CommandUnderWay&) = delete;
    CommandUnderWay& operator=(const CommandUnderWay&) = delete;
};

// Adds the actions of the menu's items to the target; submenus become OwnerDrawMenus.
void BuildActions(QWidget* target, HMENU h, Window* owner, const MenuCommandFn& onCommand,
                  bool routed) {
    Menu* menu = MenuFromHandle(h);
    if (!menu)
        return;
    const bool isBar = dynamic_cast<QMenuBar*>(target) != nullptr;
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        const Menu::Item& it = *menu->ItemAt(pos);
        const bool enabled = !(it.flags & (MF_GRAYED | MF_DISABLED));
        // The owner shows an owner-drawn item's text, so Qt is given none to lay out.
        const QString text = (it.flags & MF_OWNERDRAW) ? QString() : MenuItemQtText(it.text);
        QAction* action = nullptr;
        if (it.submenu) {
            auto* sub =
                new OwnerDrawMenu(GetSubMenu(h, pos), owner, onCommand, target, pos, true, routed);
            sub->setTitle(text);
            action = sub->menuAction();
        } else {
            action = new QAction(text, target);
            if (it.flags & MF_SEPARATOR) {
                if (isBar)
                    continue; // a bar shows no separators
                action->setSeparator(true);
            } else {
                SetActionCommandId(action, it.id);
                if (it.flags & MF_CHECKED) {
                    action->setCheckable(true);
                    action->setChecked(true);
                }
                const std::uint32_t id = it.id;
                QObject::connect(action, &QAction::triggered, target, [onCommand, id] {
                    if (onCommand) {
                        CommandUnderWay running;
                        onCommand(id);
                    }
                });
            }
        }
        action->setEnabled(enabled);
        Bind(action, h, pos);
        target->addAction(action);
    }
}

// Takes out the actions (and the submenus) a previous build added.
void ClearActions(QWidget* target) {
    const QList<QAction*> actions = target->actions();
    for (QAction* a : actions) {
        target->removeAction(a);
        // Later: the chosen item's handler may still be on the stack.
        if (QMenu* sub = a->menu())
            sub->deleteLater();
        else if (a->parent() == target)
            a->deleteLater();
    }
}

std::optional<Host> HostOf(const QWidget* w) {
    if (auto* m = dynamic_cast<const OwnerDrawMenu*>(w)) {
        auto* self = const_cast<OwnerDrawMenu*>(m);
        return Host{m->Owner(), m->Surface(), self->SurfaceImage(), &self->Excluded(), false};
    }
    if (auto* b = dynamic_cast<const OwnerDrawMenuBar*>(w)) {
        auto* self = const_cast<OwnerDrawMenuBar*>(b);
        return Host{b->Owner(), b->Surface(), self->SurfaceImage(), &self->Excluded(), true};
    }
    return std::nullopt;
}

HMENU HandleOfWidget(const QWidget* w) {
    if (auto* m = dynamic_cast<const OwnerDrawMenu*>(w))
        return m->Handle();
    if (auto* b = dynamic_cast<const OwnerDrawMenuBar*>(w))
        return b->Handle();
    return 0;
}

} // namespace

// ---- MenuPaintSurface ----

void MenuPaintSurface::BeginSurface(QWidget* widget) {
    const qreal dpr = widget->devicePixelRatioF();
    m_surface = QImage(QSize(int(widget->width() * dpr), int(widget->height() * dpr)),
                       QImage::Format_ARGB32_Premultiplied);
    m_surface.setDevicePixelRatio(dpr);
    m_surface.fill(Qt::transparent);
    m_excluded = QRegion();
    m_dc = std::make_unique<DC>(&m_surface);
    m_dc->SelectFont(widget->font());
}

// ---- OwnerDrawMenu ----

OwnerDrawMenu::OwnerDrawMenu(HMENU menu, Window* owner, MenuCommandFn onCommand, QWidget* parent,
                             int indexInParent, bool notify, bool routed)
    : QMenu(parent), m_menu(menu), m_owner(owner), m_onCommand(std::move(onCommand)),
      m_index(indexInParent), m_notify(notify), m_routed(routed) {
    setStyle(TheStyle());
    setSeparatorsCollapsible(false);
    setLayoutDirection(Resources::CurrentLayoutDirection());
    connect(this, &QMenu::aboutToShow, this, [this] {
        if (m_prepared)
            m_prepared = false; // prepared by the caller just before showing
        else
            PrepareNow();
    });
}

OwnerDrawMenu::~OwnerDrawMenu() = default;

Window* OwnerDrawMenu::Owner() const {
    return static_cast<Window*>(m_owner.data());
}

void OwnerDrawMenu::PrepareNow() {
    if (m_notify && Owner() && IsMenu(m_menu))
        Owner()->SendMessage(WM_INITMENUPOPUP, WPARAM(m_menu), LPARAM(m_index & 0xFFFF));
    if (m_routed && Owner())
        ApplyRoutedStates(m_menu, *Owner());
    Rebuild();
    m_prepared = true;
}

void OwnerDrawMenu::Rebuild() {
    ClearActions(this);
    BuildActions(this, m_menu, Owner(), m_onCommand, m_routed);
}

void OwnerDrawMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    MarkOwnerDrawn(option, action);
}

void OwnerDrawMenu::paintEvent(QPaintEvent* e) {
    BeginSurface(this);
    QMenu::paintEvent(e);
    EndSurface();
}

// ---- OwnerDrawMenuBar ----

OwnerDrawMenuBar::OwnerDrawMenuBar(QWidget* parent) : QMenuBar(parent) {
    setStyle(TheStyle());
    setNativeMenuBar(false);
    setLayoutDirection(Resources::CurrentLayoutDirection());
}

OwnerDrawMenuBar::~OwnerDrawMenuBar() {
    for (QPointer<QAction>& a : m_shortcuts)
        delete a.data();
}

void OwnerDrawMenuBar::SetMenu(HMENU menu, Window* owner, MenuCommandFn onCommand) {
    m_menu = menu;
    m_owner = owner;
    m_onCommand = std::move(onCommand);
    Rebuild();
}

Window* OwnerDrawMenuBar::Owner() const {
    return static_cast<Window*>(m_owner.data());
}

bool OwnerDrawMenuBar::PopupRunning() const {
    const QList<QMenu*> popups = findChildren<QMenu*>();
    return std::any_of(popups.begin(), popups.end(), [](const QMenu* m) { return m->isVisible(); });
}

void OwnerDrawMenuBar::Rebuild() {
    if (g_commandsUnderWay > 0) {
        if (std::find(g_waitingBars.begin(), g_waitingBars.end(), this) == g_waitingBars.end())
            g_waitingBars.emplace_back(this);
        return;
    }
    if (PopupRunning()) {
        m_rebuildWaiting = true; // built again when the popup closes
        return;
    }
    m_rebuildWaiting = false;
    ClearActions(this);
    QPointer<QWidget> owner = m_owner;
    MenuCommandFn onCommand = m_onCommand;
    if (!onCommand)
        onCommand = [owner](std::uint32_t id) {
            if (auto* w = static_cast<Window*>(owner.data()))
                PostMenuCommand(w, id);
        };
    BuildActions(this, m_menu, Owner(), onCommand, true);
    for (QAction* a : actions())
        if (QMenu* popup = a->menu())
            connect(popup, &QMenu::aboutToHide, this, [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_rebuildWaiting)
                            Rebuild();
                    },
                    Qt::QueuedConnection);
            });
    RebuildShortcuts(onCommand);
}

namespace {

// Whether a routed item would show enabled now (as ApplyRoutedStates decides).
bool RoutedEnabled(Window& owner, std::uint32_t id, std::uint32_t flags) {
    WindowRoute route(owner);
    CmdUI ui(id);
    route.OnCmdMsg(id, CmdTarget::Kind::Update, &ui);
    if (ui.m_enableChanged)
        return ui.m_enabled;
    return route.HasHandler(id) && !(flags & (MF_GRAYED | MF_DISABLED));
}

void CollectShortcuts(const Menu& menu, std::vector<std::pair<QKeySequence, std::uint32_t>>& out) {
    for (int pos = 0; pos < menu.GetMenuItemCount(); ++pos) {
        const Menu::Item& it = *menu.ItemAt(pos);
        if (it.submenu) {
            CollectShortcuts(*it.submenu, out);
            continue;
        }
        const std::size_t tab = it.text.find('\t');
        if ((it.flags & MF_SEPARATOR) || it.id == 0 || tab == std::string::npos)
            continue;
        const QKeySequence keys = QKeySequence::fromString(
            QString::fromStdString(it.text.substr(tab + 1)).trimmed(), QKeySequence::PortableText);
        if (keys.isEmpty() || keys[0].key() == Qt::Key_unknown)
            continue;
        // The first item showing a key takes it.
        if (std::none_of(out.begin(), out.end(), [&](const auto& k) { return k.first == keys; }))
            out.emplace_back(keys, it.id);
    }
}

// The keys other shortcuts of the window already answer (a help key, say): they stay with
// them, as two claims on one key would leave both dead. Called with the bar's own gone.
std::vector<QKeySequence> TakenKeys(QWidget* window) {
    std::vector<QKeySequence> taken;
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (s->isEnabled() && !s->key().isEmpty())
            taken.push_back(s->key());
    for (const QAction* a : window->findChildren<QAction*>())
        if (!a->shortcut().isEmpty())
            taken.push_back(a->shortcut());
    return taken;
}

} // namespace

void OwnerDrawMenuBar::RebuildShortcuts(const MenuCommandFn& onCommand) {
    // The key that ran the command building the bar again may still be dispatching: its
    // action goes later, holding its key no more.
    for (QPointer<QAction>& a : m_shortcuts)
        if (a) {
            a->setShortcut({});
            a->setEnabled(false);
            a->deleteLater();
        }
    m_shortcuts.clear();
    Window* owner = Owner();
    Menu* menu = MenuFromHandle(m_menu);
    if (!owner || !menu)
        return;
    std::vector<std::pair<QKeySequence, std::uint32_t>> keys;
    CollectShortcuts(*menu, keys);
    QPointer<Window> keep(owner);
    const HMENU handle = m_menu;
    const std::vector<QKeySequence> taken = TakenKeys(owner->window());
    for (const auto& [sequence, id] : keys) {
        if (std::find(taken.begin(), taken.end(), sequence) != taken.end())
            continue;
        auto* action = new QAction(owner);
        action->setShortcut(sequence);
        action->setShortcutContext(Qt::WindowShortcut);
        const std::uint32_t command = id;
        QObject::connect(action, &QAction::triggered, owner, [keep, handle, command, onCommand] {
            if (!keep || !IsMenu(handle))
                return;
            const std::uint32_t flags = GetMenuState(handle, command, MF_BYCOMMAND);
            if (RoutedEnabled(*keep, command, flags == 0xFFFFFFFF ? 0 : flags)) {
                CommandUnderWay running;
                onCommand(command);
            }
        });
        owner->addAction(action);
        m_shortcuts.emplace_back(action);
    }
}

void OwnerDrawMenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenuBar::initStyleOption(option, action);
    MarkOwnerDrawn(option, action);
}

void OwnerDrawMenuBar::paintEvent(QPaintEvent* e) {
    BeginSurface(this);
    QMenuBar::paintEvent(e);
    EndSurface();
}

// ---- TrackPopupMenu ----

void ApplyRoutedStates(HMENU h, Window& owner) {
    Menu* menu = MenuFromHandle(h);
    if (!menu)
        return;
    WindowRoute route(owner);
    for (int pos = 0; pos < menu->GetMenuItemCount(); ++pos) {
        Menu::Item& it = *menu->ItemAt(pos);
        // System commands (SC_ ids) are the window manager's, never routed.
        if (it.submenu || (it.flags & (MF_SEPARATOR | MF_POPUP)) || it.id == 0 || it.id >= 0xF000)
            continue;
        CmdUI ui(it.id);
        route.OnCmdMsg(it.id, CmdTarget::Kind::Update, &ui);
        std::optional<bool> enabled;
        if (ui.m_enableChanged)
            enabled = ui.m_enabled;
        else if (!route.HasHandler(it.id))
            enabled = false;
        if (enabled)
            it.flags = *enabled ? it.flags & ~(MF_GRAYED | MF_DISABLED) : it.flags | MF_GRAYED;
        if (ui.m_checkChanged)
            it.flags = ui.m_checked ? it.flags | MF_CHECKED : it.flags & ~MF_CHECKED;
        if (ui.m_text)
            it.text = *ui.m_text;
    }
}

int TrackPopupMenu(HMENU menu, std::uint32_t flags, int x, int y, Window* owner) {
    if (!IsMenu(menu) || !owner)
        return 0;
    std::uint32_t chosen = 0;
    QPointer<Window> keep(owner);
    OwnerDrawMenu popup(
        menu, owner, [&chosen](std::uint32_t id) { chosen = id; }, nullptr, 0,
        !(flags & TPM_NONOTIFY), !(flags & TPM_RETURNCMD));
    popup.setLayoutDirection(owner->layoutDirection());
    popup.PrepareNow();
    const QSize size = popup.sizeHint();
    QPoint at(x, y);
    if (flags & TPM_RIGHTALIGN)
        at.rx() -= size.width();
    else if (flags & TPM_CENTERALIGN)
        at.rx() -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        at.ry() -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        at.ry() -= size.height() / 2;
    popup.exec(at);
    if (flags & TPM_RETURNCMD)
        return int(chosen);
    if (chosen != 0 && keep)
        PostMenuCommand(keep, chosen);
    return 1;
}

} // namespace platform::gui
