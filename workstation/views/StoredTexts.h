#pragma once

#include <string>
#include <string_view>

// The program's stored texts by name ("MyID" the identification text, "KeyWord1" the key
// word that shows it), and the key sequence a grid view watches for.
namespace olbem {

// 1 and the text for a stored name (exact case); 0 and `out` unchanged otherwise.
int GetStoredText(std::string_view name, std::string& out);

// Typing the key word's characters in order completes the sequence. The key word is held
// masked, as stored.
class KeySequence {
public:
    explicit KeySequence(std::string maskedKeyWord) : m_keyWord(std::move(maskedKeyWord)) {}
    // `code` is the key's code (the upper-case letter); without Shift it counts as the
    // lower-case one. True when this character completed the key word; the position then
    // starts again. A wrong character starts it again too and is not tried as the first.
    bool OnChar(int code, bool shift);
    int Position() const { return m_position; }

private:
    std::string m_keyWord;
    int m_position = 0;
};

} // namespace olbem
