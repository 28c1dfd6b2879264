#pragma once

#include "workspace/workspace_search.h"

#include <ostream>
#include <string>

namespace fenn::cli {

// What `fenn find` prints for its results, chapter by chapter as the search finds them, so that
// nothing but one chapter's matches is held at once: a line per match, "Series › Book › Chapter,
// paragraph 3: " and the line of context around it; or with `json` a JSON array with an object
// per match: the series, book and chapter names and slugs, the paragraph's number (from 1,
// headings counted) and the context before the match, the match and the context after it.
class FindPrinter
{
public:
    FindPrinter(std::ostream& out, bool json) : m_out(out), m_json(json) {}

    void print(const workspace::ChapterMatches& chapter);
    // Ends the output (the JSON array's closing bracket); after the last chapter.
    void finish();

private:
    std::ostream& m_out;
    bool m_json;
    bool m_printedAny = false;
};

// "Series › Book › Chapter".
std::string placeName(const workspace::ChapterPlace& place);

} // namespace fenn::cli
