#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Variant.h"

// Parse-tree nodes of the expression languages. A tree is built by a parser object (Bison)
// and owned by it: nodes never delete their children, the parser frees every node of a tree
// at once, so freeing is flat however deep the tree is.
namespace kelmora {

class PNode;
class FlatTree;
struct FunctionEntry;
struct MathFunction;

// Gives the double value of a text leaf; a and b are passed through unchanged.
using LeafResolver = double (*)(PNode* leaf, int a, int b);
// Gives the text of an identifier; answers nonzero when it knows the name.
using TextResolver = int (*)(std::string_view name, std::string& text, void* context);

// Operator codes written into trees. A two-character operator keeps its first character in
// the low byte and its second in the high byte.
enum NodeOp : int {
    OpLeaf = 0,
    OpNot = 33,       // '!'
    OpBetween = 35,   // '#'
    OpAnd = 38,       // '&'
    OpList = 44,      // ',' argument-list node
    OpTimes = 42,     // '*'
    OpPlus = 43,      // '+'
    OpMinus = 45,     // '-'
    OpDivide = 47,    // '/'
    OpLess = 60,      // '<'
    OpPass = 61,      // '=': passes its operand on; a comparison in condition trees
    OpGreater = 62,   // '>'
    OpInList = 64,    // '@'
    OpMath = 70,      // one-argument math function (chart formulas)
    OpBegins = 95,    // '_'
    OpOr = 124,       // '|'
    OpContains = 126, // '~'
    OpAverage = 258,  // chart formulas
    OpCall = 270,     // call of a built-in function
    OpParams = 271,   // parameter-list node (PNodeParam)
    OpLessEqual = 0x3D3C,
    OpGreaterEqual = 0x3D3E,
    OpNotEqual = 0x3E3C,
};

enum NodeKind : int { KindNumber = 0, KindText = 1, KindIdentifier = 2 };

// Evaluation mode that marks the root of a Formula tree for VARIANT evaluation.
inline constexpr int EvalModeVariant = -6;

class PNode {
public:
    explicit PNode(int nodeType = 0);
    PNode(const PNode&) = delete;
    PNode& operator=(const PNode&) = delete;
    virtual ~PNode();

    // Double evaluation; allocates nothing. Text leaves go to the resolver, bound leaves are
    // read at their addresses.
    virtual double Eval(LeafResolver resolver, int a, int b);
    // Appends a diagnostic text form of the subtree to out and returns out.
    virtual std::string& ToString(std::string& out, int withIds = 0) const;
    // The n-th argument (from 0) of a call node in the order written, or null.
    virtual PNode* GetParam(int n) const;
    // These three forward to the attached object; 0 when there is none.
    virtual int HandlesOp(int op);
    virtual double ApplyOp(PNode* operatorNode);
    virtual void* TakeSeries(int release);
    virtual void SetSeries(void* series) { m_series = series; }

    // VARIANT evaluation with calls of the built-in functions. Raises
    // platform::ConversionError when an operand that must be a number is a text that is none.
    void EvalVariant(platform::Variant& out, TextResolver resolver, void* context) const;

    static PNode* Create(int type);
    // Rounds both operands to 6 significant digits, then applies the operator.
    static double Apply(int op, double x, double y);
    // Apply on operands that are already rounded.
    static double ApplyRounded(int op, double x, double y);

    // The decimal scale an operand was last rounded with (all zero: none yet), tried first on
    // the next one; crossing when the operand moves across a power of ten.
    struct RoundScale {
        double up = 0.0;
        double high = 0.0;
        double low = 0.0;
        int exponent = 0;
        bool crossing = false;
    };

