/*
 * Keeps menus as plain item lists with Win32-style flags and builds Qt menus and bars from them.
 * The Menu methods find an item by position or command id and read or change its flags and text.
 * FillQMenu and FillQMenuBar hand the items to FillActions, which makes a QAction for each command
 * and calls FillQMenu again for each submenu. The Qt side is a snapshot: later changes to a Menu
 * do not reach actions already built, but each popup with a router refreshes its commands from it
 * before showing.
 */
#include "platform/gui/Menu.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <QVariant>

#include "platform/gui/CmdTarget.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "platform/gui/SharedStyle.h"

namespace platform::gui {

// Gives -1 both for a position out of range and for a submenu, as a submenu has no command id.
int Menu::GetMenuItemID(int pos) const {
    const Item* it = ItemAt(pos);
    if (!it || it->submenu)
        return -1;
    return int(it->id);
}

Menu* Menu::GetSubMenu(int pos) const {
    const Item* it = ItemAt(pos);
    return it ? it->submenu.get() : nullptr;
}

const Menu::Item* Menu::ItemAt(int pos) const {
    return pos >= 0 && pos < int(m_items.size()) ? &m_items[std::size_t(pos)] : nullptr;
}

Menu::Item* Menu::ItemAt(int pos) {
    return pos >= 0 && pos < int(m_items.size()) ? &m_items[std::size_t(pos)] : nullptr;
}

// Searches this level only, unlike Locate, because the result is a position in this menu.
// Separators are passed over, so their id 0 never matches.
int Menu::FindPosition(std::uint32_t id) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (!m_items[i].submenu && !(m_items[i].flags & MF_SEPARATOR) && m_items[i].id == id)
            return int(i);
    return -1;
}

void Menu::AppendMenu(std::uint32_t flags, std::uint32_t id, const std::string& text) {
    Item it;
    // MF_BYPOSITION says how an item is looked up and is no state of the item; kept, it would turn
    // up in GetMenuState.
    it.flags = flags & ~MF_BYPOSITION;
    it.id = (flags & MF_SEPARATOR) ? 0 : id;
    it.text = text;
    m_items.push_back(std::move(it));
}

// The submenu is shared with the caller, so changes made through either pointer show in both;
// Clone separates them.
void Menu::AppendPopup(const std::string& text, std::shared_ptr<Menu> submenu,
                       std::uint32_t flags) {
    Item it;
    it.flags = flags | MF_POPUP;
    it.text = text;
    it.submenu = std::move(submenu);
    m_items.push_back(std::move(it));
}

void Menu::InsertItem(int pos, Item item) {
    // A position out of range, such as -1, appends.
    if (pos < 0 || pos > int(m_items.size()))
        pos = int(m_items.size());
    m_items.insert(m_items.begin() + pos, std::move(item));
}

bool Menu::RemoveMenu(int pos) {
    if (!ItemAt(pos))
        return false;
    m_items.erase(m_items.begin() + pos);
    return true;
}

Menu::Item* Menu::Locate(std::uint32_t item, std::uint32_t flags) {
    // Casting const away is sound here because the search started from a non-const menu.
    return const_cast<Item*>(static_cast<const Menu*>(this)->Locate(item, flags));
}

// By position, only this menu is searched. By command, submenus are searched depth first in item
// order and the first match wins; the item that opens a submenu is never matched by its own id.
const Menu::Item* Menu::Locate(std::uint32_t item, std::uint32_t flags) const {
    if (flags & MF_BYPOSITION)
        return ItemAt(int(item));
    for (const Item& it : m_items) {
        if (it.submenu) {
            if (const Item* inner = it.submenu->Locate(item, flags))
                return inner;
        } else if (!(it.flags & MF_SEPARATOR) && it.id == item) {
            return &it;
        }
    }
    return nullptr;
}

// Returns the former grey and disabled bits, so 0 means the item was enabled and -1 that it was
// not found. Flags with neither bit enable the item.
int Menu::EnableMenuItem(std::uint32_t item, std::uint32_t flags) {
    Item* it = Locate(item, flags);
    if (!it)
        return -1;
    int previous = int(it->flags & (MF_GRAYED | MF_DISABLED));
    it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return previous;
}

// Works as EnableMenuItem does, on the check bit alone.
int Menu::CheckMenuItem(std::uint32_t item, std::uint32_t flags) {
    Item* it = Locate(item, flags);
    if (!it)
        return -1;
    int previous = int(it->flags & MF_CHECKED);
    it->flags = (it->flags & ~MF_CHECKED) | (flags & MF_CHECKED);
    return previous;
}

std::uint32_t Menu::GetMenuState(std::uint32_t item, std::uint32_t flags) const {
    const Item* it = Locate(item, flags);
    // All bits set stands for an item not found, since 0 is a valid state: enabled and unchecked.
    if (!it)
        return 0xFFFFFFFFu;
    // MF_POPUP is reported from the submenu's presence, not from the stored flag. The submenu's
    // item count goes in from bit 8 up: 3 items add 0x300.
    std::uint32_t state = it->flags & ~MF_POPUP;
    if (it->submenu)
        state |= MF_POPUP | (std::uint32_t(it->submenu->GetMenuItemCount()) << 8);
    return state;
}

std::string Menu::GetMenuString(std::uint32_t item, std::uint32_t flags) const {
    const Item* it = Locate(item, flags);
    return it ? it->text : std::string();
}

bool Menu::ModifyMenuText(std::uint32_t item, std::uint32_t flags, const std::string& text) {
    Item* it = Locate(item, flags);
    if (!it)
        return false;
    it->text = text;
    return true;
}

