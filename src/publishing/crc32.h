#pragma once

#include <cstdint>
#include <string_view>

namespace fenn::publishing {

// The ZIP format's CRC-32 of `bytes` continued from `crc` (0 to start), as zlib's crc32 gives
// it. Where the processor multiplies without carries (x86-64 with PCLMULQDQ) whole 16-byte
// blocks are folded several times faster than zlib's table-driven loop; elsewhere, and for the
// last few bytes, zlib computes it.
std::uint32_t crc32Update(std::uint32_t crc, std::string_view bytes);

} // namespace fenn::publishing
