#pragma once

#include "host/result.h"
#include "publishing/import/epub_chapter.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fenn::publishing {

// The Dublin Core names copied from an EPUB, in the order they are looked up and stored.
inline constexpr const char* kEpubMetadataNames[] = {"title",      "creator",     "language",
                                                     "publisher",  "description", "date",
                                                     "identifier", "subject",     "rights"};

// What one import may take on, so that a hostile or broken book fails with a clear error long
// before the machine's memory is spent. Real books stay far below each bound: a million-word
// novel is some 7 MB of text in about 30,000 paragraphs.
inline constexpr std::uint64_t kMaxEpubDocumentBytes = std::uint64_t{32} << 20; // one XML file
inline constexpr std::size_t kMaxEpubDocumentMarkup = 1'000'000;             // tags in one XML file
inline constexpr std::size_t kMaxEpubParagraphs = 500'000;                   // in the whole book
inline constexpr std::uint64_t kMaxEpubTextBytes = std::uint64_t{128} << 20; // the whole book

inline constexpr const char* kNoReadableSpine = "no readable document in the EPUB's spine";

// One chapter of an EPUB as it is imported.
struct EpubChapter
{
    std::string name; // the chapter's title, or "Chapter " + its 1-based spine position
    std::vector<document::Block> blocks;
    // As the chapter's body states it, else as the spine's "page-progression-direction" does.
    document::Direction direction = document::Direction::Auto;
    bool operator==(const EpubChapter&) const = default;
};

// Everything an import takes from an EPUB.
struct EpubContent
{
    // Name and trimmed text of each metadata element found with text, in kEpubMetadataNames order.
    std::vector<std::pair<std::string, std::string>> metadata;
    std::vector<EpubChapter> chapters; // the usable spine documents, in spine order
    // The entries that were not well-formed XML and were read as HTML (the package document
    // first, then content documents in spine order, each once): the writer is told which.
    std::vector<std::string> readAsHtml;
};

// Reads an EPUB held in memory; only reads, changes nothing. The container document is looked for
// at the top and then one folder down; container and package elements count by local name.
// When the container is missing or broken, or names no entry of the archive (a folder), the
// archive's only .opf is the package document; the failures below are those of an archive that
// has no .opf or several. Documents that are not well-formed XML are read again as HTML and
// listed in `readAsHtml`. Fails with the ZIP reader's text for
// bytes that are not a ZIP archive (Unsupported, a ZIP format), "META-INF/container.xml not found
// in EPUB" (Unsupported, the EPUB format: an archive, but no book), "rootfile not found in
// container.xml", "full-path attribute missing on rootfile", "OPF file '<path>' not found in
// EPUB" and kNoReadableSpine when no spine entry gives a chapter (all Damaged, the EPUB format),
// a malformed percent escape in an href, a damaged or oversized entry, and a book beyond the
// bounds above (TooLarge).
// Spine entries without a manifest item, of a media type without "html", or whose entry is
// missing or empty are skipped.
[[nodiscard]] Result<EpubContent> readEpub(std::string_view epub);

// The value of one metadata name, or nothing.
const std::string* epubMetadata(const EpubContent& content, std::string_view name);

} // namespace fenn::publishing
