#pragma once

#include "host/result.h"
#include "store/plans.h"
#include "store/store_access.h"
#include "store/workspace_tree.h"
#include "store/writing_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fenn::workspace {

// The outline of a book, or of a series with its books in order: each chapter with its plan
// (synopsis, status, label), its words and its target, for the Outline and the Corkboard of the
// window and for `fenn outline`. Read, never written.

// A book (`bookSlug`) or a whole series (`bookSlug` empty).
struct OutlineScope
{
    std::string seriesSlug;
    std::string bookSlug;
    bool operator==(const OutlineScope&) const = default;
};

struct OutlineChapter
{
    std::string name;
    std::string slug;
    store::ItemPlan plan;
    std::int64_t words = 0;
    std::int64_t target = 0; // 0: none
};

struct OutlineBook
{
    std::string name;
    std::string slug;
    store::ItemPlan plan;
    std::int64_t target = 0; // the book's own; 0: none
    std::vector<OutlineChapter> chapters;

    std::int64_t words() const;
    // The book's target, or else the sum of its chapters' targets (0: none).
    std::int64_t totalTarget() const;
};

struct Outline
{
    OutlineScope scope;
    std::string seriesName;
    std::vector<OutlineBook> books; // the one book, or the series' books in order

    std::int64_t words() const;
    std::int64_t target() const; // the books' totalTarget summed
    std::size_t chapterCount() const;
};

// How far `words` have come towards `target`, 0 to 1 (beyond 1 when the target is passed); none
// without a target.
std::optional<double> progressOf(std::int64_t words, std::int64_t target);

// The outline of `scope` in `tree` (the tree just read, as every caller holds it): the plans
// read in one query, words from the kept counts (`counts`, or the stored ones when none are
// given) and chapters without one counted from their stored text. A scope that `tree` does not
// hold fails with NotFound.
[[nodiscard]] Result<Outline> readOutline(store::Store& store, const store::WorkspaceTree& tree,
                                          const OutlineScope& scope,
                                          const store::ChapterWordCounts* counts = nullptr);

} // namespace fenn::workspace
