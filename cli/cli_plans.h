#pragma once

#include "host/result.h"
#include "store/bible.h"
#include "store/plan_change.h"
#include "store/store_access.h"
#include "store/trash.h"
#include "store/workspace_tree.h"

#include <optional>
#include <string>

namespace fenn::cli {

// `fenn outline`: the chapters of a book, of a series' books, or of every series, each with its
// status, label, words, target and synopsis, and the totals; as lines of text or one JSON
// object. Reads only.
[[nodiscard]] Result<std::string> outlineListing(store::Store& store,
                                                 const store::WorkspaceTree& tree,
                                                 const std::string& seriesSlug,
                                                 const std::string& bookSlug, bool json);

// `fenn set`: changes the plan and target of one series, book or chapter of the workspace at
// `path` (refused while the app has it open) in one transaction, and says what it set.
[[nodiscard]] Result<std::string> setItemPlan(store::Store& store, const std::string& path,
                                              const store::ItemAddress& item,
                                              const store::PlanChange& change);

// `fenn bible`: the entries of every bible, or of one series' (`seriesSlug`), each with its kind,
// aliases and description and the chapters that name it with how often (at most
// workspace::MentionIndex::kShownChapters, then how many more). Reads only.
[[nodiscard]] Result<std::string> bibleListing(store::Store& store,
                                               const store::WorkspaceTree& tree,
                                               const std::optional<std::string>& seriesSlug,
                                               bool json);

// `fenn bible add`: adds the entry to the bible of `entry.seriesSlug` (the workspace's when
// empty) of the workspace at `path`; a kind the kinds list does not hold joins it. Says what it
// added and the entry's id.
[[nodiscard]] Result<std::string> addBibleEntry(store::Store& store, const std::string& path,
                                                const store::BibleEntry& entry);

} // namespace fenn::cli
