#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "store/trash.h"
#include "store/workspace_tree.h"

#include <string>

namespace fenn::cli {

// Opens the workspace file at `path` for reading only, as it is (store::openWorkspaceReadOnly):
// the file is never written, and the app may have it open meanwhile. A missing path or a folder
// fails and nothing is created.
[[nodiscard]] Result<store::WorkspaceTree> openExistingWorkspace(store::Store& store,
                                                                 const std::string& path);

// Checks that the tree holds the scope: nothing to check for an empty `seriesSlug` (the whole
// workspace), the series for an empty `bookSlug`, else the book (requireBook).
[[nodiscard]] VoidResult requireScope(const store::WorkspaceTree& tree,
                                      const std::string& seriesSlug, const std::string& bookSlug);

// Opens the existing workspace file at `path` for writing (store::openWorkspace): refused while
// another window has it open; a missing path or a folder fails and nothing is created.
[[nodiscard]] Result<store::WorkspaceTree> openWorkspaceForChange(store::Store& store,
                                                                  const std::string& path);

// Checks that the tree holds the item, failing as requireBook does at the level that did not
// match ("chapter 'x' not found in book 'b'; chapters: a, b").
[[nodiscard]] VoidResult requireItem(const store::WorkspaceTree& tree,
                                     const store::ItemAddress& item);

// Checks that the tree holds the book; otherwise fails naming the slugs that do exist at the
// level that did not match ("series 'x' not found; series: a, b").
[[nodiscard]] VoidResult requireBook(const store::WorkspaceTree& tree,
                                     const std::string& seriesSlug, const std::string& bookSlug);

} // namespace fenn::cli
