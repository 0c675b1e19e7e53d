// Every command a window of the running program handles is offered to the user by a menu, a
// tool bar, a form button or a context menu of that window, in English and in Arabic; and
// nothing offered goes unhandled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QShortcut>
#include <QString>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "charting/ResSwitch.h"
#include "platform/core/EventLoop.h"
#include "platform/core/KeyStore.h"
#include "platform/core/PathMap.h"
#include "platform/gui/Document.h"
#include "platform/gui/MDIFrameWnd.h"
#include "platform/gui/Menu.h"
#include "platform/gui/MenuHandle.h"
#include "platform/gui/MenuOwnerDraw.h"
#include "platform/gui/QtEventLoop.h"
#include "platform/gui/Resources.h"
#include "platform/gui/TestSupport.h"
#include "platform/gui/View.h"
#include "tools/market/MarketData.h"
#include "tools/market/MarketServer.h"
#include "tools/seed/SeedRoot.h"
#include "workstation/feed/gui/SessionDialogs.h"
#include "workstation/resources/OlbemResources.h"
#include "workstation/resources/ResourceIds.h"
#include "workstation/shell/ChartOpeners.h"
#include "workstation/shell/ChartWindow.h"
#include "workstation/shell/DocTemplates.h"
#include "workstation/shell/MainFrame.h"
#include "workstation/shell/OlbemApp.h"
#include "workstation/shell/tests/MainFrameFixture.h"
#include "workstation/shell/tests/TraderMarketTest.h"
#include "workstation/views/AllView.h"
#include "workstation/views/Designer.h"
#include "workstation/views/GridActions.h"
#include "workstation/views/GridView.h"
#include "workstation/views/PosView.h"
#include "workstation/views/SelChild.h"
#include "workstation/views/SelListView.h"
#include "workstation/views/SplitChildFrm.h"
#include "workstation/views/TView.h"

namespace olbem {
namespace {

namespace pg = platform::gui;
using Ids = std::set<std::uint32_t>;
using Module = std::shared_ptr<pg::ResourceModule>;

constexpr std::uint32_t kLastId = 0xFFFF;

// Ids handled by the target's own chain (no application, no main frame).
Ids Handled(const std::function<bool(std::uint32_t)>& query) {
    Ids out;
    for (std::uint32_t id = 1; id <= kLastId; ++id)
        if (query(id))
            out.insert(id);
    return out;
}

void ItemsOf(const pg::Menu& menu, Ids& out) {
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        if (const pg::Menu* sub = menu.GetSubMenu(i))
            ItemsOf(*sub, out);
        else if (const int id = menu.GetMenuItemID(i); id > 0)
            out.insert(std::uint32_t(id));
    }
}

Ids MenuItems(const Module& m, int id, int popup = -1) {
    Ids out;
    const pg::Menu* menu = m->FindMenu(id);
    if (!menu)
        return out;
    if (popup < 0)
        ItemsOf(*menu, out);
    else if (const pg::Menu* sub = menu->GetSubMenu(popup))
        ItemsOf(*sub, out);
    return out;
}

Ids ToolBarItems(const Module& m, int id) {
    Ids out;
    if (const pg::ToolBarTemplate* bar = m->FindToolBar(id))
        for (std::uint32_t b : bar->commands)
            if (b > 0)
                out.insert(b);
    return out;
}

Ids Union(std::initializer_list<Ids> sets) {
    Ids out;
    for (const Ids& s : sets)
        out.insert(s.begin(), s.end());
    return out;
}

} // namespace

class CommandAudit : public test::TraderMarketTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TraderMarketTest::SetUp());
        CMainFrame::SetLoginRunner([this](Logon& logon, CMainFrame& frame) {
            frame.Session().SetServerPort(m_server->Port());
            frame.Session().SetRetryPause(50);
            return test::SubmitLogon(logon, "trader", "secret1", false);
        });
        std::string error;
        m_en = LoadResourceSet(EnglishResourceFile(), &error);
        ASSERT_TRUE(m_en) << error;
        m_ar = LoadResourceSet(ArabicResourceFile(), &error);
        ASSERT_TRUE(m_ar) << error;
    }
    // Starts the program quietly, with the parameter when one is given, and hands back its
    // main frame.
    void Start(COlbemApp& app, CMainFrame*& frame, const char* param = nullptr) {
        test::QuietStartUp(app, platform::Language::English, [](const std::string&) {});
        if (param)
            app.SetParam(param);
        ASSERT_TRUE(app.InitInstance());
        frame = app.GetMainFrame();
        ASSERT_NE(frame, nullptr);
    }

    Module m_en, m_ar;
};

// The grid menu's popups from here on belong to the selection filter pane.
constexpr int kSelectionFilterPopup = 5;

// Commands that are legitimately reached by no menu item of their own.
struct Internal {
    std::uint32_t first, last;
    const char* why;
};
const Internal kInternal[] = {
    // Filled in at run time from what the user built or the server sent.
    {2000, 2500, "tool-bar buttons of the designer's command items"},
    {3001, 3300, "a grid's symbol-list popups (From List, Allow > List, Stop > List)"},
    {3301, 3320, "the named styles' popup of Named Styles, one per style"},
    {3321, 3331, "the market popup's entries, one per market"},
    {3340, 3344, "the workspace popup of the information bar's WS button"},
    {4360, 4365, "a document frame's workspace items: its system-menu button's right-click popup"},
    // Sent by the tool windows (column visuals), whose menu items carry other numbers.
    {res::CmdVisualsAlignDefault, res::CmdVisualsResetAlarm,
     "column visuals: default alignment, alarm, reset alarm"},
    {res::CmdVisualsTypeLong, res::CmdVisualsTypeLong, "column visuals: type Long"},
    {res::CmdVisualsTypeDate, res::CmdVisualsTypeDate, "column visuals: type Date"},
    // Keyboard only.
    {res::ID_HELP, res::ID_HELP, "the grid dialogs' Help buttons"},
    {res::ID_COND_WINDOWS, res::ID_COND_WINDOWS,
     "restores the active window: the child's system menu"},
    // Sent by other windows of the program, not by the user.
    {res::ID_ADMINISTRATOR_LAYOUTTREE, res::ID_ADMINISTRATOR_LAYOUTTREE,
     "shows the hidden designer document (form buttons, training cards)"},
    {res::ID_PICKTHEME, res::ID_PICKTHEME, "named styles: the designer's style items"},
    {57617, 57619, "the File menu's further recent files, filled in from the list"},
    {res::ID_VIEW_SMALLICON, 59413,
     "the list-view style commands: a split window takes them without effect"},
    {0xFF00, 0xFF1F, "the Window menu's open windows, filled in when it opens"},
    // Menu 134's object popup shows over object views only, which handle its items.
    {res::ID_WSOBJ_NEW, res::ID_WSOBJ_NEW, "an object view's New"},
    {res::ID_WSOBJ_DELETE, res::ID_WSOBJ_EDIT, "an object view's Delete and Edit"},
};

// Items that only stand in for what a popup fills in when it opens.
const std::set<std::uint32_t> kPlaceholders = {res::ID_MARKET_JUNK, res::ID_LIST_ALLOW_0,
                                               res::ID_LIST_STOP_0, res::ID_FROMLIST_JUNK,
                                               // deleted from a symbol view's menu, absent
                                               // from the others
                                               res::ID_MAIN_COMP};

bool IsInternal(std::uint32_t id) {
    for (const Internal& i : kInternal)
        if (id >= i.first && id <= i.last)
            return true;
    return false;
}

std::string Named(const Ids& ids) {
    struct Row {
        const char* name;
        int id;
        const char* kind;
    };
    static const Row rows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
    };
    std::string out;
    for (std::uint32_t id : ids) {
        out += " " + std::to_string(id);
        for (const Row& r : rows)
            if (std::uint32_t(r.id) == id && (std::string_view(r.kind) == "command" ||
                                              std::string_view(r.kind) == "chartcommand")) {
                out += std::string("=") + r.name;
                break;
            }
    }
    return out;
}

// What a window offers and what handles it.
struct Offer {
    std::string where;
    Ids offered;
    Ids handled;
};

// What one language's walk over the windows gathers.
struct Audit {
    std::vector<Offer> offers;
    Ids reached;
    Ids handledAnywhere;
};

