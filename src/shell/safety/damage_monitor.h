#pragma once

#include "host/result.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <string>
#include <vector>

namespace fenn::host {
class Database;
}

namespace fenn::shell {

// Watches the open workspace for damage in two ways: a quick check of the whole file (SQLite's
// quick_check) on a read-only connection of its own and off the window's thread, started once the
// window shows a newly opened workspace; and every corruption result SQLite gives the window's own
// connection on the way. Either says so once per workspace opened.
class DamageMonitor : public QObject
{
    Q_OBJECT
public:
    explicit DamageMonitor(host::Database& database, QObject* parent = nullptr);
    ~DamageMonitor() override;

    // The workspace at `path` was opened: its check starts after the window has drawn it.
    void watch(const std::string& path);
    // Whether a check is still running (tests wait for it).
    bool checking() const { return m_check.isRunning() || !m_waitingPath.empty(); }
    // Whether opened workspaces are checked in the background (on unless switched off; a
    // benchmark measures the window both ways). Corruption results are watched either way.
    void setChecking(bool on) { m_checking = on; }

signals:
    // `reason` is SQLite's, for the log; the writer is told in plain words.
    void damageFound(const QString& path, const QString& reason);

private:
    void startCheck(const std::string& path);
    void found(const std::string& path, const std::string& reason);

    host::Database& m_database;
    std::string m_path;        // the workspace watched
    std::string m_checkedPath; // the file the running check reads
    std::string m_waitingPath; // the file to check once it is done
    bool m_told = false;
    bool m_checking = true;
    QFutureWatcher<Result<std::vector<std::string>>> m_check;
};

} // namespace fenn::shell
