#pragma once

#include <string>
#include <string_view>

#include "recordsets/formula/PNode.h"

// Evaluation of parse trees against a source of named text values, such as a record's
// columns. A record set implements TextValues for its records.
namespace kelmora {

class TextValues {
public:
    virtual ~TextValues() = default;
    // The text of the named value; false when the source has none of that name. Names come
    // as written in the expression (bracketed names with their brackets); the source finds
    // them the way it finds its columns.
    virtual bool GetText(std::string_view name, std::string& text) const = 0;
};

// Evaluates a tree the way a record set does. A root marked EvalModeVariant is evaluated as a
// VARIANT with identifiers resolved through the values, and the result read as a double (0
// when it does not convert, or when the evaluation meets a text that is no number).
// Otherwise + - * / apply to the children with no rounding (a divisor of 0 gives 0, any other
// operator 0), and a leaf is 0 when empty, its number when it begins with a digit, else the
// named value read as a number (0 when unknown or no number).
double EvalTexts(PNode* tree, const TextValues& values);
// Parses the expression with Calc and evaluates it; 0 when it does not parse.
double EvalTexts(const TextValues& values, const std::string& expression);

} // namespace kelmora
