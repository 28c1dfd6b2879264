/*
 * Combines the workspace tree with kept counts, targets and daily words into figures for display,
 * without touching the store. Totals are built from the bottom up: chapters into their book, books
 * into their series, series into the workspace. Counts and targets are found by paths made from
 * slugs, and a missing one reads as zero, so totals are complete only once uncountedChapters finds
 * nothing left to count.
 */
#include "writing_statistics.h"

#include "item_path.h"

namespace fenn::store {

namespace {

template <typename Map, typename Key> auto valueOr0(const Map& map, const Key& key)
{
    const auto found = map.find(key);
    // The fallback is value-initialized: 0 for a plain number, three zeros for a ChapterCount.
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

// Adds the counts of a part (a chapter, a book, a series) to the whole it is in.
template <typename Part, typename Whole> void addCounts(const Part& part, Whole& whole)
{
    whole.words += part.words;
    whole.characters += part.characters;
    whole.charactersWithoutSpaces += part.charactersWithoutSpaces;
}

} // namespace

WorkspaceTotals totalWords(const WorkspaceTree& tree, const ChapterWordCounts& counts,
                           const WordTargets& targets)
{
    WorkspaceTotals totals;
    for (const SeriesNode& series : tree.series) {
        SeriesTotal seriesTotal{series.name, series.slug, 0, {}};
        for (const BookNode& book : series.books) {
            const std::string path = bookPath(series.slug, book.slug);
            BookTotal bookTotal{book.name, book.slug, 0, valueOr0(targets, path), {}};
            for (const ChapterRef& chapter : book.chapters) {
                const std::string chapterKey = chapterPath(series.slug, book.slug, chapter.slug);
                const ChapterCount count = valueOr0(counts, chapterKey);
                bookTotal.chapters.push_back({chapter.name, chapter.slug, count.words,
                                              valueOr0(targets, chapterKey), count.characters,
                                              count.charactersWithoutSpaces});
                addCounts(bookTotal.chapters.back(), bookTotal);
            }
            // Added only after the book's last chapter, so that finished sums move up: books of
            // 800 and 200 words give their series 1000.
            addCounts(bookTotal, seriesTotal);
            seriesTotal.books.push_back(std::move(bookTotal));
        }
        addCounts(seriesTotal, totals);
        totals.series.push_back(std::move(seriesTotal));
    }
    return totals;
}

std::vector<ChapterSlugs> uncountedChapters(const WorkspaceTree& tree,
                                            const ChapterWordCounts& counts,
                                            const std::string& onlyBook)
{
    std::vector<ChapterSlugs> chapters;
    for (const SeriesNode& series : tree.series) {
        for (const BookNode& book : series.books) {
            // onlyBook is a path as bookPath makes it; empty text takes in every book.
            if (!onlyBook.empty() && bookPath(series.slug, book.slug) != onlyBook)
                continue;
            for (const ChapterRef& chapter : book.chapters)
                if (!counts.contains(chapterPath(series.slug, book.slug, chapter.slug)))
                    chapters.push_back({series.slug, book.slug, chapter.slug});
        }
    }
    return chapters;
}

std::vector<std::int64_t> wordsPerDay(const WritingDays& days, QDate last, int count)
{
    std::vector<std::int64_t> words;
    // A negative count would turn into a huge size in the cast; with zero or less the loop adds
    // nothing and the result is empty.
    words.reserve(static_cast<std::size_t>(std::max(0, count)));
    // Oldest day first: a count of 3 ending on 10 March gives the 8th, 9th and 10th, with 0 for a
    // day without an entry.
    for (int back = count - 1; back >= 0; --back)
        words.push_back(valueOr0(days, last.addDays(-back)));
    return words;
}

} // namespace fenn::store
