#pragma once

#include "store/chapter_records.h"

#include <string_view>

namespace fenn::publishing {

// What the book writers read of a stored chapter document: the root's paragraph and heading
// blocks, and in each its text and line-break leaves. Everything else (other node types, tab
// leaves, format bits other than bold and italic) is skipped, never an error.

enum class ChapterBlockKind { Paragraph, Heading };

struct ChapterRun
{
    bool lineBreak = false;
    std::string_view text; // empty for a line break or a text leaf without text
    bool bold = false;
    bool italic = false;
};

// Calls `onBlock(ChapterBlockKind, const ChapterContent& block)` for each paragraph and heading
// of the root, in order. Content that is not an object, lacks "root" or the root's "children"
// has no blocks.
template <typename OnBlock>
void forEachChapterBlock(const store::ChapterContent& content, OnBlock&& onBlock);

// Centred when "format" is "center" or the number 2.
bool isCentredBlock(const store::ChapterContent& block);

// The element name of a heading: its "tag" when that is "h1" to "h6", otherwise "h2".
std::string_view headingTag(const store::ChapterContent& block);

// Calls `onRun(const ChapterRun&)` for each text and line-break leaf of a block, in order.
template <typename OnRun> void forEachChapterRun(const store::ChapterContent& block, OnRun&& onRun);

namespace detail {
const store::ChapterContent* childrenOf(const store::ChapterContent& node);
std::string_view typeOf(const store::ChapterContent& node);
ChapterRun runOf(const store::ChapterContent& textLeaf);
} // namespace detail

template <typename OnBlock>
void forEachChapterBlock(const store::ChapterContent& content, OnBlock&& onBlock)
{
    if (!content.is_object())
        return;
    const auto root = content.find("root");
    if (root == content.end())
        return;
    const store::ChapterContent* blocks = detail::childrenOf(*root);
    if (!blocks)
        return;
    for (const auto& block : *blocks) {
        const std::string_view type = detail::typeOf(block);
        if (type == "paragraph")
            onBlock(ChapterBlockKind::Paragraph, block);
        else if (type == "heading")
            onBlock(ChapterBlockKind::Heading, block);
    }
}

template <typename OnRun> void forEachChapterRun(const store::ChapterContent& block, OnRun&& onRun)
{
    const store::ChapterContent* leaves = detail::childrenOf(block);
    if (!leaves)
        return;
    for (const auto& leaf : *leaves) {
        const std::string_view type = detail::typeOf(leaf);
        if (type == "text")
            onRun(detail::runOf(leaf));
        else if (type == "linebreak")
            onRun(ChapterRun{true, {}, false, false});
    }
}

} // namespace fenn::publishing
