#pragma once

#include "host/result.h"

#include <ctime>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_source;

namespace fenn::publishing {

// Builds a ZIP archive in memory with libzip: entries in the order they are added, each carrying
// the same modification time, no extra fields and no archive comment, so a stored first entry's
// bytes sit directly after its name, as the EPUB "mimetype" entry needs. Archives of 65,535
// entries or more, or beyond 4 GiB, end in ZIP64 records; smaller ones have none.
class ZipWriter
{
public:
    // `deflateLevel` is the zlib level (1 to 9) of deflated entries.
    ZipWriter(std::time_t modified, int deflateLevel);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A folder entry; `name` ends with "/".
    void addFolder(std::string_view name);
    void addStored(std::string_view name, std::string bytes);
    void addDeflated(std::string_view name, std::string bytes);

    // The archive's bytes, or the first failure (an entry name the format cannot hold, or
    // libzip's). The writer is spent afterwards.
    [[nodiscard]] Result<std::string> finish();

private:
    void addFile(std::string_view name, std::string bytes, bool deflated);
    void failOnce(std::string message);

    struct Discard
    {
        void operator()(zip* archive) const;
    };
    struct Free
    {
        void operator()(zip_source* source) const;
    };
    std::time_t m_modified;
    int m_deflateLevel;
    std::unique_ptr<zip_source, Free> m_target; // the archive's bytes, written at finish
    std::deque<std::string> m_contents;         // libzip reads each entry's bytes only at finish
    std::unique_ptr<zip, Discard> m_archive;
    std::string m_error;
};

} // namespace fenn::publishing
