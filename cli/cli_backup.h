#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "workspace/backup_catalog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenn::cli {

// Makes sure the existing workspace file at `path` has its id, giving it one (an open for writing,
// which also brings it up to date) when it never had one; then lets go of it.
[[nodiscard]] VoidResult identifyWorkspace(store::Store& store, const std::string& path);

struct ListedBackup
{
    workspace::BackupFile file;
    std::int64_t words = -1; // -1: the backup cannot be read
};

// What `fenn backups` prints: a line per backup, newest first, "2026-12-16 14:02:05  1.2 MB  85,123
// words  PATH", or with `json` an array of objects with "path", "madeAt" (local, ISO 8601),
// "bytes" and "words" (null when it cannot be read).
std::string backupsOutput(const std::vector<ListedBackup>& backups, bool json);

} // namespace fenn::cli
