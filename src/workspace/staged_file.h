#pragma once

#include "host/result.h"

#include <string>

namespace fenn::workspace {

// A file built under a name of its own beside where it is going ("<target>.<pid>.part") and put
// in place only once complete, so that nothing half-written ever stands under a final name: a
// build that fails, or a process killed half way, leaves at most the part file, never a partial
// target. Unless it was kept, the part file and any journal SQLite left beside it are removed
// when the object goes.
class StagedFile
{
public:
    explicit StagedFile(const std::string& targetPath);
    ~StagedFile();
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    const std::string& path() const { return m_path; }

    // Creates the part file, empty; fails, naming the target, when it cannot be written there.
    [[nodiscard]] VoidResult create();

    // Writes the part file through to the disk and gives it the name `finalPath` in the same
    // folder, which must still be free: linked under the new name (which fails when the name is
    // taken), then unlinked under the old one; where the file system has no links, renamed after
    // checking the name is still free. False, and the part file kept for another name, when the
    // name is taken.
    [[nodiscard]] Result<bool> keepIfFree(const std::string& finalPath);
    // The same, replacing whatever file stands at `finalPath` in one rename.
    [[nodiscard]] VoidResult keepReplacing(const std::string& finalPath);

    // The suffix of every part file: what a folder's listing leaves out.
    static constexpr const char* kSuffix = ".part";

private:
    [[nodiscard]] VoidResult syncContents(const std::string& finalPath) const;
    void syncFolder() const;

    std::string m_target;
    std::string m_path;
    bool m_created = false;
    bool m_kept = false;
};

} // namespace fenn::workspace
