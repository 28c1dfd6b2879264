#include "chapter_word_counts.h"

#include "document/chapter_words.h"
#include "host/logging.h"
#include "store/chapter_content.h"
#include "store/item_path.h"

namespace fenn::workspace {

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
        const auto words = document::countStoredChapterWords(record->content);
        if (!words)
            host::moduleLogger("fenn_workspace::chapter_word_counts")
                ->warn("chapter {} cannot be read, counted as no words: {}", path,
                       words.error().message);
        counts.emplace(path, words.value_or(0));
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
