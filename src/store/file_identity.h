#pragma once

#include <string>

namespace fenn::store {

// Whether two paths reach the same existing file: the same device and inode, so links and
// different spellings of one path count as the same file.
bool isSameFile(const std::string& a, const std::string& b);

// Whether writing `target` would write over the workspace file at `workspacePath` or one of the
// companions SQLite keeps beside it while it writes (its "-journal", "-wal" and "-shm" files),
// whichever links or spellings lead there.
bool reachesWorkspaceFile(const std::string& target, const std::string& workspacePath);

} // namespace fenn::store
