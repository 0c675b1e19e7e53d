#include "workstation/feed/wire/StrScrambler.h"

#include <cstdio>
#include <vector>

#include "platform/core/Archive.h"
#include "platform/core/Text.h"

namespace olbem {

namespace {
thread_local std::uint32_t t_state = 1;

// The archive reader's bounds: a character is a byte (0..255), so its draw must come
// within 256; the length search stops at 2^20 draws.
constexpr int kMaxCharDraws = 256;
constexpr std::uint32_t kMaxLengthDraws = 1048576;
// A writer that cannot find a readable run in this many seconds gives up.
constexpr int kMaxWriteTries = 100000;

// Whether the reader gives back exactly `bytes` from the run seeded with `t`; fills the
// values to write when it does.
bool PlanArchiveRun(std::uint32_t t, std::string_view bytes, int& b, int& c, int& s,
                    std::vector<std::int32_t>& values) {
    CrtSeed(t);
    b = CrtRand();
    c = CrtRand();
    std::vector<int> skipped;
    skipped.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        skipped.push_back(CrtRand());
    s = CrtRand();
    for (int d : skipped)
        if (d == s)
            return false; // the reader would stop early and read a shorter length
    values.clear();
    CrtSeed(static_cast<std::uint32_t>(s));
    for (unsigned char ch : bytes) {
        int draws[kMaxCharDraws];
        for (int k = 0; k <= ch; ++k)
            draws[k] = CrtRand();
        int v = draws[ch];
        for (int k = 0; k < ch; ++k)
            if (draws[k] == v)
                return false; // the reader would read a smaller byte
        values.push_back(v);
    }
    return true;
}
} // namespace

void CrtSeed(std::uint32_t seed) {
    t_state = seed;
}

int CrtRand() {
    t_state = t_state * 214013u + 2531011u;
    return static_cast<int>((t_state >> 16) & 0x7FFF);
}

StrScrambler::StrScrambler() {
    Setup(2, 3, 2);
}

bool StrScrambler::Setup(int leadPadLimit, int trailPadLimit, int seedDigits) {
    // A limit of 0 would divide by zero in every draw.
    if (seedDigits < 1 || seedDigits > 8 || leadPadLimit < 1 || trailPadLimit < 1)
        return false;
    m_leadPadLimit = leadPadLimit;
    m_trailPadLimit = trailPadLimit;
    m_seedDigits = seedDigits;
    m_seedMask = 0xF;
    for (int i = 1; i < seedDigits; ++i)
        m_seedMask = (m_seedMask << 4) | 0xF;
    return true;
}

namespace {
// The generator's run on a local copy of the state: the byte loops are the hot path of every
// scrambled line, and the thread's state is written back once.
struct LocalRand {
    std::uint32_t state;
    int Next() {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }
};
} // namespace

std::size_t StrScrambler::Encode(std::string_view text, std::string& out,
                                 std::uint32_t seed) const {
    LocalRand r{seed};
    int lead = r.Next() % m_leadPadLimit;
    int trail = r.Next() % m_trailPadLimit;
    const std::size_t start = out.size();
    out.resize(start + text.size() + static_cast<std::size_t>(lead + trail));
    char* p = out.data() + start;
    for (int i = 0; i < lead; ++i)
        *p++ = static_cast<char>(r.Next() % 96 + 32);
    for (char b : text)
        *p++ = static_cast<char>(static_cast<unsigned char>(b) ^ (r.Next() & 0x1F));
    for (int i = 0; i < trail; ++i)
        *p++ = static_cast<char>(r.Next() % 96 + 32);
    CrtSeed(r.state);
    return out.size();
}

std::size_t StrScrambler::Decode(std::string_view in, std::string& out, std::uint32_t seed) const {
    LocalRand r{seed};
    std::size_t lead = static_cast<std::size_t>(r.Next() % m_leadPadLimit);
    std::size_t trail = static_cast<std::size_t>(r.Next() % m_trailPadLimit);
    if (in.size() < lead + trail) {
        CrtSeed(r.state);
        return out.size();
    }
    for (std::size_t i = 0; i < lead; ++i)
        r.Next();
    const std::size_t start = out.size();
    out.resize(start + in.size() - trail - lead);
    char* p = out.data() + start;
    for (std::size_t i = lead; i < in.size() - trail; ++i)
        *p++ = static_cast<char>(static_cast<unsigned char>(in[i]) ^ (r.Next() & 0x1F));
    CrtSeed(r.state);
    return out.size();
}

std::size_t StrScrambler::EncodeTimed(std::string_view text, std::string& out) const {
    return EncodeTimedAt(text, out, std::time(nullptr));
}

std::size_t StrScrambler::EncodeTimedAt(std::string_view text, std::string& out,
                                        std::time_t now) const {
    auto seed = static_cast<std::uint32_t>(now) & m_seedMask;
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%0*x", m_seedDigits, seed);
    out = prefix;
    return Encode(text, out, seed);
}

std::size_t StrScrambler::DecodeTimed(std::string_view in, std::string& out) const {
    out.clear();
    auto digits = static_cast<std::size_t>(m_seedDigits);
    if (in.size() <= digits)
        return 0;
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < digits; ++i) {
        int v = platform::HexDigitValue(in[i]);
        if (v < 0)
            return 0; // a damaged stored text reads as none rather than as garbage
        seed = (seed << 4) | static_cast<std::uint32_t>(v);
    }
    return Decode(in.substr(digits), out, seed);
}

