#pragma once

#include <cstdint>

namespace fenn::host {

// Eight bytes at a time, read little-endian: a mark in the top bit of each byte that a JSON
// string cannot hold as it is (a control character, a quotation mark or a backslash). Prose is
// nearly all other bytes. The lowest mark is always exact; higher ones may be spurious, from a
// borrow, so only the first marked byte is to be trusted.
constexpr std::uint64_t jsonEscapeBytes(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
    const auto zeroBytes = [](std::uint64_t w) { return (w - kOnes) & ~w & kHighBits; };
    // Bytes of 0x80 and above (UTF-8) set their own high bit; ~word keeps them out of the
    // below-0x20 test.
    const std::uint64_t belowSpace = (word - kOnes * 0x20) & ~word & kHighBits;
    return belowSpace | zeroBytes(word ^ (kOnes * '"')) | zeroBytes(word ^ (kOnes * '\\'));
}

// The top bit of each byte of 0x80 and above: the bytes of UTF-8 sequences.
constexpr std::uint64_t nonAsciiBytes(std::uint64_t word)
{
    return word & 0x8080808080808080ULL;
}

} // namespace fenn::host
