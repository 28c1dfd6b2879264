#pragma once

#include "store_access.h"

#include <optional>
#include <string>

namespace fenn::store {

// The workspace's key/value store ("settings", "export-metadata", ...).

// The value under `key`, or nothing when the key has no row.
[[nodiscard]] Result<std::optional<std::string>> getMetadata(Store& store, const std::string& key);

// Creates or replaces the one row of `key`.
[[nodiscard]] VoidResult setMetadata(Store& store, const std::string& key,
                                     const std::string& value);

} // namespace fenn::store
