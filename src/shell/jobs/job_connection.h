#pragma once

#include "host/database.h"
#include "host/result.h"
#include "store/store_access.h"

#include <memory>
#include <string>

namespace fenn::shell {

// A connection of long work's own on the workspace file, for work off the window's thread (the
// window's connection is used only on its thread).
class JobConnection
{
public:
    enum class Access {
        // The work only reads: the file opened read-only (store::openWorkspaceForReading); the
        // writer goes on writing meanwhile, waiting no longer than one of the work's reads.
        Read,
        // The work changes the open workspace: the file joined read-write alongside the window's
        // connection, which holds its lock (host::DbAccess::Joined); the window does not write
        // meanwhile.
        Change,
    };

    // Fails with "no database open" for an empty path (no workspace file is open), else with
    // the store's error.
    [[nodiscard]] static Result<std::unique_ptr<JobConnection>> open(const std::string& path,
                                                                     Access access);

    store::Store& store() { return m_store; }

private:
    JobConnection() = default;

    host::Database m_database;
    store::Store m_store{m_database};
};

} // namespace fenn::shell
