#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "publishing/import/manuscript.h"
#include "publishing/import/manuscript_chapters.h"
#include "store/book_import.h"
#include "store/store_access.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

enum class ManuscriptFormat { Docx, Markdown, Text };

// What one manuscript import may take on, as for an EPUB (epub_reader.h): a file beyond a bound
// is refused with a clear error (TooLarge) before the machine's memory is spent. A million-word
// novel is some 7 MB of text in about 30,000 paragraphs.
inline constexpr std::size_t kMaxManuscriptParagraphs = 500'000; // notes' paragraphs included
inline constexpr std::uint64_t kMaxManuscriptTextBytes = std::uint64_t{128} << 20;

// The format of a manuscript file by its name's extension, in any letter case: ".docx",
// ".md" or ".markdown", ".txt"; nothing for any other.
std::optional<ManuscriptFormat> manuscriptFormatOf(std::string_view path);

// The extensions of the manuscripts read, without dots, in the order a file dialog offers them:
// docx, md, markdown, txt.
std::vector<std::string> manuscriptExtensions();

inline constexpr const char* kNotText = "it does not look like text";

// Reads a manuscript's bytes in its format: DOCX fails as readDocx says; Markdown and text whose
// bytes are no text (looksLikeText) fail with kNotText (Unsupported, the Text format); a
// manuscript beyond the bounds above fails with TooLarge. A text or Markdown file larger than the
// text bound is refused before it is read, and so is a DOCX whose document names more paragraphs
// than the paragraph bound; what the readers make is counted against both bounds again.
[[nodiscard]] Result<Manuscript> readManuscript(ManuscriptFormat format, std::string_view bytes);

// The name a book imported from `path` gets unless the writer changes it: the title found in
// the document, else the file's name without its folder and extension.
std::string manuscriptBookName(const ManuscriptBook& book, std::string_view path);

// Adds the split manuscript to the open workspace as one new book named `bookName`, its chapters
// in order, in one transaction (store::addFilledBook): all of it, or nothing. With `progress`
// the chapters added are reported, and a request to stop adds nothing.
[[nodiscard]] Result<store::AddedBook> addManuscriptBook(store::Store& store,
                                                         const store::BookDestination& destination,
                                                         const std::string& bookName,
                                                         const ManuscriptBook& book,
                                                         host::JobProgress* progress = nullptr);

} // namespace fenn::publishing
