#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/gui/Window.h"

namespace olbem {

class GridLinks;
class GridView;

// A grid view's actions on its selected symbol: the windows it opens on it (news, history,
// trades, charts, orders, a sector's copy), the pass commands, the wallpaper switch, and the
// messages that reach the view's links, drops and menus.
class GridSymbolActions {
public:
    GridSymbolActions(GridView& view, GridLinks& links) : m_view(view), m_links(links) {}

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
    GridView& m_view;
    GridLinks& m_links;
};

} // namespace olbem
