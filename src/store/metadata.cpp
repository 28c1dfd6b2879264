#include "metadata.h"

#include "sql_rows.h"

namespace fenn::store {

Result<std::optional<std::string>> getMetadata(Store& store, const std::string& key)
{
    auto rows = storeQuery(store, "SELECT value FROM metadata WHERE key = ?", {key});
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return std::nullopt;
    return takeText(rows->front().front());
}

VoidResult setMetadata(Store& store, const std::string& key, const std::string& value)
{
    return storeRun(store, "INSERT OR REPLACE INTO metadata (key, value) VALUES (?, ?)",
                    {key, value});
}

} // namespace fenn::store
