#pragma once

#include "store_access.h"
#include "workspace_tree.h"

#include <cstdint>
#include <string>

namespace fenn::store {

// The one query the tree is read with: workspace name, series id, name, slug, book id, name,
// slug, chapter name, slug; sorted by series, book and chapter position; nothing in the Trash.
[[nodiscard]] const char* workspaceTreeQuery();

// Reads the whole tree with one query, every level in position order. A file without a
// workspace row reads as the empty name with no series.
[[nodiscard]] Result<WorkspaceTree> loadWorkspaceTree(Store& store);

// Opens `path` (creating and migrating it as needed) and seeds "New Workspace" > "Series 1" >
// "Book 1" > "Chapter 1" when the file has no workspace row; an existing workspace is never
// reseeded, even without series.
[[nodiscard]] Result<WorkspaceTree> initWorkspace(Store& store, const std::string& path);

// Stores the trimmed name; a file without a workspace row is left unchanged.
[[nodiscard]] Result<WorkspaceTree> renameWorkspace(Store& store, const std::string& name);

// Row ids of the items named by slugs, in the tree (not in the Trash); they stay inside the store.
// Fail with "series '<slug>' not found" / "book '<slug>' not found" (NotFound).
[[nodiscard]] Result<std::int64_t> seriesIdBySlug(Store& store, const std::string& seriesSlug);
[[nodiscard]] Result<std::int64_t> bookIdBySlug(Store& store, std::int64_t seriesId,
                                                const std::string& bookSlug);
// Both lookups in turn: the series first, then the book within it.
[[nodiscard]] Result<std::int64_t> bookIdBySlugs(Store& store, const std::string& seriesSlug,
                                                 const std::string& bookSlug);

} // namespace fenn::store
