#pragma once

#include <QDate>
#include <QDateTime>
#include <cstdint>
#include <string>
#include <vector>

namespace fenn::workspace {

// One backup of a workspace, as its file says: each backup is named after the workspace and the
// local date and time it was made ("My Novel 2026-12-16 14-02-05.fenn"), and lies in the folder
// of that workspace's backups.
struct BackupFile
{
    std::string path;
    std::string workspaceName;
    QDateTime madeAt; // local time
    int attempt = 1;  // a second or later backup within one second (" (2)")
    std::int64_t size = 0;
    bool operator==(const BackupFile&) const = default;
};

// A workspace name as the start of a file name: folder separators, control characters and the
// characters other systems refuse become "-", a leading dot goes, at most 80 characters; a name
// with nothing left is "Workspace".
std::string safeFileName(const std::string& name);

// "<name> 2026-12-16 14-02-05.fenn"; from the second `attempt` on, " (2)" and so on before the
// extension, for a second backup within one second.
std::string backupFileName(const std::string& workspaceName, const QDateTime& madeAt,
                           int attempt = 1);

// The folder of one workspace's backups under `root`: the one whose name ends in "-<id>", whatever
// the workspace was called when it was made, or "<safe name>-<id>" when there is none yet.
std::string workspaceBackupFolder(const std::string& root, const std::string& workspaceName,
                                  const std::string& workspaceId);

// The backups in one workspace's folder, newest first; part files and anything not named as a
// backup are left out.
std::vector<BackupFile> listBackups(const std::string& folder);

// The backups of every workspace under `root`, newest first.
std::vector<BackupFile> listAllBackups(const std::string& root);

// Of `backups` (one workspace's, newest first), the paths the keeping rule lets go: every backup
// but the newest `keepNewest` and the newest of each of the last `keepDays` days, `today` the
// last of them.
std::vector<std::string> backupsToRemove(const std::vector<BackupFile>& backups, QDate today,
                                         int keepNewest, int keepDays);

} // namespace fenn::workspace
