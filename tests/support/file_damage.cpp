/*
 * Damages a file by reading it whole, changing bytes in memory and writing it back at the same
 * length, so offsets found earlier stay valid.
 */
#include "support/file_damage.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <random>

namespace fenn::test {

std::size_t offsetOf(const std::string& path, const std::string& marker)
{
    const std::string bytes = readFile(path);
    const std::size_t found = bytes.find(marker);
    EXPECT_NE(found, std::string::npos) << marker;
    // After a miss, npos + 1 wraps to 0 and this search finds nothing again.
    EXPECT_EQ(bytes.find(marker, found + 1), std::string::npos) << marker << " stands twice";
    return found == std::string::npos ? 0 : found;
}

void flipBytes(const std::string& path, std::size_t offset, std::size_t count, unsigned seed)
{
    std::string bytes = readFile(path);
    // A range past the end returns here, before anything is written.
    ASSERT_LE(offset + count, bytes.size());
    std::mt19937 random(seed);
    for (std::size_t i = offset; i < offset + count; ++i)
        bytes[i] = static_cast<char>(random());
    writeFile(path, bytes);
}

void zeroPageAt(const std::string& path, std::size_t offset, std::size_t pageSize)
{
    std::string bytes = readFile(path);
    // Integer division rounds down to the page's start: offset 5000 with 4096-byte pages gives
    // 4096.
    const std::size_t start = offset / pageSize * pageSize;
    ASSERT_LE(start + pageSize, bytes.size());
    bytes.replace(start, pageSize, pageSize, '\0');
    writeFile(path, bytes);
}

} // namespace fenn::test
