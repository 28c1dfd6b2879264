/*
 * Turns a chapter's stored snapshots into the rows of its history, in the order the store gives
 * them, counting the words of each from its text on every call. It fails only when the snapshots
 * themselves cannot be listed.
 */
#include "chapter_history.h"

#include "document/chapter_words.h"
#include "store/chapter_history.h"

namespace fenn::workspace {

Result<std::vector<HistoryEntry>> listChapterHistory(store::Store& store,
                                                     const std::string& seriesSlug,
                                                     const std::string& bookSlug,
                                                     const std::string& chapterSlug)
{
    auto snapshots = store::listChapterSnapshots(store, seriesSlug, bookSlug, chapterSlug);
    if (!snapshots)
        return fail(std::move(snapshots.error()));
    std::vector<HistoryEntry> entries;
    entries.reserve(snapshots->size());
    for (store::SnapshotRecord& snapshot : *snapshots) {
        // One damaged snapshot does not hide the others.
        const auto words = document::countStoredChapterWords(snapshot.content);
        // An unreadable text and an empty one both show 0 words; the flag is what tells them
        // apart.
        entries.push_back({snapshot.id, std::move(snapshot.savedAt), words.value_or(0),
                           words.has_value(), std::move(snapshot.label)});
    }
    return entries;
}

} // namespace fenn::workspace
