#pragma once

#include "publishing/book_chapter.h"
#include "publishing/export_metadata.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The main document part (word/document.xml) of the manuscript: a title page with the book name
// and the author ("Unknown" when absent), then each chapter on a new page under its name, set
// double-spaced in 12-point Times New Roman on A4 with one-inch margins.
std::string manuscriptDocumentXml(std::string_view bookName, const ExportMetadata& metadata,
                                  const std::vector<BookChapter>& chapters);

// The same part handed to `consume` in consecutive pieces of a few hundred kilobytes, so that a
// long book is never held whole before it is compressed.
void writeManuscriptDocument(std::string_view bookName, const ExportMetadata& metadata,
                             const std::vector<BookChapter>& chapters,
                             const std::function<void(std::string_view)>& consume);

} // namespace fenn::publishing