// The frame alone: its menu bar, tool bar, information bar and context menus.
void AuditFrame(const Module& m, bool english, CMainFrame* frame, const Ids& shared, Audit& audit) {
    // The frame's own context menu as the frame builds it, in this language.
    Ids frameContext;
    {
        pg::Resources::SetCurrent(english ? nullptr : m);
        pg::CMenu built;
        ASSERT_TRUE(frame->BuildContextMenu(built, false));
        if (const pg::Menu* menu = pg::MenuFromHandle(built.GetSafeHmenu()))
            ItemsOf(*menu, frameContext);
        pg::Resources::SetCurrent(nullptr);
    }
    const Ids frameOffered =
        Union({MenuItems(m, res::IDR_MAINFRAME),
               ToolBarItems(m, res::IDR_MAINFRAME),
               MenuItems(m, res::IDR_CRTYPE, 0),
               frameContext,
               MenuItems(m, res::IDR_TTOOLBAR),
               MenuItems(m, res::IDR_BVIEW),
               {res::IDC_STATE_WORKSPACE_BUTTON, res::IDC_STATE_MARKET_COMBO}});
    // The ticker tape dispatches its menu's items itself.
    audit.offers.push_back(
        {"main frame", frameOffered, Union({shared, MenuItems(m, res::IDR_BVIEW)})});
    audit.reached = frameOffered;
    audit.handledAnywhere = shared;
}

// Each document kind: its template's menu (the frame's when it has none), its
// frame's caption bar and its view's context menus.
void AuditWindow(const Module& m, AppDocuments* docs, const std::unique_ptr<TMultiDocTemplate>& t,
                 const Ids& shared, Audit& audit) {
    std::vector<Offer>& offers = audit.offers;
    Ids& reached = audit.reached;
    Ids& handledAnywhere = audit.handledAnywhere;
    const std::vector<int> grid = {res::IDR_MENU1, res::IDR_MENU2, res::IDR_MULTI_ROW,
                                   res::IDR_TITLE_CONTEXT};
    // The chart library's context menus (its own resource module).
    const std::vector<int> chart = {vantrel::res::IDR_CHART_CONTEXT,
                                    vantrel::res::IDR_LIST_CONTEXT};
    const std::string name = t->GetDocString(TMultiDocTemplate::docName);
    // Its resource id is the frame's context menu's; no command or file type opens it.
    if (t->ResourceId() == res::IDR_CRTYPE)
        return;
    pg::Document* doc = docs->OpenByDocName(name, true);
    if (!doc || doc->Views().empty()) {
        std::cout << m->Language() << " " << name << ": opens no window\n";
        return;
    }
    pg::View* view = doc->Views().front();
    pg::MDIChildWnd* child = nullptr;
    for (QWidget* w = view; w && !child; w = w->parentWidget())
        child = dynamic_cast<pg::MDIChildWnd*>(w);
    ASSERT_NE(child, nullptr) << name;
    const Ids own = Handled([&](std::uint32_t id) {
        return child->RouteWithoutApp(id, pg::CmdTarget::Kind::Query, nullptr);
    });
    // Without a menu of its own the frame's shows, whose items were checked above as
    // the frame's: what only other windows handle greys while this one is active.
    const int menuId = t->ResourceId();
    const bool ownMenu = m->FindMenu(menuId) != nullptr;
    Ids offered = ToolBarItems(m, res::IDR_MAINVIEW);
    if (ownMenu)
        offered = Union({offered, MenuItems(m, menuId)});
    // Menus whose window dispatches its items itself (the wrapped list's column menu,
    // the title's, the caption bar's buttons, the chart library's objects).
    Ids selfHandled = ToolBarItems(m, res::IDR_MAINVIEW);
    for (int c : {res::IDR_MULTI_ROW, res::IDR_TITLE_CONTEXT})
        selfHandled = Union({selfHandled, MenuItems(m, c)});
    // A selection window's right pane is a grid view.
    const bool isGrid = dynamic_cast<GridView*>(view) != nullptr || dynamic_cast<SelChild*>(child);
    const bool isChart = dynamic_cast<GraphView2*>(view) != nullptr;
    std::vector<int> viewMenus = isGrid ? grid : isChart ? chart : std::vector<int>{};
    // The full quote's right click opens its cell menu, not the grid's.
    if (dynamic_cast<AllView*>(view))
        viewMenus = {res::IDR_MENU2, res::IDR_MULTI_ROW, res::IDR_TITLE_CONTEXT,
                     res::IDR_ALLVIEW_CONTEXT};
    if (dynamic_cast<PosView*>(view))
        viewMenus = {res::IDR_POS_CONTEXT};
    // The layout tree's right click: a folder's popup and an object's.
    if (dynamic_cast<designer::ZTreeView*>(view))
        viewMenus = {res::IDR_ZOBJ};
    for (int c : viewMenus) {
        // The chart library's menus come from its own module.
        if (c == res::IDR_MENU2) {
            // Its last two popups are the selection filter pane's.
            for (int p = 0; p < kSelectionFilterPopup; ++p)
                offered = Union({offered, MenuItems(m, c, p)});
        } else if (m->FindMenu(c))
            offered = Union({offered, MenuItems(m, c)});
        else if (auto lib = pg::Resources::LoadMenu(c)) {
            Ids ids;
            ItemsOf(*lib, ids);
            offered = Union({offered, ids});
            selfHandled = Union({selfHandled, ids});
        }
    }
    // Popups 3, 4 and 8 of the views' menu open only over the broker views, which the
    // trading library brings; what they share with the grid's own popup stays offered.
    if (isGrid) {
        const Ids gridOwn = Union({MenuItems(m, res::IDR_MENU1, 1), MenuItems(m, res::IDR_MENU1, 5),
                                   MenuItems(m, res::IDR_MENU1, 6)});
        for (int popup : {3, 4, 8})
            for (std::uint32_t id : MenuItems(m, res::IDR_MENU1, popup))
                if (!gridOwn.count(id))
                    offered.erase(id);
    }
    // The filter pane's value and column menus, which it dispatches itself.
    if (dynamic_cast<SelListView*>(view)) {
        const Ids filterMenus = Union({MenuItems(m, res::IDR_MENU2, kSelectionFilterPopup),
                                       MenuItems(m, res::IDR_MENU2, kSelectionFilterPopup + 1)});
        offered = Union({offered, filterMenus});
        selfHandled = Union({selfHandled, filterMenus});
    }
    // The navigator appends Upload to its popup for administrators.
    if (dynamic_cast<TView*>(view))
        offered.insert(olbem::res::ID_MAIN_UPLOAD);
    // The chart frame's drawing-tool bar.
    if (isChart)
        offered = Union({offered, ToolBarItems(m, res::IDR_SELTYPE)});
    // A split window offers its panes' menu.
    if (dynamic_cast<SplitChildFrm*>(child))
        offered = Union({offered, MenuItems(m, res::IDR_SELECTOR_CONTEXT)});
    offers.push_back({name, offered, Union({own, shared, selfHandled})});
    if (!ownMenu)
        offered = Union({offered, MenuItems(m, res::IDR_MAINFRAME)});
    reached = Union({reached, offered});
    handledAnywhere = Union({handledAnywhere, own});
    // What the view handles must be offered where the view is.
    Ids unreachable;
    for (std::uint32_t id : own)
        if (!offered.count(id) && !IsInternal(id))
            unreachable.insert(id);
    std::cout << m->Language() << " " << name << ": handles " << own.size() << ", offers "
              << offered.size() << ", unreachable " << unreachable.size() << "\n";
    EXPECT_TRUE(unreachable.empty()) << name << " handles but offers" << Named(unreachable);
    child->SendMessage(pg::WM_CLOSE);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// What is handled but offered nowhere, and what is offered but handled by nobody.
void ReportAudit(const Module& m, const Ids& shared, const Audit& audit) {
    const std::vector<Offer>& offers = audit.offers;
    const Ids& reached = audit.reached;
    const Ids& handledAnywhere = audit.handledAnywhere;
    Ids unreachable;
    for (std::uint32_t id : shared)
        if (!reached.count(id) && !IsInternal(id))
            unreachable.insert(id);
    std::cout << m->Language() << " application and frame: handle " << shared.size()
              << ", unreachable " << unreachable.size() << "\n";
    EXPECT_TRUE(unreachable.empty()) << "handled but on no menu:" << Named(unreachable);

    std::size_t deadTotal = 0;
    for (const Offer& o : offers) {
        Ids dead;
        for (std::uint32_t id : o.offered)
            if (!o.handled.count(id) && !kPlaceholders.count(id) && !IsInternal(id))
                dead.insert(id);
        // The frame's menu also shows while a view without a menu of its own is active.
        if (o.where == "main frame")
            for (auto it = dead.begin(); it != dead.end();)
                it = handledAnywhere.count(*it) ? dead.erase(it) : std::next(it);
        std::cout << m->Language() << " " << o.where << ": offers " << o.offered.size()
                  << ", handled by nobody " << dead.size() << "\n";
        EXPECT_TRUE(dead.empty()) << o.where << " offers what nothing handles:" << Named(dead);
        deadTotal += dead.size();
    }
    Ids unreached;
    std::size_t internal = 0;
    for (std::uint32_t id : handledAnywhere) {
        if (IsInternal(id))
            ++internal;
        else if (!reached.count(id))
            unreached.insert(id);
    }
    std::cout << m->Language() << " in all: " << handledAnywhere.size() - internal
              << " commands handled (and " << internal << " ids of run-time and internal "
              << "ranges), " << reached.size() << " items offered, " << unreached.size()
              << " handled and unreachable, " << deadTotal << " items nothing handles\n";
    EXPECT_TRUE(unreached.empty()) << Named(unreached);
}

TEST_F(CommandAudit, EveryHandledCommandIsOfferedAndEveryOfferedItemIsHandled) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(app, frame, "4=1")); // an administrator sees every menu
    AppDocuments* docs = AppDocuments::Instance();
    ASSERT_NE(docs, nullptr);

    const Ids appIds = Handled([&](std::uint32_t id) { return app.HasHandler(id); });
    const Ids frameIds = Handled([&](std::uint32_t id) {
        return frame->RouteWithoutApp(id, pg::CmdTarget::Kind::Query, nullptr);
    });
    const Ids shared = Union({appIds, frameIds});

    for (const Module& m : {m_en, m_ar}) {
        SCOPED_TRACE(m->Language());
        Audit audit;
        ASSERT_NO_FATAL_FAILURE(AuditFrame(m, m == m_en, frame, shared, audit));
        for (const auto& t : docs->Templates())
            ASSERT_NO_FATAL_FAILURE(AuditWindow(m, docs, t, shared, audit));
        ReportAudit(m, shared, audit);
    }
    frame->SendMessage(pg::WM_CLOSE);
    app.ExitInstance();
    // The profile the exit saved is no other test's start.
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
}

