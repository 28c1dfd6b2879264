#include "damage_monitor.h"

#include "host/database.h"
#include "host/logging.h"
#include "store/file_identity.h"
#include "workspace/workspace_check.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

namespace fenn::shell {

DamageMonitor::DamageMonitor(host::Database& database, QObject* parent)
    : QObject(parent), m_database(database)
{
    // Told inside an operation of the window's database: handled after it, on this thread.
    m_database.setDamageObserver([this](const std::string& path) {
        QMetaObject::invokeMethod(
            this, [this, path] { found(path, "SQLite found the file damaged"); },
            Qt::QueuedConnection);
    });
    connect(&m_check, &QFutureWatcher<Result<std::vector<std::string>>>::finished, this, [this] {
        const auto findings = m_check.result();
        const std::string path = m_checkedPath;
        if (!findings)
            host::moduleLogger("fenn_shell::damage_monitor")
                ->warn("the check of {} could not run: {}", path, findings.error().message);
        else if (!findings->empty())
            found(path, findings->front());
        if (!m_waitingPath.empty())
            startCheck(std::exchange(m_waitingPath, std::string()));
    });
}

DamageMonitor::~DamageMonitor()
{
    m_database.setDamageObserver({});
    m_check.waitForFinished();
}

void DamageMonitor::watch(const std::string& path)
{
    m_path = path;
    m_told = false;
    // A timer of 0 runs once the events waiting now, the window's first paint of the workspace
    // among them, are handled.
    QTimer::singleShot(0, this, [this, path] {
        if (m_checking && path == m_path)
            startCheck(path);
    });
}

void DamageMonitor::startCheck(const std::string& path)
{
    // One check at a time; the window never waits for one.
    if (m_check.isRunning()) {
        m_waitingPath = path;
        return;
    }
    m_checkedPath = path;
    m_check.setFuture(QtConcurrent::run([path] { return workspace::quickCheckFile(path); }));
}

void DamageMonitor::found(const std::string& path, const std::string& reason)
{
    if (m_told || m_path.empty() || !store::isSameFile(path, m_path))
        return;
    m_told = true;
    host::moduleLogger("fenn_shell::damage_monitor")
        ->error("the workspace {} is damaged: {}", path, reason);
    emit damageFound(QString::fromStdString(m_path), QString::fromStdString(reason));
}

} // namespace fenn::shell
