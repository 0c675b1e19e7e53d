#pragma once

#include <memory>
#include <string_view>

#include "recordsets/formula/Bison.h"

// The one rule by which computed columns, query-view columns, aggregate sources and filter
// expression columns decide, from the text alone, how an expression is read.
namespace kelmora {

enum class ExpressionGrammar { Column, Calc, Formula };

// "(" after the first character: Formula; else one of "/ + - *" after the first character:
// Calc; else a plain column name. So «-5» and «(a+b)» are column names.
ExpressionGrammar ChooseGrammar(std::string_view text);
// For items marked as expressions (the mark already removed): Formula when "(" stands after
// the first character, else Calc.
ExpressionGrammar ChooseExpressionGrammar(std::string_view text);
// A parser object for Calc or Formula; null for Column.
std::unique_ptr<Bison> MakeExpressionParser(ExpressionGrammar grammar);

} // namespace kelmora
