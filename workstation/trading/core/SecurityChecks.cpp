/*
 * Validates and arranges what the security dialogs exchange with the broker, as plain functions
 * that keep no state between calls. The check functions return an empty text for acceptable input
 * and stop at their first failure, so the order of the tests decides which message is shown. The
 * question functions work on a map from id to a text in two languages parted by '|', and
 * LayOutQuestions gets its wording through QuestionText.
 */
#include "workstation/trading/core/SecurityChecks.h"

#include <algorithm>
#include <set>

#include "platform/core/Number.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {

// The outer loop runs over the forbidden characters, so their order picks the one named: with "|;"
// forbidden, "a;b|" reports '|', although ';' comes first in the text.
std::string Forbidden(const std::string& text, const std::string& forbidden) {
    for (char c : forbidden)
        if (text.find(c) != std::string::npos)
            return std::string("Character not allowed ") + c;
    return {};
}

} // namespace

std::array<std::string, 3> SecondPasswordPositions(const std::string& payload) {
    auto parts = platform::SplitKeepingEmpty(payload, '|');
    if (parts.size() < 3)
        return {};
    std::array<std::string, 3> shown{parts[0], parts[1], parts[2]};
    // Compares as numbers because text order would put "10" before "9": "10|9|2" gives 2, 9, 10.
    std::stable_sort(shown.begin(), shown.end(), [](const std::string& a, const std::string& b) {
        return platform::ReadLong(a) < platform::ReadLong(b);
    });
    return shown;
}

std::string SecondPasswordReply(const std::array<std::string, 3>& positions,
                                const std::array<std::string, 3>& characters) {
    std::string reply;
    for (std::size_t i = 0; i < 3; ++i)
        reply += positions[i] + "|" + characters[i] + "|";
    return reply;
}

std::string CheckSecondPasswordCharacters(const std::array<std::string, 3>& characters,
                                          int& focus) {
    // A first pass for gaps makes a missing character win over a '|' in an earlier box: {"|", "",
    // "x"} sets focus to 1, not 0.
    for (int i = 0; i < 3; ++i)
        if (characters[std::size_t(i)].empty()) {
            focus = i;
            return "Please enter missing character";
        }
    for (int i = 0; i < 3; ++i)
        if (characters[std::size_t(i)] == "|") {
            focus = i;
            return "Character not allowed '|'";
        }
    focus = -1;
    return {};
}

std::string CheckNewSecondPassword(std::string& password, std::string& confirmation,
                                   const std::string& forbidden,
                                   const std::string& notIdenticalText) {
    // Both texts are trimmed before they are compared, so blanks around one of them do not count
    // as a difference.
    password = std::string(platform::TrimBlanks(password));
    confirmation = std::string(platform::TrimBlanks(confirmation));
    if (password != confirmation)
        return notIdenticalText;
    if (std::string e = Forbidden(password, forbidden); !e.empty())
        return e;
    if (platform::CharLength(password) <= 8)
        return "Password should be at least 9 characters";
    return {};
}

std::string CheckSecurityAnswer(std::string& answer, const std::string& forbidden) {
    answer = std::string(platform::TrimBlanks(answer));
    if (platform::CharLength(answer) < 2)
        return "Answer should be at least 2 characters";
    return Forbidden(answer, forbidden);
}

std::string QuestionText(const std::map<int, std::string>& texts, int id,
                         platform::Language language) {
    auto it = texts.find(id);
    if (it == texts.end())
        return {};
    std::size_t bar = it->second.find('|');
    // A text without a bar serves both languages.
    if (bar == std::string::npos)
        return it->second;
    return platform::IsArabic(language) ? it->second.substr(bar + 1) : it->second.substr(0, bar);
}

QuestionLayout LayOutQuestions(const std::map<int, std::string>& texts,
                               const std::string& chosenList, platform::Language language) {
    std::set<int> chosen;
    for (const std::string& part : platform::SplitKeepingEmpty(chosenList, '|'))
        if (!part.empty())
            chosen.insert(platform::ReadLong(part));
    QuestionLayout layout;
    std::size_t slot = 0;
    for (int id = 1; texts.count(id); ++id) {
        std::string text = QuestionText(texts, id, language);
        if (chosen.count(id)) {
            layout.chosenIds[slot] = id;
            layout.chosenTexts[slot] = text;
            // The slot index stays at 2 once reached: with 1, 3, 5 and 6 chosen, 6 overwrites 5 in
            // the last slot.
            slot = std::min<std::size_t>(slot + 1, 2);
        } else {
            layout.offered.emplace_back(id, text);
        }
    }
    return layout;
}

} // namespace olbem
