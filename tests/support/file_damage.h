#pragma once

#include <cstddef>
#include <string>

namespace fenn::test {

// Damage done to a closed file's bytes, as a failing disk or a bad copy does it.

// Where `marker` stands in the file at `path` (it must stand there once).
std::size_t offsetOf(const std::string& path, const std::string& marker);

// Overwrites `count` bytes from `offset` with random bytes (seeded, so a failure repeats).
void flipBytes(const std::string& path, std::size_t offset, std::size_t count, unsigned seed = 7);

// Zeroes the whole page of `pageSize` bytes that holds `offset`.
void zeroPageAt(const std::string& path, std::size_t offset, std::size_t pageSize = 4096);

} // namespace fenn::test
