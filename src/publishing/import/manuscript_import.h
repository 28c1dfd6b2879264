#pragma once

#include "host/result.h"
#include "publishing/import/manuscript.h"
#include "publishing/import/manuscript_chapters.h"
#include "store/book_import.h"
#include "store/store_access.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

enum class ManuscriptFormat { Docx, Markdown, Text };

// The format of a manuscript file by its name's extension, in any letter case: ".docx",
// ".md" or ".markdown", ".txt"; nothing for any other.
std::optional<ManuscriptFormat> manuscriptFormatOf(std::string_view path);

// The extensions of the manuscripts read, without dots, in the order a file dialog offers them:
// docx, md, markdown, txt.
std::vector<std::string> manuscriptExtensions();

inline constexpr const char* kNotText = "it does not look like text";

// Reads a manuscript's bytes in its format. DOCX fails as readDocx says; Markdown and text whose
// bytes are no text (looksLikeText) fail with kNotText (Unsupported, the Text format).
[[nodiscard]] Result<Manuscript> readManuscript(ManuscriptFormat format, std::string_view bytes);

// The name a book imported from `path` gets unless the writer changes it: the title found in
// the document, else the file's name without its folder and extension.
std::string manuscriptBookName(const ManuscriptBook& book, std::string_view path);

// Adds the split manuscript to the open workspace as one new book named `bookName`, its chapters
// in order, in one transaction (store::addFilledBook): all of it, or nothing.
[[nodiscard]] Result<store::AddedBook> addManuscriptBook(store::Store& store,
                                                         const store::BookDestination& destination,
                                                         const std::string& bookName,
                                                         const ManuscriptBook& book);

} // namespace fenn::publishing
