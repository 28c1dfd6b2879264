#pragma once

#include "store_access.h"

#include <optional>
#include <string>

namespace fenn::store {

// The metadata key of the workspace's id: a random UUID given once, the first time the workspace
// is opened for writing, and never changed, so that what is kept of it outside the file (its
// backups, text that could not be saved) is found again after a rename or a move. A copy (Save As,
// a restored backup, a recovered file) keeps it: it is the same book.
inline constexpr const char* kWorkspaceIdKey = "workspace-id";

// The workspace's id, or nothing when it has none yet.
[[nodiscard]] Result<std::optional<std::string>> workspaceId(Store& store);

// The workspace's id, given now when it has none.
[[nodiscard]] Result<std::string> ensureWorkspaceId(Store& store);

} // namespace fenn::store
