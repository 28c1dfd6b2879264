#pragma once

#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The main document part (word/document.xml) of the manuscript: a title page with the book name
// and the author ("Unknown" when absent), then each chapter on a new page under its name (in the
// "Heading 1" paragraph style), set double-spaced in 12-point Times New Roman on A4 with one-inch
// margins. The metadata's submission settings (manuscript_format.h) change the paper, the font, the
// title page and the scene breaks, and with the running header refer to the header part below.
std::string manuscriptDocumentXml(std::string_view bookName, const ExportMetadata& metadata,
                                  const std::vector<BookChapter>& chapters);

// The running header's part (word/header1.xml): "Surname / TITLE / " and the page number field,
// at the right, in the manuscript's font.
std::string runningHeaderXml(std::string_view bookName, const ExportMetadata& metadata);

} // namespace fenn::publishing
