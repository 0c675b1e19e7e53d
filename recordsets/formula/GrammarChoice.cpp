/*
 * Picks the grammar for an expression by searching its text for a few characters, without parsing
 * it, and then creates the matching parser object, which the caller owns.
 */
#include "recordsets/formula/GrammarChoice.h"

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"

namespace kelmora {

ExpressionGrammar ChooseGrammar(std::string_view text) {
    // Parentheses are looked for before operators, so «Max(a)+b», which has both, goes to Formula.
    if (text.size() > 1 && text.find('(', 1) != std::string_view::npos)
        return ExpressionGrammar::Formula;
    if (text.size() > 1 && text.find_first_of("/+-*", 1) != std::string_view::npos)
        return ExpressionGrammar::Calc;
    return ExpressionGrammar::Column;
}

ExpressionGrammar ChooseExpressionGrammar(std::string_view text) {
    if (text.size() > 1 && text.find('(', 1) != std::string_view::npos)
        return ExpressionGrammar::Formula;
    return ExpressionGrammar::Calc;
}

std::unique_ptr<Bison> MakeExpressionParser(ExpressionGrammar grammar) {
    switch (grammar) {
    case ExpressionGrammar::Calc:
        return std::make_unique<Calc>();
    case ExpressionGrammar::Formula:
        return std::make_unique<Formula>();
    default:
        return nullptr;
    }
}

} // namespace kelmora
