/*
 * Passes the store's SQL on to the database, with a check in front of the writes. Only storeRun
 * and storeRunBatch consult writesRefused, so a statement that changes data belongs in one of them
 * and not in storeQuery.
 */
#include "store_access.h"

#include "host/database.h"

namespace fenn::store {

Result<SqlRows> storeQuery(Store& store, const std::string& sql, const SqlParams& params,
                           host::TextDecoding decoding)
{
    return store.database().query(sql, params, decoding);
}

VoidResult storeQueryEach(Store& store, const std::string& sql, const SqlParams& params,
                          const std::function<VoidResult(SqlRow&)>& onRow,
                          host::TextDecoding decoding)
{
    return store.database().queryEach(sql, params, onRow, decoding);
}

VoidResult storeRun(Store& store, const std::string& sql, const SqlParams& params)
{
    // The reason is copied, not moved, so the store still holds it for the next write.
    if (const auto& refused = store.writesRefused())
        return fail(*refused);
    return store.database().run(sql, params);
}

VoidResult storeRunBatch(Store& store, const std::vector<std::string>& statements)
{
    if (const auto& refused = store.writesRefused())
        return fail(*refused);
    return store.database().runBatch(statements);
}

Result<std::int64_t> storeLastInsertRowId(Store& store)
{
    return store.database().lastInsertRowId();
}

} // namespace fenn::store
