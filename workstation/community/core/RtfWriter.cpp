/*
 * Writes a RichDocument as RTF in ASCII. A first pass gathers the distinct fonts and colours, and
 * a second writes the runs as groups that refer to them by index. The tables go out before the
 * text because ReadRtf looks fonts and colours up as it reads.
 */
#include "workstation/community/core/RichText.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/Text.h"

namespace community {

namespace {

constexpr const char* kDefaultFont = "Tahoma";

// Next code point of `s` at `p` (advanced); U+FFFD for a malformed byte.
char32_t NextCodePoint(std::string_view s, std::size_t& p) {
    unsigned char b = static_cast<unsigned char>(s[p]);
    std::size_t n = b < 0x80                 ? 1
                    : b >= 0xF0 && b <= 0xF4 ? 4
                    : b >= 0xE0              ? 3
                    : b >= 0xC2 && b < 0xE0  ? 2
                                             : 0;
    if (n == 0 || p + n > s.size()) {
        // Only one byte is passed over, so a valid sequence right after it is still found.
        ++p;
        return U'\uFFFD';
    }
    char32_t cp = n == 1 ? b : n == 2 ? b & 0x1F : n == 3 ? b & 0x0F : b & 0x07;
    for (std::size_t i = 1; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(s[p + i]);
        if ((c & 0xC0) != 0x80) {
            ++p;
            return U'\uFFFD';
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    p += n;
    return cp;
}

void AppendHex(std::string& out, unsigned char b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\'%02x", b);
    out += buf;
}

void AppendUnicode(std::string& out, char32_t cp) {
    auto unit = [&out](unsigned u) {
        // Units go out as signed 16-bit numbers, 0xD83D as -10179. The '?' is the single fallback
        // character a reader drops by default.
        out += "\\u" + std::to_string(int(std::int16_t(std::uint16_t(u)))) + "?";
    };
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(unsigned(cp));
    }
}

void AppendText(std::string& out, std::string_view text) {
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t start = p;
        char32_t cp = NextCodePoint(text, p);
        if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += char(cp);
        } else if (cp == '\t') {
            // The space ends the control word; without it a following letter would join the word.
            out += "\\tab ";
        } else if (cp == '\n') {
            out += "\\line ";
        } else if (cp == '\r') {
        } else if (cp < 0x20) {
            AppendHex(out, static_cast<unsigned char>(cp));
        } else if (cp < 0x80) {
            out += char(cp);
        } else {
            std::string one(text.substr(start, p - start));
            std::string b = platform::ToCp1256(one);
            if (b.size() == 1 && b != "?" && platform::FromCp1256(b) == one)
                AppendHex(out, static_cast<unsigned char>(b[0]));
            else
                AppendUnicode(out, cp);
        }
    }
}

} // namespace

std::string WriteRtf(const RichDocument& doc) {
    // Font 0 stands for runs without a font, and \deff0 makes ReadRtf turn it back into an empty
    // name.
    std::vector<std::string> fonts{kDefaultFont};
    std::vector<std::uint32_t> colors;
    for (const RichParagraph& p : doc.paragraphs)
        for (const RichRun& r : p.runs) {
            if (!r.format.font.empty() &&
                std::find(fonts.begin(), fonts.end(), r.format.font) == fonts.end())
                fonts.push_back(r.format.font);
            if (r.format.color != kAutoColor &&
                std::find(colors.begin(), colors.end(), r.format.color) == colors.end())
                colors.push_back(r.format.color);
        }
    std::string out = "{\\rtf1\\ansi\\ansicpg1256\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        // Charset 178 makes a reader take the \'hh bytes as code page 1256.
        out += "{\\f" + std::to_string(i) + "\\fcharset178 ";
        std::string name;
        for (char c : fonts[i])
            if (c != ';' && c != '{' && c != '}' && c != '\\')
                name += c;
        AppendText(out, name);
        out += ";}";
    }
    // The empty first entry is the automatic colour, so real colours count from 1, hence the + 1
    // below.
    out += "}{\\colortbl ;";
    for (std::uint32_t c : colors)
        out += "\\red" + std::to_string(c & 0xFF) + "\\green" + std::to_string((c >> 8) & 0xFF) +
               "\\blue" + std::to_string((c >> 16) & 0xFF) + ";";
    out += "}\n";
    for (const RichParagraph& p : doc.paragraphs) {
        // Clears the previous paragraph's alignment and direction, which would otherwise carry
        // over.
        out += "\\pard";
        if (p.align == RichAlign::Left)
            out += "\\ql";
        else if (p.align == RichAlign::Right)
            out += "\\qr";
        else if (p.align == RichAlign::Center)
            out += "\\qc";
        out += p.rightToLeft ? "\\rtlpar" : "\\ltrpar";
        for (const RichRun& r : p.runs) {
            const RichFormat& f = r.format;
            auto font = std::find(fonts.begin(), fonts.end(), f.font.empty() ? fonts[0] : f.font);
            // The group confines the format to its run, so nothing has to be switched off
            // afterwards.
            out += "{\\f" + std::to_string(font - fonts.begin());
            if (f.halfPoints > 0)
                out += "\\fs" + std::to_string(f.halfPoints);
            if (f.color != kAutoColor)
                out += "\\cf" + std::to_string(std::find(colors.begin(), colors.end(), f.color) -
                                               colors.begin() + 1);
            if (f.bold)
                out += "\\b";
            if (f.italic)
                out += "\\i";
            if (f.underline)
                out += "\\ul";
            if (f.strike)
                out += "\\strike";
            // Ends the last control word, so a space that begins the text survives.
            out += ' ';
            AppendText(out, r.text);
            out += '}';
        }
        // Written after the last paragraph too, which keeps empty ones; ReadRtf adds none after
        // it.
        out += "\\par\n";
    }
    out += "}";
    return out;
}

} // namespace community
