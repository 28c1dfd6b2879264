#pragma once

namespace fenn::host {

inline constexpr int kStartupFailureExitCode = 101;

// Until startupFinished() is called, a fatal Qt message (such as no display to connect to)
// prints one line on standard error naming what failed and ends the process with status 101.
// Qt's other messages of that time are held back and shown once start-up has succeeded.
void installStartupFailureHandler();
void startupFinished();

// Ends the process with status 101 after printing `what` on standard error.
[[noreturn]] void failStartup(const char* what, const char* detail);

} // namespace fenn::host
