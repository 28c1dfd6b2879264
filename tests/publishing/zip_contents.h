#pragma once

#include <ctime>
#include <string>
#include <vector>

namespace fenn::test {

struct ZipEntry
{
    std::string name;
    bool stored = false; // false: deflated
    std::string bytes;
    std::time_t modified = 0;
};

// The entries of an archive in their stored order; fails the current test on unreadable bytes.
std::vector<ZipEntry> zipEntries(const std::string& archive);

// The names of the entries, in order.
std::vector<std::string> zipNames(const std::vector<ZipEntry>& entries);

// One entry's bytes by name (empty when missing, which also fails the current test).
std::string zipEntry(const std::vector<ZipEntry>& entries, const std::string& name);

} // namespace fenn::test
