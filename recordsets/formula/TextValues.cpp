#include "recordsets/formula/TextValues.h"

#include <cstdint>

#include "platform/core/Number.h"
#include "recordsets/formula/Calc.h"

namespace kelmora {

namespace {

int ResolveText(std::string_view name, std::string& text, void* context) {
    return static_cast<const TextValues*>(context)->GetText(name, text) ? 1 : 0;
}

constexpr double ExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// platform::ReadNumber, with a fast path for the usual column text: a whole text of an
// optional sign, at most 15 digits and an optional point among them. The digits are then an
// exact double m, the point's place an exact 10^f, and m / 10^f is correctly rounded, as
// ReadNumber's value is.
double ReadValue(std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int fraction = -1; // digits after the point; -1 before one
    for (; p != end; ++p) {
        const unsigned d = static_cast<unsigned char>(*p) - '0';
        if (d <= 9) {
            mantissa = mantissa * 10 + d;
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if (*p == '.' && fraction < 0) {
            fraction = 0;
        } else {
            return platform::ReadNumber(text);
        }
    }
    if (digits == 0 || digits > 15)
        return platform::ReadNumber(text);
    double value = static_cast<double>(mantissa);
    if (fraction > 0)
        value /= ExactPowersOfTen[fraction];
    return negative ? -value : value;
}

// Depth is bounded by the parser's tree-depth limit.
double EvalPlain(const PNode* node, const TextValues& values, std::string& scratch) {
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
    if (text.front() >= '0' && text.front() <= '9')
        return ReadValue(text);
    scratch.clear();
    if (!values.GetText(text, scratch))
        return 0.0;
    return ReadValue(scratch);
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
