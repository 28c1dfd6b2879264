/*
 * Inserts the rows of new series, books and chapters and works out what a new item needs first.
 * newItem only reads: it returns the name, slug and position that the caller then passes to an
 * insert function. The seed functions skip it and insert fixed values, so they fit only a parent
 * that has no children yet.
 */
#include "structure_rows.h"

#include "slug.h"
#include "sql_rows.h"

#include <algorithm>
#include <fmt/format.h>

namespace fenn::store {

namespace {

Result<std::int64_t> runInsert(Store& store, const std::string& sql, const SqlParams& params)
{
    if (auto done = storeRun(store, sql, params); !done)
        return fail(std::move(done.error()));
    // Has to follow the insert directly, as another insert in between would change the id that is
    // returned.
    return storeLastInsertRowId(store);
}

} // namespace

Result<std::int64_t> insertSeries(Store& store, const std::string& name, const std::string& slug,
                                  std::int64_t position)
{
    return runInsert(store, "INSERT INTO series (name, slug, position) VALUES (?, ?, ?)",
                     {name, slug, position});
}

Result<std::int64_t> insertBook(Store& store, std::int64_t seriesId, const std::string& name,
                                const std::string& slug, std::int64_t position)
{
    return runInsert(store,
                     "INSERT INTO books (series_id, name, slug, position) VALUES (?, ?, ?, ?)",
                     {seriesId, name, slug, position});
}

VoidResult insertChapter(Store& store, std::int64_t bookId, const std::string& name,
                         const std::string& slug, std::int64_t position)
{
    return storeRun(store,
                    "INSERT INTO chapters (book_id, name, slug, position) VALUES (?, ?, ?, ?)",
                    {bookId, name, slug, position});
}

Result<NewItem> newItem(Store& store, const std::string& name, const SiblingList& siblings)
{
    const char* parent = parentColumnOf(siblings.kind);
    // Rows in the Trash are read too, with the filter as a second column instead of a condition,
    // so their slugs count as taken. With "book-1" in the tree and "book-2" in the Trash, a new
    // "Book 2" gets the slug "book-2-2" and position 1.
    auto rows = storeQuery(store,
                           fmt::format("SELECT slug, {} FROM {}{}", notInTrash(siblings.kind),
                                       tableOf(siblings.kind),
                                       parent ? fmt::format(" WHERE {} = ?", parent) : ""),
                           parent ? SqlParams{siblings.parentId} : SqlParams{});
    if (!rows)
        return fail(std::move(rows.error()));
    // Counted before firstTextColumn consumes the rows. The count is the next free position as
    // long as the siblings are numbered from 0 without gaps.
    const auto inTree =
        std::ranges::count_if(*rows, [](const SqlRow& row) { return row[1] == SqlValue(1); });
    const auto slugs = firstTextColumn(std::move(*rows));
    const std::string trimmed = trimName(name);
    return NewItem{trimmed, uniqueSlug(slugify(trimmed), slugs), static_cast<std::int64_t>(inTree)};
}

VoidResult seedFirstChapter(Store& store, std::int64_t bookId)
{
    return insertChapter(store, bookId, "Chapter 1", "chapter-1", 0);
}

VoidResult seedFirstBook(Store& store, std::int64_t seriesId)
{
    auto bookId = insertBook(store, seriesId, "Book 1", "book-1", 0);
    if (!bookId)
        return fail(std::move(bookId.error()));
    return seedFirstChapter(store, *bookId);
}

} // namespace fenn::store
