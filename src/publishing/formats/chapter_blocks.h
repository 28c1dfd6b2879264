#pragma once

#include "document/chapter_document.h"
#include "document/chapter_nodes.h"

#include <string_view>

namespace fenn::publishing {

// What the book writers read of a stored chapter document: the root's paragraph and heading
// blocks, and in each its text and line-break leaves. Everything else (other node types, tab
// leaves, format bits other than bold and italic) is skipped, never an error.

enum class ChapterBlockKind { Paragraph, Heading };

struct ChapterBlock
{
    ChapterBlockKind kind = ChapterBlockKind::Paragraph;
    bool centred = false;        // "format" is "center" or the number 2
    std::string_view headingTag; // "h1" to "h6" from "tag", otherwise "h2"
    const document::ChapterNodes* content = nullptr;
    std::uint32_t node = 0; // the block's index in `content`
    // The block's "direction", or its root's when it has none; Auto when neither states one.
    document::Direction direction = document::Direction::Auto;
};

struct ChapterRun
{
    bool lineBreak = false;
    std::string_view text; // empty for a line break or a text leaf without text
    bool bold = false;
    bool italic = false;
};

// Whether a block reads right to left: as it or its chapter states, else as its text's first
// strong character says (document::TextDirectionFinder), as the editor lays it out.
bool readsRightToLeft(const ChapterBlock& block);
// Whether text that states no direction (a chapter's name) reads right to left.
bool readsRightToLeft(std::string_view text);

// Calls `onBlock(const ChapterBlock&)` for each paragraph and heading of the root, in order.
// Content that is not an object, lacks "root" or the root's "children" list has no blocks.
template <typename OnBlock>
void forEachChapterBlock(const document::ChapterNodes& content, OnBlock&& onBlock);

// Calls `onRun(const ChapterRun&)` for each text and line-break leaf of a block, in order.
template <typename OnRun> void forEachChapterRun(const ChapterBlock& block, OnRun&& onRun);

namespace detail {
ChapterBlock blockOf(const document::ChapterNodes& content, std::uint32_t index);
} // namespace detail

template <typename OnBlock>
void forEachChapterBlock(const document::ChapterNodes& content, OnBlock&& onBlock)
{
    const auto& nodes = content.nodes;
    if (nodes.empty())
        return;
    for (std::uint32_t i = 1; i < nodes[0].end; i = nodes[i].end)
        if (nodes[i].type == document::NodeType::Paragraph ||
            nodes[i].type == document::NodeType::Heading)
            onBlock(detail::blockOf(content, i));
}

template <typename OnRun> void forEachChapterRun(const ChapterBlock& block, OnRun&& onRun)
{
    const auto& nodes = block.content->nodes;
    for (std::uint32_t i = block.node + 1; i < nodes[block.node].end; i = nodes[i].end) {
        const document::ChapterNode& leaf = nodes[i];
        if (leaf.type == document::NodeType::Text)
            onRun(ChapterRun{false, block.content->textOf(leaf),
                             (leaf.flags & document::kNodeBold) != 0,
                             (leaf.flags & document::kNodeItalic) != 0});
        else if (leaf.type == document::NodeType::LineBreak)
            onRun(ChapterRun{true, {}, false, false});
    }
}

} // namespace fenn::publishing
