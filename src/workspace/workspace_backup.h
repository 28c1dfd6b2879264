#pragma once

#include "backup_catalog.h"
#include "backup_settings.h"
#include "host/result.h"

#include <QDateTime>
#include <cstdint>
#include <optional>
#include <string>

namespace fenn::workspace {

// A backup made.
struct MadeBackup
{
    std::string path;
    // The workspace file's change counter as the copy began (host::fileChangeCounter): a later
    // counter that differs means the workspace changed since.
    std::optional<std::uint32_t> changeCounter;
};

// Backs up the workspace file at `workspacePath` into its folder of backups under the settings'
// folder (workspaceBackupFolder, by its name and id as the file holds them), named with `now`:
// a complete copy made with SQLite's online backup API from a read-only connection (so the
// window may go on writing), under a temporary name, checked (SQLite's quick check of the copy,
// and as many chapters as the workspace has) and only then given its name. The backups the
// keeping rule lets go are then removed, and part files that processes no longer running left
// behind. Whatever fails, no partial file stands under a backup's name and the earlier backups
// are as they were. The settings' folder must exist, unless it is the default one, which is made
// when missing. Fails with the reason, naming the folder or file; a workspace without an id yet
// (never opened for writing by this version) fails too. Safe on any thread.
[[nodiscard]] Result<MadeBackup> backUpWorkspace(const std::string& workspacePath,
                                                 const BackupSettings& settings,
                                                 const QDateTime& now);

// The same copy and check into the file at `targetPath`, which must not exist; nothing is pruned.
[[nodiscard]] Result<MadeBackup> backUpWorkspaceTo(const std::string& workspacePath,
                                                   const std::string& targetPath);

// Makes the backup at `backupPath` a workspace file of its own at `targetPath`, copied and
// checked as a backup is, replacing a file there (the save dialog asked) but never the backup
// itself, nor `keepPath` (the workspace open now): the backup stays as it is, and the open
// workspace is not changed by a restore.
[[nodiscard]] VoidResult restoreBackupAs(const std::string& backupPath,
                                         const std::string& targetPath,
                                         const std::string& keepPath);

// The words of the workspace file at `path` (a backup), counted as the statistics count them,
// read without writing to it; fails when it cannot be read.
[[nodiscard]] Result<std::int64_t> workspaceWords(const std::string& path);

// The folder of the backups of the workspace file at `workspacePath`, read from its name and id;
// fails when it has no id yet.
[[nodiscard]] Result<std::string> backupFolderOf(const std::string& workspacePath,
                                                 const BackupSettings& settings);

} // namespace fenn::workspace
