#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A rich text without any window code: paragraphs of runs, each run one character format.
// Texts are UTF-8. Inside a run '\n' is a line break within the paragraph and '\t' a tab.
namespace community {

// COLORREF form, 0x00BBGGRR; kAutoColor is the text's default colour.
inline constexpr std::uint32_t kAutoColor = 0xFFFFFFFFu;

struct RichFormat {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    std::uint32_t color = kAutoColor;
    int halfPoints = 0; // 0: the view's size
    std::string font;   // "": the view's font
    bool operator==(const RichFormat&) const = default;
};

struct RichRun {
    std::string text;
    RichFormat format;
    bool operator==(const RichRun&) const = default;
};

enum class RichAlign { Default, Left, Right, Center };

struct RichParagraph {
    std::vector<RichRun> runs;
    RichAlign align = RichAlign::Default;
    bool rightToLeft = false;
    bool operator==(const RichParagraph&) const = default;
};

struct RichDocument {
    std::vector<RichParagraph> paragraphs;
    bool operator==(const RichDocument&) const = default;
    // Paragraphs joined by '\n'.
    std::string PlainText() const;
};

// True when the text is to be read as RTF: it begins "{\rtf".
bool LooksLikeRtf(std::string_view text);

// A lenient reader of the RTF that rich-edit controls write: never fails, keeps what it can
// read, skips what it does not know. Raw characters may be UTF-8 or code-page bytes.
RichDocument ReadRtf(std::string_view rtf);

// RTF with the Arabic code page: bytes of that page as \'hh, others as \uN?.
std::string WriteRtf(const RichDocument& doc);

// A plain text as a document: one paragraph a line (CR LF or LF), all of one direction.
RichDocument PlainDocument(std::string_view text, bool rightToLeft);

} // namespace community
