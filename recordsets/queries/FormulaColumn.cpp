#include "recordsets/queries/FormulaColumn.h"

#include "recordsets/queries/ARset.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/records/UpdateString.h"

#include <algorithm>

namespace kelmora {

namespace {

// Every set the library makes computes its formula columns.
const bool installed = (WRset::SetFormulaMaker(&MakeFormulaColumn), true);

} // namespace

std::unique_ptr<FormulaColumnBase> MakeFormulaColumn() {
    (void)installed;
    return std::make_unique<FormulaColumn>();
}

FormulaColumn::~FormulaColumn() = default;

int FormulaColumn::Init(int ordinal, const std::string& expression, WRset* owner) {
    owner_ = owner;
    ordinal_ = ordinal;
    kind_ = 0;
    parser_.reset();
    sources_.clear();
    const ExpressionGrammar grammar = ChooseGrammar(expression);
    if (grammar == ExpressionGrammar::Column)
        return 0;
    const bool formula = grammar == ExpressionGrammar::Formula;
    std::unique_ptr<Bison> parser = MakeExpressionParser(grammar);
    if (!parser->Parse(expression) || !parser->GetTree())
        return 0;
    if (formula)
        parser->GetTree()->SetEvalMode(EvalModeVariant);
    // The names the tree mentions, found by walking it (an evaluation could stop early).
    std::vector<int> ordinals;
    ARset::GetDepCols(parser->GetTree(), owner, ordinals);
    for (int o : ordinals)
        if (std::find(sources_.begin(), sources_.end(), o) == sources_.end())
            sources_.push_back(o);
    parser_ = std::move(parser);
    kind_ = formula ? -6 : -5;
    return 1;
}

int FormulaColumn::Recompute(WRecord* record, int all) {
    if (!record || !owner_ || ordinal_ < 0)
        return 0;
    if (!all) {
        const std::vector<int>& dirty = record->GetDirtyList();
        const bool touched = std::any_of(dirty.begin(), dirty.end(), [this](int o) {
            return std::find(sources_.begin(), sources_.end(), o) != sources_.end();
        });
        if (!touched)
            return 0;
    }
    std::string text;
    PNode* tree = parser_ ? parser_->GetTree() : nullptr;
    if (kind_ == -6 && tree)
        text = EvalVariantText(tree, RecordValues(owner_, record));
    else if (kind_ == -5 && tree)
        text = Format2(Eval(tree, record));
    // "-0" would read as the code 0: the first ordinal goes by its own code.
    int code = -ordinal_;
    if (ordinal_ == 0)
        if (const ColDef* col = owner_->GetColumnDef(0))
            code = col->code;
    std::string update;
    UpdateString::AppendPair(update, code, text);
    record->Update(update);
    return 1;
}

} // namespace kelmora
