/*
 * Computes a formula whose names stand for text values. An expression string is parsed into a tree
 * first; a tree in variant mode is then evaluated by its own method, with ResolveText looking up
 * the names, and any other tree by a recursive walk in doubles. A failed parse or conversion gives
 * 0.
 */
#include "recordsets/TextValues.h"

#include "platform/core/Number.h"
#include "recordsets/Calc.h"

namespace kelmora {

namespace {

// The context is the TextValues that EvalTexts passed along with this function.
int ResolveText(std::string_view name, std::string& text, void* context) {
    return static_cast<const TextValues*>(context)->GetText(name, text) ? 1 : 0;
}

// Depth is bounded by the parser's tree-depth limit.
double EvalPlain(const PNode* node, const TextValues& values, std::string& scratch) {
    // A missing operand counts as 0, so OpMinus with only a right child of 5 gives 0 - 5 = -5.
    if (node->Left() || node->Right()) {
        const double x = node->Left() ? EvalPlain(node->Left(), values, scratch) : 0.0;
        const double y = node->Right() ? EvalPlain(node->Right(), values, scratch) : 0.0;
        switch (node->Op()) {
        case OpPlus:
            return x + y;
        case OpMinus:
            return x - y;
        case OpTimes:
            return x * y;
        case OpDivide:
            return y == 0.0 ? 0.0 : x / y;
        default:
            return 0.0;
        }
    }
    if (node->Kind() == KindNumber)
        return node->Number();
    const std::string_view text = node->Text();
    if (text.empty())
        return 0.0;
    // A leading digit marks a literal; other text is a name to look up.
    if (text.front() >= '0' && text.front() <= '9')
        return platform::ReadNumber(text);
    // One buffer serves the whole walk, since each value is turned into a number before the next
    // leaf is read.
    scratch.clear();
    if (!values.GetText(text, scratch))
        return 0.0;
    return platform::ReadNumber(scratch);
}

} // namespace

double EvalTexts(PNode* tree, const TextValues& values) {
    if (!tree)
        return 0.0;
    if (tree->EvalMode() == EvalModeVariant) {
        try {
            platform::Variant result;
            tree->EvalVariant(result, &ResolveText, const_cast<TextValues*>(&values));
            return result.ToDouble();
        } catch (const platform::ConversionError&) {
            return 0.0;
        }
    }
    std::string scratch;
    return EvalPlain(tree, values, scratch);
}

double EvalTexts(const TextValues& values, const std::string& expression) {
    Calc calc;
    if (!calc.Parse(expression) || !calc.GetTree())
        return 0.0;
    return EvalTexts(calc.GetTree(), values);
}

} // namespace kelmora
