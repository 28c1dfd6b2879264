#pragma once

#include "host/result.h"
#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata.h"
#include "publishing/formats/export_time.h"

#include <optional>
#include <span>
#include <string>

namespace fenn::publishing {

struct EpubBook
{
    std::string title;
    ExportMetadata metadata;
    std::span<const BookChapter> chapters;          // name and content of each, in order
    std::optional<std::string> identifier;          // a new "urn:uuid:" identifier when absent
};

// The bytes of the EPUB 3 file of one book: every entry stored, "mimetype" first. `modified` is
// the package's dcterms:modified and every entry's time.
[[nodiscard]] Result<std::string> buildEpub(const EpubBook& book, ExportTime modified);

// "001" to "999", then "1000" and on: the number in a chapter's file name and manifest id.
std::string epubChapterNumber(std::size_t number);

} // namespace fenn::publishing
