#pragma once

#include "store/store_access.h"
#include "store/writing_statistics.h"

#include <string>
#include <vector>

namespace fenn::workspace {

// A chapter whose words could not be counted: its stored text cannot be read.
struct UncountableChapter
{
    store::ChapterSlugs chapter;
    std::string reason;
    bool operator==(const UncountableChapter&) const = default;
};

struct CountedChapters
{
    // By chapter path; an uncountable chapter counts 0.
    store::ChapterWordCounts counts;
    std::vector<UncountableChapter> uncountable;
};

// The words of chapters that have no kept count (never saved by the writer since the record
// began, imported, or restored from a snapshot), counted from their stored text as the editor
// counts them. A chapter whose text cannot be read, or whose row the file cannot give, counts 0,
// is listed and logged, and the others are still counted.
[[nodiscard]] CountedChapters countChapters(store::Store& store,
                                            const std::vector<store::ChapterSlugs>& chapters);

} // namespace fenn::workspace
