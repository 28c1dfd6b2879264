#include "job_connection.h"

#include "store/schema.h"

namespace fenn::shell {

Result<std::unique_ptr<JobConnection>> JobConnection::open(const std::string& path, Access access)
{
    if (path.empty())
        return fail("no database open");
    std::unique_ptr<JobConnection> connection(new JobConnection);
    store::Store& store = connection->m_store;
    // The work's file utilities refuse, as the window's do, to write over the workspace file.
    store.setCurrentWorkspacePath(path);
    const VoidResult opened = access == Access::Read
                                  ? store::openWorkspaceForReading(store, path)
                                  : store.database().open(path, host::DbAccess::Joined);
    if (!opened)
        return fail(opened.error());
    return connection;
}

} // namespace fenn::shell
