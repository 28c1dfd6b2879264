#include "chapter_word_counts.h"

#include "document/chapter_words.h"
#include "host/logging.h"
#include "store/chapter_content.h"
#include "store/item_path.h"

namespace fenn::workspace {

store::ChapterCount keptCount(const document::TextCounts& counts)
{
    return {counts.words, counts.characters, counts.charactersWithoutSpaces};
}

Result<store::ChapterWordCounts> countChapters(store::Store& store,
                                               const std::vector<store::ChapterSlugs>& chapters)
{
    store::ChapterWordCounts counts;
    counts.reserve(chapters.size());
    for (const store::ChapterSlugs& chapter : chapters) {
        auto record = store::loadChapter(store, chapter.series, chapter.book, chapter.chapter);
        if (!record)
            return fail(std::move(record.error()));
        const std::string path = store::chapterPath(chapter.series, chapter.book, chapter.chapter);
        const auto counted = document::countStoredChapterText(record->content);
        if (!counted)
            host::moduleLogger("fenn_workspace::chapter_word_counts")
                ->warn("chapter {} cannot be read, counted as no words: {}", path, counted.error().message);
        counts.emplace(path, keptCount(counted.value_or(document::TextCounts{})));
    }
    return counts;
}

Result<store::ChapterWordCounts> countUncounted(store::Store& store,
                                                const store::WorkspaceTree& tree,
                                                const store::ChapterWordCounts& counts,
                                                const std::string& onlyBook)
{
    return countChapters(store, store::uncountedChapters(tree, counts, onlyBook));
}

} // namespace fenn::workspace