// While a depth, trades or split window is active its own menu bar shows, and the grid
// commands on it are enabled for the window's grid.
TEST_F(CommandAudit, DepthTradesAndSplitWindowsShowTheirGridMenu) {
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(app, frame));
    AppDocuments* docs = AppDocuments::Instance();
    ASSERT_NE(docs, nullptr);
    const pg::HMENU own = frame->GetShownMenu();
    // The top-level popup holding the command, or 0.
    auto popupOf = [](pg::HMENU bar, std::uint32_t id) -> pg::HMENU {
        for (int i = 0; i < pg::GetMenuItemCount(bar); ++i)
            if (pg::HMENU sub = pg::GetSubMenu(bar, i))
                for (int j = 0; j < pg::GetMenuItemCount(sub); ++j)
                    if (pg::GetMenuItemID(sub, j) == id)
                        return sub;
        return 0;
    };
    for (const char* name : {"PlsView", "Trades", "Sel"}) {
        SCOPED_TRACE(name);
        pg::Document* doc = docs->OpenByDocName(name, true);
        ASSERT_TRUE(doc && !doc->Views().empty());
        pg::MDIChildWnd* child = AppDocuments::FrameOf(doc);
        ASSERT_NE(child, nullptr);
        child->MDIActivate();
        pg::PumpPending();
        const pg::HMENU bar = frame->GetShownMenu();
        EXPECT_NE(bar, own);
        for (std::uint32_t id :
             {std::uint32_t(res::ID_COND_FIX), std::uint32_t(res::ID_FILE_PRINTTOFILE)}) {
            const pg::HMENU popup = popupOf(bar, id);
            ASSERT_NE(popup, 0u) << id;
            frame->SendMessage(pg::WM_INITMENUPOPUP, popup, 0);
            EXPECT_FALSE(pg::GetMenuState(popup, id, pg::MF_BYCOMMAND) & pg::MF_GRAYED) << id;
        }
        child->SendMessage(pg::WM_CLOSE);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    frame->SendMessage(pg::WM_CLOSE);
    app.ExitInstance();
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
}

// The shortcuts the menus show are the frame's accelerator table, the same in both languages,
// and they work; the menu bars are in proper Arabic; every main tool-bar button has its tip.
TEST_F(CommandAudit, ShortcutsCaptionsAndToolTipsInBothLanguages) {
    using Shown = std::map<std::uint32_t, std::string>;
    std::function<void(const pg::Menu&, Shown&, std::vector<std::string>&)> walk =
        [&](const pg::Menu& menu, Shown& keys, std::vector<std::string>& texts) {
            for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
                const pg::Menu::Item* item = menu.ItemAt(i);
                if (item->flags & pg::MF_SEPARATOR)
                    continue;
                if (item->id != std::uint32_t(res::ID_LANGUAGE) && !kPlaceholders.count(item->id))
                    texts.push_back(item->text);
                if (const pg::Menu* sub = menu.GetSubMenu(i)) {
                    walk(*sub, keys, texts);
                    continue;
                }
                if (const std::size_t tab = item->text.find('\t'); tab != std::string::npos)
                    keys[item->id] = item->text.substr(tab + 1);
            }
        };
    const int bars[] = {res::IDR_MAINFRAME, res::IDR_OLBEMTYPE, res::IDR_HISTTYPE,
                        res::IDR_TGRTYPE};
    Shown english;
    for (const Module& m : {m_en, m_ar}) {
        SCOPED_TRACE(m->Language());
        Shown keys;
        std::vector<std::string> texts;
        for (int id : bars) {
            const pg::Menu* menu = m->FindMenu(id);
            ASSERT_NE(menu, nullptr) << id;
            walk(*menu, keys, texts);
        }
        if (m == m_en)
            english = keys;
        else
            EXPECT_EQ(keys, english);
        // Every caption of the Arabic bars is Arabic (the language item names the other one).
        if (m == m_ar) {
            for (const std::string& t : texts)
                EXPECT_TRUE(
                    QString::fromStdString(t).contains(QRegularExpression("[\\x{0600}-\\x{06FF}]")))
                    << t;
        }
        // The table and the Ctrl shortcuts the captions show are the same pairs.
        const std::optional<std::string> table = m->FindData("ACCELERATORS", res::IDR_MAINFRAME);
        ASSERT_TRUE(table);
        std::string error;
        const auto accelerators = CMainFrame::ParseAccelerators(*table, &error);
        ASSERT_FALSE(accelerators.empty()) << error;
        std::set<std::pair<std::uint32_t, std::string>> fromTable, fromCaptions;
        for (const auto& a : accelerators)
            fromTable.insert({a.command, a.keys.toString().toStdString()});
        for (const auto& [id, key] : keys)
            if (key.rfind("Ctrl+", 0) == 0 || key == "F1")
                fromCaptions.insert({id, key});
        EXPECT_EQ(fromTable, fromCaptions);
        for (const char* key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+P", "F1"})
            EXPECT_TRUE(std::any_of(fromTable.begin(), fromTable.end(), [&](const auto& p) {
                return p.second == key;
            })) << key;
        // The tool tips: the part after the string's line break.
        const pg::ToolBarTemplate* bar = m->FindToolBar(res::IDR_MAINFRAME);
        ASSERT_NE(bar, nullptr);
        for (std::uint32_t b : bar->commands)
            if (b != 0) {
                const std::optional<std::string> text = m->FindString(int(b));
                EXPECT_TRUE(text && text->find('\n') != std::string::npos &&
                            text->find('\n') + 1 < text->size())
                    << b;
            }
    }
    EXPECT_EQ(CMainFrame::ParseAccelerators("Ctrl+N NO_SUCH_SYMBOL").size(), 0u);

    // The running frame's Ctrl+N opens a data display.
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(app, frame));
    QShortcut* newData = nullptr;
    for (QShortcut* s : frame->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::CTRL | Qt::Key_N))
            newData = s;
    ASSERT_NE(newData, nullptr);
    TMultiDocTemplate* grids = AppDocuments::Instance()->FindTemplateByDocName("Olbem");
    ASSERT_NE(grids, nullptr);
    const int before = grids->DocumentCount();
    emit newData->activated();
    EXPECT_EQ(grids->DocumentCount(), before + 1);
    // F1 outside a menu asks for the help window.
    int asked = 0;
    auto& help = CMainFrame::GetFrameServices().helpCapture;
    const auto keptHelp = help;
    help = [&](CMainFrame&) -> pg::Window* {
        ++asked;
        return nullptr;
    };
    for (QShortcut* s : frame->findChildren<QShortcut*>())
        if (s->key() == QKeySequence(Qt::Key_F1))
            emit s->activated();
    EXPECT_EQ(asked, 1);
    help = keptHelp;
    frame->SendMessage(pg::WM_CLOSE);
    app.ExitInstance();
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
}

