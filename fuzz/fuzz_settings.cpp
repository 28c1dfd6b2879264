// Reading the stored settings record, which may come from someone else's workspace file: any
// bytes either fail with an error or give a record (and carried properties) that writes back to
// text reading as the same record.
#include "host/logging.h"
#include "shell/settings/settings_store.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Values out of range are logged; the log is no finding.
    fenn::host::moduleLogger("fenn_shell::settings")->set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string stored(reinterpret_cast<const char*>(data), size);
    nlohmann::ordered_json others;
    const auto settings = fenn::shell::parseSettings(stored, others);
    if (!settings)
        return 0;
    const std::string written = fenn::shell::serializeSettings(*settings, others);
    nlohmann::ordered_json othersAgain;
    const auto again = fenn::shell::parseSettings(written, othersAgain);
    if (!again || !(*again == *settings) || othersAgain != others)
        std::abort();
    return 0;
}
