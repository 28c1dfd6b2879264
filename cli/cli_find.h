#pragma once

#include "workspace/workspace_search.h"

#include <string>

namespace fenn::cli {

// What `fenn find` prints for its results: a line per match, "Series › Book › Chapter,
// paragraph 3: " and the line of context around it; or with `json` a JSON array with an object
// per match: the series, book and chapter names and slugs, the paragraph's number (from 1,
// headings counted) and the context before the match, the match and the context after it.
// Matches in the plans follow, each saying where: "Character Mara Vell (aliases), paragraph 1: "
// or "Series › Book (notes), paragraph 2: ", and in JSON "plan" (synopsis, notes, name, aliases,
// description), "title", "kind" (an entry's) and "key" (the notes page's) in place of the names
// and slugs.
std::string findOutput(const workspace::SearchResults& results, bool json);

// "Series › Book › Chapter".
std::string placeName(const workspace::ChapterPlace& place);

} // namespace fenn::cli
