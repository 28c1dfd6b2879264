#pragma once

#include "file_utils.h"
#include "store_access.h"
#include "workspace_tree.h"

#include <string>

namespace fenn::store {

// The lifecycle of the open workspace file. The store's current workspace path
// (Store::currentWorkspacePath) names the file the window shows; it changes only when a create,
// open, import or copy succeeds. When one of them fails at or after its open step, the database
// goes back to that file (or holds nothing when there is none), so it never works on a file the
// window does not show. Every failure passes the failing step's text on.

// "0.1.0".
[[nodiscard]] std::string getAppVersion();

// The current workspace path, or the empty text before any workspace was adopted.
[[nodiscard]] std::string getWorkspacePath(const Store& store);

// Opens (or creates) the file at `path`, seeds a new workspace when it has none, names it
// `name` (trimmed) and adopts it. An existing workspace keeps all its content.
[[nodiscard]] Result<WorkspaceTree> createWorkspace(Store& store, const std::string& path,
                                                    const std::string& name);

// Opens and migrates an existing file and adopts it; never seeds.
[[nodiscard]] Result<WorkspaceTree> openWorkspace(Store& store, const std::string& path);

// Opens an existing file for reading only (see openWorkspaceForReading) and adopts it, so that
// no product is written over it. For the command line's read commands.
[[nodiscard]] Result<WorkspaceTree> openWorkspaceReadOnly(Store& store, const std::string& path);

// Writes the open file's bytes to `path`, which must be granted in `files`, then continues in the
// copy. A failure before the copy is opened leaves the open workspace as it was and no partial
// copy.
[[nodiscard]] VoidResult copyWorkspaceTo(Store& store, FileUtilities& files,
                                         const std::string& path);

// The bytes of the open workspace file as committed.
[[nodiscard]] Result<Bytes> exportWorkspaceBytes(Store& store);

// Fails with "'<path>' is open in another window of Fenn Orra" (OpenElsewhere) when another holder
// has the file at `path` open for writing; the file the store has open itself is never refused.
// Checked before anything is closed, so a refused switch leaves the open workspace open.
[[nodiscard]] VoidResult refuseHeldElsewhere(const Store& store, const std::string& path);

// Points the database back at the current workspace file, or at nothing when there is none. For
// a workspace change that failed at or after opening another file (create, open, copy, import).
void returnToCurrentWorkspace(Store& store);

} // namespace fenn::store
