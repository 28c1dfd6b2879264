/*
 * Gives store tests a seeded workspace file, SQL helpers that report errors as test failures, and
 * a one-line picture of the workspace tree. The SQL helpers pass each result through ok, and
 * outline nests joined and label over series, books and chapters.
 */
#include "store_fixture.h"

#include "store/workspace_tree_ops.h"

namespace fenn::store {

namespace {

template <typename Item> std::string label(const Item& item)
{
    return item.name + " (" + item.slug + ")";
}

template <typename Items, typename Render> std::string joined(const Items& items, Render render)
{
    std::string text;
    for (const auto& item : items)
        text += (text.empty() ? "" : ", ") + render(item);
    return text;
}

} // namespace

void StoreFixture::SetUp()
{
    path = dir.path("w.fenn");
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a store that
    // was not set up.
    ASSERT_TRUE(initWorkspace(store, path).has_value());
}

SqlRows StoreTestBase::query(const std::string& sql, const SqlParams& params)
{
    return ok(storeQuery(store, sql, params));
}

void StoreTestBase::run(const std::string& sql, const SqlParams& params)
{
    ok(storeRun(store, sql, params));
}

std::int64_t StoreTestBase::count(const std::string& table)
{
    const auto rows = query("SELECT count(*) FROM " + table);
    // -1 stands for a failed query, as no real count can equal it.
    return rows.empty() ? -1 : rows.front().front().get<std::int64_t>();
}

std::string outline(const WorkspaceTree& tree)
{
    // Empty lists still show their brackets, so a book without chapters reads "Empty (empty) []".
    return tree.name + ": " + joined(tree.series, [](const SeriesNode& series) {
               return label(series) + " [" +
                      joined(series.books,
                             [](const BookNode& book) {
                                 return label(book) + " [" +
                                        joined(book.chapters,
                                               [](const ChapterRef& c) { return label(c); }) +
                                        "]";
                             }) +
                      "]";
           });
}

} // namespace fenn::store
