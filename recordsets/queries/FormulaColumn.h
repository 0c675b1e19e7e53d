#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recordsets/formula/Bison.h"
#include "recordsets/records/WRset.h"

// A column whose value is computed from other columns of the same record. Installed in every
// set through WRset::SetFormulaMaker when the library loads; WRset::AddColumn (-1,
// "expression alias", type) makes one.
namespace kelmora {

class FormulaColumn : public FormulaColumnBase {
public:
    FormulaColumn() = default;
    ~FormulaColumn() override;

    int Reserved(int, int) { return 1; }
    // Formula grammar when '(' follows the first character, else Calc when + - * / does;
    // 1 when accepted, 0 otherwise (no expression: an empty value on insert, never updated).
    int Init(int ordinal, const std::string& expression, WRset* owner) override;
    // all 0: only when the record's changed-field list names a source. Writes the value as
    // the pair "-<ordinal>=<text>;" would (WRecord::UpdatePair), so only a change enters its
    // list.
    int Recompute(WRecord* record, int all) override;

    int GetKind() const { return kind_; }
    // The ordinals the expression reads, in order of first mention.
    const std::vector<int>& GetSources() const { return sources_; }

private:
    // The tree's name texts by address (the parser keeps them for the tree's life) with the
    // ordinal each names, so an evaluation finds its columns without upper-casing a name.
    struct BoundName {
        const char* text;
        int ordinal;
    };
    class BoundValues;
    // Binds the names again when the set's columns changed since they were bound: a column
    // added later may be the one a name means.
    void BindNames();

    std::vector<int> sources_;
    std::vector<BoundName> names_;
    int boundColumns_ = -1;
    std::string update_; // the pair's text where one is needed, reused
    WRset* owner_ = nullptr;
    int ordinal_ = -1;
    int kind_ = 0; // -5 Calc, -6 Formula, 0 none
    std::unique_ptr<Bison> parser_;
};

// The maker WRset calls for each formula column.
std::unique_ptr<FormulaColumnBase> MakeFormulaColumn();

} // namespace kelmora
