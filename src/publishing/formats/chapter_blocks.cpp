#include "publishing/formats/chapter_blocks.h"

#include <array>

namespace fenn::publishing {

namespace detail {

ChapterBlock blockOf(const document::ChapterNodes& content, std::uint32_t index)
{
    static constexpr std::array<std::string_view, 6> kTags{"h1", "h2", "h3", "h4", "h5", "h6"};
    const document::ChapterNode& node = content.nodes[index];
    const bool heading = node.type == document::NodeType::Heading;
    return ChapterBlock{heading ? ChapterBlockKind::Heading : ChapterBlockKind::Paragraph,
                        (node.flags & document::kNodeCentred) != 0,
                        node.headingLevel != 0 ? kTags[node.headingLevel - '1'] : kTags[1],
                        &content, index};
}

} // namespace detail

} // namespace fenn::publishing
