/*
 * Turns a system clock time point into what exports write: an ISO 8601 UTC string, split into date
 * and clock, or a time_t.
 */
#include "publishing/formats/export_time.h"

#include <fmt/format.h>

namespace fenn::publishing {

std::string isoUtcTime(ExportTime time, bool withMillis)
{
    // Flooring rounds towards the past, so a time before 1970 still gives a clock part from
    // 00:00:00 to 23:59:59 and milliseconds from 0 to 999.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
    const auto days = std::chrono::floor<std::chrono::days>(seconds);
    const std::chrono::year_month_day date(days);
    const std::chrono::hh_mm_ss clock(seconds - days);
    std::string text =
        fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", static_cast<int>(date.year()),
                    static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                    clock.hours().count(), clock.minutes().count(), clock.seconds().count());
    if (withMillis)
        text += fmt::format(".{:03}",
                            std::chrono::floor<std::chrono::milliseconds>(time - seconds).count());
    return text + "Z";
}

std::time_t toTimeT(ExportTime time)
{
    return std::chrono::system_clock::to_time_t(time);
}

} // namespace fenn::publishing
