#pragma once

#include "result.h"
#include "sqlite_connection.h"

#include <memory>

namespace fenn::host {

// The host's one piece of state: the optional connection to the open workspace database. Only
// the thread that owns it uses it (long work opens a connection of its own), so it takes no lock.
class AppState
{
public:
    enum class Needs { Nothing, OpenDatabase };

    AppState() = default;
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    // Runs `command(connectionSlot)`, failing with "no database open" when `needs` asks for a
    // connection and there is none.
    template <typename T, typename Command>
    Result<T> exclusive(Needs needs, Command&& command)
    {
        if (needs == Needs::OpenDatabase && !m_connection)
            return fail("no database open");
        return command(m_connection);
    }

private:
    std::unique_ptr<SqliteConnection> m_connection;
};

} // namespace fenn::host
