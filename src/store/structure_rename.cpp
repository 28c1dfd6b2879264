/*
 * Changes the stored name of a series, book or chapter and returns the fresh tree. Books and
 * chapters are reached through their parent's id, so a missing parent ends the operation before
 * the update. The slug is not derived again from the new name, so the same slugs still find the
 * item afterwards.
 */
#include "live_items.h"
#include "slug.h"
#include "structure_change.h"
#include "structure_ops.h"

namespace fenn::store {

Result<WorkspaceTree> renameSeries(Store& store, const std::string& seriesSlug,
                                   const std::string& name)
{
    return changeStructure(store, [&] {
        // Parameters follow the order of the placeholders, so the new name in SET comes before the
        // slug in WHERE. " Draft " is stored as "Draft", and a name of white space alone as the
        // empty text.
        return storeRun(
            store, "UPDATE series SET name = ? WHERE slug = ? AND " + notInTrash(ItemKind::Series),
            {trimName(name), seriesSlug});
    });
}

Result<WorkspaceTree> renameBook(Store& store, const std::string& seriesSlug,
                                 const std::string& bookSlug, const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto seriesId = seriesIdBySlug(store, seriesSlug);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        return storeRun(store,
                        "UPDATE books SET name = ? WHERE series_id = ? AND slug = ? AND " +
                            notInTrash(ItemKind::Book),
                        {trimName(name), *seriesId, bookSlug});
    });
}

Result<WorkspaceTree> renameChapter(Store& store, const std::string& seriesSlug,
                                    const std::string& bookSlug, const std::string& chapterSlug,
                                    const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto bookId = bookIdBySlugs(store, seriesSlug, bookSlug);
        if (!bookId)
            return fail(std::move(bookId.error()));
        // A chapter slug that matches no row updates nothing, and the tree is still read and
        // returned.
        return storeRun(store,
                        "UPDATE chapters SET name = ? WHERE book_id = ? AND slug = ? AND " +
                            notInTrash(ItemKind::Chapter),
                        {trimName(name), *bookId, chapterSlug});
    });
}

} // namespace fenn::store
