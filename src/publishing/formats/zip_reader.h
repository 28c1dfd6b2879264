#pragma once

#include "host/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace fenn::publishing {

// The most an EPUB or DOCX may give us when unzipped: any one entry, and all entries read through
// one reader together. Beyond it the entry is refused before it is allocated.
inline constexpr std::uint64_t kMaxUnzippedBytes = std::uint64_t{512} << 20;

// Reads entries of a ZIP archive held in memory, found by their exact names. The archive's
// bytes are not copied: they must outlive the reader. Damaged archives (bad checksums, sizes
// that disagree with the data, truncation) fail with a text naming the entry.
class ZipReader
{
public:
    // Fails with the ZIP reader's own text when the bytes are not a ZIP archive. `limit` bounds
    // each entry and the total handed out; `kind` names the archive in errors ("EPUB", "DOCX").
    [[nodiscard]] static Result<ZipReader> open(std::string_view archive,
                                                std::uint64_t limit = kMaxUnzippedBytes,
                                                std::string_view kind = "EPUB");
    // A temporary string would be gone before the first read.
    static Result<ZipReader> open(std::string&& archive, std::uint64_t limit = kMaxUnzippedBytes,
                                  std::string_view kind = "EPUB") = delete;

    // The entry's bytes, or nothing when the archive has no entry of that name. An entry that
    // unzips to more than `maxBytes` (or the reader's own limit) is refused before it is read.
    [[nodiscard]] Result<std::optional<std::string>>
    read(const std::string& name, std::uint64_t maxBytes = kMaxUnzippedBytes);

    // The names of the archive's entries, in the archive's order.
    std::vector<std::string> names() const;

private:
    struct Closer
    {
        void operator()(zip* archive) const;
    };

    ZipReader(zip* archive, std::uint64_t limit, std::string_view kind)
        : m_archive(archive), m_limit(limit), m_kind(kind)
    {
    }

    std::unique_ptr<zip, Closer> m_archive;
    std::uint64_t m_limit;
    std::uint64_t m_unzipped = 0; // bytes handed out so far
    std::string m_kind;
};

} // namespace fenn::publishing
