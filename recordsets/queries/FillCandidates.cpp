#include "recordsets/queries/FillCandidates.h"

#include "recordsets/queries/FilBit.h"
#include "recordsets/records/WRset.h"

#include <typeinfo>

namespace kelmora {

namespace {

// The text leaf compares bytes as they are (FilBit::Compare), so its records are exactly
// those filed under its value; numeric and date leaves read their texts, and are left out.
const FilBit* EqualityTerm(const WRset& set, const FilBit* node) {
    if (!node)
        return nullptr;
    if (typeid(*node) == typeid(FilBitAnd)) {
        if (const FilBit* term = EqualityTerm(set, node->left.get()))
            return term;
        return EqualityTerm(set, node->right.get());
    }
    if (typeid(*node) != typeid(FilBit) || node->op != FilOpEqual || node->column < 0)
        return nullptr;
    const ColDef* col = set.GetColumnDef(node->column);
    return col && col->code != -1 ? node : nullptr;
}

} // namespace

bool FillCandidates(WRset& set, const FilBit* tree, std::vector<WRecord*>& out) {
    const FilBit* term = EqualityTerm(set, tree);
    // A missing child makes an And pass nothing: the full walk then finds nothing either.
    return term && set.GetFieldIndexes().Matching(term->column, term->value, out);
}

} // namespace kelmora
