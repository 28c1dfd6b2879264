#pragma once

#include <string>
#include <vector>

namespace fenn::store {

// The read model of a workspace's structure, in position order at every level. Returned by
// value by every structure operation; items are addressed by slugs, never by row ids.
struct ChapterRef
{
    std::string name;
    std::string slug;
    bool operator==(const ChapterRef&) const = default;
};

struct BookNode
{
    std::string name;
    std::string slug;
    std::vector<ChapterRef> chapters;
    bool operator==(const BookNode&) const = default;
};

struct SeriesNode
{
    std::string name;
    std::string slug;
    std::vector<BookNode> books;
    bool operator==(const SeriesNode&) const = default;
};

struct WorkspaceTree
{
    std::string name; // empty when the file has no workspace row
    std::vector<SeriesNode> series;
    bool operator==(const WorkspaceTree&) const = default;
};

} // namespace fenn::store
