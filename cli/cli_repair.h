#pragma once

#include "workspace/workspace_check.h"
#include "workspace/workspace_recovery.h"

#include <string>

namespace fenn::cli {

// What `fenn check` prints: "<path>: no damage found (12 chapters and 30 snapshots read)", or
// "<path> is damaged:" and a line for each finding of the file, chapter and snapshot.
std::string checkOutput(const std::string& path, const workspace::CheckReport& report);

// What `fenn recover` prints: what the new file holds, then the chapters that came across
// without a text the editor can read, and how many rows could not be read at all.
std::string recoveryOutput(const std::string& targetPath, const workspace::RecoveryReport& report);

} // namespace fenn::cli
