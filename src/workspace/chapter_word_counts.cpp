/*
 * Counts chapters from their stored text and returns the counts by chapter path. countUncounted
 * compares a tree with the counts already held and hands the chapters left over to countChapters,
 * which loads and counts them one at a time. An unreadable chapter costs only its own count, but
 * one that is not stored ends the run, and the counts made so far are not returned.
 */
#include "chapter_word_counts.h"

#include "document/chapter_words.h"
#include "host/logging.h"
#include "store/chapter_content.h"
#include "store/item_path.h"

namespace fenn::workspace {

store::ChapterCount keptCount(const document::TextCounts& counts)
{
    // Matched to the fields of ChapterCount by position, so the order here must follow the order
    // there.
    return {counts.words, counts.characters, counts.charactersWithoutSpaces};
}

Result<store::ChapterWordCounts> countChapters(store::Store& store,
                                               const std::vector<store::ChapterSlugs>& chapters,
                                               std::vector<UncountableChapter>* uncountable)
{
    store::ChapterWordCounts counts;
    counts.reserve(chapters.size());
    for (const store::ChapterSlugs& chapter : chapters) {
        const std::string path = store::chapterPath(chapter.series, chapter.book, chapter.chapter);
        auto record = store::loadChapter(store, chapter.series, chapter.book, chapter.chapter);
        // A chapter of the tree that is not stored (the tree is stale) fails the count; one whose
        // row the file cannot give counts 0 below, as one whose text cannot be read.
        if (!record && record.error().kind == ErrorKind::NotFound)
            return fail(std::move(record.error()));
        // A failed load is turned into a failed count, so that one branch below logs and lists
        // both kinds of failure.
        const auto counted = record ? document::countStoredChapterText(record->content)
                                    : Result<document::TextCounts>(fail(record.error()));
        if (!counted) {
            host::moduleLogger("fenn_workspace::chapter_word_counts")
                ->warn("chapter {} cannot be read, counted as no words: {}", path,
                       counted.error().message);
            // Added to what the caller's list already holds; the list is not cleared first.
            if (uncountable)
                uncountable->push_back({chapter, counted.error().message});
        }
        // A failed chapter is entered too, with zeros, so once the caller has added these counts
        // it is no longer among the uncounted. A chapter given twice keeps its first count.
        counts.emplace(path, keptCount(counted.value_or(document::TextCounts{})));
    }
    return counts;
}

Result<store::ChapterWordCounts> countUncounted(store::Store& store,
                                                const store::WorkspaceTree& tree,
                                                const store::ChapterWordCounts& counts,
                                                const std::string& onlyBook,
                                                std::vector<UncountableChapter>* uncountable)
{
    return countChapters(store, store::uncountedChapters(tree, counts, onlyBook), uncountable);
}

} // namespace fenn::workspace
