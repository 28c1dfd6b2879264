#pragma once

#include "host/result.h"
#include "publishing/formats/book_chapter.h"
#include "publishing/formats/export_metadata.h"
#include "publishing/formats/export_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The zlib level the package parts are deflated with: zlib's fastest. The 1,000,000-word book's
// DOCX is written in 0.33 s at it and 0.52 s at zlib's default of 6, and is 2.1 MB instead of
// 1.7 MB; every level is the same deflate to the programs that open it.
inline constexpr int kDocxDeflateLevel = 1;

// The bytes of the manuscript DOCX package of one book: the chapters in order, of the metadata
// the author and the submission settings. Every entry carries `exportTime`, which the core
// properties record as well.
[[nodiscard]] Result<std::string> buildManuscriptDocx(std::string_view bookName,
                                                      const ExportMetadata& metadata,
                                                      const std::vector<BookChapter>& chapters,
                                                      ExportTime exportTime);

} // namespace fenn::publishing
