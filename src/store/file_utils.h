#pragma once

#include "host/result.h"
#include "store_access.h"

#include <cstdint>
#include <span>
#include <string>
#include <unordered_set>

namespace fenn::store {

using host::Bytes;

// The largest file read whole for the user (an EPUB to import, say): anything larger is refused
// before it is read.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{512} << 20;

// Whole-file reading and writing of the files the user chose. Only granted paths are read or
// written: those the user chose in a file dialog or named to the program during this run
// (workspace::FileChooser grants them); any other path is refused. Writes are atomic: a failed
// write leaves no partial file and an existing file as it was. Nothing is ever written over the
// store's open workspace file, its journal companions, or a workspace another window has open,
// whatever path or link leads there; only regular files are read.
class FileUtilities
{
public:
    explicit FileUtilities(const Store& store) : m_store(store) {}

    // Grants `path` for the rest of the run: only a path the user chose, never one made up or
    // read from a file. Returns the absolute, cleaned path it is granted under, so "a/./b" and
    // "a/b" are one grant.
    std::string grant(const std::string& path);

    // Creates or replaces the whole file at a granted path.
    [[nodiscard]] VoidResult writeFileBytes(const std::string& path,
                                            std::span<const std::uint8_t> bytes);
    // The bytes of the regular file at a granted path, at most `maxBytes` of them.
    [[nodiscard]] Result<Bytes> readFileBytes(const std::string& path,
                                              std::uint64_t maxBytes = kMaxReadBytes) const;

    bool isGranted(const std::string& path) const;

private:
    [[nodiscard]] VoidResult refuseUngranted(const std::string& path) const;
    [[nodiscard]] VoidResult refuseWorkspaceTarget(const std::string& path) const;

    const Store& m_store;
    std::unordered_set<std::string> m_granted; // absolute, cleaned paths
};

} // namespace fenn::store
