#pragma once

#include "chapter_records.h"
#include "store_access.h"

#include <cstdint>
#include <string>
#include <vector>

namespace fenn::store {

// Each chapter keeps its newest snapshots, at most this many.
inline constexpr int kHistoryLimit = 15;

// Copies the chapter's content as stored (callers save first) into its history and drops every
// snapshot beyond 15: the one just taken always stays, of the others the newest (by saved_at,
// then by the higher id). One transaction.
[[nodiscard]] VoidResult snapshotChapter(Store& store, const std::string& seriesSlug,
                                         const std::string& bookSlug,
                                         const std::string& chapterSlug);

// The chapter's snapshots, newest first, each with its stored text and label.
[[nodiscard]] Result<std::vector<SnapshotRecord>>
listChapterSnapshots(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                     const std::string& chapterSlug);

// The snapshot's stored text; fails with "snapshot <id> not found" (NotFound), and with the JSON
// parser's message when the text is not JSON.
[[nodiscard]] Result<std::string> loadSnapshot(Store& store, std::int64_t snapshotId);

// Writes the snapshot's stored text as the chapter's content, after keeping the current content as
// a snapshot of its own, so that a restore can itself be undone from the history. The restored
// snapshot stays in the history. A restore is not writing: the words of the day stay as they
// were, and the chapter's kept word count is dropped. One transaction: on failure nothing
// changes.
[[nodiscard]] VoidResult restoreSnapshot(Store& store, const std::string& seriesSlug,
                                         const std::string& bookSlug,
                                         const std::string& chapterSlug, std::int64_t snapshotId);

// A chapter's new stored text, as the document library writes it.
struct ChapterTextChange
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    std::string storedText;
};

// A change of many chapters at once (a replace across the workspace): each chapter's content as
// stored is first kept as a snapshot labelled `label`, then its new text is written. One
// transaction: when any chapter cannot be changed (one that no longer exists among them), no
// chapter and no history changes.
[[nodiscard]] VoidResult changeChapterTexts(Store& store,
                                            const std::vector<ChapterTextChange>& changes,
                                            const std::string& label);

// One chapter of such a change, inside the caller's transaction (store_transaction.h), for a
// caller that changes chapters one at a time and so holds one chapter's new text at once: the
// content as stored kept as a snapshot labelled `label`, then the new text written. Fails with
// "chapter '<chapterSlug>' not found" (NotFound) when the chapter no longer exists.
[[nodiscard]] VoidResult changeChapterTextWithin(Store& store, const ChapterTextChange& change,
                                                 const std::string& label);

} // namespace fenn::store
