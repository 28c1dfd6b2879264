#include "store_access.h"

#include "host/store_bridge.h"

namespace fenn::store {

Result<SqlRows> storeQuery(Store& store, const std::string& sql, const SqlParams& params,
                           host::TextDecoding decoding)
{
    return host::db_query(store.app(), sql, params, decoding);
}

VoidResult storeQueryEach(Store& store, const std::string& sql, const SqlParams& params,
                          const std::function<VoidResult(SqlRow&)>& onRow,
                          host::TextDecoding decoding)
{
    return host::db_query_each(store.app(), sql, params, onRow, decoding);
}

VoidResult storeRun(Store& store, const std::string& sql, const SqlParams& params)
{
    if (const auto& refused = store.writesRefused())
        return fail(*refused);
    return host::db_run(store.app(), sql, params);
}

VoidResult storeRunBatch(Store& store, const std::vector<std::string>& statements)
{
    if (const auto& refused = store.writesRefused())
        return fail(*refused);
    return host::db_run_batch(store.app(), statements);
}

Result<std::int64_t> storeLastInsertRowId(Store& store)
{
    return host::db_last_insert_rowid(store.app());
}

} // namespace fenn::store
