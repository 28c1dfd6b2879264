#pragma once

#include "host/job_progress.h"
#include "host/result.h"
#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata.h"

#include <QThread>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The bytes of the manuscript of one book as a PDF, laid out as the DOCX manuscript is: the
// title page, then each chapter on a new page under its name, 12-point type double-spaced on
// pages with one-inch margins, ordinary paragraphs indented half an inch, centred ones centred,
// bold and italic kept, the metadata's submission settings applied (paper, font, title page,
// running header "Surname / TITLE / page" on every page after the first, scene-break mark). The
// text is real text in fonts embedded as subsets; the document information names the book as
// title and the metadata's author. A long book is laid out in up to `threads` parts side by side
// (eight at most; by default one per processor core the process may run on) and the parts joined;
// the pages are the same as laid out in one. Needs a QGuiApplication (its font database); fails
// without. With `progress`, the pages drawn are reported (from the parts' threads too) against
// an estimate of the book's pages, and a request to stop ends the layout with
// host::cancelledError().
[[nodiscard]] Result<std::string> buildManuscriptPdf(std::string_view bookName,
                                                     const ExportMetadata& metadata,
                                                     const std::vector<BookChapter>& chapters,
                                                     int threads = QThread::idealThreadCount(),
                                                     host::JobProgress* progress = nullptr);

} // namespace fenn::publishing
