// The main frame's menus, commands and private messages: the owner-drawn menu bar and popups,
// the language switch, the workspaces, the market choice, the bars' commands, the context
// menu and the tool windows other windows summon.
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <bit>
#include <cstdio>
#include <list>
#include <utility>

#include "platform/core/KeyStore.h"
#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "platform/gui/Color.h"
#include "platform/gui/Dialog.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/Messages.h"
#include "platform/gui/ReBar.h"
#include "platform/gui/Resources.h"
#include "platform/gui/ToolBar.h"
#include "workstation/feed/wire/StrScrambler.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/DefDialogs.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/FrameCommands.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/toolkit/Bubble.h"
#include "workstation/toolkit/ColorPickers.h"
#include "workstation/toolkit/GMenu.h"
#include "workstation/toolkit/GdiDraw.h"
#include "workstation/toolkit/TMDIChildWnd.h"
#include "workstation/toolkit/TPalette.h"
#include "workstation/toolkit/ThemeEditor.h"
#include "workstation/toolkit/Workspaces.h"
#include "workstation/toolkit/XToolbar.h"
#include "workstation/views/ZRset.h"

namespace olbem {

namespace pg = platform::gui;

namespace {

// F1 inside an open popup: the popup holds the keyboard, so the frame's shortcut cannot fire;
// the highlighted item's help is asked for as a menu item's.
class PopupHelpKey : public QObject {
public:
    // The frame is passed on as the QObject parent, so the filter needs no owner of its own: it is
    // deleted together with the frame that m_frame refers to.
    explicit PopupHelpKey(CMainFrame& frame) : QObject(&frame), m_frame(frame) {}

protected:
    // Installed on the application object, so it sees the events of every widget and must drop the
    // unwanted ones quickly. Returning false passes the event on unchanged; returning true
    // swallows it, which keeps the popup from also acting on an F1 that has been turned into a
    // help request.
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The type test has to come first: the cast to QKeyEvent is valid only once the event is
        // known to be a key press.
        if (e->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(e)->key() != Qt::Key_F1)
            return false;
        auto* menu = qobject_cast<QMenu*>(watched);
        const QAction* action = menu && menu->isVisible() ? menu->activeAction() : nullptr;
        // The id stays 0 when no item is highlighted, when the watched object is not an open menu,
        // and when the item merely opens a submenu. F1 then goes on to the popup as an ordinary
        // key.
        const std::uint32_t id =
            action && !action->menu() ? platform::gui::ActionCommandId(action) : 0;
        if (id == 0)
            return false;
        CMainFrame::HelpInfo info;
        info.contextType = CMainFrame::HelpInfo::kMenuItem;
        info.id = id;
        // With Shift held, OnHelp ignores the item and runs ID_CONTEXT_HELP instead. The info
        // lives on the stack, so it is good only for the length of this direct call.
        m_frame.OnHelp(&info, static_cast<QKeyEvent*>(e)->modifiers() & Qt::ShiftModifier);
        return true;
    }

private:
    CMainFrame& m_frame;
};

// Process-wide hooks that take over the running of modal dialogs and property sheets. While one is
// empty, the dialog or sheet runs its own DoModal; setting an empty runner brings that behaviour
// back.
CMainFrame::ModalRunner g_modalRunner;
CMainFrame::SheetRunner g_sheetRunner;

int RunModal(pg::Dialog& dialog) {
    return g_modalRunner ? g_modalRunner(dialog) : dialog.DoModal();
}

std::function<void(pg::CmdUI&)> Enabled(bool on) {
    return [on](pg::CmdUI& ui) { ui.Enable(on); };
}

// The test runs each time the item's state is asked for, so the item follows services and rights
// that change after registration. Enabled() differs in that it fixes its answer when the handler
// is made.
std::function<void(pg::CmdUI&)> EnabledIf(std::function<bool()> test) {
    return [test = std::move(test)](pg::CmdUI& ui) { ui.Enable(test()); };
}

// How many named styles the style menu lists at the most.
constexpr std::uint32_t kStyleCommands = 20;

// The half of a "English|Arabic" name for the interface language; the whole without '|'.
std::string LanguageHalf(const std::string& name, platform::Language language) {
    // Only the first '|' divides the name. "Cash|X" gives "Cash" in English and "X" in Arabic,
    // while "A|B|C" gives "B|C" in Arabic, as everything after the first bar belongs to the second
    // half.
    const std::size_t bar = name.find('|');
    if (bar == std::string::npos)
        return name;
    return platform::IsArabic(language) ? name.substr(bar + 1) : name.substr(0, bar);
}

// RFC 3986's unreserved characters: the only ones a query value keeps as they are.
bool IsUrlUnreserved(char c) {
    return platform::IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

// Works byte by byte, so each byte of a multi-byte character gets its own escape. "a b&c" becomes
// "a%20b%26c": the blank is byte 20 and the ampersand byte 26 in hexadecimal.
std::string PercentEncode(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (IsUrlUnreserved(c)) {
            out += c;
            continue;
        }
        // Room for '%', two hexadecimal digits and the terminator. The cast through unsigned char
        // matters where char is signed: byte D8 would otherwise widen to FFFFFFD8, and the
        // four-character buffer would keep only "%FF" of it.
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
        out += escaped;
    }
    return out;
}

// Where the deployment names its news site; none by default.
constexpr const char* kServerKey = "SOFTWARE\\Brenlow\\Zorvani\\Server";

pg::ReBarCtrl* AsRebar(QWidget* w) {
    return dynamic_cast<pg::ReBarCtrl*>(w);
}

// WmOpenBubble: the tool balloon for the request's target, run until the mouse leaves it.
void OpenBubble(CMainFrame& frame, const CMainFrame::BubbleRequest& request) {
    // ShowModalAt runs until the bubble is done, and the bubble may be destroyed meanwhile. The
    // QPointer turns null in that case, which makes the delete at the end harmless. The target is
    // sent before showing, so the bubble knows its subject when it appears.
    QPointer<Bubble> bubble = new Bubble(request.object);
    pg::Window* target = pg::Window::FromHandle(request.target);
    bubble->SendMessage(WmOpenToolBubble, 0, pg::LPARAM(target));
    // The frame's area in screen coordinates, the same system as the request's x and y.
    const QRect client(frame.mapToGlobal(QPoint(0, 0)), frame.size());
    bubble->ShowModalAt(QPoint(request.x, request.y), client, request.mode);
    delete bubble.data();
}

// The rebar holding `child` in a band, with the rebar's index and the band's; null for none.
QWidget* BandOf(const CMainFrame& frame, QWidget* child, int* rebarIndex, int* band) {
    // The test on the child ends the search at once for null; without it a band that has no child
    // window would count as a match. The two output values are written only on a match, so callers
    // must look at the returned rebar before they use them.
    for (int i = 0; i < 4 && child; ++i) {
        pg::ReBarCtrl* rebar = AsRebar(frame.GetRebar(i));
        if (!rebar)
            continue;
        for (int b = 0; b < rebar->GetBandCount(); ++b) {
            pg::REBARBANDINFO info;
            // fMask names the fields GetBandInfo is to fill; only the child window is needed to
            // recognise the band.
            info.fMask = pg::RBBIM_CHILD;
            rebar->GetBandInfo(b, info);
            if (info.hwndChild == child) {
                if (rebarIndex)
                    *rebarIndex = i;
                if (band)
                    *band = b;
                return rebar;
            }
        }
    }
    return nullptr;
}

void ToggleRebar(const CMainFrame& frame, int index) {
    if (QWidget* r = frame.GetRebar(index))
        r->setVisible(!r->isVisible());
}

} // namespace

void CMainFrame::SetModalRunner(ModalRunner runner) {
    g_modalRunner = std::move(runner);
}

int CMainFrame::RunModalDialog(pg::Dialog& dialog) {
    return RunModal(dialog);
}

void CMainFrame::SetSheetRunner(SheetRunner runner) {
    g_sheetRunner = std::move(runner);
}

bool HasMainFrameModalRunner() {
    return bool(g_modalRunner);
}

bool HasMainFrameSheetRunner() {
    return bool(g_sheetRunner);
}

// One table for the whole process, made on the first call and handed out by reference so that
// other modules can fill in their entries. Any entry may be empty at any time, which is why the
// commands test a service before calling it.
CMainFrame::FrameServices& CMainFrame::GetFrameServices() {
    static FrameServices services;
    return services;
}

// ---- the menu bar ----

void CMainFrame::LoadOwnMenu() {
    // m_shownMenu must not keep the handle of a menu that is about to be released, so it is
    // cleared when the bar currently shows the frame's own menu. If it shows a document's menu
    // instead, that handle is left alone.
    if (m_ownMenu && m_ownMenu->GetSafeHmenu() == m_shownMenu)
        m_shownMenu = 0;
    // The old menu goes before the new one is loaded. When loading fails, m_ownMenu therefore
    // stays null, and ShowActiveMenu has only a document's menu to fall back on.
    m_ownMenu.reset();
    auto menu = pg::Resources::LoadMenu(m_menuId);
    if (!menu)
        return;
    // The handle is attached before MakeOwnerDraw, which works on the items of the attached menu.
    // Nothing is shown here; the bar takes up the new menu at the next ShowActiveMenu.
    m_ownMenu = std::make_unique<GMenu>();
    m_ownMenu->SetBar(true);
    m_ownMenu->Attach(pg::CreateMenuFrom(std::move(*menu)));
    GMenu::MakeOwnerDraw(m_ownMenu.get());
}

