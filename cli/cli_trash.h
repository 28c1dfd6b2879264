#pragma once

#include "host/result.h"
#include "store/store_access.h"
#include "store/trash.h"

#include <optional>
#include <string>

namespace fenn::cli {

// The Trash from the command line. Each changing command opens the workspace file for writing
// (a missing one is not created, one another window has open is refused), changes it in one
// transaction and returns the line it prints.

// Moves the item to the Trash: "Moved chapter "Chapter 1" to the Trash (id 3): 149 words, 6
// saved versions." (a book or series: its chapters and words). An item the tree does not hold
// fails naming the slugs there are.
[[nodiscard]] Result<std::string> moveItemToTrash(store::Store& store, const std::string& path,
                                                  const store::ItemAddress& item);

// What the Trash holds, newest first, read without writing anything: a line per entry (id, kind,
// name, where it was, words, when it was deleted), or a JSON array of objects with `id`, `kind`,
// `name`, `slug`, `where`, `seriesSlug`, `bookSlug`, `chapters`, `words` and `deletedAt`.
[[nodiscard]] Result<std::string> trashListing(store::Store& store, bool json);

// Puts the entry `id` back (see store::restoreFromTrash): "Restored chapter "Chapter 1" to
// series-1/book-1/chapter-1." A chapter restored elsewhere needs both slugs of `into`.
[[nodiscard]] Result<std::string> restoreItem(store::Store& store, const std::string& path,
                                              std::int64_t id,
                                              const std::optional<store::RestoreInto>& into);

// Deletes everything in the Trash for good: "Deleted for good: 2 items, 13 chapters, 35402
// words."
[[nodiscard]] Result<std::string> emptyTrashNow(store::Store& store, const std::string& path);

} // namespace fenn::cli
