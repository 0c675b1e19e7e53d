#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/core/Language.h"
#include "workstation/community/WebPageView.h"
#include "workstation/views/GridListCommands.h"
#include "workstation/views/TablePicker.h"

namespace platform::gui {
class View;
}

// The views a grid view or the application opens for a symbol or a symbol list: copies of a
// view, a view restricted to a list, the order views, the full quote, history and trades
// views and the company news page; and the allow and stop lines for the streams.
namespace olbem {

class AppDocuments;
class COlbemApp;
class GridView;

class GridOpeners : public GridOpenerPort {
public:
    struct Services {
        // A line on the main server connection; by default the application's market session.
        std::function<int(const std::string&)> sendToServer;
        // The main frame's pass flags; by default the main frame's.
        std::function<int()> passFlags;
    };

    // Becomes the grid views' opener port, and the market list views' services, while it
    // lives.
    GridOpeners(COlbemApp& app, AppDocuments& docs);
    ~GridOpeners() override;
    Services& GetServices() { return m_services; }

    // Side 1 sell, 0 buy. Null when the symbol cannot be quoted or nothing opened.
    GridView* OpenOrdersView(GridView& source, const std::string& symbol, int side) override;
    // `language`: the view's when opened from a view, the interface's from the application.
    GridView* OpenFullQuoteView(const std::string& symbol, platform::Language language) override;
    GridView* OpenHistoryView(const std::string& symbol, platform::Language language) override;
    GridView* OpenTradesView(const std::string& symbol, platform::Language language) override;
    bool OpenChart(const std::string& symbol, int unit, int count) override;
    GridView* OpenSelection(const std::string& fileName, const std::string& symbol) override;
    WebPageView* OpenCompanyNewsPage(const std::string& symbolNumber);

    GridView* OpenListView(GridView& source, int listId) override;
    GridView* DuplicateAll(GridView& source) override;
    GridView* DuplicateEmpty(GridView& source) override;
    void SendPass(bool allow, const std::string& target) override;

    // Whether any symbol list has members.
    static bool HasSymbolLists();
    // Pass flags bit 1: the market-by-price stream.
    bool IsPriceStreamOn() const { return (PassFlags() & 2) != 0; }

private:
    int Send(const std::string& line);
    int PassFlags() const;
    // The first view of a new document of the docName, when it is a grid view.
    GridView* OpenGrid(const std::string& docName);
    // The same for one symbol; none for a symbol no filter may hold.
    GridView* OpenSymbolGrid(const std::string& docName, const std::string& symbol);
    // The view follows the symbol and shows its rows only; its definition, for the rest.
    static ViewDefinition& FollowSymbol(GridView& view, const std::string& symbol);
    // A new market view with the source's definition.
    GridView* OpenCopyOf(GridView& source);
    // The source's list looks (colours, fonts, lines) on the view.
    static void CopyLooks(GridView& source, GridView& view);
    std::string SymbolName(const std::string& symbol, platform::Language language) const;
    void SizeFrameToColumns(GridView& view);
    // Opens the view's query and sizes its frame to the columns; the view.
    GridView* QueryAndFit(GridView& view);
    // Titles the view (both halves or one) and opens its query; the view.
    GridView* TitleAndQuery(GridView& view, const std::string& caption);

    COlbemApp& m_app;
    AppDocuments& m_docs;
    Services m_services;
    std::unique_ptr<TablePickerSource> m_tables; // the market list views' picker and builder
};

} // namespace olbem
