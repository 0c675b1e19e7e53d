#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "recordsets/formula/PNode.h"

// The parser object shared by the Calc, Formula and Where grammars: lexer, variable table,
// token and action texts, the math-function table and the node store of the parse tree.
namespace kelmora {

// "No value": every variable starts with it (bit pattern 0x4166E935A8AD02D8).
inline constexpr double UnsetValue = 12011949.27111952;

// The value every grammar symbol carries. Trivially copyable: the parse stacks move it
// with memcpy when they grow.
struct FormulaValue {
    double number;              // kind 0
    const char* text;           // kind 1 text, kind 2 name; owned by the parser object
    const FunctionEntry* entry; // kind 2 function name (Formula)
    int nodeId;                 // tree node made for this symbol; 0 while none
    int kind;                   // NodeKind
};

enum FormulaToken : int {
    TokEnd = 0,
    TokAvg = 258,
    TokMax = 259,
    TokMin = 260,
    TokSum = 261,
    TokCount = 262,
    TokBlank = 266,
    TokName = 269,
    TokFunction = 270,
    TokOr = 272,
    TokAnd = 273,
    TokNot = 274,
    TokSelect = 275,
    TokFrom = 276,
    TokWhere = 277,
    TokOrder = 278,
    TokBy = 279,
    TokHaving = 280,
    TokGroup = 281,
    TokAsc = 282,
    TokDesc = 283,
    TokLiteral = 284,
    TokNumber = 285,
    TokIn = 286,
    TokAs = 287,
};

// One entry of the math-function table: type 1 is a one-double function, type 3 special.
struct MathFunction {
    double (*function)(double);
    const char* name;
    int type;
    int code;
};
// The math functions the formula languages know, in the order of their indices.
const std::vector<MathFunction>& StandardMathFunctions();

class Bison {
public:
    // Error texts are kept within this many bytes, terminator included.
    static constexpr std::size_t ErrorBytes = 2000;
    // Identifiers are cut to this many characters; the rest lexes as a further token.
    static constexpr std::size_t IdentifierChars = 199;
    // Parse stacks start at this size and may double up to the limit.
    static constexpr int InitialStack = 200;
    static constexpr int MaxStack = 10000;
    // No subtree grows past this many levels, so every walk over a tree stays bounded.
    static constexpr int MaxTreeDepth = 10000;

    Bison();
    Bison(const Bison&) = delete;
    Bison& operator=(const Bison&) = delete;
    virtual ~Bison();

    // Parses the whole text; 1 on success, 0 with the error text set. A text shorter than
    // its terminating NUL is read up to the NUL.
    int Parse(const char* text);
    int Parse(const std::string& text) { return Parse(text.c_str()); }
    // Root of the last successful parse, or null. Owned by this object.
    PNode* GetTree() const { return m_root; }
    const std::string& GetError() const { return m_error; }
    // Frees the tree; every variable slot in use becomes protected.
    void Reset();

    int AddVariable(const char* name, int protect);
    // Case-sensitive; a name not found is added unprotected.
    int FindVariable(const char* name);
    int VariableCount() const { return static_cast<int>(m_variables.size()); }
    int ProtectedCount() const { return m_protected; }
    const std::string& VariableName(int slot) const { return m_variables[slot].name; }
    double VariableValue(int slot) const { return m_variables[slot].value; }
    void SetVariableValue(int slot, double value) { m_variables[slot].value = value; }

    int MathFunctionCount() const { return static_cast<int>(m_mathFunctions.size()); }
    const MathFunction& GetMathFunction(int i) const { return m_mathFunctions[i]; }

    // Answers nonzero when a known function name starts at the cursor (Formula only).
    virtual int IsFunction(FormulaValue& out);

    // --- used by the grammar routines ---
    int Lex(FormulaValue& out);
    // Sets the error text from the driver's message and the rest of the input.
    void ReportError(const char* message);
    // The node a value names, or a new leaf for it (the id written back into v).
    PNode* MakeNode(FormulaValue& v, int type = 0);
    // Builds an operator, call or argument node; false when the tree would grow too deep.
    bool Reduce(double op, FormulaValue& result, FormulaValue* left, FormulaValue* right);
    void SetRoot(int id);
    // Keeps a text of a grammar action; the pointer stays valid while the object lives.
    const char* KeepText(std::string text);
    // head, separator and tail as one kept text; extends head in place when it is the last
    // text kept, so a list built item by item costs linear time.
    const char* AppendText(const char* head, const char* separator, const char* tail);

    // Nodes in the current tree's store (leaves and operator nodes).
    std::size_t NodeCount() const { return m_store.size(); }

protected:
    using GrammarRoutine = int (*)(Bison* parser);
    void SetGrammar(GrammarRoutine routine) { m_grammar = routine; }
    const char* Cursor() const { return m_cursor; }
    void SetCursor(const char* cursor) { m_cursor = cursor; }

private:
    struct Variable {
        std::string name;
        double value;
    };

    PNode* NodeById(int id) const;
    PNode* NewNode(int type);
    PNode* NewOperator(int op);
    bool MakeRoot(PNode* node);
    bool CheckHeight(const PNode* node);
    int MatchKeyword();
    const char* KeepToken(std::string_view text);

    int m_nextId = 0;
    // Every node of the current tree; by id only operator and call nodes (full ids).
    std::vector<std::unique_ptr<PNode>> m_store;
    std::unordered_map<int, PNode*> m_byId;
    PNode* m_root = nullptr;
    std::deque<std::string> m_actionTexts;
    std::deque<std::string> m_tokenTexts;
    const char* m_cursor = nullptr;
    const char* m_inputStart = nullptr;
    std::string m_error;
    std::deque<Variable> m_variables; // deque: names keep their addresses while it grows
    std::unordered_map<std::string, int> m_variableIndex;
    int m_protected = 0;
    std::vector<MathFunction> m_mathFunctions;
    GrammarRoutine m_grammar = nullptr;
    bool m_tooDeep = false;
};

} // namespace kelmora
