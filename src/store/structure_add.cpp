#include "slug.h"
#include "sql_rows.h"
#include "structure_change.h"
#include "structure_ops.h"
#include "structure_rows.h"

namespace fenn::store {

namespace {

// The name as stored, its slug unique among the siblings, and the next free position (the
// number of siblings), from one read of the siblings' slugs.
struct NewItem
{
    std::string name;
    std::string slug;
    std::int64_t position = 0;
};

Result<NewItem> newItem(Store& store, const std::string& name, const char* siblingSlugsSql,
                        const SqlParams& params)
{
    auto rows = storeQuery(store, siblingSlugsSql, params);
    if (!rows)
        return fail(std::move(rows.error()));
    const auto slugs = firstTextColumn(std::move(*rows));
    const std::string trimmed = trimName(name);
    return NewItem{trimmed, uniqueSlug(slugify(trimmed), slugs),
                   static_cast<std::int64_t>(slugs.size())};
}

} // namespace

Result<WorkspaceTree> addSeries(Store& store, const std::string& name)
{
    return changeStructure(store, [&]() -> VoidResult {
        auto item = newItem(store, name, "SELECT slug FROM series", {});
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
        auto item = newItem(store, name, "SELECT slug FROM books WHERE series_id = ?", {*seriesId});
        if (!item)
            return fail(std::move(item.error()));
        auto bookId = insertBook(store, *seriesId, item->name, item->slug, item->position);
        if (!bookId)
            return fail(std::move(bookId.error()));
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
        auto item = newItem(store, name, "SELECT slug FROM chapters WHERE book_id = ?", {*bookId});
        if (!item)
            return fail(std::move(item.error()));
        return insertChapter(store, *bookId, item->name, item->slug, item->position);
    });
}

} // namespace fenn::store
