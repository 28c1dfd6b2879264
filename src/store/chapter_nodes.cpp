/*
 * Turns a chapter's JSON into a flat, depth-first array of nodes plus one text buffer.
 * readChapterNodes first tries the in-place scan, and when that gives up it parses the same string
 * and hands the tree to chapterNodesOf, which appends each text to a fresh buffer. Both routes use
 * chapterNodeType, headingLevel and formatRunFlags, so a change there reaches both, while other
 * member rules must be kept equal by hand.
 */
#include "store/chapter_nodes.h"

#include "store/chapter_content.h"
#include "store/chapter_nodes_scan.h"

#include <algorithm>

namespace fenn::store {
namespace {

using Json = ChapterContent;

// The members of one node the writers read, recorded into `node` (all but `end`); its text goes
// to the end of `text`. Returns the "children" list, or nullptr when it has none.
const Json* describe(const Json& value, ChapterNode& node, std::string& text)
{
    // A list element that is no object keeps the default node, so it still takes one place in the
    // array.
    if (!value.is_object())
        return nullptr;
    const Json* children = nullptr;
    for (const auto& [key, member] : value.get_ref<const Json::object_t&>()) {
        if (key == "type" && member.is_string()) {
            node.type = chapterNodeType(member.get_ref<const std::string&>());
        } else if (key == "text" && member.is_string()) {
            const std::string& run = member.get_ref<const std::string&>();
            node.flags |= kNodeHasText;
            node.textBegin = static_cast<std::uint32_t>(text.size());
            node.textSize = static_cast<std::uint32_t>(run.size());
            text += run;
        } else if (key == "format") {
            // The integer 2 sets both kNodeCentred here and kNodeItalic below (4 + 16 = 20); the
            // float 2.0 is centred only, because the next test wants an integer.
            if (member.is_string() ? member.get_ref<const std::string&>() == "center"
                                   : member.is_number() && member.get<double>() == 2.0)
                node.flags |= kNodeCentred;
            if (member.is_number_integer())
                node.flags |= formatRunFlags(member.get<std::int64_t>());
        } else if (key == "tag" && member.is_string()) {
            node.headingLevel = headingLevel(member.get_ref<const std::string&>());
        } else if (key == "children") {
            node.flags |= kNodeHasChildren;
            if (member.is_array())
                children = &member;
        }
    }
    return children;
}

} // namespace

ChapterNodeType chapterNodeType(std::string_view name)
{
    if (name == "paragraph")
        return ChapterNodeType::Paragraph;
    if (name == "heading")
        return ChapterNodeType::Heading;
    if (name == "text")
        return ChapterNodeType::Text;
    if (name == "linebreak")
        return ChapterNodeType::LineBreak;
    return ChapterNodeType::Other;
}

char headingLevel(std::string_view tag)
{
    // Gives the digit character, not its value: "h3" yields '3', while "h7" and "h10" yield 0.
    return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6' ? tag[1] : 0;
}

std::uint8_t formatRunFlags(std::int64_t bits)
{
    return static_cast<std::uint8_t>(((bits & 1) != 0 ? kNodeBold : 0) |
                                     ((bits & 2) != 0 ? kNodeItalic : 0));
}

ChapterNodes chapterNodesOf(const ChapterContent& content)
{
    ChapterNodes out;
    if (!content.is_object())
        return out;
    const auto root = content.find("root");
    if (root == content.end())
        return out;
    // Depth first without recursion: a document may nest as deep as its author's tool allowed.
    struct Open
    {
        const Json* children;
        std::size_t next;
        std::size_t node;
    };
    std::vector<Open> open;
    const auto add = [&](const Json& value) {
        out.nodes.emplace_back();
        // describe holds a reference into `out.nodes`, so it must not add nodes itself; growth
        // could move the array.
        const Json* children = describe(value, out.nodes.back(), out.text);
        open.push_back({children, 0, out.nodes.size() - 1});
    };
    add(*root);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.children && top.next < top.children->size()) {
            // The index advances before add pushes onto `open`, which may leave `top` dangling, so
            // the loop restarts at once.
            add((*top.children)[top.next++]);
            continue;
        }
        // All descendants are in the array by now. A root holding one paragraph with one text
        // gives nodes 0, 1 and 2, each with end 3.
        out.nodes[top.node].end = static_cast<std::uint32_t>(out.nodes.size());
        open.pop_back();
    }
    return out;
}

bool ChapterNodes::operator==(const ChapterNodes& other) const
{
    // textBegin is left out on purpose, since scanned and parsed nodes keep equal texts at
    // different offsets.
    return std::ranges::equal(nodes, other.nodes, [&](const ChapterNode& a, const ChapterNode& b) {
        return a.type == b.type && a.flags == b.flags && a.headingLevel == b.headingLevel &&
               a.end == b.end && textOf(a) == other.textOf(b);
    });
}

Result<ChapterNodes> readChapterNodes(host::SqlValue stored)
{
    if (stored.is_string()) {
        ChapterNodes nodes;
        // A failed scan leaves the string untouched, which the parse below relies on.
        if (scanChapterNodes(stored.get_ref<std::string&>(), nodes))
            return nodes;
    }
    auto content = parseChapterContent(stored);
    if (!content)
        return fail(std::move(content.error()));
    return chapterNodesOf(*content);
}

} // namespace fenn::store
