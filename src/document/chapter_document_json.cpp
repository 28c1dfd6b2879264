/*
 * Converts a chapter between the reader's flat node array, the editor's document and the stored
 * JSON. Reading goes down one level at a time: the root is checked first, then each block is read,
 * then each leaf, and the first failure ends the read and is passed up with its message. Wrongly
 * typed optional members mostly fall back to defaults, while a broken structure fails. Writing
 * builds the JSON from the leaves up in an ordered object, so the order in which keys are assigned
 * is the order in which they are stored.
 */
#include "document/chapter_document_json.h"

#include "document/chapter_reader.h"
#include "host/logging.h"

#include <fmt/format.h>
#include <limits>

namespace fenn::document {
namespace {

using Json = nlohmann::ordered_json;

// In the order of TextMode, since reading casts an index to the enum and writing indexes by it.
const std::array<std::string_view, 3> kModeNames{"normal", "token", "segmented"};
// Index 0 stands for bit 1 (kDirectionless) and index 1 for bit 2 (kUnmergeable).
const std::array<std::string_view, 2> kDetailNames{"directionless", "unmergeable"};

// Reads the members of one node of `nodes`.
class NodeReader
{
public:
    // Keeps references only, so both must outlive the reader. The node's strings are spans into
    // the buffer of `nodes`, which is why a node alone is not enough.
    NodeReader(const ChapterNodes& nodes, const ChapterNode& node) : m_nodes(nodes), m_node(node) {}

    // A member of another kind, such as null or a number, is treated like a missing one.
    std::string stringOr(const Member& member, std::string fallback) const
    {
        return member.kind == Member::Kind::String ? std::string(m_nodes.view(member.string))
                                                   : std::move(fallback);
    }

