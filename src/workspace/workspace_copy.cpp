/*
 * Saves the open workspace as a copy: the tree's name gives the suggested file name, a cancelled
 * choice counts as success, and copyWorkspaceTo does the writing.
 */
#include "workspace/workspace_copy.h"

#include "store/export_file_stem.h"
#include "store/workspace_file.h"
#include "store/workspace_tree_ops.h"

namespace fenn::workspace {

VoidResult saveWorkspaceCopy(store::Store& store, FileChooser& files)
{
    auto tree = store::loadWorkspaceTree(store);
    if (!tree)
        return fail(std::move(tree.error()));
    const auto path = files.chooseSavePath(store::exportFileStem(tree->name) + ".fenn");
    if (!path)
        return {};
    return store::copyWorkspaceTo(store, files.files(), *path);
}

} // namespace fenn::workspace
