#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace fenn::publishing {

using ExportTime = std::chrono::system_clock::time_point;

// ISO 8601 in UTC: YYYY-MM-DDTHH:MM:SS.sssZ with `withMillis`, YYYY-MM-DDTHH:MM:SSZ without.
std::string isoUtcTime(ExportTime time, bool withMillis);

// Whole seconds, as ZIP entry times are set.
std::time_t toTimeT(ExportTime time);

} // namespace fenn::publishing
