#pragma once

#include "host/result.h"
#include "publishing/epub_chapter.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenn::publishing {

// The Dublin Core names copied from an EPUB, in the order they are looked up and stored.
inline constexpr const char* kEpubMetadataNames[] = {"title",      "creator",     "language",
                                                     "publisher",  "description", "date",
                                                     "identifier", "subject",     "rights"};

// One chapter of an EPUB as it is imported.
struct EpubChapter
{
    std::string name; // the chapter's title, or "Chapter " + its 1-based spine position
    std::vector<std::string> paragraphs;
    bool operator==(const EpubChapter&) const = default;
};

// Everything an import takes from an EPUB.
struct EpubContent
{
    // Name and trimmed text of each metadata element found with text, in kEpubMetadataNames order.
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<EpubChapter> chapters; // the usable spine documents, in spine order
};

// Reads an EPUB held in memory; only reads, changes nothing. Fails with the ZIP reader's text for
// bytes that are not a ZIP archive, "META-INF/container.xml not found in EPUB", "rootfile not
// found in container.xml", "full-path attribute missing on rootfile", "OPF file '<path>' not
// found in EPUB", a malformed percent escape in an href, and a damaged or oversized entry.
// Spine entries without a manifest item, of a media type without "html", or whose entry is
// missing or empty are skipped.
[[nodiscard]] Result<EpubContent> readEpub(std::string_view epub);

// The value of one metadata name, or nothing.
const std::string* epubMetadata(const EpubContent& content, std::string_view name);

} // namespace fenn::publishing
