/*
 * Turns RTF into a RichDocument in one forward pass, and makes documents from plain text and back.
 * Step reads a token at a time: braces save and restore m_state, a backslash leads through
 * ControlWord to Symbol or Word, and other bytes are decoded and passed to Character. Text gathers
 * in m_pending until text of another format arrives or the paragraph ends, when Flush makes it a
 * run. The font and colour tables are filled as they are met, so \f and \cf see only entries that
 * came before them.
 */
#include "workstation/community/core/RichText.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <utility>

#include "platform/core/Text.h"

namespace community {

namespace {

constexpr int kMaxDepth = 100;
// Letters beyond this length are not part of the word and are read on as ordinary characters.
constexpr int kMaxWordLength = 32;

// Windows-1252 0x80-0x9F; the rest of the page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The symbol words and the characters they stand for, in UTF-8.
constexpr std::pair<std::string_view, const char*> kSymbolWords[] = {
    {"emdash", "\xE2\x80\x94"}, {"endash", "\xE2\x80\x93"},    {"lquote", "\xE2\x80\x98"},
    {"rquote", "\xE2\x80\x99"}, {"ldblquote", "\xE2\x80\x9C"}, {"rdblquote", "\xE2\x80\x9D"},
    {"bullet", "\xE2\x80\xA2"},
};

const char* SymbolOf(std::string_view word) {
    for (const auto& [name, text] : kSymbolWords)
        if (name == word)
            return text;
    return nullptr;
}

// A page other than 1252 is read as 1256. In 1252, byte 0x93 takes table entry 0x13, U+201C, while
// 0xE9 is its own code point.
void AppendCodePageByte(std::string& out, int codePage, unsigned char b) {
    if (b < 0x80) {
        out.push_back(char(b));
    } else if (codePage == 1252) {
        platform::AppendUtf8(out, b < 0xA0 ? char32_t(kCp1252High[b - 0x80]) : char32_t(b));
    } else {
        char c = char(b);
        out += platform::FromCp1256(std::string_view(&c, 1));
    }
}

// Length of a well-formed UTF-8 sequence at `p`, or 0.
std::size_t Utf8Length(std::string_view s, std::size_t p) {
    unsigned char b = static_cast<unsigned char>(s[p]);
    std::size_t n = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    // A sequence cut short by the end of the input counts as malformed, so Step reads its bytes
    // through the code page instead.
    if (n == 0 || p + n > s.size())
        return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[p + i]) & 0xC0) != 0x80)
            return 0;
    return n;
}

constexpr bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where characters go: into runs, into a font's name, to the colour table (where only ';'
// matters), or nowhere.
enum class Dest { Text, FontTable, ColorTable, Skip };

// What a group inherits at '{' and gives back at '}'. A setting that must end with its group
// belongs here; the tables and the open paragraph outlive groups and are kept in Reader.
struct State {
    RichFormat format;
    // -1 until \f is met: CodePage then goes by m_defaultFont.
    int font = -1;
    int uc = 1;
    Dest dest = Dest::Text;
    RichAlign align = RichAlign::Default;
    bool rightToLeft = false;
};

struct FontDef {
    std::string name;
    int charset = -1;
};

// Word asks this only for the first token of a group, so the same word later in a group does not
// hide the text after it.
bool IsSkippedDestination(std::string_view w) {
    static constexpr std::string_view kWords[] = {"pict",       "object",
                                                  "stylesheet", "info",
                                                  "header",     "footer",
                                                  "headerl",    "headerr",
                                                  "headerf",    "footerl",
                                                  "footerr",    "footerf",
                                                  "footnote",   "fldinst",
                                                  "listtable",  "listoverridetable",
                                                  "themedata",  "colorschememapping",
                                                  "datastore",  "latentstyles",
                                                  "generator",  "xmlnstbl",
                                                  "rsidtbl",    "pgdsctbl",
                                                  "filetbl",    "revtbl",
                                                  "annotation", "atnid",
                                                  "atnauthor",  "bkmkstart",
                                                  "bkmkend",    "pn",
                                                  "pntext",     "pntxta",
                                                  "pntxtb",     "listtext",
                                                  "nonshppict", "shp",
                                                  "shpinst",    "author",
                                                  "operator",   "title",
                                                  "subject",    "keywords",
                                                  "comment",    "doccomm",
                                                  "company",    "falt",
                                                  "panose",     "template",
                                                  "objdata"};
    return std::find(std::begin(kWords), std::end(kWords), w) != std::end(kWords);
}

