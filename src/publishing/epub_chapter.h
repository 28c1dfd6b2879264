#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fenn::publishing {

// One spine document reduced to its name and plain paragraphs.
struct EpubChapterText
{
    std::string title;                   // possibly empty
    std::vector<std::string> paragraphs; // each trimmed and not empty
    bool operator==(const EpubChapterText&) const = default;
};

// Reads an XHTML content document. The title is the first h1, h2 or h3 in the body when its text
// is not empty, else the document's first `title`. Paragraphs are the non-empty trimmed texts of
// the body's `p`, `div`, `h1`, `h2` and `h3` children, in order; `section`, `article` and `main`
// elements are walked through at any depth and their children count the same way, since most
// books keep their text inside them. Everything else (lists, quotes, deeper headings) gives
// nothing. Markup that is not well-formed yields what could be read.
EpubChapterText parseEpubChapter(std::string_view xhtml);

} // namespace fenn::publishing
