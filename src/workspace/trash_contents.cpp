/*
 * Adds chapter and word totals to what the store tells about trashed items and about items still
 * in place. The listing, the loss of a deletion and the summary of an item each take a list of
 * chapters from the store and pass it through a word counter made for that call. The counter
 * prefers the kept counts and turns to a chapter's stored text only when there is none. Nothing is
 * written, and an error of the store ends the call.
 */
#include "trash_contents.h"

#include "document/chapter_words.h"
#include "host/logging.h"
#include "store/writing_record.h"

#include <unordered_map>

namespace fenn::workspace {

namespace {

// Counts chapters' words as they are needed, reading the kept counts once.
class WordCounter
{
public:
    explicit WordCounter(store::Store& store) : m_store(store) {}

    Result<std::int64_t> wordsOf(const store::StoredChapter& chapter)
    {
        // Loaded at the first chapter, so a call that meets no chapters does not read the counts
        // at all. A failed load leaves the flag unset.
        if (!m_loaded) {
            auto kept = store::loadChapterWordCounts(m_store);
            if (!kept)
                return fail(std::move(kept.error()));
            m_kept.swap(*kept);
            m_loaded = true;
        }
        if (const auto found = m_kept.find(chapter.path); found != m_kept.end())
            return found->second.words;
        auto text = store::storedChapterText(m_store, chapter.id);
        if (!text)
            return fail(std::move(text.error()));
        const auto words = document::countStoredChapterWords(*text);
        // A text that cannot be parsed is logged and counts as 0 words, so one damaged chapter
        // does not block the whole list; failing to fetch the text is still an error.
        if (!words)
            host::moduleLogger("fenn_workspace::trash_contents")
                ->warn("chapter {} cannot be read, counted as no words: {}", chapter.path,
                       words.error().message);
        return words.value_or(0);
    }

private:
    store::Store& m_store;
    store::ChapterWordCounts m_kept;
    bool m_loaded = false;
};

} // namespace

Result<std::vector<TrashItem>> listTrashItems(store::Store& store)
{
    auto entries = store::listTrash(store);
    if (!entries)
        return fail(std::move(entries.error()));
    auto chapters = store::trashedChapters(store);
    if (!chapters)
        return fail(std::move(chapters.error()));
    std::unordered_map<std::int64_t, WordsInChapters> held;
    WordCounter counter(store);
    for (const store::TrashedChapter& chapter : *chapters) {
        auto words = counter.wordsOf(chapter.chapter);
        if (!words)
            return fail(std::move(words.error()));
        // The first chapter of an entry creates its sum at zero, so chapters may come in any
        // order.
        WordsInChapters& sum = held[chapter.entry()];
        ++sum.chapters;
        sum.words += *words;
    }
    std::vector<TrashItem> items;
    items.reserve(entries->size());
    for (store::TrashEntry& entry : *entries) {
        // Looked up before the entry is moved from on the next line. An entry that holds no
        // chapters gets zeros.
        const WordsInChapters sum = held[entry.id];
        items.push_back({std::move(entry), sum.chapters, sum.words});
    }
    return items;
}

Result<WordsInChapters> lossOfDeleting(store::Store& store, std::optional<std::int64_t> id)
{
    auto chapters = store::trashedChapters(store);
    if (!chapters)
        return fail(std::move(chapters.error()));
    WordsInChapters lost;
    WordCounter counter(store);
    for (const store::TrashedChapter& chapter : *chapters) {
        // Without an `id` every trashed chapter is counted, as for emptying the trash; with one,
        // only those held by that entry.
        if (id && !chapter.heldBy(*id))
            continue;
        auto words = counter.wordsOf(chapter.chapter);
        if (!words)
            return fail(std::move(words.error()));
        ++lost.chapters;
        lost.words += *words;
    }
    return lost;
}

Result<ItemSummary> summarizeItem(store::Store& store, const store::ItemAddress& item)
{
    auto contents = store::itemContents(store, item);
    if (!contents)
        return fail(std::move(contents.error()));
    ItemSummary summary;
    // The number of snapshots comes ready from the store; only the words have to be added up
    // chapter by chapter.
    summary.snapshots = contents->snapshots;
    WordCounter counter(store);
    for (const store::StoredChapter& chapter : contents->chapters) {
        auto words = counter.wordsOf(chapter);
        if (!words)
            return fail(std::move(words.error()));
        ++summary.held.chapters;
        summary.held.words += *words;
    }
    return summary;
}

} // namespace fenn::workspace
