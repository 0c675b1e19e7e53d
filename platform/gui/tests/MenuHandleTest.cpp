/*
 * Exercises menus through numeric handles: looking items up, changing them, moving submenus
 * between menus and destroying them. Most tests start from one small File menu and read results
 * back through the same handle calls. Much of the checking concerns lifetime: a destroyed handle
 * stays dead, its number is not given out again, and a submenu dies with the menu that holds it
 * unless it was removed first. The last test covers the object that wraps a handle and destroys
 * the menu when it goes.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gui/MenuHandle.h"

using namespace platform::gui;

namespace {

// File: New, Open, a separator and a Recent submenu holding One and Two.
HMENU MakeFileMenu() {
    // The tests count on these positions: New 0, Open 1, the separator 2 and Recent 3, with One at
    // 0 and Two at 1 inside Recent. The submenu is filled before it is handed over as a shared
    // pointer, and the finished menu is moved into the handle table.
    auto recent = std::make_shared<Menu>();
    recent->AppendMenu(0, 21, "One");
    recent->AppendMenu(0, 22, "Two");
    Menu file;
    file.AppendMenu(0, 11, "&New");
    file.AppendMenu(0, 12, "&Open");
    file.AppendSeparator();
    file.AppendPopup("Recent", recent);
    return CreateMenuFrom(std::move(file));
}

TEST(MenuHandles, ReachTheItemsOfTheMenuTheyName) {
    const HMENU h = MakeFileMenu();
    ASSERT_TRUE(IsMenu(h));
    EXPECT_EQ(GetMenuItemCount(h), 4);
    EXPECT_EQ(GetMenuItemID(h, 1), 12u);
    EXPECT_EQ(GetMenuItemID(h, 3), 0xFFFFFFFFu); // a popup has no command
    // The handle is kept to show that a second request for the same submenu gives the same number.
    const HMENU recent = GetSubMenu(h, 3);
    ASSERT_NE(recent, 0u);
    EXPECT_EQ(GetSubMenu(h, 3), recent) << "one handle per submenu";
    EXPECT_EQ(GetSubMenu(h, 0), 0u);
    EXPECT_EQ(GetMenuItemID(recent, 1), 22u);
    // By command the search goes into submenus, as the platform's does.
    EXPECT_EQ(EnableMenuItem(h, 22, MF_GRAYED), 0);
    // The item was greyed through the outer menu and is read through the submenu's handle, so both
    // must reach the same item.
    EXPECT_EQ(GetMenuState(recent, 1, MF_BYPOSITION) & MF_GRAYED, MF_GRAYED);
    // For a popup the second byte of the state holds the number of items in the submenu. Recent
    // has two, hence 2 shifted left by 8, or 0x200.
    EXPECT_EQ(GetMenuState(h, 3, MF_BYPOSITION) & (MF_POPUP | 0xFF00), MF_POPUP | (2u << 8));
    EXPECT_TRUE(DestroyMenu(h));
}

TEST(MenuHandles, EveryCallOnADestroyedHandleFailsAndTouchesNothing) {
    const HMENU h = MakeFileMenu();
    // Taken while the parent is still alive, since afterwards the parent's handle can no longer be
    // asked for it.
    const HMENU sub = GetSubMenu(h, 3);
    const HMENU other = MakeFileMenu();
    ASSERT_TRUE(DestroyMenu(h));
    MENUITEMINFO info;
    info.fMask = MIIM_STRING | MIIM_DATA;
    info.text = "changed";
    struct Call {
        const char* name;
        std::function<bool(HMENU)> fails;
    };
    // Each entry gives true when its call reports failure in its own way: -1 for counts and
    // previous states, 0xFFFFFFFF for commands and state words, otherwise zero, false or a null
    // pointer.
    const std::vector<Call> calls = {
        {"IsMenu", [](HMENU m) { return !IsMenu(m); }},
        {"GetMenuItemCount", [](HMENU m) { return GetMenuItemCount(m) == -1; }},
        {"GetMenuItemID", [](HMENU m) { return GetMenuItemID(m, 0) == 0xFFFFFFFFu; }},
        {"GetSubMenu", [](HMENU m) { return GetSubMenu(m, 3) == 0; }},
        {"GetMenuState", [](HMENU m) { return GetMenuState(m, 0, MF_BYPOSITION) == 0xFFFFFFFFu; }},
        {"EnableMenuItem", [](HMENU m) { return EnableMenuItem(m, 11, MF_GRAYED) == -1; }},
        {"CheckMenuItem", [](HMENU m) { return CheckMenuItem(m, 11, MF_CHECKED) == -1; }},
        {"GetMenuItemInfo", [&](HMENU m) { return !GetMenuItemInfo(m, 0, true, info); }},
        {"SetMenuItemInfo", [&](HMENU m) { return !SetMenuItemInfo(m, 0, true, info); }},
        {"AppendMenu", [](HMENU m) { return !AppendMenu(m, 0, 5, "x"); }},
        {"InsertMenu", [](HMENU m) { return !InsertMenu(m, 0, MF_BYPOSITION, 5, "x"); }},
        {"RemoveMenu", [](HMENU m) { return !RemoveMenu(m, 0, MF_BYPOSITION); }},
        {"DeleteMenu", [](HMENU m) { return !DeleteMenu(m, 0, MF_BYPOSITION); }},
        {"DestroyMenu", [](HMENU m) { return !DestroyMenu(m); }},
        {"MenuFromHandle", [](HMENU m) { return MenuFromHandle(m) == nullptr; }},
    };
    for (const Call& c : calls) {
        EXPECT_TRUE(c.fails(h)) << c.name << " on the destroyed menu";
        EXPECT_TRUE(c.fails(sub)) << c.name << " on its destroyed submenu";
    }
    // The other menu is untouched, and no new menu ever gets an old number.
    EXPECT_EQ(GetMenuItemCount(other), 4);
    EXPECT_EQ(GetMenuItemID(other, 0), 11u);
    // Each new menu is destroyed before the next is made, so a table that reused freed numbers
    // would soon hand out an old one.
    for (int i = 0; i < 50; ++i) {
        const HMENU fresh = CreatePopupMenu();
        EXPECT_NE(fresh, h);
        EXPECT_NE(fresh, sub);
        DestroyMenu(fresh);
    }
    DestroyMenu(other);
}

TEST(MenuHandles, ADestroyedSubmenuStillInItsParentNeverComesBack) {
    const HMENU h = MakeFileMenu();
    const HMENU sub = GetSubMenu(h, 3);
    // Destroying the submenu by its own handle leaves the item in the parent, which still counts
    // four. Asking for the submenu must then give 0, not register the dead menu under a new
    // number.
    ASSERT_TRUE(DestroyMenu(sub));
    EXPECT_EQ(GetSubMenu(h, 3), 0u) << "no new handle for a destroyed menu";
    EXPECT_EQ(GetMenuItemCount(h), 4);
    EXPECT_TRUE(DestroyMenu(h));
}

TEST(MenuHandles, RemoveKeepsTheSubmenuAliveDeleteDestroysIt) {
    const HMENU a = MakeFileMenu();
    const HMENU subA = GetSubMenu(a, 3);
    // Removing only takes the item out, and the submenu's handle goes on working. Deleting, used
    // on the second menu below, also destroys the submenu.
    ASSERT_TRUE(RemoveMenu(a, 3, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(subA));
    EXPECT_EQ(GetMenuItemCount(subA), 2);
    // By command: the item inside the submenu of another menu is found and removed there.
    const HMENU b = MakeFileMenu();
    const HMENU subB = GetSubMenu(b, 3);
    ASSERT_TRUE(DeleteMenu(b, 3, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(subB));
    EXPECT_EQ(GetMenuItemCount(b), 3);
    // The second menu has three items left, so the adopted submenu lands at position 3. From here
    // on it belongs to that menu and dies with it at the end of the test.
    ASSERT_TRUE(AppendMenu(b, MF_POPUP, subA, "Moved"));
    EXPECT_EQ(GetSubMenu(b, 3), subA);
    // Command 22 is not in the outer menu itself; the search finds Two inside the adopted submenu,
    // which drops from two items to one.
    EXPECT_TRUE(RemoveMenu(b, 22, MF_BYCOMMAND));
    EXPECT_EQ(GetMenuItemCount(subA), 1);
    EXPECT_FALSE(AppendMenu(b, MF_POPUP, subB, "Dead")) << "a destroyed submenu is refused";
    DestroyMenu(a);
    DestroyMenu(b);
    EXPECT_FALSE(IsMenu(subA));
}

TEST(MenuHandles, InsertByPositionAndByCommand) {
    const HMENU h = MakeFileMenu();
    ASSERT_TRUE(InsertMenu(h, 0, MF_BYPOSITION, 10, "First"));
    // Goes in front of Two inside Recent, which then reads One, 23, Two.
    ASSERT_TRUE(InsertMenu(h, 22, MF_BYCOMMAND, 23, "Before Two"));
    EXPECT_FALSE(InsertMenu(h, 99, MF_BYCOMMAND, 24, "x")) << "no item of that command";
    // A position past the end appends, whereas the unknown command above fails. With First in
    // front, Recent has moved from 3 to 4 and this item is at 5.
    ASSERT_TRUE(InsertMenu(h, 99, MF_BYPOSITION, 25, "Last"));
    EXPECT_EQ(GetMenuItemID(h, 0), 10u);
    EXPECT_EQ(GetMenuItemID(h, 5), 25u);
    const HMENU recent = GetSubMenu(h, 4);
    EXPECT_EQ(GetMenuItemID(recent, 1), 23u);
    EXPECT_EQ(GetMenuItemID(recent, 2), 22u);
    DestroyMenu(h);
}

TEST(MenuItemInfo, OwnerDrawnItemsKeepTextAndCarryData) {
    const HMENU h = MakeFileMenu();
    MENUITEMINFO set;
    // The type is set without MIIM_STRING, and the text must survive it: reading back still gives
    // the old caption.
    set.fMask = MIIM_TYPE | MIIM_DATA;
    set.fType = MFT_OWNERDRAW;
    set.dwItemData = 77;
    ASSERT_TRUE(SetMenuItemInfo(h, 0, true, set));
    MENUITEMINFO got;
    got.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfo(h, 0, true, got));
    EXPECT_EQ(got.fType, MFT_OWNERDRAW);
    EXPECT_EQ(got.dwItemData, 77u);
    EXPECT_EQ(got.text, "&New");
    EXPECT_EQ(got.wID, 11u);
    // A separator made owner-drawn stays a separator.
    MENUITEMINFO sep;
    sep.fMask = MIIM_FTYPE;
    ASSERT_TRUE(GetMenuItemInfo(h, 2, true, sep));
    // Adds to the type just read. Assigning the flag alone would drop the separator bit.
    sep.fType |= MFT_OWNERDRAW;
    ASSERT_TRUE(SetMenuItemInfo(h, 2, true, sep));
    EXPECT_EQ(GetMenuState(h, 2, MF_BYPOSITION) & (MF_SEPARATOR | MF_OWNERDRAW),
              MF_SEPARATOR | MF_OWNERDRAW);
    // A string item set through MIIM_TYPE takes the new text; state bits by MIIM_STATE.
    MENUITEMINFO text;
    text.fMask = MIIM_TYPE | MIIM_STATE;
    text.fType = MFT_STRING;
    text.fState = MFS_CHECKED;
    text.text = "&Open...";
    // False means that 12 is a command, not a position. The result is read back by position 1,
    // where Open stands.
    ASSERT_TRUE(SetMenuItemInfo(h, 12, false, text));
    MENUITEMINFO back;
    back.fMask = MIIM_STRING | MIIM_STATE;
    ASSERT_TRUE(GetMenuItemInfo(h, 1, true, back));
    EXPECT_EQ(back.text, "&Open...");
    EXPECT_EQ(back.fState, MFS_CHECKED);
    EXPECT_FALSE(GetMenuItemInfo(h, 9, true, back));
    DestroyMenu(h);
}

TEST(MenuObject, AttachDetachAndDestroyOnDestruction) {
    // Declared outside the block so that the handle can still be tested after the object has gone.
    HMENU h = 0;
    {
        CMenu menu;
        ASSERT_TRUE(menu.CreatePopupMenu());
        h = menu.m_hMenu;
        EXPECT_EQ(CMenu::FromHandlePermanent(h), &menu);
        CMenu second;
        EXPECT_FALSE(second.Attach(h)) << "one object per handle";
        const HMENU spare = CreateMenu();
        EXPECT_FALSE(menu.Attach(spare)) << "one handle per object";
        // The refused Attach did not take this menu over, so it has to be destroyed by hand.
        DestroyMenu(spare);
    }
    EXPECT_FALSE(IsMenu(h)) << "the object destroyed its menu";
    EXPECT_EQ(CMenu::FromHandlePermanent(h), nullptr);

    CMenu keeper;
    ASSERT_TRUE(keeper.CreateMenu());
    // Detach gives the handle back and breaks the link in both directions. The menu lives on and
    // is now the caller's to destroy.
    const HMENU kept = keeper.Detach();
    EXPECT_EQ(keeper.m_hMenu, 0u);
    EXPECT_TRUE(IsMenu(kept));
    EXPECT_EQ(CMenu::FromHandlePermanent(kept), nullptr);
    EXPECT_FALSE(keeper.LoadMenu(-12345)) << "no such resource";
    EXPECT_TRUE(DestroyMenu(kept));
    EXPECT_FALSE(keeper.Attach(kept)) << "a dead handle";
}

} // namespace
