/*
 * Runs recovery, restoring and word counting on worker threads and brings their results back
 * through future watchers. Recovery and restoring follow one path: ask for a target, remember it
 * in m_target, run the job, then open the new file and send a notice, or report the failure. They
 * share m_target, so busy() lets only one of them run at a time. Word counting is separate and may
 * run alongside either.
 */
#include "workspace_rescue.h"

#include "host/logging.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/window/outcome_text.h"
#include "store/export_file_stem.h"
#include "workspace/file_chooser.h"
#include "workspace/file_dialogs.h"
#include "workspace/workspace_backup.h"

#include <QFileInfo>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace fenn::shell {

WorkspaceRescue::WorkspaceRescue(WorkspaceController& controller, workspace::FileChooser& files,
                                 QObject* parent)
    : QObject(parent), m_controller(controller), m_files(files)
{
    connect(&m_recovery, &QFutureWatcher<Result<workspace::RecoveryReport>>::finished, this,
            [this] { recovered(m_target); });
    connect(&m_restore, &QFutureWatcher<VoidResult>::finished, this,
            [this] { restored(m_target); });
    // Told per result rather than at the end, so each count can be shown while later backups are
    // still being read.
    connect(&m_words, &QFutureWatcher<std::pair<std::string, std::int64_t>>::resultReadyAt, this,
            [this](int index) {
                const auto [path, words] = m_words.resultAt(index);
                emit wordsCounted(path, words);
            });
}

// Only the counting is cancelled, as it checks for that between files. A recovery or restore is
// waited for to its end, so closing can take as long as the job does.
WorkspaceRescue::~WorkspaceRescue()
{
    m_words.cancel();
    m_words.waitForFinished();
    m_recovery.waitForFinished();
    m_restore.waitForFinished();
}

void WorkspaceRescue::restoreBackup(const std::string& backupPath)
{
    if (busy())
        return;
    // The suggestion is the backup's file name without its folder.
    const auto target = m_files.chooseSavePath(
        QFileInfo(QString::fromStdString(backupPath)).fileName().toStdString(),
        workspace::workspaceFileFilters());
    if (!target)
        return;
    m_target = *target;
    // Empty when no workspace is loaded. Otherwise the job gets the open path, so that the restore
    // can refuse to write over it.
    const std::string open =
        m_controller.state().workspaceLoaded ? m_controller.state().workspacePath : std::string();
    // Everything is captured by value: the worker must not read m_target or the controller's
    // state, which belong to the window's thread.
    m_restore.setFuture(QtConcurrent::run([backupPath, target = *target, open] {
        return workspace::restoreBackupAs(backupPath, target, open);
    }));
}

void WorkspaceRescue::restored(const std::string& target)
{
    const VoidResult done = m_restore.result();
    if (!done) {
        host::reportActionFailure("workspace", "restore", done.error());
        emit failureReported(failureText(FileAction::Restore, fileNameOf(target), done.error()));
        return;
    }
    // The notice depends on the file having been opened; on false nothing is said here.
    if (m_controller.openNamedWorkspace(target))
        emit noticeRequested(tr("Restored the backup as '%1'").arg(fileNameOf(target)));
}

// Results come in the order of `backups`: of three with the second unreadable, the signals carry a
// count, -1 and a count.
void WorkspaceRescue::countWords(const std::vector<workspace::BackupFile>& backups)
{
    m_words.cancel();
    // The old job sees the cancel only before its next file, so this call blocks until the file
    // being counted is done. Two counts thus never run at once.
    m_words.waitForFinished();
    std::vector<std::string> paths;
    for (const workspace::BackupFile& backup : backups)
        paths.push_back(backup.path);
    m_words.setFuture(
        QtConcurrent::run([paths](QPromise<std::pair<std::string, std::int64_t>>& promise) {
            for (const std::string& path : paths) {
                if (promise.isCanceled())
                    return;
                // An unreadable backup still gives a result, so its row does not stay at
                // "counting".
                promise.addResult(std::pair{path, workspace::workspaceWords(path).value_or(-1)});
            }
        }));
}

void WorkspaceRescue::recoverOpenWorkspace()
{
    const ShellState& state = m_controller.state();
    if (!state.workspaceLoaded || busy())
        return;
    const std::string source = state.workspacePath;
    // completeBaseName drops only the last suffix: "my.novel.fenn" suggests
    // "my.novel-recovered.fenn".
    const QString stem = QFileInfo(QString::fromStdString(source)).completeBaseName();
    const auto target = m_files.chooseSavePath(stem.toStdString() + "-recovered.fenn",
                                               workspace::workspaceFileFilters());
    if (!target)
        return;
    m_target = *target;
    emit noticeRequested(
        tr("Recovering what can be read into '%1'\u2026").arg(fileNameOf(*target)));
    // `source` is a copy of the path taken at the start, so the job keeps reading that file even
    // if another workspace is opened meanwhile.
    m_recovery.setFuture(QtConcurrent::run([source, target = *target] {
        return workspace::recoverWorkspace(source, target, workspace::ExistingTarget::Replace);
    }));
}

void WorkspaceRescue::recovered(const std::string& target)
{
    const auto report = m_recovery.result();
    if (!report) {
        host::reportActionFailure("workspace", "recover", report.error());
        emit failureReported(failureText(FileAction::Recover, fileNameOf(target), report.error()));
        return;
    }
    // As with a restore, the summary is given only once the new file is open.
    if (m_controller.openNamedWorkspace(target))
        emit noticeRequested(recoveredText(target, *report));
}

// With 1 chapter the word is "chapter", with 0 or 12 it is "chapters"; the second sentence appears
// only when some could not be read.
QString recoveredText(const std::string& target, const workspace::RecoveryReport& report)
{
    const QString text = QStringLiteral("Recovered '%1': %2 %3")
                             .arg(fileNameOf(target))
                             .arg(report.chapters)
                             .arg(report.chapters == 1 ? "chapter" : "chapters");
    if (report.unreadableChapters.empty())
        return text;
    QStringList names;
    for (const workspace::Damage& chapter : report.unreadableChapters)
        names << QString::fromStdString(chapter.what);
    // The names go in last, so a "%1" inside a chapter name is left as it is.
    return text + QStringLiteral(". %1 could not be read: %2")
                      .arg(names.size())
                      .arg(names.join(QStringLiteral(", ")));
}

} // namespace fenn::shell
