#pragma once

#include "chapter_records.h"
#include "store_access.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
// read: " and SQLite's reason.
[[nodiscard]] Result<std::vector<ChapterRecord>>
loadBookChapters(Store& store, const std::string& seriesSlug, const std::string& bookSlug);

// Told of a chapter whose row the file cannot give (a damaged page): where it is, with its names
// (its content empty), and SQLite's reason.
using UnreadableChapterHandler =
    std::function<VoidResult(const WorkspaceChapterRecord&, const std::string& reason)>;

// The chapters of one series, or of one book when `bookSlug` is not empty, or of the whole
// workspace when `seriesSlug` is empty too, in tree order, read as the above and handed to
// `onChapter` one at a time, so that the caller need not hold every chapter's text at once (the
// archive export and search). The first failure, of the read or of `onChapter`, ends it; with
// `onUnreadable`, a chapter the file cannot give is handed to it instead and the others are still
// read, each once.
[[nodiscard]] VoidResult
forEachChapter(Store& store, const std::string& seriesSlug, const std::string& bookSlug,
               const std::function<VoidResult(WorkspaceChapterRecord&)>& onChapter,
               const UnreadableChapterHandler& onUnreadable = {});

} // namespace fenn::store
