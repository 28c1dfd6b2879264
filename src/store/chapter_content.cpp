#include "chapter_content.h"

#include "host/json_text.h"
#include "sql_rows.h"

#include <algorithm>
#include <numeric>
#include <tuple>

namespace fenn::store {

namespace {

constexpr const char* kChapterJoin = " FROM chapters "
                                     "JOIN books ON books.id = chapters.book_id "
                                     "JOIN series ON series.id = books.series_id ";

std::string chapterSql(const char* columns, const char* rest)
{
    return std::string("SELECT ") + columns + kChapterJoin + rest;
}

constexpr const char* kChapterBySlugs =
    "WHERE series.slug = ? AND books.slug = ? AND chapters.slug = ?";

// A content column as text: a value of another kind (only a hand-edited file holds one) as its
// JSON, so that it reads as what it is.
std::string contentText(SqlValue& value)
{
    return value.is_string() ? takeText(value) : value.dump();
}

Result<SqlRows> queryChapter(Store& store, const char* columns, const std::string& seriesSlug,
                             const std::string& bookSlug, const std::string& chapterSlug)
{
    auto rows = storeQuery(store, chapterSql(columns, kChapterBySlugs),
                           {seriesSlug, bookSlug, chapterSlug});
    if (rows && rows->empty())
        return fail("chapter '" + chapterSlug + "' not found");
    return rows;
}

// Chapter records in series, book and chapter position order, each made by
// `makeRecord(SqlRow&)` from a row of the `columns` followed by the chapter's content, starting
// at `kFirstColumn`. Rows are read one at a time and each record takes over its row's stored
// text, so that a long series is never held twice. Only the keys go through the sort, in a
// materialised subquery, and each content is fetched by row id after it: sorting whole rows would
// copy every chapter's text into SQLite's sorter, and past the page cache's size out to a temporary
// file and back. SQLite does not promise that rows leave in the subquery's order, so the positions
// come along and the order is checked (and restored, should it ever differ).
constexpr std::size_t kFirstColumn = 4;

template <typename Record, typename MakeRecord>
Result<std::vector<Record>> loadOrderedChapters(Store& store, const std::string& columns,
                                                const std::string& filter, SqlParams params,
                                                MakeRecord makeRecord)
{
    using Positions = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
    std::vector<Record> records;
    std::vector<Positions> positions;
    auto read = storeQueryEach(
        store,
        "WITH ordered AS MATERIALIZED (SELECT chapters.id AS chapter_id, series.position AS p1, "
        "books.position AS p2, chapters.position AS p3, " +
            columns + kChapterJoin + filter +
            " ORDER BY p1, p2, p3) "
            "SELECT ordered.*, chapters.content FROM ordered "
            "JOIN chapters ON chapters.id = ordered.chapter_id",
        params,
        [&](SqlRow& row) -> VoidResult {
            positions.emplace_back(integerOf(row[1]), integerOf(row[2]), integerOf(row[3]));
            records.push_back(makeRecord(row));
            return {};
        },
        // Exports only read: bytes that are not UTF-8 (a file damaged elsewhere) come out as
        // U+FFFD rather than stopping the whole book.
        host::TextDecoding::Lossy);
    if (!read)
        return fail(std::move(read.error()));
    if (std::ranges::is_sorted(positions))
        return records;
    std::vector<std::size_t> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, std::less<>(), [&](std::size_t i) { return positions[i]; });
    std::vector<Record> sorted;
    sorted.reserve(records.size());
    for (std::size_t i : order)
        sorted.push_back(std::move(records[i]));
    return sorted;
}

} // namespace

Result<ChapterContent> parseChapterContent(const SqlValue& stored)
{
    return host::parseJsonText(stored.is_string() ? stored.get_ref<const std::string&>()
                                                  : stored.dump());
}

Result<std::int64_t> chapterIdBySlugs(Store& store, const std::string& seriesSlug,
                                      const std::string& bookSlug, const std::string& chapterSlug)
{
    auto rows = queryChapter(store, "chapters.id", seriesSlug, bookSlug, chapterSlug);
    if (!rows)
        return fail(std::move(rows.error()));
    return integerOf(rows->front().front());
}

Result<ChapterRecord> loadChapter(Store& store, const std::string& seriesSlug,
                                  const std::string& bookSlug, const std::string& chapterSlug)
{
    auto rows = queryChapter(store, "chapters.name, chapters.slug, chapters.content", seriesSlug,
                             bookSlug, chapterSlug);
    if (!rows)
        return fail(std::move(rows.error()));
    SqlRow& row = rows->front();
    return ChapterRecord{takeText(row[0]), takeText(row[1]), contentText(row[2])};
}

VoidResult saveChapterContent(Store& store, const std::string& seriesSlug,
                              const std::string& bookSlug, const std::string& chapterSlug,
                              const std::string& storedText)
{
    return storeRun(store,
                    "UPDATE chapters SET content = ? WHERE slug = ? AND book_id = ("
                    "SELECT books.id FROM books JOIN series ON series.id = books.series_id "
                    "WHERE series.slug = ? AND books.slug = ?)",
                    {storedText, chapterSlug, seriesSlug, bookSlug});
}

Result<std::vector<ChapterRecord>> loadBookChapters(Store& store, const std::string& seriesSlug,
                                                    const std::string& bookSlug)
{
    return loadOrderedChapters<ChapterRecord>(
        store, "chapters.name, chapters.slug", "WHERE series.slug = ? AND books.slug = ?",
        {seriesSlug, bookSlug}, [](SqlRow& row) {
            return ChapterRecord{takeText(row[kFirstColumn]), takeText(row[kFirstColumn + 1]),
                                 contentText(row[kFirstColumn + 2])};
        });
}

Result<std::vector<WorkspaceChapterRecord>> loadAllChapters(Store& store)
{
    return loadOrderedChapters<WorkspaceChapterRecord>(
        store,
        "series.slug AS series_slug, books.slug AS book_slug, chapters.slug AS chapter_slug, "
        "chapters.name AS chapter_name, books.name AS book_name",
        "", {}, [](SqlRow& row) {
            return WorkspaceChapterRecord{
                takeText(row[kFirstColumn]),     takeText(row[kFirstColumn + 1]),
                takeText(row[kFirstColumn + 2]), takeText(row[kFirstColumn + 3]),
                takeText(row[kFirstColumn + 4]), contentText(row[kFirstColumn + 5])};
        });
}

} // namespace fenn::store
