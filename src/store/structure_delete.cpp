/*
 * Deletes a series, book or chapter together with what lies below it and closes the gap among the
 * siblings that stay. Each body resolves slugs to ids, deletes rows from the bottom up, passes the
 * item's path to forgetItemRecords and renumbers last. All of it shares the transaction of
 * changeStructure, so a failure at any step brings the deleted rows back.
 */
#include "item_path.h"
#include "sibling_positions.h"
#include "structure_change.h"
#include "structure_ops.h"
#include "writing_record.h"

namespace fenn::store {

namespace {

// The statements in order, each with its parameters; the first failure stops the list.
VoidResult runAll(Store& store, std::initializer_list<std::pair<const char*, SqlParams>> statements)
{
    // Does not undo the statements that already ran; it relies on the caller's transaction for
    // that.
    for (const auto& [sql, params] : statements) {
        if (auto done = storeRun(store, sql, params); !done)
            return done;
    }
    return {};
}

} // namespace

// Children go first: books and chapters reference their parents without a cascade.

Result<WorkspaceTree> deleteSeries(Store& store, const std::string& seriesSlug)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto seriesId = seriesIdBySlug(store, seriesSlug);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        const SqlParams id{*seriesId};
        // The first statement finds the chapters through the books table, so it must run while the
        // books still exist.
        if (auto done = runAll(store, {{"DELETE FROM chapters WHERE book_id IN "
                                        "(SELECT id FROM books WHERE series_id = ?)",
                                        id},
                                       {"DELETE FROM books WHERE series_id = ?", id},
                                       {"DELETE FROM series WHERE id = ?", id}});
            !done)
            return done;
        // The path of a series is its slug alone.
        if (auto forgotten = forgetItemRecords(store, seriesSlug); !forgotten)
            return forgotten;
        // newItem takes the sibling count as the next position, so gaps must not stay. Deleting
        // position 1 of 0, 1, 2 leaves 0 and 2; without renumbering, the next series would get
        // position 2 a second time.
        return renumberPositions(store, {"series"});
    });
}

Result<WorkspaceTree> deleteBook(Store& store, const std::string& seriesSlug,
                                 const std::string& bookSlug)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto seriesId = seriesIdBySlug(store, seriesSlug);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        // Looked up in two steps, not with bookIdBySlugs, because the renumbering below needs the
        // series id as well.
        auto bookId = bookIdBySlug(store, *seriesId, bookSlug);
        if (!bookId)
            return fail(std::move(bookId.error()));
        if (auto done = runAll(store, {{"DELETE FROM chapters WHERE book_id = ?", {*bookId}},
                                       {"DELETE FROM books WHERE id = ?", {*bookId}}});
            !done)
            return done;
        if (auto forgotten = forgetItemRecords(store, bookPath(seriesSlug, bookSlug)); !forgotten)
            return forgotten;
        return renumberPositions(store, {"books", "series_id", *seriesId});
    });
}

Result<WorkspaceTree> deleteChapter(Store& store, const std::string& seriesSlug,
                                    const std::string& bookSlug, const std::string& chapterSlug)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto bookId = bookIdBySlugs(store, seriesSlug, bookSlug);
        if (!bookId)
            return fail(std::move(bookId.error()));
        // A slug that matches no chapter deletes no row and still succeeds, so the steps below run
        // in that case too.
        if (auto done = storeRun(store, "DELETE FROM chapters WHERE book_id = ? AND slug = ?",
                                 {*bookId, chapterSlug});
            !done)
            return done;
        if (auto forgotten =
                forgetItemRecords(store, chapterPath(seriesSlug, bookSlug, chapterSlug));
            !forgotten)
            return forgotten;
        return renumberPositions(store, {"chapters", "book_id", *bookId});
    });
}

} // namespace fenn::store
