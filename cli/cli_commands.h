#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace fenn::cli {

// Exit statuses of `fenn`.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1; // the store, a builder or a write failed
inline constexpr int kExitUsage = 2;   // the command line itself is wrong

// Runs one command line (without the program name). Results go to `out`; a failure is one line
// on `err`, "fenn: " and the reason (the store's or builder's own text). Files are written
// atomically and only once everything they hold was built.
int runCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Whether the command lays out text (`export pdf`), which takes a QGuiApplication to run in.
bool needsFonts(const std::vector<std::string>& args);

} // namespace fenn::cli
