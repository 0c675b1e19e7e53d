#pragma once

#include "recordsets/formula/Bison.h"

namespace kelmora {

// Arithmetic with + - * / over names and numbers; every name and number is a text leaf whose
// value the evaluation's resolver gives. An expression needs at least one operator.
class Calc : public Bison {
public:
    Calc();
};

// The grammar routine: 0 accepted, 1 syntax error, 2 stack or tree depth exhausted.
int CalcParse(Bison* parser);

} // namespace kelmora
