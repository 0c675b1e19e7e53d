/*
 * Supplies the lexer, tree building and error text for a grammar function that parses query and
 * formula text. Parse clears the old tree, points m_cursor at the text and hands this object to
 * m_grammar; Lex yields tokens with their values, and Reduce joins values into nodes that refer to
 * each other by numeric id. Nodes belong to m_store and live until the next Reset, while variables
 * outlast it. A parse fails on a recorded error as well as on a nonzero result, and then leaves no
 * root.
 */
#include "recordsets/formula/Bison.h"

#include <cmath>
#include <cstring>
#include <new>

#include "platform/core/Text.h"

namespace kelmora {

namespace {

// Lexer character classes are ASCII only (C-locale classes): each byte of a multi-byte
// character is a token of its own.
bool IsLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsWordChar(unsigned char c) {
    return IsLetter(c) || platform::IsDigit(c) || c == '_';
}

struct Keyword {
    const char* word;
    int token;
};

// Tested in this order; each must stand as a whole word.
constexpr Keyword Keywords[] = {
    {"Select", TokSelect}, {"Where", TokWhere}, {"Having", TokHaving}, {"From", TokFrom},
    {"Order", TokOrder},   {"By", TokBy},       {"Group", TokGroup},   {"Asc", TokAsc},
    {"Desc", TokDesc},     {"And", TokAnd},     {"Or", TokOr},         {"In", TokIn},
    {"Not", TokNot},       {"Count", TokCount}, {"Max", TokMax},       {"Min", TokMin},
    {"Sum", TokSum},       {"Avg", TokAvg},     {"As", TokAs},
};

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

const std::vector<MathFunction>& StandardMathFunctions() {
    // Built once, on first use. The last two entries have no function, so code that calls through
    // the table must test for null. Log is base 10, Ln the natural logarithm.
    static const std::vector<MathFunction> table = {
        {[](double x) { return std::sin(x); }, "Sin", 1, 0},
        {[](double x) { return std::cos(x); }, "Cos", 1, 0},
        {[](double x) { return std::tan(x); }, "Tan", 1, 0},
        {[](double x) { return std::asin(x); }, "Asin", 1, 0},
        {[](double x) { return std::acos(x); }, "Acos", 1, 0},
        {[](double x) { return std::atan(x); }, "Atan", 1, 0},
        {[](double x) { return std::log10(x); }, "Log", 1, 0},
        {[](double x) { return std::log(x); }, "Ln", 1, 0},
        {[](double x) { return std::sqrt(x); }, "Sqrt", 1, 0},
        {[](double x) { return std::fabs(x); }, "Abs", 1, 0},
        {nullptr, "Mov", 3, 1},
        {nullptr, "Repeat", 3, 2},
    };
    return table;
}

Bison::Bison() {
    m_mathFunctions = StandardMathFunctions();
    // These take slots 0 (Close) to 6 (GMin), all protected.
    for (const char* name : {"Close", "Open", "High", "Low", "Volume", "GMax", "GMin"})
        AddVariable(name, 1);
}

Bison::~Bison() {
    // The id map holds plain pointers to nodes the store owns, so it is emptied first.
    m_byId.clear();
    m_store.clear();
}

int Bison::Parse(const char* text) {
    Reset();
    m_error.clear();
    if (!text)
        text = "";
    m_cursor = text;
    m_inputStart = text;
    int result = 1;
    try {
        // Without a grammar the result is 1, so the text is rejected with a parse error instead of
        // passing unread.
        result = m_grammar ? m_grammar(this) : 1;
    } catch (const std::bad_alloc&) {
        // Running out of memory for texts or nodes ends the parse as a full stack does.
        ReportError("memory exhausted");
        result = 2;
    }
    // An error already recorded is kept. This has to run before m_cursor is cleared, because
    // ReportError quotes the unread text from it.
    if (result != 0 && m_error.empty())
        ReportError("syntax error");
    // Both point into the caller's buffer, which need not outlive this call.
    m_cursor = nullptr;
    m_inputStart = nullptr;
    if (!m_error.empty()) {
        m_root = nullptr; // a failed parse's partial tree stays in the store until the next reset
        return 0;
    }
    return 1;
}

void Bison::Reset() {
    m_root = nullptr;
    m_byId.clear();
    m_store.clear(); // flat: nodes never free their children
    m_nextId = 0;
    // Variables added by earlier parses stay and count as protected from here on.
    m_protected = VariableCount();
    m_tooDeep = false;
}

int Bison::AddVariable(const char* name, int protect) {
    int slot = VariableCount();
    m_variables.push_back({name ? name : "", UnsetValue});
    m_variableIndex.emplace(m_variables.back().name, slot);
    // Covers every slot up to and including the new one, not the new one alone.
    if (protect)
        m_protected = VariableCount();
    return slot;
}

int Bison::FindVariable(const char* name) {
    auto it = m_variableIndex.find(name ? name : "");
    if (it != m_variableIndex.end())
        return it->second;
    // An unknown name becomes an unprotected variable, so a misspelt one raises no error in the
    // lexer.
    return AddVariable(name, 0);
}

int Bison::IsFunction(FormulaValue&) {
    return 0;
}

const char* Bison::KeepToken(std::string_view text) {
    // Copies the text, since the scanned buffer belongs to Parse's caller. The pointer returned is
    // into the stored string, so that entry must stay in place while the pointer is in use.
    m_tokenTexts.emplace_back(text);
    return m_tokenTexts.back().c_str();
}

const char* Bison::KeepText(std::string text) {
    m_actionTexts.push_back(std::move(text));
    return m_actionTexts.back().c_str();
}

// Compares addresses, not contents: a head that is the newest kept text is extended in place, and
// any other is copied first. Joining "a" and "b" with ", " keeps "a, b"; appending "c" to that
// result grows the same string to "a, b, c". Growing may move the characters, so go on with the
// returned pointer and not with head.
const char* Bison::AppendText(const char* head, const char* separator, const char* tail) {
    if (!head)
        head = "";
    if (!m_actionTexts.empty() && m_actionTexts.back().c_str() == head) {
        std::string& text = m_actionTexts.back();
        text += separator;
        text += tail ? tail : "";
        return text.c_str();
    }
    std::string text = head;
    text += separator;
    text += tail ? tail : "";
    return KeepText(std::move(text));
}

int Bison::MatchKeyword() {
    for (const Keyword& k : Keywords) {
        std::size_t n = std::strlen(k.word);
        std::size_t i = 0;
        while (i < n && m_cursor[i] != '\0' && LowerAscii(m_cursor[i]) == LowerAscii(k.word[i]))
            ++i;
        // The word must end here too: "Orders" matches all of Order, fails on the s and ends up as
        // a variable. The cursor moves only on a match.
        if (i == n && !IsWordChar(static_cast<unsigned char>(m_cursor[n]))) {
            m_cursor += n;
            return k.token;
        }
    }
    return 0;
}

int Bison::Lex(FormulaValue& out) {
    out = FormulaValue{0.0, nullptr, nullptr, 0, KindNumber};
    const unsigned char c = static_cast<unsigned char>(*m_cursor);
    // The cursor stays on the terminator, so further calls keep answering TokEnd.
    if (c == '\0')
        return TokEnd;
    if (platform::IsSpaceTabOrLineBreak(c)) {
        // Blanks are not skipped or merged: three in a row give three tokens.
        ++m_cursor;
        return TokBlank;
    }
    // A number takes one point at most: "1.2.3" gives 1.2, then a '.' token, then 3. It is kept as
    // text and not converted here.
    if (platform::IsDigit(c)) {
        const char* start = m_cursor++;
        bool dot = false;
        for (;;) {
            unsigned char d = static_cast<unsigned char>(*m_cursor);
            if (platform::IsDigit(d)) {
                ++m_cursor;
            } else if (d == '.' && !dot) {
                dot = true;
                ++m_cursor;
            } else {
                break;
            }
        }
        out.text = KeepToken(std::string_view(start, m_cursor - start));
        out.kind = KindText;
        return TokNumber;
    }
    // The kept text includes its quotes. There is no escape, so 'it''s' reads as two literals,
    // 'it' and 's'; without a closing quote the literal runs to the end of the text.
    if (c == '\'' || c == '"') {
        const char* start = m_cursor++;
        while (*m_cursor != '\0' && static_cast<unsigned char>(*m_cursor) != c)
            ++m_cursor;
        if (*m_cursor != '\0')
            ++m_cursor; // the closing quote
        out.text = KeepToken(std::string_view(start, m_cursor - start));
        out.kind = KindText;
        return TokLiteral;
    }
    if (c == '[') {
        const char* start = ++m_cursor;
        while (*m_cursor != '\0' && *m_cursor != ']')
            ++m_cursor;
        // Blanks next to the brackets are dropped, so "[ Last Name ]" becomes "[Last Name]". A
        // closing bracket is added even when the text ends without one.
        std::string_view inside = platform::TrimBlanks(std::string_view(start, m_cursor - start));
        if (*m_cursor != '\0')
            ++m_cursor; // the closing bracket
        std::string name;
        name.reserve(inside.size() + 2);
        name += '[';
        name += inside;
        name += ']';
        out.text = KeepToken(name);
        out.kind = KindText;
        return TokName;
    }
    if (IsLetter(c)) {
        // Functions are tried first, then keywords, so a whole word such as Count does not reach
        // the variable table.
        if (IsFunction(out))
            return TokFunction;
        if (int keyword = MatchKeyword())
            return keyword;
        const char* start = m_cursor;
        // A longer word is cut at IdentifierChars, and its remainder is read as the next token.
        while (IsWordChar(static_cast<unsigned char>(*m_cursor)) &&
               static_cast<std::size_t>(m_cursor - start) < IdentifierChars)
            ++m_cursor;
        int slot = FindVariable(std::string(start, m_cursor - start).c_str());
        out.text = m_variables[slot].name.c_str();
        out.kind = KindIdentifier;
        return TokName;
    }
    ++m_cursor;
    // Any other byte is its own token code; being unsigned, bytes above 127 give 128 to 255 and
    // not negative numbers.
    return c;
}

void Bison::ReportError(const char* message) {
    std::string_view text = message ? message : "";
    if (m_tooDeep || text == "memory exhausted")
        text = "parser stack overflow";
    else if (text == "syntax error")
        text = "parse error";
    std::string error(text);
    error += " : ";
    // The quoted rest starts after the last token read: for "a ) b" with the bracket just read, it
    // is " b".
    if (m_cursor)
        error += m_cursor;
    m_error = std::string(platform::CutOnCharBoundary(error, ErrorBytes - 1));
}

PNode* Bison::NodeById(int id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

PNode* Bison::NewNode(int type) {
    m_store.emplace_back(PNode::Create(type));
    return m_store.back().get();
}

// Gives the node for a grammar value: one that has an id is looked up, otherwise a leaf is made
// and its id written back to v. Ids start at 1, so 0 means no node yet. Unlike operator nodes,
// leaves are not entered in m_byId.
PNode* Bison::MakeNode(FormulaValue& v, int type) {
    if (v.nodeId > 0)
        return NodeById(v.nodeId);
    PNode* leaf = NewNode(type);
    leaf->m_number = v.number;
    leaf->m_kind = v.kind;
    leaf->m_function = v.entry;
    if (v.kind == KindText) {
        // The node keeps its own copy of such text, and m_text must be set after the copy because
        // it points into it. Other kinds share the value's pointer.
        leaf->m_ownText = v.text ? v.text : "";
        leaf->m_text = leaf->m_ownText.c_str();
    } else {
        leaf->m_text = v.text;
    }
    leaf->m_id = ++m_nextId;
    v.nodeId = leaf->m_id;
    return leaf;
}

// An operator node with the next id.
PNode* Bison::NewOperator(int op) {
    PNode* node = NewNode(op);
    node->m_op = op;
    node->m_id = ++m_nextId;
    return node;
}

// A finished operator node becomes the tree's root, found by its id from now on.
bool Bison::MakeRoot(PNode* node) {
    node->UpdateHeight();
    m_byId[node->m_id] = node;
    m_root = node;
    return CheckHeight(node);
}

bool Bison::CheckHeight(const PNode* node) {
    // A height equal to MaxTreeDepth still passes. Beyond it the flag stays set until Reset and
    // makes ReportError give the stack overflow message.
    if (node->Height() <= MaxTreeDepth)
        return true;
    m_tooDeep = true;
    return false;
}

bool Bison::Reduce(double opValue, FormulaValue& result, FormulaValue* left, FormulaValue* right) {
    // Operator codes are small whole numbers; anything else makes a node of no operator.
    const int op = (opValue >= 0 && opValue < 65536) ? static_cast<int>(opValue) : 0;
    if (op == OpCall) {
        PNode* call = NewOperator(OpCall);
        if (left) {
            // The function name's value takes the call's id, so a later OpParams reduction with it
            // as left finds this node.
            left->nodeId = call->m_id;
            call->m_function = left->entry;
            call->m_text = left->text;
            call->m_kind = left->kind;
        }
        result.nodeId = call->m_id;
        if (right)
            call->SetLeft(MakeNode(*right));
        return MakeRoot(call);
    }
    if (op == OpParams && right) {
        PNode* list = left ? NodeById(left->nodeId) : nullptr;
        // With no node to extend, nothing changes and result keeps its id.
        if (!list)
            return true;
        result.nodeId = list->m_id;
        PNode* argument = MakeNode(*right);
        // The newest argument sits on the right and all earlier ones on the left. For f(a, b, c),
        // a goes left when the call is made and b goes right; c then moves both into an OpList
        // node, which becomes the left child, and takes the right itself.
        if (list->m_right) {
            PNode* comma = NewOperator(OpList);
            comma->SetLeft(list->m_left);
            comma->SetRight(list->m_right);
            comma->UpdateHeight();
            m_byId[comma->m_id] = comma;
            list->m_left = nullptr;
            list->SetLeft(comma);
        }
        list->m_right = nullptr;
        list->SetRight(argument);
        list->UpdateHeight();
        // Carries a changed height upwards and stops at the first ancestor whose height stays the
        // same, since nothing above it can change then.
        for (PNode* up = list->m_parent; up; up = up->m_parent) {
            int before = up->m_height;
            up->UpdateHeight();
            if (up->m_height == before)
                break;
        }
        return CheckHeight(list);
    }
    PNode* node = NewOperator(op);
    result.nodeId = node->m_id;
    node->m_number = result.number;
    node->m_text = result.text;
    node->m_function = result.entry;
    node->m_kind = result.kind;
    if (left) {
        node->SetLeft(MakeNode(*left));
        // A right operand counts only together with a left one, so a single operand has to come as
        // left.
        if (right)
            node->SetRight(MakeNode(*right));
    }
    return MakeRoot(node);
}

void Bison::SetRoot(int id) {
    // An id of 0 or less, or one not in m_byId, leaves the tree without a root.
    m_root = id > 0 ? NodeById(id) : nullptr;
}

} // namespace kelmora
