#pragma once

#include "file_dialogs.h"
#include "host/result.h"
#include "host/store_bridge.h"
#include "store_access.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>

namespace fenn::store {

using host::Bytes;

// Where a product was written, or nothing when its save dialog was cancelled.
using WrittenFile = std::optional<std::string>;

// A file chosen in the open dialog, with its bytes.
struct PickedFile
{
    std::string path;
    Bytes bytes;
};

// The largest file read whole for the user (an EPUB to import, say): anything larger is refused
// before it is read.
inline constexpr std::uint64_t kMaxReadBytes = std::uint64_t{512} << 20;

// Whole-file reading and writing of the files the user picked. Only paths chosen in one of its
// dialogs during this run are granted; any other path is refused. Writes are atomic: a failed
// write leaves no partial file and an existing file as it was. Nothing is ever written over the
// store's open workspace file, its journal companions, or a workspace another window has open,
// whatever path or link leads there; only regular files are read.
class FileUtilities
{
public:
    FileUtilities(FileDialogs& dialogs, const Store& store) : m_dialogs(dialogs), m_store(store) {}

    // Shows the save or open dialog and grants the chosen path; nothing when cancelled.
    std::optional<std::string> chooseSavePath(const std::string& suggestedName,
                                              const FileFilters& filters = {});
    std::optional<std::string> chooseOpenPath(const FileFilters& filters);

    // A file the user named outside the dialogs (the app's command line, or a file the desktop
    // asked the app to open) is granted as if chosen in the open dialog, and held to what that
    // dialog can return: one existing file, not a folder. Returns the absolute, cleaned path;
    // fails and grants nothing for anything else.
    [[nodiscard]] Result<std::string> grantNamedFile(const std::string& path);

    // Save dialog with the suggested name and no filter, then the bytes to the chosen path, which
    // is returned. A cancel writes nothing, returns nothing and is not an error.
    [[nodiscard]] Result<WrittenFile> saveProductFile(std::span<const std::uint8_t> bytes,
                                                      const std::string& suggestedName);

    // `extensions` is one comma-separated text, dots optional (".epub, zip"). The open dialog
    // offers them under one filter "Files"; nothing when cancelled, else the file and its bytes.
    [[nodiscard]] Result<std::optional<PickedFile>> pickFileToRead(const std::string& extensions);

    // Creates or replaces the whole file at a granted path.
    [[nodiscard]] VoidResult writeFileBytes(const std::string& path,
                                            std::span<const std::uint8_t> bytes);
    // The bytes of the regular file at a granted path, at most `maxBytes` of them.
    [[nodiscard]] Result<Bytes> readFileBytes(const std::string& path,
                                              std::uint64_t maxBytes = kMaxReadBytes) const;

    bool isGranted(const std::string& path) const;

private:
    std::optional<std::string> grant(std::optional<std::string> chosen);
    [[nodiscard]] VoidResult refuseUngranted(const std::string& path) const;
    [[nodiscard]] VoidResult refuseWorkspaceTarget(const std::string& path) const;

    FileDialogs& m_dialogs;
    const Store& m_store;
    std::unordered_set<std::string> m_granted; // absolute, cleaned paths
};

} // namespace fenn::store
