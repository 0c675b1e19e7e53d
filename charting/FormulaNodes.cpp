/*
 * Evaluates chart formula trees point by point and writes them out as text. Eval recurses from a
 * node into its operands; text leaves and series calls get their value from the resolver, and each
 * node keeps its latest result in m_number. When the left operand holds a series, arithmetic acts
 * on the whole series, and the operator node reaches the outcome through its attached node.
 * Children are plain links, while an attached node may be owned and a series call owns its series.
 */
#include "charting/FormulaNodes.h"

#include <algorithm>
#include <vector>

#include "platform/core/Number.h"
#include "recordsets/formula/PNode.h"
#include "series/PGraph.h"

namespace vantrel {

namespace {

void AppendId(std::string& out, int id) {
    out += platform::FormatC("#%d#", id);
}

// The arguments of a list in the order written.
std::vector<PNode*> Arguments(const PNode* list) {
    std::vector<PNode*> args;
    for (const PNode* p = list; p && p->Op() == ChartParams; p = p->Left())
        if (p->Right())
            args.push_back(p->Right());
    // The chain leads from the last argument back to the first: for (a, b, c) the walk collects c,
    // b, a.
    std::reverse(args.begin(), args.end());
    return args;
}

} // namespace

PNode::~PNode() {
    if (m_ownsAttached)
        delete m_attached;
}

// Frees an owned earlier node unless the same one is passed again, in which case only the
// ownership flag changes.
void PNode::SetAttached(PNode* attached, int own) {
    if (m_ownsAttached && m_attached != attached)
        delete m_attached;
    m_attached = attached;
    m_ownsAttached = own;
}

// A replaced child is not freed and keeps its old parent pointer.
void PNode::SetLeft(PNode* child) {
    m_left = child;
    if (child)
        child->m_parent = this;
}

void PNode::SetRight(PNode* child) {
    m_right = child;
    if (child)
        child->m_parent = this;
}

// Uses the children's stored heights, so call it after linking them and bottom up. A leaf has
// height 1, and a + b * c gives 3.
void PNode::UpdateHeight() {
    int h = m_left ? m_left->m_height : 0;
    if (m_right && m_right->m_height > h)
        h = m_right->m_height;
    m_height = h + 1;
}

// Forwarding lets series arithmetic chain. In (S * 2) + 3 the '*' node gets S attached, so the '+'
// node finds the series by asking its left operand, the '*' node.
int PNode::HandlesOp(int op) {
    return m_attached ? m_attached->HandlesOp(op) : 0;
}

double PNode::ApplyOp(PNode* operatorNode) {
    return m_attached ? m_attached->ApplyOp(operatorNode) : 0.0;
}

plintar::PGraph* PNode::TakeSeries(int release) {
    return m_attached ? m_attached->TakeSeries(release) : nullptr;
}

double PNode::Apply(int op, double x, double y) {
    return kelmora::PNode::Apply(op, x, y);
}

// The value is stored as well as returned because ApplyOp reads the right operand's Number()
// instead of evaluating it again. Text leaves give 0 without a resolver.
double PNode::Eval(ChartResolver resolver, void* context, int point) {
    if (m_op == ChartLeaf) {
        if (m_isText)
            m_number = resolver ? resolver(this, context, point) : 0.0;
        return m_number;
    }
    m_number = EvalOperator(resolver, context, point);
    return m_number;
}

double PNode::EvalOperator(ChartResolver resolver, void* context, int point) {
    switch (m_op) {
    case ChartIndexed:
        return 0.0;
    case ChartAverage:
    case ChartMax:
    case ChartMin:
    case ChartIif: {
        // Evaluated at each point: the arguments may depend on the price data.
        std::vector<PNode*> args = Arguments(m_left);
        // Every argument is evaluated, including the branch that Iif does not choose, so the
        // resolver is called for that one too.
        std::vector<double> values;
        values.reserve(args.size());
        for (PNode* arg : args)
            values.push_back(arg->Eval(resolver, context, point));
        if (values.empty())
            return 0.0;
        // Iif(0, 5, 7) gives 7; with fewer than three arguments the result is 0.
        if (m_op == ChartIif)
            return values.size() < 3 ? 0.0 : (values[0] != 0.0 ? values[1] : values[2]);
        if (m_op == ChartMax)
            return *std::max_element(values.begin(), values.end());
        if (m_op == ChartMin)
            return *std::min_element(values.begin(), values.end());
        double sum = 0.0;
        for (double v : values)
            sum += v;
        return sum / static_cast<double>(values.size());
    }
    default:
        break;
    }
    if (!m_left)
        return m_number;
    const double left = m_left->Eval(resolver, context, point);
    if (m_op == ChartMath)
        return m_math && m_math->function ? m_math->function(left) : 0.0;
    // The right operand is evaluated before ApplyOp runs, since that call uses the number or
    // series this leaves behind.
    const double right = m_right ? m_right->Eval(resolver, context, point) : 0.0;
    // Only operators the left operand accepts go to the series; a comparison, for example, goes on
    // to the numeric Apply below.
    if (m_left->HandlesOp(m_op))
        return m_left->ApplyOp(this);
    if (!m_right)
        return left;
    return Apply(m_op, left, right);
}

// Appends to out, with each node's id in front. A sum with id 3 over the text leaf Close (id 1)
// and the number 2.5 (id 2) becomes "#3#(#1#Close + #2#2.500000)".
std::string& PNode::ToString(std::string& out) const {
    AppendId(out, m_id);
    if (m_op == ChartLeaf) {
        if (m_isText)
            out += m_text;
        else
            out += platform::FormatC("%lf", m_number);
        if (m_indexed)
            out += platform::FormatC("[%d]", m_index);
        return out;
    }
    static const char* const named[] = {"Average", "Max", "Min", "Iif"};
    // The array follows the order of the codes from 258 to 261, so ChartMin, 260, picks index 2,
    // "Min". Keep both in step.
    if (m_op >= ChartAverage && m_op <= ChartIif) {
        out += named[m_op - ChartAverage];
        out += '(';
        if (m_left)
            m_left->ToString(out);
        out += ')';
        return out;
    }
    if (m_op == ChartMath) {
        out += m_math ? m_math->name : "";
        out += '(';
        if (m_left)
            m_left->ToString(out);
        out += ')';
        return out;
    }
    out += '(';
    if (m_left)
        m_left->ToString(out);
    out += ' ';
    out += static_cast<char>(m_op & 0xff);
    out += ' ';
    if (m_right)
        m_right->ToString(out);
    out += ')';
    return out;
}

// The list's value is that of its last argument. The earlier ones are evaluated only to bring
// their stored numbers up to this point.
double PNodeParam::Eval(ChartResolver resolver, void* context, int point) {
    m_number = m_right ? m_right->Eval(resolver, context, point) : 0.0;
    if (m_left)
        m_left->Eval(resolver, context, point);
    return m_number;
}

// The list writes no id of its own, just its arguments in written order, separated by commas.
std::string& PNodeParam::ToString(std::string& out) const {
    std::vector<PNode*> args = Arguments(this);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i)
            out += ',';
        args[i]->ToString(out);
    }
    return out;
}

