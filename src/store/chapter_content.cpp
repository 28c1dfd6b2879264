#include "chapter_content.h"

#include "host/json_text.h"
#include "live_items.h"
#include "sql_rows.h"

#include <fmt/format.h>
#include <unordered_set>

namespace fenn::store {

namespace {

// The chapters of the tree, those in the Trash (or inside a book or series there) left out; the
// WHERE clause that follows adds its conditions with AND.
const std::string& chapterJoin()
{
    static const std::string join = " FROM chapters "
                                    "JOIN books ON books.id = chapters.book_id "
                                    "JOIN series ON series.id = books.series_id WHERE " +
                                    notInTrash(ItemKind::Chapter) + " AND " +
                                    notInTrash(ItemKind::Book) + " AND " +
                                    notInTrash(ItemKind::Series) + " ";
    return join;
}

std::string chapterSql(const char* columns, const char* rest)
{
    return std::string("SELECT ") + columns + chapterJoin() + rest;
}

constexpr const char* kChapterBySlugs =
    "AND series.slug = ? AND books.slug = ? AND chapters.slug = ?";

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
        return fail(ErrorKind::NotFound, "chapter '" + chapterSlug + "' not found");
    return rows;
}

constexpr const char* kChapterOrder =
    " ORDER BY series.position, books.position, chapters.position";

// Exports and search only read: bytes that are not UTF-8 (a file damaged elsewhere) come out as
// U+FFFD rather than stopping the whole book.
constexpr host::TextDecoding kContentDecoding = host::TextDecoding::Lossy;

// Chapter records in series, book and chapter position order, each made by
// `makeRecord(SqlRow&)` from a row of the `columns` followed by the chapter's content and handed
// to `onRecord(Record&)` as its row is read; each record takes over its row's stored text.
//
// With `onUnreadable(Record&, reason)`, a row the file cannot give (a damaged page, SQLite's
// "database disk image is malformed") does not end the read: after the one read of every row
// fails, the chapters are listed without their text, which lies in other pages, and each text not
// handed over yet is read alone; one that fails goes to `onUnreadable` with its record (its
// content empty) and SQLite's reason. A failure of the list, or of a callback, ends it.
template <typename Record, typename MakeRecord, typename OnRecord>
VoidResult readOrderedChapters(
    Store& store, const std::string& columns, const std::string& filter, const SqlParams& params,
    MakeRecord makeRecord, OnRecord onRecord,
    const std::function<VoidResult(const Record&, const std::string&)>& onUnreadable)
{
    std::unordered_set<std::int64_t> handedOver;
    bool callbackFailed = false;
    // The callbacks see the row as `columns` then the content; the id read first is taken off.
    const auto take = [&](SqlRow& row) -> VoidResult {
        handedOver.insert(integerOf(row.front()));
        row.erase(row.begin());
        Record record = makeRecord(row);
        auto taken = onRecord(record);
        callbackFailed = !taken;
        return taken;
    };
    auto read = storeQueryEach(store,
                               "SELECT chapters.id, " + columns + ", chapters.content" +
                                   chapterJoin() + filter + kChapterOrder,
                               params, take, kContentDecoding);
    if (read || callbackFailed || !onUnreadable)
        return read;
    auto listed = storeQuery(
        store, "SELECT chapters.id, " + columns + ", NULL" + chapterJoin() + filter + kChapterOrder,
        params, kContentDecoding);
    if (!listed)
        return read;
    for (SqlRow& row : *listed) {
        const std::int64_t id = integerOf(row.front());
        if (handedOver.contains(id))
            continue;
        auto content =
            storeQuery(store, "SELECT content FROM chapters WHERE id = ?", {id}, kContentDecoding);
        if (content && content->size() == 1) {
            row.back() = std::move(content->front().front());
            if (auto taken = take(row); !taken)
                return taken;
            continue;
        }
        row.erase(row.begin());
        Record record = makeRecord(row);
        if (auto told =
                onUnreadable(record, content ? std::string("it is gone") : content.error().message);
            !told)
            return told;
    }
    return {};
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
                    "UPDATE chapters SET content = ? WHERE slug = ? AND " +
                        notInTrash(ItemKind::Chapter) +
                        " AND book_id = (SELECT books.id FROM books JOIN series ON series.id = "
                        "books.series_id WHERE series.slug = ? AND books.slug = ? AND " +
                        notInTrash(ItemKind::Book) + " AND " + notInTrash(ItemKind::Series) + ")",
                    {storedText, chapterSlug, seriesSlug, bookSlug});
}

Result<std::vector<ChapterRecord>> loadBookChapters(Store& store, const std::string& seriesSlug,
                                                    const std::string& bookSlug)
{
    std::vector<ChapterRecord> records;
    std::string bookName;
    auto read = readOrderedChapters<ChapterRecord>(
        store, "chapters.name, chapters.slug, books.name", "AND series.slug = ? AND books.slug = ?",
        {seriesSlug, bookSlug},
        [&](SqlRow& row) {
            bookName = takeText(row[2]);
            return ChapterRecord{takeText(row[0]), takeText(row[1]), contentText(row[3])};
        },
        [&](ChapterRecord& record) -> VoidResult {
            records.push_back(std::move(record));
            return {};
        },
        // The export fails, naming the chapter to mend, as it does for a text it cannot read.
        [&](const ChapterRecord& record, const std::string& reason) -> VoidResult {
            return fail(fmt::format("chapter '{}' of book '{}' cannot be read: {}", record.name,
                                    bookName, reason));
        });
    if (!read)
        return fail(std::move(read.error()));
    return records;
}

VoidResult forEachChapter(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                          const std::function<VoidResult(WorkspaceChapterRecord&)>& onChapter,
                          const UnreadableChapterHandler& onUnreadable)
{
    return readOrderedChapters<WorkspaceChapterRecord>(
        store, "series.slug, books.slug, chapters.slug, chapters.name, books.name, series.name",
        "AND (?1 = '' OR series.slug = ?1) AND (?2 = '' OR books.slug = ?2)",
        {seriesSlug, bookSlug},
        [](SqlRow& row) {
            return WorkspaceChapterRecord{takeText(row[0]),   takeText(row[1]), takeText(row[2]),
                                          takeText(row[3]),   takeText(row[4]), takeText(row[5]),
                                          contentText(row[6])};
        },
        onChapter, onUnreadable);
}

} // namespace fenn::store