class Reader {
public:
    explicit Reader(std::string_view in) : m_in(in) {}

    RichDocument Run() {
        while (m_pos < m_in.size())
            Step();
        // The pending text must become a run before the test below. A last paragraph without \par
        // is thus kept, while a final \par leaves no empty paragraph behind it.
        Flush();
        if (!m_para.runs.empty())
            EndParagraph();
        return std::move(m_doc);
    }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
    std::vector<State> m_stack;
    State m_state;
    int m_skipDepth = 0; // groups entered beyond kMaxDepth, read and dropped
    int m_ansiCodePage = 1256;
    int m_defaultFont = 0;
    std::map<int, FontDef> m_fonts;
    // The font table entry being read, or -1 between entries.
    int m_fontDefining = -1;
    std::vector<std::uint32_t> m_colors;
    // -1 marks a component not given since the last ';'.
    int m_red = -1, m_green = -1, m_blue = -1;
    int m_skipChars = 0; // characters to drop after \uN
    char32_t m_highSurrogate = 0;
    bool m_groupStart = false; // the last token opened a group
    std::string m_pending;     // text of the current run
    // The format m_pending was gathered under. It may lag behind m_state.format until the next
    // text arrives.
    RichFormat m_pendingFormat;
    RichParagraph m_para;
    RichDocument m_doc;

    // The font's charset decides before the document's page: 178 gives 1256 and 0 gives 1252. An
    // unlisted font or another charset falls back to \ansicpg.
    int CodePage() const {
        auto it = m_fonts.find(m_state.font >= 0 ? m_state.font : m_defaultFont);
        if (it != m_fonts.end()) {
            if (it->second.charset == 178)
                return 1256;
            if (it->second.charset == 0)
                return 1252;
        }
        return m_ansiCodePage;
    }

    void Flush() {
        if (m_pending.empty())
            return;
        // Text of the same format joins the last run, so groups that change nothing do not split
        // it.
        if (!m_para.runs.empty() && m_para.runs.back().format == m_pendingFormat)
            m_para.runs.back().text += m_pending;
        else
            m_para.runs.push_back({std::move(m_pending), m_pendingFormat});
        // Needed on both paths: the append copies the text, and a moved-from string has
        // unspecified content.
        m_pending.clear();
    }

    void EndParagraph() {
        Flush();
        // Alignment and direction are read when the paragraph ends, so the last setting before
        // \par wins. They stay in m_state for the next paragraph until \pard.
        m_para.align = m_state.align;
        m_para.rightToLeft = m_state.rightToLeft;
        m_doc.paragraphs.push_back(std::move(m_para));
        m_para = {};
    }

    void AppendText(std::string_view utf8) {
        if (m_state.dest == Dest::Skip || m_skipDepth > 0)
            return;
        if (m_state.dest == Dest::FontTable) {
            if (m_fontDefining >= 0)
                m_fonts[m_fontDefining].name += utf8;
            return;
        }
        if (m_state.dest == Dest::ColorTable)
            return;
        // Other text came where the low half should be, so the waiting half becomes U+FFFD. This
        // is done before the format test, which leaves the mark in the run before the change.
        if (m_highSurrogate) {
            platform::AppendUtf8(m_pending, U'\uFFFD');
            m_highSurrogate = 0;
        }
        // A format change takes effect only once text arrives, so switching bold on and off with
        // nothing between makes no run.
        if (m_pendingFormat != m_state.format) {
            Flush();
            m_pendingFormat = m_state.format;
        }
        m_pending += utf8;
    }

