#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace platform {
class Archive;
}

// The reversible text scrambler shared with the servers. No cipher: it hides texts from a
// casual reader. Every draw, modulus and count is part of the wire and storage formats.
// Texts are wire bytes (Windows-1256), except where the archive form says otherwise.
namespace olbem {

// The run-time library's linear congruential generator, one state per thread:
// state = state * 214013 + 2531011 (mod 2^32); a draw is bits 16..30 of the new state.
void CrtSeed(std::uint32_t seed);
int CrtRand();

class StrScrambler {
public:
    // Lead pad limit 2, trail pad limit 3, 2 seed digits.
    StrScrambler();

    // False (and nothing changed) when `seedDigits` is not 1..8 or a limit is not positive.
    bool Setup(int leadPadLimit, int trailPadLimit, int seedDigits);

    // Appends the plain form of `text` to `out`; gives out's length.
    std::size_t Encode(std::string_view text, std::string& out, std::uint32_t seed) const;
    // Appends the text decoded from `in` to `out`; gives out's length.
    std::size_t Decode(std::string_view in, std::string& out, std::uint32_t seed) const;

    // Replaces `out` by the seed prefix (lower-case hex of the clock's seconds, masked)
    // followed by the plain form.
    std::size_t EncodeTimed(std::string_view text, std::string& out) const;
    std::size_t EncodeTimedAt(std::string_view text, std::string& out, std::time_t now) const;
    // Sets `out` to the decoded text. A text not longer than the prefix, or whose prefix is
    // not hexadecimal, gives an empty text and 0.
    std::size_t DecodeTimed(std::string_view in, std::string& out) const;

    // The link form: a timed form inside a plain form seeded with the session value.
    std::string EncodeLink(std::string_view text, std::uint32_t sessionValue) const;
    std::string DecodeLink(std::string_view line, std::uint32_t sessionValue) const;

private:
    std::uint32_t m_seedMask = 0xFF;
    int m_seedDigits = 2;
    int m_leadPadLimit = 2;
    int m_trailPadLimit = 3;
};

// "~" becomes "~!", then every character of `set`, in its order, becomes "~~" and its byte
// as two lower-case hex digits. The set must not hold "!", "~" or hex digits.
std::string EscapeText(std::string_view text, std::string_view set);

// The archive form of one string: a run of signed 32-bit integers. The string is UTF-8
// inside the program and Windows-1256 in the archive. Reading damaged data throws
// platform::ArchiveError.
platform::Archive& WriteScrambledString(platform::Archive& ar, std::string_view utf8);
platform::Archive& WriteScrambledStringAt(platform::Archive& ar, std::string_view utf8,
                                          std::time_t now);
platform::Archive& ReadScrambledString(platform::Archive& ar, std::string& utf8);

} // namespace olbem
