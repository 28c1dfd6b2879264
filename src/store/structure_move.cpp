/*
 * Moves an item among its siblings by a number of places. Each operation resolves the parent's id
 * where there is one, then gives moveOne the sibling list and a query for the row, and
 * swapPositions exchanges the two positions. Both writes and the reading of the new tree happen
 * inside changeStructure.
 */
#include "sibling_positions.h"
#include "sql_rows.h"
#include "structure_change.h"
#include "structure_ops.h"

namespace fenn::store {

namespace {

// Finds the moving row (id and position) with `findSql`; a slug that matches nothing moves
// nothing and is not an error.
VoidResult moveOne(Store& store, const SiblingList& siblings, const std::string& findSql,
                   const SqlParams& params, int step)
{
    auto rows = storeQuery(store, findSql, params);
    if (!rows)
        return fail(std::move(rows.error()));
    if (rows->empty())
        return {};
    const auto& row = rows->front();
    // The query must select id first and position second, from the same table and parent as
    // `siblings`, because the swap writes to that table by id. For a row at 1 and step -1, the
    // target is 0 and the row found there gets 1.
    return swapPositions(store, siblings, integerOf(row[0]), integerOf(row[1]), step);
}

} // namespace

Result<WorkspaceTree> moveSeries(Store& store, const std::string& seriesSlug, int step)
{
    return changeStructure(store, [&] {
        return moveOne(store, {ItemKind::Series},
                       "SELECT id, position FROM series WHERE slug = ? AND " +
                           notInTrash(ItemKind::Series),
                       {seriesSlug}, step);
    });
}

Result<WorkspaceTree> moveBook(Store& store, const std::string& seriesSlug,
                               const std::string& bookSlug, int step)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto seriesId = seriesIdBySlug(store, seriesSlug);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        // The slug is matched together with the parent id, since slugs are made unique only among
        // siblings and another series may hold the same one.
        return moveOne(store, {ItemKind::Book, *seriesId},
                       "SELECT id, position FROM books WHERE series_id = ? AND slug = ? AND " +
                           notInTrash(ItemKind::Book),
                       {*seriesId, bookSlug}, step);
    });
}

Result<WorkspaceTree> moveChapter(Store& store, const std::string& seriesSlug,
                                  const std::string& bookSlug, const std::string& chapterSlug,
                                  int step)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto bookId = bookIdBySlugs(store, seriesSlug, bookSlug);
        if (!bookId)
            return fail(std::move(bookId.error()));
        return moveOne(store, {ItemKind::Chapter, *bookId},
                       "SELECT id, position FROM chapters WHERE book_id = ? AND slug = ? AND " +
                           notInTrash(ItemKind::Chapter),
                       {*bookId, chapterSlug}, step);
    });
}

} // namespace fenn::store
