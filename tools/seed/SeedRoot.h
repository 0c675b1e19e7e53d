#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace olbem {
class ViewDefinition;
}

// A new user's data root as start-up expects it: the local database with the reference
// tables filled from the loopback server's data set, its data-link file, the default
// workspace that shows the market, and the files the commands read from the start (the
// palette comes from its own tool).
namespace seed {

// Writes "QebLocal.mdb" (a SQLite file) and "qeblocal.udl" into `root`, replacing both.
// False with a message on failure.
bool WriteSeedDatabase(const std::filesystem::path& root, std::string* error);

// Writes "DEFAULT.STO" into `root`, replacing it: the workspace a user without a profile of
// their own starts with: the market watch, the most active symbols, the first symbol's daily
// chart and the symbol ticker. Each of the three windows is a file of its own beside it
// ("Market Watch.sav", "Most Active.sav", "Daily Chart.tgr"), written too. The chart's record needs
// the window layer: without an application object one is made offscreen for the call. False with a
// message on failure.
bool WriteDefaultProfile(const std::filesystem::path& root, std::string* error);

// The views of the default workspace, as their documents hold them.
olbem::ViewDefinition MarketWatchView();
olbem::ViewDefinition MostActiveView();
// The layout the grid's Trades action opens ("Symbol Trades.sav").
olbem::ViewDefinition SymbolTradesView();

// The broker views' layouts: "VeskOrders.sav", "VeskManOrders.sav", "VeskAcc.sav" and
// "Stock Holding.sav", every column their rules read, English and Arabic captions.
olbem::ViewDefinition BrokerOrdersView();
olbem::ViewDefinition BrokerManagerOrdersView();
olbem::ViewDefinition BrokerAccountsView();
olbem::ViewDefinition BrokerHoldingsView();
// A split document ("accmang.sel", "Holdings.sel"): a pane of the first kind with its
// definition, and one of the second below it when given. Empty when the window could not be
// made. Needs the window layer: without an application object one is made offscreen.
std::vector<std::uint8_t> SplitDocumentBytes(const char* first, const olbem::ViewDefinition& top,
                                             const char* second = nullptr,
                                             const olbem::ViewDefinition* below = nullptr);
// The clubs window ("Clubx.sel"): the clubs list beside a nested frame of members, item types
// and items, each pane a ComView with the clubs window's default definition.
std::vector<std::uint8_t> ClubsSelectionBytes();
// The names of the files WriteSeedRoot writes, in writing order.
// The full quote's layout ("_Sys_AllView.alv"): a symbol's figures, a label and a value a row.
std::vector<std::uint8_t> FullQuoteLayoutBytes();
// A split document of depth views, one row each, in the modes given (32 by price, 64 by
// order).
std::vector<std::uint8_t> DepthSelectionBytes(const std::vector<int>& modes);
// The Markets ("markets.sll", kind 1) and Statistics ("mbs.sll", kind 2) selection windows:
// the filter pane of the kind with every type of figure chosen, over the list of the kind's
// table. Empty for another kind or when the window could not be made. Needs the window layer:
// without an application object one is made offscreen.
std::vector<std::uint8_t> SelectionListBytes(int kind);
std::vector<std::string> SeedRootFiles();

// Writes every file of a new user's data root that `root` lacks: the database and its
// data-link file, "DEFAULT.STO", the column library "ZorvColumns.cld", the colour set
// "ZorvColors.clr", two symbol lists, the "Symbol Trades" layouts and the chart template
// "Moving Average.tlt" (candles, volume and a moving average) and the chart databases
// "ChartDatabases.dbm" (the local database's history table). A file that exists is
// left as it is unless `replace`. The names written go to `written` when given. False with
// a message on failure; the files written until then stay.
bool WriteSeedRoot(const std::filesystem::path& root, bool replace, std::string* error,
                   std::vector<std::string>* written = nullptr);

// Copies the help pages (`pages`, the program's "help" folder) into the data root's help
// folder, when it has none or `replace`. Regular files and folders only; nothing when
// `pages` is missing. False with a message on failure.
bool CopyHelpPages(const std::filesystem::path& pages, const std::filesystem::path& root,
                   bool replace, std::string* error, std::vector<std::string>* written = nullptr);

} // namespace seed
