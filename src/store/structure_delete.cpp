/*
 * Deletes an item by handing its kind and slug path to moveToTrash, then keeps just the tree from
 * the result.
 */
#include "structure_ops.h"
#include "trash.h"

namespace fenn::store {

namespace {

// Passes a failure on unchanged and otherwise moves the tree out, dropping the rest of the
// TrashMove.
Result<WorkspaceTree> treeAfter(Result<TrashMove> moved)
{
    if (!moved)
        return fail(std::move(moved.error()));
    return std::move(moved->tree);
}

} // namespace

Result<WorkspaceTree> deleteSeries(Store& store, const std::string& seriesSlug)
{
    // The levels below the item's own kind stay empty in the path.
    return treeAfter(moveToTrash(store, {ItemKind::Series, seriesSlug, {}, {}}));
}

Result<WorkspaceTree> deleteBook(Store& store, const std::string& seriesSlug,
                                 const std::string& bookSlug)
{
    return treeAfter(moveToTrash(store, {ItemKind::Book, seriesSlug, bookSlug, {}}));
}

Result<WorkspaceTree> deleteChapter(Store& store, const std::string& seriesSlug,
                                    const std::string& bookSlug, const std::string& chapterSlug)
{
    return treeAfter(moveToTrash(store, {ItemKind::Chapter, seriesSlug, bookSlug, chapterSlug}));
}

} // namespace fenn::store
