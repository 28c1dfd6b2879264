#pragma once

#include "publishing/export_metadata.h"

#include <optional>
#include <string>

namespace fenn::store {
class Store;
}

namespace fenn::shell {

// The record stored under a series or book key; an empty record when there is none or it cannot
// be read ("[export-metadata] loadScoped failed:" reaches the console).
publishing::ExportMetadata loadScopedExportMetadata(store::Store& store, const std::string& key);
// Stores the record's present fields under the key; a failure is logged as
// "[export-metadata] saveScoped failed:".
void saveScopedExportMetadata(store::Store& store, const std::string& key,
                              const publishing::ExportMetadata& record);
// The record stored under `key`; nothing when there is none, or when it cannot be read or parsed
// (then "[export-metadata] <action> failed:" reaches the console).
std::optional<publishing::ExportMetadata>
storedExportMetadata(store::Store& store, const std::string& key, const char* action);

} // namespace fenn::shell
