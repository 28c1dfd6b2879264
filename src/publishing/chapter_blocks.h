#pragma once

#include "store/chapter_records.h"

#include <string_view>

namespace fenn::publishing {

// What the book writers read of a stored chapter document: the root's paragraph and heading
// blocks, and in each its text and line-break leaves. Everything else (other node types, tab
// leaves, format bits other than bold and italic) is skipped, never an error.

enum class ChapterBlockKind { Paragraph, Heading };

struct ChapterBlock
{
    ChapterBlockKind kind = ChapterBlockKind::Paragraph;
    bool centred = false;                          // "format" is "center" or the number 2
    std::string_view headingTag;                   // "h1" to "h6" from "tag", otherwise "h2"
    const store::ChapterContent* leaves = nullptr; // the "children" array, or nullptr
};

struct ChapterRun
{
    bool lineBreak = false;
    std::string_view text; // empty for a line break or a text leaf without text
    bool bold = false;
    bool italic = false;
};

// Calls `onBlock(const ChapterBlock&)` for each paragraph and heading of the root, in order.
// Content that is not an object, lacks "root" or the root's "children" has no blocks.
template <typename OnBlock>
void forEachChapterBlock(const store::ChapterContent& content, OnBlock&& onBlock);

// The number of nodes in the root's "children" (of any type); 0 when there are none. Cheap: the
// blocks themselves are not visited (a writer sizes its output from it).
std::size_t chapterBlockCount(const store::ChapterContent& content);

// Calls `onRun(const ChapterRun&)` for each text and line-break leaf of a block, in order.
template <typename OnRun> void forEachChapterRun(const ChapterBlock& block, OnRun&& onRun);

namespace detail {

// The members the writers read, found in one pass over a node's keys; a long chapter has
// hundreds of thousands of nodes, so each is looked at once.
struct NodeFields
{
    std::string_view type;
    const store::ChapterContent* children = nullptr; // only when an array
    const store::ChapterContent* text = nullptr;
    const store::ChapterContent* format = nullptr;
    const store::ChapterContent* tag = nullptr;
};

NodeFields fieldsOf(const store::ChapterContent& node);

// Ask the processor for a node a few places ahead: its member table, then its members' bytes.
// The nodes of a parsed document lie scattered in memory, and walking them waits on memory far
// more than it computes.
inline void prefetchNode(const store::ChapterContent& node)
{
    if (const auto* object = node.template get_ptr<const store::ChapterContent::object_t*>())
        __builtin_prefetch(object);
}
inline void prefetchMembers(const store::ChapterContent& node)
{
    if (const auto* object = node.template get_ptr<const store::ChapterContent::object_t*>()) {
        const char* members = reinterpret_cast<const char*>(object->data());
        const std::size_t bytes = object->size() * sizeof(*object->data());
        for (std::size_t offset = 0; offset < bytes; offset += 64)
            __builtin_prefetch(members + offset);
    }
}
inline void prefetchText(const store::ChapterContent& value)
{
    if (const auto* text = value.template get_ptr<const std::string*>())
        __builtin_prefetch(text->data());
}
const store::ChapterContent* rootBlocks(const store::ChapterContent& content);
ChapterBlock blockOf(ChapterBlockKind kind, const NodeFields& fields);
ChapterRun runOf(const NodeFields& textLeaf);

} // namespace detail

template <typename OnBlock>
void forEachChapterBlock(const store::ChapterContent& content, OnBlock&& onBlock)
{
    const store::ChapterContent* blocks = detail::rootBlocks(content);
    if (!blocks)
        return;
    for (const auto& node : *blocks) {
        const detail::NodeFields fields = detail::fieldsOf(node);
        if (fields.type == "paragraph")
            onBlock(detail::blockOf(ChapterBlockKind::Paragraph, fields));
        else if (fields.type == "heading")
            onBlock(detail::blockOf(ChapterBlockKind::Heading, fields));
    }
}

template <typename OnRun> void forEachChapterRun(const ChapterBlock& block, OnRun&& onRun)
{
    if (!block.leaves)
        return;
    const auto& leaves = block.leaves->template get_ref<const store::ChapterContent::array_t&>();
    // Each leaf's members are read one leaf ahead of its turn, and the bytes of its text asked
    // for then, so that they arrive while the leaf before is being written.
    detail::NodeFields next;
    if (!leaves.empty())
        next = detail::fieldsOf(leaves[0]);
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        if (i + 4 < leaves.size())
            detail::prefetchNode(leaves[i + 4]);
        if (i + 2 < leaves.size())
            detail::prefetchMembers(leaves[i + 2]);
        const detail::NodeFields fields = next;
        if (i + 1 < leaves.size()) {
            next = detail::fieldsOf(leaves[i + 1]);
            if (next.text)
                detail::prefetchText(*next.text);
        }
        if (fields.type == "text")
            onRun(detail::runOf(fields));
        else if (fields.type == "linebreak")
            onRun(ChapterRun{true, {}, false, false});
    }
}

} // namespace fenn::publishing
