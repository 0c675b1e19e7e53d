#include "recordsets/queries/FormulaColumn.h"

#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/queries/ARset.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/records/UpdateString.h"

#include <algorithm>

namespace kelmora {

namespace {

// Every set the library makes computes its formula columns.
const bool installed = (WRset::SetFormulaMaker(&MakeFormulaColumn), true);

} // namespace

// A record's columns for the tree's own names by the ordinals bound to them; any other name
// is found as RecordValues finds it.
class FormulaColumn::BoundValues : public TextValues {
public:
    BoundValues(const FormulaColumn& column, const WRecord* record)
        : column_(column), record_(record) {}
    bool GetText(std::string_view name, std::string& text) const override {
        for (const BoundName& bound : column_.names_) {
            if (bound.text != name.data())
                continue;
            if (bound.ordinal < 0)
                return false;
            text.clear();
            column_.owner_->GetData(record_, bound.ordinal, text);
            return true;
        }
        return RecordValues(column_.owner_, record_).GetText(name, text);
    }

private:
    const FormulaColumn& column_;
    const WRecord* record_;
};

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
    names_.clear();
    boundColumns_ = -1;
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
    BindNames();
    return 1;
}

void FormulaColumn::BindNames() {
    names_.clear();
    boundColumns_ = owner_ ? owner_->GetColumnCount() : -1;
    PNode* tree = parser_ ? parser_->GetTree() : nullptr;
    ForEachNode(tree, [this](const PNode* n) {
        if (!n->IsLeaf() || n->Kind() == KindNumber)
            return;
        const char* text = n->Text();
        if (*text)
            names_.push_back({text, ColumnOfName(owner_, text)});
    });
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
    if (owner_->GetColumnCount() != boundColumns_)
        BindNames();
    std::string text;
    PNode* tree = parser_ ? parser_->GetTree() : nullptr;
    const BoundValues values(*this, record);
    if (kind_ == -6 && tree)
        text = EvalVariantText(tree, values);
    else if (kind_ == -5 && tree)
        text = Format2(record->GetOwner() == owner_ ? EvalTexts(tree, values) : Eval(tree, record));
    // "-0" would read as the code 0: the first ordinal goes by its own code.
    int code = -ordinal_;
    if (ordinal_ == 0)
        if (const ColDef* col = owner_->GetColumnDef(0))
            code = col->code;
    record->UpdatePair(code, text, update_);
    return 1;
}

} // namespace kelmora
