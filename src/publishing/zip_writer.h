#pragma once

#include "host/result.h"

#include <ctime>
#include <string>
#include <vector>

namespace fenn::publishing {

enum class ZipMethod { Stored, Deflated };

// Builds a ZIP archive in memory: entries in the order they are added, each carrying the same
// modification time (the ZIP format's local date and time), no archive comment. Entries get no
// extra fields, so a stored first entry's bytes sit directly after its name (the EPUB
// "mimetype" rule).
class ZipWriter
{
public:
    // `deflateLevel` is the zlib level (1 to 9) of deflated entries.
    ZipWriter(std::time_t modified, int deflateLevel);

    // A folder entry; `name` ends with "/". Folder entries are always stored.
    void addFolder(std::string name);
    void addFile(std::string name, std::string bytes, ZipMethod method);

    // The archive's bytes. The writer is spent afterwards.
    [[nodiscard]] Result<std::string> finish();

private:
    struct Entry
    {
        std::string name;
        std::string bytes;
        ZipMethod method = ZipMethod::Stored;
        bool folder = false;
    };
    std::vector<Entry> m_entries;
    std::time_t m_modified;
    int m_deflateLevel;
};

} // namespace fenn::publishing