// Counts from 0 in written order; an index outside the list gives null.
PNode* PNodeParam::GetParam(int n) const {
    std::vector<PNode*> args = Arguments(this);
    return n >= 0 && n < static_cast<int>(args.size()) ? args[n] : nullptr;
}

int PNodeParam::Count() const {
    return static_cast<int>(Arguments(this).size());
}

PNodeGfunc::~PNodeGfunc() {
    delete m_series;
}

// Arguments come first, so their numbers are current for this point when the resolver gets the
// call. Without a resolver the last number stays.
double PNodeGfunc::Eval(ChartResolver resolver, void* context, int point) {
    if (m_left)
        m_left->Eval(resolver, context, point);
    if (resolver)
        m_number = resolver(this, context, point);
    return m_number;
}

std::string& PNode::WriteCall(std::string& out) const {
    out += platform::FormatC("#%d#%s(", m_id, m_text.c_str());
    if (m_left)
        m_left->ToString(out);
    out += ')';
    return out;
}

std::string& PNodeGfunc::ToString(std::string& out) const {
    return WriteCall(out);
}

PNode* PNodeGfunc::GetParam(int n) const {
    return m_left ? m_left->GetParam(n) : nullptr;
}

int PNodeGfunc::HandlesOp(int op) {
    return op == '%' || op == '*' || op == '+' || op == '-' || op == '/' || op == '^';
}

