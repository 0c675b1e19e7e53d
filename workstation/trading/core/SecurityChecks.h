#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Language.h"

// The checks and layouts of the broker's security dialogs, apart from their windows.
// Each check gives "" or the message to show; trimmed texts come back through the arguments.
namespace olbem {

// The three positions of a "GetPW2" payload in ascending order (a stable numeric sort; a part
// that is no number counts as 0), or three empty texts when it has fewer than three parts.
std::array<std::string, 3> SecondPasswordPositions(const std::string& payload);
// "%s|%s|%s|%s|%s|%s|": each position with its character.
std::string SecondPasswordReply(const std::array<std::string, 3>& positions,
                                const std::array<std::string, 3>& characters);
// The first answer that is empty or forbidden gives its message and its index in `focus`.
std::string CheckSecondPasswordCharacters(const std::array<std::string, 3>& characters, int& focus);
// A new second password: identical to its confirmation, no forbidden character, 9 or more.
std::string CheckNewSecondPassword(std::string& password, std::string& confirmation,
                                   const std::string& forbidden,
                                   const std::string& notIdenticalText);
// A security answer: at least 2 characters, no forbidden character.
std::string CheckSecurityAnswer(std::string& answer, const std::string& forbidden);

// The editor's layout: the chosen questions fill the three slots (the third taking any
// further ones), the others are offered; ids run from 1 and stop at the first gap.
struct QuestionLayout {
    std::array<int, 3> chosenIds{0, 0, 0};
    std::array<std::string, 3> chosenTexts;
    std::vector<std::pair<int, std::string>> offered; // id, text
};
// Each "English|Arabic" text's half in the language.
QuestionLayout LayOutQuestions(const std::map<int, std::string>& texts,
                               const std::string& chosenList, platform::Language language);
std::string QuestionText(const std::map<int, std::string>& texts, int id,
                         platform::Language language);

} // namespace olbem