// The Window popup lists the open windows and its commands arrange and activate them; the File
// popup lists the recent files, whose items open them or say what failed.
TEST_F(CommandAudit, WindowAndRecentFileItemsFillInWhenTheirPopupOpens) {
    constexpr const char* kRecentKey = "SOFTWARE\\Brenlow\\Zorvani\\Recent File List";
    auto& store = platform::KeyStore::Default();
    std::vector<std::optional<std::string>> kept;
    for (int i = 1; i <= 4; ++i)
        kept.push_back(
            store.GetString(platform::Hive::CurrentUser, kRecentKey, "File" + std::to_string(i)));
    COlbemApp app({}, m_prog);
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(app, frame));
    AppDocuments* docs = AppDocuments::Instance();
    const std::size_t before = frame->MDIChildren().size();
    ASSERT_TRUE(docs->OpenByDocName("Olbem", true));
    ASSERT_TRUE(docs->OpenByDocName("Olbem", true));
    ASSERT_EQ(frame->MDIChildren().size(), before + 2);
    const pg::HMENU window = CMainFrame::GetWindowMenuPopup(frame->GetShownMenu());
    ASSERT_NE(window, 0u);
    auto windowItems = [&] {
        std::vector<std::uint32_t> ids;
        for (int i = 0; i < pg::GetMenuItemCount(window); ++i)
            if (const std::uint32_t id = pg::GetMenuItemID(window, i);
                id >= CMainFrame::kFirstWindowItem && id < CMainFrame::kFirstWindowItem + 32)
                ids.push_back(id);
        return ids;
    };
    for (int opened = 0; opened < 2; ++opened) { // opening it again adds nothing
        frame->SendMessage(pg::WM_INITMENUPOPUP, window, 0);
        EXPECT_EQ(windowItems().size(), before + 2);
    }
    const std::uint32_t last = CMainFrame::kFirstWindowItem + std::uint32_t(before + 1);
    EXPECT_TRUE(pg::GetMenuState(window, last, pg::MF_BYCOMMAND) & pg::MF_CHECKED);
    // The first window's item makes it the active one.
    pg::MDIChildWnd* first = frame->MDIChildren().front();
    ASSERT_TRUE(frame->ExecuteCommand(CMainFrame::kFirstWindowItem));
    EXPECT_EQ(frame->MDIGetActive(), first);
    // Tiled windows do not overlap; cascaded ones step down from each other.
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_WINDOW_TILE_HORZ));
    auto rects = [&] {
        std::vector<QRect> out;
        for (pg::MDIChildWnd* c : frame->MDIChildren())
            out.push_back(c->SubWindow()->geometry());
        return out;
    };
    std::vector<QRect> tiled = rects();
    ASSERT_GE(tiled.size(), 2u);
    EXPECT_FALSE(tiled[0].intersects(tiled[1]));
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_WINDOW_CASCADE));
    std::vector<QRect> cascaded = rects();
    EXPECT_NE(cascaded[0].top(), cascaded[1].top());
    EXPECT_NE(cascaded[0].left(), cascaded[1].left());
    EXPECT_NE(cascaded, tiled);

    // Recent files: none gives the one greyed item; a file gives its item.
    pg::HMENU file = pg::GetSubMenu(frame->GetShownMenu(), 0);
    ASSERT_NE(file, 0u);
    const std::string missing = (platform::PathMap::Root() / "gone.sav").string();
    app.AddToRecentFileList(missing);
    frame->SendMessage(pg::WM_INITMENUPOPUP, file, 0);
    const int at = [&] {
        for (int i = 0; i < pg::GetMenuItemCount(file); ++i)
            if (pg::GetMenuItemID(file, i) == res::ID_FILE_MRU_FILE1)
                return i;
        return -1;
    }();
    ASSERT_GE(at, 0);
    pg::MENUITEMINFO info;
    info.fMask = pg::MIIM_STRING;
    ASSERT_TRUE(pg::GetMenuItemInfo(file, std::uint32_t(at), true, info));
    EXPECT_EQ(info.text, "&1 gone.sav");
    EXPECT_FALSE(pg::GetMenuState(file, res::ID_FILE_MRU_FILE1, pg::MF_BYCOMMAND) & pg::MF_GRAYED);
    std::string reported;
    docs->SetOpenFailureReporter([&](const std::string& text) { reported = text; });
    const std::size_t open = frame->MDIChildren().size();
    ASSERT_TRUE(frame->ExecuteCommand(res::ID_FILE_MRU_FILE1));
    EXPECT_NE(reported.find(missing), std::string::npos) << reported;
    EXPECT_EQ(frame->MDIChildren().size(), open); // no half-made window

    frame->SendMessage(pg::WM_CLOSE);
    app.ExitInstance();
    std::filesystem::remove(platform::PathMap::Root() / "DEFAULT.STO");
    for (int i = 1; i <= 4; ++i) {
        const std::string name = "File" + std::to_string(i);
        if (kept[std::size_t(i - 1)])
            store.SetString(platform::Hive::CurrentUser, kRecentKey, name,
                            *kept[std::size_t(i - 1)]);
        else
            store.DeleteValue(platform::Hive::CurrentUser, kRecentKey, name);
    }
}

// What the source tree types, read from the source folder.
namespace source {

namespace fs = std::filesystem;

struct Row {
    const char* name;
    int id;
    const char* kind;
};
const Row kRows[] = {
#include "workstation/resources/ResourceSymbolRows.inc"
};

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The C++ files under the folders, as paths from the source root.
std::vector<std::string> CodeFiles(std::initializer_list<const char*> folders) {
    std::vector<std::string> out;
    for (const char* folder : folders)
        for (const auto& e : fs::recursive_directory_iterator(fs::path(QEB_SOURCE_DIR) / folder)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".h" || ext == ".cpp"))
                out.push_back(fs::relative(e.path(), QEB_SOURCE_DIR).generic_string());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// The text with comments, string and character literals blanked, lines kept.
std::string CodeOnly(const std::string& text) {
    std::string out = text;
    std::size_t i = 0;
    auto blank = [&](std::size_t from, std::size_t to) {
        for (std::size_t k = from; k < to && k < out.size(); ++k)
            if (out[k] != '\n')
                out[k] = ' ';
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            const std::size_t end = text.find('\n', i);
            blank(i, end == std::string::npos ? text.size() : end);
            i = end == std::string::npos ? text.size() : end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
            blank(i, stop);
            i = stop;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 || !(std::isalnum(static_cast<unsigned char>(text[i - 1])) ||
                                text[i - 1] == '_'))) {
            const std::size_t open = text.find('(', i + 2);
            if (open == std::string::npos)
                break;
            const std::string close = ")" + text.substr(i + 2, open - i - 2) + "\"";
            const std::size_t end = text.find(close, open);
            const std::size_t stop = end == std::string::npos ? text.size() : end + close.size();
            blank(i, stop);
            i = stop;
        } else if (c == '"' || c == '\'') {
            std::size_t k = i + 1;
            while (k < text.size() && text[k] != c && text[k] != '\n')
                k += text[k] == '\\' ? 2 : 1;
            blank(i, k + 1);
            i = k + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (i < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                ++i;
        } else {
            ++i;
        }
    }
    return out;
}

struct Literal {
    int line;
    long value;
};

// The integer literals of code: decimal, and hexadecimal of up to four digits (longer ones are
// colours and masks).
std::vector<Literal> Literals(const std::string& code) {
    std::vector<Literal> out;
    int line = 1;
    for (std::size_t i = 0; i < code.size();) {
        const char c = code[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            while (i < code.size() &&
                   (std::isalnum(static_cast<unsigned char>(code[i])) || code[i] == '_'))
                ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t k = i;
            while (k < code.size() && (std::isalnum(static_cast<unsigned char>(code[k])) ||
                                       code[k] == '.' || code[k] == '\''))
                ++k;
            std::string token = code.substr(i, k - i);
            while (!token.empty() && (token.back() == 'u' || token.back() == 'U' ||
                                      token.back() == 'l' || token.back() == 'L'))
                token.pop_back();
            const bool hex =
                token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
            const std::string digits = hex ? token.substr(2) : token;
            const bool valid =
                !digits.empty() &&
                std::all_of(digits.begin(), digits.end(),
                            [&](char d) {
                                return hex ? std::isxdigit(static_cast<unsigned char>(d)) != 0
                                           : std::isdigit(static_cast<unsigned char>(d)) != 0;
                            }) &&
                (!hex || digits.size() <= 4) && digits.size() <= 9;
            if (valid)
                out.push_back({line, std::stol(digits, nullptr, hex ? 16 : 10)});
            i = k;
        } else {
            ++i;
        }
    }
    return out;
}

