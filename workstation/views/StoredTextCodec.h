#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Texts the program carries in scrambled form. A record is, in order:
//   uint32 seed (little-endian)
//   k filler bytes, k = first draw after seeding & 15
//   int32 length, each byte XORed with the low byte of the next draw
//   length text bytes, each XORed with the low byte of the next draw
// The draws are the run-time library generator's (CrtSeed / CrtRand). It hides the texts
// from a casual reader and guards nothing.
namespace olbem {

// With `scramble` each destination byte is the source byte XORed with the low byte of the
// next draw, else a copy. Returns count.
int XorWithGenerator(const std::uint8_t* source, std::uint8_t* destination, int count,
                     bool scramble);

// Reads one record into `out` (emptied first); returns the length read. A record shorter
// than its own fields gives an empty text and 0.
int ReadStoredText(const std::uint8_t* record, std::size_t size, std::string& out);

// The record of `text` under `seed`, its filler drawn from the same generator.
std::vector<std::uint8_t> MakeStoredTextRecord(std::string_view text, std::uint32_t seed);

// The key word is stored with each byte XORed with this mask.
inline constexpr std::uint8_t kKeyWordMask = 0x5A;

} // namespace olbem
