#pragma once

#include "item_requests.h"
#include "navigation.h"

namespace fenn::shell {

// Where the selection goes after an item was deleted. When the deleted item was not the
// selected one of its kind the selection stays; otherwise the item now at `index` in the same
// list of `tree` (the tree after the delete) takes its place, or the one before it, or nothing.
Selection selectionAfterDelete(const store::WorkspaceTree& tree, const Selection& before,
                               const DeleteRequest& deleted, std::size_t index);

// The position of the deleted item in its list before the delete, noted beforehand.
std::size_t deletedItemIndex(const store::WorkspaceTree& tree, const Selection& selection,
                             const DeleteRequest& request);

} // namespace fenn::shell
