#pragma once

#include "store_access.h"
#include "workspace_tree.h"

#include <cstdint>
#include <string>

namespace fenn::store {

// The structure operations. Items are named by slugs; names are stored trimmed. Each operation
// runs in one transaction and returns the tree read afresh inside it, so a failure changes
// nothing. A missing parent fails with "series '<slug>' not found" or "book '<slug>' not found";
// an item slug that matches nothing in a rename, deleteChapter or a move is not an error and
// changes nothing.

// New items go last with a slug unique among their siblings; a new series brings "Book 1" >
// "Chapter 1", a new book "Chapter 1", a new chapter has no content yet.
[[nodiscard]] Result<WorkspaceTree> addSeries(Store& store, const std::string& name);
[[nodiscard]] Result<WorkspaceTree> addBook(Store& store, const std::string& seriesSlug,
                                            const std::string& name);
[[nodiscard]] Result<WorkspaceTree> addChapter(Store& store, const std::string& seriesSlug,
                                               const std::string& bookSlug,
                                               const std::string& name);

// Change the name only; slugs, children and metadata keyed by the slug stay.
[[nodiscard]] Result<WorkspaceTree> renameSeries(Store& store, const std::string& seriesSlug,
                                                 const std::string& name);
[[nodiscard]] Result<WorkspaceTree> renameBook(Store& store, const std::string& seriesSlug,
                                               const std::string& bookSlug,
                                               const std::string& name);
[[nodiscard]] Result<WorkspaceTree> renameChapter(Store& store, const std::string& seriesSlug,
                                                  const std::string& bookSlug,
                                                  const std::string& chapterSlug,
                                                  const std::string& name);

// Move the item with everything inside it (snapshots, kept word counts, word targets and export
// metadata included) to the Trash (see trash.h, where it can be restored or deleted for good) and
// close the gap in the positions of its siblings. Deleting the last series leaves an empty series
// list.
[[nodiscard]] Result<WorkspaceTree> deleteSeries(Store& store, const std::string& seriesSlug);
[[nodiscard]] Result<WorkspaceTree> deleteBook(Store& store, const std::string& seriesSlug,
                                               const std::string& bookSlug);
[[nodiscard]] Result<WorkspaceTree> deleteChapter(Store& store, const std::string& seriesSlug,
                                                  const std::string& bookSlug,
                                                  const std::string& chapterSlug);

// Swap the item with its sibling `step` places away (-1 up, +1 down) within its parent; the
// first moving up or the last moving down stays where it is.
[[nodiscard]] Result<WorkspaceTree> moveSeries(Store& store, const std::string& seriesSlug,
                                               int step);
[[nodiscard]] Result<WorkspaceTree> moveBook(Store& store, const std::string& seriesSlug,
                                             const std::string& bookSlug, int step);
[[nodiscard]] Result<WorkspaceTree> moveChapter(Store& store, const std::string& seriesSlug,
                                                const std::string& bookSlug,
                                                const std::string& chapterSlug, int step);

} // namespace fenn::store
