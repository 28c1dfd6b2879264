#pragma once

#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "store/writing_statistics.h"

#include <string>
#include <vector>

namespace fenn::document {
struct TextCounts;
}

namespace fenn::workspace {

// A chapter whose words could not be counted: its stored text, or its row, cannot be read.
struct UncountableChapter
{
    store::ChapterSlugs chapter;
    std::string reason;
    bool operator==(const UncountableChapter&) const = default;
};

// The document library's counts of a chapter as the record keeps them.
store::ChapterCount keptCount(const document::TextCounts& counts);

// The words and characters of chapters that have no kept count (never saved by the writer since
// the record began, imported, restored from a snapshot, or counted by an earlier rule), counted
// from their stored text as the editor counts them, by chapter path. A chapter whose text cannot
// be read, or whose row the file cannot give, counts 0, the log says so and, with `uncountable`,
// it is listed there; the others are still counted. Fails when a chapter is not stored at all.
[[nodiscard]] Result<store::ChapterWordCounts>
countChapters(store::Store& store, const std::vector<store::ChapterSlugs>& chapters,
              std::vector<UncountableChapter>* uncountable = nullptr);

// The chapters of `tree` that `counts` holds no count for (only those of the book at `onlyBook`
// when it is given), counted as countChapters counts them. Only the new counts are returned, for
// the caller to add to its own and, where it may write, to keep.
[[nodiscard]] Result<store::ChapterWordCounts>
countUncounted(store::Store& store, const store::WorkspaceTree& tree,
               const store::ChapterWordCounts& counts, const std::string& onlyBook = {},
               std::vector<UncountableChapter>* uncountable = nullptr);

} // namespace fenn::workspace
