#pragma once

#include <string>
#include <string_view>

#include "recordsets/formula/PNode.h"
#include "recordsets/formula/TextValues.h"

// Evaluation of expressions against one record of a set: arithmetic for filters, views,
// grouped sets and formula columns, and the VARIANT form converted to text.
namespace kelmora {

class WRecord;
class WRset;

// A record's column texts by name (upper-cased; one enclosing pair of brackets removed, so
// «[Count]» names the column Count). Lookup columns resolve through their sets.
class RecordValues : public TextValues {
public:
    RecordValues(const WRset* set, const WRecord* record) : set_(set), record_(record) {}
    bool GetText(std::string_view name, std::string& text) const override;

private:
    const WRset* set_;
    const WRecord* record_;
};

// A record as it was before its pending update: a detached copy of its store (old values
// written over it, WRecord2::CopyOld) read with the set's columns. A lookup column reads the
// saved old value when the copy holds one, else through the copy's key column.
class CopyValues : public TextValues {
public:
    CopyValues(const WRset* set, const WRecord* copy) : set_(set), copy_(copy) {}
    bool GetText(std::string_view name, std::string& text) const override;
    // The copy's text of one column ordinal (empty when unknown).
    std::string Get(int ordinal) const;

private:
    const WRset* set_;
    const WRecord* copy_;
};

// The ordinal a name in an expression refers to, -1 when the set has no such column.
int ColumnOfName(const WRset* set, std::string_view name);

// Arithmetic evaluation of a tree on a record (a tree marked EvalModeVariant goes through the
// VARIANT evaluator); unknown names and texts that are no numbers read as 0.
double Eval(PNode* tree, const WRecord* record);
// Parses the expression with the Calc grammar each time; 0 when it does not parse.
double Eval(const WRecord* record, const std::string& expression);

// VARIANT evaluation converted to text; a conversion failure gives an empty text.
std::string EvalVariantText(const PNode* tree, const TextValues& values);

// "%0.2lf", "%0.4lf" and "%0.8f" in the C locale.
std::string Format2(double value);
std::string Format4(double value);
std::string Format8(double value);

// One enclosing pair of square brackets removed.
std::string_view StripBrackets(std::string_view name);

} // namespace kelmora