    PNode* Left() const { return m_left; }
    PNode* Right() const { return m_right; }
    PNode* Parent() const { return m_parent; }
    PNode* Attached() const { return m_attached; }
    // Attaches an object; with own nonzero it is deleted with this node.
    void SetAttached(PNode* attached, int own);
    int Op() const { return m_op; }
    int NodeType() const { return m_nodeType; }
    int Id() const { return m_id; }
    int Kind() const { return m_kind; }
    bool IsLeaf() const { return m_op == OpLeaf; }
    double Number() const { return m_number; }
    void SetNumber(double value) { m_number = value; }
    // The text of a text leaf or the name of an identifier leaf; "" when none.
    const char* Text() const { return m_text ? m_text : ""; }
    const FunctionEntry* Function() const { return m_function; }
    const MathFunction* Math() const { return m_math; }
    void SetMath(const MathFunction* math) { m_math = math; }
    void* Series() const { return m_series; }
    // Binds a leaf to a double the caller keeps: the double evaluation reads the leaf's value
    // at that address rather than through the resolver. Null unbinds it.
    void BindValue(const double* value);
    const double* BoundValue() const { return m_bound; }
    int EvalMode() const { return m_evalMode; }
    void SetEvalMode(int mode) { m_evalMode = mode; }
    // Levels of the subtree below and including this node (a leaf has 1).
    int Height() const { return m_height; }

protected:
    friend class Bison;
    friend class PNodeParam;
    friend class FlatTree;

    void SetLeft(PNode* child);
    void SetRight(PNode* child);
    void Adopt(PNode*& slot, PNode* child);
    void UpdateHeight();
    [[gnu::noinline]] void EvalCall(platform::Variant& out, TextResolver resolver,
                                    void* context) const;
    [[gnu::noinline]] void EvalLeaf(platform::Variant& out, TextResolver resolver,
                                    void* context) const;
    // Evaluates a node; plain nodes without a virtual override take the direct path.
    struct EvalContext {
        LeafResolver resolver;
        int a;
        int b;
    };
    static double EvalNode(PNode* node, const EvalContext& context);
    static double EvalChild(PNode* child, const EvalContext& context);
    static double EvalLeafValue(PNode* leaf, const EvalContext& context);

    int m_ownsAttached = 0;
    PNode* m_left = nullptr;
    PNode* m_right = nullptr;
    PNode* m_parent = nullptr;
    PNode* m_attached = nullptr;
    int m_op = 0;
    double m_number = 0.0;
    const char* m_text = nullptr; // kind 1: points into m_ownText; kind 2: parser-owned name
    const FunctionEntry* m_function = nullptr;
    const MathFunction* m_math = nullptr;
    int m_id = 0;
    int m_kind = 0;
    void* m_series = nullptr;
    const double* m_bound = nullptr;
    int m_nodeType = 0;
    int m_evalMode = 0;
    int m_height = 1;
    bool m_plain = false; // made by Create as a PNode: no override of Eval or HandlesOp
    // The last operands this node rounded, and their rounded values: an operand that repeats
    // between evaluations (a constant, a value that did not change) is not rounded again.
    // Used when the node is evaluated by the tree walk rather than by a flat form.
    std::uint64_t m_lastOperand[2] = {0, 0};
    double m_lastRounded[2] = {0.0, 0.0};
    RoundScale m_scale[2];
    // The subtree in postfix order for the double evaluation, made by the first Eval of this
    // node; dropped when an attachment below changes.
    FlatTree* m_flat = nullptr;
    std::string m_ownText;
};

// The parameter-list node of the chart formulas; the record-set grammars never make one.
class PNodeParam : public PNode {
public:
    PNodeParam() : PNode(OpParams) { m_op = OpParams; }
    double Eval(LeafResolver resolver, int a, int b) override;
    virtual std::string& ParamText(std::string& out) const;
};

// Calls visit(node) for every node of the tree, without recursion: the node, then its right
// and its left branch.
template <class Node, class Visit> void ForEachNode(Node* tree, Visit&& visit) {
    std::vector<Node*> stack;
    if (tree)
        stack.push_back(tree);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->Left())
            stack.push_back(n->Left());
        if (n->Right())
            stack.push_back(n->Right());
        visit(n);
    }
}

// Rounds to 6 significant decimal digits exactly as formatting with "%.6g" and reading the
// text back does (ties on the exact binary value go to even).
double RoundSignificant6(double x);
// r / 10^k correctly rounded, for whole r in [1e5, 1e6] and k in [0, 22]; the fast step of
// the rounding above.
double DivideByPowerOfTen(double r, int k);

} // namespace kelmora