    // One character of text (already decoded); honours the count left to skip after \u.
    void Character(std::string_view utf8) {
        // Returns before AppendText, so the fallback '?' between two halves of a surrogate pair
        // does not break the pair.
        if (m_skipChars > 0) {
            --m_skipChars;
            return;
        }
        // The ';' ends the entry and is no part of the name. Blanks around the name are trimmed,
        // as in CloseGroup for an entry that lacks the ';'.
        if (m_state.dest == Dest::FontTable && utf8 == ";") {
            if (m_fontDefining >= 0) {
                std::string& n = m_fonts[m_fontDefining].name;
                n = std::string(platform::TrimBlanks(n));
            }
            m_fontDefining = -1;
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            if (utf8 == ";") {
                // An entry with no component, such as the usual empty first one, is the automatic
                // colour; otherwise missing components count as 0. Red 255, green 128, blue 0
                // gives 0x000080FF.
                if (m_red < 0 && m_green < 0 && m_blue < 0)
                    m_colors.push_back(kAutoColor);
                else
                    m_colors.push_back(std::uint32_t(std::max(m_red, 0)) |
                                       std::uint32_t(std::max(m_green, 0)) << 8 |
                                       std::uint32_t(std::max(m_blue, 0)) << 16);
                m_red = m_green = m_blue = -1;
            }
            return;
        }
        AppendText(utf8);
    }

    void CodePoint(long n) {
        if (m_state.dest != Dest::Text || m_skipDepth > 0)
            return;
        // RTF writes UTF-16 units as signed 16-bit numbers: -10179 + 65536 is 0xD83D. Word has
        // already clamped n to -32768..65535.
        char32_t cp = char32_t(n < 0 ? n + 65536 : n);
        if (cp >= 0xD800 && cp < 0xDC00) {
            if (m_highSurrogate)
                AppendText("\xEF\xBF\xBD");
            m_highSurrogate = cp;
            return;
        }
        std::string s;
        if (cp >= 0xDC00 && cp < 0xE000) {
            if (m_highSurrogate) {
                // 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200, which is U+1F600.
                char32_t full = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
                m_highSurrogate = 0;
                platform::AppendUtf8(s, full);
            } else {
                platform::AppendUtf8(s, U'\uFFFD');
            }
        } else {
            // Zero is replaced so that no NUL gets into the text.
            platform::AppendUtf8(s, cp == 0 ? U'\uFFFD' : cp);
        }
        AppendText(s);
    }

    void OpenGroup() {
        m_skipChars = 0;
        // Too deep a group is only counted, so CloseGroup can match its '}' without popping a
        // state that belongs to an outer group.
        if (int(m_stack.size()) >= kMaxDepth) {
            ++m_skipDepth;
            return;
        }
        m_stack.push_back(m_state);
        m_groupStart = true;
    }

    void CloseGroup() {
        m_skipChars = 0;
        if (m_skipDepth > 0) {
            --m_skipDepth;
            return;
        }
        if (m_stack.empty())
            return; // an extra '}' is dropped
        // An entry closed without ';' is finished here. A skipped group inside an entry has dest
        // Skip, so its '}' leaves the entry open.
        if (m_state.dest == Dest::FontTable && m_fontDefining >= 0) {
            std::string& n = m_fonts[m_fontDefining].name;
            n = std::string(platform::TrimBlanks(n));
            m_fontDefining = -1;
        }
        // Pending text is not flushed here: AppendText compares formats when the next text
        // arrives.
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    void Step() {
        char c = m_in[m_pos];
        // True only for the token right after '{'. Cleared before the token is handled, so that
        // OpenGroup can set it again.
        bool groupStart = m_groupStart;
        m_groupStart = false;
        if (c == '{') {
            ++m_pos;
            OpenGroup();
        } else if (c == '}') {
            ++m_pos;
            CloseGroup();
        } else if (c == '\\') {
            ControlWord(groupStart);
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks only wrap the RTF source; breaks in the text come as \par, \line or
            // an escaped line end.
            ++m_pos;
        } else {
            unsigned char b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                ++m_pos;
                Character(std::string_view(&m_in[m_pos - 1], 1));
            } else if (std::size_t n = Utf8Length(m_in, m_pos)) {
                Character(m_in.substr(m_pos, n));
                m_pos += n;
            } else {
                ++m_pos;
                std::string s;
                AppendCodePageByte(s, CodePage(), b);
                Character(s);
            }
        }
    }

