/*
 * Merges two texts into one list of lines coloured as common, new or old. Lines cuts up both
 * texts, Run walks them with one index each, and Emit appends to the text and its colour runs. A
 * mismatch is settled by a short search ahead in both texts, so the result is not always the
 * smallest difference.
 */
#include "workstation/community/core/LineCompare.h"

#include "platform/core/Text.h"

namespace community {

namespace {

std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    // With "<=" a text ending in LF takes one more pass, whose empty piece is dropped.
    while (at <= text.size()) {
        std::size_t nl = text.find('\n', at);
        std::string_view piece =
            text.substr(at, nl == std::string_view::npos ? std::string_view::npos : nl - at);
        piece = platform::TrimCharsRight(piece, " \t\r\n");
        if (!piece.empty())
            out.emplace_back(piece);
        if (nl == std::string_view::npos)
            break;
        at = nl + 1;
    }
    return out;
}

class Comparer {
public:
    Comparer(const LineCompareOptions& o) : m_options(o) {}

    bool Equal(const std::string& a, const std::string& b) const {
        std::string_view x = a, y = b;
        if (m_options.ignoreLeadingBlanks) { // lines are right-trimmed already
            x = platform::TrimChars(x, " \t");
            y = platform::TrimChars(y, " \t");
        }
        return m_options.ignoreCase ? platform::CompareNoCase(x, y) == 0 : x == y;
    }

    // Distance (1..kLookAhead) of `line` in `lines` after `from`, or 0.
    int Find(const std::string& line, const std::vector<std::string>& lines,
             std::size_t from) const {
        // Starts at 1 because Run has already compared the line at `from`.
        for (int k = 1; k <= kLookAhead && from + std::size_t(k) < lines.size(); ++k)
            if (Equal(line, lines[from + std::size_t(k)]))
                return k;
        return 0;
    }

    void Emit(const std::string& line, std::uint32_t color) {
        m_out.text += line;
        m_out.text += "\r\n";
        // A run grows while the colour stays the same, so runs follow each other without gaps.
        if (m_out.runs.empty() || m_out.runs.back().color != color)
            m_out.runs.push_back({m_lines, 0, color});
        ++m_out.runs.back().lineCount;
        ++m_lines;
    }

    // Moves the result out, so a Comparer serves for one call.
    LineComparison Run(const std::vector<std::string>& nw, const std::vector<std::string>& old) {
        std::size_t n = 0, o = 0;
        while (n < nw.size()) {
            if (o >= old.size()) {
                for (; n < nw.size(); ++n)
                    Emit(nw[n], kNewLineColor);
                return std::move(m_out);
            }
            if (Equal(nw[n], old[o])) {
                // Shows the new text's form, which can differ in case or leading blanks under the
                // options.
                Emit(nw[n], kCommonLineColor);
                ++n;
                ++o;
                continue;
            }
            int inOld = Find(nw[n], old, o);
            int inNew = Find(old[o], nw, n);
            // The nearer match wins, and a tie goes to the old text. With new A,C and old A,B,C, C
            // is found 1 ahead in old, so B goes out as old and C then matches.
            if (inOld && (!inNew || inNew >= inOld)) {
                for (int k = 0; k < inOld; ++k)
                    Emit(old[o++], kOldLineColor);
            } else if (inNew) {
                for (int k = 0; k < inNew; ++k)
                    Emit(nw[n++], kNewLineColor);
            } else {
                // Neither line turns up nearby, so they count as a changed pair, new before old.
                Emit(nw[n++], kNewLineColor);
                Emit(old[o++], kOldLineColor);
            }
        }
        for (; o < old.size(); ++o)
            Emit(old[o], kOldLineColor);
        return std::move(m_out);
    }

private:
    LineCompareOptions m_options;
    LineComparison m_out;
    int m_lines = 0;
};

} // namespace

LineComparison CompareLines(std::string_view newText, std::string_view oldText,
                            const LineCompareOptions& options) {
    return Comparer(options).Run(Lines(newText), Lines(oldText));
}

} // namespace community