std::string StrScrambler::EncodeLink(std::string_view text, std::uint32_t sessionValue) const {
    std::string inner;
    EncodeTimed(text, inner);
    std::string line;
    Encode(inner, line, sessionValue);
    return line;
}

std::string StrScrambler::DecodeLink(std::string_view line, std::uint32_t sessionValue) const {
    std::string inner;
    Decode(line, inner, sessionValue);
    std::string text;
    DecodeTimed(inner, text);
    return text;
}

std::string EscapeText(std::string_view text, std::string_view set) {
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        result.push_back(c);
        if (c == '~')
            result.push_back('!');
    }
    for (char c : set) {
        char code[8];
        std::snprintf(code, sizeof code, "~~%02x", static_cast<unsigned char>(c));
        std::string next;
        next.reserve(result.size());
        for (char r : result) {
            if (r == c)
                next += code;
            else
                next.push_back(r);
        }
        result.swap(next);
    }
    return result;
}

platform::Archive& WriteScrambledString(platform::Archive& ar, std::string_view utf8) {
    return WriteScrambledStringAt(ar, utf8, std::time(nullptr));
}

platform::Archive& WriteScrambledStringAt(platform::Archive& ar, std::string_view utf8,
                                          std::time_t now) {
    std::string bytes = platform::ToCp1256(utf8);
    if (bytes.size() >= kMaxLengthDraws)
        throw platform::ArchiveError("scrambled string too long");
    // The reader takes the first matching draw, so some runs read back wrong: try the next
    // seconds until one reads back exactly. The reader is unchanged.
    auto t = static_cast<std::uint32_t>(now);
    int b = 0, c = 0, s = 0;
    std::vector<std::int32_t> values;
    int tries = 0;
    while (!PlanArchiveRun(t, bytes, b, c, s, values)) {
        if (++tries >= kMaxWriteTries)
            throw platform::ArchiveError("scrambled string cannot be written");
        ++t;
    }
    // Replay the run to draw the fillers in their places.
    CrtSeed(t);
    CrtRand();
    CrtRand();
    for (std::size_t i = 0; i <= bytes.size(); ++i)
        CrtRand();
    ar.WriteLong(static_cast<std::int32_t>(t));
    std::vector<std::int32_t> leadFill;
    for (int i = 0; i < b % 10; ++i)
        leadFill.push_back(CrtRand());
    for (auto v : leadFill)
        ar.WriteLong(v);
    ar.WriteLong(s);
    CrtSeed(static_cast<std::uint32_t>(s));
    for (unsigned char ch : bytes)
        for (int k = 0; k <= ch; ++k)
            CrtRand();
    for (auto v : values)
        ar.WriteLong(v);
    for (int i = 0; i < c % 10; ++i)
        ar.WriteLong(CrtRand());
    return ar;
}

platform::Archive& ReadScrambledString(platform::Archive& ar, std::string& utf8) {
    auto t = static_cast<std::uint32_t>(ar.ReadLong());
    CrtSeed(t);
    int b = CrtRand();
    int c = CrtRand();
    for (int i = 0; i < b % 10; ++i)
        ar.ReadLong();
    std::int32_t s = ar.ReadLong();
    std::uint32_t n = 0;
    for (;; ++n) {
        if (n >= kMaxLengthDraws)
            throw platform::ArchiveError("scrambled string damaged (length)");
        if (CrtRand() == s)
            break;
    }
    ar.CheckAvailable(n, 4);
    std::string bytes(n, '\0');
    CrtSeed(static_cast<std::uint32_t>(s));
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int32_t v = ar.ReadLong();
        int k = 0;
        for (;; ++k) {
            if (k >= kMaxCharDraws)
                throw platform::ArchiveError("scrambled string damaged (character)");
            if (CrtRand() == v)
                break;
        }
        bytes[i] = static_cast<char>(k);
    }
    for (int i = 0; i < c % 10; ++i)
        ar.ReadLong();
    utf8 = platform::FromCp1256(bytes);
    return ar;
}

} // namespace olbem
