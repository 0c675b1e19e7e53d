#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "workstation/views/ViewFile.h"

// The query text of a grid view:
//   "Select " ["Top n "] prefix columns "from [" table "] " [" where " filter]
//   [" Group by " group] [" Order by " order]
// prefix "int(100*PRICE), " (flag 0x08), "SER, " (0x04) or " "; each column its field
// between the database's identifier quotes (bare without the '&' of a computed column),
// followed by " ", columns separated by ",". A filter may name a user symbol list as
// "@[id]" or "@[English name]"; it is replaced by "SymbolID in ('A','B')".
namespace olbem {

// The user's symbol lists (in-memory tables WsList and WsListDef).
class SymbolLists {
public:
    struct List {
        int id = 0;
        std::string nameEng;
        std::string nameArab;
    };
    virtual ~SymbolLists() = default;
    // False until the lists' members have arrived.
    virtual bool Loaded() const = 0;
    virtual std::vector<List> Lists() const = 0;
    virtual std::vector<std::string> Members(int id) const = 0;
};

// Over the registered in-memory tables, by fixed query texts: no list name or member ever
// enters a query.
class MarketSymbolLists : public SymbolLists {
public:
    bool Loaded() const override;
    std::vector<List> Lists() const override;
    std::vector<std::string> Members(int id) const override;
};

struct SqlBuild {
    enum Status {
        Built,
        WaitForLists, // the filter names lists that have not arrived: try again later
        Refused,      // a table or field name would break out of its identifier quotes
    };
    Status status = Built;
    std::string text;
};

// Expands list references in order; a reference whose "]" is missing, whose name is empty,
// unknown or not unique ends the expansion and stays, with those after it. Members holding
// a quote are left out. `wait` is set (and the text left) while the lists are not loaded.
std::string ExpandListReferences(std::string filter, const SymbolLists& lists, bool& wait);

// `brackets` is the database's pair of identifier quotes ("[]"); none when shorter than 2.
// `lists` may be null when the filter holds no "@[".
SqlBuild BuildSqlText(const ViewDefinition& view, std::string_view brackets,
                      const SymbolLists* lists);

} // namespace olbem
