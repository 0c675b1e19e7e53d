#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Number.h"
#include "recordsets/formula/Calc.h"
#include "recordsets/formula/Formula.h"
#include "recordsets/formula/TextValues.h"

namespace kelmora {
namespace {

// A record's columns by upper-cased name, as a record set finds them.
class FakeRecord : public TextValues {
public:
    explicit FakeRecord(std::map<std::string, std::string> columns)
        : m_columns(std::move(columns)) {}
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
    FakeRecord record(
        {{"LAST", "10.5"}, {"BID", "abc"}, {"BIG", "1234567"}, {"[LAST PRICE]", "4"}});
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"Last*2", 21},        {"last*2", 21}, {"Last/0", 0}, {"Bid+1", 1}, // no number reads as 0
        {"Missing+1", 1},                                                   // unknown column
        {"Big*1", 1234567},                                                 // no rounding here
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
        {"Pow(A, 2)+1", 10},     {"Length(Symbol)*2", 4},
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

// Column texts are read exactly as platform::ReadNumber reads them, whatever their form.
TEST(TextValuesEval, ColumnTextsReadAsTheNumberReaderDoes) {
    std::vector<std::string> texts = {
        "0",
        "-0",
        "+0",
        "007",
        "1.",
        ".5",
        "-.5",
        "-",
        ".",
        "",
        " 12",
        "12 ",
        "1e3",
        "1e",
        "2E-2x",
        "12abc",
        "1.2.3",
        "--1",
        "0.1",
        "123456789012345",
        "1234567890123456",
        "0.000000000000001",
        "99999999999999.9",
        "4.35",
        "1281275.25",
        "-9.95",
        "0x1A",
        "inf",
        "nan",
        "1,5",
        "12345678901234567890",
        ".000000000000000000000001",
    };
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Short decimals with the point anywhere, a sign now and then, and a stray byte.
        std::string text;
        if (random() % 4 == 0)
            text += random() % 2 ? '-' : '+';
        const int digits = 1 + static_cast<int>(random() % 17);
        const int point = static_cast<int>(random() % (digits + 2));
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 16 == 0)
            text += "e5x."[random() % 4];
        texts.push_back(text);
    }
    Calc calc;
    ASSERT_EQ(calc.Parse("Value*1"), 1);
    for (const std::string& text : texts) {
        FakeRecord record({{"VALUE", text}});
        const double expected = platform::ReadNumber(text) * 1;
        const double value = EvalTexts(calc.GetTree(), record);
        ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << '"' << text << '"';
    }
}

} // namespace
} // namespace kelmora