// Applies the operator to the whole series and returns this node's number unchanged, so the
// combined values are found in the attached series, not in the return value. Without a series it
// returns 0 and attaches nothing.
double PNodeGfunc::ApplyOp(PNode* operatorNode) {
    if (!m_series)
        return 0.0;
    const int op = operatorNode->Op();
    PNode* right = operatorNode->Right();
    // The 0 leaves ownership of the other series with the right operand.
    if (plintar::PGraph* other = right ? right->TakeSeries(0) : nullptr) {
        plintar::PGraph* result = nullptr;
        if (op == '*')
            result = &(*m_series * *other);
        else if (op == '+')
            result = &(*m_series + *other);
        else if (op == '-')
            result = &(*m_series - *other);
        else if (op == '/')
            result = &(*m_series / *other);
        // '%' and '^' have no form for two series and end here.
        if (!result)
            return 0.0;
        // The result needs an owner: the holder frees the series, and the operator node frees the
        // holder.
        auto* holder = new PNodeGfunc();
        holder->m_series = result;
        holder->m_number = m_number;
        operatorNode->SetAttached(holder, 1);
        return m_number;
    }
    // With a plain number on the right, the held series itself is changed in place.
    const double x = right ? right->Number() : 0.0;
    if (op == '%')
        *m_series %= x;
    else if (op == '*')
        *m_series *= x;
    else if (op == '+')
        *m_series += x;
    else if (op == '-')
        *m_series -= x;
    else if (op == '/')
        *m_series /= x;
    else if (op == '^')
        *m_series ^= x;
    // Attached without ownership, because this node already belongs to the parser or to another
    // operator node and would otherwise be freed twice.
    operatorNode->SetAttached(this, 0);
    return m_number;
}

// A non-zero release passes ownership to the caller, and this node's destructor no longer frees
// the series.
plintar::PGraph* PNodeGfunc::TakeSeries(int release) {
    plintar::PGraph* series = m_series;
    if (release)
        m_series = nullptr;
    return series;
}

void PNodeGfunc::SetSeries(plintar::PGraph* series) {
    if (series != m_series)
        delete m_series;
    m_series = series;
}

// Evaluates the expression at point, point - 1 and so on for count points and combines the values
// by mode. Count and mode are themselves evaluated at point. Missing arguments, an unusable count
// or an unknown mode met in the loop give 0.
double PNodeRfunc::Eval(ChartResolver resolver, void* context, int point) {
    m_number = 0.0;
    if (!m_left || m_left->Op() != ChartParams)
        return 0.0;
    PNode* expr = m_left->GetParam(0);
    PNode* countArg = m_left->GetParam(1);
    PNode* modeArg = m_left->GetParam(2);
    if (!expr || !countArg || !modeArg)
        return 0.0;
    const double countValue = countArg->Eval(resolver, context, point);
    const int mode = static_cast<int>(modeArg->Eval(resolver, context, point));
    // Written as a negated range test so that NaN is rejected too; the upper bound keeps the cast
    // to int in range.
    if (!(countValue >= 0.0 && countValue < 2147483647.0))
        return 0.0;
    const int c = static_cast<int>(countValue);
    // A full window is needed: with a count of 5 the first point that can give a result is 4. The
    // wider type keeps point + 1 from overflowing.
    if (static_cast<long long>(point) + 1 < c)
        return 0.0;
    double result = 0.0;
    bool first = true;
    for (int i = 0; i < c; ++i) {
        const int at = point - i;
        if (at < 0)
            break;
        const double v = expr->Eval(resolver, context, at);
        // For the values 3, 0, 2 the modes give: 0 the sum, 5; 1 all non-zero, 0; 2 some non-zero,
        // 1; 3 the non-zero count, 2; 4 the zero count, 1; 5 the maximum, 3; 6 the minimum, 0.
        switch (mode) {
        case 0:
            result += v;
            break;
        case 1:
            if (v == 0.0)
                return m_number = 0.0;
            break;
        case 2:
            if (v != 0.0)
                return m_number = 1.0;
            break;
        case 3:
            result += v != 0.0 ? 1.0 : 0.0;
            break;
        case 4:
            result += v == 0.0 ? 1.0 : 0.0;
            break;
        case 5:
            result = first ? v : std::max(result, v);
            break;
        case 6:
            result = first ? v : std::min(result, v);
            break;
        default:
            return 0.0;
        }
        first = false;
    }
    // Reaching this point in mode 1 means no zero was met, which also holds for a count of 0.
    if (mode == 1)
        result = 1.0;
    m_number = result;
    return result;
}

// After the call itself, each argument is written once more on its own line, marked "(P)".
std::string& PNodeRfunc::ToString(std::string& out) const {
    WriteCall(out);
    if (m_left)
        for (PNode* arg : Arguments(m_left)) {
            out += "\r\n(P)";
            arg->ToString(out);
        }
    return out;
}

} // namespace vantrel
