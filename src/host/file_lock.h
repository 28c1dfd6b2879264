#pragma once

#include "result.h"

#include <string>

namespace fenn::host {

// An advisory lock on one file (flock), held from `acquire` until the object is destroyed or the
// process ends, however it ends: a crash never leaves a workspace locked. Programs that do not
// ask for the lock (the command line's read commands, backup tools) are not held back by it.
class ExclusiveFileLock
{
public:
    // Fails with "'<path>' is open in another window of Fenn Orra" (OpenElsewhere) when another
    // holder has the lock, and with the system's message when the file cannot be opened.
    [[nodiscard]] static Result<ExclusiveFileLock> acquire(const std::string& path);

    ExclusiveFileLock(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock& operator=(ExclusiveFileLock&& other) noexcept;
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;
    ~ExclusiveFileLock();

private:
    explicit ExclusiveFileLock(int fd) : m_fd(fd) {}
    int m_fd;
};

// "'<path>' is open in another window of Fenn Orra": why a held file is refused.
std::string heldElsewhereMessage(const std::string& path);

// Whether some holder, this process included, has the lock on the existing file at `path`. The
// probe opens and closes the file, which drops this process's POSIX record locks on it (SQLite's
// locks): call it between store operations, never inside a transaction on that file.
bool isFileLocked(const std::string& path);

} // namespace fenn::host
