#pragma once

#include <string>
#include <vector>

namespace fenn::test {

// SQLite files made the way other programs make them, with SQLite itself.

// A browser's history database: in WAL mode, one table with a row, no application id, closed so
// that only the file itself remains.
void makeForeignDatabase(const std::string& path);

// Sets the header's user version of the closed database at `path` (a workspace "made by a newer
// version", say).
void setUserVersion(const std::string& path, int version);

// The companions SQLite keeps beside a database while it is open ("-journal", "-wal", "-shm")
// that exist beside `path`.
std::vector<std::string> companionFiles(const std::string& path);

} // namespace fenn::test
