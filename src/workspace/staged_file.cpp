/*
 * Builds a file under a temporary name and moves it to its final name once its contents are on the
 * disk. The order is create, fill the file through its path, then keep it under a name; an object
 * destroyed before the keeping succeeds removes what it created. Both ways of keeping sync the
 * contents first, then change the name, then sync the folder. They differ only in what happens
 * when the final name is taken.
 */
#include "staged_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fmt/format.h>
#include <unistd.h>

namespace fenn::workspace {

namespace {

// Two builds of one target in one process (two threads) get part files of their own.
std::atomic<unsigned> g_builds{0};

std::string partPath(const std::string& target)
{
    // For the target "a.fenn" in process 4711 the first build gets "a.fenn.4711.part" and the
    // second "a.fenn.4711-1.part".
    const unsigned build = g_builds++;
    return build == 0 ? fmt::format("{}.{}{}", target, ::getpid(), StagedFile::kSuffix)
                      : fmt::format("{}.{}-{}{}", target, ::getpid(), build, StagedFile::kSuffix);
}

VoidResult cannotWrite(const std::string& path, int code)
{
    return fail(Error{.kind = systemErrorKind(code, ErrorKind::CannotWrite),
                      .path = path,
                      .message = fmt::format("cannot write '{}': {}", path, std::strerror(code)),
                      .reason = std::strerror(code)});
}

} // namespace

StagedFile::StagedFile(const std::string& targetPath)
    : m_target(targetPath), m_path(partPath(targetPath))
{
}

StagedFile::~StagedFile()
{
    // If create() failed, a file under this name belongs to someone else and is left alone.
    if (!m_created || m_kept)
        return;
    std::error_code ignored;
    for (const char* suffix : {"", "-journal"})
        std::filesystem::remove(m_path + suffix, ignored);
}

VoidResult StagedFile::create()
{
    // O_EXCL makes the call fail on an existing name instead of opening that file. The descriptor
    // is closed at once, since the contents are written by path.
    const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return cannotWrite(m_target, errno);
    ::close(fd);
    m_created = true;
    return {};
}

VoidResult StagedFile::syncContents(const std::string& finalPath) const
{
    const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return cannotWrite(finalPath, errno);
    const bool synced = ::fsync(fd) == 0;
    // Saved before close(), which may change errno.
    const int code = errno;
    ::close(fd);
    if (!synced)
        return cannotWrite(finalPath, code);
    return {};
}

void StagedFile::syncFolder() const
{
    const auto folder = std::filesystem::path(m_path).parent_path();
    // A target given without a folder has an empty parent path, which means the current folder.
    // Failures are ignored here: the file already has its final name.
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

Result<bool> StagedFile::keepIfFree(const std::string& finalPath)
{
    // The contents must reach the disk before the name does; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (auto synced = syncContents(finalPath); !synced)
        return fail(std::move(synced.error()));
    // link() refuses an existing name, so testing that the name is free and taking it are one
    // step.
    if (::link(m_path.c_str(), finalPath.c_str()) == 0) {
        m_kept = true;
        ::unlink(m_path.c_str());
        syncFolder();
        return true;
    }
    const int code = errno;
    if (code == EEXIST)
        return false;
    std::error_code ignored;
    const bool noLinks = code == EPERM || code == EOPNOTSUPP || code == EMLINK;
    if (!noLinks)
        return fail(cannotWrite(finalPath, code).error());
    // rename() would silently replace a file, hence the check. The link itself is examined, not
    // what it points to, so a dangling symbolic link also counts as taken.
    if (std::filesystem::exists(std::filesystem::symlink_status(finalPath, ignored)))
        return false;
    if (::rename(m_path.c_str(), finalPath.c_str()) != 0)
        return fail(cannotWrite(finalPath, errno).error());
    m_kept = true;
    syncFolder();
    return true;
}

VoidResult StagedFile::keepReplacing(const std::string& finalPath)
{
    if (auto synced = syncContents(finalPath); !synced)
        return synced;
    if (::rename(m_path.c_str(), finalPath.c_str()) != 0)
        return cannotWrite(finalPath, errno);
    m_kept = true;
    syncFolder();
    return {};
}

} // namespace fenn::workspace
