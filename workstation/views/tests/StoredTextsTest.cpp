#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "workstation/views/StoredTextCodec.h"
#include "workstation/views/StoredTexts.h"

namespace olbem {
namespace {

TEST(StoredTextRecord, HandMadeRecordReads) {
    // Seed 1 draws 41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464, 5705,
    // 28145, 23281, 16827, 9961, 491, 2995: 41 & 15 = 9 filler bytes (any value), the length
    // 3 XORed with 0x49 0xF1 0xF1 0xBB, "Hi!" with 0xE9 0xEB 0xB3.
    const std::vector<std::uint8_t> record = {0x01, 0x00, 0x00, 0x00, 1,    2,   3,
                                              4,    5,    6,    7,    8,    9,   0x4A,
                                              0xF1, 0xF1, 0xBB, 0xA1, 0x82, 0x92};
    std::string text = "old";
    EXPECT_EQ(ReadStoredText(record.data(), record.size(), text), 3);
    EXPECT_EQ(text, "Hi!");
    // The writer puts the same bytes apart from the filler.
    std::vector<std::uint8_t> made = MakeStoredTextRecord("Hi!", 1);
    ASSERT_EQ(made.size(), record.size());
    EXPECT_TRUE(std::equal(made.begin() + 13, made.end(), record.begin() + 13));
}

TEST(StoredTextRecord, WrittenRecordsReadBack) {
    const std::pair<const char*, std::uint32_t> cases[] = {
        {"Qeb Workstation version 0.1 build 0.0", 0x2F1B0002u},
        {"x", 0},
        {"\xD8\xB9\xD8\xB1\xD8\xA8\xD9\x8A", 0xFFFFFFFFu},
        {"", 77},
    };
    for (const auto& [text, seed] : cases) {
        SCOPED_TRACE(seed);
        std::vector<std::uint8_t> record = MakeStoredTextRecord(text, seed);
        std::string back = "stale";
        EXPECT_EQ(ReadStoredText(record.data(), record.size(), back),
                  static_cast<int>(std::string(text).size()));
        EXPECT_EQ(back, text);
    }
}

TEST(StoredTextRecord, ShortOrLyingRecordsGiveNothing) {
    std::vector<std::uint8_t> record = MakeStoredTextRecord("Hello", 1);
    std::string text;
    for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{12}, record.size() - 1}) {
        SCOPED_TRACE(cut);
        text = "stale";
        EXPECT_EQ(ReadStoredText(record.data(), cut, text), 0);
        EXPECT_EQ(text, "");
    }
    // A negative length (high byte set) reads nothing.
    record[16] ^= 0x80;
    EXPECT_EQ(ReadStoredText(record.data(), record.size(), text), 0);
    EXPECT_EQ(text, "");
}

TEST(StoredTexts, NamesAreExact) {
    std::string text = "kept";
    EXPECT_EQ(GetStoredText("MyID", text), 1);
    EXPECT_EQ(text.rfind("Qeb Workstation version ", 0), 0u) << text;
    for (const char* name : {"myid", "KeyWord2", "", "MyID "}) {
        std::string other = "kept";
        EXPECT_EQ(GetStoredText(name, other), 0) << name;
        EXPECT_EQ(other, "kept");
    }
    std::string key;
    ASSERT_EQ(GetStoredText("KeyWord1", key), 1);
    ASSERT_FALSE(key.empty());
    for (char& c : key)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kKeyWordMask);
    EXPECT_EQ(key, "qebident");
}

std::string Masked(std::string plain) {
    for (char& c : plain)
        c = static_cast<char>(static_cast<unsigned char>(c) ^ kKeyWordMask);
    return plain;
}

// Types each character as its key code: a lower-case letter without Shift, an upper-case
// one with it. Returns how many times the word completed.
int Type(KeySequence& seq, const std::string& typed) {
    int shown = 0;
    for (char c : typed) {
        const bool upper = c >= 'A' && c <= 'Z';
        const int code = (c >= 'a' && c <= 'z') ? c - 32 : c;
        shown += seq.OnChar(code, upper) ? 1 : 0;
    }
    return shown;
}

TEST(KeySequenceTest, TypingTheKeyWord) {
    struct Case {
        const char* keyWord;
        const char* typed;
        int shown;
        int positionAfter;
    };
    const Case cases[] = {
        {"abc", "abc", 1, 0},    {"abc", "abcabc", 2, 0},
        {"abc", "abxabc", 1, 0}, // starts again after the wrong character
        {"abc", "aabc", 0, 0},   // the wrong 'a' is not tried again as the first
        {"abc", "ab", 0, 2},     {"abc", "ABC", 0, 0}, // Shift gives the upper-case letter
        {"aBc", "aBc", 1, 0},    {"", "abc", 0, 0},    // an empty key word never shows the text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyWord) + " / " + c.typed);
        KeySequence seq(Masked(c.keyWord));
        EXPECT_EQ(Type(seq, c.typed), c.shown);
        EXPECT_EQ(seq.Position(), c.positionAfter);
    }
}

} // namespace
} // namespace olbem
