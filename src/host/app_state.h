#pragma once

#include "result.h"
#include "sqlite_connection.h"

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace fenn::host {

// The host's one piece of state: the optional connection to the open workspace database,
// guarded by a mutex. The mutex carries a poisoned mark, set when a command ends through an
// unexpected exception while holding the lock and never cleared during the run.
class AppState
{
public:
    enum class Needs { Nothing, OpenDatabase };

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Told, with the database's file, the first time a command of a connection finds that file
    // damaged (SQLite's corruption result); the next connection is watched anew. It runs inside
    // the command, with the lock held: it may note or post, never call the bridge.
    using DamageObserver = std::function<void(const std::string& path)>;
    void setDamageObserver(DamageObserver observer) { m_onDamage = std::move(observer); }

    // Runs `command(connectionSlot)` with the lock held for its whole run. Fails with
    // "poisoned lock: another task failed inside" once poisoned, and with "no database open"
    // when `needs` asks for a connection and there is none. An exception escaping `command`
    // poisons the lock and fails this call with the exception's text.
    template <typename T, typename Command>
    Result<T> exclusive(Needs needs, Command&& command)
    {
        std::lock_guard lock(m_mutex);
        if (m_poisoned)
            return fail("poisoned lock: another task failed inside");
        if (needs == Needs::OpenDatabase && !m_connection)
            return fail("no database open");
        try {
            auto result = command(m_connection);
            noteDamage();
            return result;
        } catch (const std::exception& error) {
            m_poisoned = true;
            return fail(error.what());
        } catch (...) {
            m_poisoned = true;
            return fail("unknown internal error");
        }
    }

private:
    void noteDamage()
    {
        if (m_connection && m_connection->takeDamageNews() && m_onDamage)
            m_onDamage(m_connection->fileName());
    }

    std::mutex m_mutex;
    bool m_poisoned = false;
    std::unique_ptr<SqliteConnection> m_connection;
    DamageObserver m_onDamage;
};

} // namespace fenn::host
