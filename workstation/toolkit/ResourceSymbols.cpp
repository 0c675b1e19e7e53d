#include "workstation/toolkit/ResourceSymbols.h"

namespace olbem {

namespace {
struct Symbol {
    const char* name;
    int id;
};
const Symbol kSymbols[] = {
#include "workstation/resources/ResourceSymbolTable.inc"
};

std::map<std::string, int>& SymbolMap() {
    static std::map<std::string, int> map;
    return map;
}
std::map<std::string, int>& LookupMap() {
    static std::map<std::string, int> map;
    return map;
}
} // namespace

void FillResourceIdTable(std::map<std::string, int>& symbols) {
    if (!symbols.empty())
        return;
    for (const Symbol& s : kSymbols)
        symbols.emplace(s.name, s.id);
}

int LookupResourceId(const std::string& name) {
    auto it = LookupMap().find(name);
    return it == LookupMap().end() ? 0 : it->second;
}

void PrepareResourceIdLookup() {
    if (!LookupMap().empty())
        return;
    FillResourceIdTable(SymbolMap());
    for (const auto& [name, id] : SymbolMap())
        LookupMap()[name] = id;
}

std::size_t ResourceSymbolCount() {
    return sizeof kSymbols / sizeof kSymbols[0];
}

} // namespace olbem
