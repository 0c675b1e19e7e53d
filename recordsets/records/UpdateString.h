#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelmora {

// The update text: a run of pairs "<code>=<value>;". A ';' inside a value travels as '^', so
// every '^' reads back as ';' (the wire form the feed and the memory tables write; a '^' cannot
// travel in a value). A value longer than two characters that both begins and ends with a single
// quote loses those two quotes. Codes are decimal, may be negative, and are read after leading
// blanks up to the first other character (no digits: 0).
class UpdateString {
public:
    // Reads the code before '='. False when the number does not fit in 32 bits (the pair is
    // then for nobody).
    static bool ReadCode(std::string_view text, std::int32_t& code);

    // Every '^' of value as ';', in scratch (value itself when it has none).
    static std::string_view TurnCarets(std::string_view value, std::string& scratch);

    // Walks the pairs, calling apply(bool codeValid, int32 code, string_view value) for each.
    // 1 when the text was read to its end (an empty pair or a text without a further ';' ends
    // it; what follows the last ';' is ignored); 0 at a pair with no '=' or with '=' first,
    // after the earlier pairs were applied.
    template <class Apply> static int Read(std::string_view text, Apply&& apply) {
        std::string scratch;
        const char* p = text.data();
        const char* const end = p + text.size();
        for (;;) {
            // One pass over the pair: its first '=', its ';', and whether a '^' of the value
            // needs turning.
            const char* eq = nullptr;
            bool caret = false;
            const char* q = p;
            while (q < end && *q != '=' && *q != ';')
                ++q;
            if (q < end && *q == '=') {
                eq = q++;
                while (q < end && *q != ';') {
                    caret |= *q == '^';
                    ++q;
                }
            }
            if (q == end || q == p)
                return 1;
            if (!eq || eq == p)
                return 0;
            std::int32_t code = 0;
            bool valid = true;
            if (!ShortDigits(p, eq, code))
                valid = ReadCode(std::string_view(p, eq - p), code);
            std::string_view value(eq + 1, q - eq - 1);
            p = q + 1;
            if (value.size() > 2 && value.front() == '\'' && value.back() == '\'')
                value = value.substr(1, value.size() - 2);
            if (caret)
                value = TurnCarets(value, scratch);
            apply(valid, code, value);
        }
    }

    // Appends "<code>=<value>;" with every ';' of the value written as '^'.
    static void AppendPair(std::string& out, std::int32_t code, std::string_view value);

    // Whether a pair written by AppendPair reads back as value itself with nothing to settle:
    // no ';' or '^' and no enclosing quotes that the reading would take off.
    static bool CarriesPlain(std::string_view value) {
        if (value.size() > 2 && value.front() == '\'' && value.back() == '\'')
            return false;
        for (char c : value)
            if (c == ';' || c == '^')
                return false;
        return true;
    }

private:
    // The common code: one to nine digits and nothing else, read as ReadCode would.
    static bool ShortDigits(const char* p, const char* end, std::int32_t& code) {
        if (end - p > 9)
            return false;
        std::int32_t n = 0;
        for (const char* c = p; c < end; ++c) {
            if (*c < '0' || *c > '9')
                return false;
            n = n * 10 + (*c - '0');
        }
        code = n;
        return true;
    }
};

} // namespace kelmora
