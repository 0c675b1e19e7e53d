#include "workstation/toolkit/ResourceSymbols.h"

#include "workstation/resources/ResourceSymbolTable.h"

namespace olbem {

namespace {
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
    for (const ResourceSymbol& s : kResourceSymbols)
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
    return kResourceSymbolCount;
}

} // namespace olbem
