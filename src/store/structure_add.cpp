/*
 * Adds a series, book or chapter at the end of its siblings. Each operation looks up the parent if
 * there is one, lets newItem work out the trimmed name, slug and position, inserts the row and,
 * above chapter level, seeds the first child. All of it is the body of changeStructure, so an
 * error returned at any step also undoes the rows inserted before it.
 */
#include "structure_change.h"
#include "structure_ops.h"
#include "structure_rows.h"

namespace fenn::store {

Result<WorkspaceTree> addSeries(Store& store, const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        // newItem reads the existing siblings, so it must come before the insert; afterwards the
        // new row would count itself and find its own slug taken.
        auto item = newItem(store, name, {ItemKind::Series});
        if (!item)
            return fail(std::move(item.error()));
        auto seriesId = insertSeries(store, item->name, item->slug, item->position);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        return seedFirstBook(store, *seriesId);
    });
}

Result<WorkspaceTree> addBook(Store& store, const std::string& seriesSlug, const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto seriesId = seriesIdBySlug(store, seriesSlug);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        auto item = newItem(store, name, {ItemKind::Book, *seriesId});
        if (!item)
            return fail(std::move(item.error()));
        auto bookId = insertBook(store, *seriesId, item->name, item->slug, item->position);
        if (!bookId)
            return fail(std::move(bookId.error()));
        // A failure here takes the new book with it, so no book is left without a chapter.
        return seedFirstChapter(store, *bookId);
    });
}

Result<WorkspaceTree> addChapter(Store& store, const std::string& seriesSlug,
                                 const std::string& bookSlug, const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto bookId = bookIdBySlugs(store, seriesSlug, bookSlug);
        if (!bookId)
            return fail(std::move(bookId.error()));
        auto item = newItem(store, name, {ItemKind::Chapter, *bookId});
        if (!item)
            return fail(std::move(item.error()));
        return insertChapter(store, *bookId, item->name, item->slug, item->position);
    });
}

} // namespace fenn::store
