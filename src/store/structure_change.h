#pragma once

#include "store_transaction.h"
#include "workspace_tree_ops.h"

namespace fenn::store {

// Runs the statements of one structure operation (`body`, returning a VoidResult) and reads the
// tree, all in one transaction: either the change and its fresh tree, or no change at all.
template <typename Body>
[[nodiscard]] Result<WorkspaceTree> changeStructure(Store& store, Body&& body)
{
    return inTransaction(store, [&]() -> Result<WorkspaceTree> {
        if (auto changed = std::forward<Body>(body)(); !changed)
            return fail(std::move(changed.error()));
        return loadWorkspaceTree(store);
    });
}

} // namespace fenn::store