// The chart library's rows, from its own symbol list.
const Row kLibraryRows[] = {
#include "charting/resources/ResourceSymbolRows.inc"
};

bool IsCommandKind(std::string_view kind) {
    return kind == "command" || kind == "chartcommand";
}

// The chart library's sources name the library's symbols, all others the workstation's.
bool InLibrary(const std::string& path) {
    return path.rfind("charting/", 0) == 0;
}

// The names of the workstation's or the chart library's symbol rows that `keep` takes, by
// number; the first row of a number keeps it.
template <class Keep> std::map<long, std::string> NamesWhere(bool library, Keep keep) {
    std::map<long, std::string> out;
    auto add = [&out, &keep](const auto& rows) {
        for (const Row& r : rows)
            if (keep(r))
                out.emplace(r.id, r.name);
    };
    if (library)
        add(kLibraryRows);
    else
        add(kRows);
    return out;
}

// Command ids of the workstation's resources or the chart library's, by number.
std::map<long, std::string> CommandNames(bool library) {
    return NamesWhere(library, [](const Row& r) { return IsCommandKind(r.kind); });
}

// Every number a resource of the workstation or of the chart library is known by, but
// controls (their numbers repeat from dialog to dialog) and the resource editor's bookkeeping
// values.
std::map<long, std::string> ResourceNames(bool library) {
    return NamesWhere(library, [](const Row& r) {
        return std::string_view(r.kind) != "control" && std::string_view(r.kind) != "editor";
    });
}

// A constant or enumerator defined as a res:: value or a bare number.
struct SecondName {
    int line;
    std::string name, value;
};

// The definitions of constants and enumerators in code (comments and literals blanked).
std::vector<SecondName> Definitions(const std::string& code) {
    std::vector<SecondName> out;
    static const std::regex declaration(R"((constexpr|enum)[^;{]*(\{[^}]*\}|[^;]*;))");
    static const std::regex definition(
        R"((?:^|[^\w.>:])(\w+)\s*=\s*((?:\w+::)*res::\w+|\d+)\s*[,;}])");
    for (auto d = std::sregex_iterator(code.begin(), code.end(), declaration);
         d != std::sregex_iterator(); ++d) {
        const std::string text = d->str();
        const int at = int(std::count(code.begin(), code.begin() + d->position(), '\n')) + 1;
        for (auto m = std::sregex_iterator(text.begin(), text.end(), definition);
             m != std::sregex_iterator(); ++m) {
            const int line =
                at + int(std::count(text.begin(), text.begin() + m->position(1), '\n'));
            out.push_back({line, (*m)[1], (*m)[2]});
        }
    }
    return out;
}

// The name a definition gives a second time, or nothing: an alias of another res:: name (one
// of the same name only re-exports it), or a named resource's number under a resource-like
// name.
std::optional<std::string> SecondNameOf(const SecondName& d,
                                        const std::map<long, std::string>& names) {
    if (const std::size_t at = d.value.rfind("res::"); at != std::string::npos) {
        const std::string target = d.value.substr(at + 5);
        if (target != d.name)
            return "res::" + target;
        return std::nullopt;
    }
    static const std::regex resourceLike(
        R"(^(k(Cmd|Command|Wm|Msg|Template|Dialog)\w*|k\w*(Menu|Template|Dialog|Command|ToolBar|Toolbar|Message)|ID[A-Z]*_\w+|Wm[A-Z]\w*|WM_\w+|Msg[A-Z]\w*)$)");
    if (!std::regex_match(d.name, resourceLike) || d.value.size() > 9)
        return std::nullopt;
    auto it = names.find(std::stol(d.value));
    if (it == names.end())
        return std::nullopt;
    return "res::" + it->second;
}

// Numbers that stay typed where they are, and why. A value of 0 stands for every number there.
struct Typed {
    const char* path; // a file, or a folder ending in '/'
    long value;
    const char* why;
};
const Typed kTyped[] = {
    {"workstation/resources/tests/", 0, "pin the numbers the names stand for"},
    {"workstation/toolkit/tests/ResourceSymbolsTest.cpp", 0, "pins names to their numbers"},
    {"workstation/toolkit/tests/SharedHelpersTest.cpp", 0, "menus of its own with made-up ids"},
    {"workstation/shell/ReBarInfo.h", 0, "band positions, not resource numbers"},
    // Tests that pin the column visuals' numbers, and these rows that name them.
    {"workstation/shell/tests/CommandAuditTest.cpp", 32886, "the rows below name it"},
    {"workstation/shell/tests/CommandAuditTest.cpp", 32915, "the rows below name it"},
    {"workstation/views/tests/GridToolWindowsTest.cpp", 32886, "column visuals: type Long"},
    {"workstation/views/tests/GridViewTest.cpp", 32915, "just past the list visuals' numbers"},
    // Dialogs of the tests' own.
    {"workstation/toolkit/tests/ThemedDialogTest.cpp", 0, "templates of its own"},
    {"workstation/toolkit/tests/ThemedPagesTest.cpp", 0, "templates of its own"},
    {"workstation/toolkit/tests/RibbonTest.cpp", 0, "templates of its own"},
    {"workstation/toolkit/tests/MessageBoxTest.cpp", 100, "a command of its own window"},
};

bool IsTyped(const std::string& path, long value) {
    for (const Typed& t : kTyped)
        if (path.rfind(t.path, 0) == 0 && (t.value == 0 || t.value == value))
            return true;
    return false;
}

// The names of the menu items and tool-bar buttons of a resource file.
std::set<std::string> ItemNames(const fs::path& file) {
    std::set<std::string> out;
    std::istringstream in(Read(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, name;
        words >> word >> name;
        if ((word == "ITEM" || word == "BUTTON") && !name.empty() &&
            !std::isdigit(static_cast<unsigned char>(name[0])))
            out.insert(name);
    }
    return out;
}

using Resolve = std::optional<int> (*)(std::string_view);

// The control numbers of each dialog of a resource file's text, by the dialog's name.
std::map<std::string, std::set<long>> DialogControls(const std::string& text, Resolve resolve) {
    std::map<std::string, std::set<long>> out;
    std::istringstream in(text);
    std::string dialog;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word, name;
        words >> word >> name;
        if (word == "DIALOG") {
            dialog = name;
            out[dialog];
        } else if (word == "END") {
            dialog.clear();
        } else if (word == "CONTROL" && !dialog.empty()) {
            if (const std::optional<int> id = resolve(name); id && *id > 2)
                out[dialog].insert(*id);
        }
    }
    return out;
}
std::map<std::string, std::set<long>> DialogControls(const fs::path& file, Resolve resolve) {
    return DialogControls(Read(file), resolve);
}

// The dialogs a text names by res:: name.
std::set<std::string> NamedDialogs(const std::string& code) {
    static const std::regex dialog(R"(res::(IDD_\w+))");
    std::set<std::string> out;
    for (auto m = std::sregex_iterator(code.begin(), code.end(), dialog);
         m != std::sregex_iterator(); ++m)
        out.insert((*m)[1]);
    return out;
}

// Numbers that type a control of one of the dialogs the code names, wherever they stand: a
// constant, a call's argument, a table's entry, a case label (control numbers start at 1000;
// below are the dialog buttons and counts).
std::vector<std::string> TypedControls(const std::string& code,
                                       const std::set<std::string>& dialogs,
                                       const std::map<std::string, std::set<long>>& controls) {
    std::vector<std::string> out;
    for (const Literal& l : Literals(code)) {
        if (l.value < 1000)
            continue;
        for (const std::string& name : dialogs) {
            auto it = controls.find(name);
            if (it != controls.end() && it->second.count(l.value)) {
                out.push_back(std::to_string(l.line) + " " + std::to_string(l.value) + " is a " +
                              name + " control");
                break;
            }
        }
    }
    return out;
}

// The numbers a regular expression's calls take (its second group), but 0 and the dialog's OK and
// Cancel.
std::vector<Literal> NumbersPassed(const std::string& code, const std::regex& call) {
    std::vector<Literal> out;
    for (auto m = std::sregex_iterator(code.begin(), code.end(), call); m != std::sregex_iterator();
         ++m) {
        const std::string digits = (*m)[2];
        if (digits.size() > 9)
            continue;
        const long value = std::stol(digits);
        if (value > 2)
            out.push_back(
                {int(std::count(code.begin(), code.begin() + m->position(2), '\n')) + 1, value});
    }
    return out;
}

