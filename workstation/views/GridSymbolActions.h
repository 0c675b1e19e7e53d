#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Language.h"
#include "platform/gui/Window.h"

namespace platform::gui {
class CmdTarget;
class Document;
class MDIChildWnd;
} // namespace platform::gui

namespace olbem {

class GridAlarm;
class GridLinks;
class GridMenus;
class GridSheetDialog;
class GridView;
class GridViewCore;
class GridViewDrops;
class TList;

// A grid view's actions on its selected symbol: the windows it opens on it (news, history,
// trades, charts, orders, a sector's copy), the pass commands, the wallpaper switch, and the
// messages that reach the view's links, drops and menus.
class GridSymbolActions {
public:
    // What the actions need of their view: the target their commands are registered on and
    // the keys' commands run through, the parts the view's messages go to, its list and
    // language, its selection, its current row, its answer to a followed symbol, its frame,
    // document and caption, the workbook dialog, the view rebuilt, the wallpaper's place,
    // the query opened again and the document marked. `self` is only handed on: to the
    // application's openers and upload, to the information dialog and to a sector's copy.
    struct Host {
        platform::gui::CmdTarget& target;
        GridView* self = nullptr;
        GridViewCore& core;
        GridLinks& links;
        GridAlarm& alarm;
        GridViewDrops& drops;
        GridMenus& menus;
        std::function<TList&()> list;
        std::function<platform::Language()> language;
        std::function<int()> firstSelectedRow;
        std::function<std::string(int row, bool fallback)> symbolOfRow;
        std::function<std::vector<std::string>()> selectedSymbols;
        std::function<void(int row)> setCurrentRow;
        std::function<int(int code, std::string& symbol)> followSymbol;
        std::function<platform::gui::MDIChildWnd*()> frame;
        std::function<platform::gui::Document*()> document;
        std::function<void(const std::string& caption)> setCaption;
        std::function<GridSheetDialog&()> sheetLink;
        std::function<void()> reattachView;
        std::function<void()> placeWallpaperFrame;
        std::function<void()> requery;
        std::function<void()> markModified;
    };

    explicit GridSymbolActions(Host host) : m_host(std::move(host)) {}

    void Register();
    // The view's messages these take; none for the rest.
    std::optional<platform::gui::LRESULT> OnMessage(std::uint32_t msg, platform::gui::WPARAM wParam,
                                                    platform::gui::LPARAM lParam);
    void OnSymbolSelected(int row);
    // The selection question (code 100) or a master's symbol; the answer code.
    int FollowSymbol(int code, std::string& symbol);
    // A key's opener on the first selected row; 0 without one.
    int DoAction(int action);
    void OnSymbolTrades();
    void OpenNewsPage();
    GridView* OnHistory(bool link);
    void OnPassSelected(bool allow);
    GridView* OnDuplicateSector();
    void OnWallpaper();
    void ReportUndefinedSymbol();

private:
    Host m_host;
};

} // namespace olbem
