#pragma once

#include "store/store_access.h"
#include "store/writing_statistics.h"

#include <vector>

namespace fenn::workspace {

// The words of chapters that have no kept count (never saved by the writer since the record
// began, imported, or restored from a snapshot), counted from their stored text as the editor
// counts them, by chapter path. A chapter whose text cannot be read counts 0, and the log says so.
[[nodiscard]] Result<store::ChapterWordCounts>
countChapters(store::Store& store, const std::vector<store::ChapterSlugs>& chapters);

} // namespace fenn::workspace
