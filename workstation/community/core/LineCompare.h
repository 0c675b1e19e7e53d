#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Line by line comparison of a new text with an old one, for a view that colours the lines
// that differ. Lines are split at LF, right-trimmed; blank lines take no part.
namespace community {

inline constexpr std::uint32_t kCommonLineColor = 0x000000;
inline constexpr std::uint32_t kNewLineColor = 0x0000FF; // red
inline constexpr std::uint32_t kOldLineColor = 0xFF0000; // blue
inline constexpr int kLookAhead = 6;

struct ColorRun {
    int firstLine = 0;
    int lineCount = 0;
    std::uint32_t color = 0;
    bool operator==(const ColorRun&) const = default;
};

struct LineCompareOptions {
    bool ignoreCase = false;
    bool ignoreLeadingBlanks = false;
};

struct LineComparison {
    std::string text; // the lines of both texts, each ended by CR LF
    std::vector<ColorRun> runs;
};

LineComparison CompareLines(std::string_view newText, std::string_view oldText,
                            const LineCompareOptions& options = {});

} // namespace community
