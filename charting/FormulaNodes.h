#pragma once

#include <string>

#include "recordsets/formula/Bison.h"

namespace plintar {
class PGraph;
}

// Parse-tree nodes of the chart formulas. The parser owns every node of a tree and frees
// them at once; nodes never delete their children.
namespace vantrel {

class PNode;
// Gives the value of a text leaf at a point, or computes the series of a series call
// (node type 277) and stores it with SetSeries.
using ChartResolver = double (*)(PNode* node, void* context, int point);

enum ChartNodeOp : int {
    ChartLeaf = 0,
    ChartMath = 70,    // one-argument math function, left child the argument
    ChartIndexed = 80, // indexed name with an argument list: evaluates to 0
    ChartPass = 61,    // '='
    ChartAverage = 258,
    ChartMax = 259,
    ChartMin = 260,
    ChartIif = 261,
    ChartSeriesCall = 277,
    ChartParams = 278,
    ChartRepeat = 281,
};

// Type 1 is a one-double function; type 3 a series (code 1) or range (code 2) function.
using ChartMathFunction = kelmora::MathFunction;

class PNode {
public:
    explicit PNode(int nodeType = 0) : m_nodeType(nodeType) {}
    PNode(const PNode&) = delete;
    PNode& operator=(const PNode&) = delete;
    virtual ~PNode();

    virtual double Eval(ChartResolver resolver, void* context, int point);
    virtual std::string& ToString(std::string& out) const;
    virtual PNode* GetParam(int) const { return nullptr; }
    // These forward to the attached node; 0 or null when there is none.
    virtual int HandlesOp(int op);
    virtual double ApplyOp(PNode* operatorNode);
    virtual plintar::PGraph* TakeSeries(int release);
    virtual void SetSeries(plintar::PGraph* series) { m_series = series; }

    // Rounds both operands to 6 significant digits, then applies the operator; division by
    // zero gives 0.
    static double Apply(int op, double x, double y);

    PNode* Left() const { return m_left; }
    PNode* Right() const { return m_right; }
    PNode* Parent() const { return m_parent; }
    PNode* Attached() const { return m_attached; }
    void SetAttached(PNode* attached, int own);
    void SetLeft(PNode* child);
    void SetRight(PNode* child);
    int Op() const { return m_op; }
    void SetOp(int op) { m_op = op; }
    int NodeType() const { return m_nodeType; }
    int Id() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool IsText() const { return m_isText; }
    double Number() const { return m_number; }
    void SetNumber(double value) { m_number = value; }
    const std::string& Text() const { return m_text; }
    void SetText(std::string text) {
        m_text = std::move(text);
        m_isText = true;
    }
    int Index() const { return m_index; }
    bool Indexed() const { return m_indexed; }
    void SetIndex(int index) {
        m_index = index;
        m_indexed = true;
    }
    const ChartMathFunction* Math() const { return m_math; }
    void SetMath(const ChartMathFunction* math) { m_math = math; }
    plintar::PGraph* Series() const { return m_series; }
    int Height() const { return m_height; }
    void UpdateHeight();

protected:
    double EvalOperator(ChartResolver resolver, void* context, int point);
    // How a call writes itself: "#id#name(", the left operand, ")".
    std::string& WriteCall(std::string& out) const;

    PNode* m_left = nullptr;
    PNode* m_right = nullptr;
    PNode* m_parent = nullptr;
    PNode* m_attached = nullptr;
    int m_ownsAttached = 0;
    int m_op = 0;
    int m_nodeType = 0;
    int m_id = 0;
    double m_number = 0.0;
    std::string m_text;
    bool m_isText = false;
    int m_index = 0;
    bool m_indexed = false;
    const ChartMathFunction* m_math = nullptr;
    plintar::PGraph* m_series = nullptr;
    int m_height = 1;
};

// An argument list: the left child is the list of the arguments before the last one (null
// for the first), the right child the last argument.
class PNodeParam : public PNode {
public:
    PNodeParam() : PNode(ChartParams) { m_op = ChartParams; }
    double Eval(ChartResolver resolver, void* context, int point) override;
    std::string& ToString(std::string& out) const override;
    PNode* GetParam(int n) const override;
    int Count() const;
};

// A call of the series function; owns the series it holds.
class PNodeGfunc : public PNode {
public:
    PNodeGfunc() : PNode(ChartSeriesCall) { m_op = ChartSeriesCall; }
    ~PNodeGfunc() override;
    double Eval(ChartResolver resolver, void* context, int point) override;
    std::string& ToString(std::string& out) const override;
    PNode* GetParam(int n) const override;
    int HandlesOp(int op) override;
    double ApplyOp(PNode* operatorNode) override;
    plintar::PGraph* TakeSeries(int release) override;
    void SetSeries(plintar::PGraph* series) override;
};

// A call of the range function: Repeat(expression, count, mode).
class PNodeRfunc : public PNode {
public:
    PNodeRfunc() : PNode(ChartRepeat) { m_op = ChartRepeat; }
    double Eval(ChartResolver resolver, void* context, int point) override;
    std::string& ToString(std::string& out) const override;
};

} // namespace vantrel
