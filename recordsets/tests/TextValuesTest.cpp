#include <gtest/gtest.h>

#include <map>
#include <string>

#include "recordsets/Formula.h"
#include "recordsets/TextValues.h"

namespace kelmora {
namespace {

// A record's columns by upper-cased name, as a record set finds them.
class FakeRecord : public TextValues {
public:
    explicit FakeRecord(std::map<std::string, std::string> columns) : m_columns(std::move(columns)) {}
    bool GetText(std::string_view name, std::string& text) const override {
        std::string key(name);
        for (char& c : key)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        auto it = m_columns.find(key);
        if (it == m_columns.end())
            return false;
        text = it->second;
        return true;
    }

private:
    std::map<std::string, std::string> m_columns;
};

TEST(TextValuesEval, CalcExpressionsAgainstARecord) {
    FakeRecord record({{"LAST", "10.5"}, {"BID", "abc"}, {"BIG", "1234567"}, {"[LAST PRICE]", "4"}});
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"Last*2", 21},
        {"last*2", 21},
        {"Last/0", 0},
        {"Bid+1", 1},          // no number reads as 0
        {"Missing+1", 1},      // unknown column
        {"Big*1", 1234567},    // no rounding here
        {"[Last Price]*2", 8}, // bracketed names as written
        {"Last*[-1]", 0},      // neither a number nor a column
        {"2*(Last+1)", 0},     // does not parse
        {"Last", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(EvalTexts(record, c.text), c.value) << c.text;
}

TEST(TextValuesEval, FormulaTreesMarkedForVariants) {
    FakeRecord record({{"A", "3"}, {"PRICE", "abc"}, {"SYMBOL", "AB"}});
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"Pow(A, 2)+1", 10},
        {"Length(Symbol)*2", 4},
        {"Concat('x', 'y')", 0}, // a text that is no number
        {"Price*2", 0},          // the conversion failure is caught
        {"Concat(A, 5)", 35},
    };
    for (const Case& c : cases) {
        Formula formula;
        ASSERT_EQ(formula.Parse(c.text), 1) << c.text;
        formula.GetTree()->SetEvalMode(EvalModeVariant);
        EXPECT_DOUBLE_EQ(EvalTexts(formula.GetTree(), record), c.value) << c.text;
    }
    // Unmarked, a Formula tree is taken as plain arithmetic: its "=" nodes give 0.
    Formula formula;
    ASSERT_EQ(formula.Parse("Pow(A, 2)+1"), 1);
    EXPECT_EQ(EvalTexts(formula.GetTree(), record), 0);
    EXPECT_EQ(EvalTexts(nullptr, record), 0);
}

} // namespace
} // namespace kelmora
