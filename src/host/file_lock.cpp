/*
 * Keeps a second holder off a file through a flock on a descriptor opened just for that. acquire
 * opens the file, tries the lock without waiting and hands the descriptor to the returned object,
 * whose destructor closes it and so gives up the lock. isFileLocked makes the same open and try,
 * but closes at once and keeps only the answer.
 */
#include "file_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace fenn::host {

namespace {

// A descriptor of its own for the lock: flock locks belong to the open file description, so
// two opens of one file, even in one process, exclude each other.
int openForLock(const std::string& path)
{
    // O_CLOEXEC keeps the descriptor out of programs this process starts: an inherited copy would
    // hold the lock after this one is closed.
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

bool tryLock(int fd)
{
    int rc = 0;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

} // namespace

Result<ExclusiveFileLock> ExclusiveFileLock::acquire(const std::string& path)
{
    const int fd = openForLock(path);
    if (fd < 0) {
        const int code = errno;
        return fail(Error{.kind = systemErrorKind(code, ErrorKind::CannotRead),
                          .path = path,
                          .message = fmt::format("cannot open '{}': {}", path, std::strerror(code)),
                          .reason = std::strerror(code)});
    }
    if (!tryLock(fd)) {
        // Saved before close, which may overwrite the errno that tells a held lock from other
        // failures.
        const int code = errno;
        ::close(fd);
        if (code == EWOULDBLOCK)
            return fail(ErrorKind::OpenElsewhere, path, heldElsewhereMessage(path));
        return fail(Error{.path = path,
                          .message = fmt::format("cannot lock '{}': {}", path, std::strerror(code)),
                          .reason = std::strerror(code)});
    }
    return ExclusiveFileLock(fd);
}

ExclusiveFileLock::ExclusiveFileLock(ExclusiveFileLock&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

ExclusiveFileLock& ExclusiveFileLock::operator=(ExclusiveFileLock&& other) noexcept
{
    if (this != &other) {
        // The lock held so far is released before the other one is taken over; a moved-from object
        // has -1 and nothing to close.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor of the description releases the lock
}

std::string heldElsewhereMessage(const std::string& path)
{
    return fmt::format("'{}' is open in another window of Fenn Orra", path);
}

bool isFileLocked(const std::string& path)
{
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    const bool free = tryLock(fd);
    ::close(fd);
    return !free;
}

} // namespace fenn::host
