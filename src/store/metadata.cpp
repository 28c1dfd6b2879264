#include "metadata.h"

#include "sql_rows.h"

#include <charconv>

namespace fenn::store {

namespace {

// The keys that start with `prefix` are the half-open range [prefix, end): each sorts after the
// prefix and before the prefix with its last byte raised by one (SQLite compares text by bytes).
SqlParams prefixRange(const std::string& prefix)
{
    std::string end = prefix;
    end.back() = static_cast<char>(end.back() + 1);
    return {prefix, end};
}

} // namespace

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
    // An existing row is updated where it is, not deleted and inserted anew: the records a save
    // rewrites each time (a chapter's word count, the month's words) touch one page, not three.
    return storeRun(store,
                    "INSERT INTO metadata (key, value) VALUES (?, ?) "
                    "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                    {key, value});
}

Result<std::vector<std::pair<std::string, std::string>>>
getMetadataWithPrefix(Store& store, const std::string& prefix)
{
    std::vector<std::pair<std::string, std::string>> entries;
    auto read = storeQueryEach(
        store, "SELECT key, value FROM metadata WHERE key >= ? AND key < ? ORDER BY key",
        prefixRange(prefix), [&](SqlRow& row) -> VoidResult {
            entries.emplace_back(takeText(row[0]).substr(prefix.size()), takeText(row[1]));
            return {};
        });
    if (!read)
        return fail(std::move(read.error()));
    return entries;
}

std::optional<std::int64_t> wholeNumberValue(const std::string& value)
{
    std::int64_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0)
        return std::nullopt;
    return number;
}

VoidResult removeMetadata(Store& store, const std::string& key)
{
    return storeRun(store, "DELETE FROM metadata WHERE key = ?", {key});
}

VoidResult removeMetadataWithPrefix(Store& store, const std::string& prefix)
{
    return storeRun(store, "DELETE FROM metadata WHERE key >= ? AND key < ?", prefixRange(prefix));
}

} // namespace fenn::store
