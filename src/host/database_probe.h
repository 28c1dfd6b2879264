#pragma once

#include "result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fenn::host {

// What an SQLite file says about itself: the numbers in its header that programs set to claim a
// file (PRAGMA application_id) and to version its schema (PRAGMA user_version), whether it is in
// WAL mode, and its tables.
struct DatabaseProbe
{
    // No file at the path, a file of 0 bytes, or a database that holds no table.
    bool empty = false;
    std::int64_t applicationId = 0;
    std::int64_t userVersion = 0;
    bool walMode = false;
    // Read only from a file that no program has claimed (see probeDatabase).
    std::vector<std::string> tables;
};

// Reads the file at `path` without writing a byte to it or beside it, on a read-only connection
// of its own: the header first, then, only for a file with no application id and in
// rollback-journal mode, the names of its tables (a reader of a file in WAL mode would create its
// "-wal" and "-shm" beside it). A
// missing file or one of 0 bytes is empty; a path that is not a regular file fails with "cannot
// open '<path>': it is not a regular file"; a file that is no database fails with SQLite's
// message.
[[nodiscard]] Result<DatabaseProbe> probeDatabase(const std::string& path);

// The header's file change counter, which SQLite raises at the end of every transaction that
// changed a database in rollback-journal mode; nothing when the file cannot be read or is no
// database. Compared before and after, it tells whether a workspace changed.
[[nodiscard]] std::optional<std::uint32_t> fileChangeCounter(const std::string& path);

} // namespace fenn::host
