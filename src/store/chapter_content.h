#pragma once

#include "chapter_records.h"
#include "store_access.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fenn::host {
class JobProgress;
}

namespace fenn::store {

// A chapter is named by its three slugs: series, book, chapter. One in the Trash, or inside a book
// or series there, is not found by any of these and never written.

// Stored content text parsed as JSON (null for a chapter never saved), for counting a snapshot's
// words; text that is not JSON fails with the JSON parser's message.
[[nodiscard]] Result<ChapterContent> parseChapterContent(const SqlValue& stored);

// The chapter's row id; fails with "chapter '<chapterSlug>' not found" (NotFound).
[[nodiscard]] Result<std::int64_t> chapterIdBySlugs(Store& store, const std::string& seriesSlug,
                                                    const std::string& bookSlug,
                                                    const std::string& chapterSlug);

// Name, slug and stored content text; fails with "chapter '<chapterSlug>' not found"
// (NotFound).
[[nodiscard]] Result<ChapterRecord> loadChapter(Store& store, const std::string& seriesSlug,
                                                const std::string& bookSlug,
                                                const std::string& chapterSlug);

// Writes a document's stored text (as the document library writes it), unconditionally. A
// chapter that no longer exists is not an error: nothing changes.
[[nodiscard]] VoidResult saveChapterContent(Store& store, const std::string& seriesSlug,
                                            const std::string& bookSlug,
                                            const std::string& chapterSlug,
                                            const std::string& storedText);

// The chapters of one book in position order, read for the book writers; a book or series that
// does not exist gives none. Bytes that are not UTF-8 (a file damaged elsewhere) read as U+FFFD;
// a chapter the file cannot give fails them all with "chapter '<name>' of book '<book>' cannot be
// read: " and SQLite's reason. The order is read first and then each chapter's text on its own,
// so a writer on another connection waits for one chapter's read at most; a chapter deleted in
// between is left out. With `progress`, the chapters read are reported and a request to stop
// ends the read with host::cancelledError().
[[nodiscard]] Result<std::vector<ChapterRecord>>
loadBookChapters(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
                 host::JobProgress* progress = nullptr);

// Told of a chapter whose row the file cannot give (a damaged page): where it is, with its names
// (its content empty), and SQLite's reason.
using UnreadableChapterHandler =
    std::function<VoidResult(const WorkspaceChapterRecord&, const std::string& reason)>;

// The chapters of one series, or of one book when `bookSlug` is not empty, or of the whole
// workspace when `seriesSlug` is empty too, in tree order, read as the above and handed to
// `onChapter` one at a time, so that the caller need not hold every chapter's text at once (the
// archive export, search, a replace across chapters). `onChapter` may use the store: no statement
// is under way while it runs. Outside a transaction of the caller's, the reads are taken together
// in read transactions of a few milliseconds each, so a caller that writes in `onChapter` does it
// inside a transaction of its own (as the replace does). The first failure, of the read or of
// `onChapter`, ends it; with `onUnreadable`, a chapter the file cannot give is handed to it
// instead and the others are still read, each once. With `progress`, the chapters read are
// reported and a request to stop ends the read with host::cancelledError().
[[nodiscard]] VoidResult
forEachChapter(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
               const std::function<VoidResult(WorkspaceChapterRecord&)>& onChapter,
               const UnreadableChapterHandler& onUnreadable = {},
               host::JobProgress* progress = nullptr);

} // namespace fenn::store
