#pragma once

#include <optional>
#include <string>
#include <vector>

// The condition helper's lists: single conditions keyed '@NN:', "or" terms of keys, and the
// full condition they make, written in the filters' own condition dialect.
namespace olbem {

enum ConditionValueClass { kValueNumber = 0, kValueText = 1, kValueDate = 2 };

// Operator codes in the order the helper lists them.
struct ConditionOperator {
    const char* listText;
    int code;
};
const std::vector<ConditionOperator>& ConditionOperators();
// ">", "<", ..., "Between"; any other code gives " ".
std::string OperatorText(int code);

class ConditionBuilder {
public:
    struct Error {
        std::string message;
        std::string caption;
    };

    // Adds one single condition; on an input error nothing is added and the error tells why.
    std::optional<Error> AddSingle(const std::string& column, int valueClass, int op,
                                   const std::string& value, const std::string& second);
    // "[Sector_ID] = n" under the next key.
    void AddSector(long sector);

    // Both lists in the order a sorted list box shows them; a replaced entry keeps its place.
    const std::vector<std::string>& Singles() const { return m_singles; }
    const std::vector<std::string>& Terms() const { return m_terms; }

    // Toggles "Not " after the key of single `index`; false without such an entry.
    bool ToggleNot(int index);
    // Adds single `index`'s key as a new term, or joins it to term `termIndex` with " or ".
    bool Push(int index, int termIndex);
    bool DeleteTerm(int index);
    void Clear();

    // The text after the key's ':' of the single condition with that key ("@00"); empty
    // when there is none.
    std::string FindCondition(const std::string& key) const;
    std::string BuildCondition() const;

    // The key of a single condition text: '@' and the digits up to ':'.
    static std::string KeyOf(const std::string& entry);

private:
    std::string NextKey();
    void InsertSorted(std::vector<std::string>& list, const std::string& text);

    std::vector<std::string> m_singles;
    std::vector<std::string> m_terms;
    int m_count = 0; // grows until Clear, so keys stay unique
};

// Reads a date typed by the user: the condition dialect's own forms or the locale's short
// and long forms; the result in the dialect's fixed form ("YYYY-MM-DD[ HH:MM:SS]").
std::optional<std::string> ReadUserDate(const std::string& text);

// Applies a symbol-list name to a full condition: '@' + name alone, or in place of a leading
// '@' term. A list name may hold " and " itself, so the term is the longest of `known` (the
// lists the condition may name) that heads the condition, else up to the first " and ".
std::string ApplySelectionName(const std::string& condition, const std::string& name,
                               const std::vector<std::string>& known = {});

} // namespace olbem
