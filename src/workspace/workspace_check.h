#pragma once

#include "host/result.h"
#include "store/store_access.h"

#include <cstddef>
#include <string>
#include <vector>

namespace fenn::workspace {

// "'<path>' is damaged; nothing more is written into it": why the writes into a workspace found
// damaged are refused, so that what it still holds stays as it is.
[[nodiscard]] std::string damagedWorkspaceMessage(const std::string& path);
// That refusal as a failure: Damaged, of the workspace format, about `path`.
[[nodiscard]] Error damagedWorkspaceError(const std::string& path);

// Something of the workspace that cannot be read, and why.
struct Damage
{
    // "Series 1 › Book 1 › Chapter 3", "a snapshot of Series 1 › … saved 2026-12-16T14:02:05.120Z"
    std::string what;
    std::string reason; // SQLite's or the chapter reader's words
    bool operator==(const Damage&) const = default;
};

struct CheckReport
{
    // SQLite's own findings (PRAGMA integrity_check), each a line; none for a sound file.
    std::vector<std::string> fileProblems;
    std::vector<Damage> chapters;
    std::vector<Damage> snapshots;
    std::size_t chaptersRead = 0;
    std::size_t snapshotsRead = 0;
    bool damaged() const
    {
        return !fileProblems.empty() || !chapters.empty() || !snapshots.empty();
    }
};

// Checks the workspace open in `store` without writing to it: SQLite's integrity check of the
// whole file, then every chapter's (those in the Trash too, named so) and every snapshot's stored
// text read, exactly as stored, by the editor's reader. What cannot be read is listed and the check
// goes on; only a file that cannot be read at all fails.
[[nodiscard]] Result<CheckReport> checkWorkspace(store::Store& store);

// SQLite's quick check of the workspace open in `store` (PRAGMA quick_check: every page and
// record, but not the indexes against their tables): its findings, none for a sound file.
[[nodiscard]] Result<std::vector<std::string>> quickCheck(store::Store& store);

// The same on its own read-only connection to the file at `path`, so that it can run on another
// thread while the window goes on with the workspace.
[[nodiscard]] Result<std::vector<std::string>> quickCheckFile(const std::string& path);

} // namespace fenn::workspace
