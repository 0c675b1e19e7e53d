#pragma once

#include "platform/core/Language.h"
#include "workstation/resources/ResourceIds.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::gui {
class Window;
}

// What a grid view's symbol actions, links, menus and drops ask of the application and the
// session. The shell installs one; tests install fakes. Without one a view sends nothing and
// opens nothing.
namespace olbem {

class GridView;
class XThemeBase;

// Link and selection messages between views (wParam, lParam):
// - res::WmDeleteSymbols: -, -: the drag source drops them
// - res::MsgSymbolSelected: code, std::string* symbol
// - res::MsgLinkFollower: 0 add, 1 remove: master handle
// - res::MsgLinkMaster: 0 add, 1 remove: follower handle
// The codes of res::MsgSymbolSelected.
inline constexpr int kSelectedCode = 0, kOpenerCode = 1, kQuestionCode = 100;

// Symbol-list items: res::CmdFromListFirst, res::CmdAllowListFirst or res::CmdStopListFirst plus
// the position of the list in its popup (at most kListsPerPopup per popup).
inline constexpr int kListsPerPopup = 100;

struct SymbolList {
    long id = 0;
    std::string name;
};

class GridActionServices {
public:
    virtual ~GridActionServices() = default;
    // A line for the market server; 0 when it was not queued.
    virtual int SendToServer(const std::string& text) = 0;
    // The symbols whose orders the session asks for again after each "AllSent".
    virtual void WatchOrders(const std::vector<std::string>& symbols) { (void)symbols; }
    // The symbol's name in the language; empty when unknown.
    virtual std::string SymbolName(const std::string& id, platform::Language language) {
        (void)language;
        return id;
    }
    virtual platform::Language InterfaceLanguage() { return platform::Language::English; }
    // A caption of the string `id` in both interface languages, "English|Arabic", with
    // `argument` in place of its "%s"; the English text alone here.
    virtual std::string TwoLanguageText(int id, const std::string& english,
                                        const std::string& argument) {
        (void)id;
        std::string text = english;
        if (const std::size_t at = text.find("%s"); at != std::string::npos)
            text.replace(at, 2, argument);
        return text;
    }
    // The main frame's pass flags (bit 1: the market-by-price stream).
    virtual int PassFlags() { return 0; }
    virtual bool HasAdminRights() { return false; }
    // A named right ("Club.Create", "ExcelLink.View"); the menus gray what is refused.
    virtual bool HasRight(const std::string& right) {
        (void)right;
        return true;
    }
    // Started with "/Quarnix": symbol drags carry the ';'-separated form as well.
    virtual bool QuarnixMode() { return false; }
    // The news page pattern (one "%s" for the symbol); empty for no page.
    virtual std::string NewsPattern() { return {}; }
    // The symbol lists ordered by their name in the language.
    virtual std::vector<SymbolList> SymbolLists(platform::Language language) {
        (void)language;
        return {};
    }
    // A new document of the template with a grid view (a hidden one when `show` is false);
    // null when none could be made.
    virtual GridView* OpenGridDocument(const std::string& templateName, bool show) {
        (void)templateName;
        (void)show;
        return nullptr;
    }
    virtual void OpenWebPage(const std::string& address) { (void)address; }
    // The main frame's theme editor on the view's theme; a null view lets it go (hidden when
    // it was editing that theme).
    virtual void BindThemeEditor(XThemeBase* theme, GridView* view) {
        (void)theme;
        (void)view;
    }
    // The layout file of the name in the data folder, read whole; empty when missing.
    virtual std::vector<std::uint8_t> ReadLayout(const std::string& fileName) {
        (void)fileName;
        return {};
    }
};

GridActionServices* GetGridActionServices();
void SetGridActionServices(GridActionServices* services);

// Windows of the grid views that other parts of the system make. Each is unset until its
// maker is built; a command that needs an unset one stays disabled. Listed in the shell's
// ServiceInventory.
struct GridWindowServices {
    // The upload of the view's document as a user object: its dialog, shown by the view.
    std::function<platform::gui::Window*(GridView& view)> upload;
};
GridWindowServices& GetGridWindowServices();

// Asks the server for a symbol's orders once per run and connection set: 1 when sent, 0 when
// the symbol was asked for already (the session asks again for all after "AllSent").
int RequestAllOrders(const std::string& symbol);
// Forgets the symbols asked for (tests).
void ResetOrderWatch();

} // namespace olbem
