#pragma once

#include "live_items.h"
#include "store_access.h"

#include <cstdint>

namespace fenn::store {

// The ordered children of one parent: the items of `kind` under the parent `parentId` (all
// series when the kind is Series), those in the Trash left out: they hold no place among their
// siblings until they are restored.
struct SiblingList
{
    ItemKind kind;
    std::int64_t parentId = 0;
};

// Gives the siblings the positions 0 to n-1 in their current order (ties by row id).
[[nodiscard]] VoidResult renumberPositions(Store& store, const SiblingList& siblings);

// Puts the row `id`, not among the siblings yet (in the Trash), at `position`, or last when there
// are fewer siblings: those from there on move one place down.
[[nodiscard]] VoidResult placeAmong(Store& store, const SiblingList& siblings, std::int64_t id,
                                    std::int64_t position);

// Moves the row `id` at `position` by `step` places: it swaps positions with the sibling at
// position + step. With no sibling there (first moving up, last moving down) nothing changes.
[[nodiscard]] VoidResult swapPositions(Store& store, const SiblingList& siblings, std::int64_t id,
                                       std::int64_t position, std::int64_t step);

} // namespace fenn::store
