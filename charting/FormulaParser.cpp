/*
 * Turns formula text into a number and, where parts depend on data, a node tree. Parse clears the
 * last tree and runs the grammar on this object; Lex supplies tokens from m_cursor, while Binary,
 * AddArgument and the level stack hold what has been recognised so far. Constant parts stay plain
 * numbers, and nodes are made only when needed. Nodes and kept texts live until the next Reset,
 * whereas variables carry over from one formula to the next.
 */
#include "charting/FormulaParser.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/core/Text.h"

namespace vantrel {

namespace {

// Token codes of the chart grammar.
enum ChartToken : int {
    // Named codes start above 255 because Lex returns other characters as their own code, such as
    // 43 for '+'. The codes for Average, Max, Min, Iif, series and range equal their ChartNodeOp
    // values, and 278 is left out because ChartParams uses it.
    TokEnd = 0,
    TokAverage = 258,
    TokMax = 259,
    TokMin = 260,
    TokIif = 261,
    TokDigit = 262,
    TokDot = 263,
    TokBlank = 264,
    TokPi = 265,
    TokE = 266,
    TokVariable = 267,
    TokMath = 268,
    TokEqual = 269,
    TokNotEqual = 270,
    TokLess = 271,
    TokLessEqual = 272,
    TokGreater = 273,
    TokGreaterEqual = 274,
    TokProtected = 275,
    TokParameter = 276,
    TokSeries = 277,
    TokOr = 279,
    TokAnd = 280,
    TokRange = 281,
};

// Plain ASCII whatever the locale, so bytes of a multi-byte character never count as letters.
bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsLetterOrDigit(unsigned char c) {
    return IsLetter(c) || platform::IsDigit(c);
}

bool StartsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

} // namespace

const std::vector<ChartMathFunction>& FormulaParser::MathFunctions() {
    return kelmora::StandardMathFunctions();
}

FormulaParser::FormulaParser() {
    for (const char* name : {"Close", "Open", "High", "Low", "Volume", "GMax", "GMin"})
        AddProtected(name);
}

FormulaParser::~FormulaParser() = default;

// Node pointers and texts from Keep are invalid after this. The variables and their values are
// left alone.
void FormulaParser::Reset() {
    m_root = nullptr;
    m_store.clear(); // flat: nodes never free their children
    m_nextId = 0;
    m_levels.clear();
    m_texts.clear();
    m_result = 0.0;
    m_tooDeep = false;
}

// Null is treated as an empty text. After a failure m_error is set and the root is null, so check
// the error before using the returned number.
double FormulaParser::Parse(const char* text) {
    Reset();
    m_error.clear();
    m_cursor = text ? text : "";
    // A text that fails leaves the variables as they were and no tree.
    std::vector<Variable> before = m_variables;
    // Saved along with the variables because it tells how many leading slots are protected;
    // restoring one without the other would misplace that border.
    const int protectedBefore = m_protected;
    int result = 1;
    try {
        result = ChartFormulaParse(this);
    } catch (const std::bad_alloc&) {
        m_tooDeep = true;
        result = 2;
    }
    // m_error decides whether the state is restored below, so a failure that left no message must
    // get one here.
    if (result != 0 && m_error.empty())
        ReportError(result == 2 ? "memory exhausted" : "syntax error");
    m_cursor = nullptr;
    if (!m_error.empty()) {
        m_variables = std::move(before);
        m_protected = protectedBefore;
        m_root = nullptr;
    }
    return m_result;
}

int FormulaParser::FindSlot(const char* name) const {
    if (!name)
        return -1;
    for (std::size_t i = 0; i < m_variables.size(); ++i)
        if (m_variables[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// A variable that exists but still holds ChartUnsetValue counts as not assigned.
int FormulaParser::IsAssigned(const char* name) const {
    int slot = FindSlot(name);
    return slot >= 0 && m_variables[slot].value != ChartUnsetValue ? 1 : 0;
}

// Adds an unknown name at the end, behind the protected slots. The pointer goes into a vector, so
// use it before another variable is added or removed.
double* FormulaParser::VariableValue(const char* name) {
    int slot = FindSlot(name);
    if (slot < 0) {
        m_variables.push_back({name ? name : "", ChartUnsetValue});
        slot = VariableCount() - 1;
    }
    return &m_variables[slot].value;
}

// Protected names sit in the first slots, before every ordinary variable.
void FormulaParser::AddProtected(const char* name) {
    if (!name || IsProtected(name))
        return;
    int slot = FindSlot(name);
    // An ordinary variable of that name loses its slot and value. Its slot lies at or after
    // m_protected, so the insert position below stays valid; after the constructor's seven names,
    // the next one goes into slot 7.
    if (slot >= 0)
        m_variables.erase(m_variables.begin() + slot);
    m_variables.insert(m_variables.begin() + m_protected, {name, ChartUnsetValue});
    ++m_protected;
}

bool FormulaParser::IsProtected(const char* name) const {
    int slot = FindSlot(name);
    return slot >= 0 && slot < m_protected;
}

// Each string has its own heap allocation, so the returned pointer stays good while m_texts grows;
// short strings stored directly in the vector would move.
const char* FormulaParser::Keep(std::string text) {
    m_texts.push_back(std::make_unique<std::string>(std::move(text)));
    return m_texts.back()->c_str();
}

// Reads one token and moves m_cursor past it, except at the end of the text, where repeated calls
// keep returning TokEnd.
int FormulaParser::Lex(ChartValue& out) {
    out = ChartValue{0.0, nullptr, nullptr, nullptr, 0, 0};
    const char* c = m_cursor;
    const unsigned char first = static_cast<unsigned char>(*c);
    if (first == '\0')
        return TokEnd;
    if (platform::IsSpaceTabOrLineBreak(first)) {
        ++m_cursor;
        return TokBlank;
    }
    if (platform::IsDigit(first)) {
        ++m_cursor;
        // Digits are separate tokens: "12.5" arrives as 1, 2, a dot and 5, and blanks are tokens
        // too, so joining them is left to the grammar.
        out.number = first - '0';
        return TokDigit;
    }
    struct Pair {
        const char* text;
        int token;
    };
    static const Pair pairs[] = {
        {"==", TokEqual},        {"!=", TokNotEqual},  {"<>", TokNotEqual},
        {"<=", TokLessEqual},    {"=<", TokLessEqual}, {">=", TokGreaterEqual},
        {"=>", TokGreaterEqual}, {"||", TokOr},        {"&&", TokAnd},
    };
    // Tried before the single characters, or "<=" would come out as '<' followed by '='. Each
    // entry must be two characters long to fit the fixed step.
    for (const Pair& p : pairs)
        if (StartsWith(c, p.text)) {
            m_cursor += 2;
            return p.token;
        }
    if (first == '<' || first == '>') {
        ++m_cursor;
        return first == '<' ? TokLess : TokGreater;
    }
    if (first == '.') {
        ++m_cursor;
        return TokDot;
    }
    if (first == '$') {
        // Matched as prefixes ahead of parameter names, so "$Extra" yields TokE and then continues
        // at "xtra".
        if (StartsWith(c + 1, "PI")) {
            m_cursor += 3;
            return TokPi;
        }
        if (c[1] == 'E') {
            m_cursor += 2;
            return TokE;
        }
        std::size_t n = 1;
        while (IsLetterOrDigit(static_cast<unsigned char>(c[n])))
            ++n;
        if (n > 1) {
            m_cursor += n;
            // The kept name includes the leading '$'.
            out.text = Keep(std::string(c, n));
            return TokParameter;
        }
        ++m_cursor;
        return first;
    }
    if (IsLetter(first)) {
        // Case-sensitive prefixes with no whole-word test, in this order.
        static const Pair words[] = {
            {"Average", TokAverage}, {"Iif", TokIif}, {"Max", TokMax}, {"Min", TokMin}};
        // "Maximum" therefore becomes TokMax, with "imum" left for the next call.
        for (const Pair& w : words)
            if (StartsWith(c, w.text)) {
                m_cursor += std::strlen(w.text);
                return w.token;
            }
        // The first table entry that matches wins, so where one name begins another, the order of
        // the table matters.
        for (const ChartMathFunction& f : MathFunctions())
            if (StartsWith(c, f.name)) {
                m_cursor += std::strlen(f.name);
                out.entry = &f;
                out.text = f.name;
                if (f.type == 1)
                    return TokMath;
                return f.code == 1 ? TokSeries : TokRange;
            }
        std::size_t n = 0;
        // A name longer than IdentifierChars is split, and its remaining characters begin the next
        // token.
        while (n < IdentifierChars && IsLetterOrDigit(static_cast<unsigned char>(c[n])))
            ++n;
        m_cursor += n;
        std::string name(c, n);
        const bool isProtected = IsProtected(name.c_str());
        out.text = Keep(std::move(name));
        return isProtected ? TokProtected : TokVariable;
    }
    ++m_cursor;
    return first;
}

// The given message only selects between two fixed texts; m_tooDeep forces the overflow one
// whatever was passed.
void FormulaParser::ReportError(const char* message) {
    std::string_view text = message ? message : "";
    if (m_tooDeep || text == "memory exhausted")
        text = "parser stack overflow";
    else
        text = "parse error";
    m_error = std::string(platform::CutOnCharBoundary(text, ErrorBytes - 1));
}

// m_store owns the node from here on. The three call and list classes set their own operator in
// the constructor; any other type becomes a plain node with that operator. Ids start at 1 and
// follow the order of creation.
PNode* FormulaParser::NewNode(int type) {
    PNode* node = nullptr;
    if (type == ChartParams)
        node = new PNodeParam();
    else if (type == ChartSeriesCall)
        node = new PNodeGfunc();
    else if (type == ChartRepeat)
        node = new PNodeRfunc();
    else
        node = new PNode(0);
    m_store.emplace_back(node);
    if (type != ChartParams && type != ChartSeriesCall && type != ChartRepeat)
        node->SetOp(type);
    node->SetId(++m_nextId);
    return node;
}

// Makes a leaf at most once per value: the node is written back into v, so a second call returns
// the same one. Text takes precedence over the number.
PNode* FormulaParser::NodeOf(ChartValue& v) {
    if (v.node)
        return v.node;
    PNode* leaf = NewNode(ChartLeaf);
    if (v.text)
        leaf->SetText(v.text);
    else
        leaf->SetNumber(v.number);
    v.node = leaf;
    return leaf;
}

// Links the operands before computing the height, then returns false if the tree has grown deeper
// than MaxTreeDepth.
bool FormulaParser::Over(int, ChartValue& result, PNode* node, PNode* left, PNode* right) {
    if (left)
        node->SetLeft(left);
    if (right)
        node->SetRight(right);
    node->UpdateHeight();
    result.node = node;
    return node->Height() <= MaxTreeDepth;
}

// The caller passes the number already computed. In x + 2 * 3, where x has a node, the product
// remains a plain 6 and becomes a single leaf under the sum.
bool FormulaParser::Binary(int op, double number, ChartValue& result, ChartValue& left,
                           ChartValue& right) {
    const bool build = left.node || right.node;
    result = ChartValue{number, nullptr, nullptr, nullptr, 0, 0};
    if (!build)
        return true; // constant parts fold into values
    PNode* l = NodeOf(left);
    PNode* r = NodeOf(right);
    return Over(op, result, NewNode(op), l, r);
}

bool FormulaParser::AddArgument(ChartValue& result, ChartValue* list, ChartValue& arg) {
    // Must be read before NodeOf, which gives a constant argument a node as well and would make it
    // look dependent.
    const int dependent = (list ? list->dependent : 0) | (arg.node ? 1 : 0);
    PNode* argument = NodeOf(arg);
    PNode* node = NewNode(ChartParams);
    // The list so far becomes the left child, so each argument adds a level: n leaf arguments give
    // height n + 1, and MaxTreeDepth thereby also limits their number.
    if (list && list->node)
        node->SetLeft(list->node);
    node->SetRight(argument);
    node->UpdateHeight();
    result = ChartValue{arg.number, nullptr, node, nullptr, 0, dependent};
    return node->Height() <= MaxTreeDepth;
}

// Opens a first level if there is none, so a value is not lost.
void FormulaParser::AddToLevel(double v) {
    if (m_levels.empty())
        m_levels.push_back({});
    m_levels.back().push_back(v);
}

// Takes the innermost level off the stack and returns its values in the order added; with no level
// open the result is empty.
std::vector<double> FormulaParser::CloseLevel() {
    if (m_levels.empty())
        return {};
    std::vector<double> values = std::move(m_levels.back());
    m_levels.pop_back();
    return values;
}

} // namespace vantrel
