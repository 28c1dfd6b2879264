#pragma once

#include "host/result.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>
#include <zlib.h>

namespace fenn::publishing {

// Writes a ZIP archive into memory, entries in the order they are added, each carrying the same
// modification time (the ZIP format's local date and time), no extra fields and no archive
// comment; so a stored first entry's bytes sit directly after its name, as the EPUB "mimetype"
// entry needs. Entry bytes can be produced in place or in pieces: a book's text is written
// straight into the archive (stored) or into the compressor (deflated), never held twice.
//
// Written directly over zlib rather than through libzip: libzip takes each entry's bytes whole
// and copies them through its own buffers, which costs more than building the book's XML.
class ZipWriter
{
public:
    // `deflateLevel` is the zlib level (1 to 9) of deflated entries.
    ZipWriter(std::time_t modified, int deflateLevel);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // Room for `bytes` of archive ahead of time, so that a large archive is written once in
    // place instead of being copied into ever larger buffers as it grows. Memory reserved and
    // never written costs nothing but address space.
    void reserve(std::size_t bytes);

    // A folder entry; `name` ends with "/".
    void addFolder(std::string_view name);
    void addStored(std::string_view name, std::string_view bytes);
    void addDeflated(std::string_view name, std::string_view bytes);

    // A stored entry written in place: append its bytes to the returned text, then call
    // `endStored`. Nothing else may be added in between.
    std::string& beginStored(std::string_view name);
    void endStored();

    // A deflated entry fed in pieces through `deflateMore`, closed by `endDeflated`.
    void beginDeflated(std::string_view name);
    void deflateMore(std::string_view bytes);
    void endDeflated();

    // The archive's bytes, or the first failure (the compressor's, or an entry of 4 GiB or more).
    // Archives of 65,535 entries or more, or beyond 4 GiB, end in ZIP64 records; smaller ones
    // have none. The writer is spent afterwards.
    [[nodiscard]] Result<std::string> finish();

private:
    struct Entry
    {
        std::string name;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint64_t headerOffset = 0;
        bool folder = false;
    };
    void beginEntry(std::string_view name, std::uint16_t method, bool folder);
    void endEntry();
    void deflateInto(int flush);
    void failOnce(std::string message);

    std::string m_out;
    std::vector<Entry> m_entries;
    std::uint16_t m_dosTime = 0;
    std::uint16_t m_dosDate = 0;
    int m_deflateLevel;
    z_stream m_stream{};
    bool m_streamReady = false;
    std::string m_deflated; // the compressor's output window, reused
    std::string m_error;
};

} // namespace fenn::publishing