void CMainFrame::OnChildActivated() {
    // A workspace activates each of its windows as it opens them, a dozen rebuilds of the bar
    // in one go: the first activation of a turn of the loop shows its menu at once, any later
    // one waits for the next turn, which shows the menu of the window active then.
    if (m_menuShownThisTurn) {
        m_menuWaiting = true;
        return;
    }
    // Set before the menu is shown, so that an activation caused by showing it is put off as well
    // instead of recursing. Twelve activations in one turn thus lead to one rebuild now and one on
    // the next turn.
    m_menuShownThisTurn = true;
    ShowActiveMenu();
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is lowered first, so the repeated call shows the menu at once and opens a
            // new one-turn window of its own. The chain ends with the first turn in which no
            // further activation came. With the frame as context object, Qt drops the queued call
            // if the frame is destroyed first.
            m_menuShownThisTurn = false;
            if (std::exchange(m_menuWaiting, false))
                OnChildActivated();
        },
        Qt::QueuedConnection);
}

void CMainFrame::ApplyMenuVisibility(bool shown) {
    // ShowActiveMenu may have to create the menu bar, so MenuBar() is asked for only afterwards.
    // The visibility set here then overrides the one ShowActiveMenu took from the application's
    // setting.
    if (shown)
        ShowActiveMenu();
    if (QMenuBar* bar = MenuBar())
        bar->setVisible(shown);
}

void CMainFrame::ShowLanguageButton(bool arabic) {
    // The hub learns the language before the early return, so it is kept up to date even when
    // there is no main tool bar.
    Hub().SetInterfaceLanguage(arabic ? platform::Language::Arabic : platform::Language::English);
    XToolbar* bar = GetMainToolBar();
    if (!bar)
        return;
    // The second image is loaded once only, whether or not that succeeds. m_languageImageKept
    // remembers the outcome, and image 1 is selected later only if the button really has it.
    if (!m_languageImageTried) {
        m_languageImageTried = true;
        m_languageImageKept = bar->SetButtonBitmap(
            res::ID_LANGUAGE, 1, pg::Resources::LoadImage("BITMAP", res::IDB_ARAB));
    }
    // Without the second image the button keeps its one image in both languages.
    bar->SelectButtonBitmap(res::ID_LANGUAGE, arabic && m_languageImageKept ? 1 : 0);
}

void CMainFrame::ShowActiveMenu() {
    // Whatever activation was waiting is satisfied by this call, because it reads the active child
    // afresh. The queued call then finds nothing left to do.
    m_menuWaiting = false;
    pg::HMENU menu = m_ownMenu ? m_ownMenu->GetSafeHmenu() : 0;
    // The active child's menu is found by matching its icon id against the templates' resource
    // ids; the first matching template with a shared menu wins. Without an active child, with an
    // icon id of 0 or with no such template, the frame's own menu stays chosen.
    if (auto* child = dynamic_cast<TMDIChildWnd*>(MDIGetActive()); child && child->IconId())
        if (AppDocuments* docs = AppDocuments::Instance())
            for (const auto& t : docs->Templates())
                if (t->ResourceId() == child->IconId() && t->SharedMenu()) {
                    menu = t->SharedMenu();
                    break;
                }
    if (!menu)
        return;
    // A bar of any other kind is replaced by an owner-drawn one; an existing owner-drawn bar is
    // reused and only given another menu.
    auto* bar = dynamic_cast<pg::OwnerDrawMenuBar*>(MenuBar());
    if (!bar) {
        bar = new pg::OwnerDrawMenuBar(this);
        SetMenuBar(bar);
    }
    bar->setLayoutDirection(layoutDirection());
    // A chosen item comes back as WM_COMMAND to the frame, so menu clicks take the same route as
    // commands sent from elsewhere in the frame.
    bar->SetMenu(menu, this, [this](std::uint32_t id) { SendMessage(pg::WM_COMMAND, id, 0); });
    bar->setVisible(m_app.MainMenuShown());
    // Remembered so that LoadOwnMenu can tell whether the menu it is about to release is the one
    // on display.
    m_shownMenu = menu;
}

// Runs each time a popup is about to open. The entries are filled in first, then the popup is made
// owner-drawn, and the items' states are set last, so that entries added on this opening are drawn
// and updated like the rest.
void CMainFrame::OnInitMenuPopup(pg::HMENU popup) {
    FillWindowList(popup);
    FillRecentFiles(popup);
    // The market popup: its placeholder gives way to one entry per market.
    if (pg::GetMenuItemCount(popup) > 0 && pg::GetMenuItemID(popup, 0) == res::ID_MARKET_JUNK) {
        // The market popup is known by the placeholder at position 0. Removing the placeholder
        // also marks the popup as filled, so the next opening adds nothing twice. A market id is a
        // single bit, and the command is its bit position: ids 1, 2, 4 and 8 give CmdFirstMarket +
        // 0, 1, 2 and 3. The command handler shifts the bit back.
        const platform::Language language = m_app.InterfaceLanguage();
        for (const auto& [id, name] : Session().Tables().Markets())
            pg::AppendMenu(popup, 0,
                           res::CmdFirstMarket + std::uint32_t(std::bit_width(std::uint64_t(id))) -
                               1,
                           LanguageHalf(name, language));
        // The entries were appended at the end, so the placeholder is still at position 0 when it
        // is removed.
        pg::RemoveMenu(popup, 0, pg::MF_BYPOSITION);
    }
    // A popup nobody draws is the shared GMenu's while it shows.
    if (!pg::CMenu::FromHandlePermanent(popup)) {
        // One GMenu serves all popups that have no wrapper of their own. It holds a single handle
        // at a time, so it lets go of the previous popup before it takes the next.
        if (!m_popupMenu)
            m_popupMenu = std::make_unique<GMenu>();
        if (m_popupMenu->GetSafeHmenu())
            m_popupMenu->Detach();
        m_popupMenu->Attach(popup);
        GMenu::MakeOwnerDraw(m_popupMenu.get());
    } else {
        GMenu::MakeOwnerDraw(popup);
    }
    // The update handlers of the items, as the commands' routing finds them.
    for (int pos = 0; pos < pg::GetMenuItemCount(popup); ++pos) {
        // Separators report 0 and items that open a submenu report 0xFFFFFFFF; neither has a
        // command whose state could be asked for.
        const std::uint32_t id = pg::GetMenuItemID(popup, pos);
        if (id == 0 || id == 0xFFFFFFFF)
            continue;
        const pg::CmdUI ui = QueryState(id);
        pg::EnableMenuItem(popup, std::uint32_t(pos),
                           pg::MF_BYPOSITION | (ui.m_enabled ? pg::MF_ENABLED : pg::MF_GRAYED));
        pg::CheckMenuItem(popup, std::uint32_t(pos),
                          pg::MF_BYPOSITION | (ui.m_checked ? pg::MF_CHECKED : 0));
        // The text is touched only when an update handler supplied one; otherwise the item keeps
        // the wording of its menu resource.
        if (ui.m_text) {
            pg::MENUITEMINFO info;
            info.fMask = pg::MIIM_STRING;
            info.text = *ui.m_text;
            pg::SetMenuItemInfo(popup, std::uint32_t(pos), true, info);
        }
    }
}

// ---- language ----

