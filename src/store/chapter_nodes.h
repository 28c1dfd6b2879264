#pragma once

#include "host/result.h"
#include "host/sql_value.h"
#include "store/chapter_records.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fenn::store {

// A stored chapter document read for the book writers: the nodes reached from "root" through
// "children" lists, in one flat array in document order, each node followed by its descendants,
// and the texts of all of them in one buffer. Walking it reads memory front to back; a parsed
// JSON tree of a long novel spreads the same text over tens of megabytes of small allocations.
// Only what the writers read is kept: the type, the "text" string, "format", "tag" and whether
// "children" is present.

enum class ChapterNodeType : std::uint8_t { Other, Paragraph, Heading, Text, LineBreak };

enum ChapterNodeFlag : std::uint8_t {
    kNodeHasText = 1,     // "text" is a string
    kNodeHasChildren = 2, // "children" is present, whatever its value (only a list has nodes)
    kNodeCentred = 4,     // "format" is "center" or the number 2
    kNodeBold = 8,        // "format" is an integer with the bold bit
    kNodeItalic = 16,     // "format" is an integer with the italic bit
};

struct ChapterNode
{
    ChapterNodeType type = ChapterNodeType::Other; // also for a list element that is no object
    std::uint8_t flags = 0;
    char headingLevel = 0; // '1' to '6' when "tag" is "h1" to "h6", otherwise 0
    std::uint32_t textBegin = 0;
    std::uint32_t textSize = 0;
    std::uint32_t end = 0; // index one past this node's last descendant
};

struct ChapterNodes
{
    // Empty for content that is not an object or has no "root"; otherwise the root comes first.
    std::vector<ChapterNode> nodes;
    // The bytes the nodes' texts are found in: read from stored text, that text itself (escapes
    // decoded in place), so the texts sit between the JSON's other bytes.
    std::string text;

    std::string_view textOf(const ChapterNode& node) const
    {
        return std::string_view(text).substr(node.textBegin, node.textSize);
    }
    // The same nodes with the same texts, wherever in `text` they are found.
    bool operator==(const ChapterNodes& other) const;
};

// Book chapter and workspace-wide chapter records as the exports read them.
struct BookChapterRecord
{
    std::string name;
    std::string slug;
    ChapterNodes content;
    bool operator==(const BookChapterRecord&) const = default;
};

struct WorkspaceChapterRecord
{
    std::string seriesSlug;
    std::string bookSlug;
    std::string chapterSlug;
    ChapterNodes content;
    bool operator==(const WorkspaceChapterRecord&) const = default;
};

// The nodes of a parsed document.
ChapterNodes chapterNodesOf(const ChapterContent& content);

// The nodes of stored content text, read straight from the text (which they keep); equal to
// parsing it and taking `chapterNodesOf`, and failing with the JSON parser's message where
// parsing fails.
[[nodiscard]] Result<ChapterNodes> readChapterNodes(host::SqlValue stored);

} // namespace fenn::store
