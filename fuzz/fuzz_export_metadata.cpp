// Reading a stored export metadata record (workspace, series or book level) from someone else's
// workspace file: any bytes either fail with an error or give a record that writes back to text
// reading as the same record, and that resolves with the other levels.
#include "publishing/formats/export_metadata.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fenn::publishing;
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    const auto record = parseExportMetadata(stored);
    if (!record)
        return 0;
    const std::string written = serializeExportMetadata(*record);
    const auto again = parseExportMetadata(written);
    if (!again || serializeExportMetadata(*again) != written)
        std::abort();
    static_cast<void>(withWriterFallbacks(resolveExportMetadata(*record, *again, *record)));
    return 0;
}
