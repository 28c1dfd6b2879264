/*
 * Names backup files and folders, finds them again on disk, and picks which backups may go. The
 * file name is the only record of a backup's workspace, time and attempt: backupFileName writes
 * the three, and listBackups recovers them with the pattern in backupName(), so the two must
 * change together. The lists come back newest first, which is the order backupsToRemove relies on.
 * Nothing here creates or deletes a file; callers get names and paths to act on.
 */
#include "backup_catalog.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <set>

namespace fenn::workspace {

namespace {

// Used for writing and for reading names, and backupName() expects exactly these digits and
// dashes. The time has dashes because a colon is one of the characters safeFileName refuses.
constexpr const char* kTimeFormat = "yyyy-MM-dd HH-mm-ss";
constexpr int kLongestName = 80;

// The first group is greedy, so a workspace name that itself ends in a date keeps it: "Log
// 2026-01-01 00-00-00 2026-12-16 14-02-05.fenn" gives the name "Log 2026-01-01 00-00-00". The
// anchors at both ends shut out names with anything after ".fenn".
const QRegularExpression& backupName()
{
    static const QRegularExpression pattern(QStringLiteral(
        "^(.+) (\\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d)(?: \\((\\d+)\\))?\\.fenn$"));
    return pattern;
}

bool newestFirst(const BackupFile& a, const BackupFile& b)
{
    if (a.madeAt != b.madeAt)
        return a.madeAt > b.madeAt;
    // Compared as numbers, so " (10)" is newer than " (2)"; comparing the paths would put them the
    // other way round.
    if (a.attempt != b.attempt)
        return a.attempt > b.attempt;
    // Backups of different workspaces can share a second and an attempt. The path settles such
    // ties, so the order does not depend on how the folder was read.
    return a.path > b.path;
}

} // namespace

std::string safeFileName(const std::string& name)
{
    QString safe;
    for (const QChar c : QString::fromStdString(name).trimmed()) {
        const bool refused =
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c);
        safe += refused ? QChar(u'-') : c;
    }
    // Every dot at the front goes, not just one: "..notes" becomes "notes", and ".." ends up as
    // "Workspace".
    while (safe.startsWith(u'.'))
        safe.remove(0, 1);
    // Trimmed a second time because the cut can fall just after a space.
    safe = safe.left(kLongestName).trimmed();
    return safe.isEmpty() ? std::string("Workspace") : safe.toStdString();
}

std::string backupFileName(const std::string& workspaceName, const QDateTime& madeAt, int attempt)
{
    QString name = QString::fromStdString(safeFileName(workspaceName)) + u' ' +
                   madeAt.toString(QString::fromLatin1(kTimeFormat));
    // The first attempt carries no number, and listBackups reads a missing number as 1.
    if (attempt > 1)
        name += QStringLiteral(" (%1)").arg(attempt);
    return (name + QStringLiteral(".fenn")).toStdString();
}

std::string workspaceBackupFolder(const std::string& root, const std::string& workspaceName,
                                  const std::string& workspaceId)
{
    const QDir folder(QString::fromStdString(root));
    const QString suffix = u'-' + QString::fromStdString(workspaceId);
    // The id decides, not the name: a workspace "Draft" with id 7, later renamed "Novel", stays in
    // "Draft-7". The dash in the suffix keeps id 7 from matching a folder ending in "-17". Sorting
    // by name makes the choice repeatable should several folders match.
    for (const QString& entry : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (entry.endsWith(suffix))
            return folder.filePath(entry).toStdString();
    return folder.filePath(QString::fromStdString(safeFileName(workspaceName)) + suffix)
        .toStdString();
}

std::vector<BackupFile> listBackups(const std::string& folder)
{
    std::vector<BackupFile> backups;
    const QDir dir(QString::fromStdString(folder));
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files)) {
        const auto match = backupName().match(file.fileName());
        if (!match.hasMatch())
            continue;
        // The pattern checks only for digits, so a name with month 13 gets this far and is dropped
        // as an invalid time.
        const QDateTime madeAt =
            QDateTime::fromString(match.captured(2), QString::fromLatin1(kTimeFormat));
        if (!madeAt.isValid())
            continue;
        const int attempt = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        backups.push_back({file.absoluteFilePath().toStdString(), match.captured(1).toStdString(),
                           madeAt, attempt, file.size()});
    }
    std::ranges::sort(backups, newestFirst);
    return backups;
}

std::vector<BackupFile> listAllBackups(const std::string& root)
{
    std::vector<BackupFile> all;
    const QDir dir(QString::fromStdString(root));
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        auto backups = listBackups(dir.filePath(entry).toStdString());
        all.insert(all.end(), backups.begin(), backups.end());
    }
    // Each folder's list is sorted already, but joined end to end they are not, so the whole is
    // sorted again.
    std::ranges::sort(all, newestFirst);
    return all;
}

std::vector<std::string> backupsToRemove(const std::vector<BackupFile>& backups, QDate today,
                                         int keepNewest, int keepDays)
{
    // Today is one of the days kept, hence the 1: with today 16 December and keepDays 30, the
    // first day is 17 November.
    const QDate firstDay = today.addDays(1 - qint64(keepDays));
    std::set<QDate> daysKept;
    std::vector<std::string> removed;
    for (std::size_t i = 0; i < backups.size(); ++i) {
        const QDate day = backups[i].madeAt.date();
        // Both rules are worked out for each backup, so one kept as newest also uses up its day.
        // With keepNewest 1 and two backups made today, the first is kept by both rules and the
        // second is let go. A backup dated after today can be kept only by keepNewest.
        const bool newest = i < std::size_t(keepNewest);
        // The first seen of a day is its newest: the list runs newest first.
        const bool newestOfItsDay =
            keepDays > 0 && day >= firstDay && day <= today && daysKept.insert(day).second;
        if (!newest && !newestOfItsDay)
            removed.push_back(backups[i].path);
    }
    return removed;
}

} // namespace fenn::workspace