    static std::optional<int> intValue(const Member& member)
    {
        // The stored number has 64 bits, so the range is checked before narrowing: 3000000000
        // gives nothing instead of a wrapped negative value.
        if (member.kind != Member::Kind::Integer ||
            member.integer < std::numeric_limits<int>::min() ||
            member.integer > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(member.integer);
    }

    static int intOr(const Member& member, int fallback)
    {
        return intValue(member).value_or(fallback);
    }

    // A bit set written either as an integer or as the name of one bit from `names` (lowest
    // first).
    template <std::size_t N>
    int bitsOr(const Member& member, const std::array<std::string_view, N>& names) const
    {
        // A name can give one bit only: "italic" is at index 1 of the format names and gives 2,
        // and an unknown name gives 0. An integer is taken as it is, with several bits or with
        // bits that have no name.
        if (member.kind == Member::Kind::String) {
            const auto found = std::ranges::find(names, m_nodes.view(member.string));
            return found == names.end() ? 0 : 1 << (found - names.begin());
        }
        return intValue(member).value_or(0);
    }

    // A stored null is no string, so it becomes "" and then Auto; directionValue writes Auto back
    // as null.
    Direction direction() const { return directionFromName(stringOr(m_node.direction, "")); }

    TextMode mode() const
    {
        const std::string name = stringOr(m_node.mode, "normal");
        const auto found = std::ranges::find(kModeNames, name);
        return found == kModeNames.end() ? TextMode::Normal
                                         : static_cast<TextMode>(found - kModeNames.begin());
    }

    // The node's type name, failing for what is no node of the format.
    Result<std::string> type() const
    {
        // Has to come before the type checks, so that a number or list among the children is
        // reported as no object rather than as a node without a type.
        if (!(m_node.flags & kNodeObject))
            return fail("chapter document node is not an object");
        if (m_node.typeName.kind != Member::Kind::String)
            return fail("chapter document node without a type");
        const std::string name(m_nodes.view(m_node.typeName.string));
        // The stored name is kept apart from the enum, so the message can quote a type that the
        // enum only knows as Unknown.
        if (m_node.type == NodeType::Unknown)
            return fail(fmt::format("unknown chapter document node type '{}'", name));
        return name;
    }

    const ChapterNode& node() const { return m_node; }

private:
    const ChapterNodes& m_nodes;
    const ChapterNode& m_node;
};

// Calls `visit(index)` for each direct child of the node at `index`.
template <typename Visit>
VoidResult forEachChild(const ChapterNodes& nodes, std::uint32_t index, Visit&& visit)
{
    // The first child directly follows its parent, and a child's `end` is the index of its next
    // sibling, so deeper descendants are jumped over. With a root at 0, a paragraph at 1 ending at
    // 4 and a heading at 4 ending at 5, the root's visits are 1 and 4. A node without children
    // ends at index + 1 and gets no visit.
    for (std::uint32_t child = index + 1; child < nodes.nodes[index].end;
         child = nodes.nodes[child].end)
        if (auto done = visit(child); !done)
            return done;
    return {};
}

Result<Leaf> readLeaf(const ChapterNodes& nodes, const ChapterNode& node)
{
    const NodeReader reader(nodes, node);
    auto type = reader.type();
    if (!type)
        return fail(type.error());
    if (node.type == NodeType::LineBreak)
        return LineBreakLeaf{};
    if (node.type == NodeType::Text) {
        // The flag tells whether "text" is a string, not whether it has characters: an empty
        // string is accepted.
        if (!(node.flags & kNodeHasText))
            return fail("text node without text");
        return TextLeaf{std::string(nodes.textOf(node)),
                        reader.bitsOr(node.format, kTextFormatNames),
                        reader.bitsOr(node.detail, kDetailNames), reader.mode(),
                        reader.stringOr(node.style, "")};
    }
    if (node.type == NodeType::Tab) {
        // The number 2 and the name "unmergeable" both pass; a missing detail reads as 0 and
        // fails.
        const int detail = reader.bitsOr(node.detail, kDetailNames);
        if (detail != kUnmergeable)
            return fail(fmt::format("tab node with detail {} (must be 2)", detail));
        // Compared as a name because reader.mode() turns unknown names into Normal, which would
        // let them through here.
        const std::string mode = reader.stringOr(node.mode, "normal");
        if (mode != "normal")
            return fail(fmt::format("tab node with mode '{}' (must be normal)", mode));
        // Only a warning, since TabLeaf keeps no text: whatever stood here is written back as one
        // tab character.
        if (!(node.flags & kNodeHasText) || nodes.textOf(node) != "\t")
            host::moduleLogger("fenn_document")
                ->warn("tab node whose text is not one tab character read as a tab");
        return TabLeaf{reader.bitsOr(node.format, kTextFormatNames),
                       reader.stringOr(node.style, "")};
    }
    // Reached by root, paragraph and heading nodes; an unknown type has already failed in type().
    return fail(fmt::format("a {} node cannot sit inside a block", *type));
}

Result<Block> readBlock(const ChapterNodes& nodes, std::uint32_t index)
{
    const ChapterNode& node = nodes.nodes[index];
    const NodeReader reader(nodes, node);
    auto type = reader.type();
    if (!type)
        return fail(type.error());
    if (node.type != NodeType::Paragraph && node.type != NodeType::Heading)
        return fail(fmt::format("a {} node cannot sit directly inside the root", *type));
    Block block;
    if (node.type == NodeType::Heading) {
        if (node.tag.kind != Member::Kind::String)
            return fail("heading node without a tag");
        block.kind = BlockKind::Heading;
        block.tag = reader.stringOr(node.tag, "");
    }
    block.direction = reader.direction();
    // On a block "format" holds the alignment's name, while on text and tab leaves the same key
    // holds the format bits.
    block.alignment = alignmentFromName(reader.stringOr(node.format, ""));
    // A negative indent becomes 0, as does one that does not fit an int.
    block.indent = std::max(0, NodeReader::intOr(node.indent, 0));
    block.textFormat = NodeReader::intOr(node.textFormat, 0);
    block.textStyle = reader.stringOr(node.textStyle, "");
    // A block may leave "children" out and is then empty, but a value other than a list fails. The
    // root is stricter and needs a list with at least one node.
    if ((node.flags & kNodeHasChildren) && !(node.flags & kNodeChildrenList))
        return fail(fmt::format("the children of a {} node are not a list", *type));
    // The leaf is read in full before it is appended, and returning a failure stops forEachChild
    // at that child.
    auto read = forEachChild(nodes, index, [&](std::uint32_t child) -> VoidResult {
        auto leaf = readLeaf(nodes, nodes.nodes[child]);
        if (!leaf)
            return fail(leaf.error());
        block.children.push_back(std::move(*leaf));
        return {};
    });
    if (!read)
        return fail(read.error());
    return block;
}

const char* directionValue(Direction direction)
{
    return direction == Direction::Ltr ? "ltr" : direction == Direction::Rtl ? "rtl" : nullptr;
}

// The element keys every element starts with, children included.
Json elementJson(Json children, Direction direction, Alignment alignment, int indent,
                 const char* type)
{
    Json node = Json::object();
    node["children"] = std::move(children);
    const char* dir = directionValue(direction);
    // Auto comes as a null pointer, which must not be used to make a JSON string, so it is turned
    // into an explicit JSON null.
    node["direction"] = dir ? Json(dir) : Json(nullptr);
    node["format"] = alignmentName(alignment);
    node["indent"] = indent;
    node["type"] = type;
    node["version"] = 1;
    return node;
}

Json textLeafJson(int detail, int format, std::string_view mode, const std::string& style,
                  std::string_view text, const char* type)
{
    Json node = Json::object();
    node["detail"] = detail;
    node["format"] = format;
    node["mode"] = mode;
    node["style"] = style;
    node["text"] = text;
    node["type"] = type;
    node["version"] = 1;
    return node;
}

Json leafJson(const Leaf& leaf)
{
    if (const auto* run = std::get_if<TextLeaf>(&leaf))
        return textLeafJson(run->detail, run->format,
                            kModeNames[static_cast<std::size_t>(run->mode)], run->style, run->text,
                            "text");
    // The fixed detail, mode and text are those readLeaf requires of a tab, so a written tab reads
    // back without failure or warning.
    if (const auto* tab = std::get_if<TabLeaf>(&leaf))
        return textLeafJson(kUnmergeable, tab->format, "normal", tab->style, "\t", "tab");
    return Json{{"type", "linebreak"}, {"version", 1}};
}

// The format and style of the first text or tab leaf, which decide what typing there starts with.
std::optional<std::pair<int, std::string>> firstRunFormat(const Block& block)
{
    // Line breaks carry no format and are skipped: a block of a line break followed by bold text
    // gives 1.
    for (const Leaf& leaf : block.children) {
        if (const auto* run = std::get_if<TextLeaf>(&leaf))
            return std::pair{run->format, run->style};
        if (const auto* tab = std::get_if<TabLeaf>(&leaf))
            return std::pair{tab->format, tab->style};
    }
    return std::nullopt;
}

Json blockJson(const Block& block)
{
    Json children = Json::array();
    for (const Leaf& leaf : block.children)
        children.push_back(leafJson(leaf));
    const bool heading = block.kind == BlockKind::Heading;
    Json node = elementJson(std::move(children), block.direction, block.alignment, block.indent,
                            heading ? "heading" : "paragraph");
    const auto first = firstRunFormat(block);
    // A paragraph always gets both keys, taken from its first text or tab leaf if there is one. If
    // the block remembers 2 but its first run has format 1, then 1 is written.
    if (!heading) {
        node["textFormat"] = first ? first->first : block.textFormat;
        node["textStyle"] = first ? first->second : block.textStyle;
    } else {
        // A heading gets these keys only while it has no text or tab leaf, and then only for
        // values other than the defaults.
        if (!first && block.textFormat != 0)
            node["textFormat"] = block.textFormat;
        if (!first && !block.textStyle.empty())
            node["textStyle"] = block.textStyle;
        node["tag"] = block.tag;
    }
    return node;
}

} // namespace

Result<ChapterDocument> chapterDocumentOf(const ChapterNodes& nodes)
{
    // The shape is settled before the first node is used, because the node array is empty for
    // every shape but Document.
    switch (nodes.shape) {
    case ChapterNodes::Shape::NotObject:
    case ChapterNodes::Shape::EmptyObject:
        return emptyChapterDocument();
    case ChapterNodes::Shape::NoRoot:
        return fail("chapter document without a root");
    case ChapterNodes::Shape::Document:
        break;
    }
    const ChapterNode& root = nodes.nodes.front();
    const NodeReader reader(nodes, root);
    auto type = reader.type();
    if (!type)
        return fail(type.error());
    if (root.type != NodeType::Root)
        return fail(fmt::format("the root of a chapter document is a {} node", *type));
    // The root is at index 0, so an end of 1 means that nothing follows it and the list is empty.
    if (!(root.flags & kNodeChildrenList) || root.end == 1)
        return fail("chapter document root without children");

    ChapterDocument document;
    document.direction = reader.direction();
    document.alignment = alignmentFromName(reader.stringOr(root.format, ""));
    document.indent = std::max(0, NodeReader::intOr(root.indent, 0));
    auto read = forEachChild(nodes, 0, [&](std::uint32_t child) -> VoidResult {
        auto block = readBlock(nodes, child);
        if (!block)
            return fail(block.error());
        document.blocks.push_back(std::move(*block));
        return {};
    });
    if (!read)
        return fail(read.error());
    return document;
}

Result<ChapterDocument> parseChapterDocument(std::string_view storedText)
{
    // The nodes live only for this call; the document made from them holds its own copies of their
    // strings.
    auto nodes = readChapterNodes(storedText);
    if (!nodes)
        return fail(std::move(nodes.error()));
    return chapterDocumentOf(*nodes);
}

Json chapterDocumentToJson(const ChapterDocument& document)
{
    Json blocks = Json::array();
    for (const Block& block : document.blocks)
        blocks.push_back(blockJson(block));
    Json stored = Json::object();
    stored["root"] = elementJson(std::move(blocks), document.direction, document.alignment,
                                 document.indent, "root");
    return stored;
}

std::string serializeChapterDocument(const ChapterDocument& document)
{
    // An indent of -1 gives one line without padding, and false leaves non-ASCII characters as
    // UTF-8 instead of escaping them. With `replace`, invalid UTF-8 in a text is written as
    // U+FFFD, where the default handler would throw.
    return chapterDocumentToJson(document).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace fenn::document
