#pragma once

#include "store_access.h"

#include <string>
#include <vector>

namespace fenn::store {

struct Migration
{
    int version;
    std::string description;
    // Run together in one batch with the version. Those of versions 1 and 2 are idempotent: a
    // file of an earlier program can hold their tables at a lower version.
    std::vector<std::string> statements;
};

// The ordered migrations of the workspace schema; the last version is the current one.
const std::vector<Migration>& workspaceMigrations();
int currentSchemaVersion();

// "PRAGMA user_version": the first column of the first row, 0 when there is none.
[[nodiscard]] Result<std::int64_t> readSchemaVersion(Store& store);
[[nodiscard]] VoidResult writeSchemaVersion(Store& store, int version);

// Runs every migration above the file's version, each as one batch that ends by writing its
// version. A file at a higher version than ours is left unchanged.
[[nodiscard]] VoidResult migrateWorkspace(Store& store);

// Opens `path` as the store's database for this process alone (another open of it for writing,
// here or in another process, is refused until it is closed), then migrates it. A failed
// migration leaves the file open at the last completed version; callers then do not adopt it.
[[nodiscard]] VoidResult openWorkspaceDatabase(Store& store, const std::string& path);

// Opens `path` for reading only; the file is never written, and a writer that has it open is
// not disturbed. A file at an older schema version (a foreign or empty SQLite file included) is
// brought up to date in a copy in memory.
[[nodiscard]] VoidResult openWorkspaceForReading(Store& store, const std::string& path);

} // namespace fenn::store
