/*
 * Keeps a process-wide table that gives reference-counted Menu values numeric handles, and
 * implements the handle calls and the CMenu object on top of it. A call turns its handle into a
 * Menu through the table, finds the item by position or command, and then works on the value
 * itself. Submenus enter the table lazily, when their handle is first asked for. Destroying a menu
 * works down through its submenus, takes their handles away and empties them, so holders of the
 * old objects see nothing. CMenu adds a second table from handle to object, kept in step by Attach
 * and Detach.
 */
#include "platform/gui/MenuHandle.h"

#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>

#include "platform/core/Invariant.h"
#include "platform/gui/Resources.h"

namespace platform::gui {

namespace {

// Every live menu has at most one handle and every handle one live menu. A destroyed menu
// that a parent item still holds stays in `dead` so that it never gets a handle again.
struct MenuRegistry {
    // Starts at 1 because 0 means no menu.
    HMENU next = 1;
    std::unordered_map<HMENU, std::shared_ptr<Menu>> live;
    std::unordered_map<const Menu*, HMENU> byMenu;
    // Weak, so that remembering a destroyed menu does not keep it in memory.
    std::unordered_map<const Menu*, std::weak_ptr<Menu>> dead;
    // Not owning. An entry can outlast its menu, until the object detaches.
    std::unordered_map<HMENU, CMenu*> objects;
};

MenuRegistry& Registry() {
    static MenuRegistry r;
    return r;
}

bool IsDead(const Menu* m) {
    auto it = Registry().dead.find(m);
    if (it == Registry().dead.end())
        return false;
    if (it->second.expired()) { // the address now belongs to another menu
        Registry().dead.erase(it);
        return false;
    }
    return true;
}

HMENU Register(std::shared_ptr<Menu> menu) {
    MenuRegistry& r = Registry();
    const HMENU h = r.next++;
    // Must come before the move below, which leaves `menu` null.
    r.byMenu[menu.get()] = h;
    r.live[h] = std::move(menu);
    QEB_INVARIANT(r.live.size() == r.byMenu.size());
    return h;
}

// The caller must hold its own reference: erasing the entry in `live` may drop the registry's, and
// the menu is still used afterwards. Submenus are held by their parent's items, which is why the
// parent is emptied last. A submenu that never had a handle is marked dead all the same.
void Destroy(const std::shared_ptr<Menu>& menu) {
    MenuRegistry& r = Registry();
    for (const Menu::Item& it : menu->Items())
        if (it.submenu)
            Destroy(it.submenu);
    if (auto found = r.byMenu.find(menu.get()); found != r.byMenu.end()) {
        r.live.erase(found->second);
        r.byMenu.erase(found);
    }
    r.dead[menu.get()] = menu;
    // What other holders of the object see: an empty menu that reaches nothing.
    while (menu->GetMenuItemCount() > 0)
        menu->RemoveMenu(0);
}

// The menu and position of an item found by position, or by command: items in order, each
// submenu searched where it stands, as the value menu searches.
std::pair<Menu*, int> PlaceOf(HMENU h, std::uint32_t item, std::uint32_t flags) {
    Menu* m = MenuFromHandle(h);
    if (!m)
        return {nullptr, -1};
    // The position is not checked here: callers that need an existing item test ItemAt, while
    // InsertMenu relies on a position past the end getting through.
    if (flags & MF_BYPOSITION)
        return {m, int(item)};
    // Depth first: with a popup holding command 5 at position 0 and a plain item 5 at position 1,
    // the one inside the popup is found. Popup items themselves never match a command, and neither
    // do separators, whose id is 0.
    std::function<std::pair<Menu*, int>(Menu&)> find = [&](Menu& at) -> std::pair<Menu*, int> {
        for (int pos = 0; pos < at.GetMenuItemCount(); ++pos) {
            Menu::Item* it = at.ItemAt(pos);
            if (it->submenu) {
                if (auto inner = find(*it->submenu); inner.first)
                    return inner;
            } else if (!(it->flags & MF_SEPARATOR) && it->id == item) {
                return {&at, pos};
            }
        }
        return {nullptr, -1};
    };
    return find(*m);
}

// The pointer goes into the menu's item vector, so it must not be kept across an insertion or
// removal.
Menu::Item* ItemOf(HMENU h, std::uint32_t item, std::uint32_t flags) {
    auto [at, pos] = PlaceOf(h, item, flags);
    return at ? at->ItemAt(pos) : nullptr;
}

// The bits SetMenuItemInfo may replace, by group. MF_POPUP is in neither, as it follows from
// whether the item has a submenu.
constexpr std::uint32_t kTypeBits = MF_OWNERDRAW | MF_SEPARATOR;
constexpr std::uint32_t kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE;

std::optional<Menu::Item> MakeItem(std::uint32_t flags, std::uintptr_t idOrMenu,
                                   const std::string& text) {
    Menu::Item it;
    // MF_BYPOSITION tells a call how to find an item and is no part of the item's state.
    it.flags = flags & ~MF_BYPOSITION;
    it.text = text;
    if (flags & MF_POPUP) {
        auto live = Registry().live.find(HMENU(idOrMenu));
        if (live == Registry().live.end())
            return std::nullopt;
        // The item shares the registered menu, so later changes through the submenu's handle show
        // in the parent.
        it.submenu = live->second;
    } else if (!(flags & MF_SEPARATOR)) {
        it.id = std::uint32_t(idOrMenu);
    }
    return it;
}

} // namespace

HMENU CreateMenu() {
    return Register(std::make_shared<Menu>());
}

// Registered just as CreateMenu does; the value records no difference between the two kinds.
HMENU CreatePopupMenu() {
    return Register(std::make_shared<Menu>());
}

HMENU CreateMenuFrom(Menu menu) {
    return Register(std::make_shared<Menu>(std::move(menu)));
}

bool IsMenu(HMENU menu) {
    return Registry().live.count(menu) != 0;
}

bool DestroyMenu(HMENU menu) {
    MenuRegistry& r = Registry();
    auto it = r.live.find(menu);
    if (it == r.live.end())
        return false;
    // Keeps the menu alive while Destroy erases its registry entry.
    std::shared_ptr<Menu> held = it->second;
    Destroy(held);
    // Forgets marks whose menus are gone. The menu just destroyed is still held here, so its own
    // mark waits for a later sweep or lookup.
    for (auto d = r.dead.begin(); d != r.dead.end();)
        d = d->second.expired() ? r.dead.erase(d) : std::next(d);
    return true;
}

Menu* MenuFromHandle(HMENU menu) {
    auto it = Registry().live.find(menu);
    return it == Registry().live.end() ? nullptr : it->second.get();
}

HMENU HandleOfMenu(const std::shared_ptr<Menu>& menu) {
    // The dead check comes first: a destroyed menu is no longer in `byMenu` and would otherwise be
    // registered anew below.
    if (!menu || IsDead(menu.get()))
        return 0;
    auto it = Registry().byMenu.find(menu.get());
    return it != Registry().byMenu.end() ? it->second : Register(menu);
}

int GetMenuItemCount(HMENU menu) {
    Menu* m = MenuFromHandle(menu);
    return m ? m->GetMenuItemCount() : -1;
}

std::uint32_t GetMenuItemID(HMENU menu, int pos) {
    Menu* m = MenuFromHandle(menu);
    return m ? std::uint32_t(m->GetMenuItemID(pos)) : 0xFFFFFFFFu;
}

HMENU GetSubMenu(HMENU menu, int pos) {
    Menu* m = MenuFromHandle(menu);
    const Menu::Item* it = m ? m->ItemAt(pos) : nullptr;
    return it ? HandleOfMenu(it->submenu) : 0;
}

std::uint32_t GetMenuState(HMENU menu, std::uint32_t item, std::uint32_t flags) {
    Menu* m = MenuFromHandle(menu);
    return m ? m->GetMenuState(item, flags) : 0xFFFFFFFFu;
}

int EnableMenuItem(HMENU menu, std::uint32_t item, std::uint32_t flags) {
    Menu* m = MenuFromHandle(menu);
    return m ? m->EnableMenuItem(item, flags) : -1;
}

int CheckMenuItem(HMENU menu, std::uint32_t item, std::uint32_t flags) {
    Menu* m = MenuFromHandle(menu);
    return m ? m->CheckMenuItem(item, flags) : -1;
}

bool GetMenuItemInfo(HMENU menu, std::uint32_t item, bool byPosition, MENUITEMINFO& info) {
    const Menu::Item* it = ItemOf(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it)
        return false;
    // Fields whose mask bit is not set keep what the caller had in them.
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE))
        info.fType = it->flags & kTypeBits;
    if (info.fMask & MIIM_STATE)
        info.fState = it->flags & kStateBits;
    if (info.fMask & MIIM_ID)
        info.wID = it->id;
    if (info.fMask & MIIM_SUBMENU)
        info.hSubMenu = HandleOfMenu(it->submenu);
    if (info.fMask & MIIM_DATA)
        info.dwItemData = it->data;
    if (info.fMask & (MIIM_STRING | MIIM_TYPE))
        info.text = it->text;
    return true;
}

