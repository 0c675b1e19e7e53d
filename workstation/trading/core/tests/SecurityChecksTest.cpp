// The security dialogs' checks and layouts as the broker's lines drive them.
#include <gtest/gtest.h>

#include "workstation/trading/core/SecurityChecks.h"

namespace {

using olbem::QuestionLayout;

// The broker sends the positions in any order. They are sorted as numbers, so 12 comes after 3 and
// 7, and fewer than three positions give blanks only.
TEST(SecurityChecks, PositionsAreShownAscendingAndTheReplyFollowsThem) {
    struct Case {
        std::string payload;
        std::array<std::string, 3> shown;
    } cases[] = {
        {"12|3|7", {"3", "7", "12"}},
        {"12|3|7|555", {"3", "7", "12"}}, // a trailing key is not a position
        {"12|3", {"", "", ""}},
        {"600|2|x", {"x", "2", "600"}}, // beyond 500 and a non-number (0) keep a stable order
    };
    for (const Case& c : cases)
        EXPECT_EQ(olbem::SecondPasswordPositions(c.payload), c.shown) << c.payload;
    // Each character follows its position, so a goes with 3 although the broker named 12 first.
    EXPECT_EQ(olbem::SecondPasswordReply(olbem::SecondPasswordPositions("12|3|7"), {"a", "b", "c"}),
              "3|a|7|b|12|c|");
}

TEST(SecurityChecks, MissingAndForbiddenCharactersTakeTheFocus) {
    // No character has index 9, so a focus of 1 or 2 must come from the check.
    int focus = 9;
    // The gap at index 1 is reported before the bar at index 2.
    EXPECT_EQ(olbem::CheckSecondPasswordCharacters({"a", "", "|"}, focus),
              "Please enter missing character");
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(olbem::CheckSecondPasswordCharacters({"a", "b", "|"}, focus),
              "Character not allowed '|'");
    EXPECT_EQ(focus, 2);
    EXPECT_EQ(olbem::CheckSecondPasswordCharacters({"a", "b", "c"}, focus), "");
}

// Blanks at the ends are dropped before the check: " abcdefghi " equals its confirmation, and "  b
// " counts as one character. Nine characters pass and eight fail.
TEST(SecurityChecks, NewSecondPasswordAndAnswers) {
    struct Case {
        std::string password, confirmation, error;
    } cases[] = {
        {"abcdefghi", "abcdefghi", ""},
        {" abcdefghi ", "abcdefghi", ""},
        {"abcdefgh", "abcdefgh", "Password should be at least 9 characters"},
        {"abcdefghi", "abcdefghj", "Passwords not identical"},
        {"abcd|efghi", "abcd|efghi", "Character not allowed |"},
    };
    for (Case c : cases)
        EXPECT_EQ(olbem::CheckNewSecondPassword(c.password, c.confirmation, "|",
                                                "Passwords not identical"),
                  c.error)
            << c.password;
    for (auto [answer, error] : std::vector<std::pair<std::string, std::string>>{
             {"a", "Answer should be at least 2 characters"},
             {"  b ", "Answer should be at least 2 characters"},
             {"ab", ""},
             {"a|b", "Character not allowed |"}}) {
        EXPECT_EQ(olbem::CheckSecurityAnswer(answer, "|"), error);
    }
}

TEST(SecurityChecks, EditorFillsChosenSlotsAndStopsAtTheFirstGap) {
    // Id 5 is missing, so the offer stops after 4 and 6 is not reached. Each text holds English
    // before the bar and Arabic after it.
    std::map<int, std::string> texts = {
        {1, "One|واحد"}, {2, "Two|اثنان"}, {3, "Three|ثلاثة"}, {4, "Four|أربعة"}, {6, "Six|ستة"}};
    QuestionLayout english = olbem::LayOutQuestions(texts, "3|1|", platform::Language::English);
    // The chosen ids fill the slots in ascending order, not in the order of 3|1|, and an unused
    // slot keeps 0 and an empty text.
    EXPECT_EQ(english.chosenIds, (std::array<int, 3>{1, 3, 0}));
    EXPECT_EQ(english.chosenTexts, (std::array<std::string, 3>{"One", "Three", ""}));
    EXPECT_EQ(english.offered, (std::vector<std::pair<int, std::string>>{{2, "Two"}, {4, "Four"}}));
    QuestionLayout arabic = olbem::LayOutQuestions(texts, "1|2|3|4", platform::Language::Arabic);
    // Four ids for three slots: 4 replaces 3 in the last one, and 3 is not offered again either.
    EXPECT_EQ(arabic.chosenIds, (std::array<int, 3>{1, 2, 4})); // the third slot takes the rest
    EXPECT_EQ(arabic.chosenTexts[0], "واحد");
    EXPECT_TRUE(arabic.offered.empty());
}

} // namespace
