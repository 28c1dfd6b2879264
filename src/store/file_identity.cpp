#include "file_identity.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <sys/stat.h>

namespace fenn::store {

namespace {

// The path with every link resolved; for a file that does not exist yet, its folder resolved
// and its own name kept.
QString resolvedPath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + u'/' + info.fileName();
}

} // namespace

bool isSameFile(const std::string& a, const std::string& b)
{
    struct stat first
    {
    };
    struct stat second
    {
    };
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool reachesWorkspaceFile(const std::string& target, const std::string& workspacePath)
{
    if (isSameFile(target, workspacePath))
        return true;
    const QString resolved = resolvedPath(target);
    const QString workspace = resolvedPath(workspacePath);
    for (const char* companion : {"", "-journal", "-wal", "-shm"})
        if (resolved == workspace + QString::fromLatin1(companion))
            return true;
    return false;
}

} // namespace fenn::store
