#pragma once

#include "store_access.h"

#include <cstdint>

namespace fenn::store {

// The ordered children of one parent: rows of `table` (with a `position` column), limited to
// the rows whose `parentColumn` equals `parentId` when a parent column is given. Table and
// column names are fixed by the calling operation, never taken from user text.
struct SiblingList
{
    const char* table;
    const char* parentColumn = nullptr;
    std::int64_t parentId = 0;
};

// Gives the siblings the positions 0 to n-1 in their current order (ties by row id).
[[nodiscard]] VoidResult renumberPositions(Store& store, const SiblingList& siblings);

// Moves the row `id` at `position` by `step` places: it swaps positions with the sibling at
// position + step. With no sibling there (first moving up, last moving down) nothing changes.
[[nodiscard]] VoidResult swapPositions(Store& store, const SiblingList& siblings, std::int64_t id,
                                       std::int64_t position, std::int64_t step);

} // namespace fenn::store
