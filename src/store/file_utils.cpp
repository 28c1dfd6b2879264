/*
 * Reads and writes whole files for the user behind checks that run before any byte moves. A path
 * must first have gone through grant, because reading and writing both look its key up in
 * m_granted; a write must also miss the open workspace and any locked file. Writing then goes
 * through a QSaveFile, reading through a raw descriptor whose type and size are checked before the
 * buffer is made. Failures come back as results, mostly with a kind and a bare reason beside the
 * full message.
 */
#include "file_utils.h"

#include "file_identity.h"
#include "host/file_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QString>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fenn::store {

namespace {

// The key a path is granted under, so "a/./b" and "a/b" name the same grant.
std::string grantKey(const std::string& path)
{
    // Works on the text of the path alone: links are not followed, and a relative path is
    // completed from the working directory of the moment, so its key changes if that directory
    // does.
    return QDir::cleanPath(QFileInfo(QString::fromStdString(path)).absoluteFilePath())
        .toStdString();
}

} // namespace

std::string FileUtilities::grant(const std::string& path)
{
    // A second grant of the same path inserts nothing and returns the key already held.
    return *m_granted.insert(grantKey(path)).first;
}

bool FileUtilities::isGranted(const std::string& path) const
{
    return m_granted.contains(grantKey(path));
}

VoidResult FileUtilities::refuseUngranted(const std::string& path) const
{
    if (isGranted(path))
        return {};
    return fail(fmt::format("access to '{}' refused: it was not chosen in a file dialog", path));
}

VoidResult FileUtilities::refuseWorkspaceTarget(const std::string& path) const
{
    // Without an open workspace only the lock test below applies.
    const auto& workspace = m_store.currentWorkspacePath();
    const auto refused = [&](ErrorKind kind, std::string reason) {
        // The members are initialised in the order written, so message has formatted the reason
        // before it is moved from.
        return fail(Error{.kind = kind,
                          .path = path,
                          .message = fmt::format("cannot write '{}': {}", path, reason),
                          .reason = std::move(reason)});
    };
    if (workspace && reachesWorkspaceFile(path, *workspace))
        return refused(ErrorKind::CannotWrite, "it is the open workspace file");
    if (host::isFileLocked(path))
        return refused(ErrorKind::OpenElsewhere, "it is a workspace open in Fenn Orra");
    return {};
}

VoidResult FileUtilities::writeFileBytes(const std::string& path,
                                         std::span<const std::uint8_t> bytes)
{
    if (auto granted = refuseUngranted(path); !granted)
        return granted;
    if (auto allowed = refuseWorkspaceTarget(path); !allowed)
        return allowed;
    // Written beside the target and renamed over it on commit; never written in place.
    QSaveFile file(QString::fromStdString(path));
    // A write cut short by a full disk leaves Qt without an error of its own ("Unknown error");
    // the system's reason, read right after the call, says what happened.
    int systemError = 0;
    // Reads systemError and the file's error text when called, so it has to run before anything
    // else touches the file.
    const auto failed = [&] {
        std::string reason =
            systemError != 0 ? std::strerror(systemError) : file.errorString().toStdString();
        return fail(Error{.kind = systemErrorKind(systemError, ErrorKind::CannotWrite),
                          .path = path,
                          .message = fmt::format("cannot write '{}': {}", path, reason),
                          .reason = std::move(reason)});
    };
    const auto attempt = [&](auto&& step) {
        // A successful call need not reset errno, so an old value could pass for this step's
        // reason. Left at 0, it makes failed fall back on Qt's text.
        errno = 0;
        const bool done = step();
        systemError = done ? 0 : errno;
        return done;
    };
    if (!attempt([&] { return file.open(QIODevice::WriteOnly); }))
        return failed();
    const auto size = static_cast<qint64>(bytes.size());
    // A short write counts as failed: 6 bytes taken of 10 is not success.
    if (!attempt([&] {
            return file.write(reinterpret_cast<const char*>(bytes.data()), size) == size;
        })) {
        // Built before cancelWriting, which can replace the error text that failed reads.
        auto error = failed();
        file.cancelWriting();
        return error;
    }
    // Buffered bytes may reach the disk only here, so a full disk can still fail this step; until
    // it succeeds the target keeps its old content.
    if (!attempt([&] { return file.commit(); }))
        return failed();
    return {};
}

Result<Bytes> FileUtilities::readFileBytes(const std::string& path, std::uint64_t maxBytes) const
{
    if (auto granted = refuseUngranted(path); !granted)
        return fail(std::move(granted.error()));
    const auto failed = [&](ErrorKind kind, std::string reason) {
        return fail(Error{.kind = kind,
                          .path = path,
                          .message = fmt::format("cannot read '{}': {}", path, reason),
                          .reason = std::move(reason)});
    };
    const auto systemFailed = [&] {
        // Copied first, since building the message may change errno.
        const int code = errno;
        return failed(systemErrorKind(code, ErrorKind::CannotRead), std::strerror(code));
    };
    // Opened without waiting, so a FIFO named like a book cannot hold the window up; only a
    // regular file is read (a device such as /dev/zero never ends).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return systemFailed();
    const auto close = qScopeGuard([fd] { ::close(fd); });
    struct stat info
    {
    };
    // Asks the descriptor, not the path, so the answer holds for the file being read even if the
    // path is renamed meanwhile.
    if (::fstat(fd, &info) != 0)
        return systemFailed();
    if (!S_ISREG(info.st_mode))
        return failed(ErrorKind::Unsupported, "it is not a regular file");
    const auto size = static_cast<std::uint64_t>(info.st_size);
    // A file of exactly maxBytes passes. The default limit, 536870912, divides evenly by 1048576
    // and reads "512 MiB"; a limit of 1500 reads "1500 bytes".
    if (size > maxBytes)
        return failed(ErrorKind::TooLarge,
                      maxBytes % (1 << 20) == 0
                          ? fmt::format("it is larger than {} MiB", maxBytes >> 20)
                          : fmt::format("it is larger than {} bytes", maxBytes));
    // The size is fixed here, so a file that grows meanwhile is read only this far and the limit
    // still holds.
    Bytes bytes(size);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A signal arrived before any byte was read; done is unchanged, so the same read is
        // repeated.
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return systemFailed();
        if (count == 0)
            break; // the file shrank while it was read
        done += static_cast<std::size_t>(count);
    }
    // If 100 bytes were expected and the file ended after 60, the result has 60, without 40 unread
    // ones behind them.
    bytes.resize(done);
    return bytes;
}

} // namespace fenn::store
