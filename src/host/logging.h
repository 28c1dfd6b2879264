#pragma once

#include "result.h"

#include <spdlog/logger.h>

#include <memory>
#include <string>
#include <string_view>

namespace fenn::host {

// Sends records of every level to standard output and to `directory`/fenn-orra.log, which is
// rotated at 40000 bytes so that only the newest file remains. Timestamps are UTC; each line
// shows date, time, source module, level and message. Until this runs, module loggers write to
// standard output only.
[[nodiscard]] VoidResult setupLogging(const std::string& directory);

// For the command-line companion: every record goes to standard error and only warnings and
// worse are shown, so standard output carries just a command's result.
void logWarningsToStandardError();

// The file setupLogging writes to; the empty text while records go to the console only.
std::string logFilePath();

// The per-user log folder of this platform (~/Library/Logs/<id> on macOS, the application's
// local data folder's "logs" elsewhere).
std::string defaultLogDirectory();

// The logger of one source module; its name is the module shown in each line.
std::shared_ptr<spdlog::logger> moduleLogger(const std::string& module);

// A user action failed: writes "[area] action failed: error" to the console (standard error).
void reportActionFailure(std::string_view area, std::string_view action, std::string_view error);
// The same line with the error's message.
void reportActionFailure(std::string_view area, std::string_view action, const Error& error);

} // namespace fenn::host