// Numbers passed straight to a call that takes a dialog template or a control, as its first
// argument or after a window.
std::vector<Literal> NumbersPassedToResourceCalls(const std::string& code) {
    static const std::regex call(
        R"(\b(Dialog|DialogBar|TD1|TPropertyPage|GPage|GPropPage|DefPage|RForm|GetDlgItem|GetDlgItemText|SetDlgItemText|CheckDlgButton|IsDlgButtonChecked|CheckRadioButton|FindControl|SendDlgItemMessage|ExchangeCheck|ExchangeText|ExchangeNumber|ExchangeDouble|LoadMenu|LoadString)\s*\(\s*(?:[\w:.>*&-]*(?:\(\))?\s*,\s*)?(\d+)\s*[,)])");
    return NumbersPassed(code, call);
}

// Numbers passed straight to a look-up by id: a command's handler, a menu, a string, a picture
// (after its kind), a window message (first, or after the window it goes to). Counts and message
// parameters pass the same calls, so only a number some resource goes by is one.
std::vector<Literal> NumbersPassedToLookUps(const std::string& code) {
    static const std::regex first(
        R"(\b(AddCommand|AddUpdate|FindMenu|FindToolBar|FindDialog|LoadStringOr|FindString|LoadLibraryCursor|SendMessage|PostMessage)\s*\(\s*(\d+)\s*[,)])");
    static const std::regex second(
        R"(\b(LoadImage|FindData|Send|Post)\s*\(\s*[\w:.>*&-]*(?:\(\))?\s*,\s*(\d+)\s*[,)])");
    std::vector<Literal> out = NumbersPassed(code, first);
    for (const Literal& l : NumbersPassed(code, second))
        out.push_back(l);
    std::sort(out.begin(), out.end(), [](const Literal& a, const Literal& b) {
        return std::pair{a.line, a.value} < std::pair{b.line, b.value};
    });
    return out;
}

// Numbers a case label or a comparison tests an id against, where a message or command id
// would stand.
std::vector<Literal> NumbersCompared(const std::string& code) {
    static const std::regex compared(R"((\bcase|==|!=)\s*(\d+)\b)");
    return NumbersPassed(code, compared);
}

// The numbers of the messages and commands of the workstation's or the chart library's list.
std::map<long, std::string> MessageAndCommandNames(bool library) {
    return NamesWhere(library, [](const Row& r) {
        return IsCommandKind(r.kind) || std::string_view(r.kind) == "message";
    });
}

} // namespace source

// A path from the source root.
std::filesystem::path fs_path(const std::string& relative) {
    return std::filesystem::path(QEB_SOURCE_DIR) / relative;
}

namespace {
// What a scan found, a line each, for its failure message.
std::string Listed(const std::vector<std::string>& found) {
    std::string listed;
    for (const std::string& f : found)
        listed += "\n  " + f;
    return listed;
}
} // namespace

// A command's number is its resource name everywhere outside the resources, so a menu item can
// be followed to its handler by name.
TEST(CommandNames, NoCommandNumberIsTypedOutsideTheResources) {
    const std::map<long, std::string> workstation = source::CommandNames(false),
                                      library = source::CommandNames(true);
    ASSERT_FALSE(workstation.empty() || library.empty());
    std::vector<std::string> found;
    for (const std::string& path :
         source::CodeFiles({"workstation", "tools", "bench", "charting"})) {
        const std::map<long, std::string>& names = source::InLibrary(path) ? library : workstation;
        const std::string code = source::CodeOnly(source::Read(fs_path(path)));
        for (const source::Literal& l : source::Literals(code)) {
            // Below the library's range the numbers are dialogs, controls and run-time ranges.
            if (l.value < 32768)
                continue;
            auto it = names.find(l.value);
            if (it != names.end() && !source::IsTyped(path, l.value))
                found.push_back(path + ":" + std::to_string(l.line) + " " +
                                std::to_string(l.value) + " is res::" + it->second);
        }
    }
    EXPECT_TRUE(found.empty()) << found.size() << " typed command numbers:" << Listed(found);
}

// No resource number has a second name in code: no constant or enumerator stands for another
// res:: name or for a named dialog's, menu's, message's or command's bare number.
TEST(CommandNames, NoResourceNumberHasASecondNameInCode) {
    const std::map<long, std::string> workstation = source::ResourceNames(false),
                                      library = source::ResourceNames(true);
    std::vector<std::string> found;
    for (const std::string& path :
         source::CodeFiles({"workstation", "tools", "bench", "charting"})) {
        if (source::IsTyped(path, 0))
            continue;
        const std::map<long, std::string>& names = source::InLibrary(path) ? library : workstation;
        const std::string code = source::CodeOnly(source::Read(fs_path(path)));
        for (const source::SecondName& d : source::Definitions(code))
            if (const std::optional<std::string> name = source::SecondNameOf(d, names))
                found.push_back(path + ":" + std::to_string(d.line) + " " + d.name + " = " +
                                d.value + " names " + *name + " again");
    }
    EXPECT_TRUE(found.empty()) << found.size() << " second names:" << Listed(found);
}

// The chart library's symbols and the workstation's agree: the chart view's commands the
// workstation's resources carry, and every other name both tables hold (the chart window's
// indicator items, the messages to the main window), have one name and one number; the library
// gives no number two names of one kind (controls only within a dialog, which the resource scan
// checks).
TEST(CommandNames, TheChartLibraryAndTheWorkstationSpellEachSymbolAlike) {
    std::map<std::pair<std::string, int>, std::string> byNumber;
    std::map<std::string, int> library;
    for (const source::Row& r : source::kLibraryRows) {
        library.emplace(r.name, r.id);
        if (std::string_view(r.kind) == "control")
            continue;
        const auto [it, fresh] = byNumber.emplace(std::pair{std::string(r.kind), r.id}, r.name);
        EXPECT_TRUE(fresh) << r.kind << " " << r.id << " is " << it->second << " and " << r.name;
    }
    std::size_t shared = 0;
    for (const source::Row& r : source::kRows) {
        auto it = library.find(r.name);
        if (std::string_view(r.kind) == "chartcommand") {
            EXPECT_NE(it, library.end()) << r.name << " " << r.id << " is no library name";
        }
        if (it == library.end())
            continue;
        ++shared;
        EXPECT_EQ(it->second, r.id) << r.name;
    }
    EXPECT_GT(shared, 50u);
}

// The scans see through comments and literals and keep the lines they count.
TEST(CommandNames, TheScansReadOnlyCode) {
    const std::string text =
        "int a = 31049; // 31050\n"
        "/* 31051\n 31052 */ auto s = \"31053\"; char c = '3';\n"
        "auto r = R\"x(31054)x\"; int b = 0x7A01u, d = 0x80C0FF, e = k31055;\n";
    std::vector<std::pair<int, long>> got;
    for (const source::Literal& l : source::Literals(source::CodeOnly(text)))
        got.push_back({l.line, l.value});
    EXPECT_EQ(got, (std::vector<std::pair<int, long>>{{1, 31049}, {4, 0x7A01}}));

    // Second names: an alias, a named number under a resource-like name, in a declaration or
    // an enum; not a re-export under the same name, a member set at run time, a count or a
    // number the resources do not name.
    const std::map<long, std::string> names = {{res::IDD_DIALOG2, "IDD_DIALOG2"},
                                               {res::ID_CROSS_HAIR, "ID_CROSS_HAIR"}};
    const std::string code =
        source::CodeOnly("static constexpr int kTemplate = 133, kCount = 133;\n"
                         "inline constexpr std::uint32_t kCmdCross = res::ID_CROSS_HAIR,\n"
                         "    WmSame = res::WmSame;\n"
                         "enum : int { IdMine = 5, ID_CROSS = 32829 };\n"
                         "void f() { item.id = res::ID_TEST; kCmdOther = res::ID_TEST; }\n"
                         "constexpr int kMenuOther = 134; // \"= res::ID_X;\"\n");
    std::vector<std::string> second;
    for (const source::SecondName& d : source::Definitions(code))
        if (const std::optional<std::string> name = source::SecondNameOf(d, names))
            second.push_back(std::to_string(d.line) + " " + d.name + " " + *name);
    EXPECT_EQ(second, (std::vector<std::string>{"1 kTemplate res::IDD_DIALOG2",
                                                "2 kCmdCross res::ID_CROSS_HAIR",
                                                "4 ID_CROSS res::ID_CROSS_HAIR"}));
}

