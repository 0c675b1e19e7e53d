// The menu bar's rights, shortcuts, Window popup and recent files.
#include <cstdlib>

#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QShortcut>

#include "platform/core/Text.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/Messages.h"
#include "platform/gui/Resources.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/FrameCommands.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/GMenu.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// The position of the popup whose first item is `first`; -1 when none.
int PopupStartingWith(pg::HMENU menu, std::uint32_t first) {
    for (int pos = 0; pos < pg::GetMenuItemCount(menu); ++pos)
        if (pg::HMENU sub = pg::GetSubMenu(menu, pos);
            sub && pg::GetMenuItemCount(sub) > 0 && pg::GetMenuItemID(sub, 0) == first)
            return pos;
    return -1;
}

// Searches only the items directly in `menu`, not its submenus, and gives the first match or -1.
// FillWindowList uses it just to test whether an item is there.
int PositionOf(pg::HMENU menu, std::uint32_t id) {
    for (int pos = 0; pos < pg::GetMenuItemCount(menu); ++pos)
        if (pg::GetMenuItemID(menu, pos) == id)
            return pos;
    return -1;
}

// Both kinds of slash count as separators, so "maps/old\a.txt" gives "a.txt"; a path without
// either comes back whole.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Reads entries of the form "key command" separated by '|', such as "Ctrl+K 120|F5 121". It is all
// or nothing: one bad entry drops those already read and returns an empty list, with the reason in
// `error` when the caller passes one.
std::vector<CMainFrame::Accelerator> CMainFrame::ParseAccelerators(const std::string& text,
                                                                   std::string* error) {
    std::vector<Accelerator> out;
    for (const std::string& entry : platform::SplitKeepingEmpty(text, '|')) {
        const std::string trimmed = std::string(platform::TrimBlanks(entry));
        if (trimmed.empty())
            continue;
        // The first space ends the key, so the key text itself can't contain one. "Ctrl+K 120"
        // splits at 6 into "Ctrl+K" and "120".
        const std::size_t space = trimmed.find(' ');
        const std::string key = trimmed.substr(0, space);
        const std::string symbol = space == std::string::npos
                                       ? std::string()
                                       : std::string(platform::TrimBlanks(trimmed.substr(space)));
        const QKeySequence keys = QKeySequence::fromString(QString::fromStdString(key));
        // A known symbol wins; text starting with a digit is read as a plain number only when the
        // lookup finds nothing.
        std::optional<int> id = ResolveResourceSymbol(symbol);
        if (!id && !symbol.empty() && platform::IsDigit(symbol[0]))
            id = std::atoi(symbol.c_str());
        if (keys.isEmpty() || !id || *id <= 0) {
            if (error)
                *error = "bad shortcut '" + trimmed + "'";
            return {};
        }
        out.push_back({keys, std::uint32_t(*id)});
    }
    return out;
}