void CMainFrame::OnLanguage() {
    // The earlier language is read before the switch, because the mirroring further down must
    // happen only on a real change. Everything after SwitchLanguage reads the new language: first
    // the document menus, then the layout, then the frame's own menu and the market names.
    const bool wasArabic = m_app.IsArabic();
    m_app.SwitchLanguage();
    const bool arabic = m_app.IsArabic();
    Hub().SetInterfaceLanguage(m_app.InterfaceLanguage());
    if (AppDocuments* docs = AppDocuments::Instance())
        docs->ReloadMenus(m_app.InterfaceLanguage());
    const Qt::LayoutDirection dir = pg::Resources::CurrentLayoutDirection();
    // The information bar's items change sides (they were placed for the other language),
    // keeping the sizes and texts the frame gave them; the rebars lay their bands out from
    // the other side.
    auto* info = dynamic_cast<pg::DialogBar*>(InformationBar());
    QWidget* body = info ? info->Body() : nullptr;
    // Each item moves to the mirrored place. In a body 800 wide, an item at x 10 with width 100
    // goes to 800 - 10 - 100 = 690, and a second switch brings it back to 10. Only direct children
    // are moved, as nested widgets travel with their parents.
    if (body && arabic != wasArabic)
        for (QWidget* item : body->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            item->move(body->width() - item->x() - item->width(), item->y());
    setLayoutDirection(dir);
    // A widget whose direction was once set explicitly no longer inherits it from its parent, so
    // every descendant is told. Windows of their own, such as tool windows, are left out.
    for (QWidget* w : findChildren<QWidget*>())
        if (!w->isWindow())
            w->setLayoutDirection(dir);
    for (int i = 0; i < 4; ++i)
        if (pg::ReBarCtrl* r = AsRebar(GetRebar(i)))
            r->RecalcLayout();
    // The order counts: the menu is loaded anew, the mark that the administrator's items were
    // taken out is cleared, and only then can ApplyMenuRights do its work on the fresh menu.
    LoadOwnMenu();
    m_adminMenuTaken = false; // the menus are the resources' again
    ApplyMenuRights();
    RefillMarketCombo();
}

// ---- markets ----

bool CMainFrame::HasMarketCombo() {
    QWidget* bar = InformationBar();
    return bar && qobject_cast<QComboBox*>(pg::FindControl(bar, res::IDC_STATE_MARKET_COMBO));
}

void CMainFrame::AddMarket(int id, const std::string& name, const std::string& holidays) {
    QWidget* bar = InformationBar();
    auto* combo =
        bar ? qobject_cast<QComboBox*>(pg::FindControl(bar, res::IDC_STATE_MARKET_COMBO)) : nullptr;
    // The market id is stored as the item's data, and the other market methods find entries by it,
    // not by position. The name goes in as given; RefillMarketCombo is what cuts names to one
    // language. The holidays are recorded even when there is no combo.
    if (combo)
        combo->addItem(QString::fromStdString(name), id);
    m_app.SetMarketHolidays(id, holidays);
}

void CMainFrame::RefillMarketCombo() {
    QWidget* bar = InformationBar();
    auto* combo =
        bar ? qobject_cast<QComboBox*>(pg::FindControl(bar, res::IDC_STATE_MARKET_COMBO)) : nullptr;
    if (!combo)
        return;
    // The selection is kept by market id, since positions may differ after the refill; -1 stands
    // for none.
    const int selected = combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
    const platform::Language language = m_app.InterfaceLanguage();
    combo->clear();
    for (const auto& [id, name] : Session().Tables().Markets())
        combo->addItem(QString::fromStdString(LanguageHalf(name, language)), int(id));
    // Needed even when nothing was selected, because adding the first item to an empty combo makes
    // Qt select it. findData returns -1 for a market that is gone, and that index clears the
    // selection.
    combo->setCurrentIndex(combo->findData(selected));
}

int CMainFrame::GetSelectedMarket() const {
    QWidget* bar = InformationBar();
    auto* combo =
        bar ? qobject_cast<QComboBox*>(pg::FindControl(bar, res::IDC_STATE_MARKET_COMBO)) : nullptr;
    // 0 means that there is no combo or no selection. MarketFileName leaves a path unchanged for
    // that value.
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

void CMainFrame::SelectMarket(long id) {
    QWidget* bar = InformationBar();
    auto* combo =
        bar ? qobject_cast<QComboBox*>(pg::FindControl(bar, res::IDC_STATE_MARKET_COMBO)) : nullptr;
    if (!combo)
        return;
    // An id that is not in the list leaves the present selection alone.
    const int at = combo->findData(int(id));
    if (at >= 0)
        combo->setCurrentIndex(at);
}

// ---- workspaces ----

int FrameWorkspaces::Count() const {
    std::string count;
    // A missing (or empty) setting counts as five.
    if (!m_frame.m_app.GetSetting("WS_Count", count) || count.empty())
        return kWorkspaceCount;
    return WorkspaceRules::MenuWorkspaceCount(count);
}

std::string FrameWorkspaces::Name(int n) const {
    std::string names;
    m_frame.m_app.GetSetting("WS_Names", names);
    return WorkspaceRules::WorkspaceName(names, n);
}

void FrameWorkspaces::BuildMenu(pg::CMenu& menu) const {
    const int n = Count();
    // Workspace k gets the command CmdFirstWorkspaceItem + k, and the command's handler subtracts
    // the same base before it calls Switch. Numbers therefore start at 0 in the menu, in Name and
    // in Switch alike.
    for (int k = 0; k < n; ++k)
        menu.AppendMenu(0, res::CmdFirstWorkspaceItem + std::uint32_t(k), Name(k));
}

void FrameWorkspaces::ShowMenu() {
    QWidget* bar = m_frame.InformationBar();
    QWidget* button = bar ? pg::FindControl(bar, res::IDC_STATE_WORKSPACE_BUTTON) : nullptr;
    if (!button)
        return;
    pg::CMenu menu;
    menu.CreatePopupMenu();
    BuildMenu(menu);
    // One pixel below the button's lower edge, in screen coordinates. The frame is the popup's
    // owner and so receives the chosen workspace command.
    const QPoint at = button->mapToGlobal(QPoint(0, button->height() + 1));
    TrackGMenuPopup(&menu, pg::TPM_LEFTALIGN | pg::TPM_LEFTBUTTON, at.x(), at.y(), &m_frame);
}

void FrameWorkspaces::Switch(int n) {
    if (n < 0 || n >= kWorkspaceCount)
        return;
    // A maximised child is restored for the switch and maximised again after it.
    for (pg::MDIChildWnd* c : m_frame.ChildrenInZOrder())
        if (c->IsZoomed()) {
            // The dynamic property "_State" marks the child across the switch. It stays with the
            // window itself, so the mark is found again below even though the list of children is
            // read anew and may have another order.
            c->setProperty("_State", 1);
            c->ShowWindow(pg::SW_RESTORE);
            break;
        }
    // The topmost document child before the switch. Its handle goes along with the message, so
    // that the receivers know which window was in front.
    pg::MDIChildWnd* active = nullptr;
    for (pg::MDIChildWnd* c : m_frame.ChildrenInZOrder())
        if (dynamic_cast<TMDIChildWnd*>(c)) {
            active = c;
            break;
        }
    // m_current changes before the message goes out, so a receiver that asks for the current
    // workspace already gets the new one. Both numbers share wParam: going from 2 to 3 sends 2 *
    // 16 + 3 = 35, from which 35 / 16 gives 2 and 35 % 16 gives 3. This holds while workspace
    // numbers stay below 16.
    const int old = m_current;
    m_current = n;
    m_frame.SendMessageToDescendants(res::WmWorkspace, pg::WPARAM(old * 16 + n),
                                     pg::LPARAM(active ? active->Handle() : 0));
    // The children shown now: the first one active, the others under it in their order, one
    // kept at the bottom last, the one that was maximised maximised again.
    pg::MDIChildWnd *maximised = nullptr, *bottom = nullptr, *previous = nullptr;
    bool activated = false;
    // The list is read again because the receivers of the message may have changed which children
    // are shown. The first child is activated and each later one is stacked right under its
    // predecessor, which keeps the old order below the new front window.
    for (pg::MDIChildWnd* c : m_frame.ChildrenInZOrder()) {
        // Looked at before the keep-at-bottom test, so that a marked child is maximised again even
        // when it is one of those. Setting an invalid QVariant removes the dynamic property,
        // leaving no mark for the next switch.
        if (c->property("_State").isValid()) {
            c->setProperty("_State", QVariant());
            maximised = c;
        }
        if (c->KeepAtBottom()) {
            if (!bottom)
                bottom = c;
            continue;
        }
        if (!activated) {
            m_frame.MDIActivate(c);
            activated = true;
        } else if (previous && c->SubWindow() && previous->SubWindow()) {
            c->SubWindow()->stackUnder(previous->SubWindow());
        }
        previous = c;
    }
    // Lowered only after the others are stacked, so that it ends up beneath all of them.
    if (bottom && bottom->SubWindow())
        bottom->SubWindow()->lower();
    // Maximised last: the activation and stacking above work on windows in their normal state.
    if (maximised)
        maximised->ShowWindow(pg::SW_SHOWMAXIMIZED);
    if (m_frame.m_app.GetServices().applyMenuVisibility)
        m_frame.m_app.GetServices().applyMenuVisibility(m_frame.m_app.MainMenuShown());
    m_frame.SetItemText(res::IDC_STATE_WORKSPACE_BUTTON, Name(n));
}

// ---- the context menu ----

bool CMainFrame::BuildContextMenu(pg::CMenu& out, bool shift) {
    // The second popup of the resource becomes the context menu. It is looked up first, then taken
    // out of the loaded menu without being destroyed, and then attached to the caller's object,
    // which owns it from there on. What remains in the loaded menu goes when this method returns.
    pg::CMenu loaded;
    if (!loaded.LoadMenu(res::IDR_CRTYPE))
        return false;
    const pg::HMENU main = loaded.GetSubMenu(1);
    if (!main || !loaded.RemoveMenu(1, pg::MF_BYPOSITION) || !out.Attach(main))
        return false;
    // HTML and Tmp Order are not offered, nor the separator they leave at the end.
    const bool html = out.RemoveMenu(res::ID_MAIN_HTML, pg::MF_BYCOMMAND);
    const bool order = out.RemoveMenu(res::ID_MAIN_TMPORDER, pg::MF_BYCOMMAND);
    auto lastIsSeparator = [&] {
        const int n = out.GetMenuItemCount();
        return n > 0 &&
               (out.GetMenuState(std::uint32_t(n - 1), pg::MF_BYPOSITION) & pg::MF_SEPARATOR) != 0;
    };
    if ((html || order) && lastIsSeparator())
        out.RemoveMenu(std::uint32_t(out.GetMenuItemCount() - 1), pg::MF_BYPOSITION);
    const bool privileged = m_app.HasAdminRights();
    // The upload popup only where something uploads: an item nothing handles is no offer.
    const bool uploads = HasHandler(res::ID_MAIN_UPLOAD) || HasHandler(res::ID_MAIN_UPLOAD_LAYOUT);
    if (!privileged || !uploads) {
        // The upload popup and its separator.
        for (int k = 0; k < 2 && out.GetMenuItemCount() > 0; ++k)
            out.DeleteMenu(std::uint32_t(out.GetMenuItemCount() - 1), pg::MF_BYPOSITION);
    }
    if (!privileged)
        out.DeleteMenu(res::ID_MAIN_EDITTHEME, pg::MF_BYCOMMAND);

    bool listed = privileged;
    if (!listed) {
        // A negative value means that the setting has not been read yet. A successful query is
        // kept for later openings, while a failed one leaves the value negative and is tried again
        // next time. Administrators get the list without this question.
        if (m_useUserObjects < 0) {
            std::string value;
            if (m_app.QuerySingleValue("Select val from sysparams where name = 'UseUobj'", value))
                m_useUserObjects = int(platform::ReadLong(value));
        }
        std::string param;
        // Either source is enough: the system-wide setting equal to 1, or parameter 13 with a
        // value of at least 1.
        listed =
            m_useUserObjects == 1 || (m_app.GetParam(13, param) && platform::ReadLong(param) >= 1);
    }
    // Command ids start again from the same number on each opening, so entries from an earlier
    // menu would point at the wrong objects.
    m_userObjectCommands.clear();
    if (listed) {
        std::vector<UserObjectRow> rows;
        ZRset rs;
        // The sort by name is not cosmetic: AppendUserObjects gathers only neighbouring rows of
        // the same group into one popup.
        rs.Open(0, "Select id, Name, ext, flags from UObj order by Name", 0);
        // IsOpen is tested on each round, so a query that could not be opened yields no rows
        // instead of being read.
        for (rs.MoveFirst(); rs.IsOpen() && !rs.IsEOF(); rs.MoveNext()) {
            UserObjectRow row;
            rs.GetFieldValue(0, row.id);
            rs.GetFieldValue(1, row.name);
            rs.GetFieldValue(2, row.ext);
            rs.GetFieldValue(3, row.flags);
            rows.push_back(std::move(row));
        }
        // Hidden objects appear only for an administrator who holds Shift.
        AppendUserObjects(out.GetSafeHmenu(), rows, shift && privileged, m_userObjectCommands);
    }

    // With fewer than two workspaces there is nothing to switch to, so neither the separator nor
    // the list is added.
    const int workspaces = m_workspaces.Count();
    if (workspaces >= 2) {
        out.AppendMenu(pg::MF_SEPARATOR, 0, {});
        m_workspaces.BuildMenu(out);
    }
    return true;
}

// Returns the number of rows listed and fills `commands` with what each command id stands for. Ids
// are given out in row order and only to listed rows, so a skipped hidden row leaves no gap.
int CMainFrame::AppendUserObjects(pg::HMENU menu, const std::vector<UserObjectRow>& rows,
                                  bool showHidden, std::map<std::uint32_t, std::string>& commands) {
    std::uint32_t command = kFirstUserObjectCommand;
    int listed = 0;
    std::string group, sub;
    pg::HMENU groupMenu = 0, subMenu = 0;
    for (const UserObjectRow& row : rows) {
        const bool hidden = (row.flags & 1) != 0;
        if (hidden && !showHidden)
            continue;
        // The separator comes with the first listed row, so a list without any visible row leaves
        // no stray line in the menu.
        if (listed++ == 0)
            pg::AppendMenu(menu, pg::MF_SEPARATOR, 0, {});
        // "group.sub-group.text", cut at the first two '.': a name without a sub-group sits in
        // its group's popup, one without a '.' on the menu itself.
        const std::string& name = row.name;
        // "Charts.Gold" gives group "Charts" and text "Gold"; "A.B.C.D" gives group "A", sub-group
        // "B" and text "C.D", since later dots belong to the text. A name without a dot, such as
        // "Gold", is all text and leaves both groups empty.
        const std::size_t dot1 = name.find('.');
        const std::size_t dot2 = dot1 == std::string::npos ? dot1 : name.find('.', dot1 + 1);
        std::string g, s, text = name;
        if (dot1 != std::string::npos) {
            g = name.substr(0, dot1);
            if (dot2 != std::string::npos) {
                s = name.substr(dot1 + 1, dot2 - dot1 - 1);
                text = name.substr(dot2 + 1);
            } else {
                text = name.substr(dot1 + 1);
            }
        }
        pg::HMENU target = menu;
        if (!g.empty()) {
            // The open group popup is reused while rows keep the same group. A new group also
            // forgets the sub-group: otherwise "B.Daily.x" after "A.Daily.y" would land in the
            // Daily popup of group A.
            if (!groupMenu || g != group) {
                groupMenu = pg::CreatePopupMenu();
                pg::AppendMenu(menu, pg::MF_POPUP, groupMenu, g);
                group = g;
                sub.clear();
                subMenu = 0;
            }
            target = groupMenu;
            if (!s.empty()) {
                if (!subMenu || s != sub) {
                    subMenu = pg::CreatePopupMenu();
                    pg::AppendMenu(groupMenu, pg::MF_POPUP, subMenu, s);
                    sub = s;
                }
                target = subMenu;
            }
        }
        // The check mark on a hidden object tells the administrator that other users do not see
        // it.
        pg::AppendMenu(target, hidden ? pg::MF_CHECKED : 0, command, text);
        // The stored text is group, text, extension and id joined by dots, without the sub-group.
        // "Charts.Daily.Gold" with extension "lay" and id 7 is kept as "Charts.Gold.lay.7"; a name
        // without a group begins with a dot.
        commands[command] = g + "." + text + "." + row.ext + "." + row.id;
        ++command;
    }
    return listed;
}

int CMainFrame::BuildStyleMenu(pg::CMenu& menu) {
    // Cleared before anything can fail, so that no style command from an earlier menu stays valid.
    // The ids then count up from CmdFirstStyle in the order of the names, and the style command
    // handler looks the chosen name up in this map.
    m_styleCommands.clear();
    if (!menu.CreatePopupMenu())
        return 0;
    std::list<std::string> names;
    m_app.GetStyleNames(names);
    std::uint32_t id = res::CmdFirstStyle;
    for (const std::string& name : names) {
        menu.AppendMenu(0, id, name);
        m_styleCommands[id++] = name;
    }
    return int(names.size());
}

pg::HMENU CMainFrame::GetWindowMenuPopup(pg::HMENU bar) {
    // The class library's window commands: New Window, Arrange, Cascade, Tile, Split.
    for (int pos = 0; pos < pg::GetMenuItemCount(bar); ++pos) {
        const pg::HMENU popup = pg::GetSubMenu(bar, pos);
        pg::Menu* menu = popup ? pg::MenuFromHandle(popup) : nullptr;
        if (!menu)
            continue;
        // The window popup is recognised by its commands and not by its title, which differs
        // between languages. The first popup with a command between ID_WINDOW_ARRANGE and
        // ID_WINDOW_SPLIT is taken.
        bool arranges = false;
        for (int i = 0; i < menu->GetMenuItemCount() && !arranges; ++i) {
            const int id = menu->GetMenuItemID(i);
            arranges = id >= res::ID_WINDOW_ARRANGE && id <= res::ID_WINDOW_SPLIT;
        }
        if (!arranges)
            continue;
        static const std::string kDesigner = "Config.con";
        for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
            const std::string text = menu->GetMenuString(std::uint32_t(i), pg::MF_BYPOSITION);
            // Compares the end of the item's text, so a prefix such as a number or a path does not
            // matter: "1 Config.con" matches. The length test comes first because the subtraction
            // would wrap around for a shorter text. Only the first such item is greyed.
            if (text.size() >= kDesigner.size() &&
                text.compare(text.size() - kDesigner.size(), kDesigner.size(), kDesigner) == 0) {
                menu->EnableMenuItem(std::uint32_t(i),
                                     pg::MF_BYPOSITION | pg::MF_DISABLED | pg::MF_GRAYED);
                break;
            }
        }
        return popup;
    }
    return 0;
}

// Returns 1 when the request is dealt with and 0 when the caller should fall back on something
// else, as the F1 shortcut does with the help contents. Shift takes precedence over the item. A
// menu item counts as dealt with even when no help service is set, so the contents do not open in
// its place.
pg::LRESULT CMainFrame::OnHelp(const HelpInfo* info, bool shift) {
    if (shift) {
        ExecuteCommand(res::ID_CONTEXT_HELP);
        return 1;
    }
    if (info && info->contextType == HelpInfo::kMenuItem) {
        if (auto& help = m_app.GetServices().help)
            help(info->id, kHelpContext);
        return 1;
    }
    return 0;
}

void CMainFrame::OnContextMenu(const QPoint& screen, bool shift) {
    pg::CMenu menu;
    // When the menu cannot be built, nothing is shown. The menu itself is local to this call,
    // while the map from commands to user objects is a member and outlives it.
    if (!BuildContextMenu(menu, shift))
        return;
    TrackGMenuPopup(&menu, pg::TPM_LEFTALIGN | pg::TPM_RIGHTBUTTON, screen.x(), screen.y(), this);
}

// ---- tool windows ----

void CMainFrame::OpenThemeEditor(std::uintptr_t target, bool open) {
    auto* theme = reinterpret_cast<XThemeBase*>(target);
    // Closing concerns one particular theme: the editor is hidden only if it exists and confirms
    // with ReleaseTarget that it let go of that theme. A request for another theme leaves it open.
    if (!open) {
        if (m_themeEditor && theme && m_themeEditor->ReleaseTarget(theme))
            m_themeEditor->hide();
        return;
    }
    // The editor is made on first use and then kept, being merely hidden later. If its creation
    // fails, the pointer is reset so that the next request tries again instead of using a
    // half-made window.
    if (!m_themeEditor) {
        m_themeEditor = std::make_unique<XThemEdit>(this);
        if (!m_themeEditor->Create()) {
            m_themeEditor.reset();
            return;
        }
    }
    m_themeEditor->SetTarget(this, theme);
    m_themeEditor->ShowSlots();
    m_themeEditor->show();
    m_themeEditor->raise();
}

// Gives a market its own variant of a file whose name ends in "__". For market 4, "ab__.lay"
// becomes "ab__0004.lay": the dot is at 4, the two characters before it are the underscores, and
// the number goes in ahead of the dot. Ids up to 1 and names without the underscores return the
// path unchanged.
std::string MarketFileName(const std::string& path, int marketId) {
    if (marketId <= 1)
        return path;
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    // A dot in a directory name is no extension. In "v1.0/ab__" the name starts at 5 and the last
    // dot is at 2, so the end of the path is used and the result is "v1.0/ab__0004".
    if (dot == std::string::npos || dot < nameStart)
        dot = path.size();
    // The name must have at least two characters before the dot. This keeps the comparison inside
    // the file name and stops dot - 2 from wrapping below zero.
    if (dot - nameStart < 2 || path.compare(dot - 2, 2, "__") != 0)
        return path;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", marketId);
    return path.substr(0, dot) + digits + path.substr(dot);
}

std::string NewsSiteAddress(const std::string& host, const std::string& user,
                            const std::string& password) {
    const std::string base = host.find("://") == std::string::npos ? "http://" + host : host;
    return base + "/news_2009/first.aspx?user=" + PercentEncode(user) +
           "&pass=" + PercentEncode(password);
}

// Returns false without opening anything when the server's flag is off, when no page opener is
// set, when no host is configured or when either query for the login fails.
bool OpenNewsSite(CMainFrame& frame) {
    if (!(frame.Session().GetServerFlags() & 2) || !CMainFrame::GetFrameServices().openPrivatePage)
        return false;
    const auto host = platform::KeyStore::Default().GetString(platform::Hive::CurrentUser,
                                                              kServerKey, "NewsHost");
    if (!host || host->empty())
        return false;
    std::string user, stored;
    if (!frame.App().QuerySingleValue("Select val from SysParams where Name = 'NewsUserID'",
                                      user) ||
        !frame.App().QuerySingleValue("Select val from SysParams where Name = 'NewsUserPW'",
                                      stored))
        return false;
    std::string password;
    // The scrambler works on bytes of code page 1256, so the stored text is converted to it before
    // decoding and the result converted back afterwards. Without the conversions, a character
    // outside ASCII would reach the decoder as several bytes.
    StrScrambler().DecodeTimed(platform::ToCp1256(stored), password);
    password = platform::FromCp1256(password);
    CMainFrame::GetFrameServices().openPrivatePage(frame, NewsSiteAddress(*host, user, password));
    password.assign(password.size(), '\0');
    return true;
}

// Repaints the frame after a colour change. A change of the main window's background affects only
// the document area and stops there; any other slot goes on to the window borders, the theme
// editor, the menu bar, the document windows and the rebars.
void CMainFrame::OnThemeRelayout(std::uintptr_t slot) {
    std::uint32_t bg = GetColor(kSlotMainWindowBg);
    // 0xFFFFFFFF counts as no colour set; the document area then gets a medium grey.
    if (bg == 0xFFFFFFFF)
        bg = 0x808080;
    MdiArea()->setBackground(QBrush(pg::ToQColor(bg)));
    MdiArea()->viewport()->update();
    if (slot == std::uintptr_t(kSlotMainWindowBg))
        return;
    SendMessageToDescendants(pg::WM_NCPAINT);
    if (m_themeEditor && m_themeEditor->isVisible())
        m_themeEditor->update();
    if (MenuBar())
        MenuBar()->update();
    for (pg::MDIChildWnd* c : MDIChildren())
        if (dynamic_cast<TMDIChildWnd*>(c)) {
            // The windows inside a document are told first and the document window itself last.
            // Children that are not TMDIChildWnd get no message.
            c->SendMessageToDescendants(res::WmThemeRelayout);
            c->SendMessage(res::WmThemeRelayout);
        }
    // CreateBars gave the rebars their colour only once, so it has to be read again and handed to
    // each of them here.
    const QColor ribbon = pg::ToQColor(GetColor(kSlotRibbonBg));
    for (int i = 0; i < 4; ++i)
        if (pg::ReBarCtrl* r = AsRebar(GetRebar(i))) {
            r->SendMessageToDescendants(res::WmThemeRelayout);
            r->SetBkColor(ribbon);
        }
}

// ---- commands ----

void FrameCommands::Register() {
    AddWindowCommands();
    AddBarCommands();
    AddHelpCommands();
    AddToolWindowCommands();
    AddSettingsCommands();
    AddBrokerCommands();
    AddListCommands();
    AddTickerCommands();
    AddThemeCommands();
    AddWorkspaceCommands();
    AddBandButtonCommands();
    AddCommunityCommands();
}

void FrameCommands::AddBarCommands() {
    // `f` refers to the frame itself, so the handlers that capture it by reference are bound to
    // the frame and not to a local of this method. They stay valid after the method returns, for
    // as long as the frame exists. The other methods that add commands do the same.
    CMainFrame& f = m_frame;
    f.AddCommand(res::ID_VIEW_INFORMATION, [&f] {
        if (QWidget* bar = f.InformationBar())
            bar->setVisible(!bar->isVisible());
    });
    f.AddUpdate(res::ID_VIEW_INFORMATION, [&f](pg::CmdUI& ui) {
        QWidget* bar = f.InformationBar();
        ui.Enable(bar != nullptr);
        ui.SetCheck(bar && bar->isVisible() ? 1 : 0);
    });
    // The rebars and their bands.
    f.AddCommand(res::ID_VIEW_LEFTBAR, [&f] { ToggleRebar(f, 1); });
    f.AddCommand(res::ID_VIEW_TOPBAR, [&f] { ToggleRebar(f, 0); });
    f.AddUpdate(res::ID_VIEW_LEFTBAR, [&f](pg::CmdUI& ui) {
        // An empty left rebar has nothing to show: the item waits for its first band.
        pg::ReBarCtrl* left = AsRebar(f.GetRebar(1));
        // An empty rebar that is still visible keeps its item enabled, so that it can be switched
        // off.
        ui.Enable(left && (left->GetBandCount() > 0 || left->isVisible()));
        ui.SetCheck(left && left->isVisible());
    });
    f.AddUpdate(res::ID_VIEW_TOPBAR,
                [&f](pg::CmdUI& ui) { ui.SetCheck(f.GetRebar(0) && f.GetRebar(0)->isVisible()); });
    f.AddCommand(res::ID_SHOW_HIDDEN_BARS, [&f] {
        for (int i = 0; i < 4; ++i) {
            pg::ReBarCtrl* r = AsRebar(f.GetRebar(i));
            if (!r || r->GetBandCount() == 0)
                continue;
            // A child counts as visible only if its rebar is visible too, so a hidden rebar always
            // gets here with no band shown. Only its first band is brought back;
            // ID_CONTEXT_SHOWHIDDEN is the command that shows all bands of a rebar.
            bool anyShown = false;
            for (int b = 0; b < r->GetBandCount(); ++b) {
                pg::REBARBANDINFO info;
                info.fMask = pg::RBBIM_CHILD;
                r->GetBandInfo(b, info);
                anyShown |= info.hwndChild && info.hwndChild->isVisible();
            }
            if (!anyShown) {
                r->ShowBand(0, true);
                r->show();
            }
        }
    });
    // The context commands act on the window last reported by WmBandContextTarget. BandOf looks it
    // up anew at each use, so if that window is no longer in any band the command does nothing.
    f.AddCommand(res::ID_CONTEXT_SHOWHIDDEN, [&f] {
        int index = -1;
        if (auto* r = AsRebar(BandOf(f, f.m_bandContextTarget, &index, nullptr)))
            for (int b = 0; b < r->GetBandCount(); ++b)
                r->ShowBand(b, true);
    });
    f.AddCommand(res::ID_CONTEXT_HIDE, [&f] {
        int band = -1;
        if (auto* r = AsRebar(BandOf(f, f.m_bandContextTarget, nullptr, &band))) {
            r->ShowBand(band, false);
            if (r->GetBandCount() == 0)
                r->hide();
        }
    });
    // Unlike hiding, this takes the band out of the rebar. A rebar that loses its last band is
    // hidden, so that no empty strip remains.
    f.AddCommand(res::ID_CONTEXT_REMOVE, [&f] {
        int band = -1;
        if (auto* r = AsRebar(BandOf(f, f.m_bandContextTarget, nullptr, &band))) {
            r->DeleteBand(band);
            if (r->GetBandCount() == 0)
                r->hide();
        }
    });
}

void FrameCommands::AddHelpCommands() {
    CMainFrame& f = m_frame;
    // Help's window comes from a maker outside the shell.
    auto help = [&f](std::uint32_t id) {
        // The maker is asked again on each use and may return null, in which case the command ends
        // quietly. Only a HelpGuide can show contents or start capturing; any other window is
        // simply shown. For the contents, ShowContents alone is responsible for the display.
        auto& make = CMainFrame::GetFrameServices().helpCapture;
        pg::Window* w = make ? make(f) : nullptr;
        if (!w)
            return;
        auto* guide = dynamic_cast<HelpGuide*>(w);
        if (id == res::ID_HELP_CONTENTS && guide) {
            guide->ShowContents();
            return;
        }
        w->show();
        if (guide && id != res::ID_HELP_CONTENTS)
            guide->StartCapture();
    };
    for (std::uint32_t id : {res::ID_HELP_CONTENTS, res::ID_CONTEXT_HELP, res::ID_HELP}) {
        // `help` and the id are copied into the handler because both are locals of this method and
        // gone when the command runs.
        f.AddCommand(id, [help, id] { help(id); });
        f.AddUpdate(id, EnabledIf([] { return bool(CMainFrame::GetFrameServices().helpCapture); }));
    }
}

void FrameCommands::AddToolWindowCommands() {
    CMainFrame& f = m_frame;
    // The column definitions and the MetaStock manager: their windows come from makers outside
    // the shell.
    f.AddCommand(res::ID_COLUMN_ATTRIBS, [&f] {
        // The rights are tested here as well as in the update handler, so the command itself
        // refuses when it is reached by a way other than the menu.
        if (!f.m_app.HasAdminRights() || !CMainFrame::GetFrameServices().columnDialog)
            return;
        if (pg::Window* w = CMainFrame::GetFrameServices().columnDialog(f))
            w->show();
    });
    f.AddUpdate(res::ID_COLUMN_ATTRIBS, EnabledIf([&f] {
                    return f.m_app.HasAdminRights() && CMainFrame::GetFrameServices().columnDialog;
                }));
    f.AddCommand(res::ID_MAIN_EQUISMAN, [&f] {
        if (auto& make = CMainFrame::GetFrameServices().metaStock)
            if (pg::Window* w = make(f))
                w->show();
    });
    f.AddUpdate(res::ID_MAIN_EQUISMAN,
                EnabledIf([] { return bool(CMainFrame::GetFrameServices().metaStock); }));
    f.AddCommand(res::ID_WEBSITE, [&f] {
        std::string address;
        if (CMainFrame::GetFrameServices().openWebPage &&
            f.m_app.GetSetting("ClientWeb", address) && !address.empty())
            CMainFrame::GetFrameServices().openWebPage(f, address);
    });
    f.AddUpdate(res::ID_WEBSITE,
                EnabledIf([] { return bool(CMainFrame::GetFrameServices().openWebPage); }));
    f.AddCommand(res::ID_NEW_SW, [&f] { f.Updates().OnUpdateSoftware(); });
    // Whether an update is offered depends on the version table, the announced version and the
    // program's own. All three are read at each query, so the item reacts when the server
    // announces a version later on.
    f.AddUpdate(res::ID_NEW_SW, EnabledIf([&f] {
                    return UpdateOffered(f.Updates().HasVersionTable(),
                                         f.Updates().AnnouncedVersion(),
                                         f.m_app.GetVersionNumber());
                }));
    f.AddCommand(res::ID_WEBSITE2, [&f] { OpenNewsSite(f); });
    f.AddCommand(res::ID_NEWS_READER, [] {
        if (AppDocuments* docs = AppDocuments::Instance())
            docs->ShowNewsReader();
    });
    f.AddUpdate(res::ID_WEBSITE2,
                EnabledIf([] { return bool(CMainFrame::GetFrameServices().openPrivatePage); }));
}

void FrameCommands::AddSettingsCommands() {
    CMainFrame& f = m_frame;
    f.AddCommand(res::ID_ADMINISTRATOR_COLORS, [&f] {
        // Run through RunModal, so an installed modal runner takes the dialog over.
        Colors dialog(f.m_app.EditCustomColors(), &f);
        RunModal(dialog);
    });
    f.AddCommand(res::ID_DEFAULTS, [&f] {
        DefDialogs sheet(&f.m_app.SettingsTable(), &f);
        // Auto Login ticked: the login in use becomes the remembered one.
        sheet.Misc().onAutoLogin = [&f] { f.Session().SaveDefaultLogin(); };
        if (g_sheetRunner)
            g_sheetRunner(sheet);
        else
            sheet.DoModal();
    });
    f.AddCommand(res::ID_LANGUAGE, [&f] { f.OnLanguage(); });
    f.AddUpdate(res::ID_LANGUAGE, Enabled(true));
}

void FrameCommands::AddBrokerCommands() {
    CMainFrame& f = m_frame;
    f.AddUpdate(res::ID_FILE_VESK, [&f](pg::CmdUI& ui) {
        std::string text;
        // Enabled only if parameter 1 exists and is not empty.
        ui.Enable(f.m_app.GetParam(1, text) && !text.empty());
    });
    f.AddCommand(res::ID_VESK_DISCONNECT, [&f] { f.m_app.DisconnectBroker(); });
    f.AddUpdate(res::ID_VESK_DISCONNECT,
                [&f](pg::CmdUI& ui) { ui.Enable(f.m_app.IsBrokerLinkUp() != 0); });
}

void FrameCommands::AddListCommands() {
    CMainFrame& f = m_frame;
    f.AddCommand(res::ID_MAIN_SYMBOLFIND, [] {
        if (AppDocuments* docs = AppDocuments::Instance())
            docs->ToggleSymbolSearch();
    });
    const std::pair<std::uint32_t, int> lists[] = {{res::ID_SELLIST_MARKETS, 1},
                                                   {res::ID_SELLIST_STATISTICS, 2},
                                                   {res::ID_SELLIST_SYMBOLS, 0},
                                                   {res::ID_SELLIST_QUERY, 5}};
    for (const auto& [id, kind] : lists)
        f.AddCommand(id, [kind = kind] {
            if (AppDocuments* docs = AppDocuments::Instance())
                docs->OpenSelectionList(kind);
        });
    f.AddCommand(res::ID_COND_WINDOWS, [&f] {
        if (pg::MDIChildWnd* c = f.MDIGetActive())
            c->ShowWindow(pg::SW_RESTORE);
    });
}

void FrameCommands::AddTickerCommands() {
    CMainFrame& f = m_frame;
    // Tickers: the ticker thread's tape in a band of the bottom rebar, or told to go.
    const std::pair<std::uint32_t, int> tickers[] = {{res::ID_VIEW_TICKER, 0},
                                                     {res::ID_VIEW_SYMBOLTICKER, 1}};
    for (const auto& [id, tape] : tickers) {
        const std::int32_t kind = tape == 0 ? kBandNewsTicker : kBandSymbolTicker;
        f.AddCommand(id, [&f, tape = tape, kind] {
            // The command is a toggle. If a band of this kind is already in the bottom rebar, its
            // window is told to remove itself and nothing else happens; otherwise a new band is
            // made. The band's kind is what keeps the news tape and the symbol tape apart.
            if (QWidget* shown = f.FindBandWindow(2, kind, false)) {
                if (auto* w = dynamic_cast<pg::Window*>(shown))
                    w->SendMessage(pg::WM_COMMAND, res::ID_TICKER_REMOVETICKER, 0);
                return;
            }
            QWidget* window = f.TickerTapeWindow(tape);
            auto record = std::make_unique<ReBarInfo>();
            record->name = tape == 0 ? "Ticker" : "Symbol Ticker";
            record->kind = kind;
            if (window)
                if (QWidget* bottom = f.GetRebar(2))
                    window->setFont(bottom->font());
            // A tape the thread does not have makes no band; the record stays.
            f.AddBand(2, std::move(record), window);
            f.StartTicker(window, tape);
        });
        f.AddUpdate(id, [&f, tape = tape, kind](pg::CmdUI& ui) {
            // Enabled only while the tape has a window; the check mark follows the presence of its
            // band in the bottom rebar, which is the same test the command uses to decide between
            // adding and removing.
            ui.Enable(f.TickerTapeWindow(tape) != nullptr);
            ui.SetCheck(f.FindBandWindow(2, kind, false) ? 1 : 0);
        });
    }
}

void FrameCommands::AddThemeCommands() {
    CMainFrame& f = m_frame;
    f.AddCommand(res::ID_MAIN_CHANGE_THEME, [&f] {
        // The next theme is selected first and the relayout is posted, so the repainting starts
        // only after this command has returned.
        SelectNextTheme();
        f.PostMessage(res::WmThemeRelayout);
    });
    f.AddCommand(res::ID_MAIN_EDITTHEME, [&f] { f.OpenThemeEditor(0, true); });
    // A named style from the style menu becomes the current one.
    f.AddCommandRange(res::CmdFirstStyle, res::CmdFirstStyle + kStyleCommands - 1,
                      [&f](std::uint32_t id) {
                          // The range is registered as a whole, while the map holds only the names
                          // of the last menu built. An id without a name is therefore ignored.
                          auto it = f.m_styleCommands.find(id);
                          if (it == f.m_styleCommands.end())
                              return;
                          // The message is posted and carries a pointer, so the style must still
                          // exist when the message is handled.
                          if (THeme* style = f.m_app.SelectStyle(it->second))
                              f.PostMessage(WmThemeChanged, 0, pg::LPARAM(style));
                      });
    f.AddCommand(res::ID_PICKTHEME, [&f] {
        pg::CMenu menu;
        // Besides filling the menu, this renews the map that the style command reads, so the two
        // always belong together.
        f.BuildStyleMenu(menu);
        const QPoint at = QCursor::pos();
        TrackGMenuPopup(&menu, pg::TPM_LEFTALIGN | pg::TPM_RIGHTBUTTON, at.x(), at.y(), &f);
    });
}

void FrameCommands::AddWorkspaceCommands() {
    CMainFrame& f = m_frame;
    // Workspaces and markets.
    f.AddCommand(std::uint32_t(res::IDC_STATE_WORKSPACE_BUTTON),
                 [&f] { f.m_workspaces.ShowMenu(); });
    f.AddCommandRange(
        res::CmdFirstWorkspaceItem, res::CmdFirstWorkspaceItem + kWorkspaceCount - 1,
        [&f](std::uint32_t id) { f.m_workspaces.Switch(int(id - res::CmdFirstWorkspaceItem)); });
    f.AddUpdateRange(res::CmdFirstWorkspaceItem, res::CmdFirstWorkspaceItem + kWorkspaceCount - 1,
                     [&f](pg::CmdUI& ui) {
                         // The current workspace's own item is greyed, so the menu offers only a
                         // real change.
                         ui.Enable(int(ui.m_nID - res::CmdFirstWorkspaceItem) !=
                                   f.m_workspaces.Current());
                     });
    f.AddCommand(std::uint32_t(res::IDC_STATE_MARKET_COMBO), [] {}); // the combo keeps the choice
    // Turns the command back into the market's bit: CmdFirstMarket + 3 gives 1 shifted left by 3,
    // which is market 8. This undoes the numbering made when the market popup is filled.
    f.AddCommandRange(res::CmdFirstMarket, res::CmdLastMarket,
                      [&f](std::uint32_t id) { f.SelectMarket(1L << (id - res::CmdFirstMarket)); });
}

void FrameCommands::AddBandButtonCommands() {
    CMainFrame& f = m_frame;
    // Enabled whatever the routing finds: their handlers sit elsewhere or come later.
    const std::uint32_t alwaysEnabled[] = {res::ID_FILE_LOAD, res::ID_FILE_SAVE_ALL,
                                           res::ID_MAIN_SYMBOLFIND, res::ID_TICKER_FONT,
                                           std::uint32_t(res::IDC_STATE_WORKSPACE_BUTTON)};
    for (std::uint32_t id : alwaysEnabled)
        f.AddUpdate(id, Enabled(true));
    f.AddUpdateRange(res::CmdFirstBandButton, res::CmdLastBandButton, Enabled(true));
    f.AddCommandRange(res::CmdFirstBandButton, res::CmdLastBandButton,
                      [&f](std::uint32_t id) { f.m_bandButtons.OnCommand(id); });
}

void FrameCommands::AddCommunityCommands() {
    CMainFrame& f = m_frame;
    // Chat: one window from this command at a time.
    f.AddCommand(res::ID_CHAT, [&f] {
        if (f.m_chat || !CMainFrame::GetFrameServices().chat)
            return;
        if (pg::Window* w = CMainFrame::GetFrameServices().chat(f)) {
            f.m_chat = w;
            w->show();
        }
    });
    f.AddUpdate(res::ID_CHAT,
                EnabledIf([&f] { return CMainFrame::GetFrameServices().chat && !f.m_chat; }));
    f.AddCommand(res::ID_COMMUNITY, [&f] {
        if (auto& make = CMainFrame::GetFrameServices().clubs)
            if (pg::Window* w = make(f)) {
                w->show();
                w->raise();
            }
    });
    f.AddUpdate(res::ID_COMMUNITY,
                EnabledIf([] { return bool(CMainFrame::GetFrameServices().clubs); }));
    f.AddCommand(res::ID_MAIN_HTML, [&f] {
        if (auto& run = CMainFrame::GetFrameServices().diagnostics)
            run(f);
    });
    f.AddUpdate(res::ID_MAIN_HTML,
                EnabledIf([] { return bool(CMainFrame::GetFrameServices().diagnostics); }));
    f.AddCommand(res::ID_ADMINISTRATOR_LAYOUTTREE, [&f] {
        if (auto& make = CMainFrame::GetFrameServices().configurationFrame)
            if (pg::Window* w = make(f)) {
                w->show();
                w->raise();
                w->activateWindow();
            }
    });
    f.AddUpdate(res::ID_ADMINISTRATOR_LAYOUTTREE, EnabledIf([&f] {
                    return f.m_app.HasAdminRights() &&
                           CMainFrame::GetFrameServices().configurationFrame;
                }));
}

void FrameBandButtons::OnToolbarCommand(const Button* button) {
    // Ids of 0 or below are turned away before the cast to unsigned, which would make a huge key
    // of a negative one.
    if (!button || button->CommandId() <= 0)
        return;
    // Notes the name behind a button's command. OnCommand and ToolTip receive nothing but the id
    // and need this name to ask for the button's definition. A later button with the same id
    // replaces the earlier name.
    m_commandNames[std::uint32_t(button->CommandId())] = button->Name();
    if (HelpGuide* guide = HelpGuideOf(m_frame))
        guide->RegisterToolbarItem(button);
}

std::string FrameBandButtons::CommandName(std::uint32_t id) const {
    auto it = m_commandNames.find(id);
    return it == m_commandNames.end() ? std::string() : it->second;
}

void FrameBandButtons::OnCommand(std::uint32_t id) {
    // Buttons that came from the server are looked up first and by id. A match ends the search
    // even when no page opener is set, so the id is never tried as a designer's button too.
    for (const auto& b : m_serverButtons)
        if (b->commandId == int(id)) {
            if (CMainFrame::GetFrameServices().openWebPage)
                CMainFrame::GetFrameServices().openWebPage(m_frame, b->target);
            return;
        }
    const std::string name = CommandName(id);
    CMainFrame::FrameServices::DesignerButton button;
    // An unknown id gives an empty name and ends here, as does a name for which the service has no
    // definition.
    if (name.empty() || !CMainFrame::GetFrameServices().designerButton ||
        !CMainFrame::GetFrameServices().designerButton(name, button))
        return;
    if (button.action == 2) {
        const std::string file = CMainFrame::GetFrameServices().viewFile
                                     ? CMainFrame::GetFrameServices().viewFile(button.target)
                                     : std::string();
        if (file.empty())
            return;
        // The file depends on the market selected at the moment of the click, so one button can
        // open a different document for each market.
        const std::string path = MarketFileName(file, m_frame.GetSelectedMarket());
        if (CMainFrame::GetFrameServices().openDocument)
            CMainFrame::GetFrameServices().openDocument(path);
        else if (AppDocuments* docs = AppDocuments::Instance())
            docs->OpenDocumentPath(path, nullptr, true);
    } else if (button.action == 3) {
        // The band is added by way of a posted message, which ends in OnAddBand once this command
        // has returned. The banner travels as a pointer and must still exist then.
        if (Banner* banner = CMainFrame::GetFrameServices().findBanner
                                 ? CMainFrame::GetFrameServices().findBanner(button.target)
                                 : nullptr)
            m_frame.PostMessage(res::WmAddBand, 0, pg::LPARAM(banner));
    }
}

// Returns false, adding no band, when there is no banner, when its index names no rebar, or when
// the index bar cannot be made. The banner's own number decides which rebar takes the new band.
bool CMainFrame::OnAddBand(Banner* banner) {
    if (!banner)
        return false;
    const int index = banner->RebarIndex();
    pg::ReBarCtrl* rebar = AsRebar(GetRebar(index));
    if (!rebar)
        return false;
    QWidget* child = nullptr;
    std::string text;
    // The number is used up even if no bar comes of it, so an id is not given out twice, though
    // gaps may occur.
    const int barId = m_nextBarId++;
    if (banner->Name() == "$Index") {
        if (GetFrameServices().indexBar)
            child = GetFrameServices().indexBar(*this, barId);
        if (!child)
            return false;
        child->resize(200, 32);
        child->setFont(rebar->font());
    } else {
        TToolBar* bar = MakeBannerBar(banner, barId);
        child = bar;
        // Only the horizontal rebars, top and bottom, show the banner's name beside the band. In
        // the vertical ones the text stays empty, and the bar is remembered for FitLeftBar.
        if (index == 0 || index == 2)
            text = banner->Name();
        if (index == 1 || index == 3)
            m_leftToolBar = bar;
    }
    auto record = std::make_unique<ReBarInfo>();
    record->name = banner->Name();
    record->kind = kBandNamedBar;
    AddBand(index, std::move(record), child, text);
    // Comes after AddBand, because the bar must already sit in its band before it can be fitted.
    if (index == 1 || index == 3)
        FitLeftBar();
    // CreateBars leaves the rebars hidden while they are empty, so the rebar is shown now that it
    // has a band.
    rebar->show();
    return true;
}

std::string FrameBandButtons::ToolTip(std::uint32_t id) const {
    const platform::Language language = m_frame.m_app.InterfaceLanguage();
    // Searches in the same order as OnCommand, so the tip describes the button that a click would
    // run. An id that neither source knows gives an empty text.
    for (const auto& b : m_serverButtons)
        if (b->commandId == int(id))
            return LanguageHalf(b->caption, language);
    const std::string name = CommandName(id);
    CMainFrame::FrameServices::DesignerButton button;
    if (!name.empty() && CMainFrame::GetFrameServices().designerButton &&
        CMainFrame::GetFrameServices().designerButton(name, button))
        return LanguageHalf(button.caption, language);
    return {};
}

// Connects the private and window messages to their handlers. Several carry a pointer in lParam to
// something the sender owns, which is read while the message is handled; the sender must keep it
// alive until then.
void CMainFrame::AddFrameMessages() {
    OnMessage(pg::WM_INITMENUPOPUP, [this](pg::WPARAM w, pg::LPARAM) -> pg::LRESULT {
        OnInitMenuPopup(pg::HMENU(w));
        return 0;
    });
    OnMessage(pg::WM_MEASUREITEM, [](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        auto* item = reinterpret_cast<pg::MeasureItemStruct*>(l);
        // Only menu items are measured here; for any other control the 0 says that the message was
        // not dealt with. The drawing handler below makes the same distinction.
        if (!item || item->CtlType != pg::ODT_MENU)
            return 0;
        GMenu::MeasureMenuItem(item->menu, item);
        return 1;
    });
    OnMessage(pg::WM_DRAWITEM, [](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        auto* item = reinterpret_cast<pg::MenuDrawItemStruct*>(l);
        if (!item || item->CtlType != pg::ODT_MENU)
            return 0;
        GMenu::DrawMenuItem(item->hwndItem, item);
        return 1;
    });
    // wParam 0: the text (a char string at lParam) into pane 1; 1: the double at lParam into
    // pane 2; 2: the text into pane 0.
    OnMessage(res::WmStatusText, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        if (!m_statusBar || !l)
            return 0;
        if (w == 0 || w == 2) {
            m_statusBar->SetPaneText(w == 0 ? 1 : 0, reinterpret_cast<const char*>(l));
        } else if (w == 1) {
            char text[64];
            std::snprintf(text, sizeof text, "%.2f", *reinterpret_cast<const double*>(l));
            m_statusBar->SetPaneText(2, text);
        }
        return 0;
    });
    OnMessage(res::WmGetButtonIcon, [this](pg::WPARAM w, pg::LPARAM) -> pg::LRESULT {
        // The icons are loaded on the first request and kept. The answer is a pointer into the
        // stored list, so it is good only while that list is unchanged; an index past its end
        // gives 0.
        if (m_menuIcons.empty())
            LoadToolbarIcons(res::IDR_MAINFRAME, 3, 2, m_menuIcons);
        return w < m_menuIcons.size() ? pg::LRESULT(&m_menuIcons[w]) : 0;
    });
    OnMessage(res::WmWorkspace, [this](pg::WPARAM w, pg::LPARAM) -> pg::LRESULT {
        // The value 1 goes to the first workspace and lays the frame out at once instead of
        // waiting for the event loop. Any other value changes nothing, and in both cases the
        // current workspace is the answer.
        if (w == 1) {
            m_workspaces.Switch(0);
            if (layout())
                layout()->activate();
        }
        return m_workspaces.Current();
    });
    OnMessage(res::WmThemeRelayout, [this](pg::WPARAM w, pg::LPARAM) -> pg::LRESULT {
        OnThemeRelayout(w);
        return 0;
    });
    // A club member's Chat: lParam the member's user name (a text of the sender's).
    OnMessage(res::WmOpenChat, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        if (l != 0 && GetFrameServices().openChat)
            GetFrameServices().openChat(*this, std::uintptr_t(w),
                                        *reinterpret_cast<const std::string*>(l));
        return 0;
    });
    OnMessage(res::WmOpenThemeEditor, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        OpenThemeEditor(w, l != 0);
        return 0;
    });
    OnMessage(kWmHelp, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        // The message says nothing about the Shift key, so the keyboard is asked for its present
        // state.
        return OnHelp(reinterpret_cast<const HelpInfo*>(l),
                      (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier) != 0);
    });
    // F1 asks for help; with Shift the interactive help starts.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F1), QKeySequence(Qt::SHIFT | Qt::Key_F1)}) {
        auto* shortcut = new QShortcut(keys, this);
        // Each shortcut remembers whether it is the one with Shift. For that one OnHelp always
        // reports the request as dealt with, so the fallback to the contents is reached by plain
        // F1 only.
        const bool shift = keys[0].keyboardModifiers() & Qt::ShiftModifier;
        connect(shortcut, &QShortcut::activated, this, [this, shift] {
            const HelpInfo info;
            // Outside a menu F1 is the help command: the help file's contents.
            if (!OnHelp(&info, shift))
                SendMessage(pg::WM_COMMAND, res::ID_HELP_CONTENTS, 0);
        });
    }
    // Installed on the application and not on the frame: an open popup is a window of its own, and
    // its key presses do not pass through the frame.
    qApp->installEventFilter(new PopupHelpKey(*this));
    const std::pair<std::uint32_t, bool> visuals[] = {{res::MsgColumnVisuals, true},
                                                      {res::WmListVisuals, false}};
    for (const auto& [message, column] : visuals)
        OnMessage(
            message,
            [this, message = message, column = column](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
                auto& make =
                    column ? GetFrameServices().columnVisuals : GetFrameServices().listVisuals;
                pg::Window* tool = make ? make(*this) : nullptr;
                if (!tool)
                    return 0;
                // With something in lParam the tool window receives the message and is shown. With
                // 0 the window is asked instead, and it is hidden only if it answers with
                // something other than 0, so it can stay open for a target that this sender does
                // not own.
                if (l != 0) {
                    tool->SendMessage(message, w, l);
                    tool->show();
                } else if (tool->SendMessage(message, w, 0) != 0) {
                    tool->hide();
                }
                return 0;
            });
    OnMessage(res::WmOpenBubble, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        if (const auto* request = reinterpret_cast<const BubbleRequest*>(l))
            OpenBubble(*this, *request);
        return 0;
    });
    OnMessage(res::WmToolbarCommand, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        m_bandButtons.OnToolbarCommand(reinterpret_cast<const Button*>(l));
        return 0;
    });
    OnMessage(res::WmTrainingAction, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        RunTrainingAction(*this, std::uint32_t(w), l);
        return 0;
    });
    OnMessage(res::WmGuidedPointer, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        OnGuidedPointer(*this, w, l);
        return 0;
    });
    OnMessage(res::WmAddBand, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        OnAddBand(reinterpret_cast<Banner*>(l));
        return 0;
    });
    // Tool tips of band buttons (their rebar passes on what it has no text for).
    OnMessage(pg::WM_NOTIFY, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        auto* info = reinterpret_cast<pg::NMTTDISPINFO*>(l);
        // Only requests for a tip's text that name a button are answered. The others return 0, as
        // not dealt with here.
        if (!info || info->hdr.code != pg::TTN_NEEDTEXTA || info->hdr.idFrom == 0)
            return 0;
        info->text = m_bandButtons.ToolTip(std::uint32_t(info->hdr.idFrom));
        return 1;
    });
    OnMessage(res::WmShowSectorPicker, [this](pg::WPARAM w, pg::LPARAM l) -> pg::LRESULT {
        ShowSectorPicker(std::uint32_t(l), w != 0);
        return 0;
    });
    OnMessage(res::WmBandContextTarget, [this](pg::WPARAM, pg::LPARAM l) -> pg::LRESULT {
        // Only noted here; the context commands for hiding, showing and removing bands read it
        // when the user picks one.
        m_bandContextTarget = reinterpret_cast<QWidget*>(l);
        return 0;
    });
    // The active child's document menu on the bar.
    connect(MdiArea(), &QMdiArea::subWindowActivated, this, [this] { OnChildActivated(); });
}

} // namespace olbem
