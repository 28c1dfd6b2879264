#pragma once

#include "store_access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fenn::store {

// The workspace's key/value store ("settings", "export-metadata", ...).

// The value under `key`, or nothing when the key has no row.
[[nodiscard]] Result<std::optional<std::string>> getMetadata(Store& store, const std::string& key);

// Creates or replaces the one row of `key`.
[[nodiscard]] VoidResult setMetadata(Store& store, const std::string& key,
                                     const std::string& value);

// Keys that belong to one record kind share a prefix ("chapter-words:"). These read and remove
// all of them at once through the key's index.

// Every key starting with `prefix` (not empty), the prefix cut off, with its value, in key order.
[[nodiscard]] Result<std::vector<std::pair<std::string, std::string>>>
getMetadataWithPrefix(Store& store, const std::string& prefix);

// A value stored as a decimal whole number from 0 up ("812"); nothing for any other text.
[[nodiscard]] std::optional<std::int64_t> wholeNumberValue(const std::string& value);

[[nodiscard]] VoidResult removeMetadata(Store& store, const std::string& key);
[[nodiscard]] VoidResult removeMetadataWithPrefix(Store& store, const std::string& prefix);

} // namespace fenn::store
