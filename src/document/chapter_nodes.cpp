/*
 * Compares two sets of nodes by content rather than by where their strings lie in the buffers.
 */
#include "document/chapter_nodes.h"

#include <algorithm>

namespace fenn::document {

bool ChapterNodes::operator==(const ChapterNodes& other) const
{
    const auto sameMember = [&](const Member& a, const Member& b) {
        // Each span is resolved in its own side's buffer, so "left" at offset 0 equals "left" at
        // offset 40.
        return a.kind == b.kind && a.integer == b.integer && view(a.string) == other.view(b.string);
    };
    return shape == other.shape &&
           std::ranges::equal(nodes, other.nodes, [&](const ChapterNode& a, const ChapterNode& b) {
               // With the nodes in document order, equal `end` values mean equal nesting, so no
               // separate walk of the tree is needed.
               return a.type == b.type && a.flags == b.flags && a.headingLevel == b.headingLevel &&
                      a.end == b.end && textOf(a) == other.textOf(b) &&
                      sameMember(a.typeName, b.typeName) && sameMember(a.format, b.format) &&
                      sameMember(a.detail, b.detail) && sameMember(a.mode, b.mode) &&
                      sameMember(a.style, b.style) && sameMember(a.tag, b.tag) &&
                      sameMember(a.direction, b.direction) && sameMember(a.indent, b.indent) &&
                      sameMember(a.textFormat, b.textFormat) &&
                      sameMember(a.textStyle, b.textStyle);
           });
}

} // namespace fenn::document
