#pragma once

#include "host/result.h"
#include "workspace/backup_settings.h"
#include "workspace/workspace_backup.h"

#include <QFutureWatcher>
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

namespace fenn::shell {

// When the open workspace is backed up (workspace::backUpWorkspace does the backing up, off the
// window's thread, one backup at a time): when it is let go for another and when the window
// closes, and every 30 minutes while it is open; each time only when it changed since its last
// backup, or has none yet, and never while it is known to be damaged. "Back Up Now" makes one
// whatever changed. A backup that fails is said once; the work goes on, and the next backup is
// tried as usual.
class BackupScheduler : public QObject
{
    Q_OBJECT
public:
    explicit BackupScheduler(workspace::BackupSettings settings, QObject* parent = nullptr);
    ~BackupScheduler() override;

    const workspace::BackupSettings& settings() const { return m_settings; }
    void setSettings(const workspace::BackupSettings& settings);
    // How often a changed workspace is backed up while it is open (tests shorten it).
    void setInterval(int milliseconds) { m_timer.setInterval(milliseconds); }

    // The window now shows the workspace at `path` (opened, or continued in a copy), named
    // `name`, with the id `workspaceId`; nothing for the empty path.
    void follow(const std::string& path, const std::string& name, const std::string& workspaceId);
    const std::string& followedPath() const { return m_path; }
    // The workspace may be let go for another: backed up in the background when it changed.
    void backUpIfChanged();
    // The window closes: the same, and waits until every backup asked for is done.
    void finishBeforeQuit();
    // Makes a backup now, changed or not; said when it is done.
    void backUpNow();
    // The open workspace was found damaged: no more backups of it.
    void stopForDamage() { m_damaged = true; }

    bool busy() const { return m_running.isRunning() || !m_waiting.empty(); }
    // The backups folder of the open workspace, found by its id without reading the workspace
    // (which may be damaged); empty for a workspace without an id.
    QString workspaceFolder() const;

signals:
    // A backup stands under its name; `asked` when it was "Back Up Now".
    void backedUp(const QString& path, bool asked);
    // A backup failed, in plain words; said once until a backup succeeds again (always when
    // asked for).
    void failed(const QString& text);

private:
    struct Job
    {
        std::string path;
        bool asked = false;
    };
    bool changed() const;
    void queue(Job job);
    void startNext();
    void finished();

    workspace::BackupSettings m_settings;
    std::string m_path;
    std::string m_name;
    std::string m_workspaceId;
    bool m_damaged = false;
    // The workspace's change counter when it was last backed up, or when it was opened.
    std::optional<std::uint32_t> m_counter;
    bool m_backedUpOnce = false;
    bool m_failureSaid = false;
    QTimer m_timer;
    std::deque<Job> m_waiting;
    Job m_current;
    QFutureWatcher<Result<workspace::MadeBackup>> m_running;
};

} // namespace fenn::shell
