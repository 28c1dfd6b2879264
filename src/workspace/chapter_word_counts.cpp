#include "chapter_word_counts.h"

#include "document/chapter_words.h"
#include "host/logging.h"
#include "store/chapter_content.h"
#include "store/item_path.h"

namespace fenn::workspace {

CountedChapters countChapters(store::Store& store, const std::vector<store::ChapterSlugs>& chapters)
{
    CountedChapters counted;
    counted.counts.reserve(chapters.size());
    for (const store::ChapterSlugs& chapter : chapters) {
        const std::string path = store::chapterPath(chapter.series, chapter.book, chapter.chapter);
        auto record = store::loadChapter(store, chapter.series, chapter.book, chapter.chapter);
        const auto words = record ? document::countStoredChapterWords(record->content)
                                  : Result<std::int64_t>(fail(record.error()));
        if (!words) {
            host::moduleLogger("fenn_workspace::chapter_word_counts")
                ->warn("chapter {} cannot be read, counted as no words: {}", path, words.error());
            counted.uncountable.push_back({chapter, words.error()});
        }
        counted.counts.emplace(path, words.value_or(0));
    }
    return counted;
}

} // namespace fenn::workspace
