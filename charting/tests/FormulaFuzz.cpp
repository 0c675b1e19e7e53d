// Any bytes as a formula end in a value and maybe a tree or an error text; any bytes as a
// user-functions file load or are refused leaving the manager as it was.
#include <cstddef>
#include <cstdint>
#include <string>

#include "charting/UserFuncs.h"

namespace {

double Leaf(vantrel::PNode* node, void*, int point) {
    return static_cast<double>(node->Text().size() + node->Index()) + point;
}

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        vantrel::FormulaParser parser;
        parser.Parse(text.c_str());
        const std::string& error = parser.GetError();
        Check(error.empty() || error == "parse error" || error == "parser stack overflow");
        if (vantrel::PNode* root = parser.GetRoot()) {
            std::string out;
            root->ToString(out);
            for (int point = 0; point < 3; ++point)
                root->Eval(&Leaf, nullptr, point);
        }
        return 0;
    }
    vantrel::UserFuncMan man;
    man.Add(std::make_unique<vantrel::FuncDef>("Keep", "Close;"));
    try {
        platform::Archive ar(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
        man.Serialize(ar);
    } catch (const platform::ArchiveError&) {
        Check(man.Count() == 1 && man.Find("Keep") != nullptr);
    }
    return 0;
}
