#pragma once

#include "host/result.h"
#include "workspace/workspace_recovery.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <string>

namespace fenn::store {
class FileUtilities;
}

namespace fenn::shell {

class WorkspaceController;

// The ways out of a damaged workspace that make a new workspace file and open it, never writing
// over the open one: the work runs off the window's thread, and the window goes on meanwhile.
class WorkspaceRescue : public QObject
{
    Q_OBJECT
public:
    WorkspaceRescue(WorkspaceController& controller, store::FileUtilities& files,
                    QObject* parent = nullptr);
    ~WorkspaceRescue() override;

    // "Recover What Can Be Read…": asks where the new file goes (suggesting
    // "<name>-recovered.fenn"), copies into it everything of the open workspace that can still
    // be read (workspace::recoverWorkspace), opens it as Open Workspace does and says what came
    // across and which chapters could not be read. A cancel changes nothing.
    void recoverOpenWorkspace();
    bool busy() const { return m_recovery.isRunning(); }

signals:
    void noticeRequested(const QString& text);
    void failureReported(const QString& text);

private:
    void recovered(const std::string& target);

    WorkspaceController& m_controller;
    store::FileUtilities& m_files;
    std::string m_target;
    QFutureWatcher<Result<workspace::RecoveryReport>> m_recovery;
};

// The notice of a finished recovery: "Recovered 'a-recovered.fenn': 12 chapters" and, when some
// came across without their text, "2 could not be read: Chapter 5, Chapter 9".
QString recoveredText(const std::string& target, const workspace::RecoveryReport& report);

} // namespace fenn::shell