// A control goes by the name its dialog's template writes it with: no number of the code types a
// control of a dialog its file names, and no call takes a template's, a control's, a menu's, a
// string's, a picture's or a message's bare number. The chart library's code is read against its
// own templates.
TEST(CommandNames, NoDialogOrControlNumberIsTypedInCode) {
    const std::map<std::string, std::set<long>> workstation = source::DialogControls(
                                                    fs_path("workstation/resources/Olbem.rsc"),
                                                    &ResolveResourceSymbol),
                                                library = source::DialogControls(
                                                    fs_path("charting/resources/Vantrel.rsc"),
                                                    &vantrel::LibraryResourceSymbol);
    ASSERT_GT(workstation.size(), 50u);
    ASSERT_GT(library.size(), 10u);
    const std::map<long, std::string> workstationNames = source::ResourceNames(false),
                                      libraryNames = source::ResourceNames(true);
    const std::map<long, std::string> workstationIds = source::MessageAndCommandNames(false),
                                      libraryIds = source::MessageAndCommandNames(true);
    std::vector<std::string> found;
    for (const std::string& path :
         source::CodeFiles({"workstation", "tools", "bench", "charting"})) {
        const std::string code = source::CodeOnly(source::Read(fs_path(path)));
        if (!source::IsTyped(path, 0)) {
            // A class's header types what its source file's dialog holds.
            std::string both = code;
            const std::filesystem::path file(path);
            for (const char* ext : {".h", ".cpp"}) {
                const std::filesystem::path sibling =
                    std::filesystem::path(file).replace_extension(ext);
                if (sibling != file && std::filesystem::exists(fs_path(sibling.generic_string())))
                    both += source::CodeOnly(source::Read(fs_path(sibling.generic_string())));
            }
            for (const std::string& f :
                 source::TypedControls(code, source::NamedDialogs(both),
                                       source::InLibrary(path) ? library : workstation))
                if (!source::IsTyped(path, std::stol(f.substr(f.find(' ') + 1))))
                    found.push_back(path + ":" + f);
        }
        for (const source::Literal& l : source::NumbersPassedToResourceCalls(code))
            if (!source::IsTyped(path, l.value))
                found.push_back(path + ":" + std::to_string(l.line) + " " +
                                std::to_string(l.value) + " passed as a number");
        const std::map<long, std::string>& names =
            source::InLibrary(path) ? libraryNames : workstationNames;
        for (const source::Literal& l : source::NumbersPassedToLookUps(code))
            if (auto it = names.find(l.value); it != names.end() && !source::IsTyped(path, l.value))
                found.push_back(path + ":" + std::to_string(l.line) + " " +
                                std::to_string(l.value) + " passed for res::" + it->second);
        const std::map<long, std::string>& ids =
            source::InLibrary(path) ? libraryIds : workstationIds;
        for (const source::Literal& l : source::NumbersCompared(code))
            if (auto it = ids.find(l.value); it != ids.end() && !source::IsTyped(path, l.value))
                found.push_back(path + ":" + std::to_string(l.line) + " " +
                                std::to_string(l.value) + " compared for res::" + it->second);
    }
    EXPECT_TRUE(found.empty()) << found.size() << " typed resource numbers:" << Listed(found);
}

// The chart library's numbers are its own range: no number of its code or tests is one its
// symbol list names (a dialog, control, string, cursor, menu, message or command).
TEST(CommandNames, NoNumberOfTheChartLibraryIsTyped) {
    std::map<long, std::string> names;
    for (const source::Row& r : source::kLibraryRows)
        if (r.id >= 1000)
            names.emplace(r.id, r.name);
    std::vector<std::string> found;
    for (const std::string& path : source::CodeFiles({"charting"}))
        for (const source::Literal& l :
             source::Literals(source::CodeOnly(source::Read(fs_path(path)))))
            if (auto it = names.find(l.value); it != names.end())
                found.push_back(path + ":" + std::to_string(l.line) + " " +
                                std::to_string(l.value) + " is res::" + it->second);
    EXPECT_TRUE(found.empty()) << found.size() << " typed library numbers:" << Listed(found);
}

// The control scans: a typed control of a named dialog, wherever it stands, a number passed to a
// resource or message call and a number compared with an id are found; a named control, a number
// that is no control of the dialog, a small count and a number in a comment or a text are not.
TEST(CommandNames, TheControlScansFindTypedControls) {
    const std::map<std::string, std::set<long>> controls = {{"IDD_CLUB", {1309, 1015, 1350}},
                                                            {"IDD_HTML", {1142}}};
    const std::string code = source::CodeOnly(
        "class ClubDlg : public Dialog { // res::IDD_HTML 1142\n"
        "    enum { kNote = 1309, kOther = 1142, kRows = 3 };\n"
        "    static constexpr int kNamed = res::IDC_CLUB_NOTE_ENG, kTimer = 1015;\n"
        "    ClubDlg() : Dialog(res::IDD_CLUB, nullptr) {}\n"
        "};\n"
        "auto* d = new Dialog(372, parent); GetDlgItemText(1309); FindControl(bar, 1326);\n"
        "SetDlgItemText(res::IDC_X, \"1309\"); CheckDlgButton(IDOK, 1);\n"
        "GetDlgItem(2); Dialog(kTemplate, this);\n"
        "switch (id) { case 1350: ExchangeCheck(1015, on, save); }\n"
        "const Swatch swatches[] = {{1350, res::ID_EVEN}}; colour[id - 1350] = 0;\n"
        "LoadStringOr(3216, \"%s\"); FindData(\"CURSOR\", 3012); Send(m_view.data(), 1570, 0);\n"
        "LoadMenu(3004); PostMessage(res::WmChartRegister, 0); LoadImage(\"CURSOR\", 3);\n"
        "FindControl(frame->InformationBar(), 1239); pane->SendMessage(4062, 22, 0);\n"
        "LoadStringOr(57805, \"Password 2\"); view->SendMessage(CM_GETVALUE, 22, 0);\n"
        "if (msg == 4062 || count != 3 || id == res::ID_X) {} switch (m) { case 1570: }\n");
    EXPECT_EQ(
        source::TypedControls(code, source::NamedDialogs(code), controls),
        (std::vector<std::string>{"2 1309 is a IDD_CLUB control", "3 1015 is a IDD_CLUB control",
                                  "6 1309 is a IDD_CLUB control", "9 1350 is a IDD_CLUB control",
                                  "9 1015 is a IDD_CLUB control", "10 1350 is a IDD_CLUB control",
                                  "10 1350 is a IDD_CLUB control"}));
    std::vector<std::pair<int, long>> passed;
    for (const source::Literal& l : source::NumbersPassedToResourceCalls(code))
        passed.push_back({l.line, l.value});
    EXPECT_EQ(passed, (std::vector<std::pair<int, long>>{
                          {6, 372}, {6, 1309}, {6, 1326}, {9, 1015}, {12, 3004}, {13, 1239}}));
    // Look-ups: the id first, or after the window or the kind; a message's parameters are not.
    passed.clear();
    for (const source::Literal& l : source::NumbersPassedToLookUps(code))
        passed.push_back({l.line, l.value});
    EXPECT_EQ(passed, (std::vector<std::pair<int, long>>{
                          {11, 1570}, {11, 3012}, {11, 3216}, {12, 3}, {13, 4062}, {14, 57805}}));
    // Comparisons and case labels.
    passed.clear();
    for (const source::Literal& l : source::NumbersCompared(code))
        passed.push_back({l.line, l.value});
    EXPECT_EQ(passed,
              (std::vector<std::pair<int, long>>{{9, 1350}, {15, 4062}, {15, 3}, {15, 1570}}));
}

