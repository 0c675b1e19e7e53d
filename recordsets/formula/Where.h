#pragma once

#include "recordsets/formula/Bison.h"

namespace kelmora {

// Conditions: comparisons of a column with a value or a list, joined by And and Or (equal
// rank) and negated by Not.
class Where : public Bison {
public:
    Where();
};

// The grammar routine: 0 accepted, 1 syntax error, 2 stack or tree depth exhausted.
int WhereParse(Bison* parser);

} // namespace kelmora
