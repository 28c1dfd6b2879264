#include "workspace_rescue.h"

#include "host/logging.h"
#include "shell/navigation/workspace_controller.h"
#include "shell/window/outcome_text.h"
#include "store/export_file_stem.h"
#include "store/file_dialogs.h"
#include "store/file_utils.h"

#include <QFileInfo>
#include <QStringList>
#include <QtConcurrent/QtConcurrentRun>

namespace fenn::shell {

WorkspaceRescue::WorkspaceRescue(WorkspaceController& controller, store::FileUtilities& files,
                                 QObject* parent)
    : QObject(parent), m_controller(controller), m_files(files)
{
    connect(&m_recovery, &QFutureWatcher<Result<workspace::RecoveryReport>>::finished, this,
            [this] { recovered(m_target); });
}

WorkspaceRescue::~WorkspaceRescue()
{
    m_recovery.waitForFinished();
}

void WorkspaceRescue::recoverOpenWorkspace()
{
    const ShellState& state = m_controller.state();
    if (!state.workspaceLoaded || busy())
        return;
    const std::string source = state.workspacePath;
    const QString stem = QFileInfo(QString::fromStdString(source)).completeBaseName();
    const auto target = m_files.chooseSavePath(stem.toStdString() + "-recovered.fenn",
                                               store::workspaceFileFilters());
    if (!target)
        return;
    m_target = *target;
    emit noticeRequested(
        tr("Recovering what can be read into '%1'\u2026").arg(fileNameOf(*target)));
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
    if (m_controller.openNamedWorkspace(target))
        emit noticeRequested(recoveredText(target, *report));
}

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
    return text + QStringLiteral(". %1 could not be read: %2")
                      .arg(names.size())
                      .arg(names.join(QStringLiteral(", ")));
}

} // namespace fenn::shell
