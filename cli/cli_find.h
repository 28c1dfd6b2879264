#pragma once

#include "workspace/workspace_search.h"

#include <ostream>
#include <string>
#include <vector>

namespace fenn::cli {

// What `fenn find` prints for its results, chapter by chapter as the search finds them, so that
// nothing but one chapter's matches is held at once: a line per match, "Series › Book › Chapter,
// paragraph 3: " and the line of context around it; or with `json` a JSON array with an object
// per match: the series, book and chapter names and slugs, the paragraph's number (from 1,
// headings counted) and the context before the match, the match and the context after it.
// Matches in the plans follow (printPlans), each saying where: "Character Mara Vell (aliases),
// paragraph 1: " or "Series › Book (notes), paragraph 2: ", and in JSON "plan" (synopsis, notes,
// name, aliases, description), "title", "kind" (an entry's) and "key" (the notes page's) in place
// of the names and slugs.
class FindPrinter
{
public:
    FindPrinter(std::ostream& out, bool json) : m_out(out), m_json(json) {}

    void print(const workspace::ChapterMatches& chapter);
    // The matches in the plans, after the last chapter.
    void printPlans(const std::vector<workspace::PlanMatches>& plans);
    // Ends the output (the JSON array's closing bracket); after the last chapter and the plans.
    void finish();

private:
    std::ostream& m_out;
    bool m_json;
    bool m_printedAny = false;

    // Writes one element of the JSON array, dumped with an indent of 2.
    void printElement(const std::string& dumped);
};

// "Series › Book › Chapter".
std::string placeName(const workspace::ChapterPlace& place);

} // namespace fenn::cli