bool SetMenuItemInfo(HMENU menu, std::uint32_t item, bool byPosition, const MENUITEMINFO& info) {
    Menu::Item* it = ItemOf(menu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (!it)
        return false;
    // The new submenu is settled before anything is written, so a dead handle fails with the item
    // unchanged. Without MIIM_SUBMENU the present one stays.
    std::shared_ptr<Menu> submenu = it->submenu;
    if (info.fMask & MIIM_SUBMENU) {
        submenu = nullptr;
        if (info.hSubMenu != 0) {
            auto live = Registry().live.find(info.hSubMenu);
            if (live == Registry().live.end())
                return false;
            submenu = live->second;
        }
    }
    // Only the group's own bits change: flags 0x0008 (checked) with fType 0x0100 (owner-drawn)
    // become 0x0108.
    if (info.fMask & (MIIM_TYPE | MIIM_FTYPE))
        it->flags = (it->flags & ~kTypeBits) | (info.fType & kTypeBits);
    // The state is replaced as a whole, so fState 0 enables, unchecks and unhighlights the item.
    if (info.fMask & MIIM_STATE)
        it->flags = (it->flags & ~kStateBits) | (info.fState & kStateBits);
    if (info.fMask & MIIM_ID)
        it->id = info.wID;
    if (info.fMask & MIIM_DATA)
        it->data = info.dwItemData;
    // An owner-drawn item keeps its text: the owner measures and draws it.
    if ((info.fMask & MIIM_STRING) ||
        ((info.fMask & MIIM_TYPE) && !(info.fType & (MFT_OWNERDRAW | MFT_SEPARATOR))))
        it->text = info.text;
    it->submenu = submenu;
    it->flags = submenu ? (it->flags | MF_POPUP) : (it->flags & ~MF_POPUP);
    return true;
}

bool AppendMenu(HMENU menu, std::uint32_t flags, std::uintptr_t idOrMenu, const std::string& text) {
    Menu* m = MenuFromHandle(menu);
    if (!m)
        return false;
    auto it = MakeItem(flags, idOrMenu, text);
    if (!it)
        return false;
    m->InsertItem(m->GetMenuItemCount(), std::move(*it));
    return true;
}

bool InsertMenu(HMENU menu, std::uint32_t item, std::uint32_t flags, std::uintptr_t idOrMenu,
                const std::string& text) {
    Menu* m = MenuFromHandle(menu);
    if (!m)
        return false;
    auto [at, pos] = PlaceOf(menu, item, flags);
    if (!at) // by command: no such item
        return false;
    auto it = MakeItem(flags, idOrMenu, text);
    if (!it)
        return false;
    // By command, `at` may be a submenu: the new item goes next to the one found, not into the top
    // menu.
    at->InsertItem(pos, std::move(*it));
    return true;
}

bool RemoveMenu(HMENU menu, std::uint32_t item, std::uint32_t flags) {
    auto [at, pos] = PlaceOf(menu, item, flags);
    return at && at->RemoveMenu(pos);
}

bool DeleteMenu(HMENU menu, std::uint32_t item, std::uint32_t flags) {
    auto [at, pos] = PlaceOf(menu, item, flags);
    // By position, PlaceOf can return a place with no item.
    if (!at || !at->ItemAt(pos))
        return false;
    // Taken before the removal, which drops the item's reference to the submenu.
    std::shared_ptr<Menu> submenu = at->ItemAt(pos)->submenu;
    at->RemoveMenu(pos);
    if (submenu) {
        Destroy(submenu);
    }
    return true;
}

// ---- CMenu ----

CMenu::~CMenu() {
    DestroyMenu();
}

// Also refuses a handle another object holds, so a menu has one owner to destroy it.
bool CMenu::Attach(HMENU menu) {
    if (m_hMenu != 0 || !IsMenu(menu) || Registry().objects.count(menu))
        return false;
    m_hMenu = menu;
    Registry().objects[menu] = this;
    return true;
}

HMENU CMenu::Detach() {
    const HMENU h = m_hMenu;
    if (h != 0)
        Registry().objects.erase(h);
    m_hMenu = 0;
    return h;
}

CMenu* CMenu::FromHandlePermanent(HMENU menu) {
    // A menu destroyed through its handle leaves its entry in `objects`, so the handle is tested
    // first.
    if (!IsMenu(menu))
        return nullptr;
    auto it = Registry().objects.find(menu);
    return it == Registry().objects.end() ? nullptr : it->second;
}

bool CMenu::CreateMenu() {
    // The test comes first so that no menu is created that the object could not take. The
    // qualified name is needed, as the plain one would find this method.
    return m_hMenu == 0 && Attach(platform::gui::CreateMenu());
}

bool CMenu::CreatePopupMenu() {
    return m_hMenu == 0 && Attach(platform::gui::CreatePopupMenu());
}

bool CMenu::LoadMenu(int resourceId) {
    if (m_hMenu != 0)
        return false;
    std::optional<Menu> menu = Resources::LoadMenu(resourceId);
    return menu && Attach(CreateMenuFrom(std::move(*menu)));
}

bool CMenu::DestroyMenu() {
    // Detaches first, so the object ends up empty even when the menu was already destroyed by
    // handle; the result is then false.
    const HMENU h = Detach();
    return h != 0 && platform::gui::DestroyMenu(h);
}

} // namespace platform::gui
