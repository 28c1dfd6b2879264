#pragma once

#include "host/result.h"
#include "store/file_utils.h"
#include "workspace/file_dialogs.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace fenn::workspace {

// Where a product was written, or nothing when its save dialog was cancelled.
using WrittenFile = std::optional<std::string>;

// A file chosen in the open dialog, with its bytes.
struct PickedFile
{
    std::string path;
    store::Bytes bytes;
};

// The files the user chooses: asks the dialogs, and grants what the user chose in them (or named
// to the program) to the file utilities, which read and write nothing else. The window and the
// command line choose through here alike, each with its own dialogs.
class FileChooser
{
public:
    FileChooser(FileDialogs& dialogs, store::FileUtilities& files)
        : m_dialogs(dialogs), m_files(files)
    {
    }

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

    // The reads and writes of what was granted.
    store::FileUtilities& files() const { return m_files; }

private:
    std::optional<std::string> grant(std::optional<std::string> chosen);

    FileDialogs& m_dialogs;
    store::FileUtilities& m_files;
};

} // namespace fenn::workspace
