#pragma once

#include "host/database.h"
#include "host/result.h"
#include "host/sql_value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace fenn::store {

using host::SqlParams;
using host::SqlRow;
using host::SqlRows;
using host::SqlValue;

// The store's handle on the host: the database every operation goes through, and the one piece
// of state the store keeps between calls, the path of the open workspace file (memory only).
class Store
{
public:
    explicit Store(host::Database& database) : m_database(database) {}

    host::Database& database() const { return m_database; }

    const std::optional<std::string>& currentWorkspacePath() const { return m_workspacePath; }
    // Adopting another workspace lifts a refusal of writes.
    void setCurrentWorkspacePath(std::optional<std::string> path)
    {
        m_workspacePath = std::move(path);
        m_writesRefused.reset();
    }

    // For a workspace found damaged: from now on every write through the store fails with
    // `reason` and changes nothing, until another workspace is adopted; reads go on.
    void refuseWrites(Error reason) { m_writesRefused = std::move(reason); }
    const std::optional<Error>& writesRefused() const { return m_writesRefused; }

private:
    host::Database& m_database;
    std::optional<std::string> m_workspacePath;
    std::optional<Error> m_writesRefused;
};

// The store access layer: the only path from the store to the database. Each call runs one
// operation of host::Database and fails with its failure unchanged; storeRun and storeRunBatch,
// the writes, fail with the store's refusal while writes are refused. User text always travels as a
// bound parameter; only fixed table and column names, row ids just read from the database and
// the schema version are ever pasted into SQL text.
[[nodiscard]] Result<SqlRows> storeQuery(Store& store, const std::string& sql,
                                         const SqlParams& params = {},
                                         host::TextDecoding decoding = host::TextDecoding::Strict);
// Rows handed over one at a time as they are read (see host::Database::queryEach).
[[nodiscard]] VoidResult storeQueryEach(Store& store, const std::string& sql,
                                        const SqlParams& params,
                                        const std::function<VoidResult(SqlRow&)>& onRow,
                                        host::TextDecoding decoding = host::TextDecoding::Strict);
[[nodiscard]] VoidResult storeRun(Store& store, const std::string& sql,
                                  const SqlParams& params = {});
[[nodiscard]] VoidResult storeRunBatch(Store& store, const std::vector<std::string>& statements);
[[nodiscard]] Result<std::int64_t> storeLastInsertRowId(Store& store);

} // namespace fenn::store
