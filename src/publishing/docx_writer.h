#pragma once

#include "host/result.h"
#include "publishing/book_chapter.h"
#include "publishing/export_metadata.h"
#include "publishing/export_time.h"

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// The zlib level the package parts are deflated with: zlib's default balance of size and speed.
inline constexpr int kDocxDeflateLevel = 6;

// The bytes of the manuscript DOCX package of one book: the chapters in order, of the metadata
// the author and the submission settings. Every entry carries `exportTime`, which the core
// properties record as well.
[[nodiscard]] Result<std::string> buildManuscriptDocx(std::string_view bookName,
                                                      const ExportMetadata& metadata,
                                                      const std::vector<BookChapter>& chapters,
                                                      ExportTime exportTime);

} // namespace fenn::publishing
