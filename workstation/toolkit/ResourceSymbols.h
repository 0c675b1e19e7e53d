#pragma once

#include <map>
#include <string>

// The resource symbol table: every symbol of the workstation's resource definitions by
// name (case matters). The form buttons name their images and menus this way.
namespace olbem {

// Fills the symbol map with every pair, in table order, unless it already holds entries.
void FillResourceIdTable(std::map<std::string, int>& symbols);
// The id of the name in the lookup map; 0 when absent (also before the map is filled).
int LookupResourceId(const std::string& name);
// Fills the lookup map from the symbol map on first use (the first form button does it).
void PrepareResourceIdLookup();
std::size_t ResourceSymbolCount();

} // namespace olbem
