/*
 * Encodes and decodes scrambled text records by replaying one pseudo-random sequence on both
 * sides. The stored seed restarts the generator, and from then on the filler count, filler, length
 * and text take their draws in exactly that order. The generator is shared state, so a draw made
 * anywhere in between would garble the rest.
 */
#include "workstation/views/StoredTextCodec.h"

#include "workstation/feed/wire/StrScrambler.h"

namespace olbem {

int XorWithGenerator(const std::uint8_t* source, std::uint8_t* destination, int count,
                     bool scramble) {
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = source[i];
        // A plain copy takes no draw, so the sequence stays where it was.
        if (scramble)
            b = static_cast<std::uint8_t>(b ^ (CrtRand() & 0xFF));
        destination[i] = b;
    }
    return count;
}

int ReadStoredText(const std::uint8_t* record, std::size_t size, std::string& out) {
    out.clear();
    if (size < 4)
        return 0;
    std::uint32_t seed = 0;
    for (int i = 0; i < 4; ++i)
        seed |= static_cast<std::uint32_t>(record[i]) << (8 * i);
    CrtSeed(seed);
    const std::size_t filler = static_cast<std::size_t>(CrtRand() & 15);
    // The filler's values are ignored, but its draws must be spent: with 5 filler bytes the length
    // starts at offset 9 and uses draws 7 to 10.
    for (std::size_t i = 0; i < filler; ++i)
        CrtRand();
    std::size_t at = 4 + filler;
    // Past this check `at` never exceeds `size`, so the unsigned `size - at` below cannot wrap.
    if (size < at + 4)
        return 0;
    std::uint8_t lengthBytes[4];
    XorWithGenerator(record + at, lengthBytes, 4, true);
    at += 4;
    std::uint32_t raw = 0;
    for (int i = 0; i < 4; ++i)
        raw |= static_cast<std::uint32_t>(lengthBytes[i]) << (8 * i);
    // Signed, so a raw value of 0x80000000 or more turns negative and is refused together with 0.
    const auto length = static_cast<std::int32_t>(raw);
    // The length comes from the record itself: never read past its end.
    if (length <= 0 || static_cast<std::size_t>(length) > size - at)
        return 0;
    out.resize(static_cast<std::size_t>(length));
    XorWithGenerator(record + at, reinterpret_cast<std::uint8_t*>(out.data()), length, true);
    return length;
}

std::vector<std::uint8_t> MakeStoredTextRecord(std::string_view text, std::uint32_t seed) {
    std::vector<std::uint8_t> record;
    for (int i = 0; i < 4; ++i)
        record.push_back(static_cast<std::uint8_t>((seed >> (8 * i)) & 0xFF));
    CrtSeed(seed);
    const int filler = CrtRand() & 15;
    // Filler bytes may hold anything; the reader drops one draw per byte.
    for (int i = 0; i < filler; ++i)
        record.push_back(static_cast<std::uint8_t>(CrtRand() & 0xFF));
    const auto length = static_cast<std::uint32_t>(text.size());
    std::uint8_t lengthBytes[4];
    for (int i = 0; i < 4; ++i)
        lengthBytes[i] = static_cast<std::uint8_t>((length >> (8 * i)) & 0xFF);
    std::size_t at = record.size();
    record.resize(at + 4 + text.size());
    XorWithGenerator(lengthBytes, record.data() + at, 4, true);
    XorWithGenerator(reinterpret_cast<const std::uint8_t*>(text.data()), record.data() + at + 4,
                     static_cast<int>(text.size()), true);
    return record;
}

} // namespace olbem
