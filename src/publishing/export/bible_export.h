#pragma once

#include "host/result.h"
#include "publishing/export/book_export.h"
#include "publishing/formats/book_chapter.h"
#include "store/bible.h"
#include "store/plan_lists.h"
#include "store/store_access.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace fenn::publishing {

// "Export Series Bible…": a series' bible, with the workspace's, laid out as a manuscript of
// its own in DOCX or PDF: a part per kind (in the order of the kinds list, kinds no longer in it
// after), and in each the entries by name, each under a heading with its name, then "Also: "
// and its aliases, its description and its notes.

// The parts of the book from `entries` and their notes (stored text by entry id). Notes that
// cannot be read fail it (Damaged), naming the entry.
[[nodiscard]] Result<std::vector<BookChapter>>
bibleChapters(const std::vector<store::BibleEntry>& entries,
              const std::unordered_map<std::int64_t, std::string>& notes,
              const std::vector<std::string>& kinds);

// The bible of the series `seriesSlug` (and the workspace's) as a DOCX or a PDF (which needs a
// QGuiApplication) titled "<series name> Bible", with `metadata` as a book's; EPUB is refused
// (Unsupported). A series not in the tree fails with NotFound.
[[nodiscard]] Result<ExportProduct> exportSeriesBible(BookExportFormat format, store::Store& store,
                                                      const std::string& seriesSlug,
                                                      const std::string& seriesName,
                                                      const ExportMetadata& metadata);

} // namespace fenn::publishing
