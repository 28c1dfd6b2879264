#include "chapter_content.h"

#include "sql_rows.h"

#include <exception>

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

Result<SqlRows> queryChapter(Store& store, const char* columns, const std::string& seriesSlug,
                             const std::string& bookSlug, const std::string& chapterSlug)
{
    auto rows = storeQuery(store, chapterSql(columns, kChapterBySlugs),
                           {seriesSlug, bookSlug, chapterSlug});
    if (rows && rows->empty())
        return fail("chapter '" + chapterSlug + "' not found");
    return rows;
}

Result<ChapterRecord> toChapterRecord(SqlRow& row)
{
    auto content = parseChapterContent(row[2]);
    if (!content)
        return fail(std::move(content.error()));
    return ChapterRecord{takeText(row[0]), takeText(row[1]), std::move(*content)};
}

// Compact JSON, members in the order the document holds them. Text that is not valid UTF-8
// cannot be written as JSON; the writer's message says so.
Result<std::string> serializeChapterContent(const ChapterContent& document)
{
    try {
        return document.dump();
    } catch (const std::exception& error) {
        return fail(error.what());
    }
}

} // namespace

Result<ChapterContent> parseChapterContent(const SqlValue& stored)
{
    try {
        return ChapterContent::parse(stored.is_string() ? stored.get_ref<const std::string&>()
                                                        : stored.dump());
    } catch (const std::exception& error) {
        return fail(error.what());
    }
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
    return toChapterRecord(rows->front());
}

VoidResult saveChapterContent(Store& store, const std::string& seriesSlug,
                              const std::string& bookSlug, const std::string& chapterSlug,
                              const ChapterContent& document)
{
    auto text = serializeChapterContent(document);
    if (!text)
        return fail(std::move(text.error()));
    return storeRun(store,
                    "UPDATE chapters SET content = ? WHERE slug = ? AND book_id = ("
                    "SELECT books.id FROM books JOIN series ON series.id = books.series_id "
                    "WHERE series.slug = ? AND books.slug = ?)",
                    {std::move(*text), chapterSlug, seriesSlug, bookSlug});
}

Result<std::vector<BookChapterRecord>> loadBookChapters(Store& store, const std::string& seriesSlug,
                                                    const std::string& bookSlug)
{
    auto rows = storeQuery(store,
                           chapterSql("chapters.name, chapters.slug, chapters.content",
                                      "WHERE series.slug = ? AND books.slug = ? "
                                      "ORDER BY chapters.position"),
                           {seriesSlug, bookSlug});
    if (!rows)
        return fail(std::move(rows.error()));
    std::vector<BookChapterRecord> chapters;
    chapters.reserve(rows->size());
    for (auto& row : *rows) {
        auto content = readChapterNodes(row[2]);
        if (!content)
            return fail(std::move(content.error()));
        chapters.push_back({takeText(row[0]), takeText(row[1]), std::move(*content)});
    }
    return chapters;
}

Result<std::vector<WorkspaceChapterRecord>> loadAllChapters(Store& store)
{
    auto rows = storeQuery(
        store, chapterSql("series.slug, books.slug, chapters.slug, chapters.content",
                          "ORDER BY series.position, books.position, chapters.position"));
    if (!rows)
        return fail(std::move(rows.error()));
    std::vector<WorkspaceChapterRecord> chapters;
    chapters.reserve(rows->size());
    for (auto& row : *rows) {
        auto content = readChapterNodes(row[3]);
        if (!content)
            return fail(std::move(content.error()));
        chapters.push_back(
            {takeText(row[0]), takeText(row[1]), takeText(row[2]), std::move(*content)});
    }
    return chapters;
}

} // namespace fenn::store
