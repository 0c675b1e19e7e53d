#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts a grid view builds from symbols: its filter after a drop, a followed symbol or a
// delete, the dragged symbol lists, the server lines of its symbol actions and the news
// page address.
namespace olbem {

// A symbol may enter a filter only when the filter dialect can quote it: not empty, no
// quote, no control character (the dialect has no quote escape).
bool IsFilterSafeSymbol(std::string_view symbol);

// "CnumCucode": '@' after every id. "Quarnix": ';' after every id.
std::string CnumCucodeText(const std::vector<std::string>& ids);
std::string QuarnixText(const std::vector<std::string>& ids);
// The ids of a "CnumCucode" text; a missing last '@' is accepted, empty ids are skipped.
std::vector<std::string> ParseCnumCucode(std::string_view text);

// An ordinary view's filter after a drop of symbols: the first id as "SymbolID = 'id'",
// joined with " Or " unless the filter is empty or "SymbolID = '0'". Nothing when the id
// cannot be quoted.
std::optional<std::string> DropOnViewFilter(const std::string& filter, std::string_view text);

// The market list's filter after a drop outside symbol mode: the new ids join a leading
// "SymbolID In (...)" group, or a new group is added. Nothing when an id cannot be quoted
// or nothing changes.
std::optional<std::string> DropOnListFilter(const std::string& filter, std::string_view text);

// The quoted text after the first character replaced by the symbol; the filter as it was
// when there is no such pair of quotes.
std::string ReplaceQuotedSymbol(const std::string& filter, const std::string& symbol);
// A follower's filter for a new symbol: "SymbolID = 'x'" when empty, else the quoted symbol
// replaced. Nothing when the symbol cannot be quoted.
std::optional<std::string> FollowSymbolFilter(const std::string& filter, const std::string& symbol);

// Whether the filter is a symbol list that dragged symbols may be removed from.
bool IsSymbolListFilter(const std::string& filter, bool inSelectionFrame);
// The filter with each symbol's quoted form removed and the list mended; an emptied list
// becomes "SymbolID = '0'".
std::string RemoveSymbolsFromFilter(const std::string& filter,
                                    const std::vector<std::string>& symbols);

// Server lines.
std::string SymbolTradesRequest(const std::string& symbol, const std::vector<long>& storedSeqs);
std::string PassCommand(const std::vector<std::string>& symbols, bool allow, bool marketByPriceOn);
std::string AllOrdersRequest(const std::string& symbol);

// The news page. The pattern holds one "%s" for the symbol; it comes from the server's
// page parameter unless that is missing or the unset marker, else from the news host and
// the news login, else it is empty (no page).
inline constexpr const char* kUnsetNewsPage = "--no-news-page--";
std::string UrlEncode(std::string_view text);
std::string NewsPattern(const std::optional<std::string>& pageParameter, const std::string& host,
                        const std::string& user, const std::string& password);
// The address for one symbol; empty when the pattern is empty or has no "%s".
std::string NewsAddress(const std::string& pattern, const std::string& symbol);

} // namespace olbem
