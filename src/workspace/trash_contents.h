#pragma once

#include "store/store_access.h"
#include "store/trash.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace fenn::workspace {

// What the Trash holds and what a delete would move there or lose, in chapters and words. Words
// are the chapters' kept counts where there are, otherwise counted from their stored text as the
// editor counts them; text that cannot be read counts as none (the log says so) and is left as
// it is. Nothing here writes.

// An entry of the Trash with the chapters and words that come back with it.
struct TrashItem
{
    store::TrashEntry entry;
    std::int64_t chapters = 0;
    std::int64_t words = 0;
};

// The Trash, newest first.
[[nodiscard]] Result<std::vector<TrashItem>> listTrashItems(store::Store& store);

struct WordsInChapters
{
    std::int64_t chapters = 0;
    std::int64_t words = 0;
    bool operator==(const WordsInChapters&) const = default;
};

// What deleting the entry `id` for good loses: everything inside it, also what was moved to the
// Trash from inside it before. With no id, what emptying the Trash loses.
[[nodiscard]] Result<WordsInChapters> lossOfDeleting(store::Store& store,
                                                     std::optional<std::int64_t> id);

// What moving an item of the tree to the Trash takes with it.
struct ItemSummary
{
    WordsInChapters held;
    std::int64_t snapshots = 0;
};
[[nodiscard]] Result<ItemSummary> summarizeItem(store::Store& store,
                                                const store::ItemAddress& item);

} // namespace fenn::workspace
