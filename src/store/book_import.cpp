/*
 * Adds a whole book in one transaction: addFilledBook finds or creates the series, inserts the
 * book, feeds its chapters to a ChapterInserter and reads the tree back. Every step returns its
 * failure at once, which makes the transaction undo the steps before it.
 */
#include "book_import.h"

#include "host/job_progress.h"
#include "slug.h"
#include "store_transaction.h"
#include "structure_rows.h"
#include "workspace_tree_ops.h"

namespace fenn::store {

VoidResult ChapterInserter::add(const std::string& name, std::string content)
{
    static const std::string kInsertChapter =
        "INSERT INTO chapters (book_id, name, slug, position, content) VALUES (?, ?, ?, ?, ?)";
    const std::string trimmed = trimName(name);
    // Built in place: a brace list would copy the chapter's text once more.
    SqlParams params;
    params.reserve(5);
    params.emplace_back(m_bookId);
    params.emplace_back(trimmed);
    params.emplace_back(uniqueSlug(slugify(trimmed)));
    // The position moves on even if the insert then fails, so after a failure the caller should
    // give up the whole book, as addFilledBook does.
    params.emplace_back(m_position++);
    params.emplace_back(std::move(content));
    return storeRun(m_store, kInsertChapter, params);
}

// Knows just the slugs this inserter has given out, hence the need for a book without chapters.
// With "intro" and "intro-2" taken, a first repeat of "intro" tries "intro-2", settles on
// "intro-3" and remembers 4 for the next one.
std::string ChapterInserter::uniqueSlug(const std::string& base)
{
    std::string slug = base;
    if (m_taken.contains(slug)) {
        // Suffixes below the remembered one were taken before and still are.
        auto& next = m_nextSuffix.try_emplace(base, 2).first->second;
        do
            slug = base + "-" + std::to_string(next++);
        while (m_taken.contains(slug));
    }
    m_taken.insert(slug);
    return slug;
}

namespace {

struct SeriesRow
{
    std::int64_t id = 0;
    std::string slug;
};

// May insert a series, so it has to run inside the caller's transaction; otherwise a later failure
// would leave an empty series behind.
Result<SeriesRow> destinationSeries(Store& store, const BookDestination& destination)
{
    if (!destination.seriesSlug.empty()) {
        auto id = seriesIdBySlug(store, destination.seriesSlug);
        if (!id)
            return fail(std::move(id.error()));
        return SeriesRow{*id, destination.seriesSlug};
    }
    auto series = newItem(store, destination.newSeriesName, {ItemKind::Series});
    if (!series)
        return fail(std::move(series.error()));
    auto id = insertSeries(store, series->name, series->slug, series->position);
    if (!id)
        return fail(std::move(id.error()));
    return SeriesRow{*id, series->slug};
}

} // namespace

Result<AddedBook> addFilledBook(Store& store, const BookDestination& destination,
                                const std::string& bookName,
                                const std::vector<FilledChapter>& chapters,
                                host::JobProgress* progress)
{
    return inTransaction(store, [&]() -> Result<AddedBook> {
        auto series = destinationSeries(store, destination);
        if (!series)
            return fail(std::move(series.error()));
        auto book = newItem(store, bookName, {ItemKind::Book, series->id});
        if (!book)
            return fail(std::move(book.error()));
        auto bookId = insertBook(store, series->id, book->name, book->slug, book->position);
        if (!bookId)
            return fail(std::move(bookId.error()));
        ChapterInserter inserter(store, *bookId);
        std::int64_t done = 0;
        for (const FilledChapter& chapter : chapters) {
            // Checked before each chapter, so a stop takes effect within one insert.
            if (host::stopRequested(progress))
                return fail(host::cancelledError());
            if (auto added = inserter.add(chapter.name, chapter.content); !added)
                return fail(std::move(added.error()));
            host::reportProgress(progress, ++done, std::int64_t(chapters.size()));
        }
        // Read before the commit, yet it includes the new rows, as a connection sees its own
        // writes. If this read fails, the book is not kept either.
        auto tree = loadWorkspaceTree(store);
        if (!tree)
            return fail(std::move(tree.error()));
        return AddedBook{std::move(*tree), series->slug, book->slug};
    });
}

} // namespace fenn::store
