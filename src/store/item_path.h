#pragma once

#include <string>

namespace fenn::store {

// An item of the tree as one text, its slugs joined by "/" ("series/book/chapter"): how the
// workspace's own records of an item (word counts, targets) are keyed. Slugs never change, so a
// rename or a move keeps them.
inline std::string bookPath(const std::string& seriesSlug, const std::string& bookSlug)
{
    return seriesSlug + "/" + bookSlug;
}

inline std::string chapterPath(const std::string& seriesSlug, const std::string& bookSlug,
                               const std::string& chapterSlug)
{
    return bookPath(seriesSlug, bookSlug) + "/" + chapterSlug;
}

} // namespace fenn::store
