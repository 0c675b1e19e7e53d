#pragma once

#include "recordsets/formula/Bison.h"

namespace kelmora {

// Arithmetic plus calls of the built-in functions with comma-separated arguments, quoted
// texts and negative number literals. Names are identifier leaves that the VARIANT
// evaluation resolves; callers mark the root with EvalModeVariant.
class Formula : public Bison {
public:
    Formula();
    int IsFunction(FormulaValue& out) override;
};

// The grammar routine: 0 accepted, 1 syntax error, 2 stack or tree depth exhausted.
int FormulaParse(Bison* parser);

} // namespace kelmora
