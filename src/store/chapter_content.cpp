#include "chapter_content.h"

#include "host/job_progress.h"
#include "host/json_text.h"
#include "live_items.h"
#include "sql_rows.h"

#include <chrono>
#include <fmt/format.h>
#include <optional>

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

// Reads taken together in one read transaction for at most this long: each transaction of its
// own locked and checked the file anew (a seventh of a search of 10,000 chapters), while a writer
// on another connection waits for no more than this.
constexpr auto kReadRun = std::chrono::milliseconds(2);

// Chapter records in series, book and chapter position order, each made by
// `makeRecord(SqlRow&, std::string content)` from a row of the `columns` and the chapter's content
// and handed to `onRecord(Record&)`. The order and the names are read first, in one query;
// then each chapter's text by a query of its own. So no chapter's text goes through SQLite's
// sorter, a reader on a connection of its own holds the file only for a few milliseconds at a
// time (kReadRun: the writer's saves wait no longer than that), and `onRecord` may use the store
// (see forEachChapter). A chapter deleted once the order was read is passed over.
//
// Without `onUnreadable`, a text the file cannot give (a damaged page, SQLite's "database disk
// image is malformed") ends the read with that failure; with it, the record (its content empty)
// goes to `onUnreadable(Record&, reason)` with SQLite's reason and the others are still read. A
// failure of the list, or of a callback, ends it.
template <typename Record, typename MakeRecord, typename OnRecord>
VoidResult readOrderedChapters(
    Store& store, const std::string& columns, const std::string& filter, const SqlParams& params,
    MakeRecord makeRecord, OnRecord onRecord,
    const std::function<VoidResult(const Record&, const std::string&)>& onUnreadable,
    host::JobProgress* progress)
{
    auto listed =
        storeQuery(store, "SELECT chapters.id, " + columns + chapterJoin() + filter + kChapterOrder,
                   params, kContentDecoding);
    if (!listed)
        return fail(std::move(listed.error()));
    const auto total = static_cast<std::int64_t>(listed->size());
    std::int64_t done = 0;
    // Inside a caller's transaction (a replace) the reads are its; otherwise they are taken
    // together in short runs of their own.
    const bool ownRuns = !store.database().inTransaction();
    std::optional<std::chrono::steady_clock::time_point> runStarted;
    const auto endRun = [&]() -> VoidResult {
        if (!runStarted)
            return {};
        runStarted.reset();
        return storeRun(store, "COMMIT");
    };
    for (SqlRow& row : *listed) {
        if (host::stopRequested(progress)) {
            (void)endRun();
            return fail(host::cancelledError());
        }
        if (ownRuns && !runStarted) {
            if (auto begun = storeRun(store, "BEGIN"); !begun)
                return begun;
            runStarted = std::chrono::steady_clock::now();
        }
        std::optional<std::string> content;
        auto read = storeQueryEach(
            store, "SELECT content FROM chapters WHERE id = ?", {row[0]},
            [&](SqlRow& text) -> VoidResult {
                content = contentText(text[0]);
                return {};
            },
            kContentDecoding);
        if (!read && !onUnreadable) {
            (void)endRun();
            return read;
        }
        if (!read)
            // A damaged page may leave the run unable to commit; the next read starts afresh.
            (void)endRun();
        else if (runStarted && std::chrono::steady_clock::now() - *runStarted >= kReadRun)
            if (auto ended = endRun(); !ended)
                return ended;
        if (!read) {
            row.erase(row.begin());
            const Record record = makeRecord(row, std::string());
            if (auto told = onUnreadable(record, read.error().message); !told) {
                (void)endRun();
                return told;
            }
        } else if (content) {
            row.erase(row.begin());
            Record record = makeRecord(row, std::move(*content));
            if (auto handled = onRecord(record); !handled) {
                (void)endRun();
                return handled;
            }
        }
        host::reportProgress(progress, ++done, total);
    }
    return endRun();
}

} // namespace

Result<ChapterContent> parseChapterContent(const SqlValue& stored)
{
    // A null value dumps as the text "null", which parses back to a JSON null rather than failing.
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
                                                    const std::string& bookSlug,
                                                    host::JobProgress* progress)
{
    std::vector<ChapterRecord> records;
    std::string bookName;
    auto read = readOrderedChapters<ChapterRecord>(
        store, "chapters.name, chapters.slug, books.name", "AND series.slug = ? AND books.slug = ?",
        {seriesSlug, bookSlug},
        [&](SqlRow& row, std::string content) {
            bookName = takeText(row[2]);
            return ChapterRecord{takeText(row[0]), takeText(row[1]), std::move(content)};
        },
        [&](ChapterRecord& record) -> VoidResult {
            records.push_back(std::move(record));
            return {};
        },
        // The export fails, naming the chapter to mend, as it does for a text it cannot read.
        [&](const ChapterRecord& record, const std::string& reason) -> VoidResult {
            return fail(fmt::format("chapter '{}' of book '{}' cannot be read: {}", record.name,
                                    bookName, reason));
        },
        progress);
    if (!read)
        return fail(std::move(read.error()));
    return records;
}

VoidResult forEachChapter(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                          const std::function<VoidResult(WorkspaceChapterRecord&)>& onChapter,
                          const UnreadableChapterHandler& onUnreadable, host::JobProgress* progress)
{
    return readOrderedChapters<WorkspaceChapterRecord>(
        store, "series.slug, books.slug, chapters.slug, chapters.name, books.name, series.name",
        "AND (?1 = '' OR series.slug = ?1) AND (?2 = '' OR books.slug = ?2)",
        {seriesSlug, bookSlug},
        [](SqlRow& row, std::string content) {
            return WorkspaceChapterRecord{takeText(row[0]),  takeText(row[1]), takeText(row[2]),
                                          takeText(row[3]),  takeText(row[4]), takeText(row[5]),
                                          std::move(content)};
        },
        onChapter, onUnreadable, progress);
}

} // namespace fenn::store
