#pragma once

#include "host/result.h"
#include "workspace_check.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fenn::workspace {

struct RecoveryReport
{
    std::size_t series = 0;
    std::size_t books = 0;
    std::size_t chapters = 0;
    std::size_t snapshots = 0;
    std::size_t metadata = 0;
    // The rows of the Trash that came across with their items (still in the Trash).
    std::size_t trashed = 0;
    // Chapters that came across without a text the editor can read: with no text at all when the
    // file could not give it, or with their stored text as it was (never trusted, never dropped).
    std::vector<Damage> unreadableChapters;
    // Rows of which not even their place could be read.
    std::size_t lostChapters = 0;
    std::size_t lostSnapshots = 0;
    std::size_t lostOther = 0;
};

// What to do when the target file exists: the command line never replaces one; the window's
// save dialog has asked the writer.
enum class ExistingTarget { Refuse, Replace };

// Copies into a new workspace file at `targetPath` every series, book, chapter, snapshot,
// metadata row and Trash row (its item still in the Trash) of the damaged workspace at
// `sourcePath` that can still be read, keeping their ids,
// names, slugs and texts byte for byte; the source is only read. Rows are read one by one by row
// id, past damaged pages, so that one damaged page loses only what it held. A book or chapter
// whose parent is lost goes into a series "Recovered" and a book "Recovered Chapters"; positions
// are numbered again without gaps. The new file is built beside the target and put in place only
// when complete. Fails, and writes nothing, when the source cannot be read at all, is not a
// workspace, or when the target is the source itself.
[[nodiscard]] Result<RecoveryReport> recoverWorkspace(const std::string& sourcePath,
                                                      const std::string& targetPath,
                                                      ExistingTarget existing);

} // namespace fenn::workspace
