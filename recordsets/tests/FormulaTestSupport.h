#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/core/Number.h"
#include "recordsets/formula/FuncMan.h"
#include "recordsets/formula/PNode.h"

// Helpers shared by the expression tests.
namespace kelmora::testing {

// The tree without its pass-through "=" nodes, calls as Name(arg, ...): the form in which
// the languages' example trees are written.
inline std::string Shape(const PNode* node) {
    if (!node)
        return "<null>";
    if (node->IsLeaf()) {
        if (node->Kind() == KindNumber)
            return platform::FormatDouble(node->Number());
        return node->Text();
    }
    if (node->Op() == OpPass && !node->Right())
        return Shape(node->Left());
    if (node->Op() == OpCall) {
        std::string out = node->Function() ? node->Function()->name : "?";
        out += '(';
        for (int i = 0; const PNode* arg = node->GetParam(i); ++i) {
            if (i)
                out += ", ";
            out += Shape(arg);
        }
        return out + ')';
    }
    if (node->Op() == OpNot)
        return "!(" + Shape(node->Left()) + ")";
    std::string op(1, static_cast<char>(node->Op() & 0xff));
    if (node->Op() > 255)
        op += static_cast<char>(node->Op() >> 8);
    return "(" + Shape(node->Left()) + " " + op + " " + Shape(node->Right()) + ")";
}

// Named values for both evaluations: the double resolver reads a leaf's text as a name
// (numbers as themselves), the text resolver answers the names it holds.
struct Names {
    std::map<std::string, std::string, std::less<>> texts;

    static double Leaf(PNode* leaf, int, int);
    static int Text(std::string_view name, std::string& text, void* context) {
        auto* self = static_cast<const Names*>(context);
        auto it = self->texts.find(name);
        if (it == self->texts.end())
            return 0;
        text = it->second;
        return 1;
    }
};

// The Names object the double resolver reads; set by the test before evaluating.
inline const Names*& CurrentNames() {
    static const Names* names = nullptr;
    return names;
}

inline double Names::Leaf(PNode* leaf, int, int) {
    std::string_view text = leaf->Text();
    if (!text.empty() && text.front() >= '0' && text.front() <= '9')
        return platform::ReadNumber(text);
    const Names* names = CurrentNames();
    if (!names)
        return 0.0;
    auto it = names->texts.find(text);
    return it == names->texts.end() ? 0.0 : platform::ReadNumber(it->second);
}

} // namespace kelmora::testing
