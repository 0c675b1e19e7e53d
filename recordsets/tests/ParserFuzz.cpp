// Any bytes given to any of the three grammars end in a tree or an error text; a tree survives
// printing and both evaluations.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/Where.h"

namespace {

double Leaf(kelmora::PNode* leaf, int, int) {
    return static_cast<double>(std::string_view(leaf->Text()).size());
}

int Resolve(std::string_view name, std::string& text, void*) {
    if (name.empty() || name.front() == 'u')
        return 0; // unknown
    text = name.size() % 2 ? "12.5" : "x";
    return 1;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

void Run(kelmora::Bison& parser, const std::string& text) {
    int ok = parser.Parse(text);
    const std::string& error = parser.GetError();
    Check(error.size() < kelmora::Bison::ErrorBytes);
    if (!ok) {
        Check(error.rfind("parse error : ", 0) == 0 ||
              error.rfind("parser stack overflow : ", 0) == 0);
        Check(parser.GetTree() == nullptr);
        return;
    }
    Check(error.empty());
    kelmora::PNode* tree = parser.GetTree();
    if (!tree)
        return;
    Check(tree->Height() <= kelmora::Bison::MaxTreeDepth);
    std::string printed;
    tree->ToString(printed, 1);
    tree->Eval(&Leaf, 0, 0);
    try {
        platform::Variant out;
        tree->EvalVariant(out, &Resolve, nullptr);
        out.ToString();
    } catch (const platform::ConversionError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The parser reads up to the first NUL, as it does for any caller's text.
    std::string text(reinterpret_cast<const char*>(data), size);
    kelmora::Calc calc;
    kelmora::Formula formula;
    kelmora::Where where;
    Run(calc, text);
    Run(formula, text);
    Run(where, text);
    // A second parse on the same object starts afresh.
    Run(formula, text + "+1");
    return 0;
}