    void ControlWord(bool groupStart) {
        ++m_pos; // the backslash
        if (m_pos >= m_in.size())
            return;
        char c = m_in[m_pos];
        if (!IsLetter(c)) {
            // A control symbol is one character long, with no parameter, and a space after it is
            // text.
            ++m_pos;
            Symbol(c, groupStart);
            return;
        }
        std::size_t start = m_pos;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos]) &&
               m_pos - start < std::size_t(kMaxWordLength))
            ++m_pos;
        std::string_view word = m_in.substr(start, m_pos - start);
        bool hasParam = false;
        long param = 0;
        bool negative = false;
        // A '-' belongs to the word only when a digit follows; in "\b-x" it is text.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() &&
            platform::IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && platform::IsDigit(m_in[m_pos])) {
            if (digits < 10)
                param = param * 10 + (m_in[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParam = true;
        }
        if (negative)
            param = -param;
        // One space ends the word and is swallowed; a second one is text.
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        Word(word, hasParam, param, groupStart);
    }

    void Symbol(char c, bool groupStart) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            Character(std::string_view(&c, 1));
            break;
        case '\'': {
            int hi = m_pos < m_in.size() ? platform::HexDigitValue(m_in[m_pos]) : -1;
            int lo = m_pos + 1 < m_in.size() ? platform::HexDigitValue(m_in[m_pos + 1]) : -1;
            // Without two hex digits only the \' is dropped, and what follows is read as normal
            // input.
            if (hi < 0 || lo < 0)
                break;
            m_pos += 2;
            std::string s;
            AppendCodePageByte(s, CodePage(), static_cast<unsigned char>(hi * 16 + lo));
            Character(s);
            break;
        }
        case '~':
            // A no-break space, U+00A0; the case below gives the no-break hyphen, U+2011.
            Character("\xC2\xA0");
            break;
        case '_':
            Character("\xE2\x80\x91");
            break;
        case '*':
            // An optional destination is dropped whole, whatever word follows, until CloseGroup
            // restores the outer dest.
            if (groupStart && !m_stack.empty())
                m_state.dest = Dest::Skip;
            break;
        case '\r':
        case '\n':
            // A backslash before a line end means \par. With CR LF, the LF left over is ignored by
            // Step.
            Word("par", false, 0, false);
            break;
        default: // \- and unknown symbols
            break;
        }
    }

    void Word(std::string_view w, bool hasParam, long param, bool groupStart) {
        if (m_skipChars > 0 && w != "bin") {
            --m_skipChars;
            return;
        }
        if (w == "bin") {
            std::size_t n = hasParam && param > 0 ? std::size_t(param) : 0;
            // Done even in skipped groups, since braces or backslashes within the binary data
            // would upset the nesting. The count is capped at what input is left.
            m_pos += std::min(n, m_in.size() - m_pos);
            return;
        }
        if (m_skipDepth > 0 || m_state.dest == Dest::Skip)
            return;
        if (groupStart && IsSkippedDestination(w)) {
            m_state.dest = Dest::Skip;
            return;
        }
        if (w == "fonttbl") {
            m_state.dest = Dest::FontTable;
            return;
        }
        if (w == "colortbl") {
            m_state.dest = Dest::ColorTable;
            return;
        }
        // Clamped so that the narrowing to int keeps the value; "on" makes \b and \b1 set bold and
        // \b0 clear it.
        int value = int(std::clamp(param, -1000000L, 1000000L));
        bool on = !hasParam || param != 0;
        if (m_state.dest == Dest::FontTable) {
            if (w == "f") {
                m_fontDefining = value;
                // Creates the entry even if no name follows.
                m_fonts[value];
            } else if (w == "fcharset" && m_fontDefining >= 0) {
                m_fonts[m_fontDefining].charset = value;
            }
            return;
        }
        if (m_state.dest == Dest::ColorTable) {
            int v = std::clamp(value, 0, 255);
            if (w == "red")
                m_red = v;
            else if (w == "green")
                m_green = v;
            else if (w == "blue")
                m_blue = v;
            return;
        }
        RichFormat& f = m_state.format;
        if (w == "par") {
            EndParagraph();
        } else if (w == "line") {
            Character("\n");
        } else if (w == "tab") {
            Character("\t");
        } else if (w == "u") {
            if (hasParam)
                CodePoint(std::clamp(param, -32768L, 65535L));
            m_skipChars = m_state.uc;
        } else if (w == "uc") {
            m_state.uc = std::clamp(value, 0, 10);
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "strike") {
            f.strike = on;
        } else if (w == "cf") {
            // An index outside the colours read so far gives the default colour.
            f.color = value >= 0 && std::size_t(value) < m_colors.size()
                          ? m_colors[std::size_t(value)]
                          : kAutoColor;
        } else if (w == "fs") {
            // Half points: \fs24 is 12 points.
            f.halfPoints = std::clamp(value, 0, 3276);
        } else if (w == "f") {
            // Kept even when the format's font stays empty, because CodePage needs the number to
            // find the charset.
            m_state.font = value;
            auto it = m_fonts.find(value);
            // The document's default font is the view's own.
            f.font =
                it != m_fonts.end() && value != m_defaultFont ? it->second.name : std::string();
        } else if (w == "plain") {
            f = RichFormat{};
            // Resetting the font also returns later bytes to the default font's code page.
            m_state.font = -1;
        } else if (w == "pard") {
            // Only paragraph settings are reset; bold, colour and the like last until \plain or
            // the group's end.
            m_state.align = RichAlign::Default;
            m_state.rightToLeft = false;
        } else if (w == "ql") {
            m_state.align = RichAlign::Left;
        } else if (w == "qr") {
            m_state.align = RichAlign::Right;
        } else if (w == "qc") {
            m_state.align = RichAlign::Center;
        } else if (w == "rtlpar") {
            m_state.rightToLeft = true;
        } else if (w == "ltrpar") {
            m_state.rightToLeft = false;
        } else if (w == "ansicpg") {
            m_ansiCodePage = value == 1252 ? 1252 : 1256;
        } else if (w == "deff") {
            // Must come before the \f words it affects, as they compare with it when read.
            m_defaultFont = value;
        } else if (const char* symbol = SymbolOf(w)) {
            // A word known to none of these branches has no effect, and the text after it is kept.
            Character(symbol);
        }
    }
};

} // namespace

bool LooksLikeRtf(std::string_view text) {
    return text.substr(0, 5) == "{\\rtf";
}

// A line break inside a run is '\n' too, so the result does not tell it from a paragraph's end.
std::string RichDocument::PlainText() const {
    std::string out;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (i)
            out += '\n';
        for (const RichRun& r : paragraphs[i].runs)
            out += r.text;
    }
    return out;
}

RichDocument ReadRtf(std::string_view rtf) {
    return Reader(rtf).Run();
}

RichDocument PlainDocument(std::string_view text, bool rightToLeft) {
    RichDocument doc;
    std::size_t at = 0;
    while (true) {
        std::size_t nl = text.find('\n', at);
        // Splits on LF and strips one CR before it: "a\r\nb\n" gives "a", "b" and an empty
        // paragraph, and an empty text gives one empty paragraph.
        std::string_view line = text.substr(at, nl == std::string_view::npos ? nl : nl - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        RichParagraph p;
        p.rightToLeft = rightToLeft;
        if (!line.empty())
            p.runs.push_back({std::string(line), {}});
        doc.paragraphs.push_back(std::move(p));
        if (nl == std::string_view::npos)
            break;
        at = nl + 1;
    }
    return doc;
}

} // namespace community