// Replaces the whole set, so it can be called again. The old shortcuts go first, which means a
// missing or malformed resource leaves the frame with none.
void CMainFrame::InstallAccelerators() {
    // Qt treats two enabled shortcuts with the same key in one window as ambiguous and doesn't
    // emit activated(), so the old ones can't stay beside the new.
    for (QShortcut* s : m_accelerators)
        delete s;
    m_accelerators.clear();
    const std::optional<std::string> text =
        pg::Resources::FindData("ACCELERATORS", res::IDR_MAINFRAME);
    if (!text)
        return;
    for (const Accelerator& a : ParseAccelerators(*text)) {
        // F1 is the help key the frame binds itself (with the menu item's help in a popup).
        if (a.command == res::ID_HELP_CONTENTS && a.keys == QKeySequence(Qt::Key_F1))
            continue;
        // Only while the frame's window is active: not behind a dialog.
        auto* shortcut = new QShortcut(a.keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        // Copied because the handler outlives `a`, which refers into a list that is gone after the
        // loop.
        const std::uint32_t id = a.command;
        connect(shortcut, &QShortcut::activated, this, [this, id] {
            // Only what the routing enables, as the item would be.
            if (QueryState(id).m_enabled)
                SendMessage(pg::WM_COMMAND, id, 0);
        });
        m_accelerators.push_back(shortcut);
    }
}

// Matches the menus to the current rights, in either direction. Taking the popup out is
// destructive, so giving it back means reloading the menus; m_adminMenuTaken remembers that this
// is due. Repeating a call without rights is harmless, as the popup is then no longer found.
void CMainFrame::ApplyMenuRights() {
    const bool admin = m_app.HasAdminRights();
    AppDocuments* docs = AppDocuments::Instance();
    if (admin && m_adminMenuTaken) {
        LoadOwnMenu();
        if (docs)
            for (const auto& t : docs->Templates())
                t->ReloadMenu();
        m_adminMenuTaken = false;
    }
    if (!admin) {
        std::vector<pg::HMENU> menus;
        if (m_ownMenu && m_ownMenu->GetSafeHmenu())
            menus.push_back(m_ownMenu->GetSafeHmenu());
        if (docs)
            for (const auto& t : docs->Templates())
                if (t->SharedMenu())
                    menus.push_back(t->SharedMenu());
        // The position is looked up in each menu separately, since the popup may stand at a
        // different place in each.
        for (pg::HMENU menu : menus)
            if (const int pos = PopupStartingWith(menu, res::ID_ADMINISTRATOR_COLORS); pos >= 0)
                pg::DeleteMenu(menu, std::uint32_t(pos), pg::MF_BYPOSITION);
        m_adminMenuTaken = true;
    }
    ShowActiveMenu();
}

// The handlers hold a reference to the frame itself, not to a local, so they stay valid after this
// returns for as long as the frame lives. The window items depend on m_windowItems, which
// FillWindowList fills.
void FrameCommands::AddWindowCommands() {
    CMainFrame& f = m_frame;
    f.AddCommand(res::ID_WINDOW_CASCADE, [&f] { f.MdiArea()->cascadeSubWindows(); });
    f.AddCommand(res::ID_WINDOW_TILE_HORZ, [&f] { f.MdiArea()->tileSubWindows(); });
    f.AddCommand(res::ID_WINDOW_ARRANGE, [&f] {
        // Minimised windows in a row along the bottom of the document area.
        int x = 0;
        const int bottom = f.MdiArea()->viewport()->height();
        for (QMdiSubWindow* w : f.MdiArea()->subWindowList())
            if (w->isVisible() && w->isMinimized()) {
                // With a viewport 600 high and two windows of 160 by 30, they land at (0, 570) and
                // (160, 570).
                w->move(x, bottom - w->height());
                x += w->width();
            }
    });
    f.AddCommandRange(CMainFrame::kFirstWindowItem,
                      CMainFrame::kFirstWindowItem + CMainFrame::kWindowItems - 1,
                      [&f](std::uint32_t id) {
                          // The item's offset is its index in m_windowItems. The entry is only
                          // compared with the windows that exist now, so one closed since the
                          // popup was filled matches nothing.
                          const std::size_t at = id - CMainFrame::kFirstWindowItem;
                          if (at < f.m_windowItems.size())
                              for (QMdiSubWindow* w : f.MdiArea()->subWindowList())
                                  if (w == f.m_windowItems[at]) {
                                      // Activating alone would leave the window minimised.
                                      if (w->isMinimized())
                                          w->showNormal();
                                      f.MdiArea()->setActiveSubWindow(w);
                                  }
                      });
    for (std::uint32_t i = 0; i < CMainFrame::kWindowItems; ++i)
        f.AddUpdate(CMainFrame::kFirstWindowItem + i, [&f, i](pg::CmdUI& ui) {
            ui.SetCheck(i < f.m_windowItems.size() &&
                        f.m_windowItems[i] == f.MdiArea()->activeSubWindow());
        });
}

// Rebuilds the list at the end of the popup that holds the Cascade item; other popups are left
// untouched.
void CMainFrame::FillWindowList(pg::HMENU popup) {
    if (PositionOf(popup, res::ID_WINDOW_CASCADE) < 0)
        return;
    // What an earlier opening added: the separator and the window items.
    for (int pos = pg::GetMenuItemCount(popup) - 1; pos >= 0; --pos) {
        // Going backwards keeps the positions still to be visited valid, as a removal shifts only
        // the items after it.
        const std::uint32_t id = pg::GetMenuItemID(popup, pos);
        if (id >= kFirstWindowItem && id < kFirstWindowItem + kWindowItems)
            pg::RemoveMenu(popup, std::uint32_t(pos), pg::MF_BYPOSITION);
    }
    // With the window items gone, their separator is last and has id 0. If no windows were listed,
    // the last item is normally a command and stays.
    const int last = pg::GetMenuItemCount(popup) - 1;
    if (last >= 0 && pg::GetMenuItemID(popup, last) == 0)
        pg::RemoveMenu(popup, std::uint32_t(last), pg::MF_BYPOSITION);
    m_windowItems.clear();
    QMdiSubWindow* active = MdiArea()->activeSubWindow();
    for (QMdiSubWindow* w : MdiArea()->subWindowList()) {
        if (!w->isVisible() || m_windowItems.size() == kWindowItems)
            continue;
        // Added just before the first listed window, so an empty list leaves no dangling
        // separator.
        if (m_windowItems.empty())
            pg::AppendMenu(popup, pg::MF_SEPARATOR, 0, {});
        const std::uint32_t id = kFirstWindowItem + std::uint32_t(m_windowItems.size());
        const std::string title =
            w->widget() ? w->widget()->windowTitle().toStdString() : w->windowTitle().toStdString();
        // Id, label and index all come from the size before the push: with two windows listed, a
        // third titled "Map" gets kFirstWindowItem + 2, the text "&3 Map" and index 2.
        pg::AppendMenu(popup, w == active ? pg::MF_CHECKED : 0, id,
                       "&" + std::to_string(m_windowItems.size() + 1) + " " + title);
        m_windowItems.push_back(w);
    }
}

// Swaps the popup's recent file items for the current list. One such item must always remain,
// because the next call finds the place by its id.
void CMainFrame::FillRecentFiles(pg::HMENU popup) {
    const std::vector<std::string>& files = m_app.RecentFiles();
    int at = -1;
    for (int pos = pg::GetMenuItemCount(popup) - 1; pos >= 0; --pos) {
        const std::uint32_t id = pg::GetMenuItemID(popup, pos);
        if (id >= res::ID_FILE_MRU_FILE1 &&
            id < res::ID_FILE_MRU_FILE1 + COlbemApp::kRecentFileCount) {
            // With no file the first item stays as the resources name it (and greys).
            if (files.empty() && id == res::ID_FILE_MRU_FILE1)
                return;
            pg::RemoveMenu(popup, std::uint32_t(pos), pg::MF_BYPOSITION);
            // Going down, this ends as the topmost position removed: items at 7, 6 and 5 leave 5.
            at = pos;
        }
    }
    // The popup has no recent file items, so it isn't one to fill.
    if (at < 0)
        return;
    if (files.empty()) {
        pg::InsertMenu(popup, std::uint32_t(at), pg::MF_BYPOSITION, res::ID_FILE_MRU_FILE1,
                       pg::Resources::LoadStringOr(res::ID_FILE_MRU_FILE1, "Recent File"));
        return;
    }
    // Inserting at successive positions keeps the list's order: with `at` 5, two files go to 5 and
    // 6 as "&1 ..." and "&2 ...", showing names without folders.
    for (std::size_t i = 0; i < files.size() && i < COlbemApp::kRecentFileCount; ++i)
        pg::InsertMenu(popup, std::uint32_t(at + int(i)), pg::MF_BYPOSITION,
                       res::ID_FILE_MRU_FILE1 + std::uint32_t(i),
                       "&" + std::to_string(i + 1) + " " + FileName(files[i]));
}

} // namespace olbem
