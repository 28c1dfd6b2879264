/*
 * Backs up the followed workspace file on a worker thread, one job after another. The timer or a
 * direct request queues a Job, startNext() hands it to the worker, and finished() records the
 * outcome and starts the next. The worker gets copies of the path and settings, so neither can
 * change under it.
 */
#include "backup_scheduler.h"

#include "host/database_probe.h"
#include "host/logging.h"
#include "shell/window/outcome_text.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

namespace fenn::shell {

BackupScheduler::BackupScheduler(workspace::BackupSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    m_timer.setInterval(workspace::kBackupIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &BackupScheduler::backUpIfChanged);
    connect(&m_running, &QFutureWatcher<Result<workspace::MadeBackup>>::finished, this,
            &BackupScheduler::finished);
}

BackupScheduler::~BackupScheduler()
{
    // Jobs not started yet are dropped and only the running one is waited for; finishBeforeQuit()
    // is what completes them all.
    m_waiting.clear();
    m_running.waitForFinished();
}

void BackupScheduler::setSettings(const workspace::BackupSettings& settings)
{
    m_settings = settings;
    m_failureSaid = false;
}

void BackupScheduler::follow(const std::string& path, const std::string& name,
                             const std::string& workspaceId)
{
    if (path.empty() || path == m_path)
        return;
    m_path = path;
    m_name = name;
    m_workspaceId = workspaceId;
    m_damaged = false;
    m_backedUpOnce = false;
    // The baseline for changed(): once a backup exists, a counter of 7 here and 7 at the next tick
    // means none is due, while 9 means one is.
    m_counter = host::fileChangeCounter(path);
    m_timer.start();
}

bool BackupScheduler::changed() const
{
    if (m_path.empty() || m_damaged || !m_settings.enabled)
        return false;
    // A workspace with no backup yet is backed up at its first chance.
    if (!m_backedUpOnce && workspace::listBackups(workspaceFolder().toStdString()).empty())
        return true;
    const auto counter = host::fileChangeCounter(m_path);
    // A counter that cannot be read counts as a change.
    return !counter || counter != m_counter;
}

void BackupScheduler::backUpIfChanged()
{
    if (changed())
        queue({m_path, false});
}

void BackupScheduler::finishBeforeQuit()
{
    backUpIfChanged();
    m_timer.stop();
    while (busy()) {
        // Waiting blocks the event loop, so the watcher's signal cannot arrive and finished() is
        // called by hand; it also starts the next waiting job, hence the loop.
        m_running.waitForFinished();
        finished();
    }
}

void BackupScheduler::backUpNow()
{
    if (!m_path.empty())
        queue({m_path, true});
}

QString BackupScheduler::workspaceFolder() const
{
    if (m_path.empty() || m_workspaceId.empty())
        return {};
    return QString::fromStdString(workspace::workspaceBackupFolder(
        workspace::backupFolder(m_settings).toStdString(), m_name, m_workspaceId));
}

void BackupScheduler::queue(Job job)
{
    m_waiting.push_back(std::move(job));
    if (!m_running.isRunning())
        startNext();
}

void BackupScheduler::startNext()
{
    if (m_waiting.empty())
        return;
    m_current = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running.setFuture(QtConcurrent::run(
        [path = m_current.path, settings = m_settings, now = QDateTime::currentDateTime()] {
            return workspace::backUpWorkspace(path, settings, now);
        }));
}

void BackupScheduler::finished()
{
    // Called by the watcher and, while the window closes, directly; once per backup.
    if (m_current.path.empty() || !m_running.isFinished())
        return;
    // Emptied first, so that a late signal for a backup already handled finds no path and returns.
    const Job job = std::exchange(m_current, Job{});
    const auto made = m_running.result();
    if (made) {
        // Another workspace may be followed by now, and this result must not overwrite its
        // counter.
        if (job.path == m_path) {
            m_counter = made->changeCounter;
            m_backedUpOnce = true;
        }
        m_failureSaid = false;
        emit backedUp(QString::fromStdString(made->path), job.asked);
    } else {
        host::reportActionFailure("workspace", "backup", made.error());
        // Two timer failures in a row give one message, while a requested backup's failure is
        // always told. A success or new settings let the next timer failure be told again.
        if (job.asked || !m_failureSaid)
            emit failed(failureText(FileAction::Backup, fileNameOf(job.path), made.error()) +
                        QStringLiteral(". Your work goes on."));
        m_failureSaid = m_failureSaid || !job.asked;
    }
    startNext();
}

} // namespace fenn::shell
