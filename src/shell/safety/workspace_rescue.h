#pragma once

#include "host/result.h"
#include "workspace/backup_catalog.h"
#include "workspace/workspace_recovery.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fenn::workspace {
class FileChooser;
}

namespace fenn::shell {

class WorkspaceController;

// The ways out of a damaged workspace that make a new workspace file and open it, never writing
// over the open one: the work runs off the window's thread, and the window goes on meanwhile.
class WorkspaceRescue : public QObject
{
    Q_OBJECT
public:
    WorkspaceRescue(WorkspaceController& controller, workspace::FileChooser& files,
                    QObject* parent = nullptr);
    ~WorkspaceRescue() override;

    // "Recover What Can Be Read…": asks where the new file goes (suggesting
    // "<name>-recovered.fenn"), copies into it everything of the open workspace that can still
    // be read (workspace::recoverWorkspace), opens it as Open Workspace does and says what came
    // across and which chapters could not be read. A cancel changes nothing.
    void recoverOpenWorkspace();
    // "Restore…" of a backup (or "Open Newest Backup…"): asks where the new file goes (suggesting
    // the backup's own name), makes the backup a workspace file there, copied and checked
    // (workspace::restoreBackupAs; never over the open workspace), and opens it as Open Workspace
    // does. A cancel changes nothing.
    void restoreBackup(const std::string& backupPath);
    bool busy() const { return m_recovery.isRunning() || m_restore.isRunning(); }

    // Counts the words of each backup off the window's thread, one after another; each count is
    // told as it is known (-1 for a backup that cannot be read). A new call drops the old one.
    void countWords(const std::vector<workspace::BackupFile>& backups);

signals:
    void noticeRequested(const QString& text);
    void failureReported(const QString& text);
    void wordsCounted(const std::string& path, std::int64_t words);

private:
    void recovered(const std::string& target);
    void restored(const std::string& target);

    WorkspaceController& m_controller;
    workspace::FileChooser& m_files;
    std::string m_target;
    QFutureWatcher<Result<workspace::RecoveryReport>> m_recovery;
    QFutureWatcher<VoidResult> m_restore;
    QFutureWatcher<std::pair<std::string, std::int64_t>> m_words;
};

// The notice of a finished recovery: "Recovered 'a-recovered.fenn': 12 chapters" and, when some
// came across without their text, "2 could not be read: Chapter 5, Chapter 9".
QString recoveredText(const std::string& target, const workspace::RecoveryReport& report);

} // namespace fenn::shell
