/*
 * Looks up a scrambled text by name, decoding it afresh on each call, and matches typed characters
 * against a masked key word one position at a time.
 */
#include "workstation/views/StoredTexts.h"

#include <cstdint>
#include <vector>

#include "workstation/views/StoredTextCodec.h"

namespace olbem {

namespace {
struct StoredRecord {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

const std::vector<StoredRecord>& Records() {
    static const std::vector<StoredRecord> records = {
#include "StoredTextRecords.inc"
    };
    return records;
}
} // namespace

int GetStoredText(std::string_view name, std::string& out) {
    for (const StoredRecord& r : Records()) {
        if (name != r.name)
            continue;
        std::string text;
        // The decoder's result is not looked at: a record that yields no text still counts as
        // found, with `out` emptied.
        ReadStoredText(r.bytes.data(), r.bytes.size(), text);
        out = std::move(text);
        return 1;
    }
    return 0;
}

bool KeySequence::OnChar(int code, bool shift) {
    if (m_keyWord.empty())
        return false;
    // Code 65 without Shift gives 97 ('a'), with Shift it stays 65 ('A').
    const int typed = shift ? code : code + 32;
    const int expected =
        static_cast<signed char>(m_keyWord[static_cast<std::size_t>(m_position)]) ^ kKeyWordMask;
    if (typed != expected) {
        m_position = 0;
        return false;
    }
    if (++m_position < static_cast<int>(m_keyWord.size()))
        return false;
    m_position = 0;
    return true;
}

} // namespace olbem
