/*
 * Turns a Where condition into a tree of test nodes and runs that tree against records.
 * BuildTestTree parses the text, and MapNodes walks the parse tree, making And, Or and Not nodes
 * over leaves that each test one column or one expression. A leaf gets its operator first and its
 * comparison value second, since SetValue splits the text into a list only for list operators. At
 * test time a leaf fetches its cell as text, compares it as text, number or date, and applies the
 * negation bit last. A leaf that cannot get a text, or has a negative operator, answers 0 before
 * negation is considered.
 */
#include "recordsets/queries/FilBit.h"

#include "platform/core/Number.h"
#include "platform/core/Text.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/FuncMan.h"
#include "recordsets/formula/GrammarChoice.h"
#include "recordsets/formula/Where.h"
#include "recordsets/queries/Filter.h"
#include "recordsets/queries/RecordEval.h"
#include "recordsets/records/WRset.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>

namespace kelmora {

namespace {

// The low four bits choose the test, so a negated between or in-list counts too. Negative
// operators are ruled out first, because their low bits still form some number: -1 & 15 is 15.
bool IsListOp(int op) {
    const int low = op & 15;
    return op >= 0 && (low == FilOpBetween || low == FilOpInList);
}

std::string StripQuotes(const std::string& text) {
    // A lone quote is kept as it is. Doubled quotes inside the text stay doubled here; ListItem
    // reduces them.
    if (text.size() > 1 && text.front() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

// A list item: quotes removed, and inside a quoted item each doubled quote made one.
std::string ListItem(const std::string& item) {
    const std::string text = StripQuotes(item);
    // Equal lengths mean no quotes were removed, so an unquoted item keeps its doubled quotes.
    if (text.size() == item.size())
        return text;
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Skips the second quote of a pair: 'it''s' becomes it's.
        if (text[i] == '\'' && i + 1 < text.size() && text[i + 1] == '\'')
            ++i;
    }
    return out;
}

// Splits at commas outside single quotes; runs of commas count as one, nothing is trimmed.
std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    bool quoted = false;
    for (char c : text) {
        // A doubled quote flips the state twice and so leaves it unchanged: 'a'',b' stays one
        // item, its comma included.
        if (c == '\'')
            quoted = !quoted;
        if (c == ',' && !quoted) {
            // "1,,2" gives 1 and 2, but a quoted empty item '' is kept, since it still holds its
            // two quote characters here.
            if (!item.empty())
                items.push_back(std::move(item));
            // A moved-from string has unspecified content, so it is cleared before the next item
            // is gathered.
            item.clear();
            continue;
        }
        item.push_back(c);
    }
    if (!item.empty())
        items.push_back(std::move(item));
    return items;
}

// Applies the negation bit to a finished 0 or 1 answer. Callers must first turn away negative
// operators and unreadable values, or negation would make them pass.
int Turn(int op, int result) {
    return (op & FilOpNegate) ? !result : result;
}

// A number or a date against the leaf's value, or its two ends or list, then the negation.
template <class T> int TestOrdered(int op, const T& x, const T& value, const std::vector<T>& list) {
    int result = 0;
    switch (op & 15) {
    case FilOpEqual:
        result = x == value;
        break;
    case FilOpGreater:
        result = x > value;
        break;
    case FilOpLess:
        result = x < value;
        break;
    case FilOpBetween:
        // Both ends belong to the range and must come low first: with 5 and 10, x = 10 passes,
        // while 10 and 5 match nothing. Any other number of items gives 0.
        result = list.size() == 2 && list[0] <= x && x <= list[1];
        break;
    case FilOpInList:
        result = std::find(list.begin(), list.end(), x) != list.end();
        break;
    default:
        break;
    }
    return Turn(op, result);
}

// Most cells hold whole numbers of a few digits: those are read here, to the same double the
// general reader gives (up to 15 digits are exact), the rest by that reader.
double ReadCellNumber(std::string_view text) {
    // The largest 15-digit value lies below 2 to the 53rd, so neither the integer nor its
    // conversion to double loses a digit.
    if (!text.empty() && text.size() <= 15) {
        std::uint64_t whole = 0;
        std::size_t i = 0;
        for (; i < text.size(); ++i) {
            // Unsigned subtraction wraps for characters below '0', so the single test for more
            // than 9 catches signs, points and letters alike.
            const unsigned digit = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (digit > 9)
                break;
            whole = whole * 10 + digit;
        }
        // True only when each character was a digit. "12.5" stops at i = 2 and is read again from
        // its start by the general reader.
        if (i == text.size())
            return static_cast<double>(whole);
    }
    return platform::ReadNumber(text);
}

} // namespace

FilBit::~FilBit() = default;

int FilBit::SetValue(const std::string& text) {
    // Emptied first so that a leaf given a second value keeps no items of the first.
    list.clear();
    if (!IsListOp(op)) {
        value = StripQuotes(text);
        return 1;
    }
    value = text;
    // The outer brackets go before splitting: "(1,2)" leaves "1,2" in value and the items 1 and 2
    // in list.
    if (value.size() > 1 && value.front() == '(')
        value = value.substr(1, value.size() - 2);
    for (std::string& item : SplitList(value))
        list.push_back(ListItem(item));
    return 1;
}

// The slower way to a leaf's text, needed for expression leaves. No value means the leaf cannot be
// answered, which Test turns into 0.
std::optional<std::string> FilBit::LeafText(const WRecord* record) const {
    if (!record)
        return std::nullopt;
    if (column == FilColumnCalc || column == FilColumnFormula) {
        PNode* tree = parser ? parser->GetTree() : nullptr;
        if (!tree)
            return std::nullopt;
        // The computed number becomes text so that expression leaves go through the same TestValue
        // as cells.
        return Format8(Eval(tree, record));
    }
    if (column < 0 || column >= record->GetCols())
        return std::nullopt;
    return record->GetData(column);
}

// False sends the caller on to LeafText. The text may rest on scratch, so the caller must keep
// scratch alive and unchanged while using it.
bool FilBit::CellText(const WRecord* record, std::string& scratch, std::string_view& text) const {
    const WRset* owner = record ? record->GetOwner() : nullptr;
    if (!owner || column < 0 || column >= owner->GetColumnCount())
        return false;
    // A filter walk reads a cell or two of every record: the stored case without calls.
    if (owner->GetColumnDef(column)->code != -1)
        text = column < record->GetSize() ? record->View(column, scratch) : std::string_view();
    else
        text = owner->DataView(record, column, scratch);
    return true;
}

int FilBit::Test(const WRecord* record) const {
    std::string scratch;
    std::string_view cell;
    if (CellText(record, scratch, cell))
        return TestValue(cell);
    std::optional<std::string> text = LeafText(record);
    // Without a text the answer is 0 and negation is not applied, so a "not equal" leaf fails as
    // well.
    return text ? TestValue(*text) : 0;
}

// Leaves the negation to TestValue. Texts are ordered byte by byte, so "10" comes before "9".
int FilBit::Compare(std::string_view text) const {
    switch (op & 15) {
    case FilOpEqual:
        return text == value;
    case FilOpGreater:
        return text > value;
    case FilOpLess:
        return text < value;
    case FilOpBetween:
        return list.size() == 2 && list[0] <= text && text <= list[1];
    case FilOpContains:
        return text.find(value) != std::string::npos;
    case FilOpBegins:
        // A text shorter than the value is compared at its own length and so does not match: "AB"
        // does not begin with "ABC".
        return text.compare(0, value.size(), value) == 0;
    case FilOpInList:
        return std::find(list.begin(), list.end(), text) != list.end();
    default:
        return 0;
    }
}

int FilBit::TestValue(std::string_view text) const {
    // Must come before Turn: a negative operator such as -1 has all bits set, the negation bit
    // among them, and would pass each text.
    if (op < 0)
        return 0;
    return Turn(op, Compare(text));
}

// Reads the numbers once here so that testing a record parses only its cell. The base call must
// come first, as it fills value and list.
int FilBitN::SetValue(const std::string& text) {
    FilBit::SetValue(text);
    number = platform::ReadNumber(value);
    numbers.clear();
    if (IsListOp(op))
        for (const std::string& item : list)
            numbers.push_back(platform::ReadNumber(item));
    return 1;
}

int FilBitN::Test(const WRecord* record) const {
    std::string scratch;
    std::string_view cell;
    // Expression leaves take the base way, which returns through TestValue with the formatted
    // result.
    if (!CellText(record, scratch, cell))
        return FilBit::Test(record);
    return op < 0 ? 0 : TestNumber(ReadCellNumber(cell));
}

int FilBitN::TestValue(std::string_view text) const {
    return op < 0 ? 0 : TestNumber(ReadCellNumber(text));
}

int FilBitN::TestNumber(double x) const {
    return TestOrdered(op, x, number, numbers);
}

// Answers 0 when a needed date cannot be read. A list stops at its first unreadable item, with
// dates holding just those before it; for a list, whether the whole text reads as a date does not
// matter.
int FilBitD::SetValue(const std::string& text) {
    FilBit::SetValue(text);
    dates.clear();
    std::optional<platform::OleDate> d = ReadFormulaDate(value);
    date = d ? *d : platform::OleDate::InvalidDate();
    if (IsListOp(op)) {
        for (const std::string& item : list) {
            std::optional<platform::OleDate> each = ReadFormulaDate(item);
            if (!each)
                return 0;
            dates.push_back(*each);
        }
        return 1;
    }
    return d ? 1 : 0;
}

int FilBitD::TestValue(std::string_view text) const {
    if (op < 0)
        return 0;
    std::optional<platform::OleDate> parsed = ReadFormulaDate(text);
    if (!parsed)
        return 0; // no date fails both a comparison and its negation
    return TestOrdered(op, *parsed, date, dates);
}

// A missing child gives 0. The right side is not read when the left already fails.
int FilBitAnd::Test(const WRecord* record) const {
    return left && right && left->Test(record) && right->Test(record);
}

int FilBitOr::Test(const WRecord* record) const {
    return left && right && (left->Test(record) || right->Test(record));
}

// Only the left child counts; without one the answer is 0, not the negation of nothing.
int FilBitNot::Test(const WRecord* record) const {
    return left && !left->Test(record);
}

// An operator of two characters arrives as one number, the second character shifted up by eight
// bits: "<=" is 60 + 61 * 256 = 15676.
int TranslateOP(int op) {
    switch (op) {
    case '=':
        return FilOpEqual;
    case '>':
        return FilOpGreater;
    case '<':
        return FilOpLess;
    case '^':
    case '#':
        return FilOpBetween;
    case '~':
        return FilOpContains;
    case '_':
        return FilOpBegins;
    case '@':
        return FilOpInList;
    case '<' | ('>' << 8):
    case '!' | ('=' << 8):
        return FilOpNotEqual;
    case '<' | ('=' << 8):
        return FilOpNotGreater;
    case '>' | ('=' << 8):
        return FilOpNotLess;
    default:
        return FilOpUnknown;
    }
}

namespace {

// An '&' expression of a leaf: Formula when '(' follows its first character, else Calc.
int MapExpression(const std::string& expression, std::unique_ptr<FilBit>& out) {
    // A number leaf, because the expression's result is compared as a number whichever grammar
    // parsed it.
    auto leaf = std::make_unique<FilBitN>();
    const bool formula = ChooseExpressionGrammar(expression) == ExpressionGrammar::Formula;
    leaf->parser =
        MakeExpressionParser(formula ? ExpressionGrammar::Formula : ExpressionGrammar::Calc);
    if (!leaf->parser->Parse(expression) || !leaf->parser->GetTree())
        return 0;
    if (formula)
        leaf->parser->GetTree()->SetEvalMode(EvalModeVariant);
    // This column code is what makes LeafText evaluate the parser's tree instead of reading a
    // cell.
    leaf->column = formula ? FilColumnFormula : FilColumnCalc;
    out = std::move(leaf);
    return 1;
}

// A leaf that passes exactly the values of its list: an equality or an in-list, not negated,
// on a stored column.
bool IsValueSet(const FilBit& leaf) {
    // A marker leaf gets its value when the filter is bound, leaf by leaf: it stays apart.
    const bool marked =
        leaf.value == kBoundValueMarker ||
        std::find(leaf.list.begin(), leaf.list.end(), kBoundValueMarker) != leaf.list.end();
    // The operator must match exactly, so negated forms stay out: "a <> 1 Or a <> 2" is no choice
    // from a list.
    return !leaf.left && !leaf.right && !leaf.parser && leaf.column >= 0 && !marked &&
           (leaf.op == FilOpEqual || leaf.op == FilOpInList);
}

std::vector<std::string> ValuesOf(const FilBit& leaf) {
    return leaf.op == FilOpInList ? leaf.list : std::vector<std::string>{leaf.value};
}

// "(a = 1) Or (a = 2)" as one leaf "a @ (1, 2)": a choice of several values in one column
// then reads the column once a record. Null when the two do not merge.
std::unique_ptr<FilBit> MergeEqualities(const FilBit& a, const FilBit& b) {
    if (!IsValueSet(a) || !IsValueSet(b) || a.column != b.column || typeid(a) != typeid(b))
        return nullptr;
    std::unique_ptr<FilBit> merged;
    if (typeid(a) == typeid(FilBit)) {
        merged = std::make_unique<FilBit>();
    } else if (typeid(a) == typeid(FilBitN)) {
        auto n = std::make_unique<FilBitN>();
        // The numbers are gathered as well as the texts below, because a number leaf tests against
        // numbers alone. Both follow the order a, then b.
        for (const FilBit* leaf : {&a, &b}) {
            const auto& each = static_cast<const FilBitN&>(*leaf);
            if (each.op == FilOpInList)
                n->numbers.insert(n->numbers.end(), each.numbers.begin(), each.numbers.end());
            else
                n->numbers.push_back(each.number);
        }
        merged = std::move(n);
    } else {
        return nullptr; // a date leaf that is no date passes nothing, listed or not
    }
    merged->op = FilOpInList;
    merged->column = a.column;
    merged->list = ValuesOf(a);
    for (std::string& v : ValuesOf(b))
        merged->list.push_back(std::move(v));
    return merged;
}

} // namespace

// Gives 1 only when the whole subtree could be mapped. After a 0, out may already hold a partly
// built node, so the caller must discard it.
int MapNodes(const WRset& set, const PNode* node, std::unique_ptr<FilBit>& out) {
    if (!node)
        return 0;
    const int op = node->Op();
    if (op == '|' || op == '&') {
        std::unique_ptr<FilBit> inner;
        if (op == '|')
            inner = std::make_unique<FilBitOr>();
        else
            inner = std::make_unique<FilBitAnd>();
        // Ownership passes to out before the children are mapped, so raw is kept to reach them.
        FilBit* raw = inner.get();
        out = std::move(inner);
        const int l = MapNodes(set, node->Left(), raw->left);
        const int r = MapNodes(set, node->Right(), raw->right);
        // Children are mapped first, so longer chains fold step by step: a = 1 Or a = 2 becomes a
        // list leaf, which then takes in a = 3. Assigning out destroys the Or node, so raw must
        // not be used afterwards.
        if (l && r && op == '|')
            if (std::unique_ptr<FilBit> merged = MergeEqualities(*raw->left, *raw->right))
                out = std::move(merged);
        return l && r;
    }
    if (op == '!') {
        out = std::make_unique<FilBitNot>();
        FilBit* raw = out.get();
        int ok = MapNodes(set, node->Left(), raw->left);
        // A right child, if present, must map too, although the Not node's test reads only the
        // left one.
        if (node->Right())
            ok = MapNodes(set, node->Right(), raw->right) && ok;
        return ok;
    }
    if (node->IsLeaf() || !node->Left())
        return 0;
    const int code = TranslateOP(op);
    std::string name(StripBrackets(node->Left()->Text()));
    std::unique_ptr<FilBit> leaf;
    // A leading '&' marks an expression in place of a column name; the rest of the name is parsed.
    if (!name.empty() && name.front() == '&') {
        if (!MapExpression(name.substr(1), leaf))
            return 0;
    } else {
        const ColDef* col = set.FindColumn(name);
        if (!col)
            return 0;
        switch (col->type) {
        case 0:
            leaf = std::make_unique<FilBit>();
            break;
        case 1:
            leaf = std::make_unique<FilBitN>();
            break;
        case 2:
            leaf = std::make_unique<FilBitD>();
            break;
        default:
            return 0;
        }
        leaf->column = col->ordinal;
    }
    // Set before SetValue, which looks at the operator to decide whether the text is a list.
    leaf->op = code;
    leaf->SetValue(node->Right() ? node->Right()->Text() : std::string()); // not checked
    out = std::move(leaf);
    return 1;
}

int BuildTestTree(const WRset& set, const std::string& condition, std::unique_ptr<FilBit>& out) {
    Where where;
    if (!where.Parse(condition) || !where.GetTree())
        return 0;
    // Built in a local tree, so a failed condition leaves the caller's tree as it was.
    std::unique_ptr<FilBit> tree;
    if (!MapNodes(set, where.GetTree(), tree) || !tree)
        return 0;
    out = std::move(tree);
    return 1;
}

} // namespace kelmora
