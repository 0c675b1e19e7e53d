#pragma once

#include <cstddef>
#include <iterator>

// The generated symbol table of the workstation's resource definitions, for every module that
// looks names up in it.
namespace olbem {

struct ResourceSymbol {
    const char* name;
    int id;
};

// Every {name, id} pair, in table order.
inline constexpr ResourceSymbol kResourceSymbols[] = {
#include "workstation/resources/ResourceSymbolTable.inc"
};

inline constexpr std::size_t kResourceSymbolCount = std::size(kResourceSymbols);

} // namespace olbem