// Every item a menu or tool bar of the workstation's or the chart library's resource files
// offers names a command some code registers by that name: a search for the item's name leads
// from the item to its handler. A run of items is registered from its first name.
TEST(CommandNames, EveryMenuAndToolBarItemIsRegisteredByItsName) {
    std::string code;
    for (const std::string& path : source::CodeFiles({"workstation", "charting"})) {
        if (path.find("/tests/") != std::string::npos)
            continue;
        code += source::CodeOnly(source::Read(fs_path(path)));
    }
    // Items a handler takes as one run of ids, from the first name to the last.
    struct Run {
        const char* first;
        const char* last;
    };
    const Run runs[] = {
        {"ID_CELLS_FORMAT", "ID_CELLS_NOTRANSLATE"},          // the full quote's cell items
        {"ID_POSCOPTEXT_ID_ISIN", "ID_POSCOPTEXT_ID_SYMBOL"}, // the position display's name kinds
    };
    // Items whose ids a popup fills in when it opens, and the chart library's items no code
    // handles (they show greyed: the bottom bar's Chart, the axis's and the view's Properties).
    const std::set<std::string> filled = {
        "ID_MARKET_JUNK",    "ID_LIST_ALLOW_0", "ID_LIST_STOP_0",     "ID_FROMLIST_JUNK",
        "ID_FILE_MRU_FILE1", "ID_CHART",        "ID_AXIS_PROPERTIES", "ID_VIEW_PROPERTIES"};
    auto word = [](const std::string& text, const std::string& name) {
        for (std::size_t at = text.find(name); at != std::string::npos;
             at = text.find(name, at + 1)) {
            const std::size_t end = at + name.size();
            auto part = [&](std::size_t k) {
                return k < text.size() &&
                       (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_');
            };
            if ((at == 0 || !part(at - 1)) && !part(end))
                return true;
        }
        return false;
    };
    using Resolve = std::optional<int> (*)(std::string_view);
    const std::pair<const char*, Resolve> files[] = {
        {"workstation/resources/Olbem.rsc", &ResolveResourceSymbol},
        {"langres/Zorvania.rsc", &ResolveResourceSymbol},
        {"charting/resources/Vantrel.rsc", &vantrel::LibraryResourceSymbol},
        {"charting/resources/VantrelResa.rsc", &vantrel::LibraryResourceSymbol},
    };
    auto inRun = [&](Resolve resolve, int id) {
        for (const Run& r : runs) {
            const std::optional<int> first = resolve(r.first);
            const std::optional<int> last = resolve(r.last);
            if (first && last && id >= *first && id <= *last &&
                word(code, std::string("res::") + r.first))
                return true;
        }
        return false;
    };
    for (const auto& [file, resolve] : files) {
        SCOPED_TRACE(file);
        const std::set<std::string> items = source::ItemNames(fs_path(file));
        EXPECT_GT(items.size(), 20u);
        std::vector<std::string> unnamed;
        for (const std::string& name : items) {
            if (filled.count(name) || word(code, "res::" + name))
                continue;
            const std::optional<int> id = resolve(name);
            if (id && inRun(resolve, *id))
                continue;
            unnamed.push_back(name);
        }
        std::string listed;
        for (const std::string& n : unnamed)
            listed += " " + n;
        std::cout << file << ": " << items.size() << " items, " << unnamed.size()
                  << " registered by no name:" << listed << "\n";
        EXPECT_TRUE(unnamed.empty()) << listed;
    }
}

namespace source {

// What a resource file writes as a number: a menu, tool bar, item, button, dialog, control (but
// the statics no code reads, -1), string or data entry. Returns "line text" rows.
std::vector<std::string> NumberedResources(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    int line = 0;
    bool strings = false;
    for (std::string row; std::getline(in, row);) {
        ++line;
        std::istringstream words(row);
        std::string word, name;
        words >> word >> name;
        if (word == "STRINGTABLE") {
            strings = true;
            continue;
        }
        if (word == "END")
            strings = false;
        if (word == "DATA")
            words >> name; // DATA <kind> <id>
        const std::string& id = strings ? word : name;
        const bool number = !id.empty() && (std::isdigit(static_cast<unsigned char>(id[0])) ||
                                            (id[0] == '-' && id != "-1"));
        const bool entry = strings ? !word.empty() && word[0] != '#' && word != "END"
                                   : word == "ITEM" || word == "BUTTON" || word == "MENU" ||
                                         word == "TOOLBAR" || word == "DIALOG" ||
                                         word == "CONTROL" || word == "DATA";
        if (entry && number)
            out.push_back(std::to_string(line) + " " + row.substr(0, 60));
    }
    return out;
}

// Controls of one dialog that come to the same number under two names.
std::vector<std::string> NumbersTwiceInADialog(const std::string& text, Resolve resolve) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string dialog;
    std::map<int, std::string> seen;
    for (std::string row; std::getline(in, row);) {
        std::istringstream words(row);
        std::string word, name;
        words >> word >> name;
        if (word == "DIALOG") {
            dialog = name;
            seen.clear();
        } else if (word == "END") {
            dialog.clear();
        } else if (word == "CONTROL" && !dialog.empty()) {
            const std::optional<int> id = resolve(name);
            if (!id || *id < 0)
                continue;
            const auto [it, fresh] = seen.emplace(*id, name);
            if (!fresh && it->second != name)
                out.push_back(dialog + " " + std::to_string(*id) + " " + it->second + " " + name);
        }
    }
    return out;
}

} // namespace source

// An entry written as a bare number would be found by no search: every menu, tool bar, item,
// button, dialog, control, string and data entry of both resource sets and the chart library's
// goes by a name its symbol list gives, and within a dialog no number has two names.
TEST(CommandNames, NoResourceIsWrittenAsANumber) {
    using Resolve = source::Resolve;
    const std::tuple<const char*, Resolve, int> files[] = {
        {"workstation/resources/Olbem.rsc", &ResolveResourceSymbol, 400},
        {"langres/Zorvania.rsc", &ResolveResourceSymbol, 400},
        {"charting/resources/Vantrel.rsc", &vantrel::LibraryResourceSymbol, 100},
        {"charting/resources/VantrelResa.rsc", &vantrel::LibraryResourceSymbol, 100}};
    for (const auto& [file, resolve, controls] : files) {
        SCOPED_TRACE(file);
        const std::string text = source::Read(fs_path(file));
        EXPECT_EQ(source::NumberedResources(text), std::vector<std::string>{});
        EXPECT_EQ(source::NumbersTwiceInADialog(text, resolve), std::vector<std::string>{});
        std::size_t named = 0;
        for (const auto& [dialog, numbers] : source::DialogControls(text, resolve))
            named += numbers.size();
        EXPECT_GT(named, std::size_t(controls));
    }
}

// The resource file scans: numbered entries of every kind are found, named ones, statics,
// comments and captions are not; two names for one number in a dialog are found, one name in
// two dialogs is not.
TEST(CommandNames, TheResourceScansFindNumbers) {
    const std::string text = "# DIALOG 3002 in a comment\n"
                             "STRINGTABLE\n"
                             "IDS_NAMED \"3200\"\n"
                             "3201 \"Close\"\n"
                             "END\n"
                             "DIALOG 3005 0 0 150 52 CAPTION \"Angle\"\n"
                             "CONTROL -1 Static SS_LEFT 7 10 40 8 \"Angle:\"\n"
                             "CONTROL 3046 Edit ES_NUMBER 50 8 40 12 \"\"\n"
                             "END\n"
                             "DIALOG IDD_ONE 0 0 10 10\n"
                             "CONTROL IDC_FIRST Edit 0 0 1 1 \"\"\n"
                             "CONTROL IDC_SECOND Edit 0 0 1 1 \"\"\n"
                             "CONTROL IDOK Button 0 0 1 1 \"OK\"\n"
                             "END\n"
                             "DIALOG IDD_TWO 0 0 10 10\n"
                             "CONTROL IDC_FIRST Edit 0 0 1 1 \"\"\n"
                             "END\n"
                             "MENU IDR_NAMED\n"
                             "ITEM 32850 \"Test\"\n"
                             "ITEM ID_NAMED \"3004\"\n"
                             "END\n"
                             "TOOLBAR 3011 9 9\n"
                             "BUTTON ID_NAMED\n"
                             "END\n"
                             "DATA CURSOR 3012 \"7 7|\"\n"
                             "DATA BITMAP IDB_NAMED \"Mark.xpm\"\n";
    EXPECT_EQ(source::NumberedResources(text),
              (std::vector<std::string>{
                  "4 3201 \"Close\"", "6 DIALOG 3005 0 0 150 52 CAPTION \"Angle\"",
                  "8 CONTROL 3046 Edit ES_NUMBER 50 8 40 12 \"\"", "19 ITEM 32850 \"Test\"",
                  "22 TOOLBAR 3011 9 9", "25 DATA CURSOR 3012 \"7 7|\""}));
    const source::Resolve resolve = [](std::string_view name) -> std::optional<int> {
        if (name == "IDC_FIRST" || name == "IDC_SECOND")
            return 1200;
        if (name == "IDOK")
            return 1;
        return std::nullopt;
    };
    EXPECT_EQ(source::NumbersTwiceInADialog(text, resolve),
              (std::vector<std::string>{"IDD_ONE 1200 IDC_FIRST IDC_SECOND"}));
}

} // namespace olbem
