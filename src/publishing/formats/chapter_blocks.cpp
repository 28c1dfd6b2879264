/*
 * Describes a chapter's blocks for the writers and decides which way a text reads. blockOf() is
 * what forEachChapterBlock() hands its callback for each paragraph or heading, with the direction
 * already inherited from the root where the block states none. readsRightToLeft() then needs to
 * look at the text itself only when that direction is still Auto.
 */
#include "publishing/formats/chapter_blocks.h"

#include "document/text_direction.h"

#include <array>

namespace fenn::publishing {

namespace detail {

namespace {

document::Direction statedDirection(const document::ChapterNodes& content,
                                    const document::ChapterNode& node)
{
    // A direction that is absent or not a string counts as Auto, so the caller moves on to the
    // next source.
    if (node.direction.kind != document::Member::Kind::String)
        return document::Direction::Auto;
    return document::directionFromName(content.view(node.direction.string));
}

} // namespace

ChapterBlock blockOf(const document::ChapterNodes& content, std::uint32_t index)
{
    static constexpr std::array<std::string_view, 6> kTags{"h1", "h2", "h3", "h4", "h5", "h6"};
    const document::ChapterNode& node = content.nodes[index];
    const bool heading = node.type == document::NodeType::Heading;
    document::Direction direction = statedDirection(content, node);
    // The root is node 0; its direction stands in for a block that states none.
    if (direction == document::Direction::Auto)
        direction = statedDirection(content, content.nodes.front());
    // headingLevel holds the digit as a character: '3' gives index 2, "h3", and 0 gives "h2". Any
    // other value must lie within '1' to '6' to stay inside kTags. The block points at `content`
    // without owning it, so the content has to outlive the block.
    return ChapterBlock{heading ? ChapterBlockKind::Heading : ChapterBlockKind::Paragraph,
                        (node.flags & document::kNodeCentred) != 0,
                        node.headingLevel != 0 ? kTags[node.headingLevel - '1'] : kTags[1],
                        &content,
                        index,
                        direction};
}

} // namespace detail

bool readsRightToLeft(const ChapterBlock& block)
{
    if (block.direction != document::Direction::Auto)
        return block.direction == document::Direction::Rtl;
    document::TextDirectionFinder finder;
    // One finder takes the runs in order, so a block that opens with a run of digits or
    // punctuation can still be decided by a later run.
    forEachChapterRun(block, [&](const ChapterRun& run) { finder.add(run.text); });
    return finder.direction() == document::Direction::Rtl;
}

bool readsRightToLeft(std::string_view text)
{
    document::TextDirectionFinder finder;
    finder.add(text);
    return finder.direction() == document::Direction::Rtl;
}

} // namespace fenn::publishing
