#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/OleDate.h"
#include "platform/core/Variant.h"

// The process-wide table of built-in functions that Formula expressions call.
namespace kelmora {

// The evaluated arguments of one call. Past the last argument written every argument is
// empty, so a function may read more arguments than it checks.
class FuncArgs {
public:
    FuncArgs(const platform::Variant* values, int count) : m_values(values), m_count(count) {}

    int Count() const { return m_count; }
    const platform::Variant& operator[](int i) const;

    // Conversions of one argument. Number and Integer raise platform::ConversionError for a
    // text that is no number; an empty argument gives 0 or "".
    double Number(int i) const;
    std::int32_t Integer(int i) const;
    std::string Text(int i) const;
    // The leading decimal number of the argument's text, 0 when none; never raises.
    double Atof(int i) const;

private:
    const platform::Variant* m_values;
    int m_count;
};

using FormulaFunction = platform::Variant (*)(const FuncArgs& args);

struct FunctionEntry {
    const char* name;
    FormulaFunction function;
};

class FuncMan {
public:
    // Registers the functions once per process; later constructions do nothing.
    FuncMan();
    // Exact, case-sensitive lookup; null when no function has that name.
    static const FunctionEntry* Find(std::string_view name);
    // The functions in registration order.
    static const std::vector<FunctionEntry>& Table();
    // Runs a function as the evaluator does: running out of memory gives an empty result,
    // conversion failures pass to the caller.
    static platform::Variant Call(const FunctionEntry& entry, const FuncArgs& args);
};

// Reads the date patterns of formulas and conditions: "YYYY-MM-DD" or "DD/MM/YYYY", each
// with an optional " HH:MM[:SS]", or "HH:MM[:SS]" alone on day 0; blanks around allowed.
// Nothing for any other text or an impossible date.
std::optional<platform::OleDate> ReadFormulaDate(std::string_view text);

} // namespace kelmora
