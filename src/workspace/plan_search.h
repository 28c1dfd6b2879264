#pragma once

#include "workspace/workspace_search.h"

namespace fenn::workspace {

// The plans within `scope` searched with `matcher`: a book's and its chapters'; a series' with
// its books', chapters' and bible's; or, for the whole workspace, everything and the workspace's
// bible too. Items come in tree order, then the entries, the workspace's bible first, by name. A
// notes page with a text in `unsaved` (by store::noteKey) is searched in that text instead of
// the stored one. Fails with the store's error, or with the matcher's when the
// regular-expression engine gives up on a paragraph.
[[nodiscard]] VoidResult searchPlans(store::Store& store, const document::TextMatcher& matcher,
                                     const SearchScope& scope, const UnsavedTexts& unsaved,
                                     std::vector<PlanMatches>& found,
                                     std::vector<UnreadablePlan>& unreadable);

} // namespace fenn::workspace
