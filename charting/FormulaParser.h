#pragma once

#include <memory>
#include <string>
#include <vector>

#include "charting/FormulaNodes.h"

// The chart formula language: statements over the price variables, folded to values while
// parsing where they do not depend on price data, kept as a tree where they do.
namespace vantrel {

// "No value" (bit pattern 0x4166E935A8AD02D8), the same as the record-set formulas use.
inline constexpr double ChartUnsetValue = 12011949.27111952;

// The value every grammar symbol carries; trivially copyable for the parse stacks.
struct ChartValue {
    double number;
    const char* text; // names, parameters; kept by the parser
    PNode* node;      // tree node made for this symbol, or null
    const ChartMathFunction* entry;
    int index;
    int dependent; // list: some argument has a node
};

class FormulaParser {
public:
    static constexpr std::size_t ErrorBytes = 200;
    // Identifiers are cut to this many characters; the rest lexes as a further name.
    static constexpr std::size_t IdentifierChars = 199;
    static constexpr int InitialStack = 200;
    static constexpr int MaxStack = 10000;
    static constexpr int MaxTreeDepth = 10000;

    FormulaParser();
    FormulaParser(const FormulaParser&) = delete;
    FormulaParser& operator=(const FormulaParser&) = delete;
    ~FormulaParser();

    // Parses the statements; answers the value of the last statement evaluated. Success is
    // told by GetError staying empty.
    double Parse(const char* text);
    const std::string& GetError() const { return m_error; }
    PNode* GetRoot() const { return m_root; }
    std::size_t NodeCount() const { return m_store.size(); }

    int IsAssigned(const char* name) const;
    // The variable's value; the variable is added when new.
    double* VariableValue(const char* name);
    void AddProtected(const char* name);
    int VariableCount() const { return static_cast<int>(m_variables.size()); }
    int ProtectedCount() const { return m_protected; }
    const std::string& VariableName(int slot) const { return m_variables[slot].name; }
    bool IsProtected(const char* name) const;

    static const std::vector<ChartMathFunction>& MathFunctions();

    // --- used by the grammar routine ---
    int Lex(ChartValue& out);
    void ReportError(const char* message);
    PNode* NodeOf(ChartValue& v);
    PNode* NewNode(int type);
    // A binary operator: a node only when an operand has one. False when too deep.
    bool Binary(int op, double number, ChartValue& result, ChartValue& left, ChartValue& right);
    bool Over(int op, ChartValue& result, PNode* node, PNode* left, PNode* right);
    bool AddArgument(ChartValue& result, ChartValue* list, ChartValue& arg);
    const char* Keep(std::string text);
    void SetResult(double v) { m_result = v; }
    void SetRoot(PNode* node) { m_root = node; }
    void OpenLevel(double v) { m_levels.push_back({v}); }
    void AddToLevel(double v);
    std::vector<double> CloseLevel();
    void SetTooDeep() { m_tooDeep = true; }

private:
    struct Variable {
        std::string name;
        double value;
    };
    int FindSlot(const char* name) const;
    void Reset();

    int m_nextId = 0;
    std::vector<std::unique_ptr<PNode>> m_store;
    PNode* m_root = nullptr;
    std::vector<std::vector<double>> m_levels;
    double m_result = 0.0;
    const char* m_cursor = nullptr;
    std::string m_error;
    std::vector<std::unique_ptr<std::string>> m_texts;
    std::vector<Variable> m_variables;
    int m_protected = 0;
    bool m_tooDeep = false;
};

// The grammar routine: 0 accepted, 1 syntax error, 2 stack or tree depth exhausted.
int ChartFormulaParse(FormulaParser* parser);

} // namespace vantrel