Menu Menu::Clone() const {
    Menu copy;
    copy.m_items = m_items;
    // Copying the items copied only the pointers to the submenus. Each is replaced by its own
    // clone, or greying an item in one menu would grey it in the other.
    for (Item& it : copy.m_items)
        if (it.submenu)
            it.submenu = std::make_shared<Menu>(it.submenu->Clone());
    return copy;
}

namespace {
// The dynamic property that ties a QAction to its command id; FillActions and SetActionCommandId
// write it and ActionCommandId reads it.
const char* const kCommandIdProperty = "qebCommandId";

// Qt's painters take the application's direction, not the widget's, so a right-to-left
// popup would still set left-to-right item texts at its left edge. Only the painter's
// direction changes; the item is drawn by the application's style.
class DirectedMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement el, const QStyleOption* opt, QPainter* p,
                     const QWidget* w) const override {
        if (el != CE_MenuItem || p->layoutDirection() == opt->direction) {
            QProxyStyle::drawControl(el, opt, p, w);
            return;
        }
        // Saved and restored so that the changed direction does not leak into whatever is painted
        // next.
        p->save();
        p->setLayoutDirection(opt->direction);
        QProxyStyle::drawControl(el, opt, p, w);
        p->restore();
    }
};

QStyle* RightToLeftMenuStyle() {
    return SharedStyle<DirectedMenuStyle>();
}

QString ItemText(const std::string& text) {
    return MenuItemQtText(text);
}

void ApplyState(QAction* action, const CmdUI& ui) {
    action->setEnabled(ui.m_enabled);
    // Checkable must be set first, as Qt ignores setChecked(true) on an action that is not. Once
    // checkable, an action stays so when its check is cleared.
    action->setCheckable(ui.m_checked != 0 || action->isCheckable());
    action->setChecked(ui.m_checked != 0);
    // The text changes only if the update handler supplied one; otherwise the action keeps its
    // present text.
    if (ui.m_text)
        action->setText(ItemText(*ui.m_text));
}

void FillActions(QWidget* owner, const Menu& menu, CmdTarget* router,
                 const std::function<void(std::uint32_t)>& onCommand, bool isBar) {
    for (const Menu::Item& it : menu.Items()) {
        if (it.flags & MF_SEPARATOR) {
            // A menu bar is no QMenu, so separators in it are dropped.
            if (auto* m = qobject_cast<QMenu*>(owner))
                m->addSeparator();
            continue;
        }
        if (it.submenu) {
            // Made with the owner as parent, so it is deleted with the owner and FillQMenu can
            // take the layout direction from it.
            auto* sub = new QMenu(ItemText(it.text), owner);
            FillQMenu(sub, *it.submenu, router, onCommand);
            sub->menuAction()->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
            owner->addAction(sub->menuAction());
            continue;
        }
        auto* action = new QAction(ItemText(it.text), owner);
        action->setProperty(kCommandIdProperty, it.id);
        action->setEnabled(!(it.flags & (MF_GRAYED | MF_DISABLED)));
        if (it.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Id and callback are copied into the lambda because the Menu may be gone by the time the
        // action is triggered.
        std::uint32_t id = it.id;
        QObject::connect(action, &QAction::triggered, owner, [onCommand, id] {
            if (onCommand)
                onCommand(id);
        });
        owner->addAction(action);
    }
    (void)isBar;
}
} // namespace

// The router is kept as a plain pointer and must outlive the popup. With a null router the actions
// keep the states they were built with.
void FillQMenu(QMenu* target, const Menu& menu, CmdTarget* router,
               std::function<void(std::uint32_t)> onCommand) {
    // A popup is a window of its own, so Qt gives it the application's direction rather
    // than its owner's; it takes the owner's here (submenus then follow their parent).
    if (!target->testAttribute(Qt::WA_SetLayoutDirection)) {
        const QWidget* owner = target->parentWidget();
        target->setLayoutDirection(owner ? owner->layoutDirection()
                                         : Resources::CurrentLayoutDirection());
    }
    // Left to right the application's own style is kept, pixel for pixel.
    if (target->layoutDirection() == Qt::RightToLeft && !target->testAttribute(Qt::WA_SetStyle))
        target->setStyle(RightToLeftMenuStyle());
    FillActions(target, menu, router, onCommand, false);
    if (router) {
        // The update handlers run just before the popup shows, as the platform's menus do.
        QObject::connect(target, &QMenu::aboutToShow, target, [target, router] {
            for (QAction* a : target->actions()) {
                std::uint32_t id = ActionCommandId(a);
                // Separators and submenu entries carry no id and read as 0, so the router is not
                // asked about them.
                if (id != 0)
                    ApplyState(a, router->QueryState(id));
            }
        });
    }
}

// The router serves the bar's submenus as they open. Commands placed directly on the bar keep the
// state from their flags, since a bar has no such moment.
void FillQMenuBar(QMenuBar* target, const Menu& menu, CmdTarget* router,
                  std::function<void(std::uint32_t)> onCommand) {
    target->setLayoutDirection(Resources::CurrentLayoutDirection());
    FillActions(target, menu, router, onCommand, true);
}

QString MenuItemQtText(const std::string& text) {
    QString t = QString::fromStdString(text);
    // Qt would set text after a tab in a column of its own; here "Open\tCtrl+O" becomes "Open
    // Ctrl+O".
    t.replace('\t', QChar(' ')); // the shortcut part, shown after a blank
    return t;
}

void SetActionCommandId(QAction* action, std::uint32_t id) {
    action->setProperty(kCommandIdProperty, id);
}

// Gives 0 for a null action or one without an id, so 0 cannot serve as a real command here.
std::uint32_t ActionCommandId(const QAction* action) {
    if (!action)
        return 0;
    QVariant v = action->property(kCommandIdProperty);
    return v.isValid() ? v.toUInt() : 0;
}

} // namespace platform::gui
