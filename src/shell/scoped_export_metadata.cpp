/*
 * Loads and saves export metadata as serialized text in the store, under a key the caller picks.
 * Failures are logged here and not returned, so a caller cannot tell a missing record from an
 * unreadable one.
 */
#include "scoped_export_metadata.h"

#include "host/logging.h"
#include "store/metadata.h"

namespace fenn::shell {

std::optional<publishing::ExportMetadata>
storedExportMetadata(store::Store& store, const std::string& key, const char* action)
{
    // The result has two levels: the outer one says whether the read worked, the inner one whether
    // a value exists. A missing value is normal and is not logged.
    const auto stored = store::getMetadata(store, key);
    if (!stored) {
        host::reportActionFailure("export-metadata", action, stored.error());
        return std::nullopt;
    }
    if (!*stored)
        return std::nullopt;
    auto parsed = publishing::parseExportMetadata(**stored);
    if (!parsed) {
        host::reportActionFailure("export-metadata", action, parsed.error());
        return std::nullopt;
    }
    return std::move(*parsed);
}

publishing::ExportMetadata loadScopedExportMetadata(store::Store& store, const std::string& key)
{
    return storedExportMetadata(store, key, "loadScoped").value_or(publishing::ExportMetadata{});
}

void saveScopedExportMetadata(store::Store& store, const std::string& key,
                              const publishing::ExportMetadata& record)
{
    if (auto saved = store::setMetadata(store, key, publishing::serializeExportMetadata(record));
        !saved)
        host::reportActionFailure("export-metadata", "saveScoped", saved.error());
}

} // namespace fenn::shell
