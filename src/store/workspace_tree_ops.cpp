#include "workspace_tree_ops.h"

#include "live_items.h"
#include "schema.h"
#include "slug.h"
#include "sql_rows.h"
#include "structure_change.h"
#include "structure_rows.h"

namespace fenn::store {

namespace {

// One row per chapter, plus one per book without chapters and per series without books, and a
// single row of NULLs after the name when there are no series at all. What is in the Trash is
// left out in the joins, so a trashed book's chapters are never visited.
const std::string& treeQuery()
{
    static const std::string query =
        "SELECT workspace.name, series.id, series.name, series.slug, books.id, books.name, "
        "books.slug, chapters.name, chapters.slug "
        "FROM workspace "
        "LEFT JOIN series ON " +
        notInTrash(ItemKind::Series) + " LEFT JOIN books ON books.series_id = series.id AND " +
        notInTrash(ItemKind::Book) + " LEFT JOIN chapters ON chapters.book_id = books.id AND " +
        notInTrash(ItemKind::Chapter) +
        " WHERE workspace.id = 1 "
        "ORDER BY series.position, books.position, chapters.position";
    return query;
}

enum TreeColumn : std::size_t {
    WorkspaceName,
    SeriesId,
    SeriesName,
    SeriesSlug,
    BookId,
    BookName,
    BookSlug,
    ChapterName,
    ChapterSlug,
};

// Index of `id` in `ids`, appending it when it is new. Rows arrive grouped, so the last entry
// is tried first.
std::pair<std::size_t, bool> findOrAppend(std::vector<std::int64_t>& ids, std::int64_t id)
{
    if (!ids.empty() && ids.back() == id)
        return {ids.size() - 1, false};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] == id)
            return {i, false};
    }
    ids.push_back(id);
    return {ids.size() - 1, true};
}

// Folds the sorted rows in order: first appearance gives the position order at every level.
WorkspaceTree foldTreeRows(SqlRows&& rows)
{
    WorkspaceTree tree;
    if (rows.empty())
        return tree;
    tree.name = takeText(rows.front()[WorkspaceName]);

    std::vector<std::int64_t> seriesIds;
    std::vector<std::vector<std::int64_t>> bookIds; // per series
    for (auto& row : rows) {
        if (!row[SeriesId].is_number_integer())
            continue;
        const auto [seriesIndex, newSeries] =
            findOrAppend(seriesIds, row[SeriesId].get<std::int64_t>());
        if (newSeries) {
            tree.series.push_back({takeText(row[SeriesName]), takeText(row[SeriesSlug]), {}});
            bookIds.emplace_back();
        }
        if (!row[BookId].is_number_integer())
            continue;
        SeriesNode& series = tree.series[seriesIndex];
        const auto [bookIndex, newBook] =
            findOrAppend(bookIds[seriesIndex], row[BookId].get<std::int64_t>());
        if (newBook)
            series.books.push_back({takeText(row[BookName]), takeText(row[BookSlug]), {}});
        // A chapter with an empty name is still a chapter; only NULL means "no chapter".
        if (!row[ChapterName].is_null())
            series.books[bookIndex].chapters.push_back(
                {takeText(row[ChapterName]), takeText(row[ChapterSlug])});
    }
    return tree;
}

Result<std::optional<std::int64_t>> lookUpId(Store& store, const std::string& sql,
                                             const SqlParams& params)
{
    auto rows = storeQuery(store, sql, params);
    if (!rows)
        return fail(std::move(rows.error()));
    return firstInteger(*rows);
}

} // namespace

const char* workspaceTreeQuery()
{
    return treeQuery().c_str();
}

Result<WorkspaceTree> loadWorkspaceTree(Store& store)
{
    // A name that is not valid UTF-8 (a file written by another tool) is shown with U+FFFD in
    // its place rather than making the whole workspace unopenable.
    auto rows = storeQuery(store, treeQuery(), {}, host::TextDecoding::Lossy);
    if (!rows)
        return fail(std::move(rows.error()));
    return foldTreeRows(std::move(*rows));
}

Result<WorkspaceTree> initWorkspace(Store& store, const std::string& path)
{
    if (auto opened = openWorkspaceDatabase(store, path); !opened)
        return fail(std::move(opened.error()));
    return changeStructure(store, [&]() -> VoidResult {
        auto existing = storeQuery(store, "SELECT name FROM workspace WHERE id = 1");
        if (!existing)
            return fail(std::move(existing.error()));
        if (!existing->empty())
            return {};
        if (auto done = storeRun(store, "INSERT INTO workspace (id, name) VALUES (1, ?)",
                                 {"New Workspace"});
            !done)
            return done;
        auto seriesId = insertSeries(store, "Series 1", "series-1", 0);
        if (!seriesId)
            return fail(std::move(seriesId.error()));
        return seedFirstBook(store, *seriesId);
    });
}

Result<WorkspaceTree> renameWorkspace(Store& store, const std::string& name)
{
    return changeStructure(store, [&] {
        return storeRun(store, "UPDATE workspace SET name = ? WHERE id = 1", {trimName(name)});
    });
}

Result<std::int64_t> seriesIdBySlug(Store& store, const std::string& seriesSlug)
{
    auto id =
        lookUpId(store, "SELECT id FROM series WHERE slug = ? AND " + notInTrash(ItemKind::Series),
                 {seriesSlug});
    if (!id)
        return fail(std::move(id.error()));
    if (!*id)
        return fail(ErrorKind::NotFound, "series '" + seriesSlug + "' not found");
    return **id;
}

Result<std::int64_t> bookIdBySlug(Store& store, std::int64_t seriesId, const std::string& bookSlug)
{
    auto id = lookUpId(store,
                       "SELECT id FROM books WHERE series_id = ? AND slug = ? AND " +
                           notInTrash(ItemKind::Book),
                       {seriesId, bookSlug});
    if (!id)
        return fail(std::move(id.error()));
    if (!*id)
        return fail(ErrorKind::NotFound, "book '" + bookSlug + "' not found");
    return **id;
}

Result<std::int64_t> bookIdBySlugs(Store& store, const std::string& seriesSlug,
                                   const std::string& bookSlug)
{
    auto seriesId = seriesIdBySlug(store, seriesSlug);
    if (!seriesId)
        return seriesId;
    return bookIdBySlug(store, *seriesId, bookSlug);
}

} // namespace fenn::store
