/*
 * Joins the workspace tree with plans, word targets and word counts into rows of books and
 * chapters, and sums those rows. The tree decides which rows exist and in what order; the other
 * sources are looked up by item path and fall back to an empty plan or 0. Reading first settles
 * the scope, then loads each source, then builds the rows, so a failure on the way returns an
 * error and no partial outline. The totals are computed from the rows on each call, not stored.
 */
#include "workspace/outline.h"

#include "chapter_word_counts.h"
#include "store/item_path.h"
#include "store/word_targets.h"

#include <algorithm>

namespace fenn::workspace {

std::int64_t OutlineBook::words() const
{
    std::int64_t sum = 0;
    for (const OutlineChapter& chapter : chapters)
        sum += chapter.words;
    return sum;
}

std::int64_t OutlineBook::totalTarget() const
{
    // The book's own target wins even when the chapters add up to something else: with 50000 on
    // the book and chapters of 2000 and 3000 the result is 50000; with 0 on the book it is 5000.
    if (target > 0)
        return target;
    std::int64_t sum = 0;
    for (const OutlineChapter& chapter : chapters)
        sum += chapter.target;
    return sum;
}

std::int64_t Outline::words() const
{
    std::int64_t sum = 0;
    for (const OutlineBook& book : books)
        sum += book.words();
    return sum;
}

std::int64_t Outline::target() const
{
    std::int64_t sum = 0;
    for (const OutlineBook& book : books)
        sum += book.totalTarget();
    return sum;
}

std::size_t Outline::chapterCount() const
{
    std::size_t count = 0;
    for (const OutlineBook& book : books)
        count += book.chapters.size();
    return count;
}

std::optional<double> progressOf(std::int64_t words, std::int64_t target)
{
    // Keeps the division below from meeting zero. Negative `words` count as 0 and there is no
    // upper limit: 1500 words towards 1000 give 1.5.
    if (target <= 0)
        return std::nullopt;
    return double(std::max<std::int64_t>(0, words)) / double(target);
}

Result<Outline> readOutline(store::Store& store, const store::WorkspaceTree& tree,
                            const OutlineScope& scope, const store::ChapterWordCounts* counts)
{
    const auto series = std::ranges::find(tree.series, scope.seriesSlug, &store::SeriesNode::slug);
    if (series == tree.series.end())
        return fail(ErrorKind::NotFound, "series '" + scope.seriesSlug + "' not found");
    std::vector<const store::BookNode*> books;
    for (const store::BookNode& book : series->books)
        if (scope.bookSlug.empty() || book.slug == scope.bookSlug)
            books.push_back(&book);
    // An empty list is an error only when a book was named; a series without books gives an
    // outline without rows.
    if (!scope.bookSlug.empty() && books.empty())
        return fail(ErrorKind::NotFound, "book '" + scope.bookSlug + "' not found");

    auto plans = store::loadItemPlans(store, scope.seriesSlug, scope.bookSlug);
    if (!plans)
        return fail(std::move(plans.error()));
    auto targets = store::loadWordTargets(store);
    if (!targets)
        return fail(std::move(targets.error()));
    // Declared outside the branch because `counts` may be pointed at it and is used until the rows
    // are built.
    store::ChapterWordCounts stored;
    if (!counts) {
        auto kept = store::loadChapterWordCounts(store);
        if (!kept)
            return fail(std::move(kept.error()));
        stored = std::move(*kept);
        counts = &stored;
    }
    // Chapters without a kept count are gathered first, so that a single call counts them all.
    std::vector<store::ChapterSlugs> uncounted;
    for (const store::BookNode* book : books)
        for (const store::ChapterRef& chapter : book->chapters)
            if (!counts->contains(store::chapterPath(series->slug, book->slug, chapter.slug)))
                uncounted.push_back({series->slug, book->slug, chapter.slug});
    auto counted = countChapters(store, uncounted);
    if (!counted)
        return fail(std::move(counted.error()));

    // Moves the plan out of the map, so each path may be asked for only once; a second lookup
    // would find a moved-from plan.
    const auto planOf = [&](const std::string& path) {
        const auto found = plans->find(path);
        return found == plans->end() ? store::ItemPlan{} : std::move(found->second);
    };
    // A path without an entry reads as 0, which is also how the rows say that there is no target.
    const auto numberAt = [](const auto& map, const std::string& path) -> std::int64_t {
        const auto found = map.find(path);
        return found == map.end() ? 0 : found->second;
    };
    const auto wordsAt = [](const store::ChapterWordCounts& map,
                            const std::string& path) -> std::int64_t {
        const auto found = map.find(path);
        return found == map.end() ? 0 : found->second.words;
    };
    Outline outline{scope, series->name, {}};
    outline.books.reserve(books.size());
    for (const store::BookNode* book : books) {
        const std::string bookPath = store::bookPath(series->slug, book->slug);
        OutlineBook row{book->name, book->slug, planOf(bookPath), numberAt(*targets, bookPath), {}};
        row.chapters.reserve(book->chapters.size());
        for (const store::ChapterRef& chapter : book->chapters) {
            const std::string path = store::chapterPath(series->slug, book->slug, chapter.slug);
            const auto known = counts->find(path);
            // The kept count is preferred, then the one just made; a chapter in neither shows 0
            // words.
            row.chapters.push_back(
                {chapter.name, chapter.slug, planOf(path),
                 known != counts->end() ? known->second.words : wordsAt(*counted, path),
                 numberAt(*targets, path)});
        }
        outline.books.push_back(std::move(row));
    }
    return outline;
}

} // namespace fenn::workspace
